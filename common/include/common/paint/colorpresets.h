// The colour schemes' built-in presets read ahead at start.
#pragma once

// Starts reading the preset resource of that number on a thread of its own,
// for a CColorSet::LoadPresets of it that comes soon (the main frame's, at
// start); the load takes what was read, or reads the document itself when the
// read failed or its thread has not started yet.
void PrefetchColorPresets(int resource);
