#pragma once
// CViewTrade: the trade view for entering single orders. It carries the
// trade library's order-entry bar at its top (unless the trade page has a
// shared bar, which the page shows), forwards the enabling of order entry to
// the bar and sends the orders the bar hands it (0x537 with -1) through
// CDealMgr::SendOrder. After an order left, the page's query view (pre-order
// view for orders flagged 0x02) is opened with a copy of the order (0x55F to
// the main frame). CViewTradeFutOpt is the same view starting on futures.
//
// Trade-context commands (0x537, wParam the code):
//   -1  lParam a COrder: send it; the result of the send
//   -5  lParam non-zero: enable with the current trade pane's connection
//   -7  lParam a record: show the footer numbered the view's plus its twelfth word
#include "qvtrade/tradebar.h"
#include "trade/views/viewfooter.h"

class CDatReportCtrl;
class CDatViewInterface;
struct VTOrderResult;

class CViewTrade : public CViewStrategyBaseFooter {
    DECLARE_DYNCREATE(CViewTrade)
public:
    CViewTrade();
    explicit CViewTrade(UINT nIDTemplate);
    ~CViewTrade() override;

    void OnInitialUpdate() override;
    void SetViewData(DWORD dwViewData) override;
    void DoPropExchange(CXTPPropExchange* pPX) override;
    void EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) override;
    LRESULT OnPaintView() override;
    // Loads an order into the bar (switching the bar to its market kind).
    virtual BOOL LoadOrderToBar(COrder* pOrder);

    BOOL ChangeTrade(int nDeal);
    CTradeBar& GetBar() { return m_bar; }
    BOOL HasBar() const { return m_bar.m_hWnd != nullptr; }

    // Sends one order (the caller's record receives what the service
    // answered); non-zero when it left. With a grid the sent orders are
    // written back into their rows.
    int SendOneOrder(COrder* pOrder, CDatReportCtrl* pGrid);
    // The same for any window acting as a trade view's sender: `pView` owns
    // the messages and gets the answer, `pFace` gives the jump target. With a
    // grid that has no rows once the send returns, 0 and nothing written back.
    static int SendOrderFrom(CWnd* pView, CDatViewInterface* pFace, COrder* pOrder,
                             CDatReportCtrl* pGrid = nullptr);
    // The first account of a kind (1 stock, 2 futures and options, 3
    // overseas) of the active service into an order without one.
    static BOOL FillOrderAccount(int nKind, COrder* pOrder);
    // An order from outside, taken as it is (account filled, flags 0x10).
    BOOL PrepareOrder(COrder* pOrder);
    // An order from outside, checked; a failed check asks the user.
    BOOL CheckOrder(COrder* pOrder);
    BOOL CheckFutOptOrder(COrder* pOrder);
    // A broker's refusal of an order sent from a view, in a message box.
    static void ShowOrderResult(CWnd* pView, const VTOrderResult* pResult);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSetFocus(CWnd* pOldWnd) {}
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnTradeContext(WPARAM wParam, LPARAM lParam);
    LRESULT OnOrderResult(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CTradeBar m_bar;
};

class CViewTradeFutOpt : public CViewTrade {
    DECLARE_DYNCREATE(CViewTradeFutOpt)
public:
    CViewTradeFutOpt();
};
