// The news pane's headline ticker.
#include "panes/news/newsmarqueewnd.h"

#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "info/msghtmlbuilder.h"
#include "common/stock/newslists.h"
#include "info/newsmodedata.h"
#include "info/newswnds.h"
#include "pages/view/panewnd.h"
#include "panes/news/newspanewnd.h"

#include <algorithm>

namespace {

// Feeds, measures and draws the scrolling headline strip. Headlines wait in m_feed, filled from
// the pane's CNewsTitleList by ResetHeadlines and AddHeadlines; LoadItems and AppendItems take
// them out one at a time through NextItem, which builds and measures a new item. A click becomes a
// hit code, and OpenHeadlineAt passes the record stored in that item to the message builder.
// Settings, fonts and the headline source are looked up through the parent window at each use, so
// these lookups can give null and the code here has to cope with that.
constexpr int kBackground = 20;
constexpr int kText = 21;

} // namespace

// ---- item ----

void CNewsMarqueeItem::SetHeadline(const NewsMarqueeItem& headline, CDC* dc, CFontRef* font) {
    // Hours and minutes over "--:--": a short time text leaves dashes.
    m_time = "--:--";
    // Characters past the fourth are ignored, and the third and fourth skip the colon: "0935"
    // gives "09:35", "93" gives "93:--".
    const int digits = std::min(headline.TimeText.GetLength(), 4);
    for (int i = 0; i < digits; ++i)
        m_time.SetAt(i < 2 ? i : i + 1, headline.TimeText[i]);
    m_title = headline.Title;
    // Trailing blanks would widen the measured title; a title of blanks alone becomes empty and
    // takes no room.
    m_title.TrimRight();
    m_symbols = headline.SymbolsText;
    // The record stays with the item, so a click can open the story without going back to the
    // feed.
    m_record = headline.Record;
    Measure(dc, font, font);
}

// The rectangles are relative to the item's own origin. With a time 30 and a title 100 pixels
// wide, the time covers 20 to 50 and the title 50 to 160. Without a DC or either font the earlier
// rectangles stay; both texts are measured with font0.
void CNewsMarqueeItem::Measure(CDC* dc, CFontRef* font0, CFontRef* font1) {
    if (!dc || !font0 || !font1) return;
    CFont* old = dc->SelectObject(font0->GetFont());
    const CSize time = dc->GetTextExtent(m_time);
    const CSize title = m_title.IsEmpty() ? CSize(0, 0) : dc->GetTextExtent(m_title);
    // The 20 pixels before the time are a blank lead-in: GetWidth counts them, GetTextWidth does
    // not.
    m_timeRect = CRect(20, 0, 20 + time.cx, time.cy);
    // The title is centred in 10 pixels more than it needs: 5 on each side
    // part it from the time and from the next headline.
    const int extra = m_title.IsEmpty() ? 0 : 10;
    m_titleRect = CRect(m_timeRect.right, 0, m_timeRect.right + title.cx + extra, title.cy);
    if (old) dc->SelectObject(old);
}

// x and y shift the item's rectangles to their place on the strip. A part wholly outside clip is
// not drawn, and the DC gets its font, colour and background mode back.
void CNewsMarqueeItem::Draw(CDC* dc, CColorSet* scheme, RECT clip, int x, int y, int hoverPart, CFont* font0,
                            CFont*) {
    const COLORREF colour = scheme ? scheme->GetColor(kText) : RGB(255, 255, 255);
    CFont* old = font0 ? dc->SelectObject(font0) : nullptr;
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(colour);
    CRect time(m_timeRect), title(m_titleRect), meet;
    time.OffsetRect(x, y);
    title.OffsetRect(x, y);
    // DT_NOPREFIX keeps an ampersand in a headline from turning into an underline.
    constexpr UINT kCentred = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX;
    if (meet.IntersectRect(&time, &clip)) dc->DrawText(m_time, &time, kCentred);
    if (meet.IntersectRect(&title, &clip)) dc->DrawText(m_title, &title, kCentred);
    // Hovering over either part underlines both, from the start of the time to the end of the
    // title's rectangle.
    if (hoverPart == 1 || hoverPart == 2) {
        CPen pen(PS_SOLID, 1, colour);
        CPen* oldPen = dc->SelectObject(&pen);
        dc->MoveTo(time.left, time.bottom);
        dc->LineTo(title.right, time.bottom);
        // The pen has to leave the DC before it is destroyed at the end of this block.
        dc->SelectObject(oldPen);
    }
    dc->SetTextColor(oldColour);
    dc->SetBkMode(mode);
    if (old) dc->SelectObject(old);
}

// Gives 2 for the title, 1 for the time and 0 elsewhere, the lead-in included.
int CNewsMarqueeItem::HitTest(int x, int y) {
    const CPoint p(x, y);
    if (CRect(m_titleRect).PtInRect(p)) return 2;
    return CRect(m_timeRect).PtInRect(p) ? 1 : 0;
}

int CNewsMarqueeItem::GetWidth() {
    // A right edge of 0 means that the item was never measured; it then gets 20 times its height,
    // at least 200 pixels, so that its width is never 0.
    if (m_titleRect.right != 0) return m_titleRect.right;
    const int height = std::max({static_cast<int>(m_timeRect.bottom - m_timeRect.top),
                                 static_cast<int>(m_titleRect.bottom - m_titleRect.top), 10});
    return 20 * height;
}

RECT CNewsMarqueeItem::GetPartRect(int part) { return part == 1 ? m_titleRect : RECT{0, 0, 0, 0}; }

int CNewsMarqueeItem::GetTextWidth() { return std::max<int>(m_titleRect.right - m_timeRect.left, 0); }

CString CNewsMarqueeItem::GetToolTipText(int part) const {
    return part == 1 || part == 2 ? m_title : CString("無此 ToolTip");
}

// An item of another kind passes on only its base part. The rectangles are copied too, so the copy
// needs no new measuring.
void CNewsMarqueeItem::CopyFrom(const CMarqueeItem& other) {
    CMarqueeItem::CopyFrom(other);
    if (const auto* news = dynamic_cast<const CNewsMarqueeItem*>(&other)) {
        m_time = news->m_time;
        m_title = news->m_title;
        m_symbols = news->m_symbols;
        m_record = news->m_record;
        m_timeRect = news->m_timeRect;
        m_titleRect = news->m_titleRect;
    }
}

// ---- window ----

BEGIN_MESSAGE_MAP(CNewsMarqueeWnd, CMarqueeWnd)
    ON_WM_LBUTTONUP()
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CNewsMarqueeWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // The class has no background brush; EraseBackground fills the window instead.
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0);
    return CMarqueeWnd::PreCreateWindow(cs);
}

void CNewsMarqueeWnd::OnLButtonUp(UINT flags, CPoint point) {
    const int code = HitTest(point.x, point.y);
    if (code > 0) OpenHeadlineAt(code);
    CMarqueeWnd::OnLButtonUp(flags, point);
}

void CNewsMarqueeWnd::OnSize(UINT type, int cx, int cy) {
    CMarqueeWnd::OnSize(type, cx, cy);
    // The base class takes the new size first, then the items are measured again.
    for (int i = 0; i < m_segmentCount; ++i) MeasureSegment(i);
}

void CNewsMarqueeWnd::OnEmptyContextMenu(CWnd* parent, int screenX, int screenY) {
    if (auto* pane = dynamic_cast<CNewsPaneWnd*>(GetParent())) pane->ShowContextMenu(parent, screenX, screenY);
}

void CNewsMarqueeWnd::ApplySpeed() { ApplySpeedOf(Settings()); }

BOOL CNewsMarqueeWnd::RemeasureAll() {
    if (!Settings()) return FALSE;
    for (int i = 0; i < m_segmentCount; ++i) MeasureSegment(i);
    if (GetSafeHwnd()) Invalidate(FALSE);
    return TRUE;
}

BOOL CNewsMarqueeWnd::OpenHeadlineAt(int code) {
    // A hit code is part + 10 x item + 10000 x segment.
    if (code <= 0) return FALSE;
    // Code 20031 is segment 2, item 3, part 1. The part is not used: the time and the title open
    // the same story.
    const int segment = code / 10000, index = (code % 10000) / 10;
    if (segment >= m_segmentCount || index >= static_cast<int>(m_segments[segment].size())) return FALSE;
    auto* item = dynamic_cast<CNewsMarqueeItem*>(m_segments[segment][static_cast<size_t>(index)]);
    // An empty provider field marks an item without a story to open.
    if (!item || !item->m_record.provider[0]) return FALSE;
    CMsgHtmlBuilder* message = FindMsgHtmlBuilder(this);
    // While the builder is saving, the click is dropped and its message stays as it is.
    if (!message || message->IsSaving()) return FALSE;
    message->SetMessage(&item->m_record, BuildMsgSymbolLinks(item->m_symbols));
    return TRUE;
}

CNewsModeData* CNewsMarqueeWnd::Settings() const {
    auto* pane = dynamic_cast<CPaneWnd*>(GetParent());
    return pane ? dynamic_cast<CNewsModeData*>(pane->GetModeData(11)) : nullptr;
}

CNewsTitleList* CNewsMarqueeWnd::GetNewsSource() const {
    auto* link = dynamic_cast<CNewsPaneLink*>(GetParent());
    return link ? link->GetHeadlineList() : nullptr;
}

void CNewsMarqueeWnd::ResetHeadlines(CNewsTitleList* list) {
    // Only the feed starts afresh; items already on the strip stay until Clear removes them.
    m_feed.Reset();
    m_feed.Update(list);
}

void CNewsMarqueeWnd::AddHeadlines(CNewsTitleList* list) { m_feed.Update(list); }

void CNewsMarqueeWnd::Clear() {
    m_feed.Reset();
    ClearItems();
}

void CNewsMarqueeWnd::ApplySpeedOf(const CNewsModeData* settings) {
    if (!settings) return;
    const int speed = settings->GetSpeed();
    // Speeds 1, 2 and 3 become 0, 3 and 6; any other value leaves the present speed.
    if (speed >= 1 && speed <= 3) m_speed.SetSpeed((speed - 1) * 3);
}

// The caller owns the returned item; null means that the feed had nothing to give.
CNewsMarqueeItem* CNewsMarqueeWnd::NextItem() {
    NewsMarqueeItem next;
    if (!m_feed.PopFront(&next, GetNewsSource())) return nullptr;
    auto* item = new CNewsMarqueeItem;
    CClientDC dc(this);
    item->SetHeadline(next, &dc, GetItemFontRef(0));
    return item;
}

int CNewsMarqueeWnd::LoadItems(CMarqueeItemArray& items) {
    if (m_feed.GetPendingCount() == 0) return 0;
    CNewsMarqueeItem* item = NextItem();
    if (!item) return 0;
    // The old items go only once a new one is at hand, so a call that returns 0 leaves the array
    // untouched.
    DeleteItems(items);
    items.push_back(item);
    return 1;
}

void CNewsMarqueeWnd::AppendItems(CMarqueeItemArray& items) {
    // Unlike LoadItems this asks for the recent count, and it adds behind the items already there.
    if (m_feed.GetRecentCount() == 0) return;
    if (CNewsMarqueeItem* item = NextItem()) items.push_back(item);
}

CFont* CNewsMarqueeWnd::GetItemFont(int kind) {
    CFontRef* ref = GetItemFontRef(kind);
    return ref ? ref->GetFont() : nullptr;
}

CFontRef* CNewsMarqueeWnd::GetItemFontRef(int kind) {
    CNewsModeData* settings = Settings();
    return settings ? settings->GetFont(kind) : nullptr;
}

void CNewsMarqueeWnd::EraseBackground(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    CColorSet* scheme = Scheme();
    // Black without a colour set matches the white text that Draw falls back to.
    dc->FillSolidRect(&client, scheme ? scheme->GetColor(kBackground) : RGB(0, 0, 0));
}
