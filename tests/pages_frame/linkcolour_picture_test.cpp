// Pictures of the nine link groups' borders and the tab strips in each colour
// preset, written only when SORVIK_LINK_COLOURS_PNG names a folder.
#include "frame_fixture.h"

#include "common/paint/colorset.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace panetest;

// The nine groups in two pages, so that the tabs keep their width: groups
// 0-4 and 5-8, side by side.
class LinkColourPicture : public PageFrameTest, public ::testing::WithParamInterface<int> {};

TEST_P(LinkColourPicture, TheLinkGroupsInEachPreset)
{
    const char* folder = std::getenv("SORVIK_LINK_COLOURS_PNG");
    if (!folder)
        return;
    // The frames draw their group colours while the link display is on.
    frame->GetRegistry().Save(frame->GetSettingSection(), "ShowSync", 1);
    frame->LoadSettings();
    ASSERT_TRUE(frame->GetShowSync());
    std::vector<AreaSpec> areas;
    const int first = GetParam();
    for (int group = first; group < std::min(first + 5, 9); ++group)
        areas.push_back(AreaSpec{{{12, group}, {13, group}}, group % 2});
    OpenPage(areas, 1);
    for (int preset = 0; preset < 3; ++preset) {
        frame->GetColorSet()->SelectPreset(preset);
        view->SendMessage(kMsgColorsChanged, 0, 0);
        view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const std::string path =
            (std::filesystem::path(folder) / ("links-" + std::to_string(preset) + "-" + std::to_string(first) + ".png")).string();
        EXPECT_TRUE(win32ui::RenderWindowToPng(view->GetSafeHwnd(), path.c_str()));
    }
    frame->GetColorSet()->SelectPreset(frame->GetColorPreset());
}

INSTANTIATE_TEST_SUITE_P(Groups, LinkColourPicture, ::testing::Values(0, 5));
