#pragma once
// Registers the best bid/ask pane's mode (7): its settings record, pane
// window, tool strip and the wizard's setting pages (display, chart list).
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterBidAskPaneModes();
