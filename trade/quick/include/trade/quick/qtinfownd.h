#pragma once
// The information panel beside the price ladder of a quick-trade window: five
// buttons with the most recently traded symbols, a refresh button that turns
// into a red alert button when an order refresh failed, the order summary of
// the symbol (ordered, cancelled, working, filled and failed volumes of each
// side; for futures and options also the open position) and, for futures and
// options, the average price and the unrealised profit or loss of the open
// position. Every press goes to the owning window through its
// IQuickTradeContext; the panel holds no trading logic.
#include "kit/xtbutton.h"
#include "kit/xtcolorref.h"
#include "kit/xtpreportcontrol.h"
#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportrecorditem.h"
#include "win32/afxcoll.h"
#include "win32/afxwin.h"

#include <memory>
#include <vector>

class COrder;
class IQuickTradeContext;

// One recent symbol: its quote id and deal kind (0 stock, 1 futures, 2 options).
struct QTSymbolEntry {
    CString symbol;
    int deal = 1;
};

// A cell of the panel's grids, painted by itself: a gradient label cell or a
// plain value cell, coloured by its side (buy red, sell green).
class CCustomRecordItem3 : public CXTPReportRecordItem {
    DECLARE_DYNCREATE(CCustomRecordItem3)
public:
    enum : int { kSideBuy = 0, kSideSell = 1, kSideLabel = 2, kSideNone = 3 };

    CCustomRecordItem3() = default;
    explicit CCustomRecordItem3(LPCTSTR text);

    int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
    CString GetCaption(CXTPReportColumn* pColumn) override;

    void SetText(LPCTSTR text) { m_strText = text ? text : ""; }
    const CString& GetText() const { return m_strText; }
    void SetPlain(int v) { m_nPlain = v; }
    int IsPlain() const { return m_nPlain; }
    void SetEnlarged(int v) { m_nEnlarged = v; }
    int IsEnlarged() const { return m_nEnlarged; }
    void SetSideColoured(int v) { m_nSideColoured = v; }
    int IsSideColoured() const { return m_nSideColoured; }
    void SetSide(int v) { m_nSide = v; }
    int GetSide() const { return m_nSide; }
    const CRect& GetDrawnRect() const { return m_rcDrawn; }
    // The width of the text as last drawn, in the face it was drawn with.
    int GetDrawnTextWidth() const { return m_nDrawnTextWidth; }

private:
    CString m_strText;
    CRect m_rcDrawn;
    int m_nDrawnTextWidth = 0;
    int m_nPlain = 0;
    int m_nEnlarged = 0;
    int m_nSideColoured = 0;
    int m_nSide = kSideNone;
};

// The alert button: a kit button whose text colour can be set outright.
class CCustomButton3 : public CXTButton {
    DECLARE_DYNCREATE(CCustomButton3)
public:
    CCustomButton3() = default;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    void SetColorText(COLORREF clrText) override { m_clrTextOverride = static_cast<int>(clrText); }
    int GetTextOverride() const { return m_clrTextOverride; }

private:
    CXTPPaintManagerColor m_clrFace;
    int m_clrTextOverride = -1;
};

// The summary grids' paint manager: one pixel more per row than the text
// needs, the header as high as a row.
class CQTPaintMgr : public CXTPReportPaintManager {
    DECLARE_DYNCREATE(CQTPaintMgr)
public:
    using CXTPReportPaintManager::GetRowHeight;
    int GetRowHeight(CDC* pDC, CXTPReportRow* pRow) override;
    int GetHeaderHeight() override;
};

class CQuickTradeInfoWnd3 : public CWnd {
public:
    enum : UINT {
        kHiddenButtonId = 1101,
        kFirstSymbolId = 1102,  // 1102-1106: the recent symbols, newest first
        kRefreshId = 1109,
        kAlertId = 1110,
        kSummaryId = 11062,
        kAverageId = 11072,
        kProfitId = 11073,
    };
    enum : UINT { kMsgFocusLadder = 100 };
    static constexpr int kRecentCount = 5;

    CQuickTradeInfoWnd3();
    ~CQuickTradeInfoWnd3() override;
    BOOL Create(CWnd* pParent, UINT nID);

    void SetOwner(IQuickTradeContext* pOwner) { m_pOwner = pOwner; }
    // The recent list from the owner's settings, or the default symbols.
    void LoadRecentSymbols();
    // 0 when the symbol is the current one, or empty without the force flag.
    int SetSymbol(const CString& symbol, int deal, int force);
    // 0 for no list.
    int UpdateOrderSummary(const std::vector<const COrder*>* orders);
    // 1 when the position row exists and was filled.
    int UpdatePositionSummary(const std::vector<const COrder*>& positions);
    // The refresh button gives way to the red alert button.
    void ShowAlertButton();

    // ---- State tests and pictures read
    const std::vector<QTSymbolEntry>& GetRecent() const { return m_recent; }
    const CStringArray& GetDefaultList() const { return m_defaults; }
    const CString& GetCurrentSymbol() const { return m_strSymbol; }
    int GetDealKind() const { return m_nDeal; }
    int IsAlertShown() const { return m_bAlert; }
    // The text of a summary cell (row 0-5, column 0-2); empty when absent.
    CString GetSummaryText(int row, int column) const;
    int GetSummaryRowCount() const;
    CString GetAverageText() const;
    CString GetProfitText() const;
    CXTPReportControl& GetSummaryGrid() { return m_summary; }
    CButton* GetSymbolButton(int i) { return i >= 0 && i < kRecentCount ? &m_buttons[i] : nullptr; }
    CButton* GetHeadingButton() { return &m_heading; }

    // The trading-unit size used for the stock summary (shares per lot).
    static int StockUnitSize(const CString& symbol);
    // The contract multiplier of a position's symbol (1 when unknown).
    static double GetContractMultiplier(const COrder& position);
    // Records a traded symbol: a new one goes first, the sixth falls off.
    void AddRecentSymbol(const CString& symbol, int deal);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    int OnCreatePanel();
    void CreateSummaryGrid();
    void CreateValueGrid(CXTPReportControl& grid, UINT id, UINT label);
    void Layout();
    void SetDealKind(int deal);
    void RefreshButtons();
    void BuildDefaultSymbols();
    void LoadDefaultSymbols();
    void SaveRecent();
    void UpdateProfitLoss(const CString& symbol);
    void OnSymbolButton(int i);
    void OnAlert();
    void FocusLadderIfHotKeys();
    int HotKeysOn() const;
    void SetCell(CXTPReportControl& grid, int row, int column, const CString& text);
    void Paint();
    void OnSetPanelFont(HFONT hFont);

    CXTButton m_heading;                // 1101, never shown
    CXTButton m_buttons[kRecentCount];  // 1102-1106
    CXTButton m_refresh;        // 1109
    CCustomButton3 m_alert;     // 1110
    CXTPReportControl m_summary;
    CXTPReportControl m_average;
    CXTPReportControl m_profit;
    CString m_strSymbol;
    std::vector<const COrder*> m_kept;   // the last positions handed in (not owned)
    std::vector<QTSymbolEntry> m_recent;
    CMapStringToPtr m_recentSet;
    CStringArray m_defaults;
    IQuickTradeContext* m_pOwner = nullptr;
    int m_bFirstLoad = 1;
    int m_bAlert = 0;
    int m_nDeal = 99;
    CFont m_fontLarge;
};
