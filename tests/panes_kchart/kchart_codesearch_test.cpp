// The indicator page of the K-line chart settings sheet: the code parameter
// of indicators 38, 39, 40 and 46 shown from the info tables, chosen through
// their searches and stored in the sub chart on OK.
#include "chart/kchartmodedata.h"
#include "common/paint/fontmgr.h"
#include "panes/kchart/kchartmodesheet.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/source.h"
#include "qvstock/stockkey.h"
#include "qvsymbolui/qvsymbolui.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A quote source that only has information tables.
class CodeTableSource final : public qv::IQuoteSource {
public:
    // Keyed by the INFO_* type that InfoTable is asked for. The cells are plain pointers, so rows
    // must be filled from strings that outlive the source, such as literals.
    std::map<int, std::vector<std::vector<const char*>>> tables;

    // The output is cleared before the lookup, so a type without a table returns false and leaves
    // no rows from an earlier call. A table that is present but has no rows still returns true.
    bool InfoTable(int type, std::vector<CStringArray>& rows) override {
        rows.clear();
        auto it = tables.find(type);
        if (it == tables.end()) return false;
        for (const auto& r : it->second) {
            CStringArray a;
            for (const char* t : r) a.Add(t);
            rows.push_back(a);
        }
        return true;
    }
    // This and the stubs below answer with null, false, zero or nothing, so what the indicator
    // page shows can come only from InfoTable.
    std::shared_ptr<qv::SymbolData> Acquire(std::string_view) override { return nullptr; }
    void Release(qv::SymbolData*) override {}
    bool Describe(std::string_view, qv::SymbolStatic*) override { return false; }
    int TradingDate(const qv::SymbolData&) override { return 0; }
    int EndDate(const qv::SymbolData&) override { return 0; }
    int ServerDate() override { return 0; }
    int ServerTime() override { return 0; }
    int64_t ServerEpochMs() override { return 0; }
    int HistCount(const qv::SymbolData&, int) override { return 0; }
    int HistAckDate(const qv::SymbolData&, int) override { return 0; }
    int HistBars(const qv::SymbolData&, int, int, int, int, int, std::vector<QVHistData>&) override { return 0; }
    int HistTicks(const qv::SymbolData&, int, int, int, std::vector<QVHistTick>&) override { return 0; }
    int DayMinutes(const qv::SymbolData&, int, std::vector<QVMinTick>&) override { return 0; }
    bool TASupported(const qv::SymbolData&, int, int, int*) override { return false; }
    int TARecords(const qv::SymbolData&, int, int, std::string_view, int, int, std::vector<double>&, std::vector<int>&,
                  int*) override {
        return 0;
    }
    bool PastDay(const qv::SymbolData&, int, qv::SymbolData&) override { return false; }
    bool DBData(const qv::SymbolData&, int, std::string_view, std::vector<qv::DBItem>&, int*) override { return false; }
    void Exchanges(std::vector<QVExchRecord>& out) override { out.clear(); }
    void QueueSymbolNotify(int, const qv::SymbolData&, int, int) override {}
    void QueueValueNotify(int, int) override {}
    const std::vector<qv::FixPageDef>& FixPages() override { return noPages; }
    std::vector<qv::FixPageLine> RenderFixPage(int, const std::vector<const qv::SymbolData*>&) override { return {}; }
    std::vector<std::string> InfoPages(const qv::SymbolStatic&) override { return {}; }
    bool CompanyFactsOf(std::string_view, std::string_view, qv::CompanyFacts*) override { return false; }
    // FixPages returns a reference, so the empty list has to be a member that outlives the call.
    std::vector<qv::FixPageDef> noPages;
};

// Control ids on the indicator page. They have to match the page's dialog template, because the
// tests reach the controls by id alone.
constexpr int kSlotEdit = 1141;
constexpr int kSlotSearch = 1116;
constexpr int kSlotShown = 1198;
constexpr int kSlotCategory = 1280;
constexpr int kSlotIndicator = 1275;
// SetUp gives the record this frequency and the tests read the sub chart back under the same one.
// With two different values they would look at a sub chart the sheet had not edited.
constexpr int kSearchFreq = 8;

class KChartCodeSearch : public ::testing::Test {
protected:
    // The table source is installed before FreeInfoData, so info data kept from an earlier source
    // is dropped and the next lookup reads these tables.
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        if (g_pFontMgr && g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
        // Message boxes are answered with OK at once, so none can hold up a test run.
        qvSetMessageResponder([](const QvMessageBox&) { return IDOK; });
        // Row order matters, since the tests expect the first row as the default. Cell 0 is the
        // category, cell 2 the code and cell 3 the name. Indicator 38 is expected to show category
        // and name joined, the others the name alone.
        source.tables[INFO_FIN_INDICATORS] = {{"獲利能力", "A", "ROE", "股東權益報酬率"},
                                              {"獲利能力", "A", "ROA", "資產報酬率"}};
        source.tables[INFO_COMMODITY_INDICATORS] = {{"原物料", "1", "GOLD", "黃金現貨"}, {"原物料", "1", "OIL", "布蘭特原油"}};
        // The optional fifth cell is the label type expected in the sub chart: choosing PCR gives
        // 2, while IV, which has no such cell, gives 0.
        source.tables[INFO_OPTION_INDICATORS] = {{"籌碼", "1", "PCR", "賣買權未平倉比", "2"}, {"籌碼", "1", "IV", "隱含波動率"}};
        source.tables[INFO_MACRO_INDICATORS] = {{"景氣", "1", "CPI", "消費者物價指數"}, {"景氣", "1", "PMI", "採購經理人指數"}};
        // Kept for TearDown, because the source is a member of the fixture and the global pointer
        // must not outlive it.
        previous = qv::GetQuoteSource();
        qv::SetQuoteSource(&source);
        CStockKey::FreeInfoData();
        record.SetInit(1);
        record.SetTextFontFace(CStrUtil::LoadResourceString(36021));
        record.SetDigitFontFace(CStrUtil::LoadResourceString(36022));
        record.SetFreq(kSearchFreq);
    }
    // This also runs after a failed ASSERT has left a test early, when the responder may still
    // refer to that test's dead locals. Info data is freed again so that rows from these tables do
    // not reach the next test.
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        qvSetMessageResponder(nullptr);
        CStockKey::FreeInfoData();
        qv::SetQuoteSource(previous);
    }

    // CB_SETCURSEL does not make the combo box notify its parent, so CBN_SELCHANGE is sent by
    // hand. Without it the page would not react to the new choice.
    static void Select(HWND page, int id, int index) {
        ::SendDlgItemMessage(page, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessage(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(page, id)));
    }
    // The buffer starts zeroed, so a missing control reads as an empty string. Text beyond 255
    // bytes is cut off.
    static std::string Text(HWND dlg, int id) {
        char buf[256] = {};
        ::GetDlgItemText(dlg, id, buf, static_cast<int>(sizeof buf));
        return buf;
    }

    sorvik::test::TempHome home;
    CodeTableSource source;
    qv::IQuoteSource* previous = nullptr;
    CKChartModeData record;
};

TEST_F(KChartCodeSearch, CodesComeFromTheTablesAndTheSearchesChooseThem) {
    struct Case {
        int indicator;
        const char* firstName;    // shown before any search
        const char* typed;        // typed into the search; null: cancelled
        const char* code;         // stored on OK
        const char* name;         // shown after the search
        const char* caption;      // the search's caption (null: its own)
        int labelType;            // -1: not checked
    };
    // Held in a local that outlives the cases, because Case stores just the pointer from c_str().
    const std::string macroTitle = CStrUtil::LoadResourceString(41450).GetString();
    // The typed texts cover both ways to match: "資產" is part of the name of ROA, while "PCR" is a
    // code. The cancelled case must still store ROE, the default shown before the search.
    const std::vector<Case> cases = {
        {38, "獲利能力股東權益報酬率", "資產", "ROA", "獲利能力資產報酬率", nullptr, -1},
        {38, "獲利能力股東權益報酬率", nullptr, "ROE", "獲利能力股東權益報酬率", nullptr, -1},
        {39, "黃金現貨", "原油", "OIL", "布蘭特原油", nullptr, -1},
        {40, "賣買權未平倉比", "隱含", "IV", "隱含波動率", nullptr, 0},
        {40, "賣買權未平倉比", "PCR", "PCR", "賣買權未平倉比", nullptr, 2},
        {46, "消費者物價指數", "PMI", "PMI", "採購經理人指數", macroTitle.c_str(), -1},
    };
    // If the resource were missing, an empty title would match an empty caption and the check
    // would prove nothing.
    ASSERT_FALSE(macroTitle.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.indicator) + (c.typed ? c.typed : " cancelled"));
        int category = -1, entry = -1;
        // Turns the indicator id into the two combo box positions that Select needs later.
        CKChartIndicatorPage::FindIndicator(c.indicator, category, entry);
        ASSERT_EQ(category, 2);
        std::string before, after, caption, prompt;
        bool readOnly = false, searched = false;
        CKChartModeSheet sheet(nullptr, 2);
        // Each case starts from the fixture's record, which this test leaves unchanged. That is
        // why the second case for 38 expects ROE again although the first one stored ROA.
        sheet.GetRecord() = record;
        // One responder serves both dialogs. The sheet's call clicks the search button, which
        // opens the search and enters this function again; the inner call fills in caption and
        // prompt and closes the search before the outer call goes on.
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            if (ev.templateId == qvsymbolui::kIndiDialog) {
                searched = true;
                char title[64] = {};
                ::GetWindowText(ev.hDlg, title, static_cast<int>(sizeof title));
                caption = title;
                prompt = Text(ev.hDlg, qvsymbolui::kIndiPrompt);
                if (!c.typed) {
                    win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
                    return;
                }
                ::SetDlgItemText(ev.hDlg, qvsymbolui::kIndiEdit, c.typed);
                ::SendMessage(ev.hDlg, WM_COMMAND, IDOK, 0);
                return;
            }
            // Any other dialog is cancelled, so an unexpected one ends instead of waiting for
            // input.
            auto* s = dynamic_cast<CKChartModeSheet*>(ev.dialog);
            if (!s) {
                win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
                return;
            }
            // The page is activated before its handle is read, since a property page gets its
            // window when it is first shown.
            s->SetActivePage(&s->GetIndicatorPage());
            HWND p = s->GetIndicatorPage().m_hWnd;
            // A click toggles the check box, so it is clicked just when the sub chart is not yet
            // shown.
            if (::IsDlgButtonChecked(p, kSlotShown) != BST_CHECKED) win32ui::ClickDlgItem(p, kSlotShown);
            // The category goes first because the entry is a position within that category's list.
            Select(p, kSlotCategory, category);
            Select(p, kSlotIndicator, entry);
            before = Text(p, kSlotEdit);
            readOnly = (::GetWindowLong(::GetDlgItem(p, kSlotEdit), GWL_STYLE) & ES_READONLY) != 0;
            win32ui::ClickDlgItem(p, kSlotSearch);
            // The click above returns after the search has closed, so this reads the name it left
            // behind.
            after = Text(p, kSlotEdit);
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
        });
        const INT_PTR result = qvDoModal(&sheet, 0, 1, 0);
        // The responder captures this round's locals by reference, so it is removed before an
        // ASSERT can leave the test.
        win32ui::SetDialogResponder(nullptr);
        ASSERT_EQ(result, IDOK);
        EXPECT_EQ(before, c.firstName) << "an empty code shows the table's first";
        EXPECT_TRUE(readOnly) << "codes are chosen only through the search";
        EXPECT_TRUE(searched);
        if (c.caption) {
            EXPECT_EQ(caption, c.caption);
        }
        if (c.indicator == 46) {
            EXPECT_EQ(prompt, CStrUtil::LoadResourceString(41451).GetString());
        }
        EXPECT_EQ(after, c.name);
        // Read from the sheet's own record, which holds the result of OK; the fixture's record
        // still has the starting state.
        auto* sub = sheet.GetRecord().GetSubChart(kSearchFreq, 0);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->GetIndicatorID(1), c.indicator);
        EXPECT_EQ(std::string(sub->GetParamText().GetString()), c.code);
        // Checked for indicator 40 alone, whose table has the fifth cell.
        if (c.labelType >= 0) {
            EXPECT_EQ(sub->GetLabelShowType(), c.labelType);
        }
    }
}

// A stored code the table no longer has gives way to the first one.
TEST_F(KChartCodeSearch, AnUnknownStoredCodeShowsTheFirst) {
    // The sub chart is prepared in the fixture's record first; the sheet takes its settings from
    // there when the record is assigned below.
    auto* sub = record.GetSubChart(kSearchFreq, 0);
    ASSERT_NE(sub, nullptr);
    sub->SetShown(TRUE);
    sub->SetIndicatorID(0, 0);
    sub->SetIndicatorID(1, 39);
    // Table 39 holds GOLD and OIL, so this code matches no row.
    sub->SetParamText("GONE");
    std::string shown;
    CKChartModeSheet sheet(nullptr, 2);
    sheet.GetRecord() = record;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* s = dynamic_cast<CKChartModeSheet*>(ev.dialog);
        if (!s) {
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
            return;
        }
        // Nothing is selected on the page here: the name shown has to follow from the stored
        // record alone.
        s->SetActivePage(&s->GetIndicatorPage());
        shown = Text(s->GetIndicatorPage().m_hWnd, kSlotEdit);
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    ASSERT_EQ(qvDoModal(&sheet, 0, 1, 0), IDOK);
    win32ui::SetDialogResponder(nullptr);
    EXPECT_EQ(shown, "黃金現貨");
    // OK without any choice also replaces the stored code, so GONE becomes GOLD in the record and
    // not just on screen.
    EXPECT_EQ(std::string(sheet.GetRecord().GetSubChart(kSearchFreq, 0)->GetParamText().GetString()), "GOLD");
}

} // namespace
