#pragma once
// IAccountReportFrame: what the account-query reports and the fill-report
// windows keep in a main frame: the verified account-query login the report
// views share, the report views' tick pane and symbol, the account windows'
// colours and pages, the futures account summary switch and the frame's
// number. CMainFrame (app/mainframe) implements it;
// GetAccountReportFrameOfWnd finds the one of a window (common/base/appwnd.h,
// GetMainFrameOfWnd).
#include "win32/cstring.h"
#include "win32/types.h"

class CWnd;

class IAccountReportFrame {
public:
    virtual ~IAccountReportFrame() = default;

    // The verified account-query login (kept in memory only).
    virtual void SetQueryLogin(LPCSTR account, LPCSTR password) = 0;
    virtual void GetQueryLogin(CString& account, CString& password) const = 0;
    // Set after a verification, cleared by a logout.
    virtual int GetQueryLoginFlag() const = 0;
    virtual void SetQueryLoginFlag(int flag) = 0;
    // Whether the report views show their tick pane.
    virtual int GetReportTickPane() const = 0;
    virtual void SetReportTickPane(int flag) = 0;
    // The symbol last clicked in a report.
    virtual const CString& GetReportSymbol() const = 0;
    virtual void SetReportSymbol(LPCSTR symbol) = 0;
    // The account windows' colours (0 dark, 1 light) and pages.
    virtual int GetMatchColorSet() const = 0;
    virtual int GetMatchPage() const = 0;
    virtual void SetMatchPage(int v) = 0;
    virtual int GetFxoiPage() const = 0;
    virtual void SetFxoiPage(int v) = 0;
    // Whether the account reports query and show the futures account summary.
    virtual bool GetShowFutureFin() const = 0;
    // The frame's number (1 upward).
    virtual int GetFrameNumber() const = 0;
};

// The account reports' state of the main frame of a window
// (GetMainFrameOfWnd), or null.
IAccountReportFrame* GetAccountReportFrameOfWnd(CWnd* pWnd);
