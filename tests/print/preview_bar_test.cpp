// The print preview's bar: a dialog bar made from the template the preview is
// given (or the built-in one), there before the preview view's own creation
// so a derived view can replace its controls, its commands reaching the view
// through the frame. SORVIK_PICTURES names a folder for a picture.
#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/app.h"
#include "win32/ctrl.h"
#include "win32/dlgtemplate.h"
#include "win32/preview.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Matches the dialog id in kBarXml. DoPrintPreview finds the registered template by this number,
// so the two must change together.
constexpr UINT kBarTemplate = 8436;
// This id and the next two repeat control ids in kBarXml. A number changed on one side only makes
// GetDlgItem return null in the tests.
constexpr UINT IDC_ZOOM = 8434;
constexpr UINT IDC_SETUP = 8435;
constexpr UINT IDC_FIT = 8437;

// 58116 and 58112 are the framework's AFX_ID_PREVIEW_PRINT and AFX_ID_PREVIEW_CLOSE, so these
// buttons send the standard preview commands. The empty Static 8434 only marks the place and size
// of the zoom list. Positions and sizes are in dialog units, not pixels.
const char* kBarXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<dialog id="8436" width="330" height="18" style="WS_CHILD">
  <control id="8434" class="Static" x="4" y="3" width="60" height="12" text=""/>
  <control id="58116" class="Button" x="70" y="2" width="44" height="14" text="列印"/>
  <control id="8435" class="Button" x="118" y="2" width="44" height="14" text="設定"/>
  <control id="8437" class="Button" x="166" y="2" width="24" height="14" text=""/>
  <control id="58112" class="Button" x="194" y="2" width="44" height="14" text="關閉"/>
</dialog>)";

class CBarDoc : public CDocument {
    DECLARE_DYNCREATE(CBarDoc)
};
IMPLEMENT_DYNCREATE(CBarDoc, CDocument)

class CTwoPageView : public CView {
    DECLARE_DYNCREATE(CTwoPageView)
public:
    // Static because the framework creates the view through its runtime class. It outlives the
    // view, so SetUp has to reset it.
    static int s_ended;
    void OnDraw(CDC* pDC) override { pDC->FillSolidRect(0, 0, 2000, 2000, RGB(255, 255, 255)); }
    // Answers TRUE without asking for a print dialog. Two pages are the least that let the tests
    // use the next-page button and the two-page display.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        pInfo->SetMaxPage(2);
        return TRUE;
    }
    // Fills the page white, then draws a band over the middle 80% of the width: for a page 1000
    // wide, from 100 to 900. It is red on page 1 and green on page 2, which tells the pages apart
    // in the pictures.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        const CRect& r = pInfo->m_rectDraw;
        pDC->FillSolidRect(r.left, r.top, r.Width(), r.Height(), RGB(255, 255, 255));
        pDC->FillSolidRect(r.left + r.Width() / 10, r.top + r.Height() / 5, r.Width() * 8 / 10, r.Height() / 3,
                           pInfo->m_nCurPage == 1 ? RGB(200, 0, 0) : RGB(0, 150, 0));
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++s_ended; }
};
int CTwoPageView::s_ended = 0;
IMPLEMENT_DYNCREATE(CTwoPageView, CView)

// A preview that, once created, puts a zoom list where the bar's placeholder was.
class CZoomPreviewView : public CPreviewView {
    DECLARE_DYNCREATE(CZoomPreviewView)
public:
    static bool s_barSeenAtCreate;
    CComboBox zoom;
    // The base class has to create its part first. A return of -1 at any step makes the window
    // creation fail.
    int OnCreate(LPCREATESTRUCT lpcs) {
        if (CPreviewView::OnCreate(lpcs) == -1) return -1;
        s_barSeenAtCreate = m_pToolBar && m_pToolBar->GetSafeHwnd();
        if (!s_barSeenAtCreate) return -1;
        CWnd* placeholder = m_pToolBar->GetDlgItem(IDC_ZOOM);
        if (!placeholder) return -1;
        CRect r;
        // The rectangle is read before the placeholder is destroyed. It comes in screen
        // coordinates, while a child is created in its parent's client coordinates, hence the
        // conversion.
        placeholder->GetWindowRect(&r);
        m_pToolBar->ScreenToClient(&r);
        // Destroyed before the list is created, so only one child of the bar has the id IDC_ZOOM
        // and GetDlgItem cannot find the old one.
        placeholder->DestroyWindow();
        // For a drop-down list the height given at creation includes the opened list, so 150
        // pixels are added for it.
        r.bottom += 150;
        if (!zoom.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, r, m_pToolBar, IDC_ZOOM)) return -1;
        for (const char* text : {"25%", "50%", "75%", "100%"}) zoom.AddString(text);
        zoom.SetCurSel(1);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
bool CZoomPreviewView::s_barSeenAtCreate = false;
IMPLEMENT_DYNCREATE(CZoomPreviewView, CPreviewView)
BEGIN_MESSAGE_MAP(CZoomPreviewView, CPreviewView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class CBarApp : public CWinApp {
public:
    CBarApp() : CWinApp("PreviewBarTest") {}
};

// Opens a document in a real frame for each test and leaves its view, not yet in preview, in
// `view`. A failed ASSERT in SetUp skips the test body but TearDown still runs, so the pointers
// start as null.
class PreviewBar : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        home = std::make_unique<sorvik::test::TempHome>();
        app = std::make_unique<CBarApp>();
        std::string error;
        ASSERT_TRUE(AfxRegisterDialogTemplate(kBarXml, &error)) << error;
        // The statics keep their values from one test to the next in the same process.
        CTwoPageView::s_ended = 0;
        CZoomPreviewView::s_barSeenAtCreate = false;
        // The application owns the template once AddDocTemplate has taken it, so it is not deleted
        // here.
        auto* tmpl = new CSingleDocTemplate(0, RUNTIME_CLASS(CBarDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CTwoPageView));
        app->AddDocTemplate(tmpl);
        CDocument* doc = tmpl->OpenDocumentFile(nullptr);
        ASSERT_TRUE(doc);
        POSITION pos = doc->GetFirstViewPosition();
        view = doc->GetNextView(pos);
        frame = view->GetParentFrame();
        app->m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 760, 520);
        frame->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        // The frame is null when SetUp stopped early, and its window may already be gone.
        if (frame && ::IsWindow(frame->GetSafeHwnd())) frame->SendMessage(WM_CLOSE);
        MSG msg;
        // Closing the main window can leave a WM_QUIT in the queue. It is removed here so that a
        // message loop in a later test does not end on it.
        while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
        win32ui::PumpPendingMessages();
        // The application goes before the temporary home it ran in.
        app.reset();
        home.reset();
    }
    // Null while the active view is an ordinary one, as before the preview opens and after it
    // closes.
    CPreviewView* Preview() const { return dynamic_cast<CPreviewView*>(frame->GetActiveView()); }
    CWnd* Bar() const { return frame->GetDlgItem(AFX_IDW_PREVIEW_BAR); }

    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<CBarApp> app;
    CView* view = nullptr;
    CFrameWnd* frame = nullptr;
    // DoPrintPreview returns while the preview is still open and goes on using this state, so it
    // is a member and not a local of the test body.
    CPrintPreviewState state;
};

} // namespace

TEST_F(PreviewBar, TemplateBarIsThereForTheViewAndSendsItsCommands) {
    ASSERT_TRUE(view->DoPrintPreview(kBarTemplate, view, RUNTIME_CLASS(CZoomPreviewView), &state));
    EXPECT_TRUE(CZoomPreviewView::s_barSeenAtCreate);
    auto* pv = dynamic_cast<CZoomPreviewView*>(Preview());
    ASSERT_TRUE(pv);
    CWnd* bar = Bar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar, pv->m_pToolBar);
    // The template's controls, the placeholder replaced by the view's list.
    for (UINT id : {UINT(AFX_ID_PREVIEW_PRINT), IDC_SETUP, IDC_FIT, UINT(AFX_ID_PREVIEW_CLOSE)}) EXPECT_TRUE(bar->GetDlgItem(id)) << id;
    char cls[32] = "";
    ::GetClassName(bar->GetDlgItem(IDC_ZOOM)->GetSafeHwnd(), cls, sizeof cls);
    EXPECT_STREQ(cls, "ComboBox");
    // Docked at the top, the preview below it.
    CRect barRect, viewRect;
    bar->GetWindowRect(&barRect);
    pv->GetWindowRect(&viewRect);
    // Both rectangles are in screen coordinates, so equal edges mean neither a gap nor an overlap.
    EXPECT_EQ(viewRect.top, barRect.bottom);
    EXPECT_GT(barRect.Height(), 10);
    if (const char* dir = std::getenv("SORVIK_PICTURES")) {
        // Switches to two pages, so the picture shows both colours.
        pv->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(frame->GetSafeHwnd(), (std::string(dir) + "/preview_template_bar.png").c_str());
    }

    // The bar's close button reaches the preview through the frame.
    bar->GetDlgItem(AFX_ID_PREVIEW_CLOSE)->SendMessage(BM_CLICK);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Bar(), nullptr);
    EXPECT_EQ(frame->GetActiveView(), view);
    // Exactly one: the preview ends its printing once, not a second time when its window goes.
    EXPECT_EQ(CTwoPageView::s_ended, 1);
}

TEST_F(PreviewBar, BuiltInBarWhenTheResourceHasNoTemplate) {
    ASSERT_TRUE(view->DoPrintPreview(0, view, RUNTIME_CLASS(CPreviewView), &state));
    CWnd* bar = Bar();
    ASSERT_TRUE(bar);
    // Relies on the framework's preview ids being consecutive from CLOSE to ZOOMOUT.
    for (UINT id = AFX_ID_PREVIEW_CLOSE; id <= AFX_ID_PREVIEW_ZOOMOUT; ++id) EXPECT_TRUE(bar->GetDlgItem(id)) << id;
    // The idle update asks the preview: on the first page there is no going back.
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_FALSE(bar->GetDlgItem(AFX_ID_PREVIEW_PREV)->IsWindowEnabled());
    EXPECT_TRUE(bar->GetDlgItem(AFX_ID_PREVIEW_NEXT)->IsWindowEnabled());
    EXPECT_FALSE(bar->GetDlgItem(AFX_ID_PREVIEW_ZOOMOUT)->IsWindowEnabled());
    // The page-count button says what it will show.
    bar->GetDlgItem(AFX_ID_PREVIEW_NUMPAGE)->SendMessage(BM_CLICK);
    // The click changes the preview; the button's text and enabled state follow with the next idle
    // update, sent by hand here.
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(Preview()->GetPages(), 2u);
    CString text;
    bar->GetDlgItem(AFX_ID_PREVIEW_NUMPAGE)->GetWindowText(text);
    // Two pages are shown, so the label offers one page, in traditional or simplified characters.
    EXPECT_TRUE(text == "一頁(&T)" || text == "一页(&T)") << text.GetString();
    bar->GetDlgItem(AFX_ID_PREVIEW_ZOOMIN)->SendMessage(BM_CLICK);
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    // One click goes one step in, from the whole page to the middle zoom.
    EXPECT_EQ(Preview()->GetZoomState(), static_cast<UINT>(CPreviewView::ZOOM_MIDDLE));
    EXPECT_TRUE(bar->GetDlgItem(AFX_ID_PREVIEW_ZOOMOUT)->IsWindowEnabled());
    EXPECT_FALSE(bar->GetDlgItem(AFX_ID_PREVIEW_NUMPAGE)->IsWindowEnabled());
    if (const char* dir = std::getenv("SORVIK_PICTURES"))
        win32ui::RenderWindowToPng(frame->GetSafeHwnd(), (std::string(dir) + "/preview_builtin_bar.png").c_str());
}
