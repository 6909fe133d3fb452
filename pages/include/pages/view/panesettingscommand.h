#pragma once
// The pane frame's commands that change the settings of its active pane:
// the settings sheets of a K-line chart, option or signal pane, the column
// set of a quote list, the number of side-by-side grids of a quote list or a
// time-and-sales pane, and two commands handed on to the frame's own window.
//
// `PaneSettingsCommand` is made on the stack for one command and holds the
// frame only. Every change is made on a copy of the active pane's settings
// record; the copy is handed to the active pane (`CPaneWnd::ApplyModeData`),
// which compares it with its own record and repaints what changed. A sheet
// or dialog runs only while the one-settings-dialog gate lets it.
//
// The sheets and dialogs of 7104-7108 belong to the families that own the
// settings they edit: each family registers its own with its pane modes
// (RegisterPaneSettingsDialog). The grid count of 9661-9665 is the
// settings' IPaneColumnSettings (pages/modes/panecolumnsettings.h).
#include "win32/types.h"

#include <memory>

class CPaneFrame;
class CCmdUI;
class CModeData;
class CWnd;

// The frame's command ids of these operations.
inline constexpr UINT kCmdPaneFrequencyMenu = 7101;   // tool-bar pop-up (K-line frequencies)
inline constexpr UINT kCmdPaneColumnsMenu = 7102;     // tool-bar pop-up (columns)
inline constexpr UINT kCmdPaneBenchmark = 7103;
inline constexpr UINT kCmdPaneTitleList = 7104;
inline constexpr UINT kCmdPaneKChartMain = 7105;
inline constexpr UINT kCmdPaneKChartSub = 7106;
inline constexpr UINT kCmdPaneOptionSheet = 7107;
inline constexpr UINT kCmdPaneSignalSheet = 7108;
inline constexpr UINT kCmdPanePageCommand = 7109;
inline constexpr UINT kCmdPaneColumnCountFirst = 9661;   // 1 grid
inline constexpr UINT kCmdPaneColumnCountLast = 9665;    // 5 grids
// What 7103 and 7109 send to the frame's window.
inline constexpr UINT kCmdPaneBenchmarkTarget = 7511;
inline constexpr UINT kCmdPaneRestorePage = 6121;

// The settings dialog one of the commands 7104-7108 opens.
struct PaneSettingsDialog {
    // Whether the command is offered for the active pane of `mode` with its
    // current settings.
    BOOL (*offered)(int mode, CModeData* settings) = nullptr;
    // Runs the dialog over `parent` on a copy of `settings`: the edited copy
    // to hand to the pane, or null to hand nothing (settings of another
    // class, settings the dialog does not edit now, the dialog cancelled).
    std::unique_ptr<CModeData> (*run)(CWnd* parent, CModeData* settings) = nullptr;
};

// Makes `dialog` the dialog of `command` (7104-7108); FALSE, nothing changed,
// for another command, a dialog without both functions, or a command that
// has its dialog already.
BOOL RegisterPaneSettingsDialog(UINT command, const PaneSettingsDialog& dialog);

class PaneSettingsCommand {
public:
    explicit PaneSettingsCommand(CPaneFrame* frame) : m_frame(frame) {}

    // 7103: the tick pane's benchmark command (7511) to the frame's window.
    void ForwardBenchmarkCommand();
    // 7104: the column set dialog on a copy of the quote list's settings;
    // the dialog's record is handed back after OK and after Cancel.
    void OpenQuoteTitleDialog();
    // 7105 (kind 0: the main-chart page) and 7106 (kind 1: the moving-average,
    // overlay and indicator pages) of the K-line chart settings sheet; the
    // edited copy is handed back after OK only.
    void OpenKChartSheet(int kind);
    // 7107: the option settings sheet, without the default buttons; the
    // edited copy is handed back after OK only.
    void OpenOptionSheet();
    // 7108: the signal settings sheet while the signal pane's record shows
    // its table; handed back after OK only.
    void OpenSignalSheet();
    // 7109: the page's restore command (6121) to the frame's window.
    void ForwardPageCommand();
    // 9661-9665 with n = command - 9661: the quote list (mode 4) or the
    // time-and-sales pane (mode 5) shows n + 1 grids side by side; any other
    // mode: nothing.
    void SetColumnCount(int n);

    // The enable and check state of 7101-7109 and 9661-9665 for the frame's
    // active pane.
    static void UpdateCommand(CPaneFrame* frame, CCmdUI* pCmdUI);

private:
    // Runs the registered dialog of `command` on the active pane's settings.
    void RunDialog(UINT command);

    CPaneFrame* m_frame;
};
