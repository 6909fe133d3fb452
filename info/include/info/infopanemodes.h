#pragma once
// Registers the news modes' settings record (mode 11), which info keeps with
// the news service; the news pane registers the rest
// (panes/news/newspanemodes.h).
// Called at start-up with every family's pane modes (RegisterPaneModes,
// app/doc/panemodes.h) and by the set-up of the tests that need them.

void RegisterInfoPaneModes();
