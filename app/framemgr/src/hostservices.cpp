// The host services object.
#include "app/framemgr/hostservices.h"

// Provides one shared host services object, which offers no request service.
IHostRequestService* CHostServices::GetRequestService() { return nullptr; }

CHostServices* GetHostServices() {
    static CHostServices services;
    return &services;
}
