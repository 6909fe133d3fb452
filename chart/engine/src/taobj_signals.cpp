// CTAObj: the server's daily trade signals (database kind 46) as icons over
// the bars of the main chart, with a balloon tooltip per icon.
//
// An item of the list is [date, MAS code, KD code, MAS value, KD value].
// Codes 1 and 999 are buy signals, -1 and -999 sell signals (999 and -999
// the strong ones); any other code draws nothing. The icons are the eight
// 11 by 18 pictures of the bitmap strip 26001 + the colour scheme's style
// (0-2), drawn over their mask colour RGB(192, 192, 192).
#include "chart/taobj.h"

#include "chart/taindicator.h"
#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "dizi/balloonhelp.h"
#include "qvstock/stockkey.h"
#include "win32/afxcoll.h"
#include "win32/commctrl.h"
#include "win32/ctrl.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kIconHeight = 18;

// Icon index (0-7) of a signal code, -1 for a code that draws nothing.
int IconIndex(int code, bool kd) {
    int base = kd ? 4 : 0;
    switch (code) {
    case 1: return base;
    case 999: return base + 1;
    case -1: return base + 2;
    case -999: return base + 3;
    default: return -1;
    }
}

// Whole-text number reads: "12" is 12, "12x" or "" is not a number.
bool ReadInt(const CString& text, int* out) {
    const char* s = text.GetString();
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (end == s || *end != '\0') return false;
    *out = static_cast<int>(v);
    return true;
}

bool ReadFloat(const CString& text, float* out) {
    const char* s = text.GetString();
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (end == s || *end != '\0') return false;
    *out = static_cast<float>(v);
    return true;
}

} // namespace

CTAObj::~CTAObj() { HideSignalTip(); }

BOOL CTAObj::ParseSignalItem(const CStringArray* texts, KSignal* out) {
    if (!texts || !out || texts->GetSize() <= 4) return FALSE;
    const CString& date = texts->GetAt(0);
    int d = 0;
    if (!ReadInt(date, &d) || !IsValidPositive(d)) return FALSE;
    KSignal s;
    s.date = date;
    // A code or value that is not a number counts as "no signal".
    if (!ReadInt(texts->GetAt(1), &s.mas)) s.mas = 0;
    if (!ReadInt(texts->GetAt(2), &s.kd)) s.kd = 0;
    if (!ReadFloat(texts->GetAt(3), &s.masValue)) s.masValue = 0;
    if (!ReadFloat(texts->GetAt(4), &s.kdValue)) s.kdValue = 0;
    *out = s;
    return TRUE;
}

void CTAObj::LoadSignals(CStockKey* key) {
    m_signals.clear();
    if (!key) return;
    const int n = key->GetDBItemCount(46, "");
    for (int i = 0; i < n; ++i) {
        KSignal s;
        if (ParseSignalItem(key->GetDBItemStringArrayAt(46, i, ""), &s)) m_signals[s.date] = s;
    }
}

BOOL CTAObj::DrawSignals(CDC* dc, CStockKey* key, const RECT& plot, int first, int last) {
    if (!dc || !key) return FALSE;
    LoadSignals(key);
    auto price = GetPriceSeries();
    if (!price || price->GetRecordCount() == 0 || m_histCache.empty()) return FALSE;
    TAChartFrame frame;
    GetFrame(0, plot, &frame);
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&plot);
    m_signalTips.clear();
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    const int end = std::min({price->GetVisibleEnd(), price->GetLead() + price->GetSlots(),
                              static_cast<int>(m_histCache.size())});
    for (int i = std::max(first, 0); i < end && i <= last; ++i) {
        const QVHistData& b = m_histCache[static_cast<size_t>(i)];
        if (!IsValidQuoteValue(b.close, type, sub) || !IsValidQuoteValue(b.open, type, sub) ||
            !IsValidQuoteValue(b.high, type, sub) || !IsValidQuoteValue(b.low, type, sub))
            continue;
        char date[16];
        std::snprintf(date, sizeof date, "%d", b.date > 0 ? b.date : b.tradeDate);
        auto it = m_signals.find(CString(date));
        if (it == m_signals.end()) continue;
        const int x = frame.BarX(i);
        // 11 by 18 pixels at a fixed height of the device context.
        RECT icon{x - 5, 50, x + 6, 68};
        DrawSignalEntry(dc, &icon, it->second);
    }
    dc->RestoreDC(saved);
    return TRUE;
}

void CTAObj::DrawSignalEntry(CDC* dc, RECT* iconRect, const KSignal& signal) {
    const int style = m_pColorSet ? m_pColorSet->GetStyle() : 0;
    // mm/dd of the yyyymmdd text.
    CString day = signal.date.GetLength() > 4 ? signal.date.Mid(4) : CString();
    if (day.GetLength() >= 2) day = day.Left(2) + "/" + day.Mid(2);
    auto add = [&](int index, float value) {
        DrawSignalIcon(dc, iconRect, kSignalIconFirst + index, style);
        char text[256];
        // The texts are shown as plain text in the balloon.
        std::snprintf(text, sizeof text, "%s%.2f\n%s%s", TAResText(63530).GetString(), value, TAResText(63721).GetString(),
                      day.GetString());
        m_signalTips.push_back(TASignalTip{*iconRect, TAResText(index == 0 ? 63529 : 63530 + index),
                                           CString(text)});
    };
    const int mas = IconIndex(signal.mas, false);
    if (mas >= 0) add(mas, signal.masValue);
    const int kd = IconIndex(signal.kd, true);
    if (kd >= 0) {
        if (mas >= 0) OffsetRect(iconRect, 0, 11);
        add(kd, signal.kdValue);
    }
}

void CTAObj::MoveBelowSignalIcons(RECT* rect) const {
    bool moved = true;
    for (int guard = 0; moved && guard < 1000; ++guard) {
        moved = false;
        for (const TASignalTip& t : m_signalTips) {
            RECT both;
            if (IntersectRect(&both, rect, &t.rect)) {
                OffsetRect(rect, 0, kIconHeight);
                moved = true;
                break;
            }
        }
    }
}

void CTAObj::DrawSignalIcon(CDC* dc, RECT* r, int iconCode, int style) {
    MoveBelowSignalIcons(r);
    const int index = iconCode - kSignalIconFirst;
    if (!dc || index < 0 || index > 7) return;
    // The strip of the style: eight pictures side by side.
    CBitmap strip;
    BITMAP info{};
    if (!strip.LoadBitmap(static_cast<UINT>(kSignalIconFirst + std::clamp(style, 0, 2))) || !strip.GetBitmap(&info) ||
        info.bmWidth < 8 || info.bmHeight <= 0)
        return;
    CImageList icons;
    if (!icons.Create(info.bmWidth / 8, info.bmHeight, ILC_COLOR24 | ILC_MASK, 8, 1)) return;
    if (icons.Add(&strip, RGB(192, 192, 192)) < 0) {
        icons.DeleteImageList();
        return;
    }
    icons.Draw(dc, index, POINT{r->left, r->top}, ILD_TRANSPARENT);
    icons.DeleteImageList();
}

void CTAObj::OnSignalMouseMove(int x, int y, CWnd* wnd) {
    if (x == m_lastMouse.x && y == m_lastMouse.y) return;
    m_lastMouse = {x, y};
    if (m_signalTips.empty()) {
        HideSignalTip();
        return;
    }
    POINT pt{x, y};
    for (const TASignalTip& t : m_signalTips) {
        if (!PtInRect(&t.rect, pt)) continue;
        // (a balloon that closed itself, on a click or a mouse move, counts
        // as none: the icon gets a new one)
        if (m_pBalloon && m_pBalloon->GetSafeHwnd() && EqualRect(&m_tipRect, &t.rect)) return;
        m_tipRect = t.rect;
        HideSignalTip();
        m_pBalloon = std::make_unique<CBalloonHelp>();
        m_pBalloon->SetBackgroundColor(GetSysColor(COLOR_INFOBK));
        m_pBalloon->SetForegroundColor(GetSysColor(COLOR_INFOTEXT));
        m_pBalloon->SetMouseMoveTolerance(11);
        CPoint anchor((t.rect.left + t.rect.right) / 2, (t.rect.top + t.rect.bottom) / 2);
        m_pBalloon->Create(t.title, t.text, anchor, CBalloonHelp::unCLOSE_ON_MOUSE_MOVE, wnd, "",
                           CBalloonHelp::kNoTimeout);
        m_pBalloon->SetMouseMoveTolerance(11);
        return;
    }
    HideSignalTip();
}

void CTAObj::HideSignalTip() {
    if (!m_pBalloon) return;
    if (m_pBalloon->GetSafeHwnd()) m_pBalloon->DestroyWindow();
    m_pBalloon.reset();
}
