#pragma once
// A self-drawn progress bar that can also show "busy".
//
// In busy mode (SetMode(kBusy)) a block of SetRange pixels runs through the
// bar on the window timer: busy type kBusyWrap runs it from left to right
// again and again, kBusyBounce runs it back and forth. The block's left edge
// travels from `from` to `to` percent of the block length beyond the bar's
// ends (SetBusySettings; -100 and 100: the block comes in from out of sight
// and leaves out of sight; 0 and 0: it stays inside the bar). Busy fill 1
// shades the block from the background into its colour at both ends; 0 fills
// it plainly. The step per tick is the constructor's.
//
// In progress mode (kProgress) the bar fills to SetPos within 0..SetRange and
// shows the percentage. Start and End run and stop the busy block; Recalc
// takes the bar's present size (sizing does it too). The bar takes no input.
#include "win32/afxwin.h"

class CProgressCtrlEx : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrlEx)

public:
    enum Mode { kProgress = 0, kBusy = 1 };
    enum BusyType { kBusyBounce = 1, kBusyWrap = 2 };
    static constexpr UINT_PTR kTimer = 1;

    // `step`: pixels the busy block moves per tick; `position`: its first
    // place (pixels from the start of its travel).
    explicit CProgressCtrlEx(int step = 10, int position = 0);
    ~CProgressCtrlEx() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Busy: the block length in pixels; progress: the end of the range.
    void SetRange(int range);
    int GetRange() const { return m_nRange; }
    // Block (or filled part), background, frame and text colours.
    void SetColors(COLORREF block, COLORREF back, COLORREF frame, COLORREF text);
    void SetMode(int mode);
    int GetMode() const { return m_nMode; }
    void SetBusyType(int type);
    void SetBusyFill(int fill);
    // Timer interval (ms), block length (pixels) and the travel (see above).
    void SetBusySettings(int interval, int length, int from, int to);
    void Recalc();
    void Start();
    void End();
    BOOL IsRunning() const { return m_bRunning; }

    int SetPos(int pos);
    int GetPos() const { return m_nPos; }
    // The busy block's left edge in client coordinates.
    int GetBlockLeft() const { return m_nTravelStart + m_nOffset; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void Draw(CDC* dc, const CRect& client);
    void Advance();

private:
    int m_nStep;
    int m_nOffset;  // block position along its travel
    int m_nFirst;   // where the block starts
    int m_nDirection = 1;
    int m_nRange = 100;
    int m_nPos = 0;
    int m_nMode = kProgress;
    int m_nBusyType = kBusyWrap;
    int m_nBusyFill = 0;
    int m_nInterval = 30;
    int m_nFrom = -100, m_nTo = 100;
    int m_nTravelStart = 0, m_nTravelLength = 0;
    COLORREF m_crBlock, m_crBack, m_crFrame, m_crText;
    BOOL m_bRunning = FALSE;
};
