#pragma once
// The symbol-list library (qvSymbol), without its dialogs: list identifiers
// (CListID), the symbol table with its look-ups (CSymbolTableMgr) and the
// manager of the user's symbol lists, the system lists and the symbol groups
// (CQVSymbolListMgr). Symbols and groups come from the quote service; the
// user's lists are kept in "SymbolList.xml" in the user data folder.
#include "qvstock/qvdefs.h"
#include "win32/afxcoll.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

class CQVSymbolListMgr;

// List kinds of a CListID.
enum QVListType : int {
    LISTTYPE_DEFAULT = 0,      // the user's default list
    LISTTYPE_USER = 1,         // a user list, by id
    LISTTYPE_GROUP = 2,        // a group of group type 1, by group id
    LISTTYPE_SPECIAL = 3,      // a group of group type 3
    LISTTYPE_ALL = 4,          // every symbol
    LISTTYPE_ADHOC = 5,        // the symbols of the text itself
    LISTTYPE_TS = 6,           // a trade-service (system) list
    LISTTYPE_GROUP2 = 7,       // a group of group type 101
};

// A symbol list identifier: kind, id text, and (for lists carried in page
// files) the list's name and its symbols. Text form "%d,%s" of kind and id.
class CListID {
public:
    CListID() = default;
    CListID(int type, const char* id) { SetData(type, id, TRUE); }

    void SetData(int type, const char* id, BOOL flag = TRUE);
    int GetType() const { return m_type; }
    const CString& GetID() const { return m_id; }
    const CString& GetName() const { return m_name; }
    const CString& GetSymbolList() const { return m_symbols; }
    BOOL IsEmpty() const { return m_id.IsEmpty() && m_type == LISTTYPE_DEFAULT; }
    void Empty();

    // The name and symbols of a user or system list, read from the manager.
    BOOL SetNameAndList(const CQVSymbolListMgr* manager);
    BOOL SetNameAndList(const char* name, const CQVSymbolListMgr* manager);
    void SetNameAndList(const char* name, const char* symbols);

    // Text forms: "%d,%s" of kind and id; the list form adds the name and the
    // symbols ("%d,%s|%s|%s"), as page files carry lists.
    CString ToString() const;
    CString ToListString() const;
    CString ToStringForList() const { return ToListString(); }
    BOOL FromString(const char* text);
    BOOL FromStringForList(const char* text);

    // The list of a symbol group by the group's id ("TSE23"): kind 2 for a
    // group of group type 1, 3 for type 3, 7 for type 101. An entry of a
    // group in the form "type,group,entry" ("2,TSE,TSE23") names the entry's
    // group. FALSE (and no change) for an empty or unknown id.
    BOOL ConvertFromGroupID(const char* groupId);

    // Same kind and the same group (the id up to its first ',').
    BOOL IsEqualGroup(const CListID& other) const;
    bool operator==(const CListID& o) const { return m_type == o.m_type && m_id == o.m_id; }
    bool operator!=(const CListID& o) const { return !(*this == o); }

private:
    int m_type = LISTTYPE_DEFAULT;
    CString m_id;
    CString m_name;
    CString m_symbols;
};

// A list id as a stored attribute value: its list form ("%d,%s|name|symbols"),
// so that the list's name and symbols travel with it. Reading accepts the
// short form ("%d,%s") as well.
class CListIDUtil {
public:
    explicit CListIDUtil(CListID& list) : m_list(&list), m_const(&list) {}
    explicit CListIDUtil(const CListID& list) : m_const(&list) {}
    CString ToString() const { return m_const->ToStringForList(); }
    // FALSE (and no change) for a text that is not a list id, or when made
    // over a list id that may not change.
    BOOL FromString(const char* text) const;

    // Writes and reads through any attribute helper with text SetAttr /
    // GetOptionalAttr (zirevu's CAttrSetHelper).
    template <class Helper> static void SetAttr(Helper& helper, const char* name, const CListID& list) {
        helper.SetAttr(name, CListIDUtil(list).ToString());
    }
    // A missing or unreadable value gives the default list id.
    template <class Helper>
    static void GetOptionalAttr(const Helper& helper, const char* name, CListID& list, const CListID& def) {
        CString text;
        helper.GetOptionalAttr(name, text, "");
        if (text.IsEmpty() || !CListIDUtil(list).FromString(text.GetString())) list = def;
    }

private:
    CListID* m_list = nullptr;
    const CListID* m_const;
};

// The symbol table: every symbol of the quote service with its attributes.
class CSymbolTableMgr {
public:
    CSymbolTableMgr();
    ~CSymbolTableMgr();

    // Reads the symbols of the quote service again (exchId -1: all exchanges).
    BOOL RebuildSymbolTable(const char* text, int exchId);
    int GetCount() const;

    // Look-ups of a symbol ("2330.TW", or "2330" completed by the second text,
    // an exchange code such as "TW", or by the default exchange). Field kinds:
    // 1 the full id (the symbol exists), 2 the name, 155 the English name,
    // 158 the industry, 112 the exchange code (texts); 110 the symbol type,
    // 111 the sub type, 112 the exchange id, 172 the industry code, 186 the
    // shares per trading unit (numbers).
    BOOL LookUpSymbolGetString(int field, const char* symbol, const char* second, CString& out) const;
    BOOL LookUpSymbolGetInt(int field, const char* symbol, const char* second, int* out) const;
    BOOL LookUpSymbolGetValue(int field, const char* symbol, const char* second, long* out) const;
    // An integer item "V1" of an extended attribute group of the symbol.
    BOOL LookUpSymbolGetExAttr(int group, const char* symbol, int* out) const;
    // The id of a symbol by its exact name.
    BOOL LookUpNameGetSymbolID(const char* name, CString& id) const;

    // Splits "2330.TW" into the code and the exchange id; FALSE for an unknown symbol.
    BOOL GetSymbolAndExchID(const char* symbol, CString& code, int& exchId) const;
    // Completes a code with the default exchange ("2330" -> "2330.TW").
    BOOL HandleDefaultExchangeSymbol(const char* text, CString& out) const;
    // The market suffix a bare code takes by default ("2330" -> "TW"); FALSE
    // when no default exchange knows the code.
    BOOL GetDefaultExchange(const char* code, CString& exchange) const;

    // Exchanges the user may see (all until set).
    void InitAuthorizedExch(const CUIntArray& exchIds);
    BOOL IsAuthorizedExch(int exchId) const;
    BOOL IsSupportUJKExch(int exchId) const;
    CString MapExchIDsToExchName(const CUIntArray& exchIds) const;

    // Changes of an exchange's symbols (the text holds up to ten 19-character ids).
    BOOL AddSymbols(int exchId, const char* text, int count);
    BOOL UpdateSymbols(int exchId, const char* text, int count);
    BOOL RemoveSymbols(int exchId, const char* text, int count);

    void SetDefaultExchanges(const std::vector<int>& order);

    // Counts the table's changes: the same number, the same symbols and
    // default exchanges.
    uint64_t GetVersion() const { return m_version.load(std::memory_order_acquire); }

private:
    struct Entry;
    const Entry* Find(const char* symbol, const char* second) const;
    BOOL Load(const std::vector<std::string>& ids);

    std::map<std::string, std::unique_ptr<Entry>> m_byId;   // upper-case id
    // The table changes on the user-interface thread while the symbol boxes'
    // searches look names up on the thread pool: changes hold it alone,
    // every look-up shares it (Find runs under it).
    mutable std::shared_mutex m_lock;
    std::vector<int> m_authorized;
    bool m_authorizedSet = false;
    std::vector<int> m_defaultExch = {1, 2, 4, 12, 13};
    std::atomic<uint64_t> m_version{0};   // counted by every change, under m_lock
};

// The manager of symbol lists and groups.
class CQVSymbolListMgr {
public:
    CQVSymbolListMgr();
    ~CQVSymbolListMgr();

    // Reads the lists of the user data folder (SymbolList.xml) and the symbol table.
    BOOL Init(const char* userFolder, int option = 0, int flag = 1, BOOL tradeMode = FALSE,
              const CStringArray* tsNames = nullptr, int reserved = 0, BOOL tradeMode2 = FALSE);
    CSymbolTableMgr* GetSymbolTableMgr() { return &m_table; }
    const CSymbolTableMgr* GetSymbolTableMgr() const { return &m_table; }

    // ---- lists (type 1 user lists, type 6 system lists) ----
    int GetQVSymbolListCount(int type) const;
    BOOL GetQVSymbolListInfo(int index, QVSymbolListInfo* info, int type) const;
    BOOL GetQVSymbolListName(const char* id, CString& name, int type) const;
    BOOL GetSymbolListName(const char* id, CString& name, int type) const { return GetQVSymbolListName(id, name, type); }
    // Positions of a list: every entry counts, headings (texts with ':') too.
    int GetQVSymbolCount(int index, int type) const;
    BOOL GetSymbolListIDs(int index, int type, CStringArray& ids) const;
    BOOL GetQVSymbolInfo(int index, int type, int position, SymbolInfo* out) const;
    // The comma-joined symbols of a list.
    BOOL GetSymbolList(const char* id, CString& symbols, int type) const;
    BOOL GetSymoblIDList(const char* id, CString& symbols, int type) const { return GetSymbolList(id, symbols, type); }
    // Whether the group a list id of type 2 or 7 names
    // holds the symbol (ids compared without regard to case).
    BOOL FindSymoblInGroupList(const CListID& list, const char* symbol) const;
    BOOL GetDefaultListIdx(int* index) const;
    BOOL SetDefaultListIdx(int index);

    BOOL AddSymbolList(const char* id, int type, const char* name, const char* symbols, int flag);
    BOOL RemoveSymbolList(const char* id, int type);
    BOOL InsertSymbolList(const char* id, int position, const char* symbolText, BOOL insert);
    BOOL DeleteSymbolList(const char* id, int position);
    BOOL ReplaceSymbolList(const char* id, int position, const char* symbolText);
    BOOL SwapSymbolList(const char* id, int a, int b);
    BOOL SaveSymbolList();

    // Whether the list exists and the symbol table holds each of its symbols
    // (headings aside); the answer is kept until a list's entries or the
    // table change.
    BOOL CheckValidSymbolList(const char* id, int type) const;
    BOOL CheckSymbolListExist(const char* id, int type) const;
    BOOL CheckListAndNameExist(const char* id, const char* name, int flag) const;
    BOOL IsSystemList(const char* id) const;
    BOOL LoadTSList();

    // ---- every symbol ----
    // Symbol records of an exchange and symbol type (-1: any); the caller frees with delete[].
    BOOL GetSymbolInfos(int exchId, int symbolType, SymbolInfo** records, int* count) const;
    BOOL GetSymbolInfo(const char* symbol, const void* exchTable, int exchCount, SymbolInfo* out) const;
    int GetTradeLotSize(const char* symbol, const CSymbolTableMgr* table) const;

    // ---- groups (group type 1: markets and their industries; 12: alert
    // categories, whose sub-categories hold alert-list symbols) ----
    int GetGroupCount(int groupType, void* parent) const;
    BOOL GetGroupInfo(int groupType, void* parent, int index, GroupInfo* out) const;
    BOOL GetGroupHandle(int groupType, const char* id, void** handle, int flag) const;
    BOOL GetGroupName(int groupType, const char* id, CString& name, int flag) const;
    int GetGroupSymbolCount(void* handle) const;
    BOOL GetGroupSymbolInfo(void* handle, int index, SymbolInfo* out) const;
    BOOL GetGroupListIDs(int groupType, void* handle, CStringArray& ids) const;
    // Alert lists of an exchange: the base records (QVBaseAttr, freed with
    // VDFree) of the alert-list symbols that the alert categories (group
    // type 12) hold for it.
    BOOL GetBaseAttrs(int exchId, int kind, void** records, int* count, int flag) const;

    // ---- default exchanges ----
    BOOL IsDefaultExchange(int exchId) const;
    BOOL LoadDefExchOrder(const char* order);
    CString GetDefExchOrder() const;
    BOOL ReLoadDefaultExch();
    BOOL UpdateDefaultExch(const char* order);
    void SetUseUserDefExch(BOOL use) { m_useUserDefExch = use != FALSE; }

    // ---- the user's extra quote features ----
    // The user's feature text (";"-separated) is remembered at login and
    // forgotten at logout; names compared without regard to case.
    BOOL AddExtraQVInfo(const char* features);
    BOOL RemoveExtraQVInfo(const char* features);
    BOOL HasExtraQVInfo(const char* feature) const;
    CString GetExtraQVInfo() const;

    // ---- trade services and their holdings ----
    // A trade service logged in or out: the holdings lists of that service
    // are dropped (the holdings notices after a login fill them again).
    BOOL UpdateTSLogin(const char* tsId);
    // The holdings of an account changed: the login service's holdings text of
    // the service, account and account type (symbols separated by ',', ';' or
    // blanks) becomes the system list "%d%s" (account type, account), named
    // after the account. Such lists live for the session and are not saved.
    BOOL UpDataTSAccHodling(const char* tsId, const char* account, int accountType);
    // The comma-joined holdings of a service's accounts (of the given account
    // only, when not empty), without repeats; FALSE when none are known.
    BOOL GetTSAccHodling(const char* tsId, const char* userId, CString& symbols) const;

    // ---- changes announced by the quote service ----
    BOOL UpdateQVSymbolList();
    BOOL UpdateExchSymbolChange(int count, const char* text, int exchId, int updateType);
    BOOL UpdateGroup(int groupType, const char* name);
    BOOL UpdateGroupType(int groupType);

    // ---- dialogs (defined by the qvsymbolui library) ----
    // The symbol search dialog: the user types a code, a name or the Zhuyin
    // initials of a name and picks one of the matching symbols (Enter or a
    // double click); TRUE with the chosen symbol in `out`, FALSE when cancelled
    // or when the dialog cannot be shown. The search covers every symbol of
    // the manager, the manager's default exchanges first. `option` and `list`
    // are accepted for callers that pass them and do not change the search.
    static BOOL DoSearchUI(CQVSymbolListMgr* mgr, CSymbolTableMgr* table, HWND owner, const char* text,
                           SymbolInfo* out, int option = 0, const CListID* list = nullptr);
    // The same with the exchange order as text ("1,2,4"; empty: the manager's
    // own) and the chosen id ("2330.TW") as the result.
    static BOOL DoSearchUI(CQVSymbolListMgr* mgr, const char* exchOrder, const char* text, HWND owner,
                           BOOL singleChoice, CString& symbol);

    // The list chooser: the user's lists (kind 1), the system lists (kind 6)
    // and the market and industry groups (kind 2), the entry of the given kind
    // and id text selected; TRUE with the chosen kind and id text, FALSE when
    // cancelled. `option` and `flag` are accepted for callers that pass them.
    static BOOL DoSelectUI(CQVSymbolListMgr* mgr, CSymbolTableMgr* table, HWND owner, int& kind, CString& name,
                           int option = 0, BOOL flag = FALSE);

    // Adds a symbol to one of the user's lists: the dialog names the symbol
    // and lists the user's lists, the one of `listText` (a list id in its text
    // form "1,<id>"; empty: the default list) selected. The symbol goes to the
    // end of the chosen list, which is saved; a symbol the list already holds
    // is not added twice. TRUE when the list holds the symbol afterwards.
    static BOOL DoSymbolAddUI(CQVSymbolListMgr* mgr, CSymbolTableMgr* table, HWND owner, const char* symbol,
                              const char* listText);

    // The editor of the user's lists: lists made, renamed, deleted or made the
    // default, symbols added (by code, or through the symbol search), removed
    // and moved. The first form opens on the default list, the second on the
    // list `listId` (kind `listType`, which must be 1). Changes are saved
    // together on OK; TRUE when something changed and was saved.
    static BOOL DoSymbolListUI(CQVSymbolListMgr* mgr, CSymbolTableMgr* table, HWND owner);
    static BOOL DoGroupListUI(CQVSymbolListMgr* mgr, CSymbolTableMgr* table, const char* listId, int option,
                              HWND owner, int listType);
    // Adds several symbols (a text of ids or codes joined by ',') to one of
    // the user's lists, chosen in the add dialog; symbols the list holds are
    // not added again, unknown ones are left out. TRUE when the list holds
    // every known symbol afterwards; FALSE without a dialog when none is known.
    static BOOL DoGroupSymbolAdd(CQVSymbolListMgr* mgr, CSymbolTableMgr* table, HWND owner, const char* symbols);

    // Searches of the quote service's indicator tables: financial indicators
    // (table 8), the rows of an information table (`infoType`, e.g. 10
    // commodity information or 24 macro indicators; `title` and `prompt`
    // replace the dialog's caption and prompt when not empty) and option
    // indicators (table 11). Rows give category, code and name in their first,
    // third and fourth texts. The list shows every row, the row of `text` (a
    // code) selected; typing keeps the rows whose code or name holds the text.
    // TRUE with the chosen row's name and code (the financial name is the
    // category followed by the name; the option search's `extra` is the row's
    // fifth text, "0" when it has none); FALSE with both empty when cancelled
    // or when the table is missing.
    static BOOL DoSearchFinIndi(HWND owner, const char* text, CString& name, CString& code);
    static BOOL DoSearchCommIndi(HWND owner, const char* text, CString& name, CString& code, const char* title,
                                 const char* prompt, int infoType);
    static BOOL DoSearchOptionIndi(HWND owner, const char* text, CString& name, CString& code, CString& extra);

    // Replaces the market suffix of every id of a list text ("1101.TE" -> "1101.TW").
    static BOOL ReplaceSymbolListExchID(CString& text, const char* from, const char* to);
    const CString& GetLastError() const { return m_lastError; }

private:
    struct List {
        int type = LISTTYPE_USER;
        std::string id;
        std::string name;
        std::vector<std::string> entries;   // ids and headings (":text")
        std::string service;                 // holdings lists: the trade service
        std::string account;                 //   and the account
        bool session = false;                // holdings lists: not saved
        // The symbol table's version at which every entry was last found in
        // it (CheckValidSymbolList); none after an edit of the entries.
        mutable std::optional<uint64_t> validAt;
    };
    struct GroupNode {
        GroupInfo info{};
        std::vector<std::unique_ptr<GroupNode>> children;
        std::vector<SymbolInfo> symbols;
        bool symbolsLoaded = false;
        GroupNode* parent = nullptr;
    };
    List* FindList(const char* id, int type);
    const List* FindList(const char* id, int type) const;
    const List* ListAt(int index, int type) const;
    BOOL Load();
    void LoadGroups() const;
    GroupNode* FindGroup(const char* id) const;
    std::string FilePath() const;
    BOOL Fail(const char* text) const;

    std::string m_folder;
    std::vector<List> m_lists;
    int m_defaultIdx = 0;
    CSymbolTableMgr m_table;
    mutable std::vector<std::unique_ptr<GroupNode>> m_groups;
    // Trees of earlier loads: group handles given out stay valid (their symbols
    // as they were) until the manager goes.
    mutable std::vector<std::unique_ptr<GroupNode>> m_retired;
    mutable bool m_groupsLoaded = false;
    bool m_useUserDefExch = false;
    std::vector<int> m_defExch = {1, 2, 4, 12, 13};
    std::vector<std::string> m_features;   // upper case
    mutable CString m_lastError;
};
