// The order and fill report notification: the broker's report texts of the
// message service read into order records and announced to the trade windows.
#include "trade/connection/actreportnotify.h"

#include "trade/connection/tradeframeservices.h"
#include "common/managers/msgsymbol.h"
#include "common/base/appwnd.h"
#include "common/managers/managerregistry.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "qvnotice/qvnotice.h"
#include "qvstock/qvdefs.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "quote/vdapi.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcconfig.h"
#include "win32/app.h"
#include "win32/sound.h"
#include "win32/timeutil.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr UINT kReportSound = 825;

// The characters at [offset, offset + length) of a report; positions past
// its end read as blanks.
std::string Field(const CString& text, int offset, int length) {
    // The result has exactly `length` characters, so ParseReport can look at two of them even in a
    // one-character text.
    std::string s;
    for (int i = offset; i < offset + length; ++i)
        s += i < text.GetLength() ? text.GetString()[i] : ' ';
    return s;
}

char At(const CString& text, int offset) { return offset < text.GetLength() ? text.GetString()[offset] : ' '; }

CString Trimmed(const CString& text, int offset, int length) {
    CString s(Field(text, offset, length).c_str());
    s.Trim();
    return s;
}

// A decimal integer after leading blanks and zeros; blanks read 0.
std::int64_t Int(const CString& text, int offset, int length) {
    // Reading stops at the first other character once digits have begun: "0012 7" gives 12, "  -5"
    // gives -5.
    const std::string s = Field(text, offset, length);
    std::int64_t v = 0;
    bool negative = false;
    for (char c : s) {
        if (c == ' ' && v == 0)
            continue;
        if (c == '-' && v == 0) {
            negative = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

// A date (yyyymmdd) and a time (hhmmss) as one local time; a date alone is
// its midnight; no date, 0.
time_t LocalTime(std::int64_t date, std::int64_t clock) {
    if (date < 19000101 || date > 99991231)
        return 0;
    std::tm t{};
    // tm counts years from 1900 and months from 0. Date 20240315 with clock 93005 gives year 124,
    // month 2, day 15 and 09:30:05.
    t.tm_year = static_cast<int>(date / 10000) - 1900;
    t.tm_mon = static_cast<int>(date / 100 % 100) - 1;
    t.tm_mday = static_cast<int>(date % 100);
    t.tm_hour = static_cast<int>(clock / 10000);
    t.tm_min = static_cast<int>(clock / 100 % 100);
    t.tm_sec = static_cast<int>(clock % 100);
    // Lets mktime find out whether daylight saving time applies on that date.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// An integer field scaled by 10^-decimals.
VTPrice Scaled(const CString& text, int offset, int length, int decimals) {
    // VTPrice counts millionths, so the value is multiplied by ten once for each decimal missing
    // from six: "00012345" with 2 decimals becomes 123450000, which is 123.45.
    std::int64_t micros = Int(text, offset, length);
    for (int i = decimals; i < 6; ++i)
        micros *= 10;
    return VTPrice::FromMicros(micros);
}

// A price of form i.6: the field's first characters the integer part, its
// last six the millionths.
VTPrice IntAndMillionths(const CString& text, int offset, int intLength) {
    // With intLength 7, "0000012" and "500000" give 12500000 millionths, which is 12.5.
    return VTPrice::FromMicros(Int(text, offset, intLength) * 1000000 + Int(text, offset + intLength, 6));
}

// The quote id of an exchange symbol, or the text itself.
CString ResolveSymbolId(const CString& symbol) {
    char id[64] = {};
    if (!symbol.IsEmpty() && VDGetTarvelID(-1, symbol, id) && id[0])
        return id;
    return symbol;
}

void SetSymbol(const CString& symbol, COrder& o) {
    // DealType must be set before the call, since the conversion takes it. When that fails, the
    // report's own text serves as both ID and code.
    const CString resolved = ResolveSymbolId(symbol);
    CString id, code;
    if (COrderUtil::ConvertSymbol(resolved, o.DealType, id, code)) {
        o.ID = id;
        o.SymbolCode = code;
    } else {
        o.ID = symbol;
        o.SymbolCode = symbol;
    }
    // StockID is filled only when the lookup found another name; ParseStock asks for a lot size
    // only when it is filled.
    if (resolved != symbol)
        o.StockID = resolved;
}

// The report's status in the service's list `listNo` (flags, text and key).
void LookUpStatus(CTradeSvcConfig* config, int listNo, COrder& o) {
    // The flags set here steer how the quantities are read, so the parsers call this before
    // TaiwanVolumes or SplitVolumes.
    if (config) {
        config->LookupActReportInfo(listNo, &o);
        return;
    }
    // With no configuration, code 5 shows as "05", and flags of 0 make TaiwanVolumes leave the
    // quantities alone.
    o.OrderFlags = 0;
    o.StatusText.Format("%02d", o.ReportCode);
    o.KeyTemplate.Empty();
}

// Quantities of the Taiwan records (x and y the two quantity fields).
void TaiwanVolumes(int type, std::int64_t x, std::int64_t y, COrder& o) {
    // The first matching flag decides, so the order of the tests matters when several are set.
    // Under 0x40, x=10 and y=7 give Vol 10 and NewVol -3. The 0x1000 case holds for type 4 alone
    // and comes before the cancel flag 0x20 and the fill flag 4.
    const int f = o.OrderFlags;
    if (f & 0x40) {
        o.Vol = x;
        o.NewVol = y - x;
    } else if (type == 4 && (f & 0x1000)) {
        o.Vol = x;
    } else if (f & 0x20) {
        o.CancelVol = x;
    } else if (f & 4) {
        o.MatchVol = x;
    } else if (f & 1) {
        o.Vol = x;
    } else if (f & 0x80) {
        o.Vol = x;
    }
}

char SideChar(char c) { return c == 'B' || c == 'S' ? c : VT_BS_NONE; }

// Reads types 3 and 6, which share most columns. Deal type and report code come first because
// SetSymbol and LookUpStatus need them; the flags must be there before the quantities.
BOOL ParseStock(const CString& t, int type, CTradeSvcConfig* config, COrder& o) {
    if (type == 3 && (At(t, 93) == '1' || At(t, 93) == '3'))
        return FALSE;   // the broker rejected the order
    o.ReportCode = static_cast<int>(Int(t, 2, 2));
    o.OrderNo = Trimmed(t, 15, 5);
    if (type == 3) {
        o.TT = CActReportNotifyWnd::MapTradeTypeChar(At(t, 20));
        o.DealType = o.TT == VT_TT_EMERGING ? VT_DEAL_EMERGING : VT_DEAL_STOCK;
        o.BS = SideChar(At(t, 37));
        o.Branch = Trimmed(t, 89, 4);
    } else {
        o.TT = VT_TT_EMERGING;
        o.DealType = VT_DEAL_EMERGING;
        // Type 6 gives the side as a digit where type 3 has B or S; other characters leave the
        // record's initial side.
        const char side = At(t, 37);
        if (side == '1' || side == '3')
            o.BS = VT_BS_BUY;
        else if (side == '2' || side == '4')
            o.BS = VT_BS_SELL;
        o.Branch = CString(Field(t, 89, 4).c_str());
    }
    const char ot = At(t, 21);
    // Only a digit is converted; a blank column gives 0.
    o.OT = ot >= '0' && ot <= '9' ? COrderUtil::ConvertVTP_OT_ForActRep(ot - '0') : 0;
    SetSymbol(Trimmed(t, 22, 6), o);
    o.Price = Scaled(t, 28, 8, 2);
    const char pt = At(t, 36);
    o.PT = pt >= '0' && pt <= '9' ? pt - '0' : VT_PT_LIMIT;
    o.OrderTime = LocalTime(Int(t, 54, 8), Int(t, 62, 6));
    o.TDate = static_cast<long>(Int(t, 54, 8));
    o.ReportMark = At(t, 71);
    o.MarketNo = 2;
    // Types 3 and 6 have status lists of their own, 1 and 4.
    LookUpStatus(config, type == 3 ? 1 : 4, o);
    // Passes 3 for type 6 as well, which keeps the 0x1000 rule of the futures reports out.
    TaiwanVolumes(3, Int(t, 38, 8), Int(t, 46, 8), o);
    if (type == 3 && (o.OrderFlags & 4) && At(t, 112) == '1' && (o.TT == 0 || o.TT == 2)) {
        // The fill is counted in shares: whole lots of the symbol's unit.
        int lot = 0;
        void* records = nullptr;
        int count = 0;
        if (!o.StockID.IsEmpty() && VDGetBaseAttrs(o.StockID, &records, &count, 0) && count > 0 && records)
            lot = static_cast<const QVBaseAttr*>(records)->lotSize;
        // Runs whether or not the lookup succeeded, and only after the lot size has been copied
        // out of the records.
        VDFree(records);
        // A lot size of 0 (not found) or 1 is replaced by 1000, so the divisor cannot be zero:
        // 3000 shares become 3 lots.
        o.MatchVol /= lot > 1 ? lot : 1000;
    }
    // The report counts lots; the order record single units.
    const int unit = o.GetVolUnit();
    // Has to follow the conversion from shares above, so that all four quantities are in lots
    // here. With a unit of 1000, 3 lots become 3000.
    o.Vol *= unit;
    o.MatchVol *= unit;
    o.CancelVol *= unit;
    o.NewVol *= unit;
    return TRUE;
}

BOOL ParseFutures(const CString& t, CTradeSvcConfig* config, COrder& o) {
    // Either mark ends the parse with FALSE, and ParseReport then leaves the caller's order
    // untouched.
    if (At(t, 112) == '1' || At(t, 112) == '3')
        return FALSE;
    const bool option = At(t, 2) == 'O';
    // Column 49 is the first character of the second leg's symbol, so a blank there means a single
    // contract. 'O' in column 2 with a blank here gives VT_DEAL_OPTION, with a symbol
    // VT_DEAL_OPTION_COMBO.
    const bool single = At(t, 49) == ' ';
    o.DealType = option ? (single ? VT_DEAL_OPTION : VT_DEAL_OPTION_COMBO) : (single ? VT_DEAL_FUTURE : VT_DEAL_FUTURE_COMBO);
    o.TT = option ? (single ? VT_TT_OPTION : VT_TT_OPTION_COMBO) : (single ? VT_TT_FUTURE : VT_TT_FUTURE_COMBO);
    o.ReportCode = static_cast<int>(Int(t, 3, 2));
    o.OrderNo = Trimmed(t, 19, 5);
    o.PT = At(t, 25) == 'M' ? VT_PT_MARKET : VT_PT_LIMIT;
    o.Cond = At(t, 26);
    const char offset = At(t, 27);
    // The digit '2' maps to 3, not to 2; anything but '1' and '2' gives 0.
    o.Offset = offset == '1' ? 1 : offset == '2' ? 3 : 0;
    const CString leg1 = Trimmed(t, 28, 10);
    SetSymbol(leg1, o);
    // Ten digits with three decimals: "0000012500" is 12.5.
    o.Price = Scaled(t, 39, 10, 3);
    const CString leg2 = Trimmed(t, 49, 10);
    if (!leg2.IsEmpty())
        o.Leg2ID = leg2;
    o.Leg2Price = Scaled(t, 60, 10, 3);
    o.OrderTime = LocalTime(Int(t, 78, 8), Int(t, 86, 6));
    o.TDate = static_cast<long>(Int(t, 78, 8));
    o.ReportMark = At(t, 95);
    o.MarketNo = 3;
    LookUpStatus(config, 2, o);
    // Type 4 turns on the 0x1000 rule, under which the first quantity is the order's volume.
    TaiwanVolumes(4, Int(t, 70, 4), Int(t, 74, 4), o);
    if (o.TT == VT_TT_OPTION_COMBO || o.TT == VT_TT_FUTURE_COMBO) {
        if (!leg1.IsEmpty()) {
            o.Leg1BS = SideChar(At(t, 38));
            // Kept before the fill case below replaces o.Price with the price of the combination.
            o.Leg1Price = o.Price;
        }
        if (!leg2.IsEmpty())
            o.Leg2BS = SideChar(At(t, 59));
        if (o.OrderFlags & 4) {
            // A filled combination gets one price from its legs: the sum when both are on the same
            // side, otherwise the second minus the first. Legs at 50 and 80 give 130 or 30.
            const std::int64_t a = o.Leg1Price.Micros(), b = o.Leg2Price.Micros();
            o.Price = VTPrice::FromMicros(o.Leg1BS == o.Leg2BS ? b + a : b - a);
        }
    }
    // The side of the whole order; the legs have their own in columns 38 and 59.
    o.BS = SideChar(At(t, 24));
    return TRUE;
}

// Reads types 1, 2 and 5. Types 1 and 2 share a layout, but type 2 has one more integer digit in
// each price, so later columns shift by one after the first price (76 to 77) and by two after the
// second (146 to 148). Type 5 has a layout of its own.
BOOL ParseOverseas(const CString& t, int type, CTradeSvcConfig* config, COrder& o) {
    o.DealType = VT_DEAL_OVERSEAS;
    o.TT = type == 5 ? 100 : 0;
    o.ReportCode = static_cast<int>(Int(t, 16, 2));
    CString symbol;
    if (type == 1 || type == 2) {
        const bool wide = type == 2;
        if (wide)
            o.OT = 10;
        o.OrderNo = Trimmed(t, 30, 8);
        o.OrderTime = LocalTime(Int(t, 38, 8), Int(t, 46, 6));
        // Type 2 carries a trade date without a time, which becomes midnight; type 1 has none and
        // repeats the order time.
        o.TradeTime = wide ? LocalTime(Int(t, 151, 8), 0) : o.OrderTime;
        o.Price = wide ? IntAndMillionths(t, 63, 8) : IntAndMillionths(t, 63, 7);
        const int pt = wide ? 77 : 76;
        o.PT = At(t, pt) >= '0' && At(t, pt) <= '9' ? At(t, pt) - '0' : VT_PT_LIMIT;
        o.BS = SideChar(At(t, pt + 1));
        symbol = Trimmed(t, pt + 2, 16);
        const int q = wide ? 101 : 100;
        // Must come before SplitVolumes, which takes the flags from the record.
        LookUpStatus(config, 3, o);
        CActReportNotifyWnd::SplitVolumes(o.OrderFlags, Int(t, 52, 11), Int(t, q, 11), Int(t, q + 11, 11),
                                          Int(t, q + 22, 11), o);
        o.Price2 = wide ? IntAndMillionths(t, 134, 8) : IntAndMillionths(t, 133, 7);
        o.Currency = Trimmed(t, wide ? 148 : 146, 3);
        o.RecordFlag = wide;
    } else {
        o.OrderNo = Trimmed(t, 38, 15);
        o.OrderTime = o.TradeTime = LocalTime(Int(t, 53, 8), Int(t, 61, 6));
        o.Vol = Int(t, 67, 11);
        o.Price = IntAndMillionths(t, 78, 8);
        o.PT = At(t, 92) >= '0' && At(t, 92) <= '9' ? At(t, 92) - '0' : VT_PT_LIMIT;
        o.BS = SideChar(At(t, 93));
        symbol = Trimmed(t, 94, 16);
        o.MatchVol = Int(t, 127, 11);
        o.Vol2 = Int(t, 138, 11);
        o.Price2 = IntAndMillionths(t, 149, 8);
        o.Currency = Trimmed(t, 163, 3);
        o.OT = At(t, 203) >= '0' && At(t, 203) <= '9' ? At(t, 203) - '0' : 0;
        o.RecordFlag = true;
        // Can come last here: the quantities of type 5 are taken straight from their columns,
        // whatever the flags say.
        LookUpStatus(config, 3, o);
    }
    SetSymbol(symbol, o);
    // Runs once symbol and currency are in the record. Without a configuration both resolutions
    // are left out and the report is still accepted.
    if (config) {
        config->ResolveMarketInfo(&o, TRUE);
        config->ResolveCurrencyName(&o);
    }
    return TRUE;
}

} // namespace

CActReportNotifyWnd::CActReportNotifyWnd() = default;
CActReportNotifyWnd::~CActReportNotifyWnd() {
    // Destroyed here and not left to the base class: during the base destructor this class's
    // WindowProc is no longer reached, and the handle would stay registered with the stock
    // manager.
    if (m_hWnd)
        DestroyWindow();
}

// Makes a child window of no size that only receives messages. A second call, or one without a
// parent, returns FALSE.
BOOL CActReportNotifyWnd::CreateNotifyWnd(CWnd* parent) {
    if (m_hWnd || !parent)
        return FALSE;
    // Null when the parent is of another class; Manager() then falls back to the global one.
    m_pMgr = dynamic_cast<CMgrVT2*>(parent);
    return CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), parent, kCtrlId);
}

int CActReportNotifyWnd::MapTradeTypeChar(char c) {
    switch (c) {
    case '2': return 1;
    case '3': return 2;
    case '4': return 9;
    default: return 0;
    }
}

// Groups the report types for the account refresh after a fill and for the notification: 1, 2 and
// 5 are the overseas layouts, 4 the futures one, 3 and 6 the two stock ones.
int CActReportNotifyWnd::HoldingsKindOfType(int type) {
    switch (type) {
    case 1:
    case 2:
    case 5: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
    }
}

void CActReportNotifyWnd::SplitVolumes(int flags, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d,
                                       COrder& o) {
    o.Vol = a;
    o.MatchVol = c;
    o.NewVol = b;
    // The cancelled quantity is b minus d, taken only when the fields fit together: b=10, c=4, d=6
    // gives 4, while d=3 is below c and gives 0. Flag 0x80 without 0x20 or 0x40 also gives 0.
    const bool none = b < d || d < c || b <= 0 || ((flags & 0x80) && !(flags & (0x20 | 0x40)));
    o.CancelVol = none ? 0 : b - d;
}

// Parses into a local record and copies it out only on success, so `order` keeps its content when
// FALSE comes back. The first two characters choose the layout; types 01 to 06 are known.
BOOL CActReportNotifyWnd::ParseReport(const CString& text, const CString& tsid, const CString& uid,
                                      const CString& accountText, CTradeSvcConfig* config, COrder& order) {
    if (text.IsEmpty() || text.GetLength() > kMaxReportLength)
        return FALSE;
    const std::string head = Field(text, 0, 2);
    if (head[0] < '0' || head[0] > '9' || head[1] < '0' || head[1] > '9')
        return FALSE;
    const int type = (head[0] - '0') * 10 + (head[1] - '0');
    if (type < 1 || type > 6)
        return FALSE;
    COrder o;
    o.TSID = tsid;
    o.UID = uid;
    o.AccountText = accountText;
    o.Account = accountText;
    BOOL ok = FALSE;
    switch (type) {
    case 3:
    case 6: ok = ParseStock(text, type, config, o); break;
    case 4: ok = ParseFutures(text, config, o); break;
    default: ok = ParseOverseas(text, type, config, o); break;
    }
    if (!ok)
        return FALSE;
    order = o;
    return TRUE;
}

// Without an order the key is general for the service, "Q:T1:0:0::1" for T1. An order uses its
// status's template when there is one; otherwise deal type 3, TT 2, UID U7 and flags 4 give
// "Q:T1:3:2:U7:4".
CString CActReportNotifyWnd::BuildActReportKey(const COrder* order, const CString& tsid) {
    CString key;
    if (!order) {
        key.Format("Q:%s:0:0::1", tsid.GetString());
        return key;
    }
    if (!order->KeyTemplate.IsEmpty()) {
        key = order->KeyTemplate;
        CString deal, tt;
        deal.Format("%d", order->DealType);
        tt.Format("%d", order->TT);
        key.Replace("[TSID]", tsid);
        key.Replace("[TYPE]", deal);
        key.Replace("[TT]", tt);
        key.Replace("[UID]", order->UID);
        return key;
    }
    key.Format("Q:%s:%d:%d:%s:%d", tsid.GetString(), order->DealType, order->TT, order->UID.GetString(),
               order->OrderFlags);
    return key;
}

BOOL CActReportNotifyWnd::IsSoundDue(DWORD now, DWORD& last) {
    // The tick count returns to 0 after about 49.7 days. `now` is then below `last`, and the large
    // distance makes the sound due instead of muting it.
    const DWORD apart = now >= last ? now - last : last - now;
    if (apart <= 1000)
        return FALSE;
    // Moves only when a sound is due, so a steady run of reports still sounds about once a second.
    // A distance of exactly 1000 ms is not enough.
    last = now;
    return TRUE;
}

LRESULT CActReportNotifyWnd::OnActReport(WPARAM wParam, LPARAM lParam) {
    if (!lParam || wParam != MSGN_INSTANCE)
        return 0;
    // Comes before the sound settings are looked at, so records and announcements are made with
    // the sound turned off too.
    const int built = BuildReport(reinterpret_cast<const CMsgSymbol*>(lParam));
    CUserSettings* settings = GetUserSettingStore();
    if (!UsesTradeLogin() || !settings || settings->GetActReportSound() == 0 || built == 0)
        return 1;
    // one time for the whole program
    static DWORD lastSound = 0;
    // Tested last: a report muted by the settings does not use up the interval.
    if (IsSoundDue(::GetTickCount(), lastSound))
        ::PlaySound(MAKEINTRESOURCE(kReportSound), AfxGetResourceHandle(),
                    SND_RESOURCE | SND_ASYNC | SND_NODEFAULT | SND_PURGE | SND_NOWAIT);
    return 1;
}

// Returns 0 for an empty or overlong text and for a report the frame manager refused, which mutes
// the sound; otherwise 1.
int CActReportNotifyWnd::BuildReport(const CMsgSymbol* record) {
    if (!record)
        return 0;
    const CString& text = record->m_strInstData;
    if (text.IsEmpty() || text.GetLength() > kMaxReportLength)
        return 0;
    CMgrVT2* vt = Manager();
    const CString tsid = vt ? vt->GetTSID(record->m_nServiceIndex) : CString();
    COrder o;
    CTradeSvcConfig* config = tsid.IsEmpty() ? nullptr : GetTradeSvcConfig(tsid);
    if (!config && !tsid.IsEmpty()) {
        // Without the frame manager's cache the service's configuration is
        // read for this report.
        m_config = std::make_unique<CTradeSvcConfig>(tsid);
        // m_config owns this configuration, so the pointer outlives the block; the next report
        // without a cached one replaces it.
        config = m_config->Load() ? m_config.get() : nullptr;
    }
    // The stream is the account's: its login from the service's accounts.
    const CString account = record->m_strOrigin.IsEmpty() ? record->m_strMsgKey : record->m_strOrigin;
    // The message key stands in as the UID until an account of the service matches. The loop does
    // not stop at a match, so the last one with a UID counts.
    CString uid = record->m_strMsgKey;
    CDealMgr* deal = DealMgr();
    if (CTradeServiceDat* ts = deal && !tsid.IsEmpty() ? deal->GetTradeService(tsid) : nullptr)
        for (int i = 0; i < ts->GetAccCount(); ++i)
            if (const AccInfo* a = ts->GetAccount(i); a && a->account == account && !a->uid.IsEmpty())
                uid = a->uid;
    if (!ParseReport(text, tsid, uid, account, config, o))
        return 1;   // a report of no order this program reads
    o.NotifyTime = std::time(nullptr) + 5;
    const int type = static_cast<int>(Int(text, 0, 2));
    m_last = o;
    ++m_count;
    // Precedes the frame manager's filter, so the trade windows hear of a report even when its
    // card is refused.
    AnnounceToTradeWindows(o, type);
    // A fill flashes the trade icon with its balloon when the user wants it.
    if (CUserSettings* settings = GetUserSettingStore(); settings && settings->GetActReportLight() == 1)
        if (ITradeFrameServices* mgr = GetTradeFrameServices()) mgr->SignalFill(o);
    // The user's activity card of the report: what the frame manager answers
    // is the report's result (0, a report its filter refused: no sound).
    int shown = 1;
    if (CWnd* frames = GetFrameMgrWindow(); frames && frames->GetSafeHwnd())
        if (ITradeFrameServices* mgr = GetTradeFrameServices())
            shown = mgr->ShowActReport(o) ? 1 : 0;
    // Only a fill asks for the account refresh, limited to the holdings of the report's kind and
    // made even when the card was refused.
    if ((o.OrderFlags & 4) && vt)
        vt->RequestAccountRefreshAt(record->m_nServiceIndex, HoldingsKindOfType(type));
    return shown;
}

CMgrVT2* CActReportNotifyWnd::Manager() const { return m_pMgr ? m_pMgr : GetMgrVT2(); }

void CActReportNotifyWnd::AnnounceToTradeWindows(const COrder& o, int type) const {
    CMgrVT2* vt = Manager();
    if (!vt || o.OrderNo.IsEmpty())
        return;
    // Zeroed so that each text ends in a zero: `put` copies at most one character less than the
    // field holds, and strncpy adds no terminator to a longer text.
    VTP_TRADE_NOTIFY n{};
    auto put = [](auto& field, const CString& text) {
        std::strncpy(field, text.GetString(), sizeof field - 1);
    };
    put(n.tsid, o.TSID);
    put(n.account, o.Account);
    const int kind = HoldingsKindOfType(type);
    // Kinds other than 2 and 3 count as stock, so type 6 (kind 4) goes out as a stock account.
    n.accountKind = kind == 2 ? VTP_ACC_FUTOPT : kind == 3 ? VTP_ACC_OVERSEAS : VTP_ACC_STOCK;
    n.kind = kind == 3 ? VTP_NOTIFY_OVERSEAS_ORDER : VTP_NOTIFY_ONE_ORDER;
    n.value = static_cast<int>(o.TDate);
    put(n.orderNo, o.OrderNo);
    n.fillFlag = (o.OrderFlags & 4) ? 1 : 0;
    // Anything without the cancel flag goes out as new, fills included; receivers tell a fill by
    // fillFlag.
    n.action = (o.OrderFlags & 0x20) ? VTP_NOTIFY_ACT_CANCEL : VTP_NOTIFY_ACT_NEW;
    // `n` lives on this stack frame, so a receiver has to copy whatever it keeps beyond the call.
    vt->RelayTradeNotify(WM_VT_TRADE_NOTIFY, static_cast<WPARAM>(n.kind), &n);
}

LRESULT CActReportNotifyWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        // The manager may be absent at creation or at destruction, hence the test in both places.
        if (g_pStockMgr)
            g_pStockMgr->AddNotifyWnd(m_hWnd);
        return r;
    }
    case WM_DESTROY:
        // Unregistered while m_hWnd is still valid; the message then goes on to the base class.
        if (g_pStockMgr)
            g_pStockMgr->RemoveNotifyWnd(m_hWnd);
        break;
    case WM_MSG_NOTIFY: return OnActReport(wParam, lParam);
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
