// The quick report pane's settings: made by the mode table for mode 15, its
// page XML attributes both ways, junk attributes giving the defaults, the
// setters' ranges, normalisation, and the kind fitted to the account's
// markets without touching the kind that is saved.
#include "pages/modes/modeclasstable.h"
#include "trade/reports/quickreportmodedata.h"
#include "trade/reports/quickreportsheet.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "common/base/qvcpathmgr.h"
#include "qvcommon/qvcommon.h"
#include "test_home.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the parsed document and the attribute set made from its root together. The set is declared
// after the document, so it is destroyed first; keep that order.
struct Element {
    CXmlDoc doc;
    IAttrSetPtr set;
};

// Parses the text and opens its root element for reading. Gives null when the text is not valid
// XML, so callers check the result before using the set.
std::unique_ptr<Element> Read(const std::string& xml) {
    auto e = std::make_unique<Element>();
    if (!e->doc.LoadString(xml.c_str()))
        return nullptr;
    e->set = IAttrSetPtr(CXmlAttrSet::Create(e->doc.GetRoot(), FALSE), false);
    return e;
}

// Starts from an empty Mode element, so whatever attributes are found in it later were put there
// by Save.
std::unique_ptr<Element> ForWriting() {
    auto e = std::make_unique<Element>();
    e->doc.LoadString("<Mode/>");
    e->set = IAttrSetPtr(CXmlAttrSet::Create(e->doc.GetRoot(), TRUE), false);
    return e;
}

std::string Attr(Element& e, const char* name) {
    CString value;
    return e.set->GetAttribute(name, value) ? std::string(value.GetString()) : std::string("<none>");
}

class QuickReportSettings : public ::testing::Test {
protected:
    void SetUp() override { win32ui::EnsureTestApplication(); }
};

TEST_F(QuickReportSettings, TheModeTableMakesTheRecordOfMode15) {
    std::unique_ptr<CModeData> data(CModeClassTable::CreateModeData(15));
    // The unique_ptr stays the owner; this cast pointer is a view of the same object and fails the
    // test if the table made another type.
    auto* quick = dynamic_cast<CQuickReportModeData*>(data.get());
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(data->GetModeNo(), 15);
    EXPECT_EQ(quick->GetLayout(), 0);
    EXPECT_EQ(quick->GetMiniTradeDealType(), 0);
    // -1 is the "none" sync type and goes together with a SyncTradeBar of 0, the pair a new record
    // starts with.
    EXPECT_EQ(quick->GetMiniSyncType(), -1);
    EXPECT_EQ(quick->GetSyncTradeBar(), 0);
}

TEST_F(QuickReportSettings, AttributesWrittenAndReadBack) {
    CQuickReportModeData out;
    out.SetLayout(12);
    out.SetPaneRatioY(0.25);
    out.SetPaneRatioX(0.6);
    out.SetMiniTradeDealType(4);
    // Sync type 0 also raises the SyncTradeBar flag, which is why "1" is expected below although
    // the flag is never set directly.
    out.SetMiniSyncType(0);
    auto w = ForWriting();
    ASSERT_TRUE(out.Save(w->set, 0));
    // The vertical ratio comes first, then the horizontal one, in a single attribute with six
    // decimals.
    EXPECT_EQ(Attr(*w, "PaneRatio"), "0.250000,0.600000");
    EXPECT_EQ(Attr(*w, "Layout"), "12");
    EXPECT_EQ(Attr(*w, "MiniTradeDealType"), "4");
    EXPECT_EQ(Attr(*w, "MiniSyncType"), "0");
    EXPECT_EQ(Attr(*w, "SyncTradeBar"), "1");

    // The round trip goes through the XML text rather than the live attribute set, so formatting
    // and parsing are both exercised.
    auto r = Read(std::string(w->set->GetXml().GetString()));
    ASSERT_TRUE(r);
    CQuickReportModeData in;
    ASSERT_TRUE(in.Load(r->set, 0));
    // Load may fit the shown kind to the account's markets, so the stored kind is the one to
    // compare with what was written.
    EXPECT_EQ(in.GetStoredLayout(), 12);
    EXPECT_EQ(in.GetPaneRatioY(), 0.25);
    // Exact comparison works here because "0.600000" parses to the same double as the literal 0.6.
    // A ratio needing more than six decimals would come back rounded.
    EXPECT_EQ(in.GetPaneRatioX(), 0.6);
    EXPECT_EQ(in.GetMiniTradeDealType(), 4);
    EXPECT_EQ(in.GetMiniSyncType(), 0);
    EXPECT_EQ(in.GetSyncTradeBar(), 1);

    // Without SyncTradeBar the sync type is written as none and the flag not at all.
    CQuickReportModeData plain;
    plain.SetMiniSyncType(-1);
    auto w2 = ForWriting();
    ASSERT_TRUE(plain.Save(w2->set, 0));
    EXPECT_EQ(Attr(*w2, "MiniSyncType"), "-1");
    EXPECT_EQ(Attr(*w2, "SyncTradeBar"), "<none>");
    auto r2 = Read(std::string(w2->set->GetXml().GetString()));
    CQuickReportModeData in2;
    ASSERT_TRUE(in2.Load(r2->set, 0));
    EXPECT_EQ(in2.GetMiniSyncType(), -1);
    EXPECT_EQ(in2.GetSyncTradeBar(), 0);

    // A null attribute set makes both directions report failure.
    EXPECT_FALSE(in2.Save(nullptr, 0));
    EXPECT_FALSE(in2.Load(nullptr, 0));
}

TEST_F(QuickReportSettings, JunkAttributesGiveTheDefaults) {
    // A number must fill its attribute: "3x" gives 0, not 3, though blanks around " 8 " are
    // accepted. Out-of-range values fall to the default instead of the nearest limit. SyncTradeBar
    // decides the sync type: with "1" the type becomes 0 even if MiniSyncType is absent or 2, and
    // with "9" the pair ends as -1 and 0. A bad ratio becomes 0.0; ",0.4" still keeps its second
    // part, while "nan,0.3,0.4" loses its 0.3 too.
    const struct {
        const char* xml;
        int layout, deal, sync, bar;
        double y, x;
    } cases[] = {
        {"<Mode/>", 0, 0, -1, 0, 0.0, 0.0},
        {"<Mode Layout=\"abc\" MiniTradeDealType=\"x\" MiniSyncType=\"?\" PaneRatio=\"a,b\"/>", 0, 0, -1, 0, 0.0, 0.0},
        {"<Mode Layout=\"20\" MiniTradeDealType=\"7\" MiniSyncType=\"3\"/>", 0, 0, -1, 0, 0.0, 0.0},
        {"<Mode Layout=\"-1\" MiniTradeDealType=\"-2\" MiniSyncType=\"-5\" SyncTradeBar=\"9\"/>", 0, 0, -1, 0, 0.0, 0.0},
        {"<Mode Layout=\"3x\" MiniTradeDealType=\"6\" SyncTradeBar=\"1\"/>", 0, 6, 0, 1, 0.0, 0.0},
        {"<Mode Layout=\"99999999999999\" MiniSyncType=\"2\" SyncTradeBar=\"1\"/>", 0, 0, 0, 1, 0.0, 0.0},
        {"<Mode Layout=\"18\" PaneRatio=\"0.25\"/>", 18, 0, -1, 0, 0.25, 0.0},
        {"<Mode Layout=\" 8 \" PaneRatio=\"0.25,0.6\"/>", 8, 0, -1, 0, 0.25, 0.6},
        {"<Mode PaneRatio=\"1.5,-0.2\"/>", 0, 0, -1, 0, 0.0, 0.0},
        {"<Mode PaneRatio=\"nan,0.3,0.4\"/>", 0, 0, -1, 0, 0.0, 0.0},
        {"<Mode PaneRatio=\",0.4\"/>", 0, 0, -1, 0, 0.0, 0.4},
    };
    for (const auto& c : cases) {
        auto r = Read(c.xml);
        ASSERT_TRUE(r) << c.xml;
        CQuickReportModeData d;
        // A kind other than the default is set first to show that Load resets what the XML leaves
        // out. For "<Mode/>" the expected 0 would otherwise be a leftover 5.
        d.SetLayout(5);
        // Junk values are not a load failure: Load still returns true and the defaults take their
        // place.
        ASSERT_TRUE(d.Load(r->set, 0)) << c.xml;
        EXPECT_EQ(d.GetStoredLayout(), c.layout) << c.xml;
        EXPECT_EQ(d.GetMiniTradeDealType(), c.deal) << c.xml;
        EXPECT_EQ(d.GetMiniSyncType(), c.sync) << c.xml;
        EXPECT_EQ(d.GetSyncTradeBar(), c.bar) << c.xml;
        EXPECT_EQ(d.GetPaneRatioY(), c.y) << c.xml;
        EXPECT_EQ(d.GetPaneRatioX(), c.x) << c.xml;
    }
}

TEST_F(QuickReportSettings, SettersKeepTheirRanges) {
    CQuickReportModeData d;
    // 19 is the highest kind the setter takes. The two calls after it are ignored rather than
    // clamped; clamping -1 would have left 0.
    d.SetLayout(19);
    d.SetLayout(20);
    d.SetLayout(-1);
    EXPECT_EQ(d.GetLayout(), 19);
    d.SetMiniTradeDealType(6);
    d.SetMiniTradeDealType(7);
    EXPECT_EQ(d.GetMiniTradeDealType(), 6);
    d.SetMiniSyncType(0);
    EXPECT_EQ(d.GetMiniSyncType(), 0);
    EXPECT_EQ(d.GetSyncTradeBar(), 1);
    d.SetMiniSyncType(5);  // not a sync type: nothing changes
    EXPECT_EQ(d.GetMiniSyncType(), 0);
    EXPECT_EQ(d.GetSyncTradeBar(), 1);
    d.SetMiniSyncType(2);  // one-way: stored as none
    EXPECT_EQ(d.GetMiniSyncType(), -1);
    EXPECT_EQ(d.GetSyncTradeBar(), 0);

    // Normalize is stricter than the setter: 19 can be set but is turned into 0, in the shown kind
    // and in the stored one alike.
    d.Normalize();
    EXPECT_EQ(d.GetLayout(), 0);
    EXPECT_EQ(d.GetStoredLayout(), 0);
    // These two kinds pass the setter's range as well, yet Normalize replaces them with 0, while
    // 18 below survives.
    for (int kind : {6, 7}) {
        d.SetLayout(kind);
        d.Normalize();
        EXPECT_EQ(d.GetLayout(), 0) << kind;
    }
    d.SetLayout(18);
    d.Normalize();
    EXPECT_EQ(d.GetLayout(), 18);

    CQuickReportModeData copy;
    copy.CopyFrom(d);
    EXPECT_EQ(copy.GetLayout(), 18);
    // The 6 was set near the top of the test, so this also shows that the Normalize calls left the
    // deal type alone.
    EXPECT_EQ(copy.GetMiniTradeDealType(), 6);
}

// SyncTradeBar is the record's pane switch: the pane preference dialog reads
// it, and setting it moves the mini trade's sync type with it.
TEST_F(QuickReportSettings, SyncTradeBarIsThePaneSwitchItKeeps) {
    CQuickReportModeData d;
    // -5 is neither switch state, so a call that wrongly wrote to the variable would show.
    int on = -5;
    EXPECT_FALSE(d.GetPaneSwitch(kPaneSwitchUserSubMode, on));
    EXPECT_FALSE(d.GetPaneSwitch(kPaneSwitchUserDualSymbol, on));
    EXPECT_FALSE(d.SetPaneSwitch(kPaneSwitchUserSubMode, 1));
    EXPECT_EQ(on, -5) << "a switch the record does not keep leaves the value alone";
    ASSERT_TRUE(d.GetPaneSwitch(kPaneSwitchSyncTradeBar, on));
    EXPECT_EQ(on, 0);
    d.SetMiniSyncType(0);
    ASSERT_TRUE(d.GetPaneSwitch(kPaneSwitchSyncTradeBar, on));
    EXPECT_EQ(on, 1);
    // The rows run in order on one record that starts switched on: off, on, on again through 7,
    // then off. Any nonzero value counts as on and is kept as 1, with sync type 0; switching off
    // puts the sync type back to -1.
    const struct {
        int set;
        int bar, sync;
    } cases[] = {{0, 0, -1}, {1, 1, 0}, {7, 1, 0}, {0, 0, -1}};
    for (const auto& c : cases) {
        EXPECT_TRUE(d.SetPaneSwitch(kPaneSwitchSyncTradeBar, c.set));
        EXPECT_EQ(d.GetSyncTradeBar(), c.bar) << c.set;
        EXPECT_EQ(d.GetMiniSyncType(), c.sync) << c.set;
    }
}

TEST_F(QuickReportSettings, KindFittedToTheAccountsMarkets) {
    // One bit per market: stock, futures and overseas. The sheet tests below pass the same bits as
    // plain numbers, so 1 | 2 | 16 there means all three.
    constexpr int S = 1, F = 2, O = 16;
    // Overseas orders and fills fall back to the stock kinds even when the account has no stock
    // market, as kind 10 with F alone gives 1. Holdings instead look for a market the account does
    // have: kind 13 tries stock (3), futures (4), then overseas (5), and stays 13 when there is
    // none.
    const struct {
        int kind, support;
        bool editSystemPage;
        int shown;
    } cases[] = {
        {14, S | F, false, 0},   // overseas orders without overseas: stock orders
        {9, S, false, 0},
        {10, F, false, 1},       // overseas fills: stock fills
        {17, 0, false, 1},
        {5, S | F, false, 3},    // overseas holdings: stock holdings
        {5, F, false, 4},        // or futures open interest
        {5, 0, false, 5},
        {13, F, false, 4},       // the account's holdings: its first market
        {13, S | F | O, false, 3},
        {13, O, false, 5},
        {13, 0, false, 13},
        {14, S | F | O, false, 14},
        {5, S | O, false, 5},
        {14, S, true, 14},       // system pages keep every kind
        {13, F, true, 13},
        {11, S, false, 11},      // other kinds stay
        {8, 0, false, 8},
    };
    for (const auto& c : cases) {
        CQuickReportModeData d;
        d.SetLayout(c.kind);
        d.AdjustLayoutToAccount(c.support, c.editSystemPage);
        EXPECT_EQ(d.GetLayout(), c.shown) << c.kind << " with " << c.support;
        // Fitting changes what GetLayout returns and leaves the stored kind as chosen, whichever
        // row applies.
        EXPECT_EQ(d.GetStoredLayout(), c.kind) << c.kind << " with " << c.support;
    }
    // Fitting again (after logging in to an account with more markets) starts
    // from the chosen kind.
    CQuickReportModeData d;
    // With futures alone kind 13 is shown as 4; once stock is added it becomes 3. Starting the
    // second fit from the shown 4 would lose the choice of "first market".
    d.SetLayout(13);
    d.AdjustLayoutToAccount(F, false);
    d.AdjustLayoutToAccount(S | F, false);
    EXPECT_EQ(d.GetLayout(), 3);
}

TEST_F(QuickReportSettings, TheFittedKindIsShownNotSaved) {
    // No trading service here: an overseas kind shows the stock report, and
    // the page is written back with the kind the user chose.
    auto r = Read("<Mode Layout=\"14\" MiniTradeDealType=\"2\"/>");
    ASSERT_TRUE(r);
    CQuickReportModeData d;
    ASSERT_TRUE(d.Load(r->set, 0));
    // The test makes no call to AdjustLayoutToAccount, so the change from 14 to 0 comes from Load
    // itself.
    EXPECT_EQ(d.GetLayout(), 0);
    EXPECT_EQ(d.GetStoredLayout(), 14);
    auto w = ForWriting();
    ASSERT_TRUE(d.Save(w->set, 0));
    EXPECT_EQ(Attr(*w, "Layout"), "14");
}

// The settings sheet: runs modally on a copy; `act` works in the page.
void RunSheet(CQuickReportPropertySheet& sheet, const std::function<void(CQuickReportPropertyPage&, HWND)>& act) {
    sorvik::res::InstallResourceLoaders();
    // If the sheet never opened, the checks inside the callback would be skipped silently; this
    // flag turns that into a failure.
    bool ran = false;
    // Must be installed before DoModal, which does not return until the sheet closes. The callback
    // therefore has to end the sheet itself, with IDOK or IDCANCEL.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        // The responder is not tied to one dialog, so events from any other are ignored by
        // comparing the pointer with this sheet.
        if (dynamic_cast<CQuickReportPropertySheet*>(ev.dialog) != &sheet)
            return;
        ran = true;
        act(sheet.GetPage(), ev.hDlg);
    });
    sheet.DoModal();
    // The responder captures locals of this function by reference and must not outlive the call.
    win32ui::SetDialogResponder(nullptr);
    EXPECT_TRUE(ran);
}

// True when the control exists, has its own visible style and is enabled. A control that is
// visible but greyed out counts as not shown.
bool Shown(CWnd& page, UINT id) {
    CWnd* w = page.GetDlgItem(id);
    return w && (w->GetStyle() & WS_VISIBLE) != 0 && w->IsWindowEnabled();
}

TEST_F(QuickReportSettings, SheetPicksTheKindByRadioAndMarket) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    const struct {
        int support;
        bool edit;
        int kind;          // the record's kind when the sheet opens
        UINT radio;        // the radio checked at start
        UINT click;        // then clicked (0 none)
        int combo, pick;   // a market combo and the entry picked there (-1 none)
        int result;        // the kind written on OK
    } cases[] = {
        {1 | 2 | 16, true, 11, 1178, 0, 1275, 2, 9},     // futures orders -> overseas orders
        {1 | 2 | 16, true, 0, 1178, 1179, 1276, 1, 12},  // fills of futures
        {1 | 2, false, 12, 1179, 1181, -1, -1, 3},       // holdings: the combo's selection (stock)
        {2, false, 4, 1182, 1179, -1, -1, 12},           // futures only: fills of futures
        {1, false, 1, 1179, 1186, -1, -1, 8},            // the mini trade view
    };
    for (const auto& k : cases) {
        CQuickReportPropertySheet sheet(nullptr);
        sheet.GetRecord().SetLayout(k.kind);
        // The markets are given to the page before the sheet runs, so its controls are already set
        // up for them when the callback looks.
        sheet.GetPage().SetAccountSupport(k.support, k.edit);
        RunSheet(sheet, [&](CQuickReportPropertyPage& page, HWND dlg) {
            EXPECT_EQ(page.GetCheckedRadioButton(1178, 1197), static_cast<int>(k.radio)) << k.kind;
            // A combo needs its radio checked to be enabled, so besides the editor flag the orders
            // radio 1178 must be the current one.
            EXPECT_EQ(Shown(page, 1275), k.edit && k.radio == 1178) << "market combos only for the system-page editor";
            EXPECT_FALSE(Shown(page, 1187)) << "privileges are never offered";
            EXPECT_EQ(Shown(page, 1182), (k.support & 2) != 0);
            if (k.click)
                win32ui::ClickDlgItem(page.m_hWnd, k.click);
            if (k.combo > 0) {
                CComboBox* combo = &page.GetCombo(static_cast<UINT>(k.combo));
                // Setting the selection from code sends no CBN_SELCHANGE, so the message a user's
                // pick would cause is sent by hand next. Without it the page would not hear of the
                // change.
                combo->SetCurSel(k.pick);
                page.SendMessage(WM_COMMAND, MAKEWPARAM(k.combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->m_hWnd));
            }
            EXPECT_EQ(sheet.GetRecord().GetLayout(), k.kind) << "nothing is written before OK";
            // A picture is written only on request, through a non-empty environment variable, and
            // for one row. It is taken before OK, while the window still exists.
            if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir && k.kind == 11) {
                std::filesystem::create_directories(dir);
                win32ui::RenderWindowToPng(dlg, (std::string(dir) + "/quick-report-sheet.png").c_str());
            }
            win32ui::ClickDlgItem(dlg, IDOK);
        });
        // Checked after the modal run: OK has now copied the page's choice into the sheet's
        // record. In the first row radio 1178 with entry 2 of its combo turns kind 11 into 9.
        EXPECT_EQ(sheet.GetRecord().GetLayout(), k.result) << k.kind;
    }
}

TEST_F(QuickReportSettings, SheetWritesTheSyncTypeOnlyForTheMiniTrade) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    // Kind 8 is the mini trade view and 0 is a kind without a sync type.
    for (int kind : {8, 0}) {
        CQuickReportPropertySheet sheet(nullptr);
        sheet.GetRecord().SetLayout(kind);
        sheet.GetPage().SetAccountSupport(1, false);
        RunSheet(sheet, [&](CQuickReportPropertyPage& page, HWND dlg) {
            CComboBox* sync = &page.GetCombo(1279);
            EXPECT_EQ(sync->GetCount(), 2);
            EXPECT_EQ(sync->IsWindowEnabled() != FALSE, kind == 8);
            // The entry is picked for kind 0 as well, where the combo is disabled, to show that OK
            // then leaves the sync type at -1. For kind 8, entry 1 means sync type 0, which also
            // sets the flag.
            sync->SetCurSel(1);
            page.SendMessage(WM_COMMAND, MAKEWPARAM(1279, CBN_SELCHANGE), reinterpret_cast<LPARAM>(sync->m_hWnd));
            win32ui::ClickDlgItem(dlg, IDOK);
        });
        EXPECT_EQ(sheet.GetRecord().GetMiniSyncType(), kind == 8 ? 0 : -1) << kind;
        EXPECT_EQ(sheet.GetRecord().GetSyncTradeBar(), kind == 8 ? 1 : 0);
    }
}

TEST_F(QuickReportSettings, SheetRestoresAndSavesTheDefaults) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    // Has to come before the path manager's Init and stay alive for the whole test, since the
    // defaults are saved beneath it.
    sorvik::test::TempHome home;
    ASSERT_TRUE(GetQvcPathMgr().Init());   // the defaults file goes under the test's home
    // This is the shared default record, not a copy: saving from the sheet changes it, and the
    // test edits it in place.
    auto* defaults = dynamic_cast<CQuickReportModeData*>(GetDefaultPaneRecord()->GetModeData(15));
    ASSERT_NE(defaults, nullptr);
    // Holds the shared record's contents so that they can be put back at the end and later tests
    // do not see this one's changes.
    CQuickReportModeData kept;
    kept.CopyFrom(*defaults);
    defaults->SetLayout(19);   // normalised to 0 when restored
    // The responder captures this by reference, so the sheet callback can change the reply between
    // two commands. Boxes without Yes and No are answered with OK.
    int answer = IDYES;
    qvSetMessageResponder([&](const QvMessageBox& box) { return (box.type & MB_YESNO) == MB_YESNO ? answer : IDOK; });
    CQuickReportPropertySheet sheet(nullptr);
    sheet.GetRecord().SetLayout(1);
    sheet.GetPage().SetAccountSupport(1 | 2, false);
    // The values start at ones the sheet would not give, so a step that never ran shows up in the
    // checks after the run.
    int afterNo = -1, afterYes = -1;
    UINT radioAfterYes = 0;
    BOOL saved = FALSE;
    RunSheet(sheet, [&](CQuickReportPropertyPage& page, HWND dlg) {
        answer = IDNO;
        sheet.SendMessage(WM_COMMAND, CModePropertySheet::kCmdRestoreDefault, 0);
        afterNo = sheet.GetRecord().GetLayout();
        answer = IDYES;
        sheet.SendMessage(WM_COMMAND, CModePropertySheet::kCmdRestoreDefault, 0);
        // Restoring writes to the sheet's record at once, without waiting for OK, unlike a change
        // of radio.
        afterYes = sheet.GetRecord().GetLayout();
        radioAfterYes = static_cast<UINT>(page.GetCheckedRadioButton(1178, 1197));
        win32ui::ClickDlgItem(page.m_hWnd, 1182);   // open interest becomes the default
        // Saves what the page shows now, kind 4 from the radio just clicked, although OK was never
        // pressed. The Cancel that follows does not undo it.
        saved = sheet.OnSaveAsDefault();
        win32ui::ClickDlgItem(dlg, IDCANCEL);
    });
    qvSetMessageResponder(nullptr);
    EXPECT_EQ(afterNo, 1) << "No keeps the sheet's kind";
    EXPECT_EQ(afterYes, 0) << "the default, normalised";
    EXPECT_EQ(radioAfterYes, 1178u) << "the page shows it";
    EXPECT_TRUE(saved);
    EXPECT_EQ(defaults->GetLayout(), 4);
    EXPECT_TRUE(defaults->IsFontStored()) << "the defaults file carries the record and its font";
    EXPECT_FALSE(defaults->GetUseUserFont()) << "the user's pane preference is left as it was";
    // The checks before this are EXPECTs, which do not leave the test, so the shared record is
    // restored even if one of them fails.
    defaults->CopyFrom(kept);
}

} // namespace

// The radios an account has no use for are hidden and the ones below close
// up beneath the fills combo, each with its combo, at one spacing; nothing
// overlaps, also with the system-page editor's market combos shown.
TEST_F(QuickReportSettings, RadiosCloseUpBehindTheOnesTheAccountHasNoUseFor) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    // Futures alone hides the holdings radio, stock with overseas hides open interest, and the
    // last row keeps both, so the closing up is tried from either gap and from none.
    const struct {
        int support;
        bool edit;
        const char* picture;
    } cases[] = {{2, true, "quick-report-sheet-futures.png"}, {1 | 16, false, nullptr}, {1 | 2 | 16, true, nullptr}};
    for (const auto& k : cases) {
        CQuickReportPropertySheet sheet(nullptr);
        sheet.GetRecord().SetLayout(4);
        sheet.GetPage().SetAccountSupport(k.support, k.edit);
        RunSheet(sheet, [&](CQuickReportPropertyPage& page, HWND dlg) {
            // Window rectangles come in screen coordinates; converting them to the page's client
            // area gives all the comparisons one origin.
            auto rectOf = [&](UINT id) {
                CRect rc;
                page.GetDlgItem(id)->GetWindowRect(&rc);
                page.ScreenToClient(&rc);
                return rc;
            };
            // Looks at the visible style alone, unlike Shown above, because a disabled combo still
            // takes up space and must not be overlapped.
            auto visible = [&](UINT id) { return (page.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; };
            // 17 is 1 | 16: holdings are offered for stock or overseas, while futures have open
            // interest instead.
            EXPECT_EQ(visible(1181), (k.support & 17) != 0) << k.support;
            EXPECT_EQ(visible(1278), (k.support & 17) != 0 && k.edit) << "the holdings combo goes with its radio";
            EXPECT_EQ(visible(1182), (k.support & 2) != 0);
            // The spacing is measured between the first two radios instead of being written down,
            // so the check follows the dialog's own layout.
            const int gap = rectOf(1179).top - rectOf(1178).bottom;
            int y = rectOf(1276).bottom + gap;
            // Listed from top to bottom. A hidden radio does not move y, so the next visible one
            // is expected in its place: with futures alone, 1182 must start one gap below combo
            // 1276, where 1181 would have been.
            for (UINT id : {1181u, 1182u, 1183u, 1186u}) {
                if (!visible(id))
                    continue;
                EXPECT_EQ(rectOf(id).top, y) << id << " follows the control above it";
                y = rectOf(id).bottom + gap;
            }
            // Centres are compared because a combo and a radio can differ in height; two pixels
            // allow for that and for rounding.
            EXPECT_LE(std::abs(rectOf(1279).CenterPoint().y - rectOf(1186).CenterPoint().y), 2)
                << "the sync combo beside its radio";
            // Hidden controls are left out, as they may keep their old rectangles beneath those
            // that moved up.
            std::vector<UINT> shown;
            for (UINT id : {1178u, 1275u, 1179u, 1276u, 1181u, 1278u, 1182u, 1183u, 1186u, 1279u})
                if (visible(id))
                    shown.push_back(id);
            for (size_t a = 0; a < shown.size(); ++a)
                for (size_t b = a + 1; b < shown.size(); ++b) {
                    CRect both;
                    const CRect ra = rectOf(shown[a]), rb = rectOf(shown[b]);
                    // IntersectRect returns FALSE for an empty intersection, so controls that
                    // merely touch at an edge pass.
                    EXPECT_FALSE(both.IntersectRect(&ra, &rb))
                        << shown[a] << " overlaps " << shown[b] << " for support " << k.support;
                }
            if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir && k.picture) {
                std::filesystem::create_directories(dir);
                win32ui::RenderWindowToPng(dlg, (std::string(dir) + "/" + k.picture).c_str());
            }
            // Ends the modal run; this test is about positions, so nothing needs to be written to
            // the record.
            win32ui::ClickDlgItem(dlg, IDCANCEL);
        });
    }
}
