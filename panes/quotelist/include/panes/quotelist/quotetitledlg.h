#pragma once
// The column set dialog of a quote list (template 345): a drop-down of the
// title manager's column sets, a new and an edit button for the column set
// editor, and a box that lists the fields of the chosen set, wrapped to its
// width. OK stores the chosen set's id in the dialog's copy of the settings;
// the caller hands that copy to the pane.
#include "dizi/qviconbutton.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"

class RODIvuviRer;

class CQuoteTitleDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 345;
    static constexpr int kTitleCombo = 1275;
    static constexpr int kNewButton = 1102;
    static constexpr int kEditButton = 1103;
    static constexpr int kFieldsEdit = 1121;
    static constexpr int kSeparator = 1152;

    // `settings` (may be null) is copied into the dialog's own record.
    CQuoteTitleDlg(CWnd* parent, const CQuoteModeData* settings);
    ~CQuoteTitleDlg() override;

    CQuoteModeData& GetRecord() { return m_record; }
    const CString& GetTitleID() const { return m_titleId; }

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Fills the drop-down with every column set of the title manager and
    // selects the current one (the default set when the current id is
    // unknown); a set that cannot be read ends the filling there.
    void FillTitles();
    // Shows the chosen set's field names in the box, one blank after each,
    // a new line before a name that would pass the box's text width.
    void ShowTitleFields();
    void UpdateEditButton();
    // Adds a line of text at the end of the box.
    void AppendLine(const CString& text);

    void OnSelChange();
    void OnNewTitle();
    void OnEditTitle();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    static RODIvuviRer* TitleMgr();
    // The id looked up for the current set: the default set's id when the
    // manager does not know the current one.
    CString LookUpID() const;
    // The set at a position of the drop-down, null when none.
    class CQVTitle* TitleAt(int index) const;

    CWnd* m_parent;
    CQVIconButton m_newButton;
    CQVIconButton m_editButton;
    CComboBox m_combo;
    CEdit m_fields;
    CString m_titleId;
    CQuoteModeData m_record;
};
