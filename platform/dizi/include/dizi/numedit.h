#pragma once
// Edits for numbers and for prices typed by hand.
//
// A CNumEdit takes only what can make a number of its kind: digits, one
// decimal point (when it has decimal places, and no more digits after it than
// those places) and a leading minus sign (when its range has negative values).
// Other characters are refused with a beep, as they are typed. When the edit
// loses the focus its value is brought into the range and written back with
// its decimal places; a text that is not a number goes back to the last value
// that was.
//
// A CFocusEdit selects its whole text whenever it gains the focus, so that a
// new value can be typed straight over the old one.
#include "win32/afxwin.h"
#include "win32/ctrl.h"

class CNumEdit : public CEdit {
    DECLARE_DYNAMIC(CNumEdit)

public:
    CNumEdit();
    ~CNumEdit() override;

    void SetRange(double minimum, double maximum);
    void GetRange(double& minimum, double& maximum) const;
    void SetDecimalPlaces(int places);
    int GetDecimalPlaces() const { return m_nDecimals; }

    // Writes the value, brought into the range, with the decimal places.
    void SetValue(double value);
    // The typed value brought into the range; the last value when the text is
    // not a number.
    double GetValue() const;
    // Reads the text as typed; FALSE when it is not a number.
    BOOL ParseValue(double& value) const;
    // Text of a value with this edit's decimal places.
    CString FormatValue(double value) const;
    // Whether a text could be a number of this edit while it is typed
    // ("", "-" and "1." included).
    bool IsAcceptable(const CString& text) const;

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

    double Clamp(double value) const;

    double m_dMin = 0;
    double m_dMax = 1e9;
    int m_nDecimals = 0;
    double m_dLast = 0;
};

class CFocusEdit : public CEdit {
    DECLARE_DYNAMIC(CFocusEdit)

public:
    CFocusEdit();
    ~CFocusEdit() override;

protected:
    void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()
};
