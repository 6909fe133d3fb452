// The band painter of the report windows: line measures, the page indicator,
// the maintenance ratio of the margin positions, the account and totals bands
// and the column menu of the report header.
#include "trade/acct/acctbands.h"

#include "common/base/appwnd.h"
#include "trade/connection/accountreportframe.h"
#include "dizi/fontref.h"
#include "info/summarygrid.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpreportdefs.h"
#include "panes/quotelist/querysummaryblock.h"
#include "qvquery/torapi.h"
#include "qvreport/customheader.h"
#include "qvs/qvsapi.h"
#include "qvstock/stockkey.h"
#include "trade/acct/acctarranger.h"
#include "trade/acct/acctformat.h"
#include "trade/acct/acctreportctrl.h"
#include "trade/acct/acctrow.h"
#include "trade/acct/acctanswers.h"
#include "trade/acct/acctstats.h"
#include "win32/menu.h"
#include "win32/wnddc.h"
#include "zirevu/textutil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Turns report data into band texts, colours and measures, draws the account and totals bands
// through the grid objects the caller supplies, and runs the column menu. ComputeMaintenanceRatio
// leaves its result and a validity flag in members that MakeAccountTexts reads later, so it has to
// run before DrawAccountSummary for a current ratio to appear. DrawStatistics keeps nothing: it
// takes totals from the model, applies the sign rule read from the user settings, then picks texts
// and colours from the same figures. ShowColumnMenu changes column visibility and then has the
// widths fitted again.
CString LoadText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// A whole amount as the bands show it: no decimals, grouped digits.
CString AmountText(double value) {
    CString text;
    // A sign turned by the net rule must not show a zero as "-0".
    text.Format("%.0f", std::fabs(value) < 0.5 ? 0.0 : value);
    return CNumberUtil::ConvertNumber(text, -1);
}

// A text field of a fixed-width record, up to its first NUL.
CString FieldText(const char* field, std::size_t size) {
    // strnlen stops at the field size, so a field filled to its last byte with no NUL is not read
    // past its end. The std::string copy then supplies the terminator that c_str needs.
    return CString(std::string(field, strnlen(field, size)).c_str());
}

// Height or width of a text in a font, measured in the window's client DC.
CSize MeasureText(CWnd* window, CFontRef* font, const CString& text) {
    // Without a live window there is no DC to measure in, so the width and height helpers return 0
    // instead of failing. Callers may see 0 before the window is created.
    if (!window || !window->GetSafeHwnd() || text.IsEmpty()) return CSize(0, 0);
    CClientDC dc(window);
    // With a null font nothing is selected and the text is measured in the font the DC already
    // has.
    CFont* old = font ? dc.SelectObject(font->GetFont()) : nullptr;
    CSize size = dc.GetTextExtent(text);
    // The earlier font goes back before the CClientDC is released, so the measured font is not
    // left selected in a DC.
    if (old) dc.SelectObject(old);
    return size;
}

} // namespace

int CReportBandPainter::GetLineHeight(CWnd* window, const CReportFontSet& fonts, int pair) {
    // Pair 1 uses fonts 2 and 3; any other value falls back to fonts 0 and 1.
    const int first = pair == 1 ? 2 : 0;
    const int text = MeasureText(window, fonts.GetFont(first), "國").cy;
    const int digits = MeasureText(window, fonts.GetFont(first + 1), "W").cy;
    // The taller font decides: with a text height of 18 and a digit height of 15 the line is 18
    // high, so neither font is cut off.
    return std::max(text, digits);
}

int CReportBandPainter::GetWideCharWidth(CWnd* window, const CReportFontSet& fonts) {
    return MeasureText(window, fonts.GetFont(0), "國").cx;
}

int CReportBandPainter::GetDigitWidth(CWnd* window, const CReportFontSet& fonts) {
    return MeasureText(window, fonts.GetFont(1), "8").cx;
}

int CReportBandPainter::GetTextWidth(CWnd* window, const CString& text, CFontRef* font) {
    return MeasureText(window, font, text).cx;
}

CString CReportBandPainter::GetPageText(CAuthMatchReportCtrl& control) {
    // The defaults give "1/1", which stays when the control has no window, shows no vertical
    // scroll bar or reports a page size of 0.
    unsigned current = 1, count = 1;
    if (control.GetSafeHwnd() && control.IsVScrollVisible()) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        // The nPage test guards the two divisions below against zero.
        if (control.GetScrollInfo(SB_VERT, &si, SIF_ALL) && si.nPage != 0) {
            const unsigned page = si.nPage;
            // The position is rounded up to a whole page, so a partly scrolled page counts as the
            // next one. With a page of 20, position 0 gives 1, positions 1 to 20 give 2 and
            // position 21 gives 3.
            current = (static_cast<unsigned>(si.nPos) + page - 1) / page + 1;
            // nMax is the last position counted from zero: with a page of 20, nMax 59 gives 59 /
            // 20 + 1 = 3 pages and nMax 60 gives 4.
            count = static_cast<unsigned>(si.nMax) / page + 1;
        }
    }
    CString text;
    text.Format("%d%s%d", static_cast<int>(current), "/", static_cast<int>(count));
    return text;
}

bool CReportBandPainter::IsSummaryShown(CWnd* window) {
    auto* frame = dynamic_cast<IAccountReportFrame*>(GetMainFrameOfWnd(window));
    // A main frame without this interface, or no frame at all, counts as shown; only a frame that
    // answers false hides the summary.
    return !frame || frame->GetShowFutureFin();
}

double CReportBandPainter::ComputeMaintenanceRatio(CReportRecordModel& model, CStockkeyPoolMgr& pool) {
    const FinanceDetailList& details = model.GetSortedFinanceDetails();
    // One pair of sums serves all lines. For example, a kind 5 line with market value 100000 and
    // Amount1 60000, plus a kind 6 line with market value 50000 and Amount2 + Amount1 of 95000,
    // gives 195000 / 110000, about 1.7727.
    double numerator = 0, denominator = 0;
    for (const auto& detail : details) {
        try {
            // A null entry goes to the handler below, which resets the ratio and leaves the
            // function. The sums gathered so far are dropped, so a ratio never describes only part
            // of the positions.
            if (!detail) throw std::invalid_argument("empty finance line");
            // The converted id is written back into the record, so later readers of this line see
            // the quote id and not the one it arrived with.
            detail->Symbol = GetQuoteSymbolID(detail->Symbol);
            // The symbol is put into the pool first, because the lookup below reads the key from
            // that same pool.
            pool.AddPoolStockKey(detail->Symbol.GetString(), false, true, true);
            // The price stays 0 when the pool yields no key or the quote field is missing; the
            // line's market value is then 0, while its amounts still count.
            double price = 0;
            if (CStockKey* key = pool.GetPoolStockKey(detail->Symbol.GetString())) {
                key->UpdateQuote();
                const int units = key->GetField(48);
                // The missing marker is an ordinary int and would otherwise be scaled into a
                // price. A real value is an integer in the smallest price step: 12345 with two
                // decimals becomes 123.45. The lower bound of 0 keeps a negative decimal count
                // from multiplying the price.
                if (units != QuoteValueText::kMissing)
                    price = units / std::pow(10.0, std::max(key->GetDecimalPt(), 0));
            }
            const double marketValue = price * static_cast<double>(detail->Qty);
            // Kinds 5 and 6 are those GetCreditKindText labels with the margin buy and short sell
            // strings. Market value goes on top for kind 5 and below the line for kind 6; other
            // kinds add nothing.
            if (detail->CreditKind == 5) {
                numerator += marketValue;
                denominator += detail->Amount1;
            } else if (detail->CreditKind == 6) {
                numerator += detail->Amount2 + detail->Amount1;
                denominator += marketValue;
            }
        } catch (const std::exception&) {
            MaintenanceRatio = 0;
            m_bHasRatio = false;
            return MaintenanceRatio;
        }
    }
    // Without positions, or with positions that value to nothing, the account
    // has no ratio: an old one would describe positions that are gone.
    if (denominator != 0) {
        // Stored as a fraction, not a percentage; MakeAccountTexts multiplies by 100 for display.
        MaintenanceRatio = numerator / denominator;
        m_bHasRatio = true;
    } else {
        MaintenanceRatio = 0;
        m_bHasRatio = false;
    }
    // A result of 0 is ambiguous: it also comes from a zero numerator over a valid denominator.
    // m_bHasRatio tells the cases apart.
    return MaintenanceRatio;
}

std::vector<CString> CReportBandPainter::MakeAccountTexts(const CReportRecordModel& model,
                                                          const TORParamQueryTDF& query) const {
    const ReportSummary& s = model.Summary;
    // A negative status means the summary has no data. Slots 2, 3, 4, 6 and 7 then carry the
    // missing text and slot 5 stays empty, while slots 0 and 1 are filled either way.
    const bool missing = s.Status < 0;
    const CString none = LoadText(IDS_ACCT_MISSING);
    std::vector<CString> texts(8);
    // sizeof gives the full field length only because these members are arrays; turned into
    // pointers, they would be cut to the size of a pointer.
    texts[0] = FieldText(query.branch, sizeof query.branch) + " - " + FieldText(query.queryId, sizeof query.queryId);
    texts[1] = AmountText(s.Value6) + " (" + AmountText(s.Value7) + ")";
    if (missing) {
        texts[2] = none;
    } else if (m_bHasRatio) {
        // Value5 is already a percentage while the ratio is a fraction. Value5 130.5 with ratio
        // 1.7727 reads "130.50% (177.27%)". The percent signs arrive as string arguments, so they
        // need no doubling in the format.
        texts[2].Format("%.2f%s%.2f%s", s.Value5, "% (", MaintenanceRatio * 100, "%)");
    } else {
        texts[2].Format("%.2f%s", s.Value5, "% (");
        texts[2] += none + ")";
    }
    texts[3] = missing ? none : AmountText(s.Value1);
    texts[4] = missing ? none : AmountText(s.Value2);
    if (!missing) {
        // Statuses 0, 1 and 2 have their own text and every higher value shares the last one.
        // DrawAccountSummary singles out 1 and 2 again when it draws.
        const UINT status = s.Status == 0   ? IDS_ACCT_STATUS_NORMAL
                            : s.Status == 1 ? IDS_ACCT_STATUS_CALL
                            : s.Status == 2 ? IDS_ACCT_STATUS_DISPOSAL
                                            : IDS_ACCT_STATUS_OTHER;
        texts[5] = LoadText(status);
    }
    texts[6] = missing ? none : AmountText(s.Value3);
    texts[7] = missing ? none : AmountText(s.Value4);
    return texts;
}

void CReportBandPainter::DrawAccountSummary(CDC* dc, CQuerySummaryBlock& block, const CReportRecordModel& model,
                                            const CRect& rect, const TORParamQueryTDF& query, COLORREF color,
                                            const CReportFontSet& fonts) const {
    if (!dc)
        return;
    block.SetLayout(1, 8, 3);
    const std::vector<CString> texts = MakeAccountTexts(model, query);
    CStringArray values;
    for (const CString& text : texts)
        values.Add(text);
    // One colour entry per text, so the two lists handed to the block have equal length.
    const std::vector<COLORREF> colors(texts.size(), color);
    block.SetItems(&values, &colors);
    CFontRef* label = fonts.GetFont(0);
    CFontRef* value = fonts.GetFont(1);
    const int status = model.Summary.Status;
    // Statuses 1 and 2 pass 0 as the last argument and every other status, the negative one
    // included, passes 1.
    block.Draw(rect, dc, label ? label->GetFont() : nullptr, value ? value->GetFont() : nullptr,
               IDS_ACCT_SUMMARY_FIRST, (status == 1 || status == 2) ? 0 : 1);
}

int CReportBandPainter::ParseNetRule(const char* text) {
    if (!text) return 0;
    std::string s(text);
    // Cuts an opening tag first and whatever follows the value second: "<NetRule>1</NetRule>"
    // becomes "1</NetRule>", then "1". In the reverse order the first '<' would erase the whole
    // text. A bare "1" passes unchanged, and text without a leading number yields 0.
    if (std::size_t gt = s.find('>'); gt != std::string::npos) s.erase(0, gt + 1);
    if (std::size_t lt = s.find('<'); lt != std::string::npos) s.erase(lt);
    return std::atoi(s.c_str());
}

int CReportBandPainter::ReadNetRule() {
    // The buffer is zeroed and one byte less than its size is offered below, so the text stays
    // terminated even when every offered byte is filled.
    char buffer[1024] = {};
    // A failed read gives 0, which ApplyNetRule takes as no sign change.
    if (!QVSGetUserInfo(24, buffer, sizeof buffer - 1, "NetRule")) return 0;
    return ParseNetRule(buffer);
}

void CReportBandPainter::ApplyNetRule(BSStatisticsData& stats, int netRule) {
    // Only rule 1 turns signs, and only for the differences and nets: a DiffByFills of 5000
    // becomes -5000, while the buy, sell, fee and tax totals keep theirs.
    if (netRule != 1) return;
    stats.DiffByFills = -stats.DiffByFills;
    stats.NetByFills = -stats.NetByFills;
    stats.DiffByOrders = -stats.DiffByOrders;
    stats.NetByOrders = -stats.NetByOrders;
}

void CReportBandPainter::DrawStatistics(CDC* dc, CReportArranger& arranger, CSummaryGrid& grid,
                                        const CReportRecordModel& model, const CRect& rect,
                                        const CMatchColorSetPtr& colors, const CReportFontSet& fonts) const {
    if (!dc) return;
    grid.SetLayout(3, 6, 2);
    BSStatisticsData stats{};
    if (!model.CalcBSStatistics(stats)) return;
    // The signs are turned before texts and colours are made, so both follow the figure as
    // displayed. The setting is read on each draw that gets this far.
    ApplyNetRule(stats, ReadNetRule());

    // Both lists and the row colours share one order: buy, fee, sell, tax, difference, net. A
    // change to one has to be made in all three.
    const std::vector<CString> fills = {AmountText(stats.BuyByFills), AmountText(stats.FeeByFills),
                                        AmountText(stats.SellByFills), AmountText(stats.TaxByFills),
                                        AmountText(stats.DiffByFills), AmountText(stats.NetByFills)};
    const std::vector<CString> orders = {AmountText(stats.BuyByOrders), AmountText(stats.FeeByOrders),
                                         AmountText(stats.SellByOrders), AmountText(stats.TaxByOrders),
                                         AmountText(stats.DiffByOrders), AmountText(stats.NetByOrders)};
    std::vector<COLORREF> rowColors(6);
    // The caption ids are reached by adding i, so the six ids must be consecutive and in the order
    // of the lists above.
    for (int i = 0; i < 6; ++i) rowColors[i] = arranger.GetCaptionColor(IDS_ACCT_TOTAL_BUY + i, colors, true);
    // A row has one colour for both value columns, and the fills figure decides it.
    if (stats.DiffByFills < 0) rowColors[4] = arranger.GetCaptionColor(IDS_ACCT_TOTAL_DIFF, colors, false);
    if (stats.NetByFills < 0) rowColors[5] = arranger.GetCaptionColor(IDS_ACCT_TOTAL_NET, colors, false);

    grid.SetTexts(&fills, &orders, &rowColors);
    grid.Draw(rect, dc, fonts.GetFont(0), fonts.GetFont(1), IDS_ACCT_TOTAL_BUY);
}

void CReportBandPainter::ApplyColorSetIndex(CXTPReportControl& control, const CMatchColorSetPtr& colors) {
    CXTPReportRecords* records = control.GetRecords();
    if (!colors || !records)
        return;
    const int index = colors->GetColorSetIndex();
    // Records of other classes fail the cast and are passed over.
    for (int i = 0; i < records->GetCount(); ++i)
        if (auto* row = dynamic_cast<CAuthMatchReportRec*>(records->GetAt(i)))
            row->ApplyColorSetIndex(index);
}

void CReportBandPainter::ShowColumnMenu(const XTP_NM_REPORTRECORDITEM* notify, LRESULT* result,
                                        CAuthMatchReportCtrl* control, const std::vector<int>& excluded) {
    // Cleared first, so each early return reports 0; only a command that was carried out sets it
    // to 1.
    if (result) *result = 0;
    CXTPReportControl* ctrl = control;
    // The control that owns the clicked column takes precedence over the one passed in, which
    // serves as the fallback.
    if (notify && notify->pColumn && notify->pColumn->GetControl()) ctrl = notify->pColumn->GetControl();
    if (!ctrl) return;
    CXTPReportColumns* columns = ctrl->GetColumns();
    if (!columns) return;

    const int n = columns->GetCount();
    auto listed = [&](int i) { return std::find(excluded.begin(), excluded.end(), i) == excluded.end(); };
    // Only listed columns count: a hidden excluded column does not clear the check mark, and it is
    // not touched by the show-all command.
    bool allVisible = true;
    for (int i = 0; i < n; ++i)
        if (listed(i) && !columns->GetAt(i)->IsVisible()) allVisible = false;

    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    if (n > 0) {
        menu.AppendMenu(MF_STRING | (allVisible ? MF_CHECKED : MF_UNCHECKED), ID_ACCT_COLUMN_ALL,
                        LoadText(IDS_ACCT_MENU_SHOW_ALL));
        menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCSTR>(nullptr));
        // With a tree header the menu shows the column's path instead of its own caption.
        auto* tree = dynamic_cast<CTreeReportHeader*>(ctrl->GetReportHeader());
        for (int i = 0; i < n; ++i) {
            if (!listed(i)) continue;
            CXTPReportColumn* column = columns->GetAt(i);
            const CString caption = tree ? tree->GetColumnPath(column) : column->GetCaption();
            // The command id carries the real column index, not the menu position. With column 2
            // excluded, column 3 still gets ID_ACCT_COLUMN_FIRST + 3, and the subtraction below
            // leads straight back to it.
            menu.AppendMenu(MF_STRING | (column->IsVisible() ? MF_CHECKED : MF_UNCHECKED), ID_ACCT_COLUMN_FIRST + i,
                            caption);
        }
        menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCSTR>(nullptr));
    }
    menu.AppendMenu(MF_STRING, ID_ACCT_COLUMN_FIT, LoadText(IDS_ACCT_MENU_FIT));

    // A right click on the rows carries its screen point; the header's right
    // click carries the control's client point.
    CPoint pt = notify ? CPoint(notify->pt) : CPoint(0, 0);
    if (!notify || notify->hdr.code != static_cast<UINT>(NM_RCLICK))
        ctrl->ClientToScreen(&pt);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command message. A
    // menu closed without a choice returns 0, which ends in the last branch with nothing changed.
    const UINT command = CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, pt.x,
                                                         pt.y, ctrl);
    if (command == ID_ACCT_COLUMN_ALL) {
        // The state taken before the menu opened decides for all listed columns: one hidden column
        // means all are shown, and only when all were visible are all hidden.
        for (int i = 0; i < n; ++i)
            if (listed(i)) columns->GetAt(i)->SetVisible(allVisible ? FALSE : TRUE);
    } else if (command >= ID_ACCT_COLUMN_FIRST && command < ID_ACCT_COLUMN_FIRST + static_cast<UINT>(n)) {
        CXTPReportColumn* column = columns->GetAt(static_cast<int>(command - ID_ACCT_COLUMN_FIRST));
        column->SetVisible(column->IsVisible() ? FALSE : TRUE);
    } else if (command != ID_ACCT_COLUMN_FIT) {
        menu.DestroyMenu();
        return;
    }
    // Reached by every carried-out command. For the fit command this is the whole action; after a
    // visibility change it spreads the widths over the new set of columns.
    if (auto* report = dynamic_cast<CAuthMatchReportCtrl*>(ctrl))
        report->AdjustColWidth(true, std::pair<int, int>(-1, 10));
    if (result) *result = 1;
}
