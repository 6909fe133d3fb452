#pragma once
// CBidAskChartTabCtrl: the strip of chart-type tabs of the bid/ask pane's
// chart window. One tab per chart type the pane's settings offer (their
// GetActiveChartIDs, in that order), captioned by string 42030 + the type;
// while some optional data sets but not the first are summed the second and
// third tabs read strings 42040 and 42041 instead. The selected tab follows
// the settings' current Type (a type plus one), the first tab when no tab
// has it.
#include "dizi/qvcolortabctrl.h"

class CBidAskModeData;

class CBidAskChartTabCtrl : public CQVColorTabCtrl {
    DECLARE_DYNAMIC(CBidAskChartTabCtrl)
public:
    static constexpr UINT kCtrlId = 9120;        // the strip's id in the chart window
    static constexpr UINT kStrFirstType = 42030; // captions 42030..42039
    static constexpr UINT kStrPartialFirst = 42040;

    CBidAskChartTabCtrl() = default;
    ~CBidAskChartTabCtrl() override = default;

    // The settings of the pane the strip's chart window sits in (found up the
    // parent windows); null without a parent or settings.
    CBidAskModeData* GetBidAskSettings() const;
    // Rebuilds the tabs from the settings (nothing changes without them),
    // then selects the current type.
    void FillTabs();
    // Selects the tab of the settings' current type.
    void SelectCurrentType();
};
