// The clipboard: a process-wide store of formats, mirrored to Qt's clipboard
// (text and the registered formats) so that other programs see it.
#include "core/wndcore.h"
#include "win32/clipboard.h"
#include "win32/encoding.h"
#include "win32/winerror.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>
#include <map>

namespace win32ui {
namespace {

// Keeps a process-wide clipboard that one thread at a time may hold open. OpenClipboard records
// the calling thread, EmptyClipboard frees the old blocks and takes ownership for the opening
// window, SetClipboardData fills the store, and CloseClipboard hands changed contents to Qt's
// clipboard. Reading goes through the store first, then delayed rendering by the owner, then
// conversion between the two text forms, and reaches the desktop's clipboard only while the store
// is empty. The mutex guards the state but is not recursive, so messages to windows are sent with
// it released. The store owns its blocks and frees them when they are replaced or emptied.
struct Clip {
    std::mutex m;
    DWORD openThread = 0;
    HWND openWnd = nullptr;
    HWND owner = nullptr;
    std::vector<std::pair<UINT, HGLOBAL>> data;   // in the order they were set
    bool changed = false;
    std::map<UINT, std::string> names;
};

// Allocated once and never destroyed, so calls made while static objects are being torn down still
// find a valid store.
Clip& C() {
    static auto* c = new Clip;
    return *c;
}

const char* kMimePrefix = "application/x-sorvik-clipboard-";

HGLOBAL MakeGlobal(const void* bytes, size_t n) {
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, n);
    if (!g) return nullptr;
    if (void* p = GlobalLock(g)) {
        if (n) std::memcpy(p, bytes, n);
        GlobalUnlock(g);
    }
    return g;
}

// Copies the entire block by its GlobalSize, which may include a terminator and bytes after it;
// text callers cut at the first NUL themselves.
std::string GlobalBytes(HGLOBAL g) {
    if (!g) return std::string();
    SIZE_T n = GlobalSize(g);
    const void* p = GlobalLock(g);
    std::string s(static_cast<const char*>(p), p ? n : 0);
    GlobalUnlock(g);
    return s;
}

// Null has two meanings here: the format is absent, or it is promised with a null block. Callers
// that must tell them apart ask Has first.
HGLOBAL Find(Clip& c, UINT fmt) {
    for (auto& [f, g] : c.data)
        if (f == fmt) return g;
    return nullptr;
}

bool Has(Clip& c, UINT fmt) {
    for (auto& [f, g] : c.data)
        if (f == fmt) return true;
    return false;
}

// Replacing a format keeps its place in the enumeration order; a new one goes to the end. The
// store owns g from here on.
void Put(Clip& c, UINT fmt, HGLOBAL g) {
    for (auto& [f, old] : c.data)
        if (f == fmt) {
            // Setting the same handle again must not free it, or the entry would point at a
            // released block.
            if (old && old != g) GlobalFree(old);
            old = g;
            return;
        }
    c.data.emplace_back(fmt, g);
}

// Qt's clipboard is touched on the UI thread only; on other threads the calls work with the store
// alone.
bool QtClipboardUsable() { return IsUiThread() && QGuiApplication::clipboard(); }

std::string TextOf(const std::string& bytes) {
    size_t z = bytes.find('\0');
    return z == std::string::npos ? bytes : bytes.substr(0, z);
}

// Text and registered formats offered by the desktop's clipboard when our
// store does not hold the format.
HGLOBAL FromQt(Clip& c, UINT fmt) {
    if (!QtClipboardUsable()) return nullptr;
    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    if (!md) return nullptr;
    if (fmt == CF_TEXT || fmt == CF_UNICODETEXT) {
        if (!md->hasText()) return nullptr;
        QByteArray u8 = md->text().toUtf8();
        // The extra byte takes in the terminator that QByteArray keeps after its data, so "abc"
        // gives a block of 4 bytes. CF_TEXT holds UTF-8 here.
        if (fmt == CF_TEXT) return MakeGlobal(u8.constData(), static_cast<size_t>(u8.size()) + 1);
        std::u16string w = win32::Utf8ToUtf16(std::string_view(u8.constData(), static_cast<size_t>(u8.size())));
        // The copy below goes by size(), which leaves out the terminator, so one is added as a
        // real element: "hi" becomes 3 units, 6 bytes.
        w.push_back(u'\0');
        return MakeGlobal(w.data(), w.size() * sizeof(char16_t));
    }
    // Only registered formats have a name to build a MIME type from; other non-text formats end
    // here with null.
    auto it = c.names.find(fmt);
    if (it == c.names.end()) return nullptr;
    QString mime = QString::fromLatin1(kMimePrefix) + QString::fromStdString(it->second);
    if (!md->hasFormat(mime)) return nullptr;
    QByteArray b = md->data(mime);
    return MakeGlobal(b.constData(), static_cast<size_t>(b.size()));
}

// Runs from CloseClipboard with the lock held. Off the UI thread it returns before clearing the
// changed flag, so the contents stay pending for a later close on the UI thread.
void Publish(Clip& c) {
    if (!QtClipboardUsable() || !c.changed) return;
    c.changed = false;
    auto* md = new QMimeData;
    bool any = false;
    // CF_TEXT wins when both text forms hold a block; a promised CF_TEXT is null and lets the
    // UTF-16 form be used.
    if (HGLOBAL t = Find(c, CF_TEXT)) {
        md->setText(QString::fromUtf8(TextOf(GlobalBytes(t)).c_str()));
        any = true;
    } else if (HGLOBAL u = Find(c, CF_UNICODETEXT)) {
        std::string b = GlobalBytes(u);
        // The division drops an odd last byte: 7 bytes give 3 units.
        std::u16string w(reinterpret_cast<const char16_t*>(b.data()), b.size() / 2);
        size_t z = w.find(u'\0');
        if (z != std::u16string::npos) w.resize(z);
        md->setText(QString::fromUtf16(w.data(), static_cast<qsizetype>(w.size())));
        any = true;
    }
    for (auto& [f, g] : c.data) {
        auto it = c.names.find(f);
        if (it == c.names.end() || !g) continue;
        std::string b = GlobalBytes(g);
        md->setData(QString::fromLatin1(kMimePrefix) + QString::fromStdString(it->second), QByteArray(b.data(), static_cast<qsizetype>(b.size())));
        any = true;
    }
    // setMimeData takes ownership of md, so it is deleted here only when there was nothing to hand
    // over.
    if (any)
        QGuiApplication::clipboard()->setMimeData(md);
    else
        delete md;
}

bool OpenedByMe(Clip& c) { return c.openThread != 0 && c.openThread == CurrentThreadId(); }

} // namespace
} // namespace win32ui

using namespace win32ui;

UINT RegisterClipboardFormat(LPCSTR name) {
    UINT id = RegisterWindowMessage(name);  // one table with the registered messages, as on Windows
    if (!id) return 0;
    Clip& c = C();
    std::lock_guard lk(c.m);
    // emplace leaves an existing entry alone, so the name first registered for an id stays.
    c.names.emplace(id, name);
    return id;
}

int GetClipboardFormatName(UINT format, LPSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    Clip& c = C();
    std::lock_guard lk(c.m);
    auto it = c.names.find(format);
    if (it == c.names.end()) {
        buffer[0] = 0;
        return 0;
    }
    // One place is kept for the terminator: a name of 9 characters with maxCount 5 gives n = 4,
    // and the returned length does not count the NUL.
    int n = std::min<int>(static_cast<int>(it->second.size()), maxCount - 1);
    std::memcpy(buffer, it->second.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

BOOL OpenClipboard(HWND owner) {
    Clip& c = C();
    std::lock_guard lk(c.m);
    // The thread that already has it open may open it again, which only replaces openWnd. Opens
    // are not counted, so a single CloseClipboard ends them all.
    if (c.openThread && c.openThread != CurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    c.openThread = CurrentThreadId();
    c.openWnd = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    Clip& c = C();
    std::lock_guard lk(c.m);
    if (!OpenedByMe(c)) {
        SetLastError(1418);  // ERROR_CLIPBOARD_NOT_OPEN
        return FALSE;
    }
    Publish(c);
    c.openThread = 0;
    c.openWnd = nullptr;
    return TRUE;
}

BOOL EmptyClipboard() {
    Clip& c = C();
    HWND oldOwner;
    {
        std::lock_guard lk(c.m);
        if (!OpenedByMe(c)) {
            SetLastError(1418);
            return FALSE;
        }
        for (auto& [f, g] : c.data)
            if (g) GlobalFree(g);
        c.data.clear();
        oldOwner = c.owner;
        // Ownership changes here and not in SetClipboardData; it is null when the clipboard was
        // opened without a window.
        c.owner = c.openWnd;
        c.changed = false;
        // An empty store lets GetClipboardData fall back to the desktop, which would otherwise
        // bring the old contents back.
        if (QtClipboardUsable()) QGuiApplication::clipboard()->clear();
    }
    // Sent after the lock is released, because the old owner's window procedure may call clipboard
    // functions that take it.
    if (oldOwner && oldOwner != c.openWnd && IsWindow(oldOwner)) SendMessage(oldOwner, WM_DESTROYCLIPBOARD, 0, 0);
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE mem) {
    Clip& c = C();
    std::lock_guard lk(c.m);
    if (!OpenedByMe(c)) {
        SetLastError(1418);
        return nullptr;
    }
    if (format == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A null mem is stored as a promise: the owner is asked for the data with WM_RENDERFORMAT when
    // somebody reads it.
    Put(c, format, static_cast<HGLOBAL>(mem));
    c.changed = true;
    return mem;
}

HANDLE GetClipboardData(UINT format) {
    Clip& c = C();
    HWND renderOwner = nullptr;
    {
        std::lock_guard lk(c.m);
        if (!OpenedByMe(c)) {
            SetLastError(1418);
            return nullptr;
        }
        if (Has(c, format)) {
            HGLOBAL g = Find(c, format);
            if (g) return g;
            renderOwner = c.owner;  // delayed rendering
        }
    }
    if (renderOwner && IsWindow(renderOwner)) {
        // The owner's handler is expected to store the block while this call runs; whatever Find
        // then sees is the answer, null if nothing was stored.
        SendMessage(renderOwner, WM_RENDERFORMAT, format, 0);
        std::lock_guard lk(c.m);
        return Find(c, format);
    }
    std::lock_guard lk(c.m);
    // Text in the other form, converted as Windows does.
    if (format == CF_TEXT && Find(c, CF_UNICODETEXT)) {
        std::string b = GlobalBytes(Find(c, CF_UNICODETEXT));
        std::u16string w(reinterpret_cast<const char16_t*>(b.data()), b.size() / 2);
        size_t z = w.find(u'\0');
        if (z != std::u16string::npos) w.resize(z);
        std::string u8 = win32::Utf16ToUtf8(w);
        HGLOBAL g = MakeGlobal(u8.c_str(), u8.size() + 1);
        // Storing the converted block gives it an owner that frees it later, and the next request
        // finds it directly. From then on it is also counted and enumerated.
        Put(c, CF_TEXT, g);
        return g;
    }
    if (format == CF_UNICODETEXT && Find(c, CF_TEXT)) {
        std::u16string w = win32::Utf8ToUtf16(TextOf(GlobalBytes(Find(c, CF_TEXT))));
        w.push_back(u'\0');
        HGLOBAL g = MakeGlobal(w.data(), w.size() * sizeof(char16_t));
        Put(c, CF_UNICODETEXT, g);
        return g;
    }
    if (c.data.empty()) {
        HGLOBAL g = FromQt(c, format);
        if (g) Put(c, format, g);
        return g;
    }
    return nullptr;
}

// Needs no open clipboard and renders nothing: a promised format counts as available, and so does
// either text form when the other is there.
BOOL IsClipboardFormatAvailable(UINT format) {
    Clip& c = C();
    std::lock_guard lk(c.m);
    if (Has(c, format)) return TRUE;
    if ((format == CF_TEXT && Has(c, CF_UNICODETEXT)) || (format == CF_UNICODETEXT && Has(c, CF_TEXT))) return TRUE;
    if (!c.data.empty() || !QtClipboardUsable()) return FALSE;
    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    if (!md) return FALSE;
    if (format == CF_TEXT || format == CF_UNICODETEXT) return md->hasText() ? TRUE : FALSE;
    auto it = c.names.find(format);
    return it != c.names.end() && md->hasFormat(QString::fromLatin1(kMimePrefix) + QString::fromStdString(it->second)) ? TRUE : FALSE;
}

UINT EnumClipboardFormats(UINT format) {
    Clip& c = C();
    std::lock_guard lk(c.m);
    if (!OpenedByMe(c)) {
        SetLastError(1418);
        return 0;
    }
    // Zero starts the walk and each result is passed back in. With formats 1 and 13 stored, 0
    // gives 1, 1 gives 13 and 13 gives 0. An unknown format also ends with 0.
    bool next = format == 0;
    for (auto& [f, g] : c.data) {
        if (next) return f;
        if (f == format) next = true;
    }
    return 0;
}

int CountClipboardFormats() {
    Clip& c = C();
    std::lock_guard lk(c.m);
    // Promised formats are counted, while formats that only the desktop offers are not.
    return static_cast<int>(c.data.size());
}

HWND GetClipboardOwner() {
    Clip& c = C();
    std::lock_guard lk(c.m);
    return c.owner && IsWindow(c.owner) ? c.owner : nullptr;
}

HWND GetOpenClipboardWindow() {
    Clip& c = C();
    std::lock_guard lk(c.m);
    // May be null while the clipboard is open, since OpenClipboard accepts a null window.
    return c.openThread ? c.openWnd : nullptr;
}
