// Identity of the program: the resource module and region, the identity texts
// of the version record, the application values by key and the record of the
// installed application.
#include "app/framemgr/appregconfig.h"
#include "common/base/qvcpathmgr.h"
#include "app/startup/sorvikapp.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/base/sysparam.h"

#include "resources/ui.h"

#include "resources/strings.h"
#include "resources/version.h"
#include "win32/files.h"
#include "win32/timeutil.h"
#include "zirevu/regconfig.h"

#include <string>

namespace {

using sorvik::res::Edition;

// The program's own string 60108 ("TW" or "CN"), read before a module is chosen.
CString OwnRegionString() {
    // FindString fills text only through its out-parameter and its result is not checked, so a
    // lookup that leaves text empty returns an empty region.
    std::string text;
    sorvik::res::FindString(sorvik::res::SystemEdition(), 60108, text);
    return CString(text);
}

} // namespace

// Zero padding keeps the width fixed at eight characters, so texts sort in date order: 5 March
// 2024 becomes "20240305". The time of day is ignored.
CString FormatFileDate(const SYSTEMTIME& date) {
    CString text;
    text.Format("%04u%02u%02u", static_cast<unsigned>(date.wYear), static_cast<unsigned>(date.wMonth),
                static_cast<unsigned>(date.wDay));
    return text;
}

// Sets the edition and m_strRegion together. Run it before anything that loads a resource string,
// such as ReadVersionInfo or GetRegionName, because those lookups follow the edition chosen here.
void CSorvikApp::SelectResourceModule(int nLang) {
    // The version libraries are built into the program: choosing one chooses
    // the edition of every later string, dialog and resource lookup (and the
    // code page of the edition).
    // The window layer finds dialogs, menus, key tables and icons among the
    // built-in resources.
    sorvik::res::InstallResourceLoaders();
    switch (nLang) {
    case 0:
        // Only an exact "CN" selects Simplified; any other text, an empty one included, falls to
        // Traditional and "TW".
        if (OwnRegionString() == "CN") {
            sorvik::res::SelectEdition(Edition::Simplified);
            m_strRegion = "CN";
        } else {
            sorvik::res::SelectEdition(Edition::Traditional);
            m_strRegion = "TW";
        }
        break;
    case 1:
        sorvik::res::SelectEdition(Edition::Traditional);
        m_strRegion = "TW";
        break;
    case 2:
        sorvik::res::SelectEdition(Edition::Simplified);
        m_strRegion = "CN";
        break;
    // An nLang outside 0 to 2 takes the region from the program's own string and leaves the
    // current edition as it was.
    default:
        m_strRegion = OwnRegionString();
        break;
    }
}

// Fills m_identity from the version record and publishes the app id through SetQvAppId, which
// GetAppValue and RecordInstalledApp read back with GetQvAppId. It must therefore run before
// RecordInstalledApp builds its key paths.
BOOL CSorvikApp::ReadVersionInfo(LPCSTR pszModulePath) {
    CFileVersion version;
    CVerInfo info;
    // A null or empty path is passed to Open as null. If either the open or the record read fails,
    // identity and app id are both cleared, so no values of an earlier call remain; m_strResText
    // is left alone.
    if (!version.Open(pszModulePath && *pszModulePath ? pszModulePath : nullptr) || !version.VersionInfo(info)) {
        m_identity = CAppIdentity();
        SetQvAppId(CString());
        return FALSE;
    }
    m_identity.strCompanyKey = info[1];
    m_identity.strFurtherText = info[2];
    m_identity.strProductKey = info[3];
    m_identity.strExeName = info[5];
    m_identity.strAppName = info[6];
    m_identity.strConfigFile = info[9];
    m_identity.strTradeLoginMode = info[10];
    m_identity.strVersion = version.QvVerString(1);
    m_identity.strShortVersion = version.QvVerString(0);
    m_identity.strFullVersion = version.QvFullVerString();
    m_identity.strLangName = version.QvLangString();
    CString lang = CStrUtil::LoadResourceString(43800);
    // String 43800 of the chosen edition overrides the record's language name. An empty string, or
    // one differing only in case, keeps the record's spelling.
    if (!lang.IsEmpty() && lang.CompareNoCase(m_identity.strLangName) != 0) m_identity.strLangName = lang;
    m_identity.strAppId = info[8];
    SetQvAppId(info[8]);
    m_strResText[0] = CStrUtil::LoadResourceString(36031);
    m_strResText[1] = CStrUtil::LoadResourceString(36032);
    m_strResText[2] = CStrUtil::LoadResourceString(36033);
    return TRUE;
}

// A region other than "TW" or "CN" gives an empty name, which GetRegionText then inserts as it is.
CString CSorvikApp::GetRegionName() const {
    if (m_strRegion == "TW") return CStrUtil::LoadResourceString(36076);
    if (m_strRegion == "CN") return CStrUtil::LoadResourceString(36077);
    return CString();
}

CString CSorvikApp::GetRegionText() const {
    CString text;
    // String 36075 serves as the format and receives exactly one text argument, so every edition's
    // wording must keep a single %s.
    text.Format(CStrUtil::LoadResourceString(36075).GetString(), GetRegionName().GetString());
    return text;
}

// Keys are compared with case, so "appid" does not match "APPID". Null and unknown keys both
// return an empty text.
CString CSorvikApp::GetAppValue(LPCSTR pszKey) const {
    CString key = pszKey ? pszKey : "";
    const CQvcPathMgr& paths = GetQvcPathMgr();
    if (key == "APPVERSION") return m_identity.strFullVersion;
    if (key == "DDESERVERNAME") return CStrUtil::LoadResourceString(47300);
    if (key == "UserPath") return paths.GetUserRootDir(TRUE);
    if (key == "UserDataPath") return paths.GetUserDataDir();
    if (key == "APPID") return GetQvAppId();
    if (key == "InstallFolder") return paths.GetInstallDir();
    if (key == "APPLANG") return m_identity.strLangName;
    return CString();
}

// Updates the per-user record of this app id, then sets the registry key and profile name. The
// second part runs even when the record cannot be opened.
void CSorvikApp::RecordInstalledApp() {
    const CAppIdentity& id = m_identity;
    CString recordPath = CAppRegConfig::BuildKeyPath(id.strCompanyKey, id.strProductKey) + "\\AppList\\" + GetQvAppId();
    CRegConfig record;
    if (record.Init(recordPath)) {
        CString storedVersion = record.LoadString(nullptr, "Version", "");
        // An empty stored version means there is no earlier one to archive. This block must
        // precede the saves below, since it reads the old InstallDate and Lang that they
        // overwrite.
        if (!storedVersion.IsEmpty() && storedVersion != id.strVersion) {
            // One History value per earlier version: "Hist<n>" with the
            // number of values already there.
            HKEY history = nullptr;
            if (RegCreateKeyEx(HKEY_CURRENT_USER, recordPath + "\\History", 0, nullptr, 0, KEY_READ | KEY_WRITE,
                               nullptr, &history, nullptr) == ERROR_SUCCESS) {
                DWORD count = 0;
                RegQueryInfoKey(history, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                                nullptr, nullptr, nullptr);
                RegCloseKey(history);
                CString name, value;
                // Numbering starts at zero: with two values present the next is "Hist2", holding
                // old install date, version and language separated by commas.
                name.Format("Hist%u", static_cast<unsigned>(count));
                value.Format("%s,%s,%s", record.LoadString(nullptr, "InstallDate", "").GetString(),
                             storedVersion.GetString(), record.LoadString(nullptr, "Lang", "").GetString());
                record.Save("History", name, value);
            }
        }
        record.Save(nullptr, "Name", id.strAppName);
        record.Save(nullptr, "Executable", id.strExeName);
        record.Save(nullptr, "Version", id.strVersion);
        record.Save(nullptr, "Lang", id.strLangName);
        record.Save(nullptr, "CfgFile", id.strConfigFile);
        // Starting the same version again keeps its date; a first record or a changed version gets
        // today's.
        if (storedVersion != id.strVersion) record.Save(nullptr, "InstallDate", CTime::GetCurrentTime().Format("%Y%m%d"));
    }
    // The application key: HKEY_CURRENT_USER\Software\<company>\<product>\<app id>.
    static CString s_registryKey, s_profileName;
    // Static storage keeps the text behind m_pszProfileName in place after this function returns.
    s_registryKey = id.strCompanyKey + "\\" + id.strProductKey;
    s_profileName = GetQvAppId();
    SetRegistryKey(s_registryKey);
    m_pszProfileName = s_profileName;
}

// Without a colour set it returns FALSE and leaves strOut untouched. Otherwise the style text
// replaces strOut and its size marks become numbers.
BOOL CSorvikApp::ExpandHtmlStyle(CString& strOut, CFontSet* pFonts, CColorSet* pColors) const {
    if (!pColors) return FALSE;
    const int base = pFonts ? pFonts->GetSize() : CSysParam::ScreenDefaultFontSize();
    // Without a font manager a step is one unit: base 12 gives large 13, small 11, then 10, 9 and
    // 8. Each smaller size is stepped from the one before it.
    auto step = [](int size, int steps) { return g_pFontMgr ? g_pFontMgr->StepFontSize(size, steps) : size + steps; };
    const int large = step(base, 1);
    const int small = step(base, -1);
    const int xsmall = step(small, -1);
    const int xxsmall = step(xsmall, -1);
    const int xxxsmall = step(xxsmall, -1);
    pColors->GetHtmlStyle(strOut);
    const struct {
        const char* name;
        int size;
    } sizes[] = {{"[FONTSIZE_SMALL]", small},     {"[FONTSIZE_NORMAL]", base},     {"[FONTSIZE_LARGE]", large},
                 {"[FONTSIZE_XSMALL]", xsmall},   {"[FONTSIZE_XXSMALL]", xxsmall}, {"[FONTSIZE_XXXSMALL]", xxxsmall}};
    // The brackets belong to the searched names, so "[FONTSIZE_SMALL]" cannot match inside
    // "[FONTSIZE_XSMALL]" and the order of the table does not matter.
    for (const auto& s : sizes) {
        CString number;
        number.Format("%d", s.size);
        strOut.Replace(s.name, number);
    }
    return TRUE;
}

// Takes the colours from the window's colour set; if none is found, the other overload returns
// FALSE.
BOOL CSorvikApp::ExpandHtmlStyle(CString& strOut, CFontSet* pFonts, CWnd* pWnd) const {
    return ExpandHtmlStyle(strOut, pFonts, GetColorSetOfWnd(pWnd));
}
