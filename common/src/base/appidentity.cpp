// The program's identity (see appidentity.h).
#include "common/base/appidentity.h"

#include "resources/version.h"
#include "win32/files.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Holds the program's id and derives names from it and from the home folder; the class name takes
// the id as it is at each call, so SetQvAppId has to come first.
CString g_appId;

} // namespace

const CString& GetQvAppId() { return g_appId; }

void SetQvAppId(const CString& appId) { g_appId = appId; }

const CVerInfo& GetVersionTexts() {
    static const CVerInfo info = [] {
        CVerInfo v;
        CFileVersion fv;
        if (fv.Open())
            fv.VersionInfo(v);
        return v;
    }();
    return info;
}

CString GetFrameMgrClassName() { return "SORVIKFrameMgr" + GetQvAppId(); }

CString GetInstanceKey() {
    const std::string home = win32::HomeFolder();
    std::error_code ec;
    // Symbolic links are resolved, so two spellings of one folder give one key; a folder that
    // cannot be resolved is hashed as spelled.
    std::filesystem::path real = std::filesystem::canonical(home, ec);
    const std::string path = ec ? home : real.string();
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : path) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    CString key;
    key.Format("SORVIKHome%016llX", static_cast<unsigned long long>(hash));
    return key;
}
