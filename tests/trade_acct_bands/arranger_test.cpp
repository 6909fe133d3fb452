// The arranger base: Init's order and its stop at the first failure, the
// custom header it installs, and Load's clearing, fitting and scrolling.
#include "fixture.h"

#include "qvreport/customheader.h"
#include "qvstock/stockkey.h"
#include "trade/acct/acctformat.h"
#include "trade/acct/acctoiwnd.h"
#include "trade/acct/acctpaint.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// An arranger that records its steps and fails where told.
class CStepArranger : public CReportArranger {
public:
    using CReportArranger::CReportArranger;
    // Names of the hooks in the order they ran. A hook adds its name before its outcome is
    // decided, so a step that fails still stands last in the list.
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
    // With paintOk false the base method is not called at all, so the failure comes from the flag
    // and not from the state of the control.
    bool InitPaintManager() override {
        steps.push_back("paint");
        return paintOk && CReportArranger::InitPaintManager();
    }
    // The column goes in only while the control has none, so a further Init on the same control
    // cannot add a second. Its starting width of 60 is what LoadFillsFitsAndScrolls measures the
    // fitting against.
    bool InitColumns() override {
        steps.push_back("columns");
        if (columnsOk && GetControl().GetColumns()->GetCount() == 0)
            GetControl().AddColumn(new CXTPReportColumn(0, "序號", 60, TRUE));
        return columnsOk;
    }
    // The rows are added before fillOk is returned, so a fill told to fail can still leave rows
    // behind. A test that wants an empty report after a failure must also set rowsToAdd to 0.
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

// gtest builds a new fixture for each test, so rows, columns and colours do not carry over. The
// control has no window until a test calls CreateControl, and two tests leave it that way on
// purpose.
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
    // The qualified call goes past the recording override straight to the base, so the base's own
    // refusal without a window is seen and steps stays empty.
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

    // The second arranger works on the control the first has already set up, but has a steps list
    // of its own. Since paintOk is false, "columns" must be missing from it.
    CStepArranger failing(ctrl, fonts);
    failing.paintOk = false;
    EXPECT_FALSE(failing.Init());
    EXPECT_EQ(failing.steps, (std::vector<std::string>{"header", "paint"}));
}

// No window is created here: the base answers both updates with true although it has nothing to
// update, and knows no symbol. The empty steps show that no rows were filled on the way.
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
    // Sixty rows are more than a control 200 pixels high can show, so the top row can move. The
    // count also tells clearing from adding: 60 after a load that clears, 60 + 60 = 120 after one
    // that does not.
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
    // The owner's count is read after the message queue has been emptied, so that a notification
    // still waiting there is counted. Setting it to 0 afterwards leaves only what the failing load
    // would cause.
    win32ui::PumpPendingMessages();
    EXPECT_GT(owner.scrolled, 0) << "a load scrolls and tells the owner";
    owner.scrolled = 0;

    // With no rows to add, a record count of 0 can only mean that the 60 old rows were removed
    // before the fill reported its failure.
    arranger.rowsToAdd = 0;
    arranger.fillOk = false;
    EXPECT_FALSE(arranger.Load(model, pool, colors, SB_BOTTOM, 0, true));
    EXPECT_EQ(ctrl.GetRecords()->GetCount(), 0) << "the clear flag removed the rows";
    win32ui::PumpPendingMessages();
    EXPECT_EQ(owner.scrolled, 0) << "a failed load does not scroll";
}

} // namespace

namespace {
// The using declaration makes RowRange public, so that the test can ask for the row range directly
// instead of sending quotes.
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
    // Both start at -1, which is no valid answer, so a call that leaves them untouched is noticed.
    // The range is half open: three rows give 0 and 3, last being one past the final row.
    int first = -1, last = -1;
    ASSERT_FALSE(ctrl.IsVScrollVisible());
    ASSERT_TRUE(arranger.RowRange(first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 3) << "no scroll bar: every row";

    ctrl.ResetContent();
    AddTextRows(ctrl, 100, false);
    ASSERT_TRUE(ctrl.IsVScrollVisible());
    // Two steps of one line each put row 2 at the top, which is the first row expected below.
    ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    // The page size depends on the font's row height, so it is read from the scroll bar rather
    // than written here. With a page of 9, for instance, the range would be 2 to 11.
    ASSERT_TRUE(ctrl.GetScrollInfo(SB_VERT, &si, SIF_ALL));
    ASSERT_GT(si.nPage, 0u);
    ASSERT_TRUE(arranger.RowRange(first, last));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 2 + static_cast<int>(si.nPage));
    ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    ASSERT_TRUE(arranger.RowRange(first, last));
    EXPECT_EQ(last, 100) << "never past the last row";
}

namespace {

// The open-interest arrangers over a list of the test's own.
template <typename Base>
class COIListArranger : public Base {
public:
    using Base::Base;
    // FillRows takes its pairs from here through GetList, which ignores the model, so a test can
    // leave the model empty. GetList returns a reference, so the list must stay in place while
    // rows are being filled.
    OIPairList list;
    const OIPairList& GetList(const CReportRecordModel&) const override { return list; }
};

std::unique_ptr<FXOPTOIData> Leg(const char* symbol, int side, int market) {
    auto leg = std::make_unique<FXOPTOIData>();
    leg->Symbol = symbol;
    leg->Side = side;
    leg->Market = market;
    return leg;
}

// Without a second leg the pair's Second is null, which is how the tests make a single position.
// The legs are moved in, so their amounts must be set before the call.
std::shared_ptr<FXOPTOIPair> Pair(std::unique_ptr<FXOPTOIData> first, std::unique_ptr<FXOPTOIData> second = {}) {
    auto pair = std::make_shared<FXOPTOIPair>();
    pair->First = std::move(first);
    pair->Second = std::move(second);
    return pair;
}

std::string Caption(CXTPReportRecord* rec, int column) {
    CXTPReportRecordItem* item = rec ? rec->GetItem(column) : nullptr;
    return item ? item->GetCaption(nullptr).GetString() : "<none>";
}

} // namespace

// A combination gives a row per leg marked "1" and "2", a single leg one
// unmarked row; gains and balances take their colours by sign under both
// colour sets (a balance of 0.4 counts as 0); a leg without a contract code
// gives no row.
TEST_F(Arranger, OpenInterestCollectRowsPerLegWithColoursBySign) {
    CreateControl(ctrl, 600, 200);
    COIListArranger<CFXOPTOICollectArranger> arranger(ctrl, fonts);
    auto combo = Leg("TXO17000F4", 'B', ACCT_MARKET_OPTCOMBO);
    combo->Qty2 = 1234;
    combo->Value3 = 0.4;
    auto other = Leg("TXO17200F4", 'S', ACCT_MARKET_OPTCOMBO);
    other->Value4 = -5;
    other->Value3 = -2;
    auto single = Leg("TXFF4", 'B', 1);
    single->Value4 = 7;
    single->Value3 = 3;
    // Three pairs give three rows: two from the combination, none from the leg with the empty
    // symbol, one from the single leg. The empty one stands in the middle to show that skipping it
    // does not stop the walk.
    arranger.list = {Pair(std::move(combo), std::move(other)), Pair(Leg("", 'B', 1)), Pair(std::move(single))};
    ASSERT_TRUE(arranger.FillRows(model, pool, colors));
    CXTPReportRecords* records = ctrl.GetRecords();
    ASSERT_EQ(records->GetCount(), 3);
    CXTPReportRecord* first = records->GetAt(0);
    CXTPReportRecord* second = records->GetAt(1);
    CXTPReportRecord* lone = records->GetAt(2);
    EXPECT_EQ(Caption(first, 0), "1");
    EXPECT_EQ(Caption(second, 0), "2");
    EXPECT_EQ(Caption(lone, 0), "");
    EXPECT_EQ(Caption(first, 4), "1,234");
    EXPECT_EQ(Caption(first, 6), "--") << "no quote: no live price";
    // A find result of 0 means that the tooltip begins with the contract code; what follows it is
    // left open.
    EXPECT_EQ(std::string(first->GetItem(1)->GetTooltip().GetString()).find("TXO17000F4"), 0u);

    struct Case {
        CXTPReportRecord* rec;
        int column, colorId;
        const char* what;
    };
    const Case cases[] = {
        {first, 5, 1, "a gain of 0"},        {second, 5, 218, "a loss"},        {lone, 5, 217, "a gain"},
        {first, 9, 226, "a balance of 0.4"}, {second, 9, 225, "a negative balance"}, {lone, 9, 224, "a balance"},
        {first, 2, 212, "a buy"},            {second, 2, 213, "a sell"},       {first, 4, 215, "bought lots"},
    };
    const int previous = colors->GetColorSetIndex();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* item = dynamic_cast<CAuthMatchReportRecordItemText*>(c.rec->GetItem(c.column));
        ASSERT_TRUE(item);
        // An item holds one colour per colour set, placed by the set's index. The loop below
        // switches the selector to index 0 and then 1, and compares the item's entry with what the
        // selector gives for the same colour id.
        ASSERT_GE(item->GetColors().size(), 2u);
        for (int index = 0; index <= 1; ++index) {
            colors->SetColorSetIndex(index);
            EXPECT_EQ(item->GetColors()[static_cast<std::size_t>(index)], colors->GetColor(c.colorId)) << index;
        }
        colors->SetColorSetIndex(previous);
    }
    EXPECT_EQ(colors->GetColorSetIndex(), previous) << "the selector's index is put back";
}

// Today's offsets: the closing fill first with its volume and gain, then the
// lot it closed with both cells empty.
TEST_F(Arranger, OpenInterestOffsetRowsCloseFirst) {
    CreateControl(ctrl, 600, 200);
    COIListArranger<CFXOPTOffsetArranger> arranger(ctrl, fonts);
    // First is the lot that was opened and Second the fill that closed it, while the rows come out
    // the other way round. The opening leg gets a quantity of 2 and a value of 900 so that its
    // empty cells prove the amounts are held back, not merely absent.
    auto opened = Leg("TXFF4", 'B', 1);
    opened->Qty = 2;
    opened->Value1 = 900;
    opened->MatchNo = 12;
    auto closed = Leg("TXFF4", 'S', 1);
    closed->Qty = 1;
    closed->Value1 = 1500;
    arranger.list = {Pair(std::move(opened), std::move(closed))};
    ASSERT_TRUE(arranger.FillRows(model, pool, colors));
    ASSERT_EQ(ctrl.GetRecords()->GetCount(), 2);
    CXTPReportRecord* closing = ctrl.GetRecords()->GetAt(0);
    CXTPReportRecord* opening = ctrl.GetRecords()->GetAt(1);
    EXPECT_EQ(Caption(closing, 4), CStrUtil::LoadResourceString(37202).GetString());
    EXPECT_EQ(Caption(closing, 6), "1");
    EXPECT_EQ(Caption(closing, 7), "1,500");
    EXPECT_EQ(Caption(opening, 4), CStrUtil::LoadResourceString(37201).GetString());
    // The match number is padded with zeros to eight digits, so 12 becomes 00000012.
    EXPECT_EQ(Caption(opening, 3), "00000012");
    EXPECT_EQ(Caption(opening, 6), "");
    EXPECT_EQ(Caption(opening, 7), "");
}
