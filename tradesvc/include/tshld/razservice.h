#pragma once
// RAZService: the library's one service object, handed to the host by
// GetTSObject. It keeps the set-up values, creates the requests of a (type,
// sub-command) pair, sends them and writes the result XML.
#include "tshld/razhttp.h"
#include "tsapi/tsobject.h"

#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

// The set-up values of the service (copied per call).
struct RAZSettings {
    CString stockServer;
    CString hkServer;
    CString stockTradeServer;
    CString hkTradeServer;
    int stockCheckPeriod = 0;
    int hkCheckPeriod = 0;
    int stockPwdLevel = 0;
    int futurePwdLevel = 0;
    int hkPwdLevel = 0;
    int encrypt = 1;
    int socketEncrypt = 0;
    CString encryptMethod;
    int logLevel = 7;
    int stockResetTime = 200;
    int futureResetTime = 130;
    int httpTimeout = 120;
    int socketTimeout = 120;
    int tradeHttpTimeout = 120;
    int tradeSocketTimeout = 120;
    int multiTradeHttpTimeout = 120;
    int multiTradeSocketTimeout = 120;
    int maxAnswerSize = 64 << 20;    // bytes of one answer, as received and after gunzip
    int socketOrder = 0;
    int stockOrderExpireTime = 30;
    int futureOrderExpireTime = 30;
    int qvsEncrypt = 1;
    CString qvsEncryptMethod;
    int productMask = 0;
    CString reservedText;
    CString clientTag;
    RAZTextList clientList1;
    RAZTextList clientList2;
    CString clientText;
    // Web trading (<WebTrade>1</WebTrade>): the trade layout then names the
    // broker's web trade pages and the trade pane shows them.
    int webTrade = 0;
};

class RAZService final : public IRAZService {
public:
    static RAZService& Instance();

    void Uninit() override;
    int GetBrokerID(char* buffer, int size) override;
    int GetBrokerName(char* buffer, int size) override;
    int Init(const char* setupXml) override;
    int SetProxy(const char* proxy, const char* bypass, const char* text3, const char* text4) override;
    int Request(int type, int subCmd, const RAZAccountList* accounts, const RAZTextList* caRecord,
                const RAZRowList* rows, RAZRowList* rowList, CString* resultXml, RAZCallerBlock* block) override;
    int PrepareSocketRequest(int type, int subCmd, const RAZAccountList* accounts, const RAZTextList* caRecord,
                             const RAZRowList* rows, RAZRowList* rowList, RAZSocketRecord* record,
                             CString* resultXml, RAZCallerBlock* block) override;
    int RequestBatch(int type, int subCmd, const char* batchMode, const RAZAccountList* accounts,
                     const RAZRowList* rows, RAZBatchMap* batchMap, CString* resultXml,
                     RAZCallerBlock* block) override;
    int PrepareSocketRequestBatch(int type, int subCmd, const char* batchMode, const RAZAccountList* accounts,
                                  const RAZRowList* rows, RAZBatchMap* batchMap, RAZSocketRecord* record,
                                  CString* resultXml, RAZCallerBlock* block) override;
    int ParseSocketResponse(int type, int subCmd, RAZSocketRecord* record, CString* resultXml,
                            RAZCallerBlock* block) override;
    int GetSocketOrder() override;
    void CheckTradeConnection(int type) override;
    int CheckDailyReset(int type) override;
    HBITMAP GetBrokerLogo() override;
    const char* GetConfigText(int index) override;
    void SetProductMask(int mask) override;
    void GetProductMask(int* mask) override;
    void SetClockOffset(int seconds) override;
    void SetReservedText(const char* text) override;
    void SetClientTag(const char* text) override;
    void SetClientLists(const RAZTextList* list1, const RAZTextList* list2, const char* text) override;
    int LoadConfigTexts() override;
    int GetQVSEncrypt() override;
    CString GetQVSEncryptMethod() override;
    int GetStockOrderExpireTime() override;
    int GetFutureOrderExpireTime() override;
    CString GetBrokerOption() override;
    void SetLotSizeProvider(IRAZLotSizeProvider* provider) override;
    void SetServers(const char* stock, const char* stockTrade, const char* hk, const char* hkTrade) override;
    CString GetCredentialScheme() override;
    int GetBrokerLogoPicture(const unsigned char** data, size_t* size) override;

    // Used by the requests.
    CString BrokerCode();
    int GetLotSize(int market, const char* symbol);

    // Password level of a request type (group 2: the overseas group of type 6).
    int GetPwdLevel(int type, int group) const;
    int GetHttpTimeout(int trade, int type, int subCmd) const;
    int GetSocketTimeout(int trade, int type, int subCmd) const;
    static bool IsBatchSubCommand(int type, int subCmd);

    // Trade-contact bookkeeping and the connection check.
    void NoteTradeContact(int type);
    bool IsContactCheckDue(int type);
    // The next daily reset moments (for tests).
    std::time_t GetNextResetMoment(int type) const;
    RAZSettings GetSettings() const;
    bool HasSender() const;

private:
    RAZService();
    ~RAZService();

    std::shared_ptr<RAZHttpSender> Sender() const;
    // What one call of slots 6 to 9 asks for: the request's kind, its input
    // and the lists it fills. The single-row form uses caRecord and rowList,
    // the batch form batchMode and batchMap.
    struct CallInput {
        bool batch = false;
        int type = 0;
        int subCmd = 0;
        const char* batchMode = nullptr;
        const RAZAccountList* accounts = nullptr;
        const RAZTextList* caRecord = nullptr;
        const RAZRowList* rows = nullptr;
        RAZRowList* rowList = nullptr;
        RAZBatchMap* batchMap = nullptr;
    };
    // Where a call's answer goes: the result XML and the host's caller block.
    struct CallOutput {
        CString* resultXml = nullptr;
        RAZCallerBlock* block = nullptr;
    };
    int RunCall(const CallInput& in, const CallOutput& out);
    int RunPrepare(const CallInput& in, RAZSocketRecord* record, const CallOutput& out);
    void ComputeResetMoments();
    void LoadConfigTextsOnce();
    static void WriteResult(const RAZResult& result, CString* resultXml);

    mutable std::mutex mutex_;
    RAZSettings settings_;
    std::shared_ptr<RAZHttpSender> sender_;
    std::time_t nextStockReset_ = 0;
    std::time_t nextFutureReset_ = 0;
    std::vector<std::unique_ptr<char[]>> configTexts_;   // four texts, null until loaded
    std::vector<std::unique_ptr<char[]>> retiredTexts_;  // handed out earlier, freed by Uninit
    IRAZLotSizeProvider* lotSizeProvider_ = nullptr;

    mutable std::mutex contactMutex_;
    std::time_t lastContact_[2] = {0, 0};
};
