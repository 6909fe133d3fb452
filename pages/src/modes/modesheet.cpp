// The mode settings sheets' bases: the page with its initialised flag and
// settings hooks, and the sheet with its single-instance rule, caption,
// buttons and default walks.
#include "pages/modes/modesheet.h"
#include "common/paint/windowhelpers.h"

#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/frame/framemgrservices.h"
#include "common/paint/fontmgr.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/modes/modedata.h"
#include "pages/records/panerecord.h"
#include "resources/strings.h"
#include "win32/commctrlex.h"
#include "win32/sync.h"
#include "win32/winerror.h"
#include "win32/wnddc.h"
#include "zirevu/procutil.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// String resource ids, apart from kIconBitmap, which is a bitmap resource. The two format strings
// are passed to Formatted with one string argument each, so their text must hold exactly one
// string placeholder.
constexpr UINT kOkText = 36041;
constexpr UINT kCancelText = 36042;
constexpr UINT kCaptionFormat = 36043;
constexpr UINT kAskFormat = 36044;
// First of a run of 18 consecutive strings indexed by mode: mode 0 reads 36001 and mode 17 reads
// 36018.
constexpr UINT kModeNames = 36001;
constexpr UINT kIconBitmap = 55;

// The argument goes through a varargs call, so it is passed as a plain character pointer and not
// as a CString object.
CString Formatted(UINT format, const CString& argument)
{
    CString text;
    text.Format(CStrUtil::LoadResourceString(format).GetString(), argument.GetString());
    return text;
}

} // namespace

// The tab strip made as tall as the default buttons (shown or not), with the
// page, OK and Cancel moved down and the sheet grown to match.
static void FitModeSheetTabs(CPropertySheet& sheet, CTabCtrl& tab, int buttonHeight);

// ---- page ----

IMPLEMENT_DYNAMIC(CModePropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CModePropertyPage, CPropertyPage)
    ON_WM_DESTROY()
    ON_COMMAND(36041, OnOkCommand)
END_MESSAGE_MAP()

CModePropertyPage::CModePropertyPage(UINT templateId) : CPropertyPage(templateId, 0) {}

// Null until the page has a window. The sheet is found through the window parent, so this works
// only between creation and destruction of the page.
CWnd* CModePropertyPage::GetParentSheet() const
{
    HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    return parent ? CWnd::FromHandle(parent) : nullptr;
}

// The default agrees to everything, so a page with nothing to validate does not stop
// ApplyAllPages.
BOOL CModePropertyPage::ApplyChanges() { return TRUE; }
void CModePropertyPage::SaveSettings() {}
void CModePropertyPage::LoadSettings() {}
void CModePropertyPage::InitControls() {}
void CModePropertyPage::ReadModeData(CModeData*) {}
void CModePropertyPage::WriteModeData(CModeData*) {}

// The flag is raised only after the base has attached and filled the controls. A property sheet
// creates a page's window when the page is first shown, so a page the user never opened keeps the
// flag down and the sheet's walks pass over it.
BOOL CModePropertyPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_initialized = TRUE;
    return TRUE;
}

void CModePropertyPage::OnOK() {}

void CModePropertyPage::OnOkCommand() { OnOK(); }

// The flag drops before the base tears the window down, so ApplyAllPages and RefreshOpenedPages do
// not touch controls that are going away.
void CModePropertyPage::OnDestroy()
{
    m_initialized = FALSE;
    CPropertyPage::OnDestroy();
}

// ---- sheet ----

struct CModePropertySheet::MutexHolder {
    // The result of GetLastError right after CreateMutex. It is stored because later API calls
    // overwrite the thread's value, and CloseOtherInstance needs it afterwards.
    DWORD error = 0;
    HANDLE handle = nullptr;
    // Windows removes a named mutex when its last handle closes, so holding this object is what
    // marks a sheet of that name as existing.
    ~MutexHolder()
    {
        if (handle)
            ::CloseHandle(handle);
    }
};

BEGIN_MESSAGE_MAP(CModePropertySheet, CPropertySheet)
    ON_COMMAND(5051, OnSaveAsDefaultCmd)
    ON_COMMAND(5052, OnRestoreDefaultCmd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CModePropertySheet::CModePropertySheet(const CString& instanceName, CWnd* parent, int mode)
    : CPropertySheet("", parent, 0)
{
    // No Apply or Help buttons: OK applies every opened page.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // The header flags are read when the sheet window is built, so they have to be settled here
    // and not in OnInitDialog.
    m_psh.dwFlags &= ~static_cast<DWORD>(PSH_HASHELP);
    // Runs during construction, so an earlier sheet of the same name is told to close before this
    // one has a window.
    SetInstanceName(instanceName);
    // An out-of-range mode takes the nearest name: -3 gives string 36001 and 25 gives 36018.
    const CString modeName = CStrUtil::LoadResourceString(kModeNames + static_cast<UINT>(std::clamp(mode, 0, 17)));
    m_strCaption = Formatted(kCaptionFormat, modeName);
    // The header keeps only a pointer into m_strCaption, so that string must stay unchanged until
    // the sheet has been created.
    m_psh.pszCaption = m_strCaption.GetString();
}

CModePropertySheet::~CModePropertySheet()
{
    m_mutex.reset();
    m_message = 0;
}

// An empty name turns the single-instance rule off: no mutex is made, and OnInitDialog and
// OnDestroy then skip their registration too.
void CModePropertySheet::SetInstanceName(const CString& name)
{
    m_instance = name;
    if (name.IsEmpty())
        return;
    // Assigning the new holder destroys the old one first, closing its handle. Setting the same
    // name twice therefore does not make the sheet find its own mutex.
    m_mutex = std::make_unique<MutexHolder>();
    // Creating a mutex that already exists still succeeds and returns a handle; only the last
    // error tells the two cases apart, so it must be read before any other call. Ownership is not
    // requested, because the mutex serves as a marker and nothing waits on it.
    m_mutex->handle = ::CreateMutex(nullptr, FALSE, name.GetString());
    m_mutex->error = ::GetLastError();
    // Every process that registers the same text receives the same message number.
    m_message = ::RegisterWindowMessage(name.GetString());
    CloseOtherInstance();
}

void CModePropertySheet::CloseOtherInstance()
{
    if (!m_mutex || m_mutex->error != ERROR_ALREADY_EXISTS)
        return;
    // The open sheet of the same kind (here or in another instance) ends as
    // if its Cancel button had been pressed; this one takes its place.
    CProcessMsg other(m_instance.GetString());
    if (other.IsValid())
        other.SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// The order matters. The labels are loaded before CreateDefaultButtons measures them, and OK and
// Cancel get their final horizontal places before the strip fitting moves them down. The window is
// registered last, once the sheet is laid out.
BOOL CModePropertySheet::OnInitDialog()
{
    const BOOL result = CPropertySheet::OnInitDialog();
    m_restoreLabel = CStrUtil::LoadResourceString(kCmdRestoreDefault);
    m_saveLabel = CStrUtil::LoadResourceString(kCmdSaveDefault);
    ArrangeOkCancel();
    IFrameMgrServices* mgr = GetFrameMgrServices();
    // In simple mode, or without the frame services, the sheet gets neither the two buttons nor
    // the taller tab strip.
    if (mgr && mgr->IsSimpleMode() != 1)
        CreateDefaultButtons();
    if (!m_instance.IsEmpty())
        CProcessMsg::Register(m_instance.GetString(), m_hWnd);
    return result;
}

// Undoes the registration from OnInitDialog while m_hWnd is still valid.
void CModePropertySheet::OnDestroy()
{
    if (!m_instance.IsEmpty())
        CProcessMsg::Unregister(m_hWnd);
    CPropertySheet::OnDestroy();
}

// Lines Cancel up with the right edge of the tab control and puts OK to its left, keeping their
// original distance. With OK at 100 to 175, Cancel at 181 to 256 and the tab's right edge at 300,
// the gap is 6, Cancel moves to 225 and OK to 144.
void CModePropertySheet::ArrangeOkCancel()
{
    CWnd* ok = GetDlgItem(IDOK);
    CWnd* cancel = GetDlgItem(IDCANCEL);
    if (!ok || !cancel)
        return;
    // The buttons are destroyed and not just hidden, so a later GetDlgItem no longer finds them.
    for (UINT id : {static_cast<UINT>(ID_APPLY_NOW), static_cast<UINT>(IDHELP)})
        if (CWnd* button = GetDlgItem(id)) {
            button->ShowWindow(SW_HIDE);
            button->DestroyWindow();
        }
    CRect okRect, cancelRect, tabRect;
    ok->GetWindowRect(&okRect);
    ScreenToClient(&okRect);
    cancel->GetWindowRect(&cancelRect);
    ScreenToClient(&cancelRect);
    CTabCtrl* tab = GetTabControl();
    if (tab) {
        tab->GetWindowRect(&tabRect);
        ScreenToClient(&tabRect);
    } else {
        // Without a tab control the client area's right edge serves as the line to align to.
        GetClientRect(&tabRect);
    }
    // Has to be taken from the old positions, before either button moves.
    const int gap = cancelRect.left - okRect.right;
    const int cancelLeft = tabRect.right - cancelRect.Width();
    cancel->MoveWindow(cancelLeft, cancelRect.top, cancelRect.Width(), cancelRect.Height());
    ok->MoveWindow(cancelLeft - gap - okRect.Width(), okRect.top, okRect.Width(), okRect.Height());
    ok->SetWindowText(CStrUtil::LoadResourceString(kOkText).GetString());
    cancel->SetWindowText(CStrUtil::LoadResourceString(kCancelText).GetString());
}

// One size for both buttons, large enough for the longer label: texts of 80x13 and 64x13 give
// 106x23.
CSize CModePropertySheet::GetDefaultButtonSize()
{
    CClientDC dc(this);
    CFont* font = GetFont();
    // A fresh client DC carries the system font, so the sheet's own font is selected for measuring
    // and the old one put back before the DC is released.
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const CSize a = dc.GetTextExtent(m_restoreLabel);
    const CSize b = dc.GetTextExtent(m_saveLabel);
    if (old)
        dc.SelectObject(old);
    return CSize(std::max(a.cx, b.cx) + 26, std::max(a.cy, b.cy) + 10);
}

void CModePropertySheet::CreateDefaultButtons()
{
    CTabCtrl* tab = GetTabControl();
    if (!tab)
        return;
    const CSize size = GetDefaultButtonSize();
    CRect tabRect;
    tab->GetWindowRect(&tabRect);
    ScreenToClient(&tabRect);
    const int right = tabRect.right;
    const int top = tabRect.top;
    // Save ends at the tab's right edge and Restore stands 6 pixels to its left. With a right edge
    // of 400 and buttons 100 wide, Save spans 300 to 400 and Restore 194 to 294.
    const CRect save(right - size.cx, top, right, top + size.cy);
    const CRect restore(right - 2 * size.cx - 6, top, right - size.cx - 6, top + size.cy);
    if (m_defaultButtons) {
        if (!m_restore.Create(m_restoreLabel, WS_CHILD | WS_VISIBLE, restore, this, kCmdRestoreDefault))
            return;
        if (!m_save.Create(m_saveLabel, WS_CHILD | WS_VISIBLE, save, this, kCmdSaveDefault))
            return;
        for (CQVIconButton* button : {&m_restore, &m_save}) {
            button->SetFont(GetFont());
            button->SetDisplayStyle(1, TRUE);
            // Above the tab control, whose strip they share.
            button->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        m_restore.SetBitmap(kIconBitmap, 16, 16, 0, RGB(192, 192, 192));
        m_save.SetBitmap(kIconBitmap, 16, 16, 1, RGB(192, 192, 192));
    }
    // Reached with m_defaultButtons off as well, so sheets with and without the buttons get the
    // same strip height.
    FitModeSheetTabs(*this, *tab, size.cy);
}

static void FitModeSheetTabs(CPropertySheet& sheet, CTabCtrl& tab, int buttonHeight)
{
    // The tab strip is made as tall as the buttons (with or without them),
    // and everything below it moves down by the difference.
    CRect item;
    // Fails when the control has no tabs, and then nothing is moved.
    if (!tab.GetItemRect(0, &item))
        return;
    // Tabs 18 high and buttons 23 high give 5, by which everything below is shifted. Tabs already
    // tall enough leave the layout alone.
    const int delta = buttonHeight - item.Height();
    if (delta <= 0)
        return;
    tab.SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(item.Width(), buttonHeight));
    // Moves a child down by dy and heightens it by dh. MoveWindow wants a child's position in the
    // parent's client coordinates, hence the conversion from the screen rectangle.
    const auto grow = [&sheet](CWnd* wnd, int dy, int dh) {
        if (!wnd || !wnd->GetSafeHwnd())
            return;
        CRect r;
        wnd->GetWindowRect(&r);
        sheet.ScreenToClient(&r);
        wnd->MoveWindow(r.left, r.top + dy, r.Width(), r.Height() + dh);
    };
    grow(&tab, 0, delta);
    if (CPropertyPage* first = sheet.GetActivePage())
        grow(first, delta, 0);
    grow(sheet.GetDlgItem(IDOK), delta, 0);
    grow(sheet.GetDlgItem(IDCANCEL), delta, 0);
    CRect frame;
    sheet.GetWindowRect(&frame);
    // The outer frame grows by the same amount, so the buttons moved down keep their distance from
    // the bottom edge. The height change shifts the middle, so the sheet is centred again.
    sheet.SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height() + delta, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    sheet.CenterWindow();
}

// Stops at the first refusal without undoing earlier pages: if the second of three pages refuses,
// the first has already been applied and the third is not asked. Pages without a window are
// skipped, since they have no controls to read.
BOOL CModePropertySheet::ApplyAllPages()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        auto* page = dynamic_cast<CModePropertyPage*>(GetPage(i));
        if (!page)
            return FALSE;
        if (page->IsInitialized() && !page->ApplyChanges())
            return FALSE;
    }
    return TRUE;
}

BOOL CModePropertySheet::AskApply()
{
    const CString text = Formatted(kAskFormat, CStrUtil::LoadResourceString(kCmdSaveDefault));
    return ShowMessageStr(this, text, MB_YESNO | MB_ICONEXCLAMATION) != IDNO;
}

// Null means the user answered No, so callers must test the result before using it. The style is
// combined with MB_YESNO and should therefore add icon or default-button bits only.
CModeData* CModePropertySheet::AskRestoreDefaults(int mode, UINT style)
{
    const CString text = Formatted(kAskFormat, CStrUtil::LoadResourceString(kCmdRestoreDefault));
    if (ShowMessageStr(this, text, MB_YESNO | style) == IDNO)
        return nullptr;
    return GetDefaultPaneRecord()->GetModeData(mode);
}

// The pages are applied before the question is asked, so answering No does not take back what they
// have already applied; it only withholds the default record.
CModeData* CModePropertySheet::ApplyAndAskSaveDefaults(int mode)
{
    if (!ApplyAllPages() || !AskApply())
        return nullptr;
    return GetDefaultPaneRecord()->GetModeData(mode);
}

BOOL CModePropertySheet::SaveDefaultRecords() { return GetQvcPathMgr().SaveDefaultPaneRecord(); }

// Runs InitControls again on pages that are already open, so an override must cope with repeated
// calls, for instance by emptying a list before filling it.
void CModePropertySheet::RefreshOpenedPages()
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CModePropertyPage*>(GetPage(i)))
            if (page->IsInitialized())
                page->InitControls();
}

void CModePropertySheet::OnRestoreDefault() {}

BOOL CModePropertySheet::OnSaveAsDefault() { return FALSE; }

// A single object shared by every sheet that uses this default, so callers get a non-null pointer
// but writes to it are visible to the others.
CModeData* CModePropertySheet::GetModeData()
{
    static CModeData plain;
    return &plain;
}

void CModePropertySheet::OnSaveAsDefaultCmd() { OnSaveAsDefault(); }

void CModePropertySheet::OnRestoreDefaultCmd() { OnRestoreDefault(); }

// Both buttons need their windows before this is called. The icons are set outside the try block,
// so they stay even when the tips fail. The caller owns the returned tips and must keep them as
// long as they should appear; null is a normal result.
std::unique_ptr<CQVToolTip> CModePropertyPage::SetUpMoveButtons(CQVIconButton& up, CQVIconButton& down)
{
    up.SetBitmap(55, 16, 16, 3, RGB(192, 192, 192));
    down.SetBitmap(55, 16, 16, 4, RGB(192, 192, 192));
    up.SetDisplayStyle(2, TRUE);
    down.SetDisplayStyle(2, TRUE);
    // the page works without its tips
    try {
        auto tips = std::make_unique<CQVToolTip>();
        if (!tips->Create(this, 0))
            return nullptr;
        tips->AddWindowTool(&up, CStrUtil::LoadResourceString(43615));
        tips->AddWindowTool(&down, CStrUtil::LoadResourceString(43616));
        return tips;
    } catch (...) {
        return nullptr;
    }
}

void CModePropertyPage::DrawSeparators(CDC& dc, std::span<const int> ids)
{
    // the etched line of every dialog: to the client's right edge less 7
    // dialog units
    for (int id : ids)
        DrawDlgSeparatorLine(&dc, this, id, 7);
}

void CModePropertyPage::ShowFaceChoice(CComboBox& combo, const CString& face, UINT defaultFace)
{
    combo.ResetContent();
    std::vector<CString> faces;
    if (g_pFontMgr)
        if (CMapStringToString* names = g_pFontMgr->GetFaceNames()) {
            POSITION pos = names->GetStartPosition();
            while (pos) {
                CString key, value;
                names->GetNextAssoc(pos, key, value);
                // Vertical faces are not offered.
                if (!key.IsEmpty() && key[0] != '@')
                    faces.push_back(key);
            }
        }
    // Compares bytes, not by locale, so capitals come before small letters.
    std::sort(faces.begin(), faces.end(), [](const CString& a, const CString& b) {
        return std::string(a.GetString()) < std::string(b.GetString());
    });
    for (const CString& name : faces)
        combo.AddString(name);
    const CString fallback = CStrUtil::LoadResourceString(defaultFace);
    // FindString matches prefixes and takes the first hit. The sorted order puts a shorter name
    // such as Arial ahead of Arial Black, so the exact face is met first when both are present.
    int at = combo.FindString(-1, face.IsEmpty() ? fallback : face);
    if (at < 0)
        at = combo.FindString(-1, fallback);
    // If the fallback is not installed either, the index is -1, which leaves the combo without a
    // selection.
    combo.SetCurSel(at);
}

// Unlike ShowFaceChoice this keeps the vertical faces, has no fallback face and selects by the
// whole name.
void CModePropertyPage::FillFaceCombo(CComboBox& combo, const CString& current)
{
    combo.ResetContent();
    std::vector<CString> faces;
    if (g_pFontMgr)
        if (CMapStringToString* names = g_pFontMgr->GetFaceNames()) {
            POSITION pos = names->GetStartPosition();
            while (pos) {
                CString key, value;
                names->GetNextAssoc(pos, key, value);
                faces.push_back(key);
            }
        }
    // A face that is set but not installed is added, so the combo can still show the current
    // setting.
    if (!current.IsEmpty() && std::find(faces.begin(), faces.end(), current) == faces.end())
        faces.push_back(current);
    std::sort(faces.begin(), faces.end(), [](const CString& a, const CString& b) {
        return std::string(a.GetString()) < std::string(b.GetString());
    });
    for (const CString& face : faces)
        combo.AddString(face);
    const int at = combo.FindStringExact(-1, current);
    if (at >= 0)
        combo.SetCurSel(at);
}
