#pragma once
// The integrated information children of the tick pane (kinds 39 and 40):
// four pane children two by two round the order book of the pane's symbol,
// with a frame round them.
//
//   position   kind 39 (CIntegratedInfoWnd)   kind 40 (CIntegratedInfoTwoWnd)
//   0 top left      mini K-line chart          left information panel
//   1 top right     asks                       asks
//   2 bottom left   bids                       bids
//   3 bottom right  intraday mini chart        right information panel
//
// In the top row the split lies half the widest best-ask text left of the
// middle and in the bottom row as far right of it, so the asks and the bids
// are wider than the windows across from them. A 20-pixel strip at the
// bottom stays empty.
#include "panes/tick/info/panechildwnd.h"

#include <array>

class CIntegratedInfoWnd : public CPaneChildWnd {
    DECLARE_DYNCREATE(CIntegratedInfoWnd)
public:
    static constexpr int kChildCount = 4;
    static constexpr int kBottomStrip = 20;

    CIntegratedInfoWnd();
    ~CIntegratedInfoWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL IsParentReady() override;
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;

    // Invalidates and at once repaints every visible child.
    void RepaintChildren();
    // The run-time class of the child at a position; null outside 0-3 (and
    // for a position without a window).
    virtual CRuntimeClass* GetChildClass(int position);

    BOOL CreateChildren();
    void ShowChildren();
    void LayoutChildren();
    void DestroyChildren();
    // The widest text of quote fields 27-31 in the digit font; 0 without a key.
    int GetSplitShift();
    CTickChildWnd* GetChildAt(int position) const;

    // The frame round `rect`: up the left side with a 2-pixel pen, along the
    // top with 1, down the right with 2, along the bottom with 1, in colour 70.
    static void DrawFrame(CDC* pDC, const RECT& rect, COLORREF color);
    // The same in colour 70 of the window's colour scheme; nothing without a
    // DC or a scheme.
    void DrawCellFrame(CDC* pDC, const RECT& rect);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    void OnMouseMove(UINT flags, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    LRESULT OnToolChanged(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    COLORREF Color(int entry);

    std::array<CTickChildWnd*, kChildCount> m_children{};
};

class CIntegratedInfoTwoWnd : public CIntegratedInfoWnd {
    DECLARE_DYNCREATE(CIntegratedInfoTwoWnd)
public:
    CRuntimeClass* GetChildClass(int position) override;
};
