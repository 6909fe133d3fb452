// The page wizard's sheet and its first page.
#include "pages/wizardsheet.h"

#include "pages/defaultpanerecord.h"
#include "pages/modeclasstable.h"
#include "pages/modedata.h"
#include "pages/modehidden.h"
#include "pages/paneframe.h"
#include "pages/panerecord.h"
#include "pages/paneservices.h"
#include "pages/panewnd.h"
#include "win32/ctrl.h"
#include "win32/commctrl.h"

// Lets the user pick a mode from a list and keeps a separate working record for each mode until
// Apply copies one into the pane's record. SetPane fills those records and must run before
// BindPage or Apply can succeed. The first page passes its selection to the sheet through
// SetChosenType. Modes count from 1, while the chosen type and the array index count from 0.
CWizardPropertySheet::CWizardPropertySheet(LPCSTR caption, CWnd* parent, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage) {
    SetWizardMode();
}

CWizardPropertySheet::~CWizardPropertySheet() = default;

// Running this again replaces every working record, so pointers obtained earlier from GetModeData
// become invalid. A mode for which no record can be created leaves a null slot.
void CWizardPropertySheet::SetPane(CPaneWnd* pane) {
    m_pPane = pane;
    CPaneRecord* defaults = GetDefaultPaneRecord();
    for (int mode = 1; mode <= kWizardModeCount; ++mode) {
        std::unique_ptr<CModeData> data(CModeClassTable::CreateModeData(mode));
        if (data) {
            if (CModeData* source = defaults ? defaults->GetModeData(mode) : nullptr) data->CopyFrom(*source);
            // Comes after the copy so that it acts on the values taken from the defaults.
            data->ResetFont();
        }
        m_data[static_cast<size_t>(mode - 1)] = std::move(data);
    }
}

CPaneRecord* CWizardPropertySheet::GetPaneRecord() const {
    // A record set on the sheet takes precedence over the pane's own.
    if (m_pRecord) return m_pRecord;
    return m_pPane ? m_pPane->GetPaneRecord() : nullptr;
}

CModeData* CWizardPropertySheet::GetModeData(int mode) const {
    if (mode < 1 || mode > kWizardModeCount) return nullptr;
    return m_data[static_cast<size_t>(mode - 1)].get();
}

BOOL CWizardPropertySheet::BindPage(CWizardSettingPage* page) {
    // A chosen type of 2 means mode 3, whose record is m_data[2].
    CModeData* data = GetModeData(m_chosenType + 1);
    if (!page || !data) return FALSE;
    page->BindModeData(data);
    return TRUE;
}

void CWizardPropertySheet::SetChosenType(int type) {
    // An out-of-range type is ignored and the previous choice stays.
    if (type >= 0 && type < kWizardModeCount) m_chosenType = type;
}

BOOL CWizardPropertySheet::Apply(int mode) {
    CModeData* source = GetModeData(mode);
    CPaneRecord* record = GetPaneRecord();
    if (!source || !record) return FALSE;
    CModeData* target = record->GetModeData(mode);
    // The pane's record may not hold this mode yet; it is then added empty and filled by the copy
    // below.
    if (!target) {
        target = CModeClassTable::CreateModeData(mode);
        if (!target) return FALSE;
        record->AddModeData(target, mode);
    }
    target->CopyFrom(*source);
    return TRUE;
}

// ---- the first page ----

CWizardPage::CWizardPage() : CPropertyPage(kTemplate) {}

BOOL CWizardPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    CWnd* list = GetDlgItem(kModeList);
    auto* sheet = dynamic_cast<CWizardPropertySheet*>(GetSheet());
    m_modes.clear();
    if (!list) return TRUE;
    for (int mode = 1; mode <= kWizardModeCount; ++mode) {
        // The modes a pane frame can make a pane of.
        if (IsModeHidden(mode) || !CModeClassTable::GetClass(mode) || !CPaneFrame::ClassOfMode(mode)) continue;
        CString name;
        name.LoadString(kStrModeNameFirst + static_cast<UINT>(mode));
        list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
        // Row i of the list stands for m_modes[i], which requires the list box to keep insertion
        // order. If mode 2 is skipped, row 1 is mode 3.
        m_modes.push_back(mode);
    }
    int select = 0;
    if (sheet)
        for (size_t i = 0; i < m_modes.size(); ++i)
            if (m_modes[i] == sheet->GetChosenType() + 1) select = static_cast<int>(i);
    if (!m_modes.empty()) list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(select), 0);
    return TRUE;
}

BOOL CWizardPage::OnSetActive() {
    if (CPropertySheet* sheet = GetSheet()) sheet->SetWizardButtons(PSWIZB_FINISH);
    return CPropertyPage::OnSetActive();
}

BOOL CWizardPage::TakeChoice() {
    CWnd* list = GetDlgItem(kModeList);
    auto* sheet = dynamic_cast<CWizardPropertySheet*>(GetSheet());
    if (!list || !sheet) return FALSE;
    const int index = static_cast<int>(list->SendMessage(LB_GETCURSEL, 0, 0));
    // LB_GETCURSEL gives -1 when nothing is selected, which fails here and leaves the sheet's
    // choice unchanged.
    if (index < 0 || index >= static_cast<int>(m_modes.size())) return FALSE;
    sheet->SetChosenType(m_modes[static_cast<size_t>(index)] - 1);
    return TRUE;
}

// -1 keeps the wizard on this page, just as FALSE from OnWizardFinish keeps it open.
LRESULT CWizardPage::OnWizardNext() { return TakeChoice() ? 0 : -1; }

BOOL CWizardPage::OnWizardFinish() { return TakeChoice(); }
