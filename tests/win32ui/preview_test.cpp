// Print preview: a view's printout shown in its frame one or two pages at a
// time, paged and zoomed by the tool bar's commands and the mouse, checked by
// the preview's layout and by the pixels of the rendered frame.
#include "test_home.h"
#include "ui_fixture.h"

#include "win32/preview.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Each printed page is one solid colour, so a page is known by its pixels.
constexpr COLORREF kPageColours[] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 220)};
// The page count that OnPreparePrinting gives the job. It equals the number of colours above, so
// page n has the colour at index n - 1 and no two pages look alike.
constexpr UINT kPrintedPages = 3;

// An empty document: the document template needs a class it can create by its runtime class, and
// the tests need nothing stored in it.
class CPreviewDoc : public CDocument {
    DECLARE_DYNCREATE(CPreviewDoc)
};
IMPLEMENT_DYNCREATE(CPreviewDoc, CDocument)

class CPagesView : public CView {
    DECLARE_DYNCREATE(CPagesView)
public:
    // What OnPreparePrinting returns; FALSE makes DoPrintPreview fail. It is static because the
    // template creates the view itself, and SetUp resets it because statics outlive a test.
    static BOOL s_allowPrinting;
    // Counts OnEndPrinting calls, so that the close test can tell that the print job was ended
    // exactly once.
    static int s_endPrinting;
    void OnDraw(CDC* pDC) override { pDC->FillSolidRect(0, 0, 4000, 4000, RGB(255, 255, 255)); }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        pInfo->SetMaxPage(kPrintedPages);
        return s_allowPrinting;
    }
    // A white page with a title and a block of the page's colour over its
    // middle (where the tests look).
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        // Everything is placed relative to m_rectDraw, so the page keeps its proportions at each
        // zoom step.
        const CRect& r = pInfo->m_rectDraw;
        pDC->FillSolidRect(r.left, r.top, r.Width(), r.Height(), RGB(255, 255, 255));
        // The block spans 10% to 90% of the width and 25% to 75% of the height. On a 1000 by 1400
        // page that is x 100 to 900 and y 350 to 1050, which holds the centre (500, 700). Pages
        // count from 1, hence the - 1: page 3 takes colour index 2.
        pDC->FillSolidRect(r.left + r.Width() / 10, r.top + r.Height() / 4, r.Width() * 8 / 10, r.Height() / 2,
                           kPageColours[(pInfo->m_nCurPage - 1) % 3]);
        HFONT font = ::CreateFont(-r.Height() / 30, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
        // The old font is kept to be selected back before DeleteObject, since a GDI font must not
        // be deleted while a device context still holds it.
        HGDIOBJ old = ::SelectObject(pDC->GetSafeHdc(), font);
        char title[64];
        std::snprintf(title, sizeof title, "Page %u of %u", pInfo->m_nCurPage, kPrintedPages);
        pDC->SetTextColor(RGB(0, 0, 0));
        pDC->SetBkMode(TRANSPARENT);
        // The title starts at 1/12 of the height and is about 1/30 tall, so it ends well above the
        // block at 1/4 and never touches the centre pixel.
        pDC->TextOut(r.left + r.Width() / 10, r.top + r.Height() / 12, title, static_cast<int>(std::strlen(title)));
        ::SelectObject(pDC->GetSafeHdc(), old);
        ::DeleteObject(font);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++s_endPrinting; }
};
BOOL CPagesView::s_allowPrinting = TRUE;
int CPagesView::s_endPrinting = 0;
IMPLEMENT_DYNCREATE(CPagesView, CView)

class CPreviewApp : public CWinApp {
public:
    CPreviewApp() : CWinApp("PreviewTest") {}
};

// Each test gets a fresh frame, document and ordinary view made through a document template. The
// test then puts the preview up itself, drives it with Command and looks at it through
// PageCentreColour.
class PrintPreview : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        CPagesView::s_allowPrinting = TRUE;
        CPagesView::s_endPrinting = 0;
        tmpl = new CSingleDocTemplate(0, RUNTIME_CLASS(CPreviewDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CPagesView));
        app.AddDocTemplate(tmpl);
        CDocument* doc = tmpl->OpenDocumentFile(nullptr);
        ASSERT_TRUE(doc);
        // GetNextView moves pos on and returns the view it stood at, here the one the template
        // created with the document.
        POSITION pos = doc->GetFirstViewPosition();
        view = doc->GetNextView(pos);
        ASSERT_TRUE(view);
        frame = view->GetParentFrame();
        ASSERT_TRUE(frame);
        app.m_pMainWnd = frame;
        // A fixed size, wide enough for two fitted pages side by side.
        frame->MoveWindow(0, 0, 900, 700);
        frame->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        // SetUp may have stopped before there was a frame, so both the pointer and the window are
        // checked.
        if (frame && ::IsWindow(frame->GetSafeHwnd())) frame->SendMessage(WM_CLOSE);
        MSG msg;
        // Closing an application's main window can leave WM_QUIT in the thread's queue. It is
        // taken out here so that the next test on this thread does not find it.
        while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
        UiTest::TearDown();
    }

    // Gives null when the frame's active view is an ordinary one, that is, before the preview is
    // up and after it is closed. Command and PageCentreColour use the result unchecked, so call
    // them only during a preview.
    CPreviewView* Preview() const { return dynamic_cast<CPreviewView*>(frame->GetActiveView()); }
    // Sent, not posted: the command has been handled when this returns, and the tests can check
    // its effect on the next line.
    void Command(UINT id) { Preview()->SendMessage(WM_COMMAND, id, 0); }

    // The colour at the centre of a shown page, from the rendered frame.
    COLORREF PageCentreColour(UINT slot) {
        CPreviewView* pv = Preview();
        CRect r = pv->GetPageRect(slot);
        CPoint centre = r.CenterPoint();
        // In the zoomed states the page rectangle is in scrolled coordinates, so the scroll
        // position is taken off to get client ones: a centre at y 560 with the view scrolled by
        // 300 is seen at y 260. Fitted pages do not scroll.
        if (pv->GetZoomState() != CPreviewView::ZOOM_OUT) centre -= pv->GetScrollPosition();
        pv->ClientToScreen(&centre);
        // The picture starts at the frame's upper left corner. With the frame at (100, 50), the
        // screen point (450, 380) is pixel (350, 330).
        CRect window;
        frame->GetWindowRect(&window);
        std::string path = home.str() + "/preview.png";
        // CLR_INVALID equals none of the page colours, so a failed rendering fails the caller's
        // comparison.
        if (!win32ui::RenderWindowToPng(frame->GetSafeHwnd(), path.c_str())) return CLR_INVALID;
        QImage img(QString::fromStdString(path));
        QRgb p = img.pixel(centre.x - window.left, centre.y - window.top);
        // QRgb and COLORREF hold red and blue in opposite places, so the channels are repacked
        // before comparing.
        return RGB(qRed(p), qGreen(p), qBlue(p));
    }

    // Declared before app, so it is built first and destroyed last.
    sorvik::test::TempHome home;
    CPreviewApp app;
    CSingleDocTemplate* tmpl = nullptr;
    CView* view = nullptr;
    CFrameWnd* frame = nullptr;
    // DoPrintPreview returns while the preview is still showing, so the state it is given has to
    // outlive the call. As a member it lasts until after TearDown has closed the frame.
    CPrintPreviewState state;
};

} // namespace

TEST_F(PrintPreview, ShowsPagesAndPagesThroughThemOneOrTwoAtATime) {
    ASSERT_TRUE(view->DoPrintPreview(AFX_IDW_PREVIEW_BAR, view, RUNTIME_CLASS(CPreviewView), &state));
    CPreviewView* pv = Preview();
    ASSERT_TRUE(pv);
    EXPECT_FALSE(view->IsWindowVisible());
    // The preview takes over the id of the frame's first pane, which the hidden view gets back on
    // closing.
    EXPECT_EQ(pv->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_TRUE(::GetDlgItem(frame->GetSafeHwnd(), AFX_IDW_PREVIEW_BAR));
    EXPECT_EQ(pv->GetPages(), 1u);
    EXPECT_EQ(pv->GetCurrentPage(), 1u);
    EXPECT_EQ(PageCentreColour(0), kPageColours[0]);

    Command(AFX_ID_PREVIEW_NUMPAGE);
    ASSERT_EQ(pv->GetPages(), 2u);
    EXPECT_LT(pv->GetPageRect(0).right, pv->GetPageRect(1).left);
    EXPECT_EQ(PageCentreColour(0), kPageColours[0]);
    EXPECT_EQ(PageCentreColour(1), kPageColours[1]);

    // Next: pages 2 and 3; the job has no page 4, so next stops there.
    Command(AFX_ID_PREVIEW_NEXT);
    // With two pages shown, the current page is the left one, so 2 here means pages 2 and 3.
    EXPECT_EQ(pv->GetCurrentPage(), 2u);
    Command(AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(pv->GetCurrentPage(), 2u);
    EXPECT_EQ(pv->GetRenderedPages(), kPrintedPages);
    EXPECT_EQ(PageCentreColour(0), kPageColours[1]);
    EXPECT_EQ(PageCentreColour(1), kPageColours[2]);
    Command(AFX_ID_PREVIEW_PREV);
    // The first step back goes from page 2 to page 1, and this one must stay there.
    Command(AFX_ID_PREVIEW_PREV);
    EXPECT_EQ(pv->GetCurrentPage(), 1u);

    // Back to one page, then page to the last.
    Command(AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(pv->GetPages(), 1u);
    Command(AFX_ID_PREVIEW_NEXT);
    Command(AFX_ID_PREVIEW_NEXT);
    // One step more than there are pages left: 1 to 2, 2 to 3, then no move.
    Command(AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(pv->GetCurrentPage(), 3u);
    EXPECT_EQ(PageCentreColour(0), kPageColours[2]);
}

TEST_F(PrintPreview, ZoomsByCommandsAndMouse) {
    ASSERT_TRUE(view->DoPrintPreview(AFX_IDW_PREVIEW_BAR, view, RUNTIME_CLASS(CPreviewView), &state));
    CPreviewView* pv = Preview();
    ASSERT_TRUE(pv);
    Command(AFX_ID_PREVIEW_NUMPAGE);
    ASSERT_EQ(pv->GetPages(), 2u);
    CRect client;
    pv->GetClientRect(&client);
    // Kept to check that zooming in and out again ends at the same fitted size.
    int fitWidth = pv->GetPageRect(0).Width();
    EXPECT_LE(pv->GetPageRect(1).right, client.right);
    EXPECT_LE(pv->GetPageRect(0).bottom, client.bottom);

    // Zooming shows the one page bigger, full size (an A4 page at the
    // screen's resolution) at the last step, with room to scroll.
    Command(AFX_ID_PREVIEW_ZOOMIN);
    EXPECT_EQ(pv->GetZoomState(), static_cast<UINT>(CPreviewView::ZOOM_MIDDLE));
    EXPECT_EQ(pv->GetPages(), 1u);
    int middleWidth = pv->GetPageRect(0).Width();
    EXPECT_GT(middleWidth, fitWidth);
    Command(AFX_ID_PREVIEW_ZOOMIN);
    EXPECT_EQ(pv->GetZoomState(), static_cast<UINT>(CPreviewView::ZOOM_IN));
    HDC screen = ::GetDC(nullptr);
    int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    // 210 mm at 25.4 mm to the inch: at 96 dpi that is 793.7 pixels, so widths from 792 to 795
    // pass.
    EXPECT_NEAR(pv->GetPageRect(0).Width(), 210.0 / 25.4 * dpi, 2.0);
    EXPECT_GT(pv->GetTotalSize().cy, client.Height());
    Command(AFX_ID_PREVIEW_ZOOMIN);   // already at the top step
    EXPECT_EQ(pv->GetZoomState(), static_cast<UINT>(CPreviewView::ZOOM_IN));
    EXPECT_EQ(PageCentreColour(0), kPageColours[0]);

    // Scrolled: the page moves under the window.
    pv->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_GT(pv->GetScrollPosition().y, 0);
    // The centre is looked up with the new scroll position, so this holds only if the drawing
    // moved by the same amount.
    EXPECT_EQ(PageCentreColour(0), kPageColours[0]);

    // Zooming out two steps gives back the two fitted pages.
    Command(AFX_ID_PREVIEW_ZOOMOUT);
    Command(AFX_ID_PREVIEW_ZOOMOUT);
    EXPECT_EQ(pv->GetZoomState(), static_cast<UINT>(CPreviewView::ZOOM_OUT));
    EXPECT_EQ(pv->GetPages(), 2u);
    EXPECT_EQ(pv->GetPageRect(0).Width(), fitWidth);

    // A left click on the second page zooms into that page; a right click
    // zooms out; clicks off the pages do nothing.
    CPoint onSecond = pv->GetPageRect(1).CenterPoint();
    ASSERT_TRUE(win32ui::SimulateMouse(pv->GetSafeHwnd(), WM_LBUTTONDOWN, onSecond.x, onSecond.y, MK_LBUTTON));
    win32ui::SimulateMouse(pv->GetSafeHwnd(), WM_LBUTTONUP, onSecond.x, onSecond.y);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(pv->GetZoomState(), static_cast<UINT>(CPreviewView::ZOOM_MIDDLE));
    EXPECT_EQ(pv->GetCurrentPage(), 2u);
    // Slot 0 now holds page 2, hence colour index 1.
    EXPECT_EQ(PageCentreColour(0), kPageColours[1]);
    // The right click lands in the corner on purpose: zooming out does not depend on hitting a
    // page.
    ASSERT_TRUE(win32ui::SimulateMouse(pv->GetSafeHwnd(), WM_RBUTTONDOWN, 2, 2, MK_RBUTTON));
    win32ui::SimulateMouse(pv->GetSafeHwnd(), WM_RBUTTONUP, 2, 2);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(pv->GetZoomState(), static_cast<UINT>(CPreviewView::ZOOM_OUT));
    ASSERT_TRUE(win32ui::SimulateMouse(pv->GetSafeHwnd(), WM_LBUTTONDOWN, 1, 1, MK_LBUTTON));
    win32ui::SimulateMouse(pv->GetSafeHwnd(), WM_LBUTTONUP, 1, 1);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(pv->GetZoomState(), static_cast<UINT>(CPreviewView::ZOOM_OUT));

    // For a look at the picture: the variable names a folder to write it to. The test's result
    // does not depend on it.
    if (const char* dir = std::getenv("SORVIK_PREVIEW_PICTURE")) {
        std::string path = std::string(dir) + "/print_preview.png";
        win32ui::RenderWindowToPng(frame->GetSafeHwnd(), path.c_str());
    }
}

TEST_F(PrintPreview, CloseGivesTheFrameBackItsViewAndMenu) {
    // The frame gets a menu of its own first, so that the test can see it taken off for the
    // preview and the same handle put back.
    HMENU menu = ::CreateMenu();
    ::AppendMenu(menu, MF_STRING, 100, "File");
    ::SetMenu(frame->GetSafeHwnd(), menu);
    ASSERT_TRUE(view->DoPrintPreview(AFX_IDW_PREVIEW_BAR, view, RUNTIME_CLASS(CPreviewView), &state));
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr);
    Command(AFX_ID_PREVIEW_CLOSE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(::GetDlgItem(frame->GetSafeHwnd(), AFX_IDW_PREVIEW_BAR), nullptr);
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), menu);
    EXPECT_EQ(CPagesView::s_endPrinting, 1);
    // The view fills the frame again.
    CRect fc, vr;
    frame->GetClientRect(&fc);
    view->GetWindowRect(&vr);
    // GetWindowRect gives screen coordinates, which must be mapped into the frame before the two
    // rectangles can be compared.
    frame->ScreenToClient(&vr);
    EXPECT_EQ(vr, fc);
}

TEST_F(PrintPreview, ViewThatDeclinesPrintingLeavesTheFrameAsItWas) {
    CPagesView::s_allowPrinting = FALSE;
    EXPECT_FALSE(view->DoPrintPreview(AFX_IDW_PREVIEW_BAR, view, RUNTIME_CLASS(CPreviewView), &state));
    // The refusal must come before anything in the frame is changed: same active view, same pane
    // id and no preview bar.
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(::GetDlgItem(frame->GetSafeHwnd(), AFX_IDW_PREVIEW_BAR), nullptr);
    // A class that is no preview view is refused.
    EXPECT_FALSE(view->DoPrintPreview(AFX_IDW_PREVIEW_BAR, view, RUNTIME_CLASS(CPagesView), &state));
    EXPECT_EQ(frame->GetActiveView(), view);
}
