// "eGenAPIMenu.aspx" (type 1, sub-command 13): asks the broker for the web
// address of one of its web functions for the logged-in customer. The item
// is [0] the function's name, [1] the account it acts for (may be empty),
// then the caller's further values (p2 ...). The broker answers one "Data"
// element per address to open; all of them go to the host as the result's
// info ("<Info><Data>address</Data>...</Info>"). The addresses carry the
// broker's one-time tickets: they are never written to the logs.
#include "tsstock.h"

#include "tshld/razparam.h"
#include "tshld/razxml.h"

class CPageReq_eGenAPIMenu : public TSStockRequest {
public:
    CString GetPageName() const override { return "eGenAPIMenu.aspx"; }
    int AnswerHoldsSecrets() const override { return 1; }

    CString BuildParams(int pwdLevel, const RAZAccountList* accounts, const RAZTextList* ca, const RAZRowList* rows,
                        RAZResult* result, int socketFlag) override {
        CString text = RAZRequest::BuildParams(pwdLevel, accounts, ca, nullptr, result, socketFlag);
        static const RAZTextList none;
        const RAZTextList& row = rows && !rows->empty() ? rows->front() : none;
        RAZParamBuilder b;
        for (size_t i = 0; i < row.size() || i < 2; ++i) {
            CString name;
            name.Format("p%zu", i);
            b.AddField(name, tsstock::Field(row, i));
        }
        if (unencodable_.IsEmpty())
            unencodable_ = b.GetUnencodable();
        CString item = b.GetTextCopy();
        return text.IsEmpty() ? item : text + "&" + item;
    }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        if (root.IsNull())
            return 0;
        MSXML2::IXMLDOMElementPtr dom = root.Dom();
        if (dom == nullptr)
            return 0;
        CString markup;
        try {
            MSXML2::IXMLDOMNodeListPtr list = dom->selectNodes("Data");
            for (long i = 0; list != nullptr && i < list->Getlength(); ++i)
                markup += NodeXml(list->Getitem(i));
        } catch (const std::exception&) {
            return 0;
        }
        if (markup.IsEmpty())
            return 0;
        if (result)
            result->SetInfoText("<Info>" + markup + "</Info>");
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eGenAPIMenu, "eGenAPIMenu.aspx", 1)
