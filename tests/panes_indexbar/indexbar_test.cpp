// The index bar pane (mode 2): the item catalogue, the shares of the ratio
// bars, the index members' statistics the simulated market serves, the pane
// on the market (bars, tips, the item menu and toggles, the layouts) with its
// picture, and the settings sheet's bar page.
#include "pane_fixtures.h"
#include "client_picture.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "pages/modes/barmodedata.h"
#include "pages/modes/modeclasstable.h"
#include "panes/indexbar/barmodesheet.h"
#include "panes/indexbar/barpanewnd.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/qvdefs.h"
#include "common/base/threadtooltip.h"
#include "resources/strings.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"

namespace {

using sorvik::test::ClientPicture;
using sorvik::test::PaneFrameFixture;

CUIntArray Ids(std::initializer_list<UINT> ids)
{
    CUIntArray out;
    for (UINT id : ids) out.Add(id);
    return out;
}

std::vector<UINT> Vec(const CUIntArray& a)
{
    std::vector<UINT> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) out.push_back(a[i]);
    return out;
}

TEST(IndexBarCatalogue, IdRangesNameSymbolLabelFamilyAndTickKind) {
    const std::tuple<UINT, int, UINT, int, int> cases[] = {
        {3, 0, 43003, 3, 2},       {13, 0, 43013, 13, 1},    {101, 1, 43021, 1, 4},  {112, 1, 43032, 12, 7},
        {203, 2, 43043, 5, 8},     {209, 2, 43049, 11, 6},   {305, 3, 43065, 7, 19}, {409, 4, 43089, 13, 1},
        {602, 5, 43122, 4, 2},     {209 + 0, 2, 43049, 11, 6}, {50, 0, 43050, 0, -1}, {212, 2, 43052, 0, -1},
    };
    for (const auto& [id, symbol, label, family, kind] : cases) {
        EXPECT_EQ(CBarPaneWnd::GetItemSymbolIndex(id), symbol) << id;
        EXPECT_EQ(CBarPaneWnd::GetItemLabelID(id), label) << id;
        EXPECT_EQ(CBarPaneWnd::GetItemFamily(id), family) << id;
        EXPECT_EQ(CBarPaneWnd::GetItemTickKind(id), kind) << id;
    }
    // every bar the sheet offers has a label in both editions' table
    for (UINT id : {1u, 13u, 101u, 113u, 201u, 211u, 301u, 309u, 401u, 409u, 601u, 605u})
        EXPECT_FALSE(CBarItemPage::BarText(id).IsEmpty()) << id;
    EXPECT_EQ(GetPaneClass(2), RUNTIME_CLASS(CBarPaneWnd));
}

TEST(IndexBarShares, TwoAndFivePartsInHundredthsOfAPercent) {
    struct Case {
        int parts;
        std::vector<UINT> values;
        std::vector<int> shares;
    };
    const Case cases[] = {
        {2, {1, 3, 0, 0, 0}, {2500, 7500, 0, 0, 0}},
        {2, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {2, {2, 1, 0, 0, 0}, {6666, 3334, 0, 0, 0}},
        // no correction: the three middle shares make the whole
        {5, {1, 1, 1, 0, 0}, {3333, 6667, 3333, 0, 0}},
        // the missing hundredth goes to the first of three equal digits
        {5, {1, 0, 1, 1, 0}, {3333, 3334, 3333, 3333, 0}},
        {5, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        int shares[5];
        CBarPaneWnd::ComputeShares(c.parts, c.values.data(), shares);
        EXPECT_EQ(std::vector<int>(shares, shares + 5), c.shares) << c.parts << " " << c.values[0];
    }
}

class IndexBarPane : public PaneFrameFixture {
protected:
    void SetUp() override {
        PaneFrameFixture::SetUp();
        qvSetMessageResponder([this](const QvMessageBox& box) {
            messages.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        qvSetMessageResponder(nullptr);
        PaneFrameFixture::TearDown();
    }
    CBarPaneWnd* Make(void (*adjust)(CBarModeData&) = nullptr, int width = 520, int height = 300) {
        auto* data = new CBarModeData;
        data->SetFontSize(14);
        if (adjust) adjust(*data);
        data->Normalize();
        return MakePane<CBarPaneWnd>(2, data, width, height, "index bar pane");
    }
    static void Paint(CBarPaneWnd* pane) {
        pane->Invalidate(FALSE);
        pane->UpdateWindow();
        win32ui::PumpMessagesUntil([] { return false; }, 50);
    }
    static std::vector<std::string> MenuItems(CMenu* menu, std::vector<bool>* checked = nullptr) {
        std::vector<std::string> out;
        for (int i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            out.push_back(text.GetString());
            if (checked) checked->push_back((menu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0);
        }
        return out;
    }
    void RunSettings(CBarPaneWnd* pane, const std::function<void(CBarModeSheet&, HWND)>& act) {
        int runs = 0;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            auto* sheet = dynamic_cast<CBarModeSheet*>(ev.dialog);
            ASSERT_NE(sheet, nullptr);
            ++runs;
            act(*sheet, ev.hDlg);
            if (!sheet->IsEnded()) win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        pane->SendMessage(WM_COMMAND, 6115, 0);
        win32ui::SetDialogResponder(nullptr);
        EXPECT_EQ(runs, 1);
    }
    std::vector<std::string> messages;
};

// The members' minute rows of a sector index: their counts add up to the
// members, the volumes by state hold the limit parts, and the two book
// kinds together are the five-level book.
TEST_F(IndexBarPane, MarketServesTheMembersStatistics) {
    CBarPaneWnd* pane = Make([](CBarModeData& d) { d.SetSelectList(Ids({209, 210, 203, 205, 207})); d.SetBarIDs(Ids({209, 210, 203, 205, 207})); });
    ASSERT_TRUE(pane);
    CStockKey* key = pane->GetPool().GetPoolStockKey("TSE23.TW");
    ASSERT_TRUE(key);
    const int rows = key->GetTickCurrentIndex(TICK_MEMBER_COUNTS);
    ASSERT_GE(rows, 55);   // a row a minute from 09:00 to 10:00
    const int last = rows - 1;
    EXPECT_EQ(key->GetTickField(TICK_MEMBER_COUNTS, last, FID_TIME), 10 * 3600);
    const int members = key->GetTickField(6, last, 56) + key->GetTickField(6, last, 57) + key->GetTickField(6, last, 58);
    EXPECT_EQ(members, key->GetTickField(6, 0, 56) + key->GetTickField(6, 0, 57) + key->GetTickField(6, 0, 58));
    EXPECT_GT(members, 0);
    EXPECT_GE(key->GetTickField(7, last, 61), key->GetTickField(7, last, 63));
    EXPECT_GE(key->GetTickField(7, last, 62), key->GetTickField(7, last, 64));
    EXPECT_GT(key->GetTickField(7, last, 61) + key->GetTickField(7, last, 62) + key->GetTickField(7, last, 65), 0);
    for (int fid : {72, 73, 74, 75})
        EXPECT_EQ(key->GetTickField(19, last, fid) + key->GetTickField(20, last, fid), key->GetTickField(8, last, fid));
    // fifteen minutes back from the last row, and a search that finds data
    const int e = CBarPaneWnd::FindTickMinutesBefore(key, last, 6, 15);
    ASSERT_GT(e, 0);
    EXPECT_EQ(key->GetTickField(6, last, FID_TIME) / 60 - key->GetTickField(6, e, FID_TIME) / 60, 15);
    EXPECT_EQ(CBarPaneWnd::FindTickMinutesBefore(key, last, 6, 0), last);
    EXPECT_EQ(CBarPaneWnd::FindTickMinutesBefore(key, 3, 6, 15), 0);
    EXPECT_EQ(CBarPaneWnd::FindTickMinutesBefore(nullptr, last, 6, 15), 0);
    EXPECT_LE(CBarPaneWnd::FindFirstDataTick(key, last, 19, {72, 74}), last);
    EXPECT_EQ(CBarPaneWnd::FindFirstDataTick(key, 0, 19, {72, 74}), 0);
}

// The default settings show one bar of the weighted index with its tip; the
// menu lists it checked; the last chosen item cannot be taken away; a toggled
// item joins Select, but the bars keep BarID's order.
TEST_F(IndexBarPane, DefaultBarMenuAndToggles) {
    CBarPaneWnd* pane = Make();
    ASSERT_TRUE(pane);
    Paint(pane);
    ASSERT_EQ(pane->GetItemRecords().size(), 1u);
    const BarItemRecord& rec = pane->GetItemRecords()[0];
    EXPECT_GT(rec.rect.right - rec.rect.left, 100);
    const std::string tip = rec.tip;
    EXPECT_NE(tip.find(CStrUtil::LoadResourceString(43003).GetString()), std::string::npos) << tip;
    EXPECT_NE(tip.find("10:00"), std::string::npos) << tip;

    CMenu holder;
    CMenu* menu = pane->BuildContextMenu(holder);
    ASSERT_TRUE(menu);
    CMenu* items = menu->GetSubMenu(1);
    ASSERT_TRUE(items);
    std::vector<bool> checked;
    EXPECT_EQ(MenuItems(items, &checked), std::vector<std::string>{CStrUtil::LoadResourceString(43003).GetString()});
    EXPECT_EQ(checked, std::vector<bool>{true});
    // the page's fonts back to their defaults is offered beside the font sizes
    bool resetFonts = false;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i)
        resetFonts = resetFonts || menu->GetMenuItemID(i) == 6198;
    EXPECT_TRUE(resetFonts);

    pane->SendMessage(WM_COMMAND, CBarPaneWnd::kCmdFirstItem, 0);
    EXPECT_EQ(Vec(pane->GetBarModeData()->GetSelectList()), std::vector<UINT>{3});

    CBarModeData* settings = pane->GetBarModeData();
    settings->SetBarIDs(Ids({11, 3, 13, 50}));
    settings->SetSelectList(Ids({3, 50}));
    pane->Reload();
    pane->SendMessage(WM_COMMAND, CBarPaneWnd::kCmdFirstItem + 0, 0);   // 11 on
    pane->SendMessage(WM_COMMAND, CBarPaneWnd::kCmdFirstItem + 2, 0);   // 13 on
    EXPECT_EQ(Vec(settings->GetSelectList()), (std::vector<UINT>{3, 50, 11, 13}));
    Paint(pane);
    // drawn in BarID's order: 11, 3, 13; 50 is no item and is never drawn
    ASSERT_EQ(pane->GetItemRecords().size(), 4u);
    const auto& r = pane->GetItemRecords();
    EXPECT_LT(r[0].rect.top, r[1].rect.top);
    EXPECT_LT(r[1].rect.top, r[2].rect.top);
    EXPECT_NE(std::string(r[0].tip).find(CStrUtil::LoadResourceString(43011).GetString()), std::string::npos);
    EXPECT_NE(std::string(r[2].tip).find(CStrUtil::LoadResourceString(43013).GetString()), std::string::npos);
    EXPECT_EQ(r[3].rect.right, 0);
    pane->SendMessage(WM_COMMAND, CBarPaneWnd::kCmdFirstItem + 1, 0);   // 3 off
    EXPECT_EQ(Vec(settings->GetSelectList()), (std::vector<UINT>{50, 11, 13}));

    // a right click shows the menu; its title switch reaches the pane
    const int title = settings->GetShowTitle();
    int shown = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ++shown;
        EXPECT_TRUE(popup->GetControls()->FindControl(6198));
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir && popup->GetSafeHwnd())
            win32ui::RenderWindowToPng(popup->GetSafeHwnd(), (std::string(dir) + "/indexbar-menu.png").c_str());
        return static_cast<int>(CBarPaneWnd::kCmdToggleTitle);
    });
    CPoint at(10, 10);
    pane->ClientToScreen(&at);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(at.x, at.y));
    win32ui::PumpPendingMessages();
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_NE(settings->GetShowTitle(), title);
}

// Rows side by side h + 4 apart, stacked 2 (h + 2) apart under a narrow
// client, and without titles the bars span the pane less wG + 2 each side.
TEST_F(IndexBarPane, LayoutsOfTheRows) {
    struct Case {
        int width;
        int showTitle;
        int layout;
    };
    const Case cases[] = {{520, 1, CBarPaneWnd::kSideBySide}, {150, 1, CBarPaneWnd::kStacked}, {150, 0, CBarPaneWnd::kStacked}};
    for (const Case& c : cases) {
        CBarPaneWnd* pane = Make([](CBarModeData& d) { d.SetBarIDs(Ids({1, 2})); d.SetSelectList(Ids({1, 2})); }, c.width);
        ASSERT_TRUE(pane);
        pane->GetBarModeData()->SetShowTitle(c.showTitle);
        Paint(pane);
        EXPECT_EQ(pane->GetLayout(), c.layout) << c.width;
        const auto& r = pane->GetItemRecords();
        ASSERT_EQ(r.size(), 2u);
        const int step = r[1].rect.top - r[0].rect.top;
        const int h = pane->GetBarModeData()->GetFont(0)->GetHeight();
        if (!c.showTitle || c.layout == CBarPaneWnd::kSideBySide)
            EXPECT_EQ(step, h + 4) << c.width;
        else
            EXPECT_EQ(step, 2 * (h + 2)) << c.width;
        const CSize glyph = pane->GetBarModeData()->GetFont(0)->CalcTextSizeCached(nullptr, "國");
        if (!c.showTitle)
            EXPECT_EQ(r[0].rect.left, glyph.cx + 2);
        // side by side, the titles' column holds the widest label whole and
        // little more (a Chinese character counts as two single-byte cells)
        if (c.showTitle && c.layout == CBarPaneWnd::kSideBySide) {
            CFontRef* font = pane->GetBarModeData()->GetFont(0);
            const int column = r[0].rect.left - glyph.cx * 3 / 2 - 2;
            const int widest = std::max(font->CalcTextSizeCached(nullptr, CStrUtil::LoadResourceString(43001)).cx,
                                        font->CalcTextSizeCached(nullptr, CStrUtil::LoadResourceString(43002)).cx);
            EXPECT_GE(column, widest);
            EXPECT_LE(column, widest + 3 * font->CalcTextSizeCached(nullptr, "0").cx);
        }
        // stacked under its title: from the title's bottom + 2 to the title's bottom + the glyph's height
        if (c.showTitle && c.layout == CBarPaneWnd::kStacked)
            EXPECT_EQ(r[0].rect.bottom - r[0].rect.top, glyph.cy - 2) << c.width;
    }
}

// Tick updates while the page holds back painting leave one repaint for
// when it resumes; a notification kind the pane does not know changes nothing.
TEST_F(IndexBarPane, HeldTickUpdatesRepaintOnceOnResume) {
    CBarPaneWnd* pane = Make([](CBarModeData& d) { d.SetBarIDs(Ids({13, 3})); d.SetSelectList(Ids({13, 3})); });
    ASSERT_TRUE(pane);
    Paint(pane);
    const std::string before = pane->GetItemRecords()[0].tip;
    EXPECT_EQ(pane->SendMessage(WM_QUOTE_NOTIFY, 9, 0), 0);
    EXPECT_FALSE(pane->IsRepaintPending());
    pane->HoldRepaint(TRUE);
    Run(20, 5);
    EXPECT_TRUE(pane->IsRepaintPending());
    pane->HoldRepaint(FALSE);
    EXPECT_FALSE(pane->IsRepaintPending());
    Paint(pane);
    EXPECT_NE(std::string(pane->GetItemRecords()[0].tip), before);
}

// The tip of a bar is answered in both forms once the thread has its tip
// control; an id beyond the chosen items gets none.
TEST_F(IndexBarPane, ToolTipsOfBothFormsAndOutOfRange) {
    CBarPaneWnd* pane = Make();
    ASSERT_TRUE(pane);
    Paint(pane);
    const RECT bar = pane->GetItemRecords()[0].rect;
    TOOLINFO info{};
    EXPECT_EQ(pane->OnToolHitTest(CPoint(bar.left + 3, bar.top + 2), &info), 0);
    EXPECT_EQ(info.uId, 0u);
    EXPECT_EQ(pane->OnToolHitTest(CPoint(bar.left - 3, bar.top + 2), nullptr), -1);
    for (UINT code : {static_cast<UINT>(TTN_NEEDTEXTA), static_cast<UINT>(TTN_NEEDTEXTW)}) {
        for (UINT_PTR id : {UINT_PTR(0), UINT_PTR(1)}) {
            NMTTDISPINFOW disp{};
            disp.hdr.idFrom = id;
            disp.hdr.code = code;
            const LRESULT answered = pane->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&disp));
            if (!GetThreadToolTip() || id == 1) {
                EXPECT_EQ(answered, 0) << code << " " << id;
                continue;
            }
            ASSERT_NE(disp.lpszText, nullptr);
            if (code == TTN_NEEDTEXTA)
                EXPECT_STREQ(reinterpret_cast<NMTTDISPINFOA*>(&disp)->lpszText, pane->GetItemRecords()[0].tip);
            else
                EXPECT_NE(disp.lpszText[0], 0);
        }
    }
}

// The values of one line of a tip (each after its name and a colon), before
// its percentages.
std::vector<long> TipLineValues(const char* tip, int line)
{
    std::string text(tip);
    for (int i = 0; i < line; ++i) text = text.substr(std::min(text.size(), text.find('\n') + 1));
    text = text.substr(0, std::min(text.find('\n'), text.find('(')));
    std::vector<long> out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] >= '0' && text[i] <= '9' && i > 0 && text[i - 1] == ':') {
            size_t end = i;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
            out.push_back(std::strtol(text.substr(i, end - i).c_str(), nullptr, 10));
            i = end;
        } else {
            ++i;
        }
    }
    return out;
}

// Every family's painter reads its own fields: at the newest timed tick for
// the current bar and at the tick fifteen minutes before it (or the first
// tick with data) for the other, the book kinds' second pairs included.
TEST_F(IndexBarPane, EachFamilyShowsTheFieldsOfItsTicks) {
    CBarPaneWnd* pane = Make(
        [](CBarModeData& d) {
            d.SetBarIDs(Ids({1, 6, 8, 10, 11, 13}));
            d.SetSelectList(Ids({1, 6, 8, 10, 11, 13}));
        },
        560, 330);
    ASSERT_TRUE(pane);
    Run(30, 5);
    Paint(pane);
    CStockKey* key = pane->GetPool().GetPoolStockKey("TSE.TW");
    ASSERT_TRUE(key);
    struct Case {
        UINT id;
        int kind;
        std::vector<int> fields;   // empty: the trade directions
        std::vector<int> search;
        int order;
    };
    const Case cases[] = {
        {1, 4, {54, 55}, {55, 54}, 0},      {6, 8, {75, 73}, {73, 75}, 0},
        {8, 19, {75, 73}, {73, 75}, 0},     {10, 20, {75, 73}, {73, 75}, 0},
        {11, 6, {60, 57, 58, 56, 59}, {59, 56, 58, 57, 60}, 0}, {13, 1, {}, {}, 1},
    };
    const std::vector<BarItemRecord>& records = pane->GetItemRecords();
    ASSERT_EQ(records.size(), std::size(cases));
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        const int count = key->GetTickCurrentIndex(c.kind);
        ASSERT_GT(count, 1) << c.id;
        const int now = CBarPaneWnd::FindTickMinutesBefore(key, count - 1, c.kind, 0);
        int then = CBarPaneWnd::FindTickMinutesBefore(key, now, c.kind, 15);
        if (then == 0 && !c.search.empty()) then = CBarPaneWnd::FindFirstDataTick(key, now, c.kind, c.search);
        std::vector<long> current, compare;
        if (c.fields.empty()) {
            UINT up = 0, down = 0;
            CBarPaneWnd::SumTradeVolumes(0, now, key, &up, &down);
            current = {static_cast<long>(down), static_cast<long>(up)};
            CBarPaneWnd::SumTradeVolumes(then, now, key, &up, &down);
            compare = {static_cast<long>(down), static_cast<long>(up)};
            EXPECT_GT(current[0] + current[1], 0);
        } else {
            for (int f : c.fields) {
                current.push_back(pane->GetTickValue(c.kind, f, now, 0));
                compare.push_back(pane->GetTickValue(c.kind, f, then, 0));
            }
        }
        const char* tip = records[n].tip;
        EXPECT_EQ(TipLineValues(tip, c.order == 0 ? 1 : 2), current) << c.id << "\n" << tip;
        EXPECT_EQ(TipLineValues(tip, c.order == 0 ? 2 : 1), compare) << c.id << "\n" << tip;
    }
}

TEST_F(IndexBarPane, PictureWithLiveData) {
    CBarPaneWnd* pane = Make(
        [](CBarModeData& d) {
            d.SetBarIDs(Ids({1, 2, 3, 4, 5, 7, 9, 11, 12, 13, 209, 307}));
            d.SetSelectList(Ids({1, 2, 3, 4, 5, 7, 9, 11, 12, 13, 209, 307}));
        },
        560, 330);
    ASSERT_TRUE(pane);
    Run(30, 5);
    Paint(pane);
    for (const BarItemRecord& r : pane->GetItemRecords()) EXPECT_GT(r.rect.right, r.rect.left);
    SavePicture(pane->m_hWnd, "indexbar-pane.png");

    // printed, every bar is in the picture at its place
    ClientPicture picture(pane, RGB(1, 2, 3));
    pane->DrawContent(&picture.dc(), 1);
    const COLORREF back = GetColorSetOfWnd(pane)->GetColor(20);
    for (const BarItemRecord& r : pane->GetItemRecords()) {
        const COLORREF mid = picture.Pixel((r.rect.left + r.rect.right) / 2, (r.rect.top + r.rect.bottom) / 2);
        EXPECT_NE(mid, back);
        EXPECT_NE(mid, RGB(1, 2, 3));
    }
    const CRect& client = picture.client();
    EXPECT_EQ(picture.Pixel(client.right - 1, client.bottom - 1), back);
}

// The bar page: the default record, the refusals and what OK writes.
TEST_F(IndexBarPane, SheetBarPage) {
    CBarPaneWnd* pane = Make([](CBarModeData& d) {
        d.SetBarIDs(Ids({3, 550, 105, 11}));
        d.SetSelectList(Ids({3, 105, 999}));
    });
    ASSERT_TRUE(pane);
    RunSettings(pane, [&](CBarModeSheet& sheet, HWND h) {
        CBarItemPage& page = sheet.GetItemPage();
        ASSERT_TRUE(page.IsInitialized());
        SavePicture(h, "indexbar-sheet.png");
        CCheckListBox& chosen = page.GetChosen();
        ASSERT_EQ(chosen.GetCount(), 3);   // 550 lies in no category
        EXPECT_EQ(chosen.GetCheck(0), 1);
        EXPECT_EQ(chosen.GetCheck(1), 1);
        EXPECT_EQ(chosen.GetCheck(2), 0);
        // category 0 offers its thirteen bars less the two chosen
        EXPECT_EQ(page.GetAvailable().GetCount(), 11);
        page.GetCategory().SetCurSel(1);
        page.OnCategoryChanged();
        EXPECT_EQ(page.GetAvailable().GetCount(), 12);
        // removing a bar of category 0 while category 1 shows leaves the list
        chosen.SetCurSel(0);
        page.OnRemove();
        EXPECT_EQ(page.GetAvailable().GetCount(), 12);
        // nothing ticked: refused, BarID already written into the copy
        for (int i = 0; i < chosen.GetCount(); ++i) chosen.SetCheck(i, 0);
        EXPECT_FALSE(page.ApplyChanges());
        EXPECT_EQ(Vec(sheet.GetRecord().GetBarIDs()), (std::vector<UINT>{105, 11}));
        chosen.SetCheck(1, 1);
        win32ui::ClickDlgItem(h, IDOK);
    });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CStrUtil::LoadResourceString(43503).GetString());
    EXPECT_EQ(Vec(pane->GetBarModeData()->GetBarIDs()), (std::vector<UINT>{105, 11}));
    EXPECT_EQ(Vec(pane->GetBarModeData()->GetSelectList()), (std::vector<UINT>{11}));
    EXPECT_EQ(pane->GetItemRecords().size(), 1u);

    // An empty chosen list is refused first.
    messages.clear();
    RunSettings(pane, [&](CBarModeSheet& sheet, HWND) {
        CBarItemPage& page = sheet.GetItemPage();
        page.GetChosen().ResetContent();
        EXPECT_FALSE(page.ApplyChanges());
    });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CStrUtil::LoadResourceString(43502).GetString());
    EXPECT_EQ(Vec(pane->GetBarModeData()->GetSelectList()), (std::vector<UINT>{11}));
}

// The bar page's lists as the user drives them: the default record's one
// ticked bar, a double-click adding like the add button, the last available
// bar emptying the list, a bar of the shown category coming back on remove,
// and an operation without its selection refused with 43500.
TEST_F(IndexBarPane, SheetBarChooserButtons) {
    CBarPaneWnd* pane = Make();
    ASSERT_TRUE(pane);
    RunSettings(pane, [&](CBarModeSheet& sheet, HWND) {
        CBarItemPage& page = sheet.GetItemPage();
        ASSERT_TRUE(page.IsInitialized());
        CCheckListBox& chosen = page.GetChosen();
        CListBox& available = page.GetAvailable();
        ASSERT_EQ(chosen.GetCount(), 1);
        CString text;
        chosen.GetText(0, text);
        EXPECT_EQ(text, CStrUtil::LoadResourceString(43003));
        EXPECT_EQ(chosen.GetCheck(0), 1);
        EXPECT_EQ(available.GetCount(), 12);
        EXPECT_FALSE(page.GetDlgItem(1103)->IsWindowEnabled());
        EXPECT_FALSE(page.GetDlgItem(1104)->IsWindowEnabled());

        // A double-click adds after the chosen bar, ticked and chosen.
        available.SetCurSel(0);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(1225, LBN_DBLCLK), reinterpret_cast<LPARAM>(available.m_hWnd));
        ASSERT_EQ(chosen.GetCount(), 2);
        EXPECT_EQ(chosen.GetItemData(1), 1u);
        EXPECT_EQ(chosen.GetCheck(1), 1);
        EXPECT_EQ(chosen.GetCurSel(), 1);
        EXPECT_TRUE(page.GetDlgItem(1103)->IsWindowEnabled());
        EXPECT_FALSE(page.GetDlgItem(1104)->IsWindowEnabled());
        EXPECT_EQ(available.GetCurSel(), 0) << "the next bar takes the added one's place";

        // Every bar of the category: a bar whose text begins a chosen one
        // ("漲跌家數" of "漲跌家數成交量") counts as chosen and stays; adding
        // it again turns add off and changes nothing.
        for (int left = available.GetCount(); left > 0; --left) {
            available.SetCurSel(left - 1);
            page.OnAdd();
        }
        EXPECT_EQ(chosen.GetCount(), 12);
        ASSERT_EQ(available.GetCount(), 1);
        EXPECT_EQ(available.GetItemData(0), 11u);
        ASSERT_TRUE(page.GetDlgItem(1101)->IsWindowEnabled());
        win32ui::ClickDlgItem(page.m_hWnd, 1101);
        EXPECT_EQ(chosen.GetCount(), 12);
        EXPECT_FALSE(page.GetDlgItem(1101)->IsWindowEnabled());
        EXPECT_TRUE(messages.empty());
        // Without a selection add is refused.
        available.SetCurSel(-1);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(1225, LBN_DBLCLK), reinterpret_cast<LPARAM>(available.m_hWnd));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], CStrUtil::LoadResourceString(43500).GetString());

        // Removing a bar of the shown category puts it back on offer.
        chosen.SetCurSel(0);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(1226, LBN_SELCHANGE), reinterpret_cast<LPARAM>(chosen.m_hWnd));
        win32ui::ClickDlgItem(page.m_hWnd, 1102);
        EXPECT_EQ(chosen.GetCount(), 11);
        ASSERT_EQ(available.GetCount(), 2);
        EXPECT_EQ(available.GetItemData(0), 3u);
        EXPECT_EQ(available.GetCurSel(), 0);
        EXPECT_TRUE(page.GetDlgItem(1101)->IsWindowEnabled());
        EXPECT_EQ(chosen.GetCurSel(), 0);
        EXPECT_FALSE(page.GetDlgItem(1103)->IsWindowEnabled());

        // Moving the last bar down changes nothing; up swaps it with its tick.
        const int last = chosen.GetCount() - 1;
        chosen.SetCheck(last, 0);
        chosen.SetCurSel(last);
        page.OnMoveDown();
        EXPECT_EQ(chosen.GetCurSel(), last);
        const DWORD_PTR moving = chosen.GetItemData(last);
        page.OnMoveUp();
        EXPECT_EQ(chosen.GetItemData(last - 1), moving);
        EXPECT_EQ(chosen.GetCheck(last - 1), 0);
        EXPECT_EQ(chosen.GetCheck(last), 1);
        EXPECT_EQ(chosen.GetCurSel(), last - 1);
    });
}

// An index bar pane whose menu gets a page-editing command (a new tab in the
// area, 6124) just before the simplified interface's trim, to show that the
// trim runs on the menu that is shown.
class CTrimProbeBarPane : public CBarPaneWnd {
    DECLARE_DYNCREATE(CTrimProbeBarPane)
public:
    void TrimMenuForSimpleMode(CMenu* menu) override {
        if (menu) menu->AppendMenu(MF_STRING, 6124, "tab");
        CBarPaneWnd::TrimMenuForSimpleMode(menu);
    }
};
IMPLEMENT_DYNCREATE(CTrimProbeBarPane, CBarPaneWnd)

// The menu commands that reach the frame manager's window.
std::vector<UINT>* g_hostCommands = nullptr;
WNDPROC g_hostProc = nullptr;
LRESULT CALLBACK RecordHostCommand(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && lp == 0 && g_hostCommands) g_hostCommands->push_back(LOWORD(wp));
    return ::CallWindowProc(g_hostProc, h, msg, wp, lp);
}

// A command chosen in the pane's menu runs in the pane when the pane takes it
// (the title switch) and goes to the frame that holds the pane otherwise (the
// area's new tab); in the simplified interface the menu loses the
// page-editing commands.
TEST_F(IndexBarPane, MenuCommandsThePaneDoesNotTakeGoToItsFrame) {
    CPaneFrame::SetPaneClassOf(2, RUNTIME_CLASS(CTrimProbeBarPane));
    CBarPaneWnd* pane = Make();
    CPaneFrame::SetPaneClassOf(2, nullptr);
    ASSERT_TRUE(dynamic_cast<CTrimProbeBarPane*>(pane));
    auto* host = dynamic_cast<CFrameMgr*>(CWnd::FromHandle(hostHwnd));
    ASSERT_TRUE(host);
    // The frame manager is found as the application's main window.
    std::unique_ptr<CWinApp> ownApp;
    if (!AfxGetApp()) ownApp = std::make_unique<CWinApp>();
    CWinApp* app = AfxGetApp();
    ASSERT_TRUE(app);
    CWnd* savedMain = app->m_pMainWnd;
    app->m_pMainWnd = host;
    std::vector<UINT> reached;
    g_hostCommands = &reached;
    g_hostProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hostHwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordHostCommand)));

    struct Case {
        int simple;
        UINT chosen;
        int showTitle;                 // afterwards
        std::vector<UINT> reached;     // by the frame
        bool copyOffered;
    } const cases[] = {
        {0, 7502, 0, {}, true},
        {0, 6124, 0, {6124}, true},
        {1, 7502, 1, {}, false},
        {1, 6124, 1, {}, false},   // not offered: nothing chosen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "simple " << c.simple << " chosen " << c.chosen);
        host->SetSimpleMode(c.simple);
        reached.clear();
        bool copyOffered = false;
        xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
            copyOffered = popup->FindControl(6124) != nullptr;
            return static_cast<int>(c.chosen);
        });
        CRect r;
        pane->GetWindowRect(&r);
        pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(r.left + 5, r.top + 5));
        xtpkit::SetPopupBarResponder(nullptr);
        EXPECT_EQ(copyOffered, c.copyOffered);
        EXPECT_EQ(reached, c.reached);
        EXPECT_EQ(pane->GetBarModeData()->GetShowTitle(), c.showTitle);
    }
    // Nothing chosen, nothing run.
    reached.clear();
    pane->RunMenuCommand(0);
    EXPECT_TRUE(reached.empty());

    host->SetSimpleMode(0);
    ::SetWindowLongPtr(hostHwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_hostProc));
    g_hostCommands = nullptr;
    app->m_pMainWnd = savedMain;
}

} // namespace
