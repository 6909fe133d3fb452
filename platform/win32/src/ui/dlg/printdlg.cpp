// CPrintDialog: the system's print dialog (PrintDlg), or a dialog of the
// caller's print template whose standard controls it fills and reads back.
#include "win32/afxdlgs.h"
#include "win32/app.h"
#include "win32/rsrc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A resource name made with MAKEINTRESOURCE holds a number in place of a pointer, and this gives
// that number back. Null and real string names give 0, which the callers read as "no numbered
// template".
UINT TemplateIdOf(LPCSTR name) {
    return name && IS_INTRESOURCE(name) ? static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)) : 0;
}

} // namespace

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

BEGIN_MESSAGE_MAP(CPrintDialog, CDialog)
    ON_COMMAND(IDC_PRINT_PROPERTIES, OnPrinterProperties)
    ON_COMMAND(IDC_PRINT_ALL, UpdatePageEdits)
    ON_COMMAND(IDC_PRINT_SELECTION, UpdatePageEdits)
    ON_COMMAND(IDC_PRINT_PAGES, UpdatePageEdits)
END_MESSAGE_MAP()

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) {
    m_pParentWnd = pParentWnd;
    m_pd.lStructSize = sizeof(m_pd);
    m_pd.Flags = dwFlags;
    if (bPrintSetupOnly) m_pd.Flags |= PD_PRINTSETUP;
    else m_pd.Flags |= PD_RETURNDC;
    m_pd.nFromPage = m_pd.nToPage = 1;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nCopies = 1;
}

// The DC belongs to this object and goes with it, so code that wants to keep the DC must clear
// m_pd.hDC first. The hDevNames and hDevMode blocks are not freed here.
CPrintDialog::~CPrintDialog() {
    if (m_hLockedDevMode) ::GlobalUnlock(m_hLockedDevMode);
    if (m_pd.hDC) ::DeleteDC(m_pd.hDC);
}

// The caller's template is used only when the flag is set, the dialog is not in set-up mode, the
// name is a number and that template can be found. Otherwise DoModal shows the system dialog.
BOOL CPrintDialog::UsesTemplate() const {
    DlgTemplateEx t;
    const UINT id = TemplateIdOf(m_pd.lpPrintTemplateName);
    return (m_pd.Flags & PD_ENABLEPRINTTEMPLATE) && !(m_pd.Flags & PD_PRINTSETUP) && id &&
           AfxFindDialogTemplate(id, t);
}

BOOL CPrintDialog::LoadDialogTemplate(DlgTemplateEx& out) {
    const UINT id = TemplateIdOf(m_pd.lpPrintTemplateName);
    return id && AfxFindDialogTemplate(id, out);
}

INT_PTR CPrintDialog::DoModal() {
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_pd.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
    // A DC left from an earlier run is deleted before the dialog opens, since a new one would
    // overwrite the handle.
    if (m_pd.hDC) {
        ::DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    // PrintDlg returns zero both when the user cancels and when it fails, so the caller sees
    // IDCANCEL in both cases.
    if (!UsesTemplate()) return ::PrintDlg(&m_pd) ? IDOK : IDCANCEL;
    // The settings blocks the dialog works on: the caller's, else the
    // default printer's (as PrintDlg makes them).
    if (!m_pd.hDevNames || !m_pd.hDevMode) {
        PRINTDLG def{};
        def.lStructSize = sizeof def;
        def.Flags = PD_RETURNDEFAULT;
        if (!::PrintDlg(&def)) return IDCANCEL;
        // A default block only fills an empty slot; one that is not needed is freed at once. If
        // the caller supplied just hDevMode, def.hDevNames is adopted and def.hDevMode is freed.
        if (!m_pd.hDevNames) m_pd.hDevNames = def.hDevNames;
        else ::GlobalFree(def.hDevNames);
        if (!m_pd.hDevMode) m_pd.hDevMode = def.hDevMode;
        else ::GlobalFree(def.hDevMode);
    }
    return CDialog::DoModal();
}

BOOL CPrintDialog::GetDefaults() {
    PRINTDLG def{};
    def.lStructSize = sizeof def;
    // PD_RETURNDEFAULT makes PrintDlg fill in the default printer's blocks without showing a
    // dialog. If it fails, m_pd keeps what it had.
    def.Flags = PD_RETURNDEFAULT;
    if (!::PrintDlg(&def)) return FALSE;
    m_pd.hDevNames = def.hDevNames;
    m_pd.hDevMode = def.hDevMode;
    return TRUE;
}

// The new DC is stored in m_pd and stays owned by this object, so a handle from an earlier call is
// dead after the next one.
HDC CPrintDialog::CreatePrinterDC() {
    if (m_pd.hDC) ::DeleteDC(m_pd.hDC);
    m_pd.hDC = win32::print::CreatePrinterDC(m_pd.hDevNames, m_pd.hDevMode);
    return m_pd.hDC;
}

DEVMODE* CPrintDialog::GetDevMode() const {
    // A block too small for a DEVMODE counts as none. Otherwise the block is left locked on
    // return, so that the pointer stays usable, and m_hLockedDevMode remembers which handle that
    // was.
    if (!m_pd.hDevMode || ::GlobalSize(m_pd.hDevMode) < sizeof(DEVMODE)) return nullptr;
    if (m_hLockedDevMode && m_hLockedDevMode != m_pd.hDevMode) ::GlobalUnlock(m_hLockedDevMode);
    if (m_hLockedDevMode == m_pd.hDevMode) return static_cast<DEVMODE*>(::GlobalLock(m_pd.hDevMode));
    m_hLockedDevMode = m_pd.hDevMode;
    return static_cast<DEVMODE*>(::GlobalLock(m_pd.hDevMode));
}

CString CPrintDialog::GetDeviceName() const {
    if (!m_pd.hDevNames || ::GlobalSize(m_pd.hDevNames) < sizeof(DEVNAMES)) return CString();
    const auto* dn = static_cast<const DEVNAMES*>(::GlobalLock(m_pd.hDevNames));
    const SIZE_T size = ::GlobalSize(m_pd.hDevNames);
    CString name;
    if (dn && dn->wDeviceOffset < size) {
        const char* p = reinterpret_cast<const char*>(dn) + dn->wDeviceOffset;
        // The name is read no further than the end of the block, even without a terminating zero.
        // With a 40-byte block and an offset of 8, at most 32 characters are taken.
        name = CString(std::string(p, strnlen(p, size - dn->wDeviceOffset)));
    }
    ::GlobalUnlock(m_pd.hDevNames);
    return name;
}

// The count can live in two places: PD_USEDEVMODECOPIES selects the DEVMODE, and nCopies serves
// when the flag is clear or no DEVMODE can be read. Zero or less becomes 1.
int CPrintDialog::GetCopies() const {
    if (m_pd.Flags & PD_USEDEVMODECOPIES)
        if (const DEVMODE* dm = GetDevMode()) return std::max<int>(1, dm->dmCopies);
    return std::max<int>(1, m_pd.nCopies);
}

BOOL CPrintDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_PRINT_PRINTER, GetDeviceName());
    const BOOL pages = !(m_pd.Flags & PD_NOPAGENUMS);
    const BOOL selection = !(m_pd.Flags & PD_NOSELECTION);
    if (CWnd* w = GetDlgItem(IDC_PRINT_PAGES)) w->EnableWindow(pages);
    if (CWnd* w = GetDlgItem(IDC_PRINT_SELECTION)) w->EnableWindow(selection);
    // A choice that was disabled above is not preselected, even if its flag is set: PD_SELECTION
    // together with PD_NOSELECTION falls through to the page range or to "all".
    const int checked = (m_pd.Flags & PD_SELECTION) && selection ? IDC_PRINT_SELECTION
                        : (m_pd.Flags & PD_PAGENUMS) && pages  ? IDC_PRINT_PAGES
                                                               : IDC_PRINT_ALL;
    CheckRadioButton(IDC_PRINT_ALL, IDC_PRINT_PAGES, checked);
    SetDlgItemInt(IDC_PRINT_FROM, m_pd.nFromPage, FALSE);
    SetDlgItemInt(IDC_PRINT_TO, m_pd.nToPage, FALSE);
    SetDlgItemInt(IDC_PRINT_COPIES, static_cast<UINT>(GetCopies()), FALSE);
    // CheckRadioButton sends no WM_COMMAND, so the edits must be matched to the chosen button by
    // hand here.
    UpdatePageEdits();
    return TRUE;
}

void CPrintDialog::UpdatePageEdits() {
    const BOOL pages = IsDlgButtonChecked(IDC_PRINT_PAGES) == BST_CHECKED;
    for (int id : {IDC_PRINT_FROM, IDC_PRINT_TO})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(pages);
}

void CPrintDialog::OnPrinterProperties() {
    // The system's dialog in set-up mode on the same blocks: printer, paper,
    // orientation and copies.
    PRINTDLG setup = m_pd;
    setup.hwndOwner = m_hWnd;
    // The copy drops the page range, template and DC flags, so PrintDlg opens plain set-up with
    // just the copies rule kept.
    setup.Flags = (m_pd.Flags & PD_USEDEVMODECOPIES) | PD_PRINTSETUP;
    setup.hDC = nullptr;
    if (!::PrintDlg(&setup)) return;
    if (m_hLockedDevMode) {
        ::GlobalUnlock(m_hLockedDevMode);
        m_hLockedDevMode = nullptr;
    }
    m_pd.hDevNames = setup.hDevNames;
    m_pd.hDevMode = setup.hDevMode;
    SetDlgItemText(IDC_PRINT_PRINTER, GetDeviceName());
    SetDlgItemInt(IDC_PRINT_COPIES, static_cast<UINT>(GetCopies()), FALSE);
}

void CPrintDialog::OnOK() {
    // Both bits are cleared first, so a choice from an earlier run cannot survive. Neither bit set
    // means all pages.
    m_pd.Flags &= ~static_cast<DWORD>(PD_SELECTION | PD_PAGENUMS);
    if (IsDlgButtonChecked(IDC_PRINT_SELECTION) == BST_CHECKED) m_pd.Flags |= PD_SELECTION;
    else if (IsDlgButtonChecked(IDC_PRINT_PAGES) == BST_CHECKED) m_pd.Flags |= PD_PAGENUMS;
    if (m_pd.Flags & PD_PAGENUMS) {
        BOOL ok1 = FALSE, ok2 = FALSE;
        UINT from = GetDlgItemInt(IDC_PRINT_FROM, &ok1, FALSE);
        UINT to = GetDlgItemInt(IDC_PRINT_TO, &ok2, FALSE);
        // hi is never below lo, which std::clamp requires. A minimum and maximum of 0 give the
        // range 1 to 1.
        const UINT lo = std::max<UINT>(1, m_pd.nMinPage), hi = std::max<UINT>(lo, m_pd.nMaxPage);
        from = ok1 ? std::clamp(from, lo, hi) : lo;
        to = ok2 ? std::clamp(to, lo, hi) : from;
        // Reversed input is put in order after clamping. With pages 1 to 10, typing 12 and 3 gives
        // 10 and 3, stored as 3 to 10.
        if (from > to) std::swap(from, to);
        m_pd.nFromPage = static_cast<WORD>(from);
        m_pd.nToPage = static_cast<WORD>(to);
    }
    if (GetDlgItem(IDC_PRINT_COPIES)) {
        BOOL ok = FALSE;
        // An empty or unreadable field yields 0 and is raised to 1; 5000 is cut to 999.
        const int copies = std::clamp<int>(static_cast<int>(GetDlgItemInt(IDC_PRINT_COPIES, &ok, FALSE)), 1, 999);
        m_pd.nCopies = static_cast<WORD>(copies);
        if (m_pd.Flags & PD_USEDEVMODECOPIES)
            if (DEVMODE* dm = GetDevMode()) {
                dm->dmCopies = static_cast<short>(copies);
                // The driver heeds dmCopies only if DM_COPIES is set in dmFields.
                dm->dmFields |= DM_COPIES;
            }
    }
    // This must follow the copies step, because the DC is made from the DEVMODE written there.
    // Without a DC the dialog ends as cancelled.
    if ((m_pd.Flags & PD_RETURNDC) && !CreatePrinterDC()) {
        EndDialog(IDCANCEL);
        return;
    }
    CDialog::OnOK();
}
