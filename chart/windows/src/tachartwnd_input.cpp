// CTAChartWnd: the mouse (area selection, border drag, title and caption
// hover), the keys, the scroll bar and the zoom commands.
#include "chart/tachartwnd.h"

#include "common/frame/framesymbolentry.h"
#include "common/base/appwnd.h"
#include "chart/tool.h"
#include "chart/toolmgr.h"
#include "common/paint/colorset.h"
#include "common/paint/symbolbartheme.h"
#include "common/symbol/symboleditbar.h"
#include "pages/view/paneservices.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"
#include "common/symbol/symbolinput.h"

#include "chart/symbolnewspanel.h"

#include "chart/taobj.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Zoom commands: narrower bars, wider bars, the default width.
constexpr UINT kZoomOut = 8552;
constexpr UINT kZoomIn = 8553;
constexpr UINT kZoomReset = 8554;

} // namespace

int CTAChartWnd::BorderAt(int x, int y) const {
    for (int i = 0; i < kMaxAreas - 1; ++i) {
        const RECT& a = m_rcArea[i];
        if (IsRectEmpty(&a)) continue;
        // The next shown area below this one.
        bool below = false;
        for (int k = i + 1; k < kMaxAreas; ++k)
            if (!IsRectEmpty(&m_rcArea[k])) below = true;
        if (!below) break;
        if (x >= a.left && x < a.right && y >= a.bottom && y < a.bottom + 2) return i;
    }
    return -1;
}

void CTAChartWnd::StartBorderDrag(int index) {
    if (index < 0 || index >= kMaxAreas - 1 || IsRectEmpty(&m_rcArea[index])) return;
    int next = index + 1;
    while (next < kMaxAreas && IsRectEmpty(&m_rcArea[next])) ++next;
    if (next >= kMaxAreas) return;
    SetCapture();
    // The chart and its children are brought up to date before the line
    // goes over them.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    UnionRect(&m_dragBounds, &m_rcArea[index], &m_rcArea[next]);
    RECT screen = m_dragBounds;
    ClientToScreen(&screen);
    ++screen.right;
    ++screen.bottom;
    ClipCursor(&screen);
    const RECT& a = m_rcArea[index];
    m_dragLine = RECT{a.left, a.bottom, a.right + 1, a.bottom + 2};
    m_dragBorder = index;
    m_dragging = TRUE;
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
    InvalidateRect(&m_dragLine, FALSE);
}

void CTAChartWnd::EndBorderDrag(BOOL commit) {
    if (!m_dragging) return;
    if (GetCapture() == this) ReleaseCapture();
    ClipCursor(nullptr);
    m_dragging = FALSE;
    InvalidateRect(&m_dragLine, FALSE);
    const int index = m_dragBorder;
    const RECT line = m_dragLine;
    m_dragBorder = -1;
    m_dragLine = RECT{};
    if (index < 0) {
        Invalidate(FALSE);
        return;
    }
    if (!commit) return;
    int next = index + 1;
    while (next < kMaxAreas && IsRectEmpty(&m_rcArea[next])) ++next;
    if (next >= kMaxAreas) return;
    RECT& a = m_rcArea[index];
    RECT& b = m_rcArea[next];
    if (a.bottom == line.top && b.top == line.top + 2) return;
    a.bottom = line.top;
    b.top = line.top + 2;
    if (m_areaSlot[next] == kTANewsSlot) {
        m_rcNews = b;
        PlaceNewsPanel(m_rcNews);
    }
    StoreAreaRatios();
    if (CTAChartHost* host = GetKChartPane()) host->SetPageModified(2);
    BOOL changed = FALSE;
    if (m_span > 0 && CalcCurrentTA(m_first, m_last)) {
        CalcChartInfo(TRUE, &changed);
        CalcLastBarRect();
    }
    // The value captions follow the areas' new heights.
    UpdateCrossInfo();
    RepaintNow();
}

void CTAChartWnd::SelectArea(int index) {
    KChartViewSettings* s = GetModeData();
    if (!s || index < 0 || index >= kMaxAreas || IsRectEmpty(&m_rcArea[index])) return;
    const int old = s->selectedArea;
    if (old >= 0 && old < kMaxAreas) InvalidateRect(&m_rcArea[old], FALSE);
    s->SetSelectedArea(index);
    InvalidateRect(&m_rcArea[index], FALSE);
    if (old != index)
        if (CTAChartHost* host = GetKChartPane()) host->OnChartSettingsWritten();
}

void CTAChartWnd::SelectNextArea(BOOL forward) {
    KChartViewSettings* s = GetModeData();
    if (!s || s->IsAreaMaximized() || m_areaTotal < 1) return;
    int area = s->selectedArea;
    for (int tries = 0; tries < m_areaTotal; ++tries) {
        area = (area + (forward ? 1 : m_areaTotal - 1)) % m_areaTotal;
        if (area == 0 && !s->IsMainChartShown()) continue;
        break;
    }
    SelectArea(area);
}

void CTAChartWnd::ToggleAreaMaximized() {
    KChartViewSettings* s = GetModeData();
    if (!s) return;
    const int selected = s->selectedArea;
    const int slot = selected > 0 && selected < kMaxAreas ? m_areaSlot[selected] : -1;
    if (slot == kTANewsSlot && !s->IsAreaMaximized()) return;
    if (s->IsAreaMaximized()) s->maximized = -1;
    else s->maximized = selected == 0 ? 0 : slot + 1;
    // The pane keeps the maximised area with its settings.
    if (CTAChartHost* host = GetKChartPane()) host->OnChartSettingsWritten();
    RECT client{};
    GetClientRect(&client);
    CalcLayout(client);
    CalcAreaRects(TRUE);
    UpdateCrossInfo();
    ApplyIndicators(GetStockKey(), s);
    UpdateScrollBar();
    RepaintNow();
}

// ---- scrolling ------------------------------------------------------------------------------------

BOOL CTAChartWnd::ScrollBars(int delta) {
    CStockKey* key = GetStockKey();
    if (!key || m_span == 0 || !m_engine->GetPriceSeries()) return FALSE;
    const int lo = m_scroll.nMin, hi = m_scroll.nMax, page = static_cast<int>(m_scroll.nPage);
    int first, last;
    if (delta < 0) {
        first = std::max(m_first + delta, lo);
        last = first + page - 1;
    } else {
        last = std::min(m_last + delta, hi);
        first = std::max(last - page + 1, 0);
    }
    if (first == m_first && last == m_last) return FALSE;
    m_first = first;
    m_last = last;
    const int total = GetTotalBars();
    if (!LoadWindowIntoEngine(key, m_last >= total - 1) || !RequestServerIndicators(key, GetModeData()) ||
        !CalcCurrentTA(m_first, m_last)) {
        m_span = 0;
        UpdateScrollBar();
        return TRUE;
    }
    BOOL changed = FALSE;
    CalcChartInfo(TRUE, &changed);
    CalcTimeAxisMarks(FALSE);
    m_span = std::max(m_capacity, m_future + m_blank + total);
    UpdateScrollBar();
    CalcLastBarRect();
    UpdateNewsQuery(FALSE);
    return TRUE;
}

BOOL CTAChartWnd::ScrollBy(int bars) {
    const BOOL moved = ScrollBars(bars);
    if (moved) RepaintNow();
    return moved;
}

void CTAChartWnd::OnHScroll(UINT code, UINT pos, CScrollBar*) {
    int delta = 0;
    switch (code) {
    case SB_LINELEFT:
    case SB_LEFT: delta = -1; break;
    case SB_LINERIGHT:
    case SB_RIGHT: delta = 1; break;
    case SB_PAGELEFT: delta = 1 - m_capacity; break;
    case SB_PAGERIGHT: delta = m_capacity - 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The distance to the thumb is covered in page steps while more
        // than a page remains (unless the window already sits at the end
        // it moves towards), then the rest.
        int rest = static_cast<int>(pos) - m_scroll.nPos;
        const int page = std::max(m_capacity - 1, 1);
        BOOL moved = FALSE;
        while (rest > page || rest < -page) {
            const bool atEnd = rest > 0 ? m_last >= m_scroll.nMax : m_first <= m_scroll.nMin;
            if (atEnd) break;
            const int step = rest > 0 ? page : -page;
            if (!ScrollBars(step)) {
                rest = 0;
                break;
            }
            moved = TRUE;
            rest -= step;
        }
        if (rest != 0 && ScrollBars(rest)) moved = TRUE;
        if (moved) RepaintNow();
        return;
    }
    default: return;
    }
    if (delta != 0 && ScrollBars(delta)) RepaintNow();
}

BOOL CTAChartWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // A drawing tool takes its keys first.
    if (RouteKeyDownToTool(key, repeat, flags)) return TRUE;
    KChartViewSettings* s = GetModeData();
    CTAChartHost* host = GetKChartPane();
    if (!s || !host) return FALSE;
    if (GetKeyState(VK_CONTROL) < 0 && (key == VK_RETURN || key == VK_UP)) {
        if (!host->RunMaximizeAreaCommand()) ToggleAreaMaximized();
        return TRUE;
    }
    // The news list takes Enter (open the selected item), Up and Down too.
    const BOOL newsUsed = m_newsPanel && !IsRectEmpty(&m_rcNews) ? m_newsPanel->OnKey(key) : FALSE;
    if (key == VK_RETURN || key == VK_SPACE) {
        if (!host->RunSelectAreaCommand(TRUE)) SelectNextArea(TRUE);
        return TRUE;
    }
    const int total = GetTotalBars();
    int delta;
    if (host->GetKeyBoardType() == 1) {
        switch (key) {
        case VK_END: delta = m_future + total - 1; break;
        case VK_HOME: delta = 1 - total - m_future; break;
        case VK_LEFT: delta = 1 - m_capacity; break;
        case VK_RIGHT: delta = m_capacity - 1; break;
        default: return newsUsed;
        }
    } else {
        switch (key) {
        case VK_PRIOR: delta = 1 - m_capacity; break;
        case VK_NEXT: delta = m_capacity - 1; break;
        case VK_LEFT: delta = -1; break;
        case VK_RIGHT: delta = 1; break;
        default: return newsUsed;
        }
    }
    if (delta != 0 && !host->RunScrollCommand(delta) && ScrollBars(delta)) RepaintNow();
    return TRUE;
}

// ---- zoom ------------------------------------------------------------------------------------------

void CTAChartWnd::OnZoomCommand(UINT id) {
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    if (!s || !key) return;
    const int total = GetTotalBars();
    auto need = [&] { return m_future + m_blank + total; };
    if (id == kZoomReset) {
        s->ResetZoom();
        LoadChart(key, GetFreq(), FALSE);
        UpdateScrollBar();
        RefreshToolValue();
        RefreshNews(FALSE);
    } else if (id == kZoomOut || id == kZoomIn) {
        if (id == kZoomOut) {
            if (m_capacity >= need()) return;
            s->NarrowerBarStep();
        } else {
            if (!s->WiderBarStep()) return;
            while (need() < CalcCapacity() && s->WiderBarStep()) {
            }
        }
        m_plotCapacity = m_capacity = CalcCapacity();
        m_blank = BlankSlotsFor(m_capacity);
        m_engine->SetRightMargin(m_blank);
        m_future = m_engine->GetMaxForwardBars(m_capacity, m_blank);
        if (m_capacity < need()) {
            m_span = need();
            m_last = std::min(m_last, m_span - 1);
            m_first = m_last - m_capacity + 1;
            if (m_first < 0) {
                m_last = m_capacity - 1;
                m_first = 0;
            }
        } else {
            m_span = m_capacity = std::max(need(), 1);
            m_first = 0;
            m_last = m_span - 1;
        }
        if (!LoadWindowIntoEngine(key, m_last >= total - 1) || !RequestAndCompute(key)) m_span = 0;
        UpdateScrollBar();
    } else {
        return;
    }
    if (CTAChartHost* host = GetKChartPane()) host->OnChartSettingsWritten();
    if (CWnd* pane = GetParent(); pane && pane->GetSafeHwnd()) pane->SetFocus();
    RepaintNow();
}

// ---- mouse -----------------------------------------------------------------------------------------

void CTAChartWnd::OnMouseMove(UINT flags, CPoint point) {
    // A drawing tool that tracks the mouse (it holds the capture) gets every move.
    bool routed = false;
    if (!m_dragging && GetCapture() == this) {
        if (RouteMouseToTool(WM_MOUSEMOVE, flags, point)) return;
        routed = true;
    }
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
    TrackMouseEvent(&tme);
    if (!m_dragging) m_borderHover = FALSE;
    KChartViewSettings* s = GetModeData();
    if (!s || PageDragging()) return;
    m_drMarks.OnMouseMove(point.x, point.y, s->showDR ? TRUE : FALSE);
    // The trade signals' balloon over the icon under the mouse.
    m_engine->OnSignalMouseMove(point.x, point.y, this);
    bool hand = false;
    if (!m_dragging) {
        int hit = -1;
        for (int area = 0; area < kMaxAreas && hit < 0; ++area) {
            const RECT& a = m_rcArea[area];
            if (IsRectEmpty(&a) || m_areaSlot[area] == kTANewsSlot) continue;
            RECT title{a.left, a.top, a.right - m_engine->GetScaleWidth(), std::min(a.top + CTAObj::kTitleHeight, a.bottom)};
            if (PtInRect(&title, point)) hit = area;
        }
        if (hit != m_hoverTitle) {
            InvalidateTitleOf(m_hoverTitle);
            m_hoverTitle = hit;
            InvalidateTitleOf(hit);
        }
        // The hand over a title that opens an indicator choice: not over the
        // main chart's title while it has no indicators.
        if (hit > 0 || (hit == 0 && !m_engine->GetMainIndicators().empty())) {
            ::SetCursor(TitleHandCursor());
            hand = true;
        }
    }
    OnCaptionHover(point);
    if (!m_borderHover) {
        if (hand) return;
        if (!m_dragging && !routed && RouteMouseToTool(WM_MOUSEMOVE, flags, point)) return;
        if (BorderAt(point.x, point.y) < 0) {
            if (!m_dragging) {
                ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
                return;
            }
        } else {
            m_borderHover = TRUE;
        }
    }
    if (m_dragging && GetCapture() != this) EndBorderDrag(FALSE);
    if (m_dragging) {
        // A figure being placed gives way to the border (the capture stays
        // the drag's).
        if (IsToolTracking()) {
            if (CToolMgr* mgr = GetToolMgr()) mgr->CancelTool(this);
            SetToolTracking(FALSE);
        }
        const int h = m_smallHeight;
        if (point.y > m_dragBounds.top + h && point.y < m_dragBounds.bottom - h) {
            InvalidateRect(&m_dragLine, FALSE);
            m_dragLine = RECT{m_dragBounds.left, point.y - 1, m_dragBounds.right + 1, point.y + 1};
            InvalidateRect(&m_dragLine, FALSE);
        }
        return;
    }
    ::SetCursor(::LoadCursor(nullptr, BorderAt(point.x, point.y) >= 0 ? IDC_SIZENS : IDC_ARROW));
}

void CTAChartWnd::OnCaptionHover(POINT point) {
    const BOOL hover = GetStockKey() && PtInRect(&m_captionRect, point) ? TRUE : FALSE;
    CTAChartHost* host = GetKChartPane();
    const BOOL active = host && host->IsActiveChartPane();
    const BOOL allowed = active && !host->IsSymbolBarSuppressed();
    if (hover) {
        if (!m_captionHover) SetTimer(kCaptionTimer, 600);
        if (allowed) {
            // The entry bar comes after its delay while the mouse stays.
            if (!m_symbolBarShown) {
                RefreshSymbolBar();
                ShowSymbolBar(TRUE, TRUE);
            }
        } else {
            m_symbolBarShown = FALSE;
        }
    } else {
        KillTimer(kCaptionTimer);
        if (active && !m_symbolBarShown) ShowSymbolBar(FALSE, FALSE);
    }
    if (hover == m_captionHover) return;
    m_captionHover = hover;
    InvalidateRect(&m_captionRect, FALSE);
    UpdateWindow();
}

void CTAChartWnd::RefreshSymbolBar() {
    KChartViewSettings* s = GetModeData();
    if (!s || !m_hWnd) return;
    EnsureFonts();
    if (!m_symbolBar || !m_symbolBar->GetSafeHwnd()) {
        auto bar = std::make_unique<CQVSymbolEditToolBar>();
        if (!bar->CreateToolBar(CQVSymbolEditToolBar::kStyle, this)) return;
        bar->SetPaintManager(new CSymbolBarTheme);
        bar->SetOwner(this);
        bar->CreateSymbolCombo(m_captionRect.right - m_captionRect.left);
        bar->HideBar(TRUE);
        m_symbolBar = std::move(bar);
    }
    CColorSet* colors = GetColorSet();
    // The shown symbol (a chart whose record names none shows its key's).
    CStockKey* key = GetStockKey();
    const CString symbol = s->symbol.IsEmpty() && key ? CString(key->GetID()) : s->symbol;
    // The text and the font only while this pane is the active one.
    const BOOL active = IsActivePane();
    if (active) m_symbolBar->SetSymbolText(symbol);
    if (colors) {
        // The title strip's background and text colours.
        m_symbolBar->SetBackColor(colors->GetColor(20));
        m_symbolBar->SetTextColor(colors->GetColor(21));
    }
    if (active) m_symbolBar->SetBarFont(m_titleFont.get());
    PlaceSymbolBar();
}

void CTAChartWnd::PlaceSymbolBar() {
    KChartViewSettings* s = GetModeData();
    if (!s || !m_symbolBar || !m_symbolBar->GetSafeHwnd() || !m_hWnd) return;
    RECT client{};
    GetClientRect(&client);
    InflateRect(&client, -2, -2);
    CStockKey* key = GetStockKey();
    const CString symbol = s->symbol.IsEmpty() && key ? CString(key->GetID()) : s->symbol;
    // As wide as the symbol text in the bar or the caption in the title's
    // font, whichever is wider.
    int width = m_symbolBar->GetTextWidth(symbol);
    if (m_titleFont) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CFont* old = dc.SelectObject(m_titleFont.get());
        const CString caption = GetSymbolCaption(symbol, CString(), s->showSymbolID ? TRUE : FALSE);
        width = std::max(width, static_cast<int>(dc.GetTextExtent(caption).cx));
        dc.SelectObject(old);
    } else {
        width = std::max(width, 100);
    }
    m_symbolBar->PlaceOverCaption(CRect(client.left, client.top, client.left + width, client.top), symbol);
    CRect placed;
    m_symbolBar->GetWindowRect(&placed);
    ScreenToClient(&placed);
    m_rcSymbolBar = placed;
    if (!m_symbolBarShown) m_symbolBar->HideBar(FALSE);
}

void CTAChartWnd::ShowSymbolBar(BOOL show, BOOL delayed) {
    if (!m_symbolBar || !m_symbolBar->GetSafeHwnd()) return;
    if (show) m_symbolBar->ShowDelayed(delayed, !delayed);
    else m_symbolBar->HideBar(TRUE);
}

LRESULT CTAChartWnd::OnSymbolBarDue(WPARAM, LPARAM) {
    CTAChartHost* host = GetKChartPane();
    if (!GetModeData() || !m_captionHover || !host || host->IsSymbolBarSuppressed()) return 0;
    m_symbolBarShown = TRUE;
    RefreshSymbolBar();
    RelayoutAll();
    if (IsActivePane()) ShowSymbolBar(TRUE, FALSE);
    return 1;
}

void CTAChartWnd::OnSymbolTyped(NMHDR*, LRESULT* result) {
    if (result) *result = 1;
    KChartViewSettings* s = GetModeData();
    CString symbol;
    if (!s || !ResolveSymbolBarText(m_symbolBar.get(), &symbol)) return;
    ShowSymbolBar(FALSE, FALSE);
    if (m_symbolBarShown) {
        m_symbolBarShown = FALSE;
        RelayoutAll();
    }
    CStockKey* key = GetStockKey();
    if (symbol.CompareNoCase(s->symbol) == 0 || (key && symbol.CompareNoCase(key->GetID()) == 0)) return;
    if (CWnd* pane = GetParent()) pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
    // The panes of the same sync group follow (a host that is no page pane
    // hands it to its linked panes).
    if (auto* pane = dynamic_cast<CPaneWnd*>(GetParent()))
        pane->SyncSymbol(symbol);
    else if (CTAChartHost* host = GetKChartPane())
        host->LinkChartSymbol(symbol, FALSE);
}

void CTAChartWnd::OnTimer(UINT_PTR id) {
    if (id != kCaptionTimer) return;
    POINT cursor{};
    GetCursorPos(&cursor);
    if (m_captionHover && WindowFromPoint(cursor) != this) {
        m_captionHover = FALSE;
        KillTimer(kCaptionTimer);
        InvalidateRect(&m_captionRect, FALSE);
        UpdateWindow();
    }
}

void CTAChartWnd::OnPaneActivate(BOOL) {
    // The entry bar that stood over this chart goes with the activation.
    if (!m_symbolBarShown) return;
    ShowSymbolBar(FALSE, FALSE);
    m_symbolBarShown = FALSE;
    RelayoutAll();
}

void CTAChartWnd::DetachSymbolBar(BOOL) {
    // Shown or hidden, the pane takes the bar away from its chart: a pending
    // show is cancelled too, and the title gets back the bar's room.
    const BOOL wasShown = m_symbolBarShown;
    m_symbolBarShown = FALSE;
    ShowSymbolBar(FALSE, FALSE);
    if (wasShown && GetSafeHwnd()) RelayoutAll();
}

void CTAChartWnd::OnMouseLeave() {
    if (m_hoverTitle >= 0) {
        InvalidateTitleOf(m_hoverTitle);
        m_hoverTitle = -1;
    }
    if (!RouteMouseToTool(WM_MOUSELEAVE, 0, POINT{-32767, -32767})) Default();
}

void CTAChartWnd::InvalidateTitleOf(int area) {
    if (area < 0 || area >= kMaxAreas || IsRectEmpty(&m_rcArea[area])) return;
    const RECT& a = m_rcArea[area];
    RECT title{a.left, a.top, a.right, std::min(a.top + CTAObj::kTitleHeight, a.bottom)};
    InvalidateRect(&title, FALSE);
}

BOOL CTAChartWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // While the page drags (links) its panes the page's cursor shows.
    if (auto* pane = dynamic_cast<CPaneWnd*>(GetParent()); pane && pane->ShowDragCursor())
        return TRUE;
    return CToolPaneBase::OnSetCursor(wnd, hitTest, message);
}

HCURSOR CTAChartWnd::TitleHandCursor() {
    // The hand of the colour preset; the system's where the preset has none.
    if (CColorSet* colors = GetColorSet())
        if (HCURSOR hand = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(colors->GetCursorResId())))
            return hand;
    return ::LoadCursor(nullptr, IDC_HAND);
}

BOOL CTAChartWnd::PageDragging() const {
    auto* pane = dynamic_cast<CPaneWnd*>(GetParent());
    HCURSOR cursor = nullptr;
    return pane && pane->GetDragCursor(&cursor) && cursor;
}

int CTAChartWnd::AreaAt(POINT point) const {
    for (int area = 0; area < kMaxAreas; ++area)
        if (!IsRectEmpty(&m_rcArea[area]) && PtInRect(&m_rcArea[area], point)) return area;
    return -1;
}

CString CTAChartWnd::CaptionSymbolAt(POINT point) const {
    KChartViewSettings* s = GetModeData();
    if (!s || !PtInRect(&m_captionRect, point)) return CString();
    CStockKey* key = GetStockKey();
    return s->symbol.IsEmpty() && key ? CString(key->GetID()) : s->symbol;
}

void CTAChartWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (!GetModeData()) return;
    SetFocus();
    // A click on the symbol caption hands the symbol to the page's linked panes.
    if (PtInRect(&m_captionRect, point)) {
        const CString symbol = CaptionSymbolAt(point);
        if (!symbol.IsEmpty())
            if (CTAChartHost* host = GetKChartPane()) host->LinkChartSymbol(symbol, FALSE);
        return;
    }
    if (BorderAt(point.x, point.y) < 0 && RouteMouseToTool(WM_LBUTTONDOWN, flags, point)) {
        SelectArea(AreaAt(point));
        return;
    }
    const int border = BorderAt(point.x, point.y);
    if (border >= 0) StartBorderDrag(border);
    SelectArea(AreaAt(point));
}

void CTAChartWnd::OnLButtonUp(UINT flags, CPoint point) {
    // A click anywhere takes the entry bar away (a pending one too).
    ShowSymbolBar(FALSE, FALSE);
    if (m_symbolBarShown) {
        m_symbolBarShown = FALSE;
        RelayoutAll();
    }
    if (m_dragging) {
        EndBorderDrag(TRUE);
        m_borderHover = FALSE;
        // The pane's data inspection window takes the new areas.
        if (CTAChartHost* host = GetKChartPane()) host->OnChartInspectChanged();
        return;
    }
    // A release on the chart changes the page (a figure may have been
    // placed or moved); then the drawing tools get it.
    if (!GetToolMgr()) return;
    if (CTAChartHost* host = GetKChartPane()) host->SetPageModified(1);
    RouteMouseToTool(WM_LBUTTONUP, flags, point);
}

BOOL CTAChartWnd::FigureAt(POINT point) {
    CPaneRecord* record = GetPaneData();
    CToolMgr* mgr = GetToolMgr();
    if (!record || !mgr) return FALSE;
    for (const ToolDrawObject& obj : *record->GetToolList()) {
        if (obj.kind == 0 || obj.kind == CToolMgr::kInspector) continue;
        std::shared_ptr<CTool> tool = mgr->GetTool(obj.kind);
        if (!tool) continue;
        ToolDrawObject copy = obj;
        POINT at = point;
        if (tool->HitTest(this, &at, &copy, FALSE, TRUE)) return TRUE;
    }
    return FALSE;
}

void CTAChartWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    // On the symbol caption: the symbol goes to the linked panes, and on a
    // page of several panes the main frame opens the symbol's page.
    if (GetStockKey() && PtInRect(&m_captionRect, point)) {
        const CString symbol = CaptionSymbolAt(point);
        CTAChartHost* host = GetKChartPane();
        if (symbol.IsEmpty() || !host) return;
        if (auto* pane = dynamic_cast<CPaneWnd*>(GetParent())) {
            pane->NotifyPageSymbol(symbol, TRUE, TRUE, CString(), -1);
            if (pane->HasSeveralAreas()) host->LinkChartSymbol(symbol, TRUE);
        } else {
            host->LinkChartSymbol(symbol, TRUE);
        }
        return;
    }
    StartBorderDrag(BorderAt(point.x, point.y));
    const int area = AreaAt(point);
    SelectArea(area);
    // On an indicator title (of a sub chart, or of the main chart when it
    // has indicators): the pane's indicator choice for the selected area.
    if (area >= 0 && m_areaSlot[area] != kTANewsSlot && GetParent()) {
        const RECT& a = m_rcArea[area];
        const RECT title{a.left, a.top, a.right - m_engine->GetScaleWidth(), std::min(a.top + CTAObj::kTitleHeight, a.bottom)};
        if (PtInRect(&title, point)) {
            if (area > 0 || !m_engine->GetMainIndicators().empty())
                GetParent()->PostMessage(WM_COMMAND, kChangeIndicatorCommand, 0);
        } else if (!FigureAt(point)) {
            // Elsewhere, off every figure, without a drawing tool: the data
            // inspector goes on or off.
            CToolMgr* mgr = GetToolMgr();
            const int tool = mgr ? mgr->GetCurrentToolID() : -1;
            if (tool == 0 || tool == CToolMgr::kInspector)
                GetParent()->PostMessage(WM_COMMAND, kInspectorToolCommand, 0);
        }
    }
    // Then the drawing tools (the select-and-edit tool opens a comment).
    CToolPaneBase::OnLButtonDblClk(flags, point);
}

void CTAChartWnd::OnRButtonDown(UINT flags, CPoint point) {
    if (RouteMouseToTool(WM_RBUTTONDOWN, flags, point)) return;
    SelectArea(AreaAt(point));
}

void CTAChartWnd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    if (!RouteKeyToTool(WM_KEYUP, key, repeat, flags)) Default();
}

void CTAChartWnd::OnCancelMode() {
    CancelToolMode();
    EndBorderDrag(FALSE);
}
