// The plug-in registry and host of the frame manager, and the opening of a
// plug-in by name for the main frames' "command://" addresses.
#include "app/framemgr/framemgr.h"
#include "common/base/hostservices.h"
#include "app/framemgr/plugins.h"
#include "app/framemgr/tarvelapp.h"

#include "app/mainframe/mainframe.h"
#include "common/base/appwnd.h"
#include "qvlog/qvlog.h"
#include "win32/files.h"
#include "win32/module.h"

#include <algorithm>

namespace {

CQVLog& Log() {
    static CQVLog log("CFrameMgr");
    return log;
}

template <typename Fn>
Fn Export(HMODULE library, const char* name) {
    return library ? reinterpret_cast<Fn>(::GetProcAddress(library, name)) : nullptr;
}

// The frame manager's host object: a plug-in's request to be closed.
class CPluginHost : public IPluginHost {
public:
    explicit CPluginHost(CFrameMgr* mgr) : m_pMgr(mgr) {}
    void OnNotify(int, int) override {}
    void OnPluginRequest(ITarvelPlugin* plugin, int code) override {
        if (code == 2 && m_pMgr) m_pMgr->ReleasePlugin(plugin);
    }

private:
    CFrameMgr* m_pMgr;
};

// The main frames' "command://" addresses with a plug-in name.
void RunPluginOfAddress(CMainFrame* frame, LPCSTR query, int show) {
    CFrameMgr* mgr = GetFrameMgr();
    const CString file = PluginFileOfName(query ? query : "");
    if (!mgr || file.IsEmpty()) {
        Log().Write(QVLOG_INFO, "no plug-in library for %s", query ? query : "");
        return;
    }
    const std::string folder = win32::ProgramFolder() + "/Plugin/";
    mgr->OpenPlugin(file, CString((folder + file.GetString()).c_str()), show, frame);
}

} // namespace

CString PluginFileOfName(const CString& name) {
    CString key = name;
    key.TrimLeft('?');
    return key == "CORVELTRADE" ? CString("qvCorvelTrade.dll") : CString();
}

// ---- the registry ----

CPluginRegistry::~CPluginRegistry() { UnloadAll(nullptr); }

int CPluginRegistry::Open(const CString& fileName, const CString& path, BOOL show, CMainFrame* owner,
                          void* hostService, CFrameMgr* frameMgr, IPluginHost* host) {
    if (fileName.IsEmpty()) return 1;
    auto it = m_records.find(fileName.str());
    if (it != m_records.end()) {
        Record& record = it->second;
        if (!record.plugin) {
            auto init = Export<TarvelPluginInitFn>(record.library, "TarvelPluginInit");
            record.plugin = init ? init(hostService, frameMgr) : nullptr;
            record.owner = owner;
            if (!record.plugin) return 1;
            record.plugin->AttachHost(host);
        }
        if (record.plugin->IsCreated()) record.plugin->Show(TRUE);
        return 1;
    }
    HMODULE library = ::LoadLibrary(path);
    if (!library) {
        Log().Write(QVLOG_WARN, "plug-in %s not loaded", path.GetString());
        return 1;
    }
    auto init = Export<TarvelPluginInitFn>(library, "TarvelPluginInit");
    if (!init) {
        Log().Write(QVLOG_WARN, "plug-in %s has no TarvelPluginInit", fileName.GetString());
        ::FreeLibrary(library);
        return 1;
    }
    ITarvelPlugin* plugin = init(hostService, frameMgr);
    if (!plugin) {
        // No record is made, so nothing else would free the library.
        Log().Write(QVLOG_INFO, "plug-in %s did not start", fileName.GetString());
        ::FreeLibrary(library);
        return 1;
    }
    m_records[fileName.str()] = Record{library, plugin, owner};
    plugin->AttachHost(host);
    if (show) plugin->Show(TRUE);
    Log().Write(QVLOG_INFO, "plug-in %s loaded", fileName.GetString());
    return 1;
}

void CPluginRegistry::Finalise(Record& record, IPluginHost* host) {
    if (!record.plugin) return;
    ITarvelPlugin* plugin = record.plugin;
    record.plugin = nullptr;
    plugin->DetachHost(host);
    if (auto fini = Export<TarvelPluginFiniFn>(record.library, "TarvelPluginFini")) fini(plugin);
}

void CPluginRegistry::Release(ITarvelPlugin* plugin, IPluginHost* host) {
    if (!plugin) return;
    for (auto& [name, record] : m_records)
        if (record.plugin == plugin) {
            m_hidden.erase(std::remove(m_hidden.begin(), m_hidden.end(), plugin), m_hidden.end());
            Finalise(record, host);
            return;
        }
}

void CPluginRegistry::UnloadAll(IPluginHost* host) {
    m_hidden.clear();
    for (auto& [name, record] : m_records) {
        Finalise(record, host);
        if (record.library) ::FreeLibrary(record.library);
    }
    m_records.clear();
}

void CPluginRegistry::NotifyUIAction(int action, int value) {
    for (auto& [name, record] : m_records)
        if (auto fn = Export<TarvelPluginUIActionFn>(record.library, "TarvelPluginUIAction")) fn(action, value);
}

void CPluginRegistry::Hide() {
    m_hidden.clear();
    for (auto& [name, record] : m_records) {
        if (!record.plugin) continue;
        if (record.plugin->IsVisible()) m_hidden.push_back(record.plugin);
        record.plugin->Show(FALSE);
    }
}

void CPluginRegistry::Restore() {
    for (ITarvelPlugin* plugin : m_hidden)
        if (plugin->IsCreated()) plugin->Show(TRUE);
    m_hidden.clear();
}

void CPluginRegistry::ShowAll(BOOL show) {
    for (auto& [name, record] : m_records)
        if (record.plugin) record.plugin->Show(show ? TRUE : FALSE);
}

const CPluginRegistry::Record* CPluginRegistry::Find(const CString& fileName) const {
    auto it = m_records.find(fileName.str());
    return it == m_records.end() ? nullptr : &it->second;
}

// ---- the frame manager's side ----

CHostService* CFrameMgr::CreateHostService() {
    if (!m_pHostService) m_pHostService = std::make_unique<CHostService>(this);
    return m_pHostService.get();
}

void CFrameMgr::InitPlugins() {
    if (!m_pPluginRegistry) m_pPluginRegistry = std::make_unique<CPluginRegistry>();
    if (!m_pPluginHost) m_pPluginHost = std::make_unique<CPluginHost>(this);
    CMainFrame::SetPluginRunner(&RunPluginOfAddress);
}

int CFrameMgr::OpenPlugin(const CString& fileName, const CString& path, BOOL show, CMainFrame* owner) {
    if (!m_pPluginRegistry) return 1;
    // The plug-in calls the program back through the application interface.
    ITarvelApp* app = CreateHostService();
    return m_pPluginRegistry->Open(fileName, path, show, owner, app, this, m_pPluginHost.get());
}

void CFrameMgr::ReleasePlugin(ITarvelPlugin* plugin) {
    if (m_pPluginRegistry) m_pPluginRegistry->Release(plugin, m_pPluginHost.get());
}

void CFrameMgr::UnloadPlugins() {
    CMainFrame::SetPluginRunner(nullptr);
    if (!m_pPluginRegistry) return;
    m_pPluginRegistry->UnloadAll(m_pPluginHost.get());
    m_pPluginRegistry.reset();
}

int CFrameMgr::NotifyPluginsUIAction(int action, int value) {
    if (!m_pPluginRegistry) return 0;
    m_pPluginRegistry->NotifyUIAction(action, value);
    return 1;
}

void CFrameMgr::HidePlugins() {
    if (m_pPluginRegistry) m_pPluginRegistry->Hide();
}

void CFrameMgr::RestorePlugins() {
    if (m_pPluginRegistry) m_pPluginRegistry->Restore();
}

void CFrameMgr::ShowPlugins(BOOL show) {
    if (m_pPluginRegistry) m_pPluginRegistry->ShowAll(show);
}
