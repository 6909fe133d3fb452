#pragma once
// The tip of a headline grid (news bar, headline list): one tool per headline
// row, named by the headline's absolute index, whose text the tip asks back by
// notification (TTN_NEEDTEXTA or TTN_NEEDTEXTW).

#include "win32/cstring.h"
#include "win32/commctrl.h"
#include "win32/tooltip.h"

#include <string>

class CHeadlineRowTip {
public:
    // Fills `ti` (when given) with the tool of headline `index` shown in `row`
    // of `grid`; returns the index.
    static INT_PTR FillTool(HWND grid, int index, const CRect& row, TOOLINFO* ti);
    // Makes `tool` (-1: none), described by `ti`, the one tool of `grid` in the tip.
    void Follow(CToolTipCtrl* tip, HWND grid, INT_PTR tool, const TOOLINFO& ti);
    // Answers the tip's text request with `text` and raises the tip without
    // activating it; FALSE (no answer) for an empty text.
    BOOL Answer(NMHDR* hdr, const CString& text, LRESULT* result);
    INT_PTR Tool() const { return m_tool; }

private:
    INT_PTR m_tool = -1;
    std::string m_text;   // handed to the tip by the notification
    std::u16string m_wide;
};
