// The shared splitters and text tests, the window show-state test, the
// dialog separator line and the report-kind check.
#include "common/paint/splitstring.h"
#include "common/paint/windowhelpers.h"
#include "common/stock/featurecheck.h"

#include "win32/app.h"
#include "win32/dlg.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the shared text helpers, the report-kind filter, the show-state test and the separator
// drawing against tables of inputs, real windows and an off-screen bitmap. The helper here copies
// a CStringArray into a std::vector, so that a split result can be compared with a literal list in
// one expectation. The window and drawing tests call EnsureTestApplication before they create a
// window, whereas the report-kind test looks for an application object itself, because its first
// answers need there to be none.
std::vector<std::string> Pieces(const char* text, char separator, BOOL dropEmpty) {
    CStringArray parts;
    SplitString(text, parts, separator, dropEmpty);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) out.emplace_back(parts[i].GetString());
    return out;
}

} // namespace

TEST(TextUtils, SplittersCutAtTheSeparatorAndAddANonEmptyRest)
{
    using V = std::vector<std::string>;
    const struct Case {
        const char* text;
        BOOL dropEmpty;
        V parts;
    } cases[] = {
        {"a,,b,", FALSE, {"a", "", "b"}},   // the empty rest is never added
        {"a,,b,", TRUE, {"a", "b"}},
        {"a,b", FALSE, {"a", "b"}},
        {"", FALSE, {}},
        {",", FALSE, {""}},
        {"abc", TRUE, {"abc"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pieces(c.text, ',', c.dropEmpty), c.parts) << c.text << " skip " << c.dropEmpty;
        // The old entry shows that the splitter replaces its output: one that appended would give
        // "old", "a", "b" for "a,b".
        std::vector<CString> vec{CString("old")};
        SplitToVector(c.text, vec, ',', c.dropEmpty);
        V got;
        for (const CString& s : vec) got.emplace_back(s.GetString());
        EXPECT_EQ(got, c.parts) << "vector of " << c.text;
    }
    CUIntArray numbers;
    numbers.Add(99);
    SplitToUIntArray("1;2;x", numbers, ';', FALSE);
    ASSERT_EQ(numbers.GetSize(), 3);
    EXPECT_EQ(numbers[0], 1u);
    EXPECT_EQ(numbers[1], 2u);
    // A piece that is no number still takes its place, as 0, so indexes go on matching the pieces.
    EXPECT_EQ(numbers[2], 0u);
    // The array still holds three numbers here. With the empty piece dropped, 8 lands at index 1,
    // not 2.
    SplitToUIntArray("7;;8", numbers, ';', TRUE);
    ASSERT_EQ(numbers.GetSize(), 2);
    EXPECT_EQ(numbers[1], 8u);
}

TEST(TextUtils, PrefixTaggedFieldAndPlainWords)
{
    // The prefix is the first argument and case is ignored. An empty prefix fits every text tried
    // with it here.
    EXPECT_TRUE(TextStartsWith("C:\\Data", "c:\\data\\a.txt"));
    EXPECT_FALSE(TextStartsWith("abc", "xabc"));
    EXPECT_TRUE(TextStartsWith("", "anything"));

    const struct Case {
        const char* text;
        const char* tag;
        BOOL found;
        const char* piece;
    } cases[] = {
        {"A?EXCHAUTH:8,9;B", "?EXCHAUTH:", TRUE, "8,9"},
        {"A?EXCHAUTH:8,9", "?EXCHAUTH:", TRUE, "8,9"},
        {"A;B", "?EXCHAUTH:", FALSE, "kept"},
        {"", "?EXCHAUTH:", FALSE, "kept"},
        {"A?X:1", "", FALSE, "kept"},
    };
    for (const Case& c : cases) {
        // The preset text shows that a failed search leaves the output alone. In
        // "A?EXCHAUTH:8,9;B" the piece starts after the tag and stops before the semicolon;
        // without a semicolon it runs to the end of the text.
        CString out = "kept";
        EXPECT_EQ(ExtractTaggedField(c.text, c.tag, ';', out), c.found) << c.text;
        EXPECT_STREQ(out.GetString(), c.piece) << c.text;
    }

    const struct Word {
        const char* text;
        BOOL plain;
    } words[] = {{"", TRUE}, {"Abc123", TRUE}, {"a b", FALSE}, {"a,b", FALSE}, {"a\tb", FALSE}, {"台積電", FALSE},
                 {"2330", TRUE}};
    for (const Word& w : words) EXPECT_EQ(IsPlainWord(w.text), w.plain) << w.text;
}

TEST(TextUtils, ReportKindsOneTwoAndFour)
{
    std::unique_ptr<CWinApp> app;
    // Runs only if no earlier test in the process has left an application object. The pointer
    // declared above keeps the new one alive until the test ends.
    if (!AfxGetApp()) {
        // Without an application object every kind is offered.
        for (int kind : {0, 3, 5}) EXPECT_TRUE(IsSupportedReportKind(kind)) << kind;
        app = std::make_unique<CWinApp>("ReportKinds");
    }
    ASSERT_TRUE(AfxGetApp());
    for (int kind = -1; kind <= 6; ++kind)
        EXPECT_EQ(IsSupportedReportKind(kind), kind == 1 || kind == 2 || kind == 4 ? TRUE : FALSE) << kind;
    // the fill reports keep the kinds they may follow, in their order
    CUIntArray kinds;
    // Dropping 3 and 0 leaves 2, 4, 1, 2: neither sorted nor freed of duplicates.
    for (UINT kind : {3u, 2u, 0u, 4u, 1u, 2u}) kinds.Add(kind);
    KeepSupportedReportKinds(kinds);
    ASSERT_EQ(kinds.GetSize(), 4);
    EXPECT_EQ(kinds[0], 2u);
    EXPECT_EQ(kinds[1], 4u);
    EXPECT_EQ(kinds[2], 1u);
    EXPECT_EQ(kinds[3], 2u);
}

TEST(TextUtils, ShowStateOfAWindowAndItsRestore)
{
    win32ui::EnsureTestApplication();
    EXPECT_FALSE(IsWindowInShowState(nullptr, SW_SHOWNORMAL, FALSE));
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "state", WS_OVERLAPPEDWINDOW, 0, 0, 200, 120, nullptr, nullptr));
    frame.ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_FALSE(IsWindowInShowState(&frame, SW_SHOWMINIMIZED, TRUE));
    EXPECT_TRUE(frame.IsZoomed()) << "a state that does not match restores nothing";
    EXPECT_TRUE(IsWindowInShowState(&frame, SW_SHOWMAXIMIZED, FALSE));
    EXPECT_TRUE(frame.IsZoomed());
    // The answer describes the state before the restore, so it is TRUE although the window is no
    // longer maximised afterwards.
    EXPECT_TRUE(IsWindowInShowState(&frame, SW_SHOWMAXIMIZED, TRUE));
    EXPECT_FALSE(frame.IsZoomed()) << "restored";
    frame.DestroyWindow();
}

TEST(TextUtils, SeparatorLineRunsFromTheControlToTheMargin)
{
    win32ui::EnsureTestApplication();
    CWnd dialog;
    ASSERT_TRUE(dialog.CreateEx(0, nullptr, "page", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr));
    CWnd line;
    ASSERT_TRUE(line.Create(nullptr, "", WS_CHILD, CRect(20, 40, 120, 50), &dialog, 1151));
    CRect client;
    dialog.GetClientRect(&client);
    // The margin of 7 is in dialog units, so it is converted for this window before it is compared
    // with pixels.
    CRect margin(0, 0, 7, 0);
    ::MapDialogRect(dialog.GetSafeHwnd(), &margin);
    ASSERT_GT(margin.right, 0);

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    CDC screen;
    // A new memory DC holds a monochrome bitmap, so the colour bitmap has to be made from the
    // screen's DC. That DC is detached again before its release, or the CDC destructor would
    // delete it.
    screen.Attach(::GetDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
    ::ReleaseDC(nullptr, screen.Detach());
    CGdiObject* old = dc.SelectObject(&bitmap);
    const COLORREF paper = RGB(10, 200, 30);
    dc.FillSolidRect(&client, paper);
    DrawDlgSeparatorLine(&dc, &dialog, 4242, 7);   // no such control: nothing
    EXPECT_EQ(dc.GetPixel(20, 44), paper);
    DrawDlgSeparatorLine(&dc, &dialog, 1151, 7);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    // 40 + 5 - 1 = 44: the shadow row is 44 and the light row 45, so rows 43 and 46 must still
    // show the paper colour.
    const int top = 40 + 10 / 2 - 1;
    const int right = client.Width() - margin.right;   // first pixel after the line
    EXPECT_EQ(dc.GetPixel(20, top), shadow);
    EXPECT_EQ(dc.GetPixel(20, top + 1), light);
    EXPECT_EQ(dc.GetPixel(right - 2, top), shadow);
    EXPECT_EQ(dc.GetPixel(right, top), paper);
    EXPECT_EQ(dc.GetPixel(19, top), paper);
    EXPECT_EQ(dc.GetPixel(20, top - 1), paper);
    EXPECT_EQ(dc.GetPixel(20, top + 2), paper);
    // GDI does not delete a bitmap that is still selected, and the bitmap object is destroyed
    // before the DC.
    dc.SelectObject(old);
    dialog.DestroyWindow();
}
