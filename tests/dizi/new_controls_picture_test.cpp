// The pictures to look at, written only when SORVIK_PICS_DIR names a folder:
// a dialog with its own caption holding the busy and progress bars, the
// colour-scheme tab strip and a glyph button, and the rule colour pop-up, in
// each edition.
#include "dizi/ownerdrawcaptiondlg.h"
#include "dizi/progressctrlex.h"
#include "dizi/qvcolortabctrl.h"
#include "dizi/rulecolorpopup.h"
#include "dizi/variantbutton.h"
#include "win32/afxwin.h"
#include "win32/dlgtemplate.h"
#include "win32/encoding.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// What differs between the two passes of the test. The id must equal the one inside xml, because
// the dialog is created by id from the template registered from that text.
struct Edition {
    const char* suffix;
    UINT codePage;
    UINT id;
    const char* xml;
    const char* tabs[6];
};

// The ids differ, so registering the second template does not collide with the first. The
// templates leave room between their own controls for the bars, strips and button that the test
// creates in code.
const Edition kEditions[] = {
    {"tw", CP_BIG5, 47242,
     R"(<dialog id="47242" caption="成交回報" font="新細明體" size="9" x="0" y="0" width="250" height="110"
         style="WS_POPUP|WS_CAPTION|WS_SYSMENU|WS_THICKFRAME|WS_MINIMIZEBOX|WS_MAXIMIZEBOX">
       <control id="-1" class="Static" x="8" y="30" width="60" height="10" text="查詢中…"/>
       <control id="-1" class="Static" x="8" y="50" width="60" height="10" text="下載進度"/>
       <control id="IDOK" class="Button" x="136" y="90" width="50" height="14" style="BS_DEFPUSHBUTTON|WS_TABSTOP" text="確定"/>
       <control id="IDCANCEL" class="Button" x="192" y="90" width="50" height="14" style="WS_TABSTOP" text="取消"/>
     </dialog>)",
     {"台股", "期權", "港股", "外匯", "自選一", "自選二"}},
    {"cn", CP_GB2312, 47243,
     R"(<dialog id="47243" caption="成交回报" font="宋体" size="9" x="0" y="0" width="250" height="110"
         style="WS_POPUP|WS_CAPTION|WS_SYSMENU|WS_THICKFRAME|WS_MINIMIZEBOX|WS_MAXIMIZEBOX">
       <control id="-1" class="Static" x="8" y="30" width="60" height="10" text="查询中…"/>
       <control id="-1" class="Static" x="8" y="50" width="60" height="10" text="下载进度"/>
       <control id="IDOK" class="Button" x="136" y="90" width="50" height="14" style="BS_DEFPUSHBUTTON|WS_TABSTOP" text="确定"/>
       <control id="IDCANCEL" class="Button" x="192" y="90" width="50" height="14" style="WS_TABSTOP" text="取消"/>
     </dialog>)",
     {"台股", "期权", "港股", "外汇", "自选一", "自选二"}},
};

class CPinDlg : public COwnerDrawCaptionDlg {
public:
    explicit CPinDlg(UINT id) : COwnerDrawCaptionDlg(nullptr, id, nullptr) {}
    void DrawTitleBarDetail(CDC* pDC) override {
        // The base class draws first, so the pin lies on top of whatever it paints.
        COwnerDrawCaptionDlg::DrawTitleBarDetail(pDC);
        CCaptionRect caption(*this);
        // Centres the 16 pixel pin: a caption 24 high gives (24 - 16) / 2 = 4. In a caption lower
        // than 16 the difference is negative, and max keeps the pin from starting above it.
        const int top = std::max(0, (caption.Height() - 16) / 2);
        CRect pin(caption.right - 19, caption.top + top, caption.right - 3, caption.top + top + 16);
        pDC->FillSolidRect(&pin, RGB(240, 240, 240));
        // This overload takes x, y, width and height. The head covers 5 to 11 across and 3 to 10
        // down; the stem below starts at 10 and, 2 wide from 7, sits in the middle of it.
        pDC->FillSolidRect(pin.left + 5, pin.top + 3, 6, 7, RGB(200, 30, 30));
        pDC->FillSolidRect(pin.left + 7, pin.top + 10, 2, 4, RGB(60, 60, 60));
    }
};

TEST(Pictures, NewControlsInBothEditions) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    // Unset and empty are treated alike: the test ends here and passes without opening a window.
    if (!dir || !*dir) return;  // only when asked
    win32ui::EnsureTestApplication();
    // The code page outlives this test, so it is put back after the loop for the tests that
    // follow.
    const UINT saved = win32::GetACP();
    for (const auto& e : kEditions) {
        win32::SetACP(e.codePage);
        ASSERT_TRUE(AfxRegisterDialogTemplate(e.xml));
        CPinDlg dlg(e.id);
        ASSERT_TRUE(dlg.Create(e.id));
        // Takes the same dialog units as the templates and returns pixels. MapDialogRect works
        // from the dialog's font, so the dialog must already exist when this is called.
        auto place = [&](int l, int t, int r, int b) {
            CRect rc(l, t, r, b);
            dlg.MapDialogRect(&rc);
            return rc;
        };
        CQVColorTabCtrl tabs;
        tabs.Create(WS_VISIBLE, place(0, 0, 250, 12), &dlg, 6945);
        tabs.SetTagBitmap(0, CQVColorTabCtrl::MakeTagBitmap(RGB(255, 244, 200), RGB(70, 80, 110), RGB(20, 20, 20),
                                                            RGB(0, 0, 0)));
        tabs.SetTagStyle(0, 1);
        tabs.SetBkColor(RGB(0, 0, 0));
        // Static, so this one source serves both strips. It is taken off again at the end of every
        // pass.
        CQVColorTabCtrl::SetSchemeColorSource([](CWnd*, int entry) -> COLORREF {
            return entry == CQVColorTabCtrl::kColorBack      ? RGB(0, 0, 0)
                   : entry == CQVColorTabCtrl::kColorSelText ? RGB(200, 0, 0)
                                                             : RGB(230, 230, 230);
        });
        tabs.SetTabFont(dlg.GetFont(), FALSE);
        tabs.ShowMenuButton(TRUE);
        for (int i = 0; i < 6; ++i) tabs.InsertTab(i, e.tabs[i], i);
        tabs.SetCurSel(1);
        // The same tabs in a narrow strip: scroll buttons at its end.
        CQVColorTabCtrl narrow;
        narrow.Create(WS_VISIBLE, place(0, 68, 150, 80), &dlg, 6946);
        narrow.SetTagBitmap(0, CQVColorTabCtrl::MakeTagBitmap(RGB(255, 244, 200), RGB(70, 80, 110), RGB(20, 20, 20),
                                                              RGB(0, 0, 0)));
        narrow.SetTagStyle(0, 1);
        narrow.SetTabFont(dlg.GetFont(), FALSE);
        narrow.ShowMenuButton(TRUE);
        for (int i = 0; i < 6; ++i) narrow.InsertTab(i, e.tabs[i], i);
        // With the same six tabs in 150 units in place of 250, a tab near the end is selected.
        narrow.SetCurSel(4);
        CProgressCtrlEx busy(16, 0);
        busy.Create(WS_VISIBLE, place(70, 28, 242, 40), &dlg, 1152);
        busy.SetRange(80);
        // Plain numbers will do here: the three bytes of a grey are equal, so the order of red and
        // blue makes no difference.
        busy.SetColors(0xC4C4C4, 0xFFFFFF, 0x808080, 0);
        busy.SetMode(CProgressCtrlEx::kBusy);
        busy.SetBusyType(CProgressCtrlEx::kBusyWrap);
        busy.SetBusyFill(1);
        busy.Start();
        // Eight timer ticks are sent by hand, which moves the busy bar on without waiting for the
        // clock.
        for (int i = 0; i < 8; ++i) busy.SendMessage(WM_TIMER, CProgressCtrlEx::kTimer, 0);
        CProgressCtrlEx progress;
        progress.Create(WS_VISIBLE, place(70, 48, 242, 60), &dlg, 1153);
        progress.SetColors(RGB(0, 120, 215), RGB(255, 255, 255), RGB(128, 128, 128), RGB(0, 0, 0));
        progress.SetRange(100);
        progress.SetPos(62);
        CVariantButton close;
        close.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, place(8, 90, 18, 100), &dlg, 743);
        // Shown once all the controls exist, then pumped, so that painting is done before the
        // window is rendered to the file.
        dlg.ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        const std::string path = std::string(dir) + "/dizi_caption_dlg_" + e.suffix + ".png";
        EXPECT_TRUE(win32ui::RenderWindowToPng(dlg.m_hWnd, path.c_str()));

        // The rule colour pop-up over a cell of the dialog.
        COLORREF palette[16];
        // Multiplying and wrapping at 256 spreads the sixteen colours without a table: entry 5,
        // passed below as the present colour, is (265 % 256, 485 % 256, 155) = (9, 229, 155).
        for (int i = 0; i < 16; ++i) palette[i] = RGB((i * 53) % 256, (i * 97) % 256, (i * 31) % 256);
        // Closed by the Escape sent after its picture is written, while the dialog that opened it
        // still exists.
        auto* popup = new CMyXTColorPopup3;
        CRect cell = place(8, 64, 60, 74);
        dlg.ClientToScreen(&cell);
        ASSERT_TRUE(popup->Create(cell, &dlg, 16, palette, palette[5], RGB(255, 255, 255)));
        win32ui::PumpPendingMessages();
        const std::string popupPath = std::string(dir) + "/dizi_rule_popup_" + e.suffix + ".png";
        EXPECT_TRUE(win32ui::RenderWindowToPng(popup->m_hWnd, popupPath.c_str()));
        ::SendMessage(popup->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1);
        CQVColorTabCtrl::SetSchemeColorSource(nullptr);
        dlg.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    win32::SetACP(saved);
}

}  // namespace
