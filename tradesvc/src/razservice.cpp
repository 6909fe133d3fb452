#include "tshld/razservice.h"

#include "qvlog/qvlog.h"
#include "tshld/razconfig.h"
#include "tshld/razcrypto.h"
#include "tshld/razfactory.h"
#include "tshld/razlog.h"
#include "tshld/razparam.h"
#include "tshld/razstrings.h"
#include "tshld/razxml.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace razservice_detail {

// A number setting: decimal digits only (the empty text gives 0); anything
// else leaves the value as it was.
void ReadNumber(const MSXML2::IXMLDOMNodePtr& root, const char* name, int& value) {
    std::string path = std::string("/TSInitData/") + name;
    long v = 0;
    if (SelectNumber(root, path.c_str(), v))
        value = static_cast<int>(v);
}

// A number setting that falls back to `fallback` when its element is missing
// or malformed.
void ReadNumberOr(const MSXML2::IXMLDOMNodePtr& root, const char* name, int& value, int fallback) {
    std::string path = std::string("/TSInitData/") + name;
    long v = 0;
    value = SelectNumber(root, path.c_str(), v) ? static_cast<int>(v) : fallback;
}

bool ReadText(const MSXML2::IXMLDOMNodePtr& root, const char* name, CString& value) {
    std::string path = std::string("/TSInitData/") + name;
    return SelectText(root, path.c_str(), value) != 0;
}

// The shared values: the home folder's settings file, with the set-up text's
// elements taking precedence.
std::shared_ptr<const RAZSecrets> ReadSecrets(const MSXML2::IXMLDOMNodePtr& root) {
    auto s = std::make_shared<RAZSecrets>();
    RAZLoadSecretsFile(RAZSecretsFilePath(), *s);
    CString text;
    if (ReadText(root, "KeySuffix", text) && !text.IsEmpty())
        s->keySuffix = text.str();
    if (ReadText(root, "TokenSalt", text) && !text.IsEmpty())
        s->tokenSalt = text.str();
    try {
        MSXML2::IXMLDOMNodeListPtr phrases = root->selectNodes("/TSInitData/PassPhrase");
        if (phrases != nullptr && phrases->length() == 32) {
            s->passPhrases.clear();
            for (long i = 0; i < 32; ++i)
                s->passPhrases.push_back(phrases->item(i)->text().str());
        }
    } catch (const std::exception&) {
    }
    return s;
}

std::time_t NextMoment(int hhmm, std::time_t now) {
    std::tm t{};
    localtime_r(&now, &t);
    t.tm_hour = hhmm / 100;
    t.tm_min = hhmm % 100;
    t.tm_sec = 0;
    t.tm_isdst = -1;
    std::time_t moment = std::mktime(&t);
    if (moment < now)
        moment += 86400;
    return moment;
}

int CopyOut(const CString& text, char* buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    if (text.GetLength() + 1 > size) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
    return 1;
}

CString JobLine(const char* kind, const RAZJob& job, const CString& url, const RAZResult& result) {
    CString line;
    line.Format("Dur=[%6d] %s=[%s?%s] Err=[%d] Code=[%s] Msg=[%s]", job.duration, kind, url.GetString(),
                job.logText.GetString(), result.GetCode(), result.GetErrCode().GetString(),
                result.GetMessage().GetString());
    return line;
}

} // namespace razservice_detail

RAZService& RAZService::Instance() {
    static RAZService service;
    return service;
}

RAZService::RAZService() : configTexts_(4) {}
RAZService::~RAZService() = default;

std::shared_ptr<RAZHttpSender> RAZService::Sender() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sender_;
}

bool RAZService::HasSender() const { return Sender() != nullptr; }

RAZSettings RAZService::GetSettings() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_;
}

// ---------------------------------------------------------------------------
// Slots 1 to 5

void RAZService::Uninit() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Calls running on other threads keep their own reference to the sender.
    sender_.reset();
    for (auto& t : configTexts_)
        t.reset();
    retiredTexts_.clear();
    QVLogFlush();   // the queued log lines of finished calls reach their files
}

int RAZService::GetBrokerID(char* buffer, int size) {
    try {
        return razservice_detail::CopyOut(RAZLoadString(IDS_TS_BROKER_ID), buffer, size);
    } catch (...) {
        return 0;
    }
}

int RAZService::GetBrokerName(char* buffer, int size) {
    try {
        return razservice_detail::CopyOut(RAZLoadString(IDS_TS_BROKER_NAME), buffer, size);
    } catch (...) {
        return 0;
    }
}

CString RAZService::BrokerCode() { return RAZLoadString(IDS_TS_BROKER_ID); }

int RAZService::Init(const char* setupXml) {
    using namespace razservice_detail;
    try {
        if (RAZAppCrypto().Open() != 0)
            return 0;
        RAZXmlDoc doc;
        if (!doc.LoadText(setupXml))
            return 0;
        const MSXML2::IXMLDOMNodePtr root = doc.GetElement();

        RAZSettings s = GetSettings();
        const int webTradeBefore = s.webTrade;
        ReadText(root, "StockServer", s.stockServer);
        ReadText(root, "HKStockServer", s.hkServer);
        ReadNumber(root, "StockTradeCheckPeriod", s.stockCheckPeriod);
        ReadNumber(root, "HKStockTradeCheckPeriod", s.hkCheckPeriod);
        ReadNumber(root, "StockPwdLevel", s.stockPwdLevel);
        ReadNumber(root, "FuturePwdLevel", s.futurePwdLevel);
        ReadNumber(root, "HKPwdLevel", s.hkPwdLevel);
        ReadNumber(root, "Encrypt", s.encrypt);
        ReadText(root, "EncryptMethod", s.encryptMethod);
        ReadNumber(root, "LogLevel", s.logLevel);
        ReadNumber(root, "SocketOrder", s.socketOrder);
        ReadNumber(root, "SocketEncrypt", s.socketEncrypt);
        ReadNumber(root, "StockOrderExpireTime", s.stockOrderExpireTime);
        ReadNumber(root, "FutureOrderExpireTime", s.futureOrderExpireTime);
        ReadNumber(root, "StockResetTime", s.stockResetTime);
        ReadNumber(root, "FutureResetTime", s.futureResetTime);
        ReadNumber(root, "QVSEncrypt", s.qvsEncrypt);
        ReadText(root, "QVSEncryptMethod", s.qvsEncryptMethod);
        if (!ReadText(root, "StockServerForTrade", s.stockTradeServer))
            s.stockTradeServer = s.stockServer;
        if (!ReadText(root, "HKStockServerForTrade", s.hkTradeServer))
            s.hkTradeServer = s.hkServer;
        ReadNumber(root, "SocketTimeout", s.socketTimeout);
        ReadNumber(root, "HttpTimeout", s.httpTimeout);
        ReadNumberOr(root, "TradeSocketTimeout", s.tradeSocketTimeout, s.socketTimeout);
        ReadNumberOr(root, "TradeHttpTimeout", s.tradeHttpTimeout, s.httpTimeout);
        ReadNumberOr(root, "MultiTradeSocketTimeout", s.multiTradeSocketTimeout, s.socketTimeout);
        ReadNumberOr(root, "MultiTradeHttpTimeout", s.multiTradeHttpTimeout, s.httpTimeout);
        ReadNumber(root, "MaxAnswerSize", s.maxAnswerSize);
        ReadNumber(root, "WebTrade", s.webTrade);

        std::shared_ptr<const RAZSecrets> secrets = ReadSecrets(root);
        auto sender = std::make_shared<RAZHttpSender>(s.encrypt, s.socketEncrypt, s.encryptMethod);
        sender->SetMaxAnswer(s.maxAnswerSize > 0 ? static_cast<size_t>(s.maxAnswerSize) : 0);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            settings_ = s;
            // Calls still running on other threads keep the sender they took.
            sender_ = sender;
        }
        RAZSetCurrentSecrets(secrets);
        ComputeResetMoments();
        // Texts read before the switch changed are read again with it.
        bool loaded = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            loaded = configTexts_[0] != nullptr;
        }
        if (loaded && webTradeBefore != s.webTrade)
            LoadConfigTexts();

        std::string folder = QVLogDefaultFolder();
        CString code = BrokerCode();
        RAZOpenLogs(folder.c_str(), code);
        RAZLogQV().Write(QVLOG_INFO, "VERUV Init OK Enc=%d EncMethod=%s", s.encrypt, s.encryptMethod.GetString());
        if (s.encrypt && !secrets->HasPassPhrases())
            RAZLogQV().Write(QVLOG_ERROR, "RAZService::Init message keys are not configured: enciphered "
                                          "requests will fail");
        return 1;
    } catch (...) {
        return 0;
    }
}

int RAZService::SetProxy(const char* proxy, const char* bypass, const char* text3, const char* text4) {
    try {
        std::shared_ptr<RAZHttpSender> sender = Sender();
        if (!sender)
            return 0;
        sender->SetProxy(proxy, bypass, text3, text4);
        return 1;
    } catch (...) {
        return 0;
    }
}

void RAZService::ComputeResetMoments() {
    std::time_t now = std::time(nullptr);
    std::lock_guard<std::mutex> lock(mutex_);
    nextStockReset_ = razservice_detail::NextMoment(settings_.stockResetTime, now);
    nextFutureReset_ = razservice_detail::NextMoment(settings_.futureResetTime, now);
}

std::time_t RAZService::GetNextResetMoment(int type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return type == RAZ_TYPE_STOCK ? nextStockReset_ : type == RAZ_TYPE_FUTURES ? nextFutureReset_ : 0;
}

// ---------------------------------------------------------------------------
// Password levels, time-outs, trade contact

int RAZService::GetPwdLevel(int type, int group) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (type == RAZ_TYPE_FUTURES)
        return settings_.futurePwdLevel;
    if (type == RAZ_TYPE_OVERSEAS || (type == RAZ_TYPE_BATCH && group == 2))
        return settings_.hkPwdLevel;
    return settings_.stockPwdLevel;
}

bool RAZService::IsBatchSubCommand(int type, int subCmd) {
    return (type == RAZ_TYPE_STOCK && (subCmd == 10 || subCmd == 12)) ||
           (type == RAZ_TYPE_FUTURES && (subCmd == 10 || subCmd == 11)) ||
           (type == RAZ_TYPE_BATCH && (subCmd == 1 || subCmd == 2));
}

int RAZService::GetHttpTimeout(int trade, int type, int subCmd) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!trade)
        return settings_.httpTimeout;
    return IsBatchSubCommand(type, subCmd) ? settings_.multiTradeHttpTimeout : settings_.tradeHttpTimeout;
}

int RAZService::GetSocketTimeout(int trade, int type, int subCmd) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!trade)
        return settings_.socketTimeout;
    return IsBatchSubCommand(type, subCmd) ? settings_.multiTradeSocketTimeout : settings_.tradeSocketTimeout;
}

namespace razservice_detail {
inline int ContactGroup(int type) {
    if (type == RAZ_TYPE_STOCK || type == RAZ_TYPE_FUTURES)
        return 0;
    if (type == RAZ_TYPE_OVERSEAS)
        return 1;
    return -1;
}
} // namespace razservice_detail

void RAZService::NoteTradeContact(int type) {
    int g = razservice_detail::ContactGroup(type);
    if (g < 0)
        return;
    std::lock_guard<std::mutex> lock(contactMutex_);
    lastContact_[g] = std::time(nullptr);
}

bool RAZService::IsContactCheckDue(int type) {
    int period;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        period = type == RAZ_TYPE_OVERSEAS ? settings_.hkCheckPeriod : settings_.stockCheckPeriod;
    }
    int g = razservice_detail::ContactGroup(type);
    if (period <= 0 || g < 0)
        return false;
    std::lock_guard<std::mutex> lock(contactMutex_);
    return lastContact_[g] + period < std::time(nullptr);
}

void RAZService::CheckTradeConnection(int type) {
    try {
        std::shared_ptr<RAZHttpSender> sender = Sender();
        if (!sender || !IsContactCheckDue(type))
            return;
        RAZSettings s = GetSettings();
        RAZJob job;
        job.url.Format("%s/check.aspx",
                       (type == RAZ_TYPE_OVERSEAS ? s.hkTradeServer : s.stockTradeServer).GetString());
        job.timeout = 120;
        job.allowEncrypt = 0;
        if (!sender->Send(job))
            RAZLogTS().Write(QVLOG_ERROR, "CheckTradeConnection Fail Cmd=[%d] Url=[%s]", type, job.url.GetString());
        int g = razservice_detail::ContactGroup(type);
        std::lock_guard<std::mutex> lock(contactMutex_);
        lastContact_[g] = std::time(nullptr);
    } catch (...) {
    }
}

int RAZService::CheckDailyReset(int type) {
    if (type != RAZ_TYPE_STOCK && type != RAZ_TYPE_FUTURES)
        return 0;
    std::time_t now = std::time(nullptr);
    std::lock_guard<std::mutex> lock(mutex_);
    std::time_t& moment = type == RAZ_TYPE_STOCK ? nextStockReset_ : nextFutureReset_;
    if (moment == 0 || now < moment)
        return 0;
    moment += 86400;
    return 1;
}

// ---------------------------------------------------------------------------
// Requests over HTTP (slots 6 and 8)

int RAZService::Request(int type, int subCmd, const RAZAccountList* accounts, const RAZTextList* caRecord,
                        const RAZRowList* rows, RAZRowList* rowList, CString* resultXml, RAZCallerBlock* block) {
    CallInput in;
    in.type = type;
    in.subCmd = subCmd;
    in.accounts = accounts;
    in.caRecord = caRecord;
    in.rows = rows;
    in.rowList = rowList;
    return RunCall(in, {resultXml, block});
}

int RAZService::RequestBatch(int type, int subCmd, const char* batchMode, const RAZAccountList* accounts,
                             const RAZRowList* rows, RAZBatchMap* batchMap, CString* resultXml,
                             RAZCallerBlock* block) {
    CallInput in;
    in.batch = true;
    in.type = type;
    in.subCmd = subCmd;
    in.batchMode = batchMode;
    in.accounts = accounts;
    in.rows = rows;
    in.batchMap = batchMap;
    return RunCall(in, {resultXml, block});
}

void RAZService::WriteResult(const RAZResult& result, CString* resultXml) {
    if (!resultXml)
        return;
    RAZTextBuffer out(4096, 4096);
    result.WriteXml(out);
    *resultXml = CString(std::string(out.View()));
}

int RAZService::RunCall(const CallInput& in, const CallOutput& out) {
    const bool batch = in.batch;
    const int type = in.type;
    const int subCmd = in.subCmd;
    std::shared_ptr<RAZHttpSender> sender = Sender();
    if (!sender)
        return 0;
    try {
        RAZSettings s = GetSettings();
        RAZResult result;
        result.SetCallerBlock(out.block);

        RAZRequestList requests;
        std::vector<RAZJob> jobs;
        bool built = false;
        if (!CreateTSRequests(s.productMask, type, subCmd, requests) || requests.empty()) {
            result.SetCode(RAZ_CODE_NO_REQUEST, 1);
        } else {
            // Server pair and password level.
            bool overseas = type == RAZ_TYPE_OVERSEAS;
            int level = GetPwdLevel(type, 1);
            if (batch && type == RAZ_TYPE_BATCH && (subCmd == 3 || subCmd == 4 || subCmd == 6)) {
                overseas = true;
                level = GetPwdLevel(RAZ_TYPE_BATCH, 2);
            }
            const CString& plain = overseas ? s.hkServer : s.stockServer;
            const CString& trade = overseas ? s.hkTradeServer : s.stockTradeServer;

            // Build every request before sending any.
            try {
                jobs.resize(requests.size());
                for (size_t i = 0; i < requests.size(); ++i) {
                    RAZRequest& r = *requests[i];
                    int isTrade = r.IsTradeRequest();
                    const CString& server = isTrade ? trade : plain;
                    if (!batch && in.rowList)
                        r.SetRowList(in.rowList);
                    if (batch)
                        r.SetBatchMode(in.batchMode);
                    if (!s.clientTag.IsEmpty())
                        r.SetClientTag(s.clientTag);
                    r.TakeClientLists(&s.clientList1, &s.clientList2, s.clientText);
                    if (batch)
                        r.BuildBatch(level, server, in.accounts, in.rows, in.batchMap, &result);
                    else
                        r.Build(level, server, in.accounts, in.caRecord, in.rows, &result);
                    RAZJob& job = jobs[i];
                    job.url = r.GetUrl();
                    job.params = r.GetParamText();
                    job.timeout = GetHttpTimeout(isTrade, type, subCmd);
                    job.allowEncrypt = r.AllowsEncryption();
                    job.logText = RAZParamBuilder::LogText(job.params);
                    job.request = &r;
                }
                built = true;
            } catch (...) {
                result.Reset();
                result.SetCode(RAZ_CODE_EXCEPTION, 1);
            }
        }

        if (built) {
            bool stopped = false;
            // Send, one after the other; a failure stops the rest.
            try {
                for (RAZJob& job : jobs) {
                    if (!sender->Send(job)) {
                        stopped = true;
                        if (job.answerUnreadable) {
                            // An answer that cannot be read as text is reported
                            // as one that cannot be parsed.
                            job.request->SetClientError(&result, RAZ_CODE_TRANSPORT, IDS_TS_E003_BAD_FORMAT);
                            if (result.GetCode() == RAZ_CODE_OK)
                                result.SetCode(RAZ_CODE_FAILED, 0);
                            break;
                        }
                        int code = job.clientError ? job.clientError : RAZ_CODE_FAILED;
                        result.SetCode(code, 1);
                        result.SetErrorCodeNumber(code);
                        result.SetMessage(job.clientMessage);
                        break;
                    }
                    if (job.request->IsTradeRequest())
                        NoteTradeContact(type);
                }
            } catch (...) {
                result.Reset();
                result.SetCode(RAZ_CODE_EXCEPTION, 1);
                stopped = true;
            }
            // Parse and log.
            for (RAZJob& job : jobs) {
                if (!stopped) {
                    try {
                        if (!job.request->ParseAnswer(&job, &result)) {
                            if (result.GetCode() == RAZ_CODE_OK) {
                                result.Reset();
                                result.SetCode(RAZ_CODE_FAILED, 0);
                            }
                            stopped = true;
                        }
                    } catch (...) {
                        result.Reset();
                        result.SetCode(RAZ_CODE_EXCEPTION, 0);
                        stopped = true;
                    }
                }
                CString line = razservice_detail::JobLine("Url", job, job.url, result);
                const bool secret = job.request->AnswerHoldsSecrets() != 0;
                if (stopped) {
                    RAZLogTS().WriteText(QVLOG_ERROR, secret ? line.str() : (line + "\n" + job.answer).str());
                    break;
                }
                if (!secret && job.request->MatchesLogLevel(s.logLevel))
                    RAZLogTS().WriteText(QVLOG_INFO, (line + "\n" + job.answer).str());
                else
                    RAZLogTS().WriteText(QVLOG_INFO, line.str());
            }
        }
        jobs.clear();
        requests.clear();
        WriteResult(result, out.resultXml);
        return result.GetOutcome();
    } catch (...) {
        // Nothing leaves the library; the host sees a failure.
        try {
            RAZResult failed;
            failed.SetCallerBlock(out.block);
            failed.SetCode(RAZ_CODE_EXCEPTION, 1);
            WriteResult(failed, out.resultXml);
        } catch (...) {
        }
        return 0;
    }
}

// ---------------------------------------------------------------------------
// The host's socket channel (slots 7, 9, 10)

int RAZService::PrepareSocketRequest(int type, int subCmd, const RAZAccountList* accounts,
                                     const RAZTextList* caRecord, const RAZRowList* rows, RAZRowList* rowList,
                                     RAZSocketRecord* record, CString* resultXml, RAZCallerBlock* block) {
    CallInput in;
    in.type = type;
    in.subCmd = subCmd;
    in.accounts = accounts;
    in.caRecord = caRecord;
    in.rows = rows;
    in.rowList = rowList;
    return RunPrepare(in, record, {resultXml, block});
}

int RAZService::PrepareSocketRequestBatch(int type, int subCmd, const char* batchMode,
                                          const RAZAccountList* accounts, const RAZRowList* rows,
                                          RAZBatchMap* batchMap, RAZSocketRecord* record, CString* resultXml,
                                          RAZCallerBlock* block) {
    CallInput in;
    in.batch = true;
    in.type = type;
    in.subCmd = subCmd;
    in.batchMode = batchMode;
    in.accounts = accounts;
    in.rows = rows;
    in.batchMap = batchMap;
    return RunPrepare(in, record, {resultXml, block});
}

int RAZService::RunPrepare(const CallInput& in, RAZSocketRecord* record, const CallOutput& out) {
    const int type = in.type;
    const int subCmd = in.subCmd;
    std::shared_ptr<RAZHttpSender> sender = Sender();
    if (!sender)
        return 0;
    try {
        RAZSettings s = GetSettings();
        int level = GetPwdLevel(type, 1);
        RAZResult result;
        result.SetCallerBlock(out.block);
        RAZRequestList requests;
        bool failed = false;
        RAZJob job;
        if (!CreateTSRequests(s.productMask, type, subCmd, requests) || requests.empty()) {
            result.SetCode(RAZ_CODE_NO_REQUEST, 1);
            failed = true;
        } else if (requests.size() != 1 || !requests[0]->IsTradeRequest() || !record) {
            result.SetCode(RAZ_CODE_EXCEPTION, 1);
            failed = true;
        } else {
            try {
                RAZRequest& r = *requests[0];
                record->api = r.GetApiName();
                if (!s.clientTag.IsEmpty())
                    r.SetClientTag(s.clientTag);
                r.TakeClientLists(&s.clientList1, &s.clientList2, s.clientText);
                if (in.batch) {
                    r.SetBatchMode(in.batchMode);
                    r.BuildBatch(level, "", in.accounts, in.rows, in.batchMap, &result);
                    record->params = r.GetParamText();
                } else {
                    if (in.rowList)
                        r.SetRowList(in.rowList);
                    record->params = r.BuildParams(level, in.accounts, in.caRecord, in.rows, &result, 1);
                }
                record->timeout = GetSocketTimeout(1, type, subCmd);
                record->logText = RAZParamBuilder::LogText(record->params);
                job.params = record->params;
                job.allowEncrypt = r.AllowsEncryption();
                job.request = &r;
                // The library's headers go after any the host put there.
                record->body.clear();
                if (!sender->PrepareSocketBody(job, record->headers, record->body)) {
                    int code = job.clientError ? job.clientError : RAZ_CODE_FAILED;
                    result.SetCode(code, 1);
                    result.SetErrorCodeNumber(code);
                    result.SetMessage(job.clientMessage);
                    failed = true;
                }
            } catch (...) {
                result.Reset();
                result.SetCode(RAZ_CODE_EXCEPTION, 1);
                failed = true;
            }
        }
        requests.clear();
        if (failed) {
            CString api = record ? record->api : CString();
            RAZJob shown;
            // The log text, or the parameter text with its credential
            // values blanked when there is none.
            if (record)
                shown.logText = record->logText.IsEmpty() ? RAZParamBuilder::LogText(record->params) : record->logText;
            RAZLogTS().WriteText(QVLOG_INFO, razservice_detail::JobLine("API", shown, api, result).str());
            WriteResult(result, out.resultXml);
        }
        return result.GetOutcome();
    } catch (...) {
        try {
            RAZResult failedResult;
            failedResult.SetCallerBlock(out.block);
            failedResult.SetCode(RAZ_CODE_EXCEPTION, 1);
            WriteResult(failedResult, out.resultXml);
        } catch (...) {
        }
        return 0;
    }
}

int RAZService::ParseSocketResponse(int type, int subCmd, RAZSocketRecord* record, CString* resultXml,
                                    RAZCallerBlock* block) {
    std::shared_ptr<RAZHttpSender> sender = Sender();
    if (!sender)
        return 0;
    try {
        RAZSettings s = GetSettings();
        RAZResult result;
        result.SetCallerBlock(block);
        RAZRequestList requests;
        RAZJob job;
        bool failed = false;
        bool parsed = false;
        if (!CreateTSRequests(s.productMask, type, subCmd, requests) || requests.empty()) {
            result.SetCode(RAZ_CODE_NO_REQUEST, 0);
            failed = true;
        } else if (requests.size() != 1 || !requests[0]->IsTradeRequest() || !record) {
            result.SetCode(RAZ_CODE_EXCEPTION, 0);
            failed = true;
        } else {
            RAZRequest& r = *requests[0];
            job.request = &r;
            job.duration = record->duration;
            job.logText = record->logText.IsEmpty() ? RAZParamBuilder::LogText(record->params) : record->logText;
            try {
                // Decoded from the host's buffer where it is.
                std::string_view received(reinterpret_cast<const char*>(record->body.data()), record->body.size());
                // The broker's bytes are held to the answer limit of the
                // HTTP path, as received (gunzip bounds what it unpacks).
                if (received.size() <= sender->GetMaxAnswer() && sender->DecodeAnswer(received, job, record->headers))
                    parsed = r.ParseAnswer(&job, &result) != 0;
                if (!parsed) {
                    if (result.GetCode() == RAZ_CODE_OK) {
                        result.Reset();
                        result.SetCode(RAZ_CODE_FAILED, 0);
                    }
                    failed = true;
                }
            } catch (...) {
                result.Reset();
                result.SetCode(RAZ_CODE_EXCEPTION, 0);
                failed = true;
            }
            CString line = razservice_detail::JobLine("API", job, record->api, result);
            // An answer that holds secrets is never written, as on the HTTP path.
            const bool secret = r.AnswerHoldsSecrets() != 0;
            if (failed)
                RAZLogTS().WriteText(QVLOG_ERROR, secret ? line.str() : (line + "\n" + job.answer).str());
            else if (!secret && r.MatchesLogLevel(s.logLevel))
                RAZLogTS().WriteText(QVLOG_INFO, (line + "\n" + job.answer).str());
            else
                RAZLogTS().WriteText(QVLOG_INFO, line.str());
        }
        requests.clear();
        WriteResult(result, resultXml);
        return result.GetOutcome();
    } catch (...) {
        try {
            RAZResult failedResult;
            failedResult.SetCallerBlock(block);
            failedResult.SetCode(RAZ_CODE_EXCEPTION, 0);
            WriteResult(failedResult, resultXml);
        } catch (...) {
        }
        return 0;
    }
}

int RAZService::GetSocketOrder() {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_.socketOrder;
}

// ---------------------------------------------------------------------------
// Logo and configuration texts (slots 14, 15, 22)

// The bitmap resource of the broker logo.
constexpr int kBrokerLogoResource = 2500;

HBITMAP RAZService::GetBrokerLogo() {
    // A bitmap handle is only meaningful in the host's own window layer, which
    // this library does not share: the host takes the logo's picture instead
    // (GetBrokerLogoPicture) and makes its own bitmap of it.
    return nullptr;
}

int RAZService::GetBrokerLogoPicture(const unsigned char** data, size_t* size) {
    if (!data || !size)
        return 0;
    size_t length = 0;
    const char* picture = RAZConfigResource(kBrokerLogoResource, &length);
    if (!picture || length == 0)
        return 0;
    *data = reinterpret_cast<const unsigned char*>(picture);
    *size = length;
    return 1;
}

const char* RAZService::GetConfigText(int index) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index < 0 || index >= 4)
        return nullptr;
    return configTexts_[static_cast<size_t>(index)].get();
}

int RAZService::LoadConfigTexts() {
    try {
        LoadConfigTextsOnce();
    } catch (...) {
        // A text that could not be copied stays as it was.
    }
    return 1;
}

namespace {

// The trade layout of a broker that runs web trading: its trade panes show
// the web trade page ("GroupDocs" TradeBarType 1) and its configuration
// names the pages (the extra items of the page kinds), among them its web
// trade login page ("LoginDB"), where the customer logs in.
std::string WebTradeLayout(std::string layout) {
    static const char kDocs[] = "<GroupDocs ";
    static const char kConfigEnd[] = "</TradeConfig>";
    static const char kPages[] =
        "<Extra>"
        "<Item Key='LoginDB' Value='http://[SORVIK.HTMLSERVER]/broker/web/webtrade/login.aspx' />"
        "<Item Key='TradeBar' Value='http://[SORVIK.HTMLSERVER]/broker/web/webtrade/trade.aspx' />"
        "<Item Key='QueryOrder' Value='http://[SORVIK.HTMLSERVER]/broker/web/webtrade/query.aspx' />"
        "<Item Key='MatchOrder' Value='http://[SORVIK.HTMLSERVER]/broker/web/webtrade/query.aspx' />"
        "<Item Key='Logout' Value='http://[SORVIK.HTMLSERVER]/broker/web/webtrade/logout.aspx' />"
        "</Extra>";
    const size_t docs = layout.find(kDocs);
    const size_t end = layout.find(kConfigEnd);
    if (docs == std::string::npos || end == std::string::npos)
        return layout;
    layout.insert(end, kPages);
    layout.insert(docs + sizeof kDocs - 1, "TradeBarType='1' ");
    return layout;
}

} // namespace

void RAZService::LoadConfigTextsOnce() {
    static const int resources[4] = {3001, 3000, 3002, 3003};
    const bool webTrade = GetSettings().webTrade == 1;
    std::vector<std::unique_ptr<char[]>> loaded(4);
    for (int i = 0; i < 4; ++i) {
        size_t length = 0;
        const char* text = RAZConfigResource(resources[i], &length);
        if (!text || length == 0)
            continue;
        std::string patched;
        if (i == 0 && webTrade) {
            patched = WebTradeLayout(std::string(text, length));
            text = patched.c_str();
            length = patched.size();
        }
        std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
        if (!copy)
            continue;
        std::memcpy(copy.get(), text, length);
        copy[length] = '\0';
        loaded[static_cast<size_t>(i)] = std::move(copy);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < 4; ++i) {
        if (configTexts_[i])
            retiredTexts_.push_back(std::move(configTexts_[i]));
        configTexts_[i] = std::move(loaded[i]);
    }
}

// ---------------------------------------------------------------------------
// Setters and getters

void RAZService::SetProductMask(int mask) {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_.productMask = mask;
}

void RAZService::GetProductMask(int* mask) {
    if (!mask)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    *mask = settings_.productMask;
}

void RAZService::SetClockOffset(int seconds) { RAZSetClockOffset(seconds); }

void RAZService::SetReservedText(const char* text) {
    try {
        std::lock_guard<std::mutex> lock(mutex_);
        settings_.reservedText = text ? text : "";
    } catch (...) {
    }
}

void RAZService::SetClientTag(const char* text) {
    try {
        std::lock_guard<std::mutex> lock(mutex_);
        settings_.clientTag = text ? text : "";
    } catch (...) {
    }
}

void RAZService::SetClientLists(const RAZTextList* list1, const RAZTextList* list2, const char* text) {
    try {
        std::lock_guard<std::mutex> lock(mutex_);
        RAZMergeUnique(settings_.clientList1, list1);
        RAZMergeUnique(settings_.clientList2, list2);
        settings_.clientText = text ? text : "";
    } catch (...) {
    }
}

int RAZService::GetQVSEncrypt() {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_.qvsEncrypt;
}

CString RAZService::GetQVSEncryptMethod() {
    try {
        std::lock_guard<std::mutex> lock(mutex_);
        return settings_.qvsEncryptMethod;
    } catch (...) {
        return CString();
    }
}

int RAZService::GetStockOrderExpireTime() {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_.stockOrderExpireTime;
}

int RAZService::GetFutureOrderExpireTime() {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_.futureOrderExpireTime;
}

CString RAZService::GetBrokerOption() { return RAZLoadString(IDS_TS_BROKER_OPTION); }

void RAZService::SetLotSizeProvider(IRAZLotSizeProvider* provider) {
    std::lock_guard<std::mutex> lock(mutex_);
    lotSizeProvider_ = provider;
}

int RAZService::GetLotSize(int market, const char* symbol) {
    IRAZLotSizeProvider* provider;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        provider = lotSizeProvider_;
    }
    if (provider && symbol)
        return provider->GetLotSize(market, symbol);
    return 1000;
}

void RAZService::SetServers(const char* stock, const char* stockTrade, const char* hk, const char* hkTrade) {
    try {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stock && *stock) {
            settings_.stockServer = stock;
            settings_.stockTradeServer = (stockTrade && *stockTrade) ? stockTrade : stock;
        }
        if (hk && *hk) {
            settings_.hkServer = hk;
            settings_.hkTradeServer = (hkTrade && *hkTrade) ? hkTrade : hk;
        }
    } catch (...) {
    }
}

CString RAZService::GetCredentialScheme() { return RAZLoadString(IDS_TS_CRED_SCHEME); }

