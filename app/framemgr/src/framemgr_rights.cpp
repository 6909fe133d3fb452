// Subscription items and login rights: the EC-centre text read into items,
// the notice of rights that end within five hours, the check of rights that
// have ended (a new login then follows), and timer 3 that repeats both every
// half hour.
#include "app/framemgr/framemgr.h"
#include "app/framemgr/popupnotice.h"
#include "app/framemgr/subscription.h"

#include "app/managers/mgrqvs.h"
#include "app/managers/qvcmgr.h"
#include "info/usersettings.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "zirevu/regconfig.h"
#include "zirevu/xmldoc.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

namespace {

constexpr UINT_PTR kRightsTimer = 3;
constexpr UINT kRightsTimerMs = 30 * 60 * 1000;
constexpr std::time_t kExpiringSpan = 5 * 60 * 60;
constexpr int kSplitLimit = 1023;

CQVLog& Log() {
    static CQVLog log("CFrameMgr");
    return log;
}

CString Attr(const msxml::IXMLDOMElementPtr& el, const char* name) {
    CString value;
    if (el.getAttribute(name, &value) != S_OK) value.Empty();
    return value;
}

// The parts of a text between ";" (at most its first 1,023 characters), empty
// parts left out.
std::vector<CString> Parts(const CString& text) {
    std::vector<CString> parts;
    CString rest = text.Left(kSplitLimit);
    while (!rest.IsEmpty()) {
        const int semi = rest.Find(';');
        const CString part = semi < 0 ? rest : rest.Left(semi);
        rest = semi < 0 ? CString() : rest.Mid(semi + 1);
        if (!part.IsEmpty()) parts.push_back(part);
    }
    return parts;
}

CSubscriptionItem ReadItem(const msxml::IXMLDOMElementPtr& el) {
    CSubscriptionItem item;
    item.strID = Attr(el, "ID");
    item.strIDList = Attr(el, "IDList");
    item.strDisplay = Attr(el, "Display");
    item.strStartDate = Attr(el, "StartDate");
    item.strEndDate = Attr(el, "EndDate");
    const std::vector<CString> costs = Parts(Attr(el, "Cost"));
    for (size_t i = 0; i < costs.size(); ++i) {
        if (i == 0) {
            item.strCost = costs[0];
            continue;
        }
        CSubscriptionItem sub;
        sub.strID = item.strID;
        sub.strIDList = item.strIDList;
        sub.strDisplay = item.strDisplay;
        sub.strStartDate = item.strStartDate;
        sub.strEndDate = item.strEndDate;
        sub.strCost = costs[i];
        item.subItems.push_back(sub);
    }
    const std::vector<CString> displays = Parts(Attr(el, "SubDisplay"));
    for (size_t i = 0; i < displays.size(); ++i) {
        if (i == 0) item.strSubDisplay = displays[0];
        else if (i - 1 < item.subItems.size()) item.subItems[i - 1].strSubDisplay = displays[i];
    }
    const std::vector<CString> subIds = Parts(Attr(el, "SubIDList"));
    for (size_t i = 0; i < subIds.size() && i < item.subItems.size(); ++i) item.subItems[i].strSubIDList = subIds[i];
    return item;
}

bool InList(const CString& list, const CString& id) {
    CString rest = list;
    while (!rest.IsEmpty()) {
        const int comma = rest.Find(',');
        if ((comma < 0 ? rest : rest.Left(comma)) == id) return true;
        rest = comma < 0 ? CString() : rest.Mid(comma + 1);
    }
    return false;
}

const CSubscriptionItem* FindItem(const std::vector<CSubscriptionItem>& items, const CString& rightId,
                                  const CString& subRightId) {
    for (const CSubscriptionItem& item : items) {
        if (!rightId.IsEmpty() && InList(item.strIDList, rightId) &&
            (subRightId.IsEmpty() || InList(item.strSubIDList, subRightId)))
            return &item;
        if (const CSubscriptionItem* sub = FindItem(item.subItems, rightId, subRightId)) return sub;
    }
    return nullptr;
}

// A right's field as text (the record's fields need not end in a zero).
CString Field(const char* data, size_t size) { return CString(data, static_cast<int>(strnlen(data, size))); }

std::vector<QVS_AUTHINFO> SessionRights(int kind) {
    std::vector<QVS_AUTHINFO> list;
    QVS_AUTHINFO* records = nullptr;
    int count = 0;
    if (QVSGetLoginInfoAuth(kind, &records, &count) && records)
        list.assign(records, records + std::max(0, count));
    if (records) QVSFree(records);
    return list;
}

} // namespace

std::vector<CSubscriptionItem> ParseSubscriptionItems(const CString& xml) {
    std::vector<CSubscriptionItem> items;
    if (xml.IsEmpty()) return items;
    msxml::IXMLDOMDocumentPtr doc;
    if (!CXMLHelper::ParseXML(xml, doc) || !doc) return items;
    msxml::IXMLDOMNodePtr root = doc.selectSingleNode("ECCenter");
    if (!root) return items;
    for (msxml::IXMLDOMNodePtr group = root.firstChild(); group; group = group.nextSibling()) {
        msxml::IXMLDOMElementPtr groupEl(group);
        if (!groupEl || (groupEl.nodeName() != "Exch" && groupEl.nodeName() != "News")) continue;
        for (msxml::IXMLDOMNodePtr node = groupEl.firstChild(); node; node = node.nextSibling()) {
            msxml::IXMLDOMElementPtr el(node);
            if (el) items.push_back(ReadItem(el));
        }
    }
    return items;
}

CString FindSubscriptionDisplay(const std::vector<CSubscriptionItem>& items, const CString& rightId,
                                const CString& subRightId) {
    const CSubscriptionItem* item = FindItem(items, rightId, subRightId);
    if (!item) return CString();
    return item->strSubDisplay.IsEmpty() ? item->strID : item->strID + "(" + item->strSubDisplay + ")";
}

std::time_t RightEndTime(const char* endDate) {
    const std::string text = endDate ? std::string(endDate, strnlen(endDate, 14)) : std::string();
    const long date = text.size() >= 8 ? std::atol(text.substr(0, 8).c_str()) : 0;
    const long hhmm = text.size() > 8 ? std::atol(text.substr(8).c_str()) : 0;
    std::tm t{};
    t.tm_year = static_cast<int>(date / 10000) - 1900;
    t.tm_mon = static_cast<int>(date / 100 % 100) - 1;
    t.tm_mday = static_cast<int>(date % 100);
    t.tm_hour = static_cast<int>(hhmm / 100);
    t.tm_min = static_cast<int>(hhmm % 100);
    t.tm_isdst = -1;
    return date == 0 ? 0 : std::mktime(&t);
}

CString ExpiringRightsText(const std::vector<CSubscriptionItem>& items, const std::vector<QVS_AUTHINFO>& list0,
                           const std::vector<QVS_AUTHINFO>& list1, std::time_t now) {
    std::map<std::string, std::time_t> left;   // byte order of the names
    for (const std::vector<QVS_AUTHINFO>* list : {&list0, &list1})
        for (const QVS_AUTHINFO& right : *list) {
            if (!right.Valid) continue;
            const std::time_t end = RightEndTime(right.EndDate);
            if (!(now < end) || end - now > kExpiringSpan) continue;
            const CString name = FindSubscriptionDisplay(items, Field(right.ID, sizeof right.ID),
                                                         Field(right.Substitute, sizeof right.Substitute));
            if (!name.IsEmpty()) left[name.str()] = end - now;
        }
    CString text;
    for (const auto& [name, span] : left) {
        const long hours = static_cast<long>(span / 3600);
        const long minutes = static_cast<long>(span % 3600 / 60);
        CString line;
        if (hours && minutes)
            line.Format(CStrUtil::LoadResourceString(63754).GetString(), static_cast<int>(hours),
                        static_cast<int>(minutes));
        else if (hours)
            line.Format(CStrUtil::LoadResourceString(63758).GetString(), static_cast<int>(hours));
        else if (minutes)
            line.Format(CStrUtil::LoadResourceString(63757).GetString(), static_cast<int>(minutes));
        else
            continue;
        text += CString(name.c_str()) + line + "\r\n";
    }
    return text;
}

bool FindExpiredRights(const std::vector<QVS_AUTHINFO>& list0, const std::vector<QVS_AUTHINFO>& list1,
                       std::time_t now, CString* names) {
    bool expired = false;
    CString found;
    for (const QVS_AUTHINFO& right : list0)
        if (right.Valid && now >= RightEndTime(right.EndDate)) {
            expired = true;
            found += "," + Field(right.ID, sizeof right.ID);
        }
    for (const QVS_AUTHINFO& right : list1)
        if (right.Valid && now >= RightEndTime(right.EndDate)) {
            expired = true;
            break;
        }
    if (names) *names = found.IsEmpty() ? found : found.Mid(1);
    return expired;
}

// ---- the frame manager's side ----

std::time_t CFrameMgr::GetServerTime(BOOL resync) const {
    return m_pServerClock ? static_cast<std::time_t>(m_pServerClock->Now(resync)) : 0;
}

void CFrameMgr::LoadSubscriptionItems() {
    CUserSettings* settings = GetUserSettingStore();
    m_subscriptionItems = ParseSubscriptionItems(settings ? settings->LoginValue31() : CString());
}

CString CFrameMgr::GetSubscriptionDisplay(const CString& rightId, const CString& subRightId) const {
    return FindSubscriptionDisplay(m_subscriptionItems, rightId, subRightId);
}

void CFrameMgr::NotifyExpiringRights() {
    const std::time_t now = GetServerTime(TRUE);
    CString text = ExpiringRightsText(m_subscriptionItems, SessionRights(0), SessionRights(1), now);
    // Wrong passwords for the user since its previous login (from anywhere)
    // are told first, with the time of the last.
    int missed = 0;
    long long missedAt = 0;
    if (QVSGetMissedLogins(&missed, &missedAt) && missed > 0) {
        const CString when =
            missedAt > 0 ? COleDateTime(static_cast<time_t>(missedAt)).Format("%Y/%m/%d %H:%M:%S") : CString();
        CString line;
        line.Format(CStrUtil::LoadResourceString(37231).GetString(), missed, when.GetString());
        Log().Write(QVLOG_INFO, "login: %d wrong passwords since the last login", missed);
        text = text.IsEmpty() ? line : line + "\r\n" + text;
    }
    if (text.IsEmpty()) return;
    if (!IsRightsNoticeIdle()) CloseRightsNotice();
    CPopupRequest request;
    request.nShowTime = 0;
    request.strText = text;
    ShowRightsNotice(request);
}

void CFrameMgr::CheckExpiredRights() {
    const std::time_t now = GetServerTime(TRUE);
    CString names;
    if (!FindExpiredRights(SessionRights(0), SessionRights(1), now, &names)) return;
    m_bRightsExpired = 1;
    m_strExpiredRights = names;
    Log().Write(QVLOG_INFO, "login rights ended: %s", names.GetString());
    if (MgrQvs* qvs = GetMgrQvs()) qvs->Relogin();
}

BOOL CFrameMgr::SetActReportOptions(const CString& text) {
    if (text.GetLength() != 2) return FALSE;
    CUserSettings* settings = GetUserSettingStore();
    struct Option {
        char digit;
        const char* name;
        void (CUserSettings::*set)(int);
    } options[] = {{text[0], "ActReportAuto", &CUserSettings::SetActReportAuto},
                   {text[1], "ActReportSound", &CUserSettings::SetActReportSound}};
    CQvcRegMgr reg(KEY_WRITE);
    for (const Option& o : options) {
        if (o.digit < '0' || o.digit > '9') continue;
        const int value = o.digit - '0';
        if (settings) (settings->*o.set)(value);
        reg.WriteProfileDword("Settings", o.name, static_cast<DWORD>(value));
    }
    return TRUE;
}

BOOL CFrameMgr::ChangeSessionPassword(const CString& password) {
    if (password.IsEmpty()) return FALSE;
    QVSChangePwd(password, 0);
    // Only the copies in memory change; nothing is logged.
    if (CUserSettings* settings = GetUserSettingStore()) {
        settings->Password(password);
        if (!settings->LoginPassword().IsEmpty()) settings->LoginPassword(password);
    }
    return TRUE;
}

void CFrameMgr::StartRightsTimer() {
    CUserSettings* settings = GetUserSettingStore();
    if (!m_hWnd || !settings || settings->LoginValue31().IsEmpty()) return;
    SetTimer(kRightsTimer, kRightsTimerMs, nullptr);
}

void CFrameMgr::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case kRightsTimer:
        NotifyExpiringRights();
        CheckExpiredRights();
        return;
    case 1: OnMinuteTimer(); return;
    case 4: OnWatchdogTimer(); return;
    case 5: OnAlertResetTimer(); return;
    default: break;
    }
    CXTPFrameWnd::OnTimer(nIDEvent);
}
