#pragma once
// The resource check: every resource id that the program's code asks for must
// exist in both editions, and both editions must hold the same ids. The
// resources tests run it over the source tree and fail with the missing ids.
#include "resources/strings.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik::res {

enum class Kind { String, Dialog, Menu, Accelerators, Icon, Cursor, Bitmap, Sound };
const char* KindName(Kind kind);

// The ids an edition holds, by kind (icons and cursors are shared by both).
using IdSet = std::map<Kind, std::set<UINT>>;
IdSet BuiltInIds(Edition edition);

// A use of an id by the code.
struct ResourceRef {
    Kind kind;
    UINT id;
    std::string where;  // file:line
};

struct Missing {
    Kind kind;
    UINT id;
    std::string edition;  // "zh_TW", "zh_CN" or "both"
    std::string where;    // the first use, or empty
};

// Ids that one edition has and the other lacks.
std::vector<Missing> CompareEditions(const IdSet& traditional, const IdSet& simplified);
// Uses whose id is missing from an edition.
std::vector<Missing> CheckReferences(const std::vector<ResourceRef>& refs, const IdSet& traditional, const IdSet& simplified);

// Finds the literal ids of the calls that load resources in a source text:
// LoadString(N), LoadResourceString(N), qvShowMessage(owner, N, ...),
// _qvSetErrCode(N ...), "IDD = N", CDialog(N ...) and LoadMenu / LoadIcon /
// LoadCursor / LoadAccelerators / LoadBitmap with MAKEINTRESOURCE(N) or a plain N,
// PlaySound(MAKEINTRESOURCE(N), ...).
void ScanSource(std::string_view text, const std::string& file, std::vector<ResourceRef>& out);
// Scans the .cpp and .h files under `folder` (folders named "tests", "build*"
// and hidden ones are skipped).
void ScanTree(const std::string& folder, std::vector<ResourceRef>& out);

// One line per missing id: "string 60109 missing from zh_CN (used at a.cpp:12)".
std::string Describe(const std::vector<Missing>& missing);

} // namespace sorvik::res
