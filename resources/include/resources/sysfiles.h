#pragma once
// The system files built into the program (resources/sysfiles: default
// pages, page templates, system column sets), handed to the packed system
// store's library as its built-in copy (qvrc::SetBuiltInFiles).
namespace sorvik::res {

// Done when this library is loaded as a shared library, and by
// InstallResourceLoaders (resources/ui.h) where it is linked in statically.
void InstallSystemFiles();

} // namespace sorvik::res
