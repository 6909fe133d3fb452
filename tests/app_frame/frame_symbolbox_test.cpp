// The main frame's symbol box: where it is found, what a typed text becomes
// (page numbers, typed commands, symbols) and the symbol actions posted to
// the frame.
#include "frame_fixture.h"

#include "common/symbol/symbolcombo.h"
#include "app/mainframe/menucommandmap.h"
#include "qvs/qvsapi.h"

#include "app/doc/qvdoc.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "common/menu/pagenumbers.h"
#include "common/base/sysparam.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace frametest {
namespace {

// The addresses that reached the frame's dispatcher as plug-in requests
// ("command://run?<name>").
std::vector<std::string> g_ran;
void RecordRun(CMainFrame*, LPCSTR query, int) { g_ran.emplace_back(query ? query : ""); }

class SymbolBoxTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->ShowWindow(SW_RESTORE);
        // Inside the screen (the offscreen screen is 800 by 600).
        frame->MoveWindow(20, 20, 740, 520);
        frame->RecalcLayout();
        win32ui::PumpPendingMessages();
        CMainFrame::SetPluginRunner(RecordRun);
    }
    void TearDown() override {
        CMainFrame::SetPluginRunner(nullptr);
        g_ran.clear();
        CPageNoTable::Instance().ClearSystemEntries();
        g_pSysParam->m_keyBoardType = 0;
        FrameTest::TearDown();
    }
    // The symbol box of a bar: the easy bar's searching combo box, the
    // input bar's edit.
    CXTPControl* BoxOf(int bar) {
        CXTPToolBar* toolBar = frame->GetToolBar(bar);
        if (!toolBar) return nullptr;
        if (CXTPControl* combo = toolBar->GetControls()->FindControl(CMainFrame::kSymbolComboEnter)) return combo;
        return dynamic_cast<CXTPControlEdit*>(toolBar->GetControls()->FindControl(CMainFrame::kSymbolEditEnter));
    }
    static void SetBoxText(CXTPControl* box, const char* text) {
        if (auto* combo = dynamic_cast<CXTPControlComboBox*>(box)) combo->SetEditText(text);
        else if (auto* edit = dynamic_cast<CXTPControlEdit*>(box)) edit->SetEditText(text);
    }
    static void RunBox(CXTPControl* box) {
        if (auto* combo = dynamic_cast<CXTPControlComboBox*>(box)) combo->OnExecute();
        else if (auto* edit = dynamic_cast<CXTPControlEdit*>(box)) edit->OnExecute();
    }
    // The posted message of the frame in the range, taken from the queue.
    bool TakePosted(UINT first, UINT last, MSG& msg) {
        return ::PeekMessage(&msg, hFrame, first, last, PM_REMOVE) != FALSE;
    }
};

TEST(SymbolBoxText, TypedCommandsByPrefixAndLength) {
    struct Case {
        const char* text;
        int keyboard;  // "KeyBoardType": 1 makes "/" the prefix
        BOOL result;
        int kind;
    } const cases[] = {
        {"*1", 0, TRUE, 2},   {"*12", 0, TRUE, 1}, {"*", 0, FALSE, -1}, {".ab", 0, TRUE, 0},
        {".a", 0, FALSE, -1}, {"2330", 0, FALSE, -1}, {"", 0, FALSE, -1}, {"/3", 0, FALSE, -1},
        {"/3", 1, TRUE, 2},   {"*3", 1, FALSE, -1}, {"/abc", 1, TRUE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g_pSysParam->m_keyBoardType = c.keyboard;
        int kind = 99;
        EXPECT_EQ(CMainFrame::ClassifyTypedCommand(c.text, kind), c.result);
        EXPECT_EQ(kind, c.kind);
    }
    g_pSysParam->m_keyBoardType = 0;
}

TEST(SymbolBoxText, ShortAccountCodesBecomePageNumbers) {
    CString out = "x";
    EXPECT_TRUE(CMainFrame::TranslatePageCode("98", out));
    EXPECT_EQ(out, "981");
    EXPECT_TRUE(CMainFrame::TranslatePageCode("89", out));
    EXPECT_EQ(out, "891");
    EXPECT_FALSE(CMainFrame::TranslatePageCode("981", out));
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(SymbolBoxTest, TheBoxStandsOnTheEasyBarAndTheInputBar) {
    ASSERT_NE(BoxOf(CMainFrame::kEasyBar), nullptr);
    ASSERT_NE(BoxOf(CMainFrame::kSymbolInputBar), nullptr);
    // The easy bar's box searches while the user types.
    EXPECT_NE(dynamic_cast<CGLNSymbolComboBox*>(BoxOf(CMainFrame::kEasyBar)), nullptr);
    CXTPToolBar* easy = frame->GetToolBar(CMainFrame::kEasyBar);
    ASSERT_TRUE(easy->IsVisible());
    CWnd* edit = frame->FindSymbolEdit(0, FALSE);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetParent(), easy);
    EXPECT_FALSE(frame->GetToolBar(CMainFrame::kSymbolInputBar)->IsVisible());
}

TEST_F(SymbolBoxTest, WithoutAVisibleBoxTheInputBarFloatsAtTheTopRight) {
    frame->GetToolBar(CMainFrame::kEasyBar)->SetVisible(FALSE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->FindSymbolEdit(0, FALSE), nullptr);
    CWnd* edit = frame->FindSymbolEdit(0, TRUE);
    ASSERT_NE(edit, nullptr);
    CXTPToolBar* input = frame->GetToolBar(CMainFrame::kSymbolInputBar);
    EXPECT_TRUE(input->IsVisible());
    EXPECT_EQ(input->GetPosition(), xtpBarFloating);
    CRect frameRect, barRect;
    frame->GetWindowRect(&frameRect);
    edit->GetWindowRect(&barRect);
    EXPECT_GT(barRect.left, frameRect.CenterPoint().x);
    EXPECT_LE(barRect.right, frameRect.right);
    EXPECT_LT(barRect.top, frameRect.top + 60);
    // Found again without showing while it floats there.
    EXPECT_EQ(frame->FindSymbolEdit(0, FALSE), edit);
    // Its picture, for a person to look at (SORVIK_FRAME_PICTURES or the
    // test's own folder).
    edit->SetWindowText("2330.TW");
    win32ui::PumpPendingMessages();
    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const std::string png = std::string(wanted ? wanted : home->str().c_str()) + "/symbol-input-bar.png";
    EXPECT_TRUE(win32ui::RenderWindowToPng(input->GetParent()->GetSafeHwnd(), png.c_str()));
}

// A menu address's symbol placeholder takes the symbol typed in the box,
// not the symbol of the last symbol menu.
TEST_F(SymbolBoxTest, MenuAddressesTakeTheSymbolOfTheBox) {
    CMenuCommandMap* top = frame->GetUrlTable(0);
    ASSERT_NE(top, nullptr);
    const UINT id = top->Add("command://run?x=[SORVIK.MENUSYMBOL]", "Run", "");
    ASSERT_NE(id, 0u);
    // The user's web exchanges hold the symbol's.
    ASSERT_TRUE(QVSDefaultLogin("<Result><Data><HtmlKey>TW</HtmlKey></Data></Result>"));
    frame->SetMenuSymbol("1101.TW");
    SetBoxText(BoxOf(CMainFrame::kEasyBar), "2330.TW");
    ASSERT_EQ(frame->GetSymbolBoxText(), "2330.TW");
    EXPECT_TRUE(frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr));
    ASSERT_EQ(g_ran.size(), 1u);
    EXPECT_EQ(g_ran[0].find("1101"), std::string::npos) << g_ran[0];
    EXPECT_NE(g_ran[0].find("2330"), std::string::npos) << g_ran[0];
    QVSDefaultLogin("<Result><Data></Data></Result>");
}

TEST_F(SymbolBoxTest, PageNumbersTypedInTheBox) {
    CPageNoTable& numbers = CPageNoTable::Instance();
    numbers.SetSystemEntry(5, "command://run?page5", "Five");
    CXTPControl* box = BoxOf(CMainFrame::kEasyBar);
    ASSERT_NE(box, nullptr);
    struct Case {
        const char* text;
        BOOL page;
    } const cases[] = {
        {"5", TRUE},     // menu page 5
        {"0005", FALSE}, // four digits: a symbol, not a page number
        {"6", FALSE},    // no entry
        {"891", FALSE},  // an account page while nobody is logged in
        {"5a", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(frame->TryPageNumber(c.text), c.page);
    }
    EXPECT_EQ(g_ran, std::vector<std::string>{"?page5"});
    // Enter in the box opens the page.
    g_ran.clear();
    SetBoxText(box, "5");
    RunBox(box);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(g_ran, std::vector<std::string>{"?page5"});
}

TEST_F(SymbolBoxTest, AnUnknownTextStaysInTheBoxSelected) {
    CXTPControl* box = BoxOf(CMainFrame::kEasyBar);
    ASSERT_NE(box, nullptr);
    frame->SendMessage(WM_COMMAND, CMainFrame::kCmdEnterSymbolBox, 0);
    SetBoxText(box, "NOSUCH");
    RunBox(box);
    win32ui::PumpPendingMessages();
    CWnd* edit = frame->FindSymbolEdit(0, FALSE);
    ASSERT_NE(edit, nullptr);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, "NOSUCH");
    const DWORD sel = static_cast<DWORD>(edit->SendMessage(EM_GETSEL, 0, 0));
    EXPECT_EQ(LOWORD(sel), 0);
    EXPECT_EQ(HIWORD(sel), 6);
}

TEST_F(SymbolBoxTest, SymbolActionsPostTheirCommands) {
    MSG msg;
    while (TakePosted(WM_COMMAND, WM_COMMAND, msg)) {}
    struct Case {
        int type;
        UINT command;  // 0: nothing posted
        bool second;   // stored as the second text
    } const cases[] = {
        {51, 6477, false}, {52, 6478, false}, {50, 6480, false}, {31, 6485, false}, {32, 6486, false},
        {0, 6479, true},   {6, 6479, true},   {70, 6479, true},  {100, 6479, true}, {3, 0, false},
        {99, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        frame->m_pendingSymbol = "before";
        frame->m_pendingSymbol2 = "before";
        EXPECT_EQ(frame->PostSymbolCommand(c.type, "2330.TW"), c.command != 0);
        const bool posted = TakePosted(WM_COMMAND, WM_COMMAND, msg);
        EXPECT_EQ(posted, c.command != 0);
        if (posted) EXPECT_EQ(LOWORD(msg.wParam), c.command);
        if (c.command) EXPECT_EQ(frame->m_pendingAction, c.type);
        EXPECT_EQ(c.second ? frame->m_pendingSymbol2 : frame->m_pendingSymbol,
                  c.command ? CString("2330.TW") : CString("before"));
    }
    // Type 62 posts 0x5F4 with the frame's own copy of the text.
    EXPECT_TRUE(frame->PostSymbolCommand(62, "page://x"));
    ASSERT_TRUE(TakePosted(0x5F4, 0x5F4, msg));
    EXPECT_EQ(reinterpret_cast<LPCSTR>(msg.wParam), static_cast<LPCSTR>(frame->m_pendingSymbol));
    EXPECT_EQ(frame->m_pendingAction, -1);
}

TEST_F(SymbolBoxTest, PostedActionsRunWhenTheirCommandsArrive) {
    // Action 50: the stored address opens as it is.
    ASSERT_TRUE(frame->PostSymbolCommand(50, "command://run?action50"));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(g_ran, std::vector<std::string>{"?action50"});
    // A menu's first-page item runs after the menu closed: posted as 6477.
    MSG msg;
    while (TakePosted(WM_COMMAND, WM_COMMAND, msg)) {}
    frame->SendMessage(WM_COMMAND, CMainFrame::kCmdSymbolFirstPage, 0);
    ASSERT_TRUE(TakePosted(WM_COMMAND, WM_COMMAND, msg));
    EXPECT_EQ(LOWORD(msg.wParam), CMainFrame::kCmdPendingFirstPage);
}

TEST_F(SymbolBoxTest, TypedStarCodesSwitchScreens) {
    // "*2" is screen command 6460 + 1: the tab of screen 1.
    ASSERT_EQ(frame->GetActiveScreen(), 0);
    EXPECT_TRUE(frame->RunTypedCommand("*2", 2, CMainFrame::kSymbolEditEnter));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->GetActiveScreen(), 1);
    // An unknown code goes on as a symbol, which nothing resolves here.
    EXPECT_FALSE(frame->RunTypedCommand("*7", 2, CMainFrame::kSymbolEditEnter));
    EXPECT_EQ(frame->GetActiveScreen(), 1);
}

} // namespace
} // namespace frametest
