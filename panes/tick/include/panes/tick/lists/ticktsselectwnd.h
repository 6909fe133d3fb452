#pragma once
// A selector strip for a time-and-sales list: two groups of radio buttons,
// each behind a caption, flowed over as many rows as the width needs.
// Choosing a button posts its index in the group to the notification
// window: 0x800 for the first group (0-5), 0x801 for the second (0-2),
// lParam 0. The bills time-and-sales module places one above its list, which
// reloads on 0x800 and takes the index of 0x801 as its side filter.
//
// Controls: first caption 1151 (string 60150), buttons 1101-1106 (strings
// 60151-60156); second caption 1152 (string 60157), buttons 1107-1109
// (strings 60158-60160). The fonts come from the parent pane's settings
// record (the text font; texts are measured one size larger); the colours
// from the colour scheme (20 the background, 21 the caption text).
#include "win32/afxwin.h"
#include "win32/ctrl.h"

#include <array>
#include <vector>

class CFontRef;

class CTickChartTSSelectWnd : public CWnd {
    DECLARE_DYNCREATE(CTickChartTSSelectWnd)
public:
    static constexpr UINT kMsgFirstGroup = 0x800;
    static constexpr UINT kMsgSecondGroup = 0x801;
    static constexpr UINT kFirstCaptionId = 1151;
    static constexpr UINT kSecondCaptionId = 1152;
    static constexpr UINT kFirstButtonId = 1101;   // .. 1106
    static constexpr UINT kSecondButtonId = 1107;  // .. 1109
    static constexpr int kFirstCount = 6;
    static constexpr int kSecondCount = 3;
    static constexpr int kControlCount = 2 + kFirstCount + kSecondCount;
    static constexpr int kMargin = 6;
    static constexpr int kSpacing = 4;
    static constexpr int kGroupSpacing = 2;
    static constexpr int kMinHeight = 12;

    CTickChartTSSelectWnd();
    ~CTickChartTSSelectWnd() override;

    // The window the choices are posted to; 1.
    BOOL SetNotifyWnd(HWND wnd);
    HWND GetNotifyWnd() const { return m_hNotify; }
    int GetFirstSelection() const { return m_nFirst; }
    int GetSecondSelection() const { return m_nSecond; }
    // Checks the button of a stored choice (group 0 or 1) without posting;
    // FALSE for an index outside the group.
    BOOL SetSelection(int group, int index);
    // The text of control `i` in creation order (caption, its buttons,
    // caption, its buttons).
    const char* GetText(int i) const { return i >= 0 && i < kControlCount ? m_texts[static_cast<size_t>(i)] : ""; }
    CWnd* GetControl(int i);

    // The flow of the controls: each element's width, a row for each, and
    // the number of rows, for the inner width (client less the margins).
    // `groupStart` is the index of the first element of the second group.
    struct Flow {
        std::vector<int> row;
        std::vector<int> left;
        int rows = 0;
    };
    static Flow FlowElements(const std::vector<int>& widths, int innerWidth, int groupStart);
    // The height the strip wants at a width (its rows at the measured text
    // height, with the margins); 0 without a settings record.
    int GetWantedHeight(int width);

    // ---- own virtual operations ----
    // The shared memory DC of that size (null when none can be had).
    virtual CDC* GetMemDC(int width, int height, BOOL flag);
    // Fills the client area with the background and has the controls
    // redrawn.
    virtual void DrawStrip(CDC* pDC);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    HBRUSH OnCtlColor(CDC* pDC, CWnd* wnd, UINT ctlColor);
    void OnDestroy();
    void OnFirstGroup(UINT id);
    void OnSecondGroup(UINT id);

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The text font (or the one a size larger) of the parent pane's settings
    // record; null without one.
    CFontRef* GetParentFont(BOOL larger) const;
    COLORREF SchemeColor(int entry, COLORREF fallback);
    // Widths of the eleven elements and the text height, in the larger text
    // font on the parent's DC; FALSE without a settings record.
    BOOL MeasureElements(std::vector<int>& widths, int& textHeight);
    void Layout(int cx, int cy);

    std::array<char[64], kControlCount> m_texts{};
    CStatic m_firstCaption;
    CStatic m_secondCaption;
    std::array<CButton, kFirstCount> m_firstButtons;
    std::array<CButton, kSecondCount> m_secondButtons;
    HWND m_hNotify = nullptr;
    int m_nFirst = 0;
    int m_nSecond = 0;
};
