// The indicator searches over tables handed out by a table-only quote source.
#include "qvstock/source.h"
#include "qvstock/stockkey.h"
#include "qvsymbolui/qvsymbolui.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/commctrl.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace qvsymbolui;

// A quote source that only has information tables.
class TableSource final : public qv::IQuoteSource {
public:
    // Rows are kept as bare pointers, so a cell's text has to outlive the source's use of it;
    // SetUp puts in string literals. Rows need not be equally long, which lets a test hand out a
    // row that ends early.
    std::map<int, std::vector<std::vector<const char*>>> tables;

    bool InfoTable(int type, std::vector<CStringArray>& rows) override {
        // Emptied before the lookup, so a type that is not in the map returns false without rows
        // of an earlier call left in the vector.
        rows.clear();
        auto it = tables.find(type);
        if (it == tables.end()) return false;
        for (const auto& r : it->second) {
            // A new array for each row keeps cells of one row out of the next. Nothing is padded:
            // a row of three cells becomes an array of three.
            CStringArray a;
            for (const char* t : r) a.Add(t);
            rows.push_back(a);
        }
        return true;
    }
    // From here on the answers are null, zero, false or empty, so a search that leaned on quote
    // data instead of the tables would find nothing to show.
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
    // FixPages returns a reference, so the empty list it hands out has to be a member and not a
    // temporary.
    std::vector<qv::FixPageDef> noPages;
};

// Puts the table source in place of the global quote source for one test and restores the earlier
// one afterwards. CStockKey::FreeInfoData is called after the switch and again before the way
// back, so that tables read from one source are not used with the other.
class IndicatorSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        // The tests show which cells matter: the third is the code handed back, and the first and
        // fourth are joined to the name, as "獲利能力" and "資產報酬率" for ROA. The last row stops after
        // its code, so its name is the category alone.
        source.tables[INFO_FIN_INDICATORS] = {{"獲利能力", "A", "ROE", "股東權益報酬率"},
                                              {"獲利能力", "A", "ROA", "資產報酬率"},
                                              {"償債能力", "B", "CR", "流動比率"},
                                              {"短列", "C", "SHORT"}};
        source.tables[INFO_COMMODITY_INDICATORS] = {{"原物料", "1", "GOLD", "黃金現貨"}, {"原物料", "1", "OIL", "布蘭特原油"}};
        // Only PCR has a fifth cell, which comes back as the extra value "2"; IV has none and must
        // give "0".
        source.tables[INFO_OPTION_INDICATORS] = {{"籌碼", "1", "PCR", "賣買權未平倉比", "2"}, {"籌碼", "1", "IV", "隱含波動率"}};
        // Has to be read before the next line replaces it, or TearDown would have nothing to
        // restore.
        previous = qv::GetQuoteSource();
        qv::SetQuoteSource(&source);
        CStockKey::FreeInfoData();
    }
    void TearDown() override {
        // The responders capture locals of the test body by reference, and those are gone by now,
        // so no later dialog may reach one.
        win32ui::SetDialogResponder(nullptr);
        // The picture test ends with the Simplified edition selected, while the texts expected in
        // the other tests are Traditional.
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        CStockKey::FreeInfoData();
        // The source is a member of the fixture, so the global pointer has to let go of it before
        // the fixture is destroyed.
        qv::SetQuoteSource(previous);
    }

    // Reads the rows back from the list control by message, so the tests compare what the dialog
    // shows, in its order, and not the table behind it.
    static std::vector<std::string> Codes(HWND dlg) {
        HWND list = ::GetDlgItem(dlg, kIndiList);
        std::vector<std::string> out;
        const int n = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        for (int r = 0; r < n; ++r) {
            char buf[64] = {};
            // Zero-initialised, so iSubItem is 0 and the text read is that of the first column,
            // where the codes stand.
            LVITEM item{};
            item.pszText = buf;
            item.cchTextMax = static_cast<int>(sizeof buf);
            ::SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
            out.emplace_back(buf);
        }
        return out;
    }
    // The search starts at -1, before the first row, so row 0 can be found too. The result is -1
    // when no row is selected.
    static int Selected(HWND dlg) {
        return static_cast<int>(
            ::SendMessage(::GetDlgItem(dlg, kIndiList), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    static std::string Text(HWND dlg, int id) {
        char buf[256] = {};
        ::GetDlgItemText(dlg, id, buf, static_cast<int>(sizeof buf));
        return buf;
    }

    TableSource source;
    qv::IQuoteSource* previous = nullptr;
};

TEST_F(IndicatorSearchTest, TypingFiltersByCodeNameOrCategoryAndEnterPicks) {
    struct Case {
        const char* current;     // the code passed in
        const char* typed;       // null: nothing typed
        // Row in the unfiltered list, or -1 for none: "ROA" is the second row, hence 1.
        int selectedAtStart;
        std::vector<std::string> shown;
        // Whether Enter is expected to close the dialog with a choice.
        bool pick;
        const char* name;
        const char* code;
    };
    // Typed text may match in any case and in any of code, name or category. "ro" keeps ROE and
    // ROA but not SHORT, and Enter then takes the first row shown, although no row was selected at
    // the start.
    const std::vector<Case> cases = {
        {"ROA", nullptr, 1, {"ROE", "ROA", "CR", "SHORT"}, true, "獲利能力資產報酬率", "ROA"},
        {"", "ro", -1, {"ROE", "ROA"}, true, "獲利能力股東權益報酬率", "ROE"},
        {"", "流動", -1, {"CR"}, true, "償債能力流動比率", "CR"},
        {"", "償債", -1, {"CR"}, true, "償債能力流動比率", "CR"},
        {"", "short", -1, {"SHORT"}, true, "短列", "SHORT"},     // a row without a name
        {"ROE", "zzz", 0, {}, false, "", ""},                   // Enter does nothing; then cancelled
    };
    for (const Case& c : cases) {
        // Neither a row nor the "none" of Selected, so a responder that never ran fails the check
        // below.
        int atStart = -2;
        std::vector<std::string> shown;
        std::string count, caption;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            EXPECT_EQ(e.templateId, kIndiDialog);
            char title[64] = {};
            ::GetWindowText(e.hDlg, title, static_cast<int>(sizeof title));
            caption = title;
            atStart = Selected(e.hDlg);
            // A null leaves the edit alone, so Enter takes the row preselected from the current
            // code. The list is read right after the text is set, so the filtering has to happen
            // within that call.
            if (c.typed) ::SetDlgItemText(e.hDlg, kIndiEdit, c.typed);
            shown = Codes(e.hDlg);
            count = Text(e.hDlg, kIndiCount);
            ::SendMessage(e.hDlg, WM_COMMAND, IDOK, 0);
            // The search call returns only when its dialog closes, so a case where Enter picks
            // nothing has to cancel.
            if (!c.pick) win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        // Filled beforehand to show that a cancelled search empties both strings and does not
        // leave them alone.
        CString name = "old", code = "old";
        EXPECT_EQ(CQVSymbolListMgr::DoSearchFinIndi(nullptr, c.current, name, code) != FALSE, c.pick) << c.typed;
        EXPECT_EQ(caption, "財務指標搜尋");
        EXPECT_EQ(atStart, c.selectedAtStart) << (c.typed ? c.typed : c.current);
        EXPECT_EQ(shown, c.shown) << (c.typed ? c.typed : c.current);
        EXPECT_EQ(count, "共 " + std::to_string(c.shown.size()) + " 筆");
        EXPECT_EQ(name, c.name) << (c.typed ? c.typed : c.current);
        EXPECT_EQ(code, c.code) << (c.typed ? c.typed : c.current);
    }
}

TEST_F(IndicatorSearchTest, CommodityAndOptionSearchesUseTheirTablesAndTexts) {
    std::string caption, prompt;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        char title[64] = {};
        ::GetWindowText(e.hDlg, title, static_cast<int>(sizeof title));
        caption = title;
        prompt = Text(e.hDlg, kIndiPrompt);
        ::SetDlgItemText(e.hDlg, kIndiEdit, "原油");
        ::SendMessage(e.hDlg, WM_COMMAND, IDOK, 0);
    });
    CString name, code, extra;
    // Caption and prompt come from the caller here. "原油" occurs only in the name of the second
    // row, so Enter picks OIL.
    ASSERT_TRUE(CQVSymbolListMgr::DoSearchCommIndi(nullptr, "", name, code, "商品資訊", "輸入商品：", INFO_COMMODITY_INDICATORS));
    EXPECT_EQ(caption, "商品資訊");
    EXPECT_EQ(prompt, "輸入商品：");
    EXPECT_EQ(name, "布蘭特原油");
    EXPECT_EQ(code, "OIL");

    struct Case {
        const char* typed;
        const char* code;
        const char* extra;
    };
    for (const Case& c : {Case{"PCR", "PCR", "2"}, Case{"隱含", "IV", "0"}}) {
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            ::SetDlgItemText(e.hDlg, kIndiEdit, c.typed);
            ::SendMessage(e.hDlg, WM_COMMAND, IDOK, 0);
        });
        ASSERT_TRUE(CQVSymbolListMgr::DoSearchOptionIndi(nullptr, "", name, code, extra)) << c.typed;
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(extra, c.extra);
    }

    // A table the source does not have: an empty list, nothing to pick.
    int rows = -1;
    // The dialog opens even though InfoTable returned false; rows would still be -1 if it had not.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        rows = static_cast<int>(Codes(e.hDlg).size());
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    code = "old";
    EXPECT_FALSE(CQVSymbolListMgr::DoSearchCommIndi(nullptr, "X", name, code, "", "", INFO_MACRO_INDICATORS));
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(code, "");
}

// Passes without doing anything unless the variable is set, and checks nothing about the images.
TEST_F(IndicatorSearchTest, PicturesWhenAsked) {
    const char* dir = std::getenv("SYMBOLSEARCH_PNG_DIR");
    if (!dir) return;
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const std::string path =
            std::string(dir) + (edition == sorvik::res::Edition::Traditional ? "/indisearch-tw.png" : "/indisearch-cn.png");
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            // Waiting messages, painting among them, are handled before the window is drawn to the
            // file.
            win32ui::PumpPendingMessages();
            win32ui::RenderWindowToPng(e.hDlg, path.c_str());
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        CString name, code;
        // The current code is given so that the picture shows a selected row.
        CQVSymbolListMgr::DoSearchFinIndi(nullptr, "ROA", name, code);
    }
}

} // namespace
