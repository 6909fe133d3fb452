#pragma once
// The per-user settings store: the login name and the values the login
// service hands out, the trade-login choices (CTradeLoginSettings), the
// proxy and real-time connection choices (CProxySettings), the fill-report
// options and a few flags of the current run.
//
// Stored in section "Settings" of the application's registry key, one value
// per setting. Texts (and the proxy record's integers, as decimal text) are
// stored as Base64 text; passwords, keys and the kept trade-login IDs are
// first protected with the user's key (crypt/protect.h), so the registry
// never holds them readable (kept trade-login values stored earlier as plain
// Base64 are still read).
// Other integers are DWORD values. A value that does not decode, or a
// protected one that cannot be read back, counts as absent.
#include "win32/cstring.h"
#include "win32/types.h"

#include <map>
#include <vector>

class CQvcRegMgr;

class CProxySettings {
public:
    CProxySettings() = default;
    virtual ~CProxySettings() = default;
    CProxySettings(const CProxySettings&) = default;
    CProxySettings& operator=(const CProxySettings&) = default;

    void LoadSave(BOOL bLoad);

    int AutoProxy = 1;
    CString ProxyIP;
    int ProxyPort = 0;
    int AuthProxy = 0;
    CString AuthID;
    CString AuthPwd;          // credential
    int AutoRT = 1;
    int NonAutoRTOption = 1;  // 0 pulling, 1 streaming
};

class CTradeLoginSettings {
public:
    void LoadSave(BOOL bLoad);

    CString TradePID;
    CString TradeIVACNO;
    CString TradeFOID;
    CString TradeGenID;
    CString TradePWD;         // credential
    CString TradeBID;
    CString TradeFutOptPass;  // credential
    CString Further1;
    int TradeMethod = 0;
    int TradeRemAcc = 1;
    int TradeFutOptContinue = 0;
    int TradeKeepPass = 1;
    int TradeKeepFutOptPass = 0;
    int FurtherInt = 0;
    int BookKeeping = 0;
    // Log the further UIDs of the multi-account store in after the login.
    int TradeLoginOtherUIDs = 0;
    CString Further2;
    CString TradeProID;
    CString TradeProPWD;      // credential
    // What the broker's web page handed over at a launch (kept in memory
    // only, never saved): the login kind and service, the second value and
    // the launch token, and whether the service's login came from a launch.
    int LaunchKind = 0;
    CString LaunchService;
    CString LaunchParamB;
    CString LaunchToken;      // credential
    int Launched = 0;
};

// The login values a trade connection's login answer hands out (empty
// fields carry nothing): the rights texts, the quote-data key, the default
// exchanges, the system-message sequence as decimal text, the full user id,
// two further login texts and the extra values of the login.
struct CUserLoginRecord {
    CString ExchID, NewsID, AppID, LastAuthTime, Key, DefExch, DefExchPush, SysMsgSeq, UserIDFull,
        LoginValue13, RightsExpiry;
    std::map<CString, CString> Extra;
};

class CUserSettings {
public:
    CUserSettings();

    // Loads (TRUE) or saves (FALSE) everything kept in the registry.
    void LoadSave(BOOL bLoad);

    // Text values: a non-empty argument first replaces the value; the result
    // is the value. An empty argument never clears one.
    CString Name(const CString& value = CString());
    CString Password(const CString& value = CString());
    CString Key(const CString& value = CString());
    CString AppID(const CString& value = CString());
    CString ExchID(const CString& value = CString());
    CString NewsID(const CString& value = CString());
    CString LastAuthTime(const CString& value = CString());
    CString DefExch(const CString& value = CString());
    CString DefExchPush(const CString& value = CString());
    CString UserIDFull(const CString& value = CString());
    CString LoginValue13(const CString& value = CString());
    CString RightsExpiry(const CString& value = CString());
    CString LoginValue31(const CString& value = CString());
    CString TradeFutOptPass(const CString& value = CString());
    // The trade password of the current login kind: for kind 16 (TradeMethod
    // 16) that kind's own password (TradeProPWD, the one a type-10 login
    // sends), for every other kind TradePWD. A non-empty argument first
    // replaces that value.
    CString TradeLoginPassword(const CString& value = CString());
    // The trade login's ID and password of this run (trade-login mode; kept
    // in memory only, never saved). A non-empty argument replaces the value.
    CString LoginID(const CString& value = CString());
    CString LoginPassword(const CString& value = CString());
    // Clears the text values that a logout or a new user must not keep.
    void ClearPassword() {
        m_strPassword.Empty();
        m_strLoginPassword.Empty();
    }
    void ClearRightsExpiry() { m_strRightsExpiry.Empty(); }

    // Login-info slots of the session library (fill-report options, automatic trade).
    static int GetLoginInfoInt(int slot, int nDefault = 0);
    static void SetLoginInfoInt(int slot, int value);
    int GetAutoTrade() const { return GetLoginInfoInt(18); }
    void SetAutoTrade(int v) { SetLoginInfoInt(18, v); }
    int GetActReportAuto() const { return GetLoginInfoInt(19); }
    void SetActReportAuto(int v) { SetLoginInfoInt(19, v); }
    int GetActReportWarn() const { return GetLoginInfoInt(20); }
    void SetActReportWarn(int v) { SetLoginInfoInt(20, v); }
    int GetActReportLight() const { return GetLoginInfoInt(21); }
    void SetActReportLight(int v) { SetLoginInfoInt(21, v); }
    int GetActReportSound() const { return GetLoginInfoInt(22); }
    void SetActReportSound(int v) { SetLoginInfoInt(22, v); }
    int GetActReportAutoClose() const { return GetLoginInfoInt(32); }
    void SetActReportAutoClose(int v) { SetLoginInfoInt(32, v); }

    void SetProxySettings(const CProxySettings& proxy);
    void GetProxySettings(CProxySettings& proxy) const;
    int UpdateRealtimeFlag();
    int GetNoRealtime() const { return m_nNoRealtime; }
    // The manual-real-time flag the connection settings dialog sets.
    void SetNoRealtime(int value) { m_nNoRealtime = value; }

    CTradeLoginSettings& TradeLogin() { return m_trade; }

    void SetExtraValues(const std::map<CString, CString>& values);
    void GetExtraValues(std::map<CString, CString>* out) const;
    // One extra value (empty when absent).
    CString GetExtraValue(const CString& name) const;

    void CopyFrom(const CUserSettings& other);
    // Takes the values of a trade connection's login answer through the
    // accessors (so an empty field changes nothing); the sequence text goes
    // into both sequence numbers unless it is empty, not a number or -1; the
    // extra values replace the kept ones.
    void FromLoginRecord(const CUserLoginRecord& record);
    void LoadSaveAutoTrade(BOOL bLoad);
    // Writes (0) "AutoTrade" from user value 18, or reads it back (1).
    void StoreAutoTrade(BOOL bLoad = FALSE) { LoadSaveAutoTrade(bLoad); }
    void LoadSaveReadMessages(std::vector<CString>& list, BOOL bLoad);
    int MessageFlag(const CString& id, int value);
    CString ForceLogout(const CString& text);

    // System-message sequence numbers: confirmed (saved) and received.
    DWORD SysMsgSeq = 0;
    DWORD CurSysMsgSeq = 0;
    int DataRefreshDone = 0;
    int AutoPro = 0;           // 1 remember the password, 2 automatic user
    int InitStateReported = 0;
    int ShowPopup = 1;
    // A text the main frames append to their window title ("[text]"); empty
    // for none. Kept in memory for the session only.
    CString TitleSuffix;

    // The automatic user's password (the installation's three digits).
    static void SetAutoUserPassword(const CString& password);

private:
    CString m_strName, m_strPassword, m_strKey, m_strAppID, m_strExchID, m_strNewsID, m_strLastAuthTime,
        m_strDefExch, m_strDefExchPush, m_strUserIDFull, m_strLogin13, m_strRightsExpiry, m_strLogin31,
        m_strTradeFutOptPass, m_strUserIDFullCopy, m_strLoginID, m_strLoginPassword;
    int m_nNoRealtime = 0;
    CTradeLoginSettings m_trade;
    CProxySettings m_proxy;
    std::map<CString, CString> m_extra;
};

// The program's store (the service manager registry owns it and sets it here
// when the registry is made, GetQvcMgr; null before and after).
CUserSettings* GetUserSettingStore();
void SetUserSettingStore(CUserSettings* pStore);

// Stored forms shared by the records: Base64 text, credentials protected first.
namespace usersettings {
CString EncodeText(const CString& value, bool credential);
// FALSE when the stored text does not decode (or a credential cannot be read back).
BOOL DecodeText(const CString& stored, CString& value, bool credential);
} // namespace usersettings
