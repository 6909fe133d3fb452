// Paint managers of the report grid.
#include "qvreport/paintmgr.h"
#include "qvreport/stocktraderec.h"
#include "kit/xtpreportcontrol.h"
#include "look.h"
#include "text_ids.h"

IMPLEMENT_DYNCREATE(CReportDatRepPaintMgr, CXTPReportPaintManager)
IMPLEMENT_DYNCREATE(CDatRepPaintMgr, CReportDatRepPaintMgr)

namespace {

COLORREF Mix(COLORREF a, COLORREF b, int num, int den) {
    if (den <= 0) return a;
    auto ch = [&](int sa, int sb) { return (sa * (den - num) + sb * num) / den; };
    return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b)));
}

} // namespace

CReportDatRepPaintMgr::CReportDatRepPaintMgr() {
    SetDefaultColor();
    CString none;
    if (none.LoadString(IDS_QVREPORT_NOITEMS)) m_strNoItems = none;
}

void CReportDatRepPaintMgr::SetDefaultColor() {
    m_clrBackground.SetCustomValue(RGB(255, 255, 255));
    m_clrControlBack.SetCustomValue(RGB(255, 255, 255));
    m_clrWindowText.SetCustomValue(qvreport_look::kFlat);
    m_clrGridLine.SetCustomValue(RGB(0xE2, 0xE6, 0xEC));
    m_clrCaptionText.SetCustomValue(RGB(0x1A, 0x20, 0x2C));
    m_clrHeaderSeparator.SetCustomValue(RGB(0xC4, 0xCC, 0xD6));
    m_clrHeaderTop = RGB(0xFA, 0xFB, 0xFC);
    m_clrHeaderBottom = RGB(0xE8, 0xEC, 0xF1);
    m_clrSeparator = RGB(0xC4, 0xCC, 0xD6);
    m_clrUp = qvreport_look::kUp;
    m_clrDown = qvreport_look::kDown;
    m_clrFlat = qvreport_look::kFlat;
}

void CReportDatRepPaintMgr::SetColumnColor(COLORREF clrTop, COLORREF clrBottom) {
    m_clrHeaderTop = clrTop;
    m_clrHeaderBottom = clrBottom;
    m_clrHeaderControl.SetCustomValue(clrBottom);
}

void CReportDatRepPaintMgr::SetUpDownColors(COLORREF clrUp, COLORREF clrDown, COLORREF clrFlat) {
    m_clrUp = clrUp;
    m_clrDown = clrDown;
    m_clrFlat = clrFlat;
}

void CReportDatRepPaintMgr::ApplyColors(const QvReportColors* pColors) {
    if (!pColors) {
        SetDefaultColor();
        return;
    }
    const COLORREF back = pColors->background;
    m_clrBackground.SetCustomValue(back);
    m_clrControlBack.SetCustomValue(back);
    m_clrWindowText.SetCustomValue(pColors->text);
    m_clrCaptionText.SetCustomValue(pColors->caption);
    const COLORREF header = pColors->header;
    m_clrHeaderTop = Mix(header, back, 1, 3);
    m_clrHeaderBottom = header;
    m_clrHeaderControl.SetCustomValue(header);
    m_clrGridLine.SetCustomValue(pColors->gridLine);
    m_clrUp = pColors->rise;
    m_clrDown = pColors->fall;
    m_clrFlat = pColors->flat;
}

void CReportDatRepPaintMgr::FillHeaderControl(CDC* pDC, CRect rcHeader) {
    if (rcHeader.IsRectEmpty()) return;
    int h = rcHeader.Height();
    for (int y = 0; y < h; ++y)
        pDC->FillSolidRect(rcHeader.left, rcHeader.top + y, rcHeader.Width(), 1, Mix(m_clrHeaderTop, m_clrHeaderBottom, y, h));
    pDC->FillSolidRect(rcHeader.left, rcHeader.bottom - 1, rcHeader.Width(), 1, m_clrSeparator);
}

void CReportDatRepPaintMgr::DrawColumn(CDC* pDC, CXTPReportColumn* pColumn, CXTPReportHeader* pHeader, CRect rcColumn,
                                       BOOL bDrawExternal) {
    COLORREF saved = m_clrHeaderSeparator;
    m_clrHeaderSeparator.SetCustomValue(m_clrSeparator);
    CXTPReportPaintManager::DrawColumn(pDC, pColumn, pHeader, rcColumn, bDrawExternal);
    if (!bDrawExternal)  // a full-height separator between captions
        pDC->FillSolidRect(rcColumn.right - 1, rcColumn.top, 1, rcColumn.Height(), m_clrSeparator);
    m_clrHeaderSeparator.SetCustomValue(saved);
}

CDatRepPaintMgr::CDatRepPaintMgr()
    : m_clrBuyRow(RGB(0xFF, 0xF4, 0xF4)), m_clrSellRow(RGB(0xF1, 0xFA, 0xF3)), m_clrAltRow(RGB(0xF7, 0xF9, 0xFB)) {}

void CDatRepPaintMgr::ApplyColors(const QvReportColors* pColors) {
    CReportDatRepPaintMgr::ApplyColors(pColors);
    COLORREF back = m_clrBackground;
    m_clrBuyRow = Mix(back, m_clrUp, 1, 16);
    m_clrSellRow = Mix(back, m_clrDown, 1, 16);
    m_clrAltRow = Mix(back, m_clrWindowText, 1, 24);
}

COLORREF CDatRepPaintMgr::GetRowBackColor(CXTPReportRow* pRow) {
    if (pRow) {
        if (auto* rec = dynamic_cast<CStockTradeRec*>(pRow->GetRecord())) {
            DWORD own = rec->EvenOddMode(pRow->GetIndex());
            if (own != XTP_REPORT_COLOR_DEFAULT) return own;
            DWORD bs = rec->BuySellMode();
            if (bs == 'B' && m_clrBuyRow) return m_clrBuyRow;
            if (bs == 'S' && m_clrSellRow) return m_clrSellRow;
        }
        if (m_clrAltRow != XTP_REPORT_COLOR_DEFAULT && (pRow->GetIndex() & 1)) return m_clrAltRow;
    }
    return m_clrBackground;
}

void CDatRepPaintMgr::FillRow(CDC* pDC, CXTPReportRow* pRow, CRect rcRow) {
    pDC->FillSolidRect(&rcRow, GetRowBackColor(pRow));
}
