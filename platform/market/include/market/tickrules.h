#pragma once
// Price steps of the markets: the tick of a price, the next valid price above
// and below it, rounding to a valid price, and the daily price limits.
//
// Prices are integers: the price times 10^decimals of the instrument (Taiwan
// stocks, warrants and options 2 decimals, Hong Kong stocks 3).
#include <cstdint>

namespace market {

inline constexpr int32_t kNoPrice = INT32_MIN;   // no value

// The tick table an instrument trades by.
enum class TickRule : uint8_t { TwStock, TwWarrant, Index, Future, Option, HongKong, Fx };

int TickSize(TickRule rule, int price);          // step upward from price
int PriceUp(TickRule rule, int price);           // next valid price above
int PriceDown(TickRule rule, int price);         // next valid price below (at least one tick)
int RoundToTick(TickRule rule, int price);       // nearest valid price (at least one tick)
// Daily limits of +-10 % of the reference, rounded inward to the tick; both
// are kNoPrice when the reference is missing or not positive.
void DailyLimits(TickRule rule, int ref, int* up, int* down);

} // namespace market
