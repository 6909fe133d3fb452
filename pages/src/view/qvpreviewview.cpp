// The print preview of the page views: ten zoom steps and the program's own
// controls on the preview bar.
#include "pages/view/qvpreviewview.h"

#include "pages/view/qvview.h"
#include "dizi/qviconbutton.h"
#include "resources/strings.h"
#include "win32/print.h"
#include "zirevu/dbchecker.h"

#include <algorithm>

// Shows print pages at ten scales, with a zoom list and buttons that replace the preview bar's
// stock controls. Clicks and list choices end in SetZoomState, which sets the step, lays the pages
// out again, scrolls the chosen spot back under the pointer and brings the list into line.
// PositionPage turns the printer's sheet size into the screen rectangles that the next zoom
// measures against. In the centred state the vertical scroll bar selects pages; in the others the
// base class scrolls. The set-up button asks the printing view for new settings and rebuilds the
// preview with them.
IMPLEMENT_DYNCREATE(CQVPreviewView, CPreviewView)

namespace {

constexpr int kPageMargin = 8;
constexpr int kPageEdge = 3;

// The product is formed in 64 bits, so large printer sizes do not overflow, and the quotient is
// cut toward zero: 4960 dots at 600 dpi on a 96 dpi screen give 4960 * 96 / 600 = 793. A zero
// divisor returns the value unscaled.
LONG MulDivOf(LONG value, LONG num, LONG den) {
    return den ? static_cast<LONG>(static_cast<long long>(value) * num / den) : value;
}

HCURSOR ZoomCursor() {
    static HCURSOR cursor = [] {
        HCURSOR c = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(CQVPreviewView::kZoomCursor));
        return c ? c : ::LoadCursor(nullptr, IDC_CROSS);
    }();
    return cursor;
}

} // namespace

BEGIN_MESSAGE_MAP(CQVPreviewView, CPreviewView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_VSCROLL()
    ON_WM_SYSCOMMAND()
    ON_CONTROL(CBN_SELENDOK, CQVPreviewView::kZoomListId, OnZoomChosen)
    ON_COMMAND(CQVPreviewView::kPageId, OnPageButton)
    ON_COMMAND(CQVPreviewView::kPrintId, OnPrintButton)
    ON_COMMAND(CQVPreviewView::kSetupId, OnSetupButton)
END_MESSAGE_MAP()

CQVPreviewView::CQVPreviewView() { m_checker.AddRef(); }

CQVPreviewView::~CQVPreviewView() {
    for (CQVIconButton*& button : m_buttons) {
        delete button;
        button = nullptr;
    }
    m_checker.Release();
}

// cx is the numerator and cy the denominator, so {75, 100} shows three quarters of the real size.
// The entries do not rise from start to end: the last one, 25/100, is the smallest. A state past
// the table gives full size.
CSize CQVPreviewView::StateScale(UINT state) {
    static const CSize kScales[kStateCount] = {{5, 10},  {75, 100}, {1, 1}, {125, 100}, {15, 10},
                                               {2, 1},   {3, 1},    {4, 1}, {5, 1},     {25, 100}};
    return state < kStateCount ? kScales[state] : CSize(1, 1);
}

// The first step leads to kCentred and not to its numeric neighbour; from there the state rises by
// one until kLastStep, which stays put. StepOut walks the same chain backwards.
UINT CQVPreviewView::StepIn(UINT state) {
    if (state == kLastStep) return state;
    return state == kFirstStep ? kCentred : state + 1;
}

UINT CQVPreviewView::StepOut(UINT state) {
    if (state == kFirstStep) return state;
    return state == kCentred ? kFirstStep : state - 1;
}

CQVIconButton* CQVPreviewView::GetButton(UINT id) const {
    for (CQVIconButton* button : m_buttons)
        if (button && button->GetSafeHwnd() && static_cast<UINT>(button->GetDlgCtrlID()) == id) return button;
    return nullptr;
}

BOOL CQVPreviewView::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) {
        static const char* name = [] {
            WNDCLASS wc{};
            wc.style = CS_BYTEALIGNCLIENT | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
            wc.lpfnWndProc = ::DefWindowProc;
            wc.hInstance = AfxGetInstanceHandle();
            wc.lpszClassName = "QVPreviewView";
            AfxRegisterClass(&wc);
            return "QVPreviewView";
        }();
        cs.lpszClass = name;
    }
    return CView::PreCreateWindow(cs);
}

// Position and caption are read before the old control is destroyed, so that the caller can put
// its own control in the same place under the same id. The rectangle comes back in the bar's
// client coordinates, as Create expects for a child. On FALSE nothing was destroyed.
BOOL CQVPreviewView::ReplaceBarControl(UINT id, CString* caption, CRect* rect) {
    if (!m_pToolBar || !m_pToolBar->GetSafeHwnd()) return FALSE;
    CWnd* old = m_pToolBar->GetDlgItem(static_cast<int>(id));
    if (!old) return FALSE;
    old->GetWindowRect(rect);
    m_pToolBar->ScreenToClient(rect);
    if (caption) old->GetWindowText(*caption);
    old->DestroyWindow();
    return TRUE;
}

int CQVPreviewView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CPreviewView::OnCreate(lpcs) == -1) return -1;
    if (!m_pToolBar || !m_pToolBar->GetSafeHwnd()) return -1;
    CFont* barFont = m_pToolBar->GetFont();

    // The zoom list, its rectangle taller for the list.
    CRect rect;
    if (!ReplaceBarControl(kZoomListId, nullptr, &rect)) return -1;
    // Windows counts the open list in a combo box's creation height; without the extra 150 pixels
    // the list would have little room to drop down.
    rect.bottom += 150;
    if (!m_zoom.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, rect, m_pToolBar,
                       kZoomListId))
        return -1;
    if (barFont) m_zoom.SetFont(barFont, FALSE);
    // The strings from kFirstZoomText on must stand in list order, which differs from state order;
    // StateToIndex and IndexToState translate between the two.
    for (UINT i = 0; i < kStateCount; ++i) m_zoom.AddString(CStrUtil::LoadResourceString(kFirstZoomText + i));
    m_zoom.SetCurSel(StateToIndex(m_nZoomState));

    // Print, close, print set-up and the page button. The close button keeps
    // the bar's own caption.
    const struct {
        UINT id;
        UINT text;   // 0: the replaced control's caption, or none for the page button
        int image;   // cell of the button strip, -1: none
    } kButtons[4] = {{kPrintId, kPrintText, 0}, {AFX_ID_PREVIEW_CLOSE, 0, -1}, {kSetupId, kSetupText, 2},
                     {kPageId, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        CString caption;
        if (!ReplaceBarControl(kButtons[i].id, &caption, &rect)) return -1;
        if (kButtons[i].text) caption = CStrUtil::LoadResourceString(kButtons[i].text);
        if (kButtons[i].id == kPageId) caption.Empty();
        auto* button = new CQVIconButton;
        // Stored before Create, so that the destructor frees the object even when Create fails and
        // the method returns early.
        m_buttons[i] = button;
        if (!button->Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE, rect,
                            m_pToolBar, kButtons[i].id))
            return -1;
        if (barFont) button->SetFont(barFont, FALSE);
        if (kButtons[i].image >= 0) button->SetBitmap(kButtonImages, 16, 16, kButtons[i].image, RGB(192, 192, 192));
        if (kButtons[i].id == AFX_ID_PREVIEW_CLOSE) button->SetNoFocus(TRUE);
        if (kButtons[i].id == kPageId) button->SetCheck(BST_CHECKED);
    }
    return 0;
}

// nPage counts from the first page shown, not from the first of the document. An unknown or
// unchanged state returns before anything is touched.
void CQVPreviewView::SetZoomState(UINT nNewState, UINT nPage, CPoint point) {
    if (nNewState >= kStateCount || nNewState == m_nZoomState) return;
    // The spot under the point as a fraction of its page, kept there.
    double fx = 0.5, fy = 0.5;
    const UINT clickedPage = m_nCurrentPage + std::min(nPage, m_nPages ? m_nPages - 1 : 0);
    if (nPage < m_nPages) {
        const CRect& r = m_pageInfo[nPage].rectScreen;
        CPoint p = point;
        // Outside the centred state the page rectangles include the scrolled-off part, so the
        // window point needs the scroll position added before it can be compared with them.
        if (m_nZoomState != kCentred) p += GetScrollPosition();
        // On a page that starts at x 8 and is 400 wide, a point at 108 gives (108 - 8) / 400 =
        // 0.25. A point beside the page leaves both fractions at 0.5, the middle.
        if (r.Width() > 0 && r.Height() > 0 && r.PtInRect(p)) {
            fx = static_cast<double>(p.x - r.left) / r.Width();
            fy = static_cast<double>(p.y - r.top) / r.Height();
        }
    }
    // The fractions and the page had to be worked out before this, since they depend on the old
    // state and the old rectangles.
    m_nZoomState = nNewState;
    if (m_nZoomState != kCentred) m_nCurrentPage = clickedPage;
    m_nPages = m_nZoomState == kCentred ? m_nZoomOutPages : 1;
    if (m_nPages == 2 && !EnsurePage(m_nCurrentPage + 1)) m_nPages = 1;
    m_pos = CPoint(0, 0);
    LayoutPages();
    if (m_nZoomState != kCentred) {
        const CRect& r = m_pageInfo[0].rectScreen;
        // The same fraction of the resized page goes back under the point: with the page now 800
        // wide from x 8, a point at 108 needs 8 + 200 - 108 = 100.
        ScrollToPosition(CPoint(r.left + static_cast<int>(fx * r.Width()) - point.x,
                                r.top + static_cast<int>(fy * r.Height()) - point.y));
    }
    if (m_zoom.GetSafeHwnd()) m_zoom.SetCurSel(StateToIndex(m_nZoomState));
    UpdatePageScroll();
}

CSize CQVPreviewView::CalcScaleRatio(CSize, CSize) { return StateScale(m_nZoomState); }

void CQVPreviewView::PositionPage(UINT nPage) {
    if (nPage >= 2 || !m_hPreviewDC) return;
    PAGE_INFO& info = m_pageInfo[nPage];
    const LONG physX = ::GetDeviceCaps(m_hPreviewDC, PHYSICALWIDTH), physY = ::GetDeviceCaps(m_hPreviewDC, PHYSICALHEIGHT);
    const LONG printerX = std::max(1, ::GetDeviceCaps(m_hPreviewDC, LOGPIXELSX));
    const LONG printerY = std::max(1, ::GetDeviceCaps(m_hPreviewDC, LOGPIXELSY));
    LONG screenX = 96, screenY = 96;
    if (HDC screen = ::GetDC(m_hWnd)) {
        screenX = std::max(1, ::GetDeviceCaps(screen, LOGPIXELSX));
        screenY = std::max(1, ::GetDeviceCaps(screen, LOGPIXELSY));
        ::ReleaseDC(m_hWnd, screen);
    }
    info.sizeUnscaled = CSize(MulDivOf(physX, screenX, printerX), MulDivOf(physY, screenY, printerY));
    CRect client;
    GetClientRect(&client);
    info.sizeScaleRatio = CalcScaleRatio(client.Size(), info.sizeUnscaled);
    const LONG w = MulDivOf(info.sizeUnscaled.cx, info.sizeScaleRatio.cx, info.sizeScaleRatio.cy);
    const LONG h = MulDivOf(info.sizeUnscaled.cy, info.sizeScaleRatio.cx, info.sizeScaleRatio.cy);
    // A sheet 793 pixels wide at 75/100 becomes 594, so the rectangle runs from 8 to 8 + 594 + 3 =
    // 605.
    info.rectScreen.SetRect(kPageMargin, kPageMargin, kPageMargin + w + kPageEdge, kPageMargin + h + kPageEdge);
    if (m_nZoomState == kCentred) {
        const CSize size = info.rectScreen.Size();
        // A sheet larger than the window starts at 0, as a negative position would cut off its top
        // left corner.
        info.rectScreen.MoveToXY(std::max<LONG>((client.Width() - size.cx) / 2, 0),
                                 std::max<LONG>((client.Height() - size.cy) / 2, 0));
        if (nPage == 1) info.rectScreen.OffsetRect(client.Width() / 2 - 4, 0);
    }
}

void CQVPreviewView::UpdatePageScroll() {
    if (!m_hWnd || m_nZoomState != kCentred || m_bUpdatingScroll) return;
    // ShowScrollBar can change the client area and so send WM_SIZE, whose handler calls this
    // method again. The flag stops that recursion, and the guard object clears it on both ways
    // out.
    m_bUpdatingScroll = TRUE;
    struct Done {
        BOOL& flag;
        ~Done() { flag = FALSE; }
    } done{m_bUpdatingScroll};
    ShowScrollBar(SB_HORZ, FALSE);
    const CPrintInfo* info = m_pPreviewInfo;
    const BOOL valid = info && info->GetMaxPage() != 0xFFFF && info->GetMaxPage() > info->GetMinPage();
    if (!valid) {
        ShowScrollBar(SB_VERT, FALSE);
        return;
    }
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    si.nMin = static_cast<int>(info->GetMinPage());
    si.nMax = static_cast<int>(info->GetMaxPage());
    // A page size of 1 lets the thumb reach nMax itself; a larger one would stop it short of the
    // last page.
    si.nPage = 1;
    si.nPos = static_cast<int>(m_nCurrentPage);
    ShowScrollBar(SB_VERT, TRUE);
    SetScrollInfo(SB_VERT, &si, TRUE);
}

void CQVPreviewView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (m_nZoomState != kCentred) {
        CPreviewView::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    const CPrintInfo* info = m_pPreviewInfo;
    if (!info || info->GetMaxPage() == 0xFFFF || info->GetMaxPage() < info->GetMinPage()) return;
    const int first = static_cast<int>(info->GetMinPage()), last = static_cast<int>(info->GetMaxPage());
    // For pages 1 to 25 this is (24 + 10) / 10 = 3.
    const int tenth = std::max(1, (last - first + 10) / 10);   // a tenth of the range, rounded up
    int page = static_cast<int>(m_nCurrentPage);
    switch (nSBCode) {
    case SB_LINEUP: --page; break;
    case SB_LINEDOWN: ++page; break;
    case SB_PAGEUP: page -= tenth; break;
    case SB_PAGEDOWN: page += tenth; break;
    case SB_TOP: page = first; break;
    case SB_BOTTOM: page = last; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: page = static_cast<int>(nPos); break;
    default: return;
    }
    page = std::clamp(page, first, last);
    if (static_cast<UINT>(page) == m_nCurrentPage) return;
    SetCurrentPage(static_cast<UINT>(page), TRUE);
    UpdatePageScroll();
}

void CQVPreviewView::OnSize(UINT nType, int cx, int cy) {
    CPreviewView::OnSize(nType, cx, cy);
    UpdatePageScroll();
    DrawBarSeparators();
}

void CQVPreviewView::DrawBarSeparators() {
    if (!m_pToolBar || !m_pToolBar->GetSafeHwnd()) return;
    CClientDC dc(m_pToolBar);
    for (UINT id : {static_cast<UINT>(kZoomListId), static_cast<UINT>(kPrintId), static_cast<UINT>(kSetupId)}) {
        CWnd* control = m_pToolBar->GetDlgItem(static_cast<int>(id));
        if (!control) continue;
        CRect r;
        control->GetWindowRect(&r);
        m_pToolBar->ScreenToClient(&r);
        const int x = r.right + 2;
        dc.FillSolidRect(x, 5, 1, 20, ::GetSysColor(COLOR_BTNSHADOW));
        dc.FillSolidRect(x + 1, 5, 1, 20, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    }
}

void CQVPreviewView::OnLButtonDown(UINT, CPoint point) {
    const int page = FindPageRect(point);
    if (page >= 0 && m_nZoomState != kLastStep) SetZoomState(StepIn(m_nZoomState), static_cast<UINT>(page), point);
}

// Unlike the left button, this works beside the pages too: a negative result of FindPageRect
// becomes page 0, and SetZoomState then aims at the middle of that page.
void CQVPreviewView::OnRButtonDown(UINT, CPoint point) {
    if (m_nZoomState == kFirstStep) return;
    SetZoomState(StepOut(m_nZoomState), static_cast<UINT>(std::max(FindPageRect(point), 0)), point);
}

BOOL CQVPreviewView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest != HTCLIENT) return CPreviewView::OnSetCursor(pWnd, nHitTest, message);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    const BOOL onPage = m_nZoomState != kLastStep && FindPageRect(CPoint(cursor)) >= 0;
    ::SetCursor(onPage ? ZoomCursor() : ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

// Default() hands the message straight to the default window procedure, past whatever the base
// classes would do with it.
void CQVPreviewView::OnSysCommand(UINT, LPARAM) { Default(); }

void CQVPreviewView::OnZoomChosen() {
    const int index = m_zoom.GetCurSel();
    if (index < 0) return;
    CRect client;
    GetClientRect(&client);
    SetZoomState(IndexToState(index), 0, client.CenterPoint());
}

// The click has already flipped the automatic check box, so the check is set again to keep the
// button looking pressed.
void CQVPreviewView::OnPageButton() {
    if (CQVIconButton* button = GetButton(kPageId)) button->SetCheck(BST_CHECKED);
}

void CQVPreviewView::OnPrintButton() {
    // The frame is fetched first, because no member may be used once the view is gone. The command
    // sent to it is the one CqvView maps to OnFilePrint.
    CFrameWnd* frame = GetParentFrame();
    CPreviewView::OnPreviewClose();   // destroys this view
    if (frame && frame->GetSafeHwnd()) frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CQVPreviewView::OnSetupButton() {
    auto* view = dynamic_cast<CqvView*>(m_pPrintView);
    if (!view) return;
    HDC hdc = nullptr;
    const int chosen = view->AskPrintMode(&hdc, this);  // owned by the preview
    // The DC itself is not needed: what counts are the choices the dialog left in the
    // application's printer settings.
    if (hdc) ::DeleteDC(hdc);
    if (chosen == CqvView::kPrintCancelled) return;
    // The chosen orientation is the application's now: the preview is built
    // again for the same view, unless a news pane printed itself.
    if (chosen == CqvView::kPrintedItself) {
        // Posted, not sent: closing destroys this view, and this handler is still running on it.
        PostMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        return;
    }
    // The order matters: the view ends its printing while the DC and the preview info still exist,
    // then an open document is aborted, and after that the DC can be deleted.
    if (m_pPrintView && m_hPreviewDC && m_pPreviewInfo)
        m_pPrintView->OnEndPrinting(CDC::FromHandle(m_hPreviewDC), m_pPreviewInfo);
    if (m_bDocOpen && m_hPreviewDC) ::AbortDoc(m_hPreviewDC);
    m_bDocOpen = FALSE;
    if (m_hPreviewDC) ::DeleteDC(m_hPreviewDC);
    m_hPreviewDC = nullptr;
    m_bJobEnded = FALSE;
    if (!SetPrintView(view)) {
        PostMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        return;
    }
    UpdatePageScroll();
}
