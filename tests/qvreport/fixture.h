/*
 * Gives each grid test a temporary directory and an owner window that stands in for the
 * application's parent window. CreateGrid makes the owner on first use and puts a grid with the
 * order columns in it. Simulated mouse input then goes to the grid, and what the grid reports
 * lands in the owner's vectors, where tests read it. Messages are pumped after creation and
 * clicks, so posted ones have arrived before a test checks them.
 */
#pragma once
// Shared set-up of the report grid tests: the offscreen application, the
// strings, an owner window that records notifications and can answer the
// grid's questions, and helpers to click and find tips.
#include "order_rows.h"
#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/commctrl.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class COwnerWnd : public CWnd {
public:
    std::vector<UINT> codes;
    std::vector<DAT_NM_REPORTACTION> actions;
    // When this is empty the owner answers -1, which stands for no tip. A callback that captures a
    // test's locals must be cleared before they go out of scope.
    std::function<LRESULT(WPARAM, LPARAM)> onTip;  // WM_DATREPORT_TOOLTIP
    std::vector<std::pair<WPARAM, CPoint>> rowHits;  // WM_DATREPORT_ROWHIT
    std::vector<UINT> ladderCommands;                // WM_QTLADDER_COMMAND
    std::vector<QT_LADDER_PRICE> ladderPrices;       // WM_QTLADDER_PRICE
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        codes.push_back(hdr->code);
        // Only this code guarantees the larger structure behind the header, so the cast waits for
        // the check. The copy stays readable after the notification has returned.
        if (hdr->code == DAT_NM_ACTIONCLICK) actions.push_back(*reinterpret_cast<DAT_NM_REPORTACTION*>(lParam));
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DATREPORT_TOOLTIP) return onTip ? onTip(wParam, lParam) : -1;
        // Unlike the other messages recorded here, this one goes on to the base class after being
        // noted.
        if (message == WM_QTLADDER_COMMAND) ladderCommands.push_back(static_cast<UINT>(wParam));
        if (message == WM_QTLADDER_PRICE) {
            // The receiver owns the structure behind wParam and deletes it here, so a sender must
            // allocate it with new and must not use it after delivery.
            std::unique_ptr<QT_LADDER_PRICE> p(reinterpret_cast<QT_LADDER_PRICE*>(wParam));
            ladderPrices.push_back(*p);
            return 0;
        }
        if (message == WM_DATREPORT_ROWHIT) {
            rowHits.push_back({wParam, CPoint(*reinterpret_cast<POINT*>(lParam))});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class GridTest : public ::testing::Test {
protected:
    GridTest() {
        win32ui::EnsureTestApplication();
        orderrows::InstallStrings();
        qvReportInit();
    }
    // Delivers leftover messages while the owner window still exists.
    void TearDown() override { win32ui::PumpPendingMessages(); }

    void CreateGrid(CDatReportCtrl& grid, int width = 900, int height = 400, UINT id = 6947) {
        // Later grids of the same test share this owner, so its size comes from the first call,
        // and each grid should get its own id.
        if (!owner.GetSafeHwnd()) {
            ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 10, 10, width + 20, height + 20,
                                       nullptr, nullptr));
        }
        ASSERT_TRUE(grid.Create(&owner, id, CRect(0, 0, width, height), 32, 16, 74, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
        ASSERT_TRUE(CCustomReportHeader::InitHeader(&grid, orderrows::ColumnTable(), orderrows::kColumns));
        win32ui::PumpPendingMessages();
    }
    std::string Path(const char* name) const { return home.str() + "/" + name; }

    sorvik::test::TempHome home;
    COwnerWnd owner;
};

inline void Click(CWnd& w, CPoint pt) {
    win32ui::SimulateMouse(w.m_hWnd, WM_LBUTTONDOWN, pt.x, pt.y, MK_LBUTTON);
    win32ui::SimulateMouse(w.m_hWnd, WM_LBUTTONUP, pt.x, pt.y, 0);
    win32ui::PumpPendingMessages();
}

inline CPoint HeaderPoint(CDatReportCtrl& grid, int item) {
    CXTPReportColumn* c = grid.GetColumns()->Find(item);
    EXPECT_NE(c, nullptr);
    // Without a column the point is (0, 0), and the failed expectation above tells why.
    grid.UpdateWindow();  // lays the header out
    return c ? c->GetRect().CenterPoint() : CPoint();
}

inline CPoint CellPoint(CDatReportCtrl& grid, int screenRow, int item) {
    grid.UpdateWindow();
    CXTPReportRow* row = grid.GetScreenRow(screenRow);
    EXPECT_NE(row, nullptr);
    return row ? grid.GetCellRect(row, grid.GetColumns()->Find(item)).CenterPoint() : CPoint();
}

// The text of the tip window shown now, or "" when none is shown.
inline std::string ShownTip() {
    // The callback has to convert to a plain function pointer, so it can't capture; the result
    // travels through the LPARAM instead.
    struct Find {
        HWND found = nullptr;
    } f;
    ::EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            char cls[64] = "";
            ::GetClassName(w, cls, sizeof(cls));
            if (std::string(cls) == TOOLTIPS_CLASS && ::IsWindowVisible(w)) reinterpret_cast<Find*>(lp)->found = w;
            // The search goes on after a match, so with several visible tip windows the last one
            // found counts.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&f));
    if (!f.found) return "";
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    // The control must first name its current tool, because TTM_GETTEXT looks the text up by the
    // tool's window and id.
    if (!::SendMessage(f.found, TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&ti))) return "";
    char text[256] = "";
    ti.lpszText = text;
    ::SendMessage(f.found, TTM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(&ti));
    return text;
}
