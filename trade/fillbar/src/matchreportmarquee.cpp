// The fill-report pane's scrolling strip.
#include "trade/fillbar/matchreportmarquee.h"

#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "pages/modes/matchreportmodedata.h"
#include "pages/view/panewnd.h"
#include "trade/fillbar/matchreportcolors.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"

#include <algorithm>

namespace {

constexpr int kMode = 14;
constexpr int kBackground = 20;
constexpr int kNoteText = 21;
constexpr int kLimitUpBack = 28;
constexpr int kLimitDownBack = 29;
constexpr int kMarkedText = 347;
constexpr int kLeadingGap = 50;
constexpr int kColumnGap = 5;
constexpr char kPriceMark[] = " *";
constexpr UINT kTextFlags = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX;
// The grids' column numbers, which pick the text colours.
enum : int { kTimeColumn = 1, kAccountColumn = 3, kKindColumn = 4, kNameColumn = 5, kSideColumn = 6,
             kPriceColumn = 7, kQtyColumn = 8 };

// The missing-price sentinel has to be ruled out before prices are compared: two absent prices
// would otherwise count as equal.
bool Present(int price) { return price != kMatchReportMissingPrice; }

// Measures in the given font and puts the DC's previous font back. Empty text gives 0 by 0, so an
// absent column adds neither width nor height.
CSize TextSize(CDC* dc, CFontRef* font, const CString& text) {
    if (text.IsEmpty()) return CSize(0, 0);
    CFont* old = dc->SelectObject(font->GetFont());
    const CSize size = dc->GetTextExtent(text);
    dc->SelectObject(old);
    return size;
}

// Places a column of `size` at x (after the gap when it has text); x moves
// to its right edge.
RECT Place(int& x, CSize size, BOOL hasText, int extraHeight = 0) {
    // With x = 100 and a text 30 wide the column spans 105 to 135 and x becomes 135. Without text
    // it is an empty rectangle at 100 and x stays put, so absent columns leave no double gaps.
    if (hasText) x += kColumnGap;
    const RECT r{x, 0, x + static_cast<int>(size.cx), static_cast<int>(size.cy) + extraHeight};
    x = r.right;
    return r;
}

} // namespace

// ---- item ----

int CMatchReportMarqueeItem::Height() const {
    // The floor of 10 keeps the height positive before Measure has run, which GetWidth relies on
    // for its fallback.
    int h = 10;
    for (const RECT* r : {&m_noteRect, &m_timeRect, &m_accountRect, &m_nameRect, &m_sideRect, &m_marketRect,
                          &m_priceRect, &m_qtyRect})
        h = std::max(h, static_cast<int>(r->bottom - r->top));
    return h;
}

// Lays the columns out left to right in item coordinates, with x carried from one Place call to
// the next, so the order of the calls is the order on the strip. Draw, HitTest and the width
// methods only read these rectangles; after a change of text or font they are stale until this
// runs again. A missing DC or font leaves them untouched.
void CMatchReportMarqueeItem::Measure(CDC* dc, CFontRef* font0, CFontRef* font1) {
    if (!dc || !font0 || !font1) return;
    CFontRef* text = font0;
    CFontRef* digits = font1;
    int x = kLeadingGap;
    const CSize time = TextSize(dc, digits, m_fill.timeText);
    m_timeRect = RECT{x, 0, x + static_cast<int>(time.cx), static_cast<int>(time.cy)};
    x = m_timeRect.right;
    m_accountRect = Place(x, TextSize(dc, digits, m_fill.accountText), !m_fill.accountText.IsEmpty());
    m_nameRect = Place(x, TextSize(dc, text, m_fill.symbolText), !m_fill.symbolText.IsEmpty());
    m_sideRect = Place(x, TextSize(dc, digits, m_fill.sideText), !m_fill.sideText.IsEmpty());
    m_marketRect = Place(x, TextSize(dc, digits, m_fill.reportText), !m_fill.reportText.IsEmpty());
    // The mark is measured together with the price, because Draw later cuts the mark's slot out of
    // this same rectangle.
    const CString price = HasPriceMark() ? m_fill.priceText + kPriceMark : m_fill.priceText;
    m_priceRect = Place(x, TextSize(dc, digits, price), !m_fill.priceText.IsEmpty());
    m_qtyRect = Place(x, TextSize(dc, digits, m_fill.quantityText), !m_fill.quantityText.IsEmpty());
    // The note must stay last: its right edge serves as the width of the whole item. Even an empty
    // note gets the current x as its right edge, so the width is right without one.
    m_noteRect = Place(x, TextSize(dc, text, m_fill.extraText), !m_fill.extraText.IsEmpty(), 5);
    // Takes the lowest bottom edge and gives it to the whole row. Draw centres vertically inside
    // each rectangle, so unequal heights would put the texts on different lines.
    int bottom = 0;
    for (RECT* r : {&m_noteRect, &m_timeRect, &m_accountRect, &m_nameRect, &m_sideRect, &m_marketRect,
                    &m_priceRect, &m_qtyRect})
        bottom = std::max(bottom, static_cast<int>(r->bottom));
    for (RECT* r : {&m_noteRect, &m_timeRect, &m_accountRect, &m_nameRect, &m_sideRect, &m_marketRect,
                    &m_priceRect, &m_qtyRect})
        r->bottom = bottom;
}

// Paints the measured columns with the item's origin at (x, y), skipping those outside clip. The
// rectangles come from Measure, and the DC's text colour and background mode are put back at the
// end.
void CMatchReportMarqueeItem::Draw(CDC* dc, CColorSet* scheme, RECT clip, int x, int y, int, CFont* font0,
                                   CFont* font1) {
    if (!dc) return;
    const int style = scheme ? scheme->GetStyle() : 0;
    auto colour = [&](int entry) { return scheme ? scheme->GetColor(entry) : RGB(255, 255, 255); };
    auto columnColour = [&](int column) {
        // A colour of 0 means the table has no entry of its own for this column, so the general
        // text colour is used. Black therefore can't be chosen through that table.
        const COLORREF c = MatchReportTextColor(style, column, m_fill.sideClass);
        return c != 0 ? c : colour(kNoteText);
    };
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->GetTextColor();
    auto draw = [&](const RECT& part, const CString& text, CFont* font, COLORREF c) {
        CRect r(part), meet;
        r.OffsetRect(x, y);
        // The intersection only decides whether to draw; the text is still laid out in its full
        // rectangle, so a half-visible column doesn't shift as it scrolls in.
        if (text.IsEmpty() || !meet.IntersectRect(&r, &clip)) return;
        CFont* old = font ? dc->SelectObject(font) : nullptr;
        dc->SetTextColor(c);
        dc->DrawText(text, &r, kTextFlags);
        if (old) dc->SelectObject(old);
    };
    draw(m_timeRect, m_fill.timeText, font1, columnColour(kTimeColumn));
    draw(m_accountRect, m_fill.accountText, font1, columnColour(kAccountColumn));
    draw(m_nameRect, m_fill.symbolText, font0, columnColour(kNameColumn));
    draw(m_sideRect, m_fill.sideText, font0, columnColour(kSideColumn));
    draw(m_marketRect, m_fill.reportText, font0, columnColour(kKindColumn));

    // The price doesn't go through the draw lambda because it may need a filled background and a
    // mark in a different colour.
    CRect price(m_priceRect), meet;
    price.OffsetRect(x, y);
    if (!m_fill.priceText.IsEmpty() && meet.IntersectRect(&price, &clip)) {
        CFont* old = font1 ? dc->SelectObject(font1) : nullptr;
        // The mark's slot at the right end only where the mark is measured
        // in: a price without a quantity keeps its whole rectangle.
        const int markWidth = HasPriceMark() ? dc->GetTextExtent(CString(kPriceMark)).cx : 0;
        // With a price rectangle from 200 to 260 and a mark 12 wide, the text gets 200 to 248 and
        // the mark 248 to 260. The font has to be selected before the mark is measured.
        CRect mark(price.right - markWidth, price.top, price.right, price.bottom);
        CRect textPart(price.left, price.top, mark.left, price.bottom);
        COLORREF c = columnColour(kPriceColumn);
        const int value = m_fill.price;
        // A fill at one of its two reference prices gets a coloured background and the marked text
        // colour. Zero and missing values are excluded first, so a fill without limits is never
        // highlighted. The first reference price wins if both match.
        if (Present(value) && value != 0 && Present(m_fill.refPrice1) && value == m_fill.refPrice1) {
            dc->FillSolidRect(&textPart, colour(kLimitUpBack));
            c = colour(kMarkedText);
        } else if (Present(value) && value != 0 && Present(m_fill.refPrice2) && value == m_fill.refPrice2) {
            dc->FillSolidRect(&textPart, colour(kLimitDownBack));
            c = colour(kMarkedText);
        }
        dc->SetTextColor(c);
        dc->DrawText(m_fill.priceText, &textPart, kTextFlags);
        if (HasPriceMark()) {
            // Back to the column colour: the mark lies outside the highlighted background, where
            // the marked text colour isn't meant to apply.
            dc->SetTextColor(columnColour(kPriceColumn));
            dc->DrawText(CString(kPriceMark), &mark, kTextFlags);
        }
        if (old) dc->SelectObject(old);
    }
    draw(m_qtyRect, m_fill.quantityText, font1, columnColour(kQtyColumn));
    draw(m_noteRect, m_fill.extraText, font0, colour(kNoteText));
    dc->SetTextColor(oldColour);
    dc->SetBkMode(mode);
}

// Only the name reacts to the pointer. Its part number 1 is what GetPartRect and GetToolTipText
// expect back; 0 means no part.
int CMatchReportMarqueeItem::HitTest(int x, int y) { return CRect(m_nameRect).PtInRect(CPoint(x, y)) ? 1 : 0; }

// An item not yet measured has a right edge of 0 and reports 20 times its height, at least 200, so
// the strip never gets a zero width.
int CMatchReportMarqueeItem::GetWidth() { return m_noteRect.right != 0 ? m_noteRect.right : 20 * Height(); }

RECT CMatchReportMarqueeItem::GetPartRect(int part) { return part == 1 ? m_nameRect : RECT{0, 0, 0, 0}; }

// The width without the leading gap. Before Measure this would be 0 - 50, hence the clamp to 0.
int CMatchReportMarqueeItem::GetTextWidth() { return std::max<int>(m_noteRect.right - kLeadingGap, 0); }

// Returns the symbol field, not the symbolText that is drawn on the strip.
CString CMatchReportMarqueeItem::GetToolTipText(int part) const {
    return part == 1 ? m_fill.symbol : CString("No ToolTip");
}

// The rectangles travel with the fill, so a copy can be drawn without measuring again. If the
// source is another kind of item, only the base part is copied.
void CMatchReportMarqueeItem::CopyFrom(const CMarqueeItem& other) {
    CMarqueeItem::CopyFrom(other);
    if (const auto* fill = dynamic_cast<const CMatchReportMarqueeItem*>(&other)) {
        m_fill = fill->m_fill;
        m_noteRect = fill->m_noteRect;
        m_timeRect = fill->m_timeRect;
        m_accountRect = fill->m_accountRect;
        m_nameRect = fill->m_nameRect;
        m_sideRect = fill->m_sideRect;
        m_marketRect = fill->m_marketRect;
        m_priceRect = fill->m_priceRect;
        m_qtyRect = fill->m_qtyRect;
    }
}

// ---- window ----

BEGIN_MESSAGE_MAP(CMatchReportMarqueeWnd, CMarqueeWnd)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

BOOL CMatchReportMarqueeWnd::Create(CWnd* parent, int id) { return CMarqueeWnd::Create(parent, id); }

// CS_DBLCLKS is needed for the window to receive double-click messages. A class name the caller
// has already set is kept.
BOOL CMatchReportMarqueeWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS);
    return CMarqueeWnd::PreCreateWindow(cs);
}

// The settings belong to the parent pane and are looked up on each call. The result is null when
// the parent isn't a pane or has no such mode data, so callers must check it.
CMatchReportModeData* CMatchReportMarqueeWnd::Settings() const {
    auto* pane = dynamic_cast<CPaneWnd*>(GetParent());
    return pane ? dynamic_cast<CMatchReportModeData*>(pane->GetModeData(kMode)) : nullptr;
}

// Store and items are emptied together; with only the items gone, the next load would bring the
// old reports back from the store.
void CMatchReportMarqueeWnd::Reset() {
    m_store.Clear();
    ClearItems();
    if (GetSafeHwnd()) Invalidate();
}

void CMatchReportMarqueeWnd::RemeasureAll() {
    for (int i = 0; i < m_segmentCount; ++i) MeasureSegment(i);
    if (GetSafeHwnd()) Invalidate();
}

// Maps the settings' speeds 1, 2 and 3 to 0, 3 and 6. A value outside that range leaves the
// current speed alone.
void CMatchReportMarqueeWnd::ApplySpeed() {
    CMatchReportModeData* settings = Settings();
    if (!settings) return;
    const int speed = settings->GetSpeed();
    if (speed >= 1 && speed <= 3) m_speed.SetSpeed((speed - 1) * 3);
}

// Only the store is updated here; the text reaches the strip when AppendItems next fills an item
// from it.
void CMatchReportMarqueeWnd::AddNotices(const CMatchReportMessage& message, IMatchReportSymbols* symbols) {
    m_store.AddMessage(message, symbols);
}

void CMatchReportMarqueeWnd::LoadFills(const CMatchReportRowStore& rows) { m_store.FillFromStore(rows); }

int CMatchReportMarqueeWnd::LoadItems(CMarqueeItemArray& items) {
    // the tape always has something to show: a report or the placeholder
    DeleteItems(items);
    AppendItems(items);
    return 1;
}

// Adds exactly one item, filled from the store's present contents. The array keeps the raw
// pointer, and LoadItems clears the array through DeleteItems before it adds a new one.
void CMatchReportMarqueeWnd::AppendItems(CMarqueeItemArray& items) {
    auto* item = new CMatchReportMarqueeItem;
    m_store.FillItems({item});
    items.push_back(item);
}

// Passes the click on in screen coordinates with this window as the source, so the pane's own
// handler shows the menu.
void CMatchReportMarqueeWnd::OnEmptyContextMenu(CWnd* parent, int screenX, int screenY) {
    if (parent)
        parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(screenX, screenY));
}

void CMatchReportMarqueeWnd::OnContextMenu(CWnd*, CPoint point) {
    // the pane's menu wherever the pointer is
    OnEmptyContextMenu(GetParent(), point.x, point.y);
}

CFont* CMatchReportMarqueeWnd::GetItemFont(int kind) {
    CFontRef* ref = GetItemFontRef(kind);
    return ref ? ref->GetFont() : nullptr;
}

CFontRef* CMatchReportMarqueeWnd::GetItemFontRef(int kind) {
    CMatchReportModeData* settings = Settings();
    return settings ? settings->GetFont(kind) : nullptr;
}

void CMatchReportMarqueeWnd::EraseBackground(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    CColorSet* scheme = Scheme();
    dc->FillSolidRect(&client, scheme ? scheme->GetColor(kBackground) : RGB(0, 0, 0));
}

// Splits a hit code into segment, index and a last digit that is dropped here: 20031 gives segment
// 2, index 3. Codes of 0 or below, and positions past the present contents, give null, so a code
// kept from before a reload is checked again.
CMatchReportMarqueeItem* CMatchReportMarqueeWnd::ItemAt(int code) const {
    if (code <= 0) return nullptr;
    const int segment = code / 10000, index = (code % 10000) / 10;
    if (segment >= m_segmentCount || index >= static_cast<int>(m_segments[segment].size())) return nullptr;
    return dynamic_cast<CMatchReportMarqueeItem*>(m_segments[segment][static_cast<size_t>(index)]);
}
