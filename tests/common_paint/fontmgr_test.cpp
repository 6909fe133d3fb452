// Fonts: the size table steps, font sets growing and shrinking, the kinds'
// weights, the factory's cache of at most 50 unreferenced fonts, and the
// default size by screen width.
#include "common/paint/fontmgr.h"

#include "common/base/sysparam.h"
#include "win32/ctrl.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FontSizeSteps, TableOfSteps) {
    // Steps move through table entries, not pixels: three down from 20 passes 18 and 16 and ends
    // at 15. Too many steps stop at 10 or 32, and a size that is not in the table, such as 17,
    // gives 0.
    struct Case {
        int size, steps, result;
    } const cases[] = {
        {16, 1, 18}, {16, 20, 32}, {16, -20, 10}, {17, 1, 0}, {0, 1, 0}, {-4, 1, 0},
        {10, -1, 10}, {32, 1, 32}, {14, 0, 14}, {20, -3, 15}, {11, 4, 15},
    };
    CFontMgr mgr;
    for (const Case& c : cases) {
        EXPECT_EQ(FontSizeStep(c.size, c.steps), c.result) << c.size << " " << c.steps;
        EXPECT_EQ(mgr.StepFontSize(c.size, c.steps), c.result) << c.size << " " << c.steps;
    }
    // Unlike StepFontSize, which stays at 32 when asked for one more, NextFontSize gives 0 at an
    // end of the table, so 0 has to be read as no next size.
    struct Next {
        int size;
        BOOL up;
        BOOL can;
        int next;
    } const nexts[] = {{32, TRUE, FALSE, 0}, {32, FALSE, TRUE, 30}, {10, FALSE, FALSE, 0},
                       {17, TRUE, FALSE, 0}, {16, TRUE, TRUE, 18},  {18, FALSE, TRUE, 16}};
    for (const Next& n : nexts) {
        EXPECT_EQ(mgr.CanStepFontSize(n.size, n.up), n.can) << n.size;
        EXPECT_EQ(mgr.NextFontSize(n.size, n.up), n.next) << n.size;
    }
    EXPECT_EQ(mgr.GetMinFontSize(), 10);
    EXPECT_EQ(mgr.GetMiddleFontSize(), 20);
    EXPECT_EQ(mgr.GetMaxFontSize(), 32);
}

TEST(FontSet, GrowsAndShrinksOverTheTable) {
    CFontSet set;
    EXPECT_EQ(set.GetSize(), 0);
    // SetSize takes 17 although the table lacks it. Such a set cannot step, and the failed
    // Increase leaves its size as it was.
    set.SetSize(17);
    EXPECT_FALSE(set.CanIncrease());
    EXPECT_FALSE(set.Increase());
    EXPECT_EQ(set.GetSize(), 17);
    set.SetSize(30);
    EXPECT_TRUE(set.Increase());
    EXPECT_EQ(set.GetSize(), 32);
    EXPECT_FALSE(set.CanIncrease());
    EXPECT_FALSE(set.Increase());
    EXPECT_TRUE(set.Decrease());
    EXPECT_EQ(set.GetSize(), 30);
    const int previous = g_pSysParam->GetDefaultFont();
    // The default font size is shared by the whole process, so the old value is put back below.
    // ResetSize reports whether the size changed: TRUE going from 30 to 15, FALSE when it is
    // already 15.
    g_pSysParam->SetDefaultFont(15);
    EXPECT_TRUE(set.ResetSize());
    EXPECT_EQ(set.GetSize(), 15);
    EXPECT_FALSE(set.ResetSize());
    g_pSysParam->SetDefaultFont(previous);
}

// Puts a manager of its own behind g_pFontMgr, because font sets are not handed one. GoogleTest
// builds a new fixture for each test, so each starts with an empty cache and the counts below
// hold.
class FontMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        m_previous = g_pFontMgr;
        g_pFontMgr = &m_mgr;
        ASSERT_TRUE(m_mgr.Init());
    }
    void TearDown() override {
        // The manager is shut down while the global still points to it; the former pointer comes
        // back last.
        m_mgr.Term();
        g_pFontMgr = m_previous;
    }
    CFontMgr m_mgr;
    CFontMgr* m_previous = nullptr;
};

TEST_F(FontMgrTest, KindsTakeTheirFacesAndWeights) {
    EXPECT_FALSE(m_mgr.GetTextFace().IsEmpty());
    EXPECT_FALSE(m_mgr.GetDigitFace().IsEmpty());
    struct Case {
        int kind, size;
        // Weight depends on kind and size together: kind 0 is regular at 16 and bold at 18, kind 1
        // turns bold between 9 and 10, and kind 2 is bold at both sizes tried.
        bool bold;
    } const cases[] = {{0, 16, false}, {0, 18, true}, {1, 9, false}, {1, 10, true}, {2, 10, true}, {2, 16, true},
                       {7, 16, false}};
    for (const Case& c : cases) {
        CFontRef* font = nullptr;
        ASSERT_TRUE(m_mgr.GetFont(c.kind, "", c.size, &font)) << c.kind;
        EXPECT_EQ(font->GetLogFont().lfWeight, c.bold ? FW_BOLD : FW_NORMAL) << c.kind << " " << c.size;
        // A negative lfHeight asks GDI for a character height instead of a cell height, so size 16
        // becomes -16.
        EXPECT_EQ(font->GetLogFont().lfHeight, -c.size);
        const bool text = c.kind == 0 || c.kind == 7;
        EXPECT_STREQ(font->GetLogFont().lfFaceName, (text ? m_mgr.GetTextFace() : m_mgr.GetDigitFace()).GetString());
        CFontRefEx* measured = CFontRefEx::From(font);
        ASSERT_NE(measured, nullptr);
        EXPECT_GT(measured->GetDigitWidth(), 0);
        EXPECT_GT(measured->GetWideWidth(), 0);
        EXPECT_GT(measured->GetDbcsWidth(), 0);
        EXPECT_GT(font->GetHeight(), 0);
    }
    // A size of 0 takes the screen's default size.
    CFontRef* font = nullptr;
    // Zero means the default size here, whereas CreateFont below refuses it, just as it refuses an
    // empty face name.
    ASSERT_TRUE(m_mgr.GetKindFont(1, 0, &font));
    EXPECT_EQ(font->GetLogFont().lfHeight, -m_mgr.GetScreenDefaultFontSize());
    EXPECT_FALSE(m_mgr.GetFont(0, "", 16, nullptr));
    EXPECT_FALSE(m_mgr.CreateFont("", 16, FALSE, &font));
    EXPECT_FALSE(m_mgr.CreateFont("Arial", 0, FALSE, &font));
}

TEST_F(FontMgrTest, ScreenDefaultSizeByWidth) {
    struct Case {
        int width, size;
    } const cases[] = {{800, 14}, {1023, 14}, {1024, 15}, {1025, 16}, {1920, 16}};
    for (const Case& c : cases) EXPECT_EQ(CFontMgr::DefaultFontSizeForWidth(c.width), c.size) << c.width;
    HDC screen = ::GetDC(nullptr);
    const int width = ::GetDeviceCaps(screen, HORZRES);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(m_mgr.GetScreenDefaultFontSize(), CFontMgr::DefaultFontSizeForWidth(width));
}

TEST_F(FontMgrTest, CacheKeepsFiftyAndNeverDropsAHeldFont) {
    CFontRef* first = nullptr;
    ASSERT_TRUE(m_mgr.CreateFont("Arial", 10, FALSE, &first));
    CFontRef* again = nullptr;
    ASSERT_TRUE(m_mgr.CreateFont("Arial", 10, FALSE, &again));
    EXPECT_EQ(first, again);
    EXPECT_STREQ(CFontRefEx::From(first)->GetKey().GetString(), "Arial,10,0");
    // This reference must be taken before the loop fills the cache. Size 10 is the oldest entry,
    // and without it the font could be evicted, leaving first dangling.
    first->AddRef();   // held by the test
    CFontRef* second = nullptr;
    ASSERT_TRUE(m_mgr.CreateFont("Arial", 11, FALSE, &second));
    // Sizes 10 and 11 plus these 49 make 51 fonts, one over the limit. The repeated request for
    // size 10 added none, as it found the same key.
    for (int i = 0; i < 49; ++i) {
        CFontRef* f = nullptr;
        ASSERT_TRUE(m_mgr.CreateFont("Arial", 40 + i, TRUE, &f));
    }
    // 51 fonts made: the oldest, held by the test, stays and moves to the front.
    EXPECT_EQ(m_mgr.GetCachedCount(), 51);
    CFontRef* held = nullptr;
    ASSERT_TRUE(m_mgr.CreateFont("Arial", 10, FALSE, &held));
    EXPECT_EQ(held, first);
    // The next one evicts the oldest unheld font (size 11).
    CFontRef* extra = nullptr;
    ASSERT_TRUE(m_mgr.CreateFont("Arial", 99, FALSE, &extra));
    EXPECT_EQ(m_mgr.GetCachedCount(), 51);
    CFontRef* remade = nullptr;
    ASSERT_TRUE(m_mgr.CreateFont("Arial", 11, FALSE, &remade));
    // Compares the key, not the pointer: a remade font may land at the address of the evicted one,
    // so equal or different pointers would prove nothing.
    EXPECT_EQ(CFontRefEx::From(remade)->GetKey(), CString("Arial,11,0"));
    first->Release();
}

TEST_F(FontMgrTest, FontSetsAskTheFactoryAndRememberTheirFonts) {
    CFontSet set;
    set.SetSize(16);
    set.SetTextFace("Noto Sans CJK TC");
    CFontRef* text = set.GetFont(FONT_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetLogFont().lfFaceName, "Noto Sans CJK TC");
    EXPECT_EQ(set.GetFont(FONT_TEXT), text);
    CFontRef* digits = set.GetFont(FONT_BOLD_DIGIT);
    ASSERT_NE(digits, nullptr);
    EXPECT_STREQ(digits->GetLogFont().lfFaceName, m_mgr.GetDigitFace().GetString());
    EXPECT_EQ(digits->GetLogFont().lfWeight, FW_BOLD);
    // Both calls step from the set's size 16 through the table: one up is 18, two down passes 15
    // and ends at 14.
    CFontRef* larger = set.GetLargerFont(1, FONT_TEXT);
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(larger->GetLogFont().lfHeight, -18);
    CFontRef* smaller = set.GetSmallerFont(2, FONT_DIGIT, TRUE);
    ASSERT_NE(smaller, nullptr);
    EXPECT_EQ(smaller->GetLogFont().lfHeight, -14);
    // A set's cached font is held by the set, so the factory keeps it.
    EXPECT_GT(text->GetRefCount(), 1);
    // An uncached font belongs to the caller alone. Its count of 1 shows that neither set nor
    // factory holds it, so the test must release it.
    CFontRef* own = set.GetFontUncached(FONT_TEXT);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, text);
    EXPECT_EQ(own->GetRefCount(), 1);
    own->Release();
    // Size 0 asks for the screen's default size.
    CFontSet unset;
    CFontRef* byScreen = unset.GetFont(FONT_DIGIT);
    ASSERT_NE(byScreen, nullptr);
    EXPECT_EQ(byScreen->GetLogFont().lfHeight, -m_mgr.GetScreenDefaultFontSize());
    EXPECT_NE(GetLargestTextFont(&m_mgr), nullptr);
    EXPECT_EQ(GetLargestTextFont(&m_mgr)->GetLogFont().lfHeight, -32);
}

TEST_F(FontMgrTest, InstalledFacesHaveNoVerticalFaces) {
    CMapStringToString* faces = m_mgr.GetFaceNames();
    EXPECT_GT(faces->GetCount(), 0);
    POSITION pos = faces->GetStartPosition();
    while (pos) {
        CString key, value;
        faces->GetNextAssoc(pos, key, value);
        // Windows lists the vertical-writing variant of an East Asian font under the same name
        // with a leading @.
        EXPECT_NE(key.Left(1), CString("@"));
    }
}

} // namespace

namespace {

struct RecordingCmdUI : CCmdUI {
    // Stays -1 when the handler does not call Enable, which sets an ignored command apart from a
    // disabled one.
    int enabled = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};

TEST(FontSet, SizeCommandsFollowTheTableEnds) {
    struct Case {
        int size;
        UINT id;
        // Command 6105 is disabled at 32 and 6106 at 10, the two table ends. Size 17 disables 6105
        // as well, having no place in the table, and 6107 is left untouched.
        int enabled;
    } const cases[] = {{32, 6105, 0}, {30, 6105, 1}, {10, 6106, 0}, {11, 6106, 1}, {17, 6105, 0}, {16, 6107, -1}};
    for (const Case& c : cases) {
        CFontSet set;
        set.SetSize(c.size);
        RecordingCmdUI cmd;
        cmd.m_nID = c.id;
        set.OnUpdateSizeCmd(&cmd);
        EXPECT_EQ(cmd.enabled, c.enabled) << c.size << " " << c.id;
    }
}

TEST(FontSizeCombo, FillSelectAndRead) {
    win32ui::EnsureTestApplication();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &parent, 100));
    // Nothing selected: the system default size.
    EXPECT_EQ(GetFontSizeComboSel(&combo), g_pSysParam->GetDefaultFont());
    FillFontSizeCombo(&combo);
    ASSERT_EQ(combo.GetCount(), 15);
    CString text;
    combo.GetLBText(7, text);
    EXPECT_STREQ(text.GetString(), "18");
    SelectFontSizeCombo(&combo, 24);
    EXPECT_EQ(GetFontSizeComboSel(&combo), 24);
    // Size 17 is not in the list, so the selection falls to the first entry, 10, and not to a
    // neighbour such as 16 or 18.
    SelectFontSizeCombo(&combo, 17);
    EXPECT_EQ(GetFontSizeComboSel(&combo), 10);
    parent.DestroyWindow();
}

} // namespace
