#pragma once
// Shared set-up of the account-query report control and schema tests: the
// offscreen application, the traditional-Chinese strings, and an owner window
// that records what the report control tells it.
#include "qvreport/qvreport.h"
#include "resources/strings.h"
#include "test_home.h"
#include "trade/acct/acctreportctrl.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Records the notifications and the scroll notices it gets, in order:
// WM_NOTIFY codes as they are, WM_AUTHMATCH_SCROLLED as kScrolledMark.
class CReportOwnerWnd : public CWnd {
public:
    static constexpr UINT kScrolledMark = 0x7FFF0401;
    std::vector<UINT> events;

    int Count(UINT code) const { return static_cast<int>(std::count(events.begin(), events.end(), code)); }

    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override {
        events.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_AUTHMATCH_SCROLLED) {
            events.push_back(kScrolledMark);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class AcctSchemaTest : public ::testing::Test {
protected:
    AcctSchemaTest() {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        qvReportInit();
    }
    void TearDown() override { win32ui::PumpPendingMessages(); }

    // Creates the owner (once) and the control in it as the report windows
    // do: child, visible, bordered, tab stop.
    void CreateControl(CAuthMatchReportCtrl& ctrl, int width, int height, UINT id = 9714) {
        if (!owner.GetSafeHwnd()) {
            ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 10, 10, width + 40,
                                       height + 60, nullptr, nullptr));
        }
        ASSERT_TRUE(ctrl.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, width, height), &owner, id,
                                nullptr));
        win32ui::PumpPendingMessages();
    }

    sorvik::test::TempHome home;
    CReportOwnerWnd owner;
};
