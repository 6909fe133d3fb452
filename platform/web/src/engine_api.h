#pragma once
// The boundary between the HTML controls (platform_web, in the program) and
// the browser engine (the module libsorvik_webengine.so, loaded with dlopen
// when the first control is made). Only Qt's own types cross it: the module
// links Qt and the C++ runtime and needs no symbol of the program, so what it
// needs from the program (the log, the trusted hosts, the host slots, the
// control's events) comes through these classes. User-interface thread only.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

class QWidget;

namespace web_engine {

// Raised whenever a class below changes; the module refuses another.
constexpr int kInterfaceVersion = 2;
// The module's file (in the library folder beside the program's folder) and
// its one entry point: Engine* sorvik_web_engine(int version, Services*).
constexpr const char* kModuleFile = "libsorvik_webengine.so";
constexpr const char* kEntryPoint = "sorvik_web_engine";

// Levels of the log lines (the program's log levels).
constexpr int kLogError = 8, kLogWarn = 16, kLogInfo = 64;

// What the process gives the engine.
class Services {
public:
    // A line of the HTML controls' log.
    virtual void Log(int level, const QString& text) = 0;
    // The trusted hosts (web::TrustedHosts), the test of one address and the
    // count of changes to the list.
    virtual QStringList TrustedHosts() = 0;
    virtual bool IsTrustedUrl(const QString& url) = 0;
    virtual unsigned TrustGeneration() = 0;
    // The host interface's slots as JSON: [[name, argument kinds, has result], ...].
    virtual QString SlotTable() = 0;

protected:
    ~Services() = default;
};

// What a page reports to its control. Any of these calls may end in the
// control's destruction (and so the page's); the page checks after each.
class PageClient {
public:
    // True when the control has a host interface (the events below reach it).
    virtual bool HasHost() = 0;
    // A top-level navigation to `url` by a document (not a redirect); true
    // cancels it.
    virtual bool BeforeNavigate(const QString& url) = 0;
    virtual void Progress(int progress, int maximum) = 0;
    virtual void DocumentComplete(const QString& url) = 0;
    virtual void TitleChanged(const QString& title) = 0;
    // The text a browser shows in its status line (the address of the link
    // under the pointer; empty when it leaves the link).
    virtual void StatusTextChanged(const QString& text) { (void)text; }
    // One host slot call of the bridge ({"s": slot, "a": [...]}) from a
    // document of `origin`; the answer as JSON. `ownText` is set for a call
    // of the text document that ShowText loaded while the page's text host
    // is on (SetTextHost); the origin is then opaque.
    virtual QByteArray HostCall(const QUrl& origin, const QByteArray& call, bool ownText) = 0;
    // The link watcher: "click", "event" or "menu" with the link's text;
    // "context" with "4" (over selected text) or "0" when the page asks for
    // its menu while the control shows none.
    virtual void PageEvent(const QString& kind, const QString& text) = 0;
    // A link was clicked while links are handled (the page does not follow it).
    virtual void LinkClicked(const QString& url) = 0;
    // A script error of the page (the last one is the control's last error).
    virtual void ScriptError(const QString& text) = 0;
    virtual void Alert(const QString& title, const QString& text) = 0;
    virtual bool Confirm(const QString& title, const QString& text) = 0;

protected:
    ~PageClient() = default;
};

// How a new page starts.
struct PageSettings {
    bool contextMenu = true;
    bool scroll = true;
    bool selection = true;
    bool handleLink = false;
    QString headerText;
};

// One control's page and view.
class Page {
public:
    virtual ~Page() = default;

    // The view's place in its parent widget (logical pixels).
    virtual void SetGeometry(const QRect& rect) = 0;
    // The program's navigation to an http, https or about address; a POST
    // when `post` is not empty.
    virtual void Navigate(const QUrl& url, const QByteArray& post) = 0;
    // Shows HTML text with an opaque origin; `base` resolves its relative
    // addresses. Returns when it is shown or after `timeoutMs`.
    virtual void ShowText(const QString& html, const QUrl& base, int timeoutMs) = 0;
    // With `on`, the text document that each later ShowText loads gets a
    // bridge of its own (HostCall with ownText) for as long as it is shown:
    // no document that the page goes to afterwards, no frame in it, and no
    // text shown while the switch is off gets one.
    virtual void SetTextHost(bool on) = 0;
    virtual void SetHeaderText(const QString& headers) = 0;
    virtual void SetHandleLink(bool on) = 0;
    // Scroll bars and selection of the next documents.
    virtual void SetLook(bool scroll, bool selection) = 0;
    virtual void SetContextMenu(bool on) = 0;
    virtual void SetFocusable(bool on) = 0;
    virtual void SetBackground(const QColor& color) = 0;

    // Runs a script in the page's main world and waits for its value; false
    // with `error` set when it did not answer in time (or the page went away).
    virtual bool Eval(const QString& js, QVariant* out, int timeoutMs, QString* error) = 0;
    // Runs a script in the controls' own world without waiting.
    virtual void Run(const QString& js) = 0;
    // True when the document is complete within `timeoutMs`.
    virtual bool WaitLoaded(int timeoutMs) = 0;
    virtual bool Loading() = 0;
    // A load was asked for (a form submitted) that has not started yet.
    virtual void MarkPending() = 0;
    virtual void Stop() = 0;
    virtual void Reload() = 0;
    // The page's address (the base of shown text while that is shown) and title.
    virtual QString Location() = 0;
    virtual QString Title() = 0;

    // The view's picture once the engine has settled; with `height` above
    // the view's, of that height (the view is made that tall meanwhile).
    // Null when the view went away.
    virtual QImage SteadyPicture(int height) = 0;
    // The view's picture as it is now.
    virtual QImage Grab() = 0;

    virtual void Copy() = 0;
    virtual void SelectAll() = 0;
    virtual bool HasSelection() = 0;
    virtual void FocusDocument() = 0;
    // Whether things dragged onto the view are taken (a dropped address
    // would otherwise be opened in the view).
    virtual void SetAcceptDrops(bool on) = 0;
};

class Engine {
public:
    // A page in a new view, a child widget of `parent`; null when the engine
    // cannot run (no application object).
    virtual Page* NewPage(QWidget* parent, PageClient* client, const PageSettings& settings) = 0;

protected:
    ~Engine() = default;
};

using EntryPoint = Engine* (*)(int version, Services* services);

// `s` as a JavaScript string literal (quoted and escaped as JSON).
inline QString JsString(const QString& s) {
    const QByteArray j = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(j.mid(1, j.size() - 2));
}

} // namespace web_engine
