// CTAObj: value ranges, price scale, time axis and drawing (placeholder, filled below).
#include "chart/taobj.h"
