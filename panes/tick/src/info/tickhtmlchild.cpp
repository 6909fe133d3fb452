// The tick pane's web-page children: each lends itself the pane's shared
// browser view while it is shown and passes the pane's hooks on to it.
#include "panes/tick/info/tickhtmlsink.h"

#include "common/paint/colorset.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanerules.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "common/base/appwnd.h"
#include "pages/view/panewnd.h"

// Lets several child windows of the pane take turns with one browser view, the sink. SetHtmlSink
// hands a child the sink, and OnShowChild moves it under that child, sets the page kind and has
// the page loaded. Most hooks then act only while the sink's parent is this child, so a child that
// has lost the sink cannot disturb the one now using it. CPaneHtmlCtrl is a browser control that
// activates the pane on a click and passes focus to its parent.
IMPLEMENT_DYNCREATE(CTickHtmlSinkBaseWnd, CTickChildWnd)
IMPLEMENT_DYNCREATE(CTickBasicInfoWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNAMIC(CPaneHtmlCtrl, CQVHtmlCtrl)

BEGIN_MESSAGE_MAP(CTickHtmlSinkBaseWnd, CTickChildWnd)
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_MESSAGE(CTickHtmlSink::kMsgActivatePane, OnActivatePane)
END_MESSAGE_MAP()

CTickHtmlSinkBaseWnd::CTickHtmlSinkBaseWnd() = default;
CTickHtmlSinkBaseWnd::~CTickHtmlSinkBaseWnd() = default;

// Looks the sub-chart up in a table of pairs and returns the page kind beside it. Sub-chart 14
// gives 41, while 21 is not listed and gives 0.
int CTickHtmlSinkBaseWnd::HtmlKindOf(int subchart) {
    static const int table[][2] = {{10, 3},  {11, 4},  {14, 41}, {15, 5},  {16, 7},  {17, 8},  {20, 10},
                                   {22, 11}, {23, 12}, {24, 13}, {25, 14}, {29, 39}, {32, 19}, {33, 20},
                                   {34, 18}, {35, 21}, {36, 40}, {41, 45}, {44, 46}};
    for (const auto& row : table)
        if (row[0] == subchart) return row[1];
    return 0;
}

int CTickHtmlSinkBaseWnd::CurrentHtmlKind() {
    // The pane shows a child at its sub-chart place under the child's kind
    // (its control id); before the window exists, the pane's sub-chart.
    if (GetSafeHwnd() && GetDlgCtrlID() > 0) return HtmlKindOf(GetDlgCtrlID());
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    CTickModeData* data = pane ? pane->GetTickModeData(1) : nullptr;
    if (!data) return 0;
    int subchart = data->GetSubchart();
    // A stored sub-chart the pane does not allow is replaced by the first allowed kind, or by the
    // layout's default when the pane lists none.
    if (pane->FindAllowedKind(subchart) < 0) {
        const int count = pane->GetAllowedKindCount();
        subchart = count > 0 ? pane->GetAllowedKind(0) : tickpane::LayoutDefaultKind(data->GetLayout());
    }
    return HtmlKindOf(subchart);
}

BOOL CTickHtmlSinkBaseWnd::SinkReady() const { return m_pSink && m_pSink->GetSafeHwnd(); }

void CTickHtmlSinkBaseWnd::SetHtmlSink(CWnd* sink) {
    // A window of another class casts to null, which makes the hooks below do nothing.
    m_pSink = dynamic_cast<CTickHtmlSink*>(sink);
    if (m_pSink) m_pSink->BuildCss();
}

void CTickHtmlSinkBaseWnd::OnSymbolChanged() {
    if (SinkReady() && m_pSink->GetParent() == this) m_pSink->SendMessage(CTickHtmlSink::kMsgPaneSymbol, 0, 0);
}

void CTickHtmlSinkBaseWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL) {
    // Sent, not posted, so the sink has finished with the data before this call returns to the
    // notifier.
    if (SinkReady() && m_pSink->GetParent() == this) m_pSink->SendMessage(WM_QUOTE_NOTIFY, kind, data);
}

void CTickHtmlSinkBaseWnd::OnFontChanged() {
    if (SinkReady() && m_pSink->GetParent() == this) m_pSink->ApplyPaneFonts();
}

void CTickHtmlSinkBaseWnd::OnColorChanged() {
    CTickChildWnd::OnColorChanged();
    if (SinkReady() && m_pSink->GetParent() == this) m_pSink->PostMessage(CTickHtmlSink::kMsgColors, 0, 0);
}

void CTickHtmlSinkBaseWnd::OnDataReload() {
    if (SinkReady() && m_pSink->GetParent() == this) m_pSink->PostMessage(CTickHtmlSink::kMsgReload, 0, 0);
}

void CTickHtmlSinkBaseWnd::OnShowChild(BOOL shown) {
    if (!m_pSink) return;
    // The sink's window is made on first showing, with an empty rectangle that the move below
    // replaces. If creation fails the child simply stays without a page.
    if (shown && !m_pSink->GetSafeHwnd() &&
        !m_pSink->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                         CTickHtmlSink::kControlId))
        return;
    if (!SinkReady()) return;
    CQVHtmlCtrl* ctrl = m_pSink->GetHtmlCtrl();
    if (shown) {
        // Reparenting has to come before OnSymbolChanged, which ignores a sink whose parent is
        // another window.
        m_pSink->SetParent(this);
        CRect client;
        GetClientRect(&client);
        m_pSink->MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
        m_pSink->ShowWindow(SW_SHOW);
        if (ctrl) {
            // The control's focus setting is remembered here and put back when the child is
            // hidden; OnKeyDown reads it too.
            m_bSavedNoFocus = ctrl->GetNoFocus();
            ctrl->Navigate2("about:blank");
        }
        // The kind is set before the symbol message, because loading builds the page address from
        // it.
        m_pSink->SetHtmlKind(CurrentHtmlKind());
        OnSymbolChanged();
        return;
    }
    // Another child may already have taken the sink over; its channels and page state must then be
    // left alone.
    if (m_pSink->GetParent() != this) return;
    m_pSink->DropDataChannels();
    m_pSink->ResetPageState();
    if (ctrl) ctrl->SetNoFocus(m_bSavedNoFocus);
}

void CTickHtmlSinkBaseWnd::DrawToDC(CDC* pDC, int scale) {
    if (SinkReady() && m_pSink->GetParent() == this) m_pSink->DrawInto(pDC, scale);
}

void CTickHtmlSinkBaseWnd::OnDraw(CDC* pDC) {
    if (!pDC) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
}

void CTickHtmlSinkBaseWnd::OnSize(UINT nType, int cx, int cy) {
    CTickChildWnd::OnSize(nType, cx, cy);
    // A sink that sits under another child is not resized, as its rectangle belongs to that child.
    if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0 || !SinkReady() || m_pSink->GetParent() != this) return;
    m_pSink->MoveWindow(0, 0, cx, cy, TRUE);
}

void CTickHtmlSinkBaseWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    if (SinkReady()) m_pSink->SendMessage(WM_VSCROLL, MAKEWPARAM(nSBCode, nPos), 0);
}

void CTickHtmlSinkBaseWnd::OnKeyDown(UINT nChar, UINT, UINT) {
    if (!SinkReady()) return;
    CQVHtmlCtrl* ctrl = m_pSink->GetHtmlCtrl();
    if (!ctrl || !ctrl->GetSafeHwnd()) return;
    // Keys reach the page even while the control takes no focus.
    if (m_bSavedNoFocus) ctrl->SetNoFocus(FALSE);
    // Posted so that the key is handled after the focus change above, once this handler has
    // returned.
    ctrl->PostMessage(WM_KEYDOWN, nChar, 0);
}

LRESULT CTickHtmlSinkBaseWnd::OnActivatePane(WPARAM, LPARAM) {
    if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->ActivateInPage();
    return 1;
}

// ---- the basic information page ------------------------------------------------------------

BOOL CTickBasicInfoWnd::IsOfferedFor(int symbolType, int subType) {
    // Only symbol type 16 has exceptions: (16, 201) is refused, while (16, 2) and (2, 201) are
    // both offered.
    return !(symbolType == 16 && (subType == 102 || subType == 201 || subType == 203));
}

BOOL CTickBasicInfoWnd::IsAvailable() {
    CStockKey* key = GetStockKey();
    // With no symbol yet there is nothing to rule the page out, so it counts as available.
    return key ? IsOfferedFor(key->GetSymbolType(), key->GetSubType()) : TRUE;
}

// ---- the pane's browser control ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPaneHtmlCtrl, CQVHtmlCtrl)
    ON_WM_SETFOCUS()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CPaneHtmlCtrl::PreCreateWindow(CREATESTRUCT& cs) {
    // Keeps the control's own painting out of the area of its child windows.
    cs.style |= WS_CLIPCHILDREN;
    return CQVHtmlCtrl::PreCreateWindow(cs);
}

// The click only activates the pane; the message still goes on to the base class, so the page
// receives it as well. When the parent is not a tick child, no pane is found and nothing is
// activated.
BOOL CPaneHtmlCtrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONDBLCLK) {
        auto* child = dynamic_cast<CTickChildWnd*>(GetParent());
        auto* pane = child ? dynamic_cast<CPaneWnd*>(child->GetParentPane()) : nullptr;
        if (pane) pane->ActivateInPage();
    }
    return CQVHtmlCtrl::PreTranslateMessage(pMsg);
}

void CPaneHtmlCtrl::OnSetFocus(CWnd*) {
    // Focus is passed straight on to the parent, and the base handler is not called.
    if (CWnd* parent = GetParent()) parent->SetFocus();
}

void CPaneHtmlCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CColorSet* colors = GetColorSetOfWnd(this);
    // Fills with black when the window has no colour set to ask.
    dc.FillSolidRect(&client, colors ? colors->GetColor(20) : RGB(0, 0, 0));
}
