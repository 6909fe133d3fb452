// The option pane's settings sheet (6115, also from the pane's right-button
// menu): the series cascade over the product table and the login's
// exchanges, the display switches and their enabling rules, the column
// chooser with its blank last entry, the refusals, restore and save as
// default, and OK / Cancel on the pane's settings.
#include "common/base/qvcpathmgr.h"
#include "kit/xtpcommandbars.h"
#include "option_fixture.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "panes/option/optionmodesheet.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/msgbox.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using optiontest::OptionFixture;

class OptionSheetTest : public OptionFixture {
protected:
    void SetUp() override {
        OptionFixture::SetUp();
        qvSetMessageResponder([this](const QvMessageBox& box) {
            messages.push_back(box.text);
            return (box.type & MB_YESNO) == MB_YESNO ? answer : IDOK;
        });
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        xtpkit::SetPopupBarResponder(nullptr);
        qvSetMessageResponder(nullptr);
        OptionFixture::TearDown();
    }

    // Rows of the product table: exchange, group, series, name, id, hidden.
    static void AddRow(std::initializer_list<const char*> fields) {
        auto* table = const_cast<CArray<CStringArray>*>(CStockKey::GetInfoArray(17));
        ASSERT_NE(table, nullptr);
        CStringArray row;
        for (const char* t : fields) row.Add(t);
        table->Add(row);
    }

    COptionPaneWnd* Make() {
        return MakeTxoPane(1200, 640, {49, 50, 48, 78, 51, 52}, [](COptionModeData&) {});
    }

    // Runs the pane's settings command with `act` working the sheet; the
    // sheet is cancelled when `act` leaves it open.
    void RunSettings(const std::function<void(COptionModeSheet&, HWND)>& act, bool fromMenu = false) {
        int runs = 0;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            auto* sheet = dynamic_cast<COptionModeSheet*>(ev.dialog);
            ASSERT_NE(sheet, nullptr);
            ++runs;
            act(*sheet, ev.hDlg);
            if (!sheet->IsEnded()) win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        if (fromMenu) {
            // The right button on the call grid: the pane's menu, whose
            // settings item is chosen.
            bool offered = false, enabled = false;
            xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
                CXTPControl* item = popup->FindControl(6115);
                offered = item != nullptr;
                enabled = item && item->GetEnabled();
                return 6115;
            });
            CRect r;
            pane->GetGrid(TRUE).GetWindowRect(&r);
            pane->GetGrid(TRUE).SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->GetGrid(TRUE).m_hWnd),
                                            MAKELPARAM(r.left + 20, r.top + 40));
            xtpkit::SetPopupBarResponder(nullptr);
            EXPECT_TRUE(offered);
            EXPECT_TRUE(enabled);
        } else {
            pane->SendMessage(WM_COMMAND, 6115, 0);
        }
        win32ui::SetDialogResponder(nullptr);
        EXPECT_EQ(runs, 1);
    }

    static void Select(CWnd& page, CComboBox& combo, int at) {
        combo.SetCurSel(at);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(combo.m_hWnd));
    }
    static void SelectRow(CWnd& page, CListBox& list, int row) {
        list.SetCurSel(row);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(list.m_hWnd));
    }
    static BOOL Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled(); }
    static BOOL Checked(CWnd& page, int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }
    static std::vector<CString> Texts(CComboBox& combo) {
        std::vector<CString> out;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString t;
            combo.GetLBText(i, t);
            out.push_back(t);
        }
        return out;
    }
    static std::vector<UINT> Ids(CListBox& list) {
        std::vector<UINT> out;
        for (int i = 0; i < list.GetCount(); ++i) out.push_back(static_cast<UINT>(list.GetItemData(i)));
        return out;
    }
    static std::vector<UINT> Ids(const CUIntArray& list) {
        return std::vector<UINT>(list.GetData(), list.GetData() + list.GetSize());
    }

    std::vector<std::string> messages;
    int answer = IDYES;
};

constexpr UINT kMarker = static_cast<UINT>(COptionColumnPage::kEndMarker);

// The three steps follow each other and write the group choice at once; a
// hidden contract and an exchange the login holds no right for are not
// offered; OK hands the copy to the pane.
TEST_F(OptionSheetTest, SeriesCascadeOverTheProductTable) {
    GrantExchange("4");
    AddProduct("電子選擇權", "TEO");
    AddRow({"TF", "TXO", "W1", "臺指週選", "TXW1", "0"});
    AddRow({"TF", "TXO", "TXO", "停掛商品", "TXH", "1"});
    AddRow({"XX", "ZZO", "ZZO", "他所選擇權", "ZZO", "0"});
    ASSERT_NE(Make(), nullptr);
    COptionModeData* settings = pane->GetSettings();
    RunSettings([&](COptionModeSheet& sheet, HWND h) {
        COptionSeriesPage& page = sheet.GetSeriesPage();
        ASSERT_TRUE(page.IsInitialized());
        SavePicture(h, "option-sheet-series");
        CString caption;
        caption.Format(CStrUtil::LoadResourceString(36043).GetString(), CStrUtil::LoadResourceString(36007).GetString());
        EXPECT_EQ(sheet.GetCaptionText(), caption);
        EXPECT_EQ(page.GetGroupCombo().GetCount(), 1) << "the other exchange is not offered";
        EXPECT_EQ(Texts(page.GetSeriesCombo()), (std::vector<CString>{"TXO", "W1"}));
        EXPECT_EQ(Texts(page.GetContractCombo()), (std::vector<CString>{"臺指選擇權", "電子選擇權"}));
        EXPECT_EQ(page.GetContractCombo().GetCurSel(), 0);
        EXPECT_EQ(sheet.GetRecord().GetSymbolGroupInfo(), CString("TXO,TXO,TXO"));

        // The weekly series: its one contract, chosen at once.
        Select(page, page.GetSeriesCombo(), 1);
        EXPECT_EQ(Texts(page.GetContractCombo()), (std::vector<CString>{"臺指週選"}));
        EXPECT_EQ(sheet.GetRecord().GetSymbolGroupInfo(), CString("TXO,W1,TXW1"));
        Select(page, page.GetContractCombo(), 0);
        EXPECT_EQ(sheet.GetRecord().GetSymbolID(), CString("TXW1"));
        // Back to the first series: the record's row selects its contract again.
        Select(page, page.GetSeriesCombo(), 0);
        EXPECT_EQ(page.GetContractCombo().GetCurSel(), 0);
        Select(page, page.GetContractCombo(), 1);
        EXPECT_EQ(sheet.GetRecord().GetSymbolID(), CString("TEO"));
        EXPECT_EQ(sheet.GetRecord().GetSymbolGroupInfo(), CString("TXO,TXO,TEO"));
        EXPECT_EQ(settings->GetSymbolID(), CString("TXO")) << "the pane waits for OK";
        win32ui::ClickDlgItem(h, IDOK);
        EXPECT_TRUE(sheet.IsEnded());
    });
    EXPECT_EQ(settings->GetSymbolID(), CString("TEO"));
    EXPECT_EQ(settings->GetSymbolGroupInfo(), CString("TXO,TXO,TEO"));
    EXPECT_TRUE(messages.empty());
}

// The display switches write the copy at once; the spread view greys what it
// does not use, arbitrage goes only with both sides; the cycle box follows
// rotation, and a cycle is stored only while rotation is on.
TEST_F(OptionSheetTest, DisplaySwitchesAndTheirRules) {
    GrantExchange("4");
    ASSERT_NE(Make(), nullptr);
    COptionModeData* settings = pane->GetSettings();
    settings->SetCycleSec(20);
    RunSettings([&](COptionModeSheet& sheet, HWND h) {
        COptionSeriesPage& page = sheet.GetSeriesPage();
        COptionModeData& r = sheet.GetRecord();
        EXPECT_TRUE(Checked(page, 1178));
        EXPECT_TRUE(Checked(page, 1180));
        EXPECT_TRUE(Checked(page, 1183));
        EXPECT_TRUE(Checked(page, 1185));
        EXPECT_TRUE(Checked(page, 1202));
        EXPECT_TRUE(Enabled(page, 1199));
        EXPECT_EQ(page.GetCycleSpin().GetValue(), 20);

        win32ui::ClickDlgItem(page.m_hWnd, 1187);   // the spread view
        EXPECT_EQ(r.m_showType, 4);
        for (int id : {1178, 1179, 1183, 1184, 1185, 1186, 1198, 1199}) EXPECT_FALSE(Enabled(page, id)) << id;
        for (int id : {1181, 1182}) {
            win32ui::ClickDlgItem(page.m_hWnd, id);
            EXPECT_TRUE(Enabled(page, 1198)) << id;
            EXPECT_FALSE(Enabled(page, 1199)) << "arbitrage needs both sides, " << id;
        }
        EXPECT_EQ(r.m_showType, 3);
        win32ui::ClickDlgItem(page.m_hWnd, 1179);
        win32ui::ClickDlgItem(page.m_hWnd, 1184);
        win32ui::ClickDlgItem(page.m_hWnd, 1186);
        win32ui::ClickDlgItem(page.m_hWnd, 1198);
        EXPECT_EQ(r.GetType(), 2);
        EXPECT_EQ(r.m_priceSortType, 2);
        EXPECT_EQ(r.m_fieldType, 2);
        EXPECT_EQ(r.m_showQuote, 1);

        // Rotation off: the box greys, its value is not stored.
        page.GetCycleSpin().SetValue(45);
        win32ui::ClickDlgItem(page.m_hWnd, 1202);
        EXPECT_EQ(r.GetCycleMode(), 0);
        EXPECT_FALSE(page.GetCycleSpin().IsWindowEnabled());
        win32ui::ClickDlgItem(h, IDOK);
        EXPECT_TRUE(sheet.IsEnded());
    });
    EXPECT_EQ(settings->m_showType, 3);
    EXPECT_EQ(settings->GetType(), 2);
    EXPECT_EQ(settings->GetCycleMode(), 0);
    EXPECT_EQ(settings->GetCycleSec(), 20);

    // Rotation on again: the typed cycle is stored.
    RunSettings(
        [&](COptionModeSheet& sheet, HWND h) {
            COptionSeriesPage& page = sheet.GetSeriesPage();
            win32ui::ClickDlgItem(page.m_hWnd, 1202);
            EXPECT_TRUE(page.GetCycleSpin().IsWindowEnabled());
            page.GetCycleSpin().SetValue(45);
            win32ui::ClickDlgItem(h, IDOK);
            EXPECT_TRUE(sheet.IsEnded());
        },
        true);
    EXPECT_EQ(settings->GetCycleMode(), 1);
    EXPECT_EQ(settings->GetCycleSec(), 45);
}

// Without a right on the option exchange no series is offered: OK keeps the
// sheet open without a message, Cancel leaves the pane as it was.
TEST_F(OptionSheetTest, NoSeriesOfferedKeepsTheSheetOpen) {
    GrantExchange("1");
    ASSERT_NE(Make(), nullptr);
    COptionModeData* settings = pane->GetSettings();
    settings->SetSymbolID("TXO");
    RunSettings([&](COptionModeSheet& sheet, HWND h) {
        COptionSeriesPage& page = sheet.GetSeriesPage();
        EXPECT_EQ(page.GetGroupCombo().GetCount(), 0);
        EXPECT_EQ(page.GetSeriesCombo().GetCount(), 0);
        EXPECT_EQ(page.GetContractCombo().GetCount(), 0);
        win32ui::ClickDlgItem(page.m_hWnd, 1181);
        win32ui::ClickDlgItem(h, IDOK);
        EXPECT_FALSE(sheet.IsEnded());
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(settings->m_showType, 1);
}

// The column chooser: the blank last entry, insertion before the chosen
// entry, the move and remove rules, the refusal of no column, and what OK
// stores.
TEST_F(OptionSheetTest, ColumnChooser) {
    GrantExchange("4");
    ASSERT_NE(Make(), nullptr);
    COptionModeData* settings = pane->GetSettings();
    CUIntArray widths;
    widths.Add(70);
    settings->SetCallGridColWidth(widths);
    settings->SetPutGridColWidth(widths);
    settings->SetSpreadQuoteGridColWidth(widths);
    RunSettings([&](COptionModeSheet& sheet, HWND h) {
        sheet.SetActivePage(1);
        COptionColumnPage& page = sheet.GetColumnPage();
        ASSERT_TRUE(page.IsInitialized());
        CListBox& avail = page.GetAvailable();
        CListBox& chosen = page.GetChosen();
        EXPECT_EQ(Ids(chosen), (std::vector<UINT>{49, 50, 48, 78, 51, 52, kMarker}));
        EXPECT_EQ(chosen.GetCurSel(), 6) << "the blank entry";
        EXPECT_FALSE(page.GetRemoveButton().IsWindowEnabled());
        EXPECT_FALSE(page.GetUpButton().IsWindowEnabled());
        EXPECT_FALSE(page.GetDownButton().IsWindowEnabled());
        ASSERT_GE(avail.GetCount(), 10);
        EXPECT_EQ(avail.GetItemData(0), 79u) << "the offered order, less the chosen";
        EXPECT_EQ(avail.GetCurSel(), 0);
        SavePicture(h, "option-sheet-columns");
        // The move buttons carry their tips.
        ASSERT_NE(page.GetToolTip(), nullptr);
        for (CWnd* button : {static_cast<CWnd*>(&page.GetUpButton()), static_cast<CWnd*>(&page.GetDownButton())}) {
            CString tip;
            page.GetToolTip()->GetText(tip, button);
            EXPECT_EQ(tip, CStrUtil::LoadResourceString(button == &page.GetUpButton() ? 43615 : 43616));
        }

        // With the blank entry chosen the field is appended.
        win32ui::ClickDlgItem(page.m_hWnd, 1101);
        EXPECT_EQ(Ids(chosen), (std::vector<UINT>{49, 50, 48, 78, 51, 52, 79, kMarker}));
        EXPECT_EQ(chosen.GetCurSel(), 7);
        EXPECT_EQ(avail.GetItemData(0), 101u) << "the next one is offered";
        // With a column chosen the field goes before it, which stays chosen.
        SelectRow(page, chosen, 0);
        EXPECT_TRUE(page.GetRemoveButton().IsWindowEnabled());
        EXPECT_FALSE(page.GetUpButton().IsWindowEnabled());
        page.SendMessage(WM_COMMAND, MAKEWPARAM(1225, LBN_DBLCLK), reinterpret_cast<LPARAM>(avail.m_hWnd));
        EXPECT_EQ(Ids(chosen).front(), 101u);
        EXPECT_EQ(chosen.GetCurSel(), 1);

        // The last real column cannot move down; up swaps.
        SelectRow(page, chosen, 7);
        EXPECT_FALSE(page.GetDownButton().IsWindowEnabled());
        win32ui::ClickDlgItem(page.m_hWnd, 1103);
        EXPECT_EQ(Ids(chosen), (std::vector<UINT>{101, 49, 50, 48, 78, 51, 79, 52, kMarker}));
        EXPECT_EQ(chosen.GetCurSel(), 6);

        // Remove every column: only the blank entry is left, OK is refused.
        while (chosen.GetCount() > 1) {
            SelectRow(page, chosen, 0);
            win32ui::ClickDlgItem(page.m_hWnd, 1102);
        }
        EXPECT_FALSE(page.GetRemoveButton().IsWindowEnabled());
        EXPECT_TRUE(page.GetAddButton().IsWindowEnabled());
        EXPECT_EQ(avail.GetItemData(0), 49u) << "every field offered again, in order";
        win32ui::ClickDlgItem(h, IDOK);
        EXPECT_FALSE(sheet.IsEnded());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], CStrUtil::LoadResourceString(43524).GetString());

        // Nothing chosen in the available list: the shared request.
        avail.SetCurSel(-1);
        win32ui::ClickDlgItem(page.m_hWnd, 1101);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1], CStrUtil::LoadResourceString(43500).GetString());

        SelectRow(page, avail, 3);   // 78
        win32ui::ClickDlgItem(page.m_hWnd, 1101);
        SelectRow(page, avail, 0);   // 49
        win32ui::ClickDlgItem(page.m_hWnd, 1101);
        win32ui::ClickDlgItem(h, IDOK);
        EXPECT_TRUE(sheet.IsEnded());
    });
    EXPECT_EQ(Ids(settings->GetTitleID()), (std::vector<UINT>{78, 49}));
    EXPECT_EQ(settings->GetCallGridColWidth().GetSize(), 0);
    EXPECT_EQ(settings->GetPutGridColWidth().GetSize(), 0);
    EXPECT_EQ(settings->GetSpreadQuoteGridColWidth().GetSize(), 1) << "the spread view keeps its widths";
    EXPECT_EQ(pane->GetShownColumns().GetSize(), 2) << "the pane shows the new columns";
}

// A column outside the offered fields is shown and kept while it has a
// name; one without a name is dropped. With no column chosen an added field
// goes to the top and the selection stays off the list.
TEST_F(OptionSheetTest, ColumnsOutsideTheOfferedFields) {
    GrantExchange("4");
    ASSERT_NE(MakeTxoPane(1200, 640, {49, 10, 4}, [](COptionModeData&) {}), nullptr);
    COptionModeData* settings = pane->GetSettings();
    RunSettings([&](COptionModeSheet& sheet, HWND h) {
        sheet.SetActivePage(1);
        COptionColumnPage& page = sheet.GetColumnPage();
        CListBox& avail = page.GetAvailable();
        CListBox& chosen = page.GetChosen();
        EXPECT_EQ(Ids(chosen), (std::vector<UINT>{49, 10, kMarker}));
        EXPECT_EQ(avail.GetItemData(0), 50u);
        SelectRow(page, chosen, -1);
        EXPECT_FALSE(page.GetRemoveButton().IsWindowEnabled());
        win32ui::ClickDlgItem(page.m_hWnd, 1101);
        EXPECT_EQ(Ids(chosen), (std::vector<UINT>{50, 49, 10, kMarker}));
        EXPECT_EQ(chosen.GetCurSel(), -1);
        // The last real column does not go below the blank entry.
        SelectRow(page, chosen, 2);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(1104, BN_CLICKED),
                         reinterpret_cast<LPARAM>(page.GetDownButton().m_hWnd));
        EXPECT_EQ(Ids(chosen), (std::vector<UINT>{50, 49, 10, kMarker}));
        EXPECT_EQ(chosen.GetCurSel(), 3) << "the selection goes on to the blank entry";
        EXPECT_FALSE(page.GetRemoveButton().IsWindowEnabled());
        win32ui::ClickDlgItem(h, IDOK);
        EXPECT_TRUE(sheet.IsEnded());
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Ids(settings->GetTitleID()), (std::vector<UINT>{50, 49, 10}));
}

// Save as default stores the copy without the pane's own widths, first
// column and scroll row, marked so that the defaults file carries it;
// restore default brings the stored defaults back into the opened pages.
TEST_F(OptionSheetTest, SaveAndRestoreDefaults) {
    GrantExchange("4");
    sorvik::test::TempHome home;
    ASSERT_TRUE(GetQvcPathMgr().Init());
    auto* defaults = dynamic_cast<COptionModeData*>(GetDefaultPaneRecord()->GetModeData(6));
    ASSERT_NE(defaults, nullptr);
    COptionModeData kept;
    kept.Assign(*defaults);
    kept = *defaults;
    ASSERT_NE(Make(), nullptr);
    COptionModeData* settings = pane->GetSettings();
    CUIntArray widths;
    widths.Add(70);
    settings->SetCallGridColWidth(widths);
    settings->SetFirstCol(3);
    settings->SetActiveItem("1,202406");
    settings->SetInit(0);
    RunSettings([&](COptionModeSheet& sheet, HWND h) {
        COptionSeriesPage& page = sheet.GetSeriesPage();
        win32ui::ClickDlgItem(page.m_hWnd, 1182);   // puts only
        answer = IDNO;
        EXPECT_FALSE(sheet.OnSaveAsDefault());
        EXPECT_EQ(defaults->m_showType, kept.m_showType) << "No stores nothing";
        answer = IDYES;
        EXPECT_TRUE(sheet.OnSaveAsDefault());
        EXPECT_EQ(defaults->m_showType, 3);
        EXPECT_EQ(defaults->GetCallGridColWidth().GetSize(), 0);
        EXPECT_EQ(defaults->GetFirstCol(), 0);
        EXPECT_EQ(defaults->GetScrollPosInfo(), CString("1,202406,0"));
        EXPECT_EQ(defaults->IsFontStored(), 1);
        EXPECT_EQ(sheet.GetRecord().GetFirstCol(), 3) << "the sheet's copy keeps the pane's own";

        // The stored defaults come back into the page.
        defaults->m_showType = 2;
        sheet.SendMessage(WM_COMMAND, CModePropertySheet::kCmdRestoreDefault, 0);
        EXPECT_EQ(sheet.GetRecord().m_showType, 2);
        EXPECT_TRUE(Checked(page, 1181));
        EXPECT_FALSE(Checked(page, 1182));
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    EXPECT_EQ(settings->m_showType, 1) << "Cancel leaves the pane";
    // The defaults file holds the option record.
    CString xml;
    ASSERT_TRUE(WriteDefaultPaneRecord(xml));
    EXPECT_NE(std::string(xml.GetString()).find("Index=\"6\""), std::string::npos);
    defaults->Assign(kept);
    *defaults = kept;
}

// The font choice: an empty or uninstalled face shows the default face (none
// when that is not installed either), and is not added to the list; a face
// is found by its beginning in any case; the size is stored at once.
TEST_F(OptionSheetTest, FontChoiceFallsBackToTheDefaultFace) {
    GrantExchange("4");
    ASSERT_NE(Make(), nullptr);
    COptionModeData* settings = pane->GetSettings();
    settings->SetTextFontFace("No Such Face");
    settings->SetDigitFontFace("");
    CString installed;
    RunSettings([&](COptionModeSheet& sheet, HWND h) {
        COptionSeriesPage& page = sheet.GetSeriesPage();
        auto& text = static_cast<CComboBox&>(*page.GetDlgItem(1277));
        auto& digit = static_cast<CComboBox&>(*page.GetDlgItem(1278));
        ASSERT_GT(text.GetCount(), 0);
        EXPECT_EQ(text.GetCount(), digit.GetCount()) << "both list the same faces";
        EXPECT_LT(text.FindStringExact(-1, "No Such Face"), 0) << "an unknown face is not offered";
        EXPECT_EQ(text.GetCurSel(), text.FindString(-1, CStrUtil::LoadResourceString(36021)));
        EXPECT_EQ(digit.GetCurSel(), digit.FindString(-1, CStrUtil::LoadResourceString(36022)));
        // A face with a plain name other than the default (case folding is
        // for Latin letters).
        for (int i = 0; i < text.GetCount() && installed.IsEmpty(); ++i) {
            CString name;
            text.GetLBText(i, name);
            const std::string plain(name.GetString());
            if (i != text.GetCurSel() && plain.size() > 3 &&
                std::all_of(plain.begin(), plain.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }))
                installed = name;
        }
        Select(page, page.GetSizeCombo(), 2);
        EXPECT_EQ(sheet.GetRecord().GetFontSize(), static_cast<int>(page.GetSizeCombo().GetItemData(2)));
        win32ui::ClickDlgItem(h, IDOK);
    });
    CString stored = settings->GetTextFontFace();
    EXPECT_NE(stored, CString("No Such Face"));
    // A face named by its beginning in another case is found.
    ASSERT_FALSE(installed.IsEmpty());
    CString prefix = installed.Left(std::max(1, installed.GetLength() - 1));
    prefix.MakeLower();
    settings->SetTextFontFace(prefix);
    RunSettings([&](COptionModeSheet& sheet, HWND h) {
        auto& text = static_cast<CComboBox&>(*sheet.GetSeriesPage().GetDlgItem(1277));
        EXPECT_EQ(text.GetCurSel(), text.FindString(-1, prefix));
        EXPECT_GE(text.GetCurSel(), 0);
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
}

// The simplified edition: the sheet's caption, pages and pane menu in its
// own texts.
TEST_F(OptionSheetTest, TheSimplifiedEditionShowsItsOwnTexts) {
    struct Edition {
        Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Simplified); }
        ~Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
    } simplified;
    GrantExchange("4");
    ASSERT_NE(Make(), nullptr);
    CString menuText;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        if (CXTPControl* item = popup->FindControl(6115)) menuText = item->GetCaption();
        return 0;
    });
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(-1, -1));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(std::string(menuText.GetString()), "期权设置(&O)...");
    RunSettings([&](COptionModeSheet& sheet, HWND h) {
        EXPECT_EQ(std::string(sheet.GetCaptionText().GetString()), "期权设置");
        SavePicture(h, "option-sheet-series-cn");
        sheet.SetActivePage(1);
        SavePicture(h, "option-sheet-columns-cn");
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
}

} // namespace
