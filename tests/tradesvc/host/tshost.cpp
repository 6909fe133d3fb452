#include "tshost.h"

#include "msxml/msxml.h"

#include <dlfcn.h>
#include <regex>

namespace tshost {

ResultView ReadResult(const CString& xml) {
    ResultView v;
    try {
        MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
        if (doc->loadXML(xml.str()) != VARIANT_TRUE)
            return v;
        v.wellFormed = true;
        MSXML2::IXMLDOMElementPtr root = doc->documentElement();
        if (root == nullptr)
            return v;
        if (root->tagName() == "Request") {
            v.followUp = true;
            return v;
        }
        v.code = std::atoi(root->getAttribute("Code").ToString());
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Error/ErrCode"))
            v.errCode = n->text().str();
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Error/Desc"))
            v.desc = n->text().str();
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Error/ClientError"))
            v.clientError = std::atoi(n->text());
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Data/ServerTime"))
            v.serverTime = n->text().str();
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Data/Info"))
            v.info = n->text().str();
        MSXML2::IXMLDOMNodeListPtr records = doc->selectNodes("/Result/Data/Records/Record");
        v.recordCount = records != nullptr ? static_cast<int>(records->length()) : 0;
    } catch (const std::exception&) {
        v.wellFormed = false;
    }
    return v;
}

std::string WithoutServerTime(const CString& xml) {
    static const std::regex serverTime("<ServerTime>[^<]*</ServerTime>");
    // Each login answer carries a fresh report token of its own.
    static const std::regex reportToken("<td>ReportToken</td><td>[^<]*</td>");
    return std::regex_replace(std::regex_replace(xml.str(), serverTime, "<ServerTime/>"), reportToken,
                              "<td>ReportToken</td><td/>");
}

RAZTextList MakeAccount(const std::string& loginId, const std::string& password) {
    RAZTextList a(7);
    a[1] = loginId;
    a[2] = password;
    return a;
}

bool TSHost::Load(const std::string& path, std::string* error) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        if (error)
            *error = dlerror();
        return false;
    }
    export_ = reinterpret_cast<GetTSObjectFn>(dlsym(handle_, TSHLD_EXPORT_NAME));
    if (!export_) {
        if (error)
            *error = "no export " TSHLD_EXPORT_NAME;
        return false;
    }
    if (!export_(&service_) || !service_) {
        if (error)
            *error = "GetTSObject gave no object";
        return false;
    }
    return true;
}

CallResult TSHost::Request(int type, int subCmd, const RAZTextList* account, const RAZRowList& rows) {
    CallResult r;
    RAZAccountList accounts;
    if (account)
        accounts.push_back(account);
    RAZTextList ca(7);
    RAZRowList rowList;
    r.outcome = service_->Request(type, subCmd, &accounts, &ca, &rows, &rowList, &r.xml, &r.block);
    r.view = ReadResult(r.xml);
    return r;
}

} // namespace tshost
