// The K-line chart pane's keys, quick codes, area-layout commands, font
// commands, symbol search and symbol-list command, driven on a K-line pane
// of a page in the main frame (so the tool manager and the command routing
// are the real ones), and the numbered choice lists of the frequency and the
// chart kind.
#include "logged_in_session.h"
#include "app/doc/pagedoctemplate.h"
#include "app/doc/qvdoc.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "chart/chartcommand.h"
#include "chart/kchartmodedata.h"
#include "chart/tabasewnd.h"
#include "chart/tachartwnd.h"
#include "chart/taobj.h"
#include "chart/toolmgr.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "common/stock/quotecheck.h"
#include "common/stock/stockmgr.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "common/base/sysparam.h"
#include "pane_fixtures.h"
#include "main_frame_fixture.h"
#include "pane_test_env.h"
#include "panes/kchart/choicelistdlg.h"
#include "panes/kchart/indicatordlg.h"
#include "panes/kchart/kchartmodesheet.h"
#include "panes/kchart/kchartmodetooldlg.h"
#include "panes/kchart/kchartpanewnd.h"
#include "panes/tick/pane/tickmodetooldlg.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "qvsymbolui/qvsymbolui.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using sorvik::test::AskState;

class KChartKeys : public sorvik::test::MainFrameFixture {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    KChartKeys() : MainFrameFixture("Velmora\\KChartKeysTest", 13 * 3600) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainFrameFixture::SetUp());
        savedKeyBoard = g_pSysParam->GetKeyBoardType();
        ASSERT_NO_FATAL_FAILURE(OpenPage());
    }

    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        g_pSysParam->SetKeyBoardType(savedKeyBoard);
        MainFrameFixture::TearDown();
    }

    // A page of one area holding one K-line pane, opened in the main frame
    // and showing the day chart of 2330.TW.
    void OpenPage() {
        doc = OpenPageFile(OnePanePage(10, 900, 640), "kchart keys.xml");
        ASSERT_TRUE(doc) << qvGetErrText();
        view = dynamic_cast<CPageViewWnd*>(doc->GetViewWindow());
        ASSERT_TRUE(view);
        win32ui::PumpPendingMessages();
        frame = view->GetFrame(0);
        ASSERT_TRUE(frame);
        pane = dynamic_cast<CKChartPaneWnd*>(frame->GetActivePaneWnd());
        ASSERT_TRUE(pane);
        record = frame->GetActivePaneRecord();
        ASSERT_TRUE(record);
        // The pane starts again on settings of its symbol.
        auto* data = dynamic_cast<CKChartModeData*>(record->GetCurrentModeData());
        if (!data) {
            data = new CKChartModeData;
            record->AddModeData(data, 10);
        }
        data->SetInit(1);
        data->SetSymbol("2330.TW", TRUE, FALSE);
        data->Normalize();
        pane->InitialUpdate();
        CRect inside;
        pane->GetClientRect(&inside);
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(inside.Width(), inside.Height()));
        win32ui::PumpPendingMessages();
        chart = pane->GetChartWnd();
        ASSERT_TRUE(chart && chart->GetSafeHwnd());
        ASSERT_GT(chart->GetBarWidth(), 0);
    }

    CToolMgr* Tools() const { return main->GetToolMgr(); }
    void Command(UINT id) {
        main->SendMessage(WM_COMMAND, id, 0);
        win32ui::PumpPendingMessages();
    }
    CKChartModeData* Data() const { return pane->GetChartModeData(); }
    int Freq() const { return Data()->GetFreqType(); }
    int ShownSubCharts() const {
        int n = 0;
        for (int i = 0; i < CKChartModeData::kSubCount; ++i)
            if (Data()->IsSubChartShown(Freq(), i)) ++n;
        return n;
    }
    void Scheme(int type) {
        g_pSysParam->SetKeyBoardType(type);
        // The system parameters changed (session event 12).
        std::vector<char> event(80, 0);
        const int32_t number = 12;
        std::memcpy(event.data() + 72, &number, sizeof number);
        pane->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(event.data()));
    }
    // A key pressed in the pane, with Ctrl held when asked.
    void Key(UINT vk, bool ctrl = false) {
        if (ctrl) win32ui::SimulateKey(pane->m_hWnd, VK_CONTROL, true);
        pane->SendMessage(WM_KEYDOWN, vk, 1);
        if (ctrl) win32ui::SimulateKey(pane->m_hWnd, VK_CONTROL, false);
        win32ui::PumpPendingMessages();
    }
    // Every modal dialog is noted by its template and cancelled, unless
    // `respond` says otherwise.
    void Dialogs(std::function<void(const win32ui::DialogEvent&)> respond = nullptr) {
        win32ui::SetDialogResponder([this, respond](const win32ui::DialogEvent& ev) {
            shown.push_back(ev.templateId);
            if (respond) respond(ev);
            else win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
    }

    std::vector<UINT> shown;
    int savedKeyBoard = 0;

    CqvDoc* doc = nullptr;
    CPageViewWnd* view = nullptr;
    CPaneFrame* frame = nullptr;
    CKChartPaneWnd* pane = nullptr;
    CPaneRecord* record = nullptr;
    CTABaseWnd* chart = nullptr;
};


} // namespace

// Keys a drawing tool gets on the close-line chart: the paging, right and
// menu keys always become the unused key; A, Q, numeric 1 and F2 only while
// a tool tracks or Ctrl is held; nothing changes on other charts or without
// a chart window.
TEST(KChartKeyMap, MapKeyForChart) {
    struct Case {
        UINT key;
        int type;
        BOOL chart;
        BOOL held;
        UINT want;
    };
    const Case cases[] = {
        {VK_PRIOR, 0, TRUE, FALSE, 0x5B},  {VK_NEXT, 0, TRUE, FALSE, 0x5B},  {VK_RIGHT, 0, TRUE, FALSE, 0x5B},
        {VK_APPS, 0, TRUE, FALSE, 0x5B},   {'A', 0, TRUE, FALSE, 'A'},        {'A', 0, TRUE, TRUE, 0x5B},
        {'Q', 0, TRUE, TRUE, 0x5B},        {VK_NUMPAD1, 0, TRUE, TRUE, 0x5B}, {VK_F2, 0, TRUE, TRUE, 0x5B},
        {VK_F2, 0, TRUE, FALSE, VK_F2},    {VK_LEFT, 0, TRUE, TRUE, VK_LEFT}, {VK_PRIOR, 1, TRUE, TRUE, VK_PRIOR},
        {VK_RIGHT, 0, FALSE, TRUE, VK_RIGHT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKChartPaneWnd::MapKeyForChart(c.key, c.type, c.chart, c.held), c.want)
            << c.key << " type " << c.type << " chart " << c.chart << " held " << c.held;
}

// Quick-code numbers to chart commands: the dialogs, the switches, the
// inspector, the drawing tools of the main frame; 29 and 30 only in the "/"
// variant; a number without a command gives the empty one.
TEST(KChartQuickCodes, NumbersMakeTheirCommands) {
    struct Case {
        int number;
        int variant;
        const std::type_info& type;
        int id;
    };
    const Case cases[] = {
        {0, 0, typeid(CFreqChoiceCommand), 0},        {1, 1, typeid(CChartTypeChoiceCommand), 0},
        {2, 0, typeid(CSubChartIndicatorCommand), 0}, {3, 1, typeid(CSubChartParamCommand), 0},
        {4, 0, typeid(CAddSubChartCommand), 0},       {5, 0, typeid(CRemoveSubChartCommand), 0},
        {6, 0, typeid(CToggleGridCommand), 0},        {7, 1, typeid(CToggleHighLowCommand), 0},
        {8, 0, typeid(CInspectorCommand), 0},         {9, 0, typeid(CFrameChartCommand), 7150},
        {10, 0, typeid(CFrameChartCommand), 7151},    {11, 1, typeid(CFrameChartCommand), 7162},
        {12, 0, typeid(CFrameChartCommand), 7152},    {21, 0, typeid(CFrameChartCommand), 7161},
        {22, 0, typeid(CFrameChartCommand), 7163},    {23, 0, typeid(CFrameChartCommand), 7164},
        {28, 1, typeid(CFrameChartCommand), 7169},    {31, 0, typeid(CFrameChartCommand), 7170},
        {29, 1, typeid(CToggleOverlaysCommand), 0},   {29, 0, typeid(CNullChartCommand), 0},
        {30, 1, typeid(CPostCommand), 8995},          {30, 0, typeid(CNullChartCommand), 0},
        {32, 0, typeid(CNullChartCommand), 0},        {-1, 1, typeid(CNullChartCommand), 0},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<CChartCommand> command = CKChartPaneWnd::MakeQuickCommand(c.number, c.variant);
        ASSERT_TRUE(command) << c.number;
        const CChartCommand& ref = *command;
        EXPECT_EQ(typeid(ref), c.type) << c.number << " variant " << c.variant;
        if (auto* frame = dynamic_cast<CFrameChartCommand*>(command.get())) {
            EXPECT_EQ(frame->GetCommandId(), c.id);
        }
        if (auto* post = dynamic_cast<CPostCommand*>(command.get())) {
            EXPECT_EQ(post->GetCommandId(), c.id);
        }
    }
}

// The second keyboard scheme without a drawing tool: Ctrl with D, M, F3, F4
// and F10 and the plain F3 turn the chart's switches over, each once.
TEST_F(KChartKeys, SchemeOneSwitches) {
    Scheme(1);
    Tools()->SetCurrentTool(0);
    struct Case {
        UINT key;
        bool ctrl;
        const char* what;
        std::function<int()> value;
    };
    const Case cases[] = {
        {'D', true, "bar marks", [this] { return Data()->ShowBarFlag() ? 1 : 0; }},
        {'M', true, "moving averages", [this] { return Data()->ShowMAOverlays() ? 1 : 0; }},
        {VK_F3, true, "grid", [this] { return Data()->GetShowGrid(); }},
        {VK_F4, true, "highest and lowest", [this] { return Data()->GetShowHighLowPrice(); }},
        {VK_F10, true, "price axis", [this] { return Data()->ShowPriceAxis() ? 1 : 0; }},
        {VK_F3, false, "main chart indicators", [this] { return Data()->ShowOverlays() ? 1 : 0; }},
    };
    for (const Case& c : cases) {
        const int before = c.value();
        Key(c.key, c.ctrl);
        EXPECT_EQ(c.value(), before ? 0 : 1) << c.what;
        Key(c.key, c.ctrl);
        EXPECT_EQ(c.value(), before) << c.what;
    }
    EXPECT_EQ(Data()->GetShowGrid(), 1) << "Ctrl+F3 is not the plain F3";
}

// The keys of the second scheme that open a dialog: F7 adds a sub chart
// (indicator choice), F8 and F12 edit the selected one, * picks the
// frequency, F6 searches a symbol; Cancel changes nothing.
TEST_F(KChartKeys, SchemeOneDialogs) {
    Scheme(1);
    Tools()->SetCurrentTool(0);
    Data()->SetSelectedArea(1);
    struct Case {
        UINT key;
        UINT dialog;
    };
    const Case cases[] = {{VK_F7, CIndicatorSelectDlg::kTemplate}, {VK_F8, CIndicatorSelectDlg::kTemplate},
                          {VK_F12, CIndicatorParamDlg::kTemplate}, {VK_MULTIPLY, CChoiceListDlg::kTemplate},
                          {VK_F6, qvsymbolui::kSearchDialog}};
    const int subs = ShownSubCharts();
    const int freq = Freq();
    Dialogs();
    for (const Case& c : cases) {
        shown.clear();
        Key(c.key);
        ASSERT_EQ(shown.size(), 1u) << c.key;
        EXPECT_EQ(shown[0], c.dialog) << c.key;
    }
    EXPECT_EQ(ShownSubCharts(), subs);
    EXPECT_EQ(Freq(), freq);
}

// F9 keeps the maximised area in the record: a view built anew (a symbol
// or a setting applied) still shows it maximised, and once it is undone the
// main chart comes back in its own kind.
TEST_F(KChartKeys, MaximisedAreaOutlivesARebuiltView) {
    Scheme(1);
    const int type = pane->GetChartViewSettings()->GetMainChartType();
    ASSERT_NE(type, 5);
    Data()->SetSelectedArea(0);
    pane->FillViewSettings();
    Key(VK_F9);
    ASSERT_EQ(pane->GetChartViewSettings()->maximized, 0);
    EXPECT_TRUE(Data()->IsAreaMaximized(Freq()));
    EXPECT_EQ(Data()->GetMainSettings(Freq())->GetAreaState(), kchart::kAreaMaximized);
    pane->FillViewSettings();
    EXPECT_EQ(pane->GetChartViewSettings()->maximized, 0) << "the main chart stays maximised";
    Key(VK_F9);
    EXPECT_EQ(pane->GetChartViewSettings()->maximized, -1);
    EXPECT_FALSE(Data()->IsAreaMaximized(Freq()));

    // The first shown sub chart maximised: the main chart's place is hidden
    // while it is, and back with its kind afterwards.
    int first = -1;
    for (int i = 0; i < 5 && first < 0; ++i)
        if (Data()->IsSubChartShown(Freq(), i)) first = i;
    ASSERT_GE(first, 0);
    Data()->SetSelectedArea(1);
    pane->FillViewSettings();
    const size_t subs = pane->GetChartViewSettings()->chart.subs.size();
    Key(VK_F9);
    ASSERT_EQ(pane->GetChartViewSettings()->maximized, 1 + first);
    EXPECT_EQ(Data()->GetSubChart(Freq(), first)->GetAreaState(), kchart::kAreaMaximized);
    EXPECT_EQ(Data()->GetMainSettings(Freq())->GetAreaState(), kchart::kAreaHidden);
    pane->FillViewSettings();
    EXPECT_EQ(pane->GetChartViewSettings()->maximized, 1 + first);
    auto picture = [this](const char* name) {
        const char* dir = std::getenv("SORVIK_PICS");
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(dir) + "/" + name).c_str()));
    };
    picture("kchart_sub_maximised.png");
    Key(VK_F9);
    EXPECT_EQ(pane->GetChartViewSettings()->maximized, -1);
    EXPECT_FALSE(Data()->IsAreaMaximized(Freq()));
    EXPECT_EQ(pane->GetChartViewSettings()->GetMainChartType(), type);
    EXPECT_TRUE(pane->GetChartViewSettings()->IsMainChartShown());
    EXPECT_EQ(pane->GetChartViewSettings()->chart.subs.size(), subs) << "every sub chart is back";
    picture("kchart_sub_restored.png");
}

// Bar width, maximising, the inspector and the watch list in the second
// scheme; the same Ctrl+Left widens the bars in the first scheme and
// scrolls in the second.
TEST_F(KChartKeys, SchemeKeysActOnTheChart) {
    Scheme(1);
    Tools()->SetCurrentTool(0);
    Data()->SetStatusIdx(5);
    pane->SendMessage(WM_COMMAND, 8554, 0);
    const int width = Data()->GetStatusIdx();
    Key(VK_ADD);
    EXPECT_NE(Data()->GetStatusIdx(), width) << "+ widens the bars";
    Key(VK_HOME, true);
    EXPECT_EQ(Data()->GetStatusIdx(), width) << "Ctrl+Home: the default width";
    Key(VK_LEFT, true);
    EXPECT_EQ(Data()->GetStatusIdx(), width) << "Ctrl+Left scrolls in the second scheme";

    Data()->SetSelectedArea(0);
    pane->FillViewSettings();
    Key(VK_F9);
    EXPECT_EQ(pane->GetChartViewSettings()->maximized, 0) << "F9 maximises the main chart";
    Key(VK_F9);
    EXPECT_EQ(pane->GetChartViewSettings()->maximized, -1);

    Key(VK_F2);
    EXPECT_EQ(Tools()->GetCurrentToolID(), CToolMgr::kInspector);
    Key(VK_F2);
    EXPECT_EQ(Tools()->GetCurrentToolID(), 0);
    // The inspector command works at once on the pane's tool manager: from
    // a drawing tool to the inspector, then to no tool (not the one before).
    // The pane's record keeps the tool, as after the frame's tool command.
    Tools()->SetCurrentTool(CToolMgr::kTrend);
    CInspectorCommand().Execute(pane);
    EXPECT_EQ(Tools()->GetCurrentToolID(), CToolMgr::kInspector);
    ASSERT_NE(pane->GetPaneRecord(), nullptr);
    EXPECT_EQ(pane->GetPaneRecord()->GetCurrentToolId(), CToolMgr::kInspector);
    CInspectorCommand().Execute(pane);
    EXPECT_EQ(Tools()->GetCurrentToolID(), 0);
    EXPECT_EQ(pane->GetPaneRecord()->GetCurrentToolId(), 0);

    const std::vector<CString> symbols = pane->GetWatchListSymbols();
    if (symbols.size() > 1) {
        CString before;
        Data()->GetSymbol(before);
        Key(VK_NEXT);
        CString after;
        Data()->GetSymbol(after);
        EXPECT_EQ(std::string(after.GetString()),
                  std::string(CKChartPaneWnd::NeighbourOf(symbols, before, TRUE).GetString()));
        const CString next = after;
        Key(VK_PRIOR);
        Data()->GetSymbol(after);
        EXPECT_EQ(std::string(after.GetString()),
                  std::string(CKChartPaneWnd::NeighbourOf(symbols, next, FALSE).GetString()));
    }

    Scheme(0);
    Key(VK_LEFT, true);
    EXPECT_NE(Data()->GetStatusIdx(), width) << "Ctrl+Left widens the bars in the first scheme";
    Key(VK_HOME);
    EXPECT_EQ(Data()->GetStatusIdx(), width) << "Home: the default width";
}

// A key typed on the chart window (which holds the focus after a click)
// reaches the pane once: Ctrl+F3 through the page's hot keys in the second
// scheme, Ctrl+Left through the pane's own handler in the first.
TEST_F(KChartKeys, KeysOnTheChartWindowReachThePane) {
    Tools()->SetCurrentTool(0);
    auto press = [this](UINT vk) {
        chart->SetFocus();
        win32ui::SimulateKey(chart->m_hWnd, VK_CONTROL, true, MK_CONTROL);
        win32ui::SimulateKey(chart->m_hWnd, vk, true, MK_CONTROL);
        win32ui::SimulateKey(chart->m_hWnd, vk, false, MK_CONTROL);
        win32ui::SimulateKey(chart->m_hWnd, VK_CONTROL, false);
        win32ui::PumpPendingMessages();
    };
    Scheme(1);
    const int overlays = Data()->ShowOverlays() ? 1 : 0;
    const int grid = Data()->GetShowGrid();
    press(VK_F3);
    EXPECT_EQ(Data()->GetShowGrid(), grid ? 0 : 1) << "Ctrl+F3";
    EXPECT_EQ(Data()->ShowOverlays() ? 1 : 0, overlays);

    Scheme(0);
    Data()->SetStatusIdx(5);
    pane->SendMessage(WM_COMMAND, 8554, 0);
    const int width = Data()->GetStatusIdx();
    press(VK_LEFT);
    EXPECT_NE(Data()->GetStatusIdx(), width) << "Ctrl+Left widens the bars";
}

// The chart window's own scroll and area keys reach the pane's chart
// commands: Right scrolls a bar, Enter selects the next area.
TEST_F(KChartKeys, ChartWindowScrollAndAreaKeysRunTheCommands) {
    Tools()->SetCurrentTool(0);
    Scheme(0);
    auto press = [this](UINT vk) {
        chart->SetFocus();
        win32ui::SimulateKey(chart->m_hWnd, vk, true);
        win32ui::SimulateKey(chart->m_hWnd, vk, false);
        win32ui::PumpPendingMessages();
    };
    auto* ta = dynamic_cast<CTAChartWnd*>(chart);
    ASSERT_NE(ta, nullptr);
    ASSERT_TRUE(pane->ScrollChart(-20));
    const int first = ta->GetFirst();
    press(VK_RIGHT);
    EXPECT_EQ(ta->GetFirst(), first + 1);
    Data()->SetSelectedArea(0);
    pane->FillViewSettings();
    press(VK_RETURN);
    EXPECT_EQ(pane->GetChartViewSettings()->selectedArea, 1);
}

// Alt+F5 switches the price scale between plain and logarithmic.
TEST_F(KChartKeys, AltF5SwitchesThePriceScale) {
    Tools()->SetCurrentTool(0);
    const int coord = Data()->GetCoord();
    pane->SendMessage(WM_SYSKEYDOWN, VK_F5, MAKELPARAM(1, KF_ALTDOWN));
    EXPECT_EQ(Data()->GetCoord(), coord == 1 ? 2 : 1);
    EXPECT_EQ(pane->GetChartViewSettings()->coord, Data()->GetCoord());
    pane->SendMessage(WM_SYSKEYDOWN, VK_F5, MAKELPARAM(1, KF_ALTDOWN));
    EXPECT_EQ(Data()->GetCoord(), coord == 1 ? 1 : 2);

    // The shown frequency's scale decides the scale of every frequency.
    const int shown = Data()->GetFreqType();
    const int other = shown == 9 ? 8 : 9;
    struct Case { int shown, other, after; };
    for (const Case& c : {Case{1, 2, 2}, Case{2, 1, 1}}) {
        Data()->GetMainSettings(shown)->SetCoord(c.shown);
        Data()->GetMainSettings(other)->SetCoord(c.other);
        pane->SendMessage(WM_SYSKEYDOWN, VK_F5, MAKELPARAM(1, KF_ALTDOWN));
        EXPECT_EQ(Data()->GetMainSettings(shown)->GetCoord(), c.after) << c.shown << " " << c.other;
        EXPECT_EQ(Data()->GetMainSettings(other)->GetCoord(), c.after) << c.shown << " " << c.other;
    }
}

// The highest-and-lowest marks (8989) switch on the bar kinds that have
// them; the point-and-figure chart (3) and the three-line break (6) keep
// theirs as they are.
TEST_F(KChartKeys, TheHighLowCommandSkipsTheKindsWithoutMarks) {
    const struct {
        int type;
        bool switches;
    } cases[] = {{1, true}, {3, false}, {6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Data()->SetMainChartType(c.type);
        const int before = Data()->GetShowHighLowPrice();
        pane->SendMessage(WM_COMMAND, 8989, 0);
        EXPECT_EQ(Data()->GetShowHighLowPrice() != before, c.switches);
    }
    Data()->SetMainChartType(1);
}

// Quick codes typed into the page: each variant knows only its own codes;
// a change of the keyboard type takes effect with the system-parameter
// event; "/23" exists only in the "/" variant.
TEST_F(KChartKeys, QuickCodesRunTheirCommands) {
    // Before the first code the pane's action is the empty command.
    EXPECT_NE(dynamic_cast<CNullChartCommand*>(pane->GetQuickCommand()), nullptr);
    Scheme(0);
    const int grid = Data()->GetShowGrid();
    EXPECT_TRUE(view->OnSymbolEntry("*09", FALSE));
    EXPECT_EQ(Data()->GetShowGrid(), grid ? 0 : 1);
    EXPECT_FALSE(pane->RunQuickCode("/09"));
    EXPECT_FALSE(pane->RunQuickCode("*23"));
    EXPECT_FALSE(pane->RunQuickCode("*06"));

    Scheme(1);
    EXPECT_FALSE(pane->RunQuickCode("*09"));
    const BOOL overlays = Data()->ShowOverlays();
    EXPECT_TRUE(view->OnSymbolEntry("/23", FALSE));
    EXPECT_NE(Data()->ShowOverlays(), overlays);
    EXPECT_NE(dynamic_cast<CToggleOverlaysCommand*>(pane->GetQuickCommand()), nullptr);

    Dialogs();
    EXPECT_TRUE(pane->RunQuickCode("/01"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], CChoiceListDlg::kTemplate);
    shown.clear();
    EXPECT_TRUE(pane->RunQuickCode("/26"));
    win32ui::PumpPendingMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], qvsymbolui::kSearchDialog);

    EXPECT_TRUE(pane->RunQuickCode("/08"));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Tools()->GetCurrentToolID(), CToolMgr::kInspector);
    EXPECT_TRUE(pane->RunQuickCode("/84"));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Tools()->GetCurrentToolID(), 0);
}

// The main frame's area-layout commands reach the active K-line pane:
// 9242 the K-line chart alone, 9243-9248 one to six sub charts, 9249 and
// 9250 six too; 9251 the price scale; 9252 the adjusted day chart and back.
TEST_F(KChartKeys, AreaLayoutCommands) {
    struct Case {
        UINT id;
        int subs;
    };
    const Case cases[] = {{9242, 0}, {9243, 1}, {9245, 3}, {9248, 6}, {9249, 6}, {9250, 6}, {9244, 2}};
    for (const Case& c : cases) {
        Data()->SetSelectedArea(1);
        Command(c.id);
        EXPECT_EQ(ShownSubCharts(), c.subs) << c.id;
        EXPECT_EQ(Data()->GetMainChartType(Freq()), 1) << c.id;
        EXPECT_EQ(Data()->GetSelectedArea(), 0) << c.id;
    }
    const int coord = Data()->GetCoord();
    Command(9251);
    EXPECT_NE(Data()->GetCoord(), coord);
    ASSERT_EQ(Freq(), 8);
    Command(9252);
    EXPECT_EQ(Freq(), 11);
    Command(9252);
    EXPECT_EQ(Freq(), 8);
    EXPECT_FALSE(pane->RunCommandId(9253));
}

// The right-click menu offers the fixed area layouts, the price scale and
// the adjusted-price switch in both editions; a chosen layout comes back
// through the main frame to the pane, and the items' states follow the chart.
TEST_F(KChartKeys, ContextMenuOffersTheAreaLayouts) {
    for (auto edition : {sorvik::res::Edition::Simplified, sorvik::res::Edition::Traditional}) {
        sorvik::res::SelectEdition(edition);
        CMenu menu;
        ASSERT_TRUE(pane->BuildContextMenu(&menu));
        CMenu* items = menu.GetSubMenu(0);
        ASSERT_NE(items, nullptr);
        for (UINT id : {9242u, 9243u, 9244u, 9245u, 9246u, 9247u, 9248u, 9251u, 9252u}) {
            CString text;
            EXPECT_GT(items->GetMenuString(id, text, MF_BYCOMMAND), 0) << id;
        }
    }
    ASSERT_EQ(Freq(), 8);
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) { return 9244; });
    RECT r{};
    chart->GetChartAreaRect(0, &r);
    CPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    chart->ClientToScreen(&at);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(at.x, at.y));
    win32ui::PumpPendingMessages();
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(ShownSubCharts(), 2);
    EXPECT_EQ(Data()->GetMainChartType(Freq()), 1);

    EXPECT_EQ(AskState(main, 9244).enabled, 1);
    Data()->SetCoord(1);
    EXPECT_EQ(AskState(main, 9251).checked, 0);
    Data()->SetCoord(2);
    EXPECT_EQ(AskState(main, 9251).checked, 1);
    EXPECT_EQ(AskState(main, 9252).enabled, 1) << "the day chart has its adjusted form";
    Data()->SetFreq(14);
    EXPECT_EQ(AskState(main, 9252).enabled, 0) << "no adjusted form of this frequency";
    Data()->SetFreq(8);
}

// The font commands change the record's size one step and back to the
// system default.
TEST_F(KChartKeys, FontCommands) {
    Data()->SetFontSize(g_pSysParam->m_defaultFont);
    const int size = Data()->GetFontSize();
    const int text = pane->GetChartViewSettings()->textHeight;
    Command(6105);
    EXPECT_GT(Data()->GetFontSize(), size);
    EXPECT_GT(pane->GetChartViewSettings()->textHeight, text) << "the chart's texts grow";
    Command(6107);
    EXPECT_EQ(Data()->GetFontSize(), size);
    EXPECT_EQ(pane->GetChartViewSettings()->textHeight, text);
    Command(6106);
    EXPECT_LT(Data()->GetFontSize(), size);
    EXPECT_LT(pane->GetChartViewSettings()->textHeight, text);
}

// The symbol search (8995) takes the chosen symbol; Cancel keeps the old
// one. The symbol-list command (6118, 6123) opens the list dialog for the
// pane's symbol and adds it to the chosen list.
TEST_F(KChartKeys, SymbolSearchAndAddToList) {
    Dialogs([](const win32ui::DialogEvent& ev) {
        ::SetDlgItemText(ev.hDlg, qvsymbolui::kSearchEdit, "2317");
        win32ui::PumpPendingMessages();
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    Command(8995);
    CString symbol;
    Data()->GetSymbol(symbol);
    EXPECT_EQ(std::string(symbol.GetString()), "2317.TW");
    Dialogs();
    Command(8995);
    Data()->GetSymbol(symbol);
    EXPECT_EQ(std::string(symbol.GetString()), "2317.TW");

    CQVSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr();
    ASSERT_TRUE(lists);
    if (lists->GetQVSymbolListCount(LISTTYPE_USER) == 0) {
        ASSERT_TRUE(lists->AddSymbolList("U1", LISTTYPE_USER, "list one", "2330.TW", 0));
    }
    QVSymbolListInfo info{};
    ASSERT_TRUE(lists->GetQVSymbolListInfo(0, &info, LISTTYPE_USER));
    const std::string listId(info.id, strnlen(info.id, sizeof info.id));
    for (UINT id : {6118u, 6123u}) {
        shown.clear();
        Dialogs([](const win32ui::DialogEvent& ev) {
            ::SendDlgItemMessage(ev.hDlg, qvsymbolui::kAddList, LB_SETCURSEL, 0, 0);
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
        });
        Command(id);
        ASSERT_EQ(shown.size(), 1u) << id;
        EXPECT_EQ(shown[0], qvsymbolui::kAddDialog);
    }
    CString held;
    ASSERT_TRUE(lists->GetSymbolList(listId.c_str(), held, LISTTYPE_USER));
    EXPECT_NE(std::string(held.GetString()).find("2317"), std::string::npos) << held.GetString();
}

// The frequency list shows the 22 frequencies numbered in menu order with
// the shown one selected; the kind list shows the kinds 0, 1, 2, 3, 4, 6,
// 5. Picking an item and OK puts it on the pane.
TEST_F(KChartKeys, ChoiceListsPutTheChoiceOnThePane) {
    std::vector<CString> items;
    char pick = '2';
    Dialogs([&](const win32ui::DialogEvent& ev) {
        auto* dlg = dynamic_cast<CChoiceListDlg*>(ev.dialog);
        ASSERT_TRUE(dlg);
        CIndicatorListBox& list = dlg->GetList();
        items.clear();
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            items.push_back(text);
        }
        list.TypeChar(static_cast<UINT>(pick));
        win32ui::PumpPendingMessages();
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    CFreqChoiceCommand().Execute(pane);
    ASSERT_EQ(items.size(), 22u);
    EXPECT_EQ(std::string(items[2].GetString()).substr(0, 5), "3    ");
    CFreqIterator second = CFreqIterator::Begin();
    ++second;
    EXPECT_EQ(Freq(), *second);

    pick = '7';
    CChartTypeChoiceCommand().Execute(pane);
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(Data()->GetMainChartType(Freq()), 5) << "the seventh item hides the main chart";
    EXPECT_EQ(Data()->GetSelectedArea(), 0);
    EXPECT_EQ(CChartTypeChoiceProvider::TypeAt(6), 5);
    EXPECT_EQ(CChartTypeChoiceProvider::TypeAt(5), 6);
    EXPECT_EQ(CChartTypeChoiceProvider::PositionOf(9), 1);
}

// A short choice shrinks the list to its items and one empty line; its
// frame follows, and OK, Cancel and the dialog's foot move up by what the
// list lost. A long choice keeps the template's size, as does a dialog
// without a provider, which shows an empty list under an empty caption.
TEST_F(KChartKeys, ChoiceListFitsItsItems) {
    struct Shape {
        CRect self, list, frame, ok, cancel;
        int count = -1;
        int itemHeight = 0;
        std::string caption;
    };
    Shape shape;
    UINT close = IDOK;
    Dialogs([&](const win32ui::DialogEvent& ev) {
        auto* dlg = dynamic_cast<CChoiceListDlg*>(ev.dialog);
        ASSERT_TRUE(dlg);
        auto rectOf = [&](CWnd* w) {
            CRect r;
            if (w) {
                w->GetWindowRect(&r);
                dlg->ScreenToClient(&r);
            }
            return r;
        };
        dlg->GetWindowRect(&shape.self);
        shape.list = rectOf(&dlg->GetList());
        shape.frame = rectOf(dlg->GetDlgItem(CChoiceListDlg::kFrameId));
        shape.ok = rectOf(dlg->GetDlgItem(IDOK));
        shape.cancel = rectOf(dlg->GetDlgItem(IDCANCEL));
        shape.count = dlg->GetList().GetCount();
        shape.itemHeight = shape.count > 0 ? dlg->GetList().GetItemHeight(0) : 0;
        CString caption;
        dlg->GetWindowText(caption);
        shape.caption = caption.GetString();
        win32ui::ClickDlgItem(ev.hDlg, close);
    });
    CChoiceListDlg bare(pane);
    EXPECT_EQ(bare.DoModal(), IDOK);
    const Shape plain = shape;
    EXPECT_EQ(plain.count, 0);
    EXPECT_TRUE(plain.caption.empty());
    ASSERT_GT(plain.list.Height(), 0);

    close = IDCANCEL;
    CChartTypeChoiceCommand().Execute(pane);
    const Shape kinds = shape;
    ASSERT_EQ(kinds.count, 7);
    EXPECT_FALSE(kinds.caption.empty());
    EXPECT_EQ(kinds.list.Height(), 8 * kinds.itemHeight);
    const int lost = plain.list.Height() - kinds.list.Height();
    EXPECT_GT(lost, 0);
    EXPECT_EQ(kinds.list.TopLeft(), plain.list.TopLeft());
    EXPECT_EQ(kinds.list.Width(), plain.list.Width());
    EXPECT_EQ(kinds.frame.TopLeft(), plain.frame.TopLeft());
    EXPECT_EQ(kinds.frame.Height(), plain.frame.Height() - lost);
    EXPECT_EQ(kinds.ok, CRect(plain.ok.left, plain.ok.top - lost, plain.ok.right, plain.ok.bottom - lost));
    EXPECT_EQ(kinds.cancel,
              CRect(plain.cancel.left, plain.cancel.top - lost, plain.cancel.right, plain.cancel.bottom - lost));
    EXPECT_EQ(kinds.self.Width(), plain.self.Width());
    EXPECT_EQ(kinds.self.Height(), plain.self.Height() - lost);

    CFreqChoiceCommand().Execute(pane);
    const Shape freqs = shape;
    ASSERT_EQ(freqs.count, 22);
    EXPECT_LE(freqs.list.Height(), 25 * freqs.itemHeight) << "the frequencies do not fit with three lines to spare";
    EXPECT_EQ(freqs.list, plain.list);
    EXPECT_EQ(freqs.frame, plain.frame);
    EXPECT_EQ(freqs.ok, plain.ok);
    EXPECT_EQ(freqs.self.Size(), plain.self.Size());
}

// Pictures of the windows the keys and commands open, in both editions
// (written when SORVIK_PICS_DIR names a folder): the two choice lists, the
// symbol search and the symbol-list dialog.
TEST_F(KChartKeys, PicturesOfTheOpenedWindows) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "no picture folder";
    std::filesystem::create_directories(dir);
    CQVSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr();
    if (lists->GetQVSymbolListCount(LISTTYPE_USER) == 0) {
        ASSERT_TRUE(lists->AddSymbolList("U1", LISTTYPE_USER, "list one", "2330.TW", 0));
    }
    Scheme(1);
    Tools()->SetCurrentTool(0);
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const std::string tag = edition == sorvik::res::Edition::Traditional ? "tw" : "cn";
        std::string name;
        Dialogs([&](const win32ui::DialogEvent& ev) {
            win32ui::PumpPendingMessages();
            EXPECT_TRUE(win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/" + name + "_" + tag + ".png").c_str()));
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        name = "kchart_freq_choice";
        Key(VK_MULTIPLY);
        name = "kchart_type_choice";
        EXPECT_TRUE(pane->RunQuickCode("/01"));
        name = "kchart_symbol_search";
        Key(VK_F6);
        name = "kchart_add_to_list";
        Command(6118);
        EXPECT_EQ(shown.size(), 4u);
        shown.clear();
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    // The chart at the largest and the smallest font.
    for (const char* name : {"kchart_font_largest", "kchart_font_smallest"}) {
        for (int i = 0; i < 20; ++i) Command(name[12] == 'l' ? 6105 : 6106);
        EXPECT_EQ(pane->GetChartViewSettings()->textHeight, name[12] == 'l' ? 13 : 9) << Data()->GetFontSize();
        chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(view->m_hWnd, (std::string(dir) + "/" + name + ".png").c_str()));
    }
}

// The pane's menu button (8563) offers the symbol search, the symbol-list
// command and the three font commands in both editions; chosen there, they
// act on the pane.
TEST_F(KChartKeys, PaneMenuOffersFontAndSymbolCommands) {
    std::function<bool(CMenu*, UINT)> has = [&](CMenu* m, UINT id) {
        for (int i = 0; m && i < m->GetMenuItemCount(); ++i) {
            if (m->GetMenuItemID(i) == id) return true;
            if (has(m->GetSubMenu(i), id)) return true;
        }
        return false;
    };
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(25286));
        for (UINT id : {8995u, 6118u, 6105u, 6106u, 6107u}) EXPECT_TRUE(has(&menu, id)) << id;
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);

    Data()->SetFontSize(g_pSysParam->m_defaultFont);
    const int size = Data()->GetFontSize();
    int choose = 6105;
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        if (dir && *dir && popup && popup->GetSafeHwnd()) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(), (std::string(dir) + "/kchart_pane_menu.png").c_str()));
        }
        return choose;
    });
    pane->SendMessage(WM_COMMAND, 8563, 0);
    win32ui::PumpPendingMessages();
    EXPECT_GT(Data()->GetFontSize(), size);
    choose = 8995;
    Dialogs();
    pane->SendMessage(WM_COMMAND, 8563, 0);
    win32ui::PumpPendingMessages();
    xtpkit::SetPopupBarResponder(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], qvsymbolui::kSearchDialog);
}

// The chart's context menu is the main frame's: a command chosen there goes
// to the frame and comes back to the pane by the frame's routing.
TEST_F(KChartKeys, TheContextMenusCommandsComeBackThroughTheMainFrame) {
    UINT choose = 7502;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) { return static_cast<int>(choose); });
    RECT r{};
    chart->GetChartAreaRect(0, &r);
    CPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    chart->ClientToScreen(&at);
    const int title = Data()->GetShowTitle();
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(at.x, at.y));
    win32ui::PumpPendingMessages();
    EXPECT_NE(Data()->GetShowTitle(), title);
    // A frequency of the menu's list (the week).
    const int freq = Data()->GetFreqType();
    choose = freq == 9 ? 8595 : 8596;
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(at.x, at.y));
    win32ui::PumpPendingMessages();
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_NE(Data()->GetFreqType(), freq);
}

// The view relays of the chart commands: bars scrolled back and forth, the
// next and previous area selected.
TEST_F(KChartKeys, ScrollAndSelectCommands) {
    Data()->SetSelectedArea(0);
    pane->FillViewSettings();
    CSelectAreaCommand(1).Execute(pane);
    EXPECT_EQ(pane->GetChartViewSettings()->selectedArea, 1);
    CSelectAreaCommand(0).Execute(pane);
    EXPECT_EQ(pane->GetChartViewSettings()->selectedArea, 0);
    EXPECT_TRUE(pane->ScrollChart(-10)) << "back in time";
    EXPECT_TRUE(pane->ScrollChart(10));
    CScrollBarsCommand(-3).Execute(pane);
    EXPECT_FALSE(pane->ScrollChart(0));
}

// The tick and K-line mode tool strips in the main frame: the inspector
// button checks the inspector's state and toggles it only by the other item;
// the drawing-tool button checks the current tool, sends the chosen tool's
// command, and sends nothing for an id outside the tool commands.
TEST_F(KChartKeys, ModeToolStripsDriveTheFramesDrawingTools) {
    CTickModeToolDlg tick;
    ASSERT_TRUE(tick.CreateDlg(main));
    CKChartModeToolDlg kline;
    ASSERT_TRUE(kline.CreateDlg(main));
    UINT checked = 0;
    UINT choose = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        checked = 0;
        for (int i = 0; i < popup->GetControlCount(); ++i)
            if (CXTPControl* item = popup->GetControl(i); item && item->GetChecked()) checked = static_cast<UINT>(item->GetID());
        return static_cast<int>(choose);
    });
    frame->GetActivePaneWnd()->SetFocus();
    struct Case {
        int toolBefore;
        UINT chosen;
        UINT checkedItem;
        int toolAfter;
    };
    // Inspector button: item 1 on, item 2 off.
    for (const Case& c : {Case{CToolMgr::kInspector, 2, 1, 0}, Case{CToolMgr::kInspector, 1, 1, CToolMgr::kInspector},
                          Case{0, 2, 2, 0}}) {
        Tools()->SetCurrentTool(c.toolBefore);
        choose = c.chosen;
        tick.SendMessage(WM_COMMAND, 741, 0);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(checked, c.checkedItem) << c.toolBefore << "/" << c.chosen;
        EXPECT_EQ(Tools()->GetCurrentToolID(), c.toolAfter) << c.toolBefore << "/" << c.chosen;
    }
    // Drawing-tool button: the trend line's item is checked; another tool is chosen.
    for (const Case& c : {Case{1, 7153, 7151, 3}, Case{3, 9999, 7153, 3}}) {
        Tools()->SetCurrentTool(c.toolBefore);
        choose = c.chosen;
        kline.SendMessage(WM_COMMAND, MAKEWPARAM(CKChartModeToolDlg::kToolButton, BN_CLICKED),
                          reinterpret_cast<LPARAM>(kline.GetToolButton()->m_hWnd));
        win32ui::PumpPendingMessages();
        EXPECT_EQ(checked, c.checkedItem) << c.chosen;
        EXPECT_EQ(Tools()->GetCurrentToolID(), c.toolAfter) << c.chosen;
    }
    xtpkit::SetPopupBarResponder(nullptr);
    Tools()->SetCurrentTool(0);
}

// The adjusted-price switch: day, week and month to their adjusted charts and
// back; any other frequency has no counterpart and posts nothing.
TEST(KChartAdjustedFreq, EachPriceKindHasItsCounterpart) {
    struct Case {
        int freq, command;
    };
    for (const Case& c : {Case{8, 8598}, Case{9, 8599}, Case{10, 8600}, Case{11, 8595}, Case{12, 8596},
                          Case{13, 8597}, Case{14, 0}, Case{1, 0}, Case{22, 0}})
        EXPECT_EQ(CAdjustedFreqCommand::CommandOfFreq(c.freq), c.command) << c.freq;
}

// The pane's settings command opens the sheet on the pane's symbol, and a
// record without its own watch list names the user's default list.
TEST_F(KChartKeys, SettingsSheetShowsTheSymbolAndTheDefaultList) {
    CQVSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr();
    ASSERT_TRUE(lists);
    if (lists->GetQVSymbolListCount(LISTTYPE_USER) == 0) {
        ASSERT_TRUE(lists->AddSymbolList("U1", LISTTYPE_USER, "list one", "2330.TW", 0));
    }
    int index = -1;
    ASSERT_TRUE(lists->GetDefaultListIdx(&index));
    QVSymbolListInfo info{};
    ASSERT_TRUE(lists->GetQVSymbolListInfo(index, &info, LISTTYPE_USER));
    CString expected;
    ASSERT_TRUE(lists->GetQVSymbolListName(info.id, expected, LISTTYPE_USER));
    CListID none;
    Data()->SetListID(none);
    std::string listText, symbolText;
    bool opened = false;
    Dialogs([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CKChartModeSheet*>(ev.dialog);
        if (!sheet) {
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
            return;
        }
        opened = true;
        HWND g = sheet->GetGeneralPage().m_hWnd;
        char buf[128] = {};
        ::GetDlgItemText(g, 1122, buf, sizeof buf);
        listText = buf;
        ::GetDlgItemText(g, 1121, buf, sizeof buf);
        symbolText = buf;
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/kchart-sheet-general-pane.png").c_str()));
        }
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    win32ui::PumpPendingMessages();
    win32ui::SetDialogResponder(nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(listText, std::string(expected.GetString()));
    EXPECT_EQ(symbolText.rfind("2330", 0), 0u) << symbolText;
}

// Leaving the general page's symbol edit for the sheet's Cancel button does
// not resolve the typed text; leaving it for another control does, and an
// unknown text keeps the focus in the edit.
TEST_F(KChartKeys, SymbolEditResolvesUnlessLeftForCancel) {
    bool opened = false;
    size_t nestedBeforeCancel = 0, nestedAfterCancel = 0, nestedAfterOther = 0;
    bool focusBack = false;
    Dialogs([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CKChartModeSheet*>(ev.dialog);
        if (!sheet) {
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);   // the symbol search: nothing chosen
            return;
        }
        opened = true;
        HWND g = sheet->GetGeneralPage().m_hWnd;
        HWND edit = ::GetDlgItem(g, 1121);
        ::SetDlgItemText(g, 1121, "QQZZ");
        ::SetFocus(edit);
        nestedBeforeCancel = shown.size();
        ::SetFocus(::GetDlgItem(ev.hDlg, IDCANCEL));
        nestedAfterCancel = shown.size();
        ::SetFocus(edit);
        ::SetFocus(::GetDlgItem(g, 1198));
        nestedAfterOther = shown.size();
        focusBack = ::GetFocus() == edit;
        ::SetFocus(::GetDlgItem(ev.hDlg, IDCANCEL));
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    win32ui::PumpPendingMessages();
    win32ui::SetDialogResponder(nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(nestedAfterCancel, nestedBeforeCancel);
    EXPECT_GT(nestedAfterOther, nestedAfterCancel);   // the symbol search asked
    EXPECT_TRUE(focusBack);
    CString symbol;
    Data()->GetSymbol(symbol);
    EXPECT_EQ(std::string(symbol.GetString()), "2330.TW");
}

// Keys of the general page's symbol edit: Enter resolves the typed code into
// the sheet's copy and does not end the sheet; Alt+X works the search button.
TEST_F(KChartKeys, SymbolEditEnterResolvesAndAltXSearches) {
    constexpr UINT kAltMk = 0x20;
    bool opened = false, stillOpen = false;
    std::string afterEnter, copySymbol;
    size_t searches = 0;
    Dialogs([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CKChartModeSheet*>(ev.dialog);
        if (!sheet) {
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);   // the symbol search: nothing chosen
            return;
        }
        opened = true;
        HWND g = sheet->GetGeneralPage().m_hWnd;
        HWND edit = ::GetDlgItem(g, 1121);
        ::SetFocus(edit);
        ::SetDlgItemText(g, 1121, "2317");
        win32ui::SimulateKey(edit, VK_RETURN, true);
        win32ui::SimulateKey(edit, VK_RETURN, false);
        win32ui::PumpPendingMessages();
        stillOpen = !sheet->IsEnded();
        char buf[128] = {};
        ::GetDlgItemText(g, 1121, buf, sizeof buf);
        afterEnter = buf;
        CString symbol;
        sheet->GetRecord().GetSymbol(symbol);
        copySymbol = symbol.GetString();
        const size_t before = shown.size();
        win32ui::SimulateKey(edit, 'X', true, kAltMk);
        win32ui::SimulateKey(edit, 'X', false, kAltMk);
        win32ui::PumpPendingMessages();
        searches = shown.size() - before;
        if (!sheet->IsEnded()) win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    win32ui::PumpPendingMessages();
    win32ui::SetDialogResponder(nullptr);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(stillOpen) << "Enter stays in the edit";
    EXPECT_EQ(copySymbol, "2317.TW");
    EXPECT_EQ(afterEnter.rfind("2317 ", 0), 0u) << afterEnter;
    EXPECT_EQ(searches, 1u);
    CString symbol;
    Data()->GetSymbol(symbol);
    EXPECT_EQ(std::string(symbol.GetString()), "2330.TW") << "Cancel keeps the pane's symbol";
}

// Leaving a page with an empty symbol edit: the general page shows the
// pane's symbol again and lets the user go; the main-chart page with the
// two-symbol comparison chosen asks for a compare symbol and, when none is
// chosen, stays.
TEST_F(KChartKeys, EmptySymbolEditsOnLeavingAPage) {
    bool opened = false;
    int afterGeneral = -1, afterMain = -1;
    size_t asked = 0;
    std::string restored;
    Dialogs([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CKChartModeSheet*>(ev.dialog);
        if (!sheet) {
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);   // the symbol search: nothing chosen
            return;
        }
        opened = true;
        HWND g = sheet->GetGeneralPage().m_hWnd;
        char shownBefore[128] = {};
        ::GetDlgItemText(g, 1121, shownBefore, sizeof shownBefore);
        ::SetDlgItemText(g, 1121, "");
        sheet->SetActivePage(1);
        afterGeneral = sheet->GetActiveIndex();
        char buf[128] = {};
        ::GetDlgItemText(g, 1121, buf, sizeof buf);
        restored = std::string(buf) == shownBefore ? buf : std::string("changed: ") + buf;
        HWND m = sheet->GetMainChartPage().m_hWnd;
        win32ui::ClickDlgItem(m, 1187);
        ::SetDlgItemText(m, 1125, "");
        const size_t before = shown.size();
        sheet->SetActivePage(2);
        asked = shown.size() - before;
        afterMain = sheet->GetActiveIndex();
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    win32ui::PumpPendingMessages();
    win32ui::SetDialogResponder(nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(afterGeneral, 1);
    EXPECT_EQ(restored.rfind("2330", 0), 0u) << restored;
    EXPECT_GE(asked, 1u);
    EXPECT_EQ(afterMain, 1);
}
