// The print dialog's choices and the settings blocks: what the dialog is
// shown with, what a choice of "print to file" or of a system printer leaves
// in DEVNAMES/DEVMODE, a document printed to the chosen file, and the real
// dialog accepted as it opens.
#include "print/print_jobs.h"
#include "print/print_support.h"

#include "win32/gdi.h"
#include "win32/msgbox.h"
#include "win32/print.h"
#include "win32/wndtest.h"

#include "test_home.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The offsets in DEVNAMES count characters from the start of the block, which are bytes here. The
// text is copied before the unlock, because the pointer is good only while the block is locked.
std::string Name(HGLOBAL devNames, bool output) {
    auto* dn = static_cast<DEVNAMES*>(GlobalLock(devNames));
    std::string s = reinterpret_cast<const char*>(dn) + (output ? dn->wOutputOffset : dn->wDeviceOffset);
    GlobalUnlock(devNames);
    return s;
}

// Returns a copy, so a test can compare fields without holding the lock.
DEVMODE Mode(HGLOBAL devMode) {
    DEVMODE dm{};
    std::memcpy(&dm, GlobalLock(devMode), sizeof dm);
    GlobalUnlock(devMode);
    return dm;
}

using print_support::Printer;

// A printer of Qt Print Support's module (from its place in the build).
std::unique_ptr<Printer> NewPrinter() {
    // Filled with the reason when the module cannot be loaded. The result is then null, and
    // callers stop on their own ASSERT instead of using it.
    std::string why;
    print_support::Module* support = win32::print::detail::PrintSupport(&why);
    EXPECT_NE(support, nullptr) << why;
    return std::unique_ptr<Printer>(support ? support->NewPrinter() : nullptr);
}

// Starts each test from the default settings: PD_RETURNDEFAULT fills hDevMode and hDevNames
// without showing a dialog and needs both handles null beforehand, as the zeroed `pd` has them.
// The flag is cleared afterwards so that a later PrintDlg on the same `pd` does not just ask for
// defaults again.
class PrintDialogChoice : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        pd.lStructSize = sizeof pd;
        pd.Flags = PD_RETURNDEFAULT;
        ASSERT_TRUE(PrintDlg(&pd));
        pd.Flags = 0;
    }
    void TearDown() override {
        // The caller of PrintDlg owns both blocks. They are freed through `pd`, which holds the
        // current handles even if a call replaced them.
        if (pd.hDevMode) GlobalFree(pd.hDevMode);
        if (pd.hDevNames) GlobalFree(pd.hDevNames);
    }
    sorvik::test::TempHome home;
    PRINTDLG pd{};
};

// The direction from settings to dialog: values come partly from the DEVMODE block (orientation,
// paper) and partly from PRINTDLG itself (range, copies), and the printer object must show both.
TEST_F(PrintDialogChoice, SettingsShowInTheDialog) {
    auto* dm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    dm->dmPaperSize = DMPAPER_LETTER;
    GlobalUnlock(pd.hDevMode);
    pd.Flags = PD_PAGENUMS;
    pd.nFromPage = 2;
    pd.nToPage = 4;
    pd.nCopies = 3;
    auto printer = NewPrinter();
    ASSERT_TRUE(printer);
    win32::print::ApplyToPrinter(pd, *printer);
    EXPECT_EQ(printer->GetOutput(), print_support::kPdfOutput);  // the "PDF" printer is a file
    EXPECT_EQ(printer->PageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer->PageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(printer->PrintRange(), print_support::kPageRange);
    EXPECT_EQ(printer->FromPage(), 2);
    EXPECT_EQ(printer->ToPage(), 4);
    EXPECT_EQ(printer->CopyCount(), 3);
}

// `range` is the choice as the printer module numbers it, `flags` the range bits expected in
// PRINTDLG; `name` becomes the test's suffix.
struct RangeCase {
    const char* name;
    int range;
    DWORD flags;
};

class PrintDialogRange : public PrintDialogChoice, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(PrintDialogRange, ChosenRangeBecomesTheFlags) {
    // Both bits are set beforehand, so a choice has to clear the old range as well as set its own.
    // For "All" the result must be 0.
    pd.Flags = PD_SELECTION | PD_PAGENUMS;
    auto printer = NewPrinter();
    ASSERT_TRUE(printer);
    printer->SetOutput(print_support::kPdfOutput);
    printer->SetFromTo(3, 5);
    ASSERT_TRUE(win32::print::TakeFromPrinter(*printer, GetParam().range, pd));
    // Only the range bits are compared, since a PDF output may set others such as PD_PRINTTOFILE.
    EXPECT_EQ(pd.Flags & (PD_SELECTION | PD_PAGENUMS | PD_CURRENTPAGE), GetParam().flags);
    // The page numbers 3 and 5 count only for a page range; the other choices leave them
    // unchecked.
    if (GetParam().flags == PD_PAGENUMS) {
        EXPECT_EQ(pd.nFromPage, 3);
        EXPECT_EQ(pd.nToPage, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, PrintDialogRange,
                         ::testing::Values(RangeCase{"All", print_support::kAllPages, 0},
                                           RangeCase{"Pages", print_support::kPageRange, PD_PAGENUMS},
                                           RangeCase{"Selection", print_support::kSelection, PD_SELECTION},
                                           RangeCase{"Current", print_support::kCurrentPage, PD_CURRENTPAGE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintDialogChoice, PrintToFileWritesTheChosenFile) {
    // A name outside ASCII, so that a wrong conversion between QString and the bytes in DEVNAMES
    // would show.
    const std::string file = (home.path() / "委託單.pdf").string();
    auto printer = NewPrinter();
    ASSERT_TRUE(printer);
    printer->SetOutput(print_support::kPdfOutput);
    printer->SetOutputFileName(QString::fromStdString(file));
    printer->SetPageOrientation(QPageLayout::Landscape);
    printer->SetCopyCount(2);
    ASSERT_TRUE(win32::print::TakeFromPrinter(*printer, print_support::kAllPages, pd));
    EXPECT_EQ(Name(pd.hDevNames, false), "PDF");
    EXPECT_EQ(Name(pd.hDevNames, true), file);
    EXPECT_TRUE(pd.Flags & PD_PRINTTOFILE);
    DEVMODE dm = Mode(pd.hDevMode);
    EXPECT_STREQ(dm.dmDeviceName, "PDF");
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    // The copy count has to agree in both places, DEVMODE and PRINTDLG.
    EXPECT_EQ(dm.dmCopies, 2);
    EXPECT_EQ(pd.nCopies, 2);

    // The DC made from the blocks prints into that file, in landscape.
    pd.Flags = PD_RETURNDC;
    // Accepts the settings unchanged, in place of a dialog. The earlier responder is put back
    // right after the call, so other tests are not affected.
    auto previous = win32::print::SetPrintDlgResponder([](PRINTDLG&) { return TRUE; });
    ASSERT_TRUE(PrintDlg(&pd));
    win32::print::SetPrintDlgResponder(previous);
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_GT(GetDeviceCaps(pd.hDC, HORZRES), GetDeviceCaps(pd.hDC, VERTRES));
    // No lpszOutput is given, so the file name can only come from the settings blocks.
    DOCINFO di{};
    di.cbSize = sizeof di;
    di.lpszDocName = "委託單";
    ASSERT_GT(StartDoc(pd.hDC, &di), 0);
    ASSERT_GT(StartPage(pd.hDC), 0);
    TextOut(pd.hDC, 100, 100, "2330", 4);
    ASSERT_GT(EndPage(pd.hDC), 0);
    ASSERT_GT(EndDoc(pd.hDC), 0);
    DeleteDC(pd.hDC);
    pd.hDC = nullptr;
    // Checked after EndDoc, which completes the file.
    EXPECT_GT(std::filesystem::file_size(file), 100u);
}

TEST_F(PrintDialogChoice, PrinterTheSystemDoesNotHaveIsNotKept) {
    auto printer = NewPrinter();
    ASSERT_TRUE(printer);
    printer->SetOutput(print_support::kNativeOutput);
    printer->SetPrinterName(QStringLiteral("No Such Printer 國"));
    // The choice itself succeeds; only the unknown name is dropped, and the blocks go on naming
    // "PDF".
    ASSERT_TRUE(win32::print::TakeFromPrinter(*printer, print_support::kAllPages, pd));
    EXPECT_EQ(Name(pd.hDevNames, false), "PDF");
    EXPECT_EQ(CreateDC(nullptr, "No Such Printer 國", nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
}

// The real dialog (Qt's, from the module), accepted as it opens: it shows
// the settings and gives them back as the choice.
TEST_F(PrintDialogChoice, RealDialogGivesBackWhatItShows) {
    auto* dm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    GlobalUnlock(pd.hDevMode);
    pd.Flags = PD_PAGENUMS;
    pd.nFromPage = 2;
    pd.nToPage = 3;
    pd.nMinPage = 1;
    pd.nMaxPage = 9;
    pd.nCopies = 2;
    // Gives back the earlier setting, which is restored after the dialog.
    const bool shown = win32ui::ShowModalWindowsOffscreen(true);
    bool seen = false;
    QTimer accept;
    // PrintDlg does not return until the dialog closes, so the dialog is accepted from a timer
    // that fires inside its own event loop.
    QObject::connect(&accept, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QPrintDialog") && w->isVisible()) {
                seen = true;
                // Stopped first, so that no further tick accepts the dialog again.
                accept.stop();
                static_cast<QDialog*>(w)->accept();
            }
    });
    accept.start(0);
    const BOOL ok = PrintDlg(&pd);
    win32ui::ShowModalWindowsOffscreen(shown);
    // Without this check, an answer given without any dialog could pass for the real one.
    ASSERT_TRUE(seen);
    ASSERT_TRUE(ok) << CommDlgExtendedError();
    EXPECT_EQ(Name(pd.hDevNames, false), "PDF");
    // No file was chosen, so the dialog offers the default name in the home's Print folder.
    EXPECT_EQ(Name(pd.hDevNames, true), (home.path() / "Print" / "document.pdf").string());
    EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION | PD_CURRENTPAGE | PD_PRINTTOFILE), PD_PAGENUMS | PD_PRINTTOFILE);
    EXPECT_EQ(pd.nFromPage, 2);
    EXPECT_EQ(pd.nToPage, 3);
    EXPECT_EQ(pd.nCopies, 2);
    EXPECT_EQ(Mode(pd.hDevMode).dmOrientation, DMORIENT_LANDSCAPE);
}

} // namespace
