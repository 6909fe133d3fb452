#pragma once
// The order basket store: named tabs of prepared orders, grouped by basket
// window instance and market kind, kept in "OrderBucket.xml" from one login
// to the next. Every change goes through the store, which tells every
// registered window at once (message 0x5FE with a BucketSyncData).
#include "qvtrade/order.h"
#include "win32/afxwin.h"
#include "win32/ole.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

inline constexpr UINT WM_BUCKET_SYNC = 0x5FE;  // wParam: BucketSyncData*, valid during the call

class CBucketTab;

// Change codes of BucketSyncData.
enum : int {
    BUCKET_TAB_ADDED = 0,
    BUCKET_TAB_RENAMED = 1,
    BUCKET_TAB_DELETED = 2,      // sent before the tab goes
    BUCKET_TABS_REORDERED = 3,
    BUCKET_ORDER_ADDED = 4,
    BUCKET_ORDER_UPDATED = 5,
    BUCKET_ORDER_REMOVED = 6,    // sent before the stored order goes
    // Load read the tabs anew (no tab, no instance): every window shows the
    // new tabs before the ones it showed go.
    BUCKET_TABS_RELOADED = 7,
};

// One stored order: the order, its basket key and its check mark.
struct CBucketOrder {
    COrder order;
    CString key;
    int selected = 0;
};

struct BucketSyncData {
    int code = 0;
    HWND sender = nullptr;
    CString inst;
    int type = 0;
    int position = 0;
    CBucketTab* tab = nullptr;
    const CBucketOrder* order = nullptr;  // codes 4, 5, 6
};

class CBucketTab {
public:
    CBucketTab(const CString& inst, int type, const CString& name) : m_inst(inst), m_type(type), m_name(name) {}
    virtual ~CBucketTab() = default;

    const CString& GetInst() const { return m_inst; }
    int GetType() const { return m_type; }
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    const CString& GetKey() const { return m_key; }
    void SetKey(const CString& key) { m_key = key; }
    int GetActiveTab() const { return m_active; }
    void SetActiveTab(int v) { m_active = v; }
    int GetKeepOrder() const { return m_keep; }
    void SetKeepOrder(int v) { m_keep = v; }

    // The stored orders in the order they were added.
    std::vector<CBucketOrder*> GetOrders() const;
    CBucketOrder* FindOrder(const CString& key) const;
    // Stores a copy under the next basket key ("Inst_Type_n").
    CBucketOrder* AddOrder(const COrder& order, int selected);
    BOOL UpdateOrder(const CString& key, const COrder& order, int selected);
    BOOL RemoveOrder(const CString& key);

    // The tab's element: the start tag, each order's element, the end tag.
    void GetXML(CString& text) const;

private:
    CString MakeOrderKey();

    CString m_inst;
    int m_type;
    CString m_name;
    CString m_key;
    std::vector<CString> m_keys;
    std::map<std::string, std::unique_ptr<CBucketOrder>> m_orders;
    int m_counter = 0;
    int m_active = 0;
    int m_keep = 0;
};

class CBucketOrderMgr {
public:
    static constexpr int kMaxTabs = 10;

    CBucketOrderMgr() = default;
    virtual ~CBucketOrderMgr() = default;

    // Reads "OrderBucket.xml" of a folder (the tabs in memory go first, and
    // the registered windows are told, code 7, before their old tabs are
    // freed). A
    // file that does not read is moved aside ("OrderBucket.xml.bad-<time>",
    // win32::KeepDamagedFile) so that the next save does not lose it, and the
    // user is told once; one that cannot be moved is not saved over. 1 when
    // the file was read.
    int Load(LPCTSTR folder);
    // Writes the file (the remembered one when `path` is empty), replacing
    // it only when the new one is wholly written. 0 when nothing was written
    // (also for the damaged file the last Load left in place).
    int Save(LPCTSTR path = nullptr) const;
    const CString& GetFilePath() const { return m_path; }

    CBucketTab* AddTab(HWND sender, const CString& inst, int type, int position, const CString& name);
    CBucketTab* FindTab(const CString& key) const;
    void GetTabs(const CString& inst, int type, std::vector<CBucketTab*>& out) const;
    int GetTabCount() const { return static_cast<int>(m_list.size()); }
    BOOL IsTabNameUsed(const CString& name, int type, const CString& inst) const;
    BOOL DeleteTab(HWND sender, const CString& key);
    BOOL RenameTab(HWND sender, const CString& key, const CString& name);
    BOOL ReorderTabs(HWND sender, const CString& inst, int type, const std::vector<CBucketTab*>& order);
    BOOL SetActiveTab(const CString& inst, int type, int index);
    BOOL SetKeepOrder(const CString& key, int value);

    // A copy of the order goes into the tab; its basket key comes back.
    BOOL AddOrder(HWND sender, const CString& tabKey, const COrder* order, int selected, CString& orderKey);
    BOOL UpdateOrder(HWND sender, const CString& tabKey, const CString& orderKey, const COrder& order, int selected);
    BOOL RemoveOrder(HWND sender, const CString& tabKey, const CString& orderKey);

    void RegisterWnd(HWND wnd) { m_windows.push_back(wnd); }
    void UnregisterWnd(HWND wnd);

    // The reading of one "Tab" element of the file (`node`: its
    // msxml::IXMLDOMNodePtr): its attributes and the orders that read and
    // that `accept` takes (it may fill them in), in file order. Load's own
    // check of symbols and accounts is such a test.
    static std::unique_ptr<CBucketTab> ReadTabElement(const void* node, const std::function<bool(COrder&)>& accept);

private:
    void Notify(BucketSyncData& data) const;
    std::unique_ptr<CBucketTab> ReadTab(const void* node) const;

    CString m_path;
    std::string m_held;  // the damaged file the last Load left in place
    std::vector<std::unique_ptr<CBucketTab>> m_list;
    std::vector<HWND> m_windows;
};

// "%08lX-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X" of a GUID.
CString FormatGuidText(const GUID& guid);
// One order as an element and back (what a basket file holds of it).
CString QTOrderToXml(const COrder& order);
BOOL QTOrderFromXml(const CString& xml, COrder& order);
