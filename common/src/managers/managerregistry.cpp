// The registry of the service managers as the parts reach it (see managerregistry.h).
#include "common/managers/managerregistry.h"

#include "common/base/appservices.h"
#include "resources/version.h"

namespace {

IManagerRegistry* g_registry = nullptr;

} // namespace

IManagerRegistry* GetManagerRegistry() { return g_registry; }

void SetManagerRegistry(IManagerRegistry* pRegistry) { g_registry = pRegistry; }

IQuoteManager* GetQuoteMgr() { return g_registry ? g_registry->GetQuoteMgr() : nullptr; }
ISessionManager* GetSessionMgr() { return g_registry ? g_registry->GetSessionMgr() : nullptr; }
IMessageManager* GetMessageMgr() { return g_registry ? g_registry->GetMessageMgr() : nullptr; }

bool UsesTradeLogin() {
    // The application's identity once it was read (the program's own version
    // record), else the version record itself.
    if (IAppServices* app = GetAppServices(); app && !GetQvAppId().IsEmpty())
        return app->UsesTradeLogin() != FALSE;
    return !GetVersionTexts()[10].IsEmpty();
}
