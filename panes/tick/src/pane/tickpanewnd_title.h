#pragma once
// The tick pane title's caption, shared by the title strip and its symbol box.
#include "win32/cstring.h"
#include "win32/types.h"

class CStockKey;

// The caption of the key's symbol: the symbol table's caption ("name", or
// "name(id)" with the id shown); a symbol the table does not know shows the
// quote's name, or its id when it has none.
CString TickTitleCaption(CStockKey* key, BOOL withId);
