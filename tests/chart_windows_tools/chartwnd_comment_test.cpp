// The comment tool on the K-line chart window: a box spanned by the mouse
// takes the text typed in the comment pop-up (or goes again on Cancel), is
// drawn as wrapped text inside its box, and a double click with the
// select-and-edit tool edits it, a cancelled edit undoing the previews.
#include "chart/commenttool.h"
#include "chart/taobj.h"
#include "pages/records/tooldatastore.h"
#include "chart/toolmgr.h"
#include "chart/toolpanebase.h"
#include "chartwnd_fixture.h"
#include "common/controls/commenteditdlg.h"
#include "pages/records/panerecord.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kInk = RGB(20, 200, 240);

class ChartComment : public ChartWindow {
protected:
    void SetUp() override {
        ChartWindow::SetUp();
        ASSERT_TRUE(tools.Create(nullptr));
        pane.record = &record;
        pane.tools = &tools;
        OpenMarket(12 * 3600);
        CreateChart(700, 420, 8);
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        if (chart && chart->GetSafeHwnd()) tools.CancelTool(chart);
        ChartWindow::TearDown();
    }
    void Send(UINT msg, POINT p, WPARAM flags = 0) { chart->SendMessage(msg, flags, MAKELPARAM(p.x, p.y)); }
    POINT At(double fx, double fy) const {
        const RECT a = chart->GetAreaRect(0);
        const int right = a.right - CTAObj::kScaleWidth;
        const int top = a.top + CTAObj::kTitleHeight;
        return POINT{a.left + static_cast<int>((right - a.left) * fx), top + static_cast<int>((a.bottom - top) * fy)};
    }
    // Answers the comment pop-up while it is up.
    void Answer(const std::function<void(HWND, CCommentEditDlg*)>& act) {
        dialogs = 0;
        win32ui::SetDialogResponder([this, act](const win32ui::DialogEvent& e) {
            ++dialogs;
            win32ui::PumpPendingMessages();
            act(e.hDlg, dynamic_cast<CCommentEditDlg*>(e.dialog));
        });
    }
    static void Type(HWND h, const char* text) {
        ::SetFocus(::GetDlgItem(h, CCommentEditDlg::kTextEdit));
        win32ui::PumpPendingMessages();
        ::SetDlgItemText(h, CCommentEditDlg::kTextEdit, text);
        win32ui::PumpPendingMessages();
    }
    void Span(POINT from, POINT to) {
        tools.SetCurrentTool(19);
        Send(WM_LBUTTONDOWN, from, MK_LBUTTON);
        Send(WM_MOUSEMOVE, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, MK_LBUTTON);
        Send(WM_MOUSEMOVE, to, MK_LBUTTON);
        Send(WM_LBUTTONUP, to);
    }
    // Pixels of the ink in the rows [top, bottom) of the plot.
    int InkIn(CDC* dc, int top, int bottom) {
        const RECT a = chart->GetAreaRect(0);
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = a.left; x < a.right - CTAObj::kScaleWidth; ++x) n += dc->GetPixel(x, y) == kInk;
        return n;
    }
    int InkOutside(CDC* dc, POINT a, POINT b) {
        const RECT area = chart->GetAreaRect(0);
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right - CTAObj::kScaleWidth; ++x)
                if (x < a.x || x >= b.x || y < a.y || y >= b.y) n += dc->GetPixel(x, y) == kInk;
        return n;
    }
    // Spans a comment from `from` to `to` and types `text` in the ink colour.
    void PlaceComment(POINT from, POINT to, const char* text) {
        Answer([&](HWND h, CCommentEditDlg* dlg) {
            Type(h, text);
            dlg->SetColor(kInk);
            win32ui::ClickDlgItem(h, IDOK);
        });
        Span(from, to);
    }
    CCommentTool* Comment() { return dynamic_cast<CCommentTool*>(tools.GetTool(19).get()); }

    CPaneRecord record;
    CToolMgr tools;
    int dialogs = 0;
};

} // namespace

// Pieces between line feeds, empty ones included; an empty text has none.
TEST(CommentText, SplitLinesKeepsEveryPiece) {
    struct Case {
        const char* text;
        int count;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a\nb", 2, {"a", "b"}},
        {"a\n", 2, {"a", ""}},
        {"\n\n", 3, {"", "", ""}},
        {"買進", 1, {"買進"}},
    };
    for (const Case& c : cases) {
        std::vector<CString> out{CString("stale")};
        EXPECT_EQ(CCommentTool::SplitLines(c.text, &out, '\n'), c.count) << c.text;
        ASSERT_EQ(out.size(), c.pieces.size()) << c.text;
        for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(std::string(out[i]), c.pieces[i]) << c.text;
    }
    std::vector<CString> untouched{CString("kept")};
    EXPECT_EQ(CCommentTool::SplitLines("", &untouched, '\n'), -1);
    ASSERT_EQ(untouched.size(), 1u);
    EXPECT_EQ(std::string(untouched[0]), "kept");
}

// The style flags pick the weight, italic and underline; the size in points
// becomes pixels of the device.
TEST(CommentText, FontOfTheStyleFlags) {
    struct Case {
        int size, flags, dpi;
        LONG height, weight;
        BYTE italic, underline;
    };
    const Case cases[] = {
        {12, 0, 96, -16, FW_NORMAL, 0, 0},
        {12, 0x5, 96, -16, FW_BOLD, 0, 1},
        {9, 0x2, 96, -12, FW_NORMAL, 1, 0},
        {10, 0x7, 72, -10, FW_BOLD, 1, 1},
    };
    for (const Case& c : cases) {
        const LOGFONT lf = CCommentTool::CommentFont(c.size, c.flags, c.dpi);
        EXPECT_EQ(lf.lfHeight, c.height) << c.size << "/" << c.flags;
        EXPECT_EQ(lf.lfWeight, c.weight) << c.flags;
        EXPECT_EQ(lf.lfItalic, c.italic) << c.flags;
        EXPECT_EQ(lf.lfUnderline, c.underline) << c.flags;
        EXPECT_EQ(lf.lfFaceName[0], '\0');
    }
}

// A spanned box opens the pop-up: OK stores the typed text with the chosen
// attributes in the box as spanned (repaints of the chart behind the pop-up
// leave it), Cancel takes the new box away again, a box of one point opens
// nothing and stores nothing.
TEST_F(ChartComment, NewCommentTakesTheTextOrGoesOnCancel) {
    const POINT from = At(0.2, 0.2), to = At(0.6, 0.6);
    pane.ShowWindow(SW_SHOW);
    Answer([&](HWND h, CCommentEditDlg* dlg) {
        chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Type(h, "突破\n加碼");
        dlg->SetColor(kInk);
        ::SendMessage(h, WM_COMMAND, CCommentEditDlg::kBold, 0);
        win32ui::ClickDlgItem(h, IDOK);
    });
    Span(from, to);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(Comment()->IsEditing());
    ASSERT_EQ(record.GetToolCount(), 1);
    const ToolDrawObject obj = record.GetToolList()->front();
    EXPECT_EQ(obj.kind, 19);
    EXPECT_EQ(std::string(obj.text.text), "突破\n加碼");
    EXPECT_EQ(obj.text.colour, kInk);
    EXPECT_EQ(obj.text.styleFlags, CCommentEditDlg::kBoldFlag);
    EXPECT_EQ(obj.text.size, 12);
    EXPECT_LT(obj.Anchor(0).date, obj.Anchor(1).date) << "the box runs left to right as spanned";
    EXPECT_GT(obj.Anchor(0).value, obj.Anchor(1).value) << "and top to bottom";
    CString key;
    record.GetToolDataKey(key);
    ToolDrawObjectList back;
    ASSERT_TRUE(CToolDataStore::ParseToolSection(key, record.GetToolDataCommand(), &back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(std::string(back.front().text.text), "突破\n加碼") << "the text is in the stored form";

    const std::string stored(record.GetToolDataCommand());
    Answer([&](HWND h, CCommentEditDlg*) {
        Type(h, "never kept");
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    Span(At(0.3, 0.3), At(0.5, 0.7));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(record.GetToolCount(), 1) << "Cancel leaves the list as before the box";
    EXPECT_EQ(std::string(record.GetToolDataCommand()), stored);

    Answer([&](HWND h, CCommentEditDlg*) { win32ui::ClickDlgItem(h, IDCANCEL); });
    Span(At(0.4, 0.4), At(0.4, 0.4));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(record.GetToolCount(), 1);
}

// Space at the cursor starts the box, Enter at the moved cursor ends it and
// opens the pop-up; the comment keeps its chart's frequency.
TEST_F(ChartComment, KeysSpanTheBox) {
    const POINT from = At(0.25, 0.25), to = At(0.55, 0.6);
    auto cursorTo = [&](POINT p) {
        chart->ClientToScreen(&p);
        ::SetCursorPos(p.x, p.y);
    };
    Answer([&](HWND h, CCommentEditDlg* dlg) {
        Type(h, "keys");
        dlg->SetColor(kInk);
        win32ui::ClickDlgItem(h, IDOK);
    });
    tools.SetCurrentTool(19);
    ASSERT_TRUE(chart->AttachTool());
    cursorTo(from);
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(from.x, from.y));
    chart->OnKeyDown(VK_SPACE, 1, 0);
    ASSERT_TRUE(chart->IsToolTracking());
    cursorTo(to);
    chart->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    chart->OnKeyDown(VK_RETURN, 1, 0);
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(chart->IsToolTracking());
    ASSERT_EQ(record.GetToolCount(), 1);
    const ToolDrawObject& obj = record.GetToolList()->front();
    EXPECT_EQ(std::string(obj.text.text), "keys");
    EXPECT_EQ(obj.frequency, 8);
    EXPECT_LT(obj.Anchor(0).date, obj.Anchor(1).date);
}

// A repaint of the chart behind the open pop-up shows the new box's frame,
// inverted, where its anchors are.
TEST_F(ChartComment, RepaintBehindThePopUpShowsTheFrame) {
    pane.ShowWindow(SW_SHOW);
    COLORREF onScreen = CLR_INVALID, painted = CLR_INVALID;
    Answer([&](HWND h, CCommentEditDlg*) {
        ASSERT_EQ(record.GetToolCount(), 1);
        ToolDrawObject box = record.GetToolList()->back();
        box.key = "2";
        POINT a{}, b{};
        ASSERT_TRUE(Comment()->AnchorToPoint(chart, &box, box.Anchor(0), &a, nullptr, FALSE));
        ASSERT_TRUE(Comment()->AnchorToPoint(chart, &box, box.Anchor(1), &b, nullptr, FALSE));
        chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const POINT top{(a.x + b.x) / 2, std::min(a.y, b.y)};
        HDC dc = ::GetDC(chart->GetSafeHwnd());
        onScreen = ::GetPixel(dc, top.x, top.y);
        ::ReleaseDC(chart->GetSafeHwnd(), dc);
        painted = Paint()->GetPixel(top.x, top.y);
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    Span(At(0.2, 0.2), At(0.6, 0.6));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(onScreen, (~painted) & 0xFFFFFF) << "the chart's pixel inverted by the frame";
}

// The stored comment shows inside its box only; a long line wraps onto the
// rows below; a box lower than one line of text shows nothing.
TEST_F(ChartComment, TextIsWrappedInsideItsBox) {
    const POINT from = At(0.2, 0.2), to = At(0.35, 0.8);
    PlaceComment(from, to, "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    ASSERT_EQ(record.GetToolCount(), 1);
    CDC* dc = Paint();
    const int lineHeight = 16;
    EXPECT_GT(InkIn(dc, from.y, from.y + lineHeight), 20) << "the first line";
    EXPECT_GT(InkIn(dc, from.y + lineHeight, from.y + 2 * lineHeight), 20) << "the rest wraps below";
    EXPECT_EQ(InkOutside(dc, from, to), 0) << "nothing outside the box";

    record.GetToolList()->clear();
    const POINT low1 = At(0.5, 0.5);
    const POINT low2{At(0.8, 0.5).x, low1.y + 6};
    PlaceComment(low1, low2, "M");
    ASSERT_EQ(record.GetToolCount(), 1);
    dc = Paint();
    EXPECT_EQ(InkIn(dc, chart->GetAreaRect(0).top, chart->GetAreaRect(0).bottom), 0);
}

// A double click on a comment with the select-and-edit tool opens its text:
// the pop-up's apply changes the chart at once, Cancel brings the stored
// text back, OK keeps the new one.
TEST_F(ChartComment, DoubleClickEditsTheComment) {
    const POINT from = At(0.2, 0.2), to = At(0.6, 0.6);
    PlaceComment(from, to, "old note");
    ASSERT_EQ(record.GetToolCount(), 1);
    const POINT inside{(from.x + to.x) / 2, (from.y + to.y) / 2};
    tools.SetCurrentTool(0);
    std::string shown, whileOpen;
    Answer([&](HWND h, CCommentEditDlg*) {
        char buf[64] = {};
        ::GetDlgItemText(h, CCommentEditDlg::kTextEdit, buf, sizeof buf);
        shown = buf;
        Type(h, "new note");
        win32ui::ClickDlgItem(h, CCommentEditDlg::kApply);
        whileOpen = std::string(record.GetToolList()->front().text.text);
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    Send(WM_LBUTTONDOWN, inside, MK_LBUTTON);
    Send(WM_LBUTTONUP, inside);
    Send(WM_LBUTTONDBLCLK, inside, MK_LBUTTON);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(shown, "old note");
    EXPECT_EQ(whileOpen, "new note") << "the apply button previews on the chart";
    ASSERT_EQ(record.GetToolCount(), 1);
    EXPECT_EQ(std::string(record.GetToolList()->front().text.text), "old note");

    Answer([&](HWND h, CCommentEditDlg*) {
        Type(h, "new note");
        win32ui::ClickDlgItem(h, IDOK);
    });
    Send(WM_LBUTTONDBLCLK, inside, MK_LBUTTON);
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(record.GetToolCount(), 1);
    EXPECT_EQ(std::string(record.GetToolList()->front().text.text), "new note");
    EXPECT_EQ(record.GetToolList()->front().text.colour, kInk) << "the colour stays";
    CString key;
    record.GetToolDataKey(key);
    ToolDrawObjectList back;
    ASSERT_TRUE(CToolDataStore::ParseToolSection(key, record.GetToolDataCommand(), &back));
    EXPECT_EQ(std::string(back.front().text.text), "new note");
}

// A picture of a chart with a comment, a Fibonacci fan, a rate block and a
// line, of the comment pop-up over it and of the chart behind the pop-up.
TEST_F(ChartComment, Picture) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;
    pane.ShowWindow(SW_SHOW);
    Answer([&](HWND h, CCommentEditDlg*) {
        Type(h, "突破前高\n留意量能是否放大");
        win32ui::RenderWindowToPng(h, (std::string(dir) + "/chart_comment_dialog.png").c_str());
        // The chart behind the pop-up: the applied text in the box's frame.
        ::SendMessage(h, WM_COMMAND, CCommentEditDlg::kApply, 0);
        chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        win32ui::RenderWindowToPng(pane.GetSafeHwnd(), (std::string(dir) + "/chart_comment_typing.png").c_str());
        win32ui::ClickDlgItem(h, IDOK);
    });
    Span(At(0.05, 0.05), At(0.35, 0.25));
    ASSERT_EQ(record.GetToolCount(), 1);
    EXPECT_EQ(std::string(record.GetToolList()->front().text.text), "突破前高\n留意量能是否放大");
    auto drag = [&](int tool, POINT from, POINT to) {
        tools.SetCurrentTool(tool);
        Send(WM_LBUTTONDOWN, from, MK_LBUTTON);
        Send(WM_MOUSEMOVE, to, MK_LBUTTON);
        Send(WM_LBUTTONUP, to);
    };
    drag(8, At(0.1, 0.8), At(0.4, 0.4));
    drag(10, At(0.5, 0.3), At(0.7, 0.6));
    drag(12, At(0.6, 0.85), At(0.9, 0.7));
    tools.SetCurrentTool(0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(win32ui::RenderWindowToPng(pane.GetSafeHwnd(), (std::string(dir) + "/chart_comment_fan.png").c_str()));
}
