#pragma once
// CColorStatic: a bold label (a CFontStatic) with a font of its own height and its own text
// colours, drawn on a transparent background (the parent's shows through).
// The trade dialogs and the titled trade views use it for their captions,
// account names and status lines.
#include "trade/connection/fontstatic.h"

class CColorStatic : public CFontStatic {
    DECLARE_DYNAMIC(CColorStatic)
public:
    // Font height in pixels (14 in the dialogs; the titled views use 20, 18
    // and 12). Colours: button text (grey text when disabled) on button face.
    explicit CColorStatic(int nFontHeight = 14, BOOL bBold = TRUE);
    ~CColorStatic() override;

    void SetTextColors(COLORREF crText, COLORREF crBack);
    void SetDisabledColors(COLORREF crText, COLORREF crBack);
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF GetBackColor() const { return m_crBack; }
    // The colour the text is drawn in now (the disabled one when disabled).
    COLORREF GetDrawColor() const;

    // Sets the text and repaints the label over a clean parent background, so
    // that no trace of the old text stays under the transparent label.
    void SetTextAndRepaintParent(LPCTSTR lpszText);

    // The label's own font, made on first use.
    CFont* GetLabelFont();

protected:
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_crText;
    COLORREF m_crBack;
    COLORREF m_crDisabledText;
    COLORREF m_crDisabledBack;
};
