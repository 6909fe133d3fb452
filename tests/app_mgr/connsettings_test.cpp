// The connection settings dialog on the session settings' proxy record:
// automatic or HTTP real-time connection, the HTTP option, cancelling either
// dialog, and the proxy values it carries through.
#include "info/connsettingsdlg.h"
#include "info/usersettings.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/app.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class ConnApp : public CWinApp {
public:
    ConnApp() : CWinApp("SorvikTest") { SetRegistryKey("Sorvik\\ConnTest"); }
};

struct ConnCase {
    const char* name;
    int autoRT, option;      // the record before
    bool http;               // click 1181 (else 1180)
    int optionClick;         // 0: no option dialog; else the radio pressed in it
    int optionEnd;           // IDOK or IDCANCEL of the option dialog
    int end;                 // IDOK or IDCANCEL of the connection dialog
    int wantAutoRT, wantOption, wantNoRealtime;
};

class ConnSettings : public ::testing::TestWithParam<ConnCase> {
protected:
    sorvik::test::TempHome home;
    ConnApp app;
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
    }
    void TearDown() override { win32ui::SetDialogResponder(nullptr); }
};

TEST_P(ConnSettings, EditsTheSessionRecord) {
    const auto& tc = GetParam();
    CUserSettings settings;
    CProxySettings before;
    before.AutoProxy = 0;
    before.ProxyIP = "10.9.8.7";
    before.ProxyPort = 3128;
    before.AuthProxy = 1;
    before.AuthID = "proxy-user";
    before.AuthPwd = "proxy-secret";
    before.AutoRT = tc.autoRT;
    before.NonAutoRTOption = tc.option;
    settings.SetProxySettings(before);
    const int flagBefore = settings.GetNoRealtime();

    bool sawOptionChecked = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        if (e.templateId == 361) {
            // The option dialog opens with the current option checked.
            sawOptionChecked = ::IsDlgButtonChecked(e.hDlg, tc.option == 1 ? 1179 : 1178) == BST_CHECKED;
            win32ui::ClickDlgItem(e.hDlg, tc.optionClick);
            win32ui::ClickDlgItem(e.hDlg, tc.optionEnd);
            return;
        }
        EXPECT_EQ(::IsDlgButtonChecked(e.hDlg, tc.autoRT == 0 ? 1181 : 1180), BST_CHECKED);
        win32ui::ClickDlgItem(e.hDlg, tc.http ? 1181 : 1180);
        if (tc.optionClick)
            win32ui::ClickDlgItem(e.hDlg, 740);
        win32ui::ClickDlgItem(e.hDlg, tc.end);
    });
    BOOL ok = CConnSettingsDlg::EditSessionSettings(nullptr, &settings);
    EXPECT_EQ(ok, tc.end == IDOK);
    if (tc.optionClick) {
        EXPECT_TRUE(sawOptionChecked);
    }

    CProxySettings after;
    settings.GetProxySettings(after);
    EXPECT_EQ(after.AutoRT, tc.wantAutoRT);
    EXPECT_EQ(after.NonAutoRTOption, tc.wantOption);
    EXPECT_EQ(settings.GetNoRealtime(), tc.end == IDOK ? tc.wantNoRealtime : flagBefore);
    // What the dialog does not show comes back as it was.
    EXPECT_EQ(after.AutoProxy, 0);
    EXPECT_EQ(after.ProxyIP, "10.9.8.7");
    EXPECT_EQ(after.ProxyPort, 3128);
    EXPECT_EQ(after.AuthProxy, 1);
    EXPECT_EQ(after.AuthID, "proxy-user");
    EXPECT_EQ(after.AuthPwd, "proxy-secret");

    // On OK the record is saved; a cancelled dialog saves nothing.
    CProxySettings stored;
    stored.LoadSave(TRUE);
    EXPECT_EQ(stored.ProxyIP, tc.end == IDOK ? "10.9.8.7" : "");
    if (tc.end == IDOK) {
        EXPECT_EQ(stored.AutoRT, tc.wantAutoRT);
        EXPECT_EQ(stored.NonAutoRTOption, tc.wantOption);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnSettings,
    ::testing::Values(
        ConnCase{"HttpPulling", 1, 1, true, 1178, IDOK, IDOK, 0, 0, 1},
        ConnCase{"BackToAutomatic", 0, 0, false, 0, 0, IDOK, 1, 0, 0},
        ConnCase{"OptionCancelledKeepsTheOption", 0, 1, true, 1178, IDCANCEL, IDOK, 0, 1, 1},
        ConnCase{"DialogCancelledChangesNothing", 1, 1, true, 1178, IDOK, IDCANCEL, 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The server the HTTP connection reaches shows under the choices; without
// one the line stays empty.
TEST(ConnSettingsServer, ShowsTheServerAndItsPort) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    for (const bool withServer : {true, false}) {
        CString shown = "unset";
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            char text[256] = {};
            ::GetDlgItemText(e.hDlg, 1182, text, sizeof text);
            shown = text;
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        CConnSettingsDlg dlg;
        if (withServer) dlg.SetServer("login.example.tw", 443);
        dlg.DoModal();
        if (withServer) {
            EXPECT_NE(shown.Find("login.example.tw"), -1) << shown.GetString();
            EXPECT_NE(shown.Find("443"), -1) << shown.GetString();
        } else {
            EXPECT_STREQ(shown.GetString(), "");
        }
    }
    win32ui::SetDialogResponder(nullptr);
}

// With SORVIK_PICS set, writes both dialogs of both editions to that folder.
TEST(ConnSettingsPictures, BothEditions) {
    const char* folder = std::getenv("SORVIK_PICS");
    if (!folder)
        return;  // pictures are made by hand
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const std::string tag = edition == sorvik::res::Edition::Traditional ? "tw" : "cn";
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            std::string path = std::string(folder) + "/" + std::to_string(e.templateId) + "-" + tag + ".png";
            win32ui::RenderWindowToPng(e.hDlg, path.c_str());
            if (e.templateId == 355)
                win32ui::ClickDlgItem(e.hDlg, 740);
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        CConnSettingsDlg dlg;
        dlg.m_nHttpMode = 1;
        dlg.SetServer("login.example.tw", 443);
        dlg.DoModal();
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    win32ui::SetDialogResponder(nullptr);
}

} // namespace
