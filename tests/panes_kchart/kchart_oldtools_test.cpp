// The drawn figures of pages saved in older formats, brought up to date when
// a K-line pane starts: format 105's tool numbers, and the compared symbol's
// sub chart key "37,2" of formats before 115.
#include "app/doc/qvdoc.h"
#include "pages/view/qvview.h"
#include "pages/records/tooldatastore.h"
#include "common/paint/fontmgr.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "panes/kchart/kchartpanewnd.h"
#include "pane_test_env.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds figure text with the store's own formatter, converts it for several page versions and
// parses it back to compare tool numbers and keys. The first two tests call the pane's static
// conversion on a string, which it edits in place and reports on by its return value. The fixture
// test goes the whole way: page XML becomes a page set, a document takes that over, and a view on
// the document starts the pane, whose record then holds the converted text. The host window goes
// before the document between pages.
struct Figure {
    int kind;
    const char* key;
};

// The result has no "[symbol]" header; callers put one in front. The frequency is the same for
// every figure and plays no part in the comparisons, since Read returns kind and key.
CString Section(const std::vector<Figure>& figures) {
    ToolDrawObjectList list;
    for (const Figure& f : figures) {
        ToolDrawObject obj;
        obj.kind = f.kind;
        obj.key = f.key;
        obj.frequency = 8;
        list.push_back(obj);
    }
    return CToolDataStore::FormatTools(list);
}

std::vector<std::pair<int, std::string>> Read(const char* symbol, const CString& text) {
    ToolDrawObjectList list;
    std::vector<std::pair<int, std::string>> out;
    // A section that cannot be parsed gives an empty list, which then fails against the expected
    // figures.
    if (!CToolDataStore::ParseToolSection(symbol, text, &list)) return out;
    for (const ToolDrawObject& obj : list) out.emplace_back(obj.kind, obj.key.GetString());
    return out;
}

using Figures = std::vector<std::pair<int, std::string>>;

TEST(KChartOldTools, FiguresOfOldFormatsAreConverted) {
    const std::vector<Figure> a = {{0, "2"}, {1, "2"}, {2, "2"}, {3, "1001,6,12"}, {12, "2"}, {13, "2"}, {20, "2"}};
    // Only a key whose first two numbers are exactly 37 and 2 may change: "37,2,2,2" becomes
    // "37,1,2,2". "37,20" and "1037,2" contain the same characters, so a plain text replacement
    // would damage them.
    const std::vector<Figure> b = {{5, "37,2"}, {7, "37,2,2,2"}, {4, "37,20"}, {6, "1037,2"}};
    CString text = "[2330.TW]" + Section(a) + "[2317.TW]" + Section(b);
    struct Case {
        int version;
        bool changed;
        Figures first, second;
    };
    // Format 105 numbers map 2 to 12, 3 to 2 and 12 to 11, while 13 and 20 both become 0. The map
    // must be applied once per figure: 3 becomes 2, and a second pass would make it 12.
    const Figures renumbered = {{0, "2"}, {1, "2"}, {12, "2"}, {2, "1001,6,12"}, {11, "2"}, {0, "2"}, {0, "2"}};
    const Figures asRead = {{0, "2"}, {1, "2"}, {2, "2"}, {3, "1001,6,12"}, {12, "2"}, {13, "2"}, {20, "2"}};
    // Version 105 gets both the new numbers and the new keys, 110 the keys alone. 115 is the first
    // version whose "37,2" is already right, so it must come back unchanged.
    const std::vector<Case> cases = {
        {105, true, renumbered, {{4, "37,1"}, {6, "37,1,2,2"}, {3, "37,20"}, {5, "1037,2"}}},
        {110, true, asRead, {{5, "37,1"}, {7, "37,1,2,2"}, {4, "37,20"}, {6, "1037,2"}}},
        {115, false, asRead, {{5, "37,2"}, {7, "37,2,2,2"}, {4, "37,20"}, {6, "1037,2"}}},
        {116, false, asRead, {{5, "37,2"}, {7, "37,2,2,2"}, {4, "37,20"}, {6, "1037,2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The conversion writes into its argument, so each version starts from a fresh copy.
        CString converted = text;
        EXPECT_EQ(CKChartPaneWnd::ConvertOldToolData(converted, c.version) != FALSE, c.changed);
        EXPECT_EQ(Read("2330.TW", converted), c.first);
        EXPECT_EQ(Read("2317.TW", converted), c.second);
        if (!c.changed) {
            EXPECT_EQ(converted, text);
        }
    }
}

// Sections that need nothing keep their text as it was; a text without
// sections, or with a broken header, is left alone.
TEST(KChartOldTools, UntouchedTextStaysAsItWas) {
    // The tail of this section is not in the form FormatTools writes, so parsing and formatting it
    // again would show up as a difference in the prefix compared below.
    const CString kept = "[2330.TW]1:2:8:0:raw-and-odd";
    CString text = kept + "[2317.TW]" + Section({{1, "37,2"}});
    ASSERT_TRUE(CKChartPaneWnd::ConvertOldToolData(text, 110));
    EXPECT_EQ(text.Left(kept.GetLength()), kept);
    EXPECT_EQ(Read("2317.TW", text), (Figures{{1, "37,1"}}));
    // In order: empty, no header, a header without its closing bracket, and a header with no
    // symbol. Version 105 is used because it asks for the most changes.
    for (const char* odd : {"", "no sections", "[2330.TW", "[]1:2"}) {
        CString t = odd;
        EXPECT_FALSE(CKChartPaneWnd::ConvertOldToolData(t, 105)) << odd;
        EXPECT_EQ(t, CString(odd));
    }
}

// A page of the given format with one K-line pane holding `tools`, opened
// in a document view as the program opens pages: the pane converts its
// figures when it starts, once.
class KChartOldPage : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(scheme.ok());
        if (g_pFontMgr && g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
        host = new CFrameWnd;   // deletes itself with its window
        ASSERT_TRUE(host->Create(nullptr, "page", WS_OVERLAPPEDWINDOW, CRect(0, 0, 840, 640)));
    }
    void TearDown() override {
        // The window goes first, since the view in it still refers to the document; resetting the
        // document earlier would leave the view with a dead pointer.
        if (host && ::IsWindow(host->GetSafeHwnd())) host->DestroyWindow();
        win32ui::PumpPendingMessages();
        doc.reset();
    }

    // The pane record of the opened page, null when the page did not open.
    CPaneRecord* Open(int version, const CString& tools) {
        // The tool text goes into the attribute unescaped, so it must not hold quotes, ampersands
        // or angle brackets.
        const std::string xml = "<Page Version=\"" + std::to_string(version) +
                                "\" PageNo=\"1\" Active=\"0\"><Pages Index=\"0\"><Param Size=\"1000,1000\" "
                                "Active=\"0\" PaneNo=\"1\"/><Pane Index=\"0\" ModeNo=\"1\" Active=\"0\"><Modes "
                                "Index=\"0\"><Param Rect=\"1,1,999,999\" Mode=\"10\" SyncID=\"-1\" ToolDataCommand=\"" +
                                std::string(tools.GetString()) + "\"/></Modes></Pane></Pages></Page>";
        CXmlDoc xdoc;
        if (!xdoc.LoadString(xml.c_str())) return nullptr;
        IAttrSetPtr root(CXmlAttrSet::Create(xdoc.GetRoot(), FALSE), false);
        CPageSetRecord set;
        if (!set.Load(root, FALSE, FALSE)) {
            ADD_FAILURE() << set.GetLoadErrorText().GetString();
            return nullptr;
        }
        doc = std::make_unique<CqvDoc>();
        // An MFC document deletes itself when its last view goes; with this off, the unique_ptr
        // stays its one owner.
        doc->m_bAutoDelete = FALSE;
        if (!doc->ReplaceWithPageSet(set)) return nullptr;
        CCreateContext ctx;
        ctx.m_pCurrentDoc = doc.get();
        auto* view = new CqvView;
        if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), host, AFX_IDW_PANE_FIRST,
                          &ctx))
            return nullptr;
        // No document template opens this page, so nothing else sends the first update that gets
        // the panes started.
        view->OnInitialUpdate();
        win32ui::PumpPendingMessages();
        CPageRecord* page = doc->GetPageSet() ? doc->GetPageSet()->GetPage(0) : nullptr;
        return page ? page->GetActivePaneRecord(0) : nullptr;
    }

    // The K-line pane among the host's windows.
    CKChartPaneWnd* FindPane() const {
        CKChartPaneWnd* found = nullptr;
        ::EnumChildWindows(
            host->m_hWnd,
            [](HWND h, LPARAM out) -> BOOL {
                // Windows without a permanent C++ object give null here, and the cast then passes
                // over them.
                auto* pane = dynamic_cast<CKChartPaneWnd*>(CWnd::FromHandlePermanent(h));
                if (pane) *reinterpret_cast<CKChartPaneWnd**>(out) = pane;
                // FALSE ends the enumeration at the first K-line pane found.
                return pane ? FALSE : TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    sorvik::test::TempHome home;
    sorvik::test::TestColorScheme scheme;
    CFrameWnd* host = nullptr;
    std::unique_ptr<CqvDoc> doc;
};

TEST_F(KChartOldPage, ThePaneConvertsItsFiguresOnce) {
    const CString tools = "[2330.TW]" + Section({{2, "2"}, {3, "37,2"}});
    struct Case {
        int version;
        Figures after;
    };
    const std::vector<Case> cases = {
        {105, {{12, "2"}, {2, "37,1"}}},
        {112, {{2, "2"}, {3, "37,1"}}},
        {116, {{2, "2"}, {3, "37,2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CPaneRecord* record = Open(c.version, tools);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(Read("2330.TW", record->GetToolDataCommand()), c.after);
        // Starting again leaves the converted text as it is.
        CKChartPaneWnd* pane = FindPane();
        ASSERT_NE(pane, nullptr);
        // The 105 case is the one that would show a second conversion: kinds 12 and 2 would turn
        // into 11 and 12. For 112 the key "37,1" stays the same however often it is converted.
        pane->InitialUpdate();
        EXPECT_EQ(Read("2330.TW", record->GetToolDataCommand()), c.after);
        host->DestroyWindow();
        win32ui::PumpPendingMessages();
        doc.reset();
        // The old host deleted itself with its window, so the pointer must be replaced at once:
        // the next Open and TearDown both use it.
        host = new CFrameWnd;
        ASSERT_TRUE(host->Create(nullptr, "page", WS_OVERLAPPEDWINDOW, CRect(0, 0, 840, 640)));
    }
}

} // namespace
