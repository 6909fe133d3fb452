// The colour rule dialogs: the cell texts of the colour list, the row
// exchange with the caller, the field groups shown, editing a cell through
// the pop-up, the reset, the column layout, the settings menu's commands that
// store the rules, and the pictures in both editions.
#include "frame_fixture.h"
#include "../common_grid/quote_market.h"

#include "app/mainframe/colorruledlgs.h"
#include "common/base/qvcpathmgr.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "dizi/rulecolorpopup.h"
#include "kit/xtcolorpicker.h"
#include "common/base/sysparam.h"
#include "qvrcfile/qvrcfile.h"
#include "qvstock/stockkey.h"
#include "qvtitle/qvtitle.h"
#include "win32/afxdlgs.h"
#include "win32/wndtest.h"
#include "zirevu/textutil.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace frametest {
namespace {

// ---- cell texts ----

struct CellTextCase {
    const char* text;
    int plain;   // what the plain colour list reads
    int field;   // what the field rule list reads
};

TEST(ColorCellList, CellTextsReadBack) {
    // A colour text is written red, green, blue, while a COLORREF keeps red in its lowest byte:
    // "00ff80" reads as RGB(0, 255, 128), which is 0x80FF00. The value -1 does double duty, as the
    // stored "-1" and as the result for unreadable text. Only the field list also knows -2 and -3,
    // and even there "-4" falls back to -1.
    const CellTextCase cases[] = {
        {"FF0000", static_cast<int>(RGB(255, 0, 0)), static_cast<int>(RGB(255, 0, 0))},
        {"00ff80", static_cast<int>(RGB(0, 255, 128)), static_cast<int>(RGB(0, 255, 128))},
        {"000000", 0, 0},
        {"12345", -1, -1},    // too short
        {"GG0000", -1, -1},   // not hexadecimal
        {"-1", -1, -1},
        {"-2", -1, -2},
        {"-3", -1, -3},
        {"-4", -1, -1},
    };
    CColorCellListCtrl plain;
    CFieldColorList field;
    for (const CellTextCase& c : cases) {
        EXPECT_EQ(plain.ParseValue(c.text), c.plain) << c.text;
        EXPECT_EQ(field.ParseValue(c.text), c.field) << c.text;
    }
    // The number here is 0x0FAB12. Writing it back puts red first again, in upper case and padded
    // to two digits a part, as the 010203 below also shows.
    EXPECT_EQ(plain.FormatValue(static_cast<int>(RGB(0x12, 0xAB, 0x0F))), CString("12AB0F"));
    EXPECT_EQ(field.FormatValue(-2), CString("-2"));
    EXPECT_EQ(field.FormatValue(static_cast<int>(RGB(1, 2, 3))), CString("010203"));
}

TEST(ColorCellList, FieldsWithoutColourRule) {
    for (int f : {1, 2, 3, 47, 80, 81, 99, 100, 126, 129, 132, 134, 135, 152, 153, 155, 156, 157, 160, 161, 164, 168, 253})
        EXPECT_TRUE(IsFieldWithoutColorRule(f)) << f;
    // Several of these sit right beside excluded numbers, such as 4 after 3 and 254 after 253, so
    // a list widened into ranges would fail here.
    for (int f : {0, 4, 5, 6, 7, 78, 254}) EXPECT_FALSE(IsFieldWithoutColorRule(f)) << f;
}

// ---- the row exchange ----

TEST(ColorRuleDlg, RowsAndPalettesRefuseBadArguments) {
    // No window is created in this test: rows and palettes can be set and read on the dialog
    // object before it is ever shown.
    CFieldColorDlg dlg(nullptr);
    ColorRuleRow rows[2];
    rows[0].name = "開盤";
    rows[0].key = 7;
    rows[0].value[1] = 0x123456;
    rows[1].key = 8;
    EXPECT_FALSE(dlg.SetRows(0, rows));
    EXPECT_FALSE(dlg.SetRows(2, nullptr));
    ASSERT_TRUE(dlg.SetRows(2, rows));
    EXPECT_FALSE(dlg.SetRows(-1, rows));
    EXPECT_EQ(dlg.GetRowCount(), 2);  // a refused call changes nothing

    const COLORREF colours[3] = {1, 2, 3};
    // A palette is accepted for columns 0 to 2 only, with a count of at least one and a pointer
    // that is not null.
    struct PaletteCase {
        int column, count;
        const COLORREF* colours;
        bool ok;
    } cases[] = {{0, 3, colours, true}, {2, 1, colours, true}, {3, 3, colours, false},
                 {-1, 3, colours, false}, {1, 0, colours, false}, {1, 3, nullptr, false}};
    for (const PaletteCase& c : cases)
        EXPECT_EQ(dlg.SetColumnPalette(c.column, c.count, c.colours) != FALSE, c.ok) << c.column << "/" << c.count;
    EXPECT_EQ(dlg.GetPalette(0).size(), 3u);

    ColorRuleRow out[5];
    // GetRows returns how many rows it copied, the smaller of the room offered and the rows held:
    // 5 offered against 2 held gives 2, and 1 offered gives 1. A null buffer gives 0.
    EXPECT_EQ(dlg.GetRows(5, out), 2);  // no more than the dialog holds
    EXPECT_EQ(out[0].name, CString("開盤"));
    EXPECT_EQ(out[0].value[1], 0x123456);
    EXPECT_EQ(out[1].key, 8);
    EXPECT_EQ(dlg.GetRows(1, out), 1);
    EXPECT_EQ(dlg.GetRows(2, nullptr), 0);
}

// ---- the dialogs on the simulated market ----

// The colour list of a dialog that is up.
CColorCellListCtrl* ListOf(HWND hDlg) {
    // FromHandlePermanent finds only windows that already have an object attached and makes no
    // temporary one. The result is null if the control is missing or of another class.
    return dynamic_cast<CColorCellListCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(hDlg, CColorRuleDlgBase::kListId)));
}

class ColorRuleTest : public FrameTest {
protected:
    // The order matters. The market is built before the frame, whose manager then gets the notify
    // window, and the path manager must be initialised before its user data folder is handed to
    // the resource file library, which is opened after that. A failed ASSERT leaves the rest
    // undone, so members may still be null when TearDown runs.
    void SetUp() override {
        win32ui::EnsureTestApplication();
        marketHome = std::make_unique<sorvik::test::TempHome>();
        market = std::make_unique<quotemarket::QuoteMarket>(marketHome->str() + "/market");
        ASSERT_TRUE(market->ok) << market->failure;
        FrameTest::SetUp();
        ASSERT_TRUE(market->mgr->CreateNotifyWnd(mgr));
        ASSERT_TRUE(GetQvcPathMgr().Init());
        ASSERT_TRUE(qvRCSetPath(GetQvcPathMgr().GetUserDataDir()));
        ASSERT_TRUE(qvRCFileInit("TW")) << qvRcGetLastError();
        ASSERT_NE(g_pStockMgr, nullptr);
        titles = g_pStockMgr->GetTitleMgr();
        ASSERT_NE(titles, nullptr);
    }
    void TearDown() override {
        FrameTest::TearDown();
        qvRCFileFini();
        // If the global manager is no longer the one the market created, the market's pointer is
        // cleared first, so that destroying the market does not find the old pointer. The
        // temporary home goes last because the market's folder lies inside it.
        if (market && g_pStockMgr != market->mgr) market->mgr = nullptr;
        market.reset();
        marketHome.reset();
    }
    // One row per field of the title library, every rule computed.
    std::vector<ColorRuleRow> FieldRows() {
        std::vector<ColorRuleRow> rows;
        // Field numbers start at 1 and fields without a name are skipped, so a row's index need
        // not be its key minus one. Find a row by its key.
        for (int f = 1; f <= titles->GetFieldCount(); ++f) {
            if (titles->GetFieldName(f).IsEmpty()) continue;
            ColorRuleRow r;
            r.name = titles->GetFieldName(f);
            r.key = f;
            r.value[0] = r.value[1] = r.value[2] = -1;
            rows.push_back(r);
        }
        return rows;
    }
    template <class Dialog>
    static void Palettes(Dialog& dlg) {
        std::vector<COLORREF> colours;
        // Red rises by 4 at each step, so all 64 colours differ. The first is RGB(0, 255, 0) and
        // the last RGB(252, 3, 27). None can be mistaken for the negative rule values.
        for (int i = 0; i < 64; ++i) colours.push_back(RGB(i * 4, 255 - i * 4, (i * 37) & 0xFF));
        for (int c = 0; c < 3; ++c) dlg.SetColumnPalette(c, 64, colours.data());
    }
    // Clicks a colour cell of the dialog's list and picks the palette's first
    // colour in the pop-up that opens, as a person would.
    static void PickFirstColour(HWND hDlg, int row, int column) {
        HWND list = ::GetDlgItem(hDlg, CColorRuleDlgBase::kListId);
        auto* ctrl = dynamic_cast<CColorCellListCtrl*>(CWnd::FromHandlePermanent(list));
        ASSERT_NE(ctrl, nullptr);
        const CRect cell = ctrl->GetCellRect(row, column);
        ASSERT_FALSE(cell.IsRectEmpty());
        win32ui::SimulateMouse(list, WM_LBUTTONDOWN, cell.CenterPoint().x, cell.CenterPoint().y, MK_LBUTTON);
        win32ui::SimulateMouse(list, WM_LBUTTONUP, cell.CenterPoint().x, cell.CenterPoint().y);
        // The pop-up is found through the keyboard focus, which it takes when it opens. If the
        // focus is still on the list, the click opened nothing.
        HWND popup = ::GetFocus();
        ASSERT_NE(popup, list);
        CWnd* wnd = CWnd::FromHandlePermanent(popup);
        CRect first;
        // The field list opens a CMyXTColorPopup2 with rule choices. The other class is tried next
        // so that the same helper serves both dialogs, each through its own GetCellRect.
        if (auto* rules = dynamic_cast<CMyXTColorPopup2*>(wnd))
            first = rules->GetCellRect(0);
        else if (auto* plain = dynamic_cast<CXTColorPopup*>(wnd))
            first = plain->GetCellRect(0);
        else
            FAIL() << "no colour pop-up opened";
        win32ui::SimulateMouse(popup, WM_LBUTTONDOWN, first.CenterPoint().x, first.CenterPoint().y, MK_LBUTTON);
        win32ui::SimulateMouse(popup, WM_LBUTTONUP, first.CenterPoint().x, first.CenterPoint().y);
        win32ui::PumpPendingMessages();
    }
    // CB_SETCURSEL does not notify the parent, so the command a user's choice would raise is sent
    // by hand. The index counts from 0 while the library's groups count from 1: index 1 shows
    // group 2.
    static void SelectGroup(HWND hDlg, int index) {
        HWND combo = ::GetDlgItem(hDlg, CFieldColorDlg::kGroupComboId);
        ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(CFieldColorDlg::kGroupComboId, CBN_SELENDOK),
                      reinterpret_cast<LPARAM>(combo));
    }
    // Runs a dialog modally with `act` while it is up; `act` ends it.
    static INT_PTR Run(CDialog& dlg, const std::function<void(const win32ui::DialogEvent&)>& act) {
        bool up = false;
        sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                up = true;
                act(e);
            });
        const INT_PTR result = qvDoModal(&dlg);
        EXPECT_TRUE(up) << "the dialog did not come up";
        return result;
    }
    static void Picture(HWND hDlg, const std::string& name) {
        const std::string png = std::string(::testing::TempDir()) + name;
        win32ui::RenderWindowToPng(hDlg, png.c_str());
        std::printf("picture: %s\n", png.c_str());
    }

    std::unique_ptr<sorvik::test::TempHome> marketHome;
    std::unique_ptr<quotemarket::QuoteMarket> market;
    RODIvuviRer* titles = nullptr;
    // Used by the command tests, where the frame creates the dialog itself and the callback
    // reaches it through the event's `dialog` pointer.
    std::function<void(const win32ui::DialogEvent&)> respond;
};

TEST_F(ColorRuleTest, AGroupShowsItsFieldsThatTakeARuleAndHaveARow) {
    std::vector<ColorRuleRow> rows = FieldRows();
    // Field 6 (the reference price) has no row.
    std::erase_if(rows, [](const ColorRuleRow& r) { return r.key == 6; });
    CFieldColorDlg dlg(frame);
    dlg.SetRows(static_cast<int>(rows.size()), rows.data());
    Palettes(dlg);
    std::vector<int> group1, group2;
    Run(dlg, [&](const win32ui::DialogEvent& e) {
        // The dialog opens on the first group, so this list is read before any selection is made.
        for (int i = 0; i < dlg.GetShownCount(); ++i) group1.push_back(dlg.GetShownRow(i)->key);
        SelectGroup(e.hDlg, 1);
        for (int i = 0; i < dlg.GetShownCount(); ++i) group2.push_back(dlg.GetShownRow(i)->key);
        EXPECT_EQ(ListOf(e.hDlg)->GetItemCount(), dlg.GetShownCount());
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    CUIntArray expected1, expected2;
    titles->GetFieldGroupContent(1, expected1);
    titles->GetFieldGroupContent(2, expected2);
    // The expected list keeps the library's order, so the comparisons below check the sequence of
    // the fields as well as which ones are shown.
    auto filtered = [](const CUIntArray& fids) {
        std::vector<int> out;
        for (INT_PTR i = 0; i < fids.GetSize(); ++i) {
            const int f = static_cast<int>(fids[i]);
            if (!IsFieldWithoutColorRule(f) && f != 6) out.push_back(f);
        }
        return out;
    };
    EXPECT_EQ(group1, filtered(expected1));
    EXPECT_EQ(group2, filtered(expected2));
    EXPECT_FALSE(group2.empty());
    // Fields 1 to 3 take no colour rule and field 6 has lost its row, so this covers both reasons
    // for leaving a field out.
    for (int f : {1, 2, 3, 6}) {
        EXPECT_EQ(std::count(group1.begin(), group1.end(), f), 0) << f;
        EXPECT_EQ(std::count(group2.begin(), group2.end(), f), 0) << f;
    }
}

TEST_F(ColorRuleTest, AnEditKeepsAcrossGroupsAndResetClearsEveryGroup) {
    std::vector<ColorRuleRow> rows = FieldRows();
    CFieldColorDlg dlg(frame);
    dlg.SetRows(static_cast<int>(rows.size()), rows.data());
    Palettes(dlg);
    int editedKey = 0;
    // Palette 1 belongs to value[1], which the list shows in column 2, the cell clicked below.
    const int firstColour = static_cast<int>(dlg.GetPalette(1).front());
    std::vector<ColorRuleRow> afterEdit, afterReset;
    const INT_PTR result = Run(dlg, [&](const win32ui::DialogEvent& e) {
        SelectGroup(e.hDlg, 1);
        ASSERT_GT(dlg.GetShownCount(), 1);
        editedKey = dlg.GetShownRow(1)->key;
        PickFirstColour(e.hDlg, 1, 2);  // second row, style 1
        // Leaving the group and coming back refills the list, so the colour read afterwards must
        // come from the dialog's rows and not from what the list control still held.
        SelectGroup(e.hDlg, 0);
        SelectGroup(e.hDlg, 1);
        HWND list = ::GetDlgItem(e.hDlg, CColorRuleDlgBase::kListId);
        auto* ctrl = dynamic_cast<CColorCellListCtrl*>(CWnd::FromHandlePermanent(list));
        int shown = 0;
        EXPECT_TRUE(ctrl->GetCellValue(1, 2, &shown));
        EXPECT_EQ(shown, firstColour);
        afterEdit.resize(static_cast<size_t>(dlg.GetRowCount()));
        dlg.GetRows(dlg.GetRowCount(), afterEdit.data());
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // Only value[1] of the one edited field may differ from -1. A colour written to the wrong row
    // or the wrong style shows up here by its key.
    for (const ColorRuleRow& r : afterEdit) {
        const int expected = r.key == editedKey ? firstColour : -1;
        EXPECT_EQ(r.value[1], expected) << r.key;
        EXPECT_EQ(r.value[0], -1) << r.key;
    }

    // The reset puts every field of every group back to the computed rule.
    CFieldColorDlg again(frame);
    // Every rule starts as a fixed colour, so a -1 found later can only have been put there by the
    // reset.
    for (ColorRuleRow& r : rows) r.value[0] = r.value[1] = r.value[2] = 0x00FF00;
    again.SetRows(static_cast<int>(rows.size()), rows.data());
    Run(again, [&](const win32ui::DialogEvent& e) {
        win32ui::ClickDlgItem(e.hDlg, CColorRuleDlgBase::kResetId);
        HWND list = ::GetDlgItem(e.hDlg, CColorRuleDlgBase::kListId);
        EXPECT_EQ(CWnd::FromHandlePermanent(list) ? dynamic_cast<CColorCellListCtrl*>(CWnd::FromHandlePermanent(list))
                                                        ->GetItemText(0, 1)
                                                  : CString(),
                  CString("-1"));
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    afterReset.resize(rows.size());
    // The dialog was cancelled, yet its rows hold the reset values: GetRows returns the working
    // rows whatever button closed it. A caller must look at the modal result before it stores
    // them.
    ASSERT_EQ(again.GetRows(static_cast<int>(rows.size()), afterReset.data()), static_cast<int>(rows.size()));
    for (const ColorRuleRow& r : afterReset)
        for (int v : r.value) EXPECT_EQ(v, -1) << r.key;
}

// Three rows fit in the list and 200 do not, which gives one layout without the vertical scroll
// bar and one with it.
TEST_F(ColorRuleTest, ColumnsShareTheWidthLessTheScrollBarWhenRowsOverflow) {
    struct LayoutCase {
        int rows;
        bool overflow;
    } cases[] = {{3, false}, {200, true}};
    for (const LayoutCase& c : cases) {
        std::vector<ColorRuleRow> rows(static_cast<size_t>(c.rows));
        for (int i = 0; i < c.rows; ++i) {
            rows[static_cast<size_t>(i)].name.Format("類別%d", i);
            rows[static_cast<size_t>(i)].key = i;
        }
        CCategoryColorDlg dlg(frame);
        dlg.SetRows(c.rows, rows.data());
        Run(dlg, [&](const win32ui::DialogEvent& e) {
            HWND list = ::GetDlgItem(e.hDlg, CColorRuleDlgBase::kListId);
            CRect client;
            ::GetClientRect(list, &client);
            // The scroll bar's width is taken from the columns: out of the
            // client area when the list shows it already, else subtracted.
            const bool bar = (::GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) != 0;
            EXPECT_EQ(bar, c.overflow) << c.rows;
            const int expectedWidth = client.Width() - (c.overflow && !bar ? ::GetSystemMetrics(SM_CXHSCROLL) : 0);
            EXPECT_LT(ListOf(e.hDlg)->GetColumnWidth(0), client.Width() / 2);
            int total = 0;
            for (int i = 0; i < 4; ++i) total += ListOf(e.hDlg)->GetColumnWidth(i);
            // The four columns must fill the width exactly. The three style columns are equal, so
            // the name column takes whatever is left, including the remainder of a division: in a
            // list 500 wide, styles of 120 leave it 140.
            EXPECT_EQ(total, expectedWidth) << c.rows;
            const int style = ListOf(e.hDlg)->GetColumnWidth(1);
            EXPECT_LE(style, CColorRuleDlgBase::kMaxStyleColumnWidth);
            EXPECT_EQ(ListOf(e.hDlg)->GetColumnWidth(2), style);
            EXPECT_EQ(ListOf(e.hDlg)->GetColumnWidth(3), style);
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
    }
}

TEST_F(ColorRuleTest, TheFieldListsFirstColumnIsSixCharactersWide) {
    std::vector<ColorRuleRow> rows = FieldRows();
    // A name far longer than the column shows that the width comes from the fixed sample text and
    // not from the longest name.
    rows[5].name = "一個非常非常非常長的欄位名稱";
    CFieldColorDlg dlg(frame);
    dlg.SetRows(static_cast<int>(rows.size()), rows.data());
    Run(dlg, [&](const win32ui::DialogEvent& e) {
        HWND list = ::GetDlgItem(e.hDlg, CColorRuleDlgBase::kListId);
        const int style = ListOf(e.hDlg)->GetColumnWidth(1);
        CRect client;
        ::GetClientRect(list, &client);
        HDC dc = ::GetDC(list);
        // The sample is measured in the list's own font. A fresh device context has the system
        // font selected, which would give another width.
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(list, WM_GETFONT, 0, 0)));
        SIZE text{};
        const CString sample("國國國國國國%");
        ::GetTextExtentPoint32(dc, sample, sample.GetLength(), &text);
        ::SelectObject(dc, old);
        ::ReleaseDC(list, dc);
        // The style columns are what is left beside that width, at most 150.
        int width = client.Width();
        if (ListOf(e.hDlg)->GetItemCount() > 0) {
            CRect item;
            ListOf(e.hDlg)->GetItemRect(0, &item, LVIR_BOUNDS);
            // The first row's top is the height taken above the rows, so this is the bottom edge
            // of the last row. Reaching the client height exactly already counts as overflow: 20
            // rows of 18 below a top of 20 end at 380, which overflows a client height of 380.
            if (ListOf(e.hDlg)->GetItemCount() * item.Height() + item.top >= client.Height())
                width -= ::GetSystemMetrics(SM_CXHSCROLL);
        }
        // With a width of 500 and a sample of 80, each style column gets 420 / 3 = 140. With a
        // width of 600 it would be 173, and the limit makes it 150.
        EXPECT_EQ(style, std::min((width - static_cast<int>(text.cx)) / 3, 150));
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
}

// The settings menu's commands: the rows come from the stored texts and the
// title library or the category table; OK stores the edited rules, cancel
// leaves them.
TEST_F(ColorRuleTest, TheFieldRuleCommandStoresTheEditedRules) {
    // With nothing stored, the rules start as computed, which is why the untouched style is
    // expected to be -1 further down.
    g_pSysParam->SetFieldColor("");
    int editedKey = 0;
    respond = [&](const win32ui::DialogEvent& e) {
        auto* dlg = dynamic_cast<CFieldColorDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        ASSERT_GT(dlg->GetShownCount(), 0);
        editedKey = dlg->GetShownRow(0)->key;
        // The command makes a row for every field number, unlike FieldRows, which skips fields
        // without a name. The stored positions below depend on this.
        EXPECT_EQ(dlg->GetRowCount(), titles->GetFieldCount());
        PickFirstColour(e.hDlg, 0, 1);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    };
    {
        // SendMessage returns only after the command has run and its modal dialog has closed, so
        // the responder is in place for the whole time the dialog is up.
        sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(win32ui::SetDialogResponder, respond);
        ::SendMessage(hFrame, WM_COMMAND, 6420, 0);
    }
    CUIntArray2 stored;
    stored.FromString(g_pSysParam->GetFieldColor());
    // The stored text is one flat list with three values per field, in order of field number.
    // Field 7, for example, has positions 18, 19 and 20.
    ASSERT_EQ(stored.GetSize(), 3 * titles->GetFieldCount());
    std::vector<COLORREF> palette(64, 0);
    frame->GetColorSet()->LoadPalette(64, palette.data(), 0);
    EXPECT_EQ(static_cast<COLORREF>(stored[3 * (editedKey - 1)]), palette[0]);
    EXPECT_EQ(static_cast<int>(stored[3 * (editedKey - 1) + 1]), -1);
    // The scheme of the frame reads the new rule at once.
    EXPECT_EQ(frame->GetColorSet()->GetFieldRuleTable()->GetSize(), stored.GetSize());

    // The second pass changes every rule and then cancels. The stored text must stay exactly as
    // the first pass left it.
    const CString kept = g_pSysParam->GetFieldColor();
    respond = [&](const win32ui::DialogEvent& e) {
        win32ui::ClickDlgItem(e.hDlg, CColorRuleDlgBase::kResetId);
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    };
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(win32ui::SetDialogResponder, respond);
        ::SendMessage(hFrame, WM_COMMAND, 6420, 0);
    }
    EXPECT_EQ(g_pSysParam->GetFieldColor(), kept);
}

TEST_F(ColorRuleTest, TheCategoryCommandListsTheCategoriesAndStoresTheirColours) {
    const CArray<CStringArray>* infos = CStockKey::GetInfoArray(6);
    ASSERT_NE(infos, nullptr);
    const int categories = static_cast<int>(infos->GetSize());
    ASSERT_GT(categories, 0);
    g_pSysParam->SetSymbolColor("1,2,3");  // not three per category: ignored
    std::vector<ColorRuleRow> shown;
    respond = [&](const win32ui::DialogEvent& e) {
        auto* dlg = dynamic_cast<CCategoryColorDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        shown.resize(static_cast<size_t>(dlg->GetRowCount()));
        // The rows are copied before the click, so `shown` holds the colours the command started
        // with and can serve as the reference for the values the edit did not touch.
        dlg->GetRows(dlg->GetRowCount(), shown.data());
        PickFirstColour(e.hDlg, 0, 3);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    };
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(win32ui::SetDialogResponder, respond);
        ::SendMessage(hFrame, WM_COMMAND, 6419, 0);
    }
    ASSERT_EQ(static_cast<int>(shown.size()), categories);
    CColorSet* scheme = frame->GetColorSet();
    for (int i = 0; i < categories; ++i) {
        const ColorRuleRow& r = shown[static_cast<size_t>(i)];
        // A category's name is the second string of its entry. An entry with fewer strings gets an
        // empty name but still has its row.
        EXPECT_EQ(r.name, infos->GetAt(i).GetSize() > 1 ? infos->GetAt(i).GetAt(1) : CString()) << i;
        EXPECT_EQ(r.key, i);
        // Each of the first six categories takes three preset colours in a row from the scheme:
        // category 0 uses 389 to 391 and category 2 uses 410 to 412. Later categories start with
        // white followed by two zeros.
        static const int kEntries[6] = {389, 392, 410, 413, 416, 419};
        for (int s = 0; s < 3; ++s) {
            const int expected = i < 6 ? static_cast<int>(scheme->GetPresetColor(kEntries[i] + s, -1))
                                       : (s == 0 ? 0xFFFFFF : 0);
            EXPECT_EQ(r.value[s], expected) << i << "/" << s;
        }
    }
    CUIntArray2 stored;
    stored.FromString(g_pSysParam->GetSymbolColor());
    ASSERT_EQ(stored.GetSize(), 3 * categories);
    std::vector<COLORREF> palette(64, 0);
    scheme->LoadPalette(64, palette.data(), 2);
    // The click was in column 3 of the first row, which is value[2], so the picked colour lands at
    // stored position 2 and comes from palette 2. Position 0 must still be the starting colour.
    EXPECT_EQ(static_cast<COLORREF>(stored[2]), palette[0]);
    EXPECT_EQ(static_cast<int>(stored[0]), shown[0].value[0]);
    // The frame's scheme has taken over the new table as soon as the command returns.
    EXPECT_EQ(scheme->GetSymbolColorTable()->GetSize(), stored.GetSize());
}

// Pictures of both dialogs, both editions, with a colour pop-up open.
class ColorRulePictures : public ColorRuleTest, public ::testing::WithParamInterface<sorvik::res::Edition> {
protected:
    void SetUp() override {
        // The edition has to be set before the base SetUp, which brings up the frame.
        edition = GetParam();
        ColorRuleTest::SetUp();
    }
};

TEST_P(ColorRulePictures, BothDialogs) {
    const std::string tag = GetParam() == sorvik::res::Edition::Traditional ? "tw" : "cn";
    std::vector<ColorRuleRow> rows = FieldRows();
    for (ColorRuleRow& r : rows) {
        // The remainder of the key spreads three kinds of cell over the picture: key 3 gives -2,
        // key 4 gives -3 and key 5 a fixed yellow. The first style stays at -1, so the computed
        // rule is shown too.
        r.value[1] = r.key % 3 == 0 ? -2 : r.key % 3 == 1 ? -3 : static_cast<int>(RGB(255, 255, 0));
        r.value[2] = static_cast<int>(RGB(0, 0, 200));
    }
    CFieldColorDlg field(frame);
    field.SetRows(static_cast<int>(rows.size()), rows.data());
    Palettes(field);
    Run(field, [&](const win32ui::DialogEvent& e) {
        SelectGroup(e.hDlg, 1);
        win32ui::PumpPendingMessages();
        Picture(e.hDlg, "fieldcolor_" + tag + ".png");
        // The rule pop-up of a cell, opened by a click as a person would.
        CColorCellListCtrl* list = ListOf(e.hDlg);
        const CRect cell = list->GetCellRect(0, 2);
        win32ui::SimulateMouse(list->GetSafeHwnd(), WM_LBUTTONDOWN, cell.CenterPoint().x, cell.CenterPoint().y,
                               MK_LBUTTON);
        win32ui::SimulateMouse(list->GetSafeHwnd(), WM_LBUTTONUP, cell.CenterPoint().x, cell.CenterPoint().y);
        win32ui::PumpPendingMessages();
        HWND popup = ::GetFocus();
        EXPECT_NE(dynamic_cast<CMyXTColorPopup2*>(CWnd::FromHandlePermanent(popup)), nullptr);
        Picture(popup, "fieldcolor_popup_" + tag + ".png");
        // Escape closes the pop-up without a choice. The dialog itself stays up and is cancelled
        // separately below.
        win32ui::SimulateKey(popup, VK_ESCAPE, true);
        win32ui::PumpPendingMessages();
        EXPECT_FALSE(list->GetCurrentCell(nullptr, nullptr));  // a cancel forgets the cell
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    std::vector<ColorRuleRow> cats(8);
    const char* names[] = {"上市", "上櫃", "興櫃", "期貨", "選擇權", "權證", "指數", "ETF"};
    for (int i = 0; i < 8; ++i) {
        cats[static_cast<size_t>(i)].name = names[i];
        cats[static_cast<size_t>(i)].key = i;
        // Eight rows in steps of 32 reach 224 at most, so the green part stays within one byte.
        cats[static_cast<size_t>(i)].value[0] = static_cast<int>(RGB(255, 32 * i, 0));
        cats[static_cast<size_t>(i)].value[1] = 0;
        cats[static_cast<size_t>(i)].value[2] = static_cast<int>(RGB(0, 32 * i, 255));
    }
    CCategoryColorDlg cat(frame);
    cat.SetRows(8, cats.data());
    Palettes(cat);
    Run(cat, [&](const win32ui::DialogEvent& e) {
        win32ui::PumpPendingMessages();
        Picture(e.hDlg, "categorycolor_" + tag + ".png");
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
}

INSTANTIATE_TEST_SUITE_P(ColorRule, ColorRulePictures,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const auto& info) {
                             // The suffix becomes part of the test name, so it has to differ
                             // between the two editions.
                             return std::string(info.param == sorvik::res::Edition::Traditional ? "tw" : "cn");
                         });

} // namespace
} // namespace frametest
