// The installer's set-up commands, run by the service manager registry before
// any window or manager exists.
#include "app/startup/qvcmgr.h"

#include "app/startup/appwnd.h"
#include "app/startup/qvcpathmgr.h"
#include "app/startup/setupcmdline.h"
#include "app/startup/sorvikapp.h"

#include "msxml/msxml.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "win32/msgbox.h"
#include "zirevu/qvcutil.h"

#include <cstdio>
#include <filesystem>

namespace {

CQVLog& Log()
{
    static CQVLog log("CQvcMgr");
    return log;
}

// The sub-folders of a user folder that the shared user folder gives a new
// user, and its files beside them; files the user has already are kept.
BOOL CopySharedUserFolder(const std::string& from, const std::string& to)
{
    namespace fs = std::filesystem;
    static const char* const kFolders[] = {"Data", "Favorite", "Layout", "Page", "Recent"};
    std::error_code ec;
    // The error_code overload reports a failure through ec instead of throwing, so a missing
    // shared folder simply gives FALSE.
    if (!fs::is_directory(from, ec))
        return FALSE;
    fs::create_directories(to, ec);
    // create_directories also returns false for a folder that already exists, so ec is tested and
    // not the result.
    if (ec)
        return FALSE;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, ec))
        if (entry.is_regular_file(ec))
            fs::copy_file(entry.path(), fs::path(to) / entry.path().filename(), fs::copy_options::skip_existing, ec);
    for (const char* folder : kFolders) {
        const fs::path source = fs::path(from) / folder;
        if (!fs::is_directory(source, ec))
            continue;
        // Merges into a folder the user already has: missing files are added at every depth,
        // existing ones stay. Failures here are not reported; TRUE means that the shared folder
        // exists and the target could be made.
        fs::copy(source, fs::path(to) / folder, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    }
    return TRUE;
}

} // namespace

BOOL CQvcMgr::CheckComponent()
{
    msxml::IXMLDOMDocumentPtr doc;
    // The document is made only to see that it can be; doc releases it on return. On FALSE
    // InitInstance undoes its early steps and ends the start-up.
    if (SUCCEEDED(doc.CreateInstance(msxml::CLSID_DOMDocument30)) && doc)
        return TRUE;
    CString text;
    text.Format(CStrUtil::LoadResourceString(38970).GetString(), "C001", "MSXML2 error");
    ShowMessageStr(nullptr, text, MB_OK | MB_ICONEXCLAMATION);
    Log().Write(8, "CQvcMgr::CheckComponent() : Create MSXML2 fail(C001)");
    return FALSE;
}

BOOL CQvcMgr::ProcessSetupCommands()
{
    CSetupCmdLine cmd;
    return ProcessSetupCommands(cmd);
}

// Collects the program's names and folders, connects the commands to the program through callbacks
// and runs them. The identity must have been read before, as InitInstance does in step 9. TRUE
// makes InitInstance stop at step 17.
BOOL CQvcMgr::ProcessSetupCommands(CSetupCmdLine& cmd)
{
    CSorvikApp* app = GetSorvikApp();
    if (!app)
        return FALSE;
    const CAppIdentity& id = app->GetIdentity();
    CSetupCommands::Places places;
    places.company = id.strCompanyKey;
    places.product = id.strProductKey;
    places.appId = id.strAppId.IsEmpty() ? GetQvAppId() : id.strAppId;
    places.exeName = id.strExeName;
    places.programFolder = CQvcPathMgr::GetProgramDir().GetString();
    places.userDataFolder = CQvcUtil::GetUserDataFolder().GetString();
    places.declaration = app->GetRegionText();
    places.oldProductKey = CStartupSettings::ReadText(CSorvikApp::GetQvIniPath(), "Setup", "OldProductKey", 260);
    if (places.oldProductKey.IsEmpty())
        places.oldProductKey = "Pellam";
    CSetupCommands commands(places);
    // A handled command ends the start before step 18, so the installation is recorded from here.
    // An empty module falls back to the version module, and nothing is recorded when the version
    // info cannot be read.
    commands.recordInstalledApp = [app](const CString& module) {
        if (app->ReadVersionInfo(module.IsEmpty() ? app->GetVersionModule() : module))
            app->RecordInstalledApp();
    };
    commands.checkComponent = [this] { CheckComponent(); };
    commands.copyUserFolder = &CopySharedUserFolder;
    commands.showMessage = [](const CString& text, const CString& caption) {
        ::MessageBox(nullptr, text, caption, MB_YESNO);
    };
    commands.printUsage = [](const CString& text) {
        std::fputs(text.GetString(), stdout);
        // Redirected output is buffered; flushing sends the text out at once.
        std::fflush(stdout);
    };
    return commands.Run(cmd);
}
