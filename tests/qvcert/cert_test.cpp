// The certificate component against a certificate authority made here.
#include "qvcert/caplugin.h"
#include "qvcert/certstore.h"
#include "qvcert/importdlg.h"

#include "resources/strings.h"
#include "test_ca.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/afxdlgs.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>
#include <sys/stat.h>

using namespace qvcert;

namespace {

// Seconds in a day, so validity periods read as day counts: now + 30 * kDay is 30 days ahead.
constexpr std::time_t kDay = 86400;

// Each test has its own temporary home and its own certificate authority, so no certificate
// carries over from one test to another. The password prompt and the plug-in's store folder are
// set through free functions and outlive the object, which is why TearDown resets them.
class Cert : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        // Only names the folder; it is not created here.
        folder = home.str() + "/cert";
        // Read once per test, so all validity periods and checks in it are measured from the same
        // moment.
        now = std::time(nullptr);
    }
    void TearDown() override {
        // A prompt may hold references to a test's local variables, so it must not remain
        // installed after that test.
        SetPasswordPrompt(nullptr);
        SetCertStoreFolder("");
    }
    // A customer certificate imported into the store with `password`.
    CertInfo Imported(const std::string& cn, long serial, std::time_t from, std::time_t to,
                      const char* password = "Pw-1234") {
        // The authority gives out this key without a password, hence the null key password in the
        // import. The result is checked with EXPECT because ASSERT cannot be used in a function
        // that returns a value; after a failure the test goes on.
        testca::Issued issued = ca.Issue(cn, serial, from, to);
        CertInfo info;
        EXPECT_EQ(CCertStore(folder).Import(issued.certPem, issued.keyPem, nullptr, password, &info), CERT_OK);
        return info;
    }

    sorvik::test::TempHome home;
    testca::TestCA ca;
    std::string folder;
    std::time_t now = 0;
};

// Takes one certificate through import, lookup, signing and verification, then spoils one input at
// a time, so each refusal has a single cause.
TEST_F(Cert, ASignedTextPassesTheBrokersCheckAndTheKeyIsKeptEnciphered) {
    // The last argument protects the issued key. Import opens the key with that password and seals
    // it again under the customer's own, Pw-1234.
    testca::Issued issued = ca.Issue("A123456789", 0x1001, now - kDay, now + 365 * kDay, "from-the-ca");
    CCertStore store(folder);
    CertInfo info;
    ASSERT_EQ(store.Import(issued.certPem, issued.keyPem, "from-the-ca", "Pw-1234", &info), CERT_OK);
    // Serials are handled as hexadecimal text: 0x1001 becomes 1001, which is also the name of the
    // key file read below.
    EXPECT_EQ(info.serial, "1001");
    EXPECT_EQ(info.commonName, "A123456789");
    ASSERT_EQ(store.List().size(), 1u);
    // One lookup serves both names of a certificate, the common name and the serial. A null second
    // argument asks only whether it exists.
    EXPECT_EQ(store.Find("A123456789", nullptr), CERT_OK);
    EXPECT_EQ(store.Find("1001", nullptr), CERT_OK);

    std::string key;
    ASSERT_TRUE(win32::ReadWholeFile(folder + "/1001.key", key));
    EXPECT_NE(key.find("BEGIN ENCRYPTED PRIVATE KEY"), std::string::npos);
    EXPECT_EQ(key.find("Pw-1234"), std::string::npos);
    struct stat st{};
    ASSERT_EQ(::stat((folder + "/1001.key").c_str(), &st), 0);
    // The mask 077 covers the rights of group and others: mode 0600 leaves 0, while 0640 would
    // leave 040 and fail.
    EXPECT_EQ(st.st_mode & 077, 0u) << "the key file is the user's alone";

    const std::string order = "B|2330|2000|590.00|A1234567|20261217";
    SignedText signedText;
    ASSERT_EQ(store.Sign("A123456789", "Pw-1234", order, &signedText), CERT_OK);
    CertInfo signer;
    EXPECT_EQ(VerifySigned(ca.Pem(), order, signedText, now, &signer), CERT_OK);
    EXPECT_EQ(signer.commonName, "A123456789");
    // Only the quantity differs, 3000 for 2000, with the signature and certificate untouched.
    EXPECT_EQ(VerifySigned(ca.Pem(), "B|2330|3000|590.00|A1234567|20261217", signedText, now), CERT_BAD_SIGNATURE)
        << "a changed order text fails the check";
    // Text and signature are still good here; what fails is the trust, because this authority did
    // not issue the signer's certificate.
    testca::TestCA other("Another CA");
    EXPECT_EQ(VerifySigned(other.Pem(), order, signedText, now), CERT_UNTRUSTED);
    SignedText broken = signedText;
    // With no certificate there is nothing to check the signature against, and that is reported as
    // a format error, not as a bad signature.
    broken.certificate.clear();
    EXPECT_EQ(VerifySigned(ca.Pem(), order, broken, now), CERT_BAD_FORMAT);
}

TEST_F(Cert, PasswordAndExpiryErrorsAreWordedClearly) {
    Imported("B223456789", 0x2001, now - kDay, now + 30 * kDay);
    // Valid from 400 days ago to 10 days ago, so it is past its end whenever the test runs.
    Imported("C323456789", 0x2002, now - 400 * kDay, now - 10 * kDay);
    CCertStore store(folder);
    SignedText out;
    struct Case {
        const char* signer;
        const char* password;
        int result;
        const char* words;
    };
    // An empty password at signing counts as a wrong one, while Import has a separate code for it.
    // The expiry words end before the date, which is checked after the loop.
    const Case cases[] = {
        {"B223456789", "wrong", CERT_BAD_PASSWORD, "憑證密碼錯誤"},
        {"B223456789", "", CERT_BAD_PASSWORD, "憑證密碼錯誤"},
        {"C323456789", "Pw-1234", CERT_EXPIRED, "憑證已過期（到期日 "},
        {"Z999", "Pw-1234", CERT_NOT_FOUND, "找不到憑證"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so when Z999 is not found no end date is left over from the
        // certificate before it.
        CertInfo ci;
        store.Find(c.signer, &ci);
        int rc = store.Sign(c.signer, c.password, "text", &out);
        EXPECT_EQ(rc, c.result) << c.signer;
        EXPECT_NE(CertErrorText(rc, ci.notAfter).find(c.words), std::string::npos) << CertErrorText(rc, ci.notAfter);
    }
    // The end date in the words is the certificate's own.
    CertInfo expired;
    ASSERT_EQ(store.Find("C323456789", &expired), CERT_OK);
    std::tm tm{};
    // The date is worked out in local time, the form the message has to match. Years count from
    // 1900 and months from 0, so tm_year 126, tm_mon 2 and tm_mday 9 give 2026/03/09.
    localtime_r(&expired.notAfter, &tm);
    char date[40];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    EXPECT_NE(CertErrorText(CERT_EXPIRED, expired.notAfter).find(date), std::string::npos);
    // The broker refuses an expired signer too, even with a good signature.
    SignedText good;
    ASSERT_EQ(store.Sign("B223456789", "Pw-1234", "text", &good), CERT_OK);
    // The certificate ends at day 30 and the check is made as of day 31. The time is an argument,
    // so expiry is tested without waiting, and the signature itself was made while the certificate
    // was valid.
    EXPECT_EQ(VerifySigned(ca.Pem(), "text", good, now + 31 * kDay), CERT_EXPIRED);
}

// Runs the refusals first on an empty store, so one look at the list shows that none of them left
// anything behind.
TEST_F(Cert, ImportRefusesAForeignKeyAndAnEmptyPasswordAndThePasswordChanges) {
    testca::Issued a = ca.Issue("D1", 0x3001, now - kDay, now + kDay);
    testca::Issued b = ca.Issue("D2", 0x3002, now - kDay, now + kDay);
    testca::Issued sealed = ca.Issue("D3", 0x3003, now - kDay, now + kDay, "ca-pass");
    CCertStore store(folder);
    // The certificate of D1 with the key of D2: each is well formed, but they do not belong
    // together.
    EXPECT_EQ(store.Import(a.certPem, b.keyPem, nullptr, "Pw"), CERT_KEY_MISMATCH);
    EXPECT_EQ(store.Import(a.certPem, a.keyPem, nullptr, ""), CERT_NO_PASSWORD);
    EXPECT_EQ(store.Import(sealed.certPem, sealed.keyPem, "not-it", "Pw"), CERT_BAD_PASSWORD);
    EXPECT_EQ(store.Import("not a certificate", a.keyPem, nullptr, "Pw"), CERT_BAD_FORMAT);
    EXPECT_TRUE(store.List().empty()) << "nothing refused was kept";

    ASSERT_EQ(store.Import(a.certPem, a.keyPem, nullptr, "old-pw"), CERT_OK);
    EXPECT_EQ(store.ChangePassword("D1", "bad", "new-pw"), CERT_BAD_PASSWORD);
    // That the old password still works here shows that the refused change above altered nothing.
    ASSERT_EQ(store.ChangePassword("D1", "old-pw", "new-pw"), CERT_OK);
    EXPECT_EQ(store.CheckPassword("D1", "old-pw"), CERT_BAD_PASSWORD);
    EXPECT_EQ(store.CheckPassword("D1", "new-pw"), CERT_OK);
    EXPECT_TRUE(store.Remove("D1"));
    EXPECT_EQ(store.Find("D1", nullptr), CERT_NOT_FOUND);
}

// The three certificates stand for the three states of a known signer: far from its end, close to
// it and past it. E9 is never imported and stands for the unknown one.
TEST_F(Cert, ThePluginReportsStatesAndSignsWithThePromptedPassword) {
    Imported("E1", 0x4001, now - kDay, now + 200 * kDay);
    Imported("E2", 0x4002, now - kDay, now + 5 * kDay);
    Imported("E3", 0x4003, now - 100 * kDay, now - kDay);
    EXPECT_EQ(CreateCAPlugin("Other.Component"), nullptr);
    ICAPlugin* plugin = CreateCAPlugin("CGCAPIATL.CGCAPI");
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->Init("../../elsewhere"), 0) << "no store set: the broker's text names no folder";
    // The folder comes from the program and not from the text given to Init, so the same Init call
    // that failed above now succeeds.
    SetCertStoreFolder(folder);
    ASSERT_EQ(plugin->Init("../../elsewhere"), 1);

    struct Case {
        const char* signer;
        int state;
    };
    for (const Case& c : {Case{"E1", VT_CA_STATE_OK}, Case{"E2", VT_CA_STATE_NEAR_END},
                          Case{"E3", VT_CA_STATE_EXPIRED}, Case{"E9", VT_CA_STATE_NOT_FOUND}}) {
        VTP_CACOMMAND cmd{};
        cmd.command = VT_CA_CMD_STATE;
        std::strcpy(cmd.text1, c.signer);
        // The value field works both ways: 14 goes in as the number of days for the warning, and
        // the state comes back in the same place. E2 with 5 days left is near its end, E1 with 200
        // is not. A fresh command per case keeps the last answer from becoming the next input.
        cmd.value = 14;
        ASSERT_EQ(plugin->Execute(&cmd), 1);
        EXPECT_EQ(cmd.value, c.state) << c.signer;
    }
    VTP_CACOMMAND detail{};
    detail.command = VT_CA_CMD_DETAIL;
    std::strcpy(detail.text1, "E2");
    ASSERT_EQ(plugin->Execute(&detail), 1);
    EXPECT_EQ(detail.value, 1);
    EXPECT_STREQ(detail.text1, "E2");
    EXPECT_EQ(std::strlen(detail.text2), 10u) << detail.text2;

    // Counts the prompts and also picks the answer: the first is wrong, the later ones right. A
    // total of 2 after two signings shows that a wrong password is not asked for again within one
    // call.
    int asked = 0;
    SetPasswordPrompt([&asked](const CertInfo& cert, std::string* password) {
        ++asked;
        EXPECT_EQ(cert.commonName, "E1");
        *password = asked == 1 ? "wrong" : "Pw-1234";
        return true;
    });
    SignedText out;
    EXPECT_EQ(plugin->SignText("E1", "order text", &out), CERT_BAD_PASSWORD);
    EXPECT_NE(std::string(plugin->GetErrorText()).find("憑證密碼錯誤"), std::string::npos);
    ASSERT_EQ(plugin->SignText("E1", "order text", &out), CERT_OK);
    // A success clears the text left by the failure before it.
    EXPECT_STREQ(plugin->GetErrorText(), "");
    EXPECT_EQ(VerifySigned(ca.Pem(), "order text", out, now), CERT_OK);
    EXPECT_EQ(plugin->SignText("E3", "order text", &out), CERT_EXPIRED);
    EXPECT_EQ(asked, 2) << "an expired certificate asks for no password";
    // Returning false means that the user cancelled. The plug-in reports this with the same code
    // as a wrong password, so callers cannot tell the two apart by the code.
    SetPasswordPrompt([](const CertInfo&, std::string*) { return false; });
    EXPECT_EQ(plugin->SignText("E1", "order text", &out), CERT_BAD_PASSWORD) << "cancelled";
    plugin->Release();
}

// No prompt is installed here, so SignText has to open its own dialog, which the responder fills
// in and confirms.
TEST_F(Cert, ThePasswordDialogTakesThePasswordUnechoed) {
    Imported("F1", 0x5001, now - kDay, now + 90 * kDay);
    SetCertStoreFolder(folder);
    std::string who;
    LONG style = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        char buf[256] = {};
        ::GetDlgItemText(ev.hDlg, 2401, buf, sizeof buf);
        who = buf;
        // The style can only be read while the dialog is open, so it is kept for the check after
        // signing.
        style = ::GetWindowLong(::GetDlgItem(ev.hDlg, 2402), GWL_STYLE);
        ::SetDlgItemText(ev.hDlg, 2402, "Pw-1234");
        if (const char* dir = std::getenv("SORVIK_CERT_PICTURE"))
            win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/certpassword.png").c_str());
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    // Written in lower case here and in capitals in the test above: the component name is matched
    // without regard to case.
    ICAPlugin* plugin = CreateCAPlugin("cgcapiatl.cgcapi");
    ASSERT_NE(plugin, nullptr);
    ASSERT_EQ(plugin->Init(""), 1);
    SignedText out;
    EXPECT_EQ(plugin->SignText("F1", "text", &out), CERT_OK);
    // Removed before the test ends, because the responder refers to the local variables who and
    // style.
    win32ui::SetDialogResponder(nullptr);
    plugin->Release();
    EXPECT_NE(who.find("F1"), std::string::npos) << who;
    EXPECT_NE(style & ES_PASSWORD, 0);
    EXPECT_EQ(VerifySigned(ca.Pem(), "text", out, now), CERT_OK);
}

// The import dialog: files chosen through the file dialog, the key file's
// password and the certificate password typed twice; a mismatch or a wrong
// key password is worded and the dialog stays; nothing typed is kept.
TEST_F(Cert, TheImportDialogTakesACertificateFromTheCustomersFiles) {
    testca::Issued issued = ca.Issue("A223344556", 0x6001, now - kDay, now + 200 * kDay, "from-the-ca");
    const std::string certFile = home.str() + "/mine.crt", keyFile = home.str() + "/mine.key";
    std::ofstream(certFile) << issued.certPem;
    std::ofstream(keyFile) << issued.keyPem;
    std::vector<std::string> boxes;
    win32ui::SetMessageBoxResponder([&](const win32ui::MessageBoxEvent& e) {
        boxes.push_back(e.text);
        return IDOK;
    });
    // Handed out from the front, one per file dialog, so the certificate has to be browsed for
    // before the key. The responder takes the first entry without checking, so there may be no
    // more than two browses.
    std::vector<std::string> offered = {certFile, keyFile};
    win32ui::SetFileDialogResponder([&](win32ui::FileDialogEvent& e) {
        e.files = {offered.front()};
        offered.erase(offered.begin());
        return IDOK;
    });
    struct Try {
        const char* keyPwd;
        const char* pwd;
        const char* pwd2;
        const char* words;   // the message shown; null: imported
    };
    // The order matters: the first three are refused and leave the dialog open, and the last is
    // accepted and closes it.
    const Try tries[] = {
        {"from-the-ca", "New-pw-1", "New-pw-2", "兩次輸入的憑證密碼不相同"},
        {"not-the-ca", "New-pw-1", "New-pw-1", "憑證密碼錯誤"},
        {"from-the-ca", "", "", "不可空白"},
        {"from-the-ca", "New-pw-1", "New-pw-1", nullptr},
    };
    std::vector<std::string> pwdAfter;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        // The files are chosen once, before the tries. Only the passwords are typed again, so the
        // paths have to survive a refusal.
        win32ui::ClickDlgItem(ev.hDlg, IDC_CERTIMP_CERT_BROWSE);
        win32ui::ClickDlgItem(ev.hDlg, IDC_CERTIMP_KEY_BROWSE);
        if (const char* dir = std::getenv("SORVIK_CERT_PICTURE"))
            win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/certimport.png").c_str());
        for (const Try& t : tries) {
            // An accepted import closes the dialog; should that happen too early, the remaining
            // tries must not touch a window that is gone.
            if (!::IsWindow(ev.hDlg))
                break;
            ::SetDlgItemText(ev.hDlg, IDC_CERTIMP_KEY_PWD, t.keyPwd);
            ::SetDlgItemText(ev.hDlg, IDC_CERTIMP_PWD, t.pwd);
            ::SetDlgItemText(ev.hDlg, IDC_CERTIMP_PWD2, t.pwd2);
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
            // A dialog that is still there means the try was refused, which is the moment to see
            // what the password field holds.
            if (::IsWindow(ev.hDlg)) {
                char buf[64] = {};
                ::GetDlgItemText(ev.hDlg, IDC_CERTIMP_PWD, buf, sizeof buf);
                pwdAfter.push_back(buf);
            }
        }
    });
    CCertImportDlg dlg;
    dlg.SetStoreFolder(folder);
    EXPECT_EQ(qvDoModal(&dlg), IDOK);
    win32ui::SetDialogResponder(nullptr);
    win32ui::SetFileDialogResponder(nullptr);
    win32ui::SetMessageBoxResponder(nullptr);

    // Has to hold before the loop reads three entries. The loop stops at three because the fourth
    // try has null words and no message.
    ASSERT_EQ(boxes.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(boxes[i].find(tries[i].words), std::string::npos) << boxes[i];
    for (const std::string& left : pwdAfter)
        EXPECT_EQ(left, "") << "a refused try leaves no password in the fields";
    EXPECT_EQ(dlg.GetImported().serial, "6001");
    CCertStore store(folder);
    // Opening the stored key with the new password shows that it was sealed under the customer's
    // choice and not under the authority's.
    EXPECT_EQ(store.CheckPassword("6001", "New-pw-1"), CERT_OK);
    std::string key;
    ASSERT_TRUE(win32::ReadWholeFile(folder + "/6001.key", key));
    EXPECT_EQ(key.find("New-pw-1"), std::string::npos);
    EXPECT_TRUE(offered.empty()) << "both files came from the file dialog";
}

// A file that cannot be read is worded and nothing is imported.
TEST_F(Cert, TheImportDialogRefusesAFileItCannotRead) {
    std::vector<std::string> boxes;
    win32ui::SetMessageBoxResponder([&](const win32ui::MessageBoxEvent& e) {
        boxes.push_back(e.text);
        return IDOK;
    });
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        ::SetDlgItemText(ev.hDlg, IDC_CERTIMP_CERT, (home.str() + "/missing.crt").c_str());
        ::SetDlgItemText(ev.hDlg, IDC_CERTIMP_PWD, "New-pw-1");
        ::SetDlgItemText(ev.hDlg, IDC_CERTIMP_PWD2, "New-pw-1");
        // The refused import shows one box and leaves the dialog open, so the Cancel that follows
        // is what ends it. That is why qvDoModal returns IDCANCEL below.
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    CCertImportDlg dlg;
    dlg.SetStoreFolder(folder);
    EXPECT_EQ(qvDoModal(&dlg), IDCANCEL);
    win32ui::SetDialogResponder(nullptr);
    win32ui::SetMessageBoxResponder(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    // The message has to name the file, so that the customer knows which of the two could not be
    // read.
    EXPECT_NE(boxes[0].find("missing.crt"), std::string::npos) << boxes[0];
    EXPECT_TRUE(CCertStore(folder).List().empty());
}

} // namespace
