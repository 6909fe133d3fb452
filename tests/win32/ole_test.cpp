/*
 * Exercises three independent parts of the OLE layer: the per-thread initialisation count, GUID
 * creation with its text form, and COleSafeArray. The tests share no state, except that the first
 * must leave its thread uninitialised again. The array test writes through PutElement and reads
 * back through both GetElement and GetString.
 */
#include "win32/ole.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

TEST(Ole, InitialisationIsCountedPerThread) {
    EXPECT_FALSE(CoIsInitialized());
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    // S_FALSE still counts, while the refused mode change below does not. The count goes 1, 2,
    // stays 2, then 1 after CoUninitialize and 0 after OleUninitialize.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    std::thread([] {
        EXPECT_FALSE(CoIsInitialized());
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        CoUninitialize();
    }).join();
    CoUninitialize();
    EXPECT_TRUE(CoIsInitialized());
    OleUninitialize();
    EXPECT_FALSE(CoIsInitialized());
    EXPECT_TRUE(AfxOleInit());
    OleUninitialize();
}

TEST(Ole, GuidsAreRandomVersion4AndReadBack) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        GUID g{};
        ASSERT_EQ(CoCreateGuid(&g), S_OK);
        // The top four bits of Data3 hold the version; the top two bits of Data4[0] must be binary
        // 10, the standard variant.
        EXPECT_EQ(g.Data3 >> 12, 4);
        EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);
        CString text = GuidToString(g);
        // 32 hexadecimal digits, 4 hyphens and 2 braces make 38.
        ASSERT_EQ(text.GetLength(), 38);
        seen.insert(text.GetString());
        GUID back{};
        ASSERT_TRUE(GuidFromString(text, &back));
        EXPECT_TRUE(IsEqualGUID(g, back));
    }
    EXPECT_EQ(seen.size(), 200u);
    EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
    GUID known{};
    ASSERT_TRUE(GuidFromString("{F6D90F11-9C73-11D3-B32E-00C04F990BB4}", &known));
    EXPECT_EQ(known.Data1, 0xF6D90F11u);
    EXPECT_EQ(known.Data2, 0x9C73);
    EXPECT_EQ(known.Data4[7], 0xB4);
    // In turn: nothing at all, no braces, a character that is not hexadecimal, and a hyphen one
    // place too late.
    for (const char* bad : {"", "F6D90F11-9C73-11D3-B32E-00C04F990BB4", "{F6D90F11-9C73-11D3-B32E-00C04F990BBZ}",
                            "{F6D90F119-C73-11D3-B32E-00C04F990BB4}"})
        EXPECT_FALSE(GuidFromString(bad, &known)) << bad;
}

TEST(Ole, SafeArrayOfTextsInTwoDimensions) {
    COleSafeArray a;
    const DWORD dims[] = {4, 3};   // rows, columns
    ASSERT_EQ(a.Create(VT_BSTR, 2, dims), S_OK);
    EXPECT_EQ(a.GetDim(), 2u);
    long lb = -1, ub = -1;
    // Dimensions are numbered from 1, but indexes start at 0, so 4 rows give an upper bound of 3.
    EXPECT_EQ(a.GetLBound(1, &lb), S_OK);
    EXPECT_EQ(a.GetUBound(1, &ub), S_OK);
    EXPECT_EQ(lb, 0);
    EXPECT_EQ(ub, 3);
    EXPECT_EQ(a.GetUBound(2, &ub), S_OK);
    EXPECT_EQ(ub, 2);
    EXPECT_EQ(a.GetUBound(3, &ub), DISP_E_BADINDEX);
    for (long r = 0; r < 4; ++r)
        for (long c = 0; c < 3; ++c) {
            long at[] = {r, c};
            std::string text = r == 0 ? "日期" + std::to_string(c) : "=" + std::to_string(r * 10 + c);
            BSTR b = SysAllocString(text.c_str());
            EXPECT_EQ(a.PutElement(at, b), S_OK);
            // Freed at once, although the element is read back later: the array must hold its own
            // copy.
            SysFreeString(b);
        }
    struct Case {
        long row, column;
        const char* text;
    };
    const Case cases[] = {{0, 0, "日期0"}, {0, 2, "日期2"}, {1, 0, "=10"}, {3, 2, "=32"}, {2, 1, "=21"}};
    for (const Case& c : cases) {
        long at[] = {c.row, c.column};
        BSTR b = nullptr;
        ASSERT_EQ(a.GetElement(at, &b), S_OK);
        EXPECT_STREQ(b, c.text);
        // The length counts bytes, not characters: "日期0" is 3 + 3 + 1 = 7.
        EXPECT_EQ(SysStringLen(b), std::string(c.text).size());
        SysFreeString(b);
        EXPECT_EQ(a.GetString(at), c.text);
    }
    long outside[][2] = {{4, 0}, {0, 3}, {-1, 0}};
    for (auto& at : outside) {
        EXPECT_EQ(a.PutElement(at, "x"), DISP_E_BADINDEX);
        BSTR b = nullptr;
        EXPECT_EQ(a.GetElement(at, &b), DISP_E_BADINDEX);
        EXPECT_EQ(b, nullptr);
    }
    a.Clear();
    EXPECT_EQ(a.GetDim(), 0u);
    EXPECT_EQ(a.Create(VT_DISPATCH, 2, dims), E_INVALIDARG);

    COleSafeArray n;
    ASSERT_EQ(n.CreateOneDim(VT_R8, 2), S_OK);
    // With a lower bound of 0, index 1 is the last of the two elements.
    long one[] = {1};
    double v = 12.5;
    EXPECT_EQ(n.PutElement(one, &v), S_OK);
    double got = 0;
    EXPECT_EQ(n.GetElement(one, &got), S_OK);
    EXPECT_EQ(got, 12.5);
    EXPECT_EQ(n.GetOneDimSize(), 2u);
}
