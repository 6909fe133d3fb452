// Message boxes: the responder, the answer nobody gave, and real boxes on
// QMessageBox over the owner.
#include "core/wndcore.h"
#include "win32/app.h"
#include "win32/encoding.h"
#include "win32/msgbox.h"
#include "win32/wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

// Turns a message box request into the id of one button. MessageBox asks the installed responder
// first, then shows a QMessageBox on the user-interface thread, or logs the text and returns the
// default answer when nobody can respond. The Afx and CWnd variants only pick an owner, caption or
// text and pass the call on. MessageBoxButtons is the one table of button sets, used for drawing,
// for checking a responder's answer and for finding the default. This mutex guards the responder
// and the log.
std::mutex g_lock;
// Atomic because NobodyToAnswer reads it without taking g_lock.
std::atomic<bool> g_shownOffscreen{false};

win32ui::MessageBoxResponder& Responder() {
    static auto* r = new win32ui::MessageBoxResponder;
    return *r;
}

// Callers hold g_lock while they use the reference. Like the responder, the list is never
// destroyed.
std::vector<std::string>& Log() {
    static auto* l = new std::vector<std::string>;
    return *l;
}

// The texts are UTF-8, simplified Chinese under CP_GB2312 and traditional otherwise. In Qt the "&"
// makes the next letter the button's shortcut key.
const char* ButtonText(int id) {
    bool cn = win32::GetACP() == CP_GB2312;
    switch (id) {
    case IDOK: return cn ? "确定" : "確定";
    case IDCANCEL: return "取消";
    case IDABORT: return "中止(&A)";
    case IDRETRY: return cn ? "重试(&R)" : "重試(&R)";
    case IDIGNORE: return cn ? "忽略(&I)" : "略過(&I)";
    case IDYES: return "是(&Y)";
    case IDNO: return "否(&N)";
    case IDTRYAGAIN: return cn ? "重试(&T)" : "再試一次(&T)";
    case IDCONTINUE: return cn ? "继续(&C)" : "繼續(&C)";
    default: return "?";
    }
}

QWidget* PeerOfOwner(HWND owner) {
    if (!owner) return nullptr;
    HWND top = GetAncestor(owner, GA_ROOT);
    std::lock_guard lk(win32ui::TreeLock());
    win32ui::WindowRec* r = win32ui::Lookup(top);
    return r ? r->peer.data() : nullptr;
}

int ShowReal(const win32ui::MessageBoxEvent& ev) {
    int buttons[4];
    int n = win32ui::MessageBoxButtons(ev.type, buttons);
    QMessageBox box(PeerOfOwner(ev.owner));
    box.setWindowTitle(QString::fromUtf8(ev.caption.c_str()));
    box.setText(QString::fromUtf8(ev.text.c_str()));
    switch (ev.type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    // With custom buttons the value returned by exec() is not a Win32 id, so the clicked button is
    // looked up here by its pointer.
    std::vector<std::pair<QAbstractButton*, int>> map;
    for (int i = 0; i < n; ++i) {
        QMessageBox::ButtonRole role = (buttons[i] == IDCANCEL || buttons[i] == IDNO || buttons[i] == IDABORT) ? QMessageBox::RejectRole
                                                                                                             : QMessageBox::AcceptRole;
        QPushButton* b = box.addButton(QString::fromUtf8(ButtonText(buttons[i])), role);
        map.emplace_back(b, buttons[i]);
        if (buttons[i] == ev.defaultAnswer) box.setDefaultButton(b);
        // Esc and the window's close button act as this button: Cancel where there is one, or the
        // only button of a plain OK box.
        if (buttons[i] == IDCANCEL || (n == 1)) box.setEscapeButton(b);
    }
    if (ev.type & (MB_TOPMOST | MB_SYSTEMMODAL)) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (auto& [b, id] : map)
        if (b == clicked) return id;
    // Reached when no button of the box was clicked: Cancel if the box offers it, otherwise the
    // default answer.
    for (int i = 0; i < n; ++i)
        if (buttons[i] == IDCANCEL) return IDCANCEL;
    return ev.defaultAnswer;
}

} // namespace

namespace win32ui {

// Returns the number of buttons and fills only that many entries of b. Their order matters,
// because MessageBoxDefault picks by position. A type not listed gets a single OK.
int MessageBoxButtons(UINT type, int b[4]) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: b[0] = IDOK; b[1] = IDCANCEL; return 2;
    case MB_ABORTRETRYIGNORE: b[0] = IDABORT; b[1] = IDRETRY; b[2] = IDIGNORE; return 3;
    case MB_YESNOCANCEL: b[0] = IDYES; b[1] = IDNO; b[2] = IDCANCEL; return 3;
    case MB_YESNO: b[0] = IDYES; b[1] = IDNO; return 2;
    case MB_RETRYCANCEL: b[0] = IDRETRY; b[1] = IDCANCEL; return 2;
    case MB_CANCELTRYCONTINUE: b[0] = IDCANCEL; b[1] = IDTRYAGAIN; b[2] = IDCONTINUE; return 3;
    default: b[0] = IDOK; return 1;
    }
}

int MessageBoxDefault(UINT type) {
    int b[4];
    int n = MessageBoxButtons(type, b);
    // The default-button bits shifted by 8 give an index from 0. MB_YESNO with MB_DEFBUTTON2 gives
    // 1, thus IDNO; MB_OK with MB_DEFBUTTON2 also gives 1, but there is just one button, so IDOK
    // is used.
    int which = static_cast<int>((type & MB_DEFMASK) >> 8);
    return which < n ? b[which] : b[0];
}

MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder) {
    std::lock_guard lk(g_lock);
    MessageBoxResponder old = std::move(Responder());
    Responder() = std::move(responder);
    return old;
}

bool NobodyToAnswer() {
    // A plain QCoreApplication cannot show widgets, so it counts as nobody. This test comes first
    // so that the platform name is asked only of a running widget application.
    if (!QtAvailable() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    QString p = QGuiApplication::platformName();
    return (p == QLatin1String("offscreen") || p == QLatin1String("minimal")) && !g_shownOffscreen.load();
}

// Returns the earlier setting so a caller can restore it.
bool ShowModalWindowsOffscreen(bool show) { return g_shownOffscreen.exchange(show); }

std::vector<std::string> TakeModalLog() {
    std::lock_guard lk(g_lock);
    std::vector<std::string> out;
    // Swapping hands over the lines and empties the log in one step under the lock, so no line is
    // lost or returned twice.
    out.swap(Log());
    return out;
}

// Takes g_lock itself, so it must not be called with that lock held.
void LogModal(const std::string& line) {
    std::fprintf(stderr, "win32ui: %s\n", line.c_str());
    std::lock_guard lk(g_lock);
    Log().push_back(line);
}

} // namespace win32ui

int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    win32ui::MessageBoxEvent ev;
    ev.owner = hWnd;
    ev.text = lpText ? lpText : "";
    // A null caption becomes the word for "error" in the current language, whereas an empty one
    // stays empty.
    ev.caption = lpCaption ? lpCaption : (win32::GetACP() == CP_GB2312 ? "错误" : "錯誤");
    ev.type = uType;
    ev.defaultAnswer = win32ui::MessageBoxDefault(uType);
    win32ui::MessageBoxResponder responder;
    {
        std::lock_guard lk(g_lock);
        // Copied so that the lock is free while the responder runs, which may itself log or
        // install another responder.
        responder = Responder();
    }
    int buttons[4];
    int n = win32ui::MessageBoxButtons(uType, buttons);
    auto valid = [&](int id) {
        for (int i = 0; i < n; ++i)
            if (buttons[i] == id) return true;
        return false;
    };
    // Asked for on a worker thread, the box is shown by the user-interface
    // thread while the worker waits for the answer (answering messages sent
    // to it meanwhile).
    if (!win32ui::IsUiThread() && (responder || !win32ui::NobodyToAnswer())) {
        // If the hand-over fails, the code below answers on this thread, through the responder or
        // with the logged default.
        int r = 0;
        if (win32ui::RunOnUiThreadAndWait([&] { r = MessageBox(hWnd, lpText, lpCaption, uType); })) return r;
    }
    if (responder) {
        int r = responder(ev);
        // An id the box does not offer is replaced by the default: IDYES for an MB_OK box becomes
        // IDOK.
        return valid(r) ? r : ev.defaultAnswer;
    }
    if (win32ui::NobodyToAnswer() || !win32ui::IsUiThread()) {
        win32ui::LogModal("message box \"" + ev.caption + "\": " + ev.text + " -> default answer " + std::to_string(ev.defaultAnswer));
        return ev.defaultAnswer;
    }
    HWND owner = hWnd ? GetAncestor(hWnd, GA_ROOT) : nullptr;
    bool reenable = false;
    // Remembers whether this call did the disabling, so an owner disabled beforehand stays so
    // afterwards.
    if (owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        reenable = true;
    }
    int r = ShowReal(ev);
    if (reenable && IsWindow(owner)) EnableWindow(owner, TRUE);
    return r;
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
    CWnd* main = AfxGetMainWnd();
    // The active window is preferred as owner; the main window serves only when none is active.
    HWND owner = GetActiveWindow();
    if (!owner && main) owner = main->GetSafeHwnd();
    LPCSTR caption = AfxGetAppName();
    // An empty application name is passed as null, so the box gets the standard caption instead of
    // a blank title.
    return MessageBox(owner, lpszText, caption && *caption ? caption : nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text.GetString(), nType, nIDHelp);
}

BOOL MessageBeep(UINT) {
    // QApplication::beep needs a running widget application, so without one, or on a worker
    // thread, the call stays silent and still reports success.
    if (!win32ui::NobodyToAnswer() && win32ui::IsUiThread()) QApplication::beep();
    return TRUE;
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    LPCSTR caption = lpszCaption;
    if (!caption) caption = AfxGetAppName();
    return ::MessageBox(m_hWnd, lpszText, caption && *caption ? caption : nullptr, nType);
}
