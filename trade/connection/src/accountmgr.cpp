/*
 * Keeps the store of several trade logins: UID items with password, certificate data and accounts,
 * plus one default account per type, held in an XML file named after the service's main UID.
 * LoadFor empties the store, picks the file, checks its digest and fills the lists; Save writes
 * them back with a new digest made from the text and the bare file name. Save without a path uses
 * the one LoadFor set. m_uids owns the items and m_loaded holds raw pointers to those that came
 * from the file, so a removal has to touch both. One instance serves the program, handed in and
 * out through SetAccountMgr and TakeAccountMgr.
 */
#include "trade/connection/accountmgr.h"

#include "crypt/crypto.h"
#include "crypt/protect.h"
#include "crypt/userkey.h"
#include "info/usersettings.h"
#include "qvlog/qvlog.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/connection/tradesvcloginreg.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "zirevu/qvcutil.h"
#include "zirevu/xmldoc.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

CQVLog g_log("CAccountMgr");
constexpr int kLogAccount = 64;
// Follows the main UID and a dash: main UID A123 gives "A123-AccountMgr.xml".
constexpr const char* kFileSuffix = "AccountMgr.xml";

// Owns the store; null until SetAccountMgr is called and again after TakeAccountMgr.
std::unique_ptr<CAccountMgr> g_store;

// A password as stored: protected for this user, in Base64. An empty one is
// stored empty.
BOOL ProtectPassword(const CString& plain, CString& stored) {
    if (plain.IsEmpty()) {
        stored.Empty();
        return TRUE;
    }
    stored = usersettings::EncodeText(plain, true);
    // Plain text that is not empty must not encode to nothing: FALSE makes Save stop instead of
    // writing an empty PWD over a password the user still has.
    return !stored.IsEmpty();
}

// A stored password back; the older form (the Base64 of the password itself)
// is taken when the value does not unprotect, and `oldForm` set.
CString UnprotectPassword(const CString& stored, BOOL& oldForm) {
    if (stored.IsEmpty())
        return CString();
    CString plain;
    // The protected form has to be tried first. It is Base64 too, so the plain decoding below
    // would accept it and return the protected bytes as the password.
    if (usersettings::DecodeText(stored, plain, true))
        return plain;
    CString raw;
    if (CQvcUtil::Base64Dec(stored, raw)) {
        // The flag is set here but not cleared, so a caller can pass the same one for several
        // passwords, as CUIDItem::Read does for CaPW and PWD.
        oldForm = TRUE;
        return raw;
    }
    return CString();
}

// The element children of a node, in document order.
std::vector<msxml::IXMLDOMNodePtr> ElementChildren(const msxml::IXMLDOMNodePtr& node) {
    std::vector<msxml::IXMLDOMNodePtr> out;
    if (!node)
        return out;
    // Text and comment nodes between the elements are left out; the callers read attributes from
    // what they get.
    for (msxml::IXMLDOMNodePtr child : node->childNodes())
        if (child && child->nodeType() == msxml::NODE_ELEMENT)
            out.push_back(child);
    return out;
}

CString Esc(const CString& s) { return CXmlWriter::Escape(s.GetString()); }

// A main UID that can name a file of its own in the data folder.
bool PlainFileName(const CString& uid) {
    // A separator or ".." would lead the path out of the data folder: "a/b" and "..x" are refused,
    // "a.b" passes.
    return uid.Find('/') < 0 && uid.Find('\\') < 0 && uid.Find("..") < 0;
}

}  // namespace

// ---- CUIDItem -------------------------------------------------------------------------

CUIDItem::CUIDItem(const CString& id, const CString& password) : m_strID(id) {
    // The certificate carries the UID as well; Read sets the two together in the same way.
    m_cert.m_strUID = id;
    SetPassword(password);
}

// An empty password leaves the present one alone. RebuildAccounts relies on this when it passes an
// empty one just to find or make the item, so a password cannot be cleared here.
void CUIDItem::SetPassword(const CString& password) {
    if (!password.IsEmpty())
        m_strPassword = password;
}

// Any nonzero use is stored as 1. Duplicates are not looked for; with the same ID twice, GetAccUse
// answers for the first.
void CUIDItem::AddAcc(const CString& id, int use) {
    auto acc = std::make_unique<CAccItem>();
    acc->m_strID = id;
    acc->m_nUse = use ? 1 : 0;
    m_accs.push_back(std::move(acc));
}

const CAccItem* CUIDItem::GetAcc(int index) const {
    if (index < 0 || index >= GetAccCount())
        return nullptr;
    return m_accs[static_cast<size_t>(index)].get();
}

// An empty or unknown ID answers 0, the same as an account not in use. Account IDs compare
// exactly, while FindUIDItem ignores case for UIDs.
int CUIDItem::GetAccUse(const CString& id) const {
    if (id.IsEmpty())
        return 0;
    for (const auto& a : m_accs)
        if (a->m_strID == id)
            return a->m_nUse != 0 ? 1 : 0;
    return 0;
}

// Fills a fresh item from one UID element; accounts are appended, so a second call on the same
// item would double them. Without an ID it returns FALSE and LoadFor drops the item; the other
// attributes may be missing.
BOOL CUIDItem::Read(const msxml::IXMLDOMNodePtr& element) {
    CString id;
    if (!CXmlUtil::GetAttr(element, "ID", id) || id.IsEmpty())
        return FALSE;
    m_strID = id;
    m_cert.m_strUID = id;
    CString text;
    if (CXmlUtil::GetAttr(element, "KeyPath", text))
        m_cert.m_strKeyPath = text;
    if (CXmlUtil::GetAttr(element, "CaPW", text))
        m_cert.m_strPassword = UnprotectPassword(text, m_bOldForm);
    int number = 0;
    if (CXmlUtil::GetAttr(element, "CaMethod", number))
        m_cert.m_nCaMethod = static_cast<short>(number);
    m_strPassword = UnprotectPassword(CXmlUtil::GetAttr(element, "PWD", ""), m_bOldForm);
    // A file without STATUS counts as status 1.
    m_nStatus = 1;
    if (CXmlUtil::GetAttr(element, "STATUS", number))
        m_nStatus = number;
    for (const msxml::IXMLDOMNodePtr& acc : ElementChildren(element)) {
        CString accId;
        int use = 0;
        if (!CXmlUtil::GetAttr(acc, "ID", accId) || accId.IsEmpty() || !CXmlUtil::GetAttr(acc, "USE", use))
            continue;   // the writer always writes both
        AddAcc(accId, use);
    }
    return TRUE;
}

// The element is built in `line` and appended to `text` at the very end, so a password that cannot
// be protected leaves `text` as it was.
BOOL CUIDItem::Write(CString& text) const {
    CString pwd, caPwd;
    if (!ProtectPassword(m_strPassword, pwd))
        return FALSE;
    CString line;
    // The certificate attributes depend on the key path: without one, the certificate password and
    // method are not stored.
    if (!m_cert.m_strKeyPath.IsEmpty()) {
        if (!ProtectPassword(m_cert.m_strPassword, caPwd))
            return FALSE;
        CString cert;
        cert.Format("KeyPath='%s' CaPW='%s' CaMethod='%d'", Esc(m_cert.m_strKeyPath).GetString(),
                    Esc(caPwd).GetString(), static_cast<int>(m_cert.m_nCaMethod));
        line.Format("<UID ID='%s' PWD='%s' STATUS='%d' %s >\n", Esc(m_strID).GetString(), Esc(pwd).GetString(),
                    m_nStatus, cert.GetString());
    } else {
        line.Format("<UID ID='%s' PWD='%s' STATUS='%d'>\n", Esc(m_strID).GetString(), Esc(pwd).GetString(),
                    m_nStatus);
    }
    for (const auto& a : m_accs) {
        CString acc;
        acc.Format("<ACC ID='%s' USE='%d'/>\n", Esc(a->m_strID).GetString(), a->m_nUse);
        line += acc;
    }
    line += "</UID>\n";
    text += line;
    return TRUE;
}

// ---- CAccountMgr ----------------------------------------------------------------------

CAccountMgr::~CAccountMgr() = default;

// Returns the HMAC-SHA256 as 64 lower-case hex digits, or an empty string when the key cannot be
// loaded. Save and LoadFileAndCheck both take the empty string as failure.
CString CAccountMgr::Digest(const CString& text) {
    // Keyed with the user's own key: a store written by hand, or by another
    // user, does not pass.
    crypto::Key256 key{};
    std::string error;
    if (!crypto::LoadUserKey(crypto::ProtectKeyPath(), true, key, &error, "protection key")) {
        g_log.Write(8, "Multi Account - Digest(): no key: %s", error.c_str());
        return CString();
    }
    static const char kLabel[] = "multi-account store";
    std::uint8_t mac[32];
    // The label enters the MAC without its terminating zero. Changing it would make the digest of
    // every file already written fail to match.
    crypto::HmacSha256(key, kLabel, sizeof kLabel - 1, text.GetString(), static_cast<size_t>(text.GetLength()), mac);
    return CString(crypto::HexLower(mac, sizeof mac).c_str());
}

int CAccountMgr::GetUIDList(CStringArray& list) {
    list.RemoveAll();
    for (const auto& u : m_uids)
        if (!u->GetID().IsEmpty())
            list.Add(u->GetID());
    return GetUIDCount();
}

// Without a deal manager the service ID is empty, and LoadFor then only empties the store and
// returns 0.
int CAccountMgr::Load(const CString& folder) {
    CDealMgr* deal = DealMgr();
    return LoadFor(folder, deal ? deal->GetActServiceTSID() : CString());
}

int CAccountMgr::LoadFor(const CString& folder, const CString& tsid) {
    // Done before anything can fail, so an unsuccessful load leaves an empty store and not the
    // accounts of the service loaded before.
    Clear();
    m_strText.Empty();
    CTradeSvcLoginEntry* entry = tsid.IsEmpty() ? nullptr : GetTradeSvcLoginRegistry().FindByServiceID(tsid);
    if (!entry)
        return 0;
    const CString mainUid = entry->MainUID();
    if (!PlainFileName(mainUid)) {
        g_log.Write(8, "Multi Account - Load(): the main UID cannot name a file");
        return 0;
    }
    // The bare name is kept because the digest covers it: a file renamed to another UID's name no
    // longer matches.
    m_strFileName = mainUid + "-" + kFileSuffix;
    m_strPath = folder + "\\" + m_strFileName;
    std::string bytes;
    const std::string native = win32::NativePath(m_strPath.GetString());
    std::error_code ec;
    // A missing or unreadable file leaves `bytes` empty; the check below then records kErrNoInfo
    // and the load ends with 0.
    if (std::filesystem::exists(native, ec))
        win32::ReadWholeFile(native, bytes);
    // The text as read line by line: each line, without its line end,
    // followed by "\n".
    {
        // Save takes its digest from UTF-8 text with "\n" line ends, before converting to the code
        // page, so the file is brought back to that form. For example "a\r\nb" becomes "a\nb\n".
        const std::string whole = win32::ToUtf8(bytes, CP_ACP);
        std::string lines;
        lines.reserve(whole.size() + 1);
        for (size_t at = 0; at < whole.size();) {
            size_t end = whole.find('\n', at);
            const size_t next = end == std::string::npos ? whole.size() : end + 1;
            if (end == std::string::npos)
                end = whole.size();
            size_t stop = end;
            // The first test keeps an empty line from looking at the character before its start.
            if (stop > at && whole[stop - 1] == '\r')
                --stop;
            lines.append(whole, at, stop - at);
            lines += '\n';
            at = next;
        }
        m_strText = CString(lines.c_str());
    }
    LoadFileAndCheck();
    if (bytes.empty())
        return 0;
    CXmlDoc doc;
    if (!doc.LoadBytes(bytes)) {
        g_log.Write(8, "Multi Account - Load(): %s: %s", m_strPath.GetString(), doc.GetLastError().GetString());
        return 0;
    }
    for (const msxml::IXMLDOMNodePtr& node : ElementChildren(doc.SelectSingleNode("/Data/UIDs"))) {
        auto item = std::make_unique<CUIDItem>();
        if (!item->Read(node))
            continue;
        // The item stays at its heap address when the unique_ptr moves into m_uids, so this
        // pointer remains valid.
        m_loaded.push_back(item.get());
        m_uids.push_back(std::move(item));
    }
    for (const msxml::IXMLDOMNodePtr& node : ElementChildren(doc.SelectSingleNode("/Data/DefAcc"))) {
        const CString type = CXmlUtil::GetAttr(node, "Type", "");
        const CString id = CXmlUtil::GetAttr(node, "ID", "");
        if (!type.IsEmpty() && !id.IsEmpty())
            m_defAccs[type] = id;
    }
    return 1;
}

int CAccountMgr::Save(const CString& pathIn) {
    const CString path = pathIn.IsEmpty() ? m_strPath : pathIn;
    if (path.IsEmpty())
        return 0;
    CString text = CXmlWriter::Declaration(CP_ACP) + "\n";
    text += "<Data>\n<UIDs>\n";
    // One password that cannot be protected ends the save before the file is touched.
    for (const auto& u : m_uids)
        if (!u->Write(text)) {
            g_log.Write(8, "Multi Account - Save(): a password cannot be protected");
            return 0;
        }
    text += "</UIDs>\n<DefAcc>\n";
    for (const auto& [type, id] : m_defAccs) {
        CString line;
        line.Format("<Account Type='%s' ID='%s' />\n", Esc(type).GetString(), Esc(id).GetString());
        text += line;
    }
    text += "</DefAcc>\n";
    // Covers the text from the declaration to the line end after </DefAcc>, then the file name.
    // LoadFileAndCheck cuts at the first <Info> to get the same text, so nothing covered may
    // follow that tag.
    const CString digest = Digest(text + m_strFileName);
    if (digest.IsEmpty())
        return 0;
    text += "<Info>" + digest + "</Info>\n</Data>\n";
    std::string bytes;
    if (!win32::FromUtf8(text.GetString(), CP_ACP, bytes)) {
        g_log.Write(8, "Multi Account - Save(): text not in the edition's code page");
        return 0;
    }
    const std::string native = win32::NativePath(path.GetString());
    std::error_code ec;
    // An error here is not looked at; a folder that is still missing shows up as a failed write
    // below.
    std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ec);
    std::string error;
    if (!win32::AtomicSave(native, bytes, &error)) {
        g_log.Write(8, "Multi Account - Save(): %s: %s", path.GetString(), error.c_str());
        return 0;
    }
    // Only after the write does the file hold each password in its protected form, so a failed
    // save keeps the marks.
    for (const auto& u : m_uids)
        u->m_bOldForm = FALSE;
    return 1;
}

// Works on m_strText and m_strFileName, which LoadFor must have set. The outcome stays in
// m_nErrorCode: 0, kErrNoInfo or kErrHash.
int CAccountMgr::LoadFileAndCheck() {
    m_nErrorCode = 0;
    const int open = m_strText.Find("<Info>");
    if (open < 0) {
        m_nErrorCode = kErrNoInfo;
        g_log.Write(kLogAccount, "Multi Account - LoadFileAndCheck(): Can't find <Info> tag");
        return 0;
    }
    const int from = open + 6;
    const int close = m_strText.Find("</Info>", from);
    // Without the closing tag the stored digest reads as empty and ends as a hash error.
    const CString stored = close < 0 ? CString() : m_strText.Mid(from, close - from);
    const CString content = m_strText.Left(open);
    const CString digest = Digest(content + m_strFileName);
    // The empty test is needed: with no key the digest is empty and would equal an empty <Info>.
    if (digest.IsEmpty() || digest != stored) {
        m_nErrorCode = kErrHash;
        g_log.Write(kLogAccount, "Multi Account - LoadFileAndCheck(): Compare hash error");
        return 0;
    }
    return 1;
}

// The returned item belongs to the store; the pointer ends with DelUIDItem, Clear or the next
// load.
CUIDItem* CAccountMgr::FindUIDItem(const CString& id) const {
    for (const auto& u : m_uids)
        if (u->GetID().CompareNoCase(id) == 0)
            return u.get();
    return nullptr;
}

// A UID already listed, in any letter case, is reused and changes its password only for a nonempty
// one. New items do not enter m_loaded.
CUIDItem* CAccountMgr::AddUIDItem(const CString& id, const CString& password) {
    CUIDItem* item = FindUIDItem(id);
    if (item) {
        item->SetPassword(password);
    } else {
        auto made = std::make_unique<CUIDItem>(id, password);
        item = made.get();
        m_uids.push_back(std::move(made));
    }
    g_log.Write(kLogAccount, "Multi Account - AddUIDItem(): Add UID %s", id.GetString());
    return item;
}

int CAccountMgr::DelUIDItem(const CString& id) {
    auto it = std::find_if(m_uids.begin(), m_uids.end(),
                           [&](const std::unique_ptr<CUIDItem>& u) { return u->GetID().CompareNoCase(id) == 0; });
    if (it == m_uids.end())
        return 0;
    // Must precede the erase below, which destroys the item and would leave m_loaded pointing at
    // freed memory.
    m_loaded.erase(std::remove(m_loaded.begin(), m_loaded.end(), it->get()), m_loaded.end());
    m_uids.erase(it);
    g_log.Write(kLogAccount, "Multi Account - DelUIDItem(): Delete UID %s", id.GetString());
    return 1;
}

CUIDItem* CAccountMgr::GetUIDItem(int index) const {
    if (index < 0 || index >= GetUIDCount())
        return nullptr;
    return m_uids[static_cast<size_t>(index)].get();
}

CUIDItem* CAccountMgr::GetLoadedUIDItem(int index) const {
    if (index < 0 || index >= GetLoadedUIDCount())
        return nullptr;
    return m_loaded[static_cast<size_t>(index)];
}

// An empty ID is kept and saved, but LoadFor skips it; GetDefAcc answers empty either way.
void CAccountMgr::SetDefAcc(const CString& type, const CString& id) { m_defAccs[type] = id; }

CString CAccountMgr::GetDefAcc(const CString& type) const {
    auto it = m_defAccs.find(type);
    return it == m_defAccs.end() ? CString() : it->second;
}

// Kind 0 asks only whether the UID is in the store. Other kinds also need the UID logged in at the
// active service with an account of that type there.
BOOL CAccountMgr::HasUIDAccount(const CString& uid, int kind) const {
    const bool listed = std::any_of(m_uids.begin(), m_uids.end(),
                                    [&](const std::unique_ptr<CUIDItem>& u) { return u->GetID() == uid; });
    if (!listed)
        return FALSE;
    if (kind == 0)
        return TRUE;
    CDealMgr* deal = DealMgr();
    CTradeSvcLoginEntry* entry = deal ? GetTradeSvcLoginRegistry().FindByServiceID(deal->GetActServiceTSID()) : nullptr;
    CTradeSvcUIDEntry* e = entry ? entry->FindUID(uid) : nullptr;
    if (!e)
        return FALSE;
    return std::any_of(e->m_accounts.begin(), e->m_accounts.end(),
                       [&](const std::shared_ptr<VTP_ACCOUNT_INFO>& a) { return a && a->type == kind; });
}

void CAccountMgr::RebuildAccounts(const CString& uid, const std::vector<CString>& accounts) {
    CUIDItem* item = AddUIDItem(uid, CString());
    if (!item)
        return;
    // The use flags are read before ClearAccs discards them. With A=1 and B=0 stored, the new list
    // A, C gives A=1 and C=0, and B is gone.
    std::vector<int> uses;
    uses.reserve(accounts.size());
    for (const CString& a : accounts)
        uses.push_back(item->GetAccUse(a));
    item->ClearAccs();
    for (size_t i = 0; i < accounts.size(); ++i)
        item->AddAcc(accounts[i], uses[i]);
}

// Also FALSE when the file did not exist. The items in memory stay.
BOOL CAccountMgr::RemoveFile() {
    if (m_strPath.IsEmpty())
        return FALSE;
    std::error_code ec;
    return std::filesystem::remove(win32::NativePath(m_strPath.GetString()), ec) ? TRUE : FALSE;
}

void CAccountMgr::Clear() {
    // The raw pointers go before the items they point to.
    m_loaded.clear();
    m_uids.clear();
    m_defAccs.clear();
}

CAccountMgr* GetAccountMgr() { return g_store.get(); }
// Destroys the store held before, so pointers from GetAccountMgr or to its items must not be kept
// across this call.
void SetAccountMgr(std::unique_ptr<CAccountMgr> store) { g_store = std::move(store); }
std::unique_ptr<CAccountMgr> TakeAccountMgr() { return std::move(g_store); }
