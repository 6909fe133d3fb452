#pragma once
// The strategy-store interface of the symbol-alert data: what the alert data
// asks of the program's access to the maker's cloud strategy store (the
// user's strategies kept on the service). The program hands an object of it
// over at login; the alert data gives it the service's address list, store
// base and switch, lets it split the list and log in, and reads the pages'
// addresses from it.
#include <string>

class IStrategyStore {
public:
    virtual ~IStrategyStore() = default;
    virtual void SetURLList(const std::string& list) = 0;
    virtual void SetStoreBase(const std::string& base) = 0;
    virtual void SetEnabled(int enabled) = 0;
    virtual std::string GetHomeURL() = 0;
    virtual std::string GetMyURL() = 0;
    virtual std::string GetLogoutURL() = 0;
    virtual std::string GetStrategyURL() = 0;
    virtual std::string GetStoreBase() = 0;
    virtual int GetEnabled() = 0;
    virtual bool IsReady() = 0;
    virtual bool ParseURLList() = 0;
    virtual int Login() = 0;
};
