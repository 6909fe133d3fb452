#pragma once
// Guards of a device context's state: each sets a value (or selects an
// object) when made and puts the previous one back when it goes out of
// scope. A null DC makes a guard that does nothing.
#include "win32/gdi.h"

class CROP2 {
public:
    CROP2(CDC* pDC, int nDrawMode) : m_pDC(pDC), m_nOld(pDC ? pDC->SetROP2(nDrawMode) : 0) {}
    ~CROP2() { if (m_pDC) m_pDC->SetROP2(m_nOld); }
    CROP2(const CROP2&) = delete;
    CROP2& operator=(const CROP2&) = delete;
private:
    CDC* m_pDC;
    int m_nOld;
};

class CBkMode {
public:
    CBkMode(CDC* pDC, int nMode = TRANSPARENT) : m_pDC(pDC), m_nOld(pDC ? pDC->SetBkMode(nMode) : 0) {}
    ~CBkMode() { if (m_pDC) m_pDC->SetBkMode(m_nOld); }
    CBkMode(const CBkMode&) = delete;
    CBkMode& operator=(const CBkMode&) = delete;
private:
    CDC* m_pDC;
    int m_nOld;
};

class CColorText {
public:
    CColorText(CDC* pDC, COLORREF color) : m_pDC(pDC), m_old(pDC ? pDC->SetTextColor(color) : 0) {}
    ~CColorText() { if (m_pDC) m_pDC->SetTextColor(m_old); }
    CColorText(const CColorText&) = delete;
    CColorText& operator=(const CColorText&) = delete;
private:
    CDC* m_pDC;
    COLORREF m_old;
};

class CColorBk {
public:
    CColorBk(CDC* pDC, COLORREF color) : m_pDC(pDC), m_old(pDC ? pDC->SetBkColor(color) : 0) {}
    ~CColorBk() { if (m_pDC) m_pDC->SetBkColor(m_old); }
    CColorBk(const CColorBk&) = delete;
    CColorBk& operator=(const CColorBk&) = delete;
private:
    CDC* m_pDC;
    COLORREF m_old;
};

// Selects a pen, brush, font or bitmap (or a stock object by index) and
// selects the previous one back.
class CContextObjHandler {
public:
    CContextObjHandler(CDC* pDC, CGdiObject* pObject)
        : m_pDC(pDC), m_hOld(pDC && pObject ? pDC->SelectObject(pObject->GetSafeHandle()) : nullptr) {}
    CContextObjHandler(CDC* pDC, HGDIOBJ hObject) : m_pDC(pDC), m_hOld(pDC && hObject ? pDC->SelectObject(hObject) : nullptr) {}
    ~CContextObjHandler() { if (m_pDC && m_hOld) m_pDC->SelectObject(m_hOld); }
    CContextObjHandler(const CContextObjHandler&) = delete;
    CContextObjHandler& operator=(const CContextObjHandler&) = delete;
private:
    CDC* m_pDC;
    HGDIOBJ m_hOld;
};
