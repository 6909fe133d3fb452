#pragma once
// One attribute of a parsed answer: name and value as they stand in the
// parsed text (each also ends with a NUL there), with their lengths.
#include <cstdint>
#include <string_view>

struct RAZAnswerAttr {
    const char* name;
    const char* value;
    std::uint32_t nameLength;
    std::uint32_t valueLength;

    std::string_view Name() const { return {name, nameLength}; }
    std::string_view Value() const { return {value, valueLength}; }
};
