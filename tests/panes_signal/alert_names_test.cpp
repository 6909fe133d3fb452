// The names of the alert lists as the user reads them: the large-trade and
// volume-burst lists carry the user's threshold in their names ("%1"), and no
// shown text keeps a placeholder: the signal pane's tabs and caption, and the
// alert lists offered and chosen on its settings sheet, in both editions,
// with the threshold of the user's condition or, without one, the value the
// condition starts from.
#include "panes/shared/alertcondition.h"
#include "panes/signal/signalmodedata.h"
#include "panes/signal/signalpanewnd.h"
#include "panes/signal/signalsheet.h"

#include "pane_fixtures.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <regex>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

// "%1", "%2", ... or a C format such as "%s", "%d", "%5.2f" left in a text.
bool HasPlaceholder(const std::string& text) {
    static const std::regex mark(R"(%(\d|[-+ #0]*\d*(\.\d+)?(l|ll|h)?[sdiuxXfc]))");
    return std::regex_search(text, mark);
}

std::vector<std::string> ListTexts(CListBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        out.emplace_back(text.GetString());
    }
    return out;
}

// The special lists' names filled from the conditions, each case once.
TEST(AlertListCaption, FillsTheSpecialListsFromTheirConditionOrItsStart) {
    CAlertCondition enabled(1, 0, 1), disabled(1, 0, 0), ratio(1, 1, 1), hk(7, 0, 1);
    enabled.m_params = {500};
    disabled.m_params = {200};
    ratio.m_params = {7};
    hk.m_params = {30};
    struct Case {
        const char* what;
        CAlertConditionList conditions;
        const char* id;
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"no condition: the value the condition starts from", {}, "AL000134.TW", "單筆成交逾%1股", "單筆成交逾100股"},
        {"the enabled condition before a disabled one", {disabled, enabled}, "AL000134.TW", "單筆成交逾%1股",
         "單筆成交逾500股"},
        {"a disabled condition still names its value", {disabled}, "AL000134.TW", "單筆成交逾%1股", "單筆成交逾200股"},
        {"the ratio list takes the kind-1 condition", {enabled, ratio}, "AL000135.TW", "單量逾均量%1%", "單量逾均量7%"},
        {"another market's list takes its own condition", {enabled, hk}, "AL000057.HK", "單筆成交逾%1股",
         "單筆成交逾30股"},
        {"a placeholder beyond the values takes the first", {enabled}, "AL000134.TW", "%1股至%2股", "500股至500股"},
        {"other lists keep their names", {enabled}, "AL000001.TW", "盤中創新高%1", "盤中創新高%1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(std::string(alertcond::AlertListCaption(c.conditions, c.id, c.name).GetString()), c.shown);
    }
}

class AlertNames : public sorvik::test::PaneFrameFixture,
                   public ::testing::WithParamInterface<std::tuple<sorvik::res::Edition, int>> {
protected:
    void SetUp() override {
        // The login's rights: Taiwan (exchange 1) only.
        ASSERT_TRUE(QVSDefaultLogin("<Result><Data><ExchAuth><Exch ID=\"1\" Valid=\"Y\"/></ExchAuth></Data></Result>"));
        ASSERT_NO_FATAL_FAILURE(PaneFrameFixture::SetUp());
        winBoxes.Install(win32ui::SetMessageBoxResponder, sorvik::test::Answer(IDOK, &messages));
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        PaneFrameFixture::TearDown();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        QVSDefaultLogin("<Result><Data/></Result>");
    }
    // A signal pane on every alert list of the market, with `conditions`.
    CSignalPaneWnd* MakePane(const CAlertConditionList& conditions) {
        auto* data = new CSignalModeData;
        data->SetInit(1);
        data->SetFontSize(14);
        CStringArray ids;
        for (const char* id : {"AL000001.TW", "AL000002.TW", "AL000134.TW", "AL000135.TW"}) ids.Add(id);
        data->SetAlertID(ids);
        data->SetAlertSelectID(ids);
        data->SetConditions(conditions);
        data->Normalize();
        return PaneFrameFixture::MakePane<CSignalPaneWnd>(8, data, 760, 420, "signal pane", false);
    }
    // Every text the pane and its settings sheet's alert-list page show.
    std::vector<std::string> ShownTexts(CSignalPaneWnd* pane) {
        std::vector<std::string> shown;
        CString text;
        for (int tab = 0; pane->GetTabText(tab, text); ++tab) shown.emplace_back(text.GetString());
        shown.emplace_back(pane->GetCaptionText().GetString());
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            auto* sheet = dynamic_cast<CSignalModeSheet*>(ev.dialog);
            if (!sheet) return;
            sheet->SendMessage(WM_COMMAND, 1116, 0);   // Alt+F: the alert lists
            CSignalAlertListPage& page = sheet->GetAlertListPage();
            for (const std::string& t : ListTexts(page.GetAvailable())) shown.push_back("offered " + t);
            for (const std::string& t : ListTexts(page.GetChosen())) shown.push_back("chosen " + t);
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        pane->SendMessage(WM_COMMAND, 6115, 0);
        win32ui::SetDialogResponder(nullptr);
        return shown;
    }

    std::vector<std::string> messages;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> winBoxes;
};

struct NamesCase {
    const char* what;
    bool conditions;     // the large-trade (500 shares) and burst (7%) conditions switched on
    const char* large;   // how the large-trade list's threshold reads
};
const NamesCase kNamesCases[] = {
    {"no condition", false, "100"},
    {"both conditions switched on", true, "500"},
};

TEST_P(AlertNames, NoShownTextKeepsAPlaceholder) {
    const auto [edition, index] = GetParam();
    const NamesCase& c = kNamesCases[index];
    sorvik::res::SelectEdition(edition);
    CAlertConditionList conditions;
    if (c.conditions) {
        CAlertCondition large(1, 0, 1), burst(1, 1, 1);
        large.m_params = {500};
        burst.m_params = {7};
        conditions = {large, burst};
    }
    CSignalPaneWnd* pane = MakePane(conditions);
    ASSERT_NE(pane, nullptr);
    const std::vector<std::string> shown = ShownTexts(pane);
    bool largeListShown = false;
    for (const std::string& text : shown) {
        EXPECT_FALSE(HasPlaceholder(text)) << text;
        if (text.find("逾" + std::string(c.large)) != std::string::npos) largeListShown = true;
    }
    // The simplified edition's sheet lists no alert list yet: the simulated
    // quote service names its alert groups in traditional characters, which
    // name no market there. Its tabs show the lists the conditions switch on.
    if (edition == sorvik::res::Edition::Traditional || c.conditions)
        EXPECT_TRUE(largeListShown) << "the large-trade list reads its threshold " << c.large;
    EXPECT_TRUE(messages.empty()) << messages.front();
}

INSTANTIATE_TEST_SUITE_P(BothEditions, AlertNames,
                         ::testing::Combine(::testing::Values(sorvik::res::Edition::Traditional,
                                                              sorvik::res::Edition::Simplified),
                                            ::testing::Range(0, static_cast<int>(std::size(kNamesCases)))),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == sorvik::res::Edition::Simplified
                                                    ? "Simplified"
                                                    : "Traditional") +
                                    (std::get<1>(info.param) == 0 ? "WithoutConditions" : "WithConditions");
                         });

} // namespace
