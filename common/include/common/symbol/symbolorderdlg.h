#pragma once
// The list-edit dialog of a quote list: it shows the list's current symbol,
// moves the list's cursor row, deletes or moves the current symbol, and inserts
// or replaces symbols typed by the user or picked in the symbol search dialog.
//
// The dialog keeps no list of its own: every button is carried out at once by
// the list's editor (CSymbolListEditor), which answers with the symbol of its
// new current row and whether that row is its first and its last. The editor's
// window is the dialog's parent; the editor saves its list after the dialog
// has closed.
#include "dizi/qviconbutton.h"
#include "win32/afxdlgs.h"
#include "win32/afxwin.h"
#include "win32/cstring.h"

class CQVToolTip;

// What a symbol list shown in a window does for the list-edit dialog. Every
// operation takes the current symbol id and the at-top and at-bottom flags of
// the current row and gives them back for the new current row.
class CSymbolListEditor {
public:
    virtual ~CSymbolListEditor() = default;
    // The window that shows the list (the dialog's parent).
    virtual CWnd* GetListWnd() = 0;
    // Rows of the list, not counting empty filler rows.
    virtual int GetListRowCount() = 0;
    virtual void SelectPrevRow(CString& current, BOOL& atTop, BOOL& atBottom) = 0;
    virtual void SelectNextRow(CString& current, BOOL& atTop, BOOL& atBottom) = 0;
    virtual void DeleteCurrentSymbol(CString& current, BOOL& atTop, BOOL& atBottom) = 0;
    virtual void MoveCurrentSymbolUp(CString& current, BOOL& atTop, BOOL& atBottom) = 0;
    virtual void MoveCurrentSymbolDown(CString& current, BOOL& atTop, BOOL& atBottom) = 0;
    virtual void InsertSymbolAtCurrent(const CString& symbol, CString& current, BOOL& atTop, BOOL& atBottom) = 0;
    virtual void InsertSymbolAfterCurrent(const CString& symbol, CString& current, BOOL& atTop, BOOL& atBottom) = 0;
    virtual void ReplaceCurrentSymbol(const CString& symbol, CString& current, BOOL& atTop, BOOL& atBottom) = 0;
};

class CSymbolOrderDlg : public CDialog {
public:
    enum { IDD = 351 };
    // Controls of the dialog.
    enum : int {
        kRowUp = 1101,        // the list's cursor one row up
        kRowDown = 1102,      // and down
        kDelete = 1103,       // delete the current symbol
        kMoveUp = 1104,       // move the current symbol one place up
        kMoveDown = 1105,     // and down
        kSearch = 1106,       // pick the typed symbol in the search dialog
        kInsertAt = 1107,     // insert the typed symbol at the current row
        kInsertAfter = 1108,  // after the current row
        kReplace = 1109,      // in place of the current symbol
        kCurrentEdit = 1121,
        kInputEdit = 1122,
    };
    static constexpr UINT kButtonBitmap = 55;
    static constexpr UINT kSearchTip = 43610;

    CSymbolOrderDlg(const CString& current, BOOL atTop, BOOL atBottom, CSymbolListEditor* editor);
    ~CSymbolOrderDlg() override;

    // The symbol an insert or replace would put into the list, and the texts
    // of the two edits (for the editor's owner and tests).
    const CString& GetSymbolToInsert() const { return m_strInsert; }
    const CString& GetCurrentSymbol() const { return m_strCurrent; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void OnRowUp();
    void OnRowDown();
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();
    void OnSearch();
    void OnInsert(UINT id);
    void OnInputKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    using Operation = void (CSymbolListEditor::*)(CString&, BOOL&, BOOL&);
    void RunOperation(Operation op);
    void UpdateButtons();
    void RefreshCurrentSymbol();
    // The typed symbol: looked up without a dialog unless forced, else picked
    // in the search dialog. `direct` tells whether it resolved without it.
    BOOL ResolveInput(BOOL forceDialog, BOOL& direct);
    void EnableButton(int id, BOOL enable);

    CEdit m_input;
    CEdit m_currentEdit;
    CQVIconButton m_buttons[9];
    CQVToolTip* m_pToolTip = nullptr;
    CSymbolListEditor* m_pEditor = nullptr;
    CString m_strCurrent;
    BOOL m_bAtTop = FALSE;
    BOOL m_bAtBottom = FALSE;
    CString m_strInsert;
    CString m_strCurrentText;
    CString m_strInputText;
};
