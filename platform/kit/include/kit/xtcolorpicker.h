#pragma once
// The colour picker button and its pop-up of colours.
//
// CXTColorPicker shows its colour on a button. A click asks for the pop-up
// by posting the button XTWM_COLORPICKER_DROPDOWN (a derived picker may
// answer that message with a pop-up of its own); the kit's answer opens a
// CXTColorPopup under the button. The chosen colour becomes the picker's and
// the parent gets WM_COMMAND with CPN_XT_SELENDOK (or CPN_XT_SELENDCANCEL).
#include "win32/dlg.h"

#include <vector>

// Notification codes (WM_COMMAND high word) to the picker's parent
#define CPN_XT_DROPDOWN 10026
#define CPN_XT_CLOSEUP 10027
#define CPN_XT_SELENDOK 10028
#define CPN_XT_SELENDCANCEL 10029
// Messages
#define XTWM_COLORPICKER_DROPDOWN 0x2745  // to the picker: open the pop-up
#define XTWM_COLORPOPUP_RESULT 0x2746     // pop-up to its owner: wParam CPN_XT_ code, lParam the colour
// Picker and pop-up styles
#define CPS_XT_NOFILL 0x0001           // a "no colour" choice (CLR_NONE)
#define CPS_XT_DEFAULT 0x0002          // an "automatic" choice (the default colour)
#define CPS_XT_SHOWHEXVALUE 0x0020     // the picker shows the colour's hex value
#define CPS_XT_SHOW3DSELECTION 0x0040  // the chosen cell of the pop-up is framed

class CXTColorPopup : public CWnd {
    DECLARE_DYNAMIC(CXTColorPopup)
public:
    // bAutoDelete: the pop-up deletes itself when its window goes.
    explicit CXTColorPopup(BOOL bAutoDelete = TRUE);
    ~CXTColorPopup() override;

    // Opens under (or above, near the screen's edge) rcButton (screen
    // coordinates), owned by pOwner, which gets XTWM_COLORPOPUP_RESULT. The
    // colours default to the kit's palette of 40. The pop-up holds the mouse:
    // a press outside it, Escape or the loss of the mouse end it without a
    // choice.
    BOOL Create(CRect rcButton, CWnd* pOwner, DWORD dwStyle, COLORREF clrColor, COLORREF clrDefault,
                const COLORREF* pColors = nullptr, int nColors = 0);
    int GetColorCount() const { return static_cast<int>(m_colors.size()); }
    COLORREF GetColor(int nIndex) const;
    // The cell (index) under a client point: a colour index, -2 for the
    // default or no-colour choice, -1 for none.
    int HitTest(CPoint pt) const;
    CRect GetCellRect(int nIndex) const;
    // Ends with a colour (CPN_XT_SELENDOK) or without (CPN_XT_SELENDCANCEL).
    void EndSelection(int nCode, COLORREF clr);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnCaptureChanged(CWnd* pWnd);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    std::vector<COLORREF> m_colors;
    COLORREF m_clrColor = 0;
    COLORREF m_clrDefault = 0;
    DWORD m_dwStyle = 0;
    HWND m_hOwner = nullptr;
    int m_nHot = -1;
    BOOL m_bEnded = FALSE;
    BOOL m_bAutoDelete;
};

class CXTColorPicker : public CButton {
    DECLARE_DYNAMIC(CXTColorPicker)
public:
    CXTColorPicker();
    ~CXTColorPicker() override;

    void SetColor(COLORREF clr);
    COLORREF GetColor() const { return m_clrColor; }
    void SetDefaultColor(COLORREF clr) { m_clrDefault = clr; }
    COLORREF GetDefaultColor() const { return m_clrDefault; }
    // CPS_XT_* styles: add and remove.
    void ModifyCPStyle(DWORD dwRemove, DWORD dwAdd);
    DWORD GetCPStyle() const { return m_dwPopup; }
    // The colours the pop-up offers (empty: the kit's palette).
    void SetColors(const COLORREF* pColors, int nCount);
    BOOL IsPopupOpen() const;
    void ShowPopupWindow();

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    BOOL OnClicked();
    LRESULT OnDropDown(WPARAM, LPARAM);
    LRESULT OnPopupResult(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_clrColor = 0;
    COLORREF m_clrDefault = 0;
    DWORD m_dwPopup = 0;
    std::vector<COLORREF> m_colors;
    HWND m_hPopup = nullptr;
};

// Dialog data exchange of a colour picker's colour.
void DDX_XTColorPicker(CDataExchange* pDX, int nIDC, COLORREF& value);
