// The main frame's help pages: the program's help and the user centre in a
// new browser window of the program.
#include "app/mainframe/mainframe.h"

#include "common/base/appservices.h"
#include "resources/strings.h"

namespace {

constexpr UINT kStrHelpPage = 39999;
constexpr UINT kStrUserCenterPage = 39451;

} // namespace

void CMainFrame::OnWebHelpPage(UINT nID) {
    const CString text = CStrUtil::LoadResourceString(nID == kCmdHelpPage ? kStrHelpPage : kStrUserCenterPage);
    IAppServices* app = GetAppServices();
    const CString url = app ? app->ExpandUrlMacros(text) : text;
    OpenInNewBrowserWindow(url);
}
