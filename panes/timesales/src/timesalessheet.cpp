// The time-and-sales pane's settings sheet: display and field pages.
#include "panes/timesales/timesalessheet.h"

#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "pages/modes/checklistrows.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMode = 5;
constexpr char kInstance[] = "D1BFAC37-51B6-4d57-A79A-69FC5EF07F99";
constexpr UINT kSpeedTexts = 44002;     // 44002..44004
constexpr UINT kOtherList = 44001;
constexpr UINT kNoSelection = 43500;
constexpr UINT kNeedIdOrName = 43521;
constexpr UINT kFirstFieldText = 42002;   // + field id
constexpr UINT kNameFormFirst = 42003;    // entry 0; entry k is 42013 + k
constexpr UINT kNameFormOther = 42013;
constexpr UINT kAllSymbolsText = 46103;
// Field 10 is not offered, in step with InitControls, which also leaves it out of the chosen list.
constexpr UINT kOfferedFields[] = {2, 3, 4, 5, 6, 7, 8, 9, 11};

} // namespace

// ---- display page ----

BEGIN_MESSAGE_MAP(RAZDisplayPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_BN_CLICKED(1179, OnGridsClicked)
    ON_BN_CLICKED(1178, OnTickerClicked)
    ON_BN_CLICKED(1198, OnLockClicked)
    ON_BN_CLICKED(1199, OnTitleClicked)
    ON_BN_CLICKED(1200, OnHeaderClicked)
    ON_BN_CLICKED(1201, OnUpDownClicked)
    ON_BN_CLICKED(1101, OnChooseList)
    ON_CONTROL(CBN_SELCHANGE, 1278, OnColumnChanged)
    ON_CONTROL(CBN_SELCHANGE, 1276, OnSpeedChanged)
    ON_CONTROL(CBN_SELCHANGE, 1277, OnFontSizeChanged)
END_MESSAGE_MAP()

RAZModeData* RAZDisplayPage::Record() const
{
    // Can be null, so every user checks it before reading or writing settings.
    return SheetRecord<RAZModeData, RAZModeSheet>();
}

void RAZDisplayPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1278, m_column);
    DDX_Control(pDX, 1277, m_size);
    DDX_Control(pDX, 1121, m_listName);
    DDX_Control(pDX, 1199, m_title);
    DDX_Control(pDX, 1198, m_lock);
    DDX_Control(pDX, 1276, m_speed);
    DDX_Control(pDX, 1179, m_grids);
    DDX_Control(pDX, 1178, m_ticker);
    DDX_Control(pDX, 1200, m_header);
    DDX_Control(pDX, 1201, m_upDown);
    DDX_Control(pDX, 1275, m_textFace);
    DDX_Control(pDX, 1279, m_digitFace);
}

BOOL RAZDisplayPage::OnInitDialog()
{
    CModePropertyPage::OnInitDialog();
    // These two controls are hidden, and OnPaint passes the same ids to DrawSeparators to draw
    // there instead.
    for (int id : {1156, 1157})
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(SW_HIDE);
    InitControls();
    return TRUE;
}

void RAZDisplayPage::OnPaint()
{
    CPaintDC dc(this);
    static constexpr int kSeparators[] = {1156, 1157};
    DrawSeparators(dc, kSeparators);
}

// Finds the text to show for a symbol list of the given kind. FALSE means that the name could not
// be looked up; shown is then untouched, and the callers leave the control as it is.
BOOL RAZDisplayPage::ListName(int kind, const CString& name, CString& shown)
{
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    CString text;
    switch (kind) {
    case 1:
    case 6:
        if (!lists || !lists->GetQVSymbolListName(name.GetString(), text, kind))
            return FALSE;
        shown = text;
        return TRUE;
    case 2:
    case 3:
    case 7:
        // The group lookup has its own numbering: kind 2 asks for 1, kind 3 for 3 and kind 7 for
        // 101.
        if (!lists || !lists->GetGroupName(kind == 2 ? 1 : kind == 3 ? 3 : 101, name.GetString(), text, 0))
            return FALSE;
        shown = text;
        return TRUE;
    case 4:
        shown = CStrUtil::LoadResourceString(kAllSymbolsText);
        return TRUE;
    default: break;
    }
    shown = CStrUtil::LoadResourceString(kOtherList);
    // Any other kind follows the default list: its name in brackets.
    int index = -1;
    QVSymbolListInfo info{};
    CString listName;
    // Every step must succeed before the next uses its result. If one fails, the plain text
    // without brackets stays, and the function still reports success.
    if (lists && lists->GetDefaultListIdx(&index) && index >= 0 && lists->GetQVSymbolListInfo(index, &info, 1) &&
        lists->GetQVSymbolListName(info.id, listName, 1)) {
        // Formatted into a second string because shown is itself an argument and must not be
        // rewritten while it is being read.
        CString both;
        both.Format("%s(%s)", shown.GetString(), listName.GetString());
        shown = both;
    }
    return TRUE;
}

// Column count, header and up/down mark apply to the grids only, the speed to the ticker only, so
// one side is disabled whenever the other is enabled.
void RAZDisplayPage::EnableByType(int type)
{
    const BOOL grids = type == 1;
    m_column.EnableWindow(grids);
    m_header.EnableWindow(grids);
    m_upDown.EnableWindow(grids);
    m_speed.EnableWindow(!grids);
}

// Loads the record into the controls. Setting checks and selections from code sends no click or
// selection-change notification, so filling the page does not write back to the record.
void RAZDisplayPage::InitControls()
{
    RAZModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    ShowFaceChoice(m_textFace, record->GetTextFontFace(), kDefaultTextFace);
    ShowFaceChoice(m_digitFace, record->GetDigitFontFace(), kDefaultDigitFace);
    // The name is for display only; the list is changed through OnChooseList.
    m_listName.EnableWindow(FALSE);
    {
        const CListID& list = record->GetListIDValue();
        CString shown;
        if (ListName(list.GetType(), list.GetID(), shown))
            m_listName.SetWindowText(shown.GetString());
    }
    m_column.ResetContent();
    for (int n = 1; n <= 5; ++n) {
        CString text;
        text.Format("%d", n);
        m_column.AddString(text);
    }
    // A count outside 1 to 5 leaves the box without a selection. The entries start at 1, so the
    // index is one less than the count.
    if (record->GetColumn() >= 1 && record->GetColumn() <= 5)
        m_column.SetCurSel(record->GetColumn() - 1);
    FillFontSizeCombo(&m_size);
    SelectFontSizeCombo(&m_size, record->GetFontSize());
    m_title.SetCheck(record->GetShowTitle() ? BST_CHECKED : BST_UNCHECKED);
    m_lock.SetCheck(record->IsSymbolLocked() ? BST_CHECKED : BST_UNCHECKED);
    m_speed.ResetContent();
    for (UINT i = 0; i < 3; ++i)
        m_speed.AddString(CStrUtil::LoadResourceString(kSpeedTexts + i));
    // The record holds the speed in steps of three, the box an index: a stored 6 selects entry 2,
    // and OnSpeedChanged turns entry 2 back into 6.
    m_speed.SetCurSel(record->GetMarqueeSpeed() / 3);
    // Both are cleared first, so a type other than 1 or 2 leaves neither marked and the dependent
    // controls as they were.
    m_ticker.SetCheck(BST_UNCHECKED);
    m_grids.SetCheck(BST_UNCHECKED);
    if (record->GetType() == 1) {
        m_grids.SetCheck(BST_CHECKED);
        EnableByType(1);
    } else if (record->GetType() == 2) {
        m_ticker.SetCheck(BST_CHECKED);
        EnableByType(2);
    }
    m_header.SetCheck(record->GetShowHeader() ? BST_CHECKED : BST_UNCHECKED);
    m_upDown.SetCheck(record->GetShowUpDownSymbol() ? BST_CHECKED : BST_UNCHECKED);
}

// The two type buttons are kept exclusive by hand: each handler checks its own, clears the other,
// adjusts the dependent controls and stores the type at once.
void RAZDisplayPage::OnGridsClicked()
{
    CheckDlgButton(1178, BST_UNCHECKED);
    CheckDlgButton(1179, BST_CHECKED);
    EnableByType(1);
    if (RAZModeData* record = Record())
        record->SetType(1);
}

void RAZDisplayPage::OnTickerClicked()
{
    CheckDlgButton(1178, BST_CHECKED);
    CheckDlgButton(1179, BST_UNCHECKED);
    EnableByType(2);
    if (RAZModeData* record = Record())
        record->SetType(2);
}

void RAZDisplayPage::OnLockClicked()
{
    if (RAZModeData* record = Record())
        record->SetLockSymbol(IsDlgButtonChecked(1198) == BST_CHECKED ? 1 : 0);
}

void RAZDisplayPage::OnTitleClicked()
{
    if (RAZModeData* record = Record())
        record->SetShowTitle(IsDlgButtonChecked(1199) == BST_CHECKED ? 1 : 0);
}

void RAZDisplayPage::OnHeaderClicked()
{
    if (RAZModeData* record = Record())
        record->SetShowHeader(IsDlgButtonChecked(1200) == BST_CHECKED ? 1 : 0);
}

void RAZDisplayPage::OnUpDownClicked()
{
    if (RAZModeData* record = Record())
        record->SetShowUpDownSymbol(IsDlgButtonChecked(1201) == BST_CHECKED ? 1 : 0);
}

void RAZDisplayPage::OnColumnChanged()
{
    RAZModeData* record = Record();
    // GetCurSel gives a negative index when nothing is selected, and the record then keeps its
    // value.
    const int at = m_column.GetCurSel();
    if (!record || at < 0)
        return;
    CString text;
    m_column.GetLBText(at, text);
    // Reads the number from the entry's text, so entry "3" stores 3 without an index offset.
    record->SetColumn(std::atoi(text.GetString()));
}

void RAZDisplayPage::OnSpeedChanged()
{
    RAZModeData* record = Record();
    const int at = m_speed.GetCurSel();
    if (record && at >= 0)
        record->SetMarqueeSpeed(3 * at);
}

void RAZDisplayPage::OnFontSizeChanged()
{
    if (RAZModeData* record = Record())
        record->SetFontSize(GetFontSizeComboSel(&m_size));
}

// Lets the user pick another symbol list. The work is done on copies of kind and name, so a
// cancelled dialog leaves the record untouched.
void RAZDisplayPage::OnChooseList()
{
    RAZModeData* record = Record();
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!record || !lists)
        return;
    const CListID& current = record->GetListIDValue();
    int kind = current.GetType();
    CString name = current.GetID();
    if (!CQVSymbolListMgr::DoSelectUI(lists, g_pStockMgr->GetSymbolTableMgr(), m_hWnd, kind, name, 0, false))
        return;
    CString shown;
    // The display changes only if the name can be found, but the chosen list is stored either way.
    if (ListName(kind, name, shown))
        m_listName.SetWindowText(shown.GetString());
    CListID chosen;
    FillListIDByKind(&chosen, kind, name);
    record->SetListID(chosen);
}

// Only the two font faces are still to be stored here; the other settings went into the record
// when their controls changed. FALSE is returned only if there is no record.
BOOL RAZDisplayPage::ApplyChanges()
{
    RAZModeData* record = Record();
    if (!record)
        return FALSE;
    CString face;
    if (m_textFace.GetCurSel() >= 0)
        m_textFace.GetLBText(m_textFace.GetCurSel(), face);
    record->SetTextFontFace(face);
    // Emptied between the two, so that a digit font without a selection is stored as an empty face
    // and not as the text font.
    face.Empty();
    if (m_digitFace.GetCurSel() >= 0)
        m_digitFace.GetLBText(m_digitFace.GetCurSel(), face);
    record->SetDigitFontFace(face);
    return TRUE;
}

// ---- field page ----

BEGIN_MESSAGE_MAP(RAZFieldPage, CModePropertyPage)
    ON_BN_CLICKED(1101, OnAdd)
    ON_CONTROL(LBN_DBLCLK, 1225, OnAdd)
    ON_BN_CLICKED(1102, OnRemove)
    ON_BN_CLICKED(1103, OnMoveUp)
    ON_BN_CLICKED(1104, OnMoveDown)
    ON_CONTROL(LBN_SELCHANGE, 1226, OnChosenChanged)
    ON_BN_CLICKED(1199, OnNameClicked)
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

RAZFieldPage::~RAZFieldPage() = default;

RAZModeData* RAZFieldPage::Record() const
{
    return SheetRecord<RAZModeData, RAZModeSheet>();
}

// The resource text is found by adding the field id to the base, so field 2 loads 42004. Percent
// signs are removed, and since both lists use this function, their texts can be compared.
CString RAZFieldPage::FieldText(UINT id)
{
    CString text = CStrUtil::LoadResourceString(kFirstFieldText + id);
    text.Remove('%');
    return text;
}

void RAZFieldPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1101, m_add);
    DDX_Control(pDX, 1102, m_remove);
    DDX_Control(pDX, 1103, m_up);
    DDX_Control(pDX, 1104, m_down);
    DDX_Control(pDX, 1225, m_available);
    DDX_Control(pDX, 1226, m_chosen);
    DDX_Control(pDX, 1198, m_showId);
    DDX_Control(pDX, 1199, m_showName);
    DDX_Control(pDX, 1275, m_nameForm);
}

BOOL RAZFieldPage::OnInitDialog()
{
    CModePropertyPage::OnInitDialog();
    m_tips = SetUpMoveButtons(m_up, m_down);
    if (!m_tips)
        return FALSE;
    InitControls();
    return TRUE;
}

void RAZFieldPage::OnPaint() { CPaintDC dc(this); }

void RAZFieldPage::OnDestroy()
{
    // The tooltip window goes before its object is released, and both before the base class
    // handles the message.
    if (m_tips && m_tips->GetSafeHwnd())
        m_tips->DestroyWindow();
    m_tips.reset();
    CModePropertyPage::OnDestroy();
}

int RAZFieldPage::Find(CListBox& list, const CString& text)
{
    return list.FindString(-1, text);
}

// Fills the page from the record. The chosen list must be complete, with its checks set, before
// Refill runs, since Refill takes the offered fields from what is not chosen.
void RAZFieldPage::InitControls()
{
    RAZModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    m_showId.SetCheck(record->GetShowSymbolIDField() ? BST_CHECKED : BST_UNCHECKED);
    m_showName.SetCheck(record->GetShowSymbolnNameField() ? BST_CHECKED : BST_UNCHECKED);
    m_nameForm.ResetContent();
    for (int k = 0; k < 5; ++k) {
        const int at = m_nameForm.AddString(CStrUtil::LoadResourceString(k == 0 ? kNameFormFirst : kNameFormOther + static_cast<UINT>(k)));
        // The number of the form is kept as item data, and ApplyChanges stores that instead of the
        // list index.
        m_nameForm.SetItemData(at, static_cast<DWORD_PTR>(k));
    }
    m_nameForm.SetCurSel(record->GetNameField());
    m_nameForm.EnableWindow(record->GetShowSymbolnNameField() ? TRUE : FALSE);
    m_selectIds.Copy(record->GetSelectField());
    m_checkIds.Copy(record->GetCheckField());
    m_chosen.ResetContent();
    for (UINT id : m_selectIds) {
        // ApplyChanges rebuilds the selection from the rows of this list, so a field 10 in the
        // record is gone after the page is applied.
        if (id == 10)
            continue;
        const int at = m_chosen.AddString(FieldText(id));
        m_chosen.SetItemData(at, id);
    }
    if (m_chosen.GetCount() > 0)
        m_chosen.SetCurSel(m_chosen.GetCount() - 1);
    ApplyMoveRule(m_chosen.GetCurSel());
    // Checks are matched by field id, not by row, because the checked ids are only a part of the
    // selected ones. An id that is not in the list is ignored.
    for (UINT id : m_checkIds)
        for (int i = 0; i < m_chosen.GetCount(); ++i)
            if (m_chosen.GetItemData(i) == id) {
                m_chosen.SetCheck(i, 1);
                break;
            }
    Refill();
}

// Rebuilds the offered list from scratch and then removes each field that is already chosen, so a
// field stands in one list at a time.
void RAZFieldPage::Refill()
{
    m_available.ResetContent();
    for (UINT id : kOfferedFields) {
        const int at = m_available.AddString(FieldText(id));
        m_available.SetItemData(at, id);
    }
    for (int i = 0; i < m_chosen.GetCount(); ++i) {
        CString text;
        m_chosen.GetText(i, text);
        const int at = Find(m_available, text);
        if (at >= 0)
            m_available.DeleteString(static_cast<UINT>(at));
    }
    if (m_available.GetCount() > 0)
        m_available.SetCurSel(0);
    // Removing a row can leave the chosen list without a selection. The first row is then taken,
    // and the move buttons are set to match it.
    if (m_chosen.GetCount() > 0 && m_chosen.GetCurSel() < 0) {
        m_chosen.SetCurSel(0);
        ApplyMoveRule(0);
    }
    // Comes last, as the add and remove buttons depend on the final content and selection of both
    // lists.
    ApplyAddRemoveRule();
}

void RAZFieldPage::ApplyMoveRule(int index)
{
    ApplyMoveButtons(m_chosen, index, m_up, m_down);
    ApplyRemoveButton(m_chosen, m_add, m_remove);
}

void RAZFieldPage::ApplyAddRemoveRule() { ApplyPickerButtons(m_available, m_chosen, m_add, m_remove); }

// Moves the selected field to the chosen list; a double click on an offered field comes here too.
// Without a selection the user gets a message and the buttons are set again.
void RAZFieldPage::OnAdd()
{
    const int from = m_available.GetCurSel();
    if (from < 0) {
        ShowMessageId(this, kNoSelection);
        ApplyAddRemoveRule();
        return;
    }
    CString text;
    m_available.GetText(from, text);
    // A field already chosen is refused, which keeps duplicates out of the stored selection.
    if (Find(m_chosen, text) >= 0) {
        RefuseAdd(m_add, m_remove);
        return;
    }
    ApplyMoveRule(MoveRowToCheckList(m_available, from, m_chosen));
    ApplyAddRemoveRule();
}

void RAZFieldPage::OnRemove()
{
    const int at = m_chosen.GetCurSel();
    if (at < 0) {
        ShowMessageId(this, kNoSelection);
        ApplyAddRemoveRule();
        return;
    }
    // The result of the removal is the index for the move rule. Refill then brings the field back
    // among the offered ones.
    ApplyMoveRule(RemoveListRow(m_chosen, at));
    Refill();
}

void RAZFieldPage::Move(int delta)
{
    const int target = MoveCheckListSelection(m_chosen, delta, this, kNoSelection);
    // A negative target means that nothing was moved, so the buttons keep their state.
    if (target >= 0)
        ApplyMoveRule(target);
}

void RAZFieldPage::OnMoveUp() { Move(-1); }

void RAZFieldPage::OnMoveDown() { Move(1); }

void RAZFieldPage::OnChosenChanged() { ApplyMoveRule(m_chosen.GetCurSel()); }

// The name form matters only while the name is shown, so its box follows the check box at once.
// The record is not touched until ApplyChanges.
void RAZFieldPage::OnNameClicked() { m_nameForm.EnableWindow(m_showName.GetCheck() == BST_CHECKED); }

// Writes the whole page to the record in one go; unlike on the display page, nothing is stored
// while the user edits.
BOOL RAZFieldPage::ApplyChanges()
{
    RAZModeData* record = Record();
    if (!record)
        return FALSE;
    const BOOL id = m_showId.GetCheck() == BST_CHECKED;
    const BOOL name = m_showName.GetCheck() == BST_CHECKED;
    record->SetShowSymbolIDField(id ? 1 : 0);
    record->SetShowSymbolnNameField(name ? 1 : 0);
    // With the name switched off the stored form is left alone, so it is there again when the name
    // is switched back on.
    if (name && m_nameForm.GetCurSel() >= 0)
        record->SetNameField(static_cast<int>(m_nameForm.GetItemData(m_nameForm.GetCurSel())));
    CUIntArray select, check;
    // The rows are read from top to bottom, so their order in the list becomes the stored field
    // order. The checked ids are always a part of the selected ones and in the same order.
    for (int i = 0; i < m_chosen.GetCount(); ++i) {
        const UINT field = static_cast<UINT>(m_chosen.GetItemData(i));
        select.Add(field);
        if (m_chosen.GetCheck(i))
            check.Add(field);
    }
    record->SetSelectField(select);
    record->SetCheckField(check);
    // A row needs at least one of the two to tell which symbol it belongs to, so the page reports
    // failure if both are off.
    if (!id && !name) {
        ShowMessageId(this, kNeedIdOrName);
        return FALSE;
    }
    return TRUE;
}

// ---- sheet ----

BEGIN_MESSAGE_MAP(RAZModeSheet, CModePropertySheet)
    ON_COMMAND_RANGE(1115, 1116, OnSelectPage)
END_MESSAGE_MAP()

RAZModeSheet::RAZModeSheet(CWnd* pane) : CModePropertySheet(kInstance, pane, kMode)
{
    // The order of the pages is fixed by OnSelectPage, which works out the page index from the
    // button id.
    AddPage(&m_display);
    AddPage(&m_fields);
}

RAZModeSheet::~RAZModeSheet() = default;

BOOL RAZModeSheet::OnInitDialog()
{
    CModePropertySheet::OnInitDialog();
    // Invisible buttons whose mnemonics switch pages: Alt+G display, Alt+Q fields.
    m_pageKeys[0].Create("(&G)", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1115);
    m_pageKeys[1].Create("(&Q)", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1116);
    return TRUE;
}

// Button 1115 gives page 0, the display page, and 1116 gives page 1, the fields. The message map
// admits only these two ids, so the index stays within the pages added.
void RAZModeSheet::OnSelectPage(UINT id) { SetActivePage(static_cast<int>(id - 1115)); }

// Uses the same record and mode number as OnSaveAsDefault, so what one saves is what the other
// brings back.
void RAZModeSheet::OnRestoreDefault() { RestoreDefaultsInto(m_record, kMode); }

BOOL RAZModeSheet::OnSaveAsDefault() { return SaveAsDefaultsFrom(m_record, kMode); }
