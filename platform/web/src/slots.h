#pragma once
// The slot table of the page host interface: each operation's script name
// and argument shape, and the call of one slot with decoded arguments.
#include "web/htmlexternal.h"

#include <string>
#include <vector>

namespace web_detail {

// Argument kinds: 't' text, 'i' int, 'o' out text, 'n' out int.
struct SlotInfo {
    const char* name;
    const char* args;
    bool hasResult;
};

extern const SlotInfo kSlots[CHtmlExternal::kSlotCount];

// Index of a slot by script name, -1 when none.
int FindSlot(const std::string& name);

struct SlotArg {
    std::string text;  // 't' and 'o' (the out text's starting value)
    int number = 0;    // 'i' and 'n'
};

struct SlotAnswer {
    int result = 0;
    bool hasOut = false;
    bool outIsText = false;
    std::string outText;
    int outNumber = 0;
    bool notAvailable = false;  // the host did not implement the slot
};

// Calls slot `slot` of `host` with args (one per letter of the slot's shape,
// already checked). Runs on the user-interface thread.
SlotAnswer CallSlot(CHtmlExternal& host, int slot, std::vector<SlotArg>& args);

} // namespace web_detail
