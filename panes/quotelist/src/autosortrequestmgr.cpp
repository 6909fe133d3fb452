// The standing server-side sort requests of a list pane.
#include "panes/quotelist/autosortrequestmgr.h"

#include "common/base/hostservices.h"
#include "qvlog/qvlog.h"

#include <cstring>

namespace {

// Keeps the standing server-side sort requests in a map from request id to host request.
// CreateRequest obtains a request from the host's request service and hands out its id;
// SendSortCommand fills the request in, and the other calls find it again by the same id. An id
// that is not in the map gets FALSE and changes nothing. An entry stays after StopRequest and
// leaves the map only through RemoveRequest, RemoveAllRequests or the destructor.
CQVLog& SortLog() {
    static CQVLog log("AutoSortRequestMgr");
    return log;
}

constexpr int kTraceLevel = 256;

} // namespace

CAutoSortRequestMgr::~CAutoSortRequestMgr() { RemoveAllRequests(); }

void CAutoSortRequestMgr::Init(CWnd*, IQuoteSortSink*) {}

IHostRequestService* CAutoSortRequestMgr::FindRequestService() {
    CHostServices* services = GetHostServices();
    return services ? services->GetRequestService() : nullptr;
}

IHostRequest* CAutoSortRequestMgr::Find(int id) const {
    auto it = m_requests.find(static_cast<uint32_t>(id));
    return it == m_requests.end() ? nullptr : it->second;
}

// Answers 0 when the manager is disabled or the host gives no service or no request, so a caller
// must read 0 as "no request". The argument plays no part.
int CAutoSortRequestMgr::CreateRequest(int) {
    if (!m_enabled) return 0;
    IHostRequestService* service = FindRequestService();
    if (!service) return 0;
    IHostRequest* request = service->NewRequest();
    if (!request) return 0;
    const int id = request->GetId();
    m_requests.emplace(static_cast<uint32_t>(id), request);   // a known id keeps its first entry
    return id;
}

BOOL CAutoSortRequestMgr::SendSortCommand(int id, int reserved, const char* command, int option, int intervalMs) {
    IHostRequest* request = Find(id);
    if (!request) return FALSE;
    // For a known id, a nonzero `reserved` reports success but leaves the request unfilled.
    if (reserved != 0) return TRUE;
    const char* text = command ? command : "";
    request->SetService("KSSort");
    request->SetCommand("Sort");
    request->SetParameter("");
    request->SetOption(option);
    request->SetInterval(intervalMs);
    request->SetData(text, static_cast<int>(std::strlen(text)));
    SortLog().Write(kTraceLevel, "Add a new auto sort request command : %s\n", text);
    return TRUE;
}

BOOL CAutoSortRequestMgr::ResumeRequest(int id) {
    IHostRequest* request = Find(id);
    if (!request) return FALSE;
    request->Resume();
    return TRUE;
}

BOOL CAutoSortRequestMgr::SuspendRequest(int id) {
    IHostRequest* request = Find(id);
    if (!request) return FALSE;
    request->Suspend();
    return TRUE;
}

BOOL CAutoSortRequestMgr::StopRequest(int id) {
    IHostRequest* request = Find(id);
    if (!request) return FALSE;
    request->Stop();
    return TRUE;
}

BOOL CAutoSortRequestMgr::RemoveRequest(int id) {
    IHostRequest* request = Find(id);
    if (!request) return FALSE;
    request->Close();
    m_requests.erase(static_cast<uint32_t>(id));
    return TRUE;
}

void CAutoSortRequestMgr::RemoveAllRequests() {
    for (auto& [id, request] : m_requests) {
        if (!request) continue;
        request->Stop();
        request->Close();
    }
    // Cleared after the loop, since erasing entries inside it would invalidate the iteration.
    m_requests.clear();
}

BOOL CAutoSortRequestMgr::GetRequestResult(int id, int value, CString& text) {
    IHostRequest* request = Find(id);
    if (!request) return FALSE;
    char* buffer = nullptr;
    int length = 0;
    request->GetResult(value, &buffer, &length, 1);
    // The text is copied before the buffer is freed. An empty result answers FALSE, as an unknown
    // id does.
    text = buffer ? buffer : "";
    delete[] buffer;
    return !text.IsEmpty();
}

BOOL CAutoSortRequestMgr::HasRequest(int id) const { return m_requests.count(static_cast<uint32_t>(id)) != 0; }
