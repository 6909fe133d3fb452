// One grid of the time-and-sales pane: header, rows and cells painted from
// the ring of trade rows, the latest-row mark and the name under the pointer.
#include "panes/timesales/timesalesgridwnd.h"
#include "panes/timesales/timesalespanewnd.h"

#include "common/paint/colorset.h"
#include "common/paint/quoteformat.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "pages/view/panewnd.h"
#include "panes/timesales/timesalesmodedata.h"
#include "panes/timesales/timesalesrows.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "ridaravir/drawfunc.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Colour-scheme entries.
constexpr int kBack = 20;
constexpr int kText = 21;
constexpr int kFlat = 27;
constexpr int kUp = 28;
constexpr int kDown = 29;
constexpr int kLimitUpBack = 31;
constexpr int kLimitDownBack = 33;
constexpr int kMarkedRow = 35;
constexpr int kHeaderBack = 50;
constexpr int kHeaderLight = 52;
constexpr int kHeaderDark = 53;
constexpr int kHeaderText = 56;
constexpr int kEvenRow = 58;
constexpr int kLimitUpText = 347;
constexpr int kLimitDownText = 348;

// DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an '&' in a name from
// being taken as an underline mark.
constexpr UINT kCellFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

// One pixel is left free on each side, which is where DrawHeaderCell draws its 3D frame.
RECT Inset(const RECT& r)
{
    return RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
}

} // namespace

BEGIN_MESSAGE_MAP(RAZGridWnd, CGridBaseWnd)
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CONTEXTMENU()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

RAZGridWnd::RAZGridWnd() = default;

RAZGridWnd::~RAZGridWnd() { ReleaseFonts(); }

// Both pointers are nulled after the release because OnDestroy and the destructor each call this;
// the second call then finds nothing to release.
void RAZGridWnd::ReleaseFonts()
{
    if (m_textFont)
        m_textFont->Release();
    if (m_digitFont)
        m_digitFont->Release();
    m_textFont = nullptr;
    m_digitFont = nullptr;
}

int RAZGridWnd::OnCreateGrid(CWnd* parent, const RECT& rect, UINT id)
{
    if (!CreateGrid(parent, rect, id))
        return -1;
    // Checks every 600 ms whether the pointer has left the grid, since a window gets no
    // WM_MOUSEMOVE once the pointer is outside it. OnTimer clears the hover mark then.
    SetTimer(kHoverTimer, 600, nullptr);
    SetResizable(FALSE);
    return 0;
}

// Settings given to the grid directly win; otherwise they come from the parent pane's mode 5 data.
// The result is null when the parent is not a pane or holds other data, so callers must test it.
RAZModeData* RAZGridWnd::GetSettings() const
{
    if (m_settings)
        return m_settings;
    auto* pane = dynamic_cast<CPaneWnd*>(GetParent());
    return pane ? dynamic_cast<RAZModeData*>(pane->GetModeData(5)) : nullptr;
}

void RAZGridWnd::UpdateFonts()
{
    RAZModeData* settings = GetSettings();
    if (!settings)
        return;
    // The old fonts go only once settings are found; without settings the grid keeps painting with
    // the fonts it has.
    ReleaseFonts();
    m_textFont = settings->GetFontUncached(0);
    m_digitFont = settings->GetFontUncached(1);
    // Measuring needs a device context of the window, so before the window exists the fonts are
    // taken but the sizes keep their former values. Call this again after creation.
    if (!m_textFont || !m_digitFont || !GetSafeHwnd())
        return;
    CClientDC dc(this);
    m_textHeight = m_textFont->CalcTextSize(&dc, CString("國")).cy;
    m_digitWidth = m_digitFont->CalcTextSize(&dc, CString("8")).cx;
    // This width and m_nameWidth are the limits DrawCellValue compares cells with: a cell too
    // narrow for one character and the dots shows "..." alone.
    m_shortWidth = m_digitFont->CalcTextSize(&dc, CString("8...")).cx;
    m_nameWidth = m_digitFont->CalcTextSize(&dc, CString("國8...")).cx;
}

COLORREF RAZGridWnd::Color(int entry) const
{
    CColorSetUtil* scheme = GetColorSet();
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

// These fields are painted in the symbol's name colour and react to the pointer. Field 112 shares
// their font and left alignment but is not one of them, so a click on it selects no symbol.
bool RAZGridWnd::IsNameField(int fieldId)
{
    return fieldId == 1 || fieldId == 2 || fieldId == 155 || fieldId == 156 || fieldId == 157 || fieldId == 164;
}

// ---- selection ----

void RAZGridWnd::SelectRow(int row)
{
    const int old = m_selected ? m_selectedRow : -1;
    m_selected = TRUE;
    m_selectedRow = row;
    // The old row is repainted after the members have changed, so it loses its mark. When the same
    // row is selected again it is painted once, not twice.
    if (old >= 0 && old != row)
        RepaintRow(old);
    RepaintRow(row);
}

void RAZGridWnd::ClearSelection()
{
    const int old = m_selected ? m_selectedRow : -1;
    m_selected = FALSE;
    // Must be reset before the repaint: RepaintRow paints at once, and DrawRowCells would
    // otherwise mark the row again.
    m_selectedRow = -1;
    if (old >= 0)
        RepaintRow(old);
}

// ---- columns ----

int RAZGridWnd::AddColumn(const CString& title, int width, BOOL shown, int kind, int fieldId)
{
    const int count = CGridBaseWnd::AddColumn(title, width, shown);
    if (count < 0)
        return count;
    // Field ids and kinds run parallel to the base class's columns. The base result is used as the
    // new column count, so a result of 4 puts this column's entries at index 3; any gap is filled
    // with QV_MISSING and -1, which painting skips.
    m_fieldIds.resize(static_cast<size_t>(count), QV_MISSING);
    m_kinds.resize(static_cast<size_t>(count), -1);
    m_fieldIds[static_cast<size_t>(count - 1)] = fieldId;
    m_kinds[static_cast<size_t>(count - 1)] = kind;
    return count;
}

void RAZGridWnd::ResetColumns()
{
    for (Column& c : m_columns)
        c = Column{};
    // Cleared together with the columns, so that a column added later at the same index does not
    // inherit an old field id or kind.
    m_fieldIds.clear();
    m_kinds.clear();
    RemoveAllColumns();
}

void RAZGridWnd::SetColumnWidths(const std::vector<int>& widths)
{
    // Surplus widths are ignored, and columns without a width keep theirs. The layout is refreshed
    // once, after the loop.
    const int n = std::min(GetColumnCount(), static_cast<int>(widths.size()));
    for (int i = 0; i < n; ++i)
        SetColumnWidth(i, widths[static_cast<size_t>(i)], FALSE);
    RefreshLayout();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void RAZGridWnd::SetColumnWidthAt(int column, int width)
{
    // An index outside the columns does nothing. Unlike SetColumnWidths this neither refreshes the
    // layout nor invalidates the window, which is left to the caller.
    if (column >= 0 && column < GetColumnCount())
        SetColumnWidth(column, width, FALSE);
}

int RAZGridWnd::GetTotalColumnWidth() const
{
    int total = 0;
    for (int i = 0; i < GetColumnCount(); ++i)
        total += m_columns[i].width;
    return total;
}

int RAZGridWnd::GetColumnFieldId(int column) const
{
    return column >= 0 && column < static_cast<int>(m_fieldIds.size()) ? m_fieldIds[static_cast<size_t>(column)]
                                                                        : QV_MISSING;
}

// ---- rows ----

int RAZGridWnd::PositionOfRow(int row) const
{
    if (!m_order || row < 0)
        return -1;
    // The rows that fit now (a font change alters them without a WM_SIZE).
    const int rows = const_cast<RAZGridWnd*>(this)->GetVisibleRowCount();
    // All grids of the pane share one order, each showing its own stretch of it: with 40 visible
    // rows, row 5 of grid 2 is slot 5 + 40 * 2 = 85. The wide type keeps the product from
    // overflowing. The result is a ring position, or -1 for a slot that is empty or past the end.
    const long long slot = static_cast<long long>(row) + static_cast<long long>(rows) * m_gridIndex;
    if (slot >= static_cast<long long>(m_order->size()))
        return -1;
    return (*m_order)[static_cast<size_t>(slot)];
}

// Null covers a missing ring or order, a row past the order and an empty slot, so one test is
// enough for callers. The row stays the ring's and must not be kept across a Put, Reset or Resize,
// which may delete it.
const RAZGridRow* RAZGridWnd::RowAt(int row) const
{
    const int position = PositionOfRow(row);
    return m_ring && position >= 0 ? m_ring->GetRow(position) : nullptr;
}

void RAZGridWnd::RepaintRow(int row)
{
    if (!GetSafeHwnd() || row < 0 || row >= GetVisibleRowCount())
        return;
    RECT rect;
    if (!GetRowRect(row, &rect))
        return;
    CClientDC dc(this);
    // Painted directly rather than invalidated. The background has to come first, because
    // DrawRowCells fills neither odd rows nor, in an empty slot, the cells, and old text would
    // show through.
    dc.FillSolidRect(&rect, Color(kBack));
    DrawRowCells(row, &rect, &dc);
}

// ---- painting ----

int RAZGridWnd::GetTextHeight()
{
    // 16 pixels stand in until settings and font are there, so that a row height can be worked out
    // before UpdateFonts has run.
    if (!GetSettings() || !m_textFont)
        return 16;
    return m_textFont->GetHeight();
}

void RAZGridWnd::DrawBackground(CDC* pDC, const RECT* area)
{
    CRect client;
    GetClientRect(&client);
    const int header = IsHeaderShown() ? GetHeaderHeight() : 0;
    CRect band(0, 0, client.right, header);
    CRect body(0, header, client.right, client.bottom);
    CRect part;
    // IntersectRect gives FALSE for an empty result, so a hidden header (height 0) or an area in
    // only one of the two bands is filled correctly without further tests.
    if (part.IntersectRect(&band, area))
        pDC->FillSolidRect(&part, Color(kHeaderBack));
    if (part.IntersectRect(&body, area))
        pDC->FillSolidRect(&part, Color(kBack));
}

void RAZGridWnd::DrawHeaderCell(int column, const RECT* cell, CDC* pDC)
{
    if (column < 0 || column >= static_cast<int>(m_kinds.size()) || m_kinds[static_cast<size_t>(column)] < 0)
        return;
    // A column the grid's width cuts is left out whole: a cut number reads
    // as another number.
    if (!m_columns[column].fullyVisible)
        return;
    RECT inner = Inset(*cell);
    pDC->FillSolidRect(&inner, Color(kHeaderBack));
    pDC->Draw3dRect(cell, Color(kHeaderLight), Color(kHeaderDark));
    CFont* oldFont = m_textFont ? pDC->SelectObject(m_textFont->GetFont()) : nullptr;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = pDC->SetTextColor(Color(kHeaderText));
    CString title = m_columns[column].title;
    // A cell with no more room than one wide character and the dots shows the dots alone.
    if (pDC->GetTextExtent(CString("國...")).cx >= inner.right - inner.left)
        title = "...";
    const int kind = m_kinds[static_cast<size_t>(column)];
    // DrawCellValue chooses the alignment by field id, not by kind; a new left-aligned column
    // needs both places changed to keep its title above its values.
    const bool left = kind == kKindSymbolId || kind == kKindName || kind == kKindExchange;
    pDC->DrawText(title, &inner, kCellFormat | (left ? DT_LEFT : DT_RIGHT));
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
    if (oldFont)
        pDC->SelectObject(oldFont);
}

void RAZGridWnd::DrawRowCells(int row, const RECT* rowRect, CDC* pDC)
{
    if (!m_ring || !m_order || m_order->empty())
        return;
    const int rows = GetVisibleRowCount();
    const long long slot = static_cast<long long>(row) + static_cast<long long>(rows) * m_gridIndex;
    // With fewer slots than the grids have rows, the rows past the end are wiped, so nothing from
    // an earlier, longer order stays on screen.
    if (static_cast<long long>(m_order->size()) < slot + 1) {
        pDC->FillSolidRect(rowRect, Color(kBack));
        return;
    }
    // The selection mark wins over the stripe of even rows. Odd rows get no fill here and rely on
    // the background painted before.
    if (m_selected && row == m_selectedRow)
        pDC->FillSolidRect(rowRect, Color(kMarkedRow));
    else if (row % 2 == 0)
        pDC->FillSolidRect(rowRect, Color(kEvenRow));
    // An empty slot keeps its stripe or mark but shows no cells, which is how the separator row
    // appears as a blank line.
    if ((*m_order)[static_cast<size_t>(slot)] >= 0)
        CGridBaseWnd::DrawRowCells(row, rowRect, pDC);
}

void RAZGridWnd::DrawCell(int row, int column, const RECT* cell, CDC* pDC)
{
    // Mode and both colours are saved because SetPriceColor may switch to an opaque, coloured
    // background; without the restore below, a limit price would colour the cells painted after
    // it.
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldBack = pDC->GetBkColor();
    const COLORREF oldColour = pDC->SetTextColor(Color(kText));
    const Column* c = GetColumn(column);
    // Columns cut by the grid's width stay blank here just as their titles do in DrawHeaderCell.
    if (c && c->fullyVisible && GetSettings() && m_list && RowAt(row) && GetColumnFieldId(column) != QV_MISSING)
        DrawCellValue(row, column, *cell, pDC);
    pDC->SetTextColor(oldColour);
    pDC->SetBkColor(oldBack);
    pDC->SetBkMode(oldMode);
}

CString RAZGridWnd::ShortId(const RAZGridRow& row)
{
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    CString code;
    int exch = 0;
    if (table && table->GetSymbolAndExchID(row.symbolId, code, exch))
        return code;
    // Without a table entry the part after the last dot is cut: "A.B.X" gives "A.B", and an id
    // without a dot is returned whole.
    const int dot = row.symbolId.ReverseFind('.');
    return dot >= 0 ? row.symbolId.Left(dot) : row.symbolId;
}

COLORREF RAZGridWnd::GetNameColor(const RAZGridRow& row) const
{
    // White is the fallback when there is no symbol list or the scheme is not a CColorSet, whereas
    // Color falls back to black.
    auto* scheme = dynamic_cast<CColorSet*>(GetColorSet());
    if (!scheme || !m_list)
        return RGB(255, 255, 255);
    CString id;
    m_list->GetSymbolIdString(row.symbolIndex, id, FALSE);
    return GetSymbolNameColor(id, scheme);
}

// The limits are tested first, since a limit price also lies above or below the reference and
// would otherwise get the plain up or down colour. With reference 1000 and upper limit 1100, 1100
// gets the limit colours, 1050 the up colour and 1000 the flat one. A limit or reference below 1
// counts as unknown and its test is skipped.
void RAZGridWnd::SetPriceColor(CDC* pDC, int value, const RAZGridRow& row)
{
    if (value >= 1 && row.limitUp >= 1 && value == row.limitUp) {
        pDC->SetBkMode(OPAQUE);
        pDC->SetBkColor(Color(kLimitUpBack));
        pDC->SetTextColor(Color(kLimitUpText));
    } else if (value >= 1 && row.limitDown >= 1 && value == row.limitDown) {
        pDC->SetBkMode(OPAQUE);
        pDC->SetBkColor(Color(kLimitDownBack));
        pDC->SetTextColor(Color(kLimitDownText));
    } else if (value >= 1 && row.refPrice >= 1 && value > row.refPrice) {
        pDC->SetTextColor(Color(kUp));
    } else if (value >= 1 && row.refPrice >= 1 && value < row.refPrice) {
        pDC->SetTextColor(Color(kDown));
    } else {
        pDC->SetTextColor(Color(kFlat));
    }
}

CString RAZGridWnd::FormatVolume(int fieldId, int value, const RAZGridRow& row) const
{
    // QV_MISSING is negative as an int, so both tests end in the same dashes. Zero is answered
    // here without the formatter.
    if (value == QV_MISSING || value < 0)
        return "--";
    if (value == 0)
        return "0";
    CString out;
    FormatQuoteValue(row.symbolId, row.symbolType, std::atoi(row.exchangeName.GetString()), &out, value, fieldId,
                     30000, row.value128, nullptr, 0);
    return out;
}

CFontRef* RAZGridWnd::GetFontOfField(int fieldId) const
{
    // Must choose as DrawCellValue does for its textFace, or widths measured with this font will
    // not fit the painted text.
    return IsNameField(fieldId) || fieldId == 112 ? m_textFont : m_digitFont;
}

// The full text of a cell, before any shortening to "...". It repeats the choices of
// DrawCellValue, so a change to a field's text belongs in both. Values below 1 in the price
// fields, QV_MISSING among them, become "--". Rows of symbol type 12 carry finished volume texts,
// while those of other types are formatted at each call.
CString RAZGridWnd::GetShownText(const RAZGridRow& r, int fieldId) const
{
    switch (fieldId) {
    case 1: return ShortId(r);
    case 2: case 155: case 156: case 157: case 164: {
        const CString& text = fieldId == 2 ? r.name : fieldId == 155 ? r.text155 : fieldId == 156 ? r.text156
                            : fieldId == 157 ? r.text157 : r.text164;
        return text.IsEmpty() ? ShortId(r) : text;
    }
    case 47: return r.timeText;
    case 48: return r.price < 1 ? CString("--") : r.priceText;
    case 49: return r.bid < 1 ? CString("--") : r.bidText;
    case 50: return r.ask < 1 ? CString("--") : r.askText;
    case 150: return r.chosenPrice < 1 ? CString("--") : r.chosenPriceText;
    case 51: return r.symbolType != 12 ? FormatVolume(51, r.volume, r) : r.volumeText;
    case 52: return r.symbolType != 12 ? FormatVolume(52, r.totalVolume, r) : r.totalVolumeText;
    case 78: return r.change == QV_MISSING ? CString("--") : r.changeText;
    case 79: return r.ratioChange == QV_MISSING ? CString("--") : r.ratioText;
    case 112: return r.exchangeIndex == QV_MISSING ? CString("--") : r.exchangeName;
    default: return CString();
    }
}

void RAZGridWnd::DrawCellValue(int row, int column, const RECT& cellRect, CDC* pDC)
{
    const RAZGridRow* r = RowAt(row);
    RAZModeData* settings = GetSettings();
    if (!r || !settings)
        return;
    const int field = GetColumnFieldId(column);
    RECT cell = Inset(cellRect);
    const bool name = IsNameField(field);
    const bool textFace = name || field == 112;
    CFontRef* font = textFace ? m_textFont : m_digitFont;
    const int threshold = textFace ? m_nameWidth : m_shortWidth;
    CFont* oldFont = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    CString text;
    // Stays true for fields whose text is drawn by the common part at the end; field 78 draws
    // itself because it shares its cell with the triangle, and an unknown field draws nothing.
    bool drawn = true;
    switch (field) {
    case 1:
        text = ShortId(*r);
        pDC->SetTextColor(GetNameColor(*r));
        break;
    case 2: case 155: case 156: case 157: case 164: {
        text = field == 2 ? r->name : field == 155 ? r->text155 : field == 156 ? r->text156
             : field == 157 ? r->text157 : r->text164;
        if (text.IsEmpty())
            text = ShortId(*r);
        pDC->SetTextColor(GetNameColor(*r));
        break;
    }
    case 47:
        text = r->timeText;
        pDC->SetTextColor(Color(kFlat));
        break;
    case 48: case 49: case 50: case 150: {
        const int value = field == 48 ? r->price : field == 49 ? r->bid : field == 50 ? r->ask : r->chosenPrice;
        text = field == 48 ? r->priceText : field == 49 ? r->bidText : field == 50 ? r->askText : r->chosenPriceText;
        if (value < 1)
            text = "--";
        // A missing price keeps the text colour set by DrawCell; a zero price also shows "--" but
        // goes through SetPriceColor and gets the flat colour.
        if (value != QV_MISSING)
            SetPriceColor(pDC, value, *r);
        break;
    }
    case 51: {
        text = r->symbolType != 12 ? FormatVolume(51, r->volume, *r) : r->volumeText;
        if (r->volume == QV_MISSING)
            break;
        const int t = r->symbolType;
        // For these types the volume is compared with field 82: 30 against 10 gives the up colour,
        // 5 against 10 the down colour, and equal or unknown values the flat one. For the other
        // types the in/out mark decides, "1" for down and "2" for up.
        if (t == 2 || t == 3 || t == 4 || t == 11) {
            if (r->field82 > 0 && r->volume > 0 && r->field82 < r->volume)
                pDC->SetTextColor(Color(kUp));
            else if (r->volume >= 1 && r->field82 >= 1 && r->volume < r->field82)
                pDC->SetTextColor(Color(kDown));
            else
                pDC->SetTextColor(Color(kFlat));
        } else {
            pDC->SetTextColor(Color(r->text53 == "1" ? kDown : r->text53 == "2" ? kUp : kFlat));
        }
        break;
    }
    case 52:
        text = r->symbolType != 12 ? FormatVolume(52, r->totalVolume, *r) : r->totalVolumeText;
        pDC->SetTextColor(Color(kFlat));
        break;
    case 78: {
        drawn = false;
        if (r->change == QV_MISSING) {
            text = "--";
            pDC->DrawText(text, &cell, kCellFormat | DT_RIGHT);
            break;
        }
        text = r->changeText;
        const int textWidth = pDC->GetTextExtent(text).cx;
        const int fontHeight = font ? font->GetHeight() : 16;
        RECT tri;
        // The triangle sits just left of the right-aligned text. In a cell from 0 to 100 with text
        // 40 wide and digits 10 wide it runs from 100 - (40 + 18) = 42 to 57, leaving 43 pixels
        // for the text.
        tri.left = std::max<int>(cell.left, cell.right - (textWidth + m_digitWidth * 18 / 10));
        tri.right = tri.left + m_digitWidth * 3 / 2;
        tri.top = cell.top + fontHeight / 5;
        tri.bottom = cell.top + fontHeight - 2;
        RECT textRect = cell;
        // A triangle that would cross the cell's right edge shrinks to zero width; it is then not
        // drawn and the text gets the whole cell.
        if (tri.right > cell.right)
            tri.right = tri.left;
        else
            textRect.left = tri.right;
        // A change of zero gets no triangle and keeps the text colour set by DrawCell.
        if (r->change != 0) {
            const bool up = r->change > 0;
            const COLORREF colour = Color(up ? kUp : kDown);
            pDC->SetTextColor(colour);
            if (settings->GetShowUpDownSymbol() && tri.right > tri.left)
                CDrawFunc::DrawTriangle(pDC, tri, up ? TRUE : FALSE, colour);
        }
        if (textRect.right - textRect.left < threshold)
            text = "...";
        pDC->DrawText(text, &textRect, kCellFormat | DT_RIGHT);
        break;
    }
    case 79:
        text = r->ratioChange == QV_MISSING ? CString("--") : r->ratioText;
        // The colour follows the sign of the change, not of the ratio, so fields 78 and 79 of a
        // row agree.
        if (r->change != QV_MISSING && r->change > 0)
            pDC->SetTextColor(Color(kUp));
        else if (r->change != QV_MISSING && r->change < 0)
            pDC->SetTextColor(Color(kDown));
        break;
    case 112:
        text = r->exchangeIndex == QV_MISSING ? CString("--") : r->exchangeName;
        break;
    default:
        drawn = false;
        break;
    }
    if (drawn) {
        const int width = pDC->GetTextExtent(text).cx;
        // Both conditions are needed: short text stays whole even in a narrow cell, and long text
        // in a wider cell is left to DT_END_ELLIPSIS, which keeps its beginning.
        if (width > threshold && cell.right - cell.left <= threshold)
            text = "...";
        if (name && row == m_hoverRow && column == m_hoverColumn) {
            CPen pen(PS_SOLID, 1, GetNameColor(*r));
            CPen* oldPen = pDC->SelectObject(&pen);
            // The hover line ends with the text or at the cell's edge, whichever comes first, and
            // uses the width of the text as shown, dots included.
            const int end = std::min<int>(cell.right, cell.left + pDC->GetTextExtent(text).cx);
            pDC->MoveTo(cell.left, cell.bottom - 1);
            pDC->LineTo(end, cell.bottom - 1);
            // The old pen has to go back before `pen` is destroyed, because GDI does not delete a
            // pen that is still selected.
            pDC->SelectObject(oldPen);
        }
        pDC->DrawText(text, &cell, kCellFormat | (textFace ? DT_LEFT : DT_RIGHT));
    }
    pDC->SetTextColor(Color(kBack));
    if (oldFont)
        pDC->SelectObject(oldFont);
}

// ---- pointer ----

BOOL RAZGridWnd::IsOverText(POINT point, int column, int row, const RECT& cell)
{
    // A row found here also means that m_ring is set, which the GetCellText call below relies on.
    const RAZGridRow* r = RowAt(row);
    if (!r || !GetSettings())
        return FALSE;
    const int field = GetColumnFieldId(column);
    CRect text(cell);
    if (IsNameField(field) && m_textFont) {
        CClientDC dc(this);
        CString shown;
        const int mode = 1;
        m_ring->GetCellText(PositionOfRow(row), field, shown, mode);
        // The same fallback as in painting, so the measured text is the one on screen.
        if (field == 1 || shown.IsEmpty())
            shown = ShortId(*r);
        const CSize size = m_textFont->CalcTextSize(&dc, shown);
        text.right = std::min<LONG>(cell.right, cell.left + size.cx);
        // The hot area is as high as the text, centred in the cell: for a cell from 0 to 20 and
        // text 12 high it runs from 4 to 17. Empty space beside or above a name therefore does not
        // count as the name.
        const int mid = (cell.top + cell.bottom) / 2;
        text.top = std::max<LONG>(cell.top, mid - size.cy / 2);
        text.bottom = std::min<LONG>(cell.bottom, mid + size.cy / 2 + 1);
    }
    return text.PtInRect(point);
}

// Succeeds only over the text of a name field in a filled slot. Each output may be null, and all
// are left untouched on FALSE.
BOOL RAZGridWnd::HitNameCell(POINT point, int* row, int* column, RECT* cell, int* fieldId, CString* symbolId)
{
    int r = -1, c = -1;
    RECT rect{};
    if (!HitTest(point, &r, &c, &rect) || r < 0 || c < 0)
        return FALSE;
    const int field = GetColumnFieldId(c);
    if (!IsNameField(field) || PositionOfRow(r) < 0 || !m_ring || !IsOverText(point, c, r, rect))
        return FALSE;
    if (row) *row = r;
    if (column) *column = c;
    if (cell) *cell = rect;
    if (fieldId) *fieldId = field;
    if (symbolId)
        m_ring->GetCellText(PositionOfRow(r), 1, *symbolId, 1);
    return TRUE;
}

void RAZGridWnd::InvalidateHover()
{
    if (m_hoverRow >= 0 && m_hoverColumn >= 0 && GetSafeHwnd())
        InvalidateCell(m_hoverRow, m_hoverColumn);
}

void RAZGridWnd::SetHover(int row, int column)
{
    // Mouse moves within one cell end here and cause no repaint.
    if (row == m_hoverRow && column == m_hoverColumn)
        return;
    // Called once with the old cell, to remove its line, and again below with the new one, to draw
    // it.
    InvalidateHover();
    m_hoverRow = row;
    m_hoverColumn = column;
    InvalidateHover();
}

void RAZGridWnd::OnTimer(UINT_PTR id)
{
    if (id != kHoverTimer)
        return;
    // The mark stays while the pane is paused or one of its menus is open.
    const auto* pane = dynamic_cast<RAZPaneWnd*>(GetParent());
    if (m_hoverRow < 0 || m_paused || (pane && pane->IsMenuBusy()))
        return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // While the pointer is still over this grid, OnMouseMove keeps the mark up to date; only a
    // pointer over another window clears it.
    if (::WindowFromPoint(cursor) == GetSafeHwnd())
        return;
    SetHover(-1, -1);
}

void RAZGridWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    int row = -1, column = -1;
    CString id;
    if (HitNameCell(point, &row, &column, nullptr, nullptr, &id)) {
        m_menuSymbol = id;
        SetHover(row, column);
    } else {
        // Only the mark is cleared; m_menuSymbol keeps the last name the pointer touched.
        SetHover(-1, -1);
    }
    CGridBaseWnd::OnMouseMove(nFlags, point);
}

void RAZGridWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    int row = -1, column = -1;
    CString id;
    if (HitNameCell(point, &row, &column, nullptr, nullptr, &id)) {
        m_menuSymbol = id;
        if (auto* pane = dynamic_cast<CPaneWnd*>(GetParent())) {
            // These calls use the local copy of the id, so they do not depend on the row still
            // being in the ring.
            pane->SyncSymbol(CString());
            pane->NotifyPageSymbol(id, 0, 1, CString(), -1);
        }
        SetHover(row, column);
    }
    CGridBaseWnd::OnLButtonDown(nFlags, point);
}

void RAZGridWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    int row = -1, column = -1;
    CString id;
    if (HitNameCell(point, &row, &column, nullptr, nullptr, &id)) {
        m_menuSymbol = id;
        // Windows sends WM_LBUTTONDOWN for the first click of a double click, so OnLButtonDown has
        // already announced the symbol when this runs.
        if (auto* pane = dynamic_cast<CPaneWnd*>(GetParent()))
            pane->NotifyPageSymbol(id, 1, 1, CString(), -1);
        SetHover(row, column);
    }
    CGridBaseWnd::OnLButtonDblClk(nFlags, point);
}

void RAZGridWnd::OnContextMenu(CWnd* /*pWnd*/, CPoint point)
{
    CPoint client = point;
    // WM_CONTEXTMENU gives screen coordinates, while the hit test works in client ones. The
    // original point is kept for the pane menu, which is passed screen coordinates like the row's
    // menu.
    ScreenToClient(&client);
    int row = -1, column = -1;
    CString id;
    auto* pane = dynamic_cast<RAZPaneWnd*>(GetParent());
    RECT cell{};
    if (HitNameCell(client, &row, &column, &cell, nullptr, &id)) {
        m_menuSymbol = id;
        SetHover(row, column);
        // The row's menu opens at the name cell's top-left corner.
        CPoint corner(cell.left, cell.top);
        ClientToScreen(&corner);
        if (pane)
            pane->ShowRecordMenu(corner, id);
    } else {
        SetHover(-1, -1);
        if (pane)
            pane->ShowPaneMenu(point);
    }
}

void RAZGridWnd::OnSize(UINT nType, int cx, int cy)
{
    CGridBaseWnd::OnSize(nType, cx, cy);
}

void RAZGridWnd::OnDestroy()
{
    // The timer is stopped while the window handle still exists, and the fonts are released before
    // the base class handles the message.
    KillTimer(kHoverTimer);
    ReleaseFonts();
    CGridBaseWnd::OnDestroy();
}
