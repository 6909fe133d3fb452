#pragma once
// CTradeReportDlg: the floating window of the trade report. It owns the
// report body (CTradeReportCore) and hands it its messages: size, commands,
// grid notifications, the splitter's mouse, query answers (0x539), re-query
// requests (0x563, also its own after an order action), trade notices (0x496)
// and the answers of order actions.
#include "trade/tradereportcore.h"
#include "win32/afxwin.h"

#include <memory>

class CTradeReportDlg : public CWnd {
public:
    // `modeData` (the main frame's settings; may be null) is not owned.
    explicit CTradeReportDlg(CTradeReportModeData* modeData);
    ~CTradeReportDlg() override;

    // Creates the window (owned by `parent`, may be null) at `rect`, and its body.
    BOOL Create(CWnd* parent, const CRect& rect);
    std::shared_ptr<CTradeReportCore> GetCore() const { return m_core; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    CTradeReportModeData* m_pModeData;
    std::shared_ptr<CTradeReportCore> m_core;
};
