#pragma once
// Login information values of the session service and the dialog that lists
// the exchanges the user is authorised for.
//
// The session service keeps, per user, numeric values by key (login
// information kind 28), a comma-separated key list (user information kind 0)
// and one login-right record per exchange. CExchAuthDlg (template 25194)
// shows, for every exchange the quote service lists that has a login-right
// record with a text, the exchange's name and that text; with no such
// exchange it closes at once.
#include "kit/xtlistctrl.h"
#include "kit/xtresize.h"
#include "win32/afxcoll.h"

inline constexpr UINT kExchAuthDialog = 25194;
inline constexpr int kExchAuthList = 1226;
inline constexpr int kExchAuthNote = 651;
// The main frame's command that runs the dialog.
inline constexpr UINT kCmdExchAuth = 25194;

// The value of `key` (login information kind 28) into `value`: FALSE for an
// empty key (value untouched); else value is 0 unless the service answers
// with a number, and the result is whether the value is not 0.
BOOL GetLoginInfoInt(const char* key, int& value);
// Whether exchanges 8 and 9 offer their further level: TRUE only for 8 with
// the value 68 and for 9 with the value 69 under the exchange's number.
BOOL IsExchangeLevelAuthorized(int exchange);
// Each key of the user's key list (empty pieces skipped) with its value as
// text, or the empty text when it has none. FALSE, the map untouched, when
// the service gives no key list.
BOOL FillLoginInfoMap(CMapStringToString& values);

class CExchAuthDlg : public CXTResizeDialog {
public:
    explicit CExchAuthDlg(CWnd* parent);
    ~CExchAuthDlg() override;

    CXTListCtrl& GetList() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    CXTListCtrl m_list;
};
