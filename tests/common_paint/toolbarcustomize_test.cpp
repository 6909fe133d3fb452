// The customisation sheet of the user tool bars: the catalogue it offers,
// the two pages' lists and buttons (add, remove, up, down, the separator that
// stays on offer, the catalogue place a removed command goes back to), the
// text style, what an OK hands back, the page keys, and its picture.
#include "common/controls/toolbarcustomize.h"

#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(ToolbarCatalog, OffersTheSeparatorAndEveryCommandButGroupMembers)
{
    const CUIntArray& ids = GetCommandCatalogIds();
    ASSERT_EQ(ids.GetSize(), 94);   // 106 entries less 13 group members, with the separator first
    EXPECT_EQ(ids[0], 0u);
    EXPECT_EQ(ids[1], 6001u);
    EXPECT_EQ(ids[ids.GetSize() - 1], 25343u);
    struct Case {
        UINT id;
        int kind;
    } const kinds[] = {{6001, 1}, {6118, 1}, {5011, 2}, {5013, 3}, {25341, 2}, {25348, 3}, {6006, 0}};
    for (const Case& c : kinds) EXPECT_EQ(GetCommandCatalogKind(c.id), c.kind) << c.id;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) EXPECT_NE(GetCommandCatalogKind(ids[i]), 3) << ids[i];
    EXPECT_EQ(GetCommandCaption(CCommandListBox::kSeparatorId), CStrUtil::LoadResourceString(36072));
    EXPECT_TRUE(GetCommandCaption(6001).IsEmpty()) << "no string for the command";
}

class ToolbarCustomize : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(site.CreateEx(0, nullptr, "site", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr));
        bars.SetSite(&site);
        CXTPToolBar* bar = bars.Add("標準", xtpBarTop);
        ASSERT_TRUE(bar);
        const struct {
            UINT id;
            const char* tip;
        } buttons[] = {{6001, "新增畫面"}, {6002, "開啟畫面檔"}, {6003, "儲存畫面"}, {6201, "上一頁"}};
        for (const auto& b : buttons) {
            CXTPControl* c = bar->GetControls()->Add(xtpControlButton, static_cast<int>(b.id));
            c->SetCaption(b.tip);
            c->SetTooltip(b.tip);
        }
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        site.DestroyWindow();
    }
    // The item data of a list, in order.
    static std::vector<UINT> Ids(CListBox& list) {
        std::vector<UINT> ids;
        for (int i = 0; i < list.GetCount(); ++i) ids.push_back(static_cast<UINT>(list.GetItemData(i)));
        return ids;
    }
    static void Click(CWnd& page, UINT id) { win32ui::ClickDlgItem(page.GetSafeHwnd(), static_cast<int>(id)); }

    CWnd site;
    CXTPCommandBars bars;
};

TEST_F(ToolbarCustomize, PagesAddRemoveAndMoveButtonsAndHandThemBackOnOk)
{
    CToolbarCustomizeSheet sheet(&site, &GetCommandCatalogIds(), &bars);
    EXPECT_EQ(sheet.GetCustomizePage(2), nullptr);
    CToolbarCustomizePage* first = sheet.GetCustomizePage(0);
    first->m_ids.Add(6001);
    first->m_ids.Add(0);
    first->m_nTextStyle = 1;
    const UINT sep = CCommandListBox::kSeparatorId;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        CToolbarCustomizePage& page = *sheet.GetCustomizePage(0);
        CCommandListBox& available = page.GetAvailableList();
        CCommandListBox& bar = page.GetBarList();
        // The bar's 6001 and separator on the right; 6001 not on offer, the
        // separator still is; commands with nothing to show them are left out
        // (6484, 6208 and the pop-up buttons 6201, 6202, 6257, 6258, 6269,
        // 6259, 6260, 6270, 7101, 7102, 6150 and 5040 have texts of their own).
        EXPECT_EQ(Ids(bar), (std::vector<UINT>{6001, sep}));
        EXPECT_EQ(Ids(available), (std::vector<UINT>{sep, 6002, 6003, 6105, 6106, 6107, 6484, 6201, 6202, 6274, 6257, 6258, 6269, 6259, 6260, 6270, 7101, 7102, 6150, 6208, 5040}));
        CString text;
        bar.GetText(1, text);
        EXPECT_EQ(text, CStrUtil::LoadResourceString(36072));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page.GetSafeHwnd(), CToolbarCustomizePage::kUp)));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page.GetSafeHwnd(), CToolbarCustomizePage::kDown)));
        // Separators are added any number of times and stay on offer.
        available.SetCurSel(0);
        Click(page, CToolbarCustomizePage::kAdd);
        Click(page, CToolbarCustomizePage::kAdd);
        EXPECT_EQ(Ids(bar), (std::vector<UINT>{6001, sep, sep, sep}));
        EXPECT_EQ(available.GetCount(), 21);
        // 6002 goes after the selected entry and leaves the offer.
        bar.SetCurSel(0);
        available.SetCurSel(1);
        Click(page, CToolbarCustomizePage::kAdd);
        EXPECT_EQ(Ids(bar), (std::vector<UINT>{6001, 6002, sep, sep, sep}));
        EXPECT_EQ(bar.GetCurSel(), 1);
        EXPECT_EQ(Ids(available), (std::vector<UINT>{sep, 6003, 6105, 6106, 6107, 6484, 6201, 6202, 6274, 6257, 6258, 6269, 6259, 6260, 6270, 7101, 7102, 6150, 6208, 5040}));
        EXPECT_EQ(available.GetCurSel(), 1);
        // Down then up again; down is off on the last entry.
        Click(page, CToolbarCustomizePage::kDown);
        EXPECT_EQ(Ids(bar), (std::vector<UINT>{6001, sep, 6002, sep, sep}));
        Click(page, CToolbarCustomizePage::kUp);
        EXPECT_EQ(bar.GetCurSel(), 1);
        bar.SetCurSel(4);
        bar.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(CToolbarCustomizePage::kBarList, LBN_SELCHANGE),
                                     reinterpret_cast<LPARAM>(bar.GetSafeHwnd()));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page.GetSafeHwnd(), CToolbarCustomizePage::kDown)));
        // Removing 6002 puts it back between the separator and 6003.
        bar.SetCurSel(1);
        Click(page, CToolbarCustomizePage::kRemove);
        EXPECT_EQ(Ids(available), (std::vector<UINT>{sep, 6002, 6003, 6105, 6106, 6107, 6484, 6201, 6202, 6274, 6257, 6258, 6269, 6259, 6260, 6270, 7101, 7102, 6150, 6208, 5040}));
        EXPECT_EQ(Ids(bar), (std::vector<UINT>{6001, sep, sep, sep}));
        // The text style below the icons.
        ::CheckRadioButton(page.GetSafeHwnd(), 1178, 1180, 1180);
        // Alt+B opens the second page.
        sheet.SendMessage(WM_COMMAND, CToolbarCustomizeSheet::kSecondPageKey, 0);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
            sheet.SetActivePage(0);
            win32ui::PumpPendingMessages();
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/toolbarcustomize.png").c_str());
        }
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    ASSERT_EQ(qvDoModal(&sheet), IDOK);
    std::vector<UINT> ids(first->m_ids.GetData(), first->m_ids.GetData() + first->m_ids.GetSize());
    EXPECT_EQ(ids, (std::vector<UINT>{6001, 0, 0, 0}));
    EXPECT_EQ(first->m_nTextStyle, 2);
    EXPECT_EQ(sheet.GetCustomizePage(1)->m_ids.GetSize(), 0);
}

// A command that is never offered (6017 here) leaves a bar without coming
// onto the offer; a command of the catalogue comes back at its place.
TEST_F(ToolbarCustomize, RemovedCommandsThatAreNeverOfferedStayOffTheOffer)
{
    CToolbarCustomizeSheet sheet(&site, &GetCommandCatalogIds(), &bars);
    CToolbarCustomizePage* first = sheet.GetCustomizePage(0);
    first->m_ids.Add(6017);
    first->m_ids.Add(6002);
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        CToolbarCustomizePage& page = *sheet.GetCustomizePage(0);
        CCommandListBox& available = page.GetAvailableList();
        CCommandListBox& bar = page.GetBarList();
        ASSERT_EQ(Ids(bar), (std::vector<UINT>{6017, 6002}));
        const std::vector<UINT> before = Ids(available);
        EXPECT_EQ(std::count(before.begin(), before.end(), 6017u), 0);
        bar.SetCurSel(0);
        Click(page, CToolbarCustomizePage::kRemove);
        EXPECT_EQ(Ids(bar), (std::vector<UINT>{6002}));
        EXPECT_EQ(Ids(available), before);
        Click(page, CToolbarCustomizePage::kRemove);
        const std::vector<UINT> after = Ids(available);
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after[1], 6001u);
        EXPECT_EQ(after[2], 6002u) << "between 6001 and 6003";
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    EXPECT_EQ(qvDoModal(&sheet), IDCANCEL);
}

} // namespace
