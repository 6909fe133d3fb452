// The ranking windows' shared parts: the number and id helpers, the exchange
// strip and the ranking base (layout, scrolling, painting, refresh cycle).
#include "panes/tick/stats/tickrankwnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "panes/tick/quote/tickbestbuysell.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "kit/xtpcommandbars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

// ============================================================== helpers

namespace tickrank {

namespace {

// Commas between the groups of three digits of the integer part of `text`
// from position `start` (after a sign) to `end` (the decimal point or the end).
CString GroupDigits(const CString& text, int start, int end) {
    CString out = text.Left(start);
    const int digits = end - start;
    for (int i = 0; i < digits; ++i) {
        // A comma goes in wherever the number of digits still to come is a multiple of three. For
        // "1234567.89" the integer part has 7 digits, so commas land before i = 1 and i = 4 and
        // the result is "1,234,567.89". The i > 0 test prevents a leading comma when the count
        // itself divides by three, as in "123456".
        if (i > 0 && (digits - i) % 3 == 0) out += ',';
        out += text[start + i];
    }
    out += text.Mid(end);
    return out;
}

} // namespace

// Accepts an optional sign, at least one digit and an optional fraction made of digits. Other text
// comes back unchanged, so placeholders such as "--", words such as "nan" and numbers that already
// hold commas pass through untouched.
CString InsertThousands(const CString& text) {
    const int n = text.GetLength();
    int start = 0;
    if (n > 0 && (text[0] == '-' || text[0] == '+')) start = 1;
    int end = start;
    while (end < n && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == start) return text;
    if (end < n && text[end] != '.') return text;
    for (int i = end + 1; i < n; ++i)
        if (text[i] < '0' || text[i] > '9') return text;
    return GroupDigits(text, start, end);
}

CString FormatThousands(int value) {
    CString text;
    text.Format("%d", value);
    return InsertThousands(text);
}

CString FormatThousands2f(double value) {
    CString text;
    text.Format("%.2f", value);
    return InsertThousands(text);
}

// Builds an id such as "600000.SH" from the first `keep` characters of the code, trimmed on the
// right. Index 1 selects ".SZ" and other values select ".SH". A blank code or "--" gives "--",
// which LinkRankSymbol and ShowSymbolMenu treat as no symbol.
CString FormatRankSymbolId(const CString& code, int exchangeIndex, int keep) {
    CString c = code.Left(keep);
    c.TrimRight();
    if (c.IsEmpty() || c == "--") return "--";
    CString id;
    id.Format("%s%s", c.GetString(), exchangeIndex == 1 ? ".SZ" : ".SH");
    return id;
}

// Returns the trimmed code of one row. A null key, a row outside the key's current count and a
// "--" field give an empty string, which FormatRankSymbolId in turn shows as "--".
CString ReadRowCode(CStockKey* key, int kind, int row, int keep) {
    if (!key || row < 0 || row >= key->GetTickCurrentIndex(kind)) return CString();
    CString text;
    key->GetTickFieldString(kind, row, 1, text, 0);
    if (text == "--") return CString();
    text = text.Left(keep);
    text.TrimRight();
    return text;
}

// `value` is a scaled integer with `decimals` implied places, shown with two. Zero and kMissing
// both count as no price and give "--".
CString FormatRankPrice(int value, int decimals) {
    if (value == 0 || value == kMissing) return "--";
    static const int kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    long long v = value;
    if (decimals > 2 && decimals - 2 <= 9) {
        const long long cut = kPowers[decimals - 2];
        // Digits past the second place are cut off, not rounded. With 4 decimals, 123456 loses its
        // remainder by 100 and becomes 123400, which prints as 12.34 although 12.3456 would round
        // to 12.35. The remainder of a negative value is negative, so those are cut towards zero
        // as well.
        v -= v % cut;
    }
    const double scale = decimals >= 0 && decimals <= 9 ? kPowers[decimals] : 1;
    double x = static_cast<double>(v) / scale;
    x += x < 0 ? -0.000001 : 0.000001;
    return FormatThousands2f(x);
}

COLORREF RankNameColour(CColorSet* scheme, const CString& id) {
    if (!scheme) return 0;
    const COLORREF colour = GetSymbolNameColor(id, scheme);
    // A name that would get the scheme's flat colour takes colour 430 instead; the other colours
    // of GetSymbolNameColor stay as they are.
    return colour == scheme->GetColor(CLR_FLAT) ? scheme->GetColor(430) : colour;
}

const char* SharedPoolName() { return "TickPane"; }

} // namespace tickrank

// ============================================================== exchange strip

IMPLEMENT_DYNCREATE(CExchSelWnd, CWnd)

BEGIN_MESSAGE_MAP(CExchSelWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_COMMAND_RANGE(CExchSelWnd::kFirstButton, CExchSelWnd::kSecondButton, OnChoose)
END_MESSAGE_MAP()

namespace {

// One buffer object serves the strips of every ranking window. It is created on first use, and
// OnPaint fills it and copies from it within the same call, so nothing drawn there should be
// expected to last until the next paint.
CMemDC& StripMemDC() {
    static CMemDC dc;
    return dc;
}

} // namespace

CExchSelWnd::~CExchSelWnd() = default;

// The settings belong to the parent, which has to be a CTickChildWnd. The result is null before
// the strip has a window or under another kind of parent, so callers check it.
CTickModeData* CExchSelWnd::OwnerSettings() {
    auto* owner = GetSafeHwnd() ? dynamic_cast<CTickChildWnd*>(GetParent()) : nullptr;
    return owner ? owner->GetHostModeData() : nullptr;
}

CColorSet* CExchSelWnd::Scheme() { return GetSafeHwnd() ? GetColorSetOfWnd(this) : nullptr; }

int CExchSelWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // WS_GROUP on both buttons makes each one a radio group of its own, so Windows does not clear
    // one when the other is clicked. That is why the code sets both check states by hand here, in
    // OnChoose and in SyncWithRankType.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON;
    if (!m_first.Create(CStrUtil::LoadResourceString(62602), style, CRect(0, 0, 0, 0), this, kFirstButton)) return -1;
    if (!m_second.Create(CStrUtil::LoadResourceString(62603), style, CRect(0, 0, 0, 0), this, kSecondButton))
        return -1;
    const bool first = GetRankType() == 1;
    m_first.SetCheck(first ? BST_CHECKED : BST_UNCHECKED);
    m_second.SetCheck(first ? BST_UNCHECKED : BST_CHECKED);
    return 0;
}

void CExchSelWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    CClientDC dc(this);
    if (CTickModeData* data = OwnerSettings())
        if (CFontRef* font = data->GetFont(0)) {
            for (CButton* b : {&m_first, &m_second})
                if (b->GetSafeHwnd()) b->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), FALSE);
            // The same font goes into the measuring DC as into the buttons, since the button
            // widths below are computed from the text extent.
            dc.SelectObject(font->GetFont());
        }
    const int y = std::max(0, (cy - 14) / 2);
    int height = 0;
    int right = 0;
    if (m_first.GetSafeHwnd()) {
        CString text;
        m_first.GetWindowText(text);
        const CSize size = dc.GetTextExtent(text);
        height = size.cy + 4;
        // The 18 extra pixels leave room for the radio mark. With a caption 30 pixels wide this
        // button spans 6 to 54 and the second one starts at 60. The vertical position is pulled up
        // for a tall font: with cy = 24, a height of 16 keeps y = 5, while a height of 22 moves it
        // to 2 so that the bottom edge stays inside.
        m_first.MoveWindow(6, std::min(y, std::max(0, cy - height)), size.cx + 18, height, TRUE);
        right = 6 + size.cx + 18;
    }
    if (m_second.GetSafeHwnd()) {
        CString text;
        m_second.GetWindowText(text);
        const CSize size = dc.GetTextExtent(text);
        if (!m_first.GetSafeHwnd())
            m_second.MoveWindow(26, y, size.cx + 18, std::max(0, cy - y), TRUE);
        else
            m_second.MoveWindow(right + 6, std::min(y, std::max(0, cy - height)), size.cx + 18, height, TRUE);
    }
}

CDC* CExchSelWnd::GetMemDC(int cx, int cy, bool flag) { return StripMemDC().GetDC(cx, cy, flag); }

void CExchSelWnd::DrawBackground(CDC* pDC) {
    CColorSet* scheme = Scheme();
    if (!pDC || !scheme) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, scheme->GetColor(20));
}

void CExchSelWnd::OnPaint() {
    // The paint DC has to be created even if nothing can be buffered, because it validates the
    // update region; without it Windows would keep sending WM_PAINT. When no memory DC is
    // available the background is painted directly.
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CDC* mem = client.IsRectEmpty() ? nullptr : GetMemDC(client.Width(), client.Height(), true);
    if (!mem) {
        DrawBackground(&paint);
        return;
    }
    DrawBackground(mem);
    CRect clip;
    paint.GetClipBox(&clip);
    if (clip.IsRectEmpty()) clip = client;
    paint.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

HBRUSH CExchSelWnd::OnCtlColor(CDC* pDC, CWnd* wnd, UINT ctlColor) {
    CColorSet* scheme = Scheme();
    // The brush is a member because Windows uses the returned handle after this handler has ended.
    // Rebuilding it on each call makes a changed colour scheme take effect without a separate
    // notice. Radio buttons ask for their colours as CTLCOLOR_STATIC, so that is the case that
    // gets this brush.
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(scheme ? scheme->GetColor(20) : RGB(0, 0, 0));
    if (ctlColor == CTLCOLOR_STATIC && pDC) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(scheme ? scheme->GetColor(21) : RGB(255, 255, 255));
        return static_cast<HBRUSH>(m_brush.GetSafeHandle());
    }
    return CWnd::OnCtlColor(pDC, wnd, ctlColor);
}

// Two numberings meet here: the settings store the rank type as 1 or 2, while the message to the
// parent carries 0 or 1, the value CRankBase keeps in m_exchange. A change to one has to be
// carried through to the other.
void CExchSelWnd::OnChoose(UINT id) {
    const bool first = id == kFirstButton;
    m_first.SetCheck(first ? BST_CHECKED : BST_UNCHECKED);
    m_second.SetCheck(first ? BST_UNCHECKED : BST_CHECKED);
    if (CTickModeData* data = OwnerSettings()) {
        const int before = data->GetRankType();
        data->SetRankType(first ? 1 : 2);
        // The choice is kept with the page: a new one marks it changed.
        auto* owner = dynamic_cast<CTickChildWnd*>(GetParent());
        // The type is read back after being set, so the page is marked only if the stored value
        // really differs. Clicking the button that is already chosen leaves the page unmarked but
        // still posts the message below.
        if (data->GetRankType() != before && owner)
            if (CTickPaneWnd* pane = owner->FindHostTickPane(nullptr)) pane->MarkPageModified(2);
    }
    CWnd* parent = GetParent();
    if (!parent) return;
    // Posted rather than sent, so the parent reloads its rows after this click handler has
    // returned. The focus then moves from the button to the parent's own parent.
    parent->PostMessage(tickrank::kMsgExchangeChosen, static_cast<WPARAM>(id - kFirstButton), 0);
    if (CWnd* pane = parent->GetParent()) pane->SetFocus();
}

int CExchSelWnd::GetRankType() {
    CTickModeData* data = OwnerSettings();
    return data ? data->GetRankType() : 1;
}

// Gives 0 or 1 for the checked button and -1 if neither exists or is checked.
// CRankBase::OnShowChild turns -1 into 0.
int CExchSelWnd::GetSelection() {
    if (m_first.GetSafeHwnd() && m_first.GetCheck() == BST_CHECKED) return 0;
    if (m_second.GetSafeHwnd() && m_second.GetCheck() == BST_CHECKED) return 1;
    return -1;
}

// Brings the buttons in line with the stored rank type, mapping type 1 to selection 0 and type 2
// to selection 1. Another type leaves them as they are. SetCheck raises no click notification, so
// this does not come back through OnChoose.
void CExchSelWnd::SyncWithRankType(bool apply) {
    if (!apply) return;
    const int type = GetRankType();
    const int selection = GetSelection();
    if (type == 1 && selection != 0) {
        m_first.SetCheck(BST_CHECKED);
        m_second.SetCheck(BST_UNCHECKED);
    } else if (type == 2 && selection != 1) {
        m_first.SetCheck(BST_UNCHECKED);
        m_second.SetCheck(BST_CHECKED);
    }
}

void CExchSelWnd::PrintTo(CDC* pDC, int scale) {
    CColorSet* scheme = Scheme();
    if (!pDC || !scheme) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, scheme->GetColor(20));
    for (CButton* b : {&m_first, &m_second}) {
        if (!b->GetSafeHwnd()) continue;
        CRect r;
        b->GetWindowRect(&r);
        ScreenToClient(&r);
        // Viewport offsets are in device units, which the mapping of the DC does not scale, so the
        // button's position is multiplied by hand: a button at x = 60 printed at scale 4 moves the
        // origin by 240. The old origin is restored before the next button, otherwise the offsets
        // would add up.
        const CPoint old = pDC->OffsetViewportOrg(r.left * scale, r.top * scale);
        b->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), PRF_CLIENT | PRF_CHILDREN | PRF_OWNED);
        pDC->SetViewportOrg(old);
    }
}

void CExchSelWnd::Repaint() {
    if (!GetSafeHwnd()) return;
    Invalidate(TRUE);
    UpdateWindow();
}

// ============================================================== ranking base

IMPLEMENT_DYNAMIC(CRankBase, CTickChildWnd)

BEGIN_MESSAGE_MAP(CRankBase, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_KEYDOWN()
    ON_MESSAGE(tickrank::kMsgExchangeChosen, OnExchangeChosen)
    ON_MESSAGE(tickrank::kMsgIgnored, OnIgnoredNotice)
END_MESSAGE_MAP()

using tickrank::kBandHeight;
using tickrank::kBarThickness;
using tickrank::kColumnSlots;
using tickrank::Widths;

CRankBase::CRankBase() : m_pool(0) {}

CRankBase::~CRankBase() { m_pool.ClearPoolStockKey(); }

int CRankBase::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    // The scheme is required because both scroll bars take their style from it; returning -1 makes
    // the window creation fail. The bars are created without WS_VISIBLE and stay hidden until
    // Layout finds that they are needed.
    CColorSet* scheme = GetColorScheme();
    if (!scheme) return -1;
    if (!m_selector.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, CExchSelWnd::kId))
        return -1;
    // Both bars share kBarId. They are told apart by their message, WM_HSCROLL or WM_VSCROLL, and
    // not by the id.
    if (!m_hBar.Create(nullptr, nullptr, WS_CHILD | SBS_HORZ, CRect(0, 0, 0, 0), this, kBarId, nullptr,
                       scheme->GetStyle()))
        return -1;
    if (!m_vBar.Create(nullptr, nullptr, WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, kBarId, nullptr,
                       scheme->GetStyle()))
        return -1;
    return 0;
}

void CRankBase::OnSize(UINT type, int cx, int cy) {
    CTickChildWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    Layout(false);
    if (m_selector.GetSafeHwnd()) m_selector.MoveWindow(0, 0, CExchSelWnd::kWidth, kBandHeight, TRUE);
}

// Without a stock key the window counts as available. With one, its exchange id must be 8 or 9 and
// the user must hold the quote right for that exchange.
BOOL CRankBase::IsAvailable() {
    CStockKey* key = GetStockKey();
    if (!key) return TRUE;
    const int e = key->GetExchID();
    return (e == 8 || e == 9) && CTickBestBuySellExWnd::HasExchangeQuoteRight(e) ? TRUE : FALSE;
}

// The area below the selector band, in client coordinates. If the window is no taller than the
// band, top reaches or passes bottom, which IsRectEmpty reports as empty; the layout and drawing
// code relies on that test to stop early.
void CRankBase::GetContentRect(RECT* out) {
    if (!out) return;
    CRect client;
    GetClientRect(&client);
    if (!client.IsRectEmpty()) client.top += kBandHeight;
    *out = client;
}

bool CRankBase::IsBare() { return GetHostModeData() && IsFullScreenBare(this); }

void CRankBase::InvalidateNow() {
    if (!GetSafeHwnd()) return;
    Invalidate(FALSE);
    UpdateWindow();
}

void CRankBase::SetScrollPositions(int pos) {
    for (CFlatScrollbar* bar : {&m_vBar, &m_hBar})
        if (bar->GetSafeHwnd()) bar->SetScrollPos(pos, TRUE);
}

// Replaces the pool's entry for the id and returns the key looked up in the pool, or null if the
// pool refuses the id. As the old entry is dropped first, do not go on using a key fetched earlier
// for the same id.
CStockKey* CRankBase::AddRankSymbol(const CString& id) {
    // Dropping an id the pool does not hold yet is no failure.
    m_pool.DelPoolStockKey(id);
    if (!m_pool.AddPoolStockKey(id, false, true, true)) return nullptr;
    return m_pool.GetPoolStockKey(id.GetString());
}

// ---- the tick child's protocol ----

void CRankBase::OnSymbolChanged() {
    // The positions go back to zero first, because the Layout call inside Refresh carries the old
    // ones over and would open the new list part way down. SelectSymbols comes before Refresh so
    // that the data pulled belongs to the new choice.
    SetScrollPositions(0);
    SelectSymbols();
    Refresh();
}

void CRankBase::OnVDDataNotify(WPARAM, LPARAM, BOOL) {}

void CRankBase::OnFontChanged() {
    // Side 0 has to be measured before side 1, and both before Layout, which works from the stored
    // widths.
    UpdateColumnWidths(true, true, 0);
    UpdateColumnWidths(true, true, 1);
    Layout(false);
    InvalidateNow();
}

void CRankBase::OnColorChanged() {
    if (CColorSet* scheme = GetColorScheme())
        for (CFlatScrollbar* bar : {&m_vBar, &m_hBar})
            if (bar->GetSafeHwnd()) bar->ColorSetChange(scheme->GetStyle());
    m_selector.Repaint();
    InvalidateNow();
}

void CRankBase::OnShowChild(BOOL shown) {
    if (!shown) return;
    // The stored rank type may have changed while the window was hidden, so the buttons are
    // synchronised before the exchange is read from them. The pool is initialised before
    // OnSymbolChanged, which selects the symbols and refreshes.
    m_selector.SyncWithRankType(true);
    m_exchange = std::max(0, m_selector.GetSelection());
    m_pool.Init(tickrank::SharedPoolName());
    OnSymbolChanged();
}

void CRankBase::OnDataReload() {}

// A value other than 0 or 1 keeps the current exchange, but the rows are still selected and
// refreshed.
LRESULT CRankBase::OnExchangeChosen(WPARAM wParam, LPARAM) {
    if (wParam == 0 || wParam == 1) m_exchange = static_cast<int>(wParam);
    OnSymbolChanged();
    return 1;
}

// One refresh cycle. If PullUpdates returns false, the rows, widths and screen stay as they were.
// Otherwise the order matters: the widths are measured from the new rows, and Layout needs both
// the row counts and the widths. If repaints are deferred, a pending flag is set in place of
// painting now.
bool CRankBase::Refresh() {
    if (!PullUpdates()) return false;
    BuildRows();
    UpdateColumnWidths(true, true, 0);
    UpdateColumnWidths(true, true, 1);
    Layout(false);
    if (IsPaneRepaintDeferred())
        SetPaneRepaintPending(TRUE);
    else
        InvalidateNow();
    return true;
}

// ---- columns ----

Widths CRankBase::MeasureHeaders(int side, bool* changed) {
    Widths w{};
    if (GetSafeHwnd() && side >= 0 && side <= 1) {
        CClientDC dc(this);
        for (int i = 0; i < m_columnCount[side] && i < kColumnSlots; ++i)
            w[static_cast<size_t>(i)] = GetTextWidth(&dc, 0, GetColumnCaption(m_columns[side][static_cast<size_t>(i)], side), FALSE);
    }
    if (changed) *changed = w != m_widths;
    return w;
}

Widths CRankBase::MeasureRows(int, bool* changed) {
    Widths w{};
    if (changed) *changed = std::any_of(m_widths.begin(), m_widths.end(), [](int v) { return v != 0; });
    return w;
}

// One set of widths serves both sides so that their columns match. Side 0 overwrites the stored
// widths and side 1 can only widen them, hence the calls in the order 0, 1. If side 0 wants 40 and
// side 1 wants 55, the column becomes 55; if the next round wants 45 and 30, it shrinks to 45.
// Calling side 1 alone could not shrink a column.
bool CRankBase::UpdateColumnWidths(bool headers, bool rows, int side) {
    bool changedHeaders = false, changedRows = false;
    const Widths h = headers ? MeasureHeaders(side, &changedHeaders) : Widths{};
    const Widths r = rows ? MeasureRows(side, &changedRows) : Widths{};
    for (size_t i = 0; i < m_widths.size(); ++i) {
        const int wanted = std::max(h[i], r[i]);
        m_widths[i] = side == 0 ? wanted : std::max(m_widths[i], wanted);
    }
    return changedHeaders || changedRows;
}

// Shares the spare width equally among the columns, with at least 4 pixels for each. In mode 0 the
// two tables stand side by side, so the widths count twice: with a sum of 200, 5 columns per side
// and 500 available, the extra is (500 - 400) / 10 = 10. With 420 available it would be 2 and is
// raised to 4. Without columns it returns 4 and avoids dividing by zero.
int CRankBase::GetColumnExtra(int available) {
    int sum = 0;
    for (int w : m_widths) sum += w;
    const int need = m_mode == 0 ? 2 * sum : sum;
    const int count = m_mode == 0 ? m_columnCount[0] + m_columnCount[1] : m_columnCount[0];
    if (count <= 0) return 4;
    return std::max(4, (available - need) / count);
}

CString CRankBase::GetColumnCaption(int, int) { return "--"; }
CString CRankBase::GetSideCaption(int) { return "--"; }

// ---- layout ----

namespace {

int SumOf(const Widths& w) {
    int s = 0;
    for (int v : w) s += v;
    return s;
}

} // namespace

// Mode 0 puts the tables side by side, mode 1 stacks them. An empty area or an unknown row height
// leaves the mode unchanged.
void CRankBase::ChooseLayoutMode() {
    CRect r;
    GetContentRect(&r);
    if (r.IsRectEmpty() || m_rowHeight <= 0) return;
    // The 8 per column is the minimum extra of 4 from GetColumnExtra, counted for two sides.
    // Widths summing to 200 with 5 columns need 440 pixels, and anything narrower is stacked. The
    // width of a vertical bar is set aside first if the longer table, with its caption and header,
    // does not fit in height.
    const int need = 2 * SumOf(m_widths) + 8 * m_columnCount[0];
    const int allowance = r.Height() / m_rowHeight < std::max(m_rowCount[0], m_rowCount[1]) + 2 ? kBarThickness : 0;
    m_mode = r.Width() - allowance < need ? 1 : 0;
}

// Works out the row height, the mode, the extra width and both scroll bars, in that order, as each
// step uses the ones before. It must run again after a change of size, font, row counts or column
// widths, since DrawAll and GetVisibleRowRange read what it leaves behind.
void CRankBase::Layout(bool) {
    if (!GetSafeHwnd()) return;
    const bool bare = IsBare();
    {
        CClientDC dc(this);
        m_rowHeight = std::max(GetLineHeight(&dc, 1, TRUE, TRUE), GetLineHeight(&dc, 0, TRUE, TRUE)) + 6;
    }
    ChooseLayoutMode();
    CRect r;
    GetContentRect(&r);
    if (r.IsRectEmpty() || m_rowHeight <= 0) return;
    const int h = m_rowHeight;
    const int W = r.Width(), H = r.Height();
    const int fit = H / h;
    const int n0 = m_rowCount[0], n1 = m_rowCount[1];
    // Heights are counted in lines of one row height. Stacked tables add two captions and two
    // headers, side by side tables one line of each: with 10 rows per side that makes 24 lines or
    // 12.
    const bool vNeeded = m_mode == 1 ? fit < n0 + n1 + 4 : fit < std::max(n0, n1) + 2;
    m_extra = GetColumnExtra(vNeeded ? W - 17 : W);
    int D = SumOf(m_widths) + m_extra * m_columnCount[0];
    if (m_mode == 0) D *= 2;
    const int V = vNeeded ? W - kBarThickness : W;
    // Content narrower than the view is widened to it, so the horizontal bar appears only when the
    // columns at their chosen width really exceed the space beside the vertical bar.
    if (D < V) D = V;
    const bool hNeeded = V < D;

    SCROLLINFO info{};
    info.cbSize = sizeof info;
    if (hNeeded) {
        CRect bar(r.left, r.bottom - 18, r.right, r.bottom - 2);
        // In the bare full screen view the bar is moved almost wholly below the client area. It
        // keeps its range and its shown state, so its position still shifts the drawing and the
        // arrow keys still work.
        if (bare) bar.OffsetRect(0, 17);
        m_hBar.MoveWindow(&bar, TRUE);
        SCROLLINFO old{};
        old.cbSize = sizeof old;
        old.fMask = SIF_ALL;
        m_hBar.GetScrollInfo(&old);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        info.nMax = D;
        info.nPage = static_cast<UINT>(V);
        // The old position is kept as far as the new range allows, so a periodic refresh does not
        // throw the user back to the start. Horizontal positions are pixels, vertical ones are
        // lines.
        info.nPos = std::clamp(old.nPos, 0, std::max(0, D - V + 1));
        m_hBar.SetScrollInfo(&info, TRUE);
        m_hBar.ShowWindow(SW_SHOW);
    } else {
        m_hBar.MoveWindow(0, 0, 0, 0, FALSE);
        // A zeroed structure with SIF_ALL clears range, page and position, so an old offset does
        // not come back when the bar is needed again.
        SCROLLINFO none{};
        none.cbSize = sizeof none;
        none.fMask = SIF_ALL;
        m_hBar.SetScrollInfo(&none, FALSE);
        m_hBar.ShowWindow(SW_HIDE);
    }
    m_hBarShown = hNeeded;
    if (vNeeded) {
        CRect bar(r.right - kBarThickness, r.top, r.right, hNeeded ? r.bottom - kBarThickness : r.bottom);
        if (bare) bar.OffsetRect(17, 0);
        m_vBar.MoveWindow(&bar, TRUE);
        SCROLLINFO old{};
        old.cbSize = sizeof old;
        old.fMask = SIF_ALL;
        m_vBar.GetScrollInfo(&old);
        const int M = m_mode == 1 ? n0 + n1 + 3 : std::max(n0, n1) + 1;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        info.nMax = M;
        info.nPage = static_cast<UINT>(fit);
        info.nPos = std::clamp(old.nPos, 0, std::max(0, M - fit + 1));
        m_vBar.SetScrollInfo(&info, TRUE);
        m_vBar.ShowWindow(SW_SHOW);
    } else {
        m_vBar.MoveWindow(0, 0, 0, 0, FALSE);
        SCROLLINFO none{};
        none.cbSize = sizeof none;
        none.fMask = SIF_ALL;
        m_vBar.SetScrollInfo(&none, FALSE);
        m_vBar.ShowWindow(SW_HIDE);
    }
    m_vBarShown = vNeeded;
}

// Gives the zero-based rows of one side that are in view, both ends included. It returns false for
// bad arguments and when no row of that side can be seen; the range is then not usable.
bool CRankBase::GetVisibleRowRange(int side, int* first, int* last) {
    if (!first || !last || side < 0 || side > 1) return false;
    const int ns = m_rowCount[side];
    if (!m_vBarShown) {
        *first = 0;
        *last = ns - 1;
        return *last >= *first;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    m_vBar.GetScrollInfo(&info);
    const int p = info.nPos, g = static_cast<int>(info.nPage);
    const int c = m_mode == 0 ? 2 : side * (m_rowCount[0] + 2) + 2;
    *first = std::max(0, p - c);
    *last = std::min(p - c + g - 1, ns - 1);
    return *last >= *first;
}

// ---- scrolling ----

void CRankBase::OnVScroll(UINT code, UINT, CScrollBar*) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!m_vBar.GetSafeHwnd() || !m_vBar.GetScrollInfo(&info) || info.fMask == 0) return;
    int pos = info.nPos;
    const int page = static_cast<int>(info.nPage);
    switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    // A page step is one line less than a page, so one line of the old view stays visible for
    // orientation.
    case SB_PAGEUP: pos -= page - 1; break;
    case SB_PAGEDOWN: pos += page - 1; break;
    // The position is taken from the scroll info rather than from the message, whose position
    // field has 16 bits.
    case SB_THUMBPOSITION: case SB_THUMBTRACK: pos = info.nTrackPos; break;
    default: break;
    }
    pos = std::max(pos, info.nMin);
    pos = std::min(pos, info.nMax - page + 1);
    // The lower limit is applied again because the upper one can fall below it when a page is
    // larger than the range: with a range of 0 to 5 and a page of 8 the upper limit is -2.
    pos = std::max(pos, info.nMin);
    if (pos == info.nPos) return;
    m_vBar.SetScrollPos(pos, TRUE);
    InvalidateNow();
}

void CRankBase::OnHScroll(UINT code, UINT, CScrollBar*) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!m_hBar.GetSafeHwnd() || !m_hBar.GetScrollInfo(&info) || info.fMask == 0) return;
    int pos = info.nPos;
    const int page = static_cast<int>(info.nPage);
    switch (code) {
    case SB_PAGELEFT: pos -= page - 1; break;
    case SB_PAGERIGHT: pos += page - 1; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: pos = info.nTrackPos; break;
    // SB_LEFT and SB_RIGHT move by one pixel here and are the codes OnKeyDown sends for the arrow
    // keys.
    case SB_LEFT: pos -= 1; break;
    case SB_RIGHT: pos += 1; break;
    default: break;   // SB_LINELEFT and SB_LINERIGHT keep it
    }
    pos = std::max(pos, info.nMin);
    pos = std::min(pos, info.nMax - page + 1);
    pos = std::max(pos, info.nMin);
    if (pos == info.nPos) return;
    m_hBar.SetScrollPos(pos, TRUE);
    InvalidateNow();
}

// Keys are turned into the scroll messages the bars would send, so stepping, limits and repainting
// stay in OnVScroll and OnHScroll.
void CRankBase::OnKeyDown(UINT key, UINT, UINT) {
    const LPARAM v = reinterpret_cast<LPARAM>(m_vBar.GetSafeHwnd());
    const LPARAM h = reinterpret_cast<LPARAM>(m_hBar.GetSafeHwnd());
    switch (key) {
    case VK_PRIOR: SendMessage(WM_VSCROLL, SB_PAGEUP, v); break;
    case VK_NEXT: SendMessage(WM_VSCROLL, SB_PAGEDOWN, v); break;
    case VK_UP: SendMessage(WM_VSCROLL, SB_LINEUP, v); break;
    case VK_DOWN: SendMessage(WM_VSCROLL, SB_LINEDOWN, v); break;
    case VK_LEFT: SendMessage(WM_HSCROLL, SB_LEFT, h); break;
    case VK_RIGHT: SendMessage(WM_HSCROLL, SB_RIGHT, h); break;
    default: break;
    }
}

// ---- painting ----

void CRankBase::OnDraw(CDC* pDC) {
    if (!pDC) return;
    PaintClipBox(pDC, [&](CDC* dc, const CRect& clip) {
        if (!IsParentReady()) return;
        CRect client;
        GetClientRect(&client);
        CRect meet;
        if (meet.IntersectRect(&client, &clip)) DrawAll(dc);
    });
}

// Draws the whole window for printing: background, then the tables by way of a bitmap of client
// size, then the selector and the bars on top. If the parent is not ready or the client area is
// empty, just the background is drawn. The bitmap does not depend on what is visible on screen.
void tickrank::PrintRankWindow(CWnd& wnd, CDC* pDC, int scale, bool ready, COLORREF back,
                               const std::function<void(CDC*)>& drawAll, CExchSelWnd& selector, CFlatScrollbar& hBar,
                               CFlatScrollbar& vBar) {
    CRect client;
    wnd.GetClientRect(&client);
    pDC->FillSolidRect(&client, back);
    if (!ready || client.IsRectEmpty()) return;
    CDC mem;
    CBitmap bitmap;
    if (mem.CreateCompatibleDC(pDC) && bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height())) {
        CBitmap* old = mem.SelectObject(&bitmap);
        mem.FillSolidRect(&client, back);
        drawAll(&mem);
        pDC->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
        // The bitmap is destroyed before the memory DC, as locals go in reverse order, and GDI
        // cannot delete a bitmap that is still selected; so the old one goes back in first.
        mem.SelectObject(old);
    }
    // The selector draws at the origin it is given; a scroll bar draws itself
    // at its place in the window, so its origin moves by the rest of the scale.
    auto printChild = [&](CWnd& child, int factor, auto&& print) {
        if (!child.GetSafeHwnd() || !(child.GetStyle() & WS_VISIBLE)) return;   // shown in the window, even off screen
        CRect r;
        child.GetWindowRect(&r);
        wnd.ScreenToClient(&r);
        const CPoint old = pDC->OffsetViewportOrg(r.left * factor, r.top * factor);
        print();
        pDC->SetViewportOrg(old);
    };
    printChild(selector, scale, [&] { selector.PrintTo(pDC, scale); });
    printChild(hBar, scale - 1, [&] { hBar.Printing(pDC); });
    printChild(vBar, scale - 1, [&] { vBar.Printing(pDC); });
}

void CRankBase::DrawToDC(CDC* pDC, int scale) {
    if (!pDC) return;
    tickrank::PrintRankWindow(*this, pDC, scale, IsParentReady() != FALSE, SchemeColor(20), [&](CDC* dc) { DrawAll(dc); },
                              m_selector, m_hBar, m_vBar);
}

// The text colour is the caller's, set on the DC beforehand. Text too wide for the cell ends in an
// ellipsis, and DT_NOPREFIX keeps an ampersand in a name from being read as an underline mark.
void CRankBase::DrawCellText(CDC* pDC, CFontRef* font, RECT cell, const CString& text, UINT format) {
    if (!pDC || !font) return;
    CFont* old = pDC->SelectObject(font->GetFont());
    const int mode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(text, &cell, format | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SetBkMode(mode);
    pDC->SelectObject(old);
}

void CRankBase::DrawCellBorder(CDC* pDC, const RECT* cell) {
    if (!pDC || !cell) return;
    CPen pen(PS_SOLID, 1, SchemeColor(388));
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
    // Rectangle leaves out its right and bottom edge, so the 1 added puts those lines on
    // cell->right and cell->bottom. The next cell starts there and draws over the same line, which
    // keeps the grid one pixel wide.
    pDC->Rectangle(cell->left, cell->top, cell->right + 1, cell->bottom + 1);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CRankBase::DrawUnderline(CDC* pDC, CFontRef* font, const RECT* cell, const CString& text, COLORREF colour) {
    if (!pDC || !font || !cell || text.IsEmpty()) return;
    const CSize size = font->CalcTextSize(pDC, text);
    const int width = std::min(static_cast<int>(size.cx), static_cast<int>(cell->right - cell->left));
    // This is the lower edge of vertically centred text: in a cell from 0 to 20 with text 12 high,
    // y is 20 - 4 = 16. The line starts at the cell's left edge, so it suits left-aligned text,
    // and it is cut to the cell width for text that ends in an ellipsis.
    const int y = cell->bottom - (cell->bottom - cell->top - size.cy) / 2;
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(cell->left, y);
    pDC->LineTo(cell->left + width, y);
    pDC->SelectObject(old);
}

// Places the caption, header and row bands of both sides from the scroll positions and the stored
// layout, then draws them through the per-side methods. Printing comes through here too, so it
// must not depend on a window DC.
void CRankBase::DrawAll(CDC* pDC) {
    CColorSet* scheme = GetColorScheme();
    CTickModeData* data = GetHostModeData();
    if (!pDC || !scheme || !data || m_rowHeight <= 0) return;
    CFontRef* captionFont = data->GetLargerFont(2);
    CFontRef* headerFont = data->GetFont(0);
    CFontRef* textFont = data->GetSmallerFont(0);
    CFontRef* digitFont = data->GetSmallerFont(1);
    CRect r;
    GetContentRect(&r);
    if (r.IsRectEmpty()) return;
    const int h = m_rowHeight;
    const int x0 = r.left - (m_hBarShown ? m_hBar.GetScrollPos() : 0);
    // The vertical position counts lines, so it is multiplied by the row height: position 3 with
    // rows of 20 pixels moves everything up by 60. The horizontal position is already in pixels. A
    // bar that is not shown counts as zero.
    const int y0 = r.top - h * (m_vBarShown ? m_vBar.GetScrollPos() : 0);
    const int T = SumOf(m_widths) + m_extra * m_columnCount[0];
    CRect caption[2], header[2], rows[2];
    if (m_mode == 0) {
        for (int s = 0; s < 2; ++s) {
            const int left = x0 + s * T;
            caption[s] = CRect(left, y0, left + T, y0 + h);
            header[s] = CRect(left, y0 + h, left + T, y0 + 2 * h);
            rows[s] = CRect(left, y0 + 2 * h, left + T, y0 + 2 * h + h * m_rowCount[s]);
        }
    } else {
        caption[0] = CRect(x0, y0, x0 + T, y0 + h);
        header[0] = CRect(x0, y0 + h, x0 + T, y0 + 2 * h);
        rows[0] = CRect(x0, y0 + 2 * h, x0 + T, y0 + 2 * h + h * m_rowCount[0]);
        const int top = rows[0].bottom;
        caption[1] = CRect(x0, top, x0 + T, top + h);
        header[1] = CRect(x0, top + h, x0 + T, top + 2 * h);
        rows[1] = CRect(x0, top + 2 * h, x0 + T, top + 2 * h + h * m_rowCount[1]);
    }
    // The row bands are stored with the scroll offset included but not clipped, so they may reach
    // above or below the visible area. An early return above leaves the previous ones in place.
    m_hit[0] = rows[0];
    m_hit[1] = rows[1];
    CRect clip;
    pDC->GetClipBox(&clip);
    clip.IntersectRect(&clip, &r);
    const int saved = pDC->SaveDC();
    // Clipping to the content area keeps rows scrolled upwards from being painted over the
    // selector band. RestoreDC removes this clip at the end, along with other DC state changed in
    // between.
    pDC->IntersectClipRect(&r);
    const COLORREF back = scheme->GetColor(50), text = scheme->GetColor(56);
    DrawCaption0(pDC, captionFont, &caption[0], &clip);
    DrawHeader0(pDC, headerFont, &header[0], &clip, &back, &text);
    DrawRows0(pDC, textFont, digitFont, &rows[0], &clip);
    DrawCaption1(pDC, captionFont, &caption[1], &clip);
    DrawHeader1(pDC, headerFont, &header[1], &clip, &back, &text);
    DrawRows1(pDC, textFont, digitFont, &rows[1], &clip);
    pDC->RestoreDC(saved);
}

void CRankBase::DrawStatus(CDC*, int, const RECT*) {}
void CRankBase::DrawRows0(CDC*, CFontRef*, CFontRef*, RECT*, const RECT*) {}
void CRankBase::DrawRows1(CDC*, CFontRef*, CFontRef*, RECT*, const RECT*) {}

void CRankBase::DrawCaption0(CDC* pDC, CFontRef* font, RECT* band, const RECT* clip) {
    DrawCaption(pDC, font, band, 0, clip);
}
void CRankBase::DrawCaption1(CDC* pDC, CFontRef* font, RECT* band, const RECT* clip) {
    DrawCaption(pDC, font, band, 1, clip);
}

namespace {

bool BandVisible(const RECT* band, const RECT* clip, bool hBar) {
    if (!band || !clip) return false;
    CRect meet;
    if (!meet.IntersectRect(band, clip)) return false;
    // A band cut off at the top is still drawn, but one that runs past the bottom is not. With a
    // horizontal bar the limit is 16 pixels higher: for a clip bottom of 300, a band ending at 284
    // is drawn and one ending at 290 is left out.
    return band->bottom <= clip->bottom - (hBar ? 16 : 0);
}

} // namespace

void CRankBase::DrawCaption(CDC* pDC, CFontRef* font, RECT* band, int side, const RECT* clip) {
    CColorSet* scheme = GetColorScheme();
    if (!pDC || !scheme || !BandVisible(band, clip, m_hBarShown)) return;
    pDC->FillSolidRect(band, scheme->GetColor(399));
    DrawCellBorder(pDC, band);
    const COLORREF old = pDC->SetTextColor(scheme->GetColor(side == 0 ? 428 : 429));
    DrawCellText(pDC, font, *band, GetSideCaption(side), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(old);
    // The status comes last so that it lies over the caption's fill and text. The base version
    // draws nothing.
    DrawStatus(pDC, side, band);
}

void CRankBase::DrawHeader0(CDC* pDC, CFontRef* font, RECT* row, const RECT* clip, const COLORREF* back,
                            const COLORREF* text) {
    DrawHeader(pDC, font, row, clip, 0, back, text);
}
void CRankBase::DrawHeader1(CDC* pDC, CFontRef* font, RECT* row, const RECT* clip, const COLORREF* back,
                            const COLORREF* text) {
    DrawHeader(pDC, font, row, clip, 1, back, text);
}

void CRankBase::DrawHeader(CDC* pDC, CFontRef* font, RECT* row, const RECT* clip, int side, const COLORREF* back,
                           const COLORREF* text) {
    if (!pDC || !back || !text || side < 0 || side > 1 || !BandVisible(row, clip, m_hBarShown)) return;
    const COLORREF old = pDC->SetTextColor(*text);
    int left = row->left;
    for (int i = 0; i < m_columnCount[side] && i < kColumnSlots; ++i) {
        CRect cell(left, row->top, left + m_widths[static_cast<size_t>(i)] + m_extra, row->bottom);
        // The last column runs to the row's right edge, so pixels lost in the division by
        // GetColumnExtra leave no gap, nor does a side with fewer columns than side 0, whose count
        // sets the table width. A column that would pass the edge is cut there, and the max keeps
        // its width from becoming negative.
        if (i == m_columnCount[side] - 1 || cell.right > row->right) cell.right = std::max(cell.left, static_cast<int>(row->right));
        pDC->FillSolidRect(&cell, *back);
        DrawCellBorder(pDC, &cell);
        DrawCellText(pDC, font, cell, GetColumnCaption(m_columns[side][static_cast<size_t>(i)], side),
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        left = cell.right;
    }
    pDC->SetTextColor(old);
}

// ---- symbols of the rows ----

bool CRankBase::LinkRankSymbol(const CString& id, bool doubleClick) {
    // Returns false when there is nothing to link: no symbol, no settings, the bare full screen
    // view or no host pane. True means the id was handed to the pane.
    if (id.IsEmpty() || id == "--" || !GetHostModeData() || IsBare()) return false;
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    if (!pane) return false;
    pane->LinkSymbol(id, doubleClick);
    return true;
}

// Returns false only if there is no pane or no settings. Once the pane is activated the click
// counts as handled, even if no menu could be shown or nothing was chosen.
bool CRankBase::ShowSymbolMenu(const CString& id, CPoint screen) {
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    if (!pane || !GetHostModeData()) return false;
    pane->ActivateInPage();
    if (id.IsEmpty() || id == "--" || !g_pStockMgr) return true;
    CStockKey* made = nullptr;
    if (!g_pStockMgr->NewStockKey(id, &made, 1) || !made) return true;
    // The new key and the menu are owned here and freed on every return path. The key has to
    // outlive the menu, because the chosen command is dispatched with it.
    std::unique_ptr<CStockKey> key(made);
    std::unique_ptr<CMenu> menu(pane->BuildSymbolMenu(key.get()));
    pane->SetMenuSymbol(id);
    if (!menu) {
        // If the pane supplies no menu, an empty one is made so that the item for adding to a list
        // can still be offered; the separator is left out in that case.
        menu = std::make_unique<CMenu>();
        if (!menu->CreatePopupMenu()) return true;
    }
    pane->SetCurrentSymbol(key.get(), pane->GetSymbolList(), CString());
    if (menu->GetMenuItemCount() > 0) menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, tickrank::kCmdAddToList, CStrUtil::LoadResourceString(40031));
    // The popup runs its own message loop, during which this window can be destroyed. The handle
    // is copied beforehand because m_hWnd could not be read afterwards; if the window is gone, the
    // function returns without touching the pane or the members.
    HWND self = m_hWnd;
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x,
                                                        screen.y, pane);
    if (!::IsWindow(self) || chosen == 0) return true;
    if (chosen == tickrank::kCmdAddToList)
        pane->SendMessage(WM_COMMAND, chosen, 0);
    else
        pane->DispatchSymbolCommand(chosen, key.get());
    return true;
}
