#pragma once
// Chart command objects: one user action on a K-line chart (from a key, a
// menu command, a double click or a pane's action table) as an object with a
// single Execute taking the window to act on. Callers build one on the stack
// and execute it at once, or keep one as a pane's configurable action.
//
// The kinds here act on any window; the kinds that change a K-line pane's
// settings join them with the pane.
class CWnd;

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
