#pragma once
// The answers of the query codes, built from the books.
#include <string>
#include <vector>

namespace sim {

class BrokerStore;

struct QueryItem {
    std::string code;
    std::string header;
    int recordLength = 0;
    std::string records;  // recordLength times the count
    int balanceDate = 0;  // yyyymmdd
};

// The items of the codes that are known, in the order asked.
std::vector<QueryItem> BuildQueryItems(BrokerStore& books, const std::string& queryId,
                                       const std::vector<std::string>& codes);

} // namespace sim
