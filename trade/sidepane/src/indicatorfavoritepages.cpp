// The indicator and favourite pages of the side pane.
#include "trade/sidepane/sidepanepages.h"

#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "chart/indicatorcatalog.h"
#include "win32/afxwin.h"
#include "win32/cfile.h"

#include <vector>

namespace {
constexpr UINT kIndicatorTab = 62912;
constexpr UINT kFavoriteTab = 62913;
// Item data of the favourites tree: OnSelChanged opens an item only if it carries kPageData.
constexpr LPARAM kFolderData = 1;
constexpr LPARAM kPageData = 2;
} // namespace

// ---- indicators --------------------------------------------------------------------

BOOL CIndicatorTreePage::InsertTab(CTabCtrl* tab, int position) { return InsertTabOf(tab, position, kIndicatorTab, 2); }

BOOL CIndicatorTreePage::AddTabTip(CWnd* tab, CToolTipCtrl* tip, int position) {
    return AddTipOf(tab, tip, position, kIndicatorTab);
}

BOOL CIndicatorTreePage::RemoveTabTip(CWnd* tab, CToolTipCtrl* tip) { return RemoveTipOf(tab, tip, kIndicatorTab); }

// Creates only the categories; their indicators are inserted on expansion. The remembered handle
// is cleared first because it belongs to items the tree no longer has.
BOOL CIndicatorTreePage::Populate(CTreeCtrl* tree) {
    m_lastExpanded = nullptr;
    if (!tree) return FALSE;
    for (int category : kCategories) {
        const IndicatorCategoryInfo info = GetIndicatorCategory(category);
        // The category number is the item data: OnItemExpanding reads it to find the indicators,
        // and OnSelChanged posts it as a command.
        HTREEITEM item = tree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, info.name, 1, 0, 0, 0,
                                          static_cast<LPARAM>(category), TVI_ROOT, TVI_LAST);
        tarvelpane::AddPlaceholder(tree, item);
    }
    return TRUE;
}

// Keeps the indicators of one category at a time. With A open, expanding B gives A the closed
// image, deletes its indicators, puts a placeholder under it and remembers B.
BOOL CIndicatorTreePage::OnItemExpanding(CTarvelPageEvent& event) {
    CTreeCtrl* tree = event.tree;
    HTREEITEM item = tarvelpane::EventItem(event);
    if (!tree || !item) return TRUE;
    if (m_lastExpanded && m_lastExpanded != item) {
        tree->SetItemImage(m_lastExpanded, 1, 1);
        tarvelpane::CollapseReset(tree, m_lastExpanded);
        // Its indicators are gone; the placeholder keeps its expand button,
        // so that the user can open it again.
        tarvelpane::AddPlaceholder(tree, m_lastExpanded);
    }
    m_lastExpanded = item;
    // On a collapse the indicators stay in the tree; they are replaced at the next expansion or
    // removed when another category takes over.
    if (tarvelpane::EventAction(event) != TVE_EXPAND) return TRUE;
    // Removes the placeholder, or the indicators left from an earlier expansion, which would
    // otherwise appear twice.
    tarvelpane::DeleteChildren(tree, item);
    const int category = static_cast<int>(tree->GetItemData(item));
    const IndicatorCategoryInfo info = GetIndicatorCategory(category);
    for (int i = 0; i < info.count; ++i) {
        const IndicatorEntry entry = GetIndicatorEntry(category, i);
        // The item data is the command id that OnSelChanged posts, so selecting an indicator needs
        // no further lookup.
        tree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, entry.name, 2, 2, 0, 0,
                         static_cast<LPARAM>(entry.secondId), item, TVI_LAST);
    }
    return TRUE;
}

BOOL CIndicatorTreePage::OnSelChanged(CTarvelPageEvent& event) {
    CTreeCtrl* tree = event.tree;
    HTREEITEM item = tarvelpane::EventItem(event);
    // The main frame of the owner (the owner itself when it is a window of
    // its own).
    CWnd* frame = GetMainFrameOfWnd(event.owner);
    if (!frame) frame = event.owner;
    if (!frame || !frame->GetSafeHwnd() || !item || !tree) return FALSE;
    const int image = tarvelpane::ItemImage(tree, item);
    // Categories are inserted with image 1 and selected image 0. Making both equal keeps a closed
    // category from looking open just because it is selected; indicators, with image 2, are left
    // as they are.
    if (image == 0 || image == 1) tree->SetItemImage(item, image, image);
    // Posted, so the command runs after the tree has finished its selection notice. The message
    // holds only numbers, so nothing has to outlive this call.
    frame->PostMessage(WM_COMMAND, static_cast<WPARAM>(tree->GetItemData(item)), 0);
    return TRUE;
}

// ---- favourites --------------------------------------------------------------------

BOOL CFavoriteTreePage::InsertTab(CTabCtrl* tab, int position) { return InsertTabOf(tab, position, kFavoriteTab, 3); }

BOOL CFavoriteTreePage::AddTabTip(CWnd* tab, CToolTipCtrl* tip, int position) {
    return AddTipOf(tab, tip, position, kFavoriteTab);
}

BOOL CFavoriteTreePage::RemoveTabTip(CWnd* tab, CToolTipCtrl* tip) { return RemoveTipOf(tab, tip, kFavoriteTab); }

CString CFavoriteTreePage::GetFolder() const {
    // The flag, not the text, decides: a folder that was set to empty stays empty and does not
    // fall back to the user's directory.
    if (m_folderSet) return m_folder;
    return GetQvcPathMgr().GetUserFavoriteDir();
}

// Reads one level only. A subfolder gets a placeholder instead of its content, even when it is
// empty on disk, and is read when the user expands it. m_tree must be set.
void CFavoriteTreePage::ListFolders(const CString& folder, HTREEITEM parent) {
    CFileFind finder;
    BOOL more = finder.FindFile(folder + "\\*.*");
    while (more) {
        // FindNextFile loads the current entry and returns whether another follows, so the last
        // entry is handled in the pass where more is already FALSE.
        more = finder.FindNextFile();
        // Without the check for dots the entries "." and ".." would show up as folders, and the
        // tree could be opened without end.
        if (!finder.IsDirectory() || finder.IsDots()) continue;
        if (parent && parent != TVI_ROOT) m_tree->SetItemData(parent, kFolderData);
        HTREEITEM item = m_tree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, finder.GetFileName(),
                                            1, 1, 0, 0, kFolderData, parent, TVI_LAST);
        tarvelpane::AddPlaceholder(m_tree, item);
    }
}

void CFavoriteTreePage::ListPages(const CString& folder, HTREEITEM parent) {
    CFileFind finder;
    BOOL more = finder.FindFile(folder + "\\*.*");
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDirectory()) continue;
        const CString name = finder.GetFileName();
        const CString title = finder.GetFileTitle();
        // For "day.qal" the title is "day", so Mid(4) gives "qal"; a name without an extension
        // gives an empty text.
        const CString extension = name.GetLength() > title.GetLength() ? name.Mid(title.GetLength() + 1) : CString();
        if (extension == "qap") continue;
        // The label is the bare title, from which OnSelChanged later builds the path of the page.
        m_tree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, title, 2, 2, 0, 0, kPageData, parent,
                           TVI_LAST);
    }
}

BOOL CFavoriteTreePage::Populate(CTreeCtrl* tree) {
    m_tree = tree;
    if (!m_tree) return FALSE;
    const CString folder = GetFolder();
    if (folder.IsEmpty()) return TRUE;
    // Items are appended at the end, so this order puts the folders above the pages.
    ListFolders(folder, TVI_ROOT);
    ListPages(folder, TVI_ROOT);
    return TRUE;
}

// Collects the labels from the item up to the root and joins them in reverse: "Day" under "Work"
// in "C:\Fav" gives "C:\Fav\Work\Day". The labels therefore have to stay equal to the names on
// disk.
CString CFavoriteTreePage::PathOfItem(HTREEITEM item) const {
    const CString folder = GetFolder();
    if (folder.IsEmpty() || !m_tree || !item) return CString();
    std::vector<CString> parts;
    for (HTREEITEM at = item; at; at = m_tree->GetParentItem(at)) parts.push_back(m_tree->GetItemText(at));
    CString path = folder;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += "\\" + *it;
    return path;
}

// Keeps one folder open on each level and reads the folder from disk again at every expansion, so
// pages added or removed meanwhile show up.
BOOL CFavoriteTreePage::OnItemExpanding(CTarvelPageEvent& event) {
    HTREEITEM item = tarvelpane::EventItem(event);
    if (!m_tree || !item) return TRUE;
    m_tree->SetRedraw(FALSE);
    if (tarvelpane::EventAction(event) == TVE_EXPAND) {
        HTREEITEM parent = m_tree->GetParentItem(item);
        // A top-level item has no parent, so its siblings start at the tree's root item.
        HTREEITEM sibling = parent ? m_tree->GetChildItem(parent) : m_tree->GetRootItem();
        for (; sibling; sibling = m_tree->GetNextSiblingItem(sibling)) {
            // Pages have no children and are skipped. A folder that was never opened has its
            // placeholder and is reset as well, which leaves it looking the same.
            if (sibling == item || !m_tree->ItemHasChildren(sibling)) continue;
            m_tree->SetItemImage(sibling, 1, 1);
            tarvelpane::CollapseReset(m_tree, sibling);
            tarvelpane::AddPlaceholder(m_tree, sibling);
        }
        // Has to come before the listing, or the placeholder and the entries of an earlier
        // expansion would remain beside the new ones.
        tarvelpane::DeleteChildren(m_tree, item);
        const CString path = PathOfItem(item);
        if (!path.IsEmpty()) {
            ListFolders(path, item);
            ListPages(path, item);
        }
        m_tree->SetItemImage(item, 0, 0);
    } else {
        // A collapse changes only the image; the children stay until the next expansion of this
        // folder or of a sibling.
        m_tree->SetItemImage(item, 1, 1);
    }
    m_tree->SetRedraw(TRUE);
    // What changed while redrawing was off is not painted by itself, so the whole tree is
    // invalidated.
    m_tree->Invalidate();
    return TRUE;
}

BOOL CFavoriteTreePage::OnSelChanged(CTarvelPageEvent& event) {
    HTREEITEM item = tarvelpane::EventItem(event);
    // Selecting a folder ends here with FALSE; only its expansion does something.
    if (!m_tree || !item || m_tree->GetItemData(item) != static_cast<DWORD_PTR>(kPageData)) return FALSE;
    CString path = PathOfItem(item);
    if (path.IsEmpty()) return FALSE;
    path.Replace("file://", "");
    path += ".qal";
    // The pointer leads into the local path, which ends with this method, so the message must be
    // sent and not posted. A receiver that needs the path later has to copy it.
    if (event.owner && event.owner->GetSafeHwnd())
        event.owner->SendMessage(tarvelpane::kMsgOpenPage, reinterpret_cast<WPARAM>(path.GetString()), 0);
    return TRUE;
}
