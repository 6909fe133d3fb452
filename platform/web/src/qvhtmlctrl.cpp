// CQVHtmlCtrl: the HTML control on Qt WebEngine.
//
// The control is an ordinary child window of the window layer; the engine's
// view is a Qt child of the window's peer widget and fills its client area.
// Three scripts go into every document of the control's page:
//   - the host bridge (main world): window.external with the 59 slots; a call
//     is a prompt ("sorvikhost:<key>", the call as JSON) that the page
//     object answers on this thread while the page's script waits, so the
//     script gets its answer synchronously; the bridge holds a key only in
//     documents reached by a trusted navigation (below), and works only when
//     the document's origin is trusted too;
//   - the link watcher (an isolated world the page's scripts cannot see):
//     mouse presses and "TarvelEvent" links become notifications;
//   - the view switches (scroll bars, selection) as a style sheet.
// The page object checks the key and the calling document's origin again on
// every call.
//
// A trusted navigation is one that the program started (Navigate, a reload or
// a history step to an address it reached that way) or that a document reached
// by a trusted navigation started, every hop of it (server redirects) on a
// trusted host. Only these carry the header text and give their document a
// bridge key; a navigation that a page of another host or shown HTML text
// started reaches even a trusted host without either, and the keys given out
// before stop working as it starts. HTML text (SetHTML) is the program's and
// not a trusted host's: it is shown with an opaque origin of its own and
// without the host interface; its base only resolves its relative addresses.
#include "web/qvhtmlctrl.h"

#include "engine.h"
#include "slots.h"
#include "web/websettings.h"

#include "qvlog/qvlog.h"
#include "gdi/dc_backend.h"
#include "win32/msgbox.h"
#include "wndpeer.h"

#include <QBuffer>
#include <QChildEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace web_detail {
extern std::atomic<unsigned> g_trustGeneration;
}

using namespace web_detail;

namespace {

constexpr int kScriptWaitMs = 10000;

QString Q(LPCSTR s) { return QString::fromUtf8(s ? s : ""); }
CString C(const QString& s) { return CString(s.toUtf8().constData()); }

// "Name: value" lines of a header block; lines without a name are skipped.
std::vector<std::pair<QByteArray, QByteArray>> ParseHeaders(const QString& block) {
    std::vector<std::pair<QByteArray, QByteArray>> out;
    for (const QString& line : block.split('\n')) {
        QString l = line.trimmed();
        int colon = l.indexOf(':');
        if (colon <= 0) continue;
        QByteArray name = l.left(colon).trimmed().toLatin1();
        bool ok = !name.isEmpty();
        for (char c : name) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_');
        if (!ok) continue;
        const QByteArray lower = name.toLower();
        if (lower == "content-length" || lower == "host") continue;
        out.emplace_back(name, l.mid(colon + 1).trimmed().toUtf8());
    }
    return out;
}

QString JsString(const QString& s) {
    QJsonArray a{s};
    QByteArray j = QJsonDocument(a).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(j.mid(1, j.size() - 2));
}

QString TrustedOriginsJson() {
    QJsonArray a;
    for (const std::string& h : web::TrustedHosts()) {
        const QString host = QString::fromStdString(h);
        a.append("http://" + host);
        a.append("https://" + host);
    }
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

QString SlotsJson() {
    QJsonArray a;
    for (const SlotInfo& s : kSlots) a.append(QJsonArray{QString(s.name), QString(s.args), s.hasResult});
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// window.external for the page. A trusted origin is also one whose host has
// any port when the trusted entry names no port: the list holds both forms.
QString BridgeScript(const QString& key) {
    static const char* kBody = R"JS(
(function () {
  'use strict';
  var origins = %ORIGINS%, slots = %SLOTS%;
  var tok = '%KEY%';
  var o = location.origin, ok = tok !== '' && origins.indexOf(o) >= 0;
  if (!ok && tok !== '') {
    var h = location.hostname.toLowerCase(), p = location.protocol;
    ok = (p === 'http:' || p === 'https:') && (origins.indexOf(p + '//' + h) >= 0);
  }
  if (!ok) tok = '';
  var ask = window.prompt, stringify = JSON.stringify, parse = JSON.parse, apply = Reflect.apply;
  function call(slot, args) {
    var info = slots[slot];
    if (!info) throw new Error('window.external: there is no operation ' + slot);
    var name = 'window.external.' + info[0];
    if (!ok) throw new Error(name + ': the host interface is not available to this page');
    var shape = info[1], sent = [], outObj = null;
    if (args.length > shape.length) throw new Error(name + ' takes ' + shape.length + ' arguments, not ' + args.length);
    for (var i = 0; i < shape.length; i++) {
      var k = shape[i], v = args[i];
      if (k === 'o' || k === 'n') {
        if (v !== null && typeof v === 'object') { outObj = v; v = v.value; }
        if (v === undefined || v === null) v = (k === 'o') ? '' : 0;
      } else if (v === undefined) {
        throw new Error(name + ' needs argument ' + (i + 1));
      }
      sent.push(v);
    }
    var answer = apply(ask, window, ['sorvikhost:' + tok, stringify({s: slot, a: sent})]);
    if (typeof answer !== 'string') throw new Error(name + ': the host did not answer');
    var r = parse(answer);
    if (r.e) throw new Error(name + ': ' + r.e);
    if (outObj && ('o' in r)) outObj.value = r.o;
    if (info[2]) return r.r;
    return ('o' in r) ? r.o : undefined;
  }
  var ext = {};
  slots.forEach(function (s, i) {
    ext[s[0]] = function () { return call(i, Array.prototype.slice.call(arguments)); };
  });
  ext.Call = function (slot) { return call(slot, Array.prototype.slice.call(arguments, 1)); };
  Object.freeze(ext);
  try { Object.defineProperty(window, 'external', {value: ext, writable: false, configurable: false}); }
  catch (e) { window.external = ext; }
})();
)JS";
    QString s = QString::fromUtf8(kBody);
    s.replace("%ORIGINS%", TrustedOriginsJson());
    s.replace("%SLOTS%", SlotsJson());
    s.replace("%KEY%", key);
    return s;
}

// Mouse presses and TarvelEvent links, watched where the page cannot see.
QString WatcherScript(const QString& token) {
    static const char* kBody = R"JS(
(function () {
  var tok = '%TOKEN%', n = 0;
  function send(kind, text) {
    try {
      var x = new XMLHttpRequest();
      x.open('GET', 'sorvikhost://' + tok + '/event?n=' + (++n) + '&k=' + kind + '&t=' + encodeURIComponent(text), true);
      x.send();
    } catch (e) {}
  }
  function anchorOf(e) {
    var el = e.target;
    while (el && el.nodeType === 1 && el.tagName !== 'A') el = el.parentNode;
    return (el && el.nodeType === 1 && el.tagName === 'A') ? el : null;
  }
  function isEvent(a) { return a && (a.getAttribute('href') || '') === 'TarvelEvent'; }
  document.addEventListener('mousedown', function () { send('click', ''); }, true);
  document.addEventListener('click', function (e) {
    var a = anchorOf(e);
    if (isEvent(a)) { e.preventDefault(); send('event', a.innerText); }
  }, true);
  document.addEventListener('contextmenu', function (e) {
    var a = anchorOf(e);
    if (isEvent(a)) { e.preventDefault(); send('menu', a.innerText); }
  }, true);
})();
)JS";
    QString s = QString::fromUtf8(kBody);
    s.replace("%TOKEN%", token);
    return s;
}

} // namespace

// ---- the page --------------------------------------------------------------------------

struct CQVHtmlCtrl::Impl : public SchemeClient {
    class Page;
    class Interceptor;

    CQVHtmlCtrl* self = nullptr;
    QPointer<QWebEngineView> view;
    Page* page = nullptr;
    Interceptor* interceptor = nullptr;
    QString token;
    CHtmlExternal* host = nullptr;
    QString headerText;
    CString lastError;
    bool pending = false;  // a load was asked for and has not started yet
    int started = 0, finished = 0;
    // A load superseded by the next one may end without its own finish
    // signal; the page's own loading state then says that nothing is left.
    bool Loading() const;
    bool noticeParent = false;
    bool handleLink = false;
    bool scroll = true;
    bool selection = true;
    bool contextMenu = true;
    bool border3d = false;
    int scrollStyle = 0;
    int option = 3;
    int keyboardType = 0;
    COLORREF bkColor = 0xFFFFFF;
    unsigned scriptGeneration = 0;
    std::shared_ptr<int> alive = std::make_shared<int>(1);

    // Trust of the main frame's navigations (see the top of the file).
    bool chainTrusted = false;  // the navigation in flight was started by the program or a trusted document
    QUrl chainUrl;              // its last hop so far; empty once it has loaded
    bool docTrusted = false;    // the last hop was trusted: its document may start trusted navigations
    std::set<QString> trustedVisited;  // addresses reached by trusted navigations
    QUrl redirectUrl;                  // the main frame's last navigation, when the engine called it a redirect
    QString bridgeKey;                 // the key of the bridges and of the calls answered; empty: none
    bool showingText = false;          // HTML text is shown (SetHTML)
    QString textBase;                  // its base, the control's location meanwhile
    bool chainHeaders = false;  // a hop of it carried the header text
    // What a main-frame request gets: nothing, the header text, or (a server
    // sent a request that carried the header text on to an address that must
    // not get it; the engine keeps a request's headers over redirects) a
    // fresh navigation to that address in its place.
    enum class Hop { Plain, Headers, Afresh };
    Hop DecideHop(const QUrl& url, QWebEngineUrlRequestInfo::NavigationType type, const QUrl& initiator);
    void LoadAfresh(const QUrl& url);
    // True for a server's redirect of a request that carried the header text
    // to an address that must not get it: the engine would send the request's
    // headers along.
    bool LeavesWithHeaders(const QUrl& url, QWebEnginePage::NavigationType type) const {
        return type == QWebEnginePage::NavigationTypeRedirect && chainHeaders && !chainUrl.isEmpty() &&
               !TrustedAddressOf(url);
    }
    static bool TrustedAddressOf(const QUrl& url) { return web::IsTrustedUrl(url.toString().toStdString()); }
    void GrantKey();
    void RevokeKeys();
    bool KeyValid(const QString& key) const;
    // The page's address; the base of shown text while that is shown.
    QString Location() const;

    ~Impl() override;
    bool Make(HWND hwnd);
    void Destroy();
    void Layout();
    void InstallScripts();
    bool Eval(const QString& js, QVariant* out, int timeoutMs);
    bool WaitLoaded(int timeoutMs);
    void WaitPainted();
    QImage SteadyPicture();
    int paints = 0;  // frames the view's drawing widget has painted
    QObject* paintWatcher = nullptr;
    QByteArray OnHostCall(const QUrl& origin, const QByteArray& request);
    void OnPageEvent(const QString& kind, const QString& text) override;
    bool Notify(UINT msg, const QString& text);
};

class CQVHtmlCtrl::Impl::Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, Impl* owner) : QWebEnginePage(profile), owner_(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (!isMainFrame) return true;
        // The request of a server's redirect reaches the interceptor with the
        // type of the navigation it continues; this call names it.
        owner_->redirectUrl = type == NavigationTypeRedirect ? url : QUrl();
        if (owner_->LeavesWithHeaders(url, type)) {
            owner_->LoadAfresh(url);
            return false;
        }
        const QString scheme = url.scheme().toLower();
        if (scheme == kHostScheme) return false;
        if (owner_->handleLink && type == NavigationTypeLinkClicked) {
            owner_->Notify(WM_QVHTML_LINK, url.toString());
            return false;
        }
        // HTML text shown by SetHTML is no navigation of the host's.
        if (owner_->host && type != NavigationTypeRedirect && scheme != "data") {
            CString address = C(url.toString()), empty1, empty2, empty3;
            BOOL cancel = FALSE;
            std::weak_ptr<int> alive = owner_->alive;
            owner_->host->OnBeforeNavigate(address, 0, empty1, empty2, empty3, &cancel);
            if (alive.expired()) return false;
            if (cancel) return false;
        }
        if (owner_->scriptGeneration != web_detail::g_trustGeneration.load()) owner_->InstallScripts();
        return true;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override {
        if (level != ErrorMessageLevel) return;
        owner_->lastError = C(QString("%1 (%2:%3)").arg(message, source).arg(line));
        web_detail::Log().Write(QVLOG_WARN, "CQVHtmlCtrl: page script error: %s", static_cast<LPCSTR>(owner_->lastError));
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

    // Host calls of the bridge arrive as prompts "sorvikhost:<key>" with
    // the call as the default text; the answer is the prompt's value.
    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& call, QString* result) override {
        static const QString kPrefix = QString(kHostScheme) + ':';
        if (msg.startsWith(kPrefix)) {
            if (!owner_->KeyValid(msg.mid(kPrefix.size()))) {
                web_detail::Log().Write(QVLOG_WARN, "CQVHtmlCtrl: host call refused for a document of %s reached "
                                                    "by an untrusted navigation", qPrintable(origin.toString()));
                *result = QJsonDocument(QJsonObject{{"e", "the host interface is not available to this page"}})
                              .toJson(QJsonDocument::Compact);
                return true;
            }
            *result = QString::fromUtf8(owner_->OnHostCall(origin, call.toUtf8()));
            return true;
        }
        web_detail::Log().Write(QVLOG_INFO, "CQVHtmlCtrl: page prompt not shown: %s", qPrintable(msg.left(200)));
        return false;
    }
    void javaScriptAlert(const QUrl&, const QString& msg) override {
        const HWND owner = owner_->self->GetSafeHwnd() ? ::GetAncestor(owner_->self->GetSafeHwnd(), GA_ROOT) : nullptr;
        ::MessageBox(owner, msg.toUtf8().constData(), title().toUtf8().constData(), MB_OK | MB_ICONINFORMATION);
    }
    bool javaScriptConfirm(const QUrl&, const QString& msg) override {
        const HWND owner = owner_->self->GetSafeHwnd() ? ::GetAncestor(owner_->self->GetSafeHwnd(), GA_ROOT) : nullptr;
        return ::MessageBox(owner, msg.toUtf8().constData(), title().toUtf8().constData(),
                            MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
    }

private:
    Impl* owner_;
};

bool CQVHtmlCtrl::Impl::Loading() const {
    return pending || (finished < started && page && page->isLoading());
}

// Adds the control's header text to the main frame's requests of trusted
// navigations to trusted hosts. Runs on the user-interface thread.
class CQVHtmlCtrl::Impl::Interceptor : public QWebEngineUrlRequestInterceptor {
public:
    explicit Interceptor(Impl* owner) : owner_(owner) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame) return;
        const Impl::Hop hop = owner_->DecideHop(info.requestUrl(), info.navigationType(), info.initiator());
        if (hop == Impl::Hop::Afresh) {  // a redirect that did not ask first: refused
            info.block(true);
            return;
        }
        if (hop != Impl::Hop::Headers) return;
        for (const auto& [name, value] : ParseHeaders(owner_->headerText)) info.setHttpHeader(name, value);
    }

private:
    Impl* owner_;
};

// Counts the paints of the view's drawing widgets (made by the engine when
// the first page loads), so that pictures wait for a frame of the document.
class PaintCounter : public QObject {
public:
    PaintCounter(QObject* root, int* counter) : root_(root), counter_(counter) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
                child->installEventFilter(this);
        } else if (event->type() == QEvent::Paint && watched != root_) {
            ++*counter_;
        }
        return false;
    }

private:
    QObject* root_;
    int* counter_;
};

CQVHtmlCtrl::Impl::~Impl() { Destroy(); }

bool CQVHtmlCtrl::Impl::Make(HWND hwnd) {
    QWidget* peer = win32ui::WindowPeer(hwnd);
    QWebEngineProfile* profile = Profile();
    if (!peer || !profile) return false;
    token = NewToken();
    RegisterClient(token, this);
    page = new Page(profile, this);
    interceptor = new Interceptor(this);
    page->setUrlRequestInterceptor(interceptor);
    view = new QWebEngineView(peer);
    view->setPage(page);
    view->setContextMenuPolicy(contextMenu ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    std::weak_ptr<int> weak = alive;
    QObject::connect(page, &QWebEnginePage::loadStarted, view, [this] {
        pending = false;
        ++started;
    });
    QObject::connect(page, &QWebEnginePage::loadProgress, view, [this, weak](int p) {
        if (host && Loading()) host->OnProgress(p, 100);
    });
    QObject::connect(page, &QWebEnginePage::loadFinished, view, [this, weak](bool ok) {
        if (finished < started) ++finished;
        chainUrl.clear();  // a later redirect is a new navigation's
        if (!ok) web_detail::Log().Write(QVLOG_WARN, "CQVHtmlCtrl: page did not load: %s", qPrintable(page->url().toString()));
        if (host) {
            host->OnProgress(0, 0);
            if (weak.expired() || !host) return;
            CString address = C(Location());
            host->OnDocumentComplete(address);
        }
    });
    QObject::connect(page, &QWebEnginePage::titleChanged, view, [this](const QString& title) {
        self->OnTitleChanged(title.toUtf8().constData());
    });
    InstallScripts();
    paintWatcher = new PaintCounter(view, &paints);
    view->installEventFilter(paintWatcher);
    for (QWidget* child : view->findChildren<QWidget*>()) child->installEventFilter(paintWatcher);
    view->show();
    Layout();
    return true;
}

void CQVHtmlCtrl::Impl::Destroy() {
    if (!token.isEmpty()) UnregisterClient(token);
    token.clear();
    if (view) {
        view->setPage(nullptr);
        delete view.data();
    }
    delete page;
    page = nullptr;
    delete paintWatcher;
    paintWatcher = nullptr;
    delete interceptor;
    interceptor = nullptr;
}

void CQVHtmlCtrl::Impl::Layout() {
    if (!view || !self->m_hWnd) return;
    RECT client{};
    ::GetClientRect(self->m_hWnd, &client);
    POINT origin{0, 0};
    ::ClientToScreen(self->m_hWnd, &origin);
    RECT window{};
    ::GetWindowRect(self->m_hWnd, &window);
    const double scale = view->parentWidget() ? view->parentWidget()->devicePixelRatioF() : 1.0;
    const int x = origin.x - window.left, y = origin.y - window.top;
    view->setGeometry(QRect(qRound(x / scale), qRound(y / scale), qRound((client.right - client.left) / scale),
                            qRound((client.bottom - client.top) / scale)));
}

void CQVHtmlCtrl::Impl::InstallScripts() {
    if (!page) return;
    scriptGeneration = web_detail::g_trustGeneration.load();
    QWebEngineScriptCollection& scripts = page->scripts();
    scripts.clear();
    QWebEngineScript bridge;
    bridge.setName("sorvik-bridge");
    bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bridge.setWorldId(QWebEngineScript::MainWorld);
    bridge.setRunsOnSubFrames(false);
    bridge.setSourceCode(BridgeScript(bridgeKey));
    scripts.insert(bridge);
    QWebEngineScript watcher;
    watcher.setName("sorvik-watcher");
    watcher.setInjectionPoint(QWebEngineScript::DocumentCreation);
    watcher.setWorldId(QWebEngineScript::ApplicationWorld);
    watcher.setRunsOnSubFrames(false);
    watcher.setSourceCode(WatcherScript(token));
    scripts.insert(watcher);
    QString css;
    if (!scroll) css += "html,body{overflow:hidden !important;}::-webkit-scrollbar{display:none;}";
    if (!selection) css += "*{-webkit-user-select:none !important;user-select:none !important;}";
    if (!css.isEmpty()) {
        QWebEngineScript look;
        look.setName("sorvik-look");
        look.setInjectionPoint(QWebEngineScript::DocumentReady);
        look.setWorldId(QWebEngineScript::ApplicationWorld);
        look.setSourceCode("(function(){var s=document.createElement('style');s.textContent=" + JsString(css) +
                           ";(document.head||document.documentElement).appendChild(s);})();");
        scripts.insert(look);
    }
}

namespace {
bool TrustedAddress(const QUrl& url) { return CQVHtmlCtrl::Impl::TrustedAddressOf(url); }
QString VisitKey(const QUrl& url) { return url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded); }
constexpr size_t kVisitLimit = 512;
} // namespace

// Decides one main-frame request: whether its navigation is trusted and the
// request goes to a trusted host. The initiator is the origin of the document
// that started the navigation; it is empty for the program's own loads and
// for documents of an opaque origin (shown text), which the navigation type
// tells apart: only the program's loads are typed.
CQVHtmlCtrl::Impl::Hop CQVHtmlCtrl::Impl::DecideHop(const QUrl& url, QWebEngineUrlRequestInfo::NavigationType type,
                                                    const QUrl& initiator) {
    using Info = QWebEngineUrlRequestInfo;
    const bool fromDocument = !initiator.isEmpty();
    const bool initiatorTrusted = fromDocument && TrustedAddress(initiator);
    const bool redirect = type == Info::NavigationTypeRedirect || (!redirectUrl.isEmpty() && redirectUrl == url);
    redirectUrl.clear();
    const bool hop = redirect && !chainUrl.isEmpty() && (!fromDocument || initiatorTrusted);
    const bool carried = hop && chainHeaders;
    if (hop) {
        // The server of the hop before sent the navigation on (or the
        // document it gave, still loading, did).
        chainTrusted = chainTrusted && TrustedAddress(chainUrl);
    } else if (type == Info::NavigationTypeTyped) {
        chainTrusted = !fromDocument;
    } else if (type == Info::NavigationTypeReload || type == Info::NavigationTypeBackForward) {
        chainTrusted = trustedVisited.count(VisitKey(url)) > 0;
    } else {
        chainTrusted = initiatorTrusted && docTrusted;
    }
    chainUrl = url;
    docTrusted = chainTrusted && TrustedAddress(url);
    if (docTrusted) {
        if (trustedVisited.size() >= kVisitLimit) trustedVisited.clear();
        trustedVisited.insert(VisitKey(url));
        GrantKey();
    } else {
        RevokeKeys();
    }
    chainHeaders = docTrusted || carried;
    if (carried && !docTrusted) return Hop::Afresh;
    return docTrusted ? Hop::Headers : Hop::Plain;
}

// Loads `url` afresh (a GET without the header text), from the event loop.
void CQVHtmlCtrl::Impl::LoadAfresh(const QUrl& url) {
    web_detail::Log().Write(QVLOG_INFO, "CQVHtmlCtrl: redirect to %s followed without the header text",
                            qPrintable(url.toString()));
    chainHeaders = false;
    std::weak_ptr<int> weak = alive;
    QTimer::singleShot(0, view, [this, weak, url] {
        if (weak.expired() || !page) return;
        if (!Loading()) pending = true;  // else the load goes on as the same one
        page->load(url);
    });
}

// A key for the bridges of trusted documents: it stays the same over trusted
// navigations and ends when an untrusted one starts (its documents' bridges
// get none, and a bridge made before with the old key is no longer answered).
void CQVHtmlCtrl::Impl::GrantKey() {
    if (!bridgeKey.isEmpty()) return;
    bridgeKey = NewToken();
    InstallScripts();
}

void CQVHtmlCtrl::Impl::RevokeKeys() {
    if (bridgeKey.isEmpty()) return;
    bridgeKey.clear();
    InstallScripts();
}

QString CQVHtmlCtrl::Impl::Location() const {
    const QUrl url = page ? page->url() : QUrl();
    const QString scheme = url.scheme().toLower();
    if (showingText && (url.isEmpty() || scheme == "data" || scheme == "about")) return textBase;
    return url.toString();
}

bool CQVHtmlCtrl::Impl::KeyValid(const QString& key) const {
    return !key.isEmpty() && key == bridgeKey;
}

bool CQVHtmlCtrl::Impl::Eval(const QString& js, QVariant* out, int timeoutMs) {
    if (!page) return false;
    struct State {
        bool done = false;
        QVariant value;
        QPointer<QEventLoop> loop;
    };
    auto state = std::make_shared<State>();
    QEventLoop loop;
    state->loop = &loop;
    page->runJavaScript(js, QWebEngineScript::MainWorld, [state](const QVariant& v) {
        state->done = true;
        state->value = v;
        if (state->loop) state->loop->quit();
    });
    std::weak_ptr<int> weak = alive;
    if (!state->done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    state->loop = nullptr;
    if (weak.expired()) return false;
    if (!state->done) {
        lastError = "the page did not answer the script in time";
        return false;
    }
    if (out) *out = state->value;
    return true;
}

bool CQVHtmlCtrl::Impl::WaitLoaded(int timeoutMs) {
    if (!Loading()) return true;
    std::weak_ptr<int> weak = alive;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, this, weak] {
        if (weak.expired() || !Loading()) loop.quit();
    });
    QMetaObject::Connection done =
        QObject::connect(page, &QWebEnginePage::loadFinished, &loop, [&loop, this] {
            if (!Loading()) loop.quit();
        });
    timer.start(timeoutMs);
    poll.start(20);
    loop.exec();
    if (weak.expired()) return false;
    QObject::disconnect(done);
    return !Loading();
}

// Waits until the page has drawn two frames since now (so that a picture
// taken next shows the present document and size), at most a second.
void CQVHtmlCtrl::Impl::WaitPainted() {
    if (!page || !view) return;
    static int serial = 0;
    const int mine = ++serial;
    page->runJavaScript(QString("window.__sorvikFrame=0;requestAnimationFrame(function(){requestAnimationFrame("
                                "function(){window.__sorvikFrame=%1;});});").arg(mine),
                        QWebEngineScript::ApplicationWorld);
    std::weak_ptr<int> weak = alive;
    auto framed = std::make_shared<int>(-1);  // paints seen when the frames were drawn
    QEventLoop loop;
    QTimer poll, limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&poll, &QTimer::timeout, &loop, [this, weak, mine, framed, &loop] {
        if (weak.expired() || !page) return loop.quit();
        if (*framed >= 0 && paints > *framed) return loop.quit();
        if (*framed >= 0) return;
        page->runJavaScript("window.__sorvikFrame", QWebEngineScript::ApplicationWorld,
                            [this, weak, mine, framed](const QVariant& v) {
                                if (!weak.expired() && *framed < 0 && v.toInt() == mine) *framed = paints;
                            });
    });
    poll.start(20);
    limit.start(1500);
    loop.exec();
    poll.stop();
    if (weak.expired()) return;
    QEventLoop settle;  // the frame reaches the widget's picture
    QTimer::singleShot(40, &settle, &QEventLoop::quit);
    settle.exec();
}

// The view's picture once the engine has settled: frames are waited for until
// two pictures in a row agree (a page's first frames can still be blank), at
// most five rounds.
QImage CQVHtmlCtrl::Impl::SteadyPicture() {
    QImage last;
    std::weak_ptr<int> weak = alive;
    for (int round = 0; round < 5; ++round) {
        WaitPainted();
        if (weak.expired() || !view) return QImage();
        QImage now = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!last.isNull() && now == last) return now;
        last = std::move(now);
    }
    return last;
}

// One host slot call from a script: {"s": slot, "a": [arguments]} in, JSON out.
QByteArray CQVHtmlCtrl::Impl::OnHostCall(const QUrl& originUrl, const QByteArray& request) {
    auto answerError = [](const QString& e) {
        return QJsonDocument(QJsonObject{{"e", e}}).toJson(QJsonDocument::Compact);
    };
    const QString origin = originUrl.toString();
    if (!web::IsTrustedUrl(origin.toStdString())) {
        web_detail::Log().Write(QVLOG_WARN, "CQVHtmlCtrl: host call refused for the page of %s", qPrintable(origin));
        return answerError("the host interface is not available to this page");
    }
    QJsonParseError perr;
    QJsonDocument doc = QJsonDocument::fromJson(request, &perr);
    if (!doc.isObject()) return answerError("the call could not be read");
    const QJsonObject obj = doc.object();
    const int slot = obj.value("s").toInt(-1);
    if (slot < 0 || slot >= CHtmlExternal::kSlotCount) return answerError("there is no such operation");
    const SlotInfo& info = kSlots[slot];
    const QJsonArray args = obj.value("a").toArray();
    const int expected = static_cast<int>(std::strlen(info.args));
    if (args.size() != expected)
        return answerError(QString("%1 takes %2 arguments, not %3").arg(info.name).arg(expected).arg(args.size()));
    std::vector<SlotArg> decoded(expected);
    for (int i = 0; i < expected; ++i) {
        const QJsonValue v = args.at(i);
        const char kind = info.args[i];
        if (kind == 't' || kind == 'o') {
            if (v.isString()) decoded[i].text = v.toString().toStdString();
            else if (v.isDouble()) decoded[i].text = QString::number(v.toDouble(), 'g', 17).toStdString();
            else if (v.isBool()) decoded[i].text = v.toBool() ? "1" : "0";
            else return answerError(QString("argument %1 of %2 must be a text").arg(i + 1).arg(info.name));
        } else {
            bool ok = false;
            double d = 0;
            if (v.isDouble()) { d = v.toDouble(); ok = true; }
            else if (v.isBool()) { d = v.toBool(); ok = true; }
            else if (v.isString()) d = v.toString().trimmed().toDouble(&ok);
            if (!ok || d != static_cast<double>(static_cast<int>(d)))
                return answerError(QString("argument %1 of %2 must be a whole number").arg(i + 1).arg(info.name));
            decoded[i].number = static_cast<int>(d);
        }
    }
    if (!host) return answerError("the page has no host");
    std::weak_ptr<int> weak = alive;
    SlotAnswer a = CallSlot(*host, slot, decoded);
    if (a.notAvailable) return answerError(QString("%1 is not available in this window").arg(info.name));
    QJsonObject res{{"r", a.result}};
    if (a.hasOut) {
        if (a.outIsText) res.insert("o", QString::fromUtf8(a.outText.c_str()));
        else res.insert("o", a.outNumber);
    }
    (void)weak;
    return QJsonDocument(res).toJson(QJsonDocument::Compact);
}

bool CQVHtmlCtrl::Impl::Notify(UINT msg, const QString& text) {
    HWND parent = self->m_hWnd ? self->NotifyTarget() : nullptr;
    if (!parent || !::IsWindow(parent)) return false;
    const QByteArray utf8 = text.toUtf8();
    ::SendMessage(parent, msg, reinterpret_cast<WPARAM>(utf8.constData()), 0);
    return true;
}

void CQVHtmlCtrl::Impl::OnPageEvent(const QString& kind, const QString& text) {
    if (kind == "click") {
        if (noticeParent) Notify(WM_QVHTML_CLICK, QString());
    } else if (kind == "event") {
        if (handleLink) Notify(WM_QVHTML_EVENTLINK, text);
    } else if (kind == "menu") {
        if (handleLink) Notify(WM_QVHTML_EVENTMENU, text);
    }
}

// ---- the window ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CQVHtmlCtrl, CWnd)

BEGIN_MESSAGE_MAP(CQVHtmlCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_QVHTML_LAYOUT, OnLayout)
END_MESSAGE_MAP()

CQVHtmlCtrl::CQVHtmlCtrl() : m_impl(std::make_unique<Impl>()) { m_impl->self = this; }

CQVHtmlCtrl::~CQVHtmlCtrl() {
    if (m_hWnd) DestroyWindow();
    m_impl->Destroy();
}

BOOL CQVHtmlCtrl::Create(const RECT& rect, CWnd* parent, UINT id, int option, int style, DWORD dwStyle,
                         CCreateContext* context) {
    m_impl->option = option;
    m_impl->scrollStyle = style;
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CWnd::Create(cls, "", dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, parent, id, context)) return FALSE;
    if (!m_impl->view) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

int CQVHtmlCtrl::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    if (!m_impl->Make(m_hWnd)) {
        web_detail::Log().Write(QVLOG_ERROR, "CQVHtmlCtrl::OnCreate: the browser engine is not available here");
        return -1;
    }
    return 0;
}

void CQVHtmlCtrl::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    m_impl->Layout();
}

void CQVHtmlCtrl::OnDestroy() {
    m_impl->Destroy();
    CWnd::OnDestroy();
}

void CQVHtmlCtrl::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    SetFocusToDocument();
}

LRESULT CQVHtmlCtrl::OnLayout(WPARAM, LPARAM) {
    m_impl->Layout();
    return 0;
}

BOOL CQVHtmlCtrl::Navigate(LPCSTR url, DWORD, LPCSTR, LPCSTR headers, const void* postData, DWORD postLength) {
    Impl& d = *m_impl;
    if (!d.page || !url || !*url) return FALSE;
    const QUrl target(Q(url));
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || (scheme != "http" && scheme != "https" && scheme != "about")) {
        web_detail::Log().Write(QVLOG_WARN, "CQVHtmlCtrl::Navigate: address refused: %s", url);
        return FALSE;
    }
    if (headers) d.headerText = Q(headers);
    d.showingText = false;
    // The program's own navigation: its document's bridge is ready before it
    // loads (the request decides again).
    if (TrustedAddress(target)) d.GrantKey();
    else d.RevokeKeys();
    if (d.scriptGeneration != web_detail::g_trustGeneration.load()) d.InstallScripts();
    d.pending = true;
    if (postData && postLength > 0) {
        QWebEngineHttpRequest req(target, QWebEngineHttpRequest::Post);
        req.setPostData(QByteArray(static_cast<const char*>(postData), static_cast<int>(postLength)));
        QByteArray type = "application/x-www-form-urlencoded";
        for (const auto& [name, value] : ParseHeaders(d.headerText))
            if (name.toLower() == "content-type") type = value;
        req.setHeader("Content-Type", type);
        d.page->load(req);
    } else {
        d.page->load(target);
    }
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
        if (!b.contains("://")) b = "http://" + b;
        base = QUrl(b.endsWith('/') ? b : b + '/');
    } else {
        const auto hosts = web::TrustedHosts();
        if (!hosts.empty()) base = QUrl(QString::fromStdString("http://" + hosts.front() + "/"));
    }
    // The text gets an opaque origin (no base for the engine): it is the same
    // origin as no host's and has no host interface. A base element gives its
    // relative addresses, ahead of any of the text's own.
    QString text = Q(html);
    const QString scheme = base.scheme().toLower();
    if (base.isValid() && (scheme == "http" || scheme == "https")) {
        int at = 0;
        const QString head = text.left(64).trimmed();
        if (head.startsWith("<!doctype", Qt::CaseInsensitive)) at = text.indexOf('>') + 1;
        text.insert(at, "<base href=\"" + base.toString(QUrl::FullyEncoded).toHtmlEscaped() + "\">");
    }
    d.chainUrl.clear();
    d.chainHeaders = false;
    d.chainTrusted = false;
    d.docTrusted = false;
    d.RevokeKeys();
    d.showingText = true;
    d.textBase = base.isValid() && !base.isEmpty() ? base.toString() : QString("about:blank");
    if (d.scriptGeneration != web_detail::g_trustGeneration.load()) d.InstallScripts();
    d.pending = true;
    d.page->setHtml(text, QUrl());
    d.WaitLoaded(kScriptWaitMs);
    return TRUE;
}

HWND CQVHtmlCtrl::NotifyTarget() const { return m_hWnd ? ::GetParent(m_hWnd) : nullptr; }
void CQVHtmlCtrl::OnTitleChanged(LPCSTR) {}

void CQVHtmlCtrl::SetHtmlExternal(CHtmlExternal* host) { m_impl->host = host; }
CHtmlExternal* CQVHtmlCtrl::GetHtmlExternal() const { return m_impl->host; }
void CQVHtmlCtrl::SetHeaderText(LPCSTR headers) { m_impl->headerText = Q(headers); }
CString CQVHtmlCtrl::GetHeaderText() const { return C(m_impl->headerText); }

BOOL CQVHtmlCtrl::FireEvent(LPCSTR name, const CStringArray& args, CString* result) {
    Impl& d = *m_impl;
    if (!name || !*name || !d.page) return FALSE;
    QJsonArray list;
    for (INT_PTR i = 0; i < args.GetSize(); ++i) list.append(Q(args[i]));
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
    if (result) *result = C(m.value("r").toString());
    return TRUE;
}

BOOL CQVHtmlCtrl::ExecScript(LPCSTR script, CString* result, DWORD timeoutMs) {
    Impl& d = *m_impl;
    if (!script || !d.page) return FALSE;
    const QString js = QString("(function(){try{var r=(0,eval)(%1);return {r:(r===undefined||r===null)?'':String(r)};}"
                               "catch(e){return (e instanceof EvalError)?{c:1}:{e:String((e&&e.message)||e)};}})()")
                           .arg(JsString(Q(script)));
    QVariant v;
    if (!d.Eval(js, &v, static_cast<int>(timeoutMs))) return FALSE;
    QVariantMap m = v.toMap();
    if (m.contains("c")) {
        // The page's content policy forbids eval: the script runs as it is
        // (an exception then reads as no value).
        if (!d.Eval(Q(script), &v, static_cast<int>(timeoutMs))) return FALSE;
        m.clear();
        m.insert("r", v.isValid() ? v.toString() : QString());
    }
    if (m.contains("e") || !m.contains("r")) {
        d.lastError = C(m.value("e").toString());
        return FALSE;
    }
    if (result) *result = C(m.value("r").toString());
    return TRUE;
}

CString CQVHtmlCtrl::GetLastScriptError() const { return m_impl->lastError; }

int CQVHtmlCtrl::WaitForDocComplete(DWORD milliseconds) {
    if (!m_impl->page) return WAIT_TIMEOUT;
    return m_impl->WaitLoaded(static_cast<int>(milliseconds)) ? 0 : static_cast<int>(WAIT_TIMEOUT);
}

BOOL CQVHtmlCtrl::IsDocumentComplete() const { return m_impl->page && !m_impl->Loading(); }

void CQVHtmlCtrl::Stop() {
    if (!m_impl->page) return;
    m_impl->page->triggerAction(QWebEnginePage::Stop);
    m_impl->pending = false;
}

void CQVHtmlCtrl::Refresh() {
    if (!m_impl->page) return;
    m_impl->pending = true;
    m_impl->page->triggerAction(QWebEnginePage::Reload);
}

CString CQVHtmlCtrl::GetLocationURL() const { return m_impl->page ? C(m_impl->Location()) : CString(); }
CString CQVHtmlCtrl::GetLocationName() const { return m_impl->page ? C(m_impl->page->title()) : CString(); }

namespace {
CString EvalText(CQVHtmlCtrl& c, const char* js) {
    CString out;
    c.ExecScript(js, &out);
    return out;
}
} // namespace

CString CQVHtmlCtrl::GetHtmlBody() { return EvalText(*this, "document.body ? document.body.outerHTML : ''"); }

CString CQVHtmlCtrl::GetHtmltagContent(LPCSTR tag) {
    if (!tag || !*tag) return CString();
    const QString js = QString("(function(t){var e=document.getElementsByTagName(t)[0];return e?e.textContent:'';})(%1)")
                           .arg(JsString(Q(tag)));
    return EvalText(*this, js.toUtf8().constData());
}

CString CQVHtmlCtrl::GetHtmlDocContent() {
    return EvalText(*this, "document.documentElement ? document.documentElement.outerHTML : ''");
}

int CQVHtmlCtrl::GetHtmlDocHeight() {
    return atoi(EvalText(*this, "document.documentElement ? document.documentElement.scrollHeight : 0"));
}

int CQVHtmlCtrl::GetHtmlDocWidth() {
    return atoi(EvalText(*this, "document.documentElement ? document.documentElement.scrollWidth : 0"));
}

BOOL CQVHtmlCtrl::IsNeedRecalcScroll() {
    return atoi(EvalText(*this, "(function(){var d=document.documentElement;return d&&(d.scrollHeight>d.clientHeight||"
                                "d.scrollWidth>d.clientWidth)?1:0;})()")) != 0;
}

BOOL CQVHtmlCtrl::SetFieldValue(LPCSTR name, LPCSTR value) {
    if (!name || !*name) return FALSE;
    const QString js = QString("(function(n,v){var e=document.getElementsByName(n)[0]||document.getElementById(n);"
                               "if(!e)return 0;if('value' in e)e.value=v;else e.innerText=v;return 1;})(%1,%2)")
                           .arg(JsString(Q(name)), JsString(Q(value)));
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
    const QString js = QString("(function(i){var f=document.forms[i];if(!f)return 0;f.submit();return 1;})(%1)").arg(index);
    if (EvalText(*this, js.toUtf8().constData()) != "1") return FALSE;
    m_impl->pending = true;
    return TRUE;
}

BOOL CQVHtmlCtrl::SaveViewToImage(LPCSTR path) {
    if (!m_impl->view || !path || !*path) return FALSE;
    QImage image = m_impl->SteadyPicture();
    if (!m_impl->view) return FALSE;
    if (image.isNull()) return FALSE;
    const QString p = Q(path);
    const QByteArray format = p.endsWith(".bmp", Qt::CaseInsensitive)                                   ? "BMP"
                              : p.endsWith(".jpg", Qt::CaseInsensitive) || p.endsWith(".jpeg", Qt::CaseInsensitive) ? "JPEG"
                                                                                                           : "PNG";
    return image.save(p, format.constData()) ? TRUE : FALSE;
}

void CQVHtmlCtrl::Printing(CDC* dc, double scale) {
    if (!m_impl->view || !dc || scale <= 0) return;
    QImage image = m_impl->view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return;
    win32::gdi::DrawImage(dc->GetSafeHdc(), 0, 0, qRound(image.width() * scale), qRound(image.height() * scale), image);
}

BOOL CQVHtmlCtrl::CaptureDocument(std::vector<DWORD>& pixels, int& width, int& height, BOOL wholeDocument) {
    QPointer<QWebEngineView> view = m_impl->view;
    if (!view) return FALSE;
    const QSize shown = view->size();
    if (wholeDocument) {
        const int docHeight = std::min(GetHtmlDocHeight(), 20000);
        if (view && docHeight > shown.height()) view->resize(shown.width(), docHeight);
    }
    QImage image = m_impl->SteadyPicture();
    if (!view) return FALSE;
    if (view->size() != shown) view->resize(shown);
    if (image.isNull()) return FALSE;
    width = image.width();
    height = image.height();
    pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = row[x] & 0xFFFFFFu;
    }
    return TRUE;
}

void CQVHtmlCtrl::Copy() {
    if (m_impl->page) m_impl->page->triggerAction(QWebEnginePage::Copy);
}

void CQVHtmlCtrl::SelectAll() {
    if (m_impl->page) m_impl->page->triggerAction(QWebEnginePage::SelectAll);
}

BOOL CQVHtmlCtrl::IsSelectedNow() { return m_impl->page && m_impl->page->hasSelection(); }

void CQVHtmlCtrl::SetFocusToDocument() {
    if (m_impl->view && m_impl->view->focusPolicy() != Qt::NoFocus) m_impl->view->setFocus();
}

void CQVHtmlCtrl::MoveScrollBar(int position, BOOL vertical) {
    if (!m_impl->page) return;
    m_impl->page->runJavaScript(vertical ? QString("window.scrollTo(window.scrollX,%1)").arg(position)
                                         : QString("window.scrollTo(%1,window.scrollY)").arg(position),
                                QWebEngineScript::ApplicationWorld);
}

void CQVHtmlCtrl::DoMouseWheel(short delta) {
    if (!m_impl->page) return;
    m_impl->page->runJavaScript(QString("window.scrollBy(0,%1)").arg(-delta * 40 / 120), QWebEngineScript::ApplicationWorld);
}

void CQVHtmlCtrl::SetNoticeParent(BOOL on) { m_impl->noticeParent = on; }
void CQVHtmlCtrl::SetbHandleLink(BOOL on) { m_impl->handleLink = on; }

void CQVHtmlCtrl::SetNoFocus(BOOL on) {
    if (m_impl->view) m_impl->view->setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
}

void CQVHtmlCtrl::SetNoKeyDown(BOOL) {}

void CQVHtmlCtrl::SetContextMenu(BOOL on) {
    m_impl->contextMenu = on;
    if (m_impl->view) m_impl->view->setContextMenuPolicy(on ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

void CQVHtmlCtrl::SetSelection(BOOL on) {
    m_impl->selection = on;
    m_impl->InstallScripts();
}

void CQVHtmlCtrl::Set3DBorder(BOOL on) { m_impl->border3d = on; }
void CQVHtmlCtrl::Remove3DBorder() { m_impl->border3d = false; }

void CQVHtmlCtrl::SetScroll(BOOL on) {
    m_impl->scroll = on;
    m_impl->InstallScripts();
}

void CQVHtmlCtrl::SetMustHaveScroll(BOOL, BOOL) {}
void CQVHtmlCtrl::UseHostUIHander(BOOL) {}
void CQVHtmlCtrl::SetScrollBarColor(int style) { m_impl->scrollStyle = style; }

void CQVHtmlCtrl::SetBkColor(COLORREF color) {
    m_impl->bkColor = color;
    if (m_impl->page) m_impl->page->setBackgroundColor(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
}

void CQVHtmlCtrl::SetbFilterKeyboard(int keyboardType) { m_impl->keyboardType = keyboardType; }
