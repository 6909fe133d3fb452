#include "stock_read.h"

#include "msxml/msxml.h"

#include <cstdlib>
#include <exception>

namespace twtest {

namespace {

void ReadFields(const MSXML2::IXMLDOMNodePtr& node, Fields& out) {
    MSXML2::IXMLDOMNamedNodeMapPtr attrs = node->attributes();
    if (attrs == nullptr)
        return;
    for (long i = 0; i < attrs->length(); ++i) {
        MSXML2::IXMLDOMNodePtr a = attrs->item(i);
        std::string name = a->nodeName().str();
        if (name.size() < 2 || name[0] != 'F')
            continue;
        int n = std::atoi(name.c_str() + 1);
        out.f[n] = a->text().str();
        out.order.push_back(n);
    }
}

} // namespace

Result Read(const CString& xml) {
    Result r;
    try {
        MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
        if (doc->loadXML(xml.str()) != VARIANT_TRUE)
            return r;
        r.wellFormed = true;
        MSXML2::IXMLDOMElementPtr root = doc->documentElement();
        if (root == nullptr)
            return r;
        r.code = std::atoi(root->getAttribute("Code").ToString());
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Error/ErrCode"))
            r.errCode = n->text().str();
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Error/Desc"))
            r.desc = n->text().str();
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Error/ClientError"))
            r.clientError = std::atoi(n->text());
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Data/Info"))
            r.info = n->xml().str();
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Data/Info/Data"))
            r.infoData = n->text().str();
        if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Data/Summary")) {
            r.hasSummary = true;
            ReadFields(n, r.summary);
        }
        MSXML2::IXMLDOMNodeListPtr records = doc->selectNodes("/Result/Data/Records/Record");
        for (long i = 0; records != nullptr && i < records->length(); ++i) {
            MSXML2::IXMLDOMNodePtr rec = records->item(i);
            Record out;
            ReadFields(rec, out);
            MSXML2::IXMLDOMNodeListPtr details = rec->selectNodes("Detail");
            for (long j = 0; details != nullptr && j < details->length(); ++j) {
                Fields d;
                ReadFields(details->item(j), d);
                out.details.push_back(d);
            }
            r.records.push_back(out);
        }
    } catch (const std::exception&) {
        r.wellFormed = false;
    }
    return r;
}

} // namespace twtest
