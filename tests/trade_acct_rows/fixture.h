#pragma once
// Shared set-up of the report row tests: the offscreen application, the
// traditional-Chinese strings, a view that hosts a report window that hosts
// the report control (as the report views do), and display lines made by the
// record model from message-service records.
#include "acct_records.h"
#include "qvreport/qvreport.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "test_home.h"
#include "trade/acct/acctfillrows.h"
#include "trade/acct/acctpaint.h"
#include "trade/acct/acctrecord.h"
#include "trade/acct/acctreportctrl.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A view that records the symbols the report sends it (0x601).
class CSymbolViewWnd : public CWnd {
public:
    std::vector<std::string> symbols;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_REPORT_SYMBOL) {
            symbols.emplace_back(reinterpret_cast<const char*>(wParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class AcctRowsTest : public ::testing::Test {
protected:
    AcctRowsTest() {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        qvReportInit();
    }
    void TearDown() override {
        if (ctrl.GetSafeHwnd())
            ctrl.DestroyWindow();
        if (reportWnd.GetSafeHwnd())
            reportWnd.DestroyWindow();
        if (view.GetSafeHwnd())
            view.DestroyWindow();
        win32ui::PumpPendingMessages();
    }

    // View, report window and control, the control with a report paint
    // manager in the colours the stock fill window gives the sort view.
    CSorvikReportPaintManager* CreateControl(int width, int height, const CMatchColorSet& colors) {
        EXPECT_TRUE(view.CreateEx(0, nullptr, "view", WS_OVERLAPPED | WS_VISIBLE, 10, 10, width + 40, height + 60,
                                  nullptr, nullptr));
        EXPECT_TRUE(reportWnd.Create(nullptr, "report", WS_CHILD | WS_VISIBLE, CRect(0, 0, width + 10, height + 10),
                                     &view, 100));
        EXPECT_TRUE(ctrl.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, width, height),
                                &reportWnd, 9714, nullptr));
        auto* pm = new CSorvikReportPaintManager;
        ctrl.SetPaintManager(pm);
        pm->m_clrCaptionText.SetCustomValue(colors.GetColor(17));
        pm->SetColumnColor(colors.GetColor(15), colors.GetColor(16));
        pm->SetColumnSeparatorColor(colors.GetColor(18));
        pm->SetRowColors(colors.GetColor(19), colors.GetColor(20));
        pm->SetGridStyle(TRUE, xtpReportGridNoLines);
        pm->SetGridStyle(FALSE, xtpReportGridNoLines);
        win32ui::PumpPendingMessages();
        return pm;
    }

    // The display lines of a day (quantities in lots; shares where the
    // quote service knows the symbol's board lot): an order filled in two lines, one partly
    // filled, one pending, one cancelled and one of trade class 1 (an odd
    // lot, sent as class '2'); merged as for the merged-fills view.
    static std::vector<AuthMatchData> DayLines(bool merge = false) {
        auto stock = [](const char* no, const char* event, long long qty, long long qty2, int seq, const char* time,
                        long long price = 58000, char side = 'B', char cls = '0', char credit = ' ') {
            accttest::StockRec r;
            r.authNo = no;
            r.event = event;
            r.qty = qty;
            r.qty2 = qty2;
            r.seq = seq;
            r.time = time;
            r.price = price;
            r.side = side;
            r.cls = cls;
            r.credit = credit;
            return r.str();
        };
        const std::vector<std::string> recs = {
            stock("A0001", "01", 3, 0, 1, "090000"),
            stock("A0001", "88", 1, 1, 2, "090100"),
            stock("A0001", "88", 2, 3, 3, "090200", 57900),
            stock("A0002", "01", 2, 0, 4, "090300", 58100, 'S'),
            stock("A0002", "88", 1, 1, 5, "090400", 58100, 'S'),
            stock("A0003", "01", 1, 0, 6, "090500", 57000),
            stock("A0004", "01", 1, 0, 7, "090600", 57500, 'S'),
            stock("A0004", "04", 1, 0, 8, "090700", 57500, 'S'),
            stock("A0005", "01", 500, 0, 9, "090800", 58000, 'B', '2'),
        };
        std::string block;
        for (const auto& r : recs) block += r;
        CReportRecordModel model;
        EXPECT_EQ(model.LoadRecords(block.data(), static_cast<int>(recs.size()), 128), 1);
        AuthArrangeList* list = model.ArrangeByAuthNo(merge ? 8 : 3, false, merge);
        std::vector<AuthMatchData> lines;
        if (!list)
            return lines;
        for (const AuthArrangeData& a : *list) {
            AuthMatchData line;
            EXPECT_TRUE(CReportRecordModel::MakeDisplayRecord(a, line));
            lines.push_back(line);
        }
        return lines;
    }
    static const AuthMatchData* Line(const std::vector<AuthMatchData>& lines, const char* no) {
        for (const auto& l : lines)
            if (l.AuthNo == no)
                return &l;
        return nullptr;
    }
    // The metrics the kit hands a record for one cell of a shown row.
    XTP_REPORTRECORDITEM_METRICS Metrics(CXTPReportRow* row, int item) {
        XTP_REPORTRECORDITEM_DRAWARGS args;
        args.pControl = &ctrl;
        args.pRow = row;
        args.pItem = row->GetRecord()->GetItem(item);
        XTP_REPORTRECORDITEM_METRICS m;
        row->GetRecord()->GetItemMetrics(&args, &m);
        return m;
    }

    sorvik::test::TempHome home;
    CSymbolViewWnd view;
    CWnd reportWnd;
    CAuthMatchReportCtrl ctrl;
};
