/*
 * Stands in for the program behind IMenuServices, so that a menu configuration can run on data
 * which a test writes straight into public fields. Calls from the configuration and the builder
 * read those fields, while the pages and companion tags they hand over land in maps that the test
 * inspects afterwards. Fixture ties one such object to a configuration and detaches it at the end.
 * Values may be changed between loads, and the stamp tells the configuration whether the system
 * XML counts as changed.
 */
#pragma once
// Answers of the program's services for the menu tests: a system XML text,
// user values, rights and a symbol table given by each test, and a record of
// what was handed to the page-number store.
#include "common/menu/menuconfig.h"
#include "app/mainframe/menuconfigservices.h"
#include "resources/strings.h"
#include "zirevu/xmldoc.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace menutest {

struct Symbol {
    int exchKind = 0;
    int type = 0;
    std::string v1;
};

class Services : public IMenuServices {
public:
    std::string systemXml;
    std::map<std::string, std::string> extra;   // user extra values
    std::string userMenuXml;
    std::string htmlKeys;
    std::set<std::string> functions;            // function codes the user holds
    std::set<std::string> exchanges;            // authorised exchange codes
    std::set<std::string> authorisedSymbols;
    std::map<std::string, Symbol> symbols;
    bool ujk = false;
    // The answer for every page number alike, since IsQueryPageNo ignores its argument.
    bool queryAccess = false;
    int tradeMenuFlag = 0;   // the trading service's default that shows string 64905's item
    // Group name to its title and its entries.
    std::map<std::string, std::pair<std::string, std::vector<NamedCode>>> groups;
    std::vector<NamedCode> news;
    // The result of GetNewsProviders, independent of whether the news list is empty.
    bool hasNews = true;
    std::string favoriteDir;

    // Page number to address and name; a later page with the same number replaces the earlier one.
    std::map<int, std::pair<std::string, std::string>> menuPages;
    std::map<int, std::pair<std::string, std::string>> modulePages;
    std::map<std::string, std::string> companions;
    int systemLoads = 0;

    // The system XML's stamp; none (the document read every time) when empty.
    std::string stamp;

    BOOL LoadSystemXml(CXmlDoc& doc) override {
        // Counted before parsing, so a document that fails to parse counts as a load too.
        ++systemLoads;
        return doc.LoadString(systemXml.c_str());
    }
    BOOL GetSystemXmlStamp(CString& out) override {
        out = stamp.c_str();
        return stamp.empty() ? FALSE : TRUE;
    }
    CString GetUserFavoriteDir() override { return favoriteDir.c_str(); }
    CString GetUserExtraValue(LPCTSTR key) override {
        auto it = extra.find(key);
        return it == extra.end() ? CString() : CString(it->second.c_str());
    }
    BOOL GetUserMenuXml(CString& xml) override {
        xml = userMenuXml.c_str();
        return !userMenuXml.empty();
    }
    CString GetHtmlExchanges(int) override { return htmlKeys.c_str(); }
    // Cuts the function tag out of the caption and tells whether the user holds its code. For
    // "Funcs;FUNC:F1" the tag starts at 5, the code is the 2 characters from 11, and deleting 8
    // characters leaves "Funcs". The caption is shortened even when the answer is FALSE.
    BOOL HasMenuFunction(CString& caption) override {
        int tag = caption.Find(";FUNC:");
        // A caption without a tag answers FALSE here, whereas the exchange check below answers
        // TRUE.
        if (tag < 0) return FALSE;
        int end = caption.Find(';', tag + 6);
        CString code = caption.Mid(tag + 6, (end < 0 ? caption.GetLength() : end) - tag - 6);
        caption.Delete(tag, (end < 0 ? caption.GetLength() : end) - tag);
        return functions.count(code.GetString()) ? TRUE : FALSE;
    }
    // Works like the function check, with a list of exchanges of which one is enough.
    // "Markets;EXCHAUTH:HK" becomes "Markets" and HK is looked up.
    BOOL CheckExchAuthCaption(CString& caption) override {
        int tag = caption.Find(";EXCHAUTH:");
        if (tag < 0) return TRUE;
        int end = caption.Find(';', tag + 10);
        CString codes = caption.Mid(tag + 10, (end < 0 ? caption.GetLength() : end) - tag - 10);
        caption.Delete(tag, (end < 0 ? caption.GetLength() : end) - tag);
        return IsAnyExchAuthorized(codes);
    }
    BOOL IsQueryPageNo(int) override { return queryAccess; }
    int GetTradeMenuFlag() override { return tradeMenuFlag; }
    BOOL IsSymbolExchAuthorized(LPCTSTR symbol) override { return authorisedSymbols.count(symbol); }
    // Splits the list at commas and stops at the first authorised code. Codes must match exactly,
    // as blanks are not trimmed.
    BOOL IsAnyExchAuthorized(LPCTSTR codes) override {
        std::string list = codes;
        size_t start = 0;
        // Equality is allowed so that the empty piece of an empty list, or after a final comma, is
        // looked up as well; substr accepts a start equal to the size.
        while (start <= list.size()) {
            size_t comma = list.find(',', start);
            if (exchanges.count(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start)))
                return TRUE;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return FALSE;
    }
    // An unknown symbol answers FALSE and leaves kind as the caller set it.
    BOOL GetSymbolExchKind(LPCTSTR symbol, int& kind) override {
        auto it = symbols.find(symbol);
        if (it == symbols.end()) return FALSE;
        kind = it->second.exchKind;
        return TRUE;
    }
    BOOL GetSymbolType(LPCTSTR symbol, int& type) override {
        auto it = symbols.find(symbol);
        if (it == symbols.end()) return FALSE;
        type = it->second.type;
        return TRUE;
    }
    CString GetSymbolExtV1(LPCTSTR symbol) override {
        auto it = symbols.find(symbol);
        return it == symbols.end() ? CString() : CString(it->second.v1.c_str());
    }
    BOOL SupportsUJKExchanges() override { return ujk; }
    // The group is found by name alone. When it is missing, title and entries stay untouched.
    BOOL GetSymbolGroup(int, LPCTSTR name, CString& title, std::vector<NamedCode>& entries) override {
        auto it = groups.find(name);
        if (it == groups.end()) return FALSE;
        title = it->second.first.c_str();
        entries = it->second.second;
        return TRUE;
    }
    BOOL GetNewsProviders(std::vector<NamedCode>& providers) override {
        providers = news;
        return hasNews;
    }
    void ClearModulePages() override { modulePages.clear(); }
    void SetModulePage(int code, LPCTSTR url, LPCTSTR desc) override { modulePages[code] = {url, desc}; }
    void ClearMenuPages() override { menuPages.clear(); }
    void SetMenuPage(int code, LPCTSTR url, LPCTSTR name) override {
        // Numbers outside 0 to 499 leave the map as it is; SetModulePage has no such limit.
        if (code >= 0 && code <= 499) menuPages[code] = {url, name};
    }
    void SetCompanionPage(LPCTSTR key, LPCTSTR tag) override { companions[key] = tag; }
};

// A configuration of its own over the test's services, with the traditional
// edition's strings.
class Fixture {
public:
    // Declared before the configuration, so it is destroyed after the configuration that points to
    // it.
    Services services;
    CMenuConfig config;
    Fixture() {
        // The edition decides the language of the generated captions, which the tests compare as
        // Chinese text.
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        config.SetServices(&services);
    }
    ~Fixture() { config.SetServices(nullptr); }
};

inline CString Attr(const CMenuItemData* item, const char* name) {
    // This text comes back for a null item, which keeps it apart from an attribute that is present
    // but empty.
    CString v = "<absent>";
    if (item) item->GetAttr(name, v);
    return v;
}

} // namespace menutest
