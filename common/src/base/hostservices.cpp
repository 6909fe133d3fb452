// The host services object.
#include "common/base/hostservices.h"

IHostRequestService* CHostServices::GetRequestService() { return nullptr; }

CHostServices* GetHostServices() {
    static CHostServices services;
    return &services;
}
