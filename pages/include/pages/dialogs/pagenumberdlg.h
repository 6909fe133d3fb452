#pragma once
// The page number dialogs over the page number table (CPageNoTable).
//
// CPageNoDlg (template 206, the main frame's command 6006 and the page-number
// button of the organise-favourites dialog) lists the user numbers 500 to 999
// with the titles of their pages: a saved page is assigned to the selected
// number, the selected numbers are cleared, and OK writes PageNo.xml and
// tells the session. CPageNoListDlg (template 209, command 6437 and the list
// button of CPageNoDlg) shows every number 0 to 999 with its title as an HTML
// table that can be printed. Both are resizable and reopen with the size they
// were last closed at during the session.
#include "kit/xtresize.h"
#include "win32/ctrl.h"

#include <memory>

class CQVHtmlCtrl;
class CQVIconButton;

inline constexpr UINT kPageNoDialog = 206;
inline constexpr UINT kPageNoListDialog = 209;
inline constexpr int kPageNoList = 1225;
inline constexpr int kPageNoAssign = 1101;
inline constexpr int kPageNoClear = 1102;
inline constexpr int kPageNoShowList = 1103;
inline constexpr int kPageNoListPrint = 1101;
inline constexpr int kPageNoListClose = 1102;
inline constexpr int kPageNoListPlace = 1152;
// Main frame commands that run the dialogs.
inline constexpr UINT kCmdPageNumbers = 6006;
inline constexpr UINT kCmdPageNumberList = 6437;

// Whether the title of number n is shown: not for the reserved numbers
// (account-query pages) when the user has no account-query level.
BOOL IsPageNoTitleShown(int n);

// The HTML of the page number list: an optional style block for the font
// face and point size (no block for an empty face), then a table of the
// numbers 0 to 999 two to a row with their titles, escaped for HTML.
CString BuildPageNoListHtml(const CString& face, int pointSize);

class CPageNoDlg : public CXTResizeDialog {
public:
    explicit CPageNoDlg(CWnd* parent);
    ~CPageNoDlg() override;

    CListCtrl& GetList() { return m_list; }
    BOOL IsChanged() const { return m_bChanged; }
    int GetAssignedCount() const { return m_nAssigned; }

    // Assigns a page address to the first selected number (500 when none is
    // selected): what the assign button does after the open-page dialog.
    void AssignPage(const CString& address);
    // Clears every selected number.
    void ClearSelected();
    // The clear button is enabled when `row` has a title.
    void FollowRow(int row);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    void OnAssign();

    CListCtrl m_list;
    std::unique_ptr<CQVIconButton> m_assign;
    std::unique_ptr<CQVIconButton> m_clear;
    BOOL m_bChanged = FALSE;
    int m_nAssigned = 0;
};

class CPageNoListDlg : public CXTResizeDialog {
public:
    explicit CPageNoListDlg(CWnd* parent);
    ~CPageNoListDlg() override;

    CQVHtmlCtrl* GetHtml() const { return m_html.get(); }
    // The page's HTML as set into the control.
    const CString& GetPageHtml() const { return m_strHtml; }
    // Prints the table with the main frame's title as header.
    BOOL PrintTable();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::unique_ptr<CQVHtmlCtrl> m_html;
    std::unique_ptr<CQVIconButton> m_print;
    std::unique_ptr<CQVIconButton> m_close;
    CString m_strHtml;
};
