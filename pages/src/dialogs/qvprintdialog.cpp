/*
 * Adapts two stock MFC dialogs, for printing and for choosing an image file. The print dialog
 * carries the orientation in m_nOrientation: OnInitDialog takes it from the DEVMODE, the radio
 * buttons change it, and OnOK writes it back before the base class finishes. The image dialog
 * loads its texts just before it opens and passes them to SetChoices.
 */
#include "pages/dialogs/qvprintdialog.h"

#include "win32/rsrc.h"

namespace {
constexpr UINT kIdsImageTitle = 47253;
constexpr UINT kIdsImageChoiceLabel = 47254;
constexpr UINT kIdsImageWholeView = 47255;
constexpr UINT kIdsImageActivePane = 47256;
constexpr UINT kIdsImageFontFace = 47257;

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}
} // namespace

// ---- CQVPrintDialog -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CQVPrintDialog, CPrintDialog)

BEGIN_MESSAGE_MAP(CQVPrintDialog, CPrintDialog)
    ON_COMMAND(IDC_PRINT_PORTRAIT, OnPortrait)
    ON_COMMAND(IDC_PRINT_LANDSCAPE, OnLandscape)
    ON_COMMAND_RANGE(IDC_PRINT_ALL, IDC_PRINT_PAGES, OnRange)
END_MESSAGE_MAP()

CQVPrintDialog::CQVPrintDialog(BOOL bPrintSetupOnly, BOOL bShowDialog, DWORD dwFlags, CWnd* pParentWnd)
    : CPrintDialog(bPrintSetupOnly, dwFlags, pParentWnd), m_bShowDialog(bShowDialog) {}

// Without a window, IDOK needs printer settings: either hDevNames is already set or GetDefaults
// fetches the default printer. Otherwise the caller gets IDCANCEL, as if the user had cancelled.
INT_PTR CQVPrintDialog::DoModal() {
    if (m_bShowDialog) return CPrintDialog::DoModal();
    // The stored settings only: the printer DC.
    if (!m_pd.hDevNames && !GetDefaults()) return IDCANCEL;
    CreatePrinterDC();
    return IDOK;
}

BOOL CQVPrintDialog::OnInitDialog() {
    CPrintDialog::OnInitDialog();
    DEVMODE* dm = GetDevMode();
    if (!dm || dm->dmOrientation == DMORIENT_PORTRAIT) {
        CheckRadioButton(IDC_PRINT_PORTRAIT, IDC_PRINT_LANDSCAPE, IDC_PRINT_PORTRAIT);
        m_nOrientation = DMORIENT_PORTRAIT;
    } else {
        CheckRadioButton(IDC_PRINT_PORTRAIT, IDC_PRINT_LANDSCAPE, IDC_PRINT_LANDSCAPE);
        m_nOrientation = DMORIENT_LANDSCAPE;
        dm->dmOrientation = DMORIENT_LANDSCAPE;
    }
    if (CWnd* all = GetDlgItem(IDC_PRINT_ALL)) all->EnableWindow(m_bRangeEnabled);
    if ((m_pd.Flags & PD_SELECTION) && !m_bOrientForSelection) EnableOrientation(FALSE);
    return TRUE;
}

void CQVPrintDialog::EnableOrientation(BOOL bEnable) {
    for (int id : {IDC_PRINT_PORTRAIT, IDC_PRINT_LANDSCAPE})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(bEnable);
}

void CQVPrintDialog::OnPortrait() { m_nOrientation = DMORIENT_PORTRAIT; }
void CQVPrintDialog::OnLandscape() { m_nOrientation = DMORIENT_LANDSCAPE; }

void CQVPrintDialog::OnRange(UINT nID) {
    // Orientation is disabled in one case alone: the selection range while m_bOrientForSelection
    // is off. Picking another range enables it again.
    EnableOrientation(!(nID == IDC_PRINT_SELECTION && !m_bOrientForSelection));
    UpdatePageEdits();
}

void CQVPrintDialog::OnOK() {
    // The printer DC made on OK prints on paper of the chosen orientation.
    if (DEVMODE* dm = GetDevMode()) {
        dm->dmOrientation = static_cast<short>(m_nOrientation);
        // A DEVMODE member counts only when its bit in dmFields is set; without it a driver may
        // ignore dmOrientation.
        dm->dmFields |= DM_ORIENTATION;
    }
    CPrintDialog::OnOK();
}

// ---- CQVImageFileDialog -------------------------------------------------------------

IMPLEMENT_DYNAMIC(CQVImageFileDialog, CFileDialog)

CQVImageFileDialog::CQVImageFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                                       LPCSTR lpszFilter, int nInitialChoice, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd) {
    // 2 becomes index 1; any other value, such as 0 or 7, becomes index 0.
    m_nChoice = nInitialChoice == 2 ? 1 : 0;
}

INT_PTR CQVImageFileDialog::DoModal() {
    m_strTitle = LoadText(kIdsImageTitle);
    // m_ofn keeps a bare pointer, so the title text lives in a member that outlasts the base
    // DoModal.
    m_ofn.lpstrTitle = m_strTitle.GetString();
    SetChoices(LoadText(kIdsImageChoiceLabel), {LoadText(kIdsImageWholeView), LoadText(kIdsImageActivePane)}, m_nChoice,
               LoadText(kIdsImageFontFace));
    return CFileDialog::DoModal();
}
