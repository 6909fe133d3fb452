// The basic-attribute view of module 7: its address query, the style head of
// its page, and the view in a main frame on the simulated market: the
// symbol's block under the quote strip, stepping through the address's list,
// the block notification, the quick code 999, and a picture of the view.
#include "view_fixture.h"

#include "pages/records/pageurl.h"
#include "pages/view/qvview.h"
#include "info/baseattrview.h"
#include "panes/tick/hk/hkmoduleview.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "qvsymbolui/qvsymbolui.h"
#include "common/stock/stockmgr.h"
#include "win32/dlg.h"
#include "common/stock/stocklist.h"
#include "web/qvhtmlctrl.h"
#include "win32/preview.h"
#include "win32/print.h"
#include "ridaravir/drawfunc.h"
#include "keyboard.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarscontrols.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace viewtest;

namespace {

std::string S(const CString& s) { return s.GetString(); }

TEST(BaseAttrAddress, SymbolAndListOfTheQuery) {
    const struct {
        const char* query;
        const char* symbol;
        const char* list;
    } cases[] = {
        {"2330.TW|AL000134.TW", "2330.TW", "AL000134.TW"},
        {"2330.TW", "2330.TW", ""},
        {"2330.TW|", "2330.TW", ""},
        {"2330.TW;PG,2317.TW|AL000134.TW", "2317.TW", "AL000134.TW"},   // the page state wins
        {"x;PG,2317.TW", "2317.TW", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(S(CBaseAttrViewWnd::SymbolOfQuery(c.query)), c.symbol);
        EXPECT_EQ(S(CBaseAttrViewWnd::ListOfQuery(c.query)), c.list);
    }
}

TEST(BaseAttrAddress, HongKongKindsAndPrintScale) {
    for (int sub : {2, 201, 203, 204, 205}) EXPECT_TRUE(CBaseAttrViewWnd::IsHKSymbol(16, sub)) << sub;
    for (auto [type, sub] : {std::pair{16, 0}, {16, 202}, {1, 2}, {2, 201}})
        EXPECT_FALSE(CBaseAttrViewWnd::IsHKSymbol(type, sub)) << type << "," << sub;
    // Printer H x V, view w x h: the side that fits fewer times sets the scale.
    const struct {
        int H, V, w, h, scale;
    } prints[] = {
        {4800, 6800, 800, 600, 5},   // 6800/600 = 11 > 4800/800 = 6: (4800-300)/800
        {6800, 4800, 800, 600, 8},   // 4800/600 = 8 is not below 6800/800 = 8: (6800-300)/800
        {6800, 3000, 800, 600, 4},   // 3000/600 = 5 < 8: (3000-400)/600
        {500, 500, 800, 600, 1},     // never below 1
    };
    for (const auto& p : prints)
        EXPECT_EQ(CBaseAttrViewWnd::PrintScale(p.H, p.V, p.w, p.h), p.scale) << p.H << "x" << p.V;
}

TEST(BaseAttrAddress, StyleHeadStepsTheFontSize) {
    const CString style = "s[FONTSIZE_SMALL] n[FONTSIZE_NORMAL] l[FONTSIZE_LARGE] n[FONTSIZE_NORMAL]";
    const struct {
        int size;
        const char* head;
    } cases[] = {
        {16, "s15 n16 l18 n16"},
        {10, "s10 n10 l11"},    // the smallest size has nothing below it
        {32, "s30 n32 l32"},
        {17, "s0 n17 l0"},      // a size not in the table
    };
    for (const auto& c : cases) {
        const std::string head = S(CBaseAttrHtmlWnd::StyleHeadFor(style, c.size));
        EXPECT_EQ(head.rfind(c.head, 0), 0u) << c.size << ": " << head;
    }
    EXPECT_EQ(S(CBaseAttrHtmlWnd::PageText("<style/>", "<body>b</body>")),
              "<html><head><style/></head><body>b</body></html>");
}

class BaseAttrView : public ModuleViewTest {
protected:
    // The ids of a market's first industry group and its symbols.
    void FirstIndustry(const char* market, CString& group, std::vector<std::string>& symbols) {
        CQVSymbolListMgr* lists = mgr->GetSymbolListMgr();
        void* handle = nullptr;
        ASSERT_TRUE(lists->GetGroupHandle(1, market, &handle, 0));
        GroupInfo info{};
        ASSERT_TRUE(lists->GetGroupInfo(1, handle, 0, &info));
        group = info.id;
        CListID id(LISTTYPE_GROUP, group);
        CStockList* list = nullptr;
        ASSERT_TRUE(mgr->CreateStockList(&id, &list, TRUE));
        for (int i = 0; i < list->GetCount(); ++i) {
            CString s;
            list->GetSymbolIdString(i, s, FALSE);
            symbols.push_back(s.GetString());
        }
        list->Release();
        ASSERT_GE(symbols.size(), 3u);
    }
    static std::string Body(CBaseAttrViewWnd* view) { return S(view->GetHtmlPane().GetShownBody()); }
    static std::string Key(CBaseAttrViewWnd* view) { return view->GetKey() ? S(view->GetKey()->GetID()) : ""; }
    void Picture(CBaseAttrViewWnd* view, const char* name) {
        const std::string dir = PictureFolder();
        if (dir.empty()) return;
        frame->ShowWindow(SW_SHOW);
        win32ui::PumpMessagesUntil([] { return false; }, 500);
        const std::string whole = dir + "/" + name + ".png", page = dir + "/" + name + "-page.png";
        ASSERT_TRUE(win32ui::RenderWindowToPng(frame->m_hWnd, whole.c_str()));
        CQVHtmlCtrl* ctrl = view->GetHtmlPane().GetHtmlCtrl();
        ASSERT_TRUE(ctrl->SaveViewToImage(page.c_str()));
        // The page drawn over its place in the frame's picture.
        QImage out(QString::fromStdString(whole));
        QPainter p(&out);
        CRect rc;
        ctrl->GetWindowRect(&rc);
        frame->ScreenToClient(&rc);
        p.drawImage(rc.left, rc.top, QImage(QString::fromStdString(page)));
        p.end();
        out.save(QString::fromStdString(whole));
        win32ui::RenderWindowToPng(view->GetStrip().m_hWnd, (dir + "/" + name + "-strip.png").c_str());
    }
};

TEST_F(BaseAttrView, ShowsTheBlockOfTheAddressSymbolUnderTheStrip) {
    EXPECT_EQ(CqvDoc::GetModuleViewClass(7), RUNTIME_CLASS(CBaseAttrViewWnd));
    auto* view = Open<CBaseAttrViewWnd>("module://7?2330.TW");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Key(view), "2330.TW");
    EXPECT_EQ(view->GetStrip().GetDlgCtrlID(), static_cast<int>(CBaseAttrViewWnd::kStripId));
    EXPECT_EQ(view->GetHtmlPane().GetDlgCtrlID(), static_cast<int>(CBaseAttrViewWnd::kHtmlId));
    CString block;
    ASSERT_TRUE(view->GetKey()->GetDBBlockData(CBaseAttrHtmlWnd::kBlockType, block, ""));
    EXPECT_EQ(Body(view), S(block));
    EXPECT_NE(Body(view).find("<td class=\"t03\">代號</td><td class=\"t04\">2330</td>"), std::string::npos);
    EXPECT_STREQ(frame->GetActiveDoc()->GetTitle(), CStrUtil::LoadResourceString(42067));
    // No list in the address: nothing to step through.
    EXPECT_FALSE(view->IsNextEnabled());
    EXPECT_FALSE(view->IsPrevEnabled());
    CString symbol;
    EXPECT_FALSE(view->StepSymbol(1, symbol));
    // The symbol is the state a page opened from the view carries.
    CString state;
    EXPECT_TRUE(view->GetFollowedSymbol(state));
    EXPECT_EQ(S(state), "2330.TW");
    // An index offers no basic attributes: the notice in their place.
    auto* index = Open<CBaseAttrViewWnd>("module://7?TSE.TW");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(Body(index), "<body><P class=\"t10\">" + S(CStrUtil::LoadResourceString(42068)) + "</P></body>");
    // Without a symbol there is no key; the page says where one comes from,
    // and a symbol the main frame hands on is shown.
    auto* none = Open<CBaseAttrViewWnd>("module://7?");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetKey(), nullptr);
    EXPECT_EQ(Body(none), "<body><P class=\"t10\">" + S(CStrUtil::LoadResourceString(42070)) + "</P></body>");
    // A view without a symbol hands none on, and a refresh keeps its hint.
    EXPECT_FALSE(none->GetFollowedSymbol(state));
    none->SendMessage(0x605, 0, 0);
    EXPECT_EQ(Body(none), "<body><P class=\"t10\">" + S(CStrUtil::LoadResourceString(42070)) + "</P></body>");
    none->SendMessage(0x601, reinterpret_cast<WPARAM>("2330.TW"), 0);
    EXPECT_EQ(Key(none), "2330.TW");
    EXPECT_EQ(Body(none), S(block));
}

// A view opened without a symbol takes the one it is handed into its address,
// so that the block that comes after a refresh is shown and the quick code
// and the pages opened from the view carry the symbol.
TEST_F(BaseAttrView, ASymbolHandedToAViewWithoutOneGoesIntoItsAddress) {
    const struct {
        const char* opened;
        const char* after;
    } cases[] = {
        {"module://7?", "module://7?2330.TW"},
        {"module://7?|2,TSE24", "module://7?2330.TW|2,TSE24"},
        {"module://7?1101.TW;PG,", "module://7?1101.TW;PG,2330.TW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        auto* view = Open<CBaseAttrViewWnd>(c.opened);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->GetKey(), nullptr);
        view->SendMessage(0x601, reinterpret_cast<WPARAM>("2330.TW"), 0);
        EXPECT_EQ(S(frame->GetActiveDoc()->GetPageUrl().GetUrl()), c.after);
        EXPECT_EQ(S(view->GetSymbolFromDoc()), "2330.TW");
        CString state;
        EXPECT_TRUE(view->GetFollowedSymbol(state));
        EXPECT_EQ(S(state), "2330.TW");
        const std::string block = Body(view);
        ASSERT_NE(block.find("2330"), std::string::npos);
        // The refresh empties the page; the block's notification brings it back.
        view->SendMessage(0x605, 0, 0);
        EXPECT_EQ(Body(view), "<body></body>");
        Run(1);
        EXPECT_EQ(Body(view), block);
        if (c.opened == cases[0].opened) Picture(view, "baseattr_handed_symbol");
    }
}

TEST_F(BaseAttrView, StepsThroughTheListOfTheAddressWithoutWrapping) {
    CString group;
    std::vector<std::string> symbols;
    ASSERT_NO_FATAL_FAILURE(FirstIndustry("TSE", group, symbols));
    const std::string list = "2," + S(group);
    auto* view = Open<CBaseAttrViewWnd>(("module://7?" + symbols[0] + "|" + list).c_str());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsNextEnabled());
    EXPECT_FALSE(view->IsPrevEnabled());
    view->SendMessage(WM_COMMAND, 6205, 0);
    EXPECT_EQ(Key(view), symbols[1]);
    EXPECT_EQ(S(frame->GetActiveDoc()->GetPageUrl().GetUrl()), "module://7?" + symbols[1] + "|" + list)
        << "the new symbol goes into the address";
    EXPECT_NE(Body(view).find(">" + symbols[1].substr(0, symbols[1].find('.')) + "<"), std::string::npos);
    EXPECT_TRUE(view->IsPrevEnabled());
    view->SendMessage(WM_COMMAND, 6204, 0);
    EXPECT_EQ(Key(view), symbols[0]);
    // From the last symbol the next command does nothing and is disabled.
    view->SendMessage(0x601, reinterpret_cast<WPARAM>(symbols.back().c_str()), 0);
    EXPECT_EQ(Key(view), symbols.back());
    EXPECT_FALSE(view->IsNextEnabled());
    view->SendMessage(WM_COMMAND, 6205, 0);
    EXPECT_EQ(Key(view), symbols.back());
    // A symbol outside the list steps to the list's first symbol either way
    // (the previous command stays disabled there).
    view->SendMessage(0x601, reinterpret_cast<WPARAM>("0005.HK"), 0);
    ASSERT_EQ(Key(view), "0005.HK");
    EXPECT_FALSE(view->IsPrevEnabled());
    for (int direction : {-1, 1}) {
        CString first;
        EXPECT_TRUE(view->StepSymbol(direction, first));
        EXPECT_EQ(S(first), symbols[0]) << direction;
    }
    view->SendMessage(WM_COMMAND, 6205, 0);
    EXPECT_EQ(Key(view), symbols[0]);
}

TEST_F(BaseAttrView, TheMenuBarsStepAndFontItemsReachTheView) {
    CString group;
    std::vector<std::string> symbols;
    ASSERT_NO_FATAL_FAILURE(FirstIndustry("TSE", group, symbols));
    auto* view = Open<CBaseAttrViewWnd>(("module://7?" + symbols[0] + "|2," + S(group)).c_str());
    ASSERT_NE(view, nullptr);
    CXTPCommandBar* bar = frame->GetCommandBars()->GetMenuBar();
    for (int id : {6204, 6205, 6105, 6106, 6107})
        EXPECT_NE(FindMenuCommand(bar, id), nullptr) << id;
    // The screen menu opened with a click: on the first symbol only the next
    // symbol is enabled, and choosing it steps the view.
    CXTPControl* screenMenu = nullptr;
    for (int i = 0; i < bar->GetControlCount() && !screenMenu; ++i)
        if (auto* popup = dynamic_cast<CXTPControlPopup*>(bar->GetControl(i)))
            if (FindMenuCommand(popup->GetCommandBar(), 6205)) screenMenu = popup;
    ASSERT_NE(screenMenu, nullptr);
    bool opened = false;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        opened = true;
        CXTPControl* prev = FindMenuCommand(popup, 6204);
        CXTPControl* next = FindMenuCommand(popup, 6205);
        EXPECT_TRUE(prev && !prev->GetEnabled());
        EXPECT_TRUE(next && next->GetEnabled());
        if (const std::string dir = PictureFolder(); !dir.empty()) {
            popup->UpdateWindow();
            win32ui::RenderWindowToPng(popup->GetSafeHwnd(), (dir + "/baseattr_screen_menu.png").c_str());
        }
        return 6205;
    });
    const CPoint at = screenMenu->GetRect().CenterPoint();
    win32ui::SimulateMouse(bar->GetSafeHwnd(), WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(opened);
    EXPECT_EQ(Key(view), symbols[1]);
    frame->SendMessage(WM_COMMAND, 6204);
    EXPECT_EQ(Key(view), symbols[0]);
    const int size = view->GetFontSet().GetSize();
    frame->SendMessage(WM_COMMAND, 6105);
    EXPECT_GT(view->GetFontSet().GetSize(), size);
    frame->SendMessage(WM_COMMAND, 6107);
    EXPECT_EQ(view->GetFontSet().GetSize(), size);
}

TEST_F(BaseAttrView, ReloadsForItsOwnBlockOnlyAndOnRefresh) {
    auto* view = Open<CBaseAttrViewWnd>("module://7?2330.TW");
    ASSERT_NE(view, nullptr);
    const std::string block = Body(view);
    ASSERT_NE(block, "<body></body>");
    // Refresh: the page empties and the block comes again with its notification.
    view->SendMessage(0x605, 0, 0);
    EXPECT_EQ(Body(view), "<body></body>");
    Run(1);
    EXPECT_EQ(Body(view), block);
    const struct {
        const char* symbol;
        int16_t type;
        bool reloaded;
    } cases[] = {{"2317.TW", 15, false}, {"2330.TW", 16, false}, {"2330.TW", 15, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + std::to_string(c.type));
        view->GetHtmlPane().ResetPage();
        unsigned char record[32] = {};
        std::memcpy(record, c.symbol, std::strlen(c.symbol));
        std::memcpy(record + 20, &c.type, sizeof c.type);
        EXPECT_EQ(view->SendMessage(WM_QUOTE_NOTIFY, VDS_DB_DATA, reinterpret_cast<LPARAM>(record)),
                  std::strcmp(c.symbol, "2330.TW") == 0 ? 1 : 0);
        EXPECT_EQ(Body(view), c.reloaded ? block : "<body></body>");
    }
}

TEST_F(BaseAttrView, ColourChangeReloadsThePage) {
    auto* view = Open<CBaseAttrViewWnd>("module://7?2330.TW");
    ASSERT_NE(view, nullptr);
    const std::string block = Body(view);
    ASSERT_NE(block, "<body></body>");
    view->GetHtmlPane().ResetPage();
    ASSERT_EQ(Body(view), "<body></body>");
    EXPECT_EQ(view->SendMessage(0x604, 0, 0), 0);
    EXPECT_EQ(Body(view), block);
}

// Page and arrow keys on the view scroll its page; other keys leave it.
TEST_F(BaseAttrView, PageAndArrowKeysScrollThePage) {
    auto* view = Open<CBaseAttrViewWnd>("module://7?2330.TW");
    ASSERT_NE(view, nullptr);
    frame->ShowWindow(SW_SHOW);
    frame->MoveWindow(0, 0, 700, 320, TRUE);
    Run(2);
    CQVHtmlCtrl* ctrl = view->GetHtmlPane().GetHtmlCtrl();
    ASSERT_NE(ctrl, nullptr);
    auto scrollY = [&] {
        CString y;
        ctrl->ExecScript("String(Math.round(window.scrollY))", &y);
        return std::atoi(y.GetString());
    };
    auto settle = [&](auto done) { win32ui::PumpMessagesUntil(done, 2000); };
    ASSERT_EQ(scrollY(), 0);
    // A key as the keyboard gives it, with the focus on the view (a click on
    // the page hands the focus to the view).
    view->GetHtmlPane().SetFocus();
    ASSERT_EQ(::GetFocus(), view->m_hWnd);
    ASSERT_TRUE(sorvik::test::PressKey(VK_DOWN));
    settle([&] { return scrollY() > 0; });
    const int afterLine = scrollY();
    EXPECT_GT(afterLine, 0) << "down arrow: a line down";
    view->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    settle([&] { return scrollY() > afterLine; });
    const int afterPage = scrollY();
    EXPECT_GT(afterPage, afterLine) << "page down";
    view->SendMessage(WM_KEYDOWN, 'A', 0);
    win32ui::PumpMessagesUntil([] { return false; }, 300);
    EXPECT_EQ(scrollY(), afterPage) << "other keys are ignored";
    view->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    settle([&] { return scrollY() < afterPage; });
    EXPECT_LT(scrollY(), afterPage) << "page up";
    ASSERT_TRUE(sorvik::test::PressKey(VK_UP));
    settle([&] { return scrollY() == 0; });
    EXPECT_EQ(scrollY(), 0) << "up arrow back at the top";
}

TEST_F(BaseAttrView, QuickCode999OpensAHongKongSymbolsModule) {
    auto* tw = Open<CBaseAttrViewWnd>("module://7?2330.TW");
    ASSERT_NE(tw, nullptr);
    EXPECT_FALSE(tw->OnSymbolEntry("*998", FALSE)) << "other codes are not the view's";
    EXPECT_TRUE(tw->OnSymbolEntry("*999", FALSE));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], S(CStrUtil::LoadResourceString(35082)));
    auto* hk = Open<CBaseAttrViewWnd>("module://7?0005.HK|2,HK");
    ASSERT_NE(hk, nullptr);
    EXPECT_TRUE(hk->OnSymbolEntry("*999", FALSE));
    win32ui::PumpPendingMessages();
    CqvDoc* doc = frame->GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(S(doc->GetPageUrl().GetUrl()), "module://16?0005.HK|2,HK");
    EXPECT_NE(dynamic_cast<CHKModuleViewWnd*>(doc->GetViewWindow()), nullptr);
    EXPECT_EQ(asked.size(), 1u);
    // A view without a symbol the service knows takes the code and does nothing.
    for (const char* address : {"module://7?NOSUCH.TW", "module://7?"}) {
        auto* none = Open<CBaseAttrViewWnd>(address);
        ASSERT_NE(none, nullptr);
        ASSERT_EQ(none->GetKey(), nullptr);
        EXPECT_TRUE(none->OnSymbolEntry("*999", FALSE)) << address;
        win32ui::PumpPendingMessages();
        EXPECT_EQ(asked.size(), 1u) << address;
        EXPECT_EQ(frame->GetActiveDoc()->GetViewWindow(), none) << address;
    }
}

TEST_F(BaseAttrView, TheNamesRightClickShowsTheSymbolsMenuWithAddToList) {
    auto* view = Open<CBaseAttrViewWnd>("module://7?2330.TW");
    ASSERT_NE(view, nullptr);
    CBaseAttrWnd& strip = view->GetStrip();
    std::vector<std::vector<std::string>> shown;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        std::vector<std::string> texts;
        for (int i = 0; i < popup->GetControls()->GetCount(); ++i)
            texts.push_back(S(popup->GetControls()->GetAt(i)->GetCaption()));
        shown.push_back(texts);
        return 0;
    });
    CClientDC dc(&strip);
    const CRect name = strip.GetNameRect(&dc);
    ASSERT_FALSE(name.IsRectEmpty());
    for (CPoint at : {CPoint(name.right + 40, name.CenterPoint().y), name.CenterPoint()}) {
        strip.ClientToScreen(&at);
        strip.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(strip.m_hWnd), MAKELPARAM(at.x, at.y));
    }
    xtpkit::SetPopupBarResponder(nullptr);
    ASSERT_EQ(shown.size(), 1u) << "a click beside the name shows no menu";
    ASSERT_FALSE(shown[0].empty());
    EXPECT_EQ(shown[0].back(), S(CStrUtil::LoadResourceString(40031)));
    EXPECT_NE(std::find(shown[0].begin(), shown[0].end(), "個股基本資料"), shown[0].end())
        << "the symbol kind's configured items come first";
}

TEST_F(BaseAttrView, TheMenusAddToListItemOpensTheAddDialogForTheSymbol) {
    auto* view = Open<CBaseAttrViewWnd>("module://7?2330.TW");
    ASSERT_NE(view, nullptr);
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    ASSERT_NE(lists, nullptr);
    ASSERT_TRUE(lists->AddSymbolList("WLONG", LISTTYPE_USER, "長線", "", 0));
    CBaseAttrWnd& strip = view->GetStrip();
    CClientDC dc(&strip);
    const CRect name = strip.GetNameRect(&dc);
    ASSERT_FALSE(name.IsRectEmpty());
    std::string title;
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) { return 6118; });
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        char text[128] = {};
        ::GetDlgItemText(e.hDlg, qvsymbolui::kAddSymbol, text, sizeof text);
        title = text;
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    CPoint at = name.CenterPoint();
    strip.ClientToScreen(&at);
    strip.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(strip.m_hWnd), MAKELPARAM(at.x, at.y));
    win32ui::SetDialogResponder(nullptr);
    xtpkit::SetPopupBarResponder(nullptr);
    lists->RemoveSymbolList("WLONG", LISTTYPE_USER);
    EXPECT_EQ(title.rfind("2330", 0), 0u) << title;
}

TEST_F(BaseAttrView, AClickOnTheNameHandsTheSymbolToTheSymbolInput) {
    auto* view = Open<CBaseAttrViewWnd>("module://7?2330.TW");
    ASSERT_NE(view, nullptr);
    CBaseAttrWnd& strip = view->GetStrip();
    CClientDC dc(&strip);
    const CRect name = strip.GetNameRect(&dc);
    ASSERT_FALSE(name.IsRectEmpty());
    const std::string before = S(frame->GetSymbolBoxText());
    ASSERT_EQ(before.find("2330"), std::string::npos) << before;
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(name.right + 40, name.CenterPoint().y));
    strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(name.right + 40, name.CenterPoint().y));
    EXPECT_EQ(S(frame->GetSymbolBoxText()), before) << "a click beside the name";
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(name.CenterPoint().x, name.CenterPoint().y));
    strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(name.CenterPoint().x, name.CenterPoint().y));
    EXPECT_NE(S(frame->GetSymbolBoxText()).find("2330"), std::string::npos) << S(frame->GetSymbolBoxText());
}

TEST(BaseAttrStrip, PriceBackgroundAndChangeColourEntries) {
    const int missing = static_cast<int>(0x80000000);
    const struct {
        int price, up, down, entry;
    } prices[] = {{100, 110, 90, 20}, {110, 110, 90, 31}, {90, 110, 90, 33}, {100, 100, 100, 33},
                  {100, missing, missing, 20}, {missing, missing, 90, 20}};
    for (const auto& c : prices)
        EXPECT_EQ(CBaseAttrWnd::PriceBackgroundEntry(c.price, c.up, c.down), c.entry) << c.price << " " << c.up;
    const struct {
        int change, entry;
    } changes[] = {{5, 28}, {-5, 29}, {0, 21}, {missing, 21}};
    for (const auto& c : changes) EXPECT_EQ(CBaseAttrWnd::ChangeEntry(c.change), c.entry) << c.change;
}

// Every cell stands apart from the next (the name from the time too), and
// a strip too narrow for all of them leaves out whole cells, a label with its
// value, instead of cutting one.
TEST_F(BaseAttrView, CellsStandApartAndNoneIsCutAtTheRightEdge) {
    auto* view = Open<CBaseAttrViewWnd>("module://7?2330.TW");
    ASSERT_NE(view, nullptr);
    CBaseAttrWnd& strip = view->GetStrip();
    CClientDC dc(&strip);
    CRect cells[CBaseAttrWnd::kCellCount];
    strip.LayoutCells(&dc, cells);
    ASSERT_FALSE(cells[0].IsRectEmpty());
    for (int i = 1; i < CBaseAttrWnd::kCellCount; ++i) {
        EXPECT_FALSE(cells[i].IsRectEmpty()) << i;
        EXPECT_EQ(cells[i].left - cells[i - 1].right, CBaseAttrWnd::kCellGap) << i;
        EXPECT_EQ(cells[i].top, cells[0].top);
    }
    const struct {
        int right, shown;
    } widths[] = {{cells[11].right + 5, 12}, {cells[11].right, 12}, {cells[11].right - 1, 10},
                  {cells[10].right, 10}, {cells[10].right - 1, 10}, {cells[9].right, 10},
                  {cells[3].right - 1, 2}, {cells[2].right - 1, 2}, {cells[1].right - 1, 1}, {0, 1}};
    for (const auto& w : widths)
        EXPECT_EQ(CBaseAttrWnd::ShownCellCount(cells, w.right), w.shown) << w.right;

    // Drawn at a width that ends inside the volume value: nothing is inked
    // from the volume label on.
    const CRect narrow(0, 0, cells[9].right - 2, cells[0].bottom + 3);
    CMemDC memory;
    CDC* mem = memory.GetDC(CSize(cells[11].right + 10, narrow.Height()));
    ASSERT_NE(mem, nullptr);
    strip.DrawStrip(mem, narrow);
    const COLORREF ground = mem->GetPixel(0, 0);
    auto inked = [&](int from, int to) {
        for (int x = from; x < to; ++x)
            for (int y = 0; y < narrow.Height(); ++y)
                if (mem->GetPixel(x, y) != ground) return true;
        return false;
    };
    EXPECT_TRUE(inked(cells[7].left, cells[7].right)) << "the change ratio is shown";
    EXPECT_FALSE(inked(cells[8].left, narrow.right)) << "the volume label goes with its value";
}

TEST_F(BaseAttrView, TheNameIsUnderlinedWhileThePointerIsOverIt) {
    auto* view = Open<CBaseAttrViewWnd>("module://7?2330.TW");
    ASSERT_NE(view, nullptr);
    CBaseAttrWnd& strip = view->GetStrip();
    CRect client;
    strip.GetClientRect(&client);
    CClientDC screen(&strip);
    const CRect name = strip.GetNameRect(&screen);
    ASSERT_FALSE(name.IsRectEmpty());
    // The pixels of the name cell's last row as the strip draws them.
    auto bottomRow = [&] {
        CMemDC memory;
        CDC* dc = memory.GetDC(client.Size());
        std::vector<COLORREF> row;
        if (!dc) return row;
        strip.DrawStrip(dc, client);
        for (int x = name.left; x < name.right; ++x) row.push_back(dc->GetPixel(x, name.bottom - 1));
        return row;
    };
    const std::vector<COLORREF> plain = bottomRow();
    strip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(name.CenterPoint().x, name.CenterPoint().y));
    const std::vector<COLORREF> hovered = bottomRow();
    ASSERT_EQ(hovered.size(), static_cast<size_t>(name.Width()));
    EXPECT_TRUE(std::all_of(hovered.begin(), hovered.end(), [&](COLORREF c) { return c == hovered.front(); }))
        << "one line in the name colour";
    EXPECT_NE(hovered, plain);
    strip.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(bottomRow(), plain) << "leaving the strip removes the line";
    strip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(name.CenterPoint().x, name.CenterPoint().y));
    strip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(name.right + 30, name.CenterPoint().y));
    EXPECT_EQ(bottomRow(), plain) << "beside the name it is not underlined";
}

TEST_F(BaseAttrView, PictureOfTheView) {
    auto* view = Open<CBaseAttrViewWnd>("module://7?2330.TW");
    ASSERT_NE(view, nullptr);
    Run(5);
    Picture(view, "baseattr_view");
}

// A printed page of the shown view: the page's table is drawn below the
// strip (not only its background).
TEST_F(BaseAttrView, PrintsThePageUnderTheStrip) {
    auto* view = Open<CBaseAttrViewWnd>("module://7?2330.TW");
    ASSERT_NE(view, nullptr);
    frame->ShowWindow(SW_SHOW);
    Run(2);
    // Printed once the page has been painted on the screen.
    ASSERT_TRUE(view->GetHtmlPane().GetHtmlCtrl()->SaveViewToImage((home->str() + "/shown.png").c_str()));
    CClientDC screen(view);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    const int H = dc.GetDeviceCaps(HORZRES), V = dc.GetDeviceCaps(VERTRES);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, H, V));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, H, V, RGB(255, 255, 255));
    CPrintInfo info;
    info.SetMaxPage(1);
    info.m_nCurPage = 1;
    view->PrintContent(&dc, 1, 0, &info);
    // The page's area: light pixels of its table text on the dark scheme.
    CRect strip, pane;
    view->GetStrip().GetWindowRect(&strip);
    view->GetHtmlPane().GetWindowRect(&pane);
    CRect client;
    view->GetClientRect(&client);
    const int c = CBaseAttrViewWnd::PrintScale(H, V, client.Width(), client.Height());
    int light = 0;
    const int top = 200 + c * strip.Height();
    for (int y = top; y < top + c * pane.Height() / 2; y += 2)
        for (int x = 0; x < H; x += 2) {
            const COLORREF p = dc.GetPixel(x, y);
            light += GetRValue(p) > 128 && GetGValue(p) > 128 && GetBValue(p) > 128 && p != RGB(255, 255, 255);
        }
    EXPECT_GT(light, 0) << "the table's text is printed";
    dc.SelectObject(old);
    if (const std::string dir = PictureFolder(); !dir.empty())
        EXPECT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(bitmap.GetSafeHandle()),
                                             (dir + "/baseattr_print.png").c_str()));
}

// The preview as the view's preview command (6007) shows it: the strip and
// the page scaled onto the paper under the header, the time in the footer.
TEST_F(BaseAttrView, PreviewShowsTheStripAndThePageUnderTheHeader) {
    auto* view = Open<CBaseAttrViewWnd>("module://7?2330.TW");
    ASSERT_NE(view, nullptr);
    frame->ShowWindow(SW_SHOW);
    Run(2);
    auto* host = dynamic_cast<CqvView*>(view->GetParent());
    ASSERT_NE(host, nullptr);
    host->SendMessage(WM_COMMAND, 6007, 0);
    win32ui::PumpMessagesUntil([&] { return host->IsInPreview() != FALSE; }, 3000);
    ASSERT_TRUE(host->IsInPreview());
    CFrameWnd* docFrame = host->GetParentFrame();
    auto* preview = docFrame ? dynamic_cast<CPreviewView*>(docFrame->GetActiveView()) : nullptr;
    ASSERT_NE(preview, nullptr);
    win32ui::PumpMessagesUntil([&] { return preview->GetRenderedPages() > 0; }, 3000);
    const HDC dc = preview->GetPreviewDC();
    ASSERT_NE(dc, nullptr);
    SIZE size{};
    ASSERT_TRUE(win32::print::PreviewPageSize(dc, 0, &size));
    // Something is drawn in the header band, in the content below it and in
    // the footer band; nothing in the left margin of the header.
    auto inked = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2)
                if (win32::print::PreviewPixel(dc, 0, x, y) != RGB(255, 255, 255)) return true;
        return false;
    };
    const int W = size.cx, Hh = size.cy;
    EXPECT_TRUE(inked(0, 0, W, Hh / 30)) << "header";
    EXPECT_TRUE(inked(0, Hh / 10, W, Hh / 2)) << "strip and page";
    EXPECT_TRUE(inked(W / 2, Hh - Hh / 25, W, Hh)) << "footer time at the right";
    // The page's table (light text on the dark scheme) under the strip, also
    // while the page itself is hidden behind the preview.
    int light = 0;
    for (int y = Hh * 6 / 100; y < Hh * 30 / 100; y += 2)
        for (int x = W * 12 / 100; x < W / 2; x += 2) {
            const COLORREF p = win32::print::PreviewPixel(dc, 0, x, y);
            light += GetRValue(p) > 128 && GetGValue(p) > 128 && GetBValue(p) > 128;
        }
    EXPECT_GT(light, 50) << "the table's text";
    const std::string dir = PictureFolder();
    if (!dir.empty())
        EXPECT_TRUE(win32::print::SavePreviewPage(dc, 0, (dir + "/baseattr_preview.png").c_str()));
    frame->SendMessage(WM_COMMAND, CMainFrame::kCmdEscape, 0);
    win32ui::PumpMessagesUntil([&] { return host->IsInPreview() == FALSE; }, 3000);
    EXPECT_FALSE(host->IsInPreview());
}

class BaseAttrViewSimplified : public BaseAttrView {
protected:
    void SetUp() override {
        edition = sorvik::res::Edition::Simplified;
        BaseAttrView::SetUp();
    }
};

TEST_F(BaseAttrViewSimplified, PictureOfTheView) {
    auto* view = Open<CBaseAttrViewWnd>("module://7?2317.TW");
    ASSERT_NE(view, nullptr);
    Run(5);
    Picture(view, "baseattr_view_cn");
}

} // namespace
