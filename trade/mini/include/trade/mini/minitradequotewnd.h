#pragma once
// The content of the mini-trade quote tab (kind 1): one symbol's live quote as
// a one-line strip (CMiniQuoteSearchWnd) over the tick windows in a tab
// container (tick chart, quote table, time and sales, K chart).
//
// With symbol synchronisation on it follows the symbol of the mini order
// dialog on the trade side (0x658), and a symbol the user picks here
// prepares a buy order at the current price that the host hands to the mini
// order dialog of the symbol's deal kind (0x537, -11). The one echo the trade
// side sends back after such an order is skipped.
#include "panes/tick/info/panechildhost.h"
#include "panes/tick/pane/tickmodedata.h"
#include "trade/mini/minitradebasewnd.h"

#include <memory>

class CMTTabContainerWnd;
class CMiniQuoteSearchWnd;
class CStockKey;
class COrder;
class CMiniTradeTabQuoteBase;

class CMiniTradeQuoteWnd : public CMiniTradeBaseWnd, public IPaneChildHost {
    DECLARE_DYNCREATE(CMiniTradeQuoteWnd)
public:
    // Pane children inside it take its symbol, memory DC, settings and colours.
    CStockKey* GetPaneChildStockKey() override { return m_pKey; }
    CDC* GetPaneChildMemDC(int cx, int cy, BOOL flag) override { return GetMemDC(cx, cy, flag); }
    CTickModeData* GetPaneChildModeData() override { return GetModeData(); }
    CColorSet* GetPaneChildColorSet() override { return GetColorSet(); }

    static constexpr UINT kContainerId = 1001;
    static constexpr UINT kStripId = 1002;
    static constexpr UINT kWindowId = 25171;

    CMiniTradeQuoteWnd();
    ~CMiniTradeQuoteWnd() override;

    virtual CDC* GetMemDC(int cx, int cy, BOOL flag);
    virtual CTickModeData* GetModeData() { return &m_modeData; }
    virtual void RecalcLayout();

    CStockKey* GetStockKey() const { return m_pKey; }
    CMTTabContainerWnd* GetContainer() const { return m_pContainer.get(); }
    CMiniQuoteSearchWnd* GetStrip() const { return m_pStrip.get(); }
    BOOL IsSyncOn() const { return m_bSync; }
    BOOL IsSkippingNextSync() const { return m_bSkipNextSync; }

    BOOL SetSymbol(const CString& symbol);
    BOOL GoSymbol(const CString& text);
    BOOL SearchSymbol(const CString& text);
    BOOL SwitchSymbol(const CString& symbol);
    // Kind 3 (option combinations): the quotable symbol of a trade symbol, its
    // spot symbol's "V1" attribute and spot id.
    BOOL SwitchToQuoteSymbol(const CString& symbol);
    void ToggleSync();
    BOOL OnSyncSymbol(const COrder* order);
    // Shows an order's symbol whatever the synchronisation switch says (a
    // symbol opened from a list tab); the switch and the skip flag stay.
    BOOL FollowOrder(const COrder* order);
    // Prepares the buy order of the shown symbol and hands it to the page
    // (0x537, -11); FALSE when nothing was sent.
    BOOL SendQuoteOrder();
    // The buy order of the shown symbol: FALSE while the quote connection is
    // down, for a market or symbol type the active trading service does not
    // trade, a symbol without trade ids (a spread needs both legs') or one
    // that maps to no deal kind. The market fields come from the service's
    // configuration.
    BOOL PrepareQuoteOrder(COrder& order);
    // The order price of a quote: field 48, else field 6, else the missing
    // value; the number at the start of the text (0 when it starts with none).
    static double OrderPriceOfTexts(const CString& field48, const CString& field6);
    // The height of the strip for the record's fonts.
    int GetStripHeight();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int OnCreateWnd();
    void OnDestroyWnd();
    void Layout(int cx, int cy);
    void PaintWnd();
    LRESULT OnQuoteNotify(WPARAM kind, LPARAM data);
    void FontStep(UINT id);
    CMiniTradeTabQuoteBase* GetPage() const;
    void ApplySymbolToViews();

    std::unique_ptr<CMTTabContainerWnd> m_pContainer;
    CTickModeData m_modeData;
    CStockKey* m_pKey = nullptr;
    std::unique_ptr<CMiniQuoteSearchWnd> m_pStrip;
    BOOL m_bSync = TRUE;
    BOOL m_bSkipNextSync = FALSE;
    // The order being prepared (999 between uses).
    CString m_leg1, m_leg2;
    int m_symbolType = 0, m_subType = 0;
    double m_price = 0.0;
    int m_prepValue = 999;
};
