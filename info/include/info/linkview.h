#pragma once
// The link view of module 4: the entries of one group of the symbol-list
// service as a titled grid of links (CLinkListCtrl, id 9570), the group's
// name as the title. The address query names the group, the action the main
// frame carries out for a picked entry, the columns and a suffix:
//
//   module://4?1,TSE?11,3;x     group type 1, group TSE, action 11, 3 columns
//
// A picked entry hands the main frame the action and "2,TSE,<entry id>;x"
// (the next group type: one more, except that types 3 and 5 stay). The view
// reads its group again on quote notifications 13 and 14.
#include "pages/view/childviewwnd.h"
#include "common/paint/fontmgr.h"
#include "pages/view/navlistctrl.h"

class CLinkViewWnd : public CChildViewWnd {
    DECLARE_DYNCREATE(CLinkViewWnd)
public:
    static constexpr UINT kStrNoGroup = 47262;
    static constexpr int kLargestFontSize = 32;

    // The parts of a link address's query; `ok` is FALSE (and only the
    // columns count) for a query without "?", with ";" right after it, or
    // without a comma before it.
    struct Query {
        BOOL ok = FALSE;
        int groupType = 1;
        CString groupName;
        int action = 0;
        int columns = 4;
        BOOL hasSuffix = FALSE;
        CString suffix;   // from the ";" on
    };
    static Query ParseQuery(const CString& query);
    // The group type an entry hands on.
    static int NextGroupType(int groupType) { return groupType == 3 || groupType == 5 ? groupType : groupType + 1; }
    // The activation parameter of an entry.
    static CString ActivationText(int groupType, const CString& groupName, const CString& key, const CString& suffix);
    // Whether the rows of information table 17 mark a list ids text hidden:
    // a row of at least six columns whose column 4 equals it (any case) and
    // whose column 5 reads as 1.
    static BOOL IsMarkedHidden(const CString& listIds, const CArray<CStringArray>* table);

    CLinkViewWnd();
    ~CLinkViewWnd() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PrintContent(CDC* pDC, int nPrintMode, int nOrientation, CPrintInfo* pInfo) override;
    // Reads the group of the document's query into the list.
    void Refresh();
    // The names and ids of the group's entries (type 5 without the hidden
    // ones); FALSE without the group.
    BOOL GetEntries(int groupType, const CString& groupName, CStringArray& names, CStringArray& ids);
    // Hands the entry (the list's index) to the main frame; FALSE for none.
    BOOL Activate(int index);

    CLinkListCtrl& GetList() { return m_list; }
    int GetGroupType() const { return m_nGroupType; }
    const CString& GetGroupName() const { return m_strGroup; }
    int GetAction() const { return m_nAction; }
    const CString& GetSuffix() const { return m_strSuffix; }

protected:
    void ApplyFonts();
    void ApplyColours();
    void PrintHeaderAndFooter(CDC* pDC, int w, int h, int H, int V, CPrintInfo* pInfo);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnColours(WPARAM wParam, LPARAM lParam);
    LRESULT OnIgnored(WPARAM, LPARAM) { return 0; }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnFontCommand(UINT id);
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    void OnUpdateModeControls(CCmdUI* pCmdUI);

    CLinkListCtrl m_list;
    CFontSet m_fonts;
    CString m_strGroup;
    int m_nGroupType = 1;
    int m_nAction = 0;
    CString m_strSuffix;
    BOOL m_bRegistered = FALSE;
    DECLARE_MESSAGE_MAP()
};
