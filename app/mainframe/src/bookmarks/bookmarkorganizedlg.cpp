// The bookmark organiser: the category's tree, the source trees and the
// editing operations on the in-memory categories.
#include "app/mainframe/bookmarkorganizedlg.h"

#include "app/mainframe/bookmarkdlgs.h"
#include "common/menu/menuconfig.h"
#include "app/mainframe/menuconfigservices.h"
#include "common/menu/menuitemdata.h"
#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "common/paint/splitstring.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvtooltip.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "win32/afxdlgs.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "zirevu/textutil.h"

#include <algorithm>
#include <string>

namespace {

// Control ids of this dialog. They are not interchangeable with those of the order dialog: 1102 is
// the up button here but the down button there.
constexpr UINT kSourceCombo = 1275;
constexpr UINT kAddButton = 1104;
constexpr UINT kUpButton = 1102, kDownButton = 1103, kRenameButton = 1105, kDeleteButton = 1106,
               kFolderButton = 1107;
constexpr UINT kSourceTree = 1315, kBookmarkTree = 1316;
// The box that edits a bookmark-tree label in place, and its length.
constexpr UINT kLabelEdit = 1317;
constexpr int kLabelEditLimit = 60;
constexpr UINT kTreeBitmap = 25349;
constexpr COLORREF kMask = 0xC0C0C0;
constexpr int kItemImage = 2, kClosedFolder = 3, kOpenFolder = 4;

constexpr UINT kStrSavedPages = 62924;
constexpr UINT kStrExtraScreen = 47601;
constexpr UINT kStrNewsFormat = 43693, kStrAllNews = 43692, kStrAllNewsCode = 43696, kStrNewsGroup = 36012;
constexpr UINT kMsgFull = 62926, kMsgNameUsed = 62927, kMsgTooLong = 62988, kMsgTooDeep = 62995;
constexpr int kMaxTopMenus = 9;
// The page files listed from the user's Page folder: saved pages, and
// system page files put there.
constexpr const char* kPageFileExtensions[] = {"qap", "qvp"};

// Describes one icon button: its control id, the bitmap strip, the cell within that strip and the
// tooltip string id.
struct IconButton {
    UINT id;
    UINT bitmap;
    int cell;
    UINT tip;
};
// Row i belongs to m_buttons[i], so a new row also needs a slot in that array.
constexpr IconButton kIconButtons[] = {{kUpButton, 55, 3, 43615},
                                       {kDownButton, 55, 4, 43616},
                                       {kRenameButton, 51, 3, 43617},
                                       {kDeleteButton, 51, 1, 43618},
                                       {kFolderButton, 51, 2, 43619}};

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

void Warn(CWnd* owner, UINT id) { qvShowMessage(owner ? owner->GetSafeHwnd() : nullptr, id, MB_OK | MB_ICONEXCLAMATION); }

// Cuts a caption at its first line break; text without one comes back whole.
CString FirstLine(const CString& text)
{
    const int at = text.Find('\n');
    return at < 0 ? text : text.Left(at);
}

// The pattern must take exactly one string argument: "list=%s" with "A1" gives "list=A1".
CString FillPattern(const CString& pattern, const CString& value)
{
    CString out;
    out.Format(pattern.GetString(), value.GetString());
    return out;
}

// The entry kind behind a bookmark-tree item.
BookmarkEntry* EntryOf(const CTreeCtrl& tree, HTREEITEM item)
{
    // Both trees keep a raw BookmarkEntry pointer as item data. The entry belongs to its folder's
    // Children, so the pointer is good only as long as the entry stays there.
    return item ? reinterpret_cast<BookmarkEntry*>(tree.GetItemData(item)) : nullptr;
}

// Looks for the entry by address, not by caption, since a folder and an item may have the same
// text. Returns -1 when the entry is not a direct child.
int PositionIn(const BookmarkFolder& folder, const BookmarkEntry* entry)
{
    for (size_t i = 0; i < folder.Children.size(); ++i)
        if (folder.Children[i].get() == entry)
            return static_cast<int>(i);
    return -1;
}

} // namespace

BEGIN_MESSAGE_MAP(CBookmarkOrganizeDlg, CDialog)
    ON_BN_CLICKED(kUpButton, OnMoveUp)
    ON_BN_CLICKED(kDownButton, OnMoveDown)
    ON_BN_CLICKED(kAddButton, OnAdd)
    ON_BN_CLICKED(kRenameButton, OnRename)
    ON_BN_CLICKED(kDeleteButton, OnDelete)
    ON_BN_CLICKED(kFolderButton, OnNewFolder)
    ON_CONTROL(CBN_SELCHANGE, kSourceCombo, OnSourceChange)
    ON_NOTIFY(NM_DBLCLK, kSourceTree, OnSourceDblClk)
    ON_NOTIFY(TVN_SELCHANGED, kSourceTree, OnSourceSelChanged)
    ON_NOTIFY(TVN_SELCHANGED, kBookmarkTree, OnTreeSelChanged)
    ON_NOTIFY(TVN_SELCHANGING, kBookmarkTree, OnTreeSelChanging)
    ON_NOTIFY(NM_CLICK, kBookmarkTree, OnTreeClick)
    ON_NOTIFY(TVN_ITEMEXPANDED, kBookmarkTree, OnTreeExpanded)
    ON_CONTROL(EN_KILLFOCUS, kLabelEdit, OnLabelEditKillFocus)
END_MESSAGE_MAP()

CBookmarkOrganizeDlg::CBookmarkOrganizeDlg(CWnd* parent, int categoryIndex, const CString& categoryName)
    : CDialog(kTemplate, parent), m_categoryIndex(categoryIndex), m_categoryName(categoryName)
{
}

// Defined here because the unique pointers to the tooltip and the buttons need the complete types
// when they delete them.
CBookmarkOrganizeDlg::~CBookmarkOrganizeDlg() = default;

// The category being edited, or null when the index is out of range, which includes a failed load
// and the time after DestroyWindow has emptied the array. The pointer refers into m_categories, so
// do not keep it across a change of that array.
BookmarkFolder* CBookmarkOrganizeDlg::Category()
{
    return m_categoryIndex >= 0 && m_categoryIndex < m_categories.GetSize() ? &m_categories[m_categoryIndex]
                                                                           : nullptr;
}

// The order matters: the controls are subclassed before they are filled, the categories are loaded
// before their tree is built, and a source is selected before FillSourceTree, which reads that
// selection. UpdateButtons comes last because it looks at both trees.
BOOL CBookmarkOrganizeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_categoryName.IsEmpty()) {
        CString caption;
        GetWindowText(caption);
        SetWindowText(caption + " - " + m_categoryName);
    }
    m_sourceList.SubclassDlgItem(kSourceCombo, this);
    m_sourceTree.SubclassDlgItem(kSourceTree, this);
    m_bookmarkTree.SubclassDlgItem(kBookmarkTree, this);
    // The tooltip window must exist before the loop below registers the buttons with it.
    m_tips = std::make_unique<CQVToolTip>();
    m_tips->Create(this);
    for (size_t i = 0; i < std::size(kIconButtons); ++i) {
        const IconButton& b = kIconButtons[i];
        auto button = std::make_unique<CQVIconButton>();
        if (button->SubclassDlgItem(b.id, this)) {
            button->SetBitmap(b.bitmap, 16, 16, b.cell, kMask);
            m_tips->AddTool(button.get(), Text(b.tip));
            // The button object has to live as long as its subclassed window. One that could not
            // be subclassed is destroyed at the end of its pass, and its slot stays empty.
            m_buttons[i] = std::move(button);
        }
    }
    CBitmap bitmap;
    if (m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 5, 1) && bitmap.LoadBitmap(kTreeBitmap) &&
        m_images.Add(&bitmap, kMask) >= 0)
        m_bookmarkTree.SetImageList(&m_images, TVSIL_NORMAL);
    LoadBookmarkCategories(m_categories);
    FillBookmarkTree();
    FillSourceList();
    // The combo sends no CBN_SELCHANGE for a selection made in code, hence the explicit
    // FillSourceTree below.
    if (m_sourceList.GetCount() > 0)
        m_sourceList.SetCurSel(0);
    FillSourceTree();
    UpdateButtons();
    return TRUE;
}

// Edits are made in memory and reach the file here. The whole category list is saved, not just the
// one shown.
void CBookmarkOrganizeDlg::OnOK()
{
    // A label still being edited is taken first; a refused name keeps the
    // dialog open with the edit.
    EndLabelEdit(TRUE);
    // EndLabelEdit clears m_editItem and sets it again only when the name was refused and the box
    // reopened.
    if (m_editItem)
        return;
    // An unreadable file gave no categories; it is left as it is.
    if (m_categories.GetSize() > 0)
        SaveBookmarkCategories(m_categories, this);
    CDialog::OnOK();
}

BOOL CBookmarkOrganizeDlg::DestroyWindow()
{
    // A label still edited when the dialog goes is dropped.
    EndLabelEdit(FALSE);
    // The tree items point into these categories, so the edit must have ended first. With
    // m_editItem cleared, a kill-focus notice during destruction finds nothing to store.
    m_categories.RemoveAll();
    return CDialog::DestroyWindow();
}

// ------------------------------------------------------------------ trees

void CBookmarkOrganizeDlg::InsertEntries(BookmarkFolder& folder, HTREEITEM parent)
{
    // Adds the entries in the order of Children. The editing methods rely on that: the same place
    // in the tree and in the vector must mean the same entry.
    for (auto& child : folder.Children) {
        if (child->kind == 4) {
            auto* item = static_cast<BookmarkItem*>(child.get());
            HTREEITEM h = m_bookmarkTree.InsertItem(item->Text, kItemImage, kItemImage, parent);
            m_bookmarkTree.SetItemData(h, reinterpret_cast<DWORD_PTR>(item));
        } else {
            auto* sub = static_cast<BookmarkFolder*>(child.get());
            HTREEITEM h = m_bookmarkTree.InsertItem(sub->Name, kClosedFolder, kClosedFolder, parent);
            m_bookmarkTree.SetItemData(h, reinterpret_cast<DWORD_PTR>(sub));
            InsertEntries(*sub, h);
            // Expanding comes after the children are in, because a tree view does not expand an
            // item that has none.
            m_bookmarkTree.Expand(h, TVE_EXPAND);
        }
    }
}

// The category itself gets no item: its children are the top level of the tree. That is why
// FolderOf and FindInsertPoint take a missing parent item to mean the category.
void CBookmarkOrganizeDlg::FillBookmarkTree()
{
    m_bookmarkTree.DeleteAllItems();
    if (BookmarkFolder* category = Category())
        InsertEntries(*category, TVI_ROOT);
    if (HTREEITEM first = m_bookmarkTree.GetRootItem())
        m_bookmarkTree.EnsureVisible(first);
}

// Lists the saved pages and then the top menus. The item data says what a row stands for: -1 for
// the saved pages, otherwise the menu index. The row number will not do, since menus can be
// skipped: without menu 1, menu 2 is the third string added but still carries 2.
void CBookmarkOrganizeDlg::FillSourceList()
{
    m_sourceList.ResetContent();
    m_sourceList.SetItemData(m_sourceList.AddString(Text(kStrSavedPages)), static_cast<DWORD_PTR>(-1));
    CMenuConfig* config = GetMenuConfig();
    IAppServices* app = GetAppServices();
    const CString extra = Text(kStrExtraScreen);
    for (int i = 0; config && i < kMaxTopMenus && i < config->GetTopMenuCount(); ++i) {
        const CTopMenuData* menu = config->GetTopMenu(i);
        if (!menu)
            continue;
        CString title;
        // A menu with no usable text is listed under its name instead.
        if (!menu->GetText(title) || title.IsEmpty())
            title = menu->GetName();
        // Menus whose title begins with this text are left out when the login kind is not 0. The
        // prefix is tested for empty first, as an empty string begins every title.
        if (!extra.IsEmpty() && title.Find(extra) == 0 && app && app->GetQueryLoginKind() != 0)
            continue;
        m_sourceList.SetItemData(m_sourceList.AddString(FirstLine(title)), static_cast<DWORD_PTR>(i));
    }
}

// Rebuilds the source tree for the selected combo row. The nodes go before the items that point at
// them, so handlers run by DeleteAllItems must not follow the item data; UpdateButtons looks at
// item handles only.
void CBookmarkOrganizeDlg::FillSourceTree()
{
    m_sourceRoot.Children.clear();
    m_sourceTree.DeleteAllItems();
    const int sel = m_sourceList.GetCurSel();
    if (sel < 0)
        return;
    std::vector<CString> features;
    if (IAppServices* app = GetAppServices()) {
        const CString text = app->GetUserFeatures(FALSE);
        int start = 0;
        // Splits the feature list at semicolons and drops empty parts: "A;;B" gives A and B. When
        // no semicolon is left, end becomes the length and start then passes it, which ends the
        // loop.
        while (start <= text.GetLength()) {
            int end = text.Find(';', start);
            if (end < 0)
                end = text.GetLength();
            if (end > start)
                features.push_back(text.Mid(start, end - start));
            start = end + 1;
        }
    }
    // Going through INT_PTR brings back the sign of the -1 stored as an unsigned value.
    const int source = static_cast<int>(static_cast<INT_PTR>(m_sourceList.GetItemData(sel)));
    if (source == -1) {
        AddPageFiles(GetQvcPathMgr().GetUserPageDir(), m_sourceRoot, TVI_ROOT);
    } else if (CMenuConfig* config = GetMenuConfig()) {
        if (const CTopMenuData* menu = config->GetTopMenu(source))
            AddMenuSources(menu, m_sourceRoot, TVI_ROOT, features);
    }
    if (HTREEITEM first = m_sourceTree.GetRootItem())
        m_sourceTree.EnsureVisible(first);
}

// Adds one source entry to both the tree and the node that owns it.
void CBookmarkOrganizeDlg::AddSourceItem(const CString& caption, const CString& url, SourceTreeNode& node,
                                         HTREEITEM parent)
{
    auto item = std::make_unique<BookmarkItem>();
    item->Text = caption;
    item->Url = url;
    HTREEITEM h = m_sourceTree.InsertItem(caption, parent);
    m_sourceTree.SetItemData(h, reinterpret_cast<DWORD_PTR>(static_cast<BookmarkEntry*>(item.get())));
    // Moving the unique pointer does not move the item itself, so the address stored in the tree
    // stays good.
    node.Children.push_back(std::move(item));
}

// Walks a folder and its subfolders. A subfolder gets a node even if no file in it qualifies; an
// empty folder name adds nothing.
void CBookmarkOrganizeDlg::AddPageFiles(const CString& folder, SourceTreeNode& node, HTREEITEM parent)
{
    if (folder.IsEmpty())
        return;
    CString pattern = folder;
    if (pattern.Right(1) != "\\" && pattern.Right(1) != "/")
        pattern += "\\";
    pattern += "*.*";
    IAppServices* app = GetAppServices();
    CFileFind finder;
    BOOL more = finder.FindFile(pattern);
    while (more) {
        // FindNextFile must run before the file's details are read. Its result tells whether more
        // files follow, so the current one is still handled when it returns FALSE.
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        if (finder.IsDirectory()) {
            auto sub = std::make_unique<SourceTreeNode>();
            sub->kind = 1;
            sub->Name = finder.GetFileTitle();
            sub->Path = finder.GetFilePath();
            HTREEITEM h = m_sourceTree.InsertItem(sub->Name, parent);
            m_sourceTree.SetItemData(h, reinterpret_cast<DWORD_PTR>(static_cast<BookmarkEntry*>(sub.get())));
            AddPageFiles(sub->Path, *sub, h);
            node.Children.push_back(std::move(sub));
            continue;
        }
        const CString name = finder.GetFileName();
        CString wanted;
        for (const char* extension : kPageFileExtensions) {
            const CString dotted = CString(".") + extension;
            // The name must be longer than the extension, so a file called just ".qap" is skipped.
            // Case does not matter: "Gold.QAP" matches ".qap" and is listed as "Gold".
            if (name.GetLength() > dotted.GetLength() && name.Right(dotted.GetLength()).CompareNoCase(dotted) == 0)
                wanted = dotted;
        }
        if (wanted.IsEmpty())
            continue;
        CString url;
        // The page file must resolve to an address; without the application services no file can
        // be listed.
        if (!app || !app->ResolvePageFile(finder.GetFilePath(), url))
            continue;
        AddSourceItem(name.Left(name.GetLength() - wanted.GetLength()), app->CollapseUrlMacros(url), node, parent);
    }
}

// Turns a menu into source nodes. A child without children of its own becomes one or more source
// items, depending on its extension type; a child with children becomes a node and is walked in
// turn. Entries that the user's features or rights do not cover are left out together with what is
// below them.
void CBookmarkOrganizeDlg::AddMenuSources(const CMenuItemData* menu, SourceTreeNode& node, HTREEITEM parent,
                                          const std::vector<CString>& features)
{
    IMenuServices* services = GetMenuConfig() ? &GetMenuConfig()->Services() : nullptr;
    for (int i = 0; menu && i < menu->GetChildCount(); ++i) {
        const CMenuItemData* child = menu->GetChild(i);
        if (!child)
            continue;
        CString text, url, desc;
        child->GetText(text);
        if (child->GetChildCount() == 0) {
            // A leaf needs both a description and a non-empty address; the description itself may
            // be empty, in which case the menu text serves as caption.
            if (!child->GetDesc(desc) || !child->GetUrl(url) || url.IsEmpty())
                continue;
            const CString caption = desc.IsEmpty() ? text : desc;
            int extType = 0;
            child->GetExtType(extType);
            // For types 1 and 2 the address is a pattern that is filled once per symbol list or
            // news provider.
            if (extType == 1) {
                CString key;
                child->GetExtParam(key);
                AddSymbolGroups(url, key, node, parent);
            } else if (extType == 2) {
                AddNewsProviders(url, node, parent, FALSE);
            } else {
                const int tag = url.Find(";FUNC:");
                if (tag >= 0) {
                    // The marker is 6 characters long. For "page;FUNC:X1" the tag is at 4, the
                    // code from 10 on is "X1", and the address is cut to "page". The code must
                    // equal one of the user's features exactly.
                    const CString code = url.Mid(tag + 6);
                    bool allowed = false;
                    for (const CString& f : features)
                        allowed = allowed || f == code;
                    if (!allowed)
                        continue;
                    url = url.Left(tag);
                }
                AddSourceItem(caption, url, node, parent);
            }
            continue;
        }
        // A submenu without text is dropped with its whole branch.
        if (text.IsEmpty())
            continue;
        // On a submenu the marker stands in the caption, and the menu services judge it, not the
        // feature list used for leaves. Without services a marked submenu is left out.
        if (text.Find(";FUNC:") >= 0) {
            if (!services || !services->HasMenuFunction(text))
                continue;
        } else if (text.Find(";EXCHAUTH:") >= 0) {
            if (!services || !services->CheckExchAuthCaption(text))
                continue;
        }
        auto sub = std::make_unique<SourceTreeNode>();
        sub->kind = 2;
        sub->Name = text;
        sub->Menu = child;
        HTREEITEM h = m_sourceTree.InsertItem(text, parent);
        m_sourceTree.SetItemData(h, reinterpret_cast<DWORD_PTR>(static_cast<BookmarkEntry*>(sub.get())));
        AddMenuSources(child, *sub, h, features);
        node.Children.push_back(std::move(sub));
    }
}

// Adds one item per symbol list of the group named by key. A group that cannot be fetched adds
// nothing.
void CBookmarkOrganizeDlg::AddSymbolGroups(const CString& pattern, const CString& key, SourceTreeNode& node,
                                           HTREEITEM parent)
{
    IMenuServices* services = GetMenuConfig() ? &GetMenuConfig()->Services() : nullptr;
    CString title;
    std::vector<IMenuServices::NamedCode> lists;
    if (!services || !services->GetSymbolGroup(1, key, title, lists))
        return;
    for (const auto& list : lists) {
        if (list.code.IsEmpty() || list.name.IsEmpty())
            continue;
        CString value, caption;
        // Builds the argument for the pattern: key "K" and code "A1" give "2,K,A1". With the title
        // "Sectors" a list named "Banks" is captioned "Sectors - Banks"; without a title it is
        // just "Banks".
        value.Format("%d,%s,%s", 2, key.GetString(), list.code.GetString());
        if (title.IsEmpty())
            caption = list.name;
        else
            caption.Format("%s - %s", title.GetString(), list.name.GetString());
        AddSourceItem(caption, FillPattern(pattern, value), node, parent);
    }
}

// Calls itself once. The outer call, with inGroup FALSE, makes the group node; the inner one, with
// TRUE, fills it. Three providers give a group of four items, the first standing for all news.
// With no provider the group holds that first item alone.
void CBookmarkOrganizeDlg::AddNewsProviders(const CString& pattern, SourceTreeNode& node, HTREEITEM parent,
                                            BOOL inGroup)
{
    const CString format = Text(kStrNewsFormat), allName = Text(kStrAllNews), allCode = Text(kStrAllNewsCode);
    IMenuServices* services = GetMenuConfig() ? &GetMenuConfig()->Services() : nullptr;
    if (format.IsEmpty() || allName.IsEmpty() || allCode.IsEmpty() || !services)
        return;
    std::vector<IMenuServices::NamedCode> providers;
    services->GetNewsProviders(providers);
    // A single provider needs no group: one item for all news covers it.
    if (providers.size() == 1) {
        AddSourceItem(FillPattern(format, allName), FillPattern(pattern, allCode), node, parent);
        return;
    }
    if (!inGroup) {
        auto group = std::make_unique<SourceTreeNode>();
        group->kind = 3;
        group->Name = Text(kStrNewsGroup);
        HTREEITEM h = m_sourceTree.InsertItem(group->Name, parent);
        m_sourceTree.SetItemData(h, reinterpret_cast<DWORD_PTR>(static_cast<BookmarkEntry*>(group.get())));
        AddNewsProviders(pattern, *group, h, TRUE);
        node.Children.push_back(std::move(group));
        return;
    }
    AddSourceItem(FillPattern(format, allName), FillPattern(pattern, allCode), node, parent);
    for (const auto& p : providers)
        AddSourceItem(FillPattern(format, p.name), FillPattern(pattern, p.code), node, parent);
}

// ------------------------------------------------------------------ editing

BookmarkFolder* CBookmarkOrganizeDlg::FolderOf(HTREEITEM item, int* position)
{
    // Finds the folder that owns an item, starting from the category, which is the answer for a
    // top-level item. The position is -1 if the entry is not among the folder's children, and is
    // left untouched when null is returned.
    BookmarkFolder* folder = Category();
    if (!item || !folder)
        return nullptr;
    // A parent item is a folder, because only folders are given child items.
    if (HTREEITEM parent = m_bookmarkTree.GetParentItem(item))
        folder = static_cast<BookmarkFolder*>(EntryOf(m_bookmarkTree, parent));
    if (position)
        *position = PositionIn(*folder, EntryOf(m_bookmarkTree, item));
    return folder;
}

// Decides where a new entry goes. With no selection it goes to the end of the category, with a
// folder selected to the end of that folder, and with an item selected right behind it. The tree
// place (parent, after) and the vector place (folder, position) must describe the same spot.
BOOL CBookmarkOrganizeDlg::FindInsertPoint(BookmarkFolder*& folder, HTREEITEM& parent, HTREEITEM& after,
                                           int& position)
{
    folder = Category();
    if (!folder)
        return FALSE;
    parent = TVI_ROOT;
    after = TVI_LAST;
    HTREEITEM sel = m_bookmarkTree.GetSelectedItem();
    BookmarkEntry* entry = EntryOf(m_bookmarkTree, sel);
    if (!entry) {
        position = static_cast<int>(folder->Children.size());
        return TRUE;
    }
    if (entry->kind == 5) {
        folder = static_cast<BookmarkFolder*>(entry);
        parent = sel;
        position = static_cast<int>(folder->Children.size());
        return TRUE;
    }
    int at = -1;
    folder = FolderOf(sel, &at);
    if (!folder)
        return FALSE;
    HTREEITEM up = m_bookmarkTree.GetParentItem(sel);
    parent = up ? up : TVI_ROOT;
    after = sel;
    // With the selected item at position 2 the new entry goes to 3, which matches inserting behind
    // the selected tree item.
    position = at + 1;
    return TRUE;
}

// Counts the item itself and its ancestors, so a top-level item has depth 1. TVI_ROOT is a marker
// and not a real item, so it must not be passed to GetParentItem.
int CBookmarkOrganizeDlg::DepthOf(HTREEITEM item)
{
    int depth = 0;
    for (HTREEITEM h = item; h && h != TVI_ROOT; h = m_bookmarkTree.GetParentItem(h))
        ++depth;
    return depth;
}

// Copies the selected source item into the bookmark tree. Folder nodes and items lacking a caption
// or address are refused without a message.
BOOL CBookmarkOrganizeDlg::AddFromSource()
{
    HTREEITEM src = m_sourceTree.GetSelectedItem();
    BookmarkEntry* picked = EntryOf(m_sourceTree, src);
    if (!picked || picked->kind != 4)
        return FALSE;
    const auto* from = static_cast<BookmarkItem*>(picked);
    if (from->Text.IsEmpty() || from->Url.IsEmpty())
        return FALSE;
    // The bookmark gets its own copy, since FillSourceTree frees the source entries when another
    // source is chosen.
    auto copy = std::make_unique<BookmarkItem>(*from);
    BookmarkFolder* folder = nullptr;
    HTREEITEM parent = nullptr, after = nullptr;
    int position = 0;
    if (!FindInsertPoint(folder, parent, after, position))
        return FALSE;
    if (static_cast<int>(folder->Children.size()) >= kMaxBookmarkEntries) {
        Warn(this, kMsgFull);
        return FALSE;
    }
    // Only items count as rivals here; a folder may have the same caption.
    auto taken = [&](const CString& caption) {
        for (const auto& child : folder->Children)
            if (child->kind == 4 && static_cast<BookmarkItem*>(child.get())->Text.CompareNoCase(caption) == 0)
                return true;
        return false;
    };
    // Numbers a taken caption from the source text: "Gold", then "Gold(1)", then "Gold(2)".
    for (int n = 1; taken(copy->Text); ++n)
        copy->Text.Format("%s(%d)", from->Text.GetString(), n);
    HTREEITEM h = m_bookmarkTree.InsertItem(copy->Text, kItemImage, kItemImage, parent, after);
    // The address must be taken before the copy is moved into the folder, after which the local
    // pointer is empty.
    m_bookmarkTree.SetItemData(h, reinterpret_cast<DWORD_PTR>(static_cast<BookmarkEntry*>(copy.get())));
    folder->Children.insert(folder->Children.begin() + position, std::move(copy));
    // Set before SelectItem, because OnTreeSelChanging refuses the first selection while
    // m_clickedItem is null.
    m_clickedItem = h;
    m_bookmarkTree.SelectItem(h);
    UpdateButtons();
    return TRUE;
}

// Creates a folder at the insert point. FALSE means nothing was changed, either with a warning
// (full, too deep, name in use) or silently for an empty name or no category.
BOOL CBookmarkOrganizeDlg::NewFolder(const CString& name)
{
    BookmarkFolder* folder = nullptr;
    HTREEITEM parent = nullptr, after = nullptr;
    int position = 0;
    if (name.IsEmpty() || !FindInsertPoint(folder, parent, after, position))
        return FALSE;
    if (static_cast<int>(folder->Children.size()) >= kMaxBookmarkEntries) {
        Warn(this, kMsgFull);
        return FALSE;
    }
    // The depth of the parent equals the number of folders above the new one. With a limit of 2, a
    // new folder inside a folder of depth 1 is accepted and one inside a folder of depth 2 is
    // refused.
    if ((parent == TVI_ROOT ? 0 : DepthOf(parent)) >= kMaxBookmarkFolderDepth) {
        Warn(this, kMsgTooDeep);
        return FALSE;
    }
    // A folder name in use is refused, not numbered as for items. Only folders beside it are
    // compared, ignoring case.
    for (const auto& child : folder->Children)
        if (child->kind == 5 && static_cast<BookmarkFolder*>(child.get())->Name.CompareNoCase(name) == 0) {
            Warn(this, kMsgNameUsed);
            return FALSE;
        }
    auto created = std::make_unique<BookmarkFolder>(5);
    created->Name = name;
    HTREEITEM h = m_bookmarkTree.InsertItem(name, kClosedFolder, kOpenFolder, parent, after);
    m_bookmarkTree.SetItemData(h, reinterpret_cast<DWORD_PTR>(static_cast<BookmarkEntry*>(created.get())));
    folder->Children.insert(folder->Children.begin() + position, std::move(created));
    m_clickedItem = h;
    m_bookmarkTree.SelectItem(h);
    UpdateButtons();
    return TRUE;
}

// A tree view cannot move an item, so a move is a copy followed by deleting the original. The copy
// takes over the images, the children and the item data; until the original is deleted, both items
// point at the same entry. The entries themselves are not touched.
HTREEITEM CBookmarkOrganizeDlg::CopyTreeItem(HTREEITEM item, HTREEITEM parent, HTREEITEM after)
{
    int image = 0, selected = 0;
    m_bookmarkTree.GetItemImage(item, image, selected);
    HTREEITEM copy = m_bookmarkTree.InsertItem(m_bookmarkTree.GetItemText(item), image, selected, parent, after);
    m_bookmarkTree.SetItemData(copy, m_bookmarkTree.GetItemData(item));
    HTREEITEM last = TVI_LAST;
    for (HTREEITEM child = m_bookmarkTree.GetChildItem(item); child; child = m_bookmarkTree.GetNextSiblingItem(child))
        last = CopyTreeItem(child, copy, TVI_LAST);
    (void)last;
    // Done after the children are copied, as an item without children does not expand.
    if (m_bookmarkTree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED)
        m_bookmarkTree.Expand(copy, TVE_EXPAND);
    return copy;
}

// Moves the previous sibling behind the selected item instead of moving the selected item, whose
// handle and branch therefore stay as they are. With B selected in A, B the tree goes through A,
// B, A to B, A.
BOOL CBookmarkOrganizeDlg::MoveUp()
{
    HTREEITEM sel = m_bookmarkTree.GetSelectedItem();
    HTREEITEM prev = sel ? m_bookmarkTree.GetPrevSiblingItem(sel) : nullptr;
    int position = -1;
    BookmarkFolder* folder = FolderOf(sel, &position);
    if (!prev || !folder || position <= 0)
        return FALSE;
    HTREEITEM parent = m_bookmarkTree.GetParentItem(sel);
    CopyTreeItem(prev, parent ? parent : TVI_ROOT, sel);
    m_bookmarkTree.DeleteItem(prev);
    // Swapping the unique pointers follows the change in the tree. The entries keep their
    // addresses, so the item data stays right.
    std::swap(folder->Children[static_cast<size_t>(position)], folder->Children[static_cast<size_t>(position - 1)]);
    m_clickedItem = sel;
    m_bookmarkTree.SelectItem(sel);
    m_bookmarkTree.EnsureVisible(sel);
    UpdateButtons();
    return TRUE;
}

// Here the selected item itself is copied behind its next sibling and then deleted, so the
// selection must go to the new handle.
BOOL CBookmarkOrganizeDlg::MoveDown()
{
    HTREEITEM sel = m_bookmarkTree.GetSelectedItem();
    HTREEITEM next = sel ? m_bookmarkTree.GetNextSiblingItem(sel) : nullptr;
    int position = -1;
    BookmarkFolder* folder = FolderOf(sel, &position);
    if (!next || !folder || position < 0 || position + 1 >= static_cast<int>(folder->Children.size()))
        return FALSE;
    HTREEITEM parent = m_bookmarkTree.GetParentItem(sel);
    HTREEITEM moved = CopyTreeItem(sel, parent ? parent : TVI_ROOT, next);
    m_bookmarkTree.DeleteItem(sel);
    std::swap(folder->Children[static_cast<size_t>(position)], folder->Children[static_cast<size_t>(position + 1)]);
    // The old handle is no longer valid, and deleting the selected item lets the tree choose
    // another selection; both are put right here.
    m_clickedItem = moved;
    m_bookmarkTree.SelectItem(moved);
    m_bookmarkTree.EnsureVisible(moved);
    UpdateButtons();
    return TRUE;
}

// Removes the selected entry, and with a folder everything in it, without asking first.
BOOL CBookmarkOrganizeDlg::DeleteSelected()
{
    HTREEITEM sel = m_bookmarkTree.GetSelectedItem();
    int position = -1;
    BookmarkFolder* folder = FolderOf(sel, &position);
    if (!folder || position < 0)
        return FALSE;
    // The next visible item below the deleted one and all it holds, else the
    // previous visible item.
    HTREEITEM next = nullptr;
    // Looks for a following sibling, then climbs to the parent and tries again. Deleting the last
    // child of a folder thus selects what follows that folder, and the children of a deleted
    // folder are not considered.
    for (HTREEITEM h = sel; h && !next; h = m_bookmarkTree.GetParentItem(h))
        next = m_bookmarkTree.GetNextSiblingItem(h);
    if (!next)
        next = m_bookmarkTree.GetNextItem(sel, TVGN_PREVIOUSVISIBLE);
    // The items go first because they point into the entry, which erase then frees along with its
    // children.
    m_bookmarkTree.DeleteItem(sel);
    folder->Children.erase(folder->Children.begin() + position);
    // Null when the tree is now empty; OnTreeSelChanging then keeps the tree from choosing an item
    // by itself.
    m_clickedItem = next;
    if (next)
        m_bookmarkTree.SelectItem(next);
    UpdateButtons();
    return TRUE;
}

// Checks a typed name and stores it in the entry and on the label. FALSE leaves both unchanged,
// and EndLabelEdit takes that as the sign to reopen the box.
BOOL CBookmarkOrganizeDlg::RenameEntry(HTREEITEM item, const CString& typed)
{
    BookmarkEntry* entry = EntryOf(m_bookmarkTree, item);
    int position = -1;
    BookmarkFolder* folder = FolderOf(item, &position);
    if (!entry || !folder || (entry->kind != 4 && entry->kind != 5))
        return FALSE;
    CString text = typed;
    text.Trim();
    const std::string bytes = win32::FromUtf8(text.str(), CP_ACP);
    if (!CCheckFileName::IsValidName(this, text, 1))
        return FALSE;
    // Counts bytes in the ANSI code page, and 61 is the most that passes. Thirty two-byte
    // characters make 60 bytes and are accepted; 31 make 62 and are refused.
    if (bytes.size() >= 62) {
        Warn(this, kMsgTooLong);
        return FALSE;
    }
    for (const auto& child : folder->Children) {
        // The entry is not compared with itself, so a change of case alone is accepted. Items are
        // compared with items and folders with folders.
        if (child.get() == entry || child->kind != entry->kind)
            continue;
        const CString other = child->kind == 4 ? static_cast<BookmarkItem*>(child.get())->Text
                                               : static_cast<BookmarkFolder*>(child.get())->Name;
        if (other.CompareNoCase(text) == 0) {
            Warn(this, kMsgNameUsed);
            return FALSE;
        }
    }
    if (entry->kind == 4)
        static_cast<BookmarkItem*>(entry)->Text = typed;
    else
        static_cast<BookmarkFolder*>(entry)->Name = typed;
    m_bookmarkTree.SetItemText(item, typed);
    return TRUE;
}

void CBookmarkOrganizeDlg::OnRename()
{
    BeginLabelEdit(m_bookmarkTree.GetSafeHwnd() ? m_bookmarkTree.GetSelectedItem() : nullptr);
}

// Starts editing a label after closing an edit that may still be open, so one box serves the whole
// tree.
BOOL CBookmarkOrganizeDlg::BeginLabelEdit(HTREEITEM item)
{
    EndLabelEdit(TRUE);
    // Ending the last edit may have refused its name and opened it again.
    if (m_editItem || !item || !EntryOf(m_bookmarkTree, item))
        return FALSE;
    return OpenLabelEdit(item, m_bookmarkTree.GetItemText(item));
}

// Lays the edit box over the label. The text is passed in because a refused name is shown again as
// typed, not as the label has it. FALSE leaves m_editItem unset, so no edit is under way.
BOOL CBookmarkOrganizeDlg::OpenLabelEdit(HTREEITEM item, const CString& text)
{
    m_bookmarkTree.EnsureVisible(item);
    CRect label;
    // With TRUE the rectangle covers just the text. The call fails for an item that is not
    // visible, hence EnsureVisible before it.
    if (!m_bookmarkTree.GetItemRect(item, &label, TRUE))
        return FALSE;
    // Over the label, from its left edge to the tree's right edge.
    CRect client;
    m_bookmarkTree.GetClientRect(&client);
    // With a label from 40 to 90 in a client area 200 wide, the box runs from 38 to 199. A label
    // ending at 250 gives 258, which is cut back to the frame below.
    CRect box(label.left - 2, label.top - 1, std::max(client.right - 1, label.right + 8), label.bottom + 1);
    // The box is a child of the dialog, not of the tree, so its position goes through screen
    // coordinates into those of the dialog.
    m_bookmarkTree.ClientToScreen(&box);
    ScreenToClient(&box);
    // Inside the tree's frame.
    CRect frame;
    m_bookmarkTree.GetWindowRect(&frame);
    ScreenToClient(&frame);
    // Stays 2 pixels inside the frame, but is at least 16 wide even if the label begins near the
    // right edge.
    box.right = std::max(std::min(box.right, frame.right - 2), box.left + 16);
    // The window is created on first use; later edits just move and show it again.
    if (!m_labelEdit.GetSafeHwnd() &&
        !m_labelEdit.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_LEFT, box, this, kLabelEdit))
        return FALSE;
    m_labelEdit.SetFont(m_bookmarkTree.GetFont(), FALSE);
    // The limit holds for typing, not for text set by the program, so a longer label still appears
    // in full.
    m_labelEdit.SetLimitText(kLabelEditLimit);
    m_labelEdit.SetWindowText(text);
    ::SetWindowPos(m_labelEdit.GetSafeHwnd(), HWND_TOP, box.left, box.top, box.Width(), box.Height(), SWP_SHOWWINDOW);
    // Marks the edit as open; EndLabelEdit does nothing without it, so it is set before the box
    // gets the focus.
    m_editItem = item;
    m_labelEdit.SetSel(0, -1);
    m_labelEdit.SetFocus();
    return TRUE;
}

// Closes the box and, when take is set, tries to store the text. It can be reached from Enter,
// Escape, loss of focus, OK, a new edit and destruction; when no edit is open, it returns at once.
void CBookmarkOrganizeDlg::EndLabelEdit(BOOL take)
{
    if (!m_editItem || m_endingEdit)
        return;
    // Hiding the box, moving the focus and showing a warning can each send EN_KILLFOCUS, which
    // calls this method again. The flag and the cleared m_editItem make that inner call return.
    m_endingEdit = TRUE;
    HTREEITEM item = m_editItem;
    m_editItem = nullptr;
    CString typed;
    if (m_labelEdit.GetSafeHwnd()) {
        m_labelEdit.GetWindowText(typed);
        // Enter or Escape in the box hands the focus back to the tree; a
        // click elsewhere keeps it where it went.
        const BOOL focused = ::GetFocus() == m_labelEdit.GetSafeHwnd();
        m_labelEdit.ShowWindow(SW_HIDE);
        if (focused && m_bookmarkTree.GetSafeHwnd())
            m_bookmarkTree.SetFocus();
    }
    // A refused name keeps the old label and opens the edit again, with the
    // text as typed, on the same item.
    const BOOL reopen = take && EntryOf(m_bookmarkTree, item) && !RenameEntry(item, typed);
    // Cleared before reopening, so that the new edit can be ended in its turn.
    m_endingEdit = FALSE;
    if (reopen)
        OpenLabelEdit(item, typed);
}

void CBookmarkOrganizeDlg::OnLabelEditKillFocus()
{
    // Clicking elsewhere takes the typed text, as a tree's label edit does.
    EndLabelEdit(TRUE);
}

BOOL CBookmarkOrganizeDlg::PreTranslateMessage(MSG* pMsg)
{
    // While a label is edited, Enter takes the text and Escape drops it. Both keys are swallowed
    // here, as the dialog would otherwise treat them as OK and Cancel.
    if (m_editItem && pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        EndLabelEdit(pMsg->wParam == VK_RETURN);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// The name dialog checks the name itself; NewFolder then checks the place: room, depth and equal
// names.
void CBookmarkOrganizeDlg::OnNewFolder()
{
    CBookmarkNameDlg dlg(this, CString(), 2);
    if (qvDoModal(&dlg) == IDOK)
        NewFolder(dlg.GetName());
}

// ------------------------------------------------------------------ notices

void CBookmarkOrganizeDlg::UpdateButtons()
{
    // The windows are tested first, since the method may run while a tree is not attached.
    HTREEITEM sel = m_bookmarkTree.GetSafeHwnd() ? m_bookmarkTree.GetSelectedItem() : nullptr;
    auto enable = [this](UINT id, BOOL on) {
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on);
    };
    // Up and down follow the siblings in the tree, so an entry cannot leave its folder with these
    // buttons.
    enable(kUpButton, sel && m_bookmarkTree.GetPrevSiblingItem(sel) != nullptr);
    enable(kDownButton, sel && m_bookmarkTree.GetNextSiblingItem(sel) != nullptr);
    enable(kRenameButton, sel != nullptr);
    enable(kDeleteButton, sel != nullptr);
    // On for a selected folder node too; AddFromSource then refuses it.
    enable(kAddButton, m_sourceTree.GetSafeHwnd() && m_sourceTree.GetSelectedItem() != nullptr);
}

void CBookmarkOrganizeDlg::OnSourceChange()
{
    FillSourceTree();
    UpdateButtons();
}

void CBookmarkOrganizeDlg::OnSourceDblClk(NMHDR*, LRESULT* result)
{
    CPoint pt(::GetMessagePos() & 0xFFFF, (::GetMessagePos() >> 16) & 0xFFFF);
    m_sourceTree.ScreenToClient(&pt);
    UINT flags = 0;
    // A double click beside an item must not add the item that happens to be selected.
    if (m_sourceTree.HitTest(pt, &flags) && (flags & TVHT_ONITEM))
        AddFromSource();
    *result = 0;
}

void CBookmarkOrganizeDlg::OnSourceSelChanged(NMHDR*, LRESULT* result)
{
    UpdateButtons();
    *result = 0;
}

void CBookmarkOrganizeDlg::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    UpdateButtons();
    *result = 0;
}

// A result of 1 refuses the change. That happens when nothing was selected before and
// m_clickedItem is null, so code that selects an item has to set m_clickedItem first.
void CBookmarkOrganizeDlg::OnTreeSelChanging(NMHDR* nmhdr, LRESULT* result)
{
    // The tree does not pick an item by itself when it takes the focus.
    const auto* tv = reinterpret_cast<const NMTREEVIEW*>(nmhdr);
    *result = !m_clickedItem && !tv->itemOld.hItem ? 1 : 0;
}

void CBookmarkOrganizeDlg::OnTreeClick(NMHDR*, LRESULT* result)
{
    CPoint pt(::GetMessagePos() & 0xFFFF, (::GetMessagePos() >> 16) & 0xFFFF);
    m_bookmarkTree.ScreenToClient(&pt);
    UINT flags = 0;
    HTREEITEM hit = m_bookmarkTree.HitTest(pt, &flags);
    // A click off the icon and label gives null and clears the selection, so the next new entry
    // goes to the end of the category. The member is set before SelectItem, for OnTreeSelChanging
    // to read.
    m_clickedItem = hit && (flags & TVHT_ONITEM) ? hit : nullptr;
    m_bookmarkTree.SelectItem(m_clickedItem);
    *result = 0;
}

void CBookmarkOrganizeDlg::OnTreeExpanded(NMHDR* nmhdr, LRESULT* result)
{
    const auto* tv = reinterpret_cast<const NMTREEVIEW*>(nmhdr);
    if (EntryOf(m_bookmarkTree, tv->itemNew.hItem) && EntryOf(m_bookmarkTree, tv->itemNew.hItem)->kind == 5) {
        const int image = (tv->action & TVE_EXPAND) ? kOpenFolder : kClosedFolder;
        // Both images are set, so the folder looks the same whether or not it is selected.
        m_bookmarkTree.SetItemImage(tv->itemNew.hItem, image, image);
    }
    *result = 0;
}
