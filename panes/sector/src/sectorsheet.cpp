// The sector pane's settings sheet and its general page.
#include "panes/sector/sectorsheet.h"

#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/paint/fontmgr.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <algorithm>

namespace {

// Restoring and saving defaults both use this number, so they must keep the same one.
constexpr int kMode = 9;
constexpr char kInstance[] = "FA7BF1CA-48C2-4475-9638-0D18DA89F87A";
// The position is the field number given to GetShowField and SetShowField, so the order must match
// the record. The ids are not consecutive: field 0 is 1204 and field 1 is 1208. Fields from 4 on
// are unavailable for a national group.
constexpr UINT kFieldBoxes[CSectorModeData::kFieldCount] = {1204, 1208, 1209, 1210, 1211, 1212, 1213, 1214};
constexpr UINT kNeedOneView = 43504;
constexpr UINT kNeedOneField = 43522;
// These limits serve both spin boxes, the table's cycle and the chart's rotation.
constexpr int kMinCycle = 3;
constexpr int kMaxCycle = 180;

// The tables are written and searched through this one conversion, so equal texts give equal keys.
std::string Key(const CString& text) { return std::string(text.GetString()); }

} // namespace

// ---- general page ----

BEGIN_MESSAGE_MAP(CSectorGeneralPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_CONTROL(CBN_SELCHANGE, 1277, OnGroupChanged)
    ON_CONTROL(CBN_SELCHANGE, 1275, OnSubGroupChanged)
    ON_CONTROL(CBN_SELCHANGE, 1276, OnFontSizeChanged)
    ON_BN_CLICKED(1201, OnTitleClicked)
    ON_BN_CLICKED(1198, OnTabsClicked)
    ON_BN_CLICKED(1178, OnTypeClicked)
    ON_BN_CLICKED(1179, OnTypeClicked)
    ON_BN_CLICKED(1180, OnTypeClicked)
    ON_BN_CLICKED(1183, OnLayoutClicked)
    ON_BN_CLICKED(1184, OnLayoutClicked)
    ON_BN_CLICKED(1199, OnTableClicked)
    ON_BN_CLICKED(1200, OnChartClicked)
    ON_BN_CLICKED(1202, OnCycleClicked)
    ON_BN_CLICKED(1203, OnRotateClicked)
    ON_BN_CLICKED(1205, OnHeaderClicked)
    ON_BN_CLICKED(1206, OnUpDownClicked)
    ON_BN_CLICKED(1215, OnColumnSwitchClicked)
    ON_BN_CLICKED(1216, OnColumnSwitchClicked)
END_MESSAGE_MAP()

CSectorGeneralPage::CSectorGeneralPage() : CModePropertyPage(kTemplate) {}

// May return null, so callers test the result. Most handlers write straight into this record when
// a control changes; ApplyChanges adds the spin values, fields and font faces.
CSectorModeData* CSectorGeneralPage::Record() const
{
    return SheetRecord<CSectorModeData, CSectorModeSheet>();
}

void CSectorGeneralPage::Enable(UINT id, BOOL on)
{
    if (CWnd* item = GetDlgItem(static_cast<int>(id)))
        item->EnableWindow(on ? TRUE : FALSE);
}

// Binds the controls before the spin values are exchanged through them. A spin box's limits are
// enforced only while its option is on in the record, so a value that is not in use does not make
// UpdateData fail.
void CSectorGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1275, m_subGroup);
    DDX_Control(pDX, 1277, m_group);
    DDX_Control(pDX, 1276, m_fontSize);
    DDX_Control(pDX, 1278, m_textFace);
    DDX_Control(pDX, 1279, m_digitFace);
    DDX_Control(pDX, 1121, m_cycleSpin);
    DDX_Control(pDX, 1122, m_rotateSpin);
    CSectorModeData* record = Record();
    DDX_SpinBox(pDX, 1121, m_cycleSpin, kMinCycle, kMaxCycle, 0, m_cycleValue);
    if (record && record->GetCycleMode())
        DDV_MinMaxSpinBox(pDX, 1121, m_cycleSpin, kMinCycle, kMaxCycle, 0, m_cycleValue);
    DDX_SpinBox(pDX, 1122, m_rotateSpin, kMinCycle, kMaxCycle, 0, m_rotateValue);
    if (record && record->GetChartRotate())
        DDV_MinMaxSpinBox(pDX, 1122, m_rotateSpin, kMinCycle, kMaxCycle, 0, m_rotateValue);
}

BOOL CSectorGeneralPage::OnInitDialog()
{
    // The base call comes first because the spin boxes used below must already be bound to their
    // windows.
    CModePropertyPage::OnInitDialog();
    for (int id : {1151, 1152})
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(SW_HIDE);
    m_cycleSpin.EnsureArrows();
    m_rotateSpin.EnsureArrows();
    InitControls();
    return TRUE;
}

void CSectorGeneralPage::OnPaint()
{
    // The paint context must be created even if little is drawn: it validates the window, and
    // without it WM_PAINT would keep coming.
    CPaintDC dc(this);
    static constexpr int kSeparators[] = {1151, 1152};
    DrawSeparators(dc, kSeparators);
}

// ---- groups ----

void CSectorGeneralPage::BuildGroupTables(const CArray<CStringArray>& records)
{
    // All tables are emptied first, so building from an empty array simply clears them.
    m_groupIds.clear();
    m_subKeys.clear();
    m_keysOfGroup.clear();
    m_groupNames.clear();
    m_subNames.clear();
    m_markers.clear();
    CString groupId, subId, marker;
    std::vector<CString> pending;
    // Files the collected keys under the current groupId, so it has to run before groupId changes
    // and once more after the loop for the last group.
    auto store = [&] {
        if (!pending.empty())
            m_keysOfGroup[Key(groupId)] = pending;
        pending.clear();
    };
    // Rows hold group name, group id, marker, sub-group name and sub-group id, and the rows of one
    // group must follow each other. Two rows of group 10 with sub-groups 3 and 4 give the keys
    // "10,3" and "10,4". A group 20 with marker "0" has no sub-groups and gets the single key
    // "20,".
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const CStringArray& row = records[i];
        if (row.GetSize() <= 4)
            continue;
        CString subName;
        // groupId starts empty, so a first row with an empty id would look like a continuation;
        // the test for an empty list still opens a group for it.
        if (row[1] != groupId || m_groupIds.empty()) {
            store();
            groupId = row[1];
            // The marker is taken from a group's first row and holds for the rows that follow.
            marker = row[2];
            if (marker != "0") {
                subName = row[3];
                subId = row[4];
            } else {
                subId.Empty();
            }
            m_groupIds.push_back(groupId);
            m_groupNames[Key(groupId)] = row[0];
            m_markers[Key(groupId)] = marker;
        } else {
            // Drops a sub-group repeated in consecutive rows, and any further row of a group
            // without sub-groups.
            if (row[4] == subId || marker == "0")
                continue;
            subName = row[3];
            subId = row[4];
        }
        // With the group id in front, the same sub-group id in two groups gives two different
        // keys.
        const CString key = groupId + "," + subId;
        pending.push_back(key);
        m_subKeys.push_back(key);
        m_subNames[Key(key)] = subName;
    }
    store();
}

// Returns a copy, empty for an unknown group, so callers can loop over it without a test.
std::vector<CString> CSectorGeneralPage::GetKeysOfGroup(const CString& groupId) const
{
    auto it = m_keysOfGroup.find(Key(groupId));
    return it == m_keysOfGroup.end() ? std::vector<CString>() : it->second;
}

void CSectorGeneralPage::BuildGroupTablesFromQuotes()
{
    const CArray<CStringArray>* records = CStockKey::GetInfoArray(INFO_SECTORS);
    if (records) {
        BuildGroupTables(*records);
        return;
    }
    // With no sector records the tables are still rebuilt, so entries from an earlier call do not
    // stay.
    BuildGroupTables(CArray<CStringArray>());
}

void CSectorGeneralPage::FillGroupCombo()
{
    CSectorModeData* record = Record();
    m_group.ResetContent();
    if (!record)
        return;
    // Position 0 stays selected when the record's group is not in the list.
    int selection = 0;
    int index = 0;
    std::vector<CString> shown;
    for (const CString& id : m_groupIds) {
        auto name = m_groupNames.find(Key(id));
        if (name == m_groupNames.end())
            continue;
        m_group.AddString(name->second);
        if (id == record->GetGroupIdx())
            selection = index;
        shown.push_back(id);
        ++index;
    }
    // From here on a combo position is also a position in m_groupIds, which the change handlers
    // rely on. Groups without a name were not added, so they must leave the list too, and the
    // combo must keep the order of insertion.
    m_groupIds = shown;
    if (m_groupIds.empty()) {
        m_national = 0;
        record->SetNationalIndex(0);
        return;
    }
    // Marker "0" makes the group national. The flag is set here because the enabling code and the
    // sub-group combo read it later.
    auto marker = m_markers.find(Key(m_groupIds[static_cast<size_t>(selection)]));
    m_national = marker != m_markers.end() && marker->second == "0" ? 1 : 0;
    record->SetNationalIndex(m_national);
    m_group.SetCurSel(selection);
}

void CSectorGeneralPage::FillSubGroupCombo()
{
    CSectorModeData* record = Record();
    m_subGroup.ResetContent();
    // GetCurSel gives -1 when nothing is selected, so the group combo has to be filled before this
    // method can do anything.
    const int g = m_group.GetCurSel();
    if (!record || g < 0 || g >= static_cast<int>(m_groupIds.size()))
        return;
    const std::vector<CString> keys = GetKeysOfGroup(m_groupIds[static_cast<size_t>(g)]);
    int selection = 0;
    std::vector<CString> shown;
    for (const CString& key : keys) {
        auto name = m_subNames.find(Key(key));
        if (name == m_subNames.end())
            continue;
        m_subGroup.AddString(name->second);
        if (key == record->GetGroupSubIdx())
            selection = static_cast<int>(shown.size());
        shown.push_back(key);
    }
    if (!shown.empty()) {
        // A record naming a sub-group the group lacks takes its first one.
        record->SetGroupSubIdx(shown[static_cast<size_t>(selection)]);
        m_subGroup.SetCurSel(selection);
    }
    // A national group has just one entry with an empty name, so there is nothing to choose.
    m_subGroup.EnableWindow(m_national ? FALSE : TRUE);
}

void CSectorGeneralPage::OnGroupChanged()
{
    CSectorModeData* record = Record();
    const int g = m_group.GetCurSel();
    if (!record || g < 0 || g >= static_cast<int>(m_groupIds.size()))
        return;
    const CString& id = m_groupIds[static_cast<size_t>(g)];
    // The group and its national flag are stored before the calls below, which read them to fill
    // the sub-group combo and to enable the controls.
    record->SetGroupIdx(id);
    auto marker = m_markers.find(Key(id));
    m_national = marker != m_markers.end() && marker->second == "0" ? 1 : 0;
    record->SetNationalIndex(m_national);
    EnableIndexFields(!m_national);
    FillSubGroupCombo();
    OnShowChartClicked();
    ClearIndexOnlyFlags();
}

void CSectorGeneralPage::OnSubGroupChanged()
{
    CSectorModeData* record = Record();
    const int g = m_group.GetCurSel();
    if (!record || g < 0 || g >= static_cast<int>(m_groupIds.size()))
        return;
    // Repeats the name filter of FillSubGroupCombo, so that a combo position finds the same key.
    // The two filters must change together.
    std::vector<CString> keys;
    for (const CString& key : GetKeysOfGroup(m_groupIds[static_cast<size_t>(g)]))
        if (m_subNames.count(Key(key)))
            keys.push_back(key);
    const int s = m_subGroup.GetCurSel();
    if (s >= 0 && s < static_cast<int>(keys.size()))
        record->SetGroupSubIdx(keys[static_cast<size_t>(s)]);
}

// ---- enabling ----

void CSectorGeneralPage::EnableChartControls(BOOL enable, int national)
{
    if (!enable) {
        for (UINT id : {1178u, 1179u, 1180u, 1183u, 1184u, 1198u, 1203u})
            Enable(id, FALSE);
        m_rotateSpin.EnableWindow(FALSE);
        return;
    }
    Enable(1178, TRUE);
    if (national) {
        // A national group allows only type 1, so the other two types are unticked and disabled.
        CheckDlgButton(1178, BST_CHECKED);
        CheckDlgButton(1179, BST_UNCHECKED);
        CheckDlgButton(1180, BST_UNCHECKED);
        Enable(1179, FALSE);
        Enable(1180, FALSE);
        // CheckDlgButton sends no click message, so the handler is called directly to bring the
        // record in line with the boxes.
        OnTypeClicked();
        // The rotation goes off with its box, so that a group with
        // sub-groups chosen later does not show it on while it is stored off.
        CheckDlgButton(1203, BST_UNCHECKED);
        Enable(1203, FALSE);
        m_rotateSpin.EnableWindow(FALSE);
        OnRotateClicked();
    } else {
        Enable(1179, TRUE);
        Enable(1180, TRUE);
        Enable(1203, TRUE);
        // The spin box follows its tick, not just the chart switch.
        m_rotateSpin.EnableWindow(Checked(1203));
    }
    for (UINT id : {1183u, 1184u, 1198u})
        Enable(id, TRUE);
}

// Reads the boxes and writes the record, so the chart and layout boxes must be set before it is
// called. The layout is stored only while the chart is on.
void CSectorGeneralPage::OnShowChartClicked()
{
    CSectorModeData* record = Record();
    if (!record)
        return;
    if (Checked(1200)) {
        EnableChartControls(TRUE, m_national);
        record->SetShowChart(1);
        record->SetLayout(Checked(1183) ? 1 : 2);
    } else {
        EnableChartControls(FALSE, m_national);
        record->SetShowChart(0);
    }
}

void CSectorGeneralPage::EnableTableControls(BOOL enable)
{
    for (UINT id : {1205u, 1206u, 1202u})
        Enable(id, enable);
    // The cycle time needs both the table and its own tick.
    m_cycleSpin.EnableWindow(enable && Checked(1202));
    for (UINT id : kFieldBoxes)
        Enable(id, enable);
    // The loop above treated all fields alike, so a national group has to lose the later ones
    // again.
    EnableIndexFields(!m_national);
}

void CSectorGeneralPage::EnableIndexFields(BOOL enable)
{
    // With the table off every field box stays disabled, whatever the group is.
    if (!Checked(1199))
        return;
    for (int i = 4; i < CSectorModeData::kFieldCount; ++i)
        Enable(kFieldBoxes[i], enable);
}

// A national group loses both flags in the record itself. They stay 0 when another group is chosen
// later, because their former values are not kept.
void CSectorGeneralPage::ClearIndexOnlyFlags()
{
    CSectorModeData* record = Record();
    if (record && m_national) {
        record->SetShowIdxInfo(0);
        record->SetShowScatter(0);
    }
    // The right-hand column's windows: not for a national index.
    if (GetSafeHwnd() && record) {
        CheckDlgButton(1215, record->GetShowIdxInfo() ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(1216, record->GetShowScatter() ? BST_CHECKED : BST_UNCHECKED);
        Enable(1215, m_national ? FALSE : TRUE);
        Enable(1216, m_national ? FALSE : TRUE);
    }
}

// ---- controls from the record ----

void CSectorGeneralPage::InitControls()
{
    CSectorModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    ShowFaceChoice(m_textFace, record->GetTextFontFace(), kDefaultTextFace);
    ShowFaceChoice(m_digitFace, record->GetDigitFontFace(), kDefaultDigitFace);
    FillFontSizeCombo(&m_fontSize);
    SelectFontSizeCombo(&m_fontSize, record->GetFontSize());
    BuildGroupTablesFromQuotes();
    // Sets m_national, which the enabling steps below depend on.
    FillGroupCombo();
    CheckDlgButton(1201, record->GetShowTitle() ? BST_CHECKED : BST_UNCHECKED);
    // chart
    CheckDlgButton(1200, record->GetShowChart() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1183, record->GetLayout() == 2 ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(1184, record->GetLayout() == 2 ? BST_CHECKED : BST_UNCHECKED);
    EnableChartControls(record->GetLayout() == 1 || record->GetLayout() == 2, m_national);
    // The chart and layout boxes already match the record here, so writing them back keeps the
    // stored choice.
    OnShowChartClicked();
    for (UINT id : {1178u, 1179u, 1180u})
        CheckDlgButton(static_cast<int>(id), BST_UNCHECKED);
    // Types 1 to 3 map to boxes 1178 to 1180, so type 2 ticks 1179. Any other value leaves all
    // three clear.
    if (record->GetType() >= 1 && record->GetType() <= 3)
        CheckDlgButton(1177 + record->GetType(), BST_CHECKED);
    // table
    CheckDlgButton(1199, record->GetShowTable() ? BST_CHECKED : BST_UNCHECKED);
    // Comes after box 1199 is set, because EnableIndexFields reads that box.
    EnableTableControls(record->GetShowTable());
    FillSubGroupCombo();
    CheckDlgButton(1198, record->GetShowTab() ? BST_CHECKED : BST_UNCHECKED);
    m_cycleValue = record->GetCycleSec();
    m_cycleSpin.SetRange(kMinCycle, kMaxCycle);
    m_cycleSpin.SetDP(0);
    m_cycleSpin.SetUseInnerMinMax(TRUE);
    m_cycleSpin.SetValue(m_cycleValue);
    // EnableTableControls ran before box 1202 was set, so the spin box state is taken from the
    // record here.
    if (record->GetShowTable())
        m_cycleSpin.EnableWindow(record->GetCycleMode() ? TRUE : FALSE);
    CheckDlgButton(1202, record->GetCycleMode() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1205, record->GetShowHeader() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1206, record->GetShowUpDownSymbol() ? BST_CHECKED : BST_UNCHECKED);
    // rotation
    m_rotateValue = record->GetChartCycleTime();
    m_rotateSpin.SetRange(kMinCycle, kMaxCycle);
    m_rotateSpin.SetDP(0);
    m_rotateSpin.SetUseInnerMinMax(TRUE);
    m_rotateSpin.SetValue(m_rotateValue);
    if (m_national) {
        m_rotateSpin.EnableWindow(FALSE);
        Enable(1203, FALSE);
    } else if (record->GetShowChart()) {
        // The chart controls were enabled before box 1203 was loaded, so the spin box is corrected
        // from the record.
        m_rotateSpin.EnableWindow(record->GetChartRotate() ? TRUE : FALSE);
    }
    CheckDlgButton(1203, record->GetChartRotate() ? BST_CHECKED : BST_UNCHECKED);
    // fields
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(static_cast<int>(kFieldBoxes[i]), record->GetShowField(i) ? BST_CHECKED : BST_UNCHECKED);
    EnableIndexFields(!m_national);
    for (int i = 4; i < CSectorModeData::kFieldCount; ++i)
        CheckDlgButton(static_cast<int>(kFieldBoxes[i]), record->GetShowField(i) ? BST_CHECKED : BST_UNCHECKED);
    // Comes last: it clears the two flags for a national group and then shows them in boxes 1215
    // and 1216.
    ClearIndexOnlyFlags();
}

// ---- handlers ----

void CSectorGeneralPage::OnTitleClicked()
{
    if (CSectorModeData* record = Record())
        record->SetShowTitle(Checked(1201) ? 1 : 0);
}

void CSectorGeneralPage::OnTabsClicked()
{
    if (CSectorModeData* record = Record())
        record->SetShowTab(Checked(1198) ? 1 : 0);
}

// Serves all three type boxes by reading which one is ticked. With none ticked the stored type
// stays as it is.
void CSectorGeneralPage::OnTypeClicked()
{
    CSectorModeData* record = Record();
    if (!record)
        return;
    if (Checked(1180))
        record->SetType(3);
    else if (Checked(1179))
        record->SetType(2);
    else if (Checked(1178))
        record->SetType(1);
}

void CSectorGeneralPage::OnLayoutClicked()
{
    if (CSectorModeData* record = Record())
        record->SetLayout(Checked(1184) ? 2 : 1);
}

void CSectorGeneralPage::OnTableClicked()
{
    CSectorModeData* record = Record();
    if (!record)
        return;
    const BOOL on = Checked(1199);
    record->SetShowTable(on ? 1 : 0);
    EnableTableControls(on);
}

void CSectorGeneralPage::OnChartClicked() { OnShowChartClicked(); }

void CSectorGeneralPage::OnCycleClicked()
{
    CSectorModeData* record = Record();
    if (!record)
        return;
    record->SetCycleMode(Checked(1202) ? 1 : 0);
    m_cycleSpin.EnableWindow(Checked(1202));
}

void CSectorGeneralPage::OnRotateClicked()
{
    CSectorModeData* record = Record();
    if (!record)
        return;
    // The rotation is stored as off for a national group, whatever the box shows.
    if (m_national) {
        record->SetChartRotate(0);
        return;
    }
    record->SetChartRotate(Checked(1203) ? 1 : 0);
    m_rotateSpin.EnableWindow(Checked(1203));
}

void CSectorGeneralPage::OnHeaderClicked()
{
    if (CSectorModeData* record = Record())
        record->SetShowHeader(Checked(1205) ? 1 : 0);
}

void CSectorGeneralPage::OnUpDownClicked()
{
    if (CSectorModeData* record = Record())
        record->SetShowUpDownSymbol(Checked(1206) ? 1 : 0);
}

// Either box's click stores both flags.
void CSectorGeneralPage::OnColumnSwitchClicked()
{
    if (CSectorModeData* record = Record()) {
        record->SetShowIdxInfo(Checked(1215) ? 1 : 0);
        record->SetShowScatter(Checked(1216) ? 1 : 0);
    }
}

void CSectorGeneralPage::OnFontSizeChanged()
{
    if (CSectorModeData* record = Record())
        record->SetFontSize(GetFontSizeComboSel(&m_fontSize));
}

// Returns FALSE after a message when neither table nor chart is chosen, or when no field is left
// to show. A record that cannot be found also gives FALSE, without a message.
BOOL CSectorGeneralPage::ApplyChanges()
{
    CSectorModeData* record = Record();
    if (!record)
        return FALSE;
    if (!Checked(1199) && !Checked(1200)) {
        ShowMessageId(this, kNeedOneView);
        return FALSE;
    }
    int cycle = m_cycleSpin.GetValue();
    m_cycleValue = cycle;
    // UpdateData runs DoDataExchange, which checks the limits of each option that is on. If that
    // fails, the record keeps its former time; the same holds for the rotation below.
    if (UpdateData(TRUE) && record->GetCycleMode())
        record->SetCycleSec(cycle);
    int rotate = m_rotateSpin.GetValue();
    m_rotateValue = rotate;
    if (UpdateData(TRUE) && record->GetChartRotate())
        record->SetChartCycleTime(rotate);
    for (int i = 0; i < 4; ++i)
        record->SetShowField(i, Checked(kFieldBoxes[i]) ? 1 : 0);
    // A box may still be ticked while disabled, so these fields are stored as 0 for a national
    // group whatever their boxes show.
    for (int i = 4; i < CSectorModeData::kFieldCount; ++i)
        record->SetShowField(i, Checked(kFieldBoxes[i]) && !m_national ? 1 : 0);
    // With nothing selected in the combo, face stays empty and an empty name is stored.
    CString face;
    if (m_textFace.GetCurSel() >= 0)
        m_textFace.GetLBText(m_textFace.GetCurSel(), face);
    record->SetTextFontFace(face);
    face.Empty();
    if (m_digitFace.GetCurSel() >= 0)
        m_digitFace.GetLBText(m_digitFace.GetCurSel(), face);
    record->SetDigitFontFace(face);
    // Asked only after both loops have written the fields, since the answer comes from the record.
    // The test applies even when only the chart is shown.
    if (!record->HasShownField()) {
        ShowMessageId(this, kNeedOneField);
        return FALSE;
    }
    return TRUE;
}

// ---- sheet ----

CSectorModeSheet::CSectorModeSheet(CWnd* pane) : CModePropertySheet(kInstance, pane, kMode)
{
    // The sheet keeps a pointer to the page, so the page is a member and lives as long as the
    // sheet.
    AddPage(&m_general);
}

CSectorModeSheet::~CSectorModeSheet() = default;

BOOL CSectorModeSheet::OnInitDialog()
{
    CModePropertySheet::OnInitDialog();
    return TRUE;
}

// Restoring and saving work on the same m_record, in opposite directions.
void CSectorModeSheet::OnRestoreDefault() { RestoreDefaultsInto(m_record, kMode); }

BOOL CSectorModeSheet::OnSaveAsDefault() { return SaveAsDefaultsFrom(m_record, kMode); }
