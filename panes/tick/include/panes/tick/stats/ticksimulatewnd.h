#pragma once
// The simulated-match list of a tick pane (kind 48): for a stock (symbol
// type 1) the trial matches of the auctions, one row each (time, the prices
// a tick below and above, the trial price and its volume), in the
// time-and-sales list. Two picture buttons over the list choose the day's
// trials of every auction (tick kind 48) or those of the closing auction
// (tick kind 49); the choice is the pane's "StockSimBtnState" (0 or 1),
// saved with the page. Other symbols show one line saying the list is for
// stocks.
#include "panes/tick/lists/ticktswnd.h"

#include <memory>

class CTickStockSimulate : public CTickTSWnd {
    DECLARE_DYNCREATE(CTickStockSimulate)
public:
    static constexpr int kKind = 48;
    static constexpr UINT kDayButtonId = 1101;     // tick kind 48
    static constexpr UINT kCloseButtonId = 1102;   // tick kind 49
    static constexpr UINT kDayBitmap = 7674;       // + the scheme's style, cells 44 x 16
    static constexpr UINT kCloseBitmap = 7680;
    static constexpr UINT kStrStocksOnly = 41099;
    static constexpr int kButtonRowHeight = 32;

    CTickStockSimulate();
    ~CTickStockSimulate() override;

    int GetState() const { return m_state; }
    int GetTickKind() const { return m_tickKind; }
    CQVTwoStateBtn* GetButton(int i) const { return i == 0 ? m_dayButton.get() : m_closeButton.get(); }

    // ---- the pane's hooks ----
    void OnSymbolChanged() override;
    void OnColorChanged() override;
    void DrawToDC(CDC* pDC, int scale) override;
    int GetLayoutForSymbolType(int symbolType) override { return 0; }
    CString GetColumnTitle(int code) override;
    void PaintList(CDC* pDC, const CRect& rect) override;
    void LayoutParts(int cx, int cy) override;
    // Takes the new rows of the list's tick kind.
    BOOL IsTradeTickUpdated(int kind) override;

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnDayButton();
    void OnCloseButton();

protected:
    // A stock's list, or only the line for other symbols.
    BOOL IsStock();
    void SetChecks();
    // Shows the buttons for a stock, hides them and the bars for other
    // symbols; TRUE for a stock.
    BOOL ShowPartsForSymbol();
    void LoadPictures();
    void ChooseState(int state);
    void DrawStocksOnlyMessage(CDC* pDC, const CRect& rect);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CQVTwoStateBtn> m_dayButton;
    std::unique_ptr<CQVTwoStateBtn> m_closeButton;
    int m_state = 0;
};
