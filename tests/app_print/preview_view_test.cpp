// The page views' print preview: the zoom steps and their list, clicks on a
// page, the program's buttons on the preview bar, and paging through the
// printout with the scroll bar at 50 %.
#include "pages/view/qvpreviewview.h"
#include "dizi/qviconbutton.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/afxwin.h"
#include "win32/app.h"
#include "win32/doc.h"
#include "win32/wndtest.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CPagesDoc : public CDocument {
    DECLARE_DYNCREATE(CPagesDoc)
};
IMPLEMENT_DYNCREATE(CPagesDoc, CDocument)

// A view whose printout has s_pages pages.
class CPagesView : public CView {
    DECLARE_DYNCREATE(CPagesView)
public:
    static UINT s_pages;
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        pInfo->SetMaxPage(s_pages);
        return TRUE;
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        const CRect& r = pInfo->m_rectDraw;
        pDC->FillSolidRect(r.left, r.top, r.Width(), r.Height(), RGB(255, 255, 255));
        pDC->FillSolidRect(r.left + r.Width() / 10, r.top + r.Height() / 5, r.Width() * 8 / 10, r.Height() / 3,
                           RGB(200, 0, 0));
    }
};
UINT CPagesView::s_pages = 2;
IMPLEMENT_DYNCREATE(CPagesView, CView)

// The frame counts the print commands that reach it.
class CPrintFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CPrintFrame)
public:
    static int s_prints;
    void OnFilePrint() { ++s_prints; }
    DECLARE_MESSAGE_MAP()
};
int CPrintFrame::s_prints = 0;
IMPLEMENT_DYNCREATE(CPrintFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CPrintFrame, CFrameWnd)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
END_MESSAGE_MAP()

class CPreviewApp : public CWinApp {
public:
    CPreviewApp() : CWinApp("PreviewViewTest") {}
};

TEST(PreviewZoomSteps, ScalesListPlacesAndSteps) {
    const struct {
        UINT state;
        CSize scale;
        int index;
        UINT in, out;
    } cases[] = {
        {9, {25, 100}, 0, 0, 9}, {0, {5, 10}, 1, 1, 9}, {1, {75, 100}, 2, 2, 0}, {2, {1, 1}, 3, 3, 1},
        {3, {125, 100}, 4, 4, 2}, {4, {15, 10}, 5, 5, 3}, {5, {2, 1}, 6, 6, 4}, {6, {3, 1}, 7, 7, 5},
        {7, {4, 1}, 8, 8, 6}, {8, {5, 1}, 9, 8, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CQVPreviewView::StateScale(c.state), c.scale) << c.state;
        EXPECT_EQ(CQVPreviewView::StateToIndex(c.state), c.index) << c.state;
        EXPECT_EQ(CQVPreviewView::IndexToState(c.index), c.state) << c.state;
        EXPECT_EQ(CQVPreviewView::StepIn(c.state), c.in) << c.state;
        EXPECT_EQ(CQVPreviewView::StepOut(c.state), c.out) << c.state;
    }
}

class PreviewView : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        home = std::make_unique<sorvik::test::TempHome>();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        app = std::make_unique<CPreviewApp>();
        CPrintFrame::s_prints = 0;
        auto* tmpl = new CSingleDocTemplate(0, RUNTIME_CLASS(CPagesDoc), RUNTIME_CLASS(CPrintFrame),
                                            RUNTIME_CLASS(CPagesView));
        app->AddDocTemplate(tmpl);
        CDocument* doc = tmpl->OpenDocumentFile(nullptr);
        ASSERT_TRUE(doc);
        POSITION pos = doc->GetFirstViewPosition();
        view = doc->GetNextView(pos);
        frame = view->GetParentFrame();
        app->m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 900, 700);
        frame->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        if (frame && ::IsWindow(frame->GetSafeHwnd())) frame->SendMessage(WM_CLOSE);
        MSG msg;
        while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
        win32ui::PumpPendingMessages();
        app.reset();
        home.reset();
        CPagesView::s_pages = 2;
    }
    CQVPreviewView* Open() {
        if (!view->DoPrintPreview(8436, view, RUNTIME_CLASS(CQVPreviewView), &state)) return nullptr;
        win32ui::PumpPendingMessages();
        return dynamic_cast<CQVPreviewView*>(frame->GetActiveView());
    }
    CPoint PageCentre(CQVPreviewView* pv) {
        CRect r = pv->GetPageRect(0);
        if (pv->GetZoomState() != CQVPreviewView::kCentred) r.OffsetRect(-pv->GetScrollPosition());
        return r.CenterPoint();
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<CPreviewApp> app;
    CView* view = nullptr;
    CFrameWnd* frame = nullptr;
    CPrintPreviewState state;
};

TEST_F(PreviewView, TheBarCarriesTheProgramsControls) {
    CQVPreviewView* pv = Open();
    ASSERT_NE(pv, nullptr);
    CComboBox& zoom = pv->GetZoomList();
    ASSERT_TRUE(zoom.GetSafeHwnd());
    ASSERT_EQ(zoom.GetCount(), 10);
    CString text;
    zoom.GetLBText(0, text);
    EXPECT_STREQ(text, "25%");
    zoom.GetLBText(9, text);
    EXPECT_STREQ(text, "500%");
    EXPECT_EQ(zoom.GetCurSel(), 1) << "the preview opens at 50 %";
    const struct {
        UINT id;
        UINT text;
    } buttons[] = {{CQVPreviewView::kPrintId, 47050}, {CQVPreviewView::kSetupId, 47052}, {AFX_ID_PREVIEW_CLOSE, 0},
                   {CQVPreviewView::kPageId, 0}};
    for (const auto& b : buttons) {
        CQVIconButton* button = pv->GetButton(b.id);
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(pv->m_pToolBar->GetDlgItem(static_cast<int>(b.id)), button) << b.id;
        if (b.text) {
            button->GetWindowText(text);
            EXPECT_STREQ(text, CStrUtil::LoadResourceString(b.text)) << b.id;
        }
    }
    // The page button always shows checked.
    CQVIconButton* page = pv->GetButton(CQVPreviewView::kPageId);
    EXPECT_EQ(page->GetCheck(), BST_CHECKED);
    page->SendMessage(BM_CLICK);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(page->GetCheck(), BST_CHECKED);
    // The zoom list zooms.
    zoom.SetCurSel(3);
    pv->m_pToolBar->SendMessage(WM_COMMAND, MAKEWPARAM(CQVPreviewView::kZoomListId, CBN_SELENDOK),
                                reinterpret_cast<LPARAM>(zoom.GetSafeHwnd()));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(pv->GetZoomState(), 2u);
    if (const char* dir = std::getenv("SORVIK_PICTURES"))
        win32ui::RenderWindowToPng(frame->GetSafeHwnd(), (std::string(dir) + "/qvpreview.png").c_str());

    // Print: the preview closes and the frame prints.
    pv->GetButton(CQVPreviewView::kPrintId)->SendMessage(BM_CLICK);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(CPrintFrame::s_prints, 1);
}

TEST_F(PreviewView, ClicksWalkTheZoomStepsKeepingThePointUnderTheCursor) {
    CQVPreviewView* pv = Open();
    ASSERT_NE(pv, nullptr);
    ASSERT_EQ(pv->GetZoomState(), 0u);
    const UINT in[] = {1, 2, 3, 4, 5, 6, 7, 8, 8};
    for (UINT want : in) {
        const CPoint at = PageCentre(pv);
        pv->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        EXPECT_EQ(pv->GetZoomState(), want);
        EXPECT_EQ(pv->GetZoomList().GetCurSel(), CQVPreviewView::StateToIndex(want));
    }
    // At 100 % the page is its own size plus the edge.
    const UINT out[] = {7, 6, 5, 4, 3, 2, 1, 0, 9, 9};
    for (UINT want : out) {
        const CPoint at = PageCentre(pv);
        pv->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        EXPECT_EQ(pv->GetZoomState(), want);
        if (want == 2) {
            const CRect r = pv->GetPageRect(0);
            EXPECT_EQ(r.TopLeft(), CPoint(8, 8));
            EXPECT_GT(r.Width(), 700) << "an A4 page at 100 %";
        }
    }
    // A left click outside the page does nothing.
    pv->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    EXPECT_EQ(pv->GetZoomState(), 9u);
    // Zoomed in, the clicked point stays where it was.
    pv->SetZoomState(2, 0, CPoint(0, 0));
    CRect full = pv->GetPageRect(0);
    full.OffsetRect(-pv->GetScrollPosition());
    const CPoint at(full.left + full.Width() / 2, full.top + full.Height() / 4);
    pv->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ASSERT_EQ(pv->GetZoomState(), 3u);
    CRect zoomed = pv->GetPageRect(0);
    zoomed.OffsetRect(-pv->GetScrollPosition());
    EXPECT_NEAR(at.x - zoomed.left, zoomed.Width() / 2, 3);
    EXPECT_NEAR(at.y - zoomed.top, zoomed.Height() / 4, 3);
}

TEST_F(PreviewView, AtHalfSizeTheScrollBarPagesThroughThePrintout) {
    CPagesView::s_pages = 25;
    CQVPreviewView* pv = Open();
    ASSERT_NE(pv, nullptr);
    ASSERT_EQ(pv->GetZoomState(), 0u);
    const struct {
        UINT code;
        UINT page;
    } steps[] = {{SB_LINEDOWN, 2}, {SB_PAGEDOWN, 5}, {SB_LINEUP, 4}, {SB_BOTTOM, 25},
                 {SB_LINEDOWN, 25}, {SB_PAGEUP, 22}, {SB_TOP, 1}, {SB_LINEUP, 1}};
    for (const auto& s : steps) {
        pv->SendMessage(WM_VSCROLL, MAKEWPARAM(s.code, 0), 0);
        EXPECT_EQ(pv->GetCurrentPage(), s.page) << s.code;
    }
}

// At 50 % the vertical bar pages through a printout of known length; a
// single page has nothing to page through and a printout of unknown length
// (0xFFFF) no range, so neither shows it.
TEST_F(PreviewView, AtHalfSizeTheScrollBarFollowsTheKnownPageRange) {
    for (const UINT pages : {1u, 3u, 0xFFFFu}) {
        CPagesView::s_pages = pages;
        CQVPreviewView* pv = Open();
        ASSERT_NE(pv, nullptr) << pages;
        ASSERT_EQ(pv->GetZoomState(), 0u);
        EXPECT_EQ((pv->GetStyle() & WS_VSCROLL) != 0, pages == 3u) << pages;
        EXPECT_EQ(pv->GetStyle() & WS_HSCROLL, 0u) << pages;
        if (const char* dir = std::getenv("SORVIK_PICTURES"); dir && pages == 3)
            win32ui::RenderWindowToPng(frame->GetSafeHwnd(), (std::string(dir) + "/qvpreview-threepages.png").c_str());
        pv->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        win32ui::PumpPendingMessages();
    }
}

} // namespace
