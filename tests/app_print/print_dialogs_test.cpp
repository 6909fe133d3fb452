// The print dialog's orientation choice (and its news-pane rule for the
// selection range) and the bitmap-save dialog's choice.
#include "pages/dialogs/qvprintdialog.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/app.h"
#include "win32/print.h"
#include "win32/rsrc.h"
#include "win32/wndtest.h"

#include "scoped_responder.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// Runs the print dialog and the bitmap-save dialog with nobody at the screen: a scoped responder
// answers in the user's place while DoModal runs, and the test then checks the return code and
// what the dialog object holds. The fixture prepares the toolkit, the string resources and a
// temporary home before a test starts. Print dialogs that are shown go through Run, which sets the
// template and hands the open window to the test's own function.
CWinApp g_app("test_app_print");

class PrintDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
    }
    // Runs the template dialog; `act` sees it open.
    INT_PTR Run(CQVPrintDialog& dlg, std::function<void(HWND)> act) {
        // The flag and the name below belong together: the template name counts only while
        // PD_ENABLEPRINTTEMPLATE is set. The flag is or-ed in so that those given to the
        // constructor stay.
        dlg.m_pd.Flags |= PD_ENABLEPRINTTEMPLATE;
        dlg.m_pd.lpPrintTemplateName = MAKEINTRESOURCE(kPrintTemplate);
        // Installed before DoModal, which blocks until the dialog is answered, and removed on
        // return, so the reference to `act` is not used after this call.
        sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) { act(e.hDlg); });
        return dlg.DoModal();
    }
    static bool Enabled(HWND dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg, id)) != FALSE; }
    sorvik::test::TempHome home_;
};

TEST_F(PrintDialogs, LandscapeChosenReachesTheSettingsAndTheDC) {
    CQVPrintDialog dlg(FALSE, TRUE, PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE | PD_NOPAGENUMS);
    const INT_PTR r = Run(dlg, [](HWND h) {
        EXPECT_EQ(::IsDlgButtonChecked(h, IDC_PRINT_PORTRAIT), static_cast<UINT>(BST_CHECKED));
        EXPECT_FALSE(Enabled(h, IDC_PRINT_PAGES));   // no page numbers
        win32ui::ClickDlgItem(h, IDC_PRINT_LANDSCAPE);
        win32ui::ClickDlgItem(h, IDOK);
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(dlg.m_nOrientation, DMORIENT_LANDSCAPE);
    ASSERT_NE(dlg.GetDevMode(), nullptr);
    EXPECT_EQ(dlg.GetDevMode()->dmOrientation, DMORIENT_LANDSCAPE);
    ASSERT_NE(dlg.GetPrinterDC(), nullptr);
    // A landscape page is wider than it is tall, so this shows that the choice reached the device
    // context and not only the DEVMODE.
    EXPECT_GT(::GetDeviceCaps(dlg.GetPrinterDC(), HORZRES), ::GetDeviceCaps(dlg.GetPrinterDC(), VERTRES));
    EXPECT_TRUE(dlg.PrintAll());
}

TEST_F(PrintDialogs, NewsPaneOnTheSelectionRangeHasNoOrientationUntilAllPages) {
    CQVPrintDialog dlg(FALSE, TRUE, PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE | PD_NOPAGENUMS | PD_SELECTION);
    dlg.m_bOrientForSelection = FALSE;
    const std::string png = std::string(::testing::TempDir()) + "printdialog.png";
    const INT_PTR r = Run(dlg, [&](HWND h) {
        EXPECT_EQ(::IsDlgButtonChecked(h, IDC_PRINT_SELECTION), static_cast<UINT>(BST_CHECKED));
        EXPECT_FALSE(Enabled(h, IDC_PRINT_PORTRAIT));
        EXPECT_FALSE(Enabled(h, IDC_PRINT_LANDSCAPE));
        win32ui::RenderWindowToPng(h, png.c_str());
        ::CheckRadioButton(h, IDC_PRINT_ALL, IDC_PRINT_PAGES, IDC_PRINT_ALL);
        // CheckRadioButton only moves the mark and sends the dialog no click; this click is what
        // makes it enable the orientation buttons.
        win32ui::ClickDlgItem(h, IDC_PRINT_ALL);
        EXPECT_TRUE(Enabled(h, IDC_PRINT_PORTRAIT));
        EXPECT_TRUE(Enabled(h, IDC_PRINT_LANDSCAPE));
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(dlg.GetPrinterDC(), nullptr);
    std::printf("picture: %s\n", png.c_str());
}

TEST_F(PrintDialogs, WithoutShowingOnlyThePrinterDC) {
    CQVPrintDialog dlg(FALSE, FALSE, PD_USEDEVMODECOPIES);
    // No responder is installed here, so IDOK has to come without anybody answering.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_NE(dlg.GetPrinterDC(), nullptr);
}

TEST_F(PrintDialogs, ImageDialogOffersBothChoicesAndReturnsTheOnePicked) {
    win32ui::FileDialogEvent seen;
    sorvik::test::ScopedResponder<win32ui::FileDialogResponder> answer(win32ui::SetFileDialogResponder, [&](win32ui::FileDialogEvent& e) {
        // Copied before the answer is written into the event, so `seen.chosen` keeps the offered
        // default of 0 and not the 1 set next.
        seen = e;
        e.chosen = 1;
        e.files = {"/tmp/view.bmp"};
        return IDOK;
    });
    CQVImageFileDialog dlg(FALSE, "Bmp", "*.bmp", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXTENSIONDIFFERENT,
                           "Bitmap (*.bmp)|*.bmp||", 1);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    std::string title, label, whole, pane;
    sorvik::res::FindString(47253, title);
    sorvik::res::FindString(47254, label);
    sorvik::res::FindString(47255, whole);
    sorvik::res::FindString(47256, pane);
    EXPECT_EQ(seen.title, title);
    EXPECT_EQ(seen.choiceLabel, label);
    EXPECT_EQ(seen.choices, (std::vector<std::string>{whole, pane}));
    EXPECT_EQ(seen.chosen, 0);   // the whole view first
    // The responder picks by a zero-based index while GetChoice counts from one, so index 1 comes
    // back as 2.
    EXPECT_EQ(dlg.GetChoice(), 2);
}

} // namespace
