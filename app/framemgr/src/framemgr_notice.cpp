// The frame manager's pop-up notices near the notification area: the general
// notice (configuration download, program update, system message, session
// notice), the notice of expiring login rights and the quote service's
// warnings; the kit's notifications of clicks and closes; the login and
// logout commands that a session notice's link runs.
#include "app/framemgr/framemgr.h"

#include "busyslot.h"
#include "app/framemgr/popupnotice.h"

#include "app/mainframe/mainframe.h"
#include "app/mainframe/popupedit.h"
#include "common/base/appservices.h"
#include "common/base/appwnd.h"
#include "info/installedapps.h"
#include "app/managers/qvcmgr.h"
#include "common/base/qvcpathmgr.h"
#include "common/managers/mgrbase.h"
#include "app/managers/mgrqvs.h"
#include "trade/connection/mgrvt2.h"
#include "info/usersettings.h"
#include "qvlog/qvlog.h"
#include "win32/icon.h"
#include "win32/timeutil.h"
#include "zirevu/qvcutil.h"
#include "resources/strings.h"

#include <cstdlib>
#include <algorithm>
#include <ctime>
#include <vector>

namespace {

constexpr UINT kAppTitleString = 57344;
constexpr UINT kGeneralKindString = 37027;     // + the notice's kind
constexpr UINT kDefaultLinkString = 37065;
constexpr UINT kSessionTitleString = 37067;
constexpr UINT kRightsHeadingString = 63756;
constexpr UINT kMessageCentreString = 37094;
constexpr UINT kMoreString = 37066;
constexpr UINT kWarningTextString = 64961;      // kinds 1-3; 64964 kind 2 without a value; 64965 kind 4
constexpr UINT kWarningTitleString = 64966;     // + kind - 1
constexpr UINT kAppIcon = 2;
constexpr UINT kCloseIcon = 6545;
constexpr UINT kLinkIcon = 6546;
constexpr UINT kWarningIcon = 7050;
constexpr UINT kCmdLogin = 1940;
constexpr UINT kCmdLogout = 1941;
constexpr COLORREF kCaptionColour = 0xB23D00;
constexpr COLORREF kHeadingColour = 0x3DB2;
constexpr COLORREF kTextBoxColour = 0xBEFAFA;

CQVLog& Log() {
    static CQVLog log("CFrameMgr");
    return log;
}

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

// Shared icons: the window layer keeps them for the process.
HICON Icon(UINT id, int size) {
    return static_cast<HICON>(::LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, size, size, LR_SHARED));
}

int ScreenDpi() {
    HDC dc = ::GetDC(nullptr);
    const int dpi = dc ? ::GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ::ReleaseDC(nullptr, dc);
    return dpi > 0 ? dpi : 96;
}

// A font height in points as the (negative) character height in pixels.
int PointsToPixels(int points) { return -(points * ScreenDpi() + 36) / 72; }

// The pop-up's own face at a height (negative: character height in pixels).
LOGFONT PopupFont(CXTPPopupControl* popup, int height, BOOL bold = FALSE) {
    LOGFONT lf{};
    if (popup && popup->GetPaintManager()) popup->GetPaintManager()->m_fntText.GetLogFont(&lf);
    lf.lfHeight = height;
    lf.lfWidth = 0;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    return lf;
}

CXTPPopupItem* AddText(CXTPPopupControl* popup, const CRect& rc, const CString& text, COLORREF colour,
                       BOOL bold) {
    auto* item = popup->AddItem(new CXTPPopupItem(&rc, text));
    item->SetTextColor(colour);
    item->SetBold(bold);
    item->SetTextAlignment(DT_LEFT | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    return item;
}

// The system-notice page (string 37094) with the program's placeholders
// filled in.
CString MessageCentreAddress() {
    const CString address = Text(kMessageCentreString);
    IAppServices* app = GetAppServices();
    return app ? app->ExpandUrlMacros(address) : address;
}

// The application title as the notice's caption, a link to the system-notice
// page.
void AddCaption(CXTPPopupControl* popup, const CRect& rc) {
    CXTPPopupItem* caption = AddText(popup, rc, Text(kAppTitleString), kCaptionColour, TRUE);
    caption->SetCaptionFont(PopupFont(popup, -16, TRUE));
    caption->SetHyperLink(TRUE);
    caption->SetID(NOTICE_CMD_MESSAGE_CENTRE);
}

void AddIcon(CXTPPopupControl* popup, const CRect& rc, UINT icon, int size, int command) {
    auto* item = popup->AddItem(new CXTPPopupItem(&rc));
    item->SetIcon(Icon(icon, size), CSize(size, size));
    if (command) {
        item->SetButton(TRUE);
        item->SetID(command);
    }
}

void Prepare(CXTPPopupControl* popup, CSize size, const CPopupRequest& request) {
    popup->RemoveAllItems();
    popup->SetTheme(static_cast<XTPPopupPaintTheme>(request.nTheme));
    popup->SetPopupSize(size);
    popup->SetPopupAnimation(xtpPopupAnimationNone);
    popup->SetTransparency(static_cast<BYTE>(request.nTransparency));
    popup->SetShowDelay(request.nShowTime);
    popup->SetAnimateDelay(request.nAnimateTime);
}

BOOL IsShowing(const CXTPPopupControl* popup) {
    return popup && popup->GetSafeHwnd() && popup->GetPopupState() != xtpPopupStateClosed;
}

// The comma-separated pieces of a text, empty ones left out.
std::vector<CString> NonEmptyPieces(CString text) {
    std::vector<CString> pieces;
    CString piece;
    while (CStrUtil::GetNextField(text, piece, ','))
        if (!piece.IsEmpty()) pieces.push_back(piece);
    return pieces;
}

// Every comma-separated piece of a text, empty ones too (at least one).
std::vector<CString> AllPieces(const CString& text) {
    std::vector<CString> pieces;
    int start = 0;
    for (;;) {
        const int comma = text.Find(',', start);
        if (comma < 0) {
            pieces.push_back(text.Mid(start));
            return pieces;
        }
        pieces.push_back(text.Mid(start, comma - start));
        start = comma + 1;
    }
}

void OpenInBrowser(const CString& address) {
    if (!address.IsEmpty()) CQvcUtil::IEBrowser(address);
}

constexpr UINT kNoticePageTitle = 37093;

// A system message's address, with the first trading service's id for
// "@TSID", in the program's browser window with the session's headers.
void OpenNoticeAddress(CString address) {
    if (address.IsEmpty()) return;
    if (address.Find("@TSID") >= 0) {
        const CMgrVT2* trade = GetMgrVT2();
        address.Replace("@TSID", trade ? trade->GetTSID(0).GetString() : "");
    }
    const MgrQvs* qvs = GetMgrQvs();
    const CString headers = qvs ? qvs->BuildServiceHeaders() : CString();
    CQvcUtil::IEBrowser(address, "", Text(kNoticePageTitle), headers, 0);
}

// The system messages and the warnings on screen: each new one of either
// kind is placed clear of all of them.
std::vector<CXTPPopupControl*> ShowingNotices(const std::vector<std::unique_ptr<CNoticePopup>>& messages,
                                              const std::unique_ptr<CNoticePopup> (&warnings)[4]) {
    std::vector<CXTPPopupControl*> open;
    for (const auto& notice : messages)
        if (IsShowing(notice.get())) open.push_back(notice.get());
    for (const auto& warning : warnings)
        if (IsShowing(warning.get())) open.push_back(warning.get());
    return open;
}

} // namespace

// ---- the pop-up with its text box ----

BEGIN_MESSAGE_MAP(CNoticePopup, CXTPPopupControl)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CNoticePopup::CNoticePopup() = default;

CNoticePopup::~CNoticePopup() {
    DeleteTextBox();
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CNoticePopup::CreateTextBox(const CRect& rc, const CString& text, COLORREF background, const LOGFONT& font) {
    DeleteTextBox();
    if (!GetSafeHwnd()) return FALSE;
    m_pTextBox = std::make_unique<CPopupEdit>();
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_READONLY | ES_MULTILINE | ES_WANTRETURN;
    if (!m_pTextBox->Create(style, rc, this, 1)) {
        m_pTextBox.reset();
        return FALSE;
    }
    m_pTextBox->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    m_pTextBox->SetBkColor(background);
    m_pTextBox->SetTextColor(RGB(0, 0, 0));
    m_pTextBox->SetFont(&font);
    // Line ends as the box shows them.
    CString shown = text;
    shown.Replace("\r\n", "\n");
    shown.Replace("\n", "\r\n");
    m_pTextBox->SetWindowText(shown);
    return TRUE;
}

void CNoticePopup::DeleteTextBox() {
    if (!m_pTextBox) return;
    if (m_pTextBox->GetSafeHwnd()) m_pTextBox->DestroyWindow();
    m_pTextBox.reset();
}

void CNoticePopup::OnDestroy() {
    DeleteTextBox();
    CXTPPopupControl::OnDestroy();
}

// ---- the general notice ----

CPopupRequest& CFrameMgr::GetGeneralRequest() { return *m_pGeneralRequest; }

BOOL CFrameMgr::AnyFrameFullScreen() const {
    for (CMainFrame* frame : m_mainFrames)
        if (frame && frame->GetFullScreenState() == 2) return TRUE;
    return FALSE;
}

BOOL CFrameMgr::IsGeneralNoticeIdle() const { return !IsShowing(m_pGeneralNotice.get()); }

BOOL CFrameMgr::CloseGeneralNotice() {
    if (m_pGeneralNotice) {
        m_pGeneralNotice->DeleteTextBox();
        m_pGeneralNotice->Close();
    }
    return TRUE;
}

BOOL CFrameMgr::ShowGeneralNotice() {
    CUserSettings* settings = GetUserSettingStore();
    if ((settings && !settings->ShowPopup) || AnyFrameFullScreen()) return TRUE;
    CNoticePopup* popup = m_pGeneralNotice.get();
    if (!popup || popup->GetSafeHwnd() || !m_hWnd) return FALSE;
    const CPopupRequest& request = *m_pGeneralRequest;
    const int kind = request.nKind;
    const CSize size(300, kind == 0 ? 130 : 170);
    Prepare(popup, size, request);
    AddCaption(popup, CRect(50, 20, 200, 45));
    CString heading = Text(kGeneralKindString + static_cast<UINT>(kind));
    if (kind == 1 && !request.strExtra.IsEmpty()) heading += "：" + request.strExtra;
    AddText(popup, CRect(50, 40, 200, 65), heading, kHeadingColour, FALSE);
    AddIcon(popup, CRect(12, 20, 44, 52), kAppIcon, 32, 0);
    AddIcon(popup, CRect(280, 10, 296, 26), kCloseIcon, 16, NOTICE_CMD_CLOSE);
    if (kind != 0) {
        const CString title = kind == 2 || request.strTitle.IsEmpty() ? Text(kDefaultLinkString) : request.strTitle;
        CXTPPopupItem* link = AddText(popup, CRect(112, 141, 296, 157), title, kCaptionColour, TRUE);
        link->SetHyperLink(TRUE);
        link->SetID(request.nCommand);
        AddIcon(popup, CRect(88, 141, 104, 159), kind == 1 ? static_cast<UINT>(request.nCommand - 77) : kLinkIcon, 16,
                NOTICE_CMD_LINK_ICON);
    }
    // Beside the rights notice when that shows.
    popup->SetPopupPos(CPoint(-1, -1));
    if (IsShowing(m_pRightsNotice.get())) PlacePopup(size.cx, size.cy, -1, -1, popup, {m_pRightsNotice.get()});
    if (!popup->Show(this)) return FALSE;
    popup->CreateTextBox(CRect(12, 61, 290, 134), request.strText, kTextBoxColour, PopupFont(popup, PointsToPixels(12)));
    return TRUE;
}

int CFrameMgr::ShowSessionNotice(const CString& text) {
    if (!IsGeneralNoticeIdle()) CloseGeneralNotice();
    CPopupRequest& request = *m_pGeneralRequest;
    request.nShowTime = 0;
    request.nKind = 3;
    request.strText = text;
    request.strTitle = Text(kSessionTitleString);
    request.nCommand = NOTICE_CMD_LOGIN;
    ShowGeneralNotice();
    Log().Write(QVLOG_INFO, "session notice: %s", text.GetString());
    return 1;
}

// ---- the rights notice ----

BOOL CFrameMgr::IsRightsNoticeIdle() const { return !IsShowing(m_pRightsNotice.get()); }

BOOL CFrameMgr::CloseRightsNotice() {
    if (m_pRightsNotice) {
        m_pRightsNotice->DeleteTextBox();
        m_pRightsNotice->Close();
    }
    return TRUE;
}

BOOL CFrameMgr::ShowRightsNotice(const CPopupRequest& request) {
    CUserSettings* settings = GetUserSettingStore();
    if ((settings && !settings->ShowPopup) || AnyFrameFullScreen()) return TRUE;
    CNoticePopup* popup = m_pRightsNotice.get();
    if (!popup || popup->GetSafeHwnd() || !m_hWnd) return FALSE;
    Prepare(popup, CSize(300, 170), request);
    AddCaption(popup, CRect(50, 20, 200, 45));
    AddText(popup, CRect(50, 40, 220, 65), Text(kRightsHeadingString), kHeadingColour, FALSE);
    AddIcon(popup, CRect(12, 20, 44, 52), kAppIcon, 32, 0);
    AddIcon(popup, CRect(280, 10, 296, 26), kCloseIcon, 16, NOTICE_CMD_RIGHTS_CLOSE);
    popup->SetPopupPos(CPoint(-1, -1));
    if (IsShowing(m_pGeneralNotice.get())) PlacePopup(300, 170, -1, -1, popup, {m_pGeneralNotice.get()});
    if (!popup->Show(this)) return FALSE;
    popup->CreateTextBox(CRect(12, 61, 290, 150), request.strText, kTextBoxColour, PopupFont(popup, PointsToPixels(12)));
    return TRUE;
}

// ---- system messages ----

CPopupRequest& CFrameMgr::GetSystemMessageRequest() { return *m_pSystemMessageRequest; }

CNoticePopup* CFrameMgr::GetOpenNotice(int index) const {
    return index >= 0 && index < GetOpenNoticeCount() ? m_openNotices[static_cast<size_t>(index)].get() : nullptr;
}

int CFrameMgr::ShowSystemMessage() {
    if (AnyFrameFullScreen() || !m_hWnd) return 0;
    const CPopupRequest& request = *m_pSystemMessageRequest;
    // The tag (its source) and the address (the last piece) of the extra text.
    // The tag is the first piece, the address the last one of two or more;
    // either may be empty (",,http://..." has no tag).
    const std::vector<CString> pieces = AllPieces(request.strExtra);
    const CString tag = pieces.front();
    const CString address = pieces.size() > 1 ? pieces.back() : CString();
    auto popup = std::make_unique<CNoticePopup>();
    Prepare(popup.get(), CSize(320, 240), request);
    popup->AddItem(new CXTPPopupItem(CRect(0, 0, 320, 240), nullptr, 0xFFE1C0));
    popup->AddItem(new CXTPPopupItem(CRect(5, 25, 315, 235), nullptr, 0xFFE8E1, 0x404040));
    AddCaption(popup.get(), CRect(50, 28, 200, 42));
    CXTPPopupItem* title = AddText(popup.get(), CRect(50, 50, 312, 66), request.strTitle, RGB(0, 0, 0), FALSE);
    title->SetBackgroundColor(0xC0C0C0);
    title->SetCaptionFont(PopupFont(popup.get(), PointsToPixels(11)));
    if (!address.IsEmpty()) {
        CXTPPopupItem* more = AddText(popup.get(), CRect(190, 28, 312, 45), Text(kMoreString), kCaptionColour, FALSE);
        more->SetTextAlignment(DT_RIGHT | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
        more->SetHyperLink(TRUE);
        more->SetID(request.nCommand);
    }
    AddIcon(popup.get(), CRect(12, 30, 44, 62), kAppIcon, 32, 0);
    CString heading;
    heading.Format("%s [%s]", Text(kGeneralKindString + 2).GetString(), tag.GetString());
    AddText(popup.get(), CRect(5, 1, 320, 25), heading, RGB(255, 0, 0), TRUE);
    AddIcon(popup.get(), CRect(300, 5, 317, 21), kCloseIcon, 16, NOTICE_CMD_CLOSE);
    // Above the messages and warnings still open.
    PlacePopup(320, 240, m_ptPopupPlace.x, m_ptPopupPlace.y, popup.get(), ShowingNotices(m_openNotices, m_pWarnings));
    if (!popup->Show(this)) return 0;
    popup->CreateTextBox(CRect(8, 70, 312, 232), request.strText, 0xFFE8E1, PopupFont(popup.get(), PointsToPixels(11)));
    if (!address.IsEmpty()) popup->SetWindowText(address);
    m_openNotices.push_back(std::move(popup));
    return 0;
}

// ---- quote-service warnings ----

CNoticePopup* CFrameMgr::GetServiceWarning(int kind) const {
    return kind >= 1 && kind <= 4 ? m_pWarnings[kind - 1].get() : nullptr;
}

void CFrameMgr::ShowServiceWarning(int kind, int value, BOOL show) {
    if (kind < 1 || kind > 4 || !m_hWnd) return;
    std::unique_ptr<CNoticePopup>& slot = m_pWarnings[kind - 1];
    if (slot) {
        // Closing tells OnPopupNotify, which must not find it in the slot.
        std::unique_ptr<CNoticePopup> old = std::move(slot);
        old->DeleteTextBox();
        old->Close();
    }
    if (!show) return;
    auto popup = std::make_unique<CNoticePopup>();
    CPopupRequest request;
    request.nShowTime = 0;
    Prepare(popup.get(), CSize(320, 160), request);
    const LOGFONT warningFont = PopupFont(popup.get(), -(18 * ScreenDpi() + 48) / 96);
    popup->AddItem(new CXTPPopupItem(CRect(0, 0, 320, 160), nullptr, 0xFFE1C0));
    popup->AddItem(new CXTPPopupItem(CRect(5, 25, 315, 155), nullptr, 0xD3FFFF, 0x404040));
    CXTPPopupItem* title = AddText(popup.get(), CRect(12, 5, 200, 25), Text(kAppTitleString), 0xC77113, FALSE);
    title->SetCaptionFont(warningFont);
    AddIcon(popup.get(), CRect(13, 33, 48, 68), kWarningIcon, 32, 0);
    CXTPPopupItem* heading = AddText(popup.get(), CRect(56, 44, 300, 60),
                                     Text(kWarningTitleString + static_cast<UINT>(kind - 1)), RGB(0, 0, 0), TRUE);
    LOGFONT boldFont = warningFont;
    boldFont.lfWeight = FW_BOLD;
    heading->SetCaptionFont(boldFont);
    AddIcon(popup.get(), CRect(300, 5, 317, 21), kCloseIcon, 16, NOTICE_CMD_CLOSE);
    // Stacked above the warnings and system messages already open.
    PlacePopup(320, 160, -1, -1, popup.get(), ShowingNotices(m_openNotices, m_pWarnings));
    if (!popup->Show(this)) return;
    CString line;
    const CString number = [value] {
        CString v;
        v.Format("%d", value);
        return v;
    }();
    switch (kind) {
    case 1:
        line.Format(Text(kWarningTextString).GetString(), number.GetString());
        break;
    case 2:
        if (value > 0) line.Format(Text(kWarningTextString + 1).GetString(), number.GetString());
        else line = Text(kWarningTextString + 3);
        break;
    case 3:
        line = Text(kWarningTextString + 2);
        break;
    default: {
        const CString app = Text(kAppTitleString);
        line.Format(Text(kWarningTextString + 4).GetString(), number.GetString(), app.GetString(),
                    GetQvcPathMgr().GetInstallDir().GetString(), app.GetString());
        break;
    }
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[16] = {};
    std::strftime(stamp, sizeof stamp, "%H:%M:%S ", &local);
    popup->CreateTextBox(CRect(6, 78, 312, 154), CString(stamp) + line, RGB(0xFF, 0xFF, 0xFF), warningFont);
    slot = std::move(popup);
}

// ---- clicks and closes ----

LRESULT CFrameMgr::OnPopupNotify(WPARAM wParam, LPARAM lParam) {
    // The activity cards have the first look.
    if (OnActWarningNotify(wParam, lParam)) return 1;
    if (wParam == XTP_PCN_STATECHANGED) {
        // A warning or a system message that closed (its show time, the user)
        // is let go.
        auto* popup = reinterpret_cast<CXTPPopupControl*>(lParam);
        for (auto it = m_openNotices.begin(); it != m_openNotices.end(); ++it)
            if (it->get() == popup && popup->GetPopupState() == xtpPopupStateClosed) {
                // The kit touches nothing of the control after this news.
                it->release();
                m_openNotices.erase(it);
                delete static_cast<CNoticePopup*>(popup);
                return 1;
            }
        for (auto& slot : m_pWarnings)
            if (slot && slot.get() == popup && popup->GetPopupState() == xtpPopupStateClosed) {
                // The kit touches nothing of the control after this news.
                slot.release();
                delete static_cast<CNoticePopup*>(popup);
                break;
            }
        return 1;
    }
    if (wParam != XTP_PCN_ITEMCLICK) return 0;
    auto* item = reinterpret_cast<CXTPPopupItem*>(lParam);
    if (!item) return 0;
    CXTPPopupControl* popup = item->GetPopupControl();
    const int command = item->GetID();
    for (auto& slot : m_pWarnings)
        if (slot && slot.get() == popup) {
            // Any item of a warning closes it.
            std::unique_ptr<CNoticePopup> old = std::move(slot);
            old->DeleteTextBox();
            old->Close();
            return 1;
        }
    for (auto& notice : m_openNotices)
        if (notice.get() == popup) {
            CString address;
            if (command == NOTICE_CMD_OPEN_ADDRESS) notice->GetWindowText(address);
            // Closing takes the notice out of the list (its closed state).
            std::unique_ptr<CNoticePopup> closing = std::move(notice);
            m_openNotices.erase(std::remove(m_openNotices.begin(), m_openNotices.end(), nullptr), m_openNotices.end());
            closing->DeleteTextBox();
            closing->Close();
            if (command == NOTICE_CMD_OPEN_ADDRESS) OpenNoticeAddress(address);
            else if (command == NOTICE_CMD_MESSAGE_CENTRE) OpenInBrowser(MessageCentreAddress());
            return 1;
        }
    if (popup == m_pRightsNotice.get()) {
        if (command == NOTICE_CMD_RIGHTS_CLOSE || command == NOTICE_CMD_CLOSE) CloseRightsNotice();
        else if (command == NOTICE_CMD_MESSAGE_CENTRE) {
            CloseRightsNotice();
            OpenInBrowser(MessageCentreAddress());
        }
        return 1;
    }
    if (popup != m_pGeneralNotice.get()) return 0;
    const CPopupRequest request = *m_pGeneralRequest;
    // A system message's link confirms the messages up to its number.
    DWORD sequence = 0;
    if (request.nKind == 2) {
        const std::vector<CString> pieces = NonEmptyPieces(request.strTitle);
        if (pieces.size() > 1) sequence = static_cast<DWORD>(std::strtoul(pieces[1].GetString(), nullptr, 10));
        if (sequence != 0 && sequence != 0xFFFFFFFFu)
            if (CUserSettings* settings = GetUserSettingStore()) settings->CurSysMsgSeq = sequence;
    }
    CloseGeneralNotice();
    switch (command) {
    case NOTICE_CMD_LOGIN:
        PostMessage(WM_COMMAND, kCmdLogin, 0);
        break;
    case NOTICE_CMD_OPEN_ADDRESS:
        if (sequence != 0) {
            if (sequence != 0xFFFFFFFFu)
                if (CUserSettings* settings = GetUserSettingStore()) settings->SysMsgSeq = sequence;
            if (MgrQvs* qvs = GetMgrQvs()) qvs->OpenSystemMessageLink(request.strExtra);
        }
        break;
    case NOTICE_CMD_MESSAGE_CENTRE:
        OpenInBrowser(MessageCentreAddress());
        break;
    case NOTICE_CMD_RIGHTS_CLOSE:
        CloseRightsNotice();
        break;
    case NOTICE_CMD_UPDATE:
    case NOTICE_CMD_UPDATE_RESUME:
        OpenUpdateDialog(1);
        break;
    case NOTICE_CMD_UPDATE_INSTALL: {
        // The installer that is ready is shown to the user; one whose file
        // is missing is forgotten.
        CString path;
        if (m_pInstalledApps && m_pInstalledApps->FindReadyInstaller(FALSE, &path) &&
            !RunDownloadedInstaller(path, TRUE, nullptr))
            m_pInstalledApps->FindReadyInstaller(TRUE, nullptr);
        break;
    }
    default:
        break;
    }
    return 1;
}

void CFrameMgr::DestroyNotices() {
    DestroyActCards();
    CloseGeneralNotice();
    CloseRightsNotice();
    std::vector<std::unique_ptr<CNoticePopup>> open = std::move(m_openNotices);
    m_openNotices.clear();
    for (auto& notice : open) notice->Close();
    for (auto& slot : m_pWarnings) {
        std::unique_ptr<CNoticePopup> old = std::move(slot);
        if (old) old->Close();
    }
}

// ---- log in and out ----

void CFrameMgr::OnLoginCommand(UINT nID) {
    // Each command acts only in the state that it changes (the main frames'
    // menus pass it on without asking whether it is enabled).
    const bool connected = IsPrimaryConnected();
    // Busy while it runs: a close meanwhile ends the login dialog's loop.
    const CBusySlot busy(m_pModalDlg);
    if (nID == kCmdLogout && connected) {
        // Asked to log in again: the logout takes the flag back and logs in.
        if (m_nRelogin)
            ReloginPrimary(0);
        else
            LogoutPrimary(0);
    } else if (nID == kCmdLogin && !connected) {
        if (CMgrBase* primary = GetPrimaryManager()) primary->Connect(1, 0);
    }
}

void CFrameMgr::OnUpdateLogin(CCmdUI* pCmdUI) { pCmdUI->Enable(!IsPrimaryConnected()); }

void CFrameMgr::OnUpdateLogout(CCmdUI* pCmdUI) { pCmdUI->Enable(IsPrimaryConnected()); }
