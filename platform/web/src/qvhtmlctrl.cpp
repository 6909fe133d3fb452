// CQVHtmlCtrl: the HTML control.
//
// The control is an ordinary child window of the window layer. Its page and
// view are the browser engine's (webengine.cpp, in the module loaded when the
// first control is made): the view is a Qt child of the window's peer widget
// and fills its client area. This side keeps the control's switches, answers
// the page's host calls through the control's CHtmlExternal and sends the
// link notifications; which documents reach the host interface and get the
// header text is decided by the engine's page (see webengine.cpp) on the
// trusted hosts of web::SetTrustedHosts. HTML text that the control itself
// shows reaches only the operations its window allowed for it
// (AllowHostForOwnText), and none by default.
//
// Without the engine (its module missing or broken) the control is made all
// the same and shows an error text in place of a page; what needs a page
// fails.
#include "web/qvhtmlctrl.h"

#include "engine.h"
#include "slots.h"
#include "web/websettings.h"

#include "qvlog/qvlog.h"
#include "gdi/dc_backend.h"
#include "win32/msgbox.h"
#include "wndpeer.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace web_detail;
using web_engine::JsString;

namespace {

// The limit for showing a text and for calling a page function; ExecScript takes its limit from
// its caller.
constexpr int kScriptWaitMs = 10000;
// The text shown in place of a page when the browser engine is not there.
constexpr UINT kEngineMissingText = 42001;

// Text crosses between the two string types as UTF-8 in both directions, and a null pointer reads
// as an empty text.
QString Q(LPCSTR s) { return QString::fromUtf8(s ? s : ""); }
CString C(const QString& s) { return CString(s.toUtf8().constData()); }

} // namespace

struct CQVHtmlCtrl::Impl : public web_engine::PageClient {
    // Set by the control's constructor right after Impl is made; the methods here use it without a
    // test.
    CQVHtmlCtrl* self = nullptr;
    // Null before the window is made, after it is destroyed and when there is no engine, which is
    // why nearly every method of the control tests it first.
    std::unique_ptr<web_engine::Page> page;
    bool noEngine = false;  // the window is up without a page: it shows the error text
    // Not owned and never deleted here: whoever sets it keeps it alive until it is replaced or set
    // to null.
    CHtmlExternal* host = nullptr;
    std::vector<int> textSlots;  // the slots shown text may call (AllowHostForOwnText)
    QString headerText;
    // Holds the last failure of a script, whether reported by the page or found by Eval, FireEvent
    // or ExecScript. A later success does not clear it.
    CString lastError;
    bool noticeParent = false;
    // Kept here as well as in the page, so that a switch set before the window exists is not lost:
    // Make applies it to the new page.
    bool noFocus = false;   // the last SetNoFocus
    bool noDrop = false;    // the last SetRegisterAsDropTarget(FALSE)
    bool handleLink = false;
    bool scroll = true;
    bool selection = true;
    bool contextMenu = true;
    bool menuToParent = false;
    bool border3d = false;
    int scrollStyle = 0;
    int option = 3;
    int keyboardType = 0;
    COLORREF bkColor = 0xFFFFFF;

    // 1: a page; 0: no engine (the window shows the error text); -1: failed.
    int Make(HWND hwnd);
    // Harmless when repeated; both OnDestroy and the destructor call it.
    void Destroy() { page.reset(); }
    void Layout();
    bool Eval(const QString& js, QVariant* out, int timeoutMs);
    bool Notify(UINT msg, const QString& text);
    // The top-level window and not the control, so that a message box of the page blocks the whole
    // window it belongs to.
    HWND DialogOwner() const {
        return self->GetSafeHwnd() ? ::GetAncestor(self->GetSafeHwnd(), GA_ROOT) : nullptr;
    }

    // The page's reports.
    bool HasHost() override { return host != nullptr; }
    // True stops the navigation. Without a host, or with one that leaves the flag alone, it goes
    // on. The host takes its texts by reference, hence the three separate empty strings; changes
    // it makes to them or to the address are dropped.
    bool BeforeNavigate(const QString& url) override {
        if (!host) return false;
        CString address = C(url), empty1, empty2, empty3;
        BOOL cancel = FALSE;
        host->OnBeforeNavigate(address, 0, empty1, empty2, empty3, &cancel);
        return cancel != FALSE;
    }
    void Progress(int progress, int maximum) override {
        if (host) host->OnProgress(progress, maximum);
    }
    void DocumentComplete(const QString& url) override {
        if (!host) return;
        CString address = C(url);
        host->OnDocumentComplete(address);
    }
    void TitleChanged(const QString& title) override { self->OnTitleChanged(title.toUtf8().constData()); }
    void StatusTextChanged(const QString& text) override { self->OnStatusTextChanged(text.toUtf8().constData()); }
    QByteArray HostCall(const QUrl& origin, const QByteArray& call, bool ownText) override;
    void PageEvent(const QString& kind, const QString& text) override;
    void LinkClicked(const QString& url) override { Notify(WM_QVHTML_LINK, url); }
    void ScriptError(const QString& text) override {
        lastError = C(text);
        web_detail::Log().Write(QVLOG_WARN, "CQVHtmlCtrl: page script error: %s", static_cast<LPCSTR>(lastError));
    }
    void Alert(const QString& title, const QString& text) override {
        ::MessageBox(DialogOwner(), text.toUtf8().constData(), title.toUtf8().constData(), MB_OK | MB_ICONINFORMATION);
    }
    // Only the OK button counts as consent; closing the box gives IDCANCEL and so false.
    bool Confirm(const QString& title, const QString& text) override {
        return ::MessageBox(DialogOwner(), text.toUtf8().constData(), title.toUtf8().constData(),
                            MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
    }
};

// Runs inside WM_CREATE, when the window already has its handle and peer but Create has not
// returned yet.
int CQVHtmlCtrl::Impl::Make(HWND hwnd) {
    QWidget* peer = win32ui::WindowPeer(hwnd);
    if (!peer) return -1;
    web_engine::Engine* engine = web_detail::Engine();
    if (!engine) {
        // Not a failure: the flag lets OnCreate and Create keep the window, and OnPaint shows the
        // error text.
        noEngine = true;
        return 0;
    }
    web_engine::PageSettings settings;
    settings.contextMenu = contextMenu;
    settings.scroll = scroll;
    settings.selection = selection;
    settings.handleLink = handleLink;
    settings.headerText = headerText;
    // The page is owned here but calls back into this object as its client, so it must not outlive
    // it.
    page.reset(engine->NewPage(peer, this, settings));
    if (!page) return -1;
    // What the settings do not carry is set afterwards. Focus and drops are touched only if they
    // were turned off before the window was made.
    if (noFocus) page->SetFocusable(false);
    if (noDrop) page->SetAcceptDrops(false);
    // The permission may have been given before there was a page to tell.
    page->SetTextHost(!textSlots.empty());
    // Layout does nothing while there is no page, so the first placing has to happen here.
    Layout();
    return 1;
}

void CQVHtmlCtrl::Impl::Layout() {
    if (!page || !self->m_hWnd) return;
    QWidget* peer = win32ui::WindowPeer(self->m_hWnd);
    RECT client{};
    ::GetClientRect(self->m_hWnd, &client);
    POINT origin{0, 0};
    ::ClientToScreen(self->m_hWnd, &origin);
    RECT window{};
    ::GetWindowRect(self->m_hWnd, &window);
    // Window pixels are turned into Qt's device-independent ones, and the place is measured from
    // the window's corner, not the screen's. At a scale of 1.5, a client area of 900 by 600 that
    // starts 3 pixels inside the window gives a view at 2, 2 of 600 by 400.
    const double scale = peer ? peer->devicePixelRatioF() : 1.0;
    const int x = origin.x - window.left, y = origin.y - window.top;
    page->SetGeometry(QRect(qRound(x / scale), qRound(y / scale), qRound((client.right - client.left) / scale),
                            qRound((client.bottom - client.top) / scale)));
}

// False covers a missing page, a script error and a wait that ran out. The last error changes only
// if the engine gave a text for it, so after a failure without one the older text still stands.
bool CQVHtmlCtrl::Impl::Eval(const QString& js, QVariant* out, int timeoutMs) {
    if (!page) return false;
    QString error;
    if (page->Eval(js, out, timeoutMs, &error)) return true;
    if (!error.isEmpty()) lastError = C(error);
    return false;
}

// One host slot call from a script: {"s": slot, "a": [arguments]} in, JSON out.
// A call of the control's own shown text (`ownText`) reaches only the slots
// allowed for it; any other is refused as from a page of no trusted host.
QByteArray CQVHtmlCtrl::Impl::HostCall(const QUrl& originUrl, const QByteArray& request, bool ownText) {
    auto answerError = [](const QString& e) {
        return QJsonDocument(QJsonObject{{"e", e}}).toJson(QJsonDocument::Compact);
    };
    static const QString kNotAvailable = "the host interface is not available to this page";
    const QString origin = originUrl.toString();
    // The two kinds of caller are judged apart: a page by the host it came from, shown text by its
    // list of slots alone. Text shown with a trusted host as its base thus gains nothing from that
    // base.
    if (ownText ? textSlots.empty() : !web::IsTrustedUrl(origin.toStdString())) {
        web_detail::Log().Write(QVLOG_WARN, "CQVHtmlCtrl: host call refused for the page of %s", qPrintable(origin));
        return answerError(kNotAvailable);
    }
    QJsonParseError perr;
    QJsonDocument doc = QJsonDocument::fromJson(request, &perr);
    // Text that cannot be parsed gives a document that is no object, so this one test also catches
    // broken JSON.
    if (!doc.isObject()) return answerError("the call could not be read");
    const QJsonObject obj = doc.object();
    // A missing slot, or one that is no whole number, reads as -1 and fails the range test. That
    // test must come before any use of kSlots, which is indexed by this number.
    const int slot = obj.value("s").toInt(-1);
    if (slot < 0 || slot >= CHtmlExternal::kSlotCount) return answerError("there is no such operation");
    // The first test only asked whether the text may call anything at all; this one asks about the
    // slot itself.
    if (ownText && std::find(textSlots.begin(), textSlots.end(), slot) == textSlots.end()) {
        web_detail::Log().Write(QVLOG_WARN, "CQVHtmlCtrl: host call %s refused for the shown text", kSlots[slot].name);
        return answerError(kNotAvailable);
    }
    const SlotInfo& info = kSlots[slot];
    const QJsonArray args = obj.value("a").toArray();
    // The table holds one letter for each argument, so the length of that string is the number of
    // arguments expected.
    const int expected = static_cast<int>(std::strlen(info.args));
    if (args.size() != expected)
        return answerError(QString("%1 takes %2 arguments, not %3").arg(info.name).arg(expected).arg(args.size()));
    std::vector<SlotArg> decoded(expected);
    for (int i = 0; i < expected; ++i) {
        const QJsonValue v = args.at(i);
        const char kind = info.args[i];
        // These two kinds travel as text, all others as whole numbers. Numbers and truth values
        // are accepted as text, too: 5 becomes "5" and true becomes "1". Seventeen digits keep a
        // double exact, so 0.1 arrives as 0.10000000000000001. Null, lists and objects are
        // refused.
        if (kind == 't' || kind == 'o') {
            if (v.isString()) decoded[i].text = v.toString().toStdString();
            else if (v.isDouble()) decoded[i].text = QString::number(v.toDouble(), 'g', 17).toStdString();
            else if (v.isBool()) decoded[i].text = v.toBool() ? "1" : "0";
            else return answerError(QString("argument %1 of %2 must be a text").arg(i + 1).arg(info.name));
        } else {
            // Text is accepted if it reads as a number: " 12 " gives 12, while "abc" and an empty
            // text leave ok false.
            bool ok = false;
            double d = 0;
            if (v.isDouble()) { d = v.toDouble(); ok = true; }
            else if (v.isBool()) { d = v.toBool(); ok = true; }
            else if (v.isString()) d = v.toString().trimmed().toDouble(&ok);
            // Casting to int and back finds fractions: 2.5 becomes 2, which differs, so the call
            // is refused instead of rounded.
            if (!ok || d != static_cast<double>(static_cast<int>(d)))
                return answerError(QString("argument %1 of %2 must be a whole number").arg(i + 1).arg(info.name));
            decoded[i].number = static_cast<int>(d);
        }
    }
    // The tests above need no host, so a faulty call gets the same answer with or without one;
    // from here on the host is dereferenced.
    if (!host) return answerError("the page has no host");
    SlotAnswer a = CallSlot(*host, slot, decoded);
    if (a.notAvailable) return answerError(QString("%1 is not available in this window").arg(info.name));
    // A call that was carried out answers with "r", and with "o" only if the slot gives back a
    // value. Refusals carry "e" alone, so the two can be told apart by their keys.
    QJsonObject res{{"r", a.result}};
    if (a.hasOut) {
        if (a.outIsText) res.insert("o", QString::fromUtf8(a.outText.c_str()));
        else res.insert("o", a.outNumber);
    }
    return QJsonDocument(res).toJson(QJsonDocument::Compact);
}

bool CQVHtmlCtrl::Impl::Notify(UINT msg, const QString& text) {
    HWND parent = self->m_hWnd ? self->NotifyTarget() : nullptr;
    if (!parent || !::IsWindow(parent)) return false;
    // The message carries a bare pointer into this local buffer. SendMessage returns only after
    // the receiver is done, so the pointer holds during the call; a receiver that needs the text
    // longer must copy it.
    const QByteArray utf8 = text.toUtf8();
    ::SendMessage(parent, msg, reinterpret_cast<WPARAM>(utf8.constData()), 0);
    return true;
}

// Each kind of event has its own switch, read when the event arrives, and unknown kinds are
// dropped.
void CQVHtmlCtrl::Impl::PageEvent(const QString& kind, const QString& text) {
    if (kind == "click") {
        // The click carries no text: the receiver gets a pointer to an empty string, not null.
        if (noticeParent) Notify(WM_QVHTML_CLICK, QString());
    } else if (kind == "event") {
        if (handleLink) Notify(WM_QVHTML_EVENTLINK, text);
    } else if (kind == "menu") {
        if (handleLink) Notify(WM_QVHTML_EVENTMENU, text);
    } else if (kind == "context") {
        // The page's menu is the window's: its kind and where the pointer is.
        HWND parent = self->m_hWnd ? self->NotifyTarget() : nullptr;
        // The parent is asked for a menu only if the page's own is turned off and SetMenuToParent
        // is on; otherwise two menus could answer one click.
        if (contextMenu || !menuToParent || !parent || !::IsWindow(parent)) return;
        // The kind travels in the first parameter, where WM_CONTEXTMENU normally has a window
        // handle, so the receiver has to read it the way this control means it. The pointer's
        // place is in screen coordinates.
        const WPARAM menuKind = text == "4" ? CQVHtmlCtrl::kMenuTextSelection : CQVHtmlCtrl::kMenuDefault;
        POINT at{};
        ::GetCursorPos(&at);
        ::SendMessage(parent, WM_CONTEXTMENU, menuKind, MAKELPARAM(at.x, at.y));
    }
}

// ---- the window ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CQVHtmlCtrl, CWnd)

BEGIN_MESSAGE_MAP(CQVHtmlCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_PAINT()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_MESSAGE(WM_QVHTML_LAYOUT, OnLayout)
END_MESSAGE_MAP()

CQVHtmlCtrl::CQVHtmlCtrl() : m_impl(std::make_unique<Impl>()) { m_impl->self = this; }

CQVHtmlCtrl::~CQVHtmlCtrl() {
    // The handlers need m_impl, so the window goes first. The derived part of the object is
    // already gone by now, so virtual calls made from here on reach this class's own versions of
    // NotifyTarget and the title and status hooks.
    if (m_hWnd) DestroyWindow();
    // Does nothing after OnDestroy has run.
    m_impl->Destroy();
}

BOOL CQVHtmlCtrl::Create(const RECT& rect, CWnd* parent, UINT id, int option, int style, DWORD dwStyle,
                         CCreateContext* context) {
    m_impl->option = option;
    m_impl->scrollStyle = style;
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    // WS_CLIPCHILDREN is added whatever the caller asks for, so that the window does not paint
    // over its children.
    if (!CWnd::Create(cls, "", dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, parent, id, context)) return FALSE;
    // A window with neither a page nor the error text to show is of no use, so it is taken down
    // and the caller sees a plain failure.
    if (!m_impl->page && !m_impl->noEngine) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

int CQVHtmlCtrl::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    // Only a negative result stops the creation; 0, the case without an engine, lets the window
    // come up.
    if (m_impl->Make(m_hWnd) < 0) {
        web_detail::Log().Write(QVLOG_ERROR, "CQVHtmlCtrl::OnCreate: the browser engine is not available here");
        return -1;
    }
    return 0;
}

void CQVHtmlCtrl::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    m_impl->Layout();
    // The error text is centred in the client area, so a new size moves all of it and the whole
    // area is drawn again.
    if (m_impl->noEngine) Invalidate();
}

void CQVHtmlCtrl::OnDestroy() {
    // The page is dropped first, while the window and the peer its view hangs on still exist.
    m_impl->Destroy();
    CWnd::OnDestroy();
}

void CQVHtmlCtrl::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    // The window has no use for the keyboard itself, so the focus moves on to the page.
    SetFocusToDocument();
}

// The page covers the window; without the engine the window says so.
void CQVHtmlCtrl::OnPaint() {
    if (!m_impl->noEngine) {
        // The message still needs its default handling, which marks the area as painted; without
        // it WM_PAINT would keep coming.
        Default();
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, ::GetSysColor(COLOR_WINDOW));
    CString text;
    text.LoadString(kEngineMissingText);
    CFont* old = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    CRect box = client;
    box.DeflateRect(12, 12);
    // Measured on a copy, because DT_CALCRECT draws nothing but changes the rectangle it is given.
    CRect need = box;
    dc.DrawText(text, need, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    // Centres the text from top to bottom: 40 pixels of text in a box of 200 start 80 lower. A
    // text taller than the box starts at its top and loses its end.
    if (need.Height() < box.Height()) box.top += (box.Height() - need.Height()) / 2;
    dc.DrawText(text, box, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    // The old font has to be back before the paint context goes; the stock font itself is not ours
    // to delete.
    dc.SelectObject(old);
}

// The position is taken as a signed 16-bit number: 65535 reads as -1, which ScrollPage raises to
// 0.
void CQVHtmlCtrl::OnVScroll(UINT code, UINT pos, CScrollBar*) { ScrollPage(code, static_cast<short>(pos), true); }

void CQVHtmlCtrl::OnHScroll(UINT code, UINT pos, CScrollBar*) { ScrollPage(code, static_cast<short>(pos), false); }

// Turns scroll bar codes into scripts that the page runs for itself, without waiting for an
// answer.
void CQVHtmlCtrl::ScrollPage(UINT code, int pos, bool vertical) {
    if (!m_impl->page) return;
    constexpr int kLine = 40;  // a line: what a wheel notch scrolls is three
    const QString shown = vertical ? "window.innerHeight" : "window.innerWidth";
    // A page step leaves one line of the old view in sight but is never less than a line: 600
    // pixels shown give 560, and 60 give 40. The page works it out when the script runs, so it
    // fits the size of that moment.
    const QString page = QString("Math.max(%1,%2-%1)").arg(kLine).arg(shown);
    const QString whole = vertical ? "document.documentElement.scrollHeight" : "document.documentElement.scrollWidth";
    // Each code fills just one of the two: "by" for a step from here, "to" for a fixed place. The
    // end of the method picks the script by which one is set.
    QString by, to;
    switch (code) {
    case SB_LINEUP: by = QString::number(-kLine); break;  // SB_LINELEFT alike
    case SB_LINEDOWN: by = QString::number(kLine); break;
    case SB_PAGEUP: by = "-" + page; break;
    case SB_PAGEDOWN: by = page; break;
    case SB_TOP: to = "0"; break;
    // More than the page can scroll by the height of the view, but the browser stops at the end on
    // its own.
    case SB_BOTTOM: to = whole; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: to = QString::number(std::max(0, pos)); break;
    default: return;  // SB_ENDSCROLL
    }
    if (!by.isEmpty())
        m_impl->page->Run(vertical ? QString("window.scrollBy(0,%1)").arg(by) : QString("window.scrollBy(%1,0)").arg(by));
    else
        m_impl->page->Run(vertical ? QString("window.scrollTo(window.scrollX,%1)").arg(to)
                                   : QString("window.scrollTo(%1,window.scrollY)").arg(to));
}

LRESULT CQVHtmlCtrl::OnLayout(WPARAM, LPARAM) {
    // Places the page anew on request, without a change of size.
    m_impl->Layout();
    return 0;
}

// The flags and the target frame are ignored. TRUE means only that the address went to the page,
// not that anything was loaded; WaitForDocComplete or the host's OnDocumentComplete tells that.
BOOL CQVHtmlCtrl::Navigate(LPCSTR url, DWORD, LPCSTR, LPCSTR headers, const void* postData, DWORD postLength) {
    Impl& d = *m_impl;
    if (!d.page || !url || !*url) return FALSE;
    const QUrl target(Q(url));
    const QString scheme = target.scheme().toLower();
    // Only these three schemes pass, so file and javascript addresses are refused. So is an
    // address without a scheme, such as index.htm, because nothing is added to it here.
    if (!target.isValid() || (scheme != "http" && scheme != "https" && scheme != "about")) {
        web_detail::Log().Write(QVLOG_WARN, "CQVHtmlCtrl::Navigate: address refused: %s", url);
        return FALSE;
    }
    // Null keeps the header text of earlier calls, while an empty text clears it. It is set first
    // so that the page has it before this navigation starts.
    if (headers) SetHeaderText(headers);
    // The bytes are copied by length, so the body may hold zeros and the caller may free its
    // buffer after the call.
    d.page->Navigate(target, postData && postLength > 0
                                 ? QByteArray(static_cast<const char*>(postData), static_cast<int>(postLength))
                                 : QByteArray());
    return TRUE;
}

BOOL CQVHtmlCtrl::Navigate2(LPCSTR url, DWORD flags, LPCSTR targetFrame, LPCSTR headers, const void* postData,
                            DWORD postLength) {
    return Navigate(url, flags, targetFrame, headers, postData, postLength);
}

BOOL CQVHtmlCtrl::SetHTML(LPCSTR html, int, LPCSTR baseUrl) {
    Impl& d = *m_impl;
    if (!d.page) return FALSE;
    QUrl base;
    if (baseUrl && *baseUrl) {
        QString b = Q(baseUrl);
        // A base of help/en gets the http scheme in front and a slash behind. Without that slash,
        // relative links would resolve against help and not against help/en.
        if (!b.contains("://")) b = "http://" + b;
        base = QUrl(b.endsWith('/') ? b : b + '/');
    } else {
        // Without a base the first trusted host stands in, and with no trusted hosts the base
        // stays empty.
        const auto hosts = web::TrustedHosts();
        if (!hosts.empty()) base = QUrl(QString::fromStdString("http://" + hosts.front() + "/"));
    }
    d.page->ShowText(Q(html), base, kScriptWaitMs);
    return TRUE;
}

// The default receiver of the notifications; CModeHtmlWnd puts its owner in this place.
HWND CQVHtmlCtrl::NotifyTarget() const { return m_hWnd ? ::GetParent(m_hWnd) : nullptr; }
void CQVHtmlCtrl::OnTitleChanged(LPCSTR) {}
void CQVHtmlCtrl::OnStatusTextChanged(LPCSTR) {}

// Takes effect with the next report or call of the page. Null detaches the host, and host calls
// are then answered with an error.
void CQVHtmlCtrl::SetHtmlExternal(CHtmlExternal* host) { m_impl->host = host; }

BOOL CQVHtmlCtrl::AllowHostForOwnText(const std::vector<std::string>& operations) {
    // All or nothing: the slots are gathered apart, so one unknown name returns FALSE and leaves
    // the earlier permission as it was. An empty list takes the permission away.
    std::vector<int> chosen;
    for (const std::string& name : operations) {
        const int slot = FindSlot(name);
        if (slot < 0) return FALSE;
        chosen.push_back(slot);
    }
    m_impl->textSlots = std::move(chosen);
    if (m_impl->page) m_impl->page->SetTextHost(!m_impl->textSlots.empty());
    return TRUE;
}
CHtmlExternal* CQVHtmlCtrl::GetHtmlExternal() const { return m_impl->host; }

void CQVHtmlCtrl::SetHeaderText(LPCSTR headers) {
    // Kept here too, so that a text set before the window exists reaches the page through the
    // settings in Make.
    m_impl->headerText = Q(headers);
    if (m_impl->page) m_impl->page->SetHeaderText(m_impl->headerText);
}

CString CQVHtmlCtrl::GetHeaderText() const { return C(m_impl->headerText); }

BOOL CQVHtmlCtrl::FireEvent(LPCSTR name, const CStringArray& args, CString* result) {
    Impl& d = *m_impl;
    if (!name || !*name || !d.page) return FALSE;
    QJsonArray list;
    // Every argument goes as text, so the page's function gets "5" and not the number 5.
    for (INT_PTR i = 0; i < args.GetSize(); ++i) list.append(Q(args[i]));
    // The script answers with one of three keys: "m" if the page has no such function, "e" if it
    // threw, "r" for its result as text, with undefined and null as an empty one. The JSON list
    // serves directly as the argument list of apply. Both values go into one arg call because it
    // fills them in a single pass; with two calls, a "%2" inside the name would be replaced as
    // well.
    const QString js = QString("(function(){var f=window[%1];if(typeof f!=='function')return {m:1};"
                               "try{var r=f.apply(window,%2);return {r:(r===undefined||r===null)?'':String(r)};}"
                               "catch(e){return {e:String((e&&e.message)||e)};}})()")
                           .arg(JsString(Q(name)), QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    QVariant v;
    if (!d.Eval(js, &v, kScriptWaitMs)) return FALSE;
    const QVariantMap m = v.toMap();
    if (m.contains("m")) {
        d.lastError = CString("the page has no function ") + name;
        return FALSE;
    }
    if (m.contains("e")) {
        d.lastError = C(m.value("e").toString());
        web_detail::Log().Write(QVLOG_WARN, "CQVHtmlCtrl::FireEvent %s: %s", name, static_cast<LPCSTR>(d.lastError));
        return FALSE;
    }
    // Written only on success; after a failure the caller's string is as it was.
    if (result) *result = C(m.value("r").toString());
    return TRUE;
}

BOOL CQVHtmlCtrl::ExecScript(LPCSTR script, CString* result, DWORD timeoutMs) {
    Impl& d = *m_impl;
    if (!script || !d.page) return FALSE;
    // Called as (0,eval), the script runs in the global scope, so the variables and functions it
    // declares stay for later calls. Its last expression is the result, and an exception comes
    // back as text under "e".
    const QString js = QString("(function(){try{var r=(0,eval)(%1);return {r:(r===undefined||r===null)?'':String(r)};}"
                               "catch(e){return (e instanceof EvalError)?{c:1}:{e:String((e&&e.message)||e)};}})()")
                           .arg(JsString(Q(script)));
    QVariant v;
    // The limit holds for each run, so a script that has to take the second way below can wait up
    // to twice as long.
    if (!d.Eval(js, &v, static_cast<int>(timeoutMs))) return FALSE;
    QVariantMap m = v.toMap();
    if (m.contains("c")) {
        // The page's content policy forbids eval: the script runs as it is
        // (an exception then reads as no value).
        if (!d.Eval(Q(script), &v, static_cast<int>(timeoutMs))) return FALSE;
        m.clear();
        // Puts the plain value into the same form as the first way's answer, so the lines below
        // serve both.
        m.insert("r", v.isValid() ? v.toString() : QString());
    }
    // An answer without "r" is a failure as well, which covers a value that is no map at all.
    if (m.contains("e") || !m.contains("r")) {
        d.lastError = C(m.value("e").toString());
        return FALSE;
    }
    if (result) *result = C(m.value("r").toString());
    return TRUE;
}

CString CQVHtmlCtrl::GetLastScriptError() const { return m_impl->lastError; }

int CQVHtmlCtrl::WaitForDocComplete(DWORD milliseconds) {
    // Without a page there is nothing to wait for, so the call reports a timeout at once. Zero
    // means the document is loaded.
    if (!m_impl->page) return WAIT_TIMEOUT;
    return m_impl->page->WaitLoaded(static_cast<int>(milliseconds)) ? 0 : static_cast<int>(WAIT_TIMEOUT);
}

BOOL CQVHtmlCtrl::IsDocumentComplete() const { return m_impl->page && !m_impl->page->Loading(); }

void CQVHtmlCtrl::Stop() {
    if (m_impl->page) m_impl->page->Stop();
}

void CQVHtmlCtrl::Refresh() {
    if (m_impl->page) m_impl->page->Reload();
}

CString CQVHtmlCtrl::GetLocationURL() const { return m_impl->page ? C(m_impl->page->Location()) : CString(); }
CString CQVHtmlCtrl::GetLocationName() const { return m_impl->page ? C(m_impl->page->Title()) : CString(); }

namespace {
// Drops the success flag: a script that failed and one that gave an empty value both read as an
// empty text here. Why it failed can still be had from GetLastScriptError.
CString EvalText(CQVHtmlCtrl& c, const char* js) {
    CString out;
    c.ExecScript(js, &out);
    return out;
}
} // namespace

CString CQVHtmlCtrl::GetHtmlBody() { return EvalText(*this, "document.body ? document.body.outerHTML : ''"); }

CString CQVHtmlCtrl::GetHtmltagContent(LPCSTR tag) {
    if (!tag || !*tag) return CString();
    // Reads only the first element with this tag; with none the result is empty.
    const QString js = QString("(function(t){var e=document.getElementsByTagName(t)[0];return e?e.textContent:'';})(%1)")
                           .arg(JsString(Q(tag)));
    return EvalText(*this, js.toUtf8().constData());
}

CString CQVHtmlCtrl::GetHtmlDocContent() {
    return EvalText(*this, "document.documentElement ? document.documentElement.outerHTML : ''");
}

int CQVHtmlCtrl::GetHtmlDocHeight() {
    // A failed script gives an empty text, which atoi reads as 0, so 0 can also mean that there is
    // no page.
    return atoi(EvalText(*this, "document.documentElement ? document.documentElement.scrollHeight : 0"));
}

int CQVHtmlCtrl::GetHtmlDocWidth() {
    return atoi(EvalText(*this, "document.documentElement ? document.documentElement.scrollWidth : 0"));
}

BOOL CQVHtmlCtrl::IsNeedRecalcScroll() {
    // True if the content is larger than the view in either direction: 900 pixels of content in a
    // view of 600 give 1.
    return atoi(EvalText(*this, "(function(){var d=document.documentElement;return d&&(d.scrollHeight>d.clientHeight||"
                                "d.scrollWidth>d.clientWidth)?1:0;})()")) != 0;
}

BOOL CQVHtmlCtrl::SetFieldValue(LPCSTR name, LPCSTR value) {
    if (!name || !*name) return FALSE;
    // The name is looked up as a name first and as an id second, and the first match is taken.
    // Elements without a value, such as a div, get the text as their content. A null value clears
    // the field.
    const QString js = QString("(function(n,v){var e=document.getElementsByName(n)[0]||document.getElementById(n);"
                               "if(!e)return 0;if('value' in e)e.value=v;else e.innerText=v;return 1;})(%1,%2)")
                           .arg(JsString(Q(name)), JsString(Q(value)));
    // ExecScript turns every result into text, so the script's 1 comes back as "1"; a failed
    // script gives an empty text and so FALSE.
    return EvalText(*this, js.toUtf8().constData()) == "1";
}

CString CQVHtmlCtrl::GetFieldValue(LPCSTR name) {
    if (!name || !*name) return CString();
    const QString js = QString("(function(n){var e=document.getElementsByName(n)[0]||document.getElementById(n);"
                               "return e?(('value' in e)?e.value:e.innerText):'';})(%1)")
                           .arg(JsString(Q(name)));
    return EvalText(*this, js.toUtf8().constData());
}

BOOL CQVHtmlCtrl::SubmitForm(int index) {
    // A submit called from script does not run the form's own onsubmit handler, so checks made
    // there are passed over.
    const QString js = QString("(function(i){var f=document.forms[i];if(!f)return 0;f.submit();return 1;})(%1)").arg(index);
    if (EvalText(*this, js.toUtf8().constData()) != "1") return FALSE;
    // The script returns before the new document is there, so the page is told that a load is
    // coming. The page is tested again because it may have been dropped while the script was
    // awaited.
    if (m_impl->page) m_impl->page->MarkPending();
    return TRUE;
}

BOOL CQVHtmlCtrl::SaveViewToImage(LPCSTR path) {
    if (!m_impl->page || !path || !*path) return FALSE;
    QImage image = m_impl->page->SteadyPicture(0);
    if (image.isNull()) return FALSE;
    const QString p = Q(path);
    // The ending of the name picks the format, whatever its case. Any other ending is written as
    // PNG, so page.gif would hold a PNG picture.
    const QByteArray format = p.endsWith(".bmp", Qt::CaseInsensitive)                                   ? "BMP"
                              : p.endsWith(".jpg", Qt::CaseInsensitive) || p.endsWith(".jpeg", Qt::CaseInsensitive) ? "JPEG"
                                                                                                           : "PNG";
    return image.save(p, format.constData()) ? TRUE : FALSE;
}

void CQVHtmlCtrl::Printing(CDC* dc, double scale) {
    if (!m_impl->page || !dc || scale <= 0) return;
    // A page hidden behind its print preview has no picture of its own to
    // grab: it is drawn apart from the screen for the moment.
    QImage image = GetSafeHwnd() && !IsWindowVisible() ? m_impl->page->SteadyPicture(0) : m_impl->page->Grab();
    if (image.isNull()) return;
    // The picture goes to the top left corner of the device: 800 by 600 at the scale of 6.0 covers
    // 4800 by 3600.
    win32::gdi::DrawImage(dc->GetSafeHdc(), 0, 0, qRound(image.width() * scale), qRound(image.height() * scale), image);
}

BOOL CQVHtmlCtrl::CaptureDocument(std::vector<DWORD>& pixels, int& width, int& height, BOOL wholeDocument) {
    if (!m_impl->page) return FALSE;
    // Zero asks for the view as it stands. The cap bounds the memory: 1000 pixels across and 20000
    // down already take 80 million bytes.
    const int docHeight = wholeDocument ? std::min(GetHtmlDocHeight(), 20000) : 0;
    // Reading the height ran a script and waited for it, and the window may have been destroyed
    // meanwhile.
    if (!m_impl->page) return FALSE;
    QImage image = m_impl->page->SteadyPicture(docHeight);
    if (image.isNull()) return FALSE;
    width = image.width();
    height = image.height();
    // The cast comes before the product, so a large picture is not counted in int.
    pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Rows are fetched one by one because an image may pad them, while the result is packed,
        // with the top row first.
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Clears the alpha byte: 0xFF102030 becomes 0x00102030. Red stays in the upper of the
        // three bytes, unlike in a COLORREF.
        for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = row[x] & 0xFFFFFFu;
    }
    return TRUE;
}

void CQVHtmlCtrl::Copy() {
    if (m_impl->page) m_impl->page->Copy();
}

void CQVHtmlCtrl::SelectAll() {
    if (m_impl->page) m_impl->page->SelectAll();
}

BOOL CQVHtmlCtrl::IsSelectedNow() { return m_impl->page && m_impl->page->HasSelection(); }

void CQVHtmlCtrl::SetFocusToDocument() {
    if (m_impl->page) m_impl->page->FocusDocument();
}

void CQVHtmlCtrl::MoveScrollBar(int position, BOOL vertical) {
    if (!m_impl->page) return;
    // Only one direction moves; the script hands the other one back its present position.
    m_impl->page->Run(vertical ? QString("window.scrollTo(window.scrollX,%1)").arg(position)
                               : QString("window.scrollTo(%1,window.scrollY)").arg(position));
}

void CQVHtmlCtrl::DoMouseWheel(short delta) {
    // Turning the wheel away from the user gives a positive delta and scrolls up: 120 gives -40.
    // The product comes before the division, so the small steps of a fine wheel still count: 30
    // gives -10.
    if (m_impl->page) m_impl->page->Run(QString("window.scrollBy(0,%1)").arg(-delta * 40 / 120));
}

void CQVHtmlCtrl::SetNoticeParent(BOOL on) { m_impl->noticeParent = on; }
void CQVHtmlCtrl::SetMenuToParent(BOOL on) { m_impl->menuToParent = on; }

void CQVHtmlCtrl::SetbHandleLink(BOOL on) {
    // Used on both sides: the page gets the switch, and PageEvent tests it before it passes on
    // link events and link menus.
    m_impl->handleLink = on;
    if (m_impl->page) m_impl->page->SetHandleLink(on);
}

void CQVHtmlCtrl::SetNoFocus(BOOL on) {
    m_impl->noFocus = on != FALSE;
    if (m_impl->page) m_impl->page->SetFocusable(!on);
}

BOOL CQVHtmlCtrl::GetNoFocus() const { return m_impl->noFocus ? TRUE : FALSE; }

void CQVHtmlCtrl::SetNoKeyDown(BOOL) {}

void CQVHtmlCtrl::SetRegisterAsDropTarget(BOOL on) {
    // Kept the other way round, so that a control nobody has asked about accepts drops.
    m_impl->noDrop = on == FALSE;
    if (m_impl->page) m_impl->page->SetAcceptDrops(on != FALSE);
}

BOOL CQVHtmlCtrl::GetRegisterAsDropTarget() const { return m_impl->noDrop ? FALSE : TRUE; }

void CQVHtmlCtrl::SetContextMenu(BOOL on) {
    // Besides the page's own menu this decides whether the parent may be asked for one, see
    // PageEvent.
    m_impl->contextMenu = on;
    if (m_impl->page) m_impl->page->SetContextMenu(on);
}

void CQVHtmlCtrl::SetSelection(BOOL on) {
    m_impl->selection = on;
    // The page takes both switches in one call, so the one for scrolling has to go along
    // unchanged; SetScroll does the same the other way.
    if (m_impl->page) m_impl->page->SetLook(m_impl->scroll, m_impl->selection);
}

void CQVHtmlCtrl::Set3DBorder(BOOL on) { m_impl->border3d = on; }
void CQVHtmlCtrl::Remove3DBorder() { m_impl->border3d = false; }

void CQVHtmlCtrl::SetScroll(BOOL on) {
    m_impl->scroll = on;
    if (m_impl->page) m_impl->page->SetLook(m_impl->scroll, m_impl->selection);
}

void CQVHtmlCtrl::SetMustHaveScroll(BOOL, BOOL) {}
void CQVHtmlCtrl::UseHostUIHander(BOOL) {}
void CQVHtmlCtrl::SetScrollBarColor(int style) { m_impl->scrollStyle = style; }

void CQVHtmlCtrl::SetBkColor(COLORREF color) {
    m_impl->bkColor = color;
    // A COLORREF has red in its lowest byte, so the parts are taken out one by one: 0x0000FF is
    // red here, where Qt's own packed form would read it as blue.
    if (m_impl->page) m_impl->page->SetBackground(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
}

void CQVHtmlCtrl::SetbFilterKeyboard(int keyboardType) { m_impl->keyboardType = keyboardType; }
