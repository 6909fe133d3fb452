#pragma once
// The inventory lines of the record model: per stock, the holdings of the
// three credit kinds (cash, margin purchase, short sale) as the inventory
// answer ("F011") gives them, with the day's buys and sells of the stock
// orders and fills added and what remains and is usable derived from both.
// User-interface thread only.
#include "win32/cstring.h"

#include <cstdint>
#include <memory>
#include <vector>

// One credit kind of a symbol.
struct StoreBlockData {
    std::int32_t Pre = 0;                // balance before the day
    std::int32_t PreAvail = 0;           // Pre less the unavailable quantity
    std::int32_t BuyFilled = 0;          // bought today
    std::int32_t BuyOrdered = 0;         // today's buy orders after cancels
    std::int32_t SellFilled = 0;
    std::int32_t SellOrdered = 0;
    std::int32_t Remainder = 0;          // balance after today's fills
    std::int32_t RemainderByOrders = 0;  // available balance after today's orders
    std::int32_t Usability = 0;          // still usable
    std::int32_t Reserved = 0;
    std::int32_t AnswerExtra = 0;        // the answer's third quantity
    std::int32_t AnswerLocked = 0;       // the answer's unavailable quantity
};

// One symbol's line.
struct StoreItemData {
    CString Symbol;
    StoreBlockData Cash;
    StoreBlockData Agent;        // margin purchase
    StoreBlockData Certificate;  // short sale
    std::int32_t DayTradeOffset = 0;
    std::int32_t DayTradeOffsetOrdered = 0;

    // The block of a credit kind of the answer (0, 1, 2) or of an order (0,
    // 5, 6); null for any other.
    StoreBlockData* AnswerBlock(int kind);
    StoreBlockData* OrderBlock(int creditKind);
    // Adds one answer record's quantities (balance, unavailable, third).
    void ApplyInventory(int kind, std::int32_t a, std::int32_t b, std::int32_t c);
    // Adds an order: filled and ordered quantities by its side.
    void AddArrange(int creditKind, int side, std::int32_t filled, std::int32_t ordered);
    // Remainders, usable quantities and the day-trade offsets.
    void Derive();
};

using StoreLineList = std::vector<std::shared_ptr<StoreItemData>>;

// Length of one inventory answer record.
constexpr int ACCT_F011_LENGTH = 20;
