// The quick-trade dialog.
#include "trade/quick/quicktradedlg.h"

#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "dizi/qvtooltip.h"
#include "qvcommon/qvwindows.h"
#include "qvlog/qvlogmgr.h"
#include "qvtrade/dealmgr.h"
#include "trade/connection/htmlmessagedlg.h"
#include "win32/afxdlgs.h"
#include "win32/dlgtemplate.h"
#include "win32/msgbox.h"

#include <algorithm>

namespace {

// 1 at start-up and after every trade logout: the next opening warns.
int g_warningPending = 1;

constexpr UINT IDS_TITLE = 52050;
constexpr UINT IDS_RISK_WARNING = 52051;
// The broker's messages of the quick trade among the HTML messages of its
// configuration: the risk warning for hot keys and for clicks, and the help.
constexpr int kRiskMessageKeysNo = 10004;
constexpr int kRiskMessageClickNo = 10011;
constexpr const char* kRiskMessageKey = "QuickTradeMsg";
constexpr int kHelpMessageNo = 10007;
constexpr const char* kHelpMessageKey = "QTHelpMsg";
constexpr UINT IDS_RISK_WARNING_KEYS = 52052;
constexpr UINT IDS_MENU_TOPMOST = 63515;
constexpr UINT IDS_MENU_HELP = 63516;
constexpr UINT IDS_MENU_SETTINGS = 63517;
constexpr UINT IDS_HELP_TITLE = 59694;
constexpr UINT IDS_HELP_TEXT = 53120;
constexpr UINT IDS_TIP_TOPMOST_OFF = 62721;
constexpr UINT IDS_TIP_TOPMOST_ON = 62722;
constexpr UINT IDS_TIP_HELP = 62723;
constexpr UINT IDS_TIP_SETTINGS = 62724;

// Bitmaps of the caption buttons: three 16 x 16 cells (normal, hot, on).
constexpr UINT IDB_SETTINGS = 25145;
constexpr UINT IDB_HELP = 25146;
constexpr UINT IDB_TOPMOST = 25147;
constexpr int kButtonSize = 16;
constexpr int kButtonGap = 19;  // from one button's right edge to the next one's
constexpr int kRightMargin = 3;

struct FontSize {
    int height, width, depth;
};
// Rows are indexed by the font size setting, 0 for the largest text to 3 for the smallest. Setting
// 1 gives a 15-pixel font and a 449 x 442 dialog. FitToFontSize rejects settings outside 0 to 3
// before it indexes here.
constexpr FontSize kSizes[4] = {{20, 541, 524}, {15, 449, 442}, {12, 365, 410}, {11, 285, 404}};

// CreateDlg runs this before Create, so that the template id can be resolved. The registration is
// skipped when a lookup already finds the template; t only receives that lookup's result.
void EnsureTemplate() {
    DlgTemplateEx t;
    if (AfxFindDialogTemplate(CQuickTradeDlg3::kTemplateId, t)) return;
    AfxRegisterDialogTemplate(
        "<dialog id=\"244\" name=\"IDD_QUICKTRADE3\" caption=\"\" size=\"9\" width=\"240\" height=\"260\" "
        "style=\"WS_POPUP|WS_CAPTION|WS_SYSMENU|WS_THICKFRAME|WS_MINIMIZEBOX|WS_CLIPCHILDREN\"></dialog>");
}

// Shows the active trading service's HTML message `number` (under `key`) in
// the broker's message dialog with the buttons of `buttonMode`; FALSE, with
// nothing shown, when the service's configuration has no such message.
bool ShowBrokerMessage(CWnd* owner, int number, const char* key, const CString& title, int buttonMode, int& answer) {
    CDealMgr* deal = DealMgr();
    CString url, html;
    int width = 0, height = 0;
    if (!deal || !deal->GetHtmlTextMessage(deal->GetActServiceTSID(), number, key, url, html, width, height))
        return false;
    // The look-up has to come first, because it supplies the size the dialog is built with. answer
    // is written only on this path; on a false return the caller's value is left as it was.
    CHtmlMessageDlg dialog(owner, width, height);
    dialog.SetTitle(title);
    dialog.SetHtmlText(html);
    dialog.SetHtmlUrl(url);
    dialog.SetButtonMode(buttonMode);
    answer = static_cast<int>(qvDoModal(&dialog));
    return true;
}

// The customer's choices are written as they stand at the information
// level, to the process log manager's logger when it has one, else to the
// program log.
void WriteChoice(const char* text) {
    static CQVLog own("CQuickTradeDlg3");
    CQVLog* log = CQvLogMgr::GetLog();
    (log ? *log : own).WriteText(QVLOG_INFO, text);
}

} // namespace

CQuickTradeDlg3::CQuickTradeDlg3(HICON icon, CWnd* pParent)
    : COwnerDrawCaptionDlg(icon, kTemplateId, pParent), m_hIcon(icon) {}

// The window is destroyed here, while m_pWnd still exists, because the WM_DESTROY branch of
// WindowProc reads the settings from it and destroys its window.
CQuickTradeDlg3::~CQuickTradeDlg3() {
    if (GetSafeHwnd()) DestroyWindow();
}

// The slot is stored before Create because OnInitDialog puts it in the title: slot 0 is shown as
// 1.
BOOL CQuickTradeDlg3::CreateDlg(CWnd* pParent, int slot) {
    EnsureTemplate();
    m_nSlot = slot;
    return Create(kTemplateId, pParent);
}

BOOL CQuickTradeDlg3::IsWarningPending() { return g_warningPending != 0; }

void CQuickTradeDlg3::ArmRiskWarning() { g_warningPending = 1; }

// Returns 1 when the risk has been accepted and 0 when the user declined. The flag is shared by
// the whole process, so one acceptance covers later calls from other dialogs too, until
// ArmRiskWarning or a lost connection sets it again. A refusal leaves the flag set, so the next
// call asks again.
int CQuickTradeDlg3::ShowMsg(CWnd* owner, int hotKeys) {
    if (!g_warningPending) return 1;
    CString text, title;
    text.LoadString(hotKeys ? IDS_RISK_WARNING_KEYS : IDS_RISK_WARNING);
    title.LoadString(IDS_TITLE);
    // The broker's own risk warning (an HTML message of its configuration)
    // when it has one, else the program's.
    int answer = 0;
    if (!ShowBrokerMessage(owner, hotKeys ? kRiskMessageKeysNo : kRiskMessageClickNo, kRiskMessageKey, title, 1,
                           answer)) {
        answer = owner && owner->GetSafeHwnd() ? owner->MessageBox(text, title, MB_OKCANCEL | MB_ICONWARNING)
                                               : AfxMessageBox(text, MB_OKCANCEL | MB_ICONWARNING);
    }
    if (answer == IDOK) {
        WriteChoice("CQuickTradeDlg3::ShowMsg()--User Accept The Risk Warning");
        g_warningPending = 0;
        return 1;
    }
    WriteChoice("CQuickTradeDlg3::ShowMsg()--User unAccept The Risk Warning");
    return 0;
}

BOOL CQuickTradeDlg3::OnInitDialog() {
    COwnerDrawCaptionDlg::OnInitDialog();
    if (m_hIcon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    ModifyStyle(WS_MAXIMIZEBOX, 0);
    // The maximise button went: the caption's tool tips follow.
    SetToolTips();
    CString title, t;
    title.LoadString(IDS_TITLE);
    t.Format("%s%d", title.GetString(), m_nSlot + 1);
    SetWindowText(t);
    m_pWnd = std::make_unique<CQuickTradeWnd3>();
    // The child starts with an empty rectangle and gets its size from the dialog's WM_SIZE. If it
    // cannot be created the pointer is reset, which is why the other methods test m_pWnd before
    // they use it.
    if (!m_pWnd->Create(this, kWindowId, CRect(0, 0, 0, 0))) m_pWnd.reset();
    // Keyboard messages of the dialog are handled as a dialog's; the other
    // dialogs in the list stay there.
    qvSetFilterHwnd({m_hWnd}, TRUE);
    if (CMenu* menu = GetSystemMenu(FALSE)) {
        const QTModeData* s = m_pWnd ? m_pWnd->GetSettings() : nullptr;
        CString top, help, settings;
        top.LoadString(IDS_MENU_TOPMOST);
        help.LoadString(IDS_MENU_HELP);
        settings.LoadString(IDS_MENU_SETTINGS);
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING | (s && s->GetTopMost() ? MF_CHECKED : MF_UNCHECKED), kCmdTopMost, top);
        menu->AppendMenu(MF_STRING, kCmdHelp, help);
        menu->AppendMenu(MF_STRING, kCmdSettings, settings);
    }
    return TRUE;
}

// LoadSettings has to run first: FitToFontSize and ApplyTopMost read the child's own settings, not
// the argument. The ladder is centred last, once the dialog has its final size. Returns 0 when
// there is no child window or no settings.
int CQuickTradeDlg3::OpenWithSettings(const QTModeData* settings) {
    if (!m_pWnd || !settings) return 0;
    m_pWnd->LoadSettings(settings);
    FitToFontSize();
    ApplyTopMost(0);
    m_pWnd->CentreLadder();
    return 1;
}

// The bar's current inputs are saved into the window's own settings before the other dialog's
// shared values are merged in.
int CQuickTradeDlg3::MergeSettings(const QTModeData* settings) {
    if (!m_pWnd || !settings) return 0;
    m_pWnd->SaveLastStock();
    m_pWnd->MergeSettings(settings);
    return 1;
}

int CQuickTradeDlg3::SetConnectionState(const void* login, int connected) {
    // The warning is armed again before the test for the child, so a lost connection counts even
    // for a dialog whose child window was not created.
    if (!connected) g_warningPending = 1;
    if (!m_pWnd) return 0;
    m_pWnd->SetConnectionState(login, connected);
    return 1;
}

// Sets the dialog's font and then its outer size from the font size setting. A width reported by
// the current order panel takes precedence over the table's width. With setting 1, no reported
// width and the side panel on, the width is 449 + 449 * 3 / 7 = 641.
void CQuickTradeDlg3::FitToFontSize() {
    QTModeData* s = m_pWnd ? m_pWnd->GetSettings() : nullptr;
    const int f = s ? s->GetFontSize() : 1;
    if (f < 0 || f > 3) return;
    // The font follows only the size a window's settings ask for; without
    // them the dialog keeps its font and takes the middle size.
    LOGFONT lf {};
    CFont* current = s ? GetFont() : nullptr;
    if (current && current->GetLogFont(&lf)) {
        // The LOGFONT was copied out of the current font before m_font is deleted, since after an
        // earlier call the current font is m_font itself. The negative height asks GDI for a
        // character height rather than a cell height.
        lf.lfHeight = -kSizes[f].height;
        m_font.DeleteObject();
        if (m_font.CreateFontIndirect(&lf)) {
            SetFont(&m_font);
            // The bar sizes its own fonts; the ladder and its grid follow the dialog.
            if (m_pWnd && m_pWnd->GetLadder()) m_pWnd->GetLadder()->SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);
        }
    }
    const int W = m_pWnd && m_pWnd->GetReportWidth() > 0 ? m_pWnd->GetReportWidth() : kSizes[f].width;
    // The side panel takes three sevenths of the ladder's width beside it.
    const int width = s && s->GetSideBar() ? W + W * 3 / 7 : W;
    SetWindowPos(nullptr, 0, 0, width, kSizes[f].depth, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Brings the window's z-order and the system menu's check mark in line with the setting. notify is
// 0 while settings are being loaded and 1 when the user changed the setting; only then is the
// frame told. The frame gets the settings by SendMessage, so it handles them before this method
// goes on.
void CQuickTradeDlg3::ApplyTopMost(int notify) {
    QTModeData* s = m_pWnd ? m_pWnd->GetSettings() : nullptr;
    if (!s) return;
    if (s->GetTopMost()) {
        SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (GetExStyle() & WS_EX_TOPMOST) {
        SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (notify) {
        if (CWnd* frame = GetFrameMgrWindow(); frame && frame->GetSafeHwnd())
            frame->SendMessage(WM_QT_SETTINGS_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(s));
    }
    if (CMenu* menu = GetSystemMenu(FALSE))
        menu->CheckMenuItem(kCmdTopMost, MF_BYCOMMAND | (s->GetTopMost() ? MF_CHECKED : MF_UNCHECKED));
}

void CQuickTradeDlg3::ToggleTopMost() {
    QTModeData* s = m_pWnd ? m_pWnd->GetSettings() : nullptr;
    if (!s) return;
    s->SetTopMost(s->GetTopMost() ? 0 : 1);
    ApplyTopMost(1);
    // Nothing moves or resizes here: SWP_FRAMECHANGED makes the system recalculate and repaint the
    // frame, so that the caption button shows its new cell.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

// The least height leaves room for the frame, the caption and the order bar. With a frame of 4, a
// caption of 22 and font size 0 it is 4 + 22 + 80 = 106. Both the system's sizing limit and
// OnDragMove use it.
int CQuickTradeDlg3::MinHeight() const {
    QTModeData* s = m_pWnd ? m_pWnd->GetSettings() : nullptr;
    const int f = s ? s->GetFontSize() : 1;
    return GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE) + (f == 0 ? 80 : f == 2 ? 70 : 75);
}

int CQuickTradeDlg3::ShowHelp() {
    CString text, title;
    title.LoadString(IDS_HELP_TITLE);
    // The broker's help message when its configuration has one (one close
    // button), else the program's.
    int answer = 0;
    if (!ShowBrokerMessage(this, kHelpMessageNo, kHelpMessageKey, title, 0, answer)) {
        text.LoadString(IDS_HELP_TEXT);
        answer = MessageBox(text, title, MB_OK | MB_ICONINFORMATION);
    }
    if (answer != IDOK) return 0;
    g_warningPending = 0;
    return 1;
}

// ---- caption buttons ----

CRect CQuickTradeDlg3::GetCaptionButtonRect(int button) const {
    // The offset is computed from the button's number, so the three button constants must be
    // consecutive, settings first. With a caption ending at 400, settings spans 381 to 397, help
    // 362 to 378 and always on top 343 to 359. An empty rectangle means the button is not shown,
    // as when the caption is too narrow for it.
    if (!GetSafeHwnd() || button < kSettingsButton || button > kTopMostButton) return CRect(0, 0, 0, 0);
    CCaptionRect caption(*this);
    if (caption.IsRectEmpty()) return CRect(0, 0, 0, 0);
    // Right to left: settings, help, always on top.
    const int right = caption.right - kRightMargin - (button - kSettingsButton) * kButtonGap;
    if (right - kButtonSize < caption.left) return CRect(0, 0, 0, 0);
    const int top = caption.top + std::max(0, (caption.Height() - kButtonSize) / 2);
    return CRect(right - kButtonSize, top, right, top + kButtonSize);
}

void CQuickTradeDlg3::LayoutCaptionButtons() {
    m_rcSettings = GetCaptionButtonRect(kSettingsButton);
    m_rcHelp = GetCaptionButtonRect(kHelpButton);
    m_rcTopMost = GetCaptionButtonRect(kTopMostButton);
}

// Takes a point relative to the window's top left corner and tests the stored rectangles, so
// LayoutCaptionButtons must have run for the current window size. An empty rectangle contains no
// point, so a hidden button cannot be hit.
int CQuickTradeDlg3::CaptionButtonAt(CPoint windowPoint) const {
    if (m_rcSettings.PtInRect(windowPoint)) return kSettingsButton;
    if (m_rcHelp.PtInRect(windowPoint)) return kHelpButton;
    if (m_rcTopMost.PtInRect(windowPoint)) return kTopMostButton;
    return kNoButton;
}

// The result is the x offset of the cell inside the button's bitmap, which DrawCaptionButton hands
// to BitBlt. The on state wins over hot, so always on top keeps its pressed look under the mouse.
int CQuickTradeDlg3::GetButtonCell(int button) const {
    const QTModeData* s = m_pWnd ? m_pWnd->GetSettings() : nullptr;
    if (button == kTopMostButton && s && s->GetTopMost()) return kCellOn;
    return button != kNoButton && button == m_nHotButton ? kCellHot : kCellNormal;
}

void CQuickTradeDlg3::DrawCaptionButton(CDC* pDC, int button) {
    const CRect& rc = button == kSettingsButton ? m_rcSettings : button == kHelpButton ? m_rcHelp : m_rcTopMost;
    if (rc.IsRectEmpty()) return;
    const UINT id = button == kSettingsButton ? IDB_SETTINGS : button == kHelpButton ? IDB_HELP : IDB_TOPMOST;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(id)) return;
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC)) return;
    CBitmap* old = mem.SelectObject(&bitmap);
    pDC->BitBlt(rc.left, rc.top, kButtonSize, kButtonSize, &mem, GetButtonCell(button), 0, SRCCOPY);
    // The bitmap has to leave the memory DC before both are destroyed, because GDI does not delete
    // a bitmap that is still selected.
    mem.SelectObject(old);
}

void CQuickTradeDlg3::DrawTitleBarDetail(CDC* pDC) {
    COwnerDrawCaptionDlg::DrawTitleBarDetail(pDC);
    if (!pDC) return;
    // The rectangles are worked out again at every paint, since the caption's width changes with
    // the window. The buttons go over what the base class has drawn.
    LayoutCaptionButtons();
    for (int b : {kSettingsButton, kHelpButton, kTopMostButton}) DrawCaptionButton(pDC, b);
}

// Looks for the leftmost button shown, starting with always on top, and ends the title 4 pixels
// before it. If that button starts at 343, the title ends at 339. Without buttons the base class
// decides.
int CQuickTradeDlg3::GetTitleRight(const CRect& caption) const {
    for (int b : {kTopMostButton, kHelpButton, kSettingsButton}) {
        const CRect rc = GetCaptionButtonRect(b);
        if (!rc.IsRectEmpty()) return rc.left - 4;
    }
    return COwnerDrawCaptionDlg::GetTitleRight(caption);
}

// Registers the caption's tips again from the current button positions and the always on top
// state. Callers repeat it after a toggle, because the text of that button depends on the state.
void CQuickTradeDlg3::SetToolTips() {
    COwnerDrawCaptionDlg::SetToolTips();
    CQVToolTip* tip = GetCaptionToolTip();
    if (!tip || !GetSafeHwnd()) return;
    LayoutCaptionButtons();
    CRect wr, cr;
    GetWindowRect(&wr);
    GetClientRect(&cr);
    ClientToScreen(&cr);
    // The tool tip takes client coordinates, and the caption lies above the client area, so the
    // tops come out negative. With a window top of 100 and a client top of 130 the shift is -30,
    // and a button at 5 goes to -25.
    const CPoint shift(wr.left - cr.left, wr.top - cr.top);  // window to client coordinates
    const QTModeData* s = m_pWnd ? m_pWnd->GetSettings() : nullptr;
    struct Tip {
        int button;
        UINT text;
        UINT_PTR id;
    };
    const Tip tips[] = {{kSettingsButton, IDS_TIP_SETTINGS, kTipSettings},
                        {kHelpButton, IDS_TIP_HELP, kTipHelp},
                        {kTopMostButton, s && s->GetTopMost() ? IDS_TIP_TOPMOST_ON : IDS_TIP_TOPMOST_OFF, kTipTopMost}};
    for (const Tip& t : tips) {
        CRect rc = t.button == kSettingsButton ? m_rcSettings : t.button == kHelpButton ? m_rcHelp : m_rcTopMost;
        if (rc.IsRectEmpty()) continue;
        rc.OffsetRect(shift);
        CString text;
        text.LoadString(t.text);
        tip->AddRectTool(this, text, &rc, t.id);
    }
}

// Returns 1 for the top band, 0 for the bottom band and -1 elsewhere, so callers test for >= 0 and
// not for non-zero. OnDragMove relies on the same numbers in m_nResizeEdge.
int CQuickTradeDlg3::EdgeAt(CPoint screen) const {
    CRect wr;
    GetWindowRect(&wr);
    if (screen.x < wr.left || screen.x >= wr.right) return -1;
    if (screen.y >= wr.top && screen.y < wr.top + kEdgeBand) return 1;
    if (screen.y < wr.bottom && screen.y >= wr.bottom - kEdgeBand) return 0;
    return -1;
}

void CQuickTradeDlg3::OnNcMouseMoveDlg(CPoint screen) {
    LayoutCaptionButtons();
    CRect wr;
    GetWindowRect(&wr);
    const int hot = CaptionButtonAt(CPoint(screen.x - wr.left, screen.y - wr.top));
    // The caption is redrawn only when the hot button changes, not at every mouse move.
    if (hot != m_nHotButton) {
        m_nHotButton = hot;
        RedrawCaption();
    }
    ::SetCursor(::LoadCursor(nullptr, EdgeAt(screen) >= 0 ? IDC_SIZENS : IDC_ARROW));
}

void CQuickTradeDlg3::FocusQuickWnd() {
    if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
    // The ladder keeps the focus the hot keys gave it.
    const HWND focus = ::GetFocus();
    if (focus && (focus == m_pWnd->GetSafeHwnd() || ::IsChild(m_pWnd->GetSafeHwnd(), focus))) return;
    m_pWnd->SetFocus();
}

void CQuickTradeDlg3::OnNcLButtonDownDlg(WPARAM hit, CPoint screen, LPARAM lParam) {
    LayoutCaptionButtons();
    CRect wr;
    GetWindowRect(&wr);
    const int button = CaptionButtonAt(CPoint(screen.x - wr.left, screen.y - wr.top));
    // The handle is kept in a local because this object may no longer exist after a modal loop.
    // The check that follows compares the handle and the pointer without touching a member.
    const HWND self = m_hWnd;
    const bool haveWnd = m_pWnd && m_pWnd->GetSafeHwnd();
    if (button == kSettingsButton) {
        if (haveWnd) m_pWnd->SendMessage(WM_COMMAND, kCmdWndSettings, 0);
    } else if (button == kHelpButton) {
        if (haveWnd) ShowHelp();
    } else if (button == kTopMostButton) {
        ToggleTopMost();
        SetToolTips();
    }
    // The settings sheet and the help message run modal loops in which the
    // dialog may have been closed.
    if (!::IsWindow(self) || CWnd::FromHandlePermanent(self) != this) return;
    FocusQuickWnd();
    // A press on a button is a click, not the start of a move.
    if (button == kNoButton) COwnerDrawCaptionDlg::WindowProc(WM_NCLBUTTONDOWN, hit, lParam);
    // The base class may run the system's move loop for the press, so the window is tested again
    // before the drag starts.
    if (!::IsWindow(self)) return;
    const int edge = EdgeAt(screen);
    if (edge >= 0) {
        SetCapture();
        m_nResize = 1;
        m_nResizeEdge = edge;
    }
}

void CQuickTradeDlg3::OnDragMove(CPoint client) {
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
    // The point is converted at every move, because dragging the top edge shifts the client
    // origin. The other edge keeps its place, and a height below MinHeight is ignored rather than
    // clamped.
    CPoint screen = client;
    ClientToScreen(&screen);
    CRect rc;
    GetWindowRect(&rc);
    if (m_nResizeEdge == 1) rc.top = screen.y;
    else rc.bottom = screen.y;
    if (rc.Height() < MinHeight()) return;
    MoveWindow(&rc, TRUE);
    UpdateWindow();
}

LRESULT CQuickTradeDlg3::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: {
        LRESULT r = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        const int cx = LOWORD(lParam), cy = HIWORD(lParam);
        // Minimising sends a size of 0 x 0; the child then keeps its last size.
        if (m_pWnd && m_pWnd->GetSafeHwnd() && cx && cy) m_pWnd->MoveWindow(0, 0, cx, cy);
        return r;
    }
    case WM_GETMINMAXINFO: {
        LRESULT r = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        if (auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam)) mmi->ptMinTrackSize.y = MinHeight();
        return r;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased without painting it, since the child window covers the
        // client area; this avoids flicker.
        return 1;
    case WM_PAINT:
        if (IsIconic()) {
            // Minimised: the icon on the dialog's face.
            CPaintDC dc(this);
            CRect rc;
            GetClientRect(&rc);
            dc.FillSolidRect(&rc, ::GetSysColor(COLOR_3DFACE));
            const int x = (rc.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
            const int y = (rc.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
            if (m_hIcon) dc.DrawIcon(x, y, m_hIcon);
            return 0;
        }
        break;
    case WM_NCHITTEST: {
        const LRESULT hit = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        // The dialog drags its top and bottom edges itself (vertically only):
        // a press there starts neither the system's move nor its sizing.
        const CPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (EdgeAt(screen) >= 0 &&
            (hit == HTCAPTION || hit == HTTOP || hit == HTBOTTOM || hit == HTTOPLEFT || hit == HTTOPRIGHT ||
             hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT))
            return HTBORDER;
        return hit;
    }
    case WM_NCMOUSEMOVE: {
        const LRESULT r = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        OnNcMouseMoveDlg(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return r;
    }
    case WM_NCLBUTTONDOWN:
        OnNcLButtonDownDlg(wParam, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), lParam);
        return 0;
    case WM_MOUSEMOVE:
        // Leaving the caption downwards brings client messages, not another non-client move, so
        // the hot state has to be cleared here.
        if (m_nHotButton != kNoButton) {  // the mouse went from the caption into the client area
            m_nHotButton = kNoButton;
            RedrawCaption();
        }
        if (m_nResize) {
            OnDragMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            return 0;
        }
        break;
    case WM_LBUTTONUP: {
        const LRESULT r = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        if (m_nResize) {
            // The flag is cleared before the capture is released, because ReleaseCapture sends
            // WM_CAPTURECHANGED at once.
            m_nResize = 0;
            if (GetCapture() == this) ReleaseCapture();
        }
        return r;
    }
    case WM_CAPTURECHANGED:
        m_nResize = 0;  // the drag ends when another window takes the mouse
        break;
    case WM_CLOSE:
        if (m_pWnd && m_pWnd->GetSettings()) m_pWnd->SaveLastStock();
        // The parent is told by a posted message, so it handles it after this WM_CLOSE has
        // returned.
        if (CWnd* parent = GetParent()) parent->PostMessage(WM_QT_DIALOG_CLOSING, reinterpret_cast<WPARAM>(m_hWnd), 0);
        break;
    case WM_DESTROY:
        qvRemoveFilterHwnd(m_hWnd);
        // The position and size go into the child's settings, and the parent receives them by
        // SendMessage while the child still owns them. That is why this comes before the child
        // window is destroyed.
        if (QTModeData* s = m_pWnd ? m_pWnd->GetSettings() : nullptr) {
            CRect rc;
            GetWindowRect(&rc);
            // A minimised window's rectangle says nothing about its normal place, so zeros are
            // stored for position and size.
            if (IsIconic()) rc.SetRectEmpty();
            s->SetDlgPos(rc.left, rc.top);
            s->SetDlgSize(rc.Width(), rc.Height());
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_QT_DIALOG_GONE, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(s));
        }
        if (m_pWnd && m_pWnd->GetSafeHwnd()) m_pWnd->DestroyWindow();
        break;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of a WM_SYSCOMMAND value itself. The menu commands
        // must therefore have those bits zero, or the masked value would not match them.
        switch (wParam & 0xFFF0) {
        case kCmdTopMost:
            ToggleTopMost();
            SetToolTips();
            // A wParam of 1 stands for the whole frame, so the caption with its button is painted
            // again.
            SendMessage(WM_NCPAINT, 1, 0);
            break;
        case kCmdHelp:
            if (m_pWnd && m_pWnd->GetSafeHwnd()) ShowHelp();
            break;
        case kCmdSettings:
            if (m_pWnd && m_pWnd->GetSafeHwnd()) m_pWnd->SendMessage(WM_COMMAND, kCmdWndSettings, 0);
            break;
        default: break;
        }
        break;
    case WM_ACTIVATE: {
        LRESULT r = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        if (m_pWnd && m_pWnd->GetSafeHwnd() && LOWORD(wParam) != WA_INACTIVE) {
            // The ladder gets the focus first when hot keys are on; FocusQuickWnd then leaves it
            // there, because the focus is already inside the child.
            m_pWnd->FocusLadderIfHotKeys();
            FocusQuickWnd();
        }
        return r;
    }
    case WM_QT_ENABLE_TRADE:
        // A wParam of 1 enables the child window; other values disable it.
        if (m_pWnd && m_pWnd->GetSafeHwnd()) m_pWnd->EnableWindow(wParam == 1);
        return 1;
    default:
        break;
    }
    return COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
}
