// Loading the browser engine's module on first use.
//
// The module is looked for at one place only, relative to the running
// program (never through the current folder or the library search path). A
// missing or broken module is logged once; the controls then show an error
// text in place of a page.
#include "engine.h"

#include "slots.h"
#include "web/websettings.h"
#include "win32/module.h"

#include "qvlog/qvlog.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <atomic>

static_assert(web_engine::kLogError == QVLOG_ERROR && web_engine::kLogWarn == QVLOG_WARN &&
              web_engine::kLogInfo == QVLOG_INFO);

namespace web_detail {
extern std::atomic<unsigned> g_trustGeneration;

namespace {

// What the engine reaches of the program.
class ProgramServices final : public web_engine::Services {
public:
    void Log(int level, const QString& text) override {
        web_detail::Log().Write(level, "%s", text.toUtf8().constData());
    }
    QStringList TrustedHosts() override {
        QStringList out;
        for (const std::string& h : web::TrustedHosts()) out.append(QString::fromStdString(h));
        return out;
    }
    bool IsTrustedUrl(const QString& url) override { return web::IsTrustedUrl(url.toStdString()); }
    unsigned TrustGeneration() override { return g_trustGeneration.load(); }
    QString SlotTable() override { return SlotTableJson(); }
};

struct LoadState {
    bool tried = false;
    web_engine::Engine* engine = nullptr;
    std::string why;
    std::string path;  // set by tests; empty: EngineModulePath()
};

LoadState& State() {
    static LoadState state;
    return state;
}

} // namespace

CQVLog& Log() {
    static CQVLog log("HtmlCtrl");
    return log;
}

std::string EngineModulePath() { return win32::ProgramModulePath(web_engine::kModuleFile); }

bool UseEngineModule(const std::string& path) {
    LoadState& s = State();
    if (s.engine) return false;
    s.tried = false;
    s.why.clear();
    s.path = path;
    return true;
}

web_engine::Engine* Engine(std::string* why) {
    LoadState& s = State();
    if (!s.tried) {
        s.tried = true;
        const std::string path = s.path.empty() ? EngineModulePath() : s.path;
        if (auto entry = reinterpret_cast<web_engine::EntryPoint>(
                win32::OpenModuleEntry(path, web_engine::kEntryPoint, &s.why))) {
            static ProgramServices services;
            s.engine = entry(web_engine::kInterfaceVersion, &services);
            if (!s.engine) s.why = path + ": the module is of another version";
        }
        if (!s.engine)
            Log().Write(QVLOG_ERROR, "CQVHtmlCtrl: the browser engine could not be loaded: %s", s.why.c_str());
    }
    if (why) *why = s.why;
    return s.engine;
}

QString SlotTableJson() {
    static const QString json = [] {
        QJsonArray a;
        for (const SlotInfo& s : kSlots) a.append(QJsonArray{QString(s.name), QString(s.args), s.hasResult});
        return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
    }();
    return json;
}

} // namespace web_detail
