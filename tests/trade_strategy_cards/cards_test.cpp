// The strategy card view on the trade page's option strategy group: the
// cards of the layout with their rules and buttons, their grid, the first
// button's legs and the lookup dialog's chosen candidates arriving in the
// strategy order entry (nothing is sent to the broker on the way).
#include "trade/strategy/strategycard.h"

#include "trade/orderentry/datview.h"
#include "trade/connection/tradepanes.h"
#include "trade/strategy/strategydeal.h"
#include "trade/strategy/strategylookup.h"
#include "trade/strategy/strategyrule.h"
#include "trade/strategy/strategyrules.h"
#include "trade/strategy/strategywizard.h"

#include "kit/xtpimagemanager.h"
#include "kit/xtptheme.h"
#include "qvtrade/tradecolor.h"

#include "qvcommon/qvcommon.h"
#include "qvtrade/optchain.h"
#include "qvstock/stockkey.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/strategypack.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "broker_env.h"
#include "keyboard.h"
#include "scoped_responder.h"
#include "simbroker/broker.h"
#include "futures/futures_books.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
#include "win32/dlgtemplate.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* kFutAccount = "F900063";

class CardsEnv : public sorvik::test::BrokerEnv {
public:
    CardsEnv()
        : BrokerEnv({
              .login = "F123456780",
              .password = "cards-Pw-4417",
              .customer = "陳組合",
              .accounts = {{"9800063", "S"}, {kFutAccount, "F"}},
              .listedSymbols = true,
          }) {}
    void SetUp() override {
        AfxSetDialogTemplateLoader(&sorvik_dialog_template);
        sorvik::res::InstallResourceLoaders();
        BrokerEnv::SetUp();
        // A second run takes the simplified edition (its templates and
        // string tables) from the environment, as the program does.
        if (const char* lang = std::getenv("LANG"); lang && std::string(lang).rfind("zh_CN", 0) == 0)
            sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    }
    void TearDown() override {
        BrokerEnv::TearDown();
        AfxSetDialogTemplateLoader(nullptr);
    }

protected:
    void PrepareTrade() override { ASSERT_TRUE(StockMgr()->LoadChains("TSE.TW")); }
};

CardsEnv* g_env = sorvik::test::AddBrokerEnv<CardsEnv>();

CString Str(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

void Picture(HWND wnd, const char* name) {
    const char* folder = std::getenv("SORVIK_PICS");
    const std::string path = (folder ? std::string(folder) : g_env->home->str()) + "/" + name;
    EXPECT_TRUE(win32ui::RenderWindowToPng(wnd, path.c_str())) << path;
}

class HostFrame : public CFrameWnd {
protected:
    LRESULT OnJump(WPARAM, LPARAM lParam) {
        delete reinterpret_cast<COrder*>(lParam);
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HostFrame, CFrameWnd)
    ON_MESSAGE(WM_MAINFRAME_TRADEJUMP, OnJump)
END_MESSAGE_MAP()

size_t FutBooks() {
    sim::futures::FuturesBooks books(g_env->Broker().Store());
    return books.Orders(kFutAccount, "", "").size();
}

// Sets the style-hint table (info table 28) to the given rows for one test
// and puts the table's own rows back when it ends, also after a failure.
class StyleHintRows {
public:
    explicit StyleHintRows(std::initializer_list<std::initializer_list<const char*>> rows) {
        m_table = const_cast<CArray<CStringArray>*>(CStockKey::GetInfoArray(28));
        if (!m_table && rows.size()) {
            CStockKey::RemoveInfoData(28);
            m_table = const_cast<CArray<CStringArray>*>(CStockKey::GetInfoArray(28));
        }
        if (!m_table) return;
        m_kept.Copy(*m_table);
        m_table->RemoveAll();
        for (const auto& texts : rows) {
            CStringArray row;
            for (const char* t : texts)
                row.Add(t);
            m_table->Add(row);
        }
    }
    ~StyleHintRows() {
        if (!m_table) return;
        m_table->RemoveAll();
        m_table->Append(m_kept);
    }
    bool Held(bool needed) const { return m_table || !needed; }

private:
    CArray<CStringArray>* m_table = nullptr;
    CArray<CStringArray> m_kept;
};

class StrategyCards : public ::testing::Test {
protected:
    void SetUp() override {
        auto answer = [this](const auto& e) {
            boxTexts_.push_back(e.text);
            return IDOK;
        };
        boxes_.Install(win32ui::SetMessageBoxResponder, answer);
        qvBoxes_.Install(qvSetMessageResponder, answer);
        frame_ = new HostFrame;
        ASSERT_TRUE(frame_->Create(nullptr, "trade", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 700)));
        CTradePanes* panes = CTradePanes::Of(frame_, TRUE);
        ASSERT_NE(panes, nullptr);
        ASSERT_TRUE(panes->ActivateTradePane(CTradePanes::kFirstPaneId));
        page_ = new CDatView;
        CRect rc;
        frame_->GetClientRect(&rc);
        ASSERT_TRUE(page_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rc, frame_, AFX_IDW_PANE_FIRST, nullptr));
        page_->SendMessage(WM_INITIALUPDATE);
        win32ui::PumpPendingMessages();
        // The option strategy group: order entry, tracking, cards.
        ASSERT_TRUE(page_->SwitchGroup(3));
        win32ui::PumpPendingMessages();
        page_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
        win32ui::PumpPendingMessages();
        page_->GetTab().SetCurSel(2);
        page_->OnActivateTab();
        win32ui::PumpPendingMessages();
        view_ = dynamic_cast<CViewStrategy*>(page_->GetView(2));
        ASSERT_NE(view_, nullptr);
        deal_ = dynamic_cast<CViewStrategyDeal*>(page_->GetView(0));
        ASSERT_NE(deal_, nullptr);
        booksBefore_ = FutBooks();
    }
    void TearDown() override {
        if (frame_ && ::IsWindow(frame_->GetSafeHwnd()))
            frame_->DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // The card of a rule class.
    int CardOf(const char* rule) const {
        for (int i = 0; i < view_->GetCardCount(); ++i)
            if (CRuleBase* r = view_->GetCard(i)->GetRule(); r && std::string(r->GetRuntimeClass()->m_lpszClassName) == rule)
                return i;
        return -1;
    }
    void Press(UINT id) {
        CWnd* button = view_->GetDlgItem(static_cast<int>(id));
        ASSERT_NE(button, nullptr) << id;
        view_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
        win32ui::PumpPendingMessages();
    }
    // Card `card`'s first button pressed, `answer` answering the dialogs it
    // opens.
    void RunCardAnswered(int card, win32ui::DialogResponder answer) {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, std::move(answer));
        view_->RunCardCommand(740 + 2 * static_cast<UINT>(card));
        win32ui::PumpPendingMessages();
    }
    // The order entry's legs as "<side><symbol>".
    std::vector<std::string> Legs() const {
        std::vector<std::string> out;
        for (int i = 0; i < deal_->GetLegCount(); ++i)
            if (const COrder* o = deal_->GetLeg(i)->GetOrder())
                out.push_back(std::string(1, static_cast<char>(o->BS)) + o->StockID.GetString());
        return out;
    }
    static std::vector<std::string> PackLegs(const CStrategyPack& pack) {
        std::vector<std::string> out;
        for (INT_PTR i = 0; i < pack.GetCount(); ++i)
            out.push_back(std::string(1, static_cast<char>(pack.GetSide(i))) + pack.GetLeg(i)->id.GetString());
        return out;
    }

    HostFrame* frame_ = nullptr;
    CDatView* page_ = nullptr;
    CViewStrategy* view_ = nullptr;
    CViewStrategyDeal* deal_ = nullptr;
    size_t booksBefore_ = 0;
    std::vector<std::string> boxTexts_;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes_;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes_;
};

TEST_F(StrategyCards, EveryReadyMadeRuleHasACardWithItsButtonsInAGrid) {
    int count = 0;
    ReadyStrategyRuleClasses(&count);
    // A card per ready-made rule, then the quick pick of the one-page setting
    // and the three-step wizard.
    ASSERT_EQ(view_->GetCardCount(), count + 2);
    for (int i = 0; i < view_->GetCardCount(); ++i) {
        CStrategyPane* card = view_->GetCard(i);
        ASSERT_NE(card->GetRule(), nullptr) << i;
        EXPECT_FALSE(card->m_strName.IsEmpty()) << i;
        EXPECT_EQ(card->m_nIconIndex, i);
        EXPECT_EQ(card->m_nType, i < count ? 0 : 1);
        if (card->m_nType != 0) {
            EXPECT_EQ(card->GetButton(0).m_hWnd, nullptr) << "a card of a setting has no buttons";
            continue;
        }
        EXPECT_EQ(card->GetButton(0).GetDlgCtrlID(), static_cast<int>(740 + 2 * i));
        EXPECT_EQ(card->GetButton(1).GetDlgCtrlID(), static_cast<int>(741 + 2 * i));
    }
    EXPECT_EQ(view_->GetCard(0)->GetRule()->GetTarget(), CViewStrategy::kTarget);

    // Cards 232 wide, as many to a row as the client takes; at least one.
    struct Case { int width; int perRow; };
    for (const Case& c : {Case{1000, 4}, Case{928, 3}, Case{929, 4}, Case{100, 1}}) {
        view_->LayoutCards(c.width);
        EXPECT_EQ(view_->GetRowCount(), (count + 2 + c.perRow - 1) / c.perRow) << c.width;
        const CRect second = view_->GetCard(c.perRow == 1 ? 1 : 1)->GetRect();
        EXPECT_EQ(second, c.perRow == 1 ? CRect(0, 243, 232, 486) : CRect(232, 0, 464, 243)) << c.width;
    }
    CRect client;
    view_->GetClientRect(&client);
    view_->LayoutCards(client.Width());
    EXPECT_FALSE(view_->LayoutCards(client.Width())) << "an unchanged layout moves nothing";
    // The buttons sit 8 and 58 pixels inside the card's right edge, 8 above its bottom.
    CStrategyPane* card = view_->GetCard(0);
    CRect first, second;
    card->GetButton(0).GetWindowRect(&first);
    card->GetButton(1).GetWindowRect(&second);
    view_->ScreenToClient(&first);
    view_->ScreenToClient(&second);
    EXPECT_EQ(first, CRect(232 - 8 - 46, 243 - 8 - 22, 232 - 8, 243 - 8));
    EXPECT_EQ(second.right, 232 - 58);
    // Each button's tip: its title and its text, at once and until the mouse leaves.
    CString orderTip, lookupTip;
    view_->GetTips().GetText(orderTip, &card->GetButton(0));
    view_->GetTips().GetText(lookupTip, &card->GetButton(1));
    EXPECT_EQ(orderTip, CStrUtil::LoadResourceString(38977) + "：" + CStrUtil::LoadResourceString(38979));
    EXPECT_EQ(lookupTip, CStrUtil::LoadResourceString(38978) + "：" + CStrUtil::LoadResourceString(38980));
    EXPECT_EQ(view_->GetTips().GetDelayTime(TTDT_INITIAL), 0);
    EXPECT_EQ(view_->GetTips().GetDelayTime(TTDT_AUTOPOP), 0);
    EXPECT_EQ(view_->HitTestCard(CPoint(240, 10)), 1);
    EXPECT_EQ(view_->HitTestCard(CPoint(10, 250)), std::max(1, (client.Width() - 1) / 232));
    view_->Invalidate();
    view_->UpdateWindow();
    Picture(frame_->GetSafeHwnd(), "strategy-cards.png");
}

// Page and arrow keys scroll the grid by pages and lines; an id past the
// last card, or a card without a picture, does nothing harmful.
TEST_F(StrategyCards, KeysScrollTheGridAndIdsPastTheCardsDoNothing) {
    CRect client;
    view_->GetClientRect(&client);
    ASSERT_GT(view_->GetRowCount() * 243, client.Height()) << "the grid must be taller than the view";
    auto press = [&](UINT key) {
        MSG msg{};
        msg.hwnd = view_->GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        view_->PreTranslateMessage(&msg);
        win32ui::PumpPendingMessages();
        return view_->GetScrollPosition().y;
    };
    EXPECT_EQ(view_->GetScrollPosition().y, 0);
    const int line = press(VK_DOWN);
    EXPECT_GT(line, 0);
    const int page = press(VK_NEXT);
    EXPECT_GT(page - line, line) << "a page is more than a line";
    EXPECT_EQ(press(VK_PRIOR), line);
    EXPECT_EQ(press(VK_UP), 0);
    EXPECT_EQ(press(VK_LEFT), 0) << "other keys leave the grid";

    const UINT past = kStrategyCardFirstId + 2 * static_cast<UINT>(view_->GetCardCount());
    EXPECT_FALSE(view_->RunCardCommand(past));
    EXPECT_FALSE(view_->RunCardCommand(past + 1));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(deal_->GetLegCount(), 0);

    view_->GetCard(0)->m_nIconIndex = -1;
    view_->Invalidate();
    view_->UpdateWindow();   // paints that card without a picture
}

// A click finds the card drawn under it at any width, also when the width
// is an exact number of cards (the last of which would touch the edge and
// so starts the next row); right of a row's last card there is none.
TEST_F(StrategyCards, AClickFindsTheCardDrawnUnderItAtAnyWidth) {
    CRect window, client;
    view_->GetWindowRect(&window);
    for (const int width : {928, 929, 464, 232, 200}) {
        for (int pass = 0; pass < 2; ++pass) {
            view_->GetClientRect(&client);
            view_->GetWindowRect(&window);
            view_->SetWindowPos(nullptr, 0, 0, window.Width() + width - client.Width(), window.Height(),
                                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        view_->GetClientRect(&client);
        ASSERT_EQ(client.Width(), width);
        const int scroll = view_->GetScrollPosition().y;
        int hits = 0;
        for (int i = 0; i < view_->GetCardCount(); ++i) {
            const CPoint at = view_->GetCard(i)->GetRect().CenterPoint() - CSize(0, scroll);
            if (at.y < 0 || at.y >= client.Height())
                continue;
            EXPECT_EQ(view_->HitTestCard(at), i) << width << " card " << i;
            ++hits;
        }
        EXPECT_GT(hits, 0) << width;
        int perRow = 1;
        while (perRow < view_->GetCardCount() && view_->GetCard(perRow)->GetRect().top == 0)
            ++perRow;
        if (perRow * 232 < width)
            EXPECT_EQ(view_->HitTestCard(CPoint(perRow * 232 + 1, 10)), -1) << width;
    }
}

// The buttons are children of the view: they move with the grid when it
// scrolls, and a layout of the scrolled grid finds them in place.
TEST_F(StrategyCards, TheButtonsFollowTheGridWhenItScrolls) {
    CRect client;
    view_->GetClientRect(&client);
    view_->LayoutCards(client.Width());
    MSG msg{};
    msg.hwnd = view_->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_NEXT;
    view_->PreTranslateMessage(&msg);
    win32ui::PumpPendingMessages();
    const int scroll = view_->GetScrollPosition().y;
    ASSERT_GT(scroll, 0);
    const CRect wanted[2] = {CRect(232 - 8 - 46, 243 - 8 - 22, 232 - 8, 243 - 8),
                             CRect(232 - 58 - 46, 243 - 8 - 22, 232 - 58, 243 - 8)};
    CStrategyPane* card = view_->GetCard(0);
    for (int round = 0; round < 2; ++round) {
        for (int n = 0; n < 2; ++n) {
            CRect now;
            card->GetButton(n).GetWindowRect(&now);
            view_->ScreenToClient(&now);
            CRect expected = wanted[n];
            expected.OffsetRect(0, -scroll);
            EXPECT_EQ(now.TopLeft(), expected.TopLeft()) << "button " << n << (round ? " after a layout" : " after the scroll");
            EXPECT_EQ(now.Size(), expected.Size());
        }
        if (round == 0)
            EXPECT_FALSE(view_->LayoutCards(client.Width())) << "the scrolled buttons are in place";
    }
    view_->Invalidate();
    view_->UpdateWindow();
    Picture(frame_->GetSafeHwnd(), "strategy-cards-scrolled.png");
    // The wheel back up, and a view tall enough for the whole grid, bring
    // the grid and its buttons back to the top.
    CPoint centre = client.CenterPoint();
    view_->ClientToScreen(&centre);
    view_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(centre.x, centre.y));
    const int wheeled = view_->GetScrollPosition().y;
    EXPECT_LT(wheeled, scroll);
    CRect afterWheel;
    card->GetButton(0).GetWindowRect(&afterWheel);
    view_->ScreenToClient(&afterWheel);
    EXPECT_EQ(afterWheel.top, wanted[0].top - wheeled) << "the wheel moves the buttons too";
    view_->SetWindowPos(nullptr, 0, 0, client.Width(), view_->GetRowCount() * 243 + 10, SWP_NOMOVE | SWP_NOZORDER);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(view_->GetScrollPosition().y, 0);
    for (int n = 0; n < 2; ++n) {
        CRect now;
        card->GetButton(n).GetWindowRect(&now);
        view_->ScreenToClient(&now);
        EXPECT_EQ(now.TopLeft(), wanted[n].TopLeft()) << "button " << n << " at the top again";
    }
}

TEST_F(StrategyCards, TheFirstButtonTakesTheRulesRecommendationToTheOrderEntry) {
    struct Case { const char* rule; size_t legs; };
    for (const Case& c : {Case{"CRule02", 2}, Case{"CRule24", 4}, Case{"CRule05", 3}}) {
        deal_->ClearLegs();
        const int card = CardOf(c.rule);
        ASSERT_GE(card, 0) << c.rule;
        CRuleBase* rule = view_->GetCard(card)->GetRule();
        ASSERT_TRUE(rule->Build(0)) << c.rule;
        const std::vector<std::string> want = PackLegs(rule->GetPack());
        ASSERT_EQ(want.size(), c.legs);
        Press(740 + 2 * static_cast<UINT>(card));
        EXPECT_EQ(Legs(), want) << c.rule;
        EXPECT_EQ(page_->GetTab().GetCurSel(), 0) << "the order entry shows";
    }
    EXPECT_EQ(FutBooks(), booksBefore_) << "nothing reaches the broker before the order entry's own send";
    Picture(frame_->GetSafeHwnd(), "strategy-cards-to-deal.png");

    // The legs saved as an order file name the edition's own encoding, and
    // load back (to the three legs already there).
    const CString path = (g_env->home->str() + "/cards-legs.xml").c_str();
    ASSERT_TRUE(deal_->SaveOrderFile(path));
    std::ifstream in(path.GetString());
    std::stringstream text;
    text << in.rdbuf();
    const std::string encoding = IsTraditionChinese() ? "encoding=\"big5\"" : "encoding=\"gb2312\"";
    EXPECT_NE(text.str().find(encoding), std::string::npos) << text.str().substr(0, 80);
    ASSERT_TRUE(deal_->LoadOrderFile(path));
    EXPECT_EQ(deal_->GetLegCount(), 6);
}

TEST_F(StrategyCards, TheLookupListsEveryCandidateAndSendsTheChosenOnes) {
    const int card = CardOf("CRule02");
    ASSERT_GE(card, 0);
    CRuleBase* rule = view_->GetCard(card)->GetRule();
    CStrategyPackVector candidates;
    ASSERT_TRUE(rule->ListCandidates(100, &candidates, 0));
    ASSERT_GE(candidates.GetSize(), 3);

    std::vector<std::string> chosen;
    bool shown = false;
    auto act = [&](const win32ui::DialogEvent& e) {
        auto* dlg = dynamic_cast<CStrategyLookupDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        shown = true;
        CLookListCtrl& list = dlg->GetList();
        ASSERT_EQ(list.GetItemCount(), candidates.GetSize());
        EXPECT_EQ(dlg->GetDistance(), 100);
        EXPECT_EQ(dlg->GetMonth(), 0);
        // The program's icon in the caption and the task switcher.
        const auto big = ::SendMessage(e.hDlg, WM_GETICON, ICON_BIG, 0);
        EXPECT_NE(big, 0);
        EXPECT_EQ(::SendMessage(e.hDlg, WM_GETICON, ICON_SMALL, 0), big);
        // The recommended row (row 0 when there is none) is selected; the
        // rows carry the statistics.
        int selected = -1, recommended = -1, filled = 0;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            if (list.GetItemState(r, LVIS_SELECTED))
                selected = r;
            if (dlg->GetRowPack(r)->m_bRecommend)
                recommended = r;
            if (!list.GetItemText(r, 1).IsEmpty())
                ++filled;
        }
        EXPECT_EQ(selected, recommended < 0 ? 0 : recommended);
        EXPECT_GT(filled, 0);
        EXPECT_NE(dlg->PackText(*dlg->GetRowPack(0)).Find("／"), -1);
        Picture(e.hDlg, "strategy-lookup.png");

        // The range: 20 is taken, 20.5 refused with the message and put back.
        struct Step { const char* text; bool taken; };
        for (const Step& s : {Step{"20", true}, Step{"20.5", false}, Step{"0", false}}) {
            boxTexts_.clear();
            ::SetDlgItemText(e.hDlg, IDC_STRATEGYLOOKUP_STEP, s.text);
            win32ui::ClickDlgItem(e.hDlg, IDC_STRATEGYLOOKUP_RECALC);
            EXPECT_EQ(boxTexts_.empty(), s.taken) << s.text;
            EXPECT_DOUBLE_EQ(dlg->GetStep(), 20.0) << s.text;
        }
        // Three clicks on column 2: sorted by it, flipped, back to column 0.
        dlg->OnHeaderClick(2);
        EXPECT_EQ(dlg->GetSortColumn(), 2);
        const BOOL firstDirection = dlg->IsSortAscending();
        dlg->OnHeaderClick(2);
        EXPECT_NE(dlg->IsSortAscending(), firstDirection);
        dlg->OnHeaderClick(2);
        EXPECT_EQ(dlg->GetSortColumn(), 0);
        EXPECT_TRUE(dlg->IsSortAscending());

        // Three rows chosen: their packs in list order.
        for (int r = 0; r < list.GetItemCount(); ++r)
            list.SetItemState(r, r < 3 ? LVIS_SELECTED : 0, LVIS_SELECTED);
        for (int r = 0; r < 3; ++r)
            for (const std::string& leg : PackLegs(*dlg->GetRowPack(r)))
                chosen.push_back(leg);
        win32ui::ClickDlgItem(e.hDlg, IDC_STRATEGYLOOKUP_OK);
    };
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, act);
        Press(741 + 2 * static_cast<UINT>(card));
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(Legs(), chosen);
    EXPECT_EQ(FutBooks(), booksBefore_);
}

TEST_F(StrategyCards, NothingSelectedKeepsTheLookupOpenAndCancelSendsNothing) {
    const int card = CardOf("CRule20");
    ASSERT_GE(card, 0);
    int shown = 0;
    auto act = [&](const win32ui::DialogEvent& e) {
        auto* dlg = dynamic_cast<CStrategyLookupDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        ++shown;
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(e.hDlg, IDC_STRATEGYLOOKUP_DISTANCE))) << "a rule without a distance";
        CLookListCtrl& list = dlg->GetList();
        for (int r = 0; r < list.GetItemCount(); ++r)
            list.SetItemState(r, 0, LVIS_SELECTED);
        boxTexts_.clear();
        win32ui::ClickDlgItem(e.hDlg, IDC_STRATEGYLOOKUP_OK);
        ASSERT_EQ(boxTexts_.size(), 1u);
        EXPECT_NE(boxTexts_[0].find(Str(IDS_STRATEGYLOOKUP_NONE_SELECTED).GetString()), std::string::npos);
        EXPECT_TRUE(::IsWindow(e.hDlg));
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    };
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, act);
        Press(741 + 2 * static_cast<UINT>(card));
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(deal_->GetLegCount(), 0);
}

// The lookup as its user works it: the mouse on the list's header sorts and
// sizes the columns (none below the least width), another month lists that
// month's candidates, and the refill message lists them anew.
TEST_F(StrategyCards, TheLookupHeaderMonthAndRefillWorkAsTheUserReachesThem) {
    const int card = CardOf("CRule02");
    ASSERT_GE(card, 0);
    bool shown = false;
    auto act = [&](const win32ui::DialogEvent& e) {
        auto* dlg = dynamic_cast<CStrategyLookupDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        shown = true;
        CLookListCtrl& list = dlg->GetList();
        ASSERT_GT(list.GetItemCount(), 1);
        // A second digit after the point is refused as it is typed.
        const HWND step = ::GetDlgItem(e.hDlg, IDC_STRATEGYLOOKUP_STEP);
        ::SetWindowText(step, "");
        ::SetFocus(step);
        for (char c : std::string("2.55")) {
            const char text[2] = {c, 0};
            const UINT vk = c == '.' ? VK_OEM_PERIOD : static_cast<UINT>(c);
            win32ui::SimulateKey(step, vk, true, 0, text);
            win32ui::SimulateKey(step, vk, false);
            win32ui::PumpPendingMessages();
        }
        char typed[16] = {};
        ::GetWindowText(step, typed, sizeof typed);
        EXPECT_STREQ(typed, "2.5");
        EXPECT_DOUBLE_EQ(dlg->GetStep(), 2.5);

        // A statistic that rounds to zero shows no minus sign (over the
        // range of 20% some candidates have a best value of 0).
        ::SetDlgItemText(e.hDlg, IDC_STRATEGYLOOKUP_STEP, "20");
        win32ui::ClickDlgItem(e.hDlg, IDC_STRATEGYLOOKUP_RECALC);
        int zeros = 0;
        for (int r = 0; r < list.GetItemCount(); ++r)
            for (int c = 1; c < 8; ++c) {
                const CString cell = list.GetItemText(r, c);
                if (cell.FindOneOf("123456789") < 0 && !cell.IsEmpty()) {
                    ++zeros;
                    EXPECT_NE(cell[0], '-') << "row " << r << " column " << c << ": " << cell.GetString();
                }
            }
        EXPECT_GT(zeros, 0);
        CHeaderCtrl* header = list.GetHeaderCtrl();
        ASSERT_NE(header, nullptr);
        const HWND h = header->GetSafeHwnd();
        auto clickColumn = [&](int column) {
            CRect item;
            ASSERT_TRUE(header->GetItemRect(column, &item));
            win32ui::SimulateMouse(h, WM_LBUTTONDOWN, item.CenterPoint().x, item.CenterPoint().y, MK_LBUTTON);
            win32ui::SimulateMouse(h, WM_LBUTTONUP, item.CenterPoint().x, item.CenterPoint().y, 0);
            win32ui::PumpPendingMessages();
        };
        // Clicks on the header of column 2: sorted by it, flipped, back to column 0.
        clickColumn(2);
        EXPECT_EQ(dlg->GetSortColumn(), 2);
        const BOOL direction = dlg->IsSortAscending();
        clickColumn(2);
        EXPECT_EQ(dlg->GetSortColumn(), 2);
        EXPECT_NE(dlg->IsSortAscending(), direction);
        clickColumn(2);
        EXPECT_EQ(dlg->GetSortColumn(), 0);
        EXPECT_TRUE(dlg->IsSortAscending());

        // A column dragged narrower than 10 pixels keeps 10; a wider drag is taken.
        CRect item;
        ASSERT_TRUE(header->GetItemRect(1, &item));
        const int y = item.CenterPoint().y;
        auto drag = [&](int to) {
            ASSERT_TRUE(header->GetItemRect(1, &item));
            win32ui::SimulateMouse(h, WM_LBUTTONDOWN, item.right, y, MK_LBUTTON);
            win32ui::SimulateMouse(h, WM_MOUSEMOVE, to, y, MK_LBUTTON);
            win32ui::SimulateMouse(h, WM_LBUTTONUP, to, y, 0);
            win32ui::PumpPendingMessages();
        };
        drag(item.left + 3);
        EXPECT_EQ(list.GetColumnWidth(1), 10);
        ASSERT_TRUE(header->GetItemRect(1, &item));
        EXPECT_EQ(item.Width(), 10);
        Picture(e.hDlg, "strategy-lookup-narrow-column.png");
        drag(item.left + 40);
        EXPECT_EQ(list.GetColumnWidth(1), 40);

        // The refill message: wParam -6 with lParam 5 lists anew; lParam 10
        // only with a futures leg; other values change nothing.
        const int rows = list.GetItemCount();
        const CString firstRow = list.GetItemText(0, 0);
        ASSERT_TRUE(list.SetItemText(0, 0, "stale"));
        EXPECT_EQ(::SendMessage(e.hDlg, 0x537, static_cast<WPARAM>(-6), 10), 1);
        EXPECT_STREQ(list.GetItemText(0, 0), dlg->HasFuturesLeg() ? firstRow.GetString() : "stale");
        ASSERT_TRUE(list.SetItemText(0, 0, "stale"));
        EXPECT_EQ(::SendMessage(e.hDlg, 0x537, static_cast<WPARAM>(-5), 5), 1);
        EXPECT_STREQ(list.GetItemText(0, 0), "stale");
        EXPECT_EQ(::SendMessage(e.hDlg, 0x537, static_cast<WPARAM>(-6), 5), 1);
        EXPECT_STREQ(list.GetItemText(0, 0), firstRow.GetString());
        EXPECT_EQ(list.GetItemCount(), rows);

        // Month 1 chosen in its box: that month's candidates (or, when the rule
        // has no such month, the dialog closes as cancelled).
        CStrategyPackVector month1;
        const BOOL hasMonth1 = view_->GetCard(card)->GetRule()->ListCandidates(dlg->GetDistance(), &month1, 1);
        const int month1Count = static_cast<int>(month1.GetSize());
        for (INT_PTR i = 0; i < month1.GetSize(); ++i)
            delete month1.GetPack(i);
        month1.RemoveAll();
        ::SendDlgItemMessage(e.hDlg, IDC_STRATEGYLOOKUP_MONTH, CB_SETCURSEL, 1, 0);
        ::SendMessage(e.hDlg, WM_COMMAND, MAKEWPARAM(IDC_STRATEGYLOOKUP_MONTH, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(e.hDlg, IDC_STRATEGYLOOKUP_MONTH)));
        if (!hasMonth1)
            return;
        EXPECT_EQ(dlg->GetMonth(), 1);
        EXPECT_EQ(list.GetItemCount(), month1Count);
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    };
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, act);
        Press(741 + 2 * static_cast<UINT>(card));
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(deal_->GetLegCount(), 0);
}

// A candidate with a leg traded twice shows that leg twice in its row.
TEST_F(StrategyCards, ALookupRowShowsALegTradedTwiceTwice) {
    const int card = CardOf("CRule05");
    ASSERT_GE(card, 0);
    bool shown = false;
    auto act = [&](const win32ui::DialogEvent& e) {
        auto* dlg = dynamic_cast<CStrategyLookupDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        shown = true;
        CLookListCtrl& list = dlg->GetList();
        ASSERT_GT(list.GetItemCount(), 0);
        for (int r = 0; r < list.GetItemCount(); ++r) {
            const CStrategyPack* pack = dlg->GetRowPack(r);
            ASSERT_NE(pack, nullptr);
            ASSERT_EQ(pack->GetCount(), 3);
            const CString text = list.GetItemText(r, 0);
            EXPECT_STREQ(text, dlg->PackText(*pack));
            const int first = text.Find("／");
            ASSERT_GT(first, 0) << text.GetString();
            const CString leg = text.Left(first);
            EXPECT_EQ(text.Find(leg + "／" + leg + "／"), 0) << text.GetString();
            EXPECT_EQ(leg.Left(2), "B ");
        }
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    };
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, act);
        Press(741 + 2 * static_cast<UINT>(card));
    }
    ASSERT_TRUE(shown);
}

// The rule's own recommendation among the candidates opens selected, and the
// list paints it red on yellow; the rows around it alternate white and blue.
TEST_F(StrategyCards, TheLookupOpensOnTheRecommendedCandidateAndPaintsIt) {
    int marked = 0;
    for (const char* name : {"CRule20", "CRule13", "CRule00", "CRule11"}) {
        const int card = CardOf(name);
        ASSERT_GE(card, 0) << name;
        auto act = [&](const win32ui::DialogEvent& e) {
            auto* dlg = dynamic_cast<CStrategyLookupDlg*>(e.dialog);
            ASSERT_NE(dlg, nullptr);
            CLookListCtrl& list = dlg->GetList();
            int recommended = -1, selected = -1;
            for (int r = 0; r < list.GetItemCount(); ++r) {
                if (dlg->GetRowPack(r)->m_bRecommend) {
                    EXPECT_EQ(recommended, -1) << name << ": one candidate at most is the recommendation";
                    recommended = r;
                }
                if (list.GetItemState(r, LVIS_SELECTED) & LVIS_SELECTED) {
                    EXPECT_EQ(selected, -1) << name;
                    selected = r;
                }
            }
            EXPECT_EQ(selected, recommended < 0 ? 0 : recommended) << name;
            if (recommended < 0) {
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
                return;
            }
            ++marked;
            EXPECT_TRUE(list.GetItemState(recommended, LVIS_FOCUSED) & LVIS_FOCUSED) << name;
            // The colours the list gives each row as it draws it.
            for (int r : {recommended, recommended == 0 ? 1 : recommended - 1}) {
                if (r >= list.GetItemCount())
                    continue;
                NMLVCUSTOMDRAW cd{};
                cd.nmcd.hdr.hwndFrom = list.GetSafeHwnd();
                cd.nmcd.hdr.idFrom = IDC_STRATEGYLOOKUP_LIST;
                cd.nmcd.hdr.code = NM_CUSTOMDRAW;
                cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
                cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(r);
                ::SendMessage(e.hDlg, WM_NOTIFY, IDC_STRATEGYLOOKUP_LIST, reinterpret_cast<LPARAM>(&cd));
                COLORREF text = 0, back = 0;
                CLookListCtrl::RowColors(r == recommended, r, &text, &back);
                EXPECT_EQ(cd.clrText, text) << name << " row " << r;
                EXPECT_EQ(cd.clrTextBk, back) << name << " row " << r;
            }
            list.SetItemState(recommended, 0, LVIS_SELECTED);
            Picture(e.hDlg, (std::string("strategy-lookup-recommended-") + name + ".png").c_str());
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        };
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, act);
        Press(741 + 2 * static_cast<UINT>(card));
    }
    EXPECT_GT(marked, 0) << "some rule's recommendation is among its candidates";
}

TEST_F(StrategyCards, TheQuickPickCardBuildsItsStrategyOnOnePageAndSendsItOnFinish) {
    const int card = CardOf("CRule34");
    ASSERT_GE(card, 0);
    EXPECT_EQ(view_->GetCard(card)->m_nType, 1);
    CRuleBase* rule = view_->GetCard(card)->GetRule();
    ASSERT_NE(rule->GetDaysLeft(0), RULE_UNKNOWN_DAYS) << "the month's days left come from its quote";

    struct Case { int view, style; bool finish; };
    for (const Case& c : {Case{1, 0, true}, Case{2, 1, false}}) {
        deal_->ClearLegs();
        std::vector<std::string> built;
        bool shown = false;
        auto act = [&](const win32ui::DialogEvent& e) {
            auto* sheet = dynamic_cast<C3VPropertySheet*>(e.dialog);
            ASSERT_NE(sheet, nullptr);
            auto* page = dynamic_cast<C3VStrategySetting*>(sheet->GetActivePage());
            ASSERT_NE(page, nullptr);
            shown = true;
            HWND finish = ::GetDlgItem(e.hDlg, ID_WIZFINISH);
            ASSERT_NE(finish, nullptr);
            // Nothing chosen yet: no strategy, Finish disabled.
            EXPECT_EQ(page->GetView(), 5);
            EXPECT_FALSE(page->GetResult().HasLegs());
            EXPECT_FALSE(::IsWindowEnabled(finish));
            // The leg list is the page's control 1225, with its two columns,
            // hidden until there are legs.
            EXPECT_EQ(page->GetLegList().GetSafeHwnd(), ::GetDlgItem(page->GetSafeHwnd(), IDC_3V_LEGS));
            EXPECT_FALSE(::IsWindowVisible(page->GetLegList().GetSafeHwnd()));
            const struct { UINT text; int width; int format; } columns[] = {
                {IDS_3V_COLUMN_SYMBOL, 150, LVCFMT_LEFT}, {IDS_3V_COLUMN_VOL, 50, LVCFMT_RIGHT}};
            for (int col = 0; col < 2; ++col) {
                char text[64] = {};
                LVCOLUMN lvc{};
                lvc.mask = LVCF_TEXT | LVCF_FMT;
                lvc.pszText = text;
                lvc.cchTextMax = sizeof text;
                ASSERT_TRUE(page->GetLegList().GetColumn(col, &lvc)) << col;
                EXPECT_EQ(CString(text), Str(columns[col].text)) << col;
                EXPECT_EQ(lvc.fmt & LVCFMT_JUSTIFYMASK, columns[col].format) << col;
                EXPECT_EQ(page->GetLegList().GetColumnWidth(col), columns[col].width) << col;
            }
            win32ui::ClickDlgItem(page->GetSafeHwnd(), static_cast<int>(IDC_3V_VIEW_FIRST + c.view));
            win32ui::ClickDlgItem(page->GetSafeHwnd(), static_cast<int>(IDC_3V_STYLE_FIRST + c.style));
            EXPECT_EQ(page->GetView(), c.view);
            EXPECT_EQ(page->GetStyle(), c.style);
            ASSERT_TRUE(page->GetResult().HasLegs()) << "days left " << rule->GetDaysLeft(0);
            EXPECT_TRUE(::IsWindowEnabled(finish));
            EXPECT_EQ(page->GetLegList().GetItemCount(), page->GetResult().pack->GetCount());
            built = PackLegs(*page->GetResult().pack);
            Picture(e.hDlg, c.view == 1 ? "strategy-quickpick.png" : "strategy-quickpick-2.png");
            win32ui::ClickDlgItem(e.hDlg, c.finish ? ID_WIZFINISH : IDCANCEL);
        };
        RunCardAnswered(card, act);
        ASSERT_TRUE(shown);
        if (c.finish)
            EXPECT_EQ(Legs(), built);
        else
            EXPECT_TRUE(Legs().empty()) << "cancelled: nothing sent";
    }
    EXPECT_EQ(FutBooks(), booksBefore_);
}

// As the user gives them: a mouse click on the picture of a setting's card
// opens its setting (cancelled, nothing is sent), a click on a card with
// buttons opens nothing, and after a click on the grid the arrow keys scroll it.
TEST_F(StrategyCards, AClickOnASettingsCardOpensItAndTheKeysThenScrollTheGrid) {
    const int card = CardOf("CRule34");
    ASSERT_GE(card, 0);
    ASSERT_EQ(view_->GetCard(card)->m_nType, 1);
    CRect client;
    view_->GetClientRect(&client);
    const int perRow = std::max(1, (client.Width() - 1) / 232);
    int sheets = 0;
    auto act = [&](const win32ui::DialogEvent& e) {
        if (dynamic_cast<C3VPropertySheet*>(e.dialog))
            ++sheets;
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    };
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, act);
    // A card with buttons: a click on its picture opens nothing.
    ASSERT_TRUE(sorvik::test::ClickAt(view_->GetSafeHwnd(), CPoint(100, 60), false));
    EXPECT_EQ(sheets, 0);
    EXPECT_EQ(::GetFocus(), view_->GetSafeHwnd()) << "the click gives the grid the keyboard";
    EXPECT_EQ(view_->GetScrollPosition().y, 0);
    ASSERT_TRUE(sorvik::test::PressKey(VK_DOWN));
    const int line = view_->GetScrollPosition().y;
    EXPECT_GT(line, 0) << "the down arrow scrolls a line";
    ASSERT_TRUE(sorvik::test::PressKey(VK_UP));
    EXPECT_EQ(view_->GetScrollPosition().y, 0);
    // The mouse resting on a card's button shows that button's tip.
    CWnd& lookup = view_->GetCard(0)->GetButton(1);
    ASSERT_NE(lookup.m_hWnd, nullptr);
    EXPECT_FALSE(view_->GetTips().IsWindowVisible());
    lookup.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    for (int i = 0; i < 20 && !view_->GetTips().IsWindowVisible(); ++i) {
        ::Sleep(5);
        win32ui::PumpPendingMessages();
    }
    EXPECT_TRUE(view_->GetTips().IsWindowVisible()) << "the tip shows at once";
    // The setting's card, scrolled into sight.
    view_->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    win32ui::PumpPendingMessages();
    const int scroll = view_->GetScrollPosition().y;
    const CPoint at((card % perRow) * 232 + 116, (card / perRow) * 243 + 100 - scroll);
    ASSERT_GT(at.y, 0);
    ASSERT_LT(at.y, client.Height());
    ASSERT_EQ(view_->HitTestCard(at), card);
    ASSERT_TRUE(sorvik::test::ClickAt(view_->GetSafeHwnd(), at, false));
    EXPECT_EQ(sheets, 1) << "the setting opens";
    EXPECT_TRUE(Legs().empty()) << "cancelled: nothing sent";
}

// The one-page setting with a recommended style: that style is checked and
// marked once, in full, beside its name; a quote notification only refreshes
// the quotes, while the recompute button builds again from what the rule now
// knows (here a first month without its days left: no strategy, whatever the
// buttons say, and the rule keeps the legs it had).
TEST_F(StrategyCards, TheQuickPickMarksTheRecommendedStyleAndRebuildsOnlyWhenAsked) {
    const int card = CardOf("CRule34");
    ASSERT_GE(card, 0);
    CRuleBase* rule = view_->GetCard(card)->GetRule();
    ASSERT_NE(rule, nullptr);
    StyleHintRows hints({{"TXO", "0", "1"}});
    ASSERT_TRUE(hints.Held(true));
    ASSERT_EQ(rule->GetStyleHint(), 1);
    const CString hint = Str(IDS_3V_HINT);
    const CString target = rule->GetTarget(), month0 = rule->GetMonthSymbol(0), month1 = rule->GetMonthSymbol(1);
    bool checked = false;
    auto act = [&](const win32ui::DialogEvent& e) {
        auto* sheet = dynamic_cast<C3VPropertySheet*>(e.dialog);
        ASSERT_NE(sheet, nullptr);
        auto* page = dynamic_cast<C3VStrategySetting*>(sheet->GetActivePage());
        ASSERT_NE(page, nullptr);
        const HWND finish = ::GetDlgItem(e.hDlg, ID_WIZFINISH);
        EXPECT_EQ(page->GetStyle(), 1) << "the recommended style is checked";
        EXPECT_EQ(page->GetView(), 5);
        win32ui::ClickDlgItem(page->GetSafeHwnd(), IDC_3V_RECALC);
        win32ui::ClickDlgItem(page->GetSafeHwnd(), IDC_3V_RECALC);
        CString first, second;
        page->GetDlgItemText(IDC_3V_STYLE_FIRST, first);
        page->GetDlgItemText(IDC_3V_STYLE_FIRST + 1, second);
        EXPECT_EQ(first.Find(hint), -1) << first.GetString();
        const int at = second.Find(hint);
        EXPECT_GE(at, 0) << second.GetString();
        EXPECT_EQ(second.Find(hint, at + 1), -1) << "marked once: " << second.GetString();
        for (UINT id : {static_cast<UINT>(IDC_3V_STYLE_FIRST), static_cast<UINT>(IDC_3V_STYLE_FIRST + 1)}) {
            CWnd* button = page->GetDlgItem(static_cast<int>(id));
            ASSERT_NE(button, nullptr);
            CString text;
            button->GetWindowText(text);
            CClientDC dc(button);
            CFont* old = dc.SelectObject(button->GetFont());
            const int need = dc.GetTextExtent(text).cx + ::GetSystemMetrics(SM_CXMENUCHECK) + 4;
            if (old)
                dc.SelectObject(old);
            CRect rect;
            button->GetWindowRect(&rect);
            EXPECT_LE(need, rect.Width()) << id << " cut: " << text.GetString();
        }
        // Each view button holds its picture and its whole name with room
        // to spare on both sides.
        for (int i = 0; i < 5; ++i) {
            CWnd* button = page->GetDlgItem(static_cast<int>(IDC_3V_VIEW_FIRST + i));
            ASSERT_NE(button, nullptr);
            CString text;
            button->GetWindowText(text);
            CClientDC dc(button);
            CFont* old = dc.SelectObject(button->GetFont());
            const int need = 48 + dc.GetTextExtent(text).cx + 4 + 2 * 4;
            if (old)
                dc.SelectObject(old);
            CRect rect;
            button->GetClientRect(&rect);
            EXPECT_LE(need, rect.Width()) << "view " << i << " cut: " << text.GetString() << " " << need << " " << rect.Width();
        }
        // One view click is enough: the style is already chosen.
        win32ui::ClickDlgItem(page->GetSafeHwnd(), IDC_3V_VIEW_FIRST + 3);
        ASSERT_TRUE(page->GetResult().HasLegs());
        EXPECT_TRUE(::IsWindowEnabled(finish));
        const std::vector<std::string> built = PackLegs(*page->GetResult().pack);
        Picture(e.hDlg, "strategy-quickpick-hint.png");
        // The first month loses its quote: a notification changes nothing shown.
        rule->SetSymbols(target, "NOPE.TF", month1);
        for (WPARAM kind : {0, 1, 3, 10})
            EXPECT_EQ(page->SendMessage(1124, kind, 0), 1);
        EXPECT_TRUE(page->GetResult().HasLegs());
        EXPECT_TRUE(::IsWindowVisible(page->GetLegList().GetSafeHwnd()));
        EXPECT_TRUE(::IsWindowEnabled(finish));
        // The recompute button: days left unknown, so no strategy.
        win32ui::ClickDlgItem(page->GetSafeHwnd(), IDC_3V_RECALC);
        EXPECT_FALSE(page->GetResult().HasLegs());
        EXPECT_EQ(page->GetResult().nameId, kStrategyNoName);
        EXPECT_FALSE(::IsWindowEnabled(finish));
        EXPECT_FALSE(::IsWindowVisible(page->GetLegList().GetSafeHwnd()));
        EXPECT_FALSE(::IsWindowVisible(page->GetDlgItem(IDC_3V_PICTURE)->GetSafeHwnd()));
        EXPECT_TRUE(::IsWindowVisible(page->GetDlgItem(IDC_3V_NONE)->GetSafeHwnd()));
        CString none;
        page->GetDlgItemText(IDC_3V_NONE, none);
        EXPECT_EQ(none, Str(kStrategyNoName));
        EXPECT_EQ(PackLegs(rule->GetPack()), built) << "the rule keeps the legs it had";
        checked = true;
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    };
    RunCardAnswered(card, act);
    rule->SetSymbols(target, month0, month1);
    EXPECT_TRUE(checked);
    EXPECT_EQ(deal_->GetLegCount(), 0) << "cancelled: nothing sent";
}


// The one-page setting picks its month by the first month's days left:
// fewer than the roll days (7) move to the second month with that month's
// bucket, exactly 7 keep the first month (bucket 2), unknown days give the
// first month with bucket 3 and no strategy.
TEST_F(StrategyCards, TheQuickPickTakesTheSecondMonthWhenTheFirstIsAboutToExpire) {
    const int card = CardOf("CRule34");
    ASSERT_GE(card, 0);
    CRuleBase* rule = view_->GetCard(card)->GetRule();
    ASSERT_NE(rule, nullptr);
    CStockKey* first = rule->GetMonthKey(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(rule->GetDaysLeft(1), RULE_UNKNOWN_DAYS) << "the second month's days left come from its quote";
    auto* store = const_cast<qv::SymbolData*>(first->GetData());
    ASSERT_NE(store, nullptr);
    const int keptDays = store->Field(FID_DAYS_LEFT);
    COptSymbolList* lists[2] = {nullptr, nullptr};
    ASSERT_TRUE(rule->GetMonthOptionList(0, &lists[0]));
    ASSERT_TRUE(rule->GetMonthOptionList(1, &lists[1]));
    ASSERT_NE(lists[0]->GetMonth() + 100 * lists[0]->GetYear(), lists[1]->GetMonth() + 100 * lists[1]->GetYear());

    struct Case { int days, month, bucket; bool legs; };
    const Case cases[] = {
        {6, 1, rule->GetDaysBucket(1), true},
        {7, 0, 2, true},
        {8, 0, 1, true},
        {QV_MISSING, 0, 3, false},
    };
    bool checked = false;
    auto act = [&](const win32ui::DialogEvent& e) {
        auto* sheet = dynamic_cast<C3VPropertySheet*>(e.dialog);
        ASSERT_NE(sheet, nullptr);
        auto* page = dynamic_cast<C3VStrategySetting*>(sheet->GetActivePage());
        ASSERT_NE(page, nullptr);
        win32ui::ClickDlgItem(page->GetSafeHwnd(), static_cast<int>(IDC_3V_STYLE_FIRST));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.days);
            store->SetField(FID_DAYS_LEFT, c.days);
            int month = -1, bucket = -1;
            page->ChooseMonthAndBucket(&month, &bucket);
            EXPECT_EQ(month, c.month);
            EXPECT_EQ(bucket, c.bucket);
            // A view click builds on the chosen month.
            win32ui::ClickDlgItem(page->GetSafeHwnd(), static_cast<int>(IDC_3V_VIEW_FIRST + 1));
            ASSERT_EQ(page->GetResult().HasLegs(), c.legs);
            if (!c.legs) {
                Picture(e.hDlg, "strategy-quickpick-none.png");
                continue;
            }
            // The picture names the strategy, as its text and as its tip.
            const CString name = Str(static_cast<UINT>(page->GetResult().nameId));
            CString text, tip;
            page->GetDlgItemText(IDC_3V_PICTURE, text);
            page->GetTips().GetText(tip, page->GetDlgItem(IDC_3V_PICTURE));
            EXPECT_EQ(text, name);
            EXPECT_EQ(tip, name);
            const CStrategyPack& pack = *page->GetResult().pack;
            for (INT_PTR i = 0; i < pack.GetCount(); ++i) {
                const CSymbolInfoFutOpt* leg = pack.GetLeg(i);
                ASSERT_NE(leg, nullptr);
                EXPECT_EQ(leg->year, lists[c.month]->GetYear()) << leg->id.GetString();
                EXPECT_EQ(leg->month, lists[c.month]->GetMonth()) << leg->id.GetString();
            }
        }
        checked = true;
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    };
    RunCardAnswered(card, act);
    store->SetField(FID_DAYS_LEFT, keptDays);
    EXPECT_TRUE(checked);
    EXPECT_EQ(deal_->GetLegCount(), 0) << "cancelled: nothing sent";
}


// The mouse resting on a view button or on the recompute button of the
// one-page setting shows that button's name as its tip, resting on the
// strategy's picture shows the strategy's name, and the hinted style's
// caption is drawn in red.
TEST_F(StrategyCards, TheQuickPickShowsATipOverItsButtonsAndTheHintInRed) {
    const int card = CardOf("CRule34");
    ASSERT_GE(card, 0);
    StyleHintRows hints({{"TXO", "0", "1"}});
    ASSERT_TRUE(hints.Held(true));
    bool checked = false;
    auto act = [&](const win32ui::DialogEvent& e) {
        auto* sheet = dynamic_cast<C3VPropertySheet*>(e.dialog);
        ASSERT_NE(sheet, nullptr);
        auto* page = dynamic_cast<C3VStrategySetting*>(sheet->GetActivePage());
        ASSERT_NE(page, nullptr);
        CToolTipCtrl& tips = page->GetTips();
        // The mouse rests on `w` at `at`: whether the tip comes up.
        auto tipShowsOver = [&](CWnd* w, CPoint at) {
            tips.Pop();
            win32ui::PumpPendingMessages();
            w->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
            for (int i = 0; i < 300 && !tips.IsWindowVisible(); ++i) {
                ::Sleep(5);
                win32ui::PumpPendingMessages();
            }
            return tips.IsWindowVisible() != FALSE;
        };
        for (UINT id : {static_cast<UINT>(IDC_3V_VIEW_FIRST), static_cast<UINT>(IDC_3V_VIEW_FIRST + 4),
                        static_cast<UINT>(IDC_3V_RECALC)}) {
            SCOPED_TRACE(id);
            CWnd* button = page->GetDlgItem(static_cast<int>(id));
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(tipShowsOver(button, CPoint(10, 10))) << "the tip shows over the button";
            CString text, tip;
            button->GetWindowText(text);
            tips.GetText(tip, button);
            EXPECT_EQ(tip, text);
        }
        // With a strategy shown, its picture's tip is the strategy's name.
        win32ui::ClickDlgItem(page->GetSafeHwnd(), static_cast<int>(IDC_3V_VIEW_FIRST + 3));
        ASSERT_TRUE(page->GetResult().HasLegs());
        CWnd* picture = page->GetDlgItem(IDC_3V_PICTURE);
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(::IsWindowVisible(picture->GetSafeHwnd()));
        EXPECT_TRUE(tipShowsOver(picture, CPoint(20, 20))) << "the tip shows over the picture";
        CString tip;
        tips.GetText(tip, picture);
        EXPECT_EQ(tip, Str(static_cast<UINT>(page->GetResult().nameId)));
        tips.Pop();
        // The hinted style (1184) asks its colour of the page: red text.
        CWnd* hinted = page->GetDlgItem(static_cast<int>(IDC_3V_STYLE_FIRST + 1));
        CWnd* other = page->GetDlgItem(static_cast<int>(IDC_3V_STYLE_FIRST));
        ASSERT_NE(hinted, nullptr);
        ASSERT_NE(other, nullptr);
        for (CWnd* w : {hinted, other}) {
            CClientDC dc(w);
            dc.SetTextColor(RGB(0, 0, 0));
            page->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                              reinterpret_cast<LPARAM>(w->GetSafeHwnd()));
            EXPECT_EQ(dc.GetTextColor() == RGB(255, 0, 0), w == hinted) << w->GetDlgCtrlID();
        }
        checked = true;
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    };
    RunCardAnswered(card, act);
    EXPECT_TRUE(checked);
    EXPECT_EQ(deal_->GetLegCount(), 0) << "cancelled: nothing sent";
}

TEST_F(StrategyCards, TheWizardCardTakesAViewItsDetailAndSendsTheResultOnFinish) {
    const int card = CardOf("CRule33");
    ASSERT_GE(card, 0);
    EXPECT_EQ(view_->GetCard(card)->m_nType, 1);
    std::vector<std::string> built;
    int steps = 0;
    auto act = [&](const win32ui::DialogEvent& e) {
        auto* sheet = dynamic_cast<C3VPropertySheet*>(e.dialog);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->GetPageCount(), 3);
        ASSERT_NE(dynamic_cast<CTrendPropertyPage*>(sheet->GetActivePage()), nullptr);
        Picture(e.hDlg, "strategy-wizard-1.png");
        // The view "up"; the detail page lists its six sub-choices.
        win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
        auto* detail = dynamic_cast<CTDetailPropertyPage*>(sheet->GetActivePage());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(sheet->GetState().GetView(), 0);
        ASSERT_EQ(detail->GetList().GetItemCount(), 6);
        // The view's name, as text and as its tip.
        CString viewName, viewTip;
        detail->GetDlgItemText(1151, viewName);
        EXPECT_FALSE(viewName.IsEmpty());
        detail->GetTips().GetText(viewTip, detail->GetDlgItem(1151));
        EXPECT_EQ(viewTip, viewName);
        // Days and a range: an emptied box stops Next with the message.
        detail->GetList().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EXPECT_EQ(detail->GetLaidOutSubChoice(), 1);
        EXPECT_TRUE(::IsWindowVisible(detail->GetSpin(2).GetSafeHwnd()));
        Picture(e.hDlg, "strategy-wizard-2.png");
        detail->GetSpin(2).SetWindowText("");
        boxTexts_.clear();
        win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
        EXPECT_EQ(boxTexts_.size(), 1u);
        EXPECT_EQ(sheet->GetActivePage(), detail) << "stays on the detail page";
        // A gentle rise asks for nothing and gives a bull spread.
        detail->GetList().SetItemState(1, 0, LVIS_SELECTED);
        detail->GetList().SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
        auto* result = dynamic_cast<C3VResultPropertyPage*>(sheet->GetActivePage());
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(sheet->GetState().GetSubChoice(), 2);
        // The sub-choice's picture carries its name as the line beside it does.
        CString subName, subPicture;
        result->GetDlgItemText(1157, subName);
        result->GetDlgItemText(1152, subPicture);
        EXPECT_FALSE(subName.IsEmpty());
        EXPECT_EQ(subPicture, subName);
        win32ui::ClickDlgItem(result->GetSafeHwnd(), 1180);
        ASSERT_TRUE(result->GetResult().HasLegs());
        EXPECT_EQ(result->GetResult().nameId, 63580);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(e.hDlg, ID_WIZFINISH)));
        built = PackLegs(*result->GetResult().pack);
        Picture(e.hDlg, "strategy-wizard-3.png");
        ++steps;
        win32ui::ClickDlgItem(e.hDlg, ID_WIZFINISH);
    };
    RunCardAnswered(card, act);
    ASSERT_EQ(steps, 1);
    EXPECT_EQ(Legs(), built);

    // The sideways view skips the detail page, and Back returns to the first.
    deal_->ClearLegs();
    bool skipped = false;
    auto sideways = [&](const win32ui::DialogEvent& e) {
        auto* sheet = dynamic_cast<C3VPropertySheet*>(e.dialog);
        ASSERT_NE(sheet, nullptr);
        win32ui::ClickDlgItem(sheet->GetActivePage()->GetSafeHwnd(), IDC_3V_VIEW_FIRST + 2);
        win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
        skipped = dynamic_cast<C3VResultPropertyPage*>(sheet->GetActivePage()) != nullptr;
        EXPECT_EQ(sheet->GetState().GetSubChoice(), 0);
        win32ui::ClickDlgItem(e.hDlg, ID_WIZBACK);
        EXPECT_NE(dynamic_cast<CTrendPropertyPage*>(sheet->GetActivePage()), nullptr);
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    };
    RunCardAnswered(card, sideways);
    EXPECT_TRUE(skipped);
    EXPECT_EQ(deal_->GetLegCount(), 0) << "cancelled: nothing sent";
    EXPECT_EQ(FutBooks(), booksBefore_);
}


// The detail page's inputs: defaults from the rule's quotes, and the checks
// that keep the user on the page (low above high, a value outside 1-99999,
// a price above the underlying's where it may not be) with their messages
// and the focus in the box at fault; a price at the underlying's goes on.
TEST_F(StrategyCards, TheWizardDetailPageChecksItsInputsBeforeGoingOn) {
    const int card = CardOf("CRule33");
    ASSERT_GE(card, 0);
    CRuleBase* rule = view_->GetCard(card)->GetRule();
    ASSERT_NE(rule, nullptr);
    const double underlying = rule->GetUnderlyingPrice();
    const double atm = rule->GetAtTheMoneyStrike(0);
    ASSERT_NE(underlying, RULE_UNKNOWN_PRICE);
    ASSERT_NE(atm, RULE_UNKNOWN_PRICE);
    const int u = static_cast<int>(underlying);
    auto text = [](UINT id) {
        CString s;
        s.LoadString(id);
        return std::string(s.GetString());
    };
    CString above;
    above.Format(text(63568).c_str(), u);
    struct Case {
        int item;
        const char* values[3];   // null: the box keeps its default
        std::string message;     // empty: goes on to the result page
        UINT focus;
    };
    const std::string uText = std::to_string(u), uAbove = std::to_string(u + 1);
    const Case cases[] = {
        {1, {nullptr, "9500", "9400"}, text(63567), 1122},
        {1, {"0", "9400", "9500"}, "*range*", 1121},
        {4, {uAbove.c_str(), nullptr, nullptr}, above.GetString(), 1121},
        {4, {uText.c_str(), nullptr, nullptr}, "", 0},
    };
    int checked = 0;
    auto act = [&](const win32ui::DialogEvent& e) {
        auto* sheet = dynamic_cast<C3VPropertySheet*>(e.dialog);
        ASSERT_NE(sheet, nullptr);
        win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
        auto* detail = dynamic_cast<CTDetailPropertyPage*>(sheet->GetActivePage());
        ASSERT_NE(detail, nullptr);
        auto select = [&](int item) {
            for (int i = 0; i < detail->GetList().GetItemCount(); ++i)
                detail->GetList().SetItemState(i, 0, LVIS_SELECTED);
            detail->GetList().SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        };
        auto box = [&](int n) {
            CString s;
            detail->GetSpin(n).GetWindowText(s);
            return std::string(s.GetString());
        };
        // Days and a range: 5 days, the at-the-money strike of the first month +-100.
        select(1);
        EXPECT_EQ(box(0), "5");
        EXPECT_EQ(box(1), std::to_string(static_cast<int>(atm - 100)));
        EXPECT_EQ(box(2), std::to_string(static_cast<int>(atm + 100)));
        // A price at or below the underlying's starts at the underlying's price.
        select(4);
        EXPECT_EQ(box(0), uText);
        for (const Case& c : cases) {
            select(c.item);
            for (int n = 0; n < 3; ++n)
                if (c.values[n])
                    detail->GetSpin(n).SetWindowText(c.values[n]);
            boxTexts_.clear();
            win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
            if (c.message.empty()) {
                EXPECT_TRUE(boxTexts_.empty());
                EXPECT_NE(dynamic_cast<C3VResultPropertyPage*>(sheet->GetActivePage()), nullptr);
                EXPECT_EQ(sheet->GetState().GetSubChoice(), c.item);
                EXPECT_EQ(sheet->GetState().GetInputs().price, u);
                ++checked;
                break;
            }
            EXPECT_EQ(sheet->GetActivePage(), detail) << c.message;
            ASSERT_EQ(boxTexts_.size(), 1u) << c.message;
            if (c.message == "*range*")
                EXPECT_NE(boxTexts_[0].find("99999"), std::string::npos) << boxTexts_[0];
            else
                EXPECT_EQ(boxTexts_[0], c.message);
            EXPECT_EQ(::GetFocus(), detail->GetDlgItem(static_cast<int>(c.focus))->GetSafeHwnd()) << c.message;
            // Low above high holds Back too.
            if (c.focus == 1122) {
                boxTexts_.clear();
                win32ui::ClickDlgItem(e.hDlg, ID_WIZBACK);
                EXPECT_EQ(sheet->GetActivePage(), detail);
                EXPECT_EQ(boxTexts_.size(), 1u);
            }
            ++checked;
        }
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    };
    RunCardAnswered(card, act);
    EXPECT_EQ(checked, 4);
    EXPECT_EQ(deal_->GetLegCount(), 0) << "cancelled: nothing sent";
}

// The price side of every sub-choice that asks for a price: "will not fall
// below" (views 0 and 4) holds a price above the underlying's, "will not rise
// above" (views 1 and 4) one below it, each with its message formatted with
// the underlying's price cut to an integer and the focus in 1121; the price
// itself goes on, and a target price is free on either side.
TEST_F(StrategyCards, TheWizardDetailPageChecksThePriceSideOfEachPricedSubChoice) {
    const int card = CardOf("CRule33");
    ASSERT_GE(card, 0);
    CRuleBase* rule = view_->GetCard(card)->GetRule();
    ASSERT_NE(rule, nullptr);
    ASSERT_NE(rule->GetUnderlyingPrice(), RULE_UNKNOWN_PRICE);
    const int u = static_cast<int>(rule->GetUnderlyingPrice());
    auto formatted = [u](UINT id) {
        CString s;
        s.Format(Str(id), u);
        return std::string(s.GetString());
    };
    struct Case {
        int view, item, price;
        std::string message;  // empty: goes on to the result page
    } cases[] = {
        {4, 0, u + 1, formatted(63568)}, {4, 0, u, ""},      {4, 0, u - 500, ""},
        {4, 1, u - 1, formatted(63663)}, {4, 1, u, ""},      {4, 1, u + 500, ""},
        {0, 4, u - 500, ""},             {1, 4, u + 500, ""}, {0, 0, u + 1000, ""},
        {0, 0, u - 1000, ""},            {1, 0, u + 1000, ""},
    };
    int checked = 0;
    auto act = [&](const win32ui::DialogEvent& e) {
        auto* sheet = dynamic_cast<C3VPropertySheet*>(e.dialog);
        ASSERT_NE(sheet, nullptr);
        for (const Case& c : cases) {
            const std::string what = std::to_string(c.view) + "/" + std::to_string(c.item) + " " + std::to_string(c.price);
            ASSERT_NE(dynamic_cast<CTrendPropertyPage*>(sheet->GetActivePage()), nullptr) << what;
            win32ui::ClickDlgItem(sheet->GetActivePage()->GetSafeHwnd(), IDC_3V_VIEW_FIRST + c.view);
            win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
            auto* detail = dynamic_cast<CTDetailPropertyPage*>(sheet->GetActivePage());
            ASSERT_NE(detail, nullptr) << what;
            for (int i = 0; i < detail->GetList().GetItemCount(); ++i)
                detail->GetList().SetItemState(i, 0, LVIS_SELECTED);
            detail->GetList().SetItemState(c.item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            ASSERT_EQ(detail->GetLaidOutSubChoice(), c.item) << what;
            ASSERT_TRUE(::IsWindowVisible(detail->GetSpin(0).GetSafeHwnd())) << what;
            detail->GetSpin(0).SetWindowText(std::to_string(c.price).c_str());
            if (&c == &cases[0])
                Picture(e.hDlg, "strategy-wizard-2-price.png");
            boxTexts_.clear();
            win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
            if (c.message.empty()) {
                EXPECT_TRUE(boxTexts_.empty()) << what;
                ASSERT_NE(dynamic_cast<C3VResultPropertyPage*>(sheet->GetActivePage()), nullptr) << what;
                EXPECT_EQ(sheet->GetState().GetSubChoice(), c.item) << what;
                EXPECT_EQ(sheet->GetState().GetInputs().price, c.price) << what;
                win32ui::ClickDlgItem(e.hDlg, ID_WIZBACK);
            } else {
                EXPECT_EQ(sheet->GetActivePage(), detail) << what;
                ASSERT_EQ(boxTexts_.size(), 1u) << what;
                EXPECT_EQ(boxTexts_[0], c.message) << what;
                EXPECT_EQ(::GetFocus(), detail->GetDlgItem(1121)->GetSafeHwnd()) << what;
            }
            // The price side holds only Next.
            ASSERT_EQ(sheet->GetActivePage(), detail) << what;
            boxTexts_.clear();
            win32ui::ClickDlgItem(e.hDlg, ID_WIZBACK);
            EXPECT_TRUE(boxTexts_.empty()) << what;
            ++checked;
        }
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    };
    RunCardAnswered(card, act);
    EXPECT_EQ(checked, static_cast<int>(std::size(cases)));
    EXPECT_EQ(deal_->GetLegCount(), 0) << "cancelled: nothing sent";
}


// The detail page's other checks: a price that may not lie below the
// underlying's (view 1, sub-choice 4) holds Next with its message and the
// focus in 1121; an emptied upper range box holds Next with the focus in
// 1123, and choosing another sub-choice puts the stored value back in it.
TEST_F(StrategyCards, TheWizardDetailPageHoldsAPriceBelowTheUnderlyingsAndRefillsAnEmptiedBox) {
    const int card = CardOf("CRule33");
    ASSERT_GE(card, 0);
    CRuleBase* rule = view_->GetCard(card)->GetRule();
    ASSERT_NE(rule, nullptr);
    ASSERT_NE(rule->GetUnderlyingPrice(), RULE_UNKNOWN_PRICE);
    const int u = static_cast<int>(rule->GetUnderlyingPrice());
    CString below, format;
    format.LoadString(63663);
    below.Format(format, u);
    int steps = 0;
    auto act = [&](const win32ui::DialogEvent& e) {
        auto* sheet = dynamic_cast<C3VPropertySheet*>(e.dialog);
        ASSERT_NE(sheet, nullptr);
        auto detailOf = [&](int view) {
            win32ui::ClickDlgItem(sheet->GetActivePage()->GetSafeHwnd(), IDC_3V_VIEW_FIRST + view);
            win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
            return dynamic_cast<CTDetailPropertyPage*>(sheet->GetActivePage());
        };
        auto select = [](CTDetailPropertyPage* page, int item) {
            for (int i = 0; i < page->GetList().GetItemCount(); ++i)
                page->GetList().SetItemState(i, 0, LVIS_SELECTED);
            page->GetList().SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        };
        auto box = [](CTDetailPropertyPage* page, int n) {
            CString s;
            page->GetSpin(n).GetWindowText(s);
            return std::string(s.GetString());
        };
        CTDetailPropertyPage* detail = detailOf(1);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(sheet->GetState().GetView(), 1);
        select(detail, 4);
        EXPECT_EQ(box(detail, 0), std::to_string(u));
        detail->GetSpin(0).SetWindowText(std::to_string(u - 1).c_str());
        boxTexts_.clear();
        win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
        EXPECT_EQ(sheet->GetActivePage(), detail);
        ASSERT_EQ(boxTexts_.size(), 1u);
        EXPECT_EQ(boxTexts_[0], below.GetString());
        EXPECT_EQ(::GetFocus(), detail->GetDlgItem(1121)->GetSafeHwnd());
        // The same price on Back is no input error: Back goes.
        boxTexts_.clear();
        win32ui::ClickDlgItem(e.hDlg, ID_WIZBACK);
        EXPECT_TRUE(boxTexts_.empty());
        ASSERT_NE(dynamic_cast<CTrendPropertyPage*>(sheet->GetActivePage()), nullptr);

        detail = detailOf(0);
        ASSERT_NE(detail, nullptr);
        // The list of the other view refilled in its one column.
        ASSERT_EQ(detail->GetList().GetItemCount(), 6);
        ASSERT_NE(detail->GetList().GetHeaderCtrl(), nullptr);
        EXPECT_EQ(detail->GetList().GetHeaderCtrl()->GetItemCount(), 1);
        select(detail, 1);
        detail->GetSpin(2).SetWindowText("");
        boxTexts_.clear();
        win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
        EXPECT_EQ(sheet->GetActivePage(), detail);
        EXPECT_EQ(boxTexts_.size(), 1u);
        EXPECT_EQ(::GetFocus(), detail->GetDlgItem(1123)->GetSafeHwnd()) << "the emptied box";
        select(detail, 0);
        EXPECT_EQ(box(detail, 2), std::to_string(detail->GetValue(2))) << "refilled with its stored value";
        EXPECT_FALSE(box(detail, 2).empty());
        ++steps;
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    };
    RunCardAnswered(card, act);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(deal_->GetLegCount(), 0) << "cancelled: nothing sent";
}

// The style the market table recommends is marked on exactly one style button
// of the result page, in full (the mark fits beside the style's name), and
// stays single however often the page marks it; quote notifications only
// refresh the rule's quotes and answer 1.
TEST_F(StrategyCards, TheWizardResultPageMarksTheRecommendedStyleOnce) {
    const int card = CardOf("CRule33");
    ASSERT_GE(card, 0);
    StyleHintRows hints({{"TXO", "0", "1"}});
    ASSERT_TRUE(hints.Held(true));
    const CString hint = Str(IDS_3V_HINT);
    ASSERT_FALSE(hint.IsEmpty());
    bool checked = false;
    auto act = [&](const win32ui::DialogEvent& e) {
        auto* sheet = dynamic_cast<C3VPropertySheet*>(e.dialog);
        ASSERT_NE(sheet, nullptr);
        win32ui::ClickDlgItem(sheet->GetActivePage()->GetSafeHwnd(), IDC_3V_VIEW_FIRST + 2);
        win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
        auto* result = dynamic_cast<C3VResultPropertyPage*>(sheet->GetActivePage());
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->IsDlgButtonChecked(1181), BST_CHECKED) << "the recommended style is checked";
        // Marked again on every recompute and every return to the page.
        win32ui::ClickDlgItem(result->GetSafeHwnd(), IDC_3V_RECALC);
        win32ui::ClickDlgItem(result->GetSafeHwnd(), IDC_3V_RECALC);
        win32ui::ClickDlgItem(e.hDlg, ID_WIZBACK);
        win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
        result = dynamic_cast<C3VResultPropertyPage*>(sheet->GetActivePage());
        ASSERT_NE(result, nullptr);
        CString first, second;
        result->GetDlgItemText(1180, first);
        result->GetDlgItemText(1181, second);
        EXPECT_EQ(first.Find(hint), -1) << first.GetString();
        const int at = second.Find(hint);
        EXPECT_GE(at, 0) << second.GetString();
        EXPECT_EQ(second.Find(hint, at + 1), -1) << "marked once: " << second.GetString();
        // Each style button shows its whole caption beside its radio mark.
        for (int id : {1180, 1181}) {
            CWnd* button = result->GetDlgItem(id);
            ASSERT_NE(button, nullptr);
            CString text;
            button->GetWindowText(text);
            CClientDC dc(button);
            CFont* old = dc.SelectObject(button->GetFont());
            const int need = dc.GetTextExtent(text).cx + ::GetSystemMetrics(SM_CXMENUCHECK) + 4;
            if (old)
                dc.SelectObject(old);
            CRect rect;
            button->GetWindowRect(&rect);
            EXPECT_LE(need, rect.Width()) << id << " cut: " << text.GetString();
        }
        CRect aggressive, steady, overlap;
        result->GetDlgItem(1180)->GetWindowRect(&aggressive);
        result->GetDlgItem(1181)->GetWindowRect(&steady);
        EXPECT_FALSE(overlap.IntersectRect(&aggressive, &steady)) << "the style buttons overlap";
        // A notification of another kind changes nothing; each answers 1.
        CString name;
        result->GetDlgItemText(1155, name);
        for (WPARAM kind : {0, 1, 2, 10})
            EXPECT_EQ(result->SendMessage(1124, kind, 0), 1);
        CString after;
        result->GetDlgItemText(1155, after);
        EXPECT_EQ(after, name);
        Picture(e.hDlg, "strategy-wizard-hint.png");
        checked = true;
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    };
    RunCardAnswered(card, act);
    EXPECT_TRUE(checked);
    EXPECT_EQ(deal_->GetLegCount(), 0) << "cancelled: nothing sent";
}

// Without a recommended style and before the user picks one, the result page
// shows the "no strategy" answer in full, without a picture, and offers no
// Finish; the rule keeps the legs it had. A picked style then gives legs.
TEST_F(StrategyCards, TheWizardResultPageWithoutAStyleOffersNoFinish) {
    const int card = CardOf("CRule33");
    ASSERT_GE(card, 0);
    CRuleBase* rule = view_->GetCard(card)->GetRule();
    ASSERT_NE(rule, nullptr);
    StyleHintRows hints({});
    ASSERT_EQ(rule->GetStyleHint(), 2);
    const INT_PTR legsBefore = rule->GetPack().GetCount();
    bool checked = false;
    auto act = [&](const win32ui::DialogEvent& e) {
        auto* sheet = dynamic_cast<C3VPropertySheet*>(e.dialog);
        ASSERT_NE(sheet, nullptr);
        win32ui::ClickDlgItem(sheet->GetActivePage()->GetSafeHwnd(), IDC_3V_VIEW_FIRST + 2);
        win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
        auto* result = dynamic_cast<C3VResultPropertyPage*>(sheet->GetActivePage());
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->IsDlgButtonChecked(1180), BST_UNCHECKED);
        EXPECT_EQ(result->IsDlgButtonChecked(1181), BST_UNCHECKED);
        // No inputs are asked for by the sideways view.
        CString inputs, range;
        result->GetDlgItemText(1153, inputs);
        result->GetDlgItemText(1154, range);
        EXPECT_TRUE(inputs.IsEmpty() && range.IsEmpty());
        for (UINT month : {1178u, 1179u}) {
            win32ui::ClickDlgItem(result->GetSafeHwnd(), static_cast<int>(month));
            SCOPED_TRACE(month);
            EXPECT_FALSE(result->GetResult().HasLegs());
            EXPECT_EQ(result->GetResult().nameId, 63571);
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(e.hDlg, ID_WIZFINISH))) << "no Finish without legs";
            EXPECT_EQ(::SendDlgItemMessage(result->GetSafeHwnd(), 1156, STM_GETIMAGE, IMAGE_BITMAP, 0), 0) << "no picture";
            EXPECT_EQ(rule->GetPack().GetCount(), legsBefore) << "the rule keeps what it had";
        }
        // The answer is shown whole on its line.
        CWnd* name = result->GetDlgItem(1155);
        ASSERT_NE(name, nullptr);
        CString text;
        name->GetWindowText(text);
        EXPECT_EQ(text, Str(63571));
        {
            CClientDC dc(name);
            CFont* old = dc.SelectObject(name->GetFont());
            const int need = dc.GetTextExtent(text).cx;
            if (old)
                dc.SelectObject(old);
            CRect rect;
            name->GetClientRect(&rect);
            EXPECT_LE(need, rect.Width()) << "cut: " << text.GetString();
        }
        Picture(e.hDlg, "strategy-wizard-nostyle.png");
        win32ui::ClickDlgItem(result->GetSafeHwnd(), 1181);
        EXPECT_TRUE(result->GetResult().HasLegs());
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(e.hDlg, ID_WIZFINISH)));
        checked = true;
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    };
    RunCardAnswered(card, act);
    EXPECT_TRUE(checked);
    EXPECT_EQ(deal_->GetLegCount(), 0) << "cancelled: nothing sent";
}

TEST_F(StrategyCards, TheOrderEntrysStrategyButtonPicksACardOfTheCardView) {
    ASSERT_EQ(deal_->GetStrategyButtonCount(), 1);
    CWnd* button = deal_->GetDlgItem(static_cast<int>(kStrategyButtonFirstId));
    ASSERT_NE(button, nullptr);
    CString caption;
    button->GetWindowText(caption);
    EXPECT_NE(caption.Find("策略組合"), -1) << caption.GetString();
    const int card = CardOf("CRule13");
    ASSERT_GE(card, 0);
    std::vector<std::string> chosen;
    auto menu = [&](HMENU) -> UINT { return static_cast<UINT>(card + 1); };
    auto lookup = [&](const win32ui::DialogEvent& e) {
        auto* dlg = dynamic_cast<CStrategyLookupDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        CLookListCtrl& list = dlg->GetList();
        ASSERT_GT(list.GetItemCount(), 0);
        for (int r = 0; r < list.GetItemCount(); ++r)
            list.SetItemState(r, r == 0 ? LVIS_SELECTED : 0, LVIS_SELECTED);
        chosen = PackLegs(*dlg->GetRowPack(0));
        win32ui::ClickDlgItem(e.hDlg, IDC_STRATEGYLOOKUP_OK);
    };
    page_->GetTab().SetCurSel(0);
    page_->OnActivateTab();
    win32ui::PumpPendingMessages();
    {
        win32ui::SetPopupMenuResponder(menu);
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, lookup);
        deal_->SendMessage(WM_COMMAND, MAKEWPARAM(kStrategyButtonFirstId, BN_CLICKED),
                           reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
        win32ui::PumpPendingMessages();
        win32ui::SetPopupMenuResponder(nullptr);
    }
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(Legs(), chosen);
    Picture(frame_->GetSafeHwnd(), "strategy-deal-buttons.png");
    EXPECT_EQ(FutBooks(), booksBefore_);
}

// A setting's card picked with the order entry's strategy button runs its
// setting: Finish brings its strategy in, Cancel brings nothing.
TEST_F(StrategyCards, TheOrderEntrysStrategyButtonRunsASettingsCard) {
    CWnd* button = deal_->GetDlgItem(static_cast<int>(kStrategyButtonFirstId));
    ASSERT_NE(button, nullptr);
    const int card = CardOf("CRule34");
    ASSERT_GE(card, 0);
    ASSERT_EQ(view_->GetCard(card)->m_nType, 1);
    page_->GetTab().SetCurSel(0);
    page_->OnActivateTab();
    win32ui::PumpPendingMessages();
    for (bool finish : {true, false}) {
        SCOPED_TRACE(finish);
        deal_->ClearLegs();
        std::vector<std::string> built;
        int sheets = 0;
        auto act = [&](const win32ui::DialogEvent& e) {
            auto* sheet = dynamic_cast<C3VPropertySheet*>(e.dialog);
            ASSERT_NE(sheet, nullptr);
            auto* setting = dynamic_cast<C3VStrategySetting*>(sheet->GetActivePage());
            ASSERT_NE(setting, nullptr);
            ++sheets;
            win32ui::ClickDlgItem(setting->GetSafeHwnd(), static_cast<int>(IDC_3V_VIEW_FIRST + 1));
            win32ui::ClickDlgItem(setting->GetSafeHwnd(), static_cast<int>(IDC_3V_STYLE_FIRST));
            ASSERT_TRUE(setting->GetResult().HasLegs());
            built = PackLegs(*setting->GetResult().pack);
            win32ui::ClickDlgItem(e.hDlg, finish ? ID_WIZFINISH : IDCANCEL);
        };
        auto menu = [&](HMENU) -> UINT { return static_cast<UINT>(card + 1); };
        {
            win32ui::SetPopupMenuResponder(menu);
            sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, act);
            deal_->SendMessage(WM_COMMAND, MAKEWPARAM(kStrategyButtonFirstId, BN_CLICKED),
                               reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
            win32ui::PumpPendingMessages();
            win32ui::SetPopupMenuResponder(nullptr);
        }
        EXPECT_EQ(sheets, 1);
        ASSERT_FALSE(built.empty());
        if (finish)
            EXPECT_EQ(Legs(), built);
        else
            EXPECT_TRUE(Legs().empty()) << "cancelled: nothing brought in";
    }
    EXPECT_EQ(FutBooks(), booksBefore_);
}

TEST(StrategyLookupRows, RecommendedRedOnYellowOthersAlternate) {
    struct Case { BOOL recommended; int row; COLORREF text, back; };
    const Case cases[] = {
        {TRUE, 0, RGB(255, 0, 0), RGB(255, 225, 96)},
        {TRUE, 3, RGB(255, 0, 0), RGB(255, 225, 96)},
        {FALSE, 1, RGB(0, 0, 0), RGB(225, 244, 253)},
        {FALSE, 2, RGB(0, 0, 0), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        COLORREF text = 0, back = 0;
        CLookListCtrl::RowColors(c.recommended, c.row, &text, &back);
        EXPECT_EQ(text, c.text) << c.row;
        EXPECT_EQ(back, c.back) << c.row;
    }
}

// The setting pictures: each bitmap is cut at its own picture size, the
// same picture comes back from the cache, and an id outside the table or an
// index past the strip gives none.
TEST(StrategySettingPictures, CutAtTheirSizeAndKeptByTheCache) {
    win32ui::EnsureTestApplication();
    struct Case { UINT id; int cx, cy; } const cases[] = {
        {64, 204, 153}, {67, 204, 153}, {26020, 96, 75}, {26021, 32, 32},
        {26025, 32, 32}, {26026, 24, 24}, {26027, 48, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HBITMAP picture = Get3VIcon(c.id, 0);
        ASSERT_NE(picture, nullptr);
        BITMAP info{};
        ASSERT_NE(::GetObject(picture, sizeof(info), &info), 0);
        EXPECT_EQ(info.bmWidth, c.cx);
        EXPECT_EQ(info.bmHeight, c.cy);
        EXPECT_EQ(Get3VIcon(c.id, 0), picture) << "the cache keeps it";
        EXPECT_EQ(Get3VIcon(c.id, -1), nullptr);
        EXPECT_EQ(Get3VIcon(c.id, 1000), nullptr) << "past the strip";
    }
    EXPECT_NE(Get3VIcon(26020, 4), Get3VIcon(26020, 0)) << "one picture per view";
    for (UINT outside : {0u, 63u, 68u, 26019u, 26028u})
        EXPECT_EQ(Get3VIcon(outside, 0), nullptr) << outside;
}

// A card painted alone: the picture frame with or without a picture, the
// picture at its own size inside the frame; a card without buttons only
// keeps its rectangle, and a missing rule class makes no rule.
TEST(StrategyCardPainting, FrameAndPictureAtItsOwnSize) {
    win32ui::EnsureTestApplication();
    CStrategyPane card;
    EXPECT_FALSE(card.CreateRule(nullptr, CViewStrategy::kTarget, CViewStrategy::kMonth0, CViewStrategy::kMonth1));
    EXPECT_EQ(card.GetRule(), nullptr);
    EXPECT_FALSE(card.Layout(0, 0, 232, 243)) << "no buttons: nothing moves";
    EXPECT_EQ(card.GetRect(), CRect(0, 0, 232, 243));
    card.m_strName = "買進買權買進買權買進買權買進買權買進買權買進買權";
    card.m_strDescription = "看漲：買進價平附近的買權，損失有限，獲利無限，適合大漲行情";

    // A 10 by 10 red picture.
    const COLORREF red = RGB(255, 0, 0);
    CXTPImageManagerIcon picture(1, 10, 10);
    CXTPImageManagerIconHandle image;
    image.cx = image.cy = 10;
    image.pixels.assign(100, 0xFFFF0000u);
    picture.SetImage(image);

    CClientDC screen(nullptr);
    struct Case { bool withPicture; };
    for (const Case& c : {Case{false}, Case{true}}) {
        CDC mem;
        CBitmap bitmap;
        ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 240, 250));
        CBitmap* old = mem.SelectObject(&bitmap);
        mem.FillSolidRect(0, 0, 240, 250, RGB(1, 2, 3));
        card.Draw(&mem, c.withPicture ? &picture : nullptr, 0, 0);
        // The card 2 in from its edges; the frame at 4, 44, 4 and 26 inside
        // the text rectangle (8 in): (12, 52) to (220, 209).
        EXPECT_EQ(mem.GetPixel(1, 100), RGB(1, 2, 3));
        EXPECT_NE(mem.GetPixel(3, 100), RGB(1, 2, 3));
        const COLORREF edge = XTPColorManager()->GetColor(54);
        EXPECT_EQ(mem.GetPixel(12, 100), edge);
        EXPECT_EQ(mem.GetPixel(219, 100), edge);
        EXPECT_EQ(mem.GetPixel(100, 52), edge);
        EXPECT_EQ(mem.GetPixel(100, 208), edge);
        // The picture 2 inside the frame, 10 by 10 as it is.
        EXPECT_EQ(mem.GetPixel(14, 54) == red, c.withPicture);
        EXPECT_EQ(mem.GetPixel(23, 63) == red, c.withPicture);
        EXPECT_NE(mem.GetPixel(24, 58), red);
        EXPECT_NE(mem.GetPixel(18, 64), red);
        // The long name and description stay on their lines, above the frame.
        bool textBelow = false;
        for (int y = 48; y < 52; ++y)
            for (int x = 8; x < 224; ++x)
                if (mem.GetPixel(x, y) == GetColor(VTC_CARD_TEXT)) textBelow = true;
        EXPECT_FALSE(textBelow);
        mem.SelectObject(old);
    }
}

} // namespace
