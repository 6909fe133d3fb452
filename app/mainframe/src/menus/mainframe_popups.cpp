// CMainFrame: the pop-ups filled when they open from the user's own files:
// the common pages (pop-up 6269, commands 5955-5974) and the favourites
// (the menu bar's pop-up that holds 6430).
//
// Common pages: the list of CommonPage.xml is read again; an entry whose page
// file is no longer under the user's Page folder is dropped from the list in
// memory (the file keeps it until the list is saved); menu 22 is shown
// without the items of unused entries and the others read "(&1) name",
// "(&2) name", ... Choosing one opens its page.
//
// Favourites: menu 12, a separator, then the favourites folder: every
// sub-folder that holds something becomes a pop-up (by name), then the links
// and pages of the folder (by name) follow as items whose ids come from the
// favourites table (50001-60000, run as the address they keep: the file).
// The list is kept while the folder watcher has seen no change in the
// folder tree; the tool bar's favourites button reads it at every opening.
#include "app/mainframe/mainframe.h"

#include "pages/records/pageurl.h"
#include "app/mainframe/menubuilder.h"
#include "app/mainframe/menucommandmap.h"
#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "resources/strings.h"
#include "win32/cfile.h"
#include "win32/menu.h"
#include "win32/winbase.h"

#include <algorithm>
#include <vector>

namespace {

constexpr UINT kCommonPageMenu = 22;
constexpr UINT kFavouritesMenu = 12;
constexpr UINT kCmdAddFavourite = 6430;
// The extensions of the user's page files and favourites links.
constexpr UINT kStrPageFileExt = 36031;
constexpr UINT kStrLinkFileExt = 36032;
constexpr char kPageScheme[] = "page://";

CString DoubleAmpersands(const CString& text)
{
    CString out = text;
    out.Replace("&", "&&");
    return out;
}

// The stored form of a common page's address: a page address with the
// user's folders as placeholders, compared without regard to case.
CString CommonPageKey(const CString& address)
{
    CString url = address;
    if (url.Left(static_cast<int>(sizeof kPageScheme - 1)).CompareNoCase(kPageScheme) != 0)
        url = BuildUrlText(URL_PAGE, url, CString());
    if (IAppServices* app = GetAppServices())
        url = app->CollapseUrlMacros(url);
    url.MakeLower();
    return url;
}

struct FolderEntry {
    CString name, path;
};

// The sub-folders and the files of a folder, each by name.
void ListFolder(const CString& folder, std::vector<FolderEntry>& folders, std::vector<FolderEntry>& files)
{
    CFileFind finder;
    BOOL more = finder.FindFile(folder + "\\*.*");
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        (finder.IsDirectory() ? folders : files).push_back({finder.GetFileName(), finder.GetFilePath()});
    }
    auto byName = [](const FolderEntry& a, const FolderEntry& b) { return a.name.CompareNoCase(b.name) < 0; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
}

BOOL HasExtension(const CString& name, UINT extensionId)
{
    const CString wanted = "." + CStrUtil::LoadResourceString(extensionId);
    return name.GetLength() > wanted.GetLength() && name.Right(wanted.GetLength()).CompareNoCase(wanted) == 0;
}

// Copies the items of a loaded menu (pop-ups with their items) into `out`.
void CopyMenu(CMenu* from, CMenu& out)
{
    for (int i = 0; from && i < from->GetMenuItemCount(); ++i) {
        CString text;
        from->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        if (CMenu* sub = from->GetSubMenu(i)) {
            CMenu copy;
            if (!copy.CreatePopupMenu())
                continue;
            CopyMenu(sub, copy);
            out.AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(copy.Detach()), text);
            continue;
        }
        const UINT id = from->GetMenuItemID(i);
        if (id == 0)
            out.AppendMenu(MF_SEPARATOR);
        else
            out.AppendMenu(MF_STRING, id, text);
    }
}

} // namespace

// ---- common pages ----------------------------------------------------------------

void CMainFrame::OnCommonPage(UINT nID)
{
    LoadCommonPages();
    const int index = static_cast<int>(nID - kCmdCommonPageFirst);
    CString address = index < m_commonPageUrls.GetSize() ? m_commonPageUrls[index] : CString();
    if (IAppServices* app = GetAppServices(); app && !address.IsEmpty())
        address = app->ExpandUrlMacros(address);
    // The symbol bars follow the active pane of the page opened.
    if (!address.IsEmpty() && OpenUrlAsDocument(address, 0))
        RefreshSymbolBars();
}

void CMainFrame::OnUpdateCommonPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

BOOL CMainFrame::FillCommonPagePopup(CXTPPopupBar* popup)
{
    if (!popup)
        return FALSE;
    CMenu resource;
    if (!resource.LoadMenu(kCommonPageMenu) || !resource.GetSubMenu(0))
        return FALSE;   // the pop-up stays as it was
    LoadCommonPages();
    // The page files the user has: a common page elsewhere is dropped.
    CStringArray files;
    ListFilesRecursive(GetQvcPathMgr().GetUserPageDir(), "\\*.*", files, FALSE);
    std::vector<CString> present;
    for (int i = 0; i < files.GetSize(); ++i)
        present.push_back(CommonPageKey(files[i]));
    for (int i = 0; i < m_commonPageUrls.GetSize() && i < m_commonPageNames.GetSize(); ++i) {
        if (m_commonPageUrls[i].IsEmpty() && m_commonPageNames[i].IsEmpty())
            continue;
        if (m_commonPageUrls[i].IsEmpty() ||
            std::find(present.begin(), present.end(), CommonPageKey(m_commonPageUrls[i])) == present.end()) {
            m_commonPageUrls[i].Empty();
            m_commonPageNames[i].Empty();
        }
    }
    CMenu built;
    if (!built.CreatePopupMenu())
        return FALSE;
    CopyMenu(resource.GetSubMenu(0), built);
    for (UINT id = kCmdCommonPageFirst; id <= kCmdCommonPageLast; ++id) {
        const int index = static_cast<int>(id - kCmdCommonPageFirst);
        if (index >= m_commonPageNames.GetSize() || m_commonPageNames[index].IsEmpty())
            built.DeleteMenu(id, MF_BYCOMMAND);
    }
    // A separator left at the top (no common page at all) goes too.
    if (built.GetMenuItemCount() > 0 && built.GetMenuItemID(0) == 0)
        built.DeleteMenu(0, MF_BYPOSITION);
    if (!popup->LoadMenu(&built, TRUE))
        return FALSE;
    int shown = 0;
    CXTPControls* controls = popup->GetControls();
    for (int i = 0; controls && i < controls->GetCount(); ++i) {
        CXTPControl* control = controls->GetAt(i);
        const int id = control ? control->GetID() : 0;
        if (id < static_cast<int>(kCmdCommonPageFirst) || id > static_cast<int>(kCmdCommonPageLast))
            continue;
        CString caption;
        caption.Format("(&%d)%s", ++shown, DoubleAmpersands(m_commonPageNames[id - kCmdCommonPageFirst]).GetString());
        control->SetCaption(caption.GetString());
    }
    return TRUE;
}

void CMainFrame::ListFilesRecursive(const CString& folder, LPCSTR pattern, CStringArray& out, BOOL folders)
{
    if (folder.IsEmpty())
        return;
    CFileFind finder;
    BOOL more = finder.FindFile(folder + (pattern ? pattern : "\\*.*"));
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        if (finder.IsDirectory()) {
            if (folders)
                out.Add(finder.GetFilePath());
            ListFilesRecursive(finder.GetFilePath(), pattern, out, folders);
            continue;
        }
        out.Add(finder.GetFilePath());
    }
}

// ---- favourites -----------------------------------------------------------------------

BOOL CMainFrame::FillFavouritesPopup(CXTPPopupBar* popup, BOOL rebuild)
{
    CXTPControls* controls = popup ? popup->GetControls() : nullptr;
    if (!controls || !controls->FindControl(xtpControlError, static_cast<int>(kCmdAddFavourite), FALSE, FALSE))
        return FALSE;
    CMenu resource;
    if (!resource.LoadMenu(kFavouritesMenu) || !resource.GetSubMenu(0))
        return FALSE;
    CMenu built;
    if (!built.CreatePopupMenu())
        return FALSE;
    CopyMenu(resource.GetSubMenu(0), built);
    CMenu* favourites = EnsureFavouritesMenu(rebuild);
    if (favourites && favourites->GetMenuItemCount() > 0) {
        built.AppendMenu(MF_SEPARATOR);
        CopyMenu(favourites, built);
    }
    return popup->LoadMenu(&built, TRUE);
}

CMenu* CMainFrame::EnsureFavouritesMenu(BOOL rebuild)
{
    const CString folder = GetQvcPathMgr().GetUserFavoriteDir();
    const DWORD attributes = ::GetFileAttributes(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        m_bFavouritesWatched = false;   // no folder (any more): read each time until there is one
    else if (!m_bFavouritesWatched || folder.CompareNoCase(m_favouritesFolder) != 0)
        StartFavouritesWatch();         // made since the watch started, or another user's
    if (!rebuild && m_bFavouritesLoaded.load() && m_favouritesMenu.GetSafeHmenu())
        return &m_favouritesMenu;
    // Marked before the folder is read: a change while it is read clears
    // the mark again, so the next opening reads once more.
    m_bFavouritesLoaded.store(m_bFavouritesWatched);
    if (m_favouritesMenu.GetSafeHmenu())
        m_favouritesMenu.DestroyMenu();
    if (!m_favouritesMenu.CreatePopupMenu())
        return nullptr;
    BuildFavouritesMenu(&m_favouritesMenu);
    return &m_favouritesMenu;
}

void CMainFrame::StartFavouritesWatch()
{
    m_bFavouritesWatchStarted = true;
    m_bFavouritesLoaded.store(false);
    if (!m_favouritesWatcher)
        return;
    const CString folder = GetQvcPathMgr().GetUserFavoriteDir();
    const DWORD attributes = ::GetFileAttributes(folder);
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    m_favouritesFolder = folder;
    m_favouritesWatcher->SetFolder(folder);
    m_favouritesWatcher->SetListener(this);
    m_bFavouritesWatched = m_favouritesWatcher->Start() && exists;
}

void CMainFrame::OnFolderChanged() { m_bFavouritesLoaded.store(false); }

int CMainFrame::BuildFavouritesMenu(CMenu* menu)
{
    CMenuCommandMap* table = GetUrlTable(CMenuBuilder::kFavoriteTable);
    if (!menu || !table)
        return 0;
    table->Clear();
    return AppendFolderMenus(menu, GetQvcPathMgr().GetUserFavoriteDir());
}

int CMainFrame::AppendFolderMenus(CMenu* menu, const CString& folder)
{
    return AppendFolderSubMenus(menu, folder) + AppendFolderFiles(menu, folder);
}

int CMainFrame::AppendFolderSubMenus(CMenu* menu, const CString& folder)
{
    if (!menu || folder.IsEmpty())
        return 0;
    std::vector<FolderEntry> folders, files;
    ListFolder(folder, folders, files);
    int added = 0;
    for (const FolderEntry& sub : folders) {
        CMenu popup;
        if (!popup.CreatePopupMenu())
            continue;
        if (AppendFolderMenus(&popup, sub.path) == 0)
            continue;   // an empty folder does not show
        menu->AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup.Detach()), DoubleAmpersands(sub.name));
        ++added;
    }
    return added;
}

int CMainFrame::AppendFolderFiles(CMenu* menu, const CString& folder)
{
    CMenuCommandMap* table = GetUrlTable(CMenuBuilder::kFavoriteTable);
    if (!menu || !table || folder.IsEmpty())
        return 0;
    std::vector<FolderEntry> folders, files;
    ListFolder(folder, folders, files);
    int added = 0;
    for (const FolderEntry& file : files) {
        if (!HasExtension(file.name, kStrLinkFileExt) && !HasExtension(file.name, kStrPageFileExt))
            continue;
        const int dot = file.name.ReverseFind('.');
        const CString title = DoubleAmpersands(dot > 0 ? file.name.Left(dot) : file.name);
        const UINT id = table->Add(file.path, title, title);
        if (id == 0)
            break;   // the table is full
        menu->AppendMenu(MF_STRING, id, title);
        ++added;
    }
    return added;
}
