#pragma once
// CTradeReportModeData: what the user chose for the trade report windows:
// one grid, both grids stacked or side by side (`Layout`), and where the
// splitter between them sits. The main frame keeps one and stores it in the
// registry section "Setting" ("PaneRatio" as "y,x", "Layout").
#include "pages/modes/modedata.h"

class CRegConfig;

class CTradeReportModeData : public CModeData {
    DECLARE_DYNCREATE(CTradeReportModeData)
public:
    CTradeReportModeData() = default;

    // Splitter top / client height of the stacked layout and splitter left /
    // client width of the side-by-side layout; 0 means the default place.
    void SetPaneRatioY(double ratio) { m_dRatioY = Valid(ratio) ? ratio : 0.0; }
    double GetPaneRatioY() const { return m_dRatioY; }
    void SetPaneRatioX(double ratio) { m_dRatioX = Valid(ratio) ? ratio : 0.0; }
    double GetPaneRatioX() const { return m_dRatioX; }
    // 0 orders only, 1 stacked, 2 side by side; other values are ignored.
    void SetLayout(int layout);
    int GetLayout() const { return m_nLayout; }

    void CopyFrom(const CModeData& other) override;
    // FALSE without a configuration object. A stored ratio text or layout
    // that is not one (junk, out of range) leaves the default.
    BOOL SaveToRegistry(CRegConfig* config) const;
    BOOL LoadFromRegistry(const CRegConfig* config);
    // Parses "y,x" into the two ratios, or a lone "y" (ratio X then 0);
    // FALSE (ratios unchanged) for a text that is not that, with ratios
    // between 0 and 1.
    BOOL ParsePaneRatio(const CString& text);

private:
    static bool Valid(double r) { return r >= 0.0 && r <= 1.0; }
    double m_dRatioY = 0.0;
    double m_dRatioX = 0.0;
    int m_nLayout = 0;
};
