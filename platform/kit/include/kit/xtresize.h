#pragma once
// Resizable windows: CXTResize keeps the children of a window anchored as the
// window changes size; CXTResizeDialog is a dialog that does so on its own.
//
// An anchor is a pair of factors per corner: when the client area grows by
// (dx, dy), a control's left edge moves by dx * left, its top by dy * top, its
// right by dx * right and its bottom by dy * bottom. So (0,0)-(0,0) keeps a
// control where it is, (1,1)-(1,1) keeps its distance to the bottom-right
// corner, (0,0)-(1,1) stretches it both ways, (0,0)-(1,0) stretches it to the
// right only. Sizes are taken from where the control stands when it is
// registered, relative to the size the window had when Init ran.
#include "win32/dlg.h"

#include <vector>

using XT_RESIZE = float;

struct XT_RESIZEPOINT {
    XT_RESIZE x;
    XT_RESIZE y;
    constexpr XT_RESIZEPOINT(XT_RESIZE cx = 0, XT_RESIZE cy = 0) : x(cx), y(cy) {}
};

struct XT_RESIZERECT {
    XT_RESIZE left;
    XT_RESIZE top;
    XT_RESIZE right;
    XT_RESIZE bottom;
    constexpr XT_RESIZERECT(XT_RESIZE l = 0, XT_RESIZE t = 0, XT_RESIZE r = 0, XT_RESIZE b = 0)
        : left(l), top(t), right(r), bottom(b) {}
    constexpr XT_RESIZERECT(const XT_RESIZEPOINT& tl, const XT_RESIZEPOINT& br)
        : left(tl.x), top(tl.y), right(br.x), bottom(br.y) {}
};

// One line of a table of anchors: control id, top-left and bottom-right.
struct XT_SIZING {
    UINT id;
    XT_RESIZEPOINT tl;
    XT_RESIZEPOINT br;
};

constexpr XT_RESIZEPOINT SZ_TOP_LEFT(0, 0);
constexpr XT_RESIZEPOINT SZ_TOP_CENTER(0.5f, 0);
constexpr XT_RESIZEPOINT SZ_TOP_RIGHT(1, 0);
constexpr XT_RESIZEPOINT SZ_MIDDLE_LEFT(0, 0.5f);
constexpr XT_RESIZEPOINT SZ_MIDDLE_CENTER(0.5f, 0.5f);
constexpr XT_RESIZEPOINT SZ_MIDDLE_RIGHT(1, 0.5f);
constexpr XT_RESIZEPOINT SZ_BOTTOM_LEFT(0, 1);
constexpr XT_RESIZEPOINT SZ_BOTTOM_CENTER(0.5f, 1);
constexpr XT_RESIZEPOINT SZ_BOTTOM_RIGHT(1, 1);

// Flags of CXTResize
enum XTResizeFlags : UINT {
    xtResizeNoSizeIcon = 0x01,    // no size grip in the bottom-right corner
    xtResizeNoHorizontal = 0x02,  // the width stays
    xtResizeNoVertical = 0x04,    // the height stays
    xtResizeNoMinsize = 0x08,     // may become smaller than at Init
    xtResizeNoClipChildren = 0x10,
    xtResizeNoTransparentGroup = 0x20,
};

class CXTResize {
public:
    CXTResize(CWnd* pWnd, UINT nFlags = 0);
    virtual ~CXTResize();
    CXTResize(const CXTResize&) = delete;
    CXTResize& operator=(const CXTResize&) = delete;

    // Anchors a child by id, window or handle; FALSE when there is no such
    // child. Registering a child again replaces its anchor.
    BOOL SetResize(UINT nID, const XT_RESIZEPOINT& rpTopLeft, const XT_RESIZEPOINT& rpBottomRight);
    BOOL SetResize(UINT nID, XT_RESIZE left, XT_RESIZE top, XT_RESIZE right, XT_RESIZE bottom);
    BOOL SetResize(CWnd* pWnd, const XT_RESIZEPOINT& rpTopLeft, const XT_RESIZEPOINT& rpBottomRight);
    BOOL SetResize(HWND hWnd, const XT_RESIZERECT& rrcSizing);
    // A table of anchors; FALSE when any id is missing (the others are set).
    BOOL SetResize(const XT_SIZING* arr, int nCount);
    BOOL RemoveResize(UINT nID);
    void RemoveAllControls();
    // Takes the child's present rectangle as its place at the present size
    // (after the program moved it).
    BOOL UpdateControlRect(HWND hWnd);

    void SetMinSize(CSize sz) { m_szMin = sz; }
    void SetMaxSize(CSize sz) { m_szMax = sz; }
    CSize GetMinSize() const { return m_szMin; }
    void SetFlag(UINT nFlag) { m_nFlags |= nFlag; }
    void RemoveFlag(UINT nFlag) { m_nFlags &= ~nFlag; }
    BOOL HasFlag(UINT nFlag) const { return (m_nFlags & nFlag) != 0; }

    // Remembers the window's present client size as the reference, and its
    // window size as the minimum (unless xtResizeNoMinsize).
    virtual void Init();
    // Moves the anchored children for the present client size.
    virtual void Size();
    // Applies the minimum and maximum sizes (WM_GETMINMAXINFO).
    void GetMinMaxInfo(MINMAXINFO* pMMI) const;
    // The size grip's rectangle in client coordinates (empty without one).
    CRect GetGripRect() const;
    void DrawGrip(CDC* pDC) const;

protected:
    struct Item {
        HWND hWnd;
        XT_RESIZERECT anchor;
        CRect rcInit;  // the rectangle at the reference size (parent client coordinates)
    };
    BOOL AddItem(HWND hWnd, const XT_RESIZERECT& anchor);

    CWnd* m_pWnd;
    UINT m_nFlags;
    BOOL m_bInit = FALSE;
    CSize m_szInit;    // client size at Init
    CSize m_szMin;     // window size (0: none)
    CSize m_szMax;     // window size (0: none)
    std::vector<Item> m_items;
};

class CXTResizeDialog : public CDialog, public CXTResize {
    DECLARE_DYNAMIC(CXTResizeDialog)
public:
    CXTResizeDialog();
    explicit CXTResizeDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr, UINT nFlags = 0);
    explicit CXTResizeDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr, UINT nFlags = 0);

    // Base set-up, then the reference size (Init). Derived dialogs call it
    // first and anchor their controls after it.
    BOOL OnInitDialog() override;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnDestroy();
    void OnPaint();
    LRESULT OnNcHitTest(CPoint point);
    DECLARE_MESSAGE_MAP()
};
