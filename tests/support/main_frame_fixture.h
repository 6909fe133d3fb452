#pragma once
// MainFrameFixture: the program as its tests of the main frame need it: an
// application of its own registry key, the menu services, the traditional
// edition and its resources, the menu configuration and the fonts, the
// program's clock following the market's (kSimDate, from the given second of
// the day), a frame manager holding one main frame with its tool manager,
// the quote service on the simulated exchange and the program's stock
// manager. A test's own set-up runs after SetUp, its own tear-down before
// TearDown.
//
// OpenPageFile writes a page file of the given body, with its checksum, into
// the test's user folder and opens it in the main frame; OnePanePage is the
// body of a page of one area holding one pane of a mode.
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "app/startup/sorvikapp.h"
#include "common/stock/stockmgr.h"
#include "pane_test_env.h"
#include "sim/exchange.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class CqvDoc;

namespace sorvik::test {

// An application whose settings go under `registryKey`.
class MainFrameTestApp : public CSorvikApp {
public:
    explicit MainFrameTestApp(const char* registryKey);
};

class MainFrameFixture : public ::testing::Test {
protected:
    MainFrameFixture(const char* registryKey, int startSecond);
    void SetUp() override;
    void TearDown() override;

    // The page file `name` of `body` (the page's content after its opening
    // tag, up to and with "</Page>") opened in the main frame; null when it
    // does not open (qvGetErrText says why).
    CqvDoc* OpenPageFile(const std::string& body, const char* name);
    // A page of `width` by `height` with one area holding one pane of `mode`.
    static std::string OnePanePage(int mode, int width, int height);

    TempHome home;
    TestColorScheme scheme;
    sim::ManualClock clock;
    std::unique_ptr<CSorvikApp> app;
    CFrameMgr* mgr = nullptr;
    HWND mgrHwnd = nullptr;
    CStockMgr* stocks = nullptr;
    CMainFrame* main = nullptr;

private:
    const char* registryKey_;
};

} // namespace sorvik::test
