#pragma once
// Shared set-up of the kit tests: the offscreen Qt application, an application
// object with a registry key (bar layouts are saved under it), a fresh home
// folder, and a recorder of events.
#include "kit/xtpcommandbars.h"
#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/app.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class KitTestApp : public CWinApp {
public:
    KitTestApp() : CWinApp("KitTest") { SetRegistryKey("Velmora\\KitTest"); }
};

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        home = std::make_unique<sorvik::test::TempHome>();
        app = std::make_unique<KitTestApp>();
    }
    void TearDown() override {
        xtpkit::SetPopupBarResponder(nullptr);
        win32ui::PumpPendingMessages();
        app.reset();
        home.reset();
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<KitTestApp> app;
};

struct Recorder {
    std::vector<std::string> events;
    void Add(const std::string& e) { events.push_back(e); }
    std::string Joined() const {
        std::string s;
        for (const auto& e : events) {
            if (!s.empty()) s += ",";
            s += e;
        }
        return s;
    }
    void Clear() { events.clear(); }
};
