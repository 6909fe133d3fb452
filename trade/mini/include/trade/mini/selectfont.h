#pragma once
// A font selected into a DC for the life of a local object: painting code
// builds it on the stack with the DC and the font it draws with, may switch to
// another font on the way, and the destructor puts back the font the DC had
// before. The guard owns neither the DC nor the fonts; both must outlive it.
#include "win32/afxwin.h"

class CSelectFontBase {
public:
    virtual ~CSelectFontBase() = default;
};

class CSelectFont : public CSelectFontBase {
public:
    CSelectFont(CDC* pDC, CFont* font);
    ~CSelectFont() override;
    CSelectFont(const CSelectFont&) = delete;
    CSelectFont& operator=(const CSelectFont&) = delete;
    // Switches to another font (null: only restores the DC's font).
    void SetFont(CFont* font);

private:
    bool m_bHasDC;
    CDC* m_pDC;
    bool m_bSelected;
    CFont* m_pOld = nullptr;
};
