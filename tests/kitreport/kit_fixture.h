#pragma once
// Shared set-up of the kit tests: the offscreen Qt application, a top-level
// owner window that records the notifications of its children, and PNG
// rendering.
#include "kit/xtpreportcontrol.h"
#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <map>
#include <string>
#include <vector>

class KitTest : public ::testing::Test {
protected:
    // The application exists before the fixture's windows and controls.
    KitTest() { win32ui::EnsureTestApplication(); }
    void TearDown() override { win32ui::PumpPendingMessages(); }
};

// A top-level window that keeps every WM_NOTIFY and WM_COMMAND it gets.
class COwnerWnd : public CWnd {
public:
    struct Note {
        UINT code;
        UINT_PTR id;
        XTP_NM_REPORTRECORDITEM item;  // valid for the report's row notifications
    };
    std::vector<Note> notes;
    std::vector<std::pair<UINT, UINT>> commands;  // (id, code)
    // Called for each notification before it is recorded; may set *pResult.
    std::function<void(NMHDR*, LRESULT*)> onNotify;

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        Note n{hdr->code, hdr->idFrom, {}};
        if (IsItemCode(hdr->code)) n.item = *reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(lParam);
        notes.push_back(n);
        if (onNotify) onNotify(hdr, pResult);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back({LOWORD(wParam), HIWORD(wParam)});
        return CWnd::OnCommand(wParam, lParam);
    }
    static bool IsItemCode(UINT code) {
        return code == NM_CLICK || code == NM_DBLCLK || code == NM_RCLICK || code == XTP_NM_REPORT_CHECKED ||
               code == XTP_NM_REPORT_HEADER_RCLICK || code == XTP_NM_REPORT_HYPERLINK ||
               code == XTP_NM_REPORT_SORTORDERCHANGED || code == XTP_NM_REPORT_ROWEXPANDED ||
               code == XTP_NM_REPORT_FOCUSCHANGED || code == XTP_NM_REPORT_VALUECHANGED;
    }
    std::vector<UINT> Codes() const {
        std::vector<UINT> c;
        for (auto& n : notes) c.push_back(n.code);
        return c;
    }
    int Count(UINT code) const {
        int k = 0;
        for (auto& n : notes) k += n.code == code;
        return k;
    }
    const Note* Last(UINT code) const {
        for (auto it = notes.rbegin(); it != notes.rend(); ++it)
            if (it->code == code) return &*it;
        return nullptr;
    }
};

inline QImage RenderPng(HWND h, const std::string& path) {
    EXPECT_TRUE(win32ui::RenderWindowToPng(h, path.c_str()));
    return QImage(QString::fromStdString(path));
}
