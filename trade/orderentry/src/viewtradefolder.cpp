// The order folder view: a titled trade view holding an order basket window.
#include "trade/orderentry/viewtradefolder.h"

#include "trade/quick/basketservices.h"
#include "trade/connection/accountreportframe.h"
#include "common/base/appwnd.h"
#include "kit/xtpbufferdc.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradebar.h"
#include "qvtrade/tradecolor.h"
#include "qvtradeview/datviewinterface.h"
#include "trade/quick/datbucketwnd.h"
#include "trade/quick/qtbucket.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

IMPLEMENT_DYNCREATE(CViewTradeFolder, CViewStrategyTitleBase)

namespace {

constexpr UINT IDS_FOLDER_TITLE = 37323;
// The login service's notice that a trading service logged in or out (0x46E
// wParam 8, relayed by the stock manager): the service id (32 bytes), then a
// 32-bit value, not 0 when the service is logged in.
constexpr WPARAM kNotifyServiceStatus = 8;

CBucketOrderMgr* FrameStore() {
    IBasketServices* mgr = GetBasketServices();
    return mgr ? mgr->GetBucketOrderMgr() : nullptr;
}

} // namespace

CViewTradeFolder::CViewTradeFolder() : CViewStrategyTitleBase(kTemplateId) { m_bAutoQuery = 1; }

CViewTradeFolder::~CViewTradeFolder() { delete m_pBasket; }

int CViewTradeFolder::ViewSetOfGroup(int group) {
    switch (group) {
    case 0: return BUCKET_SET_STOCK;
    case 1: return BUCKET_SET_FUTOPT;
    case 9: return BUCKET_SET_OVERSEAS;
    case 11: return BUCKET_SET_EMERGING;
    default: return -1;
    }
}

void CViewTradeFolder::SetViewData(DWORD dwViewData) {
    CViewStrategyTitleBase::SetViewData(dwViewData);
    m_strCaption.LoadString(IDS_FOLDER_TITLE);
}

void CViewTradeFolder::SetupBasketViewSet() {
    if (!m_pBasket || !m_pBasket->GetSafeHwnd())
        return;
    m_pBasket->SetCompact(TRUE);
    CDatViewInterface* face = GetDatViewFace();
    if (!face)
        return;
    const int set = ViewSetOfGroup(face->GetGroupKind());
    if (set < 0)
        return;
    m_pBasket->SwitchKind(set);
}

void CViewTradeFolder::OnInitialUpdate() {
    if (NeedsInitialQuery())
        return;
    CViewStrategyTitleBase::OnInitialUpdate();
    if (!m_nSetupDone) {
        SetupBasketViewSet();
        m_nSetupDone = 1;
    }
    CRect rc;
    GetClientRect(&rc);
    LayoutBasket(rc, nullptr, nullptr, 0, m_pBasket);
}

void CViewTradeFolder::EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) {
    SetupBasketViewSet();
    if (m_pBasket && m_pBasket->GetSafeHwnd())
        m_pBasket->EnableDeal(lpszTSID, bEnable);
    CViewStrategyTitleBase::EnableDeal(lpszTSID, bEnable);
}

void CViewTradeFolder::OnLoginState(const void* pRecord) {
    const char* record = static_cast<const char*>(pRecord);
    char tsid[33] = {};
    std::memcpy(tsid, record, 32);
    int32_t loggedIn = 0;
    std::memcpy(&loggedIn, record + 32, sizeof loggedIn);
    // The basket trades through the active service: another service's
    // login or logout leaves it as it is.
    CDealMgr* mgr = DealMgr();
    const CString active = mgr ? mgr->GetActServiceTSID() : CString();
    if (!active.IsEmpty() && active != tsid)
        return;
    EnableDeal(tsid, loggedIn != 0);
}

void CViewTradeFolder::OnQueryStateChanged(BOOL bFinished) {
    if (m_btnQuery.m_hWnd)
        m_btnQuery.EnableWindow(bFinished);
}

int CViewTradeFolder::AfterQueryResult() {
    CRect rc;
    GetClientRect(&rc);
    LayoutBasket(rc, nullptr, nullptr, 0, m_pBasket);
    return 1;
}

CRect CViewTradeFolder::PlaceWindow(CRect& rect, CWnd* pWnd) {
    if (pWnd && pWnd->GetSafeHwnd()) {
        pWnd->MoveWindow(rect, TRUE);
        rect.SetRectEmpty();
    }
    return rect;
}

void CViewTradeFolder::LayoutBasket(CRect rect, CWnd* pStretch, CListCtrl* pList, int nContentWidth, CWnd* pPlace) {
    if (rect.IsRectEmpty())
        return;
    CRect r = rect;
    if (CWnd* separator = GetDlgItem(kSeparatorId)) {
        CRect at;
        separator->GetWindowRect(&at);
        ScreenToClient(&at);
        r.top = at.top;
    }
    PlaceWindow(r, pPlace);
    CRect rest = PlaceListAtBottom(r, pList, nContentWidth, 3);
    FillToBottom(rest, pStretch);
}

LRESULT CViewTradeFolder::OnPaintView() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return 0;
    CXTPBufferDC buffer(&dc, rc);
    CDC* pDC = buffer.IsBuffered() ? static_cast<CDC*>(&buffer) : static_cast<CDC*>(&dc);
    CRect band = rc;
    if (CWnd* separator = GetDlgItem(kSeparatorId)) {
        CRect at;
        separator->GetWindowRect(&at);
        ScreenToClient(&at);
        band.bottom = at.top;
    }
    // A vertical gradient from the trade colour 6 to the trade colour 4.
    const COLORREF from = GetColor(6), to = GetColor(4);
    const int h = std::max<int>(1, band.Height());
    for (int y = band.top; y < band.bottom; ++y) {
        auto mix = [&](int a, int b) { return a + (b - a) * (y - band.top) / h; };
        pDC->FillSolidRect(band.left, y, band.Width(), 1,
                           RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                               mix(GetBValue(from), GetBValue(to))));
    }
    // Then the form's own drawing into the same buffer.
    OnPrepareDC(pDC);
    OnDraw(pDC);
    return 0;
}

LRESULT CViewTradeFolder::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        if (CViewStrategyTitleBase::WindowProc(message, wParam, lParam) == -1)
            return -1;
        auto* basket = new CDatBucketWnd;
        if (!basket->Create(this, kBasketId, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, m_nFooterHeight))) {
            delete basket;
            return -1;
        }
        m_pBasket = basket;
        m_pBasket->SetCompact(TRUE);
        if (CStockMgr2* relay = StockMgr())
            relay->AddNotifyWnd(m_hWnd);
        if (CBucketOrderMgr* store = FrameStore())
            store->RegisterWnd(m_pBasket->GetSafeHwnd());
        if (auto* main = dynamic_cast<IAccountReportFrame*>(GetMainFrameOfWnd(this))) {
            CString inst;
            inst.Format("%d", main->GetFrameNumber());
            m_pBasket->SetInst(inst);
        }
        return 0;
    }
    case WM_SIZE: {
        const LRESULT r = CViewStrategyTitleBase::WindowProc(message, wParam, lParam);
        const int cx = LOWORD(lParam), cy = HIWORD(lParam);
        if (wParam != SIZE_MINIMIZED && cx > 0 && cy > 0)
            LayoutBasket(CRect(0, 0, cx, cy), nullptr, nullptr, 0, m_pBasket);
        return r;
    }
    case WM_DESTROY: {
        const LRESULT r = CViewStrategyTitleBase::WindowProc(message, wParam, lParam);
        if (CStockMgr2* relay = StockMgr())
            relay->RemoveNotifyWnd(m_hWnd);
        if (m_pBasket) {
            if (CBucketOrderMgr* store = FrameStore())
                store->UnregisterWnd(m_pBasket->GetSafeHwnd());
            if (m_pBasket->GetSafeHwnd())
                m_pBasket->DestroyWindow();
            delete m_pBasket;
            m_pBasket = nullptr;
        }
        return r;
    }
    case WM_VT_QUOTE_NOTIFY2:
        if (wParam == kNotifyServiceStatus && lParam)
            OnLoginState(reinterpret_cast<const void*>(lParam));
        break;
    case WM_VT_TRADE_CONTEXT:
        return m_pBasket && m_pBasket->GetSafeHwnd() ? m_pBasket->SendMessage(message, wParam, lParam) : 0;
    default: break;
    }
    return CViewStrategyTitleBase::WindowProc(message, wParam, lParam);
}
