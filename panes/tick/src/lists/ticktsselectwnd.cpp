// CTickChartTSSelectWnd: the two radio groups above a time-and-sales list.
#include "panes/tick/lists/ticktsselectwnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "pages/view/panewnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "ridaravir/drawfunc.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdio>

// Shows two captions with radio buttons, remembers one selected index per group and posts a
// message to a notify window when the user clicks. Captions and buttons share one running index,
// which ties together their texts, measured widths and positions. A resize leads to Layout, which
// takes fonts from the parent pane, measures the elements, flows them into rows and moves the
// controls. Painting fills the background through a memory DC shared by all strips, and the
// controls then repaint themselves on top.
IMPLEMENT_DYNCREATE(CTickChartTSSelectWnd, CWnd)

BEGIN_MESSAGE_MAP(CTickChartTSSelectWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_COMMAND_RANGE(CTickChartTSSelectWnd::kFirstButtonId, CTickChartTSSelectWnd::kFirstButtonId + 5, OnFirstGroup)
    ON_COMMAND_RANGE(CTickChartTSSelectWnd::kSecondButtonId, CTickChartTSSelectWnd::kSecondButtonId + 2,
                     OnSecondGroup)
END_MESSAGE_MAP()

namespace {

constexpr UINT kStrFirstCaption = 60150;   // the first group's buttons 60151-60156
constexpr UINT kStrSecondCaption = 60157;  // the second group's buttons 60158-60160

// Shared by every strip: the memory DC (for the program's life), the last
// font given to the controls and the brush of the control backgrounds.
CMemDC& SharedMemDC() {
    static CMemDC dc;
    return dc;
}
HFONT g_controlFont = nullptr;
CBrush& SharedBrush() {
    static CBrush brush;
    return brush;
}

} // namespace

// Texts are loaded once and indexed like GetControl: with six buttons in the first group, index 6
// loads 60156, index 7 starts the second range at 60157 and index 8 loads 60158. A text longer
// than its buffer is cut but stays terminated.
CTickChartTSSelectWnd::CTickChartTSSelectWnd() {
    for (int i = 0; i < kControlCount; ++i) {
        const UINT id = i <= kFirstCount ? kStrFirstCaption + static_cast<UINT>(i)
                                         : kStrSecondCaption + static_cast<UINT>(i - kFirstCount - 1);
        std::snprintf(m_texts[static_cast<size_t>(i)], sizeof m_texts[0], "%s",
                      CStrUtil::LoadResourceString(id).GetString());
    }
}

CTickChartTSSelectWnd::~CTickChartTSSelectWnd() = default;

// The handle is only stored, not owned. A null handle turns the notifications off.
BOOL CTickChartTSSelectWnd::SetNotifyWnd(HWND wnd) {
    m_hNotify = wnd;
    return TRUE;
}

// Works before the controls exist too, as OnCreate reads the stored indexes. A bad group or index
// returns FALSE and changes nothing. Setting a check from code sends no click, so the notify
// window hears nothing of it.
BOOL CTickChartTSSelectWnd::SetSelection(int group, int index) {
    if (group == 0 && index >= 0 && index < kFirstCount) m_nFirst = index;
    else if (group == 1 && index >= 0 && index < kSecondCount) m_nSecond = index;
    else return FALSE;
    for (int i = 0; i < kFirstCount; ++i)
        if (m_firstButtons[static_cast<size_t>(i)].GetSafeHwnd())
            m_firstButtons[static_cast<size_t>(i)].SetCheck(i == m_nFirst ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < kSecondCount; ++i)
        if (m_secondButtons[static_cast<size_t>(i)].GetSafeHwnd())
            m_secondButtons[static_cast<size_t>(i)].SetCheck(i == m_nSecond ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

// Maps the running index to a control: 0 is the first caption, then come the first buttons, the
// second caption and the second buttons. The order must match m_texts and the widths of
// MeasureElements.
CWnd* CTickChartTSSelectWnd::GetControl(int i) {
    if (i == 0) return &m_firstCaption;
    if (i >= 1 && i <= kFirstCount) return &m_firstButtons[static_cast<size_t>(i - 1)];
    if (i == kFirstCount + 1) return &m_secondCaption;
    if (i > kFirstCount + 1 && i < kControlCount) return &m_secondButtons[static_cast<size_t>(i - kFirstCount - 2)];
    return nullptr;
}

// Returns null when there is no window, no parent of a known pane type or no mode data, so callers
// must check. A tick pane without data does not fall through to the general branch.
CFontRef* CTickChartTSSelectWnd::GetParentFont(BOOL larger) const {
    // A tick pane's record keeps fonts of its own.
    CWnd* parent = m_hWnd ? GetParent() : nullptr;
    if (auto* tick = dynamic_cast<CTickPaneWnd*>(parent)) {
        CTickModeData* data = tick->GetTickModeData(1);
        return !data ? nullptr : larger ? data->GetLargerFont(0) : data->GetFont(0);
    }
    auto* pane = dynamic_cast<CPaneWnd*>(parent);
    CModeData* data = pane ? pane->GetCurrentModeData() : nullptr;
    return !data ? nullptr : larger ? data->GetLargerFont(0) : data->GetFont(0);
}

COLORREF CTickChartTSSelectWnd::SchemeColor(int entry, COLORREF fallback) {
    CColorSet* scheme = GetColorSetOfWnd(this);
    return scheme ? scheme->GetColor(entry) : fallback;
}

// ---- creation ----

int CTickChartTSSelectWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // Controls start empty, because their places are known only once OnSize runs Layout.
    const CRect none(0, 0, 0, 0);
    const DWORD captionStyle = WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_CENTERIMAGE;
    const DWORD buttonStyle = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
    if (!m_firstCaption.Create(GetText(0), captionStyle, none, this, kFirstCaptionId)) return -1;
    for (int i = 0; i < kFirstCount; ++i) {
        CButton& b = m_firstButtons[static_cast<size_t>(i)];
        // WS_GROUP on the first button of each group bounds the automatic unchecking. Without it
        // on the second group, a click there would clear the choice in the first. The buttons of a
        // group must therefore be created one after another.
        if (!b.Create(GetText(1 + i), buttonStyle | (i == 0 ? WS_GROUP : 0), none, this,
                      kFirstButtonId + static_cast<UINT>(i)))
            return -1;
        b.SetCheck(i == m_nFirst ? BST_CHECKED : BST_UNCHECKED);
    }
    if (!m_secondCaption.Create(GetText(kFirstCount + 1), captionStyle, none, this, kSecondCaptionId)) return -1;
    for (int i = 0; i < kSecondCount; ++i) {
        CButton& b = m_secondButtons[static_cast<size_t>(i)];
        if (!b.Create(GetText(kFirstCount + 2 + i), buttonStyle | (i == 0 ? WS_GROUP : 0), none, this,
                      kSecondButtonId + static_cast<UINT>(i)))
            return -1;
        b.SetCheck(i == m_nSecond ? BST_CHECKED : BST_UNCHECKED);
    }
    return 0;
}

void CTickChartTSSelectWnd::OnDestroy() {
    m_firstCaption.DestroyWindow();
    m_secondCaption.DestroyWindow();
    for (CButton& b : m_firstButtons) b.DestroyWindow();
    for (CButton& b : m_secondButtons) b.DestroyWindow();
    SharedBrush().DeleteObject();
    CWnd::OnDestroy();
}

// ---- commands ----

void CTickChartTSSelectWnd::OnFirstGroup(UINT id) {
    // The automatic radio buttons have already moved the check mark, so only the index is derived
    // from the id. Posting lets this handler return before the receiver acts.
    m_nFirst = static_cast<int>(id - kFirstButtonId);
    if (m_hNotify) ::PostMessage(m_hNotify, kMsgFirstGroup, static_cast<WPARAM>(m_nFirst), 0);
}

void CTickChartTSSelectWnd::OnSecondGroup(UINT id) {
    m_nSecond = static_cast<int>(id - kSecondButtonId);
    if (m_hNotify) ::PostMessage(m_hNotify, kMsgSecondGroup, static_cast<WPARAM>(m_nSecond), 0);
}

// ---- layout ----

CTickChartTSSelectWnd::Flow CTickChartTSSelectWnd::FlowElements(const std::vector<int>& widths, int innerWidth,
                                                                int groupStart) {
    Flow flow;
    const size_t n = widths.size();
    flow.row.assign(n, 0);
    flow.left.assign(n, 0);
    if (n == 0) return flow;
    const int widest = *std::max_element(widths.begin(), widths.end());
    // One element too wide for any row switches the whole strip to a single column, with all left
    // offsets staying 0.
    if (widest > innerWidth) {
        // Every element on a row of its own.
        for (size_t i = 0; i < n; ++i) flow.row[i] = static_cast<int>(i);
        flow.rows = static_cast<int>(n);
        return flow;
    }
    int x = 0, row = 0;
    for (size_t i = 0; i < n; ++i) {
        int gap = 0;
        // The first element of a row gets no gap, so the extra group spacing appears only when the
        // second group continues a row.
        if (x > 0) gap = kSpacing + (static_cast<int>(i) == groupStart ? kGroupSpacing : 0);
        if (x > 0 && x + gap + widths[i] > innerWidth) {
            ++row;
            x = 0;
            gap = 0;
        }
        flow.row[i] = row;
        flow.left[i] = x + gap;
        x += gap + widths[i];
    }
    flow.rows = row + 1;
    return flow;
}

// Measures with the larger font although Layout gives the controls the normal one. Returns FALSE
// without a font, leaving both outputs untouched.
BOOL CTickChartTSSelectWnd::MeasureElements(std::vector<int>& widths, int& textHeight) {
    CFontRef* larger = GetParentFont(TRUE);
    if (!larger) return FALSE;
    CWnd* parent = GetParent();
    CClientDC dc(parent ? parent : this);
    const int sample = larger->CalcTextSize(&dc, CString("券")).cx;
    widths.clear();
    textHeight = 0;
    for (int i = 0; i < kControlCount; ++i) {
        const CSize size = larger->CalcTextSize(&dc, CString(GetText(i)));
        const bool caption = i == 0 || i == kFirstCount + 1;
        // Buttons need room for the radio mark besides their text: a sample character 16 wide adds
        // 16 / 2 + 14 = 22.
        widths.push_back(static_cast<int>(size.cx) + (caption ? 0 : sample / 2 + 14));
        textHeight = std::max(textHeight, static_cast<int>(size.cy));
    }
    return TRUE;
}

// Uses the same flow as Layout, so both agree on the row count for a given width. Returns 0 while
// there is no window or font.
int CTickChartTSSelectWnd::GetWantedHeight(int width) {
    std::vector<int> widths;
    int textHeight = 0;
    if (!m_hWnd || !MeasureElements(widths, textHeight)) return 0;
    const Flow flow = FlowElements(widths, width - 2 * kMargin, kFirstCount + 1);
    // The 4 extra per row become 2 above and 2 below each control when Layout centres it in a
    // strip of exactly this height.
    return flow.rows * (std::max(textHeight, kMinHeight) + 4) + 2 * kMargin;
}

void CTickChartTSSelectWnd::Layout(int cx, int cy) {
    CFontRef* font = GetParentFont(FALSE);
    if (!font || cx <= 0 || cy <= 0) return;
    {
        g_controlFont = font->GetSafeHandle();
        for (int i = 0; i < kControlCount; ++i)
            if (CWnd* c = GetControl(i); c && c->GetSafeHwnd())
                c->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(g_controlFont), FALSE);
    }
    std::vector<int> widths;
    int textHeight = 0;
    if (!MeasureElements(widths, textHeight)) return;
    CRect inner(0, 0, cx, cy);
    inner.DeflateRect(kMargin, kMargin);
    const Flow flow = FlowElements(widths, inner.Width(), kFirstCount + 1);
    if (flow.rows <= 0) return;
    // Rows share the inner height evenly, and any remainder of the division stays at the bottom.
    // The early return above keeps the divisor from being zero.
    const int rowHeight = inner.Height() / flow.rows;
    const int height = std::max(textHeight, kMinHeight);
    for (int i = 0; i < kControlCount; ++i) {
        CWnd* c = GetControl(i);
        if (!c || !c->GetSafeHwnd()) continue;
        const size_t k = static_cast<size_t>(i);
        const int top = inner.top + flow.row[k] * rowHeight + (rowHeight - height) / 2;
        c->MoveWindow(inner.left + flow.left[k], top, widths[k], height, TRUE);
    }
    SetSelection(0, m_nFirst);
    SetSelection(1, m_nSecond);
}

void CTickChartTSSelectWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (cx > 0 && cy > 0) Layout(cx, cy);
}

// ---- painting ----

CDC* CTickChartTSSelectWnd::GetMemDC(int width, int height, BOOL flag) {
    // All strips draw into the same DC, so its picture must be used before another call, as
    // OnPaint does.
    return SharedMemDC().GetDC(width, height, flag != FALSE);
}

void CTickChartTSSelectWnd::DrawStrip(CDC* pDC) {
    if (!pDC) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20, RGB(0, 0, 0)));
    // The fill covers only the background, so each control is invalidated to repaint itself over
    // it.
    for (int i = 0; i < kControlCount; ++i)
        if (CWnd* c = GetControl(i); c && c->GetSafeHwnd()) c->Invalidate(TRUE);
}

void CTickChartTSSelectWnd::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // With an empty client area or no memory DC, the strip is drawn straight to the window.
    CDC* mem = client.IsRectEmpty() ? nullptr : GetMemDC(client.Width(), client.Height(), TRUE);
    if (!mem) {
        DrawStrip(&paint);
        return;
    }
    DrawStrip(mem);
    CRect clip;
    paint.GetClipBox(&clip);
    if (clip.IsRectEmpty()) clip = client;
    // The memory picture uses client coordinates, so source and target offsets are the same and
    // only the damaged part is copied.
    paint.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

HBRUSH CTickChartTSSelectWnd::OnCtlColor(CDC* pDC, CWnd* wnd, UINT ctlColor) {
    CBrush& brush = SharedBrush();
    // The old brush has to go first, since a CBrush can hold only one handle. Rebuilding it on
    // each call picks up a changed colour scheme.
    brush.DeleteObject();
    brush.CreateSolidBrush(SchemeColor(20, RGB(0, 0, 0)));
    // Radio buttons ask for their colours as static controls too, so this branch serves captions
    // and buttons alike. Entry 20 is also the strip's fill, which makes the control backgrounds
    // blend in. The returned brush still belongs to SharedBrush.
    if (ctlColor == CTLCOLOR_STATIC && pDC) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(SchemeColor(21, RGB(255, 255, 255)));
        return static_cast<HBRUSH>(brush.GetSafeHandle());
    }
    return CWnd::OnCtlColor(pDC, wnd, ctlColor);
}
