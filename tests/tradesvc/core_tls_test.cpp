// The transport over TLS against a loopback server whose certificate a test
// certificate authority made at run time: the exchange completes when the
// authority is given to the transport and the name matches, and is refused
// otherwise.
#include "core_env.h"
#include "inet/http.h"
#include "inet/wininet.h"
#include "tshld/razhttp.h"
#include "tshld/razstrings.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

// Builds a throwaway certificate authority and a localhost certificate signed by it, then runs a
// small TLS server on its own thread and points RAZHttpSender at it. The fixture makes fresh keys
// for each test and writes the authority's certificate to disk, and each test decides whether the
// client is told of that file. The server counts the requests it has read, so a test can check
// both what the client reports and whether any request got through.
struct KeyAndCert {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    ~KeyAndCert() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

// The issuer and subject go into the context because some values are computed from them: "hash"
// for the subject key identifier is taken from the public key of `cert`, so that key must already
// be set. A value that cannot be parsed gives null and fails the test.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    ASSERT_NE(ext, nullptr) << value;
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A P-256 key and a certificate for `commonName`, signed by `issuer` (self
// signed when null), valid from an hour ago for two days.
void MakeCert(KeyAndCert& out, const char* commonName, const KeyAndCert* issuer, const char* altNames, long serial) {
    out.key = EVP_EC_gen("P-256");
    ASSERT_NE(out.key, nullptr);
    out.cert = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(out.cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(out.cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(out.cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(out.cert), 2 * 86400);
    X509_set_pubkey(out.cert, out.key);
    X509_NAME* name = X509_get_subject_name(out.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // With no issuer the certificate names itself as signer, and `altNames` is never read, so the
    // authority can pass null for it.
    X509* signer = issuer ? issuer->cert : out.cert;
    X509_set_issuer_name(out.cert, X509_get_subject_name(signer));
    if (issuer) {
        AddExtension(out.cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(out.cert, signer, NID_subject_alt_name, altNames);
        AddExtension(out.cert, signer, NID_ext_key_usage, "serverAuth");
    } else {
        AddExtension(out.cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(out.cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExtension(out.cert, signer, NID_subject_key_identifier, "hash");
    }
    // Signing comes last because the signature covers the names, dates, key and extensions set
    // above.
    ASSERT_GT(X509_sign(out.cert, issuer ? issuer->key : out.key, EVP_sha256()), 0);
}

void WritePem(const std::filesystem::path& file, X509* cert) {
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    PEM_write_X509(f, cert);
    std::fclose(f);
}

// Answers every TLS connection with one fixed HTTP answer.
class TlsServer {
public:
    TlsServer(const KeyAndCert& server, std::string reply) : reply_(std::move(reply)) {
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, server.cert);
        SSL_CTX_use_PrivateKey(ctx_, server.key);
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        // The port is left at zero, so the system picks a free one; getsockname then reads it back
        // for the tests to put in their URLs.
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, once the context and the listening socket that Run uses are in place.
        thread_ = std::thread([this] { Run(); });
    }
    ~TlsServer() {
        // The thread must be joined before the socket and context go, since Run may still be using
        // both.
        stop_ = true;
        thread_.join();
        ::close(fd_);
        SSL_CTX_free(ctx_);
    }
    int port() const { return port_; }
    int served() const { return served_; }

private:
    void Run() {
        while (!stop_) {
            // Waits at most 50 ms at a time, so an idle server soon notices `stop_` instead of
            // blocking in accept.
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0)
                continue;
            // A client that connects and then stays silent holds up a read for three seconds at
            // most, which also bounds the wait in the destructor's join.
            timeval tv{3, 0};
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            SSL* ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, c);
            if (SSL_accept(ssl) == 1) {
                std::string in;
                char buf[4096];
                int n;
                // The headers may arrive in several pieces, so reading goes on until the blank
                // line or until the client stops sending.
                while (in.find("\r\n\r\n") == std::string::npos && (n = SSL_read(ssl, buf, sizeof buf)) > 0)
                    in.append(buf, static_cast<size_t>(n));
                size_t at = in.find("Content-Length: ");
                // Total bytes expected: headers, the four-byte blank line and the body.
                // "Content-Length: " is 16 characters long; if the blank line is found at 200 and
                // the length is 10, `need` is 214.
                size_t need = in.find("\r\n\r\n") + 4 + (at == std::string::npos ? 0 : std::stoul(in.substr(at + 16)));
                while (in.size() < need && (n = SSL_read(ssl, buf, sizeof buf)) > 0)
                    in.append(buf, static_cast<size_t>(n));
                // A client that finishes the handshake but sends nothing is neither counted nor
                // answered.
                if (!in.empty()) {
                    // counted before the answer leaves, so the client never sees it first
                    ++served_;
                    SSL_write(ssl, reply_.data(), static_cast<int>(reply_.size()));
                    SSL_shutdown(ssl);
                }
            }
            // SSL_set_fd leaves the socket with the caller, so it is closed separately.
            SSL_free(ssl);
            ::close(c);
        }
    }

    SSL_CTX* ctx_ = nullptr;
    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> served_{0};
    std::thread thread_;
};

const char kTlsXml[] = "<Result ServerTime='20260101 090000'><Data/></Result>";

class TlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server writes through OpenSSL's own socket calls: a client that
        // went away must not end the test program.
        std::signal(SIGPIPE, SIG_IGN);
        dir_ = std::filesystem::path(std::getenv("SORVIK_HOME")) / "tls";
        std::filesystem::create_directories(dir_);
        // An ASSERT inside a helper only returns from that helper; this wrapper makes SetUp stop
        // as well. The authority must come first because it signs the server certificate.
        ASSERT_NO_FATAL_FAILURE(MakeCert(ca_, "Sorvik Test CA", nullptr, nullptr, 1));
        ASSERT_NO_FATAL_FAILURE(MakeCert(server_, "localhost", &ca_, "DNS:localhost", 2));
        ASSERT_NO_FATAL_FAILURE(WritePem(dir_ / "ca.pem", ca_.cert));
    }
    // The CA file is set outside the fixture object, so it is reset here rather than left for the
    // next test.
    void TearDown() override { inet::SetExtraCaFile(""); }

    // Copies out message and answer whatever Send returns, so a refused exchange can be examined
    // too.
    static int Post(const std::string& url, CString& message, CString& answer) {
        RAZHttpSender sender(0, 0, "");
        RAZJob job;
        job.url = CString(url + "/ts/ePage.aspx");
        job.params = "u0=A1&p0=1";
        job.timeout = 10;
        job.allowEncrypt = 0;
        int ok = sender.Send(job);
        message = job.clientMessage;
        answer = job.answer;
        return ok;
    }

    std::filesystem::path dir_;
    KeyAndCert ca_;
    KeyAndCert server_;
};

} // namespace

TEST_F(TlsTest, ExchangeCompletesWithTheTestAuthority) {
    // `sizeof` counts the closing NUL, so one is taken off: 54 becomes a Content-Length of 53.
    TlsServer server(server_, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(sizeof kTlsXml - 1) + "\r\n\r\n" + kTlsXml);
    inet::SetExtraCaFile((dir_ / "ca.pem").string());
    CString message, answer;
    EXPECT_EQ(Post("https://localhost:" + std::to_string(server.port()), message, answer), 1) << message.str();
    EXPECT_EQ(answer, kTlsXml);
    EXPECT_EQ(server.served(), 1);
}

TEST_F(TlsTest, RefusesAWrongNameOrAnUnknownAuthority) {
    TlsServer server(server_, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(sizeof kTlsXml - 1) + "\r\n\r\n" + kTlsXml);
    struct Case {
        const char* host;
        bool withCa;
        DWORD error;
    } cases[] = {
        {"127.0.0.1", true, ERROR_INTERNET_SEC_CERT_CN_INVALID},  // the certificate names localhost only
        {"localhost", false, ERROR_INTERNET_INVALID_CA},
    };
    // Both cases use the same server, and the CA setting is replaced on every pass, so the second
    // does not inherit the first one's authority.
    for (const Case& c : cases) {
        inet::SetExtraCaFile(c.withCa ? (dir_ / "ca.pem").string() : std::string());
        CString message, answer;
        EXPECT_EQ(Post(std::string("https://") + c.host + ":" + std::to_string(server.port()), message, answer), 0);
        CString expected;
        expected.Format(RAZLoadString(IDS_TS_E001_NETWORK), static_cast<int>(c.error));
        EXPECT_EQ(message, expected) << c.host;
        EXPECT_TRUE(answer.IsEmpty());
    }
    // Zero shows that the client gave up before sending any request data, not merely that it
    // discarded the answer.
    EXPECT_EQ(server.served(), 0);
}
