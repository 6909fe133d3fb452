// Printing: printer device caps and escapes, two pages to a PDF file, preview
// pages as images (with MM_ISOTROPIC mapping), PrintDlg through a responder,
// the application's settings, print jobs that stop or abort, output names, and
// movable global memory.
#include "win32/files.h"
#include "win32/gdi.h"
#include "win32/print.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which PdfPageCount turns into -1.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Pages of a PDF file: its page objects ("/Type /Page", not "/Pages").
int PdfPageCount(const fs::path& p) {
    // -1 means the file does not start as a PDF, which keeps it apart from a PDF with 0 pages
    // found.
    std::string s = ReadAll(p);
    if (s.compare(0, 5, "%PDF-") != 0)
        return -1;
    // The lookahead refuses a letter after "/Page", so "/Type /Pages" is not counted. Only page
    // objects written as plain text are found, not ones inside a compressed stream.
    std::regex page(R"(/Type\s*/Page(?![a-zA-Z]))");
    return static_cast<int>(std::distance(std::sregex_iterator(s.begin(), s.end(), page), std::sregex_iterator()));
}

// Begins with the default DEVMODE, so the fields not given here have usable values.
DEVMODE Settings(short paper, short orientation, short dpi) {
    DEVMODE dm;
    win32::print::DefaultDevMode(dm);
    dm.dmPaperSize = paper;
    dm.dmOrientation = orientation;
    dm.dmPrintQuality = dpi;
    return dm;
}

class Printing : public ::testing::Test {
protected:
    void SetUp() override { win32ui::EnsureTestApplication(); }
    sorvik::test::TempHome home_;
};

TEST_F(Printing, DeviceCapsFollowPaperOrientationAndResolution) {
    // Sizes are paper size times resolution, rounded to the nearest pixel. A4 is 210 by 297 mm:
    // 210 / 25.4 * 600 = 4960.6, so 4961, and 297 gives 7016. Letter is 8.5 by 11 inches: 2550 by
    // 3300 at 300 dpi. Landscape swaps the two.
    struct Case {
        short paper, orientation, dpi;
        int width, height;
    } cases[] = {
        {DMPAPER_A4, DMORIENT_PORTRAIT, 600, 4961, 7016},
        {DMPAPER_A4, DMORIENT_LANDSCAPE, 600, 7016, 4961},
        {DMPAPER_LETTER, DMORIENT_PORTRAIT, 300, 2550, 3300},
        {DMPAPER_A3, DMORIENT_PORTRAIT, 150, 1754, 2480},
    };
    for (const Case& c : cases) {
        DEVMODE dm = Settings(c.paper, c.orientation, c.dpi);
        HDC hdc = CreateDC(nullptr, "PDF", nullptr, &dm);
        ASSERT_NE(hdc, nullptr);
        EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), c.width);
        EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), c.height);
        // The physical page equals the printable area and the offsets are 0: this printer has no
        // unprintable margin.
        EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALWIDTH), c.width);
        EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALHEIGHT), c.height);
        EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALOFFSETX), 0);
        EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALOFFSETY), 0);
        EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), c.dpi);
        EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), c.dpi);
        EXPECT_EQ(GetDeviceCaps(hdc, TECHNOLOGY), DT_RASPRINTER);
        // `offset` starts at 1, so the 0 expected below shows that the escape really wrote it.
        POINT size{}, offset{1, 1};
        EXPECT_EQ(Escape(hdc, GETPHYSPAGESIZE, 0, nullptr, &size), 1);
        EXPECT_EQ(size.x, c.width);
        EXPECT_EQ(size.y, c.height);
        EXPECT_EQ(Escape(hdc, GETPRINTINGOFFSET, 0, nullptr, &offset), 1);
        EXPECT_EQ(offset.x, 0);
        // QUERYESCSUPPORT reads the number of the escape in question from the input buffer, so it
        // is passed by address. The answer is 1 for a supported escape and 0 for another.
        int asked = GETPHYSPAGESIZE;
        EXPECT_EQ(Escape(hdc, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr), 1);
        asked = 4097;
        EXPECT_EQ(Escape(hdc, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr), 0);
        DeleteDC(hdc);
    }
    // Only the system's printer exists; escapes to other DCs are not supported.
    EXPECT_EQ(CreateDC("winspool", "Office Laser", nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    HDC mem = CreateCompatibleDC(nullptr);
    POINT size{};
    EXPECT_EQ(Escape(mem, GETPHYSPAGESIZE, 0, nullptr, &size), 0);
    DeleteDC(mem);
}

TEST_F(Printing, TwoPagesMakeAPdfFileWithTwoPages) {
    fs::path out = home_.path() / "report.pdf";
    DEVMODE dm = Settings(DMPAPER_A4, DMORIENT_PORTRAIT, 300);
    CDC dc;
    // The CDC owns the DC from here on and deletes it when it goes out of scope, also when an
    // ASSERT leaves the test early.
    ASSERT_TRUE(dc.Attach(CreateDC(nullptr, "PDF", nullptr, &dm)));
    // DOCINFO holds only a pointer, so the path needs a string that lives as long as the job.
    std::string outText = out.string();
    DOCINFO di{sizeof(DOCINFO), "Quote report", outText.c_str(), nullptr, 0};
    ASSERT_GT(StartDoc(dc, &di), 0);
    for (int page = 1; page <= 2; ++page) {
        ASSERT_GT(StartPage(dc), 0);
        dc.Rectangle(300, 300, 2000, 1000);
        CString text;
        text.Format("Page %d", page);
        dc.TextOut(320, 320, text);
        ASSERT_GT(EndPage(dc), 0);
        // Nothing is visible under the final name before the document ends.
        EXPECT_FALSE(fs::exists(out));
    }
    ASSERT_GT(EndDoc(dc), 0);
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(PdfPageCount(out), 2);
    // No partial file is left beside it.
    for (const auto& e : fs::directory_iterator(home_.path()))
        EXPECT_EQ(e.path().extension(), ".pdf") << e.path();
}

TEST_F(Printing, PreviewPagesAreImagesWithTheMappingApplied) {
    DEVMODE dm = Settings(DMPAPER_A4, DMORIENT_PORTRAIT, 600);
    CDC dc;
    // The settings say 600 dpi, the images are made at 60: one image pixel stands for ten device
    // units.
    ASSERT_TRUE(dc.Attach(win32::print::CreatePreviewDC(&dm, 60)));
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 4961);   // it answers as the printer
    DOCINFO di{sizeof(DOCINFO), "Preview", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &di), 0);

    ASSERT_GT(StartPage(dc), 0);
    // Drawn with the default mapping, where a logical unit is a device unit.
    dc.FillSolidRect(600, 600, 600, 600, RGB(255, 0, 0));
    ASSERT_GT(EndPage(dc), 0);

    ASSERT_GT(StartPage(dc), 0);
    // The page view's printing maps its client size onto the page isotropically.
    dc.SetMapMode(MM_ISOTROPIC);
    // The extents come after SetMapMode, because they have no effect in the default mapping mode.
    dc.SetWindowExt(100, 100);
    // HORZRES is used for both directions, so 100 logical units are 4961 device units across and
    // down, and the square stays square.
    dc.SetViewportExt(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(HORZRES));
    dc.FillSolidRect(50, 50, 10, 10, RGB(0, 0, 255));
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);

    ASSERT_EQ(win32::print::PreviewPageCount(dc), 2);
    SIZE sz{};
    // Preview pages are counted from 0, unlike the page numbers of a print job.
    ASSERT_TRUE(win32::print::PreviewPageSize(dc, 0, &sz));
    // A tenth of the device size, rounded: 4961 gives 496 and 7016 gives 702.
    EXPECT_EQ(sz.cx, 496);
    EXPECT_EQ(sz.cy, 702);
    // Page 1: device 600..1200 at 60 of 600 dpi is 60..120 in the image.
    EXPECT_EQ(win32::print::PreviewPixel(dc, 0, 90, 90), RGB(255, 0, 0));
    EXPECT_EQ(win32::print::PreviewPixel(dc, 0, 130, 90), RGB(255, 255, 255));
    // Where page 1 is red, page 2 is white: each page starts with a blank image.
    EXPECT_EQ(win32::print::PreviewPixel(dc, 1, 90, 90), RGB(255, 255, 255));
    // Page 2: logical 50..60 of 100 is device 2480..2977, image 248..297.
    EXPECT_EQ(win32::print::PreviewPixel(dc, 1, 270, 270), RGB(0, 0, 255));
    // 240 lies left of the square's 248 and 305 right of its 297, so both edges are held.
    EXPECT_EQ(win32::print::PreviewPixel(dc, 1, 240, 270), RGB(255, 255, 255));
    EXPECT_EQ(win32::print::PreviewPixel(dc, 1, 305, 270), RGB(255, 255, 255));
    fs::path png = home_.path() / "page2.png";
    EXPECT_TRUE(win32::print::SavePreviewPage(dc, 1, png.string().c_str()));
    EXPECT_GT(fs::file_size(png), 0u);
    // Index 2 is one past the last of two pages and must fail.
    EXPECT_FALSE(win32::print::SavePreviewPage(dc, 2, png.string().c_str()));
}

TEST_F(Printing, PrintDialogAnswersThroughTheResponder) {
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlg(&pd));
    ASSERT_NE(pd.hDevMode, nullptr);
    ASSERT_NE(pd.hDevNames, nullptr);
    auto* dm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
    EXPECT_STREQ(dm->dmDeviceName, "PDF");
    EXPECT_EQ(dm->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A4);
    GlobalUnlock(pd.hDevMode);
    auto* dn = static_cast<DEVNAMES*>(GlobalLock(pd.hDevNames));
    EXPECT_STREQ(reinterpret_cast<const char*>(dn) + dn->wDeviceOffset, "PDF");
    GlobalUnlock(pd.hDevNames);

    // The person picks landscape and pages 2 to 3.
    int shown = 0;
    // The responder takes the dialog's place and edits the same PRINTDLG and DEVMODE. It refers to
    // the local `shown`, so it must be replaced before this test ends.
    auto previous = win32::print::SetPrintDlgResponder([&](PRINTDLG& d) {
        ++shown;
        EXPECT_EQ(d.nMaxPage, 0xFFFF);
        auto* m = static_cast<DEVMODE*>(GlobalLock(d.hDevMode));
        m->dmOrientation = DMORIENT_LANDSCAPE;
        GlobalUnlock(d.hDevMode);
        d.Flags = (d.Flags & ~PD_SELECTION) | PD_PAGENUMS;
        // Given in reverse on purpose: PrintDlg puts the range in order, so 3 to 2 comes back as 2
        // to 3.
        d.nFromPage = 3;
        d.nToPage = 2;
        return TRUE;
    });
    // The two blocks from the first call are passed in again, so the responder changes existing
    // settings.
    pd.Flags = PD_RETURNDC | PD_NOSELECTION;
    pd.nMinPage = 1;
    pd.nMaxPage = 0xFFFF;
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(pd.nFromPage, 2);
    EXPECT_EQ(pd.nToPage, 3);
    ASSERT_NE(pd.hDC, nullptr);
    // A4 at 600 dpi has 7016 pixels on its long side, so the DC was made after the responder chose
    // landscape.
    EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), 7016);
    DeleteDC(pd.hDC);
    pd.hDC = nullptr;

    win32::print::SetPrintDlgResponder([](PRINTDLG&) { return FALSE; });
    EXPECT_FALSE(PrintDlg(&pd));
    // Cancelling also returns FALSE; the error code 0 is what tells it from a failure.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(pd.hDC, nullptr);

    // A structure size that does not match is refused with its own error code.
    pd.lStructSize = 12;
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));

    // Without a responder the dialog gives its default answer.
    win32::print::SetPrintDlgResponder(previous);
    pd.lStructSize = sizeof pd;
    pd.Flags = 0;
    EXPECT_TRUE(PrintDlg(&pd));
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);

    char name[8];
    // "PDF" needs 4 characters with its terminator. With room for 2 the call fails and writes the
    // needed 4 into `size`, which the second call then uses.
    DWORD size = 2;
    EXPECT_FALSE(GetDefaultPrinter(name, &size));
    EXPECT_EQ(size, 4u);
    EXPECT_TRUE(GetDefaultPrinter(name, &size));
    EXPECT_STREQ(name, "PDF");
}

TEST_F(Printing, ApplicationSettingsKeepTheOrientation) {
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    ASSERT_TRUE(win32::print::AppPrinterDefaults(&pd));
    // As the program's SetPrintOrientation does it.
    auto* dm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
    // The application's settings are shared beyond this test, so the orientation is remembered
    // here and put back at the end.
    short before = dm->dmOrientation;
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    GlobalUnlock(pd.hDevMode);

    PRINTDLG again{};
    again.lStructSize = sizeof again;
    ASSERT_TRUE(win32::print::AppPrinterDefaults(&again));
    // The same handle both times: callers get the application's own block, not a copy. A change
    // through one is seen by the other, and neither call's handles are freed here.
    EXPECT_EQ(again.hDevMode, pd.hDevMode);
    HDC hdc = win32::print::CreatePrinterDC(again.hDevNames, again.hDevMode);
    ASSERT_NE(hdc, nullptr);
    EXPECT_GT(GetDeviceCaps(hdc, HORZRES), GetDeviceCaps(hdc, VERTRES));
    DeleteDC(hdc);

    auto previous = win32::print::SetPrintDlgResponder([](PRINTDLG& d) {
        auto* m = static_cast<DEVMODE*>(GlobalLock(d.hDevMode));
        EXPECT_EQ(m->dmOrientation, DMORIENT_LANDSCAPE);   // the dialog opens on the kept settings
        GlobalUnlock(d.hDevMode);
        return TRUE;
    });
    PRINTDLG dlg{};
    dlg.lStructSize = sizeof dlg;
    EXPECT_EQ(win32::print::AppPrintDialog(&dlg), IDOK);
    // The set-up command asks with PD_PRINTSETUP on the same settings.
    win32::print::SetPrintDlgResponder([&](PRINTDLG& d) {
        EXPECT_TRUE(d.Flags & PD_PRINTSETUP);
        EXPECT_EQ(d.hDevMode, pd.hDevMode);
        // FALSE stands for the person cancelling, which RunPrintSetup reports as IDCANCEL.
        return FALSE;
    });
    EXPECT_EQ(win32::print::RunPrintSetup(nullptr), IDCANCEL);
    win32::print::SetPrintDlgResponder(previous);

    dm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
    dm->dmOrientation = before;
    GlobalUnlock(pd.hDevMode);
}

TEST_F(Printing, JobsStopAbortAndChooseTheirFileNames) {
    DEVMODE dm = Settings(DMPAPER_A5, DMORIENT_PORTRAIT, 150);
    HDC hdc = CreateDC(nullptr, "PDF", nullptr, &dm);
    ASSERT_NE(hdc, nullptr);
    // No output file given: <home>/Print/<document name>.pdf, unsafe characters replaced.
    DOCINFO di{sizeof(DOCINFO), "Tick: 2330/TW", nullptr, nullptr, 0};
    win32::print::PrintJobCallbacks cb;
    std::vector<UINT> printed;
    // Stops the job before page 3. With pages 1 to 5 asked for, two are printed, and RunPrintJob
    // returns that count.
    cb.preparePage = [](HDC, UINT page) { return page < 3; };
    cb.printPage = [&](HDC h, UINT page) {
        printed.push_back(page);
        Rectangle(h, 10, 10, 100, 100);
    };
    EXPECT_EQ(win32::print::RunPrintJob(hdc, di, 1, 5, cb), 2);
    EXPECT_EQ(printed, (std::vector<UINT>{1, 2}));
    // The colon and the slash each become an underscore; the spaces stay.
    fs::path first = home_.path() / "Print" / "Tick_ 2330_TW.pdf";
    ASSERT_TRUE(fs::exists(first));
    EXPECT_EQ(PdfPageCount(first), 2);
    // The same name again does not overwrite it.
    EXPECT_EQ(win32::print::RunPrintJob(hdc, di, 1, 1, cb), 1);
    EXPECT_TRUE(fs::exists(home_.path() / "Print" / "Tick_ 2330_TW (2).pdf"));

    // An abort procedure that says stop ends the job and leaves no file.
    SetAbortProc(hdc, [](HDC, int) -> BOOL { return FALSE; });
    // This path is used by the aborted job and again by the two jobs below, so the last check
    // covers all three.
    fs::path aborted = home_.path() / "aborted.pdf";
    std::string abortedText = aborted.string();
    DOCINFO di2{sizeof(DOCINFO), "x", abortedText.c_str(), nullptr, 0};
    EXPECT_EQ(win32::print::RunPrintJob(hdc, di2, 1, 2, cb), SP_APPABORT);
    EXPECT_FALSE(fs::exists(aborted));
    // The procedure stays with the DC until it is replaced; left in place, it could stop the jobs
    // that follow.
    SetAbortProc(hdc, nullptr);

    // AbortDoc in the middle and a document without pages leave nothing either.
    ASSERT_GT(StartDoc(hdc, &di2), 0);
    ASSERT_GT(StartPage(hdc), 0);
    // Called with the page still open: AbortDoc needs no EndPage first, and the DC can start
    // another document afterwards.
    EXPECT_GT(AbortDoc(hdc), 0);
    ASSERT_GT(StartDoc(hdc, &di2), 0);
    // Ending a document without pages succeeds, yet no file is made.
    EXPECT_GT(EndDoc(hdc), 0);
    EXPECT_FALSE(fs::exists(aborted));
    for (const auto& e : fs::directory_iterator(home_.path()))
        EXPECT_NE(e.path().extension(), ".part") << e.path();

    // Calls out of order fail.
    EXPECT_EQ(StartPage(hdc), SP_ERROR);
    EXPECT_EQ(EndDoc(hdc), SP_ERROR);
    DeleteDC(hdc);
    // A deleted handle must be reported as an error and not used.
    EXPECT_EQ(StartDoc(hdc, &di), SP_ERROR);
    // An information DC cannot print.
    HDC ic = CreateIC(nullptr, "PDF", nullptr, nullptr);
    ASSERT_NE(ic, nullptr);
    // Without a DEVMODE the defaults apply, A4 upright at 600 dpi. The information DC answers
    // questions like the printer but refuses a document.
    EXPECT_EQ(GetDeviceCaps(ic, HORZRES), 4961);
    EXPECT_EQ(StartDoc(ic, &di), SP_ERROR);
    DeleteDC(ic);
}

TEST(GlobalMemory, BlocksByHandle) {
    // GPTR asks for a fixed block filled with zeros, GHND below for a movable one.
    HGLOBAL fixed = GlobalAlloc(GPTR, 16);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(GlobalLock(fixed), fixed);   // a fixed block's handle is its address
    EXPECT_EQ(static_cast<char*>(fixed)[15], 0);
    EXPECT_EQ(GlobalSize(fixed), 16u);
    EXPECT_EQ(GlobalFree(fixed), nullptr);

    HGLOBAL mov = GlobalAlloc(GHND, 4);
    ASSERT_NE(mov, nullptr);
    char* p = static_cast<char*>(GlobalLock(mov));
    ASSERT_NE(p, nullptr);
    // A movable block's handle is not its address, so the data may be reached only through
    // GlobalLock.
    EXPECT_NE(static_cast<void*>(p), mov);
    // Four bytes: the three letters and the terminator, which fill the block exactly.
    std::memcpy(p, "abc", 4);
    EXPECT_EQ(GlobalReAlloc(mov, 64, GMEM_MOVEABLE), nullptr);   // locked: the address stays, so it cannot grow
    EXPECT_EQ(GlobalSize(mov), 4u);
    // FALSE here is not a failure: the lock count has reached 0, and ERROR_SUCCESS says so. A
    // second unlock also returns FALSE, but with ERROR_NOT_LOCKED, so the error code has to be
    // read to tell them apart.
    EXPECT_FALSE(GlobalUnlock(mov));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_FALSE(GlobalUnlock(mov));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    // Unlocked, the block can grow. The handle stays the same, the old bytes are kept and the
    // added ones are zero.
    EXPECT_EQ(GlobalReAlloc(mov, 64, GMEM_MOVEABLE | GMEM_ZEROINIT), mov);
    EXPECT_EQ(GlobalSize(mov), 64u);
    // Locked anew, because growing may have moved the block and the earlier pointer is no longer
    // valid.
    p = static_cast<char*>(GlobalLock(mov));
    EXPECT_STREQ(p, "abc");
    EXPECT_EQ(p[63], 0);
    GlobalUnlock(mov);
    EXPECT_EQ(GlobalFree(mov), nullptr);
    EXPECT_EQ(GlobalLock(mov), nullptr);
    // GlobalFree returns null on success and the handle itself on failure, here for a block that
    // is already freed.
    EXPECT_EQ(GlobalFree(mov), mov);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

} // namespace
