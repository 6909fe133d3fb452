#pragma once
// The presentation lists of a trading service, as the deal manager hands them
// out (CDealMgr::GetActReportInfoList and its neighbours): report statuses,
// markets, currencies, exchanges, view settings, extra texts, order sources,
// actions and the password rules. They come from the "TradeConfig" section
// of the service's trade layout:
//
//   <TradeConfig>
//     <ActReports><List No='1'><Status Code='0' Flags='1' Display='1'
//                 Text='...' Key='[UID]:[TT]:[TYPE]:[TSID]'/>...</List>...</ActReports>
//     <Markets><Market Code='HK' Name='...' MarketNo='1' MarketNo2='0' Flag='0' TT='101'/>...</Markets>
//     <Currencies><Currency Code='HKD' Name='...'/>...</Currencies>
//     <Exchanges><Exchange Code='HK' Name='...'/>...</Exchanges>
//     <TradeDefault Values='v0,v1,...,v12'/>
//     <ViewSettings><View Key='1830' V0='0' V1='6' V2='' V3='0' V4='' V5='0'/>...</ViewSettings>
//     <Extra><Item Key='Logout' Value='...'/>...</Extra>
//     <Sources><Source Type='1' Code='W' Name='...' Index='0'/>...</Sources>
//     <Actions><Action ID='1' Text='...'/>...</Actions>
//     <PwdSetting First='0' Second='0'/>
//     <Messages><Message No='10002' Key='LoginDBMessage' Url='' Text='...'
//               Width='0' Height='0'/>...</Messages>
//     <Footers><Footer No='1821' Url='' Text='...' Height='24'/>...</Footers>
//     <TradeBarSettings><TradeBarSetting Market='6' Values='99,15,7,0,1'/>...</TradeBarSettings>
//     <TradeBarSeq Value='0,1,2,6,3,5,4'/>
//     <HomeLayout><GroupDoc DefaultHome='1' .../></HomeLayout>
//     <CASetting Value='14'/>
//     <TradeExe Name='...'/>
//   </TradeConfig>
//
// Missing attributes take 0 or the empty text.
#include "win32/cstring.h"
#include "win32/types.h"

#include <map>
#include <vector>

// One report status of a status list (lists: 1 Taiwan stock, 2 Taiwan
// futures and options, 3 overseas, 4 emerging stock).
class CActReportInfo {
public:
    int Code = 0;
    DWORD Flags = 0;      // copied to an order's OrderFlags
    int Display = 0;      // the report is shown when greater than 0
    CString StatusText;
    CString KeyTemplate;  // "[UID]", "[TT]", "[TYPE]", "[TSID]" placeholders
};

class CMarketInfo {
public:
    CString Code;   // e.g. the suffix after the last "." of an overseas symbol
    CString Name;
    int MarketNo = 0;
    int MarketNo2 = 0;
    int MarketFlag = 0;
    int TradeType = 0;   // the TT of orders on that market
};

class CCurrencyInfo {
public:
    CString Code;
    CString Name;
};

class CExchangeInfo {
public:
    CString Code;
    CString Name;
};

// Six values of one view key, in this order.
struct ViewSetting {
    int Value0 = 0;
    int Value1 = 0;
    CString Value2;
    int Value3 = 0;
    CString Value4;
    int Value5 = 0;
};

// Thirteen values whose meaning belongs to their readers.
struct TradeDefaultSetting {
    static constexpr int kCount = 13;
    int Values[kCount] = {};
};

class CSourceInfo {
public:
    CString Name;
    CString Code;     // one character
    int Index = 0;    // position in a list
};

using CActReportInfoLists = std::map<WORD, std::vector<CActReportInfo>>;
using CSourceLists = std::map<WORD, std::map<char, CSourceInfo>>;
