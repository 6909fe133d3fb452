// The inventory lines of the record model.
#include "trade/acct/acctinventory.h"

#include "qvlog/qvlog.h"
#include "trade/acct/acctrecord.h"

#include <algorithm>
#include <cstring>

namespace {

std::int32_t I32(const unsigned char* rec, int at) {
    std::int32_t v;
    std::memcpy(&v, rec + at, sizeof v);
    return v;
}

std::uint16_t U16(const unsigned char* rec, int at) {
    std::uint16_t v;
    std::memcpy(&v, rec + at, sizeof v);
    return v;
}

CString TrimmedCode(const unsigned char* rec, int from, int to) {
    const char* p = reinterpret_cast<const char*>(rec);
    int b = to;
    while (b > from && (p[b - 1] == ' ' || p[b - 1] == '\0')) --b;
    const void* nul = std::memchr(p + from, '\0', static_cast<std::size_t>(b - from));
    if (nul)
        b = static_cast<int>(static_cast<const char*>(nul) - p);
    return CString(p + from, b - from);
}

CString RightTrimmed(const CString& text) {
    CString out = text;
    out.TrimRight();
    return out;
}

} // namespace

// ---- one line ------------------------------------------------------------------

StoreBlockData* StoreItemData::AnswerBlock(int kind) {
    switch (kind) {
    case 0: return &Cash;
    case 1: return &Agent;
    case 2: return &Certificate;
    default: return nullptr;
    }
}

StoreBlockData* StoreItemData::OrderBlock(int creditKind) {
    switch (creditKind) {
    case 0: return &Cash;
    case 5: return &Agent;
    case 6: return &Certificate;
    default: return nullptr;
    }
}

void StoreItemData::ApplyInventory(int kind, std::int32_t a, std::int32_t b, std::int32_t c) {
    StoreBlockData* block = AnswerBlock(kind);
    if (!block)
        return;
    block->AnswerExtra = c;
    block->AnswerLocked = b;
    block->Pre += a;
    if (kind == 0)
        block->Pre += c;
    block->PreAvail = block->Pre - b;
}

void StoreItemData::AddArrange(int creditKind, int side, std::int32_t filled, std::int32_t ordered) {
    StoreBlockData* block = OrderBlock(creditKind);
    if (!block)
        return;
    if (side == 'B') {
        block->BuyFilled += filled;
        block->BuyOrdered += ordered;
    } else {
        block->SellFilled += filled;
        block->SellOrdered += ordered;
    }
}

void StoreItemData::Derive() {
    DayTradeOffset = std::min(Agent.BuyFilled, Certificate.SellFilled);
    DayTradeOffsetOrdered = std::min(Agent.BuyOrdered, Certificate.SellOrdered);

    Cash.Remainder = Cash.Pre + Cash.BuyFilled - Cash.SellFilled;
    Cash.RemainderByOrders = Cash.PreAvail + Cash.BuyOrdered - Cash.SellOrdered;
    Cash.Usability = Cash.PreAvail - Cash.SellOrdered;

    Agent.Remainder = Agent.Pre + Agent.BuyFilled - Agent.SellFilled - DayTradeOffset;
    Agent.RemainderByOrders = Agent.PreAvail + Agent.BuyOrdered - Agent.SellOrdered - DayTradeOffsetOrdered;
    Agent.Usability = Agent.PreAvail - Agent.SellOrdered;

    Certificate.Remainder = Certificate.Pre + Certificate.SellFilled - Certificate.BuyFilled - DayTradeOffset;
    Certificate.RemainderByOrders =
        Certificate.PreAvail + Certificate.SellOrdered - Certificate.BuyOrdered - DayTradeOffsetOrdered;
    Certificate.Usability = Certificate.PreAvail - Certificate.BuyOrdered;

    Cash.Reserved = Agent.Reserved = Certificate.Reserved = 0;
}

// ---- the model's lines -----------------------------------------------------------

int CReportRecordModel::LoadInventory(const void* records, int count, int length) {
    if (!records) {
        InventoryItems.clear();
        return 0;
    }
    if (length < ACCT_F011_LENGTH) {
        static CQVLog log("AcctAnswers");
        log.Write(QVLOG_ERROR, "F011 answer refused: records of %d bytes, its layout needs %d", length,
                  ACCT_F011_LENGTH);
        return 0;
    }
    const auto* bytes = static_cast<const unsigned char*>(records);
    for (int i = 0; i < count; ++i) {
        const unsigned char* rec = bytes + static_cast<std::size_t>(i) * static_cast<std::size_t>(length);
        const int kind = U16(rec, 0);
        if (kind > 2)
            continue;
        const CString code = TrimmedCode(rec, 2, 8);
        auto it = std::find_if(InventoryItems.begin(), InventoryItems.end(),
                               [&](const std::shared_ptr<StoreItemData>& line) { return line->Symbol == code; });
        StoreItemData* line = nullptr;
        if (it != InventoryItems.end()) {
            line = it->get();
        } else {
            auto added = std::make_shared<StoreItemData>();
            added->Symbol = code;
            line = added.get();
            InventoryItems.push_back(std::move(added));
        }
        line->ApplyInventory(kind, I32(rec, 8), I32(rec, 12), I32(rec, 16));
    }
    return 1;
}

void CReportRecordModel::ClearInventory() { InventoryItems.clear(); }

void CReportRecordModel::SetBalanceDate(int yyyymmdd) { BalanceDate = yyyymmdd == 0 ? 0 : MakeTime(yyyymmdd, 0); }

const StoreItemList& CReportRecordModel::BuildStoreList(bool allOrders) {
    StoreItemList lines;
    lines.reserve(InventoryItems.size());
    for (const auto& line : InventoryItems)
        if (line)
            lines.push_back(std::make_shared<StoreItemData>(*line));

    // Today's orders count unless the answer's balance already holds them:
    // the balance date must lie a whole day before the first record.
    bool count = true;
    if (BalanceDate != 0) {
        if (StockRecords.empty())
            count = false;
        else if (StockRecords.front().Time != 0)
            count = (StockRecords.front().Time - BalanceDate) / 86400 > 0;
    }
    AuthArrangeList orders;
    if (count && BuildArrangeList(StockRecords, 0, false, orders)) {
        for (const AuthArrangeData& order : orders) {
            const CString symbol = RightTrimmed(order.Order.Symbol);
            auto it = std::find_if(lines.begin(), lines.end(),
                                   [&](const std::shared_ptr<StoreItemData>& line) { return line->Symbol == symbol; });
            StoreItemData* line = nullptr;
            if (it != lines.end()) {
                line = it->get();
            } else if (allOrders || order.GetFillRowCount() > 0) {
                auto added = std::make_shared<StoreItemData>();
                added->Symbol = symbol;
                line = added.get();
                lines.push_back(std::move(added));
            }
            if (line)
                line->AddArrange(order.Order.CreditKind, order.Order.Side, order.Order.FilledQty, order.Order.Qty);
        }
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const std::shared_ptr<StoreItemData>& a, const std::shared_ptr<StoreItemData>& b) {
                         return std::strcmp(a->Symbol.GetString(), b->Symbol.GetString()) < 0;
                     });
    for (auto& line : lines)
        line->Derive();
    StoreList = std::move(lines);
    return StoreList;
}
