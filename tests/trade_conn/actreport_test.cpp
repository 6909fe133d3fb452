// The order and fill notification settings: what the dialog shows of the
// stored values, how its switches follow one another, the refused OK and
// what OK stores (settings store and registry); the report sound's
// one-second rule.
#include "app/managers/qvcmgr.h"
#include "info/usersettings.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "trade/connection/actreportnotify.h"
#include "trade/connection/actreportsettingdlg.h"
#include "win32/app.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"
#include "zirevu/regconfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The application object whose registry key receives what OK stores. It must exist while the
// dialog runs and while Registry reads the values back.
class ReportApp : public CWinApp {
public:
    ReportApp() : CWinApp("ActReportTest") { SetRegistryKey("Velmora\\ActReportTest"); }
};

// The five stored numbers. In automatic, bit 2 is the pop-ups and bit 8 the raise box, so 10 is
// both; a warn of 2 is the fill kind alone. The last three are plain 0 or 1 switches.
struct Stored {
    int automatic, warn, sound, light, autoClose;
};

class ActReportSettings : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        app = std::make_unique<ReportApp>();
        boxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &texts));
        // The settings store belongs to the program's registry, so this call has to come before
        // GetUserSettingStore.
        GetQvcMgr();   // the program's registry, which owns the session settings
        settings = GetUserSettingStore();
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override {
        win32ui::SetDialogResponder({});
        app.reset();
    }
    void Store(const Stored& s) {
        settings->SetActReportAuto(s.automatic);
        settings->SetActReportWarn(s.warn);
        settings->SetActReportSound(s.sound);
        settings->SetActReportLight(s.light);
        settings->SetActReportAutoClose(s.autoClose);
    }
    // Runs the dialog modally. The responder gets control once the dialog is up and passes it to
    // work, which presses the buttons and ends it. Dialogs of another class are ignored by the
    // cast, and the responder is removed afterwards because it refers to this call's locals.
    INT_PTR Run(const std::function<void(CActReportSettingDlg&, HWND)>& work) {
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            if (auto* dlg = dynamic_cast<CActReportSettingDlg*>(e.dialog)) work(*dlg, e.hDlg);
        });
        CActReportSettingDlg dialog;
        const INT_PTR result = dialog.DoModal();
        win32ui::SetDialogResponder({});
        return result;
    }
    static bool On(CActReportSettingDlg& d, int id) { return d.IsDlgButtonChecked(id) == BST_CHECKED; }
    DWORD Registry(const char* name) {
        CQvcRegMgr reg(KEY_READ);
        // The start value lies outside what the tests expect, so a value that was not read cannot
        // pass for a stored 0 or 1.
        DWORD value = 0xFFFF;
        reg.GetProfileDword("Settings", name, &value);
        return value;
    }

    sorvik::test::TempHome home;
    std::unique_ptr<ReportApp> app;
    CUserSettings* settings = nullptr;
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes;
};

TEST_F(ActReportSettings, OpeningShowsTheStoredValues) {
    using D = CActReportSettingDlg;
    struct Case {
        Stored stored;
        bool popup, order, fill, raise, sound, light, autoClose;
    } cases[] = {
        {{2, 0, 0, 0, 0}, true, true, true, false, false, false, false},    // pop-ups without a kind: all on
        {{0, 1, 0, 0, 0}, true, true, true, false, false, false, false},    // a kind without pop-ups: all on
        {{10, 2, 1, 0, 1}, true, false, true, true, true, false, true},
        {{8, 0, 0, 1, 0}, false, false, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        Store(c.stored);
        EXPECT_EQ(Run([&](D& d, HWND dlg) {
                      EXPECT_EQ(On(d, D::kPopupBox), c.popup) << c.stored.automatic << "/" << c.stored.warn;
                      EXPECT_EQ(On(d, D::kOrderBox), c.order) << c.stored.automatic << "/" << c.stored.warn;
                      EXPECT_EQ(On(d, D::kFillBox), c.fill) << c.stored.automatic << "/" << c.stored.warn;
                      EXPECT_EQ(On(d, D::kRaiseBox), c.raise) << c.stored.automatic;
                      EXPECT_EQ(On(d, D::kSoundBox), c.sound);
                      EXPECT_EQ(On(d, D::kLightBox), c.light);
                      EXPECT_EQ(On(d, D::kAutoCloseBox), c.autoClose);
                      win32ui::ClickDlgItem(dlg, IDCANCEL);
                  }),
                  IDCANCEL);
    }
    // 8 is the automatic value of the last case in the table, still there after its Cancel.
    EXPECT_EQ(settings->GetActReportAuto(), 8) << "cancel stores nothing";
    // the simplified edition's dialog
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    Run([&](D&, HWND dlg) {
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir)
            win32ui::RenderWindowToPng(dlg, (std::string(dir) + "/actreport-settings-cn.png").c_str());
        win32ui::ClickDlgItem(dlg, IDCANCEL);
    });
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    EXPECT_EQ(settings->GetActReportLight(), 1);
}

TEST_F(ActReportSettings, TheSwitchesFollowEachOtherAndOkStoresThem) {
    using D = CActReportSettingDlg;
    // 0x12 is the pop-up bit 2 plus 0x10, a bit for which the dialog has no switch. Ticking the
    // raise box adds 8, and OK stores 2 | 8 = 10, without the 0x10.
    Store({0x12, 3, 0, 1, 0});
    const INT_PTR result = Run([&](D& d, HWND dlg) {
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir)
            win32ui::RenderWindowToPng(dlg, (std::string(dir) + "/actreport-settings.png").c_str());
        win32ui::ClickDlgItem(dlg, D::kPopupBox);   // off: both kinds go
        EXPECT_FALSE(On(d, D::kOrderBox));
        EXPECT_FALSE(On(d, D::kFillBox));
        win32ui::ClickDlgItem(dlg, D::kFillBox);    // a kind: the pop-ups come back
        EXPECT_TRUE(On(d, D::kPopupBox));
        win32ui::ClickDlgItem(dlg, D::kFillBox);    // the last kind off: the pop-ups go
        EXPECT_FALSE(On(d, D::kPopupBox));
        // pop-ups on with no kind: refused, the dialog stays
        d.CheckDlgButton(D::kPopupBox, BST_CHECKED);
        // CheckDlgButton changes the box without the notification a click sends, so the switches
        // do not follow and the dialog is left with pop-ups on and no kind. Clicks alone cannot
        // reach that state, as the steps above show.
        texts.clear();
        win32ui::ClickDlgItem(dlg, IDOK);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], CStrUtil::LoadResourceString(43530).GetString());
        EXPECT_TRUE(::IsWindow(dlg));
        // From the stored values, these clicks turn the fill kind on, sound from 0 to 1, light
        // from 1 to 0, auto-close from 0 to 1 and raise on; the table below holds the results.
        win32ui::ClickDlgItem(dlg, D::kFillBox);
        win32ui::ClickDlgItem(dlg, D::kSoundBox);
        win32ui::ClickDlgItem(dlg, D::kLightBox);
        win32ui::ClickDlgItem(dlg, D::kAutoCloseBox);
        win32ui::ClickDlgItem(dlg, D::kRaiseBox);
        win32ui::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    const struct {
        const char* name;
        int value, stored;
    } expected[] = {
        {"ActReportAuto", 2 | 8, settings->GetActReportAuto()},   // the old value's other bits dropped
        {"ActReportWarn", 2, settings->GetActReportWarn()},
        {"ActReportSound", 1, settings->GetActReportSound()},
        {"ActReportLight", 0, settings->GetActReportLight()},
        {"ActReportAutoClose", 1, settings->GetActReportAutoClose()},
    };
    // Each value is checked twice, in the settings store and in the registry, since OK has to
    // write both.
    for (const auto& e : expected) {
        EXPECT_EQ(e.stored, e.value) << e.name;
        EXPECT_EQ(Registry(e.name), static_cast<DWORD>(e.value)) << e.name;
    }
}

TEST(ActReportSound, SoundsAtMostOnceInASecond) {
    DWORD last = 0;
    // A sound is due when more than 1000 ms have passed since the last one that sounded. After
    // 5000, 6000 is exactly 1000 later and stays silent, while 6001 is due. The refused 5400 did
    // not move the last time, or 6001 would be just 601 after it. A tick below the last one, 4000
    // after 6001, sounds at once.
    const struct {
        DWORD now;
        bool due;
    } ticks[] = {{5000, true}, {5400, false}, {6000, false}, {6001, true}, {6001, false}, {4000, true}};
    for (const auto& t : ticks) EXPECT_EQ(CActReportNotifyWnd::IsSoundDue(t.now, last) != FALSE, t.due) << t.now;
    EXPECT_EQ(last, 4000u);
}

} // namespace
