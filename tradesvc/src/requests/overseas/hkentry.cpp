#include "hkentry.h"

void RAZHKMultiEntryRequest::GuardSeparators(RAZTextList& row, const RAZRowContext& context) {
    if (context.groups)
        return;  // the batch form
    for (const CString& text : row)
        if (text.Find('|') >= 0) {
            row.clear();
            return;
        }
}
