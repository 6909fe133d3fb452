#pragma once
// Registers the sector pane's mode (9): its settings record, pane window, tool
// strip and the wizard's setting page (general).
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterSectorPaneModes();
