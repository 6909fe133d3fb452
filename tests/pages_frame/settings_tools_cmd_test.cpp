// The pane frame's part of the active pane's settings command (6115) and of
// removing the figures drawn on the active pane's chart (6208).
#include "frame_fixture.h"

#include "pages/records/tooldraw.h"
#include "chart/toolpanebase.h"
#include "win32/wndtest.h"

#include <string>
#include <utility>

using namespace panetest;

namespace {

constexpr int kToolMode = 12;
// The same number is used in CChartTestPane's message map, so the pane counts exactly the command
// that the frame lets through.
constexpr UINT kCmdSettings = 6115;
constexpr UINT kCmdRemoveTools = 6208;

// A child that stands for the chart of a pane and counts the figure notices.
class CFigureWnd : public CWnd {
public:
    // wParam carries the key as a C string and lParam the window. The key is copied, because the
    // sender's string need not outlive the message; a null key is stored as an empty one.
    LRESULT OnFigures(WPARAM wParam, LPARAM lParam)
    {
        ++notices;
        key = wParam ? reinterpret_cast<const char*>(wParam) : "";
        from = reinterpret_cast<CWnd*>(lParam);
        return 0;
    }
    int notices = 0;
    std::string key;
    CWnd* from = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFigureWnd, CWnd)
    ON_MESSAGE(kToolObjectsChangedMsg, OnFigures)
END_MESSAGE_MAP()

} // namespace

// A test pane with a chart child and a settings command of its own.
class CChartTestPane : public CSymbolPane {
    DECLARE_DYNCREATE(CChartTestPane)
public:
    // The chart window is made on the first request, when the pane has a window to be its parent,
    // and is kept after that. withChart only decides whether it is handed out, so switching it off
    // does not destroy the window.
    CWnd* GetToolWnd() override
    {
        if (!chart.GetSafeHwnd() && GetSafeHwnd())
            chart.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), this, 77);
        return withChart ? &chart : nullptr;
    }
    // `proposed` is the frame's own verdict. The pane can refuse what the frame would allow, but
    // cannot allow what the frame refuses.
    BOOL CanOpenSettings(BOOL proposed) override { return proposed && settingsAllowed; }
    void OnSettings() { ++settingsRun; }

    CFigureWnd chart;
    bool withChart = true;
    bool settingsAllowed = true;
    int settingsRun = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CChartTestPane, CSymbolPane)

BEGIN_MESSAGE_MAP(CChartTestPane, CSymbolPane)
    ON_COMMAND(kCmdSettings, OnSettings)
END_MESSAGE_MAP()

namespace {

// Returns whether a handler answered at all, then whether it enabled the command. This tells
// "disabled" apart from "nobody responded", which a single flag could not.
std::pair<bool, bool> CommandState(CPaneFrame* frame, UINT id)
{
    struct Probe : CCmdUI {
        bool enabled = false;
        bool seen = false;
        void Enable(BOOL on) override
        {
            enabled = on != FALSE;
            seen = true;
        }
    } probe;
    probe.m_nID = id;
    frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return {probe.seen, probe.enabled};
}

class PaneCommandTest : public PageFrameTest {
protected:
    void SetUp() override
    {
        PageFrameTest::SetUp();
        // Registered before the tests open their pages, because the pane windows are created from
        // this class.
        CPaneFrame::SetPaneClassOf(kToolMode, RUNTIME_CLASS(CChartTestPane));
    }
    void TearDown() override
    {
        // The registration is static and would outlive the fixture, so the mode gets its ordinary
        // test pane back.
        CPaneFrame::SetPaneClassOf(kToolMode, RUNTIME_CLASS(CSymbolPane));
        PageFrameTest::TearDown();
    }
    CChartTestPane* ChartPane() const { return dynamic_cast<CChartTestPane*>(Frame(0)->GetPaneWnd(0)); }
};

} // namespace

// Each row sets the lock, the two kinds of turning and the pane's own answer. A command can be
// disabled and still reach the pane if it is routed directly; only the lock stops it at the frame.
TEST_F(PaneCommandTest, SettingsAreOfferedOnlyOnAPageThatIsNeitherLockedNorTurning)
{
    OpenPage({AreaSpec{{{kToolMode, -1}, {13, -1}}}});
    CPaneFrame* area = Frame(0);
    CChartTestPane* pane = ChartPane();
    ASSERT_TRUE(area && pane);
    CPageSetRecord* set = doc->GetPageSet();
    ASSERT_TRUE(set);

    struct Case {
        const char* what;
        int lock, pageRotate;
        BOOL areaRotates;
        bool allowed, enabled, reachesPane;
    };
    // Every row but the first changes exactly one condition of the plain page, so a failure points
    // to its cause.
    const Case cases[] = {
        {"plain page", 0, 0, FALSE, true, true, true},
        {"locked page", 1, 0, FALSE, true, false, false},
        {"page tabs turning", 0, 1, FALSE, true, false, true},
        {"area turning", 0, 0, TRUE, true, false, true},
        {"pane cannot open its settings", 0, 0, FALSE, false, false, true},
    };
    for (const Case& c : cases) {
        set->m_nLock = c.lock;
        set->m_nRotate = c.pageRotate;
        area->SetRotate(c.areaRotates);
        pane->settingsAllowed = c.allowed;
        // The first value is true in every row: the frame has to answer the update request even
        // when it disables the command.
        EXPECT_EQ(CommandState(area, kCmdSettings), std::make_pair(true, c.enabled)) << c.what;
        // A disabled command is not run from a menu; routed as it stands, it
        // ends at the frame only on a locked page.
        const int before = pane->settingsRun;
        // OnCmdMsg routes the command without asking first whether it is enabled, which is what
        // lets the disabled rows be tested.
        area->OnCmdMsg(kCmdSettings, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(pane->settingsRun - before, c.reachesPane ? 1 : 0) << c.what;
    }
    // The last row leaves the pane refusing, so all four conditions are put back before the
    // command is sent as a menu would send it.
    set->m_nLock = 0;
    set->m_nRotate = 0;
    area->SetRotate(FALSE);
    pane->settingsAllowed = true;
    const int before = pane->settingsRun;
    area->SendMessage(WM_COMMAND, kCmdSettings, 0);
    EXPECT_EQ(pane->settingsRun - before, 1) << "the command of a menu reaches the pane";
}

TEST_F(PaneCommandTest, SettingsStopAtTheFrameOfAnEmptyPage)
{
    // One area whose only pane has no mode counts as an empty page.
    OpenPage({AreaSpec{{{0, -1}}}});
    CPaneFrame* area = Frame(0);
    ASSERT_TRUE(area);
    // A result of TRUE means the command counts as handled, so it is not routed any further.
    EXPECT_TRUE(area->OnCmdMsg(kCmdSettings, CN_COMMAND, nullptr, nullptr)) << "the frame ends the command";
}

// The command needs both figures under the record's key and a chart in the pane. It is tried with
// no figures, with figures but no chart, and then with both.
TEST_F(PaneCommandTest, RemovingTheFiguresEmptiesTheKeyAndTellsTheCharts)
{
    OpenPage({AreaSpec{{{kToolMode, -1}}}});
    CPaneFrame* area = Frame(0);
    CChartTestPane* pane = ChartPane();
    ASSERT_TRUE(area && pane);
    CPaneRecord* record = area->GetActivePaneRecord();
    ASSERT_TRUE(record);
    record->SetToolKey("2330.TW");
    EXPECT_EQ(CommandState(area, kCmdRemoveTools), std::make_pair(true, false)) << "nothing drawn yet";

    ToolDrawObject line;
    line.kind = 1;
    // The same key as the record's, since the command removes the figures of the current key.
    line.key = "2330.TW";
    line.frequency = 8;
    line.Anchor(0) = ToolAnchor{20241202, 93000, 580.0, 10};
    line.Anchor(1) = ToolAnchor{20241203, 93000, 590.0, 20};
    ASSERT_TRUE(record->AddTool(line));
    // Only the second anchor's value differs, 600 instead of 590. That still makes a second
    // figure, and the count becomes 2.
    line.Anchor(1).value = 600.0;
    ASSERT_TRUE(record->AddTool(line));
    ASSERT_EQ(record->GetToolCount(), 2);
    EXPECT_EQ(CommandState(area, kCmdRemoveTools), std::make_pair(true, true));

    // The chart window exists already, but GetToolWnd now returns null, which is how the frame
    // learns that the pane has no chart.
    pane->withChart = false;
    EXPECT_EQ(CommandState(area, kCmdRemoveTools), std::make_pair(true, false)) << "a pane without a chart";
    area->SendMessage(WM_COMMAND, kCmdRemoveTools, 0);
    EXPECT_EQ(record->GetToolCount(), 2) << "nothing removed without a chart";

    pane->withChart = true;
    area->SendMessage(WM_COMMAND, kCmdRemoveTools, 0);
    EXPECT_EQ(record->GetToolCount(), 0);
    // The text form of the figures must not mention the key any more, so the removal covers more
    // than the count.
    EXPECT_EQ(CString(record->GetToolDataCommand()).Find("2330.TW"), -1) << "the stored figures went too";
    // One notice for the whole removal, not one for each of the two figures.
    EXPECT_EQ(pane->chart.notices, 1);
    EXPECT_EQ(pane->chart.key, "2330.TW");
    // The window in lParam is the chart itself, the one GetToolWnd returned.
    EXPECT_EQ(pane->chart.from, &pane->chart);
    EXPECT_EQ(CommandState(area, kCmdRemoveTools), std::make_pair(true, false));
}
