// Control bars: the common bar (layout along a frame side, command update,
// forwarding of its controls' commands), dialog bars and the floating frame.
#include "dlg/template_controls.h"
#include "core/wndcore.h"
#include "mfc/afximpl.h"
#include "win32/afxext.h"
#include "win32/commctrl.h"
#include "win32/dlg.h"
#include "win32/gdi.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <string_view>

// Lays control bars along a frame's sides, drags them between docked and floating places and
// passes their commands to the frame. On WM_SIZEPARENT a visible docked bar cuts its strip from a
// shared rectangle, so the order in which bars are asked decides which lies outermost. Mouse
// messages run BeginDrag, TrackDrag and EndDrag, and a completed drag ends in the frame's
// DockControlBar or FloatControlBar. A floating bar is a child of a CMiniDockFrameWnd; the two
// point at each other, and those links have to change together with the bar's parent and its
// CBRS_FLOATING bit.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
    if (m_hWnd) DestroyWindow();
}

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = AFX_WNDCONTROLBAR;
    return CWnd::PreCreateWindow(cs);
}

void CControlBar::PostNcDestroy() {
    // The mini frame can outlive the bar's window. Its handlers test m_pBar, so the back pointer
    // has to be cleared before the bar goes away.
    if (m_pMiniFrame) m_pMiniFrame->m_pBar = nullptr;
    m_pMiniFrame = nullptr;
    // Has to stay the last statement, since no member may be touched after it. Bars with
    // m_bAutoDelete set must come from new.
    if (m_bAutoDelete) delete this;
}

BOOL CControlBar::CreateBarWindow(LPCSTR className, DWORD dwStyle, CWnd* pParentWnd, UINT nID, DWORD dwExStyle) {
    if (m_hWnd || !pParentWnd) return FALSE;
    // The CBRS bits are kept in m_dwStyle and stripped from the window style below. They are
    // stored before the window exists, so messages sent during creation already see them.
    m_dwStyle = dwStyle & CBRS_ALL;
    if ((m_dwStyle & CBRS_ALIGN_ANY) == 0) m_dwStyle |= CBRS_ALIGN_TOP;
    // Null when the parent is not a frame. The bar then cannot be dragged, and its commands go to
    // its owner instead.
    m_pDockSite = dynamic_cast<CFrameWnd*>(pParentWnd);
    DWORD windowStyle = (dwStyle & ~static_cast<DWORD>(CBRS_ALL)) | WS_CHILD | WS_CLIPSIBLINGS;
    // Created with an empty rectangle; the bar gets its real place from a later layout pass
    // through TakeRoom, or from SizeToBar when it floats.
    if (!CWnd::CreateEx(dwExStyle, className, "", windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
    SetOwner(pParentWnd);
    if (m_dwStyle & CBRS_TOOLTIPS) EnableToolTips(TRUE);
    return TRUE;
}

void CControlBar::SetBarStyle(DWORD dwStyle) {
    const DWORD old = m_dwStyle;
    // The floating bit is carried over from the old style, so a caller who restyles a floating bar
    // without naming it does not turn the bar into a docked one.
    m_dwStyle = (dwStyle & CBRS_ALL) | (m_dwStyle & CBRS_FLOATING);
    if (m_hWnd) {
        if ((old ^ m_dwStyle) & CBRS_TOOLTIPS) EnableToolTips((m_dwStyle & CBRS_TOOLTIPS) != 0);
        Invalidate();
    }
}

CString CControlBar::GetCommandTip(UINT nID) {
    CString full;
    if (nID == 0 || !full.LoadString(nID)) return CString();
    const std::string_view text(full.GetString());
    // The tip is the part after the first newline: "Open a file\nOpen" gives "Open". A string
    // without a newline has no tip and gives an empty result.
    const size_t newline = text.find('\n');
    if (newline == std::string_view::npos) return CString();
    return CString(std::string(text.substr(newline + 1)).c_str());
}

void CControlBar::FillToolTipText(NMHDR* pNMHDR) {
    // The tool's id is the command id (a window tool gives its control id).
    UINT_PTR id = pNMHDR->idFrom;
    if (pNMHDR->code == TTN_NEEDTEXTA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
        // With TTF_IDISHWND the idFrom field holds a window handle rather than an id, so the
        // control's id has to be looked up.
        if (info->uFlags & TTF_IDISHWND) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
        // Text that someone else supplied is kept. LPSTR_TEXTCALLBACK is a marker and not a real
        // pointer, so it is ruled out before the text is read.
        if ((info->lpszText && info->lpszText != LPSTR_TEXTCALLBACK && *info->lpszText) || info->szText[0]) return;
        m_strTipText = GetCommandTip(static_cast<UINT>(id));
        // The tooltip reads this pointer after the handler has returned, so the text lives in a
        // member and not in a local string.
        info->lpszText = const_cast<LPSTR>(m_strTipText.GetString());
    }
}

// A bar whose style is zero cannot be dragged or toggled: BeginDrag and ToggleDocking both return
// at once.
void CControlBar::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

// Tests the bar's own WS_VISIBLE bit and not that of its parents. A bar inside a mini frame that
// is still hidden therefore counts as visible, which FloatControlBar needs when it decides whether
// to show the new frame.
BOOL CControlBar::IsVisible() const { return m_hWnd && (GetStyle() & WS_VISIBLE) != 0; }

CFrameWnd* CControlBar::GetDockingFrame() const {
    if (m_pMiniFrame) return m_pMiniFrame;
    return m_pDockSite;
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // Without stretching, the base bar is only as large as its borders. The value 32767 stands for
    // as long as possible: with top and bottom borders of 2, a stretched horizontal bar asks for
    // 32767 by 4.
    CSize size(m_cxLeftBorder + m_cxRightBorder, m_cyTopBorder + m_cyBottomBorder);
    if (bStretch) {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD nMode) {
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

void CControlBar::DoPaint(CDC*) {}

void CControlBar::TakeRoom(AFX_SIZEPARENTPARAMS* layout) {
    // Floating and hidden bars leave the rectangle untouched, so the space goes to the bars and
    // the view that come after them.
    if (IsFloating() || !IsVisible()) return;
    DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    bool horz = (align & CBRS_ORIENT_HORZ) != 0 || align == 0;
    CSize size = (m_dwStyle & CBRS_SIZE_DYNAMIC)
                     ? CalcDynamicLayout(-1, horz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK)
                     : CalcFixedLayout(layout->bStretch, horz);
    RECT& r = layout->rect;
    RECT bar = r;
    if (horz) {
        // The bar never takes more than is left, and the inner max keeps the upper bound at zero
        // when the rectangle has already been used up. In an 800 by 600 area a top bar 30 high
        // gets y 0 to 30 and r.top becomes 30, so a left bar asked next starts at y 30.
        int h = std::clamp(static_cast<int>(size.cy), 0, std::max(0, static_cast<int>(r.bottom - r.top)));
        if (align & CBRS_ALIGN_BOTTOM) {
            bar.top = r.bottom - h;
            r.bottom -= h;
        } else {
            bar.bottom = r.top + h;
            r.top += h;
        }
        // Thicknesses add up because bars on these sides stack, while the length is the largest
        // one asked for.
        layout->sizeTotal.cy += h;
        layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, static_cast<LONG>(std::min<LONG>(size.cx, 32767)));
    } else {
        int w = std::clamp(static_cast<int>(size.cx), 0, std::max(0, static_cast<int>(r.right - r.left)));
        if (align & CBRS_ALIGN_RIGHT) {
            bar.left = r.right - w;
            r.right -= w;
        } else {
            bar.right = r.left + w;
            r.left += w;
        }
        layout->sizeTotal.cx += w;
        layout->sizeTotal.cy = std::max(layout->sizeTotal.cy, static_cast<LONG>(std::min<LONG>(size.cy, 32767)));
    }
    // Without hDWP the pass only measures: the rectangle and the total are updated, but no window
    // moves.
    if (layout->hDWP)
        ::SetWindowPos(m_hWnd, nullptr, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

// ----------------------------------------------------------------------------
// Dragging

namespace {

constexpr int kDockBand = 24;   // pixels along a frame side where a drop docks

DWORD AlignOfDockBar(UINT id) {
    switch (id) {
    case AFX_IDW_DOCKBAR_TOP: return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
    default: return 0;
    }
}

// The reverse of AlignOfDockBar. A value with no top, bottom or left bit gives the right side.
UINT DockBarOfAlign(DWORD align) {
    if (align & CBRS_ALIGN_TOP) return AFX_IDW_DOCKBAR_TOP;
    if (align & CBRS_ALIGN_BOTTOM) return AFX_IDW_DOCKBAR_BOTTOM;
    if (align & CBRS_ALIGN_LEFT) return AFX_IDW_DOCKBAR_LEFT;
    return AFX_IDW_DOCKBAR_RIGHT;
}

// The outline that follows the pointer during a drag: a top-most pop-up shaped
// to a 3-pixel frame, so only its border shows.
LRESULT CALLBACK DragRectProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(h, &ps);
        RECT r;
        ::GetClientRect(h, &r);
        HBRUSH edge = ::CreateSolidBrush(RGB(96, 96, 96));
        // Three nested one-pixel frames make the border, as thick as the ring that ShowDragRect
        // leaves in the window's region.
        for (int i = 0; i < 3; ++i) {
            ::FrameRect(dc, &r, edge);
            ::InflateRect(&r, -1, -1);
        }
        ::DeleteObject(edge);
        ::EndPaint(h, &ps);
        return 0;
    }
    return ::DefWindowProc(h, message, wParam, lParam);
}

const char* DragRectClass() {
    // The static initializer runs on the first call only, so the class is registered once and
    // later calls just return its name.
    static const char* name = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DragRectProc;
        wc.lpszClassName = "AfxControlBarDragRect";
        wc.hCursor = ::LoadCursor(nullptr, IDC_SIZEALL);
        ::RegisterClass(&wc);
        return "AfxControlBarDragRect";
    }();
    return name;
}

} // namespace

UINT CControlBar::GetDropTarget(CPoint ptScreen, BOOL bNoDock) const {
    CFrameWnd* site = m_pDockSite;
    if (bNoDock || !site || !site->GetSafeHwnd()) return AFX_IDW_DOCKBAR_FLOAT;
    // A side is offered only if both the bar and the frame allow it.
    const DWORD allowed = m_dwDockStyle & site->m_dwDockStyle;
    CRect client;
    site->GetClientRect(&client);
    site->ClientToScreen(&client);
    CRect near = client;
    // A drop up to 8 pixels outside the client area still counts as being on its edge.
    near.InflateRect(kDockBand / 3, kDockBand / 3);
    if (!near.PtInRect(ptScreen)) return AFX_IDW_DOCKBAR_FLOAT;
    // The band of a side is as deep as the bar docked there would be, at least kDockBand.
    const CSize horz = const_cast<CControlBar*>(this)->CalcFixedLayout(FALSE, TRUE);
    const CSize vert = const_cast<CControlBar*>(this)->CalcFixedLayout(FALSE, FALSE);
    // A bar 40 high gets a band of 40 pixels, one 20 high still gets 24. CalcFixedLayout is not
    // const, hence the casts above.
    const int bandH = std::max<int>(kDockBand, horz.cy), bandV = std::max<int>(kDockBand, vert.cx);
    // Top and bottom are tested before left and right, so they win in the corners. With client.top
    // at 100 and a band of 24, y from 92 to 123 docks at the top.
    if ((allowed & CBRS_ALIGN_TOP) && ptScreen.y < client.top + bandH) return AFX_IDW_DOCKBAR_TOP;
    if ((allowed & CBRS_ALIGN_BOTTOM) && ptScreen.y >= client.bottom - bandH) return AFX_IDW_DOCKBAR_BOTTOM;
    if ((allowed & CBRS_ALIGN_LEFT) && ptScreen.x < client.left + bandV) return AFX_IDW_DOCKBAR_LEFT;
    if ((allowed & CBRS_ALIGN_RIGHT) && ptScreen.x >= client.right - bandV) return AFX_IDW_DOCKBAR_RIGHT;
    return AFX_IDW_DOCKBAR_FLOAT;
}

void CControlBar::BeginDrag(CPoint ptScreen) {
    if (!m_dwDockStyle || !m_pDockSite) return;
    m_bDragging = TRUE;
    m_bDragMoved = FALSE;
    m_ptDragStart = ptScreen;
    GetWindowRect(&m_rcDragStart);
    // Capture keeps the mouse messages coming once the pointer has left the bar. Nothing is moved
    // until the button is released.
    SetCapture();
}

void CControlBar::ShowDragRect(const CRect* rc) {
    if (!rc) {
        if (m_hWndDragRect && ::IsWindow(m_hWndDragRect)) ::DestroyWindow(m_hWndDragRect);
        m_hWndDragRect = nullptr;
        return;
    }
    if (!m_hWndDragRect || !::IsWindow(m_hWndDragRect)) {
        // Created hidden and without activation, owned by the bar. Later calls reuse the same
        // window, and SetWindowPos below shows and places it.
        m_hWndDragRect = ::CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, DragRectClass(), "",
                                          WS_POPUP, rc->left, rc->top, rc->Width(), rc->Height(), m_hWnd, nullptr,
                                          nullptr, nullptr);
        if (!m_hWndDragRect) return;
    }
    ::SetWindowPos(m_hWndDragRect, HWND_TOPMOST, rc->left, rc->top, rc->Width(), rc->Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Only the frame: the inside is cut out of the window's shape.
    HRGN outer = ::CreateRectRgn(0, 0, rc->Width(), rc->Height());
    // The max calls keep the inner rectangle from turning inside out on a tiny bar: at a width of
    // 5 it runs from 3 to 3 and is empty, so the outline is simply solid.
    HRGN inner = ::CreateRectRgn(3, 3, std::max<int>(3, rc->Width() - 3), std::max<int>(3, rc->Height() - 3));
    ::CombineRgn(outer, outer, inner, RGN_DIFF);
    ::DeleteObject(inner);
    ::SetWindowRgn(m_hWndDragRect, outer, TRUE);   // the window owns the region now
}

void CControlBar::TrackDrag(CPoint ptScreen, BOOL bNoDock) {
    if (!m_bDragging) return;
    const CPoint delta = ptScreen - m_ptDragStart;
    // With a system threshold of 4, a move of (3, 3) is still a click and (4, 0) starts the drag.
    if (!m_bDragMoved && std::abs(delta.x) < ::GetSystemMetrics(SM_CXDRAG) &&
        std::abs(delta.y) < ::GetSystemMetrics(SM_CYDRAG))
        return;
    // Stays set until the next BeginDrag, so bringing the pointer back near its start does not
    // stop the tracking. EndDrag treats a drag without it as a plain click.
    m_bDragMoved = TRUE;
    // The outline: the bar's docked shape along the side it would dock on,
    // else its floating shape, under the pointer.
    const UINT target = GetDropTarget(ptScreen, bNoDock);
    // The outline keeps its offset from the pointer. The branches below change its size only, and
    // a floating bar that stays floating keeps its present size.
    CRect rc = m_rcDragStart + delta;
    if (target != AFX_IDW_DOCKBAR_FLOAT) {
        const bool horz = (AlignOfDockBar(target) & CBRS_ORIENT_HORZ) != 0;
        const CSize size = CalcFixedLayout(FALSE, horz);
        rc = CRect(rc.TopLeft(), size);
    } else if (!IsFloating()) {
        const CSize size = (m_dwStyle & CBRS_SIZE_DYNAMIC) ? CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH)
                                                           : CalcFixedLayout(FALSE, TRUE);
        rc = CRect(rc.TopLeft(), size);
    }
    ShowDragRect(&rc);
}

void CControlBar::EndDrag(CPoint ptScreen, BOOL bNoDock, BOOL bCancel) {
    if (!m_bDragging) return;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and
    // WindowProc would otherwise enter EndDrag again as a cancel.
    m_bDragging = FALSE;
    ShowDragRect(nullptr);
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (bCancel || !m_bDragMoved || !m_pDockSite) return;
    CFrameWnd* site = m_pDockSite;
    const UINT target = GetDropTarget(ptScreen, bNoDock);
    // Moves the old corner by the pointer's travel. A bar at (100, 50), pressed at (110, 55) and
    // dropped at (310, 255), lands at (300, 250).
    const CPoint topLeft = m_rcDragStart.TopLeft() + (ptScreen - m_ptDragStart);
    if (target != AFX_IDW_DOCKBAR_FLOAT) {
        const DWORD align = AlignOfDockBar(target);
        // A bar dropped on the side where it is already docked stays as it is, so its order among
        // the other bars does not change.
        if (IsFloating() || !(m_dwStyle & align)) site->DockControlBar(this, target);
        m_dwLastDockAlign = align;
        return;
    }
    // The side has to be saved first, because FloatControlBar overwrites the alignment bits with
    // top. ToggleDocking uses the saved side to put the bar back.
    if (!IsFloating()) m_dwLastDockAlign = m_dwStyle & CBRS_ALIGN_ANY;
    site->FloatControlBar(this, topLeft, CBRS_ALIGN_TOP);
}

void CControlBar::ToggleDocking() {
    if (!m_dwDockStyle || !m_pDockSite) return;
    if (IsFloating()) {
        m_pDockSite->DockControlBar(this, DockBarOfAlign(m_dwLastDockAlign));
        return;
    }
    m_dwLastDockAlign = m_dwStyle & CBRS_ALIGN_ANY;
    CRect rc;
    GetWindowRect(&rc);
    m_pDockSite->FloatControlBar(this, rc.TopLeft(), CBRS_ALIGN_TOP);
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    auto screenPoint = [&] {
        // The casts keep the sign. Under capture the pointer can be left of or above the bar, and
        // 0xFFF6 has to read as -10, not 65526.
        POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::ClientToScreen(m_hWnd, &p);
        return CPoint(p);
    };
    switch (message) {
    case WM_LBUTTONDOWN: {
        LRESULT result = 0;
        // Handlers in the message map come first, so a derived bar that handles the click
        // suppresses the drag.
        if (OnWndMsg(message, wParam, lParam, &result)) return result;
        BeginDrag(screenPoint());
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_bDragging) {
            // Holding Ctrl forces a floating result, both for the outline here and for the drop.
            TrackDrag(screenPoint(), (wParam & MK_CONTROL) != 0);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (m_bDragging) {
            EndDrag(screenPoint(), (wParam & MK_CONTROL) != 0, FALSE);
            return 0;
        }
        break;
    case WM_LBUTTONDBLCLK: {
        LRESULT result = 0;
        if (OnWndMsg(message, wParam, lParam, &result)) return result;
        ToggleDocking();
        return 0;
    }
    case WM_KEYDOWN:
        if (m_bDragging && wParam == VK_ESCAPE) {
            // The point does not matter when the last argument cancels the drag.
            EndDrag(CPoint(0, 0), FALSE, TRUE);
            return 0;
        }
        break;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        // Covers losing the capture to another window in mid-drag; without it the outline would
        // stay on screen.
        if (m_bDragging && ::GetCapture() != m_hWnd) EndDrag(CPoint(0, 0), FALSE, TRUE);
        break;
    case WM_DESTROY:
        ShowDragRect(nullptr);
        break;
    case WM_SIZEPARENT:
        TakeRoom(reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam));
        return 0;
    case WM_IDLEUPDATECMDUI: {
        if (!IsVisible()) return 0;
        // The dock site is preferred to the owner, so a bar is updated through the same frame
        // whether it is docked or floating. The wParam tells whether commands without a handler
        // are disabled.
        CFrameWnd* target = m_pDockSite ? m_pDockSite : dynamic_cast<CFrameWnd*>(GetOwner());
        if (target) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
        return 0;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT: {
        // The bar's own handlers first; what it leaves goes to the frame that owns it.
        LRESULT result = 0;
        if (OnWndMsg(message, wParam, lParam, &result)) return result;
        CWnd* owner = m_pDockSite ? static_cast<CWnd*>(m_pDockSite) : GetOwner();
        auto* nm = message == WM_NOTIFY ? reinterpret_cast<NMHDR*>(lParam) : nullptr;
        const bool tipText = nm && nm->code == TTN_NEEDTEXTA && (m_dwStyle & CBRS_TOOLTIPS);
        if (owner && owner->GetSafeHwnd()) {
            // As in a frame: the frame's handlers answer a tip first.
            result = owner->SendMessage(message, wParam, lParam);
            // Runs after the frame has answered and leaves any text the frame supplied, so the
            // string table serves only as a fallback.
            if (tipText) FillToolTipText(nm);
            return result;
        }
        if (tipText) FillToolTipText(nm);
        return DefWindowProc(message, wParam, lParam);
    }
    case WM_PAINT: {
        LRESULT result = 0;
        if (OnWndMsg(message, wParam, lParam, &result)) return result;
        // The paint DC validates the window even when DoPaint draws nothing; without it WM_PAINT
        // would keep coming.
        CPaintDC dc(this);
        DoPaint(&dc);
        return 0;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ----------------------------------------------------------------------------
// CDialogBar

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

CDialogBar::CDialogBar() {
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CDialogBar::~CDialogBar() {
    // The window goes first because its controls still use the font. WM_SETFONT does not hand over
    // ownership, so the bar deletes the font itself.
    if (m_hWnd) DestroyWindow();
    if (m_hBarFont) ::DeleteObject(m_hBarFont);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    return Create(pParentWnd, MAKEINTRESOURCE(nIDTemplate), nStyle, nID);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID) {
    InitCommonControls();   // the template's controls need their classes
    DlgTemplateEx t;
    // A numeric id travels inside the pointer value, so it must be told apart from a real name
    // before anything reads it as a string.
    bool found = IS_INTRESOURCE(lpszTemplateName)
                     ? AfxFindDialogTemplate(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName)), t)
                     : AfxFindDialogTemplate(lpszTemplateName, t);
    if (!found) {
        std::fprintf(stderr, "dialog bar: no dialog template\n");
        return FALSE;
    }
    SIZE base{};
    if (m_hBarFont) ::DeleteObject(m_hBarFont);
    m_hBarFont = win32ui::CreateTemplateFont(t, &base);
    // The template's size is in dialog units, which depend on the font, so the font has to be
    // created first to fill in base.
    RECT size = win32ui::TemplatePixels(base, 0, 0, t.cx, t.cy);
    m_sizeDefault = CSize(size.right - size.left, size.bottom - size.top);
    // The template's own visibility decides whether the bar starts shown.
    DWORD style = nStyle | (t.style & WS_VISIBLE);
    if (!CreateBarWindow(AFX_WNDCONTROLBAR, style, pParentWnd, nID, WS_EX_CONTROLPARENT)) return FALSE;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hBarFont), FALSE);
    if (!win32ui::CreateTemplateControls(m_hWnd, t, m_hBarFont, base)) {
        // A bar with only some of its controls is not kept: the window is destroyed and the caller
        // gets FALSE.
        DestroyWindow();
        return FALSE;
    }
    if (!t.caption.empty()) SetWindowText(t.caption.c_str());
    if (m_pDockSite && (GetStyle() & WS_VISIBLE)) m_pDockSite->DelayRecalcLayout();
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // Only the length is stretched. A 300 by 40 template gives 32767 by 40 when horizontal and 300
    // by 32767 when vertical.
    if (!bStretch) return m_sizeDefault;
    return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    // Each control of the bar is a command: its state comes from the frame's routing.
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        CCmdUI state;
        // Cut to 16 bits so that a static control with id -1 becomes 0xFFFF, which DoUpdate skips.
        state.m_nID = static_cast<UINT>(static_cast<WORD>(::GetDlgCtrlID(child)));
        state.m_pOther = CWnd::FromHandle(child);
        // Only push buttons are commands that a missing handler disables.
        char cls[32] = {};
        ::GetClassName(child, cls, sizeof cls);
        // Masking out the type leaves 0 or 1 for push buttons; check boxes, radio buttons and
        // group boxes have higher values and stay enabled without a handler.
        bool button = std::string_view(cls) == "Button" &&
                      (::GetWindowLong(child, GWL_STYLE) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
        state.DoUpdate(pTarget, bDisableIfNoHndler && button);
    }
}

// ----------------------------------------------------------------------------
// CMiniDockFrameWnd

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CFrameWnd)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_MOVE()
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() = default;

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle) {
    m_pDockSite = dynamic_cast<CFrameWnd*>(pParent);
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // Only a bar that can compute new layouts gets a sizing border. The frame starts with no size
    // and no bar; FloatControlBar links the bar and then calls RecalcLayout.
    if (dwBarStyle & CBRS_SIZE_DYNAMIC) style |= WS_THICKFRAME;
    return CWnd::CreateEx(WS_EX_TOOLWINDOW, AFX_WNDFRAMEORVIEW, "", style, 0, 0, 0, 0,
                          pParent ? pParent->GetSafeHwnd() : nullptr, nullptr, nullptr);
}

void CMiniDockFrameWnd::RecalcLayout(BOOL) {
    // Here the frame is fitted to its bar, the reverse of a main frame, where bars are fitted to
    // the client area.
    if (m_bInRecalcLayout || !m_pBar || !m_pBar->GetSafeHwnd()) return;
    CSize size = (m_pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) ? m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH)
                                                         : m_pBar->CalcFixedLayout(FALSE, TRUE);
    SizeToBar(size);
}

void CMiniDockFrameWnd::OnSize(UINT nType, int cx, int cy) {
    if (m_bInRecalcLayout || nType == SIZE_MINIMIZED || !m_pBar || !m_pBar->GetSafeHwnd()) return;
    // A bar of fixed size snaps the frame back to the size it needs.
    if (!(m_pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) || cx <= 0 || cy <= 0) {
        RecalcLayout();
        return;
    }
    CSize last = m_pBar->m_sizeFloat;
    if (cx == last.cx && cy == last.cy) return;
    // The side that the user changed leads, and width wins if both did. From 200 by 60, a resize
    // to 150 by 60 asks for a layout 150 wide, while 200 by 90 passes 90 with LM_LENGTHY.
    // SizeToBar then trims the frame to the result.
    CSize size = cx != last.cx ? m_pBar->CalcDynamicLayout(cx, LM_HORZ | LM_COMMIT)
                               : m_pBar->CalcDynamicLayout(cy, LM_HORZ | LM_LENGTHY | LM_COMMIT);
    SizeToBar(size);
}

void CMiniDockFrameWnd::OnMove(int, int) {
    if (m_bMovingByCode || m_bInRecalcLayout || !m_pBar || !m_pBar->GetSafeHwnd() || !m_pDockSite) return;
    // A negative key state means Ctrl is down, which keeps the frame floating while it is dragged
    // past a dock side.
    if (!IsWindowVisible() || ::GetKeyState(VK_CONTROL) < 0) return;
    CRect rc;
    GetWindowRect(&rc);
    if (rc.TopLeft() == m_ptPlaced) return;   // the frame's own placing, reported late
    POINT cursor{};
    // The pointer lies inside the frame when the user drags it by its caption; a move that leaves
    // the pointer elsewhere does not dock the bar.
    if (!::GetCursorPos(&cursor) || !rc.PtInRect(cursor)) return;
    const UINT target = m_pBar->GetDropTarget(CPoint(cursor), FALSE);
    if (target == AFX_IDW_DOCKBAR_FLOAT) return;
    // Docking destroys this frame: nothing of it is touched afterwards.
    m_pDockSite->DockControlBar(m_pBar, target);
}

void CMiniDockFrameWnd::SizeToBar(CSize size) {
    // SetWindowPos sends WM_SIZE before it returns. The flag makes OnSize, OnMove and RecalcLayout
    // ignore messages caused by this resizing, which would otherwise recurse.
    m_bInRecalcLayout = TRUE;
    size.cx = std::clamp<LONG>(size.cx, 1, 4096);
    size.cy = std::clamp<LONG>(size.cy, 1, 4096);
    // OnSize compares against this clamped size, so a size message that only repeats it is
    // ignored.
    m_pBar->m_sizeFloat = size;
    ::SetWindowPos(m_pBar->m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // The wanted client size is grown by the caption and borders. The result can start at negative
    // coordinates, so differences are used for the width and height.
    RECT wr{0, 0, size.cx, size.cy};
    ::AdjustWindowRectEx(&wr, GetStyle(), FALSE, GetExStyle());
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CString title;
    m_pBar->GetWindowText(title);
    SetWindowText(title.GetString());
    m_bInRecalcLayout = FALSE;
}

void CMiniDockFrameWnd::OnClose() {
    // Closing the floating frame hides its bar; the bar stays for showing again.
    if (m_pBar && m_pDockSite)
        m_pDockSite->ShowControlBar(m_pBar, FALSE, FALSE);
    else
        ShowWindow(SW_HIDE);
}

BOOL CMiniDockFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Commands reaching the floating frame are routed as if the bar were still docked, so the main
    // frame's handlers and update handlers keep working.
    if (m_pDockSite && m_pDockSite->GetSafeHwnd()) return m_pDockSite->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ----------------------------------------------------------------------------
// The frame's side of docking

void CFrameWnd::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT) {
    if (!pBar || !pBar->GetSafeHwnd()) return;
    DWORD align = 0;
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP: align = CBRS_ALIGN_TOP; break;
    case AFX_IDW_DOCKBAR_BOTTOM: align = CBRS_ALIGN_BOTTOM; break;
    case AFX_IDW_DOCKBAR_LEFT: align = CBRS_ALIGN_LEFT; break;
    case AFX_IDW_DOCKBAR_RIGHT: align = CBRS_ALIGN_RIGHT; break;
    default: {
        // An id that names no side picks the first side allowed by both bar and frame, in the
        // order top, bottom, left, right. If none is, the bar keeps its current side, or goes to
        // the top.
        DWORD allowed = pBar->m_dwDockStyle & m_dwDockStyle;
        for (DWORD side : {DWORD(CBRS_ALIGN_TOP), DWORD(CBRS_ALIGN_BOTTOM), DWORD(CBRS_ALIGN_LEFT), DWORD(CBRS_ALIGN_RIGHT)})
            if (allowed & side) {
                align = side;
                break;
            }
        if (!align) align = (pBar->m_dwStyle & CBRS_ALIGN_ANY) ? (pBar->m_dwStyle & CBRS_ALIGN_ANY) : CBRS_ALIGN_TOP;
    }
    }
    CMiniDockFrameWnd* mini = pBar->m_pMiniFrame;
    pBar->m_pDockSite = this;
    if (mini) {
        // The bar has to leave the mini frame before that is destroyed, since destroying a window
        // destroys its children. Both links are cleared first so that the dying frame's handlers
        // no longer reach the bar.
        pBar->SetParent(this);
        pBar->m_pMiniFrame = nullptr;
        mini->m_pBar = nullptr;
        mini->DestroyWindow();
    }
    pBar->SetOwner(this);
    pBar->m_dwStyle = (pBar->m_dwStyle & ~static_cast<DWORD>(CBRS_ALIGN_ANY | CBRS_FLOATING)) | align;
    // A newly docked bar lies inside the bars docked before it.
    ::SetWindowPos(pBar->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RecalcLayout();
}

CMiniDockFrameWnd* CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
    if (!pBar || !pBar->GetSafeHwnd()) return nullptr;
    CMiniDockFrameWnd* mini = pBar->m_pMiniFrame;
    // A bar that already floats keeps its mini frame; it is only fitted and moved again.
    if (!mini) {
        CRuntimeClass* cls = m_pFloatingFrameClass ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
        // A custom floating class has to derive from CMiniDockFrameWnd, otherwise the cast gives
        // null and the bar stays where it was.
        mini = dynamic_cast<CMiniDockFrameWnd*>(cls->CreateObject());
        if (!mini) return nullptr;
        if (!mini->Create(this, pBar->m_dwStyle)) {
            delete mini;
            return nullptr;
        }
        // Linked only after Create has succeeded, so on failure the bar still has its old parent,
        // style and dock site.
        mini->m_pBar = pBar;
        pBar->m_pMiniFrame = mini;
        pBar->m_pDockSite = this;
        pBar->SetParent(mini);
        pBar->SetOwner(this);
    }
    // With the floating bit set TakeRoom skips the bar, and the RecalcLayout at the end gives its
    // old strip back to the frame.
    pBar->m_dwStyle = (pBar->m_dwStyle & ~static_cast<DWORD>(CBRS_ALIGN_ANY)) | (dwStyle & CBRS_ALIGN_ANY) | CBRS_FLOATING;
    if ((pBar->m_dwStyle & CBRS_ALIGN_ANY) == 0) pBar->m_dwStyle |= CBRS_ALIGN_TOP;
    mini->RecalcLayout();
    // WM_MOVE arrives during SetWindowPos, and without the flag OnMove could dock the bar again at
    // once.
    mini->m_bMovingByCode = TRUE;
    ::SetWindowPos(mini->m_hWnd, nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    mini->m_bMovingByCode = FALSE;
    CRect placed;
    mini->GetWindowRect(&placed);
    // Read back from the window rather than copied from point, so that OnMove can recognize a late
    // report of this placement by its real position.
    mini->m_ptPlaced = placed.TopLeft();
    if (pBar->IsVisible()) mini->ShowWindow(SW_SHOWNA);
    RecalcLayout();
    return mini;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
    if (!pBar || !pBar->GetSafeHwnd()) return;
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    if (pBar->m_pMiniFrame && pBar->m_pMiniFrame->GetSafeHwnd()) {
        // Fitted before it is shown, so changes made while the bar was hidden are already in its
        // size and title.
        if (bShow) pBar->m_pMiniFrame->RecalcLayout();
        pBar->m_pMiniFrame->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    }
    if (bDelay)
        DelayRecalcLayout();
    else
        RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
    if (!m_hWnd) return nullptr;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        // Child ids are compared as 16-bit values, so an nID above 0xFFFF finds nothing.
        if (static_cast<UINT>(static_cast<WORD>(::GetDlgCtrlID(child))) != nID) continue;
        // Looks only among existing window objects and creates no temporary one. The cast passes
        // over children that share the id but are not bars.
        if (auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(child))) return bar;
    }
    // Floating bars live in small frames of their own.
    for (CFrameWnd* f : win32ui::FramesOfThread(win32ui::CurrentThreadId())) {
        auto* mini = dynamic_cast<CMiniDockFrameWnd*>(f);
        // The dock site is checked because the thread may have other main frames with floating
        // bars of the same id. Hidden bars are found too.
        if (mini && mini->m_pDockSite == this && mini->m_pBar && mini->m_pBar->GetSafeHwnd() &&
            static_cast<UINT>(static_cast<WORD>(mini->m_pBar->GetDlgCtrlID())) == nID)
            return mini->m_pBar;
    }
    return nullptr;
}
