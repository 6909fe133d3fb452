/*
 * Runs the array, list and map collections through their public calls and compares the results
 * with literal values or, for the larger map, with a std::map filled alongside. The collections
 * are locals of their test, so no state passes from one test to the next. Lists and maps are
 * walked with a POSITION that the reading call itself moves on and that becomes null at the end.
 * Access outside an array ends the process, so that case runs as a death test.
 */
#include "win32/afxcoll.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

TEST(Collections, ArraysFollowMfc) {
    CStringArray a;
    EXPECT_EQ(a.Add("b"), 0);
    a.Add(CString("c"));
    a.InsertAt(0, "a");
    a.InsertAt(5, "f");  // past the end: the gap is filled with empty texts
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[0], "a");
    EXPECT_EQ(a.GetAt(2), "c");
    EXPECT_EQ(a[4], "");
    // Takes out the two filler texts at 3 and 4, so "f" moves from index 5 to 3 and the upper
    // bound, which is the size less one, becomes 3.
    a.RemoveAt(3, 2);
    EXPECT_EQ(a.GetUpperBound(), 3);
    EXPECT_EQ(a[3], "f");
    a.SetAtGrow(5, "z");
    EXPECT_EQ(a.GetSize(), 6);
    a.SetAtGrow(40, a[1]);  // an element of the array itself, while the array grows
    EXPECT_EQ(a[40], a[1]);
    // Cuts the array from 41 elements back to 6, which gives the counts below: Append returns the
    // old size 6, the index of the first element added, and leaves 12.
    a.SetSize(6);
    a.ElementAt(0) = "A";
    EXPECT_EQ(a[0], "A");
    CStringArray b;
    b.Copy(a);
    EXPECT_EQ(b.Append(a), 6);
    EXPECT_EQ(b.GetSize(), 12);

    CUIntArray u;
    u.SetSize(3);
    u[1] = 7;
    UINT sum = 0;
    for (UINT v : u)
        sum += v;
    EXPECT_EQ(sum, 7u);
    CTypedPtrArray<CPtrArray, int*> p;
    int x = 1;
    p.Add(&x);
    EXPECT_EQ(*p[0], 1);
}

TEST(CollectionsDeath, OutOfRangeStopsWithAMessage) {
    // The threadsafe style starts the test binary afresh for the dying child instead of going on
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CUIntArray u;
    u.Add(1);
    EXPECT_DEATH(u.GetAt(1), "outside a collection");
    // Index 0 is valid here; it is the count of 2 that runs past the single element.
    EXPECT_DEATH(u.RemoveAt(0, 2), "outside a collection");
}

TEST(Collections, ListsIterateByPosition) {
    CStringList l;
    l.AddTail("b");
    l.AddHead("a");
    POSITION c = l.AddTail("c");
    l.InsertBefore(c, "b2");
    std::string seen;
    // GetNext returns the element at pos and then moves pos, so the loop has no step of its own.
    for (POSITION pos = l.GetHeadPosition(); pos;)
        seen += l.GetNext(pos).GetString();
    EXPECT_EQ(seen, "abb2c");
    EXPECT_EQ(l.GetAt(l.FindIndex(2)), "b2");
    POSITION f = l.Find("b2");
    ASSERT_NE(f, nullptr);
    l.RemoveAt(f);
    EXPECT_EQ(l.RemoveHead(), "a");
    EXPECT_EQ(l.RemoveTail(), "c");
    EXPECT_EQ(l.GetCount(), 1);
    seen.clear();
    for (POSITION pos = l.GetTailPosition(); pos;)
        seen += l.GetPrev(pos).GetString();
    EXPECT_EQ(seen, "b");
    l.RemoveAll();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(l.GetHeadPosition(), nullptr);
}

TEST(Collections, MapsLookupIterateAndGrow) {
    CMapStringToString m;
    m.SetAt("2330.TW", "台積電");
    m["0050.TW"] = "元大台灣50";
    CString v;
    EXPECT_TRUE(m.Lookup("2330.TW", v));
    EXPECT_EQ(v, "台積電");
    EXPECT_FALSE(m.Lookup("2330.tw", v));  // keys compare exactly
    EXPECT_TRUE(m.RemoveKey("0050.TW"));
    EXPECT_FALSE(m.RemoveKey("0050.TW"));

    CMapWordToPtr w;
    std::map<WORD, void*> expect;
    // Values run from 1 to 500, so key 0 does not hold a null pointer.
    for (WORD i = 0; i < 500; ++i) {
        w[i] = reinterpret_cast<void*>(static_cast<uintptr_t>(i + 1));
        expect[i] = reinterpret_cast<void*>(static_cast<uintptr_t>(i + 1));
    }
    EXPECT_EQ(w.GetCount(), 500);
    std::map<WORD, void*> seen;
    for (POSITION pos = w.GetStartPosition(); pos;) {
        WORD k;
        void* p;
        w.GetNextAssoc(pos, k, p);
        seen[k] = p;
    }
    // Comparing two sorted maps leaves the order of the walk open.
    EXPECT_EQ(seen, expect);
    void* p = nullptr;
    EXPECT_TRUE(w.Lookup(499, p));
    EXPECT_EQ(p, reinterpret_cast<void*>(static_cast<uintptr_t>(500)));
    w.RemoveAll();
    EXPECT_EQ(w.GetStartPosition(), nullptr);

    CMap<int, int, CString, const CString&> im;
    im[3] = "three";
    EXPECT_EQ(im.PLookup(3)->value, "three");
    EXPECT_EQ(im.PLookup(4), nullptr);
}
