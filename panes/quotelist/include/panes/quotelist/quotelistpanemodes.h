#pragma once
// Registers the quote list's mode (4): its settings record, pane window, tool
// strip, the wizard's setting pages (display, groups, alerts) and the pane
// frame's column set dialog (command 7104).
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterQuoteListPaneModes();
