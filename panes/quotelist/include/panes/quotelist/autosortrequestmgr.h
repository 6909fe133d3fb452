#pragma once
// The standing server-side sort requests of one list pane. A pane that sorts
// by a field may ask the server to repeat the sort on an interval and to send
// each new order back; each such request is an object of the host's request
// service, known to the pane by its id.
//
// The manager starts disabled and nothing enables it in this program (the
// host offers no request service either): CreateRequest gives 0, the panes
// then hold no request and sort on their own timers. Every operation on an id
// that the table does not hold answers FALSE and does nothing.
#include "win32/cstring.h"
#include "win32/types.h"

#include <cstdint>
#include <map>

class CWnd;
class IHostRequest;
class IHostRequestService;

// What a list pane hears of its requests. Either call may come from the
// request service's side: the pane only posts a message to its own window
// (0x612 a reply is ready, 0x613 the request ended).
class IQuoteSortSink {
public:
    virtual void OnRequestData(int requestId, int value, int reserved1, int reserved2) = 0;
    virtual void OnRequestEnd(int requestId, int reserved1, int reserved2) = 0;

protected:
    ~IQuoteSortSink() = default;
};

// Messages a pane posts to itself from its sink.
inline constexpr unsigned kMsgAutoSortReply = 0x612;
inline constexpr unsigned kMsgAutoSortEnded = 0x613;

class CAutoSortRequestMgr {
public:
    CAutoSortRequestMgr() = default;
    virtual ~CAutoSortRequestMgr();
    CAutoSortRequestMgr(const CAutoSortRequestMgr&) = delete;
    CAutoSortRequestMgr& operator=(const CAutoSortRequestMgr&) = delete;

    // The frame that hosts the pane and the pane's sink; the manager stays
    // disabled.
    void Init(CWnd* frame, IQuoteSortSink* sink);
    // The id of a new request, or 0 (disabled, no request service, or the
    // service made none). The argument is not used.
    int CreateRequest(int reserved);
    // Fills the request with the "KSSort" service's "Sort" command and the
    // command text; a non-zero `reserved` returns TRUE and touches nothing.
    BOOL SendSortCommand(int id, int reserved, const char* command, int option, int intervalMs);
    BOOL ResumeRequest(int id);
    BOOL SuspendRequest(int id);
    BOOL StopRequest(int id);
    // Closes the request and forgets it.
    BOOL RemoveRequest(int id);
    // Stops and closes every request in ascending id order and forgets them.
    void RemoveAllRequests();
    // The request's latest reply for `value` into `text`; TRUE when it is not
    // empty. An unknown id leaves `text` as it was.
    BOOL GetRequestResult(int id, int value, CString& text);
    BOOL HasRequest(int id) const;

    BOOL IsEnabled() const { return m_enabled != 0; }
    int GetRequestCount() const { return static_cast<int>(m_requests.size()); }

protected:
    // The host's request service; none when the frame manager offers none.
    virtual IHostRequestService* FindRequestService();
    void SetEnabled(BOOL on) { m_enabled = on ? 1 : 0; }

private:
    IHostRequest* Find(int id) const;

    int m_enabled = 0;
    // Ids ordered as unsigned numbers; the objects are the service's.
    std::map<uint32_t, IHostRequest*> m_requests;
};
