// The common pages organiser.
#include "pages/dialogs/commonpagedlg.h"

#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvtooltip.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "zirevu/textutil.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr char kInstallPlaceholder[] = "page://[SORVIK.INSTALLFOLDER]";
constexpr UINT kStrPageExtension = 36031;
constexpr UINT kStrTipUp = 43615;
constexpr UINT kStrTipDown = 43616;
constexpr UINT kStrTipRename = 43617;
constexpr UINT kStrTipRemove = 43618;
constexpr UINT kStrListFull = 63510;
constexpr UINT kStrNameEmpty = 63511;
constexpr UINT kStrNameTaken = 63512;
constexpr UINT kMoveButtonsBitmap = 55;
constexpr UINT kFolderButtonsBitmap = 51;
constexpr UINT kPageImagesBitmap = 1001;
constexpr COLORREF kMask = RGB(192, 192, 192);
constexpr int kEditId = 1;

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

CString NativeFolder(const CString& windowsForm)
{
    if (windowsForm.IsEmpty())
        return windowsForm;
    std::string native = win32::NativePath(windowsForm.GetString());
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    return CString(native.c_str());
}

bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    if (text.size() < end.size())
        return false;
    return CString(text.substr(text.size() - end.size()).c_str()).CompareNoCase(end.c_str()) == 0;
}

// The page's base name: after the last separator, cut at the last dot.
CString BaseNameOf(const CString& path)
{
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    CString base = path.Mid(slash + 1);
    const int dot = base.ReverseFind('.');
    return dot < 0 ? base : base.Left(dot);
}

bool ContainsNoCase(const CStringArray& names, const CString& text)
{
    for (int i = 0; i < names.GetSize(); ++i)
        if (names[i].CompareNoCase(text) == 0)
            return true;
    return false;
}

} // namespace

CCommonPageDlg::CCommonPageDlg(const CStringArray& paths, const CStringArray& names, CWnd* parent)
    : CXTResizeDialog(kCommonPageDialog, parent)
{
    for (int i = 0; i < paths.GetSize(); ++i) {
        if (paths[i].IsEmpty())
            continue;
        m_paths.Add(paths[i]);
        m_names.Add(i < names.GetSize() ? names[i] : CString());
    }
}

CCommonPageDlg::~CCommonPageDlg()
{
    if (m_tips && m_tips->m_hWnd)
        m_tips->DestroyWindow();
    m_tips.reset();
    m_nameMap.clear();
}

CString CCommonPageDlg::UniqueName(const CString& base, const CStringArray& names)
{
    if (!ContainsNoCase(names, base))
        return base;
    for (int n = 1;; ++n) {
        // Joined, not formatted: a "%" of the name stays as it is.
        CString candidate = base + "(" + CString(std::to_string(n).c_str()) + ")";
        if (!ContainsNoCase(names, candidate))
            return candidate;
    }
}

BOOL CCommonPageDlg::OnInitDialog()
{
    CXTResizeDialog::OnInitDialog();
    m_extension = LoadText(kStrPageExtension);
    const CString install = GetQvcPathMgr().GetInstallDir();
    for (int i = 0; i < m_paths.GetSize(); ++i) {
        CString path = m_paths[i];
        path.Replace(kInstallPlaceholder, install);
        m_paths[i] = path;
        m_nameMap[m_names[i]] = path;
    }
    m_folders.SubclassDlgItem(kCommonPageFolders, this);
    m_list.SubclassDlgItem(kCommonPageList, this);
    m_add.SubclassDlgItem(kCommonPageAdd, this);
    struct {
        std::unique_ptr<CQVIconButton>* button;
        int id;
        UINT tip;
        UINT bitmap;
        int image;
    } buttons[] = {{&m_up, kCommonPageUp, kStrTipUp, kMoveButtonsBitmap, 3},
                   {&m_down, kCommonPageDown, kStrTipDown, kMoveButtonsBitmap, 4},
                   {&m_rename, kCommonPageRename, kStrTipRename, kFolderButtonsBitmap, 3},
                   {&m_remove, kCommonPageRemove, kStrTipRemove, kFolderButtonsBitmap, 1}};
    try {
        m_tips = std::make_unique<CQVToolTip>();
        if (!m_tips->Create(this))
            return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    for (auto& b : buttons) {
        *b.button = std::make_unique<CQVIconButton>();
        if (!(*b.button)->SubclassDlgItem(static_cast<UINT>(b.id), this)) {
            b.button->reset();
            continue;
        }
        m_tips->AddWindowTool(b.button->get(), LoadText(b.tip));
        (*b.button)->SetBitmap(b.bitmap, 16, 16, b.image, kMask);
        (*b.button)->SetDisplayStyle(2);
    }
    if (m_images.Create(kPageImagesBitmap, 16, 1, kMask))
        m_list.SetImageList(&m_images, TVSIL_NORMAL);

    SetResize(kCommonPageFolders, XT_RESIZEPOINT(0, 0), XT_RESIZEPOINT(0.5f, 1));
    SetResize(kCommonPageAdd, XT_RESIZEPOINT(0.5f, 0.5f), XT_RESIZEPOINT(0.5f, 0.5f));
    SetResize(kCommonPageList, XT_RESIZEPOINT(0.5f, 0), XT_RESIZEPOINT(1, 1));
    for (int id : {kCommonPageUp, kCommonPageDown, kCommonPageRename, kCommonPageRemove})
        SetResize(static_cast<UINT>(id), SZ_TOP_RIGHT, SZ_TOP_RIGHT);
    SetResize(IDOK, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    SetResize(IDCANCEL, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);

    BuildTree(CString(), TVI_ROOT, m_root);
    for (int i = 0; i < m_names.GetSize() && !m_names[i].IsEmpty(); ++i)
        m_list.InsertItem(m_names[i], 0, 0);
    UpdateButtons();
    return TRUE;
}

void CCommonPageDlg::BuildTree(const CString& folderArg, HTREEITEM parentItem, Node& parent)
{
    const CString folder = folderArg.IsEmpty() ? NativeFolder(GetQvcPathMgr().GetUserPageDir()) : folderArg;
    if (folder.IsEmpty() || m_extension.IsEmpty())
        return;
    const std::string ending = "." + std::string(m_extension.GetString());
    std::error_code ec;
    fs::directory_iterator it(folder.GetString(), ec);
    if (ec)
        return;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name == "." || name == "..")
            continue;
        std::error_code ec2;
        const bool isFolder = entry.is_directory(ec2);
        if (!isFolder && !(name.size() > ending.size() && EndsWithNoCase(name, ending)))
            continue;
        auto node = std::make_unique<Node>();
        node->kind = 1;
        node->name = isFolder ? name.c_str() : name.substr(0, name.size() - ending.size()).c_str();
        node->path = entry.path().string().c_str();
        HTREEITEM item = m_folders.InsertItem(node->name, parentItem, TVI_LAST);
        if (!item)
            continue;
        Node* raw = node.get();
        m_folders.SetItemData(item, reinterpret_cast<DWORD_PTR>(raw));
        parent.children.push_back(std::move(node));
        if (isFolder) {
            BuildTree(raw->path, item, *raw);
            // Folders without page files, directly or below, are left out.
            if (!m_folders.ItemHasChildren(item)) {
                m_folders.DeleteItem(item);
                parent.children.pop_back();
            }
        }
    }
}

void CCommonPageDlg::UpdateButtons()
{
    HTREEITEM selected = m_list.GetSelectedItem();
    ::EnableWindow(::GetDlgItem(m_hWnd, kCommonPageAdd), m_folders.GetSelectedItem() != nullptr);
    ::EnableWindow(::GetDlgItem(m_hWnd, kCommonPageUp), selected && m_list.GetPrevSiblingItem(selected));
    ::EnableWindow(::GetDlgItem(m_hWnd, kCommonPageDown), selected && m_list.GetNextSiblingItem(selected));
    ::EnableWindow(::GetDlgItem(m_hWnd, kCommonPageRename), selected != nullptr);
    ::EnableWindow(::GetDlgItem(m_hWnd, kCommonPageRemove), selected != nullptr);
}

void CCommonPageDlg::AddSelectedPage()
{
    if (m_list.GetCount() >= static_cast<UINT>(kMaxCommonPages)) {
        ShowMessageId(this, kStrListFull, MB_ICONEXCLAMATION);
        UpdateButtons();
        return;
    }
    HTREEITEM item = m_folders.GetSelectedItem();
    if (!item || m_folders.ItemHasChildren(item) || GetQvcPathMgr().GetUserPageDir().IsEmpty() ||
        m_extension.IsEmpty())
        return;
    const auto* node = reinterpret_cast<const Node*>(m_folders.GetItemData(item));
    if (!node)
        return;
    m_paths.Add(node->path);
    const CString name = UniqueName(BaseNameOf(node->path), m_names);
    m_names.Add(name);
    m_nameMap[name] = node->path;
    m_list.InsertItem(name, 0, 0);
    UpdateButtons();
}

void CCommonPageDlg::RemoveSelected()
{
    HTREEITEM item = m_list.GetSelectedItem();
    if (!item)
        return;
    const CString text = m_list.GetItemText(item);
    m_list.DeleteItem(item);
    for (int i = 0; i < m_names.GetSize(); ++i)
        if (m_names[i].CompareNoCase(text) == 0) {
            m_names.RemoveAt(i);
            break;
        }
    UpdateButtons();
}

void CCommonPageDlg::MoveSelected(bool up)
{
    HTREEITEM item = m_list.GetSelectedItem();
    HTREEITEM other = item ? (up ? m_list.GetPrevSiblingItem(item) : m_list.GetNextSiblingItem(item)) : nullptr;
    if (!other)
        return;
    const CString a = m_list.GetItemText(item), b = m_list.GetItemText(other);
    m_list.SetItemText(item, b);
    m_list.SetItemText(other, a);
    m_list.SelectItem(other);
    UpdateButtons();
}

void CCommonPageDlg::RenameSelected()
{
    HTREEITEM item = m_list.GetSelectedItem();
    if (!item)
        return;
    m_oldName = m_list.GetItemText(item);
    StartEdit(item);
}

void CCommonPageDlg::StartEdit(HTREEITEM item)
{
    CRect text, client;
    if (!m_list.GetItemRect(item, &text, TRUE))
        return;
    m_list.GetClientRect(&client);
    CRect rc(text.left - 2, text.top - 1, client.right - 2, text.bottom + 1);
    if (!m_edit.m_hWnd &&
        !m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rc, &m_list, kEditId))
        return;
    m_edit.MoveWindow(&rc);
    m_edit.SetFont(m_list.GetFont());
    m_editItem = item;
    m_edit.SetWindowText(m_list.GetItemText(item));
    m_edit.SetSel(0, -1);
    m_edit.SetFocus();
}

void CCommonPageDlg::CloseEdit()
{
    if (m_edit.m_hWnd)
        m_edit.DestroyWindow();
    m_editItem = nullptr;
    m_list.SetFocus();
}

BOOL CCommonPageDlg::EndRename(const CString* text)
{
    HTREEITEM item = m_editItem;
    if (!text || !item) {
        CloseEdit();
        return TRUE;
    }
    CString name = *text;
    name.Trim();
    if (name.IsEmpty()) {
        ShowMessageId(this, kStrNameEmpty, MB_ICONEXCLAMATION);
        StartEdit(item);
        return FALSE;
    }
    if (!CCheckFileName::IsValidName(this, name, 1)) {
        StartEdit(item);
        return FALSE;
    }
    for (HTREEITEM i = m_list.GetRootItem(); i; i = m_list.GetNextSiblingItem(i))
        if (m_list.GetItemText(i).CompareNoCase(name) == 0) {
            ShowMessageId(this, kStrNameTaken, MB_ICONEXCLAMATION);
            StartEdit(item);
            return FALSE;
        }
    auto old = m_nameMap.find(m_oldName);
    m_nameMap[name] = old != m_nameMap.end() ? old->second : CString();
    // The entry keeps its place among the names, so that later additions
    // and removals see its new name.
    for (int i = 0; i < m_names.GetSize(); ++i)
        if (m_names[i].CompareNoCase(m_oldName) == 0) {
            m_names[i] = name;
            break;
        }
    m_list.SetItemText(item, name);
    CloseEdit();
    return TRUE;
}

void CCommonPageDlg::OnOK()
{
    // A name being edited is taken first; a refused one keeps the dialog.
    if (IsRenaming()) {
        CString text;
        m_edit.GetWindowText(text);
        if (!EndRename(&text))
            return;
    }
    m_resultNames.RemoveAll();
    int index = 0;
    for (HTREEITEM item = m_list.GetRootItem(); item && index < kMaxCommonPages;
         item = m_list.GetNextSiblingItem(item), ++index) {
        const CString text = m_list.GetItemText(item);
        m_resultNames.Add(text);
        for (const auto& [key, path] : m_nameMap)
            if (key.CompareNoCase(text) == 0) {
                if (index >= m_paths.GetSize())
                    m_paths.SetSize(index + 1);
                m_paths[index] = path;
                break;
            }
    }
    EndDialog(IDOK);
}

BOOL CCommonPageDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (id == kEditId && HIWORD(wParam) == EN_KILLFOCUS && m_edit.m_hWnd && ::IsWindowVisible(m_edit.m_hWnd)) {
        return TRUE;   // the edit stays until Enter or Esc
    }
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (id) {
        case kCommonPageAdd: AddSelectedPage(); return TRUE;
        case kCommonPageRemove: RemoveSelected(); return TRUE;
        case kCommonPageUp: MoveSelected(true); return TRUE;
        case kCommonPageDown: MoveSelected(false); return TRUE;
        case kCommonPageRename: RenameSelected(); return TRUE;
        default: break;
        }
    }
    return CXTResizeDialog::OnCommand(wParam, lParam);
}

void CCommonPageDlg::OnListClick()
{
    CPoint pt;
    ::GetCursorPos(&pt);
    m_list.ScreenToClient(&pt);
    UINT flags = 0;
    HTREEITEM hit = m_list.HitTest(pt, &flags);
    if (hit && (flags & TVHT_ONITEM)) {
        m_list.SelectItem(hit);
        m_clicked = hit;
    } else {
        m_list.SelectItem(nullptr);
        m_clicked = nullptr;
    }
    UpdateButtons();
}

void CCommonPageDlg::OnFolderDoubleClick()
{
    CPoint pt;
    ::GetCursorPos(&pt);
    m_folders.ScreenToClient(&pt);
    UINT flags = 0;
    HTREEITEM hit = m_folders.HitTest(pt, &flags);
    if (hit && (flags & TVHT_ONITEM)) {
        m_folders.SelectItem(hit);
        AddSelectedPage();
    }
}

BOOL CCommonPageDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == static_cast<UINT_PTR>(kCommonPageList)) {
        if (header->code == NM_CLICK) {
            OnListClick();
            return TRUE;
        }
        if (header->code == TVN_SELCHANGED) {
            UpdateButtons();
            return TRUE;
        }
    }
    if (header && header->idFrom == static_cast<UINT_PTR>(kCommonPageFolders)) {
        if (header->code == NM_DBLCLK) {
            OnFolderDoubleClick();
            return TRUE;
        }
        if (header->code == TVN_SELCHANGED) {
            UpdateButtons();
            return TRUE;
        }
    }
    return CXTResizeDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CCommonPageDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Esc end or cancel the name being edited, not the dialog.
    if (IsRenaming() && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        if (pMsg->wParam == VK_ESCAPE) {
            EndRename(nullptr);
        } else {
            CString text;
            m_edit.GetWindowText(text);
            EndRename(&text);
        }
        return TRUE;
    }
    return CXTResizeDialog::PreTranslateMessage(pMsg);
}
