#pragma once
// CUserHtmlSinkEx: the user pane's page on warrant pages. Under a title line
// with a collapse button sits a shortcut bar whose items are the page's web
// links (the browser control shows the chosen one) and one item listing the
// user's own symbol lists in a task panel (choosing a list sends its symbols
// of the page's kind to the page's linked panes). The page collapses to a
// 16-pixel strip and expands again. The pane settings keep the chosen item
// ("ActiveItem"), the collapsed state and the width before collapsing, and
// the warrant-search page's parameters per link ("WFilterParam").
#include "kit/xtpshortcutbar.h"
#include "kit/xtptaskpanel.h"
#include "panes/user/userhtmlsink.h"

#include <map>
#include <memory>
#include <vector>

#include "qvstock/qvdefs.h"

class CQVTwoStateBtn;
class CQVToolTip;
class CQVSymbolListMgr;
class CSymbolTableMgr;

// The task panel of the user's symbol lists.
class CShortCutBarTaskPanel : public CXTPTaskPanel {
    DECLARE_DYNCREATE(CShortCutBarTaskPanel)
};

// The shortcut bar of the page: a press makes the pane the page's active area.
class CUserShortcutBar : public CXTPShortcutBar {
    DECLARE_DYNAMIC(CUserShortcutBar)
public:
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CUserHtmlSinkEx : public CUserHtmlSink {
    DECLARE_DYNCREATE(CUserHtmlSinkEx)
public:
    // Item ids of the bar.
    enum : UINT {
        kItemLink0 = 25220,
        kItemLists = 25221,
        kItemLink1 = 25224,
        kItemLink2 = 25225,
    };
    static constexpr UINT kBarId = 25219;
    static constexpr UINT kPanelId = 25221;
    static constexpr UINT kCollapseId = 25222;
    static constexpr UINT kCollapseBitmap = 25222;
    static constexpr int kTitleHeight = 18;
    static constexpr int kStripWidth = 16;

    // kind 0: Taiwan page, 1: Hong Kong page.
    explicit CUserHtmlSinkEx(int kind = 0);
    ~CUserHtmlSinkEx() override;

    int GetKind() const { return m_nKind; }

    // The page record's web links: "<n>_<address>" entries joined by ",".
    void SetLinkAddrs(const CString& text) override { SetShortcutLinks(text); }
    void SetShortcutLinks(const CString& text);
    // The address of an item; empty for a negative id, the list item and
    // items without one.
    CString GetLinkOf(int item) const;
    // The address of the settings' "ActiveItem" (empty without settings).
    CString GetCurrentLink() const;
    // The bar's items in order, as item ids.
    std::vector<UINT> GetItemIds() const;

    // ---- host operations: the warrant-search page's parameters per link
    void SetParamsFromPage(CString& page, CString& value, CString& third) override;
    void GetParamsForPage(CString& page, CString& second, CString& third, CString& out) override;

    // Whether a symbol suits the page's kind (by the symbol table's fields
    // 110 and 111); the filtered ids of a list, as sent.
    CStringArray& FilterSymbols(const CStringArray& ids, CStringArray& out) const;
    // Sends the user list at `index` to the page's linked panes; the text sent.
    CString SendList(int index);
    // The user list records as last read.
    const std::vector<QVSymbolListInfo>& GetLists() const { return m_lists; }

    BOOL IsCollapsed() const;
    // The collapse button's command (collapses or expands the page).
    void ToggleCollapse();

    CXTPShortcutBar* GetShortcutBar() const { return m_pBar.get(); }
    CXTPTaskPanel* GetListPanel() const { return m_pPanel.get(); }
    CQVTwoStateBtn* GetCollapseButton() const { return m_pButton.get(); }
    CQVToolTip* GetCollapseTip() const { return m_pToolTip.get(); }

    // The "WFilterParam" text after storing `value` for the link key `key`,
    // and the parameter of `key` in such a text.
    static CString StoreFilterParam(const CString& params, const CString& key, const CString& value);
    static CString FetchFilterParam(const CString& params, const CString& key);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnDestroy();
    void OnCollapse();
    LRESULT OnBarNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnPanelNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnListsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSchemeChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivatePaneEx(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void Layout(int cx, int cy);
    void BuildListGroup();
    void ReadLists();
    void ResendSelectedList();
    void UpdateCollapseButton();
    void NavigateItem(UINT item);
    void DrawTitle(CDC* pDC, const CRect& client);
    void DrawImage(CDC* pDC, double scale) override;
    CString LinkKey() const;

    int m_nKind = 0;
    std::unique_ptr<CUserShortcutBar> m_pBar;
    std::unique_ptr<CShortCutBarTaskPanel> m_pPanel;
    std::unique_ptr<CQVTwoStateBtn> m_pButton;
    std::unique_ptr<CQVToolTip> m_pToolTip;
    CRect m_rcTitle;
    std::vector<QVSymbolListInfo> m_lists;   // at the library's indexes
    std::vector<bool> m_listRead;            // whether the library gave the record at that index
    std::map<CString, int> m_listNames;
    std::map<CString, int> m_shown;
    std::vector<UINT> m_itemOrder;
    std::map<UINT, CString> m_links;
    CQVSymbolListMgr* m_pListMgr = nullptr;
    CSymbolTableMgr* m_pTableMgr = nullptr;
};
