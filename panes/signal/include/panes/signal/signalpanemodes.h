#pragma once
// Registers the signal pane's mode (8): its settings record, pane window, tool
// strip, the wizard's setting pages (display, alert lists, conditions,
// filters) and the pane frame's signal settings sheet (command 7108).
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterSignalPaneModes();
