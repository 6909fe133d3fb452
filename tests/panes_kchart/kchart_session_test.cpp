// The K-line pane at session events: when the symbol lists change (event
// 4) a list that still matches the library's stays as it is and a list the
// user deleted gives way to the default group, whose id the settings then
// keep; when the figures of a tool-data key changed elsewhere (event 15) the
// chart of that key takes its stored figures again.
#include "chart/kchartmodedata.h"
#include "pages/records/tooldraw.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "pages/records/panerecord.h"
#include "pane_fixtures.h"
#include "panes/kchart/kchartpanewnd.h"
#include "qvsymbol/qvsymbol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using sorvik::test::PaneFrameFixture;

class KChartSessionEvents : public PaneFrameFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PaneFrameFixture::SetUp());
        if (g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
    }

    CKChartPaneWnd* MakeListPane() {
        if (!mgr->GetSymbolListMgr()->AddSymbolList("WL1", LISTTYPE_USER, "Watch", "2330.TW,2317.TW", 0)) {
            ADD_FAILURE() << "no user list";
            return nullptr;
        }
        auto* data = new CKChartModeData;
        data->SetInit(1);
        data->SetSymbol("2330.TW", TRUE, FALSE);
        CListID list(LISTTYPE_USER, "WL1");
        data->SetListID(list);
        data->Normalize();
        return MakePane<CKChartPaneWnd>(10, data, 800, 480, "K-line pane");
    }

    static void SendEvent(CWnd* pane, int32_t type, const char* text) {
        std::vector<char> event(512, 0);
        std::memcpy(event.data(), &type, sizeof type);
        std::memcpy(event.data() + 72, &type, sizeof type);
        std::strncpy(event.data() + 76, text, 400);
        pane->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(event.data()));
    }
    static void SendListEvent(CWnd* pane) { SendEvent(pane, 4, "ListCntChange"); }
};

TEST_F(KChartSessionEvents, ListEventKeepsACurrentListAndFollowsARedirectedOne) {
    CKChartPaneWnd* pane = MakeListPane();
    ASSERT_NE(pane, nullptr);
    CStockList* first = pane->GetWatchList();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetActualID(), CListID(LISTTYPE_USER, "WL1"));
    first->AddRef();   // held here, so that a new list cannot take its address

    SendListEvent(pane);
    EXPECT_EQ(pane->GetWatchList(), first) << "the list still matches the library's";

    ASSERT_TRUE(mgr->GetSymbolListMgr()->RemoveSymbolList("WL1", LISTTYPE_USER));
    SendListEvent(pane);
    CStockList* now = pane->GetWatchList();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, first);
    EXPECT_NE(now->GetActualID(), CListID(LISTTYPE_USER, "WL1")) << "the default group instead";
    EXPECT_EQ(pane->GetChartModeData()->GetWatchListID(), now->GetActualID()) << "the settings keep the list shown";
    first->Release();
}

TEST_F(KChartSessionEvents, FiguresChangedElsewhereAreTakenAgainForTheChartsKey) {
    CKChartPaneWnd* pane = MakeListPane();
    ASSERT_NE(pane, nullptr);
    CPaneRecord* paneRecord = pane->GetPaneRecord();
    ASSERT_NE(paneRecord, nullptr);
    CString key;
    paneRecord->GetToolDataKey(key);
    ASSERT_FALSE(key.IsEmpty());
    ToolDrawObject loose;   // a figure that was never stored
    loose.kind = 3;
    loose.key = "2";
    paneRecord->GetToolList()->push_back(loose);
    SendEvent(pane, 15, "1101.TW");
    EXPECT_EQ(paneRecord->GetToolCount(), 1) << "another key's figures changed";
    SendEvent(pane, 15, key);
    EXPECT_EQ(paneRecord->GetToolCount(), 0) << "the stored figures of the key, none";
}

} // namespace
