// The per-user settings store: values kept in the registry and read back,
// secrets never stored readable, and the rules of the stored forms.
#include "info/usersettings.h"
#include "qvs/qvsapi.h"
#include "test_home.h"
#include "win32/app.h"
#include "zirevu/qvcutil.h"
#include "zirevu/regconfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Keeps the values of these tests under a registry key of their own.
class SettingsApp : public CWinApp {
public:
    SettingsApp() : CWinApp("SorvikTest") { SetRegistryKey("Sorvik\\SettingsTest"); }
};

// GoogleTest builds a new fixture for each test, so each starts with a fresh home and nothing
// stored. The home is declared before the application and so outlives it.
class UserSettings : public ::testing::Test {
protected:
    sorvik::test::TempHome home;
    SettingsApp app;

    // Gives the text as it lies in the registry, still encoded. The result of the read is dropped,
    // so a caller learns nothing about whether the value exists.
    static CString Stored(const char* name) {
        CQvcRegMgr reg(KEY_READ);
        CString v;
        reg.GetProfileString("Settings", name, v);
        return v;
    }
    // Writes the text as it is. A test that wants a readable value has to encode it first, and one
    // that wants a broken value can pass anything.
    static void Store(const char* name, const char* text) {
        CQvcRegMgr reg(KEY_WRITE);
        reg.WriteProfileString("Settings", name, text);
    }
    // Every file under the home folder, as bytes.
    std::string AllBytes() const {
        std::string all;
        // Goes through the subfolders too, so a secret is found whichever file it ended up in.
        for (const auto& e : std::filesystem::recursive_directory_iterator(home.path())) {
            if (!e.is_regular_file())
                continue;
            // Binary mode keeps the bytes unchanged, so that the searches see what is really
            // stored.
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            all += ss.str();
        }
        return all;
    }
};

// One object saves and another loads, so each value checked at the end has come through the
// registry and not from memory.
TEST_F(UserSettings, RoundTripKeepsSecretsUnreadable) {
    // Long, distinct texts, so that a hit in the stored bytes cannot be chance.
    const char* kSecrets[] = {"Pw-Login-4417", "VDK-Key-9931", "Trade-Pw-2288", "FutOpt-Pw-7710", "Pro-Pw-5502",
                              "Proxy-Pw-6613"};
    {
        CUserSettings s;
        s.Name("alice");
        s.Password(kSecrets[0]);
        s.Key(kSecrets[1]);
        s.ExchID("1,2");
        s.UserIDFull("A123456789");
        s.SysMsgSeq = 42;
        s.AutoPro = 1;
        s.ShowPopup = 0;
        auto& t = s.TradeLogin();
        t.TradePID = "P1";
        t.TradePWD = kSecrets[2];
        t.TradeFutOptPass = kSecrets[3];
        t.TradeKeepFutOptPass = 1;
        t.TradeProPWD = kSecrets[4];
        t.TradeMethod = 2;
        CProxySettings p;
        p.AutoProxy = 0;
        p.ProxyIP = "10.0.0.8";
        p.ProxyPort = 3128;
        p.AuthPwd = kSecrets[5];
        // These two default to 1, so the test stores 0; a value that was not saved would show up
        // as 1.
        p.AutoRT = 0;
        p.NonAutoRTOption = 0;
        s.SetProxySettings(p);
        s.SetActReportWarn(7);
        // FALSE saves and TRUE loads. The one call also saves the trade login and the proxy
        // settings set above.
        s.LoadSave(FALSE);
    }
    std::string bytes = AllBytes();
    // Base64 would hide a secret from the first search although anyone can decode it, so its
    // encoded form is searched for as well.
    for (const char* secret : kSecrets) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
        EXPECT_EQ(bytes.find(CQvcUtil::Base64Enc(secret).GetString()), std::string::npos) << secret;
    }
    EXPECT_EQ(Stored("Name"), CQvcUtil::Base64Enc("alice")) << "plain texts are only encoded";

    CUserSettings r;
    r.LoadSave(TRUE);
    EXPECT_EQ(r.Name(), "alice");
    EXPECT_EQ(r.Password(), kSecrets[0]);
    EXPECT_EQ(r.Key(), kSecrets[1]);
    EXPECT_EQ(r.ExchID(), "1,2");
    EXPECT_EQ(r.UserIDFull(), "A123456789");
    EXPECT_EQ(r.SysMsgSeq, 42u);
    // Only SysMsgSeq was set before the save; loading gives both numbers the stored value.
    EXPECT_EQ(r.CurSysMsgSeq, 42u);
    EXPECT_EQ(r.AutoPro, 1);
    EXPECT_EQ(r.ShowPopup, 0);
    EXPECT_EQ(r.TradeLogin().TradePWD, kSecrets[2]);
    EXPECT_EQ(r.TradeLogin().TradeProPWD, kSecrets[4]);
    // Set through the trade login and read through the store's accessor, as both use one stored
    // value. The store's own copy was empty at the save and must not have wiped it.
    EXPECT_EQ(r.TradeFutOptPass(), kSecrets[3]) << "the store's own copy of the shared value";
    EXPECT_EQ(r.TradeLogin().TradeMethod, 2);
    CProxySettings p;
    r.GetProxySettings(p);
    EXPECT_EQ(p.AutoProxy, 0);
    EXPECT_EQ(p.ProxyIP, "10.0.0.8");
    EXPECT_EQ(p.ProxyPort, 3128);
    EXPECT_EQ(p.AuthPwd, kSecrets[5]);
    EXPECT_EQ(p.AutoRT, 0);
    EXPECT_EQ(p.NonAutoRTOption, 0);
    // Never set directly in this test; it reads 1 here with AutoRT and NonAutoRTOption both loaded
    // as 0.
    EXPECT_EQ(r.GetNoRealtime(), 1);
    EXPECT_EQ(r.GetActReportWarn(), 7);
}

// Loads with nothing stored, which fixes what a first start sees. Changing a default in the code
// has to be matched here.
TEST_F(UserSettings, EmptyRegistryGivesTheDefaults) {
    CUserSettings s;
    s.LoadSave(TRUE);
    EXPECT_EQ(s.Name(), "");
    EXPECT_EQ(s.DefExch(), "1,2,3,4,5,6,7,8,9") << "the quote service's default exchanges";
    EXPECT_EQ(s.ShowPopup, 1);
    EXPECT_EQ(s.AutoPro, 0);
    EXPECT_EQ(s.GetActReportAuto(), 10);
    EXPECT_EQ(s.GetActReportWarn(), 3);
    EXPECT_EQ(s.GetActReportLight(), 1);
    EXPECT_EQ(s.GetActReportSound(), 1);
    EXPECT_EQ(s.GetActReportAutoClose(), 0);
    CProxySettings p;
    s.GetProxySettings(p);
    EXPECT_EQ(p.AutoRT, 1);
    EXPECT_EQ(p.NonAutoRTOption, 1);
    // An argument of -1 asks for the flag without setting it.
    EXPECT_EQ(s.MessageFlag("never", -1), 0);
}

// One text stored under one of the two names, and what both fields hold after loading. The field
// that is not stored keeps its default of 1.
struct StoredInt {
    const char* name;
    const char* text;  // the stored text before encoding
    int autoRT;
    int option;
};

class ProxyForms : public UserSettings, public ::testing::WithParamInterface<StoredInt> {};

TEST_P(ProxyForms, StoredTextGivesTheValue) {
    const auto& tc = GetParam();
    // Encoded the way the store does it, so that the rule under test is the reading of the number
    // and not the decoding.
    Store(tc.name, CQvcUtil::Base64Enc(tc.text));
    CProxySettings p;
    p.LoadSave(TRUE);
    EXPECT_EQ(p.AutoRT, tc.autoRT);
    EXPECT_EQ(p.NonAutoRTOption, tc.option);
}

// The two fields read text by different rules. AutoRT turns 0 for exactly "0", so "00" and "abc"
// leave it at 1. NonAutoRTOption is 1 for "1", while "2" gives 0 just as "0" does.
INSTANTIATE_TEST_SUITE_P(Cases, ProxyForms,
                         ::testing::Values(StoredInt{"AutoRT", "0", 0, 1}, StoredInt{"AutoRT", "00", 1, 1},
                                           StoredInt{"AutoRT", "abc", 1, 1}, StoredInt{"AutoRT", "1", 1, 1},
                                           StoredInt{"NonAutoRTOption", "2", 1, 0},
                                           StoredInt{"NonAutoRTOption", "0", 1, 0},
                                           StoredInt{"NonAutoRTOption", "1", 1, 1}));

// A save skips values that are empty in memory, so an object that was never filled cannot wipe
// what another has stored.
TEST_F(UserSettings, EmptyValuesNeverEraseStoredOnes) {
    CUserSettings s;
    s.Name("bob");
    s.ExchID("5");
    s.LoadSave(FALSE);
    CUserSettings empty;
    empty.LoadSave(FALSE);
    EXPECT_EQ(Stored("Name"), CQvcUtil::Base64Enc("bob"));
    EXPECT_EQ(Stored("ExchID"), CQvcUtil::Base64Enc("5"));
    CUserSettings back;
    back.Name("");  // an empty argument changes nothing
    back.LoadSave(TRUE);
    EXPECT_EQ(back.Name(), "bob");
}

// With TradeRemAcc at 0 the save empties the stored account values although they are filled in
// memory. The trade password and the branch are still written.
TEST_F(UserSettings, AccountNotRememberedKeepsOnlyPasswordAndBranch) {
    CTradeLoginSettings t;
    t.TradeRemAcc = 0;
    t.TradePID = "P1";
    t.TradeIVACNO = "IV";
    t.TradeFOID = "FO";
    t.TradeGenID = "GE";
    t.TradePWD = "tp";
    t.TradeBID = "B9";
    t.TradeFutOptPass = "fo";
    t.LoadSave(FALSE);
    // Looks at the registry directly, since a loaded object could not show whether the empty value
    // came from there or from a default.
    for (const char* emptied : {"TradePID", "TradeIVACNO", "TradeFOID", "TradeGenID", "TradeFutOptPass"})
        EXPECT_EQ(Stored(emptied), "") << emptied;
    CTradeLoginSettings back;
    back.LoadSave(TRUE);
    EXPECT_EQ(back.TradePWD, "tp");
    EXPECT_EQ(back.TradeBID, "B9");
    EXPECT_EQ(back.TradePID, "");
    // The choice itself is saved too, so the next load knows the account is not to be remembered.
    EXPECT_EQ(back.TradeRemAcc, 0);
}

// Without the keep-password flag the trade passwords (the ID kind's and the
// professional one) are not stored, and those stored before are erased; the
// IDs stay.
TEST_F(UserSettings, TradePasswordsNotKeptAreNotStored) {
    // TradeKeepPass is left at its default, which keeps the passwords, as the two asserts below
    // confirm.
    CTradeLoginSettings kept;
    kept.TradePID = "A123456789";
    kept.TradePWD = "Trade-Pw-6620";
    kept.TradeProID = "P7781";
    kept.TradeProPWD = "Pro-Pw-4410";
    kept.LoadSave(FALSE);
    // Makes sure there is something to erase; without it the empty values further down would prove
    // nothing.
    ASSERT_FALSE(Stored("TradePWD").IsEmpty());
    ASSERT_FALSE(Stored("TradeProPWD").IsEmpty());
    // The copy still holds both passwords, so it is the flag and not an empty field that makes the
    // save erase them.
    CTradeLoginSettings notKept = kept;
    notKept.TradeKeepPass = 0;
    notKept.LoadSave(FALSE);
    EXPECT_EQ(Stored("TradePWD"), "");
    EXPECT_EQ(Stored("TradeProPWD"), "");
    CTradeLoginSettings back;
    back.LoadSave(TRUE);
    EXPECT_EQ(back.TradePWD, "");
    EXPECT_EQ(back.TradeProPWD, "");
    EXPECT_EQ(back.TradePID, "A123456789");
    EXPECT_EQ(back.TradeProID, "P7781");
    EXPECT_EQ(back.TradeKeepPass, 0);
}

// The futures and options password is stored only while its keep box is
// ticked; unticked, both records that write it erase the stored value.
TEST_F(UserSettings, TheFutOptPasswordIsStoredOnlyWhenKept) {
    // Ticked first and unticked second, on the same registry, so the second round finds the stored
    // password of the first and has to erase it.
    for (int keep : {1, 0}) {
        CUserSettings s;
        s.TradeLogin().TradeRemAcc = 1;
        s.TradeLogin().TradeKeepFutOptPass = keep;
        s.TradeLogin().TradeFutOptPass = "FO-Pw-3302";
        s.TradeFutOptPass("FO-Pw-3302");
        // Both records hold the password and write the same stored value, one after the other.
        // With the box unticked, the second save must not put back what the first one erased.
        s.TradeLogin().LoadSave(FALSE);
        s.LoadSave(FALSE);
        EXPECT_EQ(Stored("TradeFutOptPass").IsEmpty(), keep == 0) << "keep " << keep;
        CUserSettings back;
        back.LoadSave(TRUE);
        back.TradeLogin().LoadSave(TRUE);
        EXPECT_EQ(back.TradeFutOptPass(), keep ? CString("FO-Pw-3302") : CString()) << "keep " << keep;
        EXPECT_EQ(back.TradeLogin().TradeFutOptPass, keep ? CString("FO-Pw-3302") : CString()) << "keep " << keep;
    }
}

// A value that was never stored must load as 0, and a stored 1 must come back, so the choice takes
// effect only after it has been made.
TEST_F(UserSettings, TheFurtherUIDsChoiceIsKeptAndStartsOff) {
    CTradeLoginSettings fresh;
    fresh.LoadSave(TRUE);
    EXPECT_EQ(fresh.TradeLoginOtherUIDs, 0) << "off until the customer asks";
    CTradeLoginSettings t;
    t.TradeLoginOtherUIDs = 1;
    t.LoadSave(FALSE);
    CTradeLoginSettings back;
    back.LoadSave(TRUE);
    EXPECT_EQ(back.TradeLoginOtherUIDs, 1);
}

TEST_F(UserSettings, UnreadableValuesCountAsAbsent) {
    // Cannot be decoded at all, so the name set in memory stays.
    Store("Name", "***not base64***");
    // Decodes well, but the content is not in the protected form, so the login password stays
    // empty. The trade login is more lenient and still reads plain Base64, as the next test shows.
    Store("Password", CQvcUtil::Base64Enc("stored without protection"));
    CUserSettings s;
    s.Name("kept");
    s.LoadSave(TRUE);
    EXPECT_EQ(s.Name(), "kept");
    EXPECT_EQ(s.Password(), "");
}

// The trade login's kept IDs and passwords are stored protected, never as
// their text nor its Base64; the values an earlier version kept as plain
// Base64 are still read, and the next save protects them. A protected value
// that was altered counts as absent.
TEST_F(UserSettings, KeptTradeLoginValuesAreProtectedAndOlderPlainOnesStillRead) {
    // Ties each stored name to its member, so the same loops can fill, search and compare all nine
    // values. A new protected value needs just a row here.
    const struct {
        const char* name;
        CString CTradeLoginSettings::*member;
        const char* value;
    } kept[] = {
        {"TradePID", &CTradeLoginSettings::TradePID, "A123456789"},
        {"TradeIVACNO", &CTradeLoginSettings::TradeIVACNO, "9800-5512"},
        {"TradeFOID", &CTradeLoginSettings::TradeFOID, "F225577"},
        {"TradeGenID", &CTradeLoginSettings::TradeGenID, "G8812"},
        {"TradePWD", &CTradeLoginSettings::TradePWD, "Trade-Pw-1043"},
        {"TradeBID", &CTradeLoginSettings::TradeBID, "B5901"},
        {"TradeFutOptPass", &CTradeLoginSettings::TradeFutOptPass, "FutOpt-Pw-3321"},
        {"TradeProID", &CTradeLoginSettings::TradeProID, "P7781"},
        {"TradeProPWD", &CTradeLoginSettings::TradeProPWD, "Pro-Pw-9917"},
    };
    {
        CTradeLoginSettings t;
        for (const auto& k : kept) t.*k.member = k.value;
        // Without this flag the futures and options password would not be stored. The flags for
        // the account and the trade passwords already keep theirs by default.
        t.TradeKeepFutOptPass = 1;
        t.LoadSave(FALSE);
    }
    const std::string bytes = AllBytes();
    for (const auto& k : kept) {
        EXPECT_EQ(bytes.find(k.value), std::string::npos) << k.name;
        EXPECT_EQ(bytes.find(CQvcUtil::Base64Enc(k.value).GetString()), std::string::npos) << k.name;
        // A value that was not stored at all would pass the two searches above, so its presence is
        // checked as well.
        EXPECT_FALSE(Stored(k.name).IsEmpty()) << k.name;
    }
    CTradeLoginSettings back;
    back.LoadSave(TRUE);
    for (const auto& k : kept) EXPECT_EQ(back.*k.member, k.value) << k.name;

    // The older plain form.
    for (const auto& k : kept) Store(k.name, CQvcUtil::Base64Enc(k.value));
    CTradeLoginSettings older;
    older.LoadSave(TRUE);
    for (const auto& k : kept) EXPECT_EQ(older.*k.member, k.value) << k.name;
    // Saves the values just read from their plain form, without changing any, and that alone has
    // to replace the plain form.
    older.LoadSave(FALSE);
    for (const auto& k : kept) EXPECT_NE(Stored(k.name), CQvcUtil::Base64Enc(k.value)) << k.name << " protected again";

    // A protected value altered in the registry is not taken.
    CString raw;
    // The protected bytes are stored as Base64, so the test decodes them, changes one byte and
    // encodes them again.
    ASSERT_TRUE(CQvcUtil::Base64Dec(Stored("TradePWD"), raw));
    // XOR with a value other than zero changes the last byte whatever it was; 0x10, for example,
    // becomes 0x4A. The text stays valid Base64, so it is the check of the protected content that
    // has to refuse it.
    raw.SetAt(raw.GetLength() - 1, static_cast<char>(raw[raw.GetLength() - 1] ^ 0x5A));
    Store("TradePWD", CQvcUtil::Base64Enc(raw));
    CTradeLoginSettings altered;
    altered.LoadSave(TRUE);
    EXPECT_EQ(altered.TradePWD, "");
    // One damaged value does not affect the others.
    EXPECT_EQ(altered.TradePID, "A123456789");
}

// An automatic user named in the registry takes the place of a stored login, with the password set
// for the whole class.
TEST_F(UserSettings, AutomaticUserTakesTheInstallationPassword) {
    {
        CQvcRegMgr reg(KEY_WRITE);
        // The spaces around the name are there to be trimmed by the load.
        reg.WriteProfileString("Qvs", "UserAuto", "  kiosk  ");
        reg.WriteProfileDword("Settings", "AutoPro", 1);
    }
    CUserSettings::SetAutoUserPassword("135");
    CUserSettings s;
    s.LoadSave(TRUE);
    // The password is static and would carry over into later tests, so it is reset as soon as the
    // load has taken it into the object.
    CUserSettings::SetAutoUserPassword("");
    EXPECT_EQ(s.Name(), "kiosk");
    EXPECT_EQ(s.Password(), "135");
    // The stored value is 1; an automatic user raises it to 2 in memory.
    EXPECT_EQ(s.AutoPro, 2);
    s.LoadSave(FALSE);
    CQvcRegMgr reg(KEY_READ);
    // Starts at a number the save does not write here, so a read that leaves it alone is noticed.
    DWORD v = 9;
    ASSERT_TRUE(reg.GetProfileDword("Settings", "AutoPro", &v));
    EXPECT_EQ(v, 0u) << "an automatic user is not remembered";
}

TEST_F(UserSettings, ReadMessagesFlagsAndForcedLogout) {
    CUserSettings s;
    // Empty parts are dropped, so "a;;b;" gives just a and b, and loading replaces what the list
    // held before.
    Store("RTMsgReaded", "a;;b;");
    std::vector<CString> list{"old"};
    s.LoadSaveReadMessages(list, TRUE);
    EXPECT_EQ(list, (std::vector<CString>{"a", "b"}));
    list.push_back("c");
    s.LoadSaveReadMessages(list, FALSE);
    // The separator goes between the entries, with none after the last one.
    EXPECT_EQ(Stored("RTMsgReaded"), "a;b;c");
    EXPECT_EQ(s.MessageFlag("77", 3), 3);
    EXPECT_EQ(s.MessageFlag("77", -1), 3);
    // An empty argument asks for the current value, any other sets it and gives it back.
    EXPECT_EQ(s.ForceLogout(""), "");
    EXPECT_EQ(s.ForceLogout("20240605"), "20240605");
    EXPECT_EQ(s.ForceLogout(""), "20240605");
}

// A login answer's values go in through the accessors: empty fields keep
// what is there; the sequence text sets both sequence numbers unless it is
// -1 or no number; the extra values are replaced, empty pairs left out.
TEST_F(UserSettings, ALoginRecordFillsTheValuesItCarries) {
    CUserSettings s;
    // The record below leaves this field and DefExchPush empty, so the old texts have to survive.
    s.NewsID("N-old");
    s.DefExchPush("P-old");
    s.SysMsgSeq = 7;
    s.CurSysMsgSeq = 7;
    // The extra values follow another rule: the whole set is replaced, so this pair must be gone
    // afterwards.
    s.SetExtraValues({{"Old", "1"}});
    CUserLoginRecord r;
    r.ExchID = "1,2,3";
    r.AppID = "SORVIK";
    r.LastAuthTime = "20240605093000";
    r.Key = "VDK-1";
    r.DefExch = "TW";
    r.SysMsgSeq = "42";
    r.UserIDFull = "A123456789";
    r.LoginValue13 = "v13";
    r.RightsExpiry = "20241231-235959";
    // Only the first pair is complete. The second has no value and the third no name, so both are
    // left out.
    r.Extra = {{"RTVer", "2"}, {"Empty", ""}, {"", "x"}};
    s.FromLoginRecord(r);
    EXPECT_EQ(s.ExchID(), "1,2,3");
    EXPECT_EQ(s.NewsID(), "N-old");
    EXPECT_EQ(s.AppID(), "SORVIK");
    EXPECT_EQ(s.LastAuthTime(), "20240605093000");
    EXPECT_EQ(s.Key(), "VDK-1");
    EXPECT_EQ(s.DefExch(), "TW");
    EXPECT_EQ(s.DefExchPush(), "P-old");
    EXPECT_EQ(s.UserIDFull(), "A123456789");
    EXPECT_EQ(s.LoginValue13(), "v13");
    EXPECT_EQ(s.RightsExpiry(), "20241231-235959");
    EXPECT_EQ(s.SysMsgSeq, 42u);
    EXPECT_EQ(s.CurSysMsgSeq, 42u);
    std::map<CString, CString> extra;
    s.GetExtraValues(&extra);
    EXPECT_EQ(extra, (std::map<CString, CString>{{"RTVer", "2"}}));
    // The last text is the unsigned 32-bit form of -1 and counts as -1. The other fields of these
    // records are empty, so nothing else may change either.
    for (const char* seq : {"-1", "", "abc", "4294967295"}) {
        CUserLoginRecord keep;
        keep.SysMsgSeq = seq;
        s.FromLoginRecord(keep);
        EXPECT_EQ(s.SysMsgSeq, 42u) << seq;
        EXPECT_EQ(s.CurSysMsgSeq, 42u) << seq;
        EXPECT_EQ(s.ExchID(), "1,2,3") << seq;
    }
}

TEST_F(UserSettings, AMessageFlagNeverWrittenReadsZero) {
    CUserSettings s;
    // Asked of an object that has not loaded anything, where the answer must be the same 0 as
    // after a load.
    EXPECT_EQ(s.MessageFlag("never-written", -1), 0);
}

// A new session (login or logout) brings login items of its own; the
// fill-report options and the automatic trade the program put there stay,
// and what it saves is what the user chose.
TEST_F(UserSettings, OwnOptionsOutliveANewSession) {
    // Loads first, so that the three options set below replace the defaults.
    CUserSettings s;
    s.LoadSave(TRUE);
    s.SetActReportAuto(6);
    s.SetActReportSound(0);
    s.SetAutoTrade(1);
    QVSFiniData();  // what a login or logout does to the items
    EXPECT_EQ(s.GetActReportAuto(), 6);
    EXPECT_EQ(s.GetActReportSound(), 0);
    EXPECT_EQ(s.GetAutoTrade(), 1);
    char buf[32] = {};
    // Item 19 is read straight from the session and holds the 6 given to SetActReportAuto, as
    // text.
    ASSERT_TRUE(QVSGetLoginInfo(19, buf, sizeof buf)) << "put back into the session";
    EXPECT_STREQ(buf, "6");
    // Emptied once more right before the save, so what is written cannot depend on the session
    // still holding the options.
    QVSFiniData();
    s.LoadSave(FALSE);
    CQvcRegMgr reg(KEY_READ);
    // Neither expected result is 99, so a value left untouched by the read would fail the checks.
    DWORD v = 99;
    ASSERT_TRUE(reg.GetProfileDword("Settings", "ActReportAuto", &v));
    EXPECT_EQ(v, 6u);
    ASSERT_TRUE(reg.GetProfileDword("Settings", "ActReportSound", &v));
    EXPECT_EQ(v, 0u);
}

// The login password is kept only while the login remembers it: a save
// without that choice erases the one kept before.
TEST_F(UserSettings, TheLoginPasswordIsKeptOnlyWhenRemembered) {
    {
        CUserSettings s;
        s.Name("alice");
        s.Password("Pw-Login-4417");
        // This is the choice to remember the login; without it the save would not keep the
        // password.
        s.AutoPro = 1;
        s.LoadSave(FALSE);
    }
    CUserSettings r;
    r.LoadSave(TRUE);
    EXPECT_EQ(r.Password(), "Pw-Login-4417");
    // The object still holds the loaded password, so the erasing comes from the choice and not
    // from an empty field, which a save would have skipped.
    r.AutoPro = 0;
    r.LoadSave(FALSE);
    CUserSettings again;
    again.LoadSave(TRUE);
    EXPECT_EQ(again.Password(), "");
    // Forgetting the password leaves the user name stored.
    EXPECT_EQ(again.Name(), "alice");
    EXPECT_EQ(again.AutoPro, 0);
}

} // namespace
