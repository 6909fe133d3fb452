// The quote service's page views on the simulated market: the fixed-page
// views (a page template in a browser control, its row elements filled from
// the page's rows and rewritten as the members trade) and the Hong Kong
// information pages (typed page numbers, the character screen, scrolling).
// Pictures go to the folder SORVIK_PICS names, when it names one.
#include "app/doc/qvdoc.h"
#include "app/framemgr/framemgr.h"
#include "common/stock/stockmgr.h"
#include "info/baseattrview.h"
#include "info/fixviewwnd.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "info/televiewwnd.h"
#include "pane_fixtures.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "web/qvhtmlctrl.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- attribute texts ----------------------------------------------------------------------------------------

TEST(FixPageAttr, FirstFixedPageRecordAndItsNumbers) {
    struct Case {
        const char* text;
        int values[5];
    } cases[] = {
        {"Type=\"1\" V1=\"0\" V2=\"-1\" V3=\"80\" V4=\"23\"", {1, 0, -1, 80, 23}},
        {"Type=\"0\" V2=\"40\"", {0, -1, 40, -1, -1}},              // no V1: stays -1
        {"V1V2=\"7\" V3=\"x\"", {-1, 7, -1, 0, -1}},                 // V1 wins the item; a letter reads 0
        {"V1=5 V2=\"6\"", {-1, -1, 6, -1, -1}},                      // V1 without a quote gives nothing
        {"V1=\"12abc\"  V4=\"3\"", {-1, 12, -1, -1, 3}},             // digits up to the first other character
    };
    for (const Case& c : cases) {
        int values[5];
        std::memset(values, 0xFF, sizeof values);
        CFixViewWnd::ParseAttrText(c.text, values);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(values[k], c.values[k]) << c.text << " #" << k;
    }

    CFixViewWnd view;
    EXPECT_EQ(view.GetV(1), -1) << "the numbers read -1 until a record is chosen";
    ExtendedAttr records[3]{};
    records[0].type = 5;
    std::strcpy(records[0].text, "V1=\"9\"");
    records[1].type = 201;
    std::strcpy(records[1].text, "V1=\"2\" V2=\"41\"");
    records[2].type = 300;
    std::strcpy(records[2].text, "V1=\"3\"");
    EXPECT_FALSE(view.SelectPageAttr(records, 1));
    ASSERT_TRUE(view.SelectPageAttr(records, 3));
    EXPECT_EQ(view.GetV(1), 2);
    EXPECT_EQ(view.GetV(2), 41);

    CString out = "x";
    EXPECT_TRUE(CFixViewWnd::ParseInfoXml("<p><![CDATA[<b>t</b>]]></p>", out));
    EXPECT_EQ(out, "<b>t</b>");
    // Whatever encoding the declaration names, the text is read as the program's own.
    for (const char* declared : {"ISO-8859-1", "big5", "UTF-16"}) {
        const CString xml = CString("<?xml version=\"1.0\" encoding=\"") + declared + "\"?><p><t>台股大盤</t></p>";
        EXPECT_TRUE(CFixViewWnd::ParseInfoXml(xml, out)) << declared;
        EXPECT_EQ(out, "台股大盤") << declared;
    }
    EXPECT_FALSE(CFixViewWnd::ParseInfoXml("<p/>", out));
    EXPECT_FALSE(CFixViewWnd::ParseInfoXml("<p>", out));
}

TEST(FixPageModules, ModuleNumbersMakeTheViews) {
    EXPECT_EQ(CqvDoc::GetModuleViewClass(2), RUNTIME_CLASS(CFixViewWnd));
    EXPECT_EQ(CqvDoc::GetModuleViewClass(3), RUNTIME_CLASS(CTeleViewWnd));
    EXPECT_EQ(CqvDoc::GetModuleViewClass(22), RUNTIME_CLASS(CFixViewExWnd));
}

// ---- the views on the market --------------------------------------------------------------------------------

class PageViews : public sorvik::test::PaneHostFixture {
protected:
    void SetUp() override {
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        ASSERT_NO_FATAL_FAILURE(PaneHostFixture::SetUp());
        boxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &texts));
    }
    void TearDown() override {
        // a view window deletes itself when it goes
        for (CWnd* v : views) {
            if (v->GetSafeHwnd()) v->DestroyWindow();
            else delete v;
        }
        views.clear();
        boxes.Restore();
        PaneHostFixture::TearDown();
    }
    template <class View>
    View* Make(const char* symbol, int width = 900, int height = 600) {
        auto* view = new View;
        views.push_back(view);
        if (symbol) view->SetPageSymbol(symbol);
        if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), host, 100 + views.size())) {
            ADD_FAILURE() << "view not made";
            return nullptr;
        }
        view->OnInitialUpdate();
        return view;
    }
    // Text and class of an element of the view's page.
    static std::string Element(CFixViewWnd* view, const char* id, const char* what = "innerText") {
        CString out;
        const std::string js = std::string("(function(){var e=document.getElementById('") + id + "');return e?e." +
                               what + ":'(none)';})()";
        view->GetHtmlCtrl()->ExecScript(js.c_str(), &out);
        return out.GetString();
    }
    void Picture(CWnd* wnd, const char* name, CQVHtmlCtrl* browser = nullptr) {
        const char* folder = std::getenv("SORVIK_PICS");
        if (!folder) return;
        // the browser draws its page only while it is shown
        host->ShowWindow(SW_SHOW);
        wnd->Invalidate();
        win32ui::PumpMessagesUntil([] { return false; }, browser ? 1500 : 100);
        const std::string path = std::string(folder) + "/" + name;
        if (browser) EXPECT_TRUE(browser->SaveViewToImage(path.c_str()));
        else EXPECT_TRUE(win32ui::RenderWindowToPng(wnd->GetSafeHwnd(), path.c_str()));
        host->ShowWindow(SW_HIDE);
    }

    sorvik::test::ScopedResponder<QvMessageResponder> boxes;
    std::vector<std::string> texts;
    std::vector<CWnd*> views;
};

TEST_F(PageViews, FixedPageFillsItsRowsAndFollowsTheTrades) {
    auto* view = Make<CFixViewWnd>("MKT01.FP");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetPageKey(), nullptr) << "the page symbol's key";
    EXPECT_EQ(view->GetV(1), 0);
    EXPECT_EQ(view->GetV(2), 40) << "the template's information type";
    const FixPageAttr& attr = view->GetFixPageAttr();
    ASSERT_GT(attr.count, 10);

    // Every row's element holds the row's text, marked by its highlight.
    const char* rows = nullptr;
    ASSERT_GT(view->GetPageKey()->ReadFixPageField(0, 0, attr.count, &rows), 0);
    std::vector<std::string> expected;
    for (int i = 0; i < attr.count; ++i) {
        const char* row = rows + i * attr.size;
        expected.emplace_back(row, strnlen(row, static_cast<size_t>(attr.size - 2)));
    }
    EXPECT_EQ(Element(view, "sp001"), expected[0]);
    EXPECT_EQ(Element(view, "sp002"), expected[1]);
    EXPECT_FALSE(expected[0].empty()) << "the first member's name";
    CString head;
    view->GetHtmlCtrl()->ExecScript("document.head.innerHTML", &head);
    EXPECT_GE(head.Find(".tr {"), 0) << "the scheme's style head: " << static_cast<LPCSTR>(head);
    EXPECT_LT(head.Find("[FONTSIZE_"), 0);
    int16_t mark = 0;
    std::memcpy(&mark, rows + attr.size + attr.size - 2, 2);
    EXPECT_EQ(Element(view, "sp002", "className"), mark == 1 ? "tr" : mark == 2 ? "tg" : "");
    Picture(view, "fixpage_mkt01.png", view->GetHtmlCtrl());

    // Rows of a change list, highlight classes, and a buffer without data.
    std::vector<char> row(static_cast<size_t>(attr.size), '\0');
    struct Case {
        const char* text;
        int16_t highlight;
        const char* cls;
    } cases[] = {{"A", 2, "tg"}, {"B", 1, "tr"}, {"C", 3, ""}, {"D", 0, ""}};
    for (const Case& c : cases) {
        std::fill(row.begin(), row.end(), '\0');
        std::strcpy(row.data(), c.text);
        std::memcpy(row.data() + attr.size - 2, &c.highlight, 2);
        view->FillRows(row.data(), 1, "5");
        EXPECT_EQ(Element(view, "sp005"), c.text);
        EXPECT_EQ(Element(view, "sp005", "className"), c.cls) << c.highlight;
    }
    EXPECT_EQ(Element(view, "sp004"), expected[3]) << "only the listed row";
    std::fill(row.begin(), row.end(), 'x');   // a text that fills the row's whole text part
    std::memcpy(row.data() + attr.size - 2, "\0\0", 2);
    view->FillRows(row.data(), 1, "6");
    EXPECT_EQ(Element(view, "sp006"), std::string(static_cast<size_t>(attr.size - 2), 'x'));
    row.assign(row.size(), '\0');
    view->FillRows(row.data(), 3, nullptr);
    EXPECT_EQ(Element(view, "sp001"), "");
    EXPECT_EQ(Element(view, "sp003"), "") << "no data empties the cells";

    // The members trade: the page is announced and every row read again.
    view->SendMessage(CTextViewWnd::kMsgReload);
    EXPECT_EQ(Element(view, "sp001"), expected[0]);
    const std::string before = Element(view, "sp002");
    bool changed = false;
    for (int s = 0; s < 180 && !changed; s += 5) {
        Run(5);
        changed = Element(view, "sp002") != before;
    }
    EXPECT_TRUE(changed) << "the index's last price moves";

    // Notifications that are not for the view change nothing.
    unsigned char record[512] = {};
    const int32_t count = 1;
    std::memcpy(record, &count, 4);
    std::strcpy(reinterpret_cast<char*>(record) + 4, "MKT01.FP");
    EXPECT_EQ(view->SendMessage(CTextViewWnd::kMsgQuoteNotify, 2, reinterpret_cast<LPARAM>(record)), 0)
        << "kind 2 while the view has its key";
    const int16_t other = 41;
    std::memcpy(record, &other, 2);
    EXPECT_EQ(view->SendMessage(CTextViewWnd::kMsgQuoteNotify, 11, reinterpret_cast<LPARAM>(record)), 0);
}

TEST_F(PageViews, FixedPageChangeListsRewriteTheListedRowsOrAll) {
    auto* view = Make<CFixViewWnd>("MKT01.FP");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetPageKey(), nullptr);
    const FixPageAttr& attr = view->GetFixPageAttr();
    ASSERT_GT(attr.count, 6);
    std::vector<char> row(static_cast<size_t>(attr.size), '\0');
    auto mark = [&](const char* text, const char* id) {
        std::fill(row.begin(), row.end(), '\0');
        std::strcpy(row.data(), text);
        view->FillRows(row.data(), 1, id);
    };
    const struct {
        const char* changes;
        bool first, fifth;   // whether sp001 and sp005 are written again
    } cases[] = {
        {"4,1", false, true},   // one row: only its element
        {"4,2", true, true},    // a pair of two rows: every row again
        {"", true, true},       // no list: every row
        {";", false, false},    // a list without pairs: nothing
    };
    for (const auto& c : cases) {
        // The page changes on the market; then the elements are marked.
        for (int s = 0; s < 180 && !view->GetPageKey()->IsFixPageUpdated(view->GetV(1)); s += 5) Run(5);
        ASSERT_TRUE(view->GetPageKey()->IsFixPageUpdated(view->GetV(1)));
        mark("Y", "1");
        mark("Z", "5");
        unsigned char record[512] = {};
        std::strcpy(reinterpret_cast<char*>(record), "MKT01.FP");
        std::strcpy(reinterpret_cast<char*>(record) + 22, c.changes);
        EXPECT_EQ(view->SendMessage(CTextViewWnd::kMsgQuoteNotify, 24, reinterpret_cast<LPARAM>(record)), 1)
            << c.changes;
        EXPECT_EQ(Element(view, "sp001") != "Y", c.first) << c.changes;
        EXPECT_EQ(Element(view, "sp005") != "Z", c.fifth) << c.changes;
    }
    // Another page's record is not for the view.
    unsigned char other[512] = {};
    std::strcpy(reinterpret_cast<char*>(other), "MKT02.FP");
    EXPECT_EQ(view->SendMessage(CTextViewWnd::kMsgQuoteNotify, 24, reinterpret_cast<LPARAM>(other)), 0);
}

TEST_F(PageViews, FixedPageFontsAndWaitingPage) {
    auto* view = Make<CFixViewWnd>("MKT03.FP");
    ASSERT_NE(view, nullptr);
    const int size = view->GetFontSet().GetSize();
    view->SendMessage(WM_COMMAND, CFixViewWnd::kCmdFontLarger);
    EXPECT_GT(view->GetFontSet().GetSize(), size);
    EXPECT_NE(Element(view, "sp001"), "") << "the rows stay when the style is rebuilt";
    for (int i = 0; i < 30; ++i) view->SendMessage(WM_COMMAND, CFixViewWnd::kCmdFontLarger);
    const int largest = view->GetFontSet().GetSize();
    const CString body = view->GetBodyHtml();
    view->SendMessage(WM_COMMAND, CFixViewWnd::kCmdFontLarger);
    EXPECT_EQ(view->GetFontSet().GetSize(), largest);
    view->SendMessage(WM_COMMAND, CFixViewWnd::kCmdFontDefault);
    EXPECT_EQ(view->GetFontSet().GetSize(), size);
    // The style head is the basic-attribute view's, also for a size off the steps.
    CColorSet* scheme = GetColorSetOfWnd(view);
    ASSERT_NE(scheme, nullptr);
    CString style;
    scheme->GetHtmlStyle(style);
    for (int points : {size, 10, 17}) {
        CString head;
        CFixViewWnd::BuildStyleHead(scheme, points, head);
        EXPECT_EQ(head, CBaseAttrHtmlWnd::StyleHeadFor(style, points)) << points;
    }

    // A page symbol the service does not have: no key, the waiting page.
    auto* missing = Make<CFixViewWnd>("NOPAGE.FP");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetPageKey(), nullptr);
    EXPECT_GE(missing->GetBodyHtml().Find("讀取設定檔"), 0) << static_cast<LPCSTR>(missing->GetBodyHtml());
    // No symbol and no document: a window without content.
    auto* empty = Make<CFixViewWnd>(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetHtmlCtrl(), nullptr);
    EXPECT_TRUE(texts.empty()) << "these views show no message";
}

TEST_F(PageViews, FixedPageWithHostHandsTheControlItsHost) {
    auto* view = Make<CFixViewExWnd>("MKT02.FP");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetHtmlCtrl()->GetHtmlExternal(), &view->GetHost());
    EXPECT_NE(Element(view, "sp001"), "");
    int active = 7;
    view->GetHost().IsActiveView(&active);
    EXPECT_EQ(active, 0) << "a view outside a main frame is not on its current screen";
    view->GetHost().IsActiveView(nullptr);
    CString symbol = "0005.HK", none;
    view->GetHost().OpenSymbol(symbol, none);   // no main frame: nothing
    view->GetHost().OpenUrl(none);
    Picture(view, "fixpage_mkt02.png", view->GetHtmlCtrl());
}

TEST_F(PageViews, FixedPageDocumentCompleteEndsTheWaitAndDropsAreRefused) {
    for (CFixViewWnd* view : {Make<CFixViewWnd>("MKT01.FP"), static_cast<CFixViewWnd*>(Make<CFixViewExWnd>("MKT02.FP"))}) {
        ASSERT_NE(view, nullptr);
        CQVHtmlCtrl* ctrl = view->GetHtmlCtrl();
        ASSERT_NE(ctrl, nullptr);
        EXPECT_FALSE(ctrl->GetRegisterAsDropTarget()) << "a dropped address would replace the page";
        CHtmlExternal* events = ctrl->GetHtmlExternal();
        ASSERT_NE(events, nullptr) << "the browser's reports reach the view";
        // The wait timer running out, when nothing ends it, times the view out ...
        EXPECT_FALSE(view->IsTimedOut());
        view->SendMessage(WM_TIMER, CFixViewWnd::kWaitTimer, 0);
        EXPECT_TRUE(view->IsTimedOut());
        // ... and the document-complete report ends it: timer 1 is gone.
        view->SetTimer(CFixViewWnd::kWaitTimer, 5000, nullptr);
        CString address = "about:blank";
        events->OnDocumentComplete(address);
        EXPECT_FALSE(view->KillTimer(CFixViewWnd::kWaitTimer)) << "EndWait killed it";
    }
    // The base view's page reaches no host operation through its event host.
    int untouched = 5;
    static_cast<CFixViewWnd*>(views.front())->GetHtmlCtrl()->GetHtmlExternal()->IsActiveView(&untouched);
    EXPECT_EQ(untouched, 5);
}

TEST_F(PageViews, FixedPageSymbolAnnouncementsAndSizes) {
    // A view without a key starts its page only for an announcement of its
    // own symbol, in one of the 19-character slots, with a count of 1 to 10.
    auto* waiting = Make<CFixViewWnd>("NOPAGE.FP");
    ASSERT_NE(waiting, nullptr);
    ASSERT_EQ(waiting->GetPageKey(), nullptr);
    auto announce = [&](int32_t count, const char* first, const char* second) {
        VDSExchSymbolChange record{};
        record.count = count;
        std::memset(record.text, 0, sizeof record.text);
        std::strncpy(record.text, first, 19);
        if (second) {
            std::memset(record.text + std::strlen(first), ' ', 19 - std::strlen(first));
            std::strcpy(record.text + 19, second);
        }
        return waiting->SendMessage(CTextViewWnd::kMsgQuoteNotify, 2, reinterpret_cast<LPARAM>(&record));
    };
    const struct {
        int32_t count;
        const char* first;
        const char* second;
        LRESULT result;
    } cases[] = {
        {1, "nopage.fp", nullptr, 1},       // case does not matter
        {1, "2330.TW", "NOPAGE.FP", 1},      // the second slot, whatever the count says
        {0, "NOPAGE.FP", nullptr, 0},        // count outside 1 to 10
        {11, "NOPAGE.FP", nullptr, 0},
        {1, "NOPAGE.F", nullptr, 0},          // shorter than the symbol
        {1, "2330.TW", nullptr, 0},           // a text of one slot: only that slot
    };
    for (const auto& c : cases)
        EXPECT_EQ(announce(c.count, c.first, c.second), c.result) << c.count << " " << c.first;
    EXPECT_EQ(waiting->SendMessage(CTextViewWnd::kMsgQuoteNotify, 2, 0), 0) << "no record";
    EXPECT_EQ(waiting->SendMessage(CTextViewWnd::kMsgQuoteNotify, 99, 0), 0) << "another kind";

    // A minimised view keeps its control's size; a restore resizes it.
    auto* view = Make<CFixViewWnd>("MKT01.FP", 600, 400);
    ASSERT_NE(view, nullptr);
    CQVHtmlCtrl* ctrl = view->GetHtmlCtrl();
    ASSERT_NE(ctrl, nullptr);
    auto ctrlRect = [&] {
        CRect r;
        ctrl->GetWindowRect(&r);
        view->ScreenToClient(&r);
        return r;
    };
    const CRect before = ctrlRect();
    view->SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(300, 200));
    EXPECT_EQ(ctrlRect(), before);
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 200));
    EXPECT_EQ(ctrlRect(), before) << "a side of 0";
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 300));
    EXPECT_EQ(ctrlRect(), CRect(0, 0, 500, 300));

    // The size nudge puts the control back at the view's corner and keeps
    // the document size it applied; a second run with the same size does nothing.
    ctrl->SetWindowPos(nullptr, 7, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CFixViewWnd::DocSizeCache() = CSize(-1, -1);
    view->AdjustBrowserSize();
    EXPECT_EQ(ctrlRect(), CRect(0, 0, 500, 300));
    const CSize applied = CFixViewWnd::DocSizeCache();
    EXPECT_EQ(applied, CSize(ctrl->GetHtmlDocWidth(), ctrl->GetHtmlDocHeight()));
    if (!ctrl->IsNeedRecalcScroll()) {
        ctrl->SetWindowPos(nullptr, 7, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        view->AdjustBrowserSize();
        EXPECT_EQ(ctrlRect().TopLeft(), CPoint(7, 7)) << "nothing changed: no nudge";
    }
    view->SendMessage(CTextViewWnd::kMsgReload);
    EXPECT_EQ(CFixViewWnd::DocSizeCache(), CSize(ctrl->GetHtmlDocWidth(), ctrl->GetHtmlDocHeight()))
        << "the refresh empties the cache and the reload applies the size again";
}

TEST_F(PageViews, FixedPageStartsAgainOnLoginAndTheSymbolTable) {
    auto* view = Make<CFixViewWnd>("MKT01.FP");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetPageKey(), nullptr);
    const FixPageAttr& attr = view->GetFixPageAttr();
    std::vector<char> row(static_cast<size_t>(attr.size), '\0');
    auto markFirstRow = [&] {
        std::fill(row.begin(), row.end(), '\0');
        std::strcpy(row.data(), "Y");
        view->FillRows(row.data(), 1, "1");
        ASSERT_EQ(Element(view, "sp001"), "Y");
    };

    // A login notification starts a page without key only for wParam 0 and a
    // record whose first value is 0.
    view->StopData();
    ASSERT_EQ(view->GetPageKey(), nullptr);
    const int32_t zero = 0, other = 3;
    const struct {
        WPARAM wParam;
        const int32_t* record;
    } ignored[] = {{1, &zero}, {0, &other}, {0, nullptr}};
    for (const auto& c : ignored) {
        EXPECT_EQ(view->SendMessage(CFixViewWnd::kMsgLoginNotify, c.wParam, reinterpret_cast<LPARAM>(c.record)), 0);
        EXPECT_EQ(view->GetPageKey(), nullptr) << c.wParam;
    }
    markFirstRow();
    EXPECT_EQ(view->SendMessage(CFixViewWnd::kMsgLoginNotify, 0, reinterpret_cast<LPARAM>(&zero)), 0);
    ASSERT_NE(view->GetPageKey(), nullptr) << "the page is set up again";
    EXPECT_NE(Element(view, "sp001"), "Y") << "and its rows read again";
    CStockKey* key = view->GetPageKey();
    view->SendMessage(CFixViewWnd::kMsgLoginNotify, 0, reinterpret_cast<LPARAM>(&zero));
    EXPECT_EQ(view->GetPageKey(), key) << "a view with its key keeps it";

    // The symbol table rebuilt: the page is set up and filled again.
    markFirstRow();
    EXPECT_EQ(view->SendMessage(CTextViewWnd::kMsgQuoteNotify, 1, 0), 1);
    EXPECT_NE(view->GetPageKey(), nullptr);
    EXPECT_NE(Element(view, "sp001"), "Y");

    // The template's information data arrived: the page is shown and filled again.
    markFirstRow();
    unsigned char record[512] = {};
    const int16_t type = static_cast<int16_t>(view->GetV(2));
    std::memcpy(record, &type, 2);
    EXPECT_EQ(view->SendMessage(CTextViewWnd::kMsgQuoteNotify, 11, reinterpret_cast<LPARAM>(record)), 1);
    EXPECT_NE(Element(view, "sp001"), "Y");
    EXPECT_FALSE(view->IsWaiting());
}

TEST_F(PageViews, TelePageNumbers) {
    auto* view = Make<CTeleViewWnd>(nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->GetPageTree().empty()) << "group 7 of the quote service";
    struct Case {
        const char* typed;
        bool accepted;
        const char* symbol;
    } cases[] = {
        {"100", true, "0100.HK"}, {"0100", true, "0100.HK"}, {"100.hk", true, "0100.HK"}, {"200.HK", true, "0200.HK"},
        {"100.TW", false, ""},    {"12345", false, ""},      {"1a", false, ""},          {"400", false, ""},
        {"9999", true, "9999.HK"},
    };
    for (const Case& c : cases) {
        CString text = c.typed;
        EXPECT_EQ(view->NormalizePageSymbol(text) != FALSE, c.accepted) << c.typed;
        if (c.accepted) EXPECT_EQ(text, c.symbol) << c.typed;
    }
}

TEST_F(PageViews, TeleViewShowsTypedPagesOnItsScreen) {
    auto* view = Make<CTeleViewWnd>(nullptr, 900, 600);
    ASSERT_NE(view, nullptr);
    CTeleScreenCtrl* screen = view->GetScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(view->GetPageSymbol(), "9999");
    EXPECT_TRUE(view->IsTextMode());
    EXPECT_EQ(screen->GetRows(), 23);
    EXPECT_EQ(screen->GetColumns(), 80);
    EXPECT_EQ(screen->GetRowText(0), CString(' ', 80)) << "the home page is an empty screen";

    // The user types a page number and Enter into the page box.
    view->GetPageBox().SetFocus();
    view->GetPageBox().SetWindowText(" 100 ");
    MSG enter{view->GetPageBox().m_hWnd, WM_CHAR, '\r', 0};
    EXPECT_TRUE(view->PreTranslateMessage(&enter));
    EXPECT_EQ(view->GetPageSymbol(), "0100.HK");
    ASSERT_NE(view->GetPageKey(), nullptr);
    EXPECT_TRUE(view->IsTextMode());
    EXPECT_TRUE(screen->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(view->GetHtmlCtrl()->GetStyle() & WS_VISIBLE);
    EXPECT_GE(screen->GetRowText(0).Find("P0100"), 0) << static_cast<LPCSTR>(screen->GetRowText(0));
    EXPECT_GE(screen->GetRowText(3).Find("HSI"), 0) << static_cast<LPCSTR>(screen->GetRowText(3));
    Picture(view, "tele_0100.png");

    // The same page again, an empty box, a page that is not there.
    view->GetPageBox().SetWindowText("   ");
    EXPECT_TRUE(view->PreTranslateMessage(&enter));
    EXPECT_TRUE(view->GoToPage("0100"));
    EXPECT_FALSE(view->GoToPage("0400"));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], CStrUtil::LoadResourceString(CTeleViewWnd::kStrNoPage).GetString());
    EXPECT_EQ(view->GetPageSymbol(), "0100.HK") << "the page stays";

    // Page bytes at an offset: a row and column; what passes the row's end is dropped.
    struct Put {
        int offset;
        const char* data;
        int row;
        int column;
        const char* written;
    } puts[] = {{85, "ABCDEFGHIJ", 1, 5, "ABCDEFGHIJ"}, {75, "0123456789", 0, 75, "01234"}};
    for (const Put& p : puts) {
        view->SendMessage(CTextViewWnd::kMsgReload);
        EXPECT_TRUE(view->PutText(p.offset, p.data, static_cast<int>(std::strlen(p.data))));
        EXPECT_EQ(screen->GetRowText(p.row).Mid(p.column, static_cast<int>(std::strlen(p.written))), p.written);
        EXPECT_EQ(screen->GetRowText(p.row).GetLength(), 80);
    }
    EXPECT_NE(screen->GetRowText(1).Left(1), "5") << "the dropped bytes are not written on the next row";
    EXPECT_FALSE(view->PutText(0, "x", 0));
    EXPECT_FALSE(screen->SetRowText(23, 0, "x", FALSE));
    EXPECT_FALSE(screen->SetRowText(0, 80, "x", FALSE));

    // The page follows its members' trades.
    view->SendMessage(CTextViewWnd::kMsgReload);
    CString rows;
    for (int r = 0; r < 23; ++r) rows += screen->GetRowText(r);
    bool changed = false;
    for (int s = 0; s < 180 && !changed; s += 5) {
        Run(5);
        CString now;
        for (int r = 0; r < 23; ++r) now += screen->GetRowText(r);
        changed = now != rows;
    }
    EXPECT_TRUE(changed) << "the Hong Kong stocks trade";

    // Home clears the screen.
    EXPECT_TRUE(view->GoToPage("9999"));
    EXPECT_EQ(view->GetPageKey(), nullptr);
    EXPECT_EQ(screen->GetRowText(3), CString(' ', 80));
}

TEST_F(PageViews, TeleViewLayoutAndScrolling) {
    auto* view = Make<CTeleViewWnd>(nullptr, 1000, 700);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GoToPage("200"));
    const CSize content = view->GetContentSize();
    CRect screen, box, label;
    auto read = [&] {
        view->GetScreen()->GetWindowRect(&screen);
        view->GetPageBox().GetWindowRect(&box);
        view->GetPageLabel().GetWindowRect(&label);
        view->ScreenToClient(&screen);
        view->ScreenToClient(&box);
        view->ScreenToClient(&label);
    };
    read();
    EXPECT_EQ(screen.left, (1000 - content.cx) / 2 + 4) << "centred";
    EXPECT_EQ(box.right, screen.right);
    EXPECT_EQ(box.bottom, screen.top - 4);
    EXPECT_EQ(label.right, box.left - 6);
    EXPECT_EQ(label.top, box.top);
    EXPECT_FALSE(view->IsHScrollShown());
    EXPECT_FALSE(view->IsVScrollShown());

    // Too small a window: both bars; a line step is 6 pixels.
    view->MoveWindow(0, 0, content.cx / 2, content.cy / 2);
    EXPECT_TRUE(view->IsHScrollShown());
    EXPECT_TRUE(view->IsVScrollShown());
    view->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(view->GetScrollPos(SB_VERT), 6);
    view->SendMessage(WM_VSCROLL, SB_LINEUP);
    view->SendMessage(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(view->GetScrollPos(SB_VERT), 0);
    view->SendMessage(WM_HSCROLL, SB_BOTTOM);
    EXPECT_EQ(view->GetScrollPos(SB_HORZ), view->GetScrollLimit(SB_HORZ) - 1);

    // The simplified edition's label.
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    auto* simplified = Make<CTeleViewWnd>(nullptr, 1000, 700);
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    ASSERT_NE(simplified, nullptr);
    CString caption;
    simplified->GetPageLabel().GetWindowText(caption);
    EXPECT_EQ(caption, "港股资讯");
    ASSERT_TRUE(simplified->GoToPage("300"));
    Picture(simplified, "tele_0300_cn.png");

    // A window 4 pixels wide is not laid out again.
    view->MoveWindow(0, 0, 1000, 700);
    read();
    const CRect kept = screen;
    view->MoveWindow(0, 0, 4, 700);
    read();
    EXPECT_EQ(screen, kept);
}

} // namespace
