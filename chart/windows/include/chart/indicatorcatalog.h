#pragma once
// The catalogue of the technical indicators a user can pick, in five
// categories: 1000 (position 0), 2000 (1), 0 (2), 100 (3) and 200 (4). For a
// category it gives the number of entries and the category's name; for a
// category and an index the entry's indicator id (what the chart engine
// makes the indicator from), its second id (the menu command that picks it)
// and its name. Names are string resources, loaded when asked for.
#include "win32/cstring.h"

struct IndicatorCategoryInfo {
    int count = 0;
    CString name;
};

struct IndicatorEntry {
    int id = 0;
    int secondId = 0;
    CString name;
};

// Position of a category code in display order; 5 for a code that is not a
// category.
int GetIndicatorCategoryPos(int code);
// Entries of the category at a position (33, 17, 34, 14, 39); 0 otherwise.
int GetIndicatorCategoryCount(int pos);
// Count and name of a category code; 0 and empty for another code.
IndicatorCategoryInfo GetIndicatorCategory(int code);
// The entry at `index` of category `code`; (0, 0, empty) for another code or
// an index outside the category.
IndicatorEntry GetIndicatorEntry(int code, int index);
// The name string id of an entry (0 for no entry).
unsigned GetIndicatorNameId(int code, int index);
