#pragma once
// The list contents of the mini-trade quote tabs: a symbol list as a live
// quote grid under a gradient tool strip with a group chooser (25284) and
// small icon buttons: edit the columns (25279), edit the group (25278), font
// one step larger (25275) or smaller (25276) and fit the grid's columns
// (25285, 8007 to the grid).
//
//   CMiniTradeUDQuoteWnd   tab kind 2: the user's own symbol lists (type 1)
//   CMiniTradeTSQuoteWnd   tab kind 3: the lists of the trading service's
//                          accounts (type 6)
//
// The grid (CMiniTradeQuotePaneWnd) is the quote list's pane outside a page:
// it takes its settings from the list window, shows no title row, opens a
// symbol in the quote tab (kind 1) and turns a double-clicked price cell
// into an order for the mini order dialog of the symbol's deal kind.
#include "panes/quotelist/quotelistmodedata.h"
#include "panes/quotelist/quotepanewnd.h"
#include "trade/mini/minitradebasewnd.h"

#include <array>
#include <memory>
#include <vector>

class CComboBox;
class CQVIconButton;
class CQVToolTip;
class CMiniTradeUDQuoteWnd;
struct QVSymbolListInfo;

inline constexpr UINT WM_MT_FILL_GROUPS = 0x5F4;

class CMiniTradeQuotePaneWnd : public CQuotePaneWnd {
    DECLARE_DYNCREATE(CMiniTradeQuotePaneWnd)
public:
    static constexpr UINT kPaneId = 1001;

    // The grid belongs to its list window.
    void PostNcDestroy() override {}
    CQuoteModeData* GetQuoteModeData() override;
    BOOL IsInPage() override { return FALSE; }
    // It has no page.
    CPageViewWnd* GetPageView() const override { return nullptr; }
    // Its grid keeps its hover links and order cursor outside a page.
    BOOL IsMiniTradePane() override { return TRUE; }
    int GetPageSplitState() override { return 0; }
    // It shows no title: an empty caption.
    void GetPaneTitle(CString* out, BOOL) override {
        if (out) out->Empty();
    }
    // A link click: the symbol in the quote tab.
    void OnLinkOpen(CStockKey* key, CStockList* list) override;
    // A double click on a price cell: an order at that price for the host.
    BOOL OpenOrderEntry(CStockKey* key, int field, BOOL probe) override;

    // A row's symbol activated (a click on another row): prepares its order
    // and hands it to the quote tab's page (0x537, -11), which passes it to
    // the host's order dialog of the symbol's deal kind. Nothing while the quote service is not
    // connected, for a symbol it does not know, one that is not traded
    // (deal kind 99) or a spread whose legs have no trade ids; FALSE then.
    BOOL ActivateSymbol(const CString& symbol, int flag) override;
    // Shows a symbol in the mini-trade quote tab; FALSE without one.
    BOOL OpenSymbol(const CString& symbol);
    CMiniTradeUDQuoteWnd* GetListWnd() const;

    // A double click goes to the grid under it (a price cell gives its
    // order); the pane outside a page does not swallow it.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A header click sorts by the column's field (the column right after the
    // fields by the message code 1000, none further), one way and the other.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The first paint fits the columns once.
    BOOL IsFirstPaintDue() const { return m_bFirstPaint; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnHeaderColumn(CQuoteGridWnd* grid, int column);
    void OnPaneTimer(UINT_PTR id);
    // After each load of the list (a list switch, a change of the lists):
    // the list window's group chooser shows the lists as they are now.
    void TellListLoaded();

    bool m_bFirstPaint = true;
    bool m_bTellingList = false;
};

// The list windows' tool strip: the group chooser (25284) and the icon
// buttons are its children, each over its item of the strip's row. Button
// slots 0 to 6: 0 edit the columns (25279), 1 edit the group (25278), 3 and 4
// font one step larger and smaller (25275, 25276), 6 fit the columns
// (25285); slots 2 and 5 carry no button in these windows.
class CMiniTradeListToolBar : public CMiniTradeToolBar {
    DECLARE_DYNAMIC(CMiniTradeListToolBar)
public:
    static constexpr int kButtonSlots = 7;
    static constexpr int kComboWidth = 120;
    // The chooser's window reaches down to this y (room for its list).
    static constexpr int kComboBottom = 150;

    CMiniTradeListToolBar();
    ~CMiniTradeListToolBar() override;

    // Makes the chooser and the buttons with their pictures of `bitmap`;
    // each button's tip (the text of its id) goes to `tip`. FALSE when a
    // control cannot be made.
    BOOL CreateItems(UINT bitmap, CQVToolTip* tip);
    // Places the items in a strip of `height` pixels, left to right.
    void PlaceItems(int height);
    CComboBox* GetCombo() const { return m_pCombo.get(); }
    // Null for a slot without a button.
    CQVIconButton* GetButton(int slot) const;

private:
    std::unique_ptr<CComboBox> m_pCombo;
    std::array<std::unique_ptr<CQVIconButton>, kButtonSlots> m_buttons;
};

class CMiniTradeUDQuoteWnd : public CMiniTradeBaseWnd {
    DECLARE_DYNCREATE(CMiniTradeUDQuoteWnd)
public:
    static constexpr UINT kWindowId = 25174;
    static constexpr UINT kGroupCombo = 25284;
    static constexpr UINT kCmdColumns = 25279, kCmdGroup = 25278, kCmdFontUp = 25275, kCmdFontDown = 25276;
    static constexpr UINT kCmdStart = 25285;
    static constexpr UINT kBitmap = 25282;

    CMiniTradeUDQuoteWnd();
    ~CMiniTradeUDQuoteWnd() override;

    virtual CQuoteModeData* GetModeData() { return &m_modeData; }
    virtual CDC* GetMemDC(int cx, int cy, BOOL flag);
    // The list type the window shows (1 user lists, 6 the service's) and the
    // column editor's mode (0, 1).
    virtual int GetListType() const { return 1; }
    virtual int GetColumnEditMode() const { return 0; }

    CMiniTradeQuotePaneWnd* GetPane() const { return m_pPane.get(); }
    CComboBox* GetGroupCombo() const { return m_pBar ? m_pBar->GetCombo() : nullptr; }
    CMiniTradeListToolBar* GetToolBar() const { return m_pBar.get(); }
    void FillGroupCombo();
    void SelectGroup();
    void EditGroup();
    void EditColumns();
    void FontStep(UINT id);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CListID m_list;

private:
    int OnCreateWnd();
    void Layout();

    std::unique_ptr<CMiniTradeListToolBar> m_pBar;
    std::unique_ptr<CQVToolTip> m_pTip;
    std::unique_ptr<CMiniTradeQuotePaneWnd> m_pPane;
    CQuoteModeData m_modeData;
    std::vector<QVSymbolListInfo> m_groups;
};

class CMiniTradeTSQuoteWnd : public CMiniTradeUDQuoteWnd {
    DECLARE_DYNCREATE(CMiniTradeTSQuoteWnd)
public:
    static constexpr UINT kWindowId = 25515;
    CMiniTradeTSQuoteWnd();
    int GetListType() const override { return 6; }
    int GetColumnEditMode() const override { return 1; }
};
