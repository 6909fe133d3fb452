// Print preview: CView::DoPrintPreview swaps the frame's view for a
// CPreviewView, which renders the printed view's pages through a preview DC
// (pages kept as images, rendered as far as they are needed) and shows one or
// two of them scaled to the window, or one magnified with scroll bars.
#include "win32/preview.h"

#include "win32/app.h"
#include "win32/ctrl.h"
#include "win32/dlgtemplate.h"
#include "win32/encoding.h"
#include "win32/print.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr int kMargin = 8;        // gap around the pages
constexpr int kShadow = 3;        // page shadow, right and below
constexpr COLORREF kBackground = RGB(128, 128, 128);

// The product is taken in 64 bits so that large page sizes can't overflow it, and the quotient is
// cut, not rounded: 4960 printer pixels at 600 dpi become 4960 * 96 / 600 = 793 at 96 dpi. A zero
// denominator gives 0 instead of a division fault.
int ScaleBy(int value, int numerator, int denominator) {
    return denominator == 0 ? 0 : static_cast<int>(static_cast<long long>(value) * numerator / denominator);
}

// The ANSI code page picks the wording: CP_GB2312 gets the simplified words, every other code page
// the traditional ones.
bool Simplified() { return win32::GetACP() == CP_GB2312; }

// The caption names what a press switches to, not what is shown: with two pages chosen it offers
// one. UpdateBar and OnUpdateNumPageChange both take it from here, so the two ways of refreshing
// the button agree.
const char* NumPageText(UINT shownPages) {
    if (shownPages == 2) return Simplified() ? "一页(&T)" : "一頁(&T)";
    return Simplified() ? "两页(&T)" : "兩頁(&T)";
}

// The built-in preview bar template (dialog units), in the edition's words.
std::string DefaultBarTemplate() {
    struct Button {
        UINT id;
        const char* traditional;
        const char* simplified;
        int width;
    };
    // The captions are pasted into the XML without escaping, so the mnemonic mark has to be
    // written as an entity here. A bare ampersand would make the template malformed.
    static const Button kButtons[] = {
        {AFX_ID_PREVIEW_PRINT, "列印(&amp;P)...", "打印(&amp;P)...", 44},
        {AFX_ID_PREVIEW_NEXT, "下一頁(&amp;N)", "下一页(&amp;N)", 44},
        {AFX_ID_PREVIEW_PREV, "上一頁(&amp;V)", "上一页(&amp;V)", 44},
        {AFX_ID_PREVIEW_NUMPAGE, "兩頁(&amp;T)", "两页(&amp;T)", 40},
        {AFX_ID_PREVIEW_ZOOMIN, "放大(&amp;I)", "放大(&amp;I)", 36},
        {AFX_ID_PREVIEW_ZOOMOUT, "縮小(&amp;O)", "缩小(&amp;O)", 36},
        {AFX_ID_PREVIEW_CLOSE, "關閉(&amp;C)", "关闭(&amp;C)", 36},
    };
    std::string xml = "<dialog id=\"" + std::to_string(AFX_IDD_PREVIEW_TOOLBAR) +
                      "\" width=\"320\" height=\"16\" style=\"WS_CHILD\">\n";
    // Buttons run left to right, 2 units apart: they start at 2, 48, 94, 140, 182, 220 and 258,
    // and the last ends at 294, inside the dialog's width of 320.
    int x = 2;
    for (const Button& b : kButtons) {
        xml += "  <control id=\"" + std::to_string(b.id) + "\" class=\"Button\" x=\"" + std::to_string(x) +
               "\" y=\"2\" width=\"" + std::to_string(b.width) + "\" height=\"12\" text=\"" +
               (Simplified() ? b.simplified : b.traditional) + "\" style=\"BS_PUSHBUTTON\"/>\n";
        x += b.width + 2;
    }
    return xml + "</dialog>\n";
}

// The template to build the bar from: the one asked for, else the built-in one.
UINT PreviewBarTemplate(UINT nIDResource) {
    // What is read into t is dropped; the lookup just tells whether the id exists. A template
    // already known under AFX_IDD_PREVIEW_TOOLBAR is used before the built-in one. If registering
    // fails, the id is returned all the same and DoPrintPreview handles a bar that can't be
    // created.
    DlgTemplateEx t;
    if (nIDResource && AfxFindDialogTemplate(nIDResource, t)) return nIDResource;
    if (!AfxFindDialogTemplate(AFX_IDD_PREVIEW_TOOLBAR, t)) {
        std::string error;
        if (!AfxRegisterDialogTemplate(DefaultBarTemplate(), &error))
            std::fprintf(stderr, "preview bar template: %s\n", error.c_str());
    }
    return AFX_IDD_PREVIEW_TOOLBAR;
}

} // namespace

IMPLEMENT_DYNCREATE(CPreviewView, CScrollView)

BEGIN_MESSAGE_MAP(CPreviewView, CScrollView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_ERASEBKGND()
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
END_MESSAGE_MAP()

CPreviewView::CPreviewView() = default;

// Deleting the DC also drops the page images kept with it. Code that destroys the bar itself, as
// ClosePreview does, has to clear m_pToolBar first, or the bar would be deleted twice.
CPreviewView::~CPreviewView() {
    if (m_hPreviewDC) ::DeleteDC(m_hPreviewDC);
    delete m_pPreviewInfo;
    delete m_pToolBar;
}

int CPreviewView::OnCreate(LPCREATESTRUCT lpcs) { return CScrollView::OnCreate(lpcs); }

// Starts the print job that the preview draws from. The order matters: OnPreparePrinting settles
// the page range, the DC and m_rectDraw must exist before OnBeginPrinting sees them, and StartDoc
// must come before EnsurePage starts a page. On FALSE the view may be half set up, and the caller
// is expected to destroy it.
BOOL CPreviewView::SetPrintView(CView* pPrintView) {
    if (!pPrintView) return FALSE;
    m_pPrintView = pPrintView;
    delete m_pPreviewInfo;
    m_pPreviewInfo = new CPrintInfo;
    m_pPreviewInfo->m_bPreview = TRUE;
    m_pPreviewInfo->m_nCurPage = 1;
    if (!pPrintView->OnPreparePrinting(m_pPreviewInfo)) return FALSE;
    // An empty range, such as pages 1 to 0, has nothing to show.
    if (m_pPreviewInfo->GetMaxPage() < m_pPreviewInfo->GetMinPage()) return FALSE;

    PRINTDLG pd{};
    pd.lStructSize = sizeof(pd);
    const DEVMODE* devMode = nullptr;
    // Without printer defaults devMode stays null and the DC is created from that. Otherwise the
    // pointer leads into the locked block, so the unlock has to wait until CreatePreviewDC is
    // done.
    if (win32::print::AppPrinterDefaults(&pd) && pd.hDevMode)
        devMode = static_cast<const DEVMODE*>(::GlobalLock(pd.hDevMode));
    m_hPreviewDC = win32::print::CreatePreviewDC(devMode, 96);
    if (devMode) ::GlobalUnlock(pd.hDevMode);
    if (!m_hPreviewDC) return FALSE;

    CDC* dc = CDC::FromHandle(m_hPreviewDC);
    // The drawing area is the printable part in device pixels; PositionPage uses the physical
    // sheet instead.
    m_pPreviewInfo->m_rectDraw.SetRect(0, 0, ::GetDeviceCaps(m_hPreviewDC, HORZRES),
                                       ::GetDeviceCaps(m_hPreviewDC, VERTRES));
    pPrintView->OnBeginPrinting(dc, m_pPreviewInfo);
    DOCINFO di{};
    di.cbSize = sizeof(di);
    di.lpszDocName = "Preview";
    if (::StartDoc(m_hPreviewDC, &di) <= 0) return FALSE;
    m_bDocOpen = TRUE;
    // The count asked for is held to 1 or 2, so 0 becomes 1 and 5 becomes 2. m_nZoomOutPages
    // remembers the choice, while m_nPages is what is shown now and may drop to 1 when there is no
    // second page or the view is zoomed.
    m_nPages = m_nZoomOutPages = std::clamp<UINT>(m_pPreviewInfo->m_nNumPreviewPages, 1, 2);
    m_nCurrentPage = m_pPreviewInfo->GetMinPage();
    if (!EnsurePage(m_nCurrentPage)) return FALSE;   // not even one page
    if (m_nPages == 2 && !EnsurePage(m_nCurrentPage + 1)) m_nPages = 1;
    LayoutPages();
    return TRUE;
}

// The count is read from the DC, not kept in a member, so it can't drift from the images that
// exist.
UINT CPreviewView::GetRenderedPages() const {
    return m_hPreviewDC ? static_cast<UINT>(win32::print::PreviewPageCount(m_hPreviewDC)) : 0;
}

// Tells whether a page exists by rendering up to it. Pages are made strictly in order, because the
// image index is the page number less the first page: with a range from 3, page 5 needs three
// images, and if one exists pages 4 and 5 are rendered now. Asking is therefore not free, but a
// page already rendered returns at once, even after the job has ended.
BOOL CPreviewView::EnsurePage(UINT nPage) {
    // The test against the first page also keeps the unsigned subtraction below from wrapping.
    if (!m_pPreviewInfo || !m_hPreviewDC || nPage < m_pPreviewInfo->GetMinPage()) return FALSE;
    CDC* dc = CDC::FromHandle(m_hPreviewDC);
    while (GetRenderedPages() < nPage - m_pPreviewInfo->GetMinPage() + 1) {
        // Once a page could not be made, the job is not tried again; later requests past the end
        // fail here without calling the printed view.
        if (m_bJobEnded) return FALSE;
        UINT next = m_pPreviewInfo->GetMinPage() + GetRenderedPages();
        if (next > m_pPreviewInfo->GetMaxPage()) {
            m_bJobEnded = TRUE;
            return FALSE;
        }
        m_pPreviewInfo->m_nCurPage = next;
        // Set afresh for each page, since OnPrepareDC clears it to say that the document ends
        // before this page. That is how a view that doesn't know its page count stops the job, and
        // StartPage is then not called.
        m_pPreviewInfo->m_bContinuePrinting = TRUE;
        m_pPrintView->OnPrepareDC(dc, m_pPreviewInfo);
        if (!m_pPreviewInfo->m_bContinuePrinting || ::StartPage(m_hPreviewDC) <= 0) {
            m_bJobEnded = TRUE;
            return FALSE;
        }
        // What OnPrint selects or changes in the DC is undone before the next page. The save comes
        // after OnPrepareDC, so the settings made there are part of the state that is restored.
        int saved = ::SaveDC(m_hPreviewDC);
        m_pPrintView->OnPrint(dc, m_pPreviewInfo);
        ::RestoreDC(m_hPreviewDC, saved);
        if (::EndPage(m_hPreviewDC) <= 0) {
            m_bJobEnded = TRUE;
            return FALSE;
        }
    }
    return TRUE;
}

// The result is a fraction, cx over cy, not a size. Cross multiplying compares the ratios without
// rounding: a room of 485 x 681 for a page of 793 x 1122 gives 540033 for the height against
// 544170 for the width, so the height decides and the answer is 681/1122. The numerator is at
// least 1, and an empty page gets 1/1.
CSize CPreviewView::CalcScaleRatio(CSize windowSize, CSize actualSize) {
    if (actualSize.cx <= 0 || actualSize.cy <= 0) return CSize(1, 1);
    // The smaller of the two ratios, as a fraction.
    if (static_cast<long long>(windowSize.cx) * actualSize.cy < static_cast<long long>(windowSize.cy) * actualSize.cx)
        return CSize(std::max<LONG>(windowSize.cx, 1), actualSize.cx);
    return CSize(std::max<LONG>(windowSize.cy, 1), actualSize.cy);
}

// Here nPage is the slot on screen, 0 or 1, not a page number. The steps build on each other: the
// sheet's size in screen pixels, then the ratio for the zoom state, then the rectangle.
void CPreviewView::PositionPage(UINT nPage) {
    PAGE_INFO& info = m_pageInfo[nPage];
    SIZE phys{::GetDeviceCaps(m_hPreviewDC, PHYSICALWIDTH), ::GetDeviceCaps(m_hPreviewDC, PHYSICALHEIGHT)};
    // A device that reports 0 dpi would make ScaleBy return an empty page, hence the floor of 1.
    int printerDpiX = std::max(1, ::GetDeviceCaps(m_hPreviewDC, LOGPIXELSX));
    int printerDpiY = std::max(1, ::GetDeviceCaps(m_hPreviewDC, LOGPIXELSY));
    HDC screen = ::GetDC(m_hWnd);
    int screenDpiX = screen ? std::max(1, ::GetDeviceCaps(screen, LOGPIXELSX)) : 96;
    int screenDpiY = screen ? std::max(1, ::GetDeviceCaps(screen, LOGPIXELSY)) : 96;
    if (screen) ::ReleaseDC(m_hWnd, screen);
    info.sizeUnscaled = CSize(ScaleBy(phys.cx, screenDpiX, printerDpiX), ScaleBy(phys.cy, screenDpiY, printerDpiY));

    CRect client;
    GetClientRect(&client);
    if (m_nZoomState == ZOOM_IN) {
        info.sizeScaleRatio = CSize(1, 1);
    } else {
        // Fit: the pages side by side, each in its share of the window (the
        // zoomed states show one page).
        UINT fitPages = m_nZoomState == ZOOM_OUT ? m_nPages : 1;
        // Margins surround and separate the pages, and each page has its own shadow. A client area
        // of 1000 x 700 with two pages leaves (1000 - 24 - 6) / 2 = 485 by 700 - 16 - 3 = 681.
        CSize room((client.Width() - kMargin * static_cast<int>(fitPages + 1) - kShadow * static_cast<int>(fitPages)) /
                       static_cast<int>(fitPages),
                   client.Height() - 2 * kMargin - kShadow);
        // In a very small window the room can be zero or negative; one pixel keeps the ratio
        // positive.
        room.cx = std::max<LONG>(room.cx, 1);
        room.cy = std::max<LONG>(room.cy, 1);
        // With 681/1122 from the fit, the middle state becomes (681 + 1122) / (2 * 1122) =
        // 1803/2244, about 0.80.
        info.sizeScaleRatio = CalcScaleRatio(room, info.sizeUnscaled);
        // Half way between fitting and full size: (n/d + 1) / 2.
        if (m_nZoomState == ZOOM_MIDDLE)
            info.sizeScaleRatio = CSize(info.sizeScaleRatio.cx + info.sizeScaleRatio.cy, 2 * info.sizeScaleRatio.cy);
    }
    CSize shown(ScaleBy(info.sizeUnscaled.cx, info.sizeScaleRatio.cx, info.sizeScaleRatio.cy),
                ScaleBy(info.sizeUnscaled.cy, info.sizeScaleRatio.cx, info.sizeScaleRatio.cy));
    if (m_nZoomState == ZOOM_OUT) {
        // The group is centred but starts no nearer than the margin. Two pages 481 wide in a
        // client width of 1000 take 2 * 484 + 8 = 976, so the first starts at 12 and the second at
        // 12 + 492 = 504. This relies on both slots having the same size, which holds as both are
        // measured from the same DC.
        int totalWidth = static_cast<int>(m_nPages) * (shown.cx + kShadow) + static_cast<int>(m_nPages - 1) * kMargin;
        int left = std::max(kMargin, (client.Width() - totalWidth) / 2) + static_cast<int>(nPage) * (shown.cx + kShadow + kMargin);
        int top = std::max(kMargin, (client.Height() - shown.cy - kShadow) / 2);
        info.rectScreen.SetRect(left, top, left + shown.cx, top + shown.cy);
    } else {
        // Zoomed, the rectangle is in scrolled coordinates, so FindPageRect and SetZoomState add
        // the scroll position before comparing a mouse point with it.
        info.rectScreen.SetRect(kMargin, kMargin, kMargin + shown.cx, kMargin + shown.cy);
    }
}

// Must run after each change of page, zoom state or window size, as drawing and hit testing use
// the stored rectangles. It returns early while the window or the DC is missing, which covers an
// OnSize that comes before SetPrintView.
void CPreviewView::LayoutPages() {
    if (!m_hWnd || !m_hPreviewDC) return;
    // Both slots are cleared, so the second keeps no old rectangle when one page is shown.
    for (UINT i = 0; i < 2; ++i) m_pageInfo[i] = PAGE_INFO{};
    for (UINT i = 0; i < m_nPages; ++i) PositionPage(i);
    CRect client;
    GetClientRect(&client);
    if (m_nZoomState == ZOOM_OUT) {
        SetScrollSizes(MM_TEXT, CSize(0, 0));
    } else {
        // The scrolled area ends a margin beyond the shadow. A page step is nine tenths of the
        // window, so a strip of the old view stays visible, and a line step is one tenth.
        const CRect& r = m_pageInfo[0].rectScreen;
        SetScrollSizes(MM_TEXT, CSize(r.right + kShadow + kMargin, r.bottom + kShadow + kMargin),
                       CSize(std::max<LONG>(client.Width() * 9 / 10, 1), std::max<LONG>(client.Height() * 9 / 10, 1)),
                       CSize(std::max<LONG>(client.Width() / 10, 1), std::max<LONG>(client.Height() / 10, 1)));
    }
    UpdateBar();
    Invalidate(TRUE);
}

void CPreviewView::UpdateBar() {
    if (!m_pToolBar || !m_pToolBar->GetSafeHwnd()) return;
    HWND bar = m_pToolBar->GetSafeHwnd();
    // A template given by the caller may lack some of the buttons; those are passed over.
    auto enable = [&](UINT id, BOOL on) {
        if (HWND h = ::GetDlgItem(bar, static_cast<int>(id))) ::EnableWindow(h, on);
    };
    // This asks for the page after the last one shown, so each layout renders one page ahead to
    // learn whether it exists.
    enable(AFX_ID_PREVIEW_NEXT, EnsurePage(m_nCurrentPage + m_nPages));
    enable(AFX_ID_PREVIEW_PREV, m_pPreviewInfo && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
    enable(AFX_ID_PREVIEW_ZOOMIN, m_nZoomState != ZOOM_IN);
    enable(AFX_ID_PREVIEW_ZOOMOUT, m_nZoomState != ZOOM_OUT);
    enable(AFX_ID_PREVIEW_NUMPAGE, m_nZoomState == ZOOM_OUT);
    if (HWND h = ::GetDlgItem(bar, AFX_ID_PREVIEW_NUMPAGE)) {
        // Only a control of class Button gets the caption. A longer class name is cut to fit the
        // buffer and then still differs.
        char cls[16] = "";
        ::GetClassName(h, cls, sizeof cls);
        if (std::string_view(cls) == "Button") ::SetWindowText(h, NumPageText(m_nZoomOutPages));
    }
}

// Follows the same rule as UpdateBar; a change to one has to be made to the other, or the button
// would flicker between two states.
void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_nZoomState == ZOOM_OUT);
    pCmdUI->SetText(NumPageText(m_nZoomOutPages));
}

// Takes a point in client coordinates and returns the slot hit, or -1 for the background, the
// margins and the shadows.
int CPreviewView::FindPageRect(CPoint point) const {
    if (m_nZoomState != ZOOM_OUT) point += GetScrollPosition();
    for (UINT i = 0; i < m_nPages; ++i)
        if (m_pageInfo[i].rectScreen.PtInRect(point)) return static_cast<int>(i);
    return -1;
}

// Brings any request into the pages that exist. For a five-page document with pages from 1, a
// request for 9 renders all five, fails for 9 down to 6 and settles on 5. The second parameter is
// ignored.
void CPreviewView::SetCurrentPage(UINT nPage, BOOL) {
    if (!m_pPreviewInfo) return;
    nPage = std::max(nPage, m_pPreviewInfo->GetMinPage());
    // Walk back to the last page that exists.
    while (nPage > m_pPreviewInfo->GetMinPage() && !EnsurePage(nPage)) --nPage;
    m_nCurrentPage = nPage;
    // Starts from the remembered choice, not from the old m_nPages, so two pages come back after a
    // stretch where just one could be shown.
    m_nPages = m_nZoomState == ZOOM_OUT ? m_nZoomOutPages : 1;
    if (m_nPages == 2 && !EnsurePage(m_nCurrentPage + 1)) m_nPages = 1;
    LayoutPages();
}

// Changes the zoom one layout to another in a fixed order: the clicked spot is measured with the
// old state, rectangles and scroll position, then the state changes, then the new layout is made
// and scrolled. Here nPage is a slot; one beyond those shown falls back to the last slot and the
// page's centre.
void CPreviewView::SetZoomState(UINT nNewState, UINT nPage, CPoint point) {
    if (nNewState > ZOOM_IN || nNewState == m_nZoomState) return;
    // The spot under `point` as a fraction of the page, to keep it there.
    double fx = 0.5, fy = 0.5;
    // Worked out before m_nPages changes, as a click on the second of two pages has to make that
    // page current.
    UINT clickedPage = m_nCurrentPage + std::min(nPage, m_nPages - 1);
    if (nPage < m_nPages) {
        const CRect& r = m_pageInfo[nPage].rectScreen;
        CPoint p = point;
        if (m_nZoomState != ZOOM_OUT) p += GetScrollPosition();
        if (r.Width() > 0 && r.Height() > 0 && r.PtInRect(p)) {
            fx = static_cast<double>(p.x - r.left) / r.Width();
            fy = static_cast<double>(p.y - r.top) / r.Height();
        }
    }
    m_nZoomState = nNewState;
    if (m_nZoomState != ZOOM_OUT) m_nCurrentPage = clickedPage;
    m_nPages = m_nZoomState == ZOOM_OUT ? m_nZoomOutPages : 1;
    if (m_nPages == 2 && !EnsurePage(m_nCurrentPage + 1)) m_nPages = 1;
    // The old offset belongs to the old page size, so it is dropped before the new scroll sizes
    // are set.
    m_pos = CPoint(0, 0);
    LayoutPages();
    if (m_nZoomState != ZOOM_OUT) {
        const CRect& r = m_pageInfo[0].rectScreen;
        // Puts the same spot back under the mouse. A click at client x 200 on a quarter of the
        // width, with the new page 793 wide from x 8, scrolls to 8 + 198 - 200 = 6, and the spot
        // at 206 is again shown at 200.
        ScrollToPosition(CPoint(r.left + static_cast<int>(fx * r.Width()) - point.x,
                                r.top + static_cast<int>(fy * r.Height()) - point.y));
    }
}

void CPreviewView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    // In the zoomed states drawing is in scrolled coordinates, so the window's visible part starts
    // at the scroll position. The fill must cover all of it, because OnEraseBkgnd paints nothing.
    CPoint origin = m_nZoomState == ZOOM_OUT ? CPoint(0, 0) : GetScrollPosition();
    CRect area(origin.x, origin.y, origin.x + client.Width(), origin.y + client.Height());
    pDC->FillSolidRect(&area, kBackground);
    if (!m_hPreviewDC) return;
    for (UINT i = 0; i < m_nPages; ++i) {
        const CRect& r = m_pageInfo[i].rectScreen;
        if (r.IsRectEmpty()) continue;
        pDC->FillSolidRect(r.left + kShadow, r.bottom, r.Width(), kShadow, RGB(0, 0, 0));
        pDC->FillSolidRect(r.right, r.top + kShadow, kShadow, r.Height(), RGB(0, 0, 0));
        // Images are numbered from 0 whatever the first page's number is. m_pPreviewInfo exists
        // here, as SetPrintView creates it before the DC.
        int index = static_cast<int>(m_nCurrentPage + i - m_pPreviewInfo->GetMinPage());
        // A page that can't be drawn appears as a blank sheet.
        if (!win32::print::DrawPreviewPage(m_hPreviewDC, index, pDC->GetSafeHdc(), r))
            pDC->FillSolidRect(&r, RGB(255, 255, 255));
        pDC->Draw3dRect(r.left - 1, r.top - 1, r.Width() + 2, r.Height() + 2, RGB(0, 0, 0), RGB(0, 0, 0));
    }
}

BOOL CPreviewView::OnEraseBkgnd(CDC*) { return TRUE; }   // OnDraw covers the whole window

void CPreviewView::OnSize(UINT nType, int cx, int cy) {
    CScrollView::OnSize(nType, cx, cy);
    LayoutPages();
}

// A click on a page goes one zoom step in at that spot; at full size, or beside the pages, it does
// nothing. The step relies on the states being consecutive numbers from ZOOM_OUT to ZOOM_IN.
void CPreviewView::OnLButtonDown(UINT, CPoint point) {
    int page = FindPageRect(point);
    if (page >= 0 && m_nZoomState != ZOOM_IN) SetZoomState(m_nZoomState + 1, static_cast<UINT>(page), point);
}

// Unlike the left button this works beside the page too: a miss, -1, counts as slot 0, the one
// slot shown when zoomed.
void CPreviewView::OnRButtonDown(UINT, CPoint point) {
    if (m_nZoomState != ZOOM_OUT)
        SetZoomState(m_nZoomState - 1, static_cast<UINT>(std::max(FindPageRect(point), 0)), point);
}

void CPreviewView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

// Moves by one page even with two shown: pages 1 and 2 are followed by 2 and 3. The test looks
// past the last page shown, so with three pages it then stops, instead of leaving the last page
// alone.
void CPreviewView::OnNextPage() {
    if (EnsurePage(m_nCurrentPage + m_nPages)) SetCurrentPage(m_nCurrentPage + 1, TRUE);
}

void CPreviewView::OnPrevPage() {
    if (m_pPreviewInfo && m_nCurrentPage > m_pPreviewInfo->GetMinPage()) SetCurrentPage(m_nCurrentPage - 1, TRUE);
}

// The new choice is also stored in the print info for the printed view to find. Setting the same
// page again recounts the pages and lays them out.
void CPreviewView::OnNumPageChange() {
    if (m_nZoomState != ZOOM_OUT) return;
    m_nZoomOutPages = m_nZoomOutPages == 1 ? 2 : 1;
    if (m_pPreviewInfo) m_pPreviewInfo->m_nNumPreviewPages = m_nZoomOutPages;
    SetCurrentPage(m_nCurrentPage, TRUE);
}

// The button has no mouse point, so the window's centre stands in. With two pages that centre can
// fall in the gap, and SetZoomState then uses the middle of the first page.
void CPreviewView::OnZoomIn() {
    if (m_nZoomState == ZOOM_IN) return;
    CRect client;
    GetClientRect(&client);
    SetZoomState(m_nZoomState + 1, 0, client.CenterPoint());
}

void CPreviewView::OnZoomOut() {
    if (m_nZoomState == ZOOM_OUT) return;
    CRect client;
    GetClientRect(&client);
    SetZoomState(m_nZoomState - 1, 0, client.CenterPoint());
}

// Runs EnsurePage during command updating, so it may render a page; a repeated call finds it done
// or the job ended.
void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI) { pCmdUI->Enable(EnsurePage(m_nCurrentPage + m_nPages)); }
void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pPreviewInfo && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}
void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoomState != ZOOM_IN); }
void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoomState != ZOOM_OUT); }

// The printed view decides how the preview ends, through its OnEndPrintPreview; without one the
// preview closes directly.
void CPreviewView::OnPreviewClose() {
    CView* printView = m_pPrintView;
    if (printView)
        printView->OnEndPrintPreview(CDC::FromHandle(m_hPreviewDC), m_pPreviewInfo, CPoint(0, 0), this);
    else
        ClosePreview();
}

// The frame is looked up first, as no member of this view may be touched after the close.
void CPreviewView::OnPreviewPrint() {
    CFrameWnd* frame = GetParentFrame();
    OnPreviewClose();   // destroys this view
    if (frame) frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

// Takes the preview down in order. OnEndPrinting needs the DC and print info alive, the original
// view regains its id before the frame leaves preview mode, and what is needed after DestroyWindow
// is copied into locals, because the members are gone by then.
void CPreviewView::ClosePreview() {
    CFrameWnd* frame = GetParentFrame();
    if (m_pPrintView && m_hPreviewDC && m_pPreviewInfo)
        m_pPrintView->OnEndPrinting(CDC::FromHandle(m_hPreviewDC), m_pPreviewInfo);
    if (m_bDocOpen) ::AbortDoc(m_hPreviewDC);   // the pages stay with the DC until it goes
    m_bDocOpen = FALSE;
    if (m_pToolBar) {
        m_pToolBar->DestroyWindow();
        delete m_pToolBar;
        m_pToolBar = nullptr;
    }
    CView* orig = m_pOrigView;
    CPrintPreviewState* state = m_pPreviewState;
    if (orig && orig->GetSafeHwnd()) {
        orig->SetDlgCtrlID(static_cast<int>(state ? state->nIDMainPane : AFX_IDW_PANE_FIRST));
        orig->ShowWindow(SW_SHOW);
    }
    if (frame) frame->OnSetPreviewMode(FALSE, state);
    // This view was created with the main pane's id; giving it up leaves the original view as the
    // one found under it.
    SetDlgCtrlID(0);
    DestroyWindow();   // deletes this view
    if (frame) {
        if (orig && orig->GetSafeHwnd()) frame->SetActiveView(orig);
        frame->RecalcLayout();
    }
    // Comes last, so that activating the view can't take the focus away again. The window may have
    // been destroyed during the preview, hence the IsWindow test.
    if (state && state->hWndFocus && ::IsWindow(state->hWndFocus)) ::SetFocus(state->hWndFocus);
}

// The view keeps pState and ClosePreview reads it later, so it has to outlive this call and the
// whole preview. TRUE means that the preview is open, not that it has ended.
BOOL CView::DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass, CPrintPreviewState* pState) {
    CFrameWnd* frame = GetParentFrame();
    if (!frame || !pPrintView || !pPreviewViewClass || !pState) return FALSE;
    CObject* obj = pPreviewViewClass->CreateObject();
    // A class not derived from CPreviewView is refused before the frame is touched, so nothing
    // needs restoring.
    auto* view = dynamic_cast<CPreviewView*>(obj);
    if (!view) {
        delete obj;
        return FALSE;
    }
    // The view to hide is the frame's active one, which may not be this view. Its id and the focus
    // are saved before anything changes, as hiding a window can move the focus.
    CView* orig = frame->GetActiveView() ? frame->GetActiveView() : this;
    pState->nIDMainPane = static_cast<UINT>(orig->GetDlgCtrlID());
    pState->hWndFocus = ::GetFocus();
    frame->OnSetPreviewMode(TRUE, pState);
    // Frees the first pane's id, which the preview view takes below.
    orig->SetDlgCtrlID(AFX_IDW_PANE_SAVE);
    orig->ShowWindow(SW_HIDE);
    view->m_pOrigView = orig;
    view->m_pPreviewState = pState;

    // Undoes the swap on the failure paths; the bar and the preview view have to be gone by then.
    auto restore = [&] {
        orig->SetDlgCtrlID(static_cast<int>(pState->nIDMainPane));
        orig->ShowWindow(SW_SHOW);
        frame->OnSetPreviewMode(FALSE, pState);
        frame->SetActiveView(orig);
        frame->RecalcLayout();
    };
    // The bar first: the view's creation may work on its controls.
    auto* bar = new CDialogBar;
    if (!bar->Create(frame, PreviewBarTemplate(nIDResource), CBRS_TOP, AFX_IDW_PREVIEW_BAR)) {
        delete bar;
        // No window has been created for the view yet, so it is deleted directly.
        delete view;
        restore();
        return FALSE;
    }
    bar->ShowWindow(SW_SHOW);
    view->m_pToolBar = bar;
    CCreateContext ctx;
    ctx.m_pCurrentDoc = GetDocument();
    ctx.m_pLastView = this;
    ctx.m_pCurrentFrame = frame;
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame, AFX_IDW_PANE_FIRST, &ctx)) {
        bar->DestroyWindow();
        delete bar;
        restore();   // the view has deleted itself
        return FALSE;
    }
    if (!view->SetPrintView(pPrintView)) {
        view->m_pPrintView = nullptr;   // no job to end
        // The bar is deleted here, and the view's destructor must not do it again.
        view->m_pToolBar = nullptr;
        bar->DestroyWindow();
        delete bar;
        view->SetDlgCtrlID(0);
        view->DestroyWindow();
        restore();
        return FALSE;
    }
    // The view was created with an empty rectangle; RecalcLayout gives it a real size, and
    // SetCurrentPage then lays the pages out for it.
    frame->SetActiveView(view);
    frame->RecalcLayout();
    view->SetCurrentPage(view->GetCurrentPage(), TRUE);
    view->SetFocus();
    return TRUE;
}
