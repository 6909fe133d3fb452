#pragma once
// Reads a result XML of the library into plain values for the tests.
#include "win32/cstring.h"

#include <string>
#include <vector>

namespace hktest {

// What a result XML says.
struct Result {
    bool wellFormed = false;
    bool followUp = false;
    int cmd = 0, sub = 0;                     // follow-up request
    std::vector<std::string> params;          // its parameters
    int code = -1;
    std::string errCode, desc;
    int clientError = -1;
    std::string serverTime;
    std::vector<std::vector<std::string>> records;  // F0, F1, ... ("" for a missing field)
    std::vector<std::string> summary;
    struct Block {
        std::string id, mk;
        std::vector<std::vector<std::string>> records;
    };
    std::vector<Block> blocks;
    std::string info;  // the markup inside Data/Info
    // Field f of record r ("" when absent).
    std::string F(size_t r, size_t f) const;
};
Result Read(const CString& xml);

} // namespace hktest
