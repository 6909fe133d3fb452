// Buttons (push, check, radio, group, owner-draw) and statics.
#include "core/icons.h"
#include "ctrl/ctrl_internal.h"
#include "gdi/dc_backend.h"
#include "win32/gdi_defs.h"
#include "win32/wnddc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace win32ui::ctrl {

namespace {

// Implements the window procedures of buttons and statics by pairing each window with a Qt widget
// and a state record. WM_NCCREATE picks the widget from the style bits, stores the record with
// SetState and then calls AdoptWidget; later messages find the record again through StateAs. A
// click runs from Qt through NextCheckState, where the button type decides the new mark, to
// ButtonClicked, which sends WM_COMMAND to the parent. Messages not settled here go to CommonProc
// and, if it declines, to DefWindowProc. Owner-drawn buttons and statics that are not text paint
// through a device context instead of the Qt widget.
struct ButtonState : ControlState {
    UINT type = 0;
    HBITMAP bitmap = nullptr;
    HICON icon = nullptr;
};

void ButtonClicked(HWND h);
void NextCheckState(HWND h);

class PushWidget : public QPushButton {
    SORVIK_CTRL_PAINT(QPushButton)
public:
    using QPushButton::QPushButton;
protected:
    // Qt calls this before it emits clicked, so a parent that asks BM_GETCHECK while handling
    // BN_CLICKED already gets the new mark. The override replaces Qt's own toggling.
    void nextCheckState() override { NextCheckState(HwndOfWidget(this)); }
};
class CheckWidget : public QCheckBox {
    SORVIK_CTRL_PAINT(QCheckBox)
public:
    using QCheckBox::QCheckBox;
protected:
    void nextCheckState() override { NextCheckState(HwndOfWidget(this)); }
};
class RadioWidget : public QRadioButton {
    SORVIK_CTRL_PAINT(QRadioButton)
public:
    using QRadioButton::QRadioButton;
protected:
    void nextCheckState() override { NextCheckState(HwndOfWidget(this)); }
};
class GroupWidget : public QGroupBox {
    SORVIK_CTRL_PAINT(QGroupBox)
public:
    using QGroupBox::QGroupBox;
};

bool IsCheckType(UINT t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }
bool IsRadioType(UINT t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

// The check box cast comes first because isChecked() is also true for a partially checked box and
// would lose BST_INDETERMINATE. A group box, or a widget that is gone, counts as unchecked.
int CheckOf(ButtonState* st) {
    auto* b = qobject_cast<QAbstractButton*>(st->widget.data());
    if (!b) return BST_UNCHECKED;
    if (auto* c = qobject_cast<QCheckBox*>(b)) {
        switch (c->checkState()) {
        case Qt::Checked: return BST_CHECKED;
        case Qt::PartiallyChecked: return BST_INDETERMINATE;
        default: return BST_UNCHECKED;
        }
    }
    return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void SetCheckOf(ButtonState* st, int check) {
    Suppress s(st);
    auto* b = qobject_cast<QAbstractButton*>(st->widget.data());
    if (!b) return;
    if (auto* c = qobject_cast<QCheckBox*>(b)) {
        // Only the three-state types can show the third mark. For BS_CHECKBOX a check of
        // BST_INDETERMINATE (2) takes the other branch and, being non-zero, becomes Qt::Checked.
        if (check == BST_INDETERMINATE && (st->type == BS_3STATE || st->type == BS_AUTO3STATE)) {
            c->setTristate(true);
            c->setCheckState(Qt::PartiallyChecked);
        } else {
            c->setCheckState(check ? Qt::Checked : Qt::Unchecked);
        }
        return;
    }
    // Push buttons of a plain or owner-drawn type are not checkable, so the request has no effect
    // on them.
    if (b->isCheckable()) b->setChecked(check != 0);
}

// The radio buttons of the group of `h`: from the WS_GROUP sibling at or
// before it to the one before the next WS_GROUP sibling.
std::vector<HWND> RadioGroup(HWND h) {
    std::vector<HWND> out;
    HWND parent = GetParent(h);
    if (!parent) return out;
    std::vector<HWND> sib;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) sib.push_back(c);
    // Children are topmost first, which is their creation (dialog) order.
    size_t at = 0;
    while (at < sib.size() && sib[at] != h) ++at;
    if (at == sib.size()) return out;
    // Walks back to the nearest sibling with WS_GROUP, which may be h itself, or to the first
    // child if none has it. With siblings A (group), B, C, D (group) and h = C, first goes 2, 1, 0
    // and the result is A, B, C. Siblings of any class are returned, so the caller must filter.
    size_t first = at;
    while (first > 0 && !(StyleOf(sib[first]) & WS_GROUP)) --first;
    for (size_t i = first; i < sib.size(); ++i) {
        // The first window usually carries WS_GROUP itself; without the i > first test the loop
        // would stop there and return nothing.
        if (i > first && (StyleOf(sib[i]) & WS_GROUP)) break;
        out.push_back(sib[i]);
    }
    return out;
}

// Works out the mark that follows a click from the button type. It sends nothing to the parent;
// that is left to ButtonClicked.
void NextCheckState(HWND h) {
    auto* st = StateAs<ButtonState>(h);
    if (!st) return;
    int check = CheckOf(st);
    switch (st->type) {
    case BS_AUTOCHECKBOX: SetCheckOf(st, check ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTO3STATE:
        // Cycles unchecked, checked, indeterminate and back to unchecked: 0, 1, 2, 0.
        SetCheckOf(st, check == BST_UNCHECKED ? BST_CHECKED : check == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED);
        break;
    case BS_AUTORADIOBUTTON: {
        // Clears the other automatic radio buttons of the group before h is set. Manual ones
        // (BS_RADIOBUTTON) keep their mark. With no parent the list is empty and h is still
        // checked, and clicking a checked button leaves it checked.
        for (HWND o : RadioGroup(h)) {
            if (o == h) continue;
            auto* os = StateAs<ButtonState>(o);
            if (os && os->type == BS_AUTORADIOBUTTON && CheckOf(os)) SetCheckOf(os, BST_UNCHECKED);
        }
        SetCheckOf(st, BST_CHECKED);
        break;
    }
    default: break;  // the others change only when told (BM_SETCHECK)
    }
}

void ButtonClicked(HWND h) {
    auto* st = StateAs<ButtonState>(h);
    // The state is looked up afresh from the handle, so a click that arrives after DropState finds
    // nothing and is ignored.
    if (!st || st->suppress) return;
    NotifyCommand(h, BN_CLICKED);
}

// A null bitmap gives an empty icon, which removes the button's picture when it is set.
QIcon IconOfBitmap(HBITMAP bmp) {
    QImage* img = bmp ? win32::gdi::BitmapImage(bmp) : nullptr;
    return img ? QIcon(QPixmap::fromImage(*img)) : QIcon();
}

// Lets the parent draw the button through WM_DRAWITEM. SendMessage returns only when the parent is
// done, so the structure can live on the stack and the device context is released afterwards; the
// parent must keep neither.
void PaintOwnerDraw(ButtonState* st, HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (!dc) return;
    auto* b = qobject_cast<QAbstractButton*>(st->widget.data());
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    dis.itemAction = ODA_DRAWENTIRE;
    // The pressed look comes from the Qt widget, which tracks the mouse and also follows
    // BM_SETSTATE.
    if (b && b->isDown()) dis.itemState |= ODS_SELECTED;
    if (GetFocus() == h) dis.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(h)) dis.itemState |= ODS_DISABLED;
    dis.hwndItem = h;
    dis.hDC = dc;
    GetClientRect(h, &dis.rcItem);
    HWND parent = GetParent(h);
    if (parent) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    EndPaint(h, &ps);
}

} // namespace

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Returning FALSE from WM_NCCREATE makes the window creation fail, before any state or widget
    // exists.
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "Button")) return FALSE;
    auto* st = StateAs<ButtonState>(h);
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<ButtonState>();
        // The registry takes over the unique_ptr below; this plain pointer stays valid because
        // only the ownership moves, not the record.
        ButtonState* s = state.get();
        s->type = static_cast<UINT>(cs->style) & BS_TYPEMASK;
        QString text = Q(cs->lpszName);
        QAbstractButton* btn = nullptr;
        QWidget* w = nullptr;
        if (s->type == BS_GROUPBOX) {
            w = new GroupWidget(text);
            // With ctlColorMsg set, the shared painting code asks the parent for colours through
            // this message before it renders the widget.
            s->ctlColorMsg = WM_CTLCOLORSTATIC;
        } else if (IsCheckType(s->type) && !(cs->style & BS_PUSHLIKE)) {
            auto* c = new CheckWidget(text);
            c->setTristate(s->type == BS_3STATE || s->type == BS_AUTO3STATE);
            btn = c;
            s->ctlColorMsg = WM_CTLCOLORSTATIC;
        } else if (IsRadioType(s->type) && !(cs->style & BS_PUSHLIKE)) {
            auto* r = new RadioWidget(text);
            // Qt would otherwise treat all radio buttons under one parent as a single group. Here
            // WS_GROUP sets the limits, and NextCheckState clears the others.
            r->setAutoExclusive(false);
            btn = r;
            s->ctlColorMsg = WM_CTLCOLORSTATIC;
        } else {
            auto* p = new PushWidget(text);
            // A push-like check or radio button shows its mark by staying down, which a
            // QPushButton does only when it is checkable.
            if (IsCheckType(s->type) || IsRadioType(s->type)) p->setCheckable(true);
            // Inside a QDialog a QPushButton is auto-default unless told otherwise, and would
            // answer Enter by Qt's rules.
            p->setAutoDefault(false);
            btn = p;
        }
        if (btn) {
            w = btn;
            btn->setFocusPolicy(Qt::StrongFocus);
            // Captures the handle rather than the state pointer, so the lambda never holds a
            // record that DropState has freed. A group box has no button and gets no click
            // connection.
            QObject::connect(btn, &QAbstractButton::clicked, btn, [h](bool) { ButtonClicked(h); });
        }
        SetState(h, std::move(state));
        AdoptWidget(h, s, w);
        return DefWindowProc(h, msg, wp, lp);
    }
    case BM_GETCHECK: return st ? CheckOf(st) : 0;
    case BM_SETCHECK:
        if (st && st->type != BS_PUSHBUTTON && st->type != BS_DEFPUSHBUTTON && st->type != BS_GROUPBOX) SetCheckOf(st, static_cast<int>(wp));
        return 0;
    case BM_GETSTATE: {
        if (!st) return 0;
        // The check value fills the low bits and the flags are added to it: checked, held down and
        // focused gives 1 | 4 | 8 = 13.
        LRESULT r = CheckOf(st);
        auto* b = qobject_cast<QAbstractButton*>(st->widget.data());
        if (b && b->isDown()) r |= BST_PUSHED;
        if (GetFocus() == h) r |= BST_FOCUS;
        return r;
    }
    case BM_SETSTATE:
        if (st)
            if (auto* b = qobject_cast<QAbstractButton*>(st->widget.data())) {
                Suppress s(st);
                b->setDown(wp != 0);
            }
        return 0;
    case BM_SETSTYLE: {
        // Keeps the window style in the high word and replaces only the button style: 0x50010003
        // with wp = 9 becomes 0x50010009, and the type becomes 9 (BS_AUTORADIOBUTTON). The widget
        // made at creation stays.
        DWORD style = (StyleOf(h) & 0xFFFF0000u) | (static_cast<DWORD>(wp) & 0xFFFF);
        SetWindowLongPtr(h, GWL_STYLE, static_cast<LONG_PTR>(style));
        if (st) st->type = static_cast<UINT>(wp) & BS_TYPEMASK;
        if (lp) InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case BM_CLICK:
        if (st && IsWindowEnabled(h)) {
            if (auto* b = qobject_cast<QAbstractButton*>(st->widget.data())) {
                // Takes the same path as a mouse click: nextCheckState first, then the clicked
                // signal, then BN_CLICKED.
                b->click();
            } else {
                NotifyCommand(h, BN_CLICKED);
            }
        }
        return 0;
    // Returns the handle that was set before, without deleting it, so it remains the caller's to
    // free. Bitmap and icon are remembered separately, but the widget shows whichever was set
    // last. Any wp other than IMAGE_BITMAP is taken as an icon.
    case BM_SETIMAGE: {
        if (!st) return 0;
        LRESULT old = 0;
        auto* b = qobject_cast<QAbstractButton*>(st->widget.data());
        if (wp == IMAGE_BITMAP) {
            old = reinterpret_cast<LRESULT>(st->bitmap);
            st->bitmap = reinterpret_cast<HBITMAP>(lp);
            if (b) {
                b->setIcon(IconOfBitmap(st->bitmap));
                // Without this Qt would shrink a larger picture to the style's default icon size.
                if (QImage* img = st->bitmap ? win32::gdi::BitmapImage(st->bitmap) : nullptr) b->setIconSize(img->size());
            }
        } else {
            old = reinterpret_cast<LRESULT>(st->icon);
            st->icon = reinterpret_cast<HICON>(lp);
            if (b) {
                // the icon, with its own greyed picture for a disabled button
                QImage normal = win32ui::IconPicture(st->icon, false);
                QIcon qicon;
                if (!normal.isNull()) {
                    qicon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
                    qicon.addPixmap(QPixmap::fromImage(win32ui::IconPicture(st->icon, true)), QIcon::Disabled);
                    b->setIconSize(normal.size());
                }
                b->setIcon(qicon);
            }
        }
        return old;
    }
    case BM_GETIMAGE:
        if (!st) return 0;
        return wp == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(st->bitmap) : reinterpret_cast<LRESULT>(st->icon);
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        if (st && st->widget) {
            QString t = Q(reinterpret_cast<const char*>(lp));
            if (auto* g = qobject_cast<QGroupBox*>(st->widget.data()))
                g->setTitle(t);
            else if (auto* b = qobject_cast<QAbstractButton*>(st->widget.data()))
                b->setText(t);
        }
        return r;
    }
    // Answered here because CommonProc would claim the arrow keys and characters for the control,
    // and a dialog could then not use them to move between buttons.
    case WM_GETDLGCODE: {
        if (!st) return DLGC_BUTTON;
        if (st->type == BS_GROUPBOX) return DLGC_STATIC;
        if (IsRadioType(st->type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (st->type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (st->type == BS_PUSHBUTTON || st->type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A pressed button takes the focus (a group box is only a frame).
        if (st && st->type != BS_GROUPBOX && GetFocus() != h && IsWindowEnabled(h)) SetFocus(h);
        // Must go on to CommonProc, which marks the default handling as reached. Otherwise
        // ForwardAsMessage reports the event as kept by the window and the Qt button never sees
        // the press.
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        if (StyleOf(h) & BS_NOTIFY) NotifyCommand(h, msg == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
        return r;
    }
    case WM_PAINT:
        // Returns before CommonProc can render the Qt button over the parent's drawing. As
        // nativePaint stays unset, PaintAdopted then copies the window image to the screen.
        if (st && st->type == BS_OWNERDRAW) {
            PaintOwnerDraw(st, h);
            return 0;
        }
        break;
    default: break;
    }
    LRESULT result = 0;
    // On WM_NCDESTROY this call frees the state, so st must not be used after it.
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

// ----------------------------------------------------------------------------
// Static

namespace {

struct StaticState : ControlState {
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
    UINT type = 0;
};

class LabelWidget : public QLabel {
    SORVIK_CTRL_PAINT(QLabel)
public:
    using QLabel::QLabel;
};

// Decides who paints: the QLabel for these types, PaintStatic for all others.
bool StaticIsText(UINT type) {
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

void ApplyStaticText(StaticState* st, HWND h, const char* text) {
    auto* l = qobject_cast<QLabel*>(st->widget.data());
    if (!l) return;
    std::string t = text ? text : "";
    // Prefix marks are removed, not underlined: "&Save && exit" becomes "Save & exit". With
    // SS_NOPREFIX the text stays as it is.
    if (!(StyleOf(h) & SS_NOPREFIX)) t = StripPrefix(t);
    l->setText(Q(t));
}

void PaintStatic(StaticState* st, HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (!dc) return;
    RECT rc;
    GetClientRect(h, &rc);
    HWND parent = GetParent(h);
    // The parent is asked for its brush before the type is looked at, so an owner-drawn static
    // sends WM_CTLCOLORSTATIC ahead of WM_DRAWITEM. Without a brush the ground is left unfilled.
    HBRUSH back = parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                                  reinterpret_cast<LPARAM>(h)))
                         : nullptr;
    switch (st->type) {
    case SS_OWNERDRAW: {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
        dis.itemAction = ODA_DRAWENTIRE;
        if (!IsWindowEnabled(h)) dis.itemState |= ODS_DISABLED;
        dis.hwndItem = h;
        dis.hDC = dc;
        dis.rcItem = rc;
        if (parent) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        break;
    }
    case SS_BITMAP: {
        if (back) FillRect(dc, &rc, back);
        if (QImage* img = st->bitmap ? win32::gdi::BitmapImage(st->bitmap) : nullptr) {
            int x = 0, y = 0;
            if (StyleOf(h) & SS_CENTERIMAGE) {
                // The client rectangle starts at 0, so right and bottom are its size. A 40 pixel
                // image in a width of 100 starts at 30; a 100 pixel image in a width of 40 starts
                // at -30 and keeps its middle in view.
                x = (rc.right - img->width()) / 2;
                y = (rc.bottom - img->height()) / 2;
            }
            win32::gdi::DrawImage(dc, x, y, 0, 0, *img);
        }
        break;
    }
    case SS_ICON:
        if (back) FillRect(dc, &rc, back);
        if (st->icon) DrawIconEx(dc, 0, 0, st->icon, 0, 0, 0, nullptr, 3 /*DI_NORMAL*/);
        break;
    case SS_BLACKRECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYRECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITERECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_BLACKFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITEFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_ETCHEDHORZ: DrawEdge(dc, &rc, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: DrawEdge(dc, &rc, EDGE_ETCHED, BF_LEFT); break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &rc, EDGE_ETCHED, BF_RECT); break;
    default:
        if (back) FillRect(dc, &rc, back);
        break;
    }
    EndPaint(h, &ps);
}

} // namespace

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "Static")) return FALSE;
    auto* st = StateAs<StaticState>(h);
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<StaticState>();
        StaticState* s = state.get();
        s->type = static_cast<UINT>(cs->style) & SS_TYPEMASK;
        s->ctlColorMsg = WM_CTLCOLORSTATIC;
        auto* l = new LabelWidget;
        Qt::Alignment a = Qt::AlignTop;
        switch (s->type) {
        case SS_CENTER: a |= Qt::AlignHCenter; break;
        case SS_RIGHT: a |= Qt::AlignRight; break;
        default: a |= Qt::AlignLeft; break;
        }
        // The top flag must be cleared first, since an alignment should carry only one vertical
        // flag.
        if (cs->style & SS_CENTERIMAGE) a = (a & ~Qt::AlignTop) | Qt::AlignVCenter;
        l->setAlignment(a);
        l->setWordWrap(s->type == SS_LEFT || s->type == SS_CENTER || s->type == SS_RIGHT);
        // By default QLabel guesses the format, and text that looks like HTML would be shown as
        // markup.
        l->setTextFormat(Qt::PlainText);
        l->setFocusPolicy(Qt::NoFocus);
        // The sunken styles win over WS_BORDER when both are given.
        if ((cs->dwExStyle & WS_EX_STATICEDGE) || (cs->style & SS_SUNKEN)) {
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        } else if (cs->style & WS_BORDER) {
            // The thin black line of a bordered static, inside its rectangle.
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
            l->setLineWidth(1);
        }
        SetState(h, std::move(state));
        AdoptWidget(h, s, l);
        // Must follow AdoptWidget, which sets st->widget; before that ApplyStaticText would find
        // no label and drop the text.
        ApplyStaticText(s, h, cs->lpszName);
        return DefWindowProc(h, msg, wp, lp);
    }
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        if (st) {
            ApplyStaticText(st, h, reinterpret_cast<const char*>(lp));
            if (!StaticIsText(st->type)) InvalidateRect(h, nullptr, TRUE);
        }
        return r;
    }
    case STM_SETICON:
    case STM_SETIMAGE: {
        if (!st) return 0;
        LRESULT old;
        if (msg == STM_SETIMAGE && wp == IMAGE_BITMAP) {
            old = reinterpret_cast<LRESULT>(st->bitmap);
            st->bitmap = reinterpret_cast<HBITMAP>(lp);
        } else {
            old = reinterpret_cast<LRESULT>(st->icon);
            // STM_SETICON carries the handle in wp, while STM_SETIMAGE has the kind in wp and the
            // handle in lp.
            st->icon = reinterpret_cast<HICON>(msg == STM_SETICON ? wp : static_cast<WPARAM>(lp));
        }
        InvalidateRect(h, nullptr, TRUE);
        // InvalidateRect marks the window's image; update() makes Qt repaint the widget that shows
        // it.
        if (st->widget) st->widget->update();
        return old;
    }
    case STM_GETICON: return st ? reinterpret_cast<LRESULT>(st->icon) : 0;
    case STM_GETIMAGE:
        if (!st) return 0;
        return wp == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(st->bitmap) : reinterpret_cast<LRESULT>(st->icon);
    case WM_PAINT:
        if (st && !StaticIsText(st->type)) {
            PaintStatic(st, h);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        // These messages return without reaching CommonProc, so the default handling is marked as
        // reached here.
        MarkDefaultInput();
        if (StyleOf(h) & SS_NOTIFY) NotifyCommand(h, msg == WM_LBUTTONUP ? STN_CLICKED : STN_DBLCLK);
        return 0;
    case WM_NCHITTEST:
        // Without SS_NOTIFY the static is transparent to hit testing, so the mouse goes to the
        // window beneath it.
        return (StyleOf(h) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: break;
    }
    LRESULT result = 0;
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace win32ui::ctrl
