// The sector pane's right-hand column: a page whose settings switch it on
// shows the index windows and the scatter chart beside the left column, the
// pane's menu switches them and the page keeps the switches, the splitter
// bars move the windows' borders and keep their places in the settings, the
// column gets the pane's notifications, and a sector row's menu carries the
// main frame's commands before the pane's own.
#include "panes/sector/sectormodedata.h"
#include "panes/sector/sectorpanewnd.h"
#include "panes/sector/sectorsheet.h"

#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "msxml/com.h"
#include "ridaravir/drawfunc.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"
#include "pane_fixtures.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"
#include "sector_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class SectorColumn : public sorvik::test::PaneFrameFixture {
protected:
    SectorColumn() : PaneFrameFixture({.afterConnect = false}) {}
    CSectorPaneWnd* MakePane(int idxInfo, int scatter, int width = 980, int height = 600) {
        auto* data = NewSectorSettings();
        data->SetActiveSymbolID(0, "TSE23.TW");
        data->SetShowIdxInfo(idxInfo);
        data->SetShowScatter(scatter);
        return PaneFrameFixture::MakePane<CSectorPaneWnd>(9, data, width, height, "sector pane");
    }
    static CRect ChildRect(CSectorPaneWnd* pane, CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        pane->ScreenToClient(&r);
        return r;
    }
    static std::string Saved(CSectorModeData& data, const char* key) {
        CXmlDoc doc;
        EXPECT_TRUE(doc.LoadString("<Mode/>"));
        IAttrSetPtr set;
        set.Attach(CXmlAttrSet::Create(doc.GetRoot(), TRUE));
        EXPECT_TRUE(data.Save(set, 116));
        const std::string xml = set->GetXml().GetString();
        const std::string mark = std::string(" ") + key + "=\"";
        const size_t at = xml.find(mark);
        if (at == std::string::npos)
            return "<none>";
        const size_t start = at + mark.size();
        return xml.substr(start, xml.find('"', start) - start);
    }
    static void Drag(CSectorPaneWnd* pane, CPoint from, CPoint to) {
        pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        pane->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }
};

TEST_F(SectorColumn, APageWithTheSwitchesShowsTheColumnBesideTheList) {
    CSectorPaneWnd* pane = MakePane(1, 1);
    ASSERT_NE(pane, nullptr);
    Run(20);
    CRect client;
    pane->GetClientRect(&client);
    EXPECT_TRUE(pane->IsIdxInfoShown());
    EXPECT_TRUE(pane->IsScatterShown());
    const CRect bar = pane->GetSplitterRect(0);
    ASSERT_FALSE(bar.IsRectEmpty());
    EXPECT_EQ(bar.Width(), CSectorPaneWnd::kSplitterWidth);
    EXPECT_NEAR(bar.left, client.Width() * 3 / 5, 2);  // the list keeps three fifths at first
    const CRect list = ChildRect(pane, pane->GetMemberList());
    const CRect tabs = ChildRect(pane, pane->GetTabCtrl());
    const CRect upper = ChildRect(pane, pane->GetIdxInfoFI());
    const CRect lower = ChildRect(pane, pane->GetIdxInfo());
    const CRect scatter = ChildRect(pane, pane->GetScatterChart());
    // The left column ends at the bar, the column's windows start after it.
    EXPECT_EQ(list.right, bar.left);
    EXPECT_EQ(tabs.right, bar.left);
    for (const CRect& r : {upper, lower, scatter}) {
        EXPECT_EQ(r.left, bar.right);
        EXPECT_EQ(r.right, client.right);
    }
    // Upper over lower over the chart, a bar between each, no overlap.
    EXPECT_EQ(upper.top, 0);
    EXPECT_EQ(lower.top, upper.bottom + CSectorPaneWnd::kSplitterWidth);
    EXPECT_EQ(pane->GetSplitterRect(1).top, upper.bottom);
    EXPECT_EQ(scatter.top, lower.bottom + CSectorPaneWnd::kSplitterWidth);
    EXPECT_EQ(pane->GetSplitterRect(2).top, lower.bottom);
    EXPECT_EQ(scatter.bottom, client.bottom);
    for (CWnd* wnd : {static_cast<CWnd*>(&pane->GetIdxInfoFI()), static_cast<CWnd*>(&pane->GetIdxInfo()),
                      static_cast<CWnd*>(&pane->GetScatterChart())})
        EXPECT_TRUE(wnd->IsWindowVisible());
    // The upper window lists the current sector's members, live.
    EXPECT_TRUE(pane->GetIdxInfoFI().IsReady());
    EXPECT_FALSE(pane->GetIdxInfoFI().GetMemberIds().empty());
    EXPECT_GT(pane->GetScatterChart().GetMemberCount(), 0);
    PaneFrameFixture::SavePicture(pane->m_hWnd, "sector-column.png");

    // Printing draws the column at its place too.
    CMemDC mem;
    CDC* dc = mem.GetDC(client.Width(), client.Height());
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(&client, RGB(1, 2, 3));
    pane->DrawContent(dc, 100);
    for (const CRect& r : {upper, scatter}) {
        int drawn = 0;
        for (int y = r.top; y < r.bottom; y += 3)
            for (int x = r.left; x < r.right; x += 3)
                drawn += dc->GetPixel(x, y) != RGB(1, 2, 3);
        EXPECT_GT(drawn, (r.Width() / 3) * (r.Height() / 3) / 2);
    }
}

TEST_F(SectorColumn, OnlyTheChosenWindowsShowAndWithoutTheKeysThePaneLooksAsBefore) {
    CSectorPaneWnd* pane = MakePane(0, 0);
    ASSERT_NE(pane, nullptr);
    CRect client;
    pane->GetClientRect(&client);
    struct Case {
        UINT command;  // 0: as made
        bool upper, chart;
    };
    const Case cases[] = {{0, false, false},
                          {CSectorPaneWnd::kCmdShowIdxInfo, true, false},
                          {CSectorPaneWnd::kCmdShowScatter, true, true},
                          {CSectorPaneWnd::kCmdShowIdxInfo, false, true},
                          {CSectorPaneWnd::kCmdShowScatter, false, false}};
    for (const Case& c : cases) {
        if (c.command)
            pane->SendMessage(WM_COMMAND, c.command, 0);
        const std::string at = "after " + std::to_string(c.command);
        EXPECT_EQ(pane->GetIdxInfoFI().IsWindowVisible() != FALSE, c.upper) << at;
        EXPECT_EQ(pane->GetIdxInfo().IsWindowVisible() != FALSE, c.upper) << at;
        EXPECT_EQ(pane->GetScatterChart().IsWindowVisible() != FALSE, c.chart) << at;
        const CRect list = ChildRect(pane, pane->GetMemberList());
        if (!c.upper && !c.chart) {
            EXPECT_EQ(list.right, client.right) << at;
            EXPECT_TRUE(pane->GetSplitterRect(0).IsRectEmpty()) << at;
            EXPECT_FALSE(pane->GetIdxInfoFI().IsReady()) << at;  // no calls made only with the switch
        } else if (!c.chart) {
            // The two index windows share the full height.
            EXPECT_EQ(ChildRect(pane, pane->GetIdxInfo()).bottom, client.bottom) << at;
            EXPECT_TRUE(pane->GetSplitterRect(2).IsRectEmpty()) << at;
        } else if (!c.upper) {
            EXPECT_EQ(ChildRect(pane, pane->GetScatterChart()).top, 0) << at;
            EXPECT_EQ(ChildRect(pane, pane->GetScatterChart()).bottom, client.bottom) << at;
        }
        if (c.upper || c.chart)
            EXPECT_EQ(list.right, pane->GetSplitterRect(0).left) << at;
        Run(2);
        const std::string picture = std::string("sector-column-") + (c.upper ? "i" : "") + (c.chart ? "s" : "") + ".png";
        PaneFrameFixture::SavePicture(pane->m_hWnd, picture.c_str());
    }
    EXPECT_EQ(Saved(*pane->GetSettings(), "ShowIdxInfo"), "<none>");
    EXPECT_EQ(Saved(*pane->GetSettings(), "ShowScatter"), "<none>");
}

TEST_F(SectorColumn, TheMenuSwitchesTheColumnAndThePageSavesIt) {
    CSectorPaneWnd* pane = MakePane(0, 0);
    ASSERT_NE(pane, nullptr);
    CSectorModeData* settings = pane->GetSettings();
    EXPECT_EQ(Saved(*settings, "ShowIdxInfo"), "<none>");
    std::vector<int> ids;
    int checkedIdx = -1;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ids.clear();
        for (int i = 0; i < popup->GetControlCount(); ++i) {
            ids.push_back(popup->GetControl(i)->GetID());
            if (popup->GetControl(i)->GetID() == CSectorPaneWnd::kCmdShowIdxInfo)
                checkedIdx = popup->GetControl(i)->GetChecked() ? 1 : 0;
        }
        return static_cast<int>(CSectorPaneWnd::kCmdShowIdxInfo);
    });
    CRect r;
    pane->GetWindowRect(&r);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(r.left + 5, r.top + 5));
    EXPECT_NE(std::find(ids.begin(), ids.end(), 7504), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 7507), ids.end());
    EXPECT_EQ(checkedIdx, 0);
    EXPECT_EQ(settings->GetShowIdxInfo(), 1);
    EXPECT_TRUE(pane->GetIdxInfoFI().IsWindowVisible());
    EXPECT_TRUE(pane->GetIdxInfoFI().IsReady());
    EXPECT_FALSE(pane->GetScatterChart().IsWindowVisible());
    EXPECT_EQ(Saved(*settings, "ShowIdxInfo"), "1");
    EXPECT_EQ(sorvik::test::AskState(pane, CSectorPaneWnd::kCmdShowIdxInfo).checked, 1);
    EXPECT_EQ(sorvik::test::AskState(pane, CSectorPaneWnd::kCmdShowScatter).checked, 0);
    // Again: checked now, and off it goes; the key is dropped from the page.
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(r.left + 5, r.top + 5));
    EXPECT_EQ(checkedIdx, 1);
    EXPECT_EQ(settings->GetShowIdxInfo(), 0);
    EXPECT_FALSE(pane->GetIdxInfoFI().IsWindowVisible());
    EXPECT_FALSE(pane->GetIdxInfoFI().IsReady());
    EXPECT_EQ(Saved(*settings, "ShowIdxInfo"), "<none>");
    xtpkit::SetPopupBarResponder(nullptr);
    // The chart's switch.
    pane->SendMessage(WM_COMMAND, CSectorPaneWnd::kCmdShowScatter, 0);
    EXPECT_EQ(settings->GetShowScatter(), 1);
    EXPECT_TRUE(pane->GetScatterChart().IsWindowVisible());
    EXPECT_EQ(Saved(*settings, "ShowScatter"), "1");
}

TEST_F(SectorColumn, SplitterBarsMoveTheBordersAndTheSettingsKeepThem) {
    CSectorPaneWnd* pane = MakePane(1, 1);
    ASSERT_NE(pane, nullptr);
    CRect client;
    pane->GetClientRect(&client);
    const CRect bar = pane->GetSplitterRect(0);
    const CPoint from = bar.CenterPoint();
    // While pressed and moved the children skip painting.
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    EXPECT_FALSE(pane->IsSplitterDragging());
    pane->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 100, from.y));
    EXPECT_TRUE(pane->IsSplitterDragging());
    pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x + 100, from.y));
    EXPECT_FALSE(pane->IsSplitterDragging());
    EXPECT_NEAR(pane->GetSplitterRect(0).CenterPoint().x, from.x + 100, 1);
    EXPECT_EQ(ChildRect(pane, pane->GetMemberList()).right, pane->GetSplitterRect(0).left);
    const CUIntArray& stored = pane->GetSettings()->GetSeparateRate();
    ASSERT_GE(stored.GetSize(), 6);
    EXPECT_EQ(static_cast<int>(stored[0]), pane->GetSplitterRect(0).left + 1);
    EXPECT_EQ(static_cast<int>(stored[1]), client.Width());

    // The bar between the index windows.
    const CRect between = pane->GetSplitterRect(1);
    Drag(pane, between.CenterPoint(), between.CenterPoint() + CPoint(0, -40));
    EXPECT_NEAR(pane->GetSplitterRect(1).top, between.top - 40, 1);
    EXPECT_EQ(ChildRect(pane, pane->GetIdxInfoFI()).bottom, pane->GetSplitterRect(1).top);
    const UINT leftSaved = pane->GetSettings()->GetSeparateRate()[0];

    // A click elsewhere drags nothing.
    Drag(pane, CPoint(5, 5), CPoint(60, 60));
    EXPECT_EQ(pane->GetSettings()->GetSeparateRate()[0], leftSaved);
}

TEST_F(SectorColumn, APageWithStoredPlacesLaysTheColumnOutThere) {
    auto* data = new CSectorModeData;
    data->SetInit(1);
    data->SetFontSize(14);
    data->SetGroupIdx("1");
    data->SetGroupSubIdx("1,1");
    data->SetLayout(2);
    data->SetShowIdxInfo(1);
    CUIntArray places;
    for (UINT v : {601u, 1000u, 201u, 502u})
        places.Add(v);
    data->SetSeparateRate(places);
    CSectorPaneWnd* pane = PaneFrameFixture::MakePane<CSectorPaneWnd>(9, data, 800, 500, "sector pane");
    ASSERT_NE(pane, nullptr);
    CRect client;
    pane->GetClientRect(&client);
    EXPECT_NEAR(pane->GetSplitterRect(0).left, client.Width() * 6 / 10, 1);
    const int room = client.Height() - CSectorPaneWnd::kSplitterWidth;
    EXPECT_NEAR(pane->GetSplitterRect(1).top, room * 2 / 5, 1);
}

TEST_F(SectorColumn, KeysGoToTheColumnWindowClickedLast) {
    CSectorPaneWnd* pane = MakePane(1, 0);
    ASSERT_NE(pane, nullptr);
    Run(10);
    EXPECT_EQ(pane->GetKeyTarget(), nullptr);
    CSectorIdxListWnd& rows = pane->GetIdxInfoFI().GetList();
    MSG click{rows.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 30), 0, {}};
    pane->PreTranslateMessage(&click);
    EXPECT_EQ(pane->GetKeyTarget(), &pane->GetIdxInfoFI());
    const int typeBefore = pane->GetSettings()->GetType();
    pane->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(pane->GetSettings()->GetType(), typeBefore);  // the window took the key
    MSG elsewhere{pane->GetMemberList().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 30), 0, {}};
    pane->PreTranslateMessage(&elsewhere);
    EXPECT_EQ(pane->GetKeyTarget(), nullptr);
    pane->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_NE(pane->GetSettings()->GetType(), typeBefore);
}

TEST_F(SectorColumn, AnotherSectorReloadsTheColumn) {
    CSectorPaneWnd* pane = MakePane(1, 1);
    ASSERT_NE(pane, nullptr);
    Run(10);
    const std::vector<CString> before = pane->GetIdxInfoFI().GetMemberIds();
    CString other;
    for (int i = 0; i < pane->GetSectorCount(); ++i) {
        CString id;
        pane->GetSectorID(i, id);
        if (id.CompareNoCase("TSE23.TW") != 0 && id.CompareNoCase("TSE.TW") != 0) {
            other = id;
            break;
        }
    }
    ASSERT_FALSE(other.IsEmpty());
    pane->SelectSector(other);
    EXPECT_EQ(pane->GetSettings()->GetActiveSymbolID(0), other);
    EXPECT_NE(pane->GetIdxInfoFI().GetMemberIds(), before);
}

TEST_F(SectorColumn, ARowMenuCarriesTheMainFramesCommandsThenThePanes) {
    CSectorPaneWnd* pane = MakePane(0, 0);
    ASSERT_NE(pane, nullptr);
    std::vector<int> ids;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ids.clear();
        for (int i = 0; i < popup->GetControlCount(); ++i) ids.push_back(popup->GetControl(i)->GetID());
        return 0;
    });
    CRect r;
    pane->GetWindowRect(&r);
    RECT cell{0, 20, 80, 40};
    pane->ShowRowMenu(&pane->GetMemberList(), CPoint(r.left + 5, r.top + 30), 1, 0, cell);
    xtpkit::SetPopupBarResponder(nullptr);
    // No main frame here: the pane's own items, add to a list first.
    EXPECT_EQ(ids, (std::vector<int>{6120, 6426}));
    CString id;
    pane->GetSectorID(1, id);
    EXPECT_EQ(pane->GetMenuSymbol(), id);
}

TEST_F(SectorColumn, NoRotationWhileTheSettingsSheetIsOpen) {
    CSectorPaneWnd* pane = MakePane(0, 0);
    ASSERT_NE(pane, nullptr);
    CSectorModeData* settings = pane->GetSettings();
    settings->SetChartRotate(1);
    bool paused = false;
    int typeDuringSheet = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        paused = pane->IsRotationPaused() != FALSE;
        pane->SendMessage(WM_TIMER, CSectorPaneWnd::kRotationTimer, 0);
        typeDuringSheet = settings->GetType();
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    win32ui::SetDialogResponder(nullptr);
    EXPECT_TRUE(paused);
    EXPECT_EQ(typeDuringSheet, 1);
    EXPECT_FALSE(pane->IsRotationPaused());  // cleared after a cancel too
}

TEST_F(SectorColumn, TheSettingsSheetSwitchesTheColumn) {
    CSectorPaneWnd* pane = MakePane(0, 0);
    ASSERT_NE(pane, nullptr);
    bool shownUnchecked = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CSectorModeSheet*>(ev.dialog);
        ASSERT_NE(sheet, nullptr);
        CSectorGeneralPage& page = sheet->GetGeneralPage();
        shownUnchecked = page.IsDlgButtonChecked(1215) == BST_UNCHECKED && page.IsDlgButtonChecked(1216) == BST_UNCHECKED &&
                         page.GetDlgItem(1215)->IsWindowEnabled();
        win32ui::ClickDlgItem(page.m_hWnd, 1215);
        win32ui::ClickDlgItem(page.m_hWnd, 1216);
        const char* dir = std::getenv("SORVIK_PICS");
        if (dir && *dir)
            win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/sector-sheet-column.png").c_str());
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    win32ui::SetDialogResponder(nullptr);
    EXPECT_TRUE(shownUnchecked);
    EXPECT_EQ(pane->GetSettings()->GetShowIdxInfo(), 1);
    EXPECT_EQ(pane->GetSettings()->GetShowScatter(), 1);
    EXPECT_TRUE(pane->GetIdxInfoFI().IsWindowVisible());
    EXPECT_TRUE(pane->GetIdxInfoFI().IsReady());
    EXPECT_TRUE(pane->GetScatterChart().IsWindowVisible());
    EXPECT_FALSE(pane->GetSplitterRect(2).IsRectEmpty());
}

} // namespace
