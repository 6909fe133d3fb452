// Sealed web-login data: read back only with the session key and the login ID
// it was sealed for, and not after any change.
#include "crypt/websession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WebSession, OpensOnlyForItsKeyAndLogin) {
    std::string sealed;
    ASSERT_TRUE(crypto::SealWebSession("K3Y", "A123456789", "time=20261219090530&pwd=cHc=", sealed));
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix.
    EXPECT_EQ(sealed.rfind("W1", 0), 0u);
    EXPECT_EQ(sealed.find("pwd"), std::string::npos) << "nothing in the clear";
    std::string other;
    ASSERT_TRUE(crypto::SealWebSession("K3Y", "A123456789", "time=20261219090530&pwd=cHc=", other));
    EXPECT_NE(sealed, other) << "a fresh nonce each time";

    std::string altered = sealed;
    // Picks a digit that surely differs from the last one, so the text keeps its length and form
    // and only the tag is wrong.
    altered[altered.size() - 1] = altered.back() == '0' ? '1' : '0';
    struct Case {
        const char* what;
        const char* key;
        const char* login;
        std::string text;
        bool opens;
    };
    // Each row after the first departs from the good one in a single argument, so a refusal points
    // to that argument.
    const Case cases[] = {
        {"its key and login", "K3Y", "A123456789", sealed, true},
        {"another key", "K3Z", "A123456789", sealed, false},
        {"another login", "K3Y", "B123456789", sealed, false},
        {"an altered tag", "K3Y", "A123456789", altered, false},
        {"no key", "", "A123456789", sealed, false},
        {"not sealed data", "K3Y", "A123456789", "data", false},
        {"odd digits", "K3Y", "A123456789", sealed.substr(0, sealed.size() - 1), false},
    };
    for (const Case& c : cases) {
        // The old content shows that a refused call empties the output.
        std::string plain = "left over";
        EXPECT_EQ(crypto::OpenWebSession(c.key, c.login, c.text, plain), c.opens) << c.what;
        EXPECT_EQ(plain, c.opens ? "time=20261219090530&pwd=cHc=" : "") << c.what;
    }
    // The variable still holds the sealed text from above, so finding it empty afterwards proves
    // that the failed call cleared it.
    EXPECT_FALSE(crypto::SealWebSession("", "A123456789", "x", sealed)) << "no session key, nothing sealed";
    EXPECT_TRUE(sealed.empty());
}

} // namespace
