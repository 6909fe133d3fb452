#pragma once
// Walking an element's attributes in the parse without a call per step.
//
// pugixml keeps its node and attribute records opaque and answers every
// accessor (first_attribute, next_attribute, name, value) through an exported
// function; on a row of thirty attributes those calls cost more than the
// walk itself. The records are plain structs whose field offsets have stayed
// the same across pugixml releases; `Direct()` checks them once against the
// accessors on a small parse, and when they differ every step goes through
// the accessors again, so a pugixml of another layout is only slower, never
// misread.
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace razattr {

// Field offsets within pugixml's records (see Direct()).
inline constexpr std::size_t kAttrName = sizeof(std::uintptr_t);
inline constexpr std::size_t kAttrValue = kAttrName + sizeof(char*);
inline constexpr std::size_t kAttrNext = kAttrValue + 2 * sizeof(char*);
inline constexpr std::size_t kNodeFirstAttr = sizeof(std::uintptr_t) + 6 * sizeof(void*);

// True when the offsets above match the linked pugixml (checked once).
bool Direct();

template <class T>
inline T Field(const void* record, std::size_t offset) {
    T v;
    std::memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
    return v;
}

inline pugi::xml_attribute_struct* First(pugi::xml_node_struct* node, bool direct) {
    if (!node)
        return nullptr;
    if (direct)
        return Field<pugi::xml_attribute_struct*>(node, kNodeFirstAttr);
    return pugi::xml_node(node).first_attribute().internal_object();
}

inline pugi::xml_attribute_struct* Next(pugi::xml_attribute_struct* a, bool direct) {
    if (direct)
        return Field<pugi::xml_attribute_struct*>(a, kAttrNext);
    return pugi::xml_attribute(a).next_attribute().internal_object();
}

// Name and value, "" for none, as the accessors give them.
inline const char* Name(pugi::xml_attribute_struct* a, bool direct) {
    if (direct) {
        const char* s = Field<const char*>(a, kAttrName);
        return s ? s : "";
    }
    return pugi::xml_attribute(a).name();
}

inline const char* Value(pugi::xml_attribute_struct* a, bool direct) {
    if (direct) {
        const char* s = Field<const char*>(a, kAttrValue);
        return s ? s : "";
    }
    return pugi::xml_attribute(a).value();
}

} // namespace razattr
