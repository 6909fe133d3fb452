// Activity cards: the small coloured pop-ups that an order or fill report of
// the user's own account shows at the edge of the screen, their three lines
// of text by report kind, their placement among the pop-ups already open and
// their buttons (details, close, close all).
#include "app/framemgr/framemgr.h"
#include "app/framemgr/popupnotice.h"

#include "app/mainframe/mainframe.h"
#include "app/mainframe/tradepaneswitch.h"
#include "trade/orderentry/tradepanemanager.h"
#include "app/managers/qvcmgr.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "info/usersettings.h"
#include "qvlog/qvlog.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"
#include "trade/connection/actreportnotify.h"
#include "trade/connection/tradesvcconfig.h"
#include "win32/icon.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <cstdlib>
#include <ctime>

namespace {

CQVLog& Log() {
    // A function-local static is built on the first call, so the log exists whenever a card first
    // needs it, whatever the start-up order of other globals.
    static CQVLog log("CFrameMgr");
    return log;
}

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

// Report flags.
constexpr int kFlagOrderReport = 0x01;
// The flags are bits that can be set together. The builders below test them in a fixed order and
// the first match wins, so moving a branch changes the text of reports that carry two flags.
constexpr int kFlagNewOrder = 0x02;
constexpr int kFlagFill = 0x04;
constexpr int kFlagCancel = 0x20;
constexpr int kFlagChange = 0x40;
constexpr int kFlagFailed = 0x80;
constexpr int kFlagSpread = 0x1000;
// Overseas price kinds named by the trade library's type text besides market.
constexpr int kPriceKindOverseas7 = 7;
constexpr int kPriceKindOverseas54 = 54;

// Card items.
enum : int { kItemDetails = 6701, kItemClose = 6702, kItemCloseAll = 6698 };
constexpr UINT kCardIcon = 4;
constexpr UINT kCloseIcon = 6545;
constexpr int kCardWidth = 282;

// Titles and words.
constexpr UINT kTitleOrder = 37235, kTitleFill = 37236, kTitleNotice = 37241, kTitleFailed = 37239;
constexpr UINT kStrDetails = 37238, kStrCloseAll = 37240, kStrTime = 37258;
constexpr UINT kStrSucceeded = 37168, kStrFailed = 37169;
constexpr UINT kStrNew = 37254, kStrCancel = 37250, kStrChange = 37251, kStrOrder = 37255;
constexpr UINT kStrFilled = 37256, kStrPartFilled = 37257;
constexpr UINT kStrCancelled = 37252, kStrCancelFailed = 37253;
constexpr UINT kStrMore = 37243, kStrLess = 37244;
constexpr UINT kStrLimit = 37245, kStrMarket = 37246, kStrFutMarket = 37229;
constexpr UINT kStrStockPriceUnit = 37247, kStrFutPriceUnit = 37248, kStrEmergingUnit = 37274;
constexpr UINT kStrLots = 41055, kStrShares = 37249;
constexpr UINT kStrFok = 37282, kStrIoc = 37283, kStrRod = 37279;
constexpr UINT kStrBuy = 37143, kStrSell = 37144, kStrNoSide = 37142, kStrMultiCurrency = 62976;
// Each format id stands for a resource string whose placeholders must agree in number, order and
// type with the arguments its caller passes to Fmt. Changing one side means changing the other.
constexpr UINT kFmtStock = 58104, kFmtStockCancel = 58105, kFmtStockChange = 58106;
constexpr UINT kFmtFut = 58107, kFmtFutCancel = 58108, kFmtFutChange = 58109, kFmtFutSpread = 58116;
constexpr UINT kFmtOverseasNew = 58111, kFmtOverseasRest = 58112, kFmtOverseasCancel = 58114,
               kFmtOverseasFill = 58117;
constexpr UINT kStrNoPrice = 59580;
constexpr UINT kFmtListMain = 37265, kFmtListNew = 37266, kFmtListFill = 37267, kFmtListChange = 37268;

// Turns raw units into trading units by integer division, so a remainder is dropped: 2500 units at
// 1000 per unit give 2. A unit of zero or less counts as 1, which avoids a division by zero and
// returns the raw quantity.
int Qty(std::int64_t units, const COrder& order) {
    const int unit = std::max(1, order.GetVolUnit());
    return static_cast<int>(units / unit);
}

// The arguments go through C varargs unchecked, so callers pass strings as GetString() pointers
// and quantities as the int from Qty. A 64-bit quantity passed directly would not match a %d.
CString Fmt(UINT id, ...) {
    CString format = Text(id), text;
    va_list args;
    va_start(args, id);
    text.FormatV(format, args);
    va_end(args);
    return text;
}

// The shortest exact text of the price ("612", "0.05").
CString PriceText(const COrder& order) { return order.Price.Text(-1).c_str(); }

// The order's own ID stands in when the symbol lookup fails or yields an empty name, so the card
// still names something.
CString InstrumentName(const COrder& order) {
    CString name;
    if (!GetSymbolName(g_pStockMgr, order.StockID, name) || name.IsEmpty()) name = order.ID;
    return name;
}

// The second name: the account the report belongs to.
CString SecondName(const COrder& order) {
    return order.AccountText2.IsEmpty() ? order.Account : order.AccountText2;
}

// The second name is joined with a space only when it is wanted and not empty, which avoids a
// trailing blank.
CString Names(const COrder& order, bool withSecond) {
    const CString first = InstrumentName(order), second = SecondName(order);
    if (!withSecond || second.IsEmpty()) return first;
    return first + " " + second;
}

CString ResultWord(const COrder& order) { return Text(order.OrderFlags & kFlagFailed ? kStrFailed : kStrSucceeded); }

// A status text carried by the report wins; the word composed by the caller is used only when that
// text is empty.
CString Status(const COrder& order, const CString& fallback) {
    return order.StatusText.IsEmpty() ? fallback : order.StatusText;
}

// Cancelled units no longer count as open. With Vol 10, CancelVol 3 and MatchVol 7 the order is
// fully filled, while MatchVol 6 still reads as partly filled.
bool FullyFilled(const COrder& order) { return order.MatchVol == order.Vol - order.CancelVol; }

CString SideWord(const COrder& order) {
    return Text(order.BS == 'B' ? kStrBuy : order.BS == 'S' ? kStrSell : kStrNoSide);
}

CString Currency(const COrder& order) {
    return order.Currency == "MUT" ? Text(kStrMultiCurrency) : order.Currency;
}

// The leading newline sets the details apart from the names above them, and the height measured
// later includes that blank line.
CString Line3(const CString& type, const CString& symbol, const CString& details) {
    CString line;
    line.Format("\n%s %s %s", type.GetString(), symbol.GetString(), details.GetString());
    return line;
}

// Stock orders (report kind 0, and kind 5 with `emerging`).
void StockContent(const COrder& order, bool emerging, CFrameMgr::CReportContent& out) {
    const int flags = order.OrderFlags;
    const bool failed = flags & kFlagFailed;
    const CString unit = emerging ? Text(kStrEmergingUnit) : Text(order.GetVolUnitType() ? kStrLots : kStrShares);
    CString price = PriceText(order), priceUnit = Text(kStrStockPriceUnit);
    // A zero price is not printed as a number here: a market order shows the market word, other
    // price types show nothing, and the price unit goes too. Emerging orders skip this step and
    // keep the number with its unit.
    if (!emerging && order.Price.IsZero()) {
        price = order.PT == VT_PT_MARKET ? Text(kStrMarket) : CString();
        priceUnit.Empty();
    }
    CString status, details;
    const CString result = ResultWord(order);
    // New order is tested first, then cancel, then fill. A fill that also carries the change flag
    // skips the fill branch and ends in the last one, as a change.
    if (flags & kFlagNewOrder) {
        status = Status(order, Text(kStrNew) + result);
        out.strNames = Names(order, false);
        details = Fmt(kFmtStock, Qty(order.Vol, order), unit.GetString(), price.GetString(), priceUnit.GetString());
    } else if (flags & kFlagCancel) {
        status = Status(order, Text(kStrCancel) + result);
        out.strNames = Names(order, true);
        // A failed cancel leaves the details empty, so no cancelled quantity is claimed.
        if (!failed) details = Fmt(kFmtStockCancel, Qty(order.CancelVol, order), unit.GetString());
    } else if ((flags & kFlagFill) && !(flags & kFlagChange)) {
        status = Status(order, Text(FullyFilled(order) ? kStrFilled : kStrPartFilled));
        out.strNames = Names(order, true);
        // The price is taken from PriceText again because the local price may already hold the
        // market word or be blank, and a fill reports the number.
        details = Fmt(kFmtStock, Qty(order.MatchVol, order), unit.GetString(), PriceText(order).GetString(),
                      Text(kStrStockPriceUnit).GetString());
    } else if (!(flags & kFlagChange)) {
        status = Status(order, Text(kStrOrder) + result);
        out.strNames = Names(order, !failed);
        details = Fmt(kFmtStock, Qty(order.Vol, order), unit.GetString(), price.GetString(), priceUnit.GetString());
    } else {
        status = Status(order, Text(kStrChange) + result);
        out.strNames = Names(order, true);
        // In a stock change the sign of NewVol carries the direction. With a unit of 1000, -3000
        // gives the "less" word and quantity 3, and 2000 gives the "more" word and 2.
        const std::int64_t change = order.NewVol;
        const bool less = !emerging && change < 0;
        // A successful change shows its details in both directions. A failed one shows them only
        // for a reduction of an order that is not emerging.
        if (!(failed && (emerging || !less)))
            details = Fmt(kFmtStockChange, Text(less ? kStrLess : kStrMore).GetString(),
                          Qty(less ? -change : change, order), unit.GetString(), Qty(order.Vol, order), unit.GetString());
    }
    out.strStatus = status;
    // The names get their leading newline here, once for all branches, so the branches above set
    // them bare.
    out.strNames = "\n" + out.strNames;
    out.strDetails = Line3(CTradeFormatUtil::FormatStockTypeString(order.TT), order.FormatSymbolString(1), details);
}

// Futures and options (report kinds 1, 2, 3 and 6).
void FuturesContent(const COrder& order, CFrameMgr::CReportContent& out) {
    const int flags = order.OrderFlags;
    const bool failed = flags & kFlagFailed;
    const bool spread = flags & kFlagSpread;
    CString price = PriceText(order), priceUnit = Text(kStrFutPriceUnit);
    // The market word replaces the price only if the price is zero. A market order that carries a
    // price keeps the number and its unit.
    if (order.PT == VT_PT_MARKET && order.Price.IsZero()) {
        price = Text(kStrFutMarket);
        priceUnit.Empty();
    }
    const CString result = ResultWord(order);
    CString details;
    // Unlike the stock builder, change is tested before fill here, and a report with the spread
    // flag matches neither the fill nor the plain order branch.
    if (flags & kFlagNewOrder) {
        out.strStatus = Status(order, Text(kStrNew) + result);
        out.strNames = Names(order, false);
        details = Fmt(kFmtFut, Qty(order.Vol, order), price.GetString(), priceUnit.GetString());
    } else if (flags & kFlagCancel) {
        out.strStatus = Status(order, Text(kStrCancel) + result);
        out.strNames = Names(order, true);
        // The quantity is left out when the cancel failed or when nothing was cancelled, so the
        // card does not show a cancel of 0.
        if (!failed && order.CancelVol != 0) details = Fmt(kFmtFutCancel, Qty(order.CancelVol, order));
    } else if (flags & kFlagChange) {
        out.strStatus = Status(order, Text(kStrChange) + result);
        out.strNames = Names(order, true);
        if (!failed) details = Fmt(kFmtFutChange, Qty(order.NewVol, order), Qty(order.Vol, order));
    } else if ((flags & kFlagFill) && !spread) {
        out.strStatus = Status(order, Text(FullyFilled(order) ? kStrFilled : kStrPartFilled));
        out.strNames = Names(order, true);
        details = Fmt(kFmtFut, Qty(order.MatchVol, order), PriceText(order).GetString(),
                      Text(kStrFutPriceUnit).GetString());
    } else if (!spread) {
        out.strStatus = Status(order, Text(kStrOrder) + result);
        out.strNames = Names(order, !failed);
        details = Fmt(kFmtFut, Qty(order.Vol, order), price.GetString(), priceUnit.GetString());
    } else {
        // Reached only with the spread flag set and none of new, cancel or change. It is worded as
        // a change, and its details start with the order's time condition instead of a quantity.
        out.strStatus = Status(order, Text(kStrChange) + result);
        out.strNames = Names(order, true);
        // A failed report drops the price and its unit but keeps the time condition word.
        if (failed) price.Empty(), priceUnit.Empty();
        const CString tif = Text(order.Cond == 'F' ? kStrFok : order.Cond == 'I' ? kStrIoc : order.Cond == 'R' ? kStrRod : 0);
        details = Fmt(kFmtFutSpread, tif.GetString(), price.GetString(), priceUnit.GetString());
    }
    // A two-leg order shows its combined id.
    const CString symbol = order.FormatSymbolString(order.IsTwoLeg() ? 1 : 0);
    out.strNames = "\n" + out.strNames;
    out.strDetails = Line3(CTradeFormatUtil::FormatFutOptTypeString(order.Offset), symbol, details);
}

// Overseas orders with a price kind of their own (builder A).
void OverseasContentA(const COrder& order, CFrameMgr::CReportContent& out) {
    const int flags = order.OrderFlags;
    const bool failed = flags & kFlagFailed;
    // The numeric price decides this, not the price kind, so an order whose price is shown as a
    // word can still count as unpriced below.
    const bool priced = !order.Price.IsZero();
    CString price = PriceText(order);
    // The price kinds whose word is the trade library's type text.
    if (order.PT == VT_PT_MARKET || order.PT == kPriceKindOverseas7 || order.PT == kPriceKindOverseas54)
        CTradeFormatUtil::FormatGTCType(order.PT, order.Cond, price);
    const CString currency = Currency(order), result = ResultWord(order);
    // Describes what is still open: Vol 10 with 2 cancelled and 3 filled gives 5. Without a price,
    // the no-price word takes the number's place and the currency is passed empty, so the format
    // still receives three arguments.
    auto rest = [&] {
        return priced ? Fmt(kFmtOverseasRest, Qty(order.Vol - order.CancelVol - order.MatchVol, order),
                            PriceText(order).GetString(), currency.GetString())
                      : Fmt(kFmtOverseasRest, Qty(order.Vol - order.CancelVol - order.MatchVol, order),
                            Text(kStrNoPrice).GetString(), "");
    };
    CString details;
    if (flags & kFlagNewOrder) {
        out.strStatus = Status(order, Text(kStrOrder) + result);
        out.strNames = Names(order, !failed);
        details = Fmt(kFmtOverseasNew, Qty(order.Vol, order), price.GetString(), currency.GetString());
    } else if (flags & kFlagCancel) {
        out.strStatus = Status(order, Text(kStrCancel) + result);
        out.strNames = Names(order, true);
        details = Fmt(kFmtOverseasCancel, Qty(order.Vol, order));
    } else if (flags & kFlagChange) {
        out.strStatus = Status(order, Text(kStrChange) + result);
        out.strNames = Names(order, true);
        details = rest();
    } else if (!(flags & kFlagFill)) {
        out.strStatus = Status(order, Text(kStrOrder) + result);
        out.strNames = Names(order, !failed);
        // A plain order with a price shows its full quantity and may show the price as a word.
        // Without one it uses the wording for the open remainder.
        details = priced ? Fmt(kFmtOverseasNew, Qty(order.Vol, order), price.GetString(), currency.GetString()) : rest();
    } else {
        out.strStatus = Status(order, Text(FullyFilled(order) ? kStrFilled : kStrPartFilled));
        out.strNames = Names(order, true);
        details = Fmt(kFmtOverseasFill, Qty(order.Vol, order), PriceText(order).GetString(), currency.GetString());
    }
    // Only the details start with a newline in this builder; the names are left as the branches
    // set them, unlike in the stock and futures builders.
    out.strDetails.Format("\n%s %s %s", SideWord(order).GetString(), order.FormatSymbolString(1).GetString(),
                          details.GetString());
}

// Overseas orders shown with their quantities (builder B).
void OverseasContentB(const COrder& order, CFrameMgr::CReportContent& out) {
    const int flags = order.OrderFlags;
    const bool failed = flags & kFlagFailed;
    CString price = PriceText(order), currency = Currency(order);
    // Here a market order shows the word whatever its price field holds, and the currency is
    // blanked because a word needs none.
    if (order.PT == VT_PT_MARKET) {
        price = Text(kStrFutMarket);
        currency.Empty();
    }
    const CString result = ResultWord(order);
    // Builds the line of ordered, cancelled and filled quantities. Cancels, changes and fills pass
    // an empty price and currency, because their second line carries what is particular to them.
    auto summary = [&](const CString& p, const CString& c) {
        return Fmt(kFmtListMain, Qty(order.Vol, order), p.GetString(), c.GetString(), Qty(order.CancelVol, order),
                   Qty(order.MatchVol, order));
    };
    CString main, second;
    if (flags & kFlagNewOrder) {
        out.strStatus = Status(order, Text(kStrNew) + result);
        out.strNames = Names(order, false);
        main = Fmt(kFmtListNew, Qty(order.Vol, order), price.GetString(), currency.GetString());
    } else if (flags & kFlagCancel) {
        out.strStatus = Status(order, Text(kStrCancel) + result);
        out.strNames = Names(order, true);
        main = summary("", "");
        second = Text(failed ? kStrCancelFailed : kStrCancelled);
    } else if (flags & kFlagChange) {
        out.strStatus = Status(order, Text(kStrChange) + result);
        out.strNames = Names(order, true);
        main = summary("", "");
        second = Fmt(kFmtListChange, Qty(order.NewVol, order), result.GetString());
    } else if (flags & kFlagFill) {
        out.strStatus = Status(order, Text(FullyFilled(order) ? kStrFilled : kStrPartFilled));
        out.strNames = Names(order, true);
        main = summary("", "");
        // The currency is computed afresh because the local one is empty for a market order, while
        // the fill still has a real price to show.
        second = Fmt(kFmtListFill, Qty(order.MatchVol, order), PriceText(order).GetString(), Currency(order).GetString());
    } else {
        out.strStatus = Status(order, Text(kStrOrder) + result);
        out.strNames = Names(order, !failed);
        main = summary(price, currency);
    }
    CString first;
    first.Format("%s  %s  %s\n%s", SideWord(order).GetString(), order.MarketName.GetString(),
                 order.FormatSymbolString(1).GetString(), main.GetString());
    // The second line stays empty for new and plain orders, so their text ends in a newline that
    // still counts when the height is measured.
    out.strDetails.Format("%s\n%s", first.GetString(), second.GetString());
}

// The text colour of a card by the order's side: red buy, blue sell.
COLORREF SideColour(char side) { return side == 'B' ? RGB(255, 50, 50) : side == 'S' ? RGB(39, 92, 200) : RGB(0, 0, 0); }

COLORREF PanelColour(char side) {
    return side == 'B' ? RGB(254, 244, 244) : side == 'S' ? RGB(225, 244, 253) : RGB(236, 233, 217);
}

LOGFONT ArialFont(int height, bool bold) {
    // Zeroing the structure also terminates the face name, since the copy below leaves the last
    // character untouched.
    LOGFONT lf{};
    // A negative height asks GDI for the character height without internal leading; a positive one
    // would mean the cell height and give smaller text.
    lf.lfHeight = -height;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, "Arial", sizeof lf.lfFaceName - 1);
    return lf;
}

// The height that `text` takes when wrapped into `width` pixels.
int WrappedHeight(const CString& text, const LOGFONT& lf, int width, UINT format) {
    HDC dc = ::GetDC(nullptr);
    // If no screen device context can be had, a height of 18 keeps the layout going instead of
    // stacking the lines on one another.
    if (!dc) return 18;
    CFont font;
    font.CreateFontIndirect(&lf);
    // The previous font is kept so that it can be selected back before the CFont is destroyed; GDI
    // cannot delete a font that is still selected.
    HGDIOBJ old = ::SelectObject(dc, font.GetSafeHandle());
    // Only the width is given. With DT_CALCRECT, DrawText paints nothing and moves the bottom edge
    // to fit the wrapped text.
    RECT rc{0, 0, width, 0};
    ::DrawText(dc, text, -1, &rc, format | DT_CALCRECT);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return std::max<int>(rc.bottom - rc.top, 1);
}

HICON Icon(UINT id, int size) {
    // LR_SHARED leaves the icon to the system, which reuses it on later loads. Callers must not
    // destroy the handle.
    return static_cast<HICON>(::LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, size, size, LR_SHARED));
}

// The popup position is its bottom right corner. At (1000, 700) with size 282 by 168 the rectangle
// runs from (718, 532) to (1000, 700).
CRect RectOf(const CXTPPopupControl* popup) {
    const CPoint at = popup->GetPopupPos();
    const CSize size = popup->GetPopupSize();
    return CRect(at.x - size.cx, at.y - size.cy, at.x, at.y);
}

} // namespace

// Finds a free spot by stacking upwards from the anchor and then starting columns to the left.
// With the anchor at (1000, 700) and one 282 by 168 card already there, a second card of that size
// gets its bottom right corner at (1000, 532).
void PlacePopup(int w, int h, int x, int y, CXTPPopupControl* popup, const std::vector<CXTPPopupControl*>& open) {
    if (!popup) return;
    // Only when both coordinates are -1 does the popup keep the position it already has, which
    // then serves as the anchor.
    if (x != -1 || y != -1) popup->SetPopupPos(CPoint(x, y));
    const CPoint anchor = popup->GetPopupPos();
    const int X = anchor.x, Y = anchor.y;
    CRect candidate(X - w, Y - h, X, Y);
    // The allowed area runs from the screen origin to the anchor, so a card is never moved to the
    // right of the anchor or below it.
    auto inside = [&] { return candidate.left >= 0 && candidate.top >= 0 && candidate.right <= X && candidate.bottom <= Y; };
    bool keep = false;
    // This is a single pass in the given order, each hit moving the candidate relative to the card
    // it met. The result depends on that order, and ShowActWarnning passes the cards oldest first.
    for (CXTPPopupControl* other : open) {
        if (!other || other == popup) continue;
        const CRect rc = RectOf(other);
        CRect overlap;
        // Rectangles that merely share an edge do not intersect, so a card placed exactly on top
        // of another is not pushed further by it.
        if (overlap.IntersectRect(&candidate, &rc)) {
            candidate = CRect(rc.right - w, rc.top - h, rc.right, rc.top);
            if (candidate.top < 0) {
                // No room above: the card starts a new column left of the one it met, at the
                // anchor's bottom. If that card's top is at 28, a height of 168 would reach -140,
                // so the column change applies.
                candidate = CRect(rc.left - w, Y - h, rc.left, Y);
                // At the anchor's bottom the top can only be negative if the card is taller than
                // the space above the anchor. No column would help then, so the search stops.
                if (candidate.top < 0) {
                    keep = true;
                    break;
                }
            }
        }
        if (!inside()) break;
    }
    // A candidate inside the area is used. Otherwise the card goes to the anchor itself, even if
    // it covers another card there.
    if (!keep && inside()) popup->SetPopupPos(candidate.BottomRight());
    else popup->SetPopupPos(CPoint(X, Y));
}

BOOL CFrameMgr::ShowActReport(const COrder& order) {
    CUserSettings* settings = GetUserSettingStore();
    // Without a settings store the default 10 has bit 2 set, so cards stay switched on, but the
    // warn mask of 0 then holds back order reports and fills.
    const int automatic = settings ? settings->GetActReportAuto() : 10;
    const int warn = settings ? settings->GetActReportWarn() : 0;
    // Each flag needs its own permission: a report that carries both the order and the fill flag
    // needs warn bits 1 and 2. A report switched off by settings returns 1, while one rejected by
    // the filter below returns 0.
    if (!(automatic & 2) || ((order.OrderFlags & kFlagOrderReport) && !(warn & 1)) ||
        ((order.OrderFlags & kFlagFill) && !(warn & 2)))
        return 1;
    if (!IsActWarningWanted(&order)) {
        Log().Write(QVLOG_INFO, "msn msg be filtered!!");
        return 0;
    }
    // The card outlives this call and needs the order for its details link, so it receives a copy
    // of its own.
    return ShowActWarnning(std::make_unique<COrder>(order), FALSE);
}

void CFrameMgr::OnReportRecords(const COrder& order) {
    // From record lists only failed orders become cards, and only while the mini state is normal.
    // The settings and the filter used by ShowActReport are not consulted on this path.
    if (!(order.OrderFlags & kFlagFailed) || m_nMiniState != kMiniNormal) return;
    ShowActWarnning(std::make_unique<COrder>(order), TRUE);
}

LRESULT CFrameMgr::OnReportRecordsMessage(WPARAM wParam, LPARAM lParam) {
    const auto* records = reinterpret_cast<const COrderArray*>(lParam);
    // Other message kinds and a null array are ignored but still answered with 1, the same result
    // as a processed list.
    if (wParam < 100 || wParam > 102 || !records) return 1;
    for (int i = 0; i < records->GetSize(); ++i)
        if (const COrder* order = records->GetAt(i)) OnReportRecords(*order);
    return 1;
}

BOOL CFrameMgr::GetReportContent(const COrder& order, CReportContent& content, BOOL) const {
    // Starting from an empty content means that a line a builder does not set is blank and not
    // left over from an earlier report.
    content = CReportContent();
    switch (order.DealType) {
    case VT_DEAL_STOCK: StockContent(order, false, content); return TRUE;
    case VT_DEAL_EMERGING: StockContent(order, true, content); return TRUE;
    case VT_DEAL_FUTURE:
    case VT_DEAL_OPTION:
    case VT_DEAL_OPTION_COMBO:
    case VT_DEAL_FUTURE_COMBO: FuturesContent(order, content); return TRUE;
    case VT_DEAL_OVERSEAS:
        // RecordFlag chooses between the two overseas layouts: set gives the builder with the open
        // remainder, clear gives the one with the quantity summary.
        if (order.RecordFlag) OverseasContentA(order, content);
        else OverseasContentB(order, content);
        return TRUE;
    default: return FALSE;
    }
}

BOOL CFrameMgr::ShowActWarnning(std::unique_ptr<COrder> order, BOOL fromList) {
    // The card is shown with this window as its parent, so it must exist. The order was handed
    // over by the caller and is released on each early return.
    if (!order || !m_hWnd) return FALSE;
    const int height = fromList ? 198 : 168;
    const int flags = order->OrderFlags;
    // The failed flag changes the title only for order reports. Flags 0x81 give the failed title,
    // 0x04 the fill title, and 0x20 alone the general notice title.
    const UINT title = (flags & kFlagOrderReport) ? (flags & kFlagFailed ? kTitleFailed : kTitleOrder)
                                                 : (flags & kFlagFill ? kTitleFill : kTitleNotice);
    CReportContent content;
    // The text is built before the card, so an unknown deal type returns without touching the card
    // list or the current card.
    if (!GetReportContent(*order, content, fromList)) {
        Log().Write(QVLOG_INFO, "CFrameMgr::GetReportContent() fali!! ");
        return FALSE;
    }
    const LOGFONT normal = ArialFont(15, false), large = ArialFont(18, true);
    LOGFONT bold = normal;
    bold.lfWeight = FW_BOLD;
    auto card = std::make_unique<CNoticePopup>();
    CNoticePopup* popup = card.get();
    // This pointer does not own the card. It must be cleared wherever the card leaves the list, or
    // it would dangle.
    m_pCurrentCard = popup;
    popup->RemoveAllItems();
    const char side = order->BS;
    const COLORREF text = SideColour(side);
    popup->AddItem(new CXTPPopupItem(CRect(0, 0, kCardWidth, height), nullptr, RGB(236, 233, 217), RGB(172, 168, 153)));
    popup->AddItem(new CXTPPopupItem(CRect(5, 25, kCardWidth - 5, height - 5), nullptr, PanelColour(side),
                                     RGB(172, 168, 153)));
    auto addText = [&](const CRect& rc, const CString& caption, const LOGFONT& lf, COLORREF colour, UINT align,
                       int id = 0) {
        CXTPPopupItem* item = popup->AddItem(new CXTPPopupItem(&rc, caption));
        item->SetCaptionFont(lf);
        item->SetTextColor(colour);
        item->SetTextAlignment(align);
        // An id of 0 means plain text. Only items with an id can be told apart in
        // OnActWarningNotify.
        if (id) item->SetID(id);
        return item;
    };
    CXTPPopupItem* details = addText(CRect(222, 27, kCardWidth, 45), Text(kStrDetails), normal, RGB(0, 0, 0),
                                     DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, kItemDetails);
    details->SetHyperLink(TRUE);
    // The first non-zero time is used: trade, then order, then notification. If all three are
    // zero, the clock text stays empty and only the caption is shown.
    const std::time_t at = order->TradeTime ? order->TradeTime : order->OrderTime ? order->OrderTime : order->NotifyTime;
    char clock[16] = "";
    if (at) {
        std::tm local{};
        localtime_r(&at, &local);
        std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    }
    addText(CRect(50, 45, kCardWidth, 63), Text(kStrTime) + clock, normal, RGB(0, 0, 0), DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    const int lineWidth = kCardWidth - 8 - 8;
    int top = 70;
    // The members are references, so the content and the fonts must outlive the loop. They also
    // make the address comparison with the large font below work.
    const struct {
        const CString& caption;
        const LOGFONT& font;
        UINT format;
    } lines[] = {{content.strStatus, large, DT_LEFT | DT_WORDBREAK},
                 {content.strNames, normal, DT_LEFT | DT_WORDBREAK},
                 {content.strDetails, normal, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX}};
    for (const auto& line : lines) {
        const int lineHeight = WrappedHeight(line.caption, line.font, lineWidth, line.format);
        // Each line starts where the measured height of the previous one ended, and its bottom is
        // held 5 pixels above the card's edge. In a card 168 high, a line from 150 needing 40
        // pixels ends at 163.
        CXTPPopupItem* item = addText(CRect(8, top, 8 + lineWidth, std::min(top + lineHeight, height - 5)), line.caption,
                                      line.font, text, line.format);
        if (&line.font == &large) item->SetBold(TRUE);
        top += lineHeight;
    }
    CXTPPopupItem* icon = popup->AddItem(new CXTPPopupItem(CRect(12, 30, 44, 62)));
    icon->SetIcon(Icon(kCardIcon, 32), CSize(32, 32));
    CXTPPopupItem* heading = addText(CRect(5, 0, kCardWidth, 25), Text(title), bold, RGB(0, 0, 0),
                                     DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    heading->SetBold(TRUE);
    CXTPPopupItem* close = popup->AddItem(new CXTPPopupItem(CRect(261, 4, 277, 20)));
    close->SetIcon(Icon(kCloseIcon, 16), CSize(16, 16));
    close->SetButton(TRUE);
    close->SetID(kItemClose);
    CXTPPopupItem* closeAll = addText(CRect(200, 4, 259, 30), Text(kStrCloseAll), normal, RGB(0, 0, 0),
                                      DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, kItemCloseAll);
    closeAll->SetHyperLink(TRUE);

    CUserSettings* settings = GetUserSettingStore();
    popup->SetTheme(xtpPopupThemeOffice2003);
    popup->SetPopupAnimation(xtpPopupAnimationNone);
    // The delay is three seconds only when the auto-close setting is 1; any other value, or no
    // settings store, passes 0.
    popup->SetShowDelay(settings && settings->GetActReportAutoClose() == 1 ? 3000 : 0);
    popup->SetAnimateDelay(500);
    popup->SetTransparency(242);
    popup->SetPopupSize(CSize(kCardWidth, height));
    popup->AllowMove(TRUE);
    // Collected before the new card joins the list, so it holds only the cards already open.
    std::vector<CXTPPopupControl*> open;
    for (const CActCard& c : m_actCards) open.push_back(c.card.get());
    PlacePopup(kCardWidth, height, m_ptPopupPlace.x, m_ptPopupPlace.y, popup, open);
    // The reference stays valid after the move below, because moving the unique_ptr leaves the
    // order itself at the same address.
    const COrder& record = *order;
    // The card joins the list before Show so that a notification sent while it opens can already
    // find it there.
    m_actCards.push_back({std::move(card), std::move(order)});
    if (!popup->Show(this)) {
        // Takes back the entry just added, which destroys the card and its order. The current card
        // pointer has to be cleared with it.
        m_actCards.pop_back();
        m_pCurrentCard = nullptr;
        return FALSE;
    }
    const CString names = InstrumentName(record), second = SecondName(record);
    if (record.IsTwoLeg())
        Log().Write(QVLOG_INFO, "CFrameMgr::ShowActWarnning show msn!! - %s,%s,%s,%s,%d", names.GetString(),
                    second.GetString(), record.FormatSymbolString(1).GetString(), record.StatusText.GetString(),
                    record.OrderFlags);
    else
        Log().Write(QVLOG_INFO, "CFrameMgr::ShowActWarnning show msn!! - %s,%s,%s,%d", names.GetString(),
                    second.GetString(), record.StatusText.GetString(), record.OrderFlags);
    return TRUE;
}

// Returns null for an index out of range. The list keeps ownership, so the pointer must not be
// kept beyond the card's closing.
CNoticePopup* CFrameMgr::GetActWarning(int index) const {
    return index >= 0 && index < GetActWarningCount() ? m_actCards[static_cast<size_t>(index)].card.get() : nullptr;
}

const COrder* CFrameMgr::GetActWarningOrder(int index) const {
    return index >= 0 && index < GetActWarningCount() ? m_actCards[static_cast<size_t>(index)].order.get() : nullptr;
}

// The second parameter depends on the kind: a click passes the item, a state change passes the
// control itself. The result is 1 when a listed card was handled and FALSE otherwise.
BOOL CFrameMgr::OnActWarningNotify(WPARAM kind, LPARAM itemOrCard) {
    if (kind == XTP_PCN_ITEMCLICK) {
        auto* item = reinterpret_cast<CXTPPopupItem*>(itemOrCard);
        CXTPPopupControl* popup = item ? item->GetPopupControl() : nullptr;
        auto it = std::find_if(m_actCards.begin(), m_actCards.end(),
                               [popup](const CActCard& c) { return popup && c.card.get() == popup; });
        if (it == m_actCards.end() || !it->order) return FALSE;
        if (item->GetID() == kItemCloseAll) {
            // This empties the list and invalidates the iterator, so the function returns straight
            // away instead of going on to the single close below.
            DestroyActCards();
            return 1;
        }
        if (item->GetID() == kItemDetails) OpenOrderInMainFrame(*it->order);
        // The card goes; its closed state takes it out of the list.
        if (std::find_if(m_actCards.begin(), m_actCards.end(), [popup](const CActCard& c) {
                // The list is searched again by address because opening the order may have closed
                // or removed cards, after which neither the earlier iterator nor the popup pointer
                // could be used.
                return c.card.get() == popup;
            }) != m_actCards.end())
            popup->Close();
        return 1;
    }
    if (kind == XTP_PCN_STATECHANGED) {
        auto* popup = reinterpret_cast<CXTPPopupControl*>(itemOrCard);
        if (!popup || popup->GetPopupState() != xtpPopupStateClosed) return FALSE;
        auto it = std::find_if(m_actCards.begin(), m_actCards.end(),
                               [popup](const CActCard& c) { return c.card.get() == popup; });
        // Cards closed by DestroyActCards end here: they have already left the list, and their
        // owner there releases them.
        if (it == m_actCards.end()) return FALSE;
        // The kit touches nothing of the control after this news.
        CActCard gone = std::move(*it);
        // The entry was moved to a local first, so the card is destroyed only on leaving this
        // block, when the list and the current card pointer no longer refer to it.
        m_actCards.erase(it);
        if (m_pCurrentCard == popup) m_pCurrentCard = nullptr;
        return 1;
    }
    return FALSE;
}

// Hidden cards stay in the list and keep their orders; only closing removes them.
void CFrameMgr::HideActCards() {
    for (CActCard& c : m_actCards)
        if (c.card && c.card->GetSafeHwnd() && c.card->IsWindowVisible()) c.card->ShowWindow(SW_HIDE);
}

void CFrameMgr::DestroyActCards() {
    // Closing a card can bring a state change that erases its entry from m_actCards. Looping over
    // a separate vector keeps that from disturbing the iteration, and the cards are freed when it
    // goes out of scope.
    std::vector<CActCard> cards = std::move(m_actCards);
    // A moved-from vector is only guaranteed to be valid, so the clear makes certain that it is
    // empty before the first card closes.
    m_actCards.clear();
    m_pCurrentCard = nullptr;
    for (CActCard& c : cards)
        if (c.card && c.card->GetSafeHwnd()) c.card->Close();
}

// The result is 1 in every case, including when there is no main frame to open the order in, so
// callers cannot tell from it whether a window appeared.
int CFrameMgr::OpenOrderInMainFrame(const COrder& order) {
    const CString key = CActReportNotifyWnd::BuildActReportKey(&order, order.TSID);
    CMainFrame* frame = GetMainFrameCount() > 0 ? GetMainFrame(0) : nullptr;
    if (!frame || !frame->GetSafeHwnd()) return 1;
    // A minimised frame is restored first, as a report opened inside it would otherwise stay out
    // of sight.
    if (frame->IsIconic()) frame->ShowWindow(SW_RESTORE);
    // The frame's report window for the order's key; without one the report
    // pane of the frame lists the account's orders.
    CTradePaneManager* trade = frame->GetTradePaneManager();
    if (!trade || !trade->OpenReportForKey(key))
        if (CTradePaneSwitchWnd* panes = frame->GetTradePaneSwitch(); panes && panes->GetSafeHwnd())
            panes->ToggleDockPane(CTradePaneSwitchWnd::kShow, TRUE);
    Log().Write(QVLOG_INFO, "order report %s opened", key.GetString());
    return 1;
}
