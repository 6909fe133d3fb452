// The menu configuration's answers from the program's own objects.
#include "app/menuconfigservices.h"

#include "qvs/qvsapi.h"
#include "qvstock/stockkey.h"
#include "resources/sysxml.h"
#include "zirevu/xmldoc.h"

#include <vector>

CMenuServices::~CMenuServices() = default;

BOOL CMenuServices::LoadSystemXml(CXmlDoc& doc) {
    std::string bytes;
    if (!sorvik::res::SystemXmlResource(sorvik::res::kSystemXmlName, bytes)) return FALSE;
    return doc.LoadBytes(bytes);
}

CString CMenuServices::GetUserFavoriteDir() { return CString(); }

CString CMenuServices::GetUserExtraValue(LPCTSTR key) {
    std::vector<char> buffer(1024, '\0');
    if (!QVSGetUserExtraValue("", key, buffer.data(), static_cast<int>(buffer.size()))) return CString();
    buffer.back() = '\0';
    return CString(buffer.data());
}

BOOL CMenuServices::GetUserMenuXml(CString& xml) {
    std::vector<char> buffer(256 * 1024, '\0');
    if (!QVSGetUserInfo(11, buffer.data(), static_cast<int>(buffer.size()))) return FALSE;
    buffer.back() = '\0';
    xml = buffer.data();
    return xml.IsEmpty() ? FALSE : TRUE;
}

CString CMenuServices::GetHtmlExchanges(int flag) {
    CString keys = GetUserExtraValue("HtmlKey");
    if (flag == 0) keys.Replace("CN", "SZ;SH");
    return keys;
}

BOOL CMenuServices::HasMenuFunction(CString& caption) {
    // The user's function codes come with the application's identity; until
    // they are known no function-gated pop-up is shown.
    int tag = caption.Find(";FUNC:");
    if (tag < 0) return FALSE;
    int end = caption.Find(';', tag + 6);
    caption.Delete(tag, (end < 0 ? caption.GetLength() : end) - tag);
    return FALSE;
}

BOOL CMenuServices::CheckExchAuthCaption(CString& caption) {
    int tag = caption.Find(";EXCHAUTH:");
    if (tag < 0) return TRUE;
    int start = tag + 10;
    int end = caption.Find(';', start);
    CString codes = caption.Mid(start, (end < 0 ? caption.GetLength() : end) - start);
    caption.Delete(tag, (end < 0 ? caption.GetLength() : end) - tag);
    return IsAnyExchAuthorized(codes);
}

BOOL CMenuServices::IsQueryPageNo(int) { return FALSE; }

int CMenuServices::GetTradeMenuFlag() { return 0; }

BOOL CMenuServices::IsSymbolExchAuthorized(LPCTSTR) { return FALSE; }

BOOL CMenuServices::IsAnyExchAuthorized(LPCTSTR) { return FALSE; }

BOOL CMenuServices::GetSymbolExchKind(LPCTSTR, int&) { return FALSE; }

BOOL CMenuServices::GetSymbolType(LPCTSTR, int&) { return FALSE; }

CString CMenuServices::GetSymbolExtV1(LPCTSTR symbol) {
    CString value;
    if (!symbol || !*symbol || !CStaticKey::GetExtAttrField(symbol, 10, "V1", value)) return CString();
    return value;
}

BOOL CMenuServices::SupportsUJKExchanges() { return FALSE; }

BOOL CMenuServices::GetSymbolGroup(int, LPCTSTR, CString&, std::vector<NamedCode>&) { return FALSE; }

BOOL CMenuServices::GetNewsProviders(std::vector<NamedCode>&) { return FALSE; }

void CMenuServices::ClearModulePages() {}
void CMenuServices::SetModulePage(int, LPCTSTR, LPCTSTR) {}
void CMenuServices::ClearMenuPages() {}
void CMenuServices::SetMenuPage(int, LPCTSTR, LPCTSTR) {}
void CMenuServices::SetCompanionPage(LPCTSTR, LPCTSTR) {}
