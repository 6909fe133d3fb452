#pragma once
// Small controls and functions the tool bars, the main frame, the frame
// manager and the pane framework share: a combo box whose drop-down shows a
// tip for an entry too long to read, a pop-up control drawn as an image, the
// width fitting of kit combo boxes, the default interface font, the reload
// of the menu bar and whether a combo box is dropped down. (Which pane modes
// are offered is IsModeHidden of common/menu/modehidden.h.)
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "win32/tooltip.h"

class CXTPImageManagerIcon;
class CXTPMenuBar;

// The drop-down that shows the full text of an entry wider than its row as
// a tip at the row's top-left corner while the pointer is over it.
class CQVControlTipComboBoxList : public CXTPControlComboBoxList {
    DECLARE_DYNCREATE(CQVControlTipComboBoxList)
public:
    static constexpr UINT_PTR kTipTimer = 10;
    static constexpr UINT kTipTimerMs = 80;
    CQVControlTipComboBoxList() = default;
    ~CQVControlTipComboBoxList() override;
    void OnTrackMouseMove(CPoint point) override;
    void SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
    // The text the tip shows now, empty while it is hidden.
    const CString& GetTipText() const { return m_strTip; }
    BOOL IsTipShown() const { return m_bTipShown; }
    // Whether an entry's text is wider than its row less 3 pixels.
    BOOL NeedsTip(int item);
    // The height of one row (rows start one pixel below the list's top).
    int GetRowHeight() const { return ItemHeight(); }

protected:
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    BOOL EnsureTip();
    void HideTip();
    CToolTipCtrl m_tip;
    TOOLINFO m_tool{};
    CString m_strTip;
    BOOL m_bTipShown = FALSE;
    DECLARE_MESSAGE_MAP()
};

// A list-only combo box with the tip drop-down.
class CQVTipComboBox : public CXTPControlComboBox {
    DECLARE_DYNCREATE(CQVTipComboBox)
public:
    CQVTipComboBox() = default;
    CXTPControlComboBoxList* CreateComboBoxList() override { return new CQVControlTipComboBoxList; }
};

// A pop-up control drawn as an image 2 pixels from its left, centred.
class CImagePopupControl : public CXTPControlPopup {
    DECLARE_DYNCREATE(CImagePopupControl)
public:
    CImagePopupControl() = default;
    ~CImagePopupControl() override;
    // The bitmap resource as the control's image (width x height); FALSE
    // when it does not load (the earlier image is gone either way).
    BOOL SetImageFromResource(int width, int height, UINT nIDResource);
    CXTPImageManagerIcon* GetPopupImage() const { return m_pImage; }
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;

protected:
    CXTPImageManagerIcon* m_pImage = nullptr;
};

// Fits a combo box to its entries measured in the DC (from a minimum, -1
// none): 2 pixels more, plus the caption when the control shows it. Wider
// than the control: the drop-down takes that width plus the scroll thumb
// (bWiden, and the control the drop-down's width) or plus 2; otherwise the
// drop-down takes the control's width.
void FitComboWidth(CXTPControlComboBox* pCombo, CDC* pDC, BOOL bWiden, int nMinWidth);
// The bars' regular font: string 36021 at 9 points. FALSE for a null font.
BOOL CreateDefaultUIFont(CFont* pFont);
// Loads the menu bar's menu resource again and rebuilds its controls.
BOOL ReloadMenuBar(CXTPMenuBar* pMenuBar);
// TRUE when the box's drop-down is open.
BOOL IsComboDropped(CXTPControlComboBox* pCombo);
