// MgrVD: real-time messages pushed by the quote servers (message 1125).
//
// A message is one XML element, either <Msg> in the local code page or
// <RTMsg2> in UTF-8:
//   <RTMsg2 Type='1' Lang='TW'>
//     <AppID>app</AppID> <ID Type='2'>user</ID>
//     <FrameTime>20240605-093000</FrameTime> <Text>...</Text>    type 1 forced logout
//     <FrameTime>...</FrameTime>                                 type 2 relogin
//     <Date/> <SourceID/> <SeqNo/> <Url/> <Title/> <Text/>       type 3 system message
//     <FrameTime/> <ServerGroup/>                                type 4 server group
//   </RTMsg2>
// A frame time is "yyyymmdd" + separator + "hhmmss".
#include "app/managers/mgrvd.h"

#include "app/managers/managerframeservices.h"
#include "app/managers/popuprequest.h"
#include "common/base/appidentity.h"
#include "common/base/appwnd.h"

#include "app/managers/qvcmgr.h"
#include "common/managers/managerregistry.h"
#include "trade/connection/tradesvcloginreg.h"
#include "resources/version.h"
#include "info/msgrecord.h"
#include "info/usersettings.h"
#include "msxml/msxml.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "win32/encoding.h"
#include "win32/timeutil.h"
#include "zirevu/regconfig.h"
#include "zirevu/xmldoc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace {
// Turns one pushed message into a forced logout, a relogin, a change of server group or a system
// message. OnRTMessage takes over the text and HandleRTMessage parses it, checks that it is
// addressed to this program and user, and then acts by type. Frame times are cut down to
// fourteen-digit keys whose text order is their time order; comparing them with the login time and
// a stored earlier key drops stale and repeated commands. The delayed actions end in
// MgrVD::OnTimer, and a group change goes through SwapServerGroup.
CQVLog g_log("MgrVD");
constexpr int kLogInfo = 64;
// Must keep the value that MgrVD::OnTimer tests in mgrvd.cpp, where the timer armed here is
// handled.
constexpr UINT_PTR kTimerForceLogout = 2;
constexpr DWORD kSpreadMs = 60000;
constexpr long long kSystemMessageMaxAge = 432000;  // five days, in seconds

// The fields of either message form; those a message lacks stay empty or 0. The flag utf8Form
// tells which form was read, and system messages are accepted in the UTF-8 form alone.
struct RTMessage {
    bool utf8Form = false;
    int type = 0;
    CString lang;
    CString appId;
    CString id;
    int idType = 0;
    CString frameTime, text, date, sourceId, url, title, serverGroup;
    int seqNo = 0;
};

CString ChildText(const msxml::IXMLDOMNodePtr& root, const char* name) {
    msxml::IXMLDOMNodePtr n = root->selectSingleNode(name);
    return n != nullptr ? n->text() : CString();
}

// Fails only when the text is not XML or its root has another name. Missing attributes and
// children are no error, so each message type must check the fields it needs.
bool ParseAs(const std::string& utf8, const char* rootName, RTMessage& m) {
    CXmlDoc doc;
    if (!doc.LoadString(utf8.c_str())) return false;
    msxml::IXMLDOMElementPtr root = doc.SelectSingleNode((std::string("/") + rootName).c_str());
    if (root == nullptr) return false;
    CString v;
    m.type = root->getAttribute("Type", &v) == S_OK ? std::atoi(v) : 0;
    m.lang.Empty();
    if (root->getAttribute("Lang", &v) == S_OK) m.lang = v;
    // The same default that MgrVD::SetRegion uses, so a message without a language matches a
    // program without a region.
    if (m.lang.IsEmpty()) m.lang = "TW";
    m.appId = ChildText(root, "AppID");
    msxml::IXMLDOMElementPtr id = root->selectSingleNode("ID");
    if (id != nullptr) {
        m.id = id->text();
        m.idType = id->getAttribute("Type", &v) == S_OK ? std::atoi(v) : 0;
    }
    m.frameTime = ChildText(root, "FrameTime");
    m.text = ChildText(root, "Text");
    m.date = ChildText(root, "Date");
    m.sourceId = ChildText(root, "SourceID");
    m.seqNo = std::atoi(ChildText(root, "SeqNo"));
    m.url = ChildText(root, "Url");
    m.title = ChildText(root, "Title");
    m.serverGroup = ChildText(root, "ServerGroup");
    return true;
}

bool ParseMessage(const char* text, RTMessage& m) {
    std::string utf8;
    // The local code page form is tried first, on a converted copy; the second attempt reads the
    // original bytes, which are UTF-8 already.
    if (win32::ToUtf8(text, CP_ACP, utf8) && ParseAs(utf8, "Msg", m)) return true;
    m = RTMessage{};
    m.utf8Form = true;
    return ParseAs(text, "RTMsg2", m);
}

// "yyyymmddhhmmss" of a frame time, or "" when it is too short.
CString FrameKey(const CString& frame) {
    if (frame.GetLength() < 15) return CString();
    // "20240605-093000" becomes "20240605093000"; the character at position 8 is left out,
    // whatever it is.
    return frame.Left(8) + frame.Mid(9, 6);
}

// Empty when the login time is unknown. Empty text sorts before every key, so commands then pass
// the test against the login time.
CString LoginTimeKey() {
    char buf[64] = {};
    if (!QVSGetLoginInfo(13, buf, sizeof buf)) return CString();
    return FrameKey(CString(buf));
}

CString AppId() { return GetVersionTexts()[8]; }

// The application id must match first; then the id type decides: 1 is the program, 2 one user, 3
// users by prefix, 4 and 5 a trade account in full or by prefix. Other types are refused.
bool IsAddressedHere(const RTMessage& m) {
    const CString app = AppId();
    if (m.appId != app) return false;
    CUserSettings* s = GetUserSettingStore();
    const CString user = s ? s->UserIDFull() : CString();
    switch (m.idType) {
    case 1: return m.id == app;
    case 2: return !user.IsEmpty() && m.id.CompareNoCase(user) == 0;
    // An id of "AB" reaches user "ab123". An empty id is refused, because it would be a prefix of
    // every user.
    case 3: return !m.id.IsEmpty() && user.GetLength() >= m.id.GetLength() && user.Left(m.id.GetLength()).CompareNoCase(m.id) == 0;
    case 4:
    case 5: return UsesTradeLogin() && MgrVD::IsTradeAccountAddress(m.id, m.idType == 5);
    default: return false;
    }
}

// A system message's text with its line breaks in the CR LF form the
// message window shows.
CString SystemMessageLineBreaks(const CString& text) {
    CString out = text;
    // CR LF pairs are folded first; otherwise the next step would turn each pair into two breaks.
    // "a\r\nb\rc" passes through "a\nb\nc" before each break becomes CR LF.
    out.Replace("\r\n", "\n");
    out.Replace("\r", "\n");
    out.Replace("\n", "\r\n");
    return out;
}

// Seconds since 1970 of a local "yyyymmdd?hhmmss" text; -1 when it is not one.
long long LocalSeconds(const CString& frame) {
    if (frame.GetLength() < 15) return -1;
    std::tm tm{};
    // struct tm counts years from 1900 and months from 0, so June 2024 is stored as 124 and 5.
    tm.tm_year = std::atoi(frame.Left(4)) - 1900;
    tm.tm_mon = std::atoi(frame.Mid(4, 2)) - 1;
    tm.tm_mday = std::atoi(frame.Mid(6, 2));
    tm.tm_hour = std::atoi(frame.Mid(9, 2));
    tm.tm_min = std::atoi(frame.Mid(11, 2));
    tm.tm_sec = std::atoi(frame.Mid(13, 2));
    // Leaves it to mktime to decide whether daylight saving time applied at that moment.
    tm.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&tm));
}
} // namespace

BOOL MgrVD::IsTradeAccountAddress(const CString& address, BOOL bPrefix) {
    // An address is a numeric kind, a comma and an account: "12,ABC" looks for account ABC of kind
    // 12. A missing comma, an empty kind and an empty account are all refused.
    const int comma = address.Find(',');
    if (comma <= 0) return FALSE;
    const CString kindText = address.Left(comma);
    // Checked digit by digit because atoi would accept "1x" as 1.
    for (int i = 0; i < kindText.GetLength(); ++i)
        if (kindText[i] < '0' || kindText[i] > '9') return FALSE;
    const CString account = address.Mid(comma + 1);
    if (account.IsEmpty()) return FALSE;
    return GetTradeSvcLoginRegistry().HasAccount(std::atoi(kindText), account, bPrefix);
}

LRESULT MgrVD::OnRTMessage(WPARAM wParam, LPARAM lParam) {
    // The sender passes ownership of an array made with new[]. It is taken over before the checks,
    // so it is freed on the early return too.
    std::unique_ptr<char[]> text(reinterpret_cast<char*>(wParam));
    if (!text || !lParam) return 1;
    return HandleRTMessage(text.get());
}

LRESULT MgrVD::HandleRTMessage(const char* text) {
    RTMessage m;
    if (!text || !ParseMessage(text, m)) return 1;
    if (!IsAddressedHere(m)) return 1;
    CUserSettings* settings = GetUserSettingStore();
    const CString loginKey = LoginTimeKey();
    const CString frameKey = FrameKey(m.frameTime);

    switch (m.type) {
    case 1: {  // forced logout
        // A frame time at or before the login belongs to an earlier session and must not end this
        // one.
        if (frameKey.IsEmpty() || frameKey <= loginKey) break;
        const CString lastKey = settings ? FrameKey(settings->ForceLogout(CString())) : CString();
        if (frameKey <= lastKey) break;
        // Stored before the timer fires, so a repeat of the same message already stops at the
        // comparison above.
        if (settings) settings->ForceLogout(m.frameTime);
        // While a logout is pending, a newer message updates the stored time but keeps the first
        // text and delay.
        if (!m_nForceLogoutTimer) {
            m_strForceLogoutText = m.text;
            const DWORD delay = ::GetTickCount() % kSpreadMs;
            g_log.Write(kLogInfo, "RT Message ForceLogout Before-Perform: Exec After %d", static_cast<int>(delay));
            m_nForceLogoutTimer = SetTimer(kTimerForceLogout, delay, nullptr);
        }
        break;
    }
    case 2:  // relogin
        // The comparison with the login time is left to ScheduleRelogin, which the quote
        // notification uses as well.
        if (m.frameTime.GetLength() > 14) ScheduleRelogin(m.frameTime.Left(8), m.frameTime.Mid(9, 6));
        break;
    case 4: {  // server group
        if (frameKey.IsEmpty() || frameKey <= loginKey) break;
        CString stored;
        {
            CQvcRegMgr reg(KEY_READ);
            reg.GetProfileString("Settings", "GroupServerFrameTime", stored);
        }
        // With no stored time, the first command after the login is carried out.
        if (!stored.IsEmpty() && frameKey <= FrameKey(stored)) break;
        {
            // Recorded before the swap, so that the same command arriving again over the new
            // connection does not swap once more.
            CQvcRegMgr reg(KEY_WRITE);
            reg.WriteProfileString("Settings", "GroupServerFrameTime", m.frameTime);
        }
        g_log.Write(kLogInfo, "RT Message Force Change Server Group: FrameTime [%s] ServerGroup [%s]",
                    m.frameTime.GetString(), m.serverGroup.GetString());
        // A message that names no group asks for the default one.
        SwapServerGroup(m.serverGroup.IsEmpty(), m.serverGroup);
        break;
    }
    case 3: {  // system message
        if (!m.utf8Form || m.lang.CompareNoCase(m_strRegion) != 0) break;
        for (CString* field : {&m.date, &m.sourceId, &m.url, &m.title, &m.text}) field->Trim();
        m.text = SystemMessageLineBreaks(m.text);
        const long long when = LocalSeconds(m.date);
        const long long now = static_cast<long long>(win32::Clock::NowMicros() / 1000000);
        // Drops unreadable dates and messages older than five days. A date slightly ahead of this
        // clock gives a negative age and passes.
        if (when < 0 || now - when > kSystemMessageMaxAge) break;
        const CString source = m.sourceId.IsEmpty() ? CString("KSTMSG") : m.sourceId;
        CString key;
        // Date, sequence number and source together identify a message, as in "20240605 17
        // KSTMSG"; the same number from another source or day counts as new.
        key.Format("%d %d %s", std::atoi(m.date.Left(8)), m.seqNo, source.GetString());
        if (std::find(m_seenMessages.begin(), m_seenMessages.end(), key) != m_seenMessages.end()) break;
        m_seenMessages.push_back(key);
        if (settings) {
            settings->LoadSaveReadMessages(m_seenMessages, FALSE);
            // Messages without a source advance one common counter, the others a counter of their
            // source. Both only move up, so a late message with a lower number does not set them
            // back.
            if (m.sourceId.IsEmpty()) {
                if (settings->SysMsgSeq < static_cast<DWORD>(m.seqNo)) settings->SysMsgSeq = static_cast<DWORD>(m.seqNo);
            } else if (settings->MessageFlag(m.sourceId, -1) < m.seqNo) {
                settings->MessageFlag(m.sourceId, m.seqNo);
            }
        }
        g_log.Write(kLogInfo, "RT Message SystemMessage [%s] %s", key.GetString(), m.title.GetString());
        // Filed in the system message store and listed by its window.
        if (IManagerFrameServices* frameMgr = GetManagerFrameServices()) {
            // The record is handed over to AddSystemMessage, and this method does not use it
            // afterwards.
            auto* record = new SysMsgRecord;
            record->Title = m.title;
            record->Content = m.text;
            record->Link = m.url;
            record->Source = source;
            record->SeqNo.Format("%d", m.seqNo);
            record->Time = COleDateTime(static_cast<std::time_t>(when));
            record->ID = m.id;
            record->IDType.Format("%d", m.idType);
            record->AppID = m.appId;
            frameMgr->AddSystemMessage(record, m_strRegion);
        }
        // The frame manager's pop-up shows it too.
        if (IManagerFrameServices* frameMgr = GetManagerFrameServicesWithWindow()) {
            CPopupRequest& request = frameMgr->GetSystemMessageRequest();
            request.nShowTime = 0;
            request.nKind = 2;
            request.strText = m.text;
            request.strTitle = m.title;
            request.strExtra.Format("%s,%s,%s", source.GetString(), m.date.GetString(), m.url.GetString());
            request.nCommand = NOTICE_CMD_OPEN_ADDRESS;
            frameMgr->ShowSystemMessage();
        }
        break;
    }
    default:
        break;
    }
    return 1;
}
