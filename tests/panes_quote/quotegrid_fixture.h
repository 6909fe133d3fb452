#pragma once
// Quote grids over the simulated market (tests/common_grid's QuoteMarket:
// the stock manager, fonts, colour scheme and 20 listed stocks), fed by a
// test owner that plays the quote-list pane: the column set, the engine,
// the settings record, a quote pool, and the mouse actions it records.
#include "quote_market.h"

#include "common/base/appwnd.h"
#include "app/framemgr/framemgr.h"
#include "common/symbol/quotetitleref.h"
#include "common/stock/stocklist.h"
#include "panes/quotelist/quotegridwnd.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "common/paint/quotetablemodel.h"
#include "test_home.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace gridtest {

// The columns of the test grids: code, name, price, change, ratio, volume,
// bid, ask, high, low, K bar.
inline const char* kFieldList = "1,2,48,78,79,52,49,50,8,9,253";

// A grid that records the cells it paints.
class CountingGrid : public CQuoteGridWnd {
public:
    void DrawCell(int row, int column, const RECT* cell, CDC* pDC) override {
        painted.emplace_back(row, column);
        CQuoteGridWnd::DrawCell(row, column, cell, pDC);
    }
    std::vector<std::pair<int, int>> painted;
};

class TestOwner : public CWnd, public CQuoteGridOwner {
public:
    CQuoteTitleRef* GetTitleRef() override { return title.get(); }
    int GetSortField() override { return sortField; }
    CQuoteTableModel* GetQuoteModel() override { return &model; }
    CFontRef* GetTextFont() override { return textFont; }
    CFontRef* GetDigitFont() override { return digitFont; }
    CQuoteModeData* GetQuoteModeData() override { return &settings; }
    CString GetRowMark() override { return ">>"; }
    int GetLabelColorEntry(int, int) override { return -1; }
    CStockKey* GetPoolKey(const CString& symbol) override { return pool.GetPoolStockKey(symbol.GetString()); }
    CStockKey* GetUnderlyingKey(const CString&) override { return nullptr; }
    BOOL GetKBar(int symbolIndex, double& open, double& high, double& low, double& close) override;
    BOOL IsLinkableSymbol(const CString& symbol) override { return !symbol.IsEmpty(); }
    BOOL OpenOrderEntry(CStockKey* key, int field, BOOL probe) override {
        if (!probe) orders.emplace_back(CString(key->GetID()), field);
        return field == 48 || field == 49 || field == 50;
    }
    void NotifyPageSymbol(const CString& symbol, int kind) override { pageSymbols.emplace_back(symbol, kind); }
    void OnLinkOpen(CStockKey* key, CStockList*) override { opened.emplace_back(key->GetID()); }
    BOOL GetSymbolMessage(const CString&, CString& text, int& colour) override {
        text = message;
        colour = messageColour;
        return !message.IsEmpty();
    }
    void OnSymbolNotify(const CString& symbol, int kind, int flag, const CString& text, int value) override {
        notified.push_back({symbol, kind, flag, text, value});
    }

    std::unique_ptr<CQuoteTitleRef> title;
    CQuoteTableModel model;
    CQuoteModeData settings;
    CStockkeyPoolMgr pool;
    CFontRef* textFont = nullptr;
    CFontRef* digitFont = nullptr;
    CStockList* list = nullptr;
    int sortField = -1;
    CString message;         // the message column's text of every symbol
    int messageColour = 21;
    std::vector<std::pair<CString, int>> orders;
    std::vector<std::pair<CString, int>> pageSymbols;
    std::vector<CString> opened;   // symbols whose page the grid opened
    struct Notified {
        CString symbol;
        int kind, flag;
        CString text;
        int value;
    };
    std::vector<Notified> notified;   // symbol links pressed
};

class QuoteGridTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds the engine's rows and a grid of `rows` x the column set.
    void MakeGrid(int width = 760, int height = 300);
    // Moves the market and the program's clock on.
    void Run(int seconds);
    // What the quote-list pane does on a quote notification: refresh every
    // visible cell and repaint the ones that changed. The cells repainted.
    std::set<std::pair<int, int>> RefreshVisibleCells();
    // The text each visible cell shows, read from the engine.
    std::vector<std::vector<CString>> CellTexts();
    std::string Picture(const char* name);

    sorvik::test::TempHome home;
    std::unique_ptr<quotemarket::QuoteMarket> market;
    CFrameMgr* mgr = nullptr;
    HWND mgrHwnd = nullptr;
    TestOwner owner;
    CountingGrid grid;
    CStockList* list = nullptr;
    std::vector<int> fields;
};

} // namespace gridtest
