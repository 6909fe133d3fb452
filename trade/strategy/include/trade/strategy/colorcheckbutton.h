#pragma once
// CColorCheckButton: a check box whose text is drawn in its own colours over
// its parent's background (transparent). The strategy order-entry view and
// the multi-order views use it for their option boxes.
#include "win32/ctrl.h"

class CColorCheckButton : public CButton {
    DECLARE_DYNAMIC(CColorCheckButton)
public:
    // Colours from the system: button text on button face, grey text when
    // disabled.
    CColorCheckButton();
    ~CColorCheckButton() override;

    void SetTextColors(COLORREF crText, COLORREF crBack);
    void SetDisabledColors(COLORREF crText, COLORREF crBack);
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF GetBackColor() const { return m_crBack; }
    COLORREF GetDisabledTextColor() const { return m_crDisabledText; }
    COLORREF GetDisabledBackColor() const { return m_crDisabledBack; }

protected:
    // The parent's colour question reflected to the button: the text and
    // back colours (the disabled pair when disabled), a transparent
    // background and the null brush.
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_crText;
    COLORREF m_crBack;
    COLORREF m_crDisabledText;
    COLORREF m_crDisabledBack;
};
