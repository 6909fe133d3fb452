// The sector pane's settings page (6115) over the classification table of the
// simulated exchange, with a national index group added: what such a group
// switches off, the sub-group a group takes, the refusal of a table without
// fields, an odd layout, and restore and save as default with the settings
// the page does not show.
#include "panes/sector/sectormodedata.h"
#include "panes/sector/sectorpanewnd.h"
#include "panes/sector/sectorsheet.h"

#include "app/framemgr/framemgr.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "pane_fixtures.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class SectorSheetPage : public sorvik::test::PaneFrameFixture {
protected:
    SectorSheetPage() : PaneFrameFixture({.afterConnect = false}) {}
    void SetUp() override {
        PaneFrameFixture::SetUp();
        qvSetMessageResponder([this](const QvMessageBox& box) {
            messages.push_back(box.text);
            return answer;
        });
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        qvSetMessageResponder(nullptr);
        // the next reader loads the exchange's own table again
        CStockKey::RemoveInfoData(INFO_SECTORS);
        PaneFrameFixture::TearDown();
    }
    // Adds a group without sub-groups (marker "0"), a national index, after
    // the exchange's groups: group "9".
    static void AddNationalGroup() {
        auto* table = const_cast<CArray<CStringArray>*>(CStockKey::GetInfoArray(INFO_SECTORS));
        ASSERT_NE(table, nullptr);
        for (const char* symbol : {"TSE.TW", "OTC.TW"}) {
            CStringArray row;
            for (const char* text : {"國際指數", "9", "0", "美洲", "A", symbol})
                row.Add(text);
            table->Add(row);
        }
    }
    CSectorPaneWnd* Make(const std::function<void(CSectorModeData&)>& adjust = nullptr) {
        auto* data = new CSectorModeData;
        data->SetInit(1);
        data->SetFontSize(14);
        data->SetTextFontFace(CStrUtil::LoadResourceString(36021));
        data->SetDigitFontFace(CStrUtil::LoadResourceString(36022));
        data->SetGroupID("");
        data->SetGroupIdx("1");
        data->SetGroupSubIdx("1,1");
        data->SetLayout(2);
        if (adjust)
            adjust(*data);
        return MakePane<CSectorPaneWnd>(9, data, 760, 520, "sector pane");
    }
    // Runs 6115 on the pane with `act` working the sheet (Cancel when it is
    // left open).
    void Run(CSectorPaneWnd* pane, const std::function<void(CSectorModeSheet&, CSectorGeneralPage&, HWND)>& act) {
        int runs = 0;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            auto* sheet = dynamic_cast<CSectorModeSheet*>(ev.dialog);
            ASSERT_NE(sheet, nullptr);
            ++runs;
            act(*sheet, sheet->GetGeneralPage(), ev.hDlg);
            if (!sheet->IsEnded())
                win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        pane->SendMessage(WM_COMMAND, 6115, 0);
        win32ui::SetDialogResponder(nullptr);
        EXPECT_EQ(runs, 1);
    }
    static BOOL Checked(CWnd& page, int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }
    static BOOL Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled(); }
    static void Select(CWnd& page, int id, int at) {
        auto* combo = static_cast<CComboBox*>(page.GetDlgItem(id));
        combo->SetCurSel(at);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->m_hWnd));
    }
    static int Selection(CWnd& page, int id) { return static_cast<CComboBox*>(page.GetDlgItem(id))->GetCurSel(); }

    std::vector<std::string> messages;
    int answer = IDOK;
};

// A national index group with the chart and the table shown: no sub-group,
// chart type 1 only, no rotation, no index-only fields or windows; the last
// four fields are stored off whatever their boxes show. With the chart hidden
// the chart controls are all off and the type and rotation are kept.
TEST_F(SectorSheetPage, ANationalIndexGroupSwitchesOffWhatItCannotShow) {
    AddNationalGroup();
    CSectorPaneWnd* pane = Make([](CSectorModeData& d) {
        d.SetShowChart(1);
        d.SetShowTable(1);
        d.SetType(2);
        d.SetChartRotate(1);
        d.SetShowIdxInfo(1);
        d.SetShowScatter(1);
    });
    ASSERT_NE(pane, nullptr);
    Run(pane, [&](CSectorModeSheet& sheet, CSectorGeneralPage& page, HWND h) {
        CSectorModeData& record = sheet.GetRecord();
        EXPECT_EQ(Selection(page, 1277), 0);
        EXPECT_EQ(record.GetNationalIndex(), 0);
        EXPECT_TRUE(Enabled(page, 1203));
        Select(page, 1277, 1);
        PaneFrameFixture::SavePicture(h, "sector-sheet-national.png");
        for (int id : {1275, 1179, 1180, 1203, 1122, 1211, 1212, 1213, 1214, 1215, 1216})
            EXPECT_FALSE(Enabled(page, id)) << id;
        for (int id : {1178, 1183, 1184, 1198, 1204, 1208, 1209, 1210})
            EXPECT_TRUE(Enabled(page, id)) << id;
        EXPECT_TRUE(Checked(page, 1178));
        EXPECT_FALSE(Checked(page, 1179));
        EXPECT_EQ(record.GetGroupIdx(), "9");
        EXPECT_EQ(record.GetGroupSubIdx(), "9,");
        EXPECT_EQ(record.GetNationalIndex(), 1);
        EXPECT_EQ(record.GetType(), 1);
        EXPECT_EQ(record.GetChartRotate(), 0);
        EXPECT_EQ(record.GetShowIdxInfo(), 0);
        EXPECT_EQ(record.GetShowScatter(), 0);
        EXPECT_TRUE(Checked(page, 1214));
        win32ui::ClickDlgItem(h, IDOK);
    });
    CSectorModeData* settings = pane->GetSettings();
    EXPECT_EQ(settings->GetGroupIdx(), "9");
    EXPECT_EQ(settings->GetNationalIndex(), 1);
    for (int i = 0; i < CSectorModeData::kFieldCount; ++i)
        EXPECT_EQ(settings->GetShowField(i), i < 4 ? 1 : 0) << i;

    // Chart hidden: choosing the national group leaves the type and the
    // rotation; showing the chart again turns on by the national flag.
    settings->SetGroupIdx("1");
    settings->SetGroupSubIdx("1,1");
    settings->SetNationalIndex(0);
    settings->SetShowChart(0);
    settings->SetType(3);
    settings->SetChartRotate(1);
    Run(pane, [&](CSectorModeSheet& sheet, CSectorGeneralPage& page, HWND) {
        CSectorModeData& record = sheet.GetRecord();
        for (int id : {1178, 1179, 1180, 1183, 1184, 1198, 1203, 1122})
            EXPECT_FALSE(Enabled(page, id)) << id;
        Select(page, 1277, 1);
        for (int id : {1178, 1179, 1180, 1183, 1184, 1198, 1203, 1122})
            EXPECT_FALSE(Enabled(page, id)) << id;
        EXPECT_EQ(record.GetType(), 3);
        EXPECT_EQ(record.GetChartRotate(), 1);
        win32ui::ClickDlgItem(page.m_hWnd, 1200);
        EXPECT_TRUE(Enabled(page, 1178));
        EXPECT_TRUE(Enabled(page, 1198));
        EXPECT_FALSE(Enabled(page, 1179));
        EXPECT_FALSE(Enabled(page, 1203));
        EXPECT_EQ(record.GetType(), 1);
        EXPECT_EQ(record.GetChartRotate(), 0);
        EXPECT_FALSE(Checked(page, 1203));
        // back to a group with sub-groups: its types and rotation return,
        // the rotation shown as it is stored (off)
        Select(page, 1277, 0);
        EXPECT_TRUE(Enabled(page, 1179));
        EXPECT_TRUE(Enabled(page, 1203));
        EXPECT_FALSE(Checked(page, 1203));
        EXPECT_FALSE(Enabled(page, 1122));
        win32ui::ClickDlgItem(page.m_hWnd, 1203);
        EXPECT_EQ(record.GetChartRotate(), 1);
        EXPECT_TRUE(Enabled(page, 1122));
        EXPECT_TRUE(Enabled(page, 1275));
        EXPECT_TRUE(Enabled(page, 1214));
        EXPECT_EQ(record.GetNationalIndex(), 0);
    });
}

// The sub-group: the record's key when the group has it, else the group's
// first; choosing another stores its key. A record with layout 0 shows the
// first layout and stores it at once while the chart is shown.
TEST_F(SectorSheetPage, TheSubGroupAndTheLayoutFollowTheRecord) {
    struct Case {
        const char* stored;
        int shown;
        const char* taken;
    };
    CSectorPaneWnd* pane = Make();
    ASSERT_NE(pane, nullptr);
    for (const Case& c : {Case{"1,2", 1, "1,2"}, Case{"1,7", 0, "1,1"}}) {
        CSectorModeData* settings = pane->GetSettings();
        settings->SetGroupSubIdx(c.stored);
        settings->SetShowChart(1);
        settings->SetLayout(0);
        Run(pane, [&](CSectorModeSheet& sheet, CSectorGeneralPage& page, HWND) {
            CSectorModeData& record = sheet.GetRecord();
            EXPECT_EQ(Selection(page, 1275), c.shown) << c.stored;
            EXPECT_EQ(record.GetGroupSubIdx(), c.taken) << c.stored;
            EXPECT_TRUE(Checked(page, 1183));
            EXPECT_EQ(record.GetLayout(), 1);
            Select(page, 1275, 1 - c.shown);
            EXPECT_EQ(record.GetGroupSubIdx(), c.shown ? "1,1" : "1,2");
        });
    }
}

// Every field cleared: message 43522 after the cycle time and the faces went
// into the sheet's copy; the sheet stays open and Cancel drops them.
TEST_F(SectorSheetPage, ATableWithoutFieldsIsRefusedAfterTheCycleIsRead) {
    CSectorPaneWnd* pane = Make([](CSectorModeData& d) {
        d.SetShowTable(1);
        d.SetCycleMode(1);
        d.SetCycleSec(5);
    });
    ASSERT_NE(pane, nullptr);
    bool keptOpen = false;
    Run(pane, [&](CSectorModeSheet& sheet, CSectorGeneralPage& page, HWND h) {
        EXPECT_TRUE(Enabled(page, 1121));
        page.SetDlgItemText(1121, "30");
        for (int id : {1204, 1208, 1209, 1210, 1211, 1212, 1213, 1214})
            win32ui::ClickDlgItem(page.m_hWnd, id);
        win32ui::ClickDlgItem(h, IDOK);
        keptOpen = !sheet.IsEnded();
        EXPECT_EQ(sheet.GetRecord().GetCycleSec(), 30);
        EXPECT_FALSE(sheet.GetRecord().HasShownField());
    });
    EXPECT_TRUE(keptOpen);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CStrUtil::LoadResourceString(43522).GetString());
    EXPECT_EQ(pane->GetSettings()->GetCycleSec(), 5);
    EXPECT_TRUE(pane->GetSettings()->HasShownField());
}

// Restore default takes every setting of the default record, those the page
// does not show too; save as default stores the whole edited record.
TEST_F(SectorSheetPage, DefaultsCarryTheSettingsThePageDoesNotShow) {
    auto* defaults = dynamic_cast<CSectorModeData*>(GetDefaultPaneRecord()->GetModeData(9));
    ASSERT_NE(defaults, nullptr);
    CSectorModeData kept;
    kept.Assign(*defaults);
    kept = *defaults;
    defaults->SetSortType(1);
    defaults->SetSortColumn(3);
    defaults->SetActiveSymbolID(0, "TSE17.TW");
    defaults->SetType(3);
    CSectorPaneWnd* pane = Make([](CSectorModeData& d) {
        d.SetSortType(0);
        d.SetActiveSymbolID(0, "TSE01.TW");
    });
    ASSERT_NE(pane, nullptr);
    // under the frame manager: the sheet's restore and save buttons
    auto* host = dynamic_cast<CFrameMgr*>(CWnd::FromHandle(hostHwnd));
    ASSERT_TRUE(host);
    std::unique_ptr<CWinApp> ownApp;
    if (!AfxGetApp())
        ownApp = std::make_unique<CWinApp>();
    CWnd* savedMain = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = host;
    host->SetSimpleMode(0);
    bool saved = false;
    Run(pane, [&](CSectorModeSheet& sheet, CSectorGeneralPage& page, HWND h) {
        CSectorModeData& record = sheet.GetRecord();
        ASSERT_TRUE(::GetDlgItem(h, 5052) && ::GetDlgItem(h, 5051));
        PaneFrameFixture::SavePicture(h, "sector-sheet-buttons.png");
        answer = IDNO;
        win32ui::ClickDlgItem(h, 5052);
        EXPECT_EQ(record.GetSortType(), 0);
        answer = IDYES;
        win32ui::ClickDlgItem(h, 5052);
        EXPECT_EQ(record.GetSortType(), 1);
        EXPECT_EQ(record.GetSortColumn(), 3);
        EXPECT_EQ(record.GetActiveSymbolID(0), "TSE17.TW");
        EXPECT_TRUE(Checked(page, 1180));
        // the edited record, sort included, becomes the default
        record.SetSortColumn(5);
        win32ui::ClickDlgItem(page.m_hWnd, 1178);
        saved = sheet.OnSaveAsDefault();
    });
    AfxGetApp()->m_pMainWnd = savedMain;
    EXPECT_TRUE(saved);
    EXPECT_EQ(defaults->GetType(), 1);
    EXPECT_EQ(defaults->GetSortColumn(), 5);
    EXPECT_EQ(defaults->GetActiveSymbolID(0), "TSE17.TW");
    EXPECT_EQ(pane->GetSettings()->GetSortType(), 0) << "Cancel keeps the pane's own";
    defaults->Assign(kept);
    *defaults = kept;
}

} // namespace
