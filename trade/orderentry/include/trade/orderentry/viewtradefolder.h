#pragma once
// CViewTradeFolder: the order folder of a trade page, a titled trade view
// whose body is an order basket window (CDatBucketWnd, compact: no trade bar
// and no kind buttons) of the main frame's instance ("%d" of its number).
// The folder's trade group gives the basket's trade view set: group 0 set 21
// (stock), 1 set 22 (futures and options), 9 set 24 (overseas), 11 set 23
// (emerging stock). Trade-context commands sent to the folder go on to the
// basket window. A trading service's login or logout (the login service's
// notice relayed by the stock manager) turns the basket's order entry on or
// off.
#include "trade/views/viewtitlebase.h"

class CDatBucketWnd;
class CListCtrl;

class CViewTradeFolder : public CViewStrategyTitleBase {
    DECLARE_DYNCREATE(CViewTradeFolder)
public:
    static constexpr UINT kTemplateId = 11085;
    static constexpr UINT kBasketId = 6934;
    static constexpr UINT kSeparatorId = 669;

    CViewTradeFolder();
    ~CViewTradeFolder() override;

    void OnInitialUpdate() override;
    void SetViewData(DWORD dwViewData) override;
    void EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) override;
    LRESULT OnPaintView() override;
    BOOL CanRestoreLastAccount() override { return FALSE; }
    void OnQueryStateChanged(BOOL bFinished) override;
    int AfterQueryResult() override;

    // Places the basket over the rectangle (from control 669's top down).
    virtual void LayoutBasket(CRect rect, CWnd* pStretch, CListCtrl* pList, int nContentWidth, CWnd* pPlace);
    // Moves the window over the rectangle, which is then empty.
    virtual CRect PlaceWindow(CRect& rect, CWnd* pWnd);

    // Gives the basket the trade view set of the host's group (nothing for
    // a group without one).
    void SetupBasketViewSet();
    // The trade view set of a trade group (group id - 500); -1 for none.
    static int ViewSetOfGroup(int group);
    CDatBucketWnd* GetBasket() const { return m_pBasket; }
    // The login notice of a trading service (its id, 32 bytes, then a 32-bit
    // value, not 0 when logged in): order entry on or off with it; the
    // notice of a service other than the active one changes nothing.
    void OnLoginState(const void* pRecord);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CDatBucketWnd* m_pBasket = nullptr;
    int m_nSetupDone = 0;
};
