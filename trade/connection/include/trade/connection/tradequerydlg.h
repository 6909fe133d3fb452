#pragma once
// CTradeQueryDlg: the small modal dialog (template 227) shown right after a
// trading service was connected by hand. With a busy bar running it asks the
// broker for the day's whole trade of every stock and futures-and-options account
// of the service's login UIDs, so that the trade library holds the day's
// trades before the windows ask for them. An error answer is shown in its
// text line; it ends with IDYES when every query was sent, IDOK or IDCANCEL
// when the customer closes it first.
#include "trade/connection/colorstatic.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"
#include "zirevu/procutil.h"

#include <memory>

class CProgressCtrlEx;
class CTradeSvcUIDEntry;
class ITSRequest;
class ITSResult;

inline constexpr UINT kTradeQueryDlgTemplate = 227;
// Sent to the parent around each wait: wParam 1 before, 0 after.
inline constexpr UINT WM_TRADEQUERY_WAIT = 0x535;

class CTradeQueryDlg : public CDialog {
public:
    explicit CTradeQueryDlg(CWnd* pParent = nullptr);
    ~CTradeQueryDlg() override;

    // Only the accounts of this UID (case ignored); empty: every UID.
    void SetUidFilter(const CString& uid) { m_strUidFilter = uid; }
    const CString& GetText() const { return m_strText; }

    // The process-wide account filter the login result handling fills: while
    // it is on only the listed trade ids are queried. The dialog switches it
    // off and empties it whenever it finishes.
    static void EnableAccountFilter();
    static void AddFilterAccount(const CString& tradeId);
    static void ClearAccountFilter();
    static BOOL IsAccountFilterOn();

    BOOL DestroyWindow() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnRequestDone(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void QueryUidTrades(const CTradeSvcUIDEntry& entry);
    void ShowText(const CString& text);
    void ReleaseRequest();
    void ReleaseResult();

    HICON m_hIcon = nullptr;
    ITSRequest* m_pRequest = nullptr;
    ITSResult* m_pResult = nullptr;
    std::unique_ptr<CProgressCtrlEx> m_pBusy;
    CColorStatic m_stText{12};
    CString m_strText;
    CButton m_btnOK;
    CString m_strUidFilter;
    CRequestTracker m_tracker;
};
