// The strategy analysis model and its two panes.
#include "trade/strategy/strategyanalysis.h"
#include "resources/strings.h"

#include "common/base/appwnd.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlogmgr.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvtrade/stockmgr.h"
#include "dizi/qvspinbox.h"
#include "win32/dlgtemplate.h"
#include "trade/strategy/strategyplchart.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

using Item = OptionCalcEng::COptionCalcEng::Item;

constexpr UINT IDS_BUY = 37143;
constexpr UINT IDS_SELL = 37144;
// Base of a run: the constructor of the statistics pane adds the row number, so the ids of the ten
// captions must stay consecutive.
constexpr UINT IDS_STAT_LABEL0 = 37339;     // rows 0-9 of column 0
constexpr UINT IDS_RATIO_NONE = 37351;
constexpr UINT IDS_KIND0 = 37353;           // value kinds 0-5
constexpr UINT IDS_TOTAL = 37360;
constexpr UINT IDS_LEG_TEMPLATE = 37361;
constexpr UINT IDS_DELTA_RATIO = 37371;
constexpr UINT IDS_ALL = 37372;
constexpr UINT IDS_STEP_RANGE = 39000;

// The text of a control of a pane's dialog template (the nth of that id),
// in the edition's template; `fallback` when the template lacks it.
CString TemplateText(UINT dialog, int id, int nth, const char* fallback) {
    // nth counts down only on items whose id matches, since the id test comes first in the
    // condition. With id -1 and nth 1 the first such item takes nth to 0 and the second is
    // returned. A missing template and a search that finds too few items both end in the fallback.
    DlgTemplateEx t;
    if (AfxFindDialogTemplate(dialog, t))
        for (const DlgItemTemplateEx& item : t.items)
            if (item.id == id && nth-- == 0)
                return CString(item.text.c_str());
    return CString(fallback);
}

// The pane's font: the dialog font at 12 pixels.
void MakePaneFont(CFont& font) {
    // A font already made is kept, so measuring and painting code can call this every time without
    // creating another GDI object.
    if (font.GetSafeHandle())
        return;
    LOGFONT lf{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    // A negative height asks for the height of the characters, not of the cell, so row heights are
    // measured from the selected font and not derived from 12.
    lf.lfHeight = -12;
    font.CreateFontIndirect(&lf);
}

// The step edit: 0.5 to 20 in steps of 0.5, one decimal.
class CStepSpinBox : public CQVSpinBox {
public:
    // Counted in tenths, as Create sets one decimal: 5 is 0.5, and the range 5 to 200 given there
    // is 0.5 to 20.0.
    int GetStep() const override { return 5; }
};

constexpr UINT kStatTemplate = 346;
constexpr UINT kAnalysisTemplate = 347;

// The format must hold exactly one conversion for a double. The result is cut at 63 characters.
CString Fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// Days from a date (yyyymmdd) to another, by the civil calendar.
long DayNumber(int yyyymmdd) {
    // Only differences between two results matter. 20240229 gives 739250 and 20240301 gives
    // 739251, one day apart over the leap day. The date is not checked, so the caller passes a
    // real one.
    int y = yyyymmdd / 10000, m = yyyymmdd / 100 % 100, d = yyyymmdd % 100;
    // Years are counted from 1 March, so January and February belong to the year before and a leap
    // day falls at the very end of its year.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Day of that shifted year, from 0. The 153 over 5 pattern yields the 31 and 30 day months: 1
    // March gives 0 and 1 April gives 31.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

// The index options' last trading day: the third Wednesday of the month.
int ThirdWednesday(int year, int month) {
    const long first = DayNumber(year * 10000 + month * 100 + 1);
    // Day number 0 (1 March of year 0) is a Wednesday.
    const int weekdayFromWed = static_cast<int>(((first % 7) + 7) % 7);
    // March 2024 starts on day 739251, remainder 2, a Friday: the first Wednesday is 1 + 5 = 6 and
    // the result 20240320. The outer remainder matters when the month starts on a Wednesday, where
    // 7 - 0 would otherwise give the 8th. The third Wednesday lies between the 15th and the 21st,
    // so the addition cannot leave the month.
    const int firstWed = 1 + (7 - weekdayFromWed) % 7;
    return year * 10000 + month * 100 + firstWed + 14;
}

// Uses local time, so the day count changes at the machine's own midnight. The form is the
// yyyymmdd that DayNumber takes.
int Today() {
    const time_t now = time(nullptr);
    tm t{};
    localtime_r(&now, &t);
    return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

// A quote value of a symbol through the stock manager's pool; `fn` reads the key.
template <typename Fn>
void WithPooledKey(const char* id, Fn fn) {
    CStockMgr2* mgr = StockMgr();
    // fn runs exactly once on either path, with null when there is no manager, no symbol or no
    // place in the pool, so each fn has to test the key before using it.
    if (!mgr || !id || !*id || !mgr->AddPoolStockKey(id)) {
        fn(nullptr);
        return;
    }
    // The key is borrowed for the length of this call. The pool entry is given back right after,
    // so fn must copy out what it needs and not keep the pointer.
    fn(mgr->GetPoolStockKey(id));
    mgr->DelPoolStockKey(id);
}

// Gives 0 when no price can be read, which Recalculate takes as a sign to try another source. The
// key itself is ignored: pooling the symbol just holds it in the pool during the read, and the
// price is asked for even when pooling failed.
double PriceNow(const char* id, CString* text = nullptr) {
    VTPrice price;
    double value = 0;
    WithPooledKey(id, [&](CStockKey*) {
        if (StockMgr() && StockMgr()->GetPriceNow(id, &price, text)) value = price.ToDouble();
    });
    return value;
}

} // namespace

// COLORREF values, with blue in the high byte and red in the low one. The index into this table is
// also the index into m_colorUse.
const COLORREF CStrategyLegModel::kPalette[kPaletteSize] = {
    0x01F101, 0xEFAD00, 0xA96EF0, 0x39628C, 0xBF8CBC, 0x50A600, 0xFF0000, 0xFF00FF, 0x6D9CC6, 0x912D66,
    0x3FC68D, 0xB46A00, 0x661FC8, 0x1C9DF9, 0xFB31C1, 0x205E00, 0x9CC600, 0xB4B4F8, 0x1770EC, 0x5D009E,
    0xEF837B, 0xF7D98C, 0x8C00EC, 0x42CBE8, 0xA567CA, 0x3E99B0, 0x999047, 0x5141D0, 0x244C75, 0xF37D39};

CStrategyLegModel::CStrategyLegModel() = default;

// Picks the least used colour, the first of them on a tie, so legs get different colours until the
// palette is used up. RemoveLeg leaves the counts as they are, so the colour of a removed leg
// comes round again after the less used ones.
COLORREF CStrategyLegModel::TakeColor() {
    int best = 0;
    for (int i = 0; i < kPaletteSize; ++i)
        if (m_colorUse[i] < m_colorUse[best]) best = i;
    ++m_colorUse[best];
    return kPalette[best];
}

// m_legs and m_items run in parallel: the same index means the same leg in both, and the engine
// reads m_items as a plain array. The order stays the caller's and must outlive the leg, as its
// address identifies the leg and its fields are read later.
void CStrategyLegModel::AddLeg(COrder* order, const Item& item) {
    Leg leg;
    leg.order = order;
    leg.series = std::make_unique<CStrategySeries>(1, TakeColor());
    m_legs.push_back(std::move(leg));
    m_items.push_back(item);
}

BOOL CStrategyLegModel::RemoveLeg(int index) {
    if (index < 0 || index >= GetLegCount()) return FALSE;
    // Both arrays lose the same index, or the legs behind it would be calculated with a
    // neighbour's item. The leg takes its series with it; the order is not deleted.
    m_legs.erase(m_legs.begin() + index);
    m_items.erase(m_items.begin() + index);
    return TRUE;
}

// Compares addresses, not symbols, so two orders on one contract are two separate legs. Gives -1
// when the order is not a leg.
int CStrategyLegModel::FindLeg(const COrder* order) const {
    for (int i = 0; i < GetLegCount(); ++i)
        if (m_legs[static_cast<size_t>(i)].order == order) return i;
    return -1;
}

int CStrategyLegModel::SmallestRemainDays() const {
    // Without legs the answer is 0, as the loop would otherwise leave INT_MAX. Legs with 12 and 40
    // days left give 12, the last day on which all of them still exist.
    if (m_items.empty()) return 0;
    int days = INT_MAX;
    for (const Item& it : m_items) days = std::min(days, it.remainDays);
    return days;
}

// Clears results and keeps the legs, their items and the user's choices. Calculate appends points
// to the series, so a run without this step would put the new points behind the old ones.
void CStrategyLegModel::Reset() {
    m_total.RemoveAll();
    for (Leg& leg : m_legs) leg.series->RemoveAll();
    m_dMinPL = m_dMaxPL = 0;
    std::fill(std::begin(m_dMinGreek), std::end(m_dMinGreek), 0.0);
    std::fill(std::begin(m_dMaxGreek), std::end(m_dMaxGreek), 0.0);
    m_dFirstPrice = m_dLastPrice = 0;
    std::fill(std::begin(m_dStat), std::end(m_dStat), 0.0);
    m_breakEvens.clear();
}

// Choices 0 and 1 both give the total; from 2 on they name legs, so 3 is the second leg. A choice
// beyond the legs falls back to the total, and the result is not null. The series stays the
// model's.
CStrategySeries* CStrategyLegModel::GetChosenSeries() {
    if (m_nSeriesChoice >= 2 && m_nSeriesChoice - 2 < GetLegCount())
        return m_legs[static_cast<size_t>(m_nSeriesChoice - 2)].series.get();
    return &m_total;
}

// Kinds 1 to 5 are the Greeks at index kind - 1, any other kind is the profit or loss. The larger
// distance from zero counts, so a range from -300 to 120 gives 300. After Reset it is 0, which a
// caller must test before dividing by it.
double CStrategyLegModel::GetScale(int kind) const {
    if (kind >= 1 && kind <= 5) return std::max(std::fabs(m_dMinGreek[kind - 1]), std::fabs(m_dMaxGreek[kind - 1]));
    return std::max(std::fabs(m_dMinPL), std::fabs(m_dMaxPL));
}

// Runs the engine and spreads its flat arrays over the series of the legs and the total. Returns
// the index of the price point closest to S, or -1 without legs or without usable profit values.
// Without legs the output arguments are left untouched, so callers set them beforehand.
int CStrategyLegModel::Calculate(const OptionCalcEng::COptionCalcEng& eng, double S, double vol, double vol2,
                                 double step, int days, double greekAtS[5], double* deltaPlus,
                                 double* deltaMinus) {
    Reset();
    if (m_items.empty()) return -1;
    using Eng = OptionCalcEng::COptionCalcEng;
    Eng::PLSeries* plRaw = nullptr;
    Eng::GreekSeries* grRaw = nullptr;
    double first = 0, last = 0;
    std::unique_ptr<Eng::StatData> stat(eng.CalcStrategyStat(GetLegCount(), m_items.data(), S, vol, vol2, step,
                                                             m_nPriceStep, &first, &last, m_bCalcGreeks, days,
                                                             &plRaw, &grRaw));
    // The engine hands both series back as raw pointers, and from here they are freed on every
    // path out of the method. Either may be null.
    std::unique_ptr<Eng::PLSeries> pl(plRaw);
    std::unique_ptr<Eng::GreekSeries> gr(grRaw);
    m_dFirstPrice = first;
    m_dLastPrice = last;
    const int legs = GetLegCount();
    // The engine's rows are the legs in order, then one more for the total, so row number legs
    // maps to m_total.
    auto seriesAt = [&](int s) -> CStrategySeries& {
        return s < legs ? *m_legs[static_cast<size_t>(s)].series : m_total;
    };
    int closest = -1;
    // The values lie row after row, n to a row. Two legs and three points need nine values: 0 to 2
    // for the first leg, 3 to 5 for the second, 6 to 8 for the total. A shorter array is refused
    // as a whole, so the indexing below stays inside it.
    if (pl && pl->count > 0 && pl->values.size() >= static_cast<size_t>(pl->count) * (legs + 1)) {
        const int n = pl->count;
        bool firstValue = true;
        for (int s = 0; s <= legs; ++s) {
            CStrategySeries& series = seriesAt(s);
            for (int i = 0; i < n; ++i) {
                const double v = pl->values[static_cast<size_t>(s) * n + i];
                // The first value starts both limits. Starting from 0 would stretch the range to
                // zero even when all the values lie on one side of it.
                if (firstValue) {
                    m_dMinPL = m_dMaxPL = v;
                    firstValue = false;
                } else {
                    m_dMinPL = std::min(m_dMinPL, v);
                    m_dMaxPL = std::max(m_dMaxPL, v);
                }
                auto p = std::make_unique<CStrategyPoint>();
                p->index = i;
                // The price follows from the index: with a first price of 17000 and a step of 50,
                // point 3 is at 17150. Fractions are dropped.
                p->price = static_cast<int>(i * m_nPriceStep + first);
                p->value = v;
                series.m_points.push_back(std::move(p));
            }
        }
        // S is rounded to a whole price first. With S at 17123.4 and points at 17100 and 17150 the
        // distances are 23 and 27, so 17100 is taken; on a tie the lower point stays.
        const int target = static_cast<int>(S + 0.5);
        int bestDistance = INT_MAX;
        for (int i = 0; i < n; ++i) {
            const int d = std::abs(m_total.m_points[static_cast<size_t>(i)]->price - target);
            if (d < bestDistance) {
                bestDistance = d;
                closest = i;
            }
        }
    }
    double plus = 0, minus = 0;
    // A closest index of 0 or more also means that pl exists and every series has its n points.
    // The equal count then lets each Greek value go to the point of the same index.
    if (gr && closest >= 0 && gr->count == pl->count) {
        const int n = gr->count;
        for (int g = 0; g < 5; ++g) {
            // A Greek whose array is too short is passed over: its limits stay 0 from Reset and
            // the caller's entry keeps its value.
            if (gr->values[g].size() < static_cast<size_t>(n) * (legs + 1)) continue;
            bool firstValue = true;
            for (int s = 0; s <= legs; ++s) {
                CStrategySeries& series = seriesAt(s);
                for (int i = 0; i < n; ++i) {
                    const double v = gr->values[g][static_cast<size_t>(s) * n + i];
                    if (firstValue) {
                        m_dMinGreek[g] = m_dMaxGreek[g] = v;
                        firstValue = false;
                    } else {
                        m_dMinGreek[g] = std::min(m_dMinGreek[g], v);
                        m_dMaxGreek[g] = std::max(m_dMaxGreek[g], v);
                    }
                    series.m_points[static_cast<size_t>(i)]->greek[g] = v;
                }
                // Written once per row, and the total is the last row, so the caller is left with
                // the Greek of the whole strategy.
                if (greekAtS) greekAtS[g] = gr->values[g][static_cast<size_t>(s) * n + closest];
                if (g == 0 && s < legs) {
                    const Item& it = m_items[static_cast<size_t>(s)];
                    // it.month holds the chain's value, as StrategyItemFromOrder sets it. With 50,
                    // two lots and a delta of 0.4 the leg adds 40 to the plus side; with one lot
                    // at -0.3 it adds 15 to the minus side. The total row is left out, since it
                    // would count each leg twice.
                    const double a = static_cast<double>(it.month) * it.volume * gr->values[g][static_cast<size_t>(s) * n + closest];
                    if (a > 0) plus += a;
                    else minus += -a;
                }
            }
        }
    }
    if (deltaPlus) *deltaPlus = plus;
    if (deltaMinus) *deltaMinus = minus;
    // Without statistics the zeros and the empty break-even list from Reset stay.
    if (stat) {
        std::copy(std::begin(stat->stat), std::end(stat->stat), m_dStat);
        m_breakEvens = stat->breakEvens;
    }
    return closest;
}

// Translates an order into the engine's input. Gives FALSE when the contract is in neither its
// chain nor known by its details, and leaves the caller's item untouched then, since nothing is
// written before that test.
BOOL StrategyItemFromOrder(const COrder& order, Item* item) {
    if (!item) return FALSE;
    const bool futures = order.DealType == VT_DEAL_FUTURE;
    CFutOptSymbolArray& chains = futures ? CStockMgr2::arrFutures : CStockMgr2::arrOption;
    // StockID comes first and ID stands in when it is empty. The methods of the analysis pane
    // resolve an order in the same way, so a leg's price and its name refer to the same contract.
    const CString id = order.StockID.IsEmpty() ? order.ID : order.StockID;
    CSymbolInfoFutOpt* info = nullptr;
    CStrikeMonth* chain = chains.GetStrikeMonth(id, &info);
    if (!chain || !info) return FALSE;
    *item = Item{};
    item->kind = futures ? 1 : 2;
    item->buy = order.BS == VT_BS_BUY ? 1 : 0;
    // A market order carries no price of its own to calculate with, so the current quote takes its
    // place, or 0 when there is none.
    item->price = order.PT == VT_PT_MARKET ? PriceNow(info->id) : order.Price.ToDouble();
    // The order's volume is wider than the item's int. Clamping keeps a huge one from wrapping
    // round to a negative number of lots.
    item->volume = static_cast<int>(std::clamp<std::int64_t>(order.Vol, 0, INT_MAX));
    if (!futures) {
        item->call = info->call ? 1 : 0;
        item->strike = static_cast<int>(CStockMgr2::Str2Dbl(info->strike) + std::numeric_limits<double>::min());
    }
    int days = QV_MISSING;
    WithPooledKey(info->id, [&](CStockKey* key) {
        if (key) days = key->GetField(FID_DAYS_LEFT);
    });
    // When the quote gives no days, they are counted to the third Wednesday of the contract month.
    // On 15 March 2024 a March 2024 contract has 20240320 - 20240315 = 5 days left.
    if (days == QV_MISSING && info->year > 0 && info->month > 0)
        days = static_cast<int>(DayNumber(ThirdWednesday(info->year, info->month)) - DayNumber(Today()));
    // A contract past its day counts as 0 days, and so does one whose days stay unknown.
    item->remainDays = days == QV_MISSING ? 0 : std::max(0, days);
    // The chain's own value, the same for every contract of the chain.
    item->month = chain->value != 0 ? chain->value : 1;
    if (!futures && StockMgr()) item->dps = StockMgr()->GetOptionDPS(chain->product, info->year, info->month);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Statistics pane

CStrategyStatDlg::CStrategyStatDlg(CWnd*) {
    for (int r = 0; r < kRows; ++r) m_cells[r][0] = CStrUtil::LoadResourceString(IDS_STAT_LABEL0 + r);
    // Column 2 holds the captions of the values that Recalculate puts in column 3: the five Greeks
    // in rows 0 to 4, whose ids follow that of the profit or loss, and the delta ratio in row 6.
    for (int r = 0; r < 5; ++r) m_cells[r][2] = CStrUtil::LoadResourceString(37354 + r);
    m_cells[6][2] = CStrUtil::LoadResourceString(IDS_DELTA_RATIO);
}

CStrategyStatDlg::~CStrategyStatDlg() {
    // The windows go while this class's part of the object still exists. Once this destructor has
    // ended, WindowProc would no longer be the override below.
    if (m_tips.GetSafeHwnd()) m_tips.DestroyWindow();
    if (m_hWnd) DestroyWindow();
}

// A failure after CreateEx leaves the pane's window in place, and the destructor removes it.
BOOL CStrategyStatDlg::Create(CWnd* parent, const RECT& rect) {
    if (!CreateEx(0, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW)), "",
                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, kChildId))
        return FALSE;
    // The step line: the template's caption, the step edit with its arrows,
    // "%" and the recalculate button.
    MakePaneFont(m_font);
    const CRect none(0, 0, 0, 0);
    m_pStepEdit = std::make_unique<CStepSpinBox>();
    if (!m_lblStep.Create(TemplateText(kStatTemplate, -1, 0, ""), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, none,
                          this) ||
        // Made in its place, so that its arrows sit beside it.
        !m_pStepEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT,
                             StepEditRect(), this, kStepEditId) ||
        !m_lblPercent.Create(TemplateText(kStatTemplate, -1, 1, "%"), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE,
                             none, this) ||
        !m_btnRecalc.Create(TemplateText(kStatTemplate, static_cast<int>(kRecalcId), 0, ""),
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, none, this, kRecalcId))
        return FALSE;
    // The zero rectangles given above are replaced by LayoutControls, which measures in this same
    // font.
    for (CWnd* w : {static_cast<CWnd*>(&m_lblStep), static_cast<CWnd*>(m_pStepEdit.get()),
                    static_cast<CWnd*>(&m_lblPercent), static_cast<CWnd*>(&m_btnRecalc)})
        w->SetFont(&m_font);
    m_pStepEdit->SetDP(1);
    m_pStepEdit->SetRange(5, 200);
    m_pStepEdit->EnsureArrows();
    // Puts the step held so far into the new edit. SetStep raises m_bSettingStep around the
    // change, so the notification is not taken for typing.
    SetStep(m_dStep);
    // The list's info tips: one tool per cell, with text only while cut.
    if (m_tips.Create(this)) {
        m_tips.SetMaxTipWidth(400);
        // Each cell gets a tool with empty text under its own id; UpdateCellTip finds it again by
        // that id to move it or give it a text.
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                const CRect cell = CellRect(r, c);
                m_tips.AddTool(this, "", &cell, CellTipId(r, c));
            }
        m_tips.Activate(TRUE);
    }
    LayoutControls();
    return TRUE;
}

// As Draw places the cells: equal columns one pixel in from the left.
CRect CStrategyStatDlg::CellRect(int row, int col) {
    if (!m_hWnd) return CRect();
    CRect client;
    GetClientRect(&client);
    const int rowH = RowHeight();
    // The formula has to stay equal to the one in Draw, or the tips would sit over the wrong
    // cells. The lower limit of 1 keeps the columns from turning negative in a very narrow pane.
    const int colW = std::max(1, (client.Width() - 2) / kCols);
    return CRect(client.left + 1 + col * colW, row * rowH, client.left + 1 + (col + 1) * colW, (row + 1) * rowH);
}

void CStrategyStatDlg::UpdateCellTip(int row, int col) {
    if (!m_tips.GetSafeHwnd()) return;
    const CRect cell = CellRect(row, col);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    // The 6 is the inset of 3 pixels that Draw leaves on either side, so a cell 100 wide shows
    // text of up to 94 pixels uncut.
    const bool cut = dc.GetTextExtent(m_cells[row][col]).cx > cell.Width() - 6;
    dc.SelectObject(old);
    m_tips.SetToolRect(this, CellTipId(row, col), &cell);
    m_tips.UpdateTipText(cut ? m_cells[row][col].GetString() : "", this, CellTipId(row, col));
}

// Measured from the font and not stored, so it can be asked before the controls are made. Draw has
// the same height for its rows, which is what keeps the tips and the step line in place.
int CStrategyStatDlg::RowHeight() {
    CClientDC dc(this);
    MakePaneFont(m_font);
    CFont* old = dc.SelectObject(&m_font);
    const int height = dc.GetTextExtent("99999").cy + 4;
    dc.SelectObject(old);
    return height;
}

// Below the ten rows, one control high: the caption, then the edit.
CRect CStrategyStatDlg::StepEditRect() {
    CClientDC dc(this);
    MakePaneFont(m_font);
    CFont* old = dc.SelectObject(&m_font);
    const CSize caption = dc.GetTextExtent(TemplateText(kStatTemplate, -1, 0, ""));
    const CSize digits = dc.GetTextExtent("20.0");
    dc.SelectObject(old);
    // Starts 2 pixels below the last row. The width below is taken from "20.0", the longest text
    // the permitted range gives at one decimal.
    const int top = kRows * RowHeight() + 2;
    const int left = 3 + caption.cx + 6;
    // The arrows take the edit's right end.
    const int arrows = std::max(::GetSystemMetrics(SM_CXVSCROLL), 12);
    return CRect(left, top, left + digits.cx + 12 + arrows, top + digits.cy + 8);
}

void CStrategyStatDlg::LayoutControls() {
    // Creating the pane window already sends WM_SIZE, at a time when the step edit does not exist
    // yet.
    if (!m_hWnd || !m_pStepEdit || !m_pStepEdit->GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    const CSize caption = dc.GetTextExtent(TemplateText(kStatTemplate, -1, 0, ""));
    const CSize percent = dc.GetTextExtent("%");
    CString button;
    m_btnRecalc.GetWindowText(button);
    const CSize buttonText = dc.GetTextExtent(button);
    dc.SelectObject(old);
    // The edit and its arrows keep the place they were made in.
    const CRect edit = StepEditRect();
    const int top = edit.top;
    const int height = edit.Height();
    m_lblStep.MoveWindow(3, top, caption.cx + 2, height);
    int x = edit.right + 4;
    m_lblPercent.MoveWindow(x, top, percent.cx + 4, height);
    const int buttonWidth = buttonText.cx + 20;
    // The button keeps 3 pixels from the right edge but gives way to the percent sign. In a pane
    // 300 wide a 60 wide button starts at 237; if the sign needs up to 250, it starts there and
    // runs over the edge.
    m_btnRecalc.MoveWindow(std::max(x + percent.cx + 10, static_cast<int>(client.right) - 3 - buttonWidth), top - 1,
                           buttonWidth, height + 2);
}

// Without a window the answer is a fixed 2.0, whatever has been stored.
double CStrategyStatDlg::GetStep() const { return m_hWnd ? m_dStep : 2.0; }

// The value is not checked here. m_strStep keeps the shown text, which OnStepTextChanged puts back
// when it turns down an entry.
void CStrategyStatDlg::SetStep(double value) {
    m_dStep = value;
    m_strStep = Fmt("%.1f", value);
    if (m_pStepEdit && m_pStepEdit->GetSafeHwnd()) {
        // Shown as set; the caret at the end of the text.
        m_bSettingStep = true;
        m_pStepEdit->SetWindowText(m_strStep);
        m_pStepEdit->SetSel(m_strStep.GetLength(), m_strStep.GetLength());
        m_bSettingStep = false;
    }
    if (m_hWnd) Invalidate();
}

// Returns the text the edit should show and takes its value as the step. "1.25" has two decimals,
// so the former text comes back and the step is unchanged. "25" becomes "20"; "0", an empty text
// and letters read as 0 and become "0.5". "1." is kept as typed, so a decimal can still follow.
CString CStrategyStatDlg::OnStepTextChanged(const CString& text) {
    const std::string t = text.str();
    const size_t dot = t.rfind('.');
    if (dot != std::string::npos && t.size() - dot - 1 > 1) return m_strStep;   // put back
    const double v = std::strtod(t.c_str(), nullptr);
    CString kept = text;
    if (v <= 0) kept = Fmt("%.1f", 0.5);
    else if (v > 20) kept = "20";
    m_strStep = kept;
    m_dStep = std::strtod(kept.str().c_str(), nullptr);
    if (m_hWnd) Invalidate();
    return kept;
}

void CStrategyStatDlg::OnRecalc() {
    // Only the high word of wParam is set, to 1, which the analysis pane reads as a request to
    // recalculate. Posting lets the click finish before the work and its repaints begin.
    if (m_pAnalysis && m_pAnalysis->GetSafeHwnd()) m_pAnalysis->PostMessage(kMsgStrategyAnalysis, 0x10000, 0);
}

CString CStrategyStatDlg::GetCell(int row, int col) const {
    return row >= 0 && row < kRows && col >= 0 && col < kCols ? m_cells[row][col] : CString();
}

void CStrategyStatDlg::SetCell(int row, int col, const CString& text) {
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
    // Every calculation sets every cell again: one that keeps its text keeps
    // its tip and needs no measuring or repaint.
    if (m_cells[row][col] == text) return;
    m_cells[row][col] = text;
    UpdateCellTip(row, col);
    if (m_hWnd) Invalidate();
}

void CStrategyStatDlg::Draw(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    // Covers the entire pane, since WindowProc reports the background as erased without painting
    // it. The controls are clipped out by WS_CLIPCHILDREN.
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    LOGFONT lf{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfHeight = -12;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    const int rowH = dc->GetTextExtent("99999").cy + 4;
    const int colW = std::max(1, (client.Width() - 2) / kCols);
    CPen grid(PS_SOLID, 1, RGB(0xC2, 0xC2, 0xC2));
    CPen* oldPen = dc->SelectObject(&grid);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            CRect cell(client.left + 1 + c * colW, r * rowH, client.left + 1 + (c + 1) * colW, (r + 1) * rowH);
            // Even columns hold captions, set left and coloured; odd columns hold values, set
            // right and black.
            dc->SetTextColor(c % 2 ? RGB(0, 0, 0) : RGB(0x6E, 0x15, 0x00));
            CRect text = cell;
            text.DeflateRect(3, 0);
            dc->DrawText(m_cells[r][c], &text,
                         (c % 2 ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
            dc->MoveTo(cell.left, cell.bottom - 1);
            dc->LineTo(cell.right, cell.bottom - 1);
            dc->MoveTo(cell.right - 1, cell.top);
            dc->LineTo(cell.right - 1, cell.bottom);
        }
    }
    // The former pen and font go back in before the local ones are destroyed, as a GDI object must
    // not be deleted while a device context has it selected.
    dc->SelectObject(oldPen);
    dc->SelectObject(old);
}

LRESULT CStrategyStatDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) {
        // The cells widen and narrow with the pane, so after the controls each tip's rectangle and
        // its cut test are done anew.
        LayoutControls();
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) UpdateCellTip(r, c);
    }
    if (message == WM_DESTROY && m_tips.GetSafeHwnd()) m_tips.DestroyWindow();
    if (m_tips.GetSafeHwnd() && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        // The tip control does not watch the mouse by itself here, so each mouse message is
        // rebuilt as a MSG and passed on to it; normal handling then goes on.
        MSG msg{m_hWnd, message, wParam, lParam, 0, {}};
        m_tips.RelayEvent(&msg);
    }
    if (message == WM_COMMAND) {
        const UINT id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        if (id == kRecalcId && code == BN_CLICKED) {
            OnRecalc();
            return 0;
        }
        if (id == kStepEditId && code == EN_CHANGE && !m_bSettingStep && m_pStepEdit) {
            // The typed step is checked at once; a corrected text replaces it.
            CString typed;
            m_pStepEdit->GetWindowText(typed);
            const CString kept = OnStepTextChanged(typed);
            if (kept != typed) {
                // Writing the corrected text raises EN_CHANGE again. The flag keeps that from
                // running through the check a second time.
                m_bSettingStep = true;
                m_pStepEdit->SetWindowText(kept);
                m_pStepEdit->SetSel(kept.GetLength(), kept.GetLength());
                m_bSettingStep = false;
            }
            return 0;
        }
    }
    if (message == WM_CTLCOLORSTATIC) {
        // The captions over the pane's own background.
        ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
    }
    // Draw fills the whole area, so erasing first would just add flicker.
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
        CPaintDC dc(this);
        Draw(&dc);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Analysis pane

CStrategyAnalysisDlg::CStrategyAnalysisDlg(CWnd*)
    : m_pChart(std::make_unique<CStrategyPLChart>()), m_pList(std::make_unique<CStrategyValueList>()) {
    // The chart reads legs and results directly from this pane's model, so after a change it needs
    // no copy, just a repaint.
    m_pChart->SetModel(&m_model);
}

CStrategyAnalysisDlg::~CStrategyAnalysisDlg() {
    if (m_pChart && m_pChart->GetSafeHwnd()) m_pChart->DestroyWindow();
    if (m_hWnd) DestroyWindow();
}

BOOL CStrategyAnalysisDlg::Create(CWnd* parent, const RECT& rect) {
    if (!CreateEx(0, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW)), "",
                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, kChildId))
        return FALSE;
    // The bar comes first because it measures m_nBarHeight, on which the top of the chart depends.
    if (!CreateBar()) return FALSE;
    CRect client;
    GetClientRect(&client);
    client.top += m_nBarHeight + m_nTabHeight;
    if (!m_pChart->Create(this, client)) return FALSE;
    Layout();
    // Ends in Recalculate, so the tab, the enabled controls and the shown values agree from the
    // start.
    SelectTab(0);
    return TRUE;
}

// Makes the controls without places, which Layout gives them. The 200 in the combo boxes is the
// height with the list dropped down, not that of the closed box.
BOOL CStrategyAnalysisDlg::CreateBar() {
    MakePaneFont(m_barFont);
    const CRect none(0, 0, 0, 0);
    if (!m_lblDays.Create(TemplateText(kAnalysisTemplate, static_cast<int>(kDaysLabelId), 0, ""),
                          WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, none, this, kDaysLabelId) ||
        !m_sliderDays.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_NOTICKS, none, this, kDaysSliderId) ||
        !m_editDays.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER | ES_RIGHT, none,
                           this, kDaysEditId) ||
        !m_cbKind.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 0, 200), this,
                         kValueKindId) ||
        !m_cbSeries.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 0, 200), this,
                           kSeriesId))
        return FALSE;
    for (CWnd* w : {static_cast<CWnd*>(&m_lblDays), static_cast<CWnd*>(&m_sliderDays), static_cast<CWnd*>(&m_editDays),
                    static_cast<CWnd*>(&m_cbKind), static_cast<CWnd*>(&m_cbSeries)})
        w->SetFont(&m_barFont);
    // The six value kinds: profit or loss and the five Greeks.
    for (UINT id = 37353; id <= 37358; ++id)
        m_cbKind.AddString(CStrUtil::LoadResourceString(id));
    m_cbKind.SetCurSel(0);
    // There are no days to choose until a leg is added; AfterLegsChanged sets the real range.
    m_sliderDays.SetRange(0, 0);
    m_sliderDays.SetPos(0);
    SetDaysText(0);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_barFont);
    m_nBarHeight = dc.GetTextExtent("99999").cy + 12;
    dc.SelectObject(old);
    return TRUE;
}

void CStrategyAnalysisDlg::Layout() {
    // Until the chart window exists there is nothing to arrange, and WM_SIZE already comes while
    // the pane itself is being created.
    if (!m_hWnd || !m_pChart->GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    if (m_cbSeries.GetSafeHwnd()) {
        // The bar: days caption, slider and edit on the left, the value
        // kind and the series after them.
        CClientDC dc(this);
        CFont* old = dc.SelectObject(&m_barFont);
        CString caption;
        m_lblDays.GetWindowText(caption);
        const CSize text = dc.GetTextExtent(caption);
        const CSize digits = dc.GetTextExtent("0000");
        int kindWidth = 0;
        // The widest of the six captions sets the width of the box, so none is cut, whatever the
        // language.
        for (UINT id = 37353; id <= 37358; ++id)
            kindWidth = std::max<int>(kindWidth, dc.GetTextExtent(CStrUtil::LoadResourceString(id)).cx);
        dc.SelectObject(old);
        const int h = m_nBarHeight - 4;
        int x = client.left + 4;
        m_lblDays.MoveWindow(x, 2, text.cx + 2, h);
        x += text.cx + 6;
        m_sliderDays.MoveWindow(x, 2, 120, h);
        x += 124;
        m_editDays.MoveWindow(x, 2, digits.cx + 10, h);
        x += digits.cx + 16;
        m_cbKind.MoveWindow(x, 2, kindWidth + 34, 200);
        x += kindWidth + 40;
        // The series box takes what is left of the bar, from 120 to 220 pixels. With 296 left it
        // gets 220; with 96 left it gets 120 and reaches past the edge.
        m_cbSeries.MoveWindow(x, 2, std::clamp(static_cast<int>(client.right) - 4 - x, 120, 220), 200);
    }
    client.top += m_nBarHeight + m_nTabHeight;
    m_pChart->MoveWindow(&client);
}

void CStrategyAnalysisDlg::SetDaysText(int days) {
    if (!m_editDays.GetSafeHwnd()) return;
    CString text;
    text.Format("%d", days);
    // Setting the text raises EN_CHANGE. The flag makes OnDaysEdit ignore it, which would
    // otherwise start another calculation.
    m_bSettingDays = true;
    m_editDays.SetWindowText(text);
    m_bSettingDays = false;
}

void CStrategyAnalysisDlg::EnableDaysControls() {
    // The days can be changed in the list tab and, in the chart tab, while the profit or loss is
    // shown. A Greek chosen for the chart disables them there until the kind or the tab changes.
    const BOOL enable = m_nTab == 1 || m_model.m_nValueKind == 0;
    for (CWnd* w : {static_cast<CWnd*>(&m_lblDays), static_cast<CWnd*>(&m_sliderDays), static_cast<CWnd*>(&m_editDays)})
        if (w->GetSafeHwnd()) w->EnableWindow(enable);
}

void CStrategyAnalysisDlg::OnDaysSlider() {
    if (m_model.GetLegCount() == 0) return;
    const int days = m_sliderDays.GetPos();
    SetDaysText(days);
    m_model.m_nDays = days;
    // The prices stay the same when just the days change, so the list is refilled without a
    // rebuild and keeps its scroll position.
    Recalculate(TRUE, FALSE);
}

void CStrategyAnalysisDlg::OnDaysEdit() {
    if (m_bSettingDays || m_model.GetLegCount() == 0) return;
    CString text;
    m_editDays.GetWindowText(text);
    if (text.IsEmpty()) return;   // being typed
    const int days = std::atoi(text.GetString());
    // With at most 30 days, typing 45 puts the model's days back into the edit, and nothing is
    // recalculated.
    if (days > m_sliderDays.GetRangeMax()) {
        // Beyond the range: the model's days come back.
        SetDaysText(m_model.m_nDays);
        m_editDays.SetSel(-1, -1);
        return;
    }
    m_sliderDays.SetPos(days);
    m_model.m_nDays = days;
    Recalculate(TRUE, FALSE);
}

// Takes user changes from the bar's controls. A box without a selection reports -1, which both
// setters turn down.
void CStrategyAnalysisDlg::OnBarCommand(UINT id, UINT code) {
    if (id == kDaysEditId && code == EN_CHANGE) OnDaysEdit();
    else if (id == kValueKindId && code == CBN_SELCHANGE) SetValueKind(m_cbKind.GetCurSel());
    else if (id == kSeriesId && code == CBN_SELCHANGE) SetSeriesChoice(m_cbSeries.GetCurSel());
}

void CStrategyAnalysisDlg::ScrollList(int rows) {
    // The last row may be scrolled up to the top. With an empty list the limit is 0 and not -1,
    // which keeps the bounds of the clamp in order.
    const int last = std::max(0, m_pList->GetItemCount() - 1);
    m_nFirstRow = std::clamp(m_nFirstRow + rows, 0, last);
    if (m_hWnd) Invalidate();
}

// Counts whole rows. With 318 pixels under the header and rows of 18 it gives 17. If there is any
// room at all it gives at least 1, and 0 without a window or without room, which callers treat as
// unknown.
int CStrategyAnalysisDlg::VisibleValueRows() {
    if (!m_hWnd) return 0;
    MakePaneFont(m_font);
    CClientDC dc(this);
    CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
    const int h = dc.GetTextExtent("99999").cy;
    if (old) dc.SelectObject(old);
    CRect client;
    GetClientRect(&client);
    const int rowH = h + 4;
    const int area = client.Height() - (m_nBarHeight + m_nTabHeight + 2 * (h + 2));
    return rowH > 0 && area > 0 ? std::max(1, area / rowH) : 0;
}

// Scrolls no further than needed. With first row 5, ten rows visible and row 20 selected, the
// first row becomes 11, which puts row 20 at the bottom.
void CStrategyAnalysisDlg::ShowSelectedRow() {
    const int sel = m_pList->GetSelected();
    if (sel < 0) return;
    const int visible = VisibleValueRows();
    if (sel < m_nFirstRow) m_nFirstRow = sel;
    else if (visible > 0 && sel >= m_nFirstRow + visible) m_nFirstRow = sel - visible + 1;
}

BOOL CStrategyAnalysisDlg::MoveValueSelection(UINT key) {
    const int count = m_pList->GetItemCount();
    if (count <= 0) return FALSE;
    // Without a selection the keys start from the first row in view, and Up or Down then selects
    // that very row instead of stepping away from it.
    const int sel = m_pList->GetSelected() >= 0 ? m_pList->GetSelected() : m_nFirstRow;
    // One row less than fits, so a row from the former page stays in view.
    const int page = std::max(1, VisibleValueRows() - 1);
    int row = sel;
    switch (key) {
    case VK_UP: row = m_pList->GetSelected() >= 0 ? sel - 1 : sel; break;
    case VK_DOWN: row = m_pList->GetSelected() >= 0 ? sel + 1 : sel; break;
    case VK_PRIOR: row = sel - page; break;
    case VK_NEXT: row = sel + page; break;
    case VK_HOME: row = 0; break;
    case VK_END: row = count - 1; break;
    default: return FALSE;
    }
    // A step past either end stays on the end row and still returns TRUE, so the key counts as
    // used. Keys not listed above return FALSE and get their default handling.
    m_pList->Select(std::clamp(row, 0, count - 1));
    ShowSelectedRow();
    if (m_hWnd) Invalidate();
    return TRUE;
}

int CStrategyAnalysisDlg::ValueRowAt(CPoint point) {
    if (m_nTab != 1 || !m_hWnd) return -1;
    MakePaneFont(m_font);
    CClientDC dc(this);
    CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
    const int h = dc.GetTextExtent("99999").cy;
    if (old) dc.SelectObject(old);
    // As the list is drawn: the bar, the tabs, the two-row header, then rows.
    const int top = m_nBarHeight + m_nTabHeight + 2 * (h + 2), rowH = h + 4;
    // With rows starting at 82, a height of 18 and first row 4, a click at 120 gives 4 + 38 / 18 =
    // row 6. The bar, the tabs and the header give -1, and so does the space below the last row.
    if (point.y < top || rowH <= 0) return -1;
    const int row = m_nFirstRow + (point.y - top) / rowH;
    return row < m_pList->GetItemCount() ? row : -1;
}

void CStrategyAnalysisDlg::Draw(CDC* dc, const CRect& client) {
    constexpr COLORREF kBack = 0xFFF5E1, kText = 0x6E1500, kLine = 0xC2C2C2;
    MakePaneFont(m_font);
    dc->FillSolidRect(&client, kBack);
    CFont* oldFont = dc->SelectObject(&m_font);
    dc->SetBkMode(TRANSPARENT);
    const int h = dc->GetTextExtent("99999").cy;
    CPen line(PS_SOLID, 1, kLine);
    CPen* oldPen = dc->SelectObject(&line);
    // Tab strip.
    int x = client.left + 2;
    // Each tab is its caption plus 16 pixels, starting at 2 and with a gap of 2. WM_LBUTTONDOWN
    // repeats this arithmetic to find the clicked tab, so the two must be changed together.
    for (int t = 0; t < 2; ++t) {
        const CString caption = CStrUtil::LoadResourceString(t == 0 ? 37349 : 37350);
        const int w = dc->GetTextExtent(caption).cx + 16;
        CRect tab(x, client.top + m_nBarHeight + 2, x + w, client.top + m_nBarHeight + m_nTabHeight);
        dc->FillSolidRect(&tab, t == m_nTab ? RGB(255, 255, 255) : RGB(0xE6, 0xE6, 0xE6));
        dc->Draw3dRect(&tab, kLine, kLine);
        dc->SetTextColor(kText);
        dc->DrawText(caption, &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        x += w + 2;
    }
    // In the other tab the chart's child window covers this area and paints itself.
    if (m_nTab == 1) {
        // The value list: price, profit or loss and the five Greeks.
        CRect area(client.left, client.top + m_nBarHeight + m_nTabHeight, client.right, client.bottom);
        dc->FillSolidRect(&area, RGB(255, 255, 255));
        const int cols = CStrategyValueList::kColumns;
        const int colW = std::max(1, area.Width() / cols);
        const int headH = 2 * (h + 2);
        CRect head(area.left, area.top, area.right, area.top + headH);
        // The two-row header: the Greeks' caption over columns 2 to the last.
        m_headerTheme.SetHeaderHeight(headH);
        m_headerTheme.ApplyTradeColors();
        int widths[CStrategyValueList::kColumns];
        CString captions[CStrategyValueList::kColumns];
        UINT aligns[CStrategyValueList::kColumns];
        for (int c = 0; c < cols; ++c) {
            widths[c] = colW;
            captions[c] = CStrategyValueList::ColumnCaption(c);
            aligns[c] = DT_RIGHT;
        }
        m_headerTheme.DrawHeader(dc, head, widths, cols, captions, aligns, CStrUtil::LoadResourceString(37362));
        for (int c = 0; c < cols; ++c) {
            dc->MoveTo(area.left + (c + 1) * colW - 1, head.bottom);
            dc->LineTo(area.left + (c + 1) * colW - 1, area.bottom);
        }
        const int rowH = h + 4;
        int y = head.bottom;
        // Starts at the scrolled row and stops at the bottom edge, so a long list costs no more
        // than what is in view.
        for (int r = m_nFirstRow; r < m_pList->GetItemCount() && y < area.bottom; ++r, y += rowH) {
            if (r == m_pList->GetSelected()) {
                CRect sel(area.left, y, area.right, y + rowH);
                dc->FillSolidRect(&sel, RGB(0xCC, 0xE8, 0xFF));
            }
            // The sign is read from the shown text, so a value that is displayed as zero stays
            // black even if it is slightly off zero.
            const double value = std::strtod(m_pList->GetItemText(r, 1).str().c_str(), nullptr);
            for (int c = 0; c < cols; ++c) {
                CRect cell(area.left + c * colW + 4, y, area.left + (c + 1) * colW - 4, y + rowH);
                dc->SetTextColor(c == 1 ? (value > 0 ? RGB(0xE0, 0, 0) : value < 0 ? RGB(0, 0x99, 0) : RGB(0, 0, 0))
                                        : RGB(0, 0, 0));
                dc->DrawText(m_pList->GetItemText(r, c), &cell, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            }
            dc->MoveTo(area.left, y + rowH - 1);
            dc->LineTo(area.right, y + rowH - 1);
        }
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldFont);
}

LRESULT CStrategyAnalysisDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) Layout();
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        Draw(&dc, client);
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        const CPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (at.y >= m_nBarHeight && at.y < m_nBarHeight + m_nTabHeight) {
            CClientDC dc(this);
            CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
            const int w0 = dc.GetTextExtent(CStrUtil::LoadResourceString(37349)).cx + 16;
            const int w1 = dc.GetTextExtent(CStrUtil::LoadResourceString(37350)).cx + 16;
            if (old) dc.SelectObject(old);
            // As the tabs are drawn: the gap between them and the strip
            // beyond the second one are no tab.
            if (at.x >= 2 && at.x < 2 + w0) SelectTab(0);
            else if (at.x >= 4 + w0 && at.x < 4 + w0 + w1) SelectTab(1);
            return 0;
        }
        // A click on a row of the value list selects it (its price is kept);
        // the list then takes the keys.
        if (const int row = ValueRowAt(at); row >= 0) {
            m_pList->Select(row);
            // Without the focus the arrow and page keys would not reach this pane.
            SetFocus();
            Invalidate();
            return 0;
        }
    }
    // Asks the dialog manager to leave the arrow keys to the list; it would otherwise use them to
    // move the focus between controls.
    if (message == WM_GETDLGCODE && m_nTab == 1) return DLGC_WANTARROWS;
    if (message == WM_KEYDOWN && m_nTab == 1 && MoveValueSelection(static_cast<UINT>(wParam))) return 0;
    if (message == WM_COMMAND) {
        OnBarCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    }
    // The handle in lParam tells the slider's messages from those of other scroll bars.
    if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == m_sliderDays.GetSafeHwnd()) {
        OnDaysSlider();
        return 0;
    }
    if (message == WM_CTLCOLORSTATIC) {
        ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
    }
    if (message == WM_MOUSEWHEEL && m_nTab == 1) {
        // Three rows per wheel message, whatever the size of the turn.
        ScrollList(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -3 : 3);
        return 0;
    }
    if (message == kMsgStrategyAnalysis) {
        // Two requests share this message. Below 0x10000 wParam picks a series, 0 the total and n
        // the leg n - 1, and lParam is its new colour; a number beyond the legs is ignored. A high
        // word of 1 asks for a recalculation.
        if (wParam < 0x10000) {
            const int which = LOWORD(wParam);
            CStrategySeries* series = which == 0 ? &m_model.m_total
                                      : which - 1 < m_model.GetLegCount()
                                          ? m_model.GetLeg(which - 1).series.get()
                                          : nullptr;
            if (series) series->m_crColor = static_cast<COLORREF>(lParam);
            if (m_nTab == 0 && m_pChart->GetSafeHwnd()) m_pChart->Invalidate();
        } else if (HIWORD(wParam) == 1) {
            Recalculate(TRUE, FALSE);
        }
        return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Joins the side and the contract's name through a resource format that takes the two strings in
// that order. A contract not found in its chain, or one without a name, goes by the order's ID.
// The result is cut at 255 characters.
CString CStrategyAnalysisDlg::LegSideName(const COrder* order) {
    if (!order) return CString();
    CString name;
    CSymbolInfoFutOpt* info = nullptr;
    const CString id = order->StockID.IsEmpty() ? order->ID : order->StockID;
    CFutOptSymbolArray& chains = order->DealType == VT_DEAL_FUTURE ? CStockMgr2::arrFutures : CStockMgr2::arrOption;
    if (chains.GetStrikeMonth(id, &info) && info && !info->name.IsEmpty()) name = info->name;
    else name = order->ID.IsEmpty() ? id : order->ID;
    const CString side = CStrUtil::LoadResourceString(order->BS == VT_BS_BUY ? IDS_BUY : IDS_SELL);
    char buf[256];
    std::snprintf(buf, sizeof buf, CStrUtil::LoadResourceString(IDS_LEG_TEMPLATE).str().c_str(), side.str().c_str(), name.str().c_str());
    return buf;
}

int CStrategyAnalysisDlg::FindLeg(const COrder* order) const {
    // The choices list the legs after the all-series and total entries.
    return m_model.FindLeg(order);
}

// Gives 1 when the leg was added and 0 for a null order or an unknown contract, in which case
// nothing has changed yet.
int CStrategyAnalysisDlg::AddLeg(COrder* order) {
    if (!order) return 0;
    Item item{};
    if (!StrategyItemFromOrder(*order, &item)) return 0;
    // Hover stays off while the points are thrown away and made anew; AfterLegsChanged turns it
    // back on at its end.
    m_pChart->EnableHover(FALSE);
    m_model.AddLeg(order, item);
    AfterLegsChanged();
    return 1;
}

// Gives 0 when the order is not a leg. It must be called before the order is destroyed, since the
// remaining steps read the orders of all legs still in the model.
int CStrategyAnalysisDlg::RemoveLeg(COrder* order) {
    const int index = FindLeg(order);
    if (index < 0) return 0;
    m_pChart->EnableHover(FALSE);
    m_model.RemoveLeg(index);
    AfterLegsChanged();
    return 1;
}

// Replaces the item in place, so the leg keeps its position, colour and series. An order whose
// contract is not found leaves the former item standing. The days and the series choice start
// over, as after any change of legs.
void CStrategyAnalysisDlg::UpdateLeg(COrder* order) {
    const int index = FindLeg(order);
    if (index < 0) return;
    Item item{};
    if (!StrategyItemFromOrder(*order, &item)) return;
    m_pChart->EnableHover(FALSE);
    *m_model.GetItem(index) = item;
    AfterLegsChanged();
}

void CStrategyAnalysisDlg::UpdateLegPrice(COrder* order) {
    const int index = FindLeg(order);
    if (index < 0) return;
    // Changes just the input. The results and the display follow at the next Recalculate.
    m_model.GetItem(index)->price = order->PT == VT_PT_MARKET
                                        ? PriceNow(order->StockID.IsEmpty() ? order->ID : order->StockID)
                                        : order->Price.ToDouble();
}

void CStrategyAnalysisDlg::OnSymbolQuote(const char* symbol) {
    if (!symbol) return;
    for (int i = 0; i < m_model.GetLegCount(); ++i) {
        const COrder* order = m_model.GetLeg(i).order;
        // Legs with a price of their own do not follow the quote. Here too the new price waits for
        // the next Recalculate.
        if (order && order->PT == VT_PT_MARKET && (order->StockID == symbol || order->ID == symbol))
            m_model.GetItem(i)->price = PriceNow(symbol);
    }
}

// Every change of legs ends here: it rebuilds the series entries, starts the days over,
// recalculates and allows hovering again.
void CStrategyAnalysisDlg::AfterLegsChanged() {
    m_seriesTexts.clear();
    if (m_model.GetLegCount() > 0) {
        // The position in this list is the series choice: 0 all, 1 the total, then the legs from
        // 2, the same numbering that GetChosenSeries undoes.
        m_seriesTexts.push_back(CStrUtil::LoadResourceString(IDS_ALL));
        m_seriesTexts.push_back(CStrUtil::LoadResourceString(IDS_TOTAL));
        for (int i = 0; i < m_model.GetLegCount(); ++i) m_seriesTexts.push_back(LegSideName(m_model.GetLeg(i).order));
    }
    // The series box is filled anew and starts on its first entry, so a
    // choice never names another leg after the legs changed.
    m_model.m_nSeriesChoice = 0;
    if (m_cbSeries.GetSafeHwnd()) {
        // The series: all and the total (data 0), then one per leg (its order).
        m_cbSeries.ResetContent();
        for (size_t i = 0; i < m_seriesTexts.size(); ++i) {
            const int at = m_cbSeries.AddString(m_seriesTexts[i]);
            m_cbSeries.SetItemData(at, i < 2 ? 0 : reinterpret_cast<DWORD_PTR>(m_model.GetLeg(static_cast<int>(i) - 2).order));
        }
        if (!m_seriesTexts.empty()) m_cbSeries.SetCurSel(0);
    }
    // The leg that expires first limits the days for the whole strategy, and the choice starts at
    // that limit.
    m_nDaysMax = m_model.SmallestRemainDays();
    m_model.m_nDays = m_nDaysMax;
    if (m_sliderDays.GetSafeHwnd()) {
        m_sliderDays.SetRange(1, m_nDaysMax, TRUE);
        m_sliderDays.SetPos(m_nDaysMax);
    }
    SetDaysText(m_nDaysMax);
    Recalculate(TRUE, TRUE);
    m_pChart->EnableHover(TRUE);
}

void CStrategyAnalysisDlg::SetDays(int days) {
    if (m_model.GetLegCount() == 0) return;
    // With a limit of 12, 0 to 12 are accepted and 13 changes nothing.
    if (days > m_nDaysMax || days < 0) return;   // the edit keeps the model's days
    m_model.m_nDays = days;
    if (m_sliderDays.GetSafeHwnd()) m_sliderDays.SetPos(days);
    SetDaysText(days);
    Recalculate(TRUE, FALSE);
}

void CStrategyAnalysisDlg::SetSeriesChoice(int choice) {
    // Without legs the list of texts is empty, yet choice 0 is still accepted thanks to the lower
    // limit of 1.
    if (choice < 0 || choice >= std::max<int>(1, static_cast<int>(m_seriesTexts.size()))) return;
    m_model.m_nSeriesChoice = choice;
    if (m_cbSeries.GetSafeHwnd() && m_cbSeries.GetCurSel() != choice && choice < m_cbSeries.GetCount())
        m_cbSeries.SetCurSel(choice);
    if (m_nTab == 0) {
        if (m_pChart->GetSafeHwnd()) m_pChart->Invalidate();
    } else {
        // The price rows are the same for every series, so new values are enough and the selection
        // can stay.
        m_pList->Fill(m_model, FALSE);
        ShowSelectedRow();
        if (m_hWnd) Invalidate();
    }
}

void CStrategyAnalysisDlg::SetValueKind(int kind) {
    if (kind < 0 || kind > 5) return;
    m_model.m_nValueKind = kind;
    // In the list tab the box is held at the profit or loss, so a new kind is just remembered
    // there and SelectTab shows it on return to the chart.
    if (m_cbKind.GetSafeHwnd() && m_nTab == 0 && m_cbKind.GetCurSel() != kind) m_cbKind.SetCurSel(kind);
    EnableDaysControls();
    if (m_pChart->GetSafeHwnd()) m_pChart->Invalidate();
}

void CStrategyAnalysisDlg::SelectTab(int tab) {
    // Any number other than 1 means the chart.
    m_nTab = tab == 1 ? 1 : 0;
    if (m_pChart->GetSafeHwnd()) m_pChart->ShowWindow(m_nTab == 0 ? SW_SHOW : SW_HIDE);
    // The chart shows the remembered value kind; the list shows every value
    // at once, so the kind is fixed to the profit or loss there.
    if (m_cbKind.GetSafeHwnd()) {
        m_cbKind.SetCurSel(m_nTab == 0 ? m_model.m_nValueKind : 0);
        m_cbKind.EnableWindow(m_nTab == 0);
    }
    EnableDaysControls();
    if (m_hWnd) Invalidate();
    // Recalculate fills the list just while its tab is chosen, so m_nTab has to be set before this
    // call.
    Recalculate(TRUE, TRUE);
}

void CStrategyAnalysisDlg::FillStatList(double S, const CString& priceText) {
    if (!m_pStatDlg || !m_pStatDlg->GetSafeHwnd()) return;
    const double* st = m_model.m_dStat;
    // The engine's statistics do not follow the row order: st[0] goes to row 0, st[1] to row 2,
    // st[2] to row 4 and st[3] to st[6] to rows 5 to 8.
    m_pStatDlg->SetCell(0, 1, Fmt("%.2f", st[0]));
    m_pStatDlg->SetCell(1, 1, priceText.IsEmpty() && S > 0 ? Fmt("%.2f", S) : priceText);
    m_pStatDlg->SetCell(2, 1, Fmt("%.2f", st[1]));
    CString be;
    for (size_t i = 0; i < m_model.m_breakEvens.size(); ++i) {
        if (i) be += ",";
        be += Fmt("%.2f", m_model.m_breakEvens[i]);
    }
    m_pStatDlg->SetCell(3, 1, be);
    // Held as a fraction: 0.4567 is shown as 45.67%.
    m_pStatDlg->SetCell(4, 1, Fmt("%.2f%%", st[2] * 100));
    for (int r = 5; r <= 8; ++r) m_pStatDlg->SetCell(r, 1, Fmt("%.0f", st[r - 2]));
    // Row 5 over row 7 without the sign: 6000 against -2000 shows 3.00. A divisor of 0, as after
    // Reset, shows a text instead.
    m_pStatDlg->SetCell(9, 1, st[5] == 0 ? CStrUtil::LoadResourceString(IDS_RATIO_NONE) : Fmt("%.2f", std::fabs(st[3] / st[5])));
}

// Checks the step, clears the old results, finds price, volatility and rate, calculates, then
// refreshes the visible tab. With redraw FALSE the statistics in column 1 and the tabs are not
// refreshed.
void CStrategyAnalysisDlg::Recalculate(BOOL redraw, BOOL rebuildList) {
    const double step = m_pStatDlg ? m_pStatDlg->GetStep() : 2.0;
    if (step <= 0 || step > 20) {
        char buf[256];
        std::snprintf(buf, sizeof buf, CStrUtil::LoadResourceString(IDS_STEP_RANGE).str().c_str(), 0, 20);
        m_strLastMessage = buf;
        ShowMessageStr(this, buf);
        // Goes back to the step of the last calculation. This return comes before Reset, so the
        // results on show stay as they were.
        if (m_pStatDlg) m_pStatDlg->SetStep(m_dLastStep);
        return;
    }
    m_strLastMessage.Empty();
    m_model.Reset();
    // The points have just been deleted, so the chart is told before anything else can paint.
    m_pChart->OnDataCleared();
    // The reference quote gives the underlying's price (shown in the
    // statistics with or without legs) and volatility; where the quote layer
    // does not list it, the option chain's underlying gives the price and the
    // legs' contracts the volatility.
    const char* ref = m_model.m_strReference;
    CString priceText;
    double S = PriceNow(ref, &priceText);
    if (S <= 0) {
        CStrikeMonth* chain = CStockMgr2::arrOption.LookupFromTargetID(ref);
        if (chain) S = PriceNow(chain->underlying, &priceText);
    }
    if (m_model.GetLegCount() > 0) {
        double vol = 0, rate = 0;
        auto readVol = [&](CStockKey* key) {
            if (!key) return;
            CString text;
            // Takes the first positive volatility and leaves it alone afterwards. The field is a
            // percentage: "18.5" becomes 0.185.
            if (vol <= 0 && key->GetFieldString(FID_UNDERLYING_VOL, text) && !text.IsEmpty())
                vol = std::atof(text.str().c_str()) / 100.0;
            if (rate <= 0) {
                const int r = key->GetField(FID_RATE);
                // The field counts ten-thousandths: 150 becomes a rate of 0.015.
                if (r != QV_MISSING && r > 0) rate = r / 10000.0;
            }
        };
        WithPooledKey(ref, readVol);
        // The legs are asked in order for whatever the reference did not give, and the loop ends
        // as soon as both values are found.
        for (int i = 0; i < m_model.GetLegCount() && (vol <= 0 || rate <= 0); ++i) {
            const COrder* o = m_model.GetLeg(i).order;
            if (o) WithPooledKey(o->StockID.IsEmpty() ? o->ID : o->StockID, readVol);
        }
        {
            // The volatility of each calculation, in the process log.
            static CQVLog own("CStrategyAnalysisDlg");
            CQVLog* log = CQvLogMgr::GetLog();
            (log ? *log : own).Write(QVLOG_INFO, "QV Vola2=%f", vol);
        }
        int days = m_model.m_nDays;
        // 0 days stands for no choice and takes the days of the leg that expires first.
        if (days == 0) days = m_model.SmallestRemainDays();
        if (days < 0) days = 0;
        m_eng.Set_RisklessR(rate);
        double greeks[5] = {};
        double plus = 0, minus = 0;
        const int at = m_model.Calculate(m_eng, S, vol, 0.0, step, days, greeks, &plus, &minus);
        m_dLastStep = step;
        // Without a closest point there are no Greeks to show, and column 3 keeps its texts.
        if (m_pStatDlg && at >= 0) {
            for (int g = 0; g < 5; ++g) m_pStatDlg->SetCell(g, 3, Fmt(g == 1 ? "%.4f" : "%.2f", greeks[g]));
            // The ratio needs both sides: 40 against 15 shows 2.67, while a strategy with deltas
            // on one side alone shows two dashes.
            m_pStatDlg->SetCell(6, 3, plus == 0 || minus == 0 ? CString("--") : Fmt("%.2f", plus / minus));
        }
    }
    if (!redraw) return;
    FillStatList(S, priceText);
    if (m_nTab == 1) {
        m_pList->Fill(m_model, rebuildList);
        if (rebuildList) {
            // The selected row, else the row at the underlying's price, shows near the top.
            int row = m_pList->GetSelected();
            for (int i = 0; row < 0 && i < m_pList->GetItemCount(); ++i)
                if (m_model.m_total.GetAt(i)->price >= static_cast<int>(S + 0.5)) row = i;
            // Leaves three rows above the chosen one: row 10 gives first row 7. When no row
            // qualifies, -1 - 3 is lifted to 0.
            m_nFirstRow = std::max(0, row - 3);
        }
        // The row of the remembered price is always in view.
        ShowSelectedRow();
        if (m_hWnd) Invalidate();
    } else if (m_pChart->GetSafeHwnd()) {
        m_pChart->Invalidate();
    }
    if (m_model.GetLegCount() == 0 && m_pStatDlg) {
        // Without legs the calculation above is skipped, so the Greeks and the ratio of the last
        // strategy have to be cleared here.
        for (int r : {0, 1, 2, 3, 4, 6}) m_pStatDlg->SetCell(r, 3, "0");
    }
}
