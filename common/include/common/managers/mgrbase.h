#pragma once
// The base of every service manager: a hidden child window whose handle the
// manager hands to its service library as the target of the library's
// notifications, and the virtual operations through which the manager
// registry (CQvcMgr) runs the four passes and the rest of the program
// connects, disconnects and asks for the connection state.
//
// Passes and their threads: InitPre and TermPos run on the manager thread,
// everything else on the user-interface thread.
#include "win32/afxwin.h"

#include <memory>

class CMgrBase : public CWnd {
public:
    CMgrBase();
    ~CMgrBase() override;
    CMgrBase(const CMgrBase&) = delete;
    CMgrBase& operator=(const CMgrBase&) = delete;

    // First pass (manager thread): library set-up without windows. Sets the
    // continue flag to 1 (when given) and returns 1.
    virtual int InitPre(int* pContinue);
    // Second pass (user-interface thread): creates the hidden manager window
    // under `pParent` (the frame manager), or under the first main frame when
    // none is given. 1 when the window exists afterwards.
    virtual int InitPos(CWnd* pParent);
    // Third pass (user-interface thread, reverse order): returns 1.
    virtual int TermPre();
    // Last pass (manager thread, reverse order): sets the terminated flag, returns 1.
    virtual int TermPos();
    // Turns the service on (non-zero) or off; `mode` is the manager's own. Returns 1.
    virtual int Connect(int on, int mode);
    // 0 disconnected, 2 connected (the login manager also uses 1, logging in).
    virtual int GetConnState();
    virtual void SetConnState(int state);
    // A notification of the library (the message's wParam and lParam).
    virtual LRESULT OnServiceNotify(WPARAM kind, LPARAM data);
    // A message being pre-translated; non-zero when the manager consumed it.
    virtual BOOL FilterMessage(MSG* pMsg);
    virtual void OnIdle();

    const CString& GetName() const { return m_strName; }
    CWnd* GetParentWnd() const { return m_pParent; }
    BOOL IsTerminated() const { return m_bTerminated != 0; }

    // The control id the next manager window gets (shared by all managers;
    // the first window gets 1).
    static UINT PeekNextControlId();

protected:
    CString m_strName;             // "MgrQvs", "MgrVD", ...; empty for some
    CWnd* m_pParent = nullptr;     // not owned
    std::unique_ptr<unsigned char[]> m_pData;  // the manager's own block
    int m_bTerminated = 0;
    int m_nSpare = 0;

    DECLARE_MESSAGE_MAP()
};
