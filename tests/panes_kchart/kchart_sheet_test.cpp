// The K-line chart settings sheet: a record through every page and back,
// refusals that keep the sheet open, the page sets and their accelerators,
// the frequency copy dialog and the indicator parameter map.
#include "common/base/appwnd.h"
#include "chart/indicatorcatalog.h"
#include "chart/kchartmodedata.h"
#include "common/paint/fontmgr.h"
#include "dizi/qvcombos.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "panes/kchart/kchartmodesheet.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Fixture for tests that run the settings sheet modally and answer it from code. Run puts a copy
// of `record` into the sheet, installs a responder that is called with the dialog and its window
// handle, and returns the button id that ended the sheet. The test's callback has to press OK or
// Cancel itself, or the modal loop does not end. Texts of message boxes from both responders
// collect in `messages`, in the order shown, so a test can tell a refusal from a silent pass.
// Since the sheet works on its own copy, `record` stays the reference that results are compared
// with.
class KChartSheet : public ::testing::Test {
protected:
    // The resource loaders go in before anything reads a string: the font faces set below come
    // from LoadResourceString. The font manager is global, so Init runs only while it has no text
    // face yet.
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        if (g_pFontMgr && g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
        // `answer` is read when a box appears, not when the responder is installed, so a test can
        // change it between two questions of the same sheet.
        qvSetMessageResponder([this](const QvMessageBox& box) {
            messages.push_back(box.text);
            return answer;
        });
        // These boxes get IDOK whatever `answer` says. Their text goes into the same vector, so
        // messages.back() is the latest box of either kind.
        win32ui::SetMessageBoxResponder([this](const win32ui::MessageBoxEvent& ev) {
            messages.push_back(ev.text);
            return IDOK;
        });
        record.SetInit(1);
        record.SetTextFontFace(CStrUtil::LoadResourceString(36021));
        record.SetDigitFontFace(CStrUtil::LoadResourceString(36022));
        // Frequency 8 is the day chart. The study pages open on the record's frequency, which is
        // why the tests read edits back from GetMainSettings(8) and use 9 as the one that must
        // stay as it was.
        record.SetFreq(8);
    }
    // The message responders capture `this` and outlive the test if left installed, so they are
    // removed before the fixture is destroyed. The dialog responder is cleared too, because
    // FrequencyCopy installs its own outside Run.
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        win32ui::SetMessageBoxResponder(nullptr);
        qvSetMessageResponder(nullptr);
    }

    // Runs a sheet on a copy of `record` with `respond` answering it.
    // A frequency copy dialog opened meanwhile is answered with OK.
    static INT_PTR Run(CKChartModeSheet& sheet, const CKChartModeData& from,
                       const std::function<void(CKChartModeSheet&, HWND)>& respond) {
        sheet.GetRecord().Assign(from);
        sheet.GetRecord() = from;
        // One responder serves nested dialogs as well, so the type of the dialog decides the
        // answer. It captures `respond` and the test's locals by reference and is therefore valid
        // only during the modal call; it is removed right after it.
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            if (auto* s = dynamic_cast<CKChartModeSheet*>(ev.dialog)) respond(*s, ev.hDlg);
            else if (dynamic_cast<CFreqCopyDlg*>(ev.dialog)) win32ui::ClickDlgItem(ev.hDlg, IDOK);
            else win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);   // no symbol search here
        });
        const INT_PTR result = qvDoModal(&sheet, 0, 1, 0);
        win32ui::SetDialogResponder(nullptr);
        return result;
    }

    // Does nothing unless SORVIK_PICS_DIR is set and not empty, so an ordinary run writes no
    // pictures. With it set, a failed rendering counts as a test failure.
    static void Picture(HWND h, const char* name) {
        const char* dir = std::getenv("SORVIK_PICS_DIR");
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(h, (std::string(dir) + "/" + name).c_str()));
    }

    // Declared first, so it is constructed before `record` and destroyed after it.
    sorvik::test::TempHome home;
    CKChartModeData record;
    std::vector<std::string> messages;
    // The reply to qv message boxes. Tests that need a refusal set IDNO before the call that asks.
    int answer = IDYES;
};

// Every page opened and OK pressed without a change gives the record back as
// it came; edits on each page reach the record only through OK.
TEST_F(KChartSheet, RecordRoundTripThroughEveryPage) {
    CKChartModeSheet same(nullptr, 1);
    const INT_PTR plain = Run(same, record, [&](CKChartModeSheet& s, HWND h) {
        // Indexed by page position, so it needs a name for each page of page set 1, which has
        // five.
        static const char* kNames[] = {"kchart-sheet-general.png", "kchart-sheet-main.png", "kchart-sheet-ma.png",
                                       "kchart-sheet-overlay.png", "kchart-sheet-indicator.png"};
        for (int i = 0; i < s.GetPageCount(); ++i) {
            s.SetActivePage(i);
            Picture(h, kNames[i]);
        }
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_EQ(plain, IDOK);
    // Opening a page makes it load its controls and take part in OK. Equality here means that no
    // page rounds, clamps or reorders a value on the way through.
    EXPECT_TRUE(same.GetRecord() == record);
    EXPECT_TRUE(messages.empty());

    CKChartModeSheet sheet(nullptr, 1);
    const INT_PTR result = Run(sheet, record, [&](CKChartModeSheet& s, HWND h) {
        // A page is initialised when it is first opened, so the pages are opened before their
        // window handles are taken and their controls used.
        for (int i = 0; i < s.GetPageCount(); ++i) s.SetActivePage(i);
        win32ui::ClickDlgItem(s.GetGeneralPage().m_hWnd, 1204);   // title off
        HWND main = s.GetMainChartPage().m_hWnd;
        win32ui::ClickDlgItem(main, 1189);                         // three-line break
        HWND ma = s.GetMAPage().m_hWnd;
        ::SetDlgItemText(ma, 1122, "33");                          // MA2 of the day chart
        HWND overlay = s.GetOverlayPage().m_hWnd;
        win32ui::ClickDlgItem(overlay, 1208);                      // Bollinger band on the day chart
        HWND ind = s.GetIndicatorPage().m_hWnd;
        // A click toggles the box. Were sub chart 3 already shown, the click would hide it and the
        // check after OK would fail for the wrong reason.
        ASSERT_NE(::IsDlgButtonChecked(ind, 1201), BST_CHECKED);
        win32ui::ClickDlgItem(ind, 1201);                          // sub chart 3 shown
        s.SetActivePage(0);
        EXPECT_EQ(record.GetShowTitle(), 1);                       // the pane's record is not touched
        win32ui::ClickDlgItem(h, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    CKChartModeData& out = sheet.GetRecord();
    EXPECT_EQ(out.GetShowTitle(), 0);
    // The chart type is chosen once for the whole sheet: the click made with frequency 8 on
    // display must reach 2 and 22 too. The averages, the band and the sub charts checked below
    // belong to one frequency, so 9 keeps its own.
    for (int f : {2, 8, 22}) EXPECT_EQ(out.GetMainChartType(f), 6) << f;
    // Periods are indexed from 0, so MA2 is index 1.
    EXPECT_EQ(out.GetMainSettings(8)->GetMAPeriod(1), 33);
    EXPECT_EQ(out.GetMainSettings(9)->GetMAPeriod(1), record.GetMainSettings(9)->GetMAPeriod(1));
    EXPECT_EQ(out.GetMainSettings(8)->GetBBand(), 1);
    EXPECT_EQ(out.GetMainSettings(9)->GetBBand(), 0);
    // The sub chart boxes run from 1198 to 1202, so 1201 is index 3.
    EXPECT_TRUE(out.IsSubChartShown(8, 3));
    EXPECT_FALSE(out.IsSubChartShown(9, 3));
}

// Each ZigZag basis item names the price the stored value makes the
// indicator use (0 open, 1 high, 2 low, 3 close).
TEST_F(KChartSheet, ZigZagBasisItemsNameTheStoredPrice) {
    // `basis` is both the stored value and the position in the combo; `word` is the string the
    // item at that position must show. Basis 1, for example, must be item 1 with the text of
    // string 57702.
    const struct { int basis; UINT word; } cases[] = {{0, 44094}, {1, 57702}, {2, 57703}, {3, 44093}};
    for (const auto& c : cases) {
        CKChartModeSheet sheet(nullptr, 1);
        std::string text;
        const INT_PTR result = Run(sheet, record, [&](CKChartModeSheet& s, HWND h) {
            for (int i = 0; i < s.GetPageCount(); ++i) s.SetActivePage(i);
            HWND o = s.GetOverlayPage().m_hWnd;
            // Checked before the text is read, so that each basis from 0 to 3 has an item.
            ASSERT_EQ(::SendDlgItemMessage(o, 1294, CB_GETCOUNT, 0, 0), 4);
            char buf[64] = {};
            ::SendDlgItemMessage(o, 1294, CB_GETLBTEXT, static_cast<WPARAM>(c.basis), reinterpret_cast<LPARAM>(buf));
            text = buf;
            // Clicked only when unchecked, since a click on a checked box would turn the ZigZag
            // off.
            if (::IsDlgButtonChecked(o, 1213) != BST_CHECKED) win32ui::ClickDlgItem(o, 1213);   // ZigZag on
            ::SendDlgItemMessage(o, 1294, CB_SETCURSEL, static_cast<WPARAM>(c.basis), 0);
            // CB_SETCURSEL raises no CBN_SELCHANGE, so the page has to read the chosen basis from
            // the combo itself when OK is handled.
            win32ui::ClickDlgItem(h, IDOK);
        });
        ASSERT_EQ(result, IDOK) << c.basis;
        EXPECT_EQ(text, std::string(CStrUtil::LoadResourceString(c.word).GetString())) << c.basis;
        EXPECT_EQ(sheet.GetRecord().GetMainSettings(8)->GetZGCalcBasis(), c.basis);
    }
}

// Refusals keep the sheet open on values the record never takes.
TEST_F(KChartSheet, RefusedValuesKeepTheSheetOpen) {
    // `edit` brings the opened sheet into a state it must refuse. With `message` 0 the test asks
    // only that some box appeared, not which text it had.
    struct Case {
        const char* name;
        std::function<void(CKChartModeSheet&)> edit;
        UINT message;   // 0: the spin box's own range message
    };
    const std::vector<Case> cases = {
        {"rotation 200 s", [](CKChartModeSheet& s) {
             HWND g = s.GetGeneralPage().m_hWnd;
             // Rotation has to be on for this case: with the box unchecked the time is not checked
             // at all, as GeneralPageShowsEdgeRecords shows.
             win32ui::ClickDlgItem(g, 1199);
             ::SetDlgItemText(g, 1123, "200");
         }, 0},
        {"SAR start not below maximum", [](CKChartModeSheet& s) {
             s.SetActivePage(3);
             HWND o = s.GetOverlayPage().m_hWnd;
             // The study is switched on first, because its values are checked only while it is on.
             // The start 0.10 and the maximum 0.1 are the same number, so this tests the boundary:
             // equal is already refused.
             win32ui::ClickDlgItem(o, 1209);
             ::SetDlgItemText(o, 1137, "0.10");
             ::SetDlgItemText(o, 1138, "0.02");
             ::SetDlgItemText(o, 1139, "0.1");
         }, 43517},
        {"sub charts only without a sub chart", [](CKChartModeSheet& s) {
             s.SetActivePage(1);
             HWND m = s.GetMainChartPage().m_hWnd;
             // Selects the sub-charts-only display. Alone it is acceptable; it becomes invalid
             // when the loop below hides the last sub chart, since nothing would be left to draw.
             // The conflict spans two pages.
             win32ui::ClickDlgItem(m, 1188);
             s.SetActivePage(4);
             HWND ind = s.GetIndicatorPage().m_hWnd;
             for (int id = 1198; id <= 1202; ++id)
                 if (::IsDlgButtonChecked(ind, id) == BST_CHECKED) win32ui::ClickDlgItem(ind, id);
         }, 43520},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a message left by the one before cannot satisfy the checks
        // below.
        messages.clear();
        CKChartModeSheet sheet(nullptr, 1);
        bool keptOpen = false;
        bool defaultRefused = false;
        Run(sheet, record, [&](CKChartModeSheet& s, HWND h) {
            c.edit(s);
            // Saving as default must go through the same validation as OK; otherwise refused
            // values could be filed as the mode's default while the sheet stays open.
            defaultRefused = !s.OnSaveAsDefault();
            win32ui::ClickDlgItem(h, IDOK);
            // Read between the two clicks: after a refused OK the sheet must still be running. The
            // Cancel that follows is what lets the modal call return.
            keptOpen = !s.IsEnded();
            win32ui::ClickDlgItem(h, IDCANCEL);
        });
        EXPECT_TRUE(keptOpen);
        EXPECT_TRUE(defaultRefused);
        // An assertion rather than an expectation, because back() on an empty vector is undefined.
        ASSERT_FALSE(messages.empty());
        if (c.message) { EXPECT_EQ(messages.back(), CStrUtil::LoadResourceString(c.message).GetString()); }
    }
    // With SAR unchecked the same values pass and are not written.
    CKChartModeSheet sheet(nullptr, 3);
    // Taken from the untouched record, to show later that the typed 0.10 did not replace it.
    const int sar0 = record.GetMainSettings(8)->GetSARParam(0);
    Run(sheet, record, [&](CKChartModeSheet& s, HWND h) {
        // Positions depend on the page set: in set 3 the overlay page is at 1, whereas in set 1 it
        // is at 3.
        s.SetActivePage(1);
        HWND o = s.GetOverlayPage().m_hWnd;
        ::SetDlgItemText(o, 1137, "0.10");
        ::SetDlgItemText(o, 1139, "0.1");
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_TRUE(sheet.IsEnded());
    EXPECT_EQ(sheet.GetRecord().GetMainSettings(8)->GetSARParam(0), sar0);
}

// Page sets of the openers and the Alt+letter buttons.
TEST_F(KChartSheet, PageSetsAndAccelerators) {
    // The keys of a case are sent in order to one sheet, so each starts from the page the previous
    // one left. In set 2, 1119 shows page 2 and 1115, whose page is missing there, must leave page
    // 2 shown.
    struct Case {
        int pageSet;
        int count;
        std::vector<std::pair<UINT, int>> keys;   // accelerator, page it shows (-1: no change)
    };
    const std::vector<Case> cases = {
        {1, 5, {{1119, 4}, {1115, 0}, {1117, 2}}},
        {2, 3, {{1117, 0}, {1118, 1}, {1119, 2}, {1115, -1}}},
        {3, 2, {{1116, -1}, {1118, 1}, {1117, 0}, {1119, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageSet);
        CKChartModeSheet sheet(nullptr, c.pageSet);
        EXPECT_EQ(sheet.GetPageCount(), c.count);
        Run(sheet, record, [&](CKChartModeSheet& s, HWND h) {
            for (const auto& [key, page] : c.keys) {
                // Remembered before the command, because a key without a page is judged by the
                // active index staying where it was.
                const int before = s.GetActiveIndex();
                ::SendMessage(h, WM_COMMAND, MAKEWPARAM(key, BN_CLICKED), 0);
                EXPECT_EQ(s.GetActiveIndex(), page < 0 ? before : page) << key;
                // The tab row follows the page shown.
                EXPECT_EQ(s.GetTabControl()->GetCurSel(), s.GetActiveIndex()) << key;
            }
            win32ui::ClickDlgItem(h, IDCANCEL);
        });
    }
    // Page selection by group, after the record is filled.
    struct Select {
        // The expected counts follow from the flags in `pan`: flags 0, 1 and 3 bring one page each
        // and flag 2 brings two. Group 0 looks at flag 1, group 1 at flags 2 and 3, group 2 at all
        // four. So group 2 with {0, 1, 1, 1} gives 1 + 2 + 1 = 4, and group 1 with {1, 1, 0, 1}
        // gives 1.
        int group;
        std::array<int, 4> pan;
        int count;
    };
    for (const Select& c : {Select{0, {1, 1, 1, 1}, 1}, Select{0, {1, 0, 1, 1}, 0}, Select{1, {1, 1, 1, 0}, 2},
                            Select{1, {1, 1, 0, 1}, 1}, Select{1, {1, 1, 1, 1}, 3}, Select{2, {0, 1, 1, 1}, 4},
                            Select{2, {1, 1, 0, 0}, 2}}) {
        CKChartModeSheet sheet(nullptr);
        // The flags are set before SelectPages, which reads them from the sheet's own record to
        // decide which pages to add.
        for (int i = 0; i < 4; ++i) sheet.GetRecord().SetShowPan(i, c.pan[static_cast<size_t>(i)]);
        sheet.SelectPages(c.group);
        EXPECT_EQ(sheet.GetPageCount(), c.count) << c.group;
    }
}

// The page letters pressed with Alt, as the user does: the sheet's hidden
// buttons take them and a page that is not there leaves the shown one.
TEST_F(KChartSheet, AltLettersReachThePagesThatArePresent) {
    constexpr UINT kAlt = 0x20;
    struct Case {
        int pageSet;
        std::vector<std::pair<UINT, int>> keys;   // letter, page shown after it
    };
    const std::vector<Case> cases = {
        {3, {{'I', 1}, {'G', 1}, {'M', 1}, {'S', 0}, {'B', 0}}},
        {2, {{'B', 2}, {'S', 0}, {'I', 1}, {'G', 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageSet);
        CKChartModeSheet sheet(nullptr, c.pageSet);
        Run(sheet, record, [&](CKChartModeSheet& s, HWND h) {
            for (const auto& [key, page] : c.keys) {
                // The key goes to the focused control, as from a keyboard, so the sheet has to
                // catch it on the way. Without a focused window the sheet's own handle takes it.
                HWND focus = ::GetFocus();
                if (!focus) focus = h;
                win32ui::SimulateKey(focus, key, true, kAlt);
                win32ui::SimulateKey(focus, key, false, kAlt);
                // Whatever the key strokes queued is handled here, before the active page is
                // compared.
                win32ui::PumpPendingMessages();
                EXPECT_EQ(s.GetActiveIndex(), page) << static_cast<char>(key);
            }
            win32ui::ClickDlgItem(h, IDCANCEL);
        });
    }
}

// The copy dialog alone, then the moving-average page copying one
// frequency's values to every other.
TEST_F(KChartSheet, FrequencyCopy) {
    // Starts as zeros, so a 1 found afterwards was written by the dialog.
    unsigned char flags[CFreqCopyDlg::kCount] = {};
    bool tickDisabled = false, ownDisabled = false, firstHidden = false;
    // Installed directly rather than through Run, because no sheet is involved here. The results
    // are stored in locals and checked after the dialog has closed.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        if (!dynamic_cast<CFreqCopyDlg*>(ev.dialog)) return;
        tickDisabled = !::IsWindowEnabled(::GetDlgItem(ev.hDlg, 1198));
        // The dialog is given 6 and its own box is the one at index 7: the argument does not count
        // the first frequency, which is not offered. The own box is checked and disabled, so the
        // source cannot be left out.
        ownDisabled = !::IsWindowEnabled(::GetDlgItem(ev.hDlg, 1198 + 7)) &&
                      ::IsDlgButtonChecked(ev.hDlg, 1198 + 7) == BST_CHECKED;
        firstHidden = !::IsWindowVisible(::GetDlgItem(ev.hDlg, 1198));
        Picture(ev.hDlg, "kchart-freq-copy.png");
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    CFreqCopyDlg dlg(nullptr, 6, flags);
    EXPECT_EQ(qvDoModal(&dlg, 0, 1, 0), IDOK);
    EXPECT_TRUE(tickDisabled);
    EXPECT_TRUE(ownDisabled);
    EXPECT_TRUE(firstHidden);
    EXPECT_EQ(flags[0], 0);
    // Nothing was clicked except OK, so the offered boxes start out checked. The own frequency,
    // index 7, is reported as 1 like the rest.
    for (int k = 1; k < CFreqCopyDlg::kCount; ++k) EXPECT_EQ(flags[k], 1) << k;

    unsigned char untouched[CFreqCopyDlg::kCount] = {};
    // Replaces the responder above. Cancel must leave the caller's buffer as it was.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) { win32ui::ClickDlgItem(ev.hDlg, IDCANCEL); });
    CFreqCopyDlg cancelled(nullptr, 0, untouched);
    EXPECT_EQ(qvDoModal(&cancelled, 0, 1, 0), IDCANCEL);
    for (unsigned char f : untouched) EXPECT_EQ(f, 0);

    // MA1 of the day chart 7 and exponential, copied to every frequency.
    CKChartModeSheet sheet(nullptr, 3);
    // Frequency 1 is not offered as a copy target, so its period must survive; it is remembered
    // here for the last check.
    const int tickPeriod = record.GetMainSettings(1)->GetMAPeriod(0);
    Run(sheet, record, [&](CKChartModeSheet& s, HWND h) {
        HWND ma = s.GetMAPage().m_hWnd;
        ::SetDlgItemText(ma, 1121, "7");
        ::SendDlgItemMessage(ma, 1276, CB_SETCURSEL, 1, 0);
        // Opens the copy dialog on top of the sheet. Run's responder is called again for it and
        // presses OK, so the copy is complete when this click returns. The values set just above
        // have not been announced by any selection message, so the copy has to read them from the
        // controls.
        win32ui::ClickDlgItem(ma, 1101);
        win32ui::ClickDlgItem(h, IDOK);
    });
    ASSERT_TRUE(sheet.IsEnded());
    // 8 is the source; 2, 9 and 22 received the copy.
    for (int f : {2, 8, 9, 22}) {
        EXPECT_EQ(sheet.GetRecord().GetMainSettings(f)->GetMAPeriod(0), 7) << f;
        EXPECT_EQ(sheet.GetRecord().GetMainSettings(f)->GetMACalcType(0), 1) << f;
    }
    // The first frequency is never offered and keeps its own.
    EXPECT_EQ(sheet.GetRecord().GetMainSettings(1)->GetMAPeriod(0), tickPeriod);
}

// The parameter map's table, and a slot following the indicator chosen in it.
TEST_F(KChartSheet, IndicatorParamMapTable) {
    IndicatorParamMap map;
    ASSERT_TRUE(map.Build(nullptr));
    using S = IndicatorParamMap::Shape;
    // `type` and `kind` count from 1 and form the key; `min0` and `max0` are the limits of the
    // first parameter row only.
    struct Row {
        int type, kind, indicator;
        S shape;
        int rows;
        int min0, max0;
    };
    const std::vector<Row> table = {
        {1, 1, 1001, S::Numeric, 2, 1, 360},   {1, 4, 1004, S::Numeric, 3, 1, 360},
        {1, 10, 1010, S::Numeric, 1, 1, 90},   {1, 30, 1030, S::Check1030, 4, 2, 720},
        {1, 33, 1033, S::Numeric, 4, 1, 720},  {2, 1, 2001, S::CheckSpin, 4, 0, 360},
        {2, 17, 2017, S::Numeric, 1, 1, 360},  {3, 25, 37, S::Text, 0, 0, 0},
        {3, 34, 46, S::Text, 0, 0, 0},         {3, 36, 48, S::Numeric, 2, 1, 2160},
        {4, 12, 105, S::Numeric, 1, 1, 360},   {1, 17, 0, S::None, 0, 0, 0},
        {5, 39, 0, S::None, 0, 0, 0},
    };
    for (const Row& r : table) {
        // A handler must exist even for an indicator without parameters: 1/17 and 5/39 are found,
        // with indicator 0 and shape None. A null result is reserved for keys outside the table.
        const IndicatorParamMap::Handler* h = map.Find(IndicatorParamMap::Key(r.type, r.kind));
        ASSERT_NE(h, nullptr) << r.type << "/" << r.kind;
        EXPECT_EQ(h->indicator, r.indicator);
        EXPECT_EQ(h->shape, r.shape);
        EXPECT_EQ(h->rowCount, r.rows);
        // Handlers without rows have no first row whose limits could be compared.
        if (r.rows) {
            EXPECT_EQ(h->rows[0].minimum, r.min0);
            EXPECT_EQ(h->rows[0].maximum, r.max0);
        }
    }
    // The key is type * 100 + kind: 1 and 10 give 110, 3 and 25 give 325. It stays unique as long
    // as a category has fewer than 100 entries; the longest here has 39.
    EXPECT_EQ(IndicatorParamMap::Key(1, 10), 110);
    EXPECT_EQ(IndicatorParamMap::Key(3, 25), 325);
    // The first category ends at kind 33, so 34 is the first key past it.
    EXPECT_EQ(map.Find(IndicatorParamMap::Key(1, 34)), nullptr);
    // 133 is type 1, kind 33, which is indicator 1033. Its second row carries two decimals and its
    // fourth none; the page test below expects the spin boxes to follow the same table.
    EXPECT_EQ(map.Find(133)->rows[1].decimals, 2);
    EXPECT_EQ(map.Find(133)->rows[3].decimals, 0);
    // Every indicator of the catalogue's lists has a handler and the ids agree.
    static constexpr int kBases[5] = {1000, 2000, 0, 100, 200};
    // `c` is the position of a category and kBases[c] its code. Both count from 0, hence the + 1
    // on each part of the key.
    for (int c = 0; c < 5; ++c)
        for (int e = 0; e < GetIndicatorCategoryCount(c); ++e) {
            const IndicatorParamMap::Handler* h = map.Find(IndicatorParamMap::Key(c + 1, e + 1));
            ASSERT_NE(h, nullptr) << c << "/" << e;
            // A handler with indicator 0 has no id to compare, although the catalogue entry has
            // one: 5/39 stands for id 236.
            if (h->indicator) { EXPECT_EQ(h->indicator, GetIndicatorEntry(kBases[c], e).id) << c << "/" << e; }
        }
    EXPECT_EQ(CKChartIndicatorPage::GetIndicatorId(0, 29), 1030);
    // A category outside the lists gives the first indicator, whatever the entry.
    EXPECT_EQ(CKChartIndicatorPage::GetIndicatorId(-1, 3), 1001);
    int cat = -1, entry = -1;
    CKChartIndicatorPage::FindIndicator(37, cat, entry);
    EXPECT_EQ(cat, 2);
    EXPECT_EQ(entry, 24);
    // The variables still hold 2 and 24 from the call before, so the zeros show that an unknown id
    // is written back as the first entry and not simply ignored.
    CKChartIndicatorPage::FindIndicator(999, cat, entry);
    EXPECT_EQ(cat, 0);
    EXPECT_EQ(entry, 0);

    // Slot 0 on the page: 1033 shows four rows, two with two decimals; 1030
    // shows its choice; a one-row indicator hides the rest and the choice.
    CKChartModeSheet sheet(nullptr, 2);
    Run(sheet, record, [&](CKChartModeSheet& s, HWND h) {
        s.SetActivePage(2);
        CKChartIndicatorPage& page = s.GetIndicatorPage();
        // CB_SETCURSEL does not notify the parent, so the tests send CBN_SELCHANGE by hand after
        // it. The category in 1280 is chosen before the indicator in 1275, because the position in
        // 1275 counts within that category: 32 is 1033, 29 is 1030 and 9 is 1010.
        HWND p = page.m_hWnd;
        ::SendDlgItemMessage(p, 1280, CB_SETCURSEL, 0, 0);
        ::SendMessage(p, WM_COMMAND, MAKEWPARAM(1280, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(p, 1280)));
        ::SendDlgItemMessage(p, 1275, CB_SETCURSEL, 32, 0);
        ::SendMessage(p, WM_COMMAND, MAKEWPARAM(1275, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(p, 1275)));
        EXPECT_EQ(page.GetSpin(1).GetDP(), 2);
        EXPECT_EQ(page.GetSpin(0).GetDP(), 0);
        // The parameter rows begin at 1121, so 1124 is the fourth, which 1033 needs.
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(p, 1124)));
        ::SendDlgItemMessage(p, 1275, CB_SETCURSEL, 29, 0);
        ::SendMessage(p, WM_COMMAND, MAKEWPARAM(1275, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(p, 1275)));
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(p, 1178)));
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(p, 1207)));
        Picture(h, "kchart-sheet-indicator-1030.png");
        ::SendDlgItemMessage(p, 1275, CB_SETCURSEL, 9, 0);
        ::SendMessage(p, WM_COMMAND, MAKEWPARAM(1275, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(p, 1275)));
        // Coming from the four rows of 1030, this shows that controls of the previous indicator
        // are hidden again and not merely left unused.
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(p, 1121)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(p, 1122)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(p, 1178)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(p, 1207)));
        // The fifth category: no rows, no text.
        ::SendDlgItemMessage(p, 1280, CB_SETCURSEL, 4, 0);
        ::SendMessage(p, WM_COMMAND, MAKEWPARAM(1280, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(p, 1280)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(p, 1121)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(p, 1141)));
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
}

// The indicator catalogue's ends and the codes that are not categories.
TEST(IndicatorCatalog, EntriesAndCategories) {
    // `code` is the category's code, not its position in the lists, and `index` counts from 0. A
    // pair outside the catalogue is expected to give zero in each field: 1000 has 33 entries, so
    // index 32 is valid and 33 is not.
    struct Case {
        int code, index, id, second;
        unsigned name;
    };
    for (const Case& c : std::vector<Case>{{1000, 32, 1033, 8833, 44263}, {1000, 0, 1001, 8801, 44101},
                                           {1000, 29, 1030, 8830, 44230}, {2000, 6, 2007, 8857, 44192},
                                           {2000, 16, 2017, 8867, 44215}, {0, 24, 37, 8687, 44165},
                                           {0, 33, 46, 8696, 44225},      {100, 13, 107, 8727, 44189},
                                           {200, 28, 226, 8776, 44252},   {200, 29, 227, 8777, 44251},
                                           {200, 38, 236, 8786, 44261},   {1000, 33, 0, 0, 0},
                                           {200, 39, 0, 0, 0},            {300, 0, 0, 0, 0},
                                           {0, -1, 0, 0, 0}}) {
        const IndicatorEntry e = GetIndicatorEntry(c.code, c.index);
        EXPECT_EQ(e.id, c.id) << c.code << "/" << c.index;
        EXPECT_EQ(e.secondId, c.second) << c.code << "/" << c.index;
        EXPECT_EQ(GetIndicatorNameId(c.code, c.index), c.name) << c.code << "/" << c.index;
    }
    EXPECT_EQ(GetIndicatorCategory(2000).count, 17);
    EXPECT_EQ(GetIndicatorCategory(5).count, 0);
    EXPECT_TRUE(GetIndicatorCategory(5).name.IsEmpty());
    EXPECT_EQ(GetIndicatorCategoryPos(100), 3);
    // Valid positions run from 0 to 4, so 5, one past the end, means not found.
    EXPECT_EQ(GetIndicatorCategoryPos(7), 5);
}

// Every entry of the indicator lists has its own name in both editions, so no
// list falls back to the id-only text.
TEST(IndicatorCatalog, EveryEntryNamedInBothEditions) {
    // Must list the codes in the order of the positions, because the count is asked by position
    // and the name by code.
    static constexpr int kCodes[5] = {1000, 2000, 0, 100, 200};
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        for (int pos = 0; pos < 5; ++pos) {
            // A new vector for each list: a name has to be unique within its category, not across
            // categories.
            std::vector<std::string> seen;
            for (int i = 0; i < GetIndicatorCategoryCount(pos); ++i) {
                std::string text;
                const unsigned id = GetIndicatorNameId(kCodes[pos], i);
                ASSERT_TRUE(sorvik::res::FindString(edition, id, text)) << id;
                EXPECT_FALSE(text.empty()) << id;
                // Counted before the name is added, so an entry does not match itself.
                EXPECT_EQ(std::count(seen.begin(), seen.end(), text), 0) << id << " " << text;
                seen.push_back(text);
            }
        }
    }
}
// Restore default asks first and refreshes the opened pages; save as default
// files the applied record as the mode's default, zoom step reset.
TEST_F(KChartSheet, RestoreAndSaveDefault) {
    ASSERT_TRUE(ReadDefaultPaneRecord(nullptr));
    // Points into the global default record, so what the sheet saves can be read through it after
    // the sheet has closed. 10 is the mode number of the K-line pane.
    auto* defaults = dynamic_cast<CKChartModeData*>(GetDefaultPaneRecord()->GetModeData(10));
    ASSERT_NE(defaults, nullptr);
    // The default and the edited record are given opposite grid settings, so a restore changes
    // something visible.
    defaults->SetShowGrid(0);
    record.SetShowGrid(1);
    CKChartModeSheet sheet(nullptr, 1);
    Run(sheet, record, [&](CKChartModeSheet& s, HWND h) {
        HWND g = s.GetGeneralPage().m_hWnd;
        // With No, neither the sheet's record nor the control on the open page may change.
        answer = IDNO;
        s.OnRestoreDefault();
        EXPECT_EQ(s.GetRecord().GetShowGrid(), 1);
        EXPECT_EQ(::IsDlgButtonChecked(g, 1198), BST_CHECKED);
        answer = IDYES;
        s.OnRestoreDefault();
        EXPECT_EQ(s.GetRecord().GetShowGrid(), 0);
        EXPECT_EQ(::IsDlgButtonChecked(g, 1198), BST_UNCHECKED);
        // Pages not opened yet show the restored record when first opened.
        EXPECT_FALSE(s.GetMainChartPage().IsInitialized());
        win32ui::ClickDlgItem(g, 1204);   // title off
        // A value other than the default zoom step, so that the reset made while saving can be
        // seen.
        s.GetRecord().SetStatusIdx(9);
        // The chart areas' sizes are the pane's own: the default keeps none.
        s.GetRecord().SetMainY(s.GetRecord().GetFreq(), 180);
        for (int i = 0; i < CKChartModeData::kSubCount; ++i) s.GetRecord().SetSubY(s.GetRecord().GetFreq(), i, 60 + i);
        s.OnSaveAsDefault();
        // The default was filed by the save itself, so cancelling the sheet does not take it back.
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    EXPECT_EQ(defaults->GetShowTitle(), 0);
    EXPECT_EQ(defaults->GetShowGrid(), 0);
    EXPECT_EQ(defaults->GetStatusIdx(), CKChartModeData::kDefaultStatusIdx);
    EXPECT_EQ(defaults->GetMainY(defaults->GetFreq()), 0);
    for (int i = 0; i < CKChartModeData::kSubCount; ++i) EXPECT_EQ(defaults->GetSubY(defaults->GetFreq(), i), 0) << i;
    ASSERT_TRUE(ReadDefaultPaneRecord(nullptr));
}

// The general page's controls for records at the edges: frequency 1, a
// locked symbol with rotation on, a face the font list lacks.
TEST_F(KChartSheet, GeneralPageShowsEdgeRecords) {
    // Frequency 1 is not in the page's list. The page then shows 2 instead, without storing it
    // until the user makes a selection.
    record.SetFreq(1);
    record.SetLockSymbol(1);
    record.SetSymbolRotate(1);
    record.SetTextFontFace("No Such Face");
    CKChartModeSheet sheet(nullptr, 1);
    std::string face, defaultFace;
    const INT_PTR result = Run(sheet, record, [&](CKChartModeSheet& s, HWND h) {
        HWND g = s.GetGeneralPage().m_hWnd;
        HWND freq = ::GetDlgItem(g, 1275);
        const LRESULT at = ::SendMessage(freq, CB_GETCURSEL, 0, 0);
        ASSERT_GE(at, 0);
        // The item data holds the frequency; the position in the list is something else and must
        // not be taken for it.
        EXPECT_EQ(::SendMessage(freq, CB_GETITEMDATA, static_cast<WPARAM>(at), 0), 2);
        for (LRESULT i = 0; i < ::SendMessage(freq, CB_GETCOUNT, 0, 0); ++i)
            EXPECT_NE(::SendMessage(freq, CB_GETITEMDATA, static_cast<WPARAM>(i), 0), 1);
        // The lock wins over the stored rotation: the record has rotation on, yet both the box and
        // its time are disabled.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(g, 1199)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(g, 1123)));
        // The line widths are drawn as lines: the owner-drawn width combo.
        HWND widths = ::GetDlgItem(g, 1277);
        EXPECT_NE(::GetWindowLong(widths, GWL_STYLE) & CBS_OWNERDRAWFIXED, 0);
        EXPECT_NE(dynamic_cast<CQvLineWidthComboBox*>(CWnd::FromHandlePermanent(widths)), nullptr);
        // The widths start at 1 and the list at 0, so width 1 is item 0.
        EXPECT_EQ(::SendMessage(widths, CB_GETCURSEL, 0, 0), record.GetLineWidth() - 1);
        char buf[128] = {};
        ::GetDlgItemText(g, 1278, buf, sizeof buf);
        face = buf;
        HWND faces = ::GetDlgItem(g, 1278);
        // CB_FINDSTRING matches the beginning of an item, so the full item text is fetched
        // afterwards for the comparison. If the default face is not installed either,
        // `defaultFace` stays empty and the shown text is expected to be empty too.
        const LRESULT def = ::SendMessage(faces, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(CStrUtil::LoadResourceString(36021).GetString()));
        if (def >= 0) {
            ::SendMessage(faces, CB_GETLBTEXT, static_cast<WPARAM>(def), reinterpret_cast<LPARAM>(buf));
            defaultFace = buf;
        }
        // Choosing the shown item stores frequency 2.
        ::SendMessage(g, WM_COMMAND, MAKEWPARAM(1275, CBN_SELCHANGE), reinterpret_cast<LPARAM>(freq));
        EXPECT_EQ(s.GetRecord().GetFreq(), 2);
        // Unlocked with rotation off, a rotation time of 2 is not checked.
        win32ui::ClickDlgItem(g, 1179);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(g, 1199)));
        // The record came with rotation on, so this click turns it off and the time box is
        // disabled with it.
        win32ui::ClickDlgItem(g, 1199);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(g, 1123)));
        ::SetDlgItemText(g, 1123, "2");
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(face, defaultFace);
    EXPECT_EQ(sheet.GetRecord().GetTextFontFace(), CString(defaultFace.c_str()));
    EXPECT_EQ(sheet.GetRecord().GetLockSymbol(), 0);
    EXPECT_EQ(sheet.GetRecord().GetSymbolRotate(), 0);
    // The 2 typed while rotation was off passes OK but is not written; the time remains the one
    // the record came with.
    EXPECT_EQ(sheet.GetRecord().GetSymbolCycleTime(), record.GetSymbolCycleTime());
}

// Each switch of the general page writes the sheet's copy at its click, the
// width and size combos at their selection; Cancel leaves the caller's record.
TEST_F(KChartSheet, GeneralPageSwitchesWriteTheCopyAtOnce) {
    using Get = std::function<int(const CKChartModeData&)>;
    const std::vector<std::pair<int, Get>> switches = {
        {1198, [](const CKChartModeData& d) { return d.GetShowGrid(); }},
        {1200, [](const CKChartModeData& d) { return d.GetShowSymbolID(); }},
        {1201, [](const CKChartModeData& d) { return d.GetShowHighLowPrice(); }},
        {1202, [](const CKChartModeData& d) { return d.GetFixedShowInspectWnd(); }},
        {1203, [](const CKChartModeData& d) { return d.GetShowDR(); }},
        {1204, [](const CKChartModeData& d) { return d.GetShowTitle(); }},
        {1212, [](const CKChartModeData& d) { return d.GetShowPan(0); }},
        {1199, [](const CKChartModeData& d) { return d.GetSymbolRotate(); }},
    };
    // A known starting width, different from the 4 selected later, so that the last check can tell
    // whether Cancel kept the caller's value.
    record.SetLineWidth(1);
    CKChartModeSheet sheet(nullptr, 1);
    const INT_PTR result = Run(sheet, record, [&](CKChartModeSheet& s, HWND h) {
        HWND g = s.GetGeneralPage().m_hWnd;
        for (const auto& [id, get] : switches) {
            SCOPED_TRACE(id);
            const int before = get(s.GetRecord());
            EXPECT_EQ(::IsDlgButtonChecked(g, id) == BST_CHECKED, before != 0);
            win32ui::ClickDlgItem(g, id);
            EXPECT_EQ(get(s.GetRecord()), before ? 0 : 1);
            // `before` was read from the sheet's copy. It is also the caller's value, because the
            // copy began equal to `record` and each setting is switched once.
            EXPECT_EQ(get(record), before) << "the caller's record is not touched";
        }
        // Unlocked, the spin box follows the rotate box; locking turns both off.
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(g, 1123)) != FALSE, s.GetRecord().GetSymbolRotate() != 0);
        win32ui::ClickDlgItem(g, 1178);
        EXPECT_EQ(s.GetRecord().GetLockSymbol(), 1);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(g, 1199)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(g, 1123)));
        HWND widths = ::GetDlgItem(g, 1277);
        ::SendMessage(widths, CB_SETCURSEL, 3, 0);
        ::SendMessage(g, WM_COMMAND, MAKEWPARAM(1277, CBN_SELCHANGE), reinterpret_cast<LPARAM>(widths));
        // Position 3 is width 4, as the list starts at width 1.
        EXPECT_EQ(s.GetRecord().GetLineWidth(), 4);
        HWND sizes = ::GetDlgItem(g, 1276);
        ::SendMessage(sizes, CB_SETCURSEL, 2, 0);
        ::SendMessage(g, WM_COMMAND, MAKEWPARAM(1276, CBN_SELCHANGE), reinterpret_cast<LPARAM>(sizes));
        // Font sizes are taken from the item data, unlike the line widths, which follow from the
        // position.
        EXPECT_EQ(s.GetRecord().GetFontSize(),
                  static_cast<int>(::SendMessage(sizes, CB_GETITEMDATA, 2, 0)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(g, 1122))) << "the list is shown, never typed";
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(record.GetLineWidth(), 1);
}

// Stored values outside their limits load as the defaults; the ZigZag value
// follows its unit, and the box kind shows its unit mark.
TEST_F(KChartSheet, StudyPagesLoadValuesWithinTheirLimits) {
    // Points into `record`, so these values have to be set before Run copies it into the sheet.
    kchart::KChartMainSettings* day = record.GetMainSettings(8);
    day->SetMAPeriod(0, 800);
    day->SetMAPeriod(1, 0);
    day->SetBBandParam(1, 0);
    // The same 150 is used with both units: with unit 1 it is within the limits and stays, with
    // unit 0 it is too large and is replaced by 5.
    day->SetZGParamType(1);
    day->SetZGParam(150);
    kchart::KChartMainSettings* week = record.GetMainSettings(9);
    week->SetZGParamType(0);
    week->SetZGParam(150);
    CKChartModeSheet sheet(nullptr, 1);
    Run(sheet, record, [&](CKChartModeSheet& s, HWND h) {
        auto text = [](HWND page, int id) {
            char buf[64] = {};
            ::GetDlgItemText(page, id, buf, sizeof buf);
            return std::string(buf);
        };
        s.SetActivePage(1);
        HWND m = s.GetMainChartPage().m_hWnd;
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(m, 6687)));   // no tick-signal feature
        HWND kind = ::GetDlgItem(m, 1277);
        // The box kind comes first and the other second, so the unit mark is seen both to appear
        // and to go away again.
        for (int k : {1, 0}) {
            ::SendMessage(kind, CB_SETCURSEL, static_cast<WPARAM>(k), 0);
            ::SendMessage(m, WM_COMMAND, MAKEWPARAM(1277, CBN_SELCHANGE), reinterpret_cast<LPARAM>(kind));
            EXPECT_EQ(::IsWindowVisible(::GetDlgItem(m, 1151)) != FALSE, k == 1) << k;
        }
        s.SetActivePage(2);
        HWND ma = s.GetMAPage().m_hWnd;
        // 800 is above the upper limit and 0 below the lower one. Each period falls back to its
        // own default, 5 for MA1 and 10 for MA2, and not to the nearest limit.
        EXPECT_EQ(text(ma, 1121), "5");
        EXPECT_EQ(text(ma, 1122), "10");
        s.SetActivePage(3);
        HWND o = s.GetOverlayPage().m_hWnd;
        EXPECT_EQ(text(o, 1134), "2.00");
        EXPECT_EQ(text(o, 1144), "150");
        // Frequency 9 is not on display, so this is read from the page's working values: the
        // limits are applied to it on loading, not when it is first shown.
        EXPECT_EQ(s.GetOverlayPage().GetWork(9).zgParam, 5);
        HWND unit = ::GetDlgItem(o, 1293);
        ::SendMessage(unit, CB_SETCURSEL, 0, 0);
        ::SendMessage(o, WM_COMMAND, MAKEWPARAM(1293, CBN_SELCHANGE), reinterpret_cast<LPARAM>(unit));
        // 150 was valid in price steps but not in unit 0, so changing the unit replaces it with
        // the default.
        EXPECT_EQ(text(o, 1144), "5");
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
}

// Choosing price steps gives the ZigZag value its default and the wider
// limits; a stored unit the list has no item for is written back unchanged.
TEST_F(KChartSheet, ZigZagUnitChoiceAndUnknownUnit) {
    kchart::KChartMainSettings* day = record.GetMainSettings(8);
    // The study is on for both frequencies, with different units: the day chart has one the list
    // offers, and 22 has unit 2, for which there is no item.
    day->SetZigZag(1);
    day->SetZGParamType(0);
    day->SetZGParam(9);
    kchart::KChartMainSettings* last = record.GetMainSettings(22);
    last->SetZigZag(1);
    last->SetZGParamType(2);
    last->SetZGParam(7);
    CKChartModeSheet sheet(nullptr, 1);
    std::string shown;
    const INT_PTR result = Run(sheet, record, [&](CKChartModeSheet& s, HWND h) {
        s.SetActivePage(3);
        HWND o = s.GetOverlayPage().m_hWnd;
        HWND unit = ::GetDlgItem(o, 1293);
        ::SendMessage(unit, CB_SETCURSEL, 1, 0);
        ::SendMessage(o, WM_COMMAND, MAKEWPARAM(1293, CBN_SELCHANGE), reinterpret_cast<LPARAM>(unit));
        char buf[16] = {};
        ::GetDlgItemText(o, 1144, buf, sizeof buf);
        // Read before 200 is typed over it. The stored 9 must have given way to the default when
        // the unit changed.
        shown = buf;
        ::SetDlgItemText(o, 1144, "200");
        HWND freqs = ::GetDlgItem(o, 1275);
        // The item is looked up by its data, as the position of frequency 22 in the list is not
        // fixed here.
        for (int i = 0; i < ::SendMessage(freqs, CB_GETCOUNT, 0, 0); ++i)
            if (::SendMessage(freqs, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == 22)
                ::SendMessage(freqs, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        ::SendMessage(o, WM_COMMAND, MAKEWPARAM(1275, CBN_SELCHANGE), reinterpret_cast<LPARAM>(freqs));
        // OK is pressed with frequency 22 on display. The 200 typed for the day chart must
        // therefore have been kept when the frequency changed, and the unit combo, which has
        // nothing to select for unit 2, must not overwrite the stored unit.
        win32ui::ClickDlgItem(h, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(shown, "5");
    const kchart::KChartMainSettings* outDay = sheet.GetRecord().GetMainSettings(8);
    EXPECT_EQ(outDay->GetZGParamType(), 1);
    EXPECT_EQ(outDay->GetZGParam(), 200);
    const kchart::KChartMainSettings* outLast = sheet.GetRecord().GetMainSettings(22);
    EXPECT_EQ(outLast->GetZGParamType(), 2);
    EXPECT_EQ(outLast->GetZGParam(), 7);
}

} // namespace
