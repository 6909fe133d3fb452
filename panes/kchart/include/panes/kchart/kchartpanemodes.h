#pragma once
// Registers the K-line chart pane's mode (10): its pane window, tool strip,
// the wizard's setting pages (general, main chart, moving averages, overlays,
// sub charts) and the pane frame's settings sheet with its main-chart or
// sub-chart pages (commands 7105, 7106); the settings record is
// chart/settings' (chart/settingspanemodes.h).
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterKChartPaneModes();
