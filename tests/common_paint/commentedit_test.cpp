// The text pop-up of a chart comment: the prompt refused on OK, the style and
// alignment bars, the font size chosen in the size box, the previews sent to
// the chart tool, and its picture.
#include "common/controls/commenteditdlg.h"

#include "qvcommon/qvcommon.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The arguments of one preview call, without the window and the last number, which no check uses.
// The text is copied into a string so that it outlives the call.
struct Preview {
    std::string text;
    int size, align, style;
    COLORREF colour;
};

class Previews : public CCommentPreview {
public:
    void PreviewComment(CWnd*, const CString& text, int size, int align, COLORREF colour, int style, int) override {
        seen.push_back({std::string(text), size, align, style, colour});
    }
    std::vector<Preview> seen;
};

// Run holds the pattern of these tests: DoModal blocks, so the work on the open dialog is passed
// in as a function that the dialog responder calls. Message boxes are answered with OK at once and
// their texts collected in messages.
class CommentEdit : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        boxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &messages));
    }
    // The responder set by Run refers to that call's arguments, so it must not stay installed
    // after the test.
    void TearDown() override { win32ui::SetDialogResponder(nullptr); }
    int Run(CCommentEditDlg& dlg, const std::function<void(HWND)>& act) {
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            // Messages posted while the dialog was being set up are handled before the test acts
            // on it.
            win32ui::PumpPendingMessages();
            act(e.hDlg);
        });
        return dlg.DoModal();
    }

    sorvik::test::ScopedResponder<QvMessageResponder> boxes;
    std::vector<std::string> messages;
    Previews previews;
};

// The prompt is only a hint and not a comment, so OK brings one message box and leaves the dialog
// open. Cancel ends it without a second box, hence the single message.
TEST_F(CommentEdit, PromptIsRefusedOnOkAndCancelAlwaysEnds) {
    CCommentEditDlg dlg(nullptr);
    std::string prompt;
    const int result = Run(dlg, [&](HWND h) {
        char buf[128] = {};
        ::GetDlgItemText(h, CCommentEditDlg::kTextEdit, buf, sizeof buf);
        prompt = buf;
        win32ui::ClickDlgItem(h, IDOK);
        EXPECT_TRUE(::IsWindow(h)) << "stays open";
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(prompt, std::string(CStrUtil::LoadResourceString(CCommentEditDlg::kPromptText)));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(CommentEdit, BarsAndSizeBoxChangeTheCommentAndPreviewIt) {
    CCommentEditDlg dlg(nullptr);
    dlg.m_pPreview = &previews;
    // Marks the text as a real comment; with the prompt still standing, OK would be refused.
    dlg.m_bPrompt = FALSE;
    dlg.SetText("Note");
    dlg.SetColor(RGB(0, 128, 0));
    int alignAfterTwice = -1;
    int centreAlign = -1;
    bool boldChecked = false;
    LONG smallHeight = 0, largeHeight = 0;
    // A negative lfHeight gives the character height and a positive one the cell height, so only
    // the size without its sign is compared.
    auto fontHeight = [](HWND h) {
        LOGFONT lf{};
        HFONT f = reinterpret_cast<HFONT>(::SendDlgItemMessage(h, CCommentEditDlg::kTextEdit, WM_GETFONT, 0, 0));
        ::GetObject(f, sizeof lf, &lf);
        return lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    };
    const int result = Run(dlg, [&](HWND h) {
        smallHeight = fontHeight(h);
        CWnd* wnd = CWnd::FromHandle(h);
        wnd->SendMessage(WM_COMMAND, CCommentEditDlg::kAlignCentre);
        centreAlign = dlg.m_nAlign;
        // Choosing the present alignment again switches it off: centre gives 1, then 0. Right then
        // sets 2, which the last preview has to show.
        wnd->SendMessage(WM_COMMAND, CCommentEditDlg::kAlignCentre);
        alignAfterTwice = dlg.m_nAlign;
        wnd->SendMessage(WM_COMMAND, CCommentEditDlg::kAlignRight);
        wnd->SendMessage(WM_COMMAND, CCommentEditDlg::kBold);
        boldChecked = dlg.m_nStyle == CCommentEditDlg::kBoldFlag;
        HWND combo = ::GetDlgItem(h, CCommentEditDlg::kSizeCombo);
        ::SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("20"));
        wnd->SendMessage(WM_COMMAND, MAKEWPARAM(CCommentEditDlg::kSizeCombo, CBN_SELENDOK),
                         reinterpret_cast<LPARAM>(combo));
        win32ui::PumpPendingMessages();
        largeHeight = fontHeight(h);
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            win32ui::RenderWindowToPng(h, (std::string(dir) + "/comment-edit.png").c_str());
        }
        win32ui::ClickDlgItem(h, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(centreAlign, 1);
    EXPECT_EQ(alignAfterTwice, 0) << "the present alignment again goes back to 0";
    EXPECT_TRUE(boldChecked);
    EXPECT_GT(largeHeight, smallHeight);
    ASSERT_FALSE(previews.seen.empty());
    // Every change sends a preview, so the last one must carry all the settings together.
    const Preview& last = previews.seen.back();
    EXPECT_EQ(last.text, "Note");
    EXPECT_EQ(last.size, 20);
    EXPECT_EQ(last.align, 2);
    EXPECT_EQ(last.style, CCommentEditDlg::kBoldFlag);
    EXPECT_EQ(last.colour, RGB(0, 128, 0));
    EXPECT_EQ(std::string(dlg.GetText()), "Note");
    EXPECT_EQ(dlg.GetFontSize(), 20);
    EXPECT_EQ(dlg.GetColor(), RGB(0, 128, 0));
}

TEST_F(CommentEdit, TheBarsButtonsTipsComeFromTheirCommandStrings) {
    CCommentEditDlg dlg(nullptr);
    std::string bold, right;
    Run(dlg, [&](HWND h) {
        // Asks for the tip as a tooltip control would. The structure can live on the stack because
        // SendMessage returns only after the dialog has filled it.
        auto tip = [h](UINT id) {
            NMTTDISPINFOA info{};
            info.hdr.hwndFrom = h;
            info.hdr.idFrom = id;
            info.hdr.code = TTN_NEEDTEXTA;
            ::SendMessage(h, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&info));
            return std::string(info.szText);
        };
        bold = tip(CCommentEditDlg::kBold);
        right = tip(CCommentEditDlg::kAlignRight);
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    auto after = [](UINT id) {
        const std::string full(CStrUtil::LoadResourceString(id));
        // A command string holds the status text, a line break and then the tip. Without a break
        // find gives npos, and npos + 1 is 0, so the whole string is taken.
        return full.substr(full.find('\n') + 1);
    };
    EXPECT_EQ(bold, after(CCommentEditDlg::kBold));
    EXPECT_EQ(right, after(CCommentEditDlg::kAlignRight));
    // Guards against both sides being empty, which the comparisons above would accept.
    EXPECT_FALSE(bold.empty());
}


// The check state of a bar button of the dialog (-1: no bar has it).
int ButtonChecked(HWND dialog, UINT id) {
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // FromHandlePermanent gives null for a child without a lasting MFC object, and the cast
        // gives null for one that is not a toolbar; both are passed over.
        auto* bar = dynamic_cast<CToolBar*>(CWnd::FromHandlePermanent(child));
        const int index = bar ? bar->CommandToIndex(id) : -1;
        if (index >= 0) return (bar->GetButtonStyle(index) & TBBS_CHECKED) ? 1 : 0;
    }
    return -1;
}

// A timer callback is a plain function and cannot capture, so its finding goes through this
// global. -1 means that it never ran.
int g_italicWhileWaiting = -1;

// Runs from the dialog's own message loop. It stops its timer first so that it looks only once,
// and posts the cancel so that the dialog ends after the callback has returned.
void CALLBACK LookAndCancel(HWND dialog, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(dialog, id);
    g_italicWhileWaiting = ButtonChecked(dialog, CCommentEditDlg::kItalic);
    ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
}

// A style set on the dialog from outside its commands shows on the bar once
// the dialog waits for the user: its modal loop tells it it is idle.
TEST_F(CommentEdit, TheBarsFollowTheDialogOnceItWaits) {
    CCommentEditDlg dlg(nullptr);
    int before = -1;
    g_italicWhileWaiting = -1;
    // The dialog's own modal loop runs (it is shown although offscreen).
    const bool shown = win32ui::ShowModalWindowsOffscreen(true);
    const int result = Run(dlg, [&](HWND h) {
        before = ButtonChecked(h, CCommentEditDlg::kItalic);
        // Writing the member directly runs no command handler, so the button stays unchecked until
        // the idle update copies the style to the bar.
        dlg.m_nStyle = CCommentEditDlg::kItalicFlag;
        ::SetTimer(h, 1, 1, &LookAndCancel);
    });
    win32ui::ShowModalWindowsOffscreen(shown);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(g_italicWhileWaiting, 1);
}

} // namespace
