// The trade report settings and their registry values.
#include "trade/reports/reportmodedata.h"

#include "zirevu/regconfig.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CTradeReportModeData, CModeData)

void CTradeReportModeData::SetLayout(int layout) {
    if (layout >= 0 && layout <= 2)
        m_nLayout = layout;
}

void CTradeReportModeData::CopyFrom(const CModeData& other) {
    Assign(other);
    if (const auto* o = dynamic_cast<const CTradeReportModeData*>(&other)) {
        m_dRatioY = o->m_dRatioY;
        m_dRatioX = o->m_dRatioX;
        m_nLayout = o->m_nLayout;
    }
}

BOOL CTradeReportModeData::SaveToRegistry(CRegConfig* config) const {
    if (!config)
        return FALSE;
    char text[64];
    std::snprintf(text, sizeof text, "%f,%f", m_dRatioY, m_dRatioX);
    config->Save("Setting", "PaneRatio", CString(text));
    config->Save("Setting", "Layout", m_nLayout);
    return TRUE;
}

BOOL CTradeReportModeData::ParsePaneRatio(const CString& text) {
    const char* s = text.GetString();
    char* end = nullptr;
    double y = std::strtod(s, &end);
    if (end == s)
        return FALSE;
    if (*end != ',') {
        // A lone number is the stacked ratio; the side-by-side one is unset.
        while (*end == ' ' || *end == '\t')
            ++end;
        if (*end != '\0' || !std::isfinite(y) || !Valid(y))
            return FALSE;
        m_dRatioY = y;
        m_dRatioX = 0.0;
        return TRUE;
    }
    const char* s2 = end + 1;
    double x = std::strtod(s2, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == s2 || *end != '\0' || !std::isfinite(x) || !std::isfinite(y) || !Valid(x) || !Valid(y))
        return FALSE;
    m_dRatioY = y;
    m_dRatioX = x;
    return TRUE;
}

BOOL CTradeReportModeData::LoadFromRegistry(const CRegConfig* config) {
    if (!config)
        return FALSE;
    ParsePaneRatio(config->LoadString("Setting", "PaneRatio", ""));
    SetLayout(config->LoadInt("Setting", "Layout", 0));
    return TRUE;
}
