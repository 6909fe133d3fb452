#pragma once
// Mode tool strips: a one-row modeless child dialog per pane mode that holds
// its own copy of the mode's settings record, shows the most-used settings
// of the mode, writes the user's choices into the copy and tells its parent
// (message 2024) that the copy changed. The corner button at the bottom
// right sends command 6137 to the parent.
//
// A host creates a strip from GetModeToolClass, calls CreateDlg with the
// parent, SetModeData with the pane's record, and reads the edited copy
// through GetModeData when message 2024 arrives. Enter and Escape never
// close a strip.
//
// CBaseModeToolDlg is the base of the family and the strip of the modes
// without a record class of their own. CModeToolLabel is the strips' label,
// CDropMenuButton their drop-down menu button. The strips live with their
// modes' records: pages registers its own (RegisterPagesModes,
// modeclasstable.h), the families theirs with their pane modes.
#include "kit/xtbutton.h"
#include "kit/xtresize.h"
#include "pages/modes/modedata.h"
#include "win32/afxwin.h"
#include "win32/ctrl.h"
#include "win32/gdi.h"
#include "win32/menu.h"

#include <memory>

class CQVTwoStateBtn;

inline constexpr UINT WM_MODETOOL_CHANGED = 2024;
inline constexpr UINT kCmdModeToolCorner = 6137;

// The strip class of a mode number (0 to 17); null outside and for a mode
// whose strip nobody registered.
CRuntimeClass* GetModeToolClass(int mode);
// Makes `stripClass` (a CBaseModeToolDlg subclass with DECLARE_DYNCREATE) the
// strip of `mode`; FALSE, nothing changed, for a mode outside 0..17, a null
// class or a mode that has its strip already.
BOOL RegisterModeToolClass(int mode, CRuntimeClass* stripClass);

class CBaseModeToolDlg : public CXTResizeDialog {
    DECLARE_DYNCREATE(CBaseModeToolDlg)
public:
    static constexpr UINT kTemplate = 25200;
    static constexpr UINT kCornerButton = 746;
    static constexpr UINT kCornerBitmap = 92;

    explicit CBaseModeToolDlg(CWnd* parent = nullptr);
    CBaseModeToolDlg(UINT templateId, CWnd* parent = nullptr);
    ~CBaseModeToolDlg() override;

    virtual BOOL CreateDlg(CWnd* parent);
    virtual void SetModeData(CObject* data);
    virtual CModeData* GetModeData();
    virtual void PrintToDC(CDC* dc, int scale);
    virtual void InitControls();
    virtual void OnLayout(int cx, int cy);

    void SetBackColor(COLORREF colour);
    void SetTextColor(COLORREF colour) { m_textColor = colour; }
    COLORREF GetBackColor() const { return m_backColor; }
    COLORREF GetTextColor() const { return m_textColor; }
    CQVTwoStateBtn* GetCornerButton() const { return m_pCorner.get(); }
    // The print flag of the active view of the window's main frame: 1 while
    // it shows a print preview, else 0 (also without a frame or a view).
    static int GetPrintFlag(CWnd* wnd);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    // Message 2024 to the parent: the settings copy changed.
    void NotifySettingsChanged();
    // Creates the window from `templateId` after attaching the brush.
    BOOL CreateFrom(UINT templateId, CWnd* parent);
    // Paints the strip with its controls into a DC (printing, pictures):
    // through the strip class's memory context (a screen-like bitmap unless
    // the page view previews), WM_PRINT of the client area, children and
    // owned windows, then copied into `dc` (one block copy while the view
    // previews, 50-pixel tiles otherwise). Straight into `dc` when no memory
    // context can be had.
    void PrintStrip(CDC* dc);

    void OnSize(UINT type, int cx, int cy);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT ctlColor);
    void OnCornerButton();
    DECLARE_MESSAGE_MAP()

    CModeData m_modeData;
    std::unique_ptr<CQVTwoStateBtn> m_pCorner;
    COLORREF m_backColor = RGB(0, 0, 0);
    COLORREF m_textColor = RGB(255, 255, 255);
    CBrush m_backBrush;

private:
    void SetUpCornerBitmap();
};

// The strip label: a static text with a font of its own, built when the
// control is attached from the control's font with the style bits set and
// cleared and a LOGFONT height of 15. Reflected WM_CTLCOLOR draws it in
// button colours; inside a strip the strip's own colour handler answers
// first, so the label shows the strip's colours.
class CModeToolLabel : public CStatic {
    DECLARE_DYNAMIC(CModeToolLabel)
public:
    enum : int { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

    void PreSubclassWindow() override;
    HBRUSH CtlColor(CDC* pDC, UINT ctlColor);
    CFont* GetOwnFont() { return m_font.GetSafeHandle() ? &m_font : nullptr; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    CFont m_font;
    int m_styleSet = 0;
    int m_styleClear = 0;
    int m_height = 15;
    COLORREF m_textColor = ::GetSysColor(COLOR_BTNTEXT);
    COLORREF m_backColor = ::GetSysColor(COLOR_BTNFACE);
    COLORREF m_disabledTextColor = ::GetSysColor(COLOR_GRAYTEXT);
    COLORREF m_disabledBackColor = ::GetSysColor(COLOR_BTNFACE);
};

// A button with a pop-up menu and a small downward arrow at its right.
class CDropMenuButton : public CXTButton {
    DECLARE_DYNAMIC(CDropMenuButton)
public:
    CDropMenuButton();
    ~CDropMenuButton() override;

    CMenu& GetMenu() { return m_menu; }
    // Deletes every item of the menu.
    void ResetMenu();
    // Shows the menu under the button; the id chosen, 0 for none.
    UINT ShowMenu(CWnd* owner);
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    // The gap between the button's edge and its content.
    static constexpr int kBorderGap = 3;
    static constexpr int kArrowWidth = 10;

private:
    CMenu m_menu;
};
