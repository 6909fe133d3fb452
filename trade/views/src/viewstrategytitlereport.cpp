// The titled query view with one grid of order rows.
#include "trade/views/viewstrategytitlereport.h"

#include "kit/xtpbufferdc.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportrecorditem.h"
#include "kit/xtpreportrow.h"
#include "qvreport/customheader.h"
#include "qvreport/datrecitem.h"
#include "qvreport/datreportctrl.h"
#include "qvreport/stocktraderec.h"
#include "qvstock/stockkey.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradecolor.h"
#include "win32/afxwin.h"

#include <algorithm>

// Shows the orders of a query in one grid on the titled form, and owns both the grid and the
// orders its rows point to. The grid object exists from construction, gets its window in OnCreate,
// takes over the placeholder's position in OnInitialUpdate and then follows OnSize. Rows hold raw
// COrder pointers, so ClearReport or the destructor has to delete the orders before the rows go.
// Quotes come in through UpdateQuotePrice, and messages from the grid are turned into calls for
// row hits, tool tips and commands.
IMPLEMENT_DYNCREATE(CViewStrategyTitleReport, CViewStrategyTitleBase)

BEGIN_MESSAGE_MAP(CViewStrategyTitleReport, CViewStrategyTitleBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_DATREPORT_ROWHIT, OnReportRowHitMsg)
    ON_MESSAGE(WM_DATREPORT_TOOLTIP, OnReportToolTipMsg)
    ON_MESSAGE(WM_DATREPORT_COMMAND, OnReportCommandMsg)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr UINT kDefaultTemplate = 400;
constexpr DWORD kGridStyle = 0x50810115;   // child, visible, border, tab stop and the grid's own bits

} // namespace

CViewStrategyTitleReport::CViewStrategyTitleReport() : CViewStrategyTitleReport(kDefaultTemplate) {}

CViewStrategyTitleReport::CViewStrategyTitleReport(UINT nIDTemplate)
    : CViewStrategyTitleBase(nIDTemplate), m_pReport(new CDatReportCtrl) {}

CViewStrategyTitleReport::~CViewStrategyTitleReport() {
    // Frees the orders through ClearReport, which does nothing for a grid without a window; the
    // loop below covers that case.
    ResetView();
    // Rows still in a grid without a window (never created, or the window
    // went first) give up their orders here.
    if (m_pReport)
        if (CXTPReportRecords* records = m_pReport->GetRecords())
            for (int i = 0; i < records->GetCount(); ++i)
                if (auto* row = dynamic_cast<CStockTradeRec*>(records->GetAt(i))) {
                    delete row->GetOrder();
                    // Cleared because the row outlives its order until the grid itself is deleted.
                    row->SetOrder(nullptr);
                }
    delete m_pReport;
}

int CViewStrategyTitleReport::OnCreate(LPCREATESTRUCT lpcs) {
    if (CViewStrategyTitleBase::OnCreate(lpcs) == -1)
        return -1;
    // Created with an empty rectangle; OnInitialUpdate gives it its place. A result of -1 makes
    // the creation of the view fail.
    if (!m_pReport || !m_pReport->Create(this, kTitleReportGridId, CRect(0, 0, 0, 0), 32, 16, 74, kGridStyle))
        return -1;
    return 0;
}

// Can run more than once, since CViewTabContainer sends WM_INITIALUPDATE whenever it activates a
// page. The placeholder is gone after the first successful run, so later runs stop at the check
// below.
void CViewStrategyTitleReport::OnInitialUpdate() {
    CRect client;
    GetClientRect(&client);
    ExcludeFooter(client);
    CViewStrategyTitleBase::OnInitialUpdate();
    CWnd* place = GetDlgItem(kTitleReportPlaceholderId);
    if (!place || !m_pReport || !m_pReport->m_hWnd)
        return;
    CRect at;
    // Read after the base call, because ShowAccountRow may have moved the form's children up or
    // down, the placeholder among them.
    place->GetWindowRect(&at);
    ScreenToClient(&at);
    place->DestroyWindow();
    m_pReport->SetWindowPos(nullptr, at.left, at.top, client.Width(), std::max<int>(0, client.bottom - at.top),
                            SWP_NOZORDER | SWP_NOACTIVATE);
}

void CViewStrategyTitleReport::OnSize(UINT nType, int cx, int cy) {
    CViewStrategyTitleBase::OnSize(nType, cx, cy);
    if (!m_pReport || !m_pReport->m_hWnd)
        return;
    CRect at;
    m_pReport->GetWindowRect(&at);
    ScreenToClient(&at);
    // The grid keeps its top and takes the height down to the footer: a client 600 high, a grid
    // top of 80 and a 40 pixel footer leave 480. The lower limit of 0 covers a view too small for
    // that.
    const int height = std::max(0, cy - static_cast<int>(at.top) - GetFooterWndHeight());
    m_pReport->SetWindowPos(nullptr, at.left, at.top, cx, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CViewStrategyTitleReport::OnDestroy() {
    // ClearReport needs the grid's window, so it has to run before DestroyWindow.
    if (m_pReport && m_pReport->m_hWnd) {
        // The orders go with the grid's window.
        ClearReport(m_pReport);
        m_pReport->DestroyWindow();
    }
    CViewStrategyTitleBase::OnDestroy();
}

// Paints the area above the grid, which draws itself, or the whole client area when the grid has
// no window. It takes the place of the footer base's plain background.
LRESULT CViewStrategyTitleReport::OnPaintView() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (m_pReport && m_pReport->m_hWnd) {
        CRect grid;
        m_pReport->GetWindowRect(&grid);
        ScreenToClient(&grid);
        rc.bottom = std::max(rc.top, grid.top);
    }
    if (rc.IsRectEmpty())
        return 0;
    // Off screen: a vertical gradient from the trade colour 6 to the trade
    // colour 4, then the form's own drawing; one copy to the screen.
    CXTPBufferDC buffer(&dc, rc);
    CDC& out = buffer;
    const COLORREF from = GetColor(6), to = GetColor(4);
    // Between 1 and 32 bands. At a height of 100, band 0 covers 0 to 3 and band 31 covers 96 to
    // 100; neighbours compute their common edge the same way, so rounding leaves no gap.
    const int bands = std::max(1, std::min(32, static_cast<int>(rc.Height())));
    for (int i = 0; i < bands; ++i) {
        // Runs from exactly a in the first band to exactly b in the last: from 10 to 72 over 32
        // bands, band 1 gets 10 + 62 / 31 = 12. A single band takes a, as the formula would divide
        // by zero.
        auto mix = [&](int a, int b) { return bands == 1 ? a : a + (b - a) * i / (bands - 1); };
        CRect band(rc.left, rc.top + rc.Height() * i / bands, rc.right, rc.top + rc.Height() * (i + 1) / bands);
        out.FillSolidRect(&band, RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                                     mix(GetBValue(from), GetBValue(to))));
    }
    OnPrepareDC(&out);
    OnDraw(&out);
    return 0;
}

void CViewStrategyTitleReport::ResetView() {
    if (m_pReport)
        ClearReport(m_pReport);
}

// Holds a plain order, whereas OnReportToolTipMsg looks for a pair of a number and an order. Cells
// therefore show no tool tip unless a derived class returns such a pair.
CViewRecordData CViewStrategyTitleReport::GetRecordData(int) { return std::make_shared<COrder>(); }

BOOL CViewStrategyTitleReport::GetRecordData(int, void** ppOut) {
    if (ppOut)
        *ppOut = nullptr;
    return FALSE;
}

// Deletes the orders behind the rows and empties the grid. A grid without rows is left as it is,
// its sort state included.
void CViewStrategyTitleReport::ClearReport(CDatReportCtrl* pReport) {
    if (!pReport || !pReport->m_hWnd)
        return;
    CXTPReportRecords* records = pReport->GetRecords();
    if (!records || records->GetCount() == 0)
        return;
    CStockMgr2* pool = StockMgr();
    for (int i = 0; i < records->GetCount(); ++i) {
        auto* row = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
        COrder* order = row ? row->GetOrder() : nullptr;
        if (!order)
            continue;
        // Gives the keys back to the quote pool, for an option combo that of the second leg too.
        // The ids are read from the order, so this must precede the delete.
        if (m_nReleaseQuoteKeys && pool) {
            if (!order->StockID.IsEmpty())
                pool->DelPoolStockKey(order->StockID);
            if (order->DealType == VT_DEAL_OPTION_COMBO && !order->Leg2StockID.IsEmpty())
                pool->DelPoolStockKey(order->Leg2StockID);
        }
        delete order;
        // The row exists until RemoveAll and must not keep a pointer to the deleted order.
        row->SetOrder(nullptr);
    }
    records->RemoveAll();
    if (CCustomReportHeader* header = pReport->GetCustomHeader())
        header->DoSortReset();
    pReport->Populate();
}

// Brings the quote of one symbol into the matching rows and tells, by the return value and through
// pChanged, whether a row changed. The early exits go through done as well, so pChanged is set on
// those paths too.
BOOL CViewStrategyTitleReport::UpdateQuotePrice(LPCTSTR lpszSymbol, int nColumn, CDatReportCtrl* pReport,
                                               BOOL* pChanged) {
    BOOL changed = FALSE;
    auto done = [&] {
        if (pChanged)
            *pChanged = changed;
        return changed;
    };
    if (!pReport || !pReport->m_hWnd || !lpszSymbol || !*lpszSymbol || nColumn < 0)
        return done();
    CXTPReportRecords* records = pReport->GetRecords();
    if (!records || records->GetCount() == 0)
        return done();
    CStockMgr2* pool = StockMgr();
    CStockKey* key = pool ? pool->GetPoolStockKey(lpszSymbol) : nullptr;
    if (!key)
        return done();
    key->UpdateQuote();
    const BOOL virtualMode = pReport->IsVirtualMode();
    for (int i = 0; i < records->GetCount(); ++i) {
        if (virtualMode) {
            UpdateVirtualRowQuote(key, i);
            continue;
        }
        auto* row = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
        COrder* order = row ? row->GetOrder() : nullptr;
        if (!order)
            continue;
        bool touched = false;
        // Combo orders are not matched against the key here; UpdateComboOrderQuote sees them for
        // whatever symbol arrives, and its result decides whether the row counts as changed.
        if (order->DealType == VT_DEAL_OPTION_COMBO || order->DealType == VT_DEAL_FUTURE_COMBO) {
            touched = true;
            if (UpdateComboOrderQuote(key, row))
                changed = TRUE;
        } else if (key->IsMyID(order->StockID)) {
            touched = true;
            VTPrice price;
            CString text;
            pool->GetPriceNow(lpszSymbol, &price, &text);
            // Stored in the order even if nColumn has no number cell, so the order and the display
            // do not depend on each other.
            order->PriceNow = price;
            if (auto* cell = dynamic_cast<CXTPReportRecordItemNumber*>(row->GetItem(nColumn))) {
                cell->SetValue(price.ToDouble());
                cell->SetCaption(text);
            }
            changed = TRUE;
        }
        // Runs after the new price is in the order, so the hook can derive further values from it.
        if (touched && OnOrderQuoteUpdated(order, row, key))
            changed = TRUE;
    }
    // One redraw after the loop instead of one for each row.
    if (changed)
        pReport->RedrawControl();
    return done();
}

// lParam must point to a POINT in the coordinates that the grid's HitTest takes; wParam is passed
// on as it came. A point that hits no row gives 0.
LRESULT CViewStrategyTitleReport::OnReportRowHitMsg(WPARAM wParam, LPARAM lParam) {
    const auto* pt = reinterpret_cast<const POINT*>(lParam);
    if (!pt || !m_pReport || !m_pReport->m_hWnd)
        return 0;
    CXTPReportRow* row = m_pReport->HitTest(CPoint(*pt));
    if (!row)
        return 0;
    return OnReportRowHit(static_cast<int>(wParam), row->GetIndex()) ? 1 : 0;
}

// Answers -1 when there is no tip to show, as MFC's OnToolHitTest does. Otherwise the address of
// the cell's item serves as the tool id, so moving to another cell gives a different id.
LRESULT CViewStrategyTitleReport::OnReportToolTipMsg(WPARAM wParam, LPARAM lParam) {
    const auto* hit = reinterpret_cast<const DAT_TOOLHIT*>(wParam);
    auto* info = reinterpret_cast<TOOLINFO*>(lParam);
    if (!hit || !hit->pPoint || !info || !m_pReport || !m_pReport->m_hWnd)
        return -1;
    const CPoint pt(*hit->pPoint);
    CXTPReportRow* row = m_pReport->HitTest(pt);
    if (!row)
        return -1;
    CRect rcItem;
    CXTPReportRecordItem* item = row->HitTest(pt, &rcItem);
    if (!item)
        return -1;
    // Held in a local so that the shared order stays alive while GetItemToolTip works with the raw
    // pointer.
    CViewRecordData data = GetRecordData(row->GetIndex());
    auto* tagged = std::get_if<std::pair<int, std::shared_ptr<COrder>>>(&data);
    if (!tagged)
        return -1;
    const std::optional<CString> text =
        GetItemToolTip(tagged->second.get(), item->GetIndex(), row->GetIndex(), tagged->first);
    if (!text || text->IsEmpty())
        return -1;
    info->hwnd = m_pReport->m_hWnd;
    info->rect = rcItem;
    info->uId = reinterpret_cast<UINT_PTR>(item);
    if (info->lpszText && info->lpszText != LPSTR_TEXTCALLBACK) {
        // The caller's buffer must hold DAT_TOOLTIP_MAX bytes: longer text is cut to one less,
        // which leaves room for the terminator.
        const size_t n = std::min<size_t>(static_cast<size_t>(text->GetLength()), DAT_TOOLTIP_MAX - 1);
        std::memcpy(info->lpszText, text->GetString(), n);
        info->lpszText[n] = '\0';
    }
    return static_cast<LRESULT>(info->uId);
}

LRESULT CViewStrategyTitleReport::OnReportCommandMsg(WPARAM wParam, LPARAM) {
    // A value of 0 is no command.
    return wParam != 0 ? OnReportCommand(wParam) : 0;
}
