#pragma once
// The main frame's list of recently opened pages. When a page document is
// shown it is saved as a small link file in the user's Recent folder
// (<title>.<link extension>), and the link file's path goes to the top of the
// list; a title already listed takes its old entry's place, so the list never
// holds two links of one title, and a full list drops its last entry.
//
// Stored in the frame's registry settings, in the frame's settings section
// ("Setting", or "<user>-Setting" with SaveSettingByAcc): "Count" and
// "Recent0", "Recent1", ... holding the paths, the user's folder part written
// as "[SORVIK.USER]". Shown as entries 57616 upward after the placeholder
// control 57616 of a command-bar pop-up.
#include "win32/cstring.h"
#include "win32/types.h"

#include <vector>

class CqvDoc;
class CRegConfig;
class CXTPControl;

class CRecentPageList {
public:
    static constexpr UINT kFirstCommand = 57616;
    static constexpr UINT kLastCommand = 57631;
    // Link files kept in the Recent folder before the oldest go.
    static constexpr int kFolderLimit = 100;

    CRecentPageList() = default;
    CRecentPageList(const CRecentPageList&) = delete;
    CRecentPageList& operator=(const CRecentPageList&) = delete;

    // Clears the list and gives it n slots (more than 8, or fewer than 0,
    // give 9); takes the logged-in user's id (or the one given).
    bool SetCapacity(int n);
    bool SetCapacity(int n, const CString& userId);
    // No slots, no user id.
    void Clear();
    int GetCapacity() const { return static_cast<int>(m_slots.size()); }
    // Filled slots (they come first).
    int GetCount() const;
    const CString& GetUserId() const { return m_userId; }

    CString GetAt(int i) const;
    void RemoveAt(int i);
    // FALSE for an empty text or an address ("://" after its first
    // character); else removes the first slot equal to it (case ignored).
    bool Remove(const CString& path);
    // Saves the document's link file and puts it first; false for a blank
    // page, the modules never recorded, the outside web section's pages, the
    // plain web-page title or a link file that cannot be written.
    bool AddDocument(CqvDoc* doc);
    void MoveToFront(const CString& path);

    void Load(const CRegConfig& reg);
    void Save(CRegConfig& reg) const;
    // Puts one entry per filled slot after `placeholder` in its bar and hides
    // the placeholder.
    void UpdateMenu(CXTPControl* placeholder) const;

    // <Recent folder>\<name>.<link extension>.
    static CString MakeLinkPath(const CString& name);
    // A title made fit for a file name: path separators and the characters
    // Windows refuses in names become '_', so a title never leaves the folder.
    static CString FileNameOfTitle(const CString& title);
    // The text after the last backslash, cut before its last dot, at most
    // 263 characters.
    static CString LinkTitle(const CString& path);
    // Deletes the least recently used link files while more than `limit`
    // are there, at most two.
    static void PruneFolder(int limit);
    // The section of the registry values for this list's user.
    CString GetSection() const;

private:
    std::vector<CString> m_slots;
    CString m_userId;
};
