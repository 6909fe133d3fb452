// The process log manager (see qvlog/qvlogmgr.h).
#include "qvlog/qvlogmgr.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Writes each call as one tab-separated line to the log set by Init, or to a log of its own while
// none is set. WriteProcStart and WriteProcEnd work as a pair through a shared, locked map of
// start times. The end finds its start only on the same thread and under the same cleaned name.
std::atomic<CQVLog*> g_log{nullptr};

CQVLog& ProgramLog() {
    static CQVLog log("QvLogMgr");
    return log;
}

CQVLog& Target() {
    CQVLog* l = g_log.load();
    return l ? *l : ProgramLog();
}

std::string Clean(LPCTSTR s) {
    std::string t = s ? s : "";
    for (char& c : t)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';   // keep the fields apart
    return t;
}

// Start times of the actions under way, by thread and name.
std::mutex g_lock;
std::map<std::pair<std::thread::id, std::string>, std::chrono::steady_clock::time_point>& Starts() {
    static std::map<std::pair<std::thread::id, std::string>, std::chrono::steady_clock::time_point> starts;
    return starts;
}

} // namespace

void CQvLogMgr::Init(CQVLog* pLog) { g_log.store(pLog); }

CQVLog* CQvLogMgr::GetLog() { return g_log.load(); }

void CQvLogMgr::WriteLog(LPCTSTR pszSource, LPCTSTR pszTopic, LPCTSTR pszText) {
    Target().WriteText(QVLOG_INFO, Clean(pszSource) + "\t" + Clean(pszTopic) + "\t" + Clean(pszText));
}

void CQvLogMgr::WriteProcStart(LPCTSTR pszName) {
    std::string name = Clean(pszName);
    {
        std::lock_guard<std::mutex> lock(g_lock);
        // A second start of the same name on the same thread replaces the first time, so the
        // elapsed time counts from the latest start.
        Starts()[{std::this_thread::get_id(), name}] = std::chrono::steady_clock::now();
    }
    Target().WriteText(QVLOG_INFO, "ProcStart\t" + name);
}

void CQvLogMgr::WriteProcEnd(LPCTSTR pszName) {
    std::string name = Clean(pszName);
    // Stays "-" when no start is on record, so the line still has its third field.
    std::string elapsed = "-";
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto it = Starts().find({std::this_thread::get_id(), name});
        if (it != Starts().end()) {
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - it->second);
            elapsed = std::to_string(ms.count());
            // A start serves one end; a further end logs "-".
            Starts().erase(it);
        }
    }
    Target().WriteText(QVLOG_INFO, "ProcEnd\t" + name + "\t" + elapsed);
}
