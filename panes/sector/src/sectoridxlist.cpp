// The index member list of the sector pane's index windows: fonts from the
// sector settings, a three-state sort per window handed to the information
// window, links on the name, and the derived columns 159 and -1034.
#include "panes/sector/sectoridxinfo.h"

#include "panes/quotelist/frameorderentry.h"
#include "common/controls/gridbasewnd.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/quotecell.h"
#include "common/paint/texthelpers.h"
#include "common/symbol/symbolinput.h"
#include "pages/modes/modedata.h"
#include "ridaravir/drawfunc.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "common/base/sysparam.h"
#include "common/paint/quotetablemodel.h"
#include "panes/sector/sectormodedata.h"
#include "panes/sector/sectorpanewnd.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

// Alignment is left out on purpose: callers add DT_LEFT or DT_RIGHT. DT_VCENTER takes effect only
// together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in a text from being drawn as an
// underline.
constexpr UINT kCellFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kCmdAddToList = 6120;
// String ids of the default titles by column. SetDefaultColumns stops at four columns because of
// this array's size, so the two must change together.
constexpr UINT kDefaultTitles[4] = {62679, 62681, 62683, 62684};
// Stands for "no value" among the doubles. It is -2^31, which a double holds exactly, so the
// comparisons with == are reliable.
constexpr double kMissingDbl = -2147483648.0;
constexpr COLORREF kGridLineColour = RGB(119, 120, 123);

// Two decimals, rounded. snprintf cuts a number too long for the buffer instead of running past
// it. A tiny negative such as -0.001 becomes "-0.00", which atof reads back as zero, so it gets
// neither a sign colour nor a plus.
CString Format2(double v)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

} // namespace

// ---- tab strip ----

void CSectorIdxTabCtrl::Fill(BOOL three)
{
    // Clearing first lets the strip be refilled when the number of tabs changes. What a tab index
    // means depends on the mode: title 62696 is index 2 of the three tabs but index 0 of the two.
    RemoveAllTabs();
    if (three) {
        for (int i = 0; i < 3; ++i)
            InsertTab(i, CStrUtil::LoadResourceString(62694 + static_cast<UINT>(i)), 1);
    } else {
        InsertTab(0, CStrUtil::LoadResourceString(62696), 1);
        InsertTab(1, CStrUtil::LoadResourceString(62698), 1);
    }
    ShowRotateButton(FALSE);
    SetCurSel(0, FALSE);
}

// ---- list ----

// Every message has its handler here: the tick grid's handlers (links on
// the code, symbol tips, the tick pane's menus) do not apply to this list.
BEGIN_MESSAGE_MAP(CSectorIdxListWnd, CSymbolPoolGridWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSEWHEEL()
    ON_WM_MOUSELEAVE()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CSectorIdxListWnd::CSectorIdxListWnd() = default;
CSectorIdxListWnd::~CSectorIdxListWnd() = default;

// Null when the owner is not a sector pane, so callers have to test the result. The settings, and
// with them the fonts, are reached through it.
CSectorPaneWnd* CSectorIdxListWnd::GetSectorPane() const { return dynamic_cast<CSectorPaneWnd*>(m_owner); }

CSectorModeData* CSectorIdxListWnd::GetModeData() const
{
    CSectorPaneWnd* pane = GetSectorPane();
    return pane ? pane->GetSettings() : nullptr;
}

CModeData* CSectorIdxListWnd::GetFontModeData() const { return GetModeData(); }

CSectorIdxInfo* CSectorIdxListWnd::Info() const { return dynamic_cast<CSectorIdxInfo*>(GetParent()); }

// Appends to whatever columns exist, unlike SetColumns, which removes them first. Widths after the
// fourth are ignored, and fewer widths give fewer columns.
BOOL CSectorIdxListWnd::SetDefaultColumns(const CUIntArray& widths)
{
    for (INT_PTR i = 0; i < widths.GetSize() && i < 4; ++i)
        AddGridColumn(CStrUtil::LoadResourceString(kDefaultTitles[i]), static_cast<int>(widths[i]));
    return TRUE;
}

// The sizes are compared before anything is removed, so a mismatched call returns FALSE and leaves
// the present columns as they were.
BOOL CSectorIdxListWnd::SetColumns(const CUIntArray& widths, const CStringArray& titles)
{
    if (widths.GetSize() != titles.GetSize())
        return FALSE;
    RemoveAllColumns();
    for (INT_PTR i = 0; i < widths.GetSize(); ++i)
        AddGridColumn(titles[i], static_cast<int>(widths[i]));
    return TRUE;
}

// Field 0 means "no field" here; FindColumnOfField refuses to search for it.
void CSectorIdxListWnd::ClearColumnFields()
{
    for (int c = 0; c < kMaxFields; ++c)
        SetColumnFieldId(c, 0);
}

// Returns the first column that shows the field, or -1. Field 0 is turned away first because it
// would otherwise match the first unassigned column.
int CSectorIdxListWnd::FindColumnOfField(int field) const
{
    if (field == 0)
        return -1;
    for (int c = 0; c < kMaxFields; ++c)
        if (GetColumnFieldId(c) == field)
            return c;
    return -1;
}

// Turns a model row into its display row by searching the sorted records. If no record holds it,
// as before the first sort, the two orders are taken to be the same and the row comes back
// unchanged.
int CSectorIdxListWnd::FindDisplayRow(int modelRow) const
{
    const auto& sorted = GetSortBuffer();
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i].modelRow == modelRow)
            return static_cast<int>(i);
    return modelRow;
}

// An empty id stands for the first symbol of the list, not for "none". A caller that means one
// particular row must therefore rule out an empty id itself, as BuildSortBuffer does. The key is
// looked up in the information window's pool and is null without that window or any symbol.
CStockKey* CSectorIdxListWnd::GetStockKeyOf(const CString& id) const
{
    CString wanted = id;
    if (wanted.IsEmpty() && !GetSymbols().empty())
        wanted = GetSymbols().front();
    CSectorIdxInfo* info = Info();
    return info && !wanted.IsEmpty() ? info->GetPool().GetPoolStockKey(wanted.GetString()) : nullptr;
}

// Gives the field rather than the column index, and 0 when no valid column is sorted.
int CSectorIdxListWnd::GetSortFieldIdOfColumn() const
{
    const int c = GetSortColumn();
    return c < 0 || c >= kMaxFields ? 0 : GetColumnFieldId(c);
}

// ---- derived texts ----

CString CSectorIdxListWnd::GetDerivedFieldText(CStockKey* key, int field)
{
    // "--" is the one text for a missing value, and other methods rely on it: GetOwnSortCell turns
    // it into kMissingDbl, and DrawDerivedCell reads it as 0 and so paints it in the neutral
    // colour.
    if (!key || (field != kDerivedShare && field != kDerivedChange))
        return "--";
    CString text;
    // The returned number is what counts; the text filled in beside it is not used.
    const double share = key->GetDoubleFieldString(159, text, 0);
    if (field == kDerivedShare)
        return share == kMissingDbl ? CString("--") : Format2(share);
    CString before;
    key->GetFieldString(177, before, 0);
    before.Trim();
    // Both forms of a missing earlier value must be caught here, since atof would read them as 0
    // and the whole share would appear as the change.
    if (share == kMissingDbl || before.IsEmpty() || before == "--")
        return "--";
    // Field 177 is scaled by 100 before the subtraction: a share of 12.50 and an earlier text of
    // "0.12" give 12.50 - 12.00 = "0.50".
    return Format2(share - 100 * std::atof(before.GetString()));
}

// Recomputes the text and stores it if it differs from the cached one; TRUE means it changed. A
// symbol with no cached text yet counts as changed, which is why ResetDerivedTexts can fill the
// caches beforehand.
BOOL CSectorIdxListWnd::UpdateDerivedText(CStockKey* key, int field)
{
    if (!key || (field != kDerivedShare && field != kDerivedChange))
        return FALSE;
    auto& map = field == kDerivedShare ? m_texts159 : m_texts1034;
    const CString id = key->GetID();
    const CString now = GetDerivedFieldText(key, field);
    auto it = map.find(id);
    if (it != map.end() && it->second.CompareNoCase(now) == 0)
        return FALSE;
    map[id] = now;
    return TRUE;
}

// Reads the cache only and computes nothing, so painting shows the text last stored by
// UpdateDerivedText. A symbol not cached yet shows "--".
CString CSectorIdxListWnd::GetDerivedText(int field, CStockKey* key) const
{
    if (!key || (field != kDerivedShare && field != kDerivedChange))
        return "--";
    const auto& map = field == kDerivedShare ? m_texts159 : m_texts1034;
    auto it = map.find(key->GetID());
    return it == map.end() ? CString("--") : it->second;
}

// With prime set, the caches are refilled at once and the results ignored, so no highlight starts.
// Without it they stay empty, and the next MarkDerivedChanges treats each derived text it looks at
// as new and marks it.
void CSectorIdxListWnd::ResetDerivedTexts(BOOL prime)
{
    m_texts159.clear();
    m_texts1034.clear();
    if (!prime)
        return;
    for (const CString& id : GetSymbols())
        if (CStockKey* key = GetStockKeyOf(id)) {
            UpdateDerivedText(key, kDerivedShare);
            UpdateDerivedText(key, kDerivedChange);
        }
}

// Compares the derived texts of all model rows, not just those in view, and starts a highlight
// where one changed. It relies on symbol b belonging to model row b. A field without a column is
// neither compared nor cached, because the column test comes first.
void CSectorIdxListWnd::MarkDerivedChanges()
{
    CQuoteTableModel* model = GetModel();
    if (GetSortBuffer().empty() || !model || model->GetRowCount() == 0 || GetTopRow() < 0)
        return;
    const auto& symbols = GetSymbols();
    for (int b = 0; b < model->GetRowCount() && b < static_cast<int>(symbols.size()); ++b) {
        CStockKey* key = GetStockKeyOf(symbols[static_cast<size_t>(b)]);
        if (!key)
            continue;
        // The model holds no derived columns: the list keeps their highlight.
        for (int field : {kDerivedShare, kDerivedChange})
            if (FindColumnOfField(field) >= 0 && UpdateDerivedText(key, field)) {
                // try_emplace keeps an existing entry, so marking one field does not wipe the
                // other's end time. Slot 0 belongs to the share and slot 1 to the change; 0 means
                // no mark.
                auto& ends = m_derivedMarks.try_emplace(key->GetID(), std::array<long long, 2>{0, 0}).first->second;
                // Ends are whole seconds and ExpireDerivedMarks needs end < now. A change at
                // second 100 stores 101 and can be cleared from second 102 on, so the highlight
                // lasts at least a full second.
                ends[field == kDerivedShare ? 0 : 1] = static_cast<long long>(std::time(nullptr)) + 1;
            }
    }
}

// Does not look at the clock: a mark counts until ExpireDerivedMarks zeroes it or
// ClearShownDerivedMarks removes it.
BOOL CSectorIdxListWnd::IsDerivedMarked(const CString& id, int field) const
{
    if (field != kDerivedShare && field != kDerivedChange)
        return FALSE;
    auto it = m_derivedMarks.find(id);
    return it != m_derivedMarks.end() && it->second[field == kDerivedShare ? 0 : 1] != 0;
}

// Zeroes the ends that have passed and repaints the rows in view that lost a mark. Returns TRUE if
// such a row was in view, even when its repaint was held back.
BOOL CSectorIdxListWnd::ExpireDerivedMarks(long long now)
{
    BOOL any = FALSE;
    // Without a window no row counts as visible, but the marks still run out.
    const int visible = GetSafeHwnd() ? GetVisibleRowCount() : 0;
    for (auto it = m_derivedMarks.begin(); it != m_derivedMarks.end();) {
        BOOL ended = FALSE;
        for (long long& end : it->second)
            if (end != 0 && end < now) {
                end = 0;
                ended = TRUE;
            }
        if (ended)
            for (int r = 0; r < visible; ++r)
                if (GetRowSymbol(GetTopRow() + r) == it->first) {
                    CSectorPaneWnd* pane = GetSectorPane();
                    // While the pane is busy with its page split the mark is dropped without a
                    // repaint; the row then loses its highlight whenever it is next painted.
                    if (!(pane && pane->IsPageSplitBusy()))
                        InvalidateRow(r, TRUE);
                    any = TRUE;
                }
        // An entry goes once both ends are zero. erase returns the next iterator, so the loop must
        // not advance a second time.
        it = it->second[0] == 0 && it->second[1] == 0 ? m_derivedMarks.erase(it) : std::next(it);
    }
    return any;
}

// Removes both marks of each symbol in view; symbols outside the view keep theirs until they
// expire. erase returns the number removed, so only rows that had an entry are repainted.
void CSectorIdxListWnd::ClearShownDerivedMarks()
{
    if (m_derivedMarks.empty() || !GetSafeHwnd())
        return;
    const int visible = GetVisibleRowCount();
    for (int r = 0; r < visible; ++r)
        if (m_derivedMarks.erase(GetRowSymbol(GetTopRow() + r)))
            InvalidateRow(r, TRUE);
}

// ---- sort and scroll protocol ----

void CSectorIdxListWnd::SetTopRow(int row)
{
    // The order matters: the base class moves the view first, and only then does
    // ClearShownDerivedMarks, which works from GetTopRow, drop the marks of the rows now in view.
    if (CSectorIdxInfo* info = Info())
        info->SaveTopRow(row);
    CSymbolPoolGridWnd::SetTopRow(row);
    ClearShownDerivedMarks();
}

// Forgets which column was clicked last but keeps the current column and order, so the next click
// on any column starts at order 1. The base method is called because the override below would set
// m_lastSorted again.
void CSectorIdxListWnd::ResetSortStates()
{
    m_lastSorted = -1;
    const int column = GetSortColumn();
    const int order = GetSortOrder();
    CSymbolPoolGridWnd::SetSortState(column, order);
}

// Also records the column as the last one clicked. After setting column 2 with order 1, a click on
// column 2 goes on to order 2 instead of starting over.
void CSectorIdxListWnd::SetSortState(int column, int order)
{
    CSymbolPoolGridWnd::SetSortState(column, order);
    m_lastSorted = column;
}

// Expects the clicked column to be the sort column already, while m_lastSorted still names the
// previous one; the difference between them tells a repeated click from a new column.
void CSectorIdxListWnd::SortByClickedColumn()
{
    BuildSortBuffer();
    // The column clicked last (per window) steps 1, 2, 0; another starts at 1.
    const int column = GetSortColumn();
    int order = 1;
    // Clicking column 3 four times from a fresh start gives 1, 2, 0, 1. If column 5 is clicked in
    // between, column 3 starts at 1 again.
    if (column == m_lastSorted)
        order = GetSortOrder() == 0 ? 1 : (GetSortOrder() == 1 ? 2 : 0);
    CSymbolPoolGridWnd::SetSortState(column, order);
    m_lastSorted = column;
    // Must follow the two assignments above, because SaveSortState reads the grid's current column
    // and order.
    SaveSortState(0);
    Resort();
}

// Refills the records in model order with the values and texts of all columns. A Resort has to
// follow to bring the rows back into sorted order, as both callers do. With no model rows the old
// records stay untouched.
void CSectorIdxListWnd::BuildSortBuffer()
{
    CQuoteTableModel* model = GetModel();
    if (!model || model->GetRowCount() < 1)
        return;
    const int rows = model->GetRowCount();
    auto& records = SortRecords();
    // Reallocates only when the row count changed; otherwise each record is overwritten in place.
    if (static_cast<int>(records.size()) != rows)
        records.assign(static_cast<size_t>(rows), SortRecord{});
    const auto& symbols = GetSymbols();
    double scale = 0;
    for (int i = 0; i < rows; ++i) {
        SortRecord& record = records[static_cast<size_t>(i)];
        record.modelRow = i;
        // A row beyond the symbols gets an empty id, which must not reach GetStockKeyOf: that
        // would return the first symbol's key and give this row another symbol's values.
        const CString id = i < static_cast<int>(symbols.size()) ? symbols[static_cast<size_t>(i)] : CString();
        CStockKey* key = id.IsEmpty() ? nullptr : GetStockKeyOf(id);
        if (key) {
            const int type = key->GetSymbolType();
            scale = type == 2 || type == 3 || type == 4 || type == 11 ? 10000.0 : key->GetField(128);
        }
        for (int j = 0; j < kMaxFields; ++j) {
            const int field = GetColumnFieldId(j);
            CString text;
            double value = kMissingDbl;
            // The derived fields are computed here from the key, not taken from the text caches,
            // so sorting does not depend on when the caches were last updated. The other fields
            // come from the model.
            if (!GetOwnSortCell(key, field, value, text))
                value = model->GetCellValue(static_cast<UINT>(i), field, scale, text);
            record.fields[static_cast<size_t>(j)] = field;
            record.values[static_cast<size_t>(j)] = ParseSortValue(field, value, text);
            record.texts[static_cast<size_t>(j)] = text;
        }
    }
}

// Sorts again by the unchanged column and order with fresh values. Unlike SortByClickedColumn it
// neither steps the order nor saves it.
void CSectorIdxListWnd::ApplySort()
{
    BuildSortBuffer();
    Resort();
}

// Stores the field id instead of the column index, so the saved sort still names the same content
// if the columns are rearranged. The parameter is ignored.
void CSectorIdxListWnd::SaveSortState(int)
{
    if (CSectorIdxInfo* info = Info())
        info->SaveSort(GetSortFieldIdOfColumn(), GetSortOrder());
}

// Hands back the state the grid already has; nothing is fetched from the information window.
void CSectorIdxListWnd::LoadSortState(int& column, int& order, int)
{
    column = GetSortColumn();
    order = GetSortOrder();
}

// ---- measuring and painting ----

int CSectorIdxListWnd::MeasureColumnWidth(int field, const CString& text)
{
    // Without settings, a font or a window nothing can be measured, and the result is 0.
    CSectorModeData* settings = GetModeData();
    CFontRef* digits = settings ? settings->GetFont(1) : nullptr;
    if (!digits || !GetSafeHwnd())
        return 0;
    CClientDC dc(this);
    // The width of one digit is the unit of padding. With a 7 pixel digit and a 40 pixel text, the
    // default gives 47, field 48 gives 54, and field 79 gives 45 (45.6 cut to a whole number).
    const int d = static_cast<int>(digits->CalcTextSizeCached(&dc, CString("0")).cx);
    auto width = [&](const CString& t) { return static_cast<int>(digits->CalcTextSize(&dc, t).cx); };
    switch (field) {
    case 2: return width(text) + width(GetRowMarkText(this));
    // Measured on a fixed pattern and not on the text, so this column keeps its width whatever it
    // shows.
    case 47: return static_cast<int>(digits->CalcTextSizeCached(&dc, CString("00:00:000")).cx);
    case 48: return width(text) + 2 * d;
    // One more digit of room when m_upDown is set, the flag that also turns on the change triangle
    // in DrawCell.
    case 78: return width(text) + (m_upDown ? 2 * d : d);
    case 79: case 199: case 200: case 201: case 225: return static_cast<int>(width(text) + 0.8 * d);
    default: return width(text) + d;
    }
}

// Draws the cached text right-aligned and puts the device context's font and colour back. Without
// a key or colour set it draws nothing.
void CSectorIdxListWnd::DrawDerivedCell(CDC* dc, CFontRef* font, CStockKey* key, const RECT& rect, int field)
{
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!dc || !font || !key || !scheme)
        return;
    CFont* old = dc->SelectObject(font->GetFont());
    CString text = GetDerivedText(field, key);
    COLORREF colour = scheme->GetColor(21);
    if (field == kDerivedChange) {
        // atof gives 0 for "--" as well as "0.00", so both keep the neutral colour. "0.30" is
        // drawn as "+0.30"; a negative text already carries its minus.
        const double v = std::atof(text.GetString());
        if (v > 0) {
            colour = scheme->GetColor(28);
            text = "+" + text;
        } else if (v < 0) {
            colour = scheme->GetColor(29);
        }
    }
    const COLORREF oldColour = dc->SetTextColor(colour);
    // Below this width not even one digit and an ellipsis fit, so the number is replaced
    // altogether.
    if (rect.right - rect.left < static_cast<int>(font->CalcTextSizeCached(dc, CString("8...")).cx))
        text = "...";
    RECT r = rect;
    dc->DrawText(text, &r, kCellFormat | DT_RIGHT);
    dc->SetTextColor(oldColour);
    dc->SelectObject(old);
}

// FALSE tells BuildSortBuffer to ask the model instead. A missing text is passed on as
// kMissingDbl, which keeps it distinct from a real 0.00. A null key is allowed and gives "--".
BOOL CSectorIdxListWnd::GetOwnSortCell(CStockKey* key, int field, double& value, CString& text)
{
    if (field != kDerivedShare && field != kDerivedChange)
        return FALSE;
    text = GetDerivedFieldText(key, field);
    value = text.CompareNoCase("--") == 0 ? kMissingDbl : std::atof(text.GetString());
    return TRUE;
}

int CSectorIdxListWnd::GetTextHeight()
{
    CSectorModeData* settings = GetModeData();
    CFontRef* font = settings ? settings->GetFont(0) : nullptr;
    return font ? font->GetHeight() : 0;
}

void CSectorIdxListWnd::DrawHeaderCell(int column, const RECT* cellRect, CDC* pDC)
{
    RECT cell{cellRect->left + 1, cellRect->top + 1, cellRect->right - 1, cellRect->bottom - 1};
    CColorSet* scheme = GetColorSetOfWnd(this);
    CSectorModeData* settings = GetModeData();
    CFontRef* font = settings ? settings->GetFont(0) : nullptr;
    if (!font || !scheme || column < 0 || column >= m_nColumnCount)
        return;
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    // Both widths are measured in the header font, and they decide when the title is replaced by
    // dots and how wide the sort triangle is.
    const int ellipsis = static_cast<int>(font->CalcTextSizeCached(pDC, CString("國...")).cx);
    const int charWidth = static_cast<int>(font->CalcTextSizeCached(pDC, CString("8")).cx);
    pDC->FillSolidRect(&cell, scheme->GetColor(50));
    CString text = m_columns[column].title;
    RECT title = cell;
    const int state = GetSortOrder();
    // Order 0 is the unsorted state, so the sort column shows a triangle only for orders 1 and 2.
    const bool sorted = column == GetSortColumn() && state != 0;
    if (m_columns[column].pressed) {
        // sunken only under the press itself
        if (column == m_nPressedColumn)
            pDC->Draw3dRect(&cell, scheme->GetColor(53), scheme->GetColor(52));
        if (sorted) {
            RECT mark{cell.left, cell.top + 2, cell.right - 3, cell.bottom - 5};
            mark.left = mark.right - charWidth;
            CDrawFunc::Draw3DTriangle(pDC, mark, state == 1 ? 0 : 1);
            // Takes the triangle's room off the title. With cell.right at 100 and an 8 pixel digit
            // the triangle spans 89 to 97 and the title ends at 86, three pixels before it.
            title.right -= mark.right - mark.left + 6;
            title.bottom += 1;
        }
    } else {
        pDC->Draw3dRect(&cell, scheme->GetColor(52), scheme->GetColor(53));
        if (sorted) {
            RECT mark{cell.left, cell.top + 2, cell.right - 3, cell.bottom - 7};
            mark.left = mark.right - charWidth;
            // In a very narrow column the triangle is left out, but the title still gives up the
            // room and then usually turns into dots below.
            if (mark.left > cell.left)
                CDrawFunc::Draw3DTriangle(pDC, mark, state == 1 ? 0 : 1);
            title.right -= mark.right - mark.left + 8;
            title.top += 2;
            title.bottom -= 1;
        }
    }
    // Tested after the triangle took its share, so a sorted column falls back to dots at a larger
    // width than an unsorted one.
    if (title.right - title.left < ellipsis)
        text = "...";
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(scheme->GetColor(56));
    pDC->DrawText(text, &title, kCellFormat | (IsTextField(GetColumnFieldId(column)) ? DT_LEFT : DT_RIGHT));
    // Text colour and background mode are set to fixed values, not to those found on entry, so a
    // caller must not count on its own surviving this call.
    pDC->SetTextColor(scheme->GetColor(20));
    pDC->SetBkMode(OPAQUE);
    pDC->SelectObject(oldFont);
}

// The row is counted from the top of the view, while the data row is GetTopRow() + row. Rows
// outside the view or past the data are left entirely unpainted.
void CSectorIdxListWnd::DrawRowCells(int row, const RECT* rowRect, CDC* pDC)
{
    const int visible = GetSafeHwnd() ? GetVisibleRowCount() : 0;
    if (GetSymbols().empty() || row < 0 || row >= visible || GetTopRow() < 0 || GetTopRow() + row >= GetRowCount())
        return;
    CColorSet* scheme = GetColorSetOfWnd(this);
    // Odd rows on the background, as in the other quote grids of the program
    // (entry 59 is the schemes' light highlight, under which texts do not read).
    pDC->FillSolidRect(rowRect, scheme ? scheme->GetColor(row % 2 == 0 ? 58 : 20) : RGB(0, 0, 0));
    CSectorModeData* settings = GetModeData();
    CFontRef* font = settings ? settings->GetFont(0) : nullptr;
    if (!font)
        return;
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    if (g_pSysParam && g_pSysParam->GetGridLineType() == 1) {
        const int width = rowRect->right - rowRect->left;
        // Each row draws only its bottom line, which also serves as the top line of the next; the
        // first row has none above it and draws its own.
        if (row == 0)
            pDC->FillSolidRect(rowRect->left, rowRect->top, width, 1, kGridLineColour);
        pDC->FillSolidRect(rowRect->left, std::max<int>(rowRect->bottom - 1, 0), width, 1, kGridLineColour);
    }
    // The cells come last because the background fill above would cover them.
    CGridBaseWnd::DrawRowCells(row, rowRect, pDC);
    pDC->SelectObject(oldFont);
}

void CSectorIdxListWnd::DrawCell(int row, int column, const RECT* cell, CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CSectorModeData* settings = GetModeData();
    const int field = GetColumnFieldId(column);
    // Fields 1 and 2 use font 0, the rest font 1. HitNameText measures the name with font 0 as
    // well; if they differed, the link area would not match the drawn name.
    CFontRef* font = settings ? settings->GetFont(field == 1 || field == 2 ? 0 : 1) : nullptr;
    // A cell reaching past the client's right edge is left out entirely, not drawn cut off.
    if (cell->right > client.right || !font || (cell->left == 0 && cell->right <= 1))
        return;
    CColorSet* scheme = GetColorSetOfWnd(this);
    const int lines = g_pSysParam ? g_pSysParam->GetGridLineType() : 0;
    // The last column actually on display, which need not be the last by index. Its right line has
    // to lie inside the cell.
    int last = 0;
    for (int c = 0; c < m_nColumnCount; ++c)
        if (m_columns[c].shown && m_columns[c].visible)
            last = c;
    if (lines == 1 || lines == 2) {
        const int height = cell->bottom - cell->top;
        if (column == 0)
            pDC->FillSolidRect(cell->left, cell->top, 1, height, kGridLineColour);
        // outside the cell, on its last pixel for the last column
        pDC->FillSolidRect(column == last ? cell->right - 1 : cell->right, cell->top, 1, height, kGridLineColour);
    }
    RECT text{cell->left + 1, cell->top + 1, cell->right - 1, cell->bottom - 1};
    // The text keeps a pixel free on each side, while the content area used for fills reaches up
    // to the vertical line so that no gap shows beside it.
    RECT content{cell->left + 1, cell->top + 1, cell->right, cell->bottom - 1};
    // With full grid lines the line above belongs to the previous row, so the fill may start at
    // the cell's top. Row 0 carries its own top line there and keeps the inset.
    if (lines == 1 && row != 0)
        content.top = cell->top;
    if (column == last)
        content.right -= 1;
    // From here on each early return has to restore the old background mode.
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // Three row numbers are in play: row counts within the view, display within the sorted list,
    // model within the unsorted data. With top row 10, row 3 is display row 13, which the sort may
    // map to model row 4.
    const int display = GetTopRow() + row;
    const int model = GetRowModelIndex(display);
    if (GetSymbols().empty() || display < 0 || display >= static_cast<int>(GetSymbols().size()) || model < 0) {
        pDC->SetBkMode(oldMode);
        return;
    }
    const CString id = GetRowSymbol(display);
    CStockKey* key = GetStockKeyOf(id);
    const BOOL bare = IsFullScreenBare(this);
    // Field 121 reads its text from the sorted rows; a row past the model's
    // rows, or sorted rows without that column, draw nothing.
    CString shown;
    if (field == 121 && !GetSortBuffer().empty()) {
        const int at = FindColumn(121);
        if (at < 0 || !GetModel() || display >= GetModel()->GetRowCount() ||
            display >= static_cast<int>(GetSortBuffer().size())) {
            pDC->SetBkMode(oldMode);
            return;
        }
        // The records are in sorted order, so they are indexed by the display row, not by the
        // model row.
        shown = GetSortBuffer()[static_cast<size_t>(display)].texts[static_cast<size_t>(at)];
    }
    // the row mark of the selected row
    if (column == 0) {
        const CString mark = GetRowMarkText(this);
        // Compared by model row, so the mark belongs to the selected symbol's data and not just to
        // a position on screen.
        const BOOL selected = GetSelectedAbsRow() >= 0 && GetSelectedAbsRow() < static_cast<int>(GetSymbols().size()) &&
                              GetRowModelIndex(GetSelectedAbsRow()) == model;
        CFont* old = pDC->SelectObject(font->GetFont());
        const int markWidth = mark.IsEmpty() ? 0 : static_cast<int>(font->CalcTextSizeCached(pDC, mark).cx);
        if (selected && !bare && !mark.IsEmpty() && scheme) {
            RECT at{text.left, text.top, text.left + markWidth, text.bottom};
            const COLORREF oldColour = pDC->SetTextColor(scheme->GetColor(57));
            pDC->DrawText(mark, &at, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            pDC->SetTextColor(oldColour);
        }
        // The shift applies to all rows, marked or not, so the names line up. HitNameText adds the
        // same width when it looks for the start of the name.
        text.left += markWidth;
        pDC->SelectObject(old);
    }
    if (field == kDerivedShare || field == kDerivedChange) {
        CFont* old = pDC->SelectObject(font->GetFont());
        const BOOL changed = IsDerivedMarked(id, field);
        // Chooses between two highlights: a filled background, drawn before the text so as not to
        // cover it, or a frame drawn after it. Without system parameters the fill is used.
        const BOOL fill = g_pSysParam ? g_pSysParam->GetShowDataUpdateBkClr() : TRUE;
        if (changed && fill && scheme)
            pDC->FillSolidRect(&content, scheme->GetColor(35));
        DrawDerivedCell(pDC, font, key, content, field);
        if (changed && !fill && scheme) {
            // The plus sign is added again here because the cache holds the text without it;
            // otherwise the frame would be too narrow for what DrawDerivedCell painted.
            CString drawn = GetDerivedText(field, key);
            if (field == kDerivedChange && std::atof(drawn.GetString()) > 0)
                drawn = "+" + drawn;
            const int width = static_cast<int>(font->CalcTextSizeCached(pDC, drawn).cx);
            // Two pixels wider than the text on the left, but held inside the cell: with
            // text.right at 149 and a 30 pixel text it starts at 117.
            RECT frame{std::max<int>(text.right - width - 2, text.left), text.top, text.right, text.bottom};
            CBrush brush(scheme->GetColor(60));
            pDC->FrameRect(&frame, &brush);
        }
        pDC->SelectObject(old);
        pDC->SetBkMode(oldMode);
        return;
    }
    QuoteCellPaint paint;
    paint.pWnd = this;
    paint.pDC = pDC;
    paint.pColorSet = scheme;
    paint.nField = field;
    // There can be more symbols than model rows, so the index is held to the last row: index 25 in
    // a model of 20 rows becomes 19. An empty model gives 0.
    paint.nDataRow = std::min(model, GetModel() ? std::max(GetModel()->GetRowCount() - 1, 0) : model);
    paint.pKey = key;
    paint.pRowIds = &GetSymbols();
    paint.rcText = text;
    paint.pFont = font;
    paint.rcCell = content;
    paint.nColumn = column;
    paint.nVisibleRow = row;
    paint.bSelected = row == GetSelectedRow();
    paint.pText = &shown;
    paint.pModel = GetModel();
    paint.bChangeTriangle = m_upDown;
    paint.bStatusMark = TRUE;
    paint.nHighlightStyle = g_pSysParam && !g_pSysParam->GetShowDataUpdateBkClr() ? 1 : 0;
    DrawQuoteFieldCell(paint);
    // the underline of the hovered name
    if (field == 2 && row == GetHoverRow() && scheme) {
        CFont* old = pDC->SelectObject(font->GetFont());
        // With no text to measure, the key's name is taken, or the symbol's caption if there is no
        // key.
        if (shown.IsEmpty())
            shown = key ? CString(key->GetName()) : GetSymbolCaption(id);
        // Limited to the text area, so the underline of a long, shortened name does not run into
        // the next column.
        const int width = std::min<int>(static_cast<int>(font->CalcTextSizeCached(pDC, shown).cx), text.right - text.left);
        pDC->FillSolidRect(text.left, text.bottom - 1, width, 1, GetSymbolNameColor(id, scheme));
        pDC->SelectObject(old);
    }
    pDC->SetBkMode(oldMode);
}

// Gives each visible row its own tool id, 100 + r, for cells of fields 1 and 2, and -1 everywhere
// else. The const_cast is there because the grid's measuring methods are not const.
INT_PTR CSectorIdxListWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    auto* self = const_cast<CSectorIdxListWnd*>(this);
    if (GetSymbols().empty() || point.y < self->GetHeaderHeight())
        return -1;
    int row = -1, column = -1;
    RECT cell{};
    if (!self->HitTest(point, &row, &column, &cell))
        return -1;
    const int field = GetColumnFieldId(column);
    if (field != 1 && field != 2)
        return -1;
    const int height = std::max(self->GetRowHeight(), 1);
    const int header = self->GetHeaderHeight();
    const int visible = self->GetVisibleRowCount();
    for (int r = 0; r < visible; ++r) {
        // With a 20 pixel header and 18 pixel rows, row 2 covers y from 56 up to but not including
        // 74.
        RECT at{cell.left, header + r * height, cell.right, header + (r + 1) * height};
        if (!::PtInRect(&at, point) || GetTopRow() + r >= static_cast<int>(GetSymbols().size()))
            continue;
        if (pTI) {
            pTI->hwnd = m_hWnd;
            pTI->uId = static_cast<UINT_PTR>(100 + r);
            pTI->rect = at;
            // Makes the tooltip ask for its text by notification, which OnToolTipText answers.
            pTI->lpszText = LPSTR_TEXTCALLBACK;
        }
        return 100 + r;
    }
    return -1;
}

BOOL CSectorIdxListWnd::OnToolTipText(UINT, NMHDR*, LRESULT* pResult)
{
    // Answered, without a text: the member list shows no tips.
    if (pResult)
        *pResult = 0;
    return TRUE;
}

void CSectorIdxListWnd::OnPaint()
{
    CSectorPaneWnd* pane = GetSectorPane();
    if (pane && pane->IsSplitterDragging())
        return;
    CGridBaseWnd::OnPaint();
}

void CSectorIdxListWnd::OnSize(UINT type, int cx, int cy)
{
    CGridBaseWnd::OnSize(type, cx, cy);
    // The base has taken the new size by now, so the clearing works on the rows visible
    // afterwards. Minimising or an empty size leaves the marks alone.
    if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) {
        ClearVisibleFlashes();
        ClearShownDerivedMarks();
    }
}

void CSectorIdxListWnd::OnTimer(UINT_PTR id)
{
    CQuoteTableModel* model = GetModel();
    CSectorPaneWnd* pane = GetSectorPane();
    if (id == kFlashTimer && model) {
        const CTime now = CTime::GetCurrentTime();
        const int visible = GetVisibleRowCount();
        // Only rows in view are examined; the model's marks of other rows stay until they are
        // scrolled in or cleared elsewhere.
        for (int r = 0; r < visible && GetTopRow() >= 0 && GetTopRow() + r < model->GetRowCount(); ++r) {
            const int index = GetRowModelIndex(GetTopRow() + r);
            if (index < 0 || index >= model->GetRowCount() || !model->FindRow(static_cast<UINT>(index)))
                break;
            BOOL cleared = FALSE;
            for (int c = 0; c < m_nColumnCount && c < kMaxFields; ++c) {
                const int field = GetColumnFieldId(c);
                CQuoteCellValue cell;
                // the mark's end (refresh time + 1 s) must lie before now
                if (model->GetCellMark(static_cast<UINT>(index), field) != 1 ||
                    !model->GetCell(static_cast<UINT>(index), field, cell) || !(cell.m_changeTime < now))
                    continue;
                // ClearCellMarks stands before the || so that it runs for each expired cell. The
                // other way round, the first success would skip the call for the remaining
                // columns.
                cleared = model->ClearCellMarks(static_cast<UINT>(index), model->FindColumn(field)) || cleared;
            }
            if (!pane)
                break;
            if (cleared && !pane->IsPageSplitBusy())
                InvalidateRow(r, TRUE);
        }
    }
    // Outside the block above because the derived marks live in this list and expire even without
    // a model.
    if (id == kFlashTimer)
        ExpireDerivedMarks(static_cast<long long>(std::time(nullptr)));
    CWnd::OnTimer(id);
}

// ---- mouse ----

BOOL CSectorIdxListWnd::HitNameText(CPoint point, const RECT& cell, int row)
{
    // Rebuilds the geometry of DrawCell: one pixel of inset, then the row mark, then the name.
    // With cell.left 0, a 10 pixel mark and a 48 pixel caption, x from 11 to 58 is on the name. A
    // change to the text position there must be made here too.
    const CString id = GetRowSymbol(GetTopRow() + row);
    CSectorModeData* settings = GetModeData();
    CFontRef* font = settings ? settings->GetFont(0) : nullptr;
    if (GetSymbols().empty() || id.IsEmpty() || !font || !GetSafeHwnd())
        return FALSE;
    CClientDC dc(this);
    const CString caption = GetSymbolCaption(id);
    const int start = cell.left + 1 + static_cast<int>(font->CalcTextSizeCached(&dc, GetRowMarkText(this)).cx);
    const int end = std::min<int>(cell.right, start + static_cast<int>(font->CalcTextSizeCached(&dc, caption).cx));
    return point.x >= start && point.x < end && point.y >= cell.top && point.y < cell.bottom;
}

void CSectorIdxListWnd::OnMouseMove(UINT flags, CPoint point)
{
    // Windows ends the tracking once it has sent WM_MOUSELEAVE, so it is requested anew on each
    // move; without it OnMouseLeave would not be called.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 1};
    ::TrackMouseEvent(&track);
    int row = -1, column = -1;
    RECT cell{};
    if (HitTest(point, &row, &column, &cell) && GetRowCount() > 0) {
        // The hover row is set only over the name's text. The click, double-click and menu
        // handlers test GetHoverRow, so this is what decides where the link works.
        const BOOL onName = GetColumnFieldId(column) == 2 && HitNameText(point, cell, row);
        if (onName && GetTopRow() + row < GetRowCount())
            SetHover(row, column);
        else
            SetHover(-1, -1);
        if (onName)
            SetHeaderHover(-1);
        return;
    }
    if (PtInHeader(point)) {
        SetHover(-1, -1);
        int header = -1;
        RECT rect{};
        SetHeaderHover(HeaderHitTest(point, &header, &rect) ? header : -1);
    }
    CGridBaseWnd::OnMouseMove(flags, point);
}

void CSectorIdxListWnd::OnMouseLeave()
{
    // Every hover (the name's row, any cell left, the header) ends with the
    // pointer's leave, wherever the cursor now lies; each is repainted.
    SetHover(-1, -1);
    SetHeaderHover(-1);
}

BOOL CSectorIdxListWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // WM_SETCURSOR carries no position, so the pointer is queried and converted to client
    // coordinates.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    int row = -1, column = -1;
    RECT cell{};
    // The frame is asked about the cell with TRUE, where the double-click passes FALSE. If it
    // accepts, returning TRUE ends the cursor handling, so the base does not set another cursor.
    if (HitTest(point, &row, &column, &cell) && column < kMaxFields && GetRowModelIndex(GetTopRow() + row) >= 0)
        if (CStockKey* key = GetStockKeyOf(GetRowSymbol(GetTopRow() + row)))
            if (auto* frame = dynamic_cast<IFrameOrderEntry*>(GetMainFrameOfWnd(this));
                frame && frame->OpenOrderEntry(key, GetColumnFieldId(column), TRUE))
                return TRUE;
    return CGridBaseWnd::OnSetCursor(wnd, hitTest, message);
}

BOOL CSectorIdxListWnd::OnMouseWheel(UINT, short delta, CPoint)
{
    CWnd* parent = GetParent();
    if (!parent)
        return FALSE;
    // The parent does the scrolling, by whole pages. Only the sign of delta matters: negative, the
    // wheel turned towards the user, pages down.
    parent->SendMessage(WM_VSCROLL, delta < 0 ? SB_PAGEDOWN : SB_PAGEUP, 0);
    return TRUE;
}

void CSectorIdxListWnd::OnLButtonDown(UINT flags, CPoint point)
{
    CSectorPaneWnd* pane = GetSectorPane();
    if (!pane)
        return;
    int row = -1, column = -1;
    RECT cell{};
    // A press outside the cells, such as on the header, is left to the base class.
    if (!HitTest(point, &row, &column, &cell)) {
        CGridBaseWnd::OnLButtonDown(flags, point);
        return;
    }
    // only the name link acts
    const int display = GetTopRow() + std::max(row, 0);
    // A press on any other part of a cell ends here and does not even move the selection.
    if (GetSymbols().empty() || column != 0 || GetHoverRow() < 0 || GetHoverRow() != row ||
        display >= static_cast<int>(GetSymbols().size()))
        return;
    SetSelectedRow(row);
    const CString id = GetRowSymbol(display).TrimRight();
    if (!IsFullScreenBare(this))
        pane->NotifyPageSymbol(id, FALSE, TRUE, CString(), -1);
    // The active symbol is saved before the window is told of the change.
    if (CSectorIdxInfo* info = Info()) {
        info->SaveActiveSymbol(id);
        info->OnActiveSymbolChanged(id);
    }
    CGridBaseWnd::OnLButtonDown(flags, point);
}

void CSectorIdxListWnd::OnLButtonUp(UINT flags, CPoint point)
{
    // The pressed header column becomes the sort column; the grid then tells
    // the information window, which sorts.
    int column = -1;
    RECT rect{};
    // The release counts only over the header column where the press began; letting go elsewhere
    // leaves the sort column alone. The base SetSortState is used so that m_lastSorted keeps the
    // previous column, which SortByClickedColumn compares with.
    if (IsHeaderPressed() && m_nPressedColumn >= 0 && m_nPressedColumn < m_nColumnCount &&
        m_columns[m_nPressedColumn].pressed && HeaderHitTest(point, &column, &rect) && column == m_nPressedColumn)
        CSymbolPoolGridWnd::SetSortState(column, GetSortOrder());
    CGridBaseWnd::OnLButtonUp(flags, point);
}

void CSectorIdxListWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    int row = -1, column = -1;
    RECT cell{};
    if (!HitTest(point, &row, &column, &cell)) {
        CGridBaseWnd::OnLButtonDblClk(flags, point);
        return;
    }
    CSectorPaneWnd* pane = GetSectorPane();
    if (!pane)
        return;
    const int display = GetTopRow() + row;
    // A double-click on the name notifies the page and stops; on any other cell it opens the order
    // entry for that cell's field.
    if (!GetSymbols().empty() && column == 0 && GetHoverRow() >= 0 && GetHoverRow() == row) {
        if (!IsFullScreenBare(this))
            pane->NotifyPageSymbol(GetRowSymbol(display).TrimRight(), TRUE, TRUE, CString(), 0);
        return;
    }
    // A display row without a model row gives no key, and then no order entry opens.
    CStockKey* key = GetRowModelIndex(display) >= 0 ? GetStockKeyOf(GetRowSymbol(display)) : nullptr;
    if (auto* frame = dynamic_cast<IFrameOrderEntry*>(GetMainFrameOfWnd(this)); frame && key && column < kMaxFields)
        frame->OpenOrderEntry(key, GetColumnFieldId(column), FALSE);
    CGridBaseWnd::OnLButtonDblClk(flags, point);
}

void CSectorIdxListWnd::OnContextMenu(CWnd* wnd, CPoint point)
{
    CSectorPaneWnd* pane = GetSectorPane();
    if (!pane)
        return;
    CPoint local = point;
    ScreenToClient(&local);
    int row = -1, column = -1;
    RECT cell{};
    const BOOL onCell = HitTest(local, &row, &column, &cell);
    if (!onCell && !PtInHeader(local))
        return;
    // Over the header, or with no name hovered, the default handling passes the message on to the
    // parent.
    if (!onCell || GetTopRow() + row >= GetRowCount() || GetHoverRow() < 0) {
        CWnd::OnContextMenu(wnd, point);   // the information window's menu
        return;
    }
    // While a name is hovered, the symbol menu opens only for that row and its first column.
    if (GetHoverRow() != row || column != 0 || GetRowCount() <= 0)
        return;
    CStockKey* key = GetStockKeyOf(GetRowSymbol(GetTopRow() + row));
    if (!key)
        return;
    // The main frame's commands of the symbol, then adding it to a list.
    std::unique_ptr<CMenu> menu(pane->BuildRowSymbolMenu(key, kCmdAddToList));
    const CString id = key->GetID();
    pane->SetMenuSymbol(id);
    if (!menu)
        return;
    pane->SetCurrentSymbol(key, nullptr, CString());
    CPoint at(cell.left, cell.bottom);
    ClientToScreen(&at);
    // The menu runs its own message loop, during which this list or the pane may be destroyed. The
    // handles are copied beforehand because afterwards even reading m_hWnd would touch a dead
    // object.
    HWND self = m_hWnd;
    HWND paneWnd = pane->GetSafeHwnd();
    // With TPM_RETURNCMD the chosen id is returned instead of being sent as a command; 0 means the
    // menu was dismissed.
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, pane);
    if (!::IsWindow(self) || !::IsWindow(paneWnd) || chosen == 0)
        return;
    // The menu symbol is set again before the command runs, since other messages were handled
    // while the menu was open.
    if (chosen == kCmdAddToList) {
        // the pane adds the menu's symbol to its list
        pane->SetMenuSymbol(id);
        pane->RunMenuCommand(chosen);
        return;
    }
    // The key is looked up afresh by id, because the earlier pointer may no longer be valid after
    // the menu's message loop. If the symbol is gone, or the lookup returns another one, the
    // command runs without a key.
    CStockKey* still = GetStockKeyOf(id);
    if (still && still->GetID() == id)
        pane->DispatchSymbolCommand(chosen, still);
    else
        pane->RunMenuCommand(chosen);
}
