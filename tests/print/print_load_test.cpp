// Qt Print Support's module is mapped only when printing first needs a
// system printer, the printer list or the print dialog: the "PDF" printer
// prints without it. When the module cannot be loaded there is no system
// printer (the calls fail as for a printer the system does not have, and the
// print dialog as with no printer), said once on stderr; a later load from
// its place beside the program works.
#include "print/print_support.h"

#include "win32/gdi.h"
#include "win32/msgbox.h"
#include "win32/print.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "process_maps.h"
#include "test_home.h"

namespace {

using sorvik_test::Mapped;
using win32::print::detail::PrintSupport;
using win32::print::detail::UsePrintSupport;

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

} // namespace

TEST(PrintSupportLoad, TheModuleComesWithTheFirstSystemPrinterAndItsLackFailsAsNoPrinter) {
    win32ui::EnsureTestApplication();
    sorvik::test::TempHome home;
    ASSERT_FALSE(Mapped(print_support::kModuleFile));
    ASSERT_FALSE(Mapped("libQt6PrintSupport"));
    EXPECT_TRUE(std::filesystem::exists(win32::print::detail::PrintSupportPath()))
        << win32::print::detail::PrintSupportPath();

    // The "PDF" printer and the default settings need no module.
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    ASSERT_TRUE(PrintDlg(&pd));
    const std::string file = (home.path() / "quote.pdf").string();
    DOCINFO di{};
    di.cbSize = sizeof di;
    di.lpszDocName = "quote";
    di.lpszOutput = file.c_str();
    ASSERT_GT(StartDoc(pd.hDC, &di), 0);
    ASSERT_GT(StartPage(pd.hDC), 0);
    TextOut(pd.hDC, 100, 100, "2330", 4);
    ASSERT_GT(EndPage(pd.hDC), 0);
    ASSERT_GT(EndDoc(pd.hDC), 0);
    DeleteDC(pd.hDC);
    pd.hDC = nullptr;
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    EXPECT_FALSE(Mapped(print_support::kModuleFile));
    EXPECT_FALSE(Mapped("libQt6PrintSupport"));

    // A module that is not there: no system printer, and the print dialog
    // fails as with no printer, with one line on stderr.
    const std::string missing = home.str() + "/lib/" + print_support::kModuleFile;
    ASSERT_TRUE(UsePrintSupport(missing));
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateDC(nullptr, "Office Printer", nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    EXPECT_EQ(CreateIC(nullptr, "Office Printer", nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    const bool shown = win32ui::ShowModalWindowsOffscreen(true);
    pd.Flags = 0;
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_NODEFAULTPRN));
    win32ui::ShowModalWindowsOffscreen(shown);
    std::string why;
    EXPECT_EQ(PrintSupport(&why), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, why.find(missing)) << why;
    EXPECT_EQ(1, Count(log, "Qt Print Support could not be loaded")) << log;
    EXPECT_FALSE(Mapped("libQt6PrintSupport"));

    // From its place beside the program: loaded on the first question.
    ASSERT_TRUE(UsePrintSupport(""));
    EXPECT_EQ(CreateDC(nullptr, "Office Printer", nullptr, nullptr), nullptr);
    EXPECT_TRUE(Mapped(print_support::kModuleFile));
    EXPECT_TRUE(Mapped("libQt6PrintSupport"));
    ASSERT_NE(PrintSupport(&why), nullptr) << why;
    EXPECT_TRUE(why.empty()) << why;
    // Once loaded, the module stays.
    EXPECT_FALSE(UsePrintSupport(missing));
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}
