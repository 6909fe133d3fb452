#include "overseas_read.h"

#include "msxml/msxml.h"

#include <cstdlib>

namespace hktest {

std::string Result::F(size_t r, size_t f) const {
    if (r >= records.size() || f >= records[r].size())
        return std::string();
    return records[r][f];
}

namespace {

std::vector<std::string> Fields(const MSXML2::IXMLDOMElementPtr& el) {
    std::vector<std::string> out;
    for (int i = 0; i < 80; ++i) {
        MSXML2::Variant v = el->getAttribute("F" + std::to_string(i));
        if (v.IsNull())
            continue;
        if (out.size() <= static_cast<size_t>(i))
            out.resize(static_cast<size_t>(i) + 1);
        out[static_cast<size_t>(i)] = v.ToString().str();
    }
    return out;
}

} // namespace

Result Read(const CString& xml) {
    Result r;
    MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
    if (doc->loadXML(xml.str()) != VARIANT_TRUE)
        return r;
    r.wellFormed = true;
    MSXML2::IXMLDOMElementPtr root = doc->documentElement();
    if (root == nullptr)
        return r;
    if (root->tagName() == "Request") {
        r.followUp = true;
        r.cmd = std::atoi(root->getAttribute("Cmd").ToString());
        r.sub = std::atoi(root->getAttribute("SubCmd").ToString());
        MSXML2::IXMLDOMNodeListPtr ps = doc->selectNodes("/Request/ParametersArray/Parameters/*");
        for (long i = 0; ps != nullptr && i < ps->length(); ++i)
            r.params.push_back(ps->item(i)->text().str());
        return r;
    }
    r.code = std::atoi(root->getAttribute("Code").ToString());
    if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Error/ErrCode"))
        r.errCode = n->text().str();
    if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Error/Desc"))
        r.desc = n->text().str();
    if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Error/ClientError"))
        r.clientError = std::atoi(n->text());
    if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Data/ServerTime"))
        r.serverTime = n->text().str();
    if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Data/Info")) {
        MSXML2::IXMLDOMNodeListPtr kids = n->childNodes();
        for (long i = 0; kids != nullptr && i < kids->length(); ++i)
            r.info += kids->item(i)->xml().str();
    }
    if (MSXML2::IXMLDOMElementPtr s = doc->selectSingleNode("/Result/Data/Summary"))
        r.summary = Fields(s);
    MSXML2::IXMLDOMNodeListPtr recs = doc->selectNodes("/Result/Data/Records/Record");
    for (long i = 0; recs != nullptr && i < recs->length(); ++i)
        r.records.push_back(Fields(recs->item(i)));
    MSXML2::IXMLDOMNodeListPtr blocks = doc->selectNodes("/Result/Data/OrderBlocks/OrderBlock");
    for (long i = 0; blocks != nullptr && i < blocks->length(); ++i) {
        MSXML2::IXMLDOMElementPtr b = blocks->item(i);
        Result::Block block;
        block.id = b->getAttribute("id").ToString().str();
        block.mk = b->getAttribute("mk").ToString().str();
        MSXML2::IXMLDOMNodeListPtr rs = b->selectNodes("Record");
        for (long j = 0; rs != nullptr && j < rs->length(); ++j)
            block.records.push_back(Fields(rs->item(j)));
        r.blocks.push_back(std::move(block));
    }
    return r;
}

} // namespace hktest
