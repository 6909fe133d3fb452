// The signal table: columns, painting, scrolling and clicks (its side
// controls and tips: signaltablewnd_side.cpp).
#include "panes/signal/signalpanewnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "panes/signal/signalmodedata.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <algorithm>

namespace {

// Paints the rows of m_source in a grid whose column order, widths and fonts come from the pane's
// settings. After a change to rows, tab or font, AfterRowsChanged sets the columns, lets the pane
// lay out its views and repaints. View row r shows source row m_top + r, so scrolling, resizing
// and new ticks must keep m_top within the list. Texts a row still lacks are made by CompleteRow
// during painting and stored in the source. Columns are addressed by position, and FieldAt turns a
// position into the field shown there.
constexpr int kBack = 20;
constexpr int kText = 21;
constexpr int kUp = 28;
constexpr int kDown = 29;
constexpr int kFlat = 27;
constexpr int kHeaderBack = 50;
constexpr int kHeaderLight = 52;
constexpr int kHeaderDark = 53;
constexpr int kHeaderText = 56;
constexpr int kEvenRow = 58;
// Odd rows keep the background: entry 59 of the schemes is a light grey on
// which the white and coloured row texts cannot be read.
constexpr int kOddRow = kBack;
constexpr int kLimitUpText = 347;
constexpr int kLimitDownText = 348;
constexpr UINT kTitleBase = 42051;
constexpr int kMissing = static_cast<int>(0x80000000u);
// DT_NOPREFIX keeps an ampersand in a name from being taken as an underline mark, and DT_VCENTER
// works only together with DT_SINGLELINE.
constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

// Measure texts of the fields: digits, then the title-like text font sample.
const char* const kDigitSample[] = {"99:99:990", "", "0000.00", "+00.00", "-00.000", "9999.", "999999.", ""};
// Like kDigitSample this is indexed by field, not by column position. An empty sample means that
// AutoWidth does not measure the field in that font.
const char* const kTextSample[] = {"", "股票名.(8888)", "成交...", "漲跌...", "漲幅%...", "單量...", "總量...", "訊息訊息"};

// Fields drawn left-aligned: the time, the stock and the message.
BOOL IsSignalTextColumn(int field) { return field == 0 || field == 1 || field == 7; }

} // namespace

BEGIN_MESSAGE_MAP(CSignalTableWnd, CGridBaseWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SETCURSOR()
    ON_WM_TIMER()
    ON_WM_VSCROLL()
    ON_WM_DESTROY()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnNeedToolText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnNeedToolText)
END_MESSAGE_MAP()

CSignalPaneWnd* CSignalTableWnd::Pane() const { return dynamic_cast<CSignalPaneWnd*>(GetParent()); }

// Fetched through the parent on each call and not stored. It is null when the parent is no signal
// pane, and the methods that use it have to cope with that.
CSignalModeData* CSignalTableWnd::Settings() const
{
    CSignalPaneWnd* pane = Pane();
    return pane ? pane->GetSignalModeData() : nullptr;
}

int CSignalTableWnd::Create(CWnd* parent, const RECT& rect, UINT id)
{
    if (!CreateGrid(parent, rect, id))
        return -1;
    // time and stock stay put; the others scroll from the third column
    SetFixedColumnCount(2);
    SetScrollColumn(2);
    SetResizable(TRUE);
    if (CreateSideControls(parent) == -1)
        return -1;
    EnableToolTips(TRUE);
    return 0;
}

// Records the tab and tells the source, but builds no rows; OnTabChanged does that next. A
// negative tab counts as 0, the tab of the alerts together.
void CSignalTableWnd::SelectTab(int tab)
{
    m_tab = std::max(tab, 0);
    m_source.SelectAlert(m_tab);
}

// With a sort order of 0, 1, 7, 2 the column at position 2 shows field 7. Without settings, or
// past the end of the order, the position itself is taken as the field.
int CSignalTableWnd::FieldAt(int position) const
{
    CSignalModeData* settings = Settings();
    if (!settings)
        return position;
    const CUIntArray& order = settings->GetAllFieldSort();
    return position >= 0 && position < order.GetSize() ? static_cast<int>(order[position]) : position;
}

// Takes the wider of the text and the digit sample and adds 8 pixels: 60 and 52 give 68. Without
// settings or a window nothing can be measured, and 60 is returned.
int CSignalTableWnd::AutoWidth(int field)
{
    CSignalModeData* settings = Settings();
    if (!settings || !GetSafeHwnd() || field < 0 || field >= kFieldCount)
        return 60;
    CClientDC dc(this);
    CFontRef* text = settings->GetFont(0);
    CFontRef* digits = settings->GetFont(1);
    int width = 0;
    CString sample = kTextSample[field];
    // The stock and message columns are measured by the longest captions at hand, so their
    // automatic width can change with the rows.
    if (field == 1 && !m_source.GetLongestCaption().IsEmpty())
        sample = m_source.GetLongestCaption();
    if (field == 7 && !m_source.GetLongestAlertCaption().IsEmpty())
        sample = m_source.GetLongestAlertCaption();
    if (text && !sample.IsEmpty())
        width = text->CalcTextSize(&dc, sample).cx;
    if (digits && *kDigitSample[field])
        width = std::max(width, static_cast<int>(digits->CalcTextSize(&dc, CString(kDigitSample[field])).cx));
    return width + 8;
}

// Creates the columns in the order of the settings. Their widths are only a start: LayoutColumns
// decides visibility and saved widths, so the callers go on to AfterRowsChanged.
void CSignalTableWnd::RebuildColumns()
{
    CSignalModeData* settings = Settings();
    RemoveAllColumns();
    if (!settings)
        return;
    const CUIntArray& order = settings->GetAllFieldSort();
    for (INT_PTR i = 0; i < order.GetSize(); ++i) {
        const int field = static_cast<int>(order[i]);
        AddColumn(CStrUtil::LoadResourceString(kTitleBase + static_cast<UINT>(field)), AutoWidth(field), TRUE);
    }
}

void CSignalTableWnd::LayoutColumns()
{
    CSignalModeData* settings = Settings();
    if (settings && GetColumnCount() > 0) {
        const CUIntArray& selected = settings->GetSelectField();
        const std::vector<CUIntArray>& sets = settings->GetColumnWidthSets();
        // A saved set counts only if it holds exactly kFieldCount widths. It is indexed by column
        // position, while visibility is decided by field.
        const CUIntArray* saved =
            m_tab < static_cast<int>(sets.size()) && sets[static_cast<size_t>(m_tab)].GetSize() == kFieldCount
                ? &sets[static_cast<size_t>(m_tab)]
                : nullptr;
        for (int k = 0; k < GetColumnCount(); ++k) {
            const int field = FieldAt(k);
            BOOL shown = TRUE;
            // Fields 2 to 6 are the optional ones and are shown only if selected in the settings;
            // 0 and 1 are shown in every tab.
            if (field >= 2 && field <= 6) {
                shown = FALSE;
                for (INT_PTR s = 0; s < selected.GetSize(); ++s)
                    shown = shown || static_cast<int>(selected[s]) == field;
            }
            // the message column only while every alert symbol is shown together
            if (field == 7 && (m_tab != 0 || settings->GetAlertID().GetSize() == 1))
                shown = FALSE;
            SetColumnShown(k, shown);
            const int width = shown ? (saved ? static_cast<int>((*saved)[k]) : AutoWidth(field)) : 0;
            m_columns[k].width = width;
        }
    }
    // The base class comes last, once the width and visibility of the columns are settled.
    CGridBaseWnd::LayoutColumns();
}

// Saves a width for the current tab, with at least kMinColumnWidth for a shown column. A negative
// width asks for the automatic one instead. LayoutColumns reads the stored set back through
// AfterRowsChanged, so the saving has to come before that call.
void CSignalTableWnd::StoreColumnWidth(int position, int width)
{
    CSignalModeData* settings = Settings();
    if (!settings || position < 0 || position >= kFieldCount || position >= GetColumnCount())
        return;
    if (width < 0) {
        ResetColumnWidth(position);
    } else {
        if (IsColumnShown(position))
            SetColumnWidthValue(position, std::max(width, static_cast<int>(kMinColumnWidth)));
        // the widths of columns 0-7 in order replace the tab's set
        CUIntArray widths;
        // The widths are saved as a whole set because LayoutColumns ignores a set of any other
        // size. Hidden columns are entered as 0.
        for (int k = 0; k < kFieldCount && k < GetColumnCount(); ++k)
            widths.Add(static_cast<UINT>(IsColumnShown(k) ? m_columns[k].width : 0));
        settings->SetColumnWidths(m_tab, widths);
    }
    AfterRowsChanged();
}

// If the tab has a complete saved set, only this position is changed and the other widths stay as
// they were. Otherwise the automatic widths are stored as the tab's first set.
void CSignalTableWnd::ResetColumnWidth(int position)
{
    CSignalModeData* settings = Settings();
    if (!settings || position < 0 || position >= kFieldCount)
        return;
    CUIntArray autos;
    for (int k = 0; k < kFieldCount; ++k)
        autos.Add(static_cast<UINT>(k < GetColumnCount() && IsColumnShown(k) ? AutoWidth(FieldAt(k)) : 0));
    // This is a copy; the change takes effect only when it is handed back to the settings.
    std::vector<CUIntArray> sets = settings->GetColumnWidthSets();
    if (m_tab < static_cast<int>(sets.size()) && sets[static_cast<size_t>(m_tab)].GetSize() == kFieldCount) {
        sets[static_cast<size_t>(m_tab)][position] = autos[position];
        settings->SetColumnWidthSets(sets);
    } else {
        settings->SetColumnWidths(m_tab, autos);
    }
}

// Changes the width in memory only, neither saving nor laying out; StoreColumnWidth does both
// afterwards.
void CSignalTableWnd::SetColumnWidthValue(int position, int width)
{
    if (position >= 0 && position < kFieldCount && position < GetColumnCount())
        m_columns[position].width = width;
}

// One full-width character gives the text height of a row. It must be measured again after a font
// change, which ApplyFont does first.
void CSignalTableWnd::UpdateRowTextHeight()
{
    CSignalModeData* settings = Settings();
    CFontRef* font = settings ? settings->GetFont(0) : nullptr;
    if (!font || !GetSafeHwnd())
        return;
    CClientDC dc(this);
    SetRowTextHeight(font->CalcTextSize(&dc, CString("國")).cy);
}

int CSignalTableWnd::GetTextHeight()
{
    CSignalModeData* settings = Settings();
    CFontRef* font = settings ? settings->GetFont(0) : nullptr;
    return font ? font->GetHeight() : 16;
}

int CSignalTableWnd::GetRowHeight() { return CGridBaseWnd::GetRowHeight() + 2; }

void CSignalTableWnd::UpdateLayout()
{
    CSignalPaneWnd* pane = Pane();
    // the pane's layout moves the table, whose size handler lays out again
    if (!pane || m_inLayout)
        return;
    m_inLayout = TRUE;
    CRect client;
    pane->GetClientRect(&client);
    pane->LayoutViews(client.Width(), client.Height());
    m_inLayout = FALSE;
    // Tested after the pane has laid out its views, because the number of visible rows depends on
    // the new size. If the rows fit, or the pane is bare in full screen, a leftover m_top would
    // hide the first rows.
    if (!RowsExceedView() || IsFullScreenBare(pane)) {
        m_top = 0;
    } else {
        KeepTopRowValid();
        UpdateScrollBar();
    }
}

// Column widths are settled before the pane lays out, and painting is asked for last. The
// background is not erased; the row painting fills it.
void CSignalTableWnd::AfterRowsChanged()
{
    LayoutColumns();
    UpdateLayout();
    Invalidate(FALSE);
}

// The settings go in first because attaching scans with them. The rows are built before the
// columns, since AutoWidth measures the longest caption among the rows.
void CSignalTableWnd::Attach(CStockList* alerts)
{
    m_source.SetModeData(Settings());
    m_source.Attach(alerts);
    m_source.RebuildVisible(m_tab);
    RebuildColumns();
    UpdateRowTextHeight();
    AfterRowsChanged();
}

// Builds the rows again from the sets the source holds; ticks already judged are not filtered
// anew. For that the alert has to be scanned again, as OnAlertsChanged does.
void CSignalTableWnd::Refresh()
{
    m_source.ClearRows();
    m_source.RebuildVisible(m_tab);
    m_top = 0;
    RebuildColumns();
    AfterRowsChanged();
}

void CSignalTableWnd::Reset()
{
    m_source.ClearRows();
    m_source.Attach(nullptr);
    m_top = 0;
    RebuildColumns();
    AfterRowsChanged();
    // Paints at once instead of waiting for the next paint message, so the old rows do not linger
    // on the screen.
    if (GetSafeHwnd())
        UpdateWindow();
}

void CSignalTableWnd::OnTabChanged(int tab)
{
    // The tab has to be set before AfterRowsChanged, because LayoutColumns picks the saved widths
    // and the message column by m_tab.
    SelectTab(tab);
    m_source.RebuildVisible(tab);
    m_top = 0;
    AfterRowsChanged();
}

// Hands the tick to the source and lays the columns out again only if the longest caption changed.
// It does not repaint the rows itself; OnAlertTicksAdded does so.
BOOL CSignalTableWnd::OnTicksNotify(int alert, int tick, int kind)
{
    // A copy taken before the call, as OnNewTicks may replace the caption it is compared with.
    const CString longest = m_source.GetLongestCaption();
    const BOOL result = m_source.OnNewTicks(alert, tick, kind);
    if (m_source.GetLongestCaption() != longest)
        LayoutColumns();
    return result;
}

// Returns FALSE and changes nothing when the alert is not part of the open tab.
BOOL CSignalTableWnd::OnAlertTicksAdded(int alert)
{
    if (m_tab != 0 && m_tab != alert + 1)
        return FALSE;
    // the rows in view stay in view while new ones enter on top
    if (m_top > 0)
        ++m_top;
    KeepTopRowValid();
    AfterRowsChanged();
    return TRUE;
}

void CSignalTableWnd::OnAlertsChanged(int alert, int kind, int reason)
{
    // The sets are rescanned even if another tab is open, so they are up to date when this alert's
    // tab is chosen. Only the rows depend on the open tab.
    m_source.RescanAlert(alert, kind);
    if (m_tab == 0 || m_tab == alert + 1) {
        m_source.ShowAlertRows(alert, reason);
        AfterRowsChanged();
    }
}

void CSignalTableWnd::ApplyFont()
{
    UpdateRowTextHeight();
    RebuildColumns();
    AfterRowsChanged();
}

BOOL CSignalTableWnd::RowsExceedView()
{
    return GetSafeHwnd() && GetVisibleRowCount() < m_source.GetRowCount();
}

// Keeps the last page full: with 50 rows, 20 visible and m_top at 40 it goes back to 30. If
// everything fits it becomes 0. Without a window or visible rows m_top is left alone.
void CSignalTableWnd::KeepTopRowValid()
{
    const int v = GetSafeHwnd() ? GetVisibleRowCount() : 0;
    const int n = m_source.GetRowCount();
    if (v > 0 && m_top + v >= n)
        m_top = std::max(0, n - v);
}

// Actions 1 and 7 go up a row, 2 and 8 down; 3 and 4 page and take m_cursor along, 5 and 6 page
// without it; 9 goes to a position, 11 and 12 to the ends. Other codes only refresh the scroll bar
// and repaint.
void CSignalTableWnd::Scroll(int action, int position)
{
    const int n = m_source.GetRowCount();
    // At least 1, so that paging still moves when no full row fits.
    const int v = std::max(1, GetVisibleRowCount());
    switch (action) {
    case 1:
    case 7:
        if (m_top > 0)
            --m_top;
        break;
    case 2:
    case 8:
        if (m_top + v < n)
            ++m_top;
        break;
    case 3:
        m_top = m_cursor = std::max(0, m_cursor - v);
        break;
    case 4: {
        // With 50 rows, 20 visible and the cursor at 20, b is 40. Only 10 rows follow, so m_top
        // becomes 30 and the cursor 40.
        int b = m_cursor + v;
        if (n - b < v) {
            if (n < v) {
                m_top = 0;
                b = n - 1;
            } else {
                m_top = n - v;
                b = std::min(b, n - 1);
            }
        } else {
            m_top = b;
        }
        // In an empty table b is -1 by now, and the cursor must not become negative.
        m_cursor = std::max(b, 0);
        break;
    }
    case 5: m_top = std::max(0, m_top - v); break;
    // With 50 rows and 20 visible, m_top 5 leaves 25 below the view and moves to 25; m_top 15
    // leaves only 15 and stops at 30, the last full page.
    case 6: m_top = n - m_top - v < v ? std::max(0, n - v) : m_top + v; break;
    case 9:
        if (position < 0)
            break;
        if (position > n)
            position = n - m_cursor;
        position = std::max(position, 0);
        // A position past the last full page is pulled back to it: 45 of 50 rows with 20 visible
        // becomes 30.
        if (n > v && position > n - v)
            position = n - v;
        m_top = position;
        break;
    case 11: m_top = 0; break;
    case 12:
        if (n > 0)
            m_top = std::max(0, n - v);
        break;
    default: break;
    }
    UpdateScrollBar();
    Invalidate(FALSE);
}

// ---- painting -------------------------------------------------------------------------------------------

void CSignalTableWnd::DrawBackground(CDC* pDC, const RECT* area)
{
    CColorSet* scheme = GetColorSetOfWnd(this);
    pDC->FillSolidRect(area, scheme ? scheme->GetColor(kBack) : RGB(0, 0, 0));
}

void CSignalTableWnd::DrawHeaderCell(int column, const RECT* cell, CDC* pDC)
{
    CSignalModeData* settings = Settings();
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!settings || !scheme)
        return;
    CFontRef* font = settings->GetFont(0);
    // The old font goes back before the method returns, as the same device context goes on to
    // other cells.
    CFont* oldFont = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    RECT inner{cell->left + 1, cell->top + 1, cell->right - 1, cell->bottom - 1};
    pDC->FillSolidRect(&inner, scheme->GetColor(kHeaderBack));
    pDC->Draw3dRect(&inner, scheme->GetColor(kHeaderLight), scheme->GetColor(kHeaderDark));
    RECT title{inner.left + 3, inner.top, inner.right - 3, inner.bottom};
    CString text = m_columns[column].title;
    // a cell narrower than "國..." shows only "..."
    if (pDC->GetTextExtent(CString("國...")).cx > cell->right - cell->left)
        text = "...";
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = pDC->SetTextColor(scheme->GetColor(kHeaderText));
    // A title is aligned like the cells under it, by field and not by position.
    pDC->DrawText(text, &title, kTextFormat | (IsSignalTextColumn(FieldAt(column)) ? DT_LEFT : DT_RIGHT));
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
    if (oldFont)
        pDC->SelectObject(oldFont);
}

void CSignalTableWnd::DrawRowCells(int row, const RECT* rowRect, CDC* pDC)
{
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (scheme) {
        // Filled even where no row follows, because repaints do not erase and old text would stay
        // below the last row. The stripes go by view row and so stand still while the rows scroll.
        pDC->FillSolidRect(rowRect, scheme->GetColor(row % 2 == 0 ? kEvenRow : kOddRow));
    }
    if (m_top + row >= m_source.GetRowCount())
        return;
    // Must come before the cells are drawn, since DrawCell reads the texts from the source.
    CompleteRow(m_top + row);
    for (int k = 0; k < GetColumnCount(); ++k) {
        RECT cell;
        // columns scrolled out of the view keep their last rectangle: skipped
        if (!IsColumnShown(k) || !m_columns[k].visible || m_columns[k].width <= 0 || !GetCellRect(row, k, &cell))
            continue;
        DrawCell(row, k, &cell, pDC);
    }
}

void CSignalTableWnd::CompleteRow(int index)
{
    // Each text is made once, when it is still empty; one that cannot be made
    // yet stays empty and is tried again at the next paint.
    CSignalRecord rec = m_source.GetRow(index);
    // Without a target stock there is nothing to look up, and the row keeps its empty texts.
    if (rec.targetId.IsEmpty())
        return;
    BOOL changed = FALSE;
    CStockKey target;
    const BOOL known = target.Setup(rec.targetId.GetString());
    if (known) {
        if (rec.priceText.IsEmpty()) {
            target.GetPriceString(rec.price, rec.priceText);
            changed = TRUE;
        }
        if (rec.changeText.IsEmpty()) {
            rec.changeSign = target.GetPriceChangeString(rec.price, rec.ref, rec.changeText, QVFMT_SIGNED);
            changed = TRUE;
        }
        if (rec.ratioText.IsEmpty()) {
            rec.ratioSign = target.GetPriceChangeRatioString(rec.price, rec.ref, rec.ratioText, 0);
            changed = TRUE;
        }
    }
    // An unknown volume leaves the text empty, so the cell stays blank.
    if (rec.volumeText.IsEmpty() && rec.volume != -1 && rec.volume != kMissing) {
        // the single volume kept in shares (lots times the lot size), shown in lots
        const long lot = std::max(1L, m_source.LotSize(rec.targetId));
        const int lots = rec.volume;
        // This must happen once per row, or the volume would be multiplied again. The text made
        // below is the guard: 5 lots of 1000 become 5000 with the text "5", and the next paint
        // finds the text filled.
        rec.volume = static_cast<int>(lots * lot);
        rec.volumeText.Format("%d", lots);
        changed = TRUE;
    }
    if (rec.totalText.IsEmpty() && rec.total != -1 && rec.total != kMissing) {
        rec.totalText.Format("%d", rec.total);
        changed = TRUE;
    }
    // A limit of 0 counts as unknown, so the lookup is repeated at each paint until both are
    // there.
    if (known && (rec.limitUp == 0 || rec.limitDown == 0)) {
        // the day's limits: the symbol table's when it holds them for the
        // row's date, else the live quote's of that date
        if (signalmsg::LookUpDayLimits(rec.targetId, rec.date, &rec.limitUp, &rec.limitDown)) {
            changed = TRUE;
        } else if (signalmsg::LocalDateOf(target.GetField(FID_TRADE_DATE)) == rec.date) {
            const int qup = target.GetField(FID_LIMIT_UP), qdown = target.GetField(FID_LIMIT_DOWN);
            // A missing quote value is turned into 0, so that it is still treated as unknown and
            // not compared as a price.
            rec.limitUp = qup == kMissing ? 0 : qup;
            rec.limitDown = qdown == kMissing ? 0 : qdown;
            changed = TRUE;
        }
    }
    // Stored so that the next paint need not make the texts again. The fields that order the rows
    // are unchanged, so the row may stay in place.
    if (changed)
        m_source.SetRow(index, rec);
}

void CSignalTableWnd::DrawCell(int row, int column, const RECT* cell, CDC* pDC)
{
    CSignalModeData* settings = Settings();
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!settings || !scheme || m_top + row >= m_source.GetRowCount())
        return;
    const CSignalRecord& rec = m_source.GetRow(m_top + row);
    const int field = FieldAt(column);
    // The time is left-aligned like the texts but drawn in font 1 like the numbers.
    CFontRef* font = settings->GetFont(IsSignalTextColumn(field) && field != 0 ? 0 : 1);
    CFont* oldFont = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF colour = scheme->GetColor(kText);
    RECT r = *cell;
    CString text;
    // Colours by comparison with the reference: at 1000, a price of 1010 is up and 990 is down. A
    // price or reference that is 0 or missing is drawn flat.
    auto byPrice = [&](int price) {
        if (price == 0 || rec.ref == 0 || price == kMissing || rec.ref == kMissing)
            return scheme->GetColor(kFlat);
        return scheme->GetColor(price > rec.ref ? kUp : (price < rec.ref ? kDown : kFlat));
    };
    switch (field) {
    case 0: text = rec.timeText; break;
    case 1:
        text = rec.caption;
        colour = GetSymbolNameColor(rec.targetId, scheme);
        break;
    case 2:
        text = rec.priceText;
        // limits that are not known and cannot be looked up: the plain colour
        if ((rec.limitUp == 0 || rec.limitDown == 0) && !(g_pStockMgr && g_pStockMgr->GetSymbolTableMgr()))
            break;
        colour = byPrice(rec.price);
        // a price or reference of 0 is drawn flat, limit or not
        if (rec.price == 0 || rec.ref == 0 || rec.price == kMissing || rec.ref == kMissing)
            break;
        // The price is not 0 here, so an unknown limit, kept as 0, cannot match. At a limit the
        // whole cell is filled and the text gets a colour of its own.
        if (rec.price == rec.limitUp) {
            pDC->FillSolidRect(cell, scheme->GetColor(kUp));
            colour = scheme->GetColor(kLimitUpText);
        } else if (rec.price == rec.limitDown) {
            pDC->FillSolidRect(cell, scheme->GetColor(kDown));
            colour = scheme->GetColor(kLimitDownText);
        }
        break;
    case 3: text = rec.changeText; colour = byPrice(rec.price); break;
    case 4: text = rec.ratioText; colour = byPrice(rec.price); break;
    case 5:
        text = rec.volumeText;
        colour = scheme->GetColor(rec.inOut == 49 ? kDown : (rec.inOut == 50 ? kUp : kFlat));
        break;
    case 6: text = rec.totalText; break;
    case 7: {
        text = rec.message;
        CSignalPaneWnd* pane = Pane();
        colour = pane ? pane->GetMessageColor(rec) : scheme->GetColor(kFlat);
        break;
    }
    default: break;
    }
    if (!IsSignalTextColumn(field)) {
        r.left += 1;
        r.right -= 2;
    } else {
        r.left += 2;
    }
    // a cell narrower than "國..." in the text font shows only "..."
    if (!text.IsEmpty()) {
        // Number cells are measured in the text font too, so cells of the same width switch to
        // dots together.
        CFontRef* textFont = settings->GetFont(0);
        const int least = textFont ? static_cast<int>(textFont->CalcTextSize(pDC, CString("國...")).cx)
                                   : static_cast<int>(pDC->GetTextExtent(CString("國...")).cx);
        if (least > cell->right - cell->left)
            text = "...";
    }
    const COLORREF oldColour = pDC->SetTextColor(colour);
    pDC->DrawText(text, &r, kTextFormat | (IsSignalTextColumn(field) ? DT_LEFT : DT_RIGHT));
    pDC->SetTextColor(oldColour);
    if (field == 1 && row == m_hoverRow && !text.IsEmpty()) {
        // the name under the pointer: a line under its text, in its colour
        const int width = std::min(static_cast<int>(pDC->GetTextExtent(text).cx), static_cast<int>(r.right - r.left));
        // FillSolidRect leaves its colour behind as the background colour of the device context,
        // so the old one is put back.
        const COLORREF oldBack = pDC->GetBkColor();
        pDC->FillSolidRect(CRect(r.left, cell->bottom - 2, r.left + width, cell->bottom - 1), colour);
        pDC->SetBkColor(oldBack);
    }
    pDC->SetBkMode(oldMode);
    if (oldFont)
        pDC->SelectObject(oldFont);
}

// ---- the mouse and keys ---------------------------------------------------------------------------------

int CSignalTableWnd::NameColumn() const
{
    // Returns the position of the stock column, wherever the field order puts it, or -1 while it
    // is hidden, scrolled out of view or without width.
    for (int k = 0; k < GetColumnCount(); ++k)
        if (FieldAt(k) == 1)
            return IsColumnShown(k) && m_columns[k].visible && m_columns[k].width > 0 ? k : -1;
    return -1;
}

// Returns an index into the source and not a view row; take m_top off to get the row on screen. It
// is -1 beside the name, in other columns and below the last row.
int CSignalTableWnd::NameRowAt(CPoint point)
{
    int row = -1, column = -1;
    RECT cell;
    if (!HitTest(point, &row, &column, &cell) || row < 0 || FieldAt(column) != 1)
        return -1;
    const int index = m_top + row;
    if (index >= m_source.GetRowCount())
        return -1;
    CSignalModeData* settings = Settings();
    CFontRef* font = settings ? settings->GetFont(0) : nullptr;
    if (font) {
        CClientDC dc(this);
        const int width = font->CalcTextSize(&dc, m_source.GetRow(index).caption).cx;
        // Only the drawn text counts, not the rest of the cell. The 2 is the left margin DrawCell
        // uses: with the cell at 60 and a name 80 wide, hits end at 142.
        if (point.x > cell.left + 2 + width)
            return -1;
    }
    return index;
}

void CSignalTableWnd::InvalidateName(int visibleRow)
{
    const int column = NameColumn();
    if (visibleRow >= 0 && column >= 0 && GetSafeHwnd())
        InvalidateCell(visibleRow, column);
}

void CSignalTableWnd::ClearHover()
{
    if (m_hoverRow < 0)
        return;
    const int old = m_hoverRow;
    // Cleared before the cell is invalidated, so that the repaint draws the name without its line.
    m_hoverRow = -1;
    if (GetSafeHwnd())
        KillTimer(kHoverTimer);
    InvalidateName(old);
}

void CSignalTableWnd::UpdateHover(CPoint point)
{
    const int column = NameColumn();
    int index = -1;
    if (column >= 0 && point.x > m_columns[column].rect.left && point.x < m_columns[column].rect.right)
        index = NameRowAt(point);
    if (index < 0) {
        ClearHover();
        return;
    }
    // m_hoverRow is a view row, as DrawCell compares it: index 13 with m_top at 10 is row 3.
    const int row = index - m_top;
    // Moving along the same name neither repaints it nor restarts the timer.
    if (row == m_hoverRow)
        return;
    ClearHover();
    m_hoverRow = row;
    // the pointer may leave without a mouse message reaching the table
    SetTimer(kHoverTimer, 500, nullptr);
    InvalidateName(row);
}

void CSignalTableWnd::OnMouseMove(UINT flags, CPoint point)
{
    // Windows reports the leaving once per request, so OnMouseLeave clears the flag and the next
    // move asks again. If the request fails, the flag stays off and the next move tries once more.
    if (!m_trackingLeave) {
        TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        m_trackingLeave = ::TrackMouseEvent(&tme);
    }
    UpdateHover(point);
    CGridBaseWnd::OnMouseMove(flags, point);
}

void CSignalTableWnd::OnMouseLeave()
{
    m_trackingLeave = FALSE;
    ClearHover();
}

BOOL CSignalTableWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    UpdateHover(point);
    CSignalPaneWnd* pane = Pane();
    // The pane's drag cursor goes first; returning TRUE keeps the base class from setting another
    // one.
    if (pane && pane->ShowDragCursor())
        return TRUE;
    return CGridBaseWnd::OnSetCursor(wnd, hitTest, message);
}

void CSignalTableWnd::OnTimer(UINT_PTR id)
{
    if (id == kHoverTimer) {
        if (m_hoverRow < 0) {
            KillTimer(kHoverTimer);
        } else {
            CPoint point;
            ::GetCursorPos(&point);
            ScreenToClient(&point);
            // The pointer is asked for directly, so the line also goes away when no move or leave
            // message came, or when the row under the pointer is gone.
            if (NameRowAt(point) != m_top + m_hoverRow)
                ClearHover();
        }
    }
    CGridBaseWnd::OnTimer(id);
}

void CSignalTableWnd::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    (void)bar;
    OnScrollBar(code, static_cast<int>(position));
}

void CSignalTableWnd::OnDestroy()
{
    // The timer belongs to the window and is stopped while the handle still exists.
    KillTimer(kHoverTimer);
    m_hoverRow = -1;
    CGridBaseWnd::OnDestroy();
}

void CSignalTableWnd::OnLButtonDown(UINT flags, CPoint point)
{
    const int index = NameRowAt(point);
    if (index >= 0)
        if (CSignalPaneWnd* pane = Pane())
            pane->NotifyPageSymbol(m_source.GetRow(index).targetId, FALSE, TRUE, CString(), -1);
    CGridBaseWnd::OnLButtonDown(flags, point);
}

// Windows sends the first click of a double click as a plain button press, so OnLButtonDown has
// already notified the pane when the symbol is opened here.
void CSignalTableWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    const int index = NameRowAt(point);
    if (index >= 0)
        if (CSignalPaneWnd* pane = Pane())
            pane->OpenSymbol(m_source.GetRow(index).targetId);
    CGridBaseWnd::OnLButtonDblClk(flags, point);
}

void CSignalTableWnd::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    // Keys scroll only when there is something to scroll; the base class gets them in either case.
    if (RowsExceedView()) {
        switch (ch) {
        case VK_PRIOR: Scroll(3, 0); break;
        case VK_NEXT: Scroll(4, 0); break;
        case VK_END: Scroll(12, 0); break;
        case VK_HOME: Scroll(11, 0); break;
        case VK_UP: Scroll(1, 0); break;
        case VK_DOWN: Scroll(2, 0); break;
        default: break;
        }
    }
    CGridBaseWnd::OnKeyDown(ch, repeat, flags);
}

BOOL CSignalTableWnd::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    (void)flags;
    (void)point;
    if (m_scrollBar.GetSafeHwnd() && RowsExceedView()) {
        // One notch of the wheel is 120. Only the sign of n is used, so a delta of 240 still
        // scrolls a single page, and one below 120 does not scroll.
        const int n = delta / 120;
        if (n > 0)
            Scroll(5, 0);
        else if (n < 0)
            Scroll(6, 0);
    }
    return TRUE;
}

void CSignalTableWnd::OnContextMenu(CWnd* wnd, CPoint point)
{
    (void)wnd;
    CSignalPaneWnd* pane = Pane();
    if (!pane)
        return;
    // The point arrives in screen coordinates. The hit test needs client ones, while the menu of
    // the pane is given the original point.
    CPoint client = point;
    ScreenToClient(&client);
    const int index = NameRowAt(client);
    int row = -1, column = -1;
    RECT cell;
    // NameRowAt returns only the index, so the hit test is repeated for the rectangle of the cell.
    if (index >= 0 && HitTest(client, &row, &column, &cell)) {
        // the symbol's menu opens under its name cell
        CPoint corner(cell.left, cell.bottom);
        ClientToScreen(&corner);
        pane->ShowSymbolMenu(corner, m_source.GetRow(index).targetId);
    } else {
        pane->ShowPaneMenu(point);
    }
}

void CSignalTableWnd::OnSize(UINT type, int cx, int cy)
{
    CGridBaseWnd::OnSize(type, cx, cy);
    // A minimised or empty window shows no rows, and laying out by such a size is skipped.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0)
        return;
    Invalidate(FALSE);
    // Needed here as well, because UpdateLayout returns at once when this message came from its
    // own call to LayoutViews. In a taller window it moves m_top back so that the last page is
    // filled.
    KeepTopRowValid();
    UpdateLayout();
}
