// Scoped GDI selection: objects come back in reverse order of selection.
#include "common/paint/dcselector.h"

#include "win32/gdi.h"

#include <gtest/gtest.h>

namespace {

// Asks GDI for the pen held by the device context itself, so the checks do not depend on what the
// CDC wrapper remembers.
HGDIOBJ CurrentPen(CDC& dc) { return ::GetCurrentObject(dc.GetSafeHdc(), OBJ_PEN); }

} // namespace

TEST(DCObjectSelector, NestedSelectorsRestoreInReverseOrder)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CPen red, blue;
    ASSERT_TRUE(red.CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    ASSERT_TRUE(blue.CreatePen(PS_SOLID, 1, RGB(0, 0, 255)));
    const HGDIOBJ original = CurrentPen(dc);
    {
        // When the blocks close, inner's destructor puts red back first, then outer's puts the
        // original pen back. Both must end before the pens are destroyed, since a pen should not
        // be deleted while it is selected.
        CDCObjectSelector outer(&dc, &red);
        EXPECT_EQ(CurrentPen(dc), red.GetSafeHandle());
        {
            CDCObjectSelector inner(&dc, &blue);
            EXPECT_EQ(CurrentPen(dc), blue.GetSafeHandle());
        }
        EXPECT_EQ(CurrentPen(dc), red.GetSafeHandle());
    }
    EXPECT_EQ(CurrentPen(dc), original);
}

TEST(DCObjectSelector, MissingContextOrObjectChangesNothing)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CPen red;
    ASSERT_TRUE(red.CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    const HGDIOBJ original = CurrentPen(dc);
    {
        CDCObjectSelector none(&dc, nullptr);
        EXPECT_EQ(none.GetPrevious(), nullptr);
        CDCObjectSelector nowhere(nullptr, &red);
        EXPECT_EQ(nowhere.GetPrevious(), nullptr);
    }
    EXPECT_EQ(CurrentPen(dc), original);

    // A context detached inside the scope is left alone at its end.
    CDC other;
    ASSERT_TRUE(other.CreateCompatibleDC(nullptr));
    HDC handle = nullptr;
    {
        // Detach empties the wrapper, so guard finds no context to restore and red stays selected
        // in the bare handle. The test then has to put a pen back and delete the context itself.
        CDCObjectSelector guard(&other, &red);
        handle = other.Detach();
    }
    EXPECT_EQ(::GetCurrentObject(handle, OBJ_PEN), red.GetSafeHandle());
    ::SelectObject(handle, original);
    ::DeleteDC(handle);
}
