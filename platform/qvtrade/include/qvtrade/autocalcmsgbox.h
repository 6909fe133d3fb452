#pragma once
// The trade library's notice box: a title and a few lines of text shown
// modally with an OK button, the box as wide as its longest line (at most
// the width given).
#include "win32/cstring.h"
#include "win32/types.h"

#include <vector>

class CAutoCalcMsgBox {
public:
    explicit CAutoCalcMsgBox(HWND owner = nullptr, const CString& title = CString())
        : m_hOwner(owner), m_strTitle(title) {}

    void SetTitle(const CString& title) { m_strTitle = title; }
    // The lines, in order; maxWidth: the widest the box may grow (pixels).
    void SetMsgText(const std::vector<CString>& lines, int reserved1, int reserved2, int maxWidth);
    const CString& GetText() const { return m_strText; }
    // Shows the box; IDOK when it is closed.
    int DoModal();

private:
    HWND m_hOwner;
    CString m_strTitle;
    CString m_strText;
    int m_nMaxWidth = 0;
};
