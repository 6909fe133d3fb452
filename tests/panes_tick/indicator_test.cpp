// The tick chart's indicator: the catalogue by symbol type, the tick kinds
// an indicator subscribes, the chooser dialog, the choice kept per symbol
// type by the tick pane (command 7512 and the symbol changes) and the
// chart's areas with and without the indicator flag.
#include "tick_pane_fixture.h"

#include "panes/tick/chart/tickchartrules.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/chart/tickindicatordlg.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "win32/commctrl.h"
#include "win32/afxdlgs.h"
#include "win32/dlg.h"
#include "win32/menu.h"
#include "win32/wndtest.h"
#include "kit/xtpcommandbars.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace ticktest;

namespace {

// ---- the catalogue ----

TEST(TickIndicatorCatalog, ListsFollowTheSymbolTypeAndSubType) {
    // The tests on the catalogue build it directly, with no pane and no market: a lookup depends
    // on the symbol type and sub-type alone.
    const TickIndicatorCatalog c;
    struct Case {
        int type, sub;
        std::vector<int> ids;
    };
    // The ids are compared in order as well as by value, because the chooser turns a list position
    // into an id. The rows are not sorted: type 6 with sub-type 1 runs 63, 38, 39 and so on, and
    // sorting it would change what each position means.
    const Case cases[] = {
        {1, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
        {6, 302, {1, 2, 47, 48, 7, 8, 37, 63}},            // a row of its own
        {6, 1, {1, 2, 47, 48, 49, 50, 7, 8, 37, 63, 38, 39, 40, 41, 42, 43, 64, 67, 68}},   // the first row
        {4, 7, {9, 10, 11, 12, 31, 32, 33, 34, 35, 7, 8}},
        {10, 0, {64}},
        {12, 0, {7, 8}},
        {5, 0, {}},
        {7, 0, {}},
        {14, 0, {}},
        {16, 2, {}},
        {27, 0, {}},
        {28, 0, {}},   // no row at all
    };
    // A type whose row is empty and a type with no row both give an empty list here; only the
    // default indicator tells them apart.
    for (const Case& k : cases) EXPECT_EQ(c.ListIndicators(k.type, k.sub), k.ids) << k.type << "/" << k.sub;
    // The long lists are checked by length only. The 30 of type 9 is the same count that the
    // dialog's list box must show in both editions further down.
    EXPECT_EQ(c.ListIndicators(2, 0).size(), 31u);
    EXPECT_EQ(c.ListIndicators(9, 0).size(), 30u);
}

// An indicator is allowed by type and sub-type together: 49 is refused for type 6 with sub-type
// 302 and accepted with sub-type 1, which matches the two lists in the test above.
TEST(TickIndicatorCatalog, AllowedAndDefaultIndicators) {
    const TickIndicatorCatalog c;
    // 16 lies in no range of the type-2 row (9-15, then 45).
    for (int sub : {0, 1, 603}) EXPECT_EQ(c.IsIndicatorAllowed(2, sub, 16), 0) << sub;
    EXPECT_EQ(c.IsIndicatorAllowed(2, 0, 15), 1);
    EXPECT_EQ(c.IsIndicatorAllowed(2, 0, 45), 1);
    EXPECT_EQ(c.IsIndicatorAllowed(6, 302, 49), 0) << "the short list of sub-type 302";
    EXPECT_EQ(c.IsIndicatorAllowed(6, 1, 49), 1);
    EXPECT_EQ(c.IsIndicatorAllowed(1, 0, 0), 0);
    // A type without a row refuses an indicator instead of falling back on another type's row.
    EXPECT_EQ(c.IsIndicatorAllowed(28, 0, 1), 0);
    // The defaults separate two kinds of "nothing". Type 5 has an empty row and answers 0; type 28
    // has no row and answers -100. A caller that stores the default has to turn the negative
    // answer into 0 itself, as the pane is expected to do when the symbol changes.
    const std::pair<int, int> defaults[] = {{1, 1}, {2, 9}, {10, 64}, {13, 37}, {5, 0}, {28, -100}, {0, -100}};
    for (const auto& [type, expected] : defaults) EXPECT_EQ(c.GetDefaultIndicator(type, 0), expected) << type;
}

// The kinds depend on the symbol type too: indicator 9 needs kind 46 on type 2 but kind 4 on type
// 1.
TEST(TickIndicatorRules, TickKindsOfAnIndicator) {
    struct Case {
        int ind, type;
        bool tickMode;
        std::vector<int> kinds;
    };
    // The order of the kinds is part of the result, so indicator 21 must give 8 before 2. The last
    // argument of the call, 50, comes back as a kind for indicator 67, while indicator 68 in tick
    // mode gives kind 2 alone.
    const Case cases[] = {
        {1, 1, false, {1}},         {0, 1, false, {1}},          {69, 2, false, {1}},   {5, 2, false, {8}},
        {9, 2, false, {46}},        {9, 1, false, {4}},          {11, 2, false, {44}},  {12, 6, false, {5}},
        {13, 2, false, {33, 36, 37}}, {18, 1, false, {2}},      {21, 1, false, {8, 2}}, {24, 1, false, {19}},
        {30, 1, false, {20}},       {31, 2, false, {45}},        {33, 4, false, {6}},   {34, 2, false, {47}},
        {35, 11, false, {7}},       {44, 9, false, {1}},         {46, 9, false, {2}},   {52, 9, false, {21}},
        {59, 9, false, {22}},       {64, 10, false, {38}},       {65, 2, false, {33, 36, 37}}, {66, 1, false, {33}},
        {67, 6, false, {2, 50}},    {68, 6, true, {2}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(tickchart::IndicatorTickKinds(k.ind, k.type, k.tickMode, 1, 50), k.kinds) << k.ind << "/" << k.type;
}

// For type 15 the sub-type decides: 1 and 2 have an indicator, 0 and 3 have none. Both sides of
// that range are listed so that a shifted bound shows up.
TEST(TickIndicatorRules, SymbolTypesThatHaveAnIndicator) {
    const std::pair<int, int> yes[] = {{1, 0}, {2, 0}, {4, 9}, {6, 0}, {9, 1}, {13, 0}, {15, 1}, {15, 2}};
    const std::pair<int, int> no[] = {{0, 0}, {5, 0}, {7, 0}, {8, 0}, {14, 0}, {15, 0}, {15, 3}, {16, 2}, {17, 0}};
    for (const auto& [type, sub] : yes) EXPECT_TRUE(tickchart::IndicatorAvailable(type, sub)) << type << "/" << sub;
    for (const auto& [type, sub] : no) EXPECT_FALSE(tickchart::IndicatorAvailable(type, sub)) << type << "/" << sub;
}

// ---- the dialog ----

struct DialogState {
    bool checked = false;
    bool listEnabled = false;
    int count = 0;
    // Matches LB_ERR, the list box's answer when nothing is selected, so -1 means "no selection"
    // both before and after a read.
    int selection = -1;
    // The text of the list's first item, left empty when the list has none.
    std::string first;
};

// Reads the controls by message through the dialog's handle, so it has to run while the dialog is
// up, from within the responder. The result is a plain copy that can be checked after the dialog
// has closed.
DialogState ReadDialog(HWND dlg) {
    DialogState s;
    s.checked = ::SendDlgItemMessage(dlg, CTickIndicatorDlg::kShow, BM_GETCHECK, 0, 0) == BST_CHECKED;
    s.listEnabled = ::IsWindowEnabled(::GetDlgItem(dlg, CTickIndicatorDlg::kList)) != FALSE;
    s.count = static_cast<int>(::SendDlgItemMessage(dlg, CTickIndicatorDlg::kList, LB_GETCOUNT, 0, 0));
    s.selection = static_cast<int>(::SendDlgItemMessage(dlg, CTickIndicatorDlg::kList, LB_GETCURSEL, 0, 0));
    char text[128] = {};
    // An empty list has no item 0 to fetch; the zeroed buffer then gives an empty string.
    if (s.count > 0) ::SendDlgItemMessage(dlg, CTickIndicatorDlg::kList, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    s.first = text;
    return s;
}

// LB_SETCURSEL sends the parent no selection notice, so the dialog learns of the choice only when
// it reads the list itself, as on OK. The index counts from 0 and is a position, not an indicator
// id.
void Select(HWND dlg, int index) {
    ::SendDlgItemMessage(dlg, CTickIndicatorDlg::kList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Pictures are written only when SORVIK_PICS_DIR names a directory; without it the call does
// nothing and the test's checks are unaffected.
void SavePicture(HWND dlg, const char* name) {
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
        win32ui::RenderWindowToPng(dlg, (std::string(dir) + "/" + name).c_str());
}

// Runs the chooser on its own, without a pane: an invisible owner window stands in as its parent,
// and each test drives the controls while the modal call is in progress.
class TickIndicatorDialog : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
    }
    // Puts the Traditional edition back even when a test stops early at a failed assertion, since
    // the selected edition is global and would carry over into the tests that follow.
    void TearDown() override {
        parent.DestroyWindow();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        TickPaneFixture::TearDown();
    }
    // Runs the dialog; `act` sees it up and ends it.
    INT_PTR Run(CTickIndicatorDlg& dlg, const std::function<void(HWND)>& act) {
        // The responder must be in place before the modal call, which returns only after the
        // dialog has ended; `act` therefore runs inside qvDoModal. This Run also hides the base
        // fixture's Run that takes a number, so tests of this class reach that one only by its
        // qualified name.
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) { act(e.hDlg); });
        return qvDoModal(&dlg);
    }
    CWnd parent;
};

// The arguments are the show flag, the symbol type, the sub-type and the indicator: box clear,
// type 1, sub-type 0, indicator 6.
TEST_F(TickIndicatorDialog, OkWithoutAChangeGivesTheValuesBack) {
    CTickIndicatorDlg dlg(0, 1, 0, 6, &parent);
    DialogState seen;
    ASSERT_EQ(Run(dlg, [&](HWND h) {
                  seen = ReadDialog(h);
                  win32ui::ClickDlgItem(h, IDOK);
              }),
              IDOK);
    EXPECT_FALSE(seen.checked);
    EXPECT_FALSE(seen.listEnabled);
    // The length of type 1's list, ids 1 to 8.
    EXPECT_EQ(seen.count, 8);
    EXPECT_EQ(seen.selection, -1) << "a set indicator is not selected while the box is clear";
    EXPECT_EQ(seen.first, CStrUtil::LoadResourceString(43301).GetString());
    EXPECT_EQ(dlg.GetShowFlag(), 0);
    // The id comes back although no item was selected: OK with an empty selection keeps the
    // indicator the dialog was given.
    EXPECT_EQ(dlg.GetIndicatorID(), 6);
}

TEST_F(TickIndicatorDialog, TheBoxEnablesTheListAndTheChoiceComesBack) {
    struct Case {
        int show, type, sub, ind;
        std::function<void(HWND)> act;
        INT_PTR result;
        int showOut, indOut;
    };
    // The returned function holds its own copy of `step`. Capturing by reference would leave it
    // pointing at a parameter that is gone by the time the dialog runs.
    const auto okAfter = [](std::function<void(HWND)> step) {
        return [step](HWND h) {
            step(h);
            win32ui::ClickDlgItem(h, IDOK);
        };
    };
    // Each row gives the four constructor arguments, the work done in the dialog, its result, and
    // the flag and id expected afterwards.
    const Case cases[] = {
        // Ticking the box clears the selection; OK without one keeps the id.
        {0, 1, 0, 6, okAfter([](HWND h) { win32ui::ClickDlgItem(h, CTickIndicatorDlg::kShow); }), IDOK, 1, 6},
        // The chosen item's id.
        {0, 6, 302, 1,
         okAfter([](HWND h) {
             // The box comes first because ticking it clears the selection. Position 3 of the list
             // 1, 2, 47, 48 is then id 48.
             win32ui::ClickDlgItem(h, CTickIndicatorDlg::kShow);
             Select(h, 3);
         }),
         IDOK, 1, 48},
        // Indicator 0 with items: the first item is selected at the start.
        {0, 2, 0, 0, okAfter([](HWND) {}), IDOK, 0, 9},
        // An empty list stores 0.
        {1, 5, 0, 4, okAfter([](HWND) {}), IDOK, 1, 0},
        // A double click on an item acts as OK.
        {1, 13, 0, 37,
         [](HWND h) {
             // The double click is delivered as the list box would report it: control id and
             // notification code in wParam, the list's handle in lParam. Nothing clicks OK here,
             // so the IDOK result has to come from the dialog's own handling.
             Select(h, 2);
             ::SendMessage(h, WM_COMMAND, MAKEWPARAM(CTickIndicatorDlg::kList, LBN_DBLCLK),
                           reinterpret_cast<LPARAM>(::GetDlgItem(h, CTickIndicatorDlg::kList)));
         },
         IDOK, 1, 7},
        // Cancel changes nothing.
        {0, 1, 0, 3,
         [](HWND h) {
             // Both the box and the selection are changed before Cancel, so the case shows that
             // neither reaches the values read back.
             win32ui::ClickDlgItem(h, CTickIndicatorDlg::kShow);
             Select(h, 0);
             win32ui::ClickDlgItem(h, IDCANCEL);
         },
         IDCANCEL, 0, 3},
    };
    int i = 0;
    for (const Case& k : cases) {
        // A fresh dialog for each case, so no flag or selection carries over from the one before.
        CTickIndicatorDlg dlg(k.show, k.type, k.sub, k.ind, &parent);
        EXPECT_EQ(Run(dlg, k.act), k.result) << i;
        EXPECT_EQ(dlg.GetShowFlag(), k.showOut) << i;
        EXPECT_EQ(dlg.GetIndicatorID(), k.indOut) << i;
        ++i;
    }
    // Shown on: the stored indicator is selected and the list enabled.
    CTickIndicatorDlg dlg(1, 2, 0, 17, &parent);
    DialogState seen;
    Run(dlg, [&](HWND h) {
        seen = ReadDialog(h);
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    EXPECT_TRUE(seen.checked);
    EXPECT_TRUE(seen.listEnabled);
    // Ids 9 to 15 take positions 0 to 6 and 45 takes position 7, which puts 17 at position 8.
    EXPECT_EQ(seen.selection, 8) << "17 follows 9-15 and 45";
}

TEST_F(TickIndicatorDialog, PicturesOfBothEditions) {
    for (auto [edition, name] : {std::pair{sorvik::res::Edition::Traditional, "dialog_352_tw.png"},
                                 std::pair{sorvik::res::Edition::Simplified, "dialog_352_cn.png"}}) {
        // The edition is chosen before the dialog is built, and the name check below stays inside
        // the loop, so both load their texts from the edition being pictured.
        sorvik::res::SelectEdition(edition);
        CTickIndicatorDlg dlg(1, 9, 0, 51, &parent);
        DialogState seen;
        Run(dlg, [&](HWND h) {
            seen = ReadDialog(h);
            SavePicture(h, name);
            win32ui::ClickDlgItem(h, IDCANCEL);
        });
        EXPECT_EQ(seen.count, 30) << name;
        // Every indicator of the list has a name in both editions.
        for (int id : TickIndicatorCatalog().ListIndicators(9, 0))
            EXPECT_FALSE(CTickIndicatorDlg::GetIndicatorName(id).IsEmpty()) << name << " " << id;
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

// ---- the pane ----

// A tick pane that notes the page change levels it asks for.
class CLevelTickPane : public CTickPaneWnd {
    // The fixture creates the pane from its runtime class, so this class must support dynamic
    // creation to take the place of the ordinary pane.
    DECLARE_DYNCREATE(CLevelTickPane)
public:
    // Notes the level and then passes it on, so the pane still behaves as it would without the
    // recording.
    void MarkPageModified(int level) override {
        levels.push_back(level);
        CTickPaneWnd::MarkPageModified(level);
    }
    // In order of the calls. Tests clear it right before the step they examine: level 1 is
    // expected when a symbol change corrects the indicator, level 2 when the user picks one in the
    // chooser.
    std::vector<int> levels;
};
IMPLEMENT_DYNCREATE(CLevelTickPane, CTickPaneWnd)

class Probe : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    BOOL enabled = -1;
    // Stays -1 if the update handler never sets a check mark, so a comparison with 0 or 1 also
    // proves that the handler set one.
    int checked = -1;
};

// Works on a whole pane. The indicator lives in two places, the pane's record and a setting stored
// for each symbol type, and these tests follow both along with the page change levels and the
// chart's areas.
class TickPaneIndicator : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        // Has to be set before MakePane creates the pane; the cast in Pane() relies on it.
        paneClass = RUNTIME_CLASS(CLevelTickPane);
    }
    CLevelTickPane* Pane() { return static_cast<CLevelTickPane*>(pane); }
    CTickModeData* Data() { return pane->GetTickModeData(1); }
    // Gives -1 when nothing is stored for the type, which keeps that apart from a stored 0.
    static int Stored(int type) {
        int v = -1;
        return CStockKey::fnSymbolTypeGetInt(type, CStrUtil::LoadResourceString(39117), v) ? v : -1;
    }
    Probe Update() {
        Probe p;
        // Command routing goes by the id given to OnCmdMsg, but an update handler may read it from
        // the object, so both carry 7512.
        p.m_nID = 7512;
        EXPECT_TRUE(pane->OnCmdMsg(7512, static_cast<int>(CN_UPDATE_COMMAND_UI), &p, nullptr));
        return p;
    }
    // The pane's indicator dialog with `act` working it (by the command
    // 7512 when `byCommand`, else the pane's operation); whether it came up.
    bool Command(const std::function<void(HWND)>& act, bool byCommand = false) {
        // Becomes true only when the dialog that opened has the chooser's template. It stays false
        // when none opens, which is how tests check that the command was refused.
        bool up = false;
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                up = e.templateId == CTickIndicatorDlg::kTemplate;
                act(e.hDlg);
            });
        // Both ways run to the end before returning, dialog included, because SendMessage is
        // synchronous; `up` is therefore settled when it is returned.
        if (byCommand)
            pane->SendMessage(WM_COMMAND, MAKEWPARAM(7512, 0), 0);
        else
            pane->EditIndicator();
        return up;
    }
};

// String 39117 is the name under which the choice is stored for a type. If the editions differed,
// a choice saved in one would not be found in the other.
TEST_F(TickPaneIndicator, TheKeyTextIsTheSameInBothEditions) {
    std::string tw, cn;
    ASSERT_TRUE(sorvik::res::FindString(sorvik::res::Edition::Traditional, 39117, tw));
    ASSERT_TRUE(sorvik::res::FindString(sorvik::res::Edition::Simplified, 39117, cn));
    EXPECT_EQ(tw, cn);
    EXPECT_FALSE(tw.empty());
}

TEST_F(TickPaneIndicator, TheChoiceIsKeptValidPerSymbolType) {
    ASSERT_TRUE(MakePane("2330.TW", 2, false));
    CStockKey* key = pane->GetStockKey();
    ASSERT_TRUE(key);
    // The cases below rely on type 1's list, ids 1 to 8: 5 is allowed, 12 and 40 are not.
    ASSERT_EQ(key->GetSymbolType(), 1);
    // The start-up chose the type's default and stored it for the type.
    EXPECT_EQ(Data()->GetInd(), 1);
    EXPECT_EQ(Stored(1), 1);

    struct Case {
        int ind, stored;     // the record's indicator; the one stored for the type
        int expected;
    };
    const Case cases[] = {
        {5, 3, 5},    // the record's is allowed: kept
        {5, 3, 5},    // the same again: no change
        {12, 3, 3},   // not allowed for type 1: the type's
        {12, 40, 1},  // neither: the type's default
        {0, 0, 1},    // none chosen, none stored: the default
    };
    // The levels are cleared after both values are set, so only what the sync itself reports is
    // counted. With record 5 and stored 3, the result is 5, the stored value becomes 5 as well,
    // and no level is noted because the record did not change. With record 12 and stored 3, the
    // record becomes 3 and level 1 is noted once.
    for (const Case& k : cases) {
        CStockKey::fnSymbolTypeSetInt(1, CStrUtil::LoadResourceString(39117), k.stored);
        Data()->SetInd(k.ind);
        Pane()->levels.clear();
        EXPECT_TRUE(pane->SyncIndicatorForSymbolType(Data(), key));
        EXPECT_EQ(Data()->GetInd(), k.expected) << k.ind << "/" << k.stored;
        EXPECT_EQ(Stored(1), k.expected) << "stored for the type";
        EXPECT_EQ(Pane()->levels, k.ind == k.expected ? std::vector<int>{} : std::vector<int>{1}) << k.ind;
    }
    // Without a key there is no symbol type to check against, and the sync reports failure.
    EXPECT_FALSE(pane->SyncIndicatorForSymbolType(Data(), nullptr));

    // Another symbol type keeps its own choice: the index takes its default,
    // and back on the stock the stock type's choice comes back.
    Data()->SetInd(4);
    // The sync is what copies the 4 into the setting stored for the stock type; without it the
    // return to a stock below would have no 4 to find.
    pane->SyncIndicatorForSymbolType(Data(), key);
    ASSERT_TRUE(pane->SetSymbol("TSE.TW", TRUE, FALSE));
    ASSERT_TRUE(pane->GetStockKey());
    const int indexType = pane->GetStockKey()->GetSymbolType();
    const int indexDefault = TickIndicatorCatalog().GetDefaultIndicator(indexType, pane->GetStockKey()->GetSubType());
    // A negative default means the type has no row, and the record then holds 0.
    EXPECT_EQ(Data()->GetInd(), indexDefault < 0 ? 0 : indexDefault);
    EXPECT_EQ(Stored(indexType), Data()->GetInd());
    // A different stock from the first, so the 4 has to come back by symbol type and not by
    // symbol.
    ASSERT_TRUE(pane->SetSymbol("2317.TW", TRUE, FALSE));
    EXPECT_EQ(Data()->GetInd(), 4);
}

TEST_F(TickPaneIndicator, CommandOkWithoutAChangeLeavesThePageAlone) {
    ASSERT_TRUE(MakePane("2330.TW", 2, false));
    const int before = Data()->GetInd();
    Pane()->levels.clear();
    ASSERT_TRUE(Command([](HWND h) { win32ui::ClickDlgItem(h, IDOK); }));
    EXPECT_EQ(Data()->GetInd(), before);
    EXPECT_TRUE(Pane()->levels.empty());

    // A new choice is stored for the type and in the record, level 2.
    ASSERT_TRUE(Command([](HWND h) {
        // Ticking clears the selection, so the item is selected after it. Position 4 of type 1's
        // list is id 5.
        win32ui::ClickDlgItem(h, CTickIndicatorDlg::kShow);
        Select(h, 4);
        win32ui::ClickDlgItem(h, IDOK);
    }));
    EXPECT_EQ(Data()->GetInd(), 5);
    EXPECT_EQ(Stored(1), 5);
    // One entry only: the dialog's choice is reported once, although both the flag and the
    // indicator changed.
    EXPECT_EQ(Pane()->levels, std::vector<int>{2});
    // The show flag was stored: the chart shows the area, and the next
    // dialog opens with the box ticked and the choice selected.
    EXPECT_EQ(Data()->GetShowInd(), 1);
    auto* chart = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->IsIndicatorShown());
    DialogState seen;
    Pane()->levels.clear();
    ASSERT_TRUE(Command([&](HWND h) {
        seen = ReadDialog(h);
        win32ui::ClickDlgItem(h, IDCANCEL);
    }));
    EXPECT_TRUE(seen.checked);
    EXPECT_TRUE(seen.listEnabled);
    EXPECT_EQ(seen.selection, 4);
    EXPECT_TRUE(Pane()->levels.empty()) << "cancel";
    // Clearing the box hides the area again.
    ASSERT_TRUE(Command([](HWND h) {
        // The box opens ticked now, so this click clears it.
        win32ui::ClickDlgItem(h, CTickIndicatorDlg::kShow);
        win32ui::ClickDlgItem(h, IDOK);
    }));
    EXPECT_EQ(Data()->GetShowInd(), 0);
    EXPECT_FALSE(chart->IsIndicatorShown());
    EXPECT_EQ(Data()->GetInd(), 5) << "no selection keeps the choice";
}

TEST_F(TickPaneIndicator, TheChoiceIsOfferedForSymbolsThatHaveIndicators) {
    ASSERT_TRUE(MakePane("2330.TW", 2, false));
    Probe p = Update();
    EXPECT_TRUE(p.enabled);
    EXPECT_EQ(p.checked, 0);
    Data()->SetShowInd(1);
    EXPECT_EQ(Update().checked, 1) << "ticked while the area is shown";
    Data()->SetShowInd(0);
    // The update follows the types that can have an indicator.
    ASSERT_TRUE(pane->SetSymbol("0700.HK", TRUE, FALSE));
    ASSERT_TRUE(pane->GetStockKey());
    // The expected state is taken from the rule for the symbol's actual type, so the check follows
    // whatever type the symbol has.
    EXPECT_EQ(Update().enabled != FALSE,
              tickchart::IndicatorAvailable(pane->GetStockKey()->GetSymbolType(), pane->GetStockKey()->GetSubType()));
    // With the symbol emptied and the subscription dropped the pane has no key left, so the
    // command is disabled and the pane's own operation opens nothing either.
    Data()->SetSymbol("", TRUE, TRUE);
    pane->SetSubscribed(FALSE);
    EXPECT_FALSE(Update().enabled) << "no symbol";
    EXPECT_FALSE(Command([](HWND h) { win32ui::ClickDlgItem(h, IDOK); })) << "no key: nothing opens";
    ASSERT_TRUE(pane->SetSymbol("2330.TW", TRUE, FALSE));
    EXPECT_TRUE(Command([](HWND h) { win32ui::ClickDlgItem(h, IDCANCEL); }, true)) << "the command opens it";

    // The pane's menu holds the command in both editions.
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(7510));
        CMenu* popup = menu.GetSubMenu(0);
        ASSERT_TRUE(popup);
        char text[64] = {};
        // Returns the length of the item's text, so a missing command and an empty caption both
        // fail.
        EXPECT_GT(popup->GetMenuString(7512, text, sizeof text, MF_BYCOMMAND), 0);
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

TEST_F(TickPaneIndicator, TheRightClickMenuOpensTheChooserAndTheAreaShows) {
    ASSERT_TRUE(MakePane("2330.TW", 2, false));
    Run(60);
    bool shown = false, offered = false;
    // The popup's responder answers with the id of the command to pick, or 0 for none. Answering
    // 7512 makes the menu send the command, which opens the chooser.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        shown = true;
        offered = popup->FindControl(7512) != nullptr;
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
            win32ui::RenderWindowToPng(popup->GetSafeHwnd(), (std::string(dir) + "/tick_pane_menu.png").c_str());
        return offered ? 7512 : 0;
    });
    // In the chooser: tick the box, pick 內外盤成交量 (the second), OK.
    bool up = false;
    // Must be installed before the menu message is sent: the menu, the command and the dialog all
    // run inside that one SendMessage.
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            up = e.templateId == CTickIndicatorDlg::kTemplate;
            win32ui::ClickDlgItem(e.hDlg, CTickIndicatorDlg::kShow);
            // Position 1 of type 1's list is id 2, the value checked in the record below.
            Select(e.hDlg, 1);
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
    // A click in the chart, below the title.
    CRect client;
    pane->GetClientRect(&client);
    CPoint at(client.CenterPoint().x, client.top + client.Height() / 4);
    // WM_CONTEXTMENU carries screen coordinates, while the point was worked out in the pane's
    // client area.
    pane->ClientToScreen(&at);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(at.x, at.y));
    // This responder is not scoped and refers to local variables of the test, so it is removed by
    // hand before they go out of scope.
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(offered);
    EXPECT_TRUE(up) << "the chooser opened from the menu";
    EXPECT_EQ(Data()->GetShowInd(), 1);
    EXPECT_EQ(Data()->GetInd(), 2);
    auto* chart = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->IsIndicatorShown());
    tickchart::Areas a;
    ASSERT_TRUE(chart->GetAreas(nullptr, a));
    EXPECT_FALSE(a[tickchart::kInd].IsRectEmpty());
}

// ---- the chart's indicator area ----

TEST_F(TickPaneIndicator, TheAreaLiesUnderTheVolumeAndShowsTheTradesOwnValues) {
    ASSERT_TRUE(MakePane("2330.TW", 2, false));
    Run(120);
    auto* chart = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
    ASSERT_TRUE(chart);
    CStockKey* key = pane->GetStockKey();
    ASSERT_TRUE(key);
    // Volume none, separate and overlaid: the area keeps below them.
    for (int volume : {1, 2, 3}) {
        Data()->SetVolume(volume);
        Data()->SetShowInd(1);
        Data()->SetInd(2);
        chart->OnIndicatorChanged();
        chart->OnYScaleChanged();
        ASSERT_TRUE(chart->IsIndicatorShown()) << volume;
        tickchart::Areas a;
        ASSERT_TRUE(chart->GetAreas(nullptr, a));
        const CRect& ind = a[tickchart::kInd];
        ASSERT_FALSE(ind.IsRectEmpty()) << volume;
        // The price and the indicator make two areas; a volume, separate or overlaid, adds a
        // third.
        EXPECT_EQ(chart->GetAreaCount(), volume == 1 ? 2 : 3) << volume;
        EXPECT_LE(a[tickchart::kPrice].bottom, ind.top);
        // The volume's rectangle can be empty, and an empty one has no position to compare.
        if (!a[tickchart::kVolume].IsRectEmpty()) EXPECT_LT(a[tickchart::kVolume].bottom, ind.top) << volume;
        EXPECT_LE(a[tickchart::kPriceLabel].bottom, a[tickchart::kIndLabel].top);
        if (!a[tickchart::kVolLabel].IsRectEmpty())
            EXPECT_LE(a[tickchart::kVolLabel].bottom, a[tickchart::kIndLabel].top);
        EXPECT_LE(a[tickchart::kIndLabel].bottom, a[tickchart::kTime].top) << volume;
        Data()->SetShowInd(0);
        chart->OnIndicatorChanged();
        ASSERT_TRUE(chart->GetAreas(nullptr, a));
        EXPECT_TRUE(a[tickchart::kInd].IsRectEmpty()) << "switched off: " << volume;
    }
    // The values are the day's trades summed by side.
    Data()->SetShowInd(1);
    Data()->SetVolume(2);
    chart->OnIndicatorChanged();
    tickchart::Areas a;
    ASSERT_TRUE(chart->GetAreas(nullptr, a));
    tickchart::IndResult r;
    std::vector<int> xs;
    ASSERT_TRUE(chart->ComputeIndicator(key, a[tickchart::kInd], r, xs));
    const int n = key->GetTickCurrentIndex(1);
    ASSERT_GT(n, 0);
    double outer = 0, inner = 0;
    for (int i = 0; i < n; ++i) {
        // Field 51 is the amount that is summed and field 53 the side it belongs to. A negative
        // amount is skipped, and a trade on neither side adds to neither sum.
        const int v = key->GetTickField(1, i, 51);
        if (v < 0) continue;
        if (key->GetTickField(1, i, 53) == tickchart::kSideOuter) outer += v;
        if (key->GetTickField(1, i, 53) == tickchart::kSideInner) inner += v;
    }
    ASSERT_EQ(r.lines.size(), 2u);
    // The lines are running totals, outer first and inner second, so the last value of each equals
    // the sum over all the trades.
    EXPECT_EQ(r.lines[0].values.back(), outer);
    EXPECT_EQ(r.lines[1].values.back(), inner);
    // Keeps the two comparisons above from passing merely because both sides are 0.
    EXPECT_GT(outer + inner, 0) << "the simulated trades carry their side";
    for (int x : xs)
        if (x != INT_MIN) {
            // INT_MIN marks a value without a place in the area. A placed point may lie on the
            // left edge but not on the right one, as usual for a CRect.
            EXPECT_GE(x, a[tickchart::kInd].left);
            EXPECT_LT(x, a[tickchart::kInd].right);
        }
    // Pictures: every indicator of the trades, and one they do not give.
    for (int id : {1, 2, 29, 47, 48, 5}) {
        Data()->SetInd(id);
        chart->OnIndicatorChanged();
        Run(1);
        const std::string name = "tick_chart_indicator_" + std::to_string(id) + ".png";
        SavePanePicture(name.c_str());
    }
    Data()->SetVolume(3);
    Data()->SetInd(2);
    chart->OnYScaleChanged();
    chart->OnIndicatorChanged();
    SavePanePicture("tick_chart_indicator_2_overlaid.png");
    // Tick by tick: the points stand in the trades' slots of the area.
    Data()->SetVolume(2);
    // Chart kind 3 switches the chart to tick mode. The areas and the values are fetched again
    // after it, because the earlier positions belong to the other mode.
    Data()->SetChart(3);
    chart->OnYScaleChanged();
    chart->OnIndicatorChanged();
    ASSERT_TRUE(chart->IsTickMode());
    ASSERT_TRUE(chart->GetAreas(nullptr, a));
    ASSERT_TRUE(chart->ComputeIndicator(key, a[tickchart::kInd], r, xs));
    int placed = 0;
    for (size_t i = 0; i < xs.size(); ++i)
        if (xs[i] != INT_MIN) {
            ++placed;
            // In tick mode the position in `xs` is the trade's row, so each placed point must
            // agree with the chart's own conversion from row to x.
            EXPECT_EQ(xs[i], chart->TickIndexToX(a[tickchart::kInd], static_cast<int>(i)));
        }
    // Without a placed point the loop would have checked nothing.
    EXPECT_GT(placed, 0);
    SavePanePicture("tick_chart_indicator_2_ticks.png");
}

} // namespace
