// The browser engine of the HTML controls on Qt WebEngine: start-up switches,
// the profile, the host scheme, and each control's page and view.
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
//     mouse presses and "TarvelEvent" links become notifications on the host
//     scheme, "sorvikhost://<token>/event?k=<kind>&t=<text>", answered at
//     once and handled from the event loop right after (not inside the
//     engine's callback, so that a handler may open a menu or a dialog);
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
// before stop working as it starts. HTML text (ShowText) is the program's and
// not a trusted host's: it is shown with an opaque origin of its own and
// without the host interface; its base only resolves its relative addresses.
// A control that asks for it (SetTextHost) gives the text document that
// ShowText itself loads a key of its own (the text key): its calls reach the
// control marked as the text's, and the key ends as soon as the page goes to
// any other document (a link, a script, a reload, the program's navigation)
// or another text is shown.
//
// This file is the module loaded on first use; it reaches the program only
// through the interface in engine_api.h.
#include "engine_api.h"

#include <QApplication>
#include <QBuffer>
#include <QOpenGLContext>
#include <QChildEvent>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWidget>

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

// The engine's set-up of the OpenGL context its views share. The engine's
// library runs it itself (and picks OpenGL for Qt Quick's drawing) when it is
// loaded before the application object is made; loaded later, as here, both
// are done before the first profile. (The library then says on the error
// output that it was loaded after the application object.)
namespace QtWebEngineCore {
Q_DECL_IMPORT void initialize();
}

namespace {

using web_engine::JsString;
using web_engine::PageClient;
using web_engine::PageSettings;
using web_engine::Services;

using web_engine::kLogInfo;
using web_engine::kLogWarn;
constexpr const char* kHostScheme = "sorvikhost";

Services* g_services = nullptr;

void Log(int level, const QString& text) { g_services->Log(level, text); }

bool TrustedAddress(const QUrl& url) { return g_services->IsTrustedUrl(url.toString()); }

QString NewToken() {
    quint64 a = QRandomGenerator::system()->generate64(), b = QRandomGenerator::system()->generate64();
    return QString::number(a, 16).rightJustified(16, '0') + QString::number(b, 16).rightJustified(16, '0');
}

// What a page answers on the host scheme.
class SchemeClient {
public:
    virtual ~SchemeClient() = default;
    virtual void OnPageEvent(const QString& kind, const QString& text) = 0;
};

std::map<QString, SchemeClient*>& Clients() {
    static std::map<QString, SchemeClient*> clients;
    return clients;
}

class HostSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QUrl url = job->requestUrl();
        const QString token = url.host();
        const QString path = url.path();
        QPointer<QWebEngineUrlRequestJob> guard(job);
        QTimer::singleShot(0, this, [guard, token, path, url] {
            if (!guard) return;  // the page went away meanwhile
            auto it = Clients().find(token);
            if (it == Clients().end() || token.isEmpty()) {
                guard->fail(QWebEngineUrlRequestJob::RequestDenied);
                return;
            }
            QUrlQuery query(url);
            if (path == "/event") {
                const QString kind = query.queryItemValue("k", QUrl::FullyDecoded);
                const QString text = query.queryItemValue("t", QUrl::FullyDecoded);
                SchemeClient* client = it->second;
                auto* body = new QBuffer(guard);
                body->open(QIODevice::ReadOnly);
                guard->reply("text/plain", body);
                client->OnPageEvent(kind, text);
            } else {
                guard->fail(QWebEngineUrlRequestJob::UrlNotFound);
            }
        });
    }
};

// Switches before the engine's first class: no sandbox only when running as
// root (the engine refuses to start its sandbox there), nothing that reaches
// the network on its own.
void PrepareEnvironment() {
    if (geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    std::string flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") ? std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") : "";
    const char* quiet =
        " --disable-background-networking --disable-component-update --disable-domain-reliability"
        " --no-pings --disable-breakpad --disable-sync --dns-prefetch-disable --disable-logging";
    if (flags.find("--disable-background-networking") == std::string::npos) flags += quiet;
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

void RegisterScheme() {
    QWebEngineUrlScheme scheme(kHostScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::CorsEnabled | QWebEngineUrlScheme::SecureScheme |
                    QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// The one profile of the process (in memory only), made on first use. Null
// when the engine cannot run (no QApplication).
QWebEngineProfile* Profile() {
    static QPointer<QWebEngineProfile> profile;
    static bool started = false;
    if (!qApp) return nullptr;
    if (!started) {
        started = true;
        const auto api = QQuickWindow::graphicsApi();
        if (api != QSGRendererInterface::OpenGLRhi && api != QSGRendererInterface::Vulkan)
            QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGLRhi);
        if (!QOpenGLContext::globalShareContext()) QtWebEngineCore::initialize();
        PrepareEnvironment();
        RegisterScheme();
        profile = new QWebEngineProfile(qApp);  // in memory: no cookies or cache on disk
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile->installUrlSchemeHandler(kHostScheme, new HostSchemeHandler(profile));
        QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, [](QWebEngineDownloadRequest* d) {
            Log(kLogWarn, "CQVHtmlCtrl: download refused: " + d->url().toString());
            d->cancel();
        });
    }
    return profile;
}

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

QString TrustedOriginsJson() {
    QJsonArray a;
    for (const QString& host : g_services->TrustedHosts()) {
        a.append("http://" + host);
        a.append("https://" + host);
    }
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// window.external for the page. A trusted origin is also one whose host has
// any port when the trusted entry names no port: the list holds both forms.
// With `ownText` the key is the text key and the document is the shown text,
// whose origin is opaque ("null").
QString BridgeScript(const QString& key, bool ownText) {
    static const char* kBody = R"JS(
(function () {
  'use strict';
  var origins = %ORIGINS%, slots = %SLOTS%;
  var tok = '%KEY%', ownText = %OWNTEXT%;
  var o = location.origin, ok = tok !== '' && (ownText ? o === 'null' : origins.indexOf(o) >= 0);
  if (!ok && tok !== '' && !ownText) {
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
    s.replace("%SLOTS%", g_services->SlotTable());
    s.replace("%KEY%", key);
    s.replace("%OWNTEXT%", ownText ? "true" : "false");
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

QString VisitKey(const QUrl& url) { return url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded); }
constexpr size_t kVisitLimit = 512;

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

// ---- a control's page ------------------------------------------------------------------

class EnginePage final : public web_engine::Page, public SchemeClient {
public:
    EnginePage(QWidget* parent, QWebEngineProfile* profile, PageClient* client, const PageSettings& settings);
    ~EnginePage() override;

    void SetGeometry(const QRect& rect) override {
        placeAsked = rect;
        if (view && !lentOut) view->setGeometry(rect);  // a lent view takes it when it comes back
    }
    void Navigate(const QUrl& url, const QByteArray& post) override;
    void ShowText(const QString& html, const QUrl& base, int timeoutMs) override;
    void SetTextHost(bool on) override {
        textHost = on;
        if (!on) RevokeTextKey();
    }
    void SetHeaderText(const QString& headers) override { headerText = headers; }
    void SetHandleLink(bool on) override { handleLink = on; }
    void SetLook(bool scrollOn, bool selectionOn) override {
        scroll = scrollOn;
        selection = selectionOn;
        InstallScripts();
    }
    void SetContextMenu(bool on) override {
        if (view) view->setContextMenuPolicy(on ? Qt::DefaultContextMenu : Qt::CustomContextMenu);
    }
    void SetFocusable(bool on) override {
        if (view) view->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    }
    void SetAcceptDrops(bool on) override {
        if (view) view->setAcceptDrops(on);
    }
    void SetBackground(const QColor& color) override {
        if (page) page->setBackgroundColor(color);
    }
    bool Eval(const QString& js, QVariant* out, int timeoutMs, QString* error) override;
    void Run(const QString& js) override {
        if (page) page->runJavaScript(js, QWebEngineScript::ApplicationWorld);
    }
    bool WaitLoaded(int timeoutMs) override;
    bool Loading() override { return pending || (finished < started && page && page->isLoading()); }
    void MarkPending() override { pending = true; }
    void Stop() override {
        if (!page) return;
        page->triggerAction(QWebEnginePage::Stop);
        pending = false;
    }
    void Reload() override {
        if (!page) return;
        pending = true;
        page->triggerAction(QWebEnginePage::Reload);
    }
    QString Location() override;
    QString Title() override { return page ? page->title() : QString(); }
    QImage SteadyPicture(int height) override;
    QImage Grab() override {
        return view ? view->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    }
    void Copy() override {
        if (page) page->triggerAction(QWebEnginePage::Copy);
    }
    void SelectAll() override {
        if (page) page->triggerAction(QWebEnginePage::SelectAll);
    }
    bool HasSelection() override { return page && page->hasSelection(); }
    void FocusDocument() override {
        if (view && view->focusPolicy() != Qt::NoFocus) view->setFocus();
    }

    void OnPageEvent(const QString& kind, const QString& text) override { client->PageEvent(kind, text); }

private:
    class WebPage;
    class Interceptor;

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
               !TrustedAddress(url);
    }
    void GrantKey();
    void RevokeKeys();
    bool KeyValid(const QString& key) const { return !key.isEmpty() && key == bridgeKey; }
    // The text key: given by ShowText (with the text host on), ended by any
    // other main-frame navigation.
    void RevokeTextKey();
    bool TextKeyValid(const QString& key) const { return showingText && !key.isEmpty() && key == textKey; }
    void InstallScripts();
    void WaitPainted();

    PageClient* client;
    QPointer<QWebEngineView> view;
    QWebEnginePage* page = nullptr;  // a WebPage
    Interceptor* interceptor = nullptr;
    QObject* paintWatcher = nullptr;
    int paints = 0;  // frames the view's drawing widget has painted
    bool lentOut = false;  // the view is in a window of its own for a picture (SteadyPicture)
    QRect placeAsked;      // the view's place in its window, the last asked for
    QString token;
    QString headerText;
    bool handleLink = false;
    bool scroll = true;
    bool selection = true;
    bool pending = false;  // a load was asked for and has not started yet
    int started = 0, finished = 0;
    unsigned scriptGeneration = 0;
    std::shared_ptr<int> alive = std::make_shared<int>(1);

    // Trust of the main frame's navigations (see the top of the file).
    bool chainTrusted = false;  // the navigation in flight was started by the program or a trusted document
    QUrl chainUrl;              // its last hop so far; empty once it has loaded
    bool docTrusted = false;    // the last hop was trusted: its document may start trusted navigations
    std::set<QString> trustedVisited;  // addresses reached by trusted navigations
    QUrl redirectUrl;                  // the main frame's last navigation, when the engine called it a redirect
    QString bridgeKey;                 // the key of the bridges and of the calls answered; empty: none
    bool showingText = false;          // HTML text is shown (ShowText)
    QString textBase;                  // its base, the control's location meanwhile
    bool chainHeaders = false;         // a hop of it carried the header text
    bool textHost = false;             // shown text gets a text key (SetTextHost)
    QString textKey;                   // the key of the shown text's bridge; empty: none
    bool textLoadPending = false;      // ShowText's own load of the text has not been asked yet
};

class EnginePage::WebPage : public QWebEnginePage {
public:
    WebPage(QWebEngineProfile* profile, EnginePage* owner) : QWebEnginePage(profile), owner_(owner) {}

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
            owner_->client->LinkClicked(url.toString());
            return false;
        }
        // HTML text shown by ShowText is no navigation of the host's.
        if (owner_->client->HasHost() && type != NavigationTypeRedirect && scheme != "data") {
            std::weak_ptr<int> alive = owner_->alive;
            const bool cancel = owner_->client->BeforeNavigate(url.toString());
            if (alive.expired()) return false;
            if (cancel) return false;
        }
        // Only the text that ShowText loads keeps the text key; any other
        // document the page goes to gets none.
        if (owner_->textLoadPending && scheme == "data" && type == NavigationTypeTyped) owner_->textLoadPending = false;
        else owner_->RevokeTextKey();
        if (owner_->scriptGeneration != g_services->TrustGeneration()) owner_->InstallScripts();
        return true;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override {
        if (level != ErrorMessageLevel) return;
        owner_->client->ScriptError(QString("%1 (%2:%3)").arg(message, source).arg(line));
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

    // Host calls of the bridge arrive as prompts "sorvikhost:<key>" with
    // the call as the default text; the answer is the prompt's value.
    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& call, QString* result) override {
        static const QString kPrefix = QString(kHostScheme) + ':';
        if (msg.startsWith(kPrefix)) {
            const QString key = msg.mid(kPrefix.size());
            if (owner_->TextKeyValid(key)) {
                *result = QString::fromUtf8(owner_->client->HostCall(origin, call.toUtf8(), true));
                return true;
            }
            if (!owner_->KeyValid(key)) {
                Log(kLogWarn, "CQVHtmlCtrl: host call refused for a document of " + origin.toString() +
                                  " reached by an untrusted navigation");
                *result = QJsonDocument(QJsonObject{{"e", "the host interface is not available to this page"}})
                              .toJson(QJsonDocument::Compact);
                return true;
            }
            *result = QString::fromUtf8(owner_->client->HostCall(origin, call.toUtf8(), false));
            return true;
        }
        Log(kLogInfo, "CQVHtmlCtrl: page prompt not shown: " + msg.left(200));
        return false;
    }
    void javaScriptAlert(const QUrl&, const QString& msg) override { owner_->client->Alert(title(), msg); }
    bool javaScriptConfirm(const QUrl&, const QString& msg) override { return owner_->client->Confirm(title(), msg); }

private:
    EnginePage* owner_;
};

// Adds the control's header text to the main frame's requests of trusted
// navigations to trusted hosts. Runs on the user-interface thread.
class EnginePage::Interceptor : public QWebEngineUrlRequestInterceptor {
public:
    explicit Interceptor(EnginePage* owner) : owner_(owner) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame) return;
        const Hop hop = owner_->DecideHop(info.requestUrl(), info.navigationType(), info.initiator());
        if (hop == Hop::Afresh) {  // a redirect that did not ask first: refused
            info.block(true);
            return;
        }
        if (hop != Hop::Headers) return;
        for (const auto& [name, value] : ParseHeaders(owner_->headerText)) info.setHttpHeader(name, value);
    }

private:
    EnginePage* owner_;
};

EnginePage::EnginePage(QWidget* parent, QWebEngineProfile* profile, PageClient* pageClient,
                       const PageSettings& settings)
    : client(pageClient), headerText(settings.headerText), handleLink(settings.handleLink),
      scroll(settings.scroll), selection(settings.selection) {
    token = NewToken();
    Clients()[token] = this;
    page = new WebPage(profile, this);
    interceptor = new Interceptor(this);
    page->setUrlRequestInterceptor(interceptor);
    view = new QWebEngineView(parent);
    view->setPage(page);
    // Without a menu of its own the page's menu request goes to the control,
    // which may hand it to its window.
    view->setContextMenuPolicy(settings.contextMenu ? Qt::DefaultContextMenu : Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [this](const QPoint&) {
        client->PageEvent("context", page && page->hasSelection() ? "4" : "0");
    });
    std::weak_ptr<int> weak = alive;
    QObject::connect(page, &QWebEnginePage::loadStarted, view, [this] {
        pending = false;
        ++started;
    });
    QObject::connect(page, &QWebEnginePage::loadProgress, view, [this](int p) {
        if (client->HasHost() && Loading()) client->Progress(p, 100);
    });
    QObject::connect(page, &QWebEnginePage::loadFinished, view, [this, weak](bool ok) {
        if (finished < started) ++finished;
        chainUrl.clear();  // a later redirect is a new navigation's
        if (!ok) Log(kLogWarn, "CQVHtmlCtrl: page did not load: " + page->url().toString());
        if (client->HasHost()) {
            client->Progress(0, 0);
            if (weak.expired() || !client->HasHost()) return;
            client->DocumentComplete(Location());
        }
    });
    QObject::connect(page, &QWebEnginePage::titleChanged, view,
                     [this](const QString& title) { client->TitleChanged(title); });
    QObject::connect(page, &QWebEnginePage::linkHovered, view,
                     [this](const QString& url) { client->StatusTextChanged(url); });
    InstallScripts();
    paintWatcher = new PaintCounter(view, &paints);
    view->installEventFilter(paintWatcher);
    for (QWidget* child : view->findChildren<QWidget*>()) child->installEventFilter(paintWatcher);
    view->show();
}

EnginePage::~EnginePage() {
    alive.reset();
    Clients().erase(token);
    if (view) {
        view->setPage(nullptr);
        delete view.data();
    }
    delete page;
    page = nullptr;
    delete paintWatcher;
    delete interceptor;
}

void EnginePage::Navigate(const QUrl& target, const QByteArray& post) {
    showingText = false;
    RevokeTextKey();
    // The program's own navigation: its document's bridge is ready before it
    // loads (the request decides again).
    if (TrustedAddress(target)) GrantKey();
    else RevokeKeys();
    if (scriptGeneration != g_services->TrustGeneration()) InstallScripts();
    pending = true;
    if (!post.isEmpty()) {
        QWebEngineHttpRequest req(target, QWebEngineHttpRequest::Post);
        req.setPostData(post);
        QByteArray type = "application/x-www-form-urlencoded";
        for (const auto& [name, value] : ParseHeaders(headerText))
            if (name.toLower() == "content-type") type = value;
        req.setHeader("Content-Type", type);
        page->load(req);
    } else {
        page->load(target);
    }
}

void EnginePage::ShowText(const QString& html, const QUrl& base, int timeoutMs) {
    // The text gets an opaque origin (no base for the engine): it is the same
    // origin as no host's and has no host interface. A base element gives its
    // relative addresses, ahead of any of the text's own.
    QString text = html;
    const QString scheme = base.scheme().toLower();
    if (base.isValid() && (scheme == "http" || scheme == "https")) {
        int at = 0;
        const QString head = text.left(64).trimmed();
        if (head.startsWith("<!doctype", Qt::CaseInsensitive)) at = text.indexOf('>') + 1;
        text.insert(at, "<base href=\"" + base.toString(QUrl::FullyEncoded).toHtmlEscaped() + "\">");
    }
    chainUrl.clear();
    chainHeaders = false;
    chainTrusted = false;
    docTrusted = false;
    RevokeKeys();
    textKey = textHost ? NewToken() : QString();
    textLoadPending = textHost;
    InstallScripts();
    showingText = true;
    textBase = base.isValid() && !base.isEmpty() ? base.toString() : QString("about:blank");
    if (scriptGeneration != g_services->TrustGeneration()) InstallScripts();
    pending = true;
    page->setHtml(text, QUrl());
    WaitLoaded(timeoutMs);
}

void EnginePage::InstallScripts() {
    if (!page) return;
    scriptGeneration = g_services->TrustGeneration();
    QWebEngineScriptCollection& scripts = page->scripts();
    scripts.clear();
    QWebEngineScript bridge;
    bridge.setName("sorvik-bridge");
    bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bridge.setWorldId(QWebEngineScript::MainWorld);
    bridge.setRunsOnSubFrames(false);
    bridge.setSourceCode(textKey.isEmpty() ? BridgeScript(bridgeKey, false) : BridgeScript(textKey, true));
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

// Decides one main-frame request: whether its navigation is trusted and the
// request goes to a trusted host. The initiator is the origin of the document
// that started the navigation; it is empty for the program's own loads and
// for documents of an opaque origin (shown text), which the navigation type
// tells apart: only the program's loads are typed.
EnginePage::Hop EnginePage::DecideHop(const QUrl& url, QWebEngineUrlRequestInfo::NavigationType type,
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
void EnginePage::LoadAfresh(const QUrl& url) {
    Log(kLogInfo, "CQVHtmlCtrl: redirect to " + url.toString() + " followed without the header text");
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
void EnginePage::GrantKey() {
    if (!bridgeKey.isEmpty()) return;
    bridgeKey = NewToken();
    textKey.clear();
    textLoadPending = false;
    InstallScripts();
}

void EnginePage::RevokeKeys() {
    if (bridgeKey.isEmpty()) return;
    bridgeKey.clear();
    InstallScripts();
}

void EnginePage::RevokeTextKey() {
    textLoadPending = false;
    if (textKey.isEmpty()) return;
    textKey.clear();
    InstallScripts();
}

QString EnginePage::Location() {
    const QUrl url = page ? page->url() : QUrl();
    const QString scheme = url.scheme().toLower();
    if (showingText && (url.isEmpty() || scheme == "data" || scheme == "about")) return textBase;
    return url.toString();
}

bool EnginePage::Eval(const QString& js, QVariant* out, int timeoutMs, QString* error) {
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
        if (error) *error = "the page did not answer the script in time";
        return false;
    }
    if (out) *out = state->value;
    return true;
}

bool EnginePage::WaitLoaded(int timeoutMs) {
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
    QMetaObject::Connection done = QObject::connect(page, &QWebEnginePage::loadFinished, &loop, [&loop, this] {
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
void EnginePage::WaitPainted() {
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
//
// The engine draws a view only while it can be seen. A view under a hidden
// window (a pane behind another, a control made only to be printed) is lent
// for the picture to a window of its own that is never put on the screen,
// and goes back to its place afterwards.
QImage EnginePage::SteadyPicture(int height) {
    if (!view) return QImage();
    std::weak_ptr<int> weak = alive;
    const QSize shown = view->size();
    QPointer<QWidget> home = view->parentWidget();
    const bool lent = home && !view->isHidden() && !view->isVisible();
    if (lent) {
        placeAsked = view->geometry();
        lentOut = true;
        view->setParent(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        view->setAttribute(Qt::WA_DontShowOnScreen, true);
        view->setAttribute(Qt::WA_ShowWithoutActivating, true);
        view->setAttribute(Qt::WA_QuitOnClose, false);
        view->setGeometry(QRect(QPoint(0, 0), shown));
        view->show();
    }
    if (height > shown.height()) view->resize(shown.width(), height);
    QImage last;
    for (int round = 0; round < 5; ++round) {
        WaitPainted();
        if (weak.expired() || !view) return QImage();
        QImage now = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!last.isNull() && now == last) {
            last = std::move(now);
            break;
        }
        last = std::move(now);
    }
    if (lent) {
        lentOut = false;
        view->hide();
        if (home) {
            view->setAttribute(Qt::WA_DontShowOnScreen, false);
            view->setParent(home, Qt::Widget);
            view->setGeometry(placeAsked);
            view->show();  // seen again as soon as its window is
        }
    } else if (view->size() != shown) {
        view->resize(shown);
    }
    return last;
}

// The engine of the process.
class WebEngine final : public web_engine::Engine {
public:
    web_engine::Page* NewPage(QWidget* parent, PageClient* client, const PageSettings& settings) override {
        QWebEngineProfile* profile = Profile();
        if (!parent || !profile) return nullptr;
        return new EnginePage(parent, profile, client, settings);
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) web_engine::Engine* sorvik_web_engine(int version,
                                                                                       Services* services) {
    if (version != web_engine::kInterfaceVersion || !services) return nullptr;
    static WebEngine engine;
    g_services = services;
    return &engine;
}
