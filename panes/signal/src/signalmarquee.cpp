// The signal pane's ticker: message items and the window.
#include "panes/signal/signalmarquee.h"

#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "panes/signal/signalmodedata.h"
#include "panes/signal/signalpanewnd.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>

namespace {

constexpr int kBack = 20;
constexpr int kText = 21;
constexpr int kFlat = 27;
constexpr int kUp = 28;
constexpr int kDown = 29;
constexpr int kLimitUpBack = 31;
constexpr int kLimitDownBack = 33;
constexpr int kLimitUpText = 347;
constexpr int kLimitDownText = 348;
constexpr int kStartX = 50;
constexpr int kGap = 5;
constexpr UINT kFormat = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX;

COLORREF Colour(CColorSet* scheme, int entry) { return scheme ? scheme->GetColor(entry) : RGB(255, 255, 255); }

bool Meets(const RECT& r, int x, int y, const RECT& clip, CRect& placed)
{
    placed = r;
    placed.OffsetRect(x, y);
    CRect meet;
    return meet.IntersectRect(&placed, &clip) != FALSE;
}

} // namespace

// ---- item ----

int CSignalMarqueeItem::ItemHeight() const
{
    int h = 0;
    for (const RECT* r : {&m_timeRect, &m_captionRect, &m_priceRect, &m_changeRect, &m_messageRect})
        h = std::max<int>(h, r->bottom - r->top);
    return std::max(h, 10);
}

void CSignalMarqueeItem::Measure(CDC* dc, CFontRef* font0, CFontRef* font1)
{
    if (!dc || !font0 || !font1)
        return;
    int x = kStartX;
    auto place = [&](RECT& rect, CFontRef* font, const CString& text, bool gap, bool triangle) {
        CSize size = text.IsEmpty() ? CSize(0, 0) : font->CalcTextSize(dc, text);
        if (!text.IsEmpty()) {
            if (triangle)
                size.cx += size.cy + kGap;
            if (gap)
                x += kGap;
        }
        rect = RECT{x, 0, x + size.cx, size.cy};
        x = rect.right;
    };
    place(m_timeRect, font1, m_rec.timeText, false, false);
    place(m_captionRect, font0, m_rec.caption, true, false);
    place(m_priceRect, font1, m_rec.priceText, true, false);
    place(m_changeRect, font1, m_rec.changeText, true, true);
    place(m_messageRect, font0, m_rec.message, true, false);
    LONG bottom = 0;
    for (const RECT* r : {&m_timeRect, &m_captionRect, &m_priceRect, &m_changeRect, &m_messageRect})
        bottom = std::max(bottom, r->bottom);
    for (RECT* r : {&m_timeRect, &m_captionRect, &m_priceRect, &m_changeRect, &m_messageRect})
        r->bottom = bottom;
    m_rect = RECT{m_timeRect.left, 0, m_messageRect.right, bottom};
}

int CSignalMarqueeItem::HitTest(int x, int y)
{
    return !m_rec.caption.IsEmpty() && CRect(m_captionRect).PtInRect(CPoint(x, y)) ? 1 : 0;
}

int CSignalMarqueeItem::GetWidth()
{
    if (m_messageRect.right == 0)
        return 20 * ItemHeight();
    return m_messageRect.right;
}

RECT CSignalMarqueeItem::GetPartRect(int part) { return part == 1 ? m_captionRect : RECT{0, 0, 0, 0}; }

int CSignalMarqueeItem::GetTextWidth() { return std::max<int>(m_messageRect.right - m_timeRect.left, 0); }

CString CSignalMarqueeItem::GetToolTipText(int part) const
{
    return part == 1 ? m_rec.caption : CString("無此 ToolTip");
}

void CSignalMarqueeItem::CopyFrom(const CMarqueeItem& other)
{
    CMarqueeItem::CopyFrom(other);
    if (const auto* o = dynamic_cast<const CSignalMarqueeItem*>(&other)) {
        m_timeRect = o->m_timeRect;
        m_captionRect = o->m_captionRect;
        m_priceRect = o->m_priceRect;
        m_changeRect = o->m_changeRect;
        m_messageRect = o->m_messageRect;
        m_rec = o->m_rec;
    }
}

void CSignalMarqueeItem::Draw(CDC* dc, CColorSet* scheme, RECT clip, int x, int y, int hoverPart, CFont* font0,
                              CFont* font1)
{
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldBack = dc->GetBkColor();
    const COLORREF oldText = dc->SetTextColor(Colour(scheme, kText));
    CFont* oldFont = nullptr;
    auto select = [&](CFont* f) {
        if (!f)
            return;
        CFont* prev = dc->SelectObject(f);
        if (!oldFont)
            oldFont = prev;
    };
    CRect r;
    if (Meets(m_timeRect, x, y, clip, r)) {
        select(font1);
        dc->DrawText(m_rec.timeText, &r, kFormat);
    }
    if (Meets(m_captionRect, x, y, clip, r)) {
        select(font0);
        dc->SetTextColor(GetSymbolNameColor(m_rec.targetId, scheme));
        dc->DrawText(m_rec.caption, &r, kFormat);
        dc->SetTextColor(Colour(scheme, kText));
    }
    if (Meets(m_priceRect, x, y, clip, r)) {
        select(font1);
        const int price = m_rec.price;
        if (price > 0 && price == m_rec.limitUp) {
            dc->SetBkMode(OPAQUE);
            dc->SetBkColor(Colour(scheme, kLimitUpBack));
            dc->FillSolidRect(&r, Colour(scheme, kLimitUpBack));
            dc->SetTextColor(Colour(scheme, kLimitUpText));
        } else if (price > 0 && price == m_rec.limitDown) {
            dc->SetBkMode(OPAQUE);
            dc->SetBkColor(Colour(scheme, kLimitDownBack));
            dc->FillSolidRect(&r, Colour(scheme, kLimitDownBack));
            dc->SetTextColor(Colour(scheme, kLimitDownText));
        } else if (price != 0 && m_rec.ref != 0) {
            dc->SetTextColor(Colour(scheme, price < m_rec.ref ? kDown : price > m_rec.ref ? kUp : kFlat));
        } else {
            dc->SetTextColor(Colour(scheme, kFlat));
        }
        dc->DrawText(m_rec.priceText, &r, kFormat);
        dc->SetBkMode(TRANSPARENT);
        dc->SetBkColor(oldBack);
    }
    if (Meets(m_changeRect, x, y, clip, r)) {
        select(font1);
        const int side = r.Height();
        const CRect square(r.left, r.top, r.left + side, r.top + side);
        if (m_rec.changeSign > 0) {
            CDrawFunc::DrawTriangle(dc, square, TRUE, Colour(scheme, kUp));
            dc->SetTextColor(Colour(scheme, kUp));
        } else if (m_rec.changeSign < 0) {
            CDrawFunc::DrawTriangle(dc, square, FALSE, Colour(scheme, kDown));
            dc->SetTextColor(Colour(scheme, kDown));
        } else {
            dc->SetTextColor(Colour(scheme, kFlat));
        }
        CRect text = r;
        text.left += side + kGap;
        dc->DrawText(m_rec.changeText, &text, kFormat);
    }
    if (Meets(m_messageRect, x, y, clip, r)) {
        select(font0);
        dc->SetTextColor(m_rec.caption.IsEmpty() ? Colour(scheme, kText) : m_rec.colour);
        dc->DrawText(m_rec.message, &r, kFormat);
    }
    if (hoverPart == 1) {
        CRect c(m_captionRect);
        c.OffsetRect(x, y);
        CPen pen(PS_SOLID, 1, Colour(scheme, kText));
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(c.left, c.bottom - 1);
        dc->LineTo(c.right, c.bottom - 1);
        dc->SelectObject(old);
    }
    if (oldFont)
        dc->SelectObject(oldFont);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
    dc->SetBkMode(mode);
}

// ---- window ----

BEGIN_MESSAGE_MAP(CSignalMarqueeWnd, CMarqueeWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CONTEXTMENU()
    ON_WM_SIZE()
END_MESSAGE_MAP()

int CSignalMarqueeWnd::SpeedIndexOf(int speed)
{
    switch (speed) {
    case 1: return 0;
    case 2: return 3;
    case 3: return 6;
    default: return -1;
    }
}

CSignalPaneWnd* CSignalMarqueeWnd::Pane() const { return dynamic_cast<CSignalPaneWnd*>(GetParent()); }

CSignalModeData* CSignalMarqueeWnd::Settings() const
{
    if (CSignalModeData* own = m_source.GetModeData())
        return own;
    CSignalPaneWnd* pane = Pane();
    return pane ? pane->GetSignalModeData() : nullptr;
}

void CSignalMarqueeWnd::ApplySettings()
{
    CSignalPaneWnd* pane = Pane();
    m_source.SetModeData(pane ? pane->GetSignalModeData() : nullptr);
}

void CSignalMarqueeWnd::ApplySpeed()
{
    CSignalModeData* settings = Settings();
    const int index = settings ? SpeedIndexOf(settings->GetSpeed()) : -1;
    if (index >= 0)
        m_speed.SetSpeed(index);
}

void CSignalMarqueeWnd::Clear()
{
    m_source.Clear();
    ClearItems();
    if (GetSafeHwnd())
        Invalidate();
}

BOOL CSignalMarqueeWnd::OnQuote(int alert, int tick, int kind) { return m_source.AddFromTick(alert, Pane(), tick, kind); }

BOOL CSignalMarqueeWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS);
    return CMarqueeWnd::PreCreateWindow(cs);
}

void CSignalMarqueeWnd::RemeasureAll()
{
    for (int i = 0; i < m_segmentCount; ++i)
        MeasureSegment(i);
    if (GetSafeHwnd())
        Invalidate();
}

CSignalMarqueeItem* CSignalMarqueeWnd::MakeItem()
{
    auto* item = new CSignalMarqueeItem;
    m_source.FillItems({item});
    return item;
}

int CSignalMarqueeWnd::LoadItems(CMarqueeItemArray& items)
{
    CSignalMarqueeItem* item = MakeItem();
    DeleteItems(items);
    items.push_back(item);
    return 1;
}

void CSignalMarqueeWnd::AppendItems(CMarqueeItemArray& items) { items.push_back(MakeItem()); }

void CSignalMarqueeWnd::OnEmptyContextMenu(CWnd*, int screenX, int screenY)
{
    if (CSignalPaneWnd* pane = Pane())
        pane->ShowPaneMenu(CPoint(screenX, screenY));
}

CFont* CSignalMarqueeWnd::GetItemFont(int kind)
{
    CFontRef* ref = GetItemFontRef(kind);
    return ref ? ref->GetFont() : nullptr;
}

CFontRef* CSignalMarqueeWnd::GetItemFontRef(int kind)
{
    CSignalModeData* settings = Settings();
    return settings ? settings->GetFont(kind) : nullptr;
}

void CSignalMarqueeWnd::EraseBackground(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, Colour(Scheme(), kBack));
}

CSignalMarqueeItem* CSignalMarqueeWnd::CaptionItemAt(CPoint point)
{
    const int code = HitTest(point.x, point.y);
    if (code % 10 != 1)
        return nullptr;
    const int segment = code / 10000;
    const size_t index = static_cast<size_t>((code % 10000) / 10);
    if (segment >= m_segmentCount || index >= m_segments[segment].size())
        return nullptr;
    return dynamic_cast<CSignalMarqueeItem*>(m_segments[segment][index]);
}

void CSignalMarqueeWnd::OnLButtonDown(UINT flags, CPoint point)
{
    CSignalMarqueeItem* item = CaptionItemAt(point);
    CSignalPaneWnd* pane = Pane();
    if (item && pane) {
        pane->NotifyPageSymbol(item->GetRecord().targetId, 0, 1, CString(), -1);
        return;
    }
    CMarqueeWnd::OnLButtonDown(flags, point);
}

void CSignalMarqueeWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    CSignalMarqueeItem* item = CaptionItemAt(point);
    CSignalPaneWnd* pane = Pane();
    if (item && pane) {
        pane->NotifyPageSymbol(item->GetRecord().targetId, 1, 1, CString(), -1);
        return;
    }
    // Elsewhere a double click presses (or starts a drag) like a single one.
    CMarqueeWnd::OnLButtonDown(flags, point);
}

void CSignalMarqueeWnd::OnContextMenu(CWnd*, CPoint point)
{
    CPoint client = point;
    ScreenToClient(&client);
    CSignalPaneWnd* pane = Pane();
    if (!pane)
        return;
    if (CSignalMarqueeItem* item = CaptionItemAt(client)) {
        const CString id = item->GetRecord().targetId;
        pane->ShowSymbolMenu(point, id);
        return;
    }
    OnEmptyContextMenu(pane, point.x, point.y);
}

void CSignalMarqueeWnd::OnSize(UINT type, int cx, int cy)
{
    CMarqueeWnd::OnSize(type, cx, cy);
    RemeasureAll();
}
