#pragma once
// The colour scheme of a main frame's screen: the account screen shows its
// own preset (2 with the light account colours, else 0) and the colour rules
// take that preset's style; the other screens show the frame's preset with
// the scheme's own style.
#include "win32/types.h"

class CColorSet;

void ApplyScreenColorSet(CColorSet* scheme, BOOL accountScreen, int matchColorSet, int framePreset);
