// CQuotePaneWnd: printing. The pane prints its whole list as a table in the
// print font, page by page down the rows and across the columns, with every
// row's values fetched for the print (the list's quotes loaded in the
// background first, behind a progress dialog). Its picture for a copy or a
// page preview is the pane as on screen: the title strip and the grids.
#include "panes/quotelist/quotepanewnd.h"

#include "pages/view/paneservices.h"
#include "pages/view/qvview.h"
#include "panes/quotelist/backprocprogressdlg.h"
#include "panes/quotelist/conditionsetdlg.h"
#include "panes/quotelist/effectchartwnd.h"
#include "panes/quotelist/quotecolbutton.h"
#include "dizi/flatscrollbar.h"
#include "dizi/qvcombos.h"
#include "dizi/qvtwostatebtn.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/dccopy.h"
#include "common/paint/fontmgr.h"
#include "common/paint/quotecell.h"
#include "common/symbol/quotetitleref.h"
#include "common/stock/stocklist.h"
#include "dizi/fontref.h"
#include "panes/quotelist/quotegridwnd.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "common/paint/quotetablemodel.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>

namespace {

constexpr int kPrintScale = 3;               // printer units per pane unit
constexpr int kLineExtra = 20;               // a printed line is the font's height and this
constexpr int kHeaderExtra = 20;             // a header's estimate: its characters and this
constexpr UINT kStrMessageColumn = 42058;
constexpr COLORREF kMonoUp = 0x231BED;       // the bars' colours on a printer of few colours
constexpr COLORREF kMonoDown = 0x80D9BA;
constexpr int kMissingValue = static_cast<int>(0x80000000);

// Columns whose text is left-aligned (names, codes, texts, the message column).
bool IsLeftAligned(int field) {
    switch (field) {
    case 1: case 2: case 81: case 99: case 100: case 134: case 135: case 155: case 156: case 157: case 164:
    case kQuoteMessageField:
        return true;
    default:
        return false;
    }
}

COLORREF Entry(CColorSet* scheme, int entry) { return scheme ? scheme->GetColor(entry) : 0; }

} // namespace

void CQuotePaneWnd::ResetPrintState() {
    m_nPrintRows = 0;
    m_nPrintRowsPerPage = 0;
    m_nPrintRowPages = 1;
    m_nPrintColPages = 1;
    m_printRows.clear();
    m_printColWidths.clear();
    m_printColPageStarts.clear();
    m_printFieldIds.clear();
}

CString CQuotePaneWnd::GetPrintText(int listIndex, int column) const {
    const auto found = m_printRows.find(listIndex);
    if (found == m_printRows.end() || column < 0 || static_cast<size_t>(column) >= found->second.texts.size())
        return CString();
    return found->second.texts[static_cast<size_t>(column)];
}

BOOL CQuotePaneWnd::GetPrintScale(int* scale) {
    if (scale) *scale = kPrintScale;
    return TRUE;
}

CFontRef* CQuotePaneWnd::PrintFont() const {
    // The font manager's text font of the default size; the pane's own text
    // font when the manager has no face to make it from.
    CFontRef* font = nullptr;
    if (g_pFontMgr && g_pFontMgr->GetTextFont(0, &font) && font) return font;
    return m_pTextFont;
}

BOOL CQuotePaneWnd::PreparePrint(int scale, int left, int top, int right, int bottom, int, int) {
    ResetPrintState();
    CFontRef* font = PrintFont();
    if (!font || !m_pStockList || !m_pTitle || scale <= 0) return 1;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(font->GetFont());
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    const int line = metrics.tmHeight + kLineExtra;
    m_nPrintRows = std::min<int>(m_nRowCount, static_cast<int>(m_rows.size()));
    // The header line takes one line of each page; a printable height below
    // two lines still prints a row a page.
    m_nPrintRowsPerPage = std::max(1, (bottom - top) / (scale * line) - 1);
    m_nPrintRowPages = std::max(1, (m_nPrintRows + m_nPrintRowsPerPage - 1) / m_nPrintRowsPerPage);
    PreparePrintData(&dc, font);
    ComputePrintColumns(&dc, scale, right - left, metrics.tmAveCharWidth);
    dc.SelectObject(old);
    const int pages = m_nPrintColPages * m_nPrintRowPages;
    return pages > 0 ? pages : 1;
}

void CQuotePaneWnd::PreparePrintData(CDC* dc, CFontRef* font) {
    const int fieldCount = m_pTitle->GetFieldCount();
    for (int c = 0; c < fieldCount; ++c) m_printFieldIds.push_back(m_pTitle->GetFieldID(0, c));
    CQuoteModeData* data = GetQuoteModeData();
    if (data && data->GetShowMessageField()) m_printFieldIds.push_back(kQuoteMessageField);

    // The list's quotes, loaded in the background behind the progress dialog,
    // then fetched in one request.
    CString codes;
    for (int r = 0; r < m_nPrintRows; ++r) {
        const QuoteRowEntry& row = m_rows[static_cast<size_t>(r)];
        if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase || row.text.IsEmpty()) continue;
        if (!codes.IsEmpty()) codes += ",";
        codes += row.text;
    }
    if (!codes.IsEmpty()) {
        CBackProcProgressDlg progress(this);
        if (progress.Start(codes)) progress.DoModal();
    }
    m_pStockList->FetchQuotes(nullptr, 0, FALSE);

    CColorSet* scheme = GetColorSetOfWnd(this);
    const BOOL triangles = data ? data->GetShowUpDownSymbol() : TRUE;
    for (int r = 0; r < m_nPrintRows; ++r) {
        const QuoteRowEntry& row = m_rows[static_cast<size_t>(r)];
        if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase) continue;
        PrintRow& out = m_printRows[row.listIndex];
        out.texts.assign(m_printFieldIds.size(), CString());
        out.values.assign(m_printFieldIds.size(), kMissingValue);
        out.marks.assign(m_printFieldIds.size(), PrintMarkData{});
        CStockKey* key = m_pStockList->GetStockKey(row.listIndex);
        if (!key) continue;   // a row without a quote key keeps empty texts
        // The underlying's columns (268-270) of a warrant or an option read
        // the underlying's own quote, as the grids show them.
        CStockKey* underlying = GetUnderlyingKey(row.text);
        for (size_t c = 0; c < m_printFieldIds.size(); ++c) {
            const int field = m_printFieldIds[c];
            if (field == kQuoteMessageField) {
                int colour = 21;
                GetSymbolMessage(row.text, out.texts[c], colour);
                continue;
            }
            CStockKey* source = key;
            int shown = field;
            if (field >= FID_UNDERLYING_PRICE && field <= 270 && underlying) {
                source = underlying;
                shown = field == FID_UNDERLYING_PRICE ? FID_PRICE : field == FID_UNDERLYING_CHANGE ? FID_CHANGE
                                                                                                  : FID_CHANGE_RATIO;
            }
            BOOL rule = TRUE;
            COLORREF colour = 0;
            int value = kMissingValue;
            GetListQuoteCellText(this, dc, 0, source, source == key ? m_pTableModel.get() : nullptr, m_pStockList,
                                 font, row.listIndex, shown, &out.texts[c], &colour, &value, scheme, &rule, 0,
                                 triangles);
            if (field == 161) value = key->GetField(FID_CHANGE_RATIO);
            if (field == FID_CHANGE) value = key->GetField(FID_CHANGE);
            if (field == FID_UNDERLYING_CHANGE) value = underlying ? underlying->GetField(FID_CHANGE) : kMissingValue;
            out.values[c] = value;
            // The bid/ask painter's numbers: from the row's quote, for 268
            // from the underlying's (none for a row without one).
            CStockKey* marked = field == FID_UNDERLYING_PRICE ? underlying : key;
            if ((field == FID_PRICE || field == FID_UNDERLYING_PRICE || field == FID_MID_PRICE) && marked) {
                PrintMarkData& m = out.marks[c];
                auto orZero = [](int v) { return v == kMissingValue ? 0 : v; };
                m.status = marked->GetField(FID_STATUS);
                m.exchange = marked->GetExchID();
                m.entitlement = marked->GetField(FID_ENTITLEMENT);
                m.tradeMode = marked->GetField(FID_TRADE_MODE);
                if (field == FID_MID_PRICE) {
                    m.price = marked->GetField(FID_MID_PRICE);
                    m.prevPrice = orZero(marked->GetField(FID_PREV_PRICE));
                } else {
                    m.price = orZero(marked->GetField(FID_PRICE));
                    m.prevPrice = marked->GetField(FID_PREV_PRICE);
                }
                m.present = true;
            }
        }
    }
}

void CQuotePaneWnd::ComputePrintColumns(CDC* dc, int scale, int pageWidth, int averageChar) {
    // Each column as wide as its widest printed text, and at least as wide
    // as its header's estimate.
    const int columns = static_cast<int>(m_printFieldIds.size());
    m_printColWidths.assign(static_cast<size_t>(columns), 0);
    for (int c = 0; c < columns; ++c) {
        CString header;
        if (m_printFieldIds[static_cast<size_t>(c)] == kQuoteMessageField) {
            header = CStrUtil::LoadResourceString(kStrMessageColumn);
        } else {
            char name[260] = {};
            m_pTitle->GetFieldName(0, c, name, sizeof name);
            header = name;
        }
        int width = header.GetLength() * averageChar + kHeaderExtra;
        for (const auto& [index, row] : m_printRows)
            if (static_cast<size_t>(c) < row.texts.size() && !row.texts[static_cast<size_t>(c)].IsEmpty())
                width = std::max(width, static_cast<int>(dc->GetTextExtent(row.texts[static_cast<size_t>(c)]).cx) + 8);
        m_printColWidths[static_cast<size_t>(c)] = width;
    }
    // Column pages: a column that reaches the page's width starts the next.
    m_printColPageStarts.push_back(0);
    int x = 1;
    for (int c = 0; c < columns; ++c) {
        const int step = scale * m_printColWidths[static_cast<size_t>(c)];
        x += step;
        // (A first column wider than the page keeps its page.)
        if (x >= pageWidth && c > m_printColPageStarts.back()) {
            m_printColPageStarts.push_back(c);
            x = step;
        }
    }
    m_printColPageStarts.push_back(columns);
    m_nPrintColPages = std::max(1, static_cast<int>(m_printColPageStarts.size()) - 1);
}

void CQuotePaneWnd::PrintInRect(CDC* pDC, int scale, int page, RECT, int, int) { PrintPage(pDC, scale, page); }

void CQuotePaneWnd::PrintPage(CDC* dc, int, int page) {
    CFontRef* font = PrintFont();
    if (!dc || m_printFieldIds.empty() || !font || page < 1 || m_printColPageStarts.size() < 2) return;
    const int colPage = (page - 1) / m_nPrintRowPages;
    if (colPage >= m_nPrintColPages) return;
    const int firstRow = ((page - 1) % m_nPrintRowPages) * m_nPrintRowsPerPage;
    const int endRow = std::min(firstRow + m_nPrintRowsPerPage, m_nPrintRows);
    const int firstCol = m_printColPageStarts[static_cast<size_t>(colPage)];
    const int endCol = m_printColPageStarts[static_cast<size_t>(colPage) + 1];

    // The bars' colours: the scheme's on screen and on a colour printer, two
    // fixed ones on a printer of few colours.
    CColorSet* scheme = GetColorSetOfWnd(this);
    auto* view = dynamic_cast<CqvView*>(GetParentFrame() ? GetParentFrame()->GetActiveView() : nullptr);
    const BOOL preview = view && view->IsInPreview();
    const int colours = dc->GetDeviceCaps(NUMCOLORS);
    if (preview || colours > 256) {
        m_clrPrintUp = Entry(scheme, 28);
        m_clrPrintDown = Entry(scheme, 33);
    } else {
        m_clrPrintUp = kMonoUp;
        m_clrPrintDown = kMonoDown;
    }
    m_clrPrintExtra1 = 0;
    m_clrPrintExtra2 = 0;

    CFont* old = dc->SelectObject(font->GetFont());
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    const int line = metrics.tmHeight + kLineExtra;
    const COLORREF oldText = dc->SetTextColor(RGB(0, 0, 0));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF black = RGB(0, 0, 0);
    int tableWidth = 0;
    for (int c = firstCol; c < endCol; ++c) tableWidth += m_printColWidths[static_cast<size_t>(c)];

    // The header line.
    int x = 0, y = 0;
    for (int c = firstCol; c < endCol; ++c) {
        const int field = m_printFieldIds[static_cast<size_t>(c)];
        CRect cell(x, y, x + m_printColWidths[static_cast<size_t>(c)], y + line);
        dc->Draw3dRect(&cell, black, black);
        CString header;
        if (field == kQuoteMessageField) {
            header = CStrUtil::LoadResourceString(kStrMessageColumn);
        } else {
            char name[260] = {};
            m_pTitle->GetFieldName(0, c, name, sizeof name);
            header = name;
        }
        CRect text(cell);
        text.DeflateRect(1, 1);
        dc->DrawText(header, &text,
                     (IsLeftAligned(field) ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        x = cell.right;
    }
    // One line a row.
    for (int r = firstRow; r < endRow; ++r) {
        y += line;
        const QuoteRowEntry& row = m_rows[static_cast<size_t>(r)];
        if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase) {
            // A caption row: one cell across the table.
            CRect cell(0, y, tableWidth, y + line);
            dc->Draw3dRect(&cell, black, black);
            CRect text(cell);
            text.DeflateRect(1, 1);
            dc->DrawText(row.sortText, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            continue;
        }
        const auto found = m_printRows.find(row.listIndex);
        x = 0;
        for (int c = firstCol; c < endCol; ++c) {
            const int field = m_printFieldIds[static_cast<size_t>(c)];
            CRect cell(x, y, x + m_printColWidths[static_cast<size_t>(c)], y + line);
            x = cell.right;
            dc->Draw3dRect(&cell, black, black);
            if (found == m_printRows.end() || static_cast<size_t>(c) >= found->second.texts.size()) continue;
            CRect text(cell);
            text.DeflateRect(1, 1);
            CString value = found->second.texts[static_cast<size_t>(c)];
            const int number = found->second.values[static_cast<size_t>(c)];
            const PrintMarkData mark = static_cast<size_t>(c) < found->second.marks.size()
                                           ? found->second.marks[static_cast<size_t>(c)]
                                           : PrintMarkData{};
            PrintCell(dc, font, field, text, value, number, mark, row.listIndex, scheme);
        }
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectObject(old);
}

void CQuotePaneWnd::PrintCell(CDC* dc, CFontRef* font, int field, CRect text, CString value, int number,
                              const PrintMarkData& mark, int listIndex, CColorSet* scheme) {
    const UINT align = (IsLeftAligned(field) ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    switch (field) {
    case FID_PRICE:
    case FID_UNDERLYING_PRICE:
    case FID_MID_PRICE:
        // The trading-status mark or the last tick's direction at the right,
        // the price left of it.
        if (mark.present && value != "--")
            text = DrawPriceStatusMark(nullptr, dc, font, scheme, text, mark.status, mark.tradeMode, mark.price,
                                       mark.prevPrice, m_clrPrintExtra2, Entry(scheme, 28), Entry(scheme, 29),
                                       mark.exchange, mark.entitlement, TRUE, TRUE);
        break;
    case FID_CHANGE:
    case 269:
        PrintUpDownCell(dc, text, number, value, scheme);
        return;
    case FID_SIDE2_SHARE:
        if (number != kMissingValue && value != "--") {
            const int v = number == -1 ? 0 : (number + 5) / 10;
            DrawProportionBar(dc, text, m_clrPrintDown, number == -1 ? 0.0 : v * 0.01, m_clrPrintUp,
                              number == -1 ? 0.0 : (10000 - v) * 0.01, Entry(scheme, 302), FALSE);
        }
        return;
    case FID_VOLUME_RATIO:
        if (number != kMissingValue) DrawVolumeBar(dc, m_pTableModel.get(), text, m_clrPrintUp, m_clrPrintDown, number);
        return;
    case 161:
        if (number != kMissingValue)
            DrawChangeBar(dc, m_pTableModel.get(), text, m_clrPrintUp, m_clrPrintDown, number, Entry(scheme, 302));
        return;
    case FID_TRADE_GLYPHS:
    case FID_MINUTE_GLYPHS:
        if (field == FID_TRADE_GLYPHS && value == "--") break;
        {
            const CString glyphs = value;
            DrawTickTrendGlyphs(&value, dc, font, text, glyphs, RGB(0, 0, 0), Entry(scheme, 28), Entry(scheme, 29));
        }
        return;
    case 253:
        // The day's K bar, by the painter of the grid with the cursor.
        if (CQuoteGridWnd* grid = GetGrid(m_nCurGrid >= 0 ? m_nCurGrid : 0))
            grid->DrawKBarCell(listIndex, text, dc, TRUE);
        return;
    default:
        break;
    }
    dc->DrawText(value, &text, align);
}

void CQuotePaneWnd::PrintUpDownCell(CDC* dc, CRect text, int value, const CString& formatted, CColorSet* scheme) {
    CString shown;
    if (value == kMissingValue || value < -100000) {
        shown = "--";
    } else if (value == 0) {
        shown = "0.00";
    } else {
        shown = formatted;
        CQuoteModeData* data = GetQuoteModeData();
        if (!data || data->GetShowUpDownSymbol()) {
            const int digit = dc->GetTextExtent(CString("8")).cx;
            TEXTMETRIC metrics{};
            dc->GetTextMetrics(&metrics);
            const int width = dc->GetTextExtent(shown).cx;
            CRect box(text.right - width - digit - 2, text.CenterPoint().y - metrics.tmHeight / 2,
                      text.right - width - 2, text.CenterPoint().y + metrics.tmHeight / 2);
            if (value >= 1) CDrawFunc::DrawTriangle(dc, box, TRUE, Entry(scheme, 28));
            else if (value >= -9999) CDrawFunc::DrawTriangle(dc, box, FALSE, Entry(scheme, 29));
        }
    }
    dc->DrawText(shown, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CQuotePaneWnd::DrawContent(CDC* pDC, int scale) {
    // The pane as on screen: its background and title strip, then each child
    // at its own place.
    CQuoteModeData* data = GetQuoteModeData();
    if (!pDC || !data) return;
    // Through the program's one memory DC at scale 1 when it can be had,
    // copied over at the end: in one block copy while the main frame has an
    // active view, else in 50 x 50 tiles.
    CRect client;
    GetClientRect(&client);
    const BOOL direct = GetActiveChildView() ? TRUE : FALSE;
    CDC* mem = client.IsRectEmpty() ? nullptr : GetSharedMemDC(client.Width(), client.Height());
    CDC* dc = mem ? mem : pDC;
    CColorSet* scheme = GetColorSetOfWnd(this);
    dc->FillSolidRect(&client, Entry(scheme, 20));
    m_bDrawingPicture = true;
    DrawBackground(dc);
    m_bDrawingPicture = false;
    DrawChildrenTo(dc, mem ? 1 : scale, FALSE);
    if (mem) CopyDCRegion(pDC, mem, client.left, client.top, client.right, client.bottom, direct);
}

void CQuotePaneWnd::DrawPrintPage(CDC* pDC, int scale) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!pDC || !data) return;
    // The background and the strip's labels only with a title strip (a list
    // made of a text has none); no combo boxes, no warrant windows.
    CListID* list = GetListID(data, 1);
    if (data->GetShowTitle() && !(list && list->GetType() == 5)) {
        m_bDrawingPicture = true;
        DrawBackground(pDC);
        m_bDrawingPicture = false;
    }
    DrawChildrenTo(pDC, scale, TRUE);
}

void CQuotePaneWnd::DrawChildrenTo(CDC* pDC, int scale, BOOL forPrint) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!pDC || !data) return;
    if (scale <= 0) scale = 1;
    const CPoint origin = pDC->GetViewportOrg();
    // Draws a child with its top-left corner at its place in the pane: a
    // shown one, or for the print one that has a place at all.
    auto drawChild = [&](CWnd* child, BOOL evenHidden, const auto& draw) {
        if (!child || !child->GetSafeHwnd() || (!evenHidden && !(child->GetStyle() & WS_VISIBLE))) return;
        CRect place;
        child->GetWindowRect(&place);
        ScreenToClient(&place);
        if (place.IsRectEmpty()) return;
        pDC->SetViewportOrg(origin.x + scale * place.left, origin.y + scale * place.top);
        draw(CRect(0, 0, place.Width(), place.Height()));
        pDC->SetViewportOrg(origin.x, origin.y);
    };
    auto printChild = [&](CWnd* child) {
        drawChild(child, FALSE, [&](const CRect&) {
            child->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()),
                               PRF_CLIENT | PRF_NONCLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
        });
    };
    // The list and group boxes of the title strip (a list made of a text
    // has none); not on paper.
    CListID* list = GetListID(data, 1);
    if (!forPrint && data->GetShowTitle() && !(list && list->GetType() == 5))
        for (CQVCustomizeComboBox* combo : {m_pGroupCombo.get(), m_pListCombo.get()})
            drawChild(combo, FALSE, [&](const CRect&) { combo->Printing(pDC); });
    for (CQuoteGridWnd* grid : m_grids) drawChild(grid, FALSE, [&](const CRect&) { grid->OnDraw(pDC); });
    // The partial-sort button beside the heading rows, when it has a size.
    if (data->GetShowSubTitle())
        if (CQVTwoStateBtn* button = m_pPartialSortBtn.get())
            drawChild(button, TRUE, [&](const CRect&) {
                button->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()),
                                    PRF_CLIENT | PRF_NONCLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
            });
    // The column buttons with their own images while the columns are cut
    // (on paper whatever the header shows).
    BOOL cut = data->GetShowHeader() != 0;
    if (forPrint) {
        cut = FALSE;
        if (CQuoteGridWnd* first = GetGrid(0); first && first->GetSafeHwnd()) {
            CRect inside;
            first->GetClientRect(&inside);
            CUIntArray widths;
            first->GetColumnWidths(widths);
            int total = 0;
            for (INT_PTR i = 0; i < widths.GetSize(); ++i) total += static_cast<int>(widths[i]);
            cut = total > inside.Width();
        }
    }
    if (cut)
        for (auto& button : m_pColButtons)
            if (CQuoteColButton* b = button.get())
                drawChild(b, forPrint, [&](const CRect& r) { b->PaintTo(pDC, r); });
    // The paging button and the scroll bar while the rows do not all fit.
    if (!RowsFit()) {
        printChild(m_pCycleBtn.get());
        printChild(m_pScrollBar.get());
    }
    // The warrant analysis' chart and condition panel.
    if (m_nShowType == 2 && !forPrint) {
        if (CEffectChartWnd* chart = m_pWarrantChart.get())
            drawChild(chart, FALSE, [&](const CRect&) { chart->DrawTo(pDC, scale * 100); });
        if (CConditionSetDlg* panel = m_pConditionDlg.get())
            drawChild(panel, FALSE, [&](const CRect&) { panel->PrintPanel(pDC); });
    }
    pDC->SetViewportOrg(origin.x, origin.y);
}
