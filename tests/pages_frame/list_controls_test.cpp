// The main tool bar's list controls (5002 label, 5003/5004 boxes, 5005 open
// button) follow the settings of the active pane of a page.
#include "frame_fixture.h"

#include "chart/kchartmodedata.h"
#include "common/symbol/listgroupselector.h"
#include "info/newsmodedata.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "panes/signal/signalmodedata.h"
#include "panes/tick/pane/tickmodedata.h"

#include <functional>
#include <memory>

using namespace panetest;

namespace {

// Taken from the selector, so the tests follow its ids if they change.
constexpr UINT kCategoryBox = CSymbolListGroupSelector::kCategoryBoxId;
constexpr UINT kListBox = CSymbolListGroupSelector::kListBoxId;

// Asks the command routing for a control's state without needing the control. False means either
// that a handler disabled it or that no handler called Enable.
bool Enabled(CWnd* target, UINT id)
{
    // Enable is overridden to record the answer only, since the base version would act on a real
    // menu item or control.
    struct Probe : CCmdUI {
        bool enabled = false;
        void Enable(BOOL on) override { enabled = on != FALSE; }
    } probe;
    probe.m_nID = id;
    target->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return probe.enabled;
}

} // namespace

TEST(ListControlRule, ByModeAndSettings)
{
    // The make field is a function, so each record is created only when its row runs. It may
    // return null, which stands for a pane without settings.
    struct Case {
        const char* what;
        int mode;
        std::function<CModeData*()> make;
        UINT id;
        bool takes;
    };
    const Case cases[] = {
        {"no settings", 1, [] { return static_cast<CModeData*>(nullptr); }, kListBox, false},
        {"tick pane", 1, [] { return new CTickModeData; }, kListBox, true},
        {"tick pane, symbol locked", 1,
         [] {
             auto* d = new CTickModeData;
             d->SetLockSymbol(1);
             return d;
         },
         kListBox, false},
        {"K-line chart, symbol locked", 10,
         [] {
             auto* d = new CKChartModeData;
             d->SetLockSymbol(1);
             return d;
         },
         kCategoryBox, false},
        {"quote list", 4, [] { return new CQuoteModeData; }, kCategoryBox, true},
        {"quote list, group locked: category box", 4,
         [] {
             auto* d = new CQuoteModeData;
             // The group lock holds back the category box only: with the same setting, the next
             // row still expects the list box to be taken.
             d->SetLockGroup(true);
             return d;
         },
         kCategoryBox, false},
        {"quote list, group locked: list box", 4,
         [] {
             auto* d = new CQuoteModeData;
             d->SetLockGroup(true);
             return d;
         },
         kListBox, true},
        {"signal pane without its own list", 8, [] { return new CSignalModeData; }, kListBox, false},
        {"signal pane with its own list", 8,
         [] {
             // This row and the one before differ only in SetSymbolList(1), so that setting alone
             // decides whether the signal pane takes the list.
             auto* d = new CSignalModeData;
             d->SetSymbolList(1);
             return d;
         },
         kListBox, true},
        {"news not filtered by symbol", 11,
         [] {
             auto* d = new CNewsModeData;
             d->SetFilterSymbol(0);
             return d;
         },
         kListBox, false},
        {"news filtered by symbol", 11,
         [] {
             auto* d = new CNewsModeData;
             d->SetFilterSymbol(1);
             return d;
         },
         kListBox, true},
    };
    for (const Case& c : cases) {
        // Takes ownership of the raw pointer from make, so the record is freed after each row; a
        // null pointer is fine here.
        std::unique_ptr<CModeData> data(c.make());
        EXPECT_EQ(CMainFrame::PaneTakesListControl(c.mode, data.get(), c.id) != FALSE, c.takes) << c.what;
    }
}

TEST_F(PageFrameTest, ListBoxesFollowTheActivePanesLock)
{
    OpenPage({AreaSpec{{{12, -1}}}, AreaSpec{{{13, -1}}}});
    ASSERT_TRUE(Data(0, 0));
    // The active area is set before the first query, because the answers depend on which area is
    // active.
    view->SetActiveFrame(0, TRUE);
    EXPECT_TRUE(Enabled(frame, kListBox));
    EXPECT_TRUE(Enabled(frame, kCategoryBox));
    // Set directly, with no message to the frame. The next query must still see it, so the rule
    // has to be worked out anew at each request and not remembered.
    Data(0, 0)->locked = TRUE;
    EXPECT_FALSE(Enabled(frame, kListBox)) << "a pane that locks its symbol keeps its list";
    EXPECT_FALSE(Enabled(frame, kCategoryBox));
    // The rule is that of the active area's pane.
    view->SetActiveFrame(1, TRUE);
    // The first area's lock is still on at this point, so the box can only be enabled because the
    // second area's pane now decides.
    EXPECT_TRUE(Enabled(frame, kListBox));
    Data(0, 0)->locked = FALSE;
}
