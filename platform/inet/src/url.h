#pragma once
// Splitting and mending of URL texts, shared by the internet API's calls.
#include <cstdint>
#include <string>
#include <string_view>

namespace inet::detail {

struct UrlParts {
    std::string_view scheme;    // as written
    std::string_view user, password;
    std::string_view host;      // without the brackets of an IPv6 address
    std::string_view portText;
    std::string_view path;      // from the first '/' after the host, up to '?' or '#'
    std::string_view extra;     // from '?' or '#' to the end
    int port = 0;               // given or the scheme's default (0 when none)
    int schemeKind = -1;        // INTERNET_SCHEME_*
    bool hasAuthority = false;  // "scheme://"
};

// Splits `url`; false with an error code (INVALID_URL, UNRECOGNIZED_SCHEME).
bool SplitUrl(std::string_view url, UrlParts& parts, std::uint32_t* error);

// Whether a request method is a token of letters, digits, '-' and '_' ("GET", "POST").
bool ValidMethod(std::string_view method);

// Lower-case ASCII copy.
std::string Lower(std::string_view s);
bool IEquals(std::string_view a, std::string_view b);
// Replaces every %XX by its byte.
std::string PercentDecode(std::string_view s);
// Percent-encodes blanks, controls, non-ASCII bytes and the characters that are
// never allowed in a URL ("<>\"{}|\\^`"); '%' too when `percent`.
std::string PercentEncodeUnsafe(std::string_view s, bool spacesOnly = false, bool percent = false);

} // namespace inet::detail
