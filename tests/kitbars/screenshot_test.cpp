// A picture of a whole frame: menu bar, tool bar (icons, a split button, a
// combo box), a docked pane holding a report grid, a second docked strip with
// two tabbed panes, and a status bar with an indicator icon; and of an open
// menu. Written to the test's folder (or where KITBARS_FRAME_PNG and
// KITBARS_MENU_PNG say) for a person to look at; the layout facts it
// shows are checked here too.
#include "kit/xtpdocking.h"
#include "kit/xtpframe.h"
#include "kit/xtpreportcontrol.h"
#include "kit/xtpreportrecord.h"
#include "kit/xtpreportrecorditem.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpstatusbar.h"
#include "kit_fixture.h"

#include <cmath>
#include <filesystem>

namespace {

constexpr UINT ID_NEW = 33001, ID_SHOT_OPEN = 33002, ID_SAVE = 33003, ID_BUY = 33004, ID_SELL = 33005, ID_CHART = 33006;
constexpr UINT ID_SYMBOL = 33010, ID_EXIT = 33020;

// A 16 x 16 icon: a rounded tile of one colour with a white mark.
std::vector<DWORD> Tile(COLORREF clr, int mark) {
    std::vector<DWORD> px(256);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            double dx = std::max(0.0, std::abs(x - 7.5) - 5.0), dy = std::max(0.0, std::abs(y - 7.5) - 5.0);
            double d = std::sqrt(dx * dx + dy * dy);
            int a = d <= 1.5 ? 255 : (d >= 2.5 ? 0 : static_cast<int>((2.5 - d) * 255));
            DWORD c = (static_cast<DWORD>(GetRValue(clr)) << 16) | (static_cast<DWORD>(GetGValue(clr)) << 8) | GetBValue(clr);
            bool white = (mark == 0 && (x == 7 || x == 8 || y == 7 || y == 8) && x > 3 && x < 12 && y > 3 && y < 12) ||
                         (mark == 1 && y >= 5 && y <= 10 && x >= 4 && x <= 11 && (y == 5 || y == 10 || x == 4 || x == 11)) ||
                         (mark == 2 && std::abs(x - 7.5) + std::abs(y - 7.5) < 4.5);
            if (white) c = 0xFFFFFF;
            px[static_cast<size_t>(y) * 16 + x] = (static_cast<DWORD>(a) << 24) | c;
        }
    }
    return px;
}

class CShotFrame : public CXTPMDIFrameWnd {
public:
    CXTPDockingPaneManager panes;
    CXTPStatusBar status;
    CXTPReportControl report;
    CWnd watch;
    CWnd news;
    void OnCommand1(UINT) {}
    void OnUpdatePane(CCmdUI* ui) { ui->Enable(TRUE); }
    LRESULT OnPaneNotify(WPARAM wParam, LPARAM lParam) {
        if (wParam != XTP_DPN_SHOWWINDOW) return 0;
        auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
        if (pane->GetChild()) return TRUE;
        if (pane->GetID() == 1) pane->Attach(&report);
        if (pane->GetID() == 2) pane->Attach(&watch);
        if (pane->GetID() == 3) pane->Attach(&news);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CShotFrame, CXTPMDIFrameWnd)
    ON_COMMAND_RANGE(ID_NEW, ID_EXIT, OnCommand1)
    ON_UPDATE_COMMAND_UI_RANGE(5061, 5075, OnUpdatePane)
    ON_MESSAGE(XTPWM_DOCKINGPANE_NOTIFY, OnPaneNotify)
END_MESSAGE_MAP()

void AddQuote(CXTPReportControl& report, const char* code, const char* name, double price, double change) {
    auto* rec = new CXTPReportRecord;
    rec->AddItem(new CXTPReportRecordItemText(code));
    rec->AddItem(new CXTPReportRecordItemText(name));
    rec->AddItem(new CXTPReportRecordItemNumber(price, "%.2f"));
    CXTPReportRecordItem* c = rec->AddItem(new CXTPReportRecordItemNumber(change, "%+.2f"));
    c->SetTextColor(change > 0 ? RGB(200, 30, 30) : (change < 0 ? RGB(20, 140, 60) : RGB(90, 90, 90)));
    report.AddRecord(rec);
}

} // namespace

class Screenshot : public KitTest {};

TEST_F(Screenshot, FrameWithBarsPanesAndStatusBar) {
    auto* frame = new CShotFrame;
    ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW));
    frame->SetWindowText("Sorvik");
    frame->MoveWindow(0, 0, 960, 600);
    frame->ShowWindow(SW_SHOW);
    app->m_pMainWnd = frame;
    ASSERT_TRUE(frame->InitCommandBars());
    CXTPCommandBars* bars = frame->GetCommandBars();
    CXTPPaintManager::SetTheme(xtpThemeOffice2007);

    // Menu bar from a menu made here.
    CMenu menu;
    menu.CreateMenu();
    const char* tops[] = {"檔案(&F)", "編輯(&E)", "檢視(&V)", "交易(&T)", "視窗(&W)", "說明(&H)"};
    for (const char* t : tops) {
        CMenu sub;
        sub.CreatePopupMenu();
        sub.AppendMenu(MF_STRING, ID_NEW, "新增頁面(&N)\tCtrl+N");
        sub.AppendMenu(MF_STRING, ID_SHOT_OPEN, "開啟(&O)...");
        sub.AppendMenu(MF_STRING, ID_SAVE, "儲存(&S)\tCtrl+S");
        sub.AppendMenu(MF_SEPARATOR);
        sub.AppendMenu(MF_STRING | MF_GRAYED, 33099, "無法使用");
        sub.AppendMenu(MF_STRING, ID_EXIT, "結束(&X)");
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), t);
    }
    CXTPMenuBar* menuBar = bars->SetMenu("Menu", 0);
    ASSERT_TRUE(menuBar);
    menuBar->LoadMenu(&menu);

    // Icons for the tool bar.
    CXTPImageManager* images = bars->GetImageManager();
    const struct {
        UINT id;
        COLORREF clr;
        int mark;
    } icons[] = {{ID_NEW, RGB(0, 120, 212), 0}, {ID_SHOT_OPEN, RGB(230, 150, 20), 1}, {ID_SAVE, RGB(30, 140, 80), 1},
                 {ID_BUY, RGB(210, 40, 40), 2},  {ID_SELL, RGB(20, 150, 70), 2},  {ID_CHART, RGB(120, 70, 200), 0}};
    for (auto& i : icons) {
        auto px = Tile(i.clr, i.mark);
        images->SetIcon(px.data(), 16, 16, i.id);
    }
    CXTPToolBar* tb = bars->Add("Standard", xtpBarTop);
    const UINT buttons[] = {ID_NEW, ID_SHOT_OPEN, ID_SAVE, 0, ID_BUY, ID_SELL, 0, ID_CHART};
    tb->SetButtons(buttons, 8);
    tb->FindControl(ID_BUY)->SetCaption("買進");
    tb->FindControl(ID_BUY)->SetStyle(xtpButtonIconAndCaption);
    tb->FindControl(ID_SELL)->SetCaption("賣出");
    tb->FindControl(ID_SELL)->SetStyle(xtpButtonIconAndCaption);
    tb->GetControls()->SetControlType(tb->FindControl(ID_CHART), xtpControlSplitButtonPopup);
    auto* combo = dynamic_cast<CXTPControlComboBox*>(tb->GetControls()->Add(xtpControlComboBox, ID_SYMBOL));
    ASSERT_TRUE(combo);
    combo->SetBeginGroup(TRUE);
    combo->AddString("2330 台積電");
    combo->AddString("2317 鴻海");
    combo->SetCurSel(0);
    combo->SetWidth(150);

    // Status bar.
    ASSERT_TRUE(frame->status.Create(frame));
    const UINT ids[] = {5061, 0, 5075, 5065, 5066};
    frame->status.SetIndicators(ids, 5);
    frame->status.SetPaneText(0, " 畫面 1 ");
    frame->status.FindPane(5061)->BestFit();
    frame->status.SetPaneText(1, "就緒");
    auto conn = Tile(RGB(30, 160, 80), 2);
    frame->status.GetImageManager()->SetIcon(conn.data(), 16, 16, 5065);
    CXTPStatusBarPane* connPane = frame->status.FindPane(5065);
    connPane->SetText("連線");
    connPane->SetIconIndex(5065);
    connPane->BestFit();
    frame->status.FindPane(5075)->SetText("交易");
    frame->status.FindPane(5075)->BestFit();
    frame->status.FindPane(5066)->SetText(" 09:30:15 ");
    frame->status.FindPane(5066)->BestFit();
    frame->status.SetCommandBars(bars);

    // Panes: a report grid at the bottom, two tabbed panes on the left.
    ASSERT_TRUE(frame->report.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 5001));
    frame->report.AddColumn(new CXTPReportColumn(0, "代碼", 70, FALSE));
    frame->report.AddColumn(new CXTPReportColumn(1, "名稱", 100));
    frame->report.AddColumn(new CXTPReportColumn(2, "成交價", 90))->SetAlignment(DT_RIGHT);
    frame->report.AddColumn(new CXTPReportColumn(3, "漲跌", 80))->SetAlignment(DT_RIGHT);
    AddQuote(frame->report, "2330", "台積電", 1045.0, 15.0);
    AddQuote(frame->report, "2317", "鴻海", 178.5, -2.5);
    AddQuote(frame->report, "2454", "聯發科", 1260.0, 0.0);
    AddQuote(frame->report, "6488", "環球晶", 452.0, 8.5);
    frame->report.Populate();
    frame->watch.Create(nullptr, "watch", WS_CHILD, CRect(0, 0, 10, 10), frame, 5002);
    frame->news.Create(nullptr, "news", WS_CHILD, CRect(0, 0, 10, 10), frame, 5003);
    ASSERT_TRUE(frame->panes.InstallDockingPanes(frame));
    frame->panes.SetTheme(xtpPaneThemeOffice2007);
    CXTPDockingPane* reportPane = frame->panes.CreatePane(1, CRect(0, 0, 200, 150), xtpPaneDockBottom);
    reportPane->SetTitle("委託回報");
    CXTPDockingPane* watchPane = frame->panes.CreatePane(2, CRect(0, 0, 180, 200), xtpPaneDockLeft, frame->panes.GetClientPane());
    watchPane->SetTitle("自選股");
    CXTPDockingPane* newsPane = frame->panes.CreatePane(3, CRect(0, 0, 180, 200), xtpPaneDockLeft, frame->panes.GetClientPane());
    newsPane->SetTitle("新聞");
    frame->panes.AttachPane(newsPane, watchPane);
    frame->panes.ShowPane(1, FALSE);
    frame->panes.ShowPane(2, TRUE);
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
    app->OnIdle(0);
    frame->SetMessageText("就緒");

    // Layout from the top: menu bar, tool bar; status bar at the bottom; the
    // report pane above it spanning the width; the left strip beside the client.
    CRect rcMenu, rcTb, rcStatus, rcReport, rcWatch, client, mdi;
    frame->GetClientRect(&client);
    auto inFrame = [&](HWND h, CRect& rc) {
        ::GetWindowRect(h, &rc);
        frame->ScreenToClient(&rc);
    };
    inFrame(menuBar->GetSafeHwnd(), rcMenu);
    inFrame(tb->GetSafeHwnd(), rcTb);
    inFrame(frame->status.GetSafeHwnd(), rcStatus);
    rcReport = reportPane->GetPaneWindowRect();
    frame->ScreenToClient(&rcReport);
    rcWatch = watchPane->GetPaneWindowRect();
    frame->ScreenToClient(&rcWatch);
    inFrame(frame->m_hWndMDIClient, mdi);
    EXPECT_EQ(rcMenu.top, 0);
    EXPECT_EQ(rcMenu.Width(), client.Width());   // the menu bar fills its row
    EXPECT_EQ(rcTb.top, rcMenu.bottom);
    EXPECT_EQ(rcStatus.bottom, client.bottom);
    EXPECT_EQ(rcReport.bottom, rcStatus.top);
    EXPECT_EQ(rcReport.Width(), client.Width());
    EXPECT_EQ(rcWatch.bottom, rcReport.top);
    EXPECT_EQ(mdi.left, rcWatch.right);
    EXPECT_TRUE(frame->report.IsWindowVisible());
    EXPECT_EQ(::GetParent(frame->report.GetSafeHwnd()), reportPane->GetTabbedContainer()->GetSafeHwnd());
    EXPECT_EQ(watchPane->GetTabbedContainer()->GetItemCount(), 2);

    std::string framePng = (std::filesystem::path(home->str()) / "kit-frame.png").string();
    if (const char* keep = std::getenv("KITBARS_FRAME_PNG")) framePng = keep;
    ASSERT_TRUE(win32ui::RenderWindowToPng(frame->GetSafeHwnd(), framePng.c_str()));
    EXPECT_GT(std::filesystem::file_size(framePng), 10000u);

    // An open menu, pictured from inside the tracking.
    std::string popupPng = (std::filesystem::path(home->str()) / "kit-menu.png").string();
    if (const char* keep = std::getenv("KITBARS_MENU_PNG")) popupPng = keep;
    bool rendered = false;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        popup->SetSelected(1);
        popup->UpdateWindow();
        rendered = win32ui::RenderWindowToPng(popup->GetSafeHwnd(), popupPng.c_str());
        return 0;
    });
    CXTPControl* file = menuBar->GetControl(0);
    CPoint p = file->GetRect().CenterPoint();
    win32ui::SimulateMouse(menuBar->GetSafeHwnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(rendered);
    app->m_pMainWnd = nullptr;
    frame->DestroyWindow();
    win32ui::PumpPendingMessages();
    CXTPPaintManager::Done();
}
