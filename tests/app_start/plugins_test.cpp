// The plug-in registry: loading by file name, a second open that only shows,
// a plug-in closed through its host and started again from the loaded
// library, the UI actions, mini mode's hiding, and libraries that are not
// plug-ins.
#include "app/framemgr/plugins.h"

#include <gtest/gtest.h>

#include "win32/module.h"

#include <string>

namespace {

// The counts of the test plug-in, as its library keeps them.
struct Counts {
    int inits, finis, shows, hides, attached, detached, actions, lastAction;
};

class CRecordingHost : public IPluginHost {
public:
    CPluginRegistry* registry = nullptr;
    int requests = 0;
    void OnNotify(int, int) override {}
    void OnPluginRequest(ITarvelPlugin* plugin, int code) override {
        ++requests;
        if (code == 2) registry->Release(plugin, this);
    }
};

const std::string kFolder = TEST_PLUGIN_DIR;

class Plugins : public ::testing::Test {
protected:
    void SetUp() override { host_.registry = &registry_; }
    void Open(const char* name, BOOL show = TRUE) {
        registry_.Open(name, CString((kFolder + "/" + name).c_str()), show, nullptr, nullptr, nullptr, &host_);
    }
    Counts Read() {
        const CPluginRegistry::Record* record = registry_.Find("qvTestPlugin.dll");
        if (!record || !record->library) return Counts{};
        auto fn = reinterpret_cast<const int* (*)()>(::GetProcAddress(record->library, "TestPluginCounts"));
        const int* c = fn();
        return Counts{c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]};
    }
    IPluginHost* GivenHost() {
        const CPluginRegistry::Record* record = registry_.Find("qvTestPlugin.dll");
        auto fn = reinterpret_cast<IPluginHost* (*)()>(::GetProcAddress(record->library, "TestPluginHost"));
        return fn();
    }
    CRecordingHost host_;
    CPluginRegistry registry_;
};

TEST_F(Plugins, OpenedOnceShownAgainClosedByItsHostAndStartedAgain) {
    Open("qvTestPlugin.dll");
    const CPluginRegistry::Record* record = registry_.Find("qvTestPlugin.dll");
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->plugin, nullptr);
    const HMODULE library = record->library;
    Counts c = Read();
    EXPECT_EQ(c.inits, 1);
    EXPECT_EQ(c.attached, 1);
    EXPECT_EQ(c.shows, 1);
    EXPECT_EQ(GivenHost(), &host_);

    // A second open shows it and starts nothing.
    Open("qvTestPlugin.dll");
    c = Read();
    EXPECT_EQ(c.inits, 1);
    EXPECT_EQ(c.shows, 2);

    // Closed through its host, twice: the second request finds nothing.
    ITarvelPlugin* plugin = record->plugin;
    GivenHost()->OnPluginRequest(plugin, 2);
    host_.OnPluginRequest(plugin, 2);
    c = Read();
    EXPECT_EQ(c.finis, 1);
    EXPECT_EQ(c.detached, 1);
    EXPECT_EQ(registry_.Find("qvTestPlugin.dll")->plugin, nullptr);

    // The next open starts it again from the library that stayed loaded.
    Open("qvTestPlugin.dll");
    record = registry_.Find("qvTestPlugin.dll");
    EXPECT_EQ(record->library, library);
    ASSERT_NE(record->plugin, nullptr);
    c = Read();
    EXPECT_EQ(c.inits, 2);
    EXPECT_EQ(c.attached, 2);
    EXPECT_EQ(c.shows, 3);
    EXPECT_EQ(registry_.GetCount(), 1);
}

TEST_F(Plugins, UIActionsAndMiniModeHiding) {
    Open("qvTestPlugin.dll", FALSE);
    Counts c = Read();
    EXPECT_EQ(c.shows, 0) << "opened without showing";
    registry_.NotifyUIAction(5, 0);
    registry_.NotifyUIAction(3, 0);
    c = Read();
    EXPECT_EQ(c.actions, 2);
    EXPECT_EQ(c.lastAction, 3);

    // A hidden plug-in stays hidden after mini mode; a shown one comes back.
    registry_.Hide();
    registry_.Restore();
    EXPECT_EQ(Read().shows, 0);
    registry_.ShowAll(TRUE);
    registry_.Hide();
    c = Read();
    EXPECT_EQ(c.shows, 1);
    EXPECT_FALSE(registry_.Find("qvTestPlugin.dll")->plugin->IsVisible());
    registry_.Restore();
    EXPECT_EQ(Read().shows, 2);
}

TEST_F(Plugins, WhatIsNotAPluginOpensNothing) {
    for (const char* name : {"qvNoSuchPlugin.dll", "qvTestNotPlugin.dll", "qvTestNullPlugin.dll", ""}) {
        Open(name);
        EXPECT_EQ(registry_.Find(name), nullptr) << name;
    }
    // A library whose init export gave no plug-in is not left loaded.
    EXPECT_EQ(win32::FindLoadedModule("qvTestNullPlugin.dll"), nullptr);
    EXPECT_EQ(win32::FindLoadedModule("qvTestNotPlugin.dll"), nullptr);
    EXPECT_EQ(registry_.GetCount(), 0);
    registry_.NotifyUIAction(5, 0);   // nothing to call
    registry_.Release(nullptr, &host_);
}

TEST_F(Plugins, UnloadFinalisesEveryPlugin) {
    Open("qvTestPlugin.dll");
    const CPluginRegistry::Record* record = registry_.Find("qvTestPlugin.dll");
    ASSERT_NE(record, nullptr);
    auto counts = reinterpret_cast<const int* (*)()>(::GetProcAddress(record->library, "TestPluginCounts"));
    const int finisBefore = counts()[1];
    // A reference of the test's own keeps the library loaded past the
    // registry's unload, so that its count can be read.
    HMODULE extra = ::LoadLibrary((kFolder + "/qvTestPlugin.dll").c_str());
    registry_.UnloadAll(&host_);
    EXPECT_EQ(registry_.GetCount(), 0);
    EXPECT_EQ(counts()[1], finisBefore + 1);
    ::FreeLibrary(extra);
}

TEST(PluginNames, OfAddressQueries) {
    struct {
        const char *query, *file;
    } cases[] = {{"CORVELTRADE", "qvCorvelTrade.dll"}, {"??CORVELTRADE", "qvCorvelTrade.dll"},
                 {"corveltrade", ""},                  {"OTHER", ""},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_STREQ(PluginFileOfName(c.query), c.file) << c.query;
}

} // namespace
