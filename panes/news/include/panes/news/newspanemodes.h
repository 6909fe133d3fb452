#pragma once
// Registers the news pane's mode (11): its pane window, tool strip and the
// wizard's setting pages (display, filter); the settings record is info's
// (info/infopanemodes.h).
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterNewsPaneModes();
