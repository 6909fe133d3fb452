#pragma once
// Registers the option pane's mode (6): its settings record, pane window, tool
// strip, the wizard's setting pages (series, columns) and the pane frame's
// option settings sheet (command 7107).
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterOptionPaneModes();
