// Page view: symbols and lists carried to the panes of a page by link
// group, multi-sync areas and the page's shared symbol across tabs.
#include "pages/pagelayout.h"
#include "pages/pagerecord.h"
#include "pages/pagesetrecord.h"
#include "pages/pagesplitwnd.h"
#include "pages/pageviewwnd.h"
#include "pages/paneframe.h"
#include "pages/panerecord.h"
#include "pages/panewnd.h"
#include "pages/modedata.h"

#include "app/appwnd.h"
#include "app/qvdoc.h"
#include "app/qvview.h"
#include "common/colorset.h"
#include "common/stockmgr.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMode = 12;

// Settings that keep a symbol and a list; `tag` names the pane in the log.
class CSymModeData : public CModeData {
public:
    explicit CSymModeData(std::string t) : CModeData(kMode), tag(std::move(t)) {}
    BOOL HasListID() const override { return TRUE; }
    CListID* GetListID(int) override { return &list; }
    void SetListID(CListID& id) override { list = id; }
    BOOL GetSymbol(CString& out) const override
    {
        out = symbol;
        return !symbol.IsEmpty();
    }
    BOOL SetSymbol(const CString& text, BOOL, BOOL testOnly) override
    {
        if (text.IsEmpty())
            return FALSE;
        if (!testOnly)
            symbol = text;
        return TRUE;
    }
    BOOL IsSymbolLocked() const override { return locked; }
    std::string tag;
    CString symbol;
    CListID list;
    BOOL locked = FALSE;
};

// Every message a pane receives, as "tag:601:text".
std::vector<std::string> g_log;

class CLogPane : public CPaneWnd {
    DECLARE_DYNCREATE(CLogPane)
public:
    std::string Tag() const
    {
        auto* data = dynamic_cast<CSymModeData*>(GetCurrentModeData());
        return data ? data->tag : "?";
    }
    LRESULT OnSymbol(WPARAM wParam, LPARAM)
    {
        const char* text = reinterpret_cast<const char*>(wParam);
        g_log.push_back(Tag() + ":601:" + (text ? text : ""));
        if (CModeData* data = GetCurrentModeData())
            data->SetSymbol(text ? text : "", TRUE, FALSE);
        return 0;
    }
    LRESULT OnBroadcast(WPARAM wParam, LPARAM)
    {
        const char* text = reinterpret_cast<const char*>(wParam);
        g_log.push_back(Tag() + ":60D:" + (text ? text : ""));
        return 0;
    }
    LRESULT OnList(WPARAM wParam, LPARAM)
    {
        auto* list = reinterpret_cast<CListID*>(wParam);
        g_log.push_back(Tag() + ":602:" + (list ? list->ToString().GetString() : ""));
        return 7;
    }

protected:
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CLogPane, CPaneWnd)

BEGIN_MESSAGE_MAP(CLogPane, CPaneWnd)
    ON_MESSAGE(kMsgPageSymbol, OnSymbol)
    ON_MESSAGE(kMsgPageSymbolList, OnList)
    ON_MESSAGE(kMsgPageBroadcastSymbol, OnBroadcast)
END_MESSAGE_MAP()

CColorSet* g_scheme = nullptr;

int SchemeOfTestWindows(CWnd*, CColorSet** out)
{
    *out = g_scheme;
    return g_scheme ? 1 : 0;
}

// A pane record of the test mode.
CPaneRecord* Pane(int syncID)
{
    auto* record = new CPaneRecord;
    record->SetModeNo(kMode);
    record->SetSyncID(syncID);
    return record;
}

// The document's copy of a page makes its settings from the mode table:
// give every pane record of the opened page its tagged settings,
// "<tab name><area>" and a "b" for an area's second tab.
void TagPanes(CPageRecord* page)
{
    for (int i = 0; i < kMaxPageAreas; ++i) {
        CPaneAreaRecord* area = page->GetArea(i);
        if (!area)
            continue;
        for (size_t k = 0; k < area->m_panes.size(); ++k) {
            const std::string tag = page->GetName().GetString() + std::to_string(i) + (k ? "b" : "");
            area->m_panes[k]->AddModeData(new CSymModeData(tag), kMode);
        }
    }
}

// A tab of `columns` x 1 areas; area i holds one pane "<name><i>" in group
// syncIDs[i].
CPageRecord* Tab(const char* name, const std::vector<int>& syncIDs)
{
    const int columns = static_cast<int>(syncIDs.size());
    CPageLayout layout;
    layout.SetSize(1000, 1000);
    layout.SetPaneCount(columns);
    const int w = 1000 / columns;
    for (int c = 0; c < columns; ++c)
        layout.SetPaneRect(c, CRect(c * w + 1, 1, (c + 1) * w - 1, 999));
    auto* page = new CPageRecord;
    page->InitFromLayout(layout);
    page->SetName(name);
    for (int c = 0; c < columns; ++c) {
        CPaneRecord* record = page->GetActivePaneRecord(c);
        record->SetModeNo(kMode);
        record->SetSyncID(syncIDs[static_cast<size_t>(c)]);
    }
    return page;
}

CSymModeData* DataOf(CPaneRecord* record) { return dynamic_cast<CSymModeData*>(record->GetCurrentModeData()); }

class PageSymbolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        CColorSet::LoadPresets(kColorSetResourceId);
        scheme = std::make_unique<CColorSet>();
        scheme->SelectPreset(0);
        g_scheme = scheme.get();
        savedHooks = GetAppWndHooks();
        CAppWndHooks hooks = savedHooks;
        hooks.colorSetOfWindow = &SchemeOfTestWindows;
        SetAppWndHooks(hooks);
        CPaneFrame::SetPaneClassOf(kMode, RUNTIME_CLASS(CLogPane));
        g_log.clear();
        host = new CFrameWnd;
        ASSERT_TRUE(host->Create(nullptr, "page", WS_OVERLAPPEDWINDOW, CRect(0, 0, 840, 640)));
    }
    void TearDown() override
    {
        if (host && ::IsWindow(host->GetSafeHwnd()))
            host->DestroyWindow();
        win32ui::PumpPendingMessages();
        doc.reset();
        CPaneFrame::SetPaneClassOf(kMode, nullptr);
        SetAppWndHooks(savedHooks);
        g_scheme = nullptr;
    }
    CPageViewWnd* Open(const CPageSetRecord& set)
    {
        doc = std::make_unique<CqvDoc>();
        doc->m_bAutoDelete = FALSE;
        EXPECT_TRUE(doc->ReplaceWithPageSet(set));
        CCreateContext ctx;
        ctx.m_pCurrentDoc = doc.get();
        view = new CqvView;
        EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), host,
                                 AFX_IDW_PANE_FIRST, &ctx));
        for (int t = 0; t < doc->GetPageSet()->GetPageCount(); ++t)
            TagPanes(doc->GetPageSet()->GetPage(t));
        view->OnInitialUpdate();
        win32ui::PumpPendingMessages();
        g_log.clear();
        return dynamic_cast<CPageViewWnd*>(view->GetChildWnd());
    }
    CPageRecord* Page(int tab) const { return doc->GetPageSet()->GetPage(tab); }
    LRESULT SendSymbol(UINT message, const char* symbol, LPARAM lParam = 0)
    {
        return view->SendMessage(message, reinterpret_cast<WPARAM>(symbol), lParam);
    }

    sorvik::test::TempHome home;
    std::unique_ptr<CColorSet> scheme;
    CAppWndHooks savedHooks;
    CFrameWnd* host = nullptr;
    CqvView* view = nullptr;
    std::unique_ptr<CqvDoc> doc;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(PageSymbolTest, ASymbolReachesTheActivePaneAndItsGroup)
{
    struct Case {
        std::vector<int> groups;  // of areas 0-3
        int active;               // the active area
        Log got;
    };
    const std::vector<Case> cases = {
        {{2, 2, -1, 2}, 0, {"A0:601:2330.TW", "A1:601:2330.TW", "A3:601:2330.TW"}},
        {{2, 2, -1, 2}, 2, {"A2:601:2330.TW"}},  // no group: only itself
        {{1, 2, 1, 2}, 1, {"A1:601:2330.TW", "A3:601:2330.TW"}},
        {{-1, -1, -1, -1}, 3, {"A3:601:2330.TW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        CPageSetRecord set;
        set.AddPage(-1, Tab("A", c.groups));
        set.m_nActive = 0;
        CPageViewWnd* pv = Open(set);
        ASSERT_TRUE(pv);
        ASSERT_EQ(pv->GetFrameCount(), 4);
        pv->SetActiveFrame(c.active, TRUE);
        g_log.clear();
        EXPECT_EQ(SendSymbol(kMsgPageSymbol, "2330.TW"), 1);
        EXPECT_EQ(g_log, c.got);
        // The view of the document passes the message on to the page.
        g_log.clear();
        EXPECT_EQ(view->SendMessage(kMsgViewSymbol, reinterpret_cast<WPARAM>("2317.TW"), 0), 1);
        EXPECT_EQ(g_log.size(), c.got.size());
        view->DestroyWindow();
        win32ui::PumpPendingMessages();
    }
}

TEST_F(PageSymbolTest, AMultiSyncAreaStoresTheSymbolInItsHiddenTabs)
{
    CPageSetRecord set;
    CPageRecord* tab = Tab("A", {4, -1, 4});
    // Area 2 has a second tab in the same group; it shows its first tab.
    tab->GetArea(2)->m_panes.push_back(Pane(4));
    tab->GetArea(2)->m_bMultiSync = TRUE;
    set.AddPage(-1, tab);
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    EXPECT_EQ(SendSymbol(kMsgPageSymbol, "2454.TW"), 1);
    EXPECT_EQ(g_log, (Log{"A0:601:2454.TW", "A2:601:2454.TW"}));
    CPaneAreaRecord* area = Page(0)->GetArea(2);
    EXPECT_EQ(DataOf(area->m_panes[1])->symbol, "2454.TW");
    EXPECT_EQ(area->m_strCaption, "2454.TW");
    // The unlinked area kept its own symbol.
    EXPECT_TRUE(DataOf(Page(0)->GetActivePaneRecord(1))->symbol.IsEmpty());
}

TEST_F(PageSymbolTest, BroadcastReachesEveryArea)
{
    struct Case {
        LPARAM lParam;
        Log got;
        const char* hidden;  // what the hidden tab of the multi-sync area keeps
    };
    const std::vector<Case> cases = {
        {0, {"A0:601:1101.TW", "A1:601:1101.TW", "A2:601:1101.TW"}, "1101.TW"},
        {1, {"A0:60D:1101.TW", "A1:60D:1101.TW", "A2:60D:1101.TW"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lParam);
        CPageSetRecord set;
        CPageRecord* tab = Tab("A", {-1, 3, -1});
        tab->GetArea(2)->m_panes.push_back(Pane(-1));
        tab->GetArea(2)->m_bMultiSync = TRUE;
        // A hidden tab of a plain area gets nothing.
        tab->GetArea(0)->m_panes.push_back(Pane(-1));
        set.AddPage(-1, tab);
        set.m_nActive = 0;
        CPageViewWnd* pv = Open(set);
        ASSERT_TRUE(pv);
        // The main frame sends it to its active page view.
        EXPECT_EQ(pv->SendMessage(kMsgPageBroadcastSymbol, reinterpret_cast<WPARAM>("1101.TW"), c.lParam), 1);
        EXPECT_EQ(g_log, c.got);
        EXPECT_EQ(DataOf(Page(0)->GetArea(2)->m_panes[1])->symbol, c.hidden);
        EXPECT_TRUE(DataOf(Page(0)->GetArea(0)->m_panes[1])->symbol.IsEmpty());
        view->DestroyWindow();
        win32ui::PumpPendingMessages();
    }
}

TEST_F(PageSymbolTest, ASharedSymbolReachesTheOtherTabs)
{
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {-1, -1}));
    set.AddPage(-1, Tab("B", {5, -1, 5}));
    set.AddPage(-1, Tab("C", {-1, -1}));
    set.m_nActive = 0;
    set.m_nShowTab = 1;
    set.m_nSyncSymbol = 1;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    DataOf(Page(1)->GetActivePaneRecord(2))->locked = TRUE;
    ASSERT_FALSE(pv->GetSplit(1)->IsBuilt());
    EXPECT_EQ(SendSymbol(kMsgPageSymbol, "2330.TW"), 1);
    EXPECT_EQ(g_log, (Log{"A0:601:2330.TW"}));
    // Tab B (never shown): the active area's group takes it, a locked
    // symbol stays; tab C: only its active area's pane.
    EXPECT_EQ(DataOf(Page(1)->GetActivePaneRecord(0))->symbol, "2330.TW");
    EXPECT_TRUE(DataOf(Page(1)->GetActivePaneRecord(1))->symbol.IsEmpty());
    EXPECT_TRUE(DataOf(Page(1)->GetActivePaneRecord(2))->symbol.IsEmpty());
    EXPECT_EQ(DataOf(Page(2)->GetActivePaneRecord(0))->symbol, "2330.TW");
    EXPECT_TRUE(DataOf(Page(2)->GetActivePaneRecord(1))->symbol.IsEmpty());

    // Once built, tab B's active area and its group follow by message.
    ASSERT_TRUE(pv->SwitchTab(0, 1));
    ASSERT_TRUE(pv->SwitchTab(1, 0));
    g_log.clear();
    EXPECT_EQ(SendSymbol(kMsgPageSymbol, "2317.TW"), 1);
    EXPECT_EQ(g_log, (Log{"A0:601:2317.TW", "B0:601:2317.TW", "B2:601:2317.TW"}));

    // Without the shared symbol the other tabs keep theirs.
    doc->GetPageSet()->m_nSyncSymbol = 0;
    g_log.clear();
    EXPECT_EQ(SendSymbol(kMsgPageSymbol, "1101.TW"), 1);
    EXPECT_EQ(g_log, (Log{"A0:601:1101.TW"}));
    EXPECT_EQ(DataOf(Page(2)->GetActivePaneRecord(0))->symbol, "2317.TW");
}

TEST_F(PageSymbolTest, AListGoesToTheActivePaneAndItsGroup)
{
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {6, 6, -1}));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    CListID list(2, "TSE23");
    // Without the quote service the list cannot be read: the active pane
    // still has it, and the result is 0.
    ASSERT_FALSE(g_pStockMgr);
    EXPECT_EQ(view->SendMessage(kMsgPageSymbolList, reinterpret_cast<WPARAM>(&list), 0), 0);
    EXPECT_EQ(g_log, (Log{"A0:602:2,TSE23"}));
    g_log.clear();
    pv->BroadcastSymbolList(pv->GetFrame(0)->GetActivePane(), 6, reinterpret_cast<WPARAM>(&list));
    EXPECT_EQ(g_log, (Log{"A1:602:2,TSE23"}));
    g_log.clear();
    pv->BroadcastSymbolList(nullptr, -1, reinterpret_cast<WPARAM>(&list));
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(pv->ActivePaneHasLink());
    // A page that is not a typed system page never opens a symbol page.
    EXPECT_FALSE(pv->OpenSymbolPage("2330.TW", ""));
}
