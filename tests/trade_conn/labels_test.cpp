// The trade dialogs' labels: the font a CFontStatic derives from its base
// font, and the coloured bold label on it.
#include "trade/connection/colorstatic.h"
#include "trade/connection/fontstatic.h"

#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

namespace {

// A bare popup window to hold the labels. It adds no handlers of its own, so whatever the labels
// show about colours comes from CWnd and the label classes.
class Parent : public CWnd {
public:
    BOOL Make() { return CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 200, 80), nullptr, 0); }
};

// The base font is bold, italic and underlined but not struck out, so there are styles to switch
// off and one to switch on, and a style left alone can be told from one that was reset.
class Labels : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(parent.Make());
        LOGFONT lf{};
        lf.lfHeight = -12;
        lf.lfWeight = FW_BOLD;
        lf.lfItalic = TRUE;
        lf.lfUnderline = TRUE;
        lf.lfStrikeOut = FALSE;
        ASSERT_TRUE(base.CreateFontIndirect(&lf));
    }
    // Destroys the window while the Parent object is still whole; the labels, being locals of the
    // tests, are gone by then.
    void TearDown() override { parent.DestroyWindow(); }
    Parent parent;
    CFont base;
};

// The first three fields go to the label's constructor: styles to set, styles to clear and a
// height. The others are the LOGFONT values expected from them.
struct Derive {
    BYTE on, off;
    int height;
    LONG weight, lfHeight;
    BYTE italic, underline, strike;
};

class FontDerive : public Labels, public ::testing::WithParamInterface<Derive> {};

TEST_P(FontDerive, SwitchesTheStyleBitsAndTheHeight) {
    const Derive& d = GetParam();
    CFontStatic label(d.on, d.off, d.height);
    // The base font is handed over before Create, and the fixture owns it, so it outlives the
    // label.
    label.SetBaseFont(&base);
    ASSERT_TRUE(label.Create("標籤", WS_CHILD | WS_VISIBLE, CRect(4, 4, 120, 24), &parent, 1151));
    ASSERT_NE(label.GetOwnFont(), nullptr);
    LOGFONT lf{};
    ASSERT_TRUE(label.GetOwnFont()->GetLogFont(&lf));
    EXPECT_EQ(lf.lfWeight, d.weight);
    EXPECT_EQ(lf.lfHeight, d.lfHeight);
    EXPECT_EQ(lf.lfItalic, d.italic);
    EXPECT_EQ(lf.lfUnderline, d.underline);
    EXPECT_EQ(lf.lfStrikeOut, d.strike);
    // Asks the control itself for its font, which shows that the derived font was really set on
    // the window and not merely created.
    EXPECT_EQ(reinterpret_cast<HFONT>(label.SendMessage(WM_GETFONT)), label.GetOwnFont()->GetSafeHandle());
}

// Height 0 keeps the base font's -12, while 16 becomes -16. In the second row underline stays TRUE
// because neither mask names it.
INSTANTIATE_TEST_SUITE_P(
    All, FontDerive,
    ::testing::Values(
        // nothing to change: the base font as it is
        Derive{0, 0, 0, FW_BOLD, -12, TRUE, TRUE, FALSE},
        // strike-out on, bold and italic off, a height of its own
        Derive{CFontStatic::kStrikeOut, CFontStatic::kBold | CFontStatic::kItalic, 16, FW_NORMAL, -16, FALSE, TRUE,
               TRUE},
        Derive{0, CFontStatic::kUnderline, 0, FW_BOLD, -12, TRUE, FALSE, FALSE}));

TEST_F(Labels, AColourLabelIsBoldInButtonTextOnATransparentBackground) {
    for (int height : {14, 12}) {
        CColorStatic label(height);
        ASSERT_TRUE(label.Create("交易", WS_CHILD | WS_VISIBLE, CRect(4, 30, 120, 50), &parent, 1152));
        LOGFONT lf{};
        ASSERT_NE(label.GetLabelFont(), nullptr);
        ASSERT_TRUE(label.GetLabelFont()->GetLogFont(&lf));
        EXPECT_EQ(lf.lfWeight, FW_BOLD);
        // A negative lfHeight asks for the character height and not the cell height, so a label of
        // 14 must give -14.
        EXPECT_EQ(lf.lfHeight, -height);
        EXPECT_EQ(label.GetDrawColor(), ::GetSysColor(COLOR_BTNTEXT));
        CClientDC dc(&label);
        // Sent to the parent, as a static control does when it paints. The plain parent has to
        // pass it back to the label, whose brush and background mode are then checked.
        const LRESULT brush = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                 reinterpret_cast<LPARAM>(label.GetSafeHwnd()));
        EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)));
        EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
        SetLabelText(label, "新文字");
        CString text;
        label.GetWindowText(text);
        EXPECT_EQ(text, CString("新文字"));
        label.DestroyWindow();
    }
}

}  // namespace
