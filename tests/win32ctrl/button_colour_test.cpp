// Check boxes and radio buttons take the background of the brush their
// parent's OnCtlColor gives, like the labels beside them, and their marks
// stay visible whatever colour the text takes.
#include "ctrl_fixture.h"

#include <QImage>

namespace {

class CNavyParent : public CWnd {
public:
    CBrush back{RGB(0, 0, 128)};
    HBRUSH OnCtlColor(CDC* pDC, CWnd*, UINT) {
        pDC->SetTextColor(RGB(255, 255, 255));
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(back.GetSafeHandle());
    }
    void OnPaint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(0, 0, 128));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CNavyParent, CWnd)
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(CtrlTest, CheckAndRadioButtonsShowTheirParentsBrushAndTheirMarks) {
    CNavyParent parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "navy", WS_OVERLAPPED, 0, 0, 400, 220, nullptr, nullptr));
    // Checked and unchecked, each kind in a group of its own.
    const DWORD styles[] = {BS_AUTORADIOBUTTON, BS_AUTORADIOBUTTON, BS_AUTOCHECKBOX, BS_AUTOCHECKBOX};
    CButton buttons[4];
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(buttons[i].Create("text", WS_CHILD | WS_VISIBLE | WS_GROUP | styles[i],
                                      CRect(10, 10 + 50 * i, 300, 50 + 50 * i), &parent, static_cast<UINT>(i + 1)));
        buttons[i].SetCheck(i % 2 == 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    parent.ShowWindow(SW_SHOWNA);
    win32ui::PumpPendingMessages();
    const std::string path = Png("win32ctrl-buttons.png");
    ASSERT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), path.c_str()));
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    int dark[4] = {};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Right of the text, inside the button: the parent's brush.
        EXPECT_EQ(img.pixelColor(280, 30 + 50 * i), QColor(0, 0, 128));
        for (int y = 10 + 50 * i; y < 50 + 50 * i; ++y)
            for (int x = 10; x < 34; ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.lightness() < 90 && c != QColor(0, 0, 128)) ++dark[i];
            }
    }
    EXPECT_GT(dark[0], dark[1]) << "the radio button's mark shows";
    EXPECT_GT(dark[2], dark[3]) << "the check box's mark shows";
    parent.DestroyWindow();
}

} // namespace
