// The report window frame of the stock fill window on its own (no view, no
// services): records fed into its model, the bands' layout and its refusal
// of an empty size, the scroll decision across reloads, and stream records
// that are short or of another kind.
#include "acct_records.h"
#include "trade/acct/acctfillrows.h"
#include "trade/acct/acctmatchwnd.h"

#include "resources/ui.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CTestMatchWnd : public CReportMatchWnd {
public:
    using CReportWindowFrame::InstallArranger;
    using CReportWindowFrame::LoadModel;
};

// Notes where the grid stands when the window's first WM_SIZE arrives, that
// is, where the window created it.
class CCreateProbeWnd : public CReportMatchWnd {
public:
    CRect createdAt;
    bool sized = false;
    void OnSize(UINT nType, int cx, int cy) {
        if (!sized && GetReportControl().GetSafeHwnd()) {
            sized = true;
            GetReportControl().GetWindowRect(&createdAt);
            ScreenToClient(&createdAt);
        }
        CReportMatchWnd::OnSize(nType, cx, cy);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCreateProbeWnd, CReportMatchWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

// `orders` orders of one lot each, sequence numbers from `firstSeq`.
std::string Orders(int orders, int firstSeq) {
    std::string block;
    for (int i = 0; i < orders; ++i) {
        accttest::StockRec r;
        char no[8];
        std::snprintf(no, sizeof no, "B%04d", firstSeq + i);
        r.authNo = no;
        r.seq = firstSeq + i;
        block += r.str();
    }
    return block;
}

class MatchFrame : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 900, 500, nullptr, nullptr));
        ASSERT_TRUE(window.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 480), &host, 9701));
        ASSERT_TRUE(window.InstallArranger(window.MakeArranger(0)));
    }
    void TearDown() override {
        window.DestroyWindow();
        host.DestroyWindow();
    }
    void Load(const std::string& block, int length = 128) {
        ASSERT_EQ(window.GetModel().LoadRecords(block.data(), static_cast<int>(block.size()) / length, length), 1);
        ASSERT_TRUE(window.LoadModel(true));
        win32ui::PumpPendingMessages();
    }
    int Rows() { return window.GetReportControl().GetRecords()->GetCount(); }

    CWnd host;
    CTestMatchWnd window;
};

TEST_F(MatchFrame, ShortAndUnknownStreamRecordsAreSkippedAndTheRestLoaded) {
    accttest::StockRec good;
    accttest::StockRec unknown;
    unknown.event = "77";
    unknown.authNo = "B0002";
    unknown.seq = 2;
    std::string otherLayout = good.str();
    otherLayout[0] = '9';
    accttest::StockRec later;
    later.authNo = "B0003";
    later.seq = 3;
    Load(good.str() + unknown.str() + otherLayout + later.str());
    EXPECT_EQ(window.GetModel().StockRecords.size(), 2u);
    EXPECT_EQ(Rows(), 2);
    // a block of records cut short of the stock layout adds nothing
    accttest::StockRec cut;
    cut.authNo = "B0004";
    cut.seq = 4;
    cut.length = 60;
    Load(cut.str(), 60);
    EXPECT_EQ(window.GetModel().StockRecords.size(), 2u);
    EXPECT_EQ(Rows(), 2);
}

TEST_F(MatchFrame, BandsAreLaidOutAndAnEmptySizeLaysOutNothing) {
    window.MoveWindow(0, 0, 880, 480);
    win32ui::PumpPendingMessages();
    const CRect title = window.GetTitleRect(), account = window.GetAccountRect();
    const CRect control = window.GetControlRect(), totals = window.GetTotalsRect();
    EXPECT_EQ(title.left, 2);
    EXPECT_GT(title.Height(), 0);
    EXPECT_GT(account.top, title.bottom - 1);
    EXPECT_GE(control.top, account.bottom);
    EXPECT_GE(totals.top, control.bottom);
    EXPECT_LE(totals.bottom, 478);
    EXPECT_GT(control.Height(), 300);
    CRect placed;
    window.GetReportControl().GetWindowRect(&placed);
    window.ScreenToClient(&placed);
    EXPECT_EQ(placed, control) << "the control sits between the bands";

    const struct {
        UINT type;
        int cx, cy;
    } refused[] = {{SIZE_RESTORED, 0, 300}, {SIZE_RESTORED, 300, 0}, {SIZE_MINIMIZED, 200, 200}};
    for (const auto& r : refused) {
        window.SendMessage(WM_SIZE, r.type, MAKELPARAM(r.cx, r.cy));
        EXPECT_EQ(window.GetControlRect(), control) << r.type << " " << r.cx << "x" << r.cy;
        EXPECT_EQ(window.GetTotalsRect(), totals);
    }
    window.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 300));
    EXPECT_LT(window.GetControlRect().Height(), control.Height());
}

TEST_F(MatchFrame, TheGridIsCreatedOverTheClientAreaAndThenPlacedBetweenTheBands) {
    CCreateProbeWnd probe;
    ASSERT_TRUE(probe.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 400), &host, 9702));
    ASSERT_TRUE(probe.sized);
    CRect client;
    probe.GetClientRect(&client);
    EXPECT_EQ(probe.createdAt, client);
    EXPECT_EQ(probe.GetReportControl().GetDlgCtrlID(), static_cast<int>(CReportMatchWnd::kControlId));
    CRect placed;
    probe.GetReportControl().GetWindowRect(&placed);
    probe.ScreenToClient(&placed);
    EXPECT_EQ(placed, probe.GetControlRect());
    EXPECT_LT(placed.Height(), client.Height());
    probe.DestroyWindow();
}

TEST_F(MatchFrame, TheLastPageStaysAtTheBottomAndElsewhereTheTopRowIsKept) {
    CAuthMatchReportCtrl& ctrl = window.GetReportControl();
    Load(Orders(60, 1));
    ASSERT_EQ(Rows(), 60);
    ASSERT_TRUE(ctrl.IsVScrollVisible());
    EXPECT_EQ(window.GetScrollCodeAfterLoad(), SB_BOTTOM);
    const int bottomTop = ctrl.GetTopRowIndex();
    EXPECT_GT(bottomTop, 0) << "a load goes to the last page";

    // the user scrolls up: the next answer leaves the first row in view
    ctrl.SendMessage(WM_VSCROLL, SB_TOP, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(window.GetScrollCodeAfterLoad(), SB_THUMBPOSITION);
    EXPECT_EQ(window.GetKeptTopRow(), 0);
    Load(Orders(5, 61));
    EXPECT_EQ(Rows(), 65);
    EXPECT_EQ(ctrl.GetTopRowIndex(), 0);

    // the End key on the window: back on the last page, new rows stay in sight
    window.SendMessage(WM_KEYDOWN, VK_END, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(window.GetScrollCodeAfterLoad(), SB_BOTTOM);
    Load(Orders(5, 66));
    EXPECT_EQ(Rows(), 70);
    EXPECT_GT(ctrl.GetTopRowIndex(), bottomTop);
    // Page Up in the window scrolls the report by one page
    const int before = ctrl.GetTopRowIndex();
    window.SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_LT(ctrl.GetTopRowIndex(), before);
}

} // namespace
