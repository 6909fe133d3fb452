// The system parameter sheet: what each page refuses, what it writes back
// into the system parameters when it is left, and its pictures.
#include "pages/sysparamdlg.h"

#include "app/startup/qvcpathmgr.h"
#include "common/fontmgr.h"
#include "pages/sysparam.h"
#include "qvcommon/qvcommon.h"
#include "qvminiapp/qvminiapp.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

class SysParamSheet : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        GetQvcPathMgr().Init();
        g_pSysParam->ResetDefaults();
        g_pSysParam->SetSaveSettingByAcc(0);
        boxes.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            texts.emplace_back(box.text);
            return answer;
        });
    }
    void TearDown() override {
        win32ui::SetDialogResponder({});
        g_pSysParam->ResetDefaults();
    }
    int Run(std::function<void(HWND, CSysparamDlg*)> work) {
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            if (auto* sheet = dynamic_cast<CSysparamDlg*>(e.dialog))
                work(e.hDlg, sheet);
        });
        CSysparamDlg sheet(Text(kSysParamCaption).c_str());
        return static_cast<int>(sheet.DoModal());
    }
    static HWND Page(CSysparamDlg* sheet) { return sheet->GetActivePage()->GetSafeHwnd(); }
    static std::string Text(UINT id) {
        CString s;
        s.LoadString(id);
        return s.GetString();
    }
    static void Select(HWND page, int id, int index) {
        ::SendDlgItemMessage(page, id, CB_SETCURSEL, index, 0);
    }
    static void Picture(HWND hDlg, const char* name) {
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            win32ui::PumpPendingMessages();
            win32ui::RenderWindowToPng(hDlg, (std::string(dir) + "/" + name).c_str());
        }
    }

    sorvik::test::TempHome home;
    std::vector<std::string> texts;
    int answer = IDOK;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes;
};

TEST_F(SysParamSheet, EqualHotKeysAndAMissingCustomPageKeepPageOneOpen) {
    const std::string page = (home.path() / "my.qap").string();
    std::ofstream(page) << "<Page/>";
    const int result = Run([&](HWND hDlg, CSysparamDlg* sheet) {
        HWND p = Page(sheet);
        EXPECT_EQ(::IsDlgButtonChecked(p, 1183), BST_CHECKED);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(p, 1121)));
        Picture(hDlg, "sysparam1.png");
        Select(p, 1278, 2);   // F3 for both keys
        Select(p, 1279, 2);
        win32ui::ClickDlgItem(hDlg, IDOK);
        EXPECT_EQ(texts, std::vector<std::string>{Text(62714)});
        Select(p, 1279, 4);   // F5
        ::CheckRadioButton(p, 1183, 1184, 1184);
        win32ui::ClickDlgItem(p, 1184);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(p, 1121)));
        ::SetDlgItemText(p, 1121, (home.str() + "/none.qap").c_str());
        win32ui::ClickDlgItem(hDlg, IDOK);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1], Text(43505));
        ::SetDlgItemText(p, 1121, page.c_str());
        Select(p, 1275, 0);   // size 10
        win32ui::ClickDlgItem(p, 1199);
        win32ui::ClickDlgItem(hDlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_EQ(std::string(g_pSysParam->GetCustomPage0()), page);
    EXPECT_TRUE(g_pSysParam->GetCustomPage1().IsEmpty());
    EXPECT_EQ(g_pSysParam->m_defaultFont, 10);
    EXPECT_EQ(g_pSysParam->GetAutoRegulateTime(), 0);
    int key0 = 0, key1 = 0;
    const CString file = GetQvcPathMgr().GetUserDataDir() + "\\minimode.xml";
    ASSERT_TRUE(GetHotkey(key0, 0, file, FALSE));
    ASSERT_TRUE(GetHotkey(key1, 1, file, FALSE));
    EXPECT_EQ(key0, 114);   // F3
    EXPECT_EQ(key1, 116);   // F5
}

TEST_F(SysParamSheet, PerAccountSettingsTakeTheAnswerToTheQuestion) {
    for (int reply : {IDNO, IDYES}) {
        answer = reply;
        texts.clear();
        Run([&](HWND hDlg, CSysparamDlg* sheet) {
            win32ui::ClickDlgItem(Page(sheet), 1198);
            win32ui::ClickDlgItem(hDlg, IDOK);
        });
        EXPECT_EQ(texts, std::vector<std::string>{Text(62900)});
        EXPECT_EQ(g_pSysParam->GetSaveSettingByAcc(), reply == IDYES ? 1 : 0);
    }
}

TEST_F(SysParamSheet, PageTwoStoresItsChoicesAndAnUnsetPageSlotBecomesTheDefault) {
    g_pSysParam->SetHomePageType(1, 2);
    g_pSysParam->SetHomePageUrl(1, "Mine@page://x.qap");
    const int result = Run([&](HWND hDlg, CSysparamDlg* sheet) {
        sheet->SetActivePage(1);
        HWND p = Page(sheet);
        EXPECT_EQ(::IsDlgButtonChecked(p, 1180), BST_CHECKED);   // slot 1: its default
        Select(p, 1275, 1);
        ::SendMessage(p, WM_COMMAND, MAKEWPARAM(1275, CBN_SELCHANGE), 0);
        EXPECT_EQ(::IsDlgButtonChecked(p, 1182), BST_CHECKED);
        char name[64] = {};
        ::GetDlgItemText(p, 1122, name, sizeof name);
        EXPECT_STREQ(name, "Mine");
        Select(p, 1275, 2);
        ::SendMessage(p, WM_COMMAND, MAKEWPARAM(1275, CBN_SELCHANGE), 0);
        win32ui::ClickDlgItem(p, 1182);   // a page slot without a page
        win32ui::ClickDlgItem(p, 1179);
        win32ui::ClickDlgItem(p, 1206);
        Select(p, 1276, 2);
        Select(p, 1277, 1);
        win32ui::ClickDlgItem(p, 1102);   // recent symbols
        Picture(hDlg, "sysparam2.png");
        win32ui::ClickDlgItem(hDlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(texts, std::vector<std::string>{Text(62504)});
    EXPECT_EQ(g_pSysParam->GetHomePageType(0), 0);
    EXPECT_EQ(g_pSysParam->GetHomePageType(1), 2);
    EXPECT_EQ(std::string(g_pSysParam->GetHomePageUrl(1)), "Mine@page://x.qap");
    EXPECT_EQ(g_pSysParam->GetHomePageType(2), 0);
    EXPECT_EQ(g_pSysParam->GetKeyBoardType(), 1);
    EXPECT_EQ(g_pSysParam->GetShowSimQuote(), 0);
    EXPECT_EQ(g_pSysParam->GetGridLineType(), 2);
    EXPECT_EQ(g_pSysParam->GetShowDataUpdateBkClr(), 1);
}

TEST_F(SysParamSheet, APageNeverShownWritesNothing) {
    g_pSysParam->SetGridLineType(1);
    g_pSysParam->SetKeyBoardType(1);
    EXPECT_EQ(Run([&](HWND hDlg, CSysparamDlg*) { win32ui::ClickDlgItem(hDlg, IDOK); }), IDOK);
    EXPECT_EQ(g_pSysParam->GetGridLineType(), 1);
    EXPECT_EQ(g_pSysParam->GetKeyBoardType(), 1);
}

}  // namespace
