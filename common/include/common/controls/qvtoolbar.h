#pragma once
// The program's tool bars. CQVToolBar adds to the kit's tool bar a catalogue
// of the commands a bar may hold, group commands that stand for several
// controls (5001 the symbol-list selector, 5011 the searching symbol box with
// its buttons, 5021 the pane-type box, 25341 a list with item tips), a text
// style per bar, its key rules and services the main frame calls. The main
// frame offers every control the kit makes on such a bar to OnCreateControl
// first, and calls FinishControls once the bar's buttons are in place.
//
// Subclasses: the full-screen bar (window buttons in the Marlett font), the
// easy bar (its first file buttons follow the simplified interface), the
// fill-report bar and the bar of the web views.
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtpcommandbarsdefs.h"
#include "win32/afxcoll.h"

#include <vector>

class CSymbolListGroupSelector;
class CGLNSymbolComboBox;
class CListID;
class CMenuConfig;

// The command catalogue and its kinds (GetCommandCatalogKind) are the
// customisation sheet's (common/controls/toolbarcustomize.h).

// A window button of the full-screen bar: its parameter character drawn in
// the Marlett font; running it sends WM_COMMAND with its id to the frame.
class CWindowGlyphButton : public CXTPControlButton {
    DECLARE_DYNCREATE(CWindowGlyphButton)
public:
    CWindowGlyphButton();
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void OnExecute() override;
};

// A label or button of a group: hidden while its bar is docked at a side.
class CGroupLabel : public CXTPControlLabel {
    DECLARE_DYNCREATE(CGroupLabel)
public:
    void OnCalcDynamicSize(DWORD dwMode) override;
};
class CGroupButton : public CXTPControlButton {
    DECLARE_DYNCREATE(CGroupButton)
public:
    void OnCalcDynamicSize(DWORD dwMode) override;
};

class CQVToolBar : public CXTPToolBar {
    DECLARE_DYNCREATE(CQVToolBar)
public:
    static constexpr UINT kGroupListSelector = 5001;
    static constexpr UINT kGroupSymbol = 5011;
    static constexpr UINT kGroupMode = 5021;
    static constexpr UINT kGroupTips = 25341;
    static constexpr UINT kSymbolBox = 5013;
    static constexpr UINT kModeBox = 5023;
    static constexpr UINT kTipBox = 25348;
    static constexpr UINT kQuickSymbolBar = 7000;
    static constexpr UINT kFirstMenuPopup = 7130;

    CQVToolBar();
    ~CQVToolBar() override;

    // The catalogue ids a bar may be given (0 the separator first).
    static const CUIntArray& GetCatalogIds();

    // The kit's creation record of a control on this bar: a group head makes
    // its group (once per bar) and answers 1; a plain command answers 1 with
    // the icon-and-caption style under text style 1; anything else 0.
    virtual int OnCreateControl(XTP_COMMANDBARS_CREATECONTROL* pCreate);
    // After the bar's controls were made: the placeholder buttons of the
    // groups made go.
    virtual void FinishControls();
    // Takes every group's controls off the bar (before its buttons are
    // replaced).
    virtual void RemoveGroups();

    int GetTextStyle() const { return m_nTextStyle; }
    void SetTextStyle(int style) { m_nTextStyle = style; }

    // ---- services
    CWnd* GetSymbolEdit() const;
    CGLNSymbolComboBox* GetSymbolBox() const { return m_pSymbolBox; }
    CSymbolListGroupSelector* GetGroupSelector() const { return m_pSelector; }
    CXTPControlComboBox* GetCategoryBox() const { return m_pCategoryBox; }
    CXTPControlComboBox* GetListBox() const { return m_pListBox; }
    CXTPControlComboBox* GetModeBox() const { return m_pModeBox; }
    // Clears the selector, reloads group types 1 and 3 and keeps the choice.
    BOOL RefreshGroupSelector();
    // A choice in the selector of `source` (its category box 5003 or list
    // box 5004): the source's list box follows its category, and the other
    // bars' selectors choose the same entry.
    static void FollowGroupChoice(CQVToolBar* source, int controlId, const std::vector<CQVToolBar*>& others);
    static BOOL IsFloatingBar(CXTPToolBar* pBar);
    void SetTipList(const CStringArray& texts);
    CString GetTipText(int index) const;
    int GetTipSel() const;
    void SetTipSel(int index);
    CXTPControlComboBox* GetTipBox() const { return m_pTipBox; }
    // The offered pane modes (1-17 less the hidden ones) with their numbers
    // as item data, the box fitted to them.
    static void FillModeBox(CWnd* pWnd, CXTPControlComboBox* pBox);
    void RefillModeBox();
    static int IndexOfFirstRangeControl(CXTPToolBar* pBar);
    // Pop-up controls 7130 + i before the bar's first control for the first
    // ten entries, with menu i as pop-up.
    void AddMenuPopups(const std::vector<CMenu*>& menus, const CStringArray& entries);
    // The same for numbered list `list` of the menu configuration: the text
    // of each of its first ten entries is the caption of pop-up i.
    void AddMenuPopups(const std::vector<CMenu*>& menus, const CMenuConfig* config, int list);
    void RemoveMenuPopups();

    BOOL ProcessSpecialKey(XTPSpecialKey key) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

protected:
    void CreateListGroup();
    void CreateSymbolGroup();
    void CreateModeGroup();
    void CreateTipGroup();
    CXTPControl* AddGroupButton(UINT id);
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);

    CXTPControlLabel* m_pListLabel = nullptr;
    CXTPControlComboBox* m_pCategoryBox = nullptr;
    CXTPControlComboBox* m_pListBox = nullptr;
    CSymbolListGroupSelector* m_pSelector = nullptr;
    BOOL m_bListGroup = FALSE;
    CGLNSymbolComboBox* m_pSymbolBox = nullptr;
    BOOL m_bSymbolGroup = FALSE;
    CXTPControlComboBox* m_pModeBox = nullptr;
    BOOL m_bModeGroup = FALSE;
    CXTPControlComboBox* m_pTipBox = nullptr;
    BOOL m_bTipGroup = FALSE;
    int m_nTextStyle = 0;
    BOOL m_bRegistered = FALSE;
    DECLARE_MESSAGE_MAP()
};

// The full-screen bar: minimise, restore and close at its end.
class CFullScreenToolBar : public CQVToolBar {
    DECLARE_DYNCREATE(CFullScreenToolBar)
public:
    static constexpr UINT kMinimiseButton = 6445;   // 6446 restore
    static constexpr UINT kCloseButton = 6447;
    void FinishControls() override;

protected:
    void OnRButtonUp(UINT nFlags, CPoint point);
    // Commands 6445 to 6447 from the bar's own window go on to the frame.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()
};

// The easy bar: its file buttons (6001-6003, 6260) only outside the
// simplified interface.
class CWendoToolBar : public CQVToolBar {
    DECLARE_DYNCREATE(CWendoToolBar)
public:
    void FinishControls() override;
};

// The fill-report bar: the symbol box right-aligned, the report menu 6286
// with the report and font buttons (7121-7123, 6105-6107), and a button per
// trade view of the menu configuration.
class CMatchReportToolBar : public CQVToolBar {
    DECLARE_DYNCREATE(CMatchReportToolBar)
public:
    void FinishControls() override;
    // The trade-view kinds of the frame's report group (1500 without a
    // frame), in menu order.
    void TradeViewKinds(CUIntArray& kinds) const;
    // Rebuilds the trade-view buttons (6275-6281 for kinds 8-14) and pop-up
    // 6290 from the kinds in list order with their command strings.
    void RebuildTradeViewButtons(const CUIntArray& kinds);

protected:
    // The report buttons' pictures in the command bars' image manager.
    void LoadReportIcons();
    void OnRButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// The bar of the web views.
class CHtmlToolBar : public CQVToolBar {
    DECLARE_DYNCREATE(CHtmlToolBar)
protected:
    void OnRButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
