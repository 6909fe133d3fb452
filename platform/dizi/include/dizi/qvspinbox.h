#pragma once
// Numeric edits with spin arrows.
//
// A CQVSpinBox holds an integer scaled by its decimal places (0.02 with two
// decimals is 2) and shows it as a decimal text. Only digits, one decimal
// point (when it has decimals) and a leading minus sign (when its range
// allows negative values) can be typed; any other character is refused and
// the text stays as it was. The Up and Down keys, Page Up and Page Down (ten
// steps), the mouse wheel and the arrows beside it step the value within the
// range and tell the parent EN_CHANGE as typing does.
//
// DDX_SpinBox moves the value between the control and an int;
// DDV_MinMaxSpinBox refuses a value outside the range when saving with a
// message box and fails the exchange on that control.
#include "win32/afxwin.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"

class CQVSpinArrows;

class CQVSpinBox : public CEdit {
    DECLARE_DYNAMIC(CQVSpinBox)

public:
    CQVSpinBox();
    ~CQVSpinBox() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Puts the arrows beside the edit (once; after creation or subclassing).
    BOOL EnsureArrows();

    void SetRange(int minimum, int maximum);
    void GetRange(int& minimum, int& maximum, int& decimals) const;
    void SetDP(int decimals);
    int GetDP() const { return m_nDP; }
    // 10 to the power of the decimal count (of the control's when negative).
    int GetDpBase(int decimals = -1) const;
    // Typed values outside the range are brought into it when the value is
    // read and when the edit loses the focus.
    void SetUseInnerMinMax(BOOL use) { m_bInnerMinMax = use; }
    // Show every decimal place ("1.50"), or drop trailing zeros ("1.5").
    void SetUsePrecision(BOOL use);

    void SetValue(int value);
    // The typed value (clamped with SetUseInnerMinMax); the minimum when the
    // text is not a number.
    int GetValue() const;
    // Reads the text; FALSE when it is not a number of this control.
    BOOL ParseValue(int& value) const;
    // Steps by `count` steps (negative: down), within the range.
    void Step(int count);
    virtual int GetStep() const { return 1; }

    // Text of a scaled value with this control's decimals.
    CString FormatValue(int value) const;

protected:
    BOOL OnTextChange();
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnKillFocus(CWnd* newWnd);
    UINT OnGetDlgCode();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    bool IsAcceptable(const char* text) const;
    void SetTextQuietly(const CString& text);

    int m_nMin = 0;
    int m_nMax = 100;
    int m_nDP = 0;
    BOOL m_bInnerMinMax = FALSE;
    BOOL m_bPrecision = TRUE;
    CString m_strLastGood;
    bool m_bSetting = false;
    CQVSpinArrows* m_pArrows = nullptr;
};

class CDeltaSpinBox : public CQVSpinBox {
    DECLARE_DYNAMIC(CDeltaSpinBox)

public:
    // Each step moves the value by `delta` (scaled units, at least 1).
    void SetDelta(int delta) { m_nDelta = delta < 1 ? 1 : delta; }
    int GetDelta() const { return m_nDelta; }
    int GetStep() const override { return m_nDelta; }

private:
    int m_nDelta = 1;
};

void DDX_SpinBox(CDataExchange* pDX, int nIDC, CQVSpinBox& spin, int minimum, int maximum, int decimals, int& value);
void DDV_MinMaxSpinBox(CDataExchange* pDX, int nIDC, CQVSpinBox& spin, int minimum, int maximum, int decimals,
                       int& value);
void DDX_DeltaSpinBox(CDataExchange* pDX, int nIDC, CDeltaSpinBox& spin, int minimum, int maximum, int decimals,
                      int& value);
void DDV_MinMaxDeltaSpinBox(CDataExchange* pDX, int nIDC, CDeltaSpinBox& spin, int minimum, int maximum,
                            int decimals, int& value);
