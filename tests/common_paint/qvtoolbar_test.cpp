// The program's tool bars: groups made once from their heads with their
// placeholders gone, the text style of plain buttons, the key rules, the
// menu pop-ups, the pane-type box and the list tips.
#include "common/controls/qvtoolbar.h"

#include "common/controls/barcontrols.h"
#include "common/symbol/symbolcombo.h"
#include "kit/xtpcommandbars.h"
#include "common/menu/menuconfig.h"
#include "common/menu/modehidden.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A site that hands the kit's control creation to the program's bars, as
// the main frame does.
class CBarSite : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(static_cast<int>(LOWORD(wParam)));
        return CWnd::OnCommand(wParam, lParam);
    }
    std::vector<int> commands;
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

class QVToolBar : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(site.CreateEx(0, nullptr, "site", WS_OVERLAPPEDWINDOW, 0, 0, 900, 300, nullptr, nullptr));
        bars.SetSite(&site);
        bars.EnableDocking();
    }
    void TearDown() override { site.DestroyWindow(); }
    CQVToolBar* MakeBar(UINT id, std::vector<UINT> buttons, int textStyle) {
        auto* bar = dynamic_cast<CQVToolBar*>(bars.Add("bar", xtpBarTop, RUNTIME_CLASS(CQVToolBar)));
        if (!bar) return nullptr;
        bar->SetBarID(id);
        bar->SetTextStyle(textStyle);
        bar->SetButtons(buttons.data(), static_cast<int>(buttons.size()));
        bar->FinishControls();
        return bar;
    }
    static int Count(CXTPCommandBar* bar, int id) {
        int n = 0;
        for (int i = 0; i < bar->GetControlCount(); ++i) n += bar->GetControl(i)->GetID() == id;
        return n;
    }
    CBarSite site;
    CXTPCommandBars bars;
};

TEST_F(QVToolBar, GroupsAreMadeOnceAndTheirPlaceholdersGo) {
    CQVToolBar* bar = MakeBar(6993, {5011, 5011, 0, 5021, 6001}, 0);
    ASSERT_TRUE(bar);
    EXPECT_EQ(Count(bar, 5011), 0);
    EXPECT_EQ(Count(bar, 5021), 0);
    EXPECT_EQ(Count(bar, CQVToolBar::kSymbolBox), 1);
    EXPECT_NE(dynamic_cast<CGLNSymbolComboBox*>(bar->GetSymbolBox()), nullptr);
    for (int id = 5014; id <= 5017; ++id) EXPECT_EQ(Count(bar, id), 1) << id;
    ASSERT_NE(bar->GetModeBox(), nullptr);
    // The pane-type box: every offered mode with its number.
    std::vector<int> modes;
    for (int i = 0; i < bar->GetModeBox()->GetCount(); ++i)
        modes.push_back(static_cast<int>(bar->GetModeBox()->GetItemData(i)));
    std::vector<int> offered;
    for (int mode = 1; mode <= 17; ++mode)
        if (!IsModeHidden(mode)) offered.push_back(mode);
    EXPECT_EQ(modes, offered);
    // Taking the groups off empties the bar of their controls.
    bar->RemoveGroups();
    EXPECT_EQ(Count(bar, CQVToolBar::kSymbolBox), 0);
    EXPECT_EQ(Count(bar, CQVToolBar::kModeBox), 0);
    EXPECT_EQ(bar->GetSymbolEdit(), nullptr);
}

TEST_F(QVToolBar, TextStyleOneGivesPlainButtonsTheirCaptions) {
    struct Case {
        int style;
        XTPButtonStyle button;
    } const cases[] = {{0, xtpButtonAutomatic}, {1, xtpButtonIconAndCaption}, {2, xtpButtonAutomatic}};
    for (const Case& c : cases) {
        CQVToolBar* bar = MakeBar(6997, {6001, 6002}, c.style);
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->GetControls()->FindControl(6002)->GetStyle(), c.button) << c.style;
    }
}

TEST_F(QVToolBar, EscapeIsSwallowedExceptOnTheQuickSymbolBar) {
    CQVToolBar* quick = MakeBar(CQVToolBar::kQuickSymbolBar, {5011}, 0);
    CQVToolBar* other = MakeBar(6993, {5011}, 0);
    ASSERT_TRUE(quick && other);
    EXPECT_EQ(other->ProcessSpecialKey(xtpKeyEscape), xtpSpecialKeyHandled);
    EXPECT_NE(quick->ProcessSpecialKey(xtpKeyEscape), xtpSpecialKeyHandled);
    for (CQVToolBar* bar : {quick, other}) {
        EXPECT_EQ(bar->ProcessSpecialKey(xtpKeyNext), xtpSpecialKeyHandled);
        EXPECT_EQ(bar->ProcessSpecialKey(xtpKeyPrev), xtpSpecialKeyHandled);
    }
}

TEST_F(QVToolBar, MenuPopupsTakeTheFirstTenEntriesAndReplaceEarlierOnes) {
    CQVToolBar* bar = MakeBar(7011, {6201}, 0);
    ASSERT_TRUE(bar);
    CStringArray entries;
    for (int i = 0; i < 12; ++i) entries.Add(CString("menu"));
    for (int round = 0; round < 2; ++round) {
        bar->AddMenuPopups({}, entries);
        for (int id = 7130; id <= 7139; ++id) EXPECT_EQ(Count(bar, id), 1) << id;
        EXPECT_EQ(Count(bar, 7140), 0);
        EXPECT_EQ(bar->GetControl(0)->GetID(), 7130);   // before the bar's own controls, in order
    }
    bar->RemoveMenuPopups();
    EXPECT_EQ(Count(bar, 7130), 0);
    EXPECT_EQ(Count(bar, 6201), 1);
    // From a numbered list of the menu configuration: an empty list (or
    // none) leaves no pop-ups, also none of an earlier fill.
    bar->AddMenuPopups({}, entries);
    CMenuConfig config;
    for (const CMenuConfig* c : std::vector<const CMenuConfig*>{&config, nullptr}) {
        bar->AddMenuPopups({}, c, 0);
        EXPECT_EQ(Count(bar, 7130), 0);
        bar->AddMenuPopups({}, entries);
    }
    EXPECT_EQ(Count(bar, 6201), 1);
}

TEST_F(QVToolBar, FittingAComboWidensItToItsEntries) {
    CQVToolBar* bar = MakeBar(6993, {25341}, 0);
    ASSERT_TRUE(bar && bar->GetTipBox());
    CStringArray tips;
    tips.Add("短");
    tips.Add("一個很長很長很長很長很長的提示文字");
    bar->SetTipList(tips);
    EXPECT_EQ(bar->GetTipText(1), tips[1]);
    EXPECT_TRUE(bar->GetTipText(-1).IsEmpty());
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont* old = dc.SelectObject(bar->GetPaintManager()->GetRegularFont());
    const int glyph = dc.GetTextExtent("國").cx;
    CXTPControlComboBox* box = bar->GetTipBox();
    // Entries all shorter than the minimum: the minimum, 2 and the thumb.
    box->SetWidth(0);
    bar->SetTipList(CStringArray());
    FitComboWidth(box, &dc, TRUE, 8 * glyph);
    EXPECT_EQ(box->GetDropDownWidth(), 8 * glyph + 2 + ::GetSystemMetrics(SM_CXHTHUMB));
    EXPECT_EQ(box->GetWidth(), box->GetDropDownWidth());
    // Without widening a narrow control keeps its width.
    box->SetWidth(10);
    bar->SetTipList(tips);
    FitComboWidth(box, &dc, FALSE, -1);
    EXPECT_EQ(box->GetWidth(), 10);
    EXPECT_EQ(box->GetDropDownWidth(), dc.GetTextExtent(tips[1]).cx + 2 + 2);
    dc.SelectObject(old);
}

// The fill-report bar: its report menu and six report buttons before the
// symbol box, which stands right-aligned without its page buttons.
TEST_F(QVToolBar, TheFillReportBarPutsTheReportButtonsBeforeTheSymbolBox) {
    auto* bar = dynamic_cast<CMatchReportToolBar*>(bars.Add("fill", xtpBarTop, RUNTIME_CLASS(CMatchReportToolBar)));
    ASSERT_TRUE(bar);
    bar->SetBarID(7001);
    const UINT resource[] = {5011};
    bar->SetButtons(resource, 1);
    for (int round = 0; round < 2; ++round) {
        bar->FinishControls();
        std::vector<int> ids;
        for (int i = 0; i < bar->GetControlCount(); ++i) ids.push_back(bar->GetControl(i)->GetID());
        // No report group without a menu configuration: the trade-view pop-up alone.
        EXPECT_EQ(ids, (std::vector<int>{6290, 6286, 7121, 7122, 7123, 6105, 6106, 6107, 5013, 5014})) << round;
    }
    for (int id : {7121, 7122, 7123, 6105, 6106, 6107}) {
        CXTPControl* button = bar->GetControls()->FindControl(id);
        EXPECT_EQ(button->GetStyle(), xtpButtonIcon) << id;
        EXPECT_TRUE(button->GetBeginGroup()) << id;
        EXPECT_NE(button->GetImage(16), nullptr) << id;
        EXPECT_FALSE(button->GetTooltip().IsEmpty()) << id;
    }
    for (int id : {5013, 5014}) EXPECT_TRUE(bar->GetControls()->FindControl(id)->GetFlags() & xtpFlagRightAlign) << id;
    auto* menu = dynamic_cast<CXTPControlPopup*>(bar->GetControls()->FindControl(6286));
    ASSERT_TRUE(menu && menu->GetCommandBar());
    EXPECT_TRUE(menu->GetCaption().IsEmpty());
    std::vector<int> items;
    for (int i = 0; i < menu->GetCommandBar()->GetControlCount(); ++i)
        items.push_back(menu->GetCommandBar()->GetControl(i)->GetID());
    EXPECT_EQ(items, (std::vector<int>{7121, 7122, 7123, 6105, 6106, 6107}));
}

// Trade-view kinds 8-14 become buttons 6275-6281 in list order (6281 never a
// button), each also an entry of pop-up 6290; a kind outside 8-14 stops the
// rebuilding with no pop-up.
TEST_F(QVToolBar, TradeViewKindsBecomeButtonsInListOrder) {
    auto* bar = dynamic_cast<CMatchReportToolBar*>(bars.Add("fill", xtpBarTop, RUNTIME_CLASS(CMatchReportToolBar)));
    ASSERT_TRUE(bar);
    const UINT resource[] = {5011};
    bar->SetButtons(resource, 1);
    bar->FinishControls();
    struct Case {
        std::vector<UINT> kinds;
        std::vector<int> buttons;   // the trade-view controls from the bar's start
        std::vector<int> entries;   // the pop-up's entries, none without a pop-up
        bool popup;
    } const cases[] = {
        {{10, 8}, {6290, 6277, 6275}, {6277, 6275}, true},
        {{8, 9, 14}, {6290, 6275, 6276}, {6275, 6276}, true},
        {{8, 15, 9}, {6275}, {}, false},   // stopped where it was: no pop-up
        {{}, {6290}, {}, true},
    };
    for (const Case& c : cases) {
        CUIntArray kinds;
        for (UINT k : c.kinds) kinds.Add(k);
        bar->RebuildTradeViewButtons(kinds);
        std::vector<int> ids;
        for (int i = 0; i < bar->GetControlCount(); ++i) {
            const int id = bar->GetControl(i)->GetID();
            if ((id >= 6275 && id <= 6281) || id == 6290) ids.push_back(id);
        }
        EXPECT_EQ(ids, c.buttons) << c.kinds.size();
        auto* popup = dynamic_cast<CXTPControlPopup*>(bar->GetControls()->FindControl(6290));
        ASSERT_EQ(popup != nullptr, c.popup);
        std::vector<int> entries;
        for (int i = 0; popup && popup->GetCommandBar() && i < popup->GetCommandBar()->GetControlCount(); ++i) {
            CXTPControl* entry = popup->GetCommandBar()->GetControl(i);
            entries.push_back(entry->GetID());
            // The entry's text is the command's caption line.
            EXPECT_EQ(CString(entry->GetCaption()), CStrUtil::LoadResourceString(entry->GetID()).Mid(
                                                         CStrUtil::LoadResourceString(entry->GetID()).Find('\n') + 1));
        }
        EXPECT_EQ(entries, c.entries);
        if (popup) EXPECT_TRUE(popup->GetTooltip().IsEmpty());
    }
}

TEST_F(QVToolBar, AnImagePopupWithoutItsBitmapKeepsTheKitsSize) {
    CQVToolBar* bar = MakeBar(6993, {6201}, 0);
    ASSERT_TRUE(bar);
    auto* popup = new CImagePopupControl;
    bar->GetControls()->Add(popup, 6290);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    const CSize before = popup->GetSize(&dc);
    EXPECT_FALSE(popup->SetImageFromResource(16, 16, 59999));
    EXPECT_EQ(popup->GetPopupImage(), nullptr);
    EXPECT_EQ(popup->GetSize(&dc), before);
    // A dropped-down test needs an open drop-down.
    EXPECT_FALSE(IsComboDropped(bar->GetModeBox()));
    EXPECT_FALSE(IsComboDropped(nullptr));
}

// The main frame's trade pop-up draws with bitmap 10054: the image sits 2
// pixels from the control's left, centred, and the control is 4 pixels
// larger each way.
TEST_F(QVToolBar, AnImagePopupDrawsItsBitmapAtTheLeftCentred) {
    CQVToolBar* bar = MakeBar(6993, {6201}, 0);
    ASSERT_TRUE(bar);
    auto* popup = new CImagePopupControl;
    bar->GetControls()->Add(popup, 6290);
    CBitmap picture;
    BITMAP bm{};
    ASSERT_TRUE(picture.LoadBitmap(10054u));
    ASSERT_TRUE(picture.GetBitmap(&bm));
    ASSERT_TRUE(popup->SetImageFromResource(bm.bmWidth, bm.bmHeight, 10054u));
    ASSERT_NE(popup->GetPopupImage(), nullptr);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_EQ(popup->GetSize(&dc), CSize(bm.bmWidth + 4, bm.bmHeight + 4));
    CBitmap canvas;
    ASSERT_TRUE(canvas.CreateBitmap(80, 40, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&canvas);
    dc.FillSolidRect(0, 0, 80, 40, RGB(255, 255, 255));
    const CRect place(10, 4, 10 + bm.bmWidth + 4, 36);
    popup->SetRect(place);
    popup->Draw(&dc);
    // The picture's red face, beside its white lines.
    const int top = place.top + (place.Height() - bm.bmHeight) / 2;
    const COLORREF face = dc.GetPixel(place.left + 2 + 19, top + 3);
    dc.SelectObject(old);
    EXPECT_GT(GetRValue(face), 150) << std::hex << face;
    EXPECT_LT(GetGValue(face), 80) << std::hex << face;
    if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
        bars.RecalcFrameLayout();
        site.ShowWindow(SW_SHOW);
        win32ui::RenderWindowToPng(bar->GetSafeHwnd(), (std::string(dir) + "/image-popup.png").c_str());
    }
    // Replaced by a resource that does not load, the image goes.
    EXPECT_FALSE(popup->SetImageFromResource(16, 16, 59999));
    EXPECT_EQ(popup->GetPopupImage(), nullptr);
}

// An entry wider than its row shows its whole text as a tip while the
// pointer is over it; an entry that fits shows none, and the tip goes when
// the pointer leaves the list.
TEST_F(QVToolBar, ATipShowsTheWholeTextOfAnEntryTooWideForItsRow) {
    CQVToolBar* bar = MakeBar(6993, {6201}, 0);
    ASSERT_TRUE(bar);
    auto* box = new CQVTipComboBox;
    bar->GetControls()->Add(box, 7777);
    box->SetDropDownListStyle(TRUE);
    box->SetWidth(120);
    box->SetDropDownWidth(120);
    const CString wide = "台灣加權指數成分股電子類股報酬指數期貨近月";
    box->AddString("短");
    box->AddString(wide);
    bars.RecalcFrameLayout();
    struct Seen {
        bool list = false, fits = true, wide = false, left = true;
        CString text;
    } seen;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        auto* list = dynamic_cast<CQVControlTipComboBoxList*>(popup);
        seen.list = list != nullptr;
        if (!list) return 0;
        const int h = list->GetRowHeight();
        list->OnTrackMouseMove(CPoint(10, 1 + h / 2));
        seen.fits = list->IsTipShown();
        list->OnTrackMouseMove(CPoint(10, 1 + h + h / 2));
        seen.wide = list->IsTipShown();
        seen.text = list->GetTipText();
        if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
            win32ui::RenderWindowToPng(list->GetSafeHwnd(), (std::string(dir) + "/tip-list.png").c_str());
            struct Find {
                HWND owner, tip = nullptr;
            } find{list->GetSafeHwnd()};
            ::EnumWindows(
                [](HWND w, LPARAM lp) -> BOOL {
                    auto* f = reinterpret_cast<Find*>(lp);
                    if (::GetWindow(w, GW_OWNER) == f->owner && ::IsWindowVisible(w)) f->tip = w;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&find));
            if (find.tip) win32ui::RenderWindowToPng(find.tip, (std::string(dir) + "/tip.png").c_str());
        }
        list->OnTrackMouseMove(CPoint(-20, -20));
        seen.left = list->IsTipShown();
        return 0;
    });
    box->OnClick(FALSE);
    win32ui::PumpPendingMessages();
    xtpkit::SetPopupBarResponder(nullptr);
    ASSERT_TRUE(seen.list);
    EXPECT_FALSE(seen.fits);
    EXPECT_TRUE(seen.wide);
    EXPECT_EQ(seen.text, wide);
    EXPECT_FALSE(seen.left);
}

} // namespace

namespace {

// The full-screen bar's window buttons never begin a group, and their
// commands reach the frame also when they come from the bar's own window.
TEST_F(QVToolBar, TheFullScreenBarsWindowButtonsBelongToTheFrame) {
    auto* bar = dynamic_cast<CFullScreenToolBar*>(bars.Add("full", xtpBarTop, RUNTIME_CLASS(CFullScreenToolBar)));
    ASSERT_TRUE(bar);
    bar->FinishControls();
    CXTPControl* close = bar->GetControls()->FindControl(6447);
    ASSERT_TRUE(close);
    close->SetBeginGroup(TRUE);
    bar->RepositionControls();
    EXPECT_FALSE(close->GetBeginGroup());
    site.commands.clear();
    bar->SendMessage(WM_COMMAND, 6446, 0);
    bar->SendMessage(WM_COMMAND, 6001, 0);
    EXPECT_EQ(site.commands, (std::vector<int>{6446}));
}

} // namespace
