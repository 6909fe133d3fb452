// The searching symbol box of the command bars on the simulated market: the
// rows it shows for a typed text (recent symbols by code, the separator,
// at most fifty results and the more-entry) and the first drop-down height.
#include "common/symbol/listgroupselector.h"
#include "common/controls/qvtoolbar.h"
#include "common/symbol/symbolcombo.h"
#include "common/symbol/symbolhistory.h"
#include "stock_fixture.h"
#include "kit/xtpcommandbars.h"
#include "qvsymbol/qvsymbol.h"
#include "common/base/sysparam.h"
#include "win32/commctrl.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using stocktest::StockFixture;

std::vector<std::string> Rows(const CXTPControlComboBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.GetCount(); ++i) out.emplace_back(box.GetListBoxText(i).GetString());
    return out;
}

class SymbolCombo : public StockFixture {
protected:
    void SetUp() override {
        StockFixture::SetUp();
        GetSymbolHistory().Clear();
        // Most recent first: 2330.TW, then 0050.TW.
        for (const char* id : {"0050.TW", "2330.TW"}) GetSymbolHistory().Add(id);
    }
    void TearDown() override {
        GetSymbolHistory().Clear();
        StockFixture::TearDown();
    }
};

TEST_F(SymbolCombo, RecentSymbolsAreOrderedByCodeAndFilteredByTheTypedCode) {
    struct Case {
        const char* text;
        std::vector<std::string> rows;
    } const cases[] = {
        {"", {"0050.TW", "2330.TW"}},   // everything, by code rather than by recency
        {"233", {"2330.TW"}},
        {"9999", {}},
    };
    CGLNSymbolComboBox box;
    for (const Case& c : cases) {
        box.FillFromHistory(c.text);
        EXPECT_EQ(Rows(box), c.rows) << c.text;
        EXPECT_EQ(box.GetHighlightText(), c.text);
    }
}

TEST_F(SymbolCombo, ResultsFollowASeparatorAndStopAtFiftyWithTheMoreEntry) {
    CStringArray results;
    for (int i = 0; i < 60; ++i) {
        CString id;
        id.Format("23%02d.TW", i);
        results.Add(id);
    }
    CGLNSymbolComboBox box;
    box.FillWithResults("23", results);
    const std::vector<std::string> rows = Rows(box);
    ASSERT_EQ(rows.size(), 53u);   // 2330.TW, "-", fifty results, ">"
    EXPECT_EQ(rows[0], "2330.TW");
    EXPECT_EQ(rows[1], kSymbolComboSeparator);
    EXPECT_EQ(rows[2], "2300.TW");
    EXPECT_EQ(rows[51], "2349.TW");
    EXPECT_EQ(rows.back(), kSymbolComboMore);
    // No recent symbol matches: no separator; no result: none either.
    box.FillWithResults("2301", results);
    EXPECT_EQ(Rows(box), (std::vector<std::string>{"2301.TW"}));
    box.FillWithResults("233", CStringArray());
    EXPECT_EQ(Rows(box), (std::vector<std::string>{"2330.TW"}));
}

TEST(SymbolComboHeight, TheFirstDropDownTakesTheStoredHeightElseTheRecentRows) {
    struct Case {
        int stored, recent, visible, minimum, height;
    } const cases[] = {
        {-1, 3, 20, 0, 10 * 18 + 4},    // at least ten rows
        {-1, 15, 20, 0, 15 * 18 + 4},
        {-1, 30, 20, 0, 20 * 18 + 4},   // at most the box's rows
        {300, 3, 20, 0, 300},           // what the user left
        {10, 3, 20, 96, 96},            // never below the minimum
        {70000, 0, 20, 0, 10 * 18 + 4}, // a stored value out of range is ignored
    };
    for (const Case& c : cases)
        EXPECT_EQ(symbolcombo::FirstDropHeight(c.stored, c.recent, c.visible, 18, c.minimum), c.height)
            << c.stored << " " << c.recent;
}

} // namespace

namespace {

// The symbol-list selectors of two program bars on the simulated market:
// both show the list a pane hands them, a category chosen on one bar is
// followed by the other, and without a list they show none.
class CBarSite : public CWnd {
public:
    LRESULT OnCreateControl(WPARAM, LPARAM lParam) {
        auto* cc = reinterpret_cast<XTP_COMMANDBARS_CREATECONTROL*>(lParam);
        auto* bar = cc ? dynamic_cast<CQVToolBar*>(cc->pCommandBar) : nullptr;
        return bar ? bar->OnCreateControl(cc) : 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBarSite, CWnd)
    ON_MESSAGE(WM_XTP_CREATECONTROL, OnCreateControl)
END_MESSAGE_MAP()

TEST_F(SymbolCombo, TheBarsListSelectorsShowThePanesListAndFollowEachOther) {
    CBarSite site;
    ASSERT_TRUE(site.CreateEx(0, nullptr, "site", WS_OVERLAPPEDWINDOW, 0, 0, 900, 200, nullptr, nullptr));
    CXTPCommandBars bars;
    bars.SetSite(&site);
    bars.EnableDocking();
    std::vector<CQVToolBar*> made;
    for (UINT id : {6993u, 7010u}) {
        auto* bar = dynamic_cast<CQVToolBar*>(bars.Add("bar", xtpBarTop, RUNTIME_CLASS(CQVToolBar)));
        ASSERT_TRUE(bar);
        bar->SetBarID(id);
        const UINT buttons[] = {5001};
        bar->SetButtons(buttons, 1);
        bar->FinishControls();
        ASSERT_TRUE(bar->GetGroupSelector());
        made.push_back(bar);
    }
    CListID fallback(0, "");
    for (CQVToolBar* bar : made) {
        bar->GetGroupSelector()->SelectListID(4, &fallback);
        ASSERT_GT(bar->GetCategoryBox()->GetCount(), 1) << "user lists and groups";
        EXPECT_EQ(bar->GetCategoryBox()->GetCurSel(), 0);
    }
    const int last = made[0]->GetCategoryBox()->GetCount() - 1;
    made[0]->GetCategoryBox()->SetCurSel(last);
    CQVToolBar::FollowGroupChoice(made[0], CSymbolListGroupSelector::kCategoryBoxId, made);
    EXPECT_EQ(made[1]->GetCategoryBox()->GetCurSel(), last);
    EXPECT_GT(made[0]->GetListBox()->GetCount(), 0) << "the chosen group's members";
    EXPECT_EQ(made[1]->GetListBox()->GetCount(), made[0]->GetListBox()->GetCount());
    made[0]->GetListBox()->SetCurSel(made[0]->GetListBox()->GetCount() - 1);
    CQVToolBar::FollowGroupChoice(made[0], CSymbolListGroupSelector::kListBoxId, made);
    EXPECT_EQ(made[1]->GetListBox()->GetCurSel(), made[0]->GetListBox()->GetCurSel());
    for (CQVToolBar* bar : made) {
        bar->GetGroupSelector()->SelectListID(4, nullptr);
        EXPECT_EQ(bar->GetCategoryBox()->GetCurSel(), -1);
    }
    site.DestroyWindow();
}

// Reloading a bar's lists and groups (the frame does it when the user's lists
// change) keeps the pane mode the boxes were filled for and the list chosen;
// a bar that showed no list shows none again.
TEST_F(SymbolCombo, TheBarsListSelectorKeepsItsModeAndChoiceOverAReload) {
    CBarSite site;
    ASSERT_TRUE(site.CreateEx(0, nullptr, "site", WS_OVERLAPPEDWINDOW, 0, 0, 900, 200, nullptr, nullptr));
    CXTPCommandBars bars;
    bars.SetSite(&site);
    bars.EnableDocking();
    auto* bar = dynamic_cast<CQVToolBar*>(bars.Add("bar", xtpBarTop, RUNTIME_CLASS(CQVToolBar)));
    ASSERT_TRUE(bar);
    bar->SetBarID(6993);
    const UINT buttons[] = {5001};
    bar->SetButtons(buttons, 1);
    bar->FinishControls();
    CSymbolListGroupSelector* selector = bar->GetGroupSelector();
    ASSERT_TRUE(selector);
    CListID fallback(0, "");
    selector->SelectListID(4, &fallback);
    const int categories = bar->GetCategoryBox()->GetCount();
    ASSERT_GT(categories, 1);
    bar->GetCategoryBox()->SetCurSel(categories - 1);
    selector->FillListBox(bar->GetCategoryBox(), FALSE);
    ASSERT_GT(bar->GetListBox()->GetCount(), 0);
    bar->GetListBox()->SetCurSel(bar->GetListBox()->GetCount() - 1);
    CListID chosen;
    selector->GetSelectedListID(chosen);
    const CString member = bar->GetListBox()->GetListBoxText(bar->GetListBox()->GetCurSel());

    EXPECT_TRUE(bar->RefreshGroupSelector());
    EXPECT_EQ(selector->GetMode(), 4);
    EXPECT_EQ(bar->GetCategoryBox()->GetCount(), categories);
    EXPECT_EQ(bar->GetCategoryBox()->GetCurSel(), categories - 1);
    ASSERT_GE(bar->GetListBox()->GetCurSel(), 0);
    EXPECT_STREQ(bar->GetListBox()->GetListBoxText(bar->GetListBox()->GetCurSel()).GetString(), member.GetString());
    CListID again;
    selector->GetSelectedListID(again);
    EXPECT_EQ(again.GetType(), chosen.GetType());
    EXPECT_STREQ(again.GetID().GetString(), chosen.GetID().GetString());

    selector->SelectListID(4, nullptr);
    EXPECT_TRUE(bar->RefreshGroupSelector());
    EXPECT_EQ(bar->GetCategoryBox()->GetCount(), categories);
    EXPECT_EQ(bar->GetCategoryBox()->GetCurSel(), -1);
    EXPECT_EQ(bar->GetListBox()->GetCurSel(), -1);
    site.DestroyWindow();
}

} // namespace

namespace {

// Typing in the bar's searching symbol box opens its drop-down, and keys go
// on to the box while it is open; the drop-down's bottom edge drags its
// height, which the next first opening takes ("SymbolWindowHeight").
class DropDownTestApp : public CWinApp {
public:
    DropDownTestApp() { SetRegistryKey("Velmora\\SymbolComboTest"); }
};

class SymbolComboDropDown : public SymbolCombo {
protected:
    void SetUp() override {
        SymbolCombo::SetUp();
        // The profile that keeps the drop-down's height.
        app = std::make_unique<DropDownTestApp>();
        ASSERT_TRUE(site.CreateEx(0, nullptr, "site", WS_OVERLAPPEDWINDOW, 0, 0, 900, 200, nullptr, nullptr));
        site.ShowWindow(SW_SHOW);
        bars.SetSite(&site);
        bars.EnableDocking();
        bar = dynamic_cast<CQVToolBar*>(bars.Add("bar", xtpBarTop, RUNTIME_CLASS(CQVToolBar)));
        ASSERT_TRUE(bar);
        const UINT buttons[] = {5011};
        bar->SetButtons(buttons, 1);
        bar->FinishControls();
        box = bar->GetSymbolBox();
        ASSERT_TRUE(box);
        // The bar laid out along the top of the site, so its box has a place.
        bar->MoveWindow(0, 0, 900, 30);
        bar->RepositionControls();
        win32ui::PumpPendingMessages();
        box->CreateEditNow();
        ASSERT_TRUE(bar->GetSymbolEdit());
        bar->GetSymbolEdit()->SetFocus();
    }
    void TearDown() override {
        xtpkit::SetPopupBarResponder(nullptr);
        site.DestroyWindow();
        app.reset();
        SymbolCombo::TearDown();
    }
    CString EditText() {
        CString text;
        bar->GetSymbolEdit()->GetWindowText(text);
        return text;
    }
    std::unique_ptr<DropDownTestApp> app;
    CBarSite site;
    CXTPCommandBars bars;
    CQVToolBar* bar = nullptr;
    CGLNSymbolComboBox* box = nullptr;
};

TEST_F(SymbolComboDropDown, TypingOpensTheDropDownAndGoesOnIntoTheBox) {
    HWND edit = bar->GetSymbolEdit()->GetSafeHwnd();
    int opened = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ++opened;
        EXPECT_NE(dynamic_cast<CGLNSymbolComboBoxList*>(popup), nullptr);
        if (opened > 1) return 0;
        if (const char* dir = std::getenv("SORVIK_SYMBOLCOMBO_PICTURE"))
            win32ui::RenderWindowToPng(site.GetSafeHwnd(), (std::string(dir) + "/symbol-bar.png").c_str());
        // Two more keys while it is open, as the keyboard gives them (the key,
        // marked as having its character queued, then the character), then
        // Escape closes it; a cancel ends the loop should Escape not.
        constexpr LPARAM kCharQueued = static_cast<LPARAM>(1) << 28;
        for (int i = 0; i < 2; ++i) {
            ::PostMessage(edit, WM_KEYDOWN, '3', kCharQueued);
            ::PostMessage(edit, WM_CHAR, '3', 0);
        }
        ::PostMessage(edit, WM_KEYDOWN, VK_ESCAPE, 0);
        ::PostMessage(edit, WM_CANCELMODE, 0, 0);
        return xtpkit::PopupRunLoop;
    });
    ::SendMessage(edit, WM_CHAR, '2', 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(box->GetDroppedState());
    EXPECT_EQ(EditText(), "233");
    // A search's recent rows reach an open list, shown from its first row
    // with none marked.
    int shownHot = 0;
    std::string firstRow;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        auto* list = dynamic_cast<CSymbolComboBoxList*>(popup);
        auto* searching = dynamic_cast<CGLNSymbolEdit*>(bar->GetSymbolEdit());
        if (!list || !searching) return 0;
        list->SetHotItem(0);
        searching->StartSearch("2");
        shownHot = list->GetHotItem();
        firstRow = box->GetCount() > 0 ? box->GetListBoxText(0).GetString() : "";
        if (const char* dir = std::getenv("SORVIK_SYMBOLCOMBO_PICTURE"))
            win32ui::RenderWindowToPng(popup->GetSafeHwnd(), (std::string(dir) + "/symbol-dropdown.png").c_str());
        return 0;
    });
    box->OnClick(FALSE);
    EXPECT_EQ(shownHot, -1);
    EXPECT_EQ(firstRow, "2330.TW");
    // Without RemRecentSymbol typing leaves it closed.
    g_pSysParam->m_remRecentSymbol = 0;
    ::SendMessage(edit, WM_CHAR, '0', 0);
    win32ui::PumpPendingMessages();
    g_pSysParam->m_remRecentSymbol = 1;
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(EditText(), "2330");
}

// The box's edit asks the input method to drop a composition when it gains
// the focus and to complete it when it loses it.
TEST_F(SymbolComboDropDown, TheEditCancelsAndCompletesCompositionsOnFocusChanges) {
    const LRESULT status = bar->GetSymbolEdit()->SendMessage(EM_GETIMESTATUS, EMSIS_COMPOSITIONSTRING, 0);
    EXPECT_EQ(status, EIMES_CANCELCOMPSTRINFOCUS | EIMES_COMPLETECOMPSTRKILLFOCUS);
}

// Escape in the box on a bar other than the quick symbol bar puts back the
// text it had before the editing (the focus goes to the main frame, which
// this site is not).
TEST_F(SymbolComboDropDown, EscapePutsTheTextBackAndLeavesTheBox) {
    CWnd* edit = bar->GetSymbolEdit();
    edit->SetWindowText("99");
    ::PostMessage(edit->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(EditText(), "");
}

TEST_F(SymbolComboDropDown, TheBottomEdgeDragsTheHeightThatIsKept) {
    int stored = -2;
    int before = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        auto* list = dynamic_cast<CSymbolComboBoxList*>(popup);
        EXPECT_TRUE(list);
        if (!list) return 0;
        CRect rc;
        list->GetWindowRect(&rc);
        before = rc.Height();
        const CRect grip = list->GetGripRect();
        // A press on a row is no drag; on the grip it is.
        list->OnTrackMouseMove(CPoint(grip.CenterPoint().x, 5));
        EXPECT_FALSE(list->IsTrackDragging());
        list->OnTrackLButtonDown(grip.CenterPoint());
        EXPECT_TRUE(list->IsTrackDragging());
        list->OnTrackMouseMove(CPoint(grip.CenterPoint().x, grip.CenterPoint().y + 40));
        list->OnTrackLButtonUp(CPoint(grip.CenterPoint().x, grip.CenterPoint().y + 40));
        EXPECT_FALSE(list->IsTrackDragging());
        list->GetWindowRect(&rc);
        EXPECT_EQ(rc.Height(), before + 40);
        stored = GetSymbolHistory().GetWindowHeight();
        return 0;
    });
    box->OnClick(FALSE);
    win32ui::PumpPendingMessages();
    ASSERT_GT(before, 0);
    EXPECT_EQ(stored, before + 40);
}

} // namespace
