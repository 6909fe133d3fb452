// The main frame's trade page and account reports' state found from a window.
#include "trade/connection/accountreportframe.h"
#include "trade/connection/tradepageframe.h"

#include "common/base/appwnd.h"
#include "win32/afxwin.h"

ITradePageFrame* GetTradePageFrameOfWnd(CWnd* pWnd) { return dynamic_cast<ITradePageFrame*>(GetMainFrameOfWnd(pWnd)); }

IAccountReportFrame* GetAccountReportFrameOfWnd(CWnd* pWnd) {
    return dynamic_cast<IAccountReportFrame*>(GetMainFrameOfWnd(pWnd));
}
