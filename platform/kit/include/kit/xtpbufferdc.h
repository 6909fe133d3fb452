#pragma once
// Drawing helpers of the kit:
//   CXTPBufferDC  an off-screen DC over a rectangle of another DC; what is drawn
//                 into it is copied to the destination when it goes (no
//                 flicker). Coordinates stay those of the destination.
//   CXTPPenDC, CXTPBrushDC, CXTPFontDC  select a pen, brush or font into a DC
//                 for the scope of a block and put the old one back.
#include "win32/gdi.h"

class CXTPBufferDC : public CDC {
public:
    CXTPBufferDC(HDC hDestDC, const CRect& rcPaint);
    CXTPBufferDC(CDC* pDestDC, const CRect& rcPaint) : CXTPBufferDC(pDestDC ? pDestDC->GetSafeHdc() : nullptr, rcPaint) {}
    // Copies the buffer to the destination (unless Discard was called).
    ~CXTPBufferDC() override;
    CXTPBufferDC(const CXTPBufferDC&) = delete;
    CXTPBufferDC& operator=(const CXTPBufferDC&) = delete;

    // Drops what was drawn: nothing is copied to the destination.
    void Discard() { m_bDiscard = TRUE; }
    // The destination DC.
    CDC* GetDestDC() const { return CDC::FromHandle(m_hDestDC); }
    // Copies the destination's current pixels into the buffer (to draw over
    // what is there).
    void TakeSnapshot();
    const CRect& GetRect() const { return m_rect; }
    BOOL IsBuffered() const { return m_bValid; }

private:
    HDC m_hDestDC = nullptr;
    CRect m_rect;
    CBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap = nullptr;
    BOOL m_bValid = FALSE;
    BOOL m_bDiscard = FALSE;
};

class CXTPPenDC {
public:
    CXTPPenDC(HDC hDC, COLORREF crColor, int nWidth = 1, int nStyle = PS_SOLID);
    CXTPPenDC(CDC* pDC, COLORREF crColor, int nWidth = 1, int nStyle = PS_SOLID)
        : CXTPPenDC(pDC ? pDC->GetSafeHdc() : nullptr, crColor, nWidth, nStyle) {}
    // Selects an existing pen (not owned).
    CXTPPenDC(HDC hDC, HPEN hPen);
    ~CXTPPenDC();
    CXTPPenDC(const CXTPPenDC&) = delete;
    CXTPPenDC& operator=(const CXTPPenDC&) = delete;
    void Color(COLORREF crColor);
    COLORREF Color() const { return m_color; }

private:
    HDC m_hDC;
    CPen m_pen;
    HGDIOBJ m_hOldPen = nullptr;
    int m_nWidth = 1;
    int m_nStyle = PS_SOLID;
    COLORREF m_color = 0;
};

class CXTPBrushDC {
public:
    CXTPBrushDC(HDC hDC, COLORREF crColor);
    CXTPBrushDC(CDC* pDC, COLORREF crColor) : CXTPBrushDC(pDC ? pDC->GetSafeHdc() : nullptr, crColor) {}
    ~CXTPBrushDC();
    CXTPBrushDC(const CXTPBrushDC&) = delete;
    CXTPBrushDC& operator=(const CXTPBrushDC&) = delete;
    void Color(COLORREF crColor);

private:
    HDC m_hDC;
    CBrush m_brush;
    HGDIOBJ m_hOldBrush = nullptr;
};

class CXTPFontDC {
public:
    CXTPFontDC(CDC* pDC, CFont* pFont);
    CXTPFontDC(CDC* pDC, CFont* pFont, COLORREF clrTextColor);
    ~CXTPFontDC();
    CXTPFontDC(const CXTPFontDC&) = delete;
    CXTPFontDC& operator=(const CXTPFontDC&) = delete;
    void SetFont(CFont* pFont);
    void SetColor(COLORREF clrTextColor);
    void ReleaseFont();

private:
    CDC* m_pDC;
    HGDIOBJ m_hOldFont = nullptr;
    COLORREF m_clrOldTextColor = CLR_INVALID;
};
