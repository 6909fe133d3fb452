// A second program of the family for the cross-process test: registers as
// the application named on its command line, waits for one event call
// (command 4, "ListCntChange") and answers the caller's application with
// command 5, "ack". Exit code 0 when the call came, 1 when it did not.
#include "qvs/qvsapi.h"
#include "win32/wndtest.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
int g_type = -1;
std::string g_text;

LRESULT CALLBACK PeerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QVS_NOTIFY && wp == QVS_NOTIFY_EVENT) {
        char block[512];
        int code = -1;
        if (QVSGetNotify(lp, block, &code)) {
            std::memcpy(&g_type, block, 4);
            g_text = block + 76;
        }
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    win32ui::EnsureTestApplication();
    WNDCLASS wc{};
    wc.lpfnWndProc = PeerProc;
    wc.lpszClassName = "QvsPeer";
    RegisterClass(&wc);
    HWND wnd = CreateWindowEx(0, "QvsPeer", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!wnd || !QVSInit(nullptr, "", "") || !QVSSetNotify(wnd) || !QVSRegister(argv[1], 0))
        return 3;
    bool got = win32ui::PumpMessagesUntil([] { return g_type == 4 && g_text == "ListCntChange"; }, 20000);
    if (got)
        QVSCall(argv[2], -1, 5, "ack");
    QVSFini();
    DestroyWindow(wnd);
    return got ? 0 : 1;
}
