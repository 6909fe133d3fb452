#pragma once
// CReportViewBase: the base of the six account-query report views (module
// ids 8 to 13), each the view window of a module page in an MDI child.
//
// A report view is a composite of the query-password panel, one report
// window and two tick panes under the report. Until the customer has
// verified the account-query password only the panel shows; once verified
// the report shows, with the tick panes under it while the main frame's
// tick-pane flag is set. One pane is the focus pane: a symbol picked in the
// report is shown there. Whether the password was verified, the verified
// query id and password and the tick-pane flag are the main frame's, so all
// report views of one frame share them.
//
// The view keeps its settings in the registry, section "ReportViewProperty"
// of HKEY_CURRENT_USER\Software\<company>\<product>\<application id>\<frame
// number>: the font size and the column layout of its module id, the focus
// pane ("FocusWnd") and the symbols last shown in the two panes
// ("LFocusSymbol", "RFocusSymbol"). It gives its report window the account
// identity, the message-stream keys, the fonts, the column layout and the
// account-query service's error messages.
//
// The subclasses create the children (CreateChildren), place them
// (RecalcLayout, usually through LayoutChildren) and add their report
// window, a CReportWindowBase, as their last member.
// User-interface thread only.
#include "pages/view/childviewwnd.h"
#include "common/paint/fontmgr.h"
#include "qvquery/torapi.h"
#include "trade/acct/acctpassword.h"
#include "trade/acct/accttickwnd.h"
#include "win32/afxcoll.h"
#include "zirevu/regconfig.h"

#include <vector>

class CPageUrl;

// Messages of the report views and their report windows.
// A symbol picked in a report (wParam the symbol text); acctpaint.h declares
// the same message, whichever comes first does.
#ifndef SORVIK_WM_REPORT_SYMBOL
#define SORVIK_WM_REPORT_SYMBOL
constexpr UINT WM_REPORT_SYMBOL = 0x601;
#endif
enum : UINT {
    WM_REPORT_REQUERY = 0x605,  // to a report window: ask everything again
};

// Commands of the report views.
enum : UINT {
    ID_REPORT_FONT_LARGER = 6105,
    ID_REPORT_FONT_SMALLER = 6106,
    ID_REPORT_FONT_DEFAULT = 6107,
    ID_REPORT_SWITCH_VIEW = 6204,   // the report window's next display
    ID_REPORT_NEXT_REPORT = 6205,   // the next report module
    ID_REPORT_TICK_PANES = 6252,    // show or hide the tick panes
    ID_REPORT_MENU_NEXT = 7121,     // menu forms of 6205, 6204 and 6252
    ID_REPORT_MENU_SWITCH = 7122,
    ID_REPORT_MENU_PANES = 7123,
};

// What a report view asks of the report window it hosts. The report windows
// (stock fills, futures and options fills, margin and finance, inventory,
// open interest, transactions) derive from it.
class CReportWindowBase : public CWnd {
public:
    // Moves to the window's next view and asks again (nothing with one view).
    virtual void SwitchView() = 0;
    // Starts the window's queries: fonts from the view, the message-stream
    // keys of its account kinds, then its account queries.
    virtual void StartQuery() = 0;
    // Empties what the window shows and cancels what it asked for.
    virtual void ClearReport() = 0;
};

class CReportViewBase : public CChildViewWnd {
    DECLARE_DYNAMIC(CReportViewBase)
public:
    // The registry section of the view settings.
    static constexpr const char* kSection = "ReportViewProperty";

    // What a module id selects: the registry value names of its font size and
    // column layout, its service page and its title string. Null names, page
    // 0 and title 0 for an id outside 8 to 13.
    struct ModuleInfo {
        const char* fontSizeValue;
        const char* fieldLayoutValue;
        int servicePage;
        UINT titleId;
    };
    static ModuleInfo GetModuleInfo(int moduleId);

    CReportViewBase();
    ~CReportViewBase() override;

    // ---- what the report windows ask of their view ----
    // The identity of account kind `kind` (0 to 3): the user id and account
    // text of the session's account-query record (kind 0: the branch code)
    // and the main frame's verified query id and password. FALSE without a
    // main frame or a stock manager.
    bool GetAccountIdentity(CString& userId, CString& account, CString& queryId, CString& queryPassword,
                            int kind);
    // Adds (Register) or removes (Unregister, only while the query login is
    // verified) a reference to the message stream of the kind's account text
    // and the verified query id; FALSE when either text is empty.
    bool RegisterNoticeKey(int kind);
    bool UnregisterNoticeKey(int kind);
    int GetFontSize() { return m_fontSet.GetSize(); }
    void GetFontFaces(CString& textFace, CString& digitFace) const;
    // Message boxes for an account-query failure (the notification's failure
    // kind) and then the answer's status; 0 after a status message, 1 when
    // the status has none.
    int ShowQueryError(int failureKind, int status);
    // The column layout of the view's module id: TRUE when a text was read;
    // FALSE, the text untouched, when the module id has none.
    bool LoadFieldLayout(CString& text);
    void SaveFieldLayout(const CString& text);

    // ---- the view's own slots (the subclasses fill them in) ----
    virtual void SwitchReportView();
    virtual void ShowSymbolInPane(WPARAM symbolText, LPARAM extra);
    virtual void RecalcLayout();
    // TRUE: the panel's fields and the main frame's remembered login are
    // emptied; FALSE: only the panel's stored texts.
    virtual void ClearPasswordPanel(bool forget);
    virtual void ShowPasswordPanel();
    virtual void ClearReport();
    virtual void Requery();
    virtual void RelayFontCommand(UINT id);
    virtual CString GetTitle();
    // The report views answer the right pane's symbol.
    virtual bool GetCurrentSymbol(CString& text);

    // ---- CChildViewWnd ----
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL GetSelectionText(CString& strText, BOOL bParam) override;
    // Typed characters start the main frame's symbol entry only while the
    // report shows.
    BOOL CanTypeSymbol(BOOL bParam) override;

    // ---- state ----
    // The module id: the address of the view's page document, else the one
    // set here (the views of a fixed module, tests).
    int GetModuleId() const;
    void SetModuleId(int moduleId) { m_moduleId = moduleId; }
    // The main frame of the view (its interfaces: see GetMainFrameOfWnd), or null.
    CWnd* GetMainFrame() const;
    BOOL IsQueryLoggedIn() const;
    BOOL AreTickPanesOn() const;
    int GetFocusPane() const { return m_focusPane; }
    CQueryPasswordPanel& GetPasswordPanel() { return m_panel; }
    CReportTickWnd& GetLeftPane() { return m_leftPane; }
    CReportTickWndR& GetRightPane() { return m_rightPane; }
    const CRect& GetLeftFrame() const { return m_leftFrame; }
    const CRect& GetRightFrame() const { return m_rightFrame; }
    const CStringArray& GetPageParameters() const { return m_pageParameters; }
    const TORParamOpenPage& GetServicePageRecord() const { return m_servicePage; }
    CRegConfig& GetRegistry() { return m_registry; }

    // ---- steps (the subclasses and the page view run them) ----
    // Opens the registry key of the view's main frame and reads the font size.
    void InitSettings();
    // The font size of the module id, the system default for a stored 0, a
    // missing value or a module id without one.
    int LoadFontSize();
    void ReadFocusPane();
    void ApplyFocusSymbols();
    // The service page of the module id for the verified query id.
    void OpenServicePage();
    void ToggleTickPanes();
    void Logout();
    void OpenFirstReport();
    void OpenNextReport();
    // The parameter part of the page document's address (the document keeps
    // the address without it), split at "," into the page parameters, empty
    // items left out. FALSE when the address has no parameter part.
    BOOL TakePageParameters();
    // The same on an address: its parameter part, split, and the address
    // without it. FALSE, nothing changed, without a parameter part.
    static BOOL StripPageParameters(CPageUrl& url, CStringArray& parameters);
    // The first page parameter is a query id: the report opens at once only
    // when the main frame holds that id verified; otherwise the panel shows
    // with the id filled in and the password still to be typed.
    void LoginFromParameters();
    void LayoutTickPanes(const CRect& client, const CRect& report);
    // Whether the symbol table accepts a symbol as one a report pane shows.
    static bool IsReportSymbol(const CString& symbol);
    // The decision on the symbol table's kind (field 110) and kind group
    // (field 111): kinds 1 to 3 and 5 to 12, and 4 outside groups 1 and 2.
    static bool IsReportSymbolKind(int kind, long kindGroup);
    // The module after `current` in the report module list (see the .cpp).
    static int NextModuleId(const std::vector<UINT>& list, int current);
    // "a,,b" -> {"a", "b"}.
    static void SplitParameters(const CString& text, CStringArray& out);
    static int SystemDefaultFontSize();

    // ---- messages ----
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnColorSetChanged(WPARAM wParam, LPARAM lParam);
    BOOL OnReportCommand(UINT id);
    LRESULT OnReportSymbol(WPARAM wParam, LPARAM lParam);
    void OnToggleTickPanes();
    void OnQueryLogout();
    void OnUpdateMenuNext(CCmdUI* pCmdUI);
    void OnUpdateMenuSwitch(CCmdUI* pCmdUI);
    void OnUpdateMenuPanes(CCmdUI* pCmdUI);
    void OnReportMenuCommand(UINT id);
    void OnUpdateFontCommand(CCmdUI* pCmdUI);
    void OnFontCommand(UINT id);
    LRESULT OnFocusPane(WPARAM wParam, LPARAM lParam);
    LRESULT OnSessionNotify(WPARAM wParam, LPARAM lParam);

protected:
    // Creates the panel (verify mode) and the two panes with the given ids,
    // in that order; FALSE when one cannot be made.
    BOOL CreateChildren(UINT panelId, UINT leftId, UINT rightId);
    // Places the children as every report view does: verified, the report
    // over the whole view or, with the panes on, over its upper half with
    // the panes under it; not verified, the panel over the whole view.
    // The single-report views keep the focus where it is and the pane
    // frames as they were (`singleReport`).
    void LayoutChildren(CWnd* report, bool singleReport = false);
    // The right pane's symbol (the report views' current symbol).
    bool GetRightPaneSymbol(CString& text);
    void WriteFocusPane();

    DECLARE_MESSAGE_MAP()

    CFontSet m_fontSet;
    CRegConfig m_registry;
    TORParamOpenPage m_servicePage{};
    CStringArray m_pageParameters;
    CReportTickWnd m_leftPane;
    CReportTickWndR m_rightPane;
    CQueryPasswordPanel m_panel;
    int m_focusPane = 1;
    CRect m_leftFrame;
    CRect m_rightFrame;

private:
    int m_moduleId = 0;
};
