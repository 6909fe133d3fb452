#pragma once
// The button strip above the accumulated bills-rate chart: a centred title,
// the date of the data at the right and, under them, the "tenor" heading
// followed by five radio buttons, one per rate series, that wrap into further
// rows on a narrow strip. The strip paints itself in colour entry 20 of its
// window's colour scheme and takes its fonts from its owner's settings
// record; a chosen button tells the owner the series index (0-4).
//
// Tab moves the check mark and the focus from the focused button to the
// next one (the fifth to the first) and chooses that series; a space
// presses the focused button.
#include "win32/afxwin.h"
#include "win32/ctrl.h"

class CModeData;

// What the strip asks of the window that owns it (its parent).
class CBtnWndOwner {
public:
    virtual ~CBtnWndOwner() = default;
    // The settings record whose fonts the strip uses; null when there is none.
    virtual CModeData* GetPaneModeData() = 0;
    // The user chose series `index` (0-4).
    virtual void SelectSeries(int index) = 0;
};

class CbtnWnd : public CWnd {
    DECLARE_DYNCREATE(CbtnWnd)
public:
    static constexpr UINT kControlId = 10009;
    static constexpr UINT kFirstButtonId = 11090;
    static constexpr UINT kCaptionId = 11095;
    static constexpr UINT kDateId = 11096;
    static constexpr UINT kHeadingId = 11097;
    static constexpr int kButtons = 5;
    static constexpr int kNoSelection = 5;

    CbtnWnd();
    ~CbtnWnd() override;

    // The checked button (0-4; 5 none). Set before the window is created so
    // that the right button starts checked.
    void SetSelectedIndex(int index) { m_selected = index; }
    int GetSelectedIndex() const { return m_selected; }
    // Places the labels and buttons for a strip of the given width (only
    // when `move`) and returns the rectangle the strip needs; empty when the
    // owner gives no settings record.
    CRect Layout(int left, int top, int right, int bottom, BOOL move);
    // The date label becomes its prefix followed by the text (not rewritten
    // when unchanged).
    void SetDateText(const CString& date);
    CString GetDateText() const;
    // Colour entry 20 again, after a colour-scheme change.
    void ResetBrush();
    virtual void DrawBackground(CDC* pDC);
    // Draws the strip with its children into another device context.
    void RenderTo(CDC* target);
    // Tab: the focused button's next one gets the focus and the check mark.
    void SelectNextButton();
    CButton& GetButton(int index) { return m_buttons[index]; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    void OnDestroy();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    CBtnWndOwner* GetOwnerWnd() const;

    CButton m_buttons[kButtons];
    CStatic m_heading;
    CStatic m_date;
    CStatic m_caption;
    CBrush m_brush;
    int m_selected = 0;
    DECLARE_MESSAGE_MAP()
};
