// The K-line chart pane's sub-chart commands (8991-8994), the inspector
// item (8990), the spreadsheet export (8559) and the chart style commands
// (8560-8562), driven through the pane with the dialogs answered.
#include "chart/chartstyledlg.h"
#include "chart/chartstylelist.h"
#include "panes/kchart/indicatordlg.h"
#include "chart/kchartmodedata.h"
#include "chart/taobj.h"
#include "chart/symbolnewspanel.h"
#include "chart/tachartwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "panes/kchart/inspwnd.h"
#include "panes/kchart/kchartmodesheet.h"
#include "panes/kchart/kchartpanewnd.h"
#include "qvcommon/qvcommon.h"
#include "qvexcelap/qvexcelap.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "sim/exchange.h"
#include "pane_test_env.h"
#include "test_home.h"
#include "win32/afxdlgs.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "win32/ole.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kSeed = 20240611;
constexpr int kEditDate = 20240605;

// Notes what an update handler does to its item.
class Probe : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    BOOL enabled = -1;
    int checked = -1;
};

class KChartEdit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scheme.ok());
        if (g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
        ASSERT_TRUE(sorvik::test::StartSimQuotes(kSeed, kEditDate, &clock, nullptr, nullptr));
        qvSetMessageResponder([this](const QvMessageBox& box) {
            messages.push_back(box.text);
            return IDOK;
        });
        win32ui::SetMessageBoxResponder([this](const win32ui::MessageBoxEvent& ev) {
            messages.push_back(ev.text);
            return IDOK;
        });
    }

    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        win32ui::SetMessageBoxResponder(nullptr);
        qvSetMessageResponder(nullptr);
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        else delete frame;
        frame = nullptr;
        pane = nullptr;
        if (host.GetSafeHwnd()) host.DestroyWindow();
        records.clear();
        delete record;
        record = nullptr;
        VDFini();
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
    }

    // A frame with one K-line pane on a day chart of `symbol`.
    CKChartPaneWnd* MakePane(const char* symbol) {
        host.CreateEx(0, AfxRegisterWndClass(0), "K-line edit test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      CRect(0, 0, 800, 520), nullptr, 0);
        record = new CPaneRecord;
        record->SetModeNo(10);
        auto* data = new CKChartModeData;
        data->SetInit(1);
        data->SetSymbol(symbol, TRUE, FALSE);
        data->Normalize();
        record->AddModeData(data, 10);
        records.push_back(record);
        frame = new CPaneFrame;
        CRect client;
        host.GetClientRect(&client);
        if (!frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, &host, 1, &records))
            return nullptr;
        pane = dynamic_cast<CKChartPaneWnd*>(frame->GetPaneWnd(0));
        if (!pane) return nullptr;
        CRect inside;
        frame->GetClientRect(&inside);
        pane->MoveWindow(&inside, TRUE);
        pane->ShowWindow(SW_SHOW);
        if (!pane->IsReady()) pane->InitialUpdate();
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(inside.Width(), inside.Height()));
        return pane;
    }

    // Answers every modal dialog with `respond` (the dialog and its window).
    void Answer(std::function<void(CDialog*, HWND)> respond) {
        win32ui::SetDialogResponder([this, respond](const win32ui::DialogEvent& ev) {
            ++dialogs;
            respond(ev.dialog, ev.hDlg);
        });
    }

    bool Said(UINT id) const {
        const CString text = CStrUtil::LoadResourceString(id);
        for (const std::string& m : messages)
            if (m == text.GetString()) return true;
        return false;
    }

    Probe Update(UINT id) {
        Probe p;
        p.m_nID = id;
        p.DoUpdate(pane, FALSE);
        return p;
    }

    std::vector<int> ShownIndicators() {
        CKChartModeData* data = pane->GetChartModeData();
        std::vector<int> out;
        for (int i = 0; i < 6; ++i)
            if (data->IsSubChartShown(data->GetFreqType(), i))
                out.push_back(data->GetSubChart(data->GetFreqType(), i)->GetIndicator());
        return out;
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kEditDate, 11 * 3600)};
    sorvik::test::TestColorScheme scheme;
    CWnd host;
    CPaneFrame* frame = nullptr;
    CPaneRecord* record = nullptr;
    CPaneRecordList records;
    CKChartPaneWnd* pane = nullptr;
    std::vector<std::string> messages;
    int dialogs = 0;
};

} // namespace

// A sub chart added with the main chart selected goes to the top and is
// selected; removing it brings the old ones back; the parameter dialog's
// Cancel changes nothing; removing the main chart leaves the sub charts
// alone (8611); with sub charts 0-4 shown nothing more is added (43526).
TEST_F(KChartEdit, SubChartCommandsChangeThePanesChart) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CKChartModeData* data = pane->GetChartModeData();
    const int freq = data->GetFreqType();
    const std::vector<int> before = ShownIndicators();
    ASSERT_EQ(before.size(), 3u);
    data->SetSelectedArea(0);
    for (UINT id : {8992u, 8993u, 8994u}) EXPECT_TRUE(Update(id).enabled) << id;
    const Probe inspector = Update(8990);
    EXPECT_TRUE(inspector.enabled);
    EXPECT_EQ(inspector.checked, 0);

    Answer([](CDialog* dlg, HWND h) {
        auto* select = dynamic_cast<CIndicatorSelectDlg*>(dlg);
        ASSERT_NE(select, nullptr);
        EXPECT_TRUE(select->IsNew());
        select->GetList().SetCurSel(select->FindListPos(1005));
        select->OnSelChange();
        win32ui::ClickDlgItem(h, IDOK);
    });
    pane->SendMessage(WM_COMMAND, 8993, 0);
    std::vector<int> added = {1005};
    added.insert(added.end(), before.begin(), before.end());
    EXPECT_EQ(ShownIndicators(), added);
    EXPECT_EQ(data->GetSelectedArea(), 1);
    EXPECT_EQ(pane->GetVisibleAreaCount(), 5);

    pane->SendMessage(WM_COMMAND, 8994, 0);
    EXPECT_EQ(ShownIndicators(), before);

    // The lowest area removed: the area above it is selected.
    std::vector<BOOL> shownBefore;
    for (int i = 0; i < 6; ++i) shownBefore.push_back(data->IsSubChartShown(freq, i));
    const int areas = pane->GetVisibleAreaCount();
    data->SetSelectedArea(areas - 1);
    pane->SendMessage(WM_COMMAND, 8994, 0);
    EXPECT_EQ(pane->GetVisibleAreaCount(), areas - 1);
    EXPECT_EQ(data->GetSelectedArea(), areas - 2);
    for (int i = 0; i < 6; ++i) data->GetSubChart(freq, i)->SetShown(shownBefore[i]);
    EXPECT_EQ(ShownIndicators(), before);

    data->SetSelectedArea(1);
    const int param = data->GetSubChart(freq, 0)->GetParam(0);
    Answer([](CDialog* dlg, HWND h) {
        EXPECT_NE(dynamic_cast<CIndicatorParamDlg*>(dlg), nullptr);
        ::SetDlgItemText(h, 1121, "77");
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    pane->SendMessage(WM_COMMAND, 8992, 0);
    EXPECT_EQ(data->GetSubChart(freq, 0)->GetParam(0), param);

    // With the main chart selected both edit commands open the settings
    // sheet with its moving-average and overlay pages only, without the
    // default buttons.
    data->SetSelectedArea(0);
    for (UINT id : {8991u, 8992u}) {
        dialogs = 0;
        Answer([id](CDialog* dlg, HWND h) {
            auto* sheet = dynamic_cast<CKChartModeSheet*>(dlg);
            ASSERT_NE(sheet, nullptr) << id;
            EXPECT_EQ(sheet->GetPageCount(), 2) << id;
            EXPECT_FALSE(sheet->GetDefaultButtonsEnabled()) << id;
            win32ui::ClickDlgItem(h, IDCANCEL);
        });
        pane->SendMessage(WM_COMMAND, id, 0);
        EXPECT_EQ(dialogs, 1) << id;
    }
    EXPECT_EQ(ShownIndicators(), before);

    pane->SendMessage(WM_COMMAND, 8994, 0);
    EXPECT_EQ(data->GetMainChartType(freq), 5);
    EXPECT_EQ(ShownIndicators(), before);

    for (int i = 0; i < 5; ++i) data->GetSubChart(freq, i)->SetShown(TRUE);
    dialogs = 0;
    pane->SendMessage(WM_COMMAND, 8993, 0);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(Said(43526));
}

// The export writes a workbook of the shown bars; when the workbook cannot
// be written the user is told (62961).
TEST_F(KChartEdit, ExportWritesTheShownBarsOrSaysWhy) {
    ASSERT_TRUE(MakePane("2330.TW"));
    qvexcel::SetOpenAfterExport(false);
    auto* chart = dynamic_cast<CTAChartWnd*>(pane->GetChartWnd());
    ASSERT_NE(chart, nullptr);
    CString name;
    COleSafeArray array;
    int rows = 0;
    int cols = 0;
    ASSERT_TRUE(chart->GetExportData(name, array, rows, cols));
    EXPECT_NE(std::string(name.GetString()).find("2330"), std::string::npos) << name.GetString();
    EXPECT_GT(rows, 1);
    EXPECT_GT(cols, 5);
    EXPECT_TRUE(pane->CanExport());

    pane->SendMessage(WM_COMMAND, 8559, 0);
    const std::filesystem::path written = qvexcel::LastExportPath();
    EXPECT_TRUE(std::filesystem::is_regular_file(written)) << written;
    EXPECT_EQ(written.extension(), ".xlsx");
    EXPECT_TRUE(messages.empty());

    // A file where the export folder should be.
    const std::filesystem::path folder = qvexcel::ExportFolder();
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "in the way";
    EXPECT_FALSE(pane->ExportToSpreadsheet());
    EXPECT_TRUE(Said(62961));
}

// A style saved from the pane is offered in the menu while fewer than 20
// are; at 100 styles saving is refused (62972); a picked style replaces
// the pane's set-up; the management dialog runs on the same list.
TEST_F(KChartEdit, StylesSavedPickedAndManaged) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CKChartModeData* data = pane->GetChartModeData();
    const int freq = data->GetFreqType();
    Answer([](CDialog* dlg, HWND h) {
        EXPECT_NE(dynamic_cast<CChartStyleNameDlg*>(dlg), nullptr);
        ::SetDlgItemText(h, CChartStyleNameDlg::kNameEdit, " Mine ");
        win32ui::ClickDlgItem(h, IDOK);
    });
    // The styles shipped with the program come first.
    int shipped = 0;
    {
        ChartStyleList read;
        CKChartModeData scratch;
        read.Load(&scratch);
        shipped = read.GetCount();
    }
    pane->SendMessage(WM_COMMAND, 8561, 0);
    EXPECT_STREQ(pane->GetStyleName().GetString(), "Mine");
    {
        ChartStyleList read;
        CKChartModeData scratch;
        ASSERT_TRUE(read.Load(&scratch));
        ASSERT_EQ(read.GetCount(), shipped + 1);
        EXPECT_STREQ(read.GetName(shipped).GetString(), "Mine");
        EXPECT_EQ(read.IsChecked("Mine"), 1);
    }

    // Twenty flagged: the next one is stored without the flag.
    ChartStyleList& styles = pane->GetStyles();
    CKChartModeData banded(*data);
    const BOOL band = data->GetMainSettings(freq)->GetBBand();
    banded.GetMainSettings(freq)->SetBBand(band ? FALSE : TRUE);
    for (int i = styles.GetCheckedCount(); i < CKChartPaneWnd::kMaxMenuStyles; ++i) {
        CString n;
        n.Format("Style %02d", i);
        styles.AddStyle(n, *data);
        styles.SetChecked(n, 1);
    }
    styles.AddStyle("Banded", banded);
    ASSERT_TRUE(styles.Save());
    ASSERT_TRUE(pane->AddCurrentStyle("Late"));
    EXPECT_EQ(styles.IsChecked("Late"), 0);

    // A hundred: refused without a dialog.
    for (int i = styles.GetCount(); i < CKChartPaneWnd::kMaxStyles; ++i) {
        CString n;
        n.Format("Extra %03d", i);
        styles.AddStyle(n, *data);
    }
    ASSERT_TRUE(styles.Save());
    dialogs = 0;
    pane->SendMessage(WM_COMMAND, 8561, 0);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(Said(62972));

    // Picking "Banded" puts its band on the chart.
    Answer([](CDialog* dlg, HWND h) {
        auto* select = dynamic_cast<CKChartSelGraDlg*>(dlg);
        ASSERT_NE(select, nullptr);
        CListBox& list = select->GetList();
        list.SetCurSel(list.FindStringExact(-1, "Banded"));
        win32ui::ClickDlgItem(h, IDOK);
    });
    pane->SendMessage(WM_COMMAND, 8560, 0);
    EXPECT_NE(data->GetMainSettings(freq)->GetBBand(), band);

    // The management dialog opens on the pane's list.
    int listed = 0;
    Answer([&](CDialog* dlg, HWND h) {
        auto* manage = dynamic_cast<CKChartGraSetDlg*>(dlg);
        ASSERT_NE(manage, nullptr);
        listed = manage->GetList().GetCount();
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    pane->SendMessage(WM_COMMAND, 8562, 0);
    EXPECT_EQ(listed, CKChartPaneWnd::kMaxStyles);
}

// A damaged style file: saving a style from the pane keeps it under a
// time-stamped name; one that cannot be set aside opens no dialog and is
// left as it was.
TEST_F(KChartEdit, ADamagedStyleFileIsKeptNotSavedOver) {
    ASSERT_TRUE(MakePane("2330.TW"));
    const std::filesystem::path file = win32::ResolvePath(ChartStyleList::GetUserFile().GetString());
    const std::string damaged = "<Mode ModeNo=\"1\"><Modes Index=\"0\" StrKey=\"Lost";
    auto kept = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
            if (e.path().filename().string().rfind("ChartStyle.xml.bad-", 0) == 0) names.push_back(e.path().string());
        return names;
    };
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
    win32::SetKeepDamagedFileHook([](const std::string&) { return false; });
    Answer([](CDialog*, HWND h) { win32ui::ClickDlgItem(h, IDCANCEL); });
    dialogs = 0;
    pane->SendMessage(WM_COMMAND, 8561, 0);
    pane->SendMessage(WM_COMMAND, 8560, 0);
    pane->SendMessage(WM_COMMAND, 8562, 0);
    win32::SetKeepDamagedFileHook(nullptr);
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(pane->AddCurrentStyle("Mine"));
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
    EXPECT_TRUE(kept().empty());
    EXPECT_EQ(messages.size(), 1u) << "told once";

    Answer([](CDialog*, HWND h) {
        ::SetDlgItemText(h, CChartStyleNameDlg::kNameEdit, "Mine");
        win32ui::ClickDlgItem(h, IDOK);
    });
    pane->SendMessage(WM_COMMAND, 8561, 0);
    EXPECT_EQ(dialogs, 1);
    const std::vector<std::string> names = kept();
    ASSERT_EQ(names.size(), 1u);
    std::ifstream copy(names[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), damaged);
    ChartStyleList read;
    CKChartModeData scratch;
    ASSERT_TRUE(read.Load(&scratch));
    EXPECT_TRUE(read.Contains("Mine"));
}

// A double click on a sub chart's title selects that area and opens its
// indicator choice; one in the plot below the title opens nothing.
TEST_F(KChartEdit, DoubleClickOnATitleChangesItsIndicator) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CKChartModeData* data = pane->GetChartModeData();
    CTABaseWnd* chart = pane->GetChartWnd();
    ASSERT_NE(chart, nullptr);
    chart->UpdateWindow();
    RECT sub{};
    chart->GetChartAreaRect(1, &sub);
    ASSERT_FALSE(IsRectEmpty(&sub));
    data->SetSelectedArea(0);
    bool chooser = false;
    Answer([&](CDialog* dlg, HWND h) {
        auto* select = dynamic_cast<CIndicatorSelectDlg*>(dlg);
        chooser = select != nullptr && !select->IsNew();
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    const POINT title{sub.left + 20, sub.top + CTAObj::kTitleHeight / 2};
    chart->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(title.x, title.y));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(chooser) << "the choice for the shown sub chart";
    EXPECT_EQ(data->GetSelectedArea(), 1);

    dialogs = 0;
    const POINT plot{sub.left + 20, (sub.top + sub.bottom) / 2 + CTAObj::kTitleHeight};
    chart->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(plot.x, plot.y));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(dialogs, 0);
}

// The data panel keeps a group of values for every area after a sub chart
// was added, the new one among them.
TEST_F(KChartEdit, DataPanelFollowsAnAddedSubChart) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CKChartModeData* data = pane->GetChartModeData();
    if (!pane->IsInspectPanelShown()) pane->SendMessage(WM_COMMAND, 8990, 0);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(pane->IsInspectPanelShown());
    const size_t before = pane->GetInspectWnd()->GetGroups().size();
    ASSERT_GT(before, 0u);
    data->SetSelectedArea(0);
    Answer([](CDialog* dlg, HWND h) {
        auto* select = dynamic_cast<CIndicatorSelectDlg*>(dlg);
        ASSERT_NE(select, nullptr);
        select->GetList().SetCurSel(select->FindListPos(1012));
        select->OnSelChange();
        win32ui::ClickDlgItem(h, IDOK);
    });
    pane->SendMessage(WM_COMMAND, 8993, 0);
    win32ui::PumpPendingMessages();
    const auto& groups = pane->GetInspectWnd()->GetGroups();
    EXPECT_EQ(groups.size(), before + 1);
    for (const auto& g : groups) EXPECT_FALSE(g.Items.empty());
}

// 8997 shows the symbol's news under the K-line chart and hides it again; it
// is not offered on a chart kind without a news area.
TEST_F(KChartEdit, NewsAreaCommandShowsAndHidesTheSymbolNews) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CKChartModeData* data = pane->GetChartModeData();
    const int freq = data->GetFreqType();
    Probe item = Update(8997);
    EXPECT_TRUE(item.enabled);
    EXPECT_EQ(item.checked, 0);
    auto* chart = dynamic_cast<CTAChartWnd*>(pane->GetChartWnd());
    ASSERT_NE(chart, nullptr);
    const RECT none = chart->GetNewsRect();
    ASSERT_TRUE(IsRectEmpty(&none));
    pane->SendMessage(WM_COMMAND, 8997, 0);
    EXPECT_TRUE(data->IsSubChartShown(freq, 5));
    EXPECT_EQ(Update(8997).checked, 1);
    const RECT news = chart->GetNewsRect();
    EXPECT_FALSE(IsRectEmpty(&news));
    CSymbolNewsPanel* panel = chart->GetNewsPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetStyle() & WS_VISIBLE);
    EXPECT_STREQ(panel->GetQuerySymbol(), "2330.TW");
    pane->SendMessage(WM_COMMAND, 8997, 0);
    EXPECT_FALSE(data->IsSubChartShown(freq, 5));
    EXPECT_FALSE(panel->GetStyle() & WS_VISIBLE);

    pane->SendMessage(WM_COMMAND, 8610, 0);   // three-line break
    item = Update(8997);
    EXPECT_FALSE(item.enabled);
    EXPECT_EQ(item.checked, 0);
}
