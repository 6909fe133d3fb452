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
