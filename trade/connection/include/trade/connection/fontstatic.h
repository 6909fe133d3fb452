#pragma once
// CFontStatic: a static text control with a font of its own, derived from the
// font it is given (or the one its window uses): style bits switched on
// (kBold, kItalic, kUnderline, kStrikeOut), switched off (normal weight,
// upright, no underline, no strike-out) and an optional height in pixels.
// The font is derived when the window is created or subclassed.
#include "win32/ctrl.h"
#include "win32/gdi.h"

class CFontStatic : public CStatic {
    DECLARE_DYNAMIC(CFontStatic)
public:
    enum : BYTE { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

    CFontStatic(BYTE styleOn = 0, BYTE styleOff = 0, int nHeight = 0)
        : m_styleOn(styleOn), m_styleOff(styleOff), m_nHeight(nHeight) {}
    ~CFontStatic() override;

    void SetFontStyle(BYTE styleOn, BYTE styleOff) { m_styleOn = styleOn, m_styleOff = styleOff; }
    void SetFontHeight(int nHeight) { m_nHeight = nHeight; }
    int GetFontHeight() const { return m_nHeight; }
    // Gives the control a font to derive its own from (the control keeps a
    // copy); applied at once when the window exists.
    void SetBaseFont(CFont* pFont);
    // The control's own font (null before one was derived).
    CFont* GetOwnFont() { return m_font.GetSafeHandle() ? &m_font : nullptr; }
    // Derives the own font now and gives it to the window (when there is one).
    void ApplyFont();
    // The font the control's rules give a base font.
    void DeriveLogFont(LOGFONT& lf) const;

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT lpcs);
    DECLARE_MESSAGE_MAP()

private:
    CFont m_font;
    BYTE m_styleOn;
    BYTE m_styleOff;
    int m_nHeight;
};

// Sets a label's text and repaints the parent's area under it at once, so a
// transparent label leaves no trace of its old text. Nothing without a window.
void SetLabelText(CStatic& label, LPCTSTR text);
