#pragma once
// Registers the user pane's mode (13): its pane window and the wizard's
// setting page (address); its settings record and tool strip live in pages.
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterUserPaneModes();
