// The bookmark name, add and category-order dialogs.
#include "app/mainframe/bookmarkdlgs.h"

#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "win32/afxdlgs.h"
#include "win32/encoding.h"
#include "zirevu/dbchecker.h"
#include "zirevu/textutil.h"

#include <string>

namespace {

constexpr UINT kNameEdit = 1121;
constexpr UINT kPrompt = 1151;
constexpr UINT kFolderTree = 1315;
constexpr UINT kUpButton = 1101, kDownButton = 1102;
constexpr UINT kCategoryList = 1225;
constexpr UINT kTreeBitmap = 25349;
constexpr COLORREF kTreeMask = 0xC0C0C0;
constexpr int kClosedFolder = 3, kOpenFolder = 4;

// String ids for the refusals: the folder is full, the name is in use, the name is too long, the
// name is empty.
constexpr UINT kMsgFull = 62926;
constexpr UINT kMsgNameUsed = 62927;
constexpr UINT kMsgTooLong = 62988;
constexpr UINT kMsgEmpty = 62989;

// Ties a dialog kind to its caption and prompt string ids. Kind 0 asks for a new category, 4
// renames a category, and 2 is what the organiser passes for a new folder. Kinds 0 and 4 share one
// prompt.
struct NameKind {
    int kind;
    UINT caption;
    UINT prompt;
};
constexpr NameKind kNameKinds[] = {{0, 62931, 62938}, {2, 62933, 62939}, {4, 62935, 62938}};

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

HWND OwnerOf(CWnd* wnd) { return wnd ? wnd->GetSafeHwnd() : nullptr; }

// Builds a strip of 16x16 images with kTreeMask as the transparent colour. FALSE means the caller
// should leave the tree without images.
BOOL MakeTreeImages(CImageList& images)
{
    CBitmap bitmap;
    return images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 5, 1) && bitmap.LoadBitmap(kTreeBitmap) &&
           images.Add(&bitmap, kTreeMask) >= 0;
}

} // namespace

// Shared gate for names typed in the name and add dialogs. It trims the caller's string in place,
// so on TRUE the text holds the form to store. The tests run from empty to invalid to too long,
// and the first failure ends the check.
BOOL CheckBookmarkName(CString& text, CWnd* owner)
{
    text.Trim();
    if (text.IsEmpty()) {
        qvShowMessage(OwnerOf(owner), kMsgEmpty, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!CCheckFileName::IsValidName(owner, text, 1))
        return FALSE;
    // The limit is in bytes of the ANSI code page, not characters: in a double-byte code page, ten
    // two-byte characters count as 20.
    const std::string bytes = win32::FromUtf8(text.str(), CP_ACP);
    if (bytes.size() > static_cast<size_t>(kMaxBookmarkNameBytes)) {
        qvShowMessage(OwnerOf(owner), kMsgTooLong, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

// Runs check, dialog and add in that order. A null result means that the check failed, the dialog
// was cancelled or the add was refused.
msxml::IXMLDOMElementPtr AddBookmarkCategoryWithDialog(int& index, CWnd* owner)
{
    CSingleDBChecker checker;
    if (!checker.Check(owner))
        return nullptr;
    CBookmarkNameDlg dlg(owner, CString(), 0);
    if (qvDoModal(&dlg) != IDOK)
        return nullptr;
    // Work on a copy, so that the caller's index changes only when an element was really added.
    int added = index;
    msxml::IXMLDOMElementPtr element = AddBookmarkCategory(added, dlg.GetName(), owner);
    if (element)
        index = added;
    return element;
}

// The categories are read first just to prove that the index exists, before the user is asked for
// anything. The old name travels on with the index to the call that does the rename.
BOOL RenameBookmarkCategory(int index, const CString& oldName, CWnd* owner)
{
    BookmarkCategoryList categories;
    LoadBookmarkCategories(categories);
    if (index < 0 || index >= categories.GetSize())
        return FALSE;
    CSingleDBChecker checker;
    if (!checker.Check(owner))
        return FALSE;
    CBookmarkNameDlg dlg(owner, oldName, 4);
    if (qvDoModal(&dlg) != IDOK)
        return FALSE;
    return RenameBookmarkCategoryTo(index, oldName, dlg.GetName(), owner);
}

// ------------------------------------------------------------------ name

CBookmarkNameDlg::CBookmarkNameDlg(CWnd* parent, const CString& text, int kind)
    : CDialog(kTemplate, parent), m_text(text), m_kind(kind)
{
}

BOOL CBookmarkNameDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A kind that is not in the table keeps the caption and prompt of the dialog template.
    for (const NameKind& k : kNameKinds)
        if (k.kind == m_kind) {
            SetWindowText(Text(k.caption));
            SetDlgItemText(kPrompt, Text(k.prompt));
        }
    if (CWnd* edit = GetDlgItem(kNameEdit)) {
        edit->SetWindowText(m_text);
        edit->SendMessage(EM_SETSEL, 0, -1);
        edit->SendMessage(EM_SCROLLCARET, 0, 0);
        edit->SetFocus();
        // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
        // first control.
        return FALSE;
    }
    return TRUE;
}

void CBookmarkNameDlg::OnOK()
{
    CString text;
    GetDlgItemText(kNameEdit, text);
    if (!CheckBookmarkName(text, this)) {
        if (CWnd* edit = GetDlgItem(kNameEdit))
            edit->SetFocus();
        // Returning before CDialog::OnOK keeps the dialog open, and m_text still holds the earlier
        // value.
        return;
    }
    m_text = text;
    CDialog::OnOK();
}

// ------------------------------------------------------------------ add

BEGIN_MESSAGE_MAP(CBookmarkAddDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, kFolderTree, OnTreeSelChanged)
    ON_NOTIFY(TVN_ITEMEXPANDED, kFolderTree, OnTreeExpanded)
END_MESSAGE_MAP()

CBookmarkAddDlg::CBookmarkAddDlg(int categoryIndex, const CString& name, const CString& url, CWnd* parent)
    : CDialog(kTemplate, parent), m_name(name), m_url(url), m_categoryIndex(categoryIndex)
{
}

CBookmarkAddDlg::~CBookmarkAddDlg() { m_root.Clear(); }

// Adds the children depth first. The item data is a raw pointer to the node, so m_root must stay
// unchanged while the tree shows it.
void CBookmarkAddDlg::InsertFolders(BookmarkFolderTreeNode& node, HTREEITEM parent)
{
    for (auto& child : node.Children) {
        HTREEITEM item = m_tree.InsertItem(child->Name, kClosedFolder, kClosedFolder, parent);
        m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(child.get()));
        InsertFolders(*child, item);
    }
}

// Proposes a free name, then shows the category's folders with the category itself as the selected
// root. If the folder tree does not load, m_document stays unset and OnOK adds nothing.
BOOL CBookmarkAddDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tree.SubclassDlgItem(kFolderTree, this);
    if (MakeTreeImages(m_images))
        m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    CString name = m_name;
    // The number is put after the original m_name, not after the last attempt. With "Gold" and
    // "Gold(1)" taken, the result is "Gold(2)", not "Gold(1)(2)".
    for (int n = 1; BookmarkItemTextExists(name, m_categoryIndex); ++n)
        name.Format("%s(%d)", m_name.GetString(), n);
    m_name = name;
    if (CWnd* edit = GetDlgItem(kNameEdit)) {
        edit->SetWindowText(name);
        edit->SendMessage(EM_SETSEL, 0, -1);
    }
    if (LoadBookmarkFolderTree(m_root, m_categoryIndex)) {
        m_document = m_root.Element ? m_root.Element->ownerDocument() : nullptr;
        HTREEITEM root = m_tree.InsertItem(m_root.Name, kClosedFolder, kClosedFolder);
        m_tree.SetItemData(root, reinterpret_cast<DWORD_PTR>(&m_root));
        InsertFolders(m_root, root);
        m_selected = m_root.Element;
        m_tree.Expand(root, TVE_EXPAND);
        m_tree.SelectItem(root);
    }
    if (CWnd* edit = GetDlgItem(kNameEdit)) {
        edit->SetFocus();
        return FALSE;
    }
    return TRUE;
}

void CBookmarkAddDlg::OnTreeSelChanged(NMHDR* nmhdr, LRESULT* result)
{
    const auto* tv = reinterpret_cast<const NMTREEVIEW*>(nmhdr);
    // An empty selection has no item data; the folder chosen before is then kept.
    if (auto* node = reinterpret_cast<BookmarkFolderTreeNode*>(tv->itemNew.lParam))
        m_selected = node->Element;
    *result = 0;
}

void CBookmarkAddDlg::OnTreeExpanded(NMHDR* nmhdr, LRESULT* result)
{
    const auto* tv = reinterpret_cast<const NMTREEVIEW*>(nmhdr);
    // The action carries TVE_EXPAND when the folder has opened; otherwise it has closed.
    const int image = (tv->action & TVE_EXPAND) ? kOpenFolder : kClosedFolder;
    m_tree.SetItemImage(tv->itemNew.hItem, image, image);
    *result = 0;
}

// Works in two stages. A bad name keeps the dialog open; after CDialog::OnOK the dialog ends with
// IDOK, and the remaining tests decide whether an item is added. m_added is assigned only at the
// very end, so it shows whether the add was reached.
void CBookmarkAddDlg::OnOK()
{
    CString text;
    GetDlgItemText(kNameEdit, text);
    m_valid = CheckBookmarkName(text, this);
    if (!m_valid) {
        if (CWnd* edit = GetDlgItem(kNameEdit))
            edit->SetFocus();
        return;
    }
    m_name = text;
    // Taken before the dialog ends, because the later messages are owned by the parent window.
    CWnd* parent = GetParent();
    CDialog::OnOK();
    if (!m_selected || !m_document || m_name.IsEmpty() || m_url.IsEmpty())
        return;
    long children = 0;
    if (msxml::IXMLDOMNodeListPtr nodes = m_selected->childNodes())
        children = nodes->length();
    // The count includes child nodes of whatever type, and a folder that already holds exactly the
    // maximum is full.
    if (children >= kMaxBookmarkEntries) {
        qvShowMessage(OwnerOf(parent), kMsgFull, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Asked again here, since the user may have typed over the free name proposed in OnInitDialog.
    if (BookmarkItemTextExists(m_name, m_categoryIndex)) {
        qvShowMessage(OwnerOf(parent), kMsgNameUsed, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Items may go only under these two element types, compared without regard to case.
    const CString tag = m_selected->nodeName();
    if (tag.CompareNoCase("FOLDER") != 0 && tag.CompareNoCase("CATEGORY") != 0)
        return;
    CString url = m_url;
    url.Replace("<", "&lt;");
    url.Replace(">", "&gt;");
    url.Replace("&", "&amp;");
    m_added = AddBookmarkItem(m_document, m_selected, url, m_name);
}

// ------------------------------------------------------------------ order

BEGIN_MESSAGE_MAP(CBookmarkOrderDlg, CDialog)
    ON_BN_CLICKED(kUpButton, MoveCategoryUp)
    ON_BN_CLICKED(kDownButton, MoveCategoryDown)
    ON_CONTROL(LBN_SELCHANGE, kCategoryList, OnSelChange)
END_MESSAGE_MAP()

CBookmarkOrderDlg::CBookmarkOrderDlg(CWnd* parent) : CDialog(kTemplate, parent)
{
    // Loaded here, so that the list can be filled from the array as soon as the window exists.
    LoadBookmarkCategories(m_categories);
}

BOOL CBookmarkOrderDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(kCategoryList, this);
    FillList(-1);
    return TRUE;
}

// Rebuilds the list from m_categories, which is the real order; the list box is just its picture.
// A select of -1 leaves no row selected.
void CBookmarkOrderDlg::FillList(int select)
{
    m_list.ResetContent();
    for (int i = 0; i < m_categories.GetSize(); ++i)
        m_list.SetItemData(m_list.AddString(m_categories[i].Name), static_cast<DWORD_PTR>(i));
    m_list.SetCurSel(select);
    // SetCurSel sends no LBN_SELCHANGE, so the buttons have to be updated by hand.
    UpdateButtons();
}

void CBookmarkOrderDlg::UpdateButtons()
{
    const int sel = m_list.GetSafeHwnd() ? m_list.GetCurSel() : -1;
    const int count = m_categories.GetSize();
    // The first row cannot go up and the last cannot go down; with no selection (-1) both buttons
    // are off.
    if (CWnd* up = GetDlgItem(kUpButton))
        up->EnableWindow(sel > 0);
    if (CWnd* down = GetDlgItem(kDownButton))
        down->EnableWindow(sel >= 0 && sel < count - 1);
}

void CBookmarkOrderDlg::OnSelChange() { UpdateButtons(); }

void CBookmarkOrderDlg::MoveCategoryUp()
{
    const int sel = m_list.GetCurSel();
    // Also covers the -1 that GetCurSel returns when nothing is selected.
    if (sel <= 0 || sel >= m_categories.GetSize())
        return;
    // Moved rather than copied, because a folder owns its children through unique pointers.
    BookmarkFolder moved = std::move(m_categories[sel]);
    m_categories.RemoveAt(sel);
    m_categories.InsertAt(sel - 1, std::move(moved));
    FillList(sel - 1);
}

void CBookmarkOrderDlg::MoveCategoryDown()
{
    const int sel = m_list.GetCurSel();
    if (sel < 0 || sel >= m_categories.GetSize() - 1)
        return;
    BookmarkFolder moved = std::move(m_categories[sel]);
    m_categories.RemoveAt(sel);
    // RemoveAt has shifted the later rows down by one, so sel + 1 lands just behind the old
    // neighbour. Moving A in A, B, C with sel 0 gives B, C and then B, A, C.
    m_categories.InsertAt(sel + 1, std::move(moved));
    FillList(sel + 1);
}

void CBookmarkOrderDlg::OnOK()
{
    // A file that did not read gave no categories: it is left as it is.
    if (m_categories.GetSize() > 0)
        SaveBookmarkCategories(m_categories, this);
    CDialog::OnOK();
}

BOOL CBookmarkOrderDlg::DestroyWindow()
{
    m_categories.RemoveAll();
    return CDialog::DestroyWindow();
}
