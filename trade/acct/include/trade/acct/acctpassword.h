#pragma once
// The account-query password panel: before an account report is shown the
// customer proves the query password of a query id (verify mode); in the
// password-change view the same panel changes that password (change mode).
//
// The panel sends TORVerify or TORChangePwd to the account-query service and
// waits for the service's notification (1154, passed on by its parent view).
// After a successful verification the verified query id and password are
// kept by the main frame (in memory only) and the parent learns it by
// WM_QUERYPANEL_VERIFIED. Every failure is a message box; the panel stays
// usable.
//
// The panel is painted by hand: a framed title, a label beside each input
// field, three owner-drawn buttons under the fields and a hint under them,
// on the colour scheme's background.
#include "common/paint/fontmgr.h"
#include "qvquery/torapi.h"
#include "win32/afxwin.h"
#include "win32/ctrl.h"
#include "win32/cstring.h"

class CQueryPasswordPanel;

// Messages between the panel and its parent view.
enum : UINT {
    WM_QUERYPANEL_FOCUS = 0x5f6,     // to the panel: focus the current field
    WM_QUERYPANEL_CANCEL = 0x5f7,    // to the panel: cancel the wait, or forget the login
    WM_QUERYPANEL_VERIFIED = 0x5f8,  // to the parent: the verification (or change) succeeded
    WM_QUERYPANEL_COLORS = 0x60b,    // the report colour set changed
    WM_QUERYPANEL_REDRAW = 0x609,
};

// The logout command of the report views.
inline constexpr UINT ID_QUERY_LOGOUT = 6490;

// An owner-drawn button of the panel: scheme background, grey border, a
// raised or sunken second border while pressed or focused.
class CQueryPanelButton : public CButton {
public:
    CQueryPanelButton() = default;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    // 0 normal, 1 pressed, 2 focused.
    int GetDrawState() const { return m_drawState; }

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CFontSet m_fontSet;
    BOOL m_pressed = FALSE;
    BOOL m_focused = FALSE;
    int m_drawState = 0;
};

// An input field of the panel: Enter is the panel's OK; any other key but
// Escape marks the fields as typed by the user.
class CQueryPasswordEdit : public CEdit {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override;
};

class CQueryPasswordPanel : public CWnd {
public:
    enum : UINT {
        IDC_LEFT_BUTTON = 1101,    // OK
        IDC_MIDDLE_BUTTON = 1102,  // forget the login, open the first report
        IDC_RIGHT_BUTTON = 1103,   // clear
        IDC_ID_EDIT = 1121,
        IDC_PASSWORD_EDIT = 1122,
        IDC_NEW_PASSWORD_EDIT = 1123,
        IDC_CONFIRM_EDIT = 1124,
        IDC_FIRST_FRAME = 1151,    // 1151..1154, behind the four edits
    };
    // Longest query id and password the fields take.
    static constexpr int kIdLength = 7;
    static constexpr int kPasswordLength = 10;

    CQueryPasswordPanel();
    ~CQueryPasswordPanel() override;

    // 0 verify (the default), 1 change; before SetTitle.
    void SetMode(int mode) { m_mode = mode == 1 ? 1 : 0; }
    int GetMode() const { return m_mode; }
    // Limits the fields, keeps the title, loads the labels and lays out.
    void SetTitle(LPCSTR title);
    const CString& GetTitle() const { return m_title; }
    // Empties the four fields and the main frame's remembered login.
    void ClearAll();
    // Empties the four texts only.
    void ClearTexts();
    // Puts a query id into the id field; the password is still to be typed.
    void SetQueryId(const CString& id);

    // "123" -> "0000123": an all-digit id that is not 7 long and not 0 is
    // padded with leading zeros; any other id stays as typed.
    static CString NormalizeQueryId(const CString& id);

    // Focus index: 1 id, 2 password, 3 new password, 4 confirm, 5-7 buttons;
    // 0 keeps the current field (a button becomes the id field).
    void FocusField(int index);
    void FocusNext();
    void FocusPrevious();
    int GetCurrentField() const { return m_currentField; }
    BOOL IsBusy() const { return m_busy; }
    DWORD GetRequestHandle() const { return m_request; }
    void SetTyped() { m_typed = 1; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnIdChange();
    void OnEditKillFocus(UINT nID);
    void OnOK();
    void OnForgetAndOpen();
    void OnClear();
    void OnLogout();
    LRESULT OnColorsChanged(WPARAM, LPARAM);
    LRESULT OnRedraw(WPARAM, LPARAM);
    LRESULT OnQueryNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnCancelMessage(WPARAM, LPARAM);
    LRESULT OnFocusMessage(WPARAM, LPARAM);

    // The font the texts are drawn with (the largest text font), or null.
    CFontRef* GetPanelFont() const { return m_font; }
    COLORREF GetBackColor() const;
    COLORREF GetTextColor() const;

protected:
    DECLARE_MESSAGE_MAP()

private:
    CEdit& EditOf(int index);
    CButton& ButtonOf(int index);
    void LoadLabels();
    void CalcLayout(CDC* dc);
    void PlaceControls(CDC* dc);
    void ReadFields();
    void Verify();
    void ChangePassword();
    // FALSE when nothing was sent (the failure is shown).
    BOOL SendRequest(const CString& id, const CString& password, const CString& newPassword);
    void ShowBusy(UINT textId);
    void EndBusy();
    void ForgetLogin();
    void OpenFirstReport();
    void ShowFailure(UINT textId, int focus);
    void EnableButtons(BOOL enable);
    void WipeRecords();
    void ForgetSent();
    CWnd* MainFrame() const;

    CQueryPanelButton m_left, m_middle, m_right;
    CQueryPasswordEdit m_idEdit, m_passwordEdit, m_newPasswordEdit, m_confirmEdit;
    CFontSet m_fontSet;
    CString m_title;
    CString m_labels[4];
    CString m_id, m_password, m_newPassword, m_confirm;
    // the query id and password of the request that runs (the fields may be
    // edited while it waits); wiped when it ends
    CString m_sentId, m_sentPassword;
    CFontRef* m_font = nullptr;
    CStatic m_frames[4];
    CRect m_labelRects[4];
    CRect m_editRects[4];
    CRect m_titleRect;
    int m_lineHeight = 0;
    int m_titleTextWidth = 0;
    int m_mode = 0;
    TORParamVerify m_verify{};
    TORParamChangePwd m_change{};
    DWORD m_request = 0;
    int m_typed = 0;
    BOOL m_busy = FALSE;
    int m_currentField = 1;
    BOOL m_pushTexts = TRUE;  // the next paint puts the stored texts into the fields
};
