#pragma once
// The program's identity: the texts of its version record, read once, and the
// application id the application object takes from them at start-up
// (CSorvikApp::ReadVersionInfo sets it).
#include "win32/cstring.h"

struct CVerInfo;

// The identity texts of the version record.
struct CAppIdentity {
    CString strCompanyKey, strProductKey, strVersion, strAppName, strShortVersion, strLangName, strFullVersion,
        strFurtherText, strExeName, strConfigFile, strTradeLoginMode;
    CString strAppId;
};

// The identity texts of the program's version record (company key, product
// key, application id ...), read once; they are the same in both editions.
const CVerInfo& GetVersionTexts();
// The application id (process-wide, read with the identity at start-up).
const CString& GetQvAppId();
// Set by the application object when it reads its version record (empty
// when it could not be read).
void SetQvAppId(const CString& appId);

// The frame manager's window class: "SORVIKFrameMgr" followed by the
// application id.
CString GetFrameMgrClassName();
// The key of the user data folder this process runs on: "SORVIKHome"
// followed by 16 hexadecimal digits of a hash of the folder's real path (the
// same folder reached through a link gives the same key). One instance runs
// per key: it ends the single-instance mutex's name and is the frame
// manager's window title, by which a second start finds the copy it hands
// its command line to.
CString GetInstanceKey();
