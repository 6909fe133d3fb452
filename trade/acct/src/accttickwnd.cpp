// The report tick panes and their two children.
#include "trade/acct/accttickwnd.h"

#include "common/stock/quotecheck.h"
#include "panes/tick/related/tickbenchmark.h"
#include "panes/tick/chart/tickchartrules.h"

#include "qvstock/qvstock.h"

#include <array>
#include <climits>

// Shows two tick panes in a report, each with a reduced chart beside a quote table. A pane fills
// its own settings record before its window is created, then builds its children from run-time
// classes, which is why the classes are declared for dynamic creation here. The children handle no
// mouse input themselves: they pass it to their pane, which tells its parent window which side was
// clicked. The right pane reuses the left one and differs in its record, symbol and click number.
IMPLEMENT_DYNCREATE(CReportTickChartWnd, CTickChartWnd)
IMPLEMENT_DYNCREATE(CReportTickQuoteWnd, CTickQuoteWnd)
IMPLEMENT_DYNCREATE(CReportTickWnd, CTickPaneWnd)
IMPLEMENT_DYNCREATE(CReportTickWndR, CReportTickWnd)

namespace {

constexpr char kLeftSymbol[] = "TSE.TW";
constexpr char kRightSymbol[] = "1101.TW";
constexpr int kReportLayout = 3;        // chart beside the sub-mode child
constexpr int kReportSubchart = 2;      // the quote table
constexpr int kReportFontSize = 12;

// TRUE tells Windows the cursor is settled, so no further handler replaces the arrow.
BOOL SetArrowCursor() {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

// A child passes a mouse message on to its pane, without its position.
void ForwardToParent(CWnd* child, UINT message) {
    // No window yet means no parent and nothing sent. Both parameters go as zero, so a receiver
    // must not read a position or key state from them.
    HWND parent = child->GetSafeHwnd() ? ::GetParent(child->GetSafeHwnd()) : nullptr;
    if (parent) ::SendMessage(parent, message, 0, 0);
}

} // namespace

// ---- the reduced tick chart ----

BEGIN_MESSAGE_MAP(CReportTickChartWnd, CTickChartWnd)
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void CReportTickChartWnd::OnDraw(CDC* pDC) {
    // Only a real paint DC is served here; DrawToDC draws on other devices.
    if (!dynamic_cast<CPaintDC*>(pDC) || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // Drawing off screen and copying once avoids flicker. If no memory DC is available, the chart
    // is drawn straight to the window.
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    CDC* target = mem ? mem : pDC;
    DrawReduced(target, client);
    if (mem) pDC->BitBlt(0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
}

// Draws unbuffered at the size of the window's client area, whatever the size of the target; the
// int argument is ignored.
void CReportTickChartWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    DrawReduced(pDC, client);
}

void CReportTickChartWnd::DrawReduced(CDC* pDC, const CRect& client) {
    using namespace tickchart;
    // The background comes first, so each early return below still leaves a clean, filled pane.
    pDC->FillSolidRect(&client, SchemeColor(20));
    CStockKey* key = GetStockKey();
    if (!key || !GetHostModeData()) return;
    // The chart's layout without the mark column at the right, whatever
    // the record says.
    Areas a;
    // Without a usable layout the areas cannot be drawn into, so only the background remains.
    if (!CalcAreas(pDC, client, a)) return;
    pDC->FillSolidRect(&a[kCurve], SchemeColor(41));
    if (IsTickMode())
        DrawTickTimeAxis(pDC, key, a[kTime], a[kCurve]);
    else
        DrawSessionTimeAxis(pDC, key, a[kTime], a[kCurve]);
    int kind = 0, position = 0;
    // The scale needs a high or low price other than zero, and a reference position, which
    // RefPosition fills in. Position 3 switches off the last flag of DrawPriceScale.
    if ((GetHighPrice() != 0 || GetLowPrice() != 0) && RefPosition(key, kind, position))
        DrawPriceScale(pDC, key, a[kPriceLabel], a[kPrice], position != 3);
    if (GetVolMode() != 0 && (!a[kVolume].IsRectEmpty() || !a[kVolLabel].IsRectEmpty() || !a[kOverVolLabel].IsRectEmpty()))
        DrawVolumeLabels(pDC, a);
    DrawAreaBorders(pDC, a);
    if (!a[kVolume].IsRectEmpty() && GetVolumeMax() > 0) {
        if (IsTickMode())
            DrawTickVol(pDC, a[kVolume]);
        else
            DrawMinVol(pDC, a[kVolume]);
    }
    // The curves go last so that they lie over the fills, borders and volume. Both ends of the
    // price range must be valid, and a low price of INT_MAX is refused separately.
    if (IsValidQuoteValue(GetHighPrice(), key->GetSymbolType(), key->GetSubType()) &&
        IsValidQuoteValue(GetLowPrice(), key->GetSymbolType(), key->GetSubType()) && GetLowPrice() != INT_MAX &&
        !a[kPrice].IsRectEmpty())
        DrawPriceCurves(pDC, a[kPrice]);
}

BOOL CReportTickChartWnd::OnSetCursor(CWnd*, UINT, UINT) { return SetArrowCursor(); }
// The base handlers are not called, so the chart's usual mouse behaviour stays off and the pane
// alone decides what a click means.
void CReportTickChartWnd::OnMouseMove(UINT, CPoint) { ForwardToParent(this, WM_MOUSEMOVE); }
void CReportTickChartWnd::OnLButtonDown(UINT, CPoint) { ForwardToParent(this, WM_LBUTTONDOWN); }
void CReportTickChartWnd::OnLButtonDblClk(UINT, CPoint) { ForwardToParent(this, WM_LBUTTONDBLCLK); }
void CReportTickChartWnd::OnRButtonDown(UINT, CPoint) { ForwardToParent(this, WM_RBUTTONDOWN); }

// ---- the quote table ----

BEGIN_MESSAGE_MAP(CReportTickQuoteWnd, CTickQuoteWnd)
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CReportTickQuoteWnd::OnSetCursor(CWnd*, UINT, UINT) { return SetArrowCursor(); }
// The table forwards the same messages as the chart, so a click on either child gives the same
// notice.
void CReportTickQuoteWnd::OnMouseMove(UINT, CPoint) { ForwardToParent(this, WM_MOUSEMOVE); }
void CReportTickQuoteWnd::OnLButtonDown(UINT, CPoint) { ForwardToParent(this, WM_LBUTTONDOWN); }
void CReportTickQuoteWnd::OnLButtonDblClk(UINT, CPoint) { ForwardToParent(this, WM_LBUTTONDBLCLK); }
void CReportTickQuoteWnd::OnRButtonDown(UINT, CPoint) { ForwardToParent(this, WM_RBUTTONDOWN); }

// ---- the left pane ----

BEGIN_MESSAGE_MAP(CReportTickWnd, CTickPaneWnd)
    ON_WM_CREATE()
    ON_WM_SETCURSOR()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(kMsgReportColorSetChanged, OnReportColorSetChanged)
    ON_COMMAND_RANGE(6105, 6107, OnFontSizeCmd)
END_MESSAGE_MAP()

CReportTickWnd::CReportTickWnd() = default;
CReportTickWnd::~CReportTickWnd() = default;

// Gives a pane its fixed look. It must run before the base OnCreate, so that the window starts
// with this symbol and layout.
void CReportTickWnd::SetUpSettings(CTickModeData* data, LPCSTR symbol) {
    if (!data) return;
    data->SetSymbol(symbol, TRUE, FALSE);
    data->SetLayout(kReportLayout);
    data->SetSubchart(kReportSubchart);
    data->SetShowTab(0);
    data->SetFontSize(kReportFontSize);
    data->SetInd(0);
    data->SetShowInd(0);
    data->SetShowBenchmark(false);
    // Empty faces: the fonts come in the program's default faces.
    data->SetTextFontFace("");
    data->SetDigitFontFace("");
}

// The pane is a member of its view: nothing to delete.
void CReportTickWnd::PostNcDestroy() {}

// The pane has no page: the page's menu and mode chooser filters do not
// apply, so clicks reach the pane.
BOOL CReportTickWnd::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

// Only index 1 has a record. It is a member of the pane, so callers must not delete it or keep it
// beyond the pane's life.
CTickModeData* CReportTickWnd::GetTickModeData(int index) { return index == 1 ? &m_modeData : nullptr; }

BOOL CReportTickWnd::IsPaintHeld() { return IsHoldingRepaint(); }

void CReportTickWnd::MarkPageModified(int) {}

// Null means the kind has no child here, and CreateChildObjects skips it.
CRuntimeClass* CReportTickWnd::GetChildClass(int kind) {
    if (kind == 1) return RUNTIME_CLASS(CReportTickChartWnd);
    if (kind == 2) return RUNTIME_CLASS(CReportTickQuoteWnd);
    return nullptr;
}

// All or nothing: new children gather in a local table, and the present ones are replaced only
// once each creation has succeeded.
BOOL CReportTickWnd::CreateChildObjects() {
    CTickPaneWnd::ChildTable made{};
    const auto destroyMade = [&made] {
        for (CTickChildWnd*& child : made) {
            delete child;
            child = nullptr;
        }
    };
    // Kind numbers start at 1 and table slots at 0, so the chart (1) lands in slot 0 and the quote
    // table (2) in slot 1. The other slots stay null.
    for (int kind = 1; kind <= 49; ++kind) {
        CRuntimeClass* cls = GetChildClass(kind);
        if (!cls) continue;
        CObject* object = cls->CreateObject();
        auto* child = dynamic_cast<CTickChildWnd*>(object);
        // Covers both a failed creation and an object of the wrong class; deleting a null object
        // does nothing.
        if (!child) {
            delete object;
            destroyMade();
            return FALSE;
        }
        child->SetParentPane(this);
        made[static_cast<size_t>(kind - 1)] = child;
    }
    // The pointers are handed over here, so the local table must not delete them afterwards.
    ReplaceChildObjects(made);
    return TRUE;
}

// Loads nothing: it empties the current list, if there is one, and reports success even for null
// data.
BOOL CReportTickWnd::LoadBenchmarkLists(CTickModeData* data, CStockKey*, BOOL) {
    if (data)
        if (CTickBenchmarkList* list = data->GetBenchmarkList(data->GetBenchmarkListIndex())) list->GetItems().clear();
    return TRUE;
}

int CReportTickWnd::OnCreate(LPCREATESTRUCT lpcs) {
    SetUpSettings(GetTickModeData(1), kLeftSymbol);
    // A result of -1 makes Windows abandon the window; any other result is reported as 0.
    return CTickPaneWnd::OnCreate(lpcs) == -1 ? -1 : 0;
}

BOOL CReportTickWnd::OnSetCursor(CWnd*, UINT, UINT) { return SetArrowCursor(); }
// Left empty so that no menu opens and the message does not travel on to the parent window.
void CReportTickWnd::OnContextMenu(CWnd*, CPoint) {}
void CReportTickWnd::OnMouseMove(UINT, CPoint) {}

// Sent synchronously, so the parent has dealt with the click before this returns. The first
// parameter is the pane number, 1 for left and 2 for right; the second repeats the message number.
void CReportTickWnd::NotifyClicked(WPARAM which) {
    HWND parent = ::GetParent(GetSafeHwnd());
    if (parent) ::SendMessage(parent, kMsgReportTickPaneClicked, which, kMsgReportTickPaneClicked);
}

void CReportTickWnd::OnLButtonDown(UINT, CPoint) { NotifyClicked(1); }
// A double click follows an ordinary button press, so the parent is notified twice and must
// tolerate the repeat.
void CReportTickWnd::OnLButtonDblClk(UINT, CPoint) { NotifyClicked(1); }
void CReportTickWnd::OnRButtonDown(UINT, CPoint) { NotifyClicked(1); }

// The message's own parameters are ignored; the pane just runs its usual colour scheme change.
LRESULT CReportTickWnd::OnReportColorSetChanged(WPARAM, LPARAM) {
    OnColorSchemeChanged(0, 0);
    return 0;
}

// Takes the font size commands and does nothing, so the size stays at the one set by
// SetUpSettings.
void CReportTickWnd::OnFontSizeCmd(UINT) {}

// ---- the right pane ----

BEGIN_MESSAGE_MAP(CReportTickWndR, CReportTickWnd)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CReportTickWndR::CReportTickWndR() = default;
CReportTickWndR::~CReportTickWndR() = default;

// Answers index 1 with the right pane's own record instead of the inherited one, keeping the two
// symbols apart.
CTickModeData* CReportTickWndR::GetTickModeData(int index) { return index == 1 ? &m_modeDataR : nullptr; }

int CReportTickWndR::OnCreate(LPCREATESTRUCT lpcs) {
    SetUpSettings(GetTickModeData(1), kRightSymbol);
    // Calls CTickPaneWnd directly: going through CReportTickWnd::OnCreate would run the setup
    // again with the left symbol.
    return CTickPaneWnd::OnCreate(lpcs) == -1 ? -1 : 0;
}

// Only the click number differs from the left pane. Messages absent from this class's map, such as
// mouse moves and colour changes, go to the left pane's handlers.
void CReportTickWndR::OnLButtonDown(UINT, CPoint) { NotifyClicked(2); }
void CReportTickWndR::OnLButtonDblClk(UINT, CPoint) { NotifyClicked(2); }
void CReportTickWndR::OnRButtonDown(UINT, CPoint) { NotifyClicked(2); }
