// Page view: tabs built the first time they are shown, the active area, and
// the split layout's bar drags with their undo, refused on locked pages.
#include "pages/records/pagelayout.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/pagesplitwnd.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneactivator.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"
#include "pages/modes/barmodedata.h"
#include "pages/modes/modedata.h"
#include "pages/view/unassignedpanewnd.h"

#include "common/base/appwnd.h"
#include "pages/records/pageurl.h"
#include "app/doc/qvdoc.h"
#include "pages/view/qvview.h"
#include "common/base/qvcpathmgr.h"
#include "qvrcfile/qvrcfile.h"
#include "common/paint/colorset.h"
#include "dizi/multidoctabctrl.h"
#include "dizi/qvsplitwnd.h"
#include "qvcommon/qvcommon.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

CColorSet* g_viewScheme = nullptr;

int ViewSchemeOfTestWindows(CWnd*, CColorSet** out)
{
    *out = g_viewScheme;
    return g_viewScheme ? 1 : 0;
}

// A page tab of `columns` x `rows` areas, each holding one pane without a mode.
CPageRecord* GridTab(const char* name, int columns, int rows)
{
    CPageLayout layout;
    layout.SetSize(1000, 1000);
    layout.SetPaneCount(columns * rows);
    const int w = 1000 / columns, h = 1000 / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            layout.SetPaneRect(r * columns + c, CRect(c * w + (c ? 1 : 1), r * h + 1, (c + 1) * w - 1,
                                                      (r + 1) * h - 1));
    auto* page = new CPageRecord;
    page->InitFromLayout(layout);
    page->SetName(name);
    return page;
}

class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        CColorSet::LoadPresets(kColorSetResourceId);
        scheme = std::make_unique<CColorSet>();
        scheme->SelectPreset(0);  // the main frame's default
        g_viewScheme = scheme.get();
        savedHooks = GetAppWndHooks();
        CAppWndHooks hooks = savedHooks;
        hooks.colorSetOfWindow = &ViewSchemeOfTestWindows;
        SetAppWndHooks(hooks);
        host = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(host->Create(nullptr, "page", WS_OVERLAPPEDWINDOW, CRect(0, 0, 840, 640)));
    }
    void TearDown() override
    {
        if (host && ::IsWindow(host->GetSafeHwnd()))
            host->DestroyWindow();
        win32ui::PumpPendingMessages();
        doc.reset();
        SetAppWndHooks(savedHooks);
        g_viewScheme = nullptr;
    }

    // Opens the page set in a document view as the program does.
    CPageViewWnd* Open(const CPageSetRecord& set, const char* address = nullptr)
    {
        doc = std::make_unique<CqvDoc>();
        doc->m_bAutoDelete = FALSE;
        EXPECT_TRUE(doc->ReplaceWithPageSet(set));
        if (address) {
            CPageUrl url;
            EXPECT_TRUE(url.Parse(address));
            doc->RestoreAddress(url, 0);
        }
        CCreateContext ctx;
        ctx.m_pCurrentDoc = doc.get();
        view = new CqvView;
        EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), host,
                                 AFX_IDW_PANE_FIRST, &ctx));
        view->OnInitialUpdate();
        win32ui::PumpPendingMessages();
        return dynamic_cast<CPageViewWnd*>(view->GetChildWnd());
    }

    static CRect RectOf(CWnd* wnd, CWnd* in)
    {
        CRect r;
        wnd->GetWindowRect(&r);
        in->ScreenToClient(&r);
        return r;
    }
    // The areas' rectangles in the split, as the windows stand.
    static std::vector<CRect> Layout(CPageSplitWnd* split)
    {
        std::vector<CRect> out;
        for (int i = 0; i < split->GetAreaCount(); ++i)
            out.push_back(RectOf(split->GetAreaWnd(i), split));
        return out;
    }
    // Drags the bar right of area 0 by `dx` pixels with the mouse.
    static void Drag(CPageSplitWnd* split, int dx)
    {
        const CRect left = RectOf(split->GetAreaWnd(0), split);
        const CRect right = RectOf(split->GetAreaWnd(1), split);
        const int x = (left.right + right.left) / 2, y = left.top + 20;
        split->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        split->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + dx, y));
        split->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x + dx, y));
    }

    sorvik::test::TempHome home;
    std::unique_ptr<CColorSet> scheme;
    CAppWndHooks savedHooks;
    CFrameWnd* host = nullptr;
    CqvView* view = nullptr;
    std::unique_ptr<CqvDoc> doc;
};

// Settings that keep every parameter text a page address gives them.
class CParamsModeData : public CModeData {
public:
    CParamsModeData() : CModeData(12) {}
    void ApplyCommandText(const CString& text, int flag) override
    {
        got.push_back(std::string(text.GetString()) + "/" + std::to_string(flag));
    }
    CListID* GetListID(int) override { return hasList ? &list : nullptr; }
    void SetListID(CListID& id) override
    {
        list = id;
        hasList = true;
    }
    BOOL HasListID() const override { return hasList; }
    std::vector<std::string> got;
    CListID list;
    bool hasList = false;
};

// Gives every pane record of a tab a parameter-keeping settings record, the
// SyncIDs given area by area.
std::vector<CParamsModeData*> KeepParams(CPageRecord* page, const std::vector<int>& syncIDs)
{
    std::vector<CParamsModeData*> out;
    for (int i = 0; i < page->GetAreaCount(); ++i) {
        CPaneRecord* record = page->GetActivePaneRecord(i);
        auto* data = new CParamsModeData;
        record->SetModeNo(12);
        record->AddModeData(data, 12);
        record->SetSyncID(syncIDs[static_cast<size_t>(i)]);
        out.push_back(data);
    }
    return out;
}

} // namespace

// A pane that keeps the texts and values the page view hands it.
class CHandOverPane : public CUnassignedPaneWnd {
    DECLARE_DYNCREATE(CHandOverPane)
public:
    int HandlePageText(const char* text) override
    {
        texts.emplace_back(text ? text : "");
        return 7;
    }
    void TakePageValue(int* value) override { values.push_back(value ? *value : -1); }
    static std::vector<std::string> texts;
    static std::vector<int> values;
};
IMPLEMENT_DYNCREATE(CHandOverPane, CUnassignedPaneWnd)
std::vector<std::string> CHandOverPane::texts;
std::vector<int> CHandOverPane::values;

TEST_F(PageViewTest, TheActivePaneTakesTextsAndValuesAndAClearedDocumentMarksEveryPane)
{
    CRuntimeClass* saved = CPaneFrame::ClassOfMode(12);
    CPaneFrame::SetPaneClassOf(12, RUNTIME_CLASS(CHandOverPane));
    CHandOverPane::texts.clear();
    CHandOverPane::values.clear();
    CPageSetRecord set;
    CPageRecord* tab = GridTab("A", 2, 1);
    KeepParams(tab, {-1, -1});
    set.AddPage(-1, tab);
    set.AddPage(-1, GridTab("B", 2, 1));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    ASSERT_TRUE(pv->GetActivePane() && pv->GetActivePane()->IsKindOf(RUNTIME_CLASS(CHandOverPane)));
    EXPECT_EQ(pv->HandleText("2330.TW", 0), 7);
    int value = 42;
    EXPECT_EQ(pv->HandleValueRef(&value, 0), 0);
    EXPECT_EQ(CHandOverPane::texts, std::vector<std::string>{"2330.TW"});
    EXPECT_EQ(CHandOverPane::values, std::vector<int>{42});
    // The list text is the list of the active pane record's settings.
    CString text;
    CListID list;
    ASSERT_TRUE(list.FromString("1,7"));
    CPaneRecord* active = pv->GetActiveFrame()->GetActivePaneRecord();
    ASSERT_TRUE(active && active->GetCurrentModeData());
    active->GetCurrentModeData()->SetListID(list);
    EXPECT_TRUE(pv->GetModeText(text, 0));
    EXPECT_EQ(std::string(text.GetString()), std::string(list.ToString().GetString()));
    EXPECT_NE(std::string(text.GetString()), "0,");
    // Clearing the document marks the panes of every built tab.
    ASSERT_TRUE(pv->SwitchTab(0, 1));
    EXPECT_TRUE(pv->OnDocumentClearing(TRUE));
    int marked = 0;
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < pv->GetSplit(t)->GetAreaCount(); ++i)
            if (auto* frame = dynamic_cast<CPaneFrame*>(pv->GetSplit(t)->GetAreaWnd(i)))
                for (int k = 0; k < frame->GetPaneCount(); ++k)
                    marked += frame->GetPaneWnd(k)->IsRepaintPending() ? 1 : 0;
    EXPECT_EQ(marked, 4);
    CPaneFrame::SetPaneClassOf(12, saved);
}

TEST_F(PageViewTest, TabsAreBuiltTheFirstTimeTheyAreShown)
{
    CPageSetRecord set;
    for (const char* name : {"A", "B", "C", "D"})
        set.AddPage(-1, GridTab(name, 2, 1));
    set.m_nActive = 1;
    set.m_nShowTab = 1;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    ASSERT_EQ(pv->GetSplitCount(), 4);
    EXPECT_EQ(pv->GetCurrentTab(), 1);
    const auto built = [&] {
        std::string s;
        for (int t = 0; t < 4; ++t)
            s += pv->GetSplit(t)->IsBuilt() ? char('0' + pv->GetSplit(t)->GetAreaCount()) : '-';
        return s;
    };
    EXPECT_EQ(built(), "-2--");
    ASSERT_TRUE(pv->GetActiveFrame());
    CPaneFrame* first = pv->GetFrame(0);
    ASSERT_TRUE(first && first->GetActivePane());
    EXPECT_TRUE(first->GetActivePane()->IsReady());
    // The strip and its separator come first when the page shows its tabs.
    EXPECT_EQ(pv->GetSplitRect().left, kPageTabStripWidth + kPageTabSeparator);
    EXPECT_EQ(RectOf(pv->GetCurrentSplit(), pv).left, 28);

    ASSERT_TRUE(pv->SwitchTab(1, 3));
    EXPECT_EQ(built(), "-2-2");
    EXPECT_EQ(doc->GetPageSet()->m_nActive, 3);
    EXPECT_FALSE(pv->GetSplit(1)->IsWindowVisible());
    EXPECT_TRUE(pv->GetFrame(1)->GetActivePane()->IsReady());
    ASSERT_TRUE(pv->SwitchTab(3, 0));
    EXPECT_EQ(built(), "22-2");
    // Back to a tab already built: the same areas, not made again.
    ASSERT_TRUE(pv->SwitchTab(0, 1));
    EXPECT_EQ(pv->GetFrame(0), first);
    EXPECT_EQ(built(), "22-2");
    EXPECT_FALSE(pv->SwitchTab(1, 4));
    EXPECT_EQ(pv->GetCurrentTab(), 1);
    // A click on the strip's third tab shows it.
    CMultiDocTabCtrl* strip = pv->GetTabStrip();
    const CPoint at = strip->GetItemRect(2).CenterPoint();
    strip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    strip->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(pv->GetCurrentTab(), 2);
    EXPECT_EQ(built(), "2222");
    EXPECT_EQ(doc->GetModifiedLevel(), 2) << "another tab shown from the strip changes the page";
    // The strip telling of the tab already shown changes nothing.
    doc->SetPageModified(0, FALSE, TRUE);
    pv->SendMessage(CMultiDocTabCtrl::kTabSelChanged, 2, 1);
    EXPECT_EQ(pv->GetCurrentTab(), 2);
    EXPECT_EQ(doc->GetModifiedLevel(), 0);
    // A page of several tabs keeps its strip: only a one-tab page switches it.
    pv->SendMessage(WM_COMMAND, kCmdPageShowTabs, 0);
    EXPECT_EQ(doc->GetPageSet()->m_nShowTab, 1);
}

TEST_F(PageViewTest, FramesByIndexAndTheActiveArea)
{
    CPageSetRecord set;
    set.AddPage(-1, GridTab("A", 2, 1));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    EXPECT_EQ(pv->GetSplitRect().left, 0);  // no tab strip
    ASSERT_EQ(pv->GetFrameCount(), 2);
    for (int index : {-1, 2, 31, 32})
        EXPECT_FALSE(pv->GetFrame(index)) << index;
    CPaneFrame* second = pv->GetFrame(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(pv->GetFrameIndex(second), 1);
    EXPECT_EQ(pv->GetActiveFrame(), pv->GetFrame(0));
    EXPECT_FALSE(pv->SetActiveFrame(0, FALSE));  // already active: nothing changes
    EXPECT_EQ(doc->GetModifiedLevel(), 0);
    EXPECT_TRUE(pv->ActivateFrameWindow(second));
    EXPECT_EQ(pv->GetActiveFrame(), second);
    EXPECT_EQ(doc->GetPageInfo()->GetActiveArea(), 1);
    EXPECT_EQ(doc->GetModifiedLevel(), 1);
    EXPECT_TRUE(pv->ActivatePaneFrame(pv->GetFrame(0)->GetActivePane()));
    EXPECT_EQ(pv->GetActiveFrame(), pv->GetFrame(0));
    // The holder a pane builds before its context menu brings the pane's area forward.
    EXPECT_FALSE(CPaneActivator(nullptr).IsValid());
    CPaneActivator activator(second->GetActivePane());
    EXPECT_TRUE(activator.IsValid());
    EXPECT_EQ(activator.GetPageView(), pv);
    EXPECT_EQ(pv->GetActiveFrame(), second);
    // The area records know their frames.
    EXPECT_EQ(doc->GetPageInfo()->FindAreaByFrame(second), doc->GetPageInfo()->GetArea(1));
}

TEST_F(PageViewTest, ElevenDragsThenElevenUndos)
{
    CPageSetRecord set;
    set.AddPage(-1, GridTab("A", 2, 1));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    CPageSplitWnd* split = pv->GetCurrentSplit();
    std::vector<std::vector<CRect>> before;
    for (int i = 0; i < 11; ++i) {
        before.push_back(Layout(split));
        Drag(split, 6);
        ASSERT_NE(Layout(split), before.back()) << "drag " << i;
    }
    const std::vector<CRect> last = Layout(split);
    EXPECT_EQ(split->GetUndoDepth(), kMaxLayoutUndo);
    // The saved page follows the layout.
    EXPECT_EQ(doc->GetPageInfo()->GetActivePaneRecord(0)->GetRect(), last[0]);
    EXPECT_EQ(doc->GetModifiedLevel(), 2);
    for (int u = 0; u < 10; ++u) {
        ASSERT_TRUE(pv->CanUndoLayout());
        split->UndoLayout();
        EXPECT_EQ(Layout(split), before[static_cast<size_t>(10 - u)]) << "undo " << u;
    }
    // The layout from before the first drag was dropped with the eleventh.
    EXPECT_FALSE(pv->CanUndoLayout());
    const std::vector<CRect> now = Layout(split);
    split->UndoLayout();
    EXPECT_EQ(Layout(split), now);
    EXPECT_EQ(doc->GetPageInfo()->GetActivePaneRecord(0)->GetRect(), before[1][0]);
}

TEST_F(PageViewTest, UndoAfterANewDragForgetsTheUndoneLayout)
{
    CPageSetRecord set;
    set.AddPage(-1, GridTab("A", 2, 1));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    CPageSplitWnd* split = pv->GetCurrentSplit();
    const auto l0 = Layout(split);
    Drag(split, 8);
    const auto l1 = Layout(split);
    Drag(split, 8);
    split->UndoLayout();
    EXPECT_EQ(Layout(split), l1);
    Drag(split, -20);
    EXPECT_NE(Layout(split), l1);
    // The first undo gives the layout from before the third drag, the second
    // the one from before the first: the undone second drag is gone.
    split->UndoLayout();
    EXPECT_EQ(Layout(split), l1);
    split->UndoLayout();
    EXPECT_EQ(Layout(split), l0);
    split->UndoLayout();
    EXPECT_EQ(Layout(split), l0);
    EXPECT_FALSE(split->CanUndoLayout());
}

// A pane finds the frame it is made in, directly or further up; one asked
// before its window is made finds it once made.
TEST_F(PageViewTest, PanesFindTheFrameTheyAreMadeIn)
{
    CPageSetRecord set;
    set.AddPage(-1, GridTab("A", 2, 1));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    CPaneFrame* first = pv->GetFrame(0);
    CPaneFrame* second = pv->GetFrame(1);
    ASSERT_TRUE(first && second);
    CWnd between;
    ASSERT_TRUE(between.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 100, 100), second, 0x7701));
    auto* direct = new CUnassignedPaneWnd;   // panes delete themselves with their windows
    auto* deeper = new CUnassignedPaneWnd;
    EXPECT_FALSE(direct->GetPaneFrame()) << "no window yet";
    ASSERT_TRUE(direct->CWnd::Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 50, 50), first, 0x7702));
    ASSERT_TRUE(deeper->CWnd::Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 50, 50), &between, 0x7703));
    for (int ask = 0; ask < 2; ++ask) {   // found, then kept
        EXPECT_EQ(direct->GetPaneFrame(), first);
        EXPECT_EQ(deeper->GetPaneFrame(), second);
        EXPECT_EQ(first->GetActivePaneWnd()->GetPaneFrame(), first);
    }
    direct->DestroyWindow();
    deeper->DestroyWindow();
    between.DestroyWindow();
}

// A pane's page is dragging its bar from the button press until the drag
// ends, whichever way it ends.
TEST_F(PageViewTest, PanesSeeTheBarDragFromPressToItsEnd)
{
    struct Case {
        const char* name;
        int end;   // 0 button up, 1 capture taken away, 2 the view closed
    } cases[] = {{"button up", 0}, {"capture lost", 1}, {"view closed", 2}};
    for (const Case& c : cases) {
        CPageSetRecord set;
        set.AddPage(-1, GridTab("A", 2, 1));
        set.m_nActive = 0;
        CPageViewWnd* pv = Open(set);
        ASSERT_TRUE(pv) << c.name;
        CPageSplitWnd* split = pv->GetCurrentSplit();
        CPaneWnd* pane = pv->GetFrame(1)->GetActivePaneWnd();
        ASSERT_TRUE(pane) << c.name;
        EXPECT_FALSE(pane->GetPageSplitState()) << c.name;
        EXPECT_FALSE(CQVSplitWnd::AnyTracking()) << c.name;
        const CRect left = RectOf(split->GetAreaWnd(0), split);
        const CRect right = RectOf(split->GetAreaWnd(1), split);
        const int x = (left.right + right.left) / 2, y = left.top + 20;
        split->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        EXPECT_TRUE(pane->GetPageSplitState()) << c.name;
        split->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 5, y));
        EXPECT_TRUE(pane->GetPageSplitState()) << c.name;
        if (c.end == 0) {
            split->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x + 5, y));
            EXPECT_FALSE(pane->GetPageSplitState()) << c.name;
        } else if (c.end == 1) {
            host->SetCapture();
            EXPECT_FALSE(pane->GetPageSplitState()) << c.name;
            ::ReleaseCapture();
        }
        view->DestroyWindow();
        doc.reset();
        EXPECT_FALSE(CQVSplitWnd::AnyTracking()) << c.name;
    }
}

TEST_F(PageViewTest, LockedOrZoomedPageIgnoresDrags)
{
    struct Case {
        const char* name;
        int lock;
        bool zoom;
    } cases[] = {{"locked", 1, false}, {"zoomed", 0, true}, {"locked and zoomed", 1, true}};
    for (const Case& c : cases) {
        CPageSetRecord set;
        set.AddPage(-1, GridTab("A", 2, 1));
        set.m_nActive = 0;
        set.m_nLock = c.lock;
        CPageViewWnd* pv = Open(set);
        ASSERT_TRUE(pv) << c.name;
        CPageSplitWnd* split = pv->GetCurrentSplit();
        const auto areas = Layout(split);
        if (c.zoom) {
            split->ZoomPane(pv->GetFrame(0), TRUE);
            EXPECT_TRUE(split->IsZoomed());
            EXPECT_FALSE(pv->GetFrame(1)->IsWindowVisible());
            split->ZoomPane(pv->GetFrame(0), FALSE);  // back where it was
            EXPECT_EQ(Layout(split), areas) << c.name;
            split->ZoomPane(pv->GetFrame(0), TRUE);
        }
        const auto shown = Layout(split);
        Drag(split, 30);
        EXPECT_EQ(Layout(split), shown) << c.name;
        EXPECT_FALSE(split->CanUndoLayout()) << c.name;
        EXPECT_EQ(split->IsTracking(), 0) << c.name;
        view->DestroyWindow();
        doc.reset();
    }
}

// A two-tab page split 2 x 2. With SORVIK_PAGE_PICTURE set, the view is also
// drawn into that PNG file for a look.
TEST_F(PageViewTest, TwoTabPageSplitTwoByTwo)
{
    CPageSetRecord set;
    set.AddPage(-1, GridTab("\xE5\x8F\xB0\xE8\x82\xA1", 2, 2));        // 台股
    set.AddPage(-1, GridTab("\xE6\x9C\x9F\xE8\xB2\xA8", 2, 2));        // 期貨
    set.m_nActive = 0;
    set.m_nShowTab = 1;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    host->ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    CPageSplitWnd* split = pv->GetCurrentSplit();
    ASSERT_EQ(split->GetAreaCount(), 4);
    const auto areas = Layout(split);
    // Four quarters: two columns and two rows that meet.
    EXPECT_EQ(areas[0].top, areas[1].top);
    EXPECT_EQ(areas[0].left, areas[2].left);
    EXPECT_LT(areas[0].right, areas[1].left);
    EXPECT_LT(areas[0].bottom, areas[2].top);
    EXPECT_EQ(pv->GetTabStrip()->GetItemCount(), 2);
    EXPECT_EQ(pv->GetTabStripRect().Width(), kPageTabStripWidth);
    if (const char* path = std::getenv("SORVIK_PAGE_PICTURE")) {
        pv->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(view->GetSafeHwnd(), path));
    }
}

TEST_F(PageViewTest, SplittingAnAreaDropsTheUndoSnapshots)
{
    CPageSetRecord set;
    set.AddPage(-1, GridTab("A", 2, 1));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    CPageSplitWnd* split = pv->GetCurrentSplit();
    Drag(split, 10);
    ASSERT_TRUE(split->CanUndoLayout());
    // The snapshot names two areas; after the split there are three.
    auto* pane = new CPaneRecord;
    ASSERT_TRUE(doc->GetPageInfo()->InsertArea(-1, pane));
    ASSERT_TRUE(split->Split(1, 1, doc->GetPageInfo()->GetAreaPaneList(2)));
    EXPECT_EQ(split->GetAreaCount(), 3);
    EXPECT_FALSE(split->CanUndoLayout());
    split->UndoLayout();  // nothing to undo, nothing moved to a stale rectangle
    EXPECT_EQ(split->GetAreaCount(), 3);
    EXPECT_EQ(doc->GetPageInfo()->GetActivePaneRecord(2), pane);
    EXPECT_EQ(doc->GetPageInfo()->GetActivePaneRecord(2)->GetRect(), RectOf(split->GetAreaWnd(2), split));
}

TEST_F(PageViewTest, TabKeysCycleTheAreasUnlessOneIsZoomed)
{
    CPageSetRecord set;
    set.AddPage(-1, GridTab("A", 2, 2));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    const auto press = [&](UINT key) {
        MSG msg{pv->GetSafeHwnd(), WM_KEYDOWN, key, 0, 0, {0, 0}};
        return pv->PreTranslateMessage(&msg);
    };
    std::string visited;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(press(VK_TAB));
        visited += char('0' + pv->GetFrameIndex(pv->GetActiveFrame()));
    }
    EXPECT_EQ(visited, "12301");  // forward, wrapping after the last area
    pv->GetCurrentSplit()->ZoomPane(pv->GetActiveFrame(), TRUE);
    EXPECT_FALSE(press(VK_TAB));
    EXPECT_EQ(pv->GetFrameIndex(pv->GetActiveFrame()), 1);
}

TEST_F(PageViewTest, AnAreaThatCannotBeMadeLeavesTheTabUnbuilt)
{
    // The window class given for mode 17 makes no pane window: its area's
    // frame is refused, and with it the tab; the areas made before it go too.
    CPaneFrame::SetPaneClassOf(17, RUNTIME_CLASS(CBarModeData));
    CPageSetRecord set;
    CPageRecord* tab = GridTab("A", 2, 1);
    tab->GetActivePaneRecord(1)->SetModeNo(17);
    set.AddPage(-1, tab);
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    CPaneFrame::SetPaneClassOf(17, nullptr);
    ASSERT_TRUE(pv);
    EXPECT_FALSE(pv->GetCurrentSplit()->IsBuilt());
    EXPECT_EQ(pv->GetFrameCount(), 0);
    EXPECT_FALSE(pv->GetActiveFrame());
    EXPECT_FALSE(pv->GetFrame(0));
}

TEST_F(PageViewTest, APaneOfAModeWithoutWindowShowsUnassignedAndKeepsItsMode)
{
    // Mode 17 (the trade pane of a page) has no pane window in this
    // program: the area shows the unassigned pane and the page is built;
    // the record keeps mode 17.
    CPageSetRecord set;
    CPageRecord* tab = GridTab("A", 2, 1);
    tab->GetActivePaneRecord(1)->SetModeNo(17);
    set.AddPage(-1, tab);
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    EXPECT_TRUE(pv->GetCurrentSplit()->IsBuilt());
    EXPECT_EQ(pv->GetFrameCount(), 2);
    ASSERT_TRUE(pv->GetFrame(1));
    CPaneWnd* pane = pv->GetFrame(1)->GetActivePane();
    ASSERT_TRUE(pane);
    EXPECT_TRUE(pane->IsKindOf(RUNTIME_CLASS(CUnassignedPaneWnd)));
    EXPECT_EQ(tab->GetActivePaneRecord(1)->GetModeNo(), 17);
}

TEST_F(PageViewTest, AddressParametersReachThePanesOfTheTab)
{
    struct Case {
        const char* params;
        int tab;                      // the tab opened
        std::vector<int> syncIDs;     // areas of tab 1
        const char* content;          // page rule content of tab 1
        std::vector<std::string> got; // what the areas of tab 1 receive, "-" nothing
    };
    const std::vector<Case> cases = {
        {"PageTab,1;2330.TW", 1, {-1, -1}, "", {"2330.TW/1", "2330.TW/1"}},
        {"2330.TW|2,TSE;x=1;PageTab,1", 1, {-1, -1}, "", {"2330.TW|2,TSE;x=1/1", "2330.TW|2,TSE;x=1/1"}},
        // The active area's group decides who follows.
        {"PageTab,1;2317.TW", 1, {3, -1}, "", {"2317.TW/1", "-"}},
        {"PageTab,1;2317.TW", 1, {-1, 3}, "", {"2317.TW/1", "2317.TW/1"}},
        // Only the tab opened takes them, and not on a page that refuses them.
        {"2330.TW", 0, {-1, -1}, "", {"-", "-"}},
        {"PageTab,1;2330.TW", 1, {-1, -1}, "SyncType:NoInitParam", {"-", "-"}},
        // An address opened without a symbol, or a tab that is not there.
        {"PageTab,1;[SORVIK.SYMBOL]", 1, {-1, -1}, "", {"-", "-"}},
        {"PageTab,7;2330.TW", 0, {-1, -1}, "", {"-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        CPageSetRecord set;
        set.AddPage(-1, GridTab("A", 2, 1));
        set.AddPage(-1, GridTab("B", 2, 1));
        set.m_nActive = 0;
        set.m_nShowTab = 1;
        CPageViewWnd* pv = Open(set);
        ASSERT_TRUE(pv);
        CPageRecord* page = doc->GetPageSet()->GetPage(1);
        page->SetContent(c.content);
        const auto kept = KeepParams(page, c.syncIDs);
        CString params = c.params;
        pv->ApplyPageParams(params);
        EXPECT_EQ(pv->GetCurrentTab(), c.tab);
        EXPECT_EQ(doc->GetPageSet()->m_nActive, c.tab);
        EXPECT_EQ(pv->GetTabStrip()->GetCurSel(), c.tab);
        std::vector<std::string> got;
        for (CParamsModeData* data : kept)
            got.push_back(data->got.empty() ? "-" : data->got.front());
        EXPECT_EQ(got, c.got);
        view->DestroyWindow();
        win32ui::PumpPendingMessages();
    }
}

TEST_F(PageViewTest, AnAddressOpensItsTabWithTheSymbolInThePanes)
{
    CPageSetRecord set;
    set.AddPage(-1, GridTab("A", 2, 1));
    set.AddPage(-1, GridTab("B", 2, 1));
    set.m_nActive = 0;
    set.m_nShowTab = 1;
    CPageRecord* page = set.GetPage(1);
    // Tab 1 holds the second area's tab 1 for "PaneTab".
    page->GetArea(1)->m_bAssignTab = TRUE;
    auto* second = new CPaneRecord;
    page->GetArea(1)->m_panes.push_back(second);
    CPageViewWnd* pv = Open(set, "page://x.qvp?2330.TW;PageTab,1;PaneTab,1");
    ASSERT_TRUE(pv);
    EXPECT_EQ(pv->GetCurrentTab(), 1);
    EXPECT_TRUE(pv->GetSplit(1)->IsBuilt());
    EXPECT_FALSE(pv->GetSplit(0)->IsBuilt());
    EXPECT_EQ(doc->GetPageSet()->GetPage(1)->GetArea(1)->m_nActive, 1);
}

TEST_F(PageViewTest, SplitCommandsAddAreasWithinThePaneLimit)
{
    struct Case {
        UINT command;
        int panes;  // of the whole page before the split
        int areasAfter;
    };
    // The check counts one pane more than the split adds: a two-way split
    // needs 62 panes or fewer, a three-way split 61 or fewer.
    const std::vector<Case> cases = {
        {6109, 2, 3},  {6111, 2, 3},  {6110, 2, 4},  {6112, 2, 4},
        {6109, 62, 3}, {6109, 63, 2}, {6110, 61, 4}, {6110, 62, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " on a page of " + std::to_string(c.panes) + " panes");
        CPageSetRecord set;
        set.AddPage(-1, GridTab("A", 2, 1));
        // Filler tabs of one row of areas, at most 31 each.
        for (int rest = c.panes - 2; rest > 0; rest -= 31)
            set.AddPage(-1, GridTab("F", std::min(rest, 31), 1));
        set.m_nActive = 0;
        int shown = 0;
        QvMessageResponder saved = qvSetMessageResponder([&](const QvMessageBox&) {
            ++shown;
            return IDOK;
        });
        CPageViewWnd* pv = Open(set);
        ASSERT_TRUE(pv);
        host->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        pv->SetActiveFrame(0, TRUE);
        pv->SendMessage(WM_COMMAND, c.command, 0);
        qvSetMessageResponder(saved);
        CPageSplitWnd* split = pv->GetCurrentSplit();
        EXPECT_EQ(split->GetAreaCount(), c.areasAfter);
        EXPECT_EQ(doc->GetPageInfo()->GetAreaCount(), c.areasAfter) << "records and windows in step";
        EXPECT_EQ(shown, c.areasAfter == 2 ? 1 : 0) << "the pane limit is told";
        if (c.areasAfter > 2) {
            EXPECT_EQ(doc->GetModifiedLevel(), 2);
        }
        view->DestroyWindow();
        win32ui::PumpPendingMessages();
    }
}

TEST_F(PageViewTest, MergeAsksForAPaneWithAModeAndZoomAndLockFollowThePage)
{
    CPageSetRecord set;
    set.AddPage(-1, GridTab("A", 2, 1));
    set.m_nActive = 0;
    std::vector<std::string> texts;
    int answer = IDNO;
    QvMessageResponder saved = qvSetMessageResponder([&](const QvMessageBox& e) {
        texts.push_back(e.text);
        return answer;
    });
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    host->ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    CPageSplitWnd* split = pv->GetCurrentSplit();
    pv->SetActiveFrame(1, TRUE);

    // Zoom: the record keeps it; a second time ends it.
    pv->SendMessage(WM_COMMAND, kCmdPageZoomArea, 0);
    EXPECT_TRUE(split->IsZoomed());
    EXPECT_TRUE(doc->GetPageInfo()->GetZoom());
    // While zoomed nothing splits or merges.
    EXPECT_FALSE(pv->SplitActiveArea(0));
    EXPECT_FALSE(pv->MergeActiveArea());
    pv->SendMessage(WM_COMMAND, kCmdPageZoomArea, 0);
    EXPECT_FALSE(split->IsZoomed());
    EXPECT_FALSE(doc->GetPageInfo()->GetZoom());

    // A pane with a mode: merging asks, and No keeps both areas.
    pv->GetActiveFrame()->GetActivePaneRecord()->SetModeNo(12);
    pv->SendMessage(WM_COMMAND, kCmdPageMergeArea, 0);
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(split->GetAreaCount(), 2);
    answer = IDYES;
    pv->SendMessage(WM_COMMAND, kCmdPageMergeArea, 0);
    EXPECT_EQ(split->GetAreaCount(), 1);
    EXPECT_EQ(doc->GetPageInfo()->GetAreaCount(), 1);
    // One area: no zoom.
    EXPECT_FALSE(pv->CanZoom());

    // A locked page refuses splits; a system page cannot be unlocked by it.
    pv->SendMessage(WM_COMMAND, kCmdPageLock, 0);
    EXPECT_TRUE(pv->IsPageLocked());
    pv->SendMessage(WM_COMMAND, 6109, 0);
    EXPECT_EQ(split->GetAreaCount(), 1);
    pv->SendMessage(WM_COMMAND, kCmdPageLock, 0);
    EXPECT_FALSE(pv->IsPageLocked());
    doc->GetPageSet()->m_nSystem = 1;
    EXPECT_FALSE(pv->TogglePageLock());
    qvSetMessageResponder(saved);
}

TEST_F(PageViewTest, RestoringASystemPageGivesTheStoresDeliveredVersion)
{
    ASSERT_TRUE(GetQvcPathMgr().Init());
    const std::string data = std::string(GetQvcPathMgr().GetUserDataDir());
    ASSERT_TRUE(qvRCSetPath(data.c_str()));
    ASSERT_TRUE(qvRCFileInit("TW")) << qvRcGetLastError();
    constexpr const char* kName = "Quote\\Overview.qvp";
    std::string delivered;
    ASSERT_TRUE(qvRcLoadFile(kName, delivered));
    // The user's copy holds a change of the user's.
    {
        CqvDoc changed;
        ASSERT_TRUE(changed.OnNewDocument());
        changed.GetPageInfo()->GetActivePaneRecord(0)->SetModeNo(4);
        CString xml;
        ASSERT_TRUE(CqvDoc::WritePageXml(*changed.GetPageSet(), xml));
        const std::string bytes = CqvDoc::FileBytes(xml);
        ASSERT_TRUE(qvRcSaveSysFile(kName, bytes.data(), bytes.size()));
    }
    doc = std::make_unique<CqvDoc>();
    doc->m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc->OnOpenDocument("page://[SORVIK.RCFILE]\\Quote\\Overview.qvp"));
    ASSERT_TRUE(doc->IsSystemPage());
    CCreateContext ctx;
    ctx.m_pCurrentDoc = doc.get();
    view = new CqvView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), host, AFX_IDW_PANE_FIRST,
                             &ctx));
    view->OnInitialUpdate();
    auto* pv = dynamic_cast<CPageViewWnd*>(view->GetChildWnd());
    ASSERT_TRUE(pv);
    pv->SendMessage(WM_COMMAND, kCmdPageRestoreSystem, 0);
    std::string now;
    ASSERT_TRUE(qvRcLoadFile(kName, now));
    EXPECT_EQ(now, delivered);
    EXPECT_EQ(doc->GetModifiedLevel(), 0);
    EXPECT_NE(std::string(doc->GetUrlText().GetString()).find(";ReplaceCurNav"), std::string::npos);
    view->DestroyWindow();
    win32ui::PumpPendingMessages();
    doc.reset();
    qvRCFileFini();
}
