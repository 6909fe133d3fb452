// The page file dialogs: the shared frame (folder list, folder buttons,
// display-style drop-down, remembered size), the open-page dialog and the
// organise-favourites dialog.
#include "pages/dialogs/pagefiledlg.h"

#include "common/base/qvcpathmgr.h"
#include "common/base/regservices.h"
#include "dizi/qvfolderlistctrl.h"
#include "dizi/qviconbutton.h"
#include "kit/xtpcommandbars.h"
#include "pages/dialogs/pagenumberdlg.h"
#include "win32/files.h"
#include "win32/gdi.h"
#include "win32/menu.h"

#include <cctype>

namespace {

// Runs two dialogs over one frame that owns a folder list, four folder buttons and a display-style
// button. The frame's OnInitDialog attaches the controls, calls the derived OnInitFrame, restores
// the size and then fills the list, asking the derived class for root, start folder and extension.
// Button clicks enter through OnCommand and act on the list, while the list reports back through
// the static ListNotify to the derived OnListNotify, and both routes end in UpdateButtons. The
// display style is kept in the user registry and shared by both dialogs, whereas sizes and the
// last page folder last only as long as the process.
constexpr char kSettingsSection[] = "Settings";
constexpr char kDisplayStyleEntry[] = "DisplayStyle";
constexpr UINT kFolderButtonsBitmap = 51;
constexpr int kDropArrowWidth = 12;

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The folder list's own display style for a stored one.
int ListStyleOf(int displayStyle) { return displayStyle == 1 ? 4 : 1; }

// Taking the getter as a member pointer lets one conversion serve both the page and the favourites
// directory. Trimming the trailing slashes matters for IsFolderUnderRoot, which compares lengths
// and characters: a root ending in "/" would be longer than the same folder written without it.
CString FolderOf(CString (CQvcPathMgr::*getter)() const)
{
    const CString windowsForm = (GetQvcPathMgr().*getter)();
    if (windowsForm.IsEmpty())
        return windowsForm;
    std::string native = win32::NativePath(windowsForm.GetString());
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    return CString(native.c_str());
}

// Remembered state of the process.
CSize g_openPageSize{0, 0};
CSize g_favoriteSize{0, 0};
// Set only when a page is accepted, and checked against the current root before it is used again.
CString g_openPageFolder;

} // namespace

// ------------------------------------------------------------------ drop button

// An icon button with a small down arrow at its right edge.
class CDropIconButton : public CQVIconButton {
public:
    CDropIconButton() = default;

protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        Draw(dc.GetSafeHdc(), r);
        // Created for each paint so that it has the current window-text colour. It has to be
        // selected out of the device context before it is deleted, because GDI does not free a pen
        // that is still in use.
        HPEN pen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWTEXT));
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), pen);
        // The arrow is centred in the rightmost 12 pixels: a 40 by 20 button puts the tip at x 34,
        // y 10. The three lines above it, at y 9, 8 and 7, are 3, 5 and 7 pixels wide, since
        // LineTo leaves out its end point.
        const int apexX = r.right - kDropArrowWidth / 2;
        const int apexY = r.top + r.Height() / 2;
        ::SetPixel(dc.GetSafeHdc(), apexX, apexY, ::GetSysColor(COLOR_WINDOWTEXT));
        for (int i = 0; i < 3; ++i) {
            ::MoveToEx(dc.GetSafeHdc(), apexX - i - 1, apexY - i - 1, nullptr);
            ::LineTo(dc.GetSafeHdc(), apexX + i + 2, apexY - i - 1);
        }
        ::SelectObject(dc.GetSafeHdc(), old);
        ::DeleteObject(pen);
    }
    // UpdateWindow repaints at once, arrow included, whereas the focus and colour handlers leave
    // the repaint to the next WM_PAINT.
    void OnMouseMove(UINT flags, CPoint point)
    {
        CQVIconButton::OnMouseMove(flags, point);
        Invalidate();
        UpdateWindow();
    }
    void OnSetFocus(CWnd* old)
    {
        CQVIconButton::OnSetFocus(old);
        Invalidate();
    }
    // New system colours: the arrow takes the new window-text colour.
    void OnSysColorChange()
    {
        CQVIconButton::OnSysColorChange();
        Invalidate();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDropIconButton, CQVIconButton)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_SETFOCUS()
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

// ------------------------------------------------------------------ settings

int GetPageFileDisplayStyle()
{
    // A missing entry and any stored value other than 1 both read as style 0, so callers see just
    // 0 or 1.
    DWORD value = 0;
    if (!ReadUserRegDword(kDisplayStyleEntry, &value, kSettingsSection))
        return 0;
    return value == 1 ? 1 : 0;
}

// Applies the same rule as the reader: whatever is not 1 is stored as 0.
BOOL SetPageFileDisplayStyle(int style)
{
    return WriteUserRegDword(kDisplayStyleEntry, style == 1 ? 1u : 0u, kSettingsSection);
}

BOOL IsFolderUnderRoot(const CString& folder, const CString& root)
{
    // An empty root would match every folder, so it is refused. The length test also keeps
    // folder[i] within the string in the loop below.
    if (root.IsEmpty() || folder.GetLength() < root.GetLength())
        return FALSE;
    // Letter case is ignored. The cast to unsigned char is needed because std::tolower is
    // undefined for negative values, which bytes above 127 would give where char is signed.
    for (int i = 0; i < root.GetLength(); ++i)
        if (std::tolower(static_cast<unsigned char>(folder[i])) != std::tolower(static_cast<unsigned char>(root[i])))
            return FALSE;
    return TRUE;
}

// ------------------------------------------------------------------ frame

CPageFileDlgBase::CPageFileDlgBase(UINT templateId, int styleButton, CWnd* parent)
    : CXTResizeDialog(templateId, parent), m_nStyleButton(styleButton)
{
}

CPageFileDlgBase::~CPageFileDlgBase() = default;

std::unique_ptr<CQVFolderListCtrl> CPageFileDlgBase::CreateFolderList() { return std::make_unique<CQVFolderListCtrl>(); }

// Turns the list's plain callback into a call on the dialog object, so the derived OnListNotify
// decides. An owner that is not one of these dialogs gets 0.
LRESULT CPageFileDlgBase::ListNotify(UINT code, LPARAM param, CWnd* owner)
{
    auto* dialog = dynamic_cast<CPageFileDlgBase*>(owner);
    return dialog ? dialog->OnListNotify(code, param) : 0;
}

BOOL CPageFileDlgBase::OnInitDialog()
{
    CXTResizeDialog::OnInitDialog();
    m_list = CreateFolderList();
    // Without its list the dialog cancels itself and returns before any other control is attached.
    // Later methods test m_list for that reason.
    if (!m_list || !m_list->SubclassDlgItem(kPageFileList, this)) {
        m_list.reset();
        EndDialog(IDCANCEL);
        return FALSE;
    }
    // The four ids must run on from kPageFileUp without a gap. A control that cannot be attached
    // leaves an empty slot, which SetButtonImages skips.
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = std::make_unique<CQVIconButton>();
        if (!m_buttons[i]->SubclassDlgItem(static_cast<UINT>(kPageFileUp + i), this))
            m_buttons[i].reset();
    }
    m_styleButton = std::make_unique<CDropIconButton>();
    if (!m_styleButton->SubclassDlgItem(static_cast<UINT>(m_nStyleButton), this))
        m_styleButton.reset();
    // The derived class gets its turn after the controls are attached but before the size is
    // restored, so anchors it adds here also follow that resize.
    OnInitFrame();
    m_list->ClearCB();
    m_list->SetNotifyProc(&CPageFileDlgBase::ListNotify, this);
    GetWindowText(m_strTitle);
    SetButtonImages();

    SetResize(IDOK, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    SetResize(IDCANCEL, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    for (int id = kPageFileUp; id <= kPageFileRename; ++id)
        SetResize(static_cast<UINT>(id), SZ_TOP_RIGHT, SZ_TOP_RIGHT);
    SetResize(static_cast<UINT>(m_nStyleButton), SZ_TOP_RIGHT, SZ_TOP_RIGHT);
    SetResize(kPageFileList, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
    // The note is optional in the template, so its anchor is set only when the control exists.
    if (Item(kOpenPageNote))
        SetResize(kOpenPageNote, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
    // Each derived dialog supplies its own variable. A zero width or height means no earlier run
    // has stored a size, and the template size stays.
    const CSize remembered = RememberedSize();
    if (remembered.cx > 0 && remembered.cy > 0) {
        SetWindowPos(nullptr, 0, 0, remembered.cx, remembered.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CenterWindow();
    }
    // Loaded before ShowFolder, which passes it to the list.
    m_nDisplayStyle = GetPageFileDisplayStyle();
    ShowFolder();
    UpdateButtons();
    return TRUE;
}

void CPageFileDlgBase::SetButtonImages()
{
    // One strip of 16 x 16 cells: up, delete, new folder, rename, style.
    for (int i = 0; i < 4; ++i)
        if (m_buttons[i]) {
            m_buttons[i]->SetBitmap(kFolderButtonsBitmap, 16, 16, i, RGB(192, 192, 192));
            m_buttons[i]->SetDisplayStyle(2);
        }
    if (m_styleButton) {
        m_styleButton->SetBitmap(kFolderButtonsBitmap, 16, 16, 4, RGB(192, 192, 192));
        m_styleButton->SetDisplayStyle(2);
    }
}

// Operation, sort order and style are set first and Show comes last, so the list is filled with
// them already in force. The folders and extension come from the derived class.
void CPageFileDlgBase::ShowFolder()
{
    if (!m_list)
        return;
    m_list->SetOp(255);
    m_list->SetSortStyle(1);
    m_list->SetDispStyle(ListStyleOf(m_nDisplayStyle));
    m_list->Show(GetRoot(), GetStartFolder(), GetExtension(), 1, m_strTitle);
}

// Changes the open list and stores the value straight away, so the choice holds even if the dialog
// is then cancelled, and the other dialog picks it up when it opens.
void CPageFileDlgBase::SetDisplayStyle(int style)
{
    m_nDisplayStyle = style == 1 ? 1 : 0;
    if (m_list)
        m_list->SetDispStyle(ListStyleOf(m_nDisplayStyle));
    SetPageFileDisplayStyle(m_nDisplayStyle);
}

void CPageFileDlgBase::ShowStyleMenu()
{
    CMenu menu;
    CMenu* popup = nullptr;
    // The submenu belongs to menu, so it is only usable until DestroyMenu, which therefore waits
    // until tracking has ended.
    if (menu.LoadMenu(kDisplayStyleMenu))
        popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    popup->CheckMenuItem(kCmdDisplayNames, MF_BYCOMMAND | (m_nDisplayStyle == 0 ? MF_CHECKED : MF_UNCHECKED));
    popup->CheckMenuItem(kCmdDisplayDetails, MF_BYCOMMAND | (m_nDisplayStyle == 1 ? MF_CHECKED : MF_UNCHECKED));
    CRect rc;
    ::GetWindowRect(Item(m_nStyleButton), &rc);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command. Dismissing
    // the menu returns 0, which matches neither id and leaves the style alone.
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                                        rc.left, rc.bottom, this);
    menu.DestroyMenu();
    if (chosen == kCmdDisplayNames)
        SetDisplayStyle(0);
    else if (chosen == kCmdDisplayDetails)
        SetDisplayStyle(1);
}

void CPageFileDlgBase::DeleteSelected()
{
    if (!m_list)
        return;
    const int index = m_list->GetSelectedIndex();
    if (index < 0)
        return;
    m_list->DoDeleteItem(index);
    // Stated here because not every UpdateButtons does it: the one in COrganizeFavoriteDlg enables
    // OK but does not disable it.
    if (m_list->GetItemCount() == 0)
        ::EnableWindow(Item(IDOK), FALSE);
    UpdateButtons();
}

// TRUE means the click was used up by moving into a folder, so both OnOK methods return and stay
// open. No selection or a selected file gives FALSE, and the caller goes on.
BOOL CPageFileDlgBase::EnterSelectedFolder()
{
    CString path, name;
    BOOL folder = FALSE;
    if (!m_list || !m_list->GetCurSelInfo(path, name, folder) || !folder)
        return FALSE;
    m_list->SetFocus();
    m_list->MoveTo(name);
    UpdateButtons();
    return TRUE;
}

BOOL CPageFileDlgBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // With no list attached, all commands fall through to the base class, so Cancel still works.
    if (HIWORD(wParam) == BN_CLICKED && m_list) {
        const int id = LOWORD(wParam);
        const int selected = m_list->GetSelectedIndex();
        // Compared outside the switch because the style button's id is a member set by the
        // constructor, not a constant that could be a case label.
        if (id == m_nStyleButton) {
            ShowStyleMenu();
            return TRUE;
        }
        switch (id) {
        case kPageFileUp:
            if (m_list->CanMoveUp())
                m_list->MoveUp();
            UpdateButtons();
            return TRUE;
        case kPageFileDelete:
            DeleteSelected();
            return TRUE;
        case kPageFileNewFolder:
            m_list->DoUINewFolder(nullptr);
            UpdateButtons();
            return TRUE;
        case kPageFileRename:
            if (selected >= 0)
                m_list->DoUIRenameItem(selected);
            UpdateButtons();
            return TRUE;
        default:
            break;
        }
    }
    return CXTResizeDialog::OnCommand(wParam, lParam);
}

LRESULT CPageFileDlgBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        CRect rc;
        GetWindowRect(&rc);
        // Assigns through the returned reference into the derived dialog's variable. This has to
        // happen before the base class handles WM_DESTROY.
        RememberedSize() = CSize(rc.Width(), rc.Height());
    }
    const LRESULT result = CXTResizeDialog::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE)
        Invalidate();
    return result;
}

// ------------------------------------------------------------------ open page

COpenPageDlg::COpenPageDlg(CWnd* parent, int option)
    : CPageFileDlgBase(kOpenPageDialog, kOpenPageStyleButton, parent), m_nOption(option)
{
}

COpenPageDlg::~COpenPageDlg() = default;

void COpenPageDlg::ForgetFolder()
{
    g_openPageFolder.Empty();
    g_openPageSize = CSize(0, 0);
}

// The reference is to a file-level variable, not to a member, so a const method can hand out
// something the frame may write to.
CSize& COpenPageDlg::RememberedSize() const { return g_openPageSize; }

CString COpenPageDlg::GetRoot() const { return FolderOf(&CQvcPathMgr::GetUserPageDir); }

// The remembered folder counts only while it passes the test against the present root. If the page
// directory has changed since, the dialog starts at the new root.
CString COpenPageDlg::GetStartFolder() const
{
    const CString root = GetRoot();
    return !g_openPageFolder.IsEmpty() && IsFolderUnderRoot(g_openPageFolder, root) ? g_openPageFolder : root;
}

CString COpenPageDlg::GetExtension() const { return LoadText(36031); }

void COpenPageDlg::OnInitFrame()
{
    ::SetDlgItemText(m_hWnd, kOpenPageNote, LoadText(47701));
    // Hides three placeholder controls, skipping any that are absent and the style button if its
    // id falls in that range.
    for (int id = kPageFilePlaceFirst; id < kPageFilePlaceFirst + 3; ++id)
        if (HWND place = Item(id); place && id != kOpenPageStyleButton)
            ::ShowWindow(place, SW_HIDE);
}

BOOL COpenPageDlg::OnInitDialog()
{
    // The frame may have failed and dropped the list, hence the test before the focus is set.
    CPageFileDlgBase::OnInitDialog();
    if (m_list)
        m_list->SetFocus();
    // FALSE keeps the focus on the list.
    return FALSE;
}

LRESULT COpenPageDlg::OnListNotify(UINT code, LPARAM)
{
    switch (code) {
    case CQVFolderListCtrl::kSelChanged:
    case CQVFolderListCtrl::kFolderChanged:
    case 4:
        UpdateButtons();
        return 1;
    case CQVFolderListCtrl::kActivated:
        OnOK();
        return 1;
    case CQVFolderListCtrl::kContentChanged:
        UpdateButtons();
        if (m_list && m_list->GetItemCount() == 0)
            ::EnableWindow(Item(IDOK), FALSE);
        return 1;
    default:
        return 0;
    }
}

void COpenPageDlg::UpdateButtons()
{
    if (!m_list)
        return;
    const BOOL selected = m_list->GetItemCount() > 0 && m_list->GetSelectedIndex() >= 0;
    ::EnableWindow(Item(kPageFileUp), m_list->CanMoveUp());
    ::EnableWindow(Item(kPageFileDelete), selected);
    ::EnableWindow(Item(kPageFileNewFolder), TRUE);
    ::EnableWindow(Item(kPageFileRename), selected);
    // OK is available for a folder as well as a page, because OnOK then opens the folder instead
    // of closing.
    CString path, name;
    BOOL folder = FALSE;
    ::EnableWindow(Item(IDOK), m_list->GetCurSelInfo(path, name, folder));
}

// A folder is entered and the dialog stays; a page closes it. The current folder is remembered
// only in the second case, so browsing and then cancelling does not change the next start folder.
void COpenPageDlg::OnOK()
{
    if (EnterSelectedFolder())
        return;
    CString path, name;
    BOOL folder = FALSE;
    if (!m_list || !m_list->GetCurSelInfo(path, name, folder) || folder)
        return;
    g_openPageFolder = m_list->GetCurrentFolderName();
    m_strPagePath = path;
    EndDialog(IDOK);
}

// ------------------------------------------------------------------ favourites

COrganizeFavoriteDlg::COrganizeFavoriteDlg(CWnd* parent)
    : CPageFileDlgBase(kOrganizeFavoriteDialog, kFavoriteStyleButton, parent)
{
}

COrganizeFavoriteDlg::~COrganizeFavoriteDlg() = default;

CSize& COrganizeFavoriteDlg::RememberedSize() const { return g_favoriteSize; }

CString COrganizeFavoriteDlg::GetRoot() const { return FolderOf(&CQvcPathMgr::GetUserFavoriteDir); }

CString COrganizeFavoriteDlg::GetExtension() const { return LoadText(36032); }

LRESULT COrganizeFavoriteDlg::OnListNotify(UINT code, LPARAM)
{
    switch (code) {
    case CQVFolderListCtrl::kSelChanged:
    case CQVFolderListCtrl::kFolderChanged:
    case 4:
    case CQVFolderListCtrl::kContentChanged:
        UpdateButtons();
        return 1;
    // Reported as handled without calling OnOK, so activating an entry does not close this dialog.
    case CQVFolderListCtrl::kActivated:
        return 1;
    default:
        return 0;
    }
}

void COrganizeFavoriteDlg::UpdateButtons()
{
    if (!m_list)
        return;
    const BOOL selected = m_list->GetSelectedIndex() >= 0;
    ::EnableWindow(Item(kPageFileUp), m_list->CanMoveUp());
    ::EnableWindow(Item(kPageFileDelete), selected);
    ::EnableWindow(Item(kPageFileNewFolder), TRUE);
    ::EnableWindow(Item(kPageFileRename), selected);
    CString path, name;
    BOOL folder = FALSE;
    // The caption follows what OnOK will do: one text while a folder is selected and would be
    // entered, the other when OK would close the dialog.
    if (m_list->GetCurSelInfo(path, name, folder) && folder) {
        ::EnableWindow(Item(IDOK), TRUE);
        ::SetDlgItemText(m_hWnd, IDOK, LoadText(43700));
    } else {
        ::SetDlgItemText(m_hWnd, IDOK, LoadText(43702));
    }
}

// Nothing is handed back to the caller, since deletes and renames have already been carried out
// through the list.
void COrganizeFavoriteDlg::OnOK()
{
    if (EnterSelectedFolder())
        return;
    EndDialog(IDOK);
}

// The page-number button stays at the bottom-left corner.
void COrganizeFavoriteDlg::OnInitFrame()
{
    if (Item(kFavoritePageNumbers))
        SetResize(kFavoritePageNumbers, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
}

BOOL COrganizeFavoriteDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Handled before the frame sees it. The number dialog stores its own changes, so its result is
    // not needed here.
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kFavoritePageNumbers) {
        CPageNoDlg numbers(nullptr);
        numbers.DoModal();
        return TRUE;
    }
    return CPageFileDlgBase::OnCommand(wParam, lParam);
}
