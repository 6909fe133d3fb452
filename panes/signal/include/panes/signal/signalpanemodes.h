#pragma once
// Registers the signal pane's mode (8): its settings record, pane window, tool
// strip, the wizard's setting pages (display, alert lists, conditions,
// filters) and the pane frame's signal settings sheet (command 7108).
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.
#include <memory>

class CModeData;
class CWnd;

void RegisterSignalPaneModes();

// The pane frame's signal settings sheet (7108) over `parent` on a copy of
// `settings`, without the default buttons, only while the record shows its
// table (ShowDB): the edited copy after OK, its alert lists in line with its
// conditions; null otherwise (no signal record, no table, cancelled).
std::unique_ptr<CModeData> RunSignalFrameSheet(CWnd* parent, CModeData* settings);
