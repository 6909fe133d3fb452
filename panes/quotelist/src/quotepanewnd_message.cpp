// The quote-list pane's message column (field 1000, ShowMessageField): per
// row the latest alert one of the checked alert lists raised for the row's
// symbol, worded with the user's condition value, until the minute after it
// came.
#include "panes/quotelist/quotepanewnd.h"

#include "common/symbol/quotetitleref.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "win32/timeutil.h"

#include <algorithm>

namespace {

// The mark of a field without a value, compared with what the stock keys return. Being the lowest
// int, it is also a fitting start value for UpdateAlertTexts.
constexpr int kMissing = static_cast<int>(0x80000000u);
constexpr int kAlertValueField = 47;
constexpr int kAlertSymbolField = 108;

// The time in whole seconds, which the expiry test divides by 60 to compare minutes.
std::time_t Now() { return CTime::GetCurrentTime().GetTime(); }

// The alert lists and their kind (0 a threshold, 1 a ratio).
struct AlertList {
    const char* id;
    int kind;
};
// The ids are matched exactly, with case. A list that is not in this table still gives a message,
// but FormatAlertText is not applied to it.
constexpr AlertList kAlertLists[] = {
    {"AL000134.TW", 0}, {"AL000135.TW", 1}, {"AL000057.HK", 0},
    {"AL000058.HK", 1}, {"AL000064.SH", 0}, {"AL000065.SH", 1},
};

// The alert tick kinds of a list by its market.
std::vector<int> AlertTickKinds(const CString& id) {
    // The first market text found in the id decides. An id with none of them gives no tick kinds,
    // so no alert is ever found for it.
    if (id.Find("TW") >= 0) return {24, 25};
    if (id.Find("HK") >= 0) return {24};
    if (id.Find("SH") >= 0) return {24, 25};
    return {};
}

} // namespace

BOOL CQuotePaneWnd::IsCheckedAlertList(const CString& id) {
    CQuoteModeData* data = GetQuoteModeData();
    // An empty id is never a checked list, even if the settings hold an empty entry.
    if (!data || id.IsEmpty()) return FALSE;
    const CStringArray& ids = data->GetCheckedAlertID();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (ids[i].CompareNoCase(id) == 0) return TRUE;
    return FALSE;
}

// Finds the market in the id and gives its label: an id with "HK" sets code to 1 and loads text
// 47338. The same code picks the row of kByMarket in FormatAlertText, so the two orders must
// agree. Without a market, code is -1 and the label empty.
CString CQuotePaneWnd::GetMarketLabel(const CString& id, int& code) {
    code = -1;
    if (id.Find("TW") >= 0) code = 0;
    else if (id.Find("HK") >= 0) code = 1;
    else if (id.Find("SH") >= 0) code = 2;
    return code < 0 ? CString() : CStrUtil::LoadResourceString(47337 + static_cast<UINT>(code));
}

// kind is written only on success, so callers set their own start value.
BOOL CQuotePaneWnd::GetAlertListKind(const CString& id, int& kind) {
    for (const AlertList& a : kAlertLists)
        if (id == a.id) {
            kind = a.kind;
            return TRUE;
        }
    return FALSE;
}

// For each tick kind of the list's market, takes the newest tick with a usable value and asks
// whether it names the symbol. value is written only when TRUE is returned.
BOOL CQuotePaneWnd::FindSymbolInAlertTicks(const CString& symbol, CStockKey* alertKey, int& value) {
    if (!alertKey) return FALSE;
    for (int kind : AlertTickKinds(alertKey->GetID())) {
        // Quote and ticks are brought up to date before the index is read, as the search starts
        // from the newest tick.
        alertKey->UpdateQuote();
        alertKey->UpdateTick(kind, 0, 0);
        // The search begins one below the current index and goes back in time: an index of 5
        // visits 4, 3, 2, 1 and 0, and an index of 0 visits nothing.
        for (int i = alertKey->GetTickCurrentIndex(kind) - 1; i >= 0; --i) {
            CString valueText;
            const int v = alertKey->GetTickFieldString(kind, i, kAlertValueField, valueText, 0);
            // Ticks that are missing, not positive or shown as "--" carry no alert and do not
            // count as the newest.
            if (v == kMissing || v <= 0 || valueText.IsEmpty() || valueText == "--") continue;
            // Only the newest valid tick is looked at.
            CString target;
            alertKey->GetTickFieldString(kind, i, kAlertSymbolField, target, 0);
            if (target.CompareNoCase(symbol) == 0) {
                value = v;
                return TRUE;
            }
            // Leaves the search in this tick kind only; the next kind of the market is still
            // tried.
            break;
        }
    }
    return FALSE;
}

// Works the user's condition value into the alert's text, or empties the text when the value does
// not exceed the condition. The text stays as it is for an unknown market, a ratio list, or when
// no enabled condition fits.
BOOL CQuotePaneWnd::FormatAlertText(CString& text, const CString&, int code, int kind, double value) {
    CQuoteModeData* data = GetQuoteModeData();
    // A missing field 51 reaches this point as a large negative number, so it ends here with the
    // text unchanged.
    if (!data || !(value > 0)) return FALSE;
    static const struct {
        int condition;
        double multiplier;
    } kByMarket[] = {{1, 1}, {7, 10000}, {8, 1}};
    if (code < 0 || code > 2) return TRUE;
    const int wanted = kByMarket[code].condition;
    const double m = kByMarket[code].multiplier;
    const CAlertCondition* chosen = nullptr;
    // The first enabled condition with the market's id is used. It must have parameters, because
    // front() below needs at least one.
    for (const CAlertCondition& c : data->GetAlertConditions())
        if (c.m_id == wanted && c.m_enabled && !c.m_params.empty()) {
            chosen = &c;
            break;
        }
    if (!chosen || kind != 0) return TRUE;
    const int first = chosen->m_params.front();
    for (size_t n = 1; n <= chosen->m_params.size(); ++n) {
        // The condition is scaled to the market before the comparison: with code 1 the multiplier
        // is 10000, so a parameter of 3 asks for a value above 30000. The text still shows the
        // unscaled 3.
        if (value > m * first) {
            CString mark;
            mark.Format("%%%d", static_cast<int>(n));
            CString number;
            number.Format("%d", first);
            text.Replace(mark, number);
        } else {
            text.Empty();
        }
    }
    return TRUE;
}

// Puts the message together from the alert list's name, its market label and the user's condition.
// Every way of having no message ends in an empty text. value is set once a matching tick is
// found, even if the text is then dropped.
CString CQuotePaneWnd::BuildAlertText(const CString& symbol, CQuoteModeData* data, const CString& alertId,
                                      int& value) {
    if (!data || !data->GetShowMessageField() || symbol.IsEmpty() || alertId.IsEmpty()) return CString();
    CStockKey* alertKey = m_pool->GetPoolStockKey(alertId.GetString());
    CStockKey* key = m_pool->GetPoolStockKey(symbol.GetString());
    if (!alertKey || !key || !FindSymbolInAlertTicks(symbol, alertKey, value)) return CString();
    CString text = alertKey->GetName();
    if (text.IsEmpty()) return CString();
    int code = -1;
    const CString label = GetMarketLabel(alertId, code);
    if (!label.IsEmpty()) text += "(" + label + ")";
    double e = key->GetField(51);
    if (key->GetField(51) != kMissing) {
        // A unit that is missing or below 1 counts as 1. With a field 51 of 12 and a unit of 1000,
        // the value compared is 12000.
        int unit = key->GetField(128);
        if (unit == kMissing || unit < 1) unit = 1;
        e *= unit;
    }
    int kind = 0;
    if (GetAlertListKind(alertId, kind)) FormatAlertText(text, alertId, code, kind, e);
    // A text emptied by FormatAlertText stays empty and gets no caption, which the caller takes as
    // no message.
    return text.IsEmpty() ? text : alertcond::AlertListCaption(data->GetAlertConditions(), alertId, text);
}

void CQuotePaneWnd::UpdateAlertTexts(CQuoteModeData* data, const CString& alertId) {
    if (!data) return;
    if (!data->GetShowMessageField()) {
        m_alertTexts.clear();
        return;
    }
    if (alertId.IsEmpty() || !m_pStockList) return;
    CStockKey* alertKey = m_pool->GetPoolStockKey(alertId.GetString());
    if (!alertKey) return;
    // Only rows on the screen are worked out. With a start of 10 and two grids of 25 rows, that is
    // rows 10 to 59, cut off at the row count.
    const int first = std::max(data->GetScreenStart(), 0);
    const int last = std::min(m_nRowCount, first + GetRowsPerGrid() * GetGridCount());
    for (int r = first; r < last; ++r) {
        const QuoteRowEntry& row = m_rows[static_cast<size_t>(r)];
        // Caption rows and rows without a list entry have no symbol to look up.
        if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase) continue;
        const CString& symbol = row.text;
        if (!m_pool->GetPoolStockKey(symbol.GetString())) {
            m_alertTexts.erase(symbol);
            continue;
        }
        int v = kMissing;
        const CString text = BuildAlertText(symbol, data, alertId, v);
        // No new alert does not remove the old message; that is left to ExpireAlertTexts.
        if (text.IsEmpty()) continue;
        BOOL flash = FALSE;
        const int colour = GetCueColor(row.listIndex, kQuoteMessageField, alertKey, flash);
        const auto it = m_alertTexts.find(symbol);
        if (it == m_alertTexts.end()) {
            // The stored time is one second ahead and the expiry test runs one second behind. A
            // message stored at second 100 gets 101, minute 1, and expires from second 121 on,
            // when (121 - 1) / 60 reaches 2.
            m_alertTexts[symbol] = AlertText{Now() + 1, v, true, colour, alertId, text};
            m_bMessageTextsGrew = true;
            m_bAutoWidthDue = true;
            continue;
        }
        AlertText& e = it->second;
        if (e.text.CompareNoCase(text) != 0) {
            // Another text replaces the stored message only if its value is not lower than the
            // stored one.
            if (v >= e.value) e = AlertText{Now() + 1, v, true, colour, alertId, text};
            m_bMessageTextsGrew = true;
            m_bAutoWidthDue = true;
        } else if (v >= e.value) {
            // The same alert again renews the time, so the message stays for longer.
            e.value = v;
            e.time = Now() + 1;
            e.fresh = true;
        }
    }
}

// Messages are dropped when their column is off or the pane has no stock list; without settings
// nothing is touched.
void CQuotePaneWnd::ClearAlertTexts() {
    CQuoteModeData* data = GetQuoteModeData();
    if (data && (!data->GetShowMessageField() || !m_pStockList)) m_alertTexts.clear();
}

void CQuotePaneWnd::ExpireAlertTexts() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return;
    if (!data->GetShowMessageField()) {
        m_alertTexts.clear();
        return;
    }
    const std::time_t limit = (Now() - 1) / 60;
    for (auto& [symbol, e] : m_alertTexts) {
        // Whole minutes are compared, so the message lasts through the rest of its minute however
        // late in it the alert came.
        if (e.time / 60 >= limit) continue;
        for (int g = 0; g < GetGridCount(); ++g) {
            CQuoteGridWnd* grid = m_grids[static_cast<size_t>(g)];
            if (!grid->GetSafeHwnd()) continue;
            const int visible = grid->GetVisibleRowCount();
            for (int r = 0; r < visible; ++r) {
                // Only a row on the screen leads to its message being emptied. A symbol scrolled
                // out of sight keeps its text until a later tick finds it in a visible row.
                if (grid->GetRowKeyText(grid->GetTopRow() + r) != symbol) continue;
                e.fresh = false;
                if (e.text.IsEmpty()) continue;
                // The entry stays in the map with an empty text, which GetSymbolMessage treats as
                // no message. Erasing it here would break the loop over the map.
                e.text.Empty();
                RepaintFieldInRow(g, r, kQuoteMessageField);
            }
        }
    }
}

// The outputs are left untouched when the symbol has no message or an expired one.
BOOL CQuotePaneWnd::GetSymbolMessage(const CString& symbol, CString& text, int& colour) {
    const auto it = m_alertTexts.find(symbol);
    if (it == m_alertTexts.end() || it->second.text.IsEmpty()) return FALSE;
    text = it->second.text;
    colour = it->second.colour;
    return TRUE;
}

void CQuotePaneWnd::OnAlertListQuote(const CString& alertId) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !data->GetShowMessageField()) return;
    CStockKey* key = m_pool->GetPoolStockKey(alertId.GetString());
    if (!key) return;
    // The quote and both alert tick kinds are fetched before the texts are built from them.
    key->UpdateQuote();
    key->UpdateTick(24, 0, 0);
    key->UpdateTick(25, 0, 0);
    UpdateAlertTexts(data, alertId);
    // The column is widened before the cells are painted, so a longer message is drawn at its new
    // width.
    WidenMessageColumn();
    // Only the message cells of rows with a message are painted again.
    for (int g = 0; g < GetGridCount(); ++g) {
        CQuoteGridWnd* grid = m_grids[static_cast<size_t>(g)];
        if (!grid->GetSafeHwnd()) continue;
        const int visible = grid->GetVisibleRowCount();
        for (int r = 0; r < visible; ++r)
            if (m_alertTexts.count(grid->GetRowKeyText(grid->GetTopRow() + r))) RepaintFieldInRow(g, r, kQuoteMessageField);
    }
}

// Widens the message column when a text has grown, and never narrows it.
void CQuotePaneWnd::WidenMessageColumn() {
    if (!m_bMessageTextsGrew) return;
    // Cleared before the other tests, so a request that cannot be met now is dropped and not tried
    // again until another text changes.
    m_bMessageTextsGrew = false;
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !data->GetShowMessageField() || !m_pTitle || !m_hWnd || m_bHandSized) return;
    // The message column comes after the title's own fields: with 12 fields numbered 0 to 11 it is
    // column 12.
    const int column = m_pTitle->GetFieldCount();
    CUIntArray& widths = data->GetColumnWidths();
    // Widths not laid out yet are the grids' to fit.
    if (widths.GetSize() <= column || widths[0] == 0) return;
    CClientDC dc(this);
    const int width = MeasureColumn(column, &dc);
    if (width <= static_cast<int>(widths[column])) return;
    widths[column] = static_cast<UINT>(width);
    PassSettingsToGrids(TRUE);
}
