// The MDI client window and the default procedures of MDI frames and children.
#include "core/wndcore.h"
#include "win32/frame.h"

#include <algorithm>

namespace win32ui {

namespace {

struct MdiState {
    HWND active = nullptr;
    bool maximized = false;
    HMENU windowMenu = nullptr;
    HMENU frameMenu = nullptr;
    UINT idFirstChild = 0;
    int created = 0;
};

std::mutex g_mdiLock;
std::unordered_map<HWND, MdiState>& States() {
    static auto* m = new std::unordered_map<HWND, MdiState>;
    return *m;
}

MdiState Get(HWND client) {
    std::lock_guard lk(g_mdiLock);
    return States()[client];
}

template <class F>
void Update(HWND client, F f) {
    std::lock_guard lk(g_mdiLock);
    f(States()[client]);
}

std::vector<HWND> Children(HWND client) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetWindowLongPtr(c, GWL_EXSTYLE) & WS_EX_MDICHILD) out.push_back(c);
    return out;
}

void Maximize(HWND client, HWND child) {
    Update(client, [](MdiState& s) { s.maximized = true; });
    if (!child || !IsWindow(child)) return;
    for (HWND c : Children(client))
        if (c != child && IsZoomed(c)) ShowWindow(c, SW_RESTORE);
    ShowWindow(child, SW_SHOWMAXIMIZED);
}

void Activate(HWND client, HWND child) {
    MdiState st = Get(client);
    HWND old = st.active;
    if (old == child) return;
    if (old && !IsWindow(old)) old = nullptr;
    if (old) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    }
    Update(client, [&](MdiState& s) { s.active = child; });
    if (!child || !IsWindow(child)) return;
    if (st.maximized && !IsZoomed(child)) Maximize(client, child);
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(child, WM_NCACTIVATE, TRUE, 0);
    SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    HWND f = GetFocus();
    if (IsWindow(child) && f != child && !IsChild(child, f)) SetFocus(child);
}

void ActivateAnother(HWND client, HWND leaving) {
    HWND next = nullptr;
    for (HWND c : Children(client)) {
        if (c == leaving) continue;
        WindowRec* r = Lookup(c);
        if (r && !r->destroying) {
            next = c;
            break;
        }
    }
    if (next) {
        Activate(client, next);
    } else {
        if (IsWindow(leaving)) {
            SendMessage(leaving, WM_NCACTIVATE, FALSE, 0);
            SendMessage(leaving, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(leaving), 0);
        }
        Update(client, [](MdiState& s) { s.active = nullptr; });
    }
}

void Arrange(HWND client, bool tile, bool vertical) {
    std::vector<HWND> kids;
    for (HWND c : Children(client))
        if (IsWindowVisible(c) && !IsIconic(c)) kids.push_back(c);
    Update(client, [](MdiState& s) { s.maximized = false; });
    for (HWND c : kids)
        if (IsZoomed(c)) ShowWindow(c, SW_RESTORE);
    RECT rc;
    GetClientRect(client, &rc);
    int n = static_cast<int>(kids.size());
    if (n == 0) return;
    if (!tile) {
        int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        int w = (rc.right - rc.left) * 3 / 4, h = (rc.bottom - rc.top) * 3 / 4;
        for (int i = 0; i < n; ++i)
            SetWindowPos(kids[static_cast<size_t>(n - 1 - i)], nullptr, i * step, i * step, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (vertical) {
            int w = (rc.right - rc.left) / n;
            SetWindowPos(kids[static_cast<size_t>(i)], nullptr, i * w, 0, w, rc.bottom - rc.top, SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            int h = (rc.bottom - rc.top) / n;
            SetWindowPos(kids[static_cast<size_t>(i)], nullptr, 0, i * h, rc.right - rc.left, h, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

} // namespace

LRESULT CALLBACK MdiClientProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto* ccs = cs ? static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr;
        Update(h, [&](MdiState& s) {
            s = MdiState{};
            if (ccs) {
                s.windowMenu = static_cast<HMENU>(ccs->hWindowMenu);
                s.idFirstChild = ccs->idFirstChild;
            }
        });
        return 0;
    }
    case WM_MDICREATE: {
        auto* m = reinterpret_cast<MDICREATESTRUCT*>(lp);
        if (!m) return 0;
        MdiState st = Get(h);
        RECT rc;
        GetClientRect(h, &rc);
        int x = m->x, y = m->y, cx = m->cx, cy = m->cy;
        int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        if (x == CW_USEDEFAULT) {
            x = (st.created % 8) * step;
            y = (st.created % 8) * step;
        }
        if (cx == CW_USEDEFAULT) {
            cx = (rc.right - rc.left) * 3 / 4;
            cy = (rc.bottom - rc.top) * 3 / 4;
        }
        DWORD style = (m->style | WS_CHILD | WS_CLIPSIBLINGS) & ~static_cast<DWORD>(WS_POPUP);
        bool maximize = (style & WS_MAXIMIZE) || st.maximized;
        style &= ~static_cast<DWORD>(WS_MAXIMIZE);
        Update(h, [](MdiState& s) { ++s.created; });
        HWND c = CreateWindowEx(WS_EX_MDICHILD, m->szClass, m->szTitle, style, x, y, cx, cy, h,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(st.idFirstChild + static_cast<UINT>(st.created))),
                                static_cast<HINSTANCE>(m->hOwner), m);
        if (!c) return 0;
        if (maximize) Maximize(h, c);
        Activate(h, c);
        return reinterpret_cast<LRESULT>(c);
    }
    case WM_MDIDESTROY: {
        HWND c = reinterpret_cast<HWND>(wp);
        if (!IsWindow(c)) return 0;
        if (Get(h).active == c) ActivateAnother(h, c);
        DestroyWindow(c);
        return 0;
    }
    case WM_PARENTNOTIFY:
        if (LOWORD(wp) == WM_DESTROY) {
            HWND c = reinterpret_cast<HWND>(lp);
            if (Get(h).active == c) ActivateAnother(h, c);
        }
        return 0;
    case WM_MDIACTIVATE: {
        HWND c = reinterpret_cast<HWND>(wp);
        if (c && GetParent(c) == h) Activate(h, c);
        return 0;
    }
    case WM_MDIGETACTIVE: {
        MdiState st = Get(h);
        if (lp) *reinterpret_cast<BOOL*>(lp) = st.maximized && st.active ? TRUE : FALSE;
        return reinterpret_cast<LRESULT>(st.active && IsWindow(st.active) ? st.active : nullptr);
    }
    case WM_MDIMAXIMIZE: Maximize(h, reinterpret_cast<HWND>(wp)); return 0;
    case WM_MDIRESTORE: {
        Update(h, [](MdiState& s) { s.maximized = false; });
        HWND c = reinterpret_cast<HWND>(wp);
        if (IsWindow(c)) ShowWindow(c, SW_RESTORE);
        return 0;
    }
    case WM_MDINEXT: {
        std::vector<HWND> kids = Children(h);
        if (kids.size() < 2) return 0;
        HWND from = wp ? reinterpret_cast<HWND>(wp) : Get(h).active;
        auto it = std::find(kids.begin(), kids.end(), from);
        if (it == kids.end()) return 0;
        HWND next;
        if (lp) {  // previous: the bottom-most
            next = kids.back();
        } else {
            next = (it + 1 == kids.end()) ? kids.front() : *(it + 1);
        }
        if (!lp && from) SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Activate(h, next);
        return 0;
    }
    case WM_MDICASCADE: Arrange(h, false, false); return TRUE;
    case WM_MDITILE: Arrange(h, true, !(wp & MDITILE_HORIZONTAL)); return TRUE;
    case WM_MDIICONARRANGE: return 0;
    case WM_MDISETMENU: {
        HMENU old;
        {
            std::lock_guard lk(g_mdiLock);
            MdiState& s = States()[h];
            old = s.frameMenu;
            if (wp) s.frameMenu = reinterpret_cast<HMENU>(wp);
            if (lp) s.windowMenu = reinterpret_cast<HMENU>(lp);
        }
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_MDIREFRESHMENU: return 0;
    case WM_SIZE: {
        for (HWND c : Children(h))
            if (IsZoomed(c)) ShowWindow(c, SW_SHOWMAXIMIZED);
        return 0;
    }
    case WM_SETFOCUS: {
        HWND a = Get(h).active;
        if (a && IsWindow(a)) SetFocus(a);
        return 0;
    }
    case WM_NCDESTROY: {
        std::lock_guard lk(g_mdiLock);
        States().erase(h);
        return 0;
    }
    default: return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace win32ui

using namespace win32ui;

LRESULT DefFrameProc(HWND hWnd, HWND hWndMDIClient, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SETFOCUS:
        if (hWndMDIClient && IsWindow(hWndMDIClient)) {
            SetFocus(hWndMDIClient);
            return 0;
        }
        break;
    case WM_COMMAND:
        if (hWndMDIClient && lParam == 0) {
            MdiState st = Get(hWndMDIClient);
            UINT id = LOWORD(wParam);
            if (st.idFirstChild && id >= st.idFirstChild && id < st.idFirstChild + 0x100) {
                HWND c = GetDlgItem(hWndMDIClient, static_cast<int>(id));
                if (c) SendMessage(hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c), 0);
                return 0;
            }
        }
        break;
    case WM_SIZE:
        if (hWndMDIClient && IsWindow(hWndMDIClient) && wParam != SIZE_MINIMIZED)
            MoveWindow(hWndMDIClient, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    default: break;
    }
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND client = GetParent(hWnd);
    switch (msg) {
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS:
        if (client && Get(client).active != hWnd) SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
        return msg == WM_SETFOCUS ? DefWindowProc(hWnd, msg, wParam, lParam) : 0;
    case WM_MOUSEACTIVATE: {
        LRESULT r = DefWindowProc(hWnd, msg, wParam, lParam);
        if (client && Get(client).active != hWnd && r != MA_NOACTIVATE && r != MA_NOACTIVATEANDEAT)
            SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
        return r;
    }
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hWnd, WM_CLOSE, 0, 0); return 0;
        case SC_MAXIMIZE: if (client) SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hWnd), 0); return 0;
        case SC_RESTORE: if (client) SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hWnd), 0); return 0;
        case SC_NEXTWINDOW: if (client) SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(hWnd), 0); return 0;
        case SC_PREVWINDOW: if (client) SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(hWnd), 1); return 0;
        default: break;
        }
        break;
    case WM_SIZE:
        if (client && wParam == SIZE_RESTORED && Get(client).active == hWnd)
            Update(client, [](MdiState& s) { s.maximized = false; });
        if (client && wParam == SIZE_MAXIMIZED) Update(client, [](MdiState& s) { s.maximized = true; });
        break;
    default: break;
    }
    return DefWindowProc(hWnd, msg, wParam, lParam);
}
