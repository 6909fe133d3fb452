#pragma once
// The associated login UIDs of a trading service's main UID (template 218):
// add one by logging it in, log one in or out, remove one and change their
// order, all on the service's login entry; and the login of one UID
// (template 225) with its status line, which Cancel ends while it runs. The
// frame manager also uses the second to log a UID in before it switches to
// it.
#include "dizi/qviconbutton.h"
#include "win32/dlg.h"

#include <map>
#include <vector>

class CMgrVT2;
class CTradeSvcLoginEntry;

inline constexpr UINT kAssocUIDDlgTemplate = 218;
inline constexpr UINT kAssocUIDLoginDlgTemplate = 225;

// The login of one UID.
class CAssocUIDLoginDlg : public CDialog {
    DECLARE_DYNAMIC(CAssocUIDLoginDlg)
public:
    enum : UINT { IDC_UID = 1121, IDC_PWD = 1122, IDC_STATUS = 1123 };

    CAssocUIDLoginDlg(const CString& uid, const CString& password, CWnd* pParent = nullptr);
    void SetLoginEntry(CTradeSvcLoginEntry* entry) { m_pEntry = entry; }
    // The trade connection manager that logs the UID in (null: the program's).
    void SetManager(CMgrVT2* pMgr) { m_pMgr = pMgr; }
    // Submits by itself once shown (the add of the associated-UID dialog).
    void SetAutomatic(BOOL automatic) { m_bAutomatic = automatic; }

    // The UID is logged in when the dialog ends.
    BOOL GetResult() const { return m_bResult; }
    const CString& GetUID() const { return m_strUID; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent);
    void OnEditFocus();
    DECLARE_MESSAGE_MAP()

private:
    void SetStatus(const CString& text);

    BOOL m_bLoggedIn = FALSE;
    BOOL m_bAutomatic = FALSE;
    BOOL m_bResult = FALSE;
    BOOL m_bRunning = FALSE;
    CString m_strUID;
    CString m_strPassword;
    CTradeSvcLoginEntry* m_pEntry = nullptr;
    CMgrVT2* m_pMgr = nullptr;
    UINT_PTR m_nTimer = 0;
};

// The associated UIDs of a main UID.
class CAssocUIDDlg : public CDialog {
    DECLARE_DYNAMIC(CAssocUIDDlg)
public:
    enum : UINT {
        IDC_ADD = 1101,
        IDC_CLOSE = 1102,
        IDC_UP = 1103,
        IDC_DOWN = 1104,
        IDC_REMOVE = 1105,
        IDC_LOGIN = 1106,
        IDC_LOGOUT = 1107,
        IDC_NOTHING = 1108,
        IDC_UID = 1121,
        IDC_PWD = 1122,
        IDC_CURRENT = 1151,
        IDC_LIST = 1225,
    };
    struct Item {
        CString uid;
        CString text;
        int loggedIn = 0;
    };

    explicit CAssocUIDDlg(CWnd* pParent = nullptr);
    void SetLoginEntry(CTradeSvcLoginEntry* entry) { m_pEntry = entry; }
    // The trade connection manager of the logins (null: the program's).
    void SetManager(CMgrVT2* pMgr) { m_pMgr = pMgr; }
    const std::vector<Item>& GetItems() const { return m_items; }

    // The line of an item: its display text and its state.
    static CString LineOf(const Item& item);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAdd();
    void OnClose2();
    void OnMoveUp();
    void OnMoveDown();
    void OnRemove();
    void OnLogin();
    void OnLogout();
    void OnNothing() {}
    void OnSelChange();
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void UpdateButtons();
    void ShowCurrent();
    int Selected() const;
    void Select(int index);
    void RewriteLine(int index);
    void Move(int step);
    // Makes a UID the service's current one through the frame manager.
    void MakeCurrent(const CString& uid);
    // Logs a UID out; shows why when that fails.
    BOOL Logout(const CString& uid);

    CQVIconButton m_up;
    CQVIconButton m_down;
    CQVIconButton m_remove;
    std::vector<Item> m_items;
    std::map<CString, int> m_index;
    CTradeSvcLoginEntry* m_pEntry = nullptr;
    CMgrVT2* m_pMgr = nullptr;
};
