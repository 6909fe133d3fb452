/*
 * Builds two XML texts in memory, one for stocks and one for futures, as rows inside numbered Data
 * blocks: orders, then fills, then holdings or positions, with a fourth block of totals for
 * futures. Nearly everything in a row is derived from its index i, so the text depends on the
 * arguments alone and not on a clock or a file. The same index ties the blocks together, as a fill
 * carries the OrderNo and OID of the order with its index. The stock builder prints each row into
 * a fixed buffer, while the futures builder joins small attribute strings made by the helpers
 * between the two.
 */
#pragma once
// The combined trade answers of 10,000 rows that the trading-service
// benchmarks read: the stock page's (orders with two actions each, fills and
// holdings) and the futures page's (orders with or without two actions, fills,
// open positions and position totals), every row with all the attributes the
// page carries.
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace trade_answers {

// The order the server lists the stock answer's orders in.
enum class Order { Newest, Oldest, Shuffled };

// A stock combined answer of `rows` rows: half orders, three tenths fills, the
// rest holdings.

inline std::string StockAnswer(int rows, Order order) {
    // Holdings take what integer division leaves, so the three counts add up to rows: 10,000 gives
    // 5,000, 3,000 and 2,000, and 7 gives 3, 2 and 2.
    int orders = rows / 2, fills = rows * 3 / 10, holdings = rows - orders - fills;
    // idx holds order numbers in listing order. Only the position of a row changes with the Order
    // argument; order i has the same contents wherever it stands.
    std::vector<int> idx(static_cast<size_t>(orders));
    for (int i = 0; i < orders; ++i)
        idx[static_cast<size_t>(i)] = i;
    // Oldest needs no step, since the list is already ascending. The fixed seed makes each run
    // with the same standard library shuffle alike, so timings compare over the same text.
    if (order == Order::Newest)
        std::reverse(idx.begin(), idx.end());
    else if (order == Order::Shuffled)
        std::shuffle(idx.begin(), idx.end(), std::mt19937(42));
    std::string xml = "<Result ServerTime='20240105 133000'><Data Type='0'>";
    // All three loops reuse this buffer. snprintf cuts a row that needs more than 2,047 characters
    // and its result is not looked at here, so enlarge the buffer when adding attributes; a cut
    // row would lose its closing tags.
    char buf[2048];
    for (int i : idx) {
        // Builds the time as a decimal number, minutes in the hundreds and seconds below: i = 125
        // gives 90000 + 200 + 5 = 90205, which %06d prints as 090205.
        int t = 90000 + (i / 60) * 100 + i % 60;
        // The arguments follow the placeholders in strict order: nine for the Row, seven for the
        // first Subrow, nine for the second. Order 905 gets StockID 1005 and price 415.50 in all
        // three. The actions get ODID 2i and 2i + 1, so no two actions in the answer share one,
        // while both repeat the OID of their order.
        std::snprintf(buf, sizeof buf,
                      "<Row TDate='20240105' TT='0' StockID='%04d' BS='B' OT='0' PriceType='L' Price='%d.50' "
                      "Qoriginal='2000' OrderNo='W%05d' IsPreOrder='N' Qmatched='1000' Qnext='2000' CanCancel='Y' "
                      "CanModify='Y' CreateTime='20240105 %06d' State='50' StateMsg='partly' Code='0' CodeMsg='' "
                      "OID='%d' Source='API' AID='9800001' Qcurrent='2000' PayType='' AvgPrice='%d.50' "
                      "UpdateTime='20240105 %06d' Closed='N' ConfirmTime='20240105 %06d' PromoteBroker='' "
                      "Amt='100000.00' CID='C%d' CanHigh='N'><Detail>"
                      "<Subrow Action='0' CreateTime='20240105 %06d' Qcancel='0' Qcurrent='2000' ODID='%d' "
                      "TDate='20240105' TT='0' StockID='%04d' BS='B' OT='0' Price='%d.50' Qmatched='0' "
                      "OrderNo='W%05d' MatchTime='' Fee='0' Tax='0' OID='%d' OMID='' ConfirmTime='20240105 %06d' />"
                      "<Subrow Action='6' CreateTime='20240105 %06d' Qcancel='0' Qcurrent='2000' ODID='%d' "
                      "TDate='20240105' TT='0' StockID='%04d' BS='B' OT='0' Price='%d.50' Qmatched='1000' "
                      "OrderNo='W%05d' MatchTime='%06d' Fee='20' Tax='0' OID='%d' OMID='%d' "
                      "ConfirmTime='20240105 %06d' /></Detail></Row>",
                      1000 + i % 900, 10 + i % 500, i, t, i, 10 + i % 500, t, t, i, t, 2 * i, 1000 + i % 900,
                      10 + i % 500, i, i, t, t, 2 * i + 1, 1000 + i % 900, 10 + i % 500, i, t, i, i, t);
        xml += buf;
    }
    xml += "</Data><Data Type='1'>";
    for (int k = 0; k < fills; ++k) {
        // Shuffled steps through the fills by a prime, which visits each index once unless fills
        // is a multiple of 7919: with 3,000 fills, k = 1 gives 1919 and k = 2 gives 838. The
        // product fits an int up to k = 271,181. With no fills the body never runs, so the
        // remainder never divides by zero.
        int i = order == Order::Newest ? fills - 1 - k : order == Order::Oldest ? k : (k * 7919) % fills;
        // There are never more fills than orders, so each OrderNo and OID here belongs to an order
        // above. MatchTime has nine digits, 90000 + i padded to six and then a fixed 123, so it
        // rises with i: fill 7 has 090007123.
        std::snprintf(buf, sizeof buf,
                      "<Row TDate='20240105' TT='0' StockID='%04d' BS='S' OT='0' Price='%d.25' Qmatched='1000' "
                      "OrderNo='W%05d' MatchTime='%06d123' Fee='20' Tax='30' AID='9800001' OID='%d' OMID='%d' "
                      "StockName='stock' Source='API' CID='C%d' />",
                      1000 + i % 900, 10 + i % 500, i, 90000 + i, i, i, i);
        xml += buf;
    }
    xml += "</Data><Data Type='2'>";
    for (int k = 0; k < holdings; ++k) {
        // Holdings carry no time, so Newest and Oldest list them alike and only Shuffled scatters
        // them, with the same prime step as the fills. i becomes the StockID, which keeps each
        // holding distinct.
        int i = order == Order::Newest || order == Order::Oldest ? k : (k * 7919) % holdings;
        std::snprintf(buf, sizeof buf,
                      "<Row TT='0' StockID='%05d' StockName='stock' Qty0Info1='1000' Qty0Info2='0' Qty0Info3='0' "
                      "Qty0Info4='2000' Qty0Info5='500' Qty3Info1='50' Qty3Info2='0' Qty3Info3='0' Qty3Info4='0' "
                      "Qty3Info5='10' Qty1Info1='3000' Qty1Info2='0' Qty1Info3='0' Qty1Info4='1000' "
                      "Qty1Info5='2000' Qty2Info1='0' Qty2Info2='0' Qty2Info3='0' Qty2Info4='0' Qty2Info5='0' "
                      "Cost='100.00' RefPrice='101.00' AMT='5000.00' Restricted='0' Remit='0' CRSellOut='0' "
                      "DBSellOut='0' CRRedeem='0' DBRedeem='0' Payment='0' CRAmount='0' DBAmount='0' "
                      "CRSecurityAmt='0' DBGuarantee='0' CRInt='0' DBInt='0' Fee='0' />",
                      i);
        xml += buf;
    }
    xml += "</Data></Result>";
    return xml;
}

// The leading space lets calls be chained straight after a tag name. The value goes in as it is,
// without escaping, so it must not contain a single quote, an ampersand or a less-than sign.
inline std::string Attr(const char* name, const std::string& value) { return std::string(" ") + name + "='" + value + "'"; }

inline std::string Num(long long v) { return std::to_string(v); }

// Time(3661) is 20240102 100101. The date and the space take nine characters, so callers use
// substr(9) to get the time alone; keep that offset in step with the format. i must stay below
// 54,000, where the hour would reach 24.
inline std::string Time(int i) {
    char buf[32];
    int s = 9 * 3600 + i;  // one order a second from 09:00:00
    std::snprintf(buf, sizeof buf, "20240102 %02d%02d%02d", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

// A futures combined answer: `orders` orders with `actions` actions each, then
// fills, open positions and position totals; orders and fills oldest first.
inline std::string FuturesAnswer(int orders, int actions, int fills, int positions, int totals) {
    std::string xml = "<?xml version='1.0' encoding='big5' ?><Result ServerTime='20240102 133000'><Data Type='0'>";
    for (int i = 0; i < orders; ++i) {
        // Every third order has the fixed code and the others cycle through 40 numbers, as i % 40
        // * 50 is taken from the left: i = 41 gives 7000 + 50, so TXO17050F4. ProductType below
        // tests the same i % 3 and has to change with it.
        std::string comm = i % 3 ? "TXO1" + Num(7000 + i % 40 * 50) + "F4" : "TXFF4";
        // OID counts from 1, while OrderNo and CID use i from 0: the first order has OID 1,
        // OrderNo F100000 and CID c0.
        xml += "<Row" + Attr("TDate", "20240102") + Attr("AID", "F900001") + Attr("OID", Num(i + 1)) +
               Attr("OrderNo", "F" + Num(100000 + i)) + Attr("ProductType", i % 3 ? "1" : "0") +
               Attr("CommID", comm) + Attr("CommName", "臺指期") + Attr("BS", i % 2 ? "B" : "S") +
               Attr("CommID2", "") + Attr("CommName2", "") + Attr("BS2", "") + Attr("PriceType", "L") +
               Attr("Price", Num(17000 + i % 100)) + Attr("CreateTime", Time(i)) + Attr("Cond", "R") +
               Attr("Offset", "0") + Attr("Qoriginal", "5") + Attr("Qcurrent", "4") + Attr("Qmatched", "2") +
               Attr("CanCancel", "Y") + Attr("CanModify", "Y") + Attr("State", "50") + Attr("StateMsg", "部分成交") +
               Attr("Code", "0") + Attr("CodeMsg", "") + Attr("Source", "API") + Attr("AvgPrice", "17001") +
               Attr("IsPreOrder", "N") + Attr("UpdateTime", Time(i + 1)) + Attr("OrgID", "") +
               Attr("ConfirmTime", Time(i)) + Attr("Closed", "N") + Attr("Amt", "34002") +
               Attr("CID", "c" + Num(i)) + "><Detail>";
        // Action 0 leaves its match fields empty, and later ones carry a price, a quantity and a
        // time. With actions at 0 the Detail element stays but is empty. ODID is unique only up to
        // two actions an order: a third on order 0 would get 2, the number of order 1's first.
        for (int a = 0; a < actions; ++a)
            xml += "<Subrow" + Attr("Action", a ? "9" : "0") + Attr("CreateTime", Time(i + a)) +
                   Attr("ODID", Num(i * 2 + a)) + Attr("TDate", "20240102") + Attr("ProductType", "0") +
                   Attr("CommID", comm) + Attr("CommName", "臺指期") + Attr("PriceMatch", a ? "17001" : "") +
                   Attr("QtyMatch", a ? "2" : "") + Attr("BS", "B") + Attr("CommID2", "") + Attr("CommName2", "") +
                   Attr("BS2", "") + Attr("PriceMatch2", "") + Attr("QtyMatch2", "") + Attr("Qcurrent", "4") +
                   Attr("Qcancel", "1") + Attr("Offset", "0") + Attr("OrderNo", "F" + Num(100000 + i)) +
                   Attr("MatchTime", a ? Time(i).substr(9) : "") + Attr("Fee", "60.00") + Attr("Tax", "70.00") +
                   Attr("Currency", "TWD") + Attr("OID", Num(i + 1)) + Attr("OMID", Num(i)) +
                   Attr("ConfirmTime", Time(i)) + Attr("Price", "17000") + " />";
        xml += "</Detail></Row>";
    }
    xml += "</Data><Data Type='1'>";
    // Fill i repeats the OID and OrderNo of order i, so fills beyond the number of orders would
    // refer to none.
    for (int i = 0; i < fills; ++i)
        xml += "<Row" + Attr("TDate", "20240102") + Attr("AID", "F900001") + Attr("OID", Num(i + 1)) +
               Attr("OrderNo", "F" + Num(100000 + i)) + Attr("ProductType", "0") + Attr("CommID", "TXFF4") +
               Attr("CommName", "臺指期") + Attr("BS", "B") + Attr("PriceMatch", "17001") + Attr("QtyMatch", "1") +
               Attr("CommID2", "") + Attr("CommName2", "") + Attr("BS2", "") + Attr("PriceMatch2", "") +
               Attr("QtyMatch2", "") + Attr("Currency", "TWD") + Attr("MatchTime", Time(i).substr(9)) +
               Attr("Fee", "60.00") + Attr("Tax", "70.00") + Attr("OMID", Num(i)) + Attr("Source", "API") +
               Attr("Offset", "0") + Attr("CID", "c" + Num(i)) + Attr("Cond", "R") + " />";
    xml += "</Data><Data Type='2'>";
    // CommID counts down while the rows go forward, so three positions are K3, K2 and K1: distinct
    // codes, listed against their numeric order.
    for (int i = 0; i < positions; ++i)
        xml += "<Row" + Attr("TDate", "20240102") + Attr("ProductType", Num(i % 4)) +
               Attr("CommID", "K" + Num(positions - i)) + Attr("CommName", "臺指期") + Attr("BS", "B") +
               Attr("CommID2", "") + Attr("CommName2", "") + Attr("BS2", "") + Attr("Qty", "2") +
               Attr("AvgPrice", "17500") + Attr("Gain", "40000.00") + Attr("RefPrice", "17600") +
               Attr("Deposit1", "368000.00") + Attr("Qty2", "") + Attr("AvgPrice2", "") + Attr("Gain2", "") +
               Attr("RefPrice2", "") + Attr("Deposit2", "") + Attr("PreTDate", "20240101") +
               Attr("Cost", "7000000.00") + Attr("Cost2", "") + Attr("Currency", "TWD") + Attr("Symb", "TXF") +
               Attr("Symb2", "") + Attr("BQty", "2") + Attr("SQty", "0") + Attr("BMQty", "2") + Attr("SMQty", "0") +
               Attr("ChargeQty", "2") + Attr("MixQty", "0") + Attr("SetQty", "0") + Attr("CID", "") +
               Attr("Source", "API") + Attr("CurPrice", "17600") + Attr("Offset", "") + Attr("OrderNo", "F1") +
               Attr("OrderNo2", "") + " />";
    xml += "</Data><Data Type='3'>";
    // The totals are identical except for SortKey, which alone tells one row from another.
    for (int i = 0; i < totals; ++i)
        xml += "<Row" + Attr("ProductType", "0") + Attr("CommID", "TXF") + Attr("BS", "B") +
               Attr("CommLongName", "臺股期貨") + Attr("CommName", "臺指期") + Attr("Qty", "2") +
               Attr("AvgPrice", "17500") + Attr("Gain", "40000.00") + Attr("RefPrice", "17600") +
               Attr("Deposit", "368000.00") + Attr("CommID2", "") + Attr("BS2", "") + Attr("CommLongName2", "") +
               Attr("CommName2", "") + Attr("Qty2", "") + Attr("AvgPrice2", "") + Attr("Gain2", "") +
               Attr("RefPrice2", "") + Attr("Deposit2", "") + Attr("ChargeQty", "2") + Attr("MixQty", "0") +
               Attr("SetQty", "0") + Attr("CID", "") + Attr("Source", "API") + Attr("Currency", "TWD") +
               Attr("SortKey", Num(i)) + " />";
    xml += "</Data></Result>";
    return xml;
}

} // namespace trade_answers
