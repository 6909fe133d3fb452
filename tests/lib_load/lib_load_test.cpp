// GnuTLS comes with the certificate component's first certificate and ALSA
// with the first sound, not when the program starts.
#include "qvcert/certstore.h"
#include "win32/sound.h"

#include <gtest/gtest.h>

#include "process_maps.h"

using sorvik_test::Mapped;

TEST(LibLoadTest, GnutlsComesWithTheFirstCertificate) {
    ASSERT_FALSE(Mapped("libgnutls"));
    ASSERT_FALSE(Mapped("libp11-kit"));
    qvcert::CertInfo info;
    EXPECT_EQ(qvcert::CERT_BAD_FORMAT, qvcert::ReadCertificate("not a certificate", &info));
    EXPECT_EQ(qvcert::CERT_BAD_FORMAT,
              qvcert::ReadCertificate("-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n", &info));
    EXPECT_TRUE(Mapped("libgnutls"));
}

TEST(LibLoadTest, AlsaComesWithTheFirstSound) {
    ASSERT_FALSE(Mapped("libasound"));
    // A wave without samples: nothing is heard where there is a device.
    static const unsigned char silence[] = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E',
                                            'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                            0x22, 0x56, 0, 0, 0x44, 0xac, 0, 0, 2, 0, 16, 0,
                                            'd', 'a', 't', 'a', 0, 0, 0, 0};
    SetLastError(0);
    if (!PlaySound(reinterpret_cast<const char*>(silence), nullptr, SND_MEMORY | SND_NODEFAULT))
        EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_READY), GetLastError());   // no device here
    EXPECT_TRUE(Mapped("libasound"));
}
