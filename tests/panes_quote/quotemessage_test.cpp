// The quote-list pane's message column on the simulated exchange: the alert
// lists' markets and kinds, the wording by the user's condition, messages of
// the rows on screen and their end a minute later.
#include "quotepane_fixture.h"

#include "common/symbol/quotetitleref.h"
#include "panes/shared/alertcondition.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "win32/timeutil.h"

#include <algorithm>
#include <string>

namespace panetest {
namespace {

std::string S(const CString& s) { return s.GetString(); }

TEST(QuoteMessages, MarketsAndKindsOfTheAlertLists) {
    const struct {
        const char* id;
        int code;
        UINT label;
        BOOL known;
        int kind;
    } cases[] = {{"AL000134.TW", 0, 47337, TRUE, 0}, {"AL000135.TW", 0, 47337, TRUE, 1},
                 {"AL000057.HK", 1, 47338, TRUE, 0}, {"AL000065.SH", 2, 47339, TRUE, 1},
                 {"AL000001.TW", 0, 47337, FALSE, -1}, {"AL000009.XX", -1, 0, FALSE, -1}};
    for (const auto& c : cases) {
        int code = 99, kind = -1;
        const CString label = CQuotePaneWnd::GetMarketLabel(c.id, code);
        EXPECT_EQ(code, c.code) << c.id;
        EXPECT_EQ(S(label), c.label ? S(CStrUtil::LoadResourceString(c.label)) : std::string()) << c.id;
        EXPECT_EQ(CQuotePaneWnd::GetAlertListKind(c.id, kind), c.known) << c.id;
        EXPECT_EQ(kind, c.kind) << c.id;
    }
}

class QuoteMessagePane : public QuotePaneFixture {
protected:
    // The message column on, with the large-trade list and the conditions.
    void ShowMessages(const char* conditions) {
        CQuoteModeData next;
        next.CopyFrom(*pane->GetQuoteModeData());
        CStringArray checked;
        checked.Add("AL000134.TW");
        checked.Add("AL000057.HK");
        next.SetCheckedAlertID(checked);
        next.ParseAlertConditions(conditions);
        next.SetShowMessageField(1);
        pane->ApplyModeData(&next);
    }
};

TEST_F(QuoteMessagePane, WordingByTheConditionOfTheMarket) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    ShowMessages("7,2,1,50");
    const struct {
        int code, kind;
        double value;
        const char* text;
    } cases[] = {
        {1, 0, 400000, ""},              // 50 x 10000 is not passed: no message
        {1, 0, 600000, "over 50 of %2"},
        {1, 1, 600000, "over %1 of %2"}, // a ratio keeps its text
        {0, 0, 600000, "over %1 of %2"}, // no enabled condition 1: unchanged
        {1, 0, 0, "over %1 of %2"},      // no value: FALSE, unchanged
    };
    for (const auto& c : cases) {
        CString text = "over %1 of %2";
        EXPECT_EQ(pane->FormatAlertText(text, "AL000057.HK", c.code, c.kind, c.value), c.value > 0) << c.value;
        EXPECT_EQ(S(text), c.text) << c.code << " " << c.kind << " " << c.value;
    }
}

TEST_F(QuoteMessagePane, AlertsNameRowsOnScreenUntilTheNextMinute) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    ASSERT_NE(pane->GetTitleRef(), nullptr);
    const int columns = pane->GetTitleRef()->GetFieldCount();
    ShowMessages("");
    // The message column follows the column set, in the width list and the grids.
    EXPECT_EQ(pane->GetQuoteModeData()->GetColumnWidths().GetSize(), columns + 1);
    ASSERT_NE(pane->GetGrid(0), nullptr);
    EXPECT_EQ(pane->GetGrid(0)->GetColumnCount(), columns + 1);
    ASSERT_NE(pane->GetPool()->GetPoolStockKey("AL000134.TW"), nullptr) << "the checked lists are subscribed";
    // Trading until a large trade of a row on screen raises the alert.
    for (int s = 0; s < 600 && pane->GetAlertTexts().empty(); s += 10) Run(10);
    ASSERT_FALSE(pane->GetAlertTexts().empty()) << "ten minutes bring a large trade on screen";
    const auto& [symbol, message] = *pane->GetAlertTexts().begin();
    CStockKey* alert = pane->GetPool()->GetPoolStockKey("AL000134.TW");
    ASSERT_NE(alert, nullptr);
    // The name with its threshold filled in (the list's condition or, without
    // one, the value the condition starts from).
    const CString named = alert->GetName() + "(" + CStrUtil::LoadResourceString(47337) + ")";
    EXPECT_EQ(S(message.text),
              S(alertcond::AlertListCaption(pane->GetQuoteModeData()->GetAlertConditions(), "AL000134.TW", named)));
    EXPECT_EQ(S(message.text).find("%1"), std::string::npos) << S(message.text);
    EXPECT_EQ(S(message.alertId), "AL000134.TW");
    CString text;
    int colour = 0;
    ASSERT_TRUE(pane->GetSymbolMessage(symbol, text, colour));
    EXPECT_EQ(S(text), S(message.text));
    // Fitting gives the message column room for the message.
    const int needed = pane->MessageColumnWidth(kQuoteMessageField, message.text, FALSE);
    EXPECT_GT(needed, pane->MessageColumnWidth(kQuoteMessageField, "", FALSE));
    EXPECT_EQ(pane->MessageColumnWidth(48, message.text, FALSE), 4) << "only the message column";
    EXPECT_GE(static_cast<int>(pane->GetQuoteModeData()->GetColumnWidths()[columns]), needed)
        << "the column widened when the message came";
    pane->FitColumns(TRUE);
    EXPECT_GE(static_cast<int>(pane->GetQuoteModeData()->GetColumnWidths()[columns]), needed);
    {
        // The column is as wide as its title or its widest message on screen,
        // which holds its own margin.
        CClientDC dc(pane);
        int widest = pane->GetHeaderWidth(columns, &dc);
        for (const auto& [id, m] : pane->GetAlertTexts())
            if (!m.text.IsEmpty()) widest = std::max(widest, pane->MessageColumnWidth(kQuoteMessageField, m.text, FALSE));
        EXPECT_EQ(pane->MeasureColumn(columns, &dc), widest);
    }
    // The message ends with the first run in a later minute than a second ago.
    const std::time_t set = message.time;
    win32::Clock::Advance((60 - set % 60 + 1) * 1000000LL);
    pane->ExpireAlertTexts();
    EXPECT_FALSE(pane->GetSymbolMessage(symbol, text, colour));
    // Switched off, no message is kept.
    CQuoteModeData next;
    next.CopyFrom(*pane->GetQuoteModeData());
    next.SetShowMessageField(0);
    pane->ApplyModeData(&next);
    EXPECT_TRUE(pane->GetAlertTexts().empty());
    EXPECT_EQ(pane->GetQuoteModeData()->GetColumnWidths().GetSize(), columns);
    EXPECT_EQ(pane->GetGrid(0)->GetColumnCount(), columns);
}

// A sort keeps the checked alert lists subscribed beside the rows.
TEST_F(QuoteMessagePane, TheAlertListsStaySubscribedThroughASort) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    ShowMessages("");
    CStockKey* alert = pane->GetPool()->GetPoolStockKey("AL000134.TW");
    ASSERT_NE(alert, nullptr);
    pane->ApplySort(48);
    // The same key: it was never dropped with its ticks.
    EXPECT_EQ(pane->GetPool()->GetPoolStockKey("AL000134.TW"), alert);
    EXPECT_NE(pane->GetPool()->GetPoolStockKey(ids[0].c_str()), nullptr);
}

// The widest texts of newly loaded rows widen their columns and never make
// one narrower; widths still to be fitted are left to the grids.
TEST_F(QuoteMessagePane, WidestTextsWidenTheirColumns) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    CQuoteTitleRef* title = pane->GetTitleRef();
    ASSERT_NE(title, nullptr);
    ASSERT_GE(title->GetFieldCount(), 3);
    // Widths the user set.
    CUIntArray& widths = pane->GetQuoteModeData()->GetColumnWidths();
    for (INT_PTR i = 0; i < widths.GetSize(); ++i) widths[i] = 60;
    const int field = title->GetFieldID(0, 2);
    widths[2] = 12;
    widths[1] = 900;
    pane->FitColumnWidths({{field, "88888888.88"}, {title->GetFieldID(0, 1), "8"}});
    EXPECT_GT(static_cast<int>(widths[2]), 12) << field;
    EXPECT_EQ(widths[1], 900u);
    EXPECT_EQ(pane->GetGrid(0)->GetColumn(2)->width, static_cast<int>(widths[2]));
    // A first width of 0 (not fitted yet): nothing changes.
    const UINT fitted = widths[2];
    widths[0] = 0;
    widths[2] = 12;
    pane->FitColumnWidths({{field, "88888888.88"}});
    EXPECT_EQ(widths[2], 12u);
    widths[2] = fitted;
}

} // namespace
} // namespace panetest
