#pragma once
// A fee or tax schedule set up from the text the login service gives a
// customer, and the amount it takes from a trade.
//
// The text is a list of entries separated by ';' (or new lines); blanks are
// ignored. An entry is
//     NAME[.DEAL[.SIDE]][:PREFIX]=RATE[,MINIMUM[,MAXIMUM]]
// NAME is the schedule's key ("FeeRate", "TaxRate"; other names are skipped,
// so one text may carry both), DEAL a deal (market) code, SIDE a side letter
// (B, S, N), PREFIX the start of the symbols the entry is for. RATE is a
// fraction of the amount, MINIMUM and MAXIMUM bound the result (0: none).
// A text that is only a number is a rate for every trade.
//
// Calculate takes the most specific entry that matches: a longer symbol
// prefix first, then deal and side, then deal, then neither. The result is
// amount x rate within the bounds (a minimum applies only to an amount above
// 0); no matching entry, or an amount of 0 or less, takes nothing.
#include "win32/afx.h"

#include <vector>

class CFeeSpec {
public:
    CFeeSpec();
    ~CFeeSpec();

    // Reads the entries of `key` in `text`: the number of entries read, 0
    // for a text without any, -1 for a text that cannot be read (the
    // schedule is then empty, so no stale rate is used).
    int Setup(LPCSTR text, LPCSTR key);
    double Calculate(double amount, int deal, int side, LPCSTR symbol) const;
    int GetRuleCount() const { return static_cast<int>(m_rules.size()); }
    void Clear() { m_rules.clear(); }

private:
    struct Rule {
        int deal = -1;  // -1: any
        int side = 0;   // 0: any
        CString prefix;
        double rate = 0, minimum = 0, maximum = 0;
    };
    std::vector<Rule> m_rules;
};
