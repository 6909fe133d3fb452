#pragma once
// What the menu configuration and the menu builder ask of the rest of the
// program (IMenuServices, common/menu/menuservices.h), answered from the
// program's own objects: CMenuServices; a test gives its own answers by
// deriving from it.
#include "common/menu/menuservices.h"

// The program's answers, from its own objects (the path manager, the
// session, the symbol table and lists, the news service, the page-number
// store). A test may derive from it to answer some questions itself.
class CMenuServices : public IMenuServices {
public:
    BOOL LoadSystemXml(CXmlDoc& doc) override;
    CString GetUserFavoriteDir() override;
    CString GetUserExtraValue(LPCTSTR key) override;
    BOOL GetUserMenuXml(CString& xml) override;
    CString GetHtmlExchanges(int flag) override;
    BOOL HasMenuFunction(CString& caption) override;
    BOOL CheckExchAuthCaption(CString& caption) override;
    BOOL IsQueryPageNo(int code) override;
    BOOL IsSymbolExchAuthorized(LPCTSTR symbol) override;
    BOOL IsAnyExchAuthorized(LPCTSTR codes) override;
    BOOL GetSymbolExchKind(LPCTSTR symbol, int& kind) override;
    BOOL GetSymbolType(LPCTSTR symbol, int& type) override;
    CString GetSymbolExtV1(LPCTSTR symbol) override;
    BOOL SupportsUJKExchanges() override;
    BOOL GetSymbolGroup(int listType, LPCTSTR groupName, CString& title, std::vector<NamedCode>& entries) override;
    BOOL GetNewsProviders(std::vector<NamedCode>& providers) override;
    void ClearModulePages() override;
    void SetModulePage(int code, LPCTSTR url, LPCTSTR desc) override;
    void ClearMenuPages() override;
    void SetMenuPage(int code, LPCTSTR url, LPCTSTR name) override;
    void SetCompanionPage(LPCTSTR key, LPCTSTR tag) override;
    // The thirteenth value of the active trading service's default trade
    // settings: 1 shows the order-basket item (string 64905) of the menus.
    int GetTradeMenuFlag() override;
};

// The program's own services: those above, and the path manager's stamp of
// the system XML.
class CProgramMenuServices : public CMenuServices {
public:
    BOOL GetSystemXmlStamp(CString& stamp) override;
};

// Makes the program's own services (one CProgramMenuServices) the ones a
// configuration asks when it was given none (SetProgramMenuServices). The
// frame manager's constructor runs it at start-up; tests that read the
// program's own menus without a frame manager run it in their set-up.
void RegisterProgramMenuServices();
