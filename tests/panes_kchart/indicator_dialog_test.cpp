// The sub chart's indicator dialogs (parameters and numbered choice): the
// code search of the indicators that take a code or a compared symbol
// (button and Alt+X), the symbol typed and looked up with Enter, and the two
// radio pairs that keep KDJ's J and the compared symbol's drawing.
#include "chart/kchartmodedata.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "dizi/qvspinbox.h"
#include "panes/kchart/indicatordlg.h"
#include "quote/vdapi.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/source.h"
#include "qvstock/stockkey.h"
#include "qvsymbolui/qvsymbolui.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/afxdlgs.h"
#include "win32/app.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"
#include "run_dialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Record writes its sub chart under this frequency and the checks after OK read it back under the
// same one, so writing and reading must keep using one value.
constexpr int kFreq = 8;
// Passed as the modifier argument of SimulateKey for Alt+X; plain keys pass 0.
constexpr int kAltMk = 0x20;

// A quote source that only has information tables.
class TableSource final : public qv::IQuoteSource {
public:
    // Rows by table type. Only the pointers are kept, so the texts must outlive the source; the
    // string literals the fixture uses do.
    std::map<int, std::vector<std::vector<const char*>>> tables;

    // The output is cleared before the lookup, so an unknown type leaves no rows of an earlier
    // call behind and answers false. Rows may differ in length: each is copied field by field,
    // however many it has.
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
    // No symbol data is handed out. This and the methods below give empty, zero or false answers,
    // so whatever a dialog shows in these tests has to come from InfoTable.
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
    // Returned by reference, so the empty list has to be a member; a local one would be gone when
    // the caller reads it.
    const std::vector<qv::FixPageDef>& FixPages() override { return noPages; }
    std::vector<qv::FixPageLine> RenderFixPage(int, const std::vector<const qv::SymbolData*>&) override { return {}; }
    std::vector<qv::FixPageDef> noPages;
    std::vector<std::string> InfoPages(const qv::SymbolStatic&) override { return {}; }
    bool CompanyFactsOf(std::string_view, std::string_view, qv::CompanyFacts*) override { return false; }
};

// A record on frequency 8 whose sub chart 0 shows `indicator` of `category`
// with the numbers `params` and the code `text`.
CKChartModeData Record(int category, int indicator, std::vector<int> params, const char* text = "") {
    CKChartModeData r;
    r.SetInit(1);
    r.SetFreq(kFreq);
    auto* sub = r.GetSubChart(kFreq, 0);
    sub->SetShown(TRUE);
    // Slot 0 takes the category and slot 1 the indicator; the checks after OK read slot 1 to see
    // which indicator was stored.
    sub->SetIndicatorID(0, category);
    sub->SetIndicatorID(1, indicator);
    for (size_t i = 0; i < params.size(); ++i) sub->SetParam(static_cast<int>(i), params[i]);
    sub->SetParamText(text);
    return r;
}

// The buffer starts zeroed, so a control that is missing or has no text gives an empty string.
// Text of more than 255 bytes would be cut, far above what the tests compare.
std::string Text(HWND dlg, int id) {
    char buf[256] = {};
    ::GetDlgItemText(dlg, id, buf, static_cast<int>(sizeof buf));
    return buf;
}

// IsWindowVisible also looks at the parents, so this answers true only while the dialog itself is
// on screen. A missing control reads as hidden.
bool Visible(HWND h, int id) { return ::IsWindowVisible(::GetDlgItem(h, id)) != FALSE; }
bool Checked(HWND h, int id) { return ::IsDlgButtonChecked(h, id) == BST_CHECKED; }

// Pictures are made only when the environment variable names a folder; an ordinary run returns at
// once and checks nothing here.
void Picture(HWND h, const char* name) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    // Outstanding paint messages are handled first, so the picture shows the state the test has
    // just set up rather than the one before.
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(win32ui::RenderWindowToPng(h, (std::string(dir) + "/" + name).c_str()));
}

// Common ground of the dialog tests: resources are loaded, message boxes answer themselves, and
// Run drives a modal dialog from callbacks. The derived fixtures add the data their indicators
// need.
class IndicatorDialogBase : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        // Both kinds of message box, this one and the win32 one below, are answered with IDOK at
        // once and their text is collected in `messages`, so no test has to work them.
        qvSetMessageResponder([this](const QvMessageBox& box) {
            messages.push_back(box.text);
            return IDOK;
        });
        win32ui::SetMessageBoxResponder([this](const win32ui::MessageBoxEvent& ev) {
            messages.push_back(ev.text);
            return IDOK;
        });
    }
    // The responders set in SetUp capture `this`, and each test has a fixture object of its own,
    // so they must be gone before this one is destroyed. The dialog responder is cleared along
    // with them.
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        win32ui::SetMessageBoxResponder(nullptr);
        qvSetMessageResponder(nullptr);
    }

    // Runs `dlg` with `respond` working it; `other` answers any dialog it
    // opens (Cancel when not given).
    INT_PTR Run(CDialog& dlg, const std::function<void(HWND)>& respond,
                const std::function<void(const win32ui::DialogEvent&)>& other = {}) {
        // The result is the code the dialog ended with; the tests compare it with IDOK or IDCANCEL
        // before they trust the record.
        return sorvik::test::RunDialog(dlg, respond, other);
    }

    // The derived fixtures give this folder to the stock manager as its user data folder, which
    // keeps its files apart for each test.
    sorvik::test::TempHome home;
    std::vector<std::string> messages;
};

// ---- codes of the series indicators ----

class IndicatorCodeSearch : public IndicatorDialogBase {
protected:
    // The order matters: the tables are filled and the source installed before the cached
    // information is dropped, and the stock manager is started last, when the new tables can
    // already be read.
    void SetUp() override {
        IndicatorDialogBase::SetUp();
        // The third field is the code and the fourth its name. For this table the dialog shows the
        // first field and the name joined, "獲利能力" + "股東權益報酬率"; for the other three it shows the
        // name alone. The first row is also what an empty or unknown code falls back to.
        source.tables[INFO_FIN_INDICATORS] = {{"獲利能力", "A", "ROE", "股東權益報酬率"},
                                              {"獲利能力", "A", "ROA", "資產報酬率"}};
        source.tables[INFO_COMMODITY_INDICATORS] = {{"原物料", "1", "GOLD", "黃金現貨"}, {"原物料", "1", "OIL", "布蘭特原油"}};
        // The first row has a fifth field and the second has none, so both row lengths pass
        // through the dialog.
        source.tables[INFO_OPTION_INDICATORS] = {{"籌碼", "1", "PCR", "賣買權未平倉比", "2"}, {"籌碼", "1", "IV", "隱含波動率"}};
        source.tables[INFO_MACRO_INDICATORS] = {{"景氣", "1", "CPI", "消費者物價指數"}, {"景氣", "1", "PMI", "採購經理人指數"}};
        // Kept so that TearDown can put it back; the source installed next is a member and dies
        // with the fixture.
        previous = qv::GetQuoteSource();
        qv::SetQuoteSource(&source);
        // Drops information tables cached from the source that was active before, which would
        // otherwise hide the rows filled in above.
        CStockKey::FreeInfoData();
        // The searches run through the stock manager's symbol-list manager.
        mgr = new CStockMgr;
        // The folder has to be known before Init runs.
        mgr->SetUserDataFolder(home.str().c_str());
        mgr->Init();
        g_pStockMgr = mgr;
    }
    // Undoes SetUp backwards: the global pointer goes first so that nobody finds a manager being
    // shut down, then the manager, then the cached tables, and last the old source returns.
    void TearDown() override {
        IndicatorDialogBase::TearDown();
        // Only the global is cleared; `mgr` still owns the object. That is also why a test may set
        // the global to null itself without losing the manager.
        g_pStockMgr = nullptr;
        mgr->Fini();
        delete mgr;
        CStockKey::FreeInfoData();
        qv::SetQuoteSource(previous);
    }

    // Installed by address, so it has to stay a member that lives through the whole test.
    TableSource source;
    qv::IQuoteSource* previous = nullptr;
    CStockMgr* mgr = nullptr;
};

// Each code indicator in both dialogs: the stored code's name is shown in a
// read-only edit beside the search button (its tip 43610); the search
// (button or Alt+X) opens the indicator's own search, whose choice is shown
// and stored on OK; a cancelled search keeps the code.
TEST_F(IndicatorCodeSearch, TheSearchButtonChoosesTheCode) {
    struct Case {
        bool select;        // the numbered choice, else the parameter dialog
        int indicator;
        const char* stored;
        const char* before;   // shown at the start
        const char* typed;    // into the search; null: cancelled
        bool altX;            // the search by Alt+X instead of the button
        const char* code;     // stored on OK
        const char* after;    // shown after the search
    };
    // In the second case nothing is stored, the first row (ROE) is shown and the search is
    // cancelled; OK then stores ROE, the code shown, not the empty text. In the last case GONE
    // matches no row, so CPI is shown first and PMI is picked. The typed texts are parts of a
    // name, such as 原油 in 布蘭特原油, or a code, such as PMI.
    const std::vector<Case> cases = {
        {false, 38, "ROE", "獲利能力股東權益報酬率", "資產", false, "ROA", "獲利能力資產報酬率"},
        {true, 38, "", "獲利能力股東權益報酬率", nullptr, false, "ROE", "獲利能力股東權益報酬率"},
        {false, 39, "", "黃金現貨", "原油", true, "OIL", "布蘭特原油"},
        {true, 40, "PCR", "賣買權未平倉比", "隱含", true, "IV", "隱含波動率"},
        {false, 46, "CPI", "消費者物價指數", "PMI", false, "PMI", "採購經理人指數"},
        {true, 46, "GONE", "消費者物價指數", "PMI", false, "PMI", "採購經理人指數"},
    };
    // The expected texts are read from the resources, so a reworded string does not break the
    // test.
    const std::string tipText = CStrUtil::LoadResourceString(43610).GetString();
    const std::string macroTitle = CStrUtil::LoadResourceString(41450).GetString();
    // The tip found in the dialog starts out empty too, so an empty resource text would match a
    // button without a tip.
    ASSERT_FALSE(tipText.empty());
    for (const Case& c : cases) {
        // Names the indicator, the dialog and the typed text in each failure of this round, since
        // all cases share the checks below.
        SCOPED_TRACE(std::to_string(c.indicator) + (c.select ? " choice" : " parameters") +
                     (c.typed ? c.typed : " cancelled"));
        CKChartModeData r = Record(0, c.indicator, {2, 2, 2, 2}, c.stored);
        // The choice dialog derives from the parameter dialog, so one base pointer carries both
        // through the same steps and checks.
        std::unique_ptr<CIndicatorParamDlg> dlg(c.select ? new CIndicatorSelectDlg : new CIndicatorParamDlg);
        // The record must be set before the dialog runs. The 0 is the sub chart index, the same
        // one Record fills and the checks read.
        dlg->SetData(&r, 0);
        std::string before, after, tip, caption;
        bool readOnly = false, shown = false;
        int searches = 0;
        // Run returns only once the dialog has closed. The first callback works the dialog and the
        // second answers the search opened from it, so what they see is kept in locals and
        // compared afterwards.
        const INT_PTR result = Run(
            *dlg,
            [&](HWND h) {
                EXPECT_EQ(dlg->GetShownIndicator(), c.indicator);
                // The name, the style and the button's visibility are read before the search, so
                // they show what the stored code alone brings up.
                before = Text(h, CIndicatorParamDlg::kCodeEdit);
                readOnly = (::GetWindowLong(::GetDlgItem(h, CIndicatorParamDlg::kCodeEdit), GWL_STYLE) & ES_READONLY) != 0;
                shown = Visible(h, CIndicatorParamDlg::kSearchButton);
                // Without a tool tip control `tip` stays empty and the comparison with the
                // resource text fails.
                if (CQVToolTip* t = dlg->GetToolTip()) {
                    CString text;
                    t->GetText(text, dlg->GetDlgItem(CIndicatorParamDlg::kSearchButton));
                    tip = text.GetString();
                }
                // The key goes to control 1121, a child of the dialog, not to the dialog itself:
                // the shortcut has to work from inside a control.
                if (c.altX) win32ui::SimulateKey(::GetDlgItem(h, 1121), 'X', true, kAltMk);
                else win32ui::ClickDlgItem(h, CIndicatorParamDlg::kSearchButton);
                // Lets the search open, be answered by the second callback and close before the
                // edit is read again.
                win32ui::PumpPendingMessages();
                after = Text(h, CIndicatorParamDlg::kCodeEdit);
                if (c.indicator == 46 && c.select) Picture(h, "indicator-select-code.png");
                win32ui::ClickDlgItem(h, IDOK);
            },
            [&](const win32ui::DialogEvent& ev) {
                // Any dialog other than the indicator search fails here, before text is put into
                // controls it may not have. The assertion leaves this callback only, not the test.
                ASSERT_EQ(ev.templateId, qvsymbolui::kIndiDialog);
                ++searches;
                char title[64] = {};
                ::GetWindowText(ev.hDlg, title, static_cast<int>(sizeof title));
                caption = title;
                // No typed text stands for the cancelled case; the search is closed without
                // touching its edit.
                if (!c.typed) {
                    win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
                    return;
                }
                ::SetDlgItemText(ev.hDlg, qvsymbolui::kIndiEdit, c.typed);
                ::SendMessage(ev.hDlg, WM_COMMAND, IDOK, 0);
            });
        // An assertion, because the checks after it describe a dialog that was confirmed.
        ASSERT_EQ(result, IDOK);
        EXPECT_EQ(before, c.before);
        EXPECT_TRUE(readOnly) << "codes are chosen only through the search";
        EXPECT_TRUE(shown);
        EXPECT_EQ(tip, tipText);
        // One click or one Alt+X must open the search once, neither zero times nor twice.
        EXPECT_EQ(searches, 1);
        if (c.indicator == 46) {
            EXPECT_EQ(caption, macroTitle);
        }
        EXPECT_EQ(after, c.after);
        // The dialog's result reaches the record only through this call. Afterwards the indicator
        // must be unchanged and the code must be the chosen one.
        dlg->GetData(&r);
        EXPECT_EQ(r.GetSubChart(kFreq, 0)->GetIndicatorID(1), c.indicator);
        EXPECT_STREQ(r.GetSubChart(kFreq, 0)->GetParamText().GetString(), c.code);
    }
}

// ---- the numbered list, typed into ----

class IndicatorListKeys : public IndicatorDialogBase {};

// Digits typed on the keyboard into the list pick the item of that number,
// and the page follows from the first digit on.
TEST_F(IndicatorListKeys, TypedDigitsPickTheItemAndItsPage) {
    CKChartModeData r = Record(1000, 1004, {12, 26, 9});
    CIndicatorSelectDlg dlg;
    dlg.SetData(&r, 0);
    ASSERT_EQ(Run(dlg,
                  [&](HWND h) {
                      CIndicatorListBox& list = dlg.GetList();
                      list.SetFocus();
                      // One digit as press and release. The character also serves as the key code
                      // because Windows gives the digit keys the codes of '0' to '9'; the text is
                      // what the key press types.
                      auto type = [&](char digit) {
                          const char text[2] = {digit, 0};
                          win32ui::SimulateKey(list.m_hWnd, static_cast<UINT>(digit), true, 0, text);
                          win32ui::SimulateKey(list.m_hWnd, static_cast<UINT>(digit), false, 0, text);
                          win32ui::PumpPendingMessages();
                      };
                      // The number 1 selects index 0, since the list counts from 0 and the shown
                      // numbers from 1. The page must already follow here, before a second digit
                      // could change it.
                      type('1');
                      EXPECT_EQ(list.GetCurSel(), 0);
                      EXPECT_EQ(dlg.GetShownIndicator(), static_cast<int>(list.GetItemData(0)));
                      // The 2 joins the 1 to make 12, so index 11 is selected, not index 1.
                      type('2');
                      EXPECT_EQ(list.GetCurSel(), 11);
                      EXPECT_EQ(dlg.GetShownIndicator(), static_cast<int>(list.GetItemData(11)));
                      EXPECT_STREQ(list.GetTyped().GetString(), "12");
                      win32ui::ClickDlgItem(h, IDCANCEL);
                  }),
              IDCANCEL);
}

// Digits make one number while they come within 2 seconds of its first digit
// (appended digits do not renew that start); leading digits go while the
// number exceeds the 137 items; 0 clears the selection; other characters do
// nothing. Each digit tells the dialog, whose page follows.
TEST_F(IndicatorListKeys, DigitsWithinTwoSecondsMakeOneNumber) {
    CKChartModeData r = Record(1000, 1004, {12, 26, 9});
    CIndicatorSelectDlg dlg;
    dlg.SetData(&r, 0);
    // Worked through: in "123" the 2 comes at 1500 ms and makes 12; the 3 comes 2500 ms after the
    // 1, which is too late, so it stands alone and selects index 2. In "999", 99 is within 137 but
    // 999 is not, so one 9 goes and 99 selects index 98. In "50" the 0 comes at 3000 ms and starts
    // anew, which clears the selection.
    const struct {
        const char* keys;
        std::vector<int> ms;   // when each key comes, from the first
        int item;              // selected list index afterwards
    } cases[] = {
        {"12", {0, 1000}, 11},
        {"12", {0, 2500}, 1},         // late: a new number
        {"15", {0, 2000}, 14},        // 2 seconds exactly: still the same number
        {"123", {0, 1500, 2500}, 2},  // the start is the first digit's
        {"999", {0, 100, 200}, 98},   // 999 > 137: its first 9 goes
        {"1x", {0, 100}, 0},          // other characters are ignored
        {"50", {0, 3000}, -1},        // 0 alone clears the selection
    };
    ASSERT_EQ(Run(dlg,
                  [&](HWND h) {
                      CIndicatorListBox& list = dlg.GetList();
                      // The "999" case depends on this count: with 999 items or more no digit
                      // would be dropped.
                      ASSERT_EQ(list.GetCount(), 137);
                      auto base = std::chrono::steady_clock::now();
                      auto at = base;
                      // The list reads `at` through the reference, so assigning to it moves the
                      // list's time with no real waiting and without setting the clock again.
                      list.SetClock([&] { return at; });
                      for (const auto& c : cases) {
                          // Each case starts 10 seconds after the one before, well past the 2
                          // second limit, so digits left from the last case cannot join the new
                          // number.
                          base += std::chrono::seconds(10);
                          for (size_t i = 0; c.keys[i]; ++i) {
                              // `ms` needs one entry for each character of `keys`, as both are
                              // read with the same index.
                              at = base + std::chrono::milliseconds(c.ms[i]);
                              // Sent rather than posted, so the list handles the character while
                              // `at` still holds this key's time.
                              list.SendMessage(WM_CHAR, static_cast<WPARAM>(c.keys[i]), 0);
                          }
                          win32ui::PumpPendingMessages();
                          EXPECT_EQ(list.GetCurSel(), c.item) << c.keys << " " << c.ms.back();
                          // With the selection cleared there is no item whose data could be
                          // compared with the page.
                          if (c.item >= 0)
                              EXPECT_EQ(dlg.GetShownIndicator(), static_cast<int>(list.GetItemData(c.item))) << c.keys;
                      }
                      win32ui::ClickDlgItem(h, IDCANCEL);
                  }),
              IDCANCEL);
}

// The names of the numbered list start in one column whatever the number's
// width (1, 10, 100): the list's face is of fixed pitch.
TEST_F(IndicatorListKeys, NamesStartInOneColumn) {
    CKChartModeData r = Record(1000, 1004, {12, 26, 9});
    CIndicatorSelectDlg dlg;
    dlg.SetData(&r, 0);
    ASSERT_EQ(Run(dlg,
                  [&](HWND h) {
                      CIndicatorListBox& list = dlg.GetList();
                      // prefix(99) reads the hundredth row, so the list must have at least that
                      // many.
                      ASSERT_GE(list.GetCount(), 100);
                      {
                          // The inner block ends the device context before the pictures are taken;
                          // the old font is selected back first, so the list's font is not left
                          // selected in it.
                          CClientDC dc(&list);
                          // A new device context does not come with the list's font; without this
                          // the widths of another face would be measured.
                          CFont* old = dc.SelectObject(list.GetFont());
                          auto prefix = [&](int item) {
                              CString text;
                              list.GetText(item, text);
                              CString number;
                              // The number is padded to three places and followed by two spaces:
                              // "1    ", "10   " and "100  " are five characters each. Their
                              // widths agree only if a digit is as wide as a space.
                              number.Format("%-3d  ", item + 1);
                              EXPECT_EQ(text.Left(number.GetLength()), number) << item;
                              return dc.GetTextExtent(number).cx;
                          };
                          const int one = prefix(0);
                          // If measuring failed and gave 0 everywhere, the comparisons below would
                          // still hold, so the first width has to be a real one.
                          EXPECT_GT(one, 0);
                          // Indexes 8, 9 and 99 show the numbers 9, 10 and 100: the last with one
                          // digit, the first with two and the first with three.
                          EXPECT_EQ(prefix(8), one);
                          EXPECT_EQ(prefix(9), one);
                          EXPECT_EQ(prefix(99), one);
                          // Rows of Latin and of Chinese names are of one height.
                          CRect latin, chinese;
                          list.GetItemRect(dlg.FindListPos(1001), &latin);
                          list.GetItemRect(dlg.FindListPos(1030) + 1, &chinese);
                          EXPECT_EQ(latin.Height(), chinese.Height());
                          dc.SelectObject(old);
                      }
                      Picture(h, "indicator-select-top.png");
                      // Scrolled so that the row numbered 100 is in view, then that row is
                      // selected for the picture. SetCurSel sends no selection notice, so this
                      // alone does not tell the dialog to change its page.
                      list.SetTopIndex(92);
                      list.SetCurSel(99);
                      Picture(h, "indicator-select-100.png");
                      win32ui::ClickDlgItem(h, IDCANCEL);
                  }),
              IDCANCEL);
}

// Before the symbol lists are there (no symbol-list manager) the search
// opens nothing and the stored code stays.
TEST_F(IndicatorCodeSearch, NoSearchWithoutTheSymbolLists) {
    // SetUp has installed a manager; only the global is taken away. The tables stay in place, so
    // the stored code's name can still be shown.
    g_pStockMgr = nullptr;
    CKChartModeData r = Record(0, 38, {2, 2, 2, 2}, "ROE");
    CIndicatorParamDlg dlg;
    dlg.SetData(&r, 0);
    // A search that opened against expectation would be counted and cancelled by the second
    // callback, so the test fails instead of waiting.
    int opened = 0;
    ASSERT_EQ(Run(
                  dlg,
                  [&](HWND h) {
                      win32ui::ClickDlgItem(h, CIndicatorParamDlg::kSearchButton);
                      win32ui::PumpPendingMessages();
                      EXPECT_EQ(Text(h, CIndicatorParamDlg::kCodeEdit), "獲利能力股東權益報酬率");
                      win32ui::ClickDlgItem(h, IDOK);
                  },
                  [&](const win32ui::DialogEvent& ev) {
                      ++opened;
                      win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
                  }),
              IDOK);
    EXPECT_EQ(opened, 0);
    // OK has to store the code again, not an empty text, although no search could run.
    dlg.GetData(&r);
    EXPECT_STREQ(r.GetSubChart(kFreq, 0)->GetParamText().GetString(), "ROE");
}

// An indicator without a code has no search: its button is hidden and
// Alt+X opens nothing.
TEST_F(IndicatorCodeSearch, AltXWithoutACodeDoesNothing) {
    CKChartModeData r = Record(1000, 1001, {6, 12, 2, 2});
    CIndicatorParamDlg dlg;
    dlg.SetData(&r, 0);
    int opened = 0;
    ASSERT_EQ(Run(
                  dlg,
                  [&](HWND h) {
                      EXPECT_FALSE(Visible(h, CIndicatorParamDlg::kSearchButton));
                      EXPECT_FALSE(Visible(h, CIndicatorParamDlg::kCodeEdit));
                      // The same control and key that open the search for a code indicator; only
                      // the indicator on the page differs.
                      win32ui::SimulateKey(::GetDlgItem(h, 1121), 'X', true, kAltMk);
                      win32ui::PumpPendingMessages();
                      win32ui::ClickDlgItem(h, IDCANCEL);
                  },
                  [&](const win32ui::DialogEvent& ev) {
                      ++opened;
                      win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
                  }),
              IDCANCEL);
    EXPECT_EQ(opened, 0);
}

// ---- radio pairs ----

using IndicatorRows = IndicatorDialogBase;

// The row operations the pages are built with: a row's label, spin box and
// companion come and go together; an unused row holds 2 in no range of its
// own; the code group and the radio pairs show as asked; rows outside 0 to
// 3 are ignored (row 4 would be the name above the rows).
TEST_F(IndicatorRows, RowOperationsWorkOnTheirOwnRowOnly) {
    CKChartModeData r = Record(1000, 1004, {12, 26, 9});
    CIndicatorParamDlg dlg;
    dlg.SetData(&r, 0);
    const INT_PTR result = Run(dlg, [&](HWND h) {
        // The controls of a row are found by adding the row to a base: label 1151, spin box 1121,
        // companion 1245. Row 2 is therefore 1153, 1123 and 1247. The cast gives null when the
        // dialog holds the control as some other class.
        auto spin = [&](int row) { return dynamic_cast<CQVSpinBox*>(dlg.GetDlgItem(1121 + row)); };
        ASSERT_NE(spin(2), nullptr);
        // Taken at the start and compared after the calls with rows -1 and 4. A label written for
        // row 4 would land on 1151 + 4 = 1155, this very control.
        const std::string name = Text(h, 1155);
        ASSERT_FALSE(name.empty());
        dlg.SetRowLabel(2, FALSE, CString());
        for (int id : {1153, 1123, 1247}) EXPECT_FALSE(Visible(h, id)) << id;
        dlg.SetRowLabel(2, TRUE, "週期");
        for (int id : {1153, 1123, 1247}) EXPECT_TRUE(Visible(h, id)) << id;
        EXPECT_EQ(Text(h, 1153), "週期");
        // Only the spin box and its companion go; the label stays, unlike with SetRowLabel, which
        // hides all three.
        dlg.ShowRowSpin(2, FALSE);
        EXPECT_TRUE(Visible(h, 1153));
        EXPECT_FALSE(Visible(h, 1123));
        EXPECT_FALSE(Visible(h, 1247));
        dlg.ShowRowSpin(2, TRUE);
        // The value is a whole number and the decimals only change how it is shown: 150 with two
        // places reads "1.50", while GetValue still gives 150.
        dlg.SetRowDecimals(2, 2);
        dlg.SetRowRange(2, 1, 1000);
        dlg.SetRowValue(2, 150);
        EXPECT_EQ(Text(h, 1123), "1.50");
        EXPECT_EQ(spin(2)->GetValue(), 150);
        dlg.ResetRow(2);
        // The -1 is no valid number of places, so a GetRange that left it untouched would be
        // noticed; the 0s do the same for a range expected to be 2 to 2.
        int low = 0, high = 0, places = -1;
        spin(2)->GetRange(low, high, places);
        EXPECT_EQ(spin(2)->GetValue(), 2);
        EXPECT_EQ(low, 2);
        EXPECT_EQ(high, 2);
        EXPECT_EQ(places, 0);
        // After this call all four rows must be hidden, their labels emptied and their spin boxes
        // back at 2, including row 2, which was changed above.
        dlg.HideRows(0, 0);
        for (int row = 0; row < 4; ++row) {
            EXPECT_FALSE(Visible(h, 1151 + row)) << row;
            EXPECT_EQ(Text(h, 1151 + row), "") << row;
            EXPECT_FALSE(Visible(h, 1121 + row)) << row;
            EXPECT_FALSE(Visible(h, 1245 + row)) << row;
            EXPECT_EQ(spin(row)->GetValue(), 2) << row;
        }
        // Row 1's check box is control 1199. Label, visibility and check state are set by separate
        // calls, and hiding it again takes an empty label.
        dlg.SetCheckLabel(1, TRUE, "顯示");
        dlg.SetRowCheck(1, TRUE);
        EXPECT_TRUE(Visible(h, 1199));
        EXPECT_EQ(Text(h, 1199), "顯示");
        EXPECT_TRUE(Checked(h, 1199));
        dlg.SetCheckLabel(1, FALSE, CString());
        EXPECT_FALSE(Visible(h, 1199));
        // The nearest rows outside the range on either side; every call has to return without
        // touching a control.
        for (int row : {-1, 4}) {
            dlg.SetRowLabel(row, TRUE, "x");
            dlg.SetRowValue(row, 9);
            dlg.ResetRow(row);
            dlg.SetCheckLabel(row, TRUE, "x");
            dlg.ShowRowSpin(row, TRUE);
        }
        EXPECT_EQ(Text(h, 1155), name);
        // The group is three controls that change together; 1125 among them is the edit whose
        // read-only style is switched below.
        dlg.ShowSymbolGroup(TRUE);
        for (int id : {1157, 1125, 1104}) EXPECT_TRUE(Visible(h, id)) << id;
        dlg.SetSymbolReadOnly(FALSE);
        EXPECT_EQ(::GetWindowLong(::GetDlgItem(h, 1125), GWL_STYLE) & ES_READONLY, 0);
        dlg.SetSymbolReadOnly(TRUE);
        EXPECT_NE(::GetWindowLong(::GetDlgItem(h, 1125), GWL_STYLE) & ES_READONLY, 0);
        dlg.ShowSymbolGroup(FALSE);
        for (int id : {1157, 1125, 1104}) EXPECT_FALSE(Visible(h, id)) << id;
        // Each pair is switched by its own call, so showing A must not bring B along.
        dlg.ShowRadioA(TRUE);
        dlg.ShowRadioB(FALSE);
        EXPECT_TRUE(Visible(h, 1178) && Visible(h, 1179));
        EXPECT_FALSE(Visible(h, 1188) || Visible(h, 1189));
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
}

using IndicatorRadioPairs = IndicatorDialogBase;

// KDJ shows pair A from its fourth number and the compared symbol pair B
// from its first; OK keeps an untouched choice and stores a changed one;
// every other page hides both pairs.
TEST_F(IndicatorRadioPairs, TheParameterDialogKeepsTheStoredChoice) {
    struct Case {
        int category;
        int indicator;
        std::vector<int> params;
        int click;      // a radio button clicked, 0 for none
        bool pairA, pairB;
        int checked;    // the button checked at the start, 0 for none
        int index;      // the number the choice is kept in
        int stored;     // its value after OK
    };
    // In each pair the first button stands for 1 and the second for 2. {9, 3, 3, 2} checks 1179;
    // clicking 1178 makes number 3 a 1. For the compared symbol the same happens in number 0. The
    // last case has no pair: its index 0 only shows that the first number, 9, survives OK.
    const std::vector<Case> cases = {
        {1000, 1030, {9, 3, 3, 2}, 0, true, false, 1179, 3, 2},
        {1000, 1030, {9, 3, 3, 2}, 1178, true, false, 1179, 3, 1},
        {1000, 1030, {9, 3, 3, 1}, 0, true, false, 1178, 3, 1},
        {0, 37, {1, 2, 2, 2}, 0, false, true, 1188, 0, 1},
        {0, 37, {2, 2, 2, 2}, 0, false, true, 1189, 0, 2},
        {0, 37, {1, 2, 2, 2}, 1189, false, true, 1188, 0, 2},
        {1000, 1002, {9, 3, 3, 2}, 0, false, false, 0, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.indicator) + " clicking " + std::to_string(c.click));
        CKChartModeData r = Record(c.category, c.indicator, c.params);
        CIndicatorParamDlg dlg;
        dlg.SetData(&r, 0);
        ASSERT_EQ(Run(dlg,
                      [&](HWND h) {
                          EXPECT_EQ(Visible(h, 1178) && Visible(h, 1179), c.pairA);
                          EXPECT_EQ(Visible(h, 1188) && Visible(h, 1189), c.pairB);
                          EXPECT_FALSE(Visible(h, 1178) && Visible(h, 1188));
                          if (c.checked) {
                              EXPECT_TRUE(Checked(h, c.checked));
                          }
                          if (c.indicator == 1030 && !c.click) Picture(h, "indicator-param-kdj.png");
                          if (c.indicator == 37 && c.click) Picture(h, "indicator-param-compare.png");
                          // The click comes after the checks of the starting state, which would
                          // otherwise see the new choice instead of the stored one.
                          if (c.click) win32ui::ClickDlgItem(h, c.click);
                          win32ui::ClickDlgItem(h, IDOK);
                      }),
                  IDOK);
        dlg.GetData(&r);
        EXPECT_EQ(r.GetSubChart(kFreq, 0)->GetParam(c.index), c.stored);
    }
}

// In the numbered choice each indicator's page keeps its choice while the
// user moves between indicators, and OK stores the choice of the one picked.
TEST_F(IndicatorRadioPairs, TheChoiceDialogKeepsEachPagesChoice) {
    // Number 3 is 1, so the page opens with 1178 checked and the click on 1179 is a real change.
    CKChartModeData r = Record(1000, 1030, {9, 3, 3, 1});
    CIndicatorSelectDlg dlg;
    dlg.SetData(&r, 0);
    ASSERT_EQ(Run(dlg,
                  [&](HWND h) {
                      CIndicatorListBox& list = dlg.GetList();
                      const int kdj = dlg.FindListPos(1030);
                      const int compare = dlg.FindListPos(37);
                      const int rsi = dlg.FindListPos(1001);
                      ASSERT_GE(kdj, 0);
                      ASSERT_GE(compare, 0);
                      EXPECT_TRUE(Checked(h, 1178));
                      win32ui::ClickDlgItem(h, 1179);
                      // SetCurSel does not notify the dialog, so its handler is called directly,
                      // as a user's selection would cause it to be.
                      auto select = [&](int pos) {
                          list.SetCurSel(pos);
                          dlg.OnSelChange();
                      };
                      select(compare);
                      EXPECT_TRUE(Visible(h, 1188));
                      EXPECT_FALSE(Visible(h, 1178));
                      win32ui::ClickDlgItem(h, 1189);
                      // A page without any pair lies between the two visits, so the choice has to
                      // be remembered by the dialog and cannot just be left over in the buttons.
                      select(rsi);
                      EXPECT_FALSE(Visible(h, 1178) || Visible(h, 1188));
                      select(compare);
                      EXPECT_TRUE(Checked(h, 1189));
                      // Back on the first page, the clicked choice must be shown, not the 1 still
                      // held in the record.
                      select(kdj);
                      EXPECT_TRUE(Checked(h, 1179));
                      EXPECT_FALSE(Checked(h, 1178));
                      Picture(h, "indicator-select-kdj.png");
                      win32ui::ClickDlgItem(h, IDOK);
                  }),
              IDOK);
    // Only the page selected at OK is stored: KDJ has its new 2 in number 3, and number 0 is still
    // 9, not the 2 chosen on the compared symbol's page.
    dlg.GetData(&r);
    EXPECT_EQ(r.GetSubChart(kFreq, 0)->GetIndicatorID(1), 1030);
    EXPECT_EQ(r.GetSubChart(kFreq, 0)->GetParam(3), 2);
    EXPECT_EQ(r.GetSubChart(kFreq, 0)->GetParam(0), 9);
}

// ---- the compared symbol ----

constexpr int kDate = 20240605;

// Gives these tests a registry key of their own, so settings are not shared with another
// application object.
class SymbolTestApp : public CWinApp {
public:
    SymbolTestApp() { SetRegistryKey("Velmora\\IndicatorDialogTest"); }
};

class IndicatorSymbol : public IndicatorDialogBase {
protected:
    // The exchange and the clock are set before the quote library starts, and the connection is
    // made and pumped before the stock manager's Init. If an assertion here fails, the test body
    // is skipped but TearDown still runs.
    void SetUp() override {
        IndicatorDialogBase::SetUp();
        app = std::make_unique<SymbolTestApp>();
        sim::SetQuoteExchange(kDate, kDate);
        VDSetClock(&clock);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        mgr = new CStockMgr;
        mgr->SetUserDataFolder(home.str().c_str());
        ASSERT_TRUE(mgr->Init());
        g_pStockMgr = mgr;
    }
    // Runs backwards through SetUp. The clock is taken away only after VDFini, so the library has
    // it until it has stopped, and before the member it points to is destroyed.
    void TearDown() override {
        IndicatorDialogBase::TearDown();
        g_pStockMgr = nullptr;
        // Null when SetUp stopped at an assertion before the manager was made.
        if (mgr) {
            mgr->Fini();
            delete mgr;
        }
        VDFini();
        VDSetClock(nullptr);
        app.reset();
    }
    // Lets the tests compare with the name the symbol data gives instead of spelling it out; an
    // unknown id gives an empty string.
    static std::string NameOf(const char* id) {
        CString name;
        return GetSymbolInfoName(id, name) ? std::string(name.GetString()) : std::string();
    }

    // 10 * 3600 seconds into the day is 10:00 on kDate. No test here moves the clock, so every
    // lookup runs at that moment.
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    std::unique_ptr<SymbolTestApp> app;
    CStockMgr* mgr = nullptr;
};

// Enter in the symbol edit looks the typed text up and never closes the
// dialog: an unknown text changes nothing, a known one shows its name; OK
// then stores its id with the drawing choice.
TEST_F(IndicatorSymbol, EnterLooksTheTypedSymbolUp) {
    const std::string name2317 = NameOf("2317.TW");
    // An empty name would make the later comparison with the edit's text meaningless.
    ASSERT_FALSE(name2317.empty());
    CKChartModeData r = Record(0, 37, {2, 2, 2, 2}, "2330.TW");
    CIndicatorParamDlg dlg;
    dlg.SetData(&r, 0);
    int searches = 0;
    ASSERT_EQ(Run(
                  dlg,
                  [&](HWND h) {
                      HWND edit = ::GetDlgItem(h, CIndicatorParamDlg::kCodeEdit);
                      EXPECT_EQ(Text(h, CIndicatorParamDlg::kCodeEdit), NameOf("2330.TW"));
                      EXPECT_TRUE(Checked(h, 1189));
                      ::SetFocus(edit);
                      ::SetWindowText(edit, "無此商品");
                      // The first of the two searches: the unknown text finds no symbol, the
                      // search opens and the callback cancels it. The code must then still be the
                      // one from the record.
                      win32ui::SimulateKey(edit, VK_RETURN, true, 0);
                      win32ui::PumpPendingMessages();
                      EXPECT_TRUE(::IsWindowVisible(h)) << "Enter never closes the dialog";
                      // GetCode is what the dialog holds, apart from what stands in the edit; the
                      // two differ while a text is typed but not yet accepted.
                      EXPECT_STREQ(dlg.GetCode().GetString(), "2330.TW");
                      // An empty text offers the symbol search to pick from.
                      ::SetWindowText(edit, "");
                      win32ui::SimulateKey(edit, VK_RETURN, true, 0);
                      win32ui::PumpPendingMessages();
                      EXPECT_EQ(searches, 2);
                      EXPECT_TRUE(::IsWindowVisible(h));
                      EXPECT_STREQ(dlg.GetCode().GetString(), "2330.TW");
                      ::SetWindowText(edit, "2317");
                      // "2317" is found directly, so no third search opens. The edit then shows
                      // the name while the code becomes the full id, "2317.TW".
                      win32ui::SimulateKey(edit, VK_RETURN, true, 0);
                      win32ui::PumpPendingMessages();
                      EXPECT_TRUE(::IsWindowVisible(h));
                      EXPECT_EQ(Text(h, CIndicatorParamDlg::kCodeEdit), name2317);
                      EXPECT_STREQ(dlg.GetCode().GetString(), "2317.TW");
                      Picture(h, "indicator-param-symbol.png");
                      win32ui::ClickDlgItem(h, IDOK);
                  },
                  [&](const win32ui::DialogEvent& ev) {
                      ++searches;
                      win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
                  }),
              IDOK);
    EXPECT_EQ(searches, 2) << "the unknown and the empty text offer the symbol search once each";
    // The new id is stored and number 0 is still 2, so changing the symbol does not disturb the
    // drawing choice.
    dlg.GetData(&r);
    EXPECT_STREQ(r.GetSubChart(kFreq, 0)->GetParamText().GetString(), "2317.TW");
    EXPECT_EQ(r.GetSubChart(kFreq, 0)->GetParam(0), 2);
}

// Leaving the symbol edit for another control looks the text up: a known
// symbol is taken, an unknown one brings the focus back; leaving it for
// Cancel looks nothing up.
TEST_F(IndicatorSymbol, LeavingTheEditLooksTheSymbolUp) {
    CKChartModeData r = Record(0, 37, {1, 2, 2, 2}, "2330.TW");
    CIndicatorParamDlg dlg;
    dlg.SetData(&r, 0);
    int searches = 0;
    ASSERT_EQ(Run(
                  dlg,
                  [&](HWND h) {
                      HWND edit = ::GetDlgItem(h, CIndicatorParamDlg::kCodeEdit);
                      // A radio button of the pair that this indicator shows, so it can take the
                      // focus.
                      HWND other = ::GetDlgItem(h, CIndicatorParamDlg::kRadioB1);
                      ::SetFocus(edit);
                      ::SetWindowText(edit, "2317");
                      ::SetFocus(other);
                      // No messages are pumped in between: the lookup must be finished by the time
                      // SetFocus returns.
                      EXPECT_STREQ(dlg.GetCode().GetString(), "2317.TW");
                      EXPECT_EQ(::GetFocus(), other);
                      ::SetFocus(edit);
                      ::SetWindowText(edit, "無此商品");
                      ::SetFocus(other);
                      // The unknown text opens the search, which is cancelled, and the focus
                      // returns to the edit. The code stays at the symbol accepted a moment ago,
                      // not the one in the record.
                      EXPECT_EQ(searches, 1);
                      EXPECT_EQ(::GetFocus(), edit);
                      EXPECT_STREQ(dlg.GetCode().GetString(), "2317.TW");
                      ::SetFocus(::GetDlgItem(h, IDCANCEL));
                      EXPECT_EQ(searches, 1) << "leaving for Cancel looks nothing up";
                      win32ui::ClickDlgItem(h, IDCANCEL);
                  },
                  [&](const win32ui::DialogEvent& ev) {
                      ++searches;
                      win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
                  }),
              IDCANCEL);
    // Read without GetData: the dialog had accepted 2317.TW by then, yet the record still has its
    // old symbol, because the dialog does not write into it by itself.
    EXPECT_STREQ(r.GetSubChart(kFreq, 0)->GetParamText().GetString(), "2330.TW");
}

// The search button lets the user pick the compared symbol in the symbol
// search; a cancelled search keeps the symbol.
TEST_F(IndicatorSymbol, TheSearchButtonPicksTheSymbol) {
    for (const bool pick : {true, false}) {
        SCOPED_TRACE(pick ? "picked" : "cancelled");
        CKChartModeData r = Record(0, 37, {1, 2, 2, 2}, "2330.TW");
        // The choice dialog this time; the two tests above work the parameter dialog.
        CIndicatorSelectDlg dlg;
        dlg.SetData(&r, 0);
        std::string chosen;
        ASSERT_EQ(Run(
                      dlg,
                      [&](HWND h) {
                          win32ui::ClickDlgItem(h, CIndicatorParamDlg::kSearchButton);
                          win32ui::PumpPendingMessages();
                          chosen = dlg.GetCode().GetString();
                          win32ui::ClickDlgItem(h, IDOK);
                      },
                      [&](const win32ui::DialogEvent& ev) {
                          // The compared symbol opens the general symbol search, while the code
                          // indicators open kIndiDialog.
                          ASSERT_EQ(ev.templateId, qvsymbolui::kSearchDialog);
                          if (!pick) {
                              win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
                              return;
                          }
                          ::SetDlgItemText(ev.hDlg, qvsymbolui::kSearchEdit, "2317");
                          // Gives the search a chance to act on the typed text before OK confirms
                          // it.
                          win32ui::PumpPendingMessages();
                          win32ui::ClickDlgItem(ev.hDlg, IDOK);
                      }),
                  IDOK);
        dlg.GetData(&r);
        // Read from the dialog before OK and compared with the record after GetData, so a code
        // lost between the two would show. Number 0 stays 1 whether or not a symbol was picked.
        EXPECT_EQ(chosen, pick ? "2317.TW" : "2330.TW");
        EXPECT_EQ(std::string(r.GetSubChart(kFreq, 0)->GetParamText().GetString()), chosen);
        EXPECT_EQ(r.GetSubChart(kFreq, 0)->GetParam(0), 1);
    }
}

} // namespace
