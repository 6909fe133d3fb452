// The notice pop-up's message edit: its colours, brush and font, and its
// picture as the frame manager makes it (read-only, multi-line, light
// yellow).
#include "app/mainframe/popupedit.h"

#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Checks the message edit by its answers and by its pixels. The fixture creates it as a child of a
// host window and gives it a background and a text colour, which the first test expects back from
// the colour message. The others replace the background or the font, and the last renders the host
// to a picture and reads a pixel inside the edit.
class PopupEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(host.CreateEx(0, nullptr, "Notice", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 320, 140), nullptr, 0));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_WANTRETURN | ES_READONLY |
                                    ES_MULTILINE,
                                CRect(4, 4, 300, 100), &host, 1));
        edit.SetBkColor(0x00BEFAFA);
        edit.SetTextColor(0);
    }
    void TearDown() override {
        edit.DestroyWindow();
        host.DestroyWindow();
    }
    sorvik::test::TempHome home;
    CWnd host;
    CPopupEdit edit;
};

TEST_F(PopupEditTest, TheColourMessageAnswersWithTheColoursAndTheBrush) {
    CClientDC dc(&edit);
    // Sends the edit the reflected form of the colour message directly. The reply is the brush,
    // while the two colours are set on the device context passed in, which is why they are read
    // from there.
    const LRESULT brush = ::SendMessage(edit.m_hWnd, WM_REFLECT_BASE + WM_CTLCOLOR,
                                        reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(edit.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), edit.GetBkBrush());
    EXPECT_EQ(dc.GetTextColor(), 0u);
    EXPECT_EQ(dc.GetBkColor(), 0x00BEFAFAu);
}

TEST_F(PopupEditTest, ANewBackgroundReplacesTheBrush) {
    const HBRUSH first = edit.GetBkBrush();
    ASSERT_NE(first, nullptr);
    edit.SetBkColor(RGB(10, 20, 30));
    EXPECT_NE(edit.GetBkBrush(), nullptr);
    EXPECT_EQ(edit.GetBkColor(), RGB(10, 20, 30));
    LOGBRUSH lb{};
    // Windows may hand out a freed handle value again, so the colour is read from the new brush
    // rather than comparing it with the old handle.
    ASSERT_TRUE(CBrush::FromHandle(edit.GetBkBrush())->GetLogBrush(&lb));
    EXPECT_EQ(lb.lbColor, RGB(10, 20, 30));
}

TEST_F(PopupEditTest, TheFontIsMadeFromItsDescription) {
    LOGFONT lf{};
    // A negative height asks for the character height, here 16 pixels, rather than the cell
    // height.
    lf.lfHeight = -16;
    std::strcpy(lf.lfFaceName, "Noto Sans CJK TC");
    edit.SetFont(&lf);
    ASSERT_NE(edit.GetOwnFont(), nullptr);
    EXPECT_EQ(edit.GetFont()->GetSafeHandle(), edit.GetOwnFont()->GetSafeHandle());
    edit.SetWindowText("系統公告：今日 13:30 收盤後進行系統維護，\r\n維護期間暫停下單與報價服務。");
    win32ui::PumpPendingMessages();
    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const std::string png = std::string(wanted ? wanted : home.str().c_str()) + "/popup-edit.png";
    ASSERT_TRUE(win32ui::RenderWindowToPng(host.m_hWnd, png.c_str()));
    // The read-only edit shows its own background (0x00BEFAFA is light yellow).
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    CRect rc;
    edit.GetWindowRect(&rc);
    // The picture shows the host, so the edit's screen rectangle is converted to host coordinates
    // before a pixel is picked.
    host.ScreenToClient(&rc);
    const QColor inside = image.pixelColor(rc.left + 8, rc.bottom - 10);
    // A COLORREF keeps red in its lowest byte, so 0x00BEFAFA reads as red FA, green FA, blue BE.
    EXPECT_EQ(inside, QColor(0xFA, 0xFA, 0xBE));
}

} // namespace
