#pragma once
// The coloured label lives with the trade connection's label classes.
#include "trade/connection/colorstatic.h"
