// A server page without a request class of its own (type 6, sub-commands 5
// and 6): the host names the page in the batch text, sends one row of
// parameters and receives the page's Data element unchanged inside Info.
#include "hkcommon.h"
#include "tshld/razfactory.h"
#include "tshld/razxml.h"

#include <exception>

class RAZNamedPage : public RAZRequest {
public:
    // The page name goes into the URL path encoded, so a name holding "/",
    // "?" or "#" names one (missing) page instead of changing the address.
    CString GetPageName() const override { return UrlEncode(batchMode_) + ".aspx"; }
    int IsQueryAllKind() const override { return 1; }
    int HasXmlAnswer() const override { return 1; }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        if (root.IsNull() || !result)
            return 0;
        // The Data element goes to the host as the DOM writes it.
        MSXML2::IXMLDOMElementPtr dom = root.Dom();
        if (dom == nullptr)
            return 0;
        MSXML2::IXMLDOMNodePtr data;
        try {
            data = dom->selectSingleNode("Data");
        } catch (const std::exception&) {
            return 0;
        }
        if (data == nullptr)
            return 0;
        CString xml = NodeXml(data);
        if (xml.IsEmpty())
            return 0;
        result->SetInfoText("<Info>" + xml + "</Info>");
        return 1;
    }
};

RAZ_REGISTER_REQUEST(RAZNamedPage, "%s.aspx", 1)
