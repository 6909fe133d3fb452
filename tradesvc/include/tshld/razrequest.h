#pragma once
// RAZRequest: the base of every request class (one class per server page).
//
// A request class normally supplies only its page name, a few yes/no answers,
// a column table with a row parser call in ParseRows, and where needed a row
// hook or a row check. The service creates it through the factory
// (razfactory.h), builds it (URL and parameter text), sends it, lets it parse
// the answer into the call's result and deletes it.
#include "tshld/razresult.h"
#include "tshld/razrowparser.h"

#include <string>
#include <string_view>

class RAZRequest;

// The per-request record of one service call (URL, parameters, answer, timing
// and client error).
struct RAZJob {
    CString url;
    CString params;
    CString logText;
    int timeout = 0;            // seconds
    int allowEncrypt = 1;
    CString answer;             // decoded answer text (UTF-8)
    std::string received;       // raw answer bytes (socket path)
    int duration = 0;           // milliseconds
    int clientError = 0;        // 0 or 8200 (8000 and others set by the service)
    CString clientMessage;
    int answerUnreadable = 0;   // 1: the answer's bytes were invalid in its encoding
    RAZRequest* request = nullptr;
};

// What PrepareRow is called with: the call's accounts (single-row and row-list
// forms) or the batch group's descriptors (batch form).
struct RAZRowContext {
    const RAZAccountList* accounts = nullptr;
    const std::vector<RAZGroupDesc>* groups = nullptr;
};

class RAZRequest : public ITSRowSink, public ITSRowCompare {
public:
    RAZRequest();

    // Row hooks (the row parser calls them); the base keeps every row and
    // drops a row with a missing required attribute.
    int OnRowBegin(const RAZRowView& row, int tag, int rowIndex, RAZRowParser* parser) override;
    int OnRowMissing(const RAZRowView& row, const ColumnDesc& desc, int tag, int rowIndex,
                     RAZRowParser* parser) override;
    int OnRowEnd(const RAZRowView& row, int tag, int rowIndex, RAZRowParser* parser) override;
    int OnDetailBegin(const RAZRowView& detail, int tag, int rowIndex, int detailIndex,
                      RAZRowParser* parser) override;
    int OnDetailMissing(const RAZRowView& detail, const ColumnDesc& desc, int tag, int rowIndex,
                        int detailIndex, RAZRowParser* parser) override;
    int OnDetailEnd(const RAZRowView& detail, int tag, int rowIndex, int detailIndex,
                    RAZRowParser* parser) override;

    virtual ~RAZRequest();

    // URL (server prefix + page name) and parameter text.
    virtual int Build(int pwdLevel, const char* server, const RAZAccountList* accounts, const RAZTextList* ca,
                      const RAZRowList* rows, RAZResult* result);
    // URL and the batch text (multi-account XML form when the batch-mode text
    // is empty, else the single-row form).
    virtual int BuildBatch(int pwdLevel, const char* server, const RAZAccountList* accounts, const RAZRowList* rows,
                           RAZBatchMap* batchMap, RAZResult* result);
    // Legacy (non-XML-path) answers: 1 parsed, 0 not in the expected format.
    virtual int ParseLegacyAnswer(const char* answer);
    virtual int FillLegacyResult(RAZResult* result);
    virtual CString GetPageName() const;
    // The name under which the request may go over the host's socket channel.
    virtual CString GetApiName() const;
    virtual CString BuildParams(int pwdLevel, const RAZAccountList* accounts, const RAZTextList* ca,
                                const RAZRowList* rows, RAZResult* result, int socketFlag);
    // Whether the credential block carries u4 (base: level 1).
    virtual int SendsPasswordHash(int pwdLevel) const;
    virtual int AllowsMultiAccount() const;
    virtual int HasRowListParams() const;
    virtual int NeedsCertificate() const;
    virtual int AllowsEncryption() const;
    virtual int IsTradeRequest() const;
    virtual int IsQueryAllKind() const;
    // Converts a parameter row in place before it is sent (base: unchanged).
    virtual void PrepareRow(RAZTextList& row, const RAZRowContext& context, RAZResult* result);
    virtual void Reset();
    virtual int HasXmlAnswer() const;
    // Reads an XML answer of `answer.size()` bytes; a text with a NUL byte is
    // read up to that byte, as a zero-terminated text would be.
    virtual int ParseXmlAnswer(std::string_view answer, RAZResult* result);
    // Reads the rows of the answer; `root` is its Result element (base:
    // nothing, success).
    virtual int ParseRows(const RAZRowView& root, RAZResult* result);

    int CompareRows(const int* context, const RAZRowView& a, const RAZRowView& b) override;

    // The parse driver: 1 success, 0 failure (the job's client error set).
    int ParseAnswer(RAZJob* job, RAZResult* result);
    int MatchesLogLevel(int mask) const;
    // Non-zero for a page whose answer carries secrets (one-time tickets):
    // its answer text is never written to the logs.
    virtual int AnswerHoldsSecrets() const { return 0; }
    // Reads the answer's "/Result/Error" (`top`: the document element); 1 when
    // it carries a code or a message.
    int ReadCommonFields(const RAZRowView& top);
    static int ReadErrFields(const RAZRowView& element, CString& code, CString& message);
    void ReadServerTime(const RAZRowView& root);
    void SetClientError(RAZResult* result, int number, UINT stringId);
    void SetClientErrorText(RAZResult* result, int number, const char* text);
    void PushError(RAZResult* result, int number);

    void TakeClientLists(const RAZTextList* list1, const RAZTextList* list2, const char* text);
    void SetClientTag(const char* text) { clientTag_ = text ? text : ""; }
    void SetBatchMode(const char* text) { batchMode_ = text ? text : ""; }
    const CString& GetBatchMode() const { return batchMode_; }
    const CString& GetUrl() const { return url_; }
    const CString& GetParamText() const { return params_; }
    // The first character of the last built parameter text that the wire's
    // code page lacks; such a request is refused before it is sent.
    const CString& GetUnencodable() const { return unencodable_; }
    const CString& GetErrorCode() const { return errCode_; }
    const CString& GetErrorMessage() const { return errMsg_; }
    const CString& GetServerTime() const { return serverTime_; }

    int SetRowList(RAZRowList* list);
    int SelectRow(int index);
    // The row list's entry at the index, or the selected one for -1; null
    // without a list or out of range.
    RAZTextList* GetRow(int index = -1) const;

    static CString GetBrokerCode();
    static int GetLotSize(int market, const char* symbol);

    // Value converters.
    static CString SideToCode(const char* side);
    static CString CodeToSide(const char* code);
    static CString OneTwoToCode(const char* text);
    static CString TifToCode(const char* text);
    static CString CodeToTif(const char* code);
    static CString MarketToCode(const char* code);
    static CString DatePart(const char* text);
    static CString TimePart(const char* text);
    static int SplitDateTime(const char* text, CString& date, CString& time);
    static CString CentsToText(const char* number);
    static CString ProductText(const char* a, const char* b);
    static CString SumText(const char* a, const char* b);
    static CString DiffText(const char* a, const char* b);
    static CString SumDiffText(const char* a, const char* b, const char* c);
    static CString RemainText(const char* a, const char* b, const char* c, const char* d);
    static CString RemainText2(const char* a, const char* b, const char* c);
    static CString YesFlags4(const char* a, const char* b, const char* c, const char* d);
    static CString YesFlags3(const char* a, const char* b, const char* c);
    static CString TestStatusSetA(const char* text);
    static CString TestStatusSetB(const char* number);
    static CString TestStatusSetC(const char* number);
    static int CheckCodeSetA(CString& text);
    static int CheckCodeSetB(CString& text);
    static void UrlEncodeInto(const char* text, CString& out);

protected:
    CString errCode_;
    CString errMsg_;
    CString text3_;
    CString serverTime_;
    CString url_;
    CString params_;
    CString unencodable_;
    int value_ = 0;
    CString clientTag_;
    CString batchMode_;
    RAZRowList* rowList_ = nullptr;
    int selected_ = -1;
    RAZTextList list1_;
    RAZTextList list2_;
    CString clientText_;
};
