// Shared font references: sharing by face, height and weight, release of the
// last user, text measurement and the one-entry caches.
#include "dizi/fontref.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

namespace {

class FontRefTest : public ::testing::Test {
protected:
    void SetUp() override { win32ui::EnsureTestApplication(); }
};

TEST_F(FontRefTest, SameFaceHeightAndWeightShareOneFontUntilTheLastUserGoes) {
    // Counts are compared with this starting value, so fonts already shared elsewhere in the
    // process do not upset the test.
    const int before = CFontRef::SharedCount();
    CFontRef* a = CFontRef::Acquire("DejaVu Sans", 16, FW_NORMAL);
    CFontRef* b = CFontRef::Acquire("DejaVu Sans", 16, FW_NORMAL);
    CFontRef* bold = CFontRef::Acquire("DejaVu Sans", 16, FW_BOLD);
    // The sign does not set this font apart from the 16 high one, since that is itself stored as
    // -16; the size 18 does.
    CFontRef* taller = CFontRef::Acquire("DejaVu Sans", -18, FW_NORMAL);
    ASSERT_TRUE(a && b && bold && taller);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, bold);
    EXPECT_NE(a, taller);
    EXPECT_EQ(a->GetRefCount(), 2);
    // Four requests add three fonts, as a and b are one object with two users.
    EXPECT_EQ(CFontRef::SharedCount(), before + 3);
    EXPECT_EQ(a->GetLogFont().lfHeight, -16);
    EXPECT_EQ(bold->GetLogFont().lfWeight, FW_BOLD);
    EXPECT_NE(a->GetSafeHandle(), nullptr);

    // Release returns the users left: 2 becomes 1 and the font stays shared, then 1 becomes 0 and
    // it leaves the shared set. Neither a nor b may be used after that.
    EXPECT_EQ(b->Release(), 1);
    EXPECT_EQ(CFontRef::SharedCount(), before + 3);
    EXPECT_EQ(a->Release(), 0);
    EXPECT_EQ(CFontRef::SharedCount(), before + 2);
    bold->Release();
    taller->Release();
    EXPECT_EQ(CFontRef::SharedCount(), before);

    // Asked for again after it went, the font is made anew with one user.
    CFontRef* again = CFontRef::Acquire("DejaVu Sans", 16, FW_NORMAL);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetRefCount(), 1);
    again->Release();
}

// A missing face name, whether empty or null, and a height of 0 are answered with null, so callers
// must check before use.
TEST_F(FontRefTest, BadRequestsGiveNoFont) {
    EXPECT_EQ(CFontRef::Acquire("", 16, FW_NORMAL), nullptr);
    EXPECT_EQ(CFontRef::Acquire(nullptr, 16, FW_NORMAL), nullptr);
    EXPECT_EQ(CFontRef::Acquire("DejaVu Sans", 0, FW_NORMAL), nullptr);
}

TEST_F(FontRefTest, MeasuresTextsAndRemembersTheirSizes) {
    CFontRef* font = CFontRef::Acquire("DejaVu Sans", 20, FW_NORMAL);
    ASSERT_NE(font, nullptr);
    CSize one = font->CalcTextSize(nullptr, CString("0"));
    CSize eight = font->CalcTextSize(nullptr, CString("00000000"));
    EXPECT_GT(one.cx, 0);
    // Holds because this face gives its digits one advance width; a text of mixed letters would
    // not scale like this.
    EXPECT_EQ(eight.cx, 8 * one.cx);   // digits are of equal width
    EXPECT_EQ(font->CalcTextSize(nullptr, CString("")).cx, 0);
    EXPECT_GE(font->GetHeight(), 20);
    EXPECT_EQ(one.cy, font->GetHeight());

    // Measured on a DC whose own font is different, the result is this font's
    // and the DC's font is put back.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFontRef* small = CFontRef::Acquire("DejaVu Sans", 10, FW_NORMAL);
    CFont* old = dc.SelectObject(small->GetFont());
    // The DC has the 10 high font selected, yet the width must equal the one measured at 20 high
    // without a DC.
    EXPECT_EQ(font->CalcTextSize(&dc, CString("00000000")).cx, eight.cx);
    // Handles are compared rather than CFont pointers, because GetCurrentFont may return another
    // wrapper object for the same font.
    EXPECT_EQ(dc.GetCurrentFont()->GetSafeHandle(), small->GetFont()->GetSafeHandle());
    // The small font must be out of the DC before its last reference is released below.
    dc.SelectObject(old);

    CSize cached = font->CalcTextSizeCached(&dc, CString("國泰金"));
    EXPECT_EQ(cached.cx, font->CalcTextSize(nullptr, CString("國泰金")).cx);
    // The same text is asked for again without a DC; the width must not depend on which DC the
    // earlier call had.
    EXPECT_EQ(font->CalcTextSizeCached(nullptr, CString("國泰金")).cx, cached.cx);
    small->Release();
    font->Release();
}

TEST_F(FontRefTest, CatcherHitsOnlyForTheSameKindFaceAndSizeAndHoldsItsFont) {
    CFontRef* font = CFontRef::Acquire("DejaVu Sans", 14, FW_NORMAL);
    ASSERT_NE(font, nullptr);
    {
        // The inner block ends the catcher's life before the reference count is checked after it.
        CFontRefCatcher catcher;
        EXPECT_EQ(catcher.getCachedFontRef(0, "DejaVu Sans", 14), nullptr);
        catcher.setCachedFontRef(0, "DejaVu Sans", 14, font);
        // One reference is from Acquire and one is the catcher's own.
        EXPECT_EQ(font->GetRefCount(), 2);
        struct Case { int kind; const char* face; int size; bool hit; };
        // The first case matches fully; each of the others changes just one part of the key, so a
        // comparison that skipped a part would show up.
        const Case cases[] = {
            {0, "DejaVu Sans", 14, true}, {1, "DejaVu Sans", 14, false},
            {0, "DejaVu Serif", 14, false}, {0, "DejaVu Sans", 15, false}, {0, "", 14, false},
        };
        for (const auto& c : cases)
            EXPECT_EQ(catcher.getCachedFontRef(c.kind, c.face, c.size) == font, c.hit)
                << c.kind << " " << c.face << " " << c.size;
    }
    // Back at 1 also shows that the successful lookup added no reference, so callers do not
    // release what getCachedFontRef returns.
    EXPECT_EQ(font->GetRefCount(), 1);   // the catcher's reference went with it
    font->Release();
}

} // namespace
