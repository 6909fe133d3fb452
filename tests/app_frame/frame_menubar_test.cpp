// The main frame's menu bar, in both editions: the system pop-up, the
// configured top menus in their places and the fixed pop-ups, every item a
// command that the frame's routing handles; the easy bar's switch to the menu
// bar and back; pictures of the bar and of opened pop-ups for a person to look
// at (into SORVIK_FRAME_PICTURES when it names a folder, else the test's home).
#include "frame_fixture.h"

#include "app/mainframe/menubuilder.h"
#include "kit/xtpcommandbars.h"
#include "qvs/qvsapi.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>
#include <string>

namespace frametest {
namespace {

class FrameMenuBar : public FrameTest, public ::testing::WithParamInterface<sorvik::res::Edition> {
protected:
    FrameMenuBar() { edition = GetParam(); }
    std::string Tag() const { return GetParam() == sorvik::res::Edition::Traditional ? "tw" : "cn"; }
    std::string PicturePath(const std::string& name) const {
        const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
        return (std::filesystem::path(wanted ? wanted : home->str()) / (name + "-" + Tag() + ".png")).string();
    }
    CXTPMenuBar* MenuBar() const { return frame->GetCommandBars()->GetMenuBar(); }
};

// Every control below a bar, with the captions of the pop-ups that lead to it.
void Walk(CXTPCommandBar* bar, const std::string& path,
          const std::function<void(CXTPControl*, const std::string&)>& visit) {
    for (int i = 0; i < bar->GetControlCount(); ++i) {
        CXTPControl* c = bar->GetControl(i);
        const std::string here = path + "/" + std::string(c->GetCaption().GetString());
        visit(c, here);
        if (auto* popup = dynamic_cast<CXTPControlPopup*>(c))
            if (CXTPCommandBar* sub = popup->GetCommandBar()) Walk(sub, here, visit);
    }
}

TEST_P(FrameMenuBar, EveryItemIsACommandTheFrameHandles) {
    CXTPMenuBar* menuBar = MenuBar();
    ASSERT_TRUE(menuBar);
    EXPECT_EQ(menuBar->GetTitle(), "SORVIK Menu");
    ASSERT_TRUE(frame->GetActiveViewWnd());   // the page commands go to the active page
    int items = 0;
    Walk(menuBar, "", [&](CXTPControl* c, const std::string& path) {
        // The trade controls that stand in for a trade menu nobody has are
        // hidden: the customer never meets them.
        if (!c->IsVisible()) return;
        EXPECT_FALSE(c->GetCaption().IsEmpty()) << path;
        if (auto* popup = dynamic_cast<CXTPControlPopup*>(c)) {
            ASSERT_TRUE(popup->GetCommandBar()) << path;
            EXPECT_GT(popup->GetCommandBar()->GetControlCount(), 0) << path;
            return;
        }
        ++items;
        ASSERT_GT(c->GetID(), 0) << path;
        AFX_CMDHANDLERINFO info{};
        EXPECT_TRUE(frame->OnCmdMsg(static_cast<UINT>(c->GetID()), CN_COMMAND, nullptr, &info))
            << path << " (" << c->GetID() << ") has no handler";
    });
    EXPECT_GT(items, 40);
}

TEST_P(FrameMenuBar, ConfiguredTopMenusTakeTheirPlacesAndTheRestGo) {
    CXTPMenuBar* menuBar = MenuBar();
    ASSERT_TRUE(menuBar);
    CMenuConfig* config = GetMenuConfig();
    const int configured = config->GetTopMenuCount();
    ASSERT_GE(configured, 1);
    ASSERT_LT(configured, CMainFrame::kTopMenuCount);
    // The system pop-up first, then the top menus in order.
    auto* system = dynamic_cast<CXTPControlPopup*>(menuBar->GetControl(0));
    ASSERT_TRUE(system && system->GetCommandBar());
    EXPECT_TRUE(system->GetCommandBar()->FindControl(1923));
    for (int i = 0; i < CMainFrame::kTopMenuCount; ++i) {
        CXTPControl* place = menuBar->FindControl(static_cast<int>(CMenuBuilder::kMenuBarFirstId) + i);
        if (i >= configured) {
            EXPECT_FALSE(place) << i;
            continue;
        }
        ASSERT_TRUE(place) << i;
        EXPECT_EQ(place->GetIndex(), i + 1);
        CString name;
        const CTopMenuData* node = config->GetTopMenu(i);
        if (!node->GetText(name) || name.IsEmpty()) name = node->GetName();
        EXPECT_EQ(place->GetCaption(), name);
        auto* popup = dynamic_cast<CXTPControlPopup*>(place);
        ASSERT_TRUE(popup && popup->GetCommandBar());
        EXPECT_GT(popup->GetCommandBar()->GetControlCount(), 0);
    }
    // Loading the bar again (after a login) gives the same bar.
    const int count = menuBar->GetControlCount();
    ASSERT_TRUE(frame->RecreateMenuBar());
    EXPECT_EQ(MenuBar()->GetControlCount(), count);
    EXPECT_TRUE(MenuBar()->FindControl(static_cast<int>(CMenuBuilder::kMenuBarFirstId)));
}

TEST_P(FrameMenuBar, EasyBarAndMenuBarTakeTurns) {
    CXTPToolBar* easy = frame->GetToolBar(CMainFrame::kEasyBar);
    ASSERT_TRUE(easy && MenuBar());
    ASSERT_TRUE(easy->FindControl(6225));
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 1200, 700);
    frame->SendMessage(WM_COMMAND, 6226, 0);
    EXPECT_TRUE(easy->IsVisible());
    EXPECT_FALSE(MenuBar()->IsVisible());
    frame->SendMessage(WM_COMMAND, 6225, 0);
    EXPECT_FALSE(easy->IsVisible());
    EXPECT_TRUE(MenuBar()->IsVisible());
    frame->SendMessage(WM_COMMAND, 6226, 0);
    EXPECT_TRUE(easy->IsVisible());
    EXPECT_FALSE(MenuBar()->IsVisible());
}

TEST_P(FrameMenuBar, PicturesOfTheBarAndItsPopups) {
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 1200, 700);
    frame->SendMessage(WM_COMMAND, 6225, 0);
    frame->RecalcLayout();
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    win32ui::PumpPendingMessages();
    CXTPMenuBar* menuBar = MenuBar();
    ASSERT_TRUE(menuBar && menuBar->IsWindowVisible());
    ASSERT_TRUE(win32ui::RenderWindowToPng(frame->m_hWnd, PicturePath("menubar-frame").c_str()));
    // Every control of the bar is laid out inside it.
    CRect bar;
    menuBar->GetClientRect(&bar);
    std::vector<int> popups;   // the visible pop-ups, in order
    for (int i = 0; i < menuBar->GetControlCount(); ++i) {
        CXTPControl* c = menuBar->GetControl(i);
        if (!c->IsVisible()) continue;
        CRect rc = c->GetRect();
        EXPECT_FALSE(rc.IsRectEmpty()) << i;
        EXPECT_LE(rc.right, bar.right) << i;
        if (dynamic_cast<CXTPControlPopup*>(c)) popups.push_back(i);
    }
    ASSERT_GE(popups.size(), 7u);
    auto fromEnd = [&](size_t n) { return popups[popups.size() - n]; };
    const struct {
        int index;
        const char* name;
    } opened[] = {{0, "menubar-system"}, {fromEnd(7), "menubar-page"}, {fromEnd(6), "menubar-layout"}, {fromEnd(5), "menubar-drawtools"},
                  {fromEnd(3), "menubar-trade"}, {fromEnd(2), "menubar-settings"}, {fromEnd(1), "menubar-help"}};
    for (const auto& o : opened) {
        bool rendered = false;
        int shown = 0;
        xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
            popup->UpdateWindow();
            shown = popup->GetControlCount();
            rendered = win32ui::RenderWindowToPng(popup->GetSafeHwnd(), PicturePath(o.name).c_str());
            return 0;
        });
        CPoint p = menuBar->GetControl(o.index)->GetRect().CenterPoint();
        win32ui::SimulateMouse(menuBar->GetSafeHwnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        win32ui::PumpPendingMessages();
        xtpkit::SetPopupBarResponder(nullptr);
        EXPECT_TRUE(rendered) << o.name;
        EXPECT_GT(shown, 0) << o.name;
    }
}

// The account-query pop-up (7006) stands only while connected with an
// account-query service, filled with the sales menu's reports; a control
// named after an extra screen stands only while connected without one, and
// the walk ends at 7006, so such a control after it always stays.
TEST_P(FrameMenuBar, TheAccountQueryPopupAndTheExtraScreensFollowTheConnection) {
    const CString extra = CStrUtil::LoadResourceString(47601);
    struct Case {
        int connState;
        int queryKind;
        bool popup;
        bool extraBefore;
    } const cases[] = {
        {2, 2, true, false}, {2, 0, false, true}, {0, 2, false, false}, {1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.connState) + " " + std::to_string(c.queryKind));
        ASSERT_TRUE(QVSSetConnState(c.connState));
        app->SetQueryLoginKind(c.queryKind);
        CXTPControls* controls = MenuBar()->GetControls();
        controls->RemoveAll();
        controls->Add(xtpControlButton, 59990)->SetCaption(extra);
        controls->Add(xtpControlButton, 7006)->SetCaption("7006");
        controls->Add(xtpControlButton, 59991)->SetCaption(extra);
        frame->AdjustMenuBarForQuery(controls);
        EXPECT_EQ(controls->FindControl(59990) != nullptr, c.extraBefore);
        EXPECT_TRUE(controls->FindControl(59991)) << "after 7006";
        auto* popup = dynamic_cast<CXTPControlPopup*>(controls->FindControl(7006));
        EXPECT_EQ(popup != nullptr, c.popup);
        if (c.popup) {
            ASSERT_TRUE(popup->GetCommandBar());
            EXPECT_EQ(popup->GetCaption(), CStrUtil::LoadResourceString(47451));
            CXTPControls* items = popup->GetCommandBar()->GetControls();
            // the stock and the futures reports of the default sales menu,
            // then the query password's change
            ASSERT_EQ(items->GetCount(), 7);
            for (int i = 0; i < 7; ++i) EXPECT_EQ(items->GetAt(i)->GetID(), 6275 + i);
            EXPECT_EQ(popup->GetIndex(), c.extraBefore ? 1 : 0) << "in the place of the control";
        }
    }
    QVSSetConnState(0);
    app->SetQueryLoginKind(0);
    ASSERT_TRUE(frame->RecreateMenuBar());
}

// The access key of a caption: the letter after a single "&", upper case;
// 0 when the caption has none.
char MenuAccessKeyOf(const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

// Every bar below `bar` (itself too) whose controls share an access key: the
// bar's path, the key and the captions that carry it.
void CollectSharedKeys(CXTPCommandBar* bar, const std::string& path, std::vector<std::string>& shared) {
    std::map<char, std::vector<std::string>> byKey;
    for (int i = 0; i < bar->GetControlCount(); ++i) {
        CXTPControl* c = bar->GetControl(i);
        const std::string caption = c->GetCaption().GetString();
        if (const char key = MenuAccessKeyOf(caption)) byKey[key].push_back(caption);
        if (auto* popup = dynamic_cast<CXTPControlPopup*>(c))
            if (CXTPCommandBar* sub = popup->GetCommandBar()) CollectSharedKeys(sub, path + "/" + caption, shared);
    }
    for (const auto& [key, captions] : byKey) {
        if (captions.size() < 2) continue;
        std::string line = (path.empty() ? std::string("/") : path) + " " + key + ":";
        for (const std::string& caption : captions) line += " " + caption;
        shared.push_back(line);
    }
}

// Alt+letter reaches every item of the menu bar: no two controls of one bar,
// at the top or in any pop-up below it, share an access key. Hidden controls
// count too (the trade screen shows the trade pop-ups), and the bar is walked
// as built offline and as built while connected with an account-query service.
TEST_P(FrameMenuBar, NoTwoItemsOfOneMenuShareAnAccessKey) {
    const struct {
        int connState;
        int queryKind;
    } states[] = {{0, 0}, {2, 2}};
    for (const auto& state : states) {
        SCOPED_TRACE(std::to_string(state.connState) + " " + std::to_string(state.queryKind));
        ASSERT_TRUE(QVSSetConnState(state.connState));
        app->SetQueryLoginKind(state.queryKind);
        ASSERT_TRUE(frame->RecreateMenuBar());
        ASSERT_TRUE(MenuBar());
        EXPECT_EQ(dynamic_cast<CXTPControlPopup*>(MenuBar()->FindControl(7006)) != nullptr, state.queryKind != 0);
        std::vector<std::string> shared;
        CollectSharedKeys(MenuBar(), "", shared);
        std::string lines;
        for (const std::string& line : shared) lines += line + "\n";
        EXPECT_TRUE(shared.empty()) << lines;
    }
    QVSSetConnState(0);
    app->SetQueryLoginKind(0);
    ASSERT_TRUE(frame->RecreateMenuBar());
}

INSTANTIATE_TEST_SUITE_P(MainFrame, FrameMenuBar,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const auto& info) {
                             return std::string(info.param == sorvik::res::Edition::Traditional ? "traditional"
                                                                                                 : "simplified");
                         });

} // namespace
} // namespace frametest
