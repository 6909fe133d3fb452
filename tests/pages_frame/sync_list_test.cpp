// A pane hands a symbol list to the panes linked with it: the active pane of
// every other area of its group receives message 0x602, nobody else does;
// the time-and-sales pane does so when its settings change its list, the
// signal pane whenever it takes new settings.
#include "frame_fixture.h"

#include "panes/signal/signalmodedata.h"
#include "panes/signal/signalpanewnd.h"
#include "panes/timesales/timesalesmodedata.h"
#include "panes/timesales/timesalespanewnd.h"

#include <vector>

using namespace panetest;

namespace {

constexpr int kTick = 12;   // a test pane mode
constexpr int kOther = 13;  // another test pane mode

} // namespace

TEST_F(PageFrameTest, ListReachesTheActivePanesOfItsGroupOnly)
{
    AreaSpec sender{{{kTick, 1}, {kOther, 1}}};
    AreaSpec linked{{{kTick, 1}, {kOther, 1}}};
    AreaSpec otherGroup{{{kTick, 2}}};
    AreaSpec unlinked{{{kOther, -1}}};
    OpenPage({sender, linked, otherGroup, unlinked});
    ASSERT_TRUE(Pane(0, 0) && Pane(0, 1) && Pane(1, 0) && Pane(1, 1) && Pane(2, 0) && Pane(3, 0));
    const std::vector<CListID*> none;

    CListID list;
    Pane(0, 0)->SendListToSyncGroup(&list);
    EXPECT_EQ(Pane(1, 0)->lists, std::vector<CListID*>{&list}) << "the active tab of a linked area";
    EXPECT_EQ(Pane(1, 1)->lists, none) << "a hidden tab of a linked area";
    EXPECT_EQ(Pane(0, 0)->lists, none) << "the sender";
    EXPECT_EQ(Pane(0, 1)->lists, none) << "the sender's own area";
    EXPECT_EQ(Pane(2, 0)->lists, none) << "another group";
    EXPECT_EQ(Pane(3, 0)->lists, none) << "a pane outside every group";

    // A pane outside every group, and a missing list, send nothing.
    Pane(3, 0)->SendListToSyncGroup(&list);
    Pane(0, 0)->SendListToSyncGroup(nullptr);
    EXPECT_EQ(Pane(1, 0)->lists.size(), 1u);
    EXPECT_EQ(Pane(2, 0)->lists, none);
}

// A time-and-sales pane given another list by its settings hands that list
// to the linked panes of its group, not to another group.
TEST_F(PageFrameTest, TimeAndSalesSettingsHandTheirNewListToTheGroup)
{
    CPaneFrame::SetPaneClassOf(kTick, RUNTIME_CLASS(RAZPaneWnd));
    OpenPage({AreaSpec{{{kTick, 3}}}, AreaSpec{{{kOther, 3}}}, AreaSpec{{{kOther, 4}}}});
    auto* trades = dynamic_cast<RAZPaneWnd*>(Frame(0)->GetPaneWnd(0));
    ASSERT_TRUE(trades && Pane(1, 0) && Pane(2, 0));
    auto* data = new RAZModeData;
    data->SetInit(1);
    CListID first(LISTTYPE_ADHOC, "2330.TW");
    data->SetListID(first);
    data->Normalize();
    Frame(0)->GetPaneRecordAt(0)->AddModeData(data, 5);
    ASSERT_EQ(trades->GetSettings(), data);

    // the same list: nothing to hand on
    RAZModeData same;
    same.CopyFrom(*data);
    trades->ApplyModeData(&same);
    EXPECT_TRUE(Pane(1, 0)->lists.empty());

    RAZModeData edited;
    edited.CopyFrom(*data);
    CListID second(LISTTYPE_ADHOC, "2317.TW,1101.TW");
    edited.SetListID(second);
    trades->ApplyModeData(&edited);
    ASSERT_EQ(Pane(1, 0)->lists.size(), 1u) << "the linked pane";
    EXPECT_EQ(Pane(1, 0)->lists[0]->ToString(), second.ToString());
    EXPECT_EQ(data->GetListIDValue().ToString(), second.ToString());
    EXPECT_TRUE(Pane(2, 0)->lists.empty()) << "another group";
}

// The signal pane hands its watch list to the linked panes of its group
// whenever it takes new settings.
TEST_F(PageFrameTest, SignalSettingsHandTheirListToTheGroup)
{
    CPaneFrame::SetPaneClassOf(kTick, RUNTIME_CLASS(CSignalPaneWnd));
    OpenPage({AreaSpec{{{kTick, 5}}}, AreaSpec{{{kOther, 5}}}, AreaSpec{{{kOther, 6}}}});
    auto* signal = dynamic_cast<CSignalPaneWnd*>(Frame(0)->GetPaneWnd(0));
    ASSERT_TRUE(signal && Pane(1, 0) && Pane(2, 0));
    auto* data = new CSignalModeData;
    data->SetInit(1);
    CStringArray ids;
    ids.Add("AL000001.TW");
    data->SetAlertID(ids);
    data->Normalize();
    Frame(0)->GetPaneRecordAt(0)->AddModeData(data, 8);
    ASSERT_EQ(signal->GetSignalModeData(), data);

    CSignalModeData edited;
    edited.CopyFrom(*data);
    CListID watch(LISTTYPE_ADHOC, "2330.TW,2317.TW");
    edited.SetListID(watch);
    EXPECT_TRUE(signal->ApplySettings(edited));
    ASSERT_EQ(Pane(1, 0)->lists.size(), 1u) << "the linked pane";
    EXPECT_EQ(Pane(1, 0)->lists[0]->ToString(), watch.ToString());
    EXPECT_TRUE(Pane(2, 0)->lists.empty()) << "another group";
}
