// The quote list's settings sheet and its display page.
#include "panes/quotelist/quotemodesheet.h"

#include "common/base/qvcpathmgr.h"
#include "common/paint/fontmgr.h"
#include "common/paint/windowhelpers.h"
#include "common/stock/stockmgr.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "qvs/qvsapi.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Lets the user edit a quote-list record. The sheet owns one working record and three pages, and
// the display page reads and writes that record. InitControls fills the controls from it; most
// click and selection handlers store a change at once, while ApplyChanges collects the spin boxes,
// the faces and the switches that have no handler. Column sets and symbol lists come from managers
// reached through the global stock manager, either of which can be null. A list is handled as a
// kind number and a name, which decide the label and whether its groups can be edited.
constexpr char kInstance[] = "29F9FFB3-CEEA-47b3-8B4F-E1BC7A5F57EE";
constexpr UINT kTextFace = 36021;
constexpr UINT kDigitFace = 36022;
// The paging time is checked against this range only while paging is switched on; see
// DoDataExchange.
constexpr int kMinCycle = 3, kMaxCycle = 180;
constexpr int kMinGrids = 1, kMaxGrids = 5;
constexpr int kSeparators[] = {1156, 1157};

RODIvuviRer* Titles() { return g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr; }
CQVSymbolListMgr* Lists() { return g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr; }

// Kind and name of a list id's text form: the first character is the kind,
// the name starts at the third.
void SplitListText(const CString& text, int& kind, CString& name) {
    // Reads one digit, so only kinds 0 to 9 fit. A text of "1", any separator and "AB" gives kind
    // 1 and name "AB"; a text of one or two characters gives an empty name, and an empty text
    // gives kind 0.
    kind = text.IsEmpty() ? 0 : text[0] - '0';
    name = text.GetLength() > 2 ? text.Mid(2) : CString();
}

// Each step needs the result of the one before, and a failure leaves the name empty, so callers
// may end up showing a blank label.
CString DefaultListName() {
    CQVSymbolListMgr* lists = Lists();
    int index = -1;
    QVSymbolListInfo info{};
    CString name;
    if (lists && lists->GetDefaultListIdx(&index) && index >= 0 && lists->GetQVSymbolListInfo(index, &info, 1)) {
        // Makes sure the fixed-size id ends with a null before it is used as a string, even if the
        // buffer was filled completely.
        info.id[sizeof info.id - 1] = '\0';
        lists->GetQVSymbolListName(info.id, name, 1);
    }
    return name;
}

} // namespace

// ---- the sheet -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CQuoteModeSheet, CModePropertySheet)
    ON_COMMAND_RANGE(1115, 1117, OnSelectPage)
END_MESSAGE_MAP()

CQuoteModeSheet::CQuoteModeSheet(CWnd* pane) : CModePropertySheet(kInstance, pane, kMode) {
    // The order fixes the page indexes 0, 1 and 2, which OnSelectPage derives from the command
    // ids.
    AddPage(&m_display);
    AddPage(&m_group);
    AddPage(&m_alert);
}

CQuoteModeSheet::~CQuoteModeSheet() = default;

BOOL CQuoteModeSheet::OnInitDialog() {
    CModePropertySheet::OnInitDialog();
    // Buttons of zero size show nothing, but their captions give the dialog the Alt keys D, G and
    // A. Each one sends a command id from 1115 to 1117.
    static const char* const kKeys[] = {"(&D)", "(&G)", "(&A)"};
    for (int i = 0; i < 3; ++i)
        m_pageKeys[i].Create(kKeys[i], WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1115 + static_cast<UINT>(i));
    return TRUE;
}

// Id 1116, for example, gives page 1, the group page.
void CQuoteModeSheet::OnSelectPage(UINT id) { SetActivePage(static_cast<int>(id - 1115)); }

void CQuoteModeSheet::OnRestoreDefault() {
    auto* defaults = dynamic_cast<CQuoteModeData*>(AskRestoreDefaults(kMode, 0));
    if (!defaults)
        return;
    // Copies the defaults rather than keeping their pointer, so later edits on the pages don't
    // reach them. Normalize has to follow the copy, because the stored list or column set may no
    // longer exist, and the pages are refreshed last to show the corrected values.
    m_record.CopyFrom(*defaults);
    // the pane works its column widths out again
    m_record.GetColumnWidths().RemoveAll();
    m_record.Normalize();
    RefreshOpenedPages();
}

BOOL CQuoteModeSheet::OnSaveAsDefault() {
    auto* defaults = dynamic_cast<CQuoteModeData*>(ApplyAndAskSaveDefaults(kMode));
    if (!defaults)
        return FALSE;
    defaults->CopyFrom(m_record);
    // These resets have to come after CopyFrom, which would otherwise bring the working record's
    // widths and first column into the defaults.
    defaults->GetColumnWidths().RemoveAll();
    defaults->SetFirstCol(0);
    defaults->SetFontStored(TRUE);
    return GetQvcPathMgr().SaveDefaultPaneRecord();
}

// ---- the display page ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CQuoteDisplayPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_BN_CLICKED(1101, OnSelectList)
    ON_BN_CLICKED(1104, OnEditGroups)
    ON_BN_CLICKED(1102, OnNewColumnSet)
    ON_BN_CLICKED(1103, OnEditColumnSet)
    ON_CONTROL(CBN_SELCHANGE, 1275, OnColumnSetChanged)
    ON_CONTROL(CBN_SELCHANGE, 1278, OnFontSizeChanged)
    ON_BN_CLICKED(1199, OnShowTitle)
    ON_BN_CLICKED(1206, OnShowSubTitle)
    ON_BN_CLICKED(1178, OnPartialSort)
    ON_BN_CLICKED(1179, OnPartialSort)
    ON_BN_CLICKED(1202, OnCycleMode)
    ON_BN_CLICKED(1198, OnLockSymbol)
    ON_BN_CLICKED(1205, OnLockGroup)
    ON_BN_CLICKED(1207, OnBkCue)
END_MESSAGE_MAP()

CQuoteDisplayPage::CQuoteDisplayPage() : CModePropertyPage(kTemplate) {
    m_newSet.SetNoFocus(FALSE);
    m_editSet.SetNoFocus(FALSE);
}

// Can be null, so each handler tests the result before using it.
CQuoteModeData* CQuoteDisplayPage::Record() const {
    return SheetRecord<CQuoteModeData, CQuoteModeSheet>();
}

void CQuoteDisplayPage::DoDataExchange(CDataExchange* pDX) {
    CModePropertyPage::DoDataExchange(pDX);
    // The controls are attached before the spin box lines below use them.
    DDX_Control(pDX, 1102, m_newSet);
    DDX_Control(pDX, 1103, m_editSet);
    DDX_Control(pDX, 1275, m_columnSets);
    DDX_Control(pDX, 1278, m_fontSize);
    DDX_Control(pDX, 1121, m_listName);
    DDX_Control(pDX, 1123, m_fieldNames);
    DDX_Control(pDX, 1122, m_cycleSpin);
    DDX_Control(pDX, 1276, m_textFace);
    DDX_Control(pDX, 1279, m_digitFace);
    DDX_Control(pDX, 1124, m_rowSpin);
    DDX_Control(pDX, 1125, m_columnSpin);
    const CQuoteModeData* record = Record();
    // Paging time is range-checked only while paging is on, so a stray value in the disabled box
    // can't keep the user from leaving the page. The flag comes from the record, which OnCycleMode
    // updates at the click.
    const bool cycling = record && record->GetCycleMode();
    DDX_SpinBox(pDX, 1122, m_cycleSpin, kMinCycle, kMaxCycle, 0, m_cycleTime);
    if (cycling)
        DDV_MinMaxSpinBox(pDX, 1122, m_cycleSpin, kMinCycle, kMaxCycle, 0, m_cycleTime);
    DDX_SpinBox(pDX, 1124, m_rowSpin, kMinGrids, kMaxGrids, 0, m_rows);
    DDV_MinMaxSpinBox(pDX, 1124, m_rowSpin, kMinGrids, kMaxGrids, 0, m_rows);
    DDX_SpinBox(pDX, 1125, m_columnSpin, kMinGrids, kMaxGrids, 0, m_columns);
    DDV_MinMaxSpinBox(pDX, 1125, m_columnSpin, kMinGrids, kMaxGrids, 0, m_columns);
}

BOOL CQuoteDisplayPage::OnInitDialog() {
    // The base call runs the data exchange that attaches the control members; using them earlier
    // would reach controls without a window.
    CModePropertyPage::OnInitDialog();
    // The hidden items only mark positions: OnPaint draws the separator lines where they lie.
    for (int id : kSeparators)
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(SW_HIDE);
    // the new and edit pictures beside the buttons' captions
    m_newSet.SetBitmap(55, 16, 16, 5, RGB(192, 192, 192));
    m_editSet.SetBitmap(55, 16, 16, 6, RGB(192, 192, 192));
    m_newSet.SetDisplayStyle(16, TRUE);
    m_editSet.SetDisplayStyle(16, TRUE);
    m_fieldNames.SetReadOnly(TRUE);
    // the arrows beside the paging time and the grid counts
    for (CQVSpinBox* spin : {&m_cycleSpin, &m_rowSpin, &m_columnSpin})
        spin->EnsureArrows();
    InitControls();
    return TRUE;
}

void CQuoteDisplayPage::OnPaint() {
    CPaintDC dc(this);
    for (int id : kSeparators)
        DrawDlgSeparatorLine(&dc, this, id, 7);
}

// Returns the record's id if the title manager knows it, otherwise the default one. The record
// itself isn't changed; only a selection in the combo box stores a new id.
CString CQuoteDisplayPage::ValidTitleID() const {
    const CQuoteModeData* record = Record();
    CString id = record ? record->GetTitleListID() : CString();
    RODIvuviRer* titles = Titles();
    if ((id.IsEmpty() || !titles || !titles->GetTitle(id.GetString(), FALSE)) && g_pStockMgr)
        g_pStockMgr->GetDefaultTitleID(id);
    return id;
}

void CQuoteDisplayPage::FillColumnSetCombo() {
    m_columnSets.ResetContent();
    RODIvuviRer* titles = Titles();
    if (!titles)
        return;
    const CString id = ValidTitleID();
    int selected = -1;
    // Row number and title index must be the same, since the other methods pass the selected row
    // straight to GetTitle. That is why a missing title ends the loop instead of being skipped,
    // and why the combo box must not sort its entries.
    for (int i = 0; i < titles->GetCount(); ++i) {
        CQVTitle* title = titles->GetTitle(i);
        if (!title)
            return;   // the combo stays without a selection
        m_columnSets.AddString(title->GetDispName());
        if (title->GetID() == id)
            selected = i;
    }
    m_columnSets.SetCurSel(selected);
    UpdateEditButton();
}

void CQuoteDisplayPage::UpdateEditButton() {
    RODIvuviRer* titles = Titles();
    const int at = m_columnSets.GetCurSel();
    // GetCurSel gives -1 without a selection, which is tested before it is used as an index.
    m_editSet.EnableWindow(at >= 0 && titles && titles->GetTitle(at) != nullptr);
}

void CQuoteDisplayPage::SelectFace(CComboBox& combo, const CString& face, UINT fallback) {
    // FindString compares the beginning of an entry and ignores case. If the stored face isn't
    // installed, the fallback is searched next; if that is missing too, -1 clears the selection
    // and ApplyChanges leaves the stored face alone.
    int at = combo.FindString(-1, face.IsEmpty() ? CStrUtil::LoadResourceString(fallback) : face);
    if (at < 0)
        at = combo.FindString(-1, CStrUtil::LoadResourceString(fallback));
    combo.SetCurSel(at);
}

// Rebuilds the controls from the record and can be repeated, as it empties the combo boxes before
// filling them. A page whose window doesn't exist yet is left alone.
void CQuoteDisplayPage::InitControls() {
    CQuoteModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    // 1. faces, in the font manager's order
    m_textFace.ResetContent();
    m_digitFace.ResetContent();
    if (g_pFontMgr)
        if (CMapStringToString* names = g_pFontMgr->GetFaceNames()) {
            POSITION pos = names->GetStartPosition();
            while (pos) {
                CString key, value;
                names->GetNextAssoc(pos, key, value);
                m_textFace.AddString(key);
                m_digitFace.AddString(key);
            }
        }
    // 2. the symbol list
    m_listName.EnableWindow(FALSE);
    // Kind and name keep these values if there is no list id, which makes ShowListName fall back
    // to the default list's name.
    int kind = 0;
    CString name;
    if (CListID* id = record->GetListID(1))
        SplitListText(id->ToString(), kind, name);
    ShowListName(kind, name);
    if (CWnd* groups = GetDlgItem(1104))
        groups->EnableWindow(kind == 1);
    // 3. column sets
    FillColumnSetCombo();
    // 4. grids
    m_rowSpin.SetRange(kMinGrids, kMaxGrids);
    m_rowSpin.SetDP(0);
    m_rowSpin.SetUseInnerMinMax(TRUE);
    m_rowSpin.SetValue(record->GetRow());
    m_columnSpin.SetRange(kMinGrids, kMaxGrids);
    m_columnSpin.SetDP(0);
    m_columnSpin.SetUseInnerMinMax(TRUE);
    m_columnSpin.SetValue(record->GetColumn());
    // 5. fonts
    FillFontSizeCombo(&m_fontSize);
    SelectFontSizeCombo(&m_fontSize, record->GetFontSize());
    SelectFace(m_textFace, record->GetTextFontFace(), kTextFace);
    SelectFace(m_digitFace, record->GetDigitFontFace(), kDigitFace);
    // 6-8. title, headings and their sort
    CheckDlgButton(1199, record->GetShowTitle() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1206, record->GetShowSubTitle() ? BST_CHECKED : BST_UNCHECKED);
    CWnd* subTitle = GetDlgItem(1206);
    // Headings can be switched only for lists of type 0 or 1 that have at least one. This has to
    // run before the radio buttons are set, because they read the enabled state decided here.
    if (CListID* id = record->GetListID(0); id && subTitle)
        subTitle->EnableWindow(record->GetSubTitleCnt() > 0 && (id->GetType() == 0 || id->GetType() == 1));
    // CheckDlgButton doesn't clear the other radio button, so both are cleared before one is
    // checked.
    CheckDlgButton(1178, BST_UNCHECKED);
    CheckDlgButton(1179, BST_UNCHECKED);
    CheckDlgButton(record->GetPartialSort() ? 1179 : 1178, BST_CHECKED);
    // With a type 1 list, 2 headings and headings shown, the sort buttons are enabled; hiding the
    // headings or having none disables them.
    const BOOL radios = subTitle && subTitle->IsWindowEnabled() && record->GetShowSubTitle() && record->GetSubTitleCnt() > 0;
    for (int id : {1178, 1179})
        if (CWnd* radio = GetDlgItem(id))
            radio->EnableWindow(radios);
    // 9-12. paging and locks
    CheckDlgButton(1202, record->GetCycleMode() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1198, record->IsSymbolLocked() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1205, record->GetLockGroup() ? BST_CHECKED : BST_UNCHECKED);
    // Keeps the member used by the data exchange equal to the value shown in the spin box.
    m_cycleTime = record->GetCycleTime();
    m_cycleSpin.SetRange(kMinCycle, kMaxCycle);
    m_cycleSpin.SetDP(0);
    m_cycleSpin.SetUseInnerMinMax(TRUE);
    m_cycleSpin.SetValue(m_cycleTime);
    EnableSpinBox(&m_cycleSpin, record->GetCycleMode() != 0);
    // 13. the other switches
    CheckDlgButton(1200, record->GetShowHeader() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1201, record->GetShowUpDownSymbol() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1203, record->GetShowSuttle() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1207, record->GetBkCue() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1204, record->GetShowCursor() ? BST_CHECKED : BST_UNCHECKED);
    // 14.
    UpdateFieldNames();
}

// The result says only whether the exchange passed its checks; the other values are written to the
// record in either case.
BOOL CQuoteDisplayPage::ApplyChanges() {
    CQuoteModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return FALSE;
    const int cycle = m_cycleSpin.GetValue();
    const BOOL valid = UpdateData(TRUE);
    // While paging is off the time is left as it was, since it hasn't been range-checked.
    if (record->GetCycleMode() && valid)
        record->SetCycleTime(cycle);
    // These switches, like the faces and the grid counts, have no handler in the message map, so
    // this is where they reach the record.
    record->SetShowHeader(Checked(1200) ? 1 : 0);
    record->SetShowUpDownSymbol(Checked(1201) ? 1 : 0);
    record->SetShowSuttle(Checked(1203) ? 1 : 0);
    CString face;
    if (m_textFace.GetCurSel() >= 0) {
        m_textFace.GetLBText(m_textFace.GetCurSel(), face);
        record->SetTextFontFace(face);
    }
    if (m_digitFace.GetCurSel() >= 0) {
        m_digitFace.GetLBText(m_digitFace.GetCurSel(), face);
        record->SetDigitFontFace(face);
    }
    record->SetShowCursor(Checked(1204) ? 1 : 0);
    const int rows = m_rowSpin.GetValue();
    const int columns = m_columnSpin.GetValue();
    // A count outside 1 to 5 keeps the record's old one: 0 or 6 changes nothing, 3 is stored.
    record->SetRow(rows >= kMinGrids && rows <= kMaxGrids ? rows : record->GetRow());
    record->SetColumn(columns >= kMinGrids && columns <= kMaxGrids ? columns : record->GetColumn());
    return valid;
}

// ---- column sets -------------------------------------------------------------------------

void CQuoteDisplayPage::OnColumnSetChanged() {
    CQuoteModeData* record = Record();
    RODIvuviRer* titles = Titles();
    const int at = m_columnSets.GetCurSel();
    CQVTitle* title = titles && at >= 0 ? titles->GetTitle(at) : nullptr;
    if (!record || !title)
        return;
    // The id is stored, not the row, because rows shift when sets are added or removed.
    record->SetTitleListID(title->GetID());
    UpdateEditButton();
    UpdateFieldNames();
}

void CQuoteDisplayPage::OnNewColumnSet() {
    RODIvuviRer* titles = Titles();
    if (titles && titles->DoTitleNewUI(GetSafeHwnd())) {
        FillColumnSetCombo();
        // Takes the new set to be the last one: with four sets before, it is row 4. SetCurSel
        // sends no selection message, so the handler is called directly to store the id and
        // refresh the rest.
        m_columnSets.SetCurSel(m_columnSets.GetCount() - 1);
        OnColumnSetChanged();
    }
    UpdateFieldNames();
}

void CQuoteDisplayPage::OnEditColumnSet() {
    RODIvuviRer* titles = Titles();
    if (!titles || !titles->DoTitleEditUI(ValidTitleID().GetString(), 0, GetSafeHwnd()))
        return;
    const int at = m_columnSets.GetCurSel();
    // This form of GetTitle hands out a copy that the caller has to delete.
    CQVTitle* copy = nullptr;
    if (at >= 0 && titles->GetTitle(at, &copy) && copy) {
        // A combo box entry can't be renamed, so it is removed and inserted again at the same row,
        // which keeps rows and title indexes equal. Removing the selected entry drops the
        // selection, so it is set again.
        m_columnSets.DeleteString(static_cast<UINT>(at));
        m_columnSets.InsertString(at, copy->GetDispName());
        m_columnSets.SetCurSel(at);
        delete copy;
        UpdateFieldNames();
    }
}

// Shows the columns of the selected set, or nothing when no set is selected or it can't be read.
void CQuoteDisplayPage::UpdateFieldNames() {
    RODIvuviRer* titles = Titles();
    const int at = m_columnSets.GetCurSel();
    CQVTitle* copy = nullptr;
    if (!titles || at < 0 || !titles->GetTitle(at, &copy) || !copy) {
        m_fieldNames.SetWindowText("");
        return;
    }
    // The names are gathered as strings of their own so that the copied title can be deleted
    // before the text is laid out. Fields that can't be read are left out.
    std::vector<CString> names;
    for (int i = 0; i < copy->GetCount(); ++i) {
        QVTitleField field{};
        if (copy->GetTitleField(i, &field))
            names.push_back(copy->GetFieldName(field.fid[0]));
    }
    delete copy;
    // The page's font is selected first, because a fresh device context would measure with the
    // system font and the widths would not fit. The old font goes back before the context is
    // released.
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const CString text =
        BuildFieldText(names, kFieldLine, [&](const CString& s) { return static_cast<int>(dc.GetTextExtent(s).cx); });
    if (old)
        dc.SelectObject(old);
    m_fieldNames.SetWindowText(text);
}

// ---- the symbol list ---------------------------------------------------------------------

BOOL CQuoteDisplayPage::ListNameText(int kind, const CString& name, CString& text) {
    CQVSymbolListMgr* lists = Lists();
    switch (kind) {
    case 1:
    case 6:
        // An unnamed or unknown list of kind 1 or 6 shows the default list's name instead of
        // failing.
        if (name.IsEmpty() || !lists || !lists->GetQVSymbolListName(name.GetString(), text, kind))
            text = DefaultListName();
        return TRUE;
    case 2:
    case 3:
    case 7: {
        // The manager numbers groups differently from the list kinds: 2 becomes 1, 3 stays 3 and 7
        // becomes 101.
        const int groupKind = kind == 2 ? 1 : kind == 3 ? 3 : 101;
        CString found;
        if (!lists || !lists->GetGroupName(groupKind, name.GetString(), found, 1))
            return FALSE;
        text = found;
        return TRUE;
    }
    default:
        text = DefaultListName();
        return TRUE;
    }
}

void CQuoteDisplayPage::ShowListName(int kind, const CString& name) {
    CString text;
    // If no name was found, the label keeps the text it had.
    if (ListNameText(kind, name, text))
        m_listName.SetWindowText(text);
}

void CQuoteDisplayPage::OnSelectList() {
    CQuoteModeData* record = Record();
    // A list manager comes only from an existing stock manager, so the test below also covers the
    // direct use of g_pStockMgr further down.
    CQVSymbolListMgr* lists = Lists();
    if (!record || !lists)
        return;
    int kind = 0;
    CString name;
    if (CListID* id = record->GetListID(1)) {
        kind = id->GetType();
        name = id->GetID();
    }
    // Kind and name go in as the current choice and are read again afterwards as the new one. A
    // dialog that isn't accepted leaves both the record and the label alone.
    if (!CQVSymbolListMgr::DoSelectUI(lists, g_pStockMgr->GetSymbolTableMgr(), GetSafeHwnd(), kind, name, 1, FALSE))
        return;
    ShowListName(kind, name);
    if (CWnd* groups = GetDlgItem(1104))
        groups->EnableWindow(kind == 1);
    // The returned pointer is the record's own list id, so filling it stores the choice.
    if (CListID* id = record->GetListID(1))
        FillListIDByKind(id, kind, name);
}

void CQuoteDisplayPage::OnEditGroups() {
    CQuoteModeData* record = Record();
    CQVSymbolListMgr* lists = Lists();
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    if (!record || !lists || !table)
        return;
    int kind = 0;
    CString name;
    if (CListID* id = record->GetListID(1))
        SplitListText(id->ToString(), kind, name);
    CString symbols;
    // Repeats the condition that enables the button and makes sure the list can be read; the
    // symbols themselves aren't needed.
    if (kind != 1 || !lists->GetSymbolList(name.GetString(), symbols, 1))
        return;
    if (CQVSymbolListMgr::DoGroupListUI(lists, table, name.GetString(), 0, GetSafeHwnd(), 1))
        QVSCall("", -1, 4, "");
}

// ---- switches --------------------------------------------------------------------------------

void CQuoteDisplayPage::OnFontSizeChanged() {
    if (CQuoteModeData* record = Record())
        record->SetFontSize(GetFontSizeComboSel(&m_fontSize));
}

void CQuoteDisplayPage::OnShowTitle() {
    if (CQuoteModeData* record = Record())
        record->SetShowTitle(Checked(1199) ? 1 : 0);
}

void CQuoteDisplayPage::OnShowSubTitle() {
    CQuoteModeData* record = Record();
    if (!record)
        return;
    // Stored before the sort buttons follow, as they mean something only while headings are shown.
    record->SetShowSubTitle(Checked(1206) ? 1 : 0);
    for (int id : {1178, 1179})
        if (CWnd* radio = GetDlgItem(id))
            radio->EnableWindow(Checked(1206));
}

// Serves both radio buttons; button 1179 alone tells which is chosen, as one excludes the other.
void CQuoteDisplayPage::OnPartialSort() {
    if (CQuoteModeData* record = Record())
        record->SetPartialSort(Checked(1179));
}

void CQuoteDisplayPage::OnCycleMode() {
    CQuoteModeData* record = Record();
    if (!record)
        return;
    // Stored at the click because DoDataExchange reads it to decide whether the paging time is
    // checked.
    record->SetCycleMode(Checked(1202) ? 1 : 0);
    EnableSpinBox(&m_cycleSpin, Checked(1202));
}

void CQuoteDisplayPage::OnLockSymbol() {
    if (CQuoteModeData* record = Record())
        record->SetLockSymbol(Checked(1198) ? 1 : 0);
}

void CQuoteDisplayPage::OnLockGroup() {
    if (CQuoteModeData* record = Record())
        record->SetLockGroup(Checked(1205));
}

// Stores plain 1 or 0; Save leaves out the 0, which is also what Load assumes.
void CQuoteDisplayPage::OnBkCue() {
    if (CQuoteModeData* record = Record())
        record->SetBkCue(Checked(1207) ? 1 : 0);
}
