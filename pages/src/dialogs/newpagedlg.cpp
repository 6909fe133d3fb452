// The layout folder list and the new-page dialog.
#include "pages/dialogs/newpagedlg.h"

#include "pages/view/pagedocument.h"
#include "common/base/qvcpathmgr.h"
#include "win32/app.h"
#include "win32/files.h"

#include <algorithm>

namespace {

// Offers the built-in layouts in a list and hands the chosen one to the code that creates a page.
// The rows come from string resources, not from a folder listing, so a row's path is the whole
// resource text and its name the part before the first dot. List events travel through the static
// ListNotify to OnListNotify, which either refreshes the buttons or accepts the choice; accepting
// runs DoDataExchange, the one place where the choice is stored. The layout and the window size
// live in file-level variables, so the next dialog of the same process starts from them.
constexpr UINT kStrNameColumn = 47330;
constexpr UINT kStrLayoutExtension = 36033;
// Longer texts are cut before path and name are derived, so both come from the same shortened
// string.
constexpr int kMaxLayoutText = 1023;

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Trailing slashes are trimmed after conversion, but a lone "/" survives because of the size test:
// "/a/b//" gives "/a/b" and "/" stays "/". An empty path skips the conversion.
CString NativeFolder(const CString& windowsForm)
{
    if (windowsForm.IsEmpty())
        return windowsForm;
    std::string native = win32::NativePath(windowsForm.GetString());
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    return CString(native.c_str());
}

// Remembered for the life of the process.
CString g_lastLayout;
// Zero in either dimension means nothing is remembered, and the dialog keeps its template size.
CSize g_newPageSize{0, 0};

} // namespace

// ------------------------------------------------------------------ layout list

CLayoutFolderListCtrl::CLayoutFolderListCtrl() : m_hResource(AfxGetResourceHandle()) {}

CLayoutFolderListCtrl::~CLayoutFolderListCtrl() = default;

// Cuts at the first dot, not the last: "Two.Col.x" shows as "Two", and text without a dot is shown
// whole.
CString CLayoutFolderListCtrl::DisplayNameOf(const CString& text)
{
    const int dot = text.Find('.');
    return dot < 0 ? text : text.Left(dot);
}

// Only kPreview is answered here, and only for that code is param read as a FolderPreviewParam. A
// null param, an index without an item, or a folder returns FALSE with nothing drawn.
LRESULT CLayoutFolderListCtrl::SendNotify(UINT code, LPARAM param)
{
    if (code != kPreview)
        return CQVFolderListCtrl::SendNotify(code, param);
    const auto* preview = reinterpret_cast<const FolderPreviewParam*>(param);
    if (!preview)
        return FALSE;
    FolderItemInfo info;
    if (!GetItemInfo(preview->index, info) || info.folder)
        return FALSE;
    // The path field means different things by mode: a file to open in folder mode, otherwise a
    // key for the layout store.
    if (m_nMode == kFolderMode)
        return IPageDocument::DrawLayoutFile(info.path, preview->hdc, preview->left, preview->top, preview->right,
                                      preview->bottom);
    return IPageDocument::DrawLayoutFromStore(info.path, preview->hdc, preview->left, preview->top, preview->right,
                                       preview->bottom);
}

BOOL CLayoutFolderListCtrl::Refresh(int focusIndex)
{
    if (m_nMode == kBuiltInMode)
        return RefreshBuiltIn(focusIndex);
    return CQVFolderListCtrl::Refresh(focusIndex);
}

BOOL CLayoutFolderListCtrl::RefreshBuiltIn(int focusIndex)
{
    // The root's contents are not read here, yet without a root or a window the refresh is
    // refused.
    if (!HasRoot() || !m_hWnd)
        return FALSE;
    const bool focused = ::GetFocus() == m_hWnd;
    // The layout selected before keeps its place when it is still listed.
    FolderItemInfo selected;
    // Copied before the rows are deleted, because the old index would no longer identify the
    // layout afterwards.
    const bool hadSelection = GetItemInfo(GetSelectedIndex(), selected) == TRUE;
    DeleteRecordItems();
    std::vector<FolderItemInfo> records;
    // The names come from the program's string tables (its one resource
    // module, m_hResource).
    for (UINT id = kStrBuiltInLayoutFirst; id <= kStrBuiltInLayoutLast; ++id) {
        CString text;
        // Ids without text are skipped, so gaps in the id range leave no blank rows.
        if (!text.LoadString(id) || text.IsEmpty())
            continue;
        if (text.GetLength() > kMaxLayoutText)
            text = text.Left(kMaxLayoutText);
        FolderItemInfo record;
        // The full text is the key that GetSpecifiedIndex and the preview use; the shortened name
        // is for display.
        record.path = text;
        record.name = DisplayNameOf(text);
        record.folder = FALSE;
        record.image = -1;
        record.value = 0;
        records.push_back(record);
    }
    CRect client;
    GetClientRect(&client);
    // Style 4 starts at 120 pixels and is resized after filling. Other styles span the client area
    // less 4 pixels but stay at 120 or more: a width of 300 gives 296, a width of 100 gives 120.
    const int style = GetDispStyle();
    if (style == 4)
        InsertColumn(0, LoadText(kStrNameColumn), LVCFMT_LEFT, 120);
    else
        InsertColumn(0, LoadText(kStrNameColumn), LVCFMT_LEFT, std::max<int>(120, client.Width() - 4));
    for (const FolderItemInfo& record : records)
        AppendRecordItem(record);
    if (style == 4)
        SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
    if (style == 3)
        InitUserImageList();
    else
        InitSystemImageList();
    const int count = GetItemCount();
    if (focused && count > 0) {
        // The old layout wins if it is still listed; otherwise focusIndex is clamped, so with 5
        // rows -1 becomes 0 and 9 becomes 4. The count test above matters, since std::clamp needs
        // an upper bound not below the lower one.
        const int again = hadSelection ? GetSpecifiedIndex(selected.path) : -1;
        SetFocusIndex(again >= 0 ? again : std::clamp(focusIndex, 0, count - 1));
    }
    ChangeCaption();
    // Sent last, because the dialog answers by reading the selection, which must be settled by
    // then.
    SendNotify(kContentChanged, 0);
    return TRUE;
}

// ------------------------------------------------------------------ new page

CNewPageDlg::CNewPageDlg(CWnd* parent) : CXTResizeDialog(kNewPageDialog, parent) {}

CNewPageDlg::~CNewPageDlg() = default;

void CNewPageDlg::ForgetRemembered()
{
    g_lastLayout.Empty();
    g_newPageSize = CSize(0, 0);
}

const CString& CNewPageDlg::RememberedLayout() { return g_lastLayout; }

// The list calls back through a plain function with a window pointer, so the dialog is recovered
// by cast. An owner of another class yields 0, the same answer as an unhandled code.
LRESULT CNewPageDlg::ListNotify(UINT code, LPARAM param, CWnd* owner)
{
    auto* dialog = dynamic_cast<CNewPageDlg*>(owner);
    return dialog ? dialog->OnListNotify(code, param) : 0;
}

BOOL CNewPageDlg::OnInitDialog()
{
    CXTResizeDialog::OnInitDialog();
    m_strNote = LoadText(kStrNewPageNote);
    SetDlgItemText(kNewPageNote, m_strNote);
    for (int id = 1101; id <= 1107; ++id)
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, kNewPageNoDefault), SW_HIDE);
    m_list = std::make_unique<CLayoutFolderListCtrl>();
    // Without the list control the dialog cancels itself. Resetting m_list lets the other methods
    // detect this through their null tests.
    if (!m_list->SubclassDlgItem(1225, this)) {
        m_list.reset();
        EndDialog(IDCANCEL);
        return FALSE;
    }
    m_list->SetResourceModule(AfxGetResourceHandle());
    m_list->ClearCB();
    m_list->SetNotifyProc(&CNewPageDlg::ListNotify, this);

    // The anchors are set before the remembered size is applied, so the controls follow that
    // resize as well.
    SetResize(IDOK, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    SetResize(IDCANCEL, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    SetResize(kNewPageNote, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
    SetResize(1225, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
    if (g_newPageSize.cx > 0 && g_newPageSize.cy > 0) {
        SetWindowPos(nullptr, 0, 0, g_newPageSize.cx, g_newPageSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CenterWindow();
    }
    // The rows must be present before GetSpecifiedIndex can look for the remembered layout.
    ShowLayouts();
    const int remembered = g_lastLayout.IsEmpty() ? -1 : m_list->GetSpecifiedIndex(g_lastLayout);
    if (remembered >= 0) {
        m_list->SetItemState(remembered, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list->EnsureVisible(remembered, FALSE);
    } else {
        g_lastLayout.Empty();
    }
    ShowLayouts();
    for (int id = 1101; id <= 1104; ++id)
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    UpdateButtons();
    // FALSE keeps the focus that ShowLayouts gave to the list.
    return FALSE;
}

void CNewPageDlg::ShowLayouts()
{
    if (!m_list)
        return;
    m_list->SetFocus();
    // Must precede Show, since Refresh picks its source by the mode.
    m_list->SetMode(CLayoutFolderListCtrl::kBuiltInMode);
    m_list->SetOp(0);
    m_list->SetSortStyle(1);
    m_list->SetDispStyle(3);
    // Serves as both root and start folder; RefreshBuiltIn needs a root to be set even though it
    // lists strings.
    const CString folder = NativeFolder(GetQvcPathMgr().GetSystemLayoutDir());
    m_list->Show(folder, folder, LoadText(kStrLayoutExtension), 0, "");
}

LRESULT CNewPageDlg::OnListNotify(UINT code, LPARAM)
{
    switch (code) {
    case CQVFolderListCtrl::kSelChanged:   // this list's selection change
    case CQVFolderListCtrl::kFolderChanged:
    case 4:
    case CQVFolderListCtrl::kContentChanged:
        UpdateButtons();
        return 1;
    case CQVFolderListCtrl::kActivated:
        // Activating a row takes the same path as the OK button, including the check in
        // DoDataExchange.
        OnOK();
        return 1;
    default:
        return 0;
    }
}

// The path argument may be null when only the answer matters, and it is left untouched on FALSE.
BOOL CNewPageDlg::SelectionIsLayout(CString* path) const
{
    CString itemPath, name;
    BOOL folder = FALSE;
    if (!m_list || !m_list->GetCurSelInfo(itemPath, name, folder) || folder)
        return FALSE;
    if (path)
        *path = itemPath;
    return TRUE;
}

void CNewPageDlg::UpdateButtons()
{
    const BOOL layout = SelectionIsLayout(nullptr);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), layout);
    // Enter does nothing while no layout is chosen.
    SendMessage(DM_SETDEFID, layout ? IDOK : kNewPageNoDefault, 0);
}

void CNewPageDlg::DoDataExchange(CDataExchange* pDX)
{
    CXTResizeDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    CString path;
    // Fail throws, so the lines below run only for a real layout and the dialog stays open
    // otherwise.
    if (!SelectionIsLayout(&path))
        pDX->Fail();
    m_strLayout = path;
    // Written only on acceptance; cancelling leaves the earlier remembered layout in place.
    g_lastLayout = path;
}

void CNewPageDlg::OnOK() { CXTResizeDialog::OnOK(); }

LRESULT CNewPageDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Measured before the base class handles the message, while the window still has its
    // rectangle.
    if (message == WM_DESTROY) {
        CRect rc;
        GetWindowRect(&rc);
        g_newPageSize = CSize(rc.Width(), rc.Height());
    }
    const LRESULT result = CXTResizeDialog::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE)
        Invalidate();
    return result;
}
