// The up-down control (spin), painted with GDI on the window core's own peer.
#include "ctrl/ctrl_internal.h"
#include "gdi/dc_backend.h"
#include "win32/gdi_defs.h"
#include "win32/wnddc.h"

#include <QPainter>

#include <cstdio>
#include <cstring>

namespace win32ui::ctrl {

namespace {

struct UpDownState : ControlState {
    int lower = 100;  // the Windows defaults
    int upper = 0;
    int pos = 0;
    HWND buddy = nullptr;
    int base = 10;
    std::vector<UDACCEL> accel{{0, 1}};
    int pressed = 0;  // +1 up, -1 down
};

std::string FormatPos(UpDownState* st, HWND h, int pos) {
    char buf[64];
    if (st->base == 16) {
        std::snprintf(buf, sizeof(buf), "0x%04X", static_cast<unsigned>(pos));
        return buf;
    }
    std::snprintf(buf, sizeof(buf), "%d", pos);
    std::string s = buf;
    if (!(StyleOf(h) & UDS_NOTHOUSANDS)) {
        bool neg = !s.empty() && s[0] == '-';
        std::string digits = neg ? s.substr(1) : s;
        std::string out;
        int n = static_cast<int>(digits.size());
        for (int i = 0; i < n; ++i) {
            out += digits[static_cast<size_t>(i)];
            int left = n - i - 1;
            if (left > 0 && left % 3 == 0) out += ',';
        }
        s = neg ? "-" + out : out;
    }
    return s;
}

void UpdateBuddy(UpDownState* st, HWND h) {
    if (st->buddy && IsWindow(st->buddy) && (StyleOf(h) & UDS_SETBUDDYINT)) {
        std::string t = FormatPos(st, h, st->pos);
        SetWindowText(st->buddy, t.c_str());
    }
}

// The position, read back from the buddy's text when it shows it.
int ReadPos(UpDownState* st, HWND h, bool* error) {
    if (error) *error = false;
    if (st->buddy && IsWindow(st->buddy) && (StyleOf(h) & UDS_SETBUDDYINT)) {
        char buf[64] = "";
        GetWindowText(st->buddy, buf, sizeof(buf));
        std::string s;
        for (const char* p = buf; *p; ++p)
            if (*p != ',' && *p != ' ') s += *p;
        char* end = nullptr;
        long v = std::strtol(s.c_str(), &end, st->base == 16 ? 16 : 10);
        int lo = std::min(st->lower, st->upper), hi = std::max(st->lower, st->upper);
        if (s.empty() || (end && *end) || v < lo || v > hi) {
            if (error) *error = true;
            return st->pos;
        }
        st->pos = static_cast<int>(v);
    }
    return st->pos;
}

void AttachBuddy(UpDownState* st, HWND h, HWND buddy) {
    st->buddy = buddy;
    if (!buddy || !IsWindow(buddy)) return;
    DWORD style = StyleOf(h);
    if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    HWND parent = GetParent(h);
    RECT br, mr;
    GetWindowRect(buddy, &br);
    GetWindowRect(h, &mr);
    POINT tl{br.left, br.top};
    if (parent) ScreenToClient(parent, &tl);
    int bw = br.right - br.left, bh = br.bottom - br.top, w = mr.right - mr.left;
    if (style & UDS_ALIGNRIGHT) {
        SetWindowPos(buddy, nullptr, tl.x, tl.y, std::max(0, bw - w), bh, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(h, nullptr, tl.x + std::max(0, bw - w), tl.y, w, bh, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(h, nullptr, tl.x, tl.y, w, bh, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(buddy, nullptr, tl.x + w, tl.y, std::max(0, bw - w), bh, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Step(UpDownState* st, HWND h, bool up) {
    int cur = ReadPos(st, h, nullptr);
    int inc = static_cast<int>(st->accel.empty() ? 1 : st->accel[0].nInc);
    int dir = st->upper >= st->lower ? 1 : -1;
    int delta = (up ? inc : -inc) * dir;
    NMUPDOWN nm{};
    nm.iPos = cur;
    nm.iDelta = delta;
    if (NotifyParent(h, &nm.hdr, UDN_DELTAPOS)) return;
    if (!(st = StateAs<UpDownState>(h))) return;
    int lo = std::min(st->lower, st->upper), hi = std::max(st->lower, st->upper);
    int next = cur + nm.iDelta;
    if (next > hi) next = (StyleOf(h) & UDS_WRAP) ? lo : hi;
    if (next < lo) next = (StyleOf(h) & UDS_WRAP) ? hi : lo;
    bool changed = next != st->pos;
    st->pos = next;
    if (changed) UpdateBuddy(st, h);
    HWND parent = GetParent(h);
    if (parent) {
        UINT m = (StyleOf(h) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        SendMessage(parent, m, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(static_cast<short>(next))), reinterpret_cast<LPARAM>(h));
        if (IsWindow(h)) SendMessage(parent, m, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(static_cast<short>(next))), reinterpret_cast<LPARAM>(h));
    }
}

void PaintUpDown(UpDownState* st, HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (!dc) return;
    RECT rc;
    GetClientRect(h, &rc);
    bool horz = (StyleOf(h) & UDS_HORZ) != 0;
    RECT a = rc, b = rc;
    if (horz) {
        a.right = b.left = (rc.left + rc.right) / 2;
    } else {
        a.bottom = b.top = (rc.top + rc.bottom) / 2;
    }
    // a: up (or left), b: down (or right)
    bool enabled = IsWindowEnabled(h) != FALSE;
    for (int k = 0; k < 2; ++k) {
        RECT r = k == 0 ? a : b;
        bool pressed = (k == 0 && st->pressed > 0) || (k == 1 && st->pressed < 0);
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        RECT e = r;
        DrawEdge(dc, &e, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        int cx = (r.left + r.right) / 2 + (pressed ? 1 : 0), cy = (r.top + r.bottom) / 2 + (pressed ? 1 : 0);
        int s = std::max(2, std::min<int>((r.right - r.left) / 4, (r.bottom - r.top) / 3));
        POINT tri[3];
        bool first = k == 0;
        if (horz) {
            // First button points left, the second right.
            int d = first ? -1 : 1;
            tri[0] = POINT{cx - d * s / 2, cy - s};
            tri[1] = POINT{cx - d * s / 2, cy + s};
            tri[2] = POINT{cx + d * s / 2, cy};
        } else {
            int d = first ? -1 : 1;
            tri[0] = POINT{cx - s, cy - d * s / 2};
            tri[1] = POINT{cx + s, cy - d * s / 2};
            tri[2] = POINT{cx, cy + d * s / 2};
        }
        HGDIOBJ ob = SelectObject(dc, GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
        Polygon(dc, tri, 3);
        SelectObject(dc, ob);
        SelectObject(dc, op);
    }
    EndPaint(h, &ps);
}

} // namespace

// ----------------------------------------------------------------------------

LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* st = StateAs<UpDownState>(h);
    if (msg == WM_NCCREATE) {
        SetState(h, std::make_unique<UpDownState>());
        return DefWindowProc(h, msg, wp, lp);
    }
    if (!st) return DefWindowProc(h, msg, wp, lp);
    switch (msg) {
    case WM_CREATE: {
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        if (StyleOf(h) & UDS_AUTOBUDDY) AttachBuddy(st, h, GetWindow(h, GW_HWNDPREV));
        return r;
    }
    case WM_PAINT: PaintUpDown(st, h); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT rc;
        GetClientRect(h, &rc);
        int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
        bool up = (StyleOf(h) & UDS_HORZ) ? x >= (rc.left + rc.right) / 2 : y < (rc.top + rc.bottom) / 2;
        // Horizontal: the right button increases like the up button.
        st->pressed = up ? 1 : -1;
        InvalidateRect(h, nullptr, FALSE);
        SetCapture(h);
        Step(st, h, up);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (st->pressed) {
            st->pressed = 0;
            InvalidateRect(h, nullptr, FALSE);
            if (msg == WM_LBUTTONUP && GetCapture() == h) ReleaseCapture();
        }
        return 0;
    case WM_KEYDOWN:
        if (wp == VK_UP || wp == VK_DOWN) Step(st, h, wp == VK_UP);
        return 0;
    case UDM_SETRANGE:
        st->upper = static_cast<short>(LOWORD(lp));
        st->lower = static_cast<short>(HIWORD(lp));
        return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(st->upper), static_cast<WORD>(st->lower));
    case UDM_SETRANGE32:
        st->lower = static_cast<int>(wp);
        st->upper = static_cast<int>(lp);
        return 0;
    case UDM_GETRANGE32:
        if (wp) *reinterpret_cast<int*>(wp) = st->lower;
        if (lp) *reinterpret_cast<int*>(lp) = st->upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int old = ReadPos(st, h, nullptr);
        int v = msg == UDM_SETPOS ? static_cast<short>(LOWORD(lp)) : static_cast<int>(lp);
        int lo = std::min(st->lower, st->upper), hi = std::max(st->lower, st->upper);
        st->pos = std::clamp(v, lo, hi);
        UpdateBuddy(st, h);
        return old;
    }
    case UDM_GETPOS: {
        bool err = false;
        int p = ReadPos(st, h, &err);
        return MAKELONG(static_cast<WORD>(static_cast<short>(p)), err ? 1 : 0);
    }
    case UDM_GETPOS32: {
        bool err = false;
        int p = ReadPos(st, h, &err);
        if (lp) *reinterpret_cast<BOOL*>(lp) = err ? TRUE : FALSE;
        return p;
    }
    case UDM_SETBUDDY: {
        HWND old = st->buddy;
        AttachBuddy(st, h, reinterpret_cast<HWND>(wp));
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(st->buddy);
    case UDM_SETBASE: {
        int old = st->base;
        if (wp != 10 && wp != 16) return 0;
        st->base = static_cast<int>(wp);
        UpdateBuddy(st, h);
        return old;
    }
    case UDM_GETBASE: return st->base;
    case UDM_SETACCEL: {
        auto* a = reinterpret_cast<const UDACCEL*>(lp);
        if (!a || wp == 0) return FALSE;
        st->accel.assign(a, a + wp);
        return TRUE;
    }
    case UDM_GETACCEL: {
        auto* a = reinterpret_cast<UDACCEL*>(lp);
        size_t n = std::min<size_t>(wp, st->accel.size());
        if (a) std::memcpy(a, st->accel.data(), n * sizeof(UDACCEL));
        return static_cast<LRESULT>(st->accel.size());
    }
    default: break;
    }
    LRESULT result = 0;
    if (msg == WM_NCDESTROY && CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace win32ui::ctrl
