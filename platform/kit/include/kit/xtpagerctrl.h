#pragma once
// CXTPagerCtrl: a pager holding one child window that may be taller (or
// wider) than the pager. The child is sized to the content size the parent
// gives on PGN_CALCSIZE; when that is larger than the pager, arrow buttons at
// both ends scroll it, each step announced with PGN_SCROLL (the parent may
// change the step). Notices of the child are passed on to the pager's parent.
#include "win32/commctrl.h"
#include "win32/wnd.h"

#ifndef PGM_FIRST
#define PGM_FIRST 0x1400
#define PGM_SETCHILD (PGM_FIRST + 1)
#define PGM_RECALCSIZE (PGM_FIRST + 2)
#define PGM_SETBKCOLOR (PGM_FIRST + 4)
#define PGM_GETBKCOLOR (PGM_FIRST + 5)
#define PGM_SETBORDER (PGM_FIRST + 6)
#define PGM_GETBORDER (PGM_FIRST + 7)
#define PGM_SETPOS (PGM_FIRST + 8)
#define PGM_GETPOS (PGM_FIRST + 9)
#define PGM_SETBUTTONSIZE (PGM_FIRST + 10)
#define PGM_GETBUTTONSIZE (PGM_FIRST + 11)
#endif
#ifndef PGN_FIRST
#define PGN_FIRST (0U - 900U)
#define PGN_SCROLL (PGN_FIRST - 1)
#define PGN_CALCSIZE (PGN_FIRST - 2)
#define PGS_VERT 0x0000
#define PGS_HORZ 0x0001
#define PGF_CALCWIDTH 1
#define PGF_CALCHEIGHT 2
#define PGF_SCROLLUP 1
#define PGF_SCROLLDOWN 2
#define PGF_SCROLLLEFT 4
#define PGF_SCROLLRIGHT 8

struct NMPGCALCSIZE {
    NMHDR hdr;
    DWORD dwFlag;  // PGF_CALCWIDTH or PGF_CALCHEIGHT: the size asked for
    int iWidth;
    int iHeight;
};
using LPNMPGCALCSIZE = NMPGCALCSIZE*;

struct NMPGSCROLL {
    NMHDR hdr;
    WORD fwKeys;
    RECT rcParent;  // the pager's client rectangle
    int iDir;       // PGF_SCROLL*
    int iXpos;      // the position before the step
    int iYpos;
    int iScroll;    // the step in pixels; the parent may change it
};
using LPNMPGSCROLL = NMPGSCROLL*;
#endif

#include <memory>

class CXTPagerCtrl : public CWnd {
    DECLARE_DYNAMIC(CXTPagerCtrl)
public:
    CXTPagerCtrl();
    ~CXTPagerCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetChild(HWND hwndChild) { SendMessage(PGM_SETCHILD, 0, reinterpret_cast<LPARAM>(hwndChild)); }
    void RecalcSize() { SendMessage(PGM_RECALCSIZE); }
    int SetBorder(int iBorder) { return static_cast<int>(SendMessage(PGM_SETBORDER, 0, iBorder)); }
    int GetBorder() const { return static_cast<int>(SendMessage(PGM_GETBORDER)); }
    int SetButtonSize(int iButtonSize) { return static_cast<int>(SendMessage(PGM_SETBUTTONSIZE, 0, iButtonSize)); }
    int GetButtonSize() const { return static_cast<int>(SendMessage(PGM_GETBUTTONSIZE)); }
    void SetPos(int iPos) { SendMessage(PGM_SETPOS, 0, iPos); }
    int GetPos() const { return static_cast<int>(SendMessage(PGM_GETPOS)); }
    COLORREF SetBkColor(COLORREF clr) { return static_cast<COLORREF>(SendMessage(PGM_SETBKCOLOR, 0, static_cast<LPARAM>(clr))); }

    // The content size last given by the parent (in the scroll direction).
    int GetContentSize() const { return m_content; }
    // The largest position (0 when everything fits).
    int GetMaxPos() const;

protected:
    LRESULT OnSetChild(WPARAM, LPARAM);
    LRESULT OnRecalcSize(WPARAM, LPARAM);
    LRESULT OnSetBorder(WPARAM, LPARAM);
    LRESULT OnGetBorder(WPARAM, LPARAM);
    LRESULT OnSetPos(WPARAM, LPARAM);
    LRESULT OnGetPos(WPARAM, LPARAM);
    LRESULT OnSetButtonSize(WPARAM, LPARAM);
    LRESULT OnGetButtonSize(WPARAM, LPARAM);
    LRESULT OnSetBkColor(WPARAM, LPARAM);
    LRESULT OnGetBkColor(WPARAM, LPARAM);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

private:
    class CArrow;
    friend class CArrow;
    bool Vertical() const;
    void PaintArrow(CDC* pDC, const CRect& rect, bool back);
    int Extent() const;  // the client length in the scroll direction
    void Layout();
    void PlaceArrows();
    void Step(int dir);

    HWND m_child = nullptr;
    int m_border = 0;
    int m_button = 12;
    int m_pos = 0;
    int m_content = 0;
    COLORREF m_back;
    // The buttons are child windows over the child, so they take the mouse.
    std::unique_ptr<CArrow> m_arrows[2];
};
