// The tick pane's shared browser view: loading the page of a page kind for
// the pane's symbol, its style sheet from the colour scheme and the pane's
// fonts, and the page's host calls.
#include "panes/tick/info/tickhtmlsink.h"

#include "common/menu/menuconfig.h"
#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "common/paint/texthelpers.h"
#include "common/base/sysparam.h"
#include "common/frame/framepages.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdio>

// Shows a web page for the pane's symbol in a browser control that moves between child windows. A
// symbol message drops the old data channels and, if the pane is visible, runs LoadTickPage, which
// gathers symbol, fonts and address, builds the style sheet and then navigates or shows a refusal
// text. The first load sets m_bSinkFlag, after which focus goes to the pane and some page reports
// are ignored. Style changes rebuild m_strCss first and then fire an event, so a page that asks
// for the style afterwards gets the new text.
IMPLEMENT_DYNCREATE(CTickHtmlSink, CHtmlViewWnd)

namespace {

constexpr int kTypedTickPageUrl = 7;
constexpr UINT kStrIndexSymbol = 60085;
constexpr UINT kStrNotAuthorized = 42068;

} // namespace

BEGIN_MESSAGE_MAP(CTickHtmlSink, CHtmlViewWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
    ON_WM_PAINT()
    ON_WM_MOUSEWHEEL()
    ON_WM_VSCROLL()
    ON_MESSAGE(CTickHtmlSink::kMsgPaneSymbol, OnSymbolMsg)
    ON_MESSAGE(CTickHtmlSink::kMsgColors, OnColorsMsg)
    ON_MESSAGE(CTickHtmlSink::kMsgReload, OnReloadMsg)
    ON_MESSAGE(CTickHtmlSink::kMsgActivatePane, OnActivatePane)
    ON_COMMAND_RANGE(6105, 6107, OnFontSizeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(6105, 6107, OnUpdateFontSizeCommand)
END_MESSAGE_MAP()

CTickHtmlSink::CTickHtmlSink() { m_sinkFonts.ResetSize(); }
CTickHtmlSink::~CTickHtmlSink() = default;

CTickChildWnd* CTickHtmlSink::ParentChild() const { return dynamic_cast<CTickChildWnd*>(GetParent()); }

// Normally the sink sits in a tick child and the pane is found through it; otherwise the parent
// itself is tried as the pane.
CTickPaneWnd* CTickHtmlSink::HostPane() const {
    CTickChildWnd* child = ParentChild();
    return child ? child->FindHostTickPane(nullptr) : dynamic_cast<CTickPaneWnd*>(GetParent());
}

int CTickHtmlSink::OnCreate(LPCREATESTRUCT lpcs) {
    // The sink's control is made here rather than by the page view: the
    // pane forwards quote notifications, so the sink registers for none.
    if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
    m_pCtrl = std::make_unique<CQVHtmlCtrl>();
    CColorSet* colors = GetColorSetOfWnd(this);
    if (!m_pCtrl->Create(CRect(0, 0, 0, 0), this, 1, 3, colors ? colors->GetStyle() : 0, WS_CHILD | WS_VISIBLE)) {
        // The pointer is reset so that later code sees no control; returning -1 makes Windows
        // abandon the creation of this window.
        m_pCtrl.reset();
        return -1;
    }
    // The control now calls back into this object, a link that OnDestroy cuts before the control
    // is destroyed.
    m_pCtrl->SetHtmlExternal(this);
    m_pCtrl->Set3DBorder(FALSE);
    m_pCtrl->SetNoticeParent(TRUE);
    m_pCtrl->SetNoFocus(TRUE);
    m_pCtrl->SetBkColor(255);
    m_pMenu = std::make_unique<CHtmlMenuRecord>();
    return 0;
}

void CTickHtmlSink::OnSetFocus(CWnd*) {
    if (!m_pCtrl) return;
    // Once a tick page has been requested the pane keeps the focus; before that the document
    // receives it.
    if (m_bSinkFlag) {
        if (CTickPaneWnd* pane = HostPane()) pane->SetFocus();
        return;
    }
    m_pCtrl->SetFocusToDocument();
}

void CTickHtmlSink::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CColorSet* colors = GetColorSetOfWnd(this);
    dc.FillSolidRect(&client, colors ? colors->GetColor(20) : RGB(0, 0, 0));
}

void CTickHtmlSink::OnDestroy() {
    if (m_pCtrl && m_pCtrl->GetSafeHwnd()) {
        m_pCtrl->ShowWindow(SW_HIDE);
        // The callback is removed before stopping and destroying, so the control cannot call into
        // a window that is being torn down.
        m_pCtrl->SetHtmlExternal(nullptr);
        m_pCtrl->Stop();
        m_pCtrl->DestroyWindow();
    }
    m_pCtrl.reset();
    // Comes after the control is gone, so no page is left that could still use the channels.
    DropDataChannels();
    CChildViewWnd::OnDestroy();
}

void CTickHtmlSink::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CTickChildWnd* child = ParentChild();
    CWnd* pane = child ? child->GetParentPane() : nullptr;
    // Packs the repeat count into the low word and the flags into the high word, which is how
    // WM_KEYDOWN carries them.
    if (pane && pane->GetSafeHwnd()) pane->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
}

BOOL CTickHtmlSink::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    // The cast keeps the sign bits of the delta: -120 travels as 65416 and reads as -120 again
    // when the receiver takes the word as a short. The message counts as handled even when no pane
    // is found.
    if (CTickPaneWnd* pane = HostPane())
        pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(nFlags, static_cast<WORD>(zDelta)), MAKELPARAM(pt.x, pt.y));
    return TRUE;
}

void CTickHtmlSink::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    if (m_pCtrl && m_pCtrl->GetSafeHwnd()) m_pCtrl->SendMessage(WM_VSCROLL, MAKEWPARAM(nSBCode, nPos), 0);
}

LRESULT CTickHtmlSink::OnActivatePane(WPARAM, LPARAM) {
    if (CTickPaneWnd* pane = HostPane()) pane->ActivateInPage();
    return 1;
}

LRESULT CTickHtmlSink::OnSymbolMsg(WPARAM wParam, LPARAM) {
    DropDataChannels();
    // A non-zero wParam is read as a character pointer and copied at once, so the message must be
    // sent, with the string alive until it returns.
    OnPageSymbol(wParam ? CString(reinterpret_cast<const char*>(wParam)) : CString());
    return 0;
}

// Only characters are offered to the pane's filter; other messages return FALSE and are dispatched
// normally, without asking the base class.
BOOL CTickHtmlSink::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message != WM_CHAR) return FALSE;
    CTickChildWnd* child = ParentChild();
    auto* pane = child ? dynamic_cast<CTickPaneWnd*>(child->GetParentPane()) : nullptr;
    return pane ? pane->FilterChar(pMsg) : FALSE;
}

void CTickHtmlSink::OnPageSymbol(const CString&) {
    CTickPaneWnd* pane = HostPane();
    // The argument is ignored, since LoadTickPage asks the pane for its symbol. A hidden pane
    // loads nothing here; the child's OnShowChild sends the symbol message again when it is shown.
    if (pane && pane->IsVisibleInPage()) LoadTickPage();
}

// ---- the page ------------------------------------------------------------------------------

BOOL CTickHtmlSink::IsListedSubchart(const CString& listed, int subchart) {
    // Walks the text from comma to comma, treating its end as a last comma. In "10, 14" the second
    // item is trimmed to "14" and matches 14. Empty items are skipped, but a non-numeric item
    // reads as 0 and so matches sub-chart 0.
    int start = 0;
    while (start <= listed.GetLength()) {
        int comma = listed.Find(',', start);
        if (comma < 0) comma = listed.GetLength();
        CString item = listed.Mid(start, comma - start);
        item.Trim();
        if (!item.IsEmpty() && std::atoi(item.GetString()) == subchart) return TRUE;
        start = comma + 1;
    }
    return FALSE;
}

CString CTickHtmlSink::FormatPageAddress(const CString& format, int htmlKind, int symbolType, int subType,
                                         BOOL indexSymbol, int support) {
    CString address;
    // The format has to take exactly three integers. With "k=%d&t=%d&s=%d", kind 5, type 16 and
    // sub-type 2 the result is "k=5&t=16&s=2"; for the index symbol it is "k=5&t=-1&s=-1".
    address.Format(format.GetString(), htmlKind, indexSymbol ? -1 : symbolType, indexSymbol ? -1 : subType);
    // A negative support value leaves the parameter out altogether, while 0 and 1 are both
    // written.
    if (support >= 0) {
        CString tail;
        tail.Format("&support=%d", support);
        address += tail;
    }
    return address;
}

void CTickHtmlSink::LoadTickPage() {
    if (!m_pCtrl) return;
    m_bSinkFlag = TRUE;
    // Only a sink inside a tick child has a pane here; a pane that is the direct parent does not
    // count.
    CTickPaneWnd* pane = ParentChild() ? HostPane() : nullptr;
    // Cleared first, so without a pane the symbol stays empty, the authorization test fails and
    // the refusal text appears instead of a page.
    m_strPageSymbol.Empty();
    if (pane) pane->GetSymbolID(m_strPageSymbol);
    const CString indexSymbol = CStrUtil::LoadResourceString(kStrIndexSymbol);
    IAppServices* app = GetAppServices();
    if (pane) {
        if (CTickModeData* data = pane->GetTickModeData(1)) {
            m_sinkFonts.SetSize(data->GetFontSize());
            m_sinkFonts.SetTextFace(data->GetTextFontFace());
            m_sinkFonts.SetDigitFace(data->GetDigitFontFace());
        }
        CMenuConfig* config = GetMenuConfig();
        CString format;
        // Leaving here or at the missing key keeps the current page, its address and its style
        // sheet, although the symbol and fonts have already been replaced.
        if (!config || !config->GetTypedUrl(kTypedTickPageUrl, format)) return;
        CStockKey* key = pane->GetStockKey();
        if (!key) return;
        const CString readId = key->GetReadID();
        // The read id, when there is one, replaces the pane's id, and it is this value that is
        // compared with the index symbol and tested for authorization.
        if (!readId.IsEmpty()) m_strPageSymbol = readId;
        int support = -1;
        CTickModeData* data = pane->GetTickModeData(1);
        // The parameter is sent only when the pane has kinds to rotate through; it then tells
        // whether the current sub-chart is in the pane's list.
        if (data && data->GetSelectRotatePaneIDs().GetSize() > 0)
            support = pane->IsKindInTickModeList(data->GetSubchart()) ? 1 : 0;
        const CString address = FormatPageAddress(format, m_nHtmlKind, key->GetSymbolType(), key->GetSubType(),
                                                  m_strPageSymbol == indexSymbol, support);
        m_strPageAddress = app ? app->ExpandUrlMacros(address, m_strPageSymbol) : address;
    }
    CString headers;
    if (app) app->BuildWebHeaders(m_strPageAddress, headers);
    // Has to run before either branch, as both wrap their body text with m_strCss.
    BuildCss();
    if (IsExchangeAuthorized()) {
        ShowBlankBody();
        // The control stays hidden while the page loads; OnDocumentComplete shows it again, so a
        // half-built page is not seen.
        m_pCtrl->ShowWindow(SW_HIDE);
        m_pCtrl->SetHeaderText(headers);
        ++m_nNavigations;
        // With no headers to send a null pointer is passed instead of an empty string.
        m_pCtrl->Navigate(m_strPageAddress, 0, nullptr, headers.IsEmpty() ? nullptr : headers.GetString());
    } else {
        ShowNotAuthorized();
    }
}

// Expands the colour set and the sink's fonts into the style text, so fonts must be updated before
// the call. Without application services both strings end up empty.
void CTickHtmlSink::BuildCss() {
    m_strCss.Empty();
    if (IAppServices* app = GetAppServices()) app->ExpandHtmlStyle(m_strCss, &m_sinkFonts, GetColorSetOfWnd(this));
    m_strStyle = m_strCss;
}

BOOL CTickHtmlSink::IsExchangeAuthorized() {
    if (m_strPageSymbol.IsEmpty() || !g_pStockMgr) return FALSE;
    // Starts as FALSE, so a query that writes no answer counts as not authorized.
    BOOL authorized = FALSE;
    g_pStockMgr->IsSymbolExchAuthorized(m_strPageSymbol, &authorized);
    return authorized;
}

CString CTickHtmlSink::BuildBody(const CString& body) const {
    CString out;
    BuildHtmlDocument(m_strCss, body, &out);
    return out;
}

void CTickHtmlSink::ShowBlankBody() {
    if (m_pCtrl)
        m_pCtrl->SetHTML(BuildBody("<body><table class=tcalBody width=100% height=100%><tr width=100% height=100%>"
                                   "<td width=100% height=100%></td></tr></table></body>"));
}

void CTickHtmlSink::ShowNotAuthorized() {
    if (!m_pCtrl) return;
    m_pCtrl->SetHTML(BuildBody("<body><P class=\"t10\">" + CStrUtil::LoadResourceString(kStrNotAuthorized) +
                               "</P></body>"));
    // An earlier load may have left the control hidden, and no navigation follows here that would
    // show it.
    m_pCtrl->ShowWindow(SW_SHOW);
}

void CTickHtmlSink::ApplyPaneFonts() {
    if (!m_pCtrl) return;
    CTickPaneWnd* pane = ParentChild() ? HostPane() : nullptr;
    CTickModeData* data = pane ? pane->GetTickModeData(1) : nullptr;
    // Without mode data the sink keeps its fonts and the page is not told anything.
    if (!data) return;
    m_sinkFonts.SetSize(data->GetFontSize());
    m_sinkFonts.SetTextFace(data->GetTextFontFace());
    m_sinkFonts.SetDigitFace(data->GetDigitFontFace());
    CRect client;
    GetClientRect(&client);
    m_pCtrl->MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
    BuildCss();
    FireEvent("OnSetCSS", CStringArray());
    // The layout message is posted, so it is handled after this method has resized the control and
    // fired the style event.
    m_pCtrl->PostMessage(kMsgLayout, 0, 0);
}

LRESULT CTickHtmlSink::OnColorsMsg(WPARAM, LPARAM) {
    CColorSet* colors = GetColorSetOfWnd(this);
    // Without a colour set the old style sheet remains in use.
    if (!colors) return 0;
    BuildCss();
    FireEvent("OnSetCSS", CStringArray());
    if (m_pCtrl) {
        m_pCtrl->SetScrollBarColor(colors->GetStyle());
        m_pCtrl->Invalidate();
    }
    return 0;
}

LRESULT CTickHtmlSink::OnReloadMsg(WPARAM, LPARAM) {
    // Channels are cleared before the refresh, so the reloaded page starts without those of its
    // former run.
    ClearDataChannels();
    if (m_pCtrl) m_pCtrl->Refresh();
    return 0;
}

void CTickHtmlSink::OnFontSizeCommand(UINT nID) {
    // Changes only the sink's own sizes, not the pane's mode data; the next page load or pane font
    // change that finds mode data overwrites them.
    const BOOL changed = nID == 6105   ? m_sinkFonts.Increase()
                         : nID == 6106 ? m_sinkFonts.Decrease()
                                       : m_sinkFonts.ResetSize();
    // A size already at its limit reports no change, which spares the page a needless restyle.
    if (!changed || !m_pCtrl) return;
    CRect client;
    GetClientRect(&client);
    m_pCtrl->MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
    BuildCss();
    // The refusal text is a document made here with the style inside it, so it is rebuilt rather
    // than notified.
    if (IsExchangeAuthorized()) FireEvent("OnSetCSS", CStringArray());
    else ShowNotAuthorized();
}

// The sink's own sizes decide, not the page view's style mode.
void CTickHtmlSink::OnUpdateFontSizeCommand(CCmdUI* pCmdUI) {
    // Reset can always be chosen; the other two commands are enabled or disabled by the font sizes
    // themselves.
    if (pCmdUI->m_nID == 6107) pCmdUI->Enable(TRUE);
    else m_sinkFonts.OnUpdateSizeCmd(pCmdUI);
}

// ---- printing ------------------------------------------------------------------------------

int CTickHtmlSink::PrintScale(int horzRes, int vertRes, int width, int height) {
    if (width <= 0 || height <= 0) return 1;
    // Picks the tighter direction by whole-number ratios and leaves a margin in it. For 800 by 600
    // on 4800 by 6600 the ratios are 6 across and 11 down, so the width decides: (4800 - 300) /
    // 800 = 5. On 4800 by 3200 the height decides: (3200 - 400) / 600 = 4.
    const int scale = vertRes / height < horzRes / width ? (vertRes - 400) / height : (horzRes - 300) / width;
    return std::max(scale, 1);
}

void CTickHtmlSink::PrintContent(CDC* pDC, int nPrintMode, int, CPrintInfo*) {
    if (!pDC) return;
    CRect client;
    GetClientRect(&client);
    const int horz = pDC->GetDeviceCaps(HORZRES);
    const int vert = pDC->GetDeviceCaps(VERTRES);
    const int scale = PrintScale(horz, vert, client.Width(), client.Height());
    const CPoint origin = pDC->GetViewportOrg();
    // These two modes centre the page across and start it 200 units down. At 4800 wide with an 800
    // wide client and scale 5, the shift is (4800 - 4000) / 2 = 400.
    if (nPrintMode == 1 || nPrintMode == 2)
        pDC->SetViewportOrg(origin.x + (horz - client.Width() * scale) / 2, origin.y + 200);
    pDC->SetMapMode(MM_ISOTROPIC);
    // Extents count only in a scalable mapping mode, and in the isotropic one the window extent
    // must be set before the viewport extent, so these three calls keep their order.
    pDC->SetWindowExt(client.Width(), client.Height());
    pDC->SetViewportExt(client.Width() * scale, client.Height() * scale);
    DrawInto(pDC, scale);
    pDC->SetViewportOrg(origin);
}

void CTickHtmlSink::DrawInto(CDC* pDC, int scale) {
    if (!pDC || !m_pCtrl || !m_pCtrl->GetSafeHwnd()) return;
    // Scales below 1 are raised to 1 before they reach the control.
    m_pCtrl->Printing(pDC, static_cast<double>(std::max(1, scale)));
}

// ---- page host calls -----------------------------------------------------------------------

void CTickHtmlSink::SetPageInfo(CString& address, CString& title) {
    // After the first tick page load the page's address and title are no longer passed to the base
    // class.
    if (m_bSinkFlag) return;
    CHtmlViewWnd::SetPageInfo(address, title);
}

void CTickHtmlSink::SetPageContext(CString& area, CString& symbol, CString& mode) {
    m_strArea = area;
    m_strSymbol = symbol;
    m_strMode = mode;
}

BOOL CTickHtmlSink::GetFollowedSymbol(CString& strText) {
    strText = m_strPageSymbol;
    // An empty symbol is still copied out, and the FALSE result marks it as unusable.
    return !m_strPageSymbol.IsEmpty();
}

void CTickHtmlSink::GetBrowserSize(CString& out) {
    // Returns without writing to the output once a tick page has been loaded, so the caller's
    // value stands.
    if (m_bSinkFlag) return;
    CHtmlViewWnd::GetBrowserSize(out);
}

void CTickHtmlSink::OnDocumentComplete(CString& address) {
    if (m_pCtrl && m_pCtrl->GetSafeHwnd() && !m_pCtrl->IsWindowVisible()) m_pCtrl->ShowWindow(SW_SHOW);
    // The sink starts no busy animation (its progress reports are ignored),
    // so it stops none either: another page's may be playing.
    if (m_bSinkFlag) return;
    CHtmlViewWnd::OnDocumentComplete(address);
}

void CTickHtmlSink::GetEnvValue(CString& name, CString& parameter, CString& a3, CString& out) {
    // Answered from the sheet built last, so after an "OnSetCSS" event the page can read the new
    // text here.
    if (name == "CSSTYPE") {
        out = m_strCss;
        return;
    }
    CHtmlViewWnd::GetEnvValue(name, parameter, a3, out);
}

void CTickHtmlSink::SetNamedValue(CString& name, CString& value) {
    if (name != "TickSubMode") return;
    CTickPaneWnd* pane = HostPane();
    CTickModeData* data = pane ? pane->GetTickModeData(1) : nullptr;
    // An unchanged value stops here, so a page that repeats its choice does not mark anything as
    // modified.
    if (!data || data->GetHtmlSetting() == value) return;
    data->SetHtmlSetting(value);
    // The page's choice is saved with the page.
    pane->MarkPageModified(1);
}

void CTickHtmlSink::GetNamedValue(CString& name, CString& out) {
    // For other names, or without mode data, the output keeps whatever the caller put in.
    if (name != "TickSubMode") return;
    CTickPaneWnd* pane = HostPane();
    if (CTickModeData* data = pane ? pane->GetTickModeData(1) : nullptr) out = data->GetHtmlSetting();
}
