// The time-and-sales pane: list, subscription, trades, layout, painting.
#include "panes/timesales/timesalespanewnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "pages/view/paneframe.h"
#include "pages/view/paneservices.h"
#include "dizi/fontref.h"
#include "panes/timesales/timesalesmodedata.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Shows the trades of one symbol list as they arrive, in grids, in a ticker strip or in both, as
// the settings' type says. LoadList binds the list to the row stores, grids and ticker and
// subscribes its ids. OnQuoteNotify matches a notice against the list, and OnTrades turns it into
// trades that wait in m_queue until DrainQueue moves them into m_ring, which the grids read
// through the order kept by m_display; type 2 sends them straight to the ticker. Layout runs
// before FillDisplay, which asks the placed first grid for its row count.
CQVLog g_log("RAZPaneWnd");

// Set by the first data notice of the process that came before any
// connection state.
BOOL g_dataBeforeConnection = FALSE;

// A notice of changed symbols (kind 2): `count` ids of 19 characters each,
// blank-padded, in the record's text (or one comma-separated text with a
// count of 1). TRUE when one of them, blanks cut, is the id of an item of
// the list (case counts).
BOOL ChangedIdsTouchList(CStockList* list, LPARAM data)
{
    VDSExchSymbolChange rec;
    std::memcpy(&rec, reinterpret_cast<const void*>(data), sizeof rec);
    std::vector<CString> ids;
    // The text may fill its array without a terminating zero, so strnlen bounds the read.
    const std::string text(rec.text, strnlen(rec.text, sizeof rec.text));
    // A count of 1 has two readings: "A,B" is split into two ids, while a text without a comma is
    // one fixed-width id and takes the other branch.
    if (rec.count == 1 && text.find(',') != std::string::npos) {
        size_t from = 0;
        for (;;) {
            const size_t comma = text.find(',', from);
            ids.emplace_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from).c_str());
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
    } else {
        // The count comes from the notice, so it is capped at the number of 19-character fields
        // the text can hold; zero or less gives no ids.
        const int n = std::min<int>(rec.count, static_cast<int>(sizeof rec.text / 19));
        for (int k = 0; k < n; ++k) {
            // Field k starts at k * 19, the third one at 38, and an id that fills its field has no
            // terminator of its own.
            const char* at = rec.text + static_cast<size_t>(k) * 19;
            ids.emplace_back(at, static_cast<int>(strnlen(at, 19)));
        }
    }
    for (CString& id : ids) {
        id.TrimRight(' ');
        // An empty id would equal an item whose own id is empty and report a false match.
        if (id.IsEmpty())
            continue;
        for (int i = 0; i < list->GetCount(); ++i) {
            CString item;
            list->GetSymbolIdString(i, item, FALSE);
            if (item == id)
                return TRUE;
        }
    }
    return FALSE;
}

constexpr int kBack = 20;
constexpr int kText = 21;
constexpr int kStateConnected = 100;
constexpr int kStateDisconnected = 101;
// Column titles: strings 42002..42017.
constexpr UINT kFirstTitle = 42002;
constexpr UINT_PTR kTimerLoadStep = 123;
constexpr UINT kLoadStepMs = 50;

// `kind` is the number the settings store for a chosen column, `field` the quote field its cells
// show, and `title` the string resource of its heading.
struct Column {
    int kind;
    int field;
    UINT title;
};

// Kinds 2..11 of the column chooser.
constexpr Column kKinds[] = {
    {2, 47, 42004}, {3, 48, 42005}, {4, 78, 42006}, {5, 79, 42007},  {6, 51, 42008},
    {7, 52, 42009}, {8, 49, 42010}, {9, 50, 42011}, {10, 150, 42012}, {11, 112, 42013},
};

// Black stands in when the window has no colour set, so callers can paint without a test of their
// own.
COLORREF Colour(CWnd* wnd, int entry)
{
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

} // namespace

IMPLEMENT_DYNCREATE(RAZPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(RAZPaneWnd, CPaneWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(CMarqueeWnd::kStepMessage, OnStepMessage)
    ON_WM_CONTEXTMENU()
    ON_WM_SETCURSOR()
    ON_COMMAND(7502, OnToggleTitle)
    ON_UPDATE_COMMAND_UI(7502, OnUpdateToggleTitle)
    ON_COMMAND(6120, OnAddSymbol)
    ON_COMMAND(6121, OnRestorePage)
    ON_COMMAND_RANGE(9003, 9007, OnColumnCount)
    ON_UPDATE_COMMAND_UI_RANGE(9003, 9007, OnUpdateColumnCount)
    ON_COMMAND_RANGE(9008, 9010, OnTickerSpeed)
    ON_UPDATE_COMMAND_UI_RANGE(9008, 9010, OnUpdateTickerSpeed)
    ON_COMMAND(9015, OnSwitchView)
    ON_COMMAND(9016, OnFitColumns)
    ON_COMMAND(6115, OnSettings)
    ON_COMMAND_RANGE(6105, 6107, OnFontSize)
    ON_UPDATE_COMMAND_UI_RANGE(6105, 6107, OnUpdateFontSize)
    ON_MESSAGE(0x604, OnRepaintAll)
    ON_MESSAGE(0x605, OnAppearanceChanged)
    ON_MESSAGE(WM_SESSION_NOTIFY, OnServiceNotify)
    ON_MESSAGE(kMsgPaneSymbolList, OnSetList)
    ON_MESSAGE(0x608, OnSetListText)
END_MESSAGE_MAP()

RAZPaneWnd::RAZPaneWnd() = default;

// The reference from CreateStockList is given back here, not in OnDestroy, so m_list outlives the
// window itself.
RAZPaneWnd::~RAZPaneWnd()
{
    if (m_list)
        m_list->Release();
}

BOOL RAZPaneWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Keeps the background fill of the whole client area from painting over the grids and the
    // ticker.
    cs.style |= WS_CLIPCHILDREN;
    return CPaneWnd::PreCreateWindow(cs);
}

// Null when mode data 5 is absent or of another class, which is why callers test the result before
// use.
RAZModeData* RAZPaneWnd::GetSettings() const { return dynamic_cast<RAZModeData*>(GetModeData(5)); }

// The clamp keeps the count a valid bound for m_grids and a divisor Layout can use: a stored 0
// becomes 1, and a value above kGridCount becomes kGridCount.
int RAZPaneWnd::GetColumnCount() const
{
    RAZModeData* settings = GetSettings();
    return settings ? std::clamp(settings->GetColumn(), 1, kGridCount) : 1;
}

int RAZPaneWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CPaneWnd::OnCreate(lpcs) == -1)
        return -1;
    // The whole set of grids is created once at a token size of 1 by 1; later changes of the grid
    // count just move, show or hide them in Layout.
    for (int i = 0; i < kGridCount; ++i) {
        if (m_grids[i].OnCreateGrid(this, CRect(0, 0, 1, 1), kFirstGridId + static_cast<UINT>(i)) == -1)
            return -1;
        m_grids[i].SetGridIndex(i);
        // The grids get the addresses of the shared ring and of the display's order, so a row
        // moved there by DrainQueue needs a repaint but no copying into a grid.
        m_grids[i].SetRowStore(&m_ring);
        m_grids[i].SetRowOrder(&m_display.GetOrder());
        m_grids[i].UpdateFonts();
    }
    if (!m_marquee.Create(this, static_cast<int>(kMarqueeId)))
        return -1;
    // The ticker starts paused; Layout lets it run once a type with a ticker is set and the pane
    // is ready.
    m_marquee.PauseThread(TRUE);
    return 0;
}

void RAZPaneWnd::OnDestroy()
{
    CPaneWnd::OnDestroy();
    for (RAZGridWnd& grid : m_grids)
        if (grid.GetSafeHwnd())
            grid.DestroyWindow();
    if (m_marquee.GetSafeHwnd())
        m_marquee.DestroyWindow();
    if (m_request)
        m_pool.RemoveQuoteListWithData(m_request);
    // With the request at 0 and the flag cleared, a later Subscribe(TRUE) would make a new request
    // instead of updating the one just removed.
    m_request = 0;
    m_subscribedList = FALSE;
}

void RAZPaneWnd::InitialUpdate()
{
    // The pool has to be set up before LoadList, which hands it to the row stores and the ticker
    // and subscribes through it.
    if (!IsReady())
        m_pool.Init("RAZPane");
    CPaneWnd::InitialUpdate();
    LoadList();
    Invalidate();
}

// ---- the list ----

void RAZPaneWnd::Subscribe(BOOL on)
{
    CString ids;
    if (on && m_list) {
        for (int i = 0; i < m_list->GetCount(); ++i) {
            CString id;
            m_list->GetSymbolIdString(i, id, FALSE);
            // Items without an id are left out together with their comma: "A", "", "B" gives
            // "A,B".
            if (id.IsEmpty())
                continue;
            if (!ids.IsEmpty())
                ids += ",";
            ids += id;
        }
    }
    // One request serves the pane for its whole life. The first call with `on` creates it, later
    // calls replace its ids, and switching off sends an empty text but keeps the request.
    // Switching off before there is a request does nothing.
    if (on && m_request == 0)
        m_request = m_pool.AddQuoteListWithData(ids, true, true, true);
    else if (m_request != 0)
        m_pool.UpdateQuoteListWithData(m_request, ids, true, true);
    // While the request is 0 the flag stays FALSE, so the next connected state in OnQuoteNotify
    // tries to subscribe again.
    m_subscribedList = on && m_request != 0;
}

void RAZPaneWnd::SetSubscribed(BOOL subscribed)
{
    CPaneWnd::SetSubscribed(subscribed);
    Subscribe(subscribed);
}

// Replaces the list named by the settings and hands it to everything that reads it. The order
// counts: list and pool first, then the columns, then Layout, then FillDisplay, and the
// subscription once the id table is built.
void RAZPaneWnd::LoadList()
{
    RAZModeData* settings = GetSettings();
    if (!settings)
        return;
    if (m_list) {
        m_list->Release();
        m_list = nullptr;
    }
    // Without a stock manager m_list stays null, and the steps below still run so that no part
    // keeps the pointer released above.
    if (g_pStockMgr)
        g_pStockMgr->CreateStockList(settings->GetListID(1), &m_list, TRUE);
    for (RAZGridRowFiller* f : std::initializer_list<RAZGridRowFiller*>{&m_queue, &m_ring}) {
        f->SetStockList(m_list);
        f->SetKeyPool(&m_pool);
    }
    m_queue.Reset(kQueueLimit);
    m_ring.Reset(100);
    for (RAZGridWnd& grid : m_grids)
        grid.SetStockList(m_list);
    m_marquee.SetStockList(m_list);
    m_marquee.SetKeyPool(&m_pool);
    m_marquee.SetMarqueeData(settings->GetMarqueeData());
    SetupGridColumns();
    m_display.Reset(m_ring);
    Layout();
    FillDisplay(2);
    if (m_list) {
        m_list->BuildIdTable();
        Subscribe(TRUE);
        // Notices that name an item by its second code find it too.
        for (int i = 0; i < m_list->GetCount(); ++i) {
            // The result is tested because an item may have no second code, and then nothing is
            // entered for it.
            char code[20];
            if (m_list->GetSymbolCode(i, code) > 0)
                m_list->AddIdEntry(code, i);
        }
    }
    // LoadStep walks the new list from its start; an index left over from the old list would skip
    // items.
    m_loadIndex = 0;
    if (m_list && m_loading && GetSafeHwnd())
        SetTimer(kTimerLoadStep, kLoadStepMs, nullptr);
    settings->ReloadListID();
}

// Loads the list again with draining held back. The old value of m_busy is put back rather than
// FALSE, so a rebuild that happens while OnSettings has its dialog open leaves trades waiting
// until the dialog closes.
void RAZPaneWnd::Rebuild(BOOL reset)
{
    const BOOL busy = m_busy;
    m_busy = TRUE;
    // The ticker must not step through a list that is being replaced; Layout starts it again if it
    // is shown and the pane is ready.
    m_marquee.PauseThread(TRUE);
    // The mark of the row written last goes with the rows it marked.
    m_grids[std::clamp(m_display.GetLastColumn(), 0, kGridCount - 1)].ClearSelection();
    if (reset) {
        m_queue.DeleteAll();
        m_marquee.Reset();
        m_display.Reset(m_ring);
    }
    LoadList();
    Invalidate();
    RepaintGrids();
    m_busy = busy;
    Layout();
}

void RAZPaneWnd::SetupGridColumns()
{
    RAZModeData* settings = GetSettings();
    if (!settings)
        return;
    // The two tables run in parallel and are indexed by the name setting: 1 gives field 164 with
    // title 42014. The clamp below keeps a stored value outside 0..4 from reading past them.
    static const int kNameFields[] = {2, 164, 155, 156, 157};
    static const UINT kNameTitles[] = {42003, 42014, 42015, 42016, 42017};
    const int nameField = std::clamp(settings->GetNameField(), 0, 4);
    // All grids get the same columns, which lets the measuring code read grid 0 and apply the
    // result to the rest.
    for (RAZGridWnd& grid : m_grids) {
        grid.ResetColumns();
        if (settings->GetShowSymbolIDField())
            grid.AddColumn(CStrUtil::LoadResourceString(kFirstTitle), 0, TRUE, RAZGridWnd::kKindSymbolId, 1);
        if (settings->GetShowSymbolnNameField())
            grid.AddColumn(CStrUtil::LoadResourceString(kNameTitles[nameField]), 0, TRUE, RAZGridWnd::kKindName,
                           kNameFields[nameField]);
        // Columns follow the order in which the settings list the kinds, not the order of kKinds,
        // and a kind without an entry there adds no column.
        for (UINT kind : settings->GetCheckField())
            for (const Column& c : kKinds)
                if (static_cast<UINT>(c.kind) == kind)
                    grid.AddColumn(CStrUtil::LoadResourceString(c.title), 0, c.field != 150, c.kind, c.field);
        grid.SetHeaderShown(settings->GetShowHeader());
        // Every column fixed: no horizontal scrolling.
        grid.SetFixedColumnCount(grid.GetColumnCount());
        grid.SetScrollColumn(grid.GetColumnCount());
        grid.UpdateFonts();
    }
    MeasureColumns();
}

// A column is at least as wide as its title in the text font and one "國"
// more; the time column as its sample "88:88:888" in the digit font.
int RAZPaneWnd::ColumnFloorWidth(CDC* dc, int column) const
{
    RAZModeData* settings = GetSettings();
    const RAZGridWnd& first = m_grids[0];
    const CGridBaseWnd::Column* c = first.GetColumn(column);
    CFontRef* text = settings ? settings->GetFont(0) : nullptr;
    CFontRef* digit = settings ? settings->GetFont(1) : nullptr;
    if (!c || !text || !digit)
        return 0;
    // m_wideWidth and m_eightWidth are set at the start of MeasureColumns, so that has to come
    // before any call of this method.
    int floor = text->CalcTextSize(dc, c->title).cx + m_wideWidth;
    // With a title of 40 pixels, a wide character of 16, a sample of 70 and an "8" of 8, the floor
    // is max(40 + 16, 70 + 4) = 74.
    if (first.GetColumnFieldId(column) == 47)
        floor = std::max(floor, digit->CalcTextSize(dc, CString("88:88:888")).cx + m_eightWidth / 2);
    return floor;
}

// A trade's text in its column: its extent in the font the grid draws it in,
// with room for the change's triangle (two "8") or half an "8" for the rest.
int RAZPaneWnd::ColumnTextWidth(CDC* dc, int column, const RAZGridRow& row) const
{
    const RAZGridWnd& first = m_grids[0];
    const int field = first.GetColumnFieldId(column);
    // The time column already has the width of its sample, and column 150 is hidden, so neither
    // depends on a trade's text.
    if (field == 47 || field == 150)
        return 0;
    // Font and text are asked of the grid itself, so the measured width is that of what it draws.
    CFontRef* font = first.GetFontOfField(field);
    const CString text = first.GetShownText(row, field);
    if (!font || text.IsEmpty())
        return 0;
    // A text of 40 pixels with an "8" of 8 needs 56 in field 78 and 44 in another field.
    return font->CalcTextSize(dc, text).cx + (field == 78 ? 2 * m_eightWidth : m_eightWidth / 2);
}

// Works the widths out afresh from the floors and the rows on display, so columns can shrink here,
// while WidenColumns can just make them grow.
void RAZPaneWnd::MeasureColumns()
{
    RAZModeData* settings = GetSettings();
    if (!settings || !GetSafeHwnd())
        return;
    CClientDC dc(this);
    CFontRef* text = settings->GetFont(0);
    CFontRef* digit = settings->GetFont(1);
    if (!text || !digit)
        return;
    // Both widths are members because ColumnFloorWidth and ColumnTextWidth below add them as
    // margins, as does WidenColumns later.
    m_eightWidth = digit->CalcTextSize(&dc, CString("8")).cx;
    m_wideWidth = text->CalcTextSize(&dc, CString("國")).cx;
    const RAZGridWnd& first = m_grids[0];
    std::vector<int> widths;
    for (int c = 0; c < first.GetColumnCount(); ++c) {
        if (first.GetColumnFieldId(c) == 150) {
            widths.push_back(0);  // created hidden
            continue;
        }
        int width = ColumnFloorWidth(&dc, c);
        // The order holds a negative slot where no trade is shown, and such a place has no row to
        // measure.
        for (int slot : m_display.GetOrder())
            if (const RAZGridRow* row = slot >= 0 ? m_ring.GetRow(slot) : nullptr)
                width = std::max(width, ColumnTextWidth(&dc, c, *row));
        widths.push_back(width);
    }
    for (RAZGridWnd& grid : m_grids)
        grid.SetColumnWidths(widths);
}

// Grows the columns that one new trade does not fit and tells DrainQueue whether any grew, since
// then the cells to the right have moved and repainting single rows is not enough.
bool RAZPaneWnd::WidenColumns(const RAZGridRow& row)
{
    if (!GetSafeHwnd())
        return false;
    CClientDC dc(this);
    const RAZGridWnd& first = m_grids[0];
    bool wider = false;
    for (int c = 0; c < first.GetColumnCount(); ++c) {
        const CGridBaseWnd::Column* column = first.GetColumn(c);
        if (!column || first.GetColumnFieldId(c) == 150)
            continue;
        const int width = ColumnTextWidth(&dc, c, row);
        // A column of 60 pixels stays for a text of 60 or less and becomes 72 for a text of 72.
        if (width <= column->width)
            continue;
        for (RAZGridWnd& grid : m_grids)
            grid.SetColumnWidthAt(c, width);
        wider = true;
    }
    // The layout is refreshed once, after all columns have their widths, not once for each column.
    if (wider)
        for (RAZGridWnd& grid : m_grids)
            if (grid.GetSafeHwnd())
                grid.RefreshLayout();
    return wider;
}

// ---- layout ----

int RAZPaneWnd::TitleHeight() const
{
    RAZModeData* settings = GetSettings();
    if (!settings || !settings->GetShowTitle())
        return 0;
    CFontRef* font = settings->GetLargerFont(0);
    // A font 20 pixels high gives a title of 24; without a font the height is taken as 16, which
    // gives 20.
    return (font ? font->GetHeight() : 16) + 4;
}

// Places the children for the current type: grids below the title for type 1, the ticker alone for
// type 2, grids with a ticker strip under them for type 3. It also decides whether the ticker
// runs.
void RAZPaneWnd::Layout()
{
    RAZModeData* settings = GetSettings();
    if (!settings || !GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int type = settings->GetType();
    const int title = TitleHeight();
    CRect area(client.left, client.top + title, client.right, client.bottom);
    CFontRef* larger = settings->GetLargerFont(0);
    const int strip = 2 * (larger ? larger->GetHeight() : 16);
    // The ticker alone takes the whole client area, title row included; type 3 cuts its strip off
    // the bottom of `area` before the grids take their height from it.
    if (type == 2) {
        m_marquee.MoveWindow(&client);
    } else if (type == 3) {
        m_marquee.MoveWindow(area.left, area.bottom - strip, area.Width(), strip);
        area.bottom -= strip;
    }
    const int n = GetColumnCount();
    // The grids share what is left after n + 1 pixels of gaps. A width of 605 with 5 grids gives
    // (605 - 6) / 5 = 119, with left edges at 2, 122, 242, 362 and 482. A very narrow pane gives 0
    // rather than a negative width.
    const int width = std::max(0, (area.Width() - n - 1) / n);
    for (int i = 0; i < kGridCount; ++i) {
        const bool shown = type != 2 && i < n;
        if (shown) {
            m_grids[i].MoveWindow(2 + i * (width + 1), area.top, width, area.Height());
            m_grids[i].RefreshLayout();
        }
        m_grids[i].ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
    const bool ticker = type == 2 || type == 3;
    m_marquee.ShowWindow(ticker ? SW_SHOW : SW_HIDE);
    m_marquee.SetActive(ticker ? TRUE : FALSE);
    // The strip moves under two conditions, that it is shown and that the pane is ready;
    // HoldRepaint tests the same two before it lets the strip go on.
    m_marquee.PauseThread(ticker && IsReady() ? FALSE : TRUE);
    // Asked after the moves, because the number of visible rows follows from the new height of
    // grid 0.
    m_display.SetGrids(n, m_grids[0].GetVisibleRowCount());
}

// Spreads the ring's rows over the shown grids again and marks the latest one. Callers use it
// after a change of size, columns or type, when the old places no longer hold.
void RAZPaneWnd::FillDisplay(int kind)
{
    m_display.SetGrids(GetColumnCount(), m_grids[0].GetVisibleRowCount());
    m_display.Fill(kind, m_ring);
    // The mark moves to the row written last (none while no trade is shown).
    for (RAZGridWnd& grid : m_grids)
        grid.ClearSelection();
    const std::vector<int>& order = m_display.GetOrder();
    // Before the first trade the last row and column point at no trade, so nothing is marked.
    if (std::any_of(order.begin(), order.end(), [](int slot) { return slot >= 0; }))
        m_grids[std::clamp(m_display.GetLastColumn(), 0, kGridCount - 1)].SelectRow(m_display.GetLastRow());
    RepaintGrids();
}

void RAZPaneWnd::RepaintGrids()
{
    for (RAZGridWnd& grid : m_grids)
        if (grid.GetSafeHwnd())
            grid.Invalidate(FALSE);
}

void RAZPaneWnd::OnSize(UINT type, int cx, int cy)
{
    // Calls CWnd directly, so the size handling of CPaneWnd does not run here.
    CWnd::OnSize(type, cx, cy);
    // A minimized or empty window would give the grids no rows; the old layout is kept until a
    // real size comes.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0)
        return;
    Layout();
    if (!IsReady())
        if (RAZModeData* settings = GetSettings())
            for (RAZGridWnd& grid : m_grids)
                grid.SetHeaderShown(settings->GetShowHeader());
    // Another height means another number of rows, so the ring is spread over the grids again.
    FillDisplay(2);
    Invalidate();
}

BOOL RAZPaneWnd::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message)
{
    if (ShowDragCursor())
        return TRUE;
    return CPaneWnd::OnSetCursor(pWnd, hitTest, message);
}

// ---- trades ----

LRESULT RAZPaneWnd::OnQuoteNotify(WPARAM wParam, LPARAM lParam)
{
    const int kind = static_cast<int>(wParam);
    if (kind == VDS_CONNECT_STATE) {
        int state = 0;
        // A notice without data leaves the state at 0, which is neither connected nor disconnected
        // and changes no subscription.
        if (lParam)
            std::memcpy(&state, reinterpret_cast<const void*>(lParam), sizeof state);
        // The flag keeps a repeated state from subscribing or unsubscribing twice.
        if (state == kStateConnected && !m_subscribedList)
            Subscribe(TRUE);
        else if (state == kStateDisconnected && m_subscribedList)
            Subscribe(FALSE);
        m_connected = TRUE;
        return 0;
    }
    m_connected = TRUE;
    if (!g_dataBeforeConnection) {
        // The first data of the process before any connection state: the
        // service is connected. Later panes wait for an explicit state.
        g_dataBeforeConnection = TRUE;
        if (!m_subscribedList)
            Subscribe(TRUE);
        g_log.Write(QVLOG_INFO, "TSGetNotify When NotConnect");
    }
    // Connection states and the first data are dealt with above even for a pane that is not ready;
    // everything below needs the loaded pane.
    if (!IsReady())
        return 0;
    if (kind == VDS_SYMBOL_TABLE) {
        Rebuild(TRUE);
        return 1;
    }
    if (kind == VDS_GROUP) {
        // A list change the pane frame finds to concern this pane's list:
        // its list id is bound again.
        CPaneFrame* frame = GetPaneFrame();
        RAZModeData* settings = GetSettings();
        if (frame && settings && lParam && frame->OnSymbolListChanged(reinterpret_cast<const void*>(lParam)))
            settings->ReloadListID();
    }
    if (!m_list)
        return 0;
    CStockList* list = m_list;
    // Rebuild releases m_list and puts another list there. The extra reference keeps the matched
    // list alive for the IsCurrent test below, and each way out from here on has to release it.
    list->AddRef();
    CUIntArray positions;
    // Besides the yes or no, this collects the positions in the list the notice is about, which
    // OnTrades works through.
    const int concerned = list->MatchNotify(kind, lParam, &positions);
    // The pool takes in the notice first, so that the bid, ask and limits OnTrades reads from its
    // keys are no older than the trade. It gets notices that do not concern the list as well.
    m_pool.DoVDSDataNotify(wParam, lParam);
    if (concerned && kind == VDS_EXCH_SYMBOL_CHANGE && lParam && ChangedIdsTouchList(list, lParam)) {
        Rebuild(TRUE);
        list->Release();
        return 0;
    }
    if (concerned && (kind == VDS_TICK || kind == VDS_QUOTE_TICK) && lParam) {
        VDSSymbolRecord rec;
        std::memcpy(&rec, reinterpret_cast<const void*>(lParam), sizeof rec);
        // The count is tested first because kinds[0] means nothing in a record without entries; a
        // first entry of another kind adds no trade.
        if (rec.count > 0 && rec.kinds[0] == 1)
            OnTrades(lParam, positions);
    }
    // A group change alone is no reason to rebuild and lose the rows shown; the list must also
    // have gone out of date.
    if ((kind == VDS_GROUP || kind == VDS_GROUP_TYPE) && concerned && !list->IsCurrent())
        Rebuild(TRUE);
    list->Release();
    return 0;
}

// Builds one trade for each matching position, so a symbol that stands in the list twice gets two.
// Price, volume, side and time come from the notice, the other values from the symbol's key in the
// pool. The caller has made sure that m_list is set.
void RAZPaneWnd::OnTrades(LPARAM data, const CUIntArray& positions)
{
    RAZModeData* settings = GetSettings();
    VDSSymbolRecord rec;
    std::memcpy(&rec, reinterpret_cast<const void*>(data), sizeof rec);
    for (UINT index : positions) {
        CString id;
        m_list->GetSymbolIdString(static_cast<int>(index), id, FALSE);
        CStockKey* key = m_pool.GetPoolStockKey(id.GetString());
        if (!key) {
            // Not in the pool yet: the list fetches its quotes and the
            // trade is built from the key that brings.
            const int at = static_cast<int>(index);
            m_list->FetchQuotes(&at, 1, FALSE);
            key = m_pool.GetPoolStockKey(id.GetString());
            // With no key even after the fetch, this position is passed over and the others go on.
            if (!key)
                continue;
        }
        RAZTradeData trade;
        trade.refPrice = key->GetField(6);
        trade.price = rec.lastPrice;
        // Symbols of type 17 take the last price as their bid instead of field 49.
        trade.bid = key->GetSymbolType() == 17 ? rec.lastPrice : key->GetField(49);
        trade.ask = key->GetField(50);
        trade.volume = rec.lastVolume;
        trade.totalVolume = rec.lastTotal;
        trade.field82 = key->GetField(82);
        // The side may come as a number or as a digit character: 1 and '1' both become '1', 2 and
        // '2' become '2', and anything else, such as 0, becomes '0'.
        trade.field53 = rec.lastSide == 1 || rec.lastSide == '1' ? '1' : rec.lastSide == 2 || rec.lastSide == '2' ? '2' : '0';
        trade.limitUp = key->GetField(10);
        trade.limitDown = key->GetField(11);
        trade.time = rec.lastTime;
        // With the ticker alone the trade skips the queue, so it does not turn up in the grids
        // later. The symbol's earlier entry is removed before the new one goes in.
        if (settings && settings->GetType() == 2) {
            m_marquee.RemoveSymbol(static_cast<int>(index));
            m_marquee.OnTrade(static_cast<int>(index), trade);
        } else {
            m_queue.Push(static_cast<int>(index), trade, 1);
            if (settings && settings->GetType() == 3) {
                m_marquee.RemoveSymbol(static_cast<int>(index));
                m_marquee.OnTrade(static_cast<int>(index), trade);
            }
        }
    }
    DrainQueue();
}

// Moves waiting trades from the queue into the ring and repaints as little as it can. While m_busy
// is set they stay in the queue for a later call.
void RAZPaneWnd::DrainQueue()
{
    if (m_busy)
        return;
    // Drain moves both the mark and the write position, so the old values are needed here to clear
    // the mark and to find the rows that changed.
    const int lastColumn = m_display.GetLastColumn();
    const int before = m_display.GetWritePosition();
    const int moved = m_display.Drain(m_queue, m_ring);
    if (moved == 0)
        return;
    // The new trades widen the columns their texts do not fit.
    const int capacity = m_ring.GetCapacity();
    // In the loop below WidenColumns stands before the `||`, so it runs for every new row; the
    // other way round, the first wide row would stop the rest from being measured.
    bool wider = false;
    // Goes back from the newest row. With a capacity of 100, a write position of 1 and 3 moved,
    // the slots are 0, 99 and 98; the added capacity turns the negative remainders into valid
    // slots.
    for (int k = 1; k <= moved && capacity > 0; ++k)
        if (const RAZGridRow* row = m_ring.GetRow(((m_ring.GetWritePosition() - k) % capacity + capacity) % capacity))
            wider = WidenColumns(*row) || wider;
    m_grids[lastColumn].ClearSelection();
    m_grids[m_display.GetLastColumn()].SelectRow(m_display.GetLastRow());
    if (wider) {
        RepaintGrids();
        return;
    }
    // Only the rows written and the separator row after them change.
    const int size = static_cast<int>(m_display.GetOrder().size());
    const int rows = m_display.GetRowsPerGrid();
    if (size <= 0 || rows <= 0) {
        RepaintGrids();
        return;
    }
    // With 2 grids of 20 rows, a write position of 38 and 3 trades moved, the places are 38, 39, 0
    // and 1: rows 18 and 19 of grid 1, then rows 0 and 1 of grid 0. The limit of size - 1 keeps a
    // large batch from painting a row twice.
    for (int k = 0; k <= std::min(moved, size - 1); ++k) {
        const int at = (before % size + k) % size;
        const int grid = at / rows;
        if (grid < m_display.GetGridCount())
            m_grids[grid].RepaintRow(at % rows);
    }
}

LRESULT RAZPaneWnd::OnStepMessage(WPARAM, LPARAM)
{
    MSG queued;
    // Further step messages already waiting are thrown away, so steps that come faster than the
    // pane handles them end in one pass instead of a growing backlog.
    while (::PeekMessage(&queued, GetSafeHwnd(), CMarqueeWnd::kStepMessage, CMarqueeWnd::kStepMessage, PM_REMOVE)) {
    }
    LoadStep();
    DrainQueue();
    return 1;
}

void RAZPaneWnd::OnTimer(UINT_PTR id)
{
    if (id == kTimerLoadStep) {
        LoadStep();
        return;
    }
    // Gives trades that were left in the queue, for example while m_busy was set, another chance
    // to reach the grids.
    if (id == 9025 && !GetPageSplitState())
        DrainQueue();
}

// Asks the pool for the key of one item per call, which spreads the work for a long list: 200
// items take about 10 seconds at 50 ms each, less when ticker steps call it too. The call after
// the last item stops the timer.
void RAZPaneWnd::LoadStep()
{
    if (!m_list || !m_loading || m_loadIndex >= m_list->GetCount()) {
        if (GetSafeHwnd())
            KillTimer(kTimerLoadStep);
        return;
    }
    CString id;
    m_list->GetSymbolIdString(m_loadIndex, id, FALSE);
    if (!id.IsEmpty())
        m_pool.GetPoolStockKey(id.GetString());
    ++m_loadIndex;
}

BOOL RAZPaneWnd::IsTickerShown() const
{
    RAZModeData* settings = GetSettings();
    return settings && (settings->GetType() == 2 || settings->GetType() == 3) ? TRUE : FALSE;
}

// A hidden view has no use for a moving strip; when no ticker is shown its paused state is left as
// Layout set it.
void RAZPaneWnd::OnViewShow(BOOL shown)
{
    CPaneWnd::OnViewShow(shown);
    if (IsTickerShown())
        m_marquee.PauseThread(shown ? FALSE : TRUE);
}

// Holding pauses the strip whatever the type. Letting go restarts it under Layout's conditions, so
// a hidden ticker does not begin to run.
void RAZPaneWnd::HoldRepaint(BOOL hold)
{
    CPaneWnd::HoldRepaint(hold);
    if (hold) {
        m_marquee.PauseThread(TRUE);
        return;
    }
    if (IsTickerShown() && IsReady())
        m_marquee.PauseThread(FALSE);
    if (m_marquee.GetSafeHwnd())
        m_marquee.Invalidate(FALSE);
}

void RAZPaneWnd::OnFontChanged()
{
    if (!IsReady() || !GetSettings())
        return;
    // Widths come before Layout and Layout before FillDisplay, since the title and strip heights
    // follow the font and the row count follows from the layout.
    MeasureColumns();
    Layout();
    Invalidate();
    FillDisplay(2);
    m_marquee.RemeasureAll();
    m_marquee.Invalidate(FALSE);
    SetPageModified(2, TRUE, 0);
}

// ---- painting and titles ----

namespace {

constexpr UINT kIdsDefaultList = 40039;  // 預設清單
constexpr UINT kIdsAllSymbols = 46103;   // 全部商品

// The name of the user's default list; empty when there is none.
CString TimeSalesDefaultListName(CQVSymbolListMgr* lists)
{
    // Stays negative if the manager sets no index; the result is tested as well as the value.
    int index = -1;
    CString name;
    if (!lists || !lists->GetDefaultListIdx(&index) || index < 0)
        return name;
    CString id;
    // User lists are looked up by their index written as text: index 3 asks for the list "3".
    id.Format("%d", index);
    if (!lists->GetQVSymbolListName(id.GetString(), name, LISTTYPE_USER))
        name.Empty();
    return name;
}

// The name of a list or group by the list id's kind (empty when unknown);
// kinds without a name of their own give an empty text.
CString TimeSalesListName(CQVSymbolListMgr* lists, const CListID& list)
{
    CString text;
    const CString& name = list.GetID();
    switch (list.GetType()) {
    case LISTTYPE_USER:
    case LISTTYPE_TS:
        if (!lists || name.IsEmpty() || !lists->GetQVSymbolListName(name.GetString(), text, list.GetType()))
            text.Empty();
        break;
    case LISTTYPE_GROUP:
    case LISTTYPE_SPECIAL:
    case LISTTYPE_GROUP2: {
        // GetGroupName numbers its kinds differently from the list types, hence this mapping to 1,
        // 3 or 101.
        const int kind = list.GetType() == LISTTYPE_GROUP ? 1 : list.GetType() == LISTTYPE_SPECIAL ? 3 : 101;
        if (!lists || !lists->GetGroupName(kind, name.GetString(), text, 0))
            text.Empty();
        break;
    }
    default: break;
    }
    return text;
}

} // namespace

CString RAZPaneWnd::GetListTitle() const
{
    RAZModeData* settings = GetSettings();
    CListID* list = settings ? settings->GetListID(1) : nullptr;
    if (!list)
        return m_list ? m_list->GetListName() : CString();
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    switch (list->GetType()) {
    case LISTTYPE_USER:
    case LISTTYPE_TS:
    case LISTTYPE_GROUP:
    case LISTTYPE_SPECIAL:
    case LISTTYPE_GROUP2: {
        const CString name = TimeSalesListName(lists, *list);
        // A list whose name cannot be found shows its id, so the title is not left blank for want
        // of a name.
        return name.IsEmpty() ? list->GetID() : name;
    }
    case LISTTYPE_ALL: return CStrUtil::LoadResourceString(kIdsAllSymbols);
    default: break;
    }
    // The remaining types stand for the default list: its title with the user's list name in
    // brackets, or the title for all symbols when there is no such list.
    const CString fallback = TimeSalesDefaultListName(lists);
    if (fallback.IsEmpty())
        return CStrUtil::LoadResourceString(kIdsAllSymbols);
    CString both;
    both.Format("%s(%s)", CStrUtil::LoadResourceString(kIdsDefaultList).GetString(), fallback.GetString());
    return both;
}

void RAZPaneWnd::DrawBackground(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, Colour(const_cast<RAZPaneWnd*>(this), kBack));
    RAZModeData* settings = GetSettings();
    if (!settings || !settings->GetShowTitle() || !m_list)
        return;
    CFontRef* font = settings->GetLargerFont(0);
    // The device context belongs to the caller, so font, background mode and text colour are put
    // back at the end.
    CFont* old = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    const int mode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF colour = pDC->SetTextColor(Colour(this, kText));
    CRect strip(client.left + 1, client.top, client.right, client.top + TitleHeight());
    pDC->DrawText(GetListTitle(), &strip, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->SetTextColor(colour);
    pDC->SetBkMode(mode);
    if (old)
        pDC->SelectObject(old);
}

// Draws the pane into a given device context at `scale` percent, letting the children paint
// themselves at their places in the window.
void RAZPaneWnd::DrawContent(CDC* pDC, int scale)
{
    RAZModeData* settings = GetSettings();
    if (!settings)
        return;
    const int type = settings->GetType();
    auto placeAt = [&](CWnd& child, auto&& paint) {
        CRect r;
        child.GetWindowRect(&r);
        ScreenToClient(&r);
        // At scale 200 a grid 120 pixels from the left is drawn 240 to the right of the origin.
        // The origin is put back after each child, or the offsets would add up.
        const CPoint origin = pDC->GetViewportOrg();
        pDC->SetViewportOrg(origin.x + r.left * scale / 100, origin.y + r.top * scale / 100);
        paint();
        pDC->SetViewportOrg(origin);
    };
    // Type 3 prints both parts: the grids and the ticker strip below them.
    if (type == 1 || type == 3) {
        DrawBackground(pDC);
        for (int i = 0; i < GetColumnCount(); ++i)
            placeAt(m_grids[i], [&] { m_grids[i].OnDraw(pDC); });
    }
    if (type == 2 || type == 3)
        placeAt(m_marquee, [&] { m_marquee.PaintBuffered(pDC); });
}

// Takes over edited settings and does just the work their differences call for. The differences
// are all read before CopyFrom, because after it both sides are equal.
void RAZPaneWnd::ApplyModeData(CModeData* data)
{
    auto* edited = dynamic_cast<RAZModeData*>(data);
    RAZModeData* settings = GetSettings();
    if (!edited || !settings)
        return;
    const bool listChanged = edited->GetListIDValue() != settings->GetListIDValue();
    const bool speedChanged = edited->GetMarqueeSpeed() != settings->GetMarqueeSpeed();
    // Comparing with both end iterators also catches a list of another length, and chosen columns
    // in another order count as a change.
    const bool columnsChanged =
        edited->GetShowSymbolIDField() != settings->GetShowSymbolIDField() ||
        edited->GetShowSymbolnNameField() != settings->GetShowSymbolnNameField() ||
        edited->GetNameField() != settings->GetNameField() ||
        !std::equal(edited->GetCheckField().begin(), edited->GetCheckField().end(), settings->GetCheckField().begin(),
                    settings->GetCheckField().end());
    const bool fontsChanged = edited->GetFontSize() != settings->GetFontSize() ||
                              edited->GetTextFontFace() != settings->GetTextFontFace() ||
                              edited->GetDigitFontFace() != settings->GetDigitFontFace();
    const bool appearanceChanged =
        fontsChanged || edited->IsSymbolLocked() != settings->IsSymbolLocked() || edited->GetType() != settings->GetType() ||
        edited->GetColumn() != settings->GetColumn() || edited->GetShowTitle() != settings->GetShowTitle() ||
        edited->GetShowHeader() != settings->GetShowHeader() ||
        edited->GetShowUpDownSymbol() != settings->GetShowUpDownSymbol();
    for (RAZGridWnd& grid : m_grids)
        grid.SetHeaderShown(edited->GetShowHeader());
    settings->CopyFrom(*edited);
    // Rebuild goes through LoadList, which sets up the columns and lays the pane out anew, so this
    // branch returns before the finer steps below.
    if (listChanged) {
        Rebuild(TRUE);
        if (GetPaneRecord()) {
            // the panes linked with this one and the main frame follow the new list
            settings->ReloadListID();
            CListID* list = settings->GetListID(0);
            SendListToSyncGroup(list);
            SendListToMainFrame(4, list);
        }
        if (speedChanged)
            m_marquee.SetMarqueeData(settings->GetMarqueeData());
        return;
    }
    if (speedChanged)
        m_marquee.SetMarqueeData(settings->GetMarqueeData());
    // A changed column set is built again even when nothing else changed.
    if (!appearanceChanged && !columnsChanged)
        return;
    // The two branches exclude each other because SetupGridColumns already updates the fonts and
    // measures.
    if (columnsChanged) {
        SetupGridColumns();   // grids take the fonts and measure again
    } else if (fontsChanged) {
        for (RAZGridWnd& grid : m_grids)
            grid.UpdateFonts();
        MeasureColumns();
    }
    if (fontsChanged)
        m_marquee.RemeasureAll();
    Layout();
    FillDisplay(1);
    Invalidate();
}

void RAZPaneWnd::GetPaneTitle(CString* out, BOOL withSymbol)
{
    // The base writes its title first; the list name is then put before it, so "Tech" and "Trades"
    // give "Tech Trades".
    CPaneWnd::GetPaneTitle(out, withSymbol);
    if (!out)
        return;
    // The list's own name; lists and kinds without one show the default
    // list's name.
    RAZModeData* settings = GetSettings();
    CListID* list = settings ? settings->GetListID(1) : nullptr;
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    CString name = list ? TimeSalesListName(lists, *list) : CString();
    const int type = list ? list->GetType() : LISTTYPE_DEFAULT;
    const bool named = type == LISTTYPE_USER || type == LISTTYPE_TS || type == LISTTYPE_GROUP ||
                       type == LISTTYPE_SPECIAL || type == LISTTYPE_GROUP2;
    // User lists without a name fall back to the default list's name, as do types with no name of
    // their own; a nameless group gets no prefix at all.
    if (!named || (name.IsEmpty() && (type == LISTTYPE_USER || type == LISTTYPE_TS)))
        name = TimeSalesDefaultListName(lists);
    if (!name.IsEmpty())
        *out = name + " " + *out;
}
