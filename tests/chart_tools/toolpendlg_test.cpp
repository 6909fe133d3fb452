// The pen dialogs of a drawn figure, answered through the dialog responder:
// the line dialog's style and width, the colour dialog's line and fill
// colours, and the picker's pop-up of the scheme's colours; and the value
// caption window that sizes itself to its text.
#include "chart/toolpendlg.h"
#include "chart/toolyvaluewnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "dizi/mycolorpopup.h"
#include "resources/ui.h"
#include "win32/wnddc.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <memory>

namespace {

CColorSet* g_scheme = nullptr;

int SchemeOfTestWindows(CWnd*, CColorSet** out) {
    *out = g_scheme;
    return g_scheme ? 1 : 0;
}

class PenDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        scheme = std::make_unique<CColorSet>();
        scheme->SelectPreset(0);
        g_scheme = scheme.get();
        saved = GetAppWndHooks();
        CAppWndHooks hooks = saved;
        hooks.colorSetOfWindow = &SchemeOfTestWindows;
        SetAppWndHooks(hooks);
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        SetAppWndHooks(saved);
        g_scheme = nullptr;
        win32ui::PumpPendingMessages();
    }
    // Runs the dialog with `answer` called once it is up.
    INT_PTR Run(CDialog& dlg, std::function<void(HWND)> answer) {
        bool asked = false;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            asked = true;
            answer(e.hDlg);
        });
        const INT_PTR result = dlg.DoModal();
        win32ui::SetDialogResponder(nullptr);
        EXPECT_TRUE(asked) << "the dialog came up";
        return result;
    }
    static int CurSel(HWND dlg, int id) {
        return static_cast<int>(::SendMessage(::GetDlgItem(dlg, id), CB_GETCURSEL, 0, 0));
    }
    static void Choose(HWND dlg, int id, int index) {
        HWND combo = ::GetDlgItem(dlg, id);
        ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }
    // A colour chosen in a picker's pop-up, as its pop-up answers the picker.
    static void Pick(HWND dlg, int id, COLORREF colour) {
        ::SendMessage(::GetDlgItem(dlg, id), CPN_XT_SELENDOK, colour, 0);
    }
    static COLORREF PickerColour(HWND dlg, int id) {
        auto* picker = dynamic_cast<CXTColorPicker*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, id)));
        return picker ? picker->GetColor() : static_cast<COLORREF>(-2);
    }

    std::unique_ptr<CColorSet> scheme;
    CAppWndHooks saved;
};

} // namespace

// The combos open on the pen's style and width; a chosen item gives the
// pen's new style or width and leaves its colours alone.
TEST_F(PenDialogs, LineDialogShowsAndReturnsStyleAndWidth) {
    struct Case {
        int style, width;        // pen given
        int chooseStyle, chooseWidth;   // items chosen (-1 none)
        int wantStyle, wantWidth;
    };
    const Case cases[] = {
        {2, 3, -1, 0, 2, 1},   // third items shown; the first width item is width 1
        {0, 1, 4, 4, 4, 5},
        {3, 5, 1, -1, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " width " << c.width);
        ToolPen pen;
        pen.style = c.style;
        pen.width = c.width;
        pen.line = RGB(1, 2, 3);
        pen.fill = RGB(4, 5, 6);
        CToolLineDlg dlg;
        dlg.SetPen(&pen);
        const INT_PTR result = Run(dlg, [&](HWND h) {
            EXPECT_EQ(::SendMessage(::GetDlgItem(h, CToolLineDlg::kStyleCombo), CB_GETCOUNT, 0, 0), 5);
            EXPECT_EQ(::SendMessage(::GetDlgItem(h, CToolLineDlg::kWidthCombo), CB_GETCOUNT, 0, 0), 5);
            EXPECT_EQ(CurSel(h, CToolLineDlg::kStyleCombo), c.style);
            EXPECT_EQ(CurSel(h, CToolLineDlg::kWidthCombo), c.width - 1);
            if (c.chooseStyle >= 0) Choose(h, CToolLineDlg::kStyleCombo, c.chooseStyle);
            if (c.chooseWidth >= 0) Choose(h, CToolLineDlg::kWidthCombo, c.chooseWidth);
            win32ui::ClickDlgItem(h, IDOK);
        });
        ASSERT_EQ(result, IDOK);
        dlg.GetPen(&pen);
        EXPECT_EQ(pen.style, c.wantStyle);
        EXPECT_EQ(pen.width, c.wantWidth);
        EXPECT_EQ(pen.line, RGB(1, 2, 3));
        EXPECT_EQ(pen.fill, RGB(4, 5, 6));
    }
}

// Line and fill colours come back as picked; with fill not enabled the fill
// picker and its label are disabled and the fill comes back unchanged.
TEST_F(PenDialogs, ColourDialogPicksLineAndFill) {
    for (const BOOL fillEnabled : {TRUE, FALSE}) {
        SCOPED_TRACE(fillEnabled ? "fill enabled" : "fill not enabled");
        ToolPen pen;
        pen.line = RGB(200, 0, 0);
        pen.fill = RGB(0, 0, 200);
        pen.style = 1;
        CToolColorDlg dlg;
        dlg.SetPenColours(&pen);
        dlg.SetDefaultColours(RGB(10, 10, 10), RGB(20, 20, 20));
        dlg.EnableFill(fillEnabled);
        const INT_PTR result = Run(dlg, [&](HWND h) {
            EXPECT_EQ(PickerColour(h, CToolColorDlg::kLinePicker), RGB(200, 0, 0));
            EXPECT_EQ(PickerColour(h, CToolColorDlg::kFillPicker), RGB(0, 0, 200));
            EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(h, CToolColorDlg::kFillPicker)) != 0, fillEnabled != 0);
            EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(h, CToolColorDlg::kFillLabel)) != 0, fillEnabled != 0);
            Pick(h, CToolColorDlg::kLinePicker, RGB(0, 128, 0));
            EXPECT_EQ(dlg.GetLineColour(), RGB(0, 128, 0)) << "the pick is taken at once";
            Pick(h, CToolColorDlg::kFillPicker, RGB(255, 255, 0));
            win32ui::ClickDlgItem(h, IDOK);
        });
        ASSERT_EQ(result, IDOK);
        dlg.GetPenColours(&pen);
        EXPECT_EQ(pen.line, RGB(0, 128, 0));
        EXPECT_EQ(pen.fill, fillEnabled ? RGB(255, 255, 0) : RGB(0, 0, 200));
        EXPECT_EQ(pen.style, 1) << "the style is not the colour dialog's";
    }
}

// Cancel leaves the caller's pen as it was (the caller reads nothing back).
TEST_F(PenDialogs, CancelReturnsCancel) {
    CToolLineDlg dlg;
    ToolPen pen;
    dlg.SetPen(&pen);
    EXPECT_EQ(Run(dlg, [](HWND h) { win32ui::ClickDlgItem(h, IDCANCEL); }), IDCANCEL);
}

// The picker's drop-down offers the 64 picker colours of the scheme, framed
// on its present colour, and a click on one becomes the dialog's colour.
TEST_F(PenDialogs, PickerPopupOffersTheSchemeColours) {
    COLORREF palette[CQvColorPicker::kPopupColors] = {};
    scheme->LoadPalette(CQvColorPicker::kPopupColors, palette, 0);
    ToolPen pen;
    pen.line = RGB(200, 0, 0);
    pen.fill = RGB(0, 0, 200);
    CToolColorDlg dlg;
    dlg.SetPenColours(&pen);
    dlg.EnableFill(FALSE);
    Run(dlg, [&](HWND h) {
        HWND picker = ::GetDlgItem(h, CToolColorDlg::kLinePicker);
        ::SendMessage(picker, XTWM_COLORPICKER_DROPDOWN, 0, 0);
        auto* popup = dynamic_cast<CMyXTColorPopup*>(CWnd::FromHandlePermanent(::GetFocus()));
        ASSERT_NE(popup, nullptr) << "the pop-up has the focus";
        ASSERT_EQ(popup->GetColorCount(), CQvColorPicker::kPopupColors);
        for (int i = 0; i < CQvColorPicker::kPopupColors; ++i) EXPECT_EQ(popup->GetColor(i), palette[i]) << i;
        const CPoint at = popup->GetCellRect(5).CenterPoint();
        HWND hp = popup->GetSafeHwnd();
        win32ui::SimulateMouse(hp, WM_MOUSEMOVE, at.x, at.y, 0);
        win32ui::SimulateMouse(hp, WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
        win32ui::SimulateMouse(hp, WM_LBUTTONUP, at.x, at.y, 0);
        win32ui::PumpPendingMessages();
        EXPECT_FALSE(::IsWindow(hp));
        // The disabled fill picker opens nothing.
        ::SendMessage(::GetDlgItem(h, CToolColorDlg::kFillPicker), XTWM_COLORPICKER_DROPDOWN, 0, 0);
        EXPECT_EQ(dynamic_cast<CMyXTColorPopup*>(CWnd::FromHandlePermanent(::GetFocus())), nullptr);
        win32ui::ClickDlgItem(h, IDOK);
    });
    dlg.GetPenColours(&pen);
    EXPECT_EQ(pen.line, palette[5]);
    EXPECT_EQ(pen.fill, RGB(0, 0, 200));
}

// With SORVIK_PICS_DIR set: pictures of both dialogs and the picker's pop-up.
TEST_F(PenDialogs, Pictures) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;
    const std::string base(dir);
    ToolPen pen;
    pen.style = 2;
    pen.width = 3;
    pen.line = RGB(255, 0, 0);
    pen.fill = RGB(0, 160, 0);
    CToolLineDlg line;
    line.SetPen(&pen);
    Run(line, [&](HWND h) {
        EXPECT_TRUE(win32ui::RenderWindowToPng(h, (base + "/tool_line_dlg.png").c_str()));
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    CToolColorDlg colour;
    colour.SetPenColours(&pen);
    colour.EnableFill(TRUE);
    Run(colour, [&](HWND h) {
        EXPECT_TRUE(win32ui::RenderWindowToPng(h, (base + "/tool_color_dlg.png").c_str()));
        ::SendMessage(::GetDlgItem(h, CToolColorDlg::kLinePicker), XTWM_COLORPICKER_DROPDOWN, 0, 0);
        if (HWND popup = ::GetFocus()) {
            EXPECT_TRUE(win32ui::RenderWindowToPng(popup, (base + "/tool_color_popup.png").c_str()));
        }
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
}

// The value caption sizes itself to its text in the font it is given and
// comes up over its siblings: nothing without a font, no size for an empty
// text.
TEST_F(PenDialogs, ValueCaptionTakesTheSizeOfItsText) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED, CRect(0, 0, 300, 200), nullptr, 0));
    auto* caption = new CToolYValueWnd;   // deleted with its window
    ASSERT_TRUE(caption->Create(nullptr, "", WS_CHILD, RECT{0, 0, 5, 7}, &host, 0));
    caption->SetColorSet(scheme.get());
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "Arial"));
    auto size = [&] {
        CRect r;
        caption->GetWindowRect(&r);
        return r.Size();
    };
    // A sibling raised over the caption stays over it until the caption shows.
    CWnd sibling;
    ASSERT_TRUE(sibling.Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, &host, 1));
    sibling.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_EQ(::GetTopWindow(host.GetSafeHwnd()), sibling.GetSafeHwnd());
    caption->SetWindowText("612.50");
    caption->ShowWithFont(nullptr);
    EXPECT_EQ(size(), CSize(5, 7)) << "no font: unchanged";
    EXPECT_FALSE(caption->GetStyle() & WS_VISIBLE);
    caption->ShowWithFont(&font);
    CSize text;
    {
        CClientDC dc(caption);
        CFont* old = dc.SelectObject(&font);
        text = dc.GetTextExtent("612.50");
        dc.SelectObject(old);
    }
    EXPECT_EQ(size(), text);
    EXPECT_TRUE(caption->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(::GetTopWindow(host.GetSafeHwnd()), caption->GetSafeHwnd()) << "raised over its siblings";
    RECT measured;
    caption->CalcTextRect(&font, &measured);
    EXPECT_EQ(CRect(measured), CRect(0, 0, text.cx, text.cy));
    caption->SetWindowText("");
    caption->ShowWithFont(&font);
    EXPECT_EQ(size(), CSize(0, 0)) << "an empty text: no size";
    caption->CalcTextRect(nullptr, &measured);
    EXPECT_TRUE(::IsRectEmpty(&measured));
    host.DestroyWindow();
}
