// The tool-tip control (tooltips_class32): a top-most pop-up that keeps a list
// of tools (rectangles of windows, or whole windows with TTF_IDISHWND) and
// shows a tip for the tool under the mouse after the initial delay.
//
// The tip learns where the mouse is from the messages relayed to it
// (TTM_RELAYEVENT), or, for tools added with TTF_SUBCLASS, from the tool
// window's own messages (its procedure is wrapped). A tool whose text is
// LPSTR_TEXTCALLBACK is asked for it with TTN_GETDISPINFOA (then ...W) sent to
// the tool's window when the tip is about to show; TTN_SHOW and TTN_POP follow
// Windows. Tracking tools (TTF_TRACK) are shown and hidden by the program with
// TTM_TRACKACTIVATE at the place given by TTM_TRACKPOSITION. TTS_BALLOON draws
// a rounded balloon whose stem points at the tool (or the tracked point).
// The control draws itself with GDI on its window.
#include "ctrl/ctrl_internal.h"
#include "win32/cstring.h"
#include "win32/encoding.h"
#include "win32/gdi_defs.h"
#include "win32/monitor.h"
#include "win32/wnddc.h"
#include "win32/tiptext.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace win32ui::ctrl {

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
// TipSize adds this height and PaintTip takes it off the top of the window again.
constexpr int kStem = 12;       // balloon stem height
constexpr int kCorner = 10;     // balloon corner diameter
constexpr COLORREF kBalloonBack = RGB(255, 255, 255);

// A tool is known by `hwnd` and `id` together; the other fields may be replaced while it stays the
// same tool.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE hinst = nullptr;
    // The text has one source at a time: the tool's window (`callback`), the string table
    // (`stringId` not 0) or `text`. TakeText resets all three before it picks one.
    bool callback = false;
    UINT stringId = 0;  // text from the string table
    std::string text;
    LPARAM lParam = 0;
};

struct TipState : ControlState {
    std::vector<Tool> tools;
    bool active = true;
    int initial = 500, autopop = 5000, reshow = 100;
    // Zero or less means no wrapping: lines then break only where the text has line breaks.
    int maxWidth = -1;
    RECT margin{};
    // Valid only once `colorsSet` is true; read them through BackOf and ForeOf.
    COLORREF back = 0, fore = 0;
    bool colorsSet = false;
    std::string title;
    int titleIcon = TTI_NONE;
    // `hot` and `shown` are indexes into `tools`, so whatever removes a tool has to shift them, as
    // DelTool does. They can differ: `hot` is set when the pointer enters, `shown` only after the
    // delay.
    int hot = -1;         // tool under the mouse
    int shown = -1;       // tool whose tip is showing
    bool suppressed = false;  // a click hid the tip; wait until the mouse leaves the tool
    // While this is set the program steers the tip, and Relay ignores the mouse.
    bool tracking = false;
    POINT trackPos{};
    POINT mouse{};        // last relayed mouse position (screen)
    std::string text;     // text of the tip showing
};

TipState* Tip(HWND h) { return StateAs<TipState>(h); }

COLORREF BackOf(HWND h, TipState* st) {
    if (st->colorsSet) return st->back;
    return (StyleOf(h) & TTS_BALLOON) ? kBalloonBack : GetSysColor(COLOR_INFOBK);
}
COLORREF ForeOf(TipState* st) { return st->colorsSet ? st->fore : GetSysColor(COLOR_INFOTEXT); }

// Without a font set by WM_SETFONT the stock GUI font is used. Measuring and painting both come
// here, so they agree on the font.
HFONT TipFont(HWND h) {
    auto f = reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0));
    return f ? f : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool SameTool(const Tool& t, HWND hwnd, UINT_PTR id) { return t.hwnd == hwnd && t.id == id; }

// A null `ti` gives -1, so a caller that has checked the index may read `ti` without another test.
int FindTool(TipState* st, const TOOLINFO* ti) {
    if (!ti) return -1;
    for (size_t i = 0; i < st->tools.size(); ++i)
        if (SameTool(st->tools[i], ti->hwnd, ti->uId)) return static_cast<int>(i);
    return -1;
}

void TakeText(Tool& t, const TOOLINFO* ti) {
    // Tested before anything else because the callback mark is a special pointer value that must
    // never be read as a string.
    t.callback = ti->lpszText == LPSTR_TEXTCALLBACK;
    t.stringId = 0;
    t.text.clear();
    if (t.callback || !ti->lpszText) return;
    auto v = reinterpret_cast<UINT_PTR>(ti->lpszText);
    // Pointers below 0x10000 carry a resource number, as MAKEINTRESOURCE makes them: 101 is stored
    // as stringId 101 and looked up when the text is needed.
    if (v < 0x10000) {  // a string id
        t.stringId = static_cast<UINT>(v);
        return;
    }
    t.text = ti->lpszText;
}

// On entry `lpszText` must be null, one of the special values, or a buffer with room for 80
// characters, since the text is copied into it.
void GiveInfo(const Tool& t, TOOLINFO* ti) {
    ti->uFlags = t.flags;
    ti->hwnd = t.hwnd;
    ti->uId = t.id;
    ti->rect = t.rect;
    ti->hinst = t.hinst;
    ti->lParam = t.lParam;
    // The text itself is read with TTM_GETTEXT; a caller's buffer here gets a copy.
    if (ti->lpszText && ti->lpszText != LPSTR_TEXTCALLBACK && reinterpret_cast<UINT_PTR>(ti->lpszText) >= 0x10000 &&
        !t.callback && !t.text.empty())
        CopyOut(t.text, ti->lpszText, 80);
    else if (t.callback)
        ti->lpszText = LPSTR_TEXTCALLBACK;
}

// ---------------------------------------------------------------------------
// Windows whose procedure is wrapped for TTF_SUBCLASS tools.

struct Wrapped {
    // The procedure the window had before it was wrapped; RelayingProc hands each message on to
    // it.
    WNDPROC old = nullptr;
    // A window is wrapped once however many tip controls watch it; each of those is listed here
    // once.
    std::vector<HWND> tips;
};

std::unordered_map<HWND, Wrapped>& WrappedWindows() {
    // The map is allocated once and never deleted, so windows that go away late in the program's
    // exit still find their entry.
    static auto* m = new std::unordered_map<HWND, Wrapped>;
    return *m;
}

// The range ends before the wheel messages. WM_MOUSELEAVE and WM_NCMOUSEMOVE lie outside it and
// are named separately, because Relay hides the tip on them.
bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MBUTTONDBLCLK) || m == WM_MOUSELEAVE || m == WM_NCMOUSEMOVE;
}

// Stands in front of the tool window's own procedure: the tips hear of a mouse message first, then
// the window handles it as before.
LRESULT CALLBACK RelayingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto& m = WrappedWindows();
    auto it = m.find(h);
    if (it == m.end()) return DefWindowProc(h, msg, wp, lp);
    // Copied out of the map, like the list of tips below, because the messages sent from here can
    // run code that adds or removes entries and would leave `it` invalid.
    WNDPROC old = it->second.old;
    if (IsMouseMessage(msg)) {
        MSG relay{h, msg, wp, lp, GetTickCount(), {}};
        std::vector<HWND> tips = it->second.tips;
        for (HWND tip : tips)
            if (IsWindow(tip)) SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
    }
    // The window's last message: its entry goes now, so that a later window with the same handle
    // value doesn't inherit it. The saved procedure still gets the message below.
    if (msg == WM_NCDESTROY) {
        m.erase(h);
        SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    }
    return CallWindowProc(old, h, msg, wp, lp);
}

// With TTF_IDISHWND the tool is a whole window and its handle is kept in `id`; `hwnd` is then the
// window that gets the notifications.
HWND ToolWindow(const Tool& t) { return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd; }

void Wrap(HWND tip, const Tool& t) {
    HWND w = ToolWindow(t);
    if (!IsWindow(w)) return;
    auto& m = WrappedWindows();
    auto it = m.find(w);
    // Only a window without an entry is wrapped. Wrapping it twice would save RelayingProc as its
    // own `old`, and the first message would call itself without end.
    if (it == m.end()) {
        Wrapped wr;
        wr.old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(w, GWLP_WNDPROC));
        wr.tips.push_back(tip);
        // The entry has to be there before the procedure is replaced: RelayingProc sends messages
        // for a window it can't find to DefWindowProc, past the window's own code.
        m[w] = wr;
        SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RelayingProc));
        return;
    }
    // Two subclassed tools in one window would otherwise bring the tip each message twice.
    if (std::find(it->second.tips.begin(), it->second.tips.end(), tip) == it->second.tips.end()) it->second.tips.push_back(tip);
}

// The tip no longer watches `w` (the wrapper stays while another procedure
// was put over it; it then just passes messages on).
void Unwrap(HWND tip, HWND w) {
    auto& m = WrappedWindows();
    auto it = m.find(w);
    if (it == m.end()) return;
    auto& tips = it->second.tips;
    tips.erase(std::remove(tips.begin(), tips.end(), tip), tips.end());
    // The old procedure is put back only while ours is still the outermost. If another one was set
    // over it, restoring would cut that one out of the chain, so the entry stays with an empty
    // list and Wrap can use it again.
    if (tips.empty() && GetWindowLongPtr(w, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&RelayingProc)) {
        SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.old));
        m.erase(it);
    }
}

void UnwrapAll(HWND tip) {
    // The windows are collected first because Unwrap may erase from the map, which would break a
    // loop running over it.
    std::vector<HWND> ws;
    for (auto& [w, wr] : WrappedWindows())
        if (std::find(wr.tips.begin(), wr.tips.end(), tip) != wr.tips.end()) ws.push_back(w);
    for (HWND w : ws) Unwrap(tip, w);
}

// ---------------------------------------------------------------------------
// Text, size, place

LRESULT Notify(HWND h, const Tool& t, UINT code, NMHDR* hdr) {
    // `hdr` may be the head of a larger structure, such as NMTTDISPINFOA, in which the tool's
    // window leaves its answer for the caller. A tool without a living window answers 0.
    hdr->hwndFrom = h;
    hdr->idFrom = t.id;
    hdr->code = code;
    if (!IsWindow(t.hwnd)) return 0;
    return SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(hdr));
}

std::string LoadId(UINT id) {
    CString s;
    // An id that isn't in the string table gives an empty text, and ShowTip then shows nothing.
    if (!s.LoadString(id)) return std::string();
    return std::string(static_cast<LPCSTR>(s));
}

// The tool's text; asks the tool's window for callback texts.
std::string TextOfTool(HWND h, TipState* st, int index) {
    Tool& t = st->tools[static_cast<size_t>(index)];
    // Only callback tools go on to the notifications below. A stringId of 0 means there is none.
    if (!t.callback) return t.stringId ? LoadId(t.stringId) : t.text;
    NMTTDISPINFOA a{};
    a.uFlags = t.flags;
    a.lParam = t.lParam;
    Notify(h, t, TTN_GETDISPINFOA, &a.hdr);
    std::string text;
    // The tool's window ran its own code just now and may have destroyed the tip or removed tools,
    // so the state and the index are checked again before the tool is used.
    if (!Tip(h) || index >= static_cast<int>(Tip(h)->tools.size())) return text;
    Tool& tool = Tip(h)->tools[static_cast<size_t>(index)];
    // The window can answer in three ways: a pointer to its text, a string id in place of the
    // pointer, or text written into `szText`.
    if (a.lpszText && a.lpszText != LPSTR_TEXTCALLBACK) {
        auto v = reinterpret_cast<UINT_PTR>(a.lpszText);
        text = v < 0x10000 ? LoadId(static_cast<UINT>(v)) : std::string(a.lpszText);
    } else {
        // Ends the text even if the window filled the whole buffer.
        a.szText[sizeof(a.szText) - 1] = 0;
        text = a.szText;
    }
    // The wide form is asked for only when the first answer came out empty.
    if (text.empty()) {
        NMTTDISPINFOW w{};
        w.uFlags = tool.flags;
        w.lParam = tool.lParam;
        Notify(h, tool, TTN_GETDISPINFOW, &w.hdr);
        const WCHAR* p = w.lpszText && reinterpret_cast<UINT_PTR>(w.lpszText) >= 0x10000 ? w.lpszText : w.szText;
        // The search for the end is bounded: 80 units in the structure's own buffer, 0x10000
        // behind a pointer.
        size_t n = 0;
        while (n < (p == w.szText ? 80u : 0x10000u) && p[n]) ++n;
        text = win32::Utf16ToUtf8(std::u16string_view(p, n));
        if (w.lpszText && reinterpret_cast<UINT_PTR>(w.lpszText) < 0x10000 && reinterpret_cast<UINT_PTR>(w.lpszText) != 0)
            text = LoadId(static_cast<UINT>(reinterpret_cast<UINT_PTR>(w.lpszText)));
    }
    // The window asked for its answer to be kept: the tool becomes a plain text tool, and later
    // tips show without asking again.
    if ((a.uFlags & TTF_DI_SETITEM) && Tip(h)) {
        tool.text = text;
        tool.callback = false;
    }
    return text;
}

// Used both to measure and to draw. If the two used different flags, lines could wrap at other
// places than the window was sized for.
UINT TextFormat(HWND h, TipState* st) {
    UINT f = DT_LEFT | DT_TOP | DT_EXPANDTABS;
    if (StyleOf(h) & TTS_NOPREFIX) f |= DT_NOPREFIX;
    if (st->maxWidth > 0) f |= DT_WORDBREAK;
    return f;
}

// Size of the text block and of the title line.
SIZE TextBlock(HWND h, TipState* st, int* titleHeight) {
    // A memory DC is enough for measuring, since DT_CALCRECT draws nothing.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, TipFont(h));
    // Without a maximum width, 4000 pixels leave room for long lines.
    RECT r{0, 0, st->maxWidth > 0 ? st->maxWidth : 4000, 0};
    DrawText(dc, st->text.c_str(), -1, &r, TextFormat(h, st) | DT_CALCRECT);
    SIZE s{r.right - r.left, r.bottom - r.top};
    *titleHeight = 0;
    if (!st->title.empty()) {
        RECT tr{0, 0, 4000, 0};
        DrawText(dc, st->title.c_str(), -1, &tr, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        *titleHeight = tr.bottom - tr.top + 4;
        s.cx = std::max<LONG>(s.cx, tr.right - tr.left + 4);
        // The title's height already includes the 4-pixel gap that PaintTip leaves below it.
        s.cy += *titleHeight;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return s;
}

// Adds padding, margins and a 1-pixel border at each side; the paddings must match those in
// PaintTip. A 100 x 13 text without margins gives a plain tip of 110 x 19, or a balloon of 122 x
// 43 with its stem.
SIZE TipSize(HWND h, TipState* st) {
    int th = 0;
    SIZE s = TextBlock(h, st, &th);
    bool balloon = StyleOf(h) & TTS_BALLOON;
    int padX = balloon ? 10 : 4, padY = balloon ? 8 : 2;
    s.cx += 2 * padX + st->margin.left + st->margin.right + 2;
    s.cy += 2 * padY + st->margin.top + st->margin.bottom + 2;
    if (balloon) s.cy += kStem;
    return s;
}

RECT WorkAreaAt(POINT pt) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    HMONITOR mon = MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST);
    // Without a monitor or its data, the whole primary screen is used.
    if (mon && GetMonitorInfo(mon, &mi)) return mi.rcWork;
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// Where the tip of tool `index` goes (screen): below the pointer, or for a
// balloon with its stem at the anchor; kept on the monitor.
POINT PlaceTip(HWND h, TipState* st, int index, SIZE size) {
    const Tool& t = st->tools[static_cast<size_t>(index)];
    bool balloon = StyleOf(h) & TTS_BALLOON;
    // The anchor is the pointer unless something more exact is known: the program's point for a
    // tracking tip, or the middle of the tool's lower edge for a balloon or a centred tip.
    POINT anchor = st->mouse;
    if (st->tracking) {
        anchor = st->trackPos;
    } else if (balloon || (t.flags & TTF_CENTERTIP)) {
        // The rectangle is in client coordinates of `hwnd`; for a whole-window tool the client
        // area of that window replaces it.
        RECT r = t.rect;
        HWND w = t.hwnd;
        if (t.flags & TTF_IDISHWND) {
            w = reinterpret_cast<HWND>(t.id);
            GetClientRect(w, &r);
        }
        POINT c{(r.left + r.right) / 2, r.bottom};
        ClientToScreen(w, &c);
        anchor = c;
    }
    POINT at = anchor;
    if (balloon) {
        // Moves the balloon left by the stem's offset, so that the stem and not the corner meets
        // the anchor. PaintTip computes the same offset: 15 for a balloon 60 wide, 24 for one of
        // 122.
        at.x = anchor.x - std::min<LONG>(size.cx / 4, 24);
    } else if (!st->tracking || !(t.flags & TTF_ABSOLUTE)) {
        if (t.flags & TTF_CENTERTIP) at.x = anchor.x - size.cx / 2;
        else if (!st->tracking) at.y += 20;  // below the pointer
    }
    RECT work = WorkAreaAt(anchor);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // doesn't allow. In a work area from 0 to 1920 a 110-pixel tip starts at 1810 at most; a tip
    // wider than the area starts at its left edge.
    at.x = std::clamp<LONG>(at.x, work.left, std::max<LONG>(work.left, work.right - size.cx));
    at.y = std::clamp<LONG>(at.y, work.top, std::max<LONG>(work.top, work.bottom - size.cy));
    return at;
}

// Cancels a tip that is still waiting as well as one that shows, since the timers go before the
// test. `hot` is left alone: the pointer may still be on the tool.
void HideTip(HWND h, TipState* st) {
    KillTimer(h, kShowTimer);
    KillTimer(h, kPopTimer);
    if (st->shown < 0) return;
    int was = st->shown;
    // Cleared before the window is hidden and TTN_POP is sent, so that a HideTip called from the
    // tool's handler finds nothing left to do.
    st->shown = -1;
    ShowWindow(h, SW_HIDE);
    if (was < static_cast<int>(st->tools.size())) {
        NMHDR hdr{};
        Notify(h, st->tools[static_cast<size_t>(was)], TTN_POP, &hdr);
    }
}

void ShowTip(HWND h, int index) {
    TipState* st = Tip(h);
    if (!st || index < 0 || index >= static_cast<int>(st->tools.size())) return;
    KillTimer(h, kShowTimer);
    std::string text = TextOfTool(h, st, index);
    // Asking for the text may have run the program's code, so the state and the index are checked
    // once more.
    st = Tip(h);
    if (!st || index >= static_cast<int>(st->tools.size())) return;
    if (text.empty()) return;  // nothing to say: no tip
    st->text = text;
    // Set before TTN_SHOW, so a handler that sends TTM_GETCURRENTTOOL already gets this tool.
    st->shown = index;
    SIZE size = TipSize(h, st);
    POINT at = PlaceTip(h, st, index, size);
    NMHDR hdr{};
    // A tool may place the tip itself in TTN_SHOW (answering TRUE).
    bool placed = Notify(h, st->tools[static_cast<size_t>(index)], TTN_SHOW, &hdr) != 0;
    st = Tip(h);
    if (!st) return;
    UINT flags = SWP_NOACTIVATE | SWP_SHOWWINDOW;
    if (placed) {
        // The size is still set here, but SWP_NOMOVE leaves the tip where the handler put it.
        SetWindowPos(h, HWND_TOPMOST, 0, 0, size.cx, size.cy, flags | SWP_NOMOVE);
    } else {
        SetWindowPos(h, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, flags);
    }
    InvalidateRect(h, nullptr, TRUE);
    // Tracking tips stay until the program hides them, and so does a tip whose autopop time is 0.
    if (!st->tracking && st->autopop > 0) SetTimer(h, kPopTimer, static_cast<UINT>(st->autopop), nullptr);
}

// ---------------------------------------------------------------------------
// Mouse

int HitTool(TipState* st, HWND w, POINT pt) {
    // `pt` is in client coordinates of `w`. Where tools overlap, the one added first wins.
    // Tracking tools are passed over, as the program shows them itself.
    for (size_t i = 0; i < st->tools.size(); ++i) {
        const Tool& t = st->tools[i];
        if (t.flags & TTF_TRACK) continue;
        if (t.flags & TTF_IDISHWND) {
            auto tw = reinterpret_cast<HWND>(t.id);
            // The message may come from a child inside the tool's window, for example the edit
            // field of a combo box.
            if (w == tw || (tw && IsChild(tw, w))) return static_cast<int>(i);
            // It may also come from the parent, which gets the mouse for a disabled child. The
            // point is then compared with the tool's window in screen coordinates.
            if (w == t.hwnd && tw) {
                RECT r;
                GetWindowRect(tw, &r);
                POINT s = pt;
                ClientToScreen(w, &s);
                if (PtInRect(&r, s)) return static_cast<int>(i);
            }
            continue;
        }
        if (w == t.hwnd && PtInRect(&t.rect, pt)) return static_cast<int>(i);
    }
    return -1;
}

// Follows the pointer from tool to tool. A new tool hides the old tip and starts a delay, and the
// tip itself is shown later, from WM_TIMER.
void Relay(HWND h, TipState* st, const MSG* m) {
    if (!m || !IsWindow(m->hwnd) || st->tracking) return;
    switch (m->message) {
    case WM_MOUSEMOVE: {
        POINT pt{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)};
        POINT screen = pt;
        ClientToScreen(m->hwnd, &screen);
        st->mouse = screen;
        // While the control is inactive the pointer counts as being on no tool, which also resets
        // `hot`.
        int hit = st->active ? HitTool(st, m->hwnd, pt) : -1;
        if (hit == st->hot) {
            // Each move within the tool starts the delay afresh, because SetTimer with the same id
            // replaces the running timer: the tip comes once the pointer rests. After a click or a
            // timeout, `suppressed` keeps it away.
            if (hit >= 0 && st->shown < 0 && !st->suppressed) SetTimer(h, kShowTimer, static_cast<UINT>(std::max(1, st->initial)), nullptr);
            return;
        }
        // Read before HideTip, which resets `shown`; it chooses the delay below.
        bool wasShowing = st->shown >= 0;
        HideTip(h, st);
        st->hot = hit;
        st->suppressed = false;
        if (hit < 0) return;
        // The tool's window says when the mouse leaves it.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m->hwnd, 0};
        TrackMouseEvent(&tme);
        // Going straight from one tool's tip to another tool uses the shorter delay: 100 ms
        // instead of 500 with the defaults.
        SetTimer(h, kShowTimer, static_cast<UINT>(std::max(1, wasShowing ? st->reshow : st->initial)), nullptr);
        return;
    }
    case WM_MOUSELEAVE:
    case WM_NCMOUSEMOVE:
        HideTip(h, st);
        // Forgetting the tool makes the next move over it count as a new entry.
        st->hot = -1;
        st->suppressed = false;
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Mouse presses leave the tip of a TTF_NOTBUTTON tool in place; keys still hide it.
        if (st->hot >= 0 && (st->tools[static_cast<size_t>(st->hot)].flags & TTF_NOTBUTTON) && m->message != WM_KEYDOWN &&
            m->message != WM_SYSKEYDOWN)
            return;
        HideTip(h, st);
        // Without this the next small move on the same tool would start the delay again and bring
        // the tip back.
        if (st->hot >= 0) st->suppressed = true;
        return;
    default: return;
    }
}

// ---------------------------------------------------------------------------
// Painting

void PaintTip(HWND h, TipState* st) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    bool balloon = StyleOf(h) & TTS_BALLOON;
    COLORREF back = BackOf(h, st);
    COLORREF edge = balloon ? RGB(118, 118, 118) : RGB(118, 118, 118);
    HBRUSH face = CreateSolidBrush(back);
    HBRUSH line = CreateSolidBrush(edge);
    RECT body = rc;
    if (balloon) {
        // Fill what lies outside the balloon with the desktop-neutral face,
        // then the balloon and its stem.
        HBRUSH outside = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(dc, &rc, outside);
        DeleteObject(outside);
        // The strip above `body` belongs to the stem; text and padding are laid out in `body`
        // alone.
        body.top += kStem;
        // The outline is the balloon filled in the edge colour, the inside
        // the same shape one pixel in.
        int sx = body.left + std::min<LONG>((body.right - body.left) / 4, 24);
        // Builds the balloon and its stem as one region, `in` pixels smaller at the edges. With
        // body.top at 12, the outer stem runs from (sx, 0) down to y 13 and the inner one from (sx
        // + 1, 2) to y 14, so both reach into the body and leave no seam. The caller deletes the
        // region.
        auto shape = [&](int in) {
            HRGN r = CreateRoundRectRgn(body.left + in, body.top + in, body.right + 1 - in, body.bottom + 1 - in, kCorner, kCorner);
            POINT stem[3] = {{sx + in, in * 2}, {sx + in, body.top + 1 + in}, {sx + kStem - in * 2, body.top + 1 + in}};
            HRGN tri = CreatePolygonRgn(stem, 3, WINDING);
            CombineRgn(r, r, tri, RGN_OR);
            DeleteObject(tri);
            return r;
        };
        HRGN outer = shape(0);
        HRGN inner = shape(1);
        FillRgn(dc, outer, line);
        FillRgn(dc, inner, face);
        DeleteObject(outer);
        DeleteObject(inner);
    } else {
        FillRect(dc, &rc, face);
        FrameRect(dc, &rc, line);
    }
    int padX = balloon ? 10 : 4, padY = balloon ? 8 : 2;
    // The counterpart of TipSize: the same border, padding and margins are taken off again here.
    RECT text{body.left + 1 + padX + st->margin.left, body.top + 1 + padY + st->margin.top,
              body.right - 1 - padX - st->margin.right, body.bottom - 1 - padY - st->margin.bottom};
    HGDIOBJ oldFont = SelectObject(dc, TipFont(h));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ForeOf(st));
    if (!st->title.empty()) {
        LOGFONT lf{};
        GetObject(TipFont(h), sizeof(lf), &lf);
        // The title uses a bold copy of the tip's font, made for this paint and deleted once the
        // previous font is back in the DC.
        lf.lfWeight = FW_BOLD;
        HFONT bold = CreateFontIndirect(&lf);
        HGDIOBJ prev = SelectObject(dc, bold);
        RECT tr = text;
        // DT_CALCRECT only measures: it sets tr.bottom, which places the text under the title.
        DrawText(dc, st->title.c_str(), -1, &tr, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        DrawText(dc, st->title.c_str(), -1, &tr, DT_SINGLELINE | DT_NOPREFIX);
        text.top = tr.bottom + 4;
        SelectObject(dc, prev);
        DeleteObject(bold);
    }
    DrawText(dc, st->text.c_str(), -1, &text, TextFormat(h, st));
    SelectObject(dc, oldFont);
    DeleteObject(face);
    DeleteObject(line);
    EndPaint(h, &ps);
}

// ---------------------------------------------------------------------------
// Messages

LRESULT AddTool(HWND h, TipState* st, const TOOLINFO* ti) {
    if (!ti) return FALSE;
    // Adding a tool with a known `hwnd` and `id` replaces it in place, so `hot` and `shown` keep
    // pointing at the right entries.
    int at = FindTool(st, ti);
    Tool t;
    t.flags = ti->uFlags;
    t.hwnd = ti->hwnd;
    t.id = ti->uId;
    t.rect = ti->rect;
    t.hinst = ti->hinst;
    t.lParam = ti->lParam;
    TakeText(t, ti);
    if (at >= 0)
        st->tools[static_cast<size_t>(at)] = t;
    else
        st->tools.push_back(t);
    if (t.flags & TTF_SUBCLASS) Wrap(h, t);
    return TRUE;
}

void DelTool(HWND h, TipState* st, const TOOLINFO* ti) {
    int at = FindTool(st, ti);
    if (at < 0) return;
    // Hidden while the tool is still in the list, because HideTip needs it to send TTN_POP.
    if (st->shown == at) HideTip(h, st);
    // A copy, since its flags and window are still needed after the erase.
    Tool gone = st->tools[static_cast<size_t>(at)];
    st->tools.erase(st->tools.begin() + at);
    // Keeps a stored index on its tool: when tool 1 is removed, 3 becomes 2 and 1 becomes -1.
    auto shift = [at](int& i) {
        if (i == at) i = -1;
        else if (i > at) --i;
    };
    shift(st->hot);
    shift(st->shown);
    if (gone.flags & TTF_SUBCLASS) {
        HWND w = ToolWindow(gone);
        // The window stays wrapped while another subclassed tool of this tip still needs its
        // messages.
        bool still = false;
        for (const Tool& t : st->tools)
            if ((t.flags & TTF_SUBCLASS) && ToolWindow(t) == w) still = true;
        if (!still) Unwrap(h, w);
    }
}

void SetDelay(TipState* st, WPARAM which, LPARAM value) {
    // The low word is read as a signed number, so -1 brings back the default and 32767 ms is the
    // longest delay.
    int ms = static_cast<int>(static_cast<short>(LOWORD(value)));
    switch (which) {
    case TTDT_AUTOMATIC:
        if (ms < 0) ms = 500;
        // The three times keep fixed proportions: 500 gives 500 ms at first, 5000 ms of showing
        // and 100 ms between tools.
        st->initial = ms;
        st->autopop = ms * 10;
        st->reshow = ms / 5;
        break;
    case TTDT_INITIAL: st->initial = ms < 0 ? 500 : ms; break;
    case TTDT_AUTOPOP: st->autopop = ms < 0 ? 5000 : ms; break;
    case TTDT_RESHOW: st->reshow = ms < 0 ? 100 : ms; break;
    default: break;
    }
}

LRESULT TrackActivate(HWND h, TipState* st, BOOL on, const TOOLINFO* ti) {
    int at = FindTool(st, ti);
    // Switching off doesn't need a matching tool; only switching on does.
    if (!on) {
        if (st->tracking) HideTip(h, st);
        st->tracking = false;
        return 0;
    }
    if (at < 0) return 0;
    // Takes away a tip the mouse brought up and cancels its timers before the program takes over.
    HideTip(h, st);
    // Set before ShowTip, which reads it to choose the place and to leave out the timeout.
    st->tracking = true;
    ShowTip(h, at);
    return 0;
}

LRESULT TipMessage(TipState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    *handled = true;
    // Holds a tool only for the messages that carry one; for the others lParam is something else
    // and `ti` must not be read.
    auto* ti = reinterpret_cast<TOOLINFO*>(lp);
    switch (msg) {
    case TTM_ACTIVATE:
        st->active = wp != 0;
        // Switching on shows nothing by itself; the next relayed move finds the tool.
        if (!st->active) HideTip(h, st);
        return 0;
    case TTM_ADDTOOL: return AddTool(h, st, ti);
    case TTM_DELTOOL: DelTool(h, st, ti); return 0;
    case TTM_NEWTOOLRECT: {
        int at = FindTool(st, ti);
        if (at >= 0) st->tools[static_cast<size_t>(at)].rect = ti->rect;
        return 0;
    }
    case TTM_RELAYEVENT: Relay(h, st, reinterpret_cast<const MSG*>(lp)); return 0;
    case TTM_GETTOOLINFO: {
        int at = FindTool(st, ti);
        if (at < 0) return FALSE;
        GiveInfo(st->tools[static_cast<size_t>(at)], ti);
        return TRUE;
    }
    case TTM_SETTOOLINFO: {
        int at = FindTool(st, ti);
        if (at < 0) return 0;
        Tool& t = st->tools[static_cast<size_t>(at)];
        t.flags = ti->uFlags;
        t.rect = ti->rect;
        t.hinst = ti->hinst;
        t.lParam = ti->lParam;
        TakeText(t, ti);
        return 0;
    }
    case TTM_UPDATETIPTEXT: {
        int at = FindTool(st, ti);
        if (at < 0) return 0;
        TakeText(st->tools[static_cast<size_t>(at)], ti);
        // The tip on screen is measured and painted anew but stays where it is.
        if (st->shown == at) {
            st->text = TextOfTool(h, st, at);
            SIZE size = TipSize(h, st);
            SetWindowPos(h, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    }
    case TTM_GETTEXT: {
        int at = FindTool(st, ti);
        if (at < 0 || !ti->lpszText) return 0;
        const Tool& t = st->tools[static_cast<size_t>(at)];
        // Callback tools give an empty text here: their window isn't asked.
        std::string text = t.callback ? std::string() : (t.stringId ? LoadId(t.stringId) : t.text);
        // A wParam of 0 means a buffer of 80 characters.
        int max = wp ? static_cast<int>(wp) : 80;
        return CopyOut(text, ti->lpszText, max);
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(st->tools.size());
    case TTM_ENUMTOOLS: {
        if (!ti || wp >= st->tools.size()) return FALSE;
        GiveInfo(st->tools[wp], ti);
        return TRUE;
    }
    case TTM_GETCURRENTTOOL: {
        int cur = st->shown >= 0 ? st->shown : -1;
        if (cur < 0) return FALSE;
        if (ti) GiveInfo(st->tools[static_cast<size_t>(cur)], ti);
        return TRUE;
    }
    case TTM_HITTEST: {
        auto* hi = reinterpret_cast<TTHITTESTINFO*>(lp);
        if (!hi) return FALSE;
        int at = HitTool(st, hi->hwnd, hi->pt);
        if (at < 0) return FALSE;
        GiveInfo(st->tools[static_cast<size_t>(at)], &hi->ti);
        return TRUE;
    }
    case TTM_WINDOWFROMPOINT: return reinterpret_cast<LRESULT>(WindowFromPoint(*reinterpret_cast<POINT*>(lp)));
    case TTM_TRACKACTIVATE: return TrackActivate(h, st, static_cast<BOOL>(wp), ti);
    case TTM_TRACKPOSITION:
        // The coordinates are read as signed, since monitors to the left of or above the primary
        // one have negative positions. They are stored even while nothing is tracked, so the
        // program may set the place before it activates the tip.
        st->trackPos = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        if (st->tracking && st->shown >= 0) {
            SIZE size = TipSize(h, st);
            POINT at = PlaceTip(h, st, st->shown, size);
            SetWindowPos(h, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    case TTM_SETTIPBKCOLOR:
    case TTM_SETTIPTEXTCOLOR:
        // The first colour set fixes both at their present values, so that changing only the
        // background doesn't turn the text colour into 0, which is black.
        if (!st->colorsSet) {
            st->back = BackOf(h, st);
            st->fore = ForeOf(st);
            st->colorsSet = true;
        }
        (msg == TTM_SETTIPBKCOLOR ? st->back : st->fore) = static_cast<COLORREF>(wp);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case TTM_GETTIPBKCOLOR: return BackOf(h, st);
    case TTM_GETTIPTEXTCOLOR: return ForeOf(st);
    case TTM_SETDELAYTIME: SetDelay(st, wp, lp); return 0;
    case TTM_GETDELAYTIME:
        switch (wp) {
        case TTDT_INITIAL: return st->initial;
        case TTDT_AUTOPOP: return st->autopop;
        case TTDT_RESHOW: return st->reshow;
        default: return st->initial;
        }
    case TTM_SETMAXTIPWIDTH: {
        int old = st->maxWidth;
        st->maxWidth = static_cast<int>(lp);
        return old;
    }
    case TTM_GETMAXTIPWIDTH: return st->maxWidth;
    case TTM_SETMARGIN:
        if (lp) st->margin = *reinterpret_cast<RECT*>(lp);
        return 0;
    case TTM_GETMARGIN:
        if (lp) *reinterpret_cast<RECT*>(lp) = st->margin;
        return 0;
    case TTM_POP: HideTip(h, st); return 0;
    case TTM_POPUP:
        if (st->hot >= 0) ShowTip(h, st->hot);
        return 0;
    case TTM_UPDATE:
        if (st->shown >= 0) {
            int at = st->shown;
            st->shown = -1;
            ShowTip(h, at);
        }
        return 0;
    case TTM_GETBUBBLESIZE: {
        int at = FindTool(st, ti);
        if (at < 0) return 0;
        // TipSize measures `st->text`, so the tool's text is put there for the moment and the
        // showing tip's text is restored afterwards.
        std::string keep = st->text;
        st->text = TextOfTool(h, st, at);
        SIZE s = TipSize(h, st);
        st->text = keep;
        return MAKELONG(s.cx, s.cy);
    }
    case TTM_SETTITLE:
        st->titleIcon = static_cast<int>(wp);
        st->title = lp ? reinterpret_cast<const char*>(lp) : "";
        return TRUE;
    case WM_TIMER:
        if (wp == kShowTimer) {
            // Windows timers repeat, and this one is wanted only once. The conditions are checked
            // again because they may have changed during the delay.
            KillTimer(h, kShowTimer);
            if (st->hot >= 0 && st->active && !st->tracking) ShowTip(h, st->hot);
        } else if (wp == kPopTimer) {
            HideTip(h, st);
            // The tip timed out with the pointer still on the tool; it must not return until the
            // pointer leaves.
            st->suppressed = true;
        }
        return 0;
    case WM_PAINT: PaintTip(h, st); return 0;
    // PaintTip fills the whole window, so erasing it first would only make it flicker.
    case WM_ERASEBKGND: return 1;
    // Lets the mouse through to the window of the same thread below, so that the tip doesn't get
    // in the way of the tool it covers.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
        // The pointer came onto the tip itself: it goes away, as Windows' does.
        if (!st->tracking) HideTip(h, st);
        return 0;
    case WM_SETTEXT: return DefWindowProc(h, msg, wp, lp);
    case WM_DESTROY:
        // The wrapped windows must not go on listing this tip once it is gone.
        UnwrapAll(h);
        return DefWindowProc(h, msg, wp, lp);
    default: *handled = false; return 0;
    }
}

} // namespace

// The state lives from WM_NCCREATE to WM_NCDESTROY. Messages outside that span find none and go
// straight to DefWindowProc.
LRESULT CALLBACK ToolTipProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto st = std::make_unique<TipState>();
        SetState(h, std::move(st));
        // A tip is always a top-most pop-up that never takes the focus.
        SetWindowLongPtr(h, GWL_EXSTYLE, GetWindowLongPtr(h, GWL_EXSTYLE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
        return DefWindowProc(h, msg, wp, lp);
    }
    if (TipState* st = Tip(h)) {
        bool handled = false;
        LRESULT r = TipMessage(st, h, msg, wp, lp, &handled);
        if (handled) return r;
    }
    // TipMessage doesn't handle WM_NCDESTROY, so it gets here, and the state is dropped only after
    // its last use.
    if (msg == WM_NCDESTROY) DropState(h);
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace win32ui::ctrl

// For a tool's window that answers a request for text: it fills the structure's own `szText` in
// the form the code asks for. Null arguments and other notifications are ignored.
void SetTipNotifyText(NMHDR* nm, const char* utf8) {
    if (!nm || !utf8)
        return;
    if (nm->code == TTN_NEEDTEXTA) {
        auto* t = reinterpret_cast<TOOLTIPTEXTA*>(nm);
        win32::CopyUtf8Field(t->szText, sizeof t->szText, utf8);
    } else if (nm->code == TTN_NEEDTEXTW) {
        auto* t = reinterpret_cast<TOOLTIPTEXTW*>(nm);
        const std::u16string wide = win32::Utf8ToUtf16(utf8);
        // One place is kept for the closing zero: with a field of 80 units, at most 79 are copied.
        const size_t n = std::min<size_t>(wide.size(), std::size(t->szText) - 1);
        for (size_t i = 0; i < n; ++i)
            t->szText[i] = wide[i];
        t->szText[n] = 0;
    }
}
