/*
 * Checks the URL and cookie calls of the WinINet-style API against literal expected results. The
 * URL splitting cases go through one helper that owns the buffers and returns copied strings,
 * while the canonicalizing and cookie cases call the API directly. Failures are judged by the
 * false return and, in most cases, by the error code read straight afterwards. The cookie case
 * depends on its order, because each read sees what the earlier calls stored.
 */
#include "inet/wininet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds copies of the results, so nothing points into the helper's local buffers once it returns.
// On failure only ok and error are meaningful; the rest keep their defaults.
struct Cracked {
    bool ok = false;
    DWORD error = 0;
    int scheme = 0;
    std::string host, path, extra, user, password;
    int port = 0;
};

// The default ICU_ESCAPE asks for percent escapes to be decoded while the parts are copied out.
Cracked Crack(const char* url, bool wantExtra = true, DWORD flags = ICU_ESCAPE) {
    char host[256], path[2048], extra[1024], user[64], password[64];
    URL_COMPONENTS c{};
    c.dwStructSize = sizeof c;
    c.lpszHostName = host;
    // Each length goes in as the buffer's capacity, so it has to be set together with its pointer.
    c.dwHostNameLength = sizeof host;
    c.lpszUrlPath = path;
    c.dwUrlPathLength = sizeof path;
    c.lpszUserName = user;
    c.dwUserNameLength = sizeof user;
    c.lpszPassword = password;
    c.dwPasswordLength = sizeof password;
    // When this is skipped, pointer and length both stay zero from the initializer, which requests
    // no separate extra part.
    if (wantExtra) {
        c.lpszExtraInfo = extra;
        c.dwExtraInfoLength = sizeof extra;
    }
    Cracked r;
    r.ok = InternetCrackUrl(url, 0, flags, &c);
    if (!r.ok) {
        // Read at once, before another API call can replace the last error.
        r.error = inet::LastError();
        return r;
    }
    r.scheme = c.nScheme;
    r.host = host;
    r.path = path;
    // Without wantExtra the extra array was never written, so it must not be read.
    r.extra = wantExtra ? extra : "";
    r.user = user;
    r.password = password;
    r.port = c.nPort;
    return r;
}

TEST(CrackUrl, Components) {
    struct Case { const char* url; int scheme; const char* host; int port; const char* path; const char* extra; };
    // Ports missing from the text come from the scheme: 80, 443 or 21. The IPv6 host loses its
    // brackets, the host keeps its letter case, and a missing path stays empty instead of becoming
    // "/".
    const Case cases[] = {
        {"http://broker.example.com/api/eOrder.aspx", INTERNET_SCHEME_HTTP, "broker.example.com", 80, "/api/eOrder.aspx", ""},
        {"https://10.1.2.3:8443/a/b?x=1&y=2#top", INTERNET_SCHEME_HTTPS, "10.1.2.3", 8443, "/a/b", "?x=1&y=2#top"},
        {"HTTPS://Host", INTERNET_SCHEME_HTTPS, "Host", 443, "", ""},
        {"ftp://files.example.com/pub/x.zip", INTERNET_SCHEME_FTP, "files.example.com", 21, "/pub/x.zip", ""},
        {"http://[::1]:8080/v6", INTERNET_SCHEME_HTTP, "::1", 8080, "/v6", ""},
        {"http://h/a%20b%26c", INTERNET_SCHEME_HTTP, "h", 80, "/a b&c", ""},
    };
    for (const auto& c : cases) {
        Cracked r = Crack(c.url);
        ASSERT_TRUE(r.ok) << c.url << " error " << r.error;
        EXPECT_EQ(r.scheme, c.scheme) << c.url;
        EXPECT_EQ(r.host, c.host) << c.url;
        EXPECT_EQ(r.port, c.port) << c.url;
        EXPECT_EQ(r.path, c.path) << c.url;
        EXPECT_EQ(r.extra, c.extra) << c.url;
    }
    // The @ inside the password is written as %40, so the only raw @ is the one that separates the
    // credentials from the host.
    Cracked r = Crack("http://joe:s%40cret@h:81/p");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.user, "joe");
    EXPECT_EQ(r.password, "s@cret");
    // Without an extra-info buffer the path keeps the query.
    r = Crack("http://h/page.aspx?a=1", false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.path, "/page.aspx?a=1");
    // Decoding leaves the query's escapes alone.
    r = Crack("http://h/my%20page.aspx?v=a%26b%3Dc", false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.path, "/my page.aspx?v=a%26b%3Dc");
    r = Crack("http://h/p?v=a%26b");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.extra, "?v=a%26b");
}

TEST(CrackUrl, Failures) {
    // Text with no recognizable scheme gets its own error. Once the scheme is known, an empty
    // host, a port above 65535, a non-digit in the port or a single slash makes the URL invalid.
    const std::pair<const char*, DWORD> cases[] = {
        {"no scheme here", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
        {"", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
        {"http://", ERROR_INTERNET_INVALID_URL},
        {"http://h:99999/", ERROR_INTERNET_INVALID_URL},
        {"http://h:8x/", ERROR_INTERNET_INVALID_URL},
        {"http:/h/", ERROR_INTERNET_INVALID_URL},
    };
    for (const auto& [url, error] : cases) {
        Cracked r = Crack(url);
        EXPECT_FALSE(r.ok) << url;
        EXPECT_EQ(r.error, error) << url;
    }
    // "longname" needs 8 characters plus the zero, which cannot fit in 4.
    char host[4];
    URL_COMPONENTS c{};
    c.dwStructSize = sizeof c;
    c.lpszHostName = host;
    c.dwHostNameLength = sizeof host;
    EXPECT_FALSE(InternetCrackUrl("http://longname/", 0, 0, &c));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // Pointers into the text when no buffer is given.
    const char* url = "http://host:81/p?q";
    URL_COMPONENTS p{};
    p.dwStructSize = sizeof p;
    // With a null pointer, a nonzero length merely requests the part; the call replaces the 1 with
    // the real length.
    p.dwHostNameLength = 1;
    p.dwUrlPathLength = 1;
    ASSERT_TRUE(InternetCrackUrl(url, 0, 0, &p));
    // The pointer leads into the middle of url, where no zero follows "host", so the string must
    // be built with the length.
    EXPECT_EQ(std::string(p.lpszHostName, p.dwHostNameLength), "host");
    EXPECT_EQ(std::string(p.lpszUrlPath, p.dwUrlPathLength), "/p?q");
}

TEST(CanonicalizeUrl, Modes) {
    struct Case { const char* in; DWORD flags; const char* out; };
    // Browser mode encodes the path but leaves the query and fragment alone, while flags of 0
    // encode the query too and drop the trailing space. ICU_DECODE alone shows no change because
    // the decoded space is encoded again; ICU_NO_ENCODE keeps it decoded. Surplus ".." segments
    // stop at the root.
    const Case cases[] = {
        {"http://host", ICU_BROWSER_MODE, "http://host/"},
        {"HTTP://Host/a/./b/../c", ICU_BROWSER_MODE, "http://Host/a/c"},
        {"http://h/a b/x?q r#f g", ICU_BROWSER_MODE, "http://h/a%20b/x?q r#f g"},
        {"http://h/a b?q r ", 0, "http://h/a%20b?q%20r"},
        {"http://h/a%20b", ICU_DECODE, "http://h/a%20b"},
        {"http://h/a%20b", ICU_DECODE | ICU_NO_ENCODE, "http://h/a b"},
        {"http://h/dir\\file.htm", ICU_BROWSER_MODE, "http://h/dir/file.htm"},
        {"http://h/\xe5\x8f\xb0", ICU_BROWSER_MODE, "http://h/%E5%8F%B0"},
        {"http://h/../../x", ICU_BROWSER_MODE, "http://h/x"},
    };
    for (const auto& c : cases) {
        char buffer[2048];
        // Goes in as capacity and comes back as the text length without the zero, so it is reset
        // for each call.
        DWORD len = sizeof buffer;
        ASSERT_TRUE(InternetCanonicalizeUrl(c.in, buffer, &len, c.flags)) << c.in;
        EXPECT_EQ(std::string(buffer), c.out) << c.in;
        EXPECT_EQ(len, std::string(c.out).size());
    }
    char small[8];
    DWORD len = sizeof small;
    EXPECT_FALSE(InternetCanonicalizeUrl("http://example.com/", small, &len, ICU_BROWSER_MODE));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(len, 20u);  // 19 characters and the zero
    // The failed call above left the required size here, which is larger than the buffer.
    len = sizeof small;
    EXPECT_FALSE(InternetCanonicalizeUrl("not a url", small, &len, ICU_BROWSER_MODE));
}

TEST(Cookies, SetAndGet) {
    // No path is given, yet the cookie is expected for another page under /app/, so it applies to
    // the directory of the setting page.
    ASSERT_TRUE(InternetSetCookie("http://www.example.com/app/page.aspx", "SorvikGroup", "A1"));
    // With a null name, the data carries the name, the value and the attributes together.
    ASSERT_TRUE(InternetSetCookie("http://www.example.com/", nullptr, "VD_COOKIE=key1; path=/"));
    ASSERT_TRUE(InternetSetCookie("http://www.example.com/", nullptr, "Wide=1; domain=.example.com; path=/"));
    ASSERT_TRUE(InternetSetCookie("http://www.example.com/", nullptr, "VD_COOKIE=key2; path=/"));  // replaces
    char buffer[256];
    DWORD len = sizeof buffer;
    ASSERT_TRUE(InternetGetCookie("http://www.example.com/app/other.aspx", nullptr, buffer, &len));
    // The exact match also fixes the order and shows that key2 replaced key1 without leaving a
    // duplicate.
    EXPECT_EQ(std::string(buffer), "SorvikGroup=A1; VD_COOKIE=key2; Wide=1");
    len = sizeof buffer;
    ASSERT_TRUE(InternetGetCookie("http://news.example.com/", nullptr, buffer, &len));
    EXPECT_EQ(std::string(buffer), "Wide=1");
    len = sizeof buffer;
    ASSERT_TRUE(InternetGetCookie("http://www.example.com/app/x", "VD_COOKIE", buffer, &len));
    EXPECT_EQ(std::string(buffer), "VD_COOKIE=key2");
    len = sizeof buffer;
    EXPECT_FALSE(InternetGetCookie("http://other.org/", nullptr, buffer, &len));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    // A domain that the address does not belong to is refused.
    EXPECT_FALSE(InternetSetCookie("http://www.example.com/", nullptr, "Evil=1; domain=other.org"));
    // A line break in the value would end the header line the cookie is sent in, so the call has
    // to reject it.
    EXPECT_FALSE(InternetSetCookie("http://www.example.com/", "Bad", "x\r\nInjected: 1"));
}

} // namespace
