#pragma once
// Registers the quick report's mode (15): its settings record, pane window and
// the wizard's setting page (the report, with the wizard's steps); its tool
// strip is the strips' base, which pages registers.
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterReportsPaneModes();
