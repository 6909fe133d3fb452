// CMainFrame: the system parameter command (6418). The sheet edits the
// program's system parameters; OK saves them. When the per-account choice
// changed, the user's folders and the frames' settings are copied to the
// other settings place by the frame manager (CopyUserFolderFiles,
// CopyFrameSettings of its services), and
// the folder texts stored in SysParam.xml, PageNo.xml and
// AutoPlayList.xml are rewritten from the old folder to the new one.
#include "app/mainframe/mainframe.h"

#include "common/frame/framemgrservices.h"
#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "common/menu/autoplaylist.h"
#include "common/menu/pagenumbers.h"
#include "common/base/sysparam.h"
#include "pages/dialogs/sysparamdlg.h"
#include "resources/strings.h"
#include "win32/files.h"
#include "zirevu/dbchecker.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr UINT kCmdReloadShortcuts = 9253;

} // namespace

void CMainFrame::OnSystemParams()
{
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    const int byAccBefore = g_pSysParam->GetSaveSettingByAcc();
    CString caption;
    caption.LoadString(kSysParamCaption);
    CSysparamDlg sheet(caption, this);
    if (qvDoModal(&sheet) != IDOK)
        return;
    if (CWnd* mgr = GetFrameMgrWindow())
        mgr->SendMessage(WM_COMMAND, kCmdReloadShortcuts, 0);
    g_pSysParam->Save();

    const int byAcc = g_pSysParam->GetSaveSettingByAcc();
    const CString user = g_pStockMgr ? g_pStockMgr->GetUserID() : CString();
    if (byAcc == byAccBefore || user.IsEmpty())
        return;
    CQvcPathMgr& paths = GetQvcPathMgr();
    const CString kept = paths.GetUserSubDir(FALSE);
    paths.SetUserSubDir(byAccBefore ? user.GetString() : "");
    const CString oldRoot = paths.GetUserRootDir(TRUE);
    paths.SetUserSubDir(byAcc ? user.GetString() : "");
    const CString newRoot = paths.GetUserRootDir(TRUE);
    // From the shared folder to the per-user one when settings are now kept
    // per account, else back; the frames' registry settings go along.
    const CString& shared = byAcc ? oldRoot : newRoot;
    const CString& own = byAcc ? newRoot : oldRoot;
    if (IFrameMgrServices* mgr = GetFrameMgrServices()) {
        mgr->CopyUserFolderFiles(shared, own, byAcc ? TRUE : FALSE);
        mgr->CopyFrameSettings(byAcc ? TRUE : FALSE);
    }
    g_pSysParam->ReplaceInDataFile(oldRoot, newRoot);
    CPageNoTable::Instance().ReplaceInFile(oldRoot, newRoot, paths.GetUserDataDir());
    CAutoPlayListStore::ReplaceInFile(oldRoot, newRoot, paths.GetUserDataDir());
    paths.SetUserSubDir(kept);
}
