// The application object's services (see appservices.h).
#include "common/base/appservices.h"

#include "win32/afxwin.h"

IAppServices::~IAppServices() = default;

IAppServices* GetAppServices() { return dynamic_cast<IAppServices*>(AfxGetApp()); }
