#pragma once
// The quote service's notifications of a simulated trading day, one second at
// a time, as a benchmark feeds them to what it measures: the clock moves one
// second, the service is pumped, and the records it notified (every kind, in
// the order they came) are copied out, so that the measured loop relays them
// as the stock manager does. The buffers are kept from second to second: once
// the busiest second has been seen, collecting allocates nothing.
//
// Use: start the service (VDInit, VDInitData, VDRTConnect) on the clock,
// subscribe the symbols, then Attach() and call NextSecond() before each
// measured round (outside the timed part). Over the day's close the service
// has nothing more to say: NextSecond() returns false.
#include "quote/vdapi.h"
#include "sim/exchange.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

// The quote service connected on the clock set before (VDInit, VDInitData,
// VDRTConnect), as the benchmarks start it.
inline void ConnectQuoteService() {
    VDInit(nullptr, "", "", "");
    VDInitData("", "bench", "TW");
    VDRTConnectInfo info;
    VDRTConnect(&info);
}

// The ids of the first `n` symbols of a group of the quote service.
inline std::vector<std::string> GroupSymbols(const char* group, int n) {
    void* recs = nullptr;
    int count = 0;
    VDGetGroupSymbol(group, "", &recs, &count, 1);
    std::vector<std::string> ids;
    for (int i = 0; i < count && static_cast<int>(ids.size()) < n; ++i)
        ids.emplace_back(static_cast<const SymbolInfo*>(recs)[i].id);
    VDFree(recs);
    return ids;
}

class DayStream {
public:
    static constexpr std::size_t kRecordBytes = 512;
    struct Record {
        int code = 0;
        std::array<unsigned char, kRecordBytes> bytes{};
    };

    explicit DayStream(sim::ManualClock& clock, int closeSecs = 13 * 3600 + 30 * 60) : clock_(clock), close_(closeSecs) {
        records_.reserve(256);
    }

    // The service's notifications come here from now on.
    void Attach() { VDSetNotifyCallback(&DayStream::Collect, this); }

    // One more second of the day: false once the clock is past the close.
    bool NextSecond() {
        count_ = 0;
        if (SecsOfDay() >= close_) return false;
        clock_.Advance(1000);
        VDPump();
        ++seconds_;
        total_ += count_;
        return true;
    }

    // The records of the last second, in the order they came.
    const Record* begin() const { return records_.data(); }
    const Record* end() const { return records_.data() + count_; }
    std::size_t size() const { return count_; }

    long long Seconds() const { return seconds_; }
    long long Total() const { return total_; }

private:
    int SecsOfDay() const { return market::SecsOfMs(clock_.NowMs()); }

    static void Collect(void* ctx, UINT msg, WPARAM kind, LPARAM handle) {
        auto* self = static_cast<DayStream*>(ctx);
        void* rec = nullptr;
        int code = 0;
        if (msg != WM_QUOTE_NOTIFY || !VDGetNotify(handle, &rec, &code, kind) || !rec) return;
        if (self->count_ == self->records_.size()) self->records_.emplace_back();
        Record& r = self->records_[self->count_++];
        r.code = code;
        std::memcpy(r.bytes.data(), rec, kRecordBytes);
    }

    sim::ManualClock& clock_;
    int close_;
    std::vector<Record> records_;
    std::size_t count_ = 0;
    long long seconds_ = 0;
    long long total_ = 0;
};

} // namespace bench
