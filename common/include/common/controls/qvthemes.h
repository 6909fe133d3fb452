#pragma once
// The program's looks on the kit: the main frames' ribbon theme, the
// vertical tab look shared by the process and the docking-pane theme of the
// trade panes.
#include "kit/xtpdocking.h"
#include "kit/xtptabcontrol.h"
#include "kit/xtptheme.h"

// The main frames' ribbon theme. A button on a tool bar that shows its icon
// alone draws the icon centred across, one pixel below the top, at the bar's
// icon size, and measures the icon size plus 2 each way; a button with a
// caption (style 1 or 3) draws its caption and measures the larger of the
// bar's button size and the caption plus 4 across and 6 down. Pop-up, split
// and combo controls, and every other control, draw as the kit draws them.
class CQVMainFrameTheme : public CXTPRibbonTheme {
public:
    CSize DrawControlToolBarParent(CDC* pDC, CXTPControl* pControl, BOOL bDraw) override;
    // The name of a context-tab colour: 1 "BLUE", 2 "YELLOW", 3 "GREEN",
    // 4 "RED", 5 "PURPLE", 6 "CYAN", 7 "ORANGE"; empty for any other.
    static CString ContextColorName(int nColor);

    // ---- context tabs: a ribbon tab that is selected or has a context
    // colour draws the context-tab image "CONTEXTTAB" + the name of colour
    // 1 (always "CONTEXTTABBLUE"), stretched over the tab with 5-pixel
    // margins: part 4 when the tab has a colour or is selected and pressed,
    // else part 3. A tab with a context-group edge flag draws the image
    // "CONTEXTTABSEPARATOR" as a 1-pixel line on its left edge, and on its
    // right edge too unless the next visible tab exists and has neither flag.
    static CString ContextTabImageName();
    static int ContextTabImagePart(BOOL hasColor, BOOL selected, BOOL pressed);
    // Which edges get the separator: bit 1 left, bit 2 right.
    static int ContextTabSeparatorEdges(CXTPTabManager* pManager, CXTPRibbonTab* pTab);
    // Draws the tab's context image and separators; FALSE (nothing drawn)
    // for a tab that is neither selected nor coloured and has no edge flag.
    static BOOL DrawContextTab(CDC* pDC, CXTPTabManager* pManager, CXTPRibbonTab* pTab);
};

// The tab look of the main frames' screen tabs: ribbon tabs draw as context
// tabs (CQVMainFrameTheme) with their caption on top; other tabs as the kit
// draws them.
class CQVContextTabPaintManager : public CXTPTabPaintManager {
public:
    void DrawTabItem(CDC* pDC, CXTPTabManager* pManager, CXTPTabManagerItem* pItem) override;
};

// The tab look with the program's vertical font: one instance for the process
// (made on first use, gone at exit). Its metrics take the kit's regular font
// for the tabs and build the vertical font from it with the face "@" + the
// face, orientation 900, escapement 2700 and height -12, and a bold copy.
class CQVVerticalTabPaintManager : public CXTPTabPaintManager {
public:
    // The process's instance; a holder takes a reference (InternalAddRef).
    static CQVVerticalTabPaintManager* Instance();
    void RefreshMetrics() override;
    CFont* GetVerticalBoldFont() { return &m_fntVerticalBold; }
    // The vertical font of a font: "@<face>", orientation 900, escapement
    // 2700, height -12 (bold: weight 700).
    static LOGFONT MakeVerticalFont(const LOGFONT& base, BOOL bold);

private:
    CFont m_fntVerticalBold;
};

// The docking-pane theme of the trade panes: the Office 2003 look with the
// vertical tab look attached, flat tabs (appearance 6) in the Office 2007
// colours (32) sized to fit (layout 1), the vertical font and captions 18
// pixels high. The caption button of command 6620 (the service's home page)
// draws on a rounded square of the button size (pressed: kit colour 141, else
// 140; hot: 138, else 137; framed in colour 43) two arrow marks.
class CQVDockingPaneTheme : public CXTPDockingPaneOffice2003Theme {
public:
    static constexpr UINT kCmdServicePage = 6620;
    static constexpr int kCaptionHeight = 18;
    CQVDockingPaneTheme();
    void RefreshMetrics() override;
    void DrawCaptionButton(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, COLORREF clrButton) override;
    // The square behind the home-page button: of the button size, centred.
    CRect HomeButtonFace(const CRect& rcButton) const;
};
