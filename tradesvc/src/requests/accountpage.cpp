#include "accountpage.h"

#include <exception>

int RAZAccountPageRequest::ParseRows(const RAZRowView& root, RAZResult* result) {
    if (root.IsNull() || !result)
        return 0;
    // The element's text as the DOM gives it.
    MSXML2::IXMLDOMElementPtr dom = root.Dom();
    if (dom == nullptr)
        return 0;
    CString text;
    try {
        text = dom->text();
    } catch (const std::exception&) {
        return 0;
    }
    // A "]]>" inside the text would end the section early: it is split across
    // two sections so that the host reads the text unchanged.
    text.Replace("]]>", "]]]]><![CDATA[>");
    result->SetRecordsText("<Info><Data><![CDATA[" + text + "]]></Data></Info>");
    return 1;
}
