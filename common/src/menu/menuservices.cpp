// The services the menu configuration asks when it was given none, and the
// stamp of a file's present content.
#include "common/menu/menuservices.h"

#include "win32/files.h"

#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <time.h>

namespace {

// Until the program registers its own: no document, no rights, no symbols.
class CNoMenuServices : public IMenuServices {
public:
    BOOL LoadSystemXml(CXmlDoc&) override { return FALSE; }
    CString GetUserFavoriteDir() override { return CString(); }
    CString GetUserExtraValue(LPCTSTR) override { return CString(); }
    BOOL GetUserMenuXml(CString&) override { return FALSE; }
    CString GetHtmlExchanges(int) override { return CString(); }
    BOOL HasMenuFunction(CString&) override { return FALSE; }
    BOOL CheckExchAuthCaption(CString&) override { return FALSE; }
    BOOL IsQueryPageNo(int) override { return FALSE; }
    BOOL IsSymbolExchAuthorized(LPCTSTR) override { return FALSE; }
    BOOL IsAnyExchAuthorized(LPCTSTR) override { return FALSE; }
    BOOL GetSymbolExchKind(LPCTSTR, int&) override { return FALSE; }
    BOOL GetSymbolType(LPCTSTR, int&) override { return FALSE; }
    CString GetSymbolExtV1(LPCTSTR) override { return CString(); }
    BOOL SupportsUJKExchanges() override { return FALSE; }
    BOOL GetSymbolGroup(int, LPCTSTR, CString&, std::vector<NamedCode>&) override { return FALSE; }
    BOOL GetNewsProviders(std::vector<NamedCode>&) override { return FALSE; }
    void ClearModulePages() override {}
    void SetModulePage(int, LPCTSTR, LPCTSTR) override {}
    void ClearMenuPages() override {}
    void SetMenuPage(int, LPCTSTR, LPCTSTR) override {}
    void SetCompanionPage(LPCTSTR, LPCTSTR) override {}
};

IMenuServices* g_programServices = nullptr;

} // namespace

void SetProgramMenuServices(IMenuServices* services) { g_programServices = services; }

IMenuServices& ProgramMenuServices() {
    if (g_programServices) return *g_programServices;
    static CNoMenuServices none;
    return none;
}

BOOL AppendFileStamp(LPCTSTR path, CString& stamp) {
    struct stat st {};
    std::string native = win32::ResolvePath(path ? path : "");
    if (native.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        stamp += "-;";
        return TRUE;
    }
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    constexpr long long kSettleNs = 2'000'000'000LL;
    const long long age = (static_cast<long long>(now.tv_sec) - st.st_mtim.tv_sec) * 1'000'000'000LL +
                          (now.tv_nsec - st.st_mtim.tv_nsec);
    char buf[128];
    std::snprintf(buf, sizeof buf, "%llu:%llu:%lld:%lld.%09ld;", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
                  static_cast<long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec));
    stamp += buf;
    return age >= kSettleNs ? TRUE : FALSE;
}
