// Dialogs on a screen scaled to 200%: window coordinates are device pixels,
// fonts and dialog units scale with the screen's resolution, the peers are
// placed in Qt's pixels and show the device pixels 1:1.
#include "../ctrl_fixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

namespace {

// Before the application object exists: every screen at 200%.
const bool kScaled = [] {
    qputenv("QT_SCALE_FACTOR", "2");
    return true;
}();

QWidget* PeerOf(HWND h) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->property("win32_hwnd").toULongLong() == reinterpret_cast<quintptr>(h)) return w;
    return nullptr;
}

void KeepPicture(const std::string& made, const char* name) {
    if (const char* dir = std::getenv("SORVIK_PICTURES_DIR"))
        std::filesystem::copy_file(made, std::filesystem::path(dir) / name, std::filesystem::copy_options::overwrite_existing);
}

class HiDpi : public CtrlTest {};

TEST_F(HiDpi, ScreenResolutionAndFontsFollowTheScale) {
    ASSERT_TRUE(kScaled);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 192);
    ReleaseDC(nullptr, screen);
    // A 9-point font is 24 device pixels high at 192 dots per inch.
    CFont nine;
    ASSERT_TRUE(nine.CreatePointFont(90, "Arial"));
    LOGFONT lf{};
    nine.GetLogFont(&lf);
    EXPECT_EQ(std::abs(lf.lfHeight), 24);
}

struct DialogCase {
    const char* name;
    UINT id;
    bool resource;
};

class HiDpiDialogs : public HiDpi, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(HiDpiDialogs, LabelsFitAndThePeerShowsDevicePixels) {
    if (GetParam().resource) AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    CDialog dlg(GetParam().id);
    ASSERT_TRUE(dlg.Create(GetParam().id));
    dlg.ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    CRect wr;
    dlg.GetWindowRect(&wr);
    QWidget* peer = PeerOf(dlg.GetSafeHwnd());
    ASSERT_NE(peer, nullptr);
    // Placed in Qt's pixels: half the device pixels.
    EXPECT_NEAR(peer->width(), wr.Width() / 2.0, 1.0);
    EXPECT_NEAR(peer->height(), wr.Height() / 2.0, 1.0);
    // Every label holds a line of its font (measured by Qt, in device pixels).
    int labels = 0;
    for (CWnd* c = dlg.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
        char cls[32] = "";
        ::GetClassName(c->GetSafeHwnd(), cls, sizeof cls);
        if (std::string(cls) != "Static") continue;
        QWidget* w = PeerOf(c->GetSafeHwnd());
        if (!w) continue;
        CRect rc;
        c->GetClientRect(&rc);
        EXPECT_GE(rc.Height() + 1, w->fontMetrics().height() * 2) << "label " << c->GetDlgCtrlID();
        ++labels;
    }
    EXPECT_GT(labels, 0);
    std::string png = Png("dialog-200.png");
    ASSERT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), png.c_str()));
    QImage img(QString::fromStdString(png));
    CRect cr;
    dlg.GetClientRect(&cr);
    EXPECT_EQ(img.width(), cr.Width());
    KeepPicture(png, (std::string(GetParam().name) + "-scale2.png").c_str());
    dlg.DestroyWindow();
    AfxSetDialogTemplateLoader(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, HiDpiDialogs,
                         ::testing::Values(DialogCase{"login", 371u, true}, DialogCase{"sample-order", 9002u, false}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

} // namespace
