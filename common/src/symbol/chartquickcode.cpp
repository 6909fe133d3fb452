// The quick-code sets and their look-up.
#include "common/symbol/chartquickcode.h"

#include "common/stock/featurecheck.h"

#include <initializer_list>
#include <utility>

namespace {

using Codes = std::initializer_list<std::pair<const char*, int>>;

// Each pair is the code as typed and the number it stands for. Numbers need not be consecutive:
// this set goes from 13 to 15.
const Codes kSet1 = {{"*21", 0},  {"*22", 1},  {"*23", 2},  {"*24", 3},  {"*25", 4},
                     {"*26", 5},  {"*27", 6},  {"*28", 7},  {"*29", 8},  {"*30", 9},
                     {"*31", 10}, {"*32", 11}, {"*33", 12}, {"*34", 13}, {"*36", 15}};
const Codes kSet2 = {{"*1", 0}, {"*2", 1}, {"*3", 2}, {"*4", 3}};
const Codes kSet3Star = {{"*00", 0},  {"*01", 1},  {"*02", 2},  {"*03", 3},  {"*04", 4},  {"*05", 5},
                         {"*09", 6},  {"*07", 7},  {"*08", 8},  {"*84", 9},  {"*83", 10}, {"*85", 11},
                         {"*82", 12}, {"*81", 13}, {"*80", 14}, {"*79", 15}, {"*78", 16}, {"*77", 17},
                         {"*76", 18}, {"*75", 19}, {"*74", 20}, {"*73", 21}, {"*71", 22}, {"*72", 23},
                         {"*86", 24}, {"*87", 25}, {"*88", 26}, {"*89", 27}, {"*90", 28}, {"*91", 31}};
const Codes kSet3Slash = {{"/00", 0},  {"/01", 1},  {"/28", 2},  {"/32", 3},  {"/27", 4},  {"/05", 5},
                          {"/09", 6},  {"/07", 7},  {"/08", 8},  {"/84", 9},  {"/83", 10}, {"/85", 11},
                          {"/82", 12}, {"/81", 13}, {"/80", 14}, {"/79", 15}, {"/78", 16}, {"/77", 17},
                          {"/76", 18}, {"/75", 19}, {"/74", 20}, {"/73", 21}, {"/71", 22}, {"/72", 23},
                          {"/86", 24}, {"/87", 25}, {"/88", 26}, {"/89", 27}, {"/90", 28}, {"/91", 31},
                          {"/23", 29}, {"/26", 30}};
// Set 4 after its run "41" to "70" (numbers 1 to 30).
const Codes kSet4Rest = {{"72", 31}, {"73", 32}, {"74", 33}, {"75", 34}, {"76", 35}, {"80", 36},
                         {"81", 37}, {"82", 39}, {"83", 40}, {"84", 41}, {"85", 42}, {"86", 43},
                         {"87", 44}, {"98", 48}, {"79", 79}, {"71", 71}, {"99", 99}, {"999", 999}};
const Codes kSet5 = {{"*71", 0}, {"*79", 1}};
const Codes kSet6 = {{"98", 0}, {"89", 1}};

} // namespace

// Replaces the map with one set. In set 3 variant 0 takes the star codes and 1 the slash codes,
// while another variant leaves the map empty, as does an unknown set. Set 4 uses the slash for
// every variant but 0.
void ChartQuickCodeMap::Load(int set, int variant) {
    m_codes.clear();
    auto add = [this](const Codes& codes) {
        // emplace keeps the first number if a code occurs twice, so a duplicate added later to a
        // table would have no effect.
        for (const auto& [code, number] : codes) m_codes.emplace(code, number);
    };
    switch (set) {
    case 1: add(kSet1); break;
    case 2: add(kSet2); break;
    case 3:
        if (variant == 0) add(kSet3Star);
        else if (variant == 1) add(kSet3Slash);
        break;
    case 4: {
        const std::string prefix = variant == 0 ? "*" : "/";
        // Code 41 gets number 1 and code 70 gets 30; the prefix is part of the key, so "*41" and
        // "/41" never match each other.
        for (int n = 41; n <= 70; ++n) m_codes.emplace(prefix + std::to_string(n), n - 40);
        for (const auto& [code, number] : kSet4Rest) m_codes.emplace(prefix + code, number);
        break;
    }
    case 5: add(kSet5); break;
    case 6: add(kSet6); break;
    default: break;
    }
}

bool ChartQuickCodeMap::Lookup(const CString& code, int& number) const {
    // This code depends on a feature permission whichever set is loaded. On each failure number
    // keeps its old value.
    if (code == "*34" && !IsFeatureAllowed(14)) return false;
    auto it = m_codes.find(std::string(code.GetString(), static_cast<size_t>(code.GetLength())));
    if (it == m_codes.end()) return false;
    number = it->second;
    return true;
}

// TRUE only says that the code is in the loaded set. Text is set just for numbers 0 and 1: with
// set 1, "*21" gives "981", "*22" gives "891", and "*23" returns true with an empty text. Callers
// therefore have to check the text as well.
bool ChartQuickCodeMap::ExpandCode(const CString& code, CString& text) const {
    text.Empty();
    auto it = m_codes.find(std::string(code.GetString(), static_cast<size_t>(code.GetLength())));
    if (it == m_codes.end()) return false;
    if (it->second == 0) text = "981";
    else if (it->second == 1) text = "891";
    return true;
}
