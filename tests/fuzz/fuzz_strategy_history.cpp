// Fuzzes the reader of the strategy history ("StrategyHistory.xml"): the input
// is the file's bytes; every element under "V3Strategys" is read as a record
// as the load reads it. The records that read, written as the file holds
// them, read back into the same records.
#include "msxml/msxml.h"
#include "trade/strategy/strategyhistory.h"
#include "zirevu/xmldoc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// The text of every record of a document that reads; FALSE without "V3Strategys".
BOOL RecordsText(const CXmlDoc& doc, CString& text) {
    msxml::IXMLDOMNodePtr root = doc.SelectSingleNode("/V3Strategys");
    if (!root)
        return FALSE;
    text.Empty();
    for (msxml::IXMLDOMNodePtr child = root->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() != msxml::NODE_ELEMENT)
            continue;
        CStrategyRecord record;
        if (record.Read(child))
            record.Write(text);
    }
    return TRUE;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CXmlDoc doc;
    CString records;
    if (!doc.LoadBytes(std::string_view(reinterpret_cast<const char*>(data), size)) || !RecordsText(doc, records))
        return 0;
    CXmlDoc again;
    Check(again.LoadString("<V3Strategys>\n" + records + "</V3Strategys>"));
    CString back;
    Check(RecordsText(again, back));
    Check(back == records);
    return 0;
}
