// Editing report cells in place: a text box over the cell, or a drop list of
// the item's constraints.
#include "kit/xtpreportcontrol.h"
#include "report/report_internal.h"
#include "win32/ctrl.h"

#include <algorithm>

namespace {
constexpr UINT kInplaceEditId = 0xE001;
constexpr UINT kInplaceListId = 0xE002;
} // namespace


// The text box: Enter takes the text, Escape drops it, leaving it takes it.
class CXTPReportInplaceEdit : public CEdit {
public:
    explicit CXTPReportInplaceEdit(CXTPReportControl* pControl) : m_pControl(pControl) {}

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
        if (nChar == VK_RETURN) {
            m_pControl->EndEditItem(TRUE);
            return;
        }
        if (nChar == VK_ESCAPE) {
            m_pControl->EndEditItem(FALSE);
            return;
        }
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
        if (nChar == '\r' || nChar == 27) return;  // done by the key
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
    void OnKillFocus(CWnd* pNewWnd) {
        CEdit::OnKillFocus(pNewWnd);
        if (m_pControl->IsEditMode() && m_pControl->GetInplaceEdit() == this) m_pControl->EndEditItem(TRUE);
    }
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS; }
    DECLARE_MESSAGE_MAP()

private:
    CXTPReportControl* m_pControl;
};

BEGIN_MESSAGE_MAP(CXTPReportInplaceEdit, CEdit)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

// The drop list of constraints; made with a text field when the item's text
// may also be typed.
class CXTPReportInplaceList : public CComboBox {
public:
    explicit CXTPReportInplaceList(CXTPReportControl* pControl, BOOL bTyped)
        : m_pControl(pControl), m_bTyped(bTyped) {}

    BOOL IsTyped() const { return m_bTyped; }
    // Digits only: a typed text that is not all digits goes back to the last one that was.
    BOOL m_bDigits = FALSE;
    CString m_strGood;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
        if (nChar == VK_RETURN) {
            m_pControl->EndEditItem(TRUE);
            return;
        }
        if (nChar == VK_ESCAPE) {
            m_pControl->EndEditItem(FALSE);
            return;
        }
        CComboBox::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS | DLGC_WANTARROWS; }
    DECLARE_MESSAGE_MAP()

private:
    CXTPReportControl* m_pControl;
    BOOL m_bTyped;
};

BEGIN_MESSAGE_MAP(CXTPReportInplaceList, CComboBox)
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void CXTPReportControl::DeleteInplaceEditors() {
    delete m_pInplaceEdit;
    m_pInplaceEdit = nullptr;
    delete m_pInplaceList;
    m_pInplaceList = nullptr;
}

CEdit* CXTPReportControl::GetInplaceEdit() const {
    return m_bEditing && m_pInplaceEdit && m_pInplaceEdit->IsWindowVisible() ? m_pInplaceEdit : nullptr;
}

CComboBox* CXTPReportControl::GetInplaceList() const {
    return m_bEditing && m_pInplaceList && m_pInplaceList->IsWindowVisible() ? m_pInplaceList : nullptr;
}

BOOL CXTPReportControl::CanEditItem(CXTPReportRow* pRow, CXTPReportColumn* pColumn) const {
    if (!m_bAllowEdit || !pRow || !pColumn || pRow->IsGroupRow() || !pRow->GetRecord()) return FALSE;
    CXTPReportRecordItem* item = pRow->GetRecord()->GetItem(pColumn);
    return item && !item->GetHasCheckbox() && item->IsEditable() && pColumn->IsEditable() &&
           pRow->GetRecord()->IsEditable() && pColumn->IsVisible();
}

BOOL CXTPReportControl::EditItem(XTP_REPORTRECORDITEM_ARGS* pItemArgs) {
    if (m_bEditing) EndEditItem(TRUE);
    if (!pItemArgs || !m_hWnd || !CanEditItem(pItemArgs->pRow, pItemArgs->pColumn)) return FALSE;
    CXTPReportRow* row = pItemArgs->pRow;
    CXTPReportColumn* col = pItemArgs->pColumn;
    EnsureVisible(row);
    EnsureLayout();
    CRect rc = GetCellRect(row, col);
    if (rc.IsRectEmpty()) return FALSE;
    CXTPReportRecordItem* item = row->GetRecord()->GetItem(col);
    m_editArgs = *pItemArgs;
    m_editArgs.pControl = this;
    m_editArgs.pItem = item;
    m_editArgs.rcItem = rc;
    CXTPReportRecordItemEditOptions* opts = item->GetEditOptions(col, FALSE);
    CString caption = item->GetCaption(col);
    CFont* font = m_pPaintManager->GetTextFont();
    CXTPReportRecordItemEditOptions* colOpts = col->GetEditOptions();
    const BOOL digits = (opts && opts->m_bDigitsOnly) || (colOpts && colOpts->m_bDigitsOnly);
    if (opts && (opts->HasComboButton() || !opts->m_bAllowEdit) && opts->GetConstraints()->GetCount() > 0) {
        // A list that also takes typed text has a text field; the list is
        // made again when that changes.
        const BOOL typed = opts->m_bAllowEdit && (opts->m_bTypeInList || (colOpts && colOpts->m_bTypeInList));
        if (m_pInplaceList && m_pInplaceList->IsTyped() != typed) {
            if (m_pInplaceList->m_hWnd) m_pInplaceList->DestroyWindow();
            delete m_pInplaceList;
            m_pInplaceList = nullptr;
        }
        if (!m_pInplaceList) {
            m_pInplaceList = new CXTPReportInplaceList(this, typed);
            const DWORD style = WS_CHILD | WS_VSCROLL | (typed ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST);
            if (!m_pInplaceList->Create(style, CRect(0, 0, 10, 10), this, kInplaceListId)) {
                delete m_pInplaceList;
                m_pInplaceList = nullptr;
                return FALSE;
            }
        }
        CXTPReportInplaceList* list = m_pInplaceList;
        list->ResetContent();
        CXTPReportRecordItemConstraints* cons = opts->GetConstraints();
        int sel = -1;
        for (int i = 0; i < cons->GetCount(); ++i) {
            list->AddString(cons->GetAt(i)->m_strConstraint);
            if (cons->GetAt(i)->m_strConstraint == caption) sel = i;
        }
        list->SetCurSel(sel);
        if (typed) {
            // The field shows the item's text, a choice or not.
            list->m_bDigits = digits;
            list->m_strGood = caption;
            list->LimitText(opts->m_nMaxLength > 0 ? opts->m_nMaxLength : 0);
            list->SetWindowText(caption);
        }
        list->SetFont(font, FALSE);
        int listHeight = rc.Height() + std::min(8, cons->GetCount()) * rc.Height();
        list->MoveWindow(rc.left, rc.top, rc.Width(), listHeight);
        m_bEditing = TRUE;
        list->ShowWindow(SW_SHOW);
        list->SetFocus();
        list->ShowDropDown(TRUE);
        if (typed) list->SetEditSel(0, -1);  // typing replaces the shown value
        return TRUE;
    }
    // A digits-only cell (its own options or its column's) gets an edit box
    // that takes digits only; the box is made again when that changes.
    if (m_pInplaceEdit && ((m_pInplaceEdit->GetStyle() & ES_NUMBER) != 0) != (digits != FALSE)) {
        if (m_pInplaceEdit->m_hWnd)
            m_pInplaceEdit->DestroyWindow();
        delete m_pInplaceEdit;
        m_pInplaceEdit = nullptr;
    }
    if (!m_pInplaceEdit) {
        m_pInplaceEdit = new CXTPReportInplaceEdit(this);
        const DWORD style = WS_CHILD | ES_AUTOHSCROLL | (digits ? ES_NUMBER : 0);
        if (!m_pInplaceEdit->Create(style, CRect(0, 0, 10, 10), this, kInplaceEditId)) {
            delete m_pInplaceEdit;
            m_pInplaceEdit = nullptr;
            return FALSE;
        }
    }
    CEdit* edit = m_pInplaceEdit;
    edit->SetFont(font, FALSE);
    edit->SetWindowText(caption);
    edit->LimitText(opts && opts->m_nMaxLength > 0 ? opts->m_nMaxLength : 0);
    edit->MoveWindow(rc.left, rc.top, rc.Width(), rc.Height());
    m_bEditing = TRUE;
    edit->ShowWindow(SW_SHOW);
    edit->SetFocus();
    if (!opts || opts->m_bSelectTextOnEdit)
        edit->SetSel(0, -1);
    else
        edit->SetSel(caption.GetLength(), caption.GetLength());
    return TRUE;
}

void CXTPReportControl::EndEditItem(BOOL bApply) {
    if (!m_bEditing) return;
    m_bEditing = FALSE;  // first: hiding the box moves the focus, which ends editing again
    XTP_REPORTRECORDITEM_ARGS args = m_editArgs;
    m_editArgs = XTP_REPORTRECORDITEM_ARGS{};
    bool fromList = m_pInplaceList && m_pInplaceList->IsWindowVisible();
    // Where the focus was when the edit ended: in the editor (Enter, Escape,
    // a choice), or already on another window (a click elsewhere, a report
    // box of the owner), where it stays.
    CWnd* editor = fromList ? static_cast<CWnd*>(m_pInplaceList) : m_pInplaceEdit;
    auto inEditor = [editor](HWND h) {
        return h && editor && editor->m_hWnd && (h == editor->m_hWnd || ::IsChild(editor->m_hWnd, h));
    };
    const bool focusWasInEditor = inEditor(::GetFocus());
    CString text;
    int listSel = -1;
    if (fromList && m_pInplaceList->IsTyped()) {
        // A typed list gives its text; a choice's own text still counts as that choice.
        listSel = m_pInplaceList->GetCurSel();
        m_pInplaceList->GetWindowText(text);
        CString selText;
        if (listSel >= 0) m_pInplaceList->GetLBText(listSel, selText);
        if (listSel < 0 || selText != text) {
            fromList = false;
            if (m_pInplaceList->m_bDigits && text.SpanIncluding("0123456789") != text) bApply = FALSE;
        }
        m_pInplaceList->ShowDropDown(FALSE);
        m_pInplaceList->ShowWindow(SW_HIDE);
    } else if (fromList) {
        listSel = m_pInplaceList->GetCurSel();
        m_pInplaceList->ShowDropDown(FALSE);
        m_pInplaceList->ShowWindow(SW_HIDE);
    } else if (m_pInplaceEdit && m_pInplaceEdit->IsWindowVisible()) {
        m_pInplaceEdit->GetWindowText(text);
        m_pInplaceEdit->ShowWindow(SW_HIDE);
    } else {
        return;
    }
    if (m_hWnd && focusWasInEditor) {
        // Back to the grid, unless hiding the editor already moved it on.
        const HWND now = ::GetFocus();
        if (now != m_hWnd && (!now || inEditor(now))) SetFocus();
    }
    if (!bApply || !args.pRow || !args.pItem || !m_hWnd) return;
    // The row may have gone while editing (the owner repopulated).
    if (args.pRow->GetIndex() < 0 || m_pRows->GetAt(args.pRow->GetIndex()) != args.pRow) return;
    CXTPReportRecordItem* item = args.pItem;
    CString before = item->GetCaption(args.pColumn);
    if (fromList) {
        CXTPReportRecordItemEditOptions* opts = item->GetEditOptions(args.pColumn, FALSE);
        CXTPReportRecordItemConstraint* c = opts ? opts->GetConstraints()->GetAt(listSel) : nullptr;
        if (!c) return;
        item->OnConstraintChanged(&args, c);
    } else {
        CXTPReportRecordItemEditOptions* opts = item->GetEditOptions(args.pColumn, FALSE);
        if (opts && opts->m_bConstraintEdit && !opts->FindConstraint(text.GetString())) return;  // not a choice
        item->OnEditChanged(&args, text);
    }
    if (item->GetCaption(args.pColumn) == before) return;
    InvalidateRect(&args.rcItem, FALSE);
    CPoint pt = args.rcItem.CenterPoint();
    SendMessageToParent(args.pRow, item, args.pColumn, XTP_NM_REPORT_VALUECHANGED, &pt);
}

BOOL CXTPReportControl::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kInplaceListId && m_pInplaceList && reinterpret_cast<HWND>(lParam) == m_pInplaceList->m_hWnd) {
        if (m_pInplaceList->IsTyped()) {
            // The field stays open for typing when the list closes; a
            // choice ends the edit, and a digits-only field refuses others.
            if (code == CBN_SELENDOK) {
                EndEditItem(TRUE);
            } else if (code == CBN_EDITCHANGE && m_bEditing) {
                CString now;
                m_pInplaceList->GetWindowText(now);
                if (m_pInplaceList->m_bDigits && now.SpanIncluding("0123456789") != now) {
                    const int at = std::max(0, static_cast<int>(LOWORD(m_pInplaceList->GetEditSel())) - 1);
                    m_pInplaceList->SetWindowText(m_pInplaceList->m_strGood);
                    m_pInplaceList->SetEditSel(at, at);
                } else {
                    m_pInplaceList->m_strGood = now;
                }
            }
            return TRUE;
        }
        if (code == CBN_SELENDOK) {
            EndEditItem(TRUE);
        } else if (code == CBN_SELENDCANCEL) {
            EndEditItem(FALSE);
        } else if (code == CBN_CLOSEUP && m_bEditing) {
            PostMessage(XTP_WM_INPLACELIST_CLOSED, 0, 0);
        }
        return TRUE;
    }
    if (id == kInplaceEditId && m_pInplaceEdit && reinterpret_cast<HWND>(lParam) == m_pInplaceEdit->m_hWnd) return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}

LRESULT CXTPReportControl::OnInplaceListClosed(WPARAM, LPARAM) {
    if (m_bEditing && m_pInplaceList && m_pInplaceList->IsWindowVisible() && !m_pInplaceList->IsTyped() &&
        !m_pInplaceList->GetDroppedState())
        EndEditItem(FALSE);
    return 0;
}
