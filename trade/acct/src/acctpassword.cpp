// CQueryPasswordPanel: the account-query password panel (verify and change
// modes). Layout, painting and focus movement here; the requests to the
// account-query service and their answers in acctpassword_request.cpp.
#include "trade/acct/acctpassword.h"

#include "common/base/appwnd.h"
#include "trade/connection/accountreportframe.h"
#include "common/paint/colorset.h"
#include "resources/strings.h"
#include "win32/winbase.h"

#include <algorithm>

namespace {

// Two groups are used as runs: LoadLabels adds 0 to 3 to IDS_CHANGE_LABEL_ID and PlaceControls
// adds 0 to 2 to IDS_BUTTON_LEFT, so the numbers within each run must stay consecutive and in
// screen order.
enum : UINT {
    IDS_LABEL_ID = 50242,
    IDS_LABEL_PASSWORD = 50243,
    IDS_CHANGE_LABEL_ID = 50244,      // 50244..50247 in change mode
    IDS_BUTTON_LEFT = 50248,
    IDS_BUTTON_MIDDLE = 50249,
    IDS_BUTTON_RIGHT = 50250,
    IDS_HINT_VERIFY = 50251,
    IDS_HINT_CHANGE = 50252,
};

enum : int { kColorBack = 20, kColorText = 335 };

// The character a password field shows for each typed one.
constexpr const char* kPasswordDot = "\xE2\x97\x8F";

// Zeroes the characters before clear(), because clear() sets the size to 0 and would leave nothing
// to overwrite. SecureZeroMemory is used since a plain memset on a buffer about to be dropped may
// be optimised away.
void Wipe(CString& text) {
    std::string& s = text.str();
    SecureZeroMemory(s.data(), s.size());
    s.clear();
}

// Measures without drawing, in whatever font the DC holds, so a caller that wants the panel font
// selects it first. DT_NOPREFIX counts an ampersand as an ordinary character, matching how the
// texts are drawn.
CSize TextSize(CDC* dc, const CString& text) {
    CRect r(0, 0, 0, 0);
    dc->DrawText(text, r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return CSize(r.Width(), r.Height());
}

} // namespace

// ---- buttons and edits ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CQueryPanelButton, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CQueryPanelButton::OnLButtonDown(UINT nFlags, CPoint point) {
    m_pressed = TRUE;
    m_drawState = 1;
    Invalidate();
    CButton::OnLButtonDown(nFlags, point);
}

// The pressed look is dropped before the base class runs, because the default handling of the
// release sends the click to the panel, and its handler may show a message or disable this button.
void CQueryPanelButton::OnLButtonUp(UINT nFlags, CPoint point) {
    m_pressed = FALSE;
    m_drawState = m_focused ? 2 : 0;
    Invalidate();
    CButton::OnLButtonUp(nFlags, point);
}

void CQueryPanelButton::OnSetFocus(CWnd* pOldWnd) {
    m_focused = TRUE;
    Invalidate();
    CButton::OnSetFocus(pOldWnd);
}

void CQueryPanelButton::OnKillFocus(CWnd* pNewWnd) {
    m_focused = FALSE;
    Invalidate();
    CButton::OnKillFocus(pNewWnd);
}

// Draws the whole button, since BS_OWNERDRAW leaves nothing to the system. Colours and font come
// from the panel when the parent is one, otherwise the system button colours and the DC's own font
// serve.
void CQueryPanelButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    auto* panel = dynamic_cast<CQueryPasswordPanel*>(GetParent());
    const COLORREF back = panel ? panel->GetBackColor() : GetSysColor(COLOR_BTNFACE);
    const COLORREF text = panel ? panel->GetTextColor() : GetSysColor(COLOR_BTNTEXT);
    CRect rc(lpDIS->rcItem);
    dc->FillSolidRect(rc, back);
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    dc->Draw3dRect(rc, grey, grey);
    CString caption;
    GetWindowText(caption);
    CFont* old = nullptr;
    if (panel && panel->GetPanelFont())
        old = dc->SelectObject(panel->GetPanelFont()->GetFont());
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // SendRequest's callers disable the buttons during a wait through ShowBusy; the grey caption
    // is what shows it.
    const COLORREF oldColor = dc->SetTextColor(IsWindowEnabled() ? text : grey);
    dc->DrawText(caption, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    if (old)
        dc->SelectObject(old);
    // The state is worked out afresh from the two flags, and pressed wins over focused. State 1
    // puts the shadow colour on the top and left edges and looks sunken, state 2 swaps the colours
    // and looks raised.
    m_drawState = m_pressed ? 1 : m_focused ? 2 : 0;
    if (m_drawState == 1)
        dc->Draw3dRect(rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    else if (m_drawState == 2)
        dc->Draw3dRect(rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    else
        dc->Draw3dRect(rc, grey, grey);
}

BOOL CQueryPasswordEdit::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        CWnd* parent = GetParent();
        // Enter is handed straight to the panel, whose PreTranslateMessage runs OnOK, and is then
        // swallowed so that the edit never handles it.
        if (pMsg->wParam == VK_RETURN) {
            if (parent)
                parent->PreTranslateMessage(pMsg);
            return TRUE;
        }
        // Any other key except Escape is reported to the panel, so that OnIdChange can tell a
        // change made by typing from one made by the program. The key itself still goes on to the
        // edit.
        if (pMsg->wParam != VK_ESCAPE)
            if (auto* panel = dynamic_cast<CQueryPasswordPanel*>(parent))
                panel->SetTyped();
    }
    return CEdit::PreTranslateMessage(pMsg);
}

// ---- the panel -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CQueryPasswordPanel, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_CTLCOLOR()
    ON_CONTROL(EN_CHANGE, IDC_ID_EDIT, OnIdChange)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_ID_EDIT, IDC_CONFIRM_EDIT, OnEditKillFocus)
    ON_COMMAND(IDC_LEFT_BUTTON, OnOK)
    ON_COMMAND(IDC_MIDDLE_BUTTON, OnForgetAndOpen)
    ON_COMMAND(IDC_RIGHT_BUTTON, OnClear)
    ON_COMMAND(ID_QUERY_LOGOUT, OnLogout)
    ON_MESSAGE(WM_QUERYPANEL_CANCEL, OnCancelMessage)
    ON_MESSAGE(WM_QUERYPANEL_FOCUS, OnFocusMessage)
    ON_MESSAGE(WM_QUERYPANEL_COLORS, OnColorsChanged)
    ON_MESSAGE(WM_QUERYPANEL_REDRAW, OnRedraw)
    ON_MESSAGE(WM_QUERY_NOTIFY, OnQueryNotify)
END_MESSAGE_MAP()

CQueryPasswordPanel::CQueryPasswordPanel() = default;

// Strings free their memory without zeroing it, so each password copy the panel holds is wiped
// explicitly here, including the sent one in ForgetSent.
CQueryPasswordPanel::~CQueryPasswordPanel() {
    WipeRecords();
    ForgetSent();
    Wipe(m_password);
    Wipe(m_newPassword);
    Wipe(m_confirm);
}

// Null when the panel has no parent. Callers may put the result straight into a dynamic_cast,
// which turns null into null, and test only the cast.
CWnd* CQueryPasswordPanel::MainFrame() const {
    CWnd* parent = GetParent();
    return parent ? GetMainFrameOfWnd(parent) : nullptr;
}

// Without a colour set this falls back to black and GetTextColor to white, so the two fallbacks
// have to stay readable together.
COLORREF CQueryPasswordPanel::GetBackColor() const {
    CColorSet* set = GetColorSetOfWnd(GetParent());
    return set ? set->GetColor(kColorBack) : RGB(0, 0, 0);
}

COLORREF CQueryPasswordPanel::GetTextColor() const {
    CColorSet* set = GetColorSetOfWnd(GetParent());
    return set ? set->GetColor(kColorText) : RGB(255, 255, 255);
}

// Fields and buttons share one numbering: 1 id, 2 password, 3 new password, 4 confirmation, then 5
// to 7 for the left, middle and right button in ButtonOf. Any other number gives the id field here
// and the left button there.
CEdit& CQueryPasswordPanel::EditOf(int index) {
    switch (index) {
    case 2: return m_passwordEdit;
    case 3: return m_newPasswordEdit;
    case 4: return m_confirmEdit;
    default: return m_idEdit;
    }
}

CButton& CQueryPasswordPanel::ButtonOf(int index) {
    switch (index) {
    case 6: return m_middle;
    case 7: return m_right;
    default: return m_left;
    }
}

int CQueryPasswordPanel::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // Everything is created with an empty rectangle; PlaceControls later gives the controls their
    // places and shows the ones the mode needs. Returning -1 from any failed step makes the
    // creation of the panel itself fail.
    const CRect none(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i)
        if (!m_frames[i].Create("", WS_CHILD | WS_BORDER | WS_TABSTOP, none, this, IDC_FIRST_FRAME + i))
            return -1;
    if (!m_idEdit.Create(WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, none, this, IDC_ID_EDIT))
        return -1;
    // The control ids from IDC_ID_EDIT to IDC_CONFIRM_EDIT must follow each other in field order,
    // because OnEditKillFocus turns an id into an index by subtraction.
    const DWORD secret = WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD;
    if (!m_passwordEdit.Create(secret, none, this, IDC_PASSWORD_EDIT) ||
        !m_newPasswordEdit.Create(secret, none, this, IDC_NEW_PASSWORD_EDIT) ||
        !m_confirmEdit.Create(secret, none, this, IDC_CONFIRM_EDIT))
        return -1;
    const DWORD button = WS_CHILD | WS_VISIBLE | WS_GROUP | BS_OWNERDRAW;
    if (!m_left.Create("", button, none, this, IDC_LEFT_BUTTON) ||
        !m_middle.Create("", button, none, this, IDC_MIDDLE_BUTTON) ||
        !m_right.Create("", button, none, this, IDC_RIGHT_BUTTON))
        return -1;
    m_fontSet.ResetSize();
    m_font = GetLargestTextFont(g_pFontMgr);
    return 0;
}

void CQueryPasswordPanel::OnDestroy() {
    // a request still waiting is let go: its answer has nowhere to go
    if (m_request) {
        // The cancel needs the handle, so it comes before the release. With m_request at 0,
        // OnQueryNotify ignores any notice that still arrives for this request.
        TORCancel(m_request);
        TORRelease(m_request);
        m_request = 0;
    }
    ForgetSent();
    CWnd::OnDestroy();
}

void CQueryPasswordPanel::SetTitle(LPCSTR title) {
    // the change mode's fields take no more than the record carries, so a
    // longer password is refused while typing instead of cut when sent
    m_idEdit.LimitText(kIdLength);
    m_passwordEdit.LimitText(kPasswordLength);
    m_newPasswordEdit.LimitText(kPasswordLength);
    m_confirmEdit.LimitText(kPasswordLength);
    m_title = title ? title : "";
    LoadLabels();
    // Before the window exists only the title and labels are stored; OnSize does the layout once
    // the panel has a size.
    if (GetSafeHwnd()) {
        CClientDC dc(this);
        CalcLayout(&dc);
        PlaceControls(&dc);
        Invalidate();
    }
}

void CQueryPasswordPanel::LoadLabels() {
    // All four are emptied first, so that verify mode, which sets only two, keeps no label from
    // change mode.
    for (int i = 0; i < 4; ++i)
        m_labels[i].Empty();
    if (m_mode == 1) {
        for (int i = 0; i < 4; ++i)
            m_labels[i] = CStrUtil::LoadResourceString(IDS_CHANGE_LABEL_ID + i);
    } else {
        m_labels[0] = CStrUtil::LoadResourceString(IDS_LABEL_ID);
        m_labels[1] = CStrUtil::LoadResourceString(IDS_LABEL_PASSWORD);
    }
}

// Only computes rectangles and moves no window. PlaceControls depends on the results, so the two
// are called in this order with the same DC.
void CQueryPasswordPanel::CalcLayout(CDC* dc) {
    CRect client;
    GetClientRect(client);
    CFont* old = m_font ? dc->SelectObject(m_font->GetFont()) : nullptr;
    const int centre = client.left + client.Width() / 2;
    CSize label[4];
    // An empty text is measured as one space, so that it still has a line's height and the rows
    // below keep their distance.
    for (int i = 0; i < 4; ++i)
        label[i] = TextSize(dc, m_labels[i].IsEmpty() ? CString(" ") : m_labels[i]);
    const CSize title = TextSize(dc, m_title.IsEmpty() ? CString(" ") : m_title);
    // an edit shows a whole id or password of the longest kind: the password
    // fields show a dot for each character, which is wider than a digit
    CString dots;
    for (int i = 0; i < kPasswordLength; ++i)
        dots += kPasswordDot;
    const int fieldWidth = std::max(TextSize(dc, CString('0', kPasswordLength)).cx, TextSize(dc, dots).cx);
    if (old)
        dc->SelectObject(old);
    const int h = std::max(label[0].cy, label[1].cy);
    // every shown label fits beside its edit (the change mode's labels can be
    // wider than the first two)
    int w = std::max(label[0].cx, label[1].cx);
    if (m_mode == 1)
        w = std::max({w, label[2].cx, label[3].cx});
    // With h = 16, w = 60 and fieldWidth = 100, gap is 4 and editWidth is 104. The split then lies
    // 20 left of the centre, the labels start 84 left of it and the fields end 84 right of it.
    const int gap = h / 4;
    const int editWidth = std::max(w, fieldWidth + gap);
    m_lineHeight = h;
    m_titleTextWidth = title.cx;
    m_titleRect.SetRect(client.left, client.top + h, client.right, client.top + 2 * h + title.cy);
    // the labels, the gap and the fields make one block centred in the panel
    // (over the centred hint), also when the fields are wider than the labels
    const int split = centre - (editWidth - w - gap) / 2;
    int bottom = m_titleRect.bottom;
    for (int i = 0; i < 4; ++i) {
        // Each row starts one line height below the previous label. With 16 pixel labels and a
        // title rectangle ending at 48, the labels take 64 to 80 and 96 to 112, and their fields
        // 60 to 84 and 92 to 116.
        const int top = bottom + h;
        m_labelRects[i].SetRect(split - w - gap, top, split - gap, top + label[i].cy);
        // the field is a little taller than its label, so that the edit's own
        // margins leave room for text of the label's size
        m_editRects[i].SetRect(split, top - gap, split + editWidth, top + label[i].cy + gap);
        bottom = m_labelRects[i].bottom;
    }
}

// CalcLayout must have run just before: this method changes m_titleRect in place, and a second run
// without a fresh layout would start from the altered rectangle.
void CQueryPasswordPanel::PlaceControls(CDC* dc) {
    CQueryPanelButton* buttons[3] = {&m_left, &m_middle, &m_right};
    CSize caption[3];
    CFont* old = m_font ? dc->SelectObject(m_font->GetFont()) : nullptr;
    for (int i = 0; i < 3; ++i) {
        const CString text = CStrUtil::LoadResourceString(IDS_BUTTON_LEFT + i);
        buttons[i]->SetWindowText(text);
        caption[i] = TextSize(dc, text.IsEmpty() ? CString(" ") : text);
    }
    if (old)
        dc->SelectObject(old);
    const int ch = caption[2].cy;
    m_titleRect.left = m_labelRects[0].left;
    m_titleRect.right = m_editRects[0].right;
    // a title wider than the fields gets its frame widened around it
    if (const int spare = m_titleTextWidth + m_lineHeight - m_titleRect.Width(); spare > 0) {
        // The right side takes the odd pixel: a spare of 5 adds 2 on the left and 3 on the right.
        m_titleRect.left -= spare / 2;
        m_titleRect.right += spare - spare / 2;
    }
    const CRect& last = m_editRects[m_mode == 1 ? 3 : 1];
    // The buttons start one field height below the last shown field: a field from 92 to 116 puts
    // them at 140.
    const int top = 2 * last.bottom - last.top;
    const int height = 2 * ch;
    const int widths[3] = {caption[0].cx + ch, caption[1].cx + ch, caption[2].cx + ch};
    // The middle button is centred in the title's width and the outer two line up with its edges.
    // In a width of 300 with three buttons of 56, the middle one starts at 122 and g1 is 66, which
    // puts the left one at 0.
    const int midLeft = m_titleRect.left + (m_titleRect.Width() - widths[1]) / 2;
    const int midRight = midLeft + widths[1];
    int g1 = midLeft - widths[0] - m_titleRect.left;
    int g2 = m_titleRect.right - widths[2] - midRight;
    // When the outer buttons would touch or overlap the middle one, a quarter of the middle
    // caption's width becomes the gap, and they reach beyond the title's edges. In a width of 168
    // with buttons of 56, g1 is 0; a caption of 40 makes it 10, so the left button starts at -10.
    if (g1 <= 0)
        g1 = caption[1].cx / 4;
    if (g2 <= 0)
        g2 = caption[1].cx / 4;
    m_left.MoveWindow(midLeft - g1 - widths[0], top, widths[0], height);
    m_middle.MoveWindow(midLeft, top, widths[1], height);
    m_right.MoveWindow(midRight + g2, top, widths[2], height);
    for (CQueryPanelButton* b : buttons)
        b->ShowWindow(SW_SHOW);

    const int shown = m_mode == 1 ? 4 : 2;
    for (int i = 0; i < 4; ++i) {
        CEdit& edit = EditOf(i + 1);
        // In verify mode the new password and its confirmation are hidden together with their
        // frames.
        if (i >= shown) {
            m_frames[i].ShowWindow(SW_HIDE);
            edit.ShowWindow(SW_HIDE);
            continue;
        }
        CRect frame = m_editRects[i];
        // One pixel larger on every side, so the frame's border lies just outside the edit.
        frame.InflateRect(1, 1);
        m_frames[i].MoveWindow(frame);
        m_frames[i].ShowWindow(SW_SHOW);
        edit.MoveWindow(m_editRects[i]);
        // the frame lies behind its edit, so only its border shows
        m_frames[i].SetWindowPos(&edit, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        edit.ShowWindow(SW_SHOW);
    }
}

void CQueryPasswordPanel::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A minimised panel reports a zero size; the last layout is kept until there is room again.
    if (cx == 0 || cy == 0)
        return;
    CClientDC dc(this);
    CalcLayout(&dc);
    PlaceControls(&dc);
    Invalidate();
}

// OnPaint fills the whole client area itself, so erasing first would only add flicker.
BOOL CQueryPasswordPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CQueryPasswordPanel::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    const COLORREF back = GetBackColor();
    const COLORREF text = GetTextColor();
    dc.FillSolidRect(client, back);
    dc.SetTextColor(text);
    dc.SetBkMode(TRANSPARENT);

    // The title frame is drawn half a line higher than m_titleRect, which leaves more room above
    // the first field. The title text is centred in this shifted frame.
    CRect frame = m_titleRect;
    frame.OffsetRect(0, -m_lineHeight / 2);
    dc.Draw3dRect(frame, text, text);

    const CString hint = CStrUtil::LoadResourceString(m_mode == 1 ? IDS_HINT_CHANGE : IDS_HINT_VERIFY);
    // The hint's place is taken from the left button's real position, so it needs that window. It
    // is measured and drawn before the panel font is selected, so both steps use the same default
    // font of the DC.
    if (!hint.IsEmpty() && m_left.GetSafeHwnd()) {
        CRect left;
        m_left.GetWindowRect(left);
        ScreenToClient(left);
        const CSize size = TextSize(&dc, hint);
        // 80 pixels under the buttons, centred; in a panel too low or too
        // narrow for that the hint moves up (never onto the buttons) and
        // starts at the left edge, so that it is not cut off
        int y = left.bottom + 80;
        if (y + size.cy > client.bottom)
            y = std::max(left.bottom + size.cy / 2, client.bottom - size.cy - size.cy / 2);
        const int x = std::max(client.left, client.left + client.Width() / 2 - size.cx / 2);
        dc.TextOut(x, y, hint);
    }

    CFont* old = m_font ? dc.SelectObject(m_font->GetFont()) : nullptr;
    CRect title = frame;
    dc.DrawText(m_title, title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    const int shown = m_mode == 1 ? 4 : 2;
    for (int i = 0; i < shown; ++i) {
        CRect r = m_labelRects[i];
        dc.DrawText(m_labels[i], r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (old)
        dc.SelectObject(old);

    // The fields show the texts last read (an empty id the remembered id)
    // after the program changed them; a plain repaint leaves what is being
    // typed alone.
    if (!m_pushTexts)
        return;
    m_pushTexts = FALSE;
    CString id = m_id;
    if (id.IsEmpty())
        if (auto* frameWnd = dynamic_cast<IAccountReportFrame*>(MainFrame())) {
            CString password;
            // The call returns the password along with the id; only the id is wanted here, so the
            // password copy is wiped at once.
            frameWnd->GetQueryLogin(id, password);
            Wipe(password);
        }
    const CString* texts[4] = {&id, &m_password, &m_newPassword, &m_confirm};
    for (int i = 0; i < shown; ++i) {
        CEdit& edit = EditOf(i + 1);
        // The edits receive the panel font here, so this happens only in a paint that also pushes
        // the texts.
        if (m_font)
            edit.SetFont(m_font->GetFont(), FALSE);
        CString now;
        edit.GetWindowText(now);
        // Setting a text sends EN_CHANGE and resets the selection, so a field that already shows
        // the right text is left alone.
        if (now != *texts[i])
            edit.SetWindowText(*texts[i]);
        Wipe(now);
    }
}

void CQueryPasswordPanel::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

HBRUSH CQueryPasswordPanel::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // the fields are plain input boxes: dark text on the window colour
    if (nCtlColor == CTLCOLOR_EDIT) {
        pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        pDC->SetBkColor(GetSysColor(COLOR_WINDOW));
        // The brush belongs to the system and must not be deleted.
        return GetSysColorBrush(COLOR_WINDOW);
    }
    return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

// The buttons are windows of their own that paint with the panel's colours, so they are
// invalidated separately from the panel.
LRESULT CQueryPasswordPanel::OnColorsChanged(WPARAM, LPARAM) {
    m_left.Invalidate();
    m_middle.Invalidate();
    m_right.Invalidate();
    Invalidate();
    return 0;
}

LRESULT CQueryPasswordPanel::OnRedraw(WPARAM, LPARAM) {
    Invalidate();
    return 0;
}

// ---- fields and focus ----------------------------------------------------------------

CString CQueryPasswordPanel::NormalizeQueryId(const CString& id) {
    // Empty ids, ids of exactly the full length and ids with anything but digits are returned
    // unchanged.
    const std::string& s = id.str();
    if (s.empty() || s.size() == static_cast<std::size_t>(kIdLength) ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return id;
    // the number's digits, at least seven: leading zeros beyond seven digits
    // go too ("00000123" is the id 0000123), an id of zeros stays as typed
    const std::size_t first = s.find_first_not_of('0');
    if (first == std::string::npos)
        return id;
    // "123" loses nothing and gains four zeros, giving "0000123". A number with more than seven
    // significant digits, such as "12345678", is not shortened.
    std::string digits = s.substr(first);
    if (digits.size() < static_cast<std::size_t>(kIdLength))
        digits.insert(0, static_cast<std::size_t>(kIdLength) - digits.size(), '0');
    return CString(digits.c_str());
}

// Brings the members up to date with the fields before OnOK decides what to send.
void CQueryPasswordPanel::ReadFields() {
    CString id;
    m_idEdit.GetWindowText(id);
    m_id = NormalizeQueryId(id);
    // The completed id is written back so that the user sees what will be sent. An unchanged id is
    // not, which spares an EN_CHANGE.
    if (m_id != id)
        m_idEdit.SetWindowText(m_id);
    // The old passwords are zeroed before the new texts are read, as replacing a string's content
    // does not promise to overwrite all of it.
    Wipe(m_password);
    Wipe(m_newPassword);
    Wipe(m_confirm);
    m_passwordEdit.GetWindowText(m_password);
    m_newPasswordEdit.GetWindowText(m_newPassword);
    m_confirmEdit.GetWindowText(m_confirm);
}

// Keeps the member in step with the field being left. The id is stored as typed here; only
// ReadFields completes it with zeros.
void CQueryPasswordPanel::OnEditKillFocus(UINT nID) {
    CString* texts[4] = {&m_id, &m_password, &m_newPassword, &m_confirm};
    const int index = static_cast<int>(nID - IDC_ID_EDIT);
    if (index < 0 || index > 3)
        return;
    Wipe(*texts[index]);
    EditOf(index + 1).GetWindowText(*texts[index]);
}

void CQueryPasswordPanel::OnIdChange() {
    // Changes made while the id field is hidden or lacks the focus, such as a text pushed by
    // OnPaint, must not move the focus.
    if (!m_idEdit.IsWindowVisible() || CWnd::GetFocus() != &m_idEdit)
        return;
    // One typed key accounts for one change, so the mark is cleared at once. When the key
    // completes an id of full length, the focus moves on to the password.
    if (m_typed) {
        m_typed = 0;
        if (m_idEdit.GetWindowTextLength() == kIdLength) {
            ReadFields();
            FocusField(2);
        }
        return;
    }
    // A change without a typed key leaves the whole id selected, so that the next key replaces it.
    FocusField(1);
}

// Index 0 means the field last focused through this method, but a button counts as the id field,
// so a return to the panel lands in an input field. The edit's whole text is selected, ready to be
// overwritten.
void CQueryPasswordPanel::FocusField(int index) {
    if (index != 0)
        m_currentField = index;
    else if (m_currentField >= 5)
        m_currentField = 1;
    if (m_currentField >= 1 && m_currentField <= 4) {
        CEdit& edit = EditOf(m_currentField);
        edit.SetFocus();
        edit.SendMessage(EM_SETSEL, 0, -1);
        edit.SendMessage(EM_SCROLLCARET);
    } else {
        ButtonOf(m_currentField).SetFocus();
    }
}

// Verify mode goes 1, 2, 5, 6, 7 and back to 1; change mode puts 3 and 4 after 2. The real focus
// decides, not m_currentField, so a mouse click before Tab is respected. From anywhere else the id
// field is next.
void CQueryPasswordPanel::FocusNext() {
    CWnd* focus = CWnd::GetFocus();
    if (focus == &m_idEdit)
        FocusField(2);
    else if (focus == &m_passwordEdit)
        FocusField(m_mode == 1 ? 3 : 5);
    else if (focus == &m_newPasswordEdit)
        FocusField(4);
    else if (focus == &m_confirmEdit)
        FocusField(5);
    else if (focus == &m_left)
        FocusField(6);
    else if (focus == &m_middle)
        FocusField(7);
    else
        FocusField(1);
}

// The same ring backwards, except that a focus outside the panel's fields and buttons stays where
// it is.
void CQueryPasswordPanel::FocusPrevious() {
    CWnd* focus = CWnd::GetFocus();
    if (focus == &m_idEdit)
        FocusField(7);
    else if (focus == &m_passwordEdit)
        FocusField(1);
    else if (focus == &m_newPasswordEdit)
        FocusField(2);
    else if (focus == &m_confirmEdit)
        FocusField(3);
    else if (focus == &m_left)
        FocusField(m_mode == 1 ? 4 : 2);
    else if (focus == &m_middle)
        FocusField(5);
    else if (focus == &m_right)
        FocusField(6);
}

// Handles the panel's keys before they are dispatched; TRUE means the focused control never sees
// the key.
BOOL CQueryPasswordPanel::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        // Works from the buttons too, where Enter therefore runs OnOK and not the focused button's
        // command.
        case VK_RETURN:
            OnOK();
            return TRUE;
        // The multiply key of the numeric keypad clears everything, so it cannot be used to type
        // an asterisk into a field.
        case VK_MULTIPLY:
            OnClear();
            return TRUE;
        case VK_TAB:
            if ((GetKeyState(VK_SHIFT) & 0x8000) || (GetKeyState(VK_LSHIFT) & 0x8000) ||
                (GetKeyState(VK_RSHIFT) & 0x8000))
                FocusPrevious();
            else
                FocusNext();
            return TRUE;
        default:
            break;
        }
    } else if (pMsg->message == WM_SYSKEYDOWN) {
        switch (pMsg->wParam) {
        case 'A': FocusField(1); return TRUE;
        case 'P': FocusField(2); return TRUE;
        case 'N':
            // the new-password field exists in change mode only: in verify
            // mode the key would put the focus into a hidden field
            if (m_mode != 1)
                break;
            FocusField(3);
            return TRUE;
        default: break;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// Empties the members only; the fields follow in the next paint. Since m_id is then empty, that
// paint shows the remembered id, if the main frame still has one.
void CQueryPasswordPanel::ClearTexts() {
    Wipe(m_id);
    Wipe(m_password);
    Wipe(m_newPassword);
    Wipe(m_confirm);
    m_pushTexts = TRUE;
    Invalidate();
}

void CQueryPasswordPanel::SetQueryId(const CString& id) {
    m_id = id;
    // The flag makes the next paint push the other members as well, while the id field is updated
    // at once if the window exists.
    m_pushTexts = TRUE;
    if (GetSafeHwnd()) {
        m_idEdit.SetWindowText(id);
        Invalidate();
    }
}

// Beyond ClearTexts, the fields are emptied at once and the main frame's remembered login is
// dropped; otherwise the next paint would bring the remembered id back.
void CQueryPasswordPanel::ClearAll() {
    ClearTexts();
    for (int i = 1; i <= 4; ++i)
        EditOf(i).SetWindowText("");
    if (auto* frame = dynamic_cast<IAccountReportFrame*>(MainFrame()))
        frame->SetQueryLogin("", "");
}

void CQueryPasswordPanel::OnClear() {
    ClearAll();
    FocusField(1);
}

// SendRequest calls this both before filling a record and after the send attempt, so the records
// hold passwords only while a request is being handed over.
void CQueryPasswordPanel::WipeRecords() {
    SecureZeroMemory(&m_verify, sizeof m_verify);
    SecureZeroMemory(&m_change, sizeof m_change);
}

// The sent id and password are kept apart from the fields because these can change during the
// wait; OnQueryNotify uses the sent ones, then calls this.
void CQueryPasswordPanel::ForgetSent() {
    Wipe(m_sentId);
    Wipe(m_sentPassword);
}
