#pragma once
// Chart command objects: one user action on a K-line chart (from a key, a
// menu command, a double click or a pane's action table) as an object with a
// single Execute taking the window to act on. Callers build one on the stack
// and execute it at once, or keep one as a pane's configurable action.
//
// The kinds here act on any window; the kinds that change a K-line pane's
// settings join them with the pane.
class CWnd;
class CKChartModeData;

class CChartCommand {
public:
    virtual ~CChartCommand() = default;
    // Acts on `target`; the result is not looked at by callers.
    virtual void Execute(CWnd* target) = 0;
};

// Does nothing (a pane's action before one is chosen).
class CNullChartCommand : public CChartCommand {
public:
    void Execute(CWnd*) override {}
};

// Posts a drawing-tool command 7150-7170 to the target's main frame, which
// hands it to the active pane frame (tool id - 7150). Nothing for another id
// or when the target has no main frame.
class CFrameChartCommand : public CChartCommand {
public:
    explicit CFrameChartCommand(int commandId) : m_commandId(commandId) {}
    void Execute(CWnd* target) override;
    int GetCommandId() const { return m_commandId; }

private:
    int m_commandId;
};

// Switches the data inspector (tool 13) of the target pane on or off: on
// the pane's tool manager the current tool lets go of the pane's tool window
// and the inspector becomes current, or no tool (0) when the inspector was
// current; the main frame hears of the new tool (0x603, lParam 1 for the
// inspector, 0 when it goes). Nothing for a window without tool manager or
// tool window.
class CInspectorCommand : public CChartCommand {
public:
    static constexpr int kInspectorToolCommand = 7163;
    void Execute(CWnd* target) override;
};

// Posts WM_COMMAND with the id (lParam 0) to the target.
class CPostCommand : public CChartCommand {
public:
    explicit CPostCommand(int commandId) : m_commandId(commandId) {}
    void Execute(CWnd* target) override;
    int GetCommandId() const { return m_commandId; }

private:
    int m_commandId;
};

// Posts the pane's command that lets the user choose another symbol (8995).
class CChangeSymbolCommand : public CChartCommand {
public:
    static constexpr int kChooseSymbolCommand = 8995;
    void Execute(CWnd* target) override;
};

// ---- commands that act on a K-line pane (CKChartPaneWnd) ----
// Each does nothing for a target that is no K-line pane or has no settings.
// The dialog commands ask the single-dialog guard first and work on a copy
// of the pane's record, which the pane takes (ApplySettings) on OK only.
// Main chart types 3, 4 and 6 have no sub charts to edit, add or remove.

// The chart frequency picked in the numbered choice list (template 342).
class CFreqChoiceCommand : public CChartCommand {
public:
    void Execute(CWnd* target) override;
};

// The main chart's kind picked in the numbered choice list, for every
// frequency; the main chart is selected afterwards.
class CChartTypeChoiceCommand : public CChartCommand {
public:
    void Execute(CWnd* target) override;
};

// The selected sub chart in the indicator choice dialog; with the main chart
// selected, the settings sheet with its moving-average and overlay pages.
class CSubChartIndicatorCommand : public CChartCommand {
public:
    void Execute(CWnd* target) override;
};

// The selected sub chart's parameters in the indicator parameter dialog;
// with the main chart selected, as above.
class CSubChartParamCommand : public CChartCommand {
public:
    void Execute(CWnd* target) override;
};

// A new sub chart right below the selected area (never below the sixth
// area), chosen in the indicator choice dialog. Message 43526 when sub
// charts 0-4 are all shown.
class CAddSubChartCommand : public CChartCommand {
public:
    void Execute(CWnd* target) override;
};

// Hides the selected sub chart; with the main chart selected, sends the
// pane its "sub charts only" command (8611). Message 43525 when the last
// area would go.
class CRemoveSubChartCommand : public CChartCommand {
public:
    void Execute(CWnd* target) override;
};

// ---- view switches and steps of a K-line pane ----
// A switch inverts a flag of the pane's record (1 where it holds 0, else 0)
// and lets the chart window take the record again.

// ShowGrid.
class CToggleGridCommand : public CChartCommand {
public:
    void Execute(CWnd* target) override;
};

// ShowHighLowPrice; nothing on the point-and-figure (3) and three-line-break
// (6) charts.
class CToggleHighLowCommand : public CChartCommand {
public:
    void Execute(CWnd* target) override;
};

// The previous (6204) or next (6205) symbol of the pane's watch list.
class CStepSymbolCommand : public CChartCommand {
public:
    explicit CStepSymbolCommand(int commandId) : m_commandId(commandId) {}
    void Execute(CWnd* target) override;
    int GetCommandId() const { return m_commandId; }

private:
    int m_commandId;
};

// Scrolls the chart by a number of bars (negative: back in time).
class CScrollBarsCommand : public CChartCommand {
public:
    explicit CScrollBarsCommand(int bars) : m_bars(bars) {}
    void Execute(CWnd* target) override;
    int GetBars() const { return m_bars; }

private:
    int m_bars;
};

// Maximises the selected chart area, or restores the areas.
class CMaximizeAreaCommand : public CChartCommand {
public:
    void Execute(CWnd* target) override;
};

// Selects the next (flag 1) or previous (0) chart area.
class CSelectAreaCommand : public CChartCommand {
public:
    explicit CSelectAreaCommand(int forward) : m_forward(forward) {}
    void Execute(CWnd* target) override;
    int GetForward() const { return m_forward; }

private:
    int m_forward;
};

// The price scale: Coord of every frequency becomes 2 (logarithmic) when
// the shown frequency's is 1, else 1. Needs the chart window.
class CToggleCoordCommand : public CChartCommand {
public:
    void Execute(CWnd* target) override;
};

// Posts the frequency command of the other price kind of the shown
// frequency: day, week and month 8, 9, 10 to the adjusted 8598, 8599, 8600;
// adjusted 11, 12, 13 to the plain 8595, 8596, 8597; nothing otherwise.
class CAdjustedFreqCommand : public CChartCommand {
public:
    // The command for a frequency; 0 for none.
    static int CommandOfFreq(int freq);
    void Execute(CWnd* target) override;
};

// The price axis (ShowPriceAxis): the pane and its chart window are sized
// again and the bar width goes back to the default (8554).
class CTogglePriceAxisCommand : public CChartCommand {
public:
    void Execute(CWnd* target) override;
};

// The marks on the bars (ShowBarFlag: the ex-rights and ex-dividend marks).
class CToggleBarFlagCommand : public CChartCommand {
public:
    void Execute(CWnd* target) override;
};

// The main chart's indicators (ShowOverlays).
class CToggleOverlaysCommand : public CChartCommand {
public:
    void Execute(CWnd* target) override;
};

// The moving-average overlays of the main chart (ShowMAOverlays).
class CToggleMAOverlaysCommand : public CChartCommand {
public:
    void Execute(CWnd* target) override;
};

// A fixed layout of `count` areas: the K-line chart on every frequency,
// sub charts 0 to min(count - 1, 6) - 1 of the shown frequency shown and the
// rest hidden, the main chart selected.
class CSubChartLayoutCommand : public CChartCommand {
public:
    explicit CSubChartLayoutCommand(int count) : m_count(count) {}
    void Execute(CWnd* target) override;
    int GetCount() const { return m_count; }

private:
    int m_count;
};

namespace kchartcmd {
// Index (0-5) of the n-th shown sub chart of the record's frequency; -1 for
// n <= 0 or fewer shown sub charts.
int ShownSubChart(CKChartModeData& record, int n);
// The sub chart the edit dialogs work on for selected area n: -1 when it is
// the sixth (fixed) area or there is none.
int EditableSubChart(CKChartModeData& record, int n);
// Shown chart areas: the main chart (not for type 5) and the shown sub
// charts.
int VisibleAreaCount(CKChartModeData& record);
// The record with its new sub chart (Algorithm of CAddSubChartCommand
// without the dialog): the shown sub charts 0-4 packed to the top, a fresh
// one at the returned index (-1 when there is no room), *area the selected
// area it will have.
int InsertSubChart(CKChartModeData& from, CKChartModeData& to, int* area);
// Whether the selected area may be removed.
bool CanRemoveArea(CKChartModeData& record);
} // namespace kchartcmd
