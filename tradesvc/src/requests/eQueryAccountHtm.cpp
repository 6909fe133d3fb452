// The account query page (type 1, sub-command 11).
#include "accountpage.h"
#include "tshld/razfactory.h"

class eQueryAccountHtm : public RAZAccountPageRequest {
public:
    CString GetPageName() const override { return "eQueryAccountHtm.aspx"; }
};

RAZ_REGISTER_REQUEST(eQueryAccountHtm, "eQueryAccountHtm.aspx", 1)
