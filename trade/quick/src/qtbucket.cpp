// The order basket store and its file.
#include "trade/quick/qtbucket.h"

#include "qvcommon/qvcommon.h"
#include "qvlog/qvlogmgr.h"
#include "qvtrade/dealmgr.h"
#include "quote/vdapi.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "win32/ole.h"
#include "zirevu/xmldoc.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include <sys/stat.h>

namespace {

// Load joins this name to its folder argument to form m_path, which Save falls back on when it is
// given no path.
const char* kFileName = "OrderBucket.xml";

void Log(LPCTSTR text) { CQvLogMgr::WriteLog("CBucketOrderMgr", "Bucket", text); }

// The result of GetAttr is dropped, so a caller cannot tell a missing attribute from an empty one.
// Use the BOOL readers below where that difference matters.
CString Attr(const msxml::IXMLDOMNodePtr& n, LPCTSTR name) {
    CString v;
    CXmlUtil::GetAttr(n, name, v);
    return v;
}

// A missing attribute leaves out as it was, which lets callers preset a default. The parsing is
// lenient because of atoi: "12x" gives 12 and "abc" gives 0, both with TRUE.
BOOL IntAttr(const msxml::IXMLDOMNodePtr& n, LPCTSTR name, int& out) {
    CString v;
    if (!CXmlUtil::GetAttr(n, name, v)) return FALSE;
    out = atoi(v);
    return TRUE;
}

// Stricter than IntAttr: the whole text must be a number. "100" reads as 100, while "100x" and an
// empty value return FALSE and leave out untouched.
BOOL Int64Attr(const msxml::IXMLDOMNodePtr& n, LPCTSTR name, std::int64_t& out) {
    CString v;
    if (!CXmlUtil::GetAttr(n, name, v)) return FALSE;
    char* end = nullptr;
    long long x = std::strtoll(v, &end, 10);
    if (v.IsEmpty() || !end || *end) return FALSE;
    out = x;
    return TRUE;
}

// TRUE here means "nothing unreadable", not "a price was found". A missing or empty attribute
// leaves out alone, so the zero relies on the caller passing a price that is still zero. It
// mirrors QTOrderToXml, which writes a zero price as an empty value.
BOOL PriceAttr(const msxml::IXMLDOMNodePtr& n, LPCTSTR name, VTPrice& out) {
    CString v;
    if (!CXmlUtil::GetAttr(n, name, v) || v.IsEmpty()) return TRUE;  // no price: 0
    return VTPrice::FromText(v.GetString(), &out);
}

CString Esc(const CString& s) { return CXmlWriter::Escape(s); }

// Either identifier is enough: the quote one is tried first, then the trade one, and with both
// empty the answer is FALSE. The contents of record are not used, just the result of the lookup.
BOOL IsKnownSymbol(const CString& quoteId, const CString& tradeId) {
    char record[256] = {};
    if (!quoteId.IsEmpty() && VDGetTradeSymbolInfo2(quoteId, record)) return TRUE;
    return !tradeId.IsEmpty() && VDGetTradeSymbolInfo2(tradeId, record);
}

} // namespace

// The text becomes a tab's key and is compared as text, so the letter case matters. The third
// group is in lower case and the others in upper: 4ABC in Data2 prints as "4ABC", in Data3 as
// "4abc".
CString FormatGuidText(const GUID& g) {
    CString s;
    s.Format("%08lX-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X", static_cast<unsigned long>(g.Data1), g.Data2, g.Data3,
             g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return s;
}

// Writes one order as a single element that ReadOrderNode reads back by attribute name, so a field
// added here needs its counterpart there. The order's key and selected mark belong to CBucketOrder
// and are not written.
CString QTOrderToXml(const COrder& o) {
    CString s;
    // The arguments must stay in step with the placeholders, as nothing converts a mismatched
    // type. Values sit in single quotes, so each text goes through Esc first. The char fields are
    // written as numbers: a BS of 'B' comes out as '66'. The escaped strings are temporaries that
    // live until this call ends, so their pointers must not be kept beyond it.
    s.Format("<Order TSID='%s' Account='%s' AccountText='%s' AccountText2='%s' AccountText3='%s' UID='%s' Deal='%d' "
             "TT='%d' BS='%d' OT='%d' PT='%d' Offset='%d' Cond='%d' ID='%s' StockID='%s' Leg2ID='%s' Leg2StockID='%s' "
             "Leg1BS='%d' Leg2BS='%d' Vol='%lld' Price='%s' Price2='%s' Exchange='%s' Currency='%s' DealerCode='%s' "
             "DealerName='%s' SymbolCode='%s' Leg1Price='%s' Leg2Price='%s' MarketName='%s' GTCRule='%d' "
             "GTCPrice='%s' GTCTime='%ld' GTCDate='%ld' />",
             Esc(o.TSID).GetString(), Esc(o.Account).GetString(), Esc(o.AccountText).GetString(),
             Esc(o.AccountText2).GetString(), Esc(o.AccountText3).GetString(), Esc(o.UID).GetString(), o.DealType,
             o.TT, static_cast<int>(o.BS), o.OT, o.PT, o.Offset, static_cast<int>(o.Cond), Esc(o.ID).GetString(),
             Esc(o.StockID).GetString(), Esc(o.Leg2ID).GetString(), Esc(o.Leg2StockID).GetString(),
             static_cast<int>(o.Leg1BS), static_cast<int>(o.Leg2BS), static_cast<long long>(o.Vol),
             o.Price.IsZero() ? "" : o.Price.Text().c_str(), o.Price2.IsZero() ? "" : o.Price2.Text().c_str(),
             Esc(o.Exchange).GetString(), Esc(o.Currency).GetString(), Esc(o.DealerCode).GetString(),
             Esc(o.DealerName).GetString(), Esc(o.SymbolCode).GetString(),
             o.Leg1Price.IsZero() ? "" : o.Leg1Price.Text().c_str(), o.Leg2Price.IsZero() ? "" : o.Leg2Price.Text().c_str(),
             Esc(o.MarketName).GetString(), o.GTCRule, o.GTCPrice.IsZero() ? "" : o.GTCPrice.Text().c_str(), o.GTCParam1,
             o.GTCParam2);
    return s;
}

// Fills o as it goes, so on FALSE it may be half filled and should be dropped. Number attributes
// that are absent mostly keep what o already held, which is why ReadTabElement passes a new COrder
// for each element.
static BOOL ReadOrderNode(const msxml::IXMLDOMNodePtr& n, COrder& o) {
    if (n == nullptr || n->nodeName() != "Order") return FALSE;
    // The char fields are read through int locals because the file holds them as numbers. The
    // values set here apply when the attribute is absent: a file without Leg1BS gives 'N', and one
    // without Cond gives 'R'.
    int bs = 0, cond = 'R', l1 = 'N', l2 = 'N';
    o.TSID = Attr(n, "TSID");
    o.Account = Attr(n, "Account");
    o.AccountText = Attr(n, "AccountText");
    o.AccountText2 = Attr(n, "AccountText2");
    o.AccountText3 = Attr(n, "AccountText3");
    o.UID = Attr(n, "UID");
    IntAttr(n, "Deal", o.DealType);
    IntAttr(n, "TT", o.TT);
    IntAttr(n, "BS", bs);
    IntAttr(n, "OT", o.OT);
    IntAttr(n, "PT", o.PT);
    IntAttr(n, "Offset", o.Offset);
    IntAttr(n, "Cond", cond);
    IntAttr(n, "Leg1BS", l1);
    IntAttr(n, "Leg2BS", l2);
    o.BS = static_cast<char>(bs);
    o.Cond = static_cast<char>(cond);
    o.Leg1BS = static_cast<char>(l1);
    o.Leg2BS = static_cast<char>(l2);
    o.ID = Attr(n, "ID");
    o.StockID = Attr(n, "StockID");
    o.Leg2ID = Attr(n, "Leg2ID");
    o.Leg2StockID = Attr(n, "Leg2StockID");
    o.Exchange = Attr(n, "Exchange");
    o.Currency = Attr(n, "Currency");
    o.DealerCode = Attr(n, "DealerCode");
    o.DealerName = Attr(n, "DealerName");
    // The spread's contract code, the legs' prices and a good-till order's
    // terms go to the broker with the order; a file written before they were
    // kept reads them as an order without them.
    o.SymbolCode = Attr(n, "SymbolCode");
    o.MarketName = Attr(n, "MarketName");
    IntAttr(n, "GTCRule", o.GTCRule);
    // Unlike Vol below, a GTCTime or GTCDate that does not read is passed over and the order is
    // kept.
    std::int64_t gtc = 0;
    if (Int64Attr(n, "GTCTime", gtc)) o.GTCParam1 = static_cast<long>(gtc);
    if (Int64Attr(n, "GTCDate", gtc)) o.GTCParam2 = static_cast<long>(gtc);
    std::int64_t vol = 0;
    if (Int64Attr(n, "Vol", vol)) o.Vol = vol;
    // A quantity or price that does not read drops the order, never a guess.
    CString v;
    // Separates a missing Vol from a bad one. Without the attribute the order keeps its default
    // quantity, while Vol='' or Vol='10x' is present but does not read and rejects the order.
    if (CXmlUtil::GetAttr(n, "Vol", v) && !Int64Attr(n, "Vol", vol)) return FALSE;
    return PriceAttr(n, "Price", o.Price) && PriceAttr(n, "Price2", o.Price2) && PriceAttr(n, "Leg1Price", o.Leg1Price) &&
           PriceAttr(n, "Leg2Price", o.Leg2Price) && PriceAttr(n, "GTCPrice", o.GTCPrice);
}

// The root element must itself be the Order, as QTOrderToXml produces it. When this returns FALSE
// after the text has parsed, order may already be partly overwritten.
BOOL QTOrderFromXml(const CString& xml, COrder& order) {
    CXmlDoc doc;
    if (!doc.LoadString(xml)) return FALSE;
    return ReadOrderNode(doc.GetRoot(), order);
}

// ---------------------------------------------------------------------------
// Tabs

CString CBucketTab::MakeOrderKey() {
    // The counter goes up for each key and is not lowered when an order is removed, so a removed
    // order's key is not handed out again. That matters because RemoveOrder leaves the old key in
    // m_keys.
    ++m_counter;
    CString key;
    key.Format("%s_%d_%d", m_inst.GetString(), m_type, m_counter);
    // With inst "A", type 2 and the counter at 3 the key is "A_2_3". If an order already has it,
    // "_3" is appended until the key is free, giving "A_2_3_3".
    while (m_orders.count(key.GetString())) {
        CString more;
        more.Format("_%d", m_counter);
        key += more;
    }
    return key;
}

// m_keys gives the order in which the orders were added, and m_orders owns them. A key whose order
// has been removed is still in m_keys and is skipped here, so the result can be shorter than
// m_keys.
std::vector<CBucketOrder*> CBucketTab::GetOrders() const {
    std::vector<CBucketOrder*> out;
    for (const CString& k : m_keys)
        if (auto it = m_orders.find(k.GetString()); it != m_orders.end()) out.push_back(it->second.get());
    return out;
}

CBucketOrder* CBucketTab::FindOrder(const CString& key) const {
    auto it = key.IsEmpty() ? m_orders.end() : m_orders.find(key.GetString());
    return it == m_orders.end() ? nullptr : it->second.get();
}

// Stores a copy of the order under a new key. The returned pointer stays owned by the tab and is
// valid until that order is removed or the tab is destroyed; adding more orders does not move it.
CBucketOrder* CBucketTab::AddOrder(const COrder& order, int selected) {
    auto e = std::make_unique<CBucketOrder>();
    e->order = order;
    // Just the value 1 counts as selected; 2 or -1 is stored as 0.
    e->selected = selected == 1 ? 1 : 0;
    e->key = MakeOrderKey();
    // Taken before the move below, after which e is null.
    CBucketOrder* p = e.get();
    m_keys.push_back(e->key);
    // std::move is just a cast, so e still owns the order while its key is read for the index. The
    // ownership passes in the assignment itself.
    m_orders[e->key.GetString()] = std::move(e);
    return p;
}

// Changes the entry in place, so its key, its position in GetOrders and pointers to it all stay
// valid.
BOOL CBucketTab::UpdateOrder(const CString& key, const COrder& order, int selected) {
    CBucketOrder* e = FindOrder(key);
    if (!e) return FALSE;
    e->order = order;
    e->selected = selected == 1 ? 1 : 0;
    return TRUE;
}

BOOL CBucketTab::RemoveOrder(const CString& key) {
    if (key.IsEmpty()) return FALSE;
    return m_orders.erase(key.GetString()) > 0;
}

// Replaces whatever text held. The orders are written in GetOrders order, and reading them back
// adds them in the same sequence, so their order survives a save and a load although their keys
// are made anew.
void CBucketTab::GetXML(CString& text) const {
    text.Format("<Tab Inst='%s' Type='%d' Name='%s' Key='%s' ActiveTab='%d' KeepOrder='%d' >", Esc(m_inst).GetString(),
                m_type, Esc(m_name).GetString(), Esc(m_key).GetString(), m_active, m_keep);
    for (const CBucketOrder* o : GetOrders()) text += QTOrderToXml(o->order);
    text += "</Tab>";
}

// ---------------------------------------------------------------------------
// The store

void CBucketOrderMgr::Notify(BucketSyncData& data) const {
    // A receiver may register or unregister while it is told: a copy is walked.
    const std::vector<HWND> windows = m_windows;
    // SendMessage returns after the window has handled the message, which is why callers can pass
    // data from their own stack. Windows destroyed without unregistering are skipped. The sender
    // is not filtered out: if registered it is told too, and can recognise its own change by
    // data.sender.
    for (HWND w : windows)
        if (IsWindow(w)) ::SendMessage(w, WM_BUCKET_SYNC, reinterpret_cast<WPARAM>(&data), 0);
}

void CBucketOrderMgr::UnregisterWnd(HWND wnd) {
    auto it = std::find(m_windows.begin(), m_windows.end(), wnd);
    if (it != m_windows.end()) m_windows.erase(it);
}

// Tabs with the same inst and type form a group, and kMaxTabs limits each group rather than the
// whole list. Returns null, with the list unchanged and nobody told, when the group is full or no
// GUID can be made.
CBucketTab* CBucketOrderMgr::AddTab(HWND sender, const CString& inst, int type, int position, const CString& name) {
    std::vector<CBucketTab*> group;
    GetTabs(inst, type, group);
    if (static_cast<int>(group.size()) >= kMaxTabs) {
        Log("CBucketOrderMgr::AddTab() exceeded max count ");
        return nullptr;
    }
    auto tab = std::make_unique<CBucketTab>(inst, type, name);
    GUID guid {};
    if (FAILED(CoCreateGuid(&guid))) return nullptr;
    tab->SetKey(FormatGuidText(guid));
    CBucketTab* p = tab.get();
    auto first = std::find_if(m_list.begin(), m_list.end(), [&](const std::unique_ptr<CBucketTab>& t) {
        return t->GetInst() == inst && t->GetType() == type;
    });
    // Index of the group's first tab in the whole list; position counts from there. With two tabs
    // of group A followed by two of group B, adding to B at position 1 gives at = 2 and inserts at
    // index 3. A negative position appends to the group.
    const size_t at = first == m_list.end() ? m_list.size() : static_cast<size_t>(first - m_list.begin());
    // Inside its group only: a position past the group's end would put the
    // tab among the next group's tabs and split that group.
    if (first != m_list.end() && position >= 0 && static_cast<size_t>(position) <= group.size() &&
        at + static_cast<size_t>(position) < m_list.size())
        m_list.insert(m_list.begin() + static_cast<long>(at + static_cast<size_t>(position)), std::move(tab));
    else if (first != m_list.end())
        // Past the end of its group: right after the group's last tab.
        m_list.insert(m_list.begin() + static_cast<long>(at + group.size()), std::move(tab));
    else
        m_list.push_back(std::move(tab));
    Log("CBucketOrderMgr::AddTab add new tab");
    BucketSyncData d;
    d.code = BUCKET_TAB_ADDED;
    d.sender = sender;
    d.inst = inst;
    d.type = type;
    // This is the position the caller asked for, not the one used: after an append with -1,
    // receivers see -1.
    d.position = position;
    d.tab = p;
    Notify(d);
    return p;
}

CBucketTab* CBucketOrderMgr::FindTab(const CString& key) const {
    // The last tab with the key (Load leaves no key on two tabs).
    for (auto it = m_list.rbegin(); it != m_list.rend(); ++it)
        if ((*it)->GetKey() == key) return it->get();
    return nullptr;
}

// Appends to out without clearing it, so pass an empty vector. The tabs come in list order, which
// is the order that SetActiveTab's index counts in.
void CBucketOrderMgr::GetTabs(const CString& inst, int type, std::vector<CBucketTab*>& out) const {
    for (const auto& t : m_list)
        if (t->GetInst() == inst && t->GetType() == type) out.push_back(t.get());
}

// A name counts as used just within its own inst and type, and the comparison is case-sensitive.
// AddTab and RenameTab do not ask this themselves, so a caller that wants distinct names must
// check first.
BOOL CBucketOrderMgr::IsTabNameUsed(const CString& name, int type, const CString& inst) const {
    std::vector<CBucketTab*> group;
    GetTabs(inst, type, group);
    return std::any_of(group.begin(), group.end(), [&](CBucketTab* t) { return t->GetName() == name; });
}

BOOL CBucketOrderMgr::DeleteTab(HWND sender, const CString& key) {
    for (auto it = m_list.begin(); it != m_list.end(); ++it) {
        if ((*it)->GetKey() != key) continue;
        BucketSyncData d;
        d.code = BUCKET_TAB_DELETED;
        d.sender = sender;
        d.inst = (*it)->GetInst();
        d.type = (*it)->GetType();
        d.tab = it->get();
        // The windows are told while the tab still exists, so they can use data.tab to let go of
        // it. After the erase below that pointer is dead.
        Notify(d);
        // The receivers may have changed the list: look the tab up again.
        auto again = std::find_if(m_list.begin(), m_list.end(), [&](const std::unique_ptr<CBucketTab>& t) { return t.get() == d.tab; });
        // If a receiver has already removed the tab there is nothing left to erase, and the result
        // is still TRUE.
        if (again != m_list.end()) m_list.erase(again);
        return TRUE;
    }
    return FALSE;
}

BOOL CBucketOrderMgr::RenameTab(HWND sender, const CString& key, const CString& name) {
    CBucketTab* t = FindTab(key);
    if (!t) return FALSE;
    t->SetName(name);
    BucketSyncData d;
    d.code = BUCKET_TAB_RENAMED;
    d.sender = sender;
    d.inst = t->GetInst();
    d.type = t->GetType();
    d.tab = t;
    Notify(d);
    return TRUE;
}

// Rearranges the tabs of one group within the places they already occupy; other groups do not
// move. The tests come before the first move, so a FALSE from them leaves the list as it was.
BOOL CBucketOrderMgr::ReorderTabs(HWND sender, const CString& inst, int type, const std::vector<CBucketTab*>& order) {
    std::vector<CBucketTab*> group;
    GetTabs(inst, type, group);
    // The list must hold exactly the group's tabs.
    if (order.size() != group.size() || order.empty()) return FALSE;
    for (CBucketTab* t : order)
        if (std::find(group.begin(), group.end(), t) == group.end()) return FALSE;
    size_t at = 0;
    while (at < m_list.size() && !(m_list[at]->GetInst() == inst && m_list[at]->GetType() == type)) ++at;
    // Each place from the group's first tab on must hold one of the group's
    // tabs (a file may list a group's tabs apart): nothing moves otherwise.
    for (size_t i = 0; i < group.size(); ++i)
        if (at + i >= m_list.size() || m_list[at + i]->GetInst() != inst || m_list[at + i]->GetType() != type)
            return FALSE;
    // Ownership is taken out of the list first, so that filling one place does not destroy the tab
    // that was in it. For a list X, A, B and the order B, A, at is 1: owned takes A and B, index 1
    // receives B and index 2 receives A.
    std::vector<std::unique_ptr<CBucketTab>> owned;
    for (size_t i = 0; i < group.size(); ++i) owned.push_back(std::move(m_list[at + i]));
    for (size_t i = 0; i < order.size(); ++i)
        for (auto& o : owned)
            if (o.get() == order[i]) m_list[at + i] = std::move(o);
    BucketSyncData d;
    d.code = BUCKET_TABS_REORDERED;
    d.sender = sender;
    d.inst = order.back()->GetInst();
    d.type = order.back()->GetType();
    Notify(d);
    return TRUE;
}

BOOL CBucketOrderMgr::SetActiveTab(const CString& inst, int type, int index) {
    std::vector<CBucketTab*> group;
    GetTabs(inst, type, group);
    // The old mark is cleared before the index is checked, so an index out of range, such as -1,
    // returns FALSE and leaves the group with no active tab. No window is notified.
    for (CBucketTab* t : group) t->SetActiveTab(0);
    if (index < 0 || index >= static_cast<int>(group.size())) return FALSE;
    group[static_cast<size_t>(index)]->SetActiveTab(1);
    return TRUE;
}

BOOL CBucketOrderMgr::SetKeepOrder(const CString& key, int value) {
    CBucketTab* t = FindTab(key);
    if (!t) return FALSE;
    t->SetKeepOrder(value);
    return TRUE;
}

// A null sender or order is refused here, whereas UpdateOrder and RemoveOrder do not test the
// sender. orderKey is written just on success and is what the caller passes to those two later.
BOOL CBucketOrderMgr::AddOrder(HWND sender, const CString& tabKey, const COrder* order, int selected, CString& orderKey) {
    CBucketTab* t = sender && order ? FindTab(tabKey) : nullptr;
    if (!t) return FALSE;
    CBucketOrder* e = t->AddOrder(*order, selected);
    orderKey = e->key;
    BucketSyncData d;
    d.code = BUCKET_ORDER_ADDED;
    d.sender = sender;
    d.inst = t->GetInst();
    d.type = t->GetType();
    d.tab = t;
    // Points at the tab's own entry, not a copy, so a receiver sees the stored order with its key.
    d.order = e;
    Notify(d);
    return TRUE;
}

BOOL CBucketOrderMgr::UpdateOrder(HWND sender, const CString& tabKey, const CString& orderKey, const COrder& order,
                                  int selected) {
    CBucketTab* t = FindTab(tabKey);
    if (!t || !t->UpdateOrder(orderKey, order, selected)) return FALSE;
    BucketSyncData d;
    d.code = BUCKET_ORDER_UPDATED;
    d.sender = sender;
    d.inst = t->GetInst();
    d.type = t->GetType();
    d.tab = t;
    d.order = t->FindOrder(orderKey);
    Notify(d);
    return TRUE;
}

BOOL CBucketOrderMgr::RemoveOrder(HWND sender, const CString& tabKey, const CString& orderKey) {
    CBucketTab* t = FindTab(tabKey);
    if (!t) return FALSE;
    // The receivers get a copy carrying the key, so data.order does not depend on the tab's entry.
    // They are told before the removal, so the tab still lists the order during the notice. For an
    // unknown order key the notice still goes out, with a default order and that key, and the
    // result is FALSE.
    CBucketOrder gone;
    if (CBucketOrder* e = t->FindOrder(orderKey)) gone = *e;
    gone.key = orderKey;
    BucketSyncData d;
    d.code = BUCKET_ORDER_REMOVED;
    d.sender = sender;
    d.inst = t->GetInst();
    d.type = t->GetType();
    d.tab = t;
    d.order = &gone;
    Notify(d);
    return t->RemoveOrder(orderKey);
}

// Supplies the acceptance rule that needs live services, while ReadTabElement does the reading.
// Without a deal manager or trade service the orders keep their account texts from the file, but
// the symbol check still applies.
std::unique_ptr<CBucketTab> CBucketOrderMgr::ReadTab(const void* node) const {
    CDealMgr* mgr = DealMgr();
    const CString tsid = mgr ? mgr->GetActServiceTSID() : CString();
    CTradeServiceDat* ts = mgr ? mgr->GetTradeService() : nullptr;
    return ReadTabElement(node, [&](COrder& o) {
        // The symbol must still be traded (both legs of a two-leg order).
        if (!IsKnownSymbol(o.StockID, o.ID) || (o.IsTwoLeg() && !IsKnownSymbol(o.Leg2StockID, o.Leg2ID))) return false;
        // The account texts from the active service: the account of the
        // order's market with the order's account number (an order without
        // either matches none). An order whose account the service does not
        // offer now is kept as it was.
        const int market = DealToAccountKind(o.DealType);
        // An order that already has both TSID and AccountText2 is not looked up again. Where one
        // is missing, a match replaces TSID, both numbered texts and UID together, so they all
        // come from the same account.
        if (ts && (o.TSID.IsEmpty() || o.AccountText2.IsEmpty()) && market > 0 && !o.Account.IsEmpty()) {
            if (const AccInfo* a = ts->FindAccount(market, o.Account)) {
                o.TSID = tsid;
                o.AccountText2 = a->text2;
                o.AccountText3 = a->text3;
                o.UID = a->uid;
            }
        }
        return true;
    });
}

std::unique_ptr<CBucketTab> CBucketOrderMgr::ReadTabElement(const void* node,
                                                            const std::function<bool(COrder&)>& accept) {
    // node must be the address of a smart pointer, as in ReadTab(&child) in Load, not the raw XML
    // node. The void pointer hides this from the compiler.
    const auto& n = *static_cast<const msxml::IXMLDOMNodePtr*>(node);
    int type = 0, active = 0, keep = 0;
    IntAttr(n, "Type", type);
    IntAttr(n, "ActiveTab", active);
    IntAttr(n, "KeepOrder", keep);
    auto tab = std::make_unique<CBucketTab>(Attr(n, "Inst"), type, Attr(n, "Name"));
    tab->SetKey(Attr(n, "Key"));
    tab->SetActiveTab(active);
    tab->SetKeepOrder(keep);
    for (msxml::IXMLDOMNodePtr child = n->firstChild(); child != nullptr; child = child->nextSibling()) {
        if (child->nodeName() != "Order") continue;
        COrder o;
        // accept may change the order as well as refuse it, so it must run before AddOrder takes
        // its copy. A tab whose orders are all refused is still returned, empty.
        if (!ReadOrderNode(child, o) || !accept(o)) continue;
        tab->AddOrder(o, 0);
    }
    return tab;
}

// Replaces the whole list with what the folder's file holds. Returns 1 when the file was read and
// 0 when it was absent or unreadable; in each case the list is replaced and the windows are told.
int CBucketOrderMgr::Load(LPCTSTR folder) {
    // The windows still show the tabs of the last load: those stay alive
    // until every window has been told to show the new ones.
    std::vector<std::unique_ptr<CBucketTab>> previous = std::move(m_list);
    m_list.clear();
    // A hold belongs to the file of the previous load; left in place it could block saving after a
    // load that succeeds.
    m_held.clear();
    const auto reloaded = [this]() {
        BucketSyncData d;
        d.code = BUCKET_TABS_RELOADED;
        Notify(d);
    };
    // Set before the file is looked for, so that a later Save without a path can create it here
    // even when there was nothing to load.
    m_path.Format("%s\\%s", folder ? folder : "", kFileName);
    const std::string native = win32::ResolvePath(m_path.GetString());
    struct stat st;
    // lstat looks at a link itself, not its target. A link that leads nowhere therefore counts as
    // present and is handled as a file that does not read.
    if (::lstat(native.c_str(), &st) != 0) {  // no file yet
        reloaded();
        return 0;
    }
    CXmlDoc doc;
    msxml::IXMLDOMNodePtr root;
    if (doc.LoadFile(m_path)) root = doc.SelectSingleNode("/BucketTabs");
    if (root == nullptr) {
        // A file that is there but does not read is kept aside, not overwritten.
        CString why = doc.GetLastError();
        // Covers a file that parses as XML but has another root element, where the parser may have
        // no error to report.
        if (why.IsEmpty()) why = "no BucketTabs element";
        const std::string kept = win32::KeepDamagedFile(native);
        CString t;
        if (kept.empty()) {
            // Save compares its target with this path and refuses to write there, which protects
            // the file that could not be moved aside.
            m_held = native;
            t.Format("%s does not read (%s) and cannot be set aside; it is not saved over", native.c_str(),
                     why.GetString());
        } else {
            t.Format("%s does not read (%s); kept as %s", native.c_str(), why.GetString(), kept.c_str());
        }
        Log(t);
        reloaded();
        // The message comes after reloaded(), so the windows have already been told of the empty
        // list when it appears. The log line above is written whether or not the message is shown.
        if (win32::FirstDamagedFileNotice(native)) {
            if (kept.empty())
                qvShowMessage(nullptr, 35097, MB_OK | MB_ICONWARNING, native.c_str());
            else
                qvShowMessage(nullptr, 35096, MB_OK | MB_ICONWARNING, native.c_str(), kept.c_str());
        }
        return 0;
    }
    for (msxml::IXMLDOMNodePtr child = root->firstChild(); child != nullptr; child = child->nextSibling()) {
        if (child->nodeName() != "Tab") continue;
        // kMaxTabs is not applied here, so a group may come out of the file larger than AddTab
        // would let it grow.
        if (auto tab = ReadTab(&child)) m_list.push_back(std::move(tab));
    }
    // A key is a tab's identity: the windows and the grids address a tab by
    // it. A key that the file gives twice stays with the later tab; an
    // earlier tab with it gets a key of its own, so that no change meant for
    // one of them reaches the other.
    std::set<std::string> keys;
    // Walking from the end lets the later tab claim its key first. With keys K, K, L the second
    // tab keeps K and the first gets a new one. Tabs without a Key read as having an empty one and
    // go through the same test.
    for (auto it = m_list.rbegin(); it != m_list.rend(); ++it) {
        CBucketTab& tab = **it;
        if (keys.insert(tab.GetKey().GetString()).second) continue;
        CString fresh;
        for (int tries = 0; tries < 8 && fresh.IsEmpty(); ++tries) {
            GUID guid {};
            if (FAILED(CoCreateGuid(&guid))) break;
            const CString made = FormatGuidText(guid);
            // The new key is entered in the set as well, so it counts as taken for the tabs still
            // to be checked.
            if (keys.insert(made.GetString()).second) fresh = made;
        }
        if (fresh.IsEmpty()) continue;
        CString t;
        t.Format("CBucketOrderMgr::Load key %s given twice; the earlier tab %s is now %s", tab.GetKey().GetString(),
                 tab.GetName().GetString(), fresh.GetString());
        Log(t);
        tab.SetKey(fresh);
    }
    reloaded();
    return 1;
}

// Writes the tabs in list order and returns 1 on success. A null or empty path means the file of
// the last Load; before the first Load there is none, and the result is 0.
int CBucketOrderMgr::Save(LPCTSTR path) const {
    CString file = path && *path ? CString(path) : m_path;
    if (file.IsEmpty()) return 0;
    // The resolved path is compared because m_held was stored in that form. Saving to a different
    // file stays possible while the hold is on.
    if (!m_held.empty() && win32::ResolvePath(file.GetString()) == m_held) {
        Log(CString("not saved over the unread ") + m_held.c_str());
        return 0;
    }
    CString text = CXmlWriter::Declaration();
    text += "\n<BucketTabs>\n";
    for (const auto& t : m_list) {
        CString tab;
        t->GetXML(tab);
        text += tab;
    }
    text += "</BucketTabs>";
    return CXmlWriter::SaveText(file, text) ? 1 : 0;
}
