// The view of a child frame: hosts one view window chosen by the document.
#include "pages/view/qvview.h"
#include "pages/view/qvpreviewview.h"

#include "pages/view/childviewwnd.h"
#include "common/paint/colorset.h"
#include "common/base/appwnd.h"
#include "pages/records/pageurl.h"
#include "pages/dialogs/qvprintdialog.h"
#include "pages/view/browserview.h"
#include "pages/view/fixedpageview.h"
#include "pages/view/pagedocument.h"
#include "pages/view/viewprinthost.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/records/panerecord.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/panewnd.h"
#include "resources/strings.h"

#include "qvcommon/qvcommon.h"
#include "win32/afxdlgs.h"
#include "win32/preview.h"
#include "win32/print.h"
#include "qvlog/qvlog.h"
#include "qvsavebmp/qvsavebmp.h"
#include "zirevu/dbchecker.h"

#include <algorithm>

// Hosts one child window, picked by the kind of document, and passes size, focus, commands,
// symbols and print calls on to it. A print command goes to the child's browser or fixed-page
// interface, to a news pane's own printing, or to a job run here. For that job AskPrintMode sets
// m_nPrintMode (1 whole page, 2 page range, 3 selection), then OnBeginPrinting, OnPrint and
// OnEndPrinting follow in turn. The preview starts in OnFilePrintPreview, shows its pages in
// CQVPreviewView and is wound up in OnEndPrintPreview.
IMPLEMENT_DYNCREATE(CqvView, CView)

namespace {
constexpr UINT kStrBitmapNotSaved = 35077;  // "the picture file %s could not be saved"
} // namespace

BEGIN_MESSAGE_MAP(CqvView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_MESSAGE(kMsgViewSymbol, OnViewSymbol)
    ON_MESSAGE(kMsgViewSymbolList, OnViewSymbolList)
    ON_COMMAND(6007, OnFilePrintPreview)
    ON_COMMAND(6008, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(6009, OnSaveBitmap)
    ON_UPDATE_COMMAND_UI(6007, OnUpdatePrint)
    ON_UPDATE_COMMAND_UI(6008, OnUpdatePrint)
    ON_UPDATE_COMMAND_UI(6009, OnUpdateSaveBitmap)
END_MESSAGE_MAP()

CqvView::CqvView() = default;
CqvView::~CqvView() { delete m_pPreviewState; }

// The result is null without a document and also for a document that does not implement the
// interface, so callers test it. GetPrintHost works the same way.
IPageDocument* CqvView::GetDocument() const { return dynamic_cast<IPageDocument*>(m_pDocument); }

CWnd* CqvView::GetMainFrame() const
{
    IPageDocument* doc = GetDocument();
    return doc ? doc->GetMainFrameWnd() : nullptr;
}

IViewPrintHost* CqvView::GetPrintHost() const { return dynamic_cast<IViewPrintHost*>(m_pDocument); }

BOOL CqvView::HasChildWindow() const { return m_pChild && m_pChild->GetSafeHwnd(); }

BOOL CqvView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CLIPCHILDREN;
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    return CView::PreCreateWindow(cs);
}

int CqvView::OnCreate(LPCREATESTRUCT lpcs)
{
    return CView::OnCreate(lpcs) == -1 ? -1 : 0;
}

// A null result leaves the view without a child. Classes looked up with FromName are found by
// their registered name, so their headers are not needed here.
CRuntimeClass* CqvView::ChooseChildClass() const
{
    const IPageDocument* doc = GetDocument();
    if (!doc)
        return nullptr;
    switch (doc->GetKind()) {
    case URL_PAGE: {
        const CPageRecord* page = doc->GetPageInfo();
        if (page && page->GetContent() == "SplitPage")
            return CRuntimeClass::FromName("CSplitPageView");
        return RUNTIME_CLASS(CPageViewWnd);
    }
    case URL_HTTP:
    case URL_HTTP2: return CRuntimeClass::FromName("CHtmlViewWnd");
    case URL_HTTP_F10: return CRuntimeClass::FromName("CF10ProfileView");
    case URL_MODULE: return doc->GetModuleViewClass();
    default: return nullptr;
    }
}

void CqvView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // A browser view that has not navigated too often shows the next web
    // address of its document itself.
    {
        IPageDocument* doc = GetDocument();
        auto* html = dynamic_cast<IBrowserViewWnd*>(m_pChild);
        // Reuse is limited to plain URL_HTTP documents: URL_HTTP2, the F10 profile and a browser
        // that has reached kMaxReuseNavigations go on below, where the old child is destroyed and
        // a new one created.
        if (doc && !doc->GetUrlText().IsEmpty() && html && m_pChild->GetSafeHwnd() &&
            !m_pChild->IsKindOf(CRuntimeClass::FromName("CF10ProfileView")) &&
            html->GetNavigationCount() < IBrowserViewWnd::kMaxReuseNavigations && doc->GetKind() == URL_HTTP) {
            html->Reopen(doc->GetUrlText());
            return;
        }
    }
    if (m_pChild) {
        if (m_pChild->GetSafeHwnd())
            m_pChild->DestroyWindow();  // deletes itself
        m_pChild = nullptr;
    }
    CRuntimeClass* cls = ChooseChildClass();
    if (!cls)
        return;
    auto* child = dynamic_cast<CChildViewWnd*>(cls->CreateObject());
    if (!child) {
        CQVLog().Write(8, "CqvView::OnInitialUpdate():CreateObject() Fail!");
        return;
    }
    CRect rect;
    GetClientRect(&rect);
    const IPageDocument* doc = GetDocument();
    if (doc && doc->IsPageDoc() && doc->GetPageSet() && doc->GetPageSet()->m_nShowTab)
        rect.DeflateRect(2, 2);
    // The left edge goes back to 0, so the border stays at the top, right and bottom: a client
    // area of 800 by 600 gives (0, 2) to (798, 598). OnSize arrives at the same rectangle.
    rect.left = 0;
    if (!child->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this, 1)) {
        m_pChild = nullptr;  // a window that failed to create deletes itself
        return;
    }
    // Set only after Create has succeeded, so messages handled while the window is being created
    // find HasChildWindow false.
    m_pChild = child;
    m_pChild->OnInitialUpdate();
    m_pChild->SetFocus();
}

// The view's own handlers come first, and the child gets the commands they leave. The enabling of
// menu items takes this route too.
BOOL CqvView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return HasChildWindow() && m_pChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CqvView::OnDraw(CDC* pDC)
{
    if (pDC)
        DrawBackground(pDC, !pDC->IsPrinting(), CPoint(0, 0));
}

// With bScreen FALSE the area is moved by origin, and a zoomed pane suppresses the background.
// Without a shown tab strip one colour fills the client area; with it, the strip and the rest are
// painted over that in colours of their own.
void CqvView::DrawBackground(CDC* pDC, BOOL bScreen, CPoint origin)
{
    // Only page documents: the page window leaves a border of the view free
    // while its tab strip is shown, in the main frame's colour scheme.
    const IPageDocument* doc = GetDocument();
    if (!pDC || !doc || !doc->IsPageDoc())
        return;
    if (!bScreen) {
        // A zoomed pane prints alone, without the page around it.
        auto* page = dynamic_cast<CPageViewWnd*>(m_pChild);
        if (page && page->GetSafeHwnd() && page->IsCurrentSplitZoomed())
            return;
    }
    CColorSet* colors = GetColorSetOfWnd(this);
    if (!colors)
        return;
    CRect client;
    GetClientRect(&client);
    if (!bScreen)
        client.OffsetRect(origin);
    pDC->FillSolidRect(client, colors->GetColor(0));
    if (!doc->GetPageSet() || !doc->GetPageSet()->m_nShowTab)
        return;
    CRect strip = client;
    // A view narrower than the strip is all strip, and the empty rest is then skipped.
    strip.right = std::min(client.right, client.left + kTabStripWidth);
    CRect rest = client;
    rest.left = strip.right;
    pDC->FillSolidRect(strip, colors->GetColor(20));
    if (!rest.IsRectEmpty())
        pDC->FillSolidRect(rest, colors->GetColor(12));
}

BOOL CqvView::OnPreparePrinting(CPrintInfo* pInfo) { return CView::OnPreparePrinting(pInfo); }
// The limit of 1 is set before the child is called, so that a child with more pages can raise it.
// OnFilePrint reads the limit only after this call.
void CqvView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    // The view prints on one page unless its content lays out pages of its
    // own (a pane printed alone gives its page count).
    if (pInfo)
        pInfo->SetMaxPage(1);
    if (HasChildWindow())
        m_pChild->OnBeginPrinting(pDC, pInfo);
}
void CqvView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC)
        return;
    const int orientation = PrinterOrientation();
    m_nColors = pDC->GetDeviceCaps(NUMCOLORS);
    // The whole page (print mode 1) prints on the view's background, scaled
    // and centred as the page view scales and centres its areas.
    if (m_nPrintMode == 1 && dynamic_cast<CPageViewWnd*>(m_pChild) && HasChildWindow()) {
        CRect client;
        GetClientRect(&client);
        const int lastPage = pInfo ? static_cast<int>(pInfo->GetMaxPage()) : 0;
        const int scale = std::max(1, CPageViewWnd::ComputePrintScale(pDC, client.Width(), client.Height(), lastPage));
        CPoint offset(0, 0);
        // With 4800 printable dots across, a client width of 1000 and scale 4, the left offset is
        // (4800 - 4000) / 2 = 400, which centres the page; the top offset is a fixed 200.
        if (orientation == DMORIENT_PORTRAIT || orientation == DMORIENT_LANDSCAPE)
            offset = CPoint((pDC->GetDeviceCaps(HORZRES) - scale * client.Width()) / 2, 200);
        // The mapping mode comes first, because the fixed modes ignore extents, and the window
        // extent precedes the viewport extent, as MM_ISOTROPIC requires. One client pixel then
        // covers scale device dots, so DrawBackground can go on working in client coordinates.
        const int oldMode = pDC->SetMapMode(MM_ISOTROPIC);
        const CSize oldWindow = pDC->SetWindowExt(client.Width(), client.Height());
        const CSize oldViewport = pDC->SetViewportExt(scale * client.Width(), scale * client.Height());
        pDC->OffsetViewportOrg(offset.x, offset.y);
        DrawBackground(pDC, FALSE, CPoint(0, 0));
        // The mapping is put back before the child prints, since PrintContent is given the DC in
        // the state the caller set up.
        pDC->OffsetViewportOrg(-offset.x, -offset.y);
        pDC->SetViewportExt(oldViewport.cx, oldViewport.cy);
        pDC->SetWindowExt(oldWindow.cx, oldWindow.cy);
        pDC->SetMapMode(oldMode);
    }
    if (HasChildWindow())
        m_pChild->PrintContent(pDC, m_nPrintMode, orientation, pInfo);
}

// Reads the application's printer settings, where AskPrintMode leaves the user's choice. Portrait
// is the answer when there are no settings, the block is smaller than a DEVMODE or it cannot be
// locked; the size test keeps dmOrientation from being read past the end of the block.
int CqvView::PrinterOrientation()
{
    PRINTDLG app{};
    app.lStructSize = sizeof app;
    if (!win32::print::AppPrinterDefaults(&app) || !app.hDevMode || ::GlobalSize(app.hDevMode) < sizeof(DEVMODE))
        return DMORIENT_PORTRAIT;
    const auto* dm = static_cast<const DEVMODE*>(::GlobalLock(app.hDevMode));
    const int orientation = dm && dm->dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    ::GlobalUnlock(app.hDevMode);
    return orientation;
}
void CqvView::OnEndPrinting(CDC*, CPrintInfo*)
{
    if (HasChildWindow())
        m_pChild->OnEndPrinting();
}

// Undoes what OnFilePrintPreview set up: the main frame's preview state, m_bPreview and the saved
// preview state.
void CqvView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView)
{
    IViewPrintHost* host = GetPrintHost();
    if (host)
        host->SetMainFramePreviewState(TRUE);
    m_bPreview = FALSE;
    if (host)
        host->SetAppMainWndOverride(GetMainFrame());
    // The override makes the base class work on this view's main frame while it takes the preview
    // down. It has to be lifted on an exception too, or it would outlive the call.
    try {
        CView::OnEndPrintPreview(pDC, pInfo, point, pView);
    } catch (...) {
        if (host)
            host->SetAppMainWndOverride(nullptr);
        throw;
    }
    if (host)
        host->SetAppMainWndOverride(nullptr);
    // Deleted after the base call, which still restores the frame from it. If that call threw, the
    // destructor or the next preview frees it instead.
    delete m_pPreviewState;
    m_pPreviewState = nullptr;
}

// TRUE means that OnFilePrint runs the job here, FALSE that it turns to the child. Of the modules
// listed, BrowserChild and FixedPageChild answer for 2 and 22 alone, so for the others the command
// ends without a job.
BOOL CqvView::PrintsItself() const
{
    const IPageDocument* doc = GetDocument();
    if (!doc || doc->GetKind() == URL_HTTP || doc->GetKind() == URL_HTTP2)
        return FALSE;  // the browser view prints web pages
    if (doc->IsModuleDoc()) {
        switch (doc->GetModuleNo()) {
        case 0: case 2: case 3: case 8: case 9: case 10: case 11: case 14: case 22: case 23: return FALSE;
        default: break;
        }
    }
    return TRUE;
}

// The list is shorter than the one in PrintsItself: modules 8, 9, 10, 11 and 14 are previewed here
// although OnFilePrint runs no job for them.
BOOL CqvView::PreviewsItself() const
{
    const IPageDocument* doc = GetDocument();
    if (!doc || doc->GetKind() == URL_HTTP || doc->GetKind() == URL_HTTP2)
        return FALSE;  // the browser view previews web pages
    if (doc->IsModuleDoc()) {
        switch (doc->GetModuleNo()) {
        case 0: case 2: case 3: case 22: case 23: return FALSE;
        default: break;
        }
    }
    return TRUE;
}

IBrowserViewWnd* CqvView::BrowserChild() const
{
    // Web documents and the module views of modules 2 and 22 print through
    // their browser.
    const IPageDocument* doc = GetDocument();
    if (!doc || !HasChildWindow())
        return nullptr;
    const BOOL web = doc->GetKind() == URL_HTTP || doc->GetKind() == URL_HTTP2;
    const BOOL browserModule = doc->IsModuleDoc() && (doc->GetModuleNo() == 2 || doc->GetModuleNo() == 22);
    return web || browserModule ? dynamic_cast<IBrowserViewWnd*>(m_pChild) : nullptr;
}

IFixedPageView* CqvView::FixedPageChild() const
{
    // the fixed-page views of modules 2 and 22 print through their browser control
    const IPageDocument* doc = GetDocument();
    if (!doc || !HasChildWindow() || !doc->IsModuleDoc() || (doc->GetModuleNo() != 2 && doc->GetModuleNo() != 22))
        return nullptr;
    return dynamic_cast<IFixedPageView*>(m_pChild);
}

CPaneWnd* CqvView::ActivePagePane() const
{
    auto* page = dynamic_cast<CPageViewWnd*>(m_pChild);
    return page && page->GetSafeHwnd() ? page->GetActivePane() : nullptr;
}

BOOL CqvView::ShowsZoomedPane() const
{
    auto* page = dynamic_cast<CPageViewWnd*>(m_pChild);
    return page && page->GetSafeHwnd() && page->IsCurrentSplitZoomed();
}

// The answer comes from the page record of the document, not from the pane's window, so it does
// not depend on the child being there.
BOOL CqvView::ActivePaneIsNews() const
{
    const IPageDocument* doc = GetDocument();
    CPageRecord* page = doc && doc->IsPageDoc() ? doc->GetPageInfo() : nullptr;
    const CPaneRecord* pane = page ? page->GetActivePaneRecord(page->GetActiveArea()) : nullptr;
    return pane && pane->GetModeNo() == kNewsMode;
}

BOOL CqvView::NewsPrintsItself() const
{
    return ActivePaneIsNews() && (m_nPrintMode == 3 || ShowsZoomedPane());
}

// Relies on m_nPrintMode already holding the new choice. Afterwards the mode goes back to 1, so
// the selection does not carry over to the next print.
BOOL CqvView::PrintNewsItself()
{
    if (!NewsPrintsItself())
        return FALSE;
    if (CPaneWnd* pane = ActivePagePane())
        pane->PrintOwnContent();
    m_nPrintMode = 1;
    return TRUE;
}

// Turns m_nPrintMode into dialog flags. The zoom test has to come before that, as it forces mode
// 3, which then selects the PD_SELECTION button.
void CqvView::SetUpPrintDialog(CQVPrintDialog& dlg)
{
    const IPageDocument* doc = GetDocument();
    dlg.m_pd.Flags |= PD_ENABLEPRINTTEMPLATE | PD_RETURNDC;
    dlg.m_pd.lpPrintTemplateName = MAKEINTRESOURCE(kPrintTemplate);
    dlg.m_pd.nFromPage = dlg.m_pd.nToPage = dlg.m_pd.nMinPage = 1;
    dlg.m_pd.nMaxPage = 0xFFFF;
    // A zoomed pane prints alone: the selection, without page numbers or
    // the all-pages choice.
    if (ShowsZoomedPane()) {
        m_nPrintMode = 3;
        dlg.m_pd.Flags |= PD_NOPAGENUMS;
        dlg.m_bRangeEnabled = FALSE;
    }
    // The dialog opens on the range chosen last.
    dlg.m_pd.Flags &= ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION);
    if (m_nPrintMode == 2)
        dlg.m_pd.Flags |= PD_PAGENUMS;
    else if (m_nPrintMode == 3)
        dlg.m_pd.Flags |= PD_SELECTION;
    if (doc && (doc->IsPageDoc() || doc->IsModuleDoc()))
        dlg.m_pd.Flags |= PD_NOPAGENUMS;
    if (doc && doc->IsModuleDoc())
        dlg.m_pd.Flags |= PD_NOSELECTION;
    // A news pane prints its selection in its own orientation.
    if (ActivePaneIsNews())
        dlg.m_bOrientForSelection = FALSE;
}

// Returns kPrintChosen together with a printer DC that the caller must delete; without phDC the DC
// is deleted here. In the other cases *phDC stays null, so callers may test it. Cancelling the
// dialog sets the mode to 0, and a dialog that yields no DC counts as cancelled.
int CqvView::AskPrintMode(HDC* phDC, CWnd* pOwner)
{
    if (phDC)
        *phDC = nullptr;
    CQVPrintDialog dlg(FALSE, TRUE, PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE | PD_NOPAGENUMS, pOwner ? pOwner : this);
    SetUpPrintDialog(dlg);
    // The dialog works on the application's printer settings and leaves
    // its choices there (orientation included).
    PRINTDLG app{};
    app.lStructSize = sizeof app;
    if (win32::print::AppPrinterDefaults(&app)) {
        dlg.m_pd.hDevNames = app.hDevNames;
        dlg.m_pd.hDevMode = app.hDevMode;
    }
    if (dlg.DoModal() != IDOK) {
        m_nPrintMode = 0;
        return kPrintCancelled;  // the dialog deletes a DC it made
    }
    // The selection outranks the page range, and whatever is neither counts as the whole page.
    // PrintNewsItself below tests this value.
    m_nPrintMode = dlg.PrintSelection() ? 3 : dlg.PrintRange() ? 2 : 1;
    HDC hdc = dlg.m_pd.hDC;
    // Taking the handle out of the dialog keeps it from deleting the DC that is passed on.
    dlg.m_pd.hDC = nullptr;
    // A news pane asked for its selection, or shown zoomed, prints itself.
    if (PrintNewsItself()) {
        if (hdc)
            ::DeleteDC(hdc);
        return kPrintedItself;
    }
    if (!hdc)
        return kPrintCancelled;
    if (phDC)
        *phDC = hdc;  // the caller's now
    else
        ::DeleteDC(hdc);
    return kPrintChosen;
}

// Both a cancelled dialog and a news pane that has printed itself end the method early; in either
// case there is no DC to free.
void CqvView::OnFilePrint()
{
    CSingleDBChecker checker;
    if (!CanPrintNow() || !checker.Check(this))
        return;
    m_bPreview = FALSE;
    if (!PrintsItself()) {
        if (auto* html = BrowserChild())
            html->Print();
        else if (auto* page = FixedPageChild())
            page->PrintPage();
        return;
    }
    HDC hdc = nullptr;
    if (AskPrintMode(&hdc) != kPrintChosen)
        return;
    CDC* dc = CDC::FromHandle(hdc);
    CPrintInfo info;
    info.SetMaxPage(1);
    CWnd* main = GetMainFrame();
    // The main frame is locked while the job runs, so that its windows cannot be used in the
    // middle of printing, and is released again after OnEndPrinting.
    if (main)
        main->EnableWindow(FALSE);
    OnBeginPrinting(dc, &info);
    const CString title = GetDocument() ? GetDocument()->AsDocument()->GetTitle() : CString();
    // DOCINFO holds a bare pointer into title, so title has to live until the job is over.
    DOCINFO di{sizeof(DOCINFO), title.GetString(), nullptr, nullptr, 0};
    win32::print::PrintJobCallbacks callbacks;
    // The page limit is read from info afresh for each page, so a change made while printing is
    // taken into account here.
    callbacks.preparePage = [&info](HDC, UINT page) { return page <= info.GetMaxPage(); };
    callbacks.printPage = [&](HDC h, UINT page) {
        info.m_nCurPage = page;
        OnPrint(CDC::FromHandle(h), &info);
    };
    {
        // Windows that print themselves read it (IsInPrintPreview) while the job runs.
        m_bPrinting = TRUE;
        // The guard clears the flag when the block is left, by an exception as well.
        struct PrintingFlag {
            BOOL& flag;
            ~PrintingFlag() { flag = FALSE; }
        } printing{m_bPrinting};
        win32::print::RunPrintJob(hdc, di, 1, info.GetMaxPage(), callbacks);
    }
    OnEndPrinting(dc, &info);
    if (main)
        main->EnableWindow(TRUE);
    ::DeleteDC(hdc);
}

void CqvView::OnFilePrintPreview()
{
    CSingleDBChecker checker;
    if (!CanPrintNow() || !checker.Check(this))
        return;
    if (!PreviewsItself()) {
        if (auto* html = BrowserChild())
            html->PrintPreview();
        else if (auto* page = FixedPageChild())
            page->PreviewPage();
        return;
    }
    // A news pane that prints itself previews its own pages.
    if (NewsPrintsItself()) {
        if (CPaneWnd* pane = ActivePagePane())
            pane->PreviewOwnContent();
        m_nPrintMode = 1;
        return;
    }
    delete m_pPreviewState;
    // Allocated on the heap because DoPrintPreview returns while the preview is still open. The
    // state must last until OnEndPrintPreview, so a local object would be gone too soon.
    m_pPreviewState = new CPrintPreviewState;
    m_bPreview = TRUE;
    IViewPrintHost* host = GetPrintHost();
    CWnd* main = GetMainFrame();
    // The override covers just the call that builds the preview and is lifted whether or not it
    // succeeds.
    if (host)
        host->SetAppMainWndOverride(main);
    const BOOL ok = DoPrintPreview(8436, this, RUNTIME_CLASS(CQVPreviewView), m_pPreviewState);
    if (host)
        host->SetAppMainWndOverride(nullptr);
    // On failure OnEndPrintPreview is not relied on, so the flag and the state are reset here, and
    // the main frame's preview state has not been changed yet.
    if (!ok) {
        m_bPreview = FALSE;
        delete m_pPreviewState;
        m_pPreviewState = nullptr;
        ShowMessageId(this, 61705);
        return;
    }
    if (main && host)
        host->SetMainFramePreviewState(FALSE);
}

void CqvView::OnSize(UINT nType, int cx, int cy)
{
    Default();
    if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0)
        return;
    CWnd* main = GetMainFrame();
    IViewPrintHost* host = GetPrintHost();
    if (HasChildWindow()) {
        const IPageDocument* doc = GetDocument();
        const BOOL tabs = doc && doc->IsPageDoc() && doc->GetPageSet() && doc->GetPageSet()->m_nShowTab;
        // With a border of 2 an 800 by 600 view places the child at (0, 2) with 798 by 596 pixels.
        // Layout mode 2 drops the border even when tabs are shown.
        const int b = tabs && !(host && host->GetMainFrameLayoutMode() == 2) ? 2 : 0;
        m_pChild->SetWindowPos(nullptr, 0, b, cx - b, cy - 2 * b, SWP_NOACTIVATE | SWP_NOZORDER);
    }
    if (main && main->GetSafeHwnd())
        main->PostMessage(kMsgMainViewResized, 0, 0);
}

void CqvView::OnSetFocus(CWnd*)
{
    if (HasChildWindow())
        m_pChild->SendMessage(WM_SETFOCUS, 0, 0);
}

// TRUE tells Windows that the background is done, so nothing is filled in before OnDraw paints,
// which avoids flicker.
BOOL CqvView::OnEraseBkgnd(CDC*) { return TRUE; }

void CqvView::OnDestroy()
{
    // The child deletes itself with its window, so the pointer is cleared at once and later
    // messages find no child.
    if (HasChildWindow())
        m_pChild->DestroyWindow();
    m_pChild = nullptr;
    CView::OnDestroy();
}

LRESULT CqvView::OnViewSymbol(WPARAM wParam, LPARAM lParam)
{
    return HasChildWindow() ? m_pChild->SendMessage(kMsgViewSymbol, wParam, lParam) : 0;
}

LRESULT CqvView::OnViewSymbolList(WPARAM wParam, LPARAM lParam)
{
    if (!HasChildWindow() || !m_pChild->IsKindOf(CRuntimeClass::FromName("CPageViewWnd")))
        return 0;
    return m_pChild->SendMessage(kMsgViewSymbolList, wParam, lParam);
}

void CqvView::OnFrameActivate(BOOL bActivate)
{
    if (!HasChildWindow())
        return;
    // The two branches mirror each other: the child is told before it is shown, and hidden before
    // it is told that the frame is inactive.
    if (bActivate) {
        m_pChild->OnFrameActivate(TRUE);
        m_pChild->ShowWindow(SW_SHOW);
    } else {
        m_pChild->ShowWindow(SW_HIDE);
        m_pChild->OnFrameActivate(FALSE);
    }
}

// Module documents are decided by their number alone, even without a child window. For other kinds
// the child must exist and is asked.
BOOL CqvView::CanTakeSymbol(LPCSTR lpszSymbol, int)
{
    const IPageDocument* doc = GetDocument();
    if (!doc)
        return FALSE;
    if (doc->IsModuleDoc()) {
        const int module = doc->GetModuleNo();
        return module == 7 || module == 15 || module == 16;
    }
    if (!HasChildWindow())
        return FALSE;
    // A local copy, so that changes AcceptTypedSymbol makes to the text do not reach the caller; a
    // null pointer becomes an empty symbol.
    CString symbol = lpszSymbol ? lpszSymbol : "";
    switch (doc->GetKind()) {
    case URL_PAGE:
        // The page view's active pane decides.
        if (auto* page = dynamic_cast<CPageViewWnd*>(m_pChild))
            return page->AcceptTypedSymbol(&symbol, TRUE);
        return FALSE;
    case URL_HTTP:
    case URL_HTTP_F10:
    case URL_HTTP2:
        // A browser view takes the symbols it knows (an F10 profile any).
        if (auto* html = dynamic_cast<IBrowserViewWnd*>(m_pChild))
            return html->IsKnownSymbol(symbol);
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL CqvView::CanTypeSymbol()
{
    return HasChildWindow() && m_pChild->CanTypeSymbol(FALSE);
}

BOOL CqvView::InterpretSymbolText(CMainFrame*, CString&)
{
    // No view rewrites the typed text: the main frame looks it up as typed.
    return TRUE;
}

BOOL CqvView::CanPrintNow() const
{
    const IViewPrintHost* host = GetPrintHost();
    return m_bPrintAllowed && !(host && host->GetMainFrameLayoutMode() == 2);
}

// Listed modules are settled by number, whatever kind the document has. Unlisted ones fall through
// to the test that rules out web pages.
BOOL CqvView::CanSaveBitmap() const
{
    const IPageDocument* doc = GetDocument();
    if (!m_bPrintAllowed || !doc)
        return FALSE;
    if (doc->IsModuleDoc()) {
        switch (doc->GetModuleNo()) {
        case 0: case 3: case 4: case 5: case 6: case 15: return TRUE;
        case 2: case 22: case 23: return FALSE;
        default: break;
        }
    }
    return doc->GetKind() != URL_HTTP && doc->GetKind() != URL_HTTP2;
}

void CqvView::OnUpdatePrint(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bPrintAllowed); }
void CqvView::OnUpdateSaveBitmap(CCmdUI* pCmdUI) { pCmdUI->Enable(CanSaveBitmap()); }

// Draws the child into a memory bitmap with the same PrintContent call that printing uses, then
// writes it to the chosen file.
void CqvView::OnSaveBitmap()
{
    CSingleDBChecker checker;
    const IPageDocument* doc = GetDocument();
    if (!doc || doc->IsWebDoc() || !CanPrintNow() || !checker.Check(this))
        return;
    CString filter;
    filter.LoadString(47258);
    CQVImageFileDialog dlg(FALSE, "Bmp", "*.bmp", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXTENSIONDIFFERENT,
                           filter.IsEmpty() ? "Bitmap (*.bmp)|*.bmp||" : filter.GetString(), 1, this);
    CString folder;
    IViewPrintHost* host = GetPrintHost();
    if (host)
        folder = host->GetLastDirectory();
    // The dialog keeps only the pointer, so folder must stay alive and unchanged until DoModal
    // returns.
    if (!folder.IsEmpty())
        dlg.m_ofn.lpstrInitialDir = folder.GetString();
    if (dlg.DoModal() != IDOK)
        return;
    CString path = dlg.GetPathName();
    if (path.IsEmpty())
        return;
    // The extension is added and not exchanged: "chart" becomes "chart.bmp", and "chart.png"
    // becomes "chart.png.bmp".
    if (path.GetLength() < 4 || path.Right(4).CompareNoCase(".bmp") != 0)
        path += ".bmp";
    CClientDC client(this);
    CDC mem;
    if (!mem.CreateCompatibleDC(&client)) {
        ShowMessageId(this, 35075);
        return;
    }
    mem.SetMapMode(client.GetMapMode());
    // The whole view (choice 1) or the active pane's window (choice 2).
    const int choice = dlg.GetChoice();
    CRect rect;
    GetClientRect(&rect);
    if (choice == 2)
        if (auto* page = dynamic_cast<CPageViewWnd*>(m_pChild))
            if (CWnd* pane = page->GetActivePane(); pane && pane->GetSafeHwnd()) {
                CRect window;
                pane->GetWindowRect(&window);
                rect.SetRect(0, 0, window.Width(), window.Height());
                // a pane showing a whole document gives its picture's size
                CSize whole;
                // The larger of window and picture wins in each direction: a pane of 400 by 300
                // with a picture of 350 by 1200 gives 400 by 1200.
                if (auto* paneWnd = dynamic_cast<CPaneWnd*>(pane); paneWnd && paneWnd->GetPictureSize(&whole))
                    rect.SetRect(0, 0, std::max<int>(rect.Width(), whole.cx), std::max<int>(rect.Height(), whole.cy));
            }
    CBitmap bitmap;
    // Made compatible with the client DC, because a new memory DC holds a monochrome bitmap and
    // would yield a black and white picture.
    if (!bitmap.CreateCompatibleBitmap(&client, rect.Width(), rect.Height())) {
        ShowMessageId(this, 35076);
        return;
    }
    CBitmap* old = mem.SelectObject(&bitmap);
    // A new bitmap has undefined contents, so parts the child does not paint would show as rubbish
    // without this fill.
    mem.FillSolidRect(rect, RGB(255, 255, 255));
    // Choice 2 maps to print mode 3, the selection, and other choices to mode 1. There is no print
    // job, hence no CPrintInfo.
    if (HasChildWindow())
        m_pChild->PrintContent(&mem, choice == 2 ? 3 : 1, 0, nullptr);
    // The bitmap is taken out of the DC before saving, since GDI does not allow its bits to be
    // read reliably while it is selected.
    mem.SelectObject(old);
    if (!SaveDIB(path, &bitmap)) {
        CString text;
        text.Format(CStrUtil::LoadResourceString(kStrBitmapNotSaved).GetString(), path.GetString());
        ShowMessageStr(this, text, MB_ICONEXCLAMATION);
        return;
    }
    // Either kind of slash can end the folder part: "C:\pics\a.bmp" has its last one at 7, which
    // leaves "C:\pics". This is reached only after a successful save.
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    if (slash > 0)
        if (host)
            host->SetLastDirectory(path.Left(slash));
}
