// XML documents found by resource number.
#include "resources/xmlres.h"

#include <cstddef>

// Copies a linked-in XML document into the caller's string by its number, through a small table
// searched in order.
extern "C" const unsigned char sorvik_xmlres_141[];
extern "C" const std::size_t sorvik_xmlres_141_size;
extern "C" const unsigned char sorvik_xmlres_146[];
extern "C" const std::size_t sorvik_xmlres_146_size;

namespace sorvik::res {

namespace {

struct XmlEntry {
    UINT id;
    const unsigned char* data;
    // Held by address because the length is defined in another unit and is not a compile-time
    // value here; XmlResource reads it at lookup.
    const std::size_t* size;
};

const XmlEntry kXmlResources[] = {
    {141, sorvik_xmlres_141, &sorvik_xmlres_141_size},
    {146, sorvik_xmlres_146, &sorvik_xmlres_146_size},
};

} // namespace

bool XmlResource(UINT id, std::string& bytes) {
    for (const XmlEntry& e : kXmlResources) {
        if (e.id != id) continue;
        bytes.assign(reinterpret_cast<const char*>(e.data), *e.size);
        return true;
    }
    return false;
}

} // namespace sorvik::res
