#pragma once
#include <string>

namespace inet::detail {
// "a=1; b=2" of the process's cookies that go with a request to `url`; empty
// when none.
std::string CookieHeaderFor(const std::string& url);
} // namespace inet::detail
