// The recent-page list: link files of the pages shown, their paths in the
// frame's registry settings and the numbered entries of the recent-page
// pop-up.
#include "app/mainframe/recentpagelist.h"

#include "app/doc/qvdoc.h"
#include "app/mainframe/mainframe.h"
#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "common/base/sysparam.h"
#include "resources/strings.h"
#include "win32/fileapi.h"
#include "win32/timeutil.h"
#include "win32/winbase.h"
#include "zirevu/regconfig.h"

#include <algorithm>

namespace {

// Remembers the pages last shown as link files, with the newest first in a row of slots of fixed
// size. Adding a document writes its link file, moves the path to the front and then trims the
// folder. Load and Save carry the slots to and from the registry section of the user given to
// SetCapacity, with the user's folder replaced by a placeholder. UpdateMenu turns the filled slots
// into numbered menu entries. SetCapacity must come before Load, since the number of slots bounds
// what is read.
constexpr UINT kStrLinkExtension = 36032;
constexpr UINT kStrWebPageTitle = 40000;
constexpr int kMaxTitleLength = 263;
constexpr int kMaxCapacity = 8;
// Pages of the outside web site's news section are never recorded.
constexpr const char* kUnrecordedSection = "QuentaWeb";
constexpr const char* kUserPlaceholder = "[SORVIK.USER]";

CString CurrentUserId() { return g_pStockMgr ? g_pStockMgr->GetUserID() : CString(); }

// The modules that never enter the list: the empty module and 8 to 16.
bool IsUnrecordedModule(int module) { return module == 0 || (module >= 8 && module <= 16); }

} // namespace

bool CRecentPageList::SetCapacity(int n) { return SetCapacity(n, CurrentUserId()); }

// The old list goes first, so a failed allocation leaves no slots and no user.
bool CRecentPageList::SetCapacity(int n, const CString& userId) {
    Clear();
    // A size outside 0 to 8 gives nine slots: -1 and 20 both end as 9, while 8 stays 8.
    if (n > kMaxCapacity || n < 0) n = kMaxCapacity + 1;
    try {
        m_slots.assign(static_cast<size_t>(n), CString());
    } catch (const std::bad_alloc&) {
        m_slots.clear();
        return false;
    }
    m_userId = userId;
    return true;
}

void CRecentPageList::Clear() {
    m_slots.clear();
    m_userId.Empty();
}

// Counting stops at the first empty slot, so an entry behind a gap is neither counted nor shown in
// the menu.
int CRecentPageList::GetCount() const {
    int n = 0;
    while (n < GetCapacity() && !m_slots[static_cast<size_t>(n)].IsEmpty()) ++n;
    return n;
}

CString CRecentPageList::GetAt(int i) const {
    if (i < 0 || i >= GetCapacity()) return CString();
    return m_slots[static_cast<size_t>(i)];
}

// The later entries move up and an empty slot is added at the end, which keeps the capacity
// unchanged.
void CRecentPageList::RemoveAt(int i) {
    if (i < 0 || i >= GetCapacity()) return;
    m_slots.erase(m_slots.begin() + i);
    m_slots.emplace_back();
}

bool CRecentPageList::Remove(const CString& path) {
    if (path.IsEmpty() || path.Find("://", 1) > 0) return false;
    for (int i = 0; i < GetCapacity(); ++i) {
        if (m_slots[static_cast<size_t>(i)].CompareNoCase(path) == 0) {
            RemoveAt(i);
            return true;
        }
    }
    return false;
}

CString CRecentPageList::FileNameOfTitle(const CString& title) {
    CString name = title;
    // These characters cannot stand in a Windows file name. The title "A/B: C" becomes "A_B_ C".
    for (char c : {'\\', '/', ':', '*', '?', '"', '<', '>', '|'}) name.Replace(c, '_');
    name.Trim();
    // Names of only dots would name the folder itself or its parent.
    if (name.SpanIncluding(".") == name) name.Replace('.', '_');
    return name;
}

// Returns true only when the link file was written. Blank pages, unrecorded modules or sections,
// pages still under the general web title and titles that leave no file name are turned away
// first.
bool CRecentPageList::AddDocument(CqvDoc* doc) {
    if (!doc || doc->IsBlankPage()) return false;
    if (doc->IsModuleDoc()) {
        if (IsUnrecordedModule(doc->GetModuleNo())) return false;
    } else if (doc->GetAddress().Find(kUnrecordedSection) >= 0) {
        return false;
    }
    const CString title = doc->GetTitle();
    if (title.CompareNoCase(CStrUtil::LoadResourceString(kStrWebPageTitle)) == 0) return false;
    const CString name = FileNameOfTitle(title);
    if (name.IsEmpty()) return false;
    const CString path = MakeLinkPath(name);
    ::MakeSureDirectoryPathExists(path);
    // The slots change only after the link is on disk, so a failed save leaves the list as it was.
    if (!doc->SaveLink(path)) return false;
    MoveToFront(path);
    PruneFolder(kFolderLimit);
    return true;
}

// Entries are matched by title, not by full path. With slots A B C D, adding C stops at 2 and
// gives C A B D; adding a new E stops at 3 and gives E A B C, so D drops out. The last slot needs
// no comparison because it is the default stop.
void CRecentPageList::MoveToFront(const CString& path) {
    const int capacity = GetCapacity();
    if (capacity == 0) return;
    if (capacity == 1) {
        m_slots[0] = path;
        return;
    }
    const CString title = LinkTitle(path);
    int stop = capacity - 1;
    for (int i = 0; i <= capacity - 2; ++i) {
        if (LinkTitle(m_slots[static_cast<size_t>(i)]).CompareNoCase(title) == 0) {
            stop = i;
            break;
        }
    }
    // Copying runs from the back to the front, so no slot is overwritten before it has been moved
    // on.
    for (int i = stop; i > 0; --i) m_slots[static_cast<size_t>(i)] = m_slots[static_cast<size_t>(i - 1)];
    m_slots[0] = path;
}

CString CRecentPageList::GetSection() const {
    return CMainFrame::MakeSettingSection(m_userId, g_pSysParam && g_pSysParam->GetSaveSettingByAcc());
}

void CRecentPageList::Load(const CRegConfig& reg) {
    const CString section = GetSection();
    const int count = reg.LoadInt(section, "Count", 0);
    const CString userFolder = "\\User" + GetQvcPathMgr().GetUserSubDir(TRUE);
    for (int i = 0; i < count && i < GetCapacity(); ++i) {
        CString name;
        name.Format("Recent%d", i);
        CString text = reg.LoadString(section, name, "");
        if (text.IsEmpty()) continue;
        // A stored path that lacks this user's folder gets it put in, both for a plain "\User"
        // part and for the placeholder written by Save.
        if (text.Find(userFolder) < 0) {
            text.Replace("\\User", userFolder);
            text.Replace(CString("\\") + kUserPlaceholder, userFolder);
        }
        m_slots[static_cast<size_t>(i)] = text;
    }
}

void CRecentPageList::Save(CRegConfig& reg) const {
    const CString section = GetSection();
    const CString userPart = "User" + GetQvcPathMgr().GetUserSubDir(TRUE);
    int written = 0;
    for (const CString& slot : m_slots) {
        // Entries are written without gaps, and Count comes last with the number written; Load
        // reads no entry beyond it.
        if (slot.IsEmpty()) break;
        CString text = slot;
        text.Replace(userPart, kUserPlaceholder);
        CString name;
        name.Format("Recent%d", written);
        reg.Save(section, name, text);
        ++written;
    }
    reg.Save(section, "Count", written);
}

void CRecentPageList::UpdateMenu(CXTPControl* placeholder) const {
    CXTPControls* controls = placeholder ? placeholder->GetControls() : nullptr;
    if (!controls) return;
    const int at = controls->IndexOf(placeholder);
    if (at < 0) return;
    // Removing a control moves the next one to the same position, so the index stays at + 1 until
    // a command outside the range turns up.
    while (CXTPControl* next = controls->GetAt(at + 1)) {
        const UINT id = static_cast<UINT>(next->GetID());
        if (id < kFirstCommand || id > kLastCommand) break;
        controls->Remove(next);
    }
    IAppServices* app = GetAppServices();
    const BOOL ready = app && app->IsAppStartStateReady();
    const int count = std::min(GetCount(), static_cast<int>(kLastCommand - kFirstCommand + 1));
    for (int i = 0; i < count; ++i) {
        CString title = LinkTitle(m_slots[static_cast<size_t>(i)]);
        // A single "&" would mark a shortcut letter; doubled, it shows as itself. The caption's
        // own "&" makes the entry number the shortcut.
        title.Replace("&", "&&");
        CString caption;
        caption.Format("&%d %s", (i + 1) % 16, title.GetString());
        CXTPControl* item = controls->Add(xtpControlButton, static_cast<int>(kFirstCommand) + i, nullptr, at + 1 + i, TRUE);
        if (!item) continue;
        item->SetCaption(caption);
        item->SetFlags(xtpFlagManualUpdate);
        if (i == 0 && at > 0) item->SetBeginGroup(TRUE);
        item->SetEnabled(ready);
    }
    // The placeholder is hidden, not removed, because the next update finds the place of the
    // entries through it.
    placeholder->SetHideFlags(placeholder->GetHideFlags() | xtpHideGeneric);
}

CString CRecentPageList::MakeLinkPath(const CString& name) {
    CString path;
    path.Format("%s\\%s.%s", GetQvcPathMgr().GetUserRecentDir().GetString(), name.GetString(),
                CStrUtil::LoadResourceString(kStrLinkExtension).GetString());
    return path;
}

// Cuts the folder and the last extension: "C:\r\a.b.lnk" gives "a.b". An empty path gives an empty
// title.
CString CRecentPageList::LinkTitle(const CString& path) {
    const int slash = path.ReverseFind('\\');
    CString title = slash >= 0 ? path.Mid(slash + 1) : path;
    const int dot = title.ReverseFind('.');
    if (dot >= 0) title = title.Left(dot);
    if (title.GetLength() > kMaxTitleLength) title = title.Left(kMaxTitleLength);
    return title;
}

// Deletes the link files with the oldest access time, at most two in one call. A folder far over
// the limit therefore shrinks over several calls.
void CRecentPageList::PruneFolder(int limit) {
    struct Entry {
        CString path;
        FILETIME accessed;
    };
    std::vector<Entry> files;
    const CString folder = GetQvcPathMgr().GetUserRecentDir();
    WIN32_FIND_DATA data{};
    HANDLE find = ::FindFirstFile(MakeLinkPath("*"), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            files.push_back({folder + "\\" + data.cFileName, data.ftLastAccessTime});
        } while (::FindNextFile(find, &data));
        ::FindClose(find);
    }
    for (int attempt = 0; attempt < 2 && static_cast<int>(files.size()) > limit; ++attempt) {
        size_t oldest = 0;
        for (size_t i = 1; i < files.size(); ++i)
            if (::CompareFileTime(&files[i].accessed, &files[oldest].accessed) < 0) oldest = i;
        if (::DeleteFile(files[oldest].path)) files.erase(files.begin() + static_cast<long>(oldest));
    }
}
