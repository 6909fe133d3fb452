#pragma once
// The sector settings the pane tests start from: the listed market's
// industry sectors (group 1, sub-group "1,1"), the list over the bar chart
// (layout 2) and the edition's text and digit faces at size 14.
#include "resources/strings.h"
#include "panes/sector/sectormodedata.h"

inline CSectorModeData* NewSectorSettings() {
    auto* data = new CSectorModeData;
    data->SetInit(1);
    data->SetFontSize(14);
    data->SetTextFontFace(CStrUtil::LoadResourceString(36021));
    data->SetDigitFontFace(CStrUtil::LoadResourceString(36022));
    data->SetGroupIdx("1");
    data->SetGroupSubIdx("1,1");
    data->SetLayout(2);
    return data;
}
