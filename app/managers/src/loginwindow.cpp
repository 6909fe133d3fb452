// The login window's maker and the count of the open login windows (see
// app/managers/loginwindow.h).
#include "app/managers/loginwindow.h"

namespace {

LoginWindowMaker g_maker = nullptr;
int g_open = 0;

} // namespace

void SetLoginWindowMaker(LoginWindowMaker maker) { g_maker = maker; }

std::unique_ptr<ILoginWindow> MakeLoginWindow(CWnd* pParent) { return g_maker ? g_maker(pParent) : nullptr; }

BOOL IsLoginWindowOpen() { return g_open > 0; }

void CountLoginWindow(BOOL open) {
    if (open)
        ++g_open;
    else if (g_open > 0)
        --g_open;
}
