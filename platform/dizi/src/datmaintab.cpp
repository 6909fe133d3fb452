// The trade views' tab strip.
#include "dizi/datmaintab.h"

#include <algorithm>

int CDatMainTab::InsertView(int index, LPCSTR caption, HWND view, int icon) {
    index = std::clamp(index, 0, GetItemCount());
    CXTPTabManagerItem* item = InsertItem(index, caption ? caption : "", view, icon);
    return item ? item->GetIndex() : -1;
}

BOOL CDatMainTab::SetViewWindow(int index, HWND view) {
    CXTPTabManagerItem* item = GetItem(index);
    if (!item) return FALSE;
    item->SetHandle(view);
    return TRUE;
}

HWND CDatMainTab::GetViewWindow(int index) const {
    CXTPTabManagerItem* item = GetItem(index);
    return item ? item->GetHandle() : nullptr;
}
