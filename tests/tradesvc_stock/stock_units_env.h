#pragma once
// Runs one stock request class the way the service does, without a server:
// the factory creates it, its parameter text is built from the items (which
// makes the records of order requests), and a fixed answer is parsed into a
// result that carries a record list.
#include "stock_read.h"
#include "tshld/razfactory.h"
#include "tshld/razparam.h"
#include "tsapi/tsstockrecords.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace twtest {

struct Unit {
    RAZCallerBlock block;
    RAZResult result;
    RAZRequestList requests;
    CString params;  // of the first request
    int parsed = -1;
    Result view;
    // Decoded parameters of the first request.
    std::map<std::string, std::string> Params() const;
    template <class R>
    R& Rec(size_t i) {
        return *static_cast<R*>(block.records.at(i).get());
    }
    size_t Count() const { return block.records.size(); }
};

struct UnitCall {
    int type = 2;
    int sub = 0;
    RAZRowList rows;
    std::string answer;        // parsed by every request of the call, one after the other
    int accounts = 1;          // 0, 1 or 2 accounts
    RAZTextList ca = RAZTextList(7);
    int pwdLevel = 2;
    bool recordList = true;
    bool withLength = false;   // the answer passed with its length, not as a zero-terminated text
};

std::unique_ptr<Unit> RunUnit(const UnitCall& call);

// "<Result><Data>" + rows + "</Data></Result>"
std::string Rows(const std::string& rows);

} // namespace twtest
