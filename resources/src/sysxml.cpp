// Built-in system XML documents of both editions.
#include "resources/sysxml.h"

#include <strings.h>

#include <cstddef>

// Hands out a copy of the built-in system XML document, Traditional or Simplified. One name is
// recognised, in upper or lower case; another name returns false and leaves `bytes` untouched. The
// form without an edition uses the one current at the call.
extern "C" const unsigned char sorvik_sysxml_zh_TW[];
extern "C" const std::size_t sorvik_sysxml_zh_TW_size;
extern "C" const unsigned char sorvik_sysxml_zh_CN[];
extern "C" const std::size_t sorvik_sysxml_zh_CN_size;

namespace sorvik::res {

bool SystemXmlResource(Edition edition, const std::string& name, std::string& bytes) {
    if (strcasecmp(name.c_str(), kSystemXmlName) != 0) return false;
    if (edition == Edition::Simplified)
        bytes.assign(reinterpret_cast<const char*>(sorvik_sysxml_zh_CN), sorvik_sysxml_zh_CN_size);
    else
        bytes.assign(reinterpret_cast<const char*>(sorvik_sysxml_zh_TW), sorvik_sysxml_zh_TW_size);
    return true;
}

bool SystemXmlResource(const std::string& name, std::string& bytes) {
    return SystemXmlResource(CurrentEdition(), name, bytes);
}

} // namespace sorvik::res
