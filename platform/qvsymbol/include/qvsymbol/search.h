#pragma once
// Symbol search while typing: by code, by name, by English name and by the
// phonetic (Zhuyin) initials of the name, typed as Zhuyin symbols or with the
// keys of the standard Zhuyin keyboard ("wr" for ㄊㄐ).
#include "win32/types.h"

#include <cstdint>
#include <string>
#include <vector>

class CQVSymbolListMgr;

class CSymbolSearchEngine {
public:
    struct Item {
        std::string id;          // "2330.TW"
        std::string code;        // "2330"
        std::string name;        // UTF-8
        std::string nameEn;
        int exchId = 0;
        int symbolType = 0;
    };
    // How a result matched, best first.
    enum Match : int {
        MATCH_EXACT = 0,         // the code or the id itself
        MATCH_CODE_PREFIX = 1,
        MATCH_NAME_PREFIX = 2,
        MATCH_PHONETIC = 3,      // Zhuyin initials of the name start with the text
        MATCH_NAME_CONTAINS = 4,
        MATCH_ENGLISH = 5,       // a word of the English name starts with the text
        MATCH_NONE = 99,
    };
    struct Hit {
        int index;               // into the items
        Match match;
    };

    CSymbolSearchEngine();
    ~CSymbolSearchEngine();

    // Replaces the items and works out their phonetic keys.
    void Build(std::vector<Item> items);
    // Every symbol of the symbol-list manager's table.
    BOOL BuildFromSymbolTable(const CQVSymbolListMgr& mgr);
    // Exchanges listed first win ties (the user's exchange order).
    void SetExchangeOrder(const std::vector<int>& exchIds);

    // The symbols matching a typed text, best match first, then by exchange
    // order and code; at most maxCount (0: all). Blank text gives nothing.
    int Search(const char* text, std::vector<Hit>& out, int maxCount = 0) const;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    const Item& At(int index) const { return m_items.at(static_cast<size_t>(index)); }
    // The Zhuyin initials of an item's name (UTF-8) and the keyboard keys of them.
    const std::string& GetPhonetic(int index) const { return m_keys.at(static_cast<size_t>(index)).phonetic; }
    const std::string& GetPhoneticKeys(int index) const { return m_keys.at(static_cast<size_t>(index)).keys; }

    // The Zhuyin initial of each Han character of a UTF-8 text, and the same
    // as the keys of the standard Zhuyin keyboard.
    static void PhoneticOf(const std::string& utf8, std::string& initials, std::string& keys);

private:
    struct Keys {
        std::string codeUpper, idUpper, nameEnUpper, phonetic, keys;
        int exchRank = 0;
    };
    std::vector<Item> m_items;
    std::vector<Keys> m_keys;
    std::vector<int> m_exchOrder;
};
