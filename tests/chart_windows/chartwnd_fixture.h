#pragma once
// A K-line chart window on the simulated market, hosted by a small pane that
// keeps the settings, the symbol and the scroll bar as the K-line chart pane
// does, and hands the chart the quote notifications of its symbol.
#include "chart/tachartwnd.h"
#include "chart/datawindowitem.h"
#include "common/paint/colorset.h"
#include "qvstock/qvstock.h"
#include "ridaravir/drawfunc.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/afxwin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TestChartPane : public CWnd, public CTAChartHost {
public:
    KChartViewSettings settings;
    CTAStockKey* key = nullptr;
    int freq = 8;
    CColorSet* colors = nullptr;
    SCROLLINFO scroll{};
    int writes = 0;
    int modified = 0;
    int keyBoardType = 0;
    BOOL active = TRUE;
    BOOL barSuppressed = FALSE;
    BOOL IsActiveChartPane() override { return active; }
    BOOL IsSymbolBarSuppressed() override { return barSuppressed; }
    BOOL zoomed = FALSE;
    BOOL IsPageSplitZoomed() override { return zoomed; }
    BOOL logPerformance = FALSE;
    BOOL IsLogPerformance() override { return logPerformance; }
    CPaneRecord* record = nullptr;
    CToolMgr* tools = nullptr;

    KChartViewSettings* GetChartViewSettings() override { return &settings; }
    CStockKey* GetChartStockKey() override { return key; }
    int GetChartFreq() override { return freq; }
    void SetChartFreq(int f) override { freq = f; }
    CColorSet* GetChartColorSet() override { return colors; }
    void SetChartScrollInfo(const SCROLLINFO& info) override { scroll = info; }
    SCROLLINFO vscroll{};
    void SetChartVScrollInfo(const SCROLLINFO& info) override {
        if (info.fMask & SIF_RANGE) vscroll = info;
        else vscroll.nPos = info.nPos;
    }
    void SetPageModified(int level) override { modified = level; }
    int GetKeyBoardType() override { return keyBoardType; }
    void OnChartSettingsWritten() override { ++writes; }
    CPaneRecord* GetChartPaneRecord() override { return record; }
    CToolMgr* GetChartToolMgr() override { return tools; }
    // Symbols handed to the linked panes (id, whether its page opens) and
    // the commands the chart sent to the pane.
    std::vector<std::pair<CString, BOOL>> links;
    std::vector<UINT> commands;
    void LinkChartSymbol(const CString& id, BOOL openPage) override { links.emplace_back(id, openPage); }
    // The chart's scroll ('s', bars), area ('a', forward) and maximise ('m')
    // keys offered to the pane as its commands; with `runsKeyCommands` the
    // pane takes them (and does nothing more here).
    BOOL runsKeyCommands = FALSE;
    std::vector<std::pair<char, int>> keyCommands;
    BOOL RunScrollCommand(int bars) override {
        keyCommands.emplace_back('s', bars);
        return runsKeyCommands;
    }
    BOOL RunSelectAreaCommand(BOOL forward) override {
        keyCommands.emplace_back('a', forward);
        return runsKeyCommands;
    }
    BOOL RunMaximizeAreaCommand() override {
        keyCommands.emplace_back('m', 0);
        return runsKeyCommands;
    }
    // The data-inspection window as a chart of its own kind feeds it.
    BOOL inspectShown = FALSE;
    BOOL inspectMain = FALSE;
    std::vector<RECT> inspectAreas;
    std::vector<InspectGroup> inspectGroups;
    int inspectFeeds = 0;
    BOOL IsChartInspectShown() override { return inspectShown; }
    void SetChartInspectAreas(BOOL mainShown, const std::vector<RECT>& areas) override {
        inspectMain = mainShown;
        inspectAreas = areas;
    }
    void SetChartInspectValues(const std::vector<InspectGroup>& groups) override {
        inspectGroups = groups;
        ++inspectFeeds;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

class ChartWindow : public ::testing::Test {
protected:
    static constexpr int kDate = 20240605;

    void SetUp() override;
    void TearDown() override;
    // Opens the market at a time of the day and subscribes the symbol.
    void OpenMarket(int secondsOfDay, const char* symbol = "2317.TW");
    // Creates the pane and its chart window with a client of w x h.
    void CreateChart(int w, int h, int freq = 8);
    // Advances the market and hands every notification of the pump to the
    // key and then to the chart, as the pane does.
    void Run(int seconds);
    // Paints the chart into a memory DC the size of its client.
    CDC* Paint();
    COLORREF Color(int entry) { return colors.GetColor(entry); }

    sorvik::test::TempHome home;
    std::unique_ptr<sim::ManualClock> clock;
    CTAStockKey key;
    CColorSet colors;
    TestChartPane pane;
    CTAChartWnd* chart = nullptr;
    bool opened = false;
    std::vector<std::pair<WPARAM, LPARAM>> notes;
    CMemDC mem;
};
