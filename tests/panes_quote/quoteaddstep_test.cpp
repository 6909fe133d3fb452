// The quote-list pane's symbol commands from the main frame: the typed symbol
// added to the user list (6123), the previous/next symbol steps (6204/6205),
// and the cell widths that fitting the columns gives each field.
#include "quotepane_fixture.h"

#include "app/framemgr/framemgr.h"
#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "app/startup/sorvikapp.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "common/base/appwnd.h"
#include "common/base/sysparam.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarscontrols.h"
#include "qvcommon/qvcommon.h"
#include "scoped_responder.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace panetest {
namespace {

using QuoteAddStep = QuotePaneFixture;
using sorvik::test::ScopedResponder;

// A measure with fixed widths: "國" 12, "8" 7, any other text 5 a character
// in the text face (0) and 6 a character in the digit faces (1, 2).
int FakeMeasure(int face, const CString& text) {
    if (text == "國") return 12;
    if (text == "8") return 7;
    return text.GetLength() * (face == 0 ? 5 : 6);
}

TEST(QuoteCellWidths, EachFieldTakesTheWidthOfItsKindOfText) {
    CQuoteModeData plain, marked;
    plain.SetShowUpDownSymbol(0);
    plain.SetShowSuttle(0);
    marked.SetShowUpDownSymbol(1);
    marked.SetShowSuttle(1);
    const struct {
        int field;
        const char* text;
        const CQuoteModeData* data;
        int width;
    } cases[] = {
        {2, "ABCDEF", &plain, 30 + 4},              // a name: its text
        {1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", &plain, 130 + 4},  // a long one: the whole of it
        {80, "x", &plain, 48},                       // 4 × W
        {126, "x", &plain, 84},                      // 12 × D
        {159, "x", &plain, 48},                      // "000.0000"
        {253, "x", &plain, 12 + 12},                 // 1.8 × D cut, + W
        {78, "12.5", &plain, 24 + 7 + 3},            // T + D + D/2 (cut)
        {78, "12.5", &marked, 24 + 7 + 14},          // with the up/down mark
        {79, "1.0", &plain, 18 + 5},                 // T + 0.8 × D
        {103, "1.0", &plain, 18 + 17},               // T + 2.5 × D
        {158, "1.0", &plain, 18 + 10},               // T + 1.5 × D
        {38, "1.5", &plain, 24 + 7},                 // a rise is measured with "+"
        {38, "-1.5", &plain, 24 + 7},
        {47, "x", &plain, 54 + 3},                   // "00:00:000" + D/2
        {3, "x", &plain, 66},                        // "1970/01/010"
        {48, "100", &plain, 18 + 3},                 // T + D/2
        {48, "100", &marked, 18 + 3 + 10},           // with the inner/outer mark
        {13, "100", &plain, 18 + 7},                 // T + D
        {157, "100", &plain, 18 + 7},
        {999, "100", &plain, 18 + 3},                // any other: T + D/2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QuoteCellWidth(c.field, c.text, c.data, FakeMeasure), c.width);
    }
}

TEST_F(QuoteAddStep, TheFrameStepsMoveTheSelectionLikeTheArrowKeys) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(ids[5].c_str()), 0);
    ASSERT_EQ(pane->GetSelectedRow(), 5);
    pane->SendMessage(WM_COMMAND, 6205, 0);
    EXPECT_EQ(pane->GetSelectedRow(), 6);
    pane->SendMessage(WM_COMMAND, 6204, 0);
    pane->SendMessage(WM_COMMAND, 6204, 0);
    EXPECT_EQ(pane->GetSelectedRow(), 4);
}

TEST_F(QuoteAddStep, TheTypedSymbolGoesIntoTheUserListBeforeTheSelectedRow) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    Run(5);
    CSorvikApp app;
    GetMenuConfig()->Load();
    ASSERT_TRUE(host->CreateMainFrames(1, 0));
    CMainFrame* main = host->GetMainFrame(0);
    ASSERT_NE(main, nullptr);
    frame->SetParent(main);
    CWnd* box = main->FindSymbolEdit(0, TRUE);
    ASSERT_NE(box, nullptr);
    // A symbol that is not in the pane's list any more.
    const std::string extra = ids.back();
    const QuoteRowEntry last = pane->GetRows().back();
    ASSERT_TRUE(pane->GetStockList()->DeleteSymbol("Q200", last.rowId, last.listIndex));
    pane->ReloadList();
    CStockList* list = pane->GetStockList();
    const int count = list->GetCount();
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(ids[3].c_str()), 0);
    ASSERT_EQ(pane->GetSelectedRow(), 3);

    std::vector<std::string> messages;
    ScopedResponder<QvMessageResponder> responder;
    responder.Install(qvSetMessageResponder, [&](const QvMessageBox& b) {
        messages.push_back(b.text);
        return IDOK;
    });
    // The pane menu offers the command.
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(8101));
    EXPECT_NE(menu.GetSubMenu(0)->GetMenuState(6123, MF_BYCOMMAND), static_cast<UINT>(-1));
    box->SetWindowText(extra.c_str());
    pane->SendMessage(WM_COMMAND, 6123, 0);
    EXPECT_EQ(list->GetCount(), count + 1);
    EXPECT_EQ(std::string(pane->GetRows()[3].text.GetString()), extra) << "before the selected row";
    EXPECT_TRUE(messages.empty());

    // Typed again: its row is selected and the user is told it is listed.
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(ids[10].c_str()), 0);
    pane->SendMessage(WM_COMMAND, 6123, 0);
    EXPECT_EQ(list->GetCount(), count + 1);
    EXPECT_EQ(pane->GetSelectedRow(), 3);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::string(CStrUtil::LoadResourceString(35074).GetString()));
}

// With a main frame, a row's symbol menu is the frame's menu of the symbol
// (its pages) with the pane's items after it; another window's symbol menu
// (0x64a7) adds only the offer to a list.
TEST_F(QuoteAddStep, TheSymbolMenuIsTheFramesMenuOfTheSymbolWithThePanesItems) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    Run(5);
    CSorvikApp app;
    GetMenuConfig()->Load();
    ASSERT_TRUE(host->CreateMainFrames(1, 0));
    CMainFrame* main = host->GetMainFrame(0);
    ASSERT_NE(main, nullptr);
    frame->SetParent(main);
    std::vector<int> ids;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ids.clear();
        CXTPControls* controls = popup->GetControls();
        for (int i = 0; controls && i < controls->GetCount(); ++i) ids.push_back(controls->GetAt(i)->GetID());
        return 0;
    });
    auto has = [&](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    auto frameItems = [&] {
        return std::count_if(ids.begin(), ids.end(), [](int id) { return id >= 3501 && id <= 4000; });
    };
    pane->OnSymbolContextMenu(pane->GetGrid(0), CPoint(0, 0), 3, CPoint(20, 20), 1);
    EXPECT_GT(frameItems(), 0) << "the symbol's pages";
    EXPECT_TRUE(has(6118));
    EXPECT_TRUE(has(8008)) << "the user list is edited from its row";
    ASSERT_FALSE(ids.empty());
    EXPECT_NE(ids.front(), 6118) << "the frame's items come first";
    pane->SendMessage(0x64a7, reinterpret_cast<WPARAM>(this->ids[7].c_str()), MAKELPARAM(10, 10));
    EXPECT_GT(frameItems(), 0);
    EXPECT_TRUE(has(6118));
    EXPECT_FALSE(has(8008)) << "another window's symbol is only offered to a list";
    xtpkit::SetPopupBarResponder(nullptr);
}

// Over the list label of the title strip the pointer is the scheme's hand.
TEST_F(QuoteAddStep, TheListLabelShowsTheSchemesPointer) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    const CRect label = pane->GetListLabelRect();
    ASSERT_FALSE(label.IsRectEmpty());
    CColorSet* scheme = GetColorSetOfWnd(pane);
    ASSERT_NE(scheme, nullptr);
    const HCURSOR hand = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(scheme->GetCursorResId()));
    ASSERT_NE(hand, nullptr);
    const CPoint inside = label.CenterPoint();
    pane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    pane->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), hand);
    pane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(label.right + 40, label.bottom + 40));
    pane->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(::GetCursor(), hand);
}

// With automatic sorting allowed, the first click on a column the server
// sorts tells the user of the limit; further clicks turn the automatic order.
TEST_F(QuoteAddStep, AColumnThatSortsItselfIsAnnouncedOnceWithItsLimit) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 40), nullptr);
    Run(120);
    const int volumeColumn = 5;   // field 52 in the column set
    ASSERT_EQ(pane->GetGrid(0)->GetColumnField(volumeColumn), 52);
    ASSERT_NE(g_pSysParam, nullptr);
    MgrVD* quotes = GetMgrVD();
    const int state = quotes->GetConnState();
    g_pSysParam->SetRTSortRight(1);
    g_pSysParam->SetFieldAutoSort(1);
    quotes->SetConnState(2);
    std::vector<std::string> messages;
    ScopedResponder<QvMessageResponder> responder;
    responder.Install(qvSetMessageResponder, [&](const QvMessageBox& b) {
        messages.push_back(b.text);
        return IDOK;
    });
    pane->OnHeaderClick(pane->GetGrid(0), volumeColumn);
    Run(1);
    EXPECT_EQ(pane->GetSortState(), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("300"), std::string::npos) << messages[0];
    pane->OnHeaderClick(pane->GetGrid(0), volumeColumn);
    Run(1);
    EXPECT_EQ(pane->GetSortState(), 2);
    EXPECT_EQ(pane->GetQuoteModeData()->GetAscending(), 2) << "the settings keep the order";
    EXPECT_EQ(messages.size(), 1u) << "no second notice";
    // A column the server does not sort brings no notice.
    pane->OnHeaderClick(pane->GetGrid(0), 0);
    EXPECT_EQ(messages.size(), 1u);
    quotes->SetConnState(state);
    g_pSysParam->SetFieldAutoSort(0);
    g_pSysParam->SetRTSortRight(0);
}

} // namespace
} // namespace panetest
