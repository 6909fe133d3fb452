// Pictures to look at, written only when SORVIK_PICS_DIR names a folder: a page
// with a vertical strip of page tabs and a split of three areas, each with
// its pane tabs over quote rows.
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "dizi/qvspinbox.h"
#include "dizi/qvtabctrl.h"
#include "dizi/qvtwostatebtn.h"
#include "win32/dlgtemplate.h"
#include "win32/encoding.h"
#include "dizi/multidoctabctrl.h"
#include "dizi/qvsplitwnd.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Builds sample windows from the tab, split, spin, button and scroll bar controls and renders them
// to PNG files for a person to judge; beyond the checks that creation and rendering succeed,
// nothing here tests how they look. The first test makes one picture of a page, the second makes
// one per row of a table of editions. The panes of the page are created from their runtime class,
// which passes them no arguments, so they take their font from this shared pointer in OnCreate and
// OnPaint. It must therefore be set before the split creates its panes, and released only once the
// page's windows are gone.
CFontRef* g_font = nullptr;

// A pane with a tab strip on top and fixed quote rows painted below it. It deletes itself in
// PostNcDestroy, so an instance must come from the heap, as CreateObject of the runtime class
// provides; one on the stack would be deleted wrongly.
class CPicArea : public CWnd {
    DECLARE_DYNCREATE(CPicArea)

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        // Returning -1 from WM_CREATE makes the creation of the window fail.
        if (CWnd::OnCreate(cs) < 0) return -1;
        m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, 9300);
        const COLORREF scheme[5] = {RGB(0, 0, 0), RGB(40, 40, 96), RGB(0, 0, 0), RGB(255, 255, 0), RGB(160, 160, 160)};
        m_tabs.SetColorStyle(scheme, 5);
        m_tabs.SetTabFont(g_font);
        const char* names[] = {"報價", "走勢", "成交明細"};
        for (int i = 0; i < 3; ++i) m_tabs.InsertItem(i, names[i]);
        m_tabs.SetCurSel(0);
        return 0;
    }
    // The strip is created with an empty rectangle and gets its place here: the full width and 22
    // pixels of height. The first row of text starts at y 28, which leaves 6 pixels between them.
    void OnSize(UINT, int cx, int) { m_tabs.MoveWindow(0, 0, cx, 22); }
    // TRUE reports the background as done; OnPaint fills the whole client area itself, so erasing
    // first would only add flicker.
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(0, 0, 0));
        dc.SelectObject(g_font->GetFont());
        dc.SetBkMode(TRANSPARENT);
        const char* rows[][3] = {{"台積電", "1085.00", "+15.00"}, {"鴻海", "212.50", "-1.50"},
                                 {"聯發科", "1390.00", "+20.00"}, {"富邦金", "88.30", "-0.40"},
                                 {"國泰金", "63.10", "+0.20"},   {"中華電", "131.00", "0.00"}};
        int y = 28;
        for (const auto& row : rows) {
            // The first character of the change picks the colour of both numbers: "+15.00" gives
            // red, "-1.50" green, and "0.00", which has no sign, falls through to light grey.
            const char sign = row[2][0];
            dc.SetTextColor(RGB(220, 220, 220));
            dc.TextOut(8, y, row[0]);
            dc.SetTextColor(sign == '+' ? RGB(255, 60, 60) : sign == '-' ? RGB(0, 210, 0) : RGB(230, 230, 230));
            dc.TextOut(110, y, row[1]);
            dc.TextOut(200, y, row[2]);
            // The six rows land at y 28, 48, 68, 88, 108 and 128.
            y += 20;
        }
    }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
    CMultiDocTabCtrl m_tabs{1};
};
IMPLEMENT_DYNCREATE(CPicArea, CWnd)
BEGIN_MESSAGE_MAP(CPicArea, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(Pictures, PageWithThreeAreasAndPageTabs) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;   // only when asked
    win32ui::EnsureTestApplication();
    g_font = CFontRef::Acquire("新細明體", 13, FW_NORMAL);
    ASSERT_NE(g_font, nullptr);
    CWnd page;
    // Created without WS_VISIBLE and shown only after its children exist, so it first appears
    // complete.
    page.CreateEx(0, nullptr, "page", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 820, 420, nullptr, nullptr);
    // This strip is built with 0 and is 25 wide by 420 high; the strips in the panes are built
    // with 1 and lie along the top.
    CMultiDocTabCtrl tabs(0);
    tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 25, 420), &page, 9301);
    const COLORREF scheme[5] = {RGB(0, 0, 0), RGB(96, 48, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(170, 170, 170)};
    tabs.SetColorStyle(scheme, 5);
    tabs.SetTabFont(g_font);
    const char* names[] = {"自選股", "大盤", "期貨選擇權"};
    for (int i = 0; i < 3; ++i) tabs.InsertItem(i, names[i]);
    tabs.SetCurSel(0);
    CQVSplitWnd split;
    // Starts at x 28, 3 pixels right of the page tabs, and takes the rest of the 820 pixels.
    split.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(28, 0, 820, 420), &page, 1);
    CArea layout;
    // One pane split twice gives the three areas. The layout must be finished before CreatePanes,
    // which makes the windows from it.
    layout.SetSinglePane(1000, 1000);
    layout.Split(0, 0);
    layout.Split(1, 1);
    ASSERT_TRUE(split.CreatePanes(layout, nullptr, RUNTIME_CLASS(CPicArea)));
    page.ShowWindow(SW_SHOW);
    // Lets the queued size and paint messages run before the picture is taken.
    win32ui::PumpPendingMessages();
    const std::string path = std::string(dir) + "/dizi_page.png";
    EXPECT_TRUE(win32ui::RenderWindowToPng(page.m_hWnd, path.c_str()));
    // Destroys the child windows too, while the C++ objects for the tabs and the split still
    // exist. The font goes last because the panes select it when they paint.
    page.DestroyWindow();
    win32ui::PumpPendingMessages();
    g_font->Release();
}

// A settings dialog with the input controls, in the edition's words.
struct PictureEdition {
    // The file name is added to the folder from the environment variable. The code page is set
    // before the template is registered, and also tells the test which dialog id and tab words to
    // use.
    const char* file;
    UINT codePage;
    const char* xml;
};

// The dialog ids must match the 47201 and 47202 used in the test. Both templates give their edit
// fields the ids 1001 and 1002, so the same code can fill either. The space above the first field
// is for the tab strip, and the third label has no control in the template because its button is
// created in code.
const PictureEdition kPictureEditions[] = {
    {"dizi_inputs_tw.png", CP_BIG5,
     R"(<dialog id="47201" caption="委託設定" font="新細明體" size="9" x="0" y="0" width="220" height="120"
         style="WS_POPUP|WS_CAPTION|DS_MODALFRAME">
       <control id="-1" class="Static" x="8" y="28" width="40" height="10" text="價格"/>
       <control id="1001" class="Edit" x="50" y="26" width="70" height="13" style="ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP"/>
       <control id="-1" class="Static" x="8" y="46" width="40" height="10" text="張數"/>
       <control id="1002" class="Edit" x="50" y="44" width="70" height="13" style="ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP"/>
       <control id="-1" class="Static" x="8" y="64" width="40" height="10" text="自動換頁"/>
       <control id="IDOK" class="Button" x="110" y="100" width="50" height="14" style="BS_DEFPUSHBUTTON|WS_TABSTOP" text="確定"/>
       <control id="IDCANCEL" class="Button" x="164" y="100" width="50" height="14" style="WS_TABSTOP" text="取消"/>
     </dialog>)"},
    {"dizi_inputs_cn.png", CP_GB2312,
     R"(<dialog id="47202" caption="委托设置" font="宋体" size="9" x="0" y="0" width="220" height="120"
         style="WS_POPUP|WS_CAPTION|DS_MODALFRAME">
       <control id="-1" class="Static" x="8" y="28" width="40" height="10" text="价格"/>
       <control id="1001" class="Edit" x="50" y="26" width="70" height="13" style="ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP"/>
       <control id="-1" class="Static" x="8" y="46" width="40" height="10" text="手数"/>
       <control id="1002" class="Edit" x="50" y="44" width="70" height="13" style="ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP"/>
       <control id="-1" class="Static" x="8" y="64" width="40" height="10" text="自动翻页"/>
       <control id="IDOK" class="Button" x="110" y="100" width="50" height="14" style="BS_DEFPUSHBUTTON|WS_TABSTOP" text="确定"/>
       <control id="IDCANCEL" class="Button" x="164" y="100" width="50" height="14" style="WS_TABSTOP" text="取消"/>
     </dialog>)"},
};

TEST(Pictures, InputControlsInBothEditions) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;   // only when asked
    win32ui::EnsureTestApplication();
    // Each pass changes the code page, so the one found on entry is kept and put back after the
    // loop.
    const UINT saved = win32::GetACP();
    for (const auto& e : kPictureEditions) {
        win32::SetACP(e.codePage);
        ASSERT_TRUE(AfxRegisterDialogTemplate(e.xml));
        const bool tw = e.codePage == CP_BIG5;
        CDialog dlg(tw ? 47201 : 47202);
        // Create looks the template up by id, so it has to be registered first. The dialog is
        // modeless, which lets the test go on adding controls to it.
        ASSERT_TRUE(dlg.Create(tw ? 47201 : 47202));
        CQVSpinBox price;
        CDeltaSpinBox qty;
        qty.SetDelta(5);
        int p = 108550, q = 10;
        // FALSE moves data from the variables to the controls, so p and q are the starting values
        // the two fields show.
        CDataExchange dx(&dlg, FALSE);
        DDX_SpinBox(&dx, 1001, price, 0, 999999, 2, p);
        DDX_DeltaSpinBox(&dx, 1002, qty, 1, 999, 0, q);
        CRect client;
        dlg.GetClientRect(&client);
        CQVTabCtrl tabs;
        tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, client.right, 22), &dlg, 9115);
        const char* names[] = {tw ? "一般" : "一般", tw ? "下單" : "下单", tw ? "警示" : "警示", tw ? "進階" : "进阶"};
        for (int i = 0; i < 4; ++i) tabs.InsertTab(i, names[i]);
        tabs.SetCurSel(1);
        CQVTwoStateBtn cycle;
        CRect label;
        // Despite its name, this is the rectangle of field 1002. GetWindowRect gives screen
        // coordinates, while a child is placed in client coordinates, hence the conversion. The
        // button becomes 20 by 20 pixels, 8 below the field.
        dlg.GetDlgItem(1002)->GetWindowRect(&label);
        dlg.ScreenToClient(&label);
        cycle.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, CRect(label.left, label.bottom + 8, label.left + 20, label.bottom + 28),
                     &dlg, 8057);
        CClientDC screen(nullptr);
        CDC mem;
        mem.CreateCompatibleDC(&screen);
        CBitmap strip;
        // Holds two 16 by 16 images side by side, off at x 0 and on at x 16. It is made compatible
        // with the screen because a new memory DC holds a monochrome bitmap, and one compatible
        // with that would lose the colours.
        strip.CreateCompatibleBitmap(&screen, 32, 16);
        CBitmap* old = mem.SelectObject(&strip);
        mem.FillSolidRect(0, 0, 32, 16, ::GetSysColor(COLOR_BTNFACE));
        for (int c = 0; c < 2; ++c) {   // a circular-arrow sign, grey when off, red when on
            const COLORREF ink = c ? RGB(220, 30, 30) : RGB(120, 120, 120);
            mem.FillSolidRect(c * 16 + 3, 3, 10, 2, ink);
            mem.FillSolidRect(c * 16 + 3, 11, 10, 2, ink);
            mem.FillSolidRect(c * 16 + 3, 3, 2, 10, ink);
            // The right side is only 6 pixels high, from y 3 to 9, which leaves a gap above the
            // bottom bar at y 11. For the second image the same stroke starts at x 16 + 11 = 27.
            mem.FillSolidRect(c * 16 + 11, 3, 2, 6, ink);
        }
        // The bitmap has to leave the memory DC before another owner can use it. Detach then keeps
        // the CBitmap from deleting the handle when it goes out of scope.
        mem.SelectObject(old);
        cycle.InitBitmap(static_cast<HBITMAP>(strip.Detach()), CSize(16, 16), 0);
        cycle.SetButtonStyle(2, TRUE);
        cycle.SetCheck(1);
        CFlatScrollbar bar;
        bar.Create(nullptr, "", WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(client.right - 18, 26, client.right - 2, client.bottom - 30),
                   &dlg, 7600, nullptr, 0);
        // The range 0 to 99 has 100 positions and a page takes 20, so by the usual scroll bar rule
        // the last reachable position is 99 - 20 + 1 = 80, and 30 puts the thumb part of the way
        // down.
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 30, 0};
        bar.SetScrollInfo(&si);
        dlg.ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        const std::string path = std::string(dir) + "/" + e.file;
        EXPECT_TRUE(win32ui::RenderWindowToPng(dlg.m_hWnd, path.c_str()));
        // Closes this edition's dialog before the next pass sets another code page, while the
        // control objects declared after it are still alive.
        dlg.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    win32::SetACP(saved);
}

} // namespace
