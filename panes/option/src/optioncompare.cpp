// The option contract comparison window; see optioncompare.h.
#include "panes/option/optioncompare.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "pages/view/paneservices.h"
#include "qvstock/qvdefs.h"

#include <algorithm>
#include <cstdlib>

// Shows calculator figures and quote values of a call and a put contract side by side, or of one
// side alone, as a grid of texts. SetContract puts a contract and its underlying into m_pool, and
// UpdateValues turns their fields into texts in the m_arr arrays, which are stored column by
// column. GetGridTexts reorders these into rows for DrawContent, which hands them to m_table.
// Quote notifications and the reload message run the same UpdateValues and Repaint steps. The key
// pointers are borrowed from the pool and must not outlive its entries.
IMPLEMENT_DYNAMIC(COptCallPutContractWnd, CWnd)

BEGIN_MESSAGE_MAP(COptCallPutContractWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(COptCallPutContractWnd::kMsgSetCallContract, OnSetCallContract)
    ON_MESSAGE(COptCallPutContractWnd::kMsgSetPutContract, OnSetPutContract)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(kMsgPaneColorsChanged, OnColorSchemeChanged)
    ON_MESSAGE(kMsgPaneReloadQuote, OnRefresh)
END_MESSAGE_MAP()

namespace {

// The pool name the quote panes of the program share.
constexpr char kPoolName[] = "TickPane";
// The number is -2 to the power 31, which a double holds exactly, so comparing with == works.
constexpr double kMissingValue = -2147483648.0;
constexpr int kUnderlyingVolatility = 219;

// The label string and the calculator field of each row (0 for rows 7-9,
// which come from the quote).
struct RowSpec {
    UINT label;
    int field;
};
// The order is the grid's row order, and UpdateValues relies on it: rows 0 to 6 go through the
// calculator, and row 6 must stay the theoretical value because row 7 is worked out from it.
constexpr RowSpec kRowSpecs[COptCallPutContractWnd::kRows] = {
    {39257, FID_OPT_DELTA}, {39258, FID_OPT_GAMMA}, {39259, FID_OPT_THETA}, {39260, FID_OPT_VEGA},
    {39264, FID_OPT_INTRINSIC}, {39262, FID_OPT_RHO}, {39263, FID_OPT_THEORY}, {39270, 0}, {43344, 0}, {39268, 0},
};

// An empty text does not count as dashes, so callers test IsEmpty as well.
bool IsDashes(const CString& text) { return text.CompareNoCase("--") == 0; }

} // namespace

// ---- the grid's column layout ----

void COptContractTable::LayoutColumns(const CRect& rect) {
    // Splits the width between one label column and equal value columns. Example with three
    // columns measured 60, 100 and 60 in a width of 200: the total is 220, the gap is -20 / 2 =
    // -10, the label shrinks to 100 - 20 = 80 and each value column gets 120 / 2 = 60.
    const int columns = m_columns;
    if (columns != 2 && columns != 3) return;
    int total = 0;
    int narrow = 0;
    for (int c = 0; c < columns; ++c) {
        const int w = GetMeasuredWidth(c);
        total += w;
        if (w < 1) ++narrow;
    }
    if (m_measured.empty() || total <= 0) return;
    // Columns that measure nothing take no gap. If that leaves no gaps, the gap is 0 and the
    // division is skipped.
    const int gaps = columns - 1 - narrow;
    const int gap = gaps < 1 ? 0 : (rect.Width() - total) / gaps;
    const int labelColumn = columns == 2 ? 0 : 1;
    int label = GetMeasuredWidth(labelColumn);
    // Floor for a shrunken label: three wide characters, or half the label's width while no
    // character width is known.
    const int minimum = m_wideCharWidth >= 1 ? 3 * m_wideCharWidth : label / 2;
    if (gap < 0) label = std::max(minimum, label + (columns - 1) * gap);
    int value = (rect.Width() - label) / (columns - 1);
    if (value < 1) value = 0;
    m_columnRects.assign(static_cast<size_t>(columns), CRect());
    int x = rect.left;
    for (int c = 0; c < columns; ++c) {
        const int w = c == labelColumn ? label : value;
        m_columnRects[static_cast<size_t>(c)] = CRect(x, rect.top, x + w, rect.top + m_rowHeight);
        x += w;
    }
}

// ---- the window ----

COptCallPutContractWnd::COptCallPutContractWnd() {
    // Each array holds kRows entries per column: m_arrBoth is call, label, put, and the other two
    // are label, value. The order of adding fixes the indexes used elsewhere, so row 2 of the put
    // column is m_arrBoth[2 * kRows + 2].
    for (int i = 0; i < kRows; ++i) m_arrBoth.Add("--");
    for (const RowSpec& spec : kRowSpecs) {
        CString label;
        label.LoadString(spec.label);
        m_arrBoth.Add(label);
        m_arrCall.Add(label);
        m_arrPut.Add(label);
    }
    for (int i = 0; i < kRows; ++i) {
        m_arrBoth.Add("--");
        m_arrCall.Add("--");
        m_arrPut.Add("--");
    }
    m_fontA.CreateFont(20, 10, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "標楷體");
    m_fontB.CreateFont(20, 10, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "新細明體");
}

COptCallPutContractWnd::~COptCallPutContractWnd() {
    m_arrBoth.RemoveAll();
    m_arrCall.RemoveAll();
    m_arrPut.RemoveAll();
    m_fontA.DeleteObject();
    m_fontB.DeleteObject();
    // The keys belong to the pool, so the pointers are cleared here and not deleted.
    m_pCallKey = nullptr;
    m_pPutKey = nullptr;
    m_pool.ClearPoolStockKey();
}

void COptCallPutContractWnd::InitPool() { m_pool.Init(kPoolName); }

int COptCallPutContractWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // Quotes come through the stock manager; one that refuses the window
    // fails its creation (without one, as in tools, there are no quotes).
    if (g_pStockMgr) {
        if (!g_pStockMgr->AddNotifyWnd(m_hWnd)) return -1;
        // Set once the manager has accepted the window, so OnDestroy takes back no registration
        // that was never made.
        m_bRegistered = TRUE;
    }
    return 0;
}

void COptCallPutContractWnd::OnDestroy() {
    if (m_bRegistered && g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    m_bRegistered = FALSE;
    CWnd::OnDestroy();
}

void COptCallPutContractWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    Repaint();
}

void COptCallPutContractWnd::Repaint() {
    if (!GetSafeHwnd()) return;
    // No background erase is asked for, because DrawContent fills the whole client area itself.
    // UpdateWindow then paints at once.
    InvalidateRect(nullptr, FALSE);
    UpdateWindow();
}

LRESULT COptCallPutContractWnd::OnColorSchemeChanged(WPARAM, LPARAM) {
    Repaint();
    return 0;
}

LRESULT COptCallPutContractWnd::OnSetCallContract(WPARAM wParam, LPARAM) {
    // wParam points to the contract id. SetContract copies the text during the call, so the string
    // must live until the message returns; a null pointer clears the side.
    return SetContract(reinterpret_cast<const CString*>(wParam), TRUE);
}

LRESULT COptCallPutContractWnd::OnSetPutContract(WPARAM wParam, LPARAM) {
    return SetContract(reinterpret_cast<const CString*>(wParam), FALSE);
}

// Both sides may hold the same contract or underlying, and a pool entry they share is left in
// place so that the other side can go on using it. Example: with a call and a put on one
// underlying, dropping the call deletes its contract entry but keeps the underlying until the put
// is dropped too.
void COptCallPutContractWnd::DropContract(BOOL callSide) {
    CStockKey*& key = callSide ? m_pCallKey : m_pPutKey;
    CString& spot = callSide ? m_strCallSpot : m_strPutSpot;
    const CString& otherSpot = callSide ? m_strPutSpot : m_strCallSpot;
    CStockKey* other = callSide ? m_pPutKey : m_pCallKey;
    if (key && key != other) m_pool.DelPoolStockKey(key);
    key = nullptr;
    // The underlying stays while the other side's contract still needs it.
    if (!spot.IsEmpty() && spot.CompareNoCase(otherSpot) != 0) m_pool.DelPoolStockKey(spot.GetString());
    spot.Empty();
}

// Returns 1 when a new contract was taken, and 0 when the side already shows it, when it was
// cleared or when the pool has no key for the id.
LRESULT COptCallPutContractWnd::SetContract(const CString* text, BOOL callSide) {
    const CString id = text ? *text : CString();
    CStockKey*& key = callSide ? m_pCallKey : m_pPutKey;
    if (key && !id.IsEmpty() && key->IsMyID(id.GetString())) return 0;
    // The old contract goes first, since key and the stored underlying are about to be overwritten
    // and could not be released afterwards.
    DropContract(callSide);
    if (id.IsEmpty()) return 0;
    m_pool.AddPoolStockKey(id.GetString(), false, true, true);
    key = m_pool.GetPoolStockKey(id.GetString());
    if (!key) return 0;
    // The underlying that the calculator prices the contract against.
    const CString spot = key->GetSpotID();
    if (!spot.IsEmpty()) {
        m_pool.AddPoolStockKey(spot.GetString(), false, true, true);
        // The underlying's id is recorded only when its key was found, so DropContract and
        // OnQuoteNotify skip a side without one. The contract is accepted either way.
        if (CStockKey* s = m_pool.GetPoolStockKey(spot.GetString())) {
            key->SetUpInnerValueStockKey(s);
            (callSide ? m_strCallSpot : m_strPutSpot) = spot;
        }
    }
    key->UpdateQuote();
    UpdateValues(callSide);
    Repaint();
    return 1;
}

CStockKey* COptCallPutContractWnd::Underlying(CStockKey* contract) {
    return contract ? contract->GetRelatedStockKey() : nullptr;
}

// The result starts as dashes, and each missing input returns it unchanged, so a side without a
// contract, an underlying or a volatility shows "--".
CString COptCallPutContractWnd::FormatOptionValue(int fid, BOOL callSide) {
    CString text = "--";
    CStockKey* contract = callSide ? m_pCallKey : m_pPutKey;
    CStockKey* underlying = Underlying(contract);
    if (!contract || !underlying) return text;
    if (fid < FID_OPT_DELTA || fid > FID_OPT_INTRINSIC || fid == FID_OPT_IMPLIED_VOL) return text;
    // The underlying's volatility (a text field): the quote service files it
    // with the underlying, or with each of its options.
    auto read = [](CStockKey* key, CString& out) {
        // Emptied first so that a read that writes nothing cannot pass off the previous key's text
        // as its own.
        out.Empty();
        key->GetFieldString(kUnderlyingVolatility, out);
        return !out.IsEmpty() && !IsDashes(out);
    };
    CString volatility;
    if (!read(underlying, volatility) && !read(contract, volatility)) return text;
    const std::vector<double> params{std::atof(volatility.GetString())};
    CString computed;
    const double value = contract->GetOptFieldString(fid, params, underlying, computed, 0);
    if (value == kMissingValue || value == QV_MISSING_DBL || IsDashes(computed)) return text;
    // With two decimals a gamma of 0.0123 would shrink to 0.01, so it gets four.
    text.Format(fid == FID_OPT_GAMMA ? "%.4f" : "%.2f", value);
    return text;
}

// Writes one side's column to both m_arrBoth and the side's own array, so a change of m_nMode
// needs no recalculation. The label entries are not touched.
void COptCallPutContractWnd::UpdateValues(BOOL callSide) {
    CStockKey* key = callSide ? m_pCallKey : m_pPutKey;
    CStringArray& own = callSide ? m_arrCall : m_arrPut;
    if (m_arrBoth.GetSize() < 3 * kRows || own.GetSize() < 2 * kRows || !key) return;
    const int bothColumn = callSide ? 0 : 2;
    CString rows[kRows];
    for (int r = 0; r < 7; ++r) rows[r] = FormatOptionValue(kRowSpecs[r].field, callSide);
    // The last price less the theoretical value.
    CString price;
    key->GetFieldString(FID_PRICE, price);
    rows[7] = "--";
    if (!IsDashes(price) && !IsDashes(rows[6]) && !price.IsEmpty()) {
        const double p = std::atof(price.GetString());
        // Taken from the rounded text, so the difference agrees with the theoretical value on
        // screen: price 12.5 and theory 10.237, shown as 10.24, give 2.26.
        const double theory = std::atof(rows[6].GetString());
        if (p != kMissingValue && theory != kMissingValue) rows[7].Format("%.2f", p - theory);
    }
    key->GetFieldString(FID_OPT_INNER_VALUE, rows[8]);
    key->GetFieldString(FID_OPT_TIME_VALUE, rows[9]);
    for (int r = 8; r < kRows; ++r)
        if (rows[r].IsEmpty()) rows[r] = "--";
    for (int r = 0; r < kRows; ++r) {
        m_arrBoth[bothColumn * kRows + r] = rows[r];
        own[kRows + r] = rows[r];
    }
}

void COptCallPutContractWnd::UpdateCallValues() { UpdateValues(TRUE); }
void COptCallPutContractWnd::UpdatePutValues() { UpdateValues(FALSE); }

LRESULT COptCallPutContractWnd::OnQuoteNotify(WPARAM kind, LPARAM data) {
    // For this kind, data points to a 16-bit code. Codes 14 and 15 recompute both sides without
    // passing the notification on to the keys; other codes are ignored.
    if (kind == 11) {
        const auto* code = reinterpret_cast<const uint16_t*>(data);
        if (!code || (*code != 14 && *code != 15)) return 0;
        if (m_pCallKey) UpdateCallValues();
        if (m_pPutKey) UpdatePutValues();
        Repaint();
        return 0;
    }
    // The underlyings follow their quotes so that the next values are priced
    // against them; only the contracts' own quotes recompute and repaint.
    for (const CString& spot : {m_strCallSpot, m_strPutSpot})
        if (!spot.IsEmpty())
            if (CStockKey* s = m_pool.GetPoolStockKey(spot.GetString())) s->OnVDSDataNotify(kind, data);
    if (m_pCallKey && m_pCallKey->OnVDSDataNotify(kind, data)) {
        UpdateCallValues();
        Repaint();
    }
    if (m_pPutKey && m_pPutKey != m_pCallKey && m_pPutKey->OnVDSDataNotify(kind, data)) {
        UpdatePutValues();
        Repaint();
    }
    return 0;
}

LRESULT COptCallPutContractWnd::OnRefresh(WPARAM, LPARAM) {
    // Collects the ids of both sides into one comma-separated request, such as "A,B". Each key is
    // then refreshed before its values are recomputed.
    CString ids;
    for (CStockKey* key : {m_pCallKey, m_pPutKey}) {
        if (!key) continue;
        const CString id = key->GetID();
        if (id.IsEmpty()) continue;
        if (!ids.IsEmpty()) ids += ",";
        ids += id;
    }
    if (ids.IsEmpty()) return 0;
    m_pool.UpdateStocksData(1, ids.GetString());
    if (m_pCallKey) {
        m_pCallKey->UpdateQuote();
        UpdateCallValues();
    }
    if (m_pPutKey) {
        m_pPutKey->UpdateQuote();
        UpdatePutValues();
    }
    Repaint();
    return 0;
}

CString COptCallPutContractWnd::GetValueText(BOOL callSide, int row) const {
    // A row out of range gives an empty text, unlike a row without a value, which holds dashes.
    if (row < 0 || row >= kRows) return CString();
    const CStringArray& own = callSide ? m_arrCall : m_arrPut;
    return own.GetSize() >= 2 * kRows ? own[kRows + row] : CString();
}

CString COptCallPutContractWnd::GetLabelText(int row) const {
    return row >= 0 && row < kRows && m_arrCall.GetSize() > row ? m_arrCall[row] : CString();
}

// Picks the array by m_nMode: 1 both sides, 2 calls, 3 puts. Other modes give no texts, and
// DrawContent then paints the background alone.
std::vector<CString> COptCallPutContractWnd::GetGridTexts(int* rows, int* columns) const {
    // The arrays hold the grid column by column; the painter reads row order.
    const CStringArray* source = m_nMode == 1 ? &m_arrBoth : m_nMode == 2 ? &m_arrCall : m_nMode == 3 ? &m_arrPut
                                                                                                       : nullptr;
    const int cols = m_nMode == 1 ? 3 : 2;
    if (rows) *rows = source ? kRows : 0;
    if (columns) *columns = source ? cols : 0;
    std::vector<CString> out;
    if (!source) return out;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Example in mode 1: row 2, column 1 is read from kRows + 2 and lands at 3 * 2 + 1 = 7
            // in the result.
            const INT_PTR i = c * kRows + r;
            out.push_back(i < source->GetSize() ? (*source)[i] : CString());
        }
    return out;
}

// Copies the descriptions of the given fonts, so the caller keeps its own font objects. Without a
// value font the label font serves both. A CFont must let go of its old handle before
// CreateFontIndirect can attach a new one, hence the DeleteObject calls.
BOOL COptCallPutContractWnd::SetFonts(CFont* label, CFont* value) {
    if (!label) return FALSE;
    LOGFONT lf{};
    if (m_fontA.DeleteObject() && label->GetLogFont(&lf)) m_fontA.CreateFontIndirect(&lf);
    if (!m_fontB.DeleteObject()) return FALSE;
    CFont* source = value ? value : label;
    LOGFONT lv{};
    if (!source->GetLogFont(&lv)) return FALSE;
    return m_fontB.CreateFontIndirect(&lv);
}

void COptCallPutContractWnd::Draw(CDC* dc) {
    if (dc) DrawContent(dc);
}

void COptCallPutContractWnd::DrawContent(CDC* dc) {
    if (!dc || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    CColorSet* scheme = GetColorSetOfWnd(this);
    dc->FillSolidRect(&client, scheme ? scheme->GetColor(20) : RGB(0, 0, 0));
    m_colours.clear();
    // Sized for the three-column grid and cut to rows * columns further down, so a single side
    // uses 2 * kRows of them.
    if (scheme) m_colours.assign(3 * kRows, scheme->GetColor(21));
    int rows = 0, columns = 0;
    std::vector<CString> texts = GetGridTexts(&rows, &columns);
    if (texts.empty()) return;
    m_cellFonts.clear();
    if (columns == 3) m_cellFonts = {&m_fontB, &m_fontA, &m_fontB};
    else m_cellFonts = {&m_fontA, &m_fontB};
    m_table.SetGrid(rows, columns);
    m_table.SetDefaultFonts(&m_fontA, &m_fontB);
    m_table.SetCellFonts(m_cellFonts, TRUE);
    std::vector<COLORREF> colours(m_colours.begin(), m_colours.begin() + std::min<size_t>(m_colours.size(),
                                                                                              static_cast<size_t>(rows * columns)));
    m_table.SetCellColors(colours, FALSE);
    m_table.SetCellFormats({}, FALSE);
    m_table.SetCellTexts(texts);
    m_table.Draw(dc, client);
}

void COptCallPutContractWnd::OnPaint() {
    // Constructed before the empty check, because it validates the paint region; returning without
    // it would bring WM_PAINT back again and again.
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(&paint) || !bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height())) {
        DrawContent(&paint);
        return;
    }
    CBitmap* old = mem.SelectObject(&bitmap);
    DrawContent(&mem);
    paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    // bitmap is destroyed before mem, and GDI does not delete a bitmap that is still selected into
    // a DC, so the old one goes back first.
    mem.SelectObject(old);
}
