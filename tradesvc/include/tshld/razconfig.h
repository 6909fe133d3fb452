#pragma once
// The library's embedded configuration texts (resources of type TEXTFILE):
// 3000 the trade colour set, 3001 the trade layout, 3002 the accounting view
// group, 3003 one trade-view set. Each is an XML text (UTF-8 in memory, its
// declaration naming the edition's encoding). 2500 is the broker logo, an
// encoded picture (SVG) of 360 by 48 pixels.
#include <cstddef>

// The text of a resource id and its length; null for an unknown id.
const char* RAZConfigResource(int id, size_t* length);
