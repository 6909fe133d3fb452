#pragma once
// A small stand-in for the trade-service proxy: loads libtshld.so by name,
// takes the service object through GetTSObject and drives it the way the
// proxy does (accounts, caller block, socket record), then reads the result
// XML back.
#include "tsapi/tsobject.h"

#include <string>

namespace tshost {

// What a result XML says.
struct ResultView {
    bool wellFormed = false;
    bool followUp = false;   // a <Request> follow-up instead of a <Result>
    int code = -1;
    std::string errCode;
    std::string desc;
    int clientError = -1;
    std::string serverTime;
    std::string info;        // text of Data/Info
    int recordCount = 0;     // Data/Records/Record elements
};
ResultView ReadResult(const CString& xml);

// The result XML without its ServerTime element and the login's report token
// (for comparing two answers).
std::string WithoutServerTime(const CString& xml);

// An account record: [1] login id, [2] password, [6] the u6 text.
RAZTextList MakeAccount(const std::string& loginId, const std::string& password);

struct CallResult {
    int outcome = -1;
    CString xml;
    RAZCallerBlock block;
    ResultView view;
};

class TSHost {
public:
    TSHost() = default;
    TSHost(const TSHost&) = delete;
    TSHost& operator=(const TSHost&) = delete;

    // dlopen by path (the library stays loaded for the life of the process, as
    // the proxy keeps it) and GetTSObject.
    bool Load(const std::string& path, std::string* error = nullptr);
    IRAZService* Service() const { return service_; }
    GetTSObjectFn Export() const { return export_; }

    // Slot 6 with one account and parameter rows.
    CallResult Request(int type, int subCmd, const RAZTextList* account, const RAZRowList& rows = {});

private:
    void* handle_ = nullptr;
    GetTSObjectFn export_ = nullptr;
    IRAZService* service_ = nullptr;
};

} // namespace tshost
