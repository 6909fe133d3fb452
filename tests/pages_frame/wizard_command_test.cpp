// The page wizard opened by the pane frame's command 6102: finishing with the
// pane's own mode asks first, and a Yes makes the pane again; a locked page
// opens no wizard.
#include "frame_fixture.h"

#include "pages/modes/wizardsheet.h"
#include "win32/dlg.h"

#include <string>
#include <vector>

using namespace panetest;

namespace {

constexpr int kMode = 12;   // a test pane mode

TEST_F(PageFrameTest, WizardForTheActivePaneAsksBeforeRemakingItsOwnMode)
{
    OpenPage({AreaSpec{{{kMode, -1}}}});
    CPaneFrame* area = Frame(0);
    ASSERT_TRUE(area);
    CPaneWnd* before = area->GetPaneWnd(0);
    int answer = IDNO;
    std::vector<std::string> questions;
    sorvik::test::ScopedResponder<QvMessageResponder> ask;
    ask.Install(qvSetMessageResponder, [&](const QvMessageBox& box) {
        questions.push_back(box.text);
        return answer;
    });
    int presetType = -1, wizards = 0;
    auto previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CWizardPropertySheet*>(ev.dialog);
        ASSERT_NE(sheet, nullptr);
        ++wizards;
        presetType = sheet->GetChosenType();
        EXPECT_EQ(sheet->GetPane(), area->GetPaneWnd(0));
        sheet->PressButton(PSBTN_FINISH);
    });

    area->SendMessage(WM_COMMAND, 6102, 0);
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(presetType, kMode - 1) << "the pane's mode is chosen at first";
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], CStrUtil::LoadResourceString(43511).GetString());
    EXPECT_EQ(area->GetPaneWnd(0), before) << "No leaves the pane as it was";

    answer = IDYES;
    area->SendMessage(WM_COMMAND, 6102, 0);
    EXPECT_EQ(wizards, 2);
    EXPECT_EQ(questions.size(), 2u);
    CPaneWnd* after = area->GetPaneWnd(0);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before) << "Yes makes the pane again";
    EXPECT_EQ(area->GetActivePaneRecord()->GetModeNo(), kMode);
    EXPECT_TRUE(area->GetActivePaneRecord()->GetModeData(kMode)->IsInit());
    EXPECT_EQ(doc->GetModifiedLevel(), 2);

    // A locked page opens no wizard.
    doc->GetPageSet()->m_nLock = 1;
    area->SendMessage(WM_COMMAND, 6102, 0);
    EXPECT_EQ(wizards, 2);
    doc->GetPageSet()->m_nLock = 0;
    win32ui::SetDialogResponder(previous);
}

} // namespace
