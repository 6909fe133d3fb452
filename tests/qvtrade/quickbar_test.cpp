// The quick-trade bar's order panels on their own: the panel class of each
// deal kind, the controls each shows, and what a panel without an account,
// symbol or quantity refuses.
#include "qvtrade/quickbar.h"

#include "resources/strings.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Makes each order panel as the bar does, from the runtime class in its slot record, and reads the
// controls back to check combo contents, quantity parsing, refused orders and remembered inputs.
// The fixture owns the parent window and Make returns an initialised panel, or null for a deal
// kind without one. Panels live in the test body, so they are gone before TearDown destroys the
// parent.
std::vector<std::string> Items(CComboBox& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.GetCount(); ++i) {
        CString t;
        c.GetLBText(i, t);
        out.emplace_back(t.GetString());
    }
    return out;
}

class QuickBarPanel : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        // The labels checked below are Traditional Chinese text, so the edition is chosen before a
        // panel is made.
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 449, 75), nullptr, 0));
    }
    void TearDown() override { parent_.DestroyWindow(); }
    // A panel made as the bar makes it: from the slot record's class.
    std::unique_ptr<CQuickBarBase3> Make(int deal) {
        // The caller owns the record, hence the unique_ptr. The id passed in comes back as nCtxId
        // and then becomes the panel's window id, for example 30316 for deal 1.
        std::unique_ptr<QTBarCtx3> ctx(QTBarCtxHelper::GetQTBarCtx3(deal, 30315 + deal));
        if (!ctx) return nullptr;
        EXPECT_EQ(ctx->nCtxId, 30315 + deal);
        EXPECT_EQ(ctx->pBar, nullptr);
        CObject* made = ctx->pClass->CreateObject();
        EXPECT_TRUE(made && made->IsKindOf(RUNTIME_CLASS(CQuickBarBase3)));
        std::unique_ptr<CQuickBarBase3> panel(static_cast<CQuickBarBase3*>(made));
        EXPECT_TRUE(panel->CtxCreate(ctx->nCtxId, &parent_));
        EXPECT_FALSE(panel->IsWindowVisible()) << "made hidden";
        // InitBar comes after the window exists and before a test reads the combos or the
        // quantity.
        panel->InitBar();
        return panel;
    }
    CWnd parent_;
};

TEST_F(QuickBarPanel, EachDealKindHasItsPanel) {
    struct Case {
        int deal;
        const CRuntimeClass* cls;
        std::vector<std::string> kinds;
        const char* unit;
    };
    const Case cases[] = {
        {0, RUNTIME_CLASS(CQuickBarStock3), {"現股", "融資", "融券"}, "張"},
        {1, RUNTIME_CLASS(CQuickBarFuture3), {"自動", "新倉", "平倉"}, "口"},
        {2, RUNTIME_CLASS(CQuickBarOption3), {"自動", "新倉", "平倉"}, "口"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deal);
        auto panel = Make(c.deal);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->IsKindOf(c.cls));
        EXPECT_EQ(panel->GetDeal(), c.deal);
        EXPECT_EQ(Items(panel->KindCombo()), c.kinds);
        EXPECT_EQ(Items(panel->CondCombo()), (std::vector<std::string> {"ROD", "IOC", "FOK"}));
        CString unit;
        panel->GetDlgItem(CQuickBarBase3::kUnitId)->GetWindowText(unit);
        EXPECT_EQ(std::string(unit.GetString()), c.unit);
        EXPECT_EQ(panel->GetQuantity(), 1) << "one lot or contract to start with";
    }
    // Other deal kinds have no panel.
    for (int deal : {3, 4, 5, 6, 99, -1}) EXPECT_EQ(QTBarCtxHelper::GetQTBarCtx3(deal, 30318), nullptr) << deal;
}

// Without a trading service there is no account: the list says so, and
// nothing is ordered.
TEST_F(QuickBarPanel, NoAccountNoSymbolNoOrder) {
    auto panel = Make(0);
    ASSERT_NE(panel, nullptr);
    AccInfo acc;
    EXPECT_FALSE(panel->GetAccount(acc));
    EXPECT_EQ(panel->GetAccountCount(), 0);
    CComboBox* accounts = static_cast<CComboBox*>(panel->GetDlgItem(CQuickBarBase3::kAccountId));
    ASSERT_NE(accounts, nullptr);
    EXPECT_EQ(Items(*accounts), (std::vector<std::string> {"(無帳號)"}));
    COrder o;
    EXPECT_FALSE(panel->FillOrder(o));
    panel->ShowSymbol("2330.TW");
    // A symbol and the starting quantity of 1 are not enough: the account is still lacking, so the
    // order stays refused.
    EXPECT_FALSE(panel->FillOrder(o));
    CString shown;
    panel->SymbolEdit().GetWindowText(shown);
    EXPECT_EQ(std::string(shown.GetString()), "2330") << "the code the customer types";
    panel->ClearBar();
    EXPECT_TRUE(panel->GetShownSymbol().IsEmpty());
}

TEST_F(QuickBarPanel, QuantitiesAreWholeNumbers) {
    auto panel = Make(1);
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* text;
        long long qty;
    };
    // Accepted quantities run from 1 to 999999, with surrounding spaces ignored. Other text reads
    // as 0 and is not rounded or cut: "1.5" does not become 1, and "1000000", one above the limit,
    // is not clamped.
    const Case cases[] = {{"3", 3}, {" 12 ", 12}, {"999999", 999999}, {"", 0}, {"0", 0}, {"1.5", 0},
                          {"2e3", 0}, {"-1", 0}, {"1000000", 0}};
    for (const Case& c : cases) {
        panel->GetDlgItem(CQuickBarBase3::kQtyId)->SetWindowText(c.text);
        EXPECT_EQ(panel->GetQuantity(), c.qty) << c.text;
    }
}

// The five remembered inputs: a panel gives back only what it has an input
// for, and takes only values it knows.
TEST_F(QuickBarPanel, LastInputs) {
    auto stock = Make(0);
    auto futures = Make(1);
    // Both panels get the same record. Each keeps the volume and the condition, but for the input
    // it lacks the stock panel gives back offset 4 and the futures panel trade type 999, whatever
    // was passed in.
    QTBarLastInputs in {5, VT_OFFSET_CLOSE, VT_COND_FOK, VT_TT_MARGIN, 0};
    stock->SetLastInputs(in);
    futures->SetLastInputs(in);
    QTBarLastInputs s, f;
    stock->GetLastInputs(s);
    futures->GetLastInputs(f);
    EXPECT_EQ(s.vol, 5);
    EXPECT_EQ(s.offset, 4) << "stocks have no offset";
    EXPECT_EQ(s.cond, 'F');
    EXPECT_EQ(s.tt, VT_TT_MARGIN);
    EXPECT_EQ(f.vol, 5);
    EXPECT_EQ(f.offset, VT_OFFSET_CLOSE);
    EXPECT_EQ(f.cond, 'F');
    EXPECT_EQ(f.tt, 999) << "futures have no trade type";
    // Unknown values leave the inputs as they were.
    QTBarLastInputs odd {0, 7, 'X', 42, 0};
    // Volume 0, condition 'X' and trade type 42 are refused without clearing anything, so the
    // values of the first SetLastInputs survive.
    stock->SetLastInputs(odd);
    QTBarLastInputs again;
    stock->GetLastInputs(again);
    EXPECT_EQ(again.vol, 5);
    EXPECT_EQ(again.cond, 'F');
    EXPECT_EQ(again.tt, VT_TT_MARGIN);
}

TEST_F(QuickBarPanel, WidthFollowsTheFontSize) {
    auto panel = Make(0);
    // The index runs from widest to narrowest: 0 gives the largest width and each step up to 3 a
    // strictly smaller one. Index 1 also serves as the fallback for an index out of range.
    const int widths[] = {panel->GetShowReportWidth(0), panel->GetShowReportWidth(1), panel->GetShowReportWidth(2),
                          panel->GetShowReportWidth(3)};
    for (int i = 1; i < 4; ++i) EXPECT_LT(widths[i], widths[i - 1]) << i;
    EXPECT_EQ(panel->GetShowReportWidth(9), widths[1]) << "an unknown size is the middle one";
}

} // namespace
