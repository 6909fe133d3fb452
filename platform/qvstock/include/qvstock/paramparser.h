#pragma once
// Reader of the row-range texts that come with page notifications: pairs of
// a first row (counted from 0) and a row count, "first,count", separated by
// ";" ("0,3;10,2"). Blanks around numbers are allowed; empty entries are
// ignored. An entry that is not such a pair is kept, so that the positions of
// the others stay as sent, but cannot be read.
#include "win32/types.h"

#include <vector>

class CParamParser {
public:
    // Reads a text, replacing what was read before (null: nothing). TRUE when
    // every entry is a readable pair.
    BOOL fnParseParam(const char* text);
    // Number of entries read, readable or not.
    int fnGetLength() const { return static_cast<int>(m_pairs.size()); }
    // The pair at an index; FALSE for an index out of range or an entry that
    // is not a pair (first and count are then left alone).
    BOOL fnGetParamPair(int index, int& first, int& count) const;

private:
    struct Pair {
        int first = 0;
        int count = 0;
        bool ok = false;
    };
    std::vector<Pair> m_pairs;
};
