// The quote service manager's default exchanges (see quotemanager.h).
#include "common/managers/quotemanager.h"

#include "msxml/msxml.h"
#include "win32/files.h"
#include "win32/winbase.h"
#include "zirevu/xmldoc.h"

// Reads the ids of the default exchanges from DefExch.xml and joins them with commas. The file in
// the home program folder goes before the one in the program folder, and the overload with a path
// does the reading. A file that does not load or holds no usable id gives the fixed list 1 to 9.
CString IQuoteManager::ReadDefaultExchanges() {
    CString path = CString(win32::HomeProgramFolder().c_str()) + "\\DefExch.xml";
    if (!::PathFileExists(path)) path = CString(win32::ProgramFolder().c_str()) + "\\DefExch.xml";
    return ReadDefaultExchanges(path);
}

CString IQuoteManager::ReadDefaultExchanges(const char* path) {
    CString joined;
    CXmlDoc doc;
    if (path && doc.LoadFile(path)) {
        msxml::IXMLDOMNodeListPtr nodes = doc.SelectNodes("//Result/Exchange/Type");
        const long n = nodes != nullptr ? nodes->length() : 0;
        for (long i = 0; i < n; ++i) {
            msxml::IXMLDOMElementPtr el = nodes->item(i);
            CString id;
            if (el == nullptr || el->getAttribute("ID", &id) != S_OK) continue;
            id.Trim();
            if (id.IsEmpty()) continue;
            if (!joined.IsEmpty()) joined += ",";
            joined += id;
        }
    }
    return joined.IsEmpty() ? CString("1,2,3,4,5,6,7,8,9") : joined;
}
