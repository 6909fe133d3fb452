#pragma once
// RAZResult: what one service call produced (code, error, server time, info,
// summary, records, order blocks or a follow-up request), written as the
// result XML that the host receives. Code and error texts are mirrored into the
// host's caller block when one is attached.
#include "tshld/raztext.h"

#include <memory>
#include <vector>

// Client codes that the library sets itself.
enum : int {
    RAZ_CODE_OK = 0,
    RAZ_CODE_FOLLOWUP = 100,
    RAZ_CODE_FAILED = 8000,      // POST failed without a precise code / parse failed
    RAZ_CODE_EXCEPTION = 8001,   // an exception was caught
    RAZ_CODE_NO_REQUEST = 8003,  // the factory created no request
    RAZ_CODE_TRANSPORT = 8200,   // transport or answer-format failure
};

class RAZResult {
public:
    struct Record {
        RAZTextList fields;
        std::vector<RAZTextList> details;
    };
    struct OrderBlock {
        CString id;
        CString mk;
        std::vector<RAZTextList> records;
    };

    RAZResult();
    ~RAZResult();
    RAZResult(const RAZResult&) = delete;
    RAZResult& operator=(const RAZResult&) = delete;

    void Reset();
    void SetCode(int code, int clientError);
    void SetErrorCodeNumber(int number);
    void SetErrCode(const char* text);
    void SetMessage(const char* text);
    void SetServerTime(const char* text);
    void SetInfo(const char* text);
    void SetSummary(const RAZTextList& fields);
    void AddRecord(const RAZTextList& fields);
    void AddRecordPtr(std::unique_ptr<Record> record);
    void AddOrderBlock(const char* id, const char* mk);
    // Records of the last order block (null when there is none).
    std::vector<RAZTextList>* GetLastOrderBlockRecords();
    void SetFollowUp(int code, const RAZTextList& list);
    void SetInfoText(const char* text);
    void SetRecordsText(const char* text);
    void SetSummaryText(const char* text);
    void SetOrderBlocksText(const char* text);

    // Attaches the host's block; it receives the current code and client flag
    // at once and every later change.
    void SetCallerBlock(RAZCallerBlock* block);
    RAZCallerBlock* GetCallerBlock() const { return block_; }
    // Entry `index` of the caller block; the last one for -1 or an index past
    // the end; null without a block or entries.
    RAZCallerEntry* GetCallerEntry(int index) const;
    // Appends a new entry (two empty texts, empty list) to the caller block.
    RAZCallerEntry* NewRecordBlock();
    // Index of the batch group whose answer is being read (batch classes).
    void SetCurrentEntryIndex(int index) { currentEntry_ = index; }
    int GetCurrentEntryIndex() const { return currentEntry_; }

    int GetCode() const { return code_; }
    int GetClientError() const { return clientError_; }
    const CString& GetErrCode() const { return errCode_; }
    const CString& GetMessage() const { return desc_; }
    const CString& GetServerTime() const { return serverTime_; }
    const std::vector<std::unique_ptr<Record>>& GetRecords() const { return records_; }
    const std::vector<std::unique_ptr<OrderBlock>>& GetOrderBlocks() const { return blocks_; }
    const RAZTextList& GetSummary() const { return summary_; }

    // 1 for code 0, 2 for code 100, 0 otherwise.
    int GetOutcome() const;

    void WriteXml(RAZTextBuffer& out) const;
    CString ToXml() const;

private:
    void Mirror(int index, const CString& text);

    int code_ = 0;
    CString errCode_;      // stored escaped
    CString desc_;         // stored escaped
    CString serverTime_;
    int clientError_ = 0;
    CString info_;
    RAZTextList summary_;
    std::vector<std::unique_ptr<Record>> records_;
    RAZTextList followUp_;
    CString infoText_;
    CString recordsText_;
    CString summaryText_;
    CString blocksText_;
    RAZCallerBlock* block_ = nullptr;
    std::vector<std::unique_ptr<OrderBlock>> blocks_;
    int currentEntry_ = -1;
};
