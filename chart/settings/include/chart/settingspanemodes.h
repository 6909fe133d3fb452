#pragma once
// Registers the K-line chart's settings record (mode 10); the K-line pane
// registers the rest (panes/kchart/kchartpanemodes.h).
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterChartSettingsPaneModes();
