#pragma once
// Reads a result XML of the library into plain values for the tests.
#include "win32/cstring.h"

#include <map>
#include <string>
#include <vector>

namespace twtest {

// One "Record" (or "Summary") element: its fields by number, its details.
struct Fields {
    std::map<int, std::string> f;
    bool Has(int n) const { return f.count(n) != 0; }
    std::string operator[](int n) const {
        auto it = f.find(n);
        return it == f.end() ? std::string() : it->second;
    }
    // Field numbers in the order the element carries them.
    std::vector<int> order;
};

struct Record : Fields {
    std::vector<Fields> details;
};

struct Result {
    bool wellFormed = false;
    int code = -1;
    std::string errCode, desc;
    int clientError = -1;
    std::vector<Record> records;
    bool hasSummary = false;
    Fields summary;
    std::string info;  // the markup inside Data (the Info element and what it holds)
    std::string infoData; // text of Info/Data (the character data of pass-through pages)
};
Result Read(const CString& xml);

} // namespace twtest
