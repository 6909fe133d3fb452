// The picture to look at, written only when SORVIK_PICS_DIR names a folder: a
// dialog with the number and price edits, the password edit, the two
// owner-drawn combos and picture buttons, in each edition.
#include "dizi/balloonhelp.h"
#include "dizi/numedit.h"
#include "dizi/qvcombos.h"
#include "dizi/qviconbutton.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
#include "win32/dlgtemplate.h"
#include "win32/encoding.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// One pass of the picture test: the output file, the code page to run under, and the dialog
// template with its id. The test reads words[0] to words[3]; slots without an initializer are
// null.
struct Edition {
    const char* file;
    UINT codePage;
    UINT id;
    const char* xml;
    const char* words[8];  // search, more, near month, next month, bad-text hint
};

// Each id has to equal the id inside its XML, because the template is registered from the XML and
// the dialog is then created by the id. The label rows start at y 10 and are 18 units apart, which
// the placing code in the test relies on.
const Edition kEditions[] = {
    {"dizi_inputs2_tw.png", CP_BIG5, 47211,
     R"(<dialog id="47211" caption="策略設定" font="新細明體" size="9" x="0" y="0" width="230" height="130"
         style="WS_POPUP|WS_CAPTION|DS_MODALFRAME">
       <control id="-1" class="Static" x="8" y="10" width="40" height="10" text="步長"/>
       <control id="-1" class="Static" x="8" y="28" width="40" height="10" text="價格"/>
       <control id="-1" class="Static" x="8" y="46" width="40" height="10" text="密碼"/>
       <control id="-1" class="Static" x="8" y="64" width="40" height="10" text="線寬"/>
       <control id="-1" class="Static" x="8" y="82" width="40" height="10" text="月份"/>
       <control id="IDOK" class="Button" x="120" y="110" width="50" height="14" style="BS_DEFPUSHBUTTON|WS_TABSTOP" text="確定"/>
       <control id="IDCANCEL" class="Button" x="174" y="110" width="50" height="14" style="WS_TABSTOP" text="取消"/>
     </dialog>)",
     {"搜尋", "更多", "近月", "次月"}},
    {"dizi_inputs2_cn.png", CP_GB2312, 47212,
     R"(<dialog id="47212" caption="策略设置" font="宋体" size="9" x="0" y="0" width="230" height="130"
         style="WS_POPUP|WS_CAPTION|DS_MODALFRAME">
       <control id="-1" class="Static" x="8" y="10" width="40" height="10" text="步长"/>
       <control id="-1" class="Static" x="8" y="28" width="40" height="10" text="价格"/>
       <control id="-1" class="Static" x="8" y="46" width="40" height="10" text="密码"/>
       <control id="-1" class="Static" x="8" y="64" width="40" height="10" text="线宽"/>
       <control id="-1" class="Static" x="8" y="82" width="40" height="10" text="月份"/>
       <control id="IDOK" class="Button" x="120" y="110" width="50" height="14" style="BS_DEFPUSHBUTTON|WS_TABSTOP" text="确定"/>
       <control id="IDCANCEL" class="Button" x="174" y="110" width="50" height="14" style="WS_TABSTOP" text="取消"/>
     </dialog>)",
     {"搜索", "更多", "近月", "次月"}},
};

// A 16 x 16 magnifier on silver (the transparent colour).
HBITMAP Magnifier() {
    CClientDC screen(nullptr);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    // The bitmap is made compatible with the screen DC, not with mem: a new memory DC holds a
    // monochrome bitmap, and one made to match it would lose the colours.
    bmp.CreateCompatibleBitmap(&screen, 16, 16);
    CBitmap* old = mem.SelectObject(&bmp);
    // This silver has to be the same colour that the test passes to SetBitmap as the transparent
    // one.
    mem.FillSolidRect(0, 0, 16, 16, RGB(192, 192, 192));
    CPen pen(PS_SOLID, 2, RGB(0, 70, 160));
    CPen* oldPen = mem.SelectObject(&pen);
    // Without the empty brush the ellipse would be filled and the lens would no longer be
    // see-through.
    mem.SelectStockObject(NULL_BRUSH);
    mem.Ellipse(2, 2, 11, 11);
    mem.MoveTo(10, 10);
    mem.LineTo(14, 14);
    // Pen and bitmap are taken out of the DC before the pen object is destroyed and the bitmap is
    // handed on.
    mem.SelectObject(oldPen);
    mem.SelectObject(old);
    // Detach keeps the CBitmap destructor from deleting the bitmap, so the handle outlives this
    // function.
    return static_cast<HBITMAP>(bmp.Detach());
}

TEST(Pictures, MoreInputControlsInBothEditions) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;  // only when asked
    win32ui::EnsureTestApplication();
    // Kept so that the last line can put the code page back after the loop has switched it for
    // each edition.
    const UINT saved = win32::GetACP();
    for (const auto& e : kEditions) {
        // Set before the template is registered, so the whole dialog is built and drawn under the
        // edition's code page.
        win32::SetACP(e.codePage);
        ASSERT_TRUE(AfxRegisterDialogTemplate(e.xml));
        CDialog dlg(e.id);
        ASSERT_TRUE(dlg.Create(e.id));
        CFont* font = dlg.GetFont();
        auto place = [&](int row) {  // beside the row's label, in dialog units
            // Row 2 gives y 44 to 57, starting 2 units above its label at y 46. MapDialogRect then
            // turns dialog units into pixels by the dialog's font.
            CRect r(50, 8 + row * 18, 130, 21 + row * 18);
            dlg.MapDialogRect(&r);
            return r;
        };
        auto beside = [&](int row, int width) {
            // Starts at x 140, clear of the edits that end at 130. Row 0 with width 44 gives 140
            // to 184 across and 7 to 22 down.
            CRect r(140, 7 + row * 18, 140 + width, 22 + row * 18);
            dlg.MapDialogRect(&r);
            return r;
        };
        CNumEdit step;
        step.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, place(0), &dlg, 1121);
        step.SetRange(0.5, 20);
        step.SetDecimalPlaces(1);
        // The value lies inside the range set just before, 0.5 to 20, and is shown with one
        // decimal place.
        step.SetValue(2);
        CFocusEdit price;
        price.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, place(1), &dlg, 25108);
        price.SetWindowText("108.50");
        CBalloonEdit pass;
        pass.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_PASSWORD, place(2), &dlg, 6534);
        pass.SetWindowText("abc123");
        CQvLineWidthComboBox widths;
        CRect wr = place(3);
        // For a drop-down combo the height given at creation includes the opened list, so room is
        // added below the row. The rectangle is already mapped, so these are 120 pixels.
        wr.bottom += 120;
        widths.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, wr, &dlg, 1277);
        for (const char* s : {"1", "2", "3", "4", "5"}) widths.AddString(s);
        // Index 2 selects the entry "3", a width in the middle of the list.
        widths.SetCurSel(2);
        CQVCustomizeComboBox months;
        CRect mr = place(4);
        mr.bottom += 120;
        months.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, mr, &dlg, 1275);
        months.AddString(e.words[2]);
        months.AddString(e.words[3]);
        months.SetCurSel(0);
        months.SetComboBackClr(RGB(0, 0, 0));
        months.SetComboForeClr(RGB(255, 220, 0));
        months.SetComboBorderClr(RGB(128, 128, 128));
        CQVIconButton search, more;
        search.Create(e.words[0], WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, beside(0, 44), &dlg, 1116);
        // Each button gets a bitmap of its own from a separate Magnifier call, so the two never
        // share a handle.
        search.SetBitmap(Magnifier(), 16, 16, 0, RGB(192, 192, 192));
        search.SetDisplayStyle(1, TRUE);
        more.Create(e.words[1], WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, beside(1, 16), &dlg, 1117);
        more.SetBitmap(Magnifier(), 16, 16, 0, RGB(192, 192, 192));
        more.SetDisplayStyle(2, TRUE);
        // Controls made with Create do not take over the dialog's font as those from the template
        // do, so it is set by hand. The casts give the list a single element type.
        for (CWnd* w : {static_cast<CWnd*>(&step), static_cast<CWnd*>(&price), static_cast<CWnd*>(&pass),
                        static_cast<CWnd*>(&widths), static_cast<CWnd*>(&search), static_cast<CWnd*>(&more)})
            w->SetFont(font);
        months.SetFont(font);
        dlg.ShowWindow(SW_SHOW);
        // Pending paint messages are handled before the window is rendered to the file.
        win32ui::PumpPendingMessages();
        const std::string path = std::string(dir) + "/" + e.file;
        EXPECT_TRUE(win32ui::RenderWindowToPng(dlg.m_hWnd, path.c_str()));
        // The dialog goes while the control objects declared after it are still alive; its child
        // windows are destroyed with it, and the next edition starts with fresh ones.
        dlg.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    win32::SetACP(saved);
}

}  // namespace
