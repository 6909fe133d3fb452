// The signal pane's settings sheet and its display page.
#include "panes/signal/signalsheet.h"

#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/paint/fontmgr.h"
#include "pages/modes/checklistrows.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMode = 8;
constexpr char kInstance[] = "A02525CC-0C58-487b-B3C6-62344183FE66";
constexpr UINT kSpeedTexts = 44002;     // 44002..44004
constexpr UINT kFieldTexts = 60064;     // + field id 2..6
constexpr UINT kNeedField = 43529;
constexpr int kFieldCount = 8;
constexpr int kFirstListed = 2;
constexpr int kLastListed = 6;
constexpr int kSeparators[] = {1151, 1152};

} // namespace

// ---- display page ----

BEGIN_MESSAGE_MAP(CSignalDisplayPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_BN_CLICKED(1178, OnTypeClicked)
    ON_BN_CLICKED(1179, OnTypeClicked)
    ON_BN_CLICKED(1199, OnRotateClicked)
    ON_BN_CLICKED(1198, OnShowTabClicked)
    ON_BN_CLICKED(1200, OnShowDBClicked)
    ON_BN_CLICKED(1101, OnMoveUp)
    ON_BN_CLICKED(1102, OnMoveDown)
    ON_CONTROL(LBN_SELCHANGE, 1225, OnFieldChanged)
END_MESSAGE_MAP()

CSignalDisplayPage::~CSignalDisplayPage()
{
    if (m_tips && m_tips->GetSafeHwnd())
        m_tips->DestroyWindow();
}

CSignalModeData* CSignalDisplayPage::Record() const
{
    return SheetRecord<CSignalModeData, CSignalModeSheet>();
}

void CSignalDisplayPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1179, m_table);
    DDX_Control(pDX, 1178, m_ticker);
    DDX_Control(pDX, 1278, m_speed);
    DDX_Control(pDX, 1198, m_showTab);
    DDX_Control(pDX, 1199, m_rotate);
    DDX_Control(pDX, 1225, m_fields);
    DDX_Control(pDX, 1101, m_up);
    DDX_Control(pDX, 1102, m_down);
    DDX_Control(pDX, 1276, m_size);
    DDX_Control(pDX, 1277, m_textFace);
    DDX_Control(pDX, 1279, m_digitFace);
    DDX_Control(pDX, 1200, m_showDB);
    DDX_SpinBox(pDX, 1122, m_cycle, 3, 180, 0, m_cycleTime);
    const CSignalModeData* record = Record();
    if (record && record->GetRotate())
        DDV_MinMaxSpinBox(pDX, 1122, m_cycle, 3, 180, 0, m_cycleTime);
}

BOOL CSignalDisplayPage::OnInitDialog()
{
    CModePropertyPage::OnInitDialog();
    for (int id : kSeparators)
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(SW_HIDE);
    InitControls();
    m_tips = SetUpMoveButtons(m_up, m_down);
    if (!m_tips)
        return FALSE;
    return TRUE;
}

void CSignalDisplayPage::OnPaint()
{
    CPaintDC dc(this);
    DrawSeparators(dc, kSeparators);
}

void CSignalDisplayPage::InitControls()
{
    CSignalModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    ShowFaceChoice(m_textFace, record->GetTextFontFace(), kDefaultTextFace);
    ShowFaceChoice(m_digitFace, record->GetDigitFontFace(), kDefaultDigitFace);

    m_table.SetCheck(BST_UNCHECKED);
    m_ticker.SetCheck(BST_UNCHECKED);
    const BOOL table = record->GetType() == 1;
    (table ? m_table : m_ticker).SetCheck(BST_CHECKED);

    m_speed.ResetContent();
    for (UINT i = 0; i < 3; ++i)
        m_speed.AddString(CStrUtil::LoadResourceString(kSpeedTexts + i));
    m_speed.SetCurSel(record->GetSpeed() == 1 ? 0 : record->GetSpeed() == 2 ? 1 : 2);
    m_speed.EnableWindow(!table);

    m_rotate.EnableWindow(table);
    m_showTab.EnableWindow(table);
    m_rotate.SetCheck(record->GetRotate() ? BST_CHECKED : BST_UNCHECKED);
    m_showTab.SetCheck(record->GetShowTab() ? BST_CHECKED : BST_UNCHECKED);
    m_cycle.SetValue(record->GetCycleTime());
    EnableSpinBox(&m_cycle, table && record->GetRotate());

    FillFontSizeCombo(&m_size);
    SelectFontSizeCombo(&m_size, record->GetFontSize());

    m_fields.ResetContent();
    m_fields.EnableWindow(table);
    m_up.EnableWindow(table);
    m_down.EnableWindow(table);
    const CUIntArray& order = record->GetAllFieldSort();
    const CUIntArray& shown = record->GetSelectField();
    for (INT_PTR i = 0; i < order.GetSize() && i < kFieldCount; ++i) {
        const int field = static_cast<int>(order[i]);
        if (field < kFirstListed || field > kLastListed)
            continue;
        const int at = m_fields.AddString(CStrUtil::LoadResourceString(kFieldTexts + static_cast<UINT>(field)));
        m_fields.SetItemData(at, static_cast<DWORD_PTR>(field));
        const BOOL ticked = std::find(shown.begin(), shown.end(), static_cast<UINT>(field)) != shown.end();
        m_fields.SetCheck(at, ticked ? 1 : 0);
    }
    const int last = m_fields.GetCount() - 1;
    m_fields.SetCurSel(last);
    ApplyMoveRule(last);
    if (!table) {
        m_up.EnableWindow(FALSE);
        m_down.EnableWindow(FALSE);
    }

    m_showDB.SetCheck(record->GetShowDB() ? BST_CHECKED : BST_UNCHECKED);
}

void CSignalDisplayPage::OnTypeClicked()
{
    if (m_ticker.GetCheck() == BST_CHECKED) {
        m_speed.EnableWindow(TRUE);
        m_rotate.EnableWindow(FALSE);
        m_showTab.EnableWindow(FALSE);
        EnableSpinBox(&m_cycle, FALSE);
        m_fields.EnableWindow(FALSE);
        m_up.EnableWindow(FALSE);
        m_down.EnableWindow(FALSE);
    } else if (m_table.GetCheck() == BST_CHECKED) {
        m_speed.EnableWindow(FALSE);
        m_rotate.EnableWindow(TRUE);
        m_showTab.EnableWindow(TRUE);
        EnableSpinBox(&m_cycle, m_rotate.GetCheck() == BST_CHECKED);
        m_fields.EnableWindow(TRUE);
        m_up.EnableWindow(TRUE);
        m_down.EnableWindow(TRUE);
    }
}

void CSignalDisplayPage::OnRotateClicked()
{
    const BOOL on = m_rotate.GetCheck() == BST_CHECKED;
    if (CSignalModeData* record = Record())
        record->SetRotate(on ? 1 : 0);
    EnableSpinBox(&m_cycle, on);
}

void CSignalDisplayPage::OnShowTabClicked()
{
    if (CSignalModeData* record = Record())
        record->SetShowTab(m_showTab.GetCheck() == BST_CHECKED ? 1 : 0);
}

void CSignalDisplayPage::OnShowDBClicked()
{
    if (CSignalModeData* record = Record())
        record->SetShowDB(m_showDB.GetCheck() == BST_CHECKED ? 1 : 0);
}

void CSignalDisplayPage::ApplyMoveRule(int index) { ApplyMoveButtons(m_fields, index, m_up, m_down); }

void CSignalDisplayPage::Move(int delta)
{
    const int target = MoveCheckListSelection(m_fields, delta, this, 0);
    if (target >= 0)
        ApplyMoveRule(target);
}

void CSignalDisplayPage::OnMoveUp() { Move(-1); }

void CSignalDisplayPage::OnMoveDown() { Move(1); }

void CSignalDisplayPage::OnFieldChanged() { ApplyMoveRule(m_fields.GetCurSel()); }

BOOL CSignalDisplayPage::ApplyChanges()
{
    CSignalModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return FALSE;
    record->SetType(m_ticker.GetCheck() == BST_CHECKED ? 2 : 1);
    const int speed = m_speed.GetCurSel();
    record->SetSpeed(speed == 0 ? 1 : speed == 1 ? 2 : 3);
    record->SetFontSize(GetFontSizeComboSel(&m_size));
    CString face;
    if (m_textFace.GetCurSel() >= 0)
        m_textFace.GetLBText(m_textFace.GetCurSel(), face);
    record->SetTextFontFace(face);
    face.Empty();
    if (m_digitFace.GetCurSel() >= 0)
        m_digitFace.GetLBText(m_digitFace.GetCurSel(), face);
    record->SetDigitFontFace(face);

    // The cycle time is checked and kept only while the tabs rotate; a value
    // out of range refuses the page (the spin box has said why).
    const int cycle = m_cycle.GetValue();
    const BOOL exchanged = UpdateData(TRUE);
    if (record->GetRotate()) {
        if (!exchanged)
            return FALSE;
        record->SetCycleTime(cycle);
    }

    CUIntArray order;
    order.Add(0);
    order.Add(1);
    BOOL complete = TRUE;
    for (int row = 0; row < kLastListed - kFirstListed + 1; ++row) {
        if (row >= m_fields.GetCount()) {
            complete = FALSE;
            break;
        }
        const auto field = static_cast<UINT>(m_fields.GetItemData(row));
        if (field < kFirstListed || field > kLastListed) {
            complete = FALSE;
            break;
        }
        order.Add(field);
    }
    order.Add(7);
    if (!complete) {
        order.RemoveAll();
        for (UINT f = 0; f < kFieldCount; ++f)
            order.Add(f);
    }
    CUIntArray shown;
    for (int row = 0; row < m_fields.GetCount(); ++row) {
        const auto field = static_cast<UINT>(m_fields.GetItemData(row));
        if (m_fields.GetCheck(row) && field >= kFirstListed && field <= kLastListed)
            shown.Add(field);
    }
    if (shown.GetSize() == 0) {
        ShowMessageId(this, kNeedField);
        return FALSE;
    }
    record->SetAllFieldSort(order);
    record->SetSelectField(shown);
    return TRUE;
}

// ---- sheet ----

BEGIN_MESSAGE_MAP(CSignalModeSheet, CModePropertySheet)
    ON_COMMAND_RANGE(1115, 1118, OnPageAccelerator)
END_MESSAGE_MAP()

CSignalModeSheet::CSignalModeSheet(CWnd* pane) : CModePropertySheet(kInstance, pane, kMode)
{
    AddPage(&m_display);
    AddPage(&m_alertLists);
    AddPage(&m_conditions);
    AddPage(&m_filter);
}

CSignalModeSheet::~CSignalModeSheet() = default;

BOOL CSignalModeSheet::OnInitDialog()
{
    CModePropertySheet::OnInitDialog();
    // Invisible buttons whose mnemonics switch pages.
    static const char* const kKeys[] = {"(&G)", "(&F)", "(&H)", "(&N)"};
    for (int i = 0; i < 4; ++i)
        m_pageKeys[i].Create(kKeys[i], WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1115 + static_cast<UINT>(i));
    return TRUE;
}

void CSignalModeSheet::OnPageAccelerator(UINT id) { SetActivePage(static_cast<int>(id - 1115)); }

void CSignalModeSheet::OnRestoreDefault() { RestoreDefaultsInto(m_record, kMode); }

BOOL CSignalModeSheet::OnSaveAsDefault()
{
    auto* defaults = dynamic_cast<CSignalModeData*>(ApplyAndAskSaveDefaults(kMode));
    if (!defaults)
        return FALSE;
    defaults->Assign(m_record);
    *defaults = m_record;
    if (defaults->GetAlertID().GetSize() == 0)
        defaults->InitGroupLists();
    defaults->SetFontStored(TRUE);
    return GetQvcPathMgr().SaveDefaultPaneRecord();
}
