#pragma once
// IFillBarFrame: the fill-report bar's settings a main frame keeps (its
// accounts, kinds, lines and fonts). CMainFrame (app/mainframe) implements it;
// GetFillBarFrameOfWnd finds the one of a window (common/base/appwnd.h,
// GetMainFrameOfWnd).
class CMatchReportBarData;
class CWnd;

class IFillBarFrame {
public:
    virtual ~IFillBarFrame() = default;
    virtual CMatchReportBarData* GetMatchReportBarData() const = 0;
};

// The fill-report bar settings of the main frame of a window, or null.
IFillBarFrame* GetFillBarFrameOfWnd(CWnd* pWnd);
