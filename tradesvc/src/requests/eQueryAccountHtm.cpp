// The account query page (type 1, sub-command 11).
#include "accountpage.h"
#include "tshld/razfactory.h"

class CPageReq_eQueryAccountHtm : public RAZAccountPageRequest {
public:
    CString GetPageName() const override { return "eQueryAccountHtm.aspx"; }
};

RAZ_REGISTER_REQUEST(CPageReq_eQueryAccountHtm, "eQueryAccountHtm.aspx", 1)
