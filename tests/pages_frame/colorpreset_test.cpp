// The main frame's colour preset commands: the scheme, the checked menu item
// and the page drawn with the chosen colours.
#include "frame_fixture.h"

#include "common/paint/colorset.h"

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace panetest;

namespace {

// Notes what an update handler does to its item.
class CheckProbe : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    BOOL enabled = FALSE;
    int checked = -1;
};

} // namespace

TEST_F(PageFrameTest, ColourPresetCommandsSwitchTheSchemeAndCheckTheirItem)
{
    OpenPage({AreaSpec{{{12, -1}}}, AreaSpec{{{12, -1}}}});
    ASSERT_TRUE(frame->GetColorSet());
    // The colours a preset shows: presets 3-5 have those of preset 0.
    const COLORREF back[3] = {frame->GetColorSet()->GetPresetColor(0, 0),
                              frame->GetColorSet()->GetPresetColor(0, 1),
                              frame->GetColorSet()->GetPresetColor(0, 2)};
    ASSERT_NE(back[0], back[2]);
    for (int preset : {2, 1, 4, 0, 5, 3}) {
        SCOPED_TRACE(preset);
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(6401 + preset, 0), 0);
        EXPECT_EQ(frame->GetColorPreset(), preset);
        EXPECT_EQ(frame->GetColorSet()->GetPreset(), preset);
        EXPECT_EQ(view->GetSplitBackColor(), back[preset <= 2 ? preset : 0]);
        for (UINT id = 6401; id <= 6406; ++id) {
            CheckProbe probe;
            probe.m_nID = id;
            ASSERT_TRUE(frame->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr));
            EXPECT_TRUE(probe.enabled);
            EXPECT_EQ(probe.checked, id == 6401u + static_cast<UINT>(preset) ? 1 : 0) << id;
        }
        // Pictures of the page in each preset, only when a folder is named.
        if (const char* folder = std::getenv("SORVIK_COLOUR_PRESET_PNG")) {
            view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            const std::string path =
                (std::filesystem::path(folder) / ("preset-" + std::to_string(preset) + ".png")).string();
            EXPECT_TRUE(win32ui::RenderWindowToPng(frame->GetSafeHwnd(), path.c_str()));
        }
    }
}
