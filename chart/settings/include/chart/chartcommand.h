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

private:
    int m_commandId;
};

// Switches the data inspector (tool 13) of the target pane on or off: the
// inspector's drawing-tool command (7163) goes to the target's main frame,
// whose pane frame lets the current tool go and takes the inspector, or no
// tool when the inspector is the current one, and tells the pane (0x603).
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
