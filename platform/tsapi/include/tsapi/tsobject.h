#pragma once
// Host interface of the trading-service library (libtshld.so).
//
// The host (the trade-service proxy) loads the library by name, looks up the one
// C export `GetTSObject` and drives the single service object through the 30
// operations of `IRAZService`, declared here in slot order. Texts crossing this
// interface are UTF-8 (the system's in-memory text); the library converts them
// to the edition's code page on the wire.
//
// The records below are shared by both sides: the host fills accounts,
// certificate texts, parameter rows and batch groups; the library fills the
// caller block, the socket record and the result XML text.
#include "tsapi/razrecordmemory.h"
#include "win32/cstring.h"

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <memory>
#include <vector>

// A list of texts (an account record, a certificate record, a parameter row).
using RAZTextList = std::vector<CString>;
// A list of text lists (parameter rows, the host's row list).
using RAZRowList = std::vector<RAZTextList>;
// The host's account records, seven texts each: [1] login id, [2] password,
// [3] second secret, [4] the u1 text, [6] the u6 text. Entries may be null.
using RAZAccountList = std::vector<const RAZTextList*>;

// Typed record that request classes put into the caller block. Members are
// numbered from 1; members 1 to 4 belong to every record (1 the account id,
// 2 and 3 the server's error code and message in batch answers). Defined
// wholly here, so that the host has the same record types as the library.
// Records and their texts live in the records' memory (razrecordmemory.h);
// they are freed through `delete` as any object.
class RAZRecord {
public:
    RAZ_RECORD_MEMORY
    RAZRecord() : texts_(4) {}
    virtual ~RAZRecord() = default;
    virtual long GetDate() const { return 0; }
    virtual long GetTime() const { return 0; }

    // Member n (1-based). Throws std::out_of_range for a number the record lacks.
    CString& Member(int n) { return texts_.at(static_cast<size_t>(n - 1)); }
    const CString& Member(int n) const { return texts_.at(static_cast<size_t>(n - 1)); }
    int MemberCount() const { return static_cast<int>(texts_.size()); }

protected:
    explicit RAZRecord(int memberCount) : texts_(static_cast<size_t>(memberCount < 4 ? 4 : memberCount)) {}
    // Member n read as a decimal (0 when it is not a number or not there).
    long MemberAsNumber(int n) const {
        if (n < 1 || n > MemberCount())
            return 0;
        return std::strtol(Member(n).GetString(), nullptr, 10);
    }

private:
    RAZRecordTexts texts_;
};

// Taiwan stock order record: members 1 to 39 are texts; GetDate is member 18,
// GetTime member 19; two host pointers follow, null at first.
class RAZStockOrderRecord : public RAZRecord {
public:
    RAZStockOrderRecord() : RAZRecord(39) {}
    long GetDate() const override { return MemberAsNumber(18); }
    long GetTime() const override { return MemberAsNumber(19); }
    void* ptr40 = nullptr;
    void* ptr41 = nullptr;
};

// Futures and options order record: members 1 to 39 are texts; GetDate is
// member 23, GetTime member 24.
class RAZFutureOrderRecord : public RAZRecord {
public:
    RAZFutureOrderRecord() : RAZRecord(39) {}
    long GetDate() const override { return MemberAsNumber(23); }
    long GetTime() const override { return MemberAsNumber(24); }
};

// Six quantity texts that position records hold as one unit.
struct RAZPositionQtyBlock {
    CString text[6];
};

// One entry of the caller block's entry list (batch requests): texts [0] id
// and [1] market mark, and the typed records of one batch group.
struct RAZCallerEntry {
    CString text[2];
    std::vector<std::unique_ptr<RAZRecord>> records;
};

// The host's result block. The library writes texts [0] code, [1] error code,
// [2] description, [3] server time, [4] client-error flag, appends typed records
// and entries; the host reads and frees them after the call (before it unloads
// the library, whose code the records' destructors are).
struct RAZCallerBlock {
    CString text[5];
    std::vector<std::unique_ptr<RAZRecord>> records;
    std::vector<std::unique_ptr<RAZCallerEntry>> entries;
};

// A group descriptor of a batch group: group id and market kind (1 Taiwan
// stock "S", 2 futures and options "F", 3 overseas stock "HK").
struct RAZGroupDesc {
    CString id;
    int kind = 0;
};

// One group of a batch call.
struct RAZBatchGroup {
    RAZTextList ca;                  // certificate texts [0] to [6]
    RAZRowList rows;                 // [0] account id, [1].. the order's values
    RAZRowList extras;               // parallel to rows
    std::vector<RAZGroupDesc> descs; // the first one names the group
};
// Batch groups by the keys "0", "1", ...
using RAZBatchMap = std::map<CString, RAZBatchGroup>;

// The socket record that the host's own socket channel shares with the library.
struct RAZSocketRecord {
    CString api;                     // request's API name
    CString params;                  // form-encoded parameter text
    CString logText;                 // parameter text with credential values blanked
    RAZTextList headers;             // name, value, name, value, ...
    std::vector<unsigned char> body; // body to send / answer bytes received
    int timeout = 0;                 // seconds, chosen by the library
    int duration = 0;                // milliseconds, filled by the host for the answer
};

// Trading-unit provider supplied by the host: shares per trading unit of a
// symbol in a market.
class IRAZLotSizeProvider {
public:
    virtual int GetLotSize(int market, const char* symbol) = 0;

protected:
    ~IRAZLotSizeProvider() = default;
};

// Outcome class of the request operations (slots 6 to 10).
enum : int {
    RAZ_OUTCOME_FAIL = 0,     // any code but 0 and 100
    RAZ_OUTCOME_OK = 1,       // code 0
    RAZ_OUTCOME_FOLLOWUP = 2, // code 100
};

// The service object, 30 operations in slot order.
class IRAZService {
public:
    virtual void Uninit() = 0;                                              // 1
    // Copies the broker code into `buffer` of `size` bytes; 0 (nothing but an
    // empty text written) for a null or too small buffer.
    virtual int GetBrokerID(char* buffer, int size) = 0;                   // 2
    virtual int GetBrokerName(char* buffer, int size) = 0;                 // 3
    virtual int Init(const char* setupXml) = 0;                            // 4
    virtual int SetProxy(const char* proxy, const char* bypass, const char* text3,
                         const char* text4) = 0;                            // 5
    virtual int Request(int type, int subCmd, const RAZAccountList* accounts,
                        const RAZTextList* caRecord, const RAZRowList* rows, RAZRowList* rowList,
                        CString* resultXml, RAZCallerBlock* block) = 0;     // 6
    virtual int PrepareSocketRequest(int type, int subCmd, const RAZAccountList* accounts,
                                     const RAZTextList* caRecord, const RAZRowList* rows,
                                     RAZRowList* rowList, RAZSocketRecord* record,
                                     CString* resultXml, RAZCallerBlock* block) = 0; // 7
    virtual int RequestBatch(int type, int subCmd, const char* batchMode,
                             const RAZAccountList* accounts, const RAZRowList* rows,
                             RAZBatchMap* batchMap, CString* resultXml,
                             RAZCallerBlock* block) = 0;                    // 8
    virtual int PrepareSocketRequestBatch(int type, int subCmd, const char* batchMode,
                                          const RAZAccountList* accounts, const RAZRowList* rows,
                                          RAZBatchMap* batchMap, RAZSocketRecord* record,
                                          CString* resultXml, RAZCallerBlock* block) = 0; // 9
    virtual int ParseSocketResponse(int type, int subCmd, RAZSocketRecord* record,
                                    CString* resultXml, RAZCallerBlock* block) = 0; // 10
    virtual int GetSocketOrder() = 0;                                      // 11
    virtual void CheckTradeConnection(int type) = 0;                       // 12
    virtual int CheckDailyReset(int type) = 0;                             // 13
    virtual HBITMAP GetBrokerLogo() = 0;                                   // 14
    virtual const char* GetConfigText(int index) = 0;                      // 15
    virtual void SetProductMask(int mask) = 0;                             // 16
    virtual void GetProductMask(int* mask) = 0;                            // 17
    virtual void SetClockOffset(int seconds) = 0;                          // 18
    virtual void SetReservedText(const char* text) = 0;                    // 19
    virtual void SetClientTag(const char* text) = 0;                       // 20
    virtual void SetClientLists(const RAZTextList* list1, const RAZTextList* list2,
                                const char* text) = 0;                      // 21
    virtual int LoadConfigTexts() = 0;                                     // 22
    virtual int GetQVSEncrypt() = 0;                                       // 23
    virtual CString GetQVSEncryptMethod() = 0;                             // 24
    virtual int GetStockOrderExpireTime() = 0;                             // 25
    virtual int GetFutureOrderExpireTime() = 0;                            // 26
    virtual CString GetBrokerOption() = 0;                                 // 27
    virtual void SetLotSizeProvider(IRAZLotSizeProvider* provider) = 0;   // 28
    virtual void SetServers(const char* stock, const char* stockTrade, const char* hk,
                            const char* hkTrade) = 0;                       // 29
    virtual CString GetCredentialScheme() = 0;                             // 30
    // The broker logo (360 by 48 pixels) as its encoded picture, for a host
    // whose window layer does not share bitmap handles with the library
    // (slot 14 then gives none). The bytes stay the library's and live as long
    // as it is loaded; 0 and nothing written when it carries no logo.
    virtual int GetBrokerLogoPicture(const unsigned char** data, size_t* size) {
        (void)data, (void)size;
        return 0;
    }

protected:
    ~IRAZService() = default;
};

// The export: stores the address of the one service object at `out` and
// returns 1; 0 for a null pointer.
extern "C" int GetTSObject(IRAZService** out);
using GetTSObjectFn = int (*)(IRAZService**);
#define TSHLD_EXPORT_NAME "GetTSObject"
