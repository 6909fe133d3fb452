// The news pane's settings sheet over the simulated news service: the display
// page's kinds, speed and font, the filter page's trees and their refusals,
// Alt+G / Alt+R, and OK or Cancel through the pane's settings command.
#include "app/framemgr/framemgr.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "info/checktreectrl.h"
#include "common/stock/newslists.h"
#include "info/newsmodedata.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "panes/news/newspanewnd.h"
#include "panes/news/newssheet.h"
#include "quote/vdapi.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "full_interface.h"
#include "pane_fixtures.h"
#include "pages/records/defaultpanerecord.h"
#include "test_home.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Copies the array into standard strings, so that one EXPECT_EQ compares a whole key list, its
// order included, and prints both sides when they differ.
std::vector<std::string> Texts(const CStringArray& a) {
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) out.emplace_back(a[i].GetString());
    return out;
}

// The record starts zeroed and each copy stops one byte short of its field, so the texts stay
// terminated; a text longer than its field is cut.
NewsCategoryRecord Category(const char* parent, const char* code, const char* name) {
    NewsCategoryRecord r{};
    std::strncpy(r.parent, parent, sizeof r.parent - 1);
    std::strncpy(r.code, code, sizeof r.code - 1);
    std::strncpy(r.name, name, sizeof r.name - 1);
    return r;
}

// A test calls MakePane first and then RunSheet, as often as it needs. The pane works on the very
// record that `settings` points to, so reading `settings` inside the sheet shows the values before
// OK, and reading it afterwards shows what OK stored.
class NewsSheet : public sorvik::test::PaneHostFixture {
protected:
    NewsSheet() : PaneHostFixture({.width = 800, .height = 600, .connectAfterStockMgr = true}) {}
    void SetUp() override {
        // The edition is selected before the base fixture runs, so that whatever the base creates
        // already finds it in place.
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        // A fatal failure inside the base SetUp only returns from that function; the wrapper makes
        // this one return as well.
        ASSERT_NO_FATAL_FAILURE(PaneHostFixture::SetUp());
        // Answers a message box with OK at once and keeps its text in order. Tests use this to see
        // which refusal the sheet gave.
        qvSetMessageResponder([this](const QvMessageBox& box) {
            messages.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override {
        // Both hooks go before the base takes the windows down. The message hook captures this
        // fixture and must not outlive it.
        win32ui::SetDialogResponder(nullptr);
        qvSetMessageResponder(nullptr);
        PaneHostFixture::TearDown();
    }
    // Builds the record, hands it to a pane frame and keeps a plain pointer to it in `settings`;
    // nothing in this fixture deletes it. It returns null when there is no frame or the window
    // made is of another class, which callers catch with ASSERT_NE.
    CNewsPaneWnd* MakePane(int type) {
        auto* data = new CNewsModeData;
        data->SetInit(1);
        data->SetType(type);
        data->SetFontSize(14);
        // Comes after the setters so that it works on the final type and font size. Values a test
        // sets on `settings` later do not pass through this call.
        data->Normalize();
        settings = data;
        // 11 is the same mode number under which the restore test looks up the default record.
        CPaneWnd* made = MakePaneFrame(11, data, CRect(0, 0, 700, 500));
        if (!frame) return nullptr;
        pane = dynamic_cast<CNewsPaneWnd*>(made);
        if (!pane) {
            ADD_FAILURE() << "no news pane";
            return nullptr;
        }
        pane->MoveWindow(0, 0, 700, 500, TRUE);
        // Runs the first update only if creating the frame has not already made the pane ready.
        if (!pane->IsReady()) pane->InitialUpdate();
        return pane;
    }
    // Runs the pane's settings command with `respond` acting in the sheet.
    void RunSheet(const std::function<void(CNewsModeSheet&, HWND)>& respond) {
        // Without this flag a command that opened no sheet would skip every check in `respond` and
        // the test would still pass.
        bool ran = false;
        // The hook refers to locals of this function, which works because SendMessage returns only
        // when the command has been handled, and the hook is removed right after. `respond` has to
        // end the sheet itself, by OK or Cancel.
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            auto* sheet = dynamic_cast<CNewsModeSheet*>(ev.dialog);
            // A failed ASSERT leaves only this lambda. `ran` then stays false, so the check at the
            // end fails too.
            ASSERT_NE(sheet, nullptr);
            ran = true;
            respond(*sheet, ev.hDlg);
        });
        pane->SendMessage(WM_COMMAND, 6115, 0);
        win32ui::SetDialogResponder(nullptr);
        EXPECT_TRUE(ran) << "the settings command shows the sheet";
    }
    // Saves a picture of the dialog only when SORVIK_PICS names a directory. With the variable
    // unset or empty it does nothing, so ordinary runs write no files.
    static void Picture(HWND dialog, const char* name) {
        const char* dir = std::getenv("SORVIK_PICS");
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        win32ui::RenderWindowToPng(dialog, (std::string(dir) + "/" + name).c_str());
    }
    // Counts from zero along the siblings: with A as `first`, n = 0 gives A and n = 1 gives the
    // item after it. It returns null when the row ends before n, or when `first` is null.
    static HTREEITEM Nth(CCheckTreeCtrl& tree, HTREEITEM first, int n) {
        HTREEITEM item = first;
        while (item && n-- > 0) item = tree.GetNextSiblingItem(item);
        return item;
    }

    CNewsPaneWnd* pane = nullptr;
    CNewsModeData* settings = nullptr;
    // Stays empty in a test that installs its own message responder.
    std::vector<std::string> messages;
};

// The kinds switch the speed box; type 2 writes the story switch on, the
// others off; OK hands the copy to the pane, which arranges itself anew.
TEST_F(NewsSheet, DisplayPageKindsAndSpeedReachThePaneOnOk) {
    ASSERT_NE(MakePane(3), nullptr);
    // Set after MakePane has normalized the record, so the sheet really receives the 4.
    settings->SetSpeed(4);   // outside 1..3: shown as the middle speed
    RunSheet([&](CNewsModeSheet& sheet, HWND dlg) {
        CNewsDisplayPage& page = sheet.GetDisplayPage();
        // The radio ids do not follow the type numbers: 1179 is type 1, 1180 is type 2 and 1178 is
        // type 3.
        EXPECT_EQ(page.IsDlgButtonChecked(1178), static_cast<UINT>(BST_CHECKED));
        EXPECT_TRUE(page.GetSpeedCombo().IsWindowEnabled());
        // The list index is the speed minus one. The stored 4 appears as index 1, and OK later
        // writes that back as speed 2.
        EXPECT_EQ(page.GetSpeedCombo().GetCurSel(), 1);
        EXPECT_EQ(page.GetSpeedCombo().GetCount(), 3);
        Picture(dlg, "news-sheet-display.png");
        // Walks through all three kinds: only type 3 leaves the speed box enabled, and going back
        // to it enables the box again.
        win32ui::ClickDlgItem(page.m_hWnd, 1179);
        EXPECT_FALSE(page.GetSpeedCombo().IsWindowEnabled());
        win32ui::ClickDlgItem(page.m_hWnd, 1178);
        EXPECT_TRUE(page.GetSpeedCombo().IsWindowEnabled());
        win32ui::ClickDlgItem(page.m_hWnd, 1180);
        EXPECT_FALSE(page.GetSpeedCombo().IsWindowEnabled());
        win32ui::ClickDlgItem(page.m_hWnd, 1199);   // the title line off
        EXPECT_EQ(settings->GetType(), 3) << "the pane's record is untouched while the sheet runs";
        win32ui::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_EQ(settings->GetType(), 2);
    EXPECT_EQ(settings->GetShowDetailWnd(), 1);
    // The speed is stored even though the box was disabled when OK was clicked, so 4 has become 2.
    EXPECT_EQ(settings->GetSpeed(), 2);
    EXPECT_EQ(settings->GetShowTitle(), 0);
    // Type 2 hides the ticker and shows the split. The style bit is read because it tells the
    // window's own state, whatever its parents show.
    EXPECT_EQ(pane->GetTicker().GetStyle() & WS_VISIBLE, 0u);
    EXPECT_NE(pane->GetSplit().GetStyle() & WS_VISIBLE, 0u);

    // Type 1 writes the story switch off; Cancel keeps everything.
    RunSheet([&](CNewsModeSheet& sheet, HWND dlg) {
        win32ui::ClickDlgItem(sheet.GetDisplayPage().m_hWnd, 1179);
        win32ui::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_EQ(settings->GetType(), 1);
    EXPECT_EQ(settings->GetShowDetailWnd(), 0);
    // Picks type 3 and cancels; the record must still hold the 1 stored by the sheet before.
    RunSheet([&](CNewsModeSheet& sheet, HWND dlg) {
        win32ui::ClickDlgItem(sheet.GetDisplayPage().m_hWnd, 1178);
        win32ui::ClickDlgItem(dlg, IDCANCEL);
    });
    EXPECT_EQ(settings->GetType(), 1);
}

// A kind outside 1..3 shows no choice and stays as it was; an empty face is
// shown and stored as the default face.
TEST_F(NewsSheet, UnknownKindIsKeptAndAnEmptyFaceBecomesTheDefault) {
    ASSERT_NE(MakePane(1), nullptr);
    // Changed on the finished pane's record, because MakePane normalizes only the type it is
    // given.
    settings->SetType(4);
    // Types 1 and 3 would write 0 here at OK, so a 1 that survives shows that an unknown kind
    // leaves the switch alone.
    settings->SetShowDetailWnd(1);
    settings->SetTextFontFace("");
    const CString face = CStrUtil::LoadResourceString(36021);
    bool offered = false;
    RunSheet([&](CNewsModeSheet& sheet, HWND dlg) {
        CNewsDisplayPage& page = sheet.GetDisplayPage();
        for (int id : {1178, 1179, 1180}) EXPECT_EQ(page.IsDlgButtonChecked(id), static_cast<UINT>(BST_UNCHECKED)) << id;
        CComboBox& faces = page.GetFaceCombo();
        // FindString looks for an entry that begins with the text and returns -1 when there is
        // none. GetCurSel also returns -1 for no selection, so the one comparison below covers
        // both an installed and a missing font.
        const int at = faces.FindString(-1, face);
        offered = at >= 0;
        EXPECT_EQ(faces.GetCurSel(), at) << "the default face, or nothing when it is not installed";
        win32ui::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_EQ(settings->GetType(), 4);
    EXPECT_EQ(settings->GetShowDetailWnd(), 1);
    // rfind with position 0 tests only the beginning of the string. The entry found may be longer
    // than the default name, so equality would be too strict.
    if (offered)
        EXPECT_EQ(std::string(settings->GetTextFontFace().GetString()).rfind(face.GetString(), 0), 0u);
    else
        EXPECT_TRUE(settings->GetTextFontFace().IsEmpty());
}

// Alt+R shows the filter page, made on first use; Alt+G goes back.
TEST_F(NewsSheet, PageKeysSwitchThePages) {
    ASSERT_NE(MakePane(1), nullptr);
    RunSheet([&](CNewsModeSheet& sheet, HWND dlg) {
        EXPECT_FALSE(sheet.GetFilterPage().IsInitialized());
        // Sends the command straight to the sheet, so this part does not depend on focus or key
        // handling. 1116 leads to the filter page and 1115 back to the display page.
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(1116, BN_CLICKED), 0);
        EXPECT_TRUE(sheet.GetFilterPage().IsInitialized());
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(1115, BN_CLICKED), 0);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        win32ui::ClickDlgItem(dlg, IDCANCEL);
    });
    // The same from the keyboard: Alt+R and Alt+G where the focus is, and
    // Alt+L, a mnemonic of the display page, picks its radio button.
    RunSheet([&](CNewsModeSheet& sheet, HWND dlg) {
        CNewsDisplayPage& page = sheet.GetDisplayPage();
        // Presses and releases one key with the Alt flag set, then empties the message queue, so
        // the effect is complete before the next check.
        auto alt = [](HWND focus, UINT vk, const char* ch) {
            constexpr UINT kAltKey = 0x20;
            win32ui::SimulateKey(focus, vk, true, kAltKey, ch);
            win32ui::SimulateKey(focus, vk, false, kAltKey, ch);
            win32ui::PumpPendingMessages();
        };
        ::SetFocus(page.GetDlgItem(1199)->m_hWnd);
        // The focus is asked for again before each key, because changing the page can move it to
        // another control.
        alt(::GetFocus(), 'R', "r");
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_TRUE(sheet.GetFilterPage().IsInitialized());
        alt(::GetFocus(), 'G', "g");
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        ::SetFocus(page.GetDlgItem(1199)->m_hWnd);
        alt(::GetFocus(), 'L', "l");
        EXPECT_EQ(page.IsDlgButtonChecked(1179), static_cast<UINT>(BST_CHECKED));
        EXPECT_FALSE(page.GetSpeedCombo().IsWindowEnabled());
        win32ui::ClickDlgItem(dlg, IDCANCEL);
    });
}

// The provider tree lists the service's providers with the saved ones
// checked; a saved key no longer offered is dropped at OK. Turning the
// provider filter on with nothing checked refuses and keeps the sheet open.
TEST_F(NewsSheet, ProviderFilterNeedsACheckedProvider) {
    ASSERT_NE(MakePane(1), nullptr);
    CStringArray saved;
    saved.Add("co");     // any case
    saved.Add("GONE");   // not offered any more
    settings->SetProviderList(saved);
    settings->SetFilterProvider(1);
    bool keptOpen = false;
    RunSheet([&](CNewsModeSheet& sheet, HWND dlg) {
        sheet.SetActivePage(1);
        CNewsFilterPage& page = sheet.GetFilterPage();
        CCheckTreeCtrl& tree = page.GetProviderTree();
        // The checks below need two providers: CO, which was saved, and MKT, which must be the
        // first item in the tree.
        ASSERT_GE(tree.GetCount(), 2u);
        // Counted as well as compared, since a tree with no mark at all would never reach the key
        // check. "co" marks CO despite its case, and GONE has no item to mark.
        int checked = 0;
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
            if (tree.GetMark(item) == CCheckTreeCtrl::kChecked) {
                ++checked;
                EXPECT_EQ(page.ItemKey(tree, item), CString("CO"));
            }
        EXPECT_EQ(checked, 1);
        EXPECT_EQ(page.IsDlgButtonChecked(1198), static_cast<UINT>(BST_CHECKED));
        Picture(dlg, "news-sheet-filter.png");
        // Unchecking the box clears every mark; checking it again leaves none.
        win32ui::ClickDlgItem(page.m_hWnd, 1198);
        win32ui::ClickDlgItem(page.m_hWnd, 1198);
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
            EXPECT_EQ(tree.GetMark(item), CCheckTreeCtrl::kUnchecked);
        // Leaves the filter page first, so that finding it active after OK shows that the refusal
        // brought it up.
        sheet.SetActivePage(0);
        win32ui::ClickDlgItem(dlg, IDOK);
        // Read while the sheet is still running; the result is checked after RunSheet returns.
        keptOpen = !sheet.IsEnded();
        EXPECT_EQ(sheet.GetActiveIndex(), 1) << "the refusal shows the filter page";
        // Checking a provider turns the filter on by itself.
        win32ui::ClickDlgItem(page.m_hWnd, 1198);
        EXPECT_EQ(page.IsDlgButtonChecked(1198), static_cast<UINT>(BST_UNCHECKED));
        // Marks the first provider only, and the filter box must follow without a click of its
        // own.
        tree.ToggleItem(Nth(tree, tree.GetRootItem(), 0));
        EXPECT_EQ(page.IsDlgButtonChecked(1198), static_cast<UINT>(BST_CHECKED));
        win32ui::ClickDlgItem(dlg, IDOK);
    });
    EXPECT_TRUE(keptOpen);
    // Fatal on purpose, because the next line reads the first element.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], CStrUtil::LoadResourceString(43513).GetString());
    EXPECT_EQ(settings->GetFilterProvider(), 1);
    // CO lost its mark when the box was cleared and GONE was never in the tree, so only the
    // provider toggled last is stored.
    EXPECT_EQ(Texts(settings->GetProviderList()), (std::vector<std::string>{"MKT"}));
}

// The category tree: sub-categories under their parents, an orphan and the
// ones after it at the top level; a parent saved with some of its children is
// partly checked; OK stores checked and partly checked keys in tree order.
TEST_F(NewsSheet, CategoryTreeNestsAndMarksParents) {
    ASSERT_NE(MakePane(1), nullptr);
    CStringArray saved;
    saved.Add("A");
    saved.Add("a2");
    saved.Add("B");
    settings->SetCategoryList(saved);
    settings->SetFilterCat(1);
    // Holds copies of the keys, so the order can be compared after the sheet and its tree are
    // gone.
    std::vector<std::string> tops;
    RunSheet([&](CNewsModeSheet& sheet, HWND dlg) {
        sheet.SetActivePage(1);
        CNewsFilterPage& page = sheet.GetFilterPage();
        CCheckTreeCtrl& tree = page.GetCategoryTree();
        // Replaces the page's records with a fixed set, so the test does not depend on the
        // service's categories. FillTrees must follow to rebuild the tree from them and set the
        // marks from the saved keys.
        page.GetFilterList().SetRecords(
            {}, {Category("", "A", "甲"), Category("", "B", "乙"), Category("", "C", "丙"), Category("A", "A1", "甲一"),
                 Category("A", "A2", "甲二"), Category("B", "B1", "乙一"), Category("Z", "Z1", "無主"),
                 Category("C", "C1", "丙一")});
        page.FillTrees();
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
            tops.emplace_back(page.ItemKey(tree, item).GetString());
        HTREEITEM a = tree.GetRootItem();
        HTREEITEM b = Nth(tree, a, 1);
        // A and A2 are saved but A1 is not, so A is partly checked. "a2" finds A2 although the
        // case differs.
        EXPECT_EQ(tree.GetMark(a), CCheckTreeCtrl::kPartial);
        EXPECT_EQ(tree.GetMark(b), CCheckTreeCtrl::kPartial) << "checked without its child";
        // Child 1 of A is A2, the saved one.
        EXPECT_EQ(tree.GetMark(Nth(tree, tree.GetChildItem(a), 1)), CCheckTreeCtrl::kChecked);
        // A click on the first child of A completes A.
        tree.ToggleItem(tree.GetChildItem(a));
        EXPECT_EQ(tree.GetMark(a), CCheckTreeCtrl::kChecked);
        // A click on a partly checked parent clears it with its children.
        tree.ToggleItem(b);
        EXPECT_EQ(tree.GetMark(b), CCheckTreeCtrl::kUnchecked);
        EXPECT_EQ(tree.GetMark(tree.GetChildItem(b)), CCheckTreeCtrl::kUnchecked);
        win32ui::ClickDlgItem(dlg, IDOK);
    });
    // Z1 has no parent in the list and goes to the top level. C1 comes after it and lands there
    // too, although its parent C exists.
    EXPECT_EQ(tops, (std::vector<std::string>{"A", "B", "C", "Z1", "C1"}));
    // A1 was added by the click and B was cleared by its own, which leaves A with both children,
    // the parent first.
    EXPECT_EQ(Texts(settings->GetCategoryList()), (std::vector<std::string>{"A", "A1", "A2"}));
    EXPECT_EQ(settings->GetFilterCat(), 1);
}

// A category filter with nothing checked refuses with its own message.
TEST_F(NewsSheet, CategoryFilterNeedsACheckedCategory) {
    ASSERT_NE(MakePane(1), nullptr);
    bool keptOpen = false;
    RunSheet([&](CNewsModeSheet& sheet, HWND dlg) {
        sheet.SetActivePage(1);
        CNewsFilterPage& page = sheet.GetFilterPage();
        // On this page 1199 is the category filter, while on the display page the same id is the
        // title line. The click must therefore go to the page's own window.
        win32ui::ClickDlgItem(page.m_hWnd, 1199);
        win32ui::ClickDlgItem(dlg, IDOK);
        keptOpen = !sheet.IsEnded();
        win32ui::ClickDlgItem(dlg, IDCANCEL);
    });
    EXPECT_TRUE(keptOpen);
    // Exactly one message: OK was refused once, and Cancel adds nothing although the filter box is
    // still checked.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CStrUtil::LoadResourceString(43514).GetString());
    EXPECT_EQ(settings->GetFilterCat(), 0);
}

// The pane's right-button menu offers the sheet; the ticker holds meanwhile.
TEST_F(NewsSheet, PaneMenuOpensTheSheet) {
    ASSERT_NE(MakePane(3), nullptr);
    bool offered = false, enabled = false, held = false;
    // Stands in for the user at the popup. It looks at the menu while it is open and returns 6115,
    // as if that item had been picked.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        CXTPControl* item = popup->FindControl(6115);
        offered = item != nullptr;
        // The null test comes first because FindControl may find no such item.
        enabled = item && item->GetEnabled();
        held = pane->GetTicker().IsBusy() != FALSE;
        return 6115;
    });
    int sheets = 0;
    // RunSheet is not used here, since it sends the command itself and this test must arrive there
    // through the menu. Cancel closes whatever dialog appears, but only settings sheets are
    // counted.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        if (dynamic_cast<CNewsModeSheet*>(ev.dialog)) ++sheets;
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    CRect r;
    pane->GetWindowRect(&r);
    // WM_CONTEXTMENU carries screen coordinates, so the point is taken from the window rectangle,
    // 30 across and 60 down from its corner.
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(r.left + 30, r.top + 60));
    win32ui::SetDialogResponder(nullptr);
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(offered);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(held);
    // The hold seen while the menu was open must be released once the menu and the sheet have
    // closed.
    EXPECT_FALSE(pane->GetTicker().IsBusy());
    EXPECT_EQ(sheets, 1);
}

// Under the full interface the restore button sits on the tab strip; No
// keeps the pages, Yes shows the stored defaults on both opened pages while
// the pane keeps its own until OK.
TEST_F(NewsSheet, RestoreDefaultButtonRefreshesBothPages) {
    sorvik::test::FullInterface ui(host);
    ASSERT_TRUE(ui.ok());
    ASSERT_NE(MakePane(3), nullptr);
    auto* defaults = dynamic_cast<CNewsModeData*>(GetDefaultPaneRecord()->GetModeData(11));
    ASSERT_NE(defaults, nullptr);
    // Taken before the defaults are changed, so the end of the test can put the old values back
    // into the default record.
    CNewsModeData kept;
    kept.Assign(*defaults);
    kept = *defaults;
    // These differ from the pane's own type 3 with no provider filter, so a page that was not
    // refreshed can be told from one that was.
    defaults->SetType(1);
    defaults->SetSpeed(1);
    defaults->SetShowTitle(0);
    CStringArray chosen;
    chosen.Add("MKT");
    defaults->SetProviderList(chosen);
    defaults->SetFilterProvider(1);
    int answer = IDNO;
    // Replaces the fixture's responder. It reads `answer` at the time of each box, so the test
    // switches between No and Yes by assigning to it before a click.
    qvSetMessageResponder([&](const QvMessageBox&) { return answer; });
    // Cancel runs first because it leaves the pane's record alone; the second pass then starts
    // from the same type 3 and can end with OK.
    for (int button : {IDCANCEL, IDOK}) {
        RunSheet([&](CNewsModeSheet& sheet, HWND dlg) {
            CNewsDisplayPage& display = sheet.GetDisplayPage();
            HWND restore = ::GetDlgItem(dlg, CModePropertySheet::kCmdRestoreDefault);
            HWND save = ::GetDlgItem(dlg, CModePropertySheet::kCmdSaveDefault);
            ASSERT_TRUE(restore && save);
            CRect saveRect, tabRect;
            ::GetWindowRect(save, &saveRect);
            sheet.GetTabControl()->GetWindowRect(&tabRect);
            EXPECT_EQ(saveRect.right, tabRect.right);
            if (button == IDCANCEL) Picture(dlg, "news-sheet-buttons.png");
            // The filter page is made only when first shown, so it has to be opened before the
            // button can refresh it.
            sheet.SetActivePage(1);
            CNewsFilterPage& filter = sheet.GetFilterPage();
            ASSERT_TRUE(filter.IsInitialized());
            EXPECT_EQ(filter.IsDlgButtonChecked(1198), static_cast<UINT>(BST_UNCHECKED));
            answer = IDNO;
            win32ui::ClickDlgItem(dlg, CModePropertySheet::kCmdRestoreDefault);
            EXPECT_EQ(display.IsDlgButtonChecked(1178), static_cast<UINT>(BST_CHECKED)) << "No keeps the page";
            answer = IDYES;
            win32ui::ClickDlgItem(dlg, CModePropertySheet::kCmdRestoreDefault);
            EXPECT_EQ(display.IsDlgButtonChecked(1179), static_cast<UINT>(BST_CHECKED));
            EXPECT_EQ(display.IsDlgButtonChecked(1178), static_cast<UINT>(BST_UNCHECKED));
            // Index 0 is speed 1 from the defaults. The box is disabled because type 1 came with
            // it.
            EXPECT_EQ(display.GetSpeedCombo().GetCurSel(), 0);
            EXPECT_FALSE(display.GetSpeedCombo().IsWindowEnabled());
            EXPECT_EQ(display.IsDlgButtonChecked(1199), static_cast<UINT>(BST_UNCHECKED));
            EXPECT_EQ(filter.IsDlgButtonChecked(1198), static_cast<UINT>(BST_CHECKED));
            CCheckTreeCtrl& tree = filter.GetProviderTree();
            // One mark in all, and it is MKT: the restored provider list reaches the tree and not
            // just the filter box.
            int marked = 0;
            for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
                if (tree.GetMark(item) == CCheckTreeCtrl::kChecked) {
                    ++marked;
                    EXPECT_EQ(filter.ItemKey(tree, item), CString("MKT"));
                }
            EXPECT_EQ(marked, 1);
            EXPECT_EQ(settings->GetType(), 3) << "the pane keeps its record while the sheet runs";
            win32ui::ClickDlgItem(dlg, button);
        });
        // After Cancel the restored values must have gone with the sheet, although both pages were
        // showing them.
        if (button == IDCANCEL) {
            EXPECT_EQ(settings->GetType(), 3);
            EXPECT_EQ(settings->GetFilterProvider(), 0);
        }
    }
    // Only the second pass, ended with OK, carries the defaults into the pane's record.
    EXPECT_EQ(settings->GetType(), 1);
    EXPECT_EQ(settings->GetSpeed(), 1);
    EXPECT_EQ(settings->GetShowTitle(), 0);
    EXPECT_EQ(settings->GetFilterProvider(), 1);
    EXPECT_EQ(Texts(settings->GetProviderList()), (std::vector<std::string>{"MKT"}));
    defaults->Assign(kept);
    *defaults = kept;
}

} // namespace
