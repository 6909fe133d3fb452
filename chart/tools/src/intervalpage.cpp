// Hands the interval page of a chart period to the web bar that shows it.
#include "chart/intervalpage.h"

void ShowIntervalWebPage(CControlBar* webBar, const char* symbol, const char* firstDate, const char* lastDate) {
    if (auto* host = dynamic_cast<CIntervalPageHost*>(webBar)) host->Open(symbol, firstDate, lastDate);
}

void ApplyIntervalPageStyle(CControlBar* webBar) {
    if (auto* host = dynamic_cast<CIntervalPageHost*>(webBar)) host->ApplyStyle();
}
