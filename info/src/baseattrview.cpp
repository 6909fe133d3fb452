// The basic-attribute view, its HTML pane and the pane's control (see
// baseattrview.h).
#include "info/baseattrview.h"

#include "pages/records/pageurl.h"
#include "pages/view/pagedocument.h"
#include "pages/view/qvview.h"
#include "common/frame/framepages.h"
#include "common/frame/framesymbolentry.h"
#include "common/menu/menuconfig.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/dccopy.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/panewnd.h"
#include "resources/strings.h"

#include "dizi/fontref.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "ridaravir/drawfunc.h"
#include "win32/preview.h"
#include "win32/print.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

// These numbers tie the view's message map to OnShowSymbol, OnColorsChanged and OnRefresh, so a
// sender has to post the same values.
constexpr UINT kMsgSymbol = 0x601;
constexpr UINT kMsgColors = 0x604;
constexpr UINT kMsgRefresh = 0x605;
constexpr UINT kStrNotOffered = 42068;
constexpr UINT kStrNoSymbol = 42070;
constexpr UINT kStrPageOfPages = 47021;
constexpr const char* kEmptyBody = "<body></body>";
constexpr const char* kPageState = ";PG,";

// A window without a colour set gets black, so paint code can use the result without a test.
COLORREF SchemeColour(CWnd* wnd, int entry)
{
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

// The result is null unless the frame found really is a main frame. Callers run dynamic_cast on
// it, which passes a null through.
CWnd* MainFrameOf(CWnd* wnd)
{
    CWnd* main = GetMainFrameOfWnd(wnd);
    return IsMainFrameWnd(main) ? main : nullptr;
}

// The query text the view reads: after the first ";PG," when there is one.
CString StatePart(const CString& query)
{
    // The marker's own length is skipped. For "a;PG,XY|L" the result is "XY|L", while a query
    // without the marker comes back whole.
    const int at = query.Find(kPageState);
    return at >= 0 ? query.Mid(at + static_cast<int>(std::strlen(kPageState))) : query;
}

} // namespace

// ---------------------------------------------------------------- the control

BOOL CBaseAttrQVHtmlCtrl::PreTranslateMessage(MSG* pMsg)
{
    // A press inside the control activates the hosting pane only when the parent is the tick
    // variant of the HTML pane. The press still goes on to the base class, so the control gets it
    // too.
    if (pMsg->message == WM_LBUTTONDOWN) {
        if (auto* pane = dynamic_cast<CBaseAttrHtmlWnd*>(GetParent());
            pane && pane->IsKindOf(RUNTIME_CLASS(CTickBaseAttrHtmlWnd)))
            pane->ActivateHostPane();
    }
    return CQVHtmlCtrl::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------- the HTML pane

IMPLEMENT_DYNAMIC(CBaseAttrHtmlWnd, CWnd)

BEGIN_MESSAGE_MAP(CBaseAttrHtmlWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_VSCROLL()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBaseAttrHtmlWnd::CBaseAttrHtmlWnd() = default;
CBaseAttrHtmlWnd::~CBaseAttrHtmlWnd() = default;

// The key belongs to the parent view, and this pane only borrows it. The view deletes and replaces
// it in SubscribeSymbol, so ask again each time rather than keeping the pointer.
CStockKey* CBaseAttrHtmlWnd::GetStockKey()
{
    auto* view = dynamic_cast<CBaseAttrViewWnd*>(GetParent());
    return view ? view->GetKey() : nullptr;
}

int CBaseAttrHtmlWnd::GetFontSize()
{
    // The page follows the font size of the parent view. Under another kind of parent it falls
    // back to the system default.
    if (auto* view = dynamic_cast<CBaseAttrViewWnd*>(GetParent()))
        return view->GetFontSet().GetSize();
    return GetSystemDefaultFontSize();
}

int CBaseAttrHtmlWnd::SchemeStyle()
{
    CColorSet* scheme = GetColorSetOfWnd(this);
    return scheme ? scheme->GetStyle() : 0;
}

// Fills the three font size marks in the style text: one step down, the size itself and one step
// up. All marks of each kind are replaced, and text without marks passes through unchanged.
CString CBaseAttrHtmlWnd::StyleHeadFor(const CString& style, int size)
{
    // Without a font manager the free function FontSizeStep does the stepping, so a style head can
    // still be built.
    auto step = [size](int steps) {
        return g_pFontMgr ? g_pFontMgr->StepFontSize(size, steps) : FontSizeStep(size, steps);
    };
    CString head = style, small, normal, large;
    small.Format("%d", step(-1));
    normal.Format("%d", size);
    large.Format("%d", step(1));
    head.Replace("[FONTSIZE_SMALL]", small);
    head.Replace("[FONTSIZE_NORMAL]", normal);
    head.Replace("[FONTSIZE_LARGE]", large);
    return head;
}

CString CBaseAttrHtmlWnd::PageText(const CString& head, const CString& body)
{
    return "<html><head>" + head + "</head>" + body + "</html>";
}

// Reads the colour scheme and the font size afresh on each call. Without a scheme the style is
// empty, and so is the head.
CString CBaseAttrHtmlWnd::BuildStyleHead()
{
    CString style;
    if (CColorSet* scheme = GetColorSetOfWnd(this))
        scheme->GetHtmlStyle(style);
    return StyleHeadFor(style, GetFontSize());
}

// Uses the m_strHead stored earlier, so after a change of colours or font the head has to be
// rebuilt before this call. The body is remembered even when there is no control to show it.
void CBaseAttrHtmlWnd::ShowPage(const CString& body)
{
    m_strBody = body;
    if (m_pCtrl)
        m_pCtrl->SetHTML(PageText(m_strHead, body), 1, nullptr);
}

int CBaseAttrHtmlWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    auto ctrl = std::make_unique<CBaseAttrQVHtmlCtrl>();
    // On failure the local pointer frees the control and m_pCtrl stays null. Returning 0 keeps the
    // pane window alive, which is why the other methods test m_pCtrl first.
    if (!ctrl->Create(CRect(0, 0, 0, 0), this, kCtrlId, 3, SchemeStyle()))
        return 0;   // the pane stays without content
    m_pCtrl = std::move(ctrl);
    m_pCtrl->Remove3DBorder();
    m_pCtrl->SetContextMenu(FALSE);
    m_pCtrl->SetSelection(FALSE);
    m_pCtrl->Navigate2("about:blank");
    m_strHead = BuildStyleHead();
    ShowPage(kEmptyBody);
    m_pCtrl->ShowWindow(SW_SHOW);
    return 0;
}

// Sets up the control again and then reloads the page. The view calls it after a new symbol, a
// changed font size or new data. LoadPage does the reloading and can be called alone when the
// control's settings need no change.
void CBaseAttrHtmlWnd::Configure()
{
    if (m_pCtrl) {
        m_pCtrl->SetNoFocus(TRUE);
        m_pCtrl->SetNoKeyDown(TRUE);
        m_pCtrl->SetContextMenu(FALSE);
        m_pCtrl->Set3DBorder(TRUE);
        m_pCtrl->SetMustHaveScroll(TRUE, TRUE);
        m_pCtrl->UseHostUIHander(TRUE);
        m_pCtrl->SetScrollBarColor(SchemeStyle());
    }
    LoadPage();
}

BOOL CBaseAttrHtmlWnd::HasProfileFunction(int symbolType, int subType)
{
    CString codes;
    // With no menu configuration, or no function list for this type, the answer is FALSE and
    // GetBody writes its "not offered" text instead of asking for data.
    return g_pMenuConfig && g_pMenuConfig->GetSymbolFunctionList(symbolType, subType, codes) && codes.Find("27") >= 0;
}

// The return value and the text are separate results: when the function is not offered the call
// returns FALSE yet fills body with a message. LoadPage therefore ignores the return value and
// tests the body.
BOOL CBaseAttrHtmlWnd::GetBody(CString& body)
{
    CStockKey* key = GetStockKey();
    if (!key)
        return FALSE;
    if (!HasProfileFunction(key->GetSymbolType(), key->GetSubType())) {
        body = "<body><P class=\"t10\">" + CStrUtil::LoadResourceString(kStrNotOffered) + "</P></body>";
        return FALSE;
    }
    // The block is requested before it is read. If it has not arrived yet, the notification with
    // code 8 in OnQuoteNotify loads the page again.
    key->UpdateDBData(kBlockType, "");
    return key->GetDBBlockData(kBlockType, body, "");
}

void CBaseAttrHtmlWnd::LoadPage()
{
    if (!m_pCtrl)
        return;
    m_strHead = BuildStyleHead();
    // The old page is cleared first, so when no body can be had below, the pane stays empty
    // instead of showing the previous symbol's text.
    ShowPage(kEmptyBody);
    m_pCtrl->SetScrollBarColor(SchemeStyle());
    if (!GetStockKey()) {
        // A view opened without a symbol says where one comes from.
        if (dynamic_cast<CBaseAttrViewWnd*>(GetParent()))
            ShowPage("<body><P class=\"t10\">" + CStrUtil::LoadResourceString(kStrNoSymbol) + "</P></body>");
        return;
    }
    CString body;
    GetBody(body);
    // An empty body leaves the blank page in place until a later call finds data.
    if (body.IsEmpty())
        return;
    m_strHead = BuildStyleHead();
    ShowPage(body);
    m_pCtrl->SetScrollBarColor(SchemeStyle());
}

// Gives back the block that GetBody asked for, with the same type and the same empty argument.
// OnRefresh calls it to drop the old body.
void CBaseAttrHtmlWnd::ReleaseBody()
{
    if (CStockKey* key = GetStockKey())
        key->ReleaseDBData(kBlockType, "");
}

void CBaseAttrHtmlWnd::ResetPage()
{
    if (!m_pCtrl)
        return;
    m_pCtrl->SetScrollBarColor(SchemeStyle());
    ShowPage(kEmptyBody);
}

// Returning FALSE means the message is not consumed, so the press is still dispatched to the
// window it was meant for. Other messages take the normal CWnd route.
BOOL CBaseAttrHtmlWnd::PreTranslateMessage(MSG* pMsg)
{
    // Left presses are not handled here on the way to the control.
    if (pMsg->message == WM_LBUTTONDOWN)
        return FALSE;
    return CWnd::PreTranslateMessage(pMsg);
}

void CBaseAttrHtmlWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, SchemeColour(this, 20));
}

void CBaseAttrHtmlWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The control fills the whole pane. It may be missing, either because its creation failed or
    // because the pane has not finished OnCreate.
    if (m_pCtrl && m_pCtrl->GetSafeHwnd())
        m_pCtrl->MoveWindow(0, 0, cx, cy, TRUE);
}

void CBaseAttrHtmlWnd::OnSetFocus(CWnd*)
{
    // Focus is handed to the parent so that the view's OnKeyDown receives the scroll keys, which
    // come back here as WM_VSCROLL.
    if (CWnd* parent = GetParent())
        parent->SetFocus();
}

void CBaseAttrHtmlWnd::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    // The view's page and line keys scroll the page (a wheel notch is three lines).
    if (!m_pCtrl)
        return;
    // A full wheel notch is 120, so one line is 120 / 3 = 40. A page is 360, that is three notches
    // or nine lines. Positive values scroll up.
    switch (nSBCode) {
    case SB_LINEUP: m_pCtrl->DoMouseWheel(40); break;
    case SB_LINEDOWN: m_pCtrl->DoMouseWheel(-40); break;
    case SB_PAGEUP: m_pCtrl->DoMouseWheel(360); break;
    case SB_PAGEDOWN: m_pCtrl->DoMouseWheel(-360); break;
    default: break;
    }
}

void CBaseAttrHtmlWnd::OnDestroy()
{
    // The control's window is stopped and destroyed while its C++ object still exists; the object
    // is freed after that, and the base class comes last.
    if (m_pCtrl && m_pCtrl->GetSafeHwnd()) {
        m_pCtrl->Stop();
        m_pCtrl->DestroyWindow();
    }
    m_pCtrl.reset();
    CWnd::OnDestroy();
}

// ---------------------------------------------------------------- the tick pane's pane

IMPLEMENT_DYNAMIC(CTickBaseAttrHtmlWnd, CBaseAttrHtmlWnd)

int CTickBaseAttrHtmlWnd::GetFontSize()
{
    // A size of zero or less means that none was set for this pane, and the base class rule
    // applies.
    return m_nFontSize > 0 ? m_nFontSize : CBaseAttrHtmlWnd::GetFontSize();
}

void CTickBaseAttrHtmlWnd::ActivateHostPane()
{
    // Climbs the parent chain and activates the nearest enclosing CPaneWnd only. Without one,
    // nothing happens.
    for (CWnd* wnd = GetParent(); wnd; wnd = wnd->GetParent())
        if (auto* pane = dynamic_cast<CPaneWnd*>(wnd)) {
            pane->ActivateInPage();
            return;
        }
}

// ---------------------------------------------------------------- the view

IMPLEMENT_DYNCREATE(CBaseAttrViewWnd, CChildViewWnd)

BEGIN_MESSAGE_MAP(CBaseAttrViewWnd, CChildViewWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_MESSAGE(kMsgSymbol, OnShowSymbol)
    ON_MESSAGE(kMsgColors, OnColorsChanged)
    ON_MESSAGE(kMsgRefresh, OnRefresh)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_COMMAND(6118, OnAddToList)
    ON_UPDATE_COMMAND_UI(6118, OnUpdateAlways)
    ON_COMMAND_RANGE(6105, 6107, OnFontSize)
    ON_UPDATE_COMMAND_UI_RANGE(6105, 6107, OnUpdateFontSize)
    ON_UPDATE_COMMAND_UI(6203, OnUpdateAlways)
    ON_COMMAND_RANGE(6204, 6205, OnStep)
    ON_UPDATE_COMMAND_UI_RANGE(6204, 6205, OnUpdateStep)
    ON_COMMAND_RANGE(6481, 6482, OnOpenSymbolPage)
END_MESSAGE_MAP()

CBaseAttrViewWnd::CBaseAttrViewWnd() = default;

// The view owns m_pKey, which only SubscribeSymbol sets.
CBaseAttrViewWnd::~CBaseAttrViewWnd()
{
    delete m_pKey;
}

// The symbol is the part before the first bar: "XY|L" gives "XY", and "XY" without a bar is taken
// whole.
CString CBaseAttrViewWnd::SymbolOfQuery(const CString& query)
{
    const CString text = StatePart(query);
    const int bar = text.Find('|');
    return bar >= 0 ? text.Left(bar) : text;
}

// The list is what follows the first bar: "XY|L" gives "L". Without a bar there is no list and the
// text is empty.
CString CBaseAttrViewWnd::ListOfQuery(const CString& query)
{
    const CString text = StatePart(query);
    const int bar = text.Find('|');
    return bar >= 0 ? text.Mid(bar + 1) : CString();
}

// Both numbers must match: type 16 together with one of the five subtypes. OpenHongKongModule uses
// this to decide between opening the module and showing a message.
BOOL CBaseAttrViewWnd::IsHKSymbol(int symbolType, int subType)
{
    return symbolType == 16 &&
           (subType == 2 || subType == 201 || subType == 203 || subType == 204 || subType == 205);
}

// Finds the whole-number factor by which a w by h view is enlarged on an H by V page, keeping back
// 300 pixels across and 400 down. The axis with the smaller whole ratio decides. For H 2400, V
// 3200, w 800, h 600 the ratios are 3 across and 5 down, so the result is (2400 - 300) / 800 = 2.
int CBaseAttrViewWnd::PrintScale(int H, int V, int w, int h)
{
    if (w <= 0 || h <= 0)
        return 1;
    const int scale = V / h < H / w ? (V - 400) / h : (H - 300) / w;
    // On a small page the subtraction can bring the quotient to zero or below, for example (300 -
    // 400) / 50 = -2. The lower limit of 1 keeps the viewport extents positive.
    return std::max(scale, 1);
}

CString CBaseAttrViewWnd::GetSymbolFromDoc() const
{
    IPageDocument* doc = GetDocument();
    return doc ? SymbolOfQuery(doc->GetPageUrl().GetQuery()) : CString();
}

CString CBaseAttrViewWnd::GetListFromDoc() const
{
    IPageDocument* doc = GetDocument();
    return doc ? ListOfQuery(doc->GetPageUrl().GetQuery()) : CString();
}

int CBaseAttrViewWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CChildViewWnd::OnCreate(lpcs) == -1)
        return -1;
    // Registration comes before the subscription below, so the window is already known to the
    // manager when the first data is requested.
    if (g_pStockMgr) {
        if (!g_pStockMgr->AddNotifyWnd(m_hWnd))
            return -1;
        m_bRegistered = TRUE;
    }
    m_fonts.ResetSize();
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    if (!m_strip.Create(nullptr, "", style, CRect(0, 0, 0, 0), this, kStripId))
        return -1;
    if (!m_html.Create(nullptr, "", style, CRect(0, 0, 0, 0), this, kHtmlId))
        return -1;
    // Order matters: the child windows exist by now, and Configure reads the key that
    // SubscribeSymbol has just set.
    SubscribeSymbol(GetSymbolFromDoc());
    m_html.Configure();
    UpdateStepFlags();
    return 0;
}

void CBaseAttrViewWnd::OnDestroy()
{
    // Only a registration that succeeded is undone, and only while the manager still exists.
    // Clearing the flag keeps it from being undone twice.
    if (m_bRegistered && g_pStockMgr)
        g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    m_bRegistered = FALSE;
    CChildViewWnd::OnDestroy();
}

// Puts the strip on top at the height of one text line and gives the rest to the HTML pane. With
// text 16 pixels high the strip takes 16 + 6 = 22, and a view 300 high leaves 278 for the pane.
// Without a font the strip is 20 high.
void CBaseAttrViewWnd::LayoutChildren(int cx, int cy)
{
    if (!m_strip.GetSafeHwnd() || !m_html.GetSafeHwnd())
        return;
    int height = 20;
    if (CFontRef* font = m_fonts.GetFont(0)) {
        CClientDC dc(this);
        // The old font is selected back before the DC goes away, since a font must not stay
        // selected in a released DC.
        CFont* old = dc.SelectObject(font->GetFont());
        height = dc.GetTextExtent("國").cy + 6;
        dc.SelectObject(old);
    }
    m_strip.MoveWindow(0, 0, cx, height, TRUE);
    // A view lower than the strip would give a negative height, so the pane's height stops at
    // zero.
    m_html.MoveWindow(0, height, cx, std::max(cy - height, 0), TRUE);
}

void CBaseAttrViewWnd::OnSize(UINT nType, int cx, int cy)
{
    Default();
    // A minimised or empty view keeps its last layout.
    if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0)
        return;
    LayoutChildren(cx, cy);
}

// Page and line keys are turned into scroll codes and sent to the HTML pane, whose OnVScroll moves
// the page. Other keys are dropped here.
void CBaseAttrViewWnd::OnKeyDown(UINT nChar, UINT, UINT)
{
    UINT code = 0;
    switch (nChar) {
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    default: return;
    }
    if (m_html.GetSafeHwnd())
        m_html.SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0);
}

// Replaces the view's key. The old one is deleted and the pointer cleared before any early return,
// so an empty symbol or a failed lookup leaves the view without a key, never with a stale one.
// Pointers taken from m_pKey earlier are invalid after this call.
void CBaseAttrViewWnd::SubscribeSymbol(const CString& symbol)
{
    delete m_pKey;
    m_pKey = nullptr;
    if (symbol.IsEmpty() || !g_pStockMgr)
        return;
    CStockKey* key = nullptr;
    if (!g_pStockMgr->NewStockKey(symbol, &key, 1) || !key) {
        // A failed call may still have set the pointer, and deleting null does nothing, so one
        // path covers both cases.
        delete key;
        return;
    }
    m_pKey = key;
    m_pKey->UpdateQuote();
}

// Writes the symbol into the document's address, which is where GetSymbolFromDoc and the list
// stepping read it back. An empty symbol or an address that cannot be parsed leaves the document
// as it was.
void CBaseAttrViewWnd::SetSymbolToDoc(const CString& symbol)
{
    IPageDocument* doc = GetDocument();
    if (!doc || symbol.IsEmpty())
        return;
    const CString old = GetSymbolFromDoc();
    CString text = doc->GetPageUrl().GetUrl();
    if (old.IsEmpty()) {
        // An address that named no symbol takes the new one where its query
        // names it (after the page state, before the list), so that the view's
        // block notifications, refresh, quick codes and history follow it.
        const CString query = doc->GetPageUrl().GetQuery();
        const int state = query.Find(kPageState);
        const int at = state >= 0 ? state + static_cast<int>(std::strlen(kPageState)) : 0;
        if (text.Find('?') < 0)
            text += "?";
        // The query is the tail of the address, so cutting off its length leaves everything up to
        // the question mark. With the query ";PG,|L" and the symbol XY, at is 4 and the new query
        // is ";PG,XY|L".
        text = text.Left(text.GetLength() - query.GetLength()) + query.Left(at) + symbol + query.Mid(at);
    } else {
        text.Replace(old, symbol);
    }
    CPageUrl url;
    if (!url.Parse(text))
        return;
    doc->SetPageUrl(url);
    doc->AddToRecent();
}

// The document comes first because UpdateStepFlags reads the symbol from it. The key must be in
// place before Configure, because the HTML pane loads its body through it.
void CBaseAttrViewWnd::SetSymbol(const CString& symbol)
{
    SetSymbolToDoc(symbol);
    SubscribeSymbol(symbol);
    UpdateStepFlags();
    if (m_strip.GetSafeHwnd())
        m_strip.Invalidate(FALSE);
    if (m_html.GetSafeHwnd())
        m_html.Configure();
}

// Opens the list named in the document and looks up the symbol. The index is its position, or -1
// when the list does not hold it. A returned list must be released by the caller; with a null
// result there is nothing to release.
CStockList* CBaseAttrViewWnd::OpenList(const CString& symbol, int& index) const
{
    index = 0;
    const CString listText = GetListFromDoc();
    if (listText.IsEmpty() || symbol.IsEmpty() || !g_pStockMgr)
        return nullptr;
    CListID listId;
    if (!CListIDUtil(listId).FromString(listText))
        return nullptr;
    CStockList* list = nullptr;
    if (!g_pStockMgr->CreateStockList(&listId, &list, TRUE) || !list)
        return nullptr;
    int position = -1;
    if (list->FindSymbol(symbol, &position) && position >= 0)
        index = position;
    else
        index = -1;
    return list;
}

// Returns the neighbour of the current symbol, with 1 for the next and -1 for the previous.
// Stepping does not wrap: in a list of five, a step forward from index 4 gives 5, which is past
// the end, and the result is FALSE.
BOOL CBaseAttrViewWnd::StepSymbol(int direction, CString& symbol)
{
    int index = 0;
    CStockList* list = OpenList(GetSymbolFromDoc(), index);
    if (!list)
        return FALSE;
    // A symbol that is not in the list steps to the first one either way.
    index = index < 0 ? 0 : index + direction;
    BOOL ok = FALSE;
    if (index >= 0 && index <= list->GetCount() - 1)
        ok = list->GetSymbolIdString(index, symbol, FALSE) && !symbol.IsEmpty();
    list->Release();
    return ok;
}

void CBaseAttrViewWnd::UpdateStepFlags()
{
    int index = 0;
    CStockList* list = OpenList(GetSymbolFromDoc(), index);
    if (!list)
        return;
    // A symbol missing from the list counts as standing at the first place. In a list of five,
    // index 4 turns next off (5 equals 4 + 1) and previous on; index 0 does the opposite.
    index = std::max(index, 0);
    m_bNext = list->GetCount() != index + 1;
    m_bPrev = index != 0;
    list->Release();
}

LRESULT CBaseAttrViewWnd::OnShowSymbol(WPARAM wParam, LPARAM)
{
    const char* text = reinterpret_cast<const char*>(wParam);
    // The text arrives as a pointer in wParam, and a null or empty one is ignored.
    if (text && *text)
        SetSymbol(text);
    return 0;
}

LRESULT CBaseAttrViewWnd::OnColorsChanged(WPARAM, LPARAM)
{
    m_strip.Invalidate(FALSE);
    // LoadPage rebuilds the style head, which carries the scheme's colours, so repainting alone
    // would not recolour the page.
    m_html.LoadPage();
    m_html.Invalidate(FALSE);
    return 0;
}

LRESULT CBaseAttrViewWnd::OnRefresh(WPARAM, LPARAM)
{
    m_strip.Invalidate(FALSE);
    // Without a symbol the page keeps saying where a symbol comes from.
    if (!m_pKey)
        return 0;
    // The buffered data is cleared before the new requests go out. The old body is then released
    // and the page blanked; it fills again when a notification leads to Configure.
    m_pKey->ClearBuffer(1);
    m_pKey->UpdateQuote();
    m_pKey->UpdateData(CBaseAttrHtmlWnd::kBlockType);
    m_html.ReleaseBody();
    m_html.ResetPage();
    m_html.Invalidate(FALSE);
    return 0;
}

LRESULT CBaseAttrViewWnd::OnQuoteNotify(WPARAM wParam, LPARAM lParam)
{
    if (!m_pKey)
        return 0;
    // The key judges first whether the notification concerns it. Zero ends the handling, and other
    // values are passed back unless a case below answers with 1.
    const int value = m_pKey->OnVDSDataNotify(wParam, lParam);
    if (value == 0)
        return 0;
    switch (wParam) {
    case 1:
    // This deletes the key that has just been asked and may leave m_pKey null. The returned value
    // was taken before that.
    case 2: SubscribeSymbol(GetSymbolFromDoc()); return value;
    case 3:
        // A quote update under this code reloads the page as well as the strip, whereas codes 4
        // and 5 only repaint the strip.
        if (m_pKey && m_pKey->IsQuoteUpdated()) {
            m_pKey->UpdateQuote();
            m_strip.Invalidate(FALSE);
            m_html.Configure();
            return 1;
        }
        return value;
    case 4:
    case 5:
        if (m_pKey->IsQuoteUpdated()) {
            m_pKey->UpdateQuote();
            m_strip.Invalidate(FALSE);
            return 1;
        }
        return value;
    case 6: return 1;
    case 8: {
        if (!lParam)
            return value;
        const char* record = reinterpret_cast<const char*>(lParam);
        // The record starts with an id of 20 bytes, followed by a 16-bit block number at offset
        // 20. The extra zeroed byte ends the id even when all 20 are used, and copying avoids an
        // unaligned read.
        char id[21] = {};
        std::memcpy(id, record, 20);
        int16_t block = 0;
        std::memcpy(&block, record + 20, sizeof block);
        // Only the block shown here, for the symbol in the document, reloads the page.
        if (GetSymbolFromDoc() == id && block == CBaseAttrHtmlWnd::kBlockType)
            m_html.Configure();
        return 1;
    }
    default: return value;
    }
}

void CBaseAttrViewWnd::OnAddToList()
{
    CSingleDBChecker checker;
    if (!m_pKey || !g_pStockMgr || !checker.Check(&m_strip))
        return;
    CListID listId;
    CString text;
    // The current list is offered to the dialog only when the document names a readable one;
    // otherwise the text stays empty.
    if (CListIDUtil(listId).FromString(GetListFromDoc()))
        text = listId.ToString();
    CQVSymbolListMgr::DoSymbolAddUI(g_pStockMgr->GetSymbolListMgr(), g_pStockMgr->GetSymbolTableMgr(),
                                    m_strip.GetSafeHwnd(), m_pKey->GetID(), text);
}

void CBaseAttrViewWnd::OnFontSize(UINT nID)
{
    // 6105 enlarges, 6106 reduces and 6107, the last of the mapped range, resets. When the size
    // did not change, the layout and the reload are skipped.
    const BOOL changed = nID == 6105 ? m_fonts.Increase() : nID == 6106 ? m_fonts.Decrease() : m_fonts.ResetSize();
    if (!changed)
        return;
    CRect client;
    GetClientRect(&client);
    // The strip's height depends on the font, so the children are placed anew before the page is
    // rebuilt at the new size.
    LayoutChildren(client.Width(), client.Height());
    m_html.Configure();
    m_strip.Invalidate(FALSE);
}

void CBaseAttrViewWnd::OnUpdateFontSize(CCmdUI* pCmdUI)
{
    m_fonts.OnUpdateSizeCmd(pCmdUI);
}

void CBaseAttrViewWnd::OnUpdateAlways(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CBaseAttrViewWnd::OnStep(UINT nID)
{
    CString symbol;
    // 6205 steps forward and 6204 back. At either end of the list StepSymbol fails and the view
    // keeps its symbol.
    if (StepSymbol(nID == 6205 ? 1 : -1, symbol))
        SetSymbol(symbol);
}

void CBaseAttrViewWnd::OnUpdateStep(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(pCmdUI->m_nID == 6205 ? m_bNext : m_bPrev);
}

void CBaseAttrViewWnd::OnOpenSymbolPage(UINT nID)
{
    const CString symbol = GetSymbolFromDoc();
    auto* main = dynamic_cast<IFrameSymbolEntry*>(MainFrameOf(this));
    // The two commands differ only in the flag passed on: TRUE for 6481 and FALSE for 6482.
    if (main && !symbol.IsEmpty())
        main->OpenSymbolPage(symbol, nID == 6481, -1);
}

BOOL CBaseAttrViewWnd::OnSymbolEntry(const CString& strText, BOOL)
{
    // Only the quick code 999 (with the frame's typed-command prefix).
    if (strText != IFrameSymbolEntry::TypedCommandPrefix() + "999")
        return FALSE;
    // Without a usable symbol there is nothing to open (and nothing to say).
    if (!m_pKey)
        return TRUE;
    OpenHongKongModule(this, m_pKey, GetSymbolFromDoc(), GetListFromDoc());
    return TRUE;
}

// Builds an address whose query has the same symbol|list form that SymbolOfQuery and ListOfQuery
// take apart. The bar is added only when there is a list. Other symbols, and a null key, get a
// message instead.
void CBaseAttrViewWnd::OpenHongKongModule(CWnd* from, CStockKey* key, const CString& symbol, const CString& list)
{
    if (!key || !IsHKSymbol(key->GetSymbolType(), key->GetSubType())) {
        ShowMessageStr(from, CStrUtil::LoadResourceString(kStrNotHongKong));
        return;
    }
    CString address;
    address.Format("module://%d?", kHongKongModule);
    address += symbol;
    if (!list.IsEmpty())
        address += "|" + list;
    if (auto* main = dynamic_cast<IFramePages*>(MainFrameOf(from)))
        main->ExecuteUrl(address, 0);
}

BOOL CBaseAttrViewWnd::GetSelectionText(CString& strText, BOOL)
{
    strText = GetSymbolFromDoc();
    return strText.IsEmpty() ? FALSE : TRUE;
}

BOOL CBaseAttrViewWnd::GetFollowedSymbol(CString& strText)
{
    // The page state the main frame appends to a page opened from here.
    strText = GetSymbolFromDoc();
    return strText.IsEmpty() ? FALSE : TRUE;
}

int CBaseAttrViewWnd::GetModeText(CString& strText, int)
{
    // This view has no mode text, so whatever the caller's string held is cleared.
    strText.Empty();
    return 0;
}

// ---------------------------------------------------------------- printing

void CBaseAttrViewWnd::DrawContent(CDC* pDC)
{
    // The strip and the page at their places in the view.
    CRect strip, pane;
    m_strip.GetWindowRect(&strip);
    ScreenToClient(&strip);
    m_html.GetWindowRect(&pane);
    ScreenToClient(&pane);
    // Offsets are added to the origin found here, so drawing works on a DC whose origin was
    // already moved. Each child then draws from its own 0,0, and the origin is put back at the
    // end.
    const CPoint origin = pDC->GetViewportOrg();
    pDC->SetViewportOrg(origin.x + strip.left, origin.y + strip.top);
    m_strip.DrawStrip(pDC, CRect(0, 0, strip.Width(), strip.Height()));
    pDC->SetViewportOrg(origin.x + pane.left, origin.y + pane.top);
    if (CQVHtmlCtrl* ctrl = m_html.GetHtmlCtrl())
        ctrl->Printing(pDC, 1.0);
    else
        pDC->FillSolidRect(CRect(0, 0, pane.Width(), pane.Height()), SchemeColour(this, 20));
    pDC->SetViewportOrg(origin);
}

void CBaseAttrViewWnd::PrintHeaderAndFooter(CDC* pDC, int w, int h, int H, int V, CPrintInfo* pInfo)
{
    CFontRef* font = nullptr;
    if (g_pFontMgr)
        g_pFontMgr->GetTextFont(g_pFontMgr->GetMaxFontSize(), &font);
    if (!font)
        return;
    // The viewport is twice the window, so one logical unit covers two device pixels. Page sizes
    // below are therefore halved.
    const int oldMode = pDC->SetMapMode(MM_ANISOTROPIC);
    const CSize oldWindow = pDC->SetWindowExt(w, h);
    const CSize oldViewport = pDC->SetViewportExt(2 * w, 2 * h);
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    const COLORREF oldText = pDC->SetTextColor(SchemeColour(this, 46));
    const COLORREF oldBack = pDC->SetBkColor(RGB(255, 255, 255));
    // For H 2400 this runs from 75 to 1125 in logical units, or 150 to 2250 in pixels, leaving 150
    // on both sides. For V 3200 the footer runs from 1550 to 1600, the last 100 pixels of the
    // page.
    CRect header(75, 0, (H - 150) / 2, 100);
    CString title;
    if (CWnd* main = GetMainFrameOfWnd(this))
        main->GetWindowText(title);
    CString pages;
    pages.Format(CStrUtil::LoadResourceString(kStrPageOfPages).GetString(), pInfo->m_nCurPage, pInfo->GetMaxPage());
    CPageViewWnd::DrawPrintHeader(pDC, header, title, pages, DT_VCENTER);
    CRect footer(75, (V - 100) / 2, (H - 150) / 2, V / 2);
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    pDC->DrawText(CPageViewWnd::FormatPrintFooter(local), &footer, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SetBkColor(oldBack);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(oldFont);
    // The extents are restored before the mapping mode, because extent calls have no effect in
    // fixed mapping modes.
    pDC->SetViewportExt(oldViewport.cx, oldViewport.cy);
    pDC->SetWindowExt(oldWindow.cx, oldWindow.cy);
    pDC->SetMapMode(oldMode);
}

void CBaseAttrViewWnd::PrintContent(CDC* pDC, int nPrintMode, int, CPrintInfo* pInfo)
{
    if (!pDC || !GetSafeHwnd())
        return;
    PrintScaled(this, pDC, nPrintMode, pInfo, [this](CDC* dc) { DrawContent(dc); },
                [&](int w, int h, int H, int V) {
                    // PrintScaled calls this only after it has found pInfo to be set. A page count
                    // of zero prints without header and footer.
                    if (pInfo->GetMaxPage() != 0)
                        PrintHeaderAndFooter(pDC, w, h, H, V, pInfo);
                });
}

// Shared print path: the caller supplies the drawing and, if wanted, a header. The window's extent
// is its client size and the viewport's is that size times a whole factor, so draw can work in
// client coordinates.
void CBaseAttrViewWnd::PrintScaled(CWnd* view, CDC* pDC, int nPrintMode, CPrintInfo* pInfo,
                                   const std::function<void(CDC*)>& draw,
                                   const std::function<void(int w, int h, int H, int V)>& header)
{
    if (!pDC || !view || !view->GetSafeHwnd())
        return;
    if (!pInfo) {
        // A picture of the view (the bitmap command): as it is shown.
        draw(pDC);
        return;
    }
    CRect client;
    view->GetClientRect(&client);
    // At least 1 each way, so a view of no size still gives usable extents and divisors.
    const int w = std::max(client.Width(), 1), h = std::max(client.Height(), 1);
    const int H = pDC->GetDeviceCaps(HORZRES), V = pDC->GetDeviceCaps(VERTRES);
    const int scale = PrintScale(H, V, w, h);
    // Modes 1 and 2 centre the picture across and start it 200 pixels down. With H 2400, w 800 and
    // scale 2 the left offset is (2400 - 1600) / 2 = 400.
    const CPoint offset =
        nPrintMode == 1 || nPrintMode == 2 ? CPoint((H - w * scale) / 2, 200) : CPoint(0, 0);
    // Drawn before the origin and extents change, so the header is placed against the page itself
    // and not the scaled picture.
    if (header)
        header(w, h, H, V);
    const int oldMode = pDC->SetMapMode(MM_ANISOTROPIC);
    const CSize oldWindow = pDC->SetWindowExt(w, h);
    const CSize oldViewport = pDC->SetViewportExt(scale * w, scale * h);
    pDC->OffsetViewportOrg(offset.x, offset.y);
    // Through an off-screen picture of the client size when one can be made.
    static CMemDC buffer;
    auto* host = dynamic_cast<CqvView*>(view->GetParent());
    const BOOL preview = host && host->IsInPreview();
    CDC* mem = buffer.GetDC(CSize(w, h), !preview);
    if (mem) {
        // The buffer is static and outlives the call, so an origin left from earlier drawing is
        // reset first.
        mem->SetViewportOrg(0, 0);
        draw(mem);
        // The print preview takes the picture tile by tile.
        CopyDCRegion(pDC, mem, 0, 0, w, h, !preview);
    } else {
        // With no off-screen DC the view is drawn straight to the printer DC, under the same scale
        // and offset.
        draw(pDC);
    }
    // The DC goes back as it came, so the caller can go on using it in its own coordinates.
    pDC->OffsetViewportOrg(-offset.x, -offset.y);
    pDC->SetViewportExt(oldViewport.cx, oldViewport.cy);
    pDC->SetWindowExt(oldWindow.cx, oldWindow.cy);
    pDC->SetMapMode(oldMode);
}
