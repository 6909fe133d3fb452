// CProcessMsg, CRequestTracker, LayoutUtil, CURLRespStrUtil.
#include "zirevu/procutil.h"

#include "inet/http.h"
#include "win32/afxwin.h"
#include "win32/encoding.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <string>
#include <thread>

// ---------------------------------------------------------------------------
// CProcessMsg: a hidden top-level relay window per registered dialog, found
// by its title (FindWindow reaches other instances), passes messages on.

namespace {

constexpr const char* kRelayClass = "SorvikProcessMsgRelay";

std::mutex g_relayLock;
std::map<HWND, HWND>& Relays() {   // relay window -> dialog
    static std::map<HWND, HWND> relays;
    return relays;
}

LRESULT CALLBACK RelayProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND || msg >= WM_USER) {
        HWND target = nullptr;
        {
            std::lock_guard<std::mutex> lock(g_relayLock);
            auto it = Relays().find(hWnd);
            if (it != Relays().end()) target = it->second;
        }
        if (target && ::IsWindow(target)) return ::SendMessage(target, msg, wParam, lParam);
        return 0;
    }
    return ::DefWindowProc(hWnd, msg, wParam, lParam);
}

std::string RelayTitle(const std::string& name) { return "SorvikProcessMsg:" + name; }

BOOL RegisterRelay(const std::string& name, HWND target) {
    if (name.empty() || !target || !::IsWindow(target)) return FALSE;
    static bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = RelayProc;
        wc.lpszClassName = kRelayClass;
        return ::RegisterClass(&wc) != 0;
    }();
    if (!registered) return FALSE;
    HWND relay = ::CreateWindowEx(0, kRelayClass, RelayTitle(name).c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!relay) return FALSE;
    std::lock_guard<std::mutex> lock(g_relayLock);
    Relays()[relay] = target;
    return TRUE;
}

} // namespace

CProcessMsg::CProcessMsg(LPCSTR pszName) {
    if (pszName && *pszName) m_hWnd = ::FindWindow(kRelayClass, RelayTitle(pszName).c_str());
}

CProcessMsg::CProcessMsg(UINT nMsgID) : CProcessMsg(("#" + std::to_string(nMsgID)).c_str()) {}

LRESULT CProcessMsg::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_hWnd ? ::SendMessage(m_hWnd, message, wParam, lParam) : 0;
}

BOOL CProcessMsg::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_hWnd ? ::PostMessage(m_hWnd, message, wParam, lParam) : FALSE;
}

BOOL CProcessMsg::Register(LPCSTR pszName, HWND hTarget) { return RegisterRelay(pszName ? pszName : "", hTarget); }

BOOL CProcessMsg::Register(UINT nMsgID, HWND hTarget) { return RegisterRelay("#" + std::to_string(nMsgID), hTarget); }

void CProcessMsg::Unregister(HWND hTarget) {
    std::vector<HWND> gone;
    {
        std::lock_guard<std::mutex> lock(g_relayLock);
        for (auto it = Relays().begin(); it != Relays().end();) {
            if (it->second == hTarget || !::IsWindow(it->second)) {
                gone.push_back(it->first);
                it = Relays().erase(it);
            } else {
                ++it;
            }
        }
    }
    for (HWND relay : gone) ::DestroyWindow(relay);
}

// ---------------------------------------------------------------------------
// CRequestTracker

BOOL CRequestTracker::Init(CWnd* pWnd, int nMode) { return Init(pWnd ? pWnd->GetSafeHwnd() : nullptr, nMode); }

BOOL CRequestTracker::Init(HWND hWnd, int) {
    if (!hWnd || !::IsWindow(hWnd)) return FALSE;
    std::lock_guard<std::mutex> lock(m_lock);
    m_hWnd = hWnd;
    return TRUE;
}

void CRequestTracker::Fini() {
    Abort();
    std::lock_guard<std::mutex> lock(m_lock);
    m_hWnd = nullptr;
}

BOOL CRequestTracker::IsInit() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_hWnd != nullptr;
}

int CRequestTracker::Begin() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_aborted = false;
    int id = m_next++;
    m_pending.push_back(id);
    return id;
}

void CRequestTracker::Complete(int nRequest, int nStatus) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = std::find(m_pending.begin(), m_pending.end(), nRequest);
        if (it == m_pending.end()) return;
        m_pending.erase(it);
        m_done[nRequest] = nStatus;
    }
    m_changed.notify_all();
}

void CRequestTracker::Abort(int) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_aborted = true;
        m_pending.clear();
    }
    m_changed.notify_all();
}

int CRequestTracker::GetPendingCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_pending.size());
}

BOOL CRequestTracker::Wait(int nRequest, int nSeconds, int* pnStatus) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(0, nSeconds));
    // The waiting window's thread keeps handling its messages between looks.
    bool pump = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        pump = m_hWnd && ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId();
    }
    int status = kUnknown;
    BOOL ok = FALSE;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            auto done = m_done.find(nRequest);
            if (done != m_done.end()) {
                status = done->second;
                m_done.erase(done);
                ok = TRUE;
                break;
            }
            bool pending = std::find(m_pending.begin(), m_pending.end(), nRequest) != m_pending.end();
            if (!pending) {
                status = m_aborted ? kAborted : kUnknown;
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                status = kTimedOut;
                break;
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(pump ? 10 : 200));
        }
        if (pump) {
            MSG msg;
            while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    }
    if (pnStatus) *pnStatus = status;
    return ok;
}

// ---------------------------------------------------------------------------
// LayoutUtil

LayoutUtil::LayoutUtil(CWnd* pParent, const std::vector<FieldLayoutSet>& fields, int nTop, BOOL bCenter, int nGap)
    : m_pParent(pParent), m_fields(fields), m_nTop(nTop), m_bCenter(bCenter), m_nGap(std::max(0, nGap)) {}

int LayoutUtil::Layout(int x, int y, int cx, int cy) const {
    if (!m_pParent || !m_pParent->GetSafeHwnd()) return y;
    HWND parent = m_pParent->GetSafeHwnd();
    struct Item {
        HWND h;
        const FieldLayoutSet* f;
        int w, hgt;
    };
    std::vector<Item> items;
    for (const FieldLayoutSet& f : m_fields) {
        HWND h = ::GetDlgItem(parent, static_cast<int>(f.nID));
        // Its own visibility: a dialog is laid out before it is shown.
        if (!h || (f.bSkipHidden && !(::GetWindowLong(h, GWL_STYLE) & WS_VISIBLE))) continue;
        RECT r{};
        ::GetWindowRect(h, &r);
        items.push_back({h, &f, r.right - r.left, r.bottom - r.top});
    }
    if (items.empty()) return y;
    int fixed = m_nTop + m_nGap * static_cast<int>(items.size() - 1), sharing = 0;
    for (const Item& it : items) {
        if (it.f->bKeepHeight) fixed += it.hgt;
        else ++sharing;
    }
    int spare = std::max(0, cy - fixed);
    int top = y + m_nTop, shared = 0;
    for (Item& it : items) {
        int h = it.hgt;
        if (!it.f->bKeepHeight) {   // the spare height in equal parts, the last one taking what is left
            h = ++shared == sharing ? spare - spare / sharing * (sharing - 1) : spare / sharing;
        }
        int w = it.f->bFillWidth ? cx : std::min(it.w, cx);
        int left = it.f->bFillWidth || !m_bCenter ? x : x + (cx - w) / 2;
        ::SetWindowPos(it.h, nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
        top += h + m_nGap;
    }
    return top - m_nGap;
}

// ---------------------------------------------------------------------------
// CURLRespStrUtil

CString CURLRespStrUtil::GetRespStr(LPCSTR pszUrl, CString& strError, LPCSTR pszPost) {
    strError.Empty();
    std::string url = pszUrl ? pszUrl : "";
    std::string scheme = url.substr(0, 8);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme.rfind("http://", 0) != 0 && scheme.rfind("https://", 0) != 0) {
        strError = "not an http or https address";
        return CString();
    }
    inet::Request req;
    req.url = url;
    if (pszPost && *pszPost) {
        req.method = "POST";
        req.body = pszPost;
        req.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
    }
    inet::Response resp = inet::Perform(req);
    if (!resp.ok()) {
        strError = CString(inet::ErrorText(resp.error));
        return CString();
    }
    if (resp.status < 200 || resp.status > 299) {
        strError = CString("HTTP " + std::to_string(resp.status) + (resp.reason.empty() ? "" : " " + resp.reason));
        return CString();
    }
    std::string type = resp.Header("Content-Type");
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    UINT cp = CP_UTF8;
    if (type.find("charset=big5") != std::string::npos) cp = CP_BIG5;
    else if (type.find("charset=gb2312") != std::string::npos || type.find("charset=gbk") != std::string::npos) cp = CP_GB2312;
    if (cp == CP_UTF8) return CString(std::move(resp.body));
    return CString(win32::ToUtf8(resp.body, cp));
}
