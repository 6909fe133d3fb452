// Shared plumbing of the controls: state registry, class registration, adopted
// Qt widgets (painting, input, colours), notifications and text helpers.
#include "ctrl/ctrl_internal.h"
#include "gdi/dc_backend.h"
#include "win32/encoding.h"
#include "win32/gdi_defs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cstdio>
#include <mutex>
#include <unordered_map>

namespace win32ui::ctrl {

namespace {

std::unordered_map<HWND, std::unique_ptr<ControlState>>& States() {
    static auto* m = new std::unordered_map<HWND, std::unique_ptr<ControlState>>;
    return *m;
}
// Controls drawn with GDI live on their own thread: the registry is shared.
std::mutex& StatesLock() {
    static auto* m = new std::mutex;
    return *m;
}

thread_local bool t_forwarding = false;
thread_local bool t_defaultReached = false;
thread_local bool t_redirecting = false;

HWND ControlOfWidget(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget()) {
        HWND h = HwndOfWidget(p);
        if (h) return h;
        if (p->isWindow()) break;
    }
    return nullptr;
}

// A key of a control of another thread whose character that thread types
// (WM_CHAR): the widget must not type it too.
bool TypedOnOwnerThread(HWND h, const QKeyEvent* e) {
    ControlState* st = StateOf(h);
    if (!st || !st->typesFromChars) return false;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const QString text = e->text();
    if (text.isEmpty()) return false;
    const char16_t c = text.at(0).unicode();
    return c >= 0x20 && c != 0x7F;  // Backspace is the widget's: no character is posted for it
}

// Delivers a widget's mouse (kind < 10) or key event as the window's message;
// true when it reached the control's default handling (the widget then takes
// the event) and the window still exists.
bool ForwardAsMessage(HWND h, QWidget* w, QEvent* e, int kind) {
    t_forwarding = true;
    t_defaultReached = false;
    try {
        if (kind < 10) {
            // Plain moves too: tool tips and subclasses watch them.
            DeliverMouseEvent(h, w, static_cast<QMouseEvent*>(e), kind);
        } else {
            // A press on the control's widget gives it the focus; a release
            // goes to whichever window has the focus by now (the press may
            // have passed it on, as Tab does).
            ThreadState& me = CurrentThread();
            if (kind == 10 && me.focus != h) SetFocusInternal(h, true);
            const bool elsewhere = kind == 11 && me.focus && me.focus != h && IsWindow(me.focus);
            DeliverKeyEvent(h, static_cast<QKeyEvent*>(e), kind == 10);
            if (elsewhere) t_defaultReached = false;  // not this widget's key any more
        }
    } catch (...) {
        t_defaultReached = true;
    }
    t_forwarding = false;
    return IsWindow(h) && t_defaultReached;
}

// Input of adopted widgets goes through the window's messages first.
class InputFilter : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        int kind = -1;
        switch (e->type()) {
        case QEvent::MouseButtonPress: kind = 0; break;
        case QEvent::MouseButtonRelease: kind = 1; break;
        case QEvent::MouseButtonDblClick: kind = 2; break;
        case QEvent::MouseMove: kind = 3; break;
        case QEvent::KeyPress: kind = 10; break;
        case QEvent::KeyRelease: kind = 11; break;
        case QEvent::InputMethod:
        case QEvent::Wheel: {
            HWND h = ControlOfWidget(w);
            if (h && IsWindow(h) && OwnerOf(h) != CurrentThreadId()) PostForeignInput(h, w, e);
            return false;
        }
        case QEvent::Paint: {
            // Whatever Qt repaints makes the window image stale (rendering to
            // PNG re-renders the widget).
            HWND h = ControlOfWidget(w);
            ControlState* st = h ? StateOf(h) : nullptr;
            if (st && !st->rendering && !st->inWidgetPaint) MarkImageStale(h);
            return false;
        }
        case QEvent::Leave: {
            // A control that asked with TrackMouseEvent hears that the mouse left.
            HWND h = HwndOfWidget(w);
            if (!h || !IsWindow(h)) return false;
            bool post = false;
            {
                std::lock_guard lk(TreeLock());
                WindowRec* r = Lookup(h);
                if (r && r->trackLeave) {
                    r->trackLeave = false;
                    post = true;
                }
            }
            if (post) PostMessage(h, WM_MOUSELEAVE, 0, 0);
            return false;
        }
        case QEvent::FocusIn: {
            HWND h = ControlOfWidget(w);
            if (h && IsWindow(h) && OwnerOf(h) == CurrentThreadId() && !SyncingPeers() && CurrentThread().focus != h)
                SetFocusInternal(h, true);
            return false;
        }
        default: return false;
        }
        if (t_forwarding || t_redirecting || e == KeyTakenByControl()) return false;
        HWND h = ControlOfWidget(w);
        if (!h || !IsWindow(h)) return false;
        if (OwnerOf(h) != CurrentThreadId()) {
            // A control of another thread: its thread hears the input as
            // messages, and the widget takes it here as the control's own
            // handling (a subclass there sees it but cannot hold it back).
            PostForeignInput(h, w, e);
            if (kind == 10 && TypedOnOwnerThread(h, static_cast<QKeyEvent*>(e))) return true;
        } else if (!ForwardAsMessage(h, w, e, kind)) {
            return true;  // the window kept the event, or is gone
        } else if (kind >= 10) {
            // The control's widgets take the key. One they do not use goes up
            // through the control's own widgets (a combo box's edit to the
            // combo) but not on to the parent window's peer: the window has
            // heard it already.
            const QEvent*& taken = KeyTakenByControl();
            const QEvent* was = taken;
            taken = e;
            QApplication::sendEvent(w, e);
            taken = was;
            e->accept();
            return true;
        }
        if (kind < 10) {
            // Events given to the control's own widget at a point where an
            // inner widget lies (a list's viewport, a tab bar) go to that
            // widget, as the window system's input would.
            auto* me = static_cast<QMouseEvent*>(e);
            QPoint pos = me->position().toPoint();
            QWidget* inner = w->childAt(pos);
            if (inner && inner != w && !inner->isWindow()) {
                QMouseEvent copy(me->type(), QPointF(inner->mapFrom(w, pos)), me->globalPosition(), me->button(), me->buttons(),
                                 me->modifiers());
                t_redirecting = true;
                QApplication::sendEvent(inner, &copy);
                t_redirecting = false;
                return true;
            }
        }
        return false;
    }
};

InputFilter* Filter() {
    static auto* f = new InputFilter;
    return f;
}

void HookTree(QWidget* w) {
    w->installEventFilter(Filter());
    for (QObject* c : w->children())
        if (auto* cw = qobject_cast<QWidget*>(c))
            if (!cw->isWindow()) HookTree(cw);
}

} // namespace

ControlState* StateOf(HWND h) {
    if (!h) return nullptr;
    std::lock_guard lk(StatesLock());
    auto& m = States();
    auto it = m.find(h);
    return it == m.end() ? nullptr : it->second.get();
}

void SetState(HWND h, std::unique_ptr<ControlState> st) {
    st->hwnd = h;
    std::unique_ptr<ControlState> old;
    std::lock_guard lk(StatesLock());
    old = std::move(States()[h]);
    States()[h] = std::move(st);
}

void DropState(HWND h) {
    std::unique_ptr<ControlState> st;
    {
        std::lock_guard lk(StatesLock());
        auto& m = States();
        auto it = m.find(h);
        if (it == m.end()) return;
        st = std::move(it->second);
        m.erase(it);
    }
    DestroyWindowBars(h);
    if (st->widget && !st->adopted) st->widget->deleteLater();
}

void AdoptWidget(HWND h, ControlState* st, QWidget* w) {
    st->widget = w;
    w->setProperty("win32_hwnd", static_cast<qulonglong>(reinterpret_cast<quintptr>(h)));
    w->setAttribute(Qt::WA_InputMethodEnabled, true);
    w->setMouseTracking(true);
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(h);
        if (r && QtAvailable() && IsUiThread() && !r->messageOnly) {
            // A control of a worker thread (made here for it): its parent's
            // peer may still be on its way.
            if (r->parent && OwnerOf(h) != CurrentThreadId())
                if (WindowRec* p = Lookup(r->parent); p && !p->peer) CreatePeerNow(p);
            DestroyPeer(r);
            PendingPeer() = w;
            CreatePeer(r);
            PendingPeer() = nullptr;
            st->adopted = r->peer.data() == w;
            if (st->adopted) {
                // Windows paint their own background; the widget's base style
                // is set per control.
                r->ownsPeer = true;
            }
        }
    }
    if (!st->adopted) {
        w->setParent(nullptr);
        w->hide();
    }
    HookTree(w);
}

LRESULT CallOnWidgetThread(WNDPROC proc, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (IsUiThread() || !QtAvailable()) return proc(h, msg, wp, lp);
    LRESULT r = 0;
    if (CallOnUiThread([&] {
            ActingForOwner acting(h);
            r = proc(h, msg, wp, lp);
        }))
        return r;
    return proc(h, msg, wp, lp);  // no UI thread to go to: the control refuses at creation
}

bool NoWidgetsHere(HWND h, const char* cls) {
    if (QtAvailable() && IsUiThread()) return false;
    std::fprintf(stderr, "win32ui: a %s control needs the UI thread of the Qt application\n", cls);
    (void)h;
    return true;
}

void MarkDefaultInput() { t_defaultReached = true; }

QImage* ImageOf(HWND h) {
    WindowRec* r = Lookup(h);
    return r && !r->image.isNull() ? &r->image : nullptr;
}

void MarkImageStale(HWND h) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(h);
    if (r) r->invalid.set(QRect(0, 0, std::max<LONG>(1, r->client.right - r->client.left), std::max<LONG>(1, r->client.bottom - r->client.top)));
}

bool PaintAdopted(QWidget* w, QPaintEvent* e) {
    HWND h = HwndOfWidget(w);
    if (!h || !IsWindow(h) || OwnerOf(h) != CurrentThreadId()) return false;
    ControlState* st = StateOf(h);
    if (!st || st->rendering || st->inWidgetPaint) return false;
    if (st->ctlColorMsg) ApplyCtlColors(st, st->ctlColorMsg);
    {
        std::lock_guard lk(TreeLock());
        WindowRec* r = Lookup(h);
        if (!r) return false;
        r->invalid.add(e->region().translated(-r->client.left, -r->client.top));
    }
    st->inWidgetPaint = true;
    st->nativePaint = false;
    try {
        PaintNow(h);
    } catch (...) {
    }
    st = StateOf(h);
    if (!st) return true;
    st->inWidgetPaint = false;
    if (st->nativePaint) {
        MarkImageStale(h);
        return false;
    }
    WindowRec* r = Lookup(h);
    if (!r || r->image.isNull()) return false;
    win32::gdi::FlushImage(&r->image);
    QPainter p(w);
    for (const QRect& rc : e->region()) p.drawImage(rc, r->image, rc);
    return true;
}

void ApplyCtlColors(ControlState* st, UINT msg) {
    HWND h = st->hwnd;
    HWND parent = GetParent(h);
    if (!parent || !st->widget) return;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return;
    int sys = (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) ? COLOR_WINDOW : COLOR_BTNFACE;
    ::SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    ::SetBkColor(dc, GetSysColor(sys));
    auto brush = reinterpret_cast<HBRUSH>(SendMessage(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
    COLORREF text = ::GetTextColor(dc);
    COLORREF back = GetSysColor(sys);
    bool solid = false;
    LOGBRUSH lb{};
    if (brush && GetObject(brush, sizeof(lb), &lb) == static_cast<int>(sizeof(lb)) && lb.lbStyle == BS_SOLID) {
        back = lb.lbColor;
        solid = true;
    }
    DeleteDC(dc);
    if (!StateOf(h) || !st->widget) return;
    if (st->colorsApplied && st->appliedText == text && st->appliedBack == back && st->appliedBrush == solid) return;
    st->colorsApplied = true;
    st->appliedText = text;
    st->appliedBack = back;
    st->appliedBrush = solid;
    QWidget* w = st->widget;
    QPalette pal = w->palette();
    // The colours a parent answers are for the control while it is enabled;
    // a disabled control keeps the greyed look of the disabled group.
    auto set = [&pal](QPalette::ColorRole role, const QColor& c) {
        pal.setColor(QPalette::Active, role, c);
        pal.setColor(QPalette::Inactive, role, c);
    };
    QColor tc = win32::gdi::ColorOf(text);
    set(QPalette::WindowText, tc);
    // The mark of a check box or radio button is drawn in the text role on
    // its box (the base role), which keep their own colours.
    const bool marked = w->inherits("QCheckBox") || w->inherits("QRadioButton");
    if (!marked) set(QPalette::Text, tc);
    set(QPalette::ButtonText, tc);
    if (solid) {
        QColor bc = win32::gdi::ColorOf(back);
        // A read-only edit asks with WM_CTLCOLORSTATIC but paints its text
        // area in the base colour.
        const bool editBox = w->inherits("QLineEdit") || w->inherits("QPlainTextEdit") || w->inherits("QTextEdit");
        if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX || editBox) {
            set(QPalette::Base, bc);
        } else {
            // The ground behind a static or button shows whatever its state.
            pal.setColor(QPalette::Window, bc);
            // Check boxes and radio buttons fill with their own role (the
            // button colour): it takes the brush too.
            if (w->backgroundRole() != QPalette::Window) pal.setColor(w->backgroundRole(), bc);
        }
    }
    // A null (hollow) brush leaves the parent's background visible.
    if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN) w->setAutoFillBackground(solid);
    w->setPalette(pal);
}

bool CommonProc(ControlState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    *result = 0;
    switch (msg) {
    case WM_NCDESTROY:
        DropState(h);
        *result = DefWindowProc(h, msg, wp, lp);
        return true;
    case WM_SETFONT:
        DefWindowProc(h, msg, wp, lp);
        if (st && st->widget) ApplyFont(st->widget, reinterpret_cast<HFONT>(wp));
        return true;
    case WM_ENABLE:
        if (st && st->widget && !st->adopted) st->widget->setEnabled(wp != 0);
        return true;
    case WM_PAINT:
        if (!st || !st->widget) return false;
        if (st->inWidgetPaint) {
            st->nativePaint = true;
            ValidateRect(h, nullptr);
            return true;
        }
        {
            WindowRec* r = Lookup(h);
            if (r && !r->image.isNull() && !win32::gdi::ImageHasDCs(&r->image)) {
                QWidget* w = st->widget;
                if (ActsForOwner(h)) {
                    // Moves its thread asked for may still be on their way.
                    std::lock_guard lk(TreeLock());
                    SyncPeerGeometry(r);
                }
                w->ensurePolished();
                st->rendering = true;
                if (st->ctlColorMsg) ApplyCtlColors(st, st->ctlColorMsg);
                win32::gdi::FlushImage(&r->image);
                // What lies under the control first (its parent's pixels), so
                // that a widget without a background of its own (a label
                // over a coloured dialog) shows it as it does on screen.
                WindowRec* pr = r->parent ? Lookup(r->parent) : nullptr;
                if (pr && !pr->image.isNull() && !win32::gdi::ImageHasDCs(&pr->image)) {
                    win32::gdi::FlushImage(&pr->image);
                    QPoint at(pr->client.left + r->rect.left, pr->client.top + r->rect.top);
                    QPainter under(&r->image);
                    under.drawImage(QPoint(0, 0), pr->image, QRect(at, r->image.size()));
                }
                QWidget::RenderFlags flags = QWidget::DrawChildren;
                if (w->autoFillBackground()) flags |= QWidget::DrawWindowBackground;
                if (PixelScale() == 1.0) {
                    w->render(&r->image, QPoint(0, 0), QRegion(), flags);
                } else {
                    // The widget (in Qt's pixels) fills the image (device pixels) exactly.
                    QPainter p(&r->image);
                    p.setRenderHint(QPainter::Antialiasing, false);
                    p.scale(static_cast<double>(r->image.width()) / std::max(1, w->width()),
                            static_cast<double>(r->image.height()) / std::max(1, w->height()));
                    w->render(&p, QPoint(0, 0), QRegion(), flags);
                }
                st->rendering = false;
            }
        }
        ValidateRect(h, nullptr);
        return true;
    case WM_ERASEBKGND:
        *result = 1;
        return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        MarkDefaultInput();
        return true;
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
        return true;  // the widget takes characters from its key events
    case WM_GETDLGCODE:
        *result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return true;
    default: return false;
    }
}

LRESULT NotifyCommand(HWND h, UINT code) {
    HWND parent = GetParent(h);
    if (!parent) return 0;
    return SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(h)), code), reinterpret_cast<LPARAM>(h));
}

LRESULT NotifyParent(HWND h, NMHDR* hdr, UINT code) {
    HWND parent = GetParent(h);
    if (!parent || !hdr) return 0;
    hdr->hwndFrom = h;
    hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h));
    hdr->code = code;
    return SendMessage(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

LRESULT NotifyParentCode(HWND h, UINT code) {
    NMHDR hdr{};
    return NotifyParent(h, &hdr, code);
}

QString Q(const char* utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }
QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
std::string U(const QString& s) {
    QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

int ByteOffsetOf(const QString& s, int charIndex) {
    if (charIndex <= 0) return 0;
    if (charIndex > s.size()) charIndex = static_cast<int>(s.size());
    return static_cast<int>(s.left(charIndex).toUtf8().size());
}

int CharIndexOf(const QString& s, int byteOffset) {
    if (byteOffset <= 0) return 0;
    int bytes = 0;
    for (int i = 0; i < s.size(); ++i) {
        char32_t c = s.at(i).unicode();
        int step = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < s.size()) step = 2;
        int len = step == 2 ? 4 : (c < 0x80 ? 1 : c < 0x800 ? 2 : 3);
        if (bytes + len > byteOffset) return i;
        bytes += len;
        i += step - 1;
        if (bytes == byteOffset) return i + 1;
    }
    return static_cast<int>(s.size());
}

int CopyOut(const std::string& text, char* buf, int max) {
    if (!buf || max <= 0) return 0;
    const size_t n = win32::Utf8Boundary(text, static_cast<size_t>(max - 1));
    std::memcpy(buf, text.data(), n);
    buf[n] = 0;
    return static_cast<int>(n);
}

void ApplyFont(QWidget* w, HFONT font) {
    if (!w) return;
    // Fonts are sized in device pixels; the widget draws in Qt's.
    QFont f = win32::gdi::FontOf(font);
    const double k = PixelScale();
    if (k != 1.0 && f.pixelSize() > 0) f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() / k))));
    w->setFont(f);
}

std::string StripPrefix(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)); }
DWORD ExStyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongPtr(h, GWL_EXSTYLE)); }

std::string TextOf(HWND h) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(h);
    return r ? r->text : std::string();
}

// ----------------------------------------------------------------------------
// Classes

void RegisterControlClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct Cls {
            const char* name;
            WNDPROC proc;
            HCURSOR cursor;
        };
        HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
        HCURSOR ibeam = LoadCursor(nullptr, IDC_IBEAM);
        const Cls classes[] = {
            {WC_BUTTON, OnWidgetThread<ButtonProc>, arrow},
            {WC_EDIT, OnWidgetThread<EditProc>, ibeam},
            {WC_STATIC, OnWidgetThread<StaticProc>, arrow},
            {WC_LISTBOX, OnWidgetThread<ListBoxProc>, arrow},
            {WC_COMBOBOX, OnWidgetThread<ComboBoxProc>, arrow},
            {WC_SCROLLBAR, OnWidgetThread<ScrollBarProc>, arrow},
            {WC_LISTVIEW, ListViewProc, arrow},
            {WC_HEADER, HeaderProc, arrow},
            {WC_TREEVIEW, OnWidgetThread<TreeViewProc>, arrow},
            {WC_TABCONTROL, OnWidgetThread<TabProc>, arrow},
            {UPDOWN_CLASS, UpDownProc, arrow},
            {TRACKBAR_CLASS, OnWidgetThread<TrackBarProc>, arrow},
            {PROGRESS_CLASS, OnWidgetThread<ProgressProc>, arrow},
            {DATETIMEPICK_CLASS, OnWidgetThread<DateTimeProc>, arrow},
            {WC_IPADDRESS, OnWidgetThread<IpAddressProc>, ibeam},
            {RICHEDIT_CLASS, OnWidgetThread<RichEditProc>, ibeam},
            {MSFTEDIT_CLASS, OnWidgetThread<RichEditProc>, ibeam},
            {"RichEdit", OnWidgetThread<RichEditProc>, ibeam},
            {"RICHEDIT50W", OnWidgetThread<RichEditProc>, ibeam},
            {TOOLTIPS_CLASS, ToolTipProc, arrow},
        };
        for (const Cls& c : classes) {
            WNDCLASSEX wc{};
            wc.cbSize = sizeof(wc);
            wc.style = CS_DBLCLKS | CS_GLOBALCLASS | CS_PARENTDC;
            wc.lpfnWndProc = c.proc;
            wc.hCursor = c.cursor;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
            wc.lpszClassName = c.name;
            WNDCLASSEX existing{};
            if (!GetClassInfoEx(nullptr, c.name, &existing)) RegisterClassEx(&wc);
        }
    });
}

} // namespace win32ui::ctrl

void InitCommonControls() { win32ui::ctrl::RegisterControlClasses(); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*) {
    win32ui::ctrl::RegisterControlClasses();
    return TRUE;
}

BOOL AfxInitRichEdit() {
    win32ui::ctrl::RegisterControlClasses();
    return TRUE;
}

BOOL AfxInitRichEdit2() { return AfxInitRichEdit(); }
