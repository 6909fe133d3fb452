#pragma once
// What the menu configuration and the menu builder ask of the rest of the
// program: the system XML, the session's user values, the user's exchange and
// function rights, the symbol table, the symbol lists, the news providers and
// the page-number store. IMenuServices holds the questions; the program's
// answers (CMenuServices of app/mainframe/menuconfigservices.h) are
// registered at start-up with SetProgramMenuServices, and a test gives its own
// answers by deriving from either.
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

class IMenuServices {
public:
    virtual ~IMenuServices() = default;

    struct NamedCode {
        CString code;
        CString name;
    };

    // ---- documents and folders ----
    // The program's system XML (menus, module maps, typed addresses).
    virtual BOOL LoadSystemXml(CXmlDoc& doc) = 0;
    // A text that differs whenever the document LoadSystemXml gives may
    // differ (which file or resource it comes from, the files' sizes and
    // modification times). While it stays the same the configuration keeps
    // what it read from the document; FALSE (the default) when the services
    // cannot tell, and the document is then read afresh every time.
    virtual BOOL GetSystemXmlStamp(CString&) { return FALSE; }
    // The user's favourites folder (empty when unknown).
    virtual CString GetUserFavoriteDir() = 0;

    // ---- the session's user values ----
    // The user extra value of `key` (empty section), "" when none.
    virtual CString GetUserExtraValue(LPCTSTR key) = 0;
    // The user's own menu XML (user information kind 11); FALSE when none.
    virtual BOOL GetUserMenuXml(CString& xml) = 0;
    // The user's HTML exchange keys ("HtmlKey"); flag 0 turns "CN" into "SZ;SH".
    virtual CString GetHtmlExchanges(int flag) = 0;
    // Takes ";FUNC:<code>" out of the caption and tells whether the user holds
    // that function right.
    virtual BOOL HasMenuFunction(CString& caption) = 0;
    // Takes ";EXCHAUTH:<codes>" out of a pop-up's caption and tells whether any
    // of the exchanges is authorised.
    virtual BOOL CheckExchAuthCaption(CString& caption) = 0;
    // Whether a trade function page number is open to the user (account-query
    // access not 0).
    virtual BOOL IsQueryPageNo(int code) = 0;
    // The flag of the active trading service's default settings that shows the
    // item captioned with string 64905 (1 shows it). Those settings come with
    // the trade connection; until then (0) the item stays hidden.
    virtual int GetTradeMenuFlag() { return 0; }

    // ---- exchanges and symbols ----
    virtual BOOL IsSymbolExchAuthorized(LPCTSTR symbol) = 0;
    // Whether any exchange of a ","-separated list of codes is authorised.
    virtual BOOL IsAnyExchAuthorized(LPCTSTR codes) = 0;
    // The symbol table's exchange kind (attribute 112) and symbol type
    // (attribute 110) of a symbol; FALSE when there is no table or no answer.
    virtual BOOL GetSymbolExchKind(LPCTSTR symbol, int& kind) = 0;
    virtual BOOL GetSymbolType(LPCTSTR symbol, int& type) = 0;
    // The symbol's extended attribute "V1" (group 10).
    virtual CString GetSymbolExtV1(LPCTSTR symbol) = 0;
    // Whether the symbol table exists and supports the "UJK" exchanges.
    virtual BOOL SupportsUJKExchanges() = 0;
    // The title and the entries (code, name) of a symbol group; FALSE when
    // there is no symbol-list manager or no such group.
    virtual BOOL GetSymbolGroup(int listType, LPCTSTR groupName, CString& title,
                                std::vector<NamedCode>& entries) = 0;
    // The news providers (code, display name); FALSE when there is no news service.
    virtual BOOL GetNewsProviders(std::vector<NamedCode>& providers) = 0;

    // ---- the page-number store ----
    virtual void ClearModulePages() = 0;
    virtual void SetModulePage(int code, LPCTSTR url, LPCTSTR desc) = 0;
    virtual void ClearMenuPages() = 0;
    virtual void SetMenuPage(int code, LPCTSTR url, LPCTSTR name) = 0;
    virtual void SetCompanionPage(LPCTSTR key, LPCTSTR tag) = 0;
};

// The services a configuration asks when it was given none: the ones
// registered with SetProgramMenuServices (the program's, registered by
// RegisterProgramMenuServices of app/mainframe at start-up and by the tests
// that read the program's own menus), else services that answer nothing (no
// system XML, no rights, no symbols). The object stays the caller's; null
// takes it back.
void SetProgramMenuServices(IMenuServices* services);
IMenuServices& ProgramMenuServices();
