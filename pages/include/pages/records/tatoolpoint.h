#pragma once
// A point of a drawing tool or of the cross-hair in chart terms: the bar
// (relative to the window's first bar), its date and key, its prices and a
// value of the chart area; and the anchor a tool keeps of such a point.

struct ToolPoint {
    int barIndex = 0;
    double value = 0.0;
    int tradeDate = 0;
    int time = 0;       // hhmmss
    int timeKey = 0;    // the bar's key within its date: the sequence (ticks), the time (minutes), else 0
    int open = 0;
    int high = 0;
    int low = 0;
    int close = 0;

    bool operator==(const ToolPoint& o) const = default;
};

struct ToolAnchor {
    int date = 0;
    int timeKey = 0;
    double value = 0.0;
    int barIndex = -1;

    int GetBarIndex() const { return barIndex; }
    // Stores `index`, or `limit` when a limit is given (not -1) and the
    // index reaches it.
    void SetBarIndex(int index, int limit) { barIndex = limit != -1 && index >= limit ? limit : index; }

    bool operator==(const ToolAnchor& o) const = default;
};
