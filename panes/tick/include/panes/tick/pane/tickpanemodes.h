#pragma once
// Registers the tick pane's mode (1): its settings record, pane window, tool
// strip and the wizard's setting pages (general, chart, rotation).
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterTickPaneModes();
