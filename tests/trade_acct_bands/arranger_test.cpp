// The arranger base: Init's order and its stop at the first failure, the
// custom header it installs, and Load's clearing, fitting and scrolling.
#include "fixture.h"

#include "qvreport/customheader.h"
#include "qvstock/stockkey.h"
#include "trade/acct/acctformat.h"
#include "trade/acct/acctoiwnd.h"

#include <string>
#include <vector>

namespace {

// An arranger that records its steps and fails where told.
class CStepArranger : public CReportArranger {
public:
    using CReportArranger::CReportArranger;
    std::vector<std::string> steps;
    bool paintOk = true, columnsOk = true, fillOk = true;
    int rowsToAdd = 0;

    void SaveColumnLayout() override {}
    CString GetTitle() override { return "test"; }
    void ApplyColors(const CMatchColorSetPtr&) override {}
    COLORREF GetCaptionColor(UINT, const CMatchColorSetPtr&, bool) override { return 0; }
    std::vector<CString> GetColumnKeys() override { return {"A"}; }
    bool InitHeader() override {
        steps.push_back("header");
        return CReportArranger::InitHeader();
    }
    bool InitPaintManager() override {
        steps.push_back("paint");
        return paintOk && CReportArranger::InitPaintManager();
    }
    bool InitColumns() override {
        steps.push_back("columns");
        if (columnsOk && GetControl().GetColumns()->GetCount() == 0)
            GetControl().AddColumn(new CXTPReportColumn(0, "序號", 60, TRUE));
        return columnsOk;
    }
    bool FillRows(CReportRecordModel&, CStockkeyPoolMgr&, const CMatchColorSetPtr&) override {
        steps.push_back("fill");
        for (int i = 0; i < rowsToAdd; ++i) {
            auto* rec = new CXTPReportRecord;
            rec->AddItem(new CXTPReportRecordItemText(std::to_string(i).c_str()));
            GetControl().AddRecord(rec);
        }
        return fillOk;
    }
};

class Arranger : public BandsTest {
protected:
    CAuthMatchReportCtrl ctrl;
    CReportFontSet fonts;
    CReportRecordModel model;
    CStockkeyPoolMgr pool;
    CMatchColorSetPtr colors = std::make_shared<CMatchColorSet>();
};

TEST_F(Arranger, InitWithoutAWindowInstallsNothing) {
    CStepArranger arranger(ctrl, fonts);
    CXTPReportHeader* before = ctrl.GetReportHeader();
    EXPECT_FALSE(arranger.Init());
    EXPECT_TRUE(arranger.steps.empty());
    EXPECT_FALSE(arranger.CReportArranger::InitHeader());
    EXPECT_EQ(ctrl.GetReportHeader(), before);
    EXPECT_FALSE(arranger.Load(model, pool, colors, SB_BOTTOM, 0, true));
    EXPECT_TRUE(arranger.steps.empty()) << "no rows are filled without a window";
}

TEST_F(Arranger, InitRunsHeaderPaintAndColumnsAndStopsAtAFailure) {
    CreateControl(ctrl, 300, 200);
    CStepArranger arranger(ctrl, fonts);
    EXPECT_TRUE(arranger.Init());
    EXPECT_EQ(arranger.steps, (std::vector<std::string>{"header", "paint", "columns"}));
    auto* header = dynamic_cast<CCustomReportHeader*>(ctrl.GetReportHeader());
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(header->IsAscendingFirst()) << "the first click sorts descending";

    CStepArranger failing(ctrl, fonts);
    failing.paintOk = false;
    EXPECT_FALSE(failing.Init());
    EXPECT_EQ(failing.steps, (std::vector<std::string>{"header", "paint"}));
}

TEST_F(Arranger, BaseQuoteHooksChangeNothing) {
    CStepArranger arranger(ctrl, fonts);
    EXPECT_TRUE(arranger.UpdateQuote(model, pool, "2330.TW", colors));
    EXPECT_TRUE(arranger.UpdateAllQuotes(model, pool, colors));
    EXPECT_FALSE(arranger.HasSymbol(model, pool, "2330.TW"));
    EXPECT_TRUE(arranger.steps.empty());
}

TEST_F(Arranger, LoadFillsFitsAndScrolls) {
    CreateControl(ctrl, 300, 200);
    CStepArranger arranger(ctrl, fonts);
    ASSERT_TRUE(arranger.Init());
    arranger.rowsToAdd = 60;
    // Code 7 goes to the last page.
    ASSERT_TRUE(arranger.Load(model, pool, colors, SB_BOTTOM, 0, true));
    EXPECT_EQ(ctrl.GetRows()->GetCount(), 60);
    EXPECT_GT(ctrl.GetTopRowIndex(), 0);
    // Code 4 with a top row stands on that row; the clear flag drops the old rows.
    ASSERT_TRUE(arranger.Load(model, pool, colors, SB_THUMBPOSITION, 5, true));
    EXPECT_EQ(ctrl.GetRows()->GetCount(), 60);
    EXPECT_EQ(ctrl.GetTopRowIndex(), 5);
    // Without the clear flag the rows add up; code 6 goes to the top.
    ASSERT_TRUE(arranger.Load(model, pool, colors, SB_TOP, 0, false));
    EXPECT_EQ(ctrl.GetRows()->GetCount(), 120);
    EXPECT_EQ(ctrl.GetTopRowIndex(), 0);
    // The single column was fitted to the control's width.
    CRect client;
    ctrl.GetClientRect(&client);
    EXPECT_GT(ctrl.GetColumns()->GetAt(0)->GetWidth(), 60);
}

TEST_F(Arranger, AFailingFillLeavesTheClearedRowsAndDoesNotScroll) {
    CreateControl(ctrl, 300, 200);
    CStepArranger arranger(ctrl, fonts);
    ASSERT_TRUE(arranger.Init());
    arranger.rowsToAdd = 60;
    ASSERT_TRUE(arranger.Load(model, pool, colors, SB_THUMBPOSITION, 10, true));
    ASSERT_EQ(ctrl.GetTopRowIndex(), 10);
    win32ui::PumpPendingMessages();
    EXPECT_GT(owner.scrolled, 0) << "a load scrolls and tells the owner";
    owner.scrolled = 0;

    arranger.rowsToAdd = 0;
    arranger.fillOk = false;
    EXPECT_FALSE(arranger.Load(model, pool, colors, SB_BOTTOM, 0, true));
    EXPECT_EQ(ctrl.GetRecords()->GetCount(), 0) << "the clear flag removed the rows";
    win32ui::PumpPendingMessages();
    EXPECT_EQ(owner.scrolled, 0) << "a failed load does not scroll";
}

} // namespace

namespace {
class COIRangeArranger : public CFXOPTOICollectArranger {
public:
    using CFXOPTOICollectArranger::CFXOPTOICollectArranger;
    using CFXOPTOICollectArranger::RowRange;
};
} // namespace

// The open-interest views follow live prices on the visible page of a
// scrolling report only, and on every row when it does not scroll.
TEST_F(Arranger, OpenInterestQuotesLookAtTheVisiblePageOnly) {
    CreateControl(ctrl, 300, 200);
    COIRangeArranger arranger(ctrl, fonts);
    AddTextRows(ctrl, 3);
    int first = -1, last = -1;
    ASSERT_FALSE(ctrl.IsVScrollVisible());
    ASSERT_TRUE(arranger.RowRange(first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 3) << "no scroll bar: every row";

    ctrl.ResetContent();
    AddTextRows(ctrl, 100, false);
    ASSERT_TRUE(ctrl.IsVScrollVisible());
    ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    ASSERT_TRUE(ctrl.GetScrollInfo(SB_VERT, &si, SIF_ALL));
    ASSERT_GT(si.nPage, 0u);
    ASSERT_TRUE(arranger.RowRange(first, last));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 2 + static_cast<int>(si.nPage));
    ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    ASSERT_TRUE(arranger.RowRange(first, last));
    EXPECT_EQ(last, 100) << "never past the last row";
}
