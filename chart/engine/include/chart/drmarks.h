#pragma once
// The ex-dividend and ex-rights marks of a K-line chart: after the chart has
// drawn its bars, the symbol's events (the quote library's dividend records:
// date, description, kind 1 cash, 2 stock, 3 both) are matched to the
// visible bars by the chart's frequency, an icon is drawn above each bar
// that has events, and a balloon with the events' dates and descriptions
// opens while the mouse rests on an icon. Events after today are not marked.
#include "win32/afxwin.h"

#include <memory>
#include <utility>
#include <vector>

class CBalloonHelp;
struct QVHistData;

// A chosen bar: its record and where its icon stands.
struct QVHistDataRef {
    const QVHistData* bar = nullptr;
    int next = 0;       // the next chosen bar's date (its own for the last)
    POINT anchor{};
};
class CColorSet;
class CStockKey;
class CTAObj;

class CDRMarks {
public:
    // Quote library records of the events.
    static constexpr int kDividendRecords = 44;
    // Balloon titles (kind 3, 1, 2) and line labels (kind 3, 1, 2).
    static constexpr UINT kTitleBoth = 63520;
    static constexpr UINT kTitleCash = 63521;
    static constexpr UINT kTitleStock = 63522;
    static constexpr UINT kLabelBoth = 63523;
    static constexpr UINT kLabelCash = 63524;
    static constexpr UINT kLabelStock = 63525;

    struct TipText {
        CString Date;   // yyyymmdd
        CString Text;
        CString Kind;   // "1", "2" or "3"
    };
    struct MarkArea {
        RECT Rect{};    // the icon's rectangle after drawing (empty when not drawn)
        POINT Anchor{};
        std::vector<TipText> Texts;   // ascending dates
    };

    CDRMarks();
    ~CDRMarks();
    CDRMarks(const CDRMarks&) = delete;
    CDRMarks& operator=(const CDRMarks&) = delete;

    // The balloon's parent; null leaves it.
    void SetOwner(CWnd* owner) {
        if (owner) m_pOwner = owner;
    }
    // Marks the events on the bars the chart shows in its main chart:
    // anchored at a bar's high (its close for the close-line chart, type 0,
    // which takes only bars with valid prices), icons kept inside `rect`.
    // `today` is yyyymmdd (0: the local date). False, with nothing changed,
    // without a DC, key, chart or colours, or when the chart has no bars.
    bool ShowMarks(CDC* dc, CStockKey* key, int freq, CTAObj* chart, CColorSet* colors, const RECT& rect, int chartType,
                   int today = 0);
    // The two-symbol chart's entry: the symbol's bars placed by date on the
    // chart's shared time axis `slotTimes` (date, time per slot), slots
    // firstSlot..lastSlot across the area (left, top, right, bottom) as
    // the close line lays them out, anchored at the bars' closes. On an
    // adjusted weekly or monthly chart the newest bar, not yet on the axis,
    // takes the slot after the one before it (unless the other symbol has
    // only one bar).
    bool ShowMarksByDate(CDC* dc, CStockKey* key, int freq, CTAObj* chart, CColorSet* colors,
                         const std::vector<std::pair<int, int>>& slotTimes, int left, int top, int right, int bottom,
                         int barWidth, int firstSlot, int lastSlot, int today = 0);
    // The other chart's bar count, for the newest-bar rule above.
    void SetBarCountFrom(CTAObj* chart);
    // On every mouse move of the chart, with whether the marks are on: opens
    // the balloon of the icon under the point (keeping an open one), closes
    // it off the icons. 0 when nothing was looked at (marks off or the same
    // balloon), 1 otherwise.
    int OnMouseMove(int x, int y, BOOL enabled);
    void CloseBalloon();

    const std::vector<MarkArea>& GetAreas() const { return m_areas; }
    int GetCurrentArea() const { return m_current; }
    CBalloonHelp* GetBalloon() const { return m_balloon.get(); }

    // Whether an event of date `event` belongs to a bar of date `bar` at
    // frequency `freq`; `next` is the next chosen bar's date, `last` whether
    // the bar is the last one chosen.
    static bool EventMatches(int freq, int event, int bar, int next, bool last);
    // The balloon's text and title for an area's texts.
    static CString BalloonContent(const std::vector<TipText>& texts);
    static CString BalloonTitle(const std::vector<TipText>& texts);
    // Adds an event to the area of `anchor` (a new area when none has it),
    // keeping the area's texts in date order.
    void AddEvent(POINT anchor, const TipText& text);
    void ClearAreas() { m_areas.clear(); }
    // The rectangle between the centres of the first and the last bar slot.
    static RECT InsetBarRect(int left, int top, int right, int bottom, int barWidth);

private:
    // Events of the chosen (slot or bar, bar) pairs at their anchors.
    void BuildAreas(CStockKey* key, int freq, const std::vector<QVHistDataRef>& chosen, int today);
    void DrawIcons(CDC* dc, CColorSet* colors, const RECT& rect);

    std::unique_ptr<CBalloonHelp> m_balloon;
    CWnd* m_pOwner = nullptr;
    std::vector<MarkArea> m_areas;
    int m_current = -1;
    int m_hasBarCount = 0;
    int m_barCount = 0;
};
