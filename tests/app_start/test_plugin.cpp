// A plug-in library for the registry test: its object records what the
// program asks of it, and the library counts its exports' calls. The test
// reads the counts through the export "TestPluginCounts".
#include "app/framemgr/plugins.h"
#include "app/framemgr/tarvelapp.h"

namespace {

struct Counts {
    int inits = 0, finis = 0, shows = 0, hides = 0, attached = 0, detached = 0, actions = 0, lastAction = 0;
} g_counts;

IPluginHost* g_host = nullptr;
// The login state the program's interface gave at the last start (-1: none given).
int g_loginState = -1;

class CTestPlugin final : public ITarvelPlugin {
public:
    void Show(BOOL show) override {
        visible_ = show;
        ++(show ? g_counts.shows : g_counts.hides);
    }
    BOOL IsVisible() override { return visible_; }
    BOOL IsCreated() override { return TRUE; }
    void AttachHost(IPluginHost* host) override {
        g_host = host;
        ++g_counts.attached;
    }
    void DetachHost(IPluginHost*) override {
        g_host = nullptr;
        ++g_counts.detached;
    }
    ~CTestPlugin() = default;

private:
    BOOL visible_ = FALSE;
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) ITarvelPlugin* TarvelPluginInit(void* hostService, CFrameMgr*) {
    ++g_counts.inits;
    g_loginState = hostService ? static_cast<ITarvelApp*>(hostService)->GetLoginState() : -1;
    return new CTestPlugin;
}

__attribute__((visibility("default"))) void TarvelPluginFini(ITarvelPlugin* plugin) {
    ++g_counts.finis;
    delete static_cast<CTestPlugin*>(plugin);
}

__attribute__((visibility("default"))) void TarvelPluginUIAction(int action, int) {
    ++g_counts.actions;
    g_counts.lastAction = action;
}

// The counts, in the order of the record above, and the host last given.
__attribute__((visibility("default"))) const int* TestPluginCounts() { return &g_counts.inits; }
__attribute__((visibility("default"))) IPluginHost* TestPluginHost() { return g_host; }
__attribute__((visibility("default"))) int TestPluginLoginState() { return g_loginState; }
}
