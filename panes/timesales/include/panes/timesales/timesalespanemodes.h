#pragma once
// Registers the time-and-sales pane's mode (5): its settings record, pane
// window, tool strip and the wizard's setting pages (display, fields).
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterTimeSalesPaneModes();
