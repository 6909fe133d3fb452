#include "accountpage.h"

#include <exception>

int RAZAccountPageRequest::ParseRows(const MSXML2::IXMLDOMNodePtr& root, RAZResult* result) {
    if (root == nullptr || !result)
        return 0;
    CString text;
    try {
        text = root->text();
    } catch (const std::exception&) {
        return 0;
    }
    // A "]]>" inside the text would end the section early: it is split across
    // two sections so that the host reads the text unchanged.
    text.Replace("]]>", "]]]]><![CDATA[>");
    result->SetRecordsText("<Info><Data><![CDATA[" + text + "]]></Data></Info>");
    return 1;
}
