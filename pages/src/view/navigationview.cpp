// Module views: the empty view and the navigation lists (see navigationview.h).
#include "pages/view/navigationview.h"
#include "common/frame/framepages.h"

#include "pages/records/pageurl.h"
#include "pages/view/pagedocument.h"
#include "common/frame/framesymbolentry.h"
#include "common/menu/menuconfig.h"
#include "common/menu/modulemap.h"
#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "pages/view/pageviewwnd.h"
#include "win32/preview.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "kit/xtpcommandbarscontrols.h"
#include "resources/strings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr UINT kStrNoTitle = 47262;
constexpr UINT kStrPageOfPages = 47021;
constexpr UINT kCmdBack = 6490;
constexpr UINT kCmdFirstScreen = 6460;
constexpr UINT kMsgColoursChanged = 0x604;
constexpr UINT kMsgApplyColours = 0x60B;
// The starting size for the list, for the title above it and for the text of printed headers and
// footers, used when a font manager exists.
constexpr int kLargestFontSize = 32;

// Gives black when the window has no colour set, so painting code can use the result without a
// test of its own.
COLORREF SchemeColour(CWnd* wnd, int entry) {
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

} // namespace

// ---------------------------------------------------------------- the empty view

IMPLEMENT_DYNCREATE(CNullViewWnd, CChildViewWnd)

BEGIN_MESSAGE_MAP(CNullViewWnd, CChildViewWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CNullViewWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Entry 20 is also the background that ApplyFontAndColours hands to the link list, so an empty
    // view and a list share one ground colour.
    dc.FillSolidRect(&client, SchemeColour(this, 20));
}

// ---------------------------------------------------------------- the navigation view

IMPLEMENT_DYNCREATE(CNavigationViewWnd, CChildViewWnd)

BEGIN_MESSAGE_MAP(CNavigationViewWnd, CChildViewWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(WM_QVS_NOTIFY, OnSessionNotify)
    ON_MESSAGE(kMsgColoursChanged, OnColoursChanged)
    ON_MESSAGE(0x605, OnIgnored)
    ON_MESSAGE(0x609, OnIgnored)
    ON_COMMAND_RANGE(6105, 6107, OnFontCommand)
    ON_UPDATE_COMMAND_UI_RANGE(6105, 6107, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(6203, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(5022, 5023, OnUpdateModeControls)
END_MESSAGE_MAP()

CNavigationViewWnd::CNavigationViewWnd() = default;
CNavigationViewWnd::~CNavigationViewWnd() = default;

// Splits a query of the form group,selected;suffix. "12,3;X" gives group 12, selected 3 and suffix
// ";X"; "12" alone gives group 12, selected 0 and an empty suffix. The query comes by value
// because it is cut down on the way. A part that does not start with a number reads as 0.
void CNavigationViewWnd::ParseQuery(CString query, int* group, int* selected, CString* suffix) {
    suffix->Empty();
    const int semicolon = query.Find(';');
    // The suffix keeps its semicolon, so OpenLink can append it to an address without adding a
    // separator. A semicolon in the first position does not split the query.
    if (semicolon > 0) {
        *suffix = query.Mid(semicolon);
        query = query.Left(semicolon);
    }
    const int comma = query.Find(',');
    if (comma > 0) {
        *group = std::atoi(query.Left(comma));
        *selected = std::atoi(query.Mid(comma + 1));
    } else {
        *group = std::atoi(query);
        *selected = 0;
    }
}

// The steps build on each other: the window must exist before it registers for notices, and the
// list must exist before Refresh fills it. A result of -1 makes the creation of the window fail.
int CNavigationViewWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
    if (g_pStockMgr) {
        if (!g_pStockMgr->AddNotifyWnd(m_hWnd)) return -1;
        // Remembers that the registration succeeded, so that OnDestroy takes back just what was
        // really made.
        m_bRegistered = TRUE;
    }
    if (!m_list.Create(this, kNavListId)) return -1;
    m_fonts.ResetSize();
    // A list of links is no symbol list: the bars' list boxes show none.
    if (auto* main = dynamic_cast<IFrameSymbolEntry*>(GetMainFrameOfWnd(this))) main->UpdateSymbolCombos();
    Refresh();
    ApplyFontAndColours(FALSE);
    return 0;
}

void CNavigationViewWnd::OnDestroy() {
    // The handle is still valid during WM_DESTROY, so the registration is removed here and not in
    // the destructor.
    if (m_bRegistered && g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    m_bRegistered = FALSE;
    CChildViewWnd::OnDestroy();
}

void CNavigationViewWnd::OnSize(UINT nType, int cx, int cy) {
    CChildViewWnd::OnSize(nType, cx, cy);
    // A size message can come before the list has a window, and a minimised window reports a size
    // of zero; neither may reach the list.
    if (cx > 0 && cy > 0 && m_list.GetSafeHwnd())
        m_list.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CNavigationViewWnd::OnKeyDown(UINT nChar, UINT, UINT) { m_list.OnKey(nChar); }

BOOL CNavigationViewWnd::PreTranslateMessage(MSG* pMsg) {
    // The space key reaches the list as it is.
    if (pMsg->message == WM_CHAR && pMsg->wParam == VK_SPACE) return FALSE;
    // The space key was let past the base class above; FALSE there means the message goes on to
    // normal dispatch.
    return CChildViewWnd::PreTranslateMessage(pMsg);
}

// A link has to pass two tests: its access mask against the login level and, when the address
// carries an ";EXCHAUTH:" part, a check by the application services. Without services such an
// address stays hidden.
BOOL CNavigationViewWnd::IsLinkShown(int mask, int level, const CString& address) {
    if (!IsLinkAllowed(mask, level)) return FALSE;
    if (address.Find(";EXCHAUTH:") < 0) return TRUE;
    IAppServices* app = GetAppServices();
    return app && app->IsAddressAuthorized(address);
}

// Rebuilds the list from the page's query: the query names a group, the menu configuration
// supplies its links, and those the user may not see are dropped. It runs at creation and again on
// notices, so it has to cope with a list that is already filled.
void CNavigationViewWnd::Refresh() {
    IPageDocument* doc = GetDocument();
    CString query = doc ? doc->GetPageUrl().GetQuery() : CString();
    int group = 0, selected = 0;
    ParseQuery(query, &group, &selected, &m_strSuffix);
    CString title;
    CStringArray names, addresses;
    bool found = false;
    CModuleMap* map = g_pMenuConfig ? g_pMenuConfig->GetUrlMap(group) : nullptr;
    CModuleGroup links;
    if (map && map->GetGroup(group, links)) {
        found = true;
        title = links.m_strName;
        IAppServices* app = GetAppServices();
        const int level = app ? app->GetQueryLoginKind() : 0;
        for (const CModuleItem& item : links.m_items) {
            if (!IsLinkShown(item.m_nAccFlag, level, item.m_strUrl)) continue;
            // Names and addresses are matched by index alone. AddText and AddKey each refuse an
            // empty string, so a half-filled item would shift all later pairs against each other.
            if (item.m_strName.IsEmpty() || item.m_strUrl.IsEmpty()) continue;
            names.Add(item.m_strName);
            addresses.Add(item.m_strUrl);
        }
    }
    if (title.IsEmpty()) title = CStrUtil::LoadResourceString(kStrNoTitle);
    // The same links again keep the list as the user left it: its current
    // link and its scroll position.
    bool same = false;
    // A group that exists but has no link left after the filter is treated like a missing group
    // and shows the message.
    const bool kept = found && names.GetSize() > 0;
    if (kept) {
        same = m_list.IsSameContent(names, addresses) == TRUE;
        if (!same) {
            m_list.ClearTexts();
            m_list.ClearKeys();
            m_list.SetTitle(title);
            for (int i = 0; i < names.GetSize(); ++i) {
                m_list.AddText(names.GetAt(i));
                m_list.AddKey(addresses.GetAt(i));
            }
        }
    } else {
        m_list.SetTitle(title);
        // An empty text makes the list show its own default message.
        m_list.ShowMessage(CString());
    }
    // Two columns are used when the group names no positive number.
    m_list.SetColumns(links.m_nCol > 0 ? links.m_nCol : 2);
    // Comes after the filling because SetCurrent refuses an index outside the list. The index
    // counts the links shown, not the items of the group: with the group's first item hidden, 0
    // means its second.
    if (kept && !same) m_list.SetCurrent(selected);
    m_list.CalcRows();
    // Besides fonts and colours this makes the list measure its cells and lay itself out again,
    // which the new texts and columns need.
    ApplyFontAndColours(FALSE);
}

// With coloursOnly set, the fonts and the layout that depends on them stay as they are, which
// spares measuring all the texts again.
void CNavigationViewWnd::ApplyFontAndColours(BOOL coloursOnly) {
    if (!coloursOnly) {
        // For the links this is a starting size: the grid's FitFont steps up or down from it when
        // the grid is resized.
        const int size = g_pFontMgr ? kLargestFontSize : m_fonts.GetSize();
        m_list.ApplyFont(size, size);
    }
    CColorSet* scheme = GetColorSetOfWnd(this);
    // The position decides the use, as CNavListCtrl::SetColors reads it: 0 background, 1 title
    // text, 2 title frame, 3 link text, and the last slot the text of the current link.
    const COLORREF colours[CNavListCtrl::kColourCount] = {
        SchemeColour(this, 20),  SchemeColour(this, 336), SchemeColour(this, 337), SchemeColour(this, 335),
        RGB(255, 0, 0),          SchemeColour(this, 331), SchemeColour(this, 330), SchemeColour(this, 333),
        SchemeColour(this, 332), SchemeColour(this, 334),
    };
    m_list.SetColors(scheme ? scheme->GetStyle() : 0, colours);
}

LRESULT CNavigationViewWnd::OnQuoteNotify(WPARAM wParam, LPARAM) {
    if (wParam == 13 || wParam == 14) Refresh();
    return 0;
}

// Reads the event block by offset: the type is in the first four bytes and the text starts at byte
// 76. The block must be at least 512 bytes long, since 436 bytes are copied from there. Copying
// also avoids any demand on the block's alignment.
BOOL CNavigationViewWnd::IsRefreshingEvent(WPARAM wParam, LPARAM lParam) {
    // A connection-state event (18) whose state is logged in (2) or connected
    // (3) may bring other rights and so other links.
    if (wParam != QVS_NOTIFY_EVENT || !lParam) return FALSE;
    const char* block = reinterpret_cast<const char*>(lParam);
    int32_t type = 0;
    std::memcpy(&type, block, sizeof type);
    if (type != QVS_EVENT_CONNSTATE) return FALSE;
    // One byte more than is copied, so the text ends in a zero even when the source fills all 436
    // bytes.
    char text[437] = {};
    std::memcpy(text, block + 76, sizeof text - 1);
    int state = -1;
    char rest[437] = {};
    // One converted field is enough: "3" counts as well as "3 abc". The width in the format keeps
    // the second word inside its buffer.
    if (!text[0] || std::sscanf(text, "%d %436s", &state, rest) < 1) return FALSE;
    return state == QVS_CONNSTATE_LOGGEDIN || state == QVS_CONNSTATE_CONNECTED;
}

LRESULT CNavigationViewWnd::OnSessionNotify(WPARAM wParam, LPARAM lParam) {
    if (IsRefreshingEvent(wParam, lParam)) Refresh();
    return 0;
}

LRESULT CNavigationViewWnd::OnColoursChanged(WPARAM, LPARAM) {
    ApplyFontAndColours(TRUE);
    return 0;
}

// Fails for an index outside the list and for a row without an address, such as the message row.
BOOL CNavigationViewWnd::OpenLink(int index) {
    CString name, address;
    if (!m_list.GetItem(index, &name, &address) || address.IsEmpty()) return FALSE;
    // The suffix of this page's own query travels on to the page being opened.
    if (!m_strSuffix.IsEmpty()) address += m_strSuffix;
    auto* main = dynamic_cast<IFrameSymbolEntry*>(GetMainFrameOfWnd(this));
    if (!main) return FALSE;
    return main->PostSymbolCommand(m_nOpenAction, address);
}

BOOL CNavigationViewWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* notice = reinterpret_cast<const NMNAVLIST*>(lParam);
    // The id is tested before the code is read, because the structure has the NMNAVLIST layout
    // just for notices from the list.
    if (wParam != kNavListId || !notice || notice->hdr.code != 0)
        return CChildViewWnd::OnNotify(wParam, lParam, pResult);
    OpenLink(notice->nItem);
    if (pResult) *pResult = 0;
    return TRUE;
}

void CNavigationViewWnd::OnFontCommand(UINT id) {
    if (id == 6105) m_fonts.Increase();
    else if (id == 6106) m_fonts.Decrease();
    else m_fonts.ResetSize();
}

void CNavigationViewWnd::OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CNavigationViewWnd::OnUpdateModeControls(CCmdUI* pCmdUI) {
    // The bars' category and list boxes choose nothing for a list of links.
    if (auto* combo = dynamic_cast<CXTPControlComboBox*>(CXTPControl::FromUI(pCmdUI))) {
        // Update handlers run again and again while the program is idle, so the box is touched
        // just when something is still selected.
        if (combo->GetCurSel() != -1) combo->SetCurSel(-1);
    }
    pCmdUI->Enable(FALSE);
}

// Draws in a scale of its own, two device pixels to a unit, and puts back each setting it changes
// so that PrintContent can set up its own scale afterwards.
void CNavigationViewWnd::PrintHeaderAndFooter(CDC* pDC, int w, int h, int W, int H, CPrintInfo* pInfo) {
    // The mode comes first because window and viewport extents have an effect only in a scalable
    // mapping mode.
    const int oldMode = pDC->SetMapMode(MM_ANISOTROPIC);
    const CSize oldWindow = pDC->SetWindowExt(w, h);
    const CSize oldViewport = pDC->SetViewportExt(2 * w, 2 * h);
    CFontRef* font = nullptr;
    if (g_pFontMgr) g_pFontMgr->GetTextFont(kLargestFontSize, &font);
    CFont* oldFont = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    const COLORREF oldText = pDC->SetTextColor(SchemeColour(this, 46));
    const COLORREF oldBack = pDC->SetBkColor(RGB(255, 255, 255));
    // Page sizes are halved to fit the doubled scale. With W = 2400 the box runs from 75 to 1125
    // units, which is 150 to 2250 pixels and leaves equal margins on both sides.
    CRect header(75, 0, (W - 150) / 2, 100);
    CString title;
    if (CWnd* main = GetMainFrameOfWnd(this)) main->GetWindowText(title);
    CString pages;
    pages.Format(CStrUtil::LoadResourceString(kStrPageOfPages).GetString(), pInfo->m_nCurPage, pInfo->GetMaxPage());
    CPageViewWnd::DrawPrintHeader(pDC, header, title, pages, DT_VCENTER);
    // The footer takes the last 100 pixels: with H = 3300 it runs from unit 1600 to 1650, or pixel
    // 3200 to 3300.
    CRect footer(75, (H - 100) / 2, (W - 150) / 2, H / 2);
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    pDC->DrawText(CPageViewWnd::FormatPrintFooter(local), &footer, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SetBkColor(oldBack);
    pDC->SetTextColor(oldText);
    if (oldFont) pDC->SelectObject(oldFont);
    // The extents go back before the mode, since a fixed mode such as MM_TEXT would ignore them.
    pDC->SetViewportExt(oldViewport.cx, oldViewport.cy);
    pDC->SetWindowExt(oldWindow.cx, oldWindow.cy);
    pDC->SetMapMode(oldMode);
}

void CNavigationViewWnd::PrintContent(CDC* pDC, int, int nOrientation, CPrintInfo* pInfo) {
    if (!pDC) return;
    CRect client;
    GetClientRect(&client);
    // At least 1 each, because both are divisors below.
    const int w = std::max(client.Width(), 1), h = std::max(client.Height(), 1);
    const int W = pDC->GetDeviceCaps(HORZRES), H = pDC->GetDeviceCaps(VERTRES);
    // Takes the tighter direction, after keeping 400 pixels of height or 300 of width free. For a
    // window of 800 by 600 on a page of 4800 by 6600 the ratios are 6 and 11, so the width
    // decides: 4500 / 800 gives 5.
    int scale = W / w > H / h ? (H - 400) / h : (W - 300) / w;
    if (scale < 1) scale = 1;
    const int layout = nOrientation & 0xFFFF;
    // Layouts 1 and 2 centre the picture and start it 200 pixels down, below the header. In the
    // example above the left offset is (4800 - 4000) / 2 = 400.
    const CPoint offset = layout == 1 || layout == 2 ? CPoint((W - w * scale) / 2, 200) : CPoint(0, 0);
    if (pInfo && pInfo->GetMaxPage() > 0) PrintHeaderAndFooter(pDC, w, h, W, H, pInfo);
    const int oldMode = pDC->SetMapMode(MM_ANISOTROPIC);
    const CSize oldWindow = pDC->SetWindowExt(w, h);
    const CSize oldViewport = pDC->SetViewportExt(scale * w, scale * h);
    // Viewport offsets count in device pixels, so the offset is not divided by the scale.
    pDC->OffsetViewportOrg(offset.x, offset.y);
    m_list.PrintTo(pDC, scale);
    pDC->OffsetViewportOrg(-offset.x, -offset.y);
    pDC->SetViewportExt(oldViewport.cx, oldViewport.cy);
    pDC->SetWindowExt(oldWindow.cx, oldWindow.cy);
    pDC->SetMapMode(oldMode);
}

// ---------------------------------------------------------------- the navigation window

IMPLEMENT_DYNCREATE(CNavigationWnd, CNavigationViewWnd)

BEGIN_MESSAGE_MAP(CNavigationWnd, CNavigationViewWnd)
    ON_COMMAND(kCmdBack, OnBack)
    ON_MESSAGE(kMsgApplyColours, OnApplyColours)
    ON_MESSAGE(kMsgColoursChanged, OnNoColours)
END_MESSAGE_MAP()

void CNavigationWnd::Refresh() {
    // The base class keeps the scroll position when the links are unchanged; this window goes back
    // to the top in either case.
    CNavigationViewWnd::Refresh();
    m_list.ScrollToStart();
    if (m_list.GetSafeHwnd()) m_list.Invalidate(FALSE);
}

// This class re-applies its colours on message 0x60B. Message 0x604, which does so in the base
// class, is caught by OnNoColours, because a derived message map is searched first.
LRESULT CNavigationWnd::OnApplyColours(WPARAM, LPARAM) {
    ApplyFontAndColours(TRUE);
    return 0;
}

void CNavigationWnd::OnBack() {
    // Back to the screen shown before this one, from the screens after the
    // first three.
    CWnd* mainWnd = GetMainFrameOfWnd(this);
    auto* main = dynamic_cast<IFramePages*>(mainWnd);
    if (!main || main->GetCurrentScreen() <= 2 || main->GetPreviousScreen() == -1) return;
    // Screen commands are numbered from 6460 on, so previous screen 4 is reached with 6464.
    mainWnd->SendMessage(WM_COMMAND, kCmdFirstScreen + main->GetPreviousScreen(), 0);
}
