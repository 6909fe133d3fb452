// The company-profile view and its quote strip.
#include "info/f10profileview.h"

#include "info/baseattrview.h"

#include "pages/records/pageurl.h"
#include "pages/view/pagedocument.h"
#include "pages/view/qvview.h"
#include "common/menu/menuconfig_text.h"
#include "common/frame/framepages.h"
#include "common/frame/framesymbolentry.h"
#include "common/menu/menuconfig.h"
#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "common/paint/colorset.h"
#include "common/paint/dccopy.h"
#include "common/paint/fieldcolor.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "common/paint/texthelpers.h"
#include "common/base/sysparam.h"
#include "resources/strings.h"

#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "ridaravir/drawfunc.h"
#include "web/qvhtmlctrl.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cstring>

// Shows a company's profile page in a browser control, under a one-line quote strip when a
// document owns the view, and without the strip when a pane hosts it. Addresses travel in two
// forms: documents hold the "http-F10" form with a list id after a bar, while the browser gets
// plain http without the list. Load and SetProfileSymbol both subscribe a stock key first, because
// the availability test and the strip read that key, and only then navigate or show the
// not-available page. The list id taken out of addresses is kept in one static string shared by
// every profile view, and stepping through symbols walks that list. The strip draws, hit-tests and
// lays out its cells afresh from the key each time, so a change of quote or font needs only an
// invalidate.
IMPLEMENT_DYNCREATE(CF10ProfileView, CHtmlViewWnd)

namespace {

// The profile form of an address marks only its own scheme: "http" at its
// start becomes "http-F10" (and back); addresses in its query stay as they
// are.
void MarkF10Scheme(CString& address)
{
    if (address.Left(4).CompareNoCase("http") == 0 && address.Find("-F10") != 4)
        address.Insert(4, "-F10");
}

void UnmarkF10Scheme(CString& address)
{
    if (address.Left(8).CompareNoCase("http-F10") == 0)
        address.Delete(4, 4);
}

constexpr UINT kStrNotAvailable = 42068;
constexpr UINT kStrProfileTitle = 58401;
constexpr UINT kStrWebPage = 40000;
constexpr UINT kStrAddToList = 40031;
// Base of the label strings: CellText adds half the cell number, so cell 2 loads 42061 and cell 4
// loads 42062.
constexpr UINT kStrFirstLabel = 42060;
constexpr int kTypedProfileUrl = 8;
// The smallest int, used as the mark of a field without a value. It is negative, so it has to be
// compared before any test of sign.
constexpr int kMissing = static_cast<int>(0x80000000);

CColorSet* SchemeOf(CWnd* wnd)
{
    return GetColorSetOfWnd(wnd);
}

COLORREF Entry(CColorSet* scheme, int entry)
{
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

} // namespace

// ---------------------------------------------------------------- quote strip

const int CBaseAttrWnd::kCellFields[7] = {2, 47, 48, 78, 79, 51, 52};

// WM_MOUSELEAVE arrives only because OnMouseMove asks for it through TrackMouseEvent.
BEGIN_MESSAGE_MAP(CBaseAttrWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_LBUTTONDOWN()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CBaseAttrWnd::CBaseAttrWnd() = default;
CBaseAttrWnd::~CBaseAttrWnd() = default;

// Finds the key through the parent window. The result is null when the parent is not a
// CBaseAttrViewWnd or has no key, and the drawing and mouse code treats null as an empty strip.
CStockKey* CBaseAttrWnd::GetStockKey()
{
    auto* view = dynamic_cast<CBaseAttrViewWnd*>(GetParent());
    return view ? view->GetKey() : nullptr;
}

CFontSet* CBaseAttrWnd::GetFonts()
{
    auto* view = dynamic_cast<CBaseAttrViewWnd*>(GetParent());
    return view ? &view->GetFontSet() : nullptr;
}

// Chooses the background colour entry of the price cell. The guards against kMissing keep a
// missing price from matching a missing limit. The lower limit is tested last, so it wins if both
// limits equal the price.
int CBaseAttrWnd::PriceBackgroundEntry(int price, int limitUp, int limitDown)
{
    int entry = 20;
    if (limitUp != kMissing && price == limitUp)
        entry = 31;
    if (limitDown != kMissing && price == limitDown)
        entry = 33;
    return entry;
}

int CBaseAttrWnd::ChangeEntry(int change)
{
    // A missing change is the smallest int and would pass for a fall below, so it shares the
    // neutral entry with zero.
    if (change == kMissing || change == 0)
        return 21;
    return change > 0 ? 28 : 29;
}

CString CBaseAttrWnd::GetCaption()
{
    CStockKey* key = GetStockKey();
    return key ? GetSymbolCaption(key->GetID(), CString(), FALSE, FALSE) : CString();
}

// Cell 0 is the caption, even cells are labels and odd cells are values. Layout and drawing both
// take their text from here, so the measured widths match what is drawn.
CString CBaseAttrWnd::CellText(int cell)
{
    if (cell == 0)
        return GetCaption();
    if (cell % 2 == 0)
        return CStrUtil::LoadResourceString(kStrFirstLabel + cell / 2);
    CStockKey* key = GetStockKey();
    if (!key)
        return CString();
    // Odd cells map onto the field table by (cell + 1) / 2: cell 1 reads entry 1, field 47, and
    // cell 3 reads entry 2, field 48. Entry 0 is not reached, since cell 0 has returned its
    // caption above.
    const int field = kCellFields[(cell + 1) / 2];
    CString text;
    key->GetFieldString(field, text, 0);
    if (field == FID_VOLUME || field == FID_TOTAL_VOLUME) {
        CString unit;
        GetQuantityUnitText(key, &unit);
        text += unit;
    }
    return text;
}

// Gives the rectangle of the name, which is also the hot area for hover, click and menu. It is
// empty without a DC, font or key, and an empty rectangle contains no point, so the mouse handlers
// need no extra test for that.
CRect CBaseAttrWnd::GetNameRect(CDC* pDC)
{
    CFontSet* fonts = GetFonts();
    CFontRef* font = fonts ? fonts->GetFont(0) : nullptr;
    if (!pDC || !font || !GetStockKey())
        return CRect();
    // The height comes from a fixed full-height glyph rather than the caption, so the row stays
    // equally high whatever letters the name has.
    const CSize glyph = font->CalcTextSizeCached(pDC, "國");
    const CSize caption = font->CalcTextSize(pDC, GetCaption());
    return CRect(3, 3, 3 + caption.cx, 3 + glyph.cy);
}

void CBaseAttrWnd::LayoutCells(CDC* pDC, CRect* cells)
{
    // Emptied before the early return, so the caller never reads stale rectangles when there is no
    // key or font.
    for (int i = 0; i < kCellCount; ++i)
        cells[i].SetRectEmpty();
    CFontSet* fonts = GetFonts();
    CFontRef* font = fonts ? fonts->GetFont(0) : nullptr;
    if (!pDC || !font || !GetStockKey())
        return;
    cells[0] = GetNameRect(pDC);
    // The name stands as far from the time as every cell from the next: at
    // 3 pixels its last glyph and the time's first read as one word.
    int left = cells[0].right + kCellGap;
    // Each cell starts where the one before it ended plus the gap, so a longer value pushes
    // everything to its right along. Top and bottom are those of the name.
    for (int i = 1; i < kCellCount; ++i) {
        const CSize size = font->CalcTextSize(pDC, CellText(i));
        cells[i] = CRect(left, cells[0].top, left + size.cx, cells[0].bottom);
        left = cells[i].right + kCellGap;
    }
}

int CBaseAttrWnd::ShownCellCount(const CRect* cells, int right)
{
    // The name always; then every cell up to the first that runs past the
    // right edge, and a label only together with its value.
    int shown = 1;
    while (shown < kCellCount && cells[shown].right <= right)
        ++shown;
    // An odd count above 1 ends on a label whose value did not fit. With cells 0 to 2 fitting and
    // cell 3 too wide, shown is 3 and drops to 2, leaving the name and cell 1.
    if (shown < kCellCount && shown % 2 == 1 && shown > 1)
        --shown;
    return shown;
}

// Draws the whole strip into the given DC. OnPaint uses it for its buffer and, failing that, for
// the window itself; DrawContent uses it for print, so it must not rely on a paint message being
// under way.
void CBaseAttrWnd::DrawStrip(CDC* pDC, const CRect& client)
{
    CColorSet* scheme = SchemeOf(this);
    pDC->FillSolidRect(client, Entry(scheme, 20));
    CStockKey* key = GetStockKey();
    CFontSet* fonts = GetFonts();
    CFontRef* font = fonts ? fonts->GetFont(0) : nullptr;
    if (!key || !font)
        return;
    CRect cells[kCellCount];
    LayoutCells(pDC, cells);
    const int shown = ShownCellCount(cells, client.right);
    CFont* old = pDC->SelectObject(font->GetFont());
    // Opaque mode makes DrawText fill behind the glyphs with the background colour, which is how
    // the price cell gets its limit highlight.
    pDC->SetBkMode(OPAQUE);
    for (int i = 0; i < shown; ++i) {
        const CString text = CellText(i);
        COLORREF colour = Entry(scheme, 21);
        int background = 20;
        if (i == 0) {
            colour = GetSymbolNameColor(key->GetID(), scheme);
        } else if (i == 3) {
            const int price = key->GetField(FID_PRICE);
            colour = GetQuoteFieldColor(this, scheme, key, FID_PRICE, price, nullptr, text);
            // A price shown as "--" keeps the plain background, whatever number the field holds.
            if (text != "--")
                background = PriceBackgroundEntry(price, key->GetField(FID_LIMIT_UP), key->GetField(FID_LIMIT_DOWN));
        } else if (i == 5) {
            colour = Entry(scheme, ChangeEntry(key->GetField(FID_CHANGE)));
        } else if (i == 7) {
            colour = GetChangeColor(key, scheme);
        }
        // Set again for each cell because FillSolidRect, used for the strip and for the hover
        // line, changes the DC's background colour.
        pDC->SetBkColor(Entry(scheme, background));
        pDC->SetTextColor(colour);
        CRect cell = cells[i];
        pDC->DrawText(text, &cell, DT_SINGLELINE | DT_VCENTER);
        // The hover mark is a one-pixel line along the bottom of the name, in the name's own
        // colour.
        if (i == 0 && m_bHover)
            pDC->FillSolidRect(CRect(cell.left, cell.bottom - 1, cell.right, cell.bottom), colour);
    }
    pDC->SetTextColor(Entry(scheme, 21));
    pDC->SelectObject(old);
}

void CBaseAttrWnd::OnPaint()
{
    // The CPaintDC has to be constructed even when nothing is drawn: it validates the update
    // region, and without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect clip;
    dc.GetClipBox(&clip);
    if (clip.IsRectEmpty())
        return;
    CRect client;
    GetClientRect(&client);
    // One buffer for every strip; a print preview of the active view asks
    // for the preview kind of bitmap.
    static CMemDC buffer;
    CDC* mem = buffer.GetDC(client.Size(), GetActiveViewPrintState(this) == 0);
    // Without a buffer the strip is drawn straight to the window, which may flicker but still
    // shows the quote.
    if (!mem) {
        DrawStrip(&dc, client);
        return;
    }
    // The full strip is drawn into the buffer, since that bitmap is shared and may hold another
    // strip's picture. Only the clipped part is then copied to the screen.
    DrawStrip(mem, client);
    dc.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

void CBaseAttrWnd::OnMouseMove(UINT, CPoint point)
{
    // A leave request is used up once it fires, so it is renewed on each move. Without it the
    // underline would stay after the pointer has left the strip.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
    ::TrackMouseEvent(&track);
    CClientDC dc(this);
    const CRect name = GetNameRect(&dc);
    const BOOL hover = name.PtInRect(point);
    // Repaints only when the pointer crosses the edge of the name, not on each move.
    if (hover != m_bHover) {
        m_bHover = hover;
        InvalidateRect(name, FALSE);
    }
}

LRESULT CBaseAttrWnd::OnMouseLeave(WPARAM, LPARAM)
{
    if (m_bHover) {
        m_bHover = FALSE;
        CClientDC dc(this);
        InvalidateRect(GetNameRect(&dc), FALSE);
    }
    return 0;
}

void CBaseAttrWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    CClientDC dc(this);
    CStockKey* key = GetStockKey();
    // A click on the name opens the frame's symbol input with the current symbol. The click goes
    // on to CWnd in either case.
    if (key && GetNameRect(&dc).PtInRect(point)) {
        if (auto* main = dynamic_cast<IFrameSymbolEntry*>(GetMainFrameOfWnd(this)))
            main->ShowSymbolInputStr(key->GetID(), FALSE, 0, -1);
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CBaseAttrWnd::OnContextMenu(CWnd*, CPoint point)
{
    CPoint local = point;
    ScreenToClient(&local);
    CClientDC dc(this);
    const CRect name = GetNameRect(&dc);
    CStockKey* key = GetStockKey();
    if (!key || !name.PtInRect(local))
        return;
    CWnd* mainWnd = GetMainFrameOfWnd(this);
    auto* main = dynamic_cast<IFrameSymbolEntry*>(mainWnd);
    if (!main)
        return;
    // The symbol's own menu, with the item that adds it to a symbol list.
    std::unique_ptr<CMenu> menu(main->CreateSymbolMenuFor(key));
    if (!menu)
        return;
    // The frame is told the symbol before the menu opens, so it is in place when a chosen command
    // is sent below.
    main->SetCurrentSymbolText(key->GetID());
    menu->AppendMenu(MF_STRING, 6118, CStrUtil::LoadResourceString(kStrAddToList));
    CPoint at(name.left, name.bottom);
    ClientToScreen(&at);
    // TPM_RETURNCMD hands back the chosen command instead of sending it, and zero if the menu was
    // dismissed. That lets the code below choose the window that receives it.
    const UINT cmd = CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, mainWnd);
    menu.reset();
    // The add-to-list command goes to the parent, which holds the key; the other commands belong
    // to the main frame, and zero sends nothing.
    if (cmd == 6118 && GetParent())
        GetParent()->SendMessage(WM_COMMAND, cmd, 0);
    else if (cmd)
        mainWnd->SendMessage(WM_COMMAND, cmd, 0);
}

// The base class looks for a CBaseAttrViewWnd as parent, which the profile view is not shown to
// be, so this strip asks the view it was created with for both key and fonts.
CStockKey* CF10QuoteWnd::GetStockKey() { return m_pView ? m_pView->GetKey() : nullptr; }
CFontSet* CF10QuoteWnd::GetFonts() { return m_pView ? &m_pView->GetFontSet() : nullptr; }

// ---------------------------------------------------------------- address forms

CString& CF10ProfileView::ProfileListId()
{
    static CString list;
    return list;
}

// Cuts the follow mark and whatever comes after it, so "12;SetSymbolToDoc" becomes "12".
// FollowsDocSymbol must therefore look at an address before the list id is taken out.
void CF10ProfileView::NormaliseListId(CString& listId)
{
    const int at = listId.Find(";SetSymbolToDoc");
    if (at >= 0)
        listId = listId.Left(at);
}

// Moves the list id from the address into the shared string. In "@symbolid=700|12&@funcid=3" the
// id is "12" and "@symbolid=700&@funcid=3" is left. A bar with no '&' after it is not touched
// here; ExtractSymbolAndList deals with that case.
void CF10ProfileView::ExtractListId(CString& address)
{
    const int bar = address.Find('|');
    if (bar < 0)
        return;
    const int amp = address.Find('&', bar);
    if (amp < 0)
        return;
    CString listId = address.Mid(bar + 1, amp - bar - 1);
    NormaliseListId(listId);
    // An empty list part is still removed from the address, but the shared id keeps its former
    // value.
    if (!listId.IsEmpty())
        ProfileListId() = listId;
    address.Delete(bar, amp - bar);
}

void CF10ProfileView::ToWebForm(CString& address)
{
    if (address.IsEmpty())
        return;
    // The list is taken out before "amp;" is dropped. Either spelling of the separator starts with
    // '&', so the search for the end of the list works on both, and "&amp;" is reduced to "&"
    // afterwards.
    UnmarkF10Scheme(address);
    ExtractListId(address);
    if (address.Find("amp;") >= 0)
        address.Replace("amp;", "");
}

// Cuts the address at the bar. Both callers run ToWebForm first, so what normally arrives here is
// a list id at the very end of the address. Of an id with a comma only the part behind it is kept:
// "1,12" gives "12".
void CF10ProfileView::ExtractSymbolAndList(CString& address)
{
    const int bar = address.Find('|');
    if (bar < 0)
        return;
    const int amp = address.Find('&', bar);
    CString listId = amp < 0 ? address.Mid(bar + 1) : address.Mid(bar + 1, amp - bar - 1);
    const int comma = listId.Find(',');
    if (comma >= 0)
        listId = listId.Mid(comma + 1);
    NormaliseListId(listId);
    if (!listId.IsEmpty())
        ProfileListId() = listId;
    address = address.Left(bar);
}

// Puts the list id directly behind the symbol: "@symbolid=700&@funcid=3" with "12" becomes
// "@symbolid=700|12&@funcid=3". An address that already has a bar or has no @symbolid= is left as
// it is, so repeated calls do not stack ids.
BOOL CF10ProfileView::InsertListId(CString& address, const CString& listId)
{
    if (listId.IsEmpty() || address.Find('|') >= 0 || address.Find("@symbolid=") < 0)
        return FALSE;
    const int func = address.Find("@funcid");
    if (func < 0) {
        address += "|" + listId;
    } else {
        // Steps back over the '&' before @funcid, so that the separator ends up after the list id
        // and not before it.
        const int at = func > 0 && address[func - 1] == '&' ? func - 1 : func;
        address.Insert(at, "|" + listId);
    }
    return TRUE;
}

// The way back from ToWebForm: marks the scheme and restores the list id from the shared string.
// An address already in this form passes through unchanged.
void CF10ProfileView::ToF10Form(CString& address)
{
    if (address.Find("-F10") < 0)
        MarkF10Scheme(address);
    InsertListId(address, ProfileListId());
}

// Splits the value of @symbolid= at the bar into symbol and list. Both results are empty when the
// key is absent; without a bar the list falls back to the shared id.
void CF10ProfileView::ParseSymbolParam(const CString& query, CString& symbol, CString& list)
{
    symbol.Empty();
    list.Empty();
    const int key = query.Find("@symbolid=");
    if (key < 0)
        return;
    const int start = key + static_cast<int>(std::strlen("@symbolid="));
    const int amp = query.Find('&');
    const CString text = amp > key ? query.Mid(start, amp - start) : query.Mid(start);
    const int bar = text.Find('|');
    if (bar < 0) {
        symbol = text;
        // The text can still hold @funcid when an '&' stands before the key.
        // "a=1&@symbolid=700&@funcid=3" leaves "700&@funcid=3" here; func is 4, and Left(3) gives
        // "700" without the separator.
        const int func = symbol.Find("@funcid");
        if (func >= 0)
            symbol = symbol.Left(std::max(0, func - 1));
        if (list.IsEmpty())
            list = ProfileListId();
        return;
    }
    symbol = text.Left(bar);
    list = text.Mid(bar + 1);
    if (!list.IsEmpty()) {
        const int semi = list.Find(';');
        const int cut = semi >= 0 ? semi : list.Find('&');
        if (cut >= 0)
            list = list.Left(std::max(0, cut - 1));
    }
}

// Reads the other query form: "b=700|12" gives symbol "700" and list "12". No list is filled in
// when the bar is missing; GetProfileSymbol supplies the former one.
void CF10ProfileView::ParseBParam(const CString& query, CString& symbol, CString& list)
{
    symbol.Empty();
    list.Empty();
    const int key = query.Find("b=");
    if (key < 0)
        return;
    symbol = query.Mid(key + 2);
    const int bar = symbol.Find('|');
    if (bar >= 0)
        symbol = symbol.Left(bar);
    if (symbol.IsEmpty())
        return;
    const int at = query.Find(symbol);
    const int listBar = at >= 0 ? query.Find('|', at) : -1;
    if (listBar >= 0)
        list = query.Mid(listBar + 1);
}

// Moves through a list as a ring. With 5 symbols, 4 plus 1 wraps to 0 and 0 minus 1 wraps to 4. An
// empty list or an unknown position gives 0, so a caller must check the count before using the
// result.
int CF10ProfileView::StepIndex(int index, int count, int direction)
{
    if (count <= 0)
        return 0;
    if (index < 0)
        return 0;
    int next = index + direction;
    if (next >= count)
        next = 0;
    if (next < 0)
        next = count - 1;
    return next;
}

BOOL CF10ProfileView::IsProfileAddressTemplate(const CString& pattern)
{
    // CString::Format reads its arguments by the pattern's codes alone, so a pattern that asks for
    // other arguments than one text and two numbers would read memory that was not passed. Load
    // and ShowSymbol both test here before they format.
    return menutext::CountFormatCodes(pattern, "sdd") >= 0 ? TRUE : FALSE;
}

// ---------------------------------------------------------------- quote-field predicates

// The grids' own predicates, so that the quote grids and their colour rules
// read the one list.
BOOL CF10ProfileView::IsTextField(int field)
{
    return ::IsTextField(field) != 0;
}

BOOL CF10ProfileView::IsLabelField(int field)
{
    return ::IsLabelField(field) != 0;
}

BOOL CF10ProfileView::IsOwnColorField(int field)
{
    return UsesValueColourRule(field) ? TRUE : FALSE;
}

// ---------------------------------------------------------------- the view

BEGIN_MESSAGE_MAP(CF10ProfileView, CHtmlViewWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
    ON_MESSAGE(CHtmlViewWnd::kMsgSymbol, OnShowSymbolMsg)
    ON_MESSAGE(CHtmlViewWnd::kMsgColors, OnColorsChanged)
    ON_MESSAGE(CHtmlViewWnd::kMsgRefresh, OnRefreshMsg)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(CHtmlViewWnd::kMsgLoginResult, OnLoginResult)
    ON_COMMAND_RANGE(6105, 6107, OnFontSize)
    ON_UPDATE_COMMAND_UI_RANGE(6105, 6107, OnUpdateFontSize)
    ON_COMMAND_RANGE(6204, 6205, OnStep)
    ON_UPDATE_COMMAND_UI_RANGE(6204, 6205, OnUpdateAlways)
    ON_COMMAND(6113, OnNothing)
    ON_COMMAND(6117, OnNothing)
    ON_UPDATE_COMMAND_UI(6113, OnUpdateNever)
    ON_UPDATE_COMMAND_UI(6117, OnUpdateNever)
    ON_COMMAND(6118, OnAddToList)
    ON_COMMAND(6123, OnAddToList)
    ON_UPDATE_COMMAND_UI(6118, OnUpdateAlways)
    ON_COMMAND_RANGE(6481, 6482, OnOpenSymbolPage)
END_MESSAGE_MAP()

CF10ProfileView::CF10ProfileView()
{
    m_strMode = "0001";
}

CF10ProfileView::~CF10ProfileView()
{
    // The view owns the key. It is deleted here and in SubscribeProfileSymbol, so no pointer to it
    // should be kept across a change of symbol.
    delete m_pKey;
}

// Creates the strip, the browser and the menu record, then subscribes the first symbol. Both
// windows start at zero size, and OnInitialUpdate gives them their place after Load. A failed
// child returns -1, which makes Windows abandon the creation of the view.
int CF10ProfileView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CChildViewWnd::OnCreate(lpcs) == -1)
        return -1;
    m_fonts.ResetSize();
    m_pStrip = std::make_unique<CF10QuoteWnd>(this);
    if (!m_pStrip->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                          kStripId)) {
        m_pStrip.reset();
        return -1;
    }
    CColorSet* scheme = SchemeOf(this);
    m_pCtrl = std::make_unique<CQVHtmlCtrl>();
    if (!m_pCtrl->Create(CRect(0, 0, 0, 0), this, 1, 3, scheme ? scheme->GetStyle() : 0)) {
        m_pCtrl.reset();
        return -1;
    }
    m_pCtrl->Navigate2("about:blank");
    // The page's calls back into the program reach this object, which is why OnDestroy takes it
    // away again before the browser goes.
    m_pCtrl->SetHtmlExternal(this);
    m_pCtrl->Set3DBorder(FALSE);
    m_pMenu = std::make_unique<CHtmlMenuRecord>();
    SubscribeProfileSymbol(GetProfileSymbol());
    return 0;
}

// Without a host that names a symbol the answer is FALSE, and Load then stops in its embedded
// branch.
BOOL CF10ProfileView::HostSymbol(CString&, CString&)
{
    return FALSE;
}

void CF10ProfileView::TemplateNumbers(const CString& symbol, int& first, int& second) const
{
    // Both numbers stay -1 when there is no stock manager, when the symbol equals resource text
    // 60085, or when a lookup sets nothing.
    first = second = -1;
    if (!g_pStockMgr || symbol == CStrUtil::LoadResourceString(60085))
        return;
    g_pStockMgr->LookUpSymbolGetInt(110, symbol, "", &first);
    long value = -1;
    if (g_pStockMgr->LookUpSymbolGetValue(111, symbol, "", &value))
        second = static_cast<int>(value);
}

BOOL CF10ProfileView::FollowsDocSymbol(const CString& address)
{
    return address.Find(";SetSymbolToDoc") >= 0;
}

// Offers the current symbol to followers, but only for a view with its own document whose address
// carried the follow mark.
BOOL CF10ProfileView::GetFollowedSymbol(CString& strText)
{
    strText.Empty();
    if (m_bEmbedded || !m_bFollowSymbol || m_strCurSymbol.IsEmpty())
        return FALSE;
    strText = m_strCurSymbol;
    return TRUE;
}

void CF10ProfileView::OnInitialUpdate()
{
    Load();
    CRect rect;
    GetClientRect(&rect);
    ResizeBrowser(rect.Width(), rect.Height());
}

// Works out the address and symbol, subscribes the key and starts navigation. It runs at first
// display and again from OnLoginResult, so each step must stand being repeated.
void CF10ProfileView::Load()
{
    // The flag keeps a second Load from registering the window twice, and OnDestroy uses it to
    // undo the registration.
    if (!m_bNotifyRegistered && g_pStockMgr && g_pStockMgr->AddNotifyWnd(GetSafeHwnd()))
        m_bNotifyRegistered = TRUE;
    IPageDocument* doc = GetDocument();
    if (!m_pCtrl)
        return;
    IAppServices* app = GetAppServices();
    CString address, symbol;
    // Without a document of its own the view is hosted by a pane's child.
    if (doc && doc->GetKind() == URL_HTTP_F10) {
        m_bEmbedded = FALSE;
        address = doc->GetUrlText();
        if (address.IsEmpty())
            return;
        // Opened from a pane that the document is to follow; the mark goes
        // when the page reports its own address.
        if (FollowsDocSymbol(address))
            m_bFollowSymbol = TRUE;
    } else if (!doc || doc->GetKind() == URL_PAGE) {
        m_bEmbedded = TRUE;
        CString listId;
        if (!HostSymbol(symbol, listId) || symbol.IsEmpty())
            return;
        TakeHostFonts();
        int first = -1, second = -1;
        TemplateNumbers(symbol, first, second);
        CString format;
        if (!g_pMenuConfig || !g_pMenuConfig->GetTypedUrl(kTypedProfileUrl, format) || format.IsEmpty())
            return;
        if (app)
            format = app->ExpandUrlMacros(format);
        // The configured address is formatted only when it asks for no more
        // than the symbol text and the two numbers.
        if (!IsProfileAddressTemplate(format))
            return;
        // Symbol and list are joined as "700|12", the same shape a document address has, so the
        // steps below can take either kind apart.
        address.Format(format.GetString(), (symbol + "|" + listId).GetString(), first, second);
    } else {
        return;
    }
    // Index 4 is just behind "http". An address without the mark there is not in profile form and
    // is not loaded.
    if (address.Find("-F10") != 4)
        return;
    ToWebForm(address);
    ExtractSymbolAndList(address);
    if (app)
        address = app->ExpandUrlMacros(address);
    m_strPageAddress = address;
    CString headers;
    if (app)
        app->BuildWebHeaders(address, headers);
    BuildStyleTexts();
    // An embedded view already has its symbol from the host. Otherwise it is read from the
    // document's own query, not from the address, which has lost its list by now.
    if (!m_bEmbedded)
        symbol = GetProfileSymbol();
    m_strCurSymbol = symbol;
    // Must come before the availability test, which reads the symbol's type from the new key.
    SubscribeProfileSymbol(symbol);
    m_pCtrl->SetbFilterKeyboard(g_pSysParam ? g_pSysParam->GetKeyBoardType() : 0);
    if (!IsProfileAvailable()) {
        m_pCtrl->Navigate2("about:blank");
        ShowNotAvailablePage();
        return;
    }
    if (m_bEmbedded && !IsHostVisible()) {
        // Loaded when the pane shows; the page's style follows now.
        FireEvent("OnSetCSS", CStringArray());
        return;
    }
    // The blank page covers the old content and the browser stays hidden until OnDocumentComplete
    // shows it again.
    if (m_bEmbedded) {
        ShowBlankTablePage();
        m_pCtrl->ShowWindow(SW_HIDE);
    }
    ++m_nNavigations;
    m_pCtrl->Navigate(address, 0, nullptr, headers.IsEmpty() ? nullptr : headers.GetString());
    FireEvent("OnSetCSS", CStringArray());
    if (m_pStrip)
        m_pStrip->Invalidate();
}

// Places the style text in the page head, so BuildStyleTexts has to run before a page is built if
// colours or font have changed.
CString CF10ProfileView::BuildPage(const CString& body) const
{
    return "<html><head>" + m_strStyle + "</head>" + body + "</html>";
}

void CF10ProfileView::ShowNotAvailablePage()
{
    if (m_pCtrl)
        m_pCtrl->SetHTML(BuildPage("<body><P class=\"t10\">" + CStrUtil::LoadResourceString(kStrNotAvailable) +
                                   "</P></body>"));
}

void CF10ProfileView::ShowBlankTablePage()
{
    if (m_pCtrl)
        m_pCtrl->SetHTML(BuildPage("<body><table class=tcalBody width=100% height=100%><tr width=100% "
                                   "height=100%><td width=100% height=100%></td></tr></table></body>"));
}

// Besides returning the symbol this also updates the shared list id and m_strPrevListId, so
// calling it is not a plain read.
CString CF10ProfileView::GetProfileSymbol()
{
    m_strPrevListId = ProfileListId();
    IPageDocument* doc = GetDocument();
    CString symbol, list;
    if (doc) {
        CString query = doc->GetPageUrl().GetQuery();
        query.Trim();
        if (!query.IsEmpty() && query.Find("@symbolid=") >= 0) {
            ParseSymbolParam(query, symbol, list);
        } else if (!query.IsEmpty()) {
            ParseBParam(query, symbol, list);
            if (list.IsEmpty() && list.Find(',') < 0)
                list = m_strPrevListId;
        } else if (doc->GetKind() == URL_PAGE) {
            HostSymbol(symbol, list);
        }
    } else {
        HostSymbol(symbol, list);
    }
    // A query without a list leaves the shared id as it was, so stepping goes on in the list last
    // used.
    if (!list.IsEmpty()) {
        NormaliseListId(list);
        ProfileListId() = list;
    }
    return symbol;
}

// Replaces the stock key. An empty symbol returns before the delete and keeps the old key, while a
// symbol the manager refuses leaves the view with no key, which IsProfileAvailable then reports as
// not available.
BOOL CF10ProfileView::SubscribeProfileSymbol(const CString& symbol)
{
    if (symbol.IsEmpty())
        return FALSE;
    delete m_pKey;
    m_pKey = nullptr;
    if (!g_pStockMgr || !g_pStockMgr->NewStockKey(symbol, &m_pKey, 1) || !m_pKey)
        return FALSE;
    // A hidden embedded view does not ask for a quote until it is shown or refreshed.
    if (!m_bEmbedded || IsHostVisible())
        m_pKey->UpdateQuote();
    return TRUE;
}

BOOL CF10ProfileView::IsProfileAvailable()
{
    if (!m_pKey || !g_pStockMgr)
        return FALSE;
    // The symbol's kind must offer the profile (function code 27).
    if (!CBaseAttrHtmlWnd::HasProfileFunction(m_pKey->GetSymbolType(), m_pKey->GetSubType()))
        return FALSE;
    BOOL authorized = FALSE;
    g_pStockMgr->IsSymbolExchAuthorized(m_pKey->GetID(), &authorized);
    return authorized;
}

// Swaps the old symbol for the new one inside the document's address and records it in the recent
// pages. An address that does not parse leaves the document's own address unchanged.
void CF10ProfileView::WriteSymbolToDoc(const CString& symbol)
{
    IPageDocument* doc = GetDocument();
    if (!doc)
        return;
    CString address = doc->GetUrlText();
    if (!m_strCurSymbol.IsEmpty())
        address.Replace(m_strCurSymbol, symbol);
    ToF10Form(address);
    CPageUrl url;
    if (url.Parse(address))
        doc->SetPageUrl(url);
    doc->AddToRecent();
    doc->SetPageModified(0, FALSE, TRUE);
}

void CF10ProfileView::SetProfileSymbol(const CString& symbol)
{
    if (!symbol.IsEmpty()) {
        // Must run before m_strCurSymbol changes, because the old symbol is the text searched for
        // in the document's address.
        WriteSymbolToDoc(symbol);
        SubscribeProfileSymbol(symbol);
        m_strCurSymbol = symbol;
        if (m_pStrip)
            m_pStrip->Invalidate();
    }
    // An empty symbol skips the switch above but still comes here, so the current symbol's page is
    // shown again.
    if (IsProfileAvailable())
        ShowSymbol(symbol);
    else
        ShowNotAvailablePage();
}

// Builds a fresh address from the configured pattern and navigates to it. With no pattern, or one
// of the wrong shape, the page stays as it is.
void CF10ProfileView::ShowSymbol(const CString& symbol)
{
    m_strMode.Empty();
    CString format;
    if (!g_pMenuConfig || !g_pMenuConfig->GetTypedUrl(kTypedProfileUrl, format) || format.IsEmpty() ||
        !IsProfileAddressTemplate(format))
        return;
    // The address carries the current symbol; the two numbers are those of
    // the symbol asked for (the same one when the view shows a new symbol).
    int first = -1, second = -1;
    TemplateNumbers(symbol.IsEmpty() ? m_strCurSymbol : symbol, first, second);
    CString address;
    address.Format(format.GetString(), m_strCurSymbol.GetString(), first, second);
    if (IAppServices* app = GetAppServices())
        address = app->ExpandUrlMacros(address);
    ToWebForm(address);
    NavigateTo(address, TRUE, TRUE, FALSE);
    DropDataChannels();
}

BOOL CF10ProfileView::StepProfileSymbol(int direction, CString& symbol)
{
    // Taken as a copy, since GetProfileSymbol below may overwrite the shared id.
    const CString listText = ProfileListId();
    if (listText.IsEmpty() || !g_pStockMgr)
        return FALSE;
    CListID listId;
    if (!CListIDUtil(listId).FromString(listText))
        return FALSE;
    CStockList* list = nullptr;
    if (!g_pStockMgr->CreateStockList(&listId, &list, TRUE) || !list)
        return FALSE;
    const CString current = GetProfileSymbol();
    BOOL ok = FALSE;
    if (!current.IsEmpty() && list->GetCount() > 0) {
        int position = -1;
        if (!list->FindSymbol(current, &position))
            position = -1;
        // A current symbol that is not in the list starts at the first entry, in either direction.
        const int next = position < 0 ? 0 : StepIndex(position, list->GetCount(), direction);
        ok = list->GetSymbolIdString(next, symbol, FALSE) && !symbol.IsEmpty();
    }
    // From its creation on, every path comes through this Release, so a new early return above
    // would have to release the list too.
    list->Release();
    return ok;
}

// Points the document at a new address in profile form and remembers the web form for SetPageInfo
// to compare. It declines before a first page address is known.
BOOL CF10ProfileView::NavigateDocument(const CString& address, BOOL, BOOL)
{
    if (m_strPageAddress.IsEmpty())
        return FALSE;
    CString f10 = address;
    ToF10Form(f10);
    CPageUrl url;
    // Checked before any member is cleared, so a refused address leaves title, area, symbol and
    // document as they were.
    if (!url.Parse(f10) || url.GetKind() != URL_HTTP_F10)
        return FALSE;
    m_strPageAddress.Empty();
    m_strPageTitle.Empty();
    m_strArea.Empty();
    m_strSymbol.Empty();
    m_strMode.Empty();
    if (IPageDocument* doc = GetDocument()) {
        doc->SetTitleText(CStrUtil::LoadResourceString(kStrWebPage));
        doc->SetPageUrl(url);
        doc->SetPageModified(0, FALSE, TRUE);
    }
    CString web = f10;
    ToWebForm(web);
    ExtractSymbolAndList(web);
    m_strPageAddress = web;
    return TRUE;
}

// Takes the address and title the page reports and brings the document into line with them. The
// list id is put back from the shared string, because the browser's address was stripped of it. An
// embedded view has no document of its own to update.
void CF10ProfileView::SetPageInfo(CString& address, CString& title)
{
    if (m_bEmbedded)
        return;
    m_strPageTitle = title;
    IPageDocument* doc = GetDocument();
    if (!doc) {
        PostLayout();
        return;
    }
    CString f10 = address;
    if (f10.Find("-F10") < 0)
        MarkF10Scheme(f10);
    InsertListId(f10, ProfileListId());
    CPageUrl url;
    // Three cases follow. A differing address means the page moved by itself, so document address
    // and title both change. A matching one needs only the title and a recent entry. With no
    // address recorded yet, all of it is set.
    if (!m_strPageAddress.IsEmpty() && m_strPageAddress != address) {
        m_strPageAddress = address;
        doc->SetTitleText(title);
        if (url.Parse(f10))
            doc->SetPageUrl(url);
        doc->SetPageModified(0, FALSE, TRUE);
    } else if (!m_strPageAddress.IsEmpty()) {
        doc->SetTitleText(title);
        doc->AddToRecent();
    } else {
        doc->SetTitleText(title);
        m_strPageAddress = address;
        if (url.Parse(f10))
            doc->SetPageUrl(url);
        doc->AddToRecent();
        doc->SetPageModified(0, FALSE, TRUE);
    }
    PostLayout();
}

// Updates only the stored texts; the subscribed key is not changed here.
void CF10ProfileView::SetPageContext(CString& area, CString& symbol, CString& mode)
{
    m_strArea = area;
    m_strCurSymbol = symbol;
    m_strMode = mode;
}

void CF10ProfileView::GetBrowserSize(CString& out)
{
    if (!m_bEmbedded)
        CHtmlViewWnd::GetBrowserSize(out);
}

void CF10ProfileView::OnProgress(int progress, int maximum)
{
    if (!m_bEmbedded)
        CHtmlViewWnd::OnProgress(progress, maximum);
}

// Shows the browser that Load hid and, for a view with its own document, sets the title, stops the
// frame's animation and moves the focus into the page.
void CF10ProfileView::OnDocumentComplete(CString&)
{
    if (!m_pCtrl)
        return;
    if (!m_pCtrl->IsWindowVisible())
        m_pCtrl->ShowWindow(SW_SHOW);
    if (!m_bEmbedded) {
        CString title = CStrUtil::LoadResourceString(kStrProfileTitle);
        const int dot = m_strCurSymbol.Find('.');
        // Above zero excludes both a symbol without a dot and one starting with it. For "700.HK"
        // the title gets "(700)" appended.
        if (dot > 0) {
            CString withCode;
            withCode.Format("%s(%s)", title.GetString(), m_strCurSymbol.Left(dot).GetString());
            title = withCode;
        }
        if (IPageDocument* doc = GetDocument())
            doc->SetTitleText(title);
        if (auto* main = dynamic_cast<IFramePages*>(MainFrame()))
            main->StopActivityAnimation();
        m_pCtrl->SetFocusToDocument();
    }
    PostLayout();
}

void CF10ProfileView::GetEnvValue(CString& name, CString& parameter, CString& a3, CString& out)
{
    // Lets the page fetch the current style text by name; other names go to the base class.
    if (name == "CSSTYPE") {
        out = m_strStyle;
        return;
    }
    CHtmlViewWnd::GetEnvValue(name, parameter, a3, out);
}

void CF10ProfileView::OpenUrl(CString& address)
{
    auto* main = dynamic_cast<IFramePages*>(MainFrame());
    if (address.IsEmpty() || !main)
        return;
    IAppServices* app = GetAppServices();
    main->ExecuteUrl(app ? app->ExpandUrlMacros(address, m_strCurSymbol) : address, 0);
}

void CF10ProfileView::ResizeBrowser(int cx, int cy)
{
    LayoutChildren(m_pCtrl.get(), cx, cy);
}

// Puts the strip on top and the browser in the rest of the area, or gives the browser everything
// when embedded. It returns early if either window is missing.
void CF10ProfileView::LayoutChildren(CQVHtmlCtrl* browser, int cx, int cy)
{
    if (!browser || !browser->GetSafeHwnd() || !m_pStrip || !m_pStrip->GetSafeHwnd())
        return;
    if (m_bEmbedded) {
        browser->MoveWindow(0, 0, cx, cy, TRUE);
        return;
    }
    CFontRef* font = m_fonts.GetFont(0);
    int height = 20;
    if (font) {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(font->GetFont());
        // The strip is the text height plus 6 pixels, so a glyph 16 high gives 22. Without a font
        // the height stays at 20.
        height = dc.GetTextExtent("國").cy + 6;
        dc.SelectObject(old);
    }
    m_pStrip->MoveWindow(0, 0, cx, height, TRUE);
    // The lower bound of 0 keeps the browser's height from going negative when the view is lower
    // than the strip.
    browser->MoveWindow(0, height, cx, std::max(0, cy - height), TRUE);
}

void CF10ProfileView::DrawContent(CDC* pDC)
{
    // The strip and the page at their places in the view.
    const CPoint origin = pDC->GetViewportOrg();
    if (m_pStrip && m_pStrip->GetSafeHwnd() && !m_bEmbedded) {
        CRect strip;
        m_pStrip->GetWindowRect(&strip);
        ScreenToClient(&strip);
        // The origin is moved to each child's corner, so both can draw from 0,0 as they do in
        // their own windows. It is put back at the end for the caller.
        pDC->SetViewportOrg(origin.x + strip.left, origin.y + strip.top);
        m_pStrip->DrawStrip(pDC, CRect(0, 0, strip.Width(), strip.Height()));
    }
    if (m_pCtrl && m_pCtrl->GetSafeHwnd()) {
        CRect page;
        m_pCtrl->GetWindowRect(&page);
        ScreenToClient(&page);
        pDC->SetViewportOrg(origin.x + page.left, origin.y + page.top);
        m_pCtrl->Printing(pDC, 1.0);
    }
    pDC->SetViewportOrg(origin);
}

void CF10ProfileView::PrintContent(CDC* pDC, int nPrintMode, int, CPrintInfo* pInfo)
{
    if (!pDC || !GetSafeHwnd())
        return;
    // The basic-attribute view's print, without its header and footer.
    CBaseAttrViewWnd::PrintScaled(this, pDC, nPrintMode, pInfo, [this](CDC* dc) { DrawContent(dc); });
}

BOOL CF10ProfileView::OnSymbolEntry(const CString& strText, BOOL)
{
    // Only the quick code 999 (with the frame's typed-command prefix): the
    // Hong Kong module page of the symbol.
    if (strText != IFrameSymbolEntry::TypedCommandPrefix() + "999")
        return FALSE;
    CString list;
    if (IPageDocument* doc = GetDocument()) {
        const CString text = doc->GetUrlText();
        const int bar = text.Find('|');
        // For an address ending in "700|12&x=1" this takes "12&x=1", and the cut at '&' below
        // leaves "12".
        if (bar >= 0)
            list = text.Mid(bar + 1);
    }
    // The list id ends where the address's next parameter begins.
    const int amp = list.Find('&');
    if (amp >= 0)
        list = list.Left(amp);
    NormaliseListId(list);
    CBaseAttrViewWnd::OpenHongKongModule(this, m_pKey, GetProfileSymbol(), list);
    return TRUE;
}

void CF10ProfileView::OnSetFocus(CWnd*)
{
    if (!m_pCtrl)
        return;
    // An embedded view that is hidden passes the focus to its host; a visible one leaves it where
    // it is.
    if (m_bEmbedded) {
        if (!IsWindowVisible())
            if (CWnd* host = GetFocusHost())
                host->SetFocus();
        return;
    }
    m_pCtrl->SetFocusToDocument();
}

// Takes things down in order: the page first loses its way back into this view, then stops, then
// its window goes.
void CF10ProfileView::OnDestroy()
{
    if (m_pCtrl && m_pCtrl->GetSafeHwnd()) {
        m_pCtrl->SetHtmlExternal(nullptr);
        m_pCtrl->Stop();
        m_pCtrl->DestroyWindow();
    }
    // With the pointer null, the checks of m_pCtrl elsewhere turn late messages into no-ops.
    m_pCtrl.reset();
    DropDataChannels();
    if (m_pStrip && m_pStrip->GetSafeHwnd())
        m_pStrip->DestroyWindow();
    if (m_bNotifyRegistered && g_pStockMgr)
        g_pStockMgr->RemoveNotifyWnd(GetSafeHwnd());
    m_bNotifyRegistered = FALSE;
    CChildViewWnd::OnDestroy();
}

LRESULT CF10ProfileView::OnShowSymbolMsg(WPARAM wParam, LPARAM)
{
    const char* text = reinterpret_cast<const char*>(wParam);
    // Null or empty text is ignored, though the message still counts as handled.
    if (text && *text)
        SetProfileSymbol(text);
    return 1;
}

LRESULT CF10ProfileView::OnColorsChanged(WPARAM, LPARAM)
{
    if (m_pStrip)
        m_pStrip->Invalidate();
    // The style text is rebuilt before the event, so a page that asks for CSSTYPE in reply gets
    // the new colours.
    BuildStyleTexts();
    FireEvent("OnSetCSS", CStringArray());
    if (CColorSet* scheme = SchemeOf(this); scheme && m_pCtrl)
        m_pCtrl->SetScrollBarColor(scheme->GetStyle());
    if (m_pCtrl)
        m_pCtrl->Invalidate();
    return 0;
}

// Clears the key's buffer before asking for quote and data again, then does the same kind of
// renewal for the page's channels and the browser.
LRESULT CF10ProfileView::OnRefreshMsg(WPARAM, LPARAM)
{
    if (m_pKey) {
        m_pKey->ClearBuffer(1);
        m_pKey->UpdateQuote();
        m_pKey->UpdateData(15);
    }
    if (m_pStrip)
        m_pStrip->Invalidate();
    ClearDataChannels();
    if (m_pCtrl)
        m_pCtrl->Refresh();
    PostLayout();
    return 0;
}

LRESULT CF10ProfileView::OnQuoteNotify(WPARAM wParam, LPARAM lParam)
{
    // Handled before the key is checked, because data for the page does not depend on the view
    // having a key.
    if (wParam == 39 && lParam)
        OnHtmlDataNotify(reinterpret_cast<const char*>(lParam));
    if (!m_pKey)
        return 0;
    const int value = m_pKey->OnVDSDataNotify(wParam, lParam);
    if (value == 0)
        return 0;
    switch (wParam) {
    case 1:
    // Subscribing deletes the key that has just processed this notice. Only the saved value may be
    // used afterwards, not a pointer taken from the old key.
    case 2: SubscribeProfileSymbol(m_strCurSymbol); return value;
    case 3:
    case 4:
    case 5:
        // The strip is repainted only when the key reports a changed quote, which spares redrawing
        // for other data of the same symbol.
        if (m_pKey && m_pKey->IsQuoteUpdated()) {
            m_pKey->UpdateQuote();
            if (m_pStrip)
                m_pStrip->Invalidate();
            return 1;
        }
        return value;
    case 6:
        if (m_strCurSymbol.IsEmpty() && m_pStrip)
            m_pStrip->Invalidate();
        return 1;
    case 8: return 1;
    default: return value;
    }
}

LRESULT CF10ProfileView::OnLoginResult(WPARAM wParam, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const char*>(lParam);
    if (wParam != 3 || !record)
        return 0;
    int32_t code = 0;
    // Copied byte by byte because an int at this offset of a char buffer need not be aligned.
    std::memcpy(&code, record + 72, sizeof code);
    const char* text = record + 76;
    if (code != 18 || !*text)
        return 0;
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    // No digits were read, so the text is not a number and the message is left unhandled.
    if (end == text)
        return 0;
    if (number == 2 || number == 3)
        Load();
    return 1;
}

void CF10ProfileView::OnFontSize(UINT nID)
{
    // 6105 enlarges, 6106 reduces and 6107 resets. If the size did not change, for instance at a
    // limit, nothing below is redone.
    const BOOL changed = nID == 6105 ? m_fonts.Increase() : nID == 6106 ? m_fonts.Decrease() : m_fonts.ResetSize();
    if (!changed)
        return;
    CRect rect;
    GetClientRect(&rect);
    // The strip's height follows the font, so the two windows must be laid out again before
    // repainting.
    ResizeBrowser(rect.Width(), rect.Height());
    if (m_pStrip)
        m_pStrip->Invalidate();
    BuildStyleTexts();
    // A loaded profile page is told to take the new style. The not-available page has its style
    // written into its HTML and has to be built anew.
    if (IsProfileAvailable()) {
        FireEvent("OnSetCSS", CStringArray());
        PostLayout();
    } else {
        ShowNotAvailablePage();
    }
}

void CF10ProfileView::OnUpdateFontSize(CCmdUI* pCmdUI)
{
    if (pCmdUI->m_nID == 6107)
        pCmdUI->Enable(TRUE);
    else
        m_fonts.OnUpdateSizeCmd(pCmdUI);
}

// 6205 steps forward and 6204 back. With no usable list or neighbour the view keeps its symbol.
void CF10ProfileView::OnStep(UINT nID)
{
    CString symbol;
    if (StepProfileSymbol(nID == 6205 ? 1 : -1, symbol)) {
        SetProfileSymbol(symbol);
        m_strCurSymbol = symbol;
    }
}

void CF10ProfileView::OnUpdateAlways(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
// An empty handler still ends the routing of commands 6113 and 6117 here, and OnUpdateNever keeps
// both greyed.
void CF10ProfileView::OnNothing() {}
void CF10ProfileView::OnUpdateNever(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CF10ProfileView::OnAddToList()
{
    // A local of the whole method, so it lives until the add dialog has returned.
    CSingleDBChecker checker;
    CWnd* strip = m_pStrip && m_pStrip->GetSafeHwnd() ? static_cast<CWnd*>(m_pStrip.get()) : this;
    if (!m_pKey || !g_pStockMgr || !checker.Check(strip))
        return;
    CListID listId;
    CString text;
    // The add dialog reads the short form "kind,id" to open on that list.
    if (CListIDUtil(listId).FromString(ProfileListId()))
        text = listId.ToString();
    CQVSymbolListMgr::DoSymbolAddUI(g_pStockMgr->GetSymbolListMgr(), g_pStockMgr->GetSymbolTableMgr(),
                                    m_pStrip ? m_pStrip->GetSafeHwnd() : GetSafeHwnd(), m_pKey->GetID(), text);
}

void CF10ProfileView::OnOpenSymbolPage(UINT nID)
{
    auto* main = dynamic_cast<IFrameSymbolEntry*>(MainFrame());
    // Command 6481 passes TRUE and 6482 FALSE as the second argument; without a current symbol
    // neither does anything.
    if (main && !m_strCurSymbol.IsEmpty())
        main->OpenSymbolPage(m_strCurSymbol, nID == 6481, -1);
}
