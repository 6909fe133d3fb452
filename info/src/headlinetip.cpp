/*
 * Keeps at most one grid row registered as a tool of a tooltip control and hands over its text on
 * request. FillTool describes a row, Follow moves, replaces or removes the registered tool, and
 * m_tool remembers which one it is, with a negative value for none. Since FillTool asks for a text
 * callback, the tooltip fetches the text by a notification, which Answer fills in.
 */
#include "info/headlinetip.h"

#include "win32/encoding.h"
#include "win32/tooltip.h"

INT_PTR CHeadlineRowTip::FillTool(HWND grid, int index, const CRect& row, TOOLINFO* ti) {
    if (ti) {
        ti->hwnd = grid;
        ti->uId = static_cast<UINT_PTR>(index);
        ti->uFlags &= ~static_cast<UINT>(TTF_IDISHWND);
        ti->rect = row;
        ti->lpszText = LPSTR_TEXTCALLBACK;
    }
    return index;
}

void CHeadlineRowTip::Follow(CToolTipCtrl* tip, HWND grid, INT_PTR tool, const TOOLINFO& ti) {
    if (!tip || !tip->m_hWnd) return;
    if (tool >= 0 && tool == m_tool) {
        tip->SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
        return;
    }
    if (m_tool >= 0) {
        TOOLINFO old{};
        old.cbSize = sizeof old;
        old.hwnd = grid;
        old.uId = static_cast<UINT_PTR>(m_tool);
        tip->SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&old));
        m_tool = -1;
    }
    if (tool < 0) return;
    tip->SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    m_tool = tool;
}

BOOL CHeadlineRowTip::Answer(NMHDR* hdr, const CString& text, LRESULT* result) {
    if (!hdr || text.IsEmpty()) return FALSE;
    // The tooltip reads through the pointer after this returns, so the text lives in members.
    m_text.assign(text.GetString(), static_cast<size_t>(text.GetLength()));
    if (hdr->code == TTN_NEEDTEXTW) {
        m_wide = win32::Utf8ToUtf16(m_text);
        reinterpret_cast<NMTTDISPINFOW*>(hdr)->lpszText = m_wide.data();
    } else {
        reinterpret_cast<NMTTDISPINFOA*>(hdr)->lpszText = m_text.data();
    }
    if (hdr->hwndFrom) ::SetWindowPos(hdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    if (result) *result = 0;
    return TRUE;
}
