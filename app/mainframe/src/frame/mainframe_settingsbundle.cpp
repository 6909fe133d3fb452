// CMainFrame: carrying the user's whole settings to another installation
// (6497 export, 6498 import) and reading the settings again after an import.
//
// The bundle (".qsf") holds every file of the user's settings folder (the
// user's root folder with its Page, Layout, Favorite and Data folders); the
// control library's dialogs list, write and read it. An imported name is
// written only below that folder (no drive, no absolute path, no ".." part,
// never through a symbolic link), each file replaced whole by
// write-then-rename, and a file that cannot be written is named to the user.
#include "app/mainframe/mainframe.h"

#include "app/doc/childframe.h"
#include "app/doc/qvdoc.h"
#include "common/frame/framemgrservices.h"
#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "dizi/settingsfiles.h"
#include "common/menu/autoplaylist.h"
#include "common/menu/pagenumbers.h"
#include "common/base/sysparam.h"
#include "qvalert/alertmgr.h"
#include "qvalert/symbolalertdata.h"
#include "qvhook/qvhook.h"
#include "qvrcfile/qvrcfile.h"
#include "qvs/qvsapi.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"

namespace {

// Codes of the login service's calls telling the other programs what was
// read again.
constexpr int kQvsListsChanged = 4;
constexpr int kQvsTitlesChanged = 5;
constexpr int kQvsPageNumbersChanged = 13;
constexpr int kQvsAlertParamsChanged = 39;
constexpr int kQvsColorRulesChanged = 25;
constexpr int kQvsHotKeysChanged[] = {24, 30, 27, 28, 29, 26};
constexpr int kQvsSysParamApplied = 12;
constexpr UINT kCmdReloadShortcuts = 9253;
// The colour lists of the system parameters: field colour rules, symbol
// category colours.
constexpr int kColorLists[] = {1, 2};

void Tell(int code, LPCSTR text = "") { QVSCall("", -1, code, text); }

// The folder the export lists and the import writes into.
CString UserSettingsFolder()
{
    CQvcPathMgr& paths = GetQvcPathMgr();
    return paths.IsInit() ? paths.GetUserRootDir(TRUE) : CString();
}

} // namespace

void CMainFrame::OnExportUserSettings()
{
    if (m_docManager)
        m_docManager->SaveAllModified();
    SetSettingsFolder(UserSettingsFolder());
    const CString user = g_pStockMgr ? g_pStockMgr->GetUserID() : CString();
    ShowExportFiles("", user + ".qsf", this);
}

void CMainFrame::OnImportUserSettings()
{
    SetSettingsFolder(UserSettingsFolder());
    if (!ShowImportDlg(this))
        return;
    // What was written is read again even when some file failed: the
    // failures are named by the import itself.
    ShowImportFiles(this);
    ReloadImportedSettings();
    qvRcDoInitOtherMap();
    EnsureExtraScreens();
    const int active = GetActiveScreen();
    const int count = GetScreenFrameCount();
    for (int screen = 0; screen < count; ++screen) {
        CChildFrame* child = FindScreenFrame(screen);
        CqvDoc* doc = child ? dynamic_cast<CqvDoc*>(child->GetActiveDocument()) : nullptr;
        if (!doc)
            continue;
        doc->SetPageModified(0, FALSE, TRUE);
        const CString address = doc->GetUrlText();
        if (screen == active)
            ExecuteUrl(address, 0);
        else
            ExecuteUrlOnScreen(address, screen, 0);
    }
}

void CMainFrame::ReloadHotKeys()
{
    IFrameMgrServices* mgr = GetFrameMgrServices();
    if (!mgr || !GetQvcPathMgr().IsInit())
        return;
    // The keys registered so far go, so that a key the import replaced does
    // not stay taken.
    for (int i = 0; i < 2; ++i)
        qvHookUnregister(mgr->GetHotkeyValue(i), 1, 0);
    mgr->ReloadHotkeys();
}

BOOL CMainFrame::ReloadImportedSettings()
{
    CQvcPathMgr& paths = GetQvcPathMgr();
    const BOOL layout = paths.IsInit();
    const CString data = layout ? paths.GetUserDataDir() : CString();

    // System parameters.
    if (g_pSysParam && layout)
        g_pSysParam->LoadFrom(data);

    // Symbol lists.
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!lists)
        return FALSE;
    lists->UpdateQVSymbolList();
    Tell(kQvsListsChanged, "ListCntChange");

    // Column titles.
    RODIvuviRer* titles = g_pStockMgr->GetTitleMgr();
    if (!titles)
        return FALSE;
    qvResetSysTitleMap();
    qvInitSysTitleMap();
    std::vector<std::string> sets;
    qvGetSysTitleSets(sets);
    titles->SetSystemSets(sets);
    Tell(kQvsTitlesChanged);

    // Page numbers.
    if (!layout)
        return FALSE;
    CPageNoTable::Instance().SetFolderAndLoad(data);
    Tell(kQvsPageNumbersChanged);

    // Alert parameters.
    ITarvelSymbolAlertData* alertData = GetITarvelSymbolAlertData();
    if (CQvAlertMgr* alerts = alertData ? alertData->GetAlertMgr() : nullptr)
        alerts->AlertParamUpdate();
    Tell(kQvsAlertParamsChanged);

    // Colour rules and hot keys.
    if (!g_pSysParam)
        return FALSE;
    IFrameMgrServices* mgr = GetFrameMgrServices();
    for (int which : kColorLists) {
        if (mgr && mgr->GetMainFrameCount() > 0)
            mgr->ReloadColorLists(which);
        else
            ReloadColorList(which);
        Tell(kQvsColorRulesChanged);
    }
    ReloadHotKeys();
    for (int code : kQvsHotKeysChanged)
        Tell(code);
    if (mgr)
        mgr->GetFrameMgrWnd()->SendMessage(WM_COMMAND, kCmdReloadShortcuts, 0);
    Tell(kQvsSysParamApplied);

    // Page-rotation lists.
    CAutoPlayListStore* autoPlay = g_pStockMgr->GetAutoPlayStore();
    if (!autoPlay)
        return FALSE;
    autoPlay->Load(data);
    return TRUE;
}
