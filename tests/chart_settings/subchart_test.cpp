// Where a new sub chart goes, which areas may be removed or edited, and the
// sub chart's indicator dialogs (the numbered list, parameters kept per
// indicator, OK and Cancel).
#include "chart/chartcommand.h"
#include "panes/kchart/indicatordlg.h"
#include "chart/kchartmodedata.h"

#include "resources/strings.h"
#include "resources/ui.h"
#include "run_dialog.h"
#include "test_home.h"
#include "win32/afxdlgs.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kFreq = 8;

// A record on frequency 8 with main chart type `type`, the sub charts
// `shown` (indexes) shown and area `selected` selected. Sub chart i shows
// indicator 1000 + i + 1 so that moves can be followed.
CKChartModeData Record(int type, std::vector<int> shown, int selected) {
    CKChartModeData r;
    r.SetFreq(kFreq);
    r.SetMainChartType(type);
    for (int i = 0; i < 6; ++i) {
        auto* sub = r.GetSubChart(kFreq, i);
        sub->SetIndicatorID(1, 1001 + i);
        sub->SetShown(FALSE);
    }
    for (int i : shown) r.GetSubChart(kFreq, i)->SetShown(TRUE);
    r.SetSelectedArea(selected);
    return r;
}

// The indicators of the shown sub charts, top to bottom (0: a new one).
std::vector<int> Shown(CKChartModeData& r) {
    std::vector<int> out;
    for (int i = 0; i < 6; ++i)
        if (r.IsSubChartShown(kFreq, i)) out.push_back(r.GetSubChart(kFreq, i)->GetIndicator());
    return out;
}

} // namespace

TEST(SubChartCommands, NewSubChartGoesBelowTheSelectedArea) {
    struct Case {
        const char* what;
        std::vector<int> shown;
        int selected;
        int index;         // -1: no room
        int area;
        std::vector<int> after;   // shown after inserting (new one: 0 while hidden, marked here as 0)
    };
    const Case cases[] = {
        {"main selected: at the top", {0, 3}, 0, 0, 1, {0, 1001, 1004}},
        {"packed, below the first", {0, 3}, 1, 1, 2, {1001, 0, 1004}},
        {"below the second of three", {0, 1, 2}, 2, 2, 3, {1001, 1002, 0, 1003}},
        {"sixth selected: above it", {0, 1, 5}, 3, 2, 3, {1001, 1002, 0, 1006}},
        {"all five shown", {0, 1, 2, 3, 4}, 1, -1, 0, {}},
    };
    for (const Case& c : cases) {
        CKChartModeData from = Record(1, c.shown, c.selected);
        CKChartModeData to(from);
        int area = 0;
        const int index = kchartcmd::InsertSubChart(from, to, &area);
        EXPECT_EQ(index, c.index) << c.what;
        if (index < 0) continue;
        EXPECT_EQ(area, c.area) << c.what;
        // Show the new one (as the command does after OK) to read the order.
        to.GetSubChart(kFreq, index)->SetIndicatorID(1, 0);
        to.GetSubChart(kFreq, index)->SetShown(TRUE);
        EXPECT_EQ(Shown(to), c.after) << c.what;
    }
}

TEST(SubChartCommands, RemovingAndEditingRules) {
    struct Case {
        const char* what;
        int type;
        std::vector<int> shown;
        int selected;
        bool removable;
        int editable;   // the sub chart the edit dialogs open (-1 none)
    };
    const Case cases[] = {
        {"main chart alone", 1, {}, 0, false, -1},
        {"point and figure", 3, {0}, 1, false, 0},
        {"main and the sixth, main selected", 1, {5}, 0, false, -1},
        {"sub charts only, first of two with the sixth", 5, {0, 5}, 1, false, 0},
        {"sixth selected", 1, {0, 5}, 2, true, -1},
        {"second sub chart", 1, {0, 2}, 2, true, 2},
        {"main with a sub chart", 1, {1}, 0, true, -1},
    };
    for (const Case& c : cases) {
        CKChartModeData r = Record(c.type, c.shown, c.selected);
        EXPECT_EQ(kchartcmd::CanRemoveArea(r), c.removable) << c.what;
        EXPECT_EQ(kchartcmd::EditableSubChart(r, c.selected), c.editable) << c.what;
    }
}

namespace {

class IndicatorDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
    }
    void TearDown() override { win32ui::SetDialogResponder(nullptr); }

    INT_PTR Run(CDialog& dlg, const std::function<void(HWND)>& respond) { return sorvik::test::RunDialog(dlg, respond); }

    static int Value(HWND h, int id) {
        char text[32] = {};
        ::GetDlgItemText(h, id, text, sizeof text);
        return std::atoi(text);
    }
    static bool Visible(HWND h, int id) { return ::IsWindowVisible(::GetDlgItem(h, id)) != FALSE; }

    static void Picture(HWND h, const char* name) {
        const char* dir = std::getenv("SORVIK_PICS_DIR");
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(h, (std::string(dir) + "/" + name).c_str()));
    }

    sorvik::test::TempHome home;
};

} // namespace

// MACD at 12, 26, 9: its three rows; the slow period never lies below the
// fast one; the unused fourth number becomes 2; Cancel changes nothing.
TEST_F(IndicatorDialogs, ParameterDialogEditsTheShownIndicator) {
    CKChartModeData r = Record(1, {0, 1}, 2);
    auto* macd = r.GetSubChart(kFreq, 1);
    macd->SetIndicatorID(0, 1000);
    macd->SetIndicatorID(1, 1004);
    const int params[4] = {12, 26, 9, 7};
    for (int i = 0; i < 4; ++i) macd->SetParam(i, params[i]);

    CIndicatorParamDlg dlg;
    dlg.SetData(&r, 1);
    ASSERT_EQ(Run(dlg, [&](HWND h) {
                  EXPECT_EQ(Value(h, 1121), 12);
                  EXPECT_EQ(Value(h, 1122), 26);
                  EXPECT_EQ(Value(h, 1123), 9);
                  EXPECT_FALSE(Visible(h, 1124));
                  Picture(h, "indicator-param.png");
                  ::SetDlgItemText(h, 1121, "30");
                  win32ui::ClickDlgItem(h, IDOK);
              }),
              IDOK);
    CKChartModeData after(r);
    dlg.GetData(&after);
    const auto* sub = after.GetSubChart(kFreq, 1);
    EXPECT_EQ(sub->GetParam(0), 30);
    EXPECT_EQ(sub->GetParam(1), 30);
    EXPECT_EQ(sub->GetParam(2), 9);
    EXPECT_EQ(sub->GetParam(3), 2);

    CIndicatorParamDlg cancelled;
    cancelled.SetData(&r, 1);
    ASSERT_EQ(Run(cancelled, [&](HWND h) {
                  ::SetDlgItemText(h, 1121, "40");
                  win32ui::ClickDlgItem(h, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(r.GetSubChart(kFreq, 1)->GetParam(0), 12);
}

// OK refuses a number row left without a number and keeps the dialog open
// on it; the choice dialog stores the picked indicator under the category
// the list shows it in, whatever category the sub chart held before.
TEST_F(IndicatorDialogs, OKNeedsEveryRowAndTheListsCategory) {
    CKChartModeData r = Record(1, {0}, 1);
    auto* sub = r.GetSubChart(kFreq, 0);
    sub->SetIndicatorID(0, 1);
    sub->SetIndicatorID(1, 1004);
    std::vector<std::string> boxes;
    win32ui::SetMessageBoxResponder([&](const win32ui::MessageBoxEvent& ev) {
        boxes.push_back(ev.text);
        return IDOK;
    });
    CIndicatorSelectDlg dlg;
    dlg.SetData(&r, 0);
    ASSERT_EQ(Run(dlg, [&](HWND h) {
                  ::SetDlgItemText(h, 1122, "");
                  win32ui::ClickDlgItem(h, IDOK);
                  EXPECT_TRUE(::IsWindowVisible(h));
                  EXPECT_EQ(boxes.size(), 1u);
                  EXPECT_EQ(::GetFocus(), ::GetDlgItem(h, 1122));
                  ::SetDlgItemText(h, 1122, "20");
                  win32ui::ClickDlgItem(h, IDOK);
              }),
              IDOK);
    win32ui::SetMessageBoxResponder(nullptr);
    EXPECT_EQ(boxes.size(), 1u);
    dlg.GetData(&r);
    EXPECT_EQ(r.GetSubChart(kFreq, 0)->GetIndicatorID(0), 1000);
    EXPECT_EQ(r.GetSubChart(kFreq, 0)->GetIndicatorID(1), 1004);
    EXPECT_EQ(r.GetSubChart(kFreq, 0)->GetParam(1), 20);
}

// The numbered list starts on the sub chart's indicator; values typed for
// one indicator come back when the user returns to it; OK stores the
// picked indicator with its category.
TEST_F(IndicatorDialogs, ChoiceKeepsValuesPerIndicatorAndStoresThePick) {
    CKChartModeData r = Record(1, {0}, 1);
    auto* sub = r.GetSubChart(kFreq, 0);
    sub->SetIndicatorID(0, 1000);
    sub->SetIndicatorID(1, 1001);
    CIndicatorSelectDlg dlg;
    dlg.SetData(&r, 0);
    int rsiPos = -1;
    ASSERT_EQ(Run(dlg, [&](HWND h) {
                  CIndicatorListBox& list = dlg.GetList();
                  EXPECT_FALSE(dlg.IsNew());
                  const int first = dlg.FindListPos(1001);
                  ASSERT_GE(first, 0);
                  EXPECT_EQ(list.GetCurSel(), first);
                  ::SetDlgItemText(h, 1121, "7");
                  ::SetDlgItemText(h, 1122, "14");
                  rsiPos = dlg.FindListPos(1002);
                  list.SetCurSel(rsiPos);
                  dlg.OnSelChange();
                  EXPECT_EQ(dlg.GetShownIndicator(), 1002);
                  list.SetCurSel(first);
                  dlg.OnSelChange();
                  EXPECT_EQ(Value(h, 1121), 7);
                  EXPECT_EQ(Value(h, 1122), 14);
                  Picture(h, "indicator-select.png");
                  list.SetCurSel(rsiPos);
                  dlg.OnSelChange();
                  win32ui::ClickDlgItem(h, IDOK);
              }),
              IDOK);
    ASSERT_GE(rsiPos, 0);
    dlg.GetData(&r);
    EXPECT_EQ(r.GetSubChart(kFreq, 0)->GetIndicatorID(0), 1000);
    EXPECT_EQ(r.GetSubChart(kFreq, 0)->GetIndicatorID(1), 1002);
    EXPECT_TRUE(r.IsSubChartShown(kFreq, 0));
}

// A new sub chart starts on the first indicator with the record's
// parameters. Typed digits make one number within 2 seconds: 1 then 2
// picks item 12;
// a digit later than that starts again; 9, 9, 9 on fewer than 999 items
// keeps 99.
TEST_F(IndicatorDialogs, TypedNumbersSelectListItems) {
    CKChartModeData r = Record(1, {}, 0);
    CIndicatorSelectDlg dlg;
    dlg.SetData(&r, 0);
    ASSERT_EQ(Run(dlg, [&](HWND h) {
                  CIndicatorListBox& list = dlg.GetList();
                  EXPECT_TRUE(dlg.IsNew());
                  // A new sub chart starts from the record's parameters.
                  kchart::KChartSubChart expected;
                  expected.SetIndicatorID(1, 1001);
                  r.InitSubChartParams(kFreq, &expected);
                  EXPECT_EQ(dlg.GetShownIndicator(), 1001);
                  EXPECT_EQ(Value(h, 1121), expected.GetParam(0));
                  auto now = std::chrono::steady_clock::now();
                  list.SetClock([&] { return now; });
                  struct Step {
                      char ch;
                      int afterMs;
                      int selected;   // list position
                  };
                  const Step steps[] = {{'1', 0, 0},    {'2', 500, 11}, {'2', 3000, 1}, {'x', 0, 1},
                                        {'9', 3000, 8}, {'9', 100, 98}, {'9', 100, 98}, {'0', 3000, -1}};
                  for (const Step& s : steps) {
                      now += std::chrono::milliseconds(s.afterMs);
                      list.TypeChar(static_cast<UINT>(s.ch));
                      EXPECT_EQ(list.GetCurSel(), s.selected) << s.ch << " after " << s.afterMs;
                  }
                  EXPECT_GT(list.GetCount(), 99);
                  win32ui::ClickDlgItem(h, IDCANCEL);
              }),
              IDCANCEL);
}

// Indicator 37 takes a typed symbol: one that does not resolve keeps the
// dialog open with the old code; an empty text clears the code.
TEST_F(IndicatorDialogs, TypedSymbolMustResolve) {
    CKChartModeData r = Record(1, {0}, 1);
    auto* sub = r.GetSubChart(kFreq, 0);
    sub->SetIndicatorID(0, 0);
    sub->SetIndicatorID(1, 37);
    sub->SetParamText("OLD.TW");
    win32ui::SetMessageBoxResponder([](const win32ui::MessageBoxEvent&) { return IDOK; });
    CIndicatorParamDlg dlg;
    dlg.SetData(&r, 0);
    ASSERT_EQ(Run(dlg, [&](HWND h) {
                  EXPECT_TRUE(Visible(h, 1125));
                  ::SetDlgItemText(h, 1125, "no such symbol");
                  win32ui::ClickDlgItem(h, IDOK);
                  EXPECT_STREQ(dlg.GetWork().GetParamText().GetString(), "OLD.TW");
                  EXPECT_EQ(::GetFocus(), ::GetDlgItem(h, 1125));
                  ::SetDlgItemText(h, 1125, "  ");
                  win32ui::ClickDlgItem(h, IDOK);
              }),
              IDOK);
    win32ui::SetMessageBoxResponder(nullptr);
    EXPECT_STREQ(dlg.GetWork().GetParamText().GetString(), "");
}

// Rows whose line can be switched off show a check box: every row of the
// volume chart (with its period), the fourth row of KD (without a number).
TEST_F(IndicatorDialogs, LineSwitchesFollowTheIndicatorsRows) {
    CKChartModeData r = Record(1, {0, 1}, 1);
    auto* volume = r.GetSubChart(kFreq, 0);
    volume->SetIndicatorID(0, 2000);
    volume->SetIndicatorID(1, 2001);
    for (int i = 0; i < 4; ++i) volume->ShowLine(i, TRUE);
    CIndicatorParamDlg dlg;
    dlg.SetData(&r, 0);
    ASSERT_EQ(Run(dlg, [&](HWND h) {
                  for (int i = 0; i < 4; ++i) {
                      EXPECT_TRUE(Visible(h, 1198 + i)) << i;
                      EXPECT_FALSE(Visible(h, 1151 + i)) << i;
                      EXPECT_TRUE(Visible(h, 1121 + i)) << i;
                  }
                  Picture(h, "indicator-param-volume.png");
                  ::CheckDlgButton(h, 1199, BST_UNCHECKED);
                  win32ui::ClickDlgItem(h, IDOK);
              }),
              IDOK);
    dlg.GetData(&r);
    EXPECT_TRUE(r.GetSubChart(kFreq, 0)->IsLineShown(0));
    EXPECT_FALSE(r.GetSubChart(kFreq, 0)->IsLineShown(1));

    auto* kd = r.GetSubChart(kFreq, 1);
    kd->SetIndicatorID(0, 1000);
    kd->SetIndicatorID(1, 1002);
    CIndicatorParamDlg second;
    second.SetData(&r, 1);
    ASSERT_EQ(Run(second, [&](HWND h) {
                  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Visible(h, 1151 + i)) << i;
                  EXPECT_TRUE(Visible(h, 1201));
                  EXPECT_FALSE(Visible(h, 1124));
                  win32ui::ClickDlgItem(h, IDCANCEL);
              }),
              IDCANCEL);
}
