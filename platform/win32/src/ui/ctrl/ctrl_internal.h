#pragma once
// Private plumbing of the controls (platform_win32ui, src/ui/ctrl).
//
// A control is a window of one of the control classes. Its window procedure
// keeps the control's state in a ControlState (one per window, UI thread) and
// either drives a Qt widget that it adopted as the window's peer (button, edit,
// combo box, list box, tree, tab, slider, progress, date-time, static, scroll
// bar, rich edit, IP address), or paints itself with GDI on the window core's
// own peer (list view, header, up-down).
//
// Adopted widgets and the window's messages:
// - painting: the widget's paintEvent first runs WM_PAINT through the window's
//   procedure. When that reaches the control's default handling the widget
//   paints itself as Qt does; when a derived class (or owner drawing) painted
//   into the window's image instead, the widget shows that image. Rendering a
//   window to PNG renders the widget into the window image.
// - input: mouse and key events of the widget (and of its inner widgets) are
//   first delivered as the window's messages (pre-translation included, so a
//   dialog sees Tab, Enter and Escape); only when they reach the control's
//   default handling does the widget get them.
// - programmatic changes never notify the parent except where Windows does
//   (WM_SETTEXT on an edit sends EN_CHANGE; LVM_SETITEMSTATE and
//   TVM_SELECTITEM notify).
#include "core/peer.h"
#include "core/wndcore.h"
#include "win32/commctrl.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QPaintEvent;
class QString;

namespace win32ui::ctrl {

struct ControlState {
    virtual ~ControlState() = default;
    HWND hwnd = nullptr;
    QPointer<QWidget> widget;      // adopted peer, null for GDI-drawn controls
    int suppress = 0;              // > 0 while the control itself changes the widget
    bool inWidgetPaint = false;    // WM_PAINT runs from the widget's paintEvent
    bool nativePaint = false;      // that WM_PAINT reached the default handling
    bool rendering = false;        // the widget is being rendered into the window image
    bool colorsApplied = false;
    COLORREF appliedText = 0, appliedBack = 0;
    bool appliedBrush = false;
    UINT ctlColorMsg = 0;          // WM_CTLCOLOR* asked before each paint, 0 for none
    bool adopted = false;          // the widget is the window's peer
    bool typesFromChars = false;   // printable keys are typed by WM_CHAR, not by the widget
};

struct Suppress {
    ControlState* s;
    explicit Suppress(ControlState* st) : s(st) { ++s->suppress; }
    ~Suppress() { --s->suppress; }
};

// State registry. A control's state is used on the thread that runs its
// procedure (the UI thread for controls drawn by Qt widgets); it is deleted at
// WM_NCDESTROY.
ControlState* StateOf(HWND h);
template <class T>
T* StateAs(HWND h) {
    return dynamic_cast<T*>(StateOf(h));
}
void SetState(HWND h, std::unique_ptr<ControlState> st);
void DropState(HWND h);

// Registers every control class once.
void RegisterControlClasses();

// Qt widgets live on the UI thread of a Qt application. The procedure of a
// control drawn by one runs there, for any thread that owns the control (that
// thread waits, answering messages sent to it); messages still reach the
// owner thread, so its subclasses and parent see them there.
LRESULT CallOnWidgetThread(WNDPROC proc, HWND h, UINT msg, WPARAM wp, LPARAM lp);
template <WNDPROC Proc>
LRESULT CALLBACK OnWidgetThread(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return CallOnWidgetThread(Proc, h, msg, wp, lp);
}
// Without a Qt application there are no widgets: such a control refuses to be
// created (WM_NCCREATE answers FALSE and says why on stderr).
bool NoWidgetsHere(HWND h, const char* cls);

// Makes `w` the peer of the control window (replacing the core's peer) and
// hooks its painting and input. Call from WM_NCCREATE.
void AdoptWidget(HWND h, ControlState* st, QWidget* w);

// Called from the paintEvent of adopted widgets: returns true when it painted
// the widget from the window image (the caller then skips Qt's painting).
bool PaintAdopted(QWidget* w, QPaintEvent* e);
// Asks the parent for the control's colours (WM_CTLCOLOR*) and applies them to
// the widget's palette when they changed.
void ApplyCtlColors(ControlState* st, UINT ctlColorMsg);

// The default handling every control shares: font, enable, paint, mouse and
// key messages (which mark the event as "for the widget"). Returns true when
// it handled the message.
bool CommonProc(ControlState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
// Marks that the current forwarded input event reached the default handling.
void MarkDefaultInput();

// Notifications to the parent.
LRESULT NotifyCommand(HWND h, UINT code);
LRESULT NotifyParent(HWND h, NMHDR* hdr, UINT code);
LRESULT NotifyParentCode(HWND h, UINT code);  // a bare NMHDR

// Text conversions. Positions in edit texts are UTF-8 byte offsets of the
// window text (what CString arithmetic on GetWindowText uses).
QString Q(const char* utf8);
QString Q(const std::string& utf8);
std::string U(const QString& s);
int ByteOffsetOf(const QString& s, int charIndex);
int CharIndexOf(const QString& s, int byteOffset);
// Copies `text` into a caller's buffer of `max` bytes (cut at a character
// boundary, terminated); returns the bytes copied.
int CopyOut(const std::string& text, char* buf, int max);
// The window's font for a widget (WM_SETFONT), or the dialog default.
void ApplyFont(QWidget* w, HFONT font);
// Text without single '&' prefixes ("&&" gives "&").
std::string StripPrefix(const std::string& text);
// Window style / id helpers
DWORD StyleOf(HWND h);
DWORD ExStyleOf(HWND h);
std::string TextOf(HWND h);
// The window image of `h` (null when none), TreeLock not held.
QImage* ImageOf(HWND h);
void MarkImageStale(HWND h);

// Per-class window procedures
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK HeaderProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TreeViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TabProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK UpDownProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TrackBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ProgressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK DateTimeProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK IpAddressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK RichEditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ToolTipProc(HWND, UINT, WPARAM, LPARAM);

// The check-list message of list boxes (registered): wParam op, lParam value
// for SetCheck/Enable; the item index in the high word of wParam.
UINT CheckListMessage();
enum CheckListOp { kCheckOn = 1, kCheckStyle, kSetCheck, kGetCheck, kEnable, kIsEnabled };

// Images of an image list (null for a bad handle or index) and its cell size.
const QImage* ImageListImage(HIMAGELIST himl, int index);
QSize ImageListSize(HIMAGELIST himl);

// Window scroll bars (SB_HORZ / SB_VERT) shown as Qt scroll bars in the
// window's non-client area.
void DestroyWindowBars(HWND h);
// Re-places the bar widgets after the window was resized.
void RelayoutWindowBars(HWND h);

} // namespace win32ui::ctrl

// The Qt widget classes of the adopted controls hook painting through this.
#define SORVIK_CTRL_PAINT(Base)                                                   \
protected:                                                                        \
    void paintEvent(QPaintEvent* e) override {                                    \
        if (!win32ui::ctrl::PaintAdopted(this, e)) Base::paintEvent(e);           \
    }
