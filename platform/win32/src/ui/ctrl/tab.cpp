// Tab control (QTabBar on a framed panel).
#include "ctrl/ctrl_internal.h"
#include "gdi/dc_backend.h"
#include "win32/gdi_defs.h"
#include "win32/wnddc.h"
#include "win32/commctrlex.h"

#include <QPainter>
#include <QStyleOption>
#include <QTabBar>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace win32ui::ctrl {

namespace {

// A tab bar whose tabs are at least a given size (TCM_SETITEMSIZE).
class SizedTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    // Default-constructed as -1 x -1, which can't win in std::max below, so the tabs keep their
    // natural size until TCM_SETITEMSIZE fills this in.
    QSize least;

protected:
    // Each dimension is a floor of its own: with `least` at 0 x 30, a tab that asks for 50 x 22
    // gets 50 x 30.
    QSize tabSizeHint(int index) const override {
        QSize s = QTabBar::tabSizeHint(index);
        return QSize(std::max(s.width(), least.width()), std::max(s.height(), least.height()));
    }
};

// Holds the tab row as a child widget and paints the frame of the display area itself. The row is
// placed by hand, with no Qt layout, so whatever changes its height has to be followed by place().
class TabPanel : public QWidget {
public:
    TabPanel(bool bottom, bool buttons) : bottom_(bottom), buttons_(buttons) {
        bar = new SizedTabBar(this);
        bar->setExpanding(false);
        // The bar's own base line is off because paintEvent draws the frame that the tabs sit on.
        bar->setDrawBase(false);
        bar->setShape(bottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    }
    SizedTabBar* bar;
    // A bar without tabs gives no useful height, so the font stands in for it. TCM_ADJUSTRECT
    // relies on this when a program lays out its pages before the first tab is inserted.
    int barHeight() const { return bar->count() > 0 ? bar->sizeHint().height() : bar->fontMetrics().height() + 10; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    void paintEvent(QPaintEvent* e) override {
        if (PaintAdopted(this, e)) return;
        // Button tabs have no frame around the display area.
        if (buttons_) return;
        QPainter p(this);
        QStyleOptionTabWidgetFrame opt;
        opt.initFrom(this);
        int bh = barHeight();
        // The frame overlaps the row by one pixel, so that the tabs join it. With height 200 and a
        // 24-pixel row on top, the frame starts at y 23 and is 177 high; with the row at the
        // bottom it covers 0 to 176 while the bar starts at 176.
        opt.rect = bottom_ ? QRect(0, 0, width(), height() - bh + 1) : QRect(0, bh - 1, width(), height() - bh + 1);
        opt.shape = bar->shape();
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
    }

public:
    // Leaves 2 pixels free at either side of the row; a panel narrower than 4 pixels gets a bar of
    // width 0, not a negative one.
    void place() {
        int bh = barHeight();
        bar->setGeometry(2, bottom_ ? height() - bh : 0, std::max(0, width() - 4), bh);
    }

private:
    bool bottom_;
    bool buttons_;
};

struct TabState : ControlState {
    TabPanel* panel = nullptr;
    // The control's own record of the chosen tab, from which TCM_GETCURSEL answers. It is kept
    // apart from the bar's current index because the bar moves first and the parent may still
    // refuse the change.
    int cur = -1;
    // While this is -1, TCM_GETCURFOCUS answers with `cur`.
    int focus = -1;
    HIMAGELIST images = nullptr;   // TCM_SETIMAGELIST
    // Runs parallel to the bar's tabs: inserting and deleting a tab must change both at the same
    // index, or TCM_SETIMAGELIST would give icons to the wrong tabs.
    std::vector<int> tabImages;    // each tab's TCIF_IMAGE (-1 none)
    DWORD exStyle = 0;             // TCM_SETEXTENDEDSTYLE
    DWORD buttonStyle = 0;         // TCS_BUTTONS and TCS_FLATBUTTONS at creation
    int padX = -1, padY = -1;      // TCM_SETPADDING (-1: the style's own)
    HWND tip = nullptr;            // TCM_SETTOOLTIPS: told of the row's mouse
};

// The bar's style sheet: the padding, and with TCS_BUTTONS the tabs drawn as
// push buttons (raised, the chosen one pressed in) or, with TCS_FLATBUTTONS,
// as flat buttons that show an edge only while chosen or under the mouse
// (TCS_EX_FLATSEPARATORS adds an etched line between them).
void ApplyTabSheet(TabState* st, HWND h) {
    // The button bits seen at creation are added to the current style, so the tabs stay buttons
    // even if StyleOf no longer reports those bits.
    const DWORD style = StyleOf(h) | st->buttonStyle;
    QString sheet;
    // A style sheet takes the vertical padding first: padX 6 and padY 3 give "padding: 3px 6px". A
    // padX of -1 leaves the text empty and the padding to the style.
    const QString pad = st->padX >= 0 ? QString(" padding: %1px %2px; min-width: 0px;").arg(st->padY).arg(st->padX) : QString();
    if (style & TCS_BUTTONS) {
        const bool flat = (style & TCS_FLATBUTTONS) != 0;
        const QString sunken = "border-style: solid; border-width: 1px; border-top-color: palette(dark); "
                               "border-left-color: palette(dark); border-bottom-color: palette(light); "
                               "border-right-color: palette(light); background: palette(midlight);";
        const QString raised = "border-style: solid; border-width: 1px; border-top-color: palette(light); "
                               "border-left-color: palette(light); border-bottom-color: palette(dark); "
                               "border-right-color: palette(dark); background: palette(button);";
        sheet = QString("QTabBar::tab { margin: 0px 1px; color: palette(button-text); %1%2 }")
                    .arg(flat ? "border: 1px solid transparent; background: transparent;" : raised)
                    .arg(pad);
        if (flat && (st->exStyle & TCS_EX_FLATSEPARATORS))
            sheet += " QTabBar::tab:!selected { border-right: 1px solid palette(mid); }";
        if (flat) sheet += " QTabBar::tab:hover:!selected { " + raised + " }";
        sheet += " QTabBar::tab:selected { " + sunken + " }";
    } else if (!pad.isEmpty()) {
        sheet = "QTabBar::tab {" + pad + " }";
    }
    // An empty sheet is set too, which puts the style's own look back. place() follows because
    // padding and borders change the row's height.
    st->panel->bar->setStyleSheet(sheet);
    st->panel->place();
}

// The tab's icon from the control's image list (none without one).
void ApplyTabIcon(TabState* st, int index, int image) {
    // Stays null when there is no list or no such image, and is set all the same at the end, so
    // that a tab loses an icon that no longer applies.
    QIcon icon;
    if (st->images)
        if (const QImage* q = ImageListImage(st->images, image)) {
            // A tab takes the width of its icon's drawn pixels: the
            // transparent columns at either side are left out.
            int left = 0, right = q->width() - 1;
            // True when column `x` has no visible pixel. For a 16-pixel image drawn in columns 3
            // to 12, the loops stop at left 3 and right 12 and the cut is 10 wide. A fully
            // transparent image still keeps one column, since the loops end when left meets right.
            auto clearColumn = [&](int x) {
                for (int y = 0; y < q->height(); ++y)
                    if (qAlpha(q->pixel(x, y)) != 0) return false;
                return true;
            };
            while (left < right && clearColumn(left)) ++left;
            while (right > left && clearColumn(right)) --right;
            const QImage cut = q->copy(left, 0, right - left + 1, q->height());
            icon.addPixmap(QPixmap::fromImage(cut));
            st->panel->bar->setIconSize(cut.size());
        }
    st->panel->bar->setTabIcon(index, icon);
}

// Reached from the bar's currentChanged signal and from TCM_SETCURFOCUS. `cur` changes only after
// the parent has let TCN_SELCHANGING pass, so a parent that asks for the selection sees the old
// tab during that notification and the new one during TCN_SELCHANGE.
void TabUserChanged(HWND h, int index) {
    auto* st = StateAs<TabState>(h);
    // Index changes made by the message handlers run under Suppress and must not be reported as
    // the user's.
    if (!st || st->suppress) return;
    if (NotifyParentCode(h, TCN_SELCHANGING)) {
        // The parent may destroy the control while it handles a notification, so the state is
        // looked up again after the call and the old pointer is not used.
        if ((st = StateAs<TabState>(h))) {
            // Putting the bar back fires currentChanged again; Suppress stops that from asking the
            // parent a second time.
            Suppress s(st);
            st->panel->bar->setCurrentIndex(st->cur);
        }
        return;
    }
    if (!(st = StateAs<TabState>(h))) return;
    st->cur = index;
    st->focus = index;
    NotifyParentCode(h, TCN_SELCHANGE);
}

LRESULT TabMessage(TabState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    *handled = true;
    QTabBar* bar = st->panel->bar;
    int count = bar->count();
    switch (msg) {
    case TCM_GETITEMCOUNT: return count;
    case TCM_INSERTITEM: {
        auto* in = reinterpret_cast<const TCITEM*>(lp);
        if (!in) return -1;
        // An index past the end appends: 99 with three tabs becomes 3.
        int i = std::clamp(static_cast<int>(wp), 0, count);
        // QTabBar selects the first tab it is given and signals it; the parent must not hear of
        // that.
        Suppress s(st);
        QString text = (in->mask & TCIF_TEXT) && in->pszText ? Q(StripPrefix(in->pszText)) : QString();
        bar->insertTab(i, text);
        bar->setTabData(i, QVariant::fromValue<qlonglong>((in->mask & TCIF_PARAM) ? in->lParam : 0));
        const int image = (in->mask & TCIF_IMAGE) ? in->iImage : -1;
        st->tabImages.insert(st->tabImages.begin() + std::min<int>(i, static_cast<int>(st->tabImages.size())), image);
        ApplyTabIcon(st, i, image);
        // The same tab stays chosen when one is put before it: with cur 2, an insertion at 1 makes
        // it 3. With nothing chosen, tab 0 becomes the chosen one, without a notification.
        if (st->cur >= i) ++st->cur;
        if (st->cur < 0) st->cur = 0;
        bar->setCurrentIndex(st->cur);
        // The first tab switches barHeight() from the font's estimate to the bar's real height.
        st->panel->place();
        return i;
    }
    case TCM_DELETEITEM: {
        int i = static_cast<int>(wp);
        if (i < 0 || i >= count) return FALSE;
        Suppress s(st);
        bar->removeTab(i);
        if (i < static_cast<int>(st->tabImages.size())) st->tabImages.erase(st->tabImages.begin() + i);
        // Removing the chosen tab leaves none chosen, with no neighbour taking over in `cur`.
        // Removing an earlier one shifts the index: cur 3 becomes 2 when tab 1 goes.
        if (st->cur == i) st->cur = -1;
        else if (st->cur > i) --st->cur;
        bar->setCurrentIndex(st->cur);
        return TRUE;
    }
    case TCM_DELETEALLITEMS: {
        Suppress s(st);
        while (bar->count() > 0) bar->removeTab(0);
        st->tabImages.clear();
        st->cur = -1;
        return TRUE;
    }
    case TCM_SETPADDING: {
        // The space around each tab's icon and text (and no least tab width).
        st->padX = LOWORD(lp);
        st->padY = HIWORD(lp);
        ApplyTabSheet(st, h);
        return 0;
    }
    case TCM_SETTOOLTIPS: st->tip = reinterpret_cast<HWND>(wp); return 0;
    case TCM_GETTOOLTIPS: return reinterpret_cast<LRESULT>(st->tip);
    case TCM_GETEXTENDEDSTYLE: return static_cast<LRESULT>(st->exStyle);
    case TCM_SETEXTENDEDSTYLE: {
        // wParam masks the bits that change (0: all of them).
        const DWORD was = st->exStyle;
        // With wParam 1 and lParam 3 only bit 0 is taken from lParam; the other bits keep their
        // old values.
        const DWORD mask = wp ? static_cast<DWORD>(wp) : ~DWORD{0};
        st->exStyle = (was & ~mask) | (static_cast<DWORD>(lp) & mask);
        ApplyTabSheet(st, h);
        return static_cast<LRESULT>(was);
    }
    case TCM_SETITEMSIZE: {
        // The tabs' least size: a taller row makes room for what shares it.
        SizedTabBar* sized = st->panel->bar;
        const QSize was = count > 0 ? bar->tabRect(0).size() : sized->least;
        // The width counts only for tabs of one fixed width, as on Windows.
        const bool fixed = (StyleOf(h) & TCS_FIXEDWIDTH) != 0;
        sized->least = QSize(fixed ? LOWORD(lp) : 0, HIWORD(lp));
        bar->updateGeometry();
        bar->adjustSize();
        st->panel->place();
        return MAKELONG(was.width(), was.height());
    }
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(st->images);
    case TCM_SETIMAGELIST: {
        HIMAGELIST old = st->images;
        st->images = reinterpret_cast<HIMAGELIST>(lp);
        // The stored image numbers are looked up again in the new list. The old list goes back to
        // the caller and is not destroyed here.
        for (int i = 0; i < count && i < static_cast<int>(st->tabImages.size()); ++i) ApplyTabIcon(st, i, st->tabImages[i]);
        st->panel->place();
        return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETITEM: {
        auto* out = reinterpret_cast<TCITEM*>(lp);
        int i = static_cast<int>(wp);
        if (!out || i < 0 || i >= count) return FALSE;
        if (out->mask & TCIF_PARAM) out->lParam = static_cast<LPARAM>(bar->tabData(i).toLongLong());
        if ((out->mask & TCIF_TEXT) && out->pszText) CopyOut(U(bar->tabText(i)), out->pszText, out->cchTextMax);
        if (out->mask & TCIF_STATE) out->dwState = i == st->cur ? 1u : 0u;
        return TRUE;
    }
    case TCM_SETITEM: {
        auto* in = reinterpret_cast<const TCITEM*>(lp);
        int i = static_cast<int>(wp);
        if (!in || i < 0 || i >= count) return FALSE;
        if ((in->mask & TCIF_TEXT) && in->pszText) bar->setTabText(i, Q(StripPrefix(in->pszText)));
        if (in->mask & TCIF_PARAM) bar->setTabData(i, QVariant::fromValue<qlonglong>(in->lParam));
        return TRUE;
    }
    case TCM_GETCURSEL: return st->cur;
    case TCM_SETCURSEL: {
        int i = static_cast<int>(wp);
        if (i < 0 || i >= count) return -1;
        int old = st->cur;
        Suppress s(st);
        // A program's selection skips TCN_SELCHANGING and TCN_SELCHANGE, unlike TCM_SETCURFOCUS
        // below.
        st->cur = st->focus = i;
        bar->setCurrentIndex(i);
        // The row is drawn anew with the chosen tab raised.
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case TCM_GETCURFOCUS: return st->focus >= 0 ? st->focus : st->cur;
    case TCM_SETCURFOCUS: {
        int i = static_cast<int>(wp);
        // Takes the user's path, so the parent is notified and may refuse. The bar is moved
        // afterwards only if `cur` really became `i`.
        if (i >= 0 && i < count && i != st->cur) TabUserChanged(h, i);
        if ((st = StateAs<TabState>(h)) && st->cur == i) {
            Suppress s(st);
            st->panel->bar->setCurrentIndex(i);
        }
        return 0;
    }
    case TCM_GETITEMRECT: {
        int i = static_cast<int>(wp);
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r || i < 0 || i >= count) return FALSE;
        // tabRect is relative to the bar, so the bar's position is added. QRect's right and bottom
        // are inclusive while RECT's are not, hence the + 1: a tab at x 2 that is 50 wide has
        // right() 51 and gives 52.
        QRect tr = bar->tabRect(i).translated(bar->pos());
        *r = RECT{tr.left(), tr.top(), tr.right() + 1, tr.bottom() + 1};
        return TRUE;
    }
    case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r) return 0;
        int bh = st->panel->barHeight();
        bool bottom = (StyleOf(h) & TCS_BOTTOM) != 0;
        // The two directions undo each other. With a 24-pixel row on top, the window rectangle
        // 0,0,200,150 gives the display area 4,26,196,146, and that gives the first one back.
        if (wp) {  // display rectangle -> window rectangle
            r->left -= 4;
            r->right += 4;
            if (bottom) {
                r->top -= 4;
                r->bottom += bh + 2;
            } else {
                r->top -= bh + 2;
                r->bottom += 4;
            }
        } else {
            r->left += 4;
            r->right -= 4;
            if (bottom) {
                r->top += 4;
                r->bottom -= bh + 2;
            } else {
                r->top += bh + 2;
                r->bottom -= 4;
            }
        }
        return 0;
    }
    case WM_SETFONT:
        DefWindowProc(h, msg, wp, lp);
        ApplyFont(st->panel, reinterpret_cast<HFONT>(wp));
        // The row's height follows the font, so it is placed again.
        st->panel->place();
        return 0;
    // The tab changes on the press (TCN_SELCHANGING, TCN_SELCHANGE); the click
    // is told on the release.
    case WM_LBUTTONUP: MarkDefaultInput(); NotifyParentCode(h, NM_CLICK); return 0;
    case WM_RBUTTONUP: MarkDefaultInput(); NotifyParentCode(h, NM_RCLICK); return 0;
    case WM_LBUTTONDOWN: MarkDefaultInput(); return 0;
    case WM_KEYDOWN: {
        NMKEY k{};
        k.nVKey = static_cast<UINT>(wp);
        NotifyParent(h, &k.hdr, TCN_KEYDOWN);
        MarkDefaultInput();
        return 0;
    }
    default: *handled = false; return 0;
    }
}

} // namespace

// ----------------------------------------------------------------------------

LRESULT CALLBACK TabProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // FALSE from WM_NCCREATE makes the window's creation fail, before any state or widget has been
    // made.
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "tab")) return FALSE;
    auto* st = StateAs<TabState>(h);
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<TabState>();
        TabState* s = state.get();
        s->panel = new TabPanel((cs->style & TCS_BOTTOM) != 0, (cs->style & TCS_BUTTONS) != 0);
        s->buttonStyle = cs->style & (TCS_BUTTONS | TCS_FLATBUTTONS);
        s->panel->bar->setFocusPolicy((cs->style & TCS_FOCUSNEVER) ? Qt::NoFocus : Qt::StrongFocus);
        SetState(h, std::move(state));
        AdoptWidget(h, s, s->panel);
        // The lambda holds the window handle and not the state, so TabUserChanged looks the state
        // up each time. With the bar as context object, the connection ends with the bar.
        QObject::connect(s->panel->bar, &QTabBar::currentChanged, s->panel->bar, [h](int i) { TabUserChanged(h, i); });
        const LRESULT made = DefWindowProc(h, msg, wp, lp);
        if (cs->style & TCS_BUTTONS) ApplyTabSheet(s, h);
        return made;
    }
    if (st) {
        // The tooltip the row was given sees the row's mouse, so that the
        // tools added over its tabs show.
        if (st->tip && ((msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK) || msg == WM_MOUSELEAVE)) {
            if (IsWindow(st->tip)) {
                MSG relay{h, msg, wp, lp, GetTickCount(), {}};
                SendMessage(st->tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
            } else {
                // A tooltip window that is gone is forgotten here, so later mouse messages skip
                // the relay.
                st->tip = nullptr;
            }
        }
        bool handled = false;
        // TabMessage gets the first say, then CommonProc, and DefWindowProc takes what neither
        // handled.
        LRESULT r = TabMessage(st, h, msg, wp, lp, &handled);
        if (handled) return r;
    }
    LRESULT result = 0;
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace win32ui::ctrl
