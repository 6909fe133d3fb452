#pragma once
// Shared set-up of the band painter, arranger and grid tests: the offscreen
// application, the traditional-Chinese strings, the report library, an owner
// window for report controls and a plain canvas window to draw bands into.
#include "qvreport/qvreport.h"
#include "resources/strings.h"
#include "test_home.h"
#include "trade/acct/acctarranger.h"
#include "trade/acct/acctrecord.h"
#include "trade/acct/acctreportctrl.h"
#include "win32/afxwin.h"
#include "win32/wnddc.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>

// Counts the scroll notices of its report control.
class CBandsOwnerWnd : public CWnd {
public:
    int scrolled = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_AUTHMATCH_SCROLLED) {
            ++scrolled;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class BandsTest : public ::testing::Test {
protected:
    BandsTest() {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        qvReportInit();
    }
    void TearDown() override { win32ui::PumpPendingMessages(); }

    // The control as a report window makes it: a visible bordered child.
    void CreateControl(CAuthMatchReportCtrl& ctrl, int width, int height) {
        if (!owner.GetSafeHwnd()) {
            ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 10, 10, width + 40, height + 60,
                                       nullptr, nullptr));
        }
        ASSERT_TRUE(ctrl.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, width, height), &owner, 9714,
                                nullptr));
        win32ui::PumpPendingMessages();
    }
    // `count` one-cell rows (a column is added first unless `addColumn` is
    // false), populated and laid out.
    static void AddTextRows(CAuthMatchReportCtrl& ctrl, int count, bool addColumn = true) {
        if (addColumn) ctrl.AddColumn(new CXTPReportColumn(0, "序號", 120, TRUE));
        for (int i = 0; i < count; ++i) {
            auto* rec = new CXTPReportRecord;
            for (int c = 0; c < std::max(ctrl.GetColumns()->GetCount(), 1); ++c)
                rec->AddItem(new CXTPReportRecordItemText(std::to_string(i * 10 + c).c_str()));
            ctrl.AddRecord(rec);
        }
        ctrl.Populate();
        ctrl.UpdateWindow();
        win32ui::PumpPendingMessages();
    }
    void CreateCanvas(int width, int height) {
        if (canvas.GetSafeHwnd()) return;
        ASSERT_TRUE(canvas.CreateEx(0, nullptr, "canvas", WS_OVERLAPPED | WS_VISIBLE, 0, 0, width, height, nullptr,
                                    nullptr));
        win32ui::PumpPendingMessages();
    }

    sorvik::test::TempHome home;
    CBandsOwnerWnd owner;
    CWnd canvas;
};
