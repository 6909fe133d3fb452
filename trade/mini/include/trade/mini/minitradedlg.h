#pragma once
// The mini-trade host: a small floating window with the trade library's mini
// order dialogs in a tab control on the left (one per deal kind the active
// trading service and its accounts trade) and the quote tabs on the right,
// shown or hidden by the caption's menu (25536 / 25537) and 0x57C; the window
// grows and shrinks horizontally with the right panel and cannot be sized
// vertically. The caption carries an always-on-top pin (on at the start) and
// the panel menu button.
//
// The host keeps symbol and order traffic between the panels: a mini
// dialog's symbol reaches the quote tabs when its tab is chosen (0x537, -3 ->
// 0x658), and an order prepared by a quote tab (0x537, -11) goes to the mini
// dialog of its deal kind. An order a mini dialog sends (0x537, -1) is sent
// to the broker through the order entry of the trade views, which asks for
// the customer's confirmation when the order settings want one.
//
// CMiniTradeDlgReport is the embeddable form (only the tab control of mini
// order dialogs) that the quick-report pane places in its layout.
#include "dizi/ownerdrawcaptiondlg.h"
#include "kit/xtptabcontrol.h"
#include "trade/mini/minitradebase.h"
#include "trade/mini/minitradequotetab.h"

#include <memory>
#include <vector>

inline constexpr UINT WM_MT_TOGGLE_QUOTE_PANEL = 0x57C;
inline constexpr UINT WM_MT_ENABLE_TRADE = 0x70A;
inline constexpr UINT WM_MT_ORDER_SINK = 0x5E0;       // wParam the CWnd* that takes finished orders
inline constexpr UINT WM_MT_TAB_CHANGED = 0x5E1;      // wParam old index, lParam new index
inline constexpr UINT WM_MT_DEAL_SHOWN = 0x5E2;       // wParam the deal kind of the current tab

// The tab control of the mini order dialogs.
class CMiniTradeTab : public CXTPTabControl {
    DECLARE_DYNAMIC(CMiniTradeTab)
public:
    // The mini order dialog on a tab (null when the page is not one).
    CMiniTradeBase* GetMiniDialog(int index) const;
    void OnItemClick(CXTPTabManagerItem* pItem) override;
};

class CMiniTradeDlg : public COwnerDrawCaptionDlg, public CTradeCtxBase {
    DECLARE_DYNAMIC(CMiniTradeDlg)
public:
    static constexpr UINT kTemplateId = 25170;
    static constexpr UINT kLeftTabId = 6945;
    static constexpr UINT kRightTabId = 6946;
    static constexpr UINT kCmdTopMost = 16;
    static constexpr UINT kCmdLeftPanel = 25536;
    static constexpr UINT kCmdRightPanel = 25537;
    static constexpr UINT kPanelMenu = 25535;
    static constexpr UINT kPinBitmap = 25147;
    static constexpr UINT kMenuBitmap = 25287;
    static constexpr int kPinSize = 16;
    // Tool id of the pin's tip.
    static constexpr UINT_PTR kTipPin = 0xE121;

    explicit CMiniTradeDlg(HICON icon = nullptr);
    ~CMiniTradeDlg() override;

    // Creates the host hidden with `parent` (the frame manager's window) as parent.
    BOOL CreateHost(CWnd* parent);

    void SetOrderTarget(CWnd* target) { m_pOrderTarget = target; }
    CWnd* GetOrderTarget() const { return m_pOrderTarget; }

    void CreateTradeDialogs();
    void ShowTradeTabs(int deal);
    void HideTradeTabs();
    void BuildQuoteTabs();
    void SetTradeService(const char* tsid, BOOL flag);
    BOOL SelectDealKind(const COrder* order, int priceRuleOption);
    void OnOrder(COrder* order) override;
    void NotifyQuickReport();
    void FitToTradeDialogs();
    void RecalcPanels();
    void OnToggleQuotePanel();
    // Commands 25536 / 25537: FALSE (and message 63006) when the last shown
    // panel would be hidden.
    BOOL TogglePanel(BOOL left);
    void ApplyTopMost();
    void ToggleTopMost();
    // After a trading-service login or logout: the mini dialogs of the
    // service's deal kinds are made again and take its state.
    void RebuildForTradeService();

    // Opening from the frame: toggles the host centred on `target`; or shows
    // it with an order for the mini dialog of its deal kind.
    void Toggle(CWnd* target);
    void OpenWithOrder(CWnd* target, const COrder* order);

    BOOL IsTopMostOn() const { return m_bTopMost; }
    BOOL IsLeftShown() const { return m_bLeftShown; }
    BOOL IsRightShown() const { return m_bRightShown; }
    int GetLeftWidth() const { return m_nLeftWidth; }
    int GetRightWidth() const { return m_nRightWidth; }
    CMiniTradeTab& GetLeftTab() { return m_leftTab; }
    CMiniTradeQuoteTab& GetRightTab() { return m_rightTab; }
    const std::vector<CMiniTradeBase*>& GetTradeDialogs() const { return m_tradeDlgs; }
    const std::vector<CMiniTradeTabQuoteBase*>& GetQuoteDialogs() const { return m_quoteDlgs; }
    CRect GetPinRect() const;    // window coordinates
    CRect GetMenuRect() const;   // window coordinates
    // The width the frame adds to the client (both sides).
    int FrameWidth() const;

    void DrawTitleBarDetail(CDC* pDC) override;
    // The caption's panel menu button (bitmap 25287) left of the pin.
    void DrawMenuButton(CDC* pDC);
    void SetToolTips() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnTradeContext(WPARAM wParam, LPARAM lParam);
    void ShowPanelMenu();
    void StyleTab(CXTPTabControl& tab);
    void DestroyDialogs();
    void CenterOn(CWnd* target);

    HICON m_hIcon;
    CMiniTradeTab m_leftTab;
    CMiniTradeQuoteTab m_rightTab;
    std::vector<CMiniTradeBase*> m_tradeDlgs;
    std::vector<CMiniTradeTabQuoteBase*> m_quoteDlgs;
    BOOL m_bTopMost = TRUE;
    CWnd* m_pOrderTarget = nullptr;
    int m_nLeftWidth = 0;
    int m_nRightWidth = 0;
    BOOL m_bLeftShown = TRUE;
    BOOL m_bRightShown = FALSE;
    BOOL m_bPinHot = FALSE;
};

class CMiniTradeDlgReport : public CXTResizeDialog {
    DECLARE_DYNAMIC(CMiniTradeDlgReport)
public:
    static constexpr UINT kTemplateId = 25172;

    CMiniTradeDlgReport(CWnd* parent, int firstDeal);
    ~CMiniTradeDlgReport() override;
    // Creates the form from its template as a child of `parent`.
    BOOL Create(CWnd* parent);
    using CXTResizeDialog::Create;
    // Routes a symbol to the mini dialog of its deal kind; FALSE when it is
    // not tradable here.
    BOOL OnSymbol(const CString& symbol);
    CMiniTradeTab& GetTab() { return m_tab; }
    const std::vector<CMiniTradeBase*>& GetTradeDialogs() const { return m_tradeDlgs; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL RouteOrder(COrder* order);
    void SetTradeService(const char* tsid, BOOL loggedIn);

    CMiniTradeTab m_tab;
    std::vector<CMiniTradeBase*> m_tradeDlgs;
    CWnd* m_pSink = nullptr;
    int m_nFirstDeal;
};
