// The Hong Kong module view and the tick child that hosts it (kind 38).
#include "panes/tick/hk/hkmoduleview.h"
#include "panes/tick/hk/tickhkstrips.h"

#include "pages/records/pageurl.h"
#include "pages/view/pagedocument.h"
#include "common/frame/framesymbolentry.h"
#include "pages/view/frametools.h"
#include "common/base/appwnd.h"
#include "chart/toolmgr.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/navhistory.h"
#include "pages/view/paneframe.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneservices.h"
#include "pages/view/panewnd.h"
#include "panes/tick/chart/tickcharthkmodule.h"
#include "panes/tick/hk/tickhkmodules.h"
#include "panes/tick/pane/ticknotoolchild.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "win32/preview.h"
#include "panes/quotelist/tradeorderentry.h"

#include <algorithm>
#include <ctime>
#include <memory>

// Shows the Hong Kong page under a title strip that holds the symbol's caption and two index
// lines, either as a page view of its own or inside a tick pane. CHKModuleViewWnd owns the page
// window and the index lines; CTickHKWnd is the tick child that builds such a view when shown and
// destroys it when hidden. A new symbol reaches the view as a kMsgPaneSymbol message and passes
// through ChangeSymbolTo to the document address, the page and the index lines. A hosted view
// takes its fonts from the host's mode data, and printing and pane drawing both end in DrawImage.
IMPLEMENT_DYNCREATE(CHKModuleViewWnd, CChildViewWnd)
IMPLEMENT_DYNCREATE(CTickHKWnd, CTickChildWnd)

namespace {

constexpr UINT kMsgToolChanged = 0x603;
// It has the same number as kMsgToolChanged, so what CTickHKWnd sends its view under that name
// arrives at OnToolNotice. Changing one of the two alone would break that path.
constexpr UINT kMsgToolAnswer = 0x603;
constexpr UINT kCmdAddToList = 6118;
constexpr UINT kCmdReload = 6203;
constexpr UINT kCmdPrev = 6204;
constexpr UINT kCmdNext = 6205;
constexpr UINT kCmdToolFirst = 7150;
// The tool number is the command minus kCmdToolFirst, so this range covers 0, which means no tool,
// to 14.
constexpr UINT kCmdToolLast = 7164;
constexpr UINT kStrAddToList = 40031;
constexpr UINT kStrPageOf = 47021;

bool IsHongKong(int type, int sub) { return IsType16SpecialSubType(type, sub) != FALSE; }

} // namespace

// ---- address helpers ----

namespace hkview {

CString WithoutFollowMark(const CString& text) {
    CString out = text;
    out.Replace(kFollowMark, "");
    return out;
}

// Takes the query, not the whole address. "A|L" gives "A", and "A;PG,B|L" gives "B": the part
// after the group mark, up to the bar.
CString DocSymbol(const CString& query) {
    CString q = WithoutFollowMark(query);
    if (const int pg = q.Find(";PG,"); pg >= 0) q = q.Mid(pg + 4);
    const int bar = q.Find('|');
    return bar >= 0 ? q.Left(bar) : q;
}

// Keeps the group mark, so "A;PG,B|L" gives "A;PG,B". ReplaceDocSymbol uses this form to replace
// the mark together with the symbol.
CString DocSymbolPlain(const CString& query) {
    const CString q = WithoutFollowMark(query);
    const int bar = q.Find('|');
    return bar >= 0 ? q.Left(bar) : q;
}

// "A|L" gives "L" and "A;PG,B|L" gives ";PG,B|L", with its mark. No bar, or nothing after it,
// gives an empty text, which StepSymbol takes as having no list to step through.
CString DocListID(const CString& address) {
    const CString a = WithoutFollowMark(address);
    if (const int pg = a.Find(";PG,"); pg >= 0) return a.Mid(pg);
    const int bar = a.Find('|');
    if (bar < 0 || bar == a.GetLength() - 1) return CString();
    return a.Mid(bar + 1);
}

// With five entries, 5 becomes 0 and -1 becomes 4. An empty list gives 0, so the caller still has
// to check that the entry can be read.
int WrapIndex(int index, int count) {
    if (count <= 0) return 0;
    if (index >= count) return 0;
    if (index < 0) return count - 1;
    return index;
}

// Picks the whole-number scale for the tighter direction, after margins. For a 4800 by 6600 sheet
// and an 800 by 600 view the width is tighter: (4800 - 300) / 800 gives 5. The 400 taken off the
// height matches the 200 units PrintView leaves at the top and as much at the bottom. A view too
// large for the sheet still gets 1.
int PrintScale(int hr, int v, int w, int h) {
    if (w <= 0 || h <= 0) return 1;
    // Compared as fractions: v / h < hr / w.
    const int d = static_cast<long long>(v) * w < static_cast<long long>(hr) * h ? (v - 400) / h : (hr - 300) / w;
    return std::max(d, 1);
}

} // namespace hkview

// ---- CHKModuleViewWnd ----

BEGIN_MESSAGE_MAP(CHKModuleViewWnd, CChildViewWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(kMsgPaneSymbol, OnSetSymbol)
    ON_MESSAGE(kMsgToolAnswer, OnToolNotice)
    ON_MESSAGE(kMsgPaneColorsChanged, OnColorsChanged)
    ON_MESSAGE(kMsgPaneReloadQuote, OnReload)
    ON_COMMAND(kCmdAddToList, OnAddToList)
    ON_UPDATE_COMMAND_UI(kCmdAddToList, OnUpdateAlwaysOn)
    ON_UPDATE_COMMAND_UI(kCmdReload, OnUpdateAlwaysOn)
    ON_COMMAND_RANGE(kCmdPrev, kCmdNext, OnStep)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdPrev, kCmdNext, OnUpdateAlwaysOn)
    ON_COMMAND_RANGE(6105, 6107, OnFontCmd)
    ON_UPDATE_COMMAND_UI_RANGE(6105, 6106, OnUpdateFontCmd)
    ON_COMMAND_RANGE(kCmdToolFirst, kCmdToolLast, OnToolCmd)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdToolFirst, kCmdToolLast, OnUpdateToolCmd)
    ON_COMMAND_RANGE(kCmdOpenSymbolPage, kCmdOpenSymbolPageBeside, OnOpenSymbolPage)
END_MESSAGE_MAP()

CHKModuleViewWnd::CHKModuleViewWnd() = default;
CHKModuleViewWnd::~CHKModuleViewWnd() = default;

CString CHKModuleViewWnd::GetDocAddress() const {
    // The whole address: the symbol, the list and the follow mark are in its
    // query.
    if (IPageDocument* doc = GetDocument()) return doc->GetUrlText();
    return CString();
}

// The address is edited as text and parsed again, and only one that parses is set on the document
// and added to the recent ones. An unchanged symbol returns early, so calling this twice for one
// change adds no second entry.
void CHKModuleViewWnd::ReplaceDocSymbol(const CString& symbol, BOOL plain) {
    IPageDocument* doc = GetDocument();
    if (!doc || symbol.IsEmpty()) return;
    CString text = doc->GetUrlText();
    const int q = text.Find('?');
    const CString query = q >= 0 ? text.Mid(q + 1) : CString();
    const CString old = plain ? hkview::DocSymbolPlain(query) : hkview::DocSymbol(query);
    if (old.IsEmpty() || old == symbol) return;
    text.Replace(old, symbol);
    CPageUrl url;
    if (!url.Parse(text)) return;
    doc->SetPageUrl(url);
    doc->AddToRecent();
}

BOOL CHKModuleViewWnd::GetSymbolText(CString& out) {
    out = m_page.GetTickModeData(1) ? m_page.GetTickModeData(1)->GetSymbolID() : CString();
    return out.IsEmpty() ? FALSE : TRUE;
}

BOOL CHKModuleViewWnd::GetSelectionText(CString& strText, BOOL) { return GetSymbolText(strText); }

// The page's tab state, in the form that OnInitialUpdate hands back to RestoreTabState when the
// view is reached again through the history.
BOOL CHKModuleViewWnd::GetViewStateText(CString& strText) {
    strText = m_page.GetSafeHwnd() ? m_page.GetTabStateText() : CString();
    return strText.IsEmpty() ? FALSE : TRUE;
}

// A hosted view reports nothing here even if its address carried the follow mark.
BOOL CHKModuleViewWnd::GetFollowedSymbol(CString& strText) {
    strText.Empty();
    return m_followSymbol && !IsHosted() && GetSymbolText(strText);
}

// A typed quick code goes to the page's quick codes (its child kinds, "*999"
// and the main frame's codes); the page's answer says whether it was taken.
BOOL CHKModuleViewWnd::OnSymbolEntry(const CString& strText, BOOL) {
    if (strText.IsEmpty() || !m_page.GetSafeHwnd()) return FALSE;
    return m_page.RunQuickCode(strText);
}

// More than a query: when the page's symbol is of another market it also cancels the tool of a
// chart page. It runs from painting and from layout, so whatever is added here must bear being
// repeated.
BOOL CHKModuleViewWnd::IsHongKongSymbolShown() {
    if (!m_page.GetSafeHwnd()) return FALSE;
    CStockKey* key = m_page.GetStockKey();
    if (!key) return FALSE;
    if (IsHongKong(key->GetSymbolType(), key->GetSubType())) return TRUE;
    if (CTickChildWnd* target = m_page.GetHKToolTarget(); CTabContainerWnd::IsChartPage(target)) target->CancelTool();
    return FALSE;
}

CFontRef* CHKModuleViewWnd::TitleFont() {
    if (CTickModeData* data = m_page.GetTickModeData(1)) return data->GetLargerFont(0);
    return nullptr;
}

// A font height may be negative, which in GDI means character height, hence the change of sign. A
// height of 20 gives 2 * 20 * 3 / 4 + 4 = 34; no font or a tiny one counts as 8 and gives 16.
int CHKModuleViewWnd::GetTitleHeight() {
    CFontRef* font = TitleFont();
    int size = font ? font->GetHeight() : 0;
    if (size < 0) size = -size;
    return 2 * std::max(size, 8) * 3 / 4 + 4;
}

// Serves for drawing, hover, clicks and the menu position alike, so all of them agree on where the
// caption is. In a view 800 wide, a caption of 300 is limited to a right edge of 3 + 200 = 203.
// Without a key the text is empty and so is the rectangle, and no point hits it.
CRect CHKModuleViewWnd::GetCaptionRect() {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    int textWidth = 0;
    if (CFontRef* font = TitleFont(); font && GetSafeHwnd()) {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(font->GetFont());
        CString caption;
        if (CStockKey* key = m_page.GetStockKey()) caption.Format("%s(%s)", static_cast<const char*>(key->GetName()),
                                                                  static_cast<const char*>(key->GetID()));
        textWidth = dc.GetTextExtent(caption).cx;
        dc.SelectObject(old);
    }
    return CRect(3, 0, std::min(3 + textWidth, 3 + w / 4), GetTitleHeight());
}

// The title strip is split into a quarter for the caption, a quarter for the first index line and
// the rest for the second. The rest is a difference, so it also takes up the rounding: a width of
// 1003 gives 250, 250 and 503.
void CHKModuleViewWnd::PlaceChildren() {
    if (!GetSafeHwnd() || !m_page.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    const int title = GetTitleHeight();
    const int quarter = client.Width() / 4;
    if (m_index[0] && m_index[0]->GetSafeHwnd()) m_index[0]->MoveWindow(quarter, 0, quarter, title, TRUE);
    if (m_index[1] && m_index[1]->GetSafeHwnd())
        m_index[1]->MoveWindow(2 * quarter, 0, std::max<int>(client.Width() - 2 * quarter, 0), title, TRUE);
    // In a window shorter than the title strip the page gets height 0, not a negative one.
    m_page.MoveWindow(0, title, client.Width(), std::max<int>(client.Height() - title, 0), TRUE);
}

// Hiding the page uncovers the area where OnPaint writes the message for other markets. It is
// disabled as well, so it takes no input meanwhile.
void CHKModuleViewWnd::UpdateShowState() {
    const BOOL hk = IsHongKongSymbolShown();
    if (!m_page.GetSafeHwnd()) return;
    m_page.ShowWindow(hk ? SW_SHOW : SW_HIDE);
    m_page.EnableWindow(hk);
    for (CTickIndexWnd* line : m_index)
        if (line && line->GetSafeHwnd()) line->ShowWindow(hk ? SW_SHOW : SW_HIDE);
}

CTickIndexWnd* CHKModuleViewWnd::GetIndexWnd(int index) const {
    return index >= 0 && index < static_cast<int>(m_index.size()) ? m_index[static_cast<size_t>(index)] : nullptr;
}

// An index line that cannot be created is dropped and its slot set to null; the view goes on
// without it. That is why each use of m_index tests the pointer and the window.
void CHKModuleViewWnd::CreateIndexWindows() {
    m_index[0] = new CTickStockIndexWnd();
    m_index[1] = new CTickIndustryWnd();
    for (size_t i = 0; i < m_index.size(); ++i) {
        m_index[i]->SetParentPane(this);
        if (!m_index[i]->EnsureCreated(this, static_cast<int>(i))) {
            delete m_index[i];
            m_index[i] = nullptr;
        }
    }
}

// The view owns the index objects, which do not go with their windows: each window is destroyed
// first, while its object still exists, and then the object is deleted.
void CHKModuleViewWnd::DestroyIndexWindows() {
    for (CTickIndexWnd*& line : m_index) {
        if (line && line->GetSafeHwnd()) line->DestroyWindow();
        delete line;
        line = nullptr;
    }
}

void CHKModuleViewWnd::TellIndexWindows(WPARAM kind, LPARAM data, BOOL relevant) {
    for (CTickIndexWnd* line : m_index)
        if (line && line->GetSafeHwnd()) line->OnVDDataNotify(kind, data, relevant);
}

// Returning -1 makes the window creation fail. The page starts with an empty rectangle because the
// title height needs fonts that are set only in OnInitialUpdate, which does the first placing.
int CHKModuleViewWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (!GetColorSetOfWnd(this)) return -1;
    if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_page.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                       CHKPageWnd::kControlId)) {
        if (m_page.GetSafeHwnd()) m_page.DestroyWindow();
        return -1;
    }
    CreateIndexWindows();
    m_followSymbol = GetDocAddress().Find(hkview::kFollowMark) >= 0;
    return 0;
}

// Fonts and the host's symbol go in first, then the tab state, and only then does the page run its
// own initial update, so that it starts with these already in place.
void CHKModuleViewWnd::OnInitialUpdate() {
    CTickModeData* data = m_page.GetTickModeData(1);
    if (IsHosted()) {
        auto* host = dynamic_cast<CTickHKWnd*>(GetParent());
        if (CTickModeData* hostData = host ? host->GetHostModeData() : nullptr) {
            data->SetFontSize(hostData->GetFontSize());
            data->SetTextFontFace(hostData->GetTextFontFace());
            data->SetDigitFontFace(hostData->GetDigitFontFace());
        }
        // m_hostSymbol has to be set by now: CTickHKWnd calls SetHostSymbol before it creates the
        // view and calls this method.
        data->SetSymbol(m_hostSymbol, TRUE, TRUE);
    } else if (data) {
        // A view of its own starts at the user's default font size.
        data->SetFontSize(GetSystemDefaultFontSize());
    }
    m_page.SetHostView(this);
    // The document's address is known by now, also where it was not yet
    // when the window was created.
    if (!m_followSymbol) m_followSymbol = GetDocAddress().Find(hkview::kFollowMark) >= 0;
    // Shown again from the document's history: the tabs it was left with.
    if (IPageDocument* doc = IsHosted() ? nullptr : GetDocument())
        if (const CNavHistoryItem* item = doc->GetHistory().GetNavigatingItem())
            m_page.RestoreTabState(item->GetViewState());
    PlaceChildren();
    m_page.InitialUpdate();
    PlaceChildren();
    for (CTickIndexWnd* line : m_index)
        if (line && line->GetSafeHwnd()) line->OnShowChild(TRUE);
    UpdateShowState();
    // Until this flag is set OnSize ignores size messages, so the children are placed by hand
    // above and once more after it, to pick up any size that arrived meanwhile.
    m_initialised = TRUE;
    PlaceChildren();
    InvalidateRect(nullptr, TRUE);
}

void CHKModuleViewWnd::OnSize(UINT type, int cx, int cy) {
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0 || !m_initialised) return;
    PlaceChildren();
    InvalidateCaption();
}

// Covers just the first quarter of the strip, the part the index lines leave to the view.
void CHKModuleViewWnd::InvalidateCaption() {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    CRect r(0, 0, client.Width() / 4, GetTitleHeight());
    InvalidateRect(&r, TRUE);
}

void CHKModuleViewWnd::DrawTitle(CDC* pDC, const CRect& strip) {
    CColorSet* scheme = GetColorSetOfWnd(this);
    CStockKey* key = m_page.GetStockKey();
    CFontRef* font = TitleFont();
    if (!scheme) return;
    // The strip is filled before the key is checked, so losing the symbol wipes the old caption.
    pDC->FillSolidRect(&strip, scheme->GetColor(20));
    if (!key || !font) return;
    CString caption;
    caption.Format("%s(%s)", static_cast<const char*>(key->GetName()), static_cast<const char*>(key->GetID()));
    CFont* old = pDC->SelectObject(font->GetFont());
    const COLORREF colour = GetSymbolNameColor(key->GetID(), scheme);
    pDC->SetTextColor(colour);
    pDC->SetBkMode(TRANSPARENT);
    CRect box = GetCaptionRect();
    pDC->DrawText(caption, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (m_hover) {
        const int th = pDC->GetTextExtent(caption).cy;
        // The text is centred in the box, so its lower edge is the middle plus half its height.
        // With a box from 0 to 34 and text 20 high the underline is at 10 + 17 + 1 = 28; the limit
        // keeps it inside the box for tall text.
        const int y = std::min<int>(box.top + th / 2 + box.Height() / 2 + 1, box.bottom - 1);
        pDC->FillSolidRect(box.left, y, box.Width(), 1, colour);
    }
    pDC->SelectObject(old);
}

void CHKModuleViewWnd::DrawNotHKMessage(CDC* pDC, const CRect& area) {
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!scheme) return;
    pDC->FillSolidRect(&area, scheme->GetColor(20));
    CTickModeData* data = m_page.GetTickModeData(1);
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (!font) return;
    CFont* old = pDC->SelectObject(font->GetFont());
    pDC->SetTextColor(scheme->GetColor(21));
    pDC->SetBkMode(TRANSPARENT);
    CRect box = area;
    box.top += 4;
    pDC->DrawText(CStrUtil::LoadResourceString(kStrNotHongKong), &box, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SelectObject(old);
}

void CHKModuleViewWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int title = GetTitleHeight();
    DrawTitle(&dc, CRect(0, 0, client.Width(), title));
    if (!IsHongKongSymbolShown()) DrawNotHKMessage(&dc, CRect(0, title, client.Width(), client.Height()));
}

// Returning TRUE tells Windows that the background is done, which avoids a flash. OnPaint must
// therefore fill whatever the children do not cover.
BOOL CHKModuleViewWnd::OnEraseBkgnd(CDC*) { return TRUE; }

// Runs while the child windows still exist, since Windows sends WM_DESTROY to the parent first.
// The index objects have to be freed here, as no other place does it.
void CHKModuleViewWnd::OnDestroy() {
    if (m_page.GetSafeHwnd()) m_page.DestroyWindow();
    DestroyIndexWindows();
    m_hostSymbol.Empty();
    CWnd::OnDestroy();
}

BOOL CHKModuleViewWnd::OnSetCursor(CWnd* pWnd, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // Child windows pass WM_SETCURSOR up to their parent, so pWnd may be the page or an index
    // line; the hover is updated only when the mouse is over the view itself.
    if (pWnd == this) {
        CPoint p;
        ::GetCursorPos(&p);
        ScreenToClient(&p);
        UpdateHover(p);
    }
    return TRUE;
}

void CHKModuleViewWnd::UpdateHover(CPoint point) {
    // A leave request works once: Windows drops it when it sends WM_MOUSELEAVE. The flag saves
    // asking again on each move, and OnMouseLeave resets it so that the next entry asks anew.
    if (!m_trackingLeave) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = 1;
        m_trackingLeave = ::TrackMouseEvent(&tme) != FALSE;
    }
    const BOOL hover = m_page.GetStockKey() && GetCaptionRect().PtInRect(point);
    // Repainting only when the state changes keeps plain mouse moves from redrawing the caption.
    if (hover == m_hover) return;
    m_hover = hover;
    CRect box = GetCaptionRect();
    InvalidateRect(&box, TRUE);
    UpdateWindow();
}

void CHKModuleViewWnd::OnMouseMove(UINT, CPoint point) {
    UpdateHover(point);
    Default();
}

void CHKModuleViewWnd::OnMouseLeave() {
    m_trackingLeave = false;
    if (!m_hover) return;
    m_hover = FALSE;
    InvalidateCaption();
    UpdateWindow();
}

// Only the key code is passed on; with lParam 0 the page must not rely on repeat counts or key
// flags.
void CHKModuleViewWnd::OnKeyDown(UINT ch, UINT, UINT) {
    if (m_page.GetSafeHwnd()) m_page.SendMessage(WM_KEYDOWN, ch, 0);
}

void CHKModuleViewWnd::OnKeyUp(UINT ch, UINT, UINT) {
    if (m_page.GetSafeHwnd()) m_page.SendMessage(WM_KEYUP, ch, 0);
}

// In a tick pane the view's parent is the CTickHKWnd and the pane is the parent of that, so a
// click here first cancels the tool held by the pane's target. In a view of its own the cast fails
// and this step is skipped.
void CHKModuleViewWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (CWnd* parent = GetParent())
        if (auto* outer = dynamic_cast<CTickPaneWnd*>(parent->GetParent()))
            if (CTickChildWnd* target = outer->GetToolTarget()) {
                target->CancelTool();
                target->InvalidateRect(nullptr, FALSE);
            }
    CWnd::OnLButtonDown(flags, point);
    CString symbol;
    if (m_page.GetStockKey() && GetCaptionRect().PtInRect(point) && GetSymbolText(symbol))
        m_page.ShowSymbolFromPane(symbol, FALSE);
}

// A click on the caption opens the symbol menu, built by the main frame if it can, otherwise a
// menu with just the add-to-list item. A click elsewhere in a hosted view is passed to the tick
// pane, with the screen position unchanged.
void CHKModuleViewWnd::OnContextMenu(CWnd*, CPoint p) {
    CPoint local = p;
    ScreenToClient(&local);
    const CRect caption = GetCaptionRect();
    if (caption.PtInRect(local) && m_page.GetStockKey()) {
        // The main frame's menu of the symbol, and the add-to-list item.
        CWnd* frame = GetMainFrameOfWnd(this);
        auto* entry = dynamic_cast<IFrameSymbolEntry*>(frame);
        // Clearing frame makes the view the menu's owner and, further down, the receiver of the
        // chosen command.
        if (!entry) frame = nullptr;
        std::unique_ptr<CMenu> menu(entry ? entry->CreateSymbolMenuFor(m_page.GetStockKey()) : nullptr);
        if (!m_page.GetWatchList() && !m_page.CreateWatchList()) return;
        if (!menu) {
            menu = std::make_unique<CMenu>();
            if (!menu->CreatePopupMenu()) return;
        }
        // The symbol the frame's commands of the menu act on: the hosting
        // pane's (its page view follows it) or the page's own.
        CWnd* host = GetParent();
        if (auto* pane = host ? dynamic_cast<CTickPaneWnd*>(host->GetParent()) : nullptr)
            pane->SetCurrentSymbol(m_page.GetStockKey(), pane->GetSymbolList(), CString());
        else
            m_page.SetCurrentSymbol(m_page.GetStockKey(), m_page.GetSymbolList(), CString());
        // Adding to a list takes the page's symbol.
        m_page.SetMenuSymbol(CString());
        menu->AppendMenu(MF_STRING, kCmdAddToList, CStrUtil::LoadResourceString(kStrAddToList));
        if (auto* hk = dynamic_cast<CTickHKWnd*>(host)) {
            // Restoring the delivered page only where the page allows it.
            if (CPageViewWnd* pageView = hk->GetHostPageView()) pageView->FilterPaneMenu(menu.get());
            else menu->RemoveMenu(6121, MF_BYCOMMAND);
        }
        CPoint at(caption.left, caption.bottom);
        ClientToScreen(&at);
        // The menu runs its own message loop, during which this window may be destroyed. The
        // handle is kept in a local so that it can be tested afterwards without touching a member.
        HWND self = m_hWnd;
        // TPM_RETURNCMD hands back the chosen command and does not send it, which lets the code
        // below choose the window that gets it. Zero means that nothing was chosen.
        const UINT chosen = CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y,
                                                            frame ? frame : this);
        if (::IsWindow(self) && chosen != 0) {
            // Adding to a list is the view's own; the symbol's commands are the frame's.
            if (chosen == kCmdAddToList || !frame) SendMessage(WM_COMMAND, chosen, 0);
            else frame->SendMessage(WM_COMMAND, chosen, 0);
        }
        // The menu's buy and sell go with it.
        ITradeOrderEntry::DropMenuContexts();
        return;
    }
    // Elsewhere a hosted view shows its tick pane's menu.
    if (!IsHosted()) return;
    CWnd* host = GetParent();
    auto* pane = host ? dynamic_cast<CTickPaneWnd*>(host->GetParent()) : nullptr;
    if (pane && pane->GetSafeHwnd() && pane->GetTickModeData(1))
        pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->GetSafeHwnd()), MAKELPARAM(p.x, p.y));
}

// All symbol changes of the view meet here. The page is changed before UpdateShowState, which
// reads the page's key to decide whether the page or the message is to be seen. After StepSymbol
// the address already holds the new symbol, so the first step does nothing.
void CHKModuleViewWnd::ChangeSymbolTo(const CString& symbol) {
    if (symbol.IsEmpty()) return;
    ReplaceDocSymbol(symbol, FALSE);
    if (CTickModeData* data = m_page.GetTickModeData(1)) data->SetSymbol(symbol, FALSE, TRUE);
    m_page.ChangeSymbol(symbol, FALSE);
    // the indexes the new symbol belongs to
    for (CTickIndexWnd* line : m_index)
        if (line && line->GetSafeHwnd()) line->OnSymbolChanged();
    UpdateShowState();
    InvalidateRect(nullptr, TRUE);
}

// wParam points to the sender's text, so this message has to be sent and not posted: StepSymbol
// passes the buffer of a local string. The text is copied into a CString before any work begins.
LRESULT CHKModuleViewWnd::OnSetSymbol(WPARAM wParam, LPARAM) {
    const char* text = reinterpret_cast<const char*>(wParam);
    if (text && *text) ChangeSymbolTo(text);
    return 0;
}

// Only notice 13 is passed on to the page; others are answered with 1 and dropped.
LRESULT CHKModuleViewWnd::OnToolNotice(WPARAM wParam, LPARAM lParam) {
    if (wParam == 13 && m_page.GetSafeHwnd()) m_page.SendMessage(kMsgToolChanged, 13, lParam);
    return 1;
}

LRESULT CHKModuleViewWnd::OnColorsChanged(WPARAM, LPARAM) {
    for (CTickIndexWnd* line : m_index)
        if (line && line->GetSafeHwnd()) line->OnColorChanged();
    InvalidateCaption();
    if (m_page.GetSafeHwnd()) m_page.SendMessage(kMsgPaneColorsChanged, 0, 0);
    return 0;
}

LRESULT CHKModuleViewWnd::OnReload(WPARAM, LPARAM) {
    m_page.Refresh();
    return 1;
}

void CHKModuleViewWnd::OnUpdateAlwaysOn(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// The page does the adding, with the menu symbol that OnContextMenu emptied so that the page's own
// symbol is taken.
void CHKModuleViewWnd::OnAddToList() {
    if (!m_page.GetStockKey() || !m_page.GetSafeHwnd()) return;
    m_page.SendMessage(WM_COMMAND, kCmdAddToList, 0);
}

// Moves to the neighbour of the current symbol in the list named by the address. At the last of
// five entries a step forward gives 5, which wraps to 0; at the first a step back gives -1, which
// wraps to 4. A symbol that is not in the list starts at the first entry in either direction.
// FALSE means that nothing was changed.
BOOL CHKModuleViewWnd::StepSymbol(int direction) {
    const CString address = GetDocAddress();
    CString listText = hkview::DocListID(address);
    CStockList* list = nullptr;
    CListID id;
    if (listText.IsEmpty() || !id.FromString(listText) || !g_pStockMgr || !g_pStockMgr->CreateStockList(&id, &list, TRUE) ||
        !list)
        return FALSE;
    const int q = address.Find('?');
    const CString current = hkview::DocSymbol(q >= 0 ? address.Mid(q + 1) : CString());
    // Stays 0 if the loop finds no match.
    int index = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        CString s;
        if (list->GetSymbolIdString(i, s, FALSE) && s.CompareNoCase(current) == 0) {
            index = i + direction;
            break;
        }
    }
    index = hkview::WrapIndex(index, list->GetCount());
    CString next;
    const BOOL ok = list->GetSymbolIdString(index, next, FALSE);
    // The list is released right after its last use and before the checks, so no return below this
    // line can leave it held.
    list->Release();
    if (!ok || next.IsEmpty()) return FALSE;
    // The address is changed first, so the later ChangeSymbolTo finds it up to date. The message
    // is last and returns only when the change is done, which keeps the text of next valid
    // throughout.
    ReplaceDocSymbol(next, TRUE);
    if (m_page.GetSafeHwnd()) m_page.CreateOwnKey(next);
    SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(next.GetString()), 0);
    return TRUE;
}

void CHKModuleViewWnd::OnStep(UINT id) { StepSymbol(id == kCmdPrev ? -1 : 1); }

// Serves the view's own font commands as well as the host's font changes. In a hosted view the
// host's size and faces replace the page's, so the host decides. The children are placed again
// because the title height follows the font.
void CHKModuleViewWnd::ApplyFontChange() {
    if (!m_page.GetSafeHwnd()) return;
    CTickModeData* data = m_page.GetTickModeData(1);
    if (IsHosted()) {
        auto* host = dynamic_cast<CTickHKWnd*>(GetParent());
        if (CTickModeData* hostData = host ? host->GetHostModeData() : nullptr; hostData && data) {
            data->SetFontSize(hostData->GetFontSize());
            data->SetTextFontFace(hostData->GetTextFontFace());
            data->SetDigitFontFace(hostData->GetDigitFontFace());
        }
    }
    PlaceChildren();
    if (IsHongKongSymbolShown()) {
        InvalidateCaption();
        m_page.OnFontChangedByView();
    } else {
        InvalidateRect(nullptr, TRUE);
    }
}

void CHKModuleViewWnd::OnFontCmd(UINT id) {
    CTickModeData* data = m_page.GetTickModeData(1);
    if (!data) return;
    // 6105 enlarges, 6106 reduces and 6107, the last of the range, resets. Nothing is redrawn when
    // the size did not change, for example at a limit.
    const BOOL changed = id == 6105 ? data->IncreaseFontSize() : id == 6106 ? data->DecreaseFontSize() : data->ResetFontSize();
    if (changed) ApplyFontChange();
}

void CHKModuleViewWnd::OnUpdateFontCmd(CCmdUI* pCmdUI) {
    CTickModeData* data = m_page.GetTickModeData(1);
    if (!data) {
        pCmdUI->Enable(FALSE);
        return;
    }
    data->OnUpdateFontSizeCmd(pCmdUI);
}

// Maps the command to a tool number, sets it in the frame's tool manager and tells the chart that
// takes the tools. 7150 gives 0 and puts the tool away; 7152 gives 2 and looks for cursor resource
// base + 1, keeping the arrow if there is none.
void CHKModuleViewWnd::OnToolCmd(UINT id) {
    auto* frame = dynamic_cast<IFrameTools*>(GetMainFrameOfWnd(this));
    CToolMgr* tools = frame ? frame->GetToolMgr() : nullptr;
    if (!tools) return;
    const int n = static_cast<int>(id - kCmdToolFirst);
    HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
    HCURSOR cursor = arrow;
    if (n == 0) {
        tools->SetCurrentTool(0);
    } else {
        CColorSet* scheme = GetColorSetOfWnd(this);
        if (HCURSOR own = scheme ? ::LoadCursor(AfxGetResourceHandle(),
                                                MAKEINTRESOURCE(scheme->GetToolCursorResBase() + n - 1))
                                 : nullptr)
            cursor = own;
        // This has to be tested before a new tool is set, since afterwards the current tool would
        // equal n in any case.
        if (tools->GetCurrentToolID() == n) {
            // The same tool again puts it away.
            frame->HideToolOptionBar(TRUE);
            tools->SetCurrentTool(0);
            ::SetCursor(arrow);
            return;
        }
    }
    CTickChildWnd* target = m_page.GetHKToolTarget();
    if (!target) {
        ::SetCursor(cursor);
        return;
    }
    // A tool the target cannot use becomes 0, so the manager does not hold a tool that has no
    // effect in this chart.
    const int tool = n > 0 && target->CanUseTool(n) ? n : 0;
    tools->SetCurrentTool(tool);
    ::SetCursor(cursor);
    target->OnToolActivate(tool != 0);
    // 7163 is tool 13, which the page has to be told about too; the message carries the same pair
    // of values that OnToolNotice passes on.
    if (id == 7163 && target->CanUseTool(13)) {
        tools->SetCurrentTool(13);
        m_page.SendMessage(kMsgToolChanged, 13, 1);
    }
}

// With no target the whole group is disabled; with one, putting the tool away is possible at any
// time and the others depend on what the target can use.
void CHKModuleViewWnd::OnUpdateToolCmd(CCmdUI* pCmdUI) {
    auto* frame = dynamic_cast<IFrameTools*>(GetMainFrameOfWnd(this));
    CToolMgr* tools = frame ? frame->GetToolMgr() : nullptr;
    const int n = static_cast<int>(pCmdUI->m_nID - kCmdToolFirst);
    pCmdUI->SetCheck(tools && tools->GetCurrentToolID() == n);
    CTickChildWnd* target = m_page.GetHKToolTarget();
    pCmdUI->Enable(target && (n == 0 || target->CanUseTool(n)));
}

void CHKModuleViewWnd::OnOpenSymbolPage(UINT id) {
    CString symbol;
    if (!GetSymbolText(symbol)) return;
    if (auto* frame = dynamic_cast<IFrameSymbolEntry*>(GetMainFrameOfWnd(this)))
        frame->OpenSymbolPage(symbol, id == kCmdOpenSymbolPage, -1);
}

// Expects a DC whose mapping already enlarges by scale, as PrintView sets it up. Viewport origins
// are in device units and not enlarged, so offsets are multiplied by hand: at scale 3 a title of
// 34 moves the page down by 102.
void CHKModuleViewWnd::DrawImage(CDC* pDC, int scale) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    const int title = GetTitleHeight();
    DrawTitle(pDC, CRect(0, 0, client.Width(), title));
    if (IsHongKongSymbolShown()) {
        for (CTickIndexWnd* line : m_index) {
            if (!line || !line->GetSafeHwnd()) continue;
            CRect r;
            line->GetWindowRect(&r);
            ScreenToClient(&r);
            // Each child draws from its own top left corner, so the origin is moved to the child's
            // place. The call returns the former origin, which must be put back before the next
            // child is placed.
            CPoint at = pDC->OffsetViewportOrg(scale * r.left, scale * r.top);
            line->DrawBackground(pDC, scale);
            pDC->SetViewportOrg(at);
        }
        CPoint old = pDC->OffsetViewportOrg(0, scale * title);
        m_page.DrawToDC(pDC, scale);
        pDC->SetViewportOrg(old);
    } else {
        DrawNotHKMessage(pDC, CRect(0, title, client.Width(), client.Height()));
    }
}

// Header and footer are drawn first under their own mapping, then the view under another. Each
// part is enclosed in SaveDC and RestoreDC, so neither mapping, font nor colours carry over. Kinds
// 1 and 2 centre the view across the sheet and start it 200 units down; others start at the
// corner.
void CHKModuleViewWnd::PrintView(CDC* pDC, int printKind, int page, int pageCount) {
    if (!pDC) return;
    const int v = pDC->GetDeviceCaps(VERTRES);
    const int hr = pDC->GetDeviceCaps(HORZRES);
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    const int d = hkview::PrintScale(hr, v, w, h);
    const bool centred = printKind == 1 || printKind == 2;
    const int x0 = centred ? (hr - w * d) / 2 : 0;
    const int y0 = centred ? 200 : 0;
    // A page count of 0, which PrintContent also passes when it has no print info, leaves out
    // header and footer.
    if (pageCount != 0) {
        CString head;
        if (CWnd* main = GetMainFrameOfWnd(this)) main->GetWindowText(head);
        CString pages;
        pages.Format(CStrUtil::LoadResourceString(kStrPageOf), page, pageCount);
        const time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        CString stamp;
        stamp.Format("%d/%d/%d %0.2d:%0.2d:%0.2d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour % 12,
                     tm.tm_min, tm.tm_sec);
        // Header and footer at twice the view's scale, in the largest text font.
        const int saved = pDC->SaveDC();
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetWindowExt(w, h);
        // Units count double here, so positions are given as halves: 75 means 150 device units
        // from the left, and (hr - 150) / 2 ends 150 before the right edge. On a sheet 6600 high
        // the footer runs from 3250 to 3300, which is 6500 to 6600 on paper.
        pDC->SetViewportExt(2 * w, 2 * h);
        CFontRef* font = nullptr;
        if (g_pFontMgr) g_pFontMgr->GetTextFont(g_pFontMgr->GetMaxFontSize(), &font);
        if (font) pDC->SelectObject(font->GetFont());
        CColorSet* scheme = GetColorSetOfWnd(this);
        pDC->SetTextColor(scheme ? scheme->GetColor(46) : RGB(0, 0, 0));
        pDC->SetBkColor(RGB(255, 255, 255));
        pDC->SetBkMode(OPAQUE);
        CRect header(75, 0, (hr - 150) / 2, 100);
        pDC->DrawText(head, &header, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        pDC->DrawText(pages, &header, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        CRect footer(75, (v - 100) / 2, (hr - 150) / 2, v / 2);
        pDC->DrawText(stamp, &footer, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        pDC->RestoreDC(saved);
    }
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(w, h);
    pDC->SetViewportExt(d * w, d * h);
    pDC->SetViewportOrg(x0, y0);
    DrawImage(pDC, d);
    pDC->RestoreDC(saved);
}

void CHKModuleViewWnd::PrintContent(CDC* pDC, int nPrintMode, int, CPrintInfo* pInfo) {
    PrintView(pDC, nPrintMode, pInfo ? static_cast<int>(pInfo->m_nCurPage) : 0,
              pInfo ? static_cast<int>(pInfo->GetMaxPage()) : 0);
}

// ---- CTickHKWnd ----

BEGIN_MESSAGE_MAP(CTickHKWnd, CTickChildWnd)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(kMsgToolChanged, OnToolMessage)
END_MESSAGE_MAP()

CTickHKWnd::CTickHKWnd() = default;

// Usually OnDestroy has removed the view by now and this does nothing; it matters when the window
// was never created or the view is still there.
CTickHKWnd::~CTickHKWnd() { DestroyView(); }

// Can be called repeatedly, since the pointer is cleared. The object is deleted here only if it
// has no window; with a window, deleting it as well would free it twice.
void CTickHKWnd::DestroyView() {
    if (!m_view) return;
    // A view window deletes its object when it goes.
    if (m_view->GetSafeHwnd()) m_view->DestroyWindow();
    else delete m_view;
    m_view = nullptr;
}

BOOL CTickHKWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // A class of its own without cursor, brush or icon: the view covers it.
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0);
    return CTickChildWnd::PreCreateWindow(cs);
}

void CTickHKWnd::OnDraw(CDC*) {}

// The view goes with this window (a parent hears WM_DESTROY before its
// children).
void CTickHKWnd::OnDestroy() {
    DestroyView();
    CWnd::OnDestroy();
}

// Besides taking over the symbol this may move the focus to the pane, but only if the pane is
// visible and its frame is the active one, so a pane in the background does not take the focus
// from another.
void CTickHKWnd::SyncSymbol() {
    CStockKey* key = GetStockKey();
    m_symbol = key ? CString(key->GetID()) : CString();
    if (m_symbol.IsEmpty()) return;
    CWnd* parent = GetParentPane();
    auto* pane = dynamic_cast<CPaneWnd*>(parent);
    if (!pane || !pane->GetSafeHwnd() || !pane->IsWindowVisible()) return;
    if (CPaneFrame* frame = pane->GetPaneFrame(); frame && frame->IsActiveFrame()) pane->SetFocus();
}

// Null when the pane is not inside a page. OnContextMenu and DrawToDC use that to tell the two
// cases apart.
CPageViewWnd* CTickHKWnd::GetHostPageView() {
    CTickPaneWnd* pane = GetDirectHostPane();
    CPaneFrame* frame = pane && pane->GetSafeHwnd() ? pane->GetPaneFrame() : nullptr;
    return frame ? frame->GetPageView() : nullptr;
}

CWnd* CTickHKWnd::GetHostPageViewParent() {
    CPageViewWnd* view = GetHostPageView();
    return view && view->GetSafeHwnd() ? view->GetParent() : nullptr;
}

// Replaces any view there is, so the pointer from before the call must not be used afterwards. The
// symbol is handed over first because OnInitialUpdate loads it into the page, and that method is
// called here directly.
BOOL CTickHKWnd::CreateModuleView() {
    DestroyView();
    if (!GetSafeHwnd()) return FALSE;
    CRect client;
    GetClientRect(&client);
    m_view = new CHKModuleViewWnd;
    SyncSymbol();
    m_view->SetHostSymbol(m_symbol);
    if (!m_view->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, this, CHKModuleViewWnd::kHostedId)) {
        delete m_view;
        m_view = nullptr;
        return FALSE;
    }
    m_view->OnInitialUpdate();
    m_created = 1;
    return TRUE;
}

// The stored host symbol is updated along with the message. With no symbol the view keeps showing
// the last one.
void CTickHKWnd::OnSymbolChanged() {
    CStockKey* key = GetStockKey();
    m_symbol = key ? CString(key->GetID()) : CString();
    if (m_symbol.IsEmpty() || !m_view || !m_view->GetSafeHwnd()) return;
    m_view->SetHostSymbol(m_symbol);
    m_view->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(m_symbol.GetString()), 0);
}

void CTickHKWnd::OnVDDataNotify(WPARAM, LPARAM, BOOL) {}

void CTickHKWnd::OnFontChanged() {
    if (m_view && m_view->GetSafeHwnd()) m_view->ApplyFontChange();
}

void CTickHKWnd::OnColorChanged() {
    SyncSymbol();
    if (m_view && m_view->GetSafeHwnd()) m_view->SendMessage(kMsgPaneColorsChanged, 0, 0);
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

// Each showing builds a new view. On hiding, the tools are cancelled before the view goes, because
// the chart that holds the tool may be a window inside it.
void CTickHKWnd::OnShowChild(BOOL shown) {
    if (shown) {
        CreateModuleView();
        if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
        return;
    }
    CTickPaneWnd* pane = GetDirectHostPane();
    if (CTickChildWnd* target = pane ? pane->GetToolTarget() : nullptr; CTabContainerWnd::IsChartPage(target))
        target->CancelTool();
    if (m_view && m_view->GetSafeHwnd())
        if (CTickChildWnd* inner = m_view->GetPage().GetHKToolTarget()) inner->CancelTool();
    // A hidden child keeps no view: the next showing makes a new one, and
    // meanwhile no page of it hears the market or runs its timers.
    DestroyView();
}

void CTickHKWnd::OnDataReload() {
    if (m_view && m_view->GetSafeHwnd()) m_view->GetPage().Refresh();
}

void CTickHKWnd::DrawToDC(CDC* pDC, int scale) {
    // Only a pane inside a page prints its Hong Kong view.
    if (pDC && GetHostModeData() && GetColorScheme() && GetHostPageView() && m_view && m_view->GetSafeHwnd())
        m_view->DrawImage(pDC, scale);
}

// Arrives at the view's OnToolNotice, which passes it to the page. Switching off is not passed on
// this way.
void CTickHKWnd::OnToolActivate(BOOL active) {
    if (active && m_view && m_view->GetSafeHwnd()) m_view->SendMessage(kMsgToolChanged, 13, active);
}

// Takes over the host's settings as a whole and then puts back what belongs to this page: layout,
// subchart, tab, title, rotation, lock and symbol. A setting added to the mode data later will
// follow the host unless it is put back here too.
void CTickHKWnd::ApplyHostSettings() {
    CTickModeData* host = GetHostModeData();
    if (!host || !m_view || !m_view->GetSafeHwnd()) return;
    CHKPageWnd& page = m_view->GetPage();
    CTickModeData* data = page.GetTickModeData(1);
    if (!data || data == host) return;
    CTickModeData own;
    // The copy has to be taken before CopyFrom, which overwrites the values that are restored from
    // it.
    own = *data;
    data->CopyFrom(*host);
    data->SetTempLayout(0);
    data->SetLayout(own.GetLayout());
    data->SetSubchart(own.GetSubchart());
    data->SetShowTab(own.GetShowTab());
    data->SetShowTitle(own.GetShowTitle());
    data->SetShowInd(own.GetShowInd());
    data->SetRotate(own.GetRotate());
    data->SetSymbolRotate(own.GetSymbolRotate());
    data->SetLockSymbol(own.IsSymbolLocked() ? 1 : 0);
    const CString symbol = own.GetSymbolID();
    if (!symbol.IsEmpty()) data->SetSymbol(symbol, TRUE, TRUE);
    // Comes after the copying, so that the title height and the placing are worked out from the
    // fonts just taken over.
    m_view->ApplyFontChange();
    if (auto* chart = dynamic_cast<CTickChartHKModuleWnd*>(page.GetHKToolTarget()); chart && chart->GetSafeHwnd())
        chart->ApplyHostSettings();
    m_view->InvalidateRect(nullptr, TRUE);
}

void CTickHKWnd::OnSize(UINT type, int cx, int cy) {
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    if (m_view && m_view->GetSafeHwnd()) m_view->MoveWindow(0, 0, cx, cy, TRUE);
}

// The pane gets the click too, in its own coordinates, which is why the point goes through the
// screen and back. It is posted, so the pane handles it after this handler has finished.
void CTickHKWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (CWnd* pane = GetParentPane(); pane && pane->GetSafeHwnd()) {
        CPoint p = point;
        ClientToScreen(&p);
        pane->ScreenToClient(&p);
        pane->PostMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
    }
    CTickChildWnd::OnLButtonDown(flags, point);
}

void CTickHKWnd::OnKeyDown(UINT ch, UINT, UINT) {
    if (m_view && m_view->GetSafeHwnd()) m_view->SendMessage(WM_KEYDOWN, ch, 0);
}

// This window does not keep the focus; the pane takes it, and keys sent here go on to the view
// through OnKeyDown.
void CTickHKWnd::OnSetFocus(CWnd*) {
    if (CWnd* pane = GetParentPane(); pane && pane->GetSafeHwnd()) pane->SetFocus();
}

// The view's chart that takes the tools follows this window's showing
// and hiding, when it is the host pane's tools' target.
void CTickHKWnd::OnShowWindow(BOOL show, UINT status) {
    CTickPaneWnd* pane = GetDirectHostPane();
    CTickChildWnd* inner = m_view && m_view->GetSafeHwnd() ? m_view->GetPage().GetHKToolTarget() : nullptr;
    // Only a pane that already has a tool target is told, so showing this window does not give the
    // pane a target it did not have.
    if (pane && inner && pane->GetToolTarget()) pane->OnChildShow(inner, show);
    CTickChildWnd::OnShowWindow(show, status);
}

// lParam 1 says that a tool was taken up inside the view. This window then becomes the pane's
// target in place of the inner chart, so later tool changes reach the view through OnToolActivate.
LRESULT CTickHKWnd::OnToolMessage(WPARAM, LPARAM lParam) {
    CTickPaneWnd* pane = GetDirectHostPane();
    if (lParam == 1 && pane && pane->GetToolTarget()) pane->SetToolTarget(this);
    return 0;
}
