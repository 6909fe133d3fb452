// The tick pane's settings sheet, the kind lists its pages share and the
// rotation page.
#include "panes/tick/pane/tickmodesheet.h"
#include "panes/tick/pane/tickpanerules.h"

#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "pages/modes/checklistrows.h"
#include "resources/strings.h"

#include <algorithm>

namespace {

// The same mode number that CTickModeData passes to its base class; the default-record helpers at
// the end are called with it.
constexpr int kMode = 1;
constexpr char kInstance[] = "11547113-A908-4e8f-AF01-2F454F5898B0";
constexpr UINT kStrNoSelection = 43500;
constexpr UINT kStrMoveUp = 43615;
constexpr UINT kStrMoveDown = 43616;
// Kinds are numbered from 1, so the count is also the highest valid kind and loops include it.
constexpr int kLastKind = tickpane::kKindCount;

} // namespace

// ---- kind lists ----

namespace tickmodesheet {

// Kinds that none of the lists here offer. As 32 to 35 are among them, the moves for these kinds
// have no effect on the lists.
bool IsExcludedKind(int kind)
{
    switch (kind) {
    case 32: case 33: case 34: case 35: case 41: case 43: case 44: return true;
    default: return false;
    }
}

// Lists the offered kinds in ascending order and then applies the moves. Here a kind goes directly
// in front of its anchor, so with 23, 24 and 25 all anchored on 17 the result reads 23, 24, 25,
// 17.
std::vector<int> OrderedKinds(const std::vector<std::pair<UINT, UINT>>& moves)
{
    std::vector<int> kinds;
    for (int k = 1; k <= kLastKind; ++k)
        if (!IsExcludedKind(k))
            kinds.push_back(k);
    for (const auto& [a, b] : moves) {
        auto from = std::find(kinds.begin(), kinds.end(), static_cast<int>(a));
        // A move is skipped unless both kinds are offered, so the kind is never erased without a
        // place to go.
        if (from == kinds.end() || std::find(kinds.begin(), kinds.end(), static_cast<int>(b)) == kinds.end())
            continue;
        kinds.erase(from);
        // The anchor is searched again because the erase invalidated the positions behind it.
        kinds.insert(std::find(kinds.begin(), kinds.end(), static_cast<int>(b)), static_cast<int>(a));
    }
    return kinds;
}

// Kind 1 needs layout 1, and kind 2 is ruled out in layouts 4 and 5. Layout 2 therefore allows
// kind 2 but not kind 1, and layout 4 allows neither.
bool IsSubchartAllowed(int kind, int layout)
{
    if (kind == 1 && layout != 1)
        return false;
    if (kind == 2 && (layout == 4 || layout == 5))
        return false;
    return kind >= 1 && kind <= kLastKind && !IsExcludedKind(kind);
}

std::vector<int> SubchartKinds(int layout)
{
    std::vector<int> kinds = OrderedKinds(CTickModeData::GetDefaultSubModeMoves());
    // Just kinds 1 and 2 depend on the layout; the rest have already passed the exclusion.
    std::erase_if(kinds, [layout](int k) { return (k == 1 || k == 2) && !IsSubchartAllowed(k, layout); });
    return kinds;
}

// Each default for layouts 1 to 5 is a kind that IsSubchartAllowed accepts there, so the two must
// be changed together. Any other layout gives 0, which is no kind.
int DefaultSubchart(int layout)
{
    switch (layout) {
    case 1: return 1;
    case 2: case 3: return 2;
    case 4: case 5: return 3;
    default: return 0;
    }
}

// Kinds 45 and 46 are offered while a system page is being edited and hidden otherwise.
std::vector<int> RotationKinds(bool editSystemPage)
{
    std::vector<int> kinds = OrderedKinds(CTickModeData::GetDefaultSubModeMoves());
    if (!editSystemPage)
        std::erase_if(kinds, [](int k) { return k == 45 || k == 46; });
    return kinds;
}

// The rotation page finds duplicates by this caption, so two kinds must not share one.
CString KindText(int kind) { return CStrUtil::LoadResourceString(tickpane::KindCaptionId(kind)); }

} // namespace tickmodesheet

// ---- rotation page ----

BEGIN_MESSAGE_MAP(CTickRotatePage, CModePropertyPage)
    ON_BN_CLICKED(1101, OnAdd)
    ON_CONTROL(LBN_DBLCLK, 1225, OnAdd)
    ON_BN_CLICKED(1102, OnRemove)
    ON_BN_CLICKED(1103, OnMoveUp)
    ON_BN_CLICKED(1104, OnMoveDown)
    ON_CONTROL(LBN_SELCHANGE, 1225, OnAvailableChanged)
    ON_CONTROL(LBN_SELCHANGE, 1226, OnChosenChanged)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTickRotatePage::CTickRotatePage() : CModePropertyPage(kTemplate) {}

CTickRotatePage::~CTickRotatePage() = default;

// May be null, which InitControls and ApplyChanges check before use.
CTickModeData* CTickRotatePage::Record() const
{
    return SheetRecord<CTickModeData, CTickModeSheet>();
}

void CTickRotatePage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1101, m_add);
    DDX_Control(pDX, 1102, m_remove);
    DDX_Control(pDX, 1103, m_up);
    DDX_Control(pDX, 1104, m_down);
    DDX_Control(pDX, 1225, m_available);
    DDX_Control(pDX, 1226, m_chosen);
}

BOOL CTickRotatePage::OnInitDialog()
{
    // The base call runs the data exchange that attaches the control members, so nothing may touch
    // the lists or buttons before it.
    CModePropertyPage::OnInitDialog();
    m_tips = std::make_unique<CQVToolTip>();
    if (!m_tips->Create(this))
        return FALSE;
    m_up.SetBitmap(55, 16, 16, 3, RGB(192, 192, 192));
    m_down.SetBitmap(55, 16, 16, 4, RGB(192, 192, 192));
    m_up.SetDisplayStyle(2, TRUE);
    m_down.SetDisplayStyle(2, TRUE);
    m_tips->AddWindowTool(&m_up, CStrUtil::LoadResourceString(kStrMoveUp).GetString());
    m_tips->AddWindowTool(&m_down, CStrUtil::LoadResourceString(kStrMoveDown).GetString());
    InitControls();
    return TRUE;
}

void CTickRotatePage::OnDestroy()
{
    // The tip control goes with the page.
    if (m_tips && m_tips->GetSafeHwnd())
        m_tips->DestroyWindow();
    m_tips.reset();
    CModePropertyPage::OnDestroy();
}

// Compares whole captions without regard to case and returns the row, or -1 when the caption is
// not chosen.
int CTickRotatePage::FindChosenText(const CString& text)
{
    for (int i = 0; i < m_chosen.GetCount(); ++i) {
        CString entry;
        m_chosen.GetText(i, entry);
        if (entry.CompareNoCase(text) == 0)
            return i;
    }
    return -1;
}

// Rebuilds the offered list from scratch and then removes the chosen kinds, so m_chosen must be
// filled first. A removed kind thereby returns to its proper place in the order.
void CTickRotatePage::FillAvailable()
{
    const IAppServices* app = GetAppServices();
    m_availableIds = tickmodesheet::RotationKinds(app && app->GetEditSystemPage());
    m_available.ResetContent();
    for (int id : m_availableIds) {
        const int at = m_available.AddString(tickmodesheet::KindText(id));
        // The id is attached to the row that AddString reports, so the pairing holds even if the
        // list box sorts its rows.
        m_available.SetItemData(at, static_cast<DWORD_PTR>(id));
    }
    // Drop what is chosen already (the list's prefix search, as typed text is).
    for (int i = 0; i < m_chosen.GetCount(); ++i) {
        CString text;
        m_chosen.GetText(i, text);
        const int at = m_available.FindString(-1, text);
        if (at >= 0)
            m_available.DeleteString(static_cast<UINT>(at));
    }
    if (m_available.GetCount() > 0)
        m_available.SetCurSel(0);
    // Selects the first chosen row when there is no selection, and keeps an existing one.
    if (m_chosen.GetCount() > 0 && m_chosen.GetCurSel() < 0) {
        m_chosen.SetCurSel(0);
        ApplyMoveRule(0);
    }
}

void CTickRotatePage::InitControls()
{
    CTickModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    // The page works on copies and list rows; the record changes in ApplyChanges and not before.
    m_rotateIds.Copy(record->GetRotatePaneIDs());
    m_selectIds.Copy(record->GetSelectRotatePaneIDs());
    m_chosen.ResetContent();
    for (INT_PTR i = 0; i < m_rotateIds.GetSize(); ++i) {
        const int at = m_chosen.AddString(tickmodesheet::KindText(static_cast<int>(m_rotateIds[i])));
        m_chosen.SetItemData(at, m_rotateIds[i]);
    }
    if (m_chosen.GetCount() > 0)
        m_chosen.SetCurSel(m_chosen.GetCount() - 1);
    ApplyMoveRule(m_chosen.GetCurSel());
    // Ticks are matched by the kind stored with the row and not by position, so the selected ids
    // may come in any order.
    for (int i = 0; i < m_chosen.GetCount(); ++i)
        for (INT_PTR j = 0; j < m_selectIds.GetSize(); ++j)
            if (m_chosen.GetItemData(i) == m_selectIds[j])
                m_chosen.SetCheck(i, 1);
    // Comes after the chosen rows are in place, since it filters against them.
    FillAvailable();
    ApplyAddRemoveRule();
}

void CTickRotatePage::ApplyMoveRule(int index)
{
    ApplyMoveButtons(m_chosen, index, m_up, m_down);
    ApplyRemoveButton(m_chosen, m_add, m_remove);
}

void CTickRotatePage::ApplyAddRemoveRule() { ApplyPickerButtons(m_available, m_chosen, m_add, m_remove); }

// Serves both the button and a double-click in the offered list. The double-click works even while
// the button is disabled, so selection and duplicates are checked here again.
void CTickRotatePage::OnAdd()
{
    const int from = m_available.GetCurSel();
    if (from < 0) {
        ShowMessageId(this, kStrNoSelection);
        ApplyAddRemoveRule();
        return;
    }
    CString text;
    m_available.GetText(from, text);
    if (FindChosenText(text) >= 0) {
        RefuseAdd(m_add, m_remove);
        return;
    }
    // The helper returns the row where the kind landed, and the move buttons are set for that row.
    ApplyMoveRule(MoveRowToCheckList(m_available, from, m_chosen));
    // The next offered kind, when it is chosen already, cannot be added.
    OnAvailableChanged();
    ApplyAddRemoveRule();
}

void CTickRotatePage::OnRemove()
{
    const int at = m_chosen.GetCurSel();
    if (at < 0) {
        ShowMessageId(this, kStrNoSelection);
        ApplyAddRemoveRule();
        return;
    }
    RemoveListRow(m_chosen, at);
    // Refilling, rather than appending the removed row, keeps the offered kinds in order.
    FillAvailable();
    ApplyMoveRule(m_chosen.GetCurSel());
    ApplyAddRemoveRule();
}

// Takes -1 for up and 1 for down. A negative target means that there is no new row, and the
// buttons stay as they are.
void CTickRotatePage::Move(int delta)
{
    const int target = MoveCheckListSelection(m_chosen, delta, this, kStrNoSelection);
    if (target >= 0)
        ApplyMoveRule(target);
}

void CTickRotatePage::OnMoveUp() { Move(-1); }

void CTickRotatePage::OnMoveDown() { Move(1); }

void CTickRotatePage::OnAvailableChanged()
{
    const int at = m_available.GetCurSel();
    if (at < 0)
        return;
    CString text;
    m_available.GetText(at, text);
    if (FindChosenText(text) >= 0)
        RefuseAdd(m_add, m_remove);
    else
        m_add.EnableWindow(TRUE);
}

void CTickRotatePage::OnChosenChanged() { ApplyMoveRule(m_chosen.GetCurSel()); }

// Reads the result back from the list rows. Their order becomes the rotation order, and the ticked
// rows form the selection in the same order: rows 3, 7, 5 with 7 and 5 ticked store 3, 7, 5 and 7,
// 5. With no tick the record falls back to the full list.
BOOL CTickRotatePage::ApplyChanges()
{
    CTickModeData* record = Record();
    if (!record)
        return FALSE;
    // A property page gets its window when it is first shown. A page never opened has nothing to
    // store, so this counts as success and leaves the record alone.
    if (!GetSafeHwnd())
        return TRUE;
    CUIntArray all, ticked;
    for (int i = 0; i < m_chosen.GetCount(); ++i) {
        const UINT id = static_cast<UINT>(m_chosen.GetItemData(i));
        all.Add(id);
        if (m_chosen.GetCheck(i))
            ticked.Add(id);
    }
    record->SetRotatePaneIDs(all);
    record->SetSelectRotatePaneIDs(ticked);
    return TRUE;
}

// ---- sheet ----

BEGIN_MESSAGE_MAP(CTickModeSheet, CModePropertySheet)
    ON_COMMAND_RANGE(1115, 1117, OnSelectPage)
END_MESSAGE_MAP()

CTickModeSheet::CTickModeSheet(CWnd* pane) : CModePropertySheet(kInstance, pane, kMode)
{
    // The order of the pages fixes their indexes 0, 1 and 2, which OnSelectPage derives from the
    // command ids.
    AddPage(&m_general);
    AddPage(&m_chart);
    AddPage(&m_rotate);
}

CTickModeSheet::~CTickModeSheet() = default;

BOOL CTickModeSheet::OnInitDialog()
{
    CModePropertySheet::OnInitDialog();
    // Invisible buttons whose mnemonics switch pages: Alt+D general,
    // Alt+P chart (1116), Alt+T rotation (1117).
    m_pageKeys[0].Create("(&D)", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1115);
    m_pageKeys[1].Create("(&T)", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1117);
    m_pageKeys[2].Create("(&P)", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1116);
    return TRUE;
}

// Subtracting the first id gives the page index: 1115 opens page 0 and 1117 page 2. The ids must
// stay consecutive and within the range of the message map.
void CTickModeSheet::OnSelectPage(UINT id) { SetActivePage(static_cast<int>(id - 1115)); }

void CTickModeSheet::OnRestoreDefault() { RestoreDefaultsInto(m_record, kMode); }

BOOL CTickModeSheet::OnSaveAsDefault() { return SaveAsDefaultsFrom(m_record, kMode); }
