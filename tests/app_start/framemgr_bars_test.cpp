// The frame manager's command bars: the system menu at the tray icon with its
// installed applications and their help, the volume multiplier gallery, the
// captions of the controls 2002-3499, and the commands of the installed
// applications; pictures of the tray menu and the gallery.
#include "app/framemgr/framemgr.h"
#include "app/mainframe/qvbarsmgr.h"
#include "common/controls/qvthemes.h"
#include "info/installedapps.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtptabcontrol.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/gdi.h"
#include "win32/menu.h"
#include "win32/wndtest.h"

#include "scoped_responder.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<CInstalledApp> App(int id, const char* name, int exeCheck) {
    auto app = std::make_unique<CInstalledApp>();
    app->m_nCommandId = id;
    app->m_strName = name;
    app->m_strExecutable = exeCheck ? "app.exe" : "";
    app->m_nExeCheck = exeCheck;
    return app;
}

std::vector<int> Ids(CXTPCommandBar* bar) {
    std::vector<int> ids;
    for (int i = 0; i < bar->GetControlCount(); ++i) ids.push_back(bar->GetControl(i)->GetID());
    return ids;
}

class FrameMgrBars : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        responder_.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            boxes_.push_back(box.text);
            return IDOK;
        });
        mgr_ = new CFrameMgr;
        ASSERT_TRUE(mgr_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
        ASSERT_TRUE(mgr_->CreateCommandBars());
    }
    void TearDown() override {
        xtpkit::SetPopupBarResponder(nullptr);
        if (mgr_ && mgr_->m_hWnd) mgr_->DestroyWindow();   // deletes itself
    }
    // Into SORVIK_BAR_PICTURES when it names a folder, else the test's home.
    std::string PicturePath(const char* name) const {
        const char* wanted = std::getenv("SORVIK_BAR_PICTURES");
        return (std::filesystem::path(wanted ? wanted : home_.str()) / (std::string(name) + ".png")).string();
    }
    void AddApps() {
        CInstalledAppTable* apps = mgr_->GetInstalledApps();
        ASSERT_NE(apps, nullptr);
        apps->Clear();
        ASSERT_TRUE(apps->Add(1900, App(1900, "Sorvik", 1)));
        ASSERT_TRUE(apps->Add(1901, App(1901, "Viewer", 0)));
    }

    sorvik::test::TempHome home_;
    sorvik::test::ScopedResponder<QvMessageResponder> responder_;
    std::vector<std::string> boxes_;
    CFrameMgr* mgr_ = nullptr;
};

TEST_F(FrameMgrBars, TheMenuBarsFirstPopUpIsTheTrayMenu) {
    CXTPCommandBars* bars = mgr_->GetCommandBars();
    ASSERT_NE(bars, nullptr);
    EXPECT_NE(dynamic_cast<CQVBarsMgr*>(bars), nullptr);
    EXPECT_NE(dynamic_cast<CQVFrameMgrTheme*>(bars->GetPaintManager()), nullptr);
    CXTPMenuBar* menu = bars->GetMenuBar();
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(menu->GetTitle(), "QVC Menu");
    EXPECT_TRUE(menu->GetFlags() & 0x400);
    CXTPPopupBar* tray = mgr_->GetTrayPopupBar();
    ASSERT_NE(tray, nullptr);
    // Item 1900 is the installed applications' pop-up; the help button and
    // the trade menus' place holder are there until the menu is shown.
    CXTPControl* apps = tray->FindControl(1900);
    ASSERT_NE(apps, nullptr);
    EXPECT_EQ(apps->GetType(), xtpControlPopup);
    EXPECT_NE(tray->FindControl(1934), nullptr);
    EXPECT_NE(tray->FindControl(1943), nullptr);
    ASSERT_TRUE(mgr_->ReloadTrayPopupBar());
    tray = mgr_->GetTrayPopupBar();
    EXPECT_EQ(tray->FindControl(1943), nullptr);
    EXPECT_NE(tray->FindControl(1942), nullptr);
}

TEST_F(FrameMgrBars, HelpGivesWayToOneEntryPerInstalledApplication) {
    AddApps();
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(mgr_->GetCommandBars());
    auto reset = [&] {
        bar->GetControls()->RemoveAll();
        bar->GetControls()->Add(xtpControlButton, 1920)->SetCaption("A");
        CXTPControl* help = bar->GetControls()->Add(xtpControlButton, 1934);
        help->SetCaption("說明");
        help->SetIconId(77);
        help->SetBeginGroup(TRUE);
        bar->GetControls()->Add(xtpControlButton, 1942)->SetCaption("B");
        return help;
    };
    reset();
    mgr_->SendMessage(WM_XTP_INITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(bar));
    // In the table's walking order.
    std::vector<int> expected{1920};
    for (CInstalledApp* app : mgr_->GetInstalledApps()->InOrder()) expected.push_back(app->m_nCommandId - 100);
    expected.push_back(1942);
    EXPECT_EQ(Ids(bar), expected);
    ASSERT_EQ(bar->GetControlCount(), 4);
    for (int i : {1, 2}) {
        CInstalledApp* app = mgr_->GetInstalledApps()->Find(bar->GetControl(i)->GetID() + 100);
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(bar->GetControl(i)->GetCaption(), "說明 " + app->m_strName);
    }
    EXPECT_EQ(bar->GetControl(1)->GetIconId(), 77);
    EXPECT_TRUE(bar->GetControl(1)->GetBeginGroup());
    // No application: the help button just goes; a hidden one stays.
    mgr_->GetInstalledApps()->Clear();
    reset();
    CFrameMgr::AddInstalledAppHelp(bar, mgr_->GetInstalledApps());
    EXPECT_EQ(Ids(bar), (std::vector<int>{1920, 1942}));
    reset()->SetVisible(FALSE);
    CFrameMgr::AddInstalledAppHelp(bar, mgr_->GetInstalledApps());
    EXPECT_EQ(Ids(bar), (std::vector<int>{1920, 1934, 1942}));
    bar->InternalRelease();
}

TEST_F(FrameMgrBars, ControlCreationAndCaptions) {
    AddApps();
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(mgr_->GetCommandBars());
    XTP_COMMANDBARS_CREATECONTROL cc;
    cc.pCommandBar = bar;
    cc.strCaption = "執行其他程式(&A)";
    // 1900: the runnable applications only.
    cc.nID = 1900;
    ASSERT_EQ(mgr_->SendMessage(WM_XTP_CREATECONTROL, 0, reinterpret_cast<LPARAM>(&cc)), 1);
    std::unique_ptr<CXTPControl> apps(cc.pControl);
    auto* popup = dynamic_cast<CXTPControlPopup*>(apps.get());
    ASSERT_NE(popup, nullptr);
    EXPECT_STREQ(popup->GetCaption(), "執行其他程式(&A)");
    EXPECT_EQ(Ids(popup->GetCommandBar()), std::vector<int>{1900});
    EXPECT_STREQ(popup->GetCommandBar()->GetControl(0)->GetCaption(), "Sorvik");
    // 7004: the multiplier gallery.
    cc.nID = 7004;
    cc.pControl = nullptr;
    cc.strCaption = "倍數";
    ASSERT_EQ(mgr_->SendMessage(WM_XTP_CREATECONTROL, 0, reinterpret_cast<LPARAM>(&cc)), 1);
    std::unique_ptr<CXTPControl> owned(cc.pControl);
    auto* gallery = dynamic_cast<CXTPControlGallery*>(owned.get());
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->GetID(), CFrameMgr::kGalleryItems);
    CXTPControlGalleryItems* items = gallery->GetItems();
    ASSERT_EQ(items->GetItemCount(), 11);
    EXPECT_EQ(items->GetId(), 7005);
    const int w = items->GetItem(0)->GetSize().cx;
    EXPECT_GE(w, 111);
    EXPECT_EQ(gallery->GetControlSize(), CSize(w + GetSystemMetrics(SM_CXVSCROLL), 125));
    EXPECT_EQ(items->GetItemSize(), CSize(w / 3, 24));
    EXPECT_EQ(items->GetItem(0)->GetID(), 1);
    EXPECT_STREQ(items->GetItem(0)->GetCaption(), CStrUtil::LoadResourceString(7003));
    EXPECT_TRUE(items->GetItem(1)->IsLabel());
    EXPECT_STREQ(items->GetItem(1)->GetCaption(), "倍數");
    for (int i = 2; i <= 10; ++i) {
        EXPECT_EQ(items->GetItem(i)->GetID(), i);
        EXPECT_STREQ(items->GetItem(i)->GetCaption(), std::to_string(i).c_str());
        EXPECT_NE(dynamic_cast<CQVGalleryItem*>(items->GetItem(i)), nullptr);
    }
    // A long caption widens it.
    std::unique_ptr<CXTPControl> wide(CFrameMgr::MakeMultiplierGallery(
        mgr_->GetCommandBars(), "一二三四五六七八九十一二三四五六七八九十", bar->GetPaintManager()->GetRegularFont()));
    EXPECT_GT(dynamic_cast<CXTPControlGallery*>(wide.get())->GetItems()->GetItem(0)->GetSize().cx, w);
    // Other ids are the kit's.
    cc.nID = 1920;
    cc.pControl = nullptr;
    EXPECT_EQ(mgr_->SendMessage(WM_XTP_CREATECONTROL, 0, reinterpret_cast<LPARAM>(&cc)), 0);
    EXPECT_EQ(cc.pControl, nullptr);
    // After creation, the controls strictly between 2001 and 3500 lose their caption.
    struct Case {
        int id;
        bool cleared;
    } cases[] = {{2001, false}, {2002, true}, {3499, true}, {3500, false}};
    for (const Case& c : cases) {
        CXTPControl* control = bar->GetControls()->Add(xtpControlButton, c.id);
        control->SetCaption("text");
        cc.nID = c.id;
        cc.pControl = control;
        mgr_->SendMessage(WM_XTP_AFTERCREATECONTROL, 0, reinterpret_cast<LPARAM>(&cc));
        EXPECT_EQ(control->GetCaption().IsEmpty() != FALSE, c.cleared) << c.id;
    }
    EXPECT_EQ(mgr_->SendMessage(WM_XTP_UNINITCOMMANDSPOPUP, 0, 0), 0);
    bar->InternalRelease();
}

TEST_F(FrameMgrBars, InstalledApplicationCommands) {
    struct RecordingCmdUI : CCmdUI {
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    };
    auto enabled = [&](UINT id) {
        RecordingCmdUI ui;
        ui.m_nID = id;
        mgr_->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr);
        return ui.enabled;
    };
    // No records: nothing to run, the help is always offered.
    mgr_->GetInstalledApps()->Clear();
    EXPECT_EQ(enabled(1900), 0);
    EXPECT_EQ(enabled(1800), 1);
    // The command is disabled then; run directly it says so.
    mgr_->OnRunInstalledApp(1905);
    CString empty;
    empty.Format(CStrUtil::LoadResourceString(37171).GetString(), "");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], empty.GetString());
    AddApps();
    EXPECT_EQ(enabled(1900), 1);
    EXPECT_EQ(enabled(1901), 0);   // its executable check is 0
    EXPECT_EQ(enabled(1934), 0);   // the help file wants the connection
}

TEST_F(FrameMgrBars, PicturesOfTheTrayMenuAndTheGallery) {
    AddApps();
    ASSERT_TRUE(mgr_->ReloadTrayPopupBar());
    CXTPPopupBar* tray = mgr_->GetTrayPopupBar();
    std::vector<std::string> pictures;
    int opened = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ++opened;
        // The help entries took the help button's place.
        EXPECT_EQ(popup->FindControl(1934), nullptr);
        EXPECT_NE(popup->FindControl(1800), nullptr);
        pictures.push_back(PicturePath("framemgr-traymenu"));
        EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(), pictures.back().c_str()));
        // The installed applications' pop-up, opened from its control.
        auto* apps = dynamic_cast<CXTPControlPopup*>(popup->FindControl(1900));
        EXPECT_NE(apps, nullptr);
        if (apps && popup->OpenPopupControl(apps->GetIndex())) {
            win32ui::PumpPendingMessages();
            CXTPCommandBar* sub = apps->GetCommandBar();
            EXPECT_TRUE(CQVFrameMgrTheme::IsFramedPopup(sub));
            pictures.push_back(PicturePath("framemgr-apps"));
            EXPECT_TRUE(win32ui::RenderWindowToPng(sub->GetSafeHwnd(), pictures.back().c_str()));
        }
        return 0;
    });
    CXTPCommandBars::TrackPopupMenu(tray, TPM_RETURNCMD, 200, 100, mgr_, nullptr, mgr_);
    EXPECT_EQ(opened, 1);

    // The multiplier menu on the frame manager's command bars.
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(7002));
    CXTPPopupBar* multiplier = CXTPPopupBar::CreatePopupBar(mgr_->GetCommandBars());
    ASSERT_TRUE(multiplier->LoadMenu(menu.GetSubMenu(0)));
    auto* gallery = dynamic_cast<CXTPControlGallery*>(multiplier->FindControl(CFrameMgr::kGalleryItems));
    ASSERT_NE(gallery, nullptr);
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        auto* g = dynamic_cast<CXTPControlGallery*>(popup->GetControl(0));
        g->SetSelectedItem(4);
        popup->RedrawWindow();
        pictures.push_back(PicturePath("framemgr-gallery"));
        EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(), pictures.back().c_str()));
        return CFrameMgr::kGalleryItems;
    });
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(multiplier, TPM_RETURNCMD, 200, 100, mgr_, nullptr, mgr_);
    EXPECT_EQ(chosen, static_cast<UINT>(CFrameMgr::kGalleryItems));
    EXPECT_EQ(gallery->GetItem(gallery->GetSelectedItem())->GetID(), 4);
    multiplier->InternalRelease();
    for (const std::string& p : pictures) std::printf("picture: %s\n", p.c_str());
}

// The docking-pane theme: the shared vertical tab look with its fonts, the
// tab look and caption height, and the home-page button in its three states.
TEST_F(FrameMgrBars, DockingPaneThemeAndItsHomePageButton) {
    auto* theme = new CQVDockingPaneTheme;
    CQVVerticalTabPaintManager* tabs = CQVVerticalTabPaintManager::Instance();
    EXPECT_EQ(theme->GetTabPaintManager(), tabs);
    EXPECT_EQ(theme->GetCaptionHeight(), 18);
    EXPECT_EQ(tabs->GetAppearance(), xtpTabAppearanceFlat);
    EXPECT_EQ(tabs->GetColor(), xtpTabColorOffice2007);
    EXPECT_EQ(tabs->GetLayout(), xtpTabLayoutSizeToFit);
    LOGFONT regular{}, vert{}, bold{}, pane{};
    XTPPaintManager()->GetRegularFont()->GetLogFont(&regular);
    tabs->GetVerticalFont()->GetLogFont(&vert);
    tabs->GetVerticalBoldFont()->GetLogFont(&bold);
    theme->GetVerticalFont()->GetLogFont(&pane);
    for (const LOGFONT* lf : {&vert, &bold, &pane}) {
        EXPECT_EQ(std::string(lf->lfFaceName), std::string("@") + regular.lfFaceName);
        EXPECT_EQ(lf->lfEscapement, 2700);
        EXPECT_EQ(lf->lfOrientation, 900);
        EXPECT_EQ(lf->lfHeight, -12);
    }
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    EXPECT_NE(vert.lfWeight, FW_BOLD);

    // Normal, hot and pressed, side by side on the caption's face.
    CWindowDC screen(nullptr);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 72, 24));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 72, 24, GetXtremeColor(XPCOLOR_CAPTION_FACE));
    for (int state = 0; state < 3; ++state) {
        CXTPDockingPaneCaptionButton button(CQVDockingPaneTheme::kCmdServicePage, nullptr);
        button.SetRect(CRect(4 + 24 * state, 4, 20 + 24 * state, 20));
        button.m_bHot = state == 1;
        button.m_bPressed = state == 2;
        theme->DrawCaptionButton(&dc, &button, GetXtremeColor(XPCOLOR_CAPTION_TEXT));
        EXPECT_EQ(theme->HomeButtonFace(button.GetRect()).Size(), theme->GetCaptionButtonSize());
    }
    // The marks are drawn in every state; the hot one sits on its face.
    const COLORREF hotFace = GetXtremeColor(XPCOLOR_CAPTION_BUTTON_HOT2) != CLR_NONE
                                 ? GetXtremeColor(XPCOLOR_CAPTION_BUTTON_HOT2)
                                 : GetXtremeColor(XPCOLOR_CAPTION_BUTTON_HOT);
    EXPECT_EQ(dc.GetPixel(36, 6), hotFace);
    dc.SelectObject(old);
    const std::string png = PicturePath("docking-homebutton");
    EXPECT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(bitmap.GetSafeHandle()), png.c_str()));
    std::printf("picture: %s\n", png.c_str());
    theme->InternalRelease();
}

// Ribbon tabs of the main frames' tab look draw as context tabs: the selected
// one and a coloured one take the context-tab image (part 4 for a colour or
// a pressed selected tab, else part 3), a tab at a context-group edge its
// separator lines; plain tabs draw as the kit draws them.
TEST_F(FrameMgrBars, RibbonTabsDrawAsContextTabs) {
    struct Part {
        BOOL colour, selected, pressed;
        int part;
    } parts[] = {{FALSE, TRUE, FALSE, 3}, {FALSE, TRUE, TRUE, 4}, {TRUE, FALSE, FALSE, 4}, {TRUE, TRUE, FALSE, 4},
                 {FALSE, FALSE, TRUE, 3}};
    for (const Part& p : parts)
        EXPECT_EQ(CQVMainFrameTheme::ContextTabImagePart(p.colour, p.selected, p.pressed), p.part)
            << p.colour << p.selected << p.pressed;
    EXPECT_STREQ(CQVMainFrameTheme::ContextTabImageName(), "CONTEXTTABBLUE");

    CXTPTabControl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 24), mgr_, 4711));
    auto* look = new CQVContextTabPaintManager;
    tabs.SetPaintManager(look);
    look->SetPosition(xtpTabPositionBottom);
    tabs.InsertItem(0, " Plain ");
    auto* coloured = static_cast<CXTPRibbonTab*>(tabs.InsertItem(1, " Coloured ", nullptr, -1, new CXTPRibbonTab));
    auto* selected = static_cast<CXTPRibbonTab*>(tabs.InsertItem(2, " Selected ", nullptr, -1, new CXTPRibbonTab));
    auto* edge = static_cast<CXTPRibbonTab*>(tabs.InsertItem(3, " Edge ", nullptr, -1, new CXTPRibbonTab));
    tabs.InsertItem(4, " Last ");
    coloured->SetContextColor(3);
    coloured->m_bContextGroupStart = TRUE;
    selected->m_bContextGroupEnd = FALSE;
    edge->m_bContextGroupEnd = TRUE;
    tabs.SetCurSel(2);
    // The coloured tab starts a group and the next visible tab has no flag:
    // its left edge only; so the edge tab before a plain tab. With a flag on
    // the next tab, or a hidden next tab and none after it, both edges.
    EXPECT_EQ(CQVMainFrameTheme::ContextTabSeparatorEdges(&tabs, coloured), 1);
    EXPECT_EQ(CQVMainFrameTheme::ContextTabSeparatorEdges(&tabs, selected), 0);
    EXPECT_EQ(CQVMainFrameTheme::ContextTabSeparatorEdges(&tabs, edge), 1);
    selected->m_bContextGroupEnd = TRUE;
    EXPECT_EQ(CQVMainFrameTheme::ContextTabSeparatorEdges(&tabs, coloured), 3);
    selected->m_bContextGroupEnd = FALSE;
    tabs.GetItem(4)->SetVisible(FALSE);
    EXPECT_EQ(CQVMainFrameTheme::ContextTabSeparatorEdges(&tabs, edge), 3);
    tabs.GetItem(4)->SetVisible(TRUE);

    CWindowDC screen(nullptr);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 400, 24));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 400, 24, RGB(255, 255, 255));
    look->RepositionTabControl(&tabs, &dc, CRect(0, 0, 400, 24));
    look->DrawTabControl(&tabs, &dc, CRect(0, 0, 400, 24));
    const CRect rcColoured = coloured->GetRect(), rcSelected = selected->GetRect(), rcPlain = tabs.GetItem(0)->GetRect();
    ASSERT_FALSE(rcColoured.IsRectEmpty());
    // The separator on the coloured tab's left edge; the image inside the
    // coloured and the selected tab (a stronger blue in part 4).
    EXPECT_EQ(dc.GetPixel(rcColoured.left, rcColoured.CenterPoint().y), RGB(0x9E, 0xBA, 0xE1));
    const COLORREF insideColoured = dc.GetPixel(rcColoured.left + 3, rcColoured.top + 2);
    const COLORREF insideSelected = dc.GetPixel(rcSelected.left + 3, rcSelected.top + 2);
    EXPECT_GT(GetBValue(insideColoured), GetRValue(insideColoured));
    EXPECT_GT(GetBValue(insideSelected), GetRValue(insideSelected));
    EXPECT_LT(GetRValue(insideColoured), GetRValue(insideSelected));
    // A plain tab that is not selected draws as the kit draws it: no image.
    EXPECT_NE(dc.GetPixel(rcPlain.left + 3, rcPlain.top + 2), insideSelected);
    EXPECT_NE(dc.GetPixel(rcPlain.left + 3, rcPlain.top + 2), insideColoured);
    dc.SelectObject(old);
    const std::string png = PicturePath("context-tabs");
    EXPECT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(bitmap.GetSafeHandle()), png.c_str()));
    std::printf("picture: %s\n", png.c_str());
    tabs.DestroyWindow();
}

// The main frames' theme on a tool bar: icon buttons measure their icon plus
// 2, caption buttons their caption (at least the bar's button size), the
// other controls as the kit; the context-tab colour names.
TEST_F(FrameMgrBars, MainFrameThemeOnAToolBarAndTheContextColourNames) {
    struct Name {
        int colour;
        const char* name;
    } names[] = {{0, ""}, {1, "BLUE"}, {2, "YELLOW"}, {3, "GREEN"}, {4, "RED"},
                 {5, "PURPLE"}, {6, "CYAN"}, {7, "ORANGE"}, {8, ""}, {-1, ""}};
    for (const Name& n : names) EXPECT_STREQ(CQVMainFrameTheme::ContextColorName(n.colour), n.name) << n.colour;

    CXTPCommandBars* bars = mgr_->GetCommandBars();
    CXTPToolBar* bar = bars->Add("Theme", xtpBarTop);
    ASSERT_NE(bar, nullptr);
    auto* theme = new CQVMainFrameTheme;
    bar->SetPaintManager(theme);   // the bar holds it from here on
    bar->SetIconSize(CSize(16, 16));
    CXTPControl* icon = bar->GetControls()->Add(xtpControlButton, 1920);
    icon->SetStyle(xtpButtonIcon);
    CXTPControl* caption = bar->GetControls()->Add(xtpControlButton, 1921);
    caption->SetStyle(xtpButtonCaption);
    caption->SetCaption("使用者資訊");
    CXTPControl* popup = bar->GetControls()->Add(xtpControlPopup, 1900);
    popup->SetCaption("其他");
    CWindowDC dc(nullptr);
    EXPECT_EQ(theme->DrawControlToolBarParent(&dc, icon, FALSE), CSize(18, 18));
    CFont* old = dc.SelectObject(theme->GetRegularFont());
    const CSize text = dc.GetTextExtent("使用者資訊");
    dc.SelectObject(old);
    EXPECT_EQ(theme->DrawControlToolBarParent(&dc, caption, FALSE), CSize(text.cx + 4, text.cy + 6));
    // a button of the automatic style without an icon measures as its caption
    CXTPControl* plain = bar->GetControls()->Add(xtpControlButton, 1922);
    plain->SetCaption("使用者資訊");
    EXPECT_EQ(theme->DrawControlToolBarParent(&dc, plain, FALSE), CSize(text.cx + 4, text.cy + 6));
    bar->SetButtonSize(CSize(200, 40));
    EXPECT_EQ(theme->DrawControlToolBarParent(&dc, caption, FALSE), CSize(200, 40));
    bar->SetButtonSize(CSize(0, 0));
    EXPECT_EQ(theme->DrawControlToolBarParent(&dc, popup, FALSE),
              theme->CXTPRibbonTheme::DrawControlToolBarParent(&dc, popup, FALSE));
    // A picture of the bar with the caption button hot.
    const CSize size = bar->CalcDynamicLayout(400, LM_HORZ | LM_HORZDOCK | LM_COMMIT);
    bar->MoveWindow(0, 0, std::max<int>(size.cx, 120), std::max<int>(size.cy, 24));
    bar->RepositionControls();
    bar->SetSelected(caption->GetIndex());
    bar->RedrawWindow();
    win32ui::PumpPendingMessages();
    const std::string png = PicturePath("mainframe-theme-bar");
    EXPECT_TRUE(win32ui::RenderWindowToPng(bar->GetSafeHwnd(), png.c_str()));
    std::printf("picture: %s\n", png.c_str());
    bars->Remove(bar);
}

} // namespace
