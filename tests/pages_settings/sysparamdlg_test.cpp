// The system parameter sheet: what each page refuses, what it writes back
// into the system parameters when it is left, and its pictures.
#include "pages/dialogs/sysparamdlg.h"

#include "common/base/qvcpathmgr.h"
#include "common/paint/fontmgr.h"
#include "common/base/sysparam.h"
#include "qvcommon/qvcommon.h"
#include "qvminiapp/qvminiapp.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each test opens the real sheet through Run, works its controls by their IDs and then reads
// g_pSysParam to see what the pages wrote back. Message boxes are answered from answer and their
// texts collected in texts.
class SysParamSheet : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        GetQvcPathMgr().Init();
        // The parameters are one global object shared by all tests, so they are reset here and
        // again in TearDown.
        g_pSysParam->ResetDefaults();
        g_pSysParam->SetSaveSettingByAcc(0);
        // The reply is read at the time of each message, so a test can change it between two runs.
        boxes.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            texts.emplace_back(box.text);
            return answer;
        });
    }
    void TearDown() override {
        // The responder holds references to the arguments of Run, which are gone once Run has
        // returned. It must not stay installed beyond the test.
        win32ui::SetDialogResponder({});
        g_pSysParam->ResetDefaults();
    }
    // Blocks in DoModal while work runs with the sheet open. Work has to end the sheet with a
    // click that is accepted; a refused OK leaves it open. Returns the button that closed it.
    int Run(std::function<void(HWND, CSysparamDlg*)> work) {
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            if (auto* sheet = dynamic_cast<CSysparamDlg*>(e.dialog))
                work(e.hDlg, sheet);
        });
        CSysparamDlg sheet(Text(kSysParamCaption).c_str());
        return static_cast<int>(sheet.DoModal());
    }
    // Gives the page that is active at the moment of the call, so it has to be asked for again
    // after SetActivePage.
    static HWND Page(CSysparamDlg* sheet) { return sheet->GetActivePage()->GetSafeHwnd(); }
    static std::string Text(UINT id) {
        CString s;
        s.LoadString(id);
        return s.GetString();
    }
    // CB_SETCURSEL changes the choice without sending CBN_SELCHANGE. Where a page has to react at
    // once, the test sends that notification itself.
    static void Select(HWND page, int id, int index) {
        ::SendDlgItemMessage(page, id, CB_SETCURSEL, index, 0);
    }
    static void Picture(HWND hDlg, const char* name) {
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            // Lets waiting paint messages through first, so that the picture shows the controls in
            // their present state.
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
    // This page has to exist on disk, since the sheet refuses a path without a file.
    const std::string page = (home.path() / "my.qap").string();
    std::ofstream(page) << "<Page/>";
    const int result = Run([&](HWND hDlg, CSysparamDlg* sheet) {
        HWND p = Page(sheet);
        EXPECT_EQ(::IsDlgButtonChecked(p, 1183), BST_CHECKED);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(p, 1121)));
        Picture(hDlg, "sysparam1.png");
        // The list rows are function keys from F1 on: row 2 is F3 with key code 114, row 4 is F5
        // with 116.
        Select(p, 1278, 2);   // F3 for both keys
        Select(p, 1279, 2);
        win32ui::ClickDlgItem(hDlg, IDOK);
        // One message and the sheet is still open, so the same page can be corrected and tried
        // again.
        EXPECT_EQ(texts, std::vector<std::string>{Text(62714)});
        Select(p, 1279, 4);   // F5
        ::CheckRadioButton(p, 1183, 1184, 1184);
        // CheckRadioButton only moves the mark and sends no click. This click lets the page react
        // and enable the path field.
        win32ui::ClickDlgItem(p, 1184);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(p, 1121)));
        ::SetDlgItemText(p, 1121, (home.str() + "/none.qap").c_str());
        win32ui::ClickDlgItem(hDlg, IDOK);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1], Text(43505));
        ::SetDlgItemText(p, 1121, page.c_str());
        // Control numbers are unique only within a page: 1275 is the font size here and the home
        // page slot on page two. Always pass the handle of the page that is meant.
        Select(p, 1275, 0);   // size 10
        win32ui::ClickDlgItem(p, 1199);
        win32ui::ClickDlgItem(hDlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The last OK added no message to the two refusals before it.
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_EQ(std::string(g_pSysParam->GetCustomPage0()), page);
    EXPECT_TRUE(g_pSysParam->GetCustomPage1().IsEmpty());
    EXPECT_EQ(g_pSysParam->m_defaultFont, 10);
    EXPECT_EQ(g_pSysParam->GetAutoRegulateTime(), 0);
    int key0 = 0, key1 = 0;
    // The hot keys are kept in this file in the user data folder and not in g_pSysParam, so they
    // are read back from there.
    const CString file = GetQvcPathMgr().GetUserDataDir() + "\\minimode.xml";
    ASSERT_TRUE(GetHotkey(key0, 0, file, FALSE));
    ASSERT_TRUE(GetHotkey(key1, 1, file, FALSE));
    EXPECT_EQ(key0, 114);   // F3
    EXPECT_EQ(key1, 116);   // F5
}

TEST_F(SysParamSheet, PerAccountSettingsTakeTheAnswerToTheQuestion) {
    // No comes first because it leaves the setting at 0, so the second round starts from the same
    // state and its click turns the box on again.
    for (int reply : {IDNO, IDYES}) {
        answer = reply;
        // The texts of the round before would otherwise make the comparison below fail.
        texts.clear();
        Run([&](HWND hDlg, CSysparamDlg* sheet) {
            win32ui::ClickDlgItem(Page(sheet), 1198);
            win32ui::ClickDlgItem(hDlg, IDOK);
        });
        EXPECT_EQ(texts, std::vector<std::string>{Text(62900)});
        // Closing with OK is not enough to store the choice; it takes the Yes as well.
        EXPECT_EQ(g_pSysParam->GetSaveSettingByAcc(), reply == IDYES ? 1 : 0);
    }
}

TEST_F(SysParamSheet, PageTwoStoresItsChoicesAndAnUnsetPageSlotBecomesTheDefault) {
    // Slots count from 0, so this is the second one. Its url holds a display name and the page's
    // address with an @ between them.
    g_pSysParam->SetHomePageType(1, 2);
    g_pSysParam->SetHomePageUrl(1, "Mine@page://x.qap");
    const int result = Run([&](HWND hDlg, CSysparamDlg* sheet) {
        sheet->SetActivePage(1);
        HWND p = Page(sheet);
        EXPECT_EQ(::IsDlgButtonChecked(p, 1180), BST_CHECKED);   // slot 1: its default
        // Choosing another slot must load that slot's values into the same controls. Setting the
        // row does not tell the page, so the notification follows by hand.
        Select(p, 1275, 1);
        ::SendMessage(p, WM_COMMAND, MAKEWPARAM(1275, CBN_SELCHANGE), 0);
        EXPECT_EQ(::IsDlgButtonChecked(p, 1182), BST_CHECKED);
        char name[64] = {};
        ::GetDlgItemText(p, 1122, name, sizeof name);
        // Only the part before the @ is shown as the name.
        EXPECT_STREQ(name, "Mine");
        Select(p, 1275, 2);
        ::SendMessage(p, WM_COMMAND, MAKEWPARAM(1275, CBN_SELCHANGE), 0);
        // Slot 2 is set to use a page, but none is given. Leaving the page then shows message
        // 62504 and stores type 0, and the sheet still closes.
        win32ui::ClickDlgItem(p, 1182);   // a page slot without a page
        win32ui::ClickDlgItem(p, 1179);
        win32ui::ClickDlgItem(p, 1206);
        win32ui::ClickDlgItem(p, 1207);   // offer the last run's pages at start
        EXPECT_EQ(::IsDlgButtonChecked(p, 1208), BST_UNCHECKED);
        win32ui::ClickDlgItem(p, 1208);   // typed symbols into the frame's own symbol bar
        // The row index is the stored value: row 2 becomes grid line type 2, and row 1 in the next
        // box becomes 1.
        Select(p, 1276, 2);
        Select(p, 1277, 1);
        win32ui::ClickDlgItem(p, 1102);   // recent symbols
        Picture(hDlg, "sysparam2.png");
        win32ui::ClickDlgItem(hDlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(texts, std::vector<std::string>{Text(62504)});
    EXPECT_EQ(g_pSysParam->GetHomePageType(0), 0);
    // Slot 1 was only looked at, so its type and url must come back as they were set.
    EXPECT_EQ(g_pSysParam->GetHomePageType(1), 2);
    EXPECT_EQ(std::string(g_pSysParam->GetHomePageUrl(1)), "Mine@page://x.qap");
    EXPECT_EQ(g_pSysParam->GetHomePageType(2), 0);
    EXPECT_EQ(g_pSysParam->GetKeyBoardType(), 1);
    EXPECT_EQ(g_pSysParam->GetShowSimQuote(), 0);
    EXPECT_EQ(g_pSysParam->GetGridLineType(), 2);
    EXPECT_EQ(g_pSysParam->GetShowDataUpdateBkClr(), 1);
    EXPECT_EQ(g_pSysParam->GetUseLastPageStored(), 1);
    EXPECT_EQ(g_pSysParam->GetUseSymbolEditBar(), 1);
}

// The exchange page's first rows: mode, stored order and choice against the
// quote service's exchanges and the login's authorised ones.
TEST(SysParamExchanges, StartRowsFollowTheModeAndTheStoredOrder) {
    // Makes a row whose code follows from its id, so that 12 gives "E12".
    auto row = [](UINT id) {
        CSysparmTab3::Row r;
        r.id = id;
        r.code.Format("E%u", id);
        return r;
    };
    // IDs 7 and 9 are left out on purpose; the cases use them as exchanges that the quote service
    // does not know.
    const std::vector<CSysparmTab3::Row> known = {row(1), row(2), row(4), row(12)};
    auto ids = [](std::initializer_list<UINT> list) {
        CUIntArray a;
        for (UINT v : list) a.Add(v);
        return a;
    };
    struct Case {
        const char* what;
        std::vector<UINT> authorised;
        int mode;
        CUIntArray order, chosen;
        std::vector<std::pair<UINT, BOOL>> rows;
    };
    // In the first case 9 is unknown and falls out, and mode 0 ignores the stored order and
    // choice, leaving 4 and 1 both checked. In the third, 12 and 2 come from the stored order, 7
    // is dropped, and the remaining 1 and 4 follow in the known order; only 2 was chosen, so only
    // 2 is checked.
    Case cases[] = {
        {"authorised order, all checked", {4, 1, 9}, 0, ids({2, 1}), ids({2}), {{4, TRUE}, {1, TRUE}}},
        {"no login rights: every known exchange", {}, 0, ids({}), ids({}),
         {{1, TRUE}, {2, TRUE}, {4, TRUE}, {12, TRUE}}},
        {"own choice: stored order, then the rest unchecked", {}, 1, ids({12, 7, 2}), ids({2}),
         {{12, FALSE}, {2, TRUE}, {1, FALSE}, {4, FALSE}}},
        {"own choice never stored: authorised order", {2, 1}, 1, ids({}), ids({}), {{2, TRUE}, {1, TRUE}}},
    };
    for (const Case& c : cases) {
        const auto rows = CSysparmTab3::StartRows(known, c.authorised, c.mode, c.order, c.chosen);
        // Pairs in sequence, so that a wrong order fails as well as a wrong check mark.
        std::vector<std::pair<UINT, BOOL>> got;
        for (const auto& r : rows) got.emplace_back(r.id, r.checked);
        EXPECT_EQ(got, c.rows) << c.what;
    }
}

int ItemCount(HWND list) { return static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0)); }
// Only the bits named in mask are changed; the item's other states stay as they are.
void SetItemState(HWND list, int item, UINT state, UINT mask) {
    LVITEM it{};
    it.stateMask = mask;
    it.state = state;
    ::SendMessage(list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&it));
}
// A list view keeps its check mark as a state image: image 1 is the empty box and image 2 the
// checked one. The mask leaves selection and focus alone.
void SetChecked(HWND list, int item, bool on) { SetItemState(list, item, INDEXTOSTATEIMAGEMASK(on ? 2 : 1), LVIS_STATEIMAGEMASK); }

TEST_F(SysParamSheet, PageThreeRefusesNoExchangeAndStoresTheOwnOrder) {
    sim::SetQuoteExchange(20240605, 20240605);
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
    void* block = nullptr;
    int count = 0;
    // The service allocates the block. The IDs are copied out before VDFree gives it back, and the
    // block is not touched afterwards.
    ASSERT_TRUE(VDGetExch(&block, &count, 0));
    std::vector<UINT> known;
    for (int i = 0; i < count; ++i) known.push_back(static_cast<UINT>(static_cast<const QVExchRecord*>(block)[i].exchId));
    VDFree(block);
    // The test moves the second exchange above the first and reads known[1], so it needs at least
    // two.
    ASSERT_GE(known.size(), 2u);

    const int result = Run([&](HWND hDlg, CSysparamDlg* sheet) {
        sheet->SetActivePage(2);
        HWND p = Page(sheet);
        HWND list = ::GetDlgItem(p, 1226);
        EXPECT_EQ(::IsDlgButtonChecked(p, 1180), BST_CHECKED);
        EXPECT_FALSE(::IsWindowEnabled(list)) << "the authorised exchanges: nothing to choose";
        EXPECT_EQ(ItemCount(list), static_cast<int>(known.size()));
        ::CheckRadioButton(p, 1180, 1181, 1181);
        // As on page one, the click after CheckRadioButton is what makes the page enable the list.
        win32ui::ClickDlgItem(p, 1181);
        EXPECT_TRUE(::IsWindowEnabled(list));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(p, 1102))) << "no row selected";
        // The Up button depends on the selected row, so selecting row 1 enables it.
        SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(p, 1102)));
        win32ui::ClickDlgItem(p, 1102);   // the second exchange moves to the top
        // The selection moves along with the exchange to row 0, where there is no way further up.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(p, 1102))) << "the top row cannot go up";
        // With the own choice active and no exchange checked, OK has to be refused with message
        // 59363.
        for (int i = 0; i < ItemCount(list); ++i) SetChecked(list, i, false);
        win32ui::ClickDlgItem(hDlg, IDOK);
        EXPECT_EQ(texts, std::vector<std::string>{Text(59363)});
        // Row 0 now holds known[1], the exchange moved up before, so that is the one stored as
        // chosen.
        SetChecked(list, 0, true);
        win32ui::ClickDlgItem(p, 1198);
        Picture(hDlg, "sysparam3.png");
        win32ui::ClickDlgItem(hDlg, IDOK);
    });
    // The quote service is closed only after the sheet, whose third page lists its exchanges.
    VDFini();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(g_pSysParam->GetDefExchMode(), 1);
    CUIntArray chosen, order;
    g_pSysParam->GetUserDefExch(chosen);
    g_pSysParam->GetUserDefExchOrder(order);
    ASSERT_EQ(chosen.GetSize(), 1);
    EXPECT_EQ(chosen[0], known[1]);
    // The order covers all exchanges, checked or not, while the choice holds just the one. The
    // first two have changed places.
    ASSERT_EQ(order.GetSize(), static_cast<INT_PTR>(known.size()));
    EXPECT_EQ(order[0], known[1]);
    EXPECT_EQ(order[1], known[0]);
    EXPECT_EQ(g_pSysParam->GetShowTSEKData(), 1);
}

TEST_F(SysParamSheet, APageNeverShownWritesNothing) {
    // Both settings belong to page two, which this run never opens. Its controls were never
    // filled, so writing them back would lose these values.
    g_pSysParam->SetGridLineType(1);
    g_pSysParam->SetKeyBoardType(1);
    EXPECT_EQ(Run([&](HWND hDlg, CSysparamDlg*) { win32ui::ClickDlgItem(hDlg, IDOK); }), IDOK);
    EXPECT_EQ(g_pSysParam->GetGridLineType(), 1);
    EXPECT_EQ(g_pSysParam->GetKeyBoardType(), 1);
}

}  // namespace
