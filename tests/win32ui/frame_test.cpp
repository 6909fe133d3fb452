// Frames, documents, views and templates: creation through the template and
// the CCreateContext, command routing order, command-update disabling (menus,
// idle-time updates of bars), and MDI child frames.
#include "ui_fixture.h"

namespace {

Recorder* g_route = nullptr;
constexpr UINT ID_PROBE = 900;      // every target has an update handler that passes on
constexpr UINT ID_DOC_ONLY = 901;   // handled by the document only
constexpr UINT ID_DISABLED = 902;   // the view disables it; the application handles it
constexpr UINT ID_NO_HANDLER = 903; // nobody handles it
constexpr UINT ID_CHECKED = 904;    // the frame checks it
int g_appRuns = 0;

#define PROBE_UPDATE(cls, name)                      \
    void OnUpdateProbe(CCmdUI* ui) {                 \
        if (g_route) g_route->Add(name);             \
        ui->ContinueRouting();                       \
    }

class CRouteDoc : public CDocument {
    DECLARE_DYNCREATE(CRouteDoc)
public:
    static int s_alive;
    CRouteDoc() { ++s_alive; }
    ~CRouteDoc() override { --s_alive; }
    PROBE_UPDATE(CRouteDoc, "doc")
    void OnDocOnly() {
        if (g_route) g_route->Add("doc-command");
    }
    DECLARE_MESSAGE_MAP()
};
int CRouteDoc::s_alive = 0;
IMPLEMENT_DYNCREATE(CRouteDoc, CDocument)
BEGIN_MESSAGE_MAP(CRouteDoc, CDocument)
    ON_UPDATE_COMMAND_UI(ID_PROBE, OnUpdateProbe)
    ON_COMMAND(ID_DOC_ONLY, OnDocOnly)
END_MESSAGE_MAP()

class CRouteView : public CView {
    DECLARE_DYNCREATE(CRouteView)
public:
    static int s_initialUpdates;
    void OnDraw(CDC* pDC) override { pDC->FillSolidRect(0, 0, 10, 10, RGB(0, 128, 0)); }
    void OnInitialUpdate() override {
        ++s_initialUpdates;
        CView::OnInitialUpdate();
    }
    PROBE_UPDATE(CRouteView, "view")
    void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
int CRouteView::s_initialUpdates = 0;
IMPLEMENT_DYNCREATE(CRouteView, CView)
BEGIN_MESSAGE_MAP(CRouteView, CView)
    ON_UPDATE_COMMAND_UI(ID_PROBE, OnUpdateProbe)
    ON_UPDATE_COMMAND_UI(ID_DISABLED, OnUpdateDisabled)
END_MESSAGE_MAP()

class CRouteFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CRouteFrame)
public:
    PROBE_UPDATE(CRouteFrame, "frame")
    void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRouteFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CRouteFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(ID_PROBE, OnUpdateProbe)
    ON_UPDATE_COMMAND_UI(ID_CHECKED, OnUpdateChecked)
END_MESSAGE_MAP()

class CRouteTemplate : public CSingleDocTemplate {
public:
    using CSingleDocTemplate::CSingleDocTemplate;
    PROBE_UPDATE(CRouteTemplate, "template")
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRouteTemplate, CSingleDocTemplate)
    ON_UPDATE_COMMAND_UI(ID_PROBE, OnUpdateProbe)
END_MESSAGE_MAP()

class CRouteApp : public CWinApp {
public:
    CRouteApp() : CWinApp("RouteTest") {}
    PROBE_UPDATE(CRouteApp, "app")
    void OnDisabledCommand() { ++g_appRuns; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRouteApp, CWinApp)
    ON_UPDATE_COMMAND_UI(ID_PROBE, OnUpdateProbe)
    ON_COMMAND(ID_DISABLED, OnDisabledCommand)
END_MESSAGE_MAP()

// A bar-like child window that updates its state at idle time from the frame's
// command routing, as the command bars do.
class CIdleBar : public CWnd {
public:
    UINT id = ID_NO_HANDLER;
    LRESULT OnIdleUpdate(WPARAM, LPARAM) {
        CCmdUI state;
        state.m_nID = id;
        state.m_pOther = this;
        state.DoUpdate(GetParentFrame(), TRUE);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CIdleBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

} // namespace

class Frames : public UiTest {};

TEST_F(Frames, TemplateCreatesDocumentFrameAndViewAndRoutesCommands) {
    CRouteApp app;
    auto* tmpl = new CRouteTemplate(0, RUNTIME_CLASS(CRouteDoc), RUNTIME_CLASS(CRouteFrame), RUNTIME_CLASS(CRouteView));
    app.AddDocTemplate(tmpl);
    CRouteView::s_initialUpdates = 0;
    CDocument* doc = tmpl->OpenDocumentFile(nullptr);
    ASSERT_TRUE(doc);
    EXPECT_EQ(CRouteView::s_initialUpdates, 1);
    EXPECT_EQ(doc->GetTitle(), "Untitled");
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = doc->GetNextView(pos);
    ASSERT_TRUE(view);
    EXPECT_EQ(pos, nullptr);
    CFrameWnd* frame = view->GetParentFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    app.m_pMainWnd = frame;

    // Update routing order: the frame hands the command to its view, the view
    // to its document, the document to its template, then the frame itself,
    // then the application.
    Recorder rec;
    g_route = &rec;
    CCmdUI probe;
    probe.m_nID = ID_PROBE;
    EXPECT_FALSE(probe.DoUpdate(frame, FALSE));
    EXPECT_EQ(rec.Joined(), "view,doc,template,frame,app");
    rec.events.clear();

    // A command sent to the frame reaches the document's handler.
    frame->SendMessage(WM_COMMAND, ID_DOC_ONLY, 0);
    EXPECT_EQ(rec.Joined(), "doc-command");
    // A menu command that its update handler disables is not carried out.
    g_appRuns = 0;
    frame->SendMessage(WM_COMMAND, ID_DISABLED, 0);
    EXPECT_EQ(g_appRuns, 0);
    g_route = nullptr;

    // The view fills the frame's client area.
    CRect fc, vr;
    frame->GetClientRect(&fc);
    view->GetWindowRect(&vr);
    frame->ScreenToClient(&vr);
    EXPECT_EQ(vr, fc);

    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(CRouteDoc::s_alive, 0);  // closing the main frame closed the document
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // the main window's end quits
}

TEST_F(Frames, MenuPopupsAreUpdatedAndItemsWithoutHandlersDisabled) {
    CRouteApp app;
    auto* tmpl = new CRouteTemplate(0, RUNTIME_CLASS(CRouteDoc), RUNTIME_CLASS(CRouteFrame), RUNTIME_CLASS(CRouteView));
    app.AddDocTemplate(tmpl);
    CDocument* doc = tmpl->OpenDocumentFile(nullptr);
    ASSERT_TRUE(doc);
    POSITION pos = doc->GetFirstViewPosition();
    CFrameWnd* frame = doc->GetNextView(pos)->GetParentFrame();
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, ID_DOC_ONLY, "Doc");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, ID_NO_HANDLER, "Nobody");
    popup.AppendMenu(MF_STRING, ID_DISABLED, "Disabled");
    popup.AppendMenu(MF_STRING, ID_CHECKED, "Checked");
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);
    EXPECT_EQ(popup.GetMenuState(ID_DOC_ONLY, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(popup.GetMenuState(ID_NO_HANDLER, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(popup.GetMenuState(ID_DISABLED, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(popup.GetMenuState(ID_CHECKED, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    frame->m_bAutoMenuEnable = FALSE;
    popup.EnableMenuItem(ID_NO_HANDLER, MF_ENABLED);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);
    EXPECT_EQ(popup.GetMenuState(ID_NO_HANDLER, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // Idle-time updates reach the bars of visible frames.
    frame->ShowWindow(SW_SHOW);
    CIdleBar bar;
    ASSERT_TRUE(bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 1234));
    EXPECT_TRUE(bar.IsWindowEnabled());
    EXPECT_TRUE(app.OnIdle(0));
    EXPECT_FALSE(bar.IsWindowEnabled());
    bar.id = ID_DOC_ONLY;
    app.OnIdle(0);
    EXPECT_TRUE(bar.IsWindowEnabled());
    bar.DestroyWindow();
    frame->DestroyWindow();
}

// ----------------------------------------------------------------------------
// MDI

namespace {

class CTestMDIChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTestMDIChild)
public:
    static CCreateContext* s_seenContext;
    int OnCreate(LPCREATESTRUCT cs) {
        auto* mcs = static_cast<MDICREATESTRUCT*>(cs->lpCreateParams);
        s_seenContext = reinterpret_cast<CCreateContext*>(mcs->lParam);
        return CMDIChildWnd::OnCreate(cs);
    }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        cs.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
        return CMDIChildWnd::PreCreateWindow(cs);
    }
    void ActivateFrame(int) override { CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED); }
    DECLARE_MESSAGE_MAP()
};
CCreateContext* CTestMDIChild::s_seenContext = nullptr;
IMPLEMENT_DYNCREATE(CTestMDIChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CTestMDIChild, CMDIChildWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

} // namespace

TEST_F(Frames, MdiChildFramesAreCreatedMaximizedAndActivated) {
    CRouteApp app;
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(0, WS_OVERLAPPEDWINDOW));
    app.m_pMainWnd = main;
    main->MoveWindow(0, 0, 640, 480);
    ASSERT_TRUE(main->m_hWndMDIClient);
    auto* tmpl = new CMultiDocTemplate(0, RUNTIME_CLASS(CRouteDoc), RUNTIME_CLASS(CTestMDIChild), RUNTIME_CLASS(CRouteView));
    app.AddDocTemplate(tmpl);

    CTestMDIChild::s_seenContext = nullptr;
    CDocument* d1 = tmpl->OpenDocumentFile(nullptr);
    ASSERT_TRUE(d1);
    EXPECT_NE(CTestMDIChild::s_seenContext, nullptr);  // the context came through the MDI create parameters
    CDocument* d2 = tmpl->OpenDocumentFile(nullptr);
    ASSERT_TRUE(d2);
    EXPECT_EQ(d2->GetTitle(), "Untitled2");
    BOOL maximized = FALSE;
    CMDIChildWnd* active = main->MDIGetActive(&maximized);
    ASSERT_TRUE(active);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(active->GetActiveDocument(), d2);
    CRect client, childClient;
    ::GetClientRect(main->m_hWndMDIClient, &client);
    active->GetClientRect(&childClient);
    EXPECT_EQ(childClient.Size(), client.Size());  // maximised: the client fills the MDI client

    // Commands go to the active child's view and document first.
    Recorder rec;
    g_route = &rec;
    main->SendMessage(WM_COMMAND, ID_DOC_ONLY, 0);
    EXPECT_EQ(rec.Joined(), "doc-command");
    g_route = nullptr;

    // Closing the active child activates the other one; its document goes with it.
    int alive = CRouteDoc::s_alive;
    active->SendMessage(WM_CLOSE);
    EXPECT_EQ(CRouteDoc::s_alive, alive - 1);
    CMDIChildWnd* now = main->MDIGetActive();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->GetActiveDocument(), d1);
    main->SendMessage(WM_CLOSE);
    EXPECT_EQ(CRouteDoc::s_alive, 0);
    win32ui::PumpPendingMessages();
    MSG msg;
    PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}
