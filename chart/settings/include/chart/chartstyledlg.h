#pragma once
// The chart style dialogs of a K-line pane, each on the pane's own style
// list (ChartStyleList), run modally:
//   - CChartStyleNameDlg (template 25304): the name of a new style (at most
//     60 bytes, a valid file name, not used yet without regard to case);
//   - CKChartSelGraDlg (template 25306): picks one saved style;
//   - CKChartGraSetDlg (template 25305): renames styles in place, deletes
//     them, changes their order and ticks those the pane's menu offers.
//     Nothing reaches the list before OK, which saves it.
// Both lists show a style's full name as a tool tip over its item, for names
// wider than the list.
#include "chart/chartstylelist.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"
#include "win32/tooltip.h"

#include <memory>

class CChartStyleNameDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 25304;
    static constexpr UINT kNameEdit = 1121;
    static constexpr int kMaxName = 60;

    CChartStyleNameDlg(ChartStyleList* styles, CWnd* parent);
    // The entered name, trimmed (after OK).
    CString GetName() const { return m_name; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The name check of OK: empty (63513), not a file name, or used already
    // (62971) keeps the dialog open. TRUE when the name is taken.
    BOOL ValidateName();

protected:
    void OnNameChange();
    DECLARE_MESSAGE_MAP()

private:
    ChartStyleList* m_styles;
    CString m_name;
};

class CKChartSelGraDlg : public CDialog {
    DECLARE_DYNCREATE(CKChartSelGraDlg)
public:
    static constexpr UINT kTemplate = 25306;
    static constexpr UINT kListId = 1225;

    // Without a style list (dynamic creation): the list shows nothing.
    CKChartSelGraDlg() : CKChartSelGraDlg(nullptr, nullptr) {}
    CKChartSelGraDlg(ChartStyleList* styles, CWnd* parent);
    // The chosen list position (-1 for none) and name.
    int GetSelIndex() const { return m_index; }
    CString GetSelName() const { return m_name; }
    CListBox& GetList() { return m_list; }
    // The tip of the list (null when it could not be made).
    CToolTipCtrl* GetToolTip() const { return m_tip.get(); }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnListDblClk() { OnOK(); }
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    ChartStyleList* m_styles;
    CListBox m_list;
    std::unique_ptr<CToolTipCtrl> m_tip;
    int m_index = -1;
    CString m_name;
};

// The in-place editor of the style list: Tab, Enter and leaving it commit
// the text; Esc is swallowed and editing goes on.
class CInPlaceEdit : public CEdit {
public:
    static constexpr UINT kCommitMessage = 0x46C;
    // Sends the trimmed text to the list (message 0x46C).
    void Commit();

protected:
    UINT OnGetDlgCode();
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* newWnd);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_committing = FALSE;
};

class CStyleCheckListBox : public CCheckListBox {
public:
    static constexpr UINT kEditorId = 1225;
    static constexpr int kMaxEdit = 65;
    // To the dialog: may item lParam take name wParam (nonzero: refused)?
    static constexpr UINT kValidateMessage = 0x464;
    // To the dialog: item lParam takes name wParam.
    static constexpr UINT kRenameMessage = 0x46D;

    ~CStyleCheckListBox() override;
    BOOL CreateEditor();
    // Opens the editor over the selected item with its text.
    void StartEdit();
    void CancelEdit();
    CInPlaceEdit* GetEditor() const { return m_editor.get(); }
    BOOL IsEditing() const;

protected:
    LRESULT OnEditCommit(WPARAM wParam, LPARAM lParam);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CInPlaceEdit> m_editor;
};

class CKChartGraSetDlg : public CDialog {
    DECLARE_DYNCREATE(CKChartGraSetDlg)
public:
    static constexpr UINT kTemplate = 25305;
    static constexpr UINT kListId = 1226;
    static constexpr UINT kRename = 1101;
    static constexpr UINT kDelete = 1102;
    static constexpr UINT kUp = 1103;
    static constexpr UINT kDown = 1104;

    // Without a style list (dynamic creation): nothing to manage.
    CKChartGraSetDlg() : CKChartGraSetDlg(nullptr, 0, nullptr) {}
    CKChartGraSetDlg(ChartStyleList* styles, int startIndex, CWnd* parent);
    // The selection at OK.
    int GetStartIndex() const { return m_start; }
    CStyleCheckListBox& GetList() { return m_list; }
    CToolTipCtrl* GetToolTip() const { return m_tip.get(); }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnRename();
    void OnDelete();
    void OnMoveUp() { Move(-1); }
    void OnMoveDown() { Move(1); }
    // Enables the buttons for selection `sel`.
    void UpdateButtons(int sel);

protected:
    void OnSelChange() { UpdateButtons(m_list.GetCurSel()); }
    LRESULT OnValidateName(WPARAM wParam, LPARAM lParam);
    LRESULT OnRenameItem(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Move(int step);
    // Puts an item at `at` with its text, record and check mark.
    void PutItem(int at, const CString& text, const CKChartModeData* record, int check);

    ChartStyleList* m_styles;
    int m_start;
    CStyleCheckListBox m_list;
    std::unique_ptr<CToolTipCtrl> m_tip;
    int m_itemHeight = 0;
};
