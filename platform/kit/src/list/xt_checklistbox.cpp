// The kit's check list box.
#include "kit/xtchecklistbox.h"

#include "controls/xt_theme.h"

IMPLEMENT_DYNAMIC(CXTCheckListBox, CCheckListBox)

CXTCheckListBox::CXTCheckListBox() = default;

CXTCheckListBox::~CXTCheckListBox() = default;

BOOL CXTCheckListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The base's creation runs PreSubclassWindow, which sets the face.
    return CCheckListBox::Create(dwStyle, rect, pParentWnd, nID);
}

void CXTCheckListBox::PreSubclassWindow() {
    CCheckListBox::PreSubclassWindow();
    if (!m_font.GetSafeHandle()) {
        LOGFONT lf = xtkit::ThemeLogFont();
        m_font.CreateFontIndirect(&lf);
    }
    SetFont(&m_font, FALSE);
}
