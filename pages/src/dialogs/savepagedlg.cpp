// The save-page, save-layout and add-favourite dialogs.
#include "pages/dialogs/savepagedlg.h"

#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "common/base/filenames.h"
#include "dizi/qvfolderlistctrl.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvspinbox.h"
#include "pages/dialogs/newpagedlg.h"
#include "common/menu/pagenumbers.h"
#include "qvs/qvsapi.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "zirevu/textutil.h"

#include <algorithm>
#include <functional>

namespace {

constexpr UINT kStrBadName = 35071;
constexpr UINT kStrReplace = 35072;
constexpr UINT kStrNumberTaken = 43507;
constexpr UINT kStrEnterFolder = 43700;
constexpr UINT kStrSavePage = 43701;
constexpr UINT kStrAddFavorite = 43703;
constexpr UINT kStrSavePageNote = 47702;
// The spin box range, its validation and the fallback when no number is free all use these two
// bounds, both inclusive.
constexpr int kFirstUserNumber = 500;
constexpr int kLastUserNumber = 999;
constexpr int kSessionPageNumbersChanged = 13;
constexpr UINT kPlaceBitmap = 52;

CString LoadText(UINT id)
{
    // An id without a string leaves the text empty; there is no error to check for.
    CString text;
    text.LoadString(id);
    return text;
}

// Takes the path manager's getter as a member pointer, so each dialog's GetRoot names only its
// folder. The result is a native path without trailing slashes, or empty if the manager has no
// folder set.
CString FolderOf(CString (CQvcPathMgr::*getter)() const)
{
    const CString windowsForm = (GetQvcPathMgr().*getter)();
    if (windowsForm.IsEmpty())
        return windowsForm;
    std::string native = win32::NativePath(windowsForm.GetString());
    // The size test keeps the root itself: "/data/pages//" becomes "/data/pages", but "/" stays
    // "/".
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    return CString(native.c_str());
}

// Adds a slash only where the folder lacks one, so "/u/a" and "/u/a/" with name "x" and extension
// "ext" both give "/u/a/x.ext". An empty folder gives the relative "x.ext", not a path at the
// root. The extension must come without its dot.
CString JoinPath(const CString& folder, const CString& name, const CString& ext)
{
    CString path = folder;
    if (!path.IsEmpty() && path.Right(1) != "/" && path.Right(1) != "\\")
        path += "/";
    return path + name + "." + ext;
}

CString NameBoxText(HWND dialog)
{
    // One char more than the name box's text limit, for the terminator. The zero fill makes the
    // result empty when nothing can be read.
    char text[kMaxSaveName + 1] = {};
    ::GetDlgItemText(dialog, kSaveNameBox, text, sizeof text);
    return text;
}

BOOL IsEditSystemPageOn()
{
    IAppServices* app = GetAppServices();
    return app && app->GetEditSystemPage() != 0;
}

// Enter on any control of the dialog runs OK.
BOOL EnterRunsOk(CDialog* dialog, MSG* msg)
{
    // Returning TRUE from PreTranslateMessage consumes the key, so the focused control does not
    // see it. Without this, Enter on a focused push button such as Cancel would press that button.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        dialog->SendMessage(WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    return FALSE;
}

// The sunken frame from just outside the place button's top-left corner to
// just outside its right edge and below the folder list.
void PaintPlaceFrame(CWnd* dialog)
{
    HWND place = ::GetDlgItem(dialog->m_hWnd, kSavePlaceButton);
    HWND list = ::GetDlgItem(dialog->m_hWnd, kPageFileList);
    if (!place || !list)
        return;
    CRect button, folder;
    ::GetWindowRect(place, &button);
    ::GetWindowRect(list, &folder);
    dialog->ScreenToClient(&button);
    dialog->ScreenToClient(&folder);
    // A client DC rather than a paint DC, because both OnPaint callers have already run the base
    // class's paint handling. The frame must be redrawn on each paint, since nothing else keeps
    // it.
    CClientDC dc(dialog);
    // With a button at left 10, top 10, right 42 and a list bottom of 200, the frame is (9, 9, 43,
    // 201).
    const CRect frame(button.left - 1, button.top - 1, button.right + 1, folder.bottom + 1);
    dc.Draw3dRect(&frame, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

// The place button of a save dialog: a 32 x 32 cell of the place pictures
// (0 layouts, 3 pages), the picture alone, checked as the place shown.
std::unique_ptr<CQVIconButton> MakePlaceButton(CWnd* dialog, int cell)
{
    auto button = std::make_unique<CQVIconButton>();
    // On failure the caller's m_place stays null. On success the caller must keep the object, as
    // it now handles the control's messages.
    if (!button->SubclassDlgItem(kSavePlaceButton, dialog))
        return nullptr;
    button->SetBitmap(kPlaceBitmap, 32, 32, cell, RGB(192, 192, 192));
    button->SetDisplayStyle(2);
    // A push button keeps no check: the place shown is drawn pressed in.
    button->SendMessage(BM_SETSTATE, TRUE, 0);
    return button;
}

// A file chosen in the list gives its name to the name box.
void TakeSelectedName(CWnd* dialog, CQVFolderListCtrl* list)
{
    CString path, name;
    BOOL folder = FALSE;
    // A folder leaves the typed name alone, so the user can browse into it and still save under
    // that name. Setting the text raises EN_CHANGE, which runs the dialog's UpdateButtons again
    // and enables OK for the new name.
    if (list && list->GetCurSelInfo(path, name, folder) && !folder)
        ::SetDlgItemText(dialog->m_hWnd, kSaveNameBox, name);
}

// What a save dialog does with its folder list's notices: its buttons follow
// the list, and a file chosen gives its name to the name box. 1 when handled.
LRESULT SaveListNotify(CWnd* dialog, CQVFolderListCtrl* list, UINT code, const std::function<void()>& update)
{
    switch (code) {
    case CQVFolderListCtrl::kSelChanged:
    case CQVFolderListCtrl::kFolderChanged:
        update();
        TakeSelectedName(dialog, list);
        return 1;
    case 4:
    case CQVFolderListCtrl::kContentChanged:
        // The contents changed but not necessarily the choice, so the name box keeps what the user
        // typed.
        update();
        return 1;
    case CQVFolderListCtrl::kActivated:
        return 1;
    default:
        return 0;
    }
}

// The buttons of a dialog that saves under a typed name in a folder it
// browses: the list's buttons by the selection; OK enters a chosen folder,
// else (captioned `okText`) saves once a name is typed.
void UpdateSaveButtons(HWND dialog, CQVFolderListCtrl& list, UINT okText)
{
    // An empty list may not offer anything to delete or rename, so both the count and the index
    // are tested.
    const BOOL selected = list.GetItemCount() > 0 && list.GetSelectedIndex() >= 0;
    ::EnableWindow(::GetDlgItem(dialog, kPageFileUp), list.CanMoveUp());
    ::EnableWindow(::GetDlgItem(dialog, kPageFileDelete), selected);
    ::EnableWindow(::GetDlgItem(dialog, kPageFileNewFolder), TRUE);
    ::EnableWindow(::GetDlgItem(dialog, kPageFileRename), selected);
    CString path, name;
    BOOL folder = FALSE;
    // A chosen folder wins over the name box: OK is enabled even with no name, because it will
    // enter the folder. The early return keeps the save caption from replacing this one.
    if (list.GetCurSelInfo(path, name, folder) && folder) {
        ::EnableWindow(::GetDlgItem(dialog, IDOK), TRUE);
        ::SetDlgItemText(dialog, IDOK, LoadText(kStrEnterFolder));
        return;
    }
    ::SetDlgItemText(dialog, IDOK, LoadText(okText));
    ::EnableWindow(::GetDlgItem(dialog, IDOK), !NameBoxText(dialog).IsEmpty());
}

// The remembered sizes and the last page folder live as long as the process and are shared by all
// instances of each dialog. They are not written to disk here.
CSize g_savePageSize{0, 0};
CSize g_saveLayoutSize{0, 0};
CSize g_addFavoriteSize{0, 0};
CString g_savePageFolder;

} // namespace

// Trims the caller's string in place, so the path is later built from the trimmed name. The name
// must pass both checks; on failure the focus goes back to the name box and the caller is expected
// to stop the exchange.
BOOL CheckSaveName(CWnd* dialog, CString& name)
{
    name.Trim();
    HWND box = ::GetDlgItem(dialog->m_hWnd, kSaveNameBox);
    if (!CCheckFileName::IsValidName(dialog, name, 0)) {
        ::SetFocus(box);
        return FALSE;
    }
    if (!IsValidFileName(name)) {
        ShowMessageId(dialog, kStrBadName, MB_ICONEXCLAMATION);
        ::SetFocus(box);
        return FALSE;
    }
    return TRUE;
}

BOOL ConfirmReplace(CWnd* dialog, const CString& path, const CString& name)
{
    // A new file needs no question. For an existing one, only Yes lets the save go on.
    if (!FileExists(path))
        return TRUE;
    CString text;
    // The resource text is used as a format string, so every translation must keep a single string
    // placeholder for the name.
    text.Format(LoadText(kStrReplace).GetString(), name.GetString());
    if (ShowMessageStr(dialog, text, MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
        return TRUE;
    ::SetFocus(::GetDlgItem(dialog->m_hWnd, kSaveNameBox));
    return FALSE;
}

// ------------------------------------------------------------------ save page

BEGIN_MESSAGE_MAP(CSavePageDlg, CPageFileDlgBase)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSavePageDlg::CSavePageDlg(CWnd* parent, const CString& initialPath)
    : CPageFileDlgBase(kSavePageDialog, kSavePageStyleButton, parent), m_strInitial(initialPath)
{
}

// Defaulted here, where CQVIconButton is a complete type, as deleting it through m_place requires.
// The other two destructors follow the same pattern.
CSavePageDlg::~CSavePageDlg() = default;

void CSavePageDlg::ForgetFolder()
{
    // With the folder empty, GetStartFolder falls back to the root; the zero size is the same
    // value the program starts with.
    g_savePageFolder.Empty();
    g_savePageSize = CSize(0, 0);
}

// A reference to the global itself, so a new size stored through it is there for the next dialog.
CSize& CSavePageDlg::RememberedSize() const { return g_savePageSize; }
CString CSavePageDlg::GetRoot() const { return FolderOf(&CQvcPathMgr::GetUserPageDir); }
CString CSavePageDlg::GetExtension() const { return LoadText(36031); }

CString CSavePageDlg::GetStartFolder() const
{
    const CString root = GetRoot();
    // The root is read afresh each time, so a folder remembered under an earlier root is dropped.
    // With "/u/pages/a" remembered and the root now "/v/pages", the dialog starts in "/v/pages".
    return !g_savePageFolder.IsEmpty() && IsFolderUnderRoot(g_savePageFolder, root) ? g_savePageFolder : root;
}

void CSavePageDlg::OnInitFrame()
{
    ::SetDlgItemText(m_hWnd, kSavePageNote, LoadText(kStrSavePageNote));
    m_place = MakePlaceButton(this, 3);
    // The place button is hidden but not destroyed: PaintPlaceFrame still takes the frame's
    // top-left corner from its rectangle.
    for (int id : {kSavePlaceButton, kFavoriteNumberCheck, kFavoriteNumberBox, kFavoriteNumberLabel})
        if (HWND item = Item(id))
            ::ShowWindow(item, SW_HIDE);
    // The name box moves with the bottom edge and stretches to the right; the items below keep
    // their size and move only.
    SetResize(kSaveNameBox, SZ_BOTTOM_LEFT, SZ_BOTTOM_RIGHT);
    SetResize(kSaveNameLabel, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
    SetResize(kSavePageNote, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
    SetResize(kSaveSystemPageCheck, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
}

BOOL CSavePageDlg::OnInitDialog()
{
    CPageFileDlgBase::OnInitDialog();
    // Once the check box is destroyed, DoDataExchange finds no window for it and sets
    // m_nSystemPage to 0.
    if (!IsEditSystemPageOn())
        if (CWnd* check = GetDlgItem(kSaveSystemPageCheck))
            check->DestroyWindow();
    if (!m_strInitial.IsEmpty()) {
        if (!FileExists(m_strInitial))
            return TRUE;
        CString title = m_strInitial;
        // ReverseFind gives -1 when there is no slash, so Mid(0) then keeps the whole string.
        // "/u/my.page.ext" becomes "my.page.ext" and, after the last dot is cut, "my.page". A dot
        // at index 0 is not taken as the start of an extension.
        const int slash = std::max(title.ReverseFind('/'), title.ReverseFind('\\'));
        title = title.Mid(slash + 1);
        const int dot = title.ReverseFind('.');
        if (dot > 0)
            title = title.Left(dot);
        ::SetDlgItemText(m_hWnd, kSaveNameBox, title);
        ::SendMessage(Item(kSaveNameBox), EM_SETSEL, 0, -1);
        ::SendMessage(Item(kSaveNameBox), EM_SCROLLCARET, 0, 0);
    }
    ::SendMessage(Item(kSaveNameBox), EM_LIMITTEXT, kMaxSaveName, 0);
    ::SetFocus(Item(kSaveNameBox));
    UpdateButtons();
    // FALSE tells the dialog manager to leave the focus where it was just set, on the name box.
    return FALSE;
}

LRESULT CSavePageDlg::OnListNotify(UINT code, LPARAM)
{
    return SaveListNotify(this, m_list.get(), code, [this] { UpdateButtons(); });
}

void CSavePageDlg::UpdateButtons()
{
    if (m_list)
        UpdateSaveButtons(m_hWnd, *m_list, kStrSavePage);
}

BOOL CSavePageDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // OK depends on the name box being filled, so every edit, typed or set by the list, refreshes
    // the buttons.
    if (LOWORD(wParam) == kSaveNameBox && HIWORD(wParam) == EN_CHANGE) {
        UpdateButtons();
        return TRUE;
    }
    return CPageFileDlgBase::OnCommand(wParam, lParam);
}

BOOL CSavePageDlg::PreTranslateMessage(MSG* pMsg)
{
    return EnterRunsOk(this, pMsg) || CPageFileDlgBase::PreTranslateMessage(pMsg);
}

void CSavePageDlg::DoDataExchange(CDataExchange* pDX)
{
    CPageFileDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Fail throws, so no later step runs and the dialog stays open. This test comes before the
    // name checks because OK on a chosen folder means entering it, even when no name has been
    // typed.
    if (EnterSelectedFolder())
        pDX->Fail();
    CString name = NameBoxText(m_hWnd);
    if (!CheckSaveName(this, name))
        pDX->Fail();
    const CString folder = m_list ? m_list->GetCurrentFolderName() : GetRoot();
    // Stored before the replace question, so the folder is remembered even if the user then
    // declines.
    g_savePageFolder = folder;
    const CString path = JoinPath(folder, name, GetExtension());
    if (!ConfirmReplace(this, path, name))
        pDX->Fail();
    // Set only after every check has passed. No file is written here; the path is the dialog's
    // result.
    m_strPath = path;
    HWND check = Item(kSaveSystemPageCheck);
    m_nSystemPage = check && ::SendMessage(check, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void CSavePageDlg::OnPaint()
{
    CPageFileDlgBase::OnPaint();
    PaintPlaceFrame(this);
}

// ------------------------------------------------------------------ save layout

BEGIN_MESSAGE_MAP(CSaveLayoutDlg, CPageFileDlgBase)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// The dialog has no display-style drop-down: the base gets an id the
// template does not hold.
CSaveLayoutDlg::CSaveLayoutDlg(CWnd* parent) : CPageFileDlgBase(kSaveLayoutDialog, kSavePageStyleButton, parent) {}

CSaveLayoutDlg::~CSaveLayoutDlg() = default;

CSize& CSaveLayoutDlg::RememberedSize() const { return g_saveLayoutSize; }
CString CSaveLayoutDlg::GetRoot() const { return FolderOf(&CQvcPathMgr::GetUserLayoutDir); }
CString CSaveLayoutDlg::GetExtension() const { return LoadText(36033); }

void CSaveLayoutDlg::OnInitFrame()
{
    m_place = MakePlaceButton(this, 0);
    // Only the name box stretches; the label follows the bottom edge and the place button stays at
    // the top left.
    SetResize(kSaveNameBox, SZ_BOTTOM_LEFT, SZ_BOTTOM_RIGHT);
    SetResize(kSaveNameLabel, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
    SetResize(kSavePlaceButton, SZ_TOP_LEFT, SZ_TOP_LEFT);
}

std::unique_ptr<CQVFolderListCtrl> CSaveLayoutDlg::CreateFolderList()
{
    auto list = std::make_unique<CLayoutFolderListCtrl>();
    list->SetMode(CLayoutFolderListCtrl::kFolderMode);
    return list;
}

BOOL CSaveLayoutDlg::OnInitDialog()
{
    CPageFileDlgBase::OnInitDialog();
    // One flat folder with thumbnails: delete and rename only (operation
    // mask 51 allows no moving and no new folders).
    if (m_list) {
        // The mask, sort order and display style are set before Show, so the first listing already
        // uses them.
        m_list->SetOp(51);
        m_list->SetSortStyle(1);
        m_list->SetDispStyle(3);
        m_list->Show(GetRoot(), GetRoot(), GetExtension(), 0, "");
    }
    UpdateButtons();
    ::SendMessage(Item(kSaveNameBox), EM_LIMITTEXT, kMaxSaveName, 0);
    ::SetFocus(Item(kSaveNameBox));
    return FALSE;
}

LRESULT CSaveLayoutDlg::OnListNotify(UINT code, LPARAM)
{
    return SaveListNotify(this, m_list.get(), code, [this] { UpdateButtons(); });
}

void CSaveLayoutDlg::UpdateButtons()
{
    if (!m_list)
        return;
    // Does not use UpdateSaveButtons, since a flat folder has nowhere to go up to and no folder to
    // enter. OK therefore keeps its caption and depends on the name alone.
    const BOOL selected = m_list->GetItemCount() > 0 && m_list->GetSelectedIndex() >= 0;
    ::EnableWindow(Item(kPageFileUp), FALSE);
    ::EnableWindow(Item(kPageFileNewFolder), FALSE);
    ::EnableWindow(Item(kPageFileDelete), selected);
    ::EnableWindow(Item(kPageFileRename), selected);
    ::EnableWindow(Item(IDOK), !NameBoxText(m_hWnd).IsEmpty());
}

BOOL CSaveLayoutDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (id == kSaveNameBox && HIWORD(wParam) == EN_CHANGE) {
        // The same refresh as in the save-page dialog, needed because OK follows the name box.
        UpdateButtons();
        return TRUE;
    }
    // Only delete and rename act on the flat folder.
    if (HIWORD(wParam) == BN_CLICKED && (id == kPageFileUp || id == kPageFileNewFolder || id == kSavePlaceButton)) {
        ::SendMessage(Item(kSavePlaceButton), BM_SETSTATE, TRUE, 0);
        // The click stops here and does not reach the base class. The place button was just
        // pressed in again, because a click leaves a push button released.
        return TRUE;
    }
    return CPageFileDlgBase::OnCommand(wParam, lParam);
}

BOOL CSaveLayoutDlg::PreTranslateMessage(MSG* pMsg)
{
    return EnterRunsOk(this, pMsg) || CPageFileDlgBase::PreTranslateMessage(pMsg);
}

void CSaveLayoutDlg::DoDataExchange(CDataExchange* pDX)
{
    CPageFileDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    // There is no folder-entering step, unlike in the other two dialogs, as this list shows one
    // flat folder.
    CString name = NameBoxText(m_hWnd);
    if (!CheckSaveName(this, name))
        pDX->Fail();
    const CString path = JoinPath(m_list ? m_list->GetCurrentFolderName() : GetRoot(), name, GetExtension());
    if (!ConfirmReplace(this, path, name))
        pDX->Fail();
    m_strPath = path;
}

void CSaveLayoutDlg::OnPaint()
{
    CPageFileDlgBase::OnPaint();
    PaintPlaceFrame(this);
}

// ------------------------------------------------------------------ add favourite

CAddFavoriteDlg::CAddFavoriteDlg(const CString& initialName, CWnd* parent)
    : CPageFileDlgBase(kAddFavoriteDialog, kFavoriteStyleButton, parent), m_strInitial(initialName)
{
}

CAddFavoriteDlg::~CAddFavoriteDlg() = default;

CSize& CAddFavoriteDlg::RememberedSize() const { return g_addFavoriteSize; }
CString CAddFavoriteDlg::GetRoot() const { return FolderOf(&CQvcPathMgr::GetUserFavoriteDir); }
CString CAddFavoriteDlg::GetExtension() const { return LoadText(36032); }

BOOL CAddFavoriteDlg::OnInitDialog()
{
    CPageFileDlgBase::OnInitDialog();
    // Created after the base OnInitDialog, which already runs DoDataExchange once. That first pass
    // is safe from a null m_spin because it only loads and returns early.
    m_spin = std::make_unique<CQVSpinBox>();
    if (m_spin->SubclassDlgItem(kFavoriteNumberBox, this)) {
        m_spin->EnsureArrows();
        m_spin->SetRange(kFirstUserNumber, kLastUserNumber);
        const int free = CPageNoTable::Instance().GetFirstFreeUserNumber();
        // With 500 to 999 all taken, the box shows 999, and OK then asks before replacing that
        // entry.
        m_nNumber = free == -1 ? kLastUserNumber : free;
        m_spin->SetValue(m_nNumber);
        // The number is optional: the box starts disabled beside a cleared check box, and
        // OnCommand enables it when the box is checked.
        m_spin->EnableWindow(FALSE);
    } else {
        // Without the control, m_spin goes back to null, which the other methods test before using
        // it.
        m_spin.reset();
    }
    ::SendMessage(Item(kFavoriteNumberCheck), BM_SETCHECK, BST_UNCHECKED, 0);
    SetResize(kSaveNameBox, SZ_BOTTOM_LEFT, SZ_BOTTOM_RIGHT);
    SetResize(kSaveNameLabel, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
    SetResize(kFavoriteNumberCheck, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
    SetResize(kFavoriteNumberBox, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
    ::SendMessage(Item(kSaveNameBox), EM_LIMITTEXT, kMaxSaveName, 0);
    if (!m_strInitial.IsEmpty())
        ::SetDlgItemText(m_hWnd, kSaveNameBox, m_strInitial);
    UpdateButtons();
    return TRUE;
}

LRESULT CAddFavoriteDlg::OnListNotify(UINT code, LPARAM)
{
    return SaveListNotify(this, m_list.get(), code, [this] { UpdateButtons(); });
}

void CAddFavoriteDlg::UpdateButtons()
{
    if (m_list)
        UpdateSaveButtons(m_hWnd, *m_list, kStrAddFavorite);
}

BOOL CAddFavoriteDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kSaveNameBox && HIWORD(wParam) == EN_CHANGE) {
        UpdateButtons();
        return TRUE;
    }
    if (LOWORD(wParam) == kFavoriteNumberCheck && HIWORD(wParam) == BN_CLICKED) {
        if (m_spin)
            m_spin->EnableWindow(::SendMessage(Item(kFavoriteNumberCheck), BM_GETCHECK, 0, 0) == BST_CHECKED);
        return TRUE;
    }
    return CPageFileDlgBase::OnCommand(wParam, lParam);
}

void CAddFavoriteDlg::DoDataExchange(CDataExchange* pDX)
{
    CPageFileDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    const BOOL numbered = ::SendMessage(Item(kFavoriteNumberCheck), BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (m_spin) {
        DDX_SpinBox(pDX, kFavoriteNumberBox, *m_spin, kFirstUserNumber, kLastUserNumber, 0, m_nNumber);
        // The range matters only when a number is wanted, so a value left in the disabled box
        // cannot block saving. MFC expects the validation right after the exchange for the same
        // control.
        if (numbered)
            DDV_MinMaxSpinBox(pDX, kFavoriteNumberBox, *m_spin, kFirstUserNumber, kLastUserNumber, 0, m_nNumber);
    }
    if (EnterSelectedFolder())
        pDX->Fail();
    CString name = NameBoxText(m_hWnd);
    if (!CheckSaveName(this, name))
        pDX->Fail();
    const CString path = JoinPath(m_list ? m_list->GetCurrentFolderName() : GetRoot(), name, GetExtension());
    if (!ConfirmReplace(this, path, name))
        pDX->Fail();
    m_strPath = path;
    // An unnumbered favourite ends here, with the path set and the number table untouched.
    if (!numbered)
        return;
    CPageNoTable& table = CPageNoTable::Instance();
    if (table.HasAddress(m_nNumber)) {
        const int answer = ShowMessageId(this, kStrNumberTaken, MB_YESNOCANCEL);
        if (answer == IDCANCEL)
            return;
        // No puts the focus on the number box and keeps the dialog open for another number; Yes
        // falls through and replaces the entry.
        if (answer != IDYES) {
            if (m_spin)
                m_spin->SetFocus();
            pDX->Fail();
        }
    }
    table.SetUserPage(m_nNumber, path);
    // The session is told of the change only once the table has been saved.
    if (table.Save())
        QVSCall("", -1, kSessionPageNumbersChanged, "");
}
