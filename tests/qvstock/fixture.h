#pragma once
// The quote tests' fixture (a quote service on the simulated exchange with a
// test clock), releasing the stock store after each test and reading the
// records of the collected notifications.
#include "quote_fixture.h"

namespace qvstocktest {

using quotetest::kDate;
using quotetest::kSeed;
using quotetest::Note;

class QuoteFixture : public quotetest::QuoteFixture {
protected:
    void TearDown() override {
        qvStockFini();
        quotetest::QuoteFixture::TearDown();
    }
    // The records of the collected notifications of a kind.
    std::vector<const unsigned char*> Records(int kind) {
        std::vector<const unsigned char*> out;
        for (const Note& n : notes) {
            if (n.kind != kind) continue;
            void* rec = nullptr;
            int code = 0;
            if (VDGetNotify(n.handle, &rec, &code, static_cast<WPARAM>(kind)) && rec)
                out.push_back(static_cast<const unsigned char*>(rec));
        }
        return out;
    }
};

} // namespace qvstocktest
