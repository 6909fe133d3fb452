// Last error per thread, message boxes through the responder, edition test.
#include "qvcommon/qvcommon.h"

#include "qvlog/qvlog.h"
#include "win32/cstring.h"
#include "win32/encoding.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Keeps a last error for each thread and sends every message box through one replaceable
// responder. Setting an error code looks up its string resource and fills in the texts at once, so
// later reads need no lookup. The public show functions only prepare a text and pass it to
// ShowBox, which adds the caption and default answer, calls the responder and checks its reply.
// The responder and caption are shared by all threads under g_mu, while the last error is
// thread-local and needs no lock.
constexpr UINT kAppTitleId = 57344;

struct LastError {
    int code = 0;
    std::string text;
};

thread_local LastError t_error;

// The text of string resource `id` through the window layer's string loading
// (the resource module installs the loader); false and `out` empty when there
// is none.
bool FindString(UINT id, std::string& out) {
    CString text;
    // A string that exists but is empty counts as missing, so callers use their fallback text.
    const bool found = text.LoadString(id) && !text.IsEmpty();
    out = found ? text.str() : std::string();
    return found;
}

// Guards the three variables below. It is not recursive, so no code may call a responder or
// another locking function while holding it.
std::mutex g_mu;
QvMessageResponder g_responder;
std::string g_caption;
// Tells a caption deliberately set to empty from one never set; only the latter falls back to the
// application title.
bool g_captionSet = false;

CQVLog& Log() {
    // Created on first use and never deleted, so it can still be written to while static objects
    // are being destroyed at exit.
    static CQVLog* log = new CQVLog("qvCommon");
    return *log;
}

// "%s" takes the next text (empty when there is none) and "%%" is a percent
// sign; every other character, other '%' sequences included, stays as written,
// so a text of any shape can never read arguments that were not given.
std::string FormatTexts(const std::string& format, LPCTSTR a1, LPCTSTR a2) {
    LPCTSTR args[2] = {a1, a2};
    int next = 0;
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                if (next < 2 && args[next])
                    out += args[next];
                // The position advances even for a null or absent text, so later texts keep their
                // places: "%s-%s" with null and "B" gives "-B", and a third "%s" gives nothing.
                ++next;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

// Length of the longest prefix of UTF-8 `s` of at most `max` bytes that ends
// on a character boundary.
size_t Utf8Prefix(const std::string& s, size_t max) {
    return win32::Utf8Boundary(s, max);
}

int ShowBox(HWND owner, std::string text, UINT type) {
    QvMessageBox box;
    box.owner = owner;
    box.caption = qvGetCaption();
    box.text = std::move(text);
    box.type = type;
    box.defaultAnswer = qvDefaultAnswer(type);
    QvMessageResponder responder;
    {
        std::lock_guard<std::mutex> lock(g_mu);
        // The responder is copied and called after the lock is released. A box can stay open for
        // long, and its responder may itself show a box or change the caption, which would
        // deadlock under the lock.
        responder = g_responder;
    }
    if (!responder) {
        std::fprintf(stderr, "[message box] %s: %s (answered %d)\n", box.caption.c_str(), box.text.c_str(),
                     box.defaultAnswer);
        Log().Write(QVLOG_INFO, "qvShowMessageStr: %s (answered %d)", box.text.c_str(), box.defaultAnswer);
        return box.defaultAnswer;
    }
    int answer = responder(box);
    // The answer is compared with the buttons of this box type, so callers never receive an id
    // they did not offer: IDYES from a plain OK box is logged and becomes the default answer.
    int buttons[3];
    int n = qvMessageButtons(type, buttons);
    for (int i = 0; i < n; ++i)
        if (buttons[i] == answer)
            return answer;
    Log().Write(QVLOG_WARN, "qvShowMessageStr: answer %d is not a button of type %u; taken as %d", answer, type,
                box.defaultAnswer);
    return box.defaultAnswer;
}

} // namespace

void _qvSetErrCode(int nErrCode, LPCTSTR pszArg1, LPCTSTR pszArg2) {
    t_error.code = nErrCode;
    std::string format;
    // Code 0 clears the text. A code without a string, say 99999, gives "Error 99999" and the two
    // texts are dropped.
    if (nErrCode != 0 && FindString(static_cast<UINT>(nErrCode), format))
        t_error.text = FormatTexts(format, pszArg1, pszArg2);
    else if (nErrCode != 0)
        t_error.text = "Error " + std::to_string(nErrCode);
    else
        t_error.text.clear();
}

void qvSetErrText(int nErrCode, LPCTSTR pszText) {
    t_error.code = nErrCode;
    t_error.text = pszText ? pszText : "";
}

void qvResetErrCode() {
    t_error.code = 0;
    t_error.text.clear();
}

int qvGetErrCode() { return t_error.code; }

std::string qvGetErrText() { return t_error.text; }

int qvGetErrString(LPTSTR pszBuf, int nSize) {
    if (pszBuf && nSize > 0) {
        // One byte is reserved for the terminator, so nSize 1 yields an empty string. A null
        // buffer or a size below 1 copies nothing, but the code is still returned.
        size_t n = Utf8Prefix(t_error.text, static_cast<size_t>(nSize - 1));
        std::memcpy(pszBuf, t_error.text.data(), n);
        pszBuf[n] = '\0';
    }
    return t_error.code;
}

QvMessageResponder qvSetMessageResponder(QvMessageResponder responder) {
    std::lock_guard<std::mutex> lock(g_mu);
    // Swapped under one lock, so the function returned is exactly the one replaced and can be put
    // back later.
    QvMessageResponder previous = std::move(g_responder);
    g_responder = std::move(responder);
    return previous;
}

void qvSetCaption(LPCTSTR pszCaption) {
    std::lock_guard<std::mutex> lock(g_mu);
    g_caption = pszCaption ? pszCaption : "";
    g_captionSet = true;
}

std::string qvGetCaption() {
    {
        std::lock_guard<std::mutex> lock(g_mu);
        if (g_captionSet)
            return g_caption;
    }
    std::string title;
    FindString(kAppTitleId, title);
    return title;
}

int qvMessageButtons(UINT nType, int buttons[3]) {
    // The window layer may fill up to four entries while callers supply room for three, so the
    // list goes through a local array and is cut to three.
    int all[4];
    int n = win32ui::MessageBoxButtons(nType, all);
    for (int i = 0; i < n && i < 3; ++i)
        buttons[i] = all[i];
    return n < 3 ? n : 3;
}

int qvDefaultAnswer(UINT nType) { return win32ui::MessageBoxDefault(nType); }

void qvUseWindowMessageBoxes() {
    // Replaces any responder installed before, and the previous one is not kept. An empty caption
    // is passed on as null.
    qvSetMessageResponder([](const QvMessageBox& box) {
        return ::MessageBox(box.owner, box.text.c_str(), box.caption.empty() ? nullptr : box.caption.c_str(), box.type);
    });
}

int qvShowMessageStr(HWND hOwner, LPCTSTR pszText, UINT nType) {
    return ShowBox(hOwner, pszText ? pszText : "", nType);
}

int qvShowMessage(HWND hOwner, UINT nID, UINT nType, ...) {
    std::string format;
    std::string text;
    if (!FindString(nID, format)) {
        text = "Message " + std::to_string(nID);
    } else {
        va_list args;
        va_start(args, nType);
        // The arguments are walked twice, first to measure and then to write, and a va_list cannot
        // be reused after vsnprintf, hence the copy.
        va_list copy;
        va_copy(copy, args);
        int n = std::vsnprintf(nullptr, 0, format.c_str(), copy);
        va_end(copy);
        if (n >= 0) {
            // vsnprintf also writes a terminator, so a 5-character text needs 6 bytes; the resize
            // afterwards removes the extra one.
            text.assign(static_cast<size_t>(n) + 1, '\0');
            std::vsnprintf(text.data(), text.size(), format.c_str(), args);
            text.resize(static_cast<size_t>(n));
        } else {
            text = format;
        }
        va_end(args);
    }
    return ShowBox(hOwner, std::move(text), nType);
}

int qvShowErrMessage(HWND hOwner, UINT nType) {
    if ((nType & MB_ICONMASK) == 0)
        nType |= MB_ICONSTOP;
    // The text is passed by value, so an error set while the box is open does not change what it
    // shows. Showing the error does not clear it.
    return ShowBox(hOwner, t_error.text, nType);
}

BOOL IsTraditionChinese() { return IsTraditionalStringResources(); }
