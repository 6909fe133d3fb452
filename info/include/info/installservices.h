#pragma once
// What the user centre and the companion's set-up dialog ask of the frame
// manager: the installed-application table, and the installers of downloaded
// packages (the program's own and the US-market companion's).
//
// CFrameMgr (app/framemgr) implements it; it is found with the frame manager
// (GetFrameMgrServices) and is null whenever that is.
#include "common/frame/framemgrservices.h"
#include "win32/cstring.h"

class CInstalledAppTable;
class CWnd;

class IInstallServices {
public:
    // The installed-application table, created with the frame manager.
    virtual CInstalledAppTable* GetInstalledApps() const = 0;
    // A downloaded update installer runs at the program's exit when its bytes
    // have the digest published with the update (1: scheduled, or the user
    // declined, or it cannot be checked and is kept); 0 for a missing or
    // damaged file. With `ask` the user confirms first.
    virtual int RunDownloadedInstaller(const CString& path, BOOL ask, CWnd* owner) = 0;
    // The companion's package: an existing file is installed (1), a missing
    // one reported (0).
    virtual int RunCompanionInstaller(const CString& path, BOOL ask, CWnd* owner) = 0;
    // The address of the companion's installer that the active trading
    // service names; empty when it names none.
    virtual CString GetCompanionDownloadUrl() const = 0;

protected:
    ~IInstallServices() = default;
};

inline IInstallServices* GetInstallServices() { return dynamic_cast<IInstallServices*>(GetFrameMgrServices()); }
