// The browser engine of the HTML controls: start-up switches, the profile,
// the host scheme and its handler.
//
// The host scheme carries the notifications of the controls' link watchers:
// "sorvikhost://<token>/event?k=<kind>&t=<text>", answered at once and
// handled from the event loop right after (not inside the engine's callback,
// so that a handler may open a menu or a dialog). Host calls of the page
// bridge do not use it: they are prompts that the control's page answers
// (qvhtmlctrl.cpp), one round trip between the processes.
#include "engine.h"

#include "qvlog/qvlog.h"

#include <QApplication>
#include <QBuffer>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace web_detail {
namespace {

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

} // namespace

CQVLog& Log() {
    static CQVLog log("HtmlCtrl");
    return log;
}

QWebEngineProfile* Profile() {
    static QPointer<QWebEngineProfile> profile;
    static bool started = false;
    if (!qApp) return nullptr;
    if (!started) {
        started = true;
        PrepareEnvironment();
        RegisterScheme();
        profile = new QWebEngineProfile(qApp);  // in memory: no cookies or cache on disk
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile->installUrlSchemeHandler(kHostScheme, new HostSchemeHandler(profile));
        QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, [](QWebEngineDownloadRequest* d) {
            Log().Write(QVLOG_WARN, "CQVHtmlCtrl: download refused: %s", qPrintable(d->url().toString()));
            d->cancel();
        });
    }
    return profile;
}

QString NewToken() {
    quint64 a = QRandomGenerator::system()->generate64(), b = QRandomGenerator::system()->generate64();
    return QString::number(a, 16).rightJustified(16, '0') + QString::number(b, 16).rightJustified(16, '0');
}

void RegisterClient(const QString& token, SchemeClient* client) { Clients()[token] = client; }
void UnregisterClient(const QString& token) { Clients().erase(token); }

} // namespace web_detail
