#pragma once
// Short codes typed into a pane or the main window ("*21", "/41", "98") to
// reach a function without the mouse. A map holds one code set at a time and
// turns a code (exact, case-sensitive) into the set's number for it; what the
// number does belongs to the user of the map.
//
// Sets: 1 the page view's page commands, 2 the main frame's commands, 3 the
// K-chart pane's chart commands, 4 the tick pane's functions, 5 the bid-ask
// pane's, 6 the main window's command box shortcuts ("98" -> "981"). Sets 3
// and 4 have a "*" variant (0) and a "/" variant, chosen by the keyboard type
// of the system parameters.
#include "win32/cstring.h"
#include "win32/types.h"

#include <map>
#include <string>

class ChartQuickCodeMap {
public:
    ChartQuickCodeMap() = default;

    // Empties the map, then loads code set `set` in `variant`. Set 3 knows
    // variants 0 and 1 only (others load nothing), set 4 takes the "/" codes
    // for any variant but 0, the other sets ignore the variant; an unknown set
    // leaves the map empty.
    void Load(int set, int variant);
    // The code's number; false for a code the set does not hold, and for "*34"
    // while feature 14 is not allowed (IsFeatureAllowed).
    bool Lookup(const CString& code, int& number) const;
    // Set 6: "981" for the code of number 0, "891" for number 1. The output is
    // emptied first; false for a code the set does not hold.
    bool ExpandCode(const CString& code, CString& text) const;
    int GetCount() const { return static_cast<int>(m_codes.size()); }

private:
    std::map<std::string, int> m_codes;
};
