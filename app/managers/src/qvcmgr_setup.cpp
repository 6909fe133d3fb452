// The installer's set-up commands, run by the service manager registry before
// any window or manager exists.
#include "app/managers/qvcmgr.h"

#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "common/base/qvcpathmgr.h"
#include "app/managers/setupcmdline.h"
#include "app/managers/userfolder.h"
#include "common/base/appservices.h"

#include "msxml/msxml.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "win32/msgbox.h"
#include "zirevu/qvcutil.h"
#include "zirevu/textutil.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

CQVLog& Log()
{
    static CQVLog log("CQvcMgr");
    return log;
}

// The shared user folder gives a new user its folders and default files
// (the frame manager's user-folder copy, CFrameMgr::CopyUserFolder).
BOOL CopySharedUserFolder(const std::string& from, const std::string& to)
{
    CopyUserFolderTree(from.c_str(), to.c_str(), TRUE);
    return TRUE;
}

} // namespace

BOOL CQvcMgr::CheckComponent()
{
    msxml::IXMLDOMDocumentPtr doc;
    if (SUCCEEDED(doc.CreateInstance(msxml::CLSID_DOMDocument30)) && doc)
        return TRUE;
    CString text;
    text.Format(CStrUtil::LoadResourceString(38970).GetString(), "C001", "MSXML2 error");
    ShowMessageStr(nullptr, text, MB_OK | MB_ICONEXCLAMATION);
    Log().Write(8, "CQvcMgr::CheckComponent() : Create MSXML2 fail(C001)");
    return FALSE;
}

BOOL CQvcMgr::IsLaunchValueAcceptable(const CString& value)
{
    if (value.IsEmpty() || value.GetLength() > kMaxLaunchValue)
        return FALSE;
    for (int i = 0; i < value.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (c <= 0x20 || c >= 0x7F)
            return FALSE;
    }
    // The frame manager reads the value URL-decoded: no control characters
    // may come out of it either.
    const CString decoded = CUrlEncoder::Decode(value);
    for (int i = 0; i < decoded.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(decoded[i]);
        if (c < 0x20 || c == 0x7F)
            return FALSE;
    }
    return decoded.GetLength() == static_cast<int>(std::strlen(decoded.GetString()));
}

BOOL CQvcMgr::HandleVexoLCmd()
{
    CSetupCmdLine cmd;
    return HandleVexoLCmd(cmd, GetFrameMgrWindow());
}

BOOL CQvcMgr::HandleVexoLCmd(CSetupCmdLine& cmd, CWnd* target)
{
    BOOL handled = FALSE;
    CString name, value;
    for (BOOL more = cmd.GetFirstParam(name, value); more; more = cmd.GetNextParam(name, value)) {
        if (name != "launchVask")
            continue;
        // The value carries the customer's login id and launch token.
        Log().Write(64, "--VexoL Cmd: login--");
        if (value.IsEmpty())
            break;
        bool anyField = false;
        CString rest = value, field;
        while (!anyField && CStrUtil::GetNextField(rest, field, ','))
            anyField = !field.IsEmpty();
        if (!anyField)
            break;
        if (!IsLaunchValueAcceptable(value)) {
            Log().Write(8, "HandleVexoLCmd(): launch value refused (%d characters)", value.GetLength());
            continue;
        }
        Log().Write(64, "HandleVexoLCmd()");
        if (!target || !target->GetSafeHwnd()) {
            Log().Write(8, "HandleVexoLCmd(): no frame manager to take the launch");
            continue;
        }
        target->SendMessage(WM_FRAMEMGR_LAUNCH, 0, reinterpret_cast<LPARAM>(value.GetString()));
        handled = TRUE;
    }
    return handled;
}

BOOL CQvcMgr::ProcessSetupCommands()
{
    CSetupCmdLine cmd;
    return ProcessSetupCommands(cmd);
}

BOOL CQvcMgr::ProcessSetupCommands(CSetupCmdLine& cmd)
{
    IAppServices* app = GetAppServices();
    if (!app)
        return FALSE;
    const CAppIdentity& id = app->GetIdentity();
    CSetupCommands::Places places;
    places.company = id.strCompanyKey;
    places.product = id.strProductKey;
    places.appId = id.strAppId.IsEmpty() ? GetQvAppId() : id.strAppId;
    places.exeName = id.strExeName;
    CSetupCommands::SetRunFolders(places);
    places.declaration = app->GetRegionText();
    places.oldProductKey = CStartupSettings::ReadText(CStartupSettings::IniPath(), "Setup", "OldProductKey", 260);
    if (places.oldProductKey.IsEmpty())
        places.oldProductKey = "Pellam";
    CSetupCommands commands(places);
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
        std::fflush(stdout);
    };
    return commands.Run(cmd);
}
