// CMainFrame: the system parameter command (6418). The sheet edits the
// program's system parameters; OK saves them. When the per-account choice
// changed, the user's files are copied to the other settings folder where it
// lacks them, and the folder texts stored in SysParam.xml, PageNo.xml and
// AutoPlayList.xml are rewritten from the old folder to the new one.
#include "app/mainframe/mainframe.h"

#include "app/framemgr/framemgr.h"
#include "app/startup/appwnd.h"
#include "app/startup/qvcpathmgr.h"
#include "common/stockmgr.h"
#include "pages/autoplaylist.h"
#include "pages/pagenumbers.h"
#include "pages/sysparam.h"
#include "pages/sysparamdlg.h"
#include "resources/strings.h"
#include "win32/files.h"
#include "zirevu/dbchecker.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr UINT kCmdReloadShortcuts = 9253;

// Copies the user's folders (pages, layouts, favourites, recent pages and
// data) from one settings folder into another, keeping the files there.
void CopyMissingFiles(const CString& from, const CString& to)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* part : {"Page", "Layout", "Favorite", "Recent", "Data"}) {
        const fs::path src = fs::path(win32::NativePath(std::string(from))) / part;
        const fs::path dst = fs::path(win32::NativePath(std::string(to))) / part;
        if (!fs::is_directory(src, ec))
            continue;
        fs::create_directories(dst, ec);
        for (auto it = fs::recursive_directory_iterator(src, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const fs::path target = dst / fs::relative(it->path(), src, ec);
            if (ec)
                break;
            if (it->is_directory(ec))
                fs::create_directories(target, ec);
            else if (!fs::exists(target, ec))
                fs::copy_file(it->path(), target, ec);
        }
    }
}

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
    if (CFrameMgr* mgr = GetFrameMgr())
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
    CopyMissingFiles(oldRoot, newRoot);
    g_pSysParam->ReplaceInDataFile(oldRoot, newRoot);
    CPageNoTable::Instance().ReplaceInFile(oldRoot, newRoot, paths.GetUserDataDir());
    CAutoPlayListStore::ReplaceInFile(oldRoot, newRoot, paths.GetUserDataDir());
    paths.SetUserSubDir(kept);
}
