// The performance pane: its windows, layout, title strip, commands and
// notifications.
#include "panes/effect/effectpanewnd.h"
#include "common/frame/framesymbolentry.h"

#include "common/base/appwnd.h"
#include "common/base/threadtooltip.h"
#include "common/paint/colorset.h"
#include "common/paint/dccopy.h"
#include "common/paint/quoteformat.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "common/paint/texthelpers.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneframe.h"
#include "pages/view/paneservices.h"
#include "common/base/sysparam.h"
#include "panes/effect/effectcomparewnd.h"
#include "panes/effect/effectmodedata.h"
#include "panes/effect/effectmodesheet.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"
#include "win32/tooltip.h"
#include "zirevu/dbchecker.h"
#include "win32/tiptext.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

using namespace effect;

// Shows a main symbol and a set of other symbols as a comparison chart, with a title above and a
// range bar below. InitialUpdate turns the mode settings into stock keys and chart series; the
// settings commands change those settings, refresh what depends on them and mark the page
// modified. RecalcLayout divides the client area, and painting relies on its rectangles. DrawTitle
// also stores the mark and symbol rectangles that the tool tip, hover, click and menu code test.
// Quote messages refresh the summary that DrawTitle prints.
IMPLEMENT_DYNCREATE(CEffectPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CEffectPaneWnd, CPaneWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_LBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnNeedToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnNeedToolTipText)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(kMsgPaneSymbol, OnSymbolText)
    ON_MESSAGE(kMsgPaneSymbolList, OnListID)
    ON_MESSAGE(0x603, OnChartMessage)
    ON_MESSAGE(0x604, OnRepaintAll)
    ON_MESSAGE(0x605, OnReloadData)
    ON_MESSAGE(0x608, OnListRenamed)
    ON_COMMAND_RANGE(6105, 6107, OnFontCommand)
    ON_UPDATE_COMMAND_UI_RANGE(6105, 6107, OnUpdateFontCommand)
    ON_COMMAND(6115, OnSettings)
    ON_COMMAND(6118, OnAddToList)
    ON_COMMAND(6121, PostRestorePage)
    ON_COMMAND(6123, OnAddOtherSymbol)
    ON_COMMAND(6134, OnRemoveOtherSymbol)
    ON_COMMAND_RANGE(6204, 6205, OnStepCommand)
    ON_UPDATE_COMMAND_UI_RANGE(6204, 6205, OnUpdateStepCommand)
    ON_COMMAND_RANGE(8595, 8600, OnFreqCommand)
    ON_UPDATE_COMMAND_UI_RANGE(8595, 8600, OnUpdateFreqCommand)
    ON_COMMAND_RANGE(60026, 60035, OnRangeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(60026, 60035, OnUpdateRangeCommand)
    ON_COMMAND(CEffectPaneWnd::kCmdHidePrice, OnToggleHidePrice)
    ON_UPDATE_COMMAND_UI(CEffectPaneWnd::kCmdHidePrice, OnUpdateHidePrice)
    ON_COMMAND(CEffectPaneWnd::kCmdToggleTitle, OnToggleTitle)
    ON_UPDATE_COMMAND_UI(CEffectPaneWnd::kCmdToggleTitle, OnUpdateToggleTitle)
END_MESSAGE_MAP()

namespace {

// A null reference gives a null font, which TextWidth measures as 0 and DrawTitle refuses.
CFont* FontOf(CFontRef* ref) { return ref ? ref->GetFont() : nullptr; }

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Puts the DC's old font back after measuring, so a caller may destroy the font straight
// afterwards.
int TextWidth(CDC* dc, CFont* font, const CString& text)
{
    if (!font)
        return 0;
    CFont* old = dc->SelectObject(font);
    const int w = dc->GetTextExtent(text).cx;
    dc->SelectObject(old);
    return w;
}

} // namespace

// The chart object exists from construction on, but its window is made in OnCreate, so the layout
// and drawing code tests GetSafeHwnd before using it.
CEffectPaneWnd::CEffectPaneWnd() : m_chart(std::make_unique<CEffectCompareWnd>()), m_pool(0)
{
    m_others.SetSize(6);
}

CEffectPaneWnd::~CEffectPaneWnd()
{
    // The pane holds a counted reference to the watch list and gives it back here.
    if (m_watchList)
        m_watchList->Release();
}

BOOL CEffectPaneWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Clipping the children keeps OnPaint's BitBlt over the whole client area from painting over
    // the chart and the range bar.
    cs.style |= WS_CLIPCHILDREN;
    return CPaneWnd::PreCreateWindow(cs);
}

int CEffectPaneWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CPaneWnd::OnCreate(lpcs) == -1)
        return -1;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    // The chart and the range bar start with an empty rectangle and get their real size from
    // RecalcLayout. If either can't be created, -1 stops the creation of the pane.
    if (!m_chart->Create(nullptr, "", style, CRect(0, 0, 0, 0), this, kChartId))
        return -1;
    if (!m_rangeBar.Create(nullptr, "", style, CRect(0, 0, 0, 0), this, kRangeBarId))
        return -1;
    EnableToolTips(TRUE);
    m_tooltip = std::make_unique<CToolTipCtrl>();
    // The tip control is optional: if it fails, the pointer is dropped and the pane still opens.
    if (!m_tooltip->Create(this))
        m_tooltip.reset();
    return 0;
}

void CEffectPaneWnd::OnDestroy()
{
    // The timer and the child windows go before the base class handles the message, while this
    // window's handle is still valid.
    if (m_rotating)
        KillTimer(kRotateTimer);
    m_rotating = FALSE;
    if (m_chart && m_chart->GetSafeHwnd())
        m_chart->DestroyWindow();
    if (m_rangeBar.GetSafeHwnd())
        m_rangeBar.DestroyWindow();
    if (m_tooltip && m_tooltip->GetSafeHwnd())
        m_tooltip->DestroyWindow();
    m_tooltip.reset();
    CPaneWnd::OnDestroy();
}

void CEffectPaneWnd::InitialUpdate()
{
    ModifyStyle(0, WS_CLIPCHILDREN);
    CEffectModeData* settings = GetEffectModeData();
    if (!settings)
        return;
    // The pool is set up ahead of the symbol loading below, and left alone if the pane is ready
    // already.
    if (!IsReady())
        m_pool.Init("EffectPane");
    LoadWatchList();
    LoadMainSymbol();
    // m_others is the pane's working copy of the ids; the add and remove commands write it back to
    // the settings.
    m_others.Copy(settings->GetOthersID());
    LoadOtherSymbols();
    ReloadAllSeries();
    ShowRange();
    m_rotating = settings->GetRotate();
    // The cycle time is in seconds and counts as at least 1: a setting of 5 gives 5000 ms, and 0
    // gives 1000 ms.
    if (m_rotating)
        SetTimer(kRotateTimer, static_cast<UINT>(std::max(settings->GetCycleTime(), 1)) * 1000, nullptr);
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client);
    Invalidate(FALSE);
    if (m_chart->GetSafeHwnd())
        m_chart->Invalidate(FALSE);
    CPaneWnd::InitialUpdate();
}

// ---- pane operations ----

BOOL CEffectPaneWnd::GetSymbolID(CString& id)
{
    // Cleared first, so without a main key the caller gets FALSE and an empty string, not its old
    // text.
    id.Empty();
    if (m_mainKey)
        id = m_mainKey->GetID();
    return id.IsEmpty() ? FALSE : TRUE;
}

CListID* CEffectPaneWnd::GetSymbolList()
{
    CEffectModeData* settings = GetEffectModeData();
    return settings ? &settings->GetWatchList() : nullptr;
}

BOOL CEffectPaneWnd::WantsMessage(MSG* pMsg)
{
    if (!pMsg || pMsg->message != WM_CHAR)
        return FALSE;
    // One character is claimed, depending on the keyboard type: a space for type 0, '*' for type
    // 1. With no system parameters the type counts as 0.
    const int type = g_pSysParam ? g_pSysParam->GetKeyBoardType() : 0;
    return (pMsg->wParam == ' ' && type == 0) || (pMsg->wParam == '*' && type == 1);
}

CPaneWnd* CEffectPaneWnd::AcceptsSymbol(const char* symbol)
{
    CEffectModeData* settings = GetEffectModeData();
    if (!settings)
        return this;
    // The || is worked out before the ?:. An unlocked pane (lock 0) takes whatever symbol comes; a
    // locked one answers with itself just for the symbol it already has, and with null otherwise.
    return (symbol && settings->GetSymbolText() == symbol) || settings->GetLockSymbol() == 0 ? this : nullptr;
}

CWnd* CEffectPaneWnd::GetToolWnd() { return m_chart.get(); }

void CEffectPaneWnd::GetPaneTitle(CString* out, BOOL withSymbol)
{
    if (!out)
        return;
    *out = LoadText(36001 + kModeNo);
    CEffectModeData* settings = GetEffectModeData();
    if (!withSymbol || !settings)
        return;
    CString name;
    // The name comes from the symbol table. If there is no table, no entry or an empty name, the
    // symbol text stands in.
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    if (!table || !table->LookUpSymbolGetString(2, settings->GetSymbolText(), "", name) || name.IsEmpty())
        name = settings->GetSymbolText();
    if (!name.IsEmpty())
        *out = name + " " + *out;
}

void CEffectPaneWnd::SetSubscribed(BOOL subscribed)
{
    CPaneWnd::SetSubscribed(subscribed);
    if (subscribed) {
        LoadMainSymbol();
        LoadOtherSymbols();
        UpdateSummary();
        if (m_chart && m_mainKey)
            m_chart->LoadSeries(m_mainKey, GetFrequency(m_mainKey, GetEffectModeData()));
    } else {
        // The pointers are cleared before the pool drops its keys, so painting or a message that
        // comes later finds null and not a stale key.
        m_mainKey = nullptr;
        m_otherKeys.fill(nullptr);
        m_pool.ClearPoolStockKey();
    }
}

void CEffectPaneWnd::OnFontChanged()
{
    if (!IsReady())
        return;
    SetPageModified(2, 1, 0);
    // The title's height follows the digit font, so a new font moves the chart's top edge and
    // needs a new layout, not just a repaint.
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client);
    Invalidate(FALSE);
    if (m_chart->GetSafeHwnd())
        m_chart->Invalidate(FALSE);
}

void CEffectPaneWnd::DrawContent(CDC* pDC, int)
{
    if (!pDC)
        return;
    CRect client;
    GetClientRect(&client);
    // The whole picture is put together in the shared memory DC; if there is none, the parts are
    // drawn straight onto pDC and the copy at the end is skipped.
    CDC* mem = GetSharedMemDC(client.Width(), client.Height(), GetActiveChildView() ? 0 : 1);
    CDC* target = mem ? mem : pDC;
    const CPoint origin = target->GetViewportOrg();
    if (m_chart->GetSafeHwnd()) {
        // The viewport origin is moved so that the chart's own 0, 0 falls on its place in the
        // pane. With an origin of 0 and a chart top of 19, its first row lands on 19. The origin
        // is restored for the next part.
        target->SetViewportOrg(origin.x + m_chartRect.left, origin.y + m_chartRect.top);
        m_chart->Draw(target);
        target->SetViewportOrg(origin);
    }
    OnDraw(target);
    if (m_rangeBar.GetSafeHwnd()) {
        CRect r;
        // The bar's place is read from its window in screen coordinates, so it has to be converted
        // before it can shift the origin.
        m_rangeBar.GetWindowRect(&r);
        ScreenToClient(&r);
        target->SetViewportOrg(origin.x + r.left, origin.y + r.top);
        m_rangeBar.Printing(target, 1);
        target->SetViewportOrg(origin);
    }
    // A view that prints or previews takes the picture in tiles.
    if (mem)
        CopyDCRegion(pDC, mem, client.left, client.top, client.right, client.bottom, GetActiveChildView() ? FALSE : TRUE);
}

// ---- layout ----

void CEffectPaneWnd::RecalcLayout(CRect r)
{
    // An empty rectangle leaves the last layout in place.
    if (r.IsRectEmpty())
        return;
    // The range bar at the strip's right end.
    m_stripRect = r;
    // The strip takes the bottom kStripHeight pixels and the chart stops one pixel above it;
    // OnDraw starts the strip's fill one pixel higher to cover that gap.
    m_stripRect.top = r.bottom - kStripHeight;
    r.bottom = m_stripRect.top - 1;
    if (m_rangeBar.GetSafeHwnd()) {
        CClientDC dc(this);
        // These fonts serve for measuring. TextWidth takes them out of the DC again, so they can
        // be destroyed at the end of the block.
        CFont date, caption;
        date.CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        caption.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        const int w1 = TextWidth(&dc, &date, "9999/99/99 - 9999/99/99");
        const int w2 = TextWidth(&dc, &caption, LoadText(CDateRangeBar::kStrCaption));
        // Keeps room for a date pair, the caption and 38 more pixels. With a strip from 0 to 1000
        // and widths of 150 and 80, x is 1000 - 150 - 80 - 38 = 732 and the bar is 268 wide. On a
        // narrow strip x stops at the left edge.
        const int x = std::max<int>(m_stripRect.left, m_stripRect.right - w1 - w2 - 38);
        m_rangeBar.MoveWindow(x, m_stripRect.top, m_stripRect.right - x, m_stripRect.Height(), TRUE);
    }
    // Cleared first, so a title that is switched off leaves no old rectangle behind.
    m_titleRect.SetRectEmpty();
    CEffectModeData* settings = GetEffectModeData();
    if (!r.IsRectEmpty() && settings && settings->GetDrawTitle() == 1) {
        CFont* digits = FontOf(settings->GetLargerFont(1));
        int h = 12;
        if (digits) {
            CClientDC dc(this);
            CFont* old = dc.SelectObject(digits);
            h = dc.GetTextExtent("9").cy;
            dc.SelectObject(old);
        }
        // A digit height of 12 gives 12 * 108 / 100 = 12 in whole numbers, plus 2: with r.top at 0
        // the title runs from 4 to 18 and the chart starts at 19. OnDraw adds the same margins
        // back for its background, so change both together.
        m_titleRect.SetRect(r.left + 2, r.top + 4, r.right - 2, r.top + 4 + h * 108 / 100 + 2);
        r.top = m_titleRect.bottom + 1;
    }
    m_chartRect = r;
    if (m_chart->GetSafeHwnd())
        m_chart->MoveWindow(&m_chartRect, TRUE);
}

void CEffectPaneWnd::OnSize(UINT type, int cx, int cy)
{
    CPaneWnd::OnSize(type, cx, cy);
    // Minimising is skipped, so the rectangles of the last visible layout stay.
    if (type != SIZE_MINIMIZED && cx > 0 && cy > 0)
        RecalcLayout(CRect(0, 0, cx, cy));
}

// ---- painting ----

BOOL CEffectPaneWnd::OnEraseBkgnd(CDC*) { return TRUE; }

// Paints the strip and the title into a bitmap and copies it in one go; as the erase handler draws
// nothing, this avoids flicker. The chart and the range bar are child windows and get their own
// paint messages.
void CEffectPaneWnd::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CDC mem;
    mem.CreateCompatibleDC(&paint);
    CBitmap bitmap;
    // At least 1 by 1, so a client area without width or height still gets a bitmap to select.
    bitmap.CreateCompatibleBitmap(&paint, std::max(client.Width(), 1), std::max(client.Height(), 1));
    CBitmap* old = mem.SelectObject(&bitmap);
    OnDraw(&mem);
    paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    // The bitmap has to leave the DC before the two are destroyed.
    mem.SelectObject(old);
}

void CEffectPaneWnd::OnDraw(CDC* dc)
{
    CEffectModeData* settings = GetEffectModeData();
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!settings || !scheme)
        return;
    CRect strip = m_stripRect;
    strip.top -= 1;
    dc->FillSolidRect(&strip, scheme->GetColor(20));
    if (settings->GetDrawTitle() == 1) {
        CRect back(m_titleRect.left - 2, m_titleRect.top - 4, m_titleRect.right + 2, m_titleRect.bottom + 1);
        dc->FillSolidRect(&back, scheme->GetColor(20));
        // If the pane is too low for the title to end above the strip, its background is filled
        // but no text is drawn.
        if (m_titleRect.bottom < m_stripRect.top)
            DrawTitle(dc);
    }
}

bool CEffectPaneWnd::HasStatusMark(CStockKey* key) const
{
    if (!key)
        return false;
    // These two fields decide whether the title keeps room for a mark; DrawTitle passes the same
    // two to GetStatusMarkInfo for the mark's text and colours.
    const int s = key->GetField(5), t = key->GetField(12);
    return s == 50 || s == 51 || s == 55 || t == 49 || t == 50;
}

// Draws the close in colours picked from the summary and leaves the DC as it was. It needs a
// colour set and a font, which DrawTitle has checked before calling.
void CEffectPaneWnd::DrawPriceValue(CDC* dc, const CRect& r, const CString& text, CFont* font)
{
    CColorSet* scheme = GetColorSetOfWnd(this);
    CEffectModeData* settings = GetEffectModeData();
    COLORREF back = scheme->GetColor(20), fore = scheme->GetColor(21);
    const int close = static_cast<int>(m_summary.close);
    const int freq = GetFrequency(m_mainKey, settings);
    // At a daily frequency, a close equal to the key's field 10 or 11 gets its own background and
    // text colour. The comparison with the previous value is left for the remaining cases.
    if (close != 0 && close != kMissingPrice && IsDailyFreq(freq) && m_mainKey &&
        close == m_mainKey->GetField(10)) {
        back = scheme->GetColor(31);
        fore = scheme->GetColor(347);
    } else if (close != 0 && close != kMissingPrice && IsDailyFreq(freq) && m_mainKey &&
               close == m_mainKey->GetField(11)) {
        back = scheme->GetColor(33);
        fore = scheme->GetColor(348);
    } else if (close != 0 && close != kMissingPrice) {
        // A previous value below 1 gives nothing to compare with, so the default text colour
        // stays.
        if (m_summary.previous < 1)
            fore = scheme->GetColor(21);
        else if (m_summary.close > m_summary.previous)
            fore = scheme->GetColor(28);
        else if (m_summary.close < m_summary.previous)
            fore = scheme->GetColor(29);
    }
    const COLORREF oldBack = dc->SetBkColor(back);
    const COLORREF oldFore = dc->SetTextColor(fore);
    // OPAQUE makes DrawText fill the background behind the text. DrawTitle works in TRANSPARENT
    // mode, so the old mode has to come back afterwards.
    const int oldMode = dc->SetBkMode(OPAQUE);
    CFont* old = dc->SelectObject(font);
    CRect box = r;
    CString t = text;
    dc->DrawText(t, &box, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    dc->SelectObject(old);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldFore);
    dc->SetBkColor(oldBack);
}

// Lays the items out from left to right with x as the cursor and leaves at the first one that
// doesn't fit, so a narrow pane loses items from the right end. On the way it sets m_markRect and
// m_symbolRect for the mouse code.
void CEffectPaneWnd::DrawTitle(CDC* dc)
{
    CEffectModeData* settings = GetEffectModeData();
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!settings || !scheme)
        return;
    CFont* text = FontOf(settings->GetLargerFont(0));
    CFont* digits = FontOf(settings->GetLargerFont(1));
    if (!text || !digits)
        return;
    // The width of one digit serves as the gap between items.
    const int g = TextWidth(dc, digits, "9");
    // A printer measures a digit face of other scripts narrower than it prints.
    const CString digitFace = settings->GetDigitFontFace();
    // The cast matters: isalpha must not get a negative value, which a byte above 127 would give
    // where char is signed.
    const bool latinFace = !digitFace.IsEmpty() && std::isalpha(static_cast<unsigned char>(digitFace[0]));
    const double f = dc->IsPrinting() && !latinFace ? 1.1 : 1.0;
    dc->SetBkMode(TRANSPARENT);
    int x = m_titleRect.left;
    const UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
    // Draws at x but doesn't move it; the code after each call has to do that.
    auto draw = [&](CFont* font, const CString& s, int width, COLORREF colour) {
        CFont* old = dc->SelectObject(font);
        dc->SetTextColor(colour);
        CRect r(x, m_titleRect.top, x + width, m_titleRect.bottom);
        CString t = s;
        dc->DrawText(t, &r, fmt);
        dc->SelectObject(old);
    };
    // With f at 1.1, an item 100 pixels wide needs 110 free pixels; with 1.0 it needs 100.
    auto fits = [&](int sum) { return sum * f <= m_titleRect.right - x; };

    // Item 2: the main symbol's caption, always drawn.
    const CString id = m_mainKey ? m_mainKey->GetID() : settings->GetSymbolText();
    const CString caption = GetSymbolCaption(id, CString(), settings->GetShowSymbolID());
    // Emptied at the start, so a symbol without a mark has no tool tip area.
    m_markRect.SetRectEmpty();
    if (HasStatusMark(m_mainKey)) {
        CFont* old = dc->SelectObject(text);
        const int side = dc->GetTextExtent("\xE5\x9C\x8B").cy + 1;
        dc->SelectObject(old);
        // Centres the square: a title height of 20 and a side of 16 put it 2 pixels down.
        const int top = m_titleRect.top + (m_titleRect.Height() - side) / 2;
        m_markRect.SetRect(x, top, x + side, top + side);
        CString mark;
        COLORREF frame = 0, fill = 0;
        if (GetStatusMarkInfo(m_mainKey->GetField(5), m_mainKey->GetField(12), mark, &frame, &fill, scheme) &&
            !mark.IsEmpty()) {
            // The mark's font is two sizes smaller than the text but not below 8: size 12 gives
            // 10, size 9 gives 8. Acquire is paired with Release, and the old font goes back into
            // the DC before that.
            CFontRef* small = CFontRef::Acquire(settings->GetTextFontFace(), std::max(settings->GetFontSize() - 2, 8),
                                                FW_NORMAL);
            CFont* oldMark = small ? dc->SelectObject(small->GetFont()) : nullptr;
            CDrawFunc::DrawContinuousTradeICON(dc, m_markRect, mark, frame, fill);
            if (small) {
                dc->SelectObject(oldMark);
                small->Release();
            }
        }
        // The room is used up even if GetStatusMarkInfo gave no mark to draw.
        x += side + 4;
    }
    COLORREF nameColour = GetSymbolNameColor(id, scheme);
    const int nameWidth = TextWidth(dc, text, caption);
    CRect nameRect(x, m_titleRect.top, x + nameWidth, m_titleRect.bottom);
    // It gets nameColour by pointer, so the name and its underline are drawn after it, in whatever
    // colour it leaves there.
    if (m_mainKey)
        FillStatusBackground(m_mainKey, dc, scheme, &nameRect, &nameColour, id);
    draw(text, caption, nameWidth, nameColour);
    // The area that answers the mouse is one gap wider than the name, while the hover underline
    // has just the name's width.
    m_symbolRect.SetRect(x, m_titleRect.top, x + g + nameWidth, m_titleRect.bottom);
    if (m_hover)
        dc->FillSolidRect(x, m_titleRect.bottom - 1, nameWidth, 1, nameColour);
    x += nameWidth + g;

    // Item 47: the bar's date.
    CString date = "--";
    // The time is counted in seconds from midnight: 34215 gives 09:30:15. A time of 0 or less
    // shows the date alone, and without a date the two dashes stay.
    if (m_summary.date.GetTime() > 0) {
        if (m_summary.time > 0)
            date.Format("%04d/%02d/%02d %02d:%02d:%02d", m_summary.date.GetYear(), m_summary.date.GetMonth(),
                        m_summary.date.GetDay(), m_summary.time / 3600, m_summary.time / 60 % 60, m_summary.time % 60);
        else
            date = m_summary.date.Format("%Y/%m/%d");
    }
    int w = TextWidth(dc, digits, date);
    if (!fits(w))
        return;
    draw(digits, date, w, scheme->GetColor(21));
    x += w + g;

    const int decimalPt = m_mainKey ? m_mainKey->GetDecimalPt() : 0;
    // decimalPt scales the stored number and decimals sets how many places are shown: 12345 with
    // both at 2 becomes 123.45. Without a key both stay 0.
    int decimals = 0;
    if (m_mainKey)
        m_mainKey->FindSpread(1, &decimals);
    auto priceText = [&](double v) {
        CString s;
        s.Format("%.*f", decimals, v / std::pow(10.0, decimalPt));
        // For exchange 12, up to two trailing zeros go: 1.2500 becomes 1.25, and 1.2345 stays. As
        // there are more than two decimals to start with, at least one place remains.
        if (m_mainKey && m_mainKey->GetExchID() == 12 && decimals > 2)
            for (int i = 0; i < 2 && s.Right(1) == "0"; ++i)
                s = s.Left(s.GetLength() - 1);
        return s;
    };

    // Item 48: the close with its unit word.
    const bool haveClose = m_summary.close != 0 && m_summary.close != kMissingPrice;
    const CString closeText = haveClose ? priceText(m_summary.close) : CString("--");
    const int type = m_mainKey ? m_mainKey->GetSymbolType() : 0;
    CString unit;
    if (type == 1 || type == 12)
        unit = LoadText(41055);
    else if (type == 2 || type == 3 || type == 4 || type == 6 || type == 13 || type == 14)
        unit = LoadText(41056);
    CString label = LoadText(60066);
    int lw = TextWidth(dc, text, label), vw = TextWidth(dc, digits, closeText), uw = TextWidth(dc, text, unit);
    // The unit's width counts just when there is a close, since the dashes are drawn without a
    // unit.
    if (!fits(g + vw + lw + (haveClose ? uw : 0)))
        return;
    draw(text, label, lw, scheme->GetColor(21));
    x += lw + g / 2;
    DrawPriceValue(dc, CRect(x, m_titleRect.top, x + vw, m_titleRect.bottom), closeText, digits);
    x += vw + g / 2;
    if (haveClose && !unit.IsEmpty()) {
        draw(text, unit, uw, scheme->GetColor(21));
        x += uw;
    }
    x += g;

    // Item 78: the change with its triangle.
    const bool haveChange = m_summary.change != kMissingPrice;
    // The amount loses its sign here; the triangle and the colour show the direction.
    const CString changeText = haveChange ? priceText(std::abs(m_summary.change)) : CString("--");
    // An unchanged or missing value gets no triangle, and with tri at 0 no room is kept for one.
    const int tri = haveChange && m_summary.change != 0 ? settings->GetFontSize() + 2 : 0;
    const COLORREF changeColour = !haveChange || m_summary.change == 0 ? scheme->GetColor(27)
                                  : m_summary.change >= 1         ? scheme->GetColor(28)
                                                                  : scheme->GetColor(29);
    label = LoadText(60067);
    lw = TextWidth(dc, text, label);
    vw = TextWidth(dc, digits, changeText);
    if (!fits(tri + g + vw + lw))
        return;
    draw(text, label, lw, scheme->GetColor(21));
    x += lw + g / 2;
    if (tri) {
        const int top = m_titleRect.top + (m_titleRect.Height() - tri) / 2;
        CDrawFunc::DrawTriangle(dc, CRect(x, top, x + tri, top + tri), m_summary.change > 0, changeColour);
        x += tri;
    }
    draw(digits, changeText, vw, changeColour);
    x += vw + g;

    // Item 79: the change ratio.
    CString ratio = "--";
    COLORREF ratioColour = scheme->GetColor(29);
    if (m_summary.ratio != kMissingValue) {
        // The ratio is held in hundredths of a percent: 125 prints as +1.25%. The plus has to be
        // in the format; a negative value brings its own sign.
        ratio.Format(m_summary.ratio > 0 ? "+%.2f%%" : "%.2f%%", m_summary.ratio / 100.0);
        ratioColour = m_summary.ratio > 0 ? scheme->GetColor(28) : m_summary.ratio == 0 ? scheme->GetColor(27)
                                                                                       : scheme->GetColor(29);
    }
    label = LoadText(60068);
    lw = TextWidth(dc, text, label);
    vw = TextWidth(dc, digits, ratio);
    if (!fits(g + vw + lw))
        return;
    draw(text, label, lw, scheme->GetColor(21));
    x += lw + g / 2;
    draw(digits, ratio, vw, ratioColour);
    x += vw + g;

    // Items 51 and 52: the trade volume and the total volume.
    for (int field : {51, 52}) {
        // This text stays if there is no key, or if the number below is missing or negative.
        CString value = "0";
        COLORREF colour = scheme->GetColor(21);
        if (m_mainKey) {
            // Type 12 takes its text from the key. The other types format a number, and for field
            // 51 in states 52 and 53 that number is the summary's fixed value instead of the
            // key's.
            if (type == 12) {
                m_mainKey->GetFieldString(field, value);
            } else {
                int v = m_mainKey->GetField(field);
                const int state = m_mainKey->GetField(5);
                if (field == 51 && (state == 52 || state == 53))
                    v = m_summary.fixed;
                if (v != kMissingPrice && v >= 0)
                    FormatQuoteValue(m_mainKey->GetID(), type, m_mainKey->GetSubType(), &value, v, field,
                                     m_mainKey->GetField(13), m_mainKey->GetField(128), nullptr, 0);
                if (value.IsEmpty())
                    value = "0";
            }
            if (field == 51) {
                // For these types the colour compares field 48 of the current tick with that of
                // the tick before; n of at least 1 keeps n - 1 from going below 0. The other types
                // go by field 53, where a value not listed leaves colour 21.
                if (type == 2 || type == 3 || type == 4 || type == 11) {
                    const int n = m_mainKey->GetTickCurrentIndex(1);
                    if (n >= 1) {
                        const int a = m_mainKey->GetTickField(1, n, 48), b = m_mainKey->GetTickField(1, n - 1, 48);
                        colour = a > b ? scheme->GetColor(28) : a < b ? scheme->GetColor(29) : scheme->GetColor(21);
                    }
                } else {
                    const int dir = m_mainKey->GetField(53);
                    if (dir == 48)
                        colour = scheme->GetColor(21);
                    else if (dir == 49)
                        colour = scheme->GetColor(29);
                    else if (dir == 50)
                        colour = scheme->GetColor(28);
                }
            }
        }
        CString volumeUnit;
        if (m_mainKey)
            GetQuantityUnitText(m_mainKey, &volumeUnit);
        label = LoadText(field == 51 ? 60069 : 60070);
        lw = TextWidth(dc, text, label);
        vw = TextWidth(dc, digits, value);
        uw = TextWidth(dc, text, volumeUnit);
        if (!fits(g + uw + vw + lw))
            return;
        draw(text, label, lw, scheme->GetColor(21));
        x += lw + g / 2;
        draw(digits, value, vw, colour);
        x += vw + g / 2;
        draw(text, volumeUnit, uw, scheme->GetColor(21));
        x += uw + g;
    }
}

INT_PTR CEffectPaneWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    // Outside the mark, or without one, -1 says that there is no tool here. Inside, the id is 1,
    // which OnNeedToolTipText looks for.
    if (m_markRect.IsRectEmpty() || !m_markRect.PtInRect(point))
        return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = 1;
        pTI->rect = m_markRect;
        // The text isn't given here: this value makes the tip control ask for it with the
        // notification that OnNeedToolTipText answers.
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return 1;
}

BOOL CEffectPaneWnd::OnNeedToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    // FALSE for other tools lets the notification go on to another handler.
    if (!pNMHDR || pNMHDR->idFrom != 1)
        return FALSE;
    // The thread's tip control shows the text: wide enough, '&' kept, and on
    // top of the pane's children before and after the text is given.
    HWND threadTip = GetThreadToolTip();
    if (!threadTip)
        threadTip = pNMHDR->hwndFrom;
    auto raiseTip = [threadTip] {
        if (threadTip)
            ::SetWindowPos(threadTip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    };
    if (threadTip) {
        ::SendMessage(threadTip, TTM_SETMAXTIPWIDTH, 0, 500);
        if (CWnd* tip = CWnd::FromHandle(threadTip))
            tip->ModifyStyle(0, TTS_NOPREFIX);
        raiseTip();
    }
    // The main symbol's status mark here or in the chart's legend.
    CPoint pt;
    ::GetCursorPos(&pt);
    // A second copy of the screen position, since the next line turns pt into this window's
    // coordinates and the chart needs its own conversion.
    CPoint inChart = pt;
    ScreenToClient(&pt);
    bool onMark = !m_markRect.IsRectEmpty() && m_markRect.PtInRect(pt);
    if (!onMark && m_chart && m_chart->GetSafeHwnd()) {
        m_chart->ScreenToClient(&inChart);
        onMark = m_chart->HitSymbolMark(inChart, nullptr) != FALSE;
    }
    CString text;
    // Without a key, or if the cursor has left the mark, the text stays empty.
    if (m_mainKey && onMark)
        GetStatusMarkTip(m_mainKey->GetField(5), m_mainKey->GetField(12), text);
    SetTipNotifyText(pNMHDR, text.GetString());
    raiseTip();
    return TRUE;
}

// ---- mouse and keys ----

void CEffectPaneWnd::OnTimer(UINT_PTR id)
{
    // In a frame that isn't active the symbol stays; the timer runs on, and stepping resumes once
    // the frame is active.
    if (id == kRotateTimer && IsInActiveChildFrame(this)) {
        StepSymbol(TRUE, FALSE);
        RefreshFrameTabs();
        Invalidate(FALSE);
    }
    CPaneWnd::OnTimer(id);
}

void CEffectPaneWnd::OnMouseMove(UINT flags, CPoint point)
{
    // Windows ends the tracking once it has sent WM_MOUSELEAVE, so it is asked for again at each
    // move.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 1};
    ::TrackMouseEvent(&track);
    const int hover = m_mainKey && m_symbolRect.PtInRect(point) ? 1 : 0;
    // Repaints when the state flips and not for each move; UpdateWindow makes the underline show
    // at once.
    if (hover != m_hover) {
        m_hover = hover;
        InvalidateRect(&m_symbolRect, FALSE);
        UpdateWindow();
    }
    CPaneWnd::OnMouseMove(flags, point);
}

LRESULT CEffectPaneWnd::OnMouseLeave(WPARAM, LPARAM)
{
    if (m_hover) {
        m_hover = 0;
        Invalidate(FALSE);
        UpdateWindow();
    }
    return 0;
}

void CEffectPaneWnd::OnLButtonDown(UINT flags, CPoint point)
{
    CEffectModeData* settings = GetEffectModeData();
    if (m_mainKey && settings && m_symbolRect.PtInRect(point))
        NotifyPageSymbol(settings->GetSymbolText(), 0, 1, CString(), -1);
    CPaneWnd::OnLButtonDown(flags, point);
}

void CEffectPaneWnd::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    // The chart's tool gets the key first. If it takes it, Delete doesn't remove a symbol and the
    // base class doesn't see the key.
    if (m_chart && m_chart->RouteKeyToTool(WM_KEYDOWN, ch, repeat, flags))
        return;
    if (ch == VK_DELETE)
        OnRemoveOtherSymbol();
    CPaneWnd::OnKeyDown(ch, repeat, flags);
}

void CEffectPaneWnd::OnKeyUp(UINT ch, UINT repeat, UINT flags)
{
    if (m_chart && m_chart->RouteKeyToTool(WM_KEYUP, ch, repeat, flags))
        return;
    CPaneWnd::OnKeyUp(ch, repeat, flags);
}

void CEffectPaneWnd::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (m_chart && m_chart->RouteKeyToTool(WM_CHAR, ch, repeat, flags))
        return;
    CPaneWnd::OnChar(ch, repeat, flags);
}

void CEffectPaneWnd::OnKillFocus(CWnd* pNewWnd)
{
    // Stops a tool that is still tracking, since its keys reach it through this window and stop
    // coming once the focus is gone.
    if (m_chart && m_chart->GetSafeHwnd() && m_chart->IsToolTracking()) {
        m_chart->SendMessage(WM_CANCELMODE, 0, 0);
        m_chart->CancelTool();
        Invalidate(FALSE);
    }
    CPaneWnd::OnKillFocus(pNewWnd);
}

void CEffectPaneWnd::OnContextMenu(CWnd*, CPoint point)
{
    CEffectModeData* settings = GetEffectModeData();
    if (!settings)
        return;
    CPoint client = point;
    ScreenToClient(&client);
    ActivateInPage();
    // menu and symbolMenu own the menus that popup merely points to, so they are declared out here
    // to outlive the tracking.
    CMenu menu;
    CMenu* popup = nullptr;
    std::unique_ptr<CMenu> symbolMenu;
    const bool onSymbol = m_mainKey && m_symbolRect.PtInRect(client);
    if (onSymbol) {
        // The main frame's menu of the symbol, then the pane's own items.
        symbolMenu.reset(BuildSymbolMenu(m_mainKey));
        // If there is no symbol menu, an empty one takes its place, so the pane's own items can
        // still be shown.
        if (!symbolMenu) {
            symbolMenu = std::make_unique<CMenu>();
            if (!symbolMenu->CreatePopupMenu())
                return;
        }
        SetCurrentSymbol(m_mainKey, &settings->GetWatchList(), CString());
        if (symbolMenu->GetMenuItemCount() > 0)
            symbolMenu->AppendMenu(MF_SEPARATOR, 0, nullptr);
        symbolMenu->AppendMenu(MF_STRING, 6118, LoadText(40031));
        AppendSymbolCmdMenuItem(symbolMenu.get());
        popup = symbolMenu.get();
        // Over the symbol the menu drops from the lower left corner of the name, wherever in it
        // the click was.
        point = CPoint(m_symbolRect.left, m_symbolRect.bottom);
        ClientToScreen(&point);
    } else {
        if (!menu.LoadMenu(kPaneMenu) || !(popup = menu.GetSubMenu(0)))
            return;
    }
    if (m_mainKey && WantsCompanionItems(m_mainKey))
        AppendCompanionMenuItems(popup);
    FilterContextMenu(popup);
    AppendPanePrefMenuItem(popup);
    TrimMenuForSimpleMode(popup);
    // Tracked for the main frame, whose routing brings the pane's commands
    // back through the page view to the active pane.
    CWnd* main = GetMainFrame();
    // Tracking a menu runs a message loop in which the pane may be destroyed. The handle is kept
    // in a local, so the test afterwards doesn't touch a member of an object that may be gone.
    HWND self = m_hWnd;
    const UINT chosen =
        CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, main ? main : this);
    if (!::IsWindow(self))
        return;
    symbolMenu.reset();
    if (chosen == 0)
        return;
    // Without a main frame the pane answers the command itself.
    if (!main || !DispatchSymbolCommand(chosen, m_mainKey))
        SendMessage(WM_COMMAND, chosen, 0);
}

// ---- messages ----

LRESULT CEffectPaneWnd::OnQuoteNotify(WPARAM kind, LPARAM data)
{
    if (!IsReady() || !GetEffectModeData())
        return 0;
    // Loading comes before the null test, so a pane that had no key may have one for the rest of
    // the handler.
    if (kind == 1)
        LoadMainSymbol();
    if (!m_mainKey)
        return 0;
    const LRESULT result = m_mainKey->OnVDSDataNotify(kind, data);
    // With a result of 0 the pane redraws nothing itself, but the chart still gets the message
    // along with the result.
    if (result != 0) {
        // Kind 2 loads the main symbol anew, kind 3 refreshes the quote before the summary is
        // updated, and kinds 4 to 6 count only if the key reports updated ticks.
        if (kind == 2) {
            LoadMainSymbol();
            Invalidate(FALSE);
        } else if (kind == 3) {
            m_mainKey->UpdateQuote();
            UpdateSummary();
            Invalidate(FALSE);
        } else if (kind == 10 || ((kind >= 4 && kind <= 6) && m_mainKey->IsTickUpdated(1))) {
            UpdateSummary();
            Invalidate(FALSE);
        }
    }
    return m_chart ? m_chart->OnQuoteNotify(kind, data, result) : result;
}

LRESULT CEffectPaneWnd::OnSymbolText(WPARAM wParam, LPARAM)
{
    const char* text = reinterpret_cast<const char*>(wParam);
    if (text && *text) {
        ApplySymbolText(text, FALSE);
        RefreshFrameTabs();
    }
    return 0;
}

LRESULT CEffectPaneWnd::OnListID(WPARAM wParam, LPARAM)
{
    CEffectModeData* settings = GetEffectModeData();
    auto* id = reinterpret_cast<CListID*>(wParam);
    // These cases answer 0, the same as a list that turns out to be empty.
    if (!settings || !id || id->GetType() == 3)
        return 0;
    // The order matters: the new id is stored, the settings are bound to it, and then the pane
    // loads its list.
    settings->SetListID(*id);
    settings->RebindWatchList();
    LoadWatchList();
    SetPageModified(1, 1, 0);
    return m_watchList && m_watchList->GetCount() > 0 ? 1 : 0;
}

LRESULT CEffectPaneWnd::OnChartMessage(WPARAM wParam, LPARAM lParam)
{
    if (m_chart && m_chart->GetSafeHwnd())
        m_chart->SendMessage(0x603, wParam, lParam);
    return 0;
}

LRESULT CEffectPaneWnd::OnRepaintAll(WPARAM, LPARAM)
{
    // With WS_CLIPCHILDREN this doesn't reach the children, so the chart and the range bar are
    // invalidated on their own.
    Invalidate(FALSE);
    if (m_chart->GetSafeHwnd())
        m_chart->Invalidate(FALSE);
    if (m_rangeBar.GetSafeHwnd())
        m_rangeBar.Invalidate(FALSE);
    return 0;
}

LRESULT CEffectPaneWnd::OnReloadData(WPARAM, LPARAM)
{
    if (!IsReady())
        return 0;
    CEffectModeData* settings = GetEffectModeData();
    if (m_mainKey) {
        // The buffer is cleared before UpdateData asks for the same number again; the summary and
        // the series follow once the key has been updated.
        m_mainKey->ClearBuffer(5);
        m_mainKey->UpdateQuote();
        m_mainKey->UpdateData(5);
        UpdateSummary();
        m_chart->LoadSeries(m_mainKey, GetFrequency(m_mainKey, settings));
    }
    for (CStockKey* key : m_otherKeys)
        if (key) {
            key->ClearBuffer(5);
            key->UpdateData(5);
            m_chart->LoadSeries(key, GetFrequency(key, settings));
        }
    if (m_chart->GetSafeHwnd())
        m_chart->ResetSeries();
    Invalidate(FALSE);
    return 0;
}

LRESULT CEffectPaneWnd::OnListRenamed(WPARAM wParam, LPARAM)
{
    const char* text = reinterpret_cast<const char*>(wParam);
    // The name just has to be there: whichever list it names, the settings bind theirs again.
    if (text && *text)
        if (CEffectModeData* settings = GetEffectModeData())
            settings->RebindWatchList();
    return 0;
}

// ---- commands ----

void CEffectPaneWnd::ShowMessage(UINT id)
{
    if (id == 60060)
        ShowMessageStr(this, LoadText(id));
    else
        ShowMessageId(this, id);
}

CString CEffectPaneWnd::TakeSymbolBoxSymbol(BOOL)
{
    // An empty result means there is nothing to act on: no main frame with a symbol box, a failed
    // check, or a text that wasn't resolved. Both callers then stop without a message of their
    // own.
    auto* frame = dynamic_cast<IFrameSymbolEntry*>(GetMainFrame());
    if (!frame)
        return CString();
    const CString text = frame->GetSymbolBoxText();
    CSingleDBChecker checker;
    if (text.IsEmpty() && !checker.Check(this))
        return CString();
    CString symbol;
    if (!frame->ResolveSymbolText(text, symbol))
        return CString();
    symbol.Trim();
    return symbol;
}

// Command 6115: the settings sheet on a copy of the settings; any result but
// Cancel takes the copy back and the comparison is made again.
void CEffectPaneWnd::OnSettings()
{
    if (IsPageLocked())
        return;
    CSingleDBChecker gate;
    if (!gate.Check(this))
        return;
    CEffectModeSheet sheet(this);
    CEffectModeData* settings = GetEffectModeData();
    if (!settings)
        return;
    sheet.GetRecord().Assign(*settings);
    sheet.GetRecord() = *settings;
    if (qvDoModal(&sheet, 0, 1, 0) == IDCANCEL)
        return;
    settings->CopyFrom(sheet.GetRecord());
    // The old timer is stopped here and a new one set further down, as both the rotation switch
    // and the cycle time may have changed.
    if (m_rotating)
        KillTimer(kRotateTimer);
    m_rotating = FALSE;
    LoadWatchList();
    LoadMainSymbol();
    // the panes linked with this one follow the symbol and the list
    SyncSymbol(settings->GetSymbolText());
    SyncListToGroup();
    m_others.Copy(settings->GetOthersID());
    LoadOtherSymbols();
    m_rotating = settings->GetRotate();
    if (m_rotating)
        SetTimer(kRotateTimer, static_cast<UINT>(std::max(settings->GetCycleTime(), 1)) * 1000, nullptr);
    ShowRange();
    ReloadAllSeries();
    if (CPaneFrame* frame = GetPaneFrame()) {
        frame->PublishActivePane();
        RefreshFrameTabs();
    }
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client);
    Invalidate(FALSE);
    UpdateWindow();
    if (m_chart->GetSafeHwnd()) {
        m_chart->Invalidate(FALSE);
        m_chart->FollowLastPoint(1);
    }
    SetPageModified(2, 1, 0);
}

void CEffectPaneWnd::OnAddOtherSymbol()
{
    CEffectModeData* settings = GetEffectModeData();
    if (!settings)
        return;
    const CString symbol = TakeSymbolBoxSymbol(TRUE);
    if (symbol.IsEmpty())
        return;
    // The main symbol is ruled out first, so it isn't compared with itself.
    if (symbol == settings->GetSymbolText()) {
        ShowMessage(60064);
        return;
    }
    // The result is 0 on success and otherwise the id of the message to show, in which case the
    // settings aren't written.
    if (const UINT why = AddOtherSymbol(symbol)) {
        ShowMessage(why);
        return;
    }
    settings->SetOthersID(m_others);
    LoadOtherSymbols();
    for (CStockKey* key : m_otherKeys)
        if (key)
            m_chart->LoadSeries(key, GetFrequency(m_mainKey, settings));
    SetPageModified(2, 1, 0);
    Invalidate(FALSE);
    m_chart->Invalidate(FALSE);
}

void CEffectPaneWnd::OnRemoveOtherSymbol()
{
    CEffectModeData* settings = GetEffectModeData();
    if (!settings)
        return;
    // Runs before the symbol box is read, so a pane with nothing to remove says so at once. Slots
    // may hold empty strings, so the array's size alone doesn't tell.
    bool any = false;
    for (INT_PTR i = 0; i < m_others.GetSize(); ++i)
        any = any || !m_others[i].IsEmpty();
    if (!any) {
        ShowMessage(60062);
        return;
    }
    const CString symbol = TakeSymbolBoxSymbol(FALSE);
    if (symbol.IsEmpty())
        return;
    if (const UINT why = RemoveOtherSymbol(symbol)) {
        ShowMessage(why);
        return;
    }
    settings->SetOthersID(m_others);
    SetPageModified(2, 1, 0);
    Invalidate(FALSE);
    m_chart->Invalidate(FALSE);
}

void CEffectPaneWnd::OnFreqCommand(UINT id)
{
    CEffectModeData* settings = GetEffectModeData();
    // Ids 8595 to 8600 stand for the types 0 to 5. Choosing the current one changes nothing, so
    // the page isn't marked modified.
    if (!settings || static_cast<int>(id) == settings->GetFreqType() + 8595)
        return;
    settings->SetFreqType(static_cast<int>(id) - 8595);
    // The type is stored above before GetFrequency gets the settings, and the keys are given the
    // new history type before the series are loaded again.
    if (m_mainKey)
        m_mainKey->AddHistDataType(GetFrequency(m_mainKey, settings));
    for (CStockKey* key : m_otherKeys)
        if (key)
            key->AddHistDataType(GetFrequency(key, settings));
    UpdateSummary();
    ReloadAllSeries();
    Invalidate(FALSE);
    m_chart->Invalidate(FALSE);
    m_chart->FollowLastPoint(1);
    SetPageModified(2, 1, 0);
}

void CEffectPaneWnd::OnUpdateFreqCommand(CCmdUI* pCmdUI)
{
    CEffectModeData* settings = GetEffectModeData();
    pCmdUI->Enable(settings != nullptr);
    pCmdUI->SetCheck(settings && static_cast<int>(pCmdUI->m_nID) == settings->GetFreqType() + 8595);
}

void CEffectPaneWnd::OnRangeCommand(UINT id)
{
    CEffectModeData* settings = GetEffectModeData();
    const CTime now = GetNow();
    // The period is set with today's date, so a clock that gives 1970 or earlier stops the
    // command.
    if (!settings || now.GetYear() <= 1970)
        return;
    // The bar counts its periods from 1 and the settings count from 0: id 60028 gives period 3 and
    // range type 2.
    m_rangeBar.SetPeriod(static_cast<int>(id) - 60025, now.GetYear(), now.GetMonth(), now.GetDay());
    // Mode 0 goes with these ranges; in another mode OnUpdateRangeCommand checks none of them.
    settings->SetRangeMode(0);
    settings->SetRangeType(static_cast<int>(id) - 60026);
    ReloadAllSeries();
    Invalidate(FALSE);
    UpdateWindow();
    m_chart->Invalidate(FALSE);
    m_chart->FollowLastPoint(1);
    SetPageModified(2, 1, 0);
}

void CEffectPaneWnd::OnUpdateRangeCommand(CCmdUI* pCmdUI)
{
    CEffectModeData* settings = GetEffectModeData();
    pCmdUI->Enable(settings != nullptr);
    pCmdUI->SetCheck(settings && settings->GetRangeMode() == 0 &&
                     static_cast<int>(pCmdUI->m_nID) == settings->GetRangeType() + 60026);
}

void CEffectPaneWnd::OnToggleHidePrice()
{
    if (CEffectModeData* settings = GetEffectModeData()) {
        settings->SetHidePrice(settings->GetHidePrice() ? 0 : 1);
        m_chart->Invalidate(FALSE);
        SetPageModified(2, 1, 0);
    }
}

void CEffectPaneWnd::OnUpdateHidePrice(CCmdUI* pCmdUI)
{
    CEffectModeData* settings = GetEffectModeData();
    pCmdUI->Enable(settings != nullptr);
    pCmdUI->SetCheck(settings && settings->GetHidePrice());
}

void CEffectPaneWnd::OnToggleTitle()
{
    if (CEffectModeData* settings = GetEffectModeData()) {
        // Stored as 0 or 1, as RecalcLayout and OnDraw test for exactly 1. The title takes its
        // height from the chart, so a new layout has to follow.
        settings->SetDrawTitle(settings->GetDrawTitle() ? 0 : 1);
        CRect client;
        GetClientRect(&client);
        RecalcLayout(client);
        Invalidate(FALSE);
        SetPageModified(2, 1, 0);
    }
}

void CEffectPaneWnd::OnUpdateToggleTitle(CCmdUI* pCmdUI)
{
    CEffectModeData* settings = GetEffectModeData();
    pCmdUI->Enable(settings != nullptr);
    pCmdUI->SetCheck(settings && settings->GetDrawTitle());
}

void CEffectPaneWnd::OnStepCommand(UINT id)
{
    // Id 6205 passes TRUE as the first argument and 6204 FALSE. The second is TRUE here, unlike in
    // the timer's call.
    StepSymbol(id == 6205, TRUE);
    RefreshFrameTabs();
    Invalidate(FALSE);
}

void CEffectPaneWnd::OnUpdateStepCommand(CCmdUI* pCmdUI)
{
    CEffectModeData* settings = GetEffectModeData();
    // Stepping needs a symbol that isn't locked and a list with something in it.
    pCmdUI->Enable(settings && settings->GetLockSymbol() == 0 && m_watchList && m_watchList->GetCount() > 0);
}

void CEffectPaneWnd::OnFontCommand(UINT id)
{
    CEffectModeData* settings = GetEffectModeData();
    if (!IsReady() || !settings)
        return;
    // Kept for the test at the end: if the command leaves the size as it was, the chart isn't
    // repainted.
    const int before = settings->GetFontSize();
    if (id == 6105)
        settings->IncreaseFontSize();
    else if (id == 6106)
        settings->DecreaseFontSize();
    else
        settings->ResetFontSize();
    SetPageModified(2, 1, 0);
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client);
    Invalidate(FALSE);
    if (before != settings->GetFontSize())
        m_chart->Invalidate(FALSE);
}

void CEffectPaneWnd::OnUpdateFontCommand(CCmdUI* pCmdUI)
{
    CEffectModeData* settings = GetEffectModeData();
    if (!settings) {
        pCmdUI->Enable(FALSE);
        return;
    }
    // The reset command stays enabled at whatever size; for the other two the settings decide.
    if (pCmdUI->m_nID == 6107)
        pCmdUI->Enable(TRUE);
    else
        settings->OnUpdateFontSizeCmd(pCmdUI);
}

void CEffectPaneWnd::OnAddToList()
{
    CEffectModeData* settings = GetEffectModeData();
    if (m_mainKey && settings)
        AddSymbolToList(m_mainKey->GetID(), settings);
}
