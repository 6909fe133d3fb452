// Message boxes in the house style, the main frame of a window, agents.
#include "app_fixture.h"

#include "common/base/appwnd.h"
#include "common/base/qvagent.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "win32/print.h"
#include "scoped_responder.h"

using namespace apptest;

namespace {

// Checks the flags and texts that reach the message-box responder, the frame lookups without a
// frame manager, the agent containers and the printer orientation. The box tests copy the box
// inside a ScopedResponder and restore the former state before they compare. The agent tests rest
// on ownership: the list gets stack objects and leaves them alive, while the map gets heap objects
// and deletes them.
struct FlagCase {
    const char* name;
    UINT given;
    UINT shown;
};

// 0x30 is the value of MB_ICONWARNING. MB_YESNO is 4, so the box is shown with 0x34; the retry
// boxes and those with an icon keep their flags.
const FlagCase kFlags[] = {
    {"Ok", MB_OK, MB_OK | 0x30},
    {"OkCancel", MB_OKCANCEL, MB_OKCANCEL | 0x30},
    {"YesNoCancel", MB_YESNOCANCEL, MB_YESNOCANCEL | 0x30},
    {"YesNo", MB_YESNO, MB_YESNO | 0x30},
    {"RetryCancel", MB_RETRYCANCEL, MB_RETRYCANCEL},
    {"AbortRetryIgnore", MB_ABORTRETRYIGNORE, MB_ABORTRETRYIGNORE},
    {"IconGiven", MB_YESNO | MB_ICONINFORMATION, MB_YESNO | MB_ICONINFORMATION},
    {"IconError", MB_OK | MB_ICONERROR, MB_OK | MB_ICONERROR},
};

class MessageFlagTest : public AppTest, public ::testing::WithParamInterface<FlagCase> {};

} // namespace

TEST_P(MessageFlagTest, WarningIconAddedOnlyWhereNoneIsGiven) {
    const FlagCase& c = GetParam();
    // Declared before the responder, whose lambda writes to it by reference.
    QvMessageBox seen;
    sorvik::test::ScopedResponder responder(qvSetMessageResponder, [&](const QvMessageBox& box) {
        seen = box;
        return IDNO;
    });
    ShowMessageStr(nullptr, "text", c.given);
    responder.Restore();
    EXPECT_EQ(seen.type, c.shown);
    EXPECT_EQ(seen.text, "text");
}

INSTANTIATE_TEST_SUITE_P(Flags, MessageFlagTest, ::testing::ValuesIn(kFlags),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, MessageByIdUsesTheEditionsTextAndTheApplicationCaption) {
    std::string title, text;
    ASSERT_TRUE(sorvik::res::FindString(57344, title));
    ASSERT_TRUE(sorvik::res::FindString(35001, text));
    // Neither call below names a caption, so the box has to take the one set here.
    qvSetCaption(title.c_str());
    QvMessageBox seen;
    sorvik::test::ScopedResponder responder(qvSetMessageResponder, [&](const QvMessageBox& box) {
        seen = box;
        return IDOK;
    });
    EXPECT_EQ(ShowMessageId(nullptr, 35001, MB_OK), IDOK);
    ShowTopMostMessage("top", MB_OK);
    responder.Restore();
    EXPECT_EQ(seen.caption, title);
    EXPECT_EQ(seen.text, "top");
    // Two additions meet here: the top-most flag from the function itself and the icon for a plain
    // OK box, together 0x40030.
    EXPECT_EQ(seen.type, static_cast<UINT>(MB_OK | MB_TOPMOST | 0x30));
}

// These lookups must give null, not fail, while no frame manager exists, and they must take a null
// window as well.
TEST_F(AppTest, NoMainFrameBeforeTheFrameManager) {
    EXPECT_EQ(GetFrameMgr(), nullptr);
    EXPECT_EQ(GetMainFrameOfWnd(nullptr), nullptr);
    EXPECT_EQ(GetColorSetOfWnd(nullptr), nullptr);
}

namespace {

// Counts through pointers to variables of the test, so the numbers can still be read after the
// agent is gone. The deleted counter may be null; the refreshed counter must be valid once Refresh
// is called.
class KindAgent : public CQvAgent {
public:
    KindAgent(int kind, int* refreshed, int* deleted) : kind_(kind), refreshed_(refreshed), deleted_(deleted) {}
    ~KindAgent() override {
        if (deleted_) ++*deleted_;
    }
    int GetKind() const override { return kind_; }
    int Refresh() override {
        ++*refreshed_;
        return 1;
    }

private:
    int kind_;
    int* refreshed_;
    int* deleted_;
};

} // namespace

TEST(QvAgent, ListKeepsOrderAndDetaches) {
    int refreshed = 0;
    // The agents live on the stack, so this test works only as long as the list never deletes what
    // it holds.
    KindAgent a(1, &refreshed, nullptr), b(2, &refreshed, nullptr);
    CQvAgentList list;
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_TRUE(list.Add(&a));
    EXPECT_TRUE(list.Add(&b));
    // The list takes the same agent twice: it now holds a, b, a.
    EXPECT_TRUE(list.Add(&a));
    // Takes out only the first match, which leaves b, a.
    EXPECT_TRUE(list.Remove(&a));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0), &b);
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_TRUE(list.Remove(&a)) << "an agent not in the list is no failure";
    EXPECT_FALSE(list.Remove(nullptr));
    list.Add(&a);
    list.DetachAll(nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    // The agents can still be asked after DetachAll, because the list has let go of them without
    // deleting them.
    EXPECT_TRUE(a.IsDetached());
    EXPECT_TRUE(b.IsDetached());
    EXPECT_EQ(CQvAgent().GetKind(), 0);
}

TEST(QvAgent, MapDropsDetachedAgentsOnLookup) {
    int refreshed = 0, deleted = 0;
    {
        CQvAgentMap map;
        auto* first = new KindAgent(1, &refreshed, &deleted);
        auto* second = new KindAgent(1, &refreshed, &deleted);
        EXPECT_FALSE(map.Add(nullptr));
        EXPECT_TRUE(map.Add(first));
        // A refused agent stays with the caller. It is added again further down, and the map
        // deletes it only from then on.
        EXPECT_FALSE(map.Add(second)) << "the first of that kind is live";
        map.Add(new KindAgent(3, &refreshed, &deleted));
        map.RefreshAll();
        // Two calls: the first agent and the one of kind 3. The refused one is not in the map.
        EXPECT_EQ(refreshed, 2);
        first->Detach(nullptr);
        // By the time this lookup has returned, the detached agent has been deleted, so first must
        // not be used any more.
        EXPECT_EQ(map.Find(1), nullptr);
        EXPECT_EQ(deleted, 1);
        EXPECT_TRUE(map.Add(second));
        EXPECT_EQ(map.Find(1), second);
        EXPECT_TRUE(map.Remove(3));
        EXPECT_EQ(deleted, 2);
        // Removing a kind that is not there is no failure, and nothing more is deleted.
        EXPECT_TRUE(map.Remove(3));
    }
    // The inner block has ended the map. The three are the detached agent, the one removed by
    // kind, and second, which the destructor deleted.
    EXPECT_EQ(deleted, 3) << "the map deletes what it holds";
}

// The house message box adds the warning icon to the OK, OK/Cancel,
// Yes/No/Cancel and Yes/No boxes that name no icon; other boxes and any
// icon given are handed on as they are.
TEST(ShowMessage, WarningIconOnlyWhereNoneIsGiven) {
    // The default-button flag must not hide the button type: MB_YESNO with MB_DEFBUTTON2 is 0x104
    // and becomes 0x134.
    const struct {
        UINT flags, shown;
    } cases[] = {
        {MB_OK, MB_OK | MB_ICONWARNING},
        {MB_OKCANCEL, MB_OKCANCEL | MB_ICONWARNING},
        {MB_YESNOCANCEL, MB_YESNOCANCEL | MB_ICONWARNING},
        {MB_YESNO | MB_DEFBUTTON2, MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING},
        {MB_ABORTRETRYIGNORE, MB_ABORTRETRYIGNORE},
        {MB_RETRYCANCEL, MB_RETRYCANCEL},
        {MB_YESNO | MB_ICONQUESTION, MB_YESNO | MB_ICONQUESTION},
        {MB_OK | MB_ICONSTOP, MB_OK | MB_ICONSTOP},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageFlagsWithIcon(c.flags), c.shown) << std::hex << c.flags;
}

// The quick-trade agents: kinds 1 to 3, their owner until detached; a map
// takes a second agent of a kind once the first was detached.
TEST(QvAgent, WindowAgentsLetGoOfTheirOwnerWhenDetached) {
    // Declared before the map, so it outlives the agents that point to it.
    CWnd owner;
    CQvAgentMap map;
    auto* trade = new CTradeAgent(&owner);
    ASSERT_TRUE(map.Add(trade));
    ASSERT_TRUE(map.Add(new COrderAgent(&owner)));
    ASSERT_TRUE(map.Add(new CSymbolAgent(&owner)));
    EXPECT_EQ(trade->GetKind(), 1);
    EXPECT_EQ(map.Find(2)->GetKind(), 2);
    EXPECT_EQ(map.Find(3)->GetKind(), 3);
    EXPECT_EQ(trade->GetOwner(), &owner);
    auto* second = new CTradeAgent(&owner);
    EXPECT_FALSE(map.Add(second));
    EXPECT_TRUE(trade->Detach(&owner));
    // Has to be read before the next lookup, because Find deletes a detached agent.
    EXPECT_EQ(trade->GetOwner(), nullptr);
    EXPECT_EQ(map.Find(1), nullptr);
    EXPECT_TRUE(map.Add(second));
    EXPECT_EQ(map.Find(1), second);
    // Made through the runtime class, with no owner given. It never enters a map, so the test
    // deletes it.
    CObject* made = RUNTIME_CLASS(CSymbolAgent)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<CQvAgent*>(made)->GetKind(), 3);
    delete made;
}

TEST_F(AppTest, PrintOrientationGoesIntoTheApplicationsPrinterSettings) {
    // Both values are set in turn, so a default that happens to match one of them can't pass the
    // test.
    for (short orientation : {DMORIENT_LANDSCAPE, DMORIENT_PORTRAIT}) {
        ASSERT_TRUE(app_->SetPrintOrientation(orientation));
        PRINTDLG pd{};
        pd.lStructSize = sizeof pd;
        ASSERT_TRUE(win32::print::AppPrinterDefaults(&pd));
        // hDevMode is a global memory handle, not a pointer; it has to be locked for reading and
        // unlocked again.
        auto* dm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
        ASSERT_NE(dm, nullptr);
        EXPECT_EQ(dm->dmOrientation, orientation);
        GlobalUnlock(pd.hDevMode);
    }
}
