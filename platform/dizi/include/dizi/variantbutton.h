#pragma once
// A small self-drawn push button showing one of the caption glyphs.
//
// A CVariantButton draws its glyph (close by default) on a flat face that
// lights up under the mouse and sinks while pressed; it has no caption. A
// click, or Space while it has the focus, reaches the parent as BN_CLICKED
// like any push button. DrawVariantGlyph paints the same glyphs for windows
// that draw their own caption buttons.
#include "win32/afxwin.h"
#include "win32/ctrl.h"

class CVariantButton : public CButton {
    DECLARE_DYNAMIC(CVariantButton)

public:
    enum Variant { Close = 0, Minimize = 1, Maximize = 2, Restore = 3 };
    // Face states of DrawVariantGlyph.
    enum State { Normal = 0, Hot = 1, Pressed = 2, Disabled = 3 };

    explicit CVariantButton(Variant variant = Close);
    ~CVariantButton() override;

    void SetVariant(Variant variant);
    Variant GetVariant() const { return m_variant; }
    // Glyph and face colours (the face is the parent's colour when not lit).
    void SetColors(COLORREF face, COLORREF glyph, COLORREF hotFace);

    // Paints a face and a glyph into `rect` of a DC.
    static void DrawVariantGlyph(CDC* dc, const CRect& rect, Variant variant, State state, COLORREF face,
                                 COLORREF glyph, COLORREF hotFace);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    Variant m_variant;
    COLORREF m_crFace;
    COLORREF m_crGlyph;
    COLORREF m_crHotFace;
    bool m_bHover = false;
};
