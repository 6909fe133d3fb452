#pragma once
// Control bars of a frame: CControlBar (a strip docked along a frame side or
// floating in a small frame of its own), CDialogBar (a bar holding the controls
// of a dialog template), CToolBar (buttons drawn from a bitmap strip, each a
// command id with its update state) and CMiniDockFrameWnd (the floating frame).
// The frame's side: CFrameWnd::EnableDocking, DockControlBar, FloatControlBar
// and ShowControlBar (win32/frame.h).
#include "win32/frame.h"

#include <climits>
#include <string>
#include <string_view>
#include <vector>

// Bar styles (the low word and bit 22 of a bar's style; the rest is the window's)
#define CBRS_FLOATING 0x0001
#define CBRS_SIZE_FIXED 0x0002
#define CBRS_SIZE_DYNAMIC 0x0004
#define CBRS_HIDE_INPLACE 0x0008
#define CBRS_TOOLTIPS 0x0010
#define CBRS_FLYBY 0x0020
#define CBRS_FLOAT_MULTI 0x0040
#define CBRS_BORDER_3D 0x0080
#define CBRS_BORDER_LEFT 0x0100
#define CBRS_BORDER_TOP 0x0200
#define CBRS_BORDER_RIGHT 0x0400
#define CBRS_BORDER_BOTTOM 0x0800
#define CBRS_BORDER_ANY 0x0F00
#define CBRS_ALIGN_LEFT 0x1000
#define CBRS_ALIGN_TOP 0x2000
#define CBRS_ALIGN_RIGHT 0x4000
#define CBRS_ALIGN_BOTTOM 0x8000
#define CBRS_ALIGN_ANY 0xF000
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_GRIPPER 0x00400000
#define CBRS_ALL 0x0040FFFF
#define CBRS_NOALIGN 0x00000000
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// Modes of CalcDynamicLayout
#define LM_STRETCH 0x01
#define LM_HORZ 0x02
#define LM_MRUWIDTH 0x04
#define LM_HORZDOCK 0x08
#define LM_VERTDOCK 0x10
#define LM_LENGTHY 0x20
#define LM_COMMIT 0x40

// Dock sites of DockControlBar (AFX_IDW_DOCKBAR_TOP is in win32/wnd.h)
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E
#define AFX_IDW_DOCKBAR_FLOAT 0xE81F

// Tool bar control styles and button styles/states
#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_SEP 0x0001
#define TBSTYLE_CHECK 0x0002
#define TBSTYLE_TOOLTIPS 0x0100
#define TBSTYLE_WRAPABLE 0x0200
#define TBSTYLE_FLAT 0x0800
#define TBSTYLE_LIST 0x1000
#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBBS_BUTTON TBSTYLE_BUTTON
#define TBBS_SEPARATOR TBSTYLE_SEP
#define TBBS_CHECKBOX TBSTYLE_CHECK
#define TBBS_CHECKED 0x00010000   // state bits, shifted into the upper word
#define TBBS_PRESSED 0x00020000
#define TBBS_DISABLED 0x00040000   // the reverse of TBSTATE_ENABLED
#define TBBS_HIDDEN 0x00080000
#define ID_SEPARATOR 0

class CDC;
class CMiniDockFrameWnd;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    // Size along a frame side: stretched to the frame's width (horizontal) or
    // height (vertical) when bStretch.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Size for a length and LM_* mode; the default answers the fixed layout
    // (stretched with LM_STRETCH, horizontal with LM_HORZ).
    virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
    // Asks the command routing of `pTarget` for the state of the bar's elements.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    virtual void DoPaint(CDC* pDC);

    DWORD GetBarStyle() const { return m_dwStyle; }
    virtual void SetBarStyle(DWORD dwStyle);
    void EnableDocking(DWORD dwDockStyle);
    BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }
    BOOL IsVisible() const;
    BOOL IsDockBar() const { return FALSE; }
    CFrameWnd* GetDockingFrame() const;
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    void SetBorders(LPCRECT lpRect) { SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }
    int GetCount() const { return 0; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    // A tool tip's text for a command id that nobody gave: the second line of
    // the command's string resource ("prompt\ntip"), empty without one.
    static CString GetCommandTip(UINT nID);

    // Dragging with the mouse (bars with docking enabled): a press on the
    // bar's own background (not on a button or control) and a move of a few
    // pixels start a drag; the drop is shown by a frame rectangle; letting go
    // with the pointer within the edge band of a side both the frame and the
    // bar allow docks the bar there, anywhere else floats it where the
    // rectangle is (Ctrl held: always floats); Escape or losing the mouse
    // cancels. A double click floats a docked bar where it is and docks a
    // floating one on the side it last had.
    // Where a drag would put the bar: an AFX_IDW_DOCKBAR_* side, or
    // AFX_IDW_DOCKBAR_FLOAT; `ptScreen` is the pointer.
    virtual UINT GetDropTarget(CPoint ptScreen, BOOL bNoDock) const;
    BOOL IsDragging() const { return m_bDragging; }

    DWORD m_dwStyle = 0;          // CBRS_* of the bar
    DWORD m_dwDockStyle = 0;      // sides it may dock on (CBRS_ALIGN_*)
    CFrameWnd* m_pDockSite = nullptr;
    CMiniDockFrameWnd* m_pMiniFrame = nullptr;  // while floating
    BOOL m_bAutoDelete = FALSE;
    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 6;
    int m_cyTopBorder = 2;
    int m_cyBottomBorder = 2;
    CSize m_sizeFloat{0, 0};      // last floating size

protected:
    // Creates the bar's window as a child of the frame with its bar style.
    BOOL CreateBarWindow(LPCSTR className, DWORD dwStyle, CWnd* pParentWnd, UINT nID, DWORD dwExStyle = 0);
    void BeginDrag(CPoint ptScreen);
    void TrackDrag(CPoint ptScreen, BOOL bNoDock);
    void EndDrag(CPoint ptScreen, BOOL bNoDock, BOOL bCancel);
    void ToggleDocking();
    void ShowDragRect(const CRect* rcScreen);   // null hides it
    BOOL m_bDragging = FALSE;
    BOOL m_bDragMoved = FALSE;
    CPoint m_ptDragStart;
    CRect m_rcDragStart;
    DWORD m_dwLastDockAlign = CBRS_ALIGN_TOP;
    HWND m_hWndDragRect = nullptr;
    // TTN_NEEDTEXT for a tool of the bar that the frame left empty.
    void FillToolTipText(NMHDR* pNMHDR);
    CString m_strTipText;   // the text last handed to a tip
    // Takes the bar's room out of a layout (WM_SIZEPARENT).
    void TakeRoom(AFX_SIZEPARENTPARAMS* layout);
    friend class CFrameWnd;
    friend class CMiniDockFrameWnd;
};

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();
    ~CDialogBar() override;
    virtual BOOL Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID);
    virtual BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    CSize m_sizeDefault{0, 0};   // the template's size in pixels

private:
    HFONT m_hBarFont = nullptr;
};

// Tool-bar resources. Each is an XML text that the resources layer hands out
// by id or name (AfxSetToolBarResourceLoader):
//
//   <toolbar width="16" height="16" bitmap="301">
//     <button id="57600"/>
//     <separator/>
//     <button id="57601" icon="202"/>
//   </toolbar>
//
// width and height are the size of one image (16 x 15 when left out). With
// `bitmap`, the images are that bitmap resource's strip, one per button in
// order. Without it, each button's image is an icon resource drawn at that
// size: its `icon`, else the icon with the button's command id (a button
// without either has no image). Ids are decimal or 0x-hex numbers.
struct AFX_TOOLBAR_RESOURCE {
    CSize sizeImage{16, 15};
    UINT nIDBitmap = 0;
    struct Item {
        UINT nID = ID_SEPARATOR;   // ID_SEPARATOR: a separator
        UINT nIDIcon = 0;
    };
    std::vector<Item> items;
};
using ToolBarResourceLoader = bool (*)(UINT id, const char* name, const char** xml, size_t* size);
void AfxSetToolBarResourceLoader(ToolBarResourceLoader loader);
// Parses a tool-bar resource; false (and a reason) for malformed text.
bool AfxParseToolBarResource(std::string_view xml, AFX_TOOLBAR_RESOURCE& out, std::string* error = nullptr);
// Finds and parses the resource by id or name (MAKEINTRESOURCE ids too).
bool AfxFindToolBarResource(LPCSTR lpszResourceName, AFX_TOOLBAR_RESOURCE& out);

struct TBBUTTON {
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    DWORD_PTR dwData;
    INT_PTR iString;
};

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);

    // Sizes of a button and of its image (the strip is cut at the image width).
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // The strip of images, left to right; the bar keeps its own copy.
    BOOL SetBitmap(HBITMAP hbmImageWell);
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    // Buttons, sizes and images from a tool-bar resource (see above); the
    // buttons are one image size plus 7 pixels each way.
    BOOL LoadToolBar(UINT nIDResource);
    BOOL LoadToolBar(LPCSTR lpszResourceName);
    // Buttons by command id; ID_SEPARATOR makes a separator. Without ids, count
    // empty buttons to be set by SetButtonInfo.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;      // TBBS_* style and state
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    int HitTest(CPoint point) const;            // button index, -1 outside any
    // With CBRS_TOOLTIPS: the button under the point is a tool whose text is
    // asked with TTN_NEEDTEXT (the frame first, else the second line of the
    // command's string resource, "prompt\ntip").
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Button {
        UINT id = 0;
        UINT style = 0;   // TBBS_* with state
        int image = -1;
    };
    CSize ButtonSize(const Button& b) const;
    void ReleaseImages();
    void SetHot(int hot);

    std::vector<Button> m_buttons;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    DWORD m_dwCtrlStyle = 0;
    HBITMAP m_hbmImages = nullptr;
    HBITMAP m_hbmDisabled = nullptr;
    int m_nPressed = -1;
    int m_nHot = -1;
    friend class CToolCmdUI;
};

// The small frame a floating bar lives in: a tool window owned by the docking
// frame, with a caption and a close box that hides the bar.
class CMiniDockFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd();
    virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle);
    // Sizes the frame to its bar's floating layout.
    void RecalcLayout(BOOL bNotify = TRUE) override;
    CControlBar* GetBar() const { return m_pBar; }

    void OnClose();
    // A size given by the user is handed to a dynamic bar as a length (the
    // width, or the height with LM_LENGTHY) and the frame takes the bar's answer.
    void OnSize(UINT nType, int cx, int cy);
    // Moved by the user (its caption dragged): with the pointer on the frame
    // and in the dock band of a side the bar may dock on (and Ctrl not held)
    // the bar docks there. Moves to where the frame placed itself are not
    // the user's and are ignored.
    void OnMove(int x, int y);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CControlBar* m_pBar = nullptr;
    CFrameWnd* m_pDockSite = nullptr;
    BOOL m_bMovingByCode = FALSE;   // set while the frame places itself
    CPoint m_ptPlaced{INT_MIN, INT_MIN};   // where the frame last placed itself (screen)

protected:
    void SizeToBar(CSize size);   // the bar at `size`, the frame around it
    DECLARE_MESSAGE_MAP()
};
