#pragma once
// CQuickQueryHostDlg (template 25189): the modal window that shows one quick
// query dialog filling its client area: kind 0 the holdings
// (CModeViewStockHolding), 1 and 2 the open interest
// (CModeViewFutOptTFXQueryOI), 3 the futures privileges
// (CModeViewFutOptPrivilege), 4 the overseas holdings of the main frame's
// trade service (CModeViewHKStockHolding). Given an account it shows that
// account alone; without one the query dialog lists the accounts of the
// trading service.
//
// The trade menu of the main frames opens it: 6634 holdings, 6635 open
// interest, 6636 futures privileges, 6637 overseas holdings
// (QuickQueryOnCmdMsg).
#include "kit/xtresize.h"
#include "qvtradeproxy/tradeproxy.h"

#include <memory>
#include <optional>

class CQuickQueryFrame;

inline constexpr UINT kCmdQueryHoldings = 6634;
inline constexpr UINT kCmdQueryOpenInterest = 6635;
inline constexpr UINT kCmdQueryPrivilege = 6636;
inline constexpr UINT kCmdQueryOverseasHoldings = 6637;

class CQuickQueryHostDlg : public CXTResizeDialog {
    DECLARE_DYNAMIC(CQuickQueryHostDlg)
public:
    static constexpr UINT kTemplate = 25189;
    enum : int { kHoldings = 0, kOpenInterest = 1, kOpenInterest2 = 2, kPrivilege = 3, kOverseasHoldings = 4 };

    CQuickQueryHostDlg(int kind, CWnd* parent, const VTP_ACCOUNT_INFO* account = nullptr);
    ~CQuickQueryHostDlg() override;

    INT_PTR DoModal() override;
    CQuickQueryFrame* GetQuery() const { return m_query.get(); }
    int GetKind() const { return m_nKind; }

    BOOL OnInitDialog() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int m_nKind;
    std::optional<VTP_ACCOUNT_INFO> m_account;
    std::unique_ptr<CQuickQueryFrame> m_query;
};

// The trade menu's query commands: TRUE when `nID` is one (handled, or its
// state set).
BOOL QuickQueryOnCmdMsg(CWnd* pFrame, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
