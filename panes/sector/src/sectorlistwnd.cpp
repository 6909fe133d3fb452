// The member list of the sector pane: rows, share columns, bars, marks,
// columns, painting, scrolling, selection, cycling and the mouse and keys.
#include "panes/sector/sectorlistwnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/quotecell.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "common/base/sysparam.h"
#include "panes/sector/sectormodedata.h"
#include "panes/sector/sectorpanewnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The int constants from here to kEmptyBar, apart from kColumns, are entry numbers in the colour
// set and become a colour through Color(). kGridLine is different: it is a fixed RGB value, so
// grid lines keep their colour when the colour set changes.
constexpr int kBack = 20;
constexpr int kText = 21;
constexpr int kFlat = 27;
constexpr int kUp = 28;
constexpr int kDown = 29;
constexpr int kShareBar = 34;
constexpr int kMarkFill = 35;
constexpr int kHeaderBack = 50;
constexpr int kHeaderLight = 52;
constexpr int kHeaderDark = 53;
constexpr int kHeaderText = 56;
constexpr int kRowMark = 57;
constexpr int kEvenRow = 58;
constexpr int kMarkFrame = 60;
constexpr int kAxis = 73;
constexpr int kEmptyBar = 78;
constexpr COLORREF kGridLine = RGB(119, 120, 123);
// Highest column count the list can have: column 0, the eight table columns and the bar column.
// FlashCell, IsMarked and ExpireMarks index a row's marks up to this bound, so it has to agree
// with the size of that array.
constexpr int kColumns = 10;
// DT_NOPREFIX makes an ampersand in a name print as a character instead of underlining the next
// letter. DT_VCENTER works only together with DT_SINGLELINE.
constexpr UINT kCellFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
// Marks a missing integer field. The double columns use kNoValue for the same purpose, so a test
// has to use the constant of the array it reads.
constexpr int kMissing = QV_MISSING;

// Readings below -100000 count as missing too, so a change is drawn as "--" for those as well as
// for the exact missing value.
bool IsMissingChange(int v) { return v == kMissing || v < -100000; }
// Accepts -1000 to 1000 inclusive. FillBarValues multiplies the reading by 0.01, so the accepted
// range becomes -10.00 to 10.00 there.
bool IsMissingPercent(int v) { return v == kMissing || v < -1000 || v > 1000; }

// Time in whole seconds. Marks are stamped and expired with this clock, so their life is not exact
// to the millisecond.
long long Now() { return static_cast<long long>(CTime::GetCurrentTime().GetTime()); }

// DrawRowCells draws horizontal lines for type 1, and DrawCell draws vertical lines for types 1
// and 2. With no system parameters the result is 0, which draws neither.
int GridLineType() { return g_pSysParam ? g_pSysParam->GetGridLineType() : 0; }
// Chooses how a marked cell looks: TRUE fills its background, FALSE draws a frame around it.
BOOL MarkFilled() { return g_pSysParam && g_pSysParam->GetShowDataUpdateBkClr(); }

// Without a font object the text is measured in whatever font the DC currently holds, so the
// result then depends on what the caller has selected.
int TextWidth(CDC* dc, CFontRef* font, const CString& text)
{
    return font ? font->CalcTextSizeCached(dc, text).cx : dc->GetTextExtent(text).cx;
}

} // namespace

// A fresh row shows "--" in its text fields and holds kMissing in its numbers, so it can be
// painted before any quote has been read.
CSectorMemberRow::CSectorMemberRow()
    : name("--"), time("--"), price("--"), change("--"), changeValue(kMissing), percent("--"),
      percentValue(kMissing), volume(kMissing)
{
}

BEGIN_MESSAGE_MAP(CSectorMemberListWnd, CGridBaseWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CONTEXTMENU()
    ON_BN_CLICKED(CSectorMemberListWnd::kCycleButtonId, OnCycleButton)
END_MESSAGE_MAP()

CSectorMemberListWnd::CSectorMemberListWnd() = default;
CSectorMemberListWnd::~CSectorMemberListWnd() = default;

// Returns 0 on success and -1 when the grid, the scroll bar or the button cannot be made. The
// timers start last, because the cycle handler asks the scroll bar whether it is visible.
int CSectorMemberListWnd::Create(CWnd* parent, const RECT& rect, UINT id)
{
    if (!CreateGrid(parent, rect, id))
        return -1;
    CColorSetUtil* scheme = GetColorSet();
    const int style = scheme ? scheme->GetStyle() : 1;
    if (!m_scrollBar.Create(nullptr, nullptr, 0x50000301, CRect(0, 0, 0, 0), this, kScrollBarId, nullptr, style))
        return -1;
    if (!m_cycleButton.Create("", 0x50000302, CRect(0, 0, 0, 0), this, kCycleButtonId))
        return -1;
    m_cycleButton.InitBitmap(57, CSize(16, 16), style);
    // A tip window that cannot be made only leaves the button without its tip.
    if (m_tip.Create(this))
        m_tip.AddTool(&m_cycleButton, CStrUtil::LoadResourceString(43671));
    // Both controls stay hidden until LayoutScrollBar finds more rows than fit.
    m_scrollBar.ShowWindow(SW_HIDE);
    m_cycleButton.ShowWindow(SW_HIDE);
    SetResizable(FALSE);
    SetTimer(kMarkTimer, 100, nullptr);
    // Three seconds is the starting interval. SetCycle sets the same timer id again, which
    // replaces this interval instead of adding a second timer.
    SetTimer(kCycleTimer, 3000, nullptr);
    return 0;
}

void CSectorMemberListWnd::OnPaint()
{
    // While the pane drags a splitter the list does not paint itself.
    CSectorPaneWnd* pane = GetPane();
    if (pane && pane->IsSplitterDragging()) {
        // The update region has to be cleared even though nothing is drawn. Otherwise Windows
        // would keep sending WM_PAINT for as long as the splitter is dragged.
        ValidateRect(nullptr);
        return;
    }
    CGridBaseWnd::OnPaint();
}

BOOL CSectorMemberListWnd::PreTranslateMessage(MSG* pMsg)
{
    // The tip control has to see the mouse messages before they are dispatched to the button. The
    // handle is tested because Create carries on when the tip window could not be made.
    if (m_tip.GetSafeHwnd())
        m_tip.RelayEvent(pMsg);
    return CGridBaseWnd::PreTranslateMessage(pMsg);
}

void CSectorMemberListWnd::OnDestroy()
{
    if (m_tip.GetSafeHwnd())
        m_tip.DestroyWindow();
    KillTimer(kMarkTimer);
    KillTimer(kCycleTimer);
    KillTimer(kHoverTimer);
    CWnd::OnDestroy();
}

// Gives null when the parent is not a sector pane, so callers test the result. The settings and
// the stock keys are both reached through this cast.
CSectorPaneWnd* CSectorMemberListWnd::GetPane() const { return dynamic_cast<CSectorPaneWnd*>(GetParent()); }

CSectorModeData* CSectorMemberListWnd::GetSettings() const
{
    CSectorPaneWnd* pane = GetPane();
    return pane ? pane->GetSettings() : nullptr;
}

// Takes a display row, counted from the top of the whole list and not from the top of the window.
CStockKey* CSectorMemberListWnd::KeyOf(int row) const
{
    CSectorPaneWnd* pane = GetPane();
    return pane ? pane->GetSectorKey(row) : nullptr;
}

COLORREF CSectorMemberListWnd::Color(int entry) const
{
    CColorSetUtil* scheme = GetColorSet();
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

// The bar column needs both the chart switch and layout 1. SetFixedColumns and SetupColumns both
// ask here, which keeps their column counts equal at 9 or 10.
BOOL CSectorMemberListWnd::HasBarColumn()
{
    CSectorModeData* settings = GetSettings();
    return settings && settings->GetShowChart() && settings->GetLayout() == 1;
}

int CSectorMemberListWnd::VisibleRows() { return GetSafeHwnd() ? GetVisibleRowCount() : 0; }

// ---- rows ----

void CSectorMemberListWnd::SetRowCount(int count)
{
    // A negative count becomes 0. The row vector and the three value arrays are resized together,
    // because the loops elsewhere index them all up to m_count.
    m_count = std::max(count, 0);
    m_rows.assign(static_cast<size_t>(m_count), CSectorMemberRow());
    for (auto& v : m_values)
        v.assign(static_cast<size_t>(m_count), kNoValue);
    ResetRows();
    // Only the row number falls back to 0. m_selectedIndex keeps its value, so a later
    // FindSelectedRow can find the same sector again in the new rows.
    if (m_selectedRow >= m_count)
        m_selectedRow = 0;
}

// Clears contents but keeps the sizes. Marks go too, since each row is replaced by a fresh one.
void CSectorMemberListWnd::ResetRows()
{
    for (CSectorMemberRow& r : m_rows)
        r = CSectorMemberRow();
    for (auto& v : m_values)
        std::fill(v.begin(), v.end(), kNoValue);
    std::fill(std::begin(m_barValues), std::end(m_barValues), 0.0);
    m_barScale = 0;
}

const CSectorMemberRow* CSectorMemberListWnd::GetRow(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

double CSectorMemberListWnd::GetColumnValue(int array, int row) const
{
    // A bad array or row gives 0 and not kNoValue, so a caller cannot tell it from a real zero and
    // should pass valid indexes.
    if (array < 0 || array > 2 || row < 0 || row >= static_cast<int>(m_values[array].size()))
        return 0;
    return m_values[array][static_cast<size_t>(row)];
}

double CSectorMemberListWnd::GetBarValue(int row) const
{
    // Bars live in a fixed array, so rows from kBarCapacity on read as 0 however long the list is.
    return row >= 0 && row < kBarCapacity ? m_barValues[row] : 0;
}

// Reads one row's quote fields into text and numbers. The numbers are kept beside the text because
// colours, the arrow and the change text width are decided from them. The share and bar arrays are
// filled separately.
void CSectorMemberListWnd::FillRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    CSectorMemberRow& r = m_rows[static_cast<size_t>(row)];
    CStockKey* key = KeyOf(row);
    // With no key the row goes back to its placeholders, which also drops its marks.
    if (!key) {
        r = CSectorMemberRow();
        return;
    }
    CSectorPaneWnd* pane = GetPane();
    const BOOL valid = key->IsQuoteValid();
    r.name = key->GetName();
    if (r.name.IsEmpty())
        r.name = "--";
    key->GetFieldString(47, r.time, pane && pane->GetBenchmarkKey(0) ? 1 : 0);
    if (r.time.IsEmpty())
        r.time = "--";
    // The price text is taken only from a valid quote with a value above 0, so an untraded price
    // of 0 shows as "--" and not as a number.
    if (valid && key->GetField(48) > 0)
        key->GetFieldString(48, r.price, 0);
    else
        r.price = "--";
    if (valid) {
        // The call delivers the formatted text through r.change and returns the raw number. The
        // raw number then decides whether the text is replaced by "--" or "0.00".
        r.changeValue = key->GetFieldString(78, r.change, 1);
        if (IsMissingChange(r.changeValue))
            r.change = "--";
        else if (r.changeValue == 0)
            r.change = "0.00";
    } else {
        r.change = "--";
        r.changeValue = kMissing;
    }
    r.percentValue = key->GetFieldString(79, r.percent, 2);
    // The percent has been read regardless of validity, so an invalid quote has both its text and
    // its number overwritten here.
    if (!valid) {
        r.percent = "--";
        r.percentValue = kMissing;
    }
    // An out-of-range reading loses its text but keeps its raw number in percentValue. DrawCell
    // looks at the text when it picks the colour.
    if (IsMissingPercent(r.percentValue))
        r.percent = "--";
    r.volume = key->GetField(52);
}

void CSectorMemberListWnd::FillAllRows()
{
    for (int i = 0; i < m_count; ++i)
        FillRow(i);
}

// Returns TRUE for a row outside the list, as there is nothing to refresh, and FALSE when there is
// no key or no rows. The key is only tested for null; FillRow looks up its own key from the row
// number.
BOOL CSectorMemberListWnd::IsRowUnchanged(CStockKey* key, int row)
{
    if (!key || m_rows.empty())
        return FALSE;
    if (row < 0 || row >= m_count)
        return TRUE;
    // This must be a copy, not a reference, because FillRow overwrites the row in place. Putting
    // it back later also restores the marks.
    const CSectorMemberRow old = m_rows[static_cast<size_t>(row)];
    FillRow(row);
    const CSectorMemberRow& now = m_rows[static_cast<size_t>(row)];
    const BOOL same = old.name == now.name && old.time == now.time && old.price == now.price &&
                      old.change == now.change && old.percent == now.percent && old.volume == now.volume;
    // Comparing must not change the row: the caller refreshes it when needed.
    m_rows[static_cast<size_t>(row)] = old;
    return same;
}

// Shares are filled only when the first benchmark has a valid quote. Group "2" needs a valid
// second benchmark as well.
BOOL CSectorMemberListWnd::BenchmarksValid()
{
    CSectorPaneWnd* pane = GetPane();
    CSectorModeData* settings = GetSettings();
    if (!pane || !settings)
        return FALSE;
    CStockKey* first = pane->GetBenchmarkKey(0);
    if (!first || !first->IsQuoteValid())
        return FALSE;
    if (settings->GetGroupIdx().CompareNoCase("2") == 0) {
        CStockKey* second = pane->GetBenchmarkKey(1);
        return second && second->IsQuoteValid();
    }
    return TRUE;
}

void CSectorMemberListWnd::FillShareRow(int row)
{
    if (row < 0 || row >= m_count)
        return;
    // Set first, so that each early return below leaves the cell as "--" instead of an outdated
    // share.
    m_values[0][static_cast<size_t>(row)] = kNoValue;
    if (!BenchmarksValid())
        return;
    CStockKey* key = KeyOf(row);
    if (!key || !key->IsQuoteValid())
        return;
    CString text;
    // The returned double only tells whether there is a value; -2147483648.0 means none. The
    // stored number is parsed from the formatted text.
    if (key->GetDoubleFieldString(159, text, 0) != -2147483648.0)
        m_values[0][static_cast<size_t>(row)] = std::atof(text.GetString());
}

void CSectorMemberListWnd::FillShareColumn()
{
    for (int i = 0; i < m_count; ++i)
        FillShareRow(i);
}

// Fills array 1, which column 7 shows and the share change is computed from. Unlike FillShareRow
// it asks for neither valid benchmarks nor a valid quote.
void CSectorMemberListWnd::FillField177Column()
{
    for (int i = 0; i < m_count; ++i) {
        m_values[1][static_cast<size_t>(i)] = kNoValue;
        CStockKey* key = KeyOf(i);
        if (!key)
            continue;
        // The previous day's share as a fraction: times 100 it is a percent
        // like column 6's.
        CString text;
        const int got = key->GetFieldString(177, text, 0);
        text.Trim();
        // A return of 0, an empty text and "--" all leave the entry at kNoValue. Otherwise a text
        // of "0.1234" is stored as 12.34.
        if (got != 0 && !text.IsEmpty() && text != "--")
            m_values[1][static_cast<size_t>(i)] = std::atof(text.GetString()) * 100;
    }
}

void CSectorMemberListWnd::FillShareChangeRow(int row)
{
    if (row < 0 || row >= m_count)
        return;
    const auto r = static_cast<size_t>(row);
    m_values[2][r] = kNoValue;
    // If array 0 is zero in every row, no change is computed. Without this test each row would
    // show its whole earlier share as a loss.
    const bool any = std::any_of(m_values[0].begin(), m_values[0].end(), [](double v) { return v != 0; });
    if (any && m_values[0][r] != kNoValue && m_values[1][r] != kNoValue)
        m_values[2][r] = m_values[0][r] - m_values[1][r];
}

void CSectorMemberListWnd::FillShareChangeColumn()
{
    for (int i = 0; i < m_count; ++i)
        FillShareChangeRow(i);
}

// Chooses the number behind each bar by the chart type: 1 takes the percent field, 2 the share and
// 3 the share change. Types 2 and 3 copy from m_values, so those arrays have to be current before
// this runs. Missing values become 0, which is drawn as an empty bar.
void CSectorMemberListWnd::FillBarValues()
{
    std::fill(std::begin(m_barValues), std::end(m_barValues), 0.0);
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    const int type = settings->GetType();
    // The list may be longer than the fixed bar array, so the rows beyond its end are left without
    // a bar.
    const int n = std::min(m_count, kBarCapacity);
    for (int i = 0; i < n; ++i) {
        const auto r = static_cast<size_t>(i);
        double v = 0;
        if (type == 1) {
            CStockKey* key = KeyOf(i);
            CString text;
            const int percent = key ? key->GetFieldString(79, text, 0) : kMissing;
            // Turns the integer reading into a percent: 250 becomes 2.5.
            v = IsMissingPercent(percent) ? 0 : percent * 0.01;
        } else if (type == 2) {
            v = m_values[0][r] == kNoValue ? 0 : m_values[0][r];
        } else if (type == 3) {
            v = m_values[2][r] == kNoValue ? 0 : m_values[2][r];
        }
        m_barValues[i] = v;
    }
}

// The largest absolute value sets the scale for both directions. Values of 2, -5 and 3 give 5, so
// the -5 bar gets the full length. When all are zero the scale stays 0 and DrawBarCell avoids
// dividing by it.
void CSectorMemberListWnd::UpdateBarScale()
{
    m_barScale = 0;
    const int n = std::min(m_count, kBarCapacity);
    for (int i = 0; i < n; ++i)
        m_barScale = std::max(m_barScale, std::fabs(m_barValues[i]));
}

// Counts characters, not pixels. DrawCell multiplies the count by a digit's width to place the up
// and down arrows in one line for all rows.
void CSectorMemberListWnd::UpdateChangeTextWidth()
{
    m_changeWidth = 0;
    for (int i = 0; i < m_count; ++i) {
        const CSectorMemberRow& r = m_rows[static_cast<size_t>(i)];
        CStockKey* key = KeyOf(i);
        if (key && key->IsQuoteValid() && !IsMissingChange(r.changeValue))
            m_changeWidth = std::max(m_changeWidth, r.change.GetLength());
    }
}

// Feeds the width of column 0 in MeasureColumn. Length is counted in CString units, not pixels,
// and among names of equal length the last one wins.
void CSectorMemberListWnd::UpdateLongestName()
{
    m_longestName.Empty();
    for (const CSectorMemberRow& r : m_rows)
        if (r.name != "--" && r.name.GetLength() >= m_longestName.GetLength())
            m_longestName = r.name;
}

// The order matters: rows and shares come first, then the share changes made from them, then the
// bars made from those, and last the scale. Array 1 is not reloaded here, so FillField177Column
// has to have run for the share change to have a value.
void CSectorMemberListWnd::RefreshAll(BOOL refill)
{
    if (refill)
        FillAllRows();
    FillShareColumn();
    FillShareChangeColumn();
    FillBarValues();
    UpdateLongestName();
    UpdateBarScale();
    UpdateChangeTextWidth();
}

void CSectorMemberListWnd::RefreshRow(int row, BOOL refill)
{
    if (refill)
        FillRow(row);
    FillShareRow(row);
    FillShareChangeRow(row);
    // One new value can change the largest bar, so the bars and their scale are rebuilt for the
    // whole list even though one row was refreshed. The longest name is left as it was.
    FillBarValues();
    UpdateBarScale();
    UpdateChangeTextWidth();
}

// Replaces just the names and leaves quotes, marks and shares alone. The longest name is measured
// again, but the columns keep their widths until the next LayoutColumns.
void CSectorMemberListWnd::RefreshNames()
{
    for (int i = 0; i < m_count; ++i) {
        CStockKey* key = KeyOf(i);
        CString name = key ? key->GetName() : CString();
        m_rows[static_cast<size_t>(i)].name = name.IsEmpty() ? CString("--") : name;
    }
    UpdateLongestName();
}

// ---- marks ----

BOOL CSectorMemberListWnd::FlashCell(int row, int column)
{
    // Column -1 stands for the whole row, which is why the lower bound is -1 and not 0.
    if (m_rows.empty() || row < 0 || row >= m_count || column < -1 || column >= kColumns)
        return FALSE;
    // Only rows on screen are marked. A change in a row that is scrolled out leaves no mark to
    // appear later.
    const int visible = row - m_topRow;
    if (visible < 0 || visible >= VisibleRows())
        return FALSE;
    // Column 0 skips this test because LayoutColumns always shows it.
    if (column > 0 && (column >= GetColumnCount() || !IsColumnShown(column)))
        return FALSE;
    // ExpireMarks clears a mark once its expiry lies before the present second. A mark set in
    // second 100 expires at 101 and goes off at the first tick in second 102, so it lasts between
    // one and two seconds.
    const long long expiry = Now() + 1;
    CSectorMemberRow& r = m_rows[static_cast<size_t>(row)];
    if (column == -1) {
        for (auto& m : r.marks)
            m = {expiry, TRUE};
        RepaintVisibleRow(visible);
    } else {
        r.marks[column] = {expiry, TRUE};
        RepaintCell(visible, column);
    }
    return TRUE;
}

BOOL CSectorMemberListWnd::IsMarked(int row, int column) const
{
    const CSectorMemberRow* r = GetRow(row);
    return r && column >= 0 && column < kColumns && r->marks[column].on;
}

// Runs from the 100 ms mark timer. Marks in rows off screen are switched off too, but without a
// repaint.
void CSectorMemberListWnd::ExpireMarks(long long now)
{
    CSectorPaneWnd* pane = GetPane();
    const int visible = VisibleRows();
    for (int row = 0; row < m_count; ++row) {
        CSectorMemberRow& r = m_rows[static_cast<size_t>(row)];
        for (int c = 0; c < kColumns; ++c) {
            if (!r.marks[c].on || r.marks[c].expiry >= now)
                continue;
            r.marks[c].on = FALSE;
            if (row < m_topRow || row - m_topRow >= visible)
                continue;
            // While the pane reports its split as busy, the repaint is only noted with the pane.
            // The mark itself is already off, so a later paint shows the right state.
            if (pane && pane->IsPageSplitBusy())
                pane->SetRepaintPending(TRUE);
            else
                RepaintCell(row - m_topRow, c);
        }
    }
}

void CSectorMemberListWnd::RepaintVisibleRow(int visible)
{
    RECT rect;
    if (!GetSafeHwnd() || !GetRowRect(visible, &rect))
        return;
    InvalidateRect(&rect, FALSE);
    // Paints at once instead of waiting for the message loop, so a caller has to finish changing
    // its state before calling this.
    UpdateWindow();
}

void CSectorMemberListWnd::RepaintCell(int visible, int column)
{
    RECT rect;
    // A hidden or squeezed column can have an empty rectangle, and there is nothing to repaint
    // then.
    if (!GetSafeHwnd() || !GetCellRect(visible, column, &rect) || ::IsRectEmpty(&rect))
        return;
    InvalidateRect(&rect, FALSE);
    UpdateWindow();
}

// ---- columns ----

int CSectorMemberListWnd::GetTextHeight()
{
    CSectorModeData* settings = GetSettings();
    CFontRef* font = settings ? settings->GetFont(0) : nullptr;
    return font ? font->GetHeight() : 16;
}

void CSectorMemberListWnd::UpdateTextHeight()
{
    CSectorModeData* settings = GetSettings();
    CFontRef* font = settings ? settings->GetFont(0) : nullptr;
    if (!font || !GetSafeHwnd())
        return;
    CClientDC dc(this);
    // The row height comes from a full-width character, so rows have room for Chinese names as
    // well as digits.
    SetRowTextHeight(font->CalcTextSize(&dc, CString("國")).cy);
}

void CSectorMemberListWnd::SetFixedColumns()
{
    // Equals the number of columns that SetupColumns adds, one first column plus eight, and one
    // more for the bars.
    const int fixed = HasBarColumn() ? 10 : 9;
    SetFixedColumnCount(fixed);
    SetScrollColumn(fixed);
}

// Adds the columns with starting widths; LayoutColumns measures them again and decides which are
// shown. Returns FALSE when there are no settings or no window.
BOOL CSectorMemberListWnd::SetupColumns()
{
    CSectorModeData* settings = GetSettings();
    if (!settings || !GetSafeHwnd())
        return FALSE;
    CFontRef* font = settings->GetFont(0);
    CClientDC dc(this);
    const int c = font ? TextWidth(&dc, font, "x") : 7;
    const int wide = font ? TextWidth(&dc, font, "國") / 2 : 7;
    CRect client;
    GetClientRect(&client);
    const bool bar = HasBarColumn() != FALSE;
    const int reserve = m_count > VisibleRows() ? kStripWidth : 0;
    const int d = bar ? 30 * wide : 0;
    const int k = bar ? 9 : 8;
    // The space left after the strip, the bar column and the first column is divided by 9 with
    // bars and by 8 without. The lower bound of 0 keeps a narrow window from giving negative
    // widths.
    const int each = std::max(0, (client.Width() - reserve - d - 8 * c) / k);
    const UINT first = settings->GetNationalIndex() ? 62697 : 40302;
    AddColumn(CStrUtil::LoadResourceString(first), 8 * c);
    for (int i = 1; i <= 8; ++i)
        AddColumn(CStrUtil::LoadResourceString(40302 + static_cast<UINT>(i)), each);
    if (bar) {
        const int type = settings->GetType();
        // Types 1 to 3 give titles 40311 to 40313. Any other type uses the title of type 1.
        const UINT title = type >= 1 && type <= 3 ? 40310 + static_cast<UINT>(type) : 40311;
        AddColumn(CStrUtil::LoadResourceString(title), d);
    }
    return TRUE;
}

// Finds the width a column would like from a sample text, not from the live quotes, so columns do
// not shift as numbers change. The settings are used without a test, so callers have to check them
// first, as LayoutColumns does.
int CSectorMemberListWnd::MeasureColumn(CDC* dc, int column)
{
    CSectorModeData* settings = GetSettings();
    CFontRef* text = settings->GetFont(0);
    CFontRef* digit = settings->GetFont(1);
    CString sample;
    switch (column) {
    case 0:
        // Lists of 8 and 19 rows use a fixed sample for the name. Other lists use the longest
        // name, or the first sample while no name is known.
        if (m_count == 8)
            sample = "國國國國(8)";
        else if (m_count == 19)
            sample = "國國國國國國";
        else
            sample = m_longestName.IsEmpty() ? CString("國國國國(8)") : m_longestName;
        break;
    case 1: sample = "99:99:990"; break;  // the quote library's times carry seconds
    case 2: case 5: sample = "9999.99"; break;
    case 3: case 4: case 6: case 7: case 8: sample = "99.990"; break;
    case 9: sample = "國國國國國0"; break;
    default: sample = "國國國國"; break;
    }
    const int inText = TextWidth(dc, text, sample);
    const int inDigit = TextWidth(dc, digit, sample);
    // The wider of the two fonts is taken, because names are drawn in the text font and the other
    // cells in the digit font. The 4 pixels leave room around the text, which DrawCell insets by
    // one pixel on each side.
    int width = std::max(inText, inDigit) + 4;
    // The arrow in front of the change is as wide as one "x", so that much is added when arrows
    // are switched on.
    if (column == 3 && settings->GetShowUpDownSymbol())
        width += TextWidth(dc, inText >= inDigit ? text : digit, "x");
    // Each name is indented by the width of the cursor mark, whether its row carries the mark or
    // not.
    if (column == 0)
        width += TextWidth(dc, text, GetRowMarkText(this));
    return width;
}

// Measures the columns, decides from the settings which to show, drops some if the window is too
// narrow and hands out the space left over. The base class turns the widths into positions, so its
// call has to come last.
void CSectorMemberListWnd::LayoutColumns()
{
    CSectorModeData* settings = GetSettings();
    if (!settings || !GetSafeHwnd() || GetColumnCount() == 0) {
        CGridBaseWnd::LayoutColumns();
        return;
    }
    CClientDC dc(this);
    const int n = GetColumnCount();
    std::vector<int> widths(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        widths[static_cast<size_t>(i)] = MeasureColumn(&dc, i);
        m_columns[i].shown = FALSE;
    }
    m_columns[0].shown = TRUE;
    if (settings->GetLayout() == 1 && n == 10)
        m_columns[9].shown = TRUE;
    // Setting i - 1 belongs to column i. With the table switched off, columns 1 to 8 stay hidden
    // and just the name and any bars remain.
    if (settings->GetShowTable())
        for (int i = 1; i <= 8 && i < n; ++i)
            m_columns[i].shown = settings->GetShowField(i - 1) ? TRUE : FALSE;
    CRect client;
    GetClientRect(&client);
    // In bare full screen the strip is placed outside the client area, so no width is kept for it.
    const bool strip = m_count > VisibleRows() && !IsInBareFullScreen();
    int need = strip ? kStripWidth : 0;
    for (int i = 0; i < n; ++i)
        if (m_columns[i].shown)
            need += widths[static_cast<size_t>(i)];
    // The first entry goes first and column 2, the price, is given up last. Columns 0 and 9 are
    // not listed and so are never dropped. With a width of 300 and a need of 380, dropping column
    // 1 at 50 and column 3 at 45 brings the need to 285 and the loop stops.
    static const int kDropOrder[] = {1, 3, 4, 5, 8, 7, 6, 2};
    for (int c : kDropOrder) {
        if (client.Width() >= need)
            break;
        if (c >= n || !m_columns[c].shown)
            continue;
        m_columns[c].shown = FALSE;
        need -= widths[static_cast<size_t>(c)];
    }
    const int shown = static_cast<int>(std::count_if(m_columns, m_columns + n, [](const Column& c) { return c.shown; }));
    if (shown == 1) {
        for (int i = 0; i < n; ++i)
            if (m_columns[i].shown)
                widths[static_cast<size_t>(i)] = client.Width() - (strip ? kStripWidth : 0);
    } else {
        int spread = 0;
        // Columns 0 and 1 are not counted. The spare width goes to the columns from 2 on, and the
        // remainder goes to column 0 so that no pixel is lost. A spare of 23 over 4 columns gives
        // each 5 and column 0 the other 3.
        for (int i = 2; i < n; ++i)
            spread += m_columns[i].shown ? 1 : 0;
        const int spare = client.Width() - need;
        if (spread > 0) {
            for (int i = 2; i < n; ++i)
                if (m_columns[i].shown)
                    widths[static_cast<size_t>(i)] += spare / spread;
            widths[0] += spare % spread;
        } else {
            // With no shown column from 2 on, the name takes all the spare width.
            widths[0] += spare;
        }
    }
    // The spare width is negative when even the undroppable columns do not fit, so widths are held
    // at 0 or more.
    for (int i = 0; i < n; ++i)
        m_columns[i].width = std::max(widths[static_cast<size_t>(i)], 0);
    CGridBaseWnd::LayoutColumns();
}

// ---- painting ----

void CSectorMemberListWnd::DrawBackground(CDC* pDC, const RECT* area)
{
    pDC->FillSolidRect(area, Color(kBack));
}

void CSectorMemberListWnd::DrawHeader(const RECT* header, CDC* pDC, RECT update)
{
    pDC->FillSolidRect(header, Color(kHeaderBack));
    for (int i = 0; i < GetColumnCount(); ++i) {
        const Column& c = m_columns[i];
        RECT met;
        // Cells outside the area being updated are skipped.
        if (c.shown && c.visible && ::IntersectRect(&met, &c.rect, &update))
            DrawHeaderCell(i, &c.rect, pDC);
    }
}

void CSectorMemberListWnd::DrawHeaderCell(int column, const RECT* cell, CDC* pDC)
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    CFontRef* font = settings->GetFont(0);
    CFont* oldFont = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    RECT inner{cell->left + 1, cell->top + 1, cell->right - 1, cell->bottom - 1};
    pDC->FillSolidRect(&inner, Color(kHeaderBack));
    // The bar title is loaded again at each draw, so a changed chart type shows up without
    // rebuilding the columns.
    if (column == 9 && GetColumnCount() == 10) {
        const int type = settings->GetType();
        if (type >= 1 && type <= 3)
            m_columns[9].title = CStrUtil::LoadResourceString(40310 + static_cast<UINT>(type));
    }
    // Taken after the font is selected, since the width of "8" depends on it. It sizes the sort
    // mark and decides whether the cell is wide enough for a border.
    const int narrow = pDC->GetTextExtent(CString("8")).cx;
    const int width = cell->right - cell->left;
    if (width > 2 * narrow && m_columns[column].pressed && column == m_nPressedColumn)
        pDC->Draw3dRect(cell, Color(kHeaderDark), Color(kHeaderLight));
    else if (width > narrow)
        pDC->Draw3dRect(cell, Color(kHeaderLight), Color(kHeaderDark));
    RECT title{cell->left + 3, cell->top, cell->right - 3, cell->bottom};
    // The triangle takes the right end and the title stops 6 pixels before it. With a right edge
    // of 100 and a digit width of 7, the mark spans 90 to 97 and the title ends at 84.
    if (column == m_sortColumn && settings->GetSortType() > 0) {
        RECT mark{cell->right - 3 - narrow, cell->top + 2, cell->right - 3, cell->bottom - 5};
        CDrawFunc::Draw3DTriangle(pDC, mark, settings->GetSortType() == 1 ? 0 : 1);
        title.right = mark.left - 6;
    }
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = pDC->SetTextColor(Color(kHeaderText));
    CString text = m_columns[column].title;
    // If not even one full-width character plus dots would fit, the title becomes plain dots.
    if (pDC->GetTextExtent(CString("國...")).cx > title.right - title.left)
        text = "...";
    const UINT align = column == 0 ? DT_LEFT : column == 9 ? DT_CENTER : DT_RIGHT;
    pDC->DrawText(text, &title, kCellFormat | align);
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
    if (oldFont)
        pDC->SelectObject(oldFont);
}

void CSectorMemberListWnd::DrawRowCells(int row, const RECT* rowRect, CDC* pDC)
{
    if (m_topRow + row >= m_count)
        return;
    // Odd rows on the background, as in the other quote grids of the program.
    pDC->FillSolidRect(rowRect, Color(row % 2 ? kBack : kEvenRow));
    if (GridLineType() == 1) {
        // Each row draws its bottom line, so only the first row needs a line on top as well.
        if (row == 0)
            pDC->FillSolidRect(rowRect->left, rowRect->top, rowRect->right - rowRect->left, 1, kGridLine);
        pDC->FillSolidRect(rowRect->left, rowRect->bottom - 1, rowRect->right - rowRect->left, 1, kGridLine);
    }
    CSectorModeData* settings = GetSettings();
    CFontRef* font = settings ? settings->GetFont(0) : nullptr;
    CFont* oldFont = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    CGridBaseWnd::DrawRowCells(row, rowRect, pDC);
    if (oldFont)
        pDC->SelectObject(oldFont);
}

CString CSectorMemberListWnd::FormatVolume(int value)
{
    if (value == kMissing)
        return "--";
    // Hundredths of ten-thousands: half a hundredth added, the integer
    // division truncating toward zero (-12345 gives -1.22).
    const long long hundredths = (static_cast<long long>(value) + 50) / 100;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(hundredths) * 0.01);
    return buf;
}

// The sign is chosen before rounding, so 0.004 gives "+0.00" and -0.004 gives "-0.00". Exactly
// zero has no sign.
CString CSectorMemberListWnd::FormatShareChange(double value)
{
    char buf[32];
    if (value == kNoValue)
        return "--";
    if (value > 0)
        std::snprintf(buf, sizeof buf, "+%.2f", value);
    else if (value < 0)
        std::snprintf(buf, sizeof buf, "-%.2f", -value);
    else
        std::snprintf(buf, sizeof buf, "%.2f", value);
    return buf;
}

// Draws one bar from a vertical axis. Type 2 puts the axis near the left edge, and the other types
// put it in the middle so that losses can run to the left.
void CSectorMemberListWnd::DrawBarCell(CDC* dc, const RECT& rect, double value, double scale)
{
    CSectorModeData* settings = GetSettings();
    if (!settings || value == kNoValue)
        return;
    const int type = settings->GetType();
    const int axis = type == 2 ? rect.left + 5 : (rect.left + rect.right) / 2;
    // The axis starts 4 pixels above the cell to bridge the gap to the row above, giving one
    // unbroken line down the list. The header's bottom edge limits it so that the first row does
    // not draw into the header.
    int top = rect.top - 4;
    RECT header;
    GetHeaderRect(&header);
    top = std::max(top, static_cast<int>(header.bottom) + 1);
    dc->FillSolidRect(axis, top, 1, rect.bottom - top, Color(kAxis));
    const int height = rect.bottom - rect.top;
    const int barTop = rect.top + height / 4;
    const int barBottom = rect.bottom - height / 4;
    const int half = (rect.right - rect.left) / 2;
    // The largest value reaches half the cell width, also for type 2. In a cell from 0 to 200 with
    // a scale of 5, a value of -2.5 gives -50 and the bar runs from 50 to 100; 2.5 gives a bar
    // from 101 to 150.
    const int length = scale > 0 ? static_cast<int>(value * half / scale) : 0;
    COLORREF colour = type == 2 ? Color(kShareBar) : value > 0 ? Color(kUp) : Color(kDown);
    if (value > 0) {
        // The bar begins one pixel right of the axis, so a length of 0 or 1 leaves nothing to
        // fill.
        if (axis + length > axis + 1)
            dc->FillSolidRect(CRect(axis + 1, barTop, axis + length, barBottom), colour);
    } else if (value < 0) {
        dc->FillSolidRect(CRect(axis + length, barTop, axis, barBottom), colour);
    } else {
        dc->Draw3dRect(CRect(axis, barTop, axis + 2, barBottom), Color(kEmptyBar), Color(kEmptyBar));
    }
}

// Draws in layers: grid lines, mark fill, text or bar, and the mark frame on top. The row passed
// in is counted from the top of the window, so m_topRow is added before any data is read.
void CSectorMemberListWnd::DrawCell(int row, int column, const RECT* cellRect, CDC* pDC)
{
    CSectorModeData* settings = GetSettings();
    CSectorPaneWnd* pane = GetPane();
    const int display = m_topRow + row;
    const CSectorMemberRow* r = GetRow(display);
    if (!settings || !pane || !r)
        return;
    CFontRef* text = settings->GetFont(0);
    CFontRef* digit = settings->GetFont(1);
    RECT cell{cellRect->left + 1, cellRect->top + 1, cellRect->right - 1, cellRect->bottom - 1};
    const int lines = GridLineType();
    if (lines == 1 || lines == 2) {
        const bool last = column == GetColumnCount() - 1;
        // The line lies just outside the cell, except in the last column, where it is moved inside
        // so that it stays within the row.
        pDC->FillSolidRect(last ? cellRect->right - 1 : cellRect->right, cellRect->top, 1,
                           cellRect->bottom - cellRect->top, kGridLine);
        if (column == 0)
            pDC->FillSolidRect(cellRect->left, cellRect->top, 1, cellRect->bottom - cellRect->top, kGridLine);
    }
    const BOOL marked = r->marks[column].on;
    // The fill is limited to columns 2 to 8, so a marked name or time does not change its
    // background in this mode. The frame drawn near the end has no such limit.
    if (MarkFilled() && marked && column >= 2 && column <= 8)
        pDC->FillSolidRect(&cell, Color(kMarkFill));
    pDC->SetBkMode(TRANSPARENT);
    // The symbol and change colour functions need a CColorSet. When the cast gives null, the plain
    // text colour is used.
    auto* scheme = dynamic_cast<CColorSet*>(GetColorSet());
    CFontRef* font = column == 0 ? text : digit;
    CFont* oldFont = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    CString shown;
    COLORREF colour = Color(kText);
    UINT align = DT_RIGHT;
    // A missing change gets the text colour, while a true zero gets the flat colour.
    auto changeColour = [&](int v) {
        return IsMissingChange(v) ? Color(kText) : v > 0 ? Color(kUp) : v < 0 ? Color(kDown) : Color(kFlat);
    };
    switch (column) {
    case 0: {
        align = DT_LEFT;
        const CString mark = GetRowMarkText(this);
        const int markWidth = mark.IsEmpty() ? 0 : pDC->GetTextExtent(mark).cx;
        if (row == m_cursorRow && !mark.IsEmpty()) {
            pDC->SetTextColor(Color(kRowMark));
            pDC->DrawText(mark, &cell, kCellFormat | DT_LEFT);
        }
        // Done for each row, with or without the cursor mark, so names line up. UpdateHover adds
        // the same width when it decides whether the mouse is on a name.
        cell.left += markWidth;
        CString id;
        pane->GetSectorID(display, id);
        colour = scheme ? GetSymbolNameColor(id, scheme) : Color(kText);
        shown = r->name;
        // Underlines the name in its own colour while the mouse is on it. The line is cut at the
        // cell edge when the name is longer.
        if (m_hoverOn && row == m_hoverRow) {
            const int w = std::min<int>(pDC->GetTextExtent(shown).cx, cell.right - cell.left);
            pDC->FillSolidRect(cell.left, cell.bottom - 1, w, 1, colour);
        }
        break;
    }
    case 1: shown = r->time; break;
    case 2:
        shown = r->price;
        colour = changeColour(r->changeValue);
        break;
    case 3:
        shown = IsMissingChange(r->changeValue) ? CString("--") : r->change;
        colour = changeColour(r->changeValue);
        if (settings->GetShowUpDownSymbol() && !IsMissingChange(r->changeValue) && r->changeValue != 0) {
            const int narrow = TextWidth(pDC, digit, "8");
            const int avg = TextWidth(pDC, text, "x");
            const int h = std::max(GetTextHeight() - 1, 2);
            const int top = (cell.top + cell.bottom - h) / 2;
            // All arrows are placed by the longest change text, so they form a straight column.
            // With 5 characters of 7 pixels and an arrow of 6, the arrow starts 41 pixels from the
            // right edge.
            const int left = cell.right - (m_changeWidth * narrow + avg);
            const BOOL up = r->changeValue > 0;
            CDrawFunc::DrawTriangle(pDC, CRect(left, top, left + avg, top + h), up, Color(up ? kUp : kDown));
        }
        break;
    case 4: {
        shown = r->percent;
        CStockKey* key = KeyOf(display);
        colour = shown == "--" || !scheme || !key ? Color(kText) : GetChangeColor(key, scheme);
        break;
    }
    case 5: shown = FormatVolume(r->volume); break;
    case 6: case 7: {
        // Columns 6 and 7 read arrays 0 and 1; column 8 below reads array 2.
        const double v = GetColumnValue(column - 6, display);
        if (v == kNoValue) {
            shown = "--";
        } else {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f", v);
            shown = buf;
        }
        break;
    }
    case 8: {
        const double v = GetColumnValue(2, display);
        shown = FormatShareChange(v);
        colour = v == kNoValue || v == 0 ? Color(kText) : v > 0 ? Color(kUp) : Color(kDown);
        break;
    }
    case 9:
        if (display < kBarCapacity)
            DrawBarCell(pDC, cell, m_barValues[display], m_barScale);
        break;
    default: break;
    }
    if (column != 9) {
        const int room = cell.right - cell.left;
        // Text that is too wide is normally shortened by DT_END_ELLIPSIS. If there is no room even
        // for the first character and the dots, the cell shows plain dots in the text colour, so
        // no up or down colour suggests a value.
        if (pDC->GetTextExtent(shown).cx > room) {
            const CString test = column == 0 ? "國..." : column == 3 ? "國8..." : "8...";
            if (pDC->GetTextExtent(test).cx > room) {
                shown = "...";
                colour = Color(kText);
            }
        }
        pDC->SetTextColor(colour);
        pDC->DrawText(shown, &cell, kCellFormat | align);
    }
    if (!MarkFilled() && marked)
        CDrawFunc::DrawChartBorder(pDC, *cellRect, Color(kMarkFrame));
    if (oldFont)
        pDC->SelectObject(oldFont);
    // The DC is left with these fixed values, not with those it had on entry, so drawing that
    // follows has to set its own colour and mode.
    pDC->SetTextColor(Color(kBack));
    pDC->SetBkMode(OPAQUE);
}

// Draws the list into another DC, such as a printer's. The two child windows are not part of
// OnDraw, so each is printed on its own at its place in the list.
void CSectorMemberListWnd::PrintTo(CDC* dc, int factor)
{
    if (!dc || !GetSafeHwnd())
        return;
    OnDraw(dc);
    if (m_count > VisibleRows()) {
        CRect r;
        m_cycleButton.GetWindowRect(&r);
        ScreenToClient(&r);
        const CPoint origin = dc->GetViewportOrg();
        // The position within the list is scaled by factor, a percentage: a left edge of 300 with
        // a factor of 200 moves the origin by 600. The origin is put back at the end.
        dc->SetViewportOrg(origin.x + r.left * factor / 100, origin.y + r.top * factor / 100);
        m_cycleButton.Printing(dc);
        m_scrollBar.GetWindowRect(&r);
        ScreenToClient(&r);
        dc->SetViewportOrg(origin.x + r.left * factor / 100, origin.y + r.top * factor / 100);
        m_scrollBar.Printing(dc);
        dc->SetViewportOrg(origin);
    }
}

// ---- heights and scrolling ----

int CSectorMemberListWnd::GetMinimumHeight() { return GetHeaderHeight() + 2 * GetRowHeight(); }

int CSectorMemberListWnd::GetFullHeight() { return GetHeaderHeight() + m_count * GetRowHeight(); }

BOOL CSectorMemberListWnd::NeedsScrollBar() { return VisibleRows() < m_count; }

// Stores the top row and also writes it to the settings, from where SelectSymbol reads it again.
// It neither repaints nor moves the scroll bar; that is left to the caller.
void CSectorMemberListWnd::SetTopRow(int row)
{
    m_topRow = std::max(row, 0);
    if (CSectorModeData* settings = GetSettings())
        settings->SetScreenStart(0, static_cast<UINT>(m_topRow));
}

// Keeps the last page full: 25 rows with a page of 10 allow a top row from 0 to 15. When
// everything fits the result is 0.
int CSectorMemberListWnd::ClampTopRow(int row)
{
    const int page = VisibleRows();
    return std::clamp(row, 0, std::max(m_count - page, 0));
}

void CSectorMemberListWnd::UpdateScrollInfo()
{
    const int page = VisibleRows();
    if (!GetSafeHwnd())
        return;
    const BOOL show = m_count - 1 >= page && page > 0;
    m_scrollBar.ShowWindow(show ? SW_SHOW : SW_HIDE);
    m_cycleButton.ShowWindow(show ? SW_SHOW : SW_HIDE);
    m_scrollInfo.cbSize = sizeof m_scrollInfo;
    m_scrollInfo.fMask = SIF_ALL;
    m_scrollInfo.nMin = 0;
    m_scrollInfo.nMax = std::max(m_count - 1, 0);
    m_scrollInfo.nPage = static_cast<UINT>(std::max(page, 0));
    // After the list shrinks or the window grows, the top row may lie too far down. With 25 rows,
    // a page of 10 and a top of 20, it is moved to 15. This must precede nPos, which copies the
    // corrected value.
    if (m_scrollInfo.nMax >= page && page > 0 && m_topRow + page > m_scrollInfo.nMax + 1)
        SetTopRow(m_scrollInfo.nMax - page + 1);
    m_scrollInfo.nPos = m_topRow;
    m_scrollBar.SetScrollInfo(&m_scrollInfo, TRUE);
}

BOOL CSectorMemberListWnd::LayoutScrollBar()
{
    if (!GetSafeHwnd())
        return FALSE;
    CRect client;
    GetClientRect(&client);
    if (VisibleRows() < m_count) {
        // In bare full screen the strip is moved just past the right edge instead of being hidden.
        // Its window still counts as visible, so cycling and ScrollToSelection, which test that,
        // go on working.
        const int x = IsInBareFullScreen() ? client.Width() : client.Width() - kStripWidth;
        m_scrollBar.MoveWindow(x, 0, kStripWidth, std::max(client.Height() - kStripWidth, 0));
        const int w = client.Width() < kStripWidth ? 0 : kStripWidth;
        const int h = client.Height() < kStripWidth ? 0 : kStripWidth;
        m_cycleButton.MoveWindow(x, client.Height() - kStripWidth, w, h);
        m_scrollBar.ShowWindow(SW_SHOW);
        m_cycleButton.ShowWindow(SW_SHOW);
        // Called after the controls are shown, because it hides them again when not even one row
        // fits.
        UpdateScrollInfo();
        return TRUE;
    }
    m_scrollBar.ShowWindow(SW_HIDE);
    m_cycleButton.ShowWindow(SW_HIDE);
    m_cycleButton.MoveWindow(0, 0, 0, 0);
    // With all rows in view the list starts at row 0 again, and this is stored in the settings
    // too.
    SetTopRow(0);
    return FALSE;
}

// Moves the view and not the selection. The cursor row is worked out again from the selected row
// and may fall outside the window, in which case the mark is not seen until the row comes back.
void CSectorMemberListWnd::ScrollTo(int row)
{
    const int page = VisibleRows();
    if (page <= 0 || m_count == 0)
        return;
    row = ClampTopRow(row);
    if (row != m_topRow) {
        SetTopRow(row);
        Invalidate(FALSE);
    }
    m_selectedRow = std::min(m_selectedRow, m_count - 1);
    const int cursor = m_selectedRow - m_topRow;
    if (cursor != m_cursorRow)
        SetCursorRow(cursor);
}

void CSectorMemberListWnd::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    const int page = VisibleRows();
    int top = m_topRow;
    switch (code) {
    case SB_LINEUP: top = std::max(top - 1, 0); break;
    case SB_LINEDOWN: if (top + page < m_count) ++top; break;
    case SB_PAGEUP: top = std::max(top - page, 0); break;
    case SB_PAGEDOWN:
        // The last page stays full: 25 rows, a page of 10 and a top of 10 first give 20, which is
        // then brought back to 15.
        top = std::min(top + page, m_count - 1);
        if (top + page > m_count)
            top = std::max(m_count - page, 0);
        break;
    case SB_THUMBPOSITION: top = static_cast<int>(pos); break;
    // Other codes, dragging the thumb among them, do nothing; the list moves when the thumb is
    // released.
    default: return;
    }
    if (top < m_count && top != m_topRow) {
        m_scrollBar.SetScrollPos(top, TRUE);
        ScrollTo(top);
    }
}

void CSectorMemberListWnd::OnSize(UINT nType, int cx, int cy)
{
    CGridBaseWnd::OnSize(nType, cx, cy);
    // A minimised or empty window has no room for rows, and laying it out would lose the stored
    // top row.
    if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0)
        return;
    LayoutScrollBar();
    // The new height changes the page, so the top row is clamped again and the cursor row
    // recalculated.
    ScrollTo(m_topRow);
}

// ---- selection ----

int CSectorMemberListWnd::FindSelectedRow()
{
    CSectorPaneWnd* pane = GetPane();
    m_selectedRow = 0;
    if (!pane)
        return 0;
    for (int r = 0; r < m_count; ++r)
        if (pane->GetListIndex(r) == m_selectedIndex) {
            m_selectedRow = r;
            break;
        }
    return m_selectedRow;
}

void CSectorMemberListWnd::SetCursorRow(int visible)
{
    CSectorPaneWnd* pane = GetPane();
    const int old = m_cursorRow;
    // Set before the repaints below, because they paint at once and DrawCell compares each row
    // with it. The old row is repainted to remove the mark and the new one to draw it.
    m_cursorRow = visible;
    const int display = visible + m_topRow;
    if (pane && display >= 0 && display < m_count) {
        m_selectedRow = display;
        m_selectedIndex = pane->GetListIndex(display);
    }
    RepaintVisibleRow(old);
    RepaintVisibleRow(visible);
}

// Returns TRUE when the cursor moved within the window. At the top edge it only moves the
// selection to the row above and returns FALSE; the caller then scrolls, and ScrollTo puts the
// cursor on the new row.
BOOL CSectorMemberListWnd::MoveCursorUp()
{
    CSectorPaneWnd* pane = GetPane();
    if (m_cursorRow > 0) {
        SetCursorRow(m_cursorRow - 1);
        return TRUE;
    }
    const int display = m_topRow - 1;
    if (pane && display >= 0) {
        m_selectedRow = display;
        m_selectedIndex = pane->GetListIndex(display);
    }
    return FALSE;
}

BOOL CSectorMemberListWnd::MoveCursorDown()
{
    CSectorPaneWnd* pane = GetPane();
    if (m_cursorRow + 1 < VisibleRows()) {
        SetCursorRow(m_cursorRow + 1);
        return TRUE;
    }
    // The first row below the window. It becomes the selection, and the caller's line scroll
    // brings it into view.
    const int display = m_topRow + VisibleRows();
    if (pane && display < m_count) {
        m_selectedRow = display;
        m_selectedIndex = pane->GetListIndex(display);
    }
    return FALSE;
}

void CSectorMemberListWnd::ScrollToSelection()
{
    if (!m_scrollBar.IsWindowVisible())
        return;
    const int page = VisibleRows();
    // A row below the page becomes the last one shown: row 30 with a page of 10 gives a top of 21.
    // A row above becomes the first one shown. Going through WM_VSCROLL moves the thumb along with
    // the list.
    const int target = m_selectedRow >= m_topRow + page ? m_selectedRow - page + 1 : m_selectedRow;
    SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, target), 0);
}

void CSectorMemberListWnd::SyncSelection()
{
    FindSelectedRow();
    const int page = VisibleRows();
    if (m_selectedRow >= m_topRow && m_selectedRow < m_topRow + page)
        SetCursorRow(std::clamp(m_selectedRow - m_topRow, 0, std::max(page - 1, 0)));
    else
        ScrollToSelection();
}

void CSectorMemberListWnd::SelectVisibleRow(int row)
{
    if (m_count > 0 && row != -1 && row + m_topRow < m_count)
        SetCursorRow(row);
}

// Selects the row of a symbol, ignoring case, without notifying the page. If the symbol is empty
// or not in the list, the sector with list index 0 is selected and stored as the active symbol.
void CSectorMemberListWnd::SelectSymbol(const CString& id)
{
    CSectorPaneWnd* pane = GetPane();
    CSectorModeData* settings = GetSettings();
    if (!pane)
        return;
    int found = -1;
    if (!id.IsEmpty())
        for (int r = 0; r < m_count && found < 0; ++r) {
            CString rowId;
            if (pane->GetSectorID(r, rowId) && rowId.CompareNoCase(id) == 0)
                found = r;
        }
    if (found >= 0) {
        m_selectedRow = found;
        m_selectedIndex = pane->GetListIndex(found);
    } else {
        m_selectedIndex = 0;
        FindSelectedRow();
        CString first;
        pane->GetSectorID(m_selectedRow, first);
        if (settings)
            settings->SetActiveSymbolID(0, first);
    }
    const int start = settings ? static_cast<int>(settings->GetScreenStart(0)) : 0;
    ScrollTo(start);
    // ScrollTo returns early when no row fits or the list is empty, so the cursor row is set here
    // as well.
    m_cursorRow = m_selectedRow - m_topRow;
}

// Tells the page which symbol is selected, with open telling whether to open it. previousIndex has
// to be read before the selection changes, or the comparison below would find no difference.
void CSectorMemberListWnd::PublishSelection(BOOL open, int previousIndex)
{
    CSectorPaneWnd* pane = GetPane();
    if (!pane || m_selectedRow < 0 || m_selectedRow >= m_count)
        return;
    CString id;
    if (!pane->GetSectorID(m_selectedRow, id) || id.IsEmpty())
        return;
    m_selectedSymbol = id;
    pane->NotifyPageSymbol(id, open, TRUE, CString(), -1);
    // The pane hears of the sector only when the selection moved to another
    // one (the selection may also have been set by the pane without a notice).
    if (m_selectedIndex != previousIndex) {
        pane->SetActiveSectorIndex(m_selectedRow);
        if (CSectorModeData* settings = GetSettings())
            settings->SetActiveSymbolID(0, id);
    }
}

// ---- cycling ----

void CSectorMemberListWnd::SetCycle(BOOL on, int seconds)
{
    m_cycling = on ? TRUE : FALSE;
    if (m_cycleButton.GetSafeHwnd())
        m_cycleButton.SetCheck(m_cycling ? 1 : 0);
    if (GetSafeHwnd())
        SetTimer(kCycleTimer, static_cast<UINT>(std::max(seconds, 1)) * 1000, nullptr);
}

void CSectorMemberListWnd::LoadCycleSettings()
{
    if (CSectorModeData* settings = GetSettings())
        SetCycle(settings->GetCycleMode(), settings->GetCycleSec());
}

void CSectorMemberListWnd::OnCycleButton()
{
    m_cycling = !m_cycling;
    m_cycleButton.SetCheck(m_cycling ? 1 : 0);
    if (CSectorModeData* settings = GetSettings())
        settings->SetCycleMode(m_cycling ? 1 : 0);
    // A click leaves the focus on the button, so it is handed back to the pane.
    if (CWnd* pane = GetParent())
        pane->SetFocus();
}

void CSectorMemberListWnd::ApplyColorSetChange()
{
    if (CColorSetUtil* scheme = GetColorSet())
        m_scrollBar.ColorSetChange(scheme->GetStyle());
}

// ---- timers ----

void CSectorMemberListWnd::OnTimer(UINT_PTR id)
{
    if (id == kMarkTimer) {
        // During a drag nothing expires. The marks stay on and go at the first tick after the drag
        // ends.
        if (!IsDragging())
            ExpireMarks(Now());
        return;
    }
    if (id == kCycleTimer) {
        if (!m_cycling || !m_scrollBar.IsWindowVisible())
            return;
        const int page = VisibleRows();
        // Turns one page, shows a full last page and then starts over. With 25 rows and a page of
        // 10 the top row goes 0, 10, 15 and back to 0.
        int next = m_topRow + page;
        if (next > m_count - 1)
            next = 0;
        else if (next + page > m_count - 1)
            next = std::max(m_count - page, 0);
        m_scrollBar.SetScrollPos(next, TRUE);
        SetTopRow(next);
        ScrollTo(next);
        // Needed because SetTopRow has already stored the new row, so ScrollTo sees no change and
        // does not repaint.
        Invalidate(FALSE);
        return;
    }
    // Mouse moves stop arriving once the pointer leaves the window, so the hover is checked by
    // timer too. This test covers the whole name cell, while UpdateHover also checks the width of
    // the text.
    if (id == kHoverTimer) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        RECT cell;
        if (!m_hoverOn || !GetCellRect(m_hoverRow, 0, &cell) || !::PtInRect(&cell, point))
            EndHover();
    }
}

// ---- mouse and keys ----

void CSectorMemberListWnd::EndHover()
{
    if (!m_hoverOn)
        return;
    KillTimer(kHoverTimer);
    // The state is cleared before the repaint, since RepaintCell paints at once and DrawCell would
    // otherwise draw the underline again.
    const int old = m_hoverRow;
    m_hoverOn = FALSE;
    m_hoverRow = -1;
    RepaintCell(old, 0);
}

void CSectorMemberListWnd::UpdateHover(CPoint point)
{
    CSectorPaneWnd* pane = GetPane();
    CSectorModeData* settings = GetSettings();
    int row = -1;
    int column = -1;
    RECT cell;
    bool onName = false;
    if (pane && settings && GetColumnCount() > 0 && point.x > m_columns[0].rect.left &&
        point.x < m_columns[0].rect.right && HitTest(point, &row, &column, &cell) && column == 0 &&
        m_topRow + row < m_count) {
        CClientDC dc(this);
        CFontRef* font = settings->GetFont(0);
        const int mark = TextWidth(&dc, font, GetRowMarkText(this));
        const CSectorMemberRow* r = GetRow(m_topRow + row);
        const int width = r ? TextWidth(&dc, font, r->name) : 0;
        // The hot area is the name itself and not the whole cell. With the cell at 0, a mark of 10
        // and a name of 60 pixels, x from 10 to 70 counts.
        onName = point.x >= cell.left + mark && point.x < cell.left + 1 + mark + width;
    }
    if (!onName) {
        EndHover();
        return;
    }
    // Still on the same name, so nothing is repainted and the timer is not restarted.
    if (m_hoverOn && row == m_hoverRow)
        return;
    EndHover();
    m_hoverRow = row;
    m_hoverOn = TRUE;
    SetTimer(kHoverTimer, 500, nullptr);
    RepaintCell(row, 0);
}

void CSectorMemberListWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    UpdateHover(point);
    CGridBaseWnd::OnMouseMove(nFlags, point);
}

BOOL CSectorMemberListWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CSectorPaneWnd* pane = GetPane();
    // The pane is asked first, because its drag cursor takes precedence over the list's own.
    if (pane && pane->ShowDragCursor())
        return TRUE;
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    UpdateHover(point);
    int row = -1;
    int column = -1;
    RECT cell;
    // Shows a hand over the bars, where a click selects the row. The row test leaves out the empty
    // space below the last row.
    if (HitTest(point, &row, &column, &cell) && column == 9 && m_topRow + row < m_count) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return CGridBaseWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSectorMemberListWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    UpdateHover(point);
    int row = -1;
    int column = -1;
    RECT cell;
    CSectorPaneWnd* pane = GetPane();
    if (HitTest(point, &row, &column, &cell)) {
        const bool onName = m_hoverOn && row == m_hoverRow;
        // Inside the rows, a press selects only on the name or in the bar column; elsewhere it
        // ends here without reaching the base class. A press that hits no cell goes straight to
        // the base class.
        if (!onName && column != 9)
            return;
        const int display = m_topRow + row;
        if (pane && display < m_count) {
            const int previous = m_selectedIndex;
            // The index is set first, as FindSelectedRow looks up the row from it. The previous
            // index was saved before that for PublishSelection.
            m_selectedIndex = pane->GetListIndex(display);
            FindSelectedRow();
            PublishSelection(FALSE, previous);
        }
    }
    CGridBaseWnd::OnLButtonDown(nFlags, point);
}

void CSectorMemberListWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    UpdateHover(point);
    // Relies on the hover state just updated above, so a double click opens a symbol only when it
    // is on the name. The selection itself is not changed here.
    if (m_hoverOn && m_topRow + m_hoverRow < m_count) {
        CSectorPaneWnd* pane = GetPane();
        CString id;
        if (pane && pane->GetSectorID(m_topRow + m_hoverRow, id) && !id.IsEmpty()) {
            m_selectedSymbol = id;
            pane->NotifyPageSymbol(id, TRUE, TRUE, CString(), -1);
        }
    }
    CGridBaseWnd::OnLButtonDblClk(nFlags, point);
}

void CSectorMemberListWnd::OnContextMenu(CWnd*, CPoint point)
{
    CSectorPaneWnd* pane = GetPane();
    if (!pane)
        return;
    // The point arrives in screen coordinates. The hit test needs client ones, while the menu is
    // given the original.
    CPoint client = point;
    ScreenToClient(&client);
    int hitRow = -1;
    int hitColumn = -1;
    RECT cell{0, 0, 0, 0};
    HitTest(client, &hitRow, &hitColumn, &cell);
    UpdateHover(client);
    // A column is reported only when the mouse is on the name; otherwise it is -1, even if a cell
    // was hit.
    const int column = m_hoverOn && hitRow == m_hoverRow ? hitColumn : -1;
    int row = hitRow >= 0 ? m_topRow + hitRow : -1;
    if (row < 0 || row >= m_count)
        row = -1;
    const BOOL cycling = m_cycling;
    // Cycling pauses so that the rows do not move while the menu is open.
    m_cycling = FALSE;
    HWND self = m_hWnd;
    pane->ShowRowMenu(this, point, row, column, cell);
    // A menu command may destroy this window. The handle was copied beforehand, so this test does
    // not touch the object, and no member may be used before it.
    if (!::IsWindow(self))
        return;
    CSectorModeData* settings = GetSettings();
    // Read again from the settings, so that a cycle mode changed while the menu was open takes
    // effect. The saved value is used only when there are no settings.
    m_cycling = settings ? (settings->GetCycleMode() ? TRUE : FALSE) : cycling;
}

void CSectorMemberListWnd::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    (void)repeat;
    (void)flags;
    CSectorPaneWnd* pane = GetPane();
    const int page = VisibleRows();
    const int previous = m_selectedIndex;
    switch (ch) {
    case VK_BACK:
    case VK_SPACE:
        if (pane)
            pane->PostMessage(WM_KEYDOWN, ch, 0);
        return;
    // Moves the selection up one page and tries to make it the top row. The scroll position is set
    // separately because ScrollTo does not move the thumb.
    case VK_PRIOR:
        if (m_selectedRow >= 0 && m_count > 0) {
            m_selectedRow = std::max(m_selectedRow - page, 0);
            m_selectedIndex = pane ? pane->GetListIndex(m_selectedRow) : m_selectedIndex;
            const int top = m_scrollBar.IsWindowVisible() ? ClampTopRow(m_selectedRow) : 0;
            if (m_scrollBar.IsWindowVisible())
                m_scrollBar.SetScrollPos(top, TRUE);
            ScrollTo(top);
            SetCursorRow(m_selectedRow - m_topRow);
        }
        break;
    case VK_NEXT:
        if (m_selectedRow < m_count && m_count > 0) {
            m_selectedRow = std::min(m_selectedRow + page, m_count - 1);
            m_selectedIndex = pane ? pane->GetListIndex(m_selectedRow) : m_selectedIndex;
            // With 25 rows, a page of 10 and row 12 selected, the selection goes to 22, the top
            // row is held at 15 and the cursor lands on window row 7.
            const int top = ClampTopRow(m_selectedRow);
            if (m_scrollBar.IsWindowVisible())
                m_scrollBar.SetScrollPos(top, TRUE);
            ScrollTo(top);
            SetCursorRow(m_selectedRow - m_topRow);
        }
        break;
    case VK_UP:
        if (m_selectedRow >= 1) {
            // Read before MoveCursorUp, which may bring the cursor to row 0 itself; testing
            // afterwards would scroll one row too early.
            const bool first = m_cursorRow == 0;
            MoveCursorUp();
            if (first && m_topRow > 0)
                SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        }
        break;
    case VK_DOWN:
        if (m_selectedRow + 1 < m_count) {
            // Taken before the move for the same reason as for the up key, here at the bottom
            // edge.
            const bool last = m_cursorRow >= page - 1;
            MoveCursorDown();
            if (last && m_scrollBar.IsWindowVisible())
                SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        }
        break;
    case VK_SCROLL:
        OnCycleButton();
        break;
    default:
        // Keys not listed above leave without publishing anything.
        return;
    }
    // Runs even if the selection did not move, for example at the end of the list. The page symbol
    // is then sent again, but the pane's active sector is left alone since the index is unchanged.
    PublishSelection(FALSE, previous);
}
