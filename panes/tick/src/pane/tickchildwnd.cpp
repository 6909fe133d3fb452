/*
 * Gives the child windows of a tick pane their common behaviour and adds a placeholder child that
 * shows a notice and an outline. Most change notifications end in Repaint, which either sets the
 * pane's pending flag while painting is held or invalidates the window; WM_PAINT then runs the
 * drawing hooks that derived classes fill in. The stock key and the mode data (fonts, layout,
 * subchart) come from the host pane at each use, so the helpers have fallback results for a child
 * without a pane. The rest is shared drawing and arithmetic: text metrics and area heights,
 * notices with an optional link label, and the volumes and bar of the two trade sides.
 */
#include "panes/tick/pane/tickchildwnd.h"
#include "panes/tick/pane/tickpanerules.h"

#include "common/base/appwnd.h"
#include "common/frame/companionbridge.h"
#include "common/frame/framemgrservices.h"
#include "common/base/appservices.h"
#include "chart/toolmgr.h"
#include "common/controls/linklabel.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "pages/view/paneservices.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "win32/commctrl.h"
#include "zirevu/exchauth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

// Both classes can be created from their runtime class, which needs a constructor without
// arguments. Parent, colours and fonts therefore arrive later, through SetParentPane and OnCreate.
IMPLEMENT_DYNCREATE(CTickChildWnd, CToolPaneBase)
IMPLEMENT_DYNCREATE(CTickPendingChildWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickChildWnd, CToolPaneBase)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETCURSOR()
    ON_MESSAGE(CLinkLabel::kLinkClicked, OnExecTickLink)
END_MESSAGE_MAP()

namespace {

// Tick fields of a trade: its time in seconds, its volume and its side.
constexpr int kTickTime = 47;
constexpr int kTickVolume = 51;
constexpr int kTickSide = 53;
// Quote fields of the day's side-1 and side-2 volumes.
constexpr int kSide1Volume = 14;
constexpr int kSide2Volume = 15;
// Strings: the notice formats (the tab text of a kind: tickpane::KindCaptionId).
constexpr UINT kStrUnavailable = 62907;
// Put in front of both the end-of-day and the market-closed text.
constexpr UINT kStrClosedPrefix = 39051;
constexpr UINT kStrMarketClosed = 64615;
constexpr UINT kStrEndOfDay = 64614;
constexpr UINT kStrCompanionLink = 64619;
// The symbol whose quote area of one row of depth takes no extra line.
constexpr UINT kStrOneRowSymbol = 60085;
// The exchange whose end-of-day notice links to the companion program.
constexpr int kCompanionExchange = 12;
// Centred on one line, an ellipsis where it does not fit.
constexpr UINT kNoticeFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

// A field without a value reads QV_MISSING, so this test has to come before any sum or difference.
bool Present(int v) { return v != QV_MISSING; }
// Zero and negative times count as missing too.
bool TimePresent(int v) { return v != QV_MISSING && v > 0; }

// A null key gives type 0, which falls into the default case of the switches that use this. Their
// callers may therefore pass a null key.
int SymbolType(const CStockKey* key) { return key ? key->GetSymbolType() : 0; }

// Empty rectangles are skipped. DrawRatioBar relies on that: it empties the segment of a zero
// volume and still passes it here.
void FillRect(CDC* pDC, const RECT& rect, COLORREF colour) {
    if (!IsRectEmpty(&rect)) pDC->FillSolidRect(&rect, colour);
}

} // namespace

CTickChildWnd::CTickChildWnd() = default;

// The two Release calls pair with the AddRef calls in OnCreate; the pointers are null if no host
// pane was found there.
CTickChildWnd::~CTickChildWnd() {
    DeleteNoticeLink();
    if (m_pTextFont) m_pTextFont->Release();
    if (m_pDigitFont) m_pDigitFont->Release();
}

// Clipping children keeps this window's own fills from painting over the link label. The call goes
// straight to CWnd, so an override in CToolPaneBase would not run.
BOOL CTickChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

// ---- protocol ----

BOOL CTickChildWnd::IsParentReady() {
    // Tests for CPaneWnd, not for CTickPaneWnd. A missing parent, or one of another type, counts
    // as not ready.
    auto* pane = dynamic_cast<CPaneWnd*>(GetParentPane());
    return pane && pane->IsReady();
}

// Empty hooks for derived classes. OnPaint calls them in this order with the same DC.
void CTickChildWnd::OnPrePaint(CDC*) {}
void CTickChildWnd::OnPostPaint(CDC*) {}
void CTickChildWnd::OnDraw(CDC*) {}
void CTickChildWnd::OnSymbolChanged() { Repaint(); }

// Data of another symbol causes no repaint here.
void CTickChildWnd::OnVDDataNotify(WPARAM, LPARAM, BOOL forThisSymbol) {
    if (forThisSymbol) Repaint();
}

void CTickChildWnd::OnFontChanged() { Repaint(); }
void CTickChildWnd::OnColorChanged() { Repaint(); }

void CTickChildWnd::OnShowChild(BOOL shown) {
    if (shown) Repaint();
}

// Unlike Repaint this does not ask whether the pane holds its painting: the whole window is
// invalidated and painted before the call returns.
void CTickChildWnd::OnDataReload() {
    if (!GetSafeHwnd()) return;
    InvalidateRect(nullptr, TRUE);
    UpdateWindow();
}

BOOL CTickChildWnd::IsMouseOver() { return FALSE; }

// The base only clears the client area to scheme colour 20; the second parameter has no effect
// here.
void CTickChildWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    FillRect(pDC, client, SchemeColor(20));
}

BOOL CTickChildWnd::IsAvailable() { return TRUE; }
void CTickChildWnd::OnViewShow(BOOL) {}
void CTickChildWnd::OnLineWidthChanged() { Repaint(); }
// Invalidates directly. Going through Repaint would just set the pending flag again if the pane
// still held its painting.
void CTickChildWnd::OnDeferredRepaint() {
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

// Without a direct host pane this does nothing. IsPaneRepaintDeferred answers FALSE in the same
// case, so Repaint then invalidates at once and no request is lost.
void CTickChildWnd::SetPaneRepaintPending(BOOL pending) {
    if (CTickPaneWnd* pane = GetDirectHostPane()) pane->SetRepaintPending(pending);
}

BOOL CTickChildWnd::IsPaneRepaintDeferred() {
    CTickPaneWnd* pane = GetDirectHostPane();
    return pane && pane->IsPaintHeld();
}

// Counts only until the window exists. Once there is a handle, GetParentPane asks Windows for the
// parent and no longer reads this pointer.
void CTickChildWnd::SetParentPane(CWnd* pane) { m_pParentBeforeCreate = pane; }

CWnd* CTickChildWnd::GetParentPane() {
    // FromHandle returns a temporary CWnd for a window MFC has no object for, so callers must test
    // the type with dynamic_cast before they use it as a pane.
    if (GetSafeHwnd()) return CWnd::FromHandle(::GetParent(GetSafeHwnd()));
    return m_pParentBeforeCreate;
}

void CTickChildWnd::SetHtmlSink(CWnd*) {}
void CTickChildWnd::OnPaneActivate(BOOL) {}
BOOL CTickChildWnd::IsToolTarget() { return FALSE; }
void CTickChildWnd::OnToolActivate(BOOL) {}
void CTickChildWnd::SyncToTickIndex(int) {}

// Caches the parent lookup under the window's own handle, a null result included. The entry is
// renewed only when the handle changes, so it assumes that the parent stays the same for the life
// of the window. Before creation the remembered parent is tested each time and nothing is cached.
CTickPaneWnd* CTickChildWnd::FindDirectHostPane() {
    HWND self = GetSafeHwnd();
    if (!self) return dynamic_cast<CTickPaneWnd*>(m_pParentBeforeCreate);
    if (self != m_hHostOf) {
        HWND parent = ::GetParent(self);
        m_pDirectHost = parent ? dynamic_cast<CTickPaneWnd*>(CWnd::FromHandle(parent)) : nullptr;
        m_hHostOf = self;
    }
    return m_pDirectHost;
}

// Null without a direct host pane, so callers test the key or pass it on to functions that accept
// null.
CStockKey* CTickChildWnd::GetStockKey() {
    CTickPaneWnd* pane = GetDirectHostPane();
    return pane ? pane->GetStockKey() : nullptr;
}

CDC* CTickChildWnd::GetMemDC(int cx, int cy, BOOL flag) {
    // Also a child inside a container of the pane (its host found up the
    // parent chain) draws through the off-screen DC.
    if (!FindHostTickPane(nullptr)) return nullptr;
    return GetSharedMemDC(cx, cy, flag);
}

// Takes the direct pane when there is one, otherwise climbs the parent chain to the first tick
// pane. The climb ends at the top, where FromHandle gives null for a null handle, or at a parent
// that has no window yet. Null means no pane was found.
CTickModeData* CTickChildWnd::GetHostModeData() {
    if (CTickPaneWnd* pane = GetDirectHostPane()) return pane->GetTickModeData(1);
    for (CWnd* w = GetParentPane(); w; w = w->GetSafeHwnd() ? CWnd::FromHandle(::GetParent(w->GetSafeHwnd())) : nullptr) {
        if (auto* pane = dynamic_cast<CTickPaneWnd*>(w)) return pane->GetTickModeData(1);
        if (!w->GetSafeHwnd()) break;
    }
    return nullptr;
}

// Makes this window the pane's tool target and returns the pane, or null without one. The previous
// target is repainted at once, before the switch, and only if the tool is on it. Without a tool
// manager the pane is returned but its target stays as it was.
CTickPaneWnd* CTickChildWnd::TakeToolTarget() {
    CToolMgr* mgr = GetToolMgr();
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    if (!mgr || !pane) return pane;
    CTickChildWnd* target = pane->GetToolTarget();
    // The tool's figure leaves the window it was on.
    if (target && target != this && target->GetSafeHwnd() && mgr->IsToolOn(target)) {
        target->InvalidateRect(nullptr, FALSE);
        target->UpdateWindow();
    }
    pane->SetToolTarget(this);
    return pane;
}

// On success, direct receives the window that sits immediately below the pane: this window itself,
// or for pane > container > child the container. When no pane is found, direct is left untouched,
// so the caller must test the result first.
CTickPaneWnd* CTickChildWnd::FindHostTickPane(CWnd** direct) {
    if (CTickPaneWnd* pane = GetDirectHostPane()) {
        if (direct) *direct = this;
        return pane;
    }
    CWnd* below = this;
    CWnd* w = GetParentPane();
    while (w) {
        if (auto* pane = dynamic_cast<CTickPaneWnd*>(w)) {
            if (direct) *direct = below;
            return pane;
        }
        if (!w->GetSafeHwnd()) break;
        below = w;
        w = CWnd::FromHandle(::GetParent(w->GetSafeHwnd()));
    }
    return nullptr;
}

// Requests made while the pane holds its painting all collapse into one pending flag. Otherwise a
// request already covered by the update region is dropped further down.
void CTickChildWnd::Repaint() {
    if (!GetSafeHwnd()) return;
    if (IsPaneRepaintDeferred()) {
        SetPaneRepaintPending(TRUE);
        return;
    }
    InvalidateUnlessPending(this, nullptr);
}

int CTickChildWnd::ScrollCodeOfKey(UINT key) {
    switch (key) {
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_UP: return SB_LINEUP;
    case VK_DOWN: return SB_LINEDOWN;
    // Minus one marks any other key. Zero could not do so, because it is the value of SB_LINEUP.
    default: return -1;
    }
}

// Works out the new position without touching the scroll bar. Codes not listed, such as
// SB_ENDSCROLL, keep the current position, which is still clamped below.
int CTickChildWnd::ScrollTarget(const SCROLLINFO& info, UINT code, UINT track, int pageStep) {
    int at = info.nPos;
    switch (code) {
    case SB_LINEUP: --at; break;
    case SB_LINEDOWN: ++at; break;
    case SB_PAGEUP: at -= pageStep; break;
    case SB_PAGEDOWN: at += pageStep; break;
    case SB_THUMBPOSITION:
    // The track value is read as a signed 16-bit number, as scroll messages carry it; positions up
    // to 32767 come through unchanged.
    case SB_THUMBTRACK: at = static_cast<int>(static_cast<short>(track)); break;
    default: break;
    }
    const int page = static_cast<int>(info.nPage);
    // The last position still shows a full page: with nMin 0, nMax 99 and nPage 10 it is 90, so a
    // page step of 10 from 85 gives 95 and ends at 90. The inner max keeps the upper bound from
    // falling below nMin when the page is larger than the range, as std::clamp requires.
    return std::clamp(at, info.nMin, std::max(info.nMin, info.nMax - page + 1));
}

// An empty rectangle means there is no room for the control: it is hidden and keeps its old place.
// Any other rectangle moves it and shows it again.
void CTickChildWnd::PlaceControl(CWnd& control, const CRect& rect) {
    if (!control.GetSafeHwnd()) return;
    if (rect.IsRectEmpty()) {
        control.ShowWindow(SW_HIDE);
        return;
    }
    control.MoveWindow(&rect, TRUE);
    control.ShowWindow(SW_SHOW);
}

// A null rect stands for the whole client area. An empty area, such as that of a window not yet
// sized, needs no request.
void CTickChildWnd::InvalidateUnlessPending(CWnd* wnd, const RECT* rect, BOOL erase) {
    if (!wnd || !wnd->GetSafeHwnd()) return;
    CRect want;
    if (rect)
        want = *rect;
    else
        wnd->GetClientRect(&want);
    if (want.IsRectEmpty()) return;
    // The pane and its children invalidate either a whole window or its
    // title strip, so the pending region's bounds tell whether it is covered.
    CRect pending;
    // GetUpdateRect returns only the bounding box of the pending region, and FALSE keeps it from
    // erasing the background. A request that is only partly covered is added in full.
    if (wnd->GetUpdateRect(&pending, FALSE) && Covers(pending, want)) return;
    wnd->InvalidateRect(&want, erase);
}

// ---- helpers ----

BOOL CTickChildWnd::EnsureCreated(CWnd* parent, int index) {
    // May be called repeatedly; an existing window is kept, whatever parent and index are passed.
    if (GetSafeHwnd()) return TRUE;
    if (!parent) return FALSE;
    // Starts with zero size, so it shows nothing until it is placed. The control ID is index + 1:
    // index 4 gives ID 5. CTickPendingChildWnd picks its caption by that ID, so the offset must
    // not change on one side alone.
    Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent,
           static_cast<UINT>(index + 1));
    return GetSafeHwnd() != nullptr;
}

// Black stands in while there is no colour set, so drawing code need not test for one.
COLORREF CTickChildWnd::SchemeColor(int entry) const {
    return m_pColorSet ? m_pColorSet->GetColor(entry) : RGB(0, 0, 0);
}

// Measures a sample instead of real text, so all lines of one font get equal height: a CJK
// character for font 0, digits for the others. addOne puts one pixel between lines: a height of 15
// becomes 16. The result is -1 without mode data and 0 without the font, and callers that add up
// lines carry these values along.
int CTickChildWnd::GetLineHeight(CDC* pDC, int fontKind, BOOL smaller, BOOL addOne) {
    CTickModeData* data = GetHostModeData();
    if (!data) return -1;
    CFontRef* font = smaller ? data->GetSmallerFont(fontKind) : data->GetFont(fontKind);
    if (!font) return 0;
    const CSize size = font->CalcTextSizeCached(pDC, fontKind == 0 ? CString("國") : CString("0000000000"));
    return size.cy + (addOne ? 1 : 0);
}

// Returns 10 without mode data, but 0 for an empty text or a missing font.
int CTickChildWnd::GetTextWidth(CDC* pDC, int fontKind, const CString& text, BOOL smaller) {
    CTickModeData* data = GetHostModeData();
    if (!data) return 10;
    CFontRef* font = smaller ? data->GetSmallerFont(fontKind) : data->GetFont(fontKind);
    if (!font || text.IsEmpty()) return 0;
    return font->CalcTextSizeCached(pDC, text).cx;
}

// Puts colours and font back, so cells can be drawn one after another on the same DC. With
// ETO_OPAQUE in options, backColour fills the whole clip rectangle; otherwise it shows behind the
// characters only if the DC's background mode is opaque.
void CTickChildWnd::DrawCellText(CDC* pDC, const CString& text, int x, int y, const RECT* clip, CFontRef* font,
                                 COLORREF textColour, COLORREF backColour, UINT options) {
    if (!pDC || !font) return;
    const COLORREF oldText = pDC->SetTextColor(textColour);
    const COLORREF oldBack = pDC->SetBkColor(backColour);
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    // Always clipped to the given rectangle, whatever further flags come.
    pDC->ExtTextOut(x, y, options | (clip ? ETO_CLIPPED : 0u), clip, text, text.GetLength(), nullptr);
    pDC->SelectObject(oldFont);
    pDC->SetBkColor(oldBack);
    pDC->SetTextColor(oldText);
}

// Returns the V1 part of an extended attribute, or -1 if the key, the attribute or that part is
// missing. A stored -1 cannot be told from a missing one, and text that is not a number gives 0,
// as atoi does. The attribute's whole text is left in raw.
int CTickChildWnd::GetExtAttrInt(int attribute, CStockKey* key, CString& raw) {
    if (!key) return -1;
    if (!key->GetExtendAttr(attribute, raw) || raw.IsEmpty()) return -1;
    CString v1;
    if (!CStockKey::ParseExtAttr(raw, "V1", v1) || v1.IsEmpty()) return -1;
    return std::atoi(v1);
}

// ---- layout metrics ----

int CTickChildWnd::GetHalfWidth(CDC*, const RECT& rect) { return (rect.right - rect.left) / 2; }
int CTickChildWnd::GetHalfHeight(CDC*, const RECT& rect) { return (rect.bottom - rect.top) / 2; }

int CTickChildWnd::GetSideColumnWidth(CDC* pDC) {
    const int w = GetTextWidth(pDC, 0, "國", FALSE);
    const int t = GetTextWidth(pDC, 1, "00:00:00", FALSE);
    const int r = std::max(GetTextWidth(pDC, 1, "(000000)", FALSE), GetTextWidth(pDC, 1, "(0000.0)", FALSE));
    switch (SymbolType(GetStockKey())) {
    case 1: case 6: case 9: case 12: case 13:
        // The wider of two line layouts decides. With w = 16, t = 56 and r = 56 they need 12 * 16
        // + 2 * 56 = 304 and 6 * 16 + 4 * 56 = 320, so the column is 322 wide.
        return 2 + std::max(12 * w + 2 * t, 6 * w + 4 * r);
    case 2: case 11:
        return 2 + 11 * w + 2 * t;
    default:
        return 2 + 12 * w + 2 * t;
    }
}

// The width is a number of CJK characters chosen by symbol type, plus 18 pixels. Type 11 with
// 16-pixel characters gives 18 + 16 * 16 = 274; without a key the default of 12 characters gives
// 210.
int CTickChildWnd::GetSideTableWidth(CDC* pDC) {
    const int w = GetTextWidth(pDC, 0, "國", FALSE);
    int n = 12;
    switch (SymbolType(GetStockKey())) {
    case 1: case 6: case 9: n = 25; break;
    case 2: case 13: case 15: n = 21; break;
    case 3: case 4: n = 19; break;
    case 11: n = 16; break;
    case 12: case 17: n = 18; break;
    default: break;
    }
    return 18 + w * n;
}

// Two lines in the smaller digit font and one text line, plus 2 pixels: lines of 12 and 16 give 24
// + 16 + 2 = 42.
int CTickChildWnd::GetExtraLinesHeight(CDC* pDC) {
    return 2 * GetLineHeight(pDC, 1, TRUE, TRUE) + GetLineHeight(pDC, 0, FALSE, TRUE) + 2;
}

// c is the height of a normal line, d that of a depth row and n the number of depth rows; a, e and
// m count normal lines. m and d matter only from two rows on. With a = 9, e = 1, m = 1, n = 5, c =
// 16 and d = 15 the last formula gives 5 + 75 + 176 = 256, while n = 0 gives 5 + 9 * 16 = 149.
int CTickChildWnd::DepthQuoteAreaHeight(int a, int e, int m, int n, int c, int d, bool oneRowSymbol) {
    if (n == -1) return 5 + (e + a) * c;
    if (n == 0) return 5 + (e + a - 1) * c;
    // One row of depth: the symbol of string 60085 shows no extra line.
    if (n == 1) return 5 + (oneRowSymbol ? e + a : e + a + 1) * c;
    return 5 + d * n + (m + e + a) * c;
}

// The height follows from the symbol type alone, plus a few attributes of the key; the current
// quotes play no part. Without a key only the margin of 5 is left.
int CTickChildWnd::GetQuoteAreaHeight(CDC* pDC) {
    CStockKey* key = GetStockKey();
    if (!key) return 5;
    const int text = GetLineHeight(pDC, 0, FALSE, TRUE);
    const int digit = GetLineHeight(pDC, 1, FALSE, TRUE);
    // Text and digits share a line, so the taller of the two fonts sets the line height.
    const int c = std::max(text, digit);
    CString raw;
    auto linesOf = [&] {
        int n = 5;
        // Set again on failure, so that the default of 5 rows holds whatever the failed read left
        // in n.
        if (!key->GetExtAttrIntField(8, "V1", n)) n = 5;
        return n;
    };
    const int type = key->GetSymbolType();
    switch (type) {
    case 1:
    case 16: {
        const int a = type == 1 ? 9 : 8;
        const int e = key->GetExchID() == 7 ? 2 : 1;
        // Only the value 1 takes this line away. A missing attribute reads -1 and keeps it.
        const int m = GetExtAttrInt(7, key, raw) == 1 ? 0 : 1;
        const int n = linesOf();
        const int d = GetLineHeight(pDC, 1, FALSE, TRUE);
        const bool oneRowSymbol = CString(key->GetID()) == CStrUtil::LoadResourceString(kStrOneRowSymbol);
        return DepthQuoteAreaHeight(a, e, m, n, c, d, oneRowSymbol);
    }
    case 2: return 15 * c + 5;
    case 3: case 4: case 11: return 13 * c + 5;
    case 6:
    case 9: {
        const int n = linesOf();
        const int d = GetLineHeight(pDC, 1, FALSE, TRUE);
        // When attribute 15 is 1, three lines fewer are needed: with c = 16, d = 15 and n = 5 the
        // height is 75 + 96 + 9 = 180 instead of 228.
        return GetExtAttrInt(15, key, raw) == 1 ? d * n + 6 * c + 9 : d * n + 9 * c + 9;
    }
    case 7: case 10: case 14: case 19: return 4 * c + 5;
    case 8: return 7 * c + 5;
    // Half lines are rounded down before the margin is added: c = 17 gives 229.5, so 229 + 5 =
    // 234.
    case 12: return static_cast<int>(c * 13.5) + 5;
    case 13: return 9 * c + 9;
    case 15: return key->GetSubType() == 1 ? 13 * c + 5 : 6 * c + 5;
    case 17: return 8 * c + 5;
    case 18: return 9 * c + 5;
    case 26: return 6 * c + 5;
    case 27: return 12 * c + 5;   // the pairs, then the providers' list
    default: return 5 * c + 5;
    }
}

// ---- notices ----

BOOL CTickChildWnd::IsSubchartAvailable() {
    return IsSubchartAvailableIn(dynamic_cast<CTickPaneWnd*>(GetParentPane()));
}

// Only layout 1 can refuse a subchart. The pane is asked to resolve the chosen one, and if it
// answers with a different one the choice is not available. Without mode data the answer is FALSE
// in any layout.
BOOL CTickChildWnd::IsSubchartAvailableIn(CTickPaneWnd* parent) {
    CTickModeData* data = GetHostModeData();
    if (!data) return FALSE;
    const int layout = data->GetLayout();
    if (layout != 1) return TRUE;
    if (!parent) return FALSE;
    return parent->ResolveSubMode(data->GetSubchart(), layout) == data->GetSubchart();
}

// Both notices run on every paint: each looks the parent pane up once.
BOOL CTickChildWnd::DrawUnavailableText(CDC* pDC) {
    auto* pane = dynamic_cast<CTickPaneWnd*>(GetParentPane());
    // TRUE is returned only once the notice has been drawn over the whole client area.
    if (!pane || !pDC || IsSubchartAvailableIn(pane)) return FALSE;
    CRect client;
    GetClientRect(&client);
    FillRect(pDC, client, SchemeColor(20));
    CTickModeData* data = GetHostModeData();
    // Reached without mode data, because the availability test answers FALSE then as well: the
    // window has been cleared but gets no text.
    if (!data) return FALSE;
    pane->SetTabStripFlag(0);
    pane->InvalidateTabStrip();
    CFontRef* font = data->GetFont(0);
    CFont* old = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    CString name;
    // Kept apart from the format, so that one sentence serves all subcharts; the name goes in at
    // its placeholder.
    name.LoadString(tickpane::KindCaptionId(data->GetSubchart()));
    CString format;
    format.LoadString(kStrUnavailable);
    CString text;
    text.Format(format, name.GetString());
    // the tick-by-tick tables are offered only where system pages are edited
    const int kind = data->GetSubchart();
    if ((kind == 45 || kind == 46) && !(GetAppServices() && GetAppServices()->GetEditSystemPage())) text.LoadString(40129);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(SchemeColor(21));
    pDC->DrawText(text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old) pDC->SelectObject(old);
    return TRUE;
}

// May be called on any paint, with or without a label. The window is destroyed before the object
// is deleted, and the pointer is cleared so that a later notice creates a new label.
void CTickChildWnd::DeleteNoticeLink() {
    if (!m_pNoticeLink) return;
    if (m_pNoticeLink->m_hWnd) m_pNoticeLink->DestroyWindow();
    delete m_pNoticeLink;
    m_pNoticeLink = nullptr;
}

// Null without frame services or without a bridge, so each caller tests the result.
static ICompanionBridge* CompanionBridge() {
    IFrameMgrServices* mgr = GetFrameMgrServices();
    return mgr ? mgr->GetCompanion() : nullptr;
}

// Returns TRUE when a notice has taken over the client area. End of day comes first; the
// market-closed notice is considered only for a symbol that is not end of day.
BOOL CTickChildWnd::DrawClosedNotice(CDC* pDC, CStockKey* key) {
    auto* pane = dynamic_cast<CTickPaneWnd*>(GetParentPane());
    if (!pane || !IsSubchartAvailableIn(pane) || !pDC || !key || !m_pColorSet) return FALSE;
    CTickModeData* data = GetHostModeData();
    if (!data) return FALSE;
    const int exchange = key->GetExchID();
    const int entitlement = key->GetField(714);
    // Most paints show no notice: then nothing is drawn.
    const bool endOfDay = CExchAuthUtil::IsEOD(exchange, entitlement);
    ICompanionBridge* bridge = endOfDay ? CompanionBridge() : nullptr;
    // An end-of-day symbol goes on only if the bridge exists. Any other symbol needs both
    // IsTWClose and a time in field 5 that lies in trading hours. In the remaining cases a label
    // left from an earlier notice is removed, so it cannot stay over the normal content.
    if (endOfDay ? !bridge
                 : !CExchAuthUtil::IsTWClose(exchange, entitlement) || !CExchAuthUtil::IsInTradingTime(key->GetField(5))) {
        DeleteNoticeLink();
        return FALSE;
    }
    CRect client;
    GetClientRect(&client);
    FillRect(pDC, client, SchemeColor(20));
    CFontRef* font = data->GetFont(0);
    CFont* old = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    // The function has several exits below; the destructor selects the old font again at each of
    // them. A null font means none was selected.
    struct RestoreFont {
        CDC* dc;
        CFont* font;
        ~RestoreFont() {
            if (font) dc->SelectObject(font);
        }
    } restore{pDC, old};
    CString first;
    first.LoadString(kStrClosedPrefix);
    pDC->SetBkMode(TRANSPARENT);
    if (endOfDay) {
        pane->SetTabStripFlag(0);
        pane->InvalidateTabStrip();
        CString second;
        second.LoadString(kStrEndOfDay);
        CString text;
        text.Format("%s%s", first.GetString(), second.GetString());
        pDC->SetTextColor(SchemeColor(21));
        if (bridge->CheckEOD(ICompanionBridge::kUSMarketFunction)) {
            // The user holds no US-market right: no way to the companion.
            DeleteNoticeLink();
            pDC->DrawText(text, &client, kNoticeFormat);
            return TRUE;
        }
        const CPoint centre = client.CenterPoint();
        const CSize size = pDC->GetTextExtent(text);
        // Leaves room for the label below. With the centre at 100 and a text height of 16 the
        // rectangle runs from 76 to 100, the text sits at 80 to 96, and the label starts at 108.
        CRect line(centre.x - size.cx / 2, centre.y - size.cy - size.cy / 2, 0, centre.y);
        line.right = line.left + 2 * (size.cx / 2);
        pDC->DrawText(text, &line, kNoticeFormat);
        if (exchange != kCompanionExchange) {
            DeleteNoticeLink();
            return TRUE;
        }
        // The label is kept between paints and only updated. If Create fails, unique_ptr frees the
        // object and the member stays null, so the next paint tries again; the text is already
        // drawn, hence TRUE.
        if (!m_pNoticeLink) {
            auto link = std::make_unique<CLinkLabel>();
            if (!link->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, CLinkLabel::kLinkClicked))
                return TRUE;
            m_pNoticeLink = link.release();
        }
        m_pNoticeLink->SetLinkMode(TRUE);
        CString label;
        label.LoadString(kStrCompanionLink);
        m_pNoticeLink->SetText(label);
        // Measured while the notice font is still selected in pDC, the same font the label is
        // given next, so the size fits.
        const CSize labelSize = pDC->GetTextExtent(label);
        if (font && font->GetFont())
            m_pNoticeLink->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetFont()->GetSafeHandle()), TRUE);
        // The label takes its text's whole height under the centre line.
        m_pNoticeLink->MoveWindow(centre.x - labelSize.cx / 2, centre.y + size.cy / 2, 2 * (labelSize.cx / 2),
                                  labelSize.cy, FALSE);
        m_pNoticeLink->SetBackgroundColor(SchemeColor(20));
        m_pNoticeLink->SetTextColor(SchemeColor(21));
        m_pNoticeLink->SetLinkColor(SchemeColor(550));
        // MoveWindow was told not to repaint, so the label is invalidated once, after place, text
        // and colours are set.
        m_pNoticeLink->Invalidate(FALSE);
        return TRUE;
    }
    // The test above leaves only the market-closed case here, which has no link.
    DeleteNoticeLink();
    pane->SetTabStripFlag(0);
    pane->InvalidateTabStrip();
    CString second;
    second.LoadString(kStrMarketClosed);
    pDC->SetTextColor(SchemeColor(21));
    pDC->DrawText(first + second, &client, kNoticeFormat);
    return TRUE;
}

// Draws the end-of-day text into a part of the window. Unlike DrawClosedNotice it neither checks
// the symbol's entitlement nor fills the background; both are up to the caller. Font, background
// mode and text colour are put back at the end.
BOOL CTickChildWnd::DrawEndOfDayNotice(CDC* pDC, const CRect& rect, const CString& text, int exchange,
                                       CFontRef* font) {
    ICompanionBridge* bridge = CompanionBridge();
    if (!pDC || !bridge) return FALSE;
    CFont* old = font && font->GetFont() ? pDC->SelectObject(font->GetFont()) : nullptr;
    const int mode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF colour = pDC->SetTextColor(SchemeColor(21));
    if (bridge->CheckEOD(ICompanionBridge::kUSMarketFunction)) {
        DeleteNoticeLink();
        CRect whole = rect;
        pDC->DrawText(text, &whole, kNoticeFormat);
    } else {
        // One line whose bottom lies half a text height above the middle.
        const CPoint centre = rect.CenterPoint();
        const CSize size = pDC->GetTextExtent(text);
        CRect line(rect.left, centre.y - size.cy / 2 - size.cy, rect.right, centre.y - size.cy / 2);
        pDC->DrawText(text, &line, kNoticeFormat);
        if (exchange != kCompanionExchange) {
            DeleteNoticeLink();
        } else {
            if (!m_pNoticeLink) {
                auto link = std::make_unique<CLinkLabel>();
                // The label is taken over only after Create succeeds. On failure the text stands
                // without a link and the next call tries again.
                if (link->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, CLinkLabel::kLinkClicked))
                    m_pNoticeLink = link.release();
            }
            if (m_pNoticeLink) {
                CString label;
                label.LoadString(kStrCompanionLink);
                m_pNoticeLink->SetLinkMode(TRUE);
                m_pNoticeLink->SetText(label);
                if (font && font->GetFont())
                    m_pNoticeLink->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetFont()->GetSafeHandle()),
                                               TRUE);
                const CSize labelSize = pDC->GetTextExtent(label);
                // The label begins on the middle line itself. With the centre at 100 and a text
                // height of 16 the text takes 76 to 92 and the label starts at 100, which leaves a
                // gap of half a text height.
                m_pNoticeLink->MoveWindow(centre.x - labelSize.cx / 2, centre.y, 2 * (labelSize.cx / 2), labelSize.cy,
                                          FALSE);
                m_pNoticeLink->SetBackgroundColor(SchemeColor(20));
                m_pNoticeLink->SetTextColor(SchemeColor(21));
                m_pNoticeLink->SetLinkColor(SchemeColor(550));
                m_pNoticeLink->ShowWindow(SW_SHOW);
                m_pNoticeLink->Invalidate(FALSE);
            }
        }
    }
    pDC->SetTextColor(colour);
    pDC->SetBkMode(mode);
    if (old) pDC->SelectObject(old);
    return TRUE;
}

// Reached through the message map entry for kLinkClicked, the value handed to the label at
// creation. Key and bridge are looked up at the click, so the symbol shown at that moment is the
// one passed on.
LRESULT CTickChildWnd::OnExecTickLink(WPARAM, LPARAM) {
    CStockKey* key = GetStockKey();
    if (!key) return 0;
    if (ICompanionBridge* bridge = CompanionBridge()) bridge->ExecTick(key->GetID(FALSE));
    return 0;
}

// Broader than the test in DrawClosedNotice: neither the trading time nor the bridge is asked, so
// this can be TRUE while no notice is drawn.
BOOL CTickChildWnd::IsMarketClosed() {
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    const int exchange = key->GetExchID();
    const int entitlement = key->GetField(714);
    return CExchAuthUtil::IsEOD(exchange, entitlement) || CExchAuthUtil::IsTWClose(exchange, entitlement);
}

BOOL CTickChildWnd::ForwardCharToHostPane(UINT character) {
    // Searches up the parent chain, so a child inside a container reaches the pane as well.
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    return pane && pane->OnChildKey(character);
}

CWnd* CTickChildWnd::GetHostActiveView(CWnd*) {
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    return pane ? pane->GetActiveChildView() : nullptr;
}

// ---- trial matches ----

std::set<int> CTickChildWnd::TrialMatchRows(CStockKey* key) {
    // Each note names the trade it belongs to by row number. The set keeps one entry per trade
    // even if several notes point to it, in ascending order. It stays empty without a key, notes
    // or the text to compare with.
    std::set<int> rows;
    const int notes = key ? key->GetTickCurrentIndex(TICK_NOTES) : 0;
    if (notes <= 0) return rows;
    const CString trial = CStrUtil::LoadResourceString(39136);
    // Otherwise a text that fails to load would equal every note without text, and their trades
    // would be taken for trial matches.
    if (trial.IsEmpty()) return rows;
    for (int i = 0; i < notes; ++i) {
        CString text;
        key->GetTickFieldString(TICK_NOTES, i, FID_NOTE_TEXT, text);
        if (text != trial) continue;
        const int trade = key->GetTickField(TICK_NOTES, i, FID_NOTE_TRADE);
        if (trade != QV_MISSING && trade >= 0) rows.insert(trade);
    }
    return rows;
}

// ---- trade-side volumes ----

int CTickChildWnd::GetTradeTickKind(const CStockKey* key) {
    // Tells where the side volumes come from. Kind 1 ticks carry a volume and a side for each
    // trade, kind 5 ticks carry running totals of both sides, and 0 means the symbol type has
    // neither.
    switch (SymbolType(key)) {
    case 1: case 6: case 9: case 12: case 13: case 16: return 1;
    case 2: case 3: case 4: case 11: case 15: return 5;
    default: return 0;
    }
}

// Lists exactly the types for which GetTradeTickKind gives a kind other than 0; the two lists must
// change together.
BOOL CTickChildWnd::HasTradeSideVolumes(const CStockKey* key) {
    switch (SymbolType(key)) {
    case 1: case 2: case 3: case 4: case 6: case 9: case 11: case 12: case 13: case 15: case 16: return TRUE;
    default: return FALSE;
    }
}

// A null key has kind 0 and is never dereferenced. Kind 1 takes the totals from the quote fields,
// kind 5 from its last tick. If either side is missing both stay 0, so no ratio is formed from
// half the data.
void CTickChildWnd::GetTradeSideTotals(const CStockKey* key, int& side1, int& side2) {
    side1 = side2 = 0;
    const int kind = GetTradeTickKind(key);
    int a = QV_MISSING;
    int b = QV_MISSING;
    if (kind == 1) {
        a = key->GetField(kSide1Volume);
        b = key->GetField(kSide2Volume);
    } else if (kind == 5) {
        const int n = key->GetTickCurrentIndex(5);
        if (n <= 0) return;
        a = key->GetTickField(5, n - 1, kSide1Volume);
        b = key->GetTickField(5, n - 1, kSide2Volume);
    }
    if (!Present(a) || !Present(b)) return;
    side1 = a;
    side2 = b;
}

// Finds a start tick for the last minutes and then adds up or subtracts, depending on the kind.
// Both results stay 0 when there is no timed tick or minutes is 0.
void CTickChildWnd::GetTradeSideVolumesInMinutes(const CStockKey* key, int minutes, int& side1, int& side2) {
    side1 = side2 = 0;
    const int kind = GetTradeTickKind(key);
    if (kind == 0 || minutes == 0) return;
    int count = key->GetTickCurrentIndex(kind);
    if (count <= 0) return;
    const int span = minutes * 60;
    int start = -1;
    // One tick a minute: the window is the last minutes + 1 ticks. With fewer
    // ticks than that, the walk below finds the start instead of reading
    // before the first tick.
    if (count - 1 - minutes >= 0) {
        const int last = key->GetTickField(kind, count - 1, kTickTime);
        const int first = key->GetTickField(kind, count - 1 - minutes, kTickTime);
        if (TimePresent(last) && TimePresent(first) && last - first == span) start = count - 1 - minutes;
    }
    if (start < 0) {
        int end = count - 1;
        while (end >= 0 && !TimePresent(key->GetTickField(kind, end, kTickTime))) --end;
        if (end < 0) return;
        // Drops the untimed ticks at the tail, so that the last tick used further down is the one
        // the walk measured from.
        count = end + 1;
        const int endTime = key->GetTickField(kind, end, kTickTime);
        int earliest = end;
        for (int i = end; i >= 0; --i) {
            const int t = key->GetTickField(kind, i, kTickTime);
            if (!TimePresent(t)) continue;
            earliest = i;
            // The first tick at least the span away is the start, so the window can be longer than
            // asked. With the end at 36000 and a span of 900, a tick at 35200 is too near and the
            // next one at 35000 is taken.
            if (endTime - t >= span) {
                start = i;
                break;
            }
        }
        // The ticks cover less than the span: the earliest timed one is used.
        if (start < 0) start = earliest;
    }
    const int end = count - 1;
    if (kind == 1) {
        CString side;
        // The start tick itself is counted. Trades whose side is neither "1" nor "2" go to neither
        // sum.
        for (int i = start; i <= end; ++i) {
            if (!TimePresent(key->GetTickField(kind, i, kTickTime))) continue;
            const int volume = key->GetTickField(kind, i, kTickVolume);
            if (!Present(volume)) continue;
            key->GetTickFieldString(kind, i, kTickSide, side);
            if (side == "1")
                side1 += volume;
            else if (side == "2")
                side2 += volume;
        }
        return;
    }
    // Running totals are subtracted, so the start tick's own volume is not part of the result: 500
    // at the end and 420 at the start give 80. One missing value of the four leaves both sides at
    // 0.
    const int a1 = key->GetTickField(kind, end, kSide1Volume);
    const int b1 = key->GetTickField(kind, end, kSide2Volume);
    const int a0 = key->GetTickField(kind, start, kSide1Volume);
    const int b0 = key->GetTickField(kind, start, kSide2Volume);
    if (!Present(a1) || !Present(b1) || !Present(a0) || !Present(b0)) return;
    side1 = a1 - a0;
    side2 = b1 - b0;
}

// Fills four values in the order DrawTradeSideBar expects: side 1 and side 2 of the day, then the
// same for the last 15 minutes. On FALSE a given vector is left empty, which that method reads as
// zeros.
BOOL CTickChildWnd::GetTradeSideStats(const CStockKey* key, std::vector<int>* values) {
    if (values) values->clear();
    if (!key || !values || !HasTradeSideVolumes(key)) return FALSE;
    int a = 0, b = 0, c = 0, d = 0;
    GetTradeSideTotals(key, a, b);
    GetTradeSideVolumesInMinutes(key, 15, c, d);
    *values = {a, b, c, d};
    return TRUE;
}

// a and b share the main bar, c and d a thin strip above it. The whole rectangle is first filled
// with colour 301, and the segments leave that colour showing as border and dividing lines. If all
// four values are 0, one plain inner area is drawn instead.
void CTickChildWnd::DrawRatioBar(CDC* pDC, CColorSet* scheme, int a, int b, int c, int d, const RECT& rectIn) {
    if (!pDC || !scheme) return;
    const CRect rect(rectIn);
    pDC->FillSolidRect(&rect, scheme->GetColor(301));
    if (a == 0 && b == 0 && c == 0 && d == 0) {
        CRect inner = rect;
        inner.DeflateRect(1, 1);
        FillRect(pDC, inner, scheme->GetColor(302));
        return;
    }
    CRect work = rect;
    work.left += 1;
    work.right -= 1;
    work.bottom -= 1;
    // Without a strip the main bar leaves the top border free here; with one, the tops are set
    // further down.
    if (c == 0 && d == 0) work.top += 1;
    double pa = 0, pc = 0;
    // The factor 100.0 makes the calculation floating-point; the test before it prevents a
    // division by zero.
    if (a + b > 0) pa = 100.0 * a / (a + b);
    if (c + d > 0) pc = 100.0 * c / (c + d);
    const int width = rect.right - rect.left - 2;
    CRect sa = work, sb = work, sc = work, sd = work;
    if (a == 0) sa.SetRectEmpty();
    else if (pa > 0) sa.right = static_cast<int>(width * pa * 0.01 + sa.left);
    // In a rectangle 102 wide that starts at 0, a = 30 and b = 70 give a first segment from 1 to
    // 31 and a second from 32 to 101, with one dividing pixel between them. With a at 0 the second
    // segment starts at the left border.
    sb.left = a == 0 ? work.left : sa.right + 1;
    if (b == 0) sb.SetRectEmpty();
    if (c == 0) sc.SetRectEmpty();
    else if (pc > 0) sc.right = static_cast<int>(width * pc * 0.01 + sc.left);
    sd.left = c == 0 ? work.left : sc.right + 1;
    if (d == 0) sd.SetRectEmpty();
    if (c != 0 || d != 0) {
        // The strip takes a third of the height, but at least 4 pixels. For a height of 20, h is
        // 6: the strip fills rows 1 to 4, row 5 divides, and the main bar starts at row 6.
        const int h = std::max(4, rect.Height() / 3);
        const int y = rect.top + h;
        for (CRect* s : {&sc, &sd})
            if (!s->IsRectEmpty()) {
                s->bottom = y - 1;
                s->top += 1;
            }
        for (CRect* s : {&sa, &sb})
            if (!s->IsRectEmpty()) s->top = y;
    }
    FillRect(pDC, sa, scheme->GetColor(33));
    FillRect(pDC, sc, scheme->GetColor(33));
    FillRect(pDC, sb, scheme->GetColor(28));
    FillRect(pDC, sd, scheme->GetColor(28));
}

// Sets the two percentage texts and draws the bar. For an unsuitable symbol or one without ticks
// the texts keep what the caller put in them; in the second case an empty bar is still drawn.
void CTickChildWnd::DrawTradeSideBar(CDC* pDC, CColorSet* scheme, const RECT& rect, const CStockKey* key,
                                     CFontRef* font, CString& side1Text, CString& side2Text,
                                     const std::vector<int>& values) {
    if (!key || !font || !HasTradeSideVolumes(key)) return;
    const int kind = GetTradeTickKind(key);
    if (kind == 0 || key->GetTickCurrentIndex(kind) <= 0) {
        if (!IsRectEmpty(&rect)) DrawRatioBar(pDC, scheme, 0, 0, 0, 0, rect);
        return;
    }
    int v[4] = {0, 0, 0, 0};
    // Fewer than four values, such as the empty vector after a failed GetTradeSideStats, count as
    // zeros.
    if (values.size() >= 4) std::copy(values.begin(), values.begin() + 4, v);
    if (v[0] + v[1] == 0) {
        side1Text = side2Text = "0.00%";
    } else {
        // The side 2 percentage comes from field 80 and side 1 is its complement, so the texts add
        // up to 100: "37.50%" gives "62.50%". The bar's lengths come from the volumes instead. An
        // empty text or "--" sets both to "0.00%".
        key->GetFieldString(80, side2Text, QVFMT_PERCENT);
        CString number = side2Text;
        number.Trim();
        if (!number.IsEmpty() && number.CompareNoCase("--") != 0) {
            number.TrimRight('%');
            side1Text.Format("%.2f%%", 100.0 - std::atof(number));
        } else {
            side1Text = side2Text = "0.00%";
        }
    }
    // Tested after the texts are set, so an empty rectangle still yields the percentages.
    if (IsRectEmpty(&rect)) return;
    DrawRatioBar(pDC, scheme, v[0], v[1], v[2], v[3], rect);
}

// ---- messages ----

int CTickChildWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // Cleared before GetHostModeData looks up the pane, so that an entry cached for an earlier
    // window, whose handle may be reused, is not taken for this one.
    m_hHostOf = nullptr;
    m_pDirectHost = nullptr;
    m_pColorSet = GetColorSetOfWnd(this);
    if (CTickModeData* data = GetHostModeData()) {
        // These references are held until the destructor. Without a host pane at creation both
        // fonts stay null.
        if ((m_pTextFont = data->GetFontUncached(0)) != nullptr) m_pTextFont->AddRef();
        if ((m_pDigitFont = data->GetFontUncached(1)) != nullptr) m_pDigitFont->AddRef();
    }
    return 0;
}

void CTickChildWnd::OnPaint() {
    // CPaintDC has to be created even if the hooks draw nothing: it validates the update region,
    // and without that WM_PAINT would keep coming.
    CPaintDC dc(this);
    OnPrePaint(&dc);
    OnDraw(&dc);
    OnPostPaint(&dc);
}

// Reports the background as erased, which avoids flicker. Derived classes must therefore fill
// their whole client area themselves.
BOOL CTickChildWnd::OnEraseBkgnd(CDC*) { return TRUE; }
void CTickChildWnd::OnSysColorChange() { Repaint(); }
void CTickChildWnd::OnLButtonDblClk(UINT flags, CPoint point) { CWnd::OnLButtonDblClk(flags, point); }

void CTickChildWnd::OnLButtonDown(UINT flags, CPoint point) {
    // Only a window that accepts tools passes the click to CToolPaneBase; by default it goes
    // straight to CWnd.
    if (IsToolTarget()) {
        CToolPaneBase::OnLButtonDown(flags, point);
        return;
    }
    CWnd::OnLButtonDown(flags, point);
}

// Only the page view's drag cursor: the move goes neither to the drawing
// tools nor to the default handling.
void CTickChildWnd::OnMouseMove(UINT, CPoint) {
    if (auto* pane = dynamic_cast<CPaneWnd*>(GetParentPane()))
        pane->ShowDragCursor();
}

BOOL CTickChildWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    CTickModeData* settings = GetHostModeData();
    // Without mode data, or in layout 6, the default handling alone decides. Otherwise the pane's
    // drag cursor comes before the tool's cursor, and the arrow is set only if neither applies.
    if (settings && settings->GetLayout() != 6) {
        if (auto* pane = dynamic_cast<CPaneWnd*>(GetParentPane()); pane && pane->ShowDragCursor())
            return TRUE;
        if (const BOOL tool = CToolPaneBase::OnSetCursor(wnd, hitTest, message)) return tool;
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

// ---- a kind still to come ----

void CTickPendingChildWnd::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    // Drawn off screen and copied in one step to avoid flicker. Without a host pane there is no
    // such DC and the drawing goes directly to the window.
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    CDC* target = mem ? mem : pDC;
    DrawToDC(target, 1);
    if (mem) pDC->BitBlt(0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
}

void CTickPendingChildWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    FillRect(pDC, client, SchemeColor(20));
    CTickModeData* data = GetHostModeData();
    // Without a font the text is still drawn, in whatever font the DC has selected.
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    CFont* old = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    CString name;
    // The kind is read from the control ID given at creation, not from the pane's current
    // subchart.
    name.LoadString(tickpane::KindCaptionId(GetDlgCtrlID()));
    CString format;
    format.LoadString(kStrUnavailable);
    CString text;
    text.Format(format, name.GetString());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(SchemeColor(21));
    pDC->DrawText(text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (old) pDC->SelectObject(old);
    // The place's outline, so that the layout stays readable.
    CRect frame = client;
    // Moved in by one pixel, so the outline does not touch the window's edge.
    frame.DeflateRect(1, 1);
    pDC->Draw3dRect(&frame, SchemeColor(130), SchemeColor(130));
}
