// The option T-quote pane: creation, loading the product, series and rows,
// layout, scrolling and page rotation.
#include "panes/option/optionpanewnd.h"

#include "common/base/idlist.h"
#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "pages/view/paneservices.h"
#include "panes/option/optionmodedata.h"
#include "common/paint/quotetablemodel.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvdefs.h"
#include "win32/timeutil.h"
#include "resources/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Shows one option product as a T-quote, calls and puts around a middle column of strikes or
// months. LoadSeries collects the contract ids, m_series groups them, and BuildRowSet copies the
// chosen group into m_pRowSet, which the grids, the scroll bar and the subscriptions read. After a
// change of rows or scroll position the order is SubscribeVisibleRows, SubscribeSpots,
// BuildEngines, because each needs the pool entries the one before it made. TakeSettings copies
// the mode record into members, and InitialUpdate must run before sizes or new settings have an
// effect.
CQVLog& PaneLog()
{
    static CQVLog log("OptionPane");
    return log;
}

// The same number as kOptionMode in optionpanemodes.cpp, under which the record class is
// registered; GetSettings finds the record by it.
constexpr int kMode = 6;
constexpr int kScrollWidth = 16;
// Marks what kind of entry a combo item is, not which one; the item's index does that.
constexpr int kMonthItemData = 2;
constexpr int kStrikeItemData = 1;

// Columns whose values follow the underlying's price.
constexpr UINT kUnderlyingColumns[] = {114, 151, 137, 138, 139, 140, 144, 265, 266, 267, 268,
                                       269, 270, 143, 142, 271, 141, 272, 273, 320, 321};

int TextHeight(CFontRef* font)
{
    return font ? font->GetHeight() : 14;
}

// Without a font, 8 pixels a character are assumed, so ten characters count as 80 and a layout
// still comes out.
int TextWidth(CFontRef* font, const CString& text)
{
    return font ? font->CalcTextSizeCached(nullptr, text).cx : text.GetLength() * 8;
}

} // namespace

IMPLEMENT_DYNCREATE(COptionPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(COptionPaneWnd, CPaneWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_VSCROLL()
    ON_CONTROL(CBN_SELENDOK, COptionPaneWnd::kMonthComboId, OnSelMonth)
    ON_CONTROL(CBN_SELENDOK, COptionPaneWnd::kCallSideComboId, OnSelCallSide)
    ON_CONTROL(CBN_SELENDOK, COptionPaneWnd::kPutSideComboId, OnSelPutSide)
    ON_CONTROL(CBN_SELENDOK, COptionPaneWnd::kProductComboId, OnSelProduct)
    ON_MESSAGE(kMsgPaneSymbol, OnSetSymbol)
    ON_CONTROL(CBN_SELENDOK, COptionPaneWnd::kFuturesComboId, OnFuturesChosen)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotifyMsg)
    ON_MESSAGE(WM_SESSION_NOTIFY, OnSessionNotifyMsg)
    ON_COMMAND_RANGE(COptArrowButton::kNextCallId, COptArrowButton::kPrevPutId, OnScrollColumns)
    ON_COMMAND_RANGE(100, 299, OnRowButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_CTLCOLOR()
    ON_COMMAND(6115, OnSettings)
    ON_COMMAND_RANGE(COptionPaneWnd::kCmdByMonth, COptionPaneWnd::kCmdByStrike, OnSeriesType)
    ON_UPDATE_COMMAND_UI_RANGE(COptionPaneWnd::kCmdByMonth, COptionPaneWnd::kCmdByStrike, OnUpdateSeriesType)
    ON_COMMAND_RANGE(COptionPaneWnd::kCmdShowBoth, COptionPaneWnd::kCmdShowSpread, OnShowType)
    ON_UPDATE_COMMAND_UI_RANGE(COptionPaneWnd::kCmdShowBoth, COptionPaneWnd::kCmdShowSpread, OnUpdateShowType)
    ON_COMMAND(COptionPaneWnd::kCmdFitColumns, OnFitColumns)
    ON_COMMAND(COptionPaneWnd::kCmdAddToList, OnAddToSymbolList)
    ON_BN_CLICKED(COptionPaneWnd::kCycleButtonId, OnCycleMode)
    ON_COMMAND_RANGE(6105, 6107, OnFontSize)
    ON_COMMAND(6121, OnPageCommand)
    ON_COMMAND_RANGE(COptionPaneWnd::kCmdExportShown, COptionPaneWnd::kCmdExportList, OnExport)
    ON_MESSAGE(COptionPaneWnd::kRowMenuMsg, OnRowButtonMenu)
    ON_MESSAGE(COptionPaneWnd::kRowOpenMsg, OnRowButtonOpen)
    ON_MESSAGE(kMsgPaneColorsChanged, OnColorChange)
    ON_MESSAGE(kMsgPaneReloadQuote, OnRefreshData)
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
    ON_COMMAND_RANGE(COptionPaneWnd::kSpreadButtonFirst, COptionPaneWnd::kSpreadButtonLast, OnSpreadOption)
    ON_CONTROL(CBN_SELENDOK, COptionPaneWnd::kGapComboId, OnSelPriceGap)
    ON_CONTROL(CBN_SELENDOK, COptionPaneWnd::kSpreadMonthComboId, OnSelSpreadMonth)
END_MESSAGE_MAP()

COptionPaneWnd::COptionPaneWnd() = default;

COptionPaneWnd::~COptionPaneWnd()
{
    // The rows are taken out in the destructor's body, while the pools the models were built on
    // still exist; members are destroyed only after it.
    if (m_pCallModel)
        m_pCallModel->RemoveAllRows();
    if (m_pPutModel)
        m_pPutModel->RemoveAllRows();
}

BOOL COptionPaneWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Keeps the pane's own painting off the grids, combos and buttons that stand on it.
    cs.style |= WS_CLIPCHILDREN;
    return CPaneWnd::PreCreateWindow(cs);
}

BOOL COptionPaneWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // The page's link dialog shows its own cursor over every pane.
    if (ShowDragCursor())
        return TRUE;
    if (hitTest == HTCLIENT && m_bShowQuote && !m_rcSplitter.IsRectEmpty()) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        // While dragging, the splitter cursor stays even when the pointer has run ahead of the
        // bar. TRUE ends the handling, so the arrow below does not replace it.
        if (m_bDragging || m_rcSplitter.PtInRect(point)) {
            UpdateSplitterCursor(point.x, point.y);
            return TRUE;
        }
    }
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return CPaneWnd::OnSetCursor(wnd, hitTest, message);
}

// Null when the pane has no record for its mode or one of another class; callers check before use.
COptionModeData* COptionPaneWnd::GetSettings() const
{
    return dynamic_cast<COptionModeData*>(GetModeData(kMode));
}

CColorSet* COptionPaneWnd::GetColorSet() const
{
    return GetColorSetOfWnd(const_cast<COptionPaneWnd*>(this));
}

CFontRef* COptionPaneWnd::GetTextFont() const
{
    COptionModeData* s = GetSettings();
    return s ? s->GetFont(0) : nullptr;
}

CFontRef* COptionPaneWnd::GetDigitFont() const
{
    COptionModeData* s = GetSettings();
    return s ? s->GetFont(2) : nullptr;
}

int COptionPaneWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CPaneWnd::OnCreate(lpcs) == -1)
        return -1;
    const CRect none(0, 0, 0, 0);
    if (!m_gridCall.Create(this, TRUE, kCallGridId) || !m_gridPut.Create(this, FALSE, kPutGridId))
        return -1;
    // For a drop-down combo the 200 is the height with its list open, not the height of the field.
    if (!m_cbMonth.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 0, 200), this,
                          kMonthComboId))
        return -1;
    // This combo and the three after it start hidden; the layout shows them when their view needs
    // them.
    if (!m_cbFutures.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 0, 200), this, kFuturesComboId))
        return -1;
    if (!m_cbCallSide.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 0, 60), this, kCallSideComboId) ||
        !m_cbPutSide.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 0, 60), this, kPutSideComboId) ||
        !m_cbProduct.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 0, 200), this, kProductComboId))
        return -1;
    if (!CreateArrowsAndTips())
        return -1;
    CColorSet* scheme = GetColorSet();
    const int style = scheme ? scheme->GetStyle() % 3 : 1;
    if (!m_sbVert.Create(nullptr, nullptr, WS_CHILD | SBS_VERT, none, this, kScrollBarId, nullptr, style))
        return -1;
    // Page rotation on and off, beside the scroll bar's foot.
    if (!m_btnCycle.Create("", WS_CHILD | BS_CHECKBOX | BS_CENTER, none, this, kCycleButtonId))
        return -1;
    m_btnCycle.InitBitmap(57, CSize(16, 16), scheme ? scheme->GetStyle() : 1);
    if (m_pToolTip)
        m_pToolTip->AddTool(&m_btnCycle, CStrUtil::LoadResourceString(43671));
    if (!CreateQuotePanel() || !CreateSpreadControls())
        return -1;
    return 0;
}

void COptionPaneWnd::OnDestroy()
{
    KillTimer(kRotationTimer);
    KillTimer(kHighlightTimer);
    // The row set holds pointers to contracts that belong to m_series, so it goes before the
    // series are freed.
    m_pRowSet.reset();
    m_series.FreeSeries();
    m_arrMiddleCells.clear();
    m_arrMiddleRows.clear();
    m_poolMain.ClearPoolStockKey();
    m_poolSpot.ClearPoolStockKey();
    // 0 means that no quote list was made.
    if (m_nContractListID)
        m_poolContracts.RemoveQuoteListWithData(m_nContractListID);
    m_nContractListID = 0;
    EndSpreadView();
    CPaneWnd::OnDestroy();
}

// Copies the record into members and forces each value into its range, so that later code need not
// check again. It does not reload rows; InitialUpdate and ApplyModeData call Reload after it.
void COptionPaneWnd::TakeSettings()
{
    COptionModeData* s = GetSettings();
    if (!s)
        return;
    // A new pane without a product shows the first one the quote service lists.
    s->GetSymbol(m_strSymbolID);
    // Only 2 means grouping by strike; anything else falls back to grouping by month.
    m_nType = s->GetType() == 2 ? 2 : 1;
    m_nCycleMode = s->GetCycleMode();
    m_nCycleSec = std::clamp(s->GetCycleSec(), 3, 180);
    m_bStrikeAscending = s->m_priceSortType != 2;
    m_nCallSetting = s->GetCall();
    m_nAscending = s->GetAscending();
    m_nSortColumn = s->GetSortColumn();
    m_nSpreadType = std::clamp(s->m_spreadQuoteType, 1, 4);
    // Needs m_nSortColumn from above, since SetColumnIDs drops a sort whose column is no longer
    // there.
    TakeColumns();
    TakeTransposed();
    ResetSpreadState();
    ShowSpreadTypeButtons();
    FillGapCombo();
}

void COptionPaneWnd::TakeColumns()
{
    COptionModeData* s = GetSettings();
    if (!s)
        return;
    const int oldShowType = m_nShowType;
    m_nShowType = s->m_showType >= 1 && s->m_showType <= 4 ? s->m_showType : 1;
    if (oldShowType == 4 && m_nShowType != 4)
        EndSpreadView();
    // The arbitrage columns compare a call with its put, so they are offered only while both sides
    // are shown.
    m_bArbitrage = s->m_showArbitrage && m_nShowType == 1;
    // Columns: the settings' fields, then the arbitrage columns.
    CUIntArray ids;
    const CUIntArray& titles = s->GetTitleID();
    for (INT_PTR i = 0; i < titles.GetSize(); ++i)
        if (titles[i] < 1000)
            ids.Add(titles[i]);
    // Must be worked out before SetColumnIDs replaces both arrays and before the four arbitrage
    // ids are added. The shown columns exceed the engine columns by the arbitrage columns: 10
    // against 6 gives 4, so turning arbitrage off (0) counts as a change although the quote fields
    // are the same.
    const BOOL changed = ColumnsChanged(ids) || (m_bArbitrage ? 4 : 0) != m_arrShownCols.GetSize() - m_arrEngineCols.GetSize();
    if (m_bArbitrage)
        for (UINT id = 1000; id <= 1003; ++id)
            ids.Add(id);
    // A pane on show whose columns change starts them afresh: computed
    // widths from the first column on. The first fill keeps what was saved.
    const BOOL onShow = IsReady() && m_pRowSet != nullptr;
    SetColumnIDs(ids, changed && onShow, changed && onShow);
}

// Splits the ids into two lists: the shown columns with all of them, and the engine columns
// without those from 1000 on, whose values the quote models do not supply. The widths and the
// scroll position are touched only when asked for.
void COptionPaneWnd::SetColumnIDs(const CUIntArray& ids, BOOL autoWidth, BOOL resetScroll)
{
    COptionModeData* s = GetSettings();
    // A sort on a column that goes is cleared.
    if (m_nSortColumn >= 0) {
        BOOL kept = FALSE;
        for (INT_PTR i = 0; i < ids.GetSize() && !kept; ++i)
            kept = static_cast<int>(ids[i]) == m_nSortColumn;
        if (!kept)
            ResetSort();
    }
    m_arrShownCols.RemoveAll();
    m_arrEngineCols.RemoveAll();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        m_arrShownCols.Add(ids[i]);
        if (ids[i] < 1000)
            m_arrEngineCols.Add(ids[i]);
    }
    if (!autoWidth && !resetScroll)
        return;
    if (s)
        s->SetGridAlign(1);
    m_gridCall.SetAlignMode(1);
    m_gridPut.SetAlignMode(1);
    m_gridSpread.SetAlignMode(1);
    if (resetScroll) {
        m_gridCall.ResetScroll();
        m_gridPut.ResetScroll();
        if (s)
            s->SetFirstCol(0);
    }
    // Automatic widths: no saved widths, the columns take what their titles
    // and values need.
    if (autoWidth && s) {
        // Empty lists match no column count, so RecalcColumns falls back to the computed widths.
        s->SetCallGridColWidth(CUIntArray());
        s->SetPutGridColWidth(CUIntArray());
    }
}

BOOL COptionPaneWnd::ColumnsChanged(const CUIntArray& ids) const { return !SameIdList(ids, m_arrEngineCols); }

// Needs a row set. The copy in the group matters because BuildRowSet takes the top row from there
// whenever it makes the row set again.
void COptionPaneWnd::SetTopRow(int top)
{
    // The row set's top and the one kept with its month (or strike).
    m_pRowSet->nTopRow = top;
    if (m_nType == 1) {
        if (COptionMonth* m = m_series.MonthAt(m_nMonthSel))
            m->nTopRow = top;
    } else if (COptionStrikeGroup* g = m_series.StrikeAt(m_nStrikeSel)) {
        g->nTopRow = top;
    }
}

void COptionPaneWnd::InitialUpdate()
{
    // Runs once; later changes come through ApplyModeData.
    if (IsReady())
        return;
    m_poolMain.Init("");
    m_poolSpot.Init("");
    m_poolContracts.Init("");
    if (CColorSet* scheme = GetColorSet(); scheme && m_sbVert.GetSafeHwnd())
        m_sbVert.ColorSetChange(scheme->GetStyle() % 3);
    CPaneWnd::InitialUpdate();
    // The option products' table (loaded when the service has not sent it yet).
    CStockKey::GetInfoArray(17);
    // Comes before the combos and Reload, which depend on the product, the grouping and the
    // columns it sets.
    TakeSettings();
    m_bMenuOpen = FALSE;
    m_bRefreshPending = FALSE;
    ApplyComboFonts();
    ApplyComboColors();
    if (COptionModeData* s = GetSettings()) {
        s->SetGridAlign(1);
        if (s->GetFirstCol() < 0)
            s->SetFirstCol(0);
        // The grids come back scrolled to the stored first column.
        for (COptionQuoteGridWnd* grid : {&m_gridCall, &m_gridPut}) {
            grid->SetAlignMode(1);
            grid->SetScrollColumn(s->GetFirstCol());
        }
    }
    if (m_pToolTip && m_cbMonth.GetSafeHwnd()) {
        CString tip;
        tip.LoadString(m_nType == 2 ? 43404 : 43403);
        m_pToolTip->UpdateTipText(tip.GetString(), &m_cbMonth);
    }
    FillSideCombos();
    // The product list, and the product the stored group choice names.
    EnsureProductCombo();
    // The remembered series and its first row come back.
    Reload(TRUE, TRUE, TRUE, TRUE, TRUE);
    // Needs the rows and the page size, both of which Reload has produced by now.
    CentreATMRow();
    InitQuotePanel();
    RefreshAll();
}

void COptionPaneWnd::ApplyModeData(CModeData* data)
{
    // The guard keeps the record from being copied onto itself when the caller passes the pane's
    // own.
    if (COptionModeData* s = GetSettings(); s && data && data != s)
        s->CopyFrom(*data);
    // Before the first update the copied record is enough, as InitialUpdate reads it.
    if (!IsReady())
        return;
    // Taken before TakeSettings overwrites the member; the comparison below decides whether the
    // pane starts over.
    const CString oldSymbol = m_strSymbolID;
    TakeSettings();
    ApplyQuotePanelSettings();
    m_bCentred = FALSE;
    // Another product starts over at its default month; the same product
    // keeps the month and the rows on show.
    const BOOL newSymbol = oldSymbol != m_strSymbolID;
    Reload(newSymbol, TRUE, TRUE, !newSymbol, FALSE);
    SyncProductCombo(GetSettings());
    ResetSideCombo();
    Layout();
    CentreATMRow();
    RefreshAll();
}

void COptionPaneWnd::GetPaneTitle(CString* out, BOOL /*withSymbol*/)
{
    if (!out)
        return;
    // The mode's name, after the product's name in the option product table.
    *out = GetModeName();
    const CArray<CStringArray>* table = CStockKey::GetInfoArray(17);
    for (INT_PTR i = 0; table && i < table->GetSize(); ++i) {
        const CStringArray& row = (*table)[i];
        // The fifth cell of a table row is matched with the product id and the fourth holds the
        // name to show. Without a match the title is the mode's name alone.
        if (row.GetSize() > 4 && row[4].CompareNoCase(m_strSymbolID) == 0 && !row[3].IsEmpty()) {
            *out = row[3] + " " + *out;
            break;
        }
    }
}

// A repaint that fell due while painting was held is made up on release, unless the context menu
// is still open.
void COptionPaneWnd::HoldRepaint(BOOL hold)
{
    CPaneWnd::HoldRepaint(hold);
    if (!hold && m_bRefreshPending && !m_bMenuOpen)
        RefreshAll();
}

// ---- loading ----

BOOL COptionPaneWnd::LoadSeries(BOOL newSymbol, BOOL reset)
{
    // A new product empties the main pool first, so that the quotes of the old product, its
    // futures and its index do not stay subscribed through it.
    if (newSymbol) {
        m_poolMain.ClearPoolStockKey();
        if (!m_strSymbolID.IsEmpty())
            m_poolMain.AddPoolStockKey(m_strSymbolID, false, true, true);
    }
    CStockKey* product = m_strSymbolID.IsEmpty() ? nullptr : m_poolMain.GetPoolStockKey(m_strSymbolID.GetString());
    if (!product)
        return FALSE;
    CString futures;
    product->GetExtAttrField(EXTATTR_LINKED_FUTURES, "V1", futures);
    m_strFuturesID = futures;
    // Maps the id under which the futures is quoted to the id the product names. It has an entry
    // only when the two differ, and then both are put into the pool.
    m_mapReadID.clear();
    if (!m_strFuturesID.IsEmpty()) {
        m_poolMain.AddPoolStockKey(m_strFuturesID, false, true, true);
        if (CStockKey* f = m_poolMain.GetPoolStockKey(m_strFuturesID.GetString())) {
            const CString readId = f->GetReadID();
            if (!readId.IsEmpty() && readId.CompareNoCase(m_strFuturesID) != 0) {
                m_mapReadID[readId] = m_strFuturesID;
                m_poolMain.AddPoolStockKey(readId, false, true, true);
            }
        }
    }
    m_strSpotID = product->GetSpotID();
    if (!m_strSpotID.IsEmpty())
        m_poolMain.AddPoolStockKey(m_strSpotID, false, true, true);
    // Neither the product nor its list changes, so the contract ids already collected stay and
    // only the futures choice is refilled.
    if (!newSymbol && !reset) {
        FillFuturesCombo();
        return TRUE;
    }
    CStringArray ids;
    // The product's own contracts decide whether it can be shown; the
    // contracts of the products it names as related follow them.
    const BOOL ok = g_pStockMgr && g_pStockMgr->GetRelationIDs(m_strSymbolID, 4, ids) && ids.GetSize() > 0;
    CollectRelatedContracts(product, ids);
    m_mapContractIDs.clear();
    // Gives each contract id its position in the list; an id that occurs twice keeps the later
    // position.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        m_mapContractIDs[ids[i]] = static_cast<int>(i);
    m_arrProductIDs.Copy(ids);
    FillFuturesCombo();
    return ok;
}

// newSymbol or newList renews the subscribed product and rebuild regroups its contracts.
// keepCombos leads to the remembered group and top row instead of the default ones, and quiet
// leaves the frame's tabs alone on success. FALSE means that the product has no contracts to show.
BOOL COptionPaneWnd::Reload(BOOL newSymbol, BOOL rebuild, BOOL newList, BOOL keepCombos, BOOL quiet)
{
    if (newSymbol || rebuild) {
        // Dropped before FreeSeries, because its rows point into the series.
        m_pRowSet.reset();
        m_series.FreeSeries();
        if (!keepCombos) {
            if (m_cbMonth.GetSafeHwnd())
                m_cbMonth.ResetContent();
            if (m_cbSpreadMonth.GetSafeHwnd())
                m_cbSpreadMonth.ResetContent();
        }
        KillTimer(kHighlightTimer);
    }
    if (!LoadSeries(newSymbol || newList, newSymbol || rebuild)) {
        // The pane stays empty: frame, header and controls without rows.
        RefreshFrameTabs();
        m_arrVisibleIDs.RemoveAll();
        Layout();
        RecalcColumns();
        m_spreadRows.clear();
        HandSpreadRowsToGrid();
        RefreshAll();
        return FALSE;
    }
    if (rebuild) {
        m_series.BuildContracts(m_arrProductIDs);
        // The order matters: the combo settles which group is selected, EnsureSorted sorts that
        // group, and SelectAndShow copies it into the row set.
        FillGroupCombo();
        EnsureSorted();
        ResetSort();
        SelectAndShow(!keepCombos, !keepCombos);
        SetTimer(kHighlightTimer, 500, nullptr);
    }
    if (!quiet)
        RefreshFrameTabs();
    return TRUE;
}

// The combo was created without CBS_SORT, so item n is month or strike n of m_series and its
// selection can be used directly as an index.
void COptionPaneWnd::FillGroupCombo()
{
    if (!m_cbMonth.GetSafeHwnd())
        return;
    m_cbMonth.ResetContent();
    if (m_nType == 1) {
        m_nMonthSel = m_series.FindStandardMonth(0);
        for (const auto& m : m_series.Months()) {
            const int item = m_cbMonth.AddString(m->Label());
            m_cbMonth.SetItemData(item, kMonthItemData);
        }
    } else {
        m_nStrikeSel = 0;
        for (const auto& g : m_series.Strikes()) {
            const int item = m_cbMonth.AddString(CString(g->szStrike));
            m_cbMonth.SetItemData(item, kStrikeItemData);
        }
    }
    // Replaces the default selection set above when the record names a group that still exists.
    RestoreActiveItem();
    const int sel = m_nType == 1 ? m_nMonthSel : m_nStrikeSel;
    m_cbMonth.SetCurSel(sel);
    m_cbMonth.SetCurSelString("");
    m_cbMonth.Invalidate(FALSE);
    FillSpreadMonthCombo();
}

// The choice is stored as the view's number and the label, for example 2,17000 for a strike.
// Without a selected group the stored text stays as it was.
void COptionPaneWnd::SaveActiveItem()
{
    COptionModeData* s = GetSettings();
    if (!s)
        return;
    CString text;
    if (m_nType == 1) {
        if (const COptionMonth* m = m_series.MonthAt(m_nMonthSel))
            text.Format("%d,%s", 1, m->Label().GetString());
    } else if (const COptionStrikeGroup* g = m_series.StrikeAt(m_nStrikeSel)) {
        text.Format("%d,%s", 2, g->szStrike);
    }
    if (!text.IsEmpty()) {
        s->SetActiveItem(text);
        SetPageModified(2, 0, 0);
    }
}

void COptionPaneWnd::RestoreActiveItem()
{
    COptionModeData* s = GetSettings();
    if (!s)
        return;
    const CString text = GetActiveItemText(s);
    const int comma = text.Find(',');
    int found = -1;
    // A choice stored in the other view does not count: 2,17000 is passed over while the pane
    // groups by month.
    if (comma > 0 && std::atoi(text.Left(comma)) == m_nType) {
        const CString label = text.Mid(comma + 1);
        found = m_nType == 1 ? m_series.FindMonth(label) : m_series.FindStrike(label);
    }
    if (found >= 0) {
        (m_nType == 1 ? m_nMonthSel : m_nStrikeSel) = found;
        return;
    }
    // A remembered series that no longer exists gives way to the first
    // monthly series, which is remembered instead.
    if (m_nType == 1)
        m_nMonthSel = m_series.FindStandardMonth(0);
    else
        m_nStrikeSel = m_series.Strikes().empty() ? -1 : 0;
    SaveActiveItem();
}

// Appends the top row to the active item: 2,17000 with top row 12 is kept as 2,17000,12. A
// transposed view is left out, because there the scroll bar moves over fields and not over
// contracts.
void COptionPaneWnd::SaveScrollPos()
{
    COptionModeData* s = GetSettings();
    if (!s || !m_pRowSet || m_bTransposed)
        return;
    CString text;
    text.Format("%s,%d", GetActiveItemText(s).GetString(), GetTopRow());
    s->SetScrollPosInfo(text);
}

void COptionPaneWnd::EnsureSorted()
{
    // Nothing is chosen while the combo is empty or shows no item.
    if (m_cbMonth.GetSafeHwnd() && (m_cbMonth.GetCount() == 0 || m_cbMonth.GetCurSel() < 0))
        return;
    // Only the selected group is sorted; another one gets its turn when it is selected.
    // BuildRowSet copies the order, so sorting has to come first.
    if (m_nType == 1) {
        if (COptionMonth* m = m_series.MonthAt(m_nMonthSel))
            m_series.SortMonth(*m, m_bStrikeAscending);
    } else if (COptionStrikeGroup* g = m_series.StrikeAt(m_nStrikeSel)) {
        m_series.SortStrikeGroup(*g);
    }
}

// Copies the group's contract pointers, so the row set can have an order of its own while m_series
// keeps the contracts. FALSE leaves the pane without a row set, which the other methods take as no
// rows.
BOOL COptionPaneWnd::BuildRowSet()
{
    m_pRowSet.reset();
    auto rows = std::make_unique<COptionRowSet>();
    if (m_nType == 1) {
        const COptionMonth* m = m_series.MonthAt(m_nMonthSel);
        if (!m)
            return FALSE;
        rows->strLabel = m->szMonth;
        rows->nTopRow = m->nTopRow;
        rows->arrCalls = m->arrCalls;
        rows->arrPuts = m->arrPuts;
    } else {
        const COptionStrikeGroup* g = m_series.StrikeAt(m_nStrikeSel);
        if (!g)
            return FALSE;
        rows->strLabel = g->szStrike;
        rows->nTopRow = g->nTopRow;
        rows->arrCalls = g->arrCalls;
        rows->arrPuts = g->arrPuts;
    }
    m_pRowSet = std::move(rows);
    BuildSpreadRows();
    return TRUE;
}

// reset goes back to the default month or first strike. Without it the remembered top row of the
// group is looked up. resort without reset is the change to another group, for which all rows are
// subscribed and not just those on show.
void COptionPaneWnd::SelectAndShow(BOOL reset, BOOL resort)
{
    if (m_cbMonth.GetSafeHwnd() && m_cbMonth.GetCount() > 0) {
        // A reference, so that RestoreActiveItem, which sets the member, also changes what is
        // tested below.
        int& sel = m_nType == 1 ? m_nMonthSel : m_nStrikeSel;
        if (sel < 0) {
            // Nothing chosen yet: the remembered choice, when it is listed.
            RestoreActiveItem();
            if (sel >= 0 && sel < m_cbMonth.GetCount())
                m_cbMonth.SetCurSel(sel);
            SyncSpreadMonthCombo();
        } else if (reset) {
            // Starting over: the default month (the first strike).
            m_nStrikeSel = 0;
            m_nMonthSel = m_series.FindStandardMonth(0);
            SaveActiveItem();
            m_cbMonth.SetCurSel(m_nType == 1 ? m_nMonthSel : 0);
            SyncSpreadMonthCombo();
        }
    }
    if (reset || resort)
        EnsureSorted();
    BuildRowSet();
    if (!reset && m_pRowSet) {
        // The remembered first row of this series ("key,row", the key as
        // the active item's text of this view).
        COptionModeData* s = GetSettings();
        // Kept as the month reads in this view (SaveScrollPos).
        const CString key = s ? GetActiveItemText(s) : CString();
        const CString info = s ? s->GetScrollPosInfo() : CString();
        // Finds the stored row behind its key. With the key 2,17000 and the stored text 2,17000,12
        // the match is at 0, the key has 7 characters, and the text from 8 on is 12. A text stored
        // for another group does not match and leaves the top row alone.
        const int at = key.IsEmpty() ? -1 : info.Find(key + ",");
        if (at >= 0 && info.GetLength() > at + key.GetLength() + 1)
            m_pRowSet->nTopRow = std::max(0, std::atoi(info.Mid(at + key.GetLength() + 1)));
    }
    SubscribeFutures();
    // The column step measures the middle width and the row height, Layout turns them into the
    // page size, and the page size decides which rows are subscribed next.
    RecalcColumns();
    Layout();
    // The underlyings of the previous rows are dropped; SubscribeSpots adds those of the new ones.
    m_poolSpot.ClearPoolStockKey();
    SubscribeVisibleRows(reset || !resort);
    SubscribeSpots();
    BuildEngines(TRUE, FALSE);
    if (m_nAscending)
        SortRowsByColumn();
    SendContractsToQuotePanel(TRUE, TRUE);
}

void COptionPaneWnd::SelectGroup(int index)
{
    const int count = m_nType == 1 ? static_cast<int>(m_series.Months().size())
                                   : static_cast<int>(m_series.Strikes().size());
    // Choosing the group already on show does nothing, so its sort and scroll position survive.
    if (index < 0 || index >= count || index == GetGroupSel())
        return;
    (m_nType == 1 ? m_nMonthSel : m_nStrikeSel) = index;
    if (m_cbMonth.GetSafeHwnd())
        m_cbMonth.SetCurSel(index);
    SaveActiveItem();
    ResetSort();
    SelectAndShow(FALSE, TRUE);
    // The new group starts at the top, and clearing m_bCentred lets the money row be centred once
    // more.
    if (m_pRowSet)
        m_pRowSet->nTopRow = 0;
    m_bCentred = FALSE;
    CentreATMRow();
    RefreshAll();
}

void COptionPaneWnd::OnSelMonth()
{
    const int sel = m_cbMonth.GetCurSel();
    if (sel < 0)
        return;
    m_cbMonth.SetCurSelString("");
    m_cbMonth.Invalidate(FALSE);
    // The spread grid's month choice shows the same month (its first when
    // that month is weekly, which it does not list).
    if (m_nType == 1 && m_cbSpreadMonth.GetSafeHwnd() && m_cbSpreadMonth.GetCount() > 0) {
        CString text;
        m_cbMonth.GetLBText(sel, text);
        const int twin = FindComboItem(&m_cbSpreadMonth, text);
        m_cbSpreadMonth.SetCurSel(twin >= 0 ? twin : 0);
        m_cbSpreadMonth.SetCurSelString("");
        m_cbSpreadMonth.Invalidate(FALSE);
    }
    if (sel == GetGroupSel())
        return;
    // Gives the keyboard back to the pane, so the arrow keys no longer change the combo.
    SetFocus();
    SelectGroup(sel);
}

// The last page may be short: 25 rows, a page of 20 and a top row of 10 leave 15.
int COptionPaneWnd::GetVisibleRowCount() const
{
    if (!m_pRowSet)
        return 0;
    return std::max(0, std::min(m_nPageRows, m_pRowSet->GetRowCount() - GetTopRow()));
}

// row counts in the whole row set, not from the top of the page, and is null outside it. Row n of
// the calls and row n of the puts belong together.
COptContract* COptionPaneWnd::GetContract(int row, BOOL callSide) const
{
    if (!m_pRowSet || row < 0 || row >= m_pRowSet->GetRowCount())
        return nullptr;
    return callSide ? m_pRowSet->arrCalls[static_cast<size_t>(row)] : m_pRowSet->arrPuts[static_cast<size_t>(row)];
}

// ---- the money ----

CString COptionPaneWnd::GetAtTheMoneyStrike() const
{
    // The months of one strike have no money strike (the spread view reads
    // strikes).
    if (!m_pRowSet || (m_nType == 2 && m_nShowType != 4))
        return CString();
    // The price has to be present, positive and not shown as --; otherwise there is no money
    // strike and the result is empty.
    CStockKey* spot = m_strSpotID.IsEmpty() ? nullptr : m_poolMain.GetPoolStockKey(m_strSpotID.GetString());
    CString text;
    const int value = spot ? spot->GetFieldString(FID_PRICE, text, 0) : static_cast<int>(QV_MISSING);
    if (value == static_cast<int>(QV_MISSING) || value <= 0 || text == "--")
        return CString();
    const double price = std::atof(text);
    const BOOL calls = m_nShowType != 3;
    // With one side on show a row without a listed contract cannot be the money row. With both
    // sides the call row stands for its strike even when the call itself is not listed.
    const BOOL oneSide = m_nShowType == 2 || m_nShowType == 3;
    CString best;
    long long bestDistance = -1;
    for (int r = 0; r < m_pRowSet->GetRowCount(); ++r) {
        COptContract* c = GetContract(r, calls);
        if (!c || (oneSide && c->nIndex < 0))
            continue;
        CString strike = c->key.szStrike;
        if (m_nType == 2) {
            strike.Format("%d/%s", c->key.nYear, c->key.szMonth);
            if (std::strcmp(c->key.szWeek, "W6") != 0)
                strike += c->key.szWeek;
        }
        // The distance in whole points; the first of equal distances stays.
        const long long distance = std::llabs(static_cast<long long>(std::trunc(std::atof(strike) - price)));
        // At a price of 17523.4 the strikes 17500 and 17550 are 23 and 26 points away, so 17500 is
        // taken. At exactly 17525 both are 25 away and the row that comes first keeps its place.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = strike;
        }
    }
    return best;
}

int COptionPaneWnd::GetATMRow() const
{
    if (!m_pRowSet || m_nType != 1)
        return -1;
    CStockKey* spot = m_strSpotID.IsEmpty() ? nullptr : m_poolMain.GetPoolStockKey(m_strSpotID.GetString());
    if (!spot)
        return -1;
    CString text;
    // The first of the two fields with a usable value decides; the second serves while the first
    // has none.
    for (int field : {48, 6}) {
        const int v = spot->GetFieldString(field, text, 0);
        if (v != static_cast<int>(QV_MISSING) && v > 0 && text != "--")
            return COptionSeries::GetATMRow(*m_pRowSet, std::atof(text));
    }
    return -1;
}

BOOL COptionPaneWnd::IsAtmContractFlagged() const
{
    const CString atm = GetAtTheMoneyStrike();
    if (atm.IsEmpty() || !m_pRowSet)
        return FALSE;
    // The first call row of the money strike decides.
    for (int r = 0; r < m_pRowSet->GetRowCount(); ++r) {
        COptContract* c = GetContract(r, TRUE);
        if (!c || atm != c->key.szStrike || c->nIndex < 0)
            continue;
        CStockKey* key = const_cast<COptionPaneWnd*>(this)->m_poolContracts.GetPoolStockKey(c->szSymbolID);
        // A contract that is not in the pool has no status, so a later row with the same strike
        // may answer instead.
        if (!key)
            continue;
        const int status = key->GetField(FID_STATUS);
        return status == QVSTATUS_PREOPEN || status == QVSTATUS_CLOSING_AUCTION;
    }
    return FALSE;
}

// Centres once. m_bCentred is set only after the scroll, so a call that comes too early, before a
// price or a page size is known, leaves the work to the next one. Rotation, or a list that fits on
// the page, needs no centring.
void COptionPaneWnd::CentreATMRow()
{
    if (m_nCycleMode || m_bCentred || !m_pRowSet || m_nPageRows <= 0 ||
        m_pRowSet->GetRowCount() <= m_nPageRows)
        return;
    const int atm = GetATMRow();
    if (atm < 0)
        return;
    ScrollToRow(COptionSeries::CentredTop(atm, m_nPageRows, m_pRowSet->GetRowCount()));
    m_bCentred = TRUE;
}

// One entry point for the three views: the spread grid scrolls its own list, the transposed view
// moves over fields, and the normal view over contracts. In the latter two the rows newly on show
// are subscribed and their engine rows built before the repaint.
void COptionPaneWnd::ScrollToRow(int top)
{
    if (!m_pRowSet)
        return;
    if (m_nShowType == 4) {
        ScrollSpreadToRow(top);
        return;
    }
    if (m_bTransposed) {
        // The scroll bar moves over the fields; the contracts stay.
        m_nFieldTop = std::clamp(top, 0, std::max(0, GetGridRowCount() - m_nPageRows));
        UpdateScrollBar();
        SubscribeVisibleRows(TRUE);
        SubscribeSpots();
        BuildEngines(FALSE, FALSE);
        if (m_bMenuOpen) {
            m_bRefreshPending = TRUE;
            return;
        }
        InvalidateRect(&m_rcMiddle, FALSE);
        m_gridCall.Invalidate(FALSE);
        m_gridPut.Invalidate(FALSE);
        return;
    }
    // The limit keeps the last page full: with 30 rows and a page of 12 the top row goes no
    // further than 18.
    top = std::clamp(top, 0, std::max(0, m_pRowSet->GetRowCount() - m_nPageRows));
    SetTopRow(top);
    UpdateScrollBar();
    SaveScrollPos();
    RebuildRowButtons();
    UpdateRowTips();
    SubscribeVisibleRows(TRUE);
    SubscribeSpots();
    BuildEngines(FALSE, FALSE);
    // Painting waits while the context menu is open, but the subscriptions above are already in
    // place. The flag records the repaint still owed.
    if (m_bMenuOpen) {
        m_bRefreshPending = TRUE;
        return;
    }
    Invalidate(FALSE);
    m_gridCall.Invalidate(FALSE);
    m_gridPut.Invalidate(FALSE);
}

void COptionPaneWnd::RotatePage()
{
    if (m_bModalOpen || m_bHoldUpdates || !m_pRowSet)
        return;
    const int rows = GetGridRowCount();
    if (rows <= m_nPageRows)
        return;
    ScrollToRow(COptionSeries::NextRotationTop(GetGridFirstRow(), m_nPageRows, rows));
    // Counts as placed, so that CentreATMRow does not pull the page back to the money row.
    m_bCentred = TRUE;
}

BOOL COptionPaneWnd::IsTimerWorkAllowed() const
{
    // Only the pane of the main frame's active window works (a pane hosted
    // without a main frame always does), and never under its context menu.
    if (m_bMenuOpen)
        return FALSE;
    if (GetMainFrame() && !IsInActiveChildFrame(const_cast<COptionPaneWnd*>(this)))
        return FALSE;
    return TRUE;
}

void COptionPaneWnd::OnTimer(UINT_PTR id)
{
    // Timers other than these two belong to the base class.
    if (id != kRotationTimer && id != kHighlightTimer) {
        CPaneWnd::OnTimer(id);
        return;
    }
    if (!IsTimerWorkAllowed())
        return;
    // A repaint owed is done by this tick's work; one owed while updates or
    // painting are held is kept for their release.
    if (!m_bHoldUpdates && !IsHoldingRepaint())
        m_bRefreshPending = FALSE;
    if (id == kRotationTimer) {
        if (m_nCycleMode)
            RotatePage();
    } else if (!m_bHoldUpdates) {
        ExpireHighlights();
    }
}

void COptionPaneWnd::OnVScroll(UINT code, UINT pos, CScrollBar* /*bar*/)
{
    if (!m_pRowSet)
        return;
    int top = GetGridFirstRow();
    switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= m_nPageRows; break;
    case SB_PAGEDOWN: top += m_nPageRows; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = static_cast<int>(pos); break;
    case SB_TOP: top = 0; break;
    // Deliberately one page too far; the clamp below brings it back to the last full page.
    case SB_BOTTOM: top = GetGridRowCount(); break;
    default: return;
    }
    // From the first scroll on, the position is the user's and is no longer centred automatically.
    m_bCentred = TRUE;
    // The scroll leaves no middle cell lit; the keys go on to the pane.
    if (m_bHotCell) {
        m_bHotCell = FALSE;
        InvalidateCell(m_rcHotCell);
    }
    if (GetSafeHwnd() && ::GetFocus() != m_hWnd)
        SetFocus();
    // A scroll that does not move the rows changes nothing.
    const int total = GetGridRowCount();
    const int clamped = std::clamp(top, 0, std::max(0, total - m_nPageRows));
    if (clamped == GetGridFirstRow())
        return;
    ScrollToRow(clamped);
}

void COptionPaneWnd::UpdateScrollBar()
{
    if (!m_sbVert.GetSafeHwnd())
        return;
    const int rows = GetGridRowCount();
    // Fewer fields than before keep the last page full.
    if (m_bTransposed)
        m_nFieldTop = std::clamp(m_nFieldTop, 0, std::max(0, rows - std::max(m_nPageRows, 1)));
    // A top row too near the end moves back so that the last page is full.
    if (m_pRowSet && !m_bTransposed && m_nShowType != 4 && m_nPageRows > 0) {
        const int top = m_pRowSet->nTopRow;
        // With 30 rows, a page of 12 and a top row of 25 only 5 rows would be left, so the top row
        // goes back to 18. This happens when the window grows or the group gets shorter.
        if (top > 0 && rows - top < m_nPageRows) {
            SetTopRow(std::max(0, rows - m_nPageRows));
            UpdateRowTips();
        }
    }
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // Windows lets the thumb go to nMax - nPage + 1: 30 rows and a page of 12 give 29 - 12 + 1 =
    // 18, the same limit as in ScrollToRow. SIF_DISABLENOSCROLL greys the bar out instead of
    // hiding it when everything fits.
    info.nMax = std::max(0, rows - 1);
    info.nPage = static_cast<UINT>(std::max(m_nPageRows, 1));
    info.nPos = std::max(0, GetGridFirstRow());
    info.nTrackPos = info.nPos;
    m_sbVert.SetScrollInfo(&info, TRUE);
    SaveScrollPos();
    // Rotation runs from this page on: the money row is not centred over it.
    if (m_nCycleMode && m_pRowSet && m_nPageRows > 0 && rows > m_nPageRows)
        m_bCentred = TRUE;
    SyncCycleButton();
}

// ---- columns and layout ----

const char* COptionPaneWnd::ValueTemplate(UINT id)
{
    // Sample texts that give a column its least width, so that it does not jump while quotes
    // change. ValueColumnWidth widens it when a text on show needs more.
    switch (id) {
    case 37: case 52: case 272: case 273: return "999999";
    case 51: return "999";
    case 78: return "999.999";
    case 79: return "+99.99";
    case 114: return "9999.99";
    case 137: case 138: case 139: case 140: case 141: case 142:
    case 145: case 146: case 147: case 148: return "99.9999";
    case 144: return "9.9999";
    case 151: return "+9999.99";
    case 1000: case 1001: case 1002: case 1003: return "9999999";
    default: return "999.99";
    }
}

// Adds eight tenths of a full-width character as margin: with a character of 20 pixels the title
// gets 16 more.
int COptionPaneWnd::HeaderTextWidth(UINT id) const
{
    CFontRef* text = GetTextFont();
    return TextWidth(text, GetColumnTitle(id)) + TextWidth(text, "國") * 8 / 10;
}

int COptionPaneWnd::TextCellWidth(const CString& cell) const
{
    CFontRef* text = GetTextFont();
    return TextWidth(text, m_bTransposed ? CString("9999999") : cell) + TextWidth(text, "國") * 8 / 10;
}

// The widest of the template and the texts of the subscribed rows, plus half a digit and 4 pixels.
// With 8-pixel digits a text of 56 pixels makes a column of 64. It depends on m_arrVisibleIDs, so
// it gives little more than the template before the first subscription.
int COptionPaneWnd::ValueColumnWidth(UINT id)
{
    CFontRef* digit = GetDigitFont();
    int widest = TextWidth(digit, ValueTemplate(id));
    // The texts on show may be wider than the template.
    for (INT_PTR i = 0; i < m_arrVisibleIDs.GetSize(); ++i) {
        CStockKey* key = m_poolContracts.GetPoolStockKey(m_arrVisibleIDs[i].GetString());
        if (!key)
            continue;
        CString cell;
        if (id == 1) {
            cell = key->GetID();
        } else if (id == 2) {
            cell = key->GetName();
        } else if (id >= 1000 && id <= 1003) {
            cell = "99999";
        } else if (id == 79) {
            CString raw;
            if (key->GetFieldString(79, raw, 0) != static_cast<int>(QV_MISSING) && raw != "--")
                cell.Format("%.2f", std::atof(raw));
        } else {
            key->GetFieldString(static_cast<int>(id), cell, 0);
            // The added character is only measured and leaves room beside the value.
            if (id == 48)
                cell += "s";
            else if (id == 78)
                cell += "8";
        }
        widest = std::max(widest, TextWidth(digit, cell));
        // The code and the name may be painted in the text font.
        if (id == 1 || id == 2)
            widest = std::max(widest, TextWidth(GetTextFont(), cell));
    }
    return widest + TextWidth(digit, "0") / 2 + 4;
}

// The strike when grouped by month; otherwise the month, such as 2024/06, followed by its week
// unless that is W6. GetAtTheMoneyStrike builds its month texts by the same rule.
CString COptionPaneWnd::MiddleLabel(const COptContract& c) const
{
    if (m_nType == 1)
        return c.key.szStrike;
    CString label;
    label.Format("%d/%s", c.key.nYear, c.key.szMonth);
    if (std::strcmp(c.key.szWeek, "W6") != 0)
        label += c.key.szWeek;
    return label;
}

int COptionPaneWnd::ComputeMiddleWidth()
{
    CFontRef* digit = GetDigitFont();
    CFontRef* text = GetTextFont();
    COptionModeData* s = GetSettings();
    // Room for one row button on either side of the label.
    const int p = 2 * GetRowButtonWidth();
    int r = 0;
    if (m_nType == 1 || (s && s->m_fieldType == 1)) {
        r = std::max(TextWidth(text, "國國: 9999國"), TextWidth(digit, "0000/00W0 ") + 30);
        if (TextWidth(digit, m_strMonthText) + p >= r)
            r = TextWidth(digit, m_strMonthText) + p;
    } else {
        r = std::max(TextWidth(text, CStrUtil::LoadResourceString(43404)), TextWidth(digit, "0000 ") + 30);
        if (TextWidth(digit, "0000/00 ") + p >= r)
            r = TextWidth(digit, "0000/00 ") + p;
    }
    if (m_bTransposed)
        for (INT_PTR i = 0; i < m_arrMonthLabels.GetSize(); ++i)
            r = std::max(r, TextWidth(digit, m_arrMonthLabels[i]) + p);
    // Nothing on show is cut: the widest strike (or month with its week)
    // between the row buttons, and the days cell.
    if (m_pRowSet && !m_bTransposed) {
        for (COptContract* c : m_pRowSet->arrCalls)
            r = std::max(r, TextWidth(digit, MiddleLabel(*c)) + p + 8);
    }
    // Measured with 999 days, so the column keeps its width as the count goes down.
    if (m_nType == 1) {
        CString days;
        days.Format(CStrUtil::LoadResourceString(51808).GetString(), 999);
        r = std::max(r, TextWidth(text, days) + 10);
    }
    return r;
}

void COptionPaneWnd::RecalcColumns()
{
    CFontRef* digit = GetDigitFont();
    CFontRef* text = GetTextFont();
    auto widthOf = [&](UINT id) { return std::max(ValueColumnWidth(id), HeaderTextWidth(id)); };
    CUIntArray callCols, putCols;
    std::vector<int> callWidths, putWidths;
    for (INT_PTR i = 0; i < m_arrShownCols.GetSize(); ++i) {
        const UINT id = m_arrShownCols[i];
        const int w = widthOf(id);
        // The arbitrage columns go to the put grid alone: six quote fields with arbitrage make 6
        // call columns and 10 put columns.
        if (id < 1000) {
            callCols.Add(id);
            callWidths.push_back(w);
        }
        putCols.Add(id);
        putWidths.push_back(w);
    }
    // Widths the user dragged are kept while the columns stay the same
    // (automatic widths off); otherwise the columns take what they need.
    std::vector<int> keptCall = callWidths, keptPut = putWidths;
    BOOL autoWidth = TRUE;
    if (COptionModeData* s = GetSettings()) {
        const CUIntArray& savedCall = s->GetCallGridColWidth();
        // Saved widths are taken only if both lists match the number of columns; one mismatch
        // sends both grids back to the computed widths. A saved width below 16 pixels is raised to
        // 16, so that a column cannot vanish.
        const CUIntArray& savedPut = s->GetPutGridColWidth();
        if (savedCall.GetSize() == static_cast<INT_PTR>(callWidths.size()) &&
            savedPut.GetSize() == static_cast<INT_PTR>(putWidths.size())) {
            autoWidth = FALSE;
            for (size_t i = 0; i < keptCall.size(); ++i)
                keptCall[i] = std::max(16, static_cast<int>(savedCall[static_cast<INT_PTR>(i)]));
            for (size_t i = 0; i < keptPut.size(); ++i)
                keptPut[i] = std::max(16, static_cast<int>(savedPut[static_cast<INT_PTR>(i)]));
        }
    }
    if (!m_bTransposed) {
        m_gridCall.SetAutoWidth(autoWidth);
        m_gridPut.SetAutoWidth(autoWidth);
        m_gridCall.SetColumns(callCols, callWidths, keptCall);
        m_gridPut.SetColumns(putCols, putWidths, keptPut);
    }
    // The taller font decides, so neither is cut: heights of 16 and 14 give rows of 20 pixels.
    const int rowHeight = std::max(TextHeight(digit), TextHeight(text)) + 4;
    m_gridCall.SetMetrics(rowHeight + 2, rowHeight);
    m_gridPut.SetMetrics(rowHeight + 2, rowHeight);
    m_nMiddleWidth = ComputeMiddleWidth();
    if (m_bTransposed)
        BuildTransposedColumns();
    SetupSpreadColumns();
}

void COptionPaneWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A minimized or empty window has no page to lay out, and before InitialUpdate there are no
    // rows.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !IsReady())
        return;
    // The new height changes how many rows fit, so the layout comes first and the rows newly on
    // show are subscribed after it.
    Layout();
    SubscribeVisibleRows(TRUE);
    SubscribeSpots();
    BuildEngines(FALSE, FALSE);
    // The first size with whole rows is where the money row can be centred.
    CentreATMRow();
    RefreshAll();
}

// Works from the top down: the title line, the header band and the body, then the split of the
// body into call side, middle column and put side. The child windows are placed last, from those
// rectangles. RecalcColumns must have set the middle width and the row height before.
void COptionPaneWnd::Layout()
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    // With the quote panel the frame keeps a wider margin.
    m_rcFrame = client;
    const int inset = m_bShowQuote && m_nShowType != 4 ? 3 : 1;
    m_rcFrame.DeflateRect(inset, inset);
    CFontRef* text = GetTextFont();
    CFontRef* digit = GetDigitFont();
    COptionModeData* s = GetSettings();
    CFontRef* larger = s ? s->GetLargerFont(0) : nullptr;
    CFontRef* largerDigit = s ? s->GetLargerFont(2) : nullptr;
    const int line = TextHeight(text) + 2;
    // The controls' height: the product combo's, at least a text line and 4.
    int h = 0;
    if (m_cbProduct.GetSafeHwnd()) {
        CRect combo;
        m_cbProduct.GetClientRect(&combo);
        h = combo.Height();
    }
    if (h <= line + 4)
        h = line + 4;
    const int titleHeight = std::max({h, TextHeight(larger) + 2, TextHeight(digit) + 2});
    const int headerHeight = h > line + 6 ? h : line + 6;
    // The title line starts after the combo slots at its left.
    const BOOL productShown = m_cbProduct.GetSafeHwnd() && m_cbProduct.GetCount() > 0;
    const int slots = productShown ? m_nLeftCombos : 0;
    m_rcTitle = CRect(slots < 1 ? m_rcFrame.left : m_rcFrame.left + kComboSlotWidth * slots + 5, m_rcFrame.top,
                      m_rcFrame.right, m_rcFrame.top + titleHeight + 2);
    if (m_rcTitle.right < m_rcTitle.left)
        m_rcTitle.right = m_rcTitle.left;
    m_rcTitleText.SetRectEmpty();
    // Trading halted at the money: the caption comes first on the title line.
    if (IsAtmContractFlagged() && s && largerDigit) {
        // Measured in the larger digit font, and never narrower than the
        // bold larger text font that paints it.
        const CString caption = CStrUtil::LoadResourceString(43460);
        m_rcTitleText = m_rcTitle;
        const int width = std::max({TextWidth(largerDigit, caption), TextWidth(larger, caption), GetTitleCaptionWidth()});
        // The caption takes the left end of the title line and the line itself then starts 12
        // pixels after it, which also moves the quote strips to the right.
        m_rcTitleText.right = std::min(m_rcTitle.right, m_rcTitle.left + width);
        m_rcTitle.left = std::min(m_rcTitle.right, m_rcTitleText.right + 12);
    }
    if (m_nShowType == 4)
        LayoutSpreadControls();
    else
        HideSpreadControls();
    m_rcBody = m_rcFrame;
    m_rcBody.top = m_rcTitle.bottom + (m_nShowType == 4 ? 1 : headerHeight + 1);
    if (m_rcBody.bottom < m_rcBody.top)
        m_rcBody.bottom = m_rcBody.top;
    // May take a part of the body for the quote panel, so the frame's bottom is set from the body
    // afterwards.
    LayoutQuotePanel(&m_rcBody);
    m_rcFrame.bottom = m_rcBody.bottom + 1;
    if (m_nShowType == 4) {
        PlaceCombos();
        LayoutQuoteStrips();
        LayoutSpreadBody(m_rcBody);
        return;
    }
    const int gridHeader = m_gridCall.GetHeaderHeight();
    const int rowHeight = std::max(1, m_gridCall.GetRowHeight());
    // Only whole rows count: a body of 500 pixels with a header of 22 and rows of 20 holds 478 /
    // 20 = 23. The row height is at least 1 so that the division holds.
    m_nPageRows = std::max(0, (m_rcBody.Height() - gridHeader) / rowHeight);
    const bool scrolls = m_pRowSet && m_nPageRows > 0 && m_nPageRows < GetGridRowCount();
    // The scroll bar's strip, unless the bare full screen puts it beyond the body.
    CRect area = m_rcBody;
    if (scrolls && !IsFullScreenBare(this))
        area.right -= kScrollWidth;
    // The split: call side, middle column, put side.
    const int a = m_nMiddleWidth;
    CRect callArea, putArea;
    if (m_nShowType == 1) {
        int side, rest = 0;
        // The put side carries the four arbitrage columns and therefore gets more room: with 1000
        // pixels and a middle of 100 the calls get 300 and the puts 600. Otherwise both get the
        // same, and a pixel left over goes to the middle: 1001 gives 450, 101 and 450.
        if (m_bArbitrage && !m_bTransposed) {
            side = std::max(0, (area.Width() - a) / 3);
        } else {
            side = std::max(0, (area.Width() - a) / 2);
            rest = std::max(0, area.Width() - 2 * side - a);
        }
        callArea = CRect(area.left, area.top, area.left + side, area.bottom);
        m_rcMiddle = CRect(callArea.right, area.top, callArea.right + a + rest, area.bottom);
        putArea = CRect(m_rcMiddle.right, area.top, area.right, area.bottom);
    } else {
        // With one side on show the middle column stands at the left edge and the side takes the
        // rest; the other rectangle stays empty, which hides its grid below.
        m_rcMiddle = CRect(area.left, area.top, area.left + a, area.bottom);
        CRect& sideArea = m_nShowType == 2 ? callArea : putArea;
        sideArea = CRect(m_rcMiddle.right, area.top, area.right, area.bottom);
    }
    m_gridCall.MoveWindow(&callArea, FALSE);
    m_gridCall.ShowWindow(callArea.IsRectEmpty() ? SW_HIDE : SW_SHOW);
    m_gridPut.MoveWindow(&putArea, FALSE);
    m_gridPut.ShowWindow(putArea.IsRectEmpty() ? SW_HIDE : SW_SHOW);
    // The header band over the sides and the middle.
    m_rcHeader = CRect(m_rcBody.left, m_rcTitle.bottom, area.right, m_rcTitle.bottom + headerHeight + 1);
    m_rcMiddleHeader = CRect(m_rcMiddle.left, m_rcHeader.top, m_rcMiddle.right, m_rcHeader.bottom);
    // Leaves the call header at least 32 pixels when the call side is very narrow.
    if (m_nShowType == 1 && m_rcMiddleHeader.left < m_rcHeader.left + 32)
        m_rcMiddleHeader.left = std::min(m_rcMiddleHeader.right, m_rcHeader.left + 32);
    m_rcCallHeader = callArea.IsRectEmpty() ? CRect() : CRect(m_rcHeader.left, m_rcHeader.top, m_rcMiddle.left,
                                                              m_rcHeader.bottom);
    m_rcPutHeader = putArea.IsRectEmpty() ? CRect() : CRect(m_rcMiddle.right, m_rcHeader.top, m_rcHeader.right,
                                                            m_rcHeader.bottom);
    // With calls only, the middle column stands to the left of them, so the header lies on its
    // right and not before it.
    if (m_nShowType == 2)
        m_rcCallHeader = CRect(m_rcMiddle.right, m_rcHeader.top, m_rcHeader.right, m_rcHeader.bottom);
    LayoutQuoteStrips();
    // Runs before the row buttons and tips, because it can move the top row.
    UpdateScrollBar();
    RebuildRowButtons();
    UpdateRowTips();
    ShowSideCombos();
    PlaceCombos();
    // Reads the positions of the grids and the month combo from their windows, so both must be in
    // place.
    PlaceCycleButtonAndScrollBar(scrolls);
    PlaceArrowButtons();
}

void COptionPaneWnd::PlaceCombos()
{
    // The product combo in the first slot of the title line.
    if (m_cbProduct.GetSafeHwnd()) {
        if (m_nLeftCombos > 0 && m_cbProduct.GetCount() > 0) {
            const BOOL corner = m_nShowType == 4 && !m_bShowQuote;
            const int x = corner ? 1 : 4;
            const int y = corner ? 1 : (m_rcTitle.Height() > 0 ? m_rcTitle.top : 4);
            m_cbProduct.MoveWindow(x, y, kComboSlotWidth, kComboDropHeight, FALSE);
            m_cbProduct.ShowWindow(SW_SHOW);
        } else {
            m_cbProduct.MoveWindow(0, 0, 0, 0, FALSE);
            m_cbProduct.ShowWindow(SW_HIDE);
        }
    }
    // The month (or strike) choice: hidden in the spread view.
    if (m_cbMonth.GetSafeHwnd()) {
        if (m_nShowType == 4) {
            m_cbMonth.MoveWindow(0, 0, 0, 0, FALSE);
            m_cbMonth.ShowWindow(SW_HIDE);
        } else {
            // By month it takes the middle header cell; by strike it stands on
            // the grids' title row, under the middle caption.
            CRect combo;
            if (m_nType == 1) {
                combo = CRect(m_rcMiddleHeader.left, m_rcMiddleHeader.top, m_rcMiddleHeader.left + m_nMiddleWidth,
                              m_rcMiddleHeader.bottom);
                // The middle header cell can be narrower than the middle column, and the combo
                // must not run into the put header.
                combo.right = std::min(combo.right, m_rcMiddleHeader.right);
            } else {
                const CRect header = GetGridHeaderRect();
                const int top = header.IsRectEmpty() ? m_rcBody.top : header.top;
                combo = CRect(m_rcMiddle.left, top, m_rcMiddle.right, top + m_gridCall.GetHeaderHeight());
            }
            combo.DeflateRect(1, 2);
            // The platform's combo keeps its field height; the height given is the list's.
            combo.bottom = combo.top + 200;
            m_cbMonth.MoveWindow(&combo, FALSE);
            m_cbMonth.ShowWindow(SW_SHOW);
        }
    }
    if (m_nShowType >= 1 && m_nShowType <= 3) {
        HideSpreadControls();
        PlaceSideCombos();
    }
}

CRect COptionPaneWnd::GetGridHeaderRect() const
{
    // Returns the title row in the pane's coordinates, taken from the put grid when only puts are
    // shown and from the call grid otherwise.
    const COptionQuoteGridWnd& grid = m_nShowType == 3 ? m_gridPut : m_gridCall;
    if (!grid.GetSafeHwnd())
        return CRect();
    CRect r = grid.GetHeaderRect();
    if (r.IsRectEmpty()) {
        // A hidden grid still has its header where it stands.
        CRect window;
        grid.GetWindowRect(&window);
        const_cast<COptionPaneWnd*>(this)->ScreenToClient(&window);
        return CRect(window.left, window.top, window.right, window.top + grid.GetHeaderHeight());
    }
    const_cast<COptionQuoteGridWnd&>(grid).ClientToScreen(&r);
    const_cast<COptionPaneWnd*>(this)->ScreenToClient(&r);
    return r;
}

void COptionPaneWnd::PlaceCycleButtonAndScrollBar(BOOL scrolls)
{
    if (!GetSettings())
        return;
    CRect r = m_rcBody;
    if (r.IsRectEmpty()) {
        GetClientRect(&r);
        r.DeflateRect(2, 2);
    }
    int x = IsFullScreenBare(this) ? r.right + 2 : r.right - kScrollWidth;
    auto windowRect = [this](CWnd& wnd) {
        CRect w;
        if (wnd.GetSafeHwnd()) {
            wnd.GetWindowRect(&w);
            ScreenToClient(&w);
        }
        return w;
    };
    // If the month combo reaches further right than the strip for the bar, the bar and the button
    // move right to clear it.
    if (m_cbMonth.GetSafeHwnd() && (m_cbMonth.GetStyle() & WS_VISIBLE)) {
        const CRect month = windowRect(m_cbMonth);
        if (month.Width() > 0)
            x = std::max(x, month.right);
    }
    // The bar starts where the grids' title row starts.
    CRect top = windowRect(m_gridCall);
    if (top.IsRectEmpty())
        top = windowRect(m_gridPut);
    if (top.IsRectEmpty())
        top = windowRect(m_cbMonth);
    const int y = top.IsRectEmpty() ? r.top : top.top;
    if (m_btnCycle.GetSafeHwnd()) {
        m_btnCycle.MoveWindow(x, r.bottom - kScrollWidth, kScrollWidth, kScrollWidth, FALSE);
        m_btnCycle.ShowWindow(scrolls ? SW_SHOW : SW_HIDE);
    }
    if (m_sbVert.GetSafeHwnd()) {
        // The button has the lowest 16 pixels and the bar ends above it: from 60 to a body bottom
        // of 500 the bar is 500 - 16 - 60 = 424 high.
        m_sbVert.MoveWindow(x, y, kScrollWidth, std::max(0, r.bottom - kScrollWidth - y), FALSE);
        m_sbVert.ShowWindow(scrolls ? SW_SHOW : SW_HIDE);
    }
}

int COptionPaneWnd::MeasureQuoteStrip(CStockKey* key) const
{
    // The painting's rule: name, price, the change after its triangle and
    // the percent change, 12 pixels apart, from 4 pixels in.
    COptionModeData* s = GetSettings();
    // A width of 0 tells LayoutQuoteStrips that there is nothing to place.
    if (!key || !s)
        return 0;
    CFontRef* text = s->GetLargerFont(0);
    CFontRef* digit = s->GetLargerFont(2);
    if (!text || !digit)
        return 0;
    CString price, change, percent;
    const int p = key->GetFieldString(48, price, 0);
    // A price of 0 is treated like a missing one and measured as --.
    const bool noPrice = p == static_cast<int>(QV_MISSING) || p == 0;
    const int c = key->GetFieldString(78, change, 0);
    const int r = key->GetFieldString(79, percent, 0);
    if (r != static_cast<int>(QV_MISSING))
        percent += "%";
    // Each number keeps room for a wider one of its kind, so that a later
    // quote is not cut before the strips are laid out again.
    auto number = [&](const CString& shown, bool missing, const char* room) {
        return std::max(missing ? TextWidth(text, "--") : TextWidth(digit, shown), TextWidth(digit, room));
    };
    int width = 4 + TextWidth(text, key->GetName()) + 12;
    width += number(price, noPrice, "99999.99") + 12;
    width += std::min(m_rcTitle.Height() - 4, 8) + 2;
    width += number(change, c == static_cast<int>(QV_MISSING), "+999.99") + 12;
    width += number(percent, r == static_cast<int>(QV_MISSING), "+99.99%");
    return width + 4;
}

void COptionPaneWnd::LayoutQuoteStrips()
{
    // The index as wide as its quote needs, at the title's left.
    m_rcSpotQuote = m_rcTitle;
    CStockKey* spot = m_strSpotID.IsEmpty() ? nullptr : m_poolMain.GetPoolStockKey(m_strSpotID.GetString());
    const int spotWidth = MeasureQuoteStrip(spot);
    m_rcSpotQuote.right = std::min(m_rcTitle.right, m_rcTitle.left + spotWidth);
    if (m_rcTitle.IsRectEmpty() || spotWidth <= 0)
        m_rcSpotQuote.SetRectEmpty();
    // The futures: centred in what the index leaves, or after the futures
    // choice of the arbitrage columns.
    if (m_nShowType == 4) {
        m_rcFuturesQuote.SetRectEmpty();
        return;
    }
    CString futuresId = m_bArbitrage ? m_strArbFutures : m_strFuturesID;
    if (futuresId.IsEmpty())
        futuresId = m_strFuturesID;
    CStockKey* futures = futuresId.IsEmpty() ? nullptr : m_poolMain.GetPoolStockKey(futuresId.GetString());
    if (!futures) {
        // The futures may be in the pool only under the id it is quoted by, so that id is tried as
        // well.
        CString readId = futuresId;
        if (FindReadIDOfSymbol(readId))
            futures = m_poolMain.GetPoolStockKey(readId.GetString());
    }
    if (m_bArbitrage && m_cbFutures.GetSafeHwnd() && m_cbFutures.GetCount() > 0) {
        // The futures choice starts to the right of both the index quote and the middle column,
        // whichever ends later.
        const int x = std::max(m_rcSpotQuote.IsRectEmpty() ? m_rcTitle.left : m_rcSpotQuote.right, m_rcMiddle.right);
        m_cbFutures.MoveWindow(x, m_rcTitle.top + 1, kComboSlotWidth, kComboDropHeight, FALSE);
        m_cbFutures.ShowWindow(SW_SHOW);
    } else if (m_cbFutures.GetSafeHwnd()) {
        m_cbFutures.MoveWindow(0, 0, 0, 0, FALSE);
        m_cbFutures.ShowWindow(SW_HIDE);
    }
    if (!futures)
        return;
    m_rcFuturesQuote = m_rcTitle;
    if (m_bArbitrage && m_nShowType == 1) {
        CRect combo;
        if (m_cbFutures.GetSafeHwnd() && (m_cbFutures.GetStyle() & WS_VISIBLE)) {
            m_cbFutures.GetWindowRect(&combo);
            ScreenToClient(&combo);
        }
        m_rcFuturesQuote.left = combo.Width() > 0 ? combo.right + 16 : m_rcMiddle.right + 176;
    } else if (m_rcSpotQuote.IsRectEmpty()) {
        m_rcFuturesQuote.left = m_rcMiddle.right;
    } else {
        const int futuresWidth = MeasureQuoteStrip(futures);
        // With a title of 1000 pixels, an index quote of 300 and a futures quote of 400, 300
        // pixels are left over; half of them, 150, go before the futures. If nothing is left over,
        // the futures follow the index directly.
        const int offset = std::max(0, (m_rcTitle.Width() - m_rcSpotQuote.Width() - futuresWidth) / 2);
        m_rcFuturesQuote.left = m_rcSpotQuote.right + offset;
    }
    if (m_rcFuturesQuote.left >= m_rcFuturesQuote.right)
        m_rcFuturesQuote.SetRectEmpty();
}

// Takes the product id from the settings again before the lookup, so m_strSymbolID follows the
// record even between two reloads.
CStockKey* COptionPaneWnd::GetProductStockKey()
{
    if (COptionModeData* s = GetSettings())
        m_strSymbolID = s->GetSymbolID();
    return m_strSymbolID.IsEmpty() ? nullptr : m_poolMain.GetPoolStockKey(m_strSymbolID.GetString());
}

// id goes in as the futures id and comes out as the id it is quoted by; on FALSE it is unchanged.
// A match on part of the stored id is enough.
BOOL COptionPaneWnd::FindReadIDOfSymbol(CString& id) const
{
    for (const auto& [readId, futures] : m_mapReadID)
        if (futures.Find(id) >= 0) {
            id = readId;
            return TRUE;
        }
    return FALSE;
}

// visibleRow counts from the top of the page. With a body top of 60, a header of 22 and rows of
// 20, row 3 starts at 60 + 22 + 60 = 142. It uses the call grid's measures, which RecalcColumns
// sets alike for both grids.
CRect COptionPaneWnd::MiddleCellRect(int visibleRow) const
{
    const int top = m_rcBody.top + m_gridCall.GetHeaderHeight() + visibleRow * m_gridCall.GetRowHeight();
    return CRect(m_rcMiddle.left, top, m_rcMiddle.right, top + m_gridCall.GetRowHeight());
}

// ---- subscription and engines ----

void COptionPaneWnd::SubscribeVisibleRows(BOOL visibleOnly)
{
    if (m_nShowType == 4) {
        SubscribeSpreadRows(visibleOnly);
        return;
    }
    m_arrVisibleIDs.RemoveAll();
    if (!m_pRowSet)
        return;
    const int rows = m_pRowSet->GetRowCount();
    int first = 0, last = rows, putFirst = 0, putLast = rows;
    if (visibleOnly) {
        GetShownDataRows(TRUE, first, last);
        GetShownDataRows(FALSE, putFirst, putLast);
    }
    CString joined;
    // Placeholders and contracts without an index have no quote to ask for, so they go neither
    // into the list nor into m_arrVisibleIDs.
    auto add = [&](COptContract* c) {
        if (!c || c->nIndex < 0 || c->IsPlaceholder())
            return;
        m_arrVisibleIDs.Add(c->szSymbolID);
        if (!joined.IsEmpty())
            joined += ",";
        joined += c->szSymbolID;
    };
    for (int r = first; r < last; ++r)
        add(m_pRowSet->arrCalls[static_cast<size_t>(r)]);
    if (m_nShowType != 2)
        for (int r = putFirst; r < putLast; ++r)
            add(m_pRowSet->arrPuts[static_cast<size_t>(r)]);
    if (!joined.IsEmpty()) {
        // The pane keeps a single quote list: made on the first call, later updated in place with
        // the new ids.
        if (m_nContractListID)
            m_poolContracts.UpdateQuoteListWithData(m_nContractListID, joined, true, false);
        else
            m_nContractListID = m_poolContracts.AddQuoteListWithData(joined, true, false, true);
    }
    // The derived values belong to the rows shown before, so they are cleared before the arbitrage
    // values are computed anew.
    m_derivedValues.clear();
    ComputeArbitrage(TRUE);
    // The days cell: the top row's contract (the put's with puts only).
    m_nDaysValue = ComputeDaysValue();
}

int COptionPaneWnd::ComputeDaysValue() const
{
    if (!m_pRowSet || m_nShowType == 4)
        return 0;
    const int top = GetTopRow();
    COptContract* c = GetContract(top, m_nShowType != 3);
    if (!c || c->IsPlaceholder())
        return 0;
    return ComputeDaysToExpiry(const_cast<COptionPaneWnd*>(this)->m_poolContracts.GetPoolStockKey(c->szSymbolID));
}

// Spares the pane the underlyings' subscriptions when no shown column is calculated from them.
BOOL COptionPaneWnd::DependsOnUnderlying() const
{
    for (INT_PTR i = 0; i < m_arrShownCols.GetSize(); ++i)
        for (UINT id : kUnderlyingColumns)
            if (m_arrShownCols[i] == id)
                return TRUE;
    return FALSE;
}

void COptionPaneWnd::SubscribeSpots()
{
    if (!m_pRowSet || m_nShowType == 4 || !DependsOnUnderlying())
        return;
    for (BOOL call : {TRUE, FALSE}) {
        int first = 0, last = 0;
        GetShownDataRows(call, first, last);
        for (int r = first; r < last; ++r) {
            if ((call && m_nShowType == 3) || (!call && m_nShowType == 2))
                continue;
            COptContract* c = GetContract(r, call);
            // The underlying's id comes from the contract's stock key, so a contract not yet in
            // the pool is passed over. This is why SubscribeVisibleRows has to run first.
            CStockKey* key = c && !c->IsPlaceholder() ? m_poolContracts.GetPoolStockKey(c->szSymbolID) : nullptr;
            if (!key)
                continue;
            c->strSpotID = key->GetSpotID();
            if (!c->strSpotID.IsEmpty())
                m_poolSpot.AddPoolStockKey(c->strSpotID, false, true, true);
        }
    }
}

// rebuild makes new models, otherwise the existing ones are updated; allRows takes the whole group
// instead of the rows on show. TRUE means that at least one side had rows to build.
BOOL COptionPaneWnd::BuildEngines(BOOL rebuild, BOOL allRows)
{
    if (!m_pRowSet)
        return FALSE;
    if (m_nShowType == 4) {
        // The spread rows take their values from the legs' quotes.
        RefreshSpreadRows(!allRows);
        return FALSE;
    }
    BOOL built = FALSE;
    for (BOOL call : {TRUE, FALSE}) {
        if ((call && m_nShowType == 3) || (!call && m_nShowType == 2))
            continue;
        int first = 0, last = m_pRowSet->GetRowCount();
        if (!allRows)
            GetShownDataRows(call, first, last);
        std::unique_ptr<CQuoteTableModel>& model = call ? m_pCallModel : m_pPutModel;
        CStringArray ids;
        CUIntArray keys;
        for (int r = first; r < last; ++r) {
            COptContract* c = GetContract(r, call);
            if (!c || c->IsPlaceholder() || c->nIndex < 0)
                continue;
            // The two arrays run in step: each id has its contract index at the same position, so
            // the checks above must skip a row for both.
            ids.Add(c->szSymbolID);
            keys.Add(static_cast<UINT>(c->nIndex));
        }
        if (rebuild || !model) {
            if (model)
                model->RemoveAllRows();
            model = std::make_unique<CQuoteTableModel>();
        }
        if (ids.GetSize() > 0) {
            CQuoteUpdateContext context;
            model->BuildOptionRows(&m_poolContracts, &m_poolSpot, ids, m_arrEngineCols, keys, context, rebuild != 0);
            built = TRUE;
        }
    }
    return built;
}

int COptionPaneWnd::ComputeDaysToExpiry(CStockKey* key) const
{
    // The spread list shows no days.
    if (!key || m_nShowType == 4)
        return 0;
    const int last = key->GetField(FID_LAST_TRADING_DATE);
    // Today is the server's date by the frame manager's clock; a pane
    // without a frame manager counts from the quote's trading date.
    int today = key->GetTradingDate();
    // The frame manager's date replaces the quote's. If its clock gives no time, today becomes 0
    // and the answer is 0, not a count from the wrong day.
    if (IFrameMgrServices* frames = GetFrameMgrServices()) {
        const std::time_t now = frames->GetServerTime(FALSE);
        const CTime t(now);
        today = now > 0 ? t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay() : 0;
    }
    if (last == static_cast<int>(QV_MISSING) || last <= 0 || last == 19700101 ||
        today == static_cast<int>(QV_MISSING) || today <= 0 || today == 19700101)
        return 0;
    // Every contract of a month asks the same: the answer is kept.
    if (last == m_daysCache[0] && today == m_daysCache[1])
        return m_daysCache[2];
    // Splits a date such as 20240619 into 2024, 6 and 19. Noon keeps the moment away from
    // midnight, so that a clock change of an hour does not push it into the neighbouring day.
    auto dayNumber = [](int date) {
        CTime t(date / 10000, date / 100 % 100, date % 100, 12, 0, 0);
        return static_cast<long long>(t.GetTime() / 86400);
    };
    // Both ends count: from 20240617 to 20240619 there are 3 days, and on the last trading day
    // itself there is 1. A date already past would give 0 or less and is shown as 0.
    const long long days = dayNumber(last) - dayNumber(today) + 1;
    int answer = static_cast<int>(std::max(0LL, days));
    // Goes by calendar years: 2028 against 2024 is 4, more than 3, and such a date is not
    // believed.
    if (last > today && last / 10000 - today / 10000 > 3) {
        PaneLog().Write(QVLOG_INFO, "Last date greater than trade date over 3 years!");
        answer = 0;
    }
    // The replaced answer is kept too, so the log line is not written again for each contract with
    // the same pair of dates.
    m_daysCache[0] = last;
    m_daysCache[1] = today;
    m_daysCache[2] = answer;
    return answer;
}
