// "eCAStatusCheck.aspx" (type 1, sub-command 9): the certificate status
// check; the answer's "Data/CA" elements that carry a "Type" go to the host
// as the result's info.
#include "tsstock.h"

#include "tshld/razxml.h"

#include <exception>

class CPageReq_eCAStatusCheck : public TSStockRequest {
public:
    CString GetPageName() const override { return "eCAStatusCheck.aspx"; }
    int NeedsCertificate() const override { return 1; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        // The elements go to the host as the DOM writes them.
        MSXML2::IXMLDOMElementPtr dom = root.Dom();
        if (dom == nullptr)
            return 0;
        MSXML2::IXMLDOMNodeListPtr list;
        try {
            list = dom->selectNodes("Data/CA");
        } catch (const std::exception&) {
            return 0;
        }
        if (list == nullptr || list->length() == 0)
            return 0;
        CString info = "<Info><Data>";
        for (long i = 0; i < list->length(); ++i) {
            MSXML2::IXMLDOMNodePtr ca = list->item(i);
            if (!GetAttrOr(ca, "Type", "").IsEmpty())
                info += NodeXml(ca);
        }
        info += "</Data></Info>";
        if (result)
            result->SetInfoText(info);
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eCAStatusCheck, "eCAStatusCheck.aspx", 1)
