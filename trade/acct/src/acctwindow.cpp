// The report window frame shared by the account-query report windows.
#include "trade/acct/acctwindow.h"

#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "dizi/fontref.h"
#include "kit/xtpreportdefs.h"
#include "qvstock/qvdefs.h"
#include "trade/acct/acctpaint.h"
#include "trade/acct/acctrow.h"
#include "trade/acct/acctsettings.h"
#include "win32/afxwin.h"

#include <cstring>

namespace {

// Places a band of `height` at the top (or bottom) of `area`: the band gets
// the part made smaller by `inset` at its two edges and `area` loses it; a
// band that does not fit takes the whole area, which becomes empty.
void TakeBand(CRect& area, CRect& band, int height, int inset, bool bottom) {
    if (height < area.Height()) {
        if (bottom) {
            band.SetRect(area.left, area.bottom - height, area.right, area.bottom);
            area.bottom -= height;
        } else {
            band.SetRect(area.left, area.top, area.right, area.top + height);
            area.top += height;
        }
        band.DeflateRect(0, inset);
    } else {
        band = area;
        area.SetRect(area.left, area.top, area.right, area.top);
    }
}

} // namespace

const char* CReportWindowFrame::QuotePoolName() {
    CWinApp* app = AfxGetApp();
    return app && app->m_pszAppName ? app->m_pszAppName : "sorvikhld";
}

CReportFrameSettings& GetReportSettings() {
    if (IAppServices* app = GetAppServices())
        if (CReportFrameSettings* settings = app->GetReportFrameSettings())
            return *settings;
    static CReportFrameSettings standIn;
    return standIn;
}

IMPLEMENT_DYNAMIC(CReportWindowFrame, CReportWindowBase)

BEGIN_MESSAGE_MAP(CReportWindowFrame, CReportWindowBase)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_VSCROLL()
    ON_MESSAGE(WM_AUTHMATCH_SCROLLED, OnReportScrolled)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(WM_REPORT_COLORSET, OnColorSetChanged)
    ON_COMMAND_RANGE(ID_REPORT_FONT_LARGER, ID_REPORT_FONT_DEFAULT, OnFontCommand)
END_MESSAGE_MAP()

CReportWindowFrame::CReportWindowFrame(UINT controlId, int accountLines)
    : m_colorSet(std::make_shared<CMatchColorSet>()), m_controlId(controlId), m_accountLines(accountLines) {
    m_colorSet->SetColorSetIndex(1);
}

CReportWindowFrame::~CReportWindowFrame() = default;

CReportViewBase* CReportWindowFrame::GetReportView() const {
    return GetSafeHwnd() ? dynamic_cast<CReportViewBase*>(GetParent()) : nullptr;
}

bool CReportWindowFrame::DecideScroll(int page, int max, int pos, int& scrollCode, int& topRow) {
    if (page <= 0)
        return false;
    if (max / page == (pos + page - 1) / page) {
        scrollCode = SB_BOTTOM;
        topRow = -1;
    } else {
        scrollCode = SB_THUMBPOSITION;
        topRow = pos;
    }
    return true;
}

void CReportWindowFrame::ResetScrollState() {
    m_scrollCode = SB_BOTTOM;
    m_keptTopRow = -1;
}

// ---- layout and painting --------------------------------------------------

void CReportWindowFrame::RecalcLayout(int cx, int cy) {
    CRect area(0, 0, cx, cy);
    area.DeflateRect(2, 2);
    const int band = CReportBandPainter::GetLineHeight(this, m_fonts, 0);
    const int title = CReportBandPainter::GetLineHeight(this, m_fonts, 1);
    const int spacing = band / 2;
    TakeBand(area, m_titleRect, spacing + (title + 1), spacing / 2, false);
    TakeBand(area, m_accountRect, spacing + m_accountLines * (band + 1), spacing / 2, false);
    TakeBand(area, m_totalsRect, spacing + 2 * (band + 1), spacing / 2, true);
    m_controlRect = area;
    if (m_control.GetSafeHwnd()) {
        m_control.MoveWindow(&m_controlRect, FALSE);
        m_control.RedrawControl();
    }
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CReportWindowFrame::InvalidateBands(bool title, bool account, bool totals) {
    if (!GetSafeHwnd())
        return;
    if (title)
        InvalidateRect(&m_titleRect, FALSE);
    if (account)
        InvalidateRect(&m_accountRect, FALSE);
    if (totals)
        InvalidateRect(&m_totalsRect, FALSE);
}

void CReportWindowFrame::DrawWindow(CDC* dc, const CRect& client) {
    const COLORREF background = m_colorSet->GetColor(2);
    dc->FillSolidRect(&client, background);
    if (auto* paint = dynamic_cast<CSorvikReportPaintManager*>(m_control.GetPaintManager()))
        paint->m_clrControlBack = background;
    DrawTitle(dc);
    DrawAccountLine(dc);
    DrawTotals(dc);
}

void CReportWindowFrame::DrawTitle(CDC* dc) {
    const CString title = m_arranger ? m_arranger->GetTitle() : CString();
    const CString page = CReportBandPainter::GetPageText(m_control);
    CFontRef* font = m_fonts.GetFont(2);
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_colorSet->GetColor(1));
    CRect pageRect = m_titleRect;
    CRect titleRect = m_titleRect;
    titleRect.right -= dc->GetTextExtent(page).cx;
    dc->DrawText(title, &titleRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc->DrawText(page, &pageRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    if (old)
        dc->SelectObject(old);
}

void CReportWindowFrame::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
        DrawWindow(&dc, client);
        return;
    }
    CBitmap* old = mem.SelectObject(&bitmap);
    DrawWindow(&mem, client);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}

void CReportWindowFrame::RebuildFontSet() {
    CReportViewBase* view = GetReportView();
    if (!view)
        return;
    CString text, digits;
    view->GetFontFaces(text, digits);
    const int size = view->GetFontSize();
    const CString faces[CReportFontSet::kSlots] = {text, digits, text, digits};
    const int sizes[CReportFontSet::kSlots] = {size, size, size, size};
    CReportFontSet fonts(faces, sizes);
    m_fonts.Swap(fonts);
}

// ---- arranging -----------------------------------------------------------

bool CReportWindowFrame::InstallArranger(CReportArrangerPtr arranger) {
    m_arranger = std::move(arranger);
    if (!m_control.GetSafeHwnd() || !m_arranger)
        return false;
    SetRedraw(FALSE);
    m_control.SetRedraw(FALSE);
    m_arranger->Init();
    m_arranger->ApplyColors(m_colorSet);
    m_control.Populate();
    m_control.ExpandAll();
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client.Width(), client.Height());
    m_control.AdjustColWidth(true, std::pair<int, int>(-1, 10));
    m_control.SetRedraw(TRUE);
    SetRedraw(TRUE);
    m_control.RedrawControl();
    Invalidate(FALSE);
    return true;
}

bool CReportWindowFrame::LoadModel(bool clear) {
    if (!m_arranger)
        return false;
    return m_arranger->Load(m_model, m_pool, m_colorSet, m_scrollCode, m_keptTopRow, clear);
}

void CReportWindowFrame::ClearRows() {
    if (!m_control.GetSafeHwnd())
        return;
    m_control.ResetContent(FALSE);
    m_control.Populate();
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    m_control.SetScrollInfo(SB_VERT, &si, TRUE);
}

void CReportWindowFrame::SaveColumnLayout() {
    if (m_arranger)
        m_arranger->SaveColumnLayout();
}

// ---- messages --------------------------------------------------------------

int CReportWindowFrame::OnCreate(LPCREATESTRUCT lpcs) {
    if (CReportWindowBase::OnCreate(lpcs) == -1)
        return -1;
    // The grid starts over the whole client area; the first WM_SIZE puts it
    // between the bands.
    CRect client;
    GetClientRect(&client);
    if (!m_control.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, client, this, m_controlId))
        return -1;
    m_colorSet->SetColorSetIndex(GetReportSettings().GetMatchColorSet(GetMainFrameOfWnd(this)));
    return 0;
}

void CReportWindowFrame::OnDestroy() {
    m_control.Clear();
    CReportWindowBase::OnDestroy();
}

void CReportWindowFrame::OnSize(UINT nType, int cx, int cy) {
    CReportWindowBase::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0)
        return;
    SetRedraw(FALSE);
    if (m_control.GetSafeHwnd())
        m_control.SetRedraw(FALSE);
    RecalcLayout(cx, cy);
    if (m_control.GetSafeHwnd()) {
        m_control.AdjustColWidth(true, std::pair<int, int>(-1, 10));
        m_control.SetRedraw(TRUE);
    }
    SetRedraw(TRUE);
    if (m_control.GetSafeHwnd())
        m_control.RedrawControl();
    Invalidate(FALSE);
}

void CReportWindowFrame::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_control.GetSafeHwnd()) {
        struct Map {
            UINT key;
            UINT message;
            WPARAM code;
        };
        static const Map keys[] = {
            {VK_PRIOR, WM_VSCROLL, SB_PAGEUP}, {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN}, {VK_END, WM_VSCROLL, SB_BOTTOM},
            {VK_HOME, WM_VSCROLL, SB_TOP},     {VK_LEFT, WM_HSCROLL, SB_LINELEFT}, {VK_UP, WM_VSCROLL, SB_LINEUP},
            {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT}, {VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
        };
        for (const Map& m : keys)
            if (m.key == nChar) {
                m_control.SendMessage(m.message, m.code, 0);
                break;
            }
    }
    InvalidateBands(true, true, false);
    CReportWindowBase::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CReportWindowFrame::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    if (!m_control.GetSafeHwnd())
        return;
    WPARAM wParam = nSBCode;
    if (nSBCode == SB_THUMBPOSITION || nSBCode == SB_THUMBTRACK)
        wParam = MAKEWPARAM(nSBCode, nPos);
    m_control.SendMessage(WM_VSCROLL, wParam, 0);
}

LRESULT CReportWindowFrame::OnReportScrolled(WPARAM, LPARAM) {
    if (m_control.GetSafeHwnd()) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        if (m_control.GetScrollInfo(SB_VERT, &si, SIF_ALL))
            DecideScroll(static_cast<int>(si.nPage), si.nMax, si.nPos, m_scrollCode, m_keptTopRow);
    }
    if (m_arranger && HandlesQuotes())
        m_arranger->UpdateAllQuotes(m_model, m_pool, m_colorSet);
    InvalidateBands(true, false, false);
    return 0;
}

LRESULT CReportWindowFrame::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    if (!HandlesQuotes() || wParam < 3 || wParam > 6 || !lParam)
        return 0;
    const char* text = reinterpret_cast<const char*>(lParam);
    const CString id(text, static_cast<int>(strnlen(text, sizeof(VDSSymbolRecord::symbol))));
    if (id.IsEmpty())
        return 0;
    CStockKey* key = m_pool.GetPoolStockKey(id.GetString());
    if (!key || !key->OnVDSDataNotify(wParam, lParam))
        return 0;
    key->UpdateQuote();
    if (m_arranger && m_arranger->HasSymbol(m_model, m_pool, id))
        m_arranger->UpdateQuote(m_model, m_pool, id, m_colorSet);
    return 1;
}

LRESULT CReportWindowFrame::OnColorSetChanged(WPARAM, LPARAM) {
    m_colorSet->SetColorSetIndex(GetReportSettings().GetMatchColorSet(GetMainFrameOfWnd(this)));
    if (m_arranger)
        m_arranger->ApplyColors(m_colorSet);
    m_bands.ApplyColorSetIndex(m_control, m_colorSet);
    // rows of plain records (the merged views) carry text items of their own
    const int index = m_colorSet->GetColorSetIndex();
    if (CXTPReportRecords* records = m_control.GetRecords())
        for (int i = 0; i < records->GetCount(); ++i) {
            CXTPReportRecord* rec = records->GetAt(i);
            if (!rec || dynamic_cast<CAuthMatchReportRec*>(rec))
                continue;
            for (int k = 0; k < rec->GetItemCount(); ++k)
                if (auto* item = dynamic_cast<CAuthMatchReportRecordItemText*>(rec->GetItem(k)))
                    item->SetColorIndex(index);
        }
    if (auto* paint = dynamic_cast<CSorvikReportPaintManager*>(m_control.GetPaintManager()))
        paint->m_clrControlBack = m_colorSet->GetColor(2);
    if (m_control.GetSafeHwnd())
        m_control.RedrawControl();
    if (GetSafeHwnd())
        Invalidate(FALSE);
    return 1;
}

void CReportWindowFrame::OnFontCommand(UINT) {
    RebuildFontSet();
    if (CXTPReportPaintManager* paint = m_control.GetPaintManager())
        if (CFontRef* font = m_fonts.GetFont(0)) {
            LOGFONT lf = font->GetLogFont();
            paint->SetCaptionFont(lf);
            paint->SetTextFont(lf);
        }
    CRect client;
    GetClientRect(&client);
    PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
}

BOOL CReportWindowFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr || hdr->idFrom != m_controlId)
        return CReportWindowBase::OnNotify(wParam, lParam, pResult);
    switch (static_cast<int>(hdr->code)) {
    case AUTHMATCH_NM_HEADER_RCLICK:
    case static_cast<int>(NM_RCLICK):
        OnReportNotify(hdr, pResult);
        return TRUE;
    case AUTHMATCH_NM_HYPERLINK:
        OnReportHyperlink(hdr);
        return TRUE;
    case static_cast<int>(AUTHMATCH_NM_HEADERCLICK):
        SaveColumnLayout();
        return TRUE;
    default:
        return CReportWindowBase::OnNotify(wParam, lParam, pResult);
    }
}

void CReportWindowFrame::OnReportNotify(NMHDR* hdr, LRESULT* result) {
    CReportBandPainter::ShowColumnMenu(reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(hdr), result, &m_control, {});
    if (!result || *result != 0)
        SaveColumnLayout();
}

void CReportWindowFrame::OnReportHyperlink(NMHDR* hdr) {
    const auto* notify = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(hdr);
    if (!notify || notify->nHyperlink < 0 || !notify->pRow)
        return;
    auto* rec = dynamic_cast<CAuthMatchReportRec*>(notify->pRow->GetRecord());
    if (!rec || !rec->GetStockAttr())
        return;
    const CString id = rec->GetStockAttr()->GetID();
    CWnd* parent = GetParent();
    if (!id.IsEmpty() && parent)
        parent->SendMessage(WM_REPORT_SYMBOL, reinterpret_cast<WPARAM>(id.GetString()), 0);
}
