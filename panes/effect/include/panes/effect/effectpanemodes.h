#pragma once
// Registers the performance pane's mode (16): its settings record, pane
// window, tool strip and the wizard's setting page (comparison).
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterEffectPaneModes();
