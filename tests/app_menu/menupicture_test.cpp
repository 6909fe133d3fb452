// Pictures of the top menus built from the shipped system XML of each
// edition, shown as the kit's pop-up: written to the test's folder, and also
// to the folder APP_MENU_PNG names when it is set, for a person to look at.
#include "app/mainframe/menubuilder.h"
#include "common/menu/menuconfig.h"
#include "app/mainframe/menuconfigservices.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "resources/strings.h"
#include "resources/sysxml.h"
#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/menu.h"
#include "win32/wndtest.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Serves the system XML of the selected edition and gives empty answers for the user's settings,
// so the pictures show system menus alone.
class ShippedXml : public CMenuServices {
public:
    BOOL LoadSystemXml(CXmlDoc& doc) override {
        std::string bytes;
        // LoadBytes runs only once the resource was found; a failure of either makes the Load of
        // the configuration fail.
        return sorvik::res::SystemXmlResource(sorvik::res::kSystemXmlName, bytes) && doc.LoadBytes(bytes);
    }
    CString GetUserExtraValue(LPCTSTR) override { return CString(); }
    BOOL GetUserMenuXml(CString&) override { return FALSE; }
    CString GetUserFavoriteDir() override { return CString(); }
};

} // namespace

class MenuPicture : public testing::TestWithParam<sorvik::res::Edition> {
protected:
    // The edition is a global choice that outlives the test. TearDown also runs after a failed
    // ASSERT, so later tests get the Traditional edition back.
    void TearDown() override { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
};

TEST_P(MenuPicture, TopMenusOfTheShippedXml) {
    win32ui::EnsureTestApplication();
    sorvik::test::TempHome home;
    // Must come before Load, which fetches the XML of the edition selected at that moment.
    sorvik::res::SelectEdition(GetParam());
    ShippedXml services;
    CMenuConfig config;
    config.SetServices(&services);
    ASSERT_TRUE(config.Load());
    CMenuBuilder builder(&config);
    ASSERT_TRUE(builder.RebuildMenus(nullptr));
    ASSERT_GE(builder.GetBuiltMenuCount(), 2);

    // Made with new and not deleted, because an MFC frame window deletes itself when it is
    // destroyed; DestroyWindow below releases it.
    CFrameWnd* owner = new CFrameWnd;
    ASSERT_TRUE(owner->Create(nullptr, "menu", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    for (int i = 0; i < builder.GetBuiltMenuCount(); ++i) {
        const std::string name = std::string("app-menu-") + sorvik::res::EditionRegion(GetParam()) + "-" +
                                 std::to_string(i) + ".png";
        const std::string png = (home.path() / name).string();
        bool rendered = false;
        // Called while TrackPopupMenu has the pop-up open, the one time it can be drawn. Selecting
        // the first item puts the highlight into the picture, and 0 ends the menu without a
        // command.
        xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
            popup->SetSelected(0);
            popup->UpdateWindow();
            rendered = win32ui::RenderWindowToPng(popup->GetSafeHwnd(), png.c_str());
            return 0;
        });
        CXTPCommandBars::TrackPopupMenu(builder.GetTopMenu(i), TPM_RETURNCMD, 10, 10, owner);
        // The responder refers to locals of this pass, so it is removed before they go out of
        // scope.
        xtpkit::SetPopupBarResponder(nullptr);
        EXPECT_TRUE(rendered) << name;
        EXPECT_GT(std::filesystem::file_size(png), 1000u) << name;
        // The folder must exist, as copy_file does not create it. Region and index in the name
        // keep the pictures of the editions apart.
        if (const char* keep = std::getenv("APP_MENU_PNG"))
            std::filesystem::copy_file(png, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    owner->DestroyWindow();
    win32ui::PumpPendingMessages();
    config.SetServices(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Editions, MenuPicture,
                         testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const testing::TestParamInfo<sorvik::res::Edition>& info) {
                             // The region also serves as test name suffix, so it must differ
                             // between the editions.
                             return std::string(sorvik::res::EditionRegion(info.param));
                         });
