// The field colour rule and category colour dialogs.
#include "app/mainframe/colorruledlgs.h"

#include "common/stock/stockmgr.h"
#include "dizi/rulecolorpopup.h"
#include "qvcommon/qvcommon.h"
#include "qvtitle/qvtitle.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr UINT kStrFieldColumn = 37025;
constexpr UINT kStrCategoryColumn = 37011;
constexpr UINT kStrStyleFirst = 37012;  // 37012-37014: the three styles
constexpr int kInitialWidth = 10;
constexpr int kFieldDefault = -1;
// Indexed by style, so list column 1 uses entry 0 (white) and columns 2 and 3 use the black
// entries.
constexpr COLORREF kCategoryDefaults[3] = {0xFFFFFF, 0x000000, 0x000000};

// Matches the whole text, so "-1" is a code while "-4" or "-10" goes on to the plain colour
// parser.
bool IsRuleCodeText(const CString& text) { return text == "-1" || text == "-2" || text == "-3"; }

} // namespace

// ---------------------------------------------------------------------------
// The lists

BOOL CFieldColorList::GetCellValue(int row, int column, int* value) {
    // An empty or out-of-range cell gives FALSE and leaves *value untouched, which OpenEditor
    // relies on to keep its default. A null value pointer only asks whether the cell holds
    // something.
    if (!IsColorColumn(column) || row < 0 || row >= GetItemCount()) return FALSE;
    const CString text = GetItemText(row, column);
    if (text.IsEmpty()) return FALSE;
    // A rule code is a value here, unlike in the plain colour list.
    if (value) *value = ParseValue(text);
    return TRUE;
}

CString CFieldColorList::FormatValue(int value) {
    // The counterpart of ParseValue: -2 goes into the cell as "-2" and is read back as -2. Both
    // must know the same codes, or a rule would come back as a colour.
    if (value == -1 || value == -2 || value == -3) {
        CString text;
        text.Format("%d", value);
        return text;
    }
    return CColorCellListCtrl::FormatValue(value);
}

int CFieldColorList::ParseValue(const CString& text) {
    if (IsRuleCodeText(text)) return std::atoi(text.GetString());
    return CColorCellListCtrl::ParseValue(text);
}

BOOL CFieldColorList::GetOwnerEditInfo(int row, int column, int* count, const COLORREF** palette, int* defaultValue,
                                       int* key) {
    return m_owner ? m_owner->GetCellEditInfo(row, column, count, palette, defaultValue, key) : FALSE;
}

// Opens the popup over a cell, in screen co-ordinates, with the owner dialog's palette and
// default. The cell is made current first, because the dialog's OnCellChosen asks the list for the
// current cell to know which value to store.
BOOL CFieldColorList::OpenEditor(int row, int column) {
    int count = 0, defaultValue = kFieldDefault, key = 0;
    const COLORREF* palette = nullptr;
    if (!GetOwnerEditInfo(row, column, &count, &palette, &defaultValue, &key)) return FALSE;
    int present = defaultValue;
    GetCellValue(row, column, &present);
    SetCurrentCell(row, column);
    CRect cell = GetCellRect(row, column);
    ClientToScreen(&cell);
    auto* popup = new CMyXTColorPopup2(TRUE);
    // The cast turns -1 into 0xFFFFFFFF, which lies outside the 24-bit RGB range, so a rule code
    // cannot be taken for a colour.
    if (!popup->Create(cell, this, count, palette, static_cast<COLORREF>(present), static_cast<COLORREF>(defaultValue),
                       CMyXTColorPopup2::kOfferRules)) {
        // On failure the popup is deleted and the current cell is taken back, so no cell stays
        // current without an editor; on success this function keeps no pointer to the popup.
        delete popup;
        ResetCurrentCell();
        return FALSE;
    }
    popup->SetFocus();
    return TRUE;
}

BOOL CCategoryColorList::GetEditInfo(int row, int column, int* count, const COLORREF** palette,
                                     COLORREF* defaultColor) {
    return m_owner ? m_owner->GetCellEditInfo(row, column, count, palette, defaultColor) : FALSE;
}

// ---------------------------------------------------------------------------
// What both dialogs share

BOOL CColorRuleDlgBase::StoreRows(int count, const ColorRuleRow* rows) {
    // Bad arguments leave the former rows in place. Rows must be set before the field dialog
    // opens: its m_shown holds pointers into m_rows, and assigning again can leave them dangling.
    if (count <= 0 || !rows) return FALSE;
    // Out of memory the dialog is left with no rows.
    try {
        m_rows.assign(rows, rows + count);
    } catch (const std::bad_alloc&) {
        m_rows.clear();
        m_rows.shrink_to_fit();
        return FALSE;
    }
    return TRUE;
}

BOOL CColorRuleDlgBase::StorePalette(int column, int count, const COLORREF* colors) {
    // Columns here count from 0 to 2, while the list's colour columns run from 1 to 3;
    // GetCellEditInfo subtracts 1 to get from one to the other.
    if (column < 0 || column > 2 || count <= 0 || !colors) return FALSE;
    m_palettes[column].assign(colors, colors + count);
    return TRUE;
}

// Returns the number copied, never more than either side holds: with 5 rows, a count of 3 gives 3
// and a count of 10 gives 5.
int CColorRuleDlgBase::CopyRowsOut(int count, ColorRuleRow* rows) const {
    if (!rows || count <= 0) return 0;
    const int n = std::min(count, GetRowCount());
    std::copy(m_rows.begin(), m_rows.begin() + n, rows);
    return n;
}

void CColorRuleDlgBase::InsertColumns(CColorCellListCtrl& list, UINT firstCaption) {
    list.InsertColumn(0, CStrUtil::LoadResourceString(firstCaption), LVCFMT_LEFT, kInitialWidth);
    for (int i = 0; i < 3; ++i)
        list.InsertColumn(i + 1, CStrUtil::LoadResourceString(kStrStyleFirst + static_cast<UINT>(i)), LVCFMT_CENTER,
                          kInitialWidth);
    // Column 0 holds names and stays unmarked. The three styles are marked because GetCellValue
    // answers only for colour columns.
    for (int i = 1; i <= 3; ++i) list.MarkColorColumn(i);
}

// Shares the client width between the name column and three equal style columns. With a width of
// 401 and a first column of 100, each style gets 301 / 3 = 100 if the cap allows it, and the name
// column becomes 101, so the rounding rest, like any width above the cap, goes to the names.
void CColorRuleDlgBase::LayoutColumns(CListCtrl& list, int firstWidth) {
    CRect client;
    list.GetClientRect(&client);
    int width = client.Width();
    CRect first;
    const int count = list.GetItemCount();
    if (count > 0 && list.GetItemRect(0, &first, LVIR_BOUNDS)) {
        const int itemHeight = first.Height();
        // When the rows reach the bottom of the client area but the scroll bar is not there yet,
        // room for it is taken off now. With 20 rows of 18 from top 20, 380 is needed, so a client
        // height of 380 already counts as full.
        if (count * itemHeight + first.top >= client.Height() && !(list.GetStyle() & WS_VSCROLL))
            width -= ::GetSystemMetrics(SM_CXHSCROLL);
    }
    if (firstWidth >= 0)
        list.SetColumnWidth(0, firstWidth);
    else
        list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);  // the caption is never cut
    const int c = std::min((width - list.GetColumnWidth(0)) / 3, kMaxStyleColumnWidth);
    list.SetColumnWidth(0, width - 3 * c);
    for (int i = 1; i <= 3; ++i) list.SetColumnWidth(i, c);
}

// Call it after the rows are in: the layout needs their count and height, and RemeasureRows must
// come before it so that the height is the final one.
void CColorRuleDlgBase::FinishList(CColorCellListCtrl& list, int firstWidth) {
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_GRIDLINES);
    list.RemeasureRows();
    LayoutColumns(list, firstWidth);
    // The header is attached once; the handle test on both paths prevents a second attach.
    // GetHeaderCtrl serves where the list has no child with id 0.
    if (CWnd* header = list.GetDlgItem(0); header && !m_header.GetSafeHwnd())
        m_header.SubclassWindow(header->GetSafeHwnd());
    else if (CHeaderCtrl* h = list.GetHeaderCtrl(); h && !m_header.GetSafeHwnd())
        m_header.SubclassWindow(h->GetSafeHwnd());
    for (int i = 0; i <= 3; ++i) m_header.FreezeColumn(i);
    list.Invalidate();
}

// ---------------------------------------------------------------------------
// Field colour rules

BEGIN_MESSAGE_MAP(CFieldColorDlg, CDialog)
    ON_CONTROL(CBN_SELENDOK, CFieldColorDlg::kGroupComboId, OnGroupChosen)
    ON_CONTROL(CColorCellListCtrl::kNotifyChosen, CColorRuleDlgBase::kListId, OnCellChosen)
    ON_BN_CLICKED(CColorRuleDlgBase::kResetId, OnReset)
END_MESSAGE_MAP()

CFieldColorDlg::CFieldColorDlg(CWnd* parent) : CColorRuleDlgBase(kTemplate, parent) {}

BOOL CFieldColorDlg::SetRows(int count, const ColorRuleRow* rows) { return StoreRows(count, rows); }
BOOL CFieldColorDlg::SetColumnPalette(int column, int count, const COLORREF* colors) {
    return StorePalette(column, count, colors);
}
int CFieldColorDlg::GetRows(int count, ColorRuleRow* rows) const { return CopyRowsOut(count, rows); }

void CFieldColorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, m_list);
    DDX_Control(pDX, kGroupComboId, m_groups);
}

BOOL CFieldColorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    RODIvuviRer* titles = g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr;
    std::vector<QVFieldGroup> groups;
    if (titles) titles->GetFieldGroupNames(groups);
    for (const QVFieldGroup& g : groups) {
        const int at = m_groups.AddString(g.name);
        if (at >= 0) m_groups.SetItemData(at, static_cast<DWORD_PTR>(g.id));
    }
    if (m_groups.GetCount() > 0) m_groups.SetCurSel(0);

    m_list.m_owner = this;
    InsertColumns(m_list, kStrFieldColumn);
    m_rowOfKey.clear();
    // Must be built before ShowFieldGroup, which finds rows by field key. With a duplicate key the
    // later row wins.
    for (size_t i = 0; i < m_rows.size(); ++i) m_rowOfKey[m_rows[i].key] = static_cast<int>(i);
    ShowFieldGroup(groups.empty() ? 0 : groups.front().id);

    // The first column is as wide as six characters and a percent sign,
    // whatever the names' lengths.
    CClientDC dc(&m_list);
    CFont* old = dc.SelectObject(m_list.GetFont());
    const int firstWidth = dc.GetTextExtent(CString("國國國國國國%")).cx;
    dc.SelectObject(old);
    FinishList(m_list, firstWidth);
    return TRUE;
}

// Rebuilds m_shown so that list row n belongs to m_shown[n], in the order of the group's fields. A
// field without a rule or without a supplied row is left out. The entries point into m_rows, so
// edits stay when another group is chosen.
void CFieldColorDlg::ShowFieldGroup(int groupId) {
    m_shown.clear();
    RODIvuviRer* titles = g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr;
    CUIntArray fields;
    if (titles) titles->GetFieldGroupContent(groupId, fields);
    for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
        const int field = static_cast<int>(fields[i]);
        if (IsFieldWithoutColorRule(field)) continue;
        const auto it = m_rowOfKey.find(field);
        if (it == m_rowOfKey.end()) continue;
        m_shown.push_back(&m_rows[static_cast<size_t>(it->second)]);
    }
    if (!m_list.GetSafeHwnd()) return;
    m_list.DeleteAllItems();
    for (size_t n = 0; n < m_shown.size(); ++n) {
        const int row = m_list.InsertItem(static_cast<int>(n), m_shown[n]->name);
        for (int c = 0; c < 3; ++c) m_list.SetCellValue(row, c + 1, m_shown[n]->value[c]);
    }
}

BOOL CFieldColorDlg::GetCellEditInfo(int row, int column, int* count, const COLORREF** palette, int* defaultValue,
                                     int* key) {
    // Any out pointer may be null. The palette points into m_palettes and holds until that column
    // gets a new one; an empty palette gives count 0 and null, still with TRUE.
    if (column < 1 || column > 3 || row < 0 || row >= GetShownCount()) return FALSE;
    const std::vector<COLORREF>& colours = m_palettes[column - 1];
    if (count) *count = static_cast<int>(colours.size());
    if (palette) *palette = colours.empty() ? nullptr : colours.data();
    if (defaultValue) *defaultValue = kFieldDefault;
    if (key) *key = m_shown[static_cast<size_t>(row)]->key;
    return TRUE;
}

void CFieldColorDlg::OnGroupChosen() {
    const int sel = m_groups.GetCurSel();
    const int group = sel >= 0 ? static_cast<int>(m_groups.GetItemData(sel)) : 0;
    ShowFieldGroup(group);
    // The same row number now stands for another field, so the old current cell must go.
    m_list.ResetCurrentCell();
}

void CFieldColorDlg::OnCellChosen() {
    int row = -1, column = -1, value = 0;
    if (!m_list.GetCurrentCell(&row, &column) || row < 0 || column < 1 || row >= GetShownCount()) return;
    if (!m_list.GetCellValue(row, column, &value)) return;
    // Writes through the pointer straight into m_rows, where GetRows picks it up; list column 2
    // lands in value[1].
    m_shown[static_cast<size_t>(row)]->value[column - 1] = value;
}

void CFieldColorDlg::OnReset() {
    // Every field, also of the groups not shown, goes back to the computed rule.
    for (ColorRuleRow& r : m_rows) r.value[0] = r.value[1] = r.value[2] = kFieldDefault;
    const int rows = std::min(m_list.GetItemCount(), GetRowCount());
    for (int row = 0; row < rows; ++row)
        for (int c = 1; c <= 3; ++c) m_list.SetCellValue(row, c, kFieldDefault);
    m_list.Invalidate();
}

// ---------------------------------------------------------------------------
// Category colours

BEGIN_MESSAGE_MAP(CCategoryColorDlg, CDialog)
    ON_CONTROL(CColorCellListCtrl::kNotifyChosen, CColorRuleDlgBase::kListId, OnCellChosen)
    ON_BN_CLICKED(CColorRuleDlgBase::kResetId, OnReset)
END_MESSAGE_MAP()

CCategoryColorDlg::CCategoryColorDlg(CWnd* parent) : CColorRuleDlgBase(kTemplate, parent) {}

BOOL CCategoryColorDlg::SetRows(int count, const ColorRuleRow* rows) { return StoreRows(count, rows); }
BOOL CCategoryColorDlg::SetColumnPalette(int column, int count, const COLORREF* colors) {
    return StorePalette(column, count, colors);
}
int CCategoryColorDlg::GetRows(int count, ColorRuleRow* rows) const { return CopyRowsOut(count, rows); }

void CCategoryColorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, m_list);
}

BOOL CCategoryColorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.m_owner = this;
    InsertColumns(m_list, kStrCategoryColumn);
    // Every row is shown in its stored order, so list row n is m_rows[n] and no m_shown is needed.
    for (size_t n = 0; n < m_rows.size(); ++n) {
        const int row = m_list.InsertItem(static_cast<int>(n), m_rows[n].name);
        for (int c = 0; c < 3; ++c) m_list.SetCellValue(row, c + 1, m_rows[n].value[c]);
    }
    FinishList(m_list, -1);
    return TRUE;
}

BOOL CCategoryColorDlg::GetCellEditInfo(int, int column, int* count, const COLORREF** palette,
                                        COLORREF* defaultColor) {
    // The row plays no part: palette and default depend on the column alone.
    if (column < 1 || column > 3) return FALSE;
    const std::vector<COLORREF>& colours = m_palettes[column - 1];
    if (count) *count = static_cast<int>(colours.size());
    if (palette) *palette = colours.empty() ? nullptr : colours.data();
    if (defaultColor) *defaultColor = kCategoryDefaults[column - 1];
    return TRUE;
}

void CCategoryColorDlg::OnCellChosen() {
    int row = -1, column = -1, value = 0;
    if (!m_list.GetCurrentCell(&row, &column) || row < 0 || column < 1 || row >= GetRowCount()) return;
    if (!m_list.GetCellValue(row, column, &value)) return;
    m_rows[static_cast<size_t>(row)].value[column - 1] = value;
}

void CCategoryColorDlg::OnReset() {
    for (ColorRuleRow& r : m_rows)
        for (int c = 0; c < 3; ++c) r.value[c] = static_cast<int>(kCategoryDefaults[c]);
    const int rows = std::min(m_list.GetItemCount(), GetRowCount());
    for (int row = 0; row < rows; ++row)
        for (int c = 1; c <= 3; ++c) m_list.SetCellValue(row, c, static_cast<int>(kCategoryDefaults[c - 1]));
    m_list.Invalidate();
}
