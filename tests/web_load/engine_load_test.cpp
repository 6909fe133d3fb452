// The browser engine's module is mapped only once the first HTML control is
// made; a control whose module cannot be loaded shows the error text of the
// edition in place of a page, and a later load from the right place works.
#include "engine.h"
#include "resources/strings.h"
#include "web/qvhtmlctrl.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>

#include "process_maps.h"
#include "test_home.h"

namespace {

using sorvik_test::Mapped;

// Pixels of the picture that are not the window colour.
int MarkedPixels(const QImage& picture) {
    const QRgb back = picture.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) n += picture.pixel(x, y) != back;
    return n;
}

} // namespace

TEST(EngineLoadTest, TheModuleComesWithTheFirstControlAndItsLackIsShown) {
    win32ui::EnsureTestApplication();
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    sorvik::test::TempHome home;
    ASSERT_FALSE(Mapped(web_engine::kModuleFile));
    ASSERT_FALSE(Mapped("libQt6WebEngineCore"));
    EXPECT_TRUE(std::filesystem::exists(web_detail::EngineModulePath())) << web_detail::EngineModulePath();

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "web", WS_OVERLAPPEDWINDOW, CRect(0, 0, 480, 200),
                                nullptr, 0));
    parent.ShowWindow(SW_SHOW);

    // A module that is not there: the control is made and says why no page
    // is shown, in each edition.
    const std::string missing = home.str() + "/lib/libsorvik_webengine.so";
    ASSERT_TRUE(web_detail::UseEngineModule(missing));
    for (const auto& [edition, name] : {std::pair{sorvik::res::Edition::Traditional, "tw"},
                                        std::pair{sorvik::res::Edition::Simplified, "cn"}}) {
        SCOPED_TRACE(name);
        sorvik::res::SelectEdition(edition);
        CQVHtmlCtrl ctrl;
        ASSERT_TRUE(ctrl.Create(CRect(0, 0, 480, 200), &parent, 1));
        EXPECT_FALSE(ctrl.Navigate("about:blank"));
        EXPECT_FALSE(ctrl.SetHTML("<html><body>x</body></html>"));
        EXPECT_TRUE(ctrl.GetLocationURL().IsEmpty());
        std::string why;
        EXPECT_EQ(nullptr, web_detail::Engine(&why));
        EXPECT_NE(std::string::npos, why.find(missing)) << why;
        win32ui::PumpPendingMessages();
        const std::string png = home.str() + "/missing-" + name + ".png";
        ASSERT_TRUE(win32ui::RenderWindowToPng(ctrl.m_hWnd, png.c_str()));
        const QImage picture(QString::fromStdString(png));
        ASSERT_FALSE(picture.isNull());
        EXPECT_GT(MarkedPixels(picture), 200);  // the text is drawn
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            std::filesystem::copy_file(png, std::string(dir) + "/web_engine_missing_" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        ctrl.DestroyWindow();
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    EXPECT_FALSE(Mapped("libQt6WebEngineCore"));

    // From its place beside the program: loaded with the control, and it shows pages.
    ASSERT_TRUE(web_detail::UseEngineModule(""));
    {
        CQVHtmlCtrl ctrl;
        ASSERT_TRUE(ctrl.Create(CRect(0, 0, 480, 200), &parent, 1));
        EXPECT_TRUE(Mapped(web_engine::kModuleFile));
        EXPECT_TRUE(Mapped("libQt6WebEngineCore"));
        ASSERT_TRUE(ctrl.SetHTML("<html><head><title>t</title></head><body>x</body></html>"));
        EXPECT_EQ("t", std::string(ctrl.GetLocationName()));
        // Once loaded, the engine stays.
        EXPECT_FALSE(web_detail::UseEngineModule(missing));
        ctrl.DestroyWindow();
    }
    parent.DestroyWindow();
    win32ui::PumpPendingMessages();
}
