// The time-and-sales module (module 19): the list, the bills deals' detail
// page, the module pane and the module view (see ticktsmodule.h).
#include "panes/tick/lists/ticktsmodule.h"

#include "pages/records/pageurl.h"
#include "pages/view/pagedocument.h"
#include "common/frame/framepages.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "pages/view/navhistory.h"
#include "pages/view/paneservices.h"
#include "qvstock/qvstock.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "web/qvhtmlctrl.h"
#include "win32/msgbox.h"
#include "win32/preview.h"
#include "win32/timeutil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

// Implements the time-and-sales module in layers: a module view creates the pane, and the pane
// stacks a detail page, a filter strip and the list. The list holds the filter, rebuilds its rows
// from the symbol's tick records when a filter message or a tick notification comes, and paints
// them. Rows hold tick indices, not copies, so the figures are read from the stock key while
// painting. A second vector holds the done records; a row that shares its group with one of them
// is drawn with that record's state and figures. The view forwards input and scales the pane onto
// a printer page.
IMPLEMENT_DYNCREATE(CTickTSModuleWnd, RAZBaseWnd)
IMPLEMENT_DYNCREATE(RAZChequeRateDetailHtmlWnd, CTickChartChequeRateHtmlWnd)
IMPLEMENT_DYNCREATE(CTickPaneTSModuleWnd, CTickPaneWnd)
IMPLEMENT_DYNCREATE(CTickTSBaseModuleWnd, CChildViewWnd)

namespace {

constexpr UINT kStrNone = 39118;
constexpr UINT kStrTradeDate = 60169;
// Categories count from 1 to 5, so the base itself is no category and can be the same id as
// kStrTradeDate. Sides likewise use their base plus 1 and 2, while states start at the base
// itself.
constexpr UINT kStrCategoryBase = 60169;
constexpr UINT kStrSideBase = 60179;
constexpr UINT kStrStateBase = 60190;
constexpr UINT kStrPageOf = 47021;
constexpr UINT kStrAppTitle = 57344;
constexpr UINT kMsgPaneColors = 0x604;
constexpr UINT kMsgPaneReload = 0x605;
constexpr int kFieldGroup = 220, kFieldCategory = 221, kFieldSide = 222, kFieldValue = 223, kFieldState = 224;
constexpr UINT kLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
constexpr UINT kRight = kLeft | DT_RIGHT;

CString Load(UINT id) { return CStrUtil::LoadResourceString(id); }
CWnd* MainFrameOf(CWnd* wnd) { return GetMainFrameOfWnd(wnd); }

// Pieces of a text split at `sep`, empty ones skipped.
std::vector<CString> Pieces(const CString& text, char sep) {
    std::vector<CString> out;
    int start = 0;
    const int n = text.GetLength();
    while (start <= n) {
        int end = text.Find(sep, start);
        if (end < 0) end = n;
        if (end > start) out.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
    return out;
}

// The leading decimal digits of a text as a number; 0 for none.
int LeadingNumber(const CString& text) {
    long long v = 0;
    // The bound on v stops after nine digits when there are no leading zeros: "1234567890" gives
    // 123456789, which fits an int. A sign or a blank in front gives 0.
    for (int i = 0; i < text.GetLength() && text[i] >= '0' && text[i] <= '9' && v < 100000000; ++i)
        v = v * 10 + (text[i] - '0');
    return static_cast<int>(v);
}

} // namespace

// ---- the filter and the rows -------------------------------------------------------------------

namespace ticktsmodule {

// Reads three parts split at '-'; a part that is absent leaves its settings alone.
// "10,1,180-1,3-2,0" sets the range 1 to 180, the category bits for 1 and 3 (2 + 8 = 10), side 2
// and group mode 1. The first figure of the range part is not used here. An empty text returns
// FALSE and changes nothing.
BOOL ApplyFilterText(const CString& text, Filter& filter) {
    if (text.IsEmpty()) return FALSE;
    const std::vector<CString> parts = Pieces(text, '-');
    if (!parts.empty()) {
        const std::vector<CString> range = Pieces(parts[0], ',');
        if (range.size() > 1) filter.rangeMin = LeadingNumber(range[1]);
        if (range.size() > 2) filter.rangeMax = LeadingNumber(range[2]);
    }
    if (parts.size() > 1) {
        filter.categories = 0;
        for (const CString& piece : Pieces(parts[1], ',')) {
            const int v = LeadingNumber(piece);
            if (v >= 1 && v <= 5) filter.categories |= 1u << v;
        }
    }
    if (parts.size() > 2) {
        const CString& third = parts[2];
        const int comma = third.ReverseFind(',');
        const CString last = comma >= 0 ? third.Mid(comma + 1) : third;
        const CString sides = comma >= 0 ? third.Left(comma) : CString();
        // The last figure of the third part is the mode, and 0 turns grouping on. The figures
        // before it are sides: exactly one filters by that side, so "1,2,1" means no side filter
        // and no grouping.
        filter.groupMode = LeadingNumber(last) == 0 ? 1 : 0;
        const std::vector<CString> list = Pieces(sides, ',');
        filter.sideFilter = list.size() == 1 ? LeadingNumber(list[0]) : 0;
    }
    return TRUE;
}

// Bit n of categories lets category n through; the range test comes first so that the shift stays
// within the six bits in use. A side filter of 0 passes whatever the side is.
BOOL PassesCategoryFilter(const Filter& filter, int category, int side) {
    if (category < 0 || category > 5 || !(filter.categories & (1u << category))) return FALSE;
    return filter.sideFilter == 0 || filter.sideFilter == side;
}

// Splits tick indices into rows to show and done records, both in tick order. Without grouping,
// state 0 is shown and the other states count as done. With grouping, state 2 is done and the rest
// wait in pending until the whole series is read, because a done record may come after its
// partner.
void BuildRows(int count, const std::function<TickFields(int)>& tickAt, const Filter& filter, BOOL billSeries,
               std::vector<int>& shown, std::vector<int>& done) {
    shown.clear();
    done.clear();
    std::vector<int> pending;
    for (int i = 0; i < count; ++i) {
        const TickFields t = tickAt(i);
        if (billSeries && !PassesCategoryFilter(filter, t.category, t.side)) continue;
        if (t.value < filter.rangeMin || t.value > filter.rangeMax) continue;
        if (!filter.groupMode) (t.state == 0 ? shown : done).push_back(i);
        else (t.state == 2 ? done : pending).push_back(i);
    }
    if (!filter.groupMode) return;
    // A waiting record is shown when a done record has its group: index 3 and done index 9, both
    // of group 7, put 3 into shown and leave 9 in done. One without a partner is left out, and one
    // with two partners is entered twice.
    for (int p : pending) {
        const int group = tickAt(p).group;
        for (int d : done)
            if (tickAt(d).group == group) shown.push_back(p);
    }
}

// The first done record of the row's group decides: its tick index goes to matched and its state
// is returned. A row of state 0 whose partner at tick 9 has state 2 is thus reported as 2 with
// matched 9. With no partner, matched is -1 and the row keeps its own state.
int FindRowState(const TickFields& row, const std::vector<int>& done, const std::function<TickFields(int)>& tickAt,
                 int& matched) {
    matched = -1;
    for (int d : done) {
        const TickFields t = tickAt(d);
        if (t.group != row.group) continue;
        matched = d;
        return t.state;
    }
    return row.state;
}

// The result is a scheme colour code. State 0 alternates by row position, 385 on even and 384 on
// odd rows; a state outside 0 to 2, such as the -1 of RowState, gets 20, the code the header band
// is filled with.
int RowStateColor(int state, int position) {
    switch (state) {
    case 0: return position % 2 == 0 ? 385 : 384;
    case 1: return 379;
    case 2: return 380;
    default: return 20;
    }
}

} // namespace ticktsmodule

// ---- the list ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTickTSModuleWnd, RAZBaseWnd)
    ON_WM_CREATE()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(CTickTSModuleWnd::kMsgSetFilter, OnSetFilter)
    ON_MESSAGE(CTickTSModuleWnd::kMsgRefilter, OnRefilter)
    ON_MESSAGE(CTickTSModuleWnd::kMsgSetSideFilter, OnSetSideFilterMsg)
END_MESSAGE_MAP()

CTickTSModuleWnd::CTickTSModuleWnd() {
    static const int cols[kLayouts][kColumns] = {
        {47, 49, 50, 48, 51, 52}, {47, 48, 51, 52}, {47, 48}, {47, 49, 50, 99}, {47, 49, 50, 51, 52},
        {47, 221, 222, 223, 51, 48, 224}, {},
    };
    // Short rows of the table above are padded with 0, so the counts say how many codes are real;
    // a column added to a layout needs its count raised too.
    static const int counts[kLayouts] = {6, 4, 2, 4, 5, 7, 0};
    for (int l = 0; l < kLayouts; ++l) {
        m_aModuleColCount[l] = counts[l];
        for (int c = 0; c < kColumns; ++c) m_aModuleCols[l][c] = cols[l][c];
    }
    // The base's layout 5 is left to subclasses: the bills deals' columns.
    for (int c = 0; c < kMaxColumns; ++c) m_layoutCols[5][c] = m_aModuleCols[5][c];
    m_layoutColCount[5] = m_aModuleColCount[5];
}

CTickTSModuleWnd::~CTickTSModuleWnd() = default;

int CTickTSModuleWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (RAZBaseWnd::OnCreate(lpcs) == -1) return -1;
    MeasureModuleHeights();
    return 0;
}

void CTickTSModuleWnd::MeasureModuleHeights() {
    // MeasureHeights must come first, as the 6 pixels go on top of the figures it leaves. A height
    // of 0 is left at 0.
    MeasureHeights();
    // The ruled grid's rows and title are 6 pixels taller than the text.
    if (m_titleHeight > 0) m_titleHeight += 6;
    if (m_rowHeight > 0) m_rowHeight += 6;
}

// Heights come before the scroll bar and the column widths, which work with the visible rows;
// layout and repaint follow once both are known.
void CTickTSModuleWnd::OnFontChanged() {
    if (!GetSafeHwnd()) return;
    MeasureModuleHeights();
    UpdateScrollBar(2);
    RecalcColumnWidths(TRUE);
    CRect client;
    GetClientRect(&client);
    LayoutScrollBar(client.Width(), client.Height());
    Invalidate(FALSE);
}

BOOL CTickTSModuleWnd::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return static_cast<BOOL>(Default());
}

void CTickTSModuleWnd::OnMouseMove(UINT, CPoint) {}

int CTickTSModuleWnd::GetLayoutForSymbolType(int symbolType) {
    return symbolType == ticktsmodule::kBillSymbolType ? 5 : CTickListWnd::GetLayoutForSymbolType(symbolType);
}

CString CTickTSModuleWnd::GetColumnTitle(int code) {
    CStockKey* key = GetStockKey();
    switch (code) {
    case 47: return Load(39003);
    case 48: {
        if (!key) return CString();
        const int type = key->GetSymbolType();
        if (type == ticktsmodule::kBillSymbolType) return Load(39024);
        return Load(type == 2 || type == 3 || type == 4 || type == 11 || type == 15 ? 39004 : 39001);
    }
    case 49: return Load(39007);
    case 50: return Load(39008);
    case 51: return Load(39023);
    case 52: return Load(39006);
    case 99: return Load(39017);
    case 220: return Load(39019);
    case 221: return Load(39020);
    case 222: return Load(39021);
    case 223: return Load(39022);
    case 224: return Load(39025);
    default: return CString();
    }
}

// Works inside a border of 1 pixel and, when asked, leaves 18 pixels for the bar. In a client of
// 300 by 200 with a title height of 20 and the bar reserved, the header is 1 to 281 across and 1
// to 21 down, and GetBodyRect carries on from 21 to 199.
void CTickTSModuleWnd::GetHeaderRect(CRect& rect, BOOL reserve) {
    GetClientRect(&rect);
    rect.left += 1;
    rect.top += 1;
    rect.right -= 1;
    rect.bottom = rect.top + m_titleHeight;
    if (reserve && ReserveForBar()) rect.right -= 18;
}

void CTickTSModuleWnd::GetBodyRect(CRect& rect, BOOL reserve) {
    CRect header;
    GetHeaderRect(header, reserve);
    GetClientRect(&rect);
    rect.DeflateRect(1, 1);
    rect.top = header.bottom;
    if (reserve && ReserveForBar()) rect.right -= 18;
}

// Shares out the width the columns do not need: 500 wide, 200 used and 6 columns give 50 each. The
// clamp keeps at least 10 when the columns are already too wide and at most 70, beyond which
// DrawList centres the block.
int CTickTSModuleWnd::GetColumnGap(int width) const {
    const int count = GetColumnCount();
    if (count <= 0) return 10;
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += m_colWidths[static_cast<size_t>(i)];
    return std::clamp((width - sum) / count, 10, 70);
}

// The index is that of a tick record, not a row number; m_rows.GetEntry turns a row into it.
// Without a key the fields keep their default values.
ticktsmodule::TickFields CTickTSModuleWnd::FieldsOf(int index) {
    ticktsmodule::TickFields t;
    CStockKey* key = GetStockKey();
    if (!key) return t;
    t.group = key->GetTickField(1, index, kFieldGroup);
    t.category = key->GetTickField(1, index, kFieldCategory);
    t.side = key->GetTickField(1, index, kFieldSide);
    t.value = key->GetTickField(1, index, kFieldValue);
    t.state = key->GetTickField(1, index, kFieldState);
    return t;
}

// Fills m_rows and m_vecDoneRows in one pass. They must come from the same pass, since RowState
// looks up a row's partner among the done records; without a key both stay as they are.
void CTickTSModuleWnd::RebuildRows(BOOL) {
    CStockKey* key = GetStockKey();
    if (!key) return;
    std::vector<int> shown;
    ticktsmodule::BuildRows(key->GetTickCurrentIndex(1), [this](int i) { return FieldsOf(i); }, m_filter,
                            key->GetSymbolType() == ticktsmodule::kBillSymbolType, shown, m_vecDoneRows);
    m_rows.Assign(shown);
}

int CTickTSModuleWnd::RowState(int row, int& matched) {
    matched = -1;
    if (row < 0 || row >= m_rows.GetRowCount()) return -1;
    return ticktsmodule::FindRowState(FieldsOf(m_rows.GetEntry(row)), m_vecDoneRows,
                                      [this](int i) { return FieldsOf(i); }, matched);
}

// Valid while DrawRows is at this row, as m_nMatchedTick was set for it there. A row with a
// matched done record shows that record's figures, another row its own.
int CTickTSModuleWnd::FiguresTick(int row) { return m_nMatchedTick != -1 ? m_nMatchedTick : m_rows.GetEntry(row); }

void CTickTSModuleWnd::OnVDDataNotify(WPARAM kind, LPARAM, BOOL forThisSymbol) {
    if (!forThisSymbol) return;
    if (!GetStockKey()) {
        RepaintAll();
        return;
    }
    if (kind < 1 || kind > 6) return;
    // A later record changes the figures and colour of an earlier row: the
    // rows are built again and painted whole.
    RebuildRows(TRUE);
    UpdateScrollBar(3);
    RecalcColumnWidths(TRUE);
    RepaintAll();
}

void CTickTSModuleWnd::Refilter() {
    if (CStockKey* key = GetStockKey()) {
        // The layout is chosen again together with the rows, as the symbol's type decides both the
        // columns and whether the category filter applies. The bar is updated even without a
        // window; layout and painting wait for a handle.
        m_layout = GetLayoutForSymbolType(key->GetSymbolType());
        RebuildRows(TRUE);
    }
    UpdateScrollBar(1);
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    LayoutScrollBar(client.Width(), client.Height());
    Invalidate(FALSE);
    UpdateWindow();
}

LRESULT CTickTSModuleWnd::OnSetFilter(WPARAM, LPARAM lParam) {
    // lParam points to the sender's CString and is read during the call, so the message has to be
    // sent, not posted with a local string. An empty text leaves filter and rows as they are and
    // returns 0.
    const auto* text = reinterpret_cast<const CString*>(lParam);
    if (!text || text->IsEmpty()) return 0;
    ticktsmodule::ApplyFilterText(*text, m_filter);
    Refilter();
    return 1;
}

LRESULT CTickTSModuleWnd::OnRefilter(WPARAM, LPARAM) {
    Refilter();
    return 1;
}

LRESULT CTickTSModuleWnd::OnSetSideFilterMsg(WPARAM wParam, LPARAM) {
    m_filter.sideFilter = LOWORD(wParam);
    Refilter();
    return 1;
}

// Writes mask and side, for example "62&1": 62 is 2 + 4 + 8 + 16 + 32, categories 1 to 5.
// RestoreSideFilter looks for the '&', so it is part of the format.
CString CTickTSModuleWnd::GetFilterStateText() const {
    CString text;
    text.Format("%d&%d", static_cast<int>(m_filter.categories), m_filter.sideFilter);
    return text;
}

// Choice 0 goes back to the default mask of a new Filter; choice 3 gives 1 << 3 = 8. The rows do
// not change until the list is filtered again, as by kMsgRefilter.
BOOL CTickTSModuleWnd::SetCategoryChoice(int index) {
    if (index < 0 || index > 5) return FALSE;
    m_filter.categories = index == 0 ? ticktsmodule::Filter{}.categories : 1u << index;
    return TRUE;
}

BOOL CTickTSModuleWnd::SetSideFilter(int value) {
    const BOOL ok = value >= 0 && value <= 2;
    m_filter.sideFilter = ok ? value : 0;
    return ok;
}

// ---- texts of the cells ----

CString CTickTSModuleWnd::RateText(int tick) {
    CStockKey* key = GetStockKey();
    const int v = key ? key->GetTickField(1, tick, 48) : QV_MISSING;
    if (!key || v == QV_MISSING || v <= 0) return Load(kStrNone);
    // The raw figure is scaled by the key's decimals and by 100: 325 with 4 decimals gives 325 *
    // 100 / 10000 = 3.25, shown as "3.2500".
    const double rate = v * 100.0 / std::pow(10.0, key->GetDecimalPt());
    CString text;
    text.Format("%.*f", 4, rate);
    return text;
}

CString CTickTSModuleWnd::AmountText(int tick) {
    CStockKey* key = GetStockKey();
    const int v = key ? key->GetTickField(1, tick, 51) : QV_MISSING;
    if (!key || v == QV_MISSING || v == 0) return Load(kStrNone);
    // The quote service keeps volumes in the units shown (field 128 is their
    // multiplier): the bills deals' amounts are millions already.
    int unit = key->GetField(128);
    if (unit == QV_MISSING || unit < 1) unit = 1;
    CString text;
    // The cast comes before the multiplication, so a large figure is not multiplied as an int. 5
    // with unit 100 gives "500.00".
    text.Format("%.*f", 2, static_cast<double>(v) * unit);
    return text;
}

// Works from m_nRowState and m_nMatchedTick, so DrawRows must have set them for this row. State 2
// taken from a matched record adds that record's time, as in "(10:15:30)"; a row without a partner
// gets the bare text.
CString CTickTSModuleWnd::StateText(int row) {
    if (m_nRowState < 0 || m_nRowState > 2) return Load(kStrNone);
    CString text = Load(kStrStateBase + static_cast<UINT>(m_nRowState));
    if (m_nRowState == 2 && m_nMatchedTick >= 0)
        if (CStockKey* key = GetStockKey()) {
            CString time;
            key->GetTickFieldString(1, m_nMatchedTick, 47, time, 0);
            text += "(" + time + ")";
        }
    (void)row;
    return text;
}

// ---- widths ----

BOOL CTickTSModuleWnd::RecalcColumnWidths(BOOL rows) {
    CStockKey* key = GetStockKey();
    if (!GetSafeHwnd() || !key || !GetHostModeData()) return FALSE;
    CClientDC dc(this);
    m_layout = GetLayoutForSymbolType(key->GetSymbolType());
    const int count = GetColumnCount();
    BOOL grows = FALSE;
    auto raise = [&](int column, int width) {
        // Widths grow here and are not shrunk, which keeps the columns from jumping as rows
        // scroll; grows reports whether one changed.
        if (width > m_colWidths[static_cast<size_t>(column)]) {
            m_colWidths[static_cast<size_t>(column)] = width;
            grows = TRUE;
        }
    };
    for (int i = 0; i < count; ++i) raise(i, GetTextWidth(&dc, 0, GetColumnTitle(GetColumnCode(i)), FALSE));
    int first = -1, last = -1;
    GetVisibleRange(NeedsScrollBar(), first, last);
    if (!rows || first < 0) return grows;
    for (int i = 0; i < count; ++i) {
        const int code = GetColumnCode(i);
        int widest = 0;
        switch (code) {
        // These three columns are measured by a sample text instead of row by row, the state
        // column with room for the time that StateText adds.
        case 221: widest = GetTextWidth(&dc, 0, Load(kStrCategoryBase + 5), TRUE); break;
        case 222: widest = GetTextWidth(&dc, 0, Load(kStrSideBase + 2), TRUE); break;
        case 224: widest = GetTextWidth(&dc, 0, Load(kStrStateBase) + "(99:99:99)", TRUE); break;
        default:
            for (int row = first; row <= last; ++row) {
                CString text;
                if (code == 48) {
                    int value = 0;
                    CString mark;
                    GetDealPriceText(row, value, mark);
                    text = RateText(m_rows.GetEntry(row));
                    if (!mark.IsEmpty()) text += " " + mark;
                } else if (code == 51 || code == 52) {
                    text = FormatVolume(code, row);
                    if (code == 51) {
                        const CString amount = AmountText(m_rows.GetEntry(row));
                        if (amount.GetLength() > text.GetLength()) text = amount;
                    }
                } else {
                    GetTickText(row, code, text, 0);
                }
                widest = std::max(widest, GetTextWidth(&dc, code == 99 ? 0 : 1, text, TRUE));
            }
        }
        raise(i, widest);
    }
    return grows;
}

// ---- painting ----

void CTickTSModuleWnd::DrawList(CDC* pDC, const CRect& rect) {
    CStockKey* key = GetStockKey();
    if (!pDC || !key || !GetHostModeData()) return;
    const BOOL s = NeedsScrollBar();
    int first = -1, last = -1;
    GetVisibleRange(s, first, last);
    CRect header, body;
    GetHeaderRect(header, s);
    GetBodyRect(body, s);
    m_layout = GetLayoutForSymbolType(key->GetSymbolType());
    const int count = GetColumnCount();
    const int gap = GetColumnGap(header.Width());
    int total = gap * count;
    for (int i = 0; i < count; ++i) total += m_colWidths[static_cast<size_t>(i)];
    // Narrower than the list: title and rows centred.
    CRect headerBlock = header, bodyBlock = body;
    // A total of 300 in a list 500 wide leaves 100 on either side. Header and body are moved by
    // the same amount, so the titles stay above their columns.
    if (total < header.Width()) {
        const int side = (header.Width() - total) / 2;
        headerBlock.left += side;
        bodyBlock.left += side;
    }
    DrawHeader(pDC, rect, headerBlock, gap, FALSE, 0);
    DrawRows(pDC, rect, bodyBlock, gap, first, last, 0);
}

// The frame runs from the cell's left to the list's right edge, not to the end of the cell; the
// next title paints over the rest. Titles must therefore be drawn from left to right, and the last
// one fills up to the edge.
void CTickTSModuleWnd::DrawTitleFrame(CDC* pDC, const CRect& cell, int right) {
    if (right < cell.left) return;
    CPen pen(PS_SOLID, 1, SchemeColor(388));
    CBrush brush(SchemeColor(386));
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(cell.left, cell.top - 1, right, cell.bottom);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CTickTSModuleWnd::DrawCellFrame(CDC* pDC, const CRect& cell, int right, int back) {
    if (right < cell.left) return;
    CPen pen(PS_SOLID, 1, SchemeColor(388));
    CBrush brush(SchemeColor(back));
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    // A row ending at 50 has its bottom line at 49, and the next row, with top 50, draws its top
    // line at 49 as well, so rows share one ruled line. The old objects go back afterwards because
    // a GDI pen or brush must not be deleted while selected.
    pDC->Rectangle(cell.left, cell.top - 1, right, cell.bottom);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CTickTSModuleWnd::DrawHeader(CDC* pDC, const CRect& paint, const CRect& header, int gap, BOOL, int) {
    CTickModeData* data = GetHostModeData();
    if (!data) return;
    // The band covers the full painted width, so the margins beside a centred header are cleared
    // as well.
    CRect band(paint.left, header.top, paint.right, header.bottom);
    pDC->FillSolidRect(&band, SchemeColor(20));
    CFontRef* font = data->GetFont(0);
    CRect full;
    GetHeaderRect(full, NeedsScrollBar());
    int x = header.left;
    for (int i = 0; i < GetColumnCount(); ++i) {
        CRect cell(x, header.top, x + m_colWidths[static_cast<size_t>(i)] + gap, header.bottom);
        x = cell.right;
        if (cell.left >= full.right) break;
        cell.right = std::min(cell.right, full.right);
        DrawTitleFrame(pDC, cell, full.right);
        if (!font) continue;
        CString title = GetColumnTitle(GetColumnCode(i));
        CRect text = cell;
        text.DeflateRect(2, 0);
        FitCellText(pDC, font, title, text, FALSE);
        const COLORREF oldText = pDC->SetTextColor(SchemeColor(387));
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        CFont* oldFont = pDC->SelectObject(font->GetFont());
        pDC->DrawText(title, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        pDC->SelectObject(oldFont);
        pDC->SetBkMode(oldMode);
        pDC->SetTextColor(oldText);
    }
}

void CTickTSModuleWnd::DrawRows(CDC* pDC, const CRect& paint, const CRect& body, int gap, int first, int last,
                                int markWidth) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    CRect full;
    GetBodyRect(full, NeedsScrollBar());
    CRect meetBody;
    if (!data || !key || first < 0 || !meetBody.IntersectRect(&paint, &full)) return;
    CFontRef* digit = data->GetSmallerFont(1);
    CFontRef* text = data->GetSmallerFont(0);
    const int symbolType = key->GetSymbolType();
    for (int row = first; row <= last; ++row) {
        const int top = body.top + (row - first) * m_rowHeight;
        if (top >= full.bottom) break;
        // The state, the matched tick and the row number are kept in members because the group,
        // category, side, value and state drawers get no row argument. RowState must run before
        // the cells of the row, or FiguresTick would take the figures of the row before.
        m_nRowState = RowState(row, m_nMatchedTick);
        m_nDrawRow = row;
        const int back = ticktsmodule::RowStateColor(m_nRowState, row);
        int x = body.left;
        for (int i = 0; i < GetColumnCount(); ++i) {
            CRect cell(x, top, x + m_colWidths[static_cast<size_t>(i)] + gap, std::min(top + m_rowHeight, full.bottom));
            x = cell.right;
            if (cell.left >= full.right) break;
            cell.right = std::min(cell.right, full.right);
            CRect meet;
            if (!meet.IntersectRect(&cell, &paint)) break;
            DrawCellFrame(pDC, cell, full.right, back);
            DrawCell(pDC, digit, text, cell, row, GetColumnCode(i), symbolType, markWidth);
        }
    }
    m_nDrawRow = -1;
}

namespace {

// A cell's text in the row's colours; right-aligned for numbers.
void DrawText27(CTickListWnd* wnd, CDC* pDC, CFontRef* font, const CRect& cell, CString text, BOOL right,
                COLORREF colour) {
    if (!font) return;
    CRect r = cell;
    r.DeflateRect(3, 1);
    const COLORREF oldText = pDC->SetTextColor(colour);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    pDC->DrawText(text, &r, right ? kRight : kLeft);
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
    (void)wnd;
}

} // namespace

void CTickTSModuleWnd::DrawCell(CDC* pDC, CFontRef* digit, CFontRef* text, const CRect& cell, int row, int code,
                                int symbolType, int markWidth) {
    const int back = ticktsmodule::RowStateColor(m_nRowState, row);
    CRect inner = cell;
    // This is the inset DrawText27 uses, so a text fitted here fits the rectangle drawn there. The
    // lambda takes its text by value, which leaves the caller's string untouched.
    inner.DeflateRect(3, 1);
    auto fit = [&](CFontRef* font, CString t, BOOL digits) {
        FitCellText(pDC, font, t, inner, digits);
        return t;
    };
    CStockKey* key = GetStockKey();
    switch (code) {
    // The time is the row's own, from GetTickText, while rate and amount below go through
    // FiguresTick and may come from the matched record.
    case 47: {
        CString t;
        GetTickText(row, 47, t, 0);
        DrawText27(this, pDC, digit, cell, fit(digit, t, TRUE), FALSE, SchemeColor(27));
        break;
    }
    case 48: DrawText27(this, pDC, digit, cell, fit(digit, RateText(FiguresTick(row)), TRUE), TRUE, SchemeColor(27)); break;
    case 51: DrawText27(this, pDC, digit, cell, fit(digit, AmountText(FiguresTick(row)), TRUE), TRUE, SchemeColor(27)); break;
    case 220: DrawGroupCell(pDC, digit, cell, back); break;
    case 221: DrawCategoryCell(pDC, text, cell, back); break;
    case 222: DrawSideCell(pDC, text, cell, back); break;
    case 223: DrawValueCell(pDC, digit, cell, back); break;
    case 224: DrawStateCell(pDC, text, cell, back); break;
    default: {
        // The base's drawers inside the frame.
        CRect box = cell;
        box.DeflateRect(1, 0, 1, 1);
        RAZBaseWnd::DrawCell(pDC, digit, text, box, row, code, symbolType, markWidth);
        break;
    }
    }
    (void)key;
}

void CTickTSModuleWnd::DrawGroupCell(CDC* pDC, CFontRef* digit, const CRect& cell, int) {
    CString t;
    if (CStockKey* key = GetStockKey()) key->GetTickFieldString(1, FiguresTick(m_nDrawRow), kFieldGroup, t, 0);
    DrawText27(this, pDC, digit, cell, t, FALSE, SchemeColor(27));
}

void CTickTSModuleWnd::DrawCategoryCell(CDC* pDC, CFontRef* text, const CRect& cell, int) {
    const int v = FieldsOf(FiguresTick(m_nDrawRow)).category;
    // A category outside 1 to 5 has no text of its own and gets the text for none, so the id does
    // not run into the neighbouring strings.
    DrawText27(this, pDC, text, cell, v >= 1 && v <= 5 ? Load(kStrCategoryBase + static_cast<UINT>(v)) : Load(kStrNone),
               FALSE, SchemeColor(27));
}

void CTickTSModuleWnd::DrawSideCell(CDC* pDC, CFontRef* text, const CRect& cell, int) {
    const int v = FieldsOf(FiguresTick(m_nDrawRow)).side;
    DrawText27(this, pDC, text, cell, v >= 1 && v <= 2 ? Load(kStrSideBase + static_cast<UINT>(v)) : Load(kStrNone),
               FALSE, SchemeColor(27));
}

void CTickTSModuleWnd::DrawValueCell(CDC* pDC, CFontRef* digit, const CRect& cell, int) {
    CString t;
    if (CStockKey* key = GetStockKey()) key->GetTickFieldString(1, FiguresTick(m_nDrawRow), kFieldValue, t, 0);
    DrawText27(this, pDC, digit, cell, t, TRUE, SchemeColor(27));
}

void CTickTSModuleWnd::DrawStateCell(CDC* pDC, CFontRef* text, const CRect& cell, int) {
    DrawText27(this, pDC, text, cell, StateText(m_nDrawRow), FALSE, SchemeColor(27));
}

// ---- the detail page ---------------------------------------------------------------------------

RAZChequeRateDetailHtmlWnd::RAZChequeRateDetailHtmlWnd() {
    m_strPageAddress = kDetailAddress;
    m_strFirst = "10,1,180";
    m_strSecond = "1,2,3,4,5";
    m_strThird = "1,2,1";
}

RAZChequeRateDetailHtmlWnd::~RAZChequeRateDetailHtmlWnd() = default;

CWnd* RAZChequeRateDetailHtmlWnd::GetSelectionTarget() {
    // The target is kept as a handle and tested with IsWindow, so a list destroyed meanwhile is
    // not used; the parent pane then takes its place.
    if (m_hTarget && ::IsWindow(m_hTarget)) return CWnd::FromHandle(m_hTarget);
    return GetParent();
}

void RAZChequeRateDetailHtmlWnd::OnTradeDateChange(const CString& date) {
    // The date is stored even when the page's control does not exist yet; the event is fired only
    // at a live control.
    m_strTradeDate = date;
    if (!m_pCtrl || !m_pCtrl->GetSafeHwnd()) return;
    CStringArray args;
    args.Add(date);
    FireEvent("chgTradeDateChange", args);
    m_pCtrl->Invalidate();
}

void RAZChequeRateDetailHtmlWnd::SetDetailParamsFromPage(CString& first, CString& second, CString& third) {
    // The detail page's texts are kept as they come; only good ones filter.
    SetParams(first, second, third);
    // A result of 0 accepts the texts; another value is the id of the message to show, and the
    // selection is then not sent.
    const UINT refusal = chequerate::CheckPanelTexts(first, second, third);
    if (refusal != 0) {
        ::MessageBox(GetSafeHwnd(), ::Load(refusal), ::Load(kStrAppTitle), MB_OK | MB_ICONWARNING);
        return;
    }
    SendSelection();
}

void RAZChequeRateDetailHtmlWnd::GetDetailParamsForPage(CString& first, CString& second, CString& third,
                                                        CString& out) {
    GetParamsForPage(first, second, third, out);
}

// ---- the module pane ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTickPaneTSModuleWnd, CTickPaneWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_CONTEXTMENU()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(kMsgPaneColors, OnColors)
    ON_COMMAND_RANGE(3501, 4000, OnFrameCommand)
    ON_COMMAND_RANGE(6621, 6622, OnFrameCommand)
    ON_COMMAND_RANGE(6105, 6107, OnPaneFontCmd)
    ON_MESSAGE(CTickChartTSSelectWnd::kMsgFirstGroup, OnSelectKind)
    ON_MESSAGE(CTickChartTSSelectWnd::kMsgSecondGroup, OnSelectSide)
END_MESSAGE_MAP()

CTickPaneTSModuleWnd::CTickPaneTSModuleWnd() = default;
CTickPaneTSModuleWnd::~CTickPaneTSModuleWnd() = default;

// One record serves every child index, so the view can ask with 1 and get the settings the pane
// itself works with.
CTickModeData* CTickPaneTSModuleWnd::GetTickModeData(int) { return &m_modeData; }

CRuntimeClass* CTickPaneTSModuleWnd::GetChildClass(int kind) {
    return kind == 1 ? RUNTIME_CLASS(CTickTSModuleWnd) : nullptr;
}

// Makes every child before touching the pane's table: if one class does not give a CTickChildWnd,
// all made so far are deleted and the old table stays. Kind k goes to slot k - 1, so the list,
// kind 1, is in slot 0.
BOOL CTickPaneTSModuleWnd::CreateChildObjects() {
    CTickPaneWnd::ChildTable made{};
    for (int kind = 1; kind <= 49; ++kind) {
        CRuntimeClass* cls = GetChildClass(kind);
        if (!cls) continue;
        CObject* object = cls->CreateObject();
        auto* child = dynamic_cast<CTickChildWnd*>(object);
        if (!child) {
            delete object;
            for (CTickChildWnd*& c : made) {
                delete c;
                c = nullptr;
            }
            return FALSE;
        }
        child->SetParentPane(this);
        made[static_cast<size_t>(kind - 1)] = child;
    }
    ReplaceChildObjects(made);
    return TRUE;
}

CTickTSModuleWnd* CTickPaneTSModuleWnd::GetList() const { return dynamic_cast<CTickTSModuleWnd*>(GetChild(1)); }

// Tries the parent view's document, then the frame's active page document, and takes the URL query
// as the symbol; both count only when they are module documents. If that leaves nothing, the
// symbol already in m_modeData is used.
CString CTickPaneTSModuleWnd::GetModuleSymbol() {
    CString params;
    if (auto* view = dynamic_cast<CChildViewWnd*>(GetParent()))
        if (IPageDocument* doc = view->GetDocument(); doc && doc->IsModuleDoc()) params = doc->GetPageUrl().GetQuery();
    if (params.IsEmpty())
        if (CWnd* frame = MainFrameOf(this))
            if (IPageDocument* doc = GetActivePageDocument(frame); doc && doc->IsModuleDoc()) params = doc->GetPageUrl().GetQuery();
    params.Trim();
    return params.IsEmpty() ? m_modeData.GetSymbolID() : params;
}

void CTickPaneTSModuleWnd::SetupModuleSettings() {
    // Must be read before CopyFrom resets the record, since GetModuleSymbol may fall back on the
    // symbol kept in it.
    const CString symbol = GetModuleSymbol();
    m_modeData.CopyFrom(CTickModeData());
    m_modeData.SetLayout(1);
    // The list is the table's child 1: the sub-chart shown alone.
    m_modeData.SetSubchart(1);
    m_modeData.SetShowTab(0);
    m_modeData.SetShowBenchmark(false);
    m_modeData.SetShowInd(0);
    m_modeData.SetInd(0);
    m_modeData.SetShowTitle(0);
    if (!symbol.IsEmpty()) m_modeData.SetSymbol(symbol, TRUE, TRUE);
}

void CTickPaneTSModuleWnd::RestoreSideFilter() {
    CTickTSModuleWnd* list = GetList();
    auto* view = dynamic_cast<CChildViewWnd*>(GetParent());
    IPageDocument* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        if (CWnd* frame = MainFrameOf(this)) doc = GetActivePageDocument(frame);
    if (!list || !doc) return;
    const CNavHistoryItem* item = doc->GetHistory().GetNavigatingItem();
    const CString state = item ? item->GetViewState() : CString();
    const int amp = state.Find('&');
    if (amp < 0) return;
    // From "62&2" only the 2 after the '&' is taken. A missing history item or a text without '&'
    // leaves the list's filter alone, and SetSideFilter turns a figure outside 0 to 2 into 0.
    list->SetSideFilter(std::atoi(state.Mid(amp + 1)));
}

CString CTickPaneTSModuleWnd::GetPaneStateText() {
    CTickTSModuleWnd* list = GetList();
    return list ? list->GetFilterStateText() : CString();
}

CString CTickPaneTSModuleWnd::GetTradeDateText() {
    // The quote date is a moment of the local trading day, as the chart's
    // date line reads it.
    CStockKey* key = GetStockKey();
    return ratechart::FormatDataDate(key ? key->GetField(3) : QV_MISSING);
}

void CTickPaneTSModuleWnd::UpdateDetailDate() {
    if (m_wndDetail.GetSafeHwnd()) m_wndDetail.OnTradeDateChange(GetTradeDateText());
}

int CTickPaneTSModuleWnd::OnCreate(LPCREATESTRUCT lpcs) {
    SetupModuleSettings();
    if (CTickPaneWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_wndDetail.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                            kDetailId))
        return -1;
    if (!m_wndSelect.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                            kSelectId))
        return -1;
    // The timer hands the trade date to the page every 3 seconds, so a date that arrives late
    // still gets there without a repaint.
    SetTimer(kDateTimer, 3000, nullptr);
    return 0;
}

void CTickPaneTSModuleWnd::OnDestroy() {
    KillTimer(kDateTimer);
    if (m_wndDetail.GetSafeHwnd()) m_wndDetail.DestroyWindow();
    if (m_wndSelect.GetSafeHwnd()) m_wndSelect.DestroyWindow();
    CTickPaneWnd::OnDestroy();
}

void CTickPaneTSModuleWnd::OnTimer(UINT_PTR) { UpdateDetailDate(); }

void CTickPaneTSModuleWnd::InitialUpdate() {
    if (m_wndDetail.GetSafeHwnd()) m_wndDetail.OnInitialUpdate();
    SetupModuleSettings();
    CTickPaneWnd::InitialUpdate();
    // The side filter is restored before the strip is set up, so that SetSelection marks the
    // choice the list really uses.
    RestoreSideFilter();
    // The page's filters go to the list from now on.
    if (CTickTSModuleWnd* list = GetList(); list && list->GetSafeHwnd()) {
        m_wndDetail.SetTarget(list);
        m_wndSelect.SetNotifyWnd(GetSafeHwnd());
        m_wndSelect.SetSelection(1, list->GetFilter().sideFilter);
    }
    UpdateDetailDate();
    // The strip's height follows the record's fonts, set up only now.
    CClientDC dc(this);
    ArrangeChildren(&dc, m_modeData.GetLayout());
}

// Stacks from the top down: title space, detail page, filter strip, and the list takes the rest.
// Page and strip heights are capped by what is left: with 100 pixels left and 140 wanted, the page
// gets 100 and strip and list get none.
void CTickPaneTSModuleWnd::ArrangeChildren(CDC* pDC, int) {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    CRect rest = client;
    const int h = GetTitleHeight(pDC);
    if (m_modeData.GetShowTitle()) rest.top += 2 * h + 6;
    if (m_wndDetail.GetSafeHwnd()) {
        const int height = DetailHeight(h, m_wndDetail.GetRowCount());
        m_wndDetail.MoveWindow(rest.left, rest.top, rest.Width(), std::min(height, rest.Height()), TRUE);
        rest.top = std::min(rest.bottom, rest.top + height);
    }
    if (m_wndSelect.GetSafeHwnd()) {
        const int height = std::min(m_wndSelect.GetWantedHeight(rest.Width()), rest.Height());
        m_wndSelect.MoveWindow(rest.left, rest.top, rest.Width(), height, TRUE);
        rest.top += height;
    }
    if (CTickChildWnd* child = GetChildAt(0); child && child->GetSafeHwnd()) child->MoveWindow(&rest, TRUE);
}

void CTickPaneTSModuleWnd::DrawBackground(CDC* pDC) {
    if (!pDC || !IsPaneReady()) return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CRect area;
    pDC->GetClipBox(&area);
    if (area.IsRectEmpty()) area = client;
    CColorSet* scheme = GetColorSetOfWnd(this);
    pDC->FillSolidRect(&area, scheme ? scheme->GetColor(20) : RGB(0, 0, 0));
    // The title flag is off again before OnPaint calls ArrangeChildren, so on screen no space is
    // kept for the title.
    m_modeData.SetShowTitle(0);
}

void CTickPaneTSModuleWnd::OnPaint() {
    CPaintDC dc(this);
    DrawBackground(&dc);
    UpdateDetailDate();
    ArrangeChildren(&dc, m_modeData.GetLayout());
}

void CTickPaneTSModuleWnd::DrawModuleTitle(CDC* pDC, const CRect& strip) {
    CColorSet* scheme = GetColorSetOfWnd(this);
    pDC->FillSolidRect(&strip, scheme ? scheme->GetColor(20) : RGB(0, 0, 0));
    CFontRef* font = m_modeData.GetLargerFont(0);
    CFont* oldFont = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    const COLORREF oldText = pDC->SetTextColor(scheme ? scheme->GetColor(22) : RGB(192, 192, 192));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect upper = strip, lower = strip;
    // The strip is halved: in one 40 high the title gets the upper 20 and the trade date the lower
    // 20, ending 26 units short of the right edge.
    upper.bottom = lower.top = strip.top + strip.Height() / 2;
    CString title;
    if (CWnd* frame = MainFrameOf(this))
        if (IPageDocument* doc = GetActivePageDocument(frame)) title = doc->AsDocument()->GetTitle();
    pDC->DrawText(title, &upper, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (GetStockKey()) {
        lower.right -= 26;
        pDC->DrawText(Load(kStrTradeDate) + GetTradeDateText(), &lower, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    }
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
    if (oldFont) pDC->SelectObject(oldFont);
}

void CTickPaneTSModuleWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC) return;
    CRect client;
    GetClientRect(&client);
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (m_modeData.GetShowTitle()) {
        pDC->FillSolidRect(&client, scheme ? scheme->GetColor(20) : RGB(0, 0, 0));
        CClientDC dc(this);
        const int h = GetTitleHeight(&dc);
        DrawModuleTitle(pDC, CRect(client.left, client.top + 6, client.right, client.top + 2 * h));
    }
    const int s = std::max(scale, 1);
    if (m_wndDetail.GetSafeHwnd()) {
        CRect r;
        m_wndDetail.GetWindowRect(&r);
        ScreenToClient(&r);
        // Positions are scaled here and the scale is handed on: a window 150 pixels down with
        // scale 3 starts 450 device units down. OffsetViewportOrg returns the former origin, which
        // is put back before the next child.
        const CPoint old = pDC->OffsetViewportOrg(r.left * s, r.top * s);
        m_wndDetail.DrawTo(pDC, s);
        pDC->SetViewportOrg(old);
    }
    if (CTickChildWnd* child = GetChildAt(0); child && child->GetSafeHwnd()) {
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        if (!r.IsRectEmpty()) {
            const CPoint old = pDC->OffsetViewportOrg(r.left * s, r.top * s);
            child->DrawToDC(pDC, s);
            pDC->SetViewportOrg(old);
        }
    }
}

BOOL CTickPaneTSModuleWnd::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

void CTickPaneTSModuleWnd::OnLButtonDown(UINT, CPoint) { Default(); }

BOOL CTickPaneTSModuleWnd::OnMouseWheel(UINT flags, short delta, CPoint point) {
    CTickPaneWnd::OnMouseWheel(flags, delta, point);
    return TRUE;
}

LRESULT CTickPaneTSModuleWnd::OnColors(WPARAM wParam, LPARAM lParam) {
    if (IsPaneReady() && m_wndDetail.GetSafeHwnd()) m_wndDetail.SendMessage(kMsgPaneColors, wParam, lParam);
    return CTickPaneWnd::OnColorSchemeChanged(wParam, lParam);
}

void CTickPaneTSModuleWnd::OnFrameCommand(UINT id) {
    if (CWnd* frame = GetMainFrameOfWnd(this)) frame->SendMessage(WM_COMMAND, id, 0);
}

LRESULT CTickPaneTSModuleWnd::OnSelectKind(WPARAM wParam, LPARAM) {
    CTickTSModuleWnd* list = GetList();
    // SetCategoryChoice stores only the mask; the message after it rebuilds the rows. A choice
    // outside 0 to 5 ends here with 0.
    if (!list || !list->GetSafeHwnd() || !list->SetCategoryChoice(static_cast<int>(LOWORD(wParam)))) return 0;
    return list->SendMessage(CTickTSModuleWnd::kMsgRefilter, 0, 0);
}

LRESULT CTickPaneTSModuleWnd::OnSelectSide(WPARAM wParam, LPARAM) {
    CTickTSModuleWnd* list = GetList();
    if (!list || !list->GetSafeHwnd()) return 0;
    return list->SendMessage(CTickTSModuleWnd::kMsgSetSideFilter, wParam, 0);
}

void CTickPaneTSModuleWnd::OnPaneFontCmd(UINT id) {
    CTickPaneWnd::OnFontSize(id);
    if (m_wndDetail.GetSafeHwnd()) m_wndDetail.SendMessage(WM_COMMAND, id, 0);
}

// ---- the module view ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTickTSBaseModuleWnd, CChildViewWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_MESSAGE(kMsgPaneColors, OnPaneMessage)
    ON_MESSAGE(kMsgPaneReload, OnPaneReload)
    ON_COMMAND_RANGE(6105, 6107, OnFontCmd)
    ON_UPDATE_COMMAND_UI_RANGE(6105, 6106, OnUpdateFontCmd)
END_MESSAGE_MAP()

CTickTSBaseModuleWnd::CTickTSBaseModuleWnd() = default;
CTickTSBaseModuleWnd::~CTickTSBaseModuleWnd() = default;

int CTickTSBaseModuleWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
    if (!g_pStockMgr || !g_pStockMgr->AddNotifyWnd(GetSafeHwnd())) return -1;
    // The flag records that AddNotifyWnd succeeded, so OnDestroy removes only what was really
    // added.
    m_bRegistered = TRUE;
    if (!m_wndPane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                          CTickPaneTSModuleWnd::kControlId))
        return -1;
    return 0;
}

void CTickTSBaseModuleWnd::OnDestroy() {
    if (m_wndPane.GetSafeHwnd()) m_wndPane.DestroyWindow();
    if (m_bRegistered && g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(GetSafeHwnd());
    m_bRegistered = FALSE;
    CChildViewWnd::OnDestroy();
}

void CTickTSBaseModuleWnd::OnInitialUpdate() {
    if (m_wndPane.GetSafeHwnd()) m_wndPane.InitialUpdate();
}

void CTickTSBaseModuleWnd::OnSize(UINT, int cx, int cy) {
    if (m_wndPane.GetSafeHwnd()) m_wndPane.MoveWindow(0, 0, cx, cy, TRUE);
}

BOOL CTickTSBaseModuleWnd::OnMouseWheel(UINT flags, short delta, CPoint point) {
    // The message parameters are packed again, flags in the low word and delta in the high word; a
    // delta of -120 travels as the word 65416 and reads as -120 again when taken as a short.
    if (m_wndPane.GetSafeHwnd())
        m_wndPane.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<WORD>(delta)), MAKELPARAM(point.x, point.y));
    return TRUE;
}

void CTickTSBaseModuleWnd::OnKeyDown(UINT ch, UINT, UINT) {
    if (m_wndPane.GetSafeHwnd()) m_wndPane.SendMessage(WM_KEYDOWN, ch, 0);
}

void CTickTSBaseModuleWnd::OnKeyUp(UINT ch, UINT, UINT) {
    if (m_wndPane.GetSafeHwnd()) m_wndPane.SendMessage(WM_KEYUP, ch, 0);
}

LRESULT CTickTSBaseModuleWnd::OnPaneMessage(WPARAM, LPARAM) {
    if (m_wndPane.GetSafeHwnd()) m_wndPane.SendMessage(kMsgPaneColors, 0, 0);
    return 1;
}

LRESULT CTickTSBaseModuleWnd::OnPaneReload(WPARAM, LPARAM) {
    if (m_wndPane.GetSafeHwnd()) m_wndPane.SendMessage(kMsgPaneReload, 0, 0);
    return 1;
}

void CTickTSBaseModuleWnd::OnFontCmd(UINT id) {
    if (m_wndPane.GetSafeHwnd()) m_wndPane.SendMessage(WM_COMMAND, id, 0);
}

void CTickTSBaseModuleWnd::OnUpdateFontCmd(CCmdUI* pCmdUI) {
    if (!m_wndPane.GetSafeHwnd()) {
        pCmdUI->Enable(FALSE);
        return;
    }
    m_wndPane.GetTickModeData(1)->OnUpdateFontSizeCmd(pCmdUI);
}

// The text has the "62&1" form that RestoreSideFilter reads back from the history item, and an
// empty one returns FALSE to say there is no state.
BOOL CTickTSBaseModuleWnd::GetViewStateText(CString& out) {
    out = m_wndPane.GetSafeHwnd() ? m_wndPane.GetPaneStateText() : CString();
    return out.IsEmpty() ? FALSE : TRUE;
}

BOOL CTickTSBaseModuleWnd::GetViewSymbol(CString& out) {
    out = m_wndPane.GetSafeHwnd() ? m_wndPane.GetTickModeData(1)->GetSymbolID() : CString();
    return out.IsEmpty() ? FALSE : TRUE;
}

CString CTickTSBaseModuleWnd::FooterTimeText(const CTime& t) {
    CString text;
    // The hour is taken modulo 12 and the clock parts have two digits each: 15:04:09 gives
    // "03:04:09".
    text.Format("%d/%d/%d %0.2d:%0.2d:%0.2d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour() % 12, t.GetMinute(),
                t.GetSecond());
    return text;
}

void CTickTSBaseModuleWnd::PrintHeader(CDC* pDC, const CRect& rect, int page, int pages) {
    CString title;
    if (CWnd* main = AfxGetMainWnd()) main->GetWindowText(title);
    CString pageText;
    pageText.Format(Load(kStrPageOf), page, pages);
    CRect r = rect;
    pDC->DrawText(title, &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    pDC->DrawText(pageText, &r, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
}

void CTickTSBaseModuleWnd::PrintFooter(CDC* pDC, CRect rect) {
    const CString text = FooterTimeText(CTime::GetCurrentTime());
    const CSize size = pDC->GetTextExtent(text);
    // A text taller than the band moves the top up and keeps the bottom, so its lower edge does
    // not get cut.
    if (size.cy > rect.Height()) rect.top = rect.bottom - size.cy;
    pDC->DrawText(text, &rect, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
}

void CTickTSBaseModuleWnd::PrintLayout(CDC* pDC, int kind, int page, int pages) {
    if (!pDC || !m_wndPane.GetSafeHwnd()) return;
    CRect client;
    m_wndPane.GetClientRect(&client);
    const int w = std::max(client.Width(), 1), h = std::max(client.Height(), 1);
    const int H = pDC->GetDeviceCaps(HORZRES), V = pDC->GetDeviceCaps(VERTRES);
    // Integer quotients pick the tighter side. With H 2400, V 3200 and a client of 600 by 400, V /
    // h is 8 and H / w is 4, so the width decides: (2400 - 300) / 600 = 3. The margins of 400 and
    // 300 are for both edges together, and the scale is at least 1.
    const int s = std::max(V / h < H / w ? (V - 400) / h : (H - 300) / w, 1);
    const bool centred = kind == 1 || kind == 2;
    // With the same figures the pane prints 1800 wide, which leaves 600 and puts x at 300.
    const int x = centred ? (H - w * s) / 2 : 0;
    const int y = centred ? 200 : 0;
    if (pages != 0) {
        const int saved = pDC->SaveDC();
        pDC->SetMapMode(MM_ISOTROPIC);
        // In MM_ISOTROPIC the window extent has to be set before the viewport extent. Two device
        // units to a logical one make the header and footer double size, which is why the
        // rectangles below use halved page sizes: for H 2400 the right end is 1125 logical, 2250
        // device units.
        pDC->SetWindowExt(w, h);
        pDC->SetViewportExt(2 * w, 2 * h);
        CFontRef* font = nullptr;
        if (g_pFontMgr) g_pFontMgr->GetTextFont(g_pFontMgr->GetMaxFontSize(), &font);
        CFont* oldFont = font ? pDC->SelectObject(font->GetFont()) : nullptr;
        pDC->SetTextColor(GetColorSetOfWnd(this) ? GetColorSetOfWnd(this)->GetColor(46) : RGB(0, 0, 0));
        pDC->SetBkColor(RGB(255, 255, 255));
        PrintHeader(pDC, CRect(75, 0, (H - 150) / 2, 100), page, pages);
        PrintFooter(pDC, CRect(75, (V - 100) / 2, (H - 150) / 2, V / 2));
        if (oldFont) pDC->SelectObject(oldFont);
        if (font) font->Release();
        pDC->RestoreDC(saved);
    }
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(MM_ISOTROPIC);
    pDC->SetWindowExt(w, h);
    pDC->SetViewportExt(s * w, s * h);
    // The offset is in device units, so x and y are not scaled, and DrawToDC places the children
    // relative to this origin.
    pDC->OffsetViewportOrg(x, y);
    m_wndPane.DrawToDC(pDC, s);
    pDC->RestoreDC(saved);
}

void CTickTSBaseModuleWnd::PrintContent(CDC* pDC, int nPrintMode, int, CPrintInfo* pInfo) {
    // Without print info the page count is 0, and PrintLayout then leaves header and footer out.
    PrintLayout(pDC, nPrintMode, pInfo ? static_cast<int>(pInfo->m_nCurPage) : 0,
                pInfo ? static_cast<int>(pInfo->GetMaxPage()) : 0);
}
