// Quote-cell painting: text and colour of a quote value, limit backgrounds,
// change triangles, bars, glyphs, status marks and the fitting of the text.
//
// The quote-table model (the engine of the option and quote-table grids,
// common/paint/quotetablemodel.h) supplies, when one is given, the cell highlights
// and the extremes the change and volume bars scale by. Without a model every
// cell reads its key, no cell is highlighted and the two scaled bars have no
// scale and draw nothing.
#include "common/paint/quotecell.h"

#include "common/base/appwnd.h"
#include "common/frame/framepages.h"
#include "common/paint/colorset.h"
#include "common/paint/fieldcolor.h"
#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "common/stock/stocklist.h"
#include "common/symbol/symbolinput.h"
#include "common/paint/texthelpers.h"
#include "dizi/fontref.h"
#include "common/paint/quotetablemodel.h"
#include "common/base/sysparam.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "win32/encoding.h"
#include "zirevu/exchauth.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF kNoColour = static_cast<COLORREF>(-1);
// DT_VCENTER takes effect only together with DT_SINGLELINE, so the two belong together.
// DT_NOPREFIX draws an ampersand in a name as itself instead of underlining the next character.
constexpr UINT kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
// The marker a list cell's text carries for a symbol without a quote.
constexpr UINT kStrNoQuoteMarker = 40700;

bool In(int field, int first, int last) { return field >= first && field <= last; }

// A null scheme gives 0, which is black, so the painters can look up entries without testing the
// scheme first.
COLORREF Entry(CColorSet* scheme, int entry) { return scheme ? scheme->GetColor(entry) : 0; }

// The fields chosen here go through the price branch of PaintCell, where the limit background is
// compared and, for the fields of HasMarkRoom, the status mark is drawn.
bool IsPriceField(int field) {
    return In(field, 6, 11) || In(field, 17, 21) || In(field, 27, 31) || field == 39 || In(field, 48, 50) ||
           field == 77 || In(field, 82, 85) || field == 103 || field == 268 || field == 468;
}

// These fields can give up room at the right for a status mark. The highlight box, the mark and
// the extent all use this test, so a field added here changes all three.
bool HasMarkRoom(int field) { return field == FID_PRICE || field == FID_UNDERLYING_PRICE || field == FID_MID_PRICE; }
bool IsChangeField(int field) { return field == FID_CHANGE || field == FID_UNDERLYING_CHANGE; }
bool IsRatioField(int field) { return field == FID_CHANGE_RATIO || field == FID_UNDERLYING_RATIO; }

int TextWidth(CFontRef* font, CDC* dc, const CString& text) { return font->CalcTextSizeCached(dc, text).cx; }
CSize GlyphSize(CFontRef* font, CDC* dc, const char* glyph) { return font->CalcTextSizeCached(dc, glyph); }

// Where a cell's symbol id comes from: the caller's ids, or a stock list.
struct RowSource {
    // The ids win when both sources are set; the callers below set one and leave the other null.
    // Both pointers are borrowed for the duration of one cell.
    const std::vector<CString>* ids = nullptr;
    CStockList* list = nullptr;

    // The symbol id of a data row (FALSE when the source has none); the list
    // gives it without its market suffix when `cut` is set.
    BOOL Get(int row, CString& id, BOOL cut) const {
        if (ids) {
            // A negative row, such as that of a cell with no data row, is turned away before the
            // cast to size_t, which would make it a huge index. An empty id also counts as none.
            if (row < 0 || row >= static_cast<int>(ids->size())) return FALSE;
            id = (*ids)[static_cast<size_t>(row)];
            return !id.IsEmpty();
        }
        if (list) return list->GetSymbolIdString(row, id, cut) > 0;
        return FALSE;
    }
};

struct CellText {
    CString text;
    COLORREF colour = 0;
    // QV_MISSING stands for "no value". A set value does not prove that the text shows it, because
    // CellTextOf can replace the text by "--" after the value was read.
    int value = QV_MISSING;
};

// The value and text of a field as the key gives them.
int KeyField(CStockKey* key, int field, CString& text, int flag = 0) {
    return key->GetFieldString(field, text, flag);
}

// Works out text, colour and raw value together, for the painters and the text getters alike. The
// output starts flat, empty and missing, so a branch that returns early leaves those defaults in
// whatever it did not set.
void CellTextOf(CWnd* wnd, CStockKey* key, CQuoteTableModel* model, const RowSource& rows, int row, int field,
                CellText& out, CColorSet* scheme, BOOL* ruleSwitch, bool listVariant) {
    const COLORREF flat = Entry(scheme, CLR_FLAT);
    out.colour = flat;
    out.value = QV_MISSING;
    out.text.Empty();
    int* rule = reinterpret_cast<int*>(ruleSwitch);
    auto coloured = [&](int colourField, int value) {
        return GetQuoteFieldColor(wnd, scheme, key, colourField, value, rule, CString());
    };
    // The model's cell when the model holds the row and the column (its
    // text is formatted already), else the key's field.
    const bool fromModel =
        model && row >= 0 && model->FindColumn(field) >= 0 && model->FindRow(static_cast<UINT>(row)) != nullptr;
    // From here a null model means "the key supplies this cell", also when a model was given but
    // lacks the row or the column. The later tests of the model rely on this to decide whether the
    // text still needs formatting.
    if (!fromModel) model = nullptr;
    auto read = [&](int f, CString& text, int flag = 0) {
        // The format flag reaches only the key. Signed and percent forms asked for below have no
        // effect on a cell taken from the model.
        if (model) return model->GetCellText(static_cast<UINT>(row), f, text);
        return KeyField(key, f, text, flag);
    };

    // Code and name pass without a valid key because the row source may supply them. For every
    // other field this test is what lets the code below use the key without checking it for null
    // again.
    if (field != FID_CODE && field != FID_NAME && (!key || !key->IsQuoteValid())) {
        out.text = "--";
        return;
    }
    CString rowId;
    switch (field) {
    case FID_CODE:
        // An id from the row source keeps the flat colour, while a code read from the key gets the
        // symbol-name colour. Only the list variant asks for the id without its market suffix.
        if (rows.Get(row, rowId, listVariant ? TRUE : FALSE)) {
            out.text = rowId;
            return;
        }
        if (key) KeyField(key, field, out.text);
        else out.text = "--";
        out.colour = GetSymbolNameColor(CString(), scheme);
        return;
    case FID_NAME:
        if (rows.Get(row, rowId, FALSE)) {
            out.text = GetSymbolCaption(rowId);
        } else if (key) {
            KeyField(key, field, out.text);
        } else {
            out.text = "--";
        }
        // When the ids hold nothing for the row, rowId is still empty here, and the colour is the
        // one GetSymbolNameColor gives for an empty id.
        out.colour = GetSymbolNameColor(rowId, scheme);
        return;
    default:
        break;
    }

    if (In(field, 22, 26) || In(field, 32, 36) || field == FID_BEST_BID_VOLUME || field == FID_BEST_ASK_VOLUME) {
        // Without a model the best bid and ask volumes read and format as
        // the first level's.
        const int as = model ? field
                       : field == FID_BEST_BID_VOLUME ? FID_BIDVOL1
                       : field == FID_BEST_ASK_VOLUME ? FID_ASKVOL1
                                                      : field;
        if (as != field) {
            // The value comes from the best-volume field itself; only its formatting and colour
            // rule are borrowed from the first level through `as`. Reading `as` here instead would
            // show a different field's number.
            out.value = key->GetField(field);
            if (out.value == QV_MISSING) {
                out.text = "--";
                return;
            }
            FormatStockKeyValue(key, &out.text, out.value, as);
        } else {
            out.value = read(field, out.text);
            // A missing volume keeps the text its source gave and the flat colour, as the colour
            // rule is not asked.
            if (out.value == QV_MISSING) return;
        }
        out.colour = coloured(as, out.value);
        return;
    }
    switch (field) {
    case FID_BOOK_BID_VOLUME:
    case FID_BOOK_ASK_VOLUME: {
        out.value = read(field, out.text);
        if (out.value == QV_MISSING) return;
        const int type = key->GetSymbolType();
        // For symbol types 2 to 4 and 16 the key's own text is replaced by one formatted from the
        // raw value. Text from the model is left alone.
        if (!model && (In(type, 2, 4) || type == 16)) FormatStockKeyValue(key, &out.text, out.value, field);
        out.colour = coloured(field, out.value);
        return;
    }
    case FID_CHANGE:
    case FID_UNDERLYING_CHANGE:
        out.value = read(field, out.text, QVFMT_SIGNED);
        out.colour = coloured(field, out.value);
        return;
    case FID_CHANGE_RATIO:
    case FID_UNDERLYING_RATIO:
        out.value = read(field, out.text, QVFMT_PERCENT);
        if (out.value == QV_MISSING) return;
        out.colour = coloured(field, out.value);
        return;
    case FID_SIDE2_SHARE:
        // This test comes before the read, so the value stays missing and PaintCell draws no
        // proportion bar for such a cell.
        if (!model && (key->GetSymbolType() == 15 || key->GetField(FID_TIME) < 1)) {
            out.text = "--";
            return;
        }
        out.value = read(field, out.text);
        return;
    case FID_MID_PRICE:
    case FID_TIME_TEXT:
        out.value = read(field, out.text);
        // Both placeholder forms have to be excluded, since the two fields of this branch can show
        // either a single value or a pair. A placeholder keeps the flat colour.
        if (out.text != "--/--" && out.text != "--") out.colour = coloured(field, out.value);
        return;
    case FID_AVG_BID_ORDER:
    case FID_AVG_ASK_ORDER:
    case FID_AVG_TRADE:
    case 130:
        out.value = read(field, out.text);
        if (out.text != "--") out.colour = coloured(field, out.value);
        return;
    case 121:
        return;
    case FID_NAME_EN:
    case FID_NAME_SHORT:
    case FID_NAME_FULL:
    case FID_CODE_NAME:
        out.value = read(field, out.text);
        rows.Get(row, rowId, FALSE);
        out.colour = GetSymbolNameColor(rowId, scheme);
        return;
    case FID_INDUSTRY: {   // the column of field 158 shows the market value
        if (model) {
            out.value = read(field, out.text);
            if (out.text != "--") out.colour = coloured(field, out.value);
            return;
        }
        // The market value is a double with its own missing marker, so it is tested against
        // QV_MISSING_DBL and not against the integer one.
        const double value = key->GetStockValue();
        if (value == QV_MISSING_DBL) {
            out.text = "--";
            return;
        }
        if (CStockKey::IsShowStockValueFieldAsVol(key->GetSymbolType()))
            FormatStockKeyValue(key, &out.text, value, FID_TOTAL_VOLUME);
        else
            FormatMarketValue(value, &out.text);
        // The text was formatted from the full double; this integer serves the colour rule and the
        // caller. Clamping comes first because casting a double outside the int range is
        // undefined: 3000000000000 becomes 2147483647.
        out.value = static_cast<int>(std::clamp(value, -2147483647.0, 2147483647.0));
        if (out.text != "--") out.colour = coloured(field, out.value);
        return;
    }
    case FID_EST_VOLUME:
    case 167:
        out.value = read(field, out.text);
        if (model) {
            // The model's cells are coloured; without one they stay flat.
            if (out.value != QV_MISSING) out.colour = coloured(field, out.value);
            return;
        }
        // The estimated volume is passed as its own reference volume, where FormatStockKeyValue
        // would pass FID_REF_VOLUME. That is why the helper is not used here. Field 167 keeps the
        // text the key gave.
        if (field == FID_EST_VOLUME && out.value != QV_MISSING)
            FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &out.text, out.value, field,
                             key->GetField(FID_EST_VOLUME), key->GetField(FID_VOLUME_UNIT), nullptr, 0);
        return;
    default:
        break;
    }

    // A key bound to no symbol has no quote block to read from.
    if (key->GetHeaderSize() < 0) return;
    out.value = read(field, out.text);
    if (out.text == "--") return;
    // For these fields the key's text is replaced by one built from the raw value, unless the
    // model supplied the cell. Fields 469 and 470 are included for list cells only.
    const bool reformat = In(field, 13, 15) || In(field, 40, 43) || field == 51 || field == 52 || In(field, 61, 65) ||
                          field == 97 || field == 98 || (listVariant && (field == 469 || field == 470));
    if (!model && reformat && out.value != QV_MISSING) FormatStockKeyValue(key, &out.text, out.value, field);
    const int type = key->GetSymbolType();
    // These combinations of field and symbol type show no number even though a value was read. The
    // value stays set, so a caller has to look at the text as well before using it.
    if (((In(field, 40, 43) || field == 97) && type == 10) ||
        ((field == 14 || field == 15) && type == 15 && key->GetSubType() != 1)) {
        out.text = "--";
        return;
    }
    out.colour = coloured(field, out.value);
}

// The cell of the upper- or lower-limit price is drawn on its background.
void ApplyLimitBackground(CDC* dc, CStockKey* key, int field, int value, CColorSet* scheme) {
    COLORREF upper = Entry(scheme, CLR_UPPER_LIMIT_BACK);
    COLORREF lower = Entry(scheme, CLR_LOWER_LIMIT_BACK);
    // Rule -3 exchanges the two backgrounds, so the upper limit is then painted in the lower
    // limit's entry and the other way round.
    if (GetFieldColorRule(field, scheme) == -3) std::swap(upper, lower);
    // Raw scaled integers are compared, so rounding in the displayed text plays no part. If both
    // limits hold the same number, the upper one wins. The opaque mode makes the later DrawText
    // fill the area behind the characters.
    if (value == key->GetField(FID_LIMIT_UP)) {
        dc->SetBkMode(OPAQUE);
        dc->SetBkColor(upper);
    } else if (value == key->GetField(FID_LIMIT_DOWN)) {
        dc->SetBkMode(OPAQUE);
        dc->SetBkColor(lower);
    }
}

bool IsTwoWideCharacters(const CString& text) {
    // The text is UTF-8, where the byte count does not tell the number of characters, so it is
    // converted before counting. A name with one ASCII letter and one wide character fails the
    // test.
    const std::u16string wide = win32::Utf8ToUtf16(std::string_view(text.GetString(), text.GetLength()));
    return wide.size() == 2 && wide[0] >= 0x80 && wide[1] >= 0x80;
}

// Shared body of the two cell painters.
void PaintCell(const QuoteCellPaint& c, const RowSource& rows, int colourOverride, bool listVariant) {
    CDC* dc = c.pDC;
    CColorSet* scheme = c.pColorSet;
    const COLORREF flat = Entry(scheme, CLR_FLAT);
    const COLORREF rise = Entry(scheme, CLR_RISE);
    const COLORREF fall = Entry(scheme, CLR_FALL);
    // Leaving before the font is selected means that nothing has to be put back on this path.
    if (!c.pFont || !dc) return;
    CFont* oldFont = dc->SelectObject(c.pFont->GetFont());
    // The background mode and colour are put back only when a step changed them.
    int oldBkMode = -1;
    COLORREF oldBkColour = 0;
    auto keepBackground = [&] {
        // Only the first call saves. A second save after a fill or a limit background would record
        // the changed state and make the restore at the end useless. Call it before the step that
        // changes the background.
        if (oldBkMode != -1) return;
        oldBkMode = dc->GetBkMode();
        oldBkColour = dc->GetBkColor();
    };

    const int field = c.nField;
    CStockKey* key = c.pKey;
    CRect text(c.rcText);
    // Status marks and triangles shrink `text`; this copy keeps the original edges for the extent.
    const CRect initial(c.rcText);
    BOOL ruleSwitch = c.bColorRule;
    CellText cell;
    CellTextOf(c.pWnd, key, c.pModel, rows, c.nDataRow, field, cell, scheme, &ruleSwitch, listVariant);
    // The override is an entry number of the colour set, not a colour, and -1 means none. It is
    // applied before the decorations, so a change triangle takes it too.
    if (colourOverride != -1) cell.colour = Entry(scheme, colourOverride);

    // A cell the model marks as changed and highlighted: the cell filled in
    // entry 35, or (highlight style non-zero) a one-pixel box in entry 60
    // around the text and the room of its mark or triangle. The list
    // variant leaves out cells whose text carries the no-quote marker.
    if (c.pModel && key && c.nDataRow >= 0) {
        const UINT row = static_cast<UINT>(c.nDataRow);
        const bool marked = c.pModel->GetCellMark(row, field) == 1 && c.pModel->GetCellState(row, field) == 1;
        // The marker is loaded for list cells only. An empty marker has to be ruled out before the
        // search, otherwise a missing resource string could count as found in every text.
        const CString marker = listVariant ? CStrUtil::LoadResourceString(kStrNoQuoteMarker) : CString();
        const bool noQuote = !marker.IsEmpty() && cell.text.Find(marker) >= 0;
        if (marked && !noQuote) {
            if (c.nHighlightStyle == 0) {
                FillHighlightedCell(c.pWnd, dc, scheme, c.pFont, key, c.rcCell, field, FALSE, FALSE);
            } else {
                const CSize eight = GlyphSize(c.pFont, dc, "8");
                int w = TextWidth(c.pFont, dc, cell.text);
                // Example: a text area 100 wide and 20 high, a digit 8 by 14 and a price text of
                // 40. The mark adds 12, so w is 52. The box then runs from 47 to 99 across and
                // from 2 to 16 down.
                if (HasMarkRoom(field) && c.bStatusMark) w += static_cast<int>(1.5 * eight.cx);
                if (IsChangeField(field) && c.bChangeTriangle) w += 2 * eight.cx + 1;
                if (IsRatioField(field)) w += 1;
                int bottom = text.bottom - (text.Height() - eight.cy) / 2 - 1;
                // When the font is taller than the cell, the centring term turns negative and
                // would push the bottom line below the text area, so it is held at the edge.
                if (bottom > text.bottom) bottom = text.bottom;
                const int top = std::max<int>(bottom - eight.cy, text.top);
                const int right = text.right - 1;
                const int left = std::max<int>(text.left, text.right - w) - 1;
                // A box no wider than one digit is left out.
                if (right - left > eight.cx) {
                    const COLORREF box = Entry(scheme, 60);
                    dc->FillSolidRect(left, top, right - left, 1, box);
                    dc->FillSolidRect(left, bottom, right - left, 1, box);
                    dc->FillSolidRect(left, top, 1, bottom - top, box);
                    dc->FillSolidRect(right, top, 1, bottom - top, box);
                }
            }
        }
    }

    bool triangleDrawn = false;
    // Both tests are needed: CellTextOf may put "--" over a value that it did read.
    const bool present = cell.value != QV_MISSING && cell.text != "--";
    if (IsPriceField(field) && key && present) {
        const int status = key->GetField(FID_STATUS);
        // In status '3' or '6' a last price that UsesStatusPriceField does not cover gets neither
        // a status mark nor a limit background.
        const bool statusPrice = field == FID_PRICE && (status == '6' || status == '3') && !UsesStatusPriceField(key);
        if (!statusPrice) {
            const bool markField = HasMarkRoom(field) && (field != FID_MID_PRICE || key->GetSymbolType() == 17);
            if (c.bStatusMark && markField &&
                IsValidQuoteValue(cell.value, key->GetSymbolType(), key->GetSubType())) {
                // The returned rectangle is the text area without the mark's room. That room is
                // taken off even when no glyph ends up drawn, so the number does not move as the
                // status changes.
                text = DrawPriceStatusMark(nullptr, dc, c.pFont, scheme, text, status, key->GetField(FID_TRADE_MODE),
                                           key->GetField(FID_PRICE), key->GetField(FID_PREV_PRICE), flat, rise, fall,
                                           key->GetExchID(), key->GetField(FID_ENTITLEMENT), TRUE, c.bExtraMark);
            }
            keepBackground();
            ApplyLimitBackground(dc, key, field, cell.value, scheme);
        }
    } else if (IsChangeField(field)) {
        const int eight = GlyphSize(c.pFont, dc, "8").cx;
        const int width = TextWidth(c.pFont, dc, cell.text);
        CRect triangle(0, text.top + text.Height() / 5, 0, text.bottom - text.Height() / 5);
        // Example: a text area from 0 to 100, a digit 8 wide and a text of 30. The triangle starts
        // at 100 - 14 - 30 = 56 and ends at 68, and the text may then use 68 to 100.
        triangle.left = std::max<int>(text.left, text.right - static_cast<int>(1.8 * eight) - width);
        triangle.right = cell.text == "--" ? triangle.left : triangle.left + static_cast<int>(1.5 * eight);
        // If triangle and one more digit do not fit, the triangle is given up and the number keeps
        // the whole width.
        if (triangle.right - triangle.left + eight > text.Width()) triangle.SetRectEmpty();
        else if (c.bChangeTriangle) text.left = triangle.right;
        // A change of zero draws no triangle, though the text area has already been moved past its
        // place.
        if (cell.value != QV_MISSING && cell.text != "--" && c.bChangeTriangle && !triangle.IsRectEmpty() &&
            cell.value != 0) {
            CDrawFunc::DrawTriangle(dc, triangle, cell.value > 0 ? TRUE : FALSE, cell.colour);
            triangleDrawn = true;
        }
    } else if (field == FID_SIDE2_SHARE) {
        // Taken before the text is emptied, because the test reads that text. The string is then
        // cleared so that the common drawing code below does not write over the bar.
        const bool shown = cell.value != QV_MISSING && cell.text != "--";
        cell.text.Empty();
        if (shown) {
            // Rounds to hundredths of a percent: 62345 gives v = 6235, so the parts are 62.35 and
            // 37.65. A value of -1 gives two zeros, which DrawProportionBar shows as one block in
            // the frame colour.
            const int v = cell.value == -1 ? 0 : (cell.value + 5) / 10;
            const double left = cell.value == -1 ? 0.0 : v * 0.01;
            const double right = cell.value == -1 ? 0.0 : (10000 - v) * 0.01;
            keepBackground();   // the fills set the background colour
            DrawProportionBar(dc, text, Entry(scheme, CLR_LOWER_LIMIT_BACK), left, rise, right, Entry(scheme, 302),
                              FALSE);
        }
    } else if (field == FID_TRADE_GLYPHS || field == FID_MINUTE_GLYPHS) {
        // A copy is needed because DrawTickTrendGlyphs empties its text output before it reads the
        // glyphs.
        const CString glyphs = cell.text;
        DrawTickTrendGlyphs(&cell.text, dc, c.pFont, text, glyphs, flat, rise, fall);
    } else if (field == FID_VOLUME_RATIO) {
        cell.text.Empty();
        keepBackground();
        DrawVolumeBar(dc, c.pModel, text, rise, fall, cell.value);
    } else if (field == 161) {
        cell.text.Empty();
        keepBackground();
        // The text is already cleared at this point, so a missing value leaves the cell blank.
        if (key && cell.value != QV_MISSING)
            DrawChangeBar(dc, c.pModel, text, rise, fall, cell.value, Entry(scheme, 302));
    }

    const bool textField = IsTextField(field) != 0;
    if (c.pExtent) {
        // The extent is measured before the text is shortened, so it tells the room the full text
        // asks for, limited by the cell.
        const int w = TextWidth(c.pFont, dc, cell.text);
        const int eight = GlyphSize(c.pFont, dc, "8").cx;
        int left, right;
        if (textField) {
            left = text.left;
            right = std::min<int>(text.left + w, text.right);
        } else {
            // Numbers are measured from the right edge. With a cell from 0 to 100, a digit of 8
            // and a text of 40, a plain number reserves 40 and reports 42; a price reserves 48
            // from 101 and reports 50.
            right = HasMarkRoom(field) ? initial.right + 1 : text.right;
            const int reserved = HasMarkRoom(field)     ? w + eight
                                 : IsChangeField(field) ? w + 2 * eight + 1
                                 : IsRatioField(field)  ? w + 1
                                                        : w;
            left = std::max<int>(initial.left, right - reserved);
        }
        *c.pExtent = right - left + 2;
    }

    const COLORREF oldColour = dc->SetTextColor(cell.colour);
    int align = 0;
    // A number too wide for its cell is shortened keeping its leading digits.
    const bool numberText = !textField && FitNumberText(dc, c.pFont, &cell.text, text.right - text.left);
    FitTextToCell(dc, c.pFont, &cell.text, &align, text, field);
    const UINT fitting = static_cast<UINT>(align);

    if (field == FID_NAME && c.bNameSpacing) {
        DrawSymbolNameText(dc, key, field, text, &cell.text, fitting, TRUE);
    } else if (textField) {
        if (key && (field == FID_CODE || field == FID_NAME || In(field, 155, 157) || field == FID_CODE_NAME)) {
            COLORREF colour = cell.colour;
            CString rowId;
            rows.Get(c.nDataRow, rowId, FALSE);
            // The fill works on a copy, so the text rectangle stays as it is for DrawText. The
            // colour is passed by address and read back, since the status may call for another
            // text colour. The key's id is used when the row source has none.
            RECT fill = text;
            keepBackground();
            FillStatusBackground(key, dc, scheme, &fill, &colour, rowId.IsEmpty() ? key->GetID() : rowId);
            dc->SetTextColor(colour);
        }
        // Text fields leave out the alignment flags from the fitting step, so they are drawn from
        // the left.
        dc->DrawText(cell.text, &text, kTextFlags | DT_END_ELLIPSIS);
    } else if (field == FID_MID_PRICE || field == FID_TIME_TEXT) {
        if (!numberText) EllipsizeFront(dc, c.pFont, &cell.text, text);
        dc->DrawText(cell.text, &text, fitting | kTextFlags);
    } else if (IsChangeField(field) && !triangleDrawn && cell.text.IsEmpty()) {
        // Nothing to show.
    } else {
        // A list cell of a bid, ask or best price without a quote carries the
        // no-quote marker: the cell font is selected again for its text.
        if (listVariant && (field == FID_BID1 || field == FID_ASK1 || field == FID_BID || field == FID_ASK)) {
            const CString marker = CStrUtil::LoadResourceString(kStrNoQuoteMarker);
            if (!marker.IsEmpty() && cell.text.Find(marker) >= 0) dc->SelectObject(c.pFont->GetFont());
        }
        dc->DrawText(cell.text, &text, fitting | kTextFlags | DT_END_ELLIPSIS);
    }
    dc->SetTextColor(oldColour);
    // -1 means that no step saved the background, so there is nothing to put back.
    if (oldBkMode != -1) {
        dc->SetBkMode(oldBkMode);
        dc->SetBkColor(oldBkColour);
    }
    dc->SelectObject(oldFont);
    // The caller receives the text as it was finally drawn: possibly shortened, and empty for the
    // cells drawn as bars or glyphs.
    if (c.pText) *c.pText = cell.text;
}

} // namespace

// ---- cell text ----------------------------------------------------------------------

int GetQuoteCellText(CWnd* pWnd, CDC*, int, CStockKey* pKey, CQuoteTableModel* pModel,
                     const std::vector<CString>* pRowIds, CFontRef*, int dataRow, int field, CString* pText,
                     COLORREF* pColor, int* pValue, CColorSet* pColorSet, BOOL* pColorRule, int, BOOL, int) {
    CellText cell;
    // The colour rule is worked on as a copy, so a change made while the text is found does not
    // reach the caller's switch.
    BOOL rule = pColorRule ? *pColorRule : FALSE;
    RowSource rows{pRowIds, nullptr};
    CellTextOf(pWnd, pKey, pModel, rows, dataRow, field, cell, pColorSet, &rule, false);
    // Each output is optional, and the function returns 1 even when the cell shows "--". A caller
    // recognises an absent quote by the value or the text.
    if (pText) *pText = cell.text;
    if (pColor) *pColor = cell.colour;
    if (pValue) *pValue = cell.value;
    return 1;
}

// Same steps as GetQuoteCellText with the ids taken from a stock list. The list variant also
// shortens the code by its market suffix and reformats fields 469 and 470.
int GetListQuoteCellText(CWnd* pWnd, CDC*, int, CStockKey* pKey, CQuoteTableModel* pModel, CStockList* pRowList,
                         CFontRef*, int dataRow, int field, CString* pText, COLORREF* pColor, int* pValue,
                         CColorSet* pColorSet, BOOL* pColorRule, int, BOOL, int) {
    CellText cell;
    BOOL rule = pColorRule ? *pColorRule : FALSE;
    RowSource rows{nullptr, pRowList};
    CellTextOf(pWnd, pKey, pModel, rows, dataRow, field, cell, pColorSet, &rule, true);
    if (pText) *pText = cell.text;
    if (pColor) *pColor = cell.colour;
    if (pValue) *pValue = cell.value;
    return 1;
}

// ---- the painters -----------------------------------------------------------------

void DrawQuoteFieldCell(QuoteCellPaint cell) {
    PaintCell(cell, RowSource{cell.pRowIds, nullptr}, -1, false);
}

void DrawQuoteFieldCellAlt(QuoteCellPaintAlt cell) {
    // Here the caller's colour entry is passed on, while the plain painter passes -1 for none.
    PaintCell(cell, RowSource{nullptr, cell.pRowList}, cell.nColorOverride, true);
}

// Chooses a mark, takes its width off the right of the text area and returns what remains. The
// choice is made in two passes: first the glyph that sets the width, then the one that is drawn.
CRect DrawPriceStatusMark(CRect* pTextRect, CDC* pDC, CFontRef* pFont, CColorSet* pColorSet, RECT rcText, int status,
                          int /*status2*/, int lastPrice, int prevPrice, COLORREF flat, COLORREF rise, COLORREF fall,
                          int exchId, int entitlement, BOOL /*valid*/, BOOL extraMark) {
    CRect text(rcText);
    if (!pDC || !pFont) {
        if (pTextRect) *pTextRect = text;
        return text;
    }
    const bool simQuote = g_pSysParam && g_pSysParam->GetShowSimQuote();
    const bool trading = CExchAuthUtil::IsInTradingTime(status) != FALSE;
    // The mark decides the room kept at the right.
    const char* mark = "s";
    const char* stateMark = nullptr;   // "e", "d" or "c"
    // The first match wins, so a status mark takes precedence over the entitlement marks, which
    // are looked at only during trading time. The "s" set above remains the width for everything
    // else, tick arrows included.
    if (status == '4' || status == '7' || status == '8' || ((status == '3' || status == '6') && simQuote)) {
        mark = "*";
    } else if (status == '5' || status == '9') {
        mark = "#";
    } else if (trading && CExchAuthUtil::IsEOD(exchId, entitlement)) {
        mark = stateMark = "e";
    } else if (trading && CExchAuthUtil::IsDelay(exchId, entitlement)) {
        mark = stateMark = "d";
    } else if (trading && CExchAuthUtil::IsTWClose(exchId, entitlement)) {
        mark = stateMark = "c";
    }
    const CSize markSize = GlyphSize(pFont, pDC, mark);
    text.right -= 1;
    CRect markRect(text.right - markSize.cx, text.top, text.right, text.bottom);
    text.right = markRect.left;
    if (pTextRect) *pTextRect = text;
    // A cell too narrow for the mark gets none. The text colour has not been touched yet, so
    // returning here needs no restore.
    if (markRect.left < rcText.left) return text;

    const COLORREF oldColour = pDC->GetTextColor();
    auto drawMark = [&](const char* glyph, COLORREF colour) {
        pDC->SetTextColor(colour);
        pDC->DrawText(glyph, -1, &markRect, DT_RIGHT | kTextFlags);
    };
    if (stateMark) {
        const int entry = *stateMark == 'e' ? CLR_END_OF_DAY_MARK : *stateMark == 'd' ? CLR_DELAYED_MARK
                                                                                      : CLR_MARKET_CLOSED_MARK;
        drawMark(stateMark, Entry(pColorSet, entry));
    } else if (((status == '3' || status == '6') && simQuote) || status == '7') {
        // Status '7' draws its star regardless of `extraMark`, unlike '4' and '8' further down,
        // which share the same glyph.
        drawMark("*", Entry(pColorSet, CLR_STATE_MARK));
    } else if (status == '1') {
        drawMark("s", flat);
    } else if (status == '2') {
        drawMark("!", Entry(pColorSet, CLR_WARNING_MARK));
    } else if (status == '4' || status == '8' || status == '5' || status == '9') {
        // Without `extraMark` nothing is drawn for these statuses, but the room stays reserved.
        // The branch also keeps them from falling through to the tick arrow.
        if (extraMark) drawMark(status == '4' || status == '8' ? "*" : "#", Entry(pColorSet, CLR_STATE_MARK));
    } else if (prevPrice != QV_MISSING && prevPrice >= 1) {
        // The direction of the last tick.
        const int height = markRect.Height();
        const int glyphHeight = std::min<int>(GlyphSize(pFont, pDC, "8").cy, height);
        if (prevPrice == lastPrice) {
            const int w = GlyphSize(pFont, pDC, "s").cx;
            CDrawFunc::DrawEven(pDC, flat, markRect.right - w, markRect.top, w, glyphHeight, height);
        } else {
            const int w = GlyphSize(pFont, pDC, "8").cx;
            const bool up = prevPrice < lastPrice;
            CDrawFunc::DrawArrow(pDC, up ? 1 : 0, up ? rise : fall, markRect.right - w, markRect.top, w, glyphHeight,
                                 height);
        }
    }
    pDC->SetTextColor(oldColour);
    return text;
}

// ---- bars and glyphs --------------------------------------------------------------

namespace {

// The largest and smallest value the model keeps for a column (the change
// ratio, field 79, and column 160); none without a model.
bool ModelRange(CQuoteTableModel* model, int column, int& largest, int& smallest) {
    // Both outputs are cleared first, so they hold zero when there is no model.
    largest = smallest = 0;
    return model && model->GetColumnRange(column, largest, smallest);
}

// "+" or "-" at the right of a bar whose value lies beyond the scale.
void DrawOverflowMark(CDC* dc, const CRect& bar, const char* mark) {
    CRect r = bar;
    // Uses the text colour already set on the device context. PaintCell draws the bars before it
    // sets the cell's own colour.
    dc->DrawText(mark, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

} // namespace

void DrawChangeBar(CDC* pDC, CQuoteTableModel* pModel, RECT rect, COLORREF rise, COLORREF fall, int value,
                   COLORREF background) {
    const CRect bar(rect.left + 2, rect.top + 4, rect.right - 2, rect.bottom - 5);
    int largest = 0, smallest = 0;
    if (!pDC || bar.IsRectEmpty() || value == QV_MISSING || !ModelRange(pModel, FID_CHANGE_RATIO, largest, smallest))
        return;
    // The larger magnitude serves both directions, so equal rises and falls get bars of equal
    // length. With a range of -800 to 500 and a bar 100 wide, 400 and -400 each fill 50 pixels,
    // both from the left edge.
    const double scale = std::max(std::abs(static_cast<double>(largest)), std::abs(static_cast<double>(smallest)));
    pDC->FillSolidRect(&bar, background);
    // With a scale of zero only the background is shown; going on would divide by zero.
    if (scale <= 0) return;
    if (value > 0 && value <= scale) {
        const int w = static_cast<int>(bar.Width() * (value / scale));
        pDC->FillSolidRect(bar.left, bar.top, w, bar.Height(), rise);
    } else if (value < 0 && smallest < 0 && value >= smallest) {
        const int w = static_cast<int>(bar.Width() * (-static_cast<double>(value) / scale));
        pDC->FillSolidRect(bar.left, bar.top, w, bar.Height(), fall);
    }
    // The two marks use different bounds: "-" compares with the smallest value itself, "+" with
    // the larger magnitude. With the range -800 to 500, a value of 600 still gets a bar of 75 out
    // of 100 and no mark.
    if (value < smallest) DrawOverflowMark(pDC, bar, "-");
    else if (value > scale) DrawOverflowMark(pDC, bar, "+");
}

void DrawVolumeBar(CDC* pDC, CQuoteTableModel* pModel, RECT rect, COLORREF barColour, COLORREF, int value) {
    if (!pDC || CRect(rect).IsRectEmpty() || value == 0) return;
    const CRect bar(rect.left + 2, rect.top + 4, rect.right - 2, rect.bottom - 5);
    int largest = 0, smallest = 0;
    if (bar.IsRectEmpty() || value == QV_MISSING || !ModelRange(pModel, FID_VOLUME_RATIO, largest, smallest)) return;
    int width = bar.Width();
    // Example: a largest value of 400 and a bar 80 wide give 20 pixels for 100. A value above the
    // largest keeps the full width and gets a "+". The test for a positive largest value also
    // guards the division.
    if (value >= smallest && value <= largest && largest > 0)
        width = static_cast<int>(bar.Width() * (static_cast<double>(value) / largest));
    pDC->FillSolidRect(bar.left, bar.top, width, bar.Height(), barColour);
    if (value < smallest) DrawOverflowMark(pDC, bar, "-");
    else if (value > largest) DrawOverflowMark(pDC, bar, "+");
}

void DrawProportionBar(CDC* pDC, RECT rect, COLORREF left, double leftPercent, COLORREF right, double rightPercent,
                       COLORREF frame, BOOL noFill) {
    if (!pDC) return;
    const CRect outer(rect.left + 2, rect.top + 3, rect.right - 2, rect.bottom - 4);
    if (outer.Width() <= 0) return;
    CRect leftPart(rect.left + 3, rect.top + 4, rect.right - 3, rect.bottom - 5);
    CRect rightPart = leftPart;
    // The percentages become hundredths, so 10000 stands for the whole bar.
    const double a = leftPercent * 100;
    const double b = rightPercent * 100;
    bool drawLeft = true;
    bool drawRight = true;
    if (a == 0 && b == 0) {
        if (!noFill) pDC->FillSolidRect(&outer, frame);
        drawLeft = drawRight = false;
    } else if (a >= 10000) {
        drawRight = false;
    } else if (b >= 10000) {
        drawLeft = false;
    } else {
        // Only the left share sets the split, and the right part takes the rest, so rounding
        // leaves no gap between them. For a rectangle 106 wide and 62.35 percent, the split is 62
        // + 3 = 65, between the inner edges 3 and 103.
        const int split = static_cast<int>(a * (outer.Width() - 1) * 0.0001) + leftPart.left;
        leftPart.right = split;
        rightPart.left = split;
    }
    CDrawFunc::DrawChartBorder(pDC, outer, frame, 1);
    // A very small share can round to no pixels at all, and the empty part is then skipped.
    if (drawLeft && !leftPart.IsRectEmpty()) pDC->FillSolidRect(&leftPart, left);
    if (drawRight && !rightPart.IsRectEmpty()) pDC->FillSolidRect(&rightPart, right);
}

void DrawTickTrendGlyphs(CString* pText, CDC* pDC, CFontRef* pFont, RECT rect, const CString& glyphs, COLORREF flat,
                         COLORREF rise, COLORREF fall) {
    // `glyphs` must not refer to the same string as `pText`, as it would be emptied before the
    // loop reads it.
    if (pText) pText->Empty();
    if (!pDC || !pFont || glyphs.IsEmpty()) return;
    const CSize s = GlyphSize(pFont, pDC, "s");
    if (s.cx <= 0) return;
    const int height = rect.bottom - rect.top;
    const int glyphHeight = std::min<int>(s.cy, height);
    // Room for twelve glyphs is kept at the right. With a glyph 6 wide and an area from 0 to 100,
    // drawing starts at 28. A shorter string therefore ends before the right edge, and a longer
    // one is cut there.
    int x = std::max<int>(rect.left, rect.right - 12 * s.cx);
    for (int i = 0; i < glyphs.GetLength() && x + s.cx <= rect.right; ++i, x += s.cx) {
        switch (glyphs[i]) {
        case 'U': CDrawFunc::DrawArrow(pDC, 1, rise, x, rect.top, s.cx, glyphHeight, height); break;
        case 'D': CDrawFunc::DrawArrow(pDC, 0, fall, x, rect.top, s.cx, glyphHeight, height); break;
        case 'E': CDrawFunc::DrawEven(pDC, flat, x, rect.top, s.cx, glyphHeight, height); break;
        // An unknown letter draws nothing but still takes one glyph's width, so the ones after it
        // keep their places.
        default: break;
        }
    }
}

void FillHighlightedCell(CWnd*, CDC* pDC, CColorSet* pColorSet, CFontRef*, CStockKey*, RECT cell, int, BOOL, BOOL) {
    if (!pDC || CRect(cell).IsRectEmpty()) return;
    // Covers the whole cell, so it has to run before the text and the marks, as it does in
    // PaintCell.
    pDC->FillSolidRect(&cell, Entry(pColorSet, 35));
}

void DrawSymbolNameText(CDC* pDC, CStockKey* pKey, int, RECT rect, CString* pText, UINT format, BOOL bNameSpacing) {
    if (!pDC || !pText) return;
    if (pKey && bNameSpacing) {
        const int type = pKey->GetSymbolType();
        // The extra space applies to these symbol types only. It is written into `*pText`, so the
        // caller sees the widened name too.
        if ((In(type, 1, 4) || type == 11 || type == 12) && IsTwoWideCharacters(*pText)) {
            // Two characters take the width of three: a full-width space between them.
            const std::u16string wide = win32::Utf8ToUtf16(std::string_view(pText->GetString(), pText->GetLength()));
            const std::u16string spaced{wide[0], u'\u3000', wide[1]};
            *pText = win32::Utf16ToUtf8(spaced).c_str();
        }
    }
    pDC->DrawText(*pText, &rect, format | kTextFlags | DT_END_ELLIPSIS);
}

// ---- small services ---------------------------------------------------------------

CString GetRowMarkText(CWnd* pWnd) {
    CWnd* main = GetMainFrameOfWnd(pWnd);
    if (!main) return CString();
    // A main window that does not offer IFramePages still gets the mark; only screen mode 2 or the
    // lack of a main window gives an empty text.
    auto* frame = dynamic_cast<IFramePages*>(main);
    if (frame && frame->GetScreenMode() == 2) return CString();
    return ">>";
}

void FormatStockKeyValue(CStockKey* pKey, CString* pText, double value, int field, double* pShown, int flag) {
    // With a null key or text nothing is written, so `*pShown` also keeps what it held.
    if (!pKey || !pText) return;
    FormatQuoteValue(pKey->GetID(), pKey->GetSymbolType(), pKey->GetSubType(), pText, value, field,
                     pKey->GetField(FID_REF_VOLUME), pKey->GetField(FID_VOLUME_UNIT), pShown, flag);
}

void GetExtAttrList(CStockKey* pKey, CStringArray* pItems) {
    if (!pKey || !pItems) return;
    CString text;
    // New items are added after those already in the list, which are neither cleared nor checked
    // for duplicates.
    if (!pKey->GetExtAttrField(12, "V1", text)) return;
    // Items are compared whole: "1" is not left out because "12" was taken.
    CString taken = ",";
    int start = 0;
    // The equal sign lets the loop handle an end right after a comma, where the item is empty and
    // skipped. "12,1,,12" gives "12" and "1": the search for ",1," does not match ",12,", and the
    // last "12" is found as taken.
    while (start <= text.GetLength()) {
        int comma = text.Find(',', start);
        if (comma < 0) comma = text.GetLength();
        const CString item = text.Mid(start, comma - start);
        start = comma + 1;
        if (item.IsEmpty()) continue;
        if (taken.Find("," + item + ",") >= 0) continue;
        pItems->Add(item);
        taken += item + ",";
    }
}
