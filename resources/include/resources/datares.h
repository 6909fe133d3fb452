#pragma once
// The program's resources as raw data, for FindResource / LoadResource /
// LockResource / SizeofResource (win32/rsrc.h) and PlaySound(SND_RESOURCE):
//   "WAVE"  wave sounds (resources/sounds), by number or by name ("report")
//   "ANIGIF" animated pictures (resources/anigif), by number or by name
//   "XML"   the XML documents found by number (resources/xmlres.h)
// Type names are compared without regard to case.
#include "win32/rsrc.h"

namespace sorvik::res {

bool DataResource(win32::ResourceKey type, win32::ResourceKey name, const void** data, std::size_t* size,
                  bool* typeKnown = nullptr);

// Makes DataResource the program's resource loader.
void InstallDataResources();

} // namespace sorvik::res
