// The symbol-list manager's session data: the user's extra quote features,
// the holdings lists of the trade services, and list ids of symbol groups.
#include "qvsymbol/qvsymbol.h"

#include "quote/vdapi.h"
#include "qvs/qvsapi.h"
#include "win32/encoding.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each byte goes through unsigned char, because std::toupper is undefined for the negative values
// that a signed char gives for bytes of non-ASCII text.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Pieces of a text between any of the separators, blanks trimmed.
std::vector<std::string> Pieces(const char* text, const char* separators) {
    std::vector<std::string> out;
    std::string one;
    // Runs at each separator and once more after the loop, as the last piece has no separator
    // behind it. A blank or empty piece is dropped, so "A; ;B" gives "A" and "B".
    auto flush = [&] {
        size_t a = 0, b = one.size();
        while (a < b && std::isspace(static_cast<unsigned char>(one[a]))) ++a;
        while (b > a && std::isspace(static_cast<unsigned char>(one[b - 1]))) --b;
        if (b > a) out.push_back(one.substr(a, b - a));
        one.clear();
    };
    for (const char* p = text ? text : ""; *p; ++p) {
        // strchr would also match the closing zero of the separators, but the loop ends before *p
        // can be zero.
        if (std::strchr(separators, *p)) flush();
        else one += *p;
    }
    flush();
    return out;
}

// The list kind of a group type.
int KindOfGroupType(int groupType) {
    // Other group types, 4 and 12 among them, have no list kind. The same -1 covers 0,
    // GroupTypeOf's answer for an unknown id, so ConvertFromGroupID needs one test for both.
    switch (groupType) {
    case 1: return LISTTYPE_GROUP;
    case 3: return LISTTYPE_SPECIAL;
    case 101: return LISTTYPE_GROUP2;
    default: return -1;
    }
}

// The group type of the group with this id (at any depth of the group tree),
// or 0 when there is none.
int GroupTypeOf(const std::string& wanted) {
    std::function<int(const char*, int)> walk = [&](const char* parent, int depth) -> int {
        void* recs = nullptr;
        int n = 0;
        // The top call has depth 0, so at most nine levels are read. The bound also ends the
        // recursion if the ids of the groups should form a ring.
        if (depth > 8 || !VDFindSymbolGroup(1, parent, "", &recs, &n)) return 0;
        int found = 0;
        for (int i = 0; i < n && !found; ++i) {
            const GroupInfo& g = static_cast<const GroupInfo*>(recs)[i];
            // The length is bounded by the field, so an id that fills it without a closing zero is
            // still read correctly.
            const std::string id(g.id, strnlen(g.id, sizeof g.id));
            // The record's id alone is raised here, so `wanted` must already be upper case, as
            // ConvertFromGroupID passes it. A group is compared before its sub-groups are walked.
            if (Upper(id) == wanted) found = g.groupType;
            else if (g.hasSubGroups) found = walk(id.c_str(), depth + 1);
        }
        VDFree(recs);
        return found;
    };
    return walk("", 0);
}

} // namespace

// ---- CListID --------------------------------------------------------------------------------

BOOL CListID::ConvertFromGroupID(const char* groupId) {
    if (!groupId || !*groupId) return FALSE;
    std::string id(groupId);
    // An entry of a group as the link lists hand it on ("2,TSE,TSE23": the
    // entry's group type, its group and the entry): the entry's own group.
    const size_t first = id.find(',');
    // Applies when digits stand before the first comma. For "2,TSE,TSE23;1" the last comma is at 5
    // and the ';' at 11, which leaves the five characters "TSE23". An id such as "TSE,TSE23" does
    // not start with a number and passes unchanged.
    if (first > 0 && first != std::string::npos &&
        std::all_of(id.begin(), id.begin() + static_cast<std::ptrdiff_t>(first),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
        const size_t last = id.rfind(',');
        if (last == first) return FALSE;
        // (a suffix the view appends after ";" is no part of the entry)
        id = id.substr(last + 1, id.find(';', last) == std::string::npos ? std::string::npos
                                                                       : id.find(';', last) - last - 1);
        if (id.empty()) return FALSE;
    }
    const size_t comma = id.find(',');
    // The look-up uses the part before the comma, while SetData below stores the whole id in the
    // caller's letter case: "TSE,TSE23" is checked as "TSE" and kept as "TSE,TSE23".
    const std::string wanted = Upper(id.substr(0, comma));
    const int kind = KindOfGroupType(GroupTypeOf(wanted));
    if (kind < 0) return FALSE;
    SetData(kind, id.c_str(), TRUE);
    return TRUE;
}

BOOL CListIDUtil::FromString(const char* text) const {
    if (!m_list || !text) return FALSE;
    CListID read;
    if (!read.FromStringForList(text)) return FALSE;
    *m_list = read;
    return TRUE;
}

// ---- extra features -------------------------------------------------------------------------

BOOL CQVSymbolListMgr::AddExtraQVInfo(const char* features) {
    const std::vector<std::string> names = Pieces(features, ";");
    if (names.empty()) return Fail("no feature");
    for (const std::string& n : names) {
        const std::string u = Upper(n);
        // Appending keeps the order in which features came, and GetExtraQVInfo gives them back in
        // that order: "news;Level2;NEWS" is held as "NEWS", "LEVEL2".
        if (std::find(m_features.begin(), m_features.end(), u) == m_features.end()) m_features.push_back(u);
    }
    return TRUE;
}

BOOL CQVSymbolListMgr::RemoveExtraQVInfo(const char* features) {
    const std::vector<std::string> names = Pieces(features, ";");
    if (names.empty()) return Fail("no feature");
    // A feature that is not held is passed over, and the call still succeeds.
    for (const std::string& n : names) std::erase(m_features, Upper(n));
    return TRUE;
}

BOOL CQVSymbolListMgr::HasExtraQVInfo(const char* feature) const {
    if (!feature || !*feature) return FALSE;
    return std::find(m_features.begin(), m_features.end(), Upper(feature)) != m_features.end();
}

CString CQVSymbolListMgr::GetExtraQVInfo() const {
    CString all;
    for (const std::string& f : m_features) {
        if (!all.IsEmpty()) all += ";";
        all += f.c_str();
    }
    return all;
}

// ---- holdings -------------------------------------------------------------------------------

BOOL CQVSymbolListMgr::UpdateTSLogin(const char* tsId) {
    if (!tsId || !*tsId) return Fail("no trade service");
    // The session test leaves the lists read from SymbolList.xml alone. Erasing moves the lists
    // behind it, so List pointers taken earlier must not be used afterwards.
    std::erase_if(m_lists, [&](const List& l) { return l.session && l.service == tsId; });
    return TRUE;
}

BOOL CQVSymbolListMgr::UpDataTSAccHodling(const char* tsId, const char* account, int accountType) {
    if (!tsId || !*tsId) return Fail("no trade service");
    if (!account || !*account) return Fail("no account");
    char id[48];
    std::snprintf(id, sizeof id, "%d%s", accountType, account);
    // The limit is the one AddSymbolList sets for ids. The buffer is longer on purpose of this
    // test: an id cut by snprintf still has 47 characters and is refused, so a shortened id is not
    // stored.
    if (std::strlen(id) > 36) return Fail("the account text is too long");
    CString text;
    QVSGetAccountHolding(tsId, account, accountType, text);   // none: the account holds nothing

    std::vector<std::string> entries;
    std::vector<std::string> seen;
    for (const std::string& piece : Pieces(text.GetString(), ",; \t\r\n")) {
        CString full;
        // a symbol the table does not know (yet) is kept as it came
        const std::string sym = m_table.HandleDefaultExchangeSymbol(piece.c_str(), full) ? full.str() : piece;
        // Repeats are found on the completed id: when the table knows the symbol, "2330" and
        // "2330.tw" both become "2330.TW" and give one entry.
        const std::string key = Upper(sym);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        entries.push_back(sym);
    }
    List* l = FindList(id, LISTTYPE_TS);
    if (l && !l->session) return Fail("a saved system list has that id");
    if (!l) {
        m_lists.push_back(List{});
        // The pointer is good until m_lists next grows or shrinks; nothing below does either.
        l = &m_lists.back();
        l->type = LISTTYPE_TS;
        l->id = id;
        l->session = true;
    }
    const bool cn = win32::GetACP() == CP_GB2312;
    l->name = std::string(cn ? "库存 " : "庫存 ") + account;
    l->service = tsId;
    l->account = account;
    l->entries = std::move(entries);
    // The table's version has not moved, so without this CheckValidSymbolList would answer for the
    // entries just replaced.
    l->validAt.reset();
    return TRUE;
}

BOOL CQVSymbolListMgr::GetTSAccHodling(const char* tsId, const char* userId, CString& symbols) const {
    symbols.Empty();
    if (!tsId || !*tsId) return Fail("no trade service");
    std::vector<std::string> seen;
    bool any = false;
    for (const List& l : m_lists) {
        if (!l.session || l.service != tsId) continue;
        if (userId && *userId && l.account != userId) continue;
        // Set before the entries are read: an account known to hold nothing gives TRUE with an
        // empty text, which differs from the failure for a service without lists.
        any = true;
        for (const std::string& e : l.entries) {
            // `seen` spans the lists of all matching accounts, so a symbol held in two accounts
            // appears once, at its first place.
            if (std::find(seen.begin(), seen.end(), Upper(e)) != seen.end()) continue;
            seen.push_back(Upper(e));
            if (!symbols.IsEmpty()) symbols += ",";
            symbols += e.c_str();
        }
    }
    return any ? TRUE : Fail("no holdings of that service");
}
