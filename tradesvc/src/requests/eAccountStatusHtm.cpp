// The account status page (type 1, sub-command 10).
#include "accountpage.h"
#include "tshld/razfactory.h"

class CPageReq_eAccountStatusHtm : public RAZAccountPageRequest {
public:
    CString GetPageName() const override { return "eAccountStatusHtm.aspx"; }
};

RAZ_REGISTER_REQUEST(CPageReq_eAccountStatusHtm, "eAccountStatusHtm.aspx", 1)
