// Keyboard layouts and input contexts on Qt's input method.
//
// The layouts are those the input offers: the edition's Chinese layout
// ("00000404" traditional, "00000804" simplified) with the input method on,
// and US English ("00000409") with it off. Activating a layout switches the
// input method of the focused window's widget (Qt's per-widget input-method
// attribute) and tells the window with WM_INPUTLANGCHANGE. An input context
// per window (ImmGetContext) holds its open status the same way; a window
// associated with no context gets no input method.
#include "core/wndcore.h"
#include "win32/encoding.h"
#include "win32/winerror.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace win32ui {

namespace {

constexpr WORD kEnglishUs = 0x0409;

WORD EditionLanguage() {
    switch (win32::GetACP()) {
    case 936: return 0x0804;
    case 950: return 0x0404;
    default: return kEnglishUs;
    }
}

HKL LayoutOf(WORD lang) { return reinterpret_cast<HKL>(static_cast<uintptr_t>(MAKELONG(lang, lang))); }
WORD LangOf(HKL hkl) { return static_cast<WORD>(reinterpret_cast<uintptr_t>(hkl) & 0xFFFF); }

struct Layouts {
    std::mutex m;
    std::unordered_map<DWORD, WORD> active;  // thread -> language
};
Layouts& L() {
    static auto* l = new Layouts;
    return *l;
}

WORD ActiveLang() {
    std::lock_guard lk(L().m);
    auto it = L().active.find(CurrentThreadId());
    return it == L().active.end() ? EditionLanguage() : it->second;
}

bool KnownLang(WORD lang) { return lang == kEnglishUs || lang == EditionLanguage(); }

QWidget* PeerWidgetOf(HWND h) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(h);
    return r ? r->peer.data() : nullptr;
}

// The widget that takes typing for `h` (its focus proxy or focused inner widget).
void SetInputMethod(HWND h, bool on) {
    if (!QtAvailable() || !IsUiThread() || !h) return;
    QWidget* w = PeerWidgetOf(h);
    if (!w) return;
    w->setAttribute(Qt::WA_InputMethodEnabled, on);
    if (QWidget* f = QApplication::focusWidget())
        if (f == w || w->isAncestorOf(f)) f->setAttribute(Qt::WA_InputMethodEnabled, on);
    if (QGuiApplication::inputMethod()) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

// Input contexts: the handle is the window's; open = input method on.
struct Context {
    bool open = true;
    bool none = false;  // associated with no context
};
std::unordered_map<HWND, Context>& Contexts() {
    static auto* m = new std::unordered_map<HWND, Context>;
    return *m;
}

HWND WindowOfContext(HIMC himc) { return reinterpret_cast<HWND>(himc); }

} // namespace

} // namespace win32ui

using namespace win32ui;

BOOL GetKeyboardLayoutName(LPSTR pwszKLID) {
    if (!pwszKLID) return FALSE;
    std::snprintf(pwszKLID, KL_NAMELENGTH, "%08X", static_cast<unsigned>(ActiveLang()));
    return TRUE;
}

HKL GetKeyboardLayout(DWORD idThread) {
    if (idThread == 0 || idThread == CurrentThreadId()) return LayoutOf(ActiveLang());
    std::lock_guard lk(L().m);
    auto it = L().active.find(idThread);
    return LayoutOf(it == L().active.end() ? EditionLanguage() : it->second);
}

int GetKeyboardLayoutList(int nBuff, HKL* lpList) {
    WORD langs[2] = {EditionLanguage(), kEnglishUs};
    int n = langs[0] == kEnglishUs ? 1 : 2;
    if (nBuff <= 0 || !lpList) return n;
    int k = std::min(n, nBuff);
    for (int i = 0; i < k; ++i) lpList[i] = LayoutOf(langs[i]);
    return k;
}

HKL ActivateKeyboardLayout(HKL hkl, UINT) {
    WORD lang;
    WORD before = ActiveLang();
    if (hkl == reinterpret_cast<HKL>(static_cast<uintptr_t>(HKL_NEXT)) || hkl == reinterpret_cast<HKL>(static_cast<uintptr_t>(HKL_PREV)))
        lang = before == kEnglishUs ? EditionLanguage() : kEnglishUs;
    else
        lang = LangOf(hkl);
    if (!KnownLang(lang)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    {
        std::lock_guard lk(L().m);
        L().active[CurrentThreadId()] = lang;
    }
    HWND focus = GetFocus();
    if (focus) {
        auto it = Contexts().find(focus);
        bool contextOff = it != Contexts().end() && (it->second.none || !it->second.open);
        SetInputMethod(focus, lang != kEnglishUs && !contextOff);
        if (lang != before) SendMessage(focus, WM_INPUTLANGCHANGE, 0, reinterpret_cast<LPARAM>(LayoutOf(lang)));
    }
    return LayoutOf(before);
}

HKL LoadKeyboardLayout(LPCSTR pwszKLID, UINT Flags) {
    if (!pwszKLID || std::strlen(pwszKLID) != 8) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    char* end = nullptr;
    unsigned long id = std::strtoul(pwszKLID, &end, 16);
    if (!end || *end) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    WORD lang = static_cast<WORD>(id & 0xFFFF);
    // A layout the input does not have gives the edition's own (KLF_SUBSTITUTE_OK
    // or not: the program only switches between these two).
    if (!KnownLang(lang)) lang = EditionLanguage();
    HKL hkl = LayoutOf(lang);
    if (Flags & KLF_ACTIVATE) ActivateKeyboardLayout(hkl, Flags);
    return hkl;
}

HIMC ImmGetContext(HWND hWnd) {
    if (!IsWindow(hWnd)) return nullptr;
    auto it = Contexts().find(hWnd);
    if (it != Contexts().end() && it->second.none) return nullptr;
    return reinterpret_cast<HIMC>(hWnd);
}

BOOL ImmReleaseContext(HWND, HIMC) { return TRUE; }

BOOL ImmGetOpenStatus(HIMC hIMC) {
    HWND h = WindowOfContext(hIMC);
    if (!IsWindow(h)) return FALSE;
    auto it = Contexts().find(h);
    bool open = it == Contexts().end() ? true : it->second.open;
    return open && ActiveLang() != kEnglishUs ? TRUE : FALSE;
}

BOOL ImmSetOpenStatus(HIMC hIMC, BOOL fOpen) {
    HWND h = WindowOfContext(hIMC);
    if (!IsWindow(h)) return FALSE;
    Contexts()[h].open = fOpen != FALSE;
    SetInputMethod(h, fOpen && ActiveLang() != kEnglishUs);
    return TRUE;
}

HIMC ImmAssociateContext(HWND hWnd, HIMC hIMC) {
    if (!IsWindow(hWnd)) return nullptr;
    Context& c = Contexts()[hWnd];
    HIMC before = c.none ? nullptr : reinterpret_cast<HIMC>(hWnd);
    c.none = hIMC == nullptr;
    SetInputMethod(hWnd, !c.none && c.open && ActiveLang() != kEnglishUs);
    return before;
}
