#pragma once
// The two modal progress dialogs of background quote work (template 358: a
// label 1151 over a percentage bar 1295 and a cancel button).
//
// CBackProcProgressDlg runs a background request of its own: Start asks the
// quote service to process a list of symbol ids, the dialog listens to the
// service's progress notices through the stock manager's relay, closes with
// IDOK when its request has ended or every item is done, and aborts the request when the user
// cancels.
//
// CQuoteSortProgressDlg is fed by its owner: the owner sets the total and
// reports each step with Update. At 100 % the dialog sends its owner 0x5AA
// with wParam 1 and closes with IDOK; Cancel sends 0x5AA with wParam 2 and
// closes with IDCANCEL.
//
// Both keep the label's text up to its first colon and show the percentage
// after it ("text: 33", and "text: 33%" in the sort dialog).
#include "win32/dlg.h"

inline constexpr UINT kBackProcProgressDialog = 358;
inline constexpr UINT kMsgBackProcAnswer = 0x5AA;
inline constexpr int kBackProcLabel = 1151;
inline constexpr int kBackProcBar = 1295;

class CBackProcProgressDlg : public CDialog {
public:
    explicit CBackProcProgressDlg(CWnd* owner);
    CBackProcProgressDlg(int total, CWnd* owner);

    // Starts processing the comma-separated symbol ids; the quote service's
    // answer. Called before DoModal, which runs whatever this returned.
    BOOL Start(const char* ids);
    int GetRequest() const { return m_hRequest; }
    int GetTotal() const { return m_nTotal; }
    // The percentage of `done` of the total on the bar and in the label; at
    // the total the dialog closes with IDOK.
    void Update(int done);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    LRESULT OnQuoteNotify(WPARAM kind, LPARAM record);
    void OnBarNotify(NMHDR* header, LRESULT* result);

private:
    CProgressCtrl m_bar;
    int m_nTotal = 0;
    CWnd* m_pOwner;
    int m_hRequest = 0;
    bool m_bRegistered = false;
    DECLARE_MESSAGE_MAP()
};

class CQuoteSortProgressDlg : public CDialog {
public:
    explicit CQuoteSortProgressDlg(CWnd* owner);
    CQuoteSortProgressDlg(int total, CWnd* owner);

    void SetTotal(int total) { m_nTotal = total; }
    int GetTotal() const { return m_nTotal; }
    // The percentage of `done` of the total on the bar and in the label; at
    // the total the owner hears 0x5AA (wParam 1) and the dialog closes.
    void Update(int done);
    // Closes the dialog with IDOK when `flag` is non-zero.
    void Finish(int flag);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnBarNotify(NMHDR* header, LRESULT* result);

private:
    CProgressCtrl m_bar;
    int m_nTotal = 0;
    CWnd* m_pOwner;
    DECLARE_MESSAGE_MAP()
};
