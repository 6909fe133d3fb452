// The chart view of the pre-market simulation child: the tick chart on the
// trial matches of the opening auction.
#include "panes/tick/stats/tickpremarketwnd.h"

#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CTickPMSChartWnd, CTickChartWnd)

BEGIN_MESSAGE_MAP(CTickPMSChartWnd, CTickChartWnd)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

constexpr int kCloseExtension = 2;   // minutes after the auction's end
constexpr int kMarkStep = 300;       // seconds between the time axis marks
constexpr int kStub = 10;
constexpr BYTE kGridPattern = 170;
// The minute record's fields the chart reads, and what a trial row holds.
constexpr int kMinuteFields[] = {511, 512, 513, 514, 7, 8, 9};
constexpr int kMinuteVolume = 515;

void CopyPaneFonts(CTickPaneWnd* pane, CTickModeData* own) {
    CTickModeData* data = pane ? pane->GetTickModeData(1) : nullptr;
    if (!own || !data) return;
    own->SetFontSize(data->GetFontSize());
    own->SetTextFontFace(data->GetTextFontFace());
    own->SetDigitFontFace(data->GetDigitFontFace());
}

} // namespace

CTickPMSChartWnd::CTickPMSChartWnd() {
    SetTickKinds(TICK_TRIAL, TICK_TRIAL);
    try {
        m_own = std::make_unique<CTickModeData>();
    } catch (...) {
        m_own.reset();
    }
}

CTickPMSChartWnd::~CTickPMSChartWnd() = default;

BOOL CTickPMSChartWnd::SessionOfText(const CString& text, int extensionMinutes, unsigned& start, unsigned& end) {
    if (text.IsEmpty()) return FALSE;
    const long hhmm = std::atol(text);
    const int open = static_cast<int>(hhmm / 10000), close = static_cast<int>(hhmm % 10000);
    start = static_cast<unsigned>((open / 100) * 3600 + (open % 100) * 60);
    end = static_cast<unsigned>((extensionMinutes + (close / 100) * 60 + close % 100) * 60);
    return TRUE;
}

CWnd* CTickPMSChartWnd::GetParentPane() {
    CWnd* parent = CTickChildWnd::GetParentPane();
    if (auto* child = dynamic_cast<CTickChildWnd*>(parent)) return child->GetParentPane();
    return parent;
}

CStockKey* CTickPMSChartWnd::GetStockKey() {
    CTickPaneWnd* pane = dynamic_cast<CTickPaneWnd*>(GetParentPane());
    return pane ? pane->GetStockKey() : nullptr;
}

CTickModeData* CTickPMSChartWnd::GetHostModeData() { return m_own.get(); }

void CTickPMSChartWnd::SyncFontsFromPane() { CopyPaneFonts(dynamic_cast<CTickPaneWnd*>(GetParentPane()), m_own.get()); }

int CTickPMSChartWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (m_own) {
        if (CStockKey* key = GetStockKey()) m_own->SetSymbol(key->GetID(), TRUE, FALSE);
        m_own->SetLayout(1);
        m_own->SetSubchart(CTickPreMarketSimWnd::kKind);
        m_own->SetShowTab(0);
        m_own->SetShowInd(0);
        m_own->SetShowBenchmark(false);
        m_own->SetChart(2);
        m_own->SetVolume(3);
        m_own->SetShowMaxMinPrice(1);
        SyncFontsFromPane();
    }
    return CTickChartWnd::OnCreate(lpcs);
}

void CTickPMSChartWnd::OnFontChanged() {
    SyncFontsFromPane();
    CTickChartWnd::OnFontChanged();
}

void CTickPMSChartWnd::OnShowChild(BOOL shown) {
    if (shown) SyncFontsFromPane();
    CTickChartWnd::OnShowChild(shown);
}

int CTickPMSChartWnd::GetTickField(CStockKey* key, int kind, int index, int field) {
    if (kind == TICK_TRIAL) {
        if (std::find(std::begin(kMinuteFields), std::end(kMinuteFields), field) != std::end(kMinuteFields))
            field = FID_PRICE;
        else if (field == kMinuteVolume)
            field = FID_VOLUME;
    }
    return CTickChartWnd::GetTickField(key, kind, index, field);
}

void CTickPMSChartWnd::LoadSessions(CStockKey* key, CTickModeData*) {
    tickchart::Sessions sessions;
    CString text;
    unsigned start = 0, end = 0;
    if (key && key->GetExtAttrField(EXTATTR_SIM_SESSION, "V1", text) && SessionOfText(text, kCloseExtension, start, end)) {
        sessions.start.push_back(start);
        sessions.end.push_back(end);
    }
    SetSessions(std::move(sessions));
}

void CTickPMSChartWnd::DrawSessionTimeAxis(CDC* pDC, CStockKey* key, const CRect& strip, CRect curve) {
    if (IsTickMode()) {
        CTickChartWnd::DrawSessionTimeAxis(pDC, key, strip, curve);
        return;
    }
    CFontRef* font = GetChartFont(1);
    if (!font) return;
    const CSize zero = font->CalcTextSizeCached(pDC, "0");
    const int gap = std::max<int>(zero.cx, 3);
    if (strip.Width() < 2 * gap || strip.Height() < zero.cy) return;
    CTickModeData* data = GetHostModeData();
    if (data && data->GetChart() != 3) curve.left += kStub;
    const tickchart::Sessions& sessions = GetSessions();
    if (sessions.Count() == 0) return;
    const int start = static_cast<int>(sessions.start[0]), end = static_cast<int>(sessions.end[0]);
    int prevRight = -1, prevGrid = -1;
    bool drawn = false;
    for (int t = start; t <= end; t += kMarkStep) {
        CString text;
        text.Format("%d:%d", (t / 3600) % 24, (t / 60) % 60);
        const CSize size = font->CalcTextSizeCached(pDC, text);
        const int x = TimeToX(curve, t, FALSE);
        if ((!drawn || x - size.cx / 2 > prevRight + gap) && x + size.cx / 2 < strip.right) {
            DrawCellText(pDC, text, x - size.cx / 2, strip.top, &strip, font, SchemeColor(74), SchemeColor(20), 0);
            pDC->FillSolidRect(x, strip.top, 1, size.cy / 2, SchemeColor(74));
            prevRight = x + size.cx / 2;
            drawn = true;
        }
        if (x != curve.left && x != curve.right - 1 && x != prevGrid) {
            CDrawFunc::DrawArtLine(pDC, x, curve.top + 1, x, curve.bottom, kGridPattern, SchemeColor(73),
                                   SchemeColor(20));
            prevGrid = x;
        }
    }
}
