// The column set dialog of a quote list.
#include "panes/quotelist/quotetitledlg.h"

#include "common/paint/windowhelpers.h"
#include "common/stock/stockmgr.h"
#include "qvtitle/qvtitle.h"
#include "win32/ctrl.h"
#include "win32/msgmap.h"

#include <memory>

namespace {

constexpr UINT kButtonBitmap = 55;   // 16 x 16 cells
constexpr int kNewImage = 5;
constexpr int kEditImage = 6;
constexpr COLORREF kMask = RGB(192, 192, 192);
constexpr int kSeparatorMargin = 7;

} // namespace

BEGIN_MESSAGE_MAP(CQuoteTitleDlg, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(CQuoteTitleDlg::kNewButton, OnNewTitle)
    ON_BN_CLICKED(CQuoteTitleDlg::kEditButton, OnEditTitle)
    ON_CONTROL(CBN_SELCHANGE, CQuoteTitleDlg::kTitleCombo, OnSelChange)
END_MESSAGE_MAP()

CQuoteTitleDlg::CQuoteTitleDlg(CWnd* parent, const CQuoteModeData* settings)
    : CDialog(kTemplate, parent), m_parent(parent)
{
    // With null settings the record and the id stay as constructed, and the lookup of the id is
    // left to LookUpID.
    if (settings) {
        m_record.CopyFrom(*settings);
        m_titleId = m_record.GetTitleListID();
    }
}

CQuoteTitleDlg::~CQuoteTitleDlg() = default;

RODIvuviRer* CQuoteTitleDlg::TitleMgr() { return g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr; }

void CQuoteTitleDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTitleCombo, m_combo);
    DDX_Control(pDX, kNewButton, m_newButton);
    DDX_Control(pDX, kEditButton, m_editButton);
    DDX_Control(pDX, kFieldsEdit, m_fields);
}

BOOL CQuoteTitleDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the combo, buttons and edit box to their
    // windows, so it must come before they are used below.
    CDialog::OnInitDialog();
    // The placeholder only marks where the separator line goes.
    if (CWnd* mark = GetDlgItem(kSeparator))
        mark->ShowWindow(SW_HIDE);
    m_newButton.SetBitmap(kButtonBitmap, 16, 16, kNewImage, kMask);
    m_newButton.SetDisplayStyle(2, TRUE);   // the picture alone
    m_editButton.SetBitmap(kButtonBitmap, 16, 16, kEditImage, kMask);
    m_editButton.SetDisplayStyle(2, TRUE);
    // The combo has to be filled first, because ShowTitleFields reads its selection.
    FillTitles();
    ShowTitleFields();
    return TRUE;
}

void CQuoteTitleDlg::OnPaint()
{
    CPaintDC dc(this);
    DrawDlgSeparatorLine(&dc, this, kSeparator, kSeparatorMargin);
}

// Returns the chosen id if the manager knows it, otherwise the default set's id. The fallback goes
// into a local copy, so m_titleId keeps an unknown id until the user picks a set.
CString CQuoteTitleDlg::LookUpID() const
{
    CString id = m_titleId;
    RODIvuviRer* mgr = TitleMgr();
    if (mgr && !mgr->GetTitle(id.GetString(), FALSE) && g_pStockMgr)
        g_pStockMgr->GetDefaultTitleID(id);
    return id;
}

CQVTitle* CQuoteTitleDlg::TitleAt(int index) const
{
    RODIvuviRer* mgr = TitleMgr();
    return mgr && index >= 0 ? mgr->GetTitle(index) : nullptr;
}

// Row i of the combo stands for set i of the manager, and TitleAt relies on this when it is given
// GetCurSel. The combo must therefore keep insertion order.
void CQuoteTitleDlg::FillTitles()
{
    if (!m_combo.GetSafeHwnd())
        return;
    const CString id = LookUpID();
    m_combo.ResetContent();
    RODIvuviRer* mgr = TitleMgr();
    const int count = mgr ? mgr->GetCount() : 0;
    int selected = -1;
    for (int i = 0; i < count; ++i) {
        CQVTitle* title = mgr->GetTitle(i);
        if (!title)
            return;   // a set that cannot be read ends the list, without a selection
        m_combo.AddString(title->GetDispName());
        if (title->GetID() == id)
            selected = i;
    }
    // When no id matched, selected is still -1, which clears the selection and leaves the edit
    // button disabled.
    m_combo.SetCurSel(selected);
    UpdateEditButton();
}

void CQuoteTitleDlg::UpdateEditButton()
{
    if (!m_editButton.GetSafeHwnd())
        return;
    const int at = m_combo.GetSafeHwnd() ? m_combo.GetCurSel() : -1;
    m_editButton.EnableWindow(at >= 0 && TitleAt(at) != nullptr);
}

void CQuoteTitleDlg::OnSelChange()
{
    // With no selection GetCurSel gives -1, TitleAt returns null and the previous id is kept.
    if (CQVTitle* title = TitleAt(m_combo.GetCurSel()))
        m_titleId = title->GetID();
    UpdateEditButton();
    ShowTitleFields();
}

void CQuoteTitleDlg::OnNewTitle()
{
    RODIvuviRer* mgr = TitleMgr();
    if (!mgr || !mgr->DoTitleNewUI(GetSafeHwnd()))
        return;
    FillTitles();
    // The new set goes last.
    m_combo.SetCurSel(m_combo.GetCount() - 1);
    // SetCurSel from code sends no CBN_SELCHANGE, so the handler is called by hand to store the
    // new id.
    OnSelChange();
    ShowTitleFields();
}

void CQuoteTitleDlg::OnEditTitle()
{
    RODIvuviRer* mgr = TitleMgr();
    if (!mgr || !mgr->DoTitleEditUI(LookUpID().GetString(), 0, GetSafeHwnd()))
        return;
    const int at = m_combo.GetCurSel();
    CQVTitle* fetched = nullptr;
    if (at >= 0 && mgr->GetTitle(at, &fetched) && fetched) {
        // This GetTitle overload hands over an object that is deleted here, unlike the pointers
        // from TitleAt, which are only borrowed.
        std::unique_ptr<CQVTitle> title(fetched);
        // The edited set is shown by its plain name.
        m_combo.DeleteString(at);
        m_combo.InsertString(at, title->GetName());
        // Deleting the selected row drops the combo's selection, so it is set again.
        m_combo.SetCurSel(at);
    }
    ShowTitleFields();
}

void CQuoteTitleDlg::AppendLine(const CString& text)
{
    if (!m_fields.GetSafeHwnd())
        return;
    // Selecting everything makes GetSel report the end of the text; collapsing the selection there
    // lets ReplaceSel append instead of overwrite.
    m_fields.SetSel(0, -1);
    m_fields.SendMessage(EM_SCROLLCARET, 0, 0);
    int start = 0, end = 0;
    m_fields.GetSel(start, end);
    m_fields.SetSel(end, end);
    m_fields.SendMessage(EM_SCROLLCARET, 0, 0);
    CString line;
    line.Format("%s\r\n", text.GetString());
    m_fields.ReplaceSel(line);
}

// Packs the field names into lines by measured width, since AppendLine ends each one with its own
// break.
void CQuoteTitleDlg::ShowTitleFields()
{
    if (!m_fields.GetSafeHwnd())
        return;
    m_fields.SetWindowText("");
    CQVTitle* title = m_combo.GetSafeHwnd() ? TitleAt(m_combo.GetCurSel()) : nullptr;
    if (title) {
        CRect text;
        m_fields.SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
        CDC* dc = GetDC();
        CFont* old = dc ? dc->SelectObject(m_fields.GetFont()) : nullptr;
        CString line;
        for (int i = 0; i < title->GetCount(); ++i) {
            QVTitleField field;
            if (!title->GetTitleField(i, &field) || field.fid[0] <= 0)
                continue;
            const CString name = title->GetFieldName(field.fid[0]) + " ";
            const CString longer = line + name;
            CSize size(0, 0);
            if (dc)
                ::GetTextExtentPoint32(dc->GetSafeHdc(), longer.GetString(), longer.GetLength(), &size);
            // If the box is 100 pixels wide and the line would grow from 80 to 110, the line is
            // written and the name starts the next. An empty line always accepts a name, so one
            // wider than the box gets its own line without a blank one before it.
            if (!line.IsEmpty() && size.cx > text.Width()) {
                AppendLine(line);
                line = name;
            } else {
                line = longer;
            }
        }
        if (!line.IsEmpty())
            AppendLine(line);
        // The old font goes back before the DC is released, so the edit box's font does not stay
        // selected in it.
        if (dc) {
            if (old)
                dc->SelectObject(old);
            ReleaseDC(dc);
        }
    }
    Invalidate();
}

void CQuoteTitleDlg::OnOK()
{
    // Picking a set only changes m_titleId; the record takes it here, before the base call closes
    // the dialog.
    m_record.SetTitleListID(m_titleId);
    CDialog::OnOK();
}
