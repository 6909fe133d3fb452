#pragma once
// Tool tips of the kit's windows (command bars, status bar, tab controls).
//
// A window that shows tips forwards its mouse messages to its context
// (FilterToolTipMessage); the context asks the window which tool is under the
// mouse (OnToolHitTest filling a TOOLINFO) and, after the initial delay, shows
// a tip window with the tool's title and text near the pointer. Leaving the
// tool, clicking or a key hides it.
#include "win32/commctrl.h"
#include "win32/cstring.h"
#include "win32/gdi.h"
#include "win32/msgmap.h"

#include <memory>

class CWnd;
class CXTPImageManager;

enum XTPToolTipStyle {
    xtpToolTipStandard = 0,
    xtpToolTipBalloon = 1,
    xtpToolTipOffice = 2,
    xtpToolTipRTF = 3,
    xtpToolTipLuna = 4,
    xtpToolTipOffice2007 = 5,
    xtpToolTipMarkup = 6,
    xtpToolTipResource = 7,
};

class CXTPToolTipContext : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPToolTipContext)
public:
    CXTPToolTipContext();
    ~CXTPToolTipContext() override;

    void SetStyle(XTPToolTipStyle style) { m_style = style; }
    XTPToolTipStyle GetStyle() const { return m_style; }
    // Shows a bold title line (the tool's caption) above the description.
    void ShowTitleAndDescription(BOOL bShowTitleAndDescription = TRUE, int nIcon = 0) {
        m_bShowTitleAndDescription = bShowTitleAndDescription;
        m_nTitleIcon = nIcon;
    }
    BOOL IsShowTitleAndDescription() const { return m_bShowTitleAndDescription; }
    void ShowImage(BOOL bShowImage, int nImageBase = 0) {
        m_bShowImage = bShowImage;
        m_nImageBase = nImageBase;
    }
    void SetMargin(const CRect& rcMargin) { m_rcMargin = rcMargin; }
    CRect GetMargin() const { return m_rcMargin; }
    void SetMaxTipWidth(int nWidth) { m_nMaxTipWidth = nWidth; }
    int GetMaxTipWidth() const { return m_nMaxTipWidth; }
    // The font of the tips (copied).
    void SetFont(CFont* pFont);
    CFont* GetFont();
    // TTDT_INITIAL (3), TTDT_AUTOPOP (2) or TTDT_RESHOW (1), in milliseconds.
    void SetDelayTime(DWORD dwDuration, int nTime);
    void ShowToolTipAlways(BOOL bShowAlways = TRUE) { m_bShowAlways = bShowAlways; }
    void EnableToolTips(BOOL bEnable) { m_bEnabled = bEnable; }
    BOOL IsEnabled() const { return m_bEnabled; }

    // The host forwards its mouse and key messages here.
    void FilterToolTipMessage(CWnd* pWndHost, UINT message, WPARAM wParam, LPARAM lParam);
    // Shows a tip at once at a screen point (empty text hides).
    void ShowTip(CWnd* pWndHost, CPoint ptScreen, LPCSTR lpszTitle, LPCSTR lpszText);
    void CancelToolTips();
    BOOL IsVisible() const;
    // What the tip shows now (empty when hidden).
    CString GetVisibleTitle() const;
    CString GetVisibleText() const;

    // Fills a tool record for a hit test answer; the text is copied (the
    // context frees it).
    static void FillInToolInfo(TOOLINFO* pTI, HWND hWnd, const CRect& rect, INT_PTR nHit, const CString& strTip,
                               const CString& strTitle = CString(), const CString& strDescription = CString(),
                               CXTPImageManager* pImageManager = nullptr);

    struct Impl;

private:
    std::unique_ptr<Impl> m_pImpl;
    XTPToolTipStyle m_style = xtpToolTipStandard;
    BOOL m_bShowTitleAndDescription = FALSE;
    int m_nTitleIcon = 0;
    BOOL m_bShowImage = FALSE;
    int m_nImageBase = 0;
    CRect m_rcMargin = CRect(2, 2, 2, 2);
    int m_nMaxTipWidth = 300;
    BOOL m_bShowAlways = FALSE;
    BOOL m_bEnabled = TRUE;
    DWORD m_nInitialDelay = 500;
    DWORD m_nAutoPop = 6000;
    CFont m_font;
    friend struct Impl;
};

#ifndef TTDT_AUTOMATIC
#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3
#endif
