#pragma once
// Registers the multi-chart pane's mode (12): its pane window and the wizard's
// setting page (general); its settings record and tool strip live in pages.
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterMultiChartPaneModes();
