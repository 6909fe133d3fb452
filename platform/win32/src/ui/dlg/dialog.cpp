// CDialog: dialogs from templates, modal runs with the test responder, the
// dialog keyboard (IsDialogMessage) and the flat dialog calls.
#include "core/wndcore.h"
#include "ctrl/ctrl_internal.h"
#include "gdi/dc_backend.h"
#include "win32/app.h"
#include "dlg/template_controls.h"
#include "win32/dlg.h"
#include "win32/encoding.h"
#include "win32/wndtest.h"

#include <QFontMetricsF>
#include <QString>

#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Window property in which CreateFromTemplate keeps a dialog's base units, width in the low 16
// bits and height above them; BaseUnitsOf unpacks it. Units of 7 by 15 are stored as 7 | 15 << 16
// = 983047. BaseUnits returns at least 1 for both, so 0 can stand for "not set".
constexpr const char* kBaseUnitsProp = "sorvik.dlgbase";

// Allocated once and not deleted, so it stays usable while static objects are being destroyed at
// exit. Hold g_responderLock while reading or replacing it.
win32ui::DialogResponder& Responder() {
    static auto* r = new win32ui::DialogResponder;
    return *r;
}
// DoModal copies the responder under this lock and calls the copy after releasing it. The mutex is
// not recursive, so calling under the lock would deadlock a responder that opens another modal
// dialog or sets a new responder.
std::mutex g_responderLock;

LRESULT CALLBACK DialogClassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CLOSE:
        // Closing is turned into the command a click on Cancel would send, so one handler serves
        // both. Without such a button lParam is null.
        SendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(h, IDCANCEL)));
        return 0;
    case DM_GETDEFID: return MAKELONG(IDOK, DC_HASDEFID);
    case WM_ERASEBKGND: {
        // The dialog's background is the brush its WM_CTLCOLORDLG answer gives.
        auto dc = reinterpret_cast<HDC>(wp);
        auto brush = reinterpret_cast<HBRUSH>(SendMessage(h, WM_CTLCOLORDLG, wp, reinterpret_cast<LPARAM>(h)));
        if (!dc || !brush) return DefWindowProc(h, msg, wp, lp);
        RECT rc;
        GetClientRect(h, &rc);
        FillRect(dc, &rc, brush);
        return TRUE;
    }
    case WM_GETDLGCODE: return 0;
    default: return DefWindowProc(h, msg, wp, lp);
    }
}

// Runs its body once per process. The control classes are registered here as well, because
// template items can only be created once their classes exist; a dialog class that is already
// registered is left as it is.
void RegisterDialogClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        win32ui::ctrl::RegisterControlClasses();
        WNDCLASSEX wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = DialogClassProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        // A class brush may be a system colour index plus one; the offset keeps index 0 apart from
        // a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = WC_DIALOG;
        WNDCLASSEX existing{};
        if (!GetClassInfoEx(nullptr, WC_DIALOG, &existing)) RegisterClassEx(&wc);
    });
}

const char* DefaultFace() { return win32::GetACP() == CP_GB2312 ? "宋体" : "新細明體"; }

HFONT MakeDialogFont(const DlgTemplateEx& t) {
    LOGFONT lf{};
    // Points at the screen's resolution: 96 dots per inch, more on a scaled screen.
    const int dpi = static_cast<int>(std::lround(96 * win32ui::PixelScale()));
    // A negative height asks for the character height without internal leading, and the 36 rounds
    // to the nearest pixel. At 96 dpi, 11 points give -(1056 + 36) / 72 = -15, the exact height
    // being 14.67.
    lf.lfHeight = -(t.pointSize * dpi + 36) / 72;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", t.font.empty() ? DefaultFace() : t.font.c_str());
    return CreateFontIndirect(&lf);
}

// Dialog base units of a font: average width of the Latin letters and the
// height of a line, both as the controls really draw the font (a label 8
// units high holds one line of it, mnemonic underline included).
SIZE BaseUnits(HFONT font) {
    QFontMetricsF fm(win32::gdi::FontOf(font));
    static const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    double letters = fm.horizontalAdvance(kLetters);
    // 26 capitals and 26 small letters make 52, so a string 364 pixels wide gives a unit width of
    // 7.
    LONG cx = static_cast<LONG>(std::lround(letters / 52.0));
    // Ascent and descent are rounded up separately. The 0.01 absorbs noise in the metrics: 12.004
    // stays 12 instead of becoming 13.
    LONG cy = static_cast<LONG>(std::ceil(fm.ascent() - 0.01) + std::ceil(fm.descent() - 0.01));
    return SIZE{std::max<LONG>(1, cx), std::max<LONG>(1, cy)};
}

// A window without the property, such as one not made by CreateFromTemplate, falls back to the
// units of the default font.
SIZE BaseUnitsOf(HWND hDlg) {
    auto v = reinterpret_cast<ULONG_PTR>(GetProp(hDlg, kBaseUnitsProp));
    if (v) return SIZE{static_cast<LONG>(v & 0xFFFF), static_cast<LONG>(v >> 16)};
    LONG b = GetDialogBaseUnits();
    return SIZE{LOWORD(b), HIWORD(b)};
}

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// The size is scaled apart from the position, so items of equal size stay equal wherever they sit.
// With a base width of 7, x = 5 and cx = 50 give left 8, width 87 and right 95.
RECT ToPixels(SIZE base, int x, int y, int cx, int cy) {
    int px = x * base.cx / 4, py = y * base.cy / 8;
    return RECT{px, py, px + cx * base.cx / 4, py + cy * base.cy / 8};
}

// Looks at the window's own style bits, not at whether it can be seen on screen.
// CreateFromTemplate searches for the first tab stop while the dialog is still hidden, when
// IsWindowVisible would reject each control.
bool IsTabCandidate(HWND h) {
    DWORD s = static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE));
    return (s & WS_VISIBLE) && !(s & WS_DISABLED);
}

// Window class names are compared without regard to case, since a template may spell them
// differently from the WC_ constants.
bool SameClass(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

bool IsControlParent(HWND h) { return (GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0; }

// Controls of the dialog in tab order, descending into control parents
// (property pages).
void CollectControls(HWND parent, std::vector<HWND>& out) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        // The container itself is not listed; its children take its place in the order. A hidden
        // or disabled container is skipped with everything in it, whereas other hidden or disabled
        // controls are still listed and callers must filter them.
        if (IsControlParent(c)) {
            if (IsTabCandidate(c)) CollectControls(c, out);
            continue;
        }
        out.push_back(c);
    }
}

// Moves the focus as the keyboard does: a control that reports DLGC_HASSETSEL gets its whole text
// selected, so that typing replaces it. A null handle is ignored.
void GotoControl(HWND hCtl) {
    if (!hCtl) return;
    SetFocus(hCtl);
    LRESULT code = SendMessage(hCtl, WM_GETDLGCODE, 0, 0);
    if (code & DLGC_HASSETSEL) {
        char cls[32] = "";
        GetClassName(hCtl, cls, sizeof(cls));
        // A combo box takes both ends of the selection packed in lParam. The high word 0xFFFF is
        // -1 in 16 bits and means the end of the text, like the -1 sent with EM_SETSEL.
        if (std::strcmp(cls, WC_COMBOBOX) == 0)
            SendMessage(hCtl, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
        else
            SendMessage(hCtl, EM_SETSEL, 0, -1);
    }
}

HWND FirstTabStop(HWND hDlg) {
    std::vector<HWND> all;
    CollectControls(hDlg, all);
    for (HWND c : all)
        if (IsTabCandidate(c) && (GetWindowLongPtr(c, GWL_STYLE) & WS_TABSTOP)) return c;
    return nullptr;
}

// The key a control's text marks with '&' ("(&N)" marks N), upper case; 0
// without one.
char MnemonicOf(const char* text) {
    for (const char* p = text; p && *p; ++p) {
        if (*p != '&') continue;
        // A doubled '&' is a literal ampersand and both characters are skipped: "A&&B (&N)" yields
        // 'N'. A lone '&' at the end yields 0, like text without a mark.
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(p[1])));
    }
    return 0;
}

// Works the dialog's control marked with `vk` as the dialog manager does: a
// push button is clicked, a check box or radio button takes the focus and is
// clicked, a label or group box hands the focus to the next control that
// takes it. FALSE when no shown, enabled control is marked with the key.
bool RunMnemonic(HWND hDlg, UINT vk) {
    // Virtual key codes of letters and digits equal their upper-case characters, so they compare
    // directly with MnemonicOf. The range also shuts out 0, which would otherwise match controls
    // without a mark.
    const bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
    if (!letter) return false;
    std::vector<HWND> all;
    CollectControls(hDlg, all);
    for (HWND c : all) {
        if (!IsTabCandidate(c)) continue;
        char text[256] = "";
        GetWindowText(c, text, sizeof(text));
        if (MnemonicOf(text) != static_cast<char>(vk)) continue;
        char cls[32] = "";
        GetClassName(c, cls, sizeof(cls));
        // A label with SS_NOPREFIX draws '&' as an ordinary character, so it marks no key.
        if (SameClass(cls, WC_STATIC) && (GetWindowLongPtr(c, GWL_STYLE) & SS_NOPREFIX)) continue;
        const LONG_PTR type = GetWindowLongPtr(c, GWL_STYLE) & BS_TYPEMASK;
        // Group boxes belong to the button class too, so the type bits tell them apart; they are
        // handled with the labels below.
        if (SameClass(cls, WC_BUTTON) && type != BS_GROUPBOX) {
            if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW) SetFocus(c);
            SendMessage(c, BM_CLICK, 0, 0);
            return true;
        }
        // In other classes the text is content, not a caption: an edit field holding "R&D" must
        // not answer Alt+D, so the search goes on.
        if (SameClass(cls, WC_STATIC) || SameClass(cls, WC_BUTTON)) {
            HWND next = GetNextDlgTabItem(hDlg, c, FALSE);
            if (next && next != c) GotoControl(next);
            return true;
        }
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Flat calls

LONG GetDialogBaseUnits() {
    // Measured on the first call and kept for the process, so a later change of PixelScale is not
    // picked up. The width is in the low word, the height in the high word.
    static LONG units = [] {
        DlgTemplateEx t;
        HFONT f = MakeDialogFont(t);
        SIZE s = BaseUnits(f);
        DeleteObject(f);
        return static_cast<LONG>(MAKELONG(s.cx, s.cy));
    }();
    return units;
}

// Scales each edge by itself, unlike ToPixels. With a base width of 7, left 5 and right 55 become
// 8 and 96, a width of 88, where ToPixels gives 87 for a width of 50 units.
BOOL MapDialogRect(HWND hDlg, LPRECT rect) {
    if (!rect || !IsWindow(hDlg)) return FALSE;
    SIZE b = BaseUnitsOf(hDlg);
    *rect = RECT{rect->left * b.cx / 4, rect->top * b.cy / 8, rect->right * b.cx / 4, rect->bottom * b.cy / 8};
    return TRUE;
}

// A window attached to a CDialog ends through the member function, which records the result and
// leaves the modal loop. Another valid window is only hidden, and its result is dropped.
BOOL EndDialog(HWND hDlg, INT_PTR result) {
    CWnd* w = CWnd::FromHandlePermanent(hDlg);
    if (auto* d = dynamic_cast<CDialog*>(w)) {
        d->EndDialog(static_cast<int>(result));
        return TRUE;
    }
    return IsWindow(hDlg) ? ShowWindow(hDlg, SW_HIDE), TRUE : FALSE;
}

BOOL CheckDlgButton(HWND hDlg, int id, UINT check) {
    HWND b = GetDlgItem(hDlg, id);
    if (!b) return FALSE;
    SendMessage(b, BM_SETCHECK, check, 0);
    return TRUE;
}

// 0 stands both for an unchecked button and for a missing control.
UINT IsDlgButtonChecked(HWND hDlg, int id) {
    HWND b = GetDlgItem(hDlg, id);
    return b ? static_cast<UINT>(SendMessage(b, BM_GETCHECK, 0, 0)) : 0;
}

// Walks ids, not the tab order, and both ends are included. Ids without a control are passed over,
// and a `check` outside the range clears the whole group.
BOOL CheckRadioButton(HWND hDlg, int first, int last, int check) {
    for (int id = first; id <= last; ++id)
        if (HWND b = GetDlgItem(hDlg, id)) SendMessage(b, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

// The field may hold one decimal number with blanks around it and nothing else: "12 " gives 12,
// "12a" and an empty field give 0. Only `translated` tells a failure from a real 0.
UINT GetDlgItemInt(HWND hDlg, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    char buf[64] = "";
    if (!GetDlgItem(hDlg, id)) return 0;
    GetDlgItemText(hDlg, id, buf, sizeof(buf));
    const char* p = buf;
    while (*p == ' ' || *p == '\t') ++p;
    char* end = nullptr;
    // The conversion functions set errno on overflow but do not clear it, so an old ERANGE would
    // be taken for a new one.
    errno = 0;
    long long v = isSigned ? std::strtoll(p, &end, 10) : static_cast<long long>(std::strtoull(p, &end, 10));
    if (end == p) return 0;
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (end && *end) return 0;
    if (errno == ERANGE) return 0;
    // strtoull accepts "-1" and wraps it around, so the sign is looked for in the text itself.
    // "4294967295" passes as unsigned but is out of range as signed.
    if (isSigned ? (v < INT32_MIN || v > INT32_MAX) : (*p == '-' || v > static_cast<long long>(UINT32_MAX))) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(v);
}

// `isSigned` only chooses how the same 32 bits are printed: 0xFFFFFFFF becomes "-1" or
// "4294967295".
BOOL SetDlgItemInt(HWND hDlg, int id, UINT value, BOOL isSigned) {
    char buf[32];
    if (isSigned)
        std::snprintf(buf, sizeof(buf), "%d", static_cast<int>(value));
    else
        std::snprintf(buf, sizeof(buf), "%u", value);
    return SetDlgItemText(hDlg, id, buf);
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL previous) {
    std::vector<HWND> all;
    CollectControls(hDlg, all);
    // This list only answers whether there is a tab stop at all, and which is first or last. The
    // search below runs over `all`, because it may start at a control that is no tab stop, such as
    // a label.
    std::vector<HWND> stops;
    for (HWND c : all)
        if (IsTabCandidate(c) && (GetWindowLongPtr(c, GWL_STYLE) & WS_TABSTOP)) stops.push_back(c);
    if (stops.empty()) return nullptr;
    // The control (or the control that contains the focus window).
    HWND at = hCtl;
    while (at && std::find(all.begin(), all.end(), at) == all.end()) at = GetParent(at);
    auto pos = std::find(all.begin(), all.end(), at);
    // With no starting control, or one outside the dialog, the search begins at the end that fits
    // the direction.
    if (!at || pos == all.end()) return previous ? stops.back() : stops.front();
    size_t idx = static_cast<size_t>(pos - all.begin());
    size_t n = all.size();
    // The index wraps in both directions; adding n before subtracting keeps the unsigned value
    // from going below zero. With 5 controls, going back from index 0 gives (0 + 5 - 1) % 5 = 4.
    // At k = n the walk is back at the start, so a lone tab stop finds itself.
    for (size_t k = 1; k <= n; ++k) {
        size_t i = previous ? (idx + n - k) % n : (idx + k) % n;
        HWND c = all[i];
        if (IsTabCandidate(c) && (GetWindowLongPtr(c, GWL_STYLE) & WS_TABSTOP)) return c;
    }
    return hCtl;
}

// Works among the siblings of hCtl. A group runs from a control with WS_GROUP up to the one before
// the next WS_GROUP, and the search wraps inside it. With WS_GROUP on siblings 1 and 4, index 3 is
// followed by 1. hCtl itself comes back when no other member is shown and enabled.
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL previous) {
    if (!hCtl) return nullptr;
    HWND parent = GetParent(hCtl);
    if (!parent) return nullptr;
    std::vector<HWND> sib;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) sib.push_back(c);
    auto pos = std::find(sib.begin(), sib.end(), hCtl);
    if (pos == sib.end()) return hCtl;
    size_t at = static_cast<size_t>(pos - sib.begin());
    size_t first = at;
    while (first > 0 && !(GetWindowLongPtr(sib[first], GWL_STYLE) & WS_GROUP)) --first;
    size_t last = at;
    while (last + 1 < sib.size() && !(GetWindowLongPtr(sib[last + 1], GWL_STYLE) & WS_GROUP)) ++last;
    size_t n = last - first + 1;
    for (size_t k = 1; k < n; ++k) {
        size_t i = previous ? first + (at - first + n - k) % n : first + (at - first + k) % n;
        if (IsTabCandidate(sib[i])) return sib[i];
    }
    (void)hDlg;
    return hCtl;
}

// TRUE means the key has been used up and must not be dispatched; FALSE leaves the message to its
// window.
BOOL IsDialogMessage(HWND hDlg, LPMSG msg) {
    if (!msg || !hDlg || !IsWindow(hDlg)) return FALSE;
    if (msg->hwnd != hDlg && !IsChild(hDlg, msg->hwnd)) return FALSE;
    // Alt with a letter or digit: the control whose text marks it with '&'
    // (left to others when no shown, enabled control does).
    if (msg->message == WM_SYSKEYDOWN) return RunMnemonic(hDlg, static_cast<UINT>(msg->wParam)) ? TRUE : FALSE;
    if (msg->message != WM_KEYDOWN) return FALSE;
    HWND focus = msg->hwnd;
    // The key and the message go along with the question, so a control can claim some keys and
    // leave others to the dialog.
    LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
    // Tested before the switch, so a control that wants all keys also keeps Tab, Enter and Escape.
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return FALSE;
    switch (msg->wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB) return FALSE;
        if (GetKeyState(VK_CONTROL) < 0) return FALSE;
        HWND next = GetNextDlgTabItem(hDlg, focus, GetKeyState(VK_SHIFT) < 0);
        if (next) GotoControl(next);
        return TRUE;
    }
    case VK_RETURN: {
        int id;
        // Enter on a focused push button works that button, not the dialog's default one. From
        // other controls the dialog is asked for its default id.
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            id = GetDlgCtrlID(focus);
        } else {
            DWORD def = static_cast<DWORD>(SendMessage(hDlg, DM_GETDEFID, 0, 0));
            id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
        }
        HWND b = GetDlgItem(hDlg, id);
        if (!b) {
            // A default button of a page sits in the sheet, or there is none.
            b = nullptr;
        }
        // The command is sent straight to the dialog without a click on the button, so a disabled
        // button must be checked for here or Enter would get past it. A missing button does not
        // stop the command: OnOK runs even in a dialog without an OK button.
        if (b && !IsWindowEnabled(b)) {
            MessageBeep(0);
            return TRUE;
        }
        SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(b));
        return TRUE;
    }
    case VK_ESCAPE: {
        HWND c = GetDlgItem(hDlg, IDCANCEL);
        // As with Enter, a disabled Cancel button blocks the key, while a missing one lets the
        // command through.
        if (c && !IsWindowEnabled(c)) {
            MessageBeep(0);
            return TRUE;
        }
        SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(c));
        return TRUE;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS) return FALSE;
        HWND n = GetNextDlgGroupItem(hDlg, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        if (n && n != focus) {
            GotoControl(n);
            // Selection follows the focus among radio buttons, so the newly focused one is clicked
            // as well.
            if (SendMessage(n, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessage(n, BM_CLICK, 0, 0);
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

// ---------------------------------------------------------------------------
// CDialog

namespace win32ui {

// Creates the items in template order, which gives the tab order. False means an item failed and
// the template lacks DS_NOFAILCREATE; the controls made so far remain, and CreateFromTemplate
// destroys them with the window. The controls only borrow the font, which must outlive them.
bool CreateTemplateControls(HWND self, const DlgTemplateEx& t, HFONT font, SIZE base) {
    for (const auto& it : t.items) {
        RECT r = ToPixels(base, it.x, it.y, it.cx, it.cy);
        HWND c = ::CreateWindowEx(it.exStyle | WS_EX_NOPARENTNOTIFY, it.className.c_str(), it.text.c_str(), it.style | WS_CHILD,
                                  r.left, r.top, r.right - r.left, r.bottom - r.top, self,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(it.id)), nullptr, nullptr);
        if (!c) {
            std::fprintf(stderr, "dialog %u: cannot create control %d of class \"%s\"\n", t.id, it.id, it.className.c_str());
            if (!(t.style & DS_NOFAILCREATE)) return false;
            continue;
        }
        ::SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // Group boxes only frame the controls inside them: they go below their
    // siblings so that those stay visible and take the mouse.
    std::vector<HWND> groups;
    for (HWND c = ::GetWindow(self, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        char cls[16] = "";
        ::GetClassName(c, cls, sizeof(cls));
        if (SameClass(cls, WC_BUTTON) && (::GetWindowLongPtr(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) groups.push_back(c);
    }
    // Moved only after the walk above is finished, because each move changes the sibling order
    // that GW_HWNDNEXT follows.
    for (HWND g : groups) ::SetWindowPos(g, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

// The caller owns the returned font and deletes it after the controls using it are gone. `base`
// may be null.
HFONT CreateTemplateFont(const DlgTemplateEx& t, SIZE* base) {
    HFONT f = MakeDialogFont(t);
    if (base) *base = BaseUnits(f);
    return f;
}

RECT TemplatePixels(SIZE base, int x, int y, int cx, int cy) { return ToPixels(base, x, y, cx, cy); }

} // namespace win32ui

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_MESSAGE(WM_SETFONT, HandleSetFont)
    ON_MESSAGE(DM_GETDEFID, OnGetDefIdMsg)
    ON_MESSAGE(DM_SETDEFID, OnSetDefIdMsg)
    ON_MESSAGE(WM_NEXTDLGCTL, OnNextDlgCtlMsg)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDialog::CDialog() = default;
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}
CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd) : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
    // A pointer made with MAKEINTRESOURCE is a number, not an address. It has to move to
    // m_nIDTemplate, because LoadDialogTemplate would otherwise look it up as a name.
    if (lpszTemplateName && IS_INTRESOURCE(lpszTemplateName)) {
        m_nIDTemplate = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
        m_lpszTemplateName = nullptr;
    }
}

CDialog::~CDialog() {
    // The window is destroyed only if this object is still the one attached to its handle, and
    // before the font goes, since the controls may still use it.
    if (m_hWnd && ::IsWindow(m_hWnd) && CWnd::FromHandlePermanent(m_hWnd) == this) ::DestroyWindow(m_hWnd);
    if (m_bOwnFont && m_hDlgFont) DeleteObject(m_hDlgFont);
}

// The object is not deleted along with its window: DoModal still writes m_bModal after
// DestroyWindow, and the caller reads members after the run.
void CDialog::PostNcDestroy() {}

// A template from InitModalIndirect comes first, then a name, then an id. That order is why Create
// with an id clears the name.
BOOL CDialog::LoadDialogTemplate(DlgTemplateEx& out) {
    if (m_pIndirect) {
        out = *m_pIndirect;
        return TRUE;
    }
    if (m_lpszTemplateName) return AfxFindDialogTemplate(m_lpszTemplateName, out);
    if (m_nIDTemplate) return AfxFindDialogTemplate(m_nIDTemplate, out);
    return FALSE;
}

BOOL CDialog::InitModalIndirect(const DlgTemplateEx& dialogTemplate, CWnd* pParentWnd) {
    // Keeps a copy, so the caller's template need not live until DoModal.
    m_pIndirect = std::make_unique<DlgTemplateEx>(dialogTemplate);
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDTemplate = nIDTemplate;
    m_lpszTemplateName = nullptr;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    DlgTemplateEx t;
    if (!LoadDialogTemplate(t)) {
        std::fprintf(stderr, "CDialog::Create: no dialog template %u\n", nIDTemplate);
        return FALSE;
    }
    return CreateFromTemplate(t, m_pParentWnd, false);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
    if (lpszTemplateName && IS_INTRESOURCE(lpszTemplateName))
        return Create(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName)), pParentWnd);
    m_lpszTemplateName = lpszTemplateName;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    DlgTemplateEx t;
    if (!LoadDialogTemplate(t)) {
        std::fprintf(stderr, "CDialog::Create: no dialog template \"%s\"\n", lpszTemplateName ? lpszTemplateName : "");
        return FALSE;
    }
    return CreateFromTemplate(t, m_pParentWnd, false);
}

BOOL CDialog::CreateIndirect(const DlgTemplateEx& dialogTemplate, CWnd* pParentWnd) {
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return CreateFromTemplate(dialogTemplate, m_pParentWnd, false);
}

// Builds the window hidden, adds the controls, runs WM_INITDIALOG and only then shows the result;
// DoModal and the Create functions share it. It fails if the object already has a window. TRUE
// does not mean the dialog is open: OnInitDialog may have ended it, which m_bEnded tells.
BOOL CDialog::CreateFromTemplate(const DlgTemplateEx& t, CWnd* pParentWnd, bool modal) {
    if (m_hWnd) return FALSE;
    RegisterDialogClass();
    if (m_bOwnFont && m_hDlgFont) DeleteObject(m_hDlgFont);
    m_hDlgFont = MakeDialogFont(t);
    m_bOwnFont = TRUE;
    SIZE base = BaseUnits(m_hDlgFont);
    DWORD style = t.style;
    DWORD exStyle = t.exStyle;
    bool child = (style & WS_CHILD) != 0;
    if (!child) style |= WS_POPUP;
    if (style & DS_CONTROL) exStyle |= WS_EX_CONTROLPARENT;
    if (modal) style &= ~static_cast<DWORD>(WS_CHILD);
    RECT pr = ToPixels(base, t.x, t.y, t.cx, t.cy);
    RECT wr{0, 0, pr.right - pr.left, pr.bottom - pr.top};
    if (child) AdjustWindowRectEx(&wr, style, FALSE, exStyle);
    int w = wr.right - wr.left, h = wr.bottom - wr.top;
    HWND hParent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    // The owner of a top-level dialog has to be a top-level window, so a control or page given as
    // parent is replaced by its root.
    if (!child && hParent) hParent = GetAncestor(hParent, GA_ROOT);
    int x = pr.left, y = pr.top;
    if (!child) {
        RECT area;
        if (hParent && ::IsWindowVisible(hParent))
            ::GetWindowRect(hParent, &area);
        else
            area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        // A template at 0,0 counts as having no position and is centred like DS_CENTER: over an
        // owner from 100 to 900, a dialog 300 wide starts at 100 + (800 - 300) / 2 = 350. Other
        // positions are offsets from the owner's corner, or from the screen's when no owner is
        // visible.
        if ((style & DS_CENTER) || (t.x == 0 && t.y == 0)) {
            x = area.left + (area.right - area.left - w) / 2;
            y = area.top + (area.bottom - area.top - h) / 2;
        } else {
            x += area.left;
            y += area.top;
        }
        // A dialog larger than its owner could start off the screen; this keeps its top left
        // corner reachable.
        if (x < 0) x = 0;
        if (y < 0) y = 0;
    }
    // Reset before the window exists, because a handler run during creation may already call
    // EndDialog, and its result must survive.
    m_bEnded = FALSE;
    m_nModalResult = -1;
    m_nDefID = IDOK;
    // The first default push button in the template wins; without one the default id stays IDOK.
    for (const auto& it : t.items) {
        if (SameClass(it.className, WC_BUTTON) && (it.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            m_nDefID = static_cast<UINT>(it.id);
            break;
        }
    }
    if (!CreateEx(exStyle, WC_DIALOG, t.caption.c_str(), style & ~static_cast<DWORD>(WS_VISIBLE), x, y, w, h, hParent,
                  nullptr, nullptr))
        return FALSE;
    HWND self = m_hWnd;
    // Set before WM_INITDIALOG, so that MapDialogRect called from OnInitDialog uses this dialog's
    // font and not the default units.
    SetProp(self, kBaseUnitsProp, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(base.cx) | (static_cast<ULONG_PTR>(base.cy) << 16)));
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hDlgFont), FALSE);
    if (!win32ui::CreateTemplateControls(self, t, m_hDlgFont, base)) {
        ::DestroyWindow(self);
        return FALSE;
    }
    HWND first = FirstTabStop(self);
    LRESULT focusFirst = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0);
    // OnInitDialog may destroy the window, so the saved handle is tested before going on.
    if (!::IsWindow(self)) return FALSE;
    if ((t.style & WS_VISIBLE) || modal) {
        if (!m_bEnded) ::ShowWindow(self, SW_SHOWNORMAL);
    }
    if (focusFirst && !m_bEnded) {
        // Looked up again, since OnInitDialog may have hidden, disabled or added controls. When it
        // returns FALSE the focus is left where the handler put it.
        HWND f = FirstTabStop(self);
        if (f) GotoControl(f);
    }
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    // A modal dialog asked for on a worker thread runs on the user-interface
    // thread (where its controls can live) while the worker waits for it.
    bool answered;
    {
        std::lock_guard lk(g_responderLock);
        answered = static_cast<bool>(Responder());
    }
    // The nested call finds itself on the user-interface thread and does not hop again. If the
    // hand-over fails, the dialog runs on this thread after all.
    if (!win32ui::IsUiThread() && (answered || !win32ui::NobodyToAnswer())) {
        INT_PTR r = -1;
        if (win32ui::RunOnUiThreadAndWait([&] { r = DoModal(); })) return r;
    }
    DlgTemplateEx t;
    if (!LoadDialogTemplate(t)) {
        std::fprintf(stderr, "CDialog::DoModal: no dialog template %u%s%s\n", m_nIDTemplate, m_lpszTemplateName ? " " : "",
                     m_lpszTemplateName ? m_lpszTemplateName : "");
        return -1;
    }
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    HWND hOwner = parent ? GetAncestor(parent->GetSafeHwnd(), GA_ROOT) : nullptr;
    bool disabledOwner = false;
    // Only an enabled owner is disabled and later enabled again. An owner already disabled by an
    // outer modal dialog must stay so when this one closes.
    if (hOwner && ::IsWindowEnabled(hOwner)) {
        ::EnableWindow(hOwner, FALSE);
        disabledOwner = true;
    }
    m_bModal = TRUE;
    CWnd* ownerWnd = hOwner ? CWnd::FromHandle(hOwner) : nullptr;
    if (!CreateFromTemplate(t, ownerWnd, true)) {
        if (disabledOwner) ::EnableWindow(hOwner, TRUE);
        m_bModal = FALSE;
        return -1;
    }
    HWND self = m_hWnd;
    // OnInitDialog may have ended the dialog already; then neither the responder nor the loop runs
    // and its result is returned.
    if (!m_bEnded) {
        win32ui::DialogResponder responder;
        {
            std::lock_guard lk(g_responderLock);
            responder = Responder();
        }
        // The responder runs before the modal loop and may end the dialog itself. If it does not,
        // the dialog goes on as if there were none.
        if (responder) {
            win32ui::DialogEvent ev;
            ev.hDlg = self;
            ev.dialog = this;
            ev.templateId = t.id;
            ev.caption = t.caption;
            responder(ev);
        }
    }
    if (!m_bEnded && ::IsWindow(self)) {
        if (win32ui::NobodyToAnswer()) {
            // Messages already posted get a chance to end the dialog. After that it is cancelled,
            // since a loop with nobody to answer would not end.
            win32ui::PumpPendingMessages();
            if (!m_bEnded && ::IsWindow(self)) {
                char line[512];
                std::snprintf(line, sizeof(line), "dialog %u \"%s\": nobody answered; ended with IDCANCEL", t.id, t.caption.c_str());
                win32ui::LogModal(line);
                EndDialog(IDCANCEL);
            }
        } else {
            RunModalLoop(0);
        }
    }
    int result = m_nModalResult;
    // The owner is enabled before the dialog disappears. Windows does not activate a disabled
    // window, so in the other order the activation could pass to another application.
    if (disabledOwner && ::IsWindow(hOwner)) ::EnableWindow(hOwner, TRUE);
    if (::IsWindow(self)) {
        ::ShowWindow(self, SW_HIDE);
        ::DestroyWindow(self);
    }
    if (hOwner && ::IsWindow(hOwner) && ::IsWindowVisible(hOwner)) ::SetActiveWindow(hOwner);
    m_bModal = FALSE;
    return result;
}

// The result and m_bEnded are set even when no loop is running, because DoModal and
// CreateFromTemplate read them if the dialog ends during OnInitDialog or in the responder.
void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_bEnded = TRUE;
    if (m_bInModalLoop) EndModalLoop(nResult);
    // Modal or not, the dialog is hidden, not destroyed: a modeless one stays
    // for its owner to show again or destroy.
    if (m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
}

// Fills the controls from the members. TRUE lets CreateFromTemplate focus the first tab stop; an
// override that sets the focus itself returns FALSE.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::OnOK() {
    // When the exchange or its validation fails, the dialog stays open for the user to correct the
    // entry.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Goes through WM_COMMAND instead of calling OnCancel, so a derived class that maps IDCANCEL to
// its own handler gets the close as well.
void CDialog::OnClose() { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDCANCEL))); }

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

LRESULT CDialog::HandleSetFont(WPARAM wp, LPARAM lp) {
    DefWindowProc(WM_SETFONT, wp, lp);
    OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wp)));
    return 0;
}

LRESULT CDialog::OnGetDefIdMsg(WPARAM, LPARAM) { return MAKELONG(m_nDefID, DC_HASDEFID); }

// Only plain and default push buttons swap styles; owner-drawn buttons and other types keep
// theirs. Setting the same id again clears the style and puts it back.
LRESULT CDialog::OnSetDefIdMsg(WPARAM wp, LPARAM) {
    UINT old = m_nDefID;
    m_nDefID = static_cast<UINT>(wp);
    // The default button shows as such (BS_DEFPUSHBUTTON), the old one not.
    if (HWND o = ::GetDlgItem(m_hWnd, static_cast<int>(old)))
        if ((GetWindowLongPtr(o, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) ::SendMessage(o, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (HWND n = ::GetDlgItem(m_hWnd, static_cast<int>(m_nDefID)))
        if ((GetWindowLongPtr(n, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON) ::SendMessage(n, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    return TRUE;
}

LRESULT CDialog::OnNextDlgCtlMsg(WPARAM wp, LPARAM lp) {
    // lParam decides what wParam means: with a nonzero lParam it is the control to go to,
    // otherwise a direction, where nonzero means backwards.
    HWND target = lp ? reinterpret_cast<HWND>(wp) : ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), wp != 0);
    GotoControl(target);
    return 0;
}

// Handles key messages for the dialog and its descendants; TRUE means IsDialogMessage has used the
// key up.
BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (!pMsg || !m_hWnd) return FALSE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    // A dialog inside another (a property page) leaves the keys to the outer one.
    if ((GetStyle() & WS_CHILD) && (GetStyle() & DS_CONTROL)) return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl) ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->GetSafeHwnd()), 1);
}
void CDialog::SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }
void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}
// Returns the lowest checked id in the range, or 0 when none is checked, so 0 cannot serve as a
// button id here.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id)) return id;
    return 0;
}

CWnd* CDialog::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return CWnd::FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl ? pWndCtl->GetSafeHwnd() : nullptr, bPrevious));
}

CWnd* CDialog::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return CWnd::FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl ? pWndCtl->GetSafeHwnd() : nullptr, bPrevious));
}

namespace win32ui {

// Returns the previous responder so that a test can put it back afterwards. An empty one switches
// the automatic answers off.
DialogResponder SetDialogResponder(DialogResponder responder) {
    std::lock_guard lk(g_responderLock);
    DialogResponder old = std::move(Responder());
    Responder() = std::move(responder);
    return old;
}

// An existing button is clicked, so that it does its own work too, such as toggling a check box.
// Without one the dialog still gets the command, with a null lParam.
void ClickDlgItem(HWND hDlg, int id) {
    HWND b = GetDlgItem(hDlg, id);
    if (b)
        SendMessage(b, BM_CLICK, 0, 0);
    else
        SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

} // namespace win32ui
