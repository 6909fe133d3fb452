#include "url.h"

#include "errors.h"
#include "inet/wininet.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace inet::detail {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool ValidMethod(std::string_view method) {
    if (method.empty()) return false;
    for (char c : method)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int SchemeKind(std::string_view scheme) {
    static const std::pair<const char*, int> kinds[] = {
        {"http", INTERNET_SCHEME_HTTP}, {"https", INTERNET_SCHEME_HTTPS}, {"ftp", INTERNET_SCHEME_FTP},
        {"gopher", INTERNET_SCHEME_GOPHER}, {"file", INTERNET_SCHEME_FILE}, {"news", INTERNET_SCHEME_NEWS},
        {"mailto", INTERNET_SCHEME_MAILTO},
    };
    for (const auto& [name, kind] : kinds)
        if (IEquals(scheme, name)) return kind;
    return INTERNET_SCHEME_UNKNOWN;
}

int DefaultPort(int kind) {
    switch (kind) {
    case INTERNET_SCHEME_HTTP: return INTERNET_DEFAULT_HTTP_PORT;
    case INTERNET_SCHEME_HTTPS: return INTERNET_DEFAULT_HTTPS_PORT;
    case INTERNET_SCHEME_FTP: return INTERNET_DEFAULT_FTP_PORT;
    case INTERNET_SCHEME_GOPHER: return 70;
    default: return 0;
    }
}
} // namespace

std::string PercentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

std::string PercentEncodeUnsafe(std::string_view s, bool spacesOnly, bool percent) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        bool encode = c == ' ';
        if (!spacesOnly)
            encode = encode || c < 0x20 || c >= 0x7f || std::strchr("<>\"{}|\\^`", c) != nullptr || (percent && c == '%');
        if (c == 0) encode = true;
        if (encode) {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

bool SplitUrl(std::string_view url, UrlParts& p, std::uint32_t* error) {
    p = UrlParts{};
    auto fail = [&](std::uint32_t code) {
        if (error) *error = code;
        return false;
    };
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return fail(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    for (std::size_t i = 0; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return fail(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    }
    p.scheme = url.substr(0, colon);
    p.schemeKind = SchemeKind(p.scheme);
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") {
        // "mailto:x" and the like: everything is the path.
        if (p.schemeKind == INTERNET_SCHEME_HTTP || p.schemeKind == INTERNET_SCHEME_HTTPS)
            return fail(ERROR_INTERNET_INVALID_URL);
        p.path = rest;
        return true;
    }
    p.hasAuthority = true;
    rest.remove_prefix(2);
    std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    std::string_view tail = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        std::string_view userinfo = authority.substr(0, at);
        authority.remove_prefix(at + 1);
        std::size_t c = userinfo.find(':');
        p.user = userinfo.substr(0, c);
        if (c != std::string_view::npos) p.password = userinfo.substr(c + 1);
    }
    if (!authority.empty() && authority[0] == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return fail(ERROR_INTERNET_INVALID_URL);
        p.host = authority.substr(1, close - 1);
        authority.remove_prefix(close + 1);
        if (!authority.empty()) {
            if (authority[0] != ':') return fail(ERROR_INTERNET_INVALID_URL);
            p.portText = authority.substr(1);
        }
    } else {
        std::size_t c = authority.rfind(':');
        p.host = authority.substr(0, c);
        if (c != std::string_view::npos) p.portText = authority.substr(c + 1);
    }
    for (char c : p.host)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\\') return fail(ERROR_INTERNET_INVALID_URL);
    if ((p.schemeKind == INTERNET_SCHEME_HTTP || p.schemeKind == INTERNET_SCHEME_HTTPS) && p.host.empty())
        return fail(ERROR_INTERNET_INVALID_URL);
    p.port = DefaultPort(p.schemeKind);
    if (!p.portText.empty()) {
        if (p.portText.size() > 5) return fail(ERROR_INTERNET_INVALID_URL);
        int port = 0;
        for (char c : p.portText) {
            if (c < '0' || c > '9') return fail(ERROR_INTERNET_INVALID_URL);
            port = port * 10 + (c - '0');
        }
        if (port > 65535) return fail(ERROR_INTERNET_INVALID_URL);
        p.port = port;
    }
    std::size_t q = tail.find_first_of("?#");
    p.path = tail.substr(0, q);
    if (q != std::string_view::npos) p.extra = tail.substr(q);
    return true;
}

} // namespace inet::detail

using namespace inet::detail;

namespace {

// Fills one component: a buffer of the caller's (copy), or a pointer into the
// URL when the caller gave a length but no buffer; nothing when both are 0.
bool SetComponent(std::string_view url, std::string_view part, bool decode, LPSTR& ptr, DWORD& len,
                  bool& tooSmall) {
    if (!ptr && len == 0) return true;
    if (!ptr) {
        if (decode) return false;  // decoding needs a buffer
        ptr = const_cast<LPSTR>(part.empty() ? url.data() + url.size() : part.data());
        len = static_cast<DWORD>(part.size());
        return true;
    }
    std::string value = decode ? PercentDecode(part) : std::string(part);
    if (value.size() + 1 > len) {
        len = static_cast<DWORD>(value.size() + 1);
        tooSmall = true;
        return true;
    }
    std::memcpy(ptr, value.data(), value.size());
    ptr[value.size()] = 0;
    len = static_cast<DWORD>(value.size());
    return true;
}

} // namespace

BOOL InternetCrackUrlA(LPCSTR url, DWORD urlLength, DWORD flags, LPURL_COMPONENTSA c) {
    if (!url || !c || c->dwStructSize < sizeof(URL_COMPONENTSA)) return Fail(ERROR_INVALID_PARAMETER);
    std::string_view text(url, urlLength ? urlLength : std::strlen(url));
    UrlParts p;
    std::uint32_t error = 0;
    if (!SplitUrl(text, p, &error)) return Fail(error);
    const bool decode = (flags & (ICU_ESCAPE | ICU_DECODE)) != 0;
    // Without an extra-info component the path keeps the query. Decoding
    // touches the path only: a query keeps its escapes, so that an encoded
    // '&' or '=' in a value is not turned into a separator.
    const bool wantsExtra = c->lpszExtraInfo || c->dwExtraInfoLength;
    bool tooSmall = false;
    bool ok = SetComponent(text, p.scheme, false, c->lpszScheme, c->dwSchemeLength, tooSmall) &&
              SetComponent(text, p.host, false, c->lpszHostName, c->dwHostNameLength, tooSmall) &&
              SetComponent(text, p.user, decode, c->lpszUserName, c->dwUserNameLength, tooSmall) &&
              SetComponent(text, p.password, decode, c->lpszPassword, c->dwPasswordLength, tooSmall) &&
              SetComponent(text, p.extra, false, c->lpszExtraInfo, c->dwExtraInfoLength, tooSmall);
    if (ok && (c->lpszUrlPath || c->dwUrlPathLength)) {
        if (!wantsExtra && !p.extra.empty()) {
            if (!c->lpszUrlPath) {
                // A pointer into the text: path and query as written.
                std::string_view both(p.path.empty() ? p.extra.data() : p.path.data(), p.path.size() + p.extra.size());
                ok = SetComponent(text, both, false, c->lpszUrlPath, c->dwUrlPathLength, tooSmall);
            } else {
                std::string both = (decode ? PercentDecode(p.path) : std::string(p.path)) + std::string(p.extra);
                ok = SetComponent(text, both, false, c->lpszUrlPath, c->dwUrlPathLength, tooSmall);
            }
        } else {
            ok = SetComponent(text, p.path, decode, c->lpszUrlPath, c->dwUrlPathLength, tooSmall);
        }
    }
    if (!ok) return Fail(ERROR_INVALID_PARAMETER);
    if (tooSmall) return Fail(ERROR_INSUFFICIENT_BUFFER);
    c->nScheme = p.schemeKind;
    c->nPort = static_cast<INTERNET_PORT>(p.port);
    return TRUE;
}

namespace {

// Removes "." and ".." segments of a path that begins with '/'.
std::string RemoveDotSegments(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t i = 1;
    bool trailingSlash = false;
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        std::string_view seg = path.substr(i, j - i);
        trailingSlash = false;
        if (seg == ".") {
            trailingSlash = true;
        } else if (seg == "..") {
            if (!out.empty()) out.pop_back();
            trailingSlash = true;
        } else {
            out.push_back(seg);
        }
        i = j + 1;
    }
    std::string result;
    for (auto seg : out) {
        result += '/';
        result += seg;
    }
    if (trailingSlash || result.empty()) result += '/';
    return result;
}

} // namespace

BOOL InternetCanonicalizeUrlA(LPCSTR url, LPSTR buffer, LPDWORD bufferLength, DWORD flags) {
    if (!url || !bufferLength) return Fail(ERROR_INVALID_PARAMETER);
    std::string text(url);
    if (!(flags & ICU_BROWSER_MODE)) {
        while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
    }
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.erase(0, 1);
    if (flags & ICU_DECODE) text = PercentDecode(text);
    UrlParts p;
    std::uint32_t error = 0;
    if (!SplitUrl(text, p, &error)) return Fail(ERROR_INTERNET_INVALID_URL);

    const bool encode = !(flags & ICU_NO_ENCODE);
    const bool spacesOnly = (flags & ICU_ENCODE_SPACES_ONLY) != 0;
    const bool percent = (flags & ICU_ENCODE_PERCENT) != 0;
    auto enc = [&](std::string_view s) { return encode ? PercentEncodeUnsafe(s, spacesOnly, percent) : std::string(s); };

    std::string out = Lower(p.scheme) + ":";
    if (p.hasAuthority) {
        out += "//";
        // Everything between "//" and the path, as written.
        std::size_t start = p.scheme.size() + 3;
        std::size_t authEnd = text.find_first_of("/?#", start);
        if (authEnd == std::string::npos) authEnd = text.size();
        out += text.substr(start, authEnd - start);
        std::string path(p.path);
        const bool web = p.schemeKind == INTERNET_SCHEME_HTTP || p.schemeKind == INTERNET_SCHEME_HTTPS;
        if (web)
            for (char& ch : path)
                if (ch == '\\') ch = '/';
        if (path.empty()) path = "/";
        if (!(flags & ICU_NO_META) && path[0] == '/') path = RemoveDotSegments(path);
        out += enc(path);
    } else {
        out += enc(p.path);
    }
    if (!p.extra.empty()) out += (flags & ICU_BROWSER_MODE) ? std::string(p.extra) : enc(p.extra);

    DWORD need = static_cast<DWORD>(out.size() + 1);
    if (!buffer || *bufferLength < need) {
        *bufferLength = need;
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, out.c_str(), need);
    *bufferLength = need - 1;
    return TRUE;
}
