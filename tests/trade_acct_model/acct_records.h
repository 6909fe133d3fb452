#pragma once
// Message-service records of the account reports, built field by field.
#include <cstdio>
#include <string>

namespace accttest {

inline std::string Fixed(const std::string& s, std::size_t width) {
    std::string out = s.substr(0, width);
    out.resize(width, ' ');
    return out;
}
inline std::string Digits(long long v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, v);
    return buf;
}

// A stock record ("10"): event, order number, trade class, credit kind,
// side, symbol, price in hundredths, quantity, second quantity, date, time,
// sequence number; 128 bytes unless cut to `length`.
struct StockRec {
    std::string event = "01";
    std::string authNo = "A0001";
    char cls = '0';
    char credit = ' ';
    char side = 'B';
    std::string symbol = "2330";
    long long price = 58000;
    long long qty = 1;
    long long qty2 = 0;
    std::string date = "20240605";
    std::string time = "093000";
    int seq = 1;
    std::size_t length = 128;

    std::string str() const {
        std::string r = "10" + Fixed(event, 2) + Fixed("9800001", 7) + Fixed(authNo, 5) + cls + credit + side +
                        Fixed(symbol, 6) + Digits(price, 8) + Digits(qty, 8) + Digits(qty2, 8) + std::string(5, ' ') +
                        "N" + Fixed(date, 8) + Fixed(time, 6) + Digits(seq, 8);
        r.resize(128, ' ');
        r.resize(length, ' ');
        return r;
    }
};

// A futures and options record ("11"): product, event, order number, side,
// price type, code character, condition, first leg with side and price in
// thousandths, second leg with side and price, quantities, date, time,
// sequence number.
struct FutRec {
    char product = 'F';
    std::string event = "01";
    std::string authNo = "F0001";
    char side = 'B';
    char priceType = '0';
    char code = '0';
    char cond = '0';
    std::string leg1 = "TXFF4";
    char leg1Side = 'B';
    long long price = 17400000;
    std::string leg2;
    char leg2Side = ' ';
    long long price2 = 0;
    long long qty = 1;
    long long qty2 = 0;
    std::string date = "20240605";
    std::string time = "093000";
    int seq = 1;
    std::size_t length = 128;

    std::string str() const {
        std::string r = std::string("11") + product + Fixed(event, 2) + Fixed("F900001", 7) + Fixed(authNo, 5) + side +
                        priceType + code + cond + Fixed(leg1, 10) + leg1Side + Digits(price, 10) + Fixed(leg2, 10) +
                        leg2Side + Digits(price2, 10) + Digits(qty, 4) + Digits(qty2, 4) + " " + Fixed(date, 8) +
                        Fixed(time, 6) + Digits(seq, 8);
        r.resize(128, ' ');
        r.resize(length, ' ');
        return r;
    }
};

} // namespace accttest
