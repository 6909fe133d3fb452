// The quote list's warrant analysis (ShowType 2) on the simulated exchange:
// the warrants of a base symbol as rows, the condition text and its values,
// the layout of panel, grids and chart, and the warrant curves.
#include "quotepane_fixture.h"
#include "client_picture.h"

#include "panes/quotelist/conditionsetdlg.h"
#include "panes/quotelist/effectchartwnd.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace panetest {
namespace {

using sorvik::test::ClientPicture;

// The pane's reading for a price or volatility that is not set: the cases below expect it for "--"
// and for a condition that leaves the value out. It is a power of two, -2^31, so a double holds it
// exactly and it compares equal.
constexpr double kNone = -2147483648.0;

CString Str(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The base symbol of the first warrant group of the exchange ("WRT2330"
// lists the warrants on 2330.TW), with its warrant ids.
std::string FirstWarrantBase(std::vector<std::string>* warrants) {
    // The exchange hands out both record arrays as raw memory that goes back through VDFree, so
    // whatever is needed is copied into locals first. A lookup that fails or finds no group gives
    // an empty string, which SetUp turns into a failure.
    void* records = nullptr;
    int count = 0;
    if (!VDGetSubGroup("WRT", "", &records, &count) || count < 1) return {};
    GroupInfo first{};
    std::memcpy(&first, records, sizeof first);
    VDFree(records);
    const std::string group(first.id);
    void* recs = nullptr;
    int n = 0;
    if (warrants && VDGetGroupSymbol(group.c_str(), "", &recs, &n, 1)) {
        const auto* infos = static_cast<const SymbolInfo*>(recs);
        for (int i = 0; i < n; ++i) {
            // The 20 characters of the id need no terminator of their own: the zeroed 21st byte
            // supplies it. The padding blanks then come off, because the tests compare these ids
            // with the pane's row symbols, where a blank would count.
            char sid[21] = {};
            std::memcpy(sid, infos[i].id, 20);
            std::string s(sid);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            warrants->push_back(s);
        }
        VDFree(recs);
    }
    return group.substr(3) + ".TW";
}

// Each test starts with a base symbol that has at least two warrants and with message boxes
// answered by code. Tests build their pane themselves, with MakeWarrantPane or the inherited
// MakePane, and read the box texts from boxes.
class QuoteWarrant : public QuotePaneFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(QuotePaneFixture::SetUp());
        base = FirstWarrantBase(&warrants);
        ASSERT_FALSE(base.empty()) << "the exchange issues warrants";
        ASSERT_GE(warrants.size(), 2u);
        // Every box is answered with OK so that none waits for a user, and its text is kept. The
        // lambda holds this, so TearDown must put the former responder back before the fixture is
        // gone.
        previous = win32ui::SetMessageBoxResponder([this](const win32ui::MessageBoxEvent& e) {
            boxes.push_back(e.text);
            return IDOK;
        });
    }
    void TearDown() override {
        win32ui::SetMessageBoxResponder(previous);
        QuotePaneFixture::TearDown();
    }
    // The settings are complete and normalised before the pane is made from them. The result is
    // null if the frame's pane is of another class, so callers assert it before they use the
    // member pane.
    CQuotePaneWnd* MakeWarrantPane(const std::string& symbol, int height) {
        auto* data = new CQuoteModeData;
        data->SetInit(1);
        data->SetShowType(2);
        data->SetBaseSymbol(symbol.c_str());
        data->SetTitleListID("UQ");
        data->SetFontSize(14);
        data->Normalize();
        CPaneWnd* made = MakePaneFrame(4, data, CRect(0, 0, 900, height));
        pane = dynamic_cast<CQuotePaneWnd*>(made);
        if (!pane) return nullptr;
        if (!pane->IsReady()) pane->InitialUpdate();
        pane->SetSubscribed(TRUE);
        pane->MoveWindow(0, 0, 900, height, TRUE);
        pane->ShowWindow(SW_SHOW);
        // MoveWindow to a size the window already has sends no WM_SIZE, so the message is sent by
        // hand and the layout runs for this height in either case.
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(900, height));
        return pane;
    }
    // Passes the condition by the address of a local CString. That works only because SendMessage
    // returns after the handler has run; a posted message would find the string gone. The result
    // tells whether the pane took the text.
    BOOL Condition(const char* text) {
        CString t(text);
        return static_cast<BOOL>(pane->SendMessage(0x68A, reinterpret_cast<WPARAM>(&t), 0x68A));
    }
    std::string base;
    std::vector<std::string> warrants;
    std::vector<std::string> boxes;
    win32ui::MessageBoxResponder previous;
};

TEST_F(QuoteWarrant, TheWarrantsOfTheBaseAreTheRowsAndEachVisibleOneHasACurve) {
    CString group;
    ASSERT_TRUE(CStaticKey::GetExtAttrField(base.c_str(), EXTATTR_WARRANT_GROUP, "V1", group));
    // The way back from FirstWarrantBase: for "2330.TW" the part before the dot gives "WRT2330",
    // the group the static data must name for this base.
    EXPECT_EQ(std::string(group.GetString()), "WRT" + base.substr(0, base.find('.')));
    ASSERT_NE(MakeWarrantPane(base, 900), nullptr);
    Run(1);
    CQuoteModeData* data = pane->GetQuoteModeData();
    EXPECT_EQ(data->GetStoredListID().GetType(), LISTTYPE_GROUP);
    ASSERT_EQ(pane->GetRowCount(), static_cast<int>(warrants.size()));
    for (size_t i = 0; i < warrants.size(); ++i) EXPECT_EQ(pane->SymbolOfRow(static_cast<int>(i)), CString(warrants[i].c_str()));

    // The panel across the top with the base symbol and its own price; the
    // grids cut to twelve rows; the chart under them to the bottom.
    CConditionSetDlg* panel = pane->GetConditionDlg();
    CEffectChartWnd* chart = pane->GetWarrantChart();
    ASSERT_TRUE(panel && panel->GetSafeHwnd());
    ASSERT_TRUE(chart && chart->GetSafeHwnd());
    EXPECT_EQ(panel->GetSymbol(), CString(base.c_str()));
    CRect panelRect, gridRect, chartRect;
    panel->GetWindowRect(&panelRect);
    pane->GetGrid(0)->GetWindowRect(&gridRect);
    chart->GetWindowRect(&chartRect);
    pane->ScreenToClient(&panelRect);
    pane->ScreenToClient(&gridRect);
    pane->ScreenToClient(&chartRect);
    EXPECT_EQ(gridRect.top, panelRect.bottom);
    EXPECT_GT(pane->GetGrid(0)->GetColumnCount(), 5);
    EXPECT_EQ(pane->GetGrid(0)->GetVisibleRowCount(), CQuotePaneWnd::kWarrantChartRows);
    EXPECT_EQ(chartRect.top, gridRect.bottom + 2) << "below the grid's line";
    EXPECT_EQ(chartRect.bottom, 900);
    const std::vector<CString> values = panel->GetValues();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NE(values[0], CString("--"));
    EXPECT_NEAR(pane->GetBasePrice(), std::atof(values[0]), 1e-9);

    // 21 points each, from 10 % below the base price to 10 % above; a call
    // gains with its base, a put loses.
    const auto& curves = chart->GetCurves();
    ASSERT_EQ(curves.size(), warrants.size());
    for (const WarrantCurve& c : curves) {
        SCOPED_TRACE(c.symbol.GetString());
        ASSERT_EQ(c.points.size(), 21u);
        // The points are not stored in price order. Index 10 is the base price itself, index 9 the
        // low end and index 20 the high end: with a base of 100 they are at 100, 90 and 110. That
        // is why the comparison below takes 9 and 20 rather than the first and last point.
        EXPECT_NEAR(c.points[10].first, pane->GetBasePrice(), 1e-9);
        EXPECT_NEAR(c.points[9].first, pane->GetBasePrice() * 0.9, 1e-6);
        EXPECT_NEAR(c.points[20].first, pane->GetBasePrice() * 1.1, 1e-6);
        CStockKey* key = pane->GetPoolKey(c.symbol);
        ASSERT_NE(key, nullptr);
        // Subtype 0 is a call here. The value at the high end must exceed that at the low end
        // exactly when this holds, so a curve computed for the wrong kind fails either way.
        const bool call = key->GetSubType() == 0;
        EXPECT_EQ(c.points[20].second > c.points[9].second, call);
        EXPECT_EQ(c.colour, scheme.get()->GetColor(450 + c.index % 12));
    }

    // A selected row is the one the chart marks and the settings keep.
    pane->SelectDisplayRow(1);
    pane->NotifySelection(TRUE, FALSE);
    EXPECT_EQ(chart->GetMarkedSymbol(), CString(warrants[1].c_str()));
    EXPECT_EQ(data->GetWrtActiveID(), CString(warrants[1].c_str()));

    // A press on a warrant's link tells the page and marks it the same way.
    pane->OnSymbolNotify(CString(warrants[0].c_str()), 0, 1, CString(), -1);
    EXPECT_EQ(chart->GetMarkedSymbol(), CString(warrants[0].c_str()));
    EXPECT_EQ(data->GetWrtActiveID(), CString(warrants[0].c_str()));
    pane->OnSymbolNotify(CString(), 0, 1, CString(), -1);
    EXPECT_EQ(data->GetWrtActiveID(), CString(warrants[0].c_str())) << "no symbol changes nothing";

    // The tab the user picks on the chart's strip is the one the settings keep.
    ASSERT_EQ(chart->GetTabStrip().GetTabCount(), 2);
    chart->GetTabStrip().SetCurSel(1, TRUE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(chart->GetTab(), 1);
    EXPECT_EQ(data->GetWrtChartType(), 1);
    chart->GetTabStrip().SetCurSel(0, TRUE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(data->GetWrtChartType(), 0);

    if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
        host->ShowWindow(SW_SHOW);
        pane->ShowWindow(SW_SHOW);
        pane->Invalidate(FALSE);
        for (int g = 0; g < pane->GetGridCount(); ++g) pane->GetGrid(g)->Invalidate(FALSE);
        win32ui::PumpPendingMessages();
        pane->ShowWindow(SW_SHOW);
        pane->UpdateWindow();
        pane->GetGrid(0)->UpdateWindow();
        win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(dir) + "/warrant_analysis.png").c_str());
        chart->SetPage(1);
        chart->UpdateWindow();
        win32ui::RenderWindowToPng(chart->m_hWnd, (std::string(dir) + "/warrant_chart_values.png").c_str());
        host->ShowWindow(SW_HIDE);
    }
}

TEST_F(QuoteWarrant, TheWarrantNamesTakeTheColoursOfTheirCurves) {
    ASSERT_NE(MakeWarrantPane(base, 900), nullptr);
    // Fields 2, 155, 156, 157 and 164 take entry 450 plus the row modulo 12: row 3 gives 453, row
    // 11 gives 461, row 12 is back at 450 and row 25 gives 451. Fields 1 and 48, and a negative
    // row, give -1, meaning no colour of their own.
    const struct {
        int field, row, entry;
    } cases[] = {{2, 0, 450},   {155, 3, 453}, {156, 11, 461}, {157, 12, 450},
                 {164, 25, 451}, {1, 0, -1},   {48, 2, -1},    {2, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " row " << c.row);
        EXPECT_EQ(pane->GetLabelColorEntry(c.field, c.row), c.entry);
    }
    // The curve of a shown row has the colour of that row's name.
    const auto& curves = pane->GetWarrantChart()->GetCurves();
    ASSERT_FALSE(curves.empty());
    for (const WarrantCurve& curve : curves)
        EXPECT_EQ(curve.colour, scheme.get()->GetColor(pane->GetLabelColorEntry(2, curve.index)));
    // Outside the warrant analysis no name has its own colour.
    TearDownPane();
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    EXPECT_EQ(pane->GetLabelColorEntry(2, 0), -1);
    EXPECT_EQ(pane->GetLabelColorEntry(155, 4), -1);
}

// The colour under a window's background, erased into a memory DC.
COLORREF ErasedColour(CWnd* wnd) {
    // A new memory DC holds a one-pixel monochrome bitmap, so a bitmap in the screen's colours is
    // made and selected first; otherwise GetPixel could not return the background's real colour.
    CClientDC screen(wnd);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 8, 8);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 8, 8, RGB(1, 2, 3));
    wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const COLORREF colour = dc.GetPixel(2, 2);
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // before the locals are destroyed.
    dc.SelectObject(old);
    return colour;
}

TEST_F(QuoteWarrant, ANewColourSchemeRecoloursTheConditionPanel) {
    ASSERT_NE(MakeWarrantPane(base, 900), nullptr);
    CConditionSetDlg* panel = pane->GetConditionDlg();
    ASSERT_TRUE(panel && panel->GetSafeHwnd());
    CColorSet* colours = scheme.get();
    const COLORREF before = colours->GetColor(20);
    EXPECT_EQ(ErasedColour(panel), before);
    // Tries presets 1 and 2 and stops at the first whose entry 20 differs from the present one,
    // leaving it selected. If neither differs, preset ends at 3 and the assertion below stops the
    // test, since equal colours could prove nothing.
    int preset = 1;
    while (preset <= 2 && (colours->SelectPreset(preset), colours->GetColor(20) == before)) ++preset;
    ASSERT_LE(preset, 2) << "a preset with another background";
    EXPECT_EQ(ErasedColour(panel), before) << "until the pane hears of the change";
    EXPECT_EQ(panel->ApplyButton().GetCell(), ApplyImageOfStyle(0));
    colours->SetPreset(preset);
    // The pane's notice of a scheme change. Up to here the panel erased in the old colour although
    // the scheme already had the new one; after this message it must show the new colour and the
    // matching button picture.
    pane->SendMessage(0x604, 0, 0);
    EXPECT_EQ(ErasedColour(panel), colours->GetColor(20));
    // The apply button's picture is the one made for the scheme's style.
    EXPECT_EQ(panel->ApplyButton().GetCell(), ApplyImageOfStyle(colours->GetStyle()));
    // Rules out a preset of style 0, where the button check above would hold without any change of
    // picture.
    EXPECT_NE(panel->ApplyButton().GetCell(), ApplyImageOfStyle(0));
    if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
        host->ShowWindow(SW_SHOW);
        panel->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(panel->m_hWnd, (std::string(dir) + "/warrant_condition_preset.png").c_str());
        host->ShowWindow(SW_HIDE);
    }
    colours->SelectPreset(0);
    colours->SetPreset(0);
    pane->SendMessage(0x604, 0, 0);
    EXPECT_EQ(ErasedColour(panel), before);
    EXPECT_EQ(panel->ApplyButton().GetCell(), ApplyImageOfStyle(0));
}

TEST_F(QuoteWarrant, TheConditionTextSetsTheValuesOfTheAnalysis) {
    ASSERT_NE(MakeWarrantPane(base, 700), nullptr);
    Run(1);
    CQuoteModeData* data = pane->GetQuoteModeData();
    std::string lower = base;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // price, volatility and days are the numbers the pane holds; the three texts are what the
    // settings store. The two part company when a condition leaves values out, so both are listed
    // for each case.
    struct Case {
        std::string text;
        BOOL taken;
        double price, volatility;
        int days;
        const char *priceText, *volatilityText, *daysText;
    };
    // The cases run in order on one pane, and what is stored carries over. The first shows that a
    // lower-case symbol ends up in the base's own spelling and that 30 percent becomes 0.3. The
    // second stores 580, 25.5 and 0, and these texts are still expected after the third, which
    // names only the symbol, and after the two refused texts.
    const Case cases[] = {
        {"WarrantAnalyze:" + lower + ",--,30,5", TRUE, kNone, 0.3, 5, "--", "30", "5"},
        {"WarrantAnalyze:" + base + ",580,25.5,0", TRUE, 580, 0.255, 0, "580", "25.5", "0"},
        // The symbol alone: no price, no volatility, no hold days, and the
        // stored texts stay.
        {"WarrantAnalyze:" + base, TRUE, kNone, kNone, 0, "580", "25.5", "0"},
        {"Analyze:" + base + ",1,1,1", FALSE, kNone, kNone, 0, "580", "25.5", "0"},
        {"", FALSE, kNone, kNone, 0, "580", "25.5", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Condition(c.text.c_str()), c.taken);
        EXPECT_EQ(data->GetBaseSymbol(), CString(base.c_str()));
        EXPECT_DOUBLE_EQ(pane->GetBasePrice(), c.price);
        EXPECT_DOUBLE_EQ(pane->GetVolatility(), c.volatility);
        EXPECT_EQ(pane->GetHoldDays(), c.days);
        EXPECT_EQ(data->GetBasePrice(), CString(c.priceText));
        EXPECT_EQ(data->GetVolatility(), CString(c.volatilityText));
        EXPECT_EQ(data->GetHoldDays(), CString(c.daysText));
    }
    EXPECT_EQ(pane->GetRowCount(), static_cast<int>(warrants.size())) << "the same base keeps its rows";
    EXPECT_TRUE(boxes.empty());

    // Holding longer than a warrant lives leaves it a tiny life, never none.
    ASSERT_TRUE(Condition(("WarrantAnalyze:" + base + ",580,30,720").c_str()));
    ASSERT_FALSE(pane->GetRemainYears().empty());
    for (const auto& [id, years] : pane->GetRemainYears()) EXPECT_DOUBLE_EQ(years, 1e-10) << id.GetString();
    ASSERT_TRUE(Condition(("WarrantAnalyze:" + base + ",580,30,0").c_str()));
    // With no days held, each warrant has more than 100 days left, about 0.274 years, so the tiny
    // life above came from the 720 days and not from warrants already near their end.
    for (const auto& [id, years] : pane->GetRemainYears()) EXPECT_GT(years, 100.0 / 365) << id.GetString();
}

TEST_F(QuoteWarrant, ABaseWithoutWarrantsLeavesAnEmptyListAndSaysSo) {
    ASSERT_NE(MakeWarrantPane(base, 700), nullptr);
    Run(1);
    // A listed stock the exchange issued no warrant on.
    std::string other;
    for (const std::string& id : ids) {
        CString group;
        if (!CStaticKey::GetExtAttrField(id.c_str(), EXTATTR_WARRANT_GROUP, "V1", group) || group.IsEmpty()) {
            other = id;
            break;
        }
    }
    ASSERT_FALSE(other.empty());
    ASSERT_TRUE(Condition(("WarrantAnalyze:" + other + ",--,--,0").c_str()));
    CQuoteModeData* data = pane->GetQuoteModeData();
    EXPECT_EQ(data->GetBaseSymbol(), CString(other.c_str()));
    EXPECT_EQ(data->GetStoredListID().GetType(), LISTTYPE_ADHOC);
    EXPECT_EQ(pane->GetRowCount(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::string(Str(40146).GetString()));
    EXPECT_TRUE(pane->GetWarrantChart()->GetCurves().empty());
    // Back to the first base: its warrants again.
    ASSERT_TRUE(Condition(("WarrantAnalyze:" + base).c_str()));
    EXPECT_EQ(pane->GetRowCount(), static_cast<int>(warrants.size()));
}

// The pane menu's items as shown: (command id, enabled) of each top-level
// item, 0 for a pop-up.
std::vector<std::pair<int, BOOL>> ShownPaneMenu(CQuotePaneWnd* pane, const char* picture) {
    // The list is returned right after SendMessage, so the function relies on the pane running its
    // menu, and with it the responder, within that call.
    std::vector<std::pair<int, BOOL>> items;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        // The menu's picture in the folder SORVIK_PICTURES names.
        if (const char* folder = std::getenv("SORVIK_PICTURES"); folder && *folder) {
            win32ui::PumpPendingMessages();
            win32ui::RenderWindowToPng(popup->m_hWnd, (std::string(folder) + "/" + picture).c_str());
        }
        for (int i = 0; i < popup->GetControlCount(); ++i) {
            CXTPControl* control = popup->GetControl(i);
            // Pop-ups are told apart by type and entered as 0, whatever id they have, so tests
            // find them by position.
            const bool sub = control->GetType() == xtpControlPopup || control->GetType() == xtpControlButtonPopup;
            items.emplace_back(sub ? 0 : control->GetID(), control->GetEnabled());
        }
        return 0;
    });
    CRect place;
    pane->GetWindowRect(&place);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd),
                      MAKELPARAM(place.left + 5, place.bottom - 5));
    // The responder holds items and picture by reference and must not outlive this call.
    xtpkit::SetPopupBarResponder(nullptr);
    return items;
}

// Three answers: 1 for an enabled item, 0 for one shown disabled, -1 for one that is absent.
// Pop-ups share id 0, so asking for 0 would only tell of the first.
int EnabledOf(const std::vector<std::pair<int, BOOL>>& items, int id) {
    for (const auto& item : items)
        if (item.first == id) return item.second ? 1 : 0;
    return -1;   // not in the menu
}

// In the warrant analysis the pane menu keeps the marks, the column widths,
// the font size, the settings and the restore; the area is neither copied
// nor pasted. A list pane keeps the rest, its update handlers not enabling
// what a list without headings cannot do.
TEST_F(QuoteWarrant, ThePaneMenuOfTheAnalysisEnablesItsItemsByPosition) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    ASSERT_EQ(pane->GetSubTitleRowCount(), 0);
    auto items = ShownPaneMenu(pane, "quote_pane_menu.png");
    ASSERT_GE(items.size(), 18u);
    EXPECT_EQ(EnabledOf(items, 8031), 0) << "no headings to show";
    EXPECT_EQ(EnabledOf(items, 7503), 1);
    EXPECT_EQ(EnabledOf(items, 8008), 1) << "a list with symbols";
    EXPECT_NE(EnabledOf(items, 6113), -1) << "the area's copy";
    EXPECT_NE(EnabledOf(items, 6114), -1) << "the area's paste";
    EXPECT_EQ(items[3].first, 0);
    EXPECT_FALSE(items[3].second) << "the headings' sort";
    TearDownPane();

    ASSERT_NE(MakeWarrantPane(base, 900), nullptr);
    Run(1);
    items = ShownPaneMenu(pane, "quote_pane_menu_warrant.png");
    ASSERT_GE(items.size(), 16u);
    for (int id : {7505, 8007, 6115}) EXPECT_EQ(EnabledOf(items, id), 1) << id;
    for (int id : {8031, 7503, 7506, 8057, 8008, 7502, 8068, 8069, 6118, 6123}) EXPECT_EQ(EnabledOf(items, id), 0) << id;
    EXPECT_EQ(EnabledOf(items, 6113), -1);
    EXPECT_EQ(EnabledOf(items, 6114), -1);
    EXPECT_FALSE(items[0].second) << "the grids side by side";
    // The font sizes follow the column widths.
    for (size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i].first == 8007) EXPECT_TRUE(items[i + 1].first == 0 && items[i + 1].second) << "the font sizes";
    // The menu leaves the area copy out, but a command can also arrive by another way, such as a
    // key, so its own state is asked for too.
    EXPECT_EQ(sorvik::test::AskState(pane, 6113).enabled, 0) << "no area copy of the analysis";
    // Its columns are not edited: a header's right click opens no menu.
    int menus = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        ++menus;
        return 0;
    });
    CQuoteGridWnd* grid = pane->GetGrid(0);
    RECT header{};
    ASSERT_TRUE(grid->GetColumnRect(2, &header));
    // The middle of column 2, three pixels below the grid's top edge, where the header lies; it is
    // turned into screen coordinates because WM_CONTEXTMENU carries those.
    CPoint point((header.left + header.right) / 2, 3);
    grid->ClientToScreen(&point);
    grid->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid->m_hWnd), MAKELPARAM(point.x, point.y));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(menus, 0);
}

// The analysis' picture holds its condition panel and its chart.
TEST_F(QuoteWarrant, ThePictureHoldsThePanelAndTheChart) {
    ASSERT_NE(MakeWarrantPane(base, 900), nullptr);
    Run(1);
    // The picture starts out in magenta as a marker: a sampled pixel that still has it was not
    // drawn by DrawContent.
    ClientPicture picture(pane, RGB(255, 0, 255));
    pane->DrawContent(&picture.dc(), 1);
    for (CWnd* child : {static_cast<CWnd*>(pane->GetConditionDlg()), static_cast<CWnd*>(pane->GetWarrantChart())}) {
        ASSERT_TRUE(child && child->GetSafeHwnd());
        CRect place;
        child->GetWindowRect(&place);
        pane->ScreenToClient(&place);
        int left = 0;
        for (int x = place.left + 2; x < place.right - 2; x += 5)
            for (int y = place.top + 2; y < place.bottom - 2; y += 5)
                if (picture.Pixel(x, y) == RGB(255, 0, 255)) ++left;
        EXPECT_EQ(left, 0);
    }
    // The panel's boxes show their values as on screen.
    CConditionSetDlg* panel = pane->GetConditionDlg();
    for (CUIEditBox* box : {&panel->PriceEdit(), &panel->VolatilityEdit(), &panel->HoldDaysEdit()}) {
        CString text;
        box->GetWindowText(text);
        ASSERT_FALSE(text.IsEmpty());
        CRect inside;
        box->GetClientRect(&inside);
        box->ClientToScreen(&inside);
        pane->ScreenToClient(&inside);
        int inked = 0;
        // The pixel near the lower left corner stands for the box's background; any pixel that
        // differs from it counts as ink.
        const COLORREF back = picture.Pixel(inside.left + 1, inside.bottom - 2);
        for (int x = inside.left; x < inside.right; ++x)
            for (int y = inside.top; y < inside.bottom; ++y)
                if (picture.Pixel(x, y) != back) ++inked;
        EXPECT_GT(inked, 0) << text.GetString();
    }
    if (const char* wanted = std::getenv("SORVIK_PICTURES"); wanted && *wanted)
        picture.SavePng(std::string(wanted) + "/quote_warrant_picture.png");
}

} // namespace
} // namespace panetest
