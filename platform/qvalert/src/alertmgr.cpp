/*
 * Keeps the user's alerts per symbol, tests them against incoming quotes and collects the ones
 * that are met. Init loads the list and subscribes a key per symbol; a notification then leads
 * through the pool to a key, through m_byKey to its list, and into Evaluate, which queues hits in
 * m_pending. AlertIdleProc later moves them to m_history and tells the parent window and the
 * history window. One recursive lock guards this state, since locked methods call others that lock
 * again. m_byKey points into m_map, so both have to change together.
 */
#include "qvalert/alertmgr.h"

#include "qvalert/symbolalertdata.h"

#include "win32/files.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

std::string Upper(std::string s) {
    // The cast to unsigned char is required, as toupper is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Strips spaces and tabs only; a text made of nothing else gives an empty string.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Shared by Load and AddAlert, so the same rules hold for the file and for new alerts. A price may
// have up to six decimals because the symbol's own precision is not known here; Evaluate later
// skips one that is too fine. For ALERT_LIMIT the value is not looked at.
bool ValidItem(const QvAlertItem& item) {
    long long v = 0;
    switch (item.kind) {
    case ALERT_PRICE:
        return item.code >= 0 && item.code <= 2 && QvAlertParseScaled(item.value, 6, &v) && v > 0;
    case ALERT_VOLUME:
        return item.code == 0 && QvAlertParseScaled(item.value, 0, &v) && v > 0;
    case ALERT_LIMIT:
        return item.code == 0 || item.code == 1;
    default:
        return false;
    }
}

} // namespace

// Collects the digits as one integer and then pads with zeros for the decimals not typed. "600.5"
// with 2 decimals collects 6005 with frac 1, and one more factor of ten gives 60050. "5." and ".5"
// are accepted; signs, a second point and a lone "." are not, and *out is then left unchanged.
bool QvAlertParseScaled(const std::string& text, int decimals, long long* out) {
    std::string s = Trim(text);
    if (s.empty()) return false;
    long long v = 0;
    int frac = -1;   // digits after the point; -1 before it
    bool digits = false;
    for (char c : s) {
        if (c == '.') {
            if (frac >= 0) return false;
            frac = 0;
            continue;
        }
        if (c < '0' || c > '9') return false;
        // Counts typed decimals, zeros included: "600.500" fails with 2 decimals although its
        // value would fit.
        if (frac >= 0 && ++frac > decimals) return false;
        if (v > 100000000000000LL) return false;
        v = v * 10 + (c - '0');
        digits = true;
    }
    if (!digits) return false;
    // Without a point frac is still -1; max makes it 0, so "600" with 2 decimals is multiplied
    // twice and gives 60000.
    for (int i = std::max(frac, 0); i < decimals; ++i) v *= 10;
    *out = v;
    return true;
}

CQvAlertMgr::CQvAlertMgr(bool bMain) : m_main(bMain) {}

CQvAlertMgr::~CQvAlertMgr() {
    // the program-wide symbol-alert data must not outlive its manager
    if (ITarvelSymbolAlertData* data = GetITarvelSymbolAlertData(); data && data->GetAlertMgr() == this)
        FiniTarvelSymbolAlertData();
    // Also destroys the history window, which holds a reference to this manager.
    Fini();
}

void CQvAlertMgr::AlertWLock() { m_lock.lock(); }
void CQvAlertMgr::AlertWUnlock() { m_lock.unlock(); }

std::string CQvAlertMgr::GetAlertListPath() const {
    return (std::filesystem::path(m_folder) / "AlertList.xml").string();
}

int CQvAlertMgr::Init(const char* dataFolder, const char* /*appId*/, HWND parent, const char* soundFolder) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    // Makes a repeated Init start clean. Fini takes m_lock again on this thread, which works only
    // because the mutex is recursive. It also clears m_parent, so the new parent must be stored
    // afterwards.
    Fini();
    m_folder = dataFolder ? dataFolder : "";
    m_soundFolder = soundFolder ? soundFolder : "";
    m_parent = parent;
    m_pool = std::make_unique<CStockkeyPoolMgr>();
    m_pool->Init("QvAlert");
    std::map<std::string, QvAlertList> loaded;
    bool ok = Load(loaded);
    // After a failed load the map is simply empty; the damaged file stays as it is until a change
    // calls Save.
    m_map = std::move(loaded);
    GetNewStockKey();
    return ok ? 1 : 0;
}

BOOL CQvAlertMgr::ResetFolder(const char* dataFolder, const char* soundFolder) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (soundFolder) m_soundFolder = soundFolder;
    // Trailing separators are removed from both paths before comparing, so "data/" and "data"
    // count as the same folder. A path of one character, such as "/", is kept.
    std::string folder = dataFolder ? dataFolder : "";
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    std::string current = m_folder;
    while (current.size() > 1 && (current.back() == '/' || current.back() == '\\')) current.pop_back();
    if (folder.empty() || folder == current) return TRUE;
    // The keys are handed back while the lists still hold them; clearing the map first would lose
    // the only pointers to pass to the pool.
    for (auto& [id, list] : m_map)
        if (list.key && m_pool) m_pool->DelPoolStockKey(list.key);
    m_byKey.clear();
    m_map.clear();
    m_folder = folder;
    std::map<std::string, QvAlertList> loaded;
    const bool ok = Load(loaded);
    m_map = std::move(loaded);
    GetNewStockKey();
    return ok ? TRUE : FALSE;
}

void CQvAlertMgr::AddAlertHistDlg(IAlertHistHost* host) { m_histHost = host; }

void CQvAlertMgr::RemoveAlertHistDlg(IAlertHistHost* host) {
    // Only the registered host can remove itself, so a late call from an earlier host does not
    // detach its successor.
    if (host && host == m_histHost) m_histHost = nullptr;
}

BOOL CQvAlertMgr::OpenHistorySymbol(int row) {
    std::string symbol;
    {
        std::lock_guard<std::recursive_mutex> g(m_lock);
        if (!m_histHost || row < 0 || row >= static_cast<int>(m_history.size())) return FALSE;
        // Row 0 is the newest hit: with five entries it maps to index 4. The symbol is copied so
        // that the host can be called after the lock is released.
        symbol = m_history[m_history.size() - 1 - static_cast<size_t>(row)].symbol;
    }
    return m_histHost->PostSymbol(symbol.c_str(), 0);
}

BOOL CQvAlertMgr::OnTradeRequest(const char* /*symbol*/, int /*field*/, int /*price*/) { return FALSE; }

BOOL CQvAlertMgr::RequestHistoryTrade(int row) {
    QvAlertHit hit;
    {
        std::lock_guard<std::recursive_mutex> g(m_lock);
        if (row < 0 || row >= static_cast<int>(m_history.size())) return FALSE;
        hit = m_history[m_history.size() - 1 - static_cast<size_t>(row)];
    }
    // Only a price alert passes its price on. A volume or limit alert sends QV_MISSING even though
    // its hit recorded one.
    const bool priced = hit.kind == ALERT_PRICE && hit.price != QV_MISSING;
    return OnTradeRequest(hit.symbol.c_str(), hit.kind, priced ? hit.price : QV_MISSING);
}

// Ends the subscriptions but keeps m_history, the folders and the host, so the day's raised alerts
// survive a new Init. Hits still in m_pending are dropped. The maps hold raw pointers to the
// pool's keys and so must go together with the pool.
void CQvAlertMgr::Fini() {
    CloseAlertHistory();
    std::lock_guard<std::recursive_mutex> g(m_lock);
    m_byKey.clear();
    m_map.clear();
    m_pending.clear();
    m_pool.reset();
    m_parent = nullptr;
}

bool CQvAlertMgr::Load(std::map<std::string, QvAlertList>& out) {
    m_error.clear();
    std::string path = GetAlertListPath();
    std::error_code ec;
    // A missing file is the normal first start: success with no alerts.
    if (!std::filesystem::exists(path, ec)) return true;
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_file(path.c_str());
    pugi::xml_node root = doc.child("AlertList");
    if (!r || !root) {
        m_error = "AlertList.xml: " + std::string(r ? "no AlertList element" : r.description());
        return false;
    }
    for (pugi::xml_node sym : root.children("Symbol")) {
        std::string id = Upper(Trim(sym.attribute("ID").as_string()));
        if (id.empty()) continue;
        // Entries whose IDs differ only in case or outer blanks end up in the same list, their
        // alerts appended.
        QvAlertList& list = out[id];
        list.symbol = id;
        for (pugi::xml_node a : sym.children("Alert")) {
            QvAlertItem item;
            // A missing Kind or Code becomes -1, which ValidItem rejects, while a missing Active
            // counts as on.
            item.kind = a.attribute("Kind").as_int(-1);
            item.code = a.attribute("Code").as_int(-1);
            item.value = a.attribute("Value").as_string();
            item.active = a.attribute("Active").as_int(1) != 0;
            if (ValidItem(item)) list.items.push_back(std::move(item));   // a damaged entry is skipped
        }
    }
    return true;
}

// Writes the whole map each time. Symbols without alerts are left out, and so are the fired marks,
// which therefore live only in memory.
bool CQvAlertMgr::Save() {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child("AlertList");
    for (const auto& [id, list] : m_map) {
        if (list.items.empty()) continue;
        pugi::xml_node sym = root.append_child("Symbol");
        sym.append_attribute("ID") = id.c_str();
        for (const QvAlertItem& item : list.items) {
            pugi::xml_node a = sym.append_child("Alert");
            a.append_attribute("Kind") = item.kind;
            a.append_attribute("Code") = item.code;
            a.append_attribute("Value") = item.value.c_str();
            a.append_attribute("Active") = item.active ? 1 : 0;
        }
    }
    std::ostringstream os;
    doc.save(os, "  ");
    std::error_code ec;
    // An error here is not examined; if the folder cannot be used, the save below reports it.
    std::filesystem::create_directories(m_folder, ec);
    std::string err;
    if (!win32::AtomicSave(GetAlertListPath(), os.str(), &err)) {
        m_error = "AlertList.xml: " + err;
        return false;
    }
    return true;
}

// Safe to call repeatedly, as lists with a key are passed over; one whose subscription fails stays
// without a key and is tried again next time.
int CQvAlertMgr::GetNewStockKey() {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (!m_pool) return 0;
    int made = 0;
    for (auto& [id, list] : m_map) {
        if (list.key) continue;
        if (!m_pool->AddPoolStockKey(id.c_str())) continue;
        list.key = m_pool->GetPoolStockKey(id.c_str());
        if (!list.key) continue;
        // The address stays valid while other symbols are added or removed, because std::map does
        // not move its elements.
        m_byKey[list.key] = &list;
        // Crossings are measured from the price at subscription. If there is none yet, the first
        // quote only sets the starting point.
        list.lastPrice = list.key->GetField(FID_PRICE);
        ++made;
    }
    return made;
}

BOOL CQvAlertMgr::AlertParamUpdate() {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    std::map<std::string, QvAlertList> loaded;
    // Returning before anything is touched keeps the current alerts and subscriptions when the
    // file is damaged.
    if (!Load(loaded)) return FALSE;
    // keep the keys, crossing state and today's marks of what stays listed
    for (auto& [id, list] : loaded) {
        auto old = m_map.find(id);
        if (old == m_map.end()) continue;
        // Taking over the existing key avoids a new subscription, and GetNewStockKey then passes
        // over this list.
        list.key = old->second.key;
        list.lastPrice = old->second.lastPrice;
        for (QvAlertItem& item : list.items)
            for (const QvAlertItem& was : old->second.items)
                if (was.kind == item.kind && was.code == item.code && was.value == item.value) item.fired = was.fired;
    }
    for (auto& [id, list] : m_map)
        if (list.key && !loaded.count(id) && m_pool) m_pool->DelPoolStockKey(list.key);
    m_map = std::move(loaded);
    // The old entries point to lists destroyed by the assignment above, so the index is rebuilt
    // from the new map.
    m_byKey.clear();
    for (auto& [id, list] : m_map)
        if (list.key) m_byKey[list.key] = &list;
    GetNewStockKey();
    return TRUE;
}

BOOL CQvAlertMgr::AddAlert(const std::string& symbol, const QvAlertItem& item) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    std::string id = Upper(Trim(symbol));
    if (id.empty() || !ValidItem(item)) {
        m_error = "invalid alert";
        return FALSE;
    }
    bool isNew = !m_map.count(id);
    if (isNew) {
        // A symbol not yet in the map is tried with a temporary key first, so an unknown one never
        // gets a list or reaches the file.
        CStockKey probe(id.c_str());
        if (!probe.IsBound()) {
            m_error = "unknown symbol " + id;
            return FALSE;
        }
    }
    QvAlertList& list = m_map[id];
    list.symbol = id;
    QvAlertItem copy = item;
    // A new alert starts unraised, whatever mark the caller's item carries.
    copy.fired = false;
    list.items.push_back(copy);
    GetNewStockKey();
    // FALSE here means that the file could not be written; the alert is already in the map and
    // being evaluated.
    return Save() ? TRUE : FALSE;
}

BOOL CQvAlertMgr::RemoveAlert(const std::string& symbol, int index) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    auto it = m_map.find(Upper(Trim(symbol)));
    if (it == m_map.end() || index < 0 || index >= static_cast<int>(it->second.items.size())) return FALSE;
    it->second.items.erase(it->second.items.begin() + index);
    if (it->second.items.empty()) {
        if (it->second.key) {
            // The index entry has to go before the list is erased, or the next quote for this key
            // would reach a destroyed list.
            m_byKey.erase(it->second.key);
            if (m_pool) m_pool->DelPoolStockKey(it->second.key);
        }
        m_map.erase(it);
    }
    return Save() ? TRUE : FALSE;
}

BOOL CQvAlertMgr::SetAlertActive(const std::string& symbol, int index, bool active) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    auto it = m_map.find(Upper(Trim(symbol)));
    if (it == m_map.end() || index < 0 || index >= static_cast<int>(it->second.items.size())) return FALSE;
    // The fired mark is left alone, so switching an alert off and on does not let it be raised a
    // second time that day.
    it->second.items[static_cast<size_t>(index)].active = active;
    return Save() ? TRUE : FALSE;
}

void CQvAlertMgr::ResetDay() {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    for (auto& [id, list] : m_map) {
        for (QvAlertItem& item : list.items) item.fired = false;
        // Restarts crossings from the price the key holds now, so the last evaluation of the
        // previous day no longer counts.
        list.lastPrice = list.key ? list.key->GetField(FID_PRICE) : QV_MISSING;
    }
}

// Tests every active, unraised alert of one symbol against its current quote. The caller must hold
// m_lock, and list.key must not be null.
bool CQvAlertMgr::Evaluate(QvAlertList& list) {
    const CStockKey& key = *list.key;
    int price = key.GetField(FID_PRICE);
    int prev = list.lastPrice;
    // Stored before the check for a missing price, so a gap in prices also clears the starting
    // point: the first price after it cannot count as a crossing.
    list.lastPrice = price;
    if (price == QV_MISSING) return false;
    int volumeField = key.GetField(FID_TOTAL_VOLUME);
    long long volume = volumeField == QV_MISSING ? 0 : volumeField;
    int decimals = key.GetDecimalPt();
    bool raised = false;
    for (QvAlertItem& item : list.items) {
        if (!item.active || item.fired) continue;
        bool hit = false;
        long long v = 0;
        if (item.kind == ALERT_PRICE) {
            // The value is scaled to the symbol's own units on each pass: "600.5" becomes 60050
            // with 2 decimals, directly comparable to price.
            if (!QvAlertParseScaled(item.value, decimals, &v)) continue;   // finer than the symbol's prices
            // The crossing test needs the previous price strictly on one side of v and the new one
            // on or past it. With v 60050, going from 60000 to 60050 or from 60100 to 60000 hits;
            // starting exactly on 60050 does not, in either direction.
            if (item.code == 0) hit = price >= v;
            else if (item.code == 1) hit = price <= v;
            else hit = prev != QV_MISSING && ((prev < v && price >= v) || (prev > v && price <= v));
        } else if (item.kind == ALERT_VOLUME) {
            // A missing volume was turned into 0 for the hit record, so the field itself is
            // checked here.
            hit = QvAlertParseScaled(item.value, 0, &v) && volumeField != QV_MISSING && volume >= v;
        } else if (item.kind == ALERT_LIMIT) {
            int limit = key.GetField(item.code == 0 ? FID_LIMIT_UP : FID_LIMIT_DOWN);
            hit = limit != QV_MISSING && price == limit;
        }
        if (!hit) continue;
        // Set at once, so that an alert whose condition stays true is queued once and not on every
        // quote until ResetDay.
        item.fired = true;
        raised = true;
        QvAlertHit h;
        h.symbol = list.symbol;
        h.kind = item.kind;
        h.code = item.code;
        h.value = item.value;
        h.date = key.GetTradingDate();
        h.time = key.GetField(FID_TIME);
        h.price = price;
        h.volume = volume;
        m_pending.push_back(std::move(h));
    }
    return raised;
}

LRESULT CQvAlertMgr::OnVDSDataNotify(WPARAM kind, LPARAM data) {
    // Other notification kinds are ignored before the lock is taken.
    if (kind != VDS_QUOTE && kind != VDS_QUOTE_TICK && kind != VDS_TICK) return 0;
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (!m_pool) return 0;
    CStockKey* key = m_pool->DoVDSDataNotify(kind, data);
    if (!key) return 0;
    auto it = m_byKey.find(key);
    if (it == m_byKey.end()) return 0;
    return Evaluate(*it->second) ? 1 : 0;
}


void CQvAlertMgr::AlertIdleProc() {
    size_t count = 0;
    HWND parent = nullptr;
    {
        std::lock_guard<std::recursive_mutex> g(m_lock);
        if (m_pending.empty()) return;
        count = m_pending.size();
        m_history.insert(m_history.end(), std::make_move_iterator(m_pending.begin()),
                         std::make_move_iterator(m_pending.end()));
        m_pending.clear();
        // SetShowAletMsg stops only the posted message; the history and its window are updated
        // regardless.
        if (m_showMsg) parent = m_parent;
    }
    // Posting and window work happen outside the lock taken above. The count covers only the hits
    // moved in this call.
    if (parent) ::PostMessage(parent, WM_QVALERT_RAISED, static_cast<WPARAM>(count), 0);
    if (m_histDlg) RefreshHistoryWindow();
    else if (m_showHist && m_parent) ShowHistoryWindow(m_parent);
}

std::vector<QvAlertHit> CQvAlertMgr::GetAlertHistory() const {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    return m_history;
}

void CQvAlertMgr::ClearAlertHistory() {
    {
        std::lock_guard<std::recursive_mutex> g(m_lock);
        // Only the list is emptied: fired marks stay, so a cleared alert is not raised again that
        // day, and hits still pending appear at the next idle call.
        m_history.clear();
    }
    if (m_histDlg) RefreshHistoryWindow();
}
