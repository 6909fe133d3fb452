// The parameter rows of the indicator dialogs: the rows an indicator's page
// uses, the rows it leaves (hidden, holding 2) and the page of an indicator
// without parameters.
#include "chart/kchartmodedata.h"
#include "panes/kchart/indicatordlg.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "test_home.h"
#include "run_dialog.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kPageFreq = 8;

CKChartModeData PageRecord(int category, int indicator, std::vector<int> params) {
    CKChartModeData r;
    r.SetInit(1);
    r.SetFreq(kPageFreq);
    auto* sub = r.GetSubChart(kPageFreq, 0);
    sub->SetShown(TRUE);
    sub->SetIndicatorID(0, category);
    sub->SetIndicatorID(1, indicator);
    for (size_t i = 0; i < params.size(); ++i) sub->SetParam(static_cast<int>(i), params[i]);
    return r;
}

std::string PageText(HWND dlg, int id) {
    char buf[256] = {};
    ::GetDlgItemText(dlg, id, buf, static_cast<int>(sizeof buf));
    return buf;
}

bool PageVisible(HWND h, int id) { return ::IsWindowVisible(::GetDlgItem(h, id)) != FALSE; }

std::string StringOf(UINT id) {
    CString s;
    s.LoadString(id);
    return s.GetString();
}

void PagePicture(HWND h, const char* name) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(win32ui::RenderWindowToPng(h, (std::string(dir) + "/" + name).c_str()));
}

// The user picks indicator `id` in the choice dialog's list.
void PickIndicator(CIndicatorSelectDlg& dlg, int id) {
    const int pos = dlg.FindListPos(id);
    ASSERT_GE(pos, 0) << id;
    dlg.GetList().SetCurSel(pos);
    dlg.OnSelChange();
}

class IndicatorPages : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
    }
    void TearDown() override { win32ui::SetDialogResponder(nullptr); }

    INT_PTR RunPage(CDialog& dlg, const std::function<void(HWND)>& respond) { return sorvik::test::RunDialog(dlg, respond); }

    sorvik::test::TempHome home;
};

} // namespace

// The parameter dialog: an indicator without parameters says so in the
// first row; one with one parameter shows that row only and keeps 2 in the
// other three.
TEST_F(IndicatorPages, ParameterDialogRows) {
    ASSERT_FALSE(StringOf(47413).empty());
    {
        CKChartModeData r = PageRecord(0, 1, {});
        CIndicatorParamDlg dlg;
        dlg.SetData(&r, 0);
        ASSERT_EQ(RunPage(dlg,
                          [&](HWND h) {
                              EXPECT_TRUE(PageVisible(h, 1151));
                              EXPECT_EQ(PageText(h, 1151), StringOf(47413));
                              for (int r = 0; r < 4; ++r) EXPECT_FALSE(PageVisible(h, 1121 + r)) << r;
                              for (int r = 1; r < 4; ++r) EXPECT_FALSE(PageVisible(h, 1151 + r)) << r;
                              PagePicture(h, "indicator-param-empty.png");
                              win32ui::ClickDlgItem(h, IDOK);
                          }),
                  IDOK);
    }
    CKChartModeData r = PageRecord(1000, 1005, {30, 7, 8, 9});
    CIndicatorParamDlg dlg;
    dlg.SetData(&r, 0);
    ASSERT_EQ(RunPage(dlg,
                      [&](HWND h) {
                          EXPECT_TRUE(PageVisible(h, 1151));
                          EXPECT_EQ(PageText(h, 1151), StringOf(44070));
                          EXPECT_EQ(PageText(h, 1121), "30");
                          EXPECT_TRUE(PageVisible(h, 1245)) << "the companion goes with its spin box";
                          for (int r = 1; r < 4; ++r) {
                              EXPECT_FALSE(PageVisible(h, 1151 + r)) << r;
                              EXPECT_FALSE(PageVisible(h, 1121 + r)) << r;
                              EXPECT_FALSE(PageVisible(h, 1245 + r)) << r;
                              EXPECT_EQ(PageText(h, 1121 + r), "2") << r;
                          }
                          win32ui::ClickDlgItem(h, IDOK);
                      }),
              IDOK);
    dlg.GetData(&r);
    const auto* sub = r.GetSubChart(kPageFreq, 0);
    EXPECT_EQ(sub->GetParam(0), 30);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(sub->GetParam(i), 2) << i;
}

// The numbered choice: moving from three rows to one hides rows 2 and 3 and
// resets them to 2; an indicator without parameters shows no row and no text.
TEST_F(IndicatorPages, ChoiceDialogRowsFollowThePickedIndicator) {
    CKChartModeData r = PageRecord(1000, 1004, {12, 26, 9});
    CIndicatorSelectDlg dlg;
    dlg.SetData(&r, 0);
    ASSERT_EQ(RunPage(dlg,
                      [&](HWND h) {
                          for (int r = 0; r < 3; ++r) EXPECT_TRUE(PageVisible(h, 1121 + r)) << r;
                          for (int r = 0; r < 3; ++r) EXPECT_TRUE(PageVisible(h, 1245 + r)) << r;
                          EXPECT_FALSE(PageVisible(h, 1248));
                          EXPECT_EQ(PageText(h, 1123), "9");
                          auto select = [&](int id) { PickIndicator(dlg, id); };
                          select(1005);
                          EXPECT_TRUE(PageVisible(h, 1121));
                          for (int r = 1; r < 4; ++r) {
                              EXPECT_FALSE(PageVisible(h, 1121 + r)) << r;
                              EXPECT_EQ(PageText(h, 1121 + r), "2") << r;
                          }
                          select(1);
                          for (int r = 0; r < 4; ++r) {
                              EXPECT_FALSE(PageVisible(h, 1151 + r)) << r;
                              EXPECT_FALSE(PageVisible(h, 1121 + r)) << r;
                              EXPECT_FALSE(PageVisible(h, 1245 + r)) << r;
                          }
                          PagePicture(h, "indicator-select-empty.png");
                          win32ui::ClickDlgItem(h, IDCANCEL);
                      }),
              IDCANCEL);
}

// The slow period of 1004 and 1009: when the page is validated its lowest
// value is the fast period, so a slower one typed below it is taken as the
// fast one (the spin box holds its values to its range).
TEST_F(IndicatorPages, SlowPeriodIsNeverBelowTheFastOne) {
    struct Case {
        int indicator;
        const char* fast;
        const char* slow;
        int expectSlow;
    } cases[] = {{1004, "20", "15", 20}, {1009, "30", "29", 30}, {1004, "20", "40", 40}};
    for (const Case& c : cases) {
        CKChartModeData r = PageRecord(1000, c.indicator, {12, 26, 9});
        CIndicatorParamDlg dlg;
        dlg.SetData(&r, 0);
        ASSERT_EQ(RunPage(dlg,
                          [&](HWND h) {
                              ::SetDlgItemText(h, 1121, c.fast);
                              ::SetDlgItemText(h, 1122, c.slow);
                              win32ui::ClickDlgItem(h, IDOK);
                          }),
                  IDOK)
            << c.indicator;
        dlg.GetData(&r);
        EXPECT_EQ(r.GetSubChart(kPageFreq, 0)->GetParam(0), std::atoi(c.fast)) << c.indicator;
        EXPECT_EQ(r.GetSubChart(kPageFreq, 0)->GetParam(1), c.expectSlow) << c.indicator;
    }
}

// The numbered choice shows an indicator first met in it with its defaults,
// not with what the pane's record remembers of it; only the indicators
// without defaults (1002, 1004, 1030, 2001) take the record's values.
TEST_F(IndicatorPages, ChoiceDialogStartsFromTheIndicatorsDefaults) {
    CKChartModeData r = PageRecord(1000, 1001, {7, 14});
    r.GetParamStore().SetParams(1005, 40, 2, 2, 2, "", 0, {0, 0, 0, 0});
    r.GetParamStore().SetParams(1004, 20, 30, 10, 2, "", 0, {0, 0, 0, 0});
    CIndicatorSelectDlg dlg;
    dlg.SetData(&r, 0);
    ASSERT_EQ(RunPage(dlg,
                      [&](HWND h) {
                          EXPECT_EQ(PageText(h, 1121), "7");
                          auto select = [&](int id) { PickIndicator(dlg, id); };
                          select(1005);
                          EXPECT_EQ(PageText(h, 1121), "26");
                          EXPECT_EQ(PageText(h, 1152), "") << "a row left is emptied";
                          EXPECT_EQ(PageText(h, 1199), "");
                          select(1004);
                          EXPECT_EQ(PageText(h, 1121), "20");
                          EXPECT_EQ(PageText(h, 1122), "30");
                          EXPECT_EQ(PageText(h, 1123), "10");
                          win32ui::ClickDlgItem(h, IDCANCEL);
                      }),
              IDCANCEL);
}

// The code group's label: 1157 in the parameter dialog (1155 names the
// indicator there), 1155 in the numbered choice; hidden on pages without a
// code.
TEST_F(IndicatorPages, CodeGroupLabelOfEachDialog) {
    std::string paramLabel;
    {
        CKChartModeData r = PageRecord(0, 39, {});
        CIndicatorParamDlg dlg;
        dlg.SetData(&r, 0);
        ASSERT_EQ(RunPage(dlg,
                          [&](HWND h) {
                              EXPECT_TRUE(PageVisible(h, 1157));
                              EXPECT_TRUE(PageVisible(h, 1125));
                              EXPECT_TRUE(PageVisible(h, 1156)) << "the code group's static";
                              paramLabel = PageText(h, 1157);
                              EXPECT_FALSE(paramLabel.empty());
                              EXPECT_FALSE(PageText(h, 1155).empty()) << "the indicator's name";
                              win32ui::ClickDlgItem(h, IDCANCEL);
                          }),
                  IDCANCEL);
    }
    CKChartModeData r = PageRecord(0, 39, {});
    CIndicatorSelectDlg dlg;
    dlg.SetData(&r, 0);
    ASSERT_EQ(RunPage(dlg,
                      [&](HWND h) {
                          EXPECT_TRUE(PageVisible(h, 1155));
                          EXPECT_EQ(PageText(h, 1155), paramLabel);
                          EXPECT_FALSE(PageText(h, 1158).empty()) << "the indicator's name";
                          PagePicture(h, "indicator-select-code.png");
                          const int pos = dlg.FindListPos(1005);
                          ASSERT_GE(pos, 0);
                          dlg.GetList().SetCurSel(pos);
                          dlg.OnSelChange();
                          EXPECT_FALSE(PageVisible(h, 1155));
                          EXPECT_FALSE(PageVisible(h, 1125));
                          EXPECT_FALSE(PageVisible(h, 1156));
                          win32ui::ClickDlgItem(h, IDCANCEL);
                      }),
              IDCANCEL);
}

// KDJ's page: three numbers and a fourth row of a check box alone; every
// check box, shown or not, carries its line flag, and OK keeps them.
TEST_F(IndicatorPages, KdjPageCarriesAllFourLineFlags) {
    CKChartModeData r = PageRecord(1000, 1030, {9, 3, 3, 2});
    auto* sub = r.GetSubChart(kPageFreq, 0);
    const BOOL flags[4] = {TRUE, FALSE, TRUE, FALSE};
    for (int i = 0; i < 4; ++i) sub->ShowLine(i, flags[i]);
    CIndicatorParamDlg dlg;
    dlg.SetData(&r, 0);
    ASSERT_EQ(RunPage(dlg,
                      [&](HWND h) {
                          for (int i = 0; i < 4; ++i) {
                              EXPECT_EQ(::IsDlgButtonChecked(h, 1198 + i) == BST_CHECKED, flags[i] != FALSE) << i;
                              EXPECT_EQ(PageVisible(h, 1198 + i), i == 3) << i;
                          }
                          EXPECT_EQ(PageText(h, 1201), StringOf(54490));
                          EXPECT_TRUE(PageVisible(h, 1178));
                          EXPECT_FALSE(PageVisible(h, 1188));
                          EXPECT_EQ(::IsDlgButtonChecked(h, 1179), static_cast<UINT>(BST_CHECKED));
                          win32ui::ClickDlgItem(h, 1201);
                          win32ui::ClickDlgItem(h, IDOK);
                      }),
              IDOK);
    dlg.GetData(&r);
    sub = r.GetSubChart(kPageFreq, 0);
    EXPECT_TRUE(sub->IsLineShown(0));
    EXPECT_FALSE(sub->IsLineShown(1));
    EXPECT_TRUE(sub->IsLineShown(2));
    EXPECT_TRUE(sub->IsLineShown(3));
    EXPECT_EQ(sub->GetParam(3), 2);
}

// The numbered choice without a settings record: an indicator that has no
// defaults of its own (1004) has no values to show, so its rows stay hidden
// instead of showing the values of the indicator shown before.
TEST_F(IndicatorPages, ChoiceDialogWithoutRecordHidesRowsItCannotFill) {
    CIndicatorSelectDlg dlg;
    dlg.SetData(nullptr, 0);
    ASSERT_EQ(RunPage(dlg,
                      [&](HWND h) {
                          PickIndicator(dlg, 1005);
                          EXPECT_TRUE(PageVisible(h, 1121));
                          EXPECT_EQ(PageText(h, 1121), "26");
                          PickIndicator(dlg, 1004);
                          for (int r = 0; r < 4; ++r) {
                              EXPECT_FALSE(PageVisible(h, 1151 + r)) << r;
                              EXPECT_FALSE(PageVisible(h, 1121 + r)) << r;
                              EXPECT_EQ(PageText(h, 1121 + r), "2") << r;
                          }
                          PagePicture(h, "indicator-select-unfilled.png");
                          // A page with defaults still fills after it.
                          PickIndicator(dlg, 1005);
                          EXPECT_TRUE(PageVisible(h, 1121));
                          EXPECT_EQ(PageText(h, 1121), "26");
                          win32ui::ClickDlgItem(h, IDCANCEL);
                      }),
              IDCANCEL);
}

// The numbered choice on a sub chart whose lines are all switched off: KDJ,
// which has no defaults of its own and nothing remembered in the record,
// takes the record's values for a sub chart of its own, so its check boxes
// show KDJ's line switches and not those of the indicator being edited.
TEST_F(IndicatorPages, ChoiceDialogFillsAPageWithoutDefaultsFromAFreshSubChart) {
    CKChartModeData r = PageRecord(1000, 1001, {6, 12});
    auto* sub = r.GetSubChart(kPageFreq, 0);
    for (int i = 0; i < 4; ++i) sub->ShowLine(i, FALSE);
    kchart::KChartSubChart expected;
    expected.SetIndicatorID(0, 1000);
    expected.SetIndicatorID(1, 1030);
    r.InitSubChartParams(kPageFreq, &expected);
    ASSERT_TRUE(expected.IsLineShown(0)) << "KDJ's own switches differ from the edited chart's";
    CIndicatorSelectDlg dlg;
    dlg.SetData(&r, 0);
    ASSERT_EQ(RunPage(dlg,
                      [&](HWND h) {
                          PickIndicator(dlg, 1030);
                          for (int i = 0; i < 4; ++i)
                              EXPECT_EQ(::IsDlgButtonChecked(h, 1198 + i) == BST_CHECKED, expected.IsLineShown(i) != FALSE)
                                  << i;
                          for (int i = 0; i < 3; ++i)
                              EXPECT_EQ(PageText(h, 1121 + i), std::to_string(expected.GetParam(i))) << i;
                          win32ui::ClickDlgItem(h, IDOK);
                      }),
              IDOK);
    dlg.GetData(&r);
    sub = r.GetSubChart(kPageFreq, 0);
    EXPECT_EQ(sub->GetIndicator(), 1030);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sub->IsLineShown(i), expected.IsLineShown(i)) << i;
}

// Indicator 1033 in the parameter dialog: rows 2 and 3 show their int value
// with two decimal places and give the int back unchanged.
TEST_F(IndicatorPages, ParameterDialogShowsDecimalRows) {
    CKChartModeData r = PageRecord(1000, 1033, {20, 200, 150, 3});
    CIndicatorParamDlg dlg;
    dlg.SetData(&r, 0);
    ASSERT_EQ(RunPage(dlg,
                      [&](HWND h) {
                          for (int r = 0; r < 4; ++r) EXPECT_TRUE(PageVisible(h, 1121 + r)) << r;
                          EXPECT_EQ(PageText(h, 1121), "20");
                          EXPECT_EQ(PageText(h, 1122), "2.00");
                          EXPECT_EQ(PageText(h, 1123), "1.50");
                          EXPECT_EQ(PageText(h, 1124), "3");
                          PagePicture(h, "indicator-param-1033.png");
                          win32ui::ClickDlgItem(h, IDOK);
                      }),
              IDOK);
    dlg.GetData(&r);
    const auto* sub = r.GetSubChart(kPageFreq, 0);
    EXPECT_EQ(sub->GetParam(1), 200);
    EXPECT_EQ(sub->GetParam(2), 150);
}

// The fourth row of 1002 and 1030 is a switch alone: it has no number, so
// OK saves 2 there, as in every row a page leaves; only KDJ's choice of J,
// when one of its buttons is on, takes that place.
TEST_F(IndicatorPages, SwitchRowIsSavedAsTwo) {
    struct Case {
        int indicator;
        int storedFourth;
        int savedFourth;
    } cases[] = {{1002, 7, 2}, {1030, 0, 2}, {1030, 1, 1}, {1030, 2, 2}};
    for (const Case& c : cases) {
        CKChartModeData r = PageRecord(1000, c.indicator, {9, 3, 3, c.storedFourth});
        CIndicatorParamDlg dlg;
        dlg.SetData(&r, 0);
        ASSERT_EQ(RunPage(dlg,
                          [&](HWND h) {
                              EXPECT_FALSE(PageVisible(h, 1124)) << c.indicator;
                              EXPECT_TRUE(PageVisible(h, 1201)) << c.indicator;
                              if (c.indicator == 1030 && c.storedFourth == 1) PagePicture(h, "indicator-param-1030.png");
                              win32ui::ClickDlgItem(h, IDOK);
                          }),
                  IDOK)
            << c.indicator;
        dlg.GetData(&r);
        const auto* sub = r.GetSubChart(kPageFreq, 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sub->GetParam(i), i == 0 ? 9 : 3) << c.indicator;
        EXPECT_EQ(sub->GetParam(3), c.savedFourth) << c.indicator << " stored " << c.storedFourth;
    }
}

// The pages of 2001 and of the compared symbol (37): 2001's four rows are a
// check box with its text and a spin box, no label; 37 shows the line or
// candles choice (pair B, not pair A) from its first number and a writable
// code edit, while a code page (38) has a read-only one and neither pair.
TEST_F(IndicatorPages, CheckRowsAndComparedSymbolPages) {
    {
        CKChartModeData r = PageRecord(2000, 2001, {5, 10, 20, 60});
        auto* sub = r.GetSubChart(kPageFreq, 0);
        const BOOL flags[4] = {TRUE, FALSE, TRUE, TRUE};
        for (int i = 0; i < 4; ++i) sub->ShowLine(i, flags[i]);
        const UINT texts[4] = {44077, 44078, 54479, 54480};
        CIndicatorParamDlg dlg;
        dlg.SetData(&r, 0);
        ASSERT_EQ(RunPage(dlg,
                          [&](HWND h) {
                              for (int i = 0; i < 4; ++i) {
                                  EXPECT_FALSE(PageVisible(h, 1151 + i)) << i;
                                  EXPECT_TRUE(PageVisible(h, 1198 + i)) << i;
                                  EXPECT_EQ(PageText(h, 1198 + i), StringOf(texts[i])) << i;
                                  EXPECT_EQ(::IsDlgButtonChecked(h, 1198 + i) == BST_CHECKED, flags[i] != FALSE) << i;
                                  EXPECT_TRUE(PageVisible(h, 1121 + i)) << i;
                              }
                              EXPECT_EQ(PageText(h, 1124), "60");
                              EXPECT_FALSE(PageVisible(h, 1178));
                              EXPECT_FALSE(PageVisible(h, 1188));
                              PagePicture(h, "indicator-param-2001.png");
                              ::SetDlgItemText(h, 1122, "0");
                              win32ui::ClickDlgItem(h, 1199);
                              win32ui::ClickDlgItem(h, IDOK);
                          }),
                  IDOK);
        dlg.GetData(&r);
        sub = r.GetSubChart(kPageFreq, 0);
        EXPECT_EQ(sub->GetParam(1), 0) << "0 is in 2001's range";
        EXPECT_TRUE(sub->IsLineShown(1));
    }
    struct Case {
        int indicator;
        int first;
        bool writable;
    } cases[] = {{37, 2, true}, {37, 1, true}, {38, 2, false}};
    for (const Case& c : cases) {
        CKChartModeData r = PageRecord(0, c.indicator, {c.first, 2, 2, 2});
        CIndicatorParamDlg dlg;
        dlg.SetData(&r, 0);
        ASSERT_EQ(RunPage(dlg,
                          [&](HWND h) {
                              const bool symbol = c.indicator == 37;
                              EXPECT_EQ(PageVisible(h, 1188), symbol) << c.indicator;
                              EXPECT_EQ(PageVisible(h, 1189), symbol) << c.indicator;
                              EXPECT_FALSE(PageVisible(h, 1178)) << c.indicator;
                              if (symbol) {
                                  EXPECT_EQ(::IsDlgButtonChecked(h, 1189) == BST_CHECKED, c.first == 2);
                                  EXPECT_EQ(::IsDlgButtonChecked(h, 1188) == BST_CHECKED, c.first != 2);
                              }
                              const LONG style = ::GetWindowLong(::GetDlgItem(h, 1125), GWL_STYLE);
                              EXPECT_EQ((style & ES_READONLY) == 0, c.writable) << c.indicator;
                              for (int i = 0; i < 4; ++i) EXPECT_FALSE(PageVisible(h, 1121 + i)) << i;
                              if (symbol && c.first == 2) PagePicture(h, "indicator-param-37.png");
                              win32ui::ClickDlgItem(h, IDCANCEL);
                          }),
                  IDCANCEL)
            << c.indicator;
    }
}
