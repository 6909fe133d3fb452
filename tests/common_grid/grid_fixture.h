/*
 * Each test gets a fresh window chain: SetUp creates the manager, then the parent, then the grid,
 * and TearDown takes them down in reverse. Mouse sends input straight to the grid, and WM_NOTIFY
 * messages reaching the parent pile up in notices, where a test can compare them in order.
 */
#pragma once
// A grid of five 60-pixel columns (two fixed) in a 300 x 200 client area,
// inside a parent that records the grid's notifications, under a frame
// manager window (the grid's main frame).
#include "app/framemgr/framemgr.h"
#include "common/controls/gridbasewnd.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace gridtest {

struct Notice {
    UINT value;
    UINT_PTR id;
    int code;
    bool operator==(const Notice& o) const { return value == o.value && id == o.id && code == o.code; }
};

// Lets gtest print the three fields when a comparison fails, instead of raw bytes.
inline std::ostream& operator<<(std::ostream& os, const Notice& n) {
    return os << "{" << n.value << ", " << n.id << ", " << n.code << "}";
}

class NotifyParent : public CWnd {
public:
    std::vector<Notice> notices;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFY) {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
            // The header is read during the call, since lParam points at the sender's data; code
            // is unsigned there, and the cast gives negative codes their usual form.
            notices.push_back({static_cast<UINT>(wParam), hdr->idFrom, static_cast<int>(hdr->code)});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Text 14 pixels high: header 20, rows 17.
class TestGrid : public CGridBaseWnd {
public:
    int GetTextHeight() override { return 14; }
};

// Both sizes depend on the text height above and must change with it: 200 - 20 leaves 180 pixels,
// ten rows of 17 and 10 over.
inline constexpr int kHeader = 20;
inline constexpr int kRow = 17;

class GridTest : public ::testing::Test {
protected:

    void SetUp() override {
        win32ui::EnsureTestApplication();
        home = std::make_unique<sorvik::test::TempHome>();
        mgr = new CFrameMgr;
        ASSERT_TRUE(mgr->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 400, 300), nullptr, 0));
        // TearDown goes by this handle, so it need not touch mgr, which the fixture never deletes.
        mgrHwnd = mgr->m_hWnd;
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 220), mgr, 1));
        ASSERT_TRUE(grid.CreateGrid(&parent, CRect(0, 0, 300, 200), 77));
        // Titles run from C0 to C4, and 5 * 60 fills the 300-pixel width exactly.
        for (int i = 0; i < 5; ++i) grid.AddColumn(CString("C") + CString(static_cast<char>('0' + i)), 60);
        grid.RefreshLayout();
    }
    void TearDown() override {
        // gtest runs TearDown even after a failed ASSERT in SetUp, hence the checks on each
        // window.
        if (grid.m_hWnd) grid.DestroyWindow();
        if (parent.m_hWnd) parent.DestroyWindow();
        if (::IsWindow(mgrHwnd)) ::DestroyWindow(mgrHwnd);
        win32ui::PumpPendingMessages();
        home.reset();
    }
    LRESULT Mouse(UINT message, int x, int y, WPARAM flags = 0) {
        // SendMessage returns after the grid has handled the message; x and y must fit in 16 bits.
        return grid.SendMessage(message, flags, MAKELPARAM(x, y));
    }

    std::unique_ptr<sorvik::test::TempHome> home;
    CFrameMgr* mgr = nullptr;
    HWND mgrHwnd = nullptr;
    NotifyParent parent;
    TestGrid grid;
};

} // namespace gridtest
