#pragma once
// While it lives, the login service reports a logged-in user who holds
// exchange rights (user information 0), so that a main frame's commands run
// as they do for a logged-in user. Logged out again when it goes.
#include "qvs/qvsapi.h"

namespace sorvik::test {

class LoggedInSession {
public:
    LoggedInSession() {
        QVSSetConnState(2);
        QVSSetUserInfo(0, "1");
    }
    ~LoggedInSession() {
        QVSSetConnState(0);
        QVSSetUserInfo(0, "");
    }
    LoggedInSession(const LoggedInSession&) = delete;
    LoggedInSession& operator=(const LoggedInSession&) = delete;
};

} // namespace sorvik::test
