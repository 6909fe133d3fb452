// The sector pane's bar chart drawn at the widths a user gives the pane: the
// names below the bars in one row, two staggered rows, then shortened to two
// and one characters, then left out; the underline of the hovered name; and
// the tips the tool-tip control asks for.
#include "panes/sector/sectorchartwnd.h"
#include "panes/sector/sectormodedata.h"
#include "panes/sector/sectorpanewnd.h"

#include "common/base/threadtooltip.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "pane_fixtures.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "win32/commctrl.h"
#include "win32/tooltip.h"
#include "win32/wndtest.h"
#include "sector_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class SectorBarChart : public sorvik::test::PaneFrameFixture {
protected:
    SectorBarChart() : PaneFrameFixture({.afterConnect = false}) {}
    CSectorPaneWnd* MakePane(int width, int height) {
        auto* data = NewSectorSettings();
        return PaneFrameFixture::MakePane<CSectorPaneWnd>(9, data, width, height, "sector pane");
    }
    // Draws the chart at its size into a memory DC, as the pane prints it.
    static void Draw(CSectorBarChartWnd& chart, CMemDC& mem, CDC** out) {
        CRect client;
        chart.GetClientRect(&client);
        CDC* dc = mem.GetDC(client.Width(), client.Height());
        ASSERT_NE(dc, nullptr);
        chart.DrawTo(dc);
        *out = dc;
    }
    // The text font's average character width and the height of a label row.
    static void Metrics(CSectorPaneWnd* pane, CDC* dc, int* cw, int* row) {
        CFontRef* font = pane->GetSettings()->GetFont(0);
        ASSERT_NE(font, nullptr);
        CFont* old = dc->SelectObject(font->GetFont());
        TEXTMETRIC tm{};
        dc->GetTextMetrics(&tm);
        dc->SelectObject(old);
        *cw = static_cast<int>(tm.tmAveCharWidth);
        *row = font->CalcTextSizeCached(dc, CString("國")).cy + 6;
    }
    static std::vector<CRect> Labels(CSectorPaneWnd* pane) {
        std::vector<CRect> labels;
        for (int i = 0; i < pane->GetSectorCount(); ++i)
            labels.emplace_back(pane->GetBarChart().GetLabelRect(i));
        return labels;
    }
};

// Narrowing the pane: names in two staggered rows, then two characters, then
// one, then none, when the chart area takes back the second row. No two
// names ever overlap and each sits centred on its slot.
TEST_F(SectorBarChart, NarrowerChartsShortenTheNamesThenLeaveThemOut) {
    CSectorPaneWnd* pane = MakePane(760, 520);
    ASSERT_NE(pane, nullptr);
    Run(5);
    CSectorBarChartWnd& chart = pane->GetBarChart();
    const int n = pane->GetSectorCount();
    ASSERT_GE(n, 15);
    CRect client;
    chart.GetClientRect(&client);
    const int height = client.Height();

    struct Seen {
        int width;
        int widest;  // the widest name drawn, 0 for none
        int slotBottom;
    };
    std::vector<Seen> seen;
    int cw = 0;
    int row = 0;
    for (int width : {1600, 760, 420, 260, 120}) {
        SCOPED_TRACE(width);
        chart.MoveWindow(0, 0, width, height);
        CMemDC mem;
        CDC* dc = nullptr;
        Draw(chart, mem, &dc);
        ASSERT_NE(dc, nullptr);
        Metrics(pane, dc, &cw, &row);
        const std::vector<CRect> labels = Labels(pane);
        int widest = 0;
        for (int i = 0; i < n; ++i) {
            const CRect& a = labels[static_cast<size_t>(i)];
            if (a.IsRectEmpty())
                continue;
            widest = std::max(widest, a.Width());
            RECT slot;
            chart.GetSlotRect(i, &slot);
            EXPECT_LE(std::abs((a.left + a.right) / 2 - (slot.left + (slot.right - slot.left) / 2)), 1) << i;
            for (int j = 0; j < i; ++j) {
                CRect meet;
                EXPECT_FALSE(meet.IntersectRect(&a, &labels[static_cast<size_t>(j)])) << i << " over " << j;
            }
        }
        RECT slot;
        chart.GetSlotRect(0, &slot);
        seen.push_back({width, widest, slot.bottom});
    }
    // Wide: one row of full names; the area ends one row above the bottom.
    EXPECT_EQ(seen[0].slotBottom, height - row);
    EXPECT_GT(seen[0].widest, 4 * cw);
    // Two rows of full names, then of shorter ones.
    EXPECT_EQ(seen[1].slotBottom, height - 2 * row);
    EXPECT_EQ(seen[1].widest, seen[0].widest);
    EXPECT_EQ(seen[2].slotBottom, height - 2 * row);
    EXPECT_LE(seen[2].widest, 4 * cw + 2);
    EXPECT_EQ(seen[3].slotBottom, height - 2 * row);
    EXPECT_LE(seen[3].widest, 2 * cw + 2);
    EXPECT_GT(seen[3].widest, 0);
    // No length fits: no names, one row reserved.
    EXPECT_EQ(seen[4].widest, 0);
    EXPECT_EQ(seen[4].slotBottom, height - row);

    chart.MoveWindow(0, 0, 420, height);
    sorvik::test::PaneFrameFixture::SavePicture(chart.m_hWnd, "sector-chart-short-names.png");
}

// The hovered name is underlined across its double-byte length about its
// centre, in its own colour, two pixels above its bottom; moving off the
// names takes the underline away at once.
TEST_F(SectorBarChart, TheHoveredNameIsUnderlinedAboutItsCentre) {
    CSectorPaneWnd* pane = MakePane(1200, 520);
    ASSERT_NE(pane, nullptr);
    Run(5);
    CSectorBarChartWnd& chart = pane->GetBarChart();
    CMemDC mem;
    CDC* dc = nullptr;
    Draw(chart, mem, &dc);
    ASSERT_NE(dc, nullptr);
    int cw = 0;
    int row = 0;
    Metrics(pane, dc, &cw, &row);
    const CRect label = chart.GetLabelRect(1);
    ASSERT_FALSE(label.IsRectEmpty());
    const CPoint centre = label.CenterPoint();
    chart.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
    ASSERT_TRUE(chart.IsHovering());
    Draw(chart, mem, &dc);

    CString id;
    pane->GetSectorID(1, id);
    const COLORREF colour = GetSymbolNameColor(id, scheme.get());
    const CString name = pane->GetSectorName(1);
    int bytes = 0;
    for (const char* s = name.GetString(); *s; ++s)
        bytes += static_cast<unsigned char>(*s) < 0x80 ? 1 : (static_cast<unsigned char>(*s) & 0xC0) != 0x80 ? 2 : 0;
    const int k = bytes / 2 * cw;
    RECT slot;
    chart.GetSlotRect(1, &slot);
    const int middle = slot.left + (slot.right - slot.left) / 2;
    const int y = label.bottom - 2;
    std::vector<int> marked;
    for (int x = label.left - 8; x < label.right + 8; ++x)
        if (dc->GetPixel(x, y) == colour)
            marked.push_back(x);
    ASSERT_EQ(static_cast<int>(marked.size()), 2 * k) << name.GetString();
    EXPECT_EQ(marked.front(), middle - k);
    EXPECT_EQ(marked.back(), middle + k - 1);
    sorvik::test::PaneFrameFixture::SavePicture(chart.m_hWnd, "sector-chart-hover.png");

    chart.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, label.top - 20));
    EXPECT_FALSE(chart.IsHovering());
    Draw(chart, mem, &dc);
    int left = 0;
    for (int x = label.left - 8; x < label.right + 8; ++x)
        left += dc->GetPixel(x, y) == colour;
    EXPECT_EQ(left, 0);
}

// A right-click on a name opens the sector's menu below the name, with the
// sector as the menu's symbol; a right-click beside the names opens the
// pane's own menu.
TEST_F(SectorBarChart, RightClickOnANameOpensItsSectorsMenu) {
    CSectorPaneWnd* pane = MakePane(1200, 520);
    ASSERT_NE(pane, nullptr);
    Run(5);
    CSectorBarChartWnd& chart = pane->GetBarChart();
    CMemDC mem;
    CDC* dc = nullptr;
    Draw(chart, mem, &dc);
    ASSERT_NE(dc, nullptr);
    const CRect label = chart.GetLabelRect(3);
    ASSERT_FALSE(label.IsRectEmpty());
    int menus = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        ++menus;
        return 0;
    });
    CPoint onName = label.CenterPoint();
    chart.ClientToScreen(&onName);
    chart.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(chart.m_hWnd), MAKELPARAM(onName.x, onName.y));
    EXPECT_EQ(menus, 1);
    CString id;
    pane->GetSectorID(3, id);
    EXPECT_EQ(pane->GetMenuSymbol(), id);

    CPoint beside(label.left, 2);
    chart.ClientToScreen(&beside);
    chart.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(chart.m_hWnd), MAKELPARAM(beside.x, beside.y));
    EXPECT_EQ(menus, 2);
    xtpkit::SetPopupBarResponder(nullptr);
}

// The tip control is told to break the text only at its line breaks; the
// narrow request gets at most 79 bytes, never half a character, the wide one
// the same text.
TEST_F(SectorBarChart, TipsWidenTheirControlAndFitTheBuffer) {
    CSectorPaneWnd* pane = MakePane(760, 520);
    ASSERT_NE(pane, nullptr);
    Run(5);
    CSectorBarChartWnd& chart = pane->GetBarChart();
    // The thread's tip control comes with the first pointer move over a
    // window with tips.
    ::ShowWindow(hostHwnd, SW_SHOW);
    win32ui::PumpPendingMessages();
    RECT slot;
    chart.GetSlotRect(2, &slot);
    win32ui::SimulateMouse(chart.m_hWnd, WM_MOUSEMOVE, (slot.left + slot.right) / 2, (slot.top + slot.bottom) / 2);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return GetThreadToolTip() != nullptr; }, 5000));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&chart));
    tip.SetMaxTipWidth(200);

    struct Case {
        int type;
        UINT label;
    } cases[] = {{1, 40306}, {2, 40308}, {3, 40310}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        pane->GetSettings()->SetType(c.type);
        chart.Refresh();
        const CString expected = chart.GetTipText(2);
        CString label = CStrUtil::LoadResourceString(c.label);
        EXPECT_NE(expected.Find(label.Left(label.GetLength() - 1) + " "), -1) << expected.GetString();
        EXPECT_NE(expected.Find(pane->GetSectorName(2)), -1);

        NMTTDISPINFOA narrow{};
        narrow.hdr = {tip.m_hWnd, 2, static_cast<UINT>(TTN_NEEDTEXTA)};
        chart.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&narrow));
        EXPECT_EQ(tip.GetMaxTipWidth(), 32767);
        const std::string got(narrow.szText);
        const std::string whole(expected.GetString());
        ASSERT_LE(got.size(), 79u);
        EXPECT_EQ(whole.compare(0, got.size(), got), 0);
        if (whole.size() > 79) {
            EXPECT_NE(static_cast<unsigned char>(whole[got.size()]) & 0xC0, 0x80) << "cut inside a character";
        } else {
            EXPECT_EQ(got, whole);
        }

        NMTTDISPINFOW wide{};
        wide.hdr = {tip.m_hWnd, 2, static_cast<UINT>(TTN_NEEDTEXTW)};
        tip.SetMaxTipWidth(200);
        chart.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide));
        EXPECT_EQ(tip.GetMaxTipWidth(), 32767);
        EXPECT_NE(wide.szText[0], 0);
    }
    // A type beyond the three has no tip.
    pane->GetSettings()->SetType(4);
    EXPECT_TRUE(chart.GetTipText(2).IsEmpty());

    // Without the thread's tip control a request is given up: nothing filled.
    pane->GetSettings()->SetType(1);
    chart.Refresh();
    ::DestroyWindow(GetThreadToolTip());
    ASSERT_EQ(GetThreadToolTip(), nullptr);
    tip.SetMaxTipWidth(200);
    NMTTDISPINFOA none{};
    none.hdr = {tip.m_hWnd, 2, static_cast<UINT>(TTN_NEEDTEXTA)};
    chart.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&none));
    EXPECT_EQ(none.szText[0], '\0');
    EXPECT_EQ(tip.GetMaxTipWidth(), 200);
    tip.DestroyWindow();
    ::ShowWindow(hostHwnd, SW_HIDE);
}

// Resting the pointer on a bar shows its tip in two lines: the sector's
// name, then the value type and the value.
TEST_F(SectorBarChart, TheTipShowsWhenThePointerRestsOnABar) {
    CSectorPaneWnd* pane = MakePane(760, 520);
    ASSERT_NE(pane, nullptr);
    Run(5);
    ::ShowWindow(hostHwnd, SW_SHOW);
    win32ui::PumpPendingMessages();
    CSectorBarChartWnd& chart = pane->GetBarChart();
    chart.Invalidate();
    chart.UpdateWindow();
    RECT slot;
    chart.GetSlotRect(4, &slot);
    ASSERT_FALSE(::IsRectEmpty(&slot));
    const CPoint at((slot.left + slot.right) / 2, (slot.top + slot.bottom) / 2);
    win32ui::SimulateMouse(chart.m_hWnd, WM_MOUSEMOVE, at.x, at.y);
    win32ui::SimulateMouse(chart.m_hWnd, WM_MOUSEMOVE, at.x + 1, at.y);
    HWND tip = nullptr;
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] {
        tip = GetThreadToolTip();
        return tip && ::IsWindowVisible(tip);
    }, 5000));
    EXPECT_EQ(::SendMessage(tip, TTM_GETMAXTIPWIDTH, 0, 0), 32767);
    TOOLINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::SendMessage(tip, TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(info.uId, 4u);
    CRect tipRect;
    ::GetWindowRect(tip, &tipRect);
    EXPECT_GT(tipRect.Height(), 2 * 12) << "two lines";
    for (const char* name : {"SORVIK_PICS_DIR", "SORVIK_PICS"})
        if (const char* dir = std::getenv(name); dir && *dir) {
            win32ui::RenderWindowToPng(tip, (std::string(dir) + "/sector-chart-tip.png").c_str());
            break;
        }
    ::ShowWindow(hostHwnd, SW_HIDE);
}

// With every value 0 the range stays 0 to 0 and the axis runs from -5.0 to
// 5.0; the widest of those texts, ending six pixels left of the chart area,
// stays clear of the vertical caption.
TEST_F(SectorBarChart, AnAllZeroAxisKeepsItsTextsClearOfTheCaption) {
    CSectorPaneWnd* pane = MakePane(760, 520);
    ASSERT_NE(pane, nullptr);
    Run(5);
    CSectorBarChartWnd& chart = pane->GetBarChart();
    chart.MoveWindow(0, 0, 700, 400);
    chart.Reset();
    CClientDC window(&chart);
    CDC target;
    ASSERT_TRUE(target.CreateCompatibleDC(&window));
    CBitmap bits;
    ASSERT_TRUE(bits.CreateCompatibleBitmap(&window, 700, 400));
    CBitmap* old = target.SelectObject(&bits);
    chart.DrawTo(&target);
    EXPECT_EQ(chart.GetRangeMax(), 0);
    EXPECT_EQ(chart.GetRangeMin(), 0);
    int cw = 0;
    int row = 0;
    Metrics(pane, &target, &cw, &row);
    CFontRef* digits = pane->GetSettings()->GetSmallerFont(1);
    ASSERT_NE(digits, nullptr);
    CFont* before = target.SelectObject(digits->GetFont());
    const int widest = std::max(target.GetTextExtent(CString("-5.0")).cx, target.GetTextExtent(CString("5.0")).cx);
    target.SelectObject(before);
    RECT slot;
    chart.GetSlotRect(0, &slot);
    ASSERT_FALSE(::IsRectEmpty(&slot));
    const int areaLeft = slot.left - 1;
    EXPECT_GE(areaLeft - 6 - widest, 2 * cw + 5) << "axis texts run into the caption";
    target.SelectObject(old);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir)
        EXPECT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(bits.GetSafeHandle()),
                                             (std::string(dir) + "/sector-chart-zero.png").c_str()));
}

} // namespace
