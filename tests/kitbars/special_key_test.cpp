// Special keys of bars (Tab, Escape, Enter... offered to the bar through
// ProcessSpecialKey before an edit window of the bar handles them) and the
// paint-to-DC flag (edit texts drawn when a bar is painted into a foreign DC).
#include "kit/xtpframe.h"
#include "kit_fixture.h"
#include "win32/frame.h"

namespace {

constexpr UINT ID_FIELD = 32101;

class CKeyFrame : public CXTPFrameWnd {
    DECLARE_DYNCREATE(CKeyFrame)
public:
    int runs = 0;
    int OnCreate(LPCREATESTRUCT lpcs) {
        if (CXTPFrameWnd::OnCreate(lpcs) == -1) return -1;
        return InitCommandBars() ? 0 : -1;
    }
    void OnField() { ++runs; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CKeyFrame, CXTPFrameWnd)
BEGIN_MESSAGE_MAP(CKeyFrame, CXTPFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_FIELD, OnField)
END_MESSAGE_MAP()

// A bar that records the special keys it is asked about and answers what
// the test sets (-1: the kit's own answer).
class CKeyBar : public CXTPToolBar {
    DECLARE_DYNCREATE(CKeyBar)
public:
    static std::vector<int> s_asked;
    static int s_answer;
    BOOL ProcessSpecialKey(XTPSpecialKey key) override {
        s_asked.push_back(key);
        return s_answer >= 0 ? s_answer : CXTPToolBar::ProcessSpecialKey(key);
    }
};
std::vector<int> CKeyBar::s_asked;
int CKeyBar::s_answer = -1;
IMPLEMENT_DYNCREATE(CKeyBar, CXTPToolBar)

struct KeyCase {
    const char* name;
    UINT vk;
    UINT modifiers;
    int answer;        // the bar's answer (-1: the kit's)
    int key;           // the special key the bar is asked about
    int runs;          // times the field ran its command
    bool focusLeft;    // the focus went back to the frame
};

const KeyCase kKeyCases[] = {
    // The kit's own handling: Enter runs the field, Escape gives the focus back to the frame.
    {"EnterRunsByDefault", VK_RETURN, 0, -1, xtpKeyReturn, 1, false},
    {"EscapeLeavesByDefault", VK_ESCAPE, 0, -1, xtpKeyEscape, 0, true},
    {"TabIsNext", VK_TAB, 0, -1, xtpKeyNext, 0, false},
    // The bar swallows the key: nothing else happens.
    {"SwallowedEnterDoesNotRun", VK_RETURN, 0, xtpSpecialKeyHandled, xtpKeyReturn, 0, false},
    {"SwallowedEscapeKeepsTyping", VK_ESCAPE, 0, xtpSpecialKeyHandled, xtpKeyEscape, 0, false},
    // Passed through: the edit window gets the key as it is, the kit's
    // handling of the field does not run.
    {"PassedEnterDoesNotRun", VK_RETURN, 0, xtpSpecialKeyPassThrough, xtpKeyReturn, 0, false},
};

class SpecialKeys : public KitTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SpecialKeys, EditWindowOffersTheKeyToItsBarFirst) {
    const KeyCase& c = GetParam();
    auto* frame = new CKeyFrame;
    ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW));
    frame->MoveWindow(0, 0, 600, 300);
    frame->ShowWindow(SW_SHOW);
    CXTPToolBar* tb = frame->GetCommandBars()->Add("Keys", xtpBarTop, RUNTIME_CLASS(CKeyBar));
    ASSERT_TRUE(tb && tb->IsKindOf(RUNTIME_CLASS(CKeyBar)));
    auto* field = dynamic_cast<CXTPControlEdit*>(tb->GetControls()->Add(xtpControlEdit, ID_FIELD));
    ASSERT_TRUE(field);
    field->SetEditText("2330");
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
    tb->RepositionControls();
    CXTPControlEditCtrl* edit = field->GetEditCtrl();
    ASSERT_TRUE(edit && edit->GetSafeHwnd());
    edit->SetFocus();
    ASSERT_EQ(CWnd::GetFocus(), edit);

    CKeyBar::s_asked.clear();
    CKeyBar::s_answer = c.answer;
    win32ui::SimulateKey(edit->GetSafeHwnd(), c.vk, true, c.modifiers);
    win32ui::PumpPendingMessages();
    const bool focusLeft = CWnd::GetFocus() != edit;
    win32ui::SimulateKey(edit->GetSafeHwnd(), c.vk, false, 0);
    win32ui::PumpPendingMessages();

    // (A key the edit window leaves alone also reaches the bar's window,
    // which offers it again: only the first offer is looked at.)
    ASSERT_FALSE(CKeyBar::s_asked.empty());
    EXPECT_EQ(CKeyBar::s_asked[0], c.key);
    EXPECT_EQ(frame->runs, c.runs);
    EXPECT_EQ(focusLeft, c.focusLeft);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, "2330");
    CKeyBar::s_answer = -1;
    frame->DestroyWindow();
    win32ui::PumpPendingMessages();
}

INSTANTIATE_TEST_SUITE_P(Kit, SpecialKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SpecialKeysTracking : public KitTest {};

TEST_F(SpecialKeysTracking, BarWithTheKeyboardAsksItsKeysToo) {
    auto* frame = new CKeyFrame;
    ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW));
    frame->MoveWindow(0, 0, 600, 300);
    frame->ShowWindow(SW_SHOW);
    CXTPToolBar* tb = frame->GetCommandBars()->Add("Keys", xtpBarTop, RUNTIME_CLASS(CKeyBar));
    for (int i = 0; i < 3; ++i) tb->GetControls()->Add(xtpControlButton, static_cast<int>(ID_FIELD + 10 + i))->SetCaption("B");
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
    tb->RepositionControls();
    CKeyBar::s_asked.clear();
    CKeyBar::s_answer = -1;
    tb->SetTrackingMode(TRUE, TRUE, TRUE);
    ASSERT_EQ(tb->GetSelected(), tb->GetControl(0));
    EXPECT_TRUE(tb->OnHookKeyDown(VK_TAB, 0));
    EXPECT_EQ(tb->GetSelected(), tb->GetControl(1));
    EXPECT_TRUE(tb->OnHookKeyDown(VK_END, 0));
    EXPECT_EQ(tb->GetSelected(), tb->GetControl(2));
    EXPECT_TRUE(tb->OnHookKeyDown(VK_HOME, 0));
    EXPECT_EQ(tb->GetSelected(), tb->GetControl(0));
    // A bar that swallows "next" keeps its selection.
    CKeyBar::s_answer = xtpSpecialKeyHandled;
    EXPECT_TRUE(tb->OnHookKeyDown(VK_TAB, 0));
    EXPECT_EQ(tb->GetSelected(), tb->GetControl(0));
    CKeyBar::s_answer = -1;
    EXPECT_TRUE(tb->OnHookKeyDown(VK_ESCAPE, 0));
    EXPECT_FALSE(tb->IsTrackingMode());
    EXPECT_EQ(CKeyBar::s_asked, (std::vector<int>{xtpKeyNext, xtpKeyEnd, xtpKeyHome, xtpKeyNext, xtpKeyEscape}));
    // Not tracking: the base leaves the keys alone.
    EXPECT_FALSE(tb->OnHookKeyDown(VK_RETURN, 0));
    frame->DestroyWindow();
    win32ui::PumpPendingMessages();
}

class PaintToDC : public KitTest {};

// Counts dark pixels (text) inside a rectangle of a DC.
int DarkPixels(CDC& dc, CRect rc) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) {
            COLORREF p = dc.GetPixel(x, y);
            if (GetRValue(p) < 100 && GetGValue(p) < 100 && GetBValue(p) < 100) ++n;
        }
    return n;
}

TEST_F(PaintToDC, EditTextsAreDrawnOnlyWhileTheFlagIsSet) {
    auto* frame = new CKeyFrame;
    ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW));
    frame->MoveWindow(0, 0, 600, 300);
    frame->ShowWindow(SW_SHOW);
    CXTPToolBar* tb = frame->GetCommandBars()->Add("Fields", xtpBarTop);
    auto* field = dynamic_cast<CXTPControlEdit*>(tb->GetControls()->Add(xtpControlEdit, ID_FIELD));
    auto* combo = dynamic_cast<CXTPControlComboBox*>(tb->GetControls()->Add(xtpControlComboBox, ID_FIELD + 1));
    ASSERT_TRUE(field && combo);
    combo->SetDropDownListStyle(FALSE);   // editable: its text is an edit window
    field->SetEditText("WWWW");
    combo->SetEditText("MMMM");
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
    tb->RepositionControls();
    ASSERT_TRUE(field->GetEditCtrl() && field->GetEditCtrl()->GetSafeHwnd());
    ASSERT_TRUE(combo->GetEditCtrl() && combo->GetEditCtrl()->GetSafeHwnd());

    CRect client;
    tb->GetClientRect(&client);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
    CBitmap* old = mem.SelectObject(&bmp);
    CXTPPaintManager* pm = tb->GetPaintManager();
    auto darkIn = [&](BOOL flag) {
        pm->SetPaintToDC(flag);
        tb->DrawCommandBar(&mem, client);
        pm->SetPaintToDC(FALSE);
        return std::make_pair(DarkPixels(mem, field->GetEditRect()), DarkPixels(mem, combo->GetEditRect()));
    };
    auto plain = darkIn(FALSE);
    EXPECT_EQ(plain.first, 0);   // the windows carry the texts, the bar draws none
    EXPECT_EQ(plain.second, 0);
    auto painted = darkIn(TRUE);
    EXPECT_GT(painted.first, 20);
    EXPECT_GT(painted.second, 20);
    EXPECT_FALSE(pm->IsPaintToDC());
    mem.SelectObject(old);
    frame->DestroyWindow();
    win32ui::PumpPendingMessages();
}

} // namespace
