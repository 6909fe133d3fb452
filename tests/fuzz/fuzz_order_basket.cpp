// Fuzzes the reader of the order basket ("OrderBucket.xml"): the input is the
// file's bytes; every "Tab" element is read as the load reads it (without its
// check that the symbols are still traded). The tabs' text, as the basket file
// is written, reads back into the same tabs. The input as one order's element
// (what a basket window hands on) is read and written back the same way.
#include "trade/quick/qtbucket.h"
#include "zirevu/xmldoc.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// The text of every tab of a document, or FALSE when it has no "BucketTabs".
BOOL TabsText(const CXmlDoc& doc, CString& text) {
    msxml::IXMLDOMNodePtr root = doc.SelectSingleNode("/BucketTabs");
    if (root == nullptr)
        return FALSE;
    text.Empty();
    for (msxml::IXMLDOMNodePtr child = root->firstChild(); child != nullptr; child = child->nextSibling()) {
        if (child->nodeName() != "Tab")
            continue;
        auto tab = CBucketOrderMgr::ReadTabElement(&child, [](COrder&) { return true; });
        CString one;
        tab->GetXML(one);
        text += one;
    }
    return TRUE;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CXmlDoc doc;
    CString tabs;
    if (doc.LoadBytes(input) && TabsText(doc, tabs)) {
        CXmlDoc again;
        if (!again.LoadString("<BucketTabs>\n" + tabs + "</BucketTabs>")) {
            std::fprintf(stderr, "written: %s\nnot read: %s\n", tabs.GetString(), again.GetLastError().GetString());
            std::abort();
        }
        CString back;
        Check(TabsText(again, back));
        Check(back == tabs);
    }
    COrder order;
    if (QTOrderFromXml(CString(input.data(), static_cast<int>(input.size())), order)) {
        const CString text = QTOrderToXml(order);
        COrder back;
        Check(QTOrderFromXml(text, back));
        Check(QTOrderToXml(back) == text);
    }
    return 0;
}
