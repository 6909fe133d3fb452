// The page number dialogs: the user numbers with their titles, assigning a
// page through the open-page dialog, clearing numbers, saving on OK only,
// the HTML list of every number, and the ways in from the organise-favourites
// dialog and the page number dialog.
#include "pages/dialogs/pagefiledlg.h"
#include "common/base/qvcpathmgr.h"
#include "pages/dialogs/pagenumberdlg.h"
#include "common/menu/pagenumbers.h"

#include "dizi/qvfolderlistctrl.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "web/qvhtmlctrl.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/files.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PageNoDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        CPageNoTable& table = CPageNoTable::Instance();
        table.ClearSystemEntries();
        table.ClearCodeEntries();
        table.SetFolderAndLoad(CString(home_.str()));
        table.ClearUserEntries();
        table.SetUserPage(500, "C:\\Pages\\大盤.qap");
        table.SetUserPage(502, "C:\\Pages\\走勢 & 籌碼.qap");
        table.SetUserPage(503, "C:\\Pages\\期貨.qap");
        table.SetUserPage(504, "C:\\Pages\\選擇權.qap");
        table.SetCodeEntry(891, "page://query891", "庫存查詢");
        table.SetUserPage(981, "C:\\Pages\\自訂.qap");
        table.SetSystemEntry(7, "page://sys7", "<盤勢> \"7\"");
    }
    void TearDown() override
    {
        CPageNoTable& table = CPageNoTable::Instance();
        table.ClearUserEntries();
        table.ClearCodeEntries();
        table.ClearSystemEntries();
    }
    // Runs a dialog with `act` answering every modal dialog that comes up.
    static INT_PTR Run(CDialog& dialog, const std::function<void(const win32ui::DialogEvent&)>& act)
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, act);
        return dialog.DoModal();
    }
    static void Select(CListCtrl& list, const std::vector<int>& rows)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int r : rows)
            list.SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    static BOOL ClearEnabled(HWND hDlg) { return ::IsWindowEnabled(::GetDlgItem(hDlg, kPageNoClear)); }
    static void Picture(HWND hDlg, const char* name)
    {
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
            win32ui::RenderWindowToPng(hDlg, (std::string(dir) + "/" + name).c_str());
    }
    fs::path File() const { return home_.path() / "PageNo.xml"; }

    sorvik::test::TempHome home_;
};

TEST_F(PageNoDlgTest, ListsTheUserNumbersWithTitlesButNotTheReservedOnesWithoutAnAccountQueryLevel)
{
    CPageNoDlg dialog(nullptr);
    Run(dialog, [&](const win32ui::DialogEvent& e) {
        if (e.templateId != kPageNoDialog)
            return;
        CListCtrl& list = dialog.GetList();
        ASSERT_EQ(list.GetItemCount(), 500);
        struct Row {
            int n;
            const char* title;
        } rows[] = {{500, "大盤"}, {501, ""}, {502, "走勢 & 籌碼"}, {891, ""}, {981, ""}, {999, ""}};
        for (const Row& r : rows) {
            EXPECT_EQ(list.GetItemText(r.n - 500, 0), CString(std::to_string(r.n).c_str()));
            EXPECT_STREQ(list.GetItemText(r.n - 500, 1), r.title) << r.n;
        }
        EXPECT_EQ(dialog.GetAssignedCount(), 4);
        // The columns are headed by strings 44310 (number) and 44311 (title).
        for (int column = 0; column < 2; ++column) {
            char heading[64] = {};
            LVCOLUMN info{};
            info.mask = LVCF_TEXT;
            info.pszText = heading;
            info.cchTextMax = sizeof heading;
            ASSERT_TRUE(list.GetColumn(column, &info));
            CString expected;
            expected.LoadString(44310 + column);
            EXPECT_STREQ(heading, expected.GetString()) << column;
        }
        EXPECT_TRUE(list.GetItemState(0, LVIS_SELECTED));
        EXPECT_TRUE(ClearEnabled(e.hDlg));   // row 0 has a title
        dialog.FollowRow(1);
        EXPECT_FALSE(ClearEnabled(e.hDlg));
        Picture(e.hDlg, "dialog_206.png");
        ::SendMessage(e.hDlg, WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(PageNoDlgTest, AssignsThePageChosenInTheOpenPageDialogToTheSelectedNumberOr500)
{
    ASSERT_TRUE(GetQvcPathMgr().Init());
    COpenPageDlg::ForgetFolder();
    const fs::path pages = win32::NativePath(GetQvcPathMgr().GetUserPageDir().GetString());
    fs::create_directories(pages);
    std::ofstream(pages / "波段.qap") << "<Page/>";
    CPageNoDlg dialog(nullptr);
    std::vector<UINT> seen;
    Run(dialog, [&](const win32ui::DialogEvent& e) {
        seen.push_back(e.templateId);
        if (e.templateId == kOpenPageDialog) {
            auto* open = dynamic_cast<COpenPageDlg*>(e.dialog);
            ASSERT_TRUE(open);
            CQVFolderListCtrl* files = open->GetFolderList();
            ASSERT_EQ(files->GetItemCount(), 1);
            files->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            return;
        }
        if (e.templateId != kPageNoDialog)
            return;
        CListCtrl& list = dialog.GetList();
        Select(list, {5});
        win32ui::ClickDlgItem(e.hDlg, kPageNoAssign);
        EXPECT_STREQ(list.GetItemText(5, 1), "波段");
        EXPECT_TRUE(ClearEnabled(e.hDlg));
        EXPECT_EQ(dialog.GetAssignedCount(), 5);
        // With no row selected the page goes to number 500.
        Select(list, {});
        dialog.AssignPage("C:\\Pages\\權證.qap");
        EXPECT_STREQ(list.GetItemText(0, 1), "權證");
        EXPECT_TRUE(dialog.IsChanged());
        ::SendMessage(e.hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(seen, (std::vector<UINT>{kPageNoDialog, kOpenPageDialog}));
    CString address, title;
    ASSERT_TRUE(CPageNoTable::Instance().Get(505, &address, &title));
    EXPECT_EQ(fs::path(win32::NativePath(address.GetString())), pages / "波段.qap");
    CPageNoTable::Instance().Get(500, nullptr, &title);
    EXPECT_STREQ(title, "權證");
}

TEST_F(PageNoDlgTest, ClearingSelectedRowsLowersTheCountAndOnlyOkWritesTheFile)
{
    struct Case {
        bool ok;
        bool fileAfter;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        SetUp();
        fs::remove(File());
        CPageNoDlg dialog(nullptr);
        Run(dialog, [&](const win32ui::DialogEvent& e) {
            if (e.templateId != kPageNoDialog)
                return;
            CListCtrl& list = dialog.GetList();
            Select(list, {2, 3, 4});
            win32ui::ClickDlgItem(e.hDlg, kPageNoClear);
            EXPECT_EQ(dialog.GetAssignedCount(), 1);
            for (int row : {2, 3, 4})
                EXPECT_STREQ(list.GetItemText(row, 1), "") << row;
            EXPECT_FALSE(ClearEnabled(e.hDlg));   // the last row handled has no title now
            ::SendMessage(e.hDlg, WM_COMMAND, c.ok ? IDOK : IDCANCEL, 0);
        });
        // Either way the numbers are cleared in memory.
        EXPECT_FALSE(CPageNoTable::Instance().HasAddress(502)) << c.ok;
        EXPECT_TRUE(CPageNoTable::Instance().HasAddress(500)) << c.ok;
        EXPECT_EQ(fs::exists(File()), c.fileAfter) << c.ok;
        if (c.fileAfter) {
            CPageNoTable reread;
            reread.SetFolderAndLoad(CString(home_.str()));
            EXPECT_TRUE(reread.HasAddress(500));
            EXPECT_FALSE(reread.HasAddress(503));
        }
    }
}

TEST_F(PageNoDlgTest, TheListHtmlHoldsEveryNumberTwoToARowWithEscapedTitles)
{
    const std::string html = BuildPageNoListHtml("細明體", 9).GetString();
    struct Piece {
        const char* text;
        bool present;
    } pieces[] = {
        {"<STYLE type=\"text/css\">\n <!--BODY{\n FONT-FAMILY: 細明體;\nFONT-SIZE: 9pt;\n", true},
        {"<!--TABLE{\nFONT-FAMILY: 細明體;", true},
        {"<html><body><Table width=\"100%\" border=\"1\" cellpadding=2 cellspacing=2><tr><td width=\"12%\">", true},
        {"<tr><td>0</td><td>&nbsp;</td><td>1</td><td>&nbsp;</td></tr>", true},
        {"<td>6</td><td>&nbsp;</td><td>7</td><td>&lt;盤勢&gt; &quot;7&quot;</td>", true},
        {"<td>502</td><td>走勢 &amp; 籌碼</td><td>503</td><td>期貨</td>", true},
        {"<td>890</td><td>&nbsp;</td><td>891</td><td>&nbsp;</td>", true},   // reserved, no level
        {"<td>980</td><td>&nbsp;</td><td>981</td><td>&nbsp;</td>", true},
        {"<td>998</td><td>&nbsp;</td><td>999</td><td>&nbsp;</td></tr></Table></body></html>", true},
        {"庫存查詢", false},
        {"自訂", false},
    };
    for (const Piece& p : pieces)
        EXPECT_EQ(html.find(p.text) != std::string::npos, p.present) << p.text;
    size_t rows = 0;
    for (size_t at = html.find("<tr>"); at != std::string::npos; at = html.find("<tr>", at + 1))
        ++rows;
    EXPECT_EQ(rows, 501u);
    const std::string plain = BuildPageNoListHtml("", 9).GetString();
    EXPECT_EQ(plain.rfind("<html><body><Table", 0), 0u);
}

TEST_F(PageNoDlgTest, TheListDialogIsReachedFromThePageNumberDialogAndShowsTheTable)
{
    CPageNoDlg dialog(nullptr);
    std::vector<UINT> seen;
    std::string html;
    Run(dialog, [&](const win32ui::DialogEvent& e) {
        seen.push_back(e.templateId);
        if (e.templateId == kPageNoListDialog) {
            auto* list = dynamic_cast<CPageNoListDlg*>(e.dialog);
            ASSERT_TRUE(list);
            ASSERT_TRUE(list->GetHtml());
            html = list->GetPageHtml().GetString();
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(e.hDlg, kPageNoListClose));
            Picture(e.hDlg, "dialog_209.png");
            if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
                list->GetHtml()->SaveViewToImage((std::string(dir) + "/dialog_209_table.png").c_str());
            win32ui::ClickDlgItem(e.hDlg, kPageNoListClose);
            return;
        }
        win32ui::ClickDlgItem(e.hDlg, kPageNoShowList);
        ::SendMessage(e.hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(seen, (std::vector<UINT>{kPageNoDialog, kPageNoListDialog}));
    EXPECT_NE(html.find("<td>500</td><td>大盤</td>"), std::string::npos);
    EXPECT_NE(html.find("FONT-FAMILY:"), std::string::npos);
}

TEST_F(PageNoDlgTest, TheOrganiseFavouritesDialogRunsThePageNumberDialog)
{
    ASSERT_TRUE(GetQvcPathMgr().Init());
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        COrganizeFavoriteDlg favourites(nullptr);
        std::vector<UINT> seen;
        Run(favourites, [&](const win32ui::DialogEvent& e) {
            seen.push_back(e.templateId);
            if (e.templateId == kOrganizeFavoriteDialog) {
                EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(e.hDlg, kFavoritePageNumbers)));
                Picture(e.hDlg, edition == sorvik::res::Edition::Simplified ? "dialog_211_cn.png" : "dialog_211.png");
                win32ui::ClickDlgItem(e.hDlg, kFavoritePageNumbers);
                ::SendMessage(e.hDlg, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            if (edition == sorvik::res::Edition::Simplified)
                Picture(e.hDlg, "dialog_206_cn.png");
            ::SendMessage(e.hDlg, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(seen, (std::vector<UINT>{kOrganizeFavoriteDialog, kPageNoDialog}));
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

} // namespace
