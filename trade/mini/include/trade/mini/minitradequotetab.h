#pragma once
// The right panel of the mini-trade host: a tab control (CMiniTradeQuoteTab)
// whose pages are quote tab dialogs (CMiniTradeTabQuoteBase) by kind:
//
//   1 one symbol's quote (CMiniTradeQuoteDlg, a tool strip with the symbol
//     box over CMiniTradeQuoteWnd)
//   2 the user's symbol lists, 3 the trading service's lists,
//   4 and 5 the quick reports
//
// The tab control keeps the small settings file MiniTradeQuote.xml in the
// user's data folder: the font size of the mini-trade windows ("Mode",
// "MiniTradeFontSize") and the quote page's symbol synchronisation
// ("TickQuote", "MiniTradeSyn"). A missing, unreadable or older (Version
// below 110) file is replaced by the default file; every change is saved at
// once (written whole to a new file that then replaces the old one).
#include "common/symbol/symbolcomboowner.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtptabcontrol.h"
#include "panes/tick/info/panechildhost.h"
#include "trade/mini/minitradebasewnd.h"
#include "win32/dlg.h"

#include <functional>
#include <memory>

class CComboBox;
class CXTPCommandBars;
class CGLNSymbolComboBox;
class CQVIconButton;
class CQVToolTip;

namespace minitrade {

inline constexpr int kQuoteTabKinds = 5;
inline constexpr int kSettingsVersion = 116;
inline constexpr int kOldestSettingsVersion = 110;

CString GetMiniTradeQuotePath();
BOOL MiniTradeQuoteExists();
// Writes the default file (declaration of the region, then the default
// Mode element with the screen's default font size); FALSE when it cannot
// be written.
BOOL WriteDefaultMiniTradeQuote();
// The default Mode element's text for a font size.
CString DefaultMiniTradeQuoteBody(int fontSize);

} // namespace minitrade

// The loaded settings document.
class CMiniTradeQuoteDoc {
public:
    CMiniTradeQuoteDoc();
    ~CMiniTradeQuoteDoc();
    CMiniTradeQuoteDoc(const CMiniTradeQuoteDoc&) = delete;
    CMiniTradeQuoteDoc& operator=(const CMiniTradeQuoteDoc&) = delete;

    // Reads the file; FALSE (and no document) when it is missing, does not
    // parse, has no Mode root or a Version below 110.
    BOOL Load(const CString& path);
    BOOL HasDocument() const;
    // Writes the document back to the path it was read from.
    BOOL Save() const;
    // An integer attribute of the Mode element (child "" ) or of a child of
    // it found by name ignoring case; the default without the element or
    // attribute. Setting fails (FALSE) without the element.
    int GetIntAttr(const char* child, const char* name, int defaultValue) const;
    BOOL SetIntAttr(const char* child, const char* name, int value);
    BOOL HasChild(const char* child) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

class CMiniTradeTabQuoteBase;

class CMiniTradeQuoteTab : public CXTPTabControl {
    DECLARE_DYNAMIC(CMiniTradeQuoteTab)
public:
    CMiniTradeQuoteTab();
    ~CMiniTradeQuoteTab() override;

    int GetFontSize() const { return m_nFontSize; }
    CMiniTradeQuoteDoc& GetSettingsDocument() { return m_doc; }
    // The synchronisation switch of the quote page: default on; saved at once.
    BOOL GetSyncSymbol() const;
    BOOL SetSyncSymbol(BOOL on);

    int FindTabByKind(int kind) const;
    CMiniTradeTabQuoteBase* GetTabPage(int index) const;
    CMiniTradeBaseWnd* GetTabContent(int index) const;
    CMiniTradeBaseWnd* GetContentOfKind(int kind) const { return GetTabContent(FindTabByKind(kind)); }

    void OnItemClick(CXTPTabManagerItem* pItem) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void PostReportShown();

    CMiniTradeQuoteDoc m_doc;
    int m_nFontSize = 0;
    BOOL m_bRelay = TRUE;
};

// A quote tab dialog: an optional tool strip over one content window. The
// pane children inside it open their orders at a price through the host
// dialog's trade context.
class CMiniTradeTabQuoteBase : public CDialog, public IPaneChildOrderTarget {
    DECLARE_DYNAMIC(CMiniTradeTabQuoteBase)
public:
    explicit CMiniTradeTabQuoteBase(int kind);
    ~CMiniTradeTabQuoteBase() override;

    BOOL OpenPaneChildOrder(CStockKey* key, double price, BOOL probeOnly) override;

    int GetKind() const { return m_nKind; }
    CMiniTradeBaseWnd* GetContent() const { return m_pContent.get(); }
    BOOL CreatePage(CWnd* parent);

    // The tab control above the page and the host dialog above that.
    CWnd* GetTabControl() const;
    CDialog* GetHostDialog() const;

    // The symbol box of the quote page (others have none).
    virtual BOOL SetSymbolText(const CString& text) { (void)text; return FALSE; }
    virtual CString GetSymbolText() const { return CString(); }
    virtual CWnd* GetSymbolEdit() const { return nullptr; }
    CWnd* GetVisibleSymbolEdit() const;

    virtual BOOL CreateToolBar() { return TRUE; }
    virtual int GetToolBarHeight() const { return 0; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void LayoutToolBar(int cx) { (void)cx; }

private:
    void LayoutPage(int cx, int cy);

    int m_nKind;
    std::unique_ptr<CMiniTradeBaseWnd> m_pContent;
};

// The kit bar on the quote page's strip that holds its searching symbol box
// (25271): command bars of its own run the box's drop-down; the box's
// execute notice goes to the quote page.
class CMiniTradeSymbolBar : public CXTPToolBar {
public:
    CMiniTradeSymbolBar();
    ~CMiniTradeSymbolBar() override;
    // Tab and Shift+Tab are used up; Escape in the box is left to the box;
    // Enter goes on to an input method that is composing.
    BOOL ProcessSpecialKey(XTPSpecialKey key) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    LRESULT OnSizeParent(WPARAM, LPARAM) { return 0; }
    std::unique_ptr<CXTPCommandBars> m_pOwnBars;
    DECLARE_MESSAGE_MAP()
};

// Kind 1: the symbol box, search, go, synchronisation and font buttons over
// the quote window. The symbol box is the searching symbol box; its ">"
// entry sets the page's own full-search-next flag, so that the next Enter
// goes to the complete symbol search.
class CMiniTradeQuoteDlg : public CMiniTradeTabQuoteBase, public ISymbolComboOwner {
    DECLARE_DYNAMIC(CMiniTradeQuoteDlg)
public:
    static constexpr UINT kIdSearch = 25270, kIdSymbolBox = 25271, kIdGo = 25272, kIdSync = 25273;
    static constexpr UINT kIdFontUp = 25275, kIdFontDown = 25276;
    static constexpr UINT kToolBarId = 25281;
    static constexpr UINT kBitmap = 25281;

    CMiniTradeQuoteDlg();
    ~CMiniTradeQuoteDlg() override;

    BOOL CreateToolBar() override;
    int GetToolBarHeight() const override;
    // Runs a tool-strip command as the strip's buttons do (ids 25270-25276);
    // for 25271 (Enter in the symbol box) TRUE when the box held a symbol text.
    BOOL RunCommand(UINT id);
    // The sync button's look: icon cell 2 and text 25273 when on, cell 3 and
    // text 25277 when off.
    void ShowSyncState(BOOL on);
    CQVIconButton* GetButton(UINT id) const;

    BOOL SetSymbolText(const CString& text) override;
    CString GetSymbolText() const override;
    CWnd* GetSymbolEdit() const override;
    CGLNSymbolComboBox* GetSymbolBox() const { return m_pSymbolBox; }
    CMiniTradeSymbolBar* GetSymbolBar() const { return m_pSymbolBar.get(); }
    // The searching box's owner side: the flag its ">" entry sets (read and
    // cleared by the next run of 25271), and its edit window.
    void RequestFullSearchNext() override { m_bFullSearchNext = TRUE; }
    BOOL IsFullSearchNext() const { return m_bFullSearchNext; }
    CWnd* FindSymbolEdit(BOOL bShow) override;

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void LayoutToolBar(int cx) override;

private:
    std::unique_ptr<CMiniTradeToolBar> m_pBar;
    std::unique_ptr<CMiniTradeSymbolBar> m_pSymbolBar;
    CGLNSymbolComboBox* m_pSymbolBox = nullptr;   // a control of m_pSymbolBar
    BOOL m_bFullSearchNext = FALSE;
    std::unique_ptr<CQVIconButton> m_buttons[5];
    std::unique_ptr<CQVToolTip> m_pTip;
};

// Kind 2 (the user's lists) and kind 3 (the trading service's lists): the
// list window alone, its own tool strip on top.
class CMiniTradeUDQuoteDlg : public CMiniTradeTabQuoteBase {
    DECLARE_DYNAMIC(CMiniTradeUDQuoteDlg)
public:
    CMiniTradeUDQuoteDlg() : CMiniTradeTabQuoteBase(2) {}

protected:
    explicit CMiniTradeUDQuoteDlg(int kind) : CMiniTradeTabQuoteBase(kind) {}
};

class CMiniTradeTSQuoteDlg : public CMiniTradeUDQuoteDlg {
    DECLARE_DYNAMIC(CMiniTradeTSQuoteDlg)
public:
    CMiniTradeTSQuoteDlg() : CMiniTradeUDQuoteDlg(3) {}
};

// Kind 4 (stock orders) and kind 5 (stock fills): the quick report alone,
// its own tool strip on top.
class CMiniTradeQuickReportDlg : public CMiniTradeTabQuoteBase {
    DECLARE_DYNAMIC(CMiniTradeQuickReportDlg)
public:
    explicit CMiniTradeQuickReportDlg(int kind) : CMiniTradeTabQuoteBase(kind) {}
};

namespace minitrade {
// The quote tab dialog of a kind as a child of `parent` (the host's right
// tab control); null for a kind outside 1-5, for a kind whose content this
// program does not make, or when the page cannot be made.
CMiniTradeTabQuoteBase* CreateQuoteTabDialog(CWnd* parent, int kind);
// The content window of a kind as a child of a page; null as above.
CMiniTradeBaseWnd* CreateQuoteTabContent(CMiniTradeTabQuoteBase* page, int kind);

// The contents this library leaves to others, by kind: the quick reports of
// kinds 4 and 5, which the report library registers (RegisterQuickReportTabs,
// trade/reports/quickreportpane.h) when the frame manager is made and in the
// set-up of tests. A factory makes the content as a child of the page, or
// returns null; a kind registered again takes the new factory.
using QuoteTabContentFactory = std::function<CMiniTradeBaseWnd*(CMiniTradeTabQuoteBase* page, int kind)>;
void RegisterQuoteTabContent(int kind, QuoteTabContentFactory factory);
} // namespace minitrade
