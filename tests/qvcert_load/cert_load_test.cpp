// The certificate component loads GnuTLS with its first certificate, not
// when the program starts.
#include "qvcert/certstore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// True when a mapping of the process is of a file whose name holds `name`.
bool Mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(CertLoadTest, GnutlsComesWithTheFirstCertificate) {
    ASSERT_FALSE(Mapped("libgnutls"));
    ASSERT_FALSE(Mapped("libp11-kit"));
    qvcert::CertInfo info;
    EXPECT_EQ(qvcert::CERT_BAD_FORMAT, qvcert::ReadCertificate("not a certificate", &info));
    EXPECT_EQ(qvcert::CERT_BAD_FORMAT,
              qvcert::ReadCertificate("-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n", &info));
    EXPECT_TRUE(Mapped("libgnutls"));
}
