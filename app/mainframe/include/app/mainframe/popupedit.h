#pragma once
// CPopupEdit: an edit control with its own text colour, background colour and
// font, for the message area of a notice pop-up (read-only, multi-line). The
// creator sets both colours and the font right after creating it.
#include "win32/afxwin.h"
#include "win32/ctrl.h"

class CPopupEdit : public CEdit {
    DECLARE_DYNCREATE(CPopupEdit)

public:
    CPopupEdit();
    ~CPopupEdit() override;

    void SetTextColor(COLORREF color);
    // A new solid brush of the colour replaces the present one.
    void SetBkColor(COLORREF color);
    // The control's font made from the description (the old one deleted);
    // without a description the control keeps no font of its own.
    void SetFont(const LOGFONT* font);

    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF GetBkColor() const { return m_bkColor; }
    HBRUSH GetBkBrush() const { return static_cast<HBRUSH>(m_bkBrush.GetSafeHandle()); }
    CFont* GetOwnFont() { return m_font.GetSafeHandle() ? &m_font : nullptr; }

protected:
    // The edit's own colour message: text and background colour, and the brush.
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0;
    CBrush m_bkBrush;
    CFont m_font;
};
