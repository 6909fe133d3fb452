// The page wizard's sheet and its first page.
#include "pages/modes/wizardsheet.h"

#include "pages/records/defaultpanerecord.h"
#include "pages/modes/modeclasstable.h"
#include "pages/modes/modedata.h"
#include "common/menu/modehidden.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/paneservices.h"
#include "pages/view/panewnd.h"
#include "win32/ctrl.h"
#include "win32/commctrl.h"

#include <algorithm>

namespace {

WizardPagesMaker (&PageMakers())[kPaneModeCount]
{
    static WizardPagesMaker makers[kPaneModeCount] = {};
    return makers;
}

} // namespace

std::vector<std::unique_ptr<CModePropertyPage>> CreateWizardSettingPages(int mode)
{
    if (mode < 0 || mode > kMaxPaneMode || !PageMakers()[mode])
        return {};
    return PageMakers()[mode]();
}

BOOL RegisterWizardSettingPages(int mode, WizardPagesMaker make)
{
    if (mode < 0 || mode > kMaxPaneMode || !make || PageMakers()[mode])
        return FALSE;
    PageMakers()[mode] = make;
    return TRUE;
}

BEGIN_MESSAGE_MAP(CWizardPropertySheet, CPropertySheet)
    ON_MESSAGE(CWizardPropertySheet::kMsgSetWizardButtons, OnSetWizardButtonsMsg)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CWizardPropertySheet::CWizardPropertySheet(LPCSTR caption, CWnd* parent, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage) {
    SetWizardMode();
}

CWizardPropertySheet::~CWizardPropertySheet() = default;

void CWizardPropertySheet::SetPane(CPaneWnd* pane) {
    m_pPane = pane;
    CPaneRecord* defaults = GetDefaultPaneRecord();
    for (int mode = 1; mode <= kWizardModeCount; ++mode) {
        std::unique_ptr<CModeData> data(CModeClassTable::CreateModeData(mode));
        if (data) {
            if (CModeData* source = defaults ? defaults->GetModeData(mode) : nullptr) data->CopyFrom(*source);
            data->ResetFont();
        }
        m_data[static_cast<size_t>(mode - 1)] = std::move(data);
    }
}

CPaneRecord* CWizardPropertySheet::GetPaneRecord() const {
    if (m_pRecord) return m_pRecord;
    return m_pPane ? m_pPane->GetPaneRecord() : nullptr;
}

CModeData* CWizardPropertySheet::GetModeData(int mode) const {
    if (mode < 1 || mode > kWizardModeCount) return nullptr;
    return m_data[static_cast<size_t>(mode - 1)].get();
}

BOOL CWizardPropertySheet::BindPage(CModePropertyPage* page) {
    CModeData* data = GetModeData(m_chosenType + 1);
    if (!page || !data) return FALSE;
    page->BindModeData(data);
    return TRUE;
}

void CWizardPropertySheet::SetChosenType(int type) {
    if (type >= 0 && type < kWizardModeCount) m_chosenType = type;
}

void CWizardPropertySheet::AddModePages(int mode) {
    if (mode < 1 || mode > kWizardModeCount) return;
    RemoveSettingPages();
    m_chosenType = mode - 1;
    m_fixed = TRUE;
    m_pagesMode = mode;
    for (auto& page : CreateWizardSettingPages(mode)) {
        // A mode without a record (no settings class) gets no pages.
        if (!BindPage(page.get())) break;
        AddPage(page.get());
        m_settingPages.push_back(std::move(page));
    }
}

void CWizardPropertySheet::ChooseType(int type) {
    if (m_fixed || type < 0 || type >= kWizardModeCount) return;
    m_chosenType = type;
    if (m_pagesMode == type + 1) return;
    RemoveSettingPages();
    m_pagesMode = type + 1;
    for (auto& page : CreateWizardSettingPages(type + 1)) {
        if (!BindPage(page.get())) break;
        AddPage(page.get());
        m_settingPages.push_back(std::move(page));
    }
    PlaceFinishButton();
}

void CWizardPropertySheet::RemoveSettingPages() {
    // The pages of another type go with what was typed into them.
    for (auto& page : m_settingPages) RemovePage(page.get());
    m_settingPages.clear();
    m_accepted.clear();
    m_pagesMode = 0;
}

std::vector<CModePropertyPage*> CWizardPropertySheet::GetSettingPages() const {
    std::vector<CModePropertyPage*> pages;
    for (const auto& page : m_settingPages) pages.push_back(page.get());
    return pages;
}

BOOL CWizardPropertySheet::ApplySettingPages() {
    for (const auto& page : m_settingPages) {
        // A page never opened keeps its record as it is.
        if (!page->GetSafeHwnd() || !page->IsInitialized()) continue;
        if (!page->ApplyChanges()) {
            if (GetActivePage() != page.get()) SetActivePage(page.get());
            UpdateWizardButtons();
            return FALSE;
        }
        OnPageAccepted(page.get());
    }
    return TRUE;
}

void CWizardPropertySheet::OnPageAccepted(CModePropertyPage* page) {
    if (page && std::find(m_accepted.begin(), m_accepted.end(), page) == m_accepted.end()) m_accepted.push_back(page);
}

LRESULT CWizardPropertySheet::OnSetWizardButtonsMsg(WPARAM, LPARAM lParam) {
    SetWizardButtons(static_cast<DWORD>(lParam));
    return 0;
}

void CWizardPropertySheet::OnLButtonDown(UINT nFlags, CPoint point) {
    CPropertySheet::OnLButtonDown(nFlags, point);
}

void CWizardPropertySheet::UpdateWizardButtons(int listedMode) {
    if (!GetSafeHwnd()) return;
    const int active = GetActiveIndex();
    const int count = GetPageCount();
    if (active <= 0) {
        // The first page goes on when the mode it shows has setting pages.
        const int mode = listedMode > 0 && !m_fixed ? listedMode : m_chosenType + 1;
        const bool more = mode == m_pagesMode ? !m_settingPages.empty() : !CreateWizardSettingPages(mode).empty();
        SetWizardButtons(more && count > 0 ? PSWIZB_NEXT : PSWIZB_FINISH);
        return;
    }
    SetWizardButtons(PSWIZB_BACK | (active + 1 < count ? PSWIZB_NEXT : PSWIZB_FINISH));
}

BOOL CWizardPropertySheet::OnInitDialog() {
    // The buttons stand in their places before the first page becomes
    // active (a page may move them then).
    PlaceFinishButton();
    const BOOL result = CPropertySheet::OnInitDialog();
    UpdateWizardButtons();
    return result;
}

BOOL CWizardPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id == ID_WIZFINISH) {
        // The active page may refuse (the first page takes its choice here),
        // then every opened setting page stores its values.
        CPropertyPage* active = GetActivePage();
        if (active && active->GetSafeHwnd() && SendPage(active, PSN_WIZFINISH)) return TRUE;
        if (!ApplySettingPages()) return TRUE;
        EndDialog(ID_WIZFINISH);
        return TRUE;
    }
    const BOOL handled = CPropertySheet::OnCommand(wParam, lParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == ID_WIZNEXT || id == ID_WIZBACK)) UpdateWizardButtons();
    return handled;
}

namespace {

// Room in the button row for one more button (Finish in a place of its own):
// a row wider than the pages widens the sheet, its right margin kept.
void MakeRoomForFinish(DlgTemplateEx& out) {
    const DlgItemTemplateEx* back = nullptr;
    const DlgItemTemplateEx* next = nullptr;
    for (const DlgItemTemplateEx& item : out.items) {
        if (item.id == ID_WIZBACK) back = &item;
        else if (item.id == ID_WIZNEXT) next = &item;
    }
    if (!back || !next) return;
    const int step = next->x - back->x;
    const int row = back->y;
    int right = 0;
    for (const DlgItemTemplateEx& item : out.items)
        if (item.y == row) right = std::max(right, item.x + item.cx);
    const int margin = std::max(0, out.cx - right);
    const int grow = margin - (back->x - step);
    if (step <= 0 || grow <= 0) return;
    out.cx += grow;
    for (DlgItemTemplateEx& item : out.items)
        if (item.y == row) item.x += grow;
}

CRect ButtonRect(CWnd* sheet, UINT id) {
    CRect r;
    r.SetRectEmpty();
    if (CWnd* button = sheet->GetDlgItem(id)) {
        button->GetWindowRect(&r);
        sheet->ScreenToClient(&r);
    }
    return r;
}

} // namespace

BOOL CWizardPropertySheet::LoadDialogTemplate(DlgTemplateEx& out) {
    bool movers = false;
    const BOOL result = LoadWizardTemplate(out, movers);
    if (result && movers) MakeRoomForFinish(out);
    return result;
}

void CWizardPropertySheet::PlaceFinishButton() {
    CWnd* back = GetSafeHwnd() ? GetDlgItem(ID_WIZBACK) : nullptr;
    CWnd* next = back ? GetDlgItem(ID_WIZNEXT) : nullptr;
    CWnd* finish = next ? GetDlgItem(ID_WIZFINISH) : nullptr;
    if (!finish) return;
    if (m_backPlace.IsRectEmpty()) {
        // The row as the sheet laid it out: Finish in Next's place.
        m_backPlace = ButtonRect(this, ID_WIZBACK);
        m_nextPlace = ButtonRect(this, ID_WIZNEXT);
    }
    bool own = false;
    for (const auto& page : m_settingPages) own = own || dynamic_cast<CWizardButtonsMover*>(page.get()) != nullptr;
    const int step = m_nextPlace.left - m_backPlace.left;
    if (own && (step <= 0 || m_backPlace.left - step < 0)) own = false;
    CRect backRect = m_backPlace, nextRect = m_nextPlace;
    if (own) {
        backRect.OffsetRect(-step, 0);
        nextRect = m_backPlace;
    }
    back->MoveWindow(&backRect);
    next->MoveWindow(&nextRect);
    finish->MoveWindow(&m_nextPlace);
}

BOOL CWizardPropertySheet::LoadWizardTemplate(DlgTemplateEx& out, bool& moversShown) {
    auto mover = [](const CModePropertyPage* page) { return dynamic_cast<const CWizardButtonsMover*>(page) != nullptr; };
    moversShown = false;
    if (m_fixed) {
        for (const auto& page : m_settingPages) moversShown = moversShown || mover(page.get());
        return CPropertySheet::LoadDialogTemplate(out);
    }
    // Stand-ins for the pages of every mode take part in the size only.
    std::vector<std::unique_ptr<CPropertyPage>> probes;
    std::vector<UINT> templates;
    for (int mode = 1; mode <= kWizardModeCount; ++mode)
        for (const auto& page : CreateWizardSettingPages(mode)) {
            moversShown = moversShown || mover(page.get());
            if (std::find(templates.begin(), templates.end(), page->m_nIDTemplate) == templates.end())
                templates.push_back(page->m_nIDTemplate);
        }
    const size_t own = m_pages.size();
    for (UINT id : templates) {
        probes.push_back(std::make_unique<CPropertyPage>(id));
        m_pages.push_back(probes.back().get());
    }
    const BOOL result = CPropertySheet::LoadDialogTemplate(out);
    m_pages.resize(own);
    return result;
}

BOOL CWizardPropertySheet::Apply(int mode) {
    CModeData* source = GetModeData(mode);
    CPaneRecord* record = GetPaneRecord();
    if (!source || !record) return FALSE;
    CModeData* target = record->GetModeData(mode);
    if (!target) {
        target = CModeClassTable::CreateModeData(mode);
        if (!target) return FALSE;
        record->AddModeData(target, mode);
    }
    target->CopyFrom(*source);
    return TRUE;
}

// ---- the first page ----

BEGIN_MESSAGE_MAP(CWizardPage, CPropertyPage)
    ON_CONTROL(LBN_SELCHANGE, CWizardPage::kModeList, OnModeSelChange)
END_MESSAGE_MAP()

CWizardPage::CWizardPage() : CPropertyPage(kTemplate) {}

BOOL CWizardPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    CWnd* list = GetDlgItem(kModeList);
    auto* sheet = dynamic_cast<CWizardPropertySheet*>(GetSheet());
    m_modes.clear();
    if (!list) return TRUE;
    for (int mode = 1; mode <= kWizardModeCount; ++mode) {
        // The modes a pane frame can make a pane of; a fixed type alone.
        if (sheet && sheet->IsTypeFixed() && mode != sheet->GetChosenType() + 1) continue;
        if (IsModeHidden(mode) || !CModeClassTable::GetClass(mode) || !CPaneFrame::ClassOfMode(mode)) continue;
        CString name;
        name.LoadString(kStrModeNameFirst + static_cast<UINT>(mode));
        list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
        m_modes.push_back(mode);
    }
    int select = 0;
    if (sheet)
        for (size_t i = 0; i < m_modes.size(); ++i)
            if (m_modes[i] == sheet->GetChosenType() + 1) select = static_cast<int>(i);
    if (!m_modes.empty()) list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(select), 0);
    return TRUE;
}

int CWizardPage::GetListedMode() const {
    CWnd* list = GetDlgItem(kModeList);
    if (!list) return 0;
    const int index = static_cast<int>(list->SendMessage(LB_GETCURSEL, 0, 0));
    if (index < 0 || index >= static_cast<int>(m_modes.size())) return 0;
    return m_modes[static_cast<size_t>(index)];
}

BOOL CWizardPage::OnSetActive() {
    const BOOL result = CPropertyPage::OnSetActive();
    if (auto* sheet = dynamic_cast<CWizardPropertySheet*>(GetSheet())) sheet->UpdateWizardButtons(GetListedMode());
    else if (CPropertySheet* other = GetSheet()) other->SetWizardButtons(PSWIZB_FINISH);
    return result;
}

void CWizardPage::OnModeSelChange() {
    if (auto* sheet = dynamic_cast<CWizardPropertySheet*>(GetSheet())) sheet->UpdateWizardButtons(GetListedMode());
}

BOOL CWizardPage::TakeChoice() {
    auto* sheet = dynamic_cast<CWizardPropertySheet*>(GetSheet());
    if (sheet && sheet->IsTypeFixed()) return TRUE;   // the caller's mode stands
    const int mode = GetListedMode();
    if (!sheet || mode == 0) return FALSE;
    sheet->ChooseType(mode - 1);
    return TRUE;
}

LRESULT CWizardPage::OnWizardNext() { return TakeChoice() ? 0 : -1; }

BOOL CWizardPage::OnWizardFinish() { return TakeChoice(); }
