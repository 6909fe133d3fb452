// The sector pane's bubble chart: window, tabs, timers, mouse, notifications,
// and the values behind the bubbles and the chosen symbol's path.
#include "panes/sector/sectorscatterwnd.h"

#include "common/base/appwnd.h"
#include "common/frame/framebars.h"
#include "common/paint/colorset.h"
#include "common/paint/dccopy.h"
#include "common/paint/splitstring.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "dizi/qvtooltip.h"
#include "panes/sector/sectormodedata.h"
#include "panes/sector/sectorpanewnd.h"
#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "win32/encoding.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// An entry number for Colour, which looks it up in the window's colour set; it is not a colour
// value itself.
constexpr int kBack = 41;
// The position in this table is the value of m_tab, so the order is fixed by the code that tests
// m_tab: 0 and 1 take the sector's members, 2 and 3 the market list, and 1 and 3 plot a change in
// share instead of the share.
constexpr UINT kTabTexts[4] = {40312, 40313, 40316, 40317};
constexpr UINT kIdsXShare = 40314;
constexpr UINT kIdsXChange = 40315;
constexpr UINT kIdsYChange = 62696;
// Bytes from one record to the next in the block that ReadBaseAttrIds walks.
constexpr int kBaseAttrSize = 940;
constexpr double kMissingDbl = -2147483648.0;

// Quote fields are ints that carry QV_MISSING when there is no value, so a field has to pass this
// test before any arithmetic.
bool IsMissing(int v) { return v == QV_MISSING; }

} // namespace

CSectorScatterTabCtrl::~CSectorScatterTabCtrl() = default;

// ---- free helpers ----

void ReadBaseAttrIds(const CString& text, CStringArray& ids)
{
    void* block = nullptr;
    int count = 0;
    const BOOL ok = VDGetBaseAttrs(text.GetString(), &block, &count, 1);
    if (ok && block) {
        const char* records = static_cast<const char*>(block);
        for (int i = 0; i < count; ++i) {
            // The id stands two bytes into its record: for i = 3 it starts at byte 3 * 940 + 2 =
            // 2822.
            const char* id = records + static_cast<size_t>(i) * kBaseAttrSize + 2;
            // The length is capped at the 938 bytes left in the record, so an id without a
            // terminator can't run on into the next one.
            const size_t n = strnlen(id, kBaseAttrSize - 2);
            if (n > 0)
                ids.Add(CString(id, static_cast<int>(n)));
        }
    }
    // The block is the caller's in every case.
    delete[] static_cast<char*>(block);
}

// Gives the sector's member ids as one comma-separated text, which LoadMembers splits again. The
// text is emptied first, so a null sector or one without member data yields an empty text.
void GetSectorMemberText(CStockKey* sector, CString& text)
{
    text.Empty();
    if (!sector)
        return;
    // The member data is brought up to date before it is read; the pointer fetched next is only
    // borrowed from the key.
    sector->UpdateDBData(DB_MEMBERS, "");
    const CStringArray* item = sector->GetDBItemStringArrayAt(DB_MEMBERS, 0, "");
    if (!item || item->GetSize() == 0)
        return;
    CStringArray ids;
    ReadBaseAttrIds(item->GetAt(0), ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (i)
            text += ",";
        text += ids[i];
    }
}

// Larger volume first. The comparison is strict, as the standard sort needs: two items of equal
// volume must not each claim to come before the other.
bool CompareItemSize(const ScatterItem& a, const ScatterItem& b) { return a.volume > b.volume; }

// The result is in hundredths of a percent: BuildPath multiplies it by 0.01, so 250 becomes 2.50.
// A missing price or a missing or zero reference gives 0, which can't be told from an unchanged
// price.
int CalcChangeRatio(CStockKey* key, int price)
{
    if (!key)
        return 0;
    const int ref = key->GetField(FID_REF);
    if (IsMissing(ref) || ref == 0 || IsMissing(price) || price - ref == QV_MISSING)
        return 0;
    return key->CalcPriceRatio(price - ref, ref);
}

// ---- window ----

BEGIN_MESSAGE_MAP(CSectorScatterChartWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_CONTROL(CQVTabCtrl::kTabChosen, CSectorScatterChartWnd::kTabId, OnTabChange)
    ON_MESSAGE(0x604, OnColorChange)
    ON_MESSAGE(0x605, OnReloadQuotes)
    ON_MESSAGE(0x609, OnRepaintAll)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
END_MESSAGE_MAP()

CSectorScatterChartWnd::CSectorScatterChartWnd() : m_pool(0) {}

// Only the market list and the tooltip are deleted here. m_companion and the keys that
// GetMemberKey returns are borrowed from m_pool and must not be used once the pool is cleared.
CSectorScatterChartWnd::~CSectorScatterChartWnd()
{
    ClearBubbleRegions();
    m_pool.ClearPoolStockKey();
    delete m_marketList;
    m_marketList = nullptr;
    if (m_pToolTip && m_pToolTip->GetSafeHwnd())
        m_pToolTip->DestroyWindow();
    m_pToolTip.reset();
}

int CSectorScatterChartWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kTabId))
        return -1;
    // The result is kept so that OnDestroy takes back only a registration that succeeded.
    if (g_pStockMgr)
        m_registered = g_pStockMgr->AddNotifyWnd(m_hWnd);
    SetTimer(kRotateTimer, 3000, nullptr);
    SetTimer(kMemberTimer, 500, nullptr);
    EnableToolTips(TRUE);
    auto tip = std::make_unique<CQVToolTip>();
    // The member is set only when the tooltip window was created. A failure does not stop the
    // chart, which is why every later use tests m_pToolTip first.
    if (tip->Create(this, 0)) {
        tip->SetMaxTipWidth(INT_MAX);
        // Without this style the tooltip control would treat an ampersand in a name as a prefix
        // mark and not show it.
        tip->ModifyStyle(0, TTS_NOPREFIX);
        m_pToolTip = std::move(tip);
    }
    return 0;
}

// Runs while m_hWnd is still valid: the notification entry and the timers are tied to that handle,
// so they go before the base class finishes.
void CSectorScatterChartWnd::OnDestroy()
{
    if (m_registered && g_pStockMgr)
        g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    m_registered = FALSE;
    KillTimer(kRotateTimer);
    KillTimer(kMemberTimer);
    ClearBubbleRegions();
    CWnd::OnDestroy();
}

// Looks up the chain of parents, so the chart need not be a direct child of the pane. Settings,
// index key and sectors are all reached this way, and callers must expect null when no parent is a
// sector pane.
CSectorPaneWnd* CSectorScatterChartWnd::GetSectorPane() const
{
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (auto* pane = dynamic_cast<CSectorPaneWnd*>(w))
            return pane;
    return nullptr;
}

CSectorModeData* CSectorScatterChartWnd::GetSettings() const
{
    CSectorPaneWnd* pane = GetSectorPane();
    return pane ? pane->GetSettings() : nullptr;
}

// The pane owns this benchmark key. Shares are measured against its volume, and the values and the
// path are not computed without it.
CStockKey* CSectorScatterChartWnd::GetIndexKey() const
{
    CSectorPaneWnd* pane = GetSectorPane();
    return pane ? pane->GetBenchmarkKey(0) : nullptr;
}

COLORREF CSectorScatterChartWnd::Colour(int entry) const
{
    CColorSet* scheme = GetColorSetOfWnd(const_cast<CSectorScatterChartWnd*>(this));
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

CFont* CSectorScatterChartWnd::LabelFont() const
{
    CSectorModeData* settings = GetSettings();
    CFontRef* ref = settings ? settings->GetSmallerFont(1) : nullptr;
    if (ref && ref->GetFont())
        return ref->GetFont();
    // FromHandle may return a temporary object that MFC deletes in idle time, so callers should
    // use the font at once and not store the pointer.
    return CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

// Needs the window, its tabs and its parents to exist. OnSize ignores sizes until m_initialised is
// set at the end, so the first layout is made here from the current client size.
void CSectorScatterChartWnd::Init()
{
    if (m_initialised)
        return;
    m_pool.Init("SectorPane");
    SetMarketListID();
    OpenMarketList();
    SetCompanionIndex();
    if (!GetColorSetOfWnd(this))
        return;
    ApplyTabStripScheme(m_tabs, GetParent());
    if (CSectorModeData* settings = GetSettings()) {
        if (CFontRef* font = settings->GetFont(0))
            m_tabs.SetTabFont(font->GetFont(), FALSE);
        // The stored tab is clamped because m_tab has to stay within 0 to 3, the positions of the
        // four tabs.
        m_tab = std::clamp(settings->GetDynamic(), 0, 3);
    }
    FillScatterTabs();
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height());
    m_initialised = TRUE;
}

void CSectorScatterChartWnd::FillScatterTabs()
{
    m_tabs.RemoveAllTabs();
    for (int i = 0; i < 4; ++i)
        m_tabs.InsertTab(i, CStrUtil::LoadResourceString(kTabTexts[i]), 1);
    if (GetSettings()) {
        m_tabs.SetCurSel(m_tab, FALSE);
        m_tabs.SetTabRotate(FALSE);
    }
}

// The tab strip takes the bottom kTabHeight rows at full width. With cy = 300 and a strip of 20,
// for instance, it would start at 280.
void CSectorScatterChartWnd::Layout(int cx, int cy)
{
    if (m_tabs.GetSafeHwnd()) {
        m_tabs.MoveWindow(0, cy - kTabHeight, cx, kTabHeight, TRUE);
        m_tabs.ShowWindow(SW_SHOW);
    }
    CalcGeometry();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CSectorScatterChartWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0 || !m_initialised)
        return;
    Layout(cx, cy);
    // The path is stored as pixel positions, so a new size makes the old points useless. It is
    // built again only after Layout has worked out the new geometry, and with nothing chosen
    // BuildPath just clears it.
    BuildPath(m_chosen);
}

// Telling Windows the background is done avoids flicker; OnPaint covers the whole client area from
// its own bitmap.
BOOL CSectorScatterChartWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CSectorScatterChartWnd::FillBackground(CDC* dc, const CRect& rect) { dc->FillSolidRect(&rect, Colour(kBack)); }

void CSectorScatterChartWnd::OnPaint()
{
    // Created before the splitter test on purpose: CPaintDC validates the update region, and
    // returning without it would make Windows send WM_PAINT again and again during the drag.
    CPaintDC paint(this);
    CSectorPaneWnd* pane = GetSectorPane();
    if (pane && pane->IsSplitterDragging())
        return;
    CRect client;
    GetClientRect(&client);
    CDC mem;
    mem.CreateCompatibleDC(&paint);
    CBitmap bmp;
    // At least one pixel each way, so an empty client area still gets a usable bitmap.
    bmp.CreateCompatibleBitmap(&paint, std::max(client.Width(), 1), std::max(client.Height(), 1));
    CBitmap* old = mem.SelectObject(&bmp);
    FillBackground(&mem, client);
    PaintChart(&mem);
    paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    // The bitmap has to leave the context before its destructor runs, because GDI does not delete
    // a bitmap that is still selected.
    mem.SelectObject(old);
}

void CSectorScatterChartWnd::DrawToDC(CDC* dc, BOOL offset)
{
    if (!dc || !GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    // A view that prints or previews takes the picture in tiles, from an
    // off-screen context made for it.
    const BOOL printing = GetActiveViewPrintState(this) != 0;
    // One off-screen context for every chart of this kind, for the life of
    // the process.
    static CMemDC s_offscreen;
    CDC* mem = s_offscreen.GetDC(client.Size(), !printing);
    // When no off-screen context is to be had, the chart is drawn straight into the target and the
    // copy at the end is left out.
    CDC* draw = mem ? mem : dc;
    // The shared context keeps what it held before: the rows between the
    // chart and its strip show the background, as on the screen.
    if (mem)
        FillBackground(mem, client);
    // Through the off-screen context everything stands at its place;
    // straight into the target only when `offset` asks for it.
    const int f = mem || offset ? 1 : 0;
    CRect window;
    GetWindowRect(&window);
    ScreenToClient(&window);
    window.bottom -= 20;
    // SetViewportOrg sets an absolute origin, so the caller's origin is added to each offset and
    // put back after each part. Otherwise the strip would be shifted by the chart's offset as
    // well.
    const CPoint origin = draw->GetViewportOrg();
    draw->SetViewportOrg(origin.x + f * window.left, origin.y + f * window.top);
    FillBackground(draw, window);
    PaintChart(draw);
    draw->SetViewportOrg(origin);
    if (m_tabs.GetSafeHwnd()) {
        CRect strip;
        m_tabs.GetWindowRect(&strip);
        ScreenToClient(&strip);
        draw->SetViewportOrg(origin.x + f * strip.left, origin.y + f * strip.top);
        m_tabs.PrintTabs(draw);
        draw->SetViewportOrg(origin);
    }
    if (mem)
        CopyDCRegion(dc, mem, client.left, client.top, client.right, client.bottom, !printing);
}

void CSectorScatterChartWnd::OnTabChange()
{
    // The chosen symbol may not exist among the new tab's symbols, and the path's x values mean
    // something else there, so both are dropped before the tab changes.
    m_chosen.Empty();
    m_path.clear();
    m_tab = std::clamp(m_tabs.GetCurSel(), 0, 3);
    if (CSectorModeData* settings = GetSettings())
        settings->SetDynamic(m_tab);
    Invalidate(FALSE);
}

void CSectorScatterChartWnd::OnKeyDown(UINT ch, UINT, UINT)
{
    // Backspace steps back and space steps forward, wrapping at the ends: from tab 0 back to 3,
    // from 3 on to 0. m_tab itself is not changed here but in OnTabChange.
    if (ch == VK_BACK)
        m_tabs.SetCurSel(m_tab == 0 ? 3 : m_tab - 1, TRUE);
    else if (ch == VK_SPACE)
        m_tabs.SetCurSel(m_tab == 3 ? 0 : m_tab + 1, TRUE);
}

void CSectorScatterChartWnd::OnTimer(UINT_PTR id)
{
    if (id == kRotateTimer) {
        if (m_tabs.GetTabRotate())
            m_tabs.SetCurSel(m_tab == 3 ? 0 : m_tab + 1, TRUE);
        return;
    }
    // Tries again at every tick of the member timer while the sector has no members, since the
    // pane may not have an active sector yet when the chart starts. Once members are there, the
    // tick does nothing.
    if (m_members.GetSize() == 0) {
        ClearMembers();
        LoadMembers();
        Invalidate(FALSE);
    }
}

void CSectorScatterChartWnd::ShowStatusText(const CString& text)
{
    // At most 511 bytes, as the message bar takes them, never half a character.
    const CString shown = text.Left(static_cast<int>(win32::Utf8Boundary(text.GetString(), 511)));
    if (IFrameBars* bars = GetFrameBarsOfWnd(this))
        bars->SetStatusText(shown.GetString());
}

void CSectorScatterChartWnd::OnMouseMove(UINT flags, CPoint point)
{
    // An empty id means that the pointer is over no bubble; the status text is then cleared and
    // the tooltip switched off.
    const CString id = HitTest(point.x, point.y);
    if (id.IsEmpty()) {
        ShowStatusText(CString());
        if (m_pToolTip && m_pToolTip->GetSafeHwnd()) {
            m_pToolTip->ClearAllToolTip(this);
            m_pToolTip->Activate(FALSE);
        }
        CWnd::OnMouseMove(flags, point);
        return;
    }
    auto tip = m_tips.find(id);
    auto rect = m_rects.find(id);
    // Text and rectangle come from two separate maps, and ResetData empties both, so each lookup
    // is tested before use.
    if (m_pToolTip && m_pToolTip->GetSafeHwnd() && tip != m_tips.end() && rect != m_rects.end()) {
        m_pToolTip->AddRectTool(this, tip->second.GetString(), &rect->second, reinterpret_cast<UINT_PTR>(m_hWnd));
        m_pToolTip->UpdateTipText(tip->second.GetString(), this, 0);
        m_pToolTip->Activate(TRUE);
        m_pToolTip->SetDelayTime(TTDT_AUTOMATIC, 200);
    }
    CString status;
    for (const ScatterItem& item : m_items)
        if (item.id == id) {
            // Tabs 1 and 3 plot the change of the share, tabs 0 and 2 the share itself, so the
            // label has to follow the tab. An x of 2.5 shows as 2.50%.
            const bool change = m_tab == 1 || m_tab == 3;
            status.Format("%s %s %s:%.2f%%  %s:%.2f%%", item.name.GetString(), id.GetString(),
                          CStrUtil::LoadResourceString(change ? kIdsXChange : kIdsXShare).GetString(), item.x,
                          CStrUtil::LoadResourceString(kIdsYChange).GetString(), item.y);
            break;
        }
    ShowStatusText(status);
    CWnd::OnMouseMove(flags, point);
}

void CSectorScatterChartWnd::OnLButtonDown(UINT flags, CPoint point)
{
    // A click gives the chart the keys that step its tabs.
    if (GetFocus() != this)
        SetFocus();
    const CString id = HitTest(point.x, point.y);
    CSectorPaneWnd* pane = GetSectorPane();
    if (pane && !id.IsEmpty())
        pane->OnScatterSymbolClicked(id);
    // A click on another bubble chooses it, a second click on the same one drops it. A click on
    // empty ground gives an empty id: BuildPath then only clears the path, and nothing is left
    // chosen.
    if (id != m_chosen) {
        BuildPath(id);
        m_chosen = id;
    } else {
        m_path.clear();
        m_chosen.Empty();
    }
    Invalidate(FALSE);
    CWnd::OnLButtonDown(flags, point);
}

BOOL CSectorScatterChartWnd::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip must see mouse messages before they are dispatched, or it can't tell when to pop
    // up.
    if (m_pToolTip && m_pToolTip->GetSafeHwnd())
        m_pToolTip->RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

// Drops what was computed from quotes, but keeps the members, the market list, the companion and
// the chosen id.
void CSectorScatterChartWnd::ResetData()
{
    ClearBubbleRegions();
    m_items.clear();
    m_path.clear();
    m_tips.clear();
    m_rects.clear();
}

LRESULT CSectorScatterChartWnd::OnQuoteNotify(WPARAM kind, LPARAM data)
{
    switch (kind) {
    case 1:
    case 2:
        SetCompanionIndex();
        return 0;
    case 3: {
        // Bubbles, tips and rectangles from the old quotes go first, so nothing can be hit or
        // shown from them while the keys are refreshed.
        ResetData();
        for (int i = 0; i < GetMemberCount(); ++i) {
            CStockKey* key = GetMemberKey(i);
            if (!key || !key->IsQuoteValid())
                break;
            key->UpdateQuote();
        }
        CStockKey* index = GetIndexKey();
        if (index)
            index->UpdateQuote();
        if (index && index->IsQuoteValid() && m_companion && m_companion->IsQuoteValid()) {
            m_companion->UpdateQuote();
            Invalidate(FALSE);
            return 1;
        }
        return 0;
    }
    case 4:
    case 5: {
        if (data) {
            // One byte more than is copied and zeroed at the start, so the id is terminated even
            // when all 19 bytes are used. The sender's data must have at least 19 readable bytes.
            char id[20] = {};
            std::memcpy(id, reinterpret_cast<const char*>(data), 19);
            if (CStockKey* key = m_pool.GetPoolStockKey(id); key && key->IsQuoteValid()) {
                key->UpdateQuote();
                key->UpdateTick(1, 0, 0);
            }
        }
        // The index and companion are refreshed along with the symbol because their volumes are
        // the divisor of every share. Either may be null.
        for (CStockKey* key : {GetIndexKey(), m_companion})
            if (key && key->IsQuoteValid()) {
                key->UpdateQuote();
                key->UpdateTick(1, 0, 0);
            }
        Invalidate(FALSE);
        return 1;
    }
    case 6:
        if (data == 0)
            Invalidate(FALSE);
        return 1;
    case 8:
        if (data != 0) {
            Invalidate(FALSE);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// With FALSE only the computed data is dropped. With TRUE the order matters: the list id is set
// before the list is opened from it, and CalcRanges comes last because it reads the members, the
// list and the companion.
void CSectorScatterChartWnd::Reload(BOOL rebuild)
{
    ResetData();
    if (!rebuild)
        return;
    SetMarketListID();
    ReopenMarketList();
    RebuildMembers();
    SetCompanionIndex();
    CalcRanges();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CSectorScatterChartWnd::RebuildMembers()
{
    ClearMembers();
    LoadMembers();
    // The symbol chosen before may not belong to the new members.
    m_chosen.Empty();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

LRESULT CSectorScatterChartWnd::OnColorChange(WPARAM, LPARAM)
{
    ApplyTabStripScheme(m_tabs, GetParent());
    m_tabs.Invalidate();
    Invalidate(FALSE);
    return 0;
}

LRESULT CSectorScatterChartWnd::OnRepaintAll(WPARAM, LPARAM)
{
    m_tabs.Invalidate();
    Invalidate(FALSE);
    return 0;
}

LRESULT CSectorScatterChartWnd::OnReloadQuotes(WPARAM, LPARAM)
{
    // Expects a key that is not null. The buffer is cleared first, so that the updates after it
    // don't add to old records.
    auto reload = [](CStockKey* key) {
        key->ClearBuffer(1);
        key->UpdateQuote();
        key->UpdateTick(1, 0, 0);
        key->UpdateData(1);
    };
    for (int i = 0; i < GetMemberCount(); ++i) {
        CStockKey* key = GetMemberKey(i);
        if (!key)
            break;
        reload(key);
    }
    if (CStockKey* index = GetIndexKey())
        reload(index);
    if (m_companion)
        reload(m_companion);
    Reload(TRUE);
    return 0;
}

// ---- members, lists, companion ----

void CSectorScatterChartWnd::Subscribe(const CString& id)
{
    if (id.IsEmpty())
        return;
    m_pool.AddPoolStockKey(id.GetString(), false, true, true);
    // Fetched back from the pool, which owns the key, so quote and ticks are asked for at once
    // instead of at the next notification.
    if (CStockKey* key = m_pool.GetPoolStockKey(id.GetString())) {
        key->UpdateQuote();
        key->UpdateTick(1, 0, 0);
    }
}

// Must split the tabs in the same way as GetMemberKey, since callers use this count as the limit
// for its index.
int CSectorScatterChartWnd::GetMemberCount() const
{
    if (m_tab == 0 || m_tab == 1)
        return static_cast<int>(m_members.GetSize());
    return m_marketList ? m_marketList->GetCount() : 0;
}

CStockKey* CSectorScatterChartWnd::GetMemberKey(int i) const
{
    CString id;
    if (m_tab == 0 || m_tab == 1) {
        if (i >= 0 && i < m_members.GetSize())
            id = m_members[i];
    } else if (m_marketList && i >= 0 && i < m_marketList->GetCount()) {
        m_marketList->GetSymbolIdString(i, id, FALSE);
    }
    // Null stands for an index out of range, an empty id or a symbol the pool doesn't hold;
    // callers test for it.
    return id.IsEmpty() ? nullptr : m_pool.GetPoolStockKey(id.GetString());
}

// FALSE means there is no index key, and m_marketListId then keeps its former value. The list
// itself changes only when it is opened again.
BOOL CSectorScatterChartWnd::SetMarketListID()
{
    CStockKey* index = GetIndexKey();
    if (!index)
        return FALSE;
    const char* text = "";
    switch (index->GetExchID()) {
    case 1:
    case 2: text = "G00010,G10010050"; break;
    case 7: text = "G02040,G12M20050"; break;
    case 8:
    case 9: text = "G02040,G12M10050"; break;
    default: break;
    }
    m_marketListId.SetData(LISTTYPE_GROUP, text, TRUE);
    return TRUE;
}

BOOL CSectorScatterChartWnd::OpenMarketList()
{
    CStockList* list = nullptr;
    if (!g_pStockMgr || !g_pStockMgr->CreateStockList(&m_marketListId, &list, TRUE) || !list)
        return FALSE;
    // The window owns the list from here on and deletes it in ReopenMarketList or in the
    // destructor.
    m_marketList = list;
    for (int i = 0; i < m_marketList->GetCount(); ++i) {
        CString id;
        m_marketList->GetSymbolIdString(i, id, FALSE);
        // Each symbol has to be in the pool, because GetMemberKey looks up the list's ids there.
        Subscribe(id);
    }
    return TRUE;
}

BOOL CSectorScatterChartWnd::ReopenMarketList()
{
    if (!m_marketList)
        return FALSE;
    delete m_marketList;
    // Cleared before opening, since OpenMarketList sets it only on success. A failure would
    // otherwise leave a pointer to the deleted list, and the destructor would delete it again.
    m_marketList = nullptr;
    return OpenMarketList();
}

BOOL CSectorScatterChartWnd::SetCompanionIndex()
{
    CSectorPaneWnd* pane = GetSectorPane();
    if (!pane)
        return FALSE;
    // Cleared before the choice, so an exchange without a second index leaves it null and market
    // volume then means the index alone. Without a pane the function has already returned and the
    // old companion stays.
    m_companion = nullptr;
    CStockKey* index = GetIndexKey();
    if (!index)
        return FALSE;
    CString id;
    const int exch = index->GetExchID();
    if (exch == 8) {
        id = "399001.SZ";
    } else if (exch >= 1 && exch <= 3) {
        // The market text of the pane's sectors: the other Taiwan market.
        const CString market = pane->GetMarket();
        // Only the first letter counts, in either case: a market text of "tse" gives 'T' and so
        // OTC.TW.
        const char first = market.IsEmpty() ? 0 : static_cast<char>(std::toupper(market[0]));
        if (first == 'T')
            id = "OTC.TW";
        else if (first == 'O')
            id = "TSE.TW";
    }
    if (!id.IsEmpty()) {
        Subscribe(id);
        m_companion = m_pool.GetPoolStockKey(id.GetString());
    }
    for (CStockKey* key : {m_companion, index})
        if (key) {
            key->UpdateQuote();
            key->UpdateTick(1, 0, 0);
        }
    return TRUE;
}

CStockAttr* CSectorScatterChartWnd::FindActiveSector() const
{
    CSectorPaneWnd* pane = GetSectorPane();
    CSectorModeData* settings = GetSettings();
    if (!pane || !settings)
        return nullptr;
    const CString target = settings->GetActiveSymbolID(0);
    CStockAttr* found = nullptr;
    for (int i = 0; i < pane->GetSectorCount(); ++i) {
        CStockKey* key = pane->GetSectorKey(i);
        // The loop runs to the end, so if several sectors share the id the last one is returned.
        if (key && key->GetID(FALSE) == target)
            found = key;
    }
    return found;
}

BOOL CSectorScatterChartWnd::LoadMembers()
{
    // The cast down is valid because FindActiveSector returns only pointers it took from a
    // CStockKey. Without an active sector the present members stay untouched.
    auto* sector = static_cast<CStockKey*>(FindActiveSector());
    if (!sector)
        return FALSE;
    CString text;
    GetSectorMemberText(sector, text);
    m_members.RemoveAll();
    SplitString(text, m_members, ',', TRUE);
    for (INT_PTR i = 0; i < m_members.GetSize(); ++i)
        Subscribe(m_members[i]);
    return TRUE;
}

// The ids are needed to take the keys out of the pool, so the array is emptied only afterwards.
// Pointers to these keys must not be kept across this call.
void CSectorScatterChartWnd::ClearMembers()
{
    for (INT_PTR i = 0; i < m_members.GetSize(); ++i)
        m_pool.DelPoolStockKey(m_members[i].GetString());
    m_members.RemoveAll();
}

// ---- values ----

void CSectorScatterChartWnd::CalcRanges()
{
    // The starting limits keep the axes from collapsing when values are tiny or absent. With price
    // changes of 3.2 and -0.5 the y axis runs from -2 to 4.2: the low end stays at -1, and
    // LoadChangeValues adds 1 on each side.
    m_yMax = 1;
    m_yMin = -1;
    m_xMax = 1;
    m_xMin = 0;
    LoadChangeValues();
    if (m_tab == 1 || m_tab == 3) {
        m_xMin = -1;
        LoadShareChanges();
        // The limit is at most -1 here, so the factor pushes it outwards: a lowest change of -4
        // gives -6.
        m_xMin *= 1.5;
    } else {
        LoadVolumeShares();
    }
    // Sorting has to wait until the loaders are done, because they match m_items[i] with member i.
    // Being stable, it leaves items of equal volume in member order.
    std::stable_sort(m_items.begin(), m_items.end(), CompareItemSize);
    // Leaves room to the right of the farthest bubble: a largest share of 8 gives an axis up to
    // 12.
    m_xMax *= 1.5;
}

void CSectorScatterChartWnd::LoadChangeValues()
{
    const int n = GetMemberCount();
    // One item per member, in member order. A member without a valid quote keeps its place, so the
    // share loaders can go by the same index.
    m_items.resize(static_cast<size_t>(std::max(n, 0)));
    CStockKey* index = GetIndexKey();
    if (!index || !index->IsQuoteValid())
        return;
    for (int i = 0; i < n; ++i) {
        ScatterItem& item = m_items[static_cast<size_t>(i)];
        item.y = 0;
        CStockKey* key = GetMemberKey(i);
        if (!key || !key->IsQuoteValid())
            continue;
        item.id = key->GetID(FALSE);
        item.name = key->GetName();
        const int ratio = key->GetField(FID_CHANGE_RATIO);
        if (!IsMissing(ratio)) {
            // The field is in hundredths of a percent: 320 becomes 3.2. A missing ratio leaves y
            // at 0 and does not touch the limits.
            item.y = ratio * 0.01;
            m_yMin = std::min(m_yMin, item.y);
            m_yMax = std::max(m_yMax, item.y);
        }
    }
    m_yMax += 1;
    m_yMin -= 1;
}

// Adds the companion's volume to the index's when the companion has a valid quote. TRUE guarantees
// a volume above zero, which ShareOf divides by; after FALSE the callers don't use m_marketVolume.
BOOL CSectorScatterChartWnd::LoadMarketVolume()
{
    m_marketVolume = 0;
    CStockKey* index = GetIndexKey();
    if (!index || !index->IsQuoteValid())
        return FALSE;
    const int v = index->GetField(FID_TOTAL_VOLUME);
    if (IsMissing(v) || v <= 0)
        return FALSE;
    m_marketVolume = v;
    if (m_companion && m_companion->IsQuoteValid()) {
        const int c = m_companion->GetField(FID_TOTAL_VOLUME);
        if (IsMissing(c) || c <= 0)
            return FALSE;
        m_marketVolume += c;
    }
    return TRUE;
}

BOOL CSectorScatterChartWnd::ShareOf(CStockKey* member, double v, double* share) const
{
    // The symbol type decides how the member's volume is scaled to the market's. With a market
    // volume of 20000, a type 3 member with 500 has 500 * 100 / 20000 = 2.5 percent; a type
    // outside 3, 4 and 16 needs 5000000 for the same 2.5, as its divisor is 10000 times larger.
    const int type = member->GetSymbolType();
    if (type == 3 || type == 4) {
        *share = v * 100 / m_marketVolume;
    } else if (type == 16) {
        CStockKey* index = GetIndexKey();
        const int m = index ? index->GetField(FID_VOLUME_UNIT) : QV_MISSING;
        // FALSE leaves *share unwritten, so callers must not use it then.
        if (IsMissing(m))
            return FALSE;
        *share = v * 100 / ((m == 0 ? 1 : m) * m_marketVolume);
    } else {
        *share = v * 100 / (m_marketVolume * 10000);
    }
    return TRUE;
}

void CSectorScatterChartWnd::LoadVolumeShares()
{
    // Everything is zeroed first, so a missing market volume or a skipped member leaves a zero
    // instead of the value from the last run.
    for (ScatterItem& item : m_items) {
        item.volume = 0;
        item.x = 0;
    }
    if (!LoadMarketVolume())
        return;
    // The loop stays within both counts, as m_items was sized by an earlier call and the member
    // count is read afresh.
    const int n = std::min<int>(GetMemberCount(), static_cast<int>(m_items.size()));
    for (int i = 0; i < n; ++i) {
        CStockKey* key = GetMemberKey(i);
        if (!key)
            continue;
        const int v = key->GetField(FID_TOTAL_VOLUME);
        if (IsMissing(v) || !(v < m_marketVolume))
            continue;
        double share = 0;
        if (!ShareOf(key, v, &share))
            break;
        ScatterItem& item = m_items[static_cast<size_t>(i)];
        item.volume = v;
        item.x = share;
        m_xMax = std::max(m_xMax, share);
    }
}

void CSectorScatterChartWnd::LoadShareChanges()
{
    for (ScatterItem& item : m_items) {
        item.volume = 0;
        item.x = 0;
    }
    if (!LoadMarketVolume())
        return;
    // Not null here: LoadMarketVolume returns TRUE only when there is a valid index key.
    CStockKey* index = GetIndexKey();
    const bool withCompanion = m_companion && m_companion->IsQuoteValid();
    const int limit = withCompanion ? m_companion->GetField(FID_TOTAL_VOLUME) : index->GetField(FID_TOTAL_VOLUME);
    const int n = std::min<int>(GetMemberCount(), static_cast<int>(m_items.size()));
    for (int i = 0; i < n; ++i) {
        CStockKey* key = GetMemberKey(i);
        if (!key || !key->IsQuoteValid())
            continue;
        // In both variables -1 stands for "not known". If either is still -1 at the end, x becomes
        // 0. With a share of 7.5 and a previous ratio of "0.05", the reference is 5 and x is 2.5.
        double reference = -1;
        double share = -1;
        const int v = key->GetField(FID_TOTAL_VOLUME);
        ScatterItem& item = m_items[static_cast<size_t>(i)];
        if (!IsMissing(v) && v >= 0 && v < limit) {
            if (!ShareOf(key, v, &share))
                break;
            item.volume = v;
            // yesterday's share, a fraction
            CString text;
            key->GetFieldString(FID_PREV_FOREIGN_RATIO, text, 0);
            text.Trim();
            if (text != "--" && !text.IsEmpty())
                reference = std::atof(text.GetString()) * 100;
        }
        item.x = share == -1 || reference == -1 ? 0 : share - reference;
        m_xMin = std::min(m_xMin, item.x);
        m_xMax = std::max(m_xMax, item.x);
    }
}

// ---- the chosen symbol's path ----

CTAStockKey* CSectorScatterChartWnd::MinuteKey(CStockKey* key)
{
    if (!key)
        return nullptr;
    const CString id = key->GetID(FALSE);
    // Keys are set up once per symbol and kept in the map, which owns them; the caller only
    // borrows the pointer. A failed setup is not stored, so the next call tries again.
    auto it = m_minuteKeys.find(id);
    if (it == m_minuteKeys.end()) {
        auto ta = std::make_unique<CTAStockKey>();
        if (!ta->Setup(id.GetString()))
            return nullptr;
        it = m_minuteKeys.emplace(id, std::move(ta)).first;
    }
    return it->second.get();
}

// Turns the minute records into points of cumulated share against price change, then adds one from
// the current quote. FALSE means the id, the index or the symbol was unusable; TRUE does not
// promise that the path holds any points.
BOOL CSectorScatterChartWnd::BuildPath(const CString& id)
{
    m_path.clear();
    if (id.IsEmpty())
        return FALSE;
    CStockKey* index = GetIndexKey();
    if (!index || !index->IsQuoteValid())
        return FALSE;
    auto minutes = [this](CStockKey* key, std::vector<QVMinTick>& out) {
        key->UpdateTick(1, 0, 0);
        out.clear();
        CTAStockKey* ta = MinuteKey(key);
        QVMinTick* records = nullptr;
        // The records are copied into the caller's vector, so the result no longer depends on the
        // buffer behind the pointer.
        const int n = ta ? ta->GetNewMinTickData(1, 2, &records, TRUE) : 0;
        if (records && n > 0)
            out.assign(records, records + n);
    };
    std::vector<QVMinTick> rb, rc, rs;
    minutes(index, rb);
    const bool companion = m_companion && m_companion->IsQuoteValid();
    if (companion)
        minutes(m_companion, rc);
    CStockKey* symbol = m_pool.GetPoolStockKey(id.GetString());
    if (!symbol || !symbol->IsQuoteValid())
        return FALSE;
    minutes(symbol, rs);
    // time key -> the record positions of benchmark 0, companion, symbol
    std::map<int, std::array<int, 3>> times;
    auto fill = [&times](const std::vector<QVMinTick>& r, int which) {
        for (size_t k = 0; k < r.size(); ++k) {
            // A time already in the map keeps its entry, and the first record of a series wins if
            // two carry the same time. A position of -1 means that the series has no record at
            // that time.
            auto [it, added] = times.try_emplace(r[k].secs, std::array<int, 3>{-1, -1, -1});
            if (it->second[static_cast<size_t>(which)] < 0)
                it->second[static_cast<size_t>(which)] = static_cast<int>(k);
        }
    };
    fill(rb, 0);
    fill(rc, 1);
    fill(rs, 2);
    size_t ns = rs.size();
    // The loop uses k as an index into each series it sums, so the shortest one sets the limit.
    ns = std::min(ns, companion ? std::min(rb.size(), rc.size()) : rb.size());
    // A day far longer than any market's (60000 minutes and more) puts a
    // point only every (count / 30000) minutes; the sums take every minute.
    const size_t every = ns >= 60000 ? ns / 30000 : 1;
    double benchSum = 0, companionSum = 0, symbolSum = 0;
    for (size_t k = 1; k < ns; ++k) {
        const auto t = times.find(rs[k].secs);
        if (t == times.end() || t->second[0] < 0)
            continue;
        benchSum += rb[k].volume;
        double total = benchSum;
        if (companion) {
            if (t->second[1] < 0)
                continue;
            companionSum += rc[k].volume;
            total = benchSum + companionSum;
        }
        symbolSum += rs[k].volume;
        if (!(symbolSum > 0 && total > 0))
            continue;
        // The last minute is kept whatever the step: with 90000 minutes the step is 3, and k =
        // 89999 is not a multiple of it but still gets its point.
        if (k % every != 0 && k + 1 != ns)
            continue;
        const double y = CalcChangeRatio(symbol, rs[k].close) * 0.01;
        if (y >= -100 && y <= 100)
            AddPathPoint(symbol, total, symbolSum, y);
    }
    AddLastPathPoint(symbol, index, companion ? m_companion : nullptr);
    return TRUE;
}

// Takes a total above zero, which both callers check. On tabs 1 and 3 the previous share is
// subtracted: a volume of 300 in a total of 12000 is 2.5 percent, and a previous ratio of "0.02"
// leaves 0.5. Without a previous ratio x is 0.
void CSectorScatterChartWnd::AddPathPoint(CStockKey* key, double total, double volume, double y)
{
    double x = volume * 100 / total;
    if (m_tab == 1 || m_tab == 3) {
        CString text;
        key->GetFieldString(FID_PREV_FOREIGN_RATIO, text, 0);
        if (text != "--" && !text.IsEmpty())
            x -= std::atof(text.GetString()) * 100;
        else
            x = 0;
    }
    const CPoint p(ValueToX(x), ValueToY(y));
    // Points outside the plot are dropped, not moved to its edge, so the path may skip over them.
    // The right and bottom edges count as outside.
    if (p.x >= m_plot.left && p.x < m_plot.right && p.y >= m_plot.top && p.y < m_plot.bottom)
        m_path.push_back(p);
}

void CSectorScatterChartWnd::AddLastPathPoint(CStockKey* symbol, CStockKey* benchmark, CStockKey* companion)
{
    if (!symbol || !benchmark)
        return;
    const int b = benchmark->GetField(FID_TOTAL_VOLUME);
    const int c = companion ? companion->GetField(FID_TOTAL_VOLUME) : 0;
    const int v = symbol->GetField(FID_TOTAL_VOLUME);
    if (IsMissing(b) || IsMissing(c) || IsMissing(v))
        return;
    // Summed in 64 bits because two int volumes can exceed the int range: 1500000000 and
    // 1000000000 make 2500000000, above the limit of 2147483647.
    const long long total = static_cast<long long>(b) + c;
    if (total <= 0)
        return;
    // Without a price change there is no place for the point.
    const int ratio = symbol->GetField(FID_CHANGE_RATIO);
    if (IsMissing(ratio))
        return;
    AddPathPoint(symbol, static_cast<double>(total), v, ratio * 0.01);
}
