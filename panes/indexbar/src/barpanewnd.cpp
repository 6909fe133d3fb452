// The index bar pane: the item catalogue, the row layout, subscriptions,
// tool tips, messages and commands.
#include "panes/indexbar/barpanewnd.h"

#include "common/base/appwnd.h"
#include "common/base/threadtooltip.h"
#include "common/paint/colorset.h"
#include "common/paint/dccopy.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "pages/modes/barmodedata.h"
#include "pages/view/paneservices.h"
#include "panes/indexbar/barmodesheet.h"
#include "resources/strings.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cstring>

// Shows chosen index statistics as rows of bars and keeps them current. An item id alone
// determines the symbol, tick kind, painter family and label. Loading runs in a fixed order: fill
// the pool with the symbols, make one record for each chosen item, then ask the keys for ticks.
// Quote notifications update the keys and invalidate the bar areas stored in the records, and
// painting walks the offered items with m_drawn as the row counter. That counter is also the
// record number, so drawing, invalidation and tool tips depend on counting the items in the same
// way.
IMPLEMENT_DYNCREATE(CBarPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CBarPaneWnd, CPaneWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_PAINT()
    ON_WM_CONTEXTMENU()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnNeedToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnNeedToolTipText)
    ON_COMMAND(CBarPaneWnd::kCmdToggleTitle, OnToggleTitle)
    ON_UPDATE_COMMAND_UI(CBarPaneWnd::kCmdToggleTitle, OnUpdateToggleTitle)
    ON_COMMAND(6115, OnSettings)
    ON_COMMAND_RANGE(6105, 6107, OnFontCommand)
    ON_COMMAND_RANGE(CBarPaneWnd::kCmdFirstItem, CBarPaneWnd::kCmdLastItem, OnToggleItem)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(kMsgPaneColorsChanged, OnRepaintAll)
    ON_MESSAGE(kMsgPaneReloadQuote, OnReloadData)
    ON_COMMAND(kCmdPanePageDefaults, PostRestorePage)
    ON_COMMAND(kCmdPaneResetFonts, OnResetFontsCmd)
END_MESSAGE_MAP()

const char* const CBarPaneWnd::kIndexSymbols[kSymbolCount] = {"TSE.TW", "OTC.TW", "TSE23.TW",
                                                                "TSE28.TW", "TW50.TW", "KSEI.TE"};

namespace {

// Item families: the ids of each and the tick kind it reads.
struct FamilyRow {
    int family;
    int tickKind;
    UINT ids[6];
};
// The family cannot be computed from the last digits of an id: 3 belongs to family 3, but 203
// belongs to family 5. Unused places are filled with 0. Several families share a tick kind, for
// example 3 and 4 both read kind 2, so one tick update can concern items of more than one family.
constexpr FamilyRow kFamilies[] = {
    {1, 4, {1, 101, 201, 301, 401, 0}},       {2, 5, {2, 102, 202, 302, 402, 0}},
    {3, 2, {3, 103, 601, 0, 0, 0}},           {4, 2, {4, 104, 602, 0, 0, 0}},
    {5, 8, {5, 105, 203, 303, 403, 0}},       {6, 8, {6, 106, 204, 304, 404, 0}},
    {7, 19, {7, 107, 205, 305, 405, 0}},      {8, 19, {8, 108, 206, 306, 406, 0}},
    {9, 20, {9, 109, 207, 0, 0, 0}},          {10, 20, {10, 110, 208, 0, 0, 0}},
    {11, 6, {11, 111, 209, 307, 407, 603}},   {12, 7, {12, 112, 210, 308, 408, 604}},
    {13, 1, {13, 113, 211, 309, 409, 605}},
};

const FamilyRow* FamilyOf(UINT id)
{
    // Zero is the filler in the id lists and would otherwise match the first row.
    if (id == 0)
        return nullptr;
    for (const FamilyRow& row : kFamilies)
        for (UINT x : row.ids)
            if (x == id)
                return &row;
    return nullptr;
}

// A label's length in the bytes of the terminal's double-byte code page:
// one per single-byte character, two per Chinese character (whatever its
// UTF-8 length), which is the width the label takes in single-byte cells.
int IndexBarLabelBytes(const CString& label)
{
    int bytes = 0;
    for (int i = 0; i < label.GetLength(); ++i) {
        // Bytes from 0x80 to 0xBF continue a character already counted and add nothing. "A國" is
        // the bytes 41 E5 9C 8B, which count 1 + 2 + 0 + 0 = 3.
        const unsigned char c = static_cast<unsigned char>(label[i]);
        if (c < 0x80)
            ++bytes;
        else if (c >= 0xC0)
            bytes += 2;
    }
    return bytes;
}

BOOL Contains(const CUIntArray& list, UINT id)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i] == id)
            return TRUE;
    return FALSE;
}

} // namespace

CBarPaneWnd::CBarPaneWnd() : m_pool(0) {}

CBarPaneWnd::~CBarPaneWnd() = default;

// ---- catalogue ----

int CBarPaneWnd::GetItemSymbolIndex(UINT id)
{
    // The ranges accept any number, so 150 gives 1 although no such item exists. Code that needs a
    // real item has to test the family as well. The result indexes kIndexSymbols and is always
    // within it.
    if (id <= 100)
        return 0;
    if (id <= 200)
        return 1;
    if (id <= 300)
        return 2;
    if (id <= 400)
        return 3;
    if (id <= 600)
        return 4;
    return 5;
}

UINT CBarPaneWnd::GetItemLabelID(UINT id)
{
    // Ids are spaced by 100 between symbols but their texts by 20, hence an offset for each range.
    // Item 303 gives 303 + 42760 = 43063, the same text the settings page computes from its
    // category table.
    if (id <= 100)
        return id + 43000;
    if (id <= 200)
        return id + 42920;
    if (id <= 300)
        return id + 42840;
    if (id <= 400)
        return id + 42760;
    if (id <= 600)
        return id + 42680;
    return id + 42520;
}

int CBarPaneWnd::GetItemFamily(UINT id)
{
    const FamilyRow* row = FamilyOf(id);
    return row ? row->family : 0;
}

int CBarPaneWnd::GetItemTickKind(UINT id)
{
    const FamilyRow* row = FamilyOf(id);
    return row ? row->tickKind : -1;
}

// Null when the pane has no settings record or one of another type; the callers treat that as
// nothing to do.
CBarModeData* CBarPaneWnd::GetBarModeData() const { return dynamic_cast<CBarModeData*>(GetModeData(2)); }

// Looks the key up in the pool on each call, so no pointer outlives a Reload that empties the
// pool. The pool is filled for the symbols of chosen items, and callers therefore test for null.
CStockKey* CBarPaneWnd::KeyOf(int symbolIndex) const
{
    if (symbolIndex < 0 || symbolIndex >= kSymbolCount)
        return nullptr;
    return m_pool.GetPoolStockKey(kIndexSymbols[symbolIndex]);
}

// ---- life cycle ----

int CBarPaneWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CPaneWnd::OnCreate(lpcs) == -1)
        return -1;
    // Turns on the tip handling that calls OnToolHitTest, which needs the window to exist.
    EnableToolTips(TRUE);
    return 0;
}

void CBarPaneWnd::InitialUpdate()
{
    // The first loading happens once, before the pane is ready. The pool has to be initialized
    // first, because SubscribeSymbols does nothing until m_poolReady is set.
    if (!IsReady()) {
        if (!m_poolReady)
            m_poolReady = m_pool.Init("BarPane");
        SubscribeSymbols();
        AllocItemRecords();
        RequestTicks();
        Invalidate(FALSE);
    }
    CPaneWnd::InitialUpdate();
}

void CBarPaneWnd::OnSize(UINT type, int cx, int cy) { CPaneWnd::OnSize(type, cx, cy); }

void CBarPaneWnd::OnDestroy()
{
    CPaneWnd::OnDestroy();
    m_pool.ClearPoolStockKey();
}

BOOL CBarPaneWnd::PreTranslateMessage(MSG* pMsg) { return CPaneWnd::PreTranslateMessage(pMsg); }

void CBarPaneWnd::SetSubscribed(BOOL subscribed)
{
    CPaneWnd::SetSubscribed(subscribed);
    // Before the pool is set up there is nothing to empty or reload; InitialUpdate does the first
    // subscription.
    if (!m_poolReady)
        return;
    if (!subscribed)
        m_pool.ClearPoolStockKey();
    else
        Reload();
}

void CBarPaneWnd::HoldRepaint(BOOL hold)
{
    // The pending flag is read before the base call, so the decision to repaint does not depend on
    // what that call does with the flag.
    const BOOL pending = IsRepaintPending();
    CPaneWnd::HoldRepaint(hold);
    if (!hold && pending && m_hWnd)
        Invalidate(FALSE);
}

void CBarPaneWnd::OnFontChanged()
{
    if (!IsReady())
        return;
    Invalidate(FALSE);
    SetPageModified(2, 1, 0);
}

// ---- subscriptions ----

void CBarPaneWnd::Reload()
{
    // The order matters: ticks can be requested only from keys already in the pool, and the new
    // records must match the current selection before the next paint stores its rectangles in
    // them.
    FreeItemRecords();
    SubscribeSymbols();
    AllocItemRecords();
    RequestTicks();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CBarPaneWnd::FreeItemRecords() { m_records.clear(); }

void CBarPaneWnd::SubscribeSymbols()
{
    CBarModeData* settings = GetBarModeData();
    if (!settings || !m_poolReady)
        return;
    // The pool is emptied first, so symbols of items no longer chosen are dropped. A symbol is
    // passed once for each of its items: with items 1 and 2 chosen, the first index symbol is
    // added twice.
    m_pool.ClearPoolStockKey();
    const CUIntArray& select = settings->GetSelectList();
    for (INT_PTR i = 0; i < select.GetSize(); ++i)
        m_pool.AddPoolStockKey(kIndexSymbols[GetItemSymbolIndex(select[i])], false, true, true);
}

void CBarPaneWnd::AllocItemRecords()
{
    CBarModeData* settings = GetBarModeData();
    if (!settings)
        return;
    // New records have empty rectangles, which contain no point, so an item shows no tip until it
    // has been drawn.
    m_records.assign(static_cast<size_t>(settings->GetSelectList().GetSize()), BarItemRecord{});
}

void CBarPaneWnd::RequestTicks()
{
    CBarModeData* settings = GetBarModeData();
    if (!settings)
        return;
    const CUIntArray& select = settings->GetSelectList();
    for (INT_PTR i = 0; i < select.GetSize(); ++i) {
        const int kind = GetItemTickKind(select[i]);
        // The kind test leaves out ids outside the catalogue, whose tick kind is -1.
        if (CStockKey* key = KeyOf(GetItemSymbolIndex(select[i])); key && kind > 0)
            key->UpdateTick(kind, 0, 0);
    }
    m_itemCount = static_cast<int>(select.GetSize());
}

void CBarPaneWnd::InvalidateItems(int symbolIndex, int tickKind)
{
    CBarModeData* settings = GetBarModeData();
    if (!settings)
        return;
    // The N-th bar drawn is the N-th entry of BarID that is chosen and known.
    const CUIntArray& bars = settings->GetBarIDs();
    const CUIntArray& select = settings->GetSelectList();
    size_t n = 0;
    // The count n advances just for items that DrawItems would draw. With BarID 1, 2, 3 and Select
    // 1, 3, item 3 is record 1, not 2. If the skipping conditions here and in DrawItems differed,
    // the wrong bars would be repainted.
    for (INT_PTR i = 0; i < bars.GetSize() && n < m_records.size(); ++i) {
        const UINT id = bars[i];
        if (!Contains(select, id) || GetItemFamily(id) == 0)
            continue;
        if (GetItemSymbolIndex(id) == symbolIndex && GetItemTickKind(id) == tickKind)
            InvalidateRect(&m_records[n].rect, FALSE);
        ++n;
    }
    // Paints the invalidated bars at once instead of waiting for the queue.
    UpdateWindow();
}

// ---- painting ----

BOOL CBarPaneWnd::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CBarPaneWnd::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message)
{
    if (ShowDragCursor())
        return TRUE;
    return CPaneWnd::OnSetCursor(pWnd, hitTest, message);
}

void CBarPaneWnd::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CDC* mem = GetSharedMemDC(client.Width(), client.Height(), FALSE);
    if (!mem) {
        OnDraw(&paint);
        return;
    }
    CRect clip;
    paint.GetClipBox(&clip);
    if (clip.IsRectEmpty())
        clip = client;
    // The whole picture is drawn into memory even when one bar changed, because each row's place
    // follows from the count of rows before it. Copying just the clip area keeps the screen update
    // small and free of flicker.
    OnDraw(mem);
    paint.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

void CBarPaneWnd::FillBackground(CDC* dc, const CRect& r)
{
    if (CColorSet* scheme = GetColorSetOfWnd(this))
        dc->FillSolidRect(&r, scheme->GetColor(20));
}

// The row counter has to be 0 when DrawItems starts, and it is set back here after each pass. The
// former font is selected again because the memory DC is shared and must not keep a font owned by
// the settings.
void CBarPaneWnd::OnDraw(CDC* pDC)
{
    CBarModeData* settings = GetBarModeData();
    if (!pDC || !settings)
        return;
    CFontRef* font = settings->GetFont(0);
    CFont* old = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    CRect client;
    GetClientRect(&client);
    FillBackground(pDC, client);
    DrawItems(pDC);
    m_drawn = 0;
    if (old)
        pDC->SelectObject(old);
}

void CBarPaneWnd::Print(CDC* pDC, CPoint) { DrawToDC(pDC); }

// Draws the whole client area in memory and then copies it, or draws straight to the target when
// no memory DC can be had.
void CBarPaneWnd::DrawToDC(CDC* pDC)
{
    if (!pDC)
        return;
    CRect client;
    GetClientRect(&client);
    CDC* mem = GetSharedMemDC(client.Width(), client.Height(), GetActiveChildView() ? FALSE : TRUE);
    if (!mem) {
        OnDraw(pDC);
        return;
    }
    OnDraw(mem);
    // A view that prints or previews takes the picture in tiles.
    CopyDCRegion(pDC, mem, client.left, client.top, client.right, client.bottom, GetActiveChildView() ? FALSE : TRUE);
}

void CBarPaneWnd::DrawContent(CDC* pDC, int) { DrawToDC(pDC); }

void CBarPaneWnd::DrawItems(CDC* dc)
{
    CBarModeData* settings = GetBarModeData();
    if (!settings)
        return;
    CRect client;
    GetClientRect(&client);
    const CUIntArray& bars = settings->GetBarIDs();
    const CUIntArray& select = settings->GetSelectList();
    for (INT_PTR i = 0; i < bars.GetSize(); ++i) {
        // Stops once as many rows are drawn as items are chosen, which also keeps the row counter
        // below the number of records. Walking BarID instead of Select makes the offered order the
        // drawing order.
        if (m_drawn == select.GetSize())
            break;
        const UINT id = bars[i];
        if (!Contains(select, id))
            continue;
        const int family = GetItemFamily(id);
        if (family == 0)
            continue;
        CString label;
        label.Format("%s", CStrUtil::LoadResourceString(GetItemLabelID(id)).GetString());
        DrawItem(dc, client, label, id);
        // Raised after the item is drawn, since its row position and record number are read from
        // the counter during drawing.
        ++m_drawn;
    }
}

// ---- layout ----

int CBarPaneWnd::MeasureLabels(CDC* dc, int clientWidth)
{
    CBarModeData* settings = GetBarModeData();
    CFontRef* font = settings ? settings->GetFont(0) : nullptr;
    int widest = 0, w = 0;
    if (settings && font) {
        w = font->CalcTextSizeCached(dc, "0").cx;
        const CUIntArray& select = settings->GetSelectList();
        for (INT_PTR i = 0; i < select.GetSize(); ++i) {
            const CString label = CStrUtil::LoadResourceString(GetItemLabelID(select[i]));
            widest = std::max(widest, IndexBarLabelBytes(label) * w);
        }
    }
    // Side by side needs 22 digit widths beside the widest label. With digits 8 wide and a label
    // of 10 bytes that is 176 + 80 = 256 pixels; at 255 the layout becomes stacked. The choice is
    // stored in m_layout, which DrawItemTitle reads, so measuring has to come before the titles.
    // Without a font both widths are 0 and the layout is side by side.
    m_layout = clientWidth >= 22 * w + widest ? kSideBySide : kStacked;
    return widest;
}

CRect CBarPaneWnd::GetRowRect(int labelWidth, int h, int layout, int clientRight) const
{
    CBarModeData* settings = GetBarModeData();
    const BOOL titles = settings && settings->GetShowTitle();
    // Without titles a row needs no second line, so the stacked layout uses the single-line
    // spacing too. With h = 16 the tops are 2, 22, 42.
    if (!titles || layout == kSideBySide) {
        const int top = 2 + m_drawn * (h + 4);
        return CRect(0, top, labelWidth, top + h);
    }
    // Each item takes two lines of h + 2, title above bar. With h = 16 the titles start at 2, 38,
    // 74 and span the client width.
    const int top = 2 + m_drawn * (h + 2) * 2;
    return CRect(0, top, clientRight, top + h);
}

CRect CBarPaneWnd::GetBarRect(const CRect& title, int layout, int clientWidth, CSize glyph) const
{
    const int wG = glyph.cx;
    // The right edge leaves room for the side label drawn after the bar
    // (from the bar's inner edge + 2, wG + 2 wide), so that it is never cut.
    CBarModeData* settings = GetBarModeData();
    const int right = clientWidth - wG - 4;
    // With titles off the bar fills the title's own line. For a glyph 16 wide and a client width
    // of 300 it runs from 18 to 280.
    if (!settings || !settings->GetShowTitle())
        return CRect(wG + 2, title.top, right, title.bottom);
    if (layout == kSideBySide)
        return CRect(title.right + wG * 3 / 2 + 2, title.top, right, title.bottom);
    // The bar lies under its title. A title from 2 to 18 and a glyph 16 high give a bar from 20 to
    // 34, clear of the next title at 38.
    return CRect(wG + 2, title.bottom + 2, right, title.bottom + glyph.cy);
}

void CBarPaneWnd::DrawItemTitle(CDC* dc, const CRect& r, const CString& label, int symbolIndex)
{
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!scheme)
        return;
    // Stays TRUE when there is no stock manager or the index is out of range, so the title then
    // has the normal colour. A symbol whose exchange is not authorized is drawn in colour 25.
    BOOL authorized = TRUE;
    if (g_pStockMgr && symbolIndex >= 0 && symbolIndex < kSymbolCount)
        g_pStockMgr->IsSymbolExchAuthorized(kIndexSymbols[symbolIndex], &authorized);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(scheme->GetColor(authorized ? 21 : 25));
    CRect box = r;
    dc->DrawText(label, &box, (m_layout == kStacked ? DT_CENTER : DT_LEFT) | DT_SINGLELINE | DT_NOPREFIX | DT_TOP);
}

// ---- tool tips ----

INT_PTR CBarPaneWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    // The count and the records are set in separate steps of loading, so the smaller of the two
    // bounds the loop.
    const int n = std::min<int>(m_itemCount, static_cast<int>(m_records.size()));
    for (int i = 0; i < n; ++i) {
        const CRect r(m_records[static_cast<size_t>(i)].rect);
        if (!r.PtInRect(point))
            continue;
        if (pTI) {
            pTI->hwnd = m_hWnd;
            // The record number travels as the tool id and comes back in OnNeedToolTipText as
            // idFrom, which picks the text. The callback value makes the tip ask for that text
            // when it is about to show.
            pTI->uId = static_cast<UINT_PTR>(i);
            pTI->rect = r;
            pTI->lpszText = LPSTR_TEXTCALLBACK;
            pTI->lParam = 0;
        }
        return i;
    }
    return -1;
}

BOOL CBarPaneWnd::OnNeedToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    HWND threadTip = GetThreadToolTip();
    if (!pNMHDR || !threadTip)
        return FALSE;
    ::SendMessage(threadTip, TTM_SETMAXTIPWIDTH, 0, 500);
    ::SendMessage(threadTip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 1000);
    CBarModeData* settings = GetBarModeData();
    const size_t n = pNMHDR->idFrom;
    // The number is checked again because the selection may have changed since the hit test.
    if (!settings || n >= static_cast<size_t>(settings->GetSelectList().GetSize()) || n >= m_records.size())
        return FALSE;
    CString text;
    text.Format("%s", m_records[n].tip);
    ::SendMessage(pNMHDR->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 32767);
    // The control keeps the pointer after this handler returns, so the text is held in a member
    // and not in a local. The wide and the narrow request each have their own buffer.
    if (pNMHDR->code == TTN_NEEDTEXTW) {
        m_tipW = win32::Utf8ToUtf16(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
        reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->lpszText = reinterpret_cast<WCHAR*>(m_tipW.data());
    } else {
        m_tipA.assign(text.GetString(), static_cast<size_t>(text.GetLength()));
        reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->lpszText = m_tipA.data();
    }
    if (pResult)
        *pResult = 0;
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// ---- menus and commands ----

CMenu* CBarPaneWnd::BuildContextMenu(CMenu& holder)
{
    CBarModeData* settings = GetBarModeData();
    if (!settings || !holder.LoadMenu(kMenu))
        return nullptr;
    CMenu* popup = holder.GetSubMenu(0);
    if (!popup)
        return nullptr;
    CMenu items;
    if (!items.CreatePopupMenu())
        return nullptr;
    const CUIntArray& bars = settings->GetBarIDs();
    const CUIntArray& select = settings->GetSelectList();
    for (INT_PTR i = 0; i < bars.GetSize(); ++i) {
        const UINT flags = MF_STRING | (Contains(select, bars[i]) ? MF_CHECKED : MF_UNCHECKED);
        // The command is the item's position in BarID, not its id, and OnToggleItem turns it back.
        // The range 8212 to 8272 has room for 61 entries, enough for the 60 items of the
        // catalogue.
        items.AppendMenu(flags, kCmdFirstItem + static_cast<UINT>(i), CStrUtil::LoadResourceString(GetItemLabelID(bars[i])));
    }
    // Detach hands the submenu to the popup; otherwise the local menu object would destroy it on
    // return. The returned popup belongs to holder, which has to outlive its use.
    popup->InsertMenu(1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(items.Detach()),
                      CStrUtil::LoadResourceString(kStrItemsPopup));
    FilterContextMenu(popup);
    AppendPanePrefMenuItem(popup);
    TrimMenuForSimpleMode(popup);
    return popup;
}

void CBarPaneWnd::OnContextMenu(CWnd*, CPoint point)
{
    if (!GetBarModeData())
        return;
    ActivateInPage();
    CMenu menu;
    CMenu* popup = BuildContextMenu(menu);
    if (!popup)
        return;
    // The menu runs its own message loop, during which the pane can be destroyed. The handle is
    // kept in a local so that the test below does not touch members of a deleted object.
    HWND self = m_hWnd;
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this);
    if (::IsWindow(self))
        RunMenuCommand(chosen);
}

void CBarPaneWnd::OnToggleTitle()
{
    CBarModeData* settings = GetBarModeData();
    if (!settings)
        return;
    settings->SetShowTitle(settings->GetShowTitle() ? 0 : 1);
    // A repaint is enough, since the title switch changes the layout but neither the symbols nor
    // the ticks needed.
    Invalidate(FALSE);
    SetPageModified(2, 1, 0);
}

void CBarPaneWnd::OnUpdateToggleTitle(CCmdUI* pCmdUI)
{
    CBarModeData* settings = GetBarModeData();
    pCmdUI->SetCheck(settings && settings->GetShowTitle() ? 1 : 0);
    OnUpdatePaneCmd(pCmdUI);
}

void CBarPaneWnd::OnFontCommand(UINT id)
{
    CBarModeData* settings = GetBarModeData();
    if (!IsReady() || !settings)
        return;
    BOOL changed = FALSE;
    if (id == 6105)
        changed = settings->IncreaseFontSize();
    else if (id == 6106)
        changed = settings->DecreaseFontSize();
    else
        changed = settings->ResetFontSize();
    // A size that did not change causes no repaint and does not mark the page as modified.
    if (changed) {
        Invalidate(FALSE);
        SetPageModified(2, 1, 0);
    }
}

void CBarPaneWnd::OnResetFontsCmd()
{
    // Posted rather than sent, so the main frame handles it after this command has returned.
    if (CWnd* main = GetMainFrameOfWnd(this))
        main->PostMessage(WM_COMMAND, kCmdMainResetFonts, 0);
}

void CBarPaneWnd::OnToggleItem(UINT id)
{
    CBarModeData* settings = GetBarModeData();
    if (!settings)
        return;
    const INT_PTR at = static_cast<INT_PTR>(id - kCmdFirstItem);
    const CUIntArray& bars = settings->GetBarIDs();
    if (at < 0 || at >= bars.GetSize())
        return;
    const UINT item = bars[at];
    CUIntArray select;
    // The change is made on a copy, and the record receives the finished list in one step.
    select.Copy(settings->GetSelectList());
    BOOL removed = FALSE;
    for (INT_PTR i = 0; i < select.GetSize(); ++i)
        if (select[i] == item) {
            select.RemoveAt(i);
            removed = TRUE;
            break;
        }
    // Adds an item that was not chosen, and puts back the last one, so the selection never becomes
    // empty. With Select holding just 5, toggling 5 leaves 5; with 5 and 7, toggling 7 leaves 5.
    // Adding at the end does not affect the drawing order, which follows BarID.
    if (!removed || select.GetSize() == 0)
        select.Add(item);
    settings->SetSelectList(select);
    m_drawn = 0;
    Reload();
    SetPageModified(2, 1, 0);
}

void CBarPaneWnd::OnSettings()
{
    CBarModeData* settings = GetBarModeData();
    if (!settings || IsPageLocked())
        return;
    CSingleDBChecker gate;
    if (!gate.Check(this))
        return;
    // The sheet edits its own record, filled from the settings here, and the pane's settings
    // change only after OK.
    CBarModeSheet sheet(this);
    sheet.GetRecord().Assign(*settings);
    sheet.GetRecord().CopyFrom(*settings);
    if (qvDoModal(&sheet, 0, 1, 0) == IDOK)
        ApplySettings(sheet.GetRecord());
}

BOOL CBarPaneWnd::ApplySettings(const CBarModeData& edited)
{
    CBarModeData* settings = GetBarModeData();
    if (!settings)
        return FALSE;
    settings->CopyFrom(edited);
    // A new selection can need other symbols and another number of records, so a repaint alone
    // would not be enough.
    Reload();
    SetPageModified(2, 1, 0);
    return TRUE;
}

// ---- notifications ----

LRESULT CBarPaneWnd::OnQuoteNotify(WPARAM kind, LPARAM data)
{
    if (!IsReady())
        return 0;
    // The reload comes before the loop, so the notification is then offered to the new keys.
    if (kind == 1)
        Reload();
    LRESULT result = 0;
    for (int s = 0; s < kSymbolCount; ++s) {
        // The key is fetched anew in each round because a Reload in an earlier round empties the
        // pool and makes old pointers unusable.
        CStockKey* key = KeyOf(s);
        if (!key)
            continue;
        result = key->OnVDSDataNotify(kind, data);
        // A result of 0 means this key did not take the notification, and the next symbol is
        // tried.
        if (result == 0)
            continue;
        if (kind == 2) {
            const char* record = reinterpret_cast<const char*>(data);
            // The symbol is read as text from offset 4 of the record, and the reload happens when
            // it equals this key's id.
            if (record && key->GetID() == CString(record + 4))
                Reload();
        } else if (kind == 3) {
            key->UpdateQuote();
            Invalidate(FALSE);
        } else if (kind >= 4 && kind <= 6) {
            // The notification does not say which tick kinds changed, so each kind from 1 to 53 is
            // asked. While repainting is held back, a single pending flag stands for all changes
            // until HoldRepaint releases it; otherwise just the bars reading that kind of this
            // symbol are invalidated.
            for (int tick = 1; tick <= 53; ++tick) {
                if (!key->IsTickUpdated(tick))
                    continue;
                key->UpdateTick(tick, 0, 0);
                if (GetPageSplitState() || IsHoldingRepaint())
                    SetRepaintPending(TRUE);
                else
                    InvalidateItems(s, tick);
            }
            // Tick notifications end with the first key that took them.
            return result;
        }
    }
    return result;
}

LRESULT CBarPaneWnd::OnRepaintAll(WPARAM, LPARAM)
{
    if (IsReady())
        Invalidate(FALSE);
    return 0;
}

LRESULT CBarPaneWnd::OnReloadData(WPARAM, LPARAM)
{
    if (!IsReady())
        return 0;
    // Each subscribed key drops its buffered data before asking for it again. Symbols without a
    // key are passed over, and no repaint is requested here.
    for (int s = 0; s < kSymbolCount; ++s)
        if (CStockKey* key = KeyOf(s)) {
            key->ClearBuffer(1);
            key->UpdateData(1);
        }
    return 0;
}
