#pragma once
// Text measuring shared by the link grids (navigation list, link list): the
// box of one line of text in a font, and the widest of a list of texts.
#include "dizi/fontref.h"
#include "win32/cstring.h"

#include <algorithm>

namespace infotext {

inline CRect CalcText(CDC* dc, CFontRef* font, const CString& text) {
    CRect r(0, 0, 0, 0);
    if (!font) return r;
    CFont* old = dc->SelectObject(font->GetFont());
    dc->DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    dc->SelectObject(old);
    return r;
}

inline int WidestText(CDC* dc, CFontRef* font, const CStringArray& texts) {
    int widest = 0;
    for (int i = 0; i < texts.GetSize(); ++i) widest = std::max(widest, CalcText(dc, font, texts.GetAt(i)).Width());
    return widest;
}

} // namespace infotext
