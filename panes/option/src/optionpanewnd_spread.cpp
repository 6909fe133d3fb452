// The option T-quote pane's spread view (show type 4): the spread grid, the
// spread buttons, the strike-gap and month combos, the spread rows'
// subscription, values, change marks and paging.
#include "panes/option/optionpanewnd.h"

#include "common/frame/framebars.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "pages/view/paneservices.h"
#include "panes/option/optionmodedata.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "win32/timeutil.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

// LayoutSpreadBody takes this many pixels off the grid's right side. The same strip serves the
// vertical scroll bar and, beside the header, the two column arrows.
constexpr int kScrollWidth = 16;
// The order is that of m_btnSpread: 0 and 1 are the calls/puts pair, 2 and 3 the other pair.
// OnSpreadOption finds a button's partner by index, so a pair must stay next to each other and
// start at an even index.
constexpr UINT kButtonTexts[4] = {43401, 43402, 43409, 43410};
constexpr UINT kGapCaption = 43455;
constexpr UINT kBuyGroupCaption = 43417;
constexpr UINT kSellGroupCaption = 43421;

// Without a font, 14 pixels stand in, so that row heights and header heights never come out as
// zero.
int TextHeight(CFontRef* font)
{
    return font ? font->GetHeight() : 14;
}

// Without a font, each character counts as 8 pixels: a text of three characters measures 24.
int TextWidth(CFontRef* font, const CString& text)
{
    return font ? font->CalcTextSizeCached(nullptr, text).cx : text.GetLength() * 8;
}

} // namespace

// ---- creation and set-up ----

BOOL COptionPaneWnd::CreateSpreadControls()
{
    // The grid comes first because it is the parent window of the month combo created below. A
    // failure returns at once and leaves the controls created so far as they are.
    if (!m_gridSpread.Create(this, kSpreadGridId))
        return FALSE;
    if (!m_cbPriceGap.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 0, 200), this, kGapComboId))
        return FALSE;
    // As a child of the grid this combo moves and disappears with it, which is why
    // HideSpreadControls does not mention it.
    if (!m_cbSpreadMonth.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 0, 200), &m_gridSpread,
                                kSpreadMonthComboId))
        return FALSE;
    // Two pairs: calls or puts, bull or bear spreads.
    for (int i = 0; i < 4; ++i)
        if (!m_btnSpread[i].Create(this, CStrUtil::LoadResourceString(kButtonTexts[i]),
                                   kSpreadButtonFirst + static_cast<UINT>(i)))
            return FALSE;
    if (m_pToolTip)
        m_pToolTip->AddTool(&m_cbSpreadMonth, CStrUtil::LoadResourceString(43403).GetString());
    FillGapCombo();
    ShowSpreadTypeButtons();
    HideSpreadControls();
    return TRUE;
}

// Describes the grid's columns and its two-row header. Groups cover columns 6-7, 8-9 and 10-11,
// the middle one holding the month combo instead of a caption; columns 0 to 5 belong to no group.
// The column records must be set before SetSpreadColumnWidths runs, since it reads them back from
// the grid.
void COptionPaneWnd::SetupSpreadColumns()
{
    std::vector<CSpreadLayoutRecord> columns;
    for (int c = 0; c < optionspread::kColumns; ++c) {
        CSpreadLayoutRecord r;
        r.captionId = optionspread::kColumnTitles[c];
        r.widthChars = optionspread::kColumnChars[c];
        columns.push_back(r);
    }
    CSpreadLayoutRecord buy, month, sell;
    buy.captionId = static_cast<int>(kBuyGroupCaption);
    buy.captionFormat = 1;
    buy.columns = {6, 7};
    month.kind = 2;
    month.child = &m_cbSpreadMonth;
    month.minWidth = 160;
    COptionModeData* s = GetSettings();
    CFontRef* comboFont = s ? s->GetFont(5) : nullptr;
    // Leaves 8 pixels around the combo's text; with no font this gives 14 + 8 = 22.
    month.minHeight = TextHeight(comboFont) + 8;
    month.columns = {8, 9};
    sell.captionId = static_cast<int>(kSellGroupCaption);
    sell.captionFormat = 1;
    sell.columns = {10, 11};
    m_gridSpread.SetHeaderRows(2);
    m_gridSpread.SetHeaderGroups({buy, month, sell});
    m_gridSpread.SetColumnRecords(columns);
    m_gridSpread.SetPool(&m_poolContracts);
    CFontRef* text = GetTextFont();
    // Digits and text share a row, so the taller font decides: heights 16 and 14 give rows of 20
    // pixels.
    const int rowHeight = std::max(TextHeight(GetDigitFont()), TextHeight(text)) + 4;
    m_gridSpread.SetMetrics(TextHeight(text), rowHeight);
    SetSpreadColumnWidths();
}

// A column gets the larger of its nominal character count and its title plus 0.8 of a wide
// character. With a wide character of 15 pixels, 4 characters and a title of 50 pixels, that is
// max(60, 50 + 12) = 62.
void COptionPaneWnd::SetSpreadColumnWidths()
{
    CFontRef* text = GetTextFont();
    const int wide = TextWidth(text, "國");
    std::vector<int> widths;
    for (const CSpreadLayoutRecord& r : m_gridSpread.GetColumnRecords()) {
        const int title = TextWidth(text, CStrUtil::LoadResourceString(static_cast<UINT>(r.captionId))) + wide * 8 / 10;
        widths.push_back(std::max(r.widthChars * wide, title));
    }
    // Widths the user fitted are kept while the columns stay the same.
    COptionModeData* s = GetSettings();
    // Stored widths are taken only when there is one for each column, so the index below is valid
    // in both lists. A stored width under 16 is raised to 16, which keeps a column from vanishing.
    if (s && !m_bSpreadFitted && s->GetSpreadQuoteGridColWidth().GetSize() == static_cast<INT_PTR>(widths.size()))
        for (size_t i = 0; i < widths.size(); ++i)
            widths[i] = std::max(16, static_cast<int>(s->GetSpreadQuoteGridColWidth()[static_cast<INT_PTR>(i)]));
    m_gridSpread.SetColumnWidths(widths);
    m_gridSpread.LayoutColumns();
}

// Widens the columns to their contents, measuring all rows and not just those on show. The current
// width is the lower limit, so a column can grow but not shrink: at 60 pixels, with a widest text
// of 52 and a wide character of 14, it becomes 66.
void COptionPaneWnd::FitSpreadColumnWidths()
{
    m_bSpreadFitted = TRUE;
    CFontRef* digit = GetDigitFont();
    const int wide = TextWidth(digit, "國");
    std::vector<int> widths;
    CUIntArray kept;
    for (int c = 0; c < m_gridSpread.GetColumnCount(); ++c) {
        int widest = 0;
        for (const COptionSpreadRow& row : m_spreadRows)
            if (c < static_cast<int>(row.cells.size()))
                widest = std::max(widest, TextWidth(digit, row.cells[static_cast<size_t>(c)].text));
        const int w = std::max(m_gridSpread.GetColumnWidth(c), widest + wide);
        widths.push_back(w);
        kept.Add(static_cast<UINT>(w));
    }
    m_gridSpread.SetColumnWidths(widths);
    // The widths are stored as a complete set, one for each column, as SetSpreadColumnWidths
    // expects. Without settings they apply to the grid alone and the page is not marked as
    // changed.
    if (COptionModeData* s = GetSettings()) {
        s->SetSpreadQuoteGridColWidth(kept);
        SetPageModified(2, 0, 0);
    }
    Layout();
    RefreshAll();
}

// Each item carries its position in GapItems plus one as item data, so the third gap carries 3.
// BuildSpreadRows passes that number on, not the combo's index or text.
void COptionPaneWnd::FillGapCombo()
{
    if (!m_cbPriceGap.GetSafeHwnd())
        return;
    m_cbPriceGap.ResetContent();
    const std::vector<CString> items = optionspread::GapItems();
    for (size_t i = 0; i < items.size(); ++i) {
        const int item = m_cbPriceGap.AddString(items[i]);
        m_cbPriceGap.SetItemData(item, static_cast<DWORD_PTR>(i + 1));
    }
    COptionModeData* s = GetSettings();
    const int sel = optionspread::GapSelection(s ? s->m_priceGapInfo : CString());
    m_cbPriceGap.SetCurSel(sel);
    m_cbPriceGap.SetCurSelString("");
}

// Because some months are left out here, positions in this combo do not match those in m_cbMonth.
// Both SyncSpreadMonthCombo and OnSelSpreadMonth therefore look months up by label, never by
// index.
void COptionPaneWnd::FillSpreadMonthCombo()
{
    if (!m_cbSpreadMonth.GetSafeHwnd())
        return;
    m_cbSpreadMonth.ResetContent();
    // Spreads are offered on the monthly series only.
    for (const auto& m : m_series.Months())
        if (m->IsStandard())
            m_cbSpreadMonth.AddString(m->Label());
    SyncSpreadMonthCombo();
}

// Selects the pane's current month by its label. The first item is taken when m_nType is not 1,
// when there is no such month, or when the month is not among those listed.
void COptionPaneWnd::SyncSpreadMonthCombo()
{
    if (!m_cbSpreadMonth.GetSafeHwnd() || m_cbSpreadMonth.GetCount() == 0)
        return;
    const COptionMonth* m = m_nType == 1 ? m_series.MonthAt(m_nMonthSel) : nullptr;
    const int item = m ? FindComboItem(&m_cbSpreadMonth, m->Label()) : -1;
    m_cbSpreadMonth.SetCurSel(item >= 0 ? item : 0);
    m_cbSpreadMonth.SetCurSelString("");
    m_cbSpreadMonth.Invalidate(FALSE);
}

// Turns m_nSpreadType into check marks. Each pair gets a flag and its negation, so exactly one
// button of a pair is checked: puts with the first kind gives off, on, on, off.
void COptionPaneWnd::ShowSpreadTypeButtons()
{
    bool calls = true, first = true;
    optionspread::ButtonsFromSpreadType(m_nSpreadType, calls, first);
    const BOOL checks[4] = {calls, !calls, first, !first};
    for (int i = 0; i < 4; ++i)
        if (m_btnSpread[i].GetSafeHwnd())
            m_btnSpread[i].SetChecked(checks[i]);
}

void COptionPaneWnd::ResetSpreadState()
{
    if (m_nShowType != 4)
        return;
    // Spreads are read along rising strikes of one month.
    m_nAscending = 0;
    m_nSortColumn = -1;
    // SyncSpreadMonthCombo looks up the selected month only for type 1; with another type it would
    // fall back to the first item.
    m_nType = 1;
    m_bStrikeAscending = TRUE;
}

// ---- layout ----

void COptionPaneWnd::HideSpreadControls()
{
    // The empty rectangle is what stops PaintSpreadLabel from drawing the caption, as the caption
    // is painted on the pane and has no window to hide.
    m_rcSpreadLabel.SetRectEmpty();
    if (m_cbPriceGap.GetSafeHwnd()) {
        m_cbPriceGap.MoveWindow(0, 0, 0, 0, FALSE);
        m_cbPriceGap.ShowWindow(SW_HIDE);
    }
    for (COptSpreadButton& b : m_btnSpread)
        if (b.GetSafeHwnd()) {
            b.MoveWindow(0, 0, 0, 0, FALSE);
            b.ShowWindow(SW_HIDE);
        }
    if (m_gridSpread.GetSafeHwnd())
        m_gridSpread.ShowWindow(SW_HIDE);
}

// On the title line, right-aligned: the four buttons, the gap caption and
// the gap combo; the quote strip keeps what is left of the title.
void COptionPaneWnd::LayoutSpreadControls()
{
    // Works on m_rcTitle and shortens it at the end, so it needs a freshly computed title line
    // each time; run twice on the same rectangle, it would push the controls further left.
    if (!m_cbPriceGap.GetSafeHwnd())
        return;
    COptionModeData* s = GetSettings();
    CFontRef* larger = s ? s->GetLargerFont(0) : GetTextFont();
    const int unit = TextWidth(larger, "國") + 2;
    // There are five slots of this width, four for the buttons and one for the caption. On a line
    // from 0 to 600 with a unit of 20, the slots are 80 wide and 20 apart: the whole takes 536,
    // the buttons start at 64, 164, 264 and 364, and the combo at 546.
    int u = 4 * unit;
    int gap = unit;
    const CRect line = m_rcTitle;
    // A title line too short for them: narrower buttons closer together, so
    // that the gap combo still ends inside the pane.
    constexpr int kComboWidth = 50;
    const int tail = kComboWidth + 2 + 4;
    if (5 * u + 4 * gap + tail > line.Width()) {
        gap = 2;
        u = std::max(unit, (line.Width() - 4 * gap - tail) / 5);
    }
    const int start = std::max<int>(line.left, line.right - 5 * u - 4 * gap - tail);
    int x = start;
    for (COptSpreadButton& b : m_btnSpread) {
        b.MoveWindow(x, line.top + 2, u, std::max(0, line.Height() - 4), FALSE);
        b.ShowWindow(SW_SHOW);
        b.Invalidate(FALSE);
        x += u + gap;
    }
    // When even the narrowest slots do not fit, the start is held at the left edge and the combo
    // is held inside the right edge, over the caption's slot if need be. The max in the next line
    // then keeps the caption's width from going negative.
    const int comboLeft = std::max<int>(line.left, std::min<int>(x + u + 2, line.right - kComboWidth - 4));
    m_rcSpreadLabel = CRect(x, line.top, std::max(x, comboLeft - 2), line.bottom);
    const int comboHeight = std::max(TextHeight(GetTextFont()) + 2, 1);
    // For a drop-down combo the height given here includes the opened list, hence ten lines and
    // not one.
    m_cbPriceGap.MoveWindow(comboLeft, line.top + 2, kComboWidth, 10 * comboHeight, FALSE);
    m_cbPriceGap.ShowWindow(SW_SHOW);
    m_rcTitle.right = start;
    InvalidateRect(&m_rcSpreadLabel, FALSE);
}

// Needs m_spreadRows to be built already, because the row count decides about the scroll bar. It
// sets m_nPageRows, which paging, subscribing and refreshing the visible rows rely on afterwards.
void COptionPaneWnd::LayoutSpreadBody(const CRect& body)
{
    // The T-quote's windows give way to the spread grid.
    for (CWnd* w : std::initializer_list<CWnd*>{&m_gridCall, &m_gridPut, &m_cbMonth, &m_cbCallSide, &m_cbPutSide,
                                                &m_cbFutures}) {
        if (!w->GetSafeHwnd())
            continue;
        w->MoveWindow(0, 0, 0, 0, FALSE);
        w->ShowWindow(SW_HIDE);
    }
    m_rcHeader.SetRectEmpty();
    m_rcMiddle.SetRectEmpty();
    m_rcMiddleHeader.SetRectEmpty();
    m_rcCallHeader.SetRectEmpty();
    m_rcPutHeader.SetRectEmpty();
    m_rcFuturesQuote.SetRectEmpty();
    const int band = m_gridSpread.GetHeaderBandHeight();
    const int rowHeight = std::max(1, m_gridSpread.GetRowHeight());
    // Counts whole rows only: a body of 400 with a header band of 44 and rows of 20 gives 356 / 20
    // = 17. A body lower than the band gives 0, and then no scroll bar is shown.
    m_nPageRows = std::max(0, (body.Height() - band) / rowHeight);
    const int rows = static_cast<int>(m_spreadRows.size());
    const bool scrolls = m_nPageRows > 0 && m_nPageRows < rows;
    int total = 0;
    for (int c = 0; c < m_gridSpread.GetColumnCount(); ++c)
        total += m_gridSpread.GetColumnWidth(c);
    CRect area = body;
    // The scroll bar, or the column arrows while the columns do not fit.
    if (scrolls || total > body.Width())
        area.right -= kScrollWidth;
    m_gridSpread.MoveWindow(&area, FALSE);
    m_gridSpread.ShowWindow(area.IsRectEmpty() ? SW_HIDE : SW_SHOW);
    m_gridSpread.LayoutColumns();
    // A taller pane shows more rows, so the old top row may now lie too far down. With 30 rows and
    // 17 on a page the top can be 13 at most.
    if (m_nSpreadTop > std::max(0, rows - m_nPageRows))
        m_nSpreadTop = std::max(0, rows - m_nPageRows);
    m_gridSpread.SetFirstRow(m_nSpreadTop);
    if (m_sbVert.GetSafeHwnd()) {
        if (scrolls) {
            // The bar starts below the header band, where the column arrows go, and ends one strip
            // width above the bottom of the body.
            m_sbVert.MoveWindow(area.right, body.top + band, kScrollWidth,
                                std::max(0, body.Height() - band - kScrollWidth), FALSE);
            m_sbVert.ShowWindow(SW_SHOW);
        } else {
            m_sbVert.ShowWindow(SW_HIDE);
        }
    }
    PlaceCycleButton(scrolls, area.right, body.bottom);
    UpdateScrollBar();
    RebuildRowButtons();
    UpdateRowTips();
    // Has to follow the grid's ShowWindow and LayoutColumns calls, since it asks whether the grid
    // is visible and which columns are fully shown.
    PlaceSpreadArrowButtons();
    m_gridSpread.Invalidate(FALSE);
}

// 1102 (next columns) in the upper and 1104 (previous) in the lower half of
// the strip right of the grid's header; 1103 and 1105 are not used.
void COptionPaneWnd::PlaceSpreadArrowButtons()
{
    for (int i : {1, 3})
        ShowArrow(i, FALSE);
    const int count = m_gridSpread.GetColumnCount();
    // The style bit tells whether the grid itself is switched on, even while the pane around it is
    // hidden; IsWindowVisible would also depend on the parents.
    if (count == 0 || !m_gridSpread.GetSafeHwnd() || !(m_gridSpread.GetStyle() & WS_VISIBLE)) {
        ShowArrow(0, FALSE);
        ShowArrow(2, FALSE);
        return;
    }
    const BOOL lastShown = m_gridSpread.IsColumnFullyShown(count - 1);
    const BOOL firstShown = m_gridSpread.GetScrollColumn() == 0 && m_gridSpread.IsColumnFullyShown(0);
    if (lastShown && firstShown) {
        ShowArrow(0, FALSE);
        ShowArrow(2, FALSE);
        m_gridSpread.SetAlignMode(1);
        return;
    }
    // The header rectangle is in the grid's coordinates while the arrows are placed in the pane's,
    // so it is converted by way of the screen.
    CRect header = m_gridSpread.GetHeaderRect();
    m_gridSpread.ClientToScreen(&header);
    ScreenToClient(&header);
    // The lower arrow takes the remainder, so an odd height leaves no gap: 45 splits into 22 and
    // 23.
    const int half = header.Height() / 2;
    m_btnArrow[0].MoveWindow(header.right, header.top, kArrowWidth, half, FALSE);
    m_btnArrow[2].MoveWindow(header.right, header.top + half, kArrowWidth, header.Height() - half, FALSE);
    ShowArrow(0, TRUE);
    ShowArrow(2, TRUE);
    // While the columns do not all fit, both arrows stay in view, and the one with nothing more to
    // reach is greyed.
    m_btnArrow[0].EnableWindow(!lastShown);
    m_btnArrow[2].EnableWindow(!firstShown);
    if (firstShown)
        m_gridSpread.SetAlignMode(1);
    m_btnArrow[0].Invalidate(FALSE);
    m_btnArrow[2].Invalidate(FALSE);
}

// ---- rows ----

void COptionPaneWnd::BuildSpreadRows()
{
    // Rebuilds the rows from the chain and the gap selected in the combo, -1 standing for no
    // selection. Spread types 1 and 2 pair calls, higher ones puts. The commands follow it with
    // subscribing and refreshing, which fill in the values.
    if (m_nShowType != 4)
        return;
    m_spreadRows.clear();
    if (m_pRowSet && m_cbPriceGap.GetSafeHwnd()) {
        const int sel = m_cbPriceGap.GetCurSel();
        const int gap = sel >= 0 ? static_cast<int>(m_cbPriceGap.GetItemData(sel)) : -1;
        const BOOL calls = m_nSpreadType <= 2;
        const auto series = optionspread::ChainSeries(calls ? m_pRowSet->arrCalls : m_pRowSet->arrPuts);
        m_spreadRows = optionspread::BuildRows(series, gap);
    }
    // Uses the page size of the last layout; LayoutSpreadBody limits the top row again once it
    // knows the new one.
    m_nSpreadTop = std::clamp(m_nSpreadTop, 0, std::max(0, static_cast<int>(m_spreadRows.size()) - m_nPageRows));
    HandSpreadRowsToGrid();
}

// Changes in m_spreadRows have to be passed on to the grid, here as a whole or through SetRow and
// SetCell for single ones. With a menu open the data is still handed over, but the repaint is left
// out.
void COptionPaneWnd::HandSpreadRowsToGrid()
{
    m_gridSpread.SetRows(m_spreadRows);
    m_gridSpread.SetFirstRow(m_nSpreadTop);
    if (!m_bMenuOpen)
        m_gridSpread.Invalidate(FALSE);
}

// Subscribes the legs of the rows on show, or of all rows, and lists the same contracts in
// m_arrVisibleIDs. One quote list is kept for the view: m_nSpreadListID of 0 means that none
// exists yet, any other value that it is updated in place.
void COptionPaneWnd::SubscribeSpreadRows(BOOL visibleOnly)
{
    if (m_spreadRows.empty())
        BuildSpreadRows();
    m_arrVisibleIDs.RemoveAll();
    if (m_spreadRows.empty())
        return;
    const int first = visibleOnly ? m_nSpreadTop : 0;
    // Before the first layout m_nPageRows can be 0, and one row is asked for then. A count of -1
    // goes with the request for all rows.
    const int count = visibleOnly ? std::max(m_nPageRows, 1) : -1;
    const CString list = optionspread::PairList(m_spreadRows, first, count);
    if (!list.IsEmpty()) {
        if (m_nSpreadListID)
            m_poolContracts.UpdateQuoteListWithData(m_nSpreadListID, list, true, false);
        else
            m_nSpreadListID = m_poolContracts.AddQuoteListWithData(list, true, false, true);
        // 0x605 refreshes the legs on show.
        int start = 0;
        // Splits at the commas; the last piece has none and runs to the end. For "A,B" the first
        // pass adds A and sets start to 2, the second finds no comma, adds B and sets start to 4,
        // which ends the loop.
        for (int comma = list.Find(','); start < list.GetLength(); comma = list.Find(',', start)) {
            const int end = comma < 0 ? list.GetLength() : comma;
            m_arrVisibleIDs.Add(list.Mid(start, end - start));
            start = end + 1;
        }
    }
    m_gridSpread.SetPool(&m_poolContracts);
}

// Computes one row from the quotes of its two legs, whose contracts are in texts[0] and texts[1].
// If the pool lacks either leg, the row keeps what it showed before. The result goes into
// m_spreadRows only; passing it to the grid is left to the caller.
void COptionPaneWnd::ComputeSpreadRow(int index, BOOL marks)
{
    if (index < 0 || index >= static_cast<int>(m_spreadRows.size()))
        return;
    COptionSpreadRow& row = m_spreadRows[static_cast<size_t>(index)];
    if (row.texts.size() < 4)
        return;
    CStockKey* k1 = m_poolContracts.GetPoolStockKey(row.texts[0].GetString());
    CStockKey* k2 = m_poolContracts.GetPoolStockKey(row.texts[1].GetString());
    if (!k1 || !k2)
        return;
    // Both the colour set and the frame may be absent. ComputeRow learns this from the flags and
    // gets no pointer to either.
    CColorSet* scheme = GetColorSet();
    COptionSpreadColours colours;
    colours.haveScheme = scheme != nullptr;
    auto* frame = dynamic_cast<IFrameBars*>(GetMainFrame());
    colours.haveFrame = frame != nullptr;
    colours.alternateLayout = frame && frame->GetLayoutMode() == 2;
    colours.swapBid = GetFieldColorRule(49, scheme) == -3;
    colours.swapAsk = GetFieldColorRule(50, scheme) == -3;
    optionspread::ComputeRow(row, COptionSpreadLeg::Read(*k1), COptionSpreadLeg::Read(*k2), m_nSpreadType, marks,
                             CTime::GetCurrentTime().GetTime(), colours);
}

// Recomputes without change marks, so that scrolling or rearranging does not look like new quotes.
// With top row 5, 17 rows on a page and 30 in all, the visible range is rows 5 to 21.
void COptionPaneWnd::RefreshSpreadRows(BOOL visibleOnly)
{
    const int rows = static_cast<int>(m_spreadRows.size());
    const int first = visibleOnly ? m_nSpreadTop : 0;
    const int last = visibleOnly ? std::min(rows, first + std::max(m_nPageRows, 1)) : rows;
    for (int i = first; i < last; ++i)
        ComputeSpreadRow(i, FALSE);
    HandSpreadRowsToGrid();
}

// A contract can be a leg of several spreads, so the search goes on after a match. Unlike
// RefreshSpreadRows this asks for change marks, as a new quote has arrived.
void COptionPaneWnd::OnSpreadSymbolQuote(const CString& id)
{
    for (int i = 0; i < static_cast<int>(m_spreadRows.size()); ++i) {
        const COptionSpreadRow& row = m_spreadRows[static_cast<size_t>(i)];
        if (row.texts.size() < 2 || (row.texts[0].CompareNoCase(id) != 0 && row.texts[1].CompareNoCase(id) != 0))
            continue;
        ComputeSpreadRow(i, TRUE);
        m_gridSpread.SetRow(i, m_spreadRows[static_cast<size_t>(i)]);
        // The grid already has the new values at this point; only the repaint waits until the menu
        // is closed.
        if (m_bMenuOpen) {
            m_bRefreshPending = TRUE;
            continue;
        }
        const int line = i - m_nSpreadTop >= 0 ? i - m_nSpreadTop : i;
        m_gridSpread.InvalidateGridRow(line);
    }
}

void COptionPaneWnd::ClearSpreadHighlights()
{
    const auto cleared = optionspread::ClearHighlights(m_spreadRows, m_nSpreadTop, CTime::GetCurrentTime().GetTime());
    for (const auto& [row, column] : cleared) {
        m_gridSpread.SetCell(row, column, m_spreadRows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)]);
        m_gridSpread.InvalidateGridRow(row - m_nSpreadTop);
    }
}

void COptionPaneWnd::ResetSpreadRows()
{
    optionspread::ResetRows(m_spreadRows);
    HandSpreadRowsToGrid();
}

// The top row is limited first, because the scroll bar, the subscription and the refresh below all
// read m_nSpreadTop. With 30 rows and 17 on a page, 40 becomes 13 and -3 becomes 0. Subscribing
// precedes refreshing, since a row is computed only if the pool has both its legs.
void COptionPaneWnd::ScrollSpreadToRow(int top)
{
    const int rows = static_cast<int>(m_spreadRows.size());
    m_nSpreadTop = std::clamp(top, 0, std::max(0, rows - m_nPageRows));
    UpdateScrollBar();
    SaveScrollPos();
    SubscribeSpreadRows(TRUE);
    RefreshSpreadRows(TRUE);
    if (m_bMenuOpen)
        m_bRefreshPending = TRUE;
}

void COptionPaneWnd::EndSpreadView()
{
    if (m_nSpreadListID)
        m_poolContracts.RemoveQuoteListWithData(m_nSpreadListID);
    // With the old number left in place, SubscribeSpreadRows would try to update the removed list
    // instead of adding a new one.
    m_nSpreadListID = 0;
    m_spreadRows.clear();
    m_nSpreadTop = 0;
    HandSpreadRowsToGrid();
    HideSpreadControls();
}

// ---- commands ----

void COptionPaneWnd::OnSpreadOption(UINT id)
{
    // An id below the first button wraps around as unsigned and turns negative in the cast, so the
    // range test rejects it too.
    const int i = static_cast<int>(id - kSpreadButtonFirst);
    if (i < 0 || i > 3)
        return;
    // A press checks its button and clears its partner.
    m_btnSpread[i].SetChecked(TRUE);
    // Flipping the lowest bit pairs 0 with 1 and 2 with 3: pressing button 3 clears 2 and leaves
    // the calls/puts pair alone.
    m_btnSpread[i ^ 1].SetChecked(FALSE);
    const BOOL calls = m_btnSpread[0].IsChecked();
    const BOOL first = m_btnSpread[2].IsChecked();
    const int type = optionspread::SpreadTypeFromButtons(calls, first);
    if (COptionModeData* s = GetSettings())
        s->m_spreadQuoteType = type;
    // Pressing a button that was already checked ends here, without rebuilding rows or marking the
    // page.
    if (type == m_nSpreadType)
        return;
    m_nSpreadType = type;
    SetPageModified(2, 0, 0);
    // The order matters: Layout needs the new row count, subscribing needs the top row and page
    // size that follow from it, and computing values needs the legs in the pool.
    BuildSpreadRows();
    Layout();
    SubscribeSpreadRows(TRUE);
    RefreshSpreadRows(FALSE);
    RefreshAll();
}

void COptionPaneWnd::OnSelPriceGap()
{
    COptionModeData* s = GetSettings();
    const int sel = m_cbPriceGap.GetCurSel();
    if (!s || sel < 0)
        return;
    m_cbPriceGap.SetCurSelString("");
    CString text;
    m_cbPriceGap.GetLBText(sel, text);
    // Choosing the gap already in use only repaints the combo and does not mark the page.
    if (text.IsEmpty() || text.CompareNoCase(s->m_priceGapInfo) == 0) {
        m_cbPriceGap.Invalidate(FALSE);
        return;
    }
    // The text is kept so that FillGapCombo can select the gap again later; BuildSpreadRows itself
    // reads the combo. The steps below follow the same order as in OnSpreadOption.
    s->m_priceGapInfo = text;
    SetPageModified(2, 0, 0);
    BuildSpreadRows();
    Layout();
    SubscribeSpreadRows(TRUE);
    RefreshSpreadRows(FALSE);
    RefreshAll();
}

// Carries the choice over to the T-quote's month combo, hidden in this view, so that a single path
// handles a change of month.
void COptionPaneWnd::OnSelSpreadMonth()
{
    const int sel = m_cbSpreadMonth.GetCurSel();
    if (sel < 0 || !m_cbMonth.GetSafeHwnd())
        return;
    CString text;
    m_cbSpreadMonth.GetLBText(sel, text);
    m_cbSpreadMonth.SetCurSelString("");
    const int item = FindComboItem(&m_cbMonth, text);
    // Selecting an item from code sends no notification, so the command has to be sent explicitly
    // afterwards. A label that is not found selects the first month.
    m_cbMonth.SetCurSel(item >= 0 ? item : 0);
    // The month is chosen as in the T-quote's own month combo.
    SendMessage(WM_COMMAND, MAKEWPARAM(kMonthComboId, CBN_SELENDOK), reinterpret_cast<LPARAM>(m_cbMonth.m_hWnd));
}

// ---- painting ----

void COptionPaneWnd::PaintSpreadLabel(CDC* dc)
{
    if (m_nShowType != 4 || m_rcSpreadLabel.IsRectEmpty())
        return;
    COptionModeData* s = GetSettings();
    // Must be the font LayoutSpreadControls measures with, or the caption would not match the slot
    // reserved for it.
    CFontRef* font = s ? s->GetLargerFont(0) : GetTextFont();
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    CColorSet* scheme = GetColorSet();
    const COLORREF oldColour = dc->SetTextColor(scheme ? scheme->GetColor(21) : RGB(0, 0, 0));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect r = m_rcSpreadLabel;
    dc->DrawText(CStrUtil::LoadResourceString(kGapCaption), &r,
                 DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    if (old)
        dc->SelectObject(old);
}

// Draws the view's controls into the given device context instead of their own windows. The grid
// goes first because the month combo lies on top of its header.
void COptionPaneWnd::DrawSpreadImage(CDC* dc)
{
    if (m_nShowType != 4)
        return;
    auto place = [&](CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        ScreenToClient(&r);
        return r;
    };
    auto shown = [](CWnd& w) { return w.GetSafeHwnd() && (w.GetStyle() & WS_VISIBLE); };
    if (shown(m_gridSpread)) {
        const CRect r = place(m_gridSpread);
        // The grid paints in its own client coordinates, so the origin is moved to its place in
        // the pane and put back afterwards. The buttons further down take a rectangle in pane
        // coordinates and need no such shift.
        const CPoint old = dc->SetViewportOrg(r.left, r.top);
        CRect all;
        m_gridSpread.GetClientRect(&all);
        m_gridSpread.Paint(dc, all);
        dc->SetViewportOrg(old.x, old.y);
    }
    for (CQVCustomizeComboBox* combo : {&m_cbSpreadMonth, &m_cbPriceGap}) {
        if (!shown(*combo))
            continue;
        const CRect r = place(*combo);
        const CPoint old = dc->SetViewportOrg(r.left, r.top);
        combo->Printing(dc);
        dc->SetViewportOrg(old.x, old.y);
    }
    for (COptSpreadButton& b : m_btnSpread)
        if (shown(b))
            b.Draw(dc, place(b));
}

// ---- the type buttons ----

IMPLEMENT_DYNAMIC(COptSpreadButton, CButton)

BEGIN_MESSAGE_MAP(COptSpreadButton, CButton)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL COptSpreadButton::Create(COptionPaneWnd* pane, const CString& text, UINT id)
{
    // An owner-drawn button has no check state of its own in Windows, so m_bChecked holds it. The
    // pane is kept for its colours and fonts.
    m_pane = pane;
    return CButton::Create(text, WS_CHILD | WS_CLIPSIBLINGS | BS_OWNERDRAW | BS_CENTER, CRect(0, 0, 0, 0), pane, id);
}

// Can be called before the window exists: the state is stored and shows with the first drawing. An
// unchanged state causes no repaint.
void COptSpreadButton::SetChecked(BOOL checked)
{
    if (m_bChecked == checked)
        return;
    m_bChecked = checked;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// Shares Draw with DrawSpreadImage, so a button looks the same on screen and in the image.
void COptSpreadButton::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (!dis || !dis->hDC)
        return;
    Draw(CDC::FromHandle(dis->hDC), CRect(dis->rcItem));
}

void COptSpreadButton::Draw(CDC* dc, const CRect& rect)
{
    CColorSet* scheme = m_pane ? m_pane->GetColorSet() : nullptr;
    auto colour = [scheme](int entry) { return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0); };
    dc->FillSolidRect(&rect, colour(m_bChecked ? 51 : 50));
    // Swapping the two edge colours makes a checked button look pressed in; the text moves by one
    // pixel further down to match.
    if (m_bChecked)
        dc->Draw3dRect(&rect, colour(53), colour(52));
    else
        dc->Draw3dRect(&rect, colour(52), colour(53));
    CString text;
    GetWindowText(text);
    COptionModeData* s = m_pane ? m_pane->GetSettings() : nullptr;
    CFontRef* font = s ? s->GetLargerFont(0) : nullptr;
    // With no font the context's current one is used, and nothing has to be selected back at the
    // end.
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(colour(m_bChecked ? 57 : 56));
    CRect r = rect;
    if (m_bChecked)
        r.OffsetRect(1, 1);
    dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    if (old)
        dc->SelectObject(old);
}

BOOL COptSpreadButton::OnEraseBkgnd(CDC*)
{
    // Draw fills the whole rectangle itself, so erasing beforehand would only cause flicker.
    return TRUE;
}
