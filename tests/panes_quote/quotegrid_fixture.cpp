/*
 * Sets up a quote grid on a simulated market, moves time on, and reads back what the cells hold.
 * SetUp has to run before MakeGrid, which takes the stock list, the column fields and the frame
 * window from it. After that, Run advances the market, RefreshVisibleCells recomputes the shown
 * cells in the model and marks the changed ones in the grid, and CellTexts reads the same model
 * without recomputing. Rows, records and market ids share one index, the symbol's position in the
 * list.
 */
#include "quotegrid_fixture.h"

#include "common/paint/colorset.h"
#include "qvtitle/qvtitle.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace gridtest {

namespace {

// Points into the market, so it is valid only while the market lives; TearDown clears it before
// the market goes.
CColorSet* g_scheme = nullptr;

// Gives every window the same scheme; with none set it returns 0 and leaves *out untouched.
int SchemeOfWindow(CWnd*, CColorSet** out) {
    if (!g_scheme) return 0;
    *out = g_scheme;
    return 1;
}

} // namespace

// The outputs are written only once all four prices are known, so a FALSE return leaves the
// caller's values as they were.
BOOL TestOwner::GetKBar(int symbolIndex, double& open, double& high, double& low, double& close) {
    CString id;
    if (!list || list->GetSymbolIdString(symbolIndex, id, FALSE) <= 0) return FALSE;
    CStockKey* key = GetPoolKey(id);
    if (!key) return FALSE;
    const int values[] = {key->GetField(FID_OPEN), key->GetField(FID_HIGH), key->GetField(FID_LOW),
                          key->GetField(FID_PRICE)};
    for (int v : values)
        if (v == QV_MISSING) return FALSE;
    open = values[0];
    high = values[1];
    low = values[2];
    close = values[3];
    return TRUE;
}

void QuoteGridTest::SetUp() {
    win32ui::EnsureTestApplication();
    market = std::make_unique<quotemarket::QuoteMarket>(home.str());
    ASSERT_TRUE(market->ok) << market->failure;
    g_scheme = &market->scheme;
    // The hooks are read, changed in one member and written back, so the other hooks keep their
    // values.
    CAppWndHooks hooks = GetAppWndHooks();
    hooks.colorSetOfWindow = &SchemeOfWindow;
    SetAppWndHooks(hooks);
    // The market counts milliseconds and the program's clock microseconds, hence the factor 1000.
    win32::Clock::SetTestTime(market->clock.NowMs() * 1000);

    mgr = new CFrameMgr;
    ASSERT_TRUE(mgr->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 900, 600), nullptr, 0));
    // Kept apart from the object so that TearDown can test the window without touching mgr.
    mgrHwnd = mgr->m_hWnd;

    RODIvuviRer* titles = market->mgr->GetTitleMgr();
    ASSERT_NE(titles, nullptr);
    ASSERT_TRUE(titles->AddNewTitle("UQ", "Quote grid", 5, kFieldList));
    owner.title = std::make_unique<CQuoteTitleRef>(&owner, titles);
    ASSERT_TRUE(owner.title->SelectByName("UQ"));
    for (int c = 0; c < owner.title->GetFieldCount(); ++c) fields.push_back(owner.title->GetFieldID(0, c));
    owner.textFont = market->textFont;
    owner.digitFont = market->digitFont;
    owner.pool.Init("quote grid test");

    std::vector<SymbolInfo> records(market->ids.size());
    // RefreshVisibleCells looks up market->ids by list index, so the records are filled in the
    // order of the ids.
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].exchId = 1;
        std::strncpy(records[i].id, market->ids[i].GetString(), 19);
        owner.pool.AddPoolStockKey(market->ids[i].GetString());
    }
    list = new CStockList;
    ASSERT_TRUE(list->SetItemsFromRecords(records.data(), static_cast<int>(records.size())));
    owner.list = list;
}

// Also runs when an assertion stopped SetUp halfway, hence the null and window checks. Windows go
// from child to parent: grid, owner, frame.
void QuoteGridTest::TearDown() {
    if (grid.m_hWnd) grid.DestroyWindow();
    if (owner.m_hWnd) owner.DestroyWindow();
    // The frame manager lets the program's stock manager go with its window;
    // this one belongs to the market.
    CStockMgr* stocks = g_pStockMgr;
    g_pStockMgr = nullptr;
    if (::IsWindow(mgrHwnd)) ::DestroyWindow(mgrHwnd);
    // Pending messages are handled while g_pStockMgr is still null; it is restored only
    // afterwards.
    win32ui::PumpPendingMessages();
    g_pStockMgr = stocks;
    if (list) list->Release();
    owner.model.RemoveAllRows();
    owner.pool.ClearPoolStockKey();
    // The title reference was built on the market's title manager, so it goes before the market.
    owner.title.reset();
    CAppWndHooks hooks = GetAppWndHooks();
    hooks.colorSetOfWindow = nullptr;
    SetAppWndHooks(hooks);
    g_scheme = nullptr;
    market.reset();
    win32::Clock::ClearTestTime();
}

void QuoteGridTest::MakeGrid(int width, int height) {
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), mgr, 1));
    CUIntArray rowKeys;
    for (int i = 0; i < list->GetCount(); ++i) rowKeys.Add(static_cast<UINT>(i));
    std::map<int, CString> widest;
    owner.model.BuildListRows(&owner.pool, nullptr, nullptr, list, owner.title.get(), rowKeys, widest,
                              CQuoteUpdateContext());
    ASSERT_TRUE(grid.Create(&owner, CRect(0, 0, width, height), 77, &owner));
    grid.SetStockList(list);
    CUIntArray widths;
    // With the fixture's field list this makes 64 + 96 + 8 * 68 + 40 = 744 pixels, which fits the
    // default width of 760.
    for (int field : fields) widths.Add(field == 2 ? 96 : field == 1 ? 64 : field == 253 ? 40 : 68);
    grid.SetColumns(widths);
    QuoteDisplayRowList rows;
    for (int i = 0; i < list->GetCount(); ++i) {
        QuoteDisplayRow row;
        row.symbolIndex = i;
        rows.push_back(row);
    }
    grid.SetDisplayRows(rows, static_cast<int>(rows.size()));
    grid.SetRowCount(static_cast<int>(rows.size()));
    grid.SetFixedColumns(2);
    grid.SetTopRow(0);
    grid.RefreshLayout();
    grid.UpdateWindow();
}

// Both clocks move by the same second before each pump, so Run(3) pumps three times rather than
// jumping once.
void QuoteGridTest::Run(int seconds) {
    for (int s = 0; s < seconds; ++s) {
        market->clock.Advance(1000);
        win32::Clock::Advance(1000000);
        VDPump();
    }
}

// The returned rows count from the top of the screen: with top row 5, a change in display row 7 is
// reported as row 2.
std::set<std::pair<int, int>> QuoteGridTest::RefreshVisibleCells() {
    std::set<std::pair<int, int>> repainted;
    const int rows = grid.GetVisibleRowCount();
    for (int r = 0; r < rows; ++r) {
        const int index = grid.GetDisplayRowSymbol(grid.GetTopRow() + r);
        // A negative index means no symbol in this row, so the rows end here.
        if (index < 0) break;
        CStockKey* key = owner.pool.GetPoolStockKey(market->ids[static_cast<size_t>(index)].GetString());
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            const int field = grid.GetColumnField(c);
            if (owner.model.UpdateRow(key, nullptr, nullptr, CQuoteUpdateContext(), static_cast<UINT>(index),
                                      nullptr, FALSE, field) == 1) {
                grid.MarkCellChanged(r, c);
                repainted.emplace(r, c);
            }
        }
    }
    return repainted;
}

// The result can be shorter than the visible row count, as it stops at the first row without a
// symbol. texts[r][c] matches the pair (r, c) from RefreshVisibleCells.
std::vector<std::vector<CString>> QuoteGridTest::CellTexts() {
    std::vector<std::vector<CString>> texts;
    const int rows = grid.GetVisibleRowCount();
    for (int r = 0; r < rows; ++r) {
        const int index = grid.GetDisplayRowSymbol(grid.GetTopRow() + r);
        if (index < 0) break;
        std::vector<CString> row;
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            CString text;
            owner.model.GetCellText(static_cast<UINT>(index), grid.GetColumnField(c), text);
            row.push_back(text);
        }
        texts.push_back(row);
    }
    return texts;
}

// Returns an empty string and draws nothing unless one of the variables names a folder; the first
// one that is set and not empty wins.
std::string QuoteGridTest::Picture(const char* name) {
    const char* folder = nullptr;
    for (const char* name : {"SORVIK_PICS_DIR", "SORVIK_PICS", "SORVIK_PICTURES"})
        if (const char* value = std::getenv(name); value && *value) {
            folder = value;
            break;
        }
    if (!folder) return std::string();
    std::filesystem::create_directories(folder);
    const std::string path = std::string(folder) + "/" + name + ".png";
    mgr->ShowWindow(SW_SHOW);   // a hidden grid paints its background only
    grid.Invalidate(FALSE);
    win32ui::PumpPendingMessages();
    grid.UpdateWindow();
    win32ui::RenderWindowToPng(grid.m_hWnd, path.c_str());
    mgr->ShowWindow(SW_HIDE);
    return path;
}

} // namespace gridtest
