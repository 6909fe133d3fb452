#pragma once
// One attribute of a parsed answer: where its name and value stand in the
// parsed text, as offsets from the text's first byte (each also ends with a
// NUL there), with their lengths. Sixteen bytes each: a long answer holds
// hundreds of thousands of them, and the parsed text is under 4 GiB.
#include <cstdint>
#include <string_view>

struct RAZAnswerAttr {
    std::uint32_t nameAt;
    std::uint32_t valueAt;
    std::uint32_t nameLength;
    std::uint32_t valueLength;

    // Name and value in `text`, the parsed text the offsets count from; each
    // view's data() is also a C string.
    std::string_view Name(const char* text) const { return {text + nameAt, nameLength}; }
    std::string_view Value(const char* text) const { return {text + valueAt, valueLength}; }
};

static_assert(sizeof(RAZAnswerAttr) == 16, "an attribute record is four 32-bit numbers");
