// The order-queue window: the queues at the best bid and ask, their
// highlights, the depth tables, the layout and the scrolling.
#include "panes/tick/bidask/tickbaorderqueuewnd.h"

#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "win32/msgbox.h"
#include "win32/timeutil.h"

#include <algorithm>
#include <cstdlib>

// Keeps one Side record for the bid and one for the ask, and each passes through the same steps.
// LoadSide reads a record from the stock key, RebuildCells turns it into cells with highlight
// states, and a ticker later has ExpireCells drop those states and erase removed orders.
// RecalcScroll must follow each change to cells, areas or settings, because painting and hit
// testing take the first visible row from the scroll containers. Stacked, each side has its own
// container; side by side, both use m_shared. Within one paint, DrawCells has to run before
// DrawDepth, since it sets the rectangle the depth table fills.
IMPLEMENT_DYNCREATE(CTickBAOrderQueueWnd, CTickChildWnd)

namespace {

// These two values index m_side and the two-entry tables below, so the bid entry has to come first
// in each table.
constexpr int kBid = 0;
constexpr int kAsk = 1;
constexpr int kStreamKind[2] = {TICK_BID_QUEUE, TICK_ASK_QUEUE};
constexpr int kBestPrice[2] = {17, 27};
constexpr int kBestVolume[2] = {22, 32};
constexpr int kRefPrice = 6;
constexpr UINT kStrTitle[2] = {62620, 62621};
constexpr UINT kStrBestLabel[2] = {62622, 62623};
// These are the ids for level 2, and level k adds k - 2. The nine labels of a side therefore need
// consecutive ids: 62513 to 62521 for the bid, 62524 to 62532 for the ask.
constexpr UINT kStrDepthLabel[2] = {62513, 62524};   // levels 2..10
constexpr UINT kStrOrders = 62624;
constexpr UINT kStrAverage = 62625;
constexpr UINT kStrChange = 62626;
constexpr UINT kStrTipSideBySide = 62631;   // while stacked
constexpr UINT kStrTipStacked = 62632;
constexpr UINT kStrTipHideDepth = 62633;    // while the levels are shown
constexpr UINT kStrTipShowDepth = 62634;
constexpr UINT kStrTooNarrow = 39113;
constexpr UINT kStrBalloonFailed = 62627;
constexpr UINT kStrBalloonFailedTitle = 62628;
constexpr UINT kStrBalloonOrder = 62629;   // side title, place in the queue, volume
constexpr UINT kButtonBitmap = 57;
// The level button's own strip: the levels listed (shown) and folded (hidden).
constexpr UINT kLevelsBitmap = 8988;
constexpr int kButton = 16;
constexpr int kBar = 16;
constexpr UINT kSharedId = 1000;
constexpr UINT kBidContainerId = 1001;
constexpr int kCellColour[2] = {400, 401};

// Price and volume fields of level k (2..10) of a side.
int DepthPriceField(int side, int level) {
    // The field numbers jump between levels 5 and 6: the bid goes from 21 to 231, the ask from 31
    // to 241. Callers keep level within 2 to 10.
    if (level <= 5) return (side == kBid ? 18 : 28) + level - 2;
    return (side == kBid ? 231 : 241) + level - 6;
}
int DepthVolumeField(int side, int level) {
    // The same split as for prices: the bid goes from 26 at level 5 to 236 at level 6, the ask
    // from 36 to 246.
    if (level <= 5) return (side == kBid ? 23 : 33) + level - 2;
    return (side == kBid ? 236 : 246) + level - 6;
}

CQVLog& QueueLog() {
    static CQVLog log("OrderQueue");
    return log;
}

// The colour scheme of the order-queue window a container belongs to.
CColorSet* SchemeOf(CWnd* container) {
    // A parent of another class makes the cast return null. Both callers accept a null scheme.
    auto* owner = container ? dynamic_cast<CTickChildWnd*>(container->GetParent()) : nullptr;
    return owner ? owner->GetColorScheme() : nullptr;
}

// The lowest int marks a field without a value. Test for it before comparing prices, because it
// would rank below every real one.
bool IsMissing(int v) { return v == static_cast<int>(0x80000000); }

// Centres by moving the top down half the spare height: text 16 high in a 22 high rectangle starts
// 3 lower. Text taller than the rectangle starts at its top. An align of 1 centres, 2 puts the
// text at the right, and other values put it at the left.
void DrawTextVCenter(CDC* pDC, const CString& text, CRect rect, int align) {
    if (text.IsEmpty()) return;
    const CSize size = pDC->GetTextExtent(text);
    rect.top += std::max(0, (rect.Height() - size.cy) / 2);
    const UINT format = DT_SINGLELINE | DT_NOPREFIX | (align == 1 ? DT_CENTER : align == 2 ? DT_RIGHT : DT_LEFT);
    pDC->DrawText(text, &rect, format);
}

} // namespace

// ================================================================ container

BEGIN_MESSAGE_MAP(CVSContainer, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

int CVSContainer::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    CColorSet* scheme = SchemeOf(this);
    // The bar starts with an empty rectangle and gets its size in OnSize. If it cannot be made, -1
    // cancels the container too, so a created container has a bar.
    if (!m_bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, m_scrollId, nullptr,
                      scheme ? scheme->GetStyle() : 0))
        return -1;
    return 0;
}

void CVSContainer::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (!m_bar.GetSafeHwnd()) return;
    if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) {
        m_bar.MoveWindow(0, 0, cx, cy, TRUE);
        m_bar.ShowWindow(SW_SHOW);
    } else {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        m_bar.SetScrollInfo(&info, TRUE);
        m_bar.ShowWindow(SW_HIDE);
    }
}

void CVSContainer::OnVScroll(UINT code, UINT, CScrollBar*) {
    SCROLLINFO info = GetScrollInfo();
    if (info.fMask == 0) return;
    // The drag position comes from nTrackPos, which holds 32 bits, while the position carried in a
    // scroll message is limited to 16.
    const int pos = CTickChildWnd::ScrollTarget(info, code, static_cast<UINT>(info.nTrackPos),
                                                static_cast<int>(info.nPage) - 1);
    if (pos == info.nPos) return;
    m_bar.SetScrollPos(pos, TRUE);
    // The parent reads the bar's position when it paints, so it has to repaint after a move.
    // UpdateWindow does so at once, which keeps the cells moving with the thumb during a drag.
    if (CWnd* parent = GetParent()) {
        parent->Invalidate(FALSE);
        parent->UpdateWindow();
    }
}

void CVSContainer::PrintTo(CDC* pDC, int) {
    if (pDC && m_bar.GetSafeHwnd()) m_bar.Printing(pDC);
}

void CVSContainer::OnColorSetChange() {
    if (CColorSet* scheme = SchemeOf(this); scheme && m_bar.GetSafeHwnd()) m_bar.ColorSetChange(scheme->GetStyle());
}

// An fMask of 0 in the result means that there is no bar or that it could not be read; on success
// fMask is SIF_ALL. Callers test fMask before they trust the position.
SCROLLINFO CVSContainer::GetScrollInfo() const {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!m_bar.GetSafeHwnd() || !m_bar.GetScrollInfo(&info)) info = SCROLLINFO{sizeof(SCROLLINFO)};
    return info;
}

void CVSContainer::SetScrollInfo(const SCROLLINFO& info) {
    if (!m_bar.GetSafeHwnd()) return;
    // cbSize is set on a copy, so callers need not fill it. fMask goes through unchanged and
    // decides which parts of the bar change.
    SCROLLINFO copy = info;
    copy.cbSize = sizeof copy;
    m_bar.SetScrollInfo(&copy, TRUE);
}

// ================================================================ window

BEGIN_MESSAGE_MAP(CTickBAOrderQueueWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipNeedText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipNeedText)
    ON_COMMAND(CTickBAOrderQueueWnd::kCmdLayout, OnToggleLayout)
    ON_COMMAND(CTickBAOrderQueueWnd::kCmdDepth, OnToggleDepth)
    ON_MESSAGE(CTickBAOrderQueueWnd::kMsgTick, OnOrderQueueTick)
    ON_MESSAGE(CTickBAOrderQueueWnd::kMsgExpire, OnHighlightExpire)
END_MESSAGE_MAP()

CTickBAOrderQueueWnd::CTickBAOrderQueueWnd() = default;
// OnDestroy takes down the balloon but not this tooltip, so it is destroyed here if its window
// still exists.
CTickBAOrderQueueWnd::~CTickBAOrderQueueWnd() {
    if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
}

BOOL CTickBAOrderQueueWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Keeps this window's own painting from drawing over the buttons and scroll containers.
    cs.style |= WS_CLIPCHILDREN;
    return CTickChildWnd::PreCreateWindow(cs);
}

BOOL CTickBAOrderQueueWnd::IsAvailable() {
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    // Indexes, rates and foreign exchange have no order book.
    const int type = key->GetSymbolType();
    return type != 2 && type != 3 && type != 17 && type != 41 ? TRUE : FALSE;
}

// Children come first, then tips and balloon, and the ticker last, so the first tick finds
// everything in place. A failed button, container or ticker cancels the window; a failed tooltip
// or balloon does not.
int CTickBAOrderQueueWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    const DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER;
    if (!m_layoutButton.Create("", buttonStyle, CRect(0, 0, 0, 0), this, kCmdLayout)) return -1;
    if (!m_depthButton.Create("", buttonStyle, CRect(0, 0, 0, 0), this, kCmdDepth)) return -1;
    // The ids must be set before Create, because the container makes its bar with m_scrollId while
    // it is being created.
    m_shared.SetScrollId(28000);
    m_bidContainer.SetScrollId(28001);
    if (!m_shared.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kSharedId)) return -1;
    if (!m_bidContainer.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kBidContainerId))
        return -1;
    CColorSet* scheme = GetColorScheme();
    const int style = scheme ? scheme->GetStyle() : 1;
    // The layout button switches like the page-cycle button; the level
    // button shows the levels listed or folded.
    m_layoutButton.InitBitmap(kButtonBitmap, CSize(kButton, kButton), style);
    m_layoutButton.SetButtonStyle(11, TRUE);
    m_layoutButton.SetCheck(m_vertical ? BST_CHECKED : BST_UNCHECKED);
    // Both buttons stay hidden until OnSize has given them a place.
    m_layoutButton.ShowWindow(SW_HIDE);
    // If the level strip cannot be loaded, the layout button's bitmap stands in for it.
    if (!m_depthButton.InitBitmap(kLevelsBitmap, CSize(kButton, kButton), style))
        m_depthButton.InitBitmap(kButtonBitmap, CSize(kButton, kButton), style);
    m_depthButton.SetButtonStyle(12, TRUE);
    // The check is the reverse of the setting: checked means the levels are folded.
    m_depthButton.SetCheck(m_showDepth ? BST_UNCHECKED : BST_CHECKED);
    m_depthButton.ShowWindow(SW_HIDE);
    if (m_tip.Create(this)) UpdateTips();
    if (!m_balloon.GetSafeHwnd() && !CreateBalloon()) {
        // Without the balloon the window still works; its highlights then
        // stay until the next rebuild.
        MessageBox(CStrUtil::LoadResourceString(kStrBalloonFailed), CStrUtil::LoadResourceString(kStrBalloonFailedTitle),
                   MB_OK | MB_ICONERROR);
        return 0;
    }
    if (!m_ticker.Start(GetSafeHwnd(), kMsgTick, 100)) return -1;
    m_tickerRunning = TRUE;
    return 0;
}

// The window handle together with uId identifies the tool, so adding, showing and hiding all have
// to fill the structure here. The callback text makes the balloon ask through OnToolTipNeedText,
// and TTF_ABSOLUTE places it at exactly the tracked point.
void CTickBAOrderQueueWnd::BalloonToolInfo(TOOLINFO& ti) {
    ti = TOOLINFO{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    ti.hwnd = GetSafeHwnd();
    ti.uId = reinterpret_cast<UINT_PTR>(GetSafeHwnd());
    ti.lpszText = LPSTR_TEXTCALLBACK;
}

BOOL CTickBAOrderQueueWnd::CreateBalloon() {
    if (!m_balloon.Create(this, TTS_BALLOON)) return FALSE;
    TOOLINFO ti;
    BalloonToolInfo(ti);
    // If the tool cannot be added, the balloon window is destroyed again. A missing handle is what
    // the other methods take as "no balloon".
    if (!m_balloon.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti))) {
        m_balloon.DestroyWindow();
        return FALSE;
    }
    m_balloon.TrackActivate(&ti, FALSE);
    m_balloonShown = FALSE;
    return TRUE;
}

void CTickBAOrderQueueWnd::HideBalloon() {
    if (!m_balloonShown) return;
    if (m_balloon.GetSafeHwnd()) {
        TOOLINFO ti;
        BalloonToolInfo(ti);
        m_balloon.TrackActivate(&ti, FALSE);
    }
    m_balloonShown = FALSE;
}

void CTickBAOrderQueueWnd::OnLButtonDown(UINT flags, CPoint point) {
    CTickChildWnd::OnLButtonDown(flags, point);
    if (!m_balloon.GetSafeHwnd()) return;
    // The text is asked for when the balloon shows, so it is ready first; a
    // click beside the cells gives no text and the balloon stays away.
    m_balloonText = BalloonTextAt(point);
    // TrackPosition expects screen coordinates. A click while the balloon is up moves it and
    // restarts its time without activating it again.
    CPoint screen = point;
    ClientToScreen(&screen);
    m_balloon.TrackPosition(screen.x, screen.y);
    if (!m_balloonShown) {
        TOOLINFO ti;
        BalloonToolInfo(ti);
        m_balloon.TrackActivate(&ti, TRUE);
        m_balloonShown = TRUE;
    }
    m_balloonStamp = GetTickCount();
}

BOOL CTickBAOrderQueueWnd::OnToolTipNeedText(UINT, NMHDR* hdr, LRESULT* result) {
    if (result) *result = 0;
    // Answers only the balloon's own request, and only when there is text. The other tooltip's
    // requests pass through unanswered.
    if (hdr && hdr->code == TTN_NEEDTEXTA && m_balloon.GetSafeHwnd() && hdr->hwndFrom == m_balloon.GetSafeHwnd() &&
        hdr->idFrom == reinterpret_cast<UINT_PTR>(GetSafeHwnd()) && !m_balloonText.IsEmpty()) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(hdr);
        // The balloon gets a pointer, not a copy, so the text lives in a member that outlasts this
        // call.
        info->lpszText = const_cast<LPSTR>(m_balloonText.GetString());
    }
    return TRUE;
}

void CTickBAOrderQueueWnd::OnDestroy() {
    CTickChildWnd::OnDestroy();
    if (m_layoutButton.GetSafeHwnd()) m_layoutButton.DestroyWindow();
    m_balloonShown = FALSE;
    if (m_balloon.GetSafeHwnd()) m_balloon.DestroyWindow();
    m_ticker.Stop();
    m_tickerRunning = FALSE;
}

BOOL CTickBAOrderQueueWnd::PreTranslateMessage(MSG* pMsg) {
    // The tooltip has to see the mouse messages meant for the buttons in order to know when to
    // appear.
    if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
    return CTickChildWnd::PreTranslateMessage(pMsg);
}

// Each tip names what a click would do next, not the present state, so it has to be set again
// after every toggle.
void CTickBAOrderQueueWnd::UpdateTips() {
    if (!m_tip.GetSafeHwnd()) return;
    if (m_layoutButton.GetSafeHwnd())
        m_tip.AddWindowTool(&m_layoutButton,
                            CStrUtil::LoadResourceString(m_vertical == 1 ? kStrTipSideBySide : kStrTipStacked));
    if (m_depthButton.GetSafeHwnd())
        m_tip.AddWindowTool(&m_depthButton,
                            CStrUtil::LoadResourceString(m_showDepth == 1 ? kStrTipHideDepth : kStrTipShowDepth));
}

// The argument differs from that of CWnd::Invalidate: TRUE means paint now, not erase. The
// background is not erased in either case.
void CTickBAOrderQueueWnd::Invalidate(BOOL update) {
    if (!GetSafeHwnd()) return;
    InvalidateRect(nullptr, FALSE);
    if (update) UpdateWindow();
}

// ---------------------------------------------------------------- records

void CTickBAOrderQueueWnd::RebuildCells(const COrderQueueData& record, std::vector<COrderCell>& cells, int& total) {
    const CString dump = record.LogDump();
    int pairs = 0;
    // Counts the changed entries over all commands; a record with more than one is written to the
    // log.
    for (const COrderQueueCmd* cmd : record.UpdateCmd)
        if (cmd->Type == 3) pairs += static_cast<int>(cmd->Data.GetSize());
    if (pairs > 1) QueueLog().WriteText(64, dump.GetString());
    total = 0;
    cells.clear();
    // The cast keeps the bits, so a stored value with its top bit set becomes negative, which
    // FormatVolume shows as a fraction.
    for (uint32_t v : record.Vols) cells.push_back({static_cast<int32_t>(v), 0, 0});
    for (const COrderQueueCmd* cmd : record.UpdateCmd) {
        switch (cmd->Type) {
        case 1:
            for (int i = 0; i < cmd->Data.GetSize(); ++i) cells.push_back({std::atoi(cmd->Data[i]), 1, 0});
            break;
        case 3:
            // Each entry reads "index,volume". Entries without a comma or with an index outside
            // the list are skipped, and the rest still apply.
            for (int i = 0; i < cmd->Data.GetSize(); ++i) {
                const CString& text = cmd->Data[i];
                const int comma = text.Find(',');
                if (comma < 0) continue;
                const int index = std::atoi(text.Left(comma));
                const int now = std::atoi(text.Mid(comma + 1));
                if (index < 0 || index >= static_cast<int>(cells.size())) continue;
                COrderCell& cell = cells[static_cast<size_t>(index)];
                const int old = cell.volume;
                // The third value is the amount shown in the callout: 500 going to 300 gives 200.
                // When a positive volume turns negative, the whole old volume is the change, so
                // 500 going to -25 gives 500 and not 525.
                cell = {now, 2, old > 0 && now < 0 ? old : old - now};
            }
            break;
        // Reads the indexes from last to first and counts them in k. While they run 0, 1, 2 from
        // the head of the queue the state is 3; after a gap it is 4. The list {5, 1, 0} marks 0
        // and 1 with 3, and 5 with 4.
        case 4: {
            int k = 0;
            for (int i = static_cast<int>(cmd->Data.GetSize()) - 1; i >= 0; --i) {
                const int index = std::atoi(cmd->Data[i]);
                // An index below k is a repeat or out of order, and ends the command. Marks
                // already set remain.
                if (index < 0 || index >= static_cast<int>(cells.size()) || index < k) break;
                // The cell is only marked here. It stays in the list, so the removal can be shown
                // and later indexes keep their meaning, until ExpireCells erases it.
                cells[static_cast<size_t>(index)].state = index == k ? 3 : 4;
                ++k;
            }
            break;
        }
        case 5: {
            // A negative total becomes 0, which DrawHeader takes as "no total" and replaces with
            // the number of cells.
            const int v = std::atoi(cmd->GetData(0));
            total = v < 0 ? 0 : v;
            break;
        }
        default: break;
        }
    }
}

void CTickBAOrderQueueWnd::ExpireCells(std::vector<COrderCell>& cells) {
    // Runs from the end, so erasing a cell does not shift those still to be visited.
    for (int i = static_cast<int>(cells.size()) - 1; i >= 0; --i) {
        COrderCell& cell = cells[static_cast<size_t>(i)];
        if (cell.state == 3 || cell.state == 4) cells.erase(cells.begin() + i);
        else if (cell.state == 1 || cell.state == 2) cell.state = 0;
    }
}

// With compare set, an unchanged record leaves the cells and the stamp alone, so a highlight in
// progress is not restarted. The changed flag is set but not cleared, which lets the calls for
// both sides share one flag.
void CTickBAOrderQueueWnd::LoadSide(int side, BOOL compare, BOOL* changed) {
    CStockKey* key = GetStockKey();
    if (!key) return;
    Side& s = m_side[side];
    COrderQueueData record;
    record.Load(key, kStreamKind[side]);
    // The price is taken before the comparison, so it is refreshed even if the record is otherwise
    // the same.
    s.price = record.GetPrice();
    if (compare && record == s.previous) return;
    s.previous = record;
    RebuildCells(record, s.cells, s.total);
    // The highlight time starts here. An empty queue has nothing to expire and is not marked
    // pending.
    s.stamp = GetTickCount();
    s.pending = s.cells.empty() ? FALSE : TRUE;
    if (changed) *changed = TRUE;
}

void CTickBAOrderQueueWnd::LoadBoth() {
    m_side[kBid].cells.clear();
    m_side[kAsk].cells.clear();
    LoadSide(kBid, FALSE, nullptr);
    LoadSide(kAsk, FALSE, nullptr);
}

BOOL CTickBAOrderQueueWnd::IsTickUpdated(int kind) {
    CStockKey* key = GetStockKey();
    return key ? key->IsTickUpdated(kind) : FALSE;
}

// A reload counts as done once the best price and volume of both sides are all present and above
// 0. Until then the flag stays set, and OnVDDataNotify repaints even when nothing changed.
void CTickBAOrderQueueWnd::CheckReloadDone() {
    if (!m_reloadPending) return;
    CStockKey* key = GetStockKey();
    if (!key) return;
    for (int f : {17, 22, 27, 32}) {
        const int v = key->GetField(f);
        if (IsMissing(v) || v <= 0) return;
    }
    m_reloadPending = FALSE;
}

// ---------------------------------------------------------------- pane calls

void CTickBAOrderQueueWnd::OnVDDataNotify(WPARAM kind, LPARAM, BOOL forThisSymbol) {
    if (!forThisSymbol) return;
    CStockKey* key = GetStockKey();
    if (!key) {
        if (IsPaneRepaintDeferred()) SetPaneRepaintPending(TRUE);
        else Invalidate(FALSE);
        return;
    }
    if (kind == 0 || kind > 6) return;
    if (kind <= 3) {
        LoadSide(kAsk, FALSE, nullptr);
        LoadSide(kBid, FALSE, nullptr);
        RecalcScroll(3);
        Invalidate(TRUE);
        return;
    }
    BOOL changed = FALSE;
    if (IsTickUpdated(kStreamKind[kBid])) LoadSide(kBid, TRUE, &changed);
    if (IsTickUpdated(kStreamKind[kAsk])) LoadSide(kAsk, TRUE, &changed);
    if (key->IsQuoteUpdated()) changed = TRUE;
    if (changed || m_reloadPending) {
        CheckReloadDone();
        RecalcScroll(3);
        Invalidate(TRUE);
    }
}

void CTickBAOrderQueueWnd::OnSymbolChanged() {
    if (GetStockKey()) LoadBoth();
    RecalcScroll(1);
    Invalidate(TRUE);
}

// Asks for both streams again before loading them. The pending flag makes later notifications
// repaint until the best prices and volumes are in.
void CTickBAOrderQueueWnd::OnDataReload() {
    m_reloadPending = TRUE;
    if (CStockKey* key = GetStockKey()) {
        key->UpdateTick(kStreamKind[kBid], 0, 0);
        key->UpdateTick(kStreamKind[kAsk], 0, 0);
        LoadBoth();
    }
    RecalcScroll(5);
    Invalidate(TRUE);
}

void CTickBAOrderQueueWnd::OnShowChild(BOOL shown) {
    // This runs before the saved settings are read, so its scroll state may belong to the old
    // layout. The layout and scroll calls at the end put that right.
    if (shown) OnSymbolChanged();
    CTickModeData* data = GetHostModeData();
    m_vertical = data ? data->GetBAVertical() : 0;
    m_showDepth = data ? data->GetBAShow() : 0;
    UpdateTips();
    // The buttons show the settings read back, as a toggle leaves them.
    if (m_layoutButton.GetSafeHwnd()) m_layoutButton.SetCheck(m_vertical ? BST_CHECKED : BST_UNCHECKED);
    if (m_depthButton.GetSafeHwnd()) m_depthButton.SetCheck(m_showDepth ? BST_UNCHECKED : BST_CHECKED);
    if (shown) {
        LayoutClient();
        RecalcScroll(5);
        Invalidate(FALSE);
    }
}

void CTickBAOrderQueueWnd::OnFontChanged() {
    LayoutClient();
    RecalcScroll(2);
    Invalidate(FALSE);
}

void CTickBAOrderQueueWnd::OnColorChanged() {
    if (GetColorScheme()) {
        m_shared.OnColorSetChange();
        m_bidContainer.OnColorSetChange();
    }
    Invalidate(FALSE);
}

void CTickBAOrderQueueWnd::OnToggleLayout() {
    m_vertical = m_vertical ? 0 : 1;
    if (CTickModeData* data = GetHostModeData()) {
        data->SetBAVertical(m_vertical);
        // The page keeps the layout when it is saved.
        if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->MarkPageModified(2);
    }
    UpdateTips();
    if (m_layoutButton.GetSafeHwnd()) m_layoutButton.SetCheck(m_vertical ? BST_CHECKED : BST_UNCHECKED);
    // The areas must be split anew before the rows are counted. Reason 5 sends the position back
    // to the top, since the same position means other cells in the new layout.
    LayoutClient();
    RecalcScroll(5);
    Invalidate(FALSE);
}

void CTickBAOrderQueueWnd::OnToggleDepth() {
    m_showDepth = m_showDepth ? 0 : 1;
    if (CTickModeData* data = GetHostModeData()) {
        data->SetBAShow(m_showDepth);
        if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->MarkPageModified(2);
    }
    if (m_depthButton.GetSafeHwnd()) m_depthButton.SetCheck(m_showDepth ? BST_UNCHECKED : BST_CHECKED);
    UpdateTips();
    // Showing or hiding the levels changes the row count by nine. Reason 4 tries to keep the
    // position, unlike the layout toggle.
    RecalcScroll(4);
    Invalidate(FALSE);
}

// ---------------------------------------------------------------- highlights

LRESULT CTickBAOrderQueueWnd::OnOrderQueueTick(WPARAM, LPARAM) {
    MSG msg;
    // Ticks that piled up during a busy spell are dropped, so one call serves them all.
    while (::PeekMessage(&msg, GetSafeHwnd(), kMsgTick, kMsgTick, PM_REMOVE)) {
    }
    const DWORD now = GetTickCount();
    // The click balloon comes down once its time is up.
    if (m_balloonShown && now - m_balloonStamp >= kBalloonMs) HideBalloon();
    const int order[2] = {kAsk, kBid};
    for (int side : order) {
        const Side& s = m_side[side];
        // The side travels in wParam, 0 for the ask and 1 for the bid, which is the reverse of the
        // values of kAsk and kBid.
        if (s.pending && now - s.stamp >= kHighlightMs) PostMessage(kMsgExpire, side == kAsk ? 0 : 1, 0);
    }
    return 0;
}

LRESULT CTickBAOrderQueueWnd::OnHighlightExpire(WPARAM wParam, LPARAM) {
    Side& s = m_side[wParam == 0 ? kAsk : kBid];
    // Checked again because the message was posted: a new record may have restarted the time
    // since, or an earlier message may already have done the work.
    if (!s.pending || GetTickCount() - s.stamp < kHighlightMs) return 0;
    ExpireCells(s.cells);
    s.pending = FALSE;
    // Erasing removed orders can free whole rows, so the bars are recalculated before the side is
    // repainted.
    RecalcScroll(3);
    if (GetSafeHwnd()) InvalidateRect(&s.area, FALSE);
    return 0;
}

// Moves both stamps back, so the next check sees the highlights as older by this many
// milliseconds.
void CTickBAOrderQueueWnd::AgeHighlights(DWORD ms) {
    for (Side& s : m_side) s.stamp -= ms;
}

// ---------------------------------------------------------------- metrics

CTickBAOrderQueueWnd::Metrics CTickBAOrderQueueWnd::GetMetrics(CDC* pDC) {
    Metrics m;
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    CFont* old = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    const CSize glyph = pDC->GetTextExtent(CString("國"));
    if (old) pDC->SelectObject(old);
    m.line = glyph.cy + 6;
    m.title = std::max(m.line, 21);
    m.best = std::max(m.line, 27);
    m.row = std::max(m.line, 22);
    m.margin = glyph.cx;
    return m;
}

// One width serves the whole side, so its cells line up in columns. It is the widest volume plus
// 10 pixels, hence at least 10 even for an empty queue.
int CTickBAOrderQueueWnd::CellWidth(int side) {
    if (!GetSafeHwnd()) return 10;
    CClientDC dc(this);
    int widest = 0;
    for (const COrderCell& cell : m_side[side].cells) {
        CString text;
        text.Format("%ld", static_cast<long>(cell.volume));
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
    }
    return widest + 10;
}

// Rounds the cells up to whole rows: 25 cells in 10 columns need 3 rows, and 12 with the nine
// depth levels shown. A side too narrow for one column needs none, and so no bar.
int CTickBAOrderQueueWnd::RowsNeeded(int side) {
    const int width = CellWidth(side);
    const int n = width > 0 ? (m_side[side].area.Width() - kBar) / width : 0;
    if (n <= 0) return 0;
    const int count = static_cast<int>(m_side[side].cells.size());
    // Once kMaxCells is reached, one more place is counted for the mark that stands for further
    // orders.
    const int shown = std::min(count, kMaxCells) + (count >= kMaxCells ? 1 : 0);
    return (shown + n - 1) / n + (m_showDepth == 1 ? 9 : 0);
}

int CTickBAOrderQueueWnd::GetVisibleRows(int flag, int height) {
    if (flag == 0 || !GetSafeHwnd()) return 0;
    CClientDC dc(this);
    const Metrics m = GetMetrics(&dc);
    int n = 0, h = height;
    if (h >= 0) {
        h -= m.title;
        ++n;
    }
    if (h >= 0) {
        h -= m.best;
        ++n;
    }
    // With a title of 22, a best row of 27 and rows of 22, a height of 300 leaves 251. The result
    // is 2 + (251 - 44) / 22 = 11, the whole rows under the header.
    n += (h - 2 * m.row) / m.row;
    return n > 0 ? n : 0;
}

// ---------------------------------------------------------------- layout

void CTickBAOrderQueueWnd::LayoutAreas(const CRect& rect) {
    CRect bid = rect, ask = rect;
    // Both halves are rounded down and measured from opposite edges, so an odd size leaves one
    // pixel between them: a height of 101 gives a bid ending at 50 and an ask starting at 51.
    // DrawAll closes that gap with the bid's border.
    if (m_vertical) {
        bid.bottom = bid.top + rect.Height() / 2;
        ask.top = ask.bottom - rect.Height() / 2;
    } else {
        bid.right = bid.left + rect.Width() / 2;
        ask.left = ask.right - rect.Width() / 2;
    }
    CTickModeData* data = GetHostModeData();
    // In page layouts 3 and 4 a strip one and a half text lines high plus 3 pixels stays free at
    // the bottom. With text 12 high and a bottom of 400 the areas end at 379, or at 399 when the
    // tab condition adds 20.
    if (!rect.IsRectEmpty() && data && (data->GetLayout() == 3 || data->GetLayout() == 4)) {
        int h = 0;
        if (CFontRef* small = data->GetSmallerFont(1); small && GetSafeHwnd()) {
            CClientDC dc(this);
            CFont* old = dc.SelectObject(small->GetFont());
            h = dc.GetTextExtent(CString("00:00")).cy;
            dc.SelectObject(old);
        }
        int limit = rect.bottom - (3 * h) / 2 - 3;
        if (data->GetShowTab() && data->GetTabAlignType() == 2) limit += 20;
        // A window lower than the strip would otherwise put the limit above the top and turn the
        // areas inside out.
        limit = std::max<int>(limit, rect.top);
        if (m_vertical) {
            ask.bottom = limit;
            bid.bottom = ask.top = rect.top + (limit - rect.top) / 2;
        } else {
            bid.bottom = ask.bottom = limit;
        }
    }
    m_side[kBid].area = bid;
    m_side[kAsk].area = ask;
}

void CTickBAOrderQueueWnd::LayoutClient() {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    LayoutAreas(client);
}

void CTickBAOrderQueueWnd::OnSize(UINT type, int cx, int cy) {
    CTickChildWnd::OnSize(type, cx, cy);
    // The areas keep their old values when minimised or empty. Hiding the containers is enough.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) {
        PlaceContainer(m_shared, kAsk, FALSE);
        PlaceContainer(m_bidContainer, kBid, FALSE);
        return;
    }
    // The buttons have to be placed before RecalcScroll, because PlaceContainer reads the level
    // button's rectangle to keep the bar clear of it.
    if (m_layoutButton.GetSafeHwnd()) {
        m_layoutButton.MoveWindow(cx - kButton, 0, kButton, kButton, TRUE);
        m_layoutButton.ShowWindow(SW_SHOW);
    }
    if (m_depthButton.GetSafeHwnd()) {
        m_depthButton.MoveWindow(cx - kButton, kButton + 2, kButton, kButton, TRUE);
        m_depthButton.ShowWindow(SW_SHOW);
    }
    LayoutAreas(CRect(0, 0, cx, cy));
    RecalcScroll(4);
    Invalidate(FALSE);
}

void CTickBAOrderQueueWnd::ClearContainer(CVSContainer& container) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    container.SetScrollInfo(info);
}

void CTickBAOrderQueueWnd::PlaceContainer(CVSContainer& container, int side, BOOL shown) {
    if (!container.GetSafeHwnd()) return;
    if (!shown) {
        // The container is also shrunk to nothing, and ScrollTargetAt relies on that empty
        // rectangle to tell that it is out of use.
        container.MoveWindow(0, 0, 0, 0, FALSE);
        container.ShowWindow(SW_HIDE);
        return;
    }
    const CRect& area = m_side[side].area;
    CClientDC dc(this);
    int top = area.top + GetMetrics(&dc).title;
    if (m_depthButton.GetSafeHwnd()) {
        CRect button;
        m_depthButton.GetWindowRect(&button);
        ScreenToClient(&button);
        // The bar starts below the title, or below the level button if that reaches lower in the
        // same strip. With a title of 22 and a button ending at 34 the bar starts at 36. Stacked,
        // the lower side normally lies beneath the button and is not affected.
        if (button.bottom + 2 > top && button.left < area.right && button.right > area.right - kBar)
            top = button.bottom + 2;
    }
    container.MoveWindow(area.right - kBar, top, kBar, std::max<int>(0, area.bottom - top), TRUE);
    container.ShowWindow(SW_SHOW);
}

// Sets range, page and position in one step and then shows the bar. Reasons 2 to 4 keep the old
// position where possible; any other reason goes back to the top.
BOOL CTickBAOrderQueueWnd::SetContainer(CVSContainer& container, int side, int needed, int page, int reason) {
    const SCROLLINFO old = container.GetScrollInfo();
    int pos = 0;
    if (reason >= 2 && reason <= 4 && old.fMask != 0) {
        // The range runs from 0 to needed, so the last position is needed - page + 1: 20 rows with
        // a page of 8 end at 13.
        const int last = needed - page + 1;
        // A view that stood at the end stays there when rows are added: if 20 rows become 22,
        // position 13 becomes 15. A position beyond the new end is pulled back to it.
        const bool atEnd = old.nPos + static_cast<int>(old.nPage) == old.nMax + 1;
        pos = atEnd || old.nPos >= last ? last : old.nPos;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(needed, 0);
    info.nPage = static_cast<UINT>(std::max(page, 0));
    info.nPos = std::max(pos, 0);
    container.SetScrollInfo(info);
    PlaceContainer(container, side, TRUE);
    return TRUE;
}

// The ask is handled first and the bid second, because side by side they share one bar and the bid
// must know what the ask has done with it.
void CTickBAOrderQueueWnd::RecalcScroll(int reason) {
    if (!GetSafeHwnd()) return;
    const BOOL hasKey = GetStockKey() != nullptr;
    // The ask side, with the shared container.
    int askResult = 0;
    {
        const int needed = RowsNeeded(kAsk);
        const int page = GetVisibleRows(1, m_side[kAsk].area.Height());
        if (!hasKey || page >= needed) {
            // Side by side, an ask that fits leaves the shared bar alone, since the bid may still
            // need it. The bid branch below hides it if neither does.
            if (m_vertical) {
                ClearContainer(m_shared);
                PlaceContainer(m_shared, kAsk, FALSE);
            }
        } else if (page == 0) {
            ClearContainer(m_shared);
            PlaceContainer(m_shared, kAsk, TRUE);
        } else {
            askResult = SetContainer(m_shared, kAsk, needed, page, reason);
        }
    }
    // The bid side.
    const int needed = RowsNeeded(kBid);
    const int page = GetVisibleRows(1, m_side[kBid].area.Height());
    // Side by side the bid's own container is not used, so it is put away whatever the row counts
    // are.
    if (!m_vertical) {
        ClearContainer(m_bidContainer);
        PlaceContainer(m_bidContainer, kBid, FALSE);
    }
    if (!hasKey || page >= needed) {
        if (m_vertical) {
            ClearContainer(m_bidContainer);
            PlaceContainer(m_bidContainer, kBid, FALSE);
        } else if (!askResult) {
            ClearContainer(m_shared);
            PlaceContainer(m_shared, kAsk, FALSE);
        }
    } else if (page == 0) {
        if (m_vertical) {
            ClearContainer(m_bidContainer);
            PlaceContainer(m_bidContainer, kBid, TRUE);
        } else {
            ClearContainer(m_shared);
            PlaceContainer(m_shared, kAsk, TRUE);
        }
    } else if (m_vertical) {
        SetContainer(m_bidContainer, kBid, needed, page, reason);
    } else {
        const SCROLLINFO shared = m_shared.GetScrollInfo();
        // The bid takes over the shared bar only if it needs more rows than the range already set,
        // so the longer side stays reachable to its end. Otherwise a resize or level toggle,
        // reason 4, just moves the bar to its place.
        if (shared.fMask == 0 || shared.nMax < needed) SetContainer(m_shared, kAsk, needed, page, reason);
        else if (reason == 4) PlaceContainer(m_shared, kAsk, TRUE);
    }
}

CRect CTickBAOrderQueueWnd::GetScrollBarRect() {
    CRect client;
    if (GetSafeHwnd()) GetClientRect(&client);
    // Starts at 36, two pixels below the second button, which ends at 34.
    return CRect(client.right - kBar, 2 * kButton + 4, client.right, client.bottom);
}

int CTickBAOrderQueueWnd::ScrollPosOf(int side) {
    CVSContainer& c = side == kBid && m_vertical ? m_bidContainer : m_shared;
    // A hidden bar counts as position 0 whatever it still holds, so a side without a visible bar
    // is drawn from its first row.
    if (!c.GetSafeHwnd() || !c.IsWindowVisible()) return 0;
    const SCROLLINFO info = c.GetScrollInfo();
    return info.fMask ? info.nPos : 0;
}

// ---------------------------------------------------------------- scrolling

CVSContainer* CTickBAOrderQueueWnd::ScrollTargetAt(CPoint point) {
    auto present = [](CVSContainer& c) {
        if (!c.GetSafeHwnd()) return false;
        CRect r;
        c.GetWindowRect(&r);
        return !r.IsRectEmpty();
    };
    if (!m_vertical || (present(m_shared) && m_side[kAsk].area.PtInRect(point))) return &m_shared;
    if (present(m_bidContainer) && m_side[kBid].area.PtInRect(point)) return &m_bidContainer;
    return nullptr;
}

void CTickBAOrderQueueWnd::OnKeyDown(UINT key, UINT, UINT) {
    const int code = ScrollCodeOfKey(key);
    if (code < 0) return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // The container is passed under a CScrollBar pointer merely as a tag. OnVScroll casts it back
    // and compares addresses, so it is not used as a scroll bar.
    if (CVSContainer* target = ScrollTargetAt(cursor)) OnVScroll(static_cast<UINT>(code), 0, reinterpret_cast<CScrollBar*>(target));
}

void CTickBAOrderQueueWnd::OnVScroll(UINT code, UINT, CScrollBar* bar) {
    CVSContainer* target = reinterpret_cast<CVSContainer*>(bar);
    // Any other pointer, null included, means the message did not name a container, and the one
    // under the cursor is taken.
    if (target != &m_shared && target != &m_bidContainer) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        target = ScrollTargetAt(cursor);
    }
    if (!target) return;
    SCROLLINFO info = target->GetScrollInfo();
    if (info.fMask == 0) return;
    const int pos = ScrollTarget(info, code, static_cast<UINT>(info.nTrackPos), static_cast<int>(info.nPage) - 1);
    if (pos == info.nPos) return;
    // Sends just the position back, leaving range and page as they are.
    info.fMask = SIF_POS;
    info.nPos = pos;
    target->SetScrollInfo(info);
    Invalidate(FALSE);
}

// ---------------------------------------------------------------- painting

void CTickBAOrderQueueWnd::OnDraw(CDC* pDC) {
    PaintClipBox(pDC, [this](CDC* dc, const CRect&) { DrawAll(dc); });
}

void CTickBAOrderQueueWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // The background is painted even if the parent is not ready, so the output shows a blank pane
    // and not leftover content.
    pDC->FillSolidRect(&client, SchemeColor(20));
    if (!IsParentReady()) return;
    DrawAll(pDC);
    auto printChild = [&](CWnd& child, auto&& print) {
        // Tests the child's own style bit rather than IsWindowVisible, which would fail whenever a
        // parent is hidden.
        if (!child.GetSafeHwnd() || !(child.GetStyle() & WS_VISIBLE)) return;
        CRect r;
        child.GetWindowRect(&r);
        ScreenToClient(&r);
        if (r.IsRectEmpty()) return;
        // The child prints as if it sat at the origin, so the origin is moved to its place,
        // multiplied by scale, and set back afterwards.
        const CPoint old = pDC->OffsetViewportOrg(r.left * scale, r.top * scale);
        print();
        pDC->SetViewportOrg(old);
    };
    printChild(m_shared, [&] { m_shared.PrintTo(pDC, scale); });
    printChild(m_bidContainer, [&] { m_bidContainer.PrintTo(pDC, scale); });
    // The buttons print themselves at their place in this window.
    for (CQVTwoStateBtn* button : {&m_layoutButton, &m_depthButton})
        if (button->GetSafeHwnd() && (button->GetStyle() & WS_VISIBLE)) button->Printing(pDC);
}

COLORREF CTickBAOrderQueueWnd::PriceColour(CStockKey* key, int field) {
    const int v = key->GetField(field), ref = key->GetField(kRefPrice);
    // Missing and zero prices and a missing reference get the neutral colour, the same as a price
    // equal to the reference.
    if (IsMissing(v) || v == 0 || IsMissing(ref)) return SchemeColor(21);
    return SchemeColor(v > ref ? 28 : v < ref ? 29 : 21);
}

void CTickBAOrderQueueWnd::DrawAll(CDC* pDC) {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    CFont* oldFont = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->SetBkColor(SchemeColor(20));
    pDC->SetTextColor(SchemeColor(92));
    // Measured after the font is selected and passed on to the helpers, so lines, headers and
    // cells use the same heights.
    const Metrics m = GetMetrics(pDC);
    // 1. Grid lines.
    if (m_side[kBid].area.Height() > 0 && m_side[kAsk].area.Height() > 0) {
        CPen pen(PS_SOLID, 1, SchemeColor(407));
        CPen* oldPen = pDC->SelectObject(&pen);
        for (const Side& s : m_side) {
            int y = s.area.top + m.title;
            pDC->MoveTo(s.area.left, y);
            pDC->LineTo(s.area.right, y);
            y += m.best;
            // Lines are drawn before the cells. DrawCell leaves the top pixel of each cell
            // unfilled, so the line there survives.
            while (y < s.area.bottom) {
                pDC->MoveTo(s.area.left, y);
                pDC->LineTo(s.area.right, y);
                y += m.row;
            }
        }
        pDC->SelectObject(oldPen);
    }
    // 2. Headers; 3. cells.
    DrawHeader(pDC, kBid, m);
    DrawHeader(pDC, kAsk, m);
    DrawCells(pDC, kAsk, m);
    DrawCells(pDC, kBid, m);
    // 4. Side by side both depth tables start at the lower top.
    if (!m_vertical) {
        // DrawCells has just set both rectangles. With two rows of bid cells and four of ask
        // cells, both tables start below the fourth row, so equal levels face each other.
        const int top = std::max(m_side[kBid].depth.top, m_side[kAsk].depth.top);
        m_side[kBid].depth.top = m_side[kAsk].depth.top = top;
    }
    // 5. Depth tables.
    if (m_showDepth == 1 && GetStockKey()) {
        // Measured once from the ask side and used for both, which gives the two tables the same
        // column width.
        const int column = MeasureDepthColumn(pDC);
        DrawDepth(pDC, kAsk, m, column);
        DrawDepth(pDC, kBid, m, column);
    }
    // 6. Borders.
    {
        CPen pen(PS_SOLID, 1, SchemeColor(405));
        CPen* oldPen = pDC->SelectObject(&pen);
        CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
        // The bid frame is stretched to the edge of the ask area, covering the pixel that halving
        // an odd size leaves over.
        CRect bid = m_side[kBid].area;
        if (m_vertical) bid.bottom = m_side[kAsk].area.top;
        else bid.right = m_side[kAsk].area.left;
        pDC->Rectangle(&bid);
        pDC->Rectangle(&m_side[kAsk].area);
        pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
    }
    pDC->SetBkMode(oldMode);
    if (oldFont) pDC->SelectObject(oldFont);
}

void CTickBAOrderQueueWnd::DrawHeader(CDC* pDC, int side, const Metrics& m) {
    CStockKey* key = GetStockKey();
    const Side& s = m_side[side];
    if (!key || s.area.IsRectEmpty()) return;
    const CString tooNarrow = CStrUtil::LoadResourceString(kStrTooNarrow);
    // Title row.
    CRect title(s.area.left, s.area.top, s.area.right, s.area.top + m.title);
    pDC->FillSolidRect(&title, SchemeColor(399));
    CRect box = title;
    // The ask side, and both sides when stacked, have a bar or buttons at their right edge, so
    // that strip is kept out of the title and the best row.
    if (side == kAsk || m_vertical) box.right -= kBar;
    CString text = CStrUtil::LoadResourceString(kStrTitle[side]);
    if (side == kAsk) text = FitText(pDC, text, box.Width(), tooNarrow);
    pDC->SetTextColor(SchemeColor(92));
    DrawTextVCenter(pDC, text, box, 1);
    // Best row: label, price, volume, orders, average.
    CRect row(s.area.left, title.bottom, s.area.right, title.bottom + m.best);
    const int right = box.right;
    int x = row.left + 2;
    // Places the items from left to right, each as wide as its text plus 10. The last one is cut
    // to the space left, and items that start beyond the edge are dropped.
    auto item = [&](const CString& t, COLORREF colour) {
        if (x >= right) return;
        const int width = pDC->GetTextExtent(t).cx + 10;
        CRect cell(x, row.top, std::min(x + width, right), row.bottom);
        pDC->SetTextColor(colour);
        DrawTextVCenter(pDC, FitText(pDC, t, cell.Width(), tooNarrow), cell, 0);
        x = cell.right;
    };
    item(CStrUtil::LoadResourceString(kStrBestLabel[side]), SchemeColor(92));
    CString price;
    int priceField = kBestPrice[side];
    key->GetFieldString(priceField, price, 0);
    // When the bid has no price, the best ask price is shown in its place. The field changes along
    // with the text, so the colour is worked out from the price really shown.
    if (side == kBid && (price.IsEmpty() || price == "--")) {
        CString other;
        key->GetFieldString(27, other, 0);
        if (!other.IsEmpty()) {
            price = other;
            priceField = 27;
        }
    }
    item(price, PriceColour(key, priceField));
    CString volume;
    key->GetFieldString(kBestVolume[side], volume, 0);
    item(volume, SchemeColor(92));
    int n = static_cast<int>(s.cells.size());
    if (n == 0x7FFFFFFF || IsMissing(n)) n = 0;
    // A total sent with the record takes precedence over the number of cells, which may hold only
    // part of the queue and still contains removed orders until they expire.
    if (s.total != 0) n = s.total;
    CString orders;
    orders.Format("%d%s", n, CStrUtil::LoadResourceString(kStrOrders).GetString());
    item(orders, SchemeColor(92));
    const int v = key->GetField(kBestVolume[side]);
    CString average;
    // A best volume of 120 over 8 orders gives 15.00. No orders or a missing volume give 0.00 and
    // avoid dividing by zero.
    average.Format("%.2f%s", n != 0 && !IsMissing(v) ? static_cast<double>(v) / n : 0.0,
                   CStrUtil::LoadResourceString(kStrAverage).GetString());
    item(average, SchemeColor(92));
}

// A negative value holds the digits after the decimal point: -25 shows as 0.25 and -5 as 0.5. The
// scale is 10 to the number of digits.
CString CTickBAOrderQueueWnd::FormatVolume(int32_t v) {
    CString text;
    if (v >= 0) {
        text.Format("%ld", static_cast<long>(v));
        return text;
    }
    // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
    // bits.
    const long long w = -static_cast<long long>(v);
    int digits = 0;
    double scale = 1;
    for (long long t = w; t > 0; t /= 10) {
        ++digits;
        scale *= 10;
    }
    text.Format("%0.*f", digits, static_cast<double>(w) / scale);
    return text;
}

// Text that fits is returned as it is. Otherwise characters are taken off the end until the rest
// fits with "..." after it.
CString CTickBAOrderQueueWnd::FitText(CDC* pDC, const CString& text, int width, const CString& tooNarrow) {
    if (text.IsEmpty()) return text;
    const int full = pDC->GetTextExtent(text).cx;
    if (full <= width) return text;
    CString out;
    int cut = text.GetLength();
    while (cut > 0) {
        // Step back over one whole character (its continuation bytes first).
        --cut;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        out = text.Left(cut) + "...";
        if (pDC->GetTextExtent(out).cx <= width) break;
    }
    if (cut == 0) out = "...";
    const int probe = pDC->GetTextExtent(CString("國...")).cx;
    // If not even one wide character and the dots fit, the replacement text is used. With a probe
    // of 30 and a full width of 80, a width of 20 gets it; a text shorter than the probe is
    // measured against its own width instead.
    if (!tooNarrow.IsEmpty() && width < std::min(probe, full)) out = tooNarrow;
    return out;
}

// Fills just behind the text, at the right of the cell, so a highlight is as wide as the number
// and not as the column.
void CTickBAOrderQueueWnd::DrawCell(CDC* pDC, const CString& text, COLORREF textColour, COLORREF back,
                                    const CRect& cell, BOOL bold, BOOL strike) {
    CFont boldFont;
    CFont* old = nullptr;
    if (bold) {
        LOGFONT lf{};
        if (CFont* current = pDC->GetCurrentFont(); current && current->GetLogFont(&lf)) {
            lf.lfWeight = FW_BOLD;
            if (boldFont.CreateFontIndirect(&lf)) old = pDC->SelectObject(&boldFont);
        }
    }
    // Measured after the bold font is selected, so the fill and the strike line match the text as
    // drawn.
    const CSize size = pDC->GetTextExtent(text);
    CRect fill(std::max<int>(cell.left, cell.right - size.cx - 2), cell.top + 1, cell.right, cell.bottom);
    pDC->FillSolidRect(&fill, back);
    pDC->SetTextColor(textColour);
    pDC->SetBkMode(TRANSPARENT);
    DrawTextVCenter(pDC, text, cell, 2);
    if (strike) {
        CPen pen(PS_SOLID, 2, SchemeColor(383));
        CPen* oldPen = pDC->SelectObject(&pen);
        const int y = (fill.top + fill.bottom) / 2;
        pDC->MoveTo(fill.left, y);
        pDC->LineTo(fill.right, y);
        pDC->SelectObject(oldPen);
    }
    // The bold font is a local object and must be out of the DC before it is destroyed on return.
    if (old) pDC->SelectObject(old);
}

void CTickBAOrderQueueWnd::DrawChangeCallout(CDC* pDC, int x, int y, int left, int, const CString& label,
                                             const CString& value) {
    const CSize size = pDC->GetTextExtent(label + value);
    const int w = size.cx, h = size.cy;
    // The box normally extends to the left of its tip at (x, y). With x = 100 and a text 60 wide
    // it would reach 41; if the side starts at 50, it is turned to the right.
    const bool right = x - w + 1 < left;
    CRect box = right ? CRect(x - 4, y - h - 11, x + w + 5, y - 4) : CRect(x - w - 5, y - h - 11, x + 4, y - 4);
    POINT points[6];
    // Six points: the tip, then round the box and back. Each branch starts at the box corner near
    // the tip, so the outline does not cross itself. The box ends 4 pixels above y, which leaves
    // room for the tip.
    points[0] = {x, y};
    if (right) {
        points[1] = {x - 4, box.bottom};
        points[2] = {box.left, box.top};
        points[3] = {box.right, box.top};
        points[4] = {box.right, box.bottom};
        points[5] = {x + 4, box.bottom};
    } else {
        points[1] = {box.right, box.bottom};
        points[2] = {box.right, box.top};
        points[3] = {box.left, box.top};
        points[4] = {box.left, box.bottom};
        points[5] = {x - 4, box.bottom};
    }
    CBrush brush(SchemeColor(404));
    CPen pen(PS_SOLID, 1, SchemeColor(408));
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->Polygon(points, 6);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
    CRect text(box.left + 5, box.top + 4, box.right - 4, box.bottom - 3);
    pDC->SetTextColor(SchemeColor(409));
    DrawTextVCenter(pDC, label, text, 0);
    text.left += pDC->GetTextExtent(label).cx;
    DrawTextVCenter(pDC, value, text, 0);
}

// Drawing and hit testing both take their grid from here, so a click finds the cell that was
// painted there.
CTickBAOrderQueueWnd::CellGrid CTickBAOrderQueueWnd::GridOf(int side, const Metrics& m) {
    const Side& s = m_side[side];
    CellGrid g;
    g.left = s.area.left + m.margin;
    g.width = CellWidth(side);
    g.height = m.row;
    g.gridRight = s.area.right - kBar;
    // A side 400 wide with a margin of 16, a bar of 16 and cells of 40 gets (384 - 16) / 40 = 9
    // columns. It can be 0 or negative in a narrow side, which callers check.
    g.columns = g.width > 0 ? (g.gridRight - g.left) / g.width : 0;
    g.top = s.area.top + m.title + m.best;
    const int count = static_cast<int>(s.cells.size());
    g.shown = std::min(count, kMaxCells);
    // One place after the last cell is reserved for the "..." mark when more orders exist than are
    // shown, judged by the list or by the total sent with it.
    const bool more = count > kMaxCells || (count == kMaxCells && s.total > kMaxCells);
    g.last = g.shown + (more ? 1 : 0);
    // The scroll position counts rows: position 2 with 9 columns starts at cell 18.
    g.first = std::max(0, g.columns) * ScrollPosOf(side);
    return g;
}

void CTickBAOrderQueueWnd::DrawCells(CDC* pDC, int side, const Metrics& m) {
    Side& s = m_side[side];
    const CellGrid g = GridOf(side, m);
    // Set before the early return, so the depth table does not work with the rectangle of an
    // earlier paint.
    s.depth = CRect(s.area.left, g.top, std::max<int>(s.area.left, g.gridRight), s.area.bottom);
    if (g.columns <= 0 || s.area.IsRectEmpty()) return;
    int index = g.first;
    int y = g.top;
    const CString label = CStrUtil::LoadResourceString(kStrChange);
    struct Callout {
        int x, y;
        CString value;
    };
    std::vector<Callout> callouts;
    // Only rows that fit whole are drawn. HitTestCell applies the same rule.
    while (y + g.height <= s.area.bottom && index < g.last) {
        int x = g.left;
        for (int c = 0; c < g.columns && index < g.last; ++c, ++index, x += g.width) {
            CRect cell(x, y, x + g.width, y + g.height);
            // The place after the last shown cell has no entry in the list and must not be looked
            // up.
            if (index >= g.shown) {
                pDC->SetTextColor(SchemeColor(kCellColour[side]));
                CRect mark(cell.left, cell.top + 1, cell.right, cell.bottom - 1);
                DrawTextVCenter(pDC, "...", mark, 2);
                continue;
            }
            const COrderCell& o = s.cells[static_cast<size_t>(index)];
            const CString text = FormatVolume(o.volume);
            const COLORREF colour = SchemeColor(o.state == 3 ? 402 : kCellColour[side]);
            const COLORREF back = SchemeColor(o.state == 1 ? 403 : 20);
            DrawCell(pDC, text, colour, back, cell, o.volume > 499, o.state == 4);
            // Callouts are collected and drawn after the loop, because cells painted later would
            // cover them.
            if (o.state == 2)
                callouts.push_back({cell.right - pDC->GetTextExtent(text).cx / 2, cell.top, FormatVolume(o.change)});
        }
        y += g.height;
    }
    // Callouts over the cells they point at.
    for (const Callout& c : callouts) DrawChangeCallout(pDC, c.x, c.y, s.area.left, s.area.right, label, c.value);
    // The depth table begins where the cells stopped. When all cell rows are scrolled away, y is
    // still at the top of the grid, and the table moves up under the header.
    s.depth = CRect(s.area.left, y, std::max<int>(s.area.left, g.gridRight), s.area.bottom);
}

BOOL CTickBAOrderQueueWnd::HitTestCell(CPoint point, int& side, int& index) {
    side = -1;
    index = -1;
    if (!GetSafeHwnd()) return FALSE;
    CClientDC dc(this);
    const Metrics m = GetMetrics(&dc);
    for (int s = 0; s < 2; ++s) {
        const Side& area = m_side[s];
        if (area.area.IsRectEmpty() || !area.area.PtInRect(point)) continue;
        const CellGrid g = GridOf(s, m);
        // Points left of or above the grid are refused first, since integer division would round a
        // small negative offset to column or row 0.
        if (g.columns <= 0 || g.width <= 0 || point.x < g.left || point.y < g.top) return FALSE;
        const int column = (point.x - g.left) / g.width;
        const int row = (point.y - g.top) / g.height;
        // Only rows that are drawn whole hold cells.
        if (column >= g.columns || g.top + (row + 1) * g.height > area.area.bottom) return FALSE;
        const int at = g.first + row * g.columns + column;
        // Beyond the shown cells lie the "..." mark and empty places, and neither is an order.
        if (at >= g.shown) return FALSE;
        side = s;
        index = at;
        return TRUE;
    }
    return FALSE;
}

CString CTickBAOrderQueueWnd::BalloonTextAt(CPoint point) {
    int side = -1, index = -1;
    if (!HitTestCell(point, side, index)) return CString();
    const COrderCell& cell = m_side[side].cells[static_cast<size_t>(index)];
    CString text;
    // The resource string has to take a text, a whole number and a text in this order. The place
    // is counted from 1, while the index starts at 0.
    text.Format(CStrUtil::LoadResourceString(kStrBalloonOrder), CStrUtil::LoadResourceString(kStrTitle[side]).GetString(),
                index + 1, FormatVolume(cell.volume).GetString());
    return text;
}

int CTickBAOrderQueueWnd::MeasureDepthColumn(CDC* pDC) {
    CStockKey* key = GetStockKey();
    int widest = 0;
    for (int level = 2; level <= 10; ++level) {
        widest = std::max(widest, static_cast<int>(
                                      pDC->GetTextExtent(CStrUtil::LoadResourceString(kStrDepthLabel[kAsk] + level - 2)).cx));
        if (!key) continue;
        CString t;
        key->GetFieldString(DepthPriceField(kAsk, level), t, 0);
        widest = std::max(widest, static_cast<int>(pDC->GetTextExtent(t).cx));
        key->GetFieldString(DepthVolumeField(kAsk, level), t, 0);
        widest = std::max(widest, static_cast<int>(pDC->GetTextExtent(t).cx));
    }
    return widest;
}

void CTickBAOrderQueueWnd::DrawDepth(CDC* pDC, int side, const Metrics& m, int measured) {
    CStockKey* key = GetStockKey();
    const Side& s = m_side[side];
    if (!key || s.depth.IsRectEmpty()) return;
    // Each of the three columns gets at most a third of the width, so they fit side by side in a
    // narrow table.
    const int column = std::min(measured + 30, s.depth.Width() / 3);
    CVSContainer& c = side == kBid && m_vertical ? m_bidContainer : m_shared;
    const SCROLLINFO info = c.GetSafeHwnd() ? c.GetScrollInfo() : SCROLLINFO{};
    // The last nine rows of the range are the depth levels, so levels are skipped only once every
    // cell row has scrolled away. With nMax 12 and position 5, skip is 5 - 12 + 9 = 2, and the
    // table starts at level 4.
    const int skip = info.nMax >= 9 ? std::max(0, info.nPos - info.nMax + 9) : 0;
    if (skip >= 9) return;
    const CString tooNarrow = CStrUtil::LoadResourceString(kStrTooNarrow);
    int y = s.depth.top;
    // Stops at the first level that would not fit whole, so a queue that fills the area leaves no
    // table at all.
    for (int level = skip + 2; level <= 10 && y + m.row <= s.depth.bottom; ++level, y += m.row) {
        CRect label(s.depth.left + 4, y, s.depth.left + column, y + m.row);
        CRect price(label.right, y, label.right + column, y + m.row);
        CRect volume(price.right, y, price.right + column - 2, y + m.row);
        pDC->SetTextColor(SchemeColor(92));
        DrawTextVCenter(pDC, FitText(pDC, CStrUtil::LoadResourceString(kStrDepthLabel[side] + level - 2), label.Width(),
                                     tooNarrow),
                        label, 0);
        CString t;
        const int field = DepthPriceField(side, level);
        key->GetFieldString(field, t, 0);
        pDC->SetTextColor(PriceColour(key, field));
        DrawTextVCenter(pDC, FitText(pDC, t, price.Width(), tooNarrow), price, 2);
        key->GetFieldString(DepthVolumeField(side, level), t, 0);
        pDC->SetTextColor(SchemeColor(408));
        DrawTextVCenter(pDC, FitText(pDC, t, volume.Width(), tooNarrow), volume, 2);
    }
}
