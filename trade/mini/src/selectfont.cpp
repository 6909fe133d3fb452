// The font guard of the painting code.
#include "trade/mini/selectfont.h"

CSelectFont::CSelectFont(CDC* pDC, CFont* font) : m_bHasDC(pDC != nullptr), m_pDC(pDC), m_bSelected(font != nullptr) {
    if (pDC && font) m_pOld = pDC->SelectObject(font);
}

CSelectFont::~CSelectFont() {
    // A DC that has already lost its handle is left alone.
    if (m_bSelected && m_bHasDC && m_pDC && m_pDC->GetSafeHdc()) m_pDC->SelectObject(m_pOld);
}

void CSelectFont::SetFont(CFont* font) {
    if (!m_bHasDC || !m_pDC) return;
    // Restoring first makes m_pOld the DC's own font again, not this guard's previous one; a null
    // font stops there.
    if (m_bSelected) m_pDC->SelectObject(m_pOld);
    m_bSelected = font != nullptr;
    if (font) m_pOld = m_pDC->SelectObject(font);
}
