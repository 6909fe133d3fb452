// A picture of the first top menu built from the shipped system XML, shown
// as the kit's pop-up: written to the test's folder, and also to the file
// APP_MENU_PNG names when it is set, for a person to look at.
#include "app/menubuilder.h"
#include "app/menuconfig.h"
#include "app/menuconfigservices.h"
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

class ShippedXml : public CMenuServices {
public:
    BOOL LoadSystemXml(CXmlDoc& doc) override {
        std::string bytes;
        return sorvik::res::SystemXmlResource(sorvik::res::kSystemXmlName, bytes) && doc.LoadBytes(bytes);
    }
    CString GetUserExtraValue(LPCTSTR) override { return CString(); }
    BOOL GetUserMenuXml(CString&) override { return FALSE; }
    CString GetUserFavoriteDir() override { return CString(); }
};

} // namespace

TEST(MenuPicture, FirstTopMenuOfTheShippedXml) {
    win32ui::EnsureTestApplication();
    sorvik::test::TempHome home;
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    ShippedXml services;
    CMenuConfig config;
    config.SetServices(&services);
    ASSERT_TRUE(config.Load());
    CMenuBuilder builder(&config);
    ASSERT_TRUE(builder.RebuildMenus(nullptr));
    CMenu* menu = builder.GetTopMenu(0);
    ASSERT_TRUE(menu);

    CFrameWnd* owner = new CFrameWnd;
    ASSERT_TRUE(owner->Create(nullptr, "menu", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    std::string png = (home.path() / "app-menu.png").string();
    bool rendered = false;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        popup->SetSelected(0);
        popup->UpdateWindow();
        rendered = win32ui::RenderWindowToPng(popup->GetSafeHwnd(), png.c_str());
        return 0;
    });
    CXTPCommandBars::TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, owner);
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(rendered);
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    if (const char* keep = std::getenv("APP_MENU_PNG")) std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
    owner->DestroyWindow();
    win32ui::PumpPendingMessages();
    config.SetServices(nullptr);
}
