#include "hkentry.h"

void RAZHKMultiEntryRequest::GuardSeparators(RAZTextList& row) {
    for (const CString& text : row)
        if (text.Find('|') >= 0) {
            row.clear();
            return;
        }
}
