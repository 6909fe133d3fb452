#pragma once
// The program's built-in system XML documents, found by name as a data
// resource of the program: "SORVIKHLD.XML" (root element "Configuration":
// top menus, symbol menus, module maps, typed page addresses, home document).
// Each edition has its own copy (captions in its own script); the bytes are
// UTF-8 with an XML declaration that says so.
#include "resources/strings.h"

#include <string>

namespace sorvik::res {

// The name of the program's system XML document.
inline constexpr const char* kSystemXmlName = "SORVIKHLD.XML";

// The bytes of the built-in document `name` (compared without case) of the
// edition / of the current edition; false when there is none.
bool SystemXmlResource(Edition edition, const std::string& name, std::string& bytes);
bool SystemXmlResource(const std::string& name, std::string& bytes);

} // namespace sorvik::res
