// The built-in system files as the packed store's built-in copy.
#include "resources/sysfiles.h"

#include "qvrcfile/qvrcfile.h"

#include <cstddef>

// Generated from resources/sysfiles/files.txt (resources.cmake).
extern "C" bool sorvik_system_file_at(std::size_t i, unsigned* id, const char** name, const char** region, int* rw,
                                      int* title, const unsigned char** data, std::size_t* size);

namespace sorvik::res {

void InstallSystemFiles() { qvrc::SetBuiltInFiles(&sorvik_system_file_at); }

namespace {

// Installed whenever this unit is linked in.
[[maybe_unused]] const bool g_installed = (InstallSystemFiles(), true);

} // namespace

} // namespace sorvik::res
