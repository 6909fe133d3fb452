// The order-entry trade view.
#include "trade/views/viewtrade.h"

#include "common/base/appwnd.h"
#include "common/menu/tradeconfigkeys.h"
#include "kit/xtpbufferdc.h"
#include "kit/xtppropexchange.h"
#include "kit/xtptheme.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradebarlayout.h"
#include "qvtrade/tradecontext.h"
#include "qvreport/datreportctrl.h"
#include "qvreport/qvreport.h"
#include "qvtradeview/datviewinterface.h"
#include "quote/vdapi.h"
#include "trade/views/tradegroupdoc.h"
#include "trade/connection/tradepanes.h"
#include "win32/afxwin.h"
#include "win32/msgbox.h"

#include <cstdint>
#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(CViewTrade, CViewStrategyBaseFooter)
IMPLEMENT_DYNCREATE(CViewTradeFutOpt, CViewTrade)

BEGIN_MESSAGE_MAP(CViewTrade, CViewStrategyBaseFooter)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_MESSAGE(WM_VT_TRADE_CONTEXT, OnTradeContext)
    ON_MESSAGE(WM_VT_ORDER_RESULT, OnOrderResult)
END_MESSAGE_MAP()

namespace {

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

bool IsConnected(int state) { return state == 2 || state == 3; }

} // namespace

CViewTrade::CViewTrade() : CViewTrade(0u) {}

CViewTrade::CViewTrade(UINT nIDTemplate) : CViewStrategyBaseFooter(nIDTemplate) { m_bar.SetTrade(VT_DEAL_STOCK); }

CViewTrade::~CViewTrade() = default;

CViewTradeFutOpt::CViewTradeFutOpt() { m_bar.SetTrade(VT_DEAL_FUTURE); }

int CViewTrade::OnCreate(LPCREATESTRUCT lpcs) {
    if (CViewStrategyBaseFooter::OnCreate(lpcs) == -1)
        return -1;
    try {
        CTradePaneContext* store = ::GetTradePaneContext(this, "");
        if (!store)
            return 0;
        store->SetLoading(TRUE);
        // A bar shared by the whole trade page: the page shows it.
        if (store->IsSectionExists(szTcTradeBar))
            return 0;
        // The page's layout names the class that places the bar's fields.
        CRuntimeClass* layoutClass = nullptr;
        CTradeBarLayout* layout = nullptr;
        if (store->ExchangeRuntimeClass(szTcClassBarLayoutHandler, layoutClass, RUNTIME_CLASS(CTradeBarLayout)) &&
            layoutClass && layoutClass->IsDerivedFrom(RUNTIME_CLASS(CTradeBarLayout))) {
            CObject* object = layoutClass->CreateObject();
            layout = dynamic_cast<CTradeBarLayout*>(object);
            if (!layout)
                delete object;
        }
        const CString tsid = ::GetMainFrameTradeTSID(this);
        m_bar.SetLayoutHandler(layout, tsid);
        m_bar.EnableIndicator(m_bIndicator);
        if (m_bar.TradeBarCreate(this)) {
            m_bar.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            m_bar.EnableBasketRequests(TRUE);
        }
    } catch (...) {
    }
    return 0;
}

void CViewTrade::OnSize(UINT nType, int cx, int cy) {
    CViewStrategyBaseFooter::OnSize(nType, cx, cy);
    if (m_bar.m_hWnd) {
        CRect rc;
        m_bar.GetWindowRect(&rc);
        m_bar.SetWindowPos(nullptr, 0, 0, cx, rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LRESULT CViewTrade::OnPaintView() {
    CPaintDC dc(this);
    // Below the bar to the bottom, the footer strip included, through a
    // buffer (over the area painted: the bar paints itself).
    CRect rc;
    GetClientRect(&rc);
    if (m_bar.m_hWnd) {
        CRect bar;
        m_bar.GetWindowRect(&bar);
        ScreenToClient(&bar);
        rc.top = bar.bottom;
    }
    if (rc.IsRectEmpty())
        return 0;
    CXTPBufferDC buffer(&dc, rc);
    CDC* pDC = buffer.IsBuffered() ? static_cast<CDC*>(&buffer) : static_cast<CDC*>(&dc);
    pDC->FillSolidRect(&rc, GetXtremeColor(COLOR_WINDOW));
    // Then the form's own drawing into the same buffer.
    OnPrepareDC(pDC);
    OnDraw(pDC);
    return 0;
}

void CViewTrade::OnInitialUpdate() {
    CViewStrategyBaseFooter::OnInitialUpdate();
    if (m_bar.m_hWnd) {
        m_bar.ShowWindow(SW_SHOW);
        m_bar.UpdateWindow();
    }
}

void CViewTrade::SetViewData(DWORD dwViewData) {
    CViewStrategyBaseFooter::SetViewData(dwViewData);
    if (dwViewData == 0xFFFFFFFF || !m_bar.m_hWnd)
        return;
    if (CTradeBarCtxInterface* dlg = m_bar.GetActiveTradeDlgInterface()) {
        dlg->SetDlgViewData(dwViewData);
        CDealMgr* mgr = DealMgr();
        dlg->SetDlgCreditType(mgr ? mgr->GetCreditType() : 0, 0);
    }
}

void CViewTrade::DoPropExchange(CXTPPropExchange* pPX) {
    // The bar's own settings live in "TradeBar"; a view without a bar (the
    // page shares one) stores and loads nothing, and the base's view data is
    // not exchanged.
    if (!pPX || !m_bar.m_hWnd)
        return;
    CXTPPropExchangeSection section(pPX->GetSection(szTcTradeBar));
    if (section)
        m_bar.DoPropExchange(section);
}

void CViewTrade::EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) {
    CViewStrategyBaseFooter::EnableDeal(lpszTSID, bEnable);
    if (!m_hWnd || !m_bar.m_hWnd)
        return;
    if (CDealHelper* deal = m_bar.GetActiveTradeDlgDealHelper())
        deal->EnableDeal(lpszTSID, bEnable, 0);
}

BOOL CViewTrade::ChangeTrade(int nDeal) {
    m_bar.ChangeTrade(nDeal, 0);
    return TRUE;
}

BOOL CViewTrade::LoadOrderToBar(COrder* pOrder) {
    if (!pOrder)
        return FALSE;
    ChangeTrade(pOrder->DealType);
    CDealHelper* deal = m_bar.m_hWnd ? m_bar.GetActiveTradeDlgDealHelper() : nullptr;
    if (!deal)
        return FALSE;
    deal->PutOrder(1, pOrder);
    return TRUE;
}

LRESULT CViewTrade::OnTradeContext(WPARAM wParam, LPARAM lParam) {
    switch (static_cast<int>(wParam)) {
    case -1:
        return SendOneOrder(reinterpret_cast<COrder*>(lParam), nullptr);
    case -5:
        if (lParam) {
            const CString tsid = ::GetMainFrameTradeTSID(this);
            CDealMgr* mgr = DealMgr();
            EnableDeal(tsid, mgr && IsConnected(mgr->TradeConnState(tsid)));
        }
        return 0;
    case VT_CTX_BASKET_ORDER:
    case VT_CTX_BASKET_ORDERS: {
        // 加入下單匣: the view's host takes the order to its basket (the trade
        // page through its main frame, a view set's window to its basket tab
        // or the program's basket); the sender keeps the order. 0 when the
        // host has no basket.
        auto* host = dynamic_cast<CWnd*>(GetDatViewFace());
        return lParam && host && host->GetSafeHwnd() ? host->SendMessage(WM_VT_TRADE_CONTEXT, wParam, lParam) : 0;
    }
    case -7:
        // The record names, in its twelfth word, the offset of the footer to
        // show from the view's own footer number.
        if (lParam)
            LoadFooter(GetFooterID() + static_cast<DWORD>(reinterpret_cast<const int32_t*>(lParam)[11]));
        return 0;
    default:
        return 0;
    }
}

LRESULT CViewTrade::OnOrderResult(WPARAM, LPARAM lParam) {
    ShowOrderResult(this, reinterpret_cast<const VTOrderResult*>(lParam));
    return 0;
}

void CViewTrade::ShowOrderResult(CWnd* pView, const VTOrderResult* pResult) {
    if (!pResult || pResult->code == VT_RESULT_OK)
        return;
    CString text = pResult->message;
    if (text.IsEmpty())
        CDealMgr::XferErrorCode(pResult->code, text);
    if (!pResult->errorCode.IsEmpty())
        text += "(" + pResult->errorCode + ")";
    ShowMessageStr(pView, text, MB_ICONHAND);
}

int CViewTrade::SendOneOrder(COrder* pOrder, CDatReportCtrl* pGrid) {
    // A grid's order is the one its row holds, so writing the answer back
    // into the order updates the row.
    return SendOrderFrom(this, GetDatViewFace(), pOrder, pGrid);
}

int CViewTrade::SendOrderFrom(CWnd* pView, CDatViewInterface* pFace, COrder* pOrder, CDatReportCtrl* pGrid) {
    CDealMgr* mgr = DealMgr();
    if (!pOrder || !pView || !mgr)
        return 0;
    mgr->GetOrderTDate(*pOrder);
    if (pOrder->OrderFlags & VT_FLAG_NO_SEND) {
        ShowMessageStr(pView, LoadText(37021), 0);
        return 0;
    }
    auto copy = std::make_unique<COrder>(*pOrder);
    COrderArray list;
    list.Add(copy.get());
    const int deal = pOrder->DealType;
    const BOOL confirm = deal >= 0 && deal <= 6 && mgr->GetTradeSetting()->ConfirmFor(deal);
    CWnd* parent = pView->GetOwner();
    if (!parent)
        parent = pView->GetParent();
    int sent = 0;
    const int result = mgr->SendOrder(list, AUTH_NEW, &sent, pView->GetSafeHwnd(),
                                      parent ? parent->GetSafeHwnd() : nullptr, confirm);
    // A grid emptied while the send asked the customer no longer holds the
    // row's order: nothing to write back and nowhere to go.
    if (pGrid && (!pGrid->GetRecords() || pGrid->GetRecords()->GetCount() == 0))
        return 0;
    *pOrder = *copy;
    if (result && sent && pFace) {
        std::pair<int, int> target;
        pFace->GetViewTarget(target, (pOrder->OrderFlags & VT_FLAG_PREORDER_VIEW) ? 5 : 0);
        // A page without that view has nowhere to go.
        if (target.first >= kTradeGroupFirstId && target.second >= 0) {
            auto jump = std::make_unique<COrder>(*pOrder);
            const WPARAM wParam = (static_cast<WPARAM>(target.second) << 16) |
                                  (static_cast<WPARAM>(target.first - kTradeGroupFirstId) & 0xFFFF);
            if (pFace->PostToMainFrame(wParam, reinterpret_cast<LPARAM>(jump.get())))
                jump.release();
        }
    }
    return result;
}

BOOL CViewTrade::FillOrderAccount(int nKind, COrder* pOrder) {
    if (!pOrder)
        return FALSE;
    if (!pOrder->Account.IsEmpty())
        return TRUE;
    CDealMgr* mgr = DealMgr();
    CTradeServiceDat* service = mgr ? mgr->GetTradeService(mgr->GetActServiceTSID()) : nullptr;
    const AccInfo* account = service ? service->FindAccount(nKind) : nullptr;
    if (!account)
        return FALSE;
    pOrder->Account = account->account;
    pOrder->AccountText2 = account->text2;
    pOrder->AccountText3 = account->text3;
    return TRUE;
}

// An overseas order (Deal 4) gets its market fields from the active
// service's configuration, when there is one.
static void ResolveOverseasMarket(COrder* pOrder) {
    if (pOrder->DealType != 4)
        return;
    if (IActReportConfig* config = QVGetReportConfigUtil())
        config->ResolveMarketInfo(pOrder, TRUE);
}

BOOL CViewTrade::PrepareOrder(COrder* pOrder) {
    if (!pOrder)
        return FALSE;
    const int deal = pOrder->DealType;
    const int kind = (deal == 1 || deal == 2 || deal == 3 || deal == 6) ? 2 : deal == 4 ? 3 : 1;
    if (!FillOrderAccount(kind, pOrder))
        return FALSE;
    pOrder->OrderFlags = VT_FLAG_OUTSIDE;
    if (CDealMgr* mgr = DealMgr())
        mgr->GetOrderTDate(*pOrder);
    ResolveOverseasMarket(pOrder);
    return TRUE;
}

namespace {

// Holds symbols in the trade library's quote pool for the time of a check;
// every symbol added is released again.
class PoolHold {
public:
    ~PoolHold() {
        if (CStockMgr2* pool = StockMgr())
            for (const CString& id : held_)
                pool->DelPoolStockKey(id);
    }
    // TRUE when the symbol has a pool key.
    BOOL Add(const CString& id) {
        CStockMgr2* pool = StockMgr();
        if (!pool || id.IsEmpty() || !pool->AddPoolStockKey(id, 0))
            return FALSE;
        held_.push_back(id);
        return pool->GetPoolStockKey(id) != nullptr;
    }

private:
    std::vector<CString> held_;
};

// The check of an order whose symbols are known: the order's own check; an
// unknown symbol is VT_CHECK_NO_SYMBOL.
int CheckCode(const COrder& order, bool known) { return known ? order.IsValid() : VT_CHECK_NO_SYMBOL; }

// A failed check is shown (led by the order's symbol, when given) and the
// customer decides whether the order goes.
BOOL AskOnFailedCheck(CWnd* owner, int code, const CString& symbol) {
    if (code == VT_CHECK_OK)
        return TRUE;
    CString text;
    text.Format("%s\n\n%s", COrderUtil::OrderCheckErrorString(code, symbol).GetString(),
                LoadText(37464).GetString());
    return ShowMessageStr(owner, text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void MarkOutside(COrder* pOrder) {
    pOrder->OrderFlags = VT_FLAG_OUTSIDE;
    if (CDealMgr* mgr = DealMgr())
        mgr->GetOrderTDate(*pOrder);
}

} // namespace

BOOL CViewTrade::CheckOrder(COrder* pOrder) {
    if (!pOrder)
        return FALSE;
    const int deal = pOrder->DealType;
    if (deal == 1 || deal == 2 || deal == 3 || deal == 6)
        return CheckFutOptOrder(pOrder);
    if (deal != 0 && deal != 4 && deal != 5)
        return TRUE;
    if (!FillOrderAccount(deal == 4 ? 3 : 1, pOrder))
        return FALSE;
    MarkOutside(pOrder);
    int code;
    {
        PoolHold pool;
        if (pool.Add(pOrder->StockID)) {
            code = pOrder->IsValid();
        } else {
            // Not in the quote pool: the quote service may still know it.
            unsigned char record[94] = {};
            code = CheckCode(*pOrder, VDGetTradeSymbolInfo2(pOrder->StockID, record) != FALSE);
        }
    }
    if (!AskOnFailedCheck(this, code, pOrder->StockID))
        return FALSE;
    ResolveOverseasMarket(pOrder);
    return TRUE;
}

BOOL CViewTrade::CheckFutOptOrder(COrder* pOrder) {
    if (!pOrder || !FillOrderAccount(2, pOrder))
        return FALSE;
    MarkOutside(pOrder);
    int code;
    {
        PoolHold pool;
        bool known;
        if (pOrder->DealType == 6) {
            // Combined futures are checked as the one product of both legs.
            CString combined;
            known = COrderUtil::MakeFutureMProdID(pOrder->StockID, pOrder->Leg2StockID, combined) &&
                    pool.Add(combined);
        } else {
            known = pool.Add(pOrder->StockID) != FALSE;
            // A two-legged order needs both legs.
            if (pOrder->DealType == 3)
                known = pool.Add(pOrder->Leg2StockID) && known;
        }
        code = CheckCode(*pOrder, known);
    }
    return AskOnFailedCheck(this, code, CString());
}
