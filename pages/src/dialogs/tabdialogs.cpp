// The name dialog and the tab arrangement dialog.
#include "pages/dialogs/tabdialogs.h"

#include "pages/view/paneframe.h"
#include "pages/view/pageviewwnd.h"

#include "common/base/appwnd.h"
#include "dizi/qviconbutton.h"

#include <algorithm>
#include <utility>

// ------------------------------------------------------------------ name dialog

CNameDlg::CNameDlg(const CString& name, CWnd* target, CWnd* parent)
    : CDialog(kNameDialog, parent), m_strName(name), m_strInitial(name), m_pTarget(target)
{
}

BOOL CNameDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kNameEdit, m_strName);
    HWND edit = ::GetDlgItem(m_hWnd, kNameEdit);
    ::SendMessage(edit, EM_SETSEL, 0, -1);
    ::SendMessage(edit, EM_SCROLLCARET, 0, 0);
    ::SetFocus(edit);
    return FALSE;
}

void CNameDlg::OnOK()
{
    CPageViewWnd* view = nullptr;
    BOOL paneTabs = FALSE;
    if (auto* frame = dynamic_cast<CPaneFrame*>(m_pTarget)) {
        view = frame->GetPageView();
        paneTabs = TRUE;
    } else {
        view = dynamic_cast<CPageViewWnd*>(m_pTarget);
    }
    if (!view) {
        OnCancel();
        return;
    }
    GetDlgItemText(kNameEdit, m_strName);
    if (m_strName == m_strInitial) {
        CDialog::OnOK();
        return;
    }
    m_strName.Trim();
    if (!view->IsNameRejected(m_strName, paneTabs)) {
        CDialog::OnOK();
        return;
    }
    SetDlgItemText(kNameEdit, "");
    ::SetFocus(::GetDlgItem(m_hWnd, kNameEdit));
}

// ------------------------------------------------------------------ arrangement

CArrangeTabsDlg::CArrangeTabsDlg(std::vector<CString>& names, std::vector<int>& positions, CWnd* owner)
    : CDialog(kArrangeTabsDialog, owner), m_callerNames(names), m_callerPositions(positions), m_names(names),
      m_positions(positions), m_pOwner(owner)
{
    m_positions.resize(m_names.size(), 0);
}

CArrangeTabsDlg::~CArrangeTabsDlg() = default;

BOOL CArrangeTabsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    constexpr UINT kButtonStrip = 55;
    const struct {
        std::unique_ptr<CQVIconButton>* button;
        int id;
        int image;
    } icons[] = {{&m_up, kArrangeTabsUp, 3}, {&m_down, kArrangeTabsDown, 4}};
    for (const auto& icon : icons) {
        *icon.button = std::make_unique<CQVIconButton>();
        if (!(*icon.button)->SubclassDlgItem(static_cast<UINT>(icon.id), this)) {
            icon.button->reset();
            continue;
        }
        (*icon.button)->SetBitmap(kButtonStrip, 16, 16, icon.image, RGB(192, 192, 192));
        (*icon.button)->SetDisplayStyle(1);
    }
    Fill(m_nCurrent);
    ::SetFocus(::GetDlgItem(m_hWnd, kArrangeTabsList));
    return FALSE;
}

int CArrangeTabsDlg::Selection() const
{
    return static_cast<int>(::SendDlgItemMessage(m_hWnd, kArrangeTabsList, LB_GETCURSEL, 0, 0));
}

void CArrangeTabsDlg::Fill(int select)
{
    HWND list = ::GetDlgItem(m_hWnd, kArrangeTabsList);
    ::SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const CString& name : m_names)
        ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    if (select >= 0 && select < static_cast<int>(m_names.size()))
        ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
    UpdateButtons();
}

void CArrangeTabsDlg::UpdateButtons()
{
    const int sel = Selection();
    const int last = static_cast<int>(m_names.size()) - 1;
    ::EnableWindow(::GetDlgItem(m_hWnd, kArrangeTabsUp), sel != 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, kArrangeTabsDown), sel != last);
}

void CArrangeTabsDlg::Move(int from, int to)
{
    const int count = static_cast<int>(m_names.size());
    if (from < 0 || from >= count || to < 0 || to >= count)
        return;
    std::swap(m_names[static_cast<size_t>(from)], m_names[static_cast<size_t>(to)]);
    std::swap(m_positions[static_cast<size_t>(from)], m_positions[static_cast<size_t>(to)]);
    Fill(to);
    ::SetFocus(::GetDlgItem(m_hWnd, kArrangeTabsList));
}

void CArrangeTabsDlg::Rename()
{
    if (m_names.empty())
        return;
    int sel = Selection();
    if (sel < 0 || sel >= static_cast<int>(m_names.size()))
        sel = 0;
    const CString old = m_names[static_cast<size_t>(sel)];
    CNameDlg dialog(old, m_pOwner, this);
    if (dialog.DoModal() == IDOK) {
        CString name = dialog.GetName();
        if (name != old) {
            const bool taken = std::find(m_names.begin(), m_names.end(), name) != m_names.end();
            if (name.IsEmpty() || taken)
                ShowMessageId(this, 59325);
            else
                m_names[static_cast<size_t>(sel)] = name;
        }
    }
    Fill(sel);
}

BOOL CArrangeTabsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kArrangeTabsList && code == LBN_SELCHANGE) {
        UpdateButtons();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        const int sel = Selection();
        switch (id) {
        case kArrangeTabsUp:
            if (sel > 0)
                Move(sel, sel - 1);
            return TRUE;
        case kArrangeTabsDown:
            if (sel >= 0 && sel + 1 < static_cast<int>(m_names.size()))
                Move(sel, sel + 1);
            return TRUE;
        case kArrangeTabsRename:
            Rename();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CArrangeTabsDlg::OnOK()
{
    m_callerNames = m_names;
    m_callerPositions = m_positions;
    CDialog::OnOK();
}

// ------------------------------------------------------------------ paste mode

CPasteModeDlg::CPasteModeDlg(CWnd* parent, int choice)
    : CDialog(kPasteModeDialog, parent), m_nChoice(choice >= 0 && choice <= 3 ? choice : 0)
{
}

BOOL CPasteModeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::CheckRadioButton(m_hWnd, kPasteModeFirst, kPasteModeFirst + 3, kPasteModeFirst + m_nChoice);
    return TRUE;
}

BOOL CPasteModeDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= kPasteModeFirst && id <= kPasteModeFirst + 3) {
        m_nChoice = id - kPasteModeFirst;
        ::CheckRadioButton(m_hWnd, kPasteModeFirst, kPasteModeFirst + 3, id);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
