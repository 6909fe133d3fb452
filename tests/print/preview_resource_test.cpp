// The program's print-preview bar among the built-in resources: in both
// editions the bar carries the controls the preview view replaces (zoom list,
// print, print setup, the page button, close), side by side in one row.
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/afxext.h"
#include "win32/afxwin.h"
#include "win32/commctrl.h"
#include "win32/dlgtemplate.h"
#include "win32/preview.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr UINT kPreviewBar = 8436;

struct Expected {
    int id;
    const char* cls;
};

const Expected kControls[] = {
    {8434, "ComboBox"}, {58116, "Button"}, {8435, "Button"}, {8437, "Button"}, {0xE300, "Button"},
};

class PreviewBarResource : public ::testing::TestWithParam<sorvik::res::Edition> {
protected:
    void SetUp() override { sorvik::res::InstallResourceLoaders(); }
    void TearDown() override { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
};

TEST_P(PreviewBarResource, HoldsTheControlsThePreviewReplacesInOneRow) {
    sorvik::res::SelectEdition(GetParam());
    DlgTemplateEx t;
    ASSERT_TRUE(AfxFindDialogTemplate(kPreviewBar, t));
    EXPECT_TRUE(t.style & WS_CHILD);
    ASSERT_EQ(t.items.size(), std::size(kControls));
    int right = 0;
    for (size_t i = 0; i < t.items.size(); ++i) {
        const DlgItemTemplateEx& c = t.items[i];
        EXPECT_EQ(c.id, kControls[i].id) << i;
        EXPECT_EQ(c.className, kControls[i].cls) << i;
        EXPECT_GE(c.x, right + 2) << c.id;  // room for a separator line between them
        EXPECT_LE(c.x + c.cx, t.cx) << c.id;
        if (c.className == "Button") { EXPECT_LE(c.y + c.cy, t.cy) << c.id; }
        right = c.x + c.cx;
    }
    EXPECT_EQ(t.items[0].style & 3u, static_cast<DWORD>(CBS_DROPDOWNLIST));
    EXPECT_FALSE(t.items[1].text.empty());  // print, setup and close have words
    EXPECT_FALSE(t.items[2].text.empty());
    EXPECT_FALSE(t.items[4].text.empty());

    // SORVIK_PICTURES names a folder for a picture of the bar in a frame.
    if (const char* dir = std::getenv("SORVIK_PICTURES")) {
        win32ui::EnsureTestApplication();
        auto* frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "preview", WS_OVERLAPPEDWINDOW, CRect(0, 0, 520, 120)));
        CDialogBar bar;
        ASSERT_TRUE(bar.Create(frame, kPreviewBar, CBRS_TOP, AFX_IDW_PREVIEW_BAR));
        InitCommonControls();
        bar.ShowWindow(SW_SHOW);
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
        win32ui::PumpPendingMessages();
        const std::string name = GetParam() == sorvik::res::Edition::Simplified ? "/preview_bar_cn.png" : "/preview_bar_tw.png";
        win32ui::RenderWindowToPng(frame->GetSafeHwnd(), (std::string(dir) + name).c_str());
        bar.DestroyWindow();
        frame->DestroyWindow();
        win32ui::PumpPendingMessages();
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, PreviewBarResource,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const auto& info) { return info.param == sorvik::res::Edition::Simplified ? "Simplified" : "Traditional"; });

} // namespace
