// The bills-rate modules opened from their module addresses in a main frame:
// the address's symbol chooses the tenor, a chosen tenor goes back into the
// address.
#include "frame_fixture.h"

#include "app/doc/pagedoctemplate.h"
#include "app/doc/pageurl.h"
#include "app/doc/qvdoc.h"
#include "panes/tick/tickchartmodule.h"

#include <cstdlib>
#include <string>

using namespace frametest;

namespace {

template <class View>
View* OpenModule(CMainFrame* frame, const char* address) {
    CqvDoc* doc = frame->GetPageTemplate()->OpenPage(address, 0, 0);
    win32ui::PumpPendingMessages();
    return doc ? dynamic_cast<View*>(doc->GetViewWindow()) : nullptr;
}

std::string Symbol(CTickChartBaseModuleWnd* view) {
    CString s;
    view->GetViewSymbol(s);
    return s.GetString();
}

TEST_F(FrameTest, RateModulesTakeTheirTenorFromTheAddressAndWriteItBack) {
    struct Case {
        const char* address;
        const char* symbol;
        int selected;
    } acc[] = {
        {"module://21", "ri01.TW", 0},             // no parameters: the first tenor's default text
        {"module://21? RI09.tw ", "RI09.tw", 3},   // blanks go, any letter case
        {"module://21?2330.TW", "2330.TW", CbtnWnd::kNoSelection},
    };
    for (const Case& c : acc) {
        SCOPED_TRACE(c.address);
        auto* view = OpenModule<CTickChartChequeAccRateBaseModuleWnd>(frame, c.address);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Symbol(view), c.symbol);
        EXPECT_EQ(view->GetTenorBar().GetSelectedIndex(), c.selected);
    }
    // The tenor module switches to the table's text of the address's tenor.
    auto* tenor = OpenModule<CTickChartChequeSymbolRateBaseModuleWnd>(frame, "module://20?RIT06.TW");
    ASSERT_NE(tenor, nullptr);
    EXPECT_EQ(Symbol(tenor), "rit06.tw");
    EXPECT_EQ(tenor->GetTenorBar().GetChoice(), 2);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        frame->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(hFrame, (std::string(dir) + "/rate_module_frame.png").c_str());
    }
    // A chosen tenor is kept in the address, for a reopened module.
    auto* acc21 = OpenModule<CTickChartChequeAccRateBaseModuleWnd>(frame, "module://21");
    ASSERT_NE(acc21, nullptr);
    acc21->GetTenorBar().GetButton(4).SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ(Symbol(acc21), "ri12.tw");
    EXPECT_STREQ(acc21->GetDocument()->GetPageUrl().GetUrl().GetString(), "module://21?ri12.tw");
}

} // namespace
