// The tool strips of the modes whose records live in pages and the strips'
// bases (see modetoolstrips.h).
#include "pages/modes/modetoolstrips.h"

#include "common/menu/menuconfig_text.h"
#include "dizi/qvtwostatebtn.h"
#include "win32/dlg.h"

// The DYNCREATE classes can be instantiated from their runtime class, which is what the mode table
// stores. The DYNAMIC ones serve as bases and only support type checks.
IMPLEMENT_DYNAMIC(CLabelModeToolDlg, CBaseModeToolDlg)
IMPLEMENT_DYNCREATE(CBarModeToolDlg, CLabelModeToolDlg)
IMPLEMENT_DYNAMIC(CShownModeToolDlg, CLabelModeToolDlg)
IMPLEMENT_DYNCREATE(CMultiChartModeToolDlg, CShownModeToolDlg)
IMPLEMENT_DYNCREATE(CAdvModeToolDlg, CShownModeToolDlg)
IMPLEMENT_DYNAMIC(CMenuShownModeToolDlg, CBaseModeToolDlg)
IMPLEMENT_DYNCREATE(CMatchReportModeToolDlg, CLabelModeToolDlg)
IMPLEMENT_DYNCREATE(CUserModeToolDlg, CShownModeToolDlg)

BEGIN_MESSAGE_MAP(CShownModeToolDlg, CLabelModeToolDlg)
    ON_WM_SIZE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMenuShownModeToolDlg, CBaseModeToolDlg)
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CStripControls::Attach(CDataExchange* pDX, const List& controls) {
    // The objects are made on the first exchange only; later calls attach the same ones and ignore
    // any change in the list.
    if (m_controls.empty()) {
        for (const auto& [id, kind] : controls) {
            std::unique_ptr<CWnd> control;
            // Every kind needs its case here: a kind without one would leave the pointer null, and
            // the DDX_Control loop below dereferences it.
            switch (kind) {
            case Kind::Label: control = std::make_unique<CModeToolLabel>(); break;
            case Kind::Edit: control = std::make_unique<CEdit>(); break;
            case Kind::Button: control = std::make_unique<CXTButton>(); break;
            case Kind::Combo: control = std::make_unique<CComboBox>(); break;
            }
            // Held by pointer because MFC maps each window handle to the address of its object,
            // which must not change when the vector grows.
            m_controls.emplace_back(id, std::move(control));
        }
    }
    for (auto& [id, control] : m_controls) DDX_Control(pDX, id, *control);
}

// Null for an id that was not in the list, or before the first Attach.
CWnd* CStripControls::Get(int id) const {
    for (const auto& [at, control] : m_controls)
        if (at == id) return control.get();
    return nullptr;
}

// Returned by reference, so the empty list is static. Strips with plain controls override this.
const CStripControls::List& CLabelModeToolDlg::GetPlainControls() const {
    static const CStripControls::List none;
    return none;
}

void CLabelModeToolDlg::DoDataExchange(CDataExchange* pDX) {
    // The base goes first because it makes the corner button; the strip's label and the plain
    // controls follow.
    CBaseModeToolDlg::DoDataExchange(pDX);
    DDX_Control(pDX, kLabel, m_label);
    m_plain.Attach(pDX, GetPlainControls());
}

// Copies into the strip's own record. Null or an object of another class fails the cast and leaves
// the record as it was.
void CBarModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<CBarModeData*>(data)) m_record.CopyFrom(*record);
}

void CMatchReportModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<CMatchReportModeData*>(data)) m_record.CopyFrom(*record);
}

namespace {

// Stretches the controls to top 0 and bottom cy at their places, in order,
// stopping at the first that is missing.
void StretchControls(CWnd* strip, const std::vector<int>& ids, int cy) {
    // Only the vertical extent changes; left edge and width stay. With ids 1121, 741 and 1122 and
    // no control 741, just 1121 is stretched, so the order of the list matters.
    for (int id : ids) {
        CWnd* control = strip->GetDlgItem(id);
        if (!control) return;
        CRect r;
        control->GetWindowRect(&r);
        strip->ScreenToClient(&r);
        control->MoveWindow(r.left, 0, r.Width(), cy, TRUE);
    }
}

} // namespace

void CShownModeToolDlg::OnSize(UINT type, int cx, int cy) {
    CBaseModeToolDlg::OnSize(type, cx, cy);
    // The base leaves early in the same cases but does not report it, so the test is repeated; a
    // height of 0 would otherwise collapse the controls.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    StretchControls(this, GetStretchedControls(), cy);
}

// Returning TRUE ends the command before the message map is searched. A derived strip with a
// working control therefore has to catch it in its own OnCommand, as CAdvModeToolDlg does, since
// an ON_COMMAND entry would not be reached.
BOOL CShownModeToolDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The corner button goes on to the parent; the other controls are shown
    // only, and their messages change nothing.
    if (LOWORD(wParam) == kCornerButton) return CBaseModeToolDlg::OnCommand(wParam, lParam);
    return TRUE;
}

void CMultiChartModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<CMultiChartModeData*>(data)) m_record.CopyFrom(*record);
}

void CMultiChartModeToolDlg::DoDataExchange(CDataExchange* pDX) {
    CShownModeToolDlg::DoDataExchange(pDX);
    // These two have typed members and are not in the plain list, because InitControls calls their
    // own methods.
    DDX_Control(pDX, 1101, m_icon);
    DDX_Control(pDX, 742, m_show);
}

void CMultiChartModeToolDlg::InitControls() {
    // Emptied first, so a second run of InitControls does not double the items.
    m_show.ResetMenu();
    for (UINT item : {1u, 2u}) {
        CString text;
        // Item 1 takes string 62759 and item 2 takes 62760.
        text.LoadString(item == 1 ? 62759 : 62760);
        m_show.GetMenu().AppendMenu(MF_STRING, item, text);
    }
    m_icon.SetBitmap(kModeToolButtonBitmap, 16, 16, 2, kModeToolButtonMask);
    m_icon.SetDisplayStyle(2, TRUE);
    CShownModeToolDlg::InitControls();
}

BOOL CMultiChartModeToolDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Drop-down 742 shows its menu; the choice changes nothing.
    if (LOWORD(wParam) == 742 && HIWORD(wParam) == BN_CLICKED) {
        m_show.ShowMenu(this);
        return TRUE;
    }
    return CShownModeToolDlg::OnCommand(wParam, lParam);
}

const std::vector<int>& CMultiChartModeToolDlg::GetStretchedControls() const {
    // The controls are looked up by child id, so 1101 and 742 can stand here although they are not
    // among the plain controls.
    static const std::vector<int> ids = {1121, 741, 1122, 1101, 742};
    return ids;
}

const CStripControls::List& CMultiChartModeToolDlg::GetPlainControls() const {
    using Kind = CStripControls::Kind;
    static const CStripControls::List controls = {{651, Kind::Label}, {1121, Kind::Edit}, {741, Kind::Button}, {1122, Kind::Edit}};
    return controls;
}

// ---- user pane ----

void CUserModeToolDlg::SetModeData(CObject* data) {
    if (auto* record = dynamic_cast<CUserPaneModeData*>(data)) m_record.CopyFrom(*record);
}

const std::vector<int>& CUserModeToolDlg::GetStretchedControls() const {
    static const std::vector<int> ids = {1121};
    return ids;
}

const CStripControls::List& CUserModeToolDlg::GetPlainControls() const {
    static const CStripControls::List controls = {{1121, CStripControls::Kind::Edit}};
    return controls;
}

// ---- advance/decline ----

void CAdvModeToolDlg::DoDataExchange(CDataExchange* pDX) {
    CShownModeToolDlg::DoDataExchange(pDX);
    DDX_Control(pDX, kViewList, m_views);
    DDX_Control(pDX, kTypeButton, m_type);
}

void CAdvModeToolDlg::InitControls() {
    // The item ids 1 and 2 are also the type values of the record, so OnTypeButton can store the
    // chosen id directly.
    m_type.ResetMenu();
    m_type.GetMenu().AppendMenu(MF_STRING, 1, menutext::LoadText(62761));
    m_type.GetMenu().AppendMenu(MF_STRING, 2, menutext::LoadText(62762));
    // Index -1 sets the height of the closed selection field and index 0 that of the list entries;
    // both become 16 pixels.
    if (HWND combo = ::GetDlgItem(m_hWnd, kViewList)) {
        ::SendMessage(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 16);
        ::SendMessage(combo, CB_SETITEMHEIGHT, 0, 16);
    }
    // SetModeData may have run before the window existed, so the list is filled from the record
    // here.
    RefreshViews();
    CShownModeToolDlg::InitControls();
}

void CAdvModeToolDlg::SetModeData(CObject* data) {
    auto* record = dynamic_cast<CAdvModeData*>(data);
    if (!record) return;
    // The record is taken even when there is no window; RefreshViews then returns at once and
    // InitControls fills the list later.
    m_record.CopyFrom(*record);
    RefreshViews();
}

void CAdvModeToolDlg::RefreshViews() {
    HWND combo = m_hWnd ? ::GetDlgItem(m_hWnd, kViewList) : nullptr;
    if (!combo) return;
    ::SendMessage(combo, CB_RESETCONTENT, 0, 0);
    // If no entry matches the record's id, the first one is shown and the record stays unchanged.
    int selected = 0;
    for (int i = 0; i < kViewCount; ++i) {
        // Index and id differ by one: for i = 2 the text is kViewTextFirst + 2 and the item data
        // is 3, which is selected when the record's id is 3. OnViewChosen reads the id back from
        // the item data and not from the position.
        const CString text = menutext::LoadText(kViewTextFirst + static_cast<UINT>(i));
        const auto at = ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        ::SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i + 1));
        if (i + 1 == m_record.GetAdvID()) selected = static_cast<int>(at);
    }
    ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Runs on the user's choice only, since setting the selection by CB_SETCURSEL sends no
// CBN_SELCHANGE; filling the list in RefreshViews thus notifies nobody.
void CAdvModeToolDlg::OnViewChosen() {
    HWND combo = ::GetDlgItem(m_hWnd, kViewList);
    if (!combo) return;
    const auto at = ::SendMessage(combo, CB_GETCURSEL, 0, 0);
    // A negative index means nothing is selected, so there is no item data to read.
    if (at < 0) return;
    m_record.SetAdvID(static_cast<int>(::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0)));
    NotifySettingsChanged();
}

void CAdvModeToolDlg::OnTypeButton() {
    CMenu& menu = m_type.GetMenu();
    const int type = m_record.GetType();
    // With another type in the record the check marks are left as they are.
    if (type == 1 || type == 2) {
        menu.CheckMenuItem(1, MF_BYCOMMAND | (type == 1 ? MF_CHECKED : MF_UNCHECKED));
        menu.CheckMenuItem(2, MF_BYCOMMAND | (type == 2 ? MF_CHECKED : MF_UNCHECKED));
    }
    const UINT chosen = m_type.ShowMenu(this);
    // Closing the menu or choosing the current type again changes nothing, so the parent is not
    // notified.
    if (chosen == 0 || static_cast<int>(chosen) == type) return;
    m_record.SetType(static_cast<int>(chosen));
    NotifySettingsChanged();
}

// Handles the two working controls first; whatever is passed on is swallowed by the base, apart
// from the corner button.
BOOL CAdvModeToolDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kViewList && code == CBN_SELCHANGE) {
        OnViewChosen();
        return TRUE;
    }
    if (id == kTypeButton && code == BN_CLICKED) {
        OnTypeButton();
        return TRUE;
    }
    return CShownModeToolDlg::OnCommand(wParam, lParam);
}

const std::vector<int>& CAdvModeToolDlg::GetStretchedControls() const {
    // The view list is left out, so it keeps the height set in InitControls.
    static const std::vector<int> ids = {kTypeButton};
    return ids;
}

// ---- the strips whose drop-downs show their menus only ----

void CMenuShownModeToolDlg::DoDataExchange(CDataExchange* pDX) {
    CBaseModeToolDlg::DoDataExchange(pDX);
    // The buttons are made once from the menu table, and only their ids are used here; the items
    // are added by InitControls, after the buttons have been attached.
    if (m_buttons.empty())
        for (const auto& [id, items] : GetMenus()) m_buttons.emplace_back(id, std::make_unique<CDropMenuButton>());
    for (auto& [id, button] : m_buttons) DDX_Control(pDX, id, *button);
    m_plain.Attach(pDX, GetPlainControls());
}

const CStripControls::List& CMenuShownModeToolDlg::GetPlainControls() const {
    static const CStripControls::List none;
    return none;
}

// A null result also tells OnCommand that an id is not a drop-down.
CDropMenuButton* CMenuShownModeToolDlg::GetDropButton(int id) {
    for (auto& [at, button] : m_buttons)
        if (at == id) return button.get();
    return nullptr;
}

void CMenuShownModeToolDlg::InitControls() {
    for (const auto& [id, items] : GetMenus()) {
        CDropMenuButton* button = GetDropButton(id);
        if (!button) continue;
        // Starting from an empty menu makes the fill repeatable.
        button->ResetMenu();
        for (const auto& [item, text] : items) button->GetMenu().AppendMenu(MF_STRING, item, menutext::LoadText(text));
    }
    CBaseModeToolDlg::InitControls();
}

void CMenuShownModeToolDlg::OnSize(UINT type, int cx, int cy) {
    CBaseModeToolDlg::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    StretchControls(this, GetStretchedControls(), cy);
}

BOOL CMenuShownModeToolDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // BN_CLICKED is 0, and so is the high word of a menu command; it is the lookup by id below
    // that singles out the drop-downs.
    const int id = LOWORD(wParam);
    if (id == kCornerButton) return CBaseModeToolDlg::OnCommand(wParam, lParam);
    // A drop-down shows its menu, no item checked; the choice changes nothing.
    if (HIWORD(wParam) == BN_CLICKED)
        if (CDropMenuButton* button = GetDropButton(id)) button->ShowMenu(this);
    return TRUE;
}

