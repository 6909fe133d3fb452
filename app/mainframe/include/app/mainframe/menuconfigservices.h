#pragma once
// What the menu configuration and the menu builder ask of the rest of the
// program: the system XML, the session's user values, the user's exchange and
// function rights, the symbol table, the symbol lists, the news providers and
// the page-number store. CMenuServices answers from the program's own objects;
// a test gives its own answers by deriving from it.
#include "win32/cstring.h"
#include "win32/types.h"

#include <vector>

class CXmlDoc;

// Appends to `stamp` what identifies the file's present content: its device,
// file number, size and modification time, or "-" when there is no such file.
// FALSE when the file was changed in the last two seconds: a change within
// the same tick of the file system's clock could leave all of these as they
// were, so such a file is read afresh until it has settled.
BOOL AppendFileStamp(LPCTSTR path, CString& stamp);

class CMenuServices {
public:
    virtual ~CMenuServices();

    struct NamedCode {
        CString code;
        CString name;
    };

    // ---- documents and folders ----
    // The program's system XML (menus, module maps, typed addresses).
    virtual BOOL LoadSystemXml(CXmlDoc& doc);
    // A text that differs whenever the document LoadSystemXml gives may
    // differ (which file or resource it comes from, the files' sizes and
    // modification times). While it stays the same the configuration keeps
    // what it read from the document; FALSE (the default) when the services
    // cannot tell, and the document is then read afresh every time.
    virtual BOOL GetSystemXmlStamp(CString& stamp);
    // The user's favourites folder (empty when unknown).
    virtual CString GetUserFavoriteDir();

    // ---- the session's user values ----
    // The user extra value of `key` (empty section), "" when none.
    virtual CString GetUserExtraValue(LPCTSTR key);
    // The user's own menu XML (user information kind 11); FALSE when none.
    virtual BOOL GetUserMenuXml(CString& xml);
    // The user's HTML exchange keys ("HtmlKey"); flag 0 turns "CN" into "SZ;SH".
    virtual CString GetHtmlExchanges(int flag);
    // Takes ";FUNC:<code>" out of the caption and tells whether the user holds
    // that function right.
    virtual BOOL HasMenuFunction(CString& caption);
    // Takes ";EXCHAUTH:<codes>" out of a pop-up's caption and tells whether any
    // of the exchanges is authorised.
    virtual BOOL CheckExchAuthCaption(CString& caption);
    // Whether a trade function page number is open to the user (account-query
    // access not 0).
    virtual BOOL IsQueryPageNo(int code);
    // The flag of the active trading service's default settings that shows the
    // item captioned with string 64905 (1 shows it).
    virtual int GetTradeMenuFlag();

    // ---- exchanges and symbols ----
    virtual BOOL IsSymbolExchAuthorized(LPCTSTR symbol);
    // Whether any exchange of a ","-separated list of codes is authorised.
    virtual BOOL IsAnyExchAuthorized(LPCTSTR codes);
    // The symbol table's exchange kind (attribute 112) and symbol type
    // (attribute 110) of a symbol; FALSE when there is no table or no answer.
    virtual BOOL GetSymbolExchKind(LPCTSTR symbol, int& kind);
    virtual BOOL GetSymbolType(LPCTSTR symbol, int& type);
    // The symbol's extended attribute "V1" (group 10).
    virtual CString GetSymbolExtV1(LPCTSTR symbol);
    // Whether the symbol table exists and supports the "UJK" exchanges.
    virtual BOOL SupportsUJKExchanges();
    // The title and the entries (code, name) of a symbol group; FALSE when
    // there is no symbol-list manager or no such group.
    virtual BOOL GetSymbolGroup(int listType, LPCTSTR groupName, CString& title,
                                std::vector<NamedCode>& entries);
    // The news providers (code, display name); FALSE when there is no news service.
    virtual BOOL GetNewsProviders(std::vector<NamedCode>& providers);

    // ---- the page-number store ----
    virtual void ClearModulePages();
    virtual void SetModulePage(int code, LPCTSTR url, LPCTSTR desc);
    virtual void ClearMenuPages();
    virtual void SetMenuPage(int code, LPCTSTR url, LPCTSTR name);
    virtual void SetCompanionPage(LPCTSTR key, LPCTSTR tag);
};

// The program's own services: those above, and the path manager's stamp of
// the system XML.
class CProgramMenuServices : public CMenuServices {
public:
    BOOL GetSystemXmlStamp(CString& stamp) override;
};
