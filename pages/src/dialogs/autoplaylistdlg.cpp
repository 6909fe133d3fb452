// The auto-play list dialog and its list page.
#include "pages/dialogs/autoplaylistdlg.h"

#include "common/menu/menuconfig.h"
#include "common/menu/menuservices.h"
#include "common/menu/menuitemdata.h"
#include "common/base/qvcpathmgr.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvspinbox.h"
#include "dizi/qvtooltip.h"
#include "kit/xtpcommandbars.h"
#include "common/menu/autoplaylist.h"
#include "qvcommon/qvcommon.h"
#include "win32/files.h"
#include "win32/menu.h"
#include "zirevu/textutil.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr UINT kStrAddCaption = 47380;
constexpr UINT kStrChangeCaption = 47381;
// The source names are consecutive strings: source i shows string 47390 + i, so the five sources
// use 47390 to 47394. Their order must match the indexes that BuildSource tells apart.
constexpr UINT kStrFirstSource = 47390;
constexpr int kSourceCount = 5;
constexpr UINT kStrAskDelete = 47440;
constexpr UINT kStrNameEmpty = 47441;
constexpr UINT kStrNameTaken = 35079;
constexpr UINT kStrNoPages = 35084;
constexpr UINT kStrBadName = 35071;
constexpr UINT kStrOk = 36041;
constexpr UINT kStrCancel = 36042;
constexpr UINT kStrTipUp = 43615;
constexpr UINT kStrTipDown = 43616;
constexpr UINT kViewMenu = 11;
constexpr UINT kPageImagesBitmap = 1001;
constexpr int kListImage = 9;
constexpr UINT kMoveButtonsBitmap = 55;
constexpr UINT kFolderButtonsBitmap = 51;
// As the mask of the list view's image list, pixels of exactly this grey are drawn transparent.
constexpr COLORREF kMask = RGB(192, 192, 192);
// This is the same number as IDOK, so a WM_COMMAND with this id must be told apart by its
// notification code as well.
constexpr int kEditId = 1;
constexpr int kSymbolGroupListType = 1;

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The last dot decides and case does not matter: "a.b.QAP" is a page file, while ".qap" has its
// only dot at position 0 and is refused, as is a name without a dot.
bool IsPageFile(const std::string& name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    const CString ext(name.substr(dot + 1).c_str());
    return ext.CompareNoCase("qap") == 0 || ext.CompareNoCase("qal") == 0;
}

// `pattern` with its first "%s" replaced by `arg` (a configured address is
// never used as a printf format).
CString FillPattern(const CString& pattern, const CString& arg)
{
    // With pattern "p?k=%s&n=%s" and arg "7" the result is "p?k=7&n=%s": only the first marker is
    // filled. A pattern without a marker comes back unchanged.
    CString out = pattern;
    const int at = out.Find("%s");
    if (at >= 0) {
        out.Delete(at, 2);
        out.Insert(at, arg.GetString());
    }
    return out;
}

} // namespace

// Accepts 1 to 259 characters with none of the listed ones. The dot and the space are among them,
// so "My List" and "a.b" are refused while "MyList" passes. Both the page (OnKillActive) and the
// rename in the list dialog (EndRename) apply this rule.
bool IsAutoPlayListName(const CString& name)
{
    if (name.IsEmpty() || name.GetLength() >= 260)
        return false;
    return name.FindOneOf("/\\<>:\"|. ") < 0;
}

// ------------------------------------------------------------------ list page

IMPLEMENT_DYNAMIC(CAutoPlayListPage, CPropertyPage)

CAutoPlayListPage::CAutoPlayListPage(CWnd*, int mode, CAutoPlayList* list, CAutoPlayListStore* store)
    : CPropertyPage(kAutoPlayListPageDialog, 0), m_mode(mode), m_list(list), m_store(store)
{
}

// The tooltip window is destroyed explicitly while its object still exists; the smart pointer then
// frees the object.
CAutoPlayListPage::~CAutoPlayListPage()
{
    if (m_tips && m_tips->m_hWnd)
        m_tips->DestroyWindow();
}

// Attaches the controls, loads the list being changed, and fills the page tree last. The tree
// leaves out pages already in the list, so m_pageUrls has to be complete before SelectSource runs.
BOOL CAutoPlayListPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_nameEdit.SubclassDlgItem(kAutoPlayName, this);
    m_sources.SubclassDlgItem(kAutoPlaySource, this);
    m_tree.SubclassDlgItem(kAutoPlayTree, this);
    m_pages.SubclassDlgItem(kAutoPlayPages, this);
    m_add.SubclassDlgItem(kAutoPlayAddPage, this);
    m_remove.SubclassDlgItem(kAutoPlayRemovePage, this);
    m_spin = std::make_unique<CQVSpinBox>();
    if (m_spin->SubclassDlgItem(kAutoPlaySeconds, this)) {
        m_spin->SetRange(kAutoPlayMinSeconds, kAutoPlayMaxSeconds);
        m_spin->SetUseInnerMinMax(TRUE);
        m_spin->EnsureArrows();
    }
    m_tips = std::make_unique<CQVToolTip>();
    if (!m_tips->Create(this))
        m_tips.reset();
    const struct {
        std::unique_ptr<CQVIconButton>* button;
        int id;
        UINT tip;
        int image;
    } moves[] = {{&m_up, kAutoPlayPageUp, kStrTipUp, 3}, {&m_down, kAutoPlayPageDown, kStrTipDown, 4}};
    // A button whose control is not in the dialog is reset to null, which is why UpdateButtons
    // tests m_up and m_down before using them.
    for (const auto& m : moves) {
        *m.button = std::make_unique<CQVIconButton>();
        if (!(*m.button)->SubclassDlgItem(static_cast<UINT>(m.id), this)) {
            m.button->reset();
            continue;
        }
        (*m.button)->SetBitmap(kMoveButtonsBitmap, 16, 16, m.image, kMask);
        (*m.button)->SetDisplayStyle(2);
        if (m_tips)
            m_tips->AddWindowTool(m.button->get(), LoadText(m.tip));
    }

    for (int i = 0; i < kSourceCount; ++i)
        m_sources.AddString(LoadText(kStrFirstSource + static_cast<UINT>(i)));
    // In change mode the name is shown but locked. The dialog's ChangeList relies on this and
    // keeps the old name when it builds the replacement.
    if (m_mode == kChangeMode && m_list) {
        m_nameEdit.SetWindowText(m_list->GetName());
        m_nameEdit.EnableWindow(FALSE);
        // m_pages holds the names and m_pageUrls the addresses at the same positions. Each
        // insertion, removal or swap in this class has to be made in both, or a name would play
        // another page's address.
        for (int i = 0; i < m_list->GetItemCount(); ++i) {
            CAutoPlayItem item;
            m_list->GetItem(i, item);
            m_pages.AddString(item.GetName());
            m_pageUrls.Add(item.GetUrl());
        }
        // BuildList writes one duration to every item, so the last item's time can stand for the
        // whole list. A stored time outside the limits is brought to the nearer one before the
        // spin box gets it.
        CAutoPlayItem last;
        if (m_list->GetItem(m_list->GetItemCount() - 1, last))
            m_seconds = std::clamp(last.GetTime(), kAutoPlayMinSeconds, kAutoPlayMaxSeconds);
    }
    if (m_pages.GetCount() > 0)
        m_pages.SetCurSel(m_pages.GetCount() - 1);
    if (m_spin)
        m_spin->SetValue(m_seconds);
    // SetCurSel sends no CBN_SELCHANGE, so the tree has to be filled by a direct call.
    m_sources.SetCurSel(0);
    SelectSource(0);
    return TRUE;
}

BOOL CAutoPlayListPage::OnSetActive()
{
    const BOOL result = CPropertyPage::OnSetActive();
    PlaceSheetButtons();
    return result;
}

// The sheet shows OK and Cancel only: Apply goes, Cancel takes its place and
// OK stands beside it.
void CAutoPlayListPage::PlaceSheetButtons()
{
    CWnd* sheet = GetParent();
    if (!sheet)
        return;
    CWnd* ok = sheet->GetDlgItem(IDOK);
    CWnd* cancel = sheet->GetDlgItem(IDCANCEL);
    CWnd* apply = sheet->GetDlgItem(ID_APPLY_NOW);
    if (!ok || !cancel || !apply)
        return;
    // The three rectangles are all read before a window moves, because OK goes to the place Cancel
    // had before Cancel is moved onto Apply. They are turned into client coordinates of the sheet,
    // which MoveWindow expects for its children.
    CRect okRect, cancelRect, applyRect;
    ok->GetWindowRect(&okRect);
    cancel->GetWindowRect(&cancelRect);
    apply->GetWindowRect(&applyRect);
    sheet->ScreenToClient(&okRect);
    sheet->ScreenToClient(&cancelRect);
    sheet->ScreenToClient(&applyRect);
    apply->ShowWindow(SW_HIDE);
    cancel->MoveWindow(&applyRect);
    ok->MoveWindow(&cancelRect);
    ok->SetWindowText(LoadText(kStrOk));
    cancel->SetWindowText(LoadText(kStrCancel));
}

// Shows one source in the tree: the node tree under m_root is rebuilt from files or menus, then
// the tree control is filled from it. An index outside 0 to 4, such as the -1 of a combo box
// without a selection, changes nothing.
void CAutoPlayListPage::SelectSource(int index)
{
    if (index < 0 || index >= kSourceCount)
        return;
    m_sourceIndex = index;
    if (m_sources.m_hWnd && m_sources.GetCurSel() != index)
        m_sources.SetCurSel(index);
    // The control is emptied before the nodes are freed, since its items carry pointers to them.
    // Deleting items can raise TVN_SELCHANGED, and UpdateButtons then reads the node of the
    // selected item.
    m_tree.DeleteAllItems();
    m_root.children.clear();
    BuildSource(index);
    InsertNodes(m_root, TVI_ROOT);
    if (HTREEITEM first = m_tree.GetFirstVisibleItem())
        m_tree.SelectItem(first);
    UpdateButtons();
}

// Fills m_root for a source: 0 is the user page folder, 1 the favourites folder, and 2 to 4 are
// the top menus 0 to 2. It looks only at the source; pages already in the play list are filtered
// later by InsertNodes.
void CAutoPlayListPage::BuildSource(int index)
{
    struct Walker {
        static void Files(const CString& folder, Node& parent)
        {
            std::error_code ec;
            // With the error code form a folder that is missing or cannot be opened yields no
            // nodes instead of throwing.
            fs::directory_iterator it(win32::NativePath(folder.GetString()), ec);
            if (ec)
                return;
            for (const auto& entry : it) {
                const std::string name = entry.path().filename().string();
                std::error_code ec2;
                auto node = std::make_unique<Node>();
                // An entry whose type cannot be read counts as no folder and is then judged by its
                // file name.
                if (entry.is_directory(ec2)) {
                    node->folder = true;
                    node->name = name.c_str();
                    Files(folder + "\\" + name.c_str(), *node);
                    // The folder is searched before it is added, so one without a page file at any
                    // depth never reaches the tree.
                    if (node->children.empty())
                        continue;
                } else if (IsPageFile(name)) {
                    // The tree shows the name without its extension, while the address keeps the
                    // full path: "x.qap" in folder F gives the name "x" and the address "F\x.qap".
                    node->name = entry.path().stem().string().c_str();
                    node->url = folder + "\\" + name.c_str();
                } else {
                    continue;
                }
                parent.children.push_back(std::move(node));
            }
        }
        static void Menu(const CMenuItemData& menu, Node& parent)
        {
            for (int i = 0; i < menu.GetChildCount(); ++i) {
                const CMenuItemData* child = menu.GetChild(i);
                if (!child || child->IsSeparator())
                    continue;
                CString caption, url, group;
                child->GetText(caption);
                child->GetUrl(url);
                // The start value -1 matches no kind tested below, so an item that sets no type is
                // taken as a plain page.
                int kind = -1;
                child->GetExtType(kind);
                // An item with children is treated as a folder even when it has an address of its
                // own; that address is not offered. A folder whose children all drop out is left
                // out too.
                if (child->GetChildCount() > 0) {
                    auto node = std::make_unique<Node>();
                    node->folder = true;
                    node->name = caption;
                    Menu(*child, *node);
                    if (!node->children.empty())
                        parent.children.push_back(std::move(node));
                    continue;
                }
                if (url.IsEmpty())
                    continue;
                // An item of kind 1 stands for a symbol group: it is replaced by one page per
                // member that has both a name and a code. The members go straight into the parent,
                // without a folder of their own.
                if (kind == 1) {
                    child->GetExtParam(group);
                    CString title;
                    std::vector<IMenuServices::NamedCode> members;
                    CMenuConfig* config = GetMenuConfig();
                    if (group.IsEmpty() || !config ||
                        !config->Services().GetSymbolGroup(kSymbolGroupListType, group, title, members))
                        continue;
                    for (const auto& m : members) {
                        if (m.name.IsEmpty() || m.code.IsEmpty())
                            continue;
                        CString key;
                        // The item's address is a pattern that takes this key. For group "AB" and
                        // member code "X1" the key is "2,AB,X1", and the pattern "p?k=%s" becomes
                        // "p?k=2,AB,X1".
                        key.Format("%d,%s,%s", 2, group.GetString(), m.code.GetString());
                        auto node = std::make_unique<Node>();
                        node->name = m.name;
                        node->url = FillPattern(url, key);
                        parent.children.push_back(std::move(node));
                    }
                    continue;
                }
                auto node = std::make_unique<Node>();
                node->name = caption;
                node->url = url;
                parent.children.push_back(std::move(node));
            }
        }
    };
    if (index == 0 || index == 1) {
        CQvcPathMgr& paths = GetQvcPathMgr();
        const CString folder = index == 0 ? paths.GetUserPageDir() : paths.GetUserFavoriteDir();
        if (!folder.IsEmpty())
            Walker::Files(folder, m_root);
        return;
    }
    CMenuConfig* config = GetMenuConfig();
    // The first two indexes belong to the folders, so index 2 asks for top menu 0. Without a menu
    // configuration the tree stays empty.
    if (const CTopMenuData* menu = config ? config->GetTopMenu(index - 2) : nullptr)
        Walker::Menu(*menu, m_root);
}

// Pages are compared by address, not by name, so two pages of the same name can both be in the
// list.
bool CAutoPlayListPage::InList(const CString& url) const
{
    for (int i = 0; i < m_pageUrls.GetSize(); ++i)
        if (m_pageUrls[i] == url)
            return true;
    return false;
}

// Copies the nodes below parent into the tree control, leaving out pages already in the play list.
// m_root itself is not changed, so a page taken out of the list can be shown again without reading
// the source anew.
void CAutoPlayListPage::InsertNodes(const Node& parent, HTREEITEM parentItem)
{
    for (const auto& node : parent.children) {
        if (!node->folder && InList(node->url))
            continue;
        HTREEITEM item = m_tree.InsertItem(node->name, parentItem, TVI_LAST);
        if (!item)
            continue;
        // The item only borrows the node, which stays owned by its parent node; it is valid until
        // SelectSource clears m_root.
        m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(node.get()));
        if (node->folder) {
            InsertNodes(*node, item);
            // A folder must exist before its children can be inserted under it, so whether it ends
            // up empty is known only now. This happens when all its pages are already in the play
            // list.
            if (!m_tree.ItemHasChildren(item))
                m_tree.DeleteItem(item);
        }
    }
}

// Brings the four buttons in line with the two selections. It has to be called after a change made
// by code too, since the list box sends no LBN_SELCHANGE for SetCurSel.
void CAutoPlayListPage::UpdateButtons()
{
    HTREEITEM item = m_tree.GetSelectedItem();
    const auto* node = item ? reinterpret_cast<const Node*>(m_tree.GetItemData(item)) : nullptr;
    m_add.EnableWindow(node && !node->folder);
    const int sel = m_pages.GetCurSel();
    m_remove.EnableWindow(sel >= 0);
    if (m_up)
        m_up->EnableWindow(sel > 0);
    // With three pages, row 0 can only move down, row 2 only up and row 1 both ways. With no
    // selection, sel is -1 and both buttons are disabled.
    if (m_down)
        m_down->EnableWindow(sel >= 0 && sel < m_pages.GetCount() - 1);
}

// Runs for the add button and for a double click in the tree, so it checks the selection itself: a
// folder or an empty selection adds nothing.
void CAutoPlayListPage::AddSelectedPage()
{
    HTREEITEM item = m_tree.GetSelectedItem();
    const auto* node = item ? reinterpret_cast<const Node*>(m_tree.GetItemData(item)) : nullptr;
    if (!node || node->folder) {
        m_add.EnableWindow(FALSE);
        return;
    }
    // The page goes in after the selected row: with row 2 selected it becomes row 3. Without a
    // selection GetCurSel gives -1, so it becomes row 0.
    const int at = m_pages.GetCurSel() + 1;
    m_pages.InsertString(at, node->name);
    m_pageUrls.InsertAt(at, node->url);
    m_pages.SetCurSel(at);
    // The page leaves the tree with every folder above it left empty.
    for (HTREEITEM gone = item; gone;) {
        // The parent is asked for before the item is deleted, because the handle is of no use
        // afterwards. If folder F holds only this page and is itself the only child of G, the loop
        // deletes the page, then F, then G. The nodes remain in m_root.
        HTREEITEM parent = m_tree.GetParentItem(gone);
        m_tree.DeleteItem(gone);
        gone = parent && !m_tree.ItemHasChildren(parent) ? parent : nullptr;
    }
    UpdateButtons();
}

void CAutoPlayListPage::RemoveSelectedPage()
{
    const int sel = m_pages.GetCurSel();
    if (sel < 0)
        return;
    m_pages.DeleteString(static_cast<UINT>(sel));
    if (sel < m_pageUrls.GetSize())
        m_pageUrls.RemoveAt(sel);
    const int count = m_pages.GetCount();
    // The selection stays at the same row, or moves to the new last one. Removing row 2 of three
    // leaves two rows, so min(2, 1) selects row 1; removing row 0 keeps row 0, now the next page.
    m_pages.SetCurSel(count == 0 ? -1 : std::min(sel, count - 1));
    // The page goes back into the tree; the tree's selection stays.
    HTREEITEM selected = m_tree.GetSelectedItem();
    // Item handles do not survive the rebuild below but the nodes do, so the node pointer is what
    // identifies the old selection.
    const Node* kept = selected ? reinterpret_cast<const Node*>(m_tree.GetItemData(selected)) : nullptr;
    m_tree.DeleteAllItems();
    // The removed address is already out of m_pageUrls, so InsertNodes shows the page again in its
    // old place. A page of another source appears only once that source is selected.
    InsertNodes(m_root, TVI_ROOT);
    if (kept) {
        // The search walks each row of siblings and stacks the first child of every item for
        // later. On a match the stack is cleared and the break leaves the sibling loop, which ends
        // both loops.
        std::vector<HTREEITEM> stack{m_tree.GetRootItem()};
        while (!stack.empty()) {
            HTREEITEM i = stack.back();
            stack.pop_back();
            for (; i; i = m_tree.GetNextSiblingItem(i)) {
                if (reinterpret_cast<const Node*>(m_tree.GetItemData(i)) == kept) {
                    m_tree.SelectItem(i);
                    stack.clear();
                    break;
                }
                if (HTREEITEM c = m_tree.GetChildItem(i))
                    stack.push_back(c);
            }
        }
    }
    UpdateButtons();
}

// Swaps the selected page with its neighbour. At either end, or without a selection, nothing
// happens.
void CAutoPlayListPage::MoveSelectedPage(bool up)
{
    const int sel = m_pages.GetCurSel();
    const int other = up ? sel - 1 : sel + 1;
    if (sel < 0 || other < 0 || other >= m_pages.GetCount() || other >= m_pageUrls.GetSize())
        return;
    CString a, b;
    m_pages.GetText(sel, a);
    m_pages.GetText(other, b);
    // A list box cannot change the text of a row, so each row is deleted and inserted again at the
    // same index. Each pair restores the row count, so the other index stays valid.
    m_pages.DeleteString(static_cast<UINT>(sel));
    m_pages.InsertString(sel, b);
    m_pages.DeleteString(static_cast<UINT>(other));
    m_pages.InsertString(other, a);
    const CString url = m_pageUrls[sel];
    m_pageUrls[sel] = m_pageUrls[other];
    m_pageUrls[other] = url;
    // Deleting the selected row dropped the selection; it is set on the moved page so that
    // repeated clicks carry the same page on.
    m_pages.SetCurSel(other);
    UpdateButtons();
}

// The sheet calls this when OK is pressed, and FALSE keeps it open. The results for BuildList
// (m_seconds, m_name, m_pageNames) are stored only after all checks have passed, so a refused OK
// leaves them as they were.
BOOL CAutoPlayListPage::OnKillActive()
{
    CString name;
    m_nameEdit.GetWindowText(name);
    if (name.IsEmpty()) {
        qvShowMessage(m_hWnd, kStrNameEmpty, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!CCheckFileName::IsValidName(this, name, 0))
        return FALSE;
    if (!IsAutoPlayListName(name)) {
        qvShowMessage(m_hWnd, kStrBadName, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (m_pages.GetCount() == 0) {
        qvShowMessage(m_hWnd, kStrNoPages, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (m_pages.GetCount() != m_pageUrls.GetSize()) {
        qvShowMessageStr(m_hWnd, "Url not match Name", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The spin box keeps a typed value within 5 to 120.
    const int seconds = m_spin && m_spin->m_hWnd ? m_spin->GetValue() : m_seconds;
    // Only a new list can clash with an existing name. In change mode the name is locked, and the
    // dialog passes no store.
    if (m_mode == kAddMode && m_store) {
        for (int i = 0; i < m_store->GetCount(); ++i) {
            CAutoPlayList* list = nullptr;
            if (m_store->GetAt(i, list) && list && list->GetName() == name) {
                qvShowMessage(m_hWnd, kStrNameTaken, MB_OK | MB_ICONEXCLAMATION);
                return FALSE;
            }
        }
    }
    m_seconds = seconds;
    m_name = name;
    // The names are copied out of the list box because its window is gone by the time the dialog
    // reads them after the sheet has closed.
    m_pageNames.RemoveAll();
    for (int i = 0; i < m_pages.GetCount(); ++i) {
        CString text;
        m_pages.GetText(i, text);
        m_pageNames.Add(text);
    }
    return CPropertyPage::OnKillActive();
}

BOOL CAutoPlayListPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case kAutoPlayAddPage: AddSelectedPage(); return TRUE;
        case kAutoPlayRemovePage: RemoveSelectedPage(); return TRUE;
        case kAutoPlayPageUp: MoveSelectedPage(true); return TRUE;
        case kAutoPlayPageDown: MoveSelectedPage(false); return TRUE;
        default: break;
        }
    }
    // CBN_SELCHANGE and LBN_SELCHANGE are the same number, so the control id has to be tested
    // along with the code.
    if (id == kAutoPlaySource && code == CBN_SELCHANGE) {
        SelectSource(m_sources.GetCurSel());
        return TRUE;
    }
    if (id == kAutoPlayPages && code == LBN_SELCHANGE) {
        UpdateButtons();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CAutoPlayListPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == static_cast<UINT_PTR>(kAutoPlayTree)) {
        if (header->code == TVN_SELCHANGED) {
            UpdateButtons();
            return TRUE;
        }
        // The non-zero result set here tells the tree control to leave out its own handling of the
        // double click.
        if (header->code == NM_DBLCLK) {
            AddSelectedPage();
            *pResult = 1;
            return TRUE;
        }
    }
    return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

// ------------------------------------------------------------------ list dialog

int CAutoPlayListDlg::s_viewStyle = 0;

CAutoPlayListDlg::CAutoPlayListDlg(CAutoPlayListStore* store, int frameKey, CWnd* parent)
    : CDialog(kAutoPlayListDialog, parent), m_store(store), m_frameKey(frameKey)
{
}

CAutoPlayListDlg::~CAutoPlayListDlg() = default;

BOOL CAutoPlayListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_view.SubclassDlgItem(kAutoPlayLists, this);
    if (m_images.Create(kPageImagesBitmap, 16, 1, kMask))
        m_view.SetImageList(&m_images, LVSIL_SMALL);
    m_view.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    const struct {
        int id;
        UINT bitmap;
        int image;
    } buttons[] = {{kAutoPlayAddList, kFolderButtonsBitmap, 2},
                   {kAutoPlayChangeList, kFolderButtonsBitmap, 3},
                   {kAutoPlayDeleteList, kFolderButtonsBitmap, 1},
                   {kAutoPlayRenameList, kFolderButtonsBitmap, 3},
                   {kAutoPlayViewMenu, kFolderButtonsBitmap, 4}};
    // A button without a control stays null and the loop goes on with the next one, so a missing
    // button does not stop the dialog from opening.
    for (int i = 0; i < 5; ++i) {
        m_buttons[i] = std::make_unique<CQVIconButton>();
        if (!m_buttons[i]->SubclassDlgItem(static_cast<UINT>(buttons[i].id), this)) {
            m_buttons[i].reset();
            continue;
        }
        m_buttons[i]->SetBitmap(buttons[i].bitmap, 16, 16, buttons[i].image, kMask);
        m_buttons[i]->SetDisplayStyle(1);
    }
    // The view has no rows yet, so this call only sets the window style; Refill then loads the
    // lists and updates the buttons.
    SetViewStyle(s_viewStyle);
    Refill();
    return TRUE;
}

// The style is static, so it is kept for the next time the dialog opens while the program runs. 1
// is the report view, and other values count as 0, the list view.
void CAutoPlayListDlg::SetViewStyle(int style)
{
    s_viewStyle = style == 1 ? 1 : 0;
    if (!m_view.m_hWnd)
        return;
    // The four view kinds are values of one two-bit field, not separate flags, so the old kind
    // must be cleared first. Going from LVS_LIST (3) to LVS_REPORT (1) without that would give 3 |
    // 1 = 3, still the list view.
    const DWORD kinds = LVS_ICON | LVS_SMALLICON | LVS_LIST | LVS_REPORT;
    const DWORD old = static_cast<DWORD>(m_view.GetStyle());
    ::SetWindowLong(m_view.m_hWnd, GWL_STYLE,
                    static_cast<LONG>((old & ~kinds) | (s_viewStyle == 1 ? LVS_REPORT : LVS_LIST)));
    if (m_view.GetItemCount() > 0) {
        // Refill deletes all rows and the selection with them, so the first row is selected
        // afterwards.
        Refill();
        SelectIndex(0);
        m_view.SetFocus();
    }
}

// Row i shows list i of the store. The commands pass the selected row number straight to GetAt, so
// rows and store must keep the same order; Refill therefore follows when a list is added, replaced
// or removed.
void CAutoPlayListDlg::Refill()
{
    m_view.DeleteAllItems();
    const int count = m_store ? m_store->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        CAutoPlayList* list = nullptr;
        if (m_store->GetAt(i, list) && list)
            m_view.InsertItem(i, list->GetName(), kListImage);
    }
    if (s_viewStyle == 1)
        m_view.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
    UpdateButtons();
}

int CAutoPlayListDlg::GetSelectedIndex() const
{
    return m_view.m_hWnd ? m_view.GetNextItem(-1, LVNI_SELECTED) : -1;
}

// Sets the state of every row, so at most one stays selected; an index outside the rows clears the
// selection.
void CAutoPlayListDlg::SelectIndex(int index)
{
    for (int i = 0; i < m_view.GetItemCount(); ++i)
        m_view.SetItemState(i, i == index ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    UpdateButtons();
}

void CAutoPlayListDlg::UpdateButtons()
{
    const BOOL selected = GetSelectedIndex() >= 0;
    // OK is among these because OnOK needs a selected list. The add and view buttons do not depend
    // on the selection.
    for (int id : {kAutoPlayChangeList, kAutoPlayDeleteList, kAutoPlayRenameList, static_cast<int>(IDOK)})
        if (CWnd* w = GetDlgItem(static_cast<UINT>(id)))
            w->EnableWindow(selected);
}

// Called after each completed change, so closing the dialog with Cancel does not take back lists
// that were added, changed, renamed or deleted.
void CAutoPlayListDlg::Save() const
{
    if (m_store)
        m_store->Save(GetQvcPathMgr().GetUserDataDir());
}

// The page belongs to the caller and outlives the sheet, which is how the caller can read its
// results after TRUE.
BOOL CAutoPlayListDlg::RunPage(CAutoPlayListPage& page, UINT caption)
{
    CPropertySheet sheet(LoadText(caption).GetString(), this);
    sheet.AddPage(&page);
    return qvDoModal(&sheet) == IDOK;
}

// Makes a new list from the page's results; the caller owns it. Every item gets the same duration,
// and should the two arrays differ in length, the extra entries are left out.
CAutoPlayList* CAutoPlayListDlg::BuildList(const CAutoPlayListPage& page, const CString& name, const CString& id) const
{
    auto* list = new CAutoPlayList;
    list->SetName(name);
    list->SetID(id);
    const CStringArray& names = page.GetPageNames();
    const CStringArray& urls = page.GetPageUrls();
    for (int i = 0; i < names.GetSize() && i < urls.GetSize(); ++i)
        list->AddItem(CAutoPlayItem(names[i], urls[i], page.GetSeconds()));
    return list;
}

void CAutoPlayListDlg::AddList()
{
    if (!m_store)
        return;
    CAutoPlayListPage page(this, CAutoPlayListPage::kAddMode, nullptr, m_store);
    if (!RunPage(page, kStrAddCaption))
        return;
    m_store->Add(BuildList(page, page.GetName(), CAutoPlayList::NewID()));
    Save();
    Refill();
}

void CAutoPlayListDlg::ChangeList()
{
    CAutoPlayList* list = nullptr;
    if (!m_store || !m_store->GetAt(GetSelectedIndex(), list) || !list)
        return;
    CAutoPlayListPage page(this, CAutoPlayListPage::kChangeMode, list, nullptr);
    if (!RunPage(page, kStrChangeCaption))
        return;
    // The id is copied before the replacement, so nothing is read from the old list once the store
    // has been asked to exchange it. Passing the same id to BuildList lets the changed list keep
    // its identity.
    const CString id = list->GetID();
    CAutoPlayList* replacement = BuildList(page, list->GetName(), id);
    // When the store does not take the replacement it still belongs to this method and is freed
    // here.
    if (!m_store->ReplaceByID(id, replacement))
        delete replacement;
    Save();
    Refill();
}

void CAutoPlayListDlg::DeleteList()
{
    CAutoPlayList* list = nullptr;
    if (!m_store || !m_store->GetAt(GetSelectedIndex(), list) || !list)
        return;
    if (qvShowMessage(m_hWnd, kStrAskDelete, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    m_store->RemoveByID(list->GetID());
    Save();
    Refill();
}

// Opens an edit over the label of the selected row. The rename is finished by EndRename, which
// PreTranslateMessage calls on Enter or Esc.
void CAutoPlayListDlg::RenameSelected()
{
    const int index = GetSelectedIndex();
    CRect rc;
    if (index < 0 || !m_view.GetItemRect(index, &rc, LVIR_LABEL))
        return;
    rc.InflateRect(1, 1);
    // A short label still gets room for typing: one 40 pixels wide is 42 after the inflation and
    // is then widened to 120.
    rc.right = std::max(rc.right, rc.left + 120);
    // An edit that is already open is used again and only moved to the new row.
    if (!m_edit.m_hWnd && !m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rc, &m_view, kEditId))
        return;
    m_edit.MoveWindow(&rc);
    m_edit.SetFont(m_view.GetFont());
    m_editIndex = index;
    m_edit.SetWindowText(m_view.GetItemText(index, 0));
    m_edit.SetSel(0, -1);
    m_edit.SetFocus();
}

void CAutoPlayListDlg::CloseEdit()
{
    if (m_edit.m_hWnd)
        m_edit.DestroyWindow();
    m_editIndex = -1;
    m_view.SetFocus();
}

// Ends the rename: null or an empty text drops it, a good name is stored. TRUE means the edit is
// closed; FALSE means the name was refused and the edit stays open for another try.
BOOL CAutoPlayListDlg::EndRename(const CString* text)
{
    CAutoPlayList* list = nullptr;
    if (!text || text->IsEmpty() || !m_store || !m_store->GetAt(m_editIndex, list) || !list) {
        CloseEdit();
        return TRUE;
    }
    const CString name = *text;
    for (int i = 0; i < m_store->GetCount(); ++i) {
        CAutoPlayList* other = nullptr;
        // The row being renamed is left out of the comparison, so confirming its unchanged name is
        // not reported as taken.
        if (i != m_editIndex && m_store->GetAt(i, other) && other && other->GetName() == name) {
            qvShowMessage(m_hWnd, kStrNameTaken, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    if (!CCheckFileName::IsValidName(this, name, 1))
        return FALSE;
    if (!IsAutoPlayListName(name)) {
        qvShowMessage(m_hWnd, kStrBadName, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    list->SetName(name);
    // The order of the lists does not change, so updating this one row is enough and the selection
    // is kept.
    m_view.SetItemText(m_editIndex, 0, name);
    CloseEdit();
    Save();
    return TRUE;
}

BOOL CAutoPlayListDlg::PreTranslateMessage(MSG* pMsg)
{
    // The keys are taken before CDialog sees them. Otherwise Enter and Esc in the edit would be
    // treated as the dialog's OK and Cancel.
    if (IsRenaming() && pMsg->hwnd == m_edit.m_hWnd && pMsg->message == WM_KEYDOWN &&
        (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        if (pMsg->wParam == VK_ESCAPE) {
            EndRename(nullptr);
        } else {
            CString text;
            m_edit.GetWindowText(text);
            EndRename(&text);
        }
        return TRUE;
    }
    // Alt+A, Alt+M, Alt+D and Alt+R press the enabled list buttons.
    if (pMsg->message == WM_SYSKEYDOWN && !IsRenaming()) {
        const struct {
            WPARAM key;
            int id;
        } keys[] = {{'A', kAutoPlayAddList}, {'M', kAutoPlayChangeList}, {'D', kAutoPlayDeleteList},
                    {'R', kAutoPlayRenameList}};
        for (const auto& k : keys)
            if (pMsg->wParam == k.key) {
                // The command is sent as if the button had been clicked, so it takes the same way
                // through OnCommand. The key counts as handled even when the button is disabled.
                CWnd* button = GetDlgItem(static_cast<UINT>(k.id));
                if (button && button->IsWindowEnabled())
                    SendMessage(WM_COMMAND, MAKEWPARAM(k.id, BN_CLICKED), reinterpret_cast<LPARAM>(button->m_hWnd));
                return TRUE;
            }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CAutoPlayListDlg::ShowViewMenu()
{
    CMenu menu;
    if (!menu.LoadMenu(kViewMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    popup->CheckMenuItem(s_viewStyle == 1 ? kAutoPlayViewReport : kAutoPlayViewList, MF_BYCOMMAND | MF_CHECKED);
    CRect rc;
    if (CWnd* button = GetDlgItem(kAutoPlayViewMenu))
        button->GetWindowRect(&rc);
    // TPM_RETURNCMD gives the choice back as the return value instead of a WM_COMMAND. A menu
    // closed without a choice returns 0, which matches neither id and leaves the view as it is.
    // The menu is destroyed only after tracking, because popup belongs to it.
    const UINT id = CXTPCommandBars::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, rc.left, rc.bottom, this);
    menu.DestroyMenu();
    if (id == kAutoPlayViewList || id == kAutoPlayViewReport)
        SetViewStyle(id == kAutoPlayViewReport ? 1 : 0);
}

void CAutoPlayListDlg::OnOK()
{
    const int index = GetSelectedIndex();
    if (index < 0 || !m_store)
        return;
    // The choice is stored under the key of the frame the dialog was opened for, so frames with
    // different keys can hold different selections.
    m_store->SetSelection(m_frameKey, index);
    EndDialog(IDOK);
}

BOOL CAutoPlayListDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // The id alone would also match the OK button; the code EN_KILLFOCUS keeps its BN_CLICKED (0)
    // out of this branch.
    if (id == kEditId && HIWORD(wParam) == EN_KILLFOCUS)
        return TRUE;   // the edit stays until Enter or Esc
    if (HIWORD(wParam) == BN_CLICKED) {
        CWnd* button = GetDlgItem(static_cast<UINT>(id));
        // Pressing Enter sends the OK command without a click on the button, so a disabled button
        // is checked for here.
        if (button && !button->IsWindowEnabled())
            return TRUE;
        switch (id) {
        case kAutoPlayAddList: AddList(); return TRUE;
        case kAutoPlayChangeList: ChangeList(); return TRUE;
        case kAutoPlayDeleteList: DeleteList(); return TRUE;
        case kAutoPlayRenameList: RenameSelected(); return TRUE;
        case kAutoPlayViewMenu: ShowViewMenu(); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CAutoPlayListDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == static_cast<UINT_PTR>(kAutoPlayLists)) {
        // Selection changes by keyboard and by code arrive as LVN_ITEMCHANGED, so the buttons
        // follow those as well as clicks.
        if (header->code == LVN_ITEMCHANGED || header->code == NM_CLICK) {
            UpdateButtons();
            return TRUE;
        }
        if (header->code == NM_DBLCLK) {
            if (GetSelectedIndex() >= 0)
                ChangeList();
            *pResult = 1;
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}
