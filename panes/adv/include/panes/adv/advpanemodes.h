#pragma once
// Registers the advance/decline pane's mode (3): its pane window and the
// wizard's setting page (display); its settings record and tool strip live in
// pages.
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterAdvPaneModes();
