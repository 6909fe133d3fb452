// Page view: symbols and lists carried to the panes of a page by link
// group, multi-sync areas and the page's shared symbol across tabs.
#include "pages/records/pagelayout.h"
#include "app/mainframe/menuconfigservices.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/pagesplitwnd.h"
#include "pages/records/pagetrigger.h"
#include "pages/dialogs/savepagedlg.h"
#include "pages/dialogs/tabdialogs.h"
#include "dizi/qviconbutton.h"
#include "common/base/filenames.h"
#include "pages/view/msgwnd.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"
#include "pages/view/paneservices.h"
#include "pages/view/navigationview.h"
#include "trade/reports/quickreportmodedata.h"
#include "common/menu/menuconfig.h"
#include "common/menu/modulemap.h"
#include "pages/records/pageurl.h"
#include "common/paint/fontmgr.h"
#include "pages/dialogs/newpagedlg.h"
#include "pages/modes/modedata.h"
#include "common/base/sysparam.h"

#include "common/base/appwnd.h"
#include "pages/dialogs/pagefiledlg.h"
#include "common/base/qvcpathmgr.h"
#include "app/doc/qvdoc.h"
#include "pages/view/qvpreviewview.h"
#include "pages/view/qvview.h"
#include "dizi/multidoctabctrl.h"
#include "dizi/qvfolderlistctrl.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "qvcommon/qvcommon.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "win32/commctrl.h"
#include "win32/files.h"
#include "win32/dlg.h"
#include "win32/menu.h"
#include "win32/msgbox.h"
#include "win32/preview.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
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

// A test pane that paints a picture of its own: a dark field, a frame, a
// price line and its tag.
class CDrawPane : public CLogPane {
    DECLARE_DYNCREATE(CDrawPane)
public:
    void DrawContent(CDC* pDC, int) override
    {
        CRect r;
        GetClientRect(&r);
        pDC->FillSolidRect(&r, RGB(0, 0, 0));
        pDC->Draw3dRect(r.left + 4, r.top + 4, r.Width() - 8, r.Height() - 8, RGB(128, 128, 128),
                        RGB(128, 128, 128));
        CPen red(PS_SOLID, 1, RGB(255, 0, 0));
        CPen* old = pDC->SelectObject(&red);
        for (int i = 0; i < 8; ++i) {
            const int x = r.left + 10 + i * (r.Width() - 20) / 7;
            const int y = r.top + r.Height() / 2 + ((i % 3) - 1) * r.Height() / 6;
            if (i == 0)
                pDC->MoveTo(x, y);
            else
                pDC->LineTo(x, y);
        }
        pDC->SelectObject(old);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(255, 255, 0));
        const CString tag(Tag().c_str());
        pDC->TextOut(r.left + 10, r.top + 10, tag);
    }
};
IMPLEMENT_DYNCREATE(CDrawPane, CLogPane)

CColorSet* g_scheme = nullptr;

int SchemeOfTestWindows(CWnd*, CColorSet** out)
{
    *out = g_scheme;
    return g_scheme ? 1 : 0;
}

// A pane record of the test mode.
CPaneRecord* SyncPane(int syncID)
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
        RegisterProgramMenuServices();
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
        responder.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            asked.emplace_back(box.text);
            return answer;
        });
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
        CPaneFrame::SetPaneClassOf(kMode + 1, nullptr);
        responder.Restore();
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

    // Tab names on the strip, "|"-joined, with the current tab in brackets.
    std::string Strip(CPageViewWnd* pv) const
    {
        std::string out;
        CMultiDocTabCtrl* strip = pv->GetTabStrip();
        for (int i = 0; i < strip->GetItemCount(); ++i) {
            const std::string name = strip->GetItemText(i).GetString();
            out += (i ? "|" : "") + (i == pv->GetCurrentTab() ? "[" + name + "]" : name);
        }
        return out;
    }
    std::string Records() const
    {
        std::string out;
        const CPageSetRecord* set = doc->GetPageSet();
        for (int i = 0; i < set->m_nTabCount; ++i)
            out += (i ? "|" : "") + std::string(set->GetPage(i)->GetName().GetString());
        return out;
    }

    sorvik::test::TempHome home;
    std::unique_ptr<CColorSet> scheme;
    CAppWndHooks savedHooks;
    CFrameWnd* host = nullptr;
    CqvView* view = nullptr;
    std::unique_ptr<CqvDoc> doc;
    sorvik::test::ScopedResponder<QvMessageResponder> responder;
    std::vector<std::string> asked;
    int answer = IDOK;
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
    tab->GetArea(2)->m_panes.push_back(SyncPane(4));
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
        tab->GetArea(2)->m_panes.push_back(SyncPane(-1));
        tab->GetArea(2)->m_bMultiSync = TRUE;
        // A hidden tab of a plain area gets nothing.
        tab->GetArea(0)->m_panes.push_back(SyncPane(-1));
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

TEST_F(PageSymbolTest, InsertingAndDeletingTabsKeepsRecordsSplitsAndStripInStep)
{
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {-1, -1}));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    EXPECT_EQ(doc->GetPageSet()->m_nShowTab, 0);
    // A second tab turns the strip on; the new tab is current and built.
    pv->SendMessage(WM_COMMAND, kCmdPageInsertTab, 0);
    const CPageSetRecord* ps = doc->GetPageSet();
    ASSERT_EQ(ps->m_nTabCount, 2);
    EXPECT_EQ(pv->GetSplitCount(), 2);
    EXPECT_EQ(pv->GetCurrentTab(), 1);
    EXPECT_EQ(ps->m_nActive, 1);
    EXPECT_EQ(ps->m_nShowTab, 1);
    EXPECT_TRUE(pv->GetSplit(1)->IsBuilt());
    EXPECT_EQ(pv->GetFrameCount(), 1);
    EXPECT_EQ(pv->GetSplitRect().left, kPageTabStripWidth + kPageTabSeparator);
    const std::string second = ps->GetPage(1)->GetName().GetString();
    EXPECT_FALSE(second.empty());
    EXPECT_EQ(Strip(pv), "A|[" + second + "]");
    EXPECT_EQ(doc->GetModifiedLevel(), 2);
    // Inserted after the current tab, with a name no other tab has.
    pv->SwitchTab(1, 0);
    ASSERT_TRUE(pv->InsertEmptyTab());
    EXPECT_EQ(pv->GetCurrentTab(), 1);
    const std::string third = ps->GetPage(1)->GetName().GetString();
    EXPECT_NE(third, second);
    EXPECT_EQ(Records(), "A|" + third + "|" + second);
    EXPECT_EQ(Strip(pv), "A|[" + third + "]|" + second);

    // Deleting asks first, under its own caption; Cancel keeps the tab.
    std::vector<std::pair<std::string, std::string>> boxes;
    sorvik::test::ScopedResponder boxResponder(win32ui::SetMessageBoxResponder,
                                               [&](const win32ui::MessageBoxEvent& box) {
                                                   boxes.emplace_back(box.caption, box.text);
                                                   return answer;
                                               });
    answer = IDCANCEL;
    EXPECT_FALSE(pv->DeleteCurrentTab(TRUE));
    EXPECT_EQ(ps->m_nTabCount, 3);
    ASSERT_EQ(boxes.size(), 1u);
    CString caption, question;
    caption.LoadString(59011);
    question.LoadString(59010);
    EXPECT_EQ(boxes[0], std::make_pair(std::string(caption.GetString()), std::string(question.GetString())));
    EXPECT_FALSE(caption.IsEmpty());
    answer = IDOK;
    // Deleting tab 1 shows tab 0; deleting tab 0 shows the tab after it.
    ASSERT_TRUE(pv->DeleteCurrentTab(TRUE));
    EXPECT_EQ(Records(), "A|" + second);
    EXPECT_EQ(Strip(pv), "[A]|" + second);
    EXPECT_EQ(pv->GetSplitCount(), 2);
    ASSERT_TRUE(pv->DeleteCurrentTab(FALSE));
    EXPECT_EQ(Records(), second);
    EXPECT_EQ(Strip(pv), "[" + second + "]");
    EXPECT_EQ(ps->m_nActive, 0);
    EXPECT_EQ(pv->GetFrameCount(), 1);
    // Back to one tab: the strip goes; the last tab cannot be deleted.
    EXPECT_EQ(ps->m_nShowTab, 0);
    EXPECT_EQ(pv->GetSplitRect().left, 0);
    EXPECT_FALSE(pv->DeleteCurrentTab(FALSE));
}

// A system page cannot be changed; its panes' menus offer a page of the
// user's own: saved as a copy it is no longer a system page nor locked, and
// the menus no longer offer the copy.
TEST_F(PageSymbolTest, ASystemPagesPaneMenuOffersACopyOfTheUsersOwn)
{
    ASSERT_TRUE(GetQvcPathMgr().Init());
    GetQvcPathMgr().SetUserSubDir("T1");
    CSavePageDlg::ForgetFolder();
    const std::filesystem::path pages = win32::NativePath(GetQvcPathMgr().GetUserPageDir().GetString());
    std::filesystem::create_directories(pages);
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {-1}));
    set.m_nActive = 0;
    set.m_nSystem = 1;
    set.m_nLock = 1;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    CPaneWnd* pane = pv->GetActivePane();
    ASSERT_TRUE(pane);
    auto offered = [&](std::vector<UINT> ids) {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kCmdPanePageDefaults, "restore");
        pane->FilterContextMenu(&menu);
        for (UINT& id : ids)
            id = menu.GetMenuState(id, MF_BYCOMMAND) == static_cast<UINT>(-1) ? 0 : 1;
        menu.DestroyMenu();
        return ids;
    };
    EXPECT_EQ(offered({kCmdPanePageDefaults, kCmdSavePageAs, kCmdNewPage}), (std::vector<UINT>{1, 1, 1}));

    auto type = [&](const win32ui::DialogEvent& e) {
        ::SetDlgItemText(e.hDlg, kSaveNameBox, "自選走勢");
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    };
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, type);
        ASSERT_TRUE(doc->OnCmdMsg(kCmdSavePageAs, CN_COMMAND, nullptr, nullptr));
    }
    EXPECT_TRUE(std::filesystem::exists(pages / "自選走勢.qap"));
    EXPECT_EQ(doc->GetPageSet()->m_nSystem, 0);
    EXPECT_EQ(doc->GetPageSet()->m_nLock, 0);
    EXPECT_EQ(offered({kCmdPanePageDefaults, kCmdSavePageAs, kCmdNewPage}), (std::vector<UINT>{0, 0, 0}));
    CSavePageDlg::ForgetFolder();
}

// The printed page's footer: the date and the time on a 12-hour dial.
TEST(PagePrinting, TheFooterShowsTheHourOnATwelveHourDial)
{
    struct Case {
        int hour, minute, second;
        const char* text;
    } const cases[] = {{13, 5, 9, "2026/12/19 01:05:09"}, {0, 0, 0, "2026/12/19 00:00:00"},
                       {11, 59, 59, "2026/12/19 11:59:59"}, {12, 30, 1, "2026/12/19 00:30:01"}};
    for (const Case& c : cases) {
        struct tm local {};
        local.tm_year = 126;
        local.tm_mon = 11;
        local.tm_mday = 19;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        EXPECT_STREQ(CPageViewWnd::FormatPrintFooter(local).GetString(), c.text);
    }
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_EQ(CPageViewWnd::ComputePrintScale(&dc, 100, 100, 0), 1) << "no page numbers: scale 1";
}

// The page prints its areas into a device context: without page numbers at
// the view's own size, with them scaled up and under a header.
TEST_F(PageSymbolTest, ThePagePrintsItsTabIntoADeviceContext)
{
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {-1}));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    CRect client;
    pv->GetClientRect(&client);
    ASSERT_FALSE(client.IsRectEmpty());
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, client.Width() * 2, client.Height() * 2));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, client.Width() * 2, client.Height() * 2, RGB(255, 255, 255));
    auto painted = [&](const CRect& r) {
        int count = 0;
        for (int y = r.top; y < r.bottom; y += 2)
            for (int x = r.left; x < r.right; x += 2)
                count += dc.GetPixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
        return count;
    };
    CRect area;
    pv->GetFrame(0)->GetWindowRect(&area);
    pv->ScreenToClient(&area);
    const CRect outside(client.right + 2, client.bottom + 2, client.Width() * 2, client.Height() * 2);
    pv->PrintContent(&dc, 0, 0, nullptr);
    // At the view's own size: the area is painted, nothing beyond the view.
    EXPECT_GT(painted(area), 0);   // the frame; the test panes paint nothing of their own
    EXPECT_EQ(painted(outside), 0);
    // Numbered pages, twice: the header's font is the font factory's and
    // stays usable for the next page.
    CFontMgr fonts;
    CFontMgr* previousFonts = g_pFontMgr;
    g_pFontMgr = &fonts;
    ASSERT_TRUE(fonts.Init());
    CPrintInfo info;
    info.SetMaxPage(2);
    for (UINT page = 1; page <= 2; ++page) {
        info.m_nCurPage = page;
        pv->PrintContent(&dc, 0, 0, &info);
    }
    fonts.Term();
    g_pFontMgr = previousFonts;
    dc.SelectObject(old);
}

// The print preview of a page shows the whole tab on one page, scaled up
// under the title and page number, with the date and time at the foot.
TEST_F(PageSymbolTest, ThePreviewShowsTheWholeTabOnOnePage)
{
    CPaneFrame::SetPaneClassOf(kMode, RUNTIME_CLASS(CDrawPane));
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {-1, -1}));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    host->SetActiveView(view);
    host->ShowWindow(SW_SHOW);
    {
        // The whole tab is one page: the printout's end is known.
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CPrintInfo info;
        view->OnBeginPrinting(&dc, &info);
        EXPECT_EQ(info.GetMaxPage(), 1u);
        // The areas' tab strips print while the page itself is hidden, as it
        // is behind a preview.
        CRect client;
        pv->GetClientRect(&client);
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height()));
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(&client, RGB(255, 255, 255));
        view->ShowWindow(SW_HIDE);
        pv->PrintContent(&dc, 0, 0, nullptr);
        view->ShowWindow(SW_SHOW);
        CMultiDocTabCtrl* strip = pv->GetFrame(1)->GetTabStrip();
        ASSERT_TRUE(strip);
        CRect r;
        strip->GetWindowRect(&r);
        pv->ScreenToClient(&r);
        int inked = 0;
        for (int x = r.left; x < r.right; x += 2)
            inked += dc.GetPixel(x, r.top + r.Height() / 2) != RGB(255, 255, 255) ? 1 : 0;
        EXPECT_GT(inked, r.Width() / 4) << "the strip of area 1 is printed";
        dc.SelectObject(old);
    }
    CFontMgr fonts;
    CFontMgr* previousFonts = g_pFontMgr;
    g_pFontMgr = &fonts;
    ASSERT_TRUE(fonts.Init());
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir)
        win32ui::RenderWindowToPng(host->GetSafeHwnd(), (std::string(dir) + "/pagescreen.png").c_str());
    view->SendMessage(WM_COMMAND, 6007, 0);
    win32ui::PumpPendingMessages();
    auto* preview = dynamic_cast<CPreviewView*>(host->GetActiveView());
    ASSERT_NE(preview, nullptr) << "the preview opens";
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        win32ui::RenderWindowToPng(host->GetSafeHwnd(), (std::string(dir) + "/pagepreview.png").c_str());
        if (auto* qv = dynamic_cast<CQVPreviewView*>(preview)) {
            qv->GetZoomList().SetCurSel(4);
            qv->m_pToolBar->SendMessage(WM_COMMAND, MAKEWPARAM(CQVPreviewView::kZoomListId, CBN_SELENDOK),
                                        reinterpret_cast<LPARAM>(qv->GetZoomList().GetSafeHwnd()));
            win32ui::PumpPendingMessages();
            win32ui::RenderWindowToPng(host->GetSafeHwnd(), (std::string(dir) + "/pagepreview-zoom.png").c_str());
        }
    }
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(host->GetActiveView(), view);
    fonts.Term();
    g_pFontMgr = previousFonts;
}

// module://5?100 (the menus' "all quote pages" and the home address) shows
// the configured group: its title, its links and their addresses.
TEST_F(PageSymbolTest, TheQuotePagesGroupOpensInTheNavigationView)
{
    ASSERT_NE(g_pMenuConfig, nullptr);
    CModuleGroup group;
    CModuleMap* map = g_pMenuConfig->GetUrlMap(100);
    if (!map || !map->GetGroup(100, group)) {
        ASSERT_TRUE(g_pMenuConfig->Load());
        map = g_pMenuConfig->GetUrlMap(100);
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->GetGroup(100, group));
    }
    ASSERT_FALSE(group.m_items.empty());
    CFontMgr fonts;
    CFontMgr* previousFonts = g_pFontMgr;
    g_pFontMgr = &fonts;
    ASSERT_TRUE(fonts.Init());
    doc = std::make_unique<CqvDoc>();
    doc->m_bAutoDelete = FALSE;
    CPageUrl url;
    ASSERT_TRUE(url.Parse("module://5?100;tab=2"));
    ASSERT_TRUE(doc->OnOpenDocument("module://5?100;tab=2"));
    CCreateContext ctx;
    ctx.m_pCurrentDoc = doc.get();
    view = new CqvView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), host,
                             AFX_IDW_PANE_FIRST, &ctx));
    view->OnInitialUpdate();
    win32ui::PumpPendingMessages();
    auto* nav = dynamic_cast<CNavigationViewWnd*>(view->GetChildWnd());
    ASSERT_NE(nav, nullptr);
    CNavListCtrl& list = nav->GetList();
    EXPECT_STREQ(list.GetTitle().GetString(), group.m_strName.GetString());
    ASSERT_EQ(list.GetItemCount(), static_cast<int>(group.m_items.size()));
    for (int i = 0; i < list.GetItemCount(); ++i) {
        CString name, address;
        ASSERT_TRUE(list.GetItem(i, &name, &address));
        EXPECT_STREQ(name.GetString(), group.m_items[static_cast<size_t>(i)].m_strName.GetString());
        EXPECT_STREQ(address.GetString(), group.m_items[static_cast<size_t>(i)].m_strUrl.GetString());
    }
    EXPECT_STREQ(nav->GetSuffix().GetString(), ";tab=2");
    EXPECT_EQ(list.GetColumns(), group.m_nCol);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
        host->ShowWindow(SW_SHOWNA);
        nav->Invalidate(FALSE);
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(nav->GetSafeHwnd(), (std::string(dir) + "/navigation_view.png").c_str());
    }
    view->DestroyWindow();
    win32ui::PumpPendingMessages();
    fonts.Term();
    g_pFontMgr = previousFonts;
}

// The fill report pane of the current tab is found among the areas' tabs
// and, when asked, shown in its area.
TEST_F(PageSymbolTest, TheFillReportPaneIsFoundAndShownInItsArea)
{
    constexpr int kReportMode = 15;
    CPaneFrame::SetPaneClassOf(kReportMode, RUNTIME_CLASS(CLogPane));
    CPageSetRecord set;
    CPageRecord* tab = Tab("A", {-1, -1});
    // The second area gets a second pane tab: a quick report of kind 8.
    CPaneAreaRecord* area = tab->GetArea(1);
    ASSERT_NE(area, nullptr);
    auto* report = new CPaneRecord;
    report->SetModeNo(kReportMode);
    auto* data = new CQuickReportModeData;
    data->SetLayout(8);
    report->AddModeData(data, kReportMode);
    area->m_panes.push_back(report);
    set.AddPage(-1, tab);
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    CPaneFrame* frame = pv->GetFrame(1);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetPaneCount(), 2);
    EXPECT_EQ(frame->GetActiveIndex(), 0);
    EXPECT_NE(pv->FindQuickReportPane(FALSE), nullptr);
    EXPECT_EQ(frame->GetActiveIndex(), 0) << "found without showing";
    pv->FindQuickReportPane(TRUE);
    EXPECT_EQ(frame->GetActiveIndex(), 1);
    auto* shown = dynamic_cast<CQuickReportModeData*>(frame->GetPaneRecordAt(1)->GetCurrentModeData());
    ASSERT_NE(shown, nullptr);
    shown->SetLayout(3);
    EXPECT_EQ(pv->FindQuickReportPane(FALSE), nullptr) << "another report kind";
    view->DestroyWindow();
    win32ui::PumpPendingMessages();
    CPaneFrame::SetPaneClassOf(kReportMode, nullptr);
}

TEST_F(PageSymbolTest, TabCommandsAreRefusedOnLockedSystemOrFullPages)
{
    struct Case {
        const char* what;
        int tabs, system, lock, rotate;
        bool inserts;
    };
    const std::vector<Case> cases = {
        {"plain", 1, 0, 0, 0, true},      {"fifteen tabs", 15, 0, 0, 0, true},
        {"sixteen tabs", 16, 0, 0, 0, false}, {"system", 1, 1, 0, 0, false},
        {"locked", 1, 0, 1, 0, false},    {"rotating", 2, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPageSetRecord set;
        for (int t = 0; t < c.tabs; ++t)
            set.AddPage(-1, Tab("A", {-1}));
        set.m_nActive = 0;
        set.m_nSystem = c.system;
        set.m_nLock = c.lock;
        set.m_nRotate = c.rotate;
        CPageViewWnd* pv = Open(set);
        ASSERT_TRUE(pv);
        pv->SendMessage(WM_COMMAND, kCmdPageInsertTab, 0);
        EXPECT_EQ(doc->GetPageSet()->m_nTabCount, c.tabs + (c.inserts ? 1 : 0));
        EXPECT_EQ(pv->GetSplitCount(), doc->GetPageSet()->m_nTabCount);
        view->DestroyWindow();
        win32ui::PumpPendingMessages();
    }
}

TEST_F(PageSymbolTest, NextTabWrapsAndRotationFollowsThePage)
{
    CPageSetRecord set;
    for (const char* name : {"A", "B", "C"})
        set.AddPage(-1, Tab(name, {-1}));
    set.m_nActive = 1;
    set.m_nShowTab = 1;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        pv->SendMessage(WM_COMMAND, kCmdPageNextTab, 0);
        seen += char('0' + pv->GetCurrentTab());
    }
    EXPECT_EQ(seen, "2012");
    EXPECT_EQ(pv->GetTabStrip()->GetCurSel(), 2);
    // Each tick of the rotation timer shows the next tab.
    pv->SendMessage(WM_TIMER, kPageRotateTimer, 0);
    EXPECT_EQ(pv->GetCurrentTab(), 0);
    // A one-tab page has nothing to show next.
    CPageSetRecord one;
    one.AddPage(-1, Tab("A", {-1}));
    one.m_nActive = 0;
    view->DestroyWindow();
    win32ui::PumpPendingMessages();
    pv = Open(one);
    ASSERT_TRUE(pv);
    EXPECT_FALSE(pv->ShowNextTab());
}

TEST_F(PageSymbolTest, SwitchingTheSharedSymbolAsksAndSendsTheActiveSymbol)
{
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {-1}));
    set.AddPage(-1, Tab("B", {-1}));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    DataOf(doc->GetPageSet()->GetPage(0)->GetActivePaneRecord(0))->symbol = "2330.TW";
    // The question names what is switched in its caption: 59006 on, 59008 off.
    std::vector<std::pair<std::string, std::string>> boxes;
    sorvik::test::ScopedResponder boxResponder(win32ui::SetMessageBoxResponder,
                                               [&](const win32ui::MessageBoxEvent& box) {
                                                   boxes.emplace_back(box.caption, box.text);
                                                   return answer;
                                               });
    auto text = [](UINT id) {
        CString s;
        s.LoadString(id);
        return std::string(s.GetString());
    };
    answer = IDCANCEL;
    pv->SendMessage(WM_COMMAND, kCmdPageSyncSymbol, 0);
    EXPECT_EQ(doc->GetPageSet()->m_nSyncSymbol, 0);
    answer = IDOK;
    pv->SendMessage(WM_COMMAND, kCmdPageSyncSymbol, 0);
    EXPECT_EQ(doc->GetPageSet()->m_nSyncSymbol, 1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], std::make_pair(text(59006), text(59007)));
    EXPECT_FALSE(boxes[1].first.empty());
    // The active pane's symbol goes out again, and the unbuilt tab takes it.
    EXPECT_EQ(g_log, (Log{"A0:601:2330.TW"}));
    EXPECT_EQ(DataOf(doc->GetPageSet()->GetPage(1)->GetActivePaneRecord(0))->symbol, "2330.TW");
    pv->SendMessage(WM_COMMAND, kCmdPageSyncSymbol, 0);
    EXPECT_EQ(doc->GetPageSet()->m_nSyncSymbol, 0);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2], std::make_pair(text(59008), text(59009)));
}

TEST_F(PageSymbolTest, UnlinkingTheSecondLastMemberEndsTheGroup)
{
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {2, 2, 3, 3, 3}));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    const auto groups = [&] {
        std::vector<int> out;
        for (int i = 0; i < pv->GetFrameCount(); ++i)
            out.push_back(pv->GetFrame(i)->GetActivePaneRecord()->GetSyncID());
        return out;
    };
    // The menu: 6104 and 5062 while the active pane has a group; 6203 always.
    const auto enabled = [&](UINT id) {
        struct Probe : CCmdUI {
            int enabled = -1;
            void Enable(BOOL on) override { enabled = on ? 1 : 0; }
        } probe;
        probe.m_nID = id;
        pv->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        return probe.enabled;
    };
    EXPECT_EQ(enabled(kCmdPageUnlinkArea), 1);
    EXPECT_EQ(enabled(kCmdPageLinkState), 1);
    EXPECT_EQ(enabled(kCmdPageRefresh), 1);
    EXPECT_TRUE(pv->CanEditLinks());
    pv->SendMessage(WM_COMMAND, kCmdPageUnlinkArea, 0);
    EXPECT_EQ(groups(), (std::vector<int>{-1, -1, 3, 3, 3}));
    EXPECT_EQ(enabled(kCmdPageUnlinkArea), 0);
    EXPECT_EQ(enabled(kCmdPageLinkState), 0);
    EXPECT_EQ(enabled(kCmdPageRefresh), 1);
    EXPECT_EQ(doc->GetModifiedLevel(), 2);
    EXPECT_FALSE(pv->UnlinkActiveArea());  // no group left to leave
    pv->SetActiveFrame(2, TRUE);
    EXPECT_TRUE(pv->UnlinkActiveArea());
    EXPECT_EQ(groups(), (std::vector<int>{-1, -1, -1, 3, 3}));
    // A locked page keeps its links.
    doc->GetPageSet()->m_nLock = 1;
    pv->SetActiveFrame(3, TRUE);
    EXPECT_FALSE(pv->UnlinkActiveArea());
    EXPECT_EQ(groups(), (std::vector<int>{-1, -1, -1, 3, 3}));
}

TEST_F(PageSymbolTest, PageQuickCodesSwitchTheActiveAreasMode)
{
    CPaneFrame::SetPaneClassOf(kMode + 1, RUNTIME_CLASS(CLogPane));
    struct Case {
        const char* code;
        int system;
        BOOL taken;
        int mode;  // of the active pane record afterwards
    };
    const std::vector<Case> cases = {
        {"*33", 0, TRUE, kMode + 1},
        {"*32", 0, TRUE, kMode},
        {"*99", 0, FALSE, kMode},
        {"33", 0, FALSE, kMode},
        {"*33", 1, FALSE, kMode},  // system pages keep their modes
        {"*34", 0, FALSE, kMode},  // mode 14 needs a login with an account kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CPageSetRecord set;
        set.AddPage(-1, Tab("A", {-1, -1}));
        set.m_nActive = 0;
        set.m_nSystem = c.system;
        CPageViewWnd* pv = Open(set);
        ASSERT_TRUE(pv);
        EXPECT_EQ(pv->OnSymbolEntry(c.code, FALSE), c.taken);
        EXPECT_EQ(pv->GetFrame(0)->GetActivePaneRecord()->GetModeNo(), c.mode);
        EXPECT_EQ(pv->GetFrame(1)->GetActivePaneRecord()->GetModeNo(), kMode);
        view->DestroyWindow();
        win32ui::PumpPendingMessages();
    }
}

namespace {

// Answers the tab dialogs as a person would: the name dialog with `name`,
// the arrangement dialog by moving the first tab down and renaming it, the
// rotation dialog with rotation on every `seconds` seconds.
struct TabDialogAnswers {
    std::string name;
    int seconds = 10;
    std::vector<UINT> opened;
    void operator()(const win32ui::DialogEvent& e)
    {
        opened.push_back(e.templateId);
        // With SORVIK_PICS_DIR set, each dialog is pictured as it opens.
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/dialog_" + std::to_string(e.templateId) + ".png").c_str());
        switch (e.templateId) {
        case 221:
            ::SetDlgItemText(e.hDlg, 1121, name.c_str());
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            break;
        case 217:
            ::SendDlgItemMessage(e.hDlg, 1225, LB_SETCURSEL, 0, 0);
            win32ui::ClickDlgItem(e.hDlg, 1102);  // A goes below B
            win32ui::ClickDlgItem(e.hDlg, 1103);  // and is renamed
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            break;
        case 25183:
            win32ui::ClickDlgItem(e.hDlg, 1179);
            ::SendDlgItemMessage(e.hDlg, 1179, BM_SETCHECK, BST_CHECKED, 0);
            ::SendDlgItemMessage(e.hDlg, 1178, BM_SETCHECK, BST_UNCHECKED, 0);
            ::SetDlgItemText(e.hDlg, 1121, std::to_string(seconds).c_str());
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            break;
        default:
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        }
    }
};

} // namespace

TEST_F(PageSymbolTest, RenamingATabRefusesEmptyAndTakenNames)
{
    CPageSetRecord set;
    for (const char* name : {"A", "B"})
        set.AddPage(-1, Tab(name, {-1}));
    set.m_nActive = 0;
    set.m_nShowTab = 1;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    // A refused name keeps the dialog open with an empty edit: the second
    // answer (Cancel) then ends it, and nothing changes.
    struct Case {
        const char* typed;
        const char* expect;   // the current tab's name afterwards
        size_t messages;      // message boxes shown
    };
    const std::vector<Case> cases = {
        {"  大盤  ", "大盤", 0}, {"大盤", "大盤", 0}, {"B", "大盤", 1}, {" B ", "大盤", 1}, {"", "大盤", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        asked.clear();
        int round = 0;
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                if (round++ == 0) {
                    ::SetDlgItemText(e.hDlg, 1121, c.typed);
                    win32ui::ClickDlgItem(e.hDlg, IDOK);
                    if (c.messages > 0) {
                        char text[64] = {};
                        ::GetDlgItemText(e.hDlg, 1121, text, sizeof text);
                        EXPECT_STREQ(text, "");
                        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
                    }
                }
            });
        pv->SendMessage(WM_COMMAND, kCmdPageRenameTab, 0);
        EXPECT_EQ(Records(), std::string(c.expect) + "|B");
        EXPECT_EQ(Strip(pv), "[" + std::string(c.expect) + "]|B");
        EXPECT_EQ(asked.size(), c.messages);
    }
    // A locked page renames nothing.
    doc->GetPageSet()->m_nLock = 1;
    TabDialogAnswers answers{"C"};
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, std::ref(answers));
    pv->SendMessage(WM_COMMAND, kCmdPageRenameTab, 0);
    EXPECT_TRUE(answers.opened.empty());
}

TEST_F(PageSymbolTest, ArrangingTabsMovesRecordsSplitsAndStripTogether)
{
    CPageSetRecord set;
    for (const char* name : {"A", "B", "C"})
        set.AddPage(-1, Tab(name, {-1}));
    set.m_nActive = 0;
    set.m_nShowTab = 1;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    CPageSplitWnd* splitA = pv->GetSplit(0);
    CPageSplitWnd* splitB = pv->GetSplit(1);
    const int level = doc->GetModifiedLevel();
    TabDialogAnswers answers{"甲"};
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, std::ref(answers));
    pv->SendMessage(WM_COMMAND, kCmdPageArrangeTabs, 0);
    EXPECT_EQ(answers.opened, (std::vector<UINT>{217, 221}));
    // The current tab moved with its record and its split window.
    EXPECT_EQ(Records(), "B|甲|C");
    EXPECT_EQ(Strip(pv), "B|[甲]|C");
    EXPECT_EQ(pv->GetCurrentTab(), 1);
    EXPECT_EQ(doc->GetPageSet()->m_nActive, 1);
    EXPECT_EQ(pv->GetSplit(0), splitB);
    EXPECT_EQ(pv->GetSplit(1), splitA);
    EXPECT_EQ(doc->GetModifiedLevel(), level);
    // An order that does not name every tab once is refused.
    EXPECT_FALSE(pv->ApplyTabOrder({"x", "y", "z"}, {0, 0, 2}));
    EXPECT_EQ(Records(), "B|甲|C");
}

// The arrangement dialog on its own: up is closed on the first entry, down
// on the last; moving past either end changes nothing; the move buttons
// are icon buttons; OK hands the order back, Cancel leaves it alone.
TEST_F(PageSymbolTest, TheArrangementDialogStopsAtBothEndsAndReturnsItsOrderOnOK)
{
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {-1}));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    for (const UINT end : {UINT(IDOK), UINT(IDCANCEL)}) {
        SCOPED_TRACE(end);
        std::vector<CString> names{"A", "B", "C"};
        std::vector<int> positions{0, 1, 2};
        CArrangeTabsDlg dialog(names, positions, pv);
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                auto enabled = [&](int id) { return ::IsWindowEnabled(::GetDlgItem(e.hDlg, id)) != FALSE; };
                auto select = [&](int i) {
                    ::SendDlgItemMessage(e.hDlg, 1225, LB_SETCURSEL, i, 0);
                    ::SendMessage(e.hDlg, WM_COMMAND, MAKEWPARAM(1225, LBN_SELCHANGE),
                                  reinterpret_cast<LPARAM>(::GetDlgItem(e.hDlg, 1225)));
                };
                for (int id : {1101, 1102})
                    EXPECT_TRUE(dynamic_cast<CQVIconButton*>(CWnd::FromHandlePermanent(::GetDlgItem(e.hDlg, id))));
                select(0);
                EXPECT_FALSE(enabled(1101));
                EXPECT_TRUE(enabled(1102));
                win32ui::ClickDlgItem(e.hDlg, 1101);
                select(2);
                EXPECT_TRUE(enabled(1101));
                EXPECT_FALSE(enabled(1102));
                win32ui::ClickDlgItem(e.hDlg, 1102);
                EXPECT_EQ(::SendDlgItemMessage(e.hDlg, 1225, LB_GETCURSEL, 0, 0), 2);
                win32ui::ClickDlgItem(e.hDlg, 1101);   // C goes above B
                EXPECT_EQ(::SendDlgItemMessage(e.hDlg, 1225, LB_GETCURSEL, 0, 0), 1);
                win32ui::ClickDlgItem(e.hDlg, static_cast<int>(end));
            });
        EXPECT_EQ(static_cast<UINT>(dialog.DoModal()), end);
        if (end == IDOK) {
            EXPECT_EQ(names, (std::vector<CString>{"A", "C", "B"}));
            EXPECT_EQ(positions, (std::vector<int>{0, 2, 1}));
        } else {
            EXPECT_EQ(names, (std::vector<CString>{"A", "B", "C"}));
            EXPECT_EQ(positions, (std::vector<int>{0, 1, 2}));
        }
    }
}

// A page file of the given tabs, written as the program saves pages.
void WritePageFile(const std::filesystem::path& file, std::vector<CPageRecord*> tabs)
{
    CPageSetRecord set;
    for (CPageRecord* tab : tabs)
        set.AddPage(-1, tab);
    set.m_nActive = 0;
    CString xml;
    ASSERT_TRUE(CqvDoc::WritePageXml(set, xml));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << CqvDoc::FileBytes(xml);
}

TEST_F(PageSymbolTest, TheTabsOfAPageFileGoAfterTheCurrentTabWithNamesOfTheirOwn)
{
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {-1}));
    set.AddPage(-1, Tab("B", {-1}));
    set.m_nActive = 0;
    set.m_nShowTab = 1;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    const auto two = home.path() / "two.qap";
    WritePageFile(two, {Tab("B", {-1, -1}), Tab("C", {-1})});
    ASSERT_TRUE(pv->InsertTabsFromFile(two.string().c_str()));
    // A name a tab already has gets a number; only the first new tab is built.
    EXPECT_EQ(Records(), "A|B(1)|C|B");
    EXPECT_EQ(Strip(pv), "A|[B(1)]|C|B");
    EXPECT_EQ(pv->GetCurrentTab(), 1);
    EXPECT_EQ(doc->GetPageSet()->m_nActive, 1);
    EXPECT_EQ(pv->GetSplitCount(), 4);
    EXPECT_TRUE(pv->GetSplit(1)->IsBuilt());
    EXPECT_FALSE(pv->GetSplit(2)->IsBuilt());
    EXPECT_EQ(pv->GetFrameCount(), 2);
    EXPECT_EQ(doc->GetModifiedLevel(), 2);
    EXPECT_TRUE(asked.empty());
    ASSERT_TRUE(pv->SwitchTab(1, 2));
    EXPECT_EQ(pv->GetFrameCount(), 1);

    // One unnamed tab takes the file's name.
    const auto single = home.path() / "盤後.QAP";
    WritePageFile(single, {Tab("", {-1})});
    ASSERT_TRUE(pv->InsertTabsFromFile(single.string().c_str()));
    EXPECT_EQ(Records(), "A|B(1)|C|盤後|B");

    // A link file stands for the page it names.
    const auto link = home.path() / "link.qal";
    std::ofstream(link) << "<Link Version='100'><Param Url='page://" << two.string() << "'/></Link>";
    ASSERT_TRUE(pv->InsertTabsFromFile(link.string().c_str()));
    EXPECT_EQ(Records(), "A|B(1)|C|盤後|B(2)|C(1)|B");
}

TEST_F(PageSymbolTest, APageFileThatCannotBeUsedOrPassesTheLimitsChangesNothing)
{
    CPageSetRecord set;
    for (int i = 0; i < 15; ++i)
        set.AddPage(-1, Tab(std::to_string(i).c_str(), {-1}));
    set.m_nActive = 0;
    set.m_nShowTab = 1;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    const int level = doc->GetModifiedLevel();
    const std::string before = Records();

    // Missing: only the error is recorded. Not XML: the user is told.
    EXPECT_FALSE(pv->InsertTabsFromFile((home.path() / "none.qap").string().c_str()));
    EXPECT_TRUE(asked.empty());
    const auto junk = home.path() / "junk.qap";
    std::ofstream(junk) << "<Page";
    EXPECT_FALSE(pv->InsertTabsFromFile(junk.string().c_str()));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("junk.qap"), std::string::npos) << asked[0];
    EXPECT_EQ(Records(), before);

    // Two tabs onto fifteen: the user is asked; No keeps the page, Yes takes
    // the first tab only.
    const auto two = home.path() / "two.qap";
    WritePageFile(two, {Tab("X", {-1}), Tab("Y", {-1})});
    asked.clear();
    answer = IDNO;
    EXPECT_FALSE(pv->InsertTabsFromFile(two.string().c_str()));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("16"), std::string::npos) << asked[0];
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(doc->GetModifiedLevel(), level);
    answer = IDYES;
    ASSERT_TRUE(pv->InsertTabsFromFile(two.string().c_str()));
    EXPECT_EQ(doc->GetPageSet()->m_nTabCount, 16);
    EXPECT_EQ(doc->GetPageSet()->GetPage(1)->GetName(), "X");

    // Sixteen tabs: the command is not offered.
    asked.clear();
    pv->SendMessage(WM_COMMAND, kCmdPageInsertFileTabs, 0);
    EXPECT_EQ(doc->GetPageSet()->m_nTabCount, 16);
}

TEST_F(PageSymbolTest, TheOpenPageDialogPicksAFileFromTheUsersPagesAndRemembersItsFolder)
{
    ASSERT_TRUE(GetQvcPathMgr().Init());
    GetQvcPathMgr().SetUserSubDir("T1");
    COpenPageDlg::ForgetFolder();
    const std::filesystem::path pages = win32::NativePath(GetQvcPathMgr().GetUserPageDir().GetString());
    WritePageFile(pages / "盤後" / "期貨.qap", {Tab("期", {-1})});
    std::ofstream(pages / "說明.txt") << "x";
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {-1}));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);

    std::vector<std::string> shown;
    std::string startFolder;
    auto rows = [](CQVFolderListCtrl* list) {
        std::string out;
        for (int i = 0; i < list->GetItemCount(); ++i)
            out += (i ? "," : "") + std::string(list->GetItemText(i, 0).GetString());
        return out;
    };
    auto pick = [&](const win32ui::DialogEvent& e) {
        auto* dialog = dynamic_cast<COpenPageDlg*>(e.dialog);
        ASSERT_TRUE(dialog);
        CQVFolderListCtrl* list = dialog->GetFolderList();
        startFolder = list->GetCurrentFolderName().GetString();
        shown.push_back(rows(list));
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/dialog_202.png").c_str());
        // OK on a folder enters it and keeps the dialog open.
        list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        if (list->GetItemText(0, 0).Find("[") == 0) {
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            EXPECT_TRUE(::IsWindow(e.hDlg));
            shown.push_back(rows(list));
            list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        }
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    };
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, pick);
        pv->SendMessage(WM_COMMAND, kCmdPageInsertFileTabs, 0);
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "[盤後]");
    EXPECT_EQ(shown[1], "期貨");
    EXPECT_EQ(Records(), "A|期");
    EXPECT_EQ(std::filesystem::path(startFolder), pages);

    // The next dialog starts in the folder the file came from.
    shown.clear();
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, pick);
        pv->SendMessage(WM_COMMAND, kCmdPageInsertFileTabs, 0);
    }
    EXPECT_EQ(std::filesystem::path(startFolder), pages / "盤後");
    EXPECT_EQ(Records(), "A|期|期(1)");
    COpenPageDlg::ForgetFolder();
}

TEST(PageFileDialogs, AFolderLiesUnderTheRootWhateverItsCase)
{
    struct Case {
        const char* folder;
        const char* root;
        bool under;
    } const cases[] = {
        {"/h/User/T1/Page", "/h/User/T1/Page", true},
        {"/h/User/T1/Page/盤後", "/h/User/T1/Page", true},
        {"/h/user/t1/PAGE/x", "/h/User/T1/Page", true},
        {"/h/User/T2/Page", "/h/User/T1/Page", false},
        {"/h/User", "/h/User/T1/Page", false},
        {"", "/h/User/T1/Page", false},
        {"/h/User/T1/Page", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFolderUnderRoot(c.folder, c.root) != 0, c.under) << c.folder << " under " << c.root;
}

// Tab counts of the areas of the current tab, "a0,a1,...".
std::string AreaTabs(CPageRecord* page)
{
    std::string out;
    for (int i = 0; i < page->GetAreaCount(); ++i)
        out += (i ? "," : "") + std::to_string(page->GetArea(i)->GetPaneCount());
    return out;
}

TEST_F(PageSymbolTest, ACopiedAreaIsPastedInEachOfItsFourWays)
{
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {3, 5}));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    CPageRecord* page = Page(0);
    // Area 0 gets a second tab; its two panes are copied.
    ASSERT_TRUE(pv->ActivateFrameWindow(pv->GetFrame(0)));
    ASSERT_TRUE(pv->GetFrame(0)->AddTab());
    EXPECT_EQ(AreaTabs(page), "2,1");
    ASSERT_TRUE(pv->CopyActiveArea());
    ASSERT_TRUE(pv->CanPasteArea());

    // Mode 1: the copied active pane after area 1's active tab, in area 1's
    // link group.
    ASSERT_TRUE(pv->ActivateFrameWindow(pv->GetFrame(1)));
    ASSERT_TRUE(pv->PasteArea(1));
    EXPECT_EQ(AreaTabs(page), "2,2");
    CPaneAreaRecord* area = page->GetArea(1);
    EXPECT_EQ(area->m_panes[1]->GetSyncID(), 5);
    EXPECT_EQ(pv->GetFrame(1)->GetPaneCount(), 2);
    EXPECT_EQ(pv->GetFrame(1)->GetActiveIndex(), 1);
    EXPECT_EQ(doc->GetModifiedLevel(), 2);

    // Mode 0: every copied pane.
    ASSERT_TRUE(pv->PasteArea(0));
    EXPECT_EQ(AreaTabs(page), "2,4");
    for (CPaneRecord* record : area->m_panes)
        EXPECT_EQ(record->GetSyncID(), 5);

    // Mode 3: the active pane replaced, the count unchanged.
    CPaneRecord* replaced = area->m_panes[static_cast<size_t>(pv->GetFrame(1)->GetActiveIndex())];
    ASSERT_TRUE(pv->PasteArea(3));
    EXPECT_EQ(AreaTabs(page), "2,4");
    EXPECT_NE(area->m_panes[static_cast<size_t>(pv->GetFrame(1)->GetActiveIndex())], replaced);

    // Mode 2: the whole area replaced; its group and options stay.
    area->m_bRotate = FALSE;
    area->m_bShowTab = TRUE;
    ASSERT_TRUE(pv->PasteArea(2));
    EXPECT_EQ(AreaTabs(page), "2,2");
    EXPECT_TRUE(area->m_bShowTab);
    for (CPaneRecord* record : area->m_panes)
        EXPECT_EQ(record->GetSyncID(), 5);
    EXPECT_EQ(pv->GetFrame(1)->GetPaneCount(), 2);

    // A locked page takes nothing; an unknown mode neither.
    doc->GetPageSet()->m_nLock = 1;
    EXPECT_FALSE(pv->CanPasteArea());
    EXPECT_FALSE(pv->PasteArea(1));
    doc->GetPageSet()->m_nLock = 0;
    EXPECT_FALSE(pv->PasteArea(7));
    EXPECT_EQ(AreaTabs(page), "2,2");
}

TEST_F(PageSymbolTest, PastingPastSixteenTabsAsksAndTakesOnlyWhatFits)
{
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {-1, -1}));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    CPageRecord* page = Page(0);
    ASSERT_TRUE(pv->ActivateFrameWindow(pv->GetFrame(0)));
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(pv->GetFrame(0)->AddTab());
    ASSERT_TRUE(pv->CopyActiveArea());  // ten panes
    ASSERT_TRUE(pv->ActivateFrameWindow(pv->GetFrame(1)));
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(pv->GetFrame(1)->AddTab());
    EXPECT_EQ(AreaTabs(page), "10,10");
    answer = IDNO;
    EXPECT_FALSE(pv->PasteArea(0));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("16"), std::string::npos) << asked[0];
    EXPECT_EQ(AreaTabs(page), "10,10");
    answer = IDYES;
    ASSERT_TRUE(pv->PasteArea(0));
    EXPECT_EQ(AreaTabs(page), "10,16");
    // A full area refuses even one.
    asked.clear();
    EXPECT_FALSE(pv->PasteArea(1));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(AreaTabs(page), "10,16");
}

TEST_F(PageSymbolTest, ThePasteCommandWithAChoiceAsksForTheMode)
{
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {-1, -1}));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    ASSERT_TRUE(pv->ActivateFrameWindow(pv->GetFrame(0)));
    pv->SendMessage(WM_COMMAND, kCmdPageCopyArea, 0);
    ASSERT_TRUE(pv->ActivateFrameWindow(pv->GetFrame(1)));
    std::vector<UINT> opened;
    auto choose = [&](int id) {
        return [&, id](const win32ui::DialogEvent& e) {
            opened.push_back(e.templateId);
            if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
                win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/dialog_216.png").c_str());
            if (id == IDCANCEL) {
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
                return;
            }
            win32ui::ClickDlgItem(e.hDlg, id);
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        };
    };
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, choose(IDCANCEL));
        pv->SendMessage(WM_COMMAND, kCmdPagePasteAreaAs, 0);
    }
    EXPECT_EQ(AreaTabs(Page(0)), "1,1");
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, choose(1178));
        pv->SendMessage(WM_COMMAND, kCmdPagePasteAreaAs, 0);
    }
    EXPECT_EQ(opened, (std::vector<UINT>{216, 216}));
    EXPECT_EQ(AreaTabs(Page(0)), "1,2");
    // The plain paste adds the copied active pane.
    pv->SendMessage(WM_COMMAND, kCmdPagePasteArea, 0);
    EXPECT_EQ(AreaTabs(Page(0)), "1,3");
}

TEST_F(PageSymbolTest, TheLinkDialogPutsClickedAreasIntoTheActiveAreasGroup)
{
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {-1, -1, -1}));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    DataOf(Page(0)->GetActivePaneRecord(0))->symbol = "2330.TW";
    ASSERT_TRUE(pv->ActivateFrameWindow(pv->GetFrame(0)));
    // A click near the bottom of an area's pane, in the dialog's client
    // coordinates (the mouse is captured).
    auto clickArea = [&](HWND dialog, int area) {
        CRect rc;
        pv->GetFrame(area)->GetActivePaneWnd()->GetWindowRect(&rc);
        POINT p{rc.CenterPoint().x, rc.bottom - 8};
        ::ScreenToClient(dialog, &p);
        ::SendMessage(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        ::SendMessage(dialog, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    };
    std::vector<int> areas;
    bool captured = false;
    auto link = [&](const win32ui::DialogEvent& e) {
        captured = ::GetCapture() == e.hDlg;
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/dialog_207.png").c_str());
        for (int area : areas)
            clickArea(e.hDlg, area);
        ::SendMessage(e.hDlg, WM_KEYDOWN, VK_RETURN, 0);
    };
    auto groups = [&] {
        std::string out;
        for (int i = 0; i < 3; ++i)
            out += (i ? "," : "") + std::to_string(Page(0)->GetActivePaneRecord(i)->GetSyncID());
        return out;
    };
    areas = {1};
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, link);
        pv->SendMessage(WM_COMMAND, kCmdPageLinkAreas, 0);
    }
    EXPECT_TRUE(captured);
    EXPECT_EQ(groups(), "0,0,-1");
    EXPECT_EQ(g_log, (Log{"A1:601:2330.TW"}));
    EXPECT_EQ(doc->GetModifiedLevel(), 2);
    EXPECT_FALSE(pv->IsLinkMode());

    // From the third area: a free group is taken; clicking nothing leaves it
    // alone, so it is dissolved again.
    ASSERT_TRUE(pv->ActivateFrameWindow(pv->GetFrame(2)));
    areas = {};
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, link);
        pv->SendMessage(WM_COMMAND, kCmdPageLinkAreas, 0);
    }
    EXPECT_EQ(groups(), "0,0,-1");
    // Clicking the first area moves it into the third's new group; the
    // second, alone in group 0, leaves it.
    areas = {0};
    g_log.clear();
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, link);
        pv->SendMessage(WM_COMMAND, kCmdPageLinkAreas, 0);
    }
    EXPECT_EQ(groups(), "1,-1,1");
}

TEST_F(PageSymbolTest, RotationSettingsStartTheTimerAndTheMenuOffersTheTabCommands)
{
    CPageSetRecord set;
    for (const char* name : {"A", "B"})
        set.AddPage(-1, Tab(name, {-1}));
    set.m_nActive = 0;
    set.m_nShowTab = 1;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    TabDialogAnswers answers{"", 500};  // beyond the range: the largest is taken
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder,
                                                                       std::ref(answers));
        pv->SendMessage(WM_COMMAND, kCmdPageRotation, 0);
    }
    EXPECT_EQ(doc->GetPageSet()->m_nRotate, 1);
    EXPECT_EQ(doc->GetPageSet()->m_nRotateTimer, 180);

    // The strip's menu: the tabs, then the commands; while the page rotates
    // the tab commands are disabled. Choosing a tab shows it.
    std::vector<std::string> items;
    std::vector<UINT> grayed;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        for (int i = 0; i < popup->GetControlCount(); ++i) {
            CXTPControl* control = popup->GetControl(i);
            items.emplace_back(control->GetCaption().GetString());
            if (control->GetID() && !control->GetEnabled())
                grayed.push_back(static_cast<UINT>(control->GetID()));
        }
        return 2;
    });
    POINT at{5, 5};
    pv->SendMessage(CMultiDocTabCtrl::kTabContextMenu, reinterpret_cast<WPARAM>(&at), 0);
    xtpkit::SetPopupBarResponder(nullptr);
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0], "A");
    EXPECT_EQ(items[1], "B");
    EXPECT_EQ(pv->GetCurrentTab(), 1);
    for (UINT id : {6140u, 6141u, 6142u, 6143u, 6144u, 6146u})
        EXPECT_NE(std::find(grayed.begin(), grayed.end(), id), grayed.end()) << id;
    EXPECT_EQ(std::find(grayed.begin(), grayed.end(), 6148u), grayed.end());
}

TEST_F(PageSymbolTest, DefaultFontsReachBuiltAndUnbuiltTabs)
{
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {-1, -1}));
    set.AddPage(-1, Tab("B", {-1}));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    CString text, digit;
    g_pSysParam->GetDefaultFontFaces(text, digit);
    const int size = g_pSysParam->GetDefaultFont();
    // Every record starts on the defaults but two: a built and an unbuilt one.
    for (int t = 0; t < 2; ++t)
        for (int a = 0; a < Page(t)->GetAreaCount(); ++a) {
            CModeData* data = Page(t)->GetActivePaneRecord(a)->GetCurrentModeData();
            ASSERT_TRUE(data);
            data->SetFontSize(size);
            data->SetTextFontFace(text);
            data->SetDigitFontFace(digit);
        }
    CModeData* built = Page(0)->GetActivePaneRecord(1)->GetCurrentModeData();
    CModeData* unbuilt = Page(1)->GetActivePaneRecord(0)->GetCurrentModeData();
    built->SetFontSize(size + 4);
    unbuilt->SetTextFontFace("Unknown Face");
    // Faces differing only in case count as the same.
    Page(0)->GetActivePaneRecord(0)->GetCurrentModeData()->SetDigitFontFace(CString(digit).MakeUpper());
    ASSERT_FALSE(pv->GetSplit(1)->IsBuilt());
    EXPECT_EQ(pv->ApplyDefaultFonts(), 2);
    EXPECT_EQ(built->GetFontSize(), size);
    EXPECT_EQ(unbuilt->GetTextFontFace(), text);
    EXPECT_EQ(pv->ApplyDefaultFonts(), 0) << "nothing left to change";
}

TEST_F(PageSymbolTest, ASymbolChosenInAPaneReachesTheActivePaneAndItsGroup)
{
    CPageSetRecord set;
    CPageRecord* tab = Tab("A", {3, 3, -1, 3});
    // Area 3 is multi-sync with a second tab in the group.
    tab->GetArea(3)->m_panes.push_back(SyncPane(3));
    tab->GetArea(3)->m_bMultiSync = TRUE;
    set.AddPage(-1, tab);
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    pv->SetActiveFrame(0, TRUE);
    CPaneWnd* other = pv->GetFrame(2)->GetActivePane();
    struct Case {
        CPaneWnd* source;
        BOOL propagate;
        const char* symbol;
        Log got;
    };
    const std::vector<Case> cases = {
        // From an unlinked pane: the active pane takes it, then its group
        // (every tab of the multi-sync area).
        {other, TRUE, "2330.TW", {"A0:601:2330.TW", "A1:601:2330.TW", "A3:601:2330.TW", "A3b:601:2330.TW"}},
        // From the active pane itself: only the others of its group.
        {nullptr, TRUE, "2317.TW", {"A1:601:2317.TW", "A3:601:2317.TW", "A3b:601:2317.TW"}},
        {other, FALSE, "2454.TW", {}},
        {other, TRUE, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        g_log.clear();
        pv->OnPaneSymbol(c.symbol, c.source, FALSE, 0, c.propagate, CString(), -1);
        EXPECT_EQ(g_log, c.got);
    }
    // A pane's own call goes the same way.
    g_log.clear();
    other->NotifyPageSymbol("1101.TW", FALSE, TRUE, "", -1);
    EXPECT_EQ(g_log.size(), 4u);
}

TEST_F(PageSymbolTest, ASortTextOfTheQuoteListsBecomesAnAdHocList)
{
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {-1, -1}));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    pv->ApplySortText("SortColumn:sort:W1,0,3,1;Idxs:4,7--IDs:2330.TW,2317.TW");
    EXPECT_EQ(g_log, (Log{"A0:602:5,2330.TW,2317.TW"}));
    g_log.clear();
    pv->ApplySortText("sort:W1,0,3,1;Idxs:4,7");  // no ids: nothing
    EXPECT_TRUE(g_log.empty());
}

TEST_F(PageSymbolTest, TheLinkCursorShowsOnlyWhileLinking)
{
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {-1, -1}));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    CPaneWnd* pane = pv->GetFrame(1)->GetActivePane();
    HCURSOR cursor = nullptr;
    EXPECT_FALSE(pane->GetDragCursor(&cursor));
    pv->SetLinkMode(TRUE);
    EXPECT_TRUE(pane->GetDragCursor(&cursor));
    EXPECT_EQ(cursor, ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(996)));
    pv->SetLinkMode(FALSE);
    CString text = "2330.TW";
    EXPECT_TRUE(pv->AcceptTypedSymbol(&text, FALSE));
}

// A warrant page: area 0 sets the conditions, area 1 lists the warrants,
// area 2 shows the chosen warrant and area 3 its underlying stock.
TEST_F(PageSymbolTest, TheRulesOfAWarrantPageDriveItsAreas)
{
    CPageSetRecord set;
    CPageRecord* tab = Tab("W", {-1, 1, 1, -1});
    tab->SetContent("Warrant:cond-1,pick-2,under-3");
    set.AddPage(-1, tab);
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    ASSERT_TRUE(pv->GetTriggerHandler());
    EXPECT_EQ(pv->GetTriggerHandler()->GetRuleCount(), 1);
    CPaneFrame* list = pv->GetFrame(1);
    auto* overlay = dynamic_cast<CMsgWnd*>(list->GetMessageWnd());
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->IsShown());

    // No conditions yet: the list area is covered.
    CString none;
    none.LoadString(35091);
    EXPECT_EQ(SendSymbol(kMsgPageSymbolList, nullptr, reinterpret_cast<LPARAM>("")), 0);
    EXPECT_TRUE(overlay->IsShown());
    EXPECT_EQ(overlay->GetText(), none);
    EXPECT_FALSE(list->GetActivePane()->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(g_log.empty());
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
        win32ui::RenderWindowToPng(host->GetSafeHwnd(), (std::string(dir) + "/warrant_page.png").c_str());

    // The list text that stands for no conditions met: nothing found.
    CString noConditions, nothingFound;
    noConditions.LoadString(62902);
    nothingFound.LoadString(62903);
    ASSERT_FALSE(noConditions.IsEmpty());
    EXPECT_EQ(SendSymbol(kMsgPageSymbolList, nullptr, reinterpret_cast<LPARAM>(noConditions.GetString())), 0);
    EXPECT_TRUE(overlay->IsShown());
    EXPECT_EQ(overlay->GetText(), nothingFound);
    EXPECT_FALSE(list->GetActivePane()->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(g_log.empty()) << "no list goes to the area";

    // Conditions that match: the list area shows the list.
    EXPECT_EQ(SendSymbol(kMsgPageSymbolList, nullptr, reinterpret_cast<LPARAM>("030001.TW,030002.TW")), 0);
    EXPECT_FALSE(overlay->IsShown());
    EXPECT_TRUE(overlay->GetText().IsEmpty());
    EXPECT_TRUE(list->GetActivePane()->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(g_log, (Log{"W1:602:5,030001.TW,030002.TW"}));

    // A list of another type is left to no rule, and nothing else moves.
    g_log.clear();
    CListID group(2, "TSE23");
    EXPECT_EQ(view->SendMessage(kMsgPageSymbolList, reinterpret_cast<WPARAM>(&group), 0), 0);
    EXPECT_TRUE(g_log.empty());

    // A symbol goes to the warrant's area (and its linked symbol, none in
    // the simulated market here, to the underlying's), not to the group.
    pv->SetActiveFrame(1, TRUE);
    g_log.clear();
    pv->GetFrame(1)->GetActivePane()->NotifyPageSymbol("030001.TW", FALSE, TRUE, "", -1);
    EXPECT_EQ(g_log, (Log{"W2:601:030001.TW", "W3:601:"}));
}

// A printed warrant area shows its message while the message has a text,
// whether or not the window was last shown; without a text the area prints
// its own strip.
TEST_F(PageSymbolTest, APrintedAreaShowsItsMessageWhileItHasAText)
{
    CPageSetRecord set;
    CPageRecord* tab = Tab("W", {-1, 1, 1, -1});
    tab->SetContent("Warrant:cond-1,pick-2,under-3");
    set.AddPage(-1, tab);
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);
    CPaneFrame* list = pv->GetFrame(1);
    auto* overlay = dynamic_cast<CMsgWnd*>(list->GetMessageWnd());
    ASSERT_TRUE(overlay);
    EXPECT_EQ(SendSymbol(kMsgPageSymbolList, nullptr, reinterpret_cast<LPARAM>("")), 0);
    ASSERT_TRUE(overlay->IsShown());
    CColorSet* scheme = GetColorSetOfWnd(list);
    ASSERT_TRUE(scheme);

    CRect client;
    list->GetClientRect(&client);
    CClientDC screen(list);
    CDC mem;
    CBitmap bitmap;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
    CBitmap* old = mem.SelectObject(&bitmap);
    // The frame printed at scale 1; the pixels of the picture, and how many
    // of them have the message's colour (scheme entry 20).
    auto print = [&](int& messagePixels) {
        mem.FillSolidRect(0, 0, client.Width(), client.Height(), RGB(1, 2, 3));
        list->Printing(&mem, 1, 0, 0);
        std::vector<COLORREF> pixels;
        messagePixels = 0;
        for (int y = 0; y < client.Height(); y += 2)
            for (int x = 0; x < client.Width(); x += 2) {
                pixels.push_back(mem.GetPixel(x, y));
                messagePixels += pixels.back() == scheme->GetColor(20);
            }
        return pixels;
    };
    int shownCount = 0, hiddenCount = 0, emptyCount = 0;
    const auto shown = print(shownCount);
    EXPECT_GT(shownCount, static_cast<int>(shown.size()) / 2) << "the message covers the area";
    overlay->Show(FALSE);
    const auto hidden = print(hiddenCount);
    EXPECT_EQ(hidden, shown) << "the shown state does not matter";
    overlay->Show(TRUE);
    overlay->SetText(CString());
    const auto empty = print(emptyCount);
    EXPECT_NE(empty, shown) << "an empty message is not printed";
    EXPECT_LT(emptyCount, shownCount);
    mem.SelectObject(old);
}

TEST(SaveNames, OnlyPlainNamesOfUpTo259CharactersAreTaken)
{
    const struct {
        std::string name;
        BOOL valid;
    } cases[] = {
        {"盤中走勢", TRUE}, {"a.b", FALSE}, {"a:b", FALSE}, {"a/b", FALSE}, {"a|b", FALSE},
        {"", FALSE},        {std::string(259, 'x'), TRUE}, {std::string(260, 'x'), FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidFileName(c.name.c_str()), c.valid) << c.name;
}

TEST_F(PageSymbolTest, TheSaveDialogsCheckTheNameAndAskBeforeReplacing)
{
    ASSERT_TRUE(GetQvcPathMgr().Init());
    GetQvcPathMgr().SetUserSubDir("T1");
    CSavePageDlg::ForgetFolder();
    const std::filesystem::path pages = win32::NativePath(GetQvcPathMgr().GetUserPageDir().GetString());
    std::filesystem::create_directories(pages);
    CPageSetRecord set;
    set.AddPage(-1, Tab("A", {-1}));
    set.m_nActive = 0;
    CPageViewWnd* pv = Open(set);
    ASSERT_TRUE(pv);

    // Each dialog event types the names in turn and presses OK; a refused
    // name keeps the dialog open for the next one. With `cancel` the dialog
    // is closed at the end.
    std::vector<std::string> names;
    std::string picture;
    bool cancel = false;
    auto type = [&](const win32ui::DialogEvent& e) {
        if (!picture.empty())
            if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
                win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/" + picture).c_str());
        for (const std::string& name : names) {
            ::SetDlgItemText(e.hDlg, kSaveNameBox, name.c_str());
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        }
        if (cancel)
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    };
    names = {"a.b", "  ", "盤中"};
    picture = "dialog_203.png";
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, type);
        ASSERT_TRUE(doc->DoSave(nullptr, TRUE));
    }

    EXPECT_TRUE(std::filesystem::exists(pages / "盤中.qap"));
    CString bad;
    bad.LoadString(35071);
    // "a.b" by the name rule; blanks by the file system's own check.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], bad.GetString());

    // The same name again: replacing is asked, No keeps the dialog open.
    asked.clear();
    answer = IDNO;
    names = {"盤中"};
    picture.clear();
    cancel = true;
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, type);
        EXPECT_FALSE(doc->DoSave(nullptr, TRUE));
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("盤中"), std::string::npos);
    answer = IDOK;
    cancel = false;

    // The page's favourite: a link file under the user's favourites.
    const std::filesystem::path favorites = win32::NativePath(GetQvcPathMgr().GetUserFavoriteDir().GetString());
    std::filesystem::create_directories(favorites);
    names = {"常用"};
    picture = "dialog_205.png";
    {
        // Command 6430 is the main frame's (it saves the page first); the
        // page view only runs the dialog and writes the link.
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, type);
        pv->SendMessage(WM_COMMAND, kCmdAddFavorite, 0);
        EXPECT_FALSE(std::filesystem::exists(favorites / "常用.qal"));
        EXPECT_TRUE(pv->AddToFavorites());
    }
    EXPECT_TRUE(std::filesystem::exists(favorites / "常用.qal"));

    // A layout in the user's layouts.
    const std::filesystem::path layouts = win32::NativePath(GetQvcPathMgr().GetUserLayoutDir().GetString());
    std::filesystem::create_directories(layouts);
    names = {"四格"};
    picture = "dialog_204.png";
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, type);
        doc->OnCmdMsg(6005, CN_COMMAND, nullptr, nullptr);
    }
    EXPECT_TRUE(std::filesystem::exists(layouts / "四格.qao"));
    CSavePageDlg::ForgetFolder();
}
