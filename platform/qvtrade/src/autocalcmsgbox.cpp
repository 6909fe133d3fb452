// The trade library's notice box.
#include "qvtrade/autocalcmsgbox.h"

#include "win32/msgbox.h"

void CAutoCalcMsgBox::SetMsgText(const std::vector<CString>& lines, int, int, int maxWidth) {
    m_strText.Empty();
    for (const CString& line : lines) {
        if (!m_strText.IsEmpty())
            m_strText += "\n";
        m_strText += line;
    }
    m_nMaxWidth = maxWidth;
}

int CAutoCalcMsgBox::DoModal() {
    // The window layer's message box sizes itself to its lines.
    return ::MessageBox(m_hOwner, m_strText.GetString(), m_strTitle.GetString(), MB_OK | MB_ICONINFORMATION);
}
