#pragma once
// The bar docked at the bottom of the main frame that holds the fill-report
// bar window (CMatchReportBarWnd, id 9232) and keeps its height in step with
// the bar's settings: lines times the row height, plus the header and 6
// pixels. It is created docked and hidden with its frame; the frame's
// fill-report switch (ShowMatchReporBar) shows it.
#include "common/controls/qvdockframe.h"
#include "common/paint/fontmgr.h"
#include "win32/afxext.h"

class CFrameWnd;
class CMatchReportBarWnd;
class CMatchReportBarData;

class CMatchReportBarHost : public CFloatDialogBar {
    DECLARE_DYNAMIC(CMatchReportBarHost)
public:
    enum : UINT { kTemplateId = 9486 };
    CMatchReportBarHost();
    ~CMatchReportBarHost() override;

    // Creates the bar from the frame's dialog bar template, the fill-report
    // bar window inside it, and docks it hidden at the bottom.
    BOOL Create(CFrameWnd* frame, UINT titleId, UINT barId, const CFontSet* fonts);
    // The bar window's grid from scratch, then AdjustHeight with the
    // frame's settings, forced.
    void Refresh();
    // Hands the bar window new settings; the height follows when the lines
    // or the fonts changed, or always with `force`; the bar is shown or
    // hidden as the frame's switch says.
    void AdjustHeight(CMatchReportBarData* settings, BOOL force);
    // The names the frame's settings code uses for the same two steps.
    void InitBarSettings() { Refresh(); }
    void ApplyBarSettings(CMatchReportBarData* settings, BOOL force) { AdjustHeight(settings, force); }

    CMatchReportBarWnd* GetBarWnd() const { return m_bar; }
    int GetDockedHeight() const { return m_dockSize.cy; }

    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LayoutBar();
    void UpdateDockedWidth();

    CFrameWnd* m_frame = nullptr;
    CFontSet m_fonts;
    CMatchReportBarWnd* m_bar = nullptr;
};

// The same bar under the name the fill-report code gives it.
using CMatchReportDockBar = CMatchReportBarHost;
