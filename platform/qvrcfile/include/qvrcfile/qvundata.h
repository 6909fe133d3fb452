#pragma once
// The user-folder builder.
#include "win32/types.h"

// Creates every missing folder of `path` (Windows or native separators). A
// path that ends with a separator, or whose last part has no '.', is a folder
// and is created itself; otherwise the last part names a file and only the
// folders above it are made ("C:\User\Page\a.qap" makes "C:\User\Page").
// TRUE when the folders exist afterwards.
BOOL gfnBuildFolders(LPCSTR path);
