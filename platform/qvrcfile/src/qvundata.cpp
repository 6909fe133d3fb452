// The user-folder builder.
#include "qvrcfile/qvundata.h"

#include "win32/files.h"

#include <string>

// Creates the folders of a path, dropping a last part that contains a dot: "a/b/c.txt" makes
// "a/b", but "a/b.d/" is kept whole.
BOOL gfnBuildFolders(LPCSTR path) {
    if (!path || !*path) return FALSE;
    std::string p = path;
    size_t cut = p.find_last_of("\\/");
    std::string last = cut == std::string::npos ? p : p.substr(cut + 1);
    if (!last.empty() && last.find('.') != std::string::npos && last != "." && last != "..") {
        if (cut == std::string::npos) return TRUE;  // a file name alone: nothing to make
        p.erase(cut);
    }
    // "/c.txt" is cut down to nothing.
    if (p.empty()) return TRUE;
    return win32::CreateFolders(p) ? TRUE : FALSE;
}
