// The print dialog's choices and the settings blocks: what the dialog is
// shown with, what a choice of "print to file" or of a system printer leaves
// in DEVNAMES/DEVMODE, and a document printed to the chosen file.
#include "print/print_jobs.h"

#include "win32/gdi.h"
#include "win32/print.h"
#include "win32/wndtest.h"

#include "test_home.h"

#include <QAbstractPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string Name(HGLOBAL devNames, bool output) {
    auto* dn = static_cast<DEVNAMES*>(GlobalLock(devNames));
    std::string s = reinterpret_cast<const char*>(dn) + (output ? dn->wOutputOffset : dn->wDeviceOffset);
    GlobalUnlock(devNames);
    return s;
}

DEVMODE Mode(HGLOBAL devMode) {
    DEVMODE dm{};
    std::memcpy(&dm, GlobalLock(devMode), sizeof dm);
    GlobalUnlock(devMode);
    return dm;
}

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
        if (pd.hDevMode) GlobalFree(pd.hDevMode);
        if (pd.hDevNames) GlobalFree(pd.hDevNames);
    }
    sorvik::test::TempHome home;
    PRINTDLG pd{};
};

TEST_F(PrintDialogChoice, SettingsShowInTheDialog) {
    auto* dm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    dm->dmPaperSize = DMPAPER_LETTER;
    GlobalUnlock(pd.hDevMode);
    pd.Flags = PD_PAGENUMS;
    pd.nFromPage = 2;
    pd.nToPage = 4;
    pd.nCopies = 3;
    QPrinter printer;
    win32::print::ApplyToPrinter(pd, printer);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);  // the "PDF" printer is a file
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(printer.printRange(), QPrinter::PageRange);
    EXPECT_EQ(printer.fromPage(), 2);
    EXPECT_EQ(printer.toPage(), 4);
    EXPECT_EQ(printer.copyCount(), 3);
}

struct RangeCase {
    const char* name;
    int range;
    DWORD flags;
};

class PrintDialogRange : public PrintDialogChoice, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(PrintDialogRange, ChosenRangeBecomesTheFlags) {
    pd.Flags = PD_SELECTION | PD_PAGENUMS;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setFromTo(3, 5);
    ASSERT_TRUE(win32::print::TakeFromPrinter(printer, GetParam().range, pd));
    EXPECT_EQ(pd.Flags & (PD_SELECTION | PD_PAGENUMS | PD_CURRENTPAGE), GetParam().flags);
    if (GetParam().flags == PD_PAGENUMS) {
        EXPECT_EQ(pd.nFromPage, 3);
        EXPECT_EQ(pd.nToPage, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, PrintDialogRange,
                         ::testing::Values(RangeCase{"All", QAbstractPrintDialog::AllPages, 0},
                                           RangeCase{"Pages", QAbstractPrintDialog::PageRange, PD_PAGENUMS},
                                           RangeCase{"Selection", QAbstractPrintDialog::Selection, PD_SELECTION},
                                           RangeCase{"Current", QAbstractPrintDialog::CurrentPage, PD_CURRENTPAGE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintDialogChoice, PrintToFileWritesTheChosenFile) {
    const std::string file = (home.path() / "委託單.pdf").string();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setCopyCount(2);
    ASSERT_TRUE(win32::print::TakeFromPrinter(printer, QAbstractPrintDialog::AllPages, pd));
    EXPECT_EQ(Name(pd.hDevNames, false), "PDF");
    EXPECT_EQ(Name(pd.hDevNames, true), file);
    EXPECT_TRUE(pd.Flags & PD_PRINTTOFILE);
    DEVMODE dm = Mode(pd.hDevMode);
    EXPECT_STREQ(dm.dmDeviceName, "PDF");
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm.dmCopies, 2);
    EXPECT_EQ(pd.nCopies, 2);

    // The DC made from the blocks prints into that file, in landscape.
    pd.Flags = PD_RETURNDC;
    auto previous = win32::print::SetPrintDlgResponder([](PRINTDLG&) { return TRUE; });
    ASSERT_TRUE(PrintDlg(&pd));
    win32::print::SetPrintDlgResponder(previous);
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_GT(GetDeviceCaps(pd.hDC, HORZRES), GetDeviceCaps(pd.hDC, VERTRES));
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
    EXPECT_GT(std::filesystem::file_size(file), 100u);
}

TEST_F(PrintDialogChoice, PrinterTheSystemDoesNotHaveIsNotKept) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(QStringLiteral("No Such Printer 國"));
    ASSERT_TRUE(win32::print::TakeFromPrinter(printer, QAbstractPrintDialog::AllPages, pd));
    EXPECT_EQ(Name(pd.hDevNames, false), "PDF");
    EXPECT_EQ(CreateDC(nullptr, "No Such Printer 國", nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
}

} // namespace
