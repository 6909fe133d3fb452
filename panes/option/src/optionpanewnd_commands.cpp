// The option T-quote pane's own commands: the series arrangement, what is
// shown, column widths, font size, adding a symbol to a list, page rotation,
// the spreadsheet export, the row buttons' menu, the colour and refresh
// notices, and the context menus that offer them.
#include "panes/option/optionpanewnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneservices.h"
#include "panes/option/optionmodedata.h"
#include "panes/quotelist/tradeorderentry.h"
#include "common/paint/quotetablemodel.h"
#include "qvexcelap/qvexcelap.h"
#include "qvstock/stockkey.h"
#include "zirevu/dbchecker.h"
#include "resources/strings.h"

#include <memory>

namespace {

constexpr UINT kPaneMenu = 9150;
constexpr UINT kStrAddToList = 40031;
constexpr UINT kStrExportTitle = 47300;
constexpr UINT kStrExportItem = 10022;
constexpr UINT kCmdFontLarger = 6105;
constexpr UINT kCmdFontSmaller = 6106;
// This lies outside the 100 to 299 range of the row buttons' ids, so m_nCellMenuID can tell a
// title symbol's menu from a row's menu.
constexpr int kTitleNameMenu = 500;

} // namespace

// ---- series arrangement and what is shown ----

void COptionPaneWnd::OnSeriesType(UINT id)
{
    // An id other than kCmdByStrike counts as type 1. Choosing the arrangement already in use ends
    // here, so the page isn't marked as changed and nothing is rebuilt.
    COptionModeData* s = GetSettings();
    const int type = id == kCmdByStrike ? 2 : 1;
    if (!s || type == m_nType)
        return;
    s->SetType(type);
    m_nType = type;
    TakeTransposed();
    // The rows become the strikes of a month or the months of a strike: the
    // groups, the combo and the rows are made again.
    m_bCentred = FALSE;
    Reload(FALSE, TRUE, FALSE, FALSE, TRUE);
    RecalcColumns();
    Layout();
    CentreATMRow();
    RefreshAll();
    // The month combo's tip depends on the arrangement, so it is replaced along with it. The tool
    // tip or the combo may not exist yet.
    if (m_pToolTip && m_cbMonth.GetSafeHwnd()) {
        CString tip;
        tip.LoadString(m_nType == 2 ? 43404 : 43403);
        m_pToolTip->UpdateTipText(tip.GetString(), &m_cbMonth);
    }
    SetPageModified(2, TRUE, 0);
    SendContractsToQuotePanel(TRUE, TRUE);
}

void COptionPaneWnd::OnUpdateSeriesType(CCmdUI* ui)
{
    COptionModeData* s = GetSettings();
    ui->Enable(s != nullptr);
    // A stored type other than 2 is read as 1, so a pane with settings always has one of the two
    // arrangements to check.
    const int type = s && s->GetType() == 2 ? 2 : 1;
    // kCmdByMonth gives 1 and the id after it gives 2, so the check mark relies on kCmdByStrike
    // directly following kCmdByMonth.
    ui->SetCheck(s && static_cast<int>(ui->m_nID - kCmdByMonth + 1) == type);
}

void COptionPaneWnd::OnShowType(UINT id)
{
    COptionModeData* s = GetSettings();
    // Four consecutive ids from kCmdShowBoth map to types 1 to 4: both sides, calls alone, puts
    // alone, spreads. For example, kCmdShowBoth + 2 gives 3, the puts. An id below the base turns
    // negative in the cast and is refused by the range test.
    const int type = static_cast<int>(id - kCmdShowBoth) + 1;
    if (!s || type < 1 || type > 4 || type == m_nShowType)
        return;
    // Only the stored choice changes; the page is not marked for it.
    s->m_showType = type;
    ApplyShowType();
    PassShowTypeToContractWnd();
    SendContractsToQuotePanel(TRUE, TRUE);
    RefreshAll();
}

void COptionPaneWnd::OnUpdateShowType(CCmdUI* ui)
{
    COptionModeData* s = GetSettings();
    ui->Enable(s != nullptr);
    ui->SetCheck(s && static_cast<int>(ui->m_nID - kCmdShowBoth) + 1 == m_nShowType);
}

void COptionPaneWnd::OnFitColumns()
{
    COptionModeData* s = GetSettings();
    if (!s)
        return;
    // The spread view fits its own columns, and the stored widths of the call and put grids stay
    // as they were.
    if (m_nShowType == 4) {
        FitSpreadColumnWidths();
        return;
    }
    // The columns take the widths their titles and values need.
    s->SetCallGridColWidth(CUIntArray());
    s->SetPutGridColWidth(CUIntArray());
    RecalcColumns();
    Layout();
    RefreshAll();
}

// ---- column widths ----

void COptionPaneWnd::OnColumnResized(BOOL callSide, int position, int width)
{
    // Both grids are walked whichever one was dragged. With 5 call columns and 7 put columns,
    // dragging put position 3 sets position 3 in both grids, while dragging put position 6 changes
    // the put grid alone, as the call grid has no such column.
    COptionModeData* s = GetSettings();
    // The columns the two grids share take the width in both.
    for (COptionQuoteGridWnd* grid : {&m_gridCall, &m_gridPut})
        if (position < grid->GetColumnCount() && (grid->IsCallSide() == callSide || position < m_gridCall.GetColumnCount()))
            grid->SetColumnWidth(position, width);
    // The settings get the full width list of each grid, read back after the change, so the
    // columns that weren't dragged are saved at their present widths too.
    if (s) {
        CUIntArray call, put;
        std::vector<int> widths;
        m_gridCall.GetColumnWidths(widths);
        for (int w : widths)
            call.Add(static_cast<UINT>(w));
        m_gridPut.GetColumnWidths(widths);
        for (int w : widths)
            put.Add(static_cast<UINT>(w));
        s->SetCallGridColWidth(call);
        s->SetPutGridColWidth(put);
        s->SetGridAlign(1);
    }
    // The live grids get the same align mode that was just stored, and they get it even when the
    // pane has no settings to store it in.
    for (COptionQuoteGridWnd* grid : {&m_gridCall, &m_gridPut})
        grid->SetAlignMode(1);
    SetPageModified(2, TRUE, 0);
    PlaceArrowButtons();
    RefreshAll();
}

// ---- font size ----

void COptionPaneWnd::OnFontSize(UINT id)
{
    COptionModeData* s = GetSettings();
    if (!s || !IsReady())
        return;
    // The size is compared after the step, because a step may leave it as it was. In that case the
    // page isn't marked, no widths are dropped and the quote panel isn't told.
    const int before = s->GetFontSize();
    if (id == kCmdFontLarger)
        s->IncreaseFontSize();
    else if (id == kCmdFontSmaller)
        s->DecreaseFontSize();
    else
        s->ResetFontSize();
    if (s->GetFontSize() == before)
        return;
    SetPageModified(2, TRUE, 0);
    ApplyFontChange();
    // The quote panel's quote tables follow the same step.
    for (CWnd* panel : {static_cast<CWnd*>(&m_wndCallQuote), static_cast<CWnd*>(&m_wndPutQuote)})
        if (panel->GetSafeHwnd() && (panel->GetStyle() & WS_VISIBLE))
            panel->SendMessage(WM_COMMAND, id, 0);
    RefreshAll();
}

// Unlike OnFontSize, this only applies a size that is already in the settings: it neither marks
// the page nor passes a command on to the quote panel.
void COptionPaneWnd::OnFontChanged()
{
    if (!IsReady())
        return;
    ApplyFontChange();
    RefreshAll();
}

// Column widths saved for the old font would no longer fit the text, so all three stored lists are
// emptied before the columns are worked out. The subscription comes after Layout, since a
// different row height can change which rows are visible.
void COptionPaneWnd::ApplyFontChange()
{
    COptionModeData* s = GetSettings();
    if (s) {
        s->SetCallGridColWidth(CUIntArray());
        s->SetPutGridColWidth(CUIntArray());
        s->SetSpreadQuoteGridColWidth(CUIntArray());
    }
    ApplyComboFonts();
    ApplyQuotePanelFonts();
    RecalcColumns();
    Layout();
    SubscribeVisibleRows(TRUE);
    SubscribeSpots();
    BuildEngines(FALSE, FALSE);
}

void COptionPaneWnd::ApplyComboFonts()
{
    COptionModeData* s = GetSettings();
    CFontRef* font = s ? s->GetFont(5) : nullptr;
    // A usable font also proves that the settings exist, which is why the spread buttons' part
    // below uses them without a test of its own.
    if (!font || !font->GetFont())
        return;
    // Two pixels are added to the font height, so a 14 pixel font gives 16 pixel items. Index -1
    // sets the closed field of the combo and index 0 sets the rows of its list; both need the
    // height or they would differ.
    const int height = font->GetHeight() + 2;
    for (CQVCustomizeComboBox* combo : {&m_cbMonth, &m_cbProduct, &m_cbCallSide, &m_cbPutSide, &m_cbFutures,
                                        &m_cbPriceGap, &m_cbSpreadMonth}) {
        // Combos whose window hasn't been created are passed over, so this can run at any stage of
        // the pane's set-up.
        if (!combo->GetSafeHwnd())
            continue;
        combo->SetFont(font->GetFont(), FALSE);
        combo->SetItemHeight(-1, static_cast<UINT>(height));
        combo->SetItemHeight(0, static_cast<UINT>(height));
    }
    // The spread buttons take the larger text font.
    if (CFontRef* larger = s->GetLargerFont(0); larger && larger->GetFont())
        for (COptSpreadButton& b : m_btnSpread)
            if (b.GetSafeHwnd())
                b.SetFont(larger->GetFont(), FALSE);
}

void COptionPaneWnd::ApplyComboColors()
{
    CColorSet* scheme = GetColorSet();
    if (!scheme)
        return;
    for (CQVCustomizeComboBox* combo : {&m_cbMonth, &m_cbProduct, &m_cbCallSide, &m_cbPutSide, &m_cbFutures,
                                        &m_cbPriceGap, &m_cbSpreadMonth}) {
        if (!combo->GetSafeHwnd())
            continue;
        combo->SetComboBackClr(scheme->GetColor(50));
        combo->SetComboForeClr(scheme->GetColor(56));
        combo->SetComboBorderClr(scheme->GetColor(52));
    }
}

// ---- adding to a list, restoring the page ----

CString COptionPaneWnd::GetCellMenuSymbol() const
{
    // The pool's lookup can't be called on a const object, so the const is cast away for that one
    // call.
    auto* self = const_cast<COptionPaneWnd*>(this);
    // A title symbol was remembered as text when its menu opened. A row button is remembered by id
    // only and is resolved again here, giving the contract that its row holds now.
    if (m_nCellMenuID == kTitleNameMenu)
        return m_strCellMenuSymbol;
    if (m_nCellMenuID < 100 || m_nCellMenuID > 299)
        return CString();
    // The symbol is returned only if the contract pool knows it. An empty result makes
    // OnAddToSymbolList do nothing.
    COptContract* c = RowButtonContract(m_nCellMenuID);
    return c && self->m_poolContracts.GetPoolStockKey(c->szSymbolID) ? CString(c->szSymbolID) : CString();
}

void COptionPaneWnd::OnAddToSymbolList()
{
    // A negative id means that no cell menu is waiting for an answer.
    if (!m_pRowSet || m_nCellMenuID < 0)
        return;
    // The symbol is fetched before the two members are cleared, as it is worked out from them.
    // Clearing them makes each opened menu good for one addition, so a later command can't add an
    // old symbol again.
    const CString symbol = GetCellMenuSymbol();
    m_nCellMenuID = -1;
    m_strCellMenuSymbol.Empty();
    if (!symbol.IsEmpty())
        AddSymbolToList(symbol, GetSettings());
}

void COptionPaneWnd::OnPageCommand() { PostPageCommand(); }

// ---- page rotation ----

void COptionPaneWnd::OnCycleMode()
{
    ToggleCycleMode();
    // The focus goes to the parent whether or not the toggle took effect, so the keyboard doesn't
    // stay with the button.
    if (CWnd* parent = GetParent())
        parent->SetFocus();
}

void COptionPaneWnd::ToggleCycleMode()
{
    COptionModeData* s = GetSettings();
    // Rotation can be switched only while the button is there, enabled and visible and the rows
    // exceed one page; with everything on one page there is nothing to rotate.
    if (!s || !m_pRowSet || !m_btnCycle.GetSafeHwnd() || !m_btnCycle.IsWindowEnabled() ||
        !(m_btnCycle.GetStyle() & WS_VISIBLE) || GetGridRowCount() <= m_nPageRows)
        return;
    m_nCycleMode = m_nCycleMode ? 0 : 1;
    s->SetCycleMode(m_nCycleMode);
    SyncCycleButton();
    SetPageModified(2, TRUE, 0);
}

// Brings the button and the timer in line with the mode and the row count. m_nCycleMode itself is
// left alone: when the rows shrink to one page the timer stops and the check goes, and a later
// call starts rotation again once the rows overflow.
void COptionPaneWnd::SyncCycleButton()
{
    const bool scrolls = m_pRowSet && m_nPageRows > 0 && GetGridRowCount() > m_nPageRows;
    if (m_btnCycle.GetSafeHwnd()) {
        m_btnCycle.EnableWindow(scrolls);
        m_btnCycle.SetCheck(scrolls && m_nCycleMode ? 1 : 0);
    }
    // Setting a timer that already runs restarts its interval, so each call here begins a fresh
    // wait. With m_nCycleSec at 5 the timer fires every 5000 milliseconds.
    if (scrolls && m_nCycleMode)
        SetTimer(kRotationTimer, static_cast<UINT>(m_nCycleSec) * 1000, nullptr);
    else if (!m_nCycleMode || !scrolls)
        KillTimer(kRotationTimer);
}

void COptionPaneWnd::PlaceCycleButton(BOOL show, int x, int bottom)
{
    if (!m_btnCycle.GetSafeHwnd())
        return;
    if (show) {
        // The button is a square of kArrowWidth, and the bottom argument is its lower edge, so the
        // top lies one width above it.
        m_btnCycle.MoveWindow(x, bottom - kArrowWidth, kArrowWidth, kArrowWidth, FALSE);
        m_btnCycle.ShowWindow(SW_SHOW);
    } else {
        m_btnCycle.ShowWindow(SW_HIDE);
    }
}

// ---- spreadsheet export ----

CString COptionPaneWnd::GetExportFieldIDs() const
{
    // An empty text tells OnExport that there is nothing to export, since with settings the text
    // holds at least the two leading fields.
    if (!GetSettings())
        return CString();
    CString out = "1,2,";
    // Each number is followed by a comma, the last one included: engine columns 5 and 9 give
    // "1,2,5,9,".
    for (INT_PTR i = 0; i < m_arrEngineCols.GetSize(); ++i) {
        CString one;
        one.Format("%d,", static_cast<int>(m_arrEngineCols[i]));
        out += one;
    }
    return out;
}

CString COptionPaneWnd::GetExportSymbols() const
{
    CString out;
    if (!m_pRowSet)
        return out;
    // All calls come first, then all puts, rather than pairs by row. A side that isn't shown is
    // left out: type 3 drops the calls and type 2 drops the puts.
    for (BOOL call : {TRUE, FALSE}) {
        if ((call && m_nShowType == 3) || (!call && m_nShowType == 2))
            continue;
        for (int r = 0; r < m_pRowSet->GetRowCount(); ++r) {
            COptContract* c = GetContract(r, call);
            // Rows with no contract on this side, or with a placeholder for one, would otherwise
            // put an empty entry in the list.
            if (!c || c->IsPlaceholder() || !c->szSymbolID[0])
                continue;
            out += c->szSymbolID;
            out += ",";
        }
    }
    return out;
}

void COptionPaneWnd::OnExport(UINT id)
{
    // The fields are tested first, so the database check isn't made when there is nothing to
    // export.
    const CString fields = GetExportFieldIDs();
    if (fields.IsEmpty())
        return;
    CString symbols;
    if (id == kCmdExportShown)
        symbols = GetExportSymbols();
    else
        GetListIDText(symbols);
    CSingleDBChecker gate;
    if (!gate.Check(this))
        return;
    ddeQuoteSeltitle(this, CStrUtil::LoadResourceString(kStrExportTitle), CStrUtil::LoadResourceString(kStrExportItem),
                     symbols, fields, 1);
}

// ---- row buttons ----

COptContract* COptionPaneWnd::RowButtonContract(int id) const
{
    // Ids 100 to 199 are call buttons and 200 to 299 are put buttons. ButtonDataRow turns the id
    // into a data row, with a negative result for none.
    if (!m_pRowSet || id < 100 || id > 299)
        return nullptr;
    const BOOL callButton = id < 200;
    const int row = ButtonDataRow(id);
    if (row < 0)
        return nullptr;
    // With the calls alone, the buttons stand for the calls.
    COptContract* c = GetContract(row, callButton || m_nShowType == 2);
    // Placeholders, contracts with a negative index and contracts without a symbol all come back
    // as null, so callers need only a null test.
    return c && c->nIndex >= 0 && !c->IsPlaceholder() && c->szSymbolID[0] ? c : nullptr;
}

void COptionPaneWnd::AppendTradeOrderItems(CStockKey* key, BOOL frameMenu, CMenu* menu)
{
    // The frame's symbol menu has them already; otherwise the trade panes
    // of the pane's main frame add buy and sell when they trade the symbol,
    // which becomes their context order while the menu is open.
    if (frameMenu || !key || !menu)
        return;
    if (ITradeOrderEntry* trade = ITradeOrderEntry::OfWnd(this))
        trade->AppendOrderItems(key->GetSymbolType(), key->GetSubType(), key->GetID(), menu);
}

// The menu runs its own message loop, during which timers and notices still reach the pane and may
// even destroy it. The flags mark that time. TPM_RETURNCMD makes the choice come back as the
// result instead of being sent as a command, so each caller must dispatch it; 0 means nothing was
// chosen.
UINT COptionPaneWnd::TrackMenu(CMenu* menu, CPoint screen, CWnd* owner)
{
    // The handle is copied to a local because the member can't be read once the pane object is
    // gone.
    HWND self = m_hWnd;
    m_bModalOpen = TRUE;
    SetMenuOpen(TRUE);
    const UINT chosen =
        CXTPCommandBars::TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, owner);
    if (!::IsWindow(self))
        return 0;
    m_bModalOpen = FALSE;
    SetMenuOpen(FALSE);
    return chosen;
}

LRESULT COptionPaneWnd::OnRowButtonMenu(WPARAM id, LPARAM point)
{
    // The id is kept because the add command arrives later as a plain WM_COMMAND, and
    // GetCellMenuSymbol needs it to find the contract.
    m_nCellMenuID = static_cast<int>(id);
    if (id < 100 || id > 299)
        return 0;
    COptContract* c = RowButtonContract(static_cast<int>(id));
    CStockKey* key = c ? m_poolContracts.GetPoolStockKey(c->szSymbolID) : nullptr;
    if (!key)
        return 0;
    std::unique_ptr<CMenu> menu(BuildSymbolMenu(key));
    // This is noted before the fallback menu is made, because afterwards the pointer is set in
    // both cases and AppendTradeOrderItems couldn't tell whether buy and sell are already there.
    const BOOL frameMenu = menu != nullptr;
    if (!menu) {
        menu = std::make_unique<CMenu>();
        if (!menu->CreatePopupMenu())
            return 0;
    }
    TrimMenuForSimpleMode(menu.get());
    // A fallback menu starts empty, so it gets no separator above its first item.
    if (menu->GetMenuItemCount() > 0)
        menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, kCmdAddToList, CStrUtil::LoadResourceString(kStrAddToList));
    AppendTradeOrderItems(key, frameMenu, menu.get());
    SetCurrentSymbol(key, nullptr, CString());
    // The casts to short keep the sign of the packed coordinates: a low word of 0xFFFE means -2,
    // not 65534.
    CPoint at(static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point)));
    // OnContextMenu sends 0 for a strike cell, so the place is found from the id: 105 is row 5 of
    // the calls and 205 is row 5 of the puts.
    if (point == 0) {
        // From a middle cell: the menu opens at the row's cell.
        const int row = static_cast<int>(id) - (id < 200 ? 100 : 200);
        const CRect cell = MiddleCellRect(row);
        at = CPoint(cell.left, cell.bottom);
    }
    ClientToScreen(&at);
    CWnd* main = GetMainFrame();
    const UINT chosen = TrackMenu(menu.get(), at, main ? main : this);
    // Adding to a list is the pane's own command. Any other choice is offered to the main frame
    // together with the key, and comes back to the pane as a command if there is no frame or the
    // frame doesn't take it. Both ways finish before the order contexts are dropped below, which
    // the buy and sell items depend on.
    if (chosen == kCmdAddToList)
        SendMessage(WM_COMMAND, chosen, 0);
    else if (chosen != 0 && (!main || !DispatchSymbolCommand(chosen, key)))
        SendMessage(WM_COMMAND, chosen, 0);
    // The symbol menu's buy and sell stood for this contract only.
    ITradeOrderEntry::DropMenuContexts();
    // A refresh that became pending while the menu's loop ran is carried out now that the menu
    // flags are cleared.
    if (m_bRefreshPending)
        RefreshAll();
    return 0;
}

LRESULT COptionPaneWnd::OnRowButtonOpen(WPARAM id, LPARAM)
{
    COptContract* c = RowButtonContract(static_cast<int>(id));
    CStockKey* key = c ? m_poolContracts.GetPoolStockKey(c->szSymbolID) : nullptr;
    if (key)
        RequestMainFrameAction(51, BuildSymbolText(key, nullptr, FALSE));
    return 0;
}

// ---- notices of the page ----

LRESULT COptionPaneWnd::OnColorChange(WPARAM, LPARAM)
{
    if (!IsReady())
        return 0;
    for (COptArrowButton& b : m_btnArrow)
        if (b.GetSafeHwnd())
            b.Invalidate(FALSE);
    if (CColorSet* scheme = GetColorSet()) {
        // The scroll bar gets the style reduced to 0, 1 or 2, so style 4 gives 1, while the
        // rotation button gets the full style number.
        if (m_sbVert.GetSafeHwnd())
            m_sbVert.ColorSetChange(scheme->GetStyle() % 3);
        if (m_btnCycle.GetSafeHwnd())
            m_btnCycle.InitBitmap(57, CSize(16, 16), scheme->GetStyle());
    }
    ApplyComboColors();
    RefreshAll();
    return 0;
}

// Asks for fresh data from two pools: the title's symbols from the main pool, and from the
// contract pool only the contracts now visible. The models' rows are reset before the contracts
// are requested, so the reset can't wipe out newly arrived values.
LRESULT COptionPaneWnd::OnRefreshData(WPARAM, LPARAM)
{
    if (!IsReady())
        return 0;
    // The product, its futures (and the futures' read id) and the index.
    CString main;
    // Joins ids with commas and skips empty ones, so a missing product or index leaves no gap in
    // the list.
    auto add = [&main](const CString& id) {
        if (!id.IsEmpty())
            main += (main.IsEmpty() ? "" : ",") + id;
    };
    add(m_strSymbolID);
    add(m_strFuturesID);
    for (const auto& [readId, futures] : m_mapReadID)
        add(readId);
    add(m_strSpotID);
    if (!main.IsEmpty())
        m_poolMain.UpdateStocksData(TRUE, main);
    for (CQuoteTableModel* model : {m_pCallModel.get(), m_pPutModel.get()})
        if (model)
            model->ResetRows();
    if (m_nShowType == 4) {
        // The spread rows show "--" and are made again from the fresh quotes.
        ResetSpreadRows();
        BuildSpreadRows();
        SubscribeSpreadRows(TRUE);
    }
    CString shown;
    for (INT_PTR i = 0; i < m_arrVisibleIDs.GetSize(); ++i)
        shown += (i ? "," : "") + m_arrVisibleIDs[i];
    if (!shown.IsEmpty())
        m_poolContracts.UpdateStocksData(TRUE, shown);
    RefreshQuotePanelData();
    if (m_nShowType == 4)
        RefreshSpreadRows(TRUE);
    RefreshAll();
    return 0;
}

void COptionPaneWnd::SetSubscribed(BOOL subscribed)
{
    // The base class is told even when the pane isn't ready; only the pane's own work depends on
    // that.
    CPaneWnd::SetSubscribed(subscribed);
    if (!IsReady())
        return;
    if (subscribed) {
        // Subscribing again rebuilds from the product down: the series must be loaded before the
        // visible rows can be subscribed.
        SyncProductCombo(GetSettings());
        LoadSeries(TRUE, TRUE);
        SubscribeVisibleRows(TRUE);
        SubscribeSpots();
        BuildEngines(FALSE, FALSE);
        RefreshAll();
    } else {
        m_poolMain.ClearPoolStockKey();
        m_poolSpot.ClearPoolStockKey();
        // The contract list is emptied by an update with no symbols, and only if it has an id.
        if (m_nContractListID)
            m_poolContracts.UpdateQuoteListWithData(m_nContractListID, "", true, false);
    }
}

// ---- keys and the wheel ----

void COptionPaneWnd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    COptionModeData* s = GetSettings();
    // The paging keys act only when the scroll bar is visible and the rows exceed one page.
    const BOOL scrolls = m_pRowSet && m_sbVert.GetSafeHwnd() && (m_sbVert.GetStyle() & WS_VISIBLE) &&
                         GetGridRowCount() > m_nPageRows;
    switch (key) {
    case VK_SCROLL:
        if (s) {
            // The settings' switch flips and the pane follows it.
            s->SetCycleMode(s->GetCycleMode() ? 0 : 1);
            m_nCycleMode = s->GetCycleMode();
            SyncCycleButton();
        }
        break;
    // With the puts alone the put grid decides; otherwise the call grid speaks for both. Nothing
    // is sent once the first column is fully in view and the grid isn't scrolled.
    case VK_LEFT: {
        COptionQuoteGridWnd& grid = m_nShowType == 3 ? m_gridPut : m_gridCall;
        const int first = grid.GetFirstShownColumn();
        if (!(grid.GetScrollColumn() == 0 && first >= 0 && grid.IsColumnFullyShown(first)))
            SendMessage(WM_COMMAND, COptArrowButton::kPrevCallId, 0);
        break;
    }
    case VK_RIGHT: {
        COptionQuoteGridWnd& grid = m_nShowType == 3 ? m_gridPut : m_gridCall;
        // With 8 columns, the key does nothing once column 7 is the last shown and fully visible.
        // If it is partly cut off, one more step is still sent.
        const int last = grid.GetLastShownColumn();
        if (!(last == grid.GetColumnCount() - 1 && grid.IsColumnFullyShown(last)))
            SendMessage(WM_COMMAND, COptArrowButton::kNextCallId, 0);
        break;
    }
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        if (scrolls) {
            const UINT code = key == VK_UP ? SB_LINEUP : key == VK_DOWN ? SB_LINEDOWN : key == VK_PRIOR ? SB_PAGEUP
                                                                                                       : SB_PAGEDOWN;
            SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(m_sbVert.m_hWnd));
        }
        break;
    default:
        break;
    }
    CPaneWnd::OnKeyDown(key, repeat, flags);
}

// Only whole notches count: a delta of 60 from a fine wheel is reported as not handled, and 240
// still moves a single page. A negative delta, the wheel turned towards the user, goes down.
BOOL COptionPaneWnd::OnMouseWheel(UINT, short delta, CPoint)
{
    // One notch, one page.
    if (delta == 0 || delta % WHEEL_DELTA != 0)
        return FALSE;
    SendMessage(WM_VSCROLL, MAKEWPARAM(delta < 0 ? SB_PAGEDOWN : SB_PAGEUP, 0),
                reinterpret_cast<LPARAM>(m_sbVert.GetSafeHwnd()));
    return TRUE;
}

// ---- context menus ----

CString COptionPaneWnd::TitleSymbolAt(CPoint point, CRect* strip) const
{
    auto* self = const_cast<COptionPaneWnd*>(this);
    struct Strip {
        const CRect& rc;
        const CString& id;
    };
    // The index is tried before the futures, so it wins if the two strips overlap.
    for (const Strip& s : {Strip{m_rcSpotQuote, m_strSpotID}, Strip{m_rcFuturesQuote, m_strFuturesID}}) {
        if (s.id.IsEmpty() || s.rc.IsRectEmpty() || !s.rc.PtInRect(point))
            continue;
        // A strip whose symbol the pool doesn't hold yields nothing, so the context menu goes on
        // to its other tests. A returned symbol therefore had a key at this moment.
        if (!self->m_poolMain.GetPoolStockKey(s.id.GetString()))
            return CString();
        if (strip)
            *strip = s.rc;
        return s.id;
    }
    return CString();
}

std::unique_ptr<CMenu> COptionPaneWnd::BuildPaneMenu()
{
    // The loaded menu is returned rather than its popup, because the popup belongs to it and would
    // be destroyed with it. The caller takes submenu 0 again.
    auto resource = std::make_unique<CMenu>();
    CMenu* popup = resource->LoadMenu(kPaneMenu) ? resource->GetSubMenu(0) : nullptr;
    if (!popup)
        return nullptr;
    // The spread view has no arrangement and no T rows to export.
    const UINT state = m_nShowType == 4 ? (MF_BYPOSITION | MF_GRAYED) : (MF_BYPOSITION | MF_ENABLED);
    // Positions 0 and 2 are set either way, while position 4 is touched only to grey it in the
    // spread view. This has to come before the filter, which may take items out and shift the
    // positions.
    for (UINT position : {0u, 2u, 4u})
        if (m_nShowType == 4 || position != 4)
            popup->EnableMenuItem(position, state);
    FilterContextMenu(popup);
    AppendPanePrefMenuItem(popup);
    return resource;
}

void COptionPaneWnd::OnContextMenu(CWnd*, CPoint point)
{
    // Not while a column border of either grid is dragged.
    if (!GetSettings() || m_gridCall.IsSizingColumn() || m_gridPut.IsSizingColumn())
        return;
    ActivateInPage();
    // Both coordinates are -1 when the menu was asked for from the keyboard, so there is no mouse
    // position to use and the pane's top left corner stands in.
    if (point.x == -1 && point.y == -1) {
        CRect r;
        GetWindowRect(&r);
        point = r.TopLeft();
    }
    // Most tests below need client coordinates, while the grids' header test and the pane's own
    // menu take the screen point, so both are kept.
    CPoint client = point;
    ScreenToClient(&client);
    // The index or the futures of the title: that symbol's menu.
    CRect strip;
    const CString titleSymbol = TitleSymbolAt(client, &strip);
    if (!titleSymbol.IsEmpty()) {
        CStockKey* key = m_poolMain.GetPoolStockKey(titleSymbol.GetString());
        std::unique_ptr<CMenu> menu(BuildSymbolMenu(key));
        const BOOL frameMenu = menu != nullptr;
        if (!menu) {
            menu = std::make_unique<CMenu>();
            if (!menu->CreatePopupMenu())
                return;
        }
        TrimMenuForSimpleMode(menu.get());
        if (menu->GetMenuItemCount() > 0)
            menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kCmdAddToList, CStrUtil::LoadResourceString(kStrAddToList));
        AppendSymbolCmdMenuItem(menu.get());
        if (WantsCompanionItems(key))
            AppendCompanionMenuItems(menu.get());
        AppendTradeOrderItems(key, frameMenu, menu.get());
        SetCurrentSymbol(key, nullptr, CString());
        // Page-editing items are the page's, not the symbol's.
        FilterContextMenu(menu.get());
        // Both members must be set before the menu opens, because choosing the add command reads
        // them through GetCellMenuSymbol.
        m_nCellMenuID = kTitleNameMenu;
        m_strCellMenuSymbol = titleSymbol;
        // The menu opens under the strip's lower left corner, not at the mouse.
        CPoint corner(strip.left, strip.bottom);
        ClientToScreen(&corner);
        CWnd* main = GetMainFrame();
        const UINT chosen = TrackMenu(menu.get(), corner, main ? main : this);
        if (chosen == kCmdAddToList)
            SendMessage(WM_COMMAND, chosen, 0);
        else if (chosen != 0 && (!main || !DispatchSymbolCommand(chosen, key)))
            SendMessage(WM_COMMAND, chosen, 0);
        // The symbol menu's buy and sell stood for this symbol only.
        ITradeOrderEntry::DropMenuContexts();
        if (m_bRefreshPending)
            RefreshAll();
        return;
    }
    // A strike cell with one side shown stands for that side's row button.
    CRect cell;
    if ((m_nShowType == 2 || m_nShowType == 3) && HitTestMiddleCell(client, &cell)) {
        // Row 4 with the puts alone becomes id 204. The zero sent with it tells OnRowButtonMenu to
        // place the menu at the cell.
        const int base = m_nShowType == 2 ? 100 : 200;
        SendMessage(kRowMenuMsg, static_cast<WPARAM>(base + m_nHitMiddleRow), 0);
        return;
    }
    COptRowButton button;
    if (HitTestRowButton(client, &button)) {
        SendMessage(kRowMenuMsg, static_cast<WPARAM>(button.nID), MAKELPARAM(client.x, client.y));
        return;
    }
    // Transposed, a month's header stands for that month's row button.
    int column = -1;
    UINT gridId = 0;
    if (m_bTransposed && (m_gridCall.HitTestScreenPoint(point, &column, &gridId) ||
                          m_gridPut.HitTestScreenPoint(point, &column, &gridId))) {
        // With one side shown, that side is used; otherwise the grid that was hit decides. Column
        // 3 of the put grid becomes id 203.
        const BOOL calls = m_nShowType == 2 || (m_nShowType != 3 && gridId == kCallGridId);
        SendMessage(kRowMenuMsg, static_cast<WPARAM>((calls ? 100 : 200) + column), MAKELPARAM(client.x, client.y));
        return;
    }
    // A point that matched none of the tests above gets the pane's own menu, whose choices go
    // straight to the pane.
    std::unique_ptr<CMenu> menu = BuildPaneMenu();
    if (!menu)
        return;
    const UINT chosen = TrackMenu(menu->GetSubMenu(0), point, this);
    if (chosen != 0)
        SendMessage(WM_COMMAND, chosen, 0);
    if (m_bRefreshPending)
        RefreshAll();
}
