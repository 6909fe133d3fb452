#include "info/usersettings.h"

#include "common/managers/quotemanager.h"
#include "crypt/protect.h"
#include "qvs/qvsapi.h"
#include "zirevu/qvcutil.h"
#include "zirevu/regconfig.h"

#include <cstdlib>
#include <cstring>

namespace {
const char kSection[] = "Settings";

CString& AutoUserPassword() {
    static CString password;  // given by the start-up settings
    return password;
}

// The accessor pattern of the text values: a non-empty argument replaces.
CString Access(CString& member, const CString& value) {
    if (!value.IsEmpty())
        member = value;
    return member;
}

// Reads a stored text value: FALSE when absent, empty or unreadable.
BOOL LoadText(const CQvcRegMgr& reg, const char* name, CString& value, bool credential) {
    CString stored;
    if (!reg.GetProfileString(kSection, name, stored) || stored.IsEmpty())
        return FALSE;
    CString decoded;
    if (!usersettings::DecodeText(stored, decoded, credential))
        return FALSE;
    value = decoded;
    return TRUE;
}

void SaveText(CQvcRegMgr& reg, const char* name, const CString& value, bool credential) {
    CString stored = usersettings::EncodeText(value, credential);
    // A secret that cannot be protected is not written (nor is the old one erased).
    if (stored.IsEmpty() && !value.IsEmpty())
        return;
    reg.WriteProfileString(kSection, name, stored);
}

BOOL LoadDword(const CQvcRegMgr& reg, const char* name, DWORD& value) {
    return reg.GetProfileDword(kSection, name, &value);
}
} // namespace

// ---- stored forms -----------------------------------------------------------------------

namespace usersettings {

CString EncodeText(const CString& value, bool credential) {
    if (!credential || value.IsEmpty())
        return CQvcUtil::Base64Enc(value);
    std::string blob;
    if (!crypto::ProtectData(std::string_view(value.GetString(), static_cast<size_t>(value.GetLength())), blob))
        return CString();  // never stored readable: an unprotectable secret is not stored
    return CQvcUtil::Base64Enc(CString(blob.data(), static_cast<int>(blob.size())));
}

BOOL DecodeText(const CString& stored, CString& value, bool credential) {
    CString raw;
    if (!CQvcUtil::Base64Dec(stored, raw))
        return FALSE;
    if (!credential || raw.IsEmpty()) {
        value = raw;
        return TRUE;
    }
    std::string plain;
    if (!crypto::UnprotectData(std::string_view(raw.GetString(), static_cast<size_t>(raw.GetLength())), plain))
        return FALSE;
    value = CString(plain.data(), static_cast<int>(plain.size()));
    return TRUE;
}

} // namespace usersettings

// ---- CProxySettings ----------------------------------------------------------------------

void CProxySettings::LoadSave(BOOL bLoad) {
    if (bLoad) {
        CQvcRegMgr reg(KEY_READ);
        CString text;
        if (LoadText(reg, "AutoProxy", text, false))
            AutoProxy = std::atoi(text.GetString());
        LoadText(reg, "ProxyIP", ProxyIP, false);
        if (LoadText(reg, "ProxyPort", text, false))
            ProxyPort = std::atoi(text.GetString());
        if (LoadText(reg, "AuthProxy", text, false))
            AuthProxy = std::atoi(text.GetString());
        LoadText(reg, "AuthID", AuthID, false);
        LoadText(reg, "AuthPwd", AuthPwd, true);
        CString rt = "1";
        LoadText(reg, "AutoRT", rt, false);
        AutoRT = std::atoi(rt.GetString());
        if (AutoRT == 0 && rt != "0")
            AutoRT = 1;
        CString opt = "1";
        LoadText(reg, "NonAutoRTOption", opt, false);
        NonAutoRTOption = std::atoi(opt.GetString());
        if (NonAutoRTOption != 0 && NonAutoRTOption != 1)
            NonAutoRTOption = 0;
        return;
    }
    CQvcRegMgr reg(KEY_WRITE);
    auto number = [](int v) {
        CString t;
        t.Format("%d", v);
        return t;
    };
    SaveText(reg, "AutoProxy", number(AutoProxy), false);
    SaveText(reg, "ProxyIP", ProxyIP, false);
    SaveText(reg, "ProxyPort", number(ProxyPort), false);
    SaveText(reg, "AuthProxy", number(AuthProxy), false);
    SaveText(reg, "AuthID", AuthID, false);
    SaveText(reg, "AuthPwd", AuthPwd, true);
    SaveText(reg, "AutoRT", number(AutoRT), false);
    SaveText(reg, "NonAutoRTOption", number(NonAutoRTOption), false);
}

// ---- CTradeLoginSettings --------------------------------------------------------------------

namespace {
struct TradeText {
    const char* name;
    CString CTradeLoginSettings::*member;
    bool credential;
};
// The kept login IDs and passwords, all protected for the user.
const TradeText kTradeTexts[] = {
    {"TradePID", &CTradeLoginSettings::TradePID, true},
    {"TradeIVACNO", &CTradeLoginSettings::TradeIVACNO, true},
    {"TradeFOID", &CTradeLoginSettings::TradeFOID, true},
    {"TradeGenID", &CTradeLoginSettings::TradeGenID, true},
    {"TradePWD", &CTradeLoginSettings::TradePWD, true},
    {"TradeBID", &CTradeLoginSettings::TradeBID, true},
    {"TradeFutOptPass", &CTradeLoginSettings::TradeFutOptPass, true},
};
struct TradeInt {
    const char* name;
    int CTradeLoginSettings::*member;
};
const TradeInt kTradeInts[] = {
    {"TradeMethod", &CTradeLoginSettings::TradeMethod},
    {"TradeRemAcc", &CTradeLoginSettings::TradeRemAcc},
    {"TradeFutOptContinue", &CTradeLoginSettings::TradeFutOptContinue},
    {"TradeKeepPass", &CTradeLoginSettings::TradeKeepPass},
    {"TradeKeepFutOptPass", &CTradeLoginSettings::TradeKeepFutOptPass},
    {"BookKeeping", &CTradeLoginSettings::BookKeeping},
    {"TradeLoginOtherUIDs", &CTradeLoginSettings::TradeLoginOtherUIDs},
};
// A kept login value: protected for the user (crypt/protect.h, whose blobs
// open with "SVPROT01"). A value an earlier version kept as the Base64 of the
// text itself is still read; the next save protects it. A protected value
// that cannot be read back counts as absent.
BOOL LoadKeptText(const CQvcRegMgr& reg, const char* name, CString& value) {
    static constexpr char kProtectedMark[] = "SVPROT01";
    CString stored;
    if (!reg.GetProfileString(kSection, name, stored) || stored.IsEmpty())
        return FALSE;
    CString raw;
    if (!CQvcUtil::Base64Dec(stored, raw))
        return FALSE;
    if (raw.GetLength() < static_cast<int>(sizeof kProtectedMark - 1) ||
        std::memcmp(raw.GetString(), kProtectedMark, sizeof kProtectedMark - 1) != 0) {
        value = raw;
        return TRUE;
    }
    CString plain;
    if (!usersettings::DecodeText(stored, plain, true))
        return FALSE;
    value = plain;
    return TRUE;
}
} // namespace

void CTradeLoginSettings::LoadSave(BOOL bLoad) {
    if (bLoad) {
        CQvcRegMgr reg(KEY_READ);
        for (const auto& t : kTradeTexts)
            LoadKeptText(reg, t.name, this->*t.member);
        for (const auto& t : kTradeInts) {
            DWORD v = 0;
            LoadDword(reg, t.name, v);
            this->*t.member = static_cast<int>(v);
        }
        LoadKeptText(reg, "TradeProID", TradeProID);
        LoadKeptText(reg, "TradeProPWD", TradeProPWD);
        return;
    }
    CQvcRegMgr reg(KEY_WRITE);
    for (const auto& t : kTradeTexts) {
        const CString& value = this->*t.member;
        if (value.IsEmpty())
            continue;
        // Without the remember-account flag only the password and branch stay;
        // a trade password the customer chose not to keep is not stored (and
        // one stored before is erased).
        bool keep = TradeRemAcc != 0 || t.member == &CTradeLoginSettings::TradePWD ||
                    t.member == &CTradeLoginSettings::TradeBID;
        if (t.member == &CTradeLoginSettings::TradePWD && TradeKeepPass == 0)
            keep = false;
        if (t.member == &CTradeLoginSettings::TradeFutOptPass && TradeKeepFutOptPass == 0)
            keep = false;
        SaveText(reg, t.name, keep ? value : CString(), t.credential);
    }
    for (const auto& t : kTradeInts)
        reg.WriteProfileDword(kSection, t.name, static_cast<DWORD>(this->*t.member));
    SaveText(reg, "TradeProID", TradeProID, true);
    SaveText(reg, "TradeProPWD", TradeKeepPass != 0 ? TradeProPWD : CString(), true);
}

// ---- CUserSettings ------------------------------------------------------------------------------

namespace {
struct SlotOption {
    int slot;
    const char* name;
    int def;
};
// The fill-report options kept in the session library's login-info slots.
const SlotOption kSlotOptions[] = {
    {19, "ActReportAuto", 10}, {20, "ActReportWarn", 3},      {21, "ActReportLight", 1},
    {22, "ActReportSound", 1}, {32, "ActReportAutoClose", 0},
};

// The program's store (GetUserSettingStore).
CUserSettings* g_store = nullptr;
} // namespace

CUserSettings* GetUserSettingStore() { return g_store; }

void SetUserSettingStore(CUserSettings* pStore) { g_store = pStore; }

CUserSettings::CUserSettings() = default;

void CUserSettings::SetAutoUserPassword(const CString& password) { AutoUserPassword() = password; }

CString CUserSettings::Name(const CString& v) { return Access(m_strName, v); }
CString CUserSettings::Password(const CString& v) { return Access(m_strPassword, v); }
CString CUserSettings::LoginID(const CString& v) { return Access(m_strLoginID, v); }
CString CUserSettings::LoginPassword(const CString& v) { return Access(m_strLoginPassword, v); }
CString CUserSettings::Key(const CString& v) { return Access(m_strKey, v); }
CString CUserSettings::AppID(const CString& v) { return Access(m_strAppID, v); }
CString CUserSettings::ExchID(const CString& v) { return Access(m_strExchID, v); }
CString CUserSettings::NewsID(const CString& v) { return Access(m_strNewsID, v); }
CString CUserSettings::LastAuthTime(const CString& v) { return Access(m_strLastAuthTime, v); }
CString CUserSettings::DefExch(const CString& v) { return Access(m_strDefExch, v); }
CString CUserSettings::DefExchPush(const CString& v) { return Access(m_strDefExchPush, v); }
CString CUserSettings::UserIDFull(const CString& v) {
    if (!v.IsEmpty())
        m_strUserIDFullCopy = v;
    return Access(m_strUserIDFull, v);
}
CString CUserSettings::LoginValue13(const CString& v) { return Access(m_strLogin13, v); }
CString CUserSettings::RightsExpiry(const CString& v) { return Access(m_strRightsExpiry, v); }
CString CUserSettings::LoginValue31(const CString& v) { return Access(m_strLogin31, v); }
CString CUserSettings::TradeFutOptPass(const CString& v) { return Access(m_strTradeFutOptPass, v); }
CString CUserSettings::TradeLoginPassword(const CString& v) {
    return Access(m_trade.TradeMethod == 16 ? m_trade.TradeProPWD : m_trade.TradePWD, v);
}

namespace {
// The session library starts its login items afresh at every login and
// logout. The program's own values among them (the automatic trade and the
// fill-report options, loaded before the first login and saved after the
// last logout) are kept here as well and put back when a new session lacks
// them.
bool IsProgramSlot(int slot) { return (slot >= 18 && slot <= 22) || slot == 32; }

std::map<int, int>& KeptSlots() {
    static std::map<int, int> kept;
    return kept;
}

void WriteSlot(int slot, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", value);
    QVSSetLoginInfo(slot, buf);
}
} // namespace

int CUserSettings::GetLoginInfoInt(int slot, int nDefault) {
    char buf[32] = {};
    if (QVSGetLoginInfo(slot, buf, sizeof buf)) {
        const int value = std::atoi(buf);
        if (IsProgramSlot(slot))
            KeptSlots()[slot] = value;
        return value;
    }
    if (IsProgramSlot(slot)) {
        const auto it = KeptSlots().find(slot);
        if (it != KeptSlots().end()) {
            WriteSlot(slot, it->second);
            return it->second;
        }
    }
    return nDefault;
}

void CUserSettings::SetLoginInfoInt(int slot, int value) {
    WriteSlot(slot, value);
    if (IsProgramSlot(slot))
        KeptSlots()[slot] = value;
}

void CUserSettings::SetProxySettings(const CProxySettings& proxy) {
    m_proxy = proxy;
    m_nNoRealtime = proxy.AutoRT == 0 ? 1 : 0;
}

void CUserSettings::GetProxySettings(CProxySettings& proxy) const { proxy = m_proxy; }

int CUserSettings::UpdateRealtimeFlag() {
    m_nNoRealtime = m_proxy.AutoRT == 0 ? 1 : 0;
    return m_nNoRealtime;
}

void CUserSettings::SetExtraValues(const std::map<CString, CString>& values) {
    m_extra.clear();
    for (const auto& [k, v] : values)
        if (!k.IsEmpty() && !v.IsEmpty())
            m_extra[k] = v;
}

void CUserSettings::GetExtraValues(std::map<CString, CString>* out) const {
    if (!out)
        return;
    out->clear();
    for (const auto& [k, v] : m_extra)
        if (!k.IsEmpty() && !v.IsEmpty())
            (*out)[k] = v;
}

CString CUserSettings::GetExtraValue(const CString& name) const {
    auto it = m_extra.find(name);
    return it == m_extra.end() ? CString() : it->second;
}

void CUserSettings::CopyFrom(const CUserSettings& o) {
    if (&o == this)
        return;
    Name(o.m_strName);
    Password(o.m_strPassword);
    Key(o.m_strKey);
    AppID(o.m_strAppID);
    ExchID(o.m_strExchID);
    NewsID(o.m_strNewsID);
    LastAuthTime(o.m_strLastAuthTime);
    DefExch(o.m_strDefExch);
    DefExchPush(o.m_strDefExchPush);
    UserIDFull(o.m_strUserIDFull);
    LoginValue13(o.m_strLogin13);
    RightsExpiry(o.m_strRightsExpiry);
    LoginValue31(o.m_strLogin31);
    TradeFutOptPass(o.m_strTradeFutOptPass);
    if (o.SysMsgSeq != 0xFFFFFFFFu)
        SysMsgSeq = o.SysMsgSeq;
    if (o.CurSysMsgSeq != 0xFFFFFFFFu)
        CurSysMsgSeq = o.CurSysMsgSeq;
    ShowPopup = o.ShowPopup;
    TitleSuffix = o.TitleSuffix;
    m_nNoRealtime = o.m_nNoRealtime;
    m_trade = o.m_trade;
    m_proxy = o.m_proxy;
    m_extra = o.m_extra;
}

void CUserSettings::FromLoginRecord(const CUserLoginRecord& r) {
    ExchID(r.ExchID);
    NewsID(r.NewsID);
    AppID(r.AppID);
    LastAuthTime(r.LastAuthTime);
    Key(r.Key);
    DefExch(r.DefExch);
    DefExchPush(r.DefExchPush);
    CString seq = r.SysMsgSeq;
    seq.Trim();
    if (!seq.IsEmpty()) {
        char* end = nullptr;
        const long long v = std::strtoll(seq.GetString(), &end, 10);
        if (end && *end == '\0' && v != -1 && v != 0xFFFFFFFFll && v >= 0 && v <= 0xFFFFFFFFll) {
            SysMsgSeq = static_cast<DWORD>(v);
            CurSysMsgSeq = static_cast<DWORD>(v);
        }
    }
    UserIDFull(r.UserIDFull);
    LoginValue13(r.LoginValue13);
    RightsExpiry(r.RightsExpiry);
    SetExtraValues(r.Extra);
}

void CUserSettings::LoadSave(BOOL bLoad) {
    m_trade.LoadSave(bLoad);
    m_proxy.LoadSave(bLoad);
    struct Text {
        const char* name;
        CString CUserSettings::*member;
        bool credential;
    };
    static const Text kTexts[] = {
        {"Name", &CUserSettings::m_strName, false},
        {"Password", &CUserSettings::m_strPassword, true},
        {"Key", &CUserSettings::m_strKey, true},
        {"AppID", &CUserSettings::m_strAppID, false},
        {"ExchID", &CUserSettings::m_strExchID, false},
        {"NewsID", &CUserSettings::m_strNewsID, false},
        {"LastAuthTime", &CUserSettings::m_strLastAuthTime, false},
        {"DefExch", &CUserSettings::m_strDefExch, false},
        {"DefExchPush", &CUserSettings::m_strDefExchPush, false},
        {"UserIDFull", &CUserSettings::m_strUserIDFull, false},
        {"TradeFutOptPass", &CUserSettings::m_strTradeFutOptPass, true},
    };
    if (bLoad) {
        CQvcRegMgr reg(KEY_READ);
        for (const auto& t : kTexts)
            LoadText(reg, t.name, this->*t.member, t.credential);
        if (!m_strUserIDFull.IsEmpty())
            m_strUserIDFullCopy = m_strUserIDFull;
        if (m_strDefExch.IsEmpty())
            m_strDefExch = IQuoteManager::ReadDefaultExchanges();
        DWORD v = 0;
        if (LoadDword(reg, "SysMsgSeq", v) && v != 0xFFFFFFFFu) {
            SysMsgSeq = v;
            CurSysMsgSeq = v;
        }
        v = 0;
        AutoPro = LoadDword(reg, "AutoPro", v) && v == 1 ? 1 : 0;
        CString autoUser;
        if (reg.GetProfileString("Qvs", "UserAuto", autoUser)) {
            autoUser.Trim();
            if (!autoUser.IsEmpty()) {
                m_strName = autoUser;
                if (m_strPassword.IsEmpty())
                    m_strPassword = AutoUserPassword();
                AutoPro = 2;
            }
        }
        v = 1;
        ShowPopup = LoadDword(reg, "ShowPopup", v) ? static_cast<int>(v) : 1;
        for (const auto& o : kSlotOptions) {
            DWORD stored = 0;
            SetLoginInfoInt(o.slot, LoadDword(reg, o.name, stored) ? static_cast<int>(stored) : o.def);
        }
        m_nNoRealtime = m_proxy.AutoRT == 0 ? 1 : 0;
        LoadSaveAutoTrade(TRUE);
        return;
    }
    {
        CQvcRegMgr reg(KEY_WRITE);
        for (const auto& t : kTexts) {
            const CString& value = this->*t.member;
            if (value.IsEmpty())
                continue;
            // The futures and options password shares its stored value with
            // the trade-login record: kept only when the customer asked.
            // The login password likewise, only while the customer has the
            // login remember it (or the installation's automatic user logs in).
            const bool erase = (t.member == &CUserSettings::m_strTradeFutOptPass && m_trade.TradeKeepFutOptPass == 0) ||
                               (t.member == &CUserSettings::m_strPassword && AutoPro == 0);
            SaveText(reg, t.name, erase ? CString() : value, t.credential);
        }
        reg.WriteProfileDword(kSection, "SysMsgSeq", SysMsgSeq);
        reg.WriteProfileDword(kSection, "AutoPro", AutoPro == 1 ? 1u : 0u);
        reg.WriteProfileDword(kSection, "ShowPopup", static_cast<DWORD>(ShowPopup));
        for (const auto& o : kSlotOptions)
            reg.WriteProfileDword(kSection, o.name, static_cast<DWORD>(GetLoginInfoInt(o.slot, o.def)));
    }
    LoadSaveAutoTrade(FALSE);
}

void CUserSettings::LoadSaveAutoTrade(BOOL bLoad) {
    if (bLoad) {
        CQvcRegMgr reg(KEY_READ);
        DWORD v = 0;
        if (LoadDword(reg, "AutoTrade", v))
            SetLoginInfoInt(18, static_cast<int>(v));
        return;
    }
    CQvcRegMgr reg(KEY_WRITE);
    reg.WriteProfileDword(kSection, "AutoTrade", static_cast<DWORD>(GetLoginInfoInt(18)));
}

void CUserSettings::LoadSaveReadMessages(std::vector<CString>& list, BOOL bLoad) {
    if (bLoad) {
        CQvcRegMgr reg(KEY_READ);
        list.clear();
        CString stored;
        if (!reg.GetProfileString(kSection, "RTMsgReaded", stored))
            return;
        int start = 0;
        while (start <= stored.GetLength()) {
            int at = stored.Find(';', start);
            CString part = at < 0 ? stored.Mid(start) : stored.Mid(start, at - start);
            if (!part.IsEmpty())
                list.push_back(part);
            if (at < 0)
                break;
            start = at + 1;
        }
        return;
    }
    CString joined;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i)
            joined += ";";
        joined += list[i];
    }
    CQvcRegMgr reg(KEY_WRITE);
    reg.WriteProfileString(kSection, "RTMsgReaded", joined);
}

int CUserSettings::MessageFlag(const CString& id, int value) {
    CString name;
    name.Format("RTMsg-%s", id.GetString());
    if (value == -1) {
        CQvcRegMgr reg(KEY_READ);
        DWORD v = 0;
        return reg.GetProfileDword(kSection, name, &v) ? static_cast<int>(v) : 0;
    }
    CQvcRegMgr reg(KEY_WRITE);
    reg.WriteProfileDword(kSection, name, static_cast<DWORD>(value));
    return value;
}

CString CUserSettings::ForceLogout(const CString& text) {
    if (!text.IsEmpty()) {
        CQvcRegMgr reg(KEY_WRITE);
        reg.WriteProfileString(kSection, "ForceLogout", text);
        return text;
    }
    CQvcRegMgr reg(KEY_READ);
    CString stored;
    reg.GetProfileString(kSection, "ForceLogout", stored);
    return stored;
}
