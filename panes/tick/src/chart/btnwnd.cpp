// The button strip above the accumulated bills-rate chart (see btnwnd.h).
#include "panes/tick/chart/btnwnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/dccopy.h"
#include "common/paint/dcselector.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

namespace {

constexpr UINT kStrHeading = 60203;
// Button i loads the string kStrFirstButton + i, so the ids up to kStrLastButton have to stay
// consecutive and in button order.
constexpr UINT kStrFirstButton = 60204;
constexpr UINT kStrLastButton = 60208;
constexpr UINT kStrDate = 60323;
constexpr UINT kStrCaption = 60324;
constexpr char kNoDate[] = "--/--/--";

// Measures in the font currently selected into dc, so the caller selects the font first.
// DT_CALCRECT draws nothing, and DT_NOPREFIX counts an ampersand as an ordinary character.
CSize Extent(CDC& dc, const CString& text) {
    CRect r(0, 0, 0, 0);
    dc.DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return r.Size();
}

} // namespace

IMPLEMENT_DYNCREATE(CbtnWnd, CWnd)

BEGIN_MESSAGE_MAP(CbtnWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CbtnWnd::CbtnWnd() = default;
CbtnWnd::~CbtnWnd() = default;

// The result is null when the parent does not implement CBtnWndOwner, so callers test it before
// use.
CBtnWndOwner* CbtnWnd::GetOwnerWnd() const { return dynamic_cast<CBtnWndOwner*>(GetParent()); }

int CbtnWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // The children start without a size; Layout places them when WM_SIZE arrives.
    const CRect none(0, 0, 0, 0);
    for (int i = 0; i < kButtons; ++i) {
        // Only the first button opens a group, which makes the buttons one set in which a click on
        // one clears the others.
        const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0);
        m_buttons[i].Create(CStrUtil::LoadResourceString(kStrFirstButton + static_cast<UINT>(i)), style, none, this,
                            kFirstButtonId + static_cast<UINT>(i));
    }
    const DWORD label = WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE;
    if (!m_heading.Create(CStrUtil::LoadResourceString(kStrHeading), label, none, this, kHeadingId) ||
        !m_date.Create(CStrUtil::LoadResourceString(kStrDate) + kNoDate, label, none, this, kDateId) ||
        !m_caption.Create(CStrUtil::LoadResourceString(kStrCaption), label, none, this, kCaptionId))
        return -1;
    // An index outside the buttons leaves all of them unchecked.
    if (m_selected >= 0 && m_selected < kButtons && m_buttons[m_selected].GetSafeHwnd())
        m_buttons[m_selected].SetCheck(BST_CHECKED);
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!scheme) return -1;
    // DrawBackground fills with the same colour 20, so the labels blend into the strip.
    m_brush.CreateSolidBrush(scheme->GetColor(20));
    return 0;
}

// Works out the rows from top to bottom and returns the space they take. With move FALSE the
// children keep their places, so a caller can ask how high the strip must be for a width; the
// fonts are set either way. bottom is ignored because the height is a result.
CRect CbtnWnd::Layout(int left, int top, int right, int bottom, BOOL move) {
    (void)bottom;
    CBtnWndOwner* owner = GetOwnerWnd();
    CModeData* data = owner ? owner->GetPaneModeData() : nullptr;
    if (!data || !GetSafeHwnd()) return CRect(0, 0, 0, 0);
    const int w = right - left;
    if (data->GetFontSize() <= 0) data->Normalize();
    CFontRef* f0 = data->GetFont(0);
    CFontRef* f1 = data->GetLargerFont(0);
    if (f0 && f1) {
        SetFont(f0->GetFont(), FALSE);
        m_heading.SetFont(f0->GetFont(), FALSE);
        m_date.SetFont(f0->GetFont(), FALSE);
        m_caption.SetFont(f1->GetFont(), FALSE);
        for (CButton& b : m_buttons)
            if (b.GetSafeHwnd()) b.SetFont(f0->GetFont(), FALSE);
        m_heading.Invalidate();
        m_date.Invalidate();
        m_caption.Invalidate();
        for (CButton& b : m_buttons)
            if (b.GetSafeHwnd()) b.Invalidate();
    }
    // Measured in a memory context: a hidden window's own context has no
    // surface to measure on.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The title is drawn in the larger font, so c and s are measured before f0 is selected further
    // down.
    CFont* old = f1 ? dc.SelectObject(f1->GetFont()) : nullptr;
    CString captionText;
    m_caption.GetWindowText(captionText);
    const CSize c = Extent(dc, captionText);
    const CSize s = Extent(dc, "22");
    // Row 1: the title, centred unless the strip is too narrow for it.
    const int y1 = c.cy + c.cy / 2 + s.cy / 2;
    CRect captionRect;
    if (w < s.cx + c.cx) {
        captionRect.SetRect(left, s.cy / 2, right, y1);
    } else {
        // With w = 400, c.cx = 160 and s.cx = 20 the title runs from 110 to 270.
        const int x0 = (w - c.cx - s.cx) / 2;
        captionRect.SetRect(x0, s.cy / 2, x0 + c.cx, y1);
    }
    if (f0) dc.SelectObject(f0->GetFont());
    const CSize t = Extent(dc, "22");
    const CSize d = Extent(dc, CStrUtil::LoadResourceString(kStrDate) + "9999/99/99");
    const CSize h = Extent(dc, CStrUtil::LoadResourceString(kStrHeading));
    // The last button's caption sets the width of every button and the height of the button rows.
    const CSize b = Extent(dc, CStrUtil::LoadResourceString(kStrLastButton));
    // Row 2: the date at the right.
    const int y2 = y1 + d.cy + d.cy / 2;
    CRect dateRect;
    if (w < t.cx + d.cx)
        dateRect.SetRect(left, y1, right, y2);
    else
        dateRect.SetRect(right - d.cx - t.cx, y1, right - t.cx / 2, y2);
    // Row 3: the heading, then the buttons, wrapping onto further rows.
    const int rowHeight = b.cy + b.cy / 2;
    const CRect headingRect(t.cx, y2, t.cx + h.cx + t.cx / 2, y2 + rowHeight);
    const int buttonWidth = b.cx + 20;
    const int step = t.cx / 2 + b.cx + 20;
    int x = h.cx + 2 * t.cx, y = y2;
    CRect buttonRects[kButtons];
    for (int i = 0; i < kButtons; ++i) {
        // With w = 300, t.cx = 14, h.cx = 40 and b.cx = 50, x starts at 68 and step is 77. Buttons
        // go to 68, 145 and 222; the fourth would need 376, so it starts a new row at 14 and the
        // fifth follows at 91.
        if (w < x + step) {
            y += rowHeight;
            x = t.cx;
        }
        buttonRects[i].SetRect(x, y, x + buttonWidth, y + rowHeight);
        x += step;
    }
    if (move) {
        m_caption.MoveWindow(&captionRect, TRUE);
        m_date.MoveWindow(&dateRect, TRUE);
        m_heading.MoveWindow(&headingRect, TRUE);
        for (int i = 0; i < kButtons; ++i)
            if (m_buttons[i].GetSafeHwnd()) m_buttons[i].MoveWindow(&buttonRects[i], TRUE);
    }
    if (old) dc.SelectObject(old);
    return CRect(left, top, w, y + rowHeight);
}

void CbtnWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    Layout(0, 0, cx, cy, TRUE);
}

void CbtnWnd::SetDateText(const CString& date) {
    if (!m_date.GetSafeHwnd()) return;
    // The caller passes the date alone; the prefix is added here.
    const CString text = CStrUtil::LoadResourceString(kStrDate) + date;
    CString current;
    m_date.GetWindowText(current);
    // Setting an unchanged text again would only repaint the label.
    if (current != text) m_date.SetWindowText(text);
}

// Returns the whole label, prefix included. Passing it back to SetDateText would add the prefix
// twice.
CString CbtnWnd::GetDateText() const {
    CString text;
    if (m_date.GetSafeHwnd()) m_date.GetWindowText(text);
    return text;
}

void CbtnWnd::ResetBrush() {
    // The old brush goes first, because a CBrush holds one handle at a time.
    m_brush.DeleteObject();
    if (CColorSet* scheme = GetColorSetOfWnd(this)) m_brush.CreateSolidBrush(scheme->GetColor(20));
}

void CbtnWnd::DrawBackground(CDC* pDC) {
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!pDC || !scheme) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, scheme->GetColor(20));
}

void CbtnWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC memory;
    CBitmap bitmap;
    if (memory.CreateCompatibleDC(&dc) && bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
        // The selector is declared in this block, so it is destroyed before the bitmap and the
        // memory context it refers to.
        CDCObjectSelector select(&memory, &bitmap);
        DrawBackground(&memory);
        dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    } else {
        // Without a memory bitmap the strip is filled directly on the screen.
        DrawBackground(&dc);
    }
}

HBRUSH CbtnWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    CColorSet* scheme = GetColorSetOfWnd(this);
    // Radio buttons ask for their colours as CTLCOLOR_STATIC too, so this branch covers the labels
    // and the buttons alike.
    if (scheme && (nCtlColor == CTLCOLOR_EDIT || nCtlColor == CTLCOLOR_STATIC)) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(scheme->GetColor(21));
        // The brush remains the property of m_brush; Windows does not delete a brush returned from
        // here.
        return static_cast<HBRUSH>(m_brush.GetSafeHandle());
    }
    return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CbtnWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id >= kFirstButtonId && id < kFirstButtonId + kButtons) {
        // Stored before the owner is told, so the index is current if SelectSeries calls back into
        // the strip.
        m_selected = static_cast<int>(id - kFirstButtonId);
        if (CBtnWndOwner* owner = GetOwnerWnd()) owner->SelectSeries(m_selected);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CbtnWnd::SelectNextButton() {
    // Only from a focused series button of this strip: elsewhere (the strip
    // itself, a label, another window) Tab changes nothing.
    CWnd* focus = GetFocus();
    int f = -1;
    for (int i = 0; i < kButtons; ++i)
        if (focus && m_buttons[i].GetSafeHwnd() && focus->GetSafeHwnd() == m_buttons[i].GetSafeHwnd()) f = i;
    if (f < 0) return;
    // The next index: (id - 11089) mod 5, the fifth button wrapping to the first.
    const int id = static_cast<int>(kFirstButtonId) + f;
    const int k = (id - static_cast<int>(kFirstButtonId - 1)) % kButtons;
    if (!m_buttons[k].GetSafeHwnd()) return;
    // Read before the SetCheck below, after which the button would always look checked.
    const bool wasChecked = m_buttons[k].GetCheck() == BST_CHECKED;
    if (m_selected >= 0 && m_selected < kButtons && m_buttons[m_selected].GetSafeHwnd())
        m_buttons[m_selected].SetCheck(BST_UNCHECKED);
    m_buttons[k].SetFocus();
    m_buttons[k].SetCheck(BST_CHECKED);
    m_selected = k;
    // A radio button that gains the focus unchecked counts as clicked: the
    // owner switches to its series as for a mouse click.
    if (!wasChecked)
        if (CBtnWndOwner* owner = GetOwnerWnd()) owner->SelectSeries(k);
}

BOOL CbtnWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
        SelectNextButton();
        // Tab is swallowed even when no button had the focus. The Shift state is not read, so
        // Shift+Tab moves forward as well.
        return TRUE;
    }
    if (pMsg->message == WM_CHAR && pMsg->wParam == ' ') return ::IsDialogMessage(GetSafeHwnd(), pMsg);
    return FALSE;
}

void CbtnWnd::RenderTo(CDC* target) {
    if (!target || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // The active view's print or preview state asks for the tiled copy.
    const BOOL preview = GetActiveViewPrintState(this) != 0;
    // One memory context for every strip, kept for the life of the process.
    static CMemDC s_memory;
    CDC* memory = s_memory.GetDC(client.Size(), !preview);
    // Without a memory context the strip is drawn straight onto the target, and the copy at the
    // end is skipped.
    CDC* dc = memory ? memory : target;
    DrawBackground(dc);
    // WM_PRINT makes the labels and buttons draw themselves into dc. SendMessage returns only when
    // they are done, so the copy below finds a complete picture.
    SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), PRF_CHILDREN | PRF_CLIENT | PRF_ERASEBKGND);
    if (memory) CopyDCRegion(target, memory, client.left, client.top, client.right, client.bottom, !preview);
}

void CbtnWnd::OnDestroy() {
    for (CButton& b : m_buttons)
        if (b.GetSafeHwnd()) b.DestroyWindow();
    if (m_heading.GetSafeHwnd()) m_heading.DestroyWindow();
    if (m_date.GetSafeHwnd()) m_date.DestroyWindow();
    if (m_caption.GetSafeHwnd()) m_caption.DestroyWindow();
    // Deleted after the labels and buttons that are painted with it are gone.
    m_brush.DeleteObject();
    CWnd::OnDestroy();
}
