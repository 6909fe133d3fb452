#pragma once
// XML documents of the program found by resource number (the utility
// library's CXmlDoc::LoadRes reads them once InstallResourceLoaders has run):
//   141  colour presets and colour-picker palettes of the colour scheme
//   146  the trade colour set (the trade library's colour table)
// The files are resources/xmlres/<id>-<name>.xml, UTF-8, shared by both
// editions.
#include "win32/types.h"

#include <string>

namespace sorvik::res {

// The bytes of XML resource `id`; false when there is none.
bool XmlResource(UINT id, std::string& bytes);

} // namespace sorvik::res
