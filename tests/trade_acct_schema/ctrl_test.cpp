// The account-query report control: column fitting (spare width shared,
// overflow taken from the shrinkable columns), scrolling through its own bar
// with the notice to the owner, header clicks, Clear, the record cursor, and
// a picture of a stock fill report.
#include "fixture.h"

#include "qvreport/customheader.h"
#include "qvreport/paintmgr.h"
#include "trade/acct/acctschema.h"
#include "win32/commctrl.h"
#include "win32/wnddc.h"

#include <cstdlib>
#include <filesystem>

namespace {

// A fitted column holds its widest text and the room the cells leave on
// both sides of it, so that the text is drawn whole.
const int kPad = 2 * CXTPReportPaintManager::GetItemTextInset();


using Mark = CReportOwnerWnd;

// The helpers take the control by reference because a test may have several on its stack at once.
// They all become children of the fixture's single owner, which outlives them, so a second control
// in the same test needs an id of its own.
class ReportCtrlTest : public AcctSchemaTest {
protected:
    // The width the control measures for a text (header font).
    int TextWidth(CAuthMatchReportCtrl& ctrl, const char* text) {
        // The font comes from the control's current paint manager, so a width measured here is
        // good only for that manager. The old font goes back into the DC before the DC is released
        // at the end of the function.
        CClientDC dc(&ctrl);
        CFont* old = dc.SelectObject(ctrl.GetPaintManager()->GetCaptionFont());
        int cx = dc.GetTextExtent(CString(text)).cx;
        dc.SelectObject(old);
        return cx;
    }
    // Resizes the control so that its client area is `width` wide.
    void SetClientWidth(CAuthMatchReportCtrl& ctrl, int width) {
        // MoveWindow sets the outer size, so the difference between window and client width is
        // added to the wanted width. With a window of 402 and a client area of 400, asking for 300
        // moves the window to 302. This holds as long as the resize does not itself show or hide a
        // vertical bar.
        CRect window, client;
        ctrl.GetWindowRect(&window);
        ctrl.GetClientRect(&client);
        ctrl.MoveWindow(0, 0, width + window.Width() - client.Width(), window.Height());
        win32ui::PumpPendingMessages();
    }
    // The returned pointer serves for later calls such as SetVisible; the tests never delete the
    // column.
    CXTPReportColumn* AddColumn(CAuthMatchReportCtrl& ctrl, int item, const char* caption, int width, BOOL autoSize) {
        return ctrl.AddColumn(new CXTPReportColumn(item, caption, width, autoSize));
    }
    // The position of a text is the item index that a column refers to, so texts must be given in
    // the order of the items. The record has no owner yet: the caller must hand it to AddRecord or
    // to the child list of another record.
    static CXTPReportRecord* Row(std::initializer_list<const char*> texts) {
        auto* rec = new CXTPReportRecord;
        for (const char* t : texts) rec->AddItem(new CXTPReportRecordItemText(t));
        return rec;
    }
    // Hidden columns are listed too, so an index here is the place in the whole column list and
    // not among the visible columns.
    std::vector<int> Widths(CAuthMatchReportCtrl& ctrl) {
        std::vector<int> out;
        for (int i = 0; i < ctrl.GetColumns()->GetCount(); ++i) out.push_back(ctrl.GetColumns()->GetAt(i)->GetWidth());
        return out;
    }
    int TopRow(CAuthMatchReportCtrl& ctrl) { return ctrl.GetTopRowIndex(); }
    // Sends a full press and release, then empties the message queue, so that a notice that was
    // posted rather than sent is also in the owner's events when the test looks.
    void Key(CAuthMatchReportCtrl& ctrl, UINT vk) {
        win32ui::SimulateKey(ctrl.m_hWnd, vk, true);
        win32ui::SimulateKey(ctrl.m_hWnd, vk, false);
        win32ui::PumpPendingMessages();
    }
    // Makes one auto-size column and n rows captioned 0 to n - 1. Rows exist only after Populate;
    // UpdateWindow then paints at once, so that the tests start from a control that has been laid
    // out and drawn.
    void FillRows(CAuthMatchReportCtrl& ctrl, int n) {
        ctrl.AddColumn(new CXTPReportColumn(0, "序號", 120, TRUE));
        // The temporary string lives until the end of the whole statement, so the pointer stays
        // valid while Row builds the item.
        for (int i = 0; i < n; ++i) ctrl.AddRecord(Row({std::to_string(i).c_str()}));
        ctrl.Populate();
        ctrl.UpdateWindow();
    }
};

} // namespace

TEST_F(ReportCtrlTest, SpareWidthGoesToTheAutoSizeColumnsInEqualShares) {
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 400, 200);
    AddColumn(ctrl, 0, "甲", 40, TRUE);
    AddColumn(ctrl, 1, "乙乙", 40, TRUE);
    AddColumn(ctrl, 2, "丙丙丙", 40, TRUE);
    const int c0 = TextWidth(ctrl, "甲") + kPad, c1 = TextWidth(ctrl, "乙乙") + kPad, c2 = TextWidth(ctrl, "丙丙丙") + kPad;
    // A surplus of 7 pixels over 3 columns: +3, +2, +2.
    SetClientWidth(ctrl, c0 + c1 + c2 + 7);
    // The pair is a column's item index and the least width it may be shrunk to. The index -1
    // matches no column, so this call can only fit and fill.
    ctrl.AdjustColWidth(true, {-1, 10});
    // 7 / 3 gives 2 pixels to each column, and the remainder of 1 goes to the first.
    EXPECT_EQ(Widths(ctrl), (std::vector<int>{c0 + 3, c1 + 2, c2 + 2}));
    // Without fill the columns keep their fitted widths; fitting again gives
    // the same result.
    ctrl.AdjustColWidth(false, {-1, 10});
    // The widths are worked out from the texts again and not from the widths now set; otherwise
    // the pixels shared out by the call before would stay.
    EXPECT_EQ(Widths(ctrl), (std::vector<int>{c0, c1, c2}));
    ctrl.AdjustColWidth(true, {-1, 10});
    EXPECT_EQ(Widths(ctrl), (std::vector<int>{c0 + 3, c1 + 2, c2 + 2}));
    EXPECT_FALSE(ctrl.IsHScrollVisible());
}

TEST_F(ReportCtrlTest, CellTextsWidenTheirColumnAndHiddenColumnsAreLeftOut) {
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 600, 200);
    AddColumn(ctrl, 0, "商品", 40, TRUE);
    AddColumn(ctrl, 1, "成交價", 40, TRUE);
    CXTPReportColumn* hidden = AddColumn(ctrl, 2, "來源", 70, TRUE);
    // Must come before GetVisibleColumnList is called below. The long text in this column would
    // otherwise bring a third width into the result.
    hidden->SetVisible(FALSE);
    ctrl.AddRecord(Row({"台積電", "1234567", "網路下單"}));
    ctrl.AddRecord(Row({"聯發科", "", ""}));
    ctrl.Populate();
    // Only calculates: the result is a list in the order of the visible columns, together with the
    // number of those that may take spare width.
    const ColumnWidths fit = ctrl.CalcColumnWidths(ctrl.GetVisibleColumnList());
    // Numbers are measured as shown, with thousands separators.
    EXPECT_EQ(fit.Widths, (std::vector<int>{std::max(TextWidth(ctrl, "商品"), TextWidth(ctrl, "聯發科")) + kPad,
                                            std::max(TextWidth(ctrl, "成交價"), TextWidth(ctrl, "1,234,567")) + kPad}));
    EXPECT_EQ(fit.AutoSizeCount, 2);
    // The widest text is found among texts of every shape: narrow letters,
    // wide letters, digits, names.
    CAuthMatchReportCtrl shapes;
    // Needs its own id, as the first control is already a child of the same owner under the
    // default one.
    CreateControl(shapes, 600, 200, 9716);
    // The empty caption leaves the width to be decided by the cells alone.
    AddColumn(shapes, 0, "", 40, TRUE);
    // The number of characters does not tell the width in a proportional font: twelve narrow
    // letters can take less room than six wide ones. The loop therefore measures each text and
    // keeps the maximum.
    const char* texts[] = {"iiiiiiiiiiii", "WWWWWW", "mmmmmmm", "8888888", "1,111,111", "鴻海"};
    int widest = 0;
    for (const char* t : texts) {
        shapes.AddRecord(Row({t}));
        widest = std::max(widest, TextWidth(shapes, t));
    }
    shapes.Populate();
    EXPECT_EQ(shapes.CalcColumnWidths(shapes.GetVisibleColumnList()).Widths, std::vector<int>{widest + kPad});
    // A sorted column keeps room for its triangle.
    ctrl.GetColumns()->GetSortOrder()->Add(ctrl.GetColumns()->Find(1), TRUE);
    // The triangle's 27 pixels are added to the caption before the maximum is taken, the padding
    // after it. With a caption of 40 and a number of 60, max(67, 60) gives 67 plus padding; a
    // number of 80 would hide the triangle's share altogether.
    EXPECT_EQ(ctrl.CalcColumnWidths(ctrl.GetVisibleColumnList()).Widths[1],
              std::max(TextWidth(ctrl, "成交價") + 27, TextWidth(ctrl, "1,234,567")) + kPad);
    // No visible columns: nothing to fit.
    CAuthMatchReportCtrl empty;
    CreateControl(empty, 300, 100, 9715);
    EXPECT_TRUE(empty.CalcColumnWidths(empty.GetVisibleColumnList()).Widths.empty());
    // With no columns there is nothing to share the spare width among, so the call has to cope
    // with a count of 0 and must not add anything.
    empty.AdjustColWidth(true, {-1, 10});
    EXPECT_EQ(empty.GetColumns()->GetCount(), 0);
}

TEST_F(ReportCtrlTest, OverflowIsTakenFromTheShrinkableColumnDownToItsMinimum) {
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 400, 200);
    AddColumn(ctrl, 0, "商品", 40, TRUE);
    AddColumn(ctrl, 1, "", 150, FALSE);  // a fixed column keeps its width
    ctrl.AddRecord(Row({"台灣積體電路製造", ""}));
    ctrl.Populate();
    const int a = TextWidth(ctrl, "台灣積體電路製造") + kPad;
    SetClientWidth(ctrl, a + 150 - 30);  // 30 pixels too narrow

    // No shrinkable column: the columns keep their fitted widths and scroll.
    ctrl.AdjustColWidth(true, {-1, 10});
    // The second column has auto-size off, so its 150 pixels stay although its caption and cell
    // are empty and would fit in far less.
    EXPECT_EQ(Widths(ctrl), (std::vector<int>{a, 150}));
    EXPECT_TRUE(ctrl.IsHScrollVisible());
    // Shrinkable down to a - 20: it gives 20 pixels, 10 pixels of overflow
    // remain and the horizontal bar stays.
    ctrl.AdjustColWidth(true, {0, a - 20});
    EXPECT_EQ(Widths(ctrl), (std::vector<int>{a - 20, 150}));
    EXPECT_TRUE(ctrl.IsHScrollVisible());
    // With a low enough minimum the overflow is gone.
    ctrl.AdjustColWidth(true, {0, 10});
    // Only the overflow is taken: the column stops at a - 30, where the total matches the client
    // width, and does not go on down to the minimum of 10.
    EXPECT_EQ(Widths(ctrl), (std::vector<int>{a - 30, 150}));
    EXPECT_FALSE(ctrl.IsHScrollVisible());
}

TEST_F(ReportCtrlTest, FittingDropsTheHorizontalBarAndKeepsTheVerticalOne) {
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 300, 200);
    FillRows(ctrl, 100);
    // With automatic sizing on, the header would squeeze the column into the control, and the
    // width of 900 set next could not bring up a horizontal bar.
    ctrl.GetReportHeader()->SetAutoColumnSizing(FALSE);
    ctrl.GetColumns()->GetAt(0)->SetWidth(900);
    ctrl.UpdateWindow();
    // Both bars must be there before the fit, or the checks after it would prove nothing about
    // dropping one and keeping the other.
    ASSERT_TRUE(ctrl.IsVScrollVisible());
    ASSERT_TRUE(ctrl.IsHScrollVisible());
    ctrl.AdjustColWidth(true, {-1, 10});
    EXPECT_TRUE(ctrl.IsVScrollVisible());
    EXPECT_FALSE(ctrl.IsHScrollVisible());
    // Compared with the report rectangle and not with the 300 pixels the control was created with,
    // because the vertical bar and the border take part of that width.
    EXPECT_EQ(ctrl.GetReportHeader()->GetWidth(), ctrl.GetReportRectangle().Width());
    // The vertical bar still scrolls.
    ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(TopRow(ctrl), 1);
}

TEST_F(ReportCtrlTest, OverflowIsTakenFromAListOfColumnsInOrder) {
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 500, 200);
    AddColumn(ctrl, 0, "委託書號", 40, TRUE);
    AddColumn(ctrl, 1, "商品", 40, TRUE);
    AddColumn(ctrl, 2, "", 100, FALSE);
    AddColumn(ctrl, 3, "隱藏", 100, TRUE)->SetVisible(FALSE);
    ctrl.AddRecord(Row({"A0001234567", "台灣積體電路製造", "", ""}));
    ctrl.Populate();
    const int a = TextWidth(ctrl, "A0001234567") + kPad;
    const int b = TextWidth(ctrl, "台灣積體電路製造") + kPad;
    // The visible columns need a + b + 100, which is 30 more than the client area offers. The
    // hidden column's width is not part of the sum.
    SetClientWidth(ctrl, a + b + 100 - 30);
    // The hidden column is skipped; column 1 gives 10, then column 0 the rest.
    ctrl.AdjustColWidth(true, {{3, 0}, {1, b - 10}, {0, a - 50}});
    EXPECT_EQ(Widths(ctrl)[0], a - 20);
    EXPECT_EQ(Widths(ctrl)[1], b - 10);
    EXPECT_EQ(Widths(ctrl)[2], 100);
    EXPECT_FALSE(ctrl.IsHScrollVisible());
}

TEST_F(ReportCtrlTest, KeysScrollThroughTheBarAndTellTheOwner) {
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 300, 200);
    FillRows(ctrl, 100);
    ASSERT_TRUE(ctrl.IsVScrollVisible());
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    // The page size depends on the row height and so on the font; the expected positions are
    // therefore built from what the control reports.
    ASSERT_TRUE(ctrl.GetScrollInfo(SB_VERT, &si, SIF_ALL));
    const int page = static_cast<int>(si.nPage);
    // The last top row that still fills the page. With nMax 99 and a page of 9 it is 91, so that
    // rows 91 to 99 are shown.
    const int limit = si.nMax - page + 1;
    // With a page of one row, Page Down could not be told from Down.
    ASSERT_GT(page, 1);
    ctrl.SetFocus();

    // The steps build on one another: each starts at the top row the one before it left. Page Up
    // from row 1 has to stop at 0 rather than go negative, and Page Down and Down have to stay at
    // the limit.
    const struct {
        UINT vk;
        int top;
    } steps[] = {
        {VK_DOWN, 1}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_NEXT, 1 + page}, {VK_PRIOR, 1}, {VK_PRIOR, 0},
        {VK_UP, 0},   {VK_END, limit}, {VK_NEXT, limit}, {VK_DOWN, limit}, {VK_HOME, 0},
    };
    for (const auto& s : steps) {
        // Cleared before each key, so that the comparison below asks for exactly one notice per
        // press and also fails if a key notification comes with it.
        owner.events.clear();
        Key(ctrl, s.vk);
        EXPECT_EQ(TopRow(ctrl), s.top) << "key " << s.vk;
        // Every scroll key tells the owner, also when nothing moved.
        EXPECT_EQ(owner.events, std::vector<UINT>{Mark::kScrolledMark}) << "key " << s.vk;
    }
    // Other keys do not scroll: the owner hears only the key itself.
    owner.events.clear();
    Key(ctrl, VK_F5);
    EXPECT_EQ(TopRow(ctrl), 0);
    EXPECT_EQ(owner.events, std::vector<UINT>{static_cast<UINT>(NM_KEYDOWN)});
}

TEST_F(ReportCtrlTest, LeftAndRightScrollSidewaysWithoutTellingTheOwner) {
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 300, 200);
    FillRows(ctrl, 5);
    ctrl.GetReportHeader()->SetAutoColumnSizing(FALSE);
    ctrl.GetColumns()->GetAt(0)->SetWidth(900);
    ctrl.UpdateWindow();
    ASSERT_TRUE(ctrl.IsHScrollVisible());
    ASSERT_EQ(ctrl.GetHScrollPos(), 0);
    ctrl.SetFocus();
    owner.events.clear();
    Key(ctrl, VK_RIGHT);
    // The size of a sideways step is read from the control and not assumed; the later checks are
    // multiples of it. A column of 900 in a control of 300 leaves room for two steps.
    const int step = ctrl.GetHScrollPos();
    EXPECT_GT(step, 0) << "Right scrolls the columns left";
    Key(ctrl, VK_RIGHT);
    EXPECT_EQ(ctrl.GetHScrollPos(), 2 * step);
    Key(ctrl, VK_LEFT);
    EXPECT_EQ(ctrl.GetHScrollPos(), step);
    // The first of these two presses returns to 0, the second has to leave the position there.
    Key(ctrl, VK_LEFT);
    Key(ctrl, VK_LEFT);
    EXPECT_EQ(ctrl.GetHScrollPos(), 0) << "not past the first column";
    EXPECT_EQ(TopRow(ctrl), 0);
    // Counts only the scroll notices, because the owner may have received other notifications for
    // these keys.
    EXPECT_EQ(owner.Count(Mark::kScrolledMark), 0) << "only vertical scrolls tell the owner";
}

TEST_F(ReportCtrlTest, ScrollMessagesAndTheWheelTellTheOwner) {
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 300, 200);
    FillRows(ctrl, 100);
    // For SB_THUMBPOSITION the high word of wParam carries the position, here row 40.
    ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(TopRow(ctrl), 40);
    // The end of a scroll moves nothing but still tells the owner.
    owner.events.clear();
    ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(TopRow(ctrl), 40);
    EXPECT_EQ(owner.events, std::vector<UINT>{Mark::kScrolledMark});
    // The wheel scrolls by the kit's rule and tells the owner.
    owner.events.clear();
    CRect rc;
    ctrl.GetClientRect(&rc);
    // A negative delta turns the wheel towards the user, which scrolls down. How many rows one
    // notch moves is not fixed here, so the test below asks only for a row beyond 40, but for a
    // single notice.
    win32ui::SimulateWheel(ctrl.m_hWnd, rc.CenterPoint().x, rc.CenterPoint().y, -WHEEL_DELTA);
    win32ui::PumpPendingMessages();
    EXPECT_GT(TopRow(ctrl), 40);
    EXPECT_EQ(owner.Count(Mark::kScrolledMark), 1);
}

TEST_F(ReportCtrlTest, ThumbPositionsBeyond32767Rows) {
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 300, 200);
    FillRows(ctrl, 40000);
    // The message's 16 bits are read unsigned (a signed read would scroll to
    // the top).
    ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 35000), 0);
    EXPECT_EQ(TopRow(ctrl), 35000);
}

TEST_F(ReportCtrlTest, HeaderClickSortsAndNotifiesButNotOverTheEmptyHeader) {
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 1200, 200);
    int n = 0;
    const SorvikFieldReport* table = GetAcctColumnTable(AcctReportKind::MatchSort, &n);
    // Must run before the cast below: it is what gives the control its CCustomReportHeader along
    // with the columns from the table.
    ASSERT_TRUE(CCustomReportHeader::InitHeader(&ctrl, table, n));
    auto* header = dynamic_cast<CCustomReportHeader*>(ctrl.GetReportHeader());
    ASSERT_NE(header, nullptr);
    // Makes the first click on a column sort descending, which is why a status of -1 and the later
    // time in the first row are expected below.
    header->SetAscendingFirst(FALSE);
    // Keeps the columns from being stretched over the whole control; the empty stretch of header
    // right of the last column is needed further down.
    ctrl.GetReportHeader()->SetAutoColumnSizing(FALSE);
    ctrl.AddRecord(Row({"09:01:00", "A0001", "2330"}));
    ctrl.AddRecord(Row({"09:02:00", "A0002", "2317"}));
    ctrl.Populate();
    ctrl.UpdateWindow();

    CXTPReportColumn* time = ctrl.GetColumns()->Find(0);
    // The column rectangle is a result of layout, so it is read after Populate and UpdateWindow.
    const CPoint onTime = time->GetRect().CenterPoint();
    win32ui::SimulateMouse(ctrl.m_hWnd, WM_LBUTTONDOWN, onTime.x, onTime.y, MK_LBUTTON);
    win32ui::SimulateMouse(ctrl.m_hWnd, WM_LBUTTONUP, onTime.x, onTime.y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(header->GetSortItem(), 0);
    EXPECT_EQ(header->GetSortStatus(), -1);
    ASSERT_FALSE(owner.events.empty());
    // Looks at the last event only, since the click may raise other notifications before this one.
    EXPECT_EQ(owner.events.back(), AUTHMATCH_NM_HEADERCLICK);
    EXPECT_EQ(static_cast<CString>(ctrl.GetRows()->GetAt(0)->GetRecord()->GetItem(0)->GetCaption(time)), "09:02:00");

    // The header right of the last column is no column: no notice.
    owner.events.clear();
    CXTPReportColumn* last = ctrl.GetColumns()->GetLastVisibleColumn();
    const CPoint empty(last->GetRect().right + 20, onTime.y);
    // Checks that the point is still inside the control of 1200 pixels; a click outside it would
    // raise no notice for the wrong reason.
    ASSERT_LT(empty.x, 1190);
    win32ui::SimulateMouse(ctrl.m_hWnd, WM_LBUTTONDOWN, empty.x, empty.y, MK_LBUTTON);
    win32ui::SimulateMouse(ctrl.m_hWnd, WM_LBUTTONUP, empty.x, empty.y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(owner.Count(AUTHMATCH_NM_HEADERCLICK), 0);
    // Nor over a row.
    const CPoint onRow = ctrl.GetCellRect(ctrl.GetRows()->GetAt(0), time).CenterPoint();
    win32ui::SimulateMouse(ctrl.m_hWnd, WM_LBUTTONDOWN, onRow.x, onRow.y, MK_LBUTTON);
    win32ui::SimulateMouse(ctrl.m_hWnd, WM_LBUTTONUP, onRow.x, onRow.y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(owner.Count(AUTHMATCH_NM_HEADERCLICK), 0);
}

TEST_F(ReportCtrlTest, ClearEmptiesRecordsColumnsAndTheScrollInformation) {
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 300, 200);
    FillRows(ctrl, 100);
    // Scrolls away from the top first, so that the top row of 0 after Clear is the effect of
    // Clear.
    ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30), 0);
    ASSERT_EQ(TopRow(ctrl), 30);
    ctrl.Clear();
    EXPECT_EQ(ctrl.GetRecords()->GetCount(), 0);
    EXPECT_EQ(ctrl.GetColumns()->GetCount(), 0);
    EXPECT_EQ(ctrl.GetRows()->GetCount(), 0);
    EXPECT_EQ(TopRow(ctrl), 0);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    ctrl.GetScrollInfo(SB_VERT, &si, SIF_ALL);
    EXPECT_EQ(si.nMax, 0);
    EXPECT_EQ(si.nPage, 0u);
    EXPECT_EQ(si.nPos, 0);

    // On an empty control the scroll information is reset as well.
    SCROLLINFO set{};
    set.cbSize = sizeof(set);
    set.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    set.nMax = 50;
    set.nPage = 10;
    set.nPos = 5;
    ctrl.SetScrollInfo(SB_VERT, &set, TRUE);
    ctrl.Clear();
    SCROLLINFO after{};
    after.cbSize = sizeof(after);
    ctrl.GetScrollInfo(SB_VERT, &after, SIF_ALL);
    EXPECT_EQ(after.nMax, 0);
    EXPECT_EQ(after.nPos, 0);
}

TEST_F(ReportCtrlTest, CursorVisitsEveryRecordOnceInDisplayOrder) {
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 300, 400);
    AddColumn(ctrl, 0, "名", 80, TRUE);
    for (const char* name : {"b", "c", "a"}) {
        CXTPReportRecord* rec = ctrl.AddRecord(Row({name}));
        if (std::string(name) == "c") {
            rec->GetChilds()->Add(Row({"c1"}));
            rec->GetChilds()->Add(Row({"c2"}));
        }
    }
    // Collects the captions from start to end, with a blank after each, so that one string
    // comparison shows the order as well as anything missed or visited twice.
    auto walk = [&] {
        std::string seen;
        CReportRecordCursor end = EndRecords(&ctrl);
        for (CReportRecordCursor c = BeginRecords(&ctrl); c != end; c.Next()) {
            EXPECT_TRUE(c.IsValid());
            seen += std::string(c.Current()->GetItem(0)->GetCaption(nullptr).GetString()) + " ";
        }
        return seen;
    };
    // Before the rows exist: the records in list order.
    EXPECT_EQ(walk(), "b c a ");
    // With rows: display order, shown child rows included.
    ctrl.GetColumns()->GetSortOrder()->Add(ctrl.GetColumns()->Find(0), TRUE);
    ctrl.Populate();
    ctrl.ExpandAll();
    EXPECT_EQ(walk(), "a b c c1 c2 ");
    EXPECT_FALSE(EndRecords(&ctrl).IsValid());
    // An empty control: the start is the end.
    CAuthMatchReportCtrl none;
    EXPECT_TRUE(BeginRecords(&none) == EndRecords(&none));
}

TEST_F(ReportCtrlTest, PictureOfAStockFillReport) {
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 1000, 220);
    auto* pm = new CReportDatRepPaintMgr;
    // Set before the columns are fitted, because text widths depend on the paint manager's font.
    ctrl.SetPaintManager(pm);
    int n = 0;
    const SorvikFieldReport* table = GetAcctColumnTable(AcctReportKind::MatchSort, &n);
    ASSERT_TRUE(CCustomReportHeader::InitHeader(&ctrl, table, n));
    // The members stand in the order of the report's 13 columns, as Row turns positions into item
    // indexes.
    struct Order {
        const char *time, *no, *name, *type, *note, *price, *qty, *state, *fillPrice, *fillQty, *remain, *last, *src;
    };
    const Order orders[] = {
        {"09:01:12", "A0012", "台積電", "現股買", "", "1,085.00", "2", "完全成交", "1,085.00", "2", "0", "1,090.00", "網路"},
        {"09:03:40", "A0013", "鴻海", "融資買", "", "214.50", "5", "部分成交", "214.00", "3", "2", "215.00", "網路"},
        {"09:15:02", "A0014", "聯發科", "現股賣", "刪單", "1,420.00", "1", "委託中", "", "", "0", "1,415.00", "電話"},
        {"10:22:57", "A0015", "長榮", "融券賣", "改價", "198.00", "10", "委託中", "", "", "10", "197.50", "網路"},
    };
    for (const Order& o : orders) {
        CXTPReportRecord* rec = ctrl.AddRecord(Row({o.time, o.no, o.name, o.type, o.note, o.price, o.qty, o.state,
                                                    o.fillPrice, o.fillQty, o.remain, o.last, o.src}));
        if (std::string(o.no) == "A0012") {
            // The children are the single fills of this order: only items 8 and 9, price and
            // quantity, are filled in, and their quantities 1 + 1 make up the 2 of the parent row.
            rec->GetChilds()->Add(Row({"", "", "", "", "", "", "", "", "1,085.00", "1", "", "", ""}));
            rec->GetChilds()->Add(Row({"", "", "", "", "", "", "", "", "1,085.00", "1", "", "", ""}));
        }
    }
    // The pair is the item to sort by and the direction, 1 for ascending and -1 for descending. It
    // is applied before Populate so that the rows are built in that order.
    ApplyLayoutSort(&ctrl, {0, 1});
    ctrl.Populate();
    ctrl.ExpandAll();
    ctrl.AdjustColWidth(true, {-1, 10});
    ctrl.UpdateWindow();
    // The columns fill the control exactly.
    CRect client;
    ctrl.GetClientRect(&client);
    EXPECT_EQ(ctrl.GetReportHeader()->GetWidth(), client.Width());

    const std::string path = home.str() + "/acct_match_report.png";
    ASSERT_TRUE(win32ui::RenderWindowToPng(ctrl.GetSafeHwnd(), path.c_str()));
    // A file that was created but hardly written to would pass the check before this one.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    // Writes a second copy to the named directory, as the first lies in the test's temporary home.
    // An empty variable counts as not set.
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        EXPECT_TRUE(win32ui::RenderWindowToPng(ctrl.GetSafeHwnd(), (std::string(dir) + "/acct_match_report.png").c_str()));
    }
}

TEST_F(ReportCtrlTest, HiddenColumnAndHeaderSortSurviveReopening) {
    CMatchSortData schema;
    const ReportKeyList& keys = schema.GetColumnKeys();
    // Opens a control the way a saved layout is restored: visibility goes into the column table
    // before the header is built, the sort is applied once the columns exist and before the rows
    // are made. ASSERT_TRUE inside ends only this lambda, not the test.
    auto open = [&](CAuthMatchReportCtrl& ctrl, const CString& layout, bool bySymbol, UINT id) {
        CreateControl(ctrl, 1200, 200, id);
        CString record;
        // The result is not checked: the first opening passes an empty layout and carries on with
        // whatever the record then holds.
        FindLayoutRecord(layout, schema.GetName(bySymbol), schema.GetCloseTag(bySymbol), record);
        const std::vector<SorvikFieldReport> table =
            MakeAcctColumnTable(AcctReportKind::MatchSort, ReadLayoutVisibility(record, keys));
        ASSERT_TRUE(CCustomReportHeader::InitHeader(&ctrl, table.data(), static_cast<int>(table.size())));
        dynamic_cast<CCustomReportHeader*>(ctrl.GetReportHeader())->SetAscendingFirst(FALSE);
        ApplyLayoutSort(&ctrl, ParseLayoutSort(record, keys));
        ctrl.AddRecord(Row({"09:01:00", "A0001", "2330"}));
        ctrl.AddRecord(Row({"09:02:00", "A0002", "2317"}));
        ctrl.Populate();
        ctrl.AdjustColWidth(true, {-1, 10});
        ctrl.UpdateWindow();
    };
    // Reads columns and sort from the live control and returns a new layout text, in which the
    // record for this sort kind is put in and the other kind's record is kept. The caller must
    // store the result.
    auto save = [&](CAuthMatchReportCtrl& ctrl, const CString& layout, bool bySymbol) {
        return MergeLayoutRecord(layout,
                                 BuildLayoutRecord(&ctrl, schema.GetName(bySymbol), schema.GetCloseTag(bySymbol), keys),
                                 schema.GetName(bySymbol), schema.GetCloseTag(bySymbol));
    };

    // Sorted by time: the column menu hides NOTE, a header click sorts by the
    // order number (descending first); the layout is saved.
    CString layout;
    {
        CAuthMatchReportCtrl ctrl;
        open(ctrl, layout, false, 9714);
        ctrl.GetColumns()->Find(4)->SetVisible(FALSE);
        // Hiding a column frees its width, so the columns are fitted again. The click position
        // below is taken after that, as the columns have moved.
        ctrl.AdjustColWidth(true, {-1, 10});
        ctrl.UpdateWindow();
        const CPoint onNo = ctrl.GetColumns()->Find(1)->GetRect().CenterPoint();
        win32ui::SimulateMouse(ctrl.m_hWnd, WM_LBUTTONDOWN, onNo.x, onNo.y, MK_LBUTTON);
        win32ui::SimulateMouse(ctrl.m_hWnd, WM_LBUTTONUP, onNo.x, onNo.y, 0);
        win32ui::PumpPendingMessages();
        ASSERT_EQ(owner.events.back(), AUTHMATCH_NM_HEADERCLICK);
        // Has to happen inside the block, while the control still exists. Its end destroys the
        // control, so that the next one can take the same id.
        layout = save(ctrl, layout, false);
    }
    // Reopened sorted by time: NOTE hidden, sorted by number descending.
    {
        CAuthMatchReportCtrl ctrl;
        open(ctrl, layout, false, 9714);
        EXPECT_FALSE(ctrl.GetColumns()->Find(4)->IsVisible());
        EXPECT_EQ(ctrl.GetColumns()->GetVisibleColumnsCount(), 12);
        auto* header = dynamic_cast<CCustomReportHeader*>(ctrl.GetReportHeader());
        EXPECT_EQ(header->GetSortItem(), 1);
        EXPECT_EQ(header->GetSortStatus(), -1);
        // Descending order puts A0002 before A0001, which shows that the restored sort reached the
        // rows and not just the header.
        EXPECT_EQ(ctrl.GetRows()->GetAt(0)->GetRecord()->GetItem(1)->GetCaption(nullptr), "A0002");
        // The symbol sort has a record of its own: saving it leaves the time
        // sort's record as it was.
        ApplyLayoutSort(&ctrl, {2, 1});
        ctrl.GetColumns()->Find(4)->SetVisible(TRUE);
        const CString before = layout;
        layout = save(ctrl, layout, true);
        // The symbol record is new and is appended, so the earlier text must still be the exact
        // beginning of the merged one.
        EXPECT_EQ(layout.Left(before.GetLength()), before);
    }
    // Reopened sorted by symbol: everything shown, sorted by symbol.
    {
        CAuthMatchReportCtrl ctrl;
        open(ctrl, layout, true, 9714);
        EXPECT_EQ(ctrl.GetColumns()->GetVisibleColumnsCount(), 13);
        EXPECT_EQ(dynamic_cast<CCustomReportHeader*>(ctrl.GetReportHeader())->GetSortItem(), 2);
        // The symbol sort was saved as ascending, so 2317 comes before 2330 although it was added
        // second.
        EXPECT_EQ(ctrl.GetRows()->GetAt(0)->GetRecord()->GetItem(2)->GetCaption(nullptr), "2317");
    }
    // A damaged layout text opens with the defaults.
    {
        CAuthMatchReportCtrl ctrl;
        // The text breaks off in the middle of its fields. Nothing of it may be taken over in
        // part: all 13 columns are shown and no sort is set.
        open(ctrl, "CMatchSortDataTime,TIME,0,NO,", false, 9714);
        EXPECT_EQ(ctrl.GetColumns()->GetVisibleColumnsCount(), 13);
        EXPECT_EQ(ctrl.GetColumns()->GetSortOrder()->GetCount(), 0);
    }
}

TEST_F(ReportCtrlTest, PictureOfAnInventoryReportWithItsTwoLevelHeader) {
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 1280, 160);
    ctrl.SetPaintManager(new CReportDatRepPaintMgr);
    int nTree = 0, nColumns = 0;
    const TreeReportHeaderField* tree = GetStoreQueryTreeHeader(&nTree);
    const SorvikFieldReport* columns = GetAcctColumnTable(AcctReportKind::StoreQuery, &nColumns);
    // Takes two tables with separate counts: the tree describes the grouped header cells, the
    // other the columns that hold the data.
    ASSERT_TRUE(CTreeReportHeader::InitTreeReportHeader(&ctrl, tree, nTree, columns, nColumns));
    // Both records give 19 texts, for the item indexes 0 to 18; a text left out would move the
    // rest of its row one column to the left.
    ctrl.AddRecord(Row({"2330 台積電", "1,090.00", "+0.46%", "2,000", "1,000", "0", "3,000", "3,000", "0", "0", "0",
                        "0", "0", "0", "0", "0", "0", "0", "0"}));
    ctrl.AddRecord(Row({"2317 鴻海", "215.00", "-0.23%", "0", "0", "0", "0", "0", "5,000", "3,000", "0", "8,000",
                        "8,000", "0", "0", "0", "0", "0", "0"}));
    ctrl.Populate();
    ctrl.AdjustColWidth(true, {-1, 10});
    ctrl.UpdateWindow();
    CRect client;
    ctrl.GetClientRect(&client);
    // The fit has to share out the spare width under the two-level header as well, so that the
    // header ends exactly at the client edge.
    EXPECT_EQ(ctrl.GetReportHeader()->GetWidth(), client.Width());
    const std::string path = home.str() + "/acct_store_report.png";
    ASSERT_TRUE(win32ui::RenderWindowToPng(ctrl.GetSafeHwnd(), path.c_str()));
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        EXPECT_TRUE(win32ui::RenderWindowToPng(ctrl.GetSafeHwnd(), (std::string(dir) + "/acct_store_report.png").c_str()));
    }
}
