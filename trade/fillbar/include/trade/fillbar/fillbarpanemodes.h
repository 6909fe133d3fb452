#pragma once
// Registers the fill report's mode (14): its pane window and the wizard's
// setting pages (display, accounts); its settings record and tool strip live
// in pages.
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterFillBarPaneModes();
