#pragma once
// The interval web page of a chart period: a symbol and the first and last
// dates ("yyyy-mm-dd") of a span of bars, shown in the main frame's web bar.
#include "win32/afxext.h"

// A web bar that can show the interval page (the time-section window).
class CIntervalPageHost {
public:
    virtual ~CIntervalPageHost() = default;
    virtual void Open(const char* symbol, const char* firstDate, const char* lastDate) = 0;
    // Tells the page the colours changed (its "OnSetCSS" event) and repaints.
    virtual void ApplyStyle() = 0;
};

// Lets the web bar show the interval page for the symbol and the two dates;
// nothing for a null bar or one that shows no pages. Reports no failure.
void ShowIntervalWebPage(CControlBar* webBar, const char* symbol, const char* firstDate, const char* lastDate);

// Lets the web bar's interval page take the colours again (a chart's colours
// changed); nothing for a null bar or one that shows no pages.
void ApplyIntervalPageStyle(CControlBar* webBar);
