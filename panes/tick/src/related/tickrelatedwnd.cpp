// The related-symbol children of a tick pane (kinds 18 and 19).
#include "panes/tick/related/tickrelatedwnd.h"

#include "common/managers/quotemanager.h"
#include "common/managers/managerregistry.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/quotecell.h"
#include "common/stock/stockmgr.h"
#include "common/stock/exchauthdlg.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "common/base/sysparam.h"
#include "common/paint/quotetablemodel.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "resources/strings.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

// Shows the symbols related to the host tick pane's symbol as a grid of quotes, in two sorts that
// differ by their traits. RebuildSymbolList reads the related-groups data into m_symbols and
// m_rowMap, subscribes the symbols in the pool and builds the model that m_list draws. Data
// notifications find their row through m_rowMap, update the model and leave column fitting to a
// timer. m_topRow and m_selRow hold the scroll state, which SyncListToState passes to the list.
// While the list is sorted by a suitable field, a server request is held whose replies reorder it.
IMPLEMENT_DYNCREATE(CTickDerivedWnd, CTickChildWnd)
IMPLEMENT_DYNCREATE(CTickCompareWnd, CTickChildWnd)
IMPLEMENT_DYNCREATE(CTickHKModuleDerivedWnd, CTickDerivedWnd)
IMPLEMENT_DYNCREATE(CTickHKModuleCompareWnd, CTickCompareWnd)

BEGIN_MESSAGE_MAP(CTickRelatedGridWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_VSCROLL()
    ON_WM_TIMER()
    ON_WM_MOUSEWHEEL()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SESSION_NOTIFY, OnSessionNotify)
    ON_MESSAGE(kMsgAutoSortReply, OnSortReply)
    ON_MESSAGE(kMsgAutoSortEnded, OnSortEnded)
END_MESSAGE_MAP()

const CRelatedGridTraits CTickDerivedWnd::kTraits = {"1", 40401, 18, 9109, true, true, true, false};
// Both grids run the same code and differ by these values: the selector compared with the first
// string of a related-groups item, the resource id of the first title, and switches for a few
// notifications and drawing cases.
const CRelatedGridTraits CTickCompareWnd::kTraits = {"2", 40421, 19, 9108, false, false, false, true};

namespace {

constexpr UINT kSortRequestFormatId = 63710;
constexpr const char* kPoolName = "tick related";

CString Trimmed(const char* text, size_t size) {
    // The fields have a fixed size and may come without a closing null, so the length is limited
    // by the size.
    CString out(text, static_cast<int>(strnlen(text, size)));
    out.Trim();
    return out;
}

int Width(CDC* dc, CFontRef* font, const CString& text) {
    return font && dc ? static_cast<int>(font->CalcTextSizeCached(dc, text).cx) : 0;
}

bool QuotesConnected() {
    IQuoteManager* quotes = GetQuoteMgr();
    // States 2 and 3 count as connected; without a quote manager the answer is no.
    const int state = quotes ? quotes->GetConnState() : 0;
    return state == 2 || state == 3;
}

} // namespace

CTickDerivedWnd::CTickDerivedWnd() : CTickRelatedGridWnd(kTraits) {}
CTickCompareWnd::CTickCompareWnd() : CTickRelatedGridWnd(kTraits) {}

CTickRelatedGridWnd::CTickRelatedGridWnd(const CRelatedGridTraits& traits) : m_traits(traits) {}

CTickRelatedGridWnd::~CTickRelatedGridWnd() {
    // The rows were built from the pool, so they are removed before the pool gives up the quote
    // list.
    if (m_model) m_model->RemoveAllRows();
    if (m_quoteList) m_pool.RemoveQuoteListWithData(m_quoteList);
}

// ---- rules ----

void CTickRelatedGridWnd::DistributeWidths(std::array<int, kColumnCount>& widths, int available) {
    // Fits the columns to the space in place. Too wide a set loses whole columns in the order of
    // kDropOrder, and space left over is shared among the visible ones.
    int sum = 0, shown = 0;
    for (int w : widths) {
        sum += w;
        if (w > 0) ++shown;
    }
    int extra = 0;
    if (sum > available) {
        shown = kColumnCount;
        bool fits = false;
        for (int column : kDropOrder) {
            int& w = widths[static_cast<size_t>(column)];
            sum -= w;
            w = 0;
            --shown;
            // The test is strict: columns that add up to exactly the available width still lose
            // the next one in the order.
            if (sum < available) {
                fits = true;
                break;
            }
        }
        if (!fits) {
            // the name and the price remain: the price takes what is left
            widths[2] = std::max(available - widths[1], 0);
            return;
        }
    } else if (sum == available || shown == 0) {
        return;
    }
    // Whole pixels are shared out and the last visible column takes the rest. Three columns of 40,
    // 30 and 20 in a space of 100 get 3 more each: 43, 33, and 100 - 76 = 24 for the last.
    extra = shown > 0 ? (available - sum) / shown : 0;
    int last = -1;
    for (int c = 0; c < kColumnCount; ++c)
        if (widths[static_cast<size_t>(c)] > 0) last = c;
    int given = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        int& w = widths[static_cast<size_t>(c)];
        if (w <= 0) continue;
        // Taking what is left, not w + extra, makes the sum equal the available width in spite of
        // the rounding.
        w = c == last ? available - given : w + extra;
        given += w;
    }
}

// Turns the server's reply into an order text for the list by replacing each exchange number with
// its code. With 3 standing for XX, "700.3,5.9" becomes "700.XX,5.", as the unknown 9 leaves
// nothing behind the dot. A reply that can't be parsed or has no Result node gives an empty text.
CString CTickRelatedGridWnd::ConvertSortReply(const CString& reply, const std::map<short, CString>& names) {
    if (reply.IsEmpty()) return CString();
    CString text = reply;
    text.TrimRight();
    text += "\n";
    pugi::xml_document doc;
    if (!doc.load_buffer(text.GetString(), static_cast<size_t>(text.GetLength()))) return CString();
    pugi::xpath_node_set nodes = doc.select_nodes("/Result");
    if (nodes.empty()) return CString();
    const CString ids(nodes.first().node().attribute("ID").value());
    CString out;
    int start = 0;
    // After a comma at the end one more pass sees an empty id, which has no dot and is skipped.
    // The last pass sets start beyond the length and ends the loop.
    while (start <= ids.GetLength()) {
        int comma = ids.Find(',', start);
        if (comma < 0) comma = ids.GetLength();
        const CString id = ids.Mid(start, comma - start);
        start = comma + 1;
        // The last dot is taken, so a code with a dot of its own stays whole: "A.B.3" splits into
        // "A.B" and 3.
        const int dot = id.ReverseFind('.');
        if (dot < 1) continue;
        auto it = names.find(static_cast<short>(std::atoi(id.Mid(dot + 1))));
        if (!out.IsEmpty()) out += ",";
        out += id.Left(dot) + "." + (it == names.end() ? CString() : it->second);
    }
    return out;
}

// Keys without a value are left out: A with 1, B empty and C with 2 give "A:1;C:2". The map's
// order makes the text the same whatever order the values came in.
CString CTickRelatedGridWnd::JoinEntitlements(const std::map<CString, CString>& values) {
    CString text;
    for (const auto& [key, number] : values)
        if (!number.IsEmpty()) text += key + ":" + number + ";";
    text.TrimRight(';');
    return text;
}

// ---- creation ----

BOOL CTickRelatedGridWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Keeps this window's own painting from drawing over the list and the scroll bar.
    cs.style |= WS_CLIPCHILDREN;
    return CTickChildWnd::PreCreateWindow(cs);
}

int CTickRelatedGridWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    // The list reports success with 0, while the scroll bar's Create below reports it with TRUE.
    // Returning -1 makes the creation of this window fail.
    if (m_list.Create(this, CRect(0, 0, 0, 0), kListId, kColumnCount) != 0) return -1;
    CColorSet* scheme = GetColorScheme();
    if (!m_scrollBar.Create(nullptr, nullptr, 0x50000301, CRect(0, 0, 0, 0), this, m_traits.scrollBarId, nullptr,
                            scheme ? scheme->GetStyle() : 0))
        return -1;
    // LayoutControls shows the bar once there are more symbols than visible rows.
    m_scrollBar.ShowWindow(SW_HIDE);
    m_valueCache = std::make_unique<CDerivedValueCache>();
    // OnTimer refits the columns on ticks divisible by 3, so starting at 2 brings the first fit on
    // the very next tick.
    m_timerTicks = 2;
    m_layoutDirty = TRUE;
    SetTimer(kWidthTimer, kTimerMs, nullptr);
    m_sortRequests = std::make_unique<CAutoSortRequestMgr>();
    m_sortRequests->Init(GetMainFrameOfWnd(this), this);
    return 0;
}

void CTickRelatedGridWnd::OnDestroy() {
    if (m_list.GetSafeHwnd()) m_list.DestroyWindow();
    if (m_scrollBar.GetSafeHwnd()) m_scrollBar.DestroyWindow();
    KillTimer(kSortTimer);
    // Needs m_sortRequests, so it has to come before the reset below.
    StopSortRequest();
    m_sortRequests.reset();
    CWnd::OnDestroy();
}

// ---- the symbols and their rows ----

void CTickRelatedGridWnd::RebuildSymbolList(BOOL request) {
    // A held request names the old symbols, so it ends before they change. The sort timer starts a
    // new one when the conditions are met.
    StopSortRequest();
    m_symbols.clear();
    m_rowMap.clear();
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    CStockKey* key = pane ? pane->GetStockKey() : nullptr;
    // Without a host pane or key the grid is left with no symbols.
    if (!key) return;
    // With request FALSE the items already there are read without asking for new ones, as the
    // answer to kind 8 does.
    if (request) key->UpdateDBData(DB_RELATED_GROUPS, "");
    const int n = key->GetDBItemCount(DB_RELATED_GROUPS, "");
    for (int i = 0; i < n; ++i) {
        const CStringArray* item = key->GetDBItemStringArrayAt(DB_RELATED_GROUPS, i, "");
        // The first string of an item is its selector, and the last one is the text handed to
        // VDGetBaseAttrs.
        if (!item || item->GetSize() < 1 || (*item)[0].CompareNoCase(m_traits.selector) != 0) continue;
        void* records = nullptr;
        int count = 0;
        std::vector<CString> found;
        if (VDGetBaseAttrs((*item)[item->GetSize() - 1].GetString(), &records, &count, 1) && records) {
            const auto* attrs = static_cast<const QVBaseAttr*>(records);
            for (int r = 0; r < count; ++r) {
                const CString id = Trimmed(attrs[r].info.id, sizeof attrs[r].info.id);
                if (!id.IsEmpty()) found.push_back(id);
            }
        }
        // The ids have been copied into strings by now. The records are freed also when the call
        // reported failure but still gave a pointer.
        if (records) VDFree(records);
        if (found.empty()) continue;
        // a later item of the selector replaces an earlier one
        m_symbols = std::move(found);
        m_rowMap.clear();
        // If a symbol occurs twice, the map points to its last row.
        for (size_t s = 0; s < m_symbols.size(); ++s) m_rowMap[m_symbols[s]] = static_cast<int>(s);
    }
    m_list.SetTopRow(m_topRow);
    m_list.SetSymbols(m_symbols);
    if (m_symbols.empty()) {
        m_list.SetModel(nullptr, m_traits.sortSubMode, TRUE);
        return;
    }
    // The subscription comes first because the model's rows are built from the pool.
    SubscribeSymbols();
    BuildQuoteModel();
    for (int c = 0; c < kColumnCount; ++c) m_list.SetColumnFieldId(c, kColumnFields[c]);
    m_list.SetModel(m_model.get(), m_traits.sortSubMode, TRUE);
    m_list.SetTopRow(m_topRow);
}

void CTickRelatedGridWnd::SubscribeSymbols() {
    CString text;
    for (const CString& s : m_symbols) text += (text.IsEmpty() ? "" : ",") + s;
    // One quote list is kept and updated as the symbols change; an id of 0 means there is none.
    // OnShowChild gives it back on hiding, and the destructor does if it is still held.
    if (!m_quoteList) m_quoteList = m_pool.AddQuoteListWithData(text, true, false, true);
    else m_pool.UpdateQuoteListWithData(m_quoteList, text, true, false);
    // A notification can also carry the id the key uses for reading, so that id is mapped to the
    // row as well. emplace leaves an entry that is already there alone.
    for (size_t i = 0; i < m_symbols.size(); ++i)
        if (CStockKey* key = m_pool.GetPoolStockKey(m_symbols[i].GetString()))
            m_rowMap.emplace(key->GetReadID(), static_cast<int>(i));
    m_list.SetPool(&m_pool);
}

void CTickRelatedGridWnd::BuildQuoteModel() {
    if (m_model) m_model->RemoveAllRows();
    // This destroys the old model, so the list must be given the new one straight after, as
    // RebuildSymbolList does with SetModel.
    m_model = std::make_unique<CQuoteTableModel>();
    CStringArray symbols;
    CUIntArray rows;
    for (size_t i = 0; i < m_symbols.size(); ++i) {
        symbols.Add(m_symbols[i]);
        rows.Add(static_cast<UINT>(i));
    }
    m_model->BuildRows(&m_pool, symbols, kColumnFields, kColumnCount, rows);
}

CFontRef* CTickRelatedGridWnd::FontOf(int field) {
    // Field 2 is measured in the mode's font 0 and the other fields in font 1.
    CTickModeData* data = GetHostModeData();
    return data ? data->GetFont(field == 2 ? 0 : 1) : nullptr;
}

// Sets each column to its title's width plus 0.8 of a wide character as margin: a title of 40 and
// a character of 20 give 56. Earlier widths are overwritten, so this has to run before the
// contents are measured.
void CTickRelatedGridWnd::ComputeTitleWidths() {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (!font || !GetSafeHwnd()) return;
    CClientDC dc(this);
    const int w = Width(&dc, font, "國");
    for (int c = 0; c < kColumnCount; ++c)
        m_columnWidths[static_cast<size_t>(c)] =
            static_cast<int>(Width(&dc, font, CStrUtil::LoadResourceString(m_traits.firstTitle + c)) + 0.8 * w);
}

// Called when the grid is shown or its symbol changes. If a column can't be added, m_columnsBuilt
// stays FALSE and the next show builds the columns again.
void CTickRelatedGridWnd::BuildColumns(BOOL addTitles) {
    ComputeTitleWidths();
    for (int c = 0; c < kColumnCount; ++c) m_list.SetColumnFieldId(c, kColumnFields[c]);
    if (addTitles) {
        // Without this, the new columns would be added behind the old ones.
        m_list.RemoveAllColumns();
        for (int c = 0; c < kColumnCount; ++c)
            if (m_list.AddGridColumn(CStrUtil::LoadResourceString(m_traits.firstTitle + c),
                                     m_columnWidths[static_cast<size_t>(c)]) < 0)
                return;
    }
    m_list.SetRowCount(static_cast<int>(m_symbols.size()));
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (font && GetSafeHwnd()) {
        CClientDC dc(this);
        m_list.SetRowTextHeight(static_cast<int>(font->CalcTextSizeCached(&dc, CString("國")).cy));
    }
    m_list.SetSelectedRow(0);
    m_topRow = m_selRow = 0;
    m_columnsBuilt = TRUE;
}

// Widens a column to its widest cell. The width is never made smaller here, so the title still
// fits.
void CTickRelatedGridWnd::MeasureColumnContent(int column) {
    CFontRef* font = FontOf(kColumnFields[column]);
    if (!font || !GetSafeHwnd()) return;
    CClientDC dc(this);
    const int zero = Width(&dc, font, "0");
    const int field = kColumnFields[column];
    int result = 0;
    if (!m_symbols.empty() && m_model) {
        for (size_t r = 0; r < m_symbols.size(); ++r) {
            // A symbol that isn't in the pool yet has no values to measure. The column then counts
            // as two digits wide, whatever was measured before, and the fit is made again later.
            // Field 2 is measured all the same.
            if (!m_pool.GetPoolStockKey(m_symbols[r].GetString()) && field != 2) {
                result = 2 * zero;
                break;
            }
            CString text;
            m_model->GetCellText(static_cast<UINT>(r), field, text);
            result = std::max(result, m_list.MeasureColumnWidth(field, text));
        }
    }
    int& w = m_columnWidths[static_cast<size_t>(column)];
    w = std::max(w, result);
}

// The place for the scroll bar is taken off just when the rows don't all fit.
int CTickRelatedGridWnd::AvailableWidth() {
    CRect client;
    GetClientRect(&client);
    return client.Width() - (NeedsGridScrollBar(client.Height()) ? kScrollBarWidth : 0);
}

void CTickRelatedGridWnd::DistributeColumnWidths() {
    // The widths can't be handed over until all columns exist.
    if (!GetSafeHwnd() || m_list.GetColumnCount() < kColumnCount) return;
    // The order matters: titles give the least width, contents raise it, and DistributeWidths then
    // fits the whole to the space.
    ComputeTitleWidths();
    for (int c = 0; c < kColumnCount; ++c) MeasureColumnContent(c);
    DistributeWidths(m_columnWidths, AvailableWidth());
    for (int c = 0; c < kColumnCount; ++c) m_list.SetColumnWidthValue(c, m_columnWidths[static_cast<size_t>(c)]);
    m_list.RefreshLayout();
}

void CTickRelatedGridWnd::RebuildGrid(BOOL updateData, BOOL request) {
    // The old rows are reset before the pool's data and the symbols change under them.
    if (m_model) m_model->ResetRows();
    if (updateData && !m_symbols.empty()) {
        CString text;
        for (const CString& s : m_symbols) text += (text.IsEmpty() ? "" : ",") + s;
        m_pool.UpdateStocksData(1, text);
        // Paints at once, before the symbols are read again below.
        if (m_list.GetSafeHwnd()) m_list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    RebuildSymbolList(request);
    m_list.SetRowCount(static_cast<int>(m_symbols.size()));
    CRect client;
    GetClientRect(&client);
    LayoutControls(client.Width(), client.Height());
    DistributeColumnWidths();
    m_columnsBuilt = TRUE;
    // No request is held from here on, and the next sort tick can start one for the new symbols.
    StopSortRequest();
}

// ---- layout and scrolling ----

BOOL CTickRelatedGridWnd::NeedsGridScrollBar(int height) {
    // A visible row count of 0 means the height can't hold a row, and no bar is asked for then.
    // With 20 symbols and 8 visible rows there is one.
    if (m_symbols.empty() || !m_list.GetSafeHwnd()) return FALSE;
    const int v = m_list.GetVisibleRowCount(height);
    return v > 0 && v < static_cast<int>(m_symbols.size());
}

// This is the index of the last symbol, used as the end of the scroll range. The highest useful
// top row is lower by a page and comes from ClampTopRow.
int CTickRelatedGridWnd::GetMaxTopRow() {
    if (!GetHostModeData() || m_symbols.empty()) return 0;
    return static_cast<int>(m_symbols.size()) - 1;
}

// Keeps the last page filled. With 20 symbols and 8 visible rows a top of 15 would need 23 rows,
// so it becomes 19 + 1 - 8 = 12. With fewer symbols than rows the result would be negative and is
// raised to 0.
int CTickRelatedGridWnd::ClampTopRow(int top, int height) {
    const int v = m_list.GetSafeHwnd() ? m_list.GetVisibleRowCount(height) : 0;
    if (GetMaxTopRow() < top + v) top = GetMaxTopRow() + 1 - v;
    return std::max(top, 0);
}

void CTickRelatedGridWnd::LayoutControls(int cx, int cy) {
    if (m_valueCache) m_valueCache->Reset();
    m_topRow = ClampTopRow(m_topRow, cy);
    if (!m_list.GetSafeHwnd()) return;
    if (NeedsGridScrollBar(cy)) {
        if (!GetHostModeData()) return;
        // In bare full screen the list takes the full width, which puts the bar just beyond the
        // right edge of this window.
        const int listWidth = IsFullScreenBare(this) ? cx : cx - kScrollBarWidth;
        m_scrollBar.MoveWindow(listWidth, m_gridTop, kScrollBarWidth, cy - m_gridTop, TRUE);
        m_scrollBar.ShowWindow(SW_SHOW);
        m_list.MoveWindow(0, m_gridTop, listWidth, cy - m_gridTop, TRUE);
        const int v = m_list.GetVisibleRowCount(cy);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_DISABLENOSCROLL | SIF_POS | SIF_PAGE;
        info.nMin = 0;
        // The range ends at the last symbol because Windows takes the page off by itself: 19 - 8 +
        // 1 = 12 is the furthest position, the same limit as in ClampTopRow.
        info.nMax = GetMaxTopRow();
        info.nPos = m_topRow;
        info.nPage = static_cast<UINT>(v);
        if (v == 0) info.fMask &= ~SIF_PAGE;
        m_scrollBar.SetScrollInfo(&info, TRUE);
    } else {
        // All rows fit, so an earlier scroll position has no meaning any more.
        m_topRow = 0;
        m_list.MoveWindow(0, m_gridTop, cx, cy - m_gridTop, TRUE);
        m_scrollBar.ShowWindow(SW_HIDE);
    }
    SyncListToState();
}

// Passes the top row and the selection on to the list. The list counts the selection from the top
// of the view, so m_selRow 10 with m_topRow 8 becomes row 2.
void CTickRelatedGridWnd::SyncListToState() {
    CRect client;
    GetClientRect(&client);
    const int v = m_list.GetSafeHwnd() ? m_list.GetVisibleRowCount(client.Height()) : 0;
    if (v == 0 || m_symbols.empty()) return;
    if (m_list.GetTopRow() != m_topRow) m_list.SetTopRow(m_topRow);
    // The list may have become shorter since the row was selected.
    m_selRow = std::min(m_selRow, static_cast<int>(m_symbols.size()) - 1);
    if (m_list.GetSelectedRow() != m_selRow - m_topRow) m_list.SetSelectedRow(m_selRow - m_topRow);
}

void CTickRelatedGridWnd::ScrollTo(int top) {
    // A line up from row 0 arrives as -1 and stays at 0, with nothing to repaint.
    if (top < 0) {
        m_topRow = 0;
        return;
    }
    if (top >= static_cast<int>(m_symbols.size())) return;
    m_topRow = top;
    SyncListToState();
    if (m_scrollBar.GetSafeHwnd()) m_scrollBar.SetScrollPos(m_topRow, TRUE);
}

void CTickRelatedGridWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    if (m_symbols.empty() || !m_list.GetSafeHwnd()) return;
    CRect rect;
    m_list.GetClientRect(&rect);
    const int v = m_list.GetVisibleRowCount(rect.Height());
    const int count = static_cast<int>(m_symbols.size());
    int top = m_topRow;
    // Once the last row is in view, the top row can't go beyond the last full page. With 20
    // symbols, 8 visible rows and top row 12, a line down asks for 13 and gets 12.
    auto limited = [&](int t) { return m_topRow + v - 1 >= count - 1 ? std::min(t, count - v) : t; };
    switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top = limited(top + 1); break;
    case SB_PAGEDOWN: top = limited(top + v); break;
    case SB_PAGEUP: top = std::max(top - v, 0); break;
    case SB_THUMBPOSITION: top = static_cast<int>(pos); break;
    default: return;
    }
    ScrollTo(top);
}

BOOL CTickRelatedGridWnd::OnMouseWheel(UINT, short delta, CPoint) {
    CRect client;
    GetClientRect(&client);
    // Deltas that aren't whole notches, as fine wheels send them, are left to the caller, as is a
    // grid that needs no bar.
    if (!NeedsGridScrollBar(client.Height()) || delta == 0 || delta % WHEEL_DELTA != 0) return FALSE;
    // A turn of the wheel moves by a page in the direction of the delta and goes through
    // OnVScroll, so the same limits hold.
    SendMessage(WM_VSCROLL, delta < 0 ? SB_PAGEDOWN : SB_PAGEUP, reinterpret_cast<LPARAM>(m_scrollBar.GetSafeHwnd()));
    return TRUE;
}

void CTickRelatedGridWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimized or empty window has no space to share, and fitting to it would drop the columns.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    DistributeColumnWidths();
    LayoutControls(cx, cy);
}

void CTickRelatedGridWnd::OnKeyDown(UINT ch, UINT, UINT) {
    if (!GetHostModeData() || m_symbols.empty() || !m_list.GetSafeHwnd()) return;
    CRect rect, client;
    m_list.GetClientRect(&rect);
    GetClientRect(&client);
    const int v = m_list.GetVisibleRowCount(rect.Height());
    const int count = static_cast<int>(m_symbols.size());
    switch (ch) {
    // Enter moves nothing. It sets the flag that goes out with the symbol at the end of the
    // method.
    case VK_RETURN: m_enterPressed = TRUE; break;
    case VK_PRIOR:
    case VK_NEXT:
        if (ch == VK_PRIOR && m_selRow >= 0) m_selRow = std::max(m_selRow - v, 0);
        if (ch == VK_NEXT && m_selRow < count) m_selRow = std::min(m_selRow + v, count - 1);
        // A page key makes the selected row the top one as far as the last page allows. With 20
        // symbols, 8 visible rows and row 3 selected, page down selects row 11 and also puts it at
        // the top.
        m_topRow = ClampTopRow(m_selRow, client.Height());
        SyncListToState();
        if (m_scrollBar.GetSafeHwnd()) m_scrollBar.SetScrollPos(m_topRow, TRUE);
        break;
    case VK_UP:
        if (m_selRow > 0) {
            const BOOL inView = m_list.SelectPrevRow();
            m_selRow -= 1;
            // The view follows by one line when the newly selected row lies outside it.
            if (!inView && m_list.GetTopRow() != 0 && m_selRow >= 0) OnVScroll(SB_LINEUP, 0, nullptr);
        }
        break;
    case VK_DOWN:
        if (m_selRow + 1 < count) {
            m_selRow += 1;
            if (!m_list.SelectNextRow() && NeedsGridScrollBar(client.Height())) OnVScroll(SB_LINEDOWN, 0, nullptr);
        }
        break;
    default: return;
    }
    if (IsFullScreenBare(this)) return;
    // The other windows of the page follow the selected symbol. A key not handled above has
    // returned by now and sends nothing.
    const CString symbol = m_list.GetRowSymbol(m_list.GetSelectedAbsRow());
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    if (pane && !symbol.IsEmpty()) pane->NotifyPageSymbol(symbol, m_enterPressed, TRUE, CString(), -1);
    m_enterPressed = FALSE;
}

BOOL CTickRelatedGridWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (GetHostModeData() && header && header->hwndFrom == m_list.GetSafeHwnd()) {
        switch (wParam) {
        // After the list has scrolled its selection, its absolute row is the valid one and
        // m_selRow follows.
        case CSymbolPoolGridWnd::kNotifySelectionScrolled: m_selRow = m_list.GetSelectedAbsRow(); return TRUE;
        case GN_HEADERCLICK:
            m_list.SortByClickedColumn();
            m_selRow = m_list.GetSelectedAbsRow();
            // The list has sorted itself already. FALSE replaces a held request, which was made
            // for the former field or order.
            StartSortRequest(FALSE);
            return TRUE;
        case GN_CELLCLICK: {
            // The code field carries the clicked row counted from the top of the view, with -1 for
            // none. m_topRow must be added to get the symbol's index, and a click below the last
            // symbol is ignored.
            const int r = static_cast<int>(header->code);
            if (r != -1 && r + m_topRow < static_cast<int>(m_symbols.size())) {
                m_list.SetSelectedRow(r);
                m_list.InvalidateRow(r, TRUE);
                m_selRow = r + m_topRow;
            }
            return TRUE;
        }
        default: break;
        }
    }
    return CTickChildWnd::OnNotify(wParam, lParam, pResult);
}

// ---- the tick child protocol ----

void CTickRelatedGridWnd::OnDraw(CDC* pDC) {
    // This window has no content of its own; the list and the bar are child windows and paint
    // themselves.
    PaintClipBox(pDC, [](CDC*, const CRect&) {});
}

void CTickRelatedGridWnd::OnSymbolChanged() {
    m_columnsBuilt = FALSE;
    m_list.ResetColumnMeasures();
    // A sort chosen for the former symbol isn't carried over to the new one.
    m_list.SetSortState(-1, 0);
    RebuildSymbolList();
    m_timerTicks = 2;
    m_layoutDirty = TRUE;
    if (m_valueCache) m_valueCache->Reset();
    if (!m_symbols.empty()) {
        if (m_list.GetSafeHwnd()) m_list.ShowWindow(SW_SHOW);
    } else {
        m_selRow = m_topRow = 0;
        m_list.SetTopRow(0);
        m_list.SetSelectedRow(0);
        m_list.SetRowCount(0);
    }
    // Titles are added if columns are lacking; otherwise the row count, row height and selection
    // are renewed on the existing ones.
    BuildColumns(m_list.GetColumnCount() < kColumnCount);
    DistributeColumnWidths();
    CRect client;
    GetClientRect(&client);
    LayoutControls(client.Width(), client.Height());
    if (m_list.GetSafeHwnd()) m_list.Invalidate(FALSE);
    m_list.SetSelectedRow(0);
}

// Kinds that concern the connection or the whole grid are dealt with in the switch and return.
// Kinds 3 to 6 leave it with break and go on to update the single row of the symbol in the record.
void CTickRelatedGridWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    switch (kind) {
    case VDS_CONNECT_STATE: {
        int state = 0;
        if (data) std::memcpy(&state, reinterpret_cast<const void*>(data), sizeof state);
        if (state == VDCONN_UP || state == VDCONN_UP_PULL || state == VDCONN_UP_HTTP) HandleConnection(true);
        else if (state == VDCONN_DOWN || state == VDCONN_PULL_FAILED || state == VDCONN_LOST ||
                 state == VDCONN_DOWN_PULL || state == VDCONN_DOWN_HTTP)
            HandleConnection(false);
        return;
    }
    case 1: case 2:
        RebuildGrid(FALSE);
        return;
    // Kind 8 reads the related groups as they are, without the new request that kinds 1 and 2
    // make.
    case 8:
        RebuildGrid(FALSE, FALSE);
        return;
    case 11:
        if (m_traits.resetModelOnKind11) {
            m_list.SetModel(m_model.get(), m_traits.sortSubMode, TRUE);
            if (m_list.GetSafeHwnd()) m_list.Invalidate(FALSE);
        }
        return;
    case 13: case 14:
        RebuildGrid(TRUE);
        return;
    case 3: case 4: case 5: case 6: break;
    default: return;
    }
    if (!data) return;
    const auto* record = reinterpret_cast<const VDSSymbolRecord*>(data);
    const CString symbol = Trimmed(record->symbol, sizeof record->symbol);
    // Kind 3 asks for the related groups anew. With refreshForAnySymbol any symbol triggers this,
    // otherwise just the host pane's own.
    if (kind == 3 && (m_traits.refreshForAnySymbol || forThisSymbol)) {
        CTickPaneWnd* pane = FindHostTickPane(nullptr);
        if (CStockKey* own = pane ? pane->GetStockKey() : nullptr;
            own && (m_traits.refreshForAnySymbol || own->IsMyID(symbol)))
            own->UpdateDBData(DB_RELATED_GROUPS, "");
    }
    if (symbol.IsEmpty() || !m_model) return;
    auto it = m_rowMap.find(symbol);
    // The symbol isn't one of this grid's rows.
    if (it == m_rowMap.end()) return;
    const int row = it->second;
    CStockKey* key = row < static_cast<int>(m_symbols.size()) ? m_pool.GetPoolStockKey(m_symbols[static_cast<size_t>(row)].GetString()) : nullptr;
    if (!key) return;
    // The key's values are brought up to date first, as the model's row is filled from the key.
    key->UpdateOtherQuote();
    key->UpdateQuote();
    // a tick notification whose changed fields hold the code forces the row
    BOOL nameChanged = FALSE;
    for (int i = 0; kind == VDS_TICK && i < QV_NOTIFY_MAX_KINDS; ++i)
        if (record->kinds[i] == 1) nameChanged = TRUE;
    m_model->UpdateRow(key, nullptr, nullptr, CQuoteUpdateContext(), static_cast<UINT>(row), m_valueCache.get(),
                       nameChanged, 0);
    // Measuring columns for each notification would cost too much in a busy market, so the flag
    // leaves it to the next third tick of the width timer.
    if (m_valueCache && m_valueCache->IsEnabled()) m_layoutDirty = TRUE;
    if (IsPaneRepaintDeferred()) SetPaneRepaintPending(TRUE);
    else m_list.RepaintModelRow(row);
}

// Also serves the width timer as the full refit. The row height is set first because the number of
// visible rows, and with it the need for a scroll bar and the width left for columns, depends on
// it.
void CTickRelatedGridWnd::OnFontChanged() {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (font && GetSafeHwnd()) {
        CClientDC dc(this);
        m_list.SetRowTextHeight(static_cast<int>(font->CalcTextSizeCached(&dc, CString("國")).cy));
    }
    CRect client;
    GetClientRect(&client);
    LayoutControls(client.Width(), client.Height());
    DistributeColumnWidths();
    if (m_list.GetSafeHwnd()) m_list.Invalidate(FALSE);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickRelatedGridWnd::OnColorChanged() {
    CColorSet* scheme = GetColorScheme();
    if (scheme && m_scrollBar.GetSafeHwnd()) m_scrollBar.ColorSetChange(scheme->GetStyle());
    if (m_list.GetSafeHwnd()) m_list.Invalidate(FALSE);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickRelatedGridWnd::OnShowChild(BOOL shown) {
    if (!shown) {
        m_selRow = m_topRow = 0;
        m_columnsBuilt = FALSE;
        m_list.SetTopRow(0);
        m_list.SetSelectedRow(0);
        m_list.SetRowCount(0);
        m_list.RemoveAllColumns();
        if (m_valueCache) m_valueCache->Reset();
        StopSortRequest();
        if (GetSafeHwnd()) {
            KillTimer(kWidthTimer);
            KillTimer(kSortTimer);
        }
        // A hidden grid gives its subscription back. The id must become 0 so that the next show
        // adds a new quote list rather than updating a removed one.
        if (m_quoteList) m_pool.RemoveQuoteListWithData(m_quoteList);
        m_quoteList = 0;
        return;
    }
    StopSortRequest();
    // Has to come before RebuildSymbolList, which subscribes the symbols in this pool.
    m_pool.Init(kPoolName);
    CColorSet* scheme = GetColorScheme();
    if (m_traits.styleOnShow && scheme && m_scrollBar.GetSafeHwnd()) m_scrollBar.ColorSetChange(scheme->GetStyle());
    // The exchange codes are needed later to read the sort replies.
    LoadExchangeTables();
    m_list.ResetColumnMeasures();
    m_list.SetSortState(-1, 0);
    m_list.SetAutoSortEnabled(TRUE);
    RebuildSymbolList();
    m_columnWidths.fill(0);
    // Hiding removed the columns and cleared the flag, so they are normally built again here.
    if (!m_columnsBuilt) BuildColumns(TRUE);
    DistributeColumnWidths();
    CRect client;
    GetClientRect(&client);
    LayoutControls(client.Width(), client.Height());
    m_timerTicks = 2;
    m_layoutDirty = TRUE;
    if (GetSafeHwnd()) {
        // Hiding stopped both timers. If a timer still runs, SetTimer with the same id just
        // restarts it.
        SetTimer(kWidthTimer, kTimerMs, nullptr);
        SetTimer(kSortTimer, kTimerMs, nullptr);
    }
}

void CTickRelatedGridWnd::OnDataReload() {
    m_columnsBuilt = FALSE;
    RebuildGrid(TRUE);
}

// Draws the grid into another device context, such as a picture, at a whole-number scale. A child
// 20 pixels down is drawn 40 down at scale 2, and the origin is put back after each child.
void CTickRelatedGridWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !m_list.GetSafeHwnd()) return;
    auto paint = [&](CWnd& child, auto&& draw) {
        CRect rect;
        child.GetWindowRect(&rect);
        ScreenToClient(&rect);
        const CPoint origin = pDC->GetViewportOrg();
        pDC->SetViewportOrg(origin.x + rect.left * scale, origin.y + rect.top * scale);
        draw();
        pDC->SetViewportOrg(origin);
    };
    paint(m_list, [&] { m_list.OnDraw(pDC); });
    CRect client;
    GetClientRect(&client);
    // The bar as this window shows it (its own style: a picture is also
    // taken of a page not on screen).
    const bool bar = m_scrollBar.GetSafeHwnd() && (m_scrollBar.GetStyle() & WS_VISIBLE) &&
                     (!m_traits.pictureScrollBarWhenNeeded || NeedsGridScrollBar(client.Height()));
    if (bar) {
        // The bar draws itself at its place in this window; the origin moves
        // by the rest of the scale.
        CRect rect;
        m_scrollBar.GetWindowRect(&rect);
        ScreenToClient(&rect);
        const CPoint origin = pDC->GetViewportOrg();
        // For a bar at 100 and scale 3 the origin moves by 200, and the bar adds its own 100 to
        // reach 300.
        pDC->SetViewportOrg(origin.x + rect.left * (scale - 1), origin.y + rect.top * (scale - 1));
        m_scrollBar.Printing(pDC);
        pDC->SetViewportOrg(origin);
    }
}

// Hiding the view stops just the automatic sort; the subscription and the width timer go on,
// unlike in OnShowChild.
void CTickRelatedGridWnd::OnViewShow(BOOL shown) {
    StopSortRequest();
    if (!GetSafeHwnd()) return;
    if (shown) SetTimer(kSortTimer, kTimerMs, nullptr);
    else KillTimer(kSortTimer);
}

// ---- timers ----

void CTickRelatedGridWnd::OnTimer(UINT_PTR id) {
    if (id == kSortTimer) {
        // Runs as a retry: TRUE leaves a held request alone, and one is started as soon as the
        // connection and the sort allow it.
        if (CanAutoSort() && m_connected) StartSortRequest(TRUE);
        return;
    }
    if (id != kWidthTimer) return;
    m_timerTicks += 1;
    // However many rows changed, the columns are looked at once in three ticks at most.
    if (m_timerTicks % 3 == 0 && m_layoutDirty) {
        // A cache marked as updated, or no cache, calls for the full refit. Otherwise FitCheck
        // first looks whether the changed texts still fit.
        if (!m_valueCache || m_valueCache->IsUpdated()) {
            OnFontChanged();
            if (m_valueCache) m_valueCache->SetUpdated(0);
        } else {
            FitCheck();
        }
        m_layoutDirty = FALSE;
    }
}

void CTickRelatedGridWnd::FitCheck() {
    if (!m_valueCache || !m_valueCache->IsEnabled() || !GetSafeHwnd()) return;
    const int available = AvailableWidth();
    int total = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        const int width = m_columnWidths[static_cast<size_t>(c)];
        CString text;
        if (width != 0 && m_valueCache->Lookup(static_cast<UINT>(kColumnFields[c]), text)) {
            const int needed = m_list.MeasureColumnWidth(kColumnFields[c], text);
            // Each column counts with the larger of its present and its needed width. With columns
            // of 50, 40 and 60 in a space of 150, a text needing 55 in the first makes 155 and
            // leads to the full refit.
            total += std::max(width, needed);
            if (needed > width) m_list.SetColumnWidthValue(c, width);
        } else {
            total += width;
        }
    }
    if (total > available) {
        OnFontChanged();
        return;
    }
    m_list.RefreshLayout();
    m_list.Invalidate(FALSE);
}

// ---- session and the automatic server sort ----

LRESULT CTickRelatedGridWnd::OnSessionNotify(WPARAM wParam, LPARAM lParam) {
    if (!lParam) return 0;
    if (wParam == 0) {
        // For wParam 0 the data is a plain int, where 0 stands for a connection made and 999 for
        // one lost.
        const int state = *reinterpret_cast<const int*>(lParam);
        if (state == 0) HandleConnection(true);
        else if (state == 999) HandleConnection(false);
        return 0;
    }
    if (wParam != 3) return 0;
    int32_t event = 0;
    // The event number lies 72 bytes into the record; copying it out avoids an unaligned read.
    std::memcpy(&event, reinterpret_cast<const char*>(lParam) + 72, sizeof event);
    if (event == 18) {
        // The next third tick then refits all columns, because the cache is marked as updated.
        m_layoutDirty = TRUE;
        if (m_valueCache) m_valueCache->SetUpdated(1);
    } else if (event == 30) {
        StopSortRequest();
        if (m_list.GetSafeHwnd()) m_list.Invalidate(FALSE);
    } else if (event == 28 || event == 29) {
        if (m_list.GetSafeHwnd()) m_list.Invalidate(FALSE);
    }
    return 0;
}

void CTickRelatedGridWnd::HandleConnection(bool connected) {
    m_connected = connected ? TRUE : FALSE;
    if (connected) m_entitlementStale = TRUE;
    if (!CanAutoSort()) {
        StopSortRequest();
        return;
    }
    // A request is held back during a break in the connection and not dropped, so it resumes under
    // the same id.
    if (!m_sortRequests || m_sortRequestId == 0) return;
    if (connected) m_sortRequests->ResumeRequest(m_sortRequestId);
    else m_sortRequests->SuspendRequest(m_sortRequestId);
}

// Needs the right to sort, the user setting, and a list that is sorted at present by a field the
// server can sort.
BOOL CTickRelatedGridWnd::CanAutoSort() {
    if (!g_pSysParam || !g_pSysParam->GetRTSortRight() || !g_pSysParam->GetFieldAutoSort()) return FALSE;
    return m_list.GetSortOrder() != 0 && CSymbolPoolGridWnd::IsAutoSortField(m_list.GetSortFieldId());
}

// The sort timer passes TRUE to keep a running request, a header click passes FALSE to replace it.
void CTickRelatedGridWnd::StartSortRequest(BOOL keepHeld) {
    if (keepHeld && m_sortRequestId != 0) return;
    StopSortRequest();
    // Tested after the stop, so when sorting isn't possible no old request stays behind.
    if (!CanAutoSort() || !m_connected || !m_sortRequests || !QuotesConnected() || !g_pSysParam) return;
    // Must precede BuildSortRequestText, which puts the entitlement text into the request.
    BuildEntitlementText();
    m_sortRequestId = m_sortRequests->CreateRequest(0);
    if (m_sortRequestId == 0 || m_list.GetSortFieldId() < 0) return;
    // Sort order 1 is sent as 0 and any other order as 1.
    const CString text = BuildSortRequestText(m_list.GetSortFieldId(), m_list.GetSortOrder() != 1 ? 1 : 0);
    // The setting is in seconds and the request takes milliseconds.
    m_sortRequests->SendSortCommand(m_sortRequestId, 0, text, 1, g_pSysParam->GetFieldAutoSortSecs() * 1000);
    m_sortRequests->ResumeRequest(m_sortRequestId);
}

void CTickRelatedGridWnd::StopSortRequest() {
    if (!m_sortRequests || m_sortRequestId == 0) return;
    m_sortRequests->StopRequest(m_sortRequestId);
    m_sortRequests->RemoveRequest(m_sortRequestId);
    // An id of 0 means that no request is held. A late answer to the old one then fails the
    // comparison in OnRequestData and is ignored.
    m_sortRequestId = 0;
}

void CTickRelatedGridWnd::BuildEntitlementText() {
    if (!g_pSysParam || !g_pSysParam->GetRTSortRight() || !g_pSysParam->GetFieldAutoSort()) return;
    // Once built, the text is kept. The stale flag, set on each new connection, allows another try
    // when the login information was empty before.
    if (!m_entitlementStale || !m_entitlementText.IsEmpty()) return;
    CMapStringToString values;
    if (FillLoginInfoMap(values)) {
        std::map<CString, CString> sorted;
        CString key, number;
        for (POSITION pos = values.GetStartPosition(); pos;) {
            values.GetNextAssoc(pos, key, number);
            sorted[key] = number;
        }
        m_entitlementText = JoinEntitlements(sorted);
    }
    // also when the service gave no user information
    m_entitlementStale = FALSE;
}

CString CTickRelatedGridWnd::BuildSortRequestText(int field, int notDescending) const {
    CString symbols;
    for (const CString& s : m_symbols) symbols += (symbols.IsEmpty() ? "" : ",") + s;
    if (symbols.IsEmpty()) return CString();
    CString param;
    // For two symbols, field 5 and flag 1 the parameter reads "A.X,B.X;5;1". The format resource
    // used below must take four strings, as four are passed.
    param.Format("%s;%d;%d", symbols.GetString(), field, notDescending);
    CString text;
    text.Format(CStrUtil::LoadResourceString(kSortRequestFormatId).GetString(), "", "", param.GetString(),
                m_entitlementText.GetString());
    return text;
}

void CTickRelatedGridWnd::OnRequestData(int requestId, int value, int, int) {
    // Answers to requests replaced or stopped in the meantime are dropped.
    if (!m_sortRequests || requestId == 0 || requestId != m_sortRequestId) return;
    m_sortReply.Empty();
    m_sortRequests->GetRequestResult(requestId, value, m_sortReply);
    // The reply waits in m_sortReply and is applied from the message queue. If another one arrives
    // before that, it takes the place of the first, so the newest order is used.
    if (!m_sortReply.IsEmpty() && GetSafeHwnd()) PostMessage(kMsgAutoSortReply, 0, 0);
}

void CTickRelatedGridWnd::OnRequestEnd(int requestId, int, int) {
    if (m_sortRequests && requestId != 0 && requestId == m_sortRequestId && m_sortRequests->HasRequest(requestId) &&
        GetSafeHwnd())
        PostMessage(kMsgAutoSortEnded, 0, 0);
}

LRESULT CTickRelatedGridWnd::OnSortReply(WPARAM, LPARAM) {
    const CString order = ConvertSortReply(m_sortReply, m_exchangeNames);
    if (order.IsEmpty()) return FALSE;
    m_list.ApplyOrderText(order);
    // The rows have moved, so the selected row is read back from the list.
    m_selRow = m_list.GetSelectedAbsRow();
    return TRUE;
}

LRESULT CTickRelatedGridWnd::OnSortEnded(WPARAM, LPARAM) { return TRUE; }

void CTickRelatedGridWnd::LoadExchangeTables() {
    // The tables are loaded once. An empty answer leaves them empty, and the next show tries
    // again.
    if (!m_exchangeNames.empty() && !m_exchangeIds.empty()) return;
    void* records = nullptr;
    int count = 0;
    const BOOL answer = VDGetExch(&records, &count, 1);
    const auto* exchanges = static_cast<const QVExchRecord*>(records);
    for (int i = 0; answer && exchanges && i < count; ++i) {
        const CString code = Trimmed(exchanges[i].code, sizeof exchanges[i].code);
        // The key is cut to a short in the same way as in ConvertSortReply, so both sides find
        // each other.
        m_exchangeNames[static_cast<short>(exchanges[i].exchId)] = code;
        m_exchangeIds[code] = exchanges[i].exchId;
    }
    if (records) VDFree(records);
}

// ---- the Hong Kong page's tabs ----

namespace {
// Starts at the parent, so a window that is a pane itself isn't its own answer. Without a pane
// above the result is null.
CWnd* FirstPaneAbove(CWnd* wnd) {
    for (CWnd* w = wnd ? wnd->GetParent() : nullptr; w; w = w->GetParent())
        if (dynamic_cast<CPaneWnd*>(w)) return w;
    return nullptr;
}
} // namespace


// These entries come before those of the base class, so the tab versions hand mouse messages to
// the default window procedure and the base handlers don't see them. Moving the mouse sets the
// plain arrow.
#define HK_RELATED_INERT(Class, Base)                                                              \
    BEGIN_MESSAGE_MAP(Class, Base)                                                                 \
        ON_WM_SETCURSOR()                                                                          \
        ON_WM_MOUSEMOVE()                                                                          \
        ON_WM_LBUTTONDOWN()                                                                        \
        ON_WM_LBUTTONUP()                                                                          \
        ON_WM_LBUTTONDBLCLK()                                                                      \
        ON_WM_RBUTTONDOWN()                                                                        \
        ON_MESSAGE(0x607, OnObjectsChanged)                                                        \
    END_MESSAGE_MAP()                                                                              \
    BOOL Class::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }            \
    void Class::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }       \
    void Class::OnLButtonDown(UINT, CPoint) { Default(); }                                         \
    void Class::OnLButtonUp(UINT, CPoint) { Default(); }                                           \
    void Class::OnLButtonDblClk(UINT, CPoint) { Default(); }                                       \
    void Class::OnRButtonDown(UINT, CPoint) { Default(); }                                         \
    LRESULT Class::OnObjectsChanged(WPARAM, LPARAM) { return 0; }

HK_RELATED_INERT(CTickHKModuleDerivedWnd, CTickDerivedWnd)
HK_RELATED_INERT(CTickHKModuleCompareWnd, CTickCompareWnd)

CWnd* CTickHKModuleDerivedWnd::GetOwnerPane() { return FirstPaneAbove(this); }

CWnd* CTickHKModuleCompareWnd::GetOwnerPane() { return FirstPaneAbove(this); }

// Handles fewer kinds than the base class: connection states and kind 11 are ignored here, and
// kinds 13 and 14 sort the list again rather than rebuild the grid.
void CTickHKModuleCompareWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL) {
    switch (kind) {
    case 1: case 2:
        RebuildGrid(FALSE);
        return;
    case 8:
        RebuildGrid(FALSE, FALSE);
        return;
    case 13: case 14:
        m_list.Resort();
        return;
    case 3: case 4: case 5: case 6: break;
    default: return;
    }
    if (!data) return;
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    CStockKey* base = pane ? pane->GetStockKey() : nullptr;
    // Any symbol's kind 3 asks for the related groups again, not just the pane's own.
    if (kind == 3 && base) base->UpdateDBData(DB_RELATED_GROUPS, "");
    const auto* record = reinterpret_cast<const VDSSymbolRecord*>(data);
    const CString symbol = Trimmed(record->symbol, sizeof record->symbol);
    if (symbol.IsEmpty() || !m_model) return;
    int row = -1;
    // The row is found by comparing the symbols without regard to case; m_rowMap, with its
    // additional ids, isn't used.
    for (size_t i = 0; i < m_symbols.size() && row < 0; ++i)
        if (m_symbols[i].CompareNoCase(symbol) == 0) row = static_cast<int>(i);
    if (row < 0) return;
    CStockKey* key = m_pool.GetPoolStockKey(m_symbols[static_cast<size_t>(row)].GetString());
    if (!key) return;
    key->UpdateQuote();
    m_model->UpdateRow(key, nullptr, nullptr, CQuoteUpdateContext(), static_cast<UINT>(row), m_valueCache.get(), FALSE, 0);
    if (m_valueCache && m_valueCache->IsEnabled()) m_layoutDirty = TRUE;
    // The grid can sit inside another tick child, so the holder that FindHostTickPane reports is
    // asked whether repainting is put off.
    CWnd* direct = nullptr;
    FindHostTickPane(&direct);
    auto* holder = dynamic_cast<CTickChildWnd*>(direct);
    if (holder && holder->IsPaneRepaintDeferred()) SetPaneRepaintPending(TRUE);
    else m_list.RepaintModelRow(row);
}
