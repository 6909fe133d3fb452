#pragma once
// Plug-ins: shared libraries in the program's "Plugin" folder, loaded by name,
// that show windows of their own beside the program's. A plug-in library
// exports, with C linkage:
//   ITarvelPlugin* TarvelPluginInit(void* hostService, CFrameMgr* frameMgr)
//       the plug-in object, or null when the plug-in does not start;
//   void TarvelPluginFini(ITarvelPlugin* plugin)            (optional)
//   void TarvelPluginUIAction(int action, int value)        (optional)
//       action 5 after a trading service logged in, 3 after it logged out.
// The frame manager keeps the registry of loaded plug-ins and the host object
// that the plug-ins talk back to.
#include "win32/cstring.h"
#include "win32/types.h"

#include <map>
#include <string>
#include <vector>

class CFrameMgr;
class CMainFrame;
class IPluginHost;

// The object a plug-in library gives the program. Slots 0 and 4 belong to
// the plug-in; the program never calls them.
class ITarvelPlugin {
public:
    virtual void PluginReserved0() {}
    virtual void Show(BOOL show) = 0;
    virtual BOOL IsVisible() = 0;
    virtual BOOL IsCreated() = 0;
    virtual void PluginReserved4() {}
    virtual void AttachHost(IPluginHost* host) = 0;
    virtual void DetachHost(IPluginHost* host) = 0;

protected:
    ~ITarvelPlugin() = default;
};

// What a plug-in may ask of the program.
class IPluginHost {
public:
    virtual void OnNotify(int, int) = 0;
    // Code 2: the plug-in asks to be closed (finalised; its library stays
    // loaded until the program ends).
    virtual void OnPluginRequest(ITarvelPlugin* plugin, int code) = 0;
    virtual ~IPluginHost() = default;
};

extern "C" {
using TarvelPluginInitFn = ITarvelPlugin* (*)(void* hostService, CFrameMgr* frameMgr);
using TarvelPluginFiniFn = void (*)(ITarvelPlugin* plugin);
using TarvelPluginUIActionFn = void (*)(int action, int value);
}

// The loaded plug-ins by library file name (byte-wise order).
class CPluginRegistry {
public:
    struct Record {
        HMODULE library = nullptr;
        ITarvelPlugin* plugin = nullptr;   // null once finalised
        CMainFrame* owner = nullptr;
    };

    CPluginRegistry() = default;
    CPluginRegistry(const CPluginRegistry&) = delete;
    CPluginRegistry& operator=(const CPluginRegistry&) = delete;
    ~CPluginRegistry();

    // Opens the plug-in of `fileName` from `path`: a loaded one is started
    // again when it was finalised and shown when it can be; a new one is
    // loaded, started, attached to the host and shown when `show` is set. A
    // missing library, init export or object opens nothing. Always 1.
    int Open(const CString& fileName, const CString& path, BOOL show, CMainFrame* owner, void* hostService,
             CFrameMgr* frameMgr, IPluginHost* host);
    // Finalises the plug-in (detached from the host, its fini export called);
    // the record and the library stay. Nothing for an unknown plug-in.
    void Release(ITarvelPlugin* plugin, IPluginHost* host);
    // Finalises every plug-in and frees every library.
    void UnloadAll(IPluginHost* host);
    // Calls every library's UI-action export; libraries without one are left out.
    void NotifyUIAction(int action, int value);
    // Mini mode: the visible plug-ins are hidden and remembered; restoring
    // shows those that can be shown; ShowAll shows or hides every one.
    void Hide();
    void Restore();
    void ShowAll(BOOL show);

    const Record* Find(const CString& fileName) const;
    int GetCount() const { return static_cast<int>(m_records.size()); }

private:
    static void Finalise(Record& record, IPluginHost* host);
    std::map<std::string, Record> m_records;
    std::vector<ITarvelPlugin*> m_hidden;
};

// The library file of a plug-in name of a "command://" address ("?" at its
// start skipped): "CORVELTRADE" is "qvCorvelTrade.dll"; other names none.
CString PluginFileOfName(const CString& name);
