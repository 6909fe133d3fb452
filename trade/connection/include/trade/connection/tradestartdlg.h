#pragma once
// CTradeStartDlg: the modal dialog (template 231) the start-up runs when the
// trade login is the program's primary login. With a busy bar running it
// loads the service object of every trading service of the trade
// connection manager through the trade-service proxy, and ends with IDYES
// when all of them are there. Otherwise it lists the services that failed,
// each with the proxy's reason, and offers a retry (IDRETRY) and a button
// to go on (IDOK), which ends with IDYES when at least one service loaded.
#include "trade/connection/colorstatic.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"

#include <map>
#include <memory>

class CMgrVT2;
class CProgressCtrlEx;

inline constexpr UINT kTradeStartDlgTemplate = 231;

class CTradeStartDlg : public CDialog {
public:
    explicit CTradeStartDlg(CMgrVT2* pMgr, CWnd* pParent = nullptr);
    ~CTradeStartDlg() override;

    // The services whose object is present after the last pass.
    int GetLoadedCount() const { return m_nLoaded; }
    // The failure list of the last pass (empty when all loaded).
    const CString& GetText() const { return m_strText; }

    BOOL DestroyWindow() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent);
    void OnRetry();
    DECLARE_MESSAGE_MAP()

private:
    void RunPass();
    void ShowFailures();
    void StartBusy();
    void StopBusy();

    CMgrVT2* m_pMgr;
    HICON m_hIcon = nullptr;
    CColorStatic m_label{14};
    std::unique_ptr<CProgressCtrlEx> m_pBusy;
    int m_nLoaded = 0;
    CString m_strText;
    // The dialog's and its controls' places as the template made them; a
    // pass that lists failures grows the label and the dialog from these.
    CRect m_rcDialog;
    CRect m_rcLabel;
    int m_nGrow = 0;   // how much the dialog has grown
    std::map<int, int> m_childTops;   // the controls under the label: their tops
};
