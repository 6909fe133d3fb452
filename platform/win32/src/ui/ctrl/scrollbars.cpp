// Scroll bars: the bars of any window (SB_HORZ / SB_VERT, shown as Qt scroll
// bars in the window's non-client area) and the scroll-bar control (SB_CTL).
//
// As on Windows a bar never moves by itself: it sends WM_HSCROLL / WM_VSCROLL
// with an SB_ code and the window decides the new position with SetScrollPos /
// SetScrollInfo. While the thumb is dragged it follows the mouse
// (SB_THUMBTRACK with the track position).
#include "ctrl/ctrl_internal.h"
#include "win32/wnd.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>

#include <map>

namespace win32ui::ctrl {

namespace {

// Keeps a SCROLLINFO for each scroll bar and mirrors it onto a QScrollBar. Values set by a program
// pass through SetInfo, which limits them, shows or hides a window's bar and updates the widget.
// User input runs the other way: the handlers made in Connect turn Qt signals into WM_HSCROLL or
// WM_VSCROLL, and the window answers by setting a position. Window bars live in a map keyed by
// handle, control bars in the control's state, and FindBar serves both. Bars must be changed on
// the UI thread, so the public calls hand their work over to it.
struct Bar {
    SCROLLINFO si{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
    QPointer<QScrollBar> widget;
    // While set, SyncWidget leaves the widget alone and SIF_TRACKPOS answers with the drag
    // position.
    bool tracking = false;
    bool disabled = false;
};

struct WindowBars {
    // The SB_ constants 0 and 1 serve directly as indices.
    Bar bar[2];  // SB_HORZ, SB_VERT
};

std::map<HWND, WindowBars>& Bars() {
    // Allocated once and not freed, so no destructor runs at program exit while windows may still
    // look up their bars. Adding entries to a std::map leaves pointers to the other bars valid.
    static auto* m = new std::map<HWND, WindowBars>;
    return *m;
}

struct ScrollCtlState : ControlState {
    Bar bar;
    bool vertical = false;
};

// Where a bar's messages go and what they say.
void SendScroll(HWND target, bool vertical, UINT code, int pos, HWND ctl) {
    // The window may have been destroyed by the handler of the message sent just before.
    if (!target || !IsWindow(target)) return;
    // The message has 16 bits for the position, so 70000 arrives as 4464. A window with a larger
    // range has to read the position through GetScrollInfo.
    SendMessage(target, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(static_cast<short>(pos))),
                reinterpret_cast<LPARAM>(ctl));
}

// The order matters: the range is settled first, then the page is limited to it, and the position
// follows from both. With 0 to 100 and a page of 10 the last position is 91, so 95 becomes 91.
void Clamp(SCROLLINFO& si) {
    if (si.nMax < si.nMin) si.nMax = si.nMin;
    UINT range = static_cast<UINT>(si.nMax - si.nMin + 1);
    if (si.nPage > range) si.nPage = range;
    // Page sizes 0 and 1 both let the position reach nMax.
    int maxPos = si.nMax - std::max<int>(static_cast<int>(si.nPage) - 1, 0);
    si.nPos = std::clamp(si.nPos, si.nMin, std::max(si.nMin, maxPos));
}

bool Scrollable(const SCROLLINFO& si) {
    if (si.nMax <= si.nMin) return false;
    // A page that covers the range leaves nothing to scroll: 0 to 99 is scrollable with page 99
    // but not with page 100.
    return si.nPage == 0 || si.nPage <= static_cast<UINT>(si.nMax - si.nMin);
}

void SyncWidget(Bar& b) {
    QScrollBar* w = b.widget;
    // Moving the widget during a drag would pull the thumb away from the mouse.
    if (!w || b.tracking) return;
    // Keeps the widget from signalling these updates as if something had been scrolled.
    QSignalBlocker block(w);
    int page = static_cast<int>(b.si.nPage);
    // Qt's maximum is the last reachable position, where nMax is the end of the content. The page
    // is therefore taken off as in Clamp: 0 to 100 with page 10 becomes 0 to 91.
    w->setRange(b.si.nMin, std::max(b.si.nMin, b.si.nMax - std::max(page - 1, 0)));
    w->setPageStep(std::max(1, page));
    w->setSingleStep(1);
    w->setValue(b.si.nPos);
    w->setEnabled(!b.disabled && Scrollable(b.si));
}

// The vertical names also serve horizontal bars, since SB_LINELEFT, SB_PAGELEFT and their
// counterparts have the same values.
UINT CodeOfAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return SB_ENDSCROLL;
    }
}

// Bar of a window or control by (hwnd, nBar); null when there is none.
Bar* FindBar(HWND h, int nBar, bool create) {
    if (nBar == SB_CTL) {
        auto* st = StateAs<ScrollCtlState>(h);
        return st ? &st->bar : nullptr;
    }
    if (nBar != SB_HORZ && nBar != SB_VERT) return nullptr;
    auto& m = Bars();
    auto it = m.find(h);
    if (it == m.end()) {
        if (!create) return nullptr;
        // The first setting call creates the entry for both bars of the window, each with the
        // default range.
        it = m.emplace(h, WindowBars{}).first;
    }
    return &it->second.bar[nBar];
}

void Connect(QScrollBar* w, HWND h, int nBar) {
    bool vertical = nBar == SB_VERT || (nBar == SB_CTL && w->orientation() == Qt::Vertical);
    // A control reports to its parent and names itself as sender; a window's own bar reports to
    // the window with a null sender. The parent is asked for at each event, so a change of parent
    // is followed.
    auto target = [h, nBar]() -> std::pair<HWND, HWND> {
        if (nBar == SB_CTL) return {GetParent(h), h};
        return {h, nullptr};
    };
    QObject::connect(w, &QAbstractSlider::actionTriggered, w, [=](int action) {
        // The handlers hold the handle and bar number instead of a Bar pointer, because the entry
        // may be gone when a signal arrives.
        Bar* b = FindBar(h, nBar, false);
        if (!b || !b->widget) return;
        UINT code = CodeOfAction(action);
        auto [to, ctl] = target();
        if (code == SB_THUMBTRACK) {
            // Set before sending, so that a SetScrollPos call in the window's handler stores the
            // position without disturbing the dragged thumb.
            b->tracking = true;
            b->si.nTrackPos = b->widget->sliderPosition();
            SendScroll(to, vertical, SB_THUMBTRACK, b->si.nTrackPos, ctl);
            return;
        }
        // Carries the unchanged position; the receiver works out the new one. The bar is not used
        // after this, as the handler may have removed it.
        SendScroll(to, vertical, code, b->si.nPos, ctl);
        SendScroll(to, vertical, SB_ENDSCROLL, 0, ctl);
        // Qt moves the slider after this signal; put it back where the
        // window says it is.
        QTimer::singleShot(0, w, [h, nBar] {
            if (Bar* x = FindBar(h, nBar, false)) SyncWidget(*x);
        });
    });
    QObject::connect(w, &QAbstractSlider::sliderReleased, w, [=] {
        Bar* b = FindBar(h, nBar, false);
        if (!b || !b->widget) return;
        int pos = b->widget->sliderPosition();
        b->si.nTrackPos = pos;
        auto [to, ctl] = target();
        // The track position stays readable (SIF_TRACKPOS) while the window
        // takes the final position.
        b->tracking = true;
        SendScroll(to, vertical, SB_THUMBPOSITION, pos, ctl);
        // Looked up again because the handler of SB_THUMBPOSITION may have destroyed the bar. Once
        // tracking is off, the last SyncWidget moves the thumb to the position the window
        // accepted.
        if (Bar* x = FindBar(h, nBar, false)) x->tracking = false;
        SendScroll(to, vertical, SB_ENDSCROLL, 0, ctl);
        if (Bar* x = FindBar(h, nBar, false)) SyncWidget(*x);
    });
}

void Relayout(HWND h);

// Keeps a window's bars at its edges when its peer is resized.
class PeerResizeFilter : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize)
            if (auto* w = qobject_cast<QWidget*>(o))
                if (HWND h = HwndOfWidget(w); h && IsWindow(h)) Relayout(h);
        // The event is passed on, so the peer still handles its own resize.
        return false;
    }
};

PeerResizeFilter* ResizeFilter() {
    static auto* f = new PeerResizeFilter;
    return f;
}

// Places a window's bar widget in its non-client area.
void PlaceWindowBar(HWND h, int nBar, Bar& b) {
    bool shown = (StyleOf(h) & (nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
    QWidget* peer = nullptr;
    QRect g;
    {
        // The lock covers reading the window record; the widget calls below run after it is
        // released.
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(h);
        if (!r) return;
        peer = r->peer.data();
        int sb = GetSystemMetrics(SM_CXVSCROLL);
        if (nBar == SB_VERT)
            g = QRect(r->client.right, r->client.top, sb, r->client.bottom - r->client.top);
        else
            g = QRect(r->client.left, r->client.bottom, r->client.right - r->client.left, sb);
    }
    if (!peer) return;
    if (!b.widget) {
        // The widget is made when the bar is first shown. Hiding it later keeps the widget for the
        // next time.
        if (!shown) return;
        auto* w = new QScrollBar(nBar == SB_VERT ? Qt::Vertical : Qt::Horizontal, peer);
        w->setFocusPolicy(Qt::NoFocus);
        b.widget = w;
        Connect(w, h, nBar);
        // Both bars of a window share one peer; removing first leaves the filter installed once.
        peer->removeEventFilter(ResizeFilter());
        peer->installEventFilter(ResizeFilter());
    }
    SyncingPeers() = true;
    b.widget->setGeometry(g);
    b.widget->setVisible(shown);
    SyncingPeers() = false;
    SyncWidget(b);
}

void ShowWindowBar(HWND h, int nBar, bool show) {
    DWORD bit = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    DWORD style = StyleOf(h);
    // Nothing to do when the style already agrees, which saves recalculating the frame at each
    // call.
    if (((style & bit) != 0) == show) return;
    SetWindowLongPtr(h, GWL_STYLE, static_cast<LONG_PTR>(show ? (style | bit) : (style & ~bit)));
    // A changed style bit does not resize the client area by itself; SWP_FRAMECHANGED makes the
    // window work it out again, with or without the room for the bar.
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Relayout(HWND h) {
    auto& m = Bars();
    auto it = m.find(h);
    if (it == m.end()) return;
    for (int n = 0; n < 2; ++n)
        if (it->second.bar[n].widget || (StyleOf(h) & (n == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) PlaceWindowBar(h, n, it->second.bar[n]);
}

int SetInfo(HWND h, int nBar, const SCROLLINFO* in, BOOL redraw) {
    if (!in) return 0;
    Bar* b = FindBar(h, nBar, true);
    if (!b) return 0;
    SCROLLINFO& si = b->si;
    if (in->fMask & SIF_RANGE) {
        si.nMin = in->nMin;
        si.nMax = in->nMax;
    }
    if (in->fMask & SIF_PAGE) si.nPage = in->nPage;
    if (in->fMask & SIF_POS) si.nPos = in->nPos;
    // Limits are applied after all requested fields are in, so a new range and position are judged
    // together: going from 0 to 100 to 0 to 500 with position 300 keeps 300.
    Clamp(si);
    // A control is not hidden for lack of content; SyncWidget disables it instead.
    if (nBar == SB_CTL) {
        SyncWidget(*b);
        return si.nPos;
    }
    bool need = Scrollable(si);
    // A call that sets just the position neither shows nor hides the bar.
    if (in->fMask & (SIF_RANGE | SIF_PAGE)) {
        if (need) {
            b->disabled = false;
            ShowWindowBar(h, nBar, true);
        } else if (in->fMask & SIF_DISABLENOSCROLL) {
            // SIF_DISABLENOSCROLL keeps an unneeded bar visible but disabled, so the client area
            // does not change its size.
            b->disabled = true;
            ShowWindowBar(h, nBar, true);
        } else {
            ShowWindowBar(h, nBar, false);
        }
    }
    PlaceWindowBar(h, nBar, *b);
    (void)redraw;
    return si.nPos;
}

} // namespace

void DestroyWindowBars(HWND h) {
    if (!IsUiThread() && CallOnUiThread([h] { DestroyWindowBars(h); })) return;
    auto& m = Bars();
    auto it = m.find(h);
    if (it == m.end()) return;
    // deleteLater matters here: the window may be destroyed from a message that the bar's own
    // signal handler sent, with the widget still on the call stack.
    for (Bar& b : it->second.bar)
        if (b.widget) b.widget->deleteLater();
    // From here on FindBar returns null for the handle, which makes pending handlers do nothing.
    m.erase(it);
}

// Keeps window bars in place when the window's frame changes (called from
// the scroll calls; windows resized later re-place their bars on the next call).
void RelayoutWindowBars(HWND h) {
    if (!IsUiThread() && CallOnUiThread([h] { Relayout(h); })) return;
    Relayout(h);
}

LRESULT CALLBACK ScrollBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "ScrollBar")) return FALSE;
    auto* st = StateAs<ScrollCtlState>(h);
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<ScrollCtlState>();
        ScrollCtlState* s = state.get();
        s->vertical = (cs->style & SBS_VERT) != 0;
        s->ctlColorMsg = 0;
        auto* w = new QScrollBar(s->vertical ? Qt::Vertical : Qt::Horizontal);
        w->setFocusPolicy(Qt::NoFocus);
        s->bar.widget = w;
        s->bar.si.nMax = 100;
        // The state has to be in place before Connect and SyncWidget, because the handlers find
        // the control's bar through it.
        SetState(h, std::move(state));
        AdoptWidget(h, s, w);
        Connect(w, h, SB_CTL);
        SyncWidget(s->bar);
        return DefWindowProc(h, msg, wp, lp);
    }
    case SBM_SETSCROLLINFO: return st ? SetInfo(h, SB_CTL, reinterpret_cast<const SCROLLINFO*>(lp), static_cast<BOOL>(wp)) : 0;
    case SBM_GETSCROLLINFO: return GetScrollInfo(h, SB_CTL, reinterpret_cast<SCROLLINFO*>(lp));
    case SBM_SETPOS: return SetScrollPos(h, SB_CTL, static_cast<int>(wp), static_cast<BOOL>(lp));
    case SBM_GETPOS: return GetScrollPos(h, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: return SetScrollRange(h, SB_CTL, static_cast<int>(wp), static_cast<int>(lp), TRUE);
    case SBM_GETRANGE:
        GetScrollRange(h, SB_CTL, reinterpret_cast<LPINT>(wp), reinterpret_cast<LPINT>(lp));
        return 0;
    case SBM_ENABLE_ARROWS:
        if (st) {
            // Disabling a single arrow leaves the bar enabled; it takes both.
            st->bar.disabled = wp == ESB_DISABLE_BOTH;
            SyncWidget(st->bar);
        }
        return TRUE;
    default: break;
    }
    LRESULT result = 0;
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace win32ui::ctrl

using namespace win32ui::ctrl;
using win32ui::CallOnUiThread;
using win32ui::IsUiThread;

// The bars are Qt widgets: a worker thread's calls run on the UI thread.
int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO info, BOOL redraw) {
    if (!IsWindow(hWnd) || !info) return 0;
    int r = 0;
    // The result comes back through a captured reference, so the handed-over call must have
    // finished before r is returned. If it cannot be handed over, the work is done on this thread.
    if (!IsUiThread() && CallOnUiThread([&] { r = SetInfo(hWnd, nBar, info, redraw); })) return r;
    return SetInfo(hWnd, nBar, info, redraw);
}

BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO info) {
    if (!info || !IsWindow(hWnd)) return FALSE;
    BOOL r = FALSE;
    if (!IsUiThread() && CallOnUiThread([&] { r = GetScrollInfo(hWnd, nBar, info); })) return r;
    Bar* b = FindBar(hWnd, nBar, false);
    SCROLLINFO si{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
    if (b) {
        si = b->si;
    } else {
        DWORD bit = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
        // A window may have the style bit without any bar having been set. It then answers with
        // the range 0 to 100 and position 0, while a missing control bar or style bit fails.
        if (nBar == SB_CTL || !(StyleOf(hWnd) & bit)) return FALSE;
        si.nMax = 100;  // a bar that was never set: the default range
    }
    UINT mask = info->fMask;
    if (mask & SIF_RANGE) {
        info->nMin = si.nMin;
        info->nMax = si.nMax;
    }
    if (mask & SIF_PAGE) info->nPage = si.nPage;
    if (mask & SIF_POS) info->nPos = si.nPos;
    // The track position counts during a drag; at other times the settled position is given.
    if (mask & SIF_TRACKPOS) info->nTrackPos = (b && b->tracking) ? si.nTrackPos : si.nPos;
    // A mask that asks for none of the known fields gives FALSE.
    return (mask & (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)) != 0;
}

int SetScrollPos(HWND hWnd, int nBar, int pos, BOOL redraw) {
    SCROLLINFO old{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    // Read before the change, since the previous position is the result. If there is no bar to
    // read, it stays 0.
    GetScrollInfo(hWnd, nBar, &old);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hWnd, nBar, &si, redraw);
    return old.nPos;
}

int GetScrollPos(HWND hWnd, int nBar) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hWnd, nBar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int minPos, int maxPos, BOOL redraw) {
    if (!IsWindow(hWnd)) return FALSE;
    // The mask holds the range alone, so the page and position are kept and then limited to the
    // new range.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetScrollInfo(hWnd, nBar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, LPINT minPos, LPINT maxPos) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    BOOL ok = GetScrollInfo(hWnd, nBar, &si);
    // On failure the outputs are set to 0, so callers do not read leftover values.
    if (minPos) *minPos = ok ? si.nMin : 0;
    if (maxPos) *maxPos = ok ? si.nMax : 0;
    return ok;
}

BOOL ShowScrollBar(HWND hWnd, int nBar, BOOL show) {
    if (!IsWindow(hWnd)) return FALSE;
    if (nBar == SB_CTL) return ShowWindow(hWnd, show ? SW_SHOW : SW_HIDE), TRUE;
    if (!IsUiThread() && CallOnUiThread([&] { ShowScrollBar(hWnd, nBar, show); })) return TRUE;
    for (int n : {SB_HORZ, SB_VERT}) {
        if (nBar != SB_BOTH && nBar != n) continue;
        ShowWindowBar(hWnd, n, show != FALSE);
        // Creates the entry if needed, so that a bar shown before any range was set gets its
        // widget, too.
        if (Bar* b = FindBar(hWnd, n, true)) PlaceWindowBar(hWnd, n, *b);
    }
    return TRUE;
}

BOOL EnableScrollBar(HWND hWnd, UINT sbFlags, UINT arrows) {
    if (!IsWindow(hWnd)) return FALSE;
    if (!IsUiThread() && CallOnUiThread([&] { EnableScrollBar(hWnd, sbFlags, arrows); })) return TRUE;
    for (int n : {SB_HORZ, SB_VERT, SB_CTL}) {
        // SB_BOTH means the two window bars and leaves out SB_CTL.
        if (static_cast<int>(sbFlags) != n && !(sbFlags == SB_BOTH && n != SB_CTL)) continue;
        if (Bar* b = FindBar(hWnd, n, n != SB_CTL)) {
            b->disabled = arrows == ESB_DISABLE_BOTH;
            SyncWidget(*b);
        }
    }
    return TRUE;
}

BOOL ScrollWindow(HWND hWnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
    return ScrollWindowEx(hWnd, dx, dy, scrollRect, clipRect, nullptr, nullptr, SW_INVALIDATE | SW_ERASE) != 0;
}

int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* scrollRect, const RECT*, HRGN, LPRECT updateRect, UINT flags) {
    if (!IsWindow(hWnd)) return 0;
    // The layer repaints the scrolled area rather than moving pixels.
    RECT rc;
    if (scrollRect)
        rc = *scrollRect;
    else
        GetClientRect(hWnd, &rc);
    // The whole scrolled area is reported as needing repaint, because no pixels are moved.
    if (updateRect) *updateRect = rc;
    if (flags & SW_SCROLLCHILDREN) {
        for (HWND c = GetWindow(hWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT wr;
            GetWindowRect(c, &wr);
            POINT p{wr.left, wr.top};
            ScreenToClient(hWnd, &p);
            // The child's screen position was turned into client coordinates because SetWindowPos
            // takes those: a child at (10, 50) with dy -20 goes to (10, 30). SWP_NOZORDER keeps
            // the sibling order, on which the walk through the children depends.
            SetWindowPos(c, nullptr, p.x + dx, p.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    InvalidateRect(hWnd, &rc, (flags & SW_ERASE) != 0);
    return 2;  // COMPLEXREGION
}

// ---------------------------------------------------------------------------
// CWnd's scroll-bar members

BOOL CWnd::SetScrollInfo(int nBar, SCROLLINFO* lpScrollInfo, BOOL bRedraw) {
    if (!lpScrollInfo) return FALSE;
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, SCROLLINFO* lpScrollInfo, UINT nMask) {
    if (!lpScrollInfo) return FALSE;
    // The nMask argument replaces whatever mask the caller had put into the structure.
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) { return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw); }
int CWnd::GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }
void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) { ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw); }
void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos); }

int CWnd::GetScrollLimit(int nBar) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(m_hWnd, nBar, &si)) return 0;
    // The last position the bar can reach, by the same rule as Clamp: 0 to 100 with page 10 gives
    // 91.
    return si.nMax - std::max<int>(static_cast<int>(si.nPage) - 1, 0);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) { ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow); }
BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags) { return ::EnableScrollBar(m_hWnd, static_cast<UINT>(nSBFlags), nArrowFlags); }
void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect) {
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}
