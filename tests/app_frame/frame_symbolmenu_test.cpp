// The main frame's pop-up menu of a symbol: the configured symbol menu of
// the symbol's type, the custom symbol pages when the user has them, each
// new menu refilling the symbol pop-up table, and the menu's items acting on
// the menu's own symbol.
#include "frame_fixture.h"

#include "app/mainframe/menubuilder.h"
#include "kit/xtpcommandbars.h"
#include "common/base/sysparam.h"

#include <cstdlib>
#include <filesystem>

#include <memory>
#include <vector>

namespace frametest {
namespace {

// Walks the menu by position and takes top-level entries only; items inside a nested pop-up are
// not collected.
std::vector<UINT> Ids(CMenu& menu) {
    std::vector<UINT> ids;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) ids.push_back(menu.GetMenuItemID(i));
    return ids;
}

bool Has(const std::vector<UINT>& ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

class FrameSymbolMenu : public FrameTest {
protected:
    // The custom pages sit in the global g_pSysParam, which outlives a single test. They are
    // emptied here rather than at the end of a test body, because a failed ASSERT leaves the body
    // early while TearDown still runs.
    void TearDown() override {
        g_pSysParam->SetCustomPage0("");
        g_pSysParam->SetCustomPage1("");
        FrameTest::TearDown();
    }
};

TEST_F(FrameSymbolMenu, TheTypesMenuWithTheCustomPagesTheUserHas) {
    EXPECT_EQ(frame->CreateSymbolMenu(8, 0, "2330.TW"), nullptr) << "no symbol menu for the type";

    // Each page brings its own item: with "a.qvp" and "" the first-page command must be present
    // and the second-page command absent.
    struct Case {
        const char* page0;
        const char* page1;
        bool first, second;
    } const cases[] = {{"", "", false, false}, {"a.qvp", "", true, false}, {"a.qvp", "b.qvp", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page0) + "|" + c.page1);
        g_pSysParam->SetCustomPage0(c.page0);
        g_pSysParam->SetCustomPage1(c.page1);
        std::unique_ptr<CMenu> menu(frame->CreateSymbolMenu(1, 0, "2330.TW"));
        ASSERT_TRUE(menu);
        const std::vector<UINT> ids = Ids(*menu);
        EXPECT_EQ(Has(ids, CMainFrame::kCmdSymbolFirstPage), c.first);
        EXPECT_EQ(Has(ids, CMainFrame::kCmdSymbolSecondPage), c.second);
        EXPECT_FALSE(Has(ids, CMainFrame::kCmdSymbolWebProfile)) << "no quote service: no web-profile code";
        // The configured item of the type's menu, in the symbol pop-up table.
        CMenuCommandMap& table = frame->GetMenuBuilder()->GetTable(CMenuBuilder::kSymbolMenuTable);
        bool configured = false;
        // The range test drops fixed commands such as the custom page items before the lookup. url
        // is read only after Lookup succeeds, and Find gives -1 when the text is absent, so >= 0
        // means found anywhere in the address.
        for (UINT id : ids) {
            CString url, caption, desc;
            if (id >= 3501 && id <= 4000 && table.Lookup(id, url, caption, desc) && url.Find("Overview.qvp") >= 0)
                configured = true;
        }
        EXPECT_TRUE(configured);
        // Building the menu also sets the frame's menu symbol.
        EXPECT_EQ(frame->GetMenuSymbol(), "2330.TW");
    }
    // Its picture as the user sees it.
    std::unique_ptr<CMenu> menu(frame->CreateSymbolMenu(1, 0, "2330.TW"));
    ASSERT_TRUE(menu);
    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const std::string path = (std::filesystem::path(wanted ? wanted : home->str()) / "symbolmenu.png").string();
    bool drawn = false;
    // Must be set before TrackPopupMenu, which calls it while the pop-up is open. UpdateWindow
    // paints pending areas before the picture is taken, and returning 0 stands for no item chosen.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        popup->UpdateWindow();
        drawn = win32ui::RenderWindowToPng(popup->GetSafeHwnd(), path.c_str());
        return 0;
    });
    CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, 100, 100, frame);
    // The responder holds references to the locals drawn and path, so it must be removed before
    // they go out of scope.
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(drawn);
}

TEST_F(FrameSymbolMenu, EachMenuRefillsTheTableSoAnOlderItemNoLongerResolves) {
    std::unique_ptr<CMenu> first(frame->CreateSymbolMenu(2, 0, "TX00.TF"));
    ASSERT_TRUE(first);
    // A reference, so the lookups after the second menu is built see the refilled table.
    CMenuCommandMap& table = frame->GetMenuBuilder()->GetTable(CMenuBuilder::kSymbolMenuTable);
    UINT futuresItem = 0;
    CString url, caption, desc;
    for (UINT id : Ids(*first))
        if (id >= 3501 && id <= 4000 && table.Lookup(id, url, caption, desc) && url.Find("TWFuture.qvp") >= 0 &&
            url.Find('?') < 0)
            futuresItem = id;
    ASSERT_NE(futuresItem, 0u);
    std::unique_ptr<CMenu> second(frame->CreateSymbolMenu(1, 0, "2330.TW"));
    ASSERT_TRUE(second);
    // The second menu may reuse the same id, so a successful Lookup alone is no failure; only the
    // futures address without a query counts as one.
    EXPECT_FALSE(table.Lookup(futuresItem, url, caption, desc) && url.Find("TWFuture.qvp") >= 0 &&
                 url.Find('?') < 0)
        << "the futures menu's item still resolves";
}

} // namespace
} // namespace frametest
