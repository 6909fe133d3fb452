// The chart window's view of its pane's settings: the bar-width table of the
// zoom steps and the sub-chart slots.
#include "chart/tachartview.h"

namespace {

// Bar widths of zoom steps 0-21; step 21 (1 pixel) is the narrowest.
constexpr int kBarWidths[22] = {3, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 42, 46, 50, 54, 1};
constexpr int kNarrowest = 21;
constexpr int kWidest = 20;

} // namespace

// A step outside the table gives 8 pixels, the width of step 3, which is also the step the two
// zoom methods fall back to.
int KChartViewSettings::BarWidthOfStep(int step) {
    return step >= 0 && step < 22 ? kBarWidths[step] : 8;
}

void KChartViewSettings::NarrowerBarStep() {
    if (zoomStep < 0 || zoomStep > 21) zoomStep = 3;
    if (zoomStep == kNarrowest) return;
    // Widths grow with the step except that 21 ranks below 0, so narrowing runs 2, 1, 0, 21, or 6,
    // 4, 3, 1 pixels.
    zoomStep = zoomStep == 0 ? kNarrowest : zoomStep - 1;
}

bool KChartViewSettings::WiderBarStep() {
    if (zoomStep < 0 || zoomStep > 21) zoomStep = 3;
    // False means the width cannot grow; OnZoomCommand relies on it to leave early and to end its
    // widening loop.
    if (zoomStep == kWidest) return false;
    zoomStep = zoomStep == kNarrowest ? 0 : zoomStep + 1;
    return true;
}

bool KChartViewSettings::IsSubChartShown(int slot) const {
    if (slot == kTANewsSlot) return newsShown;
    // The news slot has its own flag, so slots from kTANewsSlot up are refused here even if subs
    // holds more entries.
    if (slot < 0 || slot >= kTANewsSlot || slot >= static_cast<int>(chart.subs.size())) return false;
    return chart.subs[static_cast<size_t>(slot)].shown;
}

void KChartViewSettings::SetSubChartShown(int slot, bool shown) {
    if (slot == kTANewsSlot) newsShown = shown;
    else if (slot >= 0 && slot < static_cast<int>(chart.subs.size()) && slot < kTANewsSlot)
        chart.subs[static_cast<size_t>(slot)].shown = shown;
}

int KChartViewSettings::GetSubChartId(int slot) const {
    // A slot without a sub chart, the news slot included, has no indicator and gives -1.
    if (slot < 0 || slot >= kTANewsSlot || slot >= static_cast<int>(chart.subs.size())) return -1;
    return chart.subs[static_cast<size_t>(slot)].indicatorId;
}

bool KChartViewSettings::IsMAShown() const {
    for (bool on : chart.main.maShown)
        if (on) return true;
    return false;
}
