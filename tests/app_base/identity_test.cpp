// Region, identity, application values and the user's values and rights.
#include "app_fixture.h"

#include "common/base/appservices.h"
#include "common/managers/managerregistry.h"
#include "common/base/qvcpathmgr.h"
#include "resources/strings.h"

using namespace apptest;

namespace {

struct RegionCase {
    int lang;
    const char* region;
    sorvik::res::Edition edition;
    const char* declaration;
};

const RegionCase kRegions[] = {
    {1, "TW", sorvik::res::Edition::Traditional, "<?xml version='1.0' encoding='big5' ?>\n"},
    {2, "CN", sorvik::res::Edition::Simplified, "<?xml version='1.0' encoding='gb2312' ?>\n"},
};

class RegionTest : public AppTest, public ::testing::WithParamInterface<RegionCase> {};

} // namespace

TEST_P(RegionTest, LangChoosesTheEditionAndTheIdentity) {
    const RegionCase& c = GetParam();
    app_->SelectResourceModule(c.lang);
    EXPECT_EQ(std::string(app_->GetRegion()), c.region);
    EXPECT_EQ(sorvik::res::CurrentEdition(), c.edition);
    EXPECT_EQ(std::string(app_->GetRegionText()), c.declaration);
    ASSERT_TRUE(app_->ReadVersionInfo(""));
    const CAppIdentity& id = app_->GetIdentity();
    std::string lang43800;
    sorvik::res::FindString(c.edition, 43800, lang43800);
    EXPECT_EQ(std::string(id.strLangName), lang43800);
    EXPECT_EQ(std::string(id.strCompanyKey), "Sorvik");
    EXPECT_EQ(std::string(id.strProductKey), "SorvikHLD");
    EXPECT_EQ(std::string(id.strAppId), "SORVIKHLD");
    EXPECT_EQ(std::string(GetQvAppId()), "SORVIKHLD");
    EXPECT_EQ(std::string(GetFrameMgrClassName()), "SORVIKFrameMgrSORVIKHLD");
    EXPECT_EQ(std::string(id.strConfigFile), "qv.ini");
    EXPECT_FALSE(app_->UsesTradeLogin());
    EXPECT_EQ(std::string(app_->GetAppValue("APPID")), "SORVIKHLD");
    EXPECT_EQ(std::string(app_->GetAppValue("APPLANG")), lang43800);
    app_->SelectResourceModule(1);
}

INSTANTIATE_TEST_SUITE_P(Editions, RegionTest, ::testing::ValuesIn(kRegions),
                         [](const auto& info) { return std::string(info.param.region); });

TEST_F(AppTest, ThePartsReachTheApplicationObjectAndTheIdentityTheyShare) {
    IAppServices* services = GetAppServices();
    ASSERT_EQ(services, static_cast<IAppServices*>(app_));
    std::string id = UniqueAppId("AS");
    ASSERT_TRUE(app_->ReadVersionInfo(WriteVersionFile(id, "3.1.0.2", "Lx", "TRADE").c_str()));
    EXPECT_EQ(std::string(services->GetIdentity().strAppId), id);
    EXPECT_EQ(std::string(GetQvAppId()), id);
    EXPECT_TRUE(UsesTradeLogin());
    ASSERT_TRUE(app_->ReadVersionInfo(""));
    EXPECT_FALSE(UsesTradeLogin());
}

TEST_F(AppTest, OtherLangKeepsTheProgramsOwnRegion) {
    app_->SelectResourceModule(7);
    std::string own;
    sorvik::res::FindString(sorvik::res::SystemEdition(), 60108, own);
    EXPECT_EQ(std::string(app_->GetRegion()), own);
    app_->SelectResourceModule(1);
}

TEST_F(AppTest, TradeLoginModeAndApplicationValues) {
    std::string id = UniqueAppId("TL");
    ASSERT_TRUE(app_->ReadVersionInfo(WriteVersionFile(id, "3.1.0.2", "Lx", "TRADE").c_str()));
    EXPECT_TRUE(app_->UsesTradeLogin());
    GetQvcPathMgr().Init();
    GetQvcPathMgr().SetUserSubDir("A123");
    EXPECT_EQ(std::string(app_->GetAppValue("APPID")), id);
    EXPECT_EQ(std::string(app_->GetAppValue("UserDataPath")), std::string(GetQvcPathMgr().GetInstallDir()) + "\\User\\A123\\Data");
    EXPECT_EQ(std::string(app_->GetAppValue("UserPath")), std::string(GetQvcPathMgr().GetInstallDir()) + "\\User\\A123");
    EXPECT_EQ(std::string(app_->GetAppValue("APPVERSION")).rfind("3.1.0.2", 0), 0u);
    EXPECT_EQ(std::string(app_->GetAppValue("appid")), "") << "keys are case-sensitive";
    EXPECT_FALSE(app_->ReadVersionInfo((home_.str() + "/missing.ver").c_str()));
    EXPECT_EQ(std::string(GetQvAppId()), "");
}

TEST_F(AppTest, ExchangeRightsWithLoginValues) {
    SetUserInfo(0, "1,2,10");
    SetExchangeLoginValue("1", 0);
    SetExchangeLoginValue("2", 7);
    SetExchangeLoginValue("10", 5);
    EXPECT_EQ(std::string(app_->GetUserInfoValue("EXCHAUTH")), "1,2,10");
    EXPECT_EQ(std::string(app_->GetUserInfoValue("RTEXCHAUTH")), "1,7,5");
    EXPECT_EQ(std::string(app_->GetUserInfoValue("REALTIMEEXCHAUTH")), "1,5");
}

namespace {

struct RightsCase {
    const char* name;
    const char* exch;
    std::vector<std::pair<const char*, int>> values;
    const char* rt;
    const char* realtime;
};

const RightsCase kRights[] = {
    {"Empty", "", {}, "", ""},
    {"EmptyParts", ",3,,4,", {{"3", 2}}, "2,4", "4"},
    {"DelayedWithoutValueDropped", "11,12", {{"12", 9}}, "11,9", "9"},
    {"NoLoginValueKeepsId", "5", {}, "5", "5"},
};

class RightsTest : public AppTest, public ::testing::WithParamInterface<RightsCase> {};

} // namespace

TEST_P(RightsTest, Table) {
    const RightsCase& c = GetParam();
    SetUserInfo(0, c.exch);
    for (auto& [id, v] : c.values) SetExchangeLoginValue(id, v);
    EXPECT_EQ(std::string(app_->GetUserInfoValue("RTEXCHAUTH")), c.rt);
    EXPECT_EQ(std::string(app_->GetUserInfoValue("REALTIMEEXCHAUTH")), c.realtime);
}

INSTANTIATE_TEST_SUITE_P(Exchanges, RightsTest, ::testing::ValuesIn(kRights),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, UserValuesByKey) {
    SetExtras("<Features>KS09;A1;;B2</Features><HtmlKey>TW;CN</HtmlKey><DataSet>DS1  </DataSet>"
              "<UIFunc>Quote;News</UIFunc>");
    SetUserInfo(9, "A123456");
    SetUserInfo(12, "20261217");
    EXPECT_EQ(std::string(app_->GetUserInfoValue("USERIDFULL")), "A123456");
    EXPECT_EQ(std::string(app_->GetUserInfoValue("KEYTIME")), "20261217");
    EXPECT_EQ(std::string(app_->GetUserInfoValue("DATASET")), "DS1");
    EXPECT_EQ(std::string(app_->GetUserInfoValue("FEATURES")), "KS09;A1;;B2");
    EXPECT_EQ(std::string(app_->GetUserFeatures(TRUE)), "@KS10@A1@B2@");
    EXPECT_EQ(std::string(app_->GetHtmlKey(TRUE)), "TW;CN");
    EXPECT_EQ(std::string(app_->GetHtmlKey(FALSE)), "TW;SZ;SH");
    EXPECT_EQ(std::string(app_->GetUserInfoValue("HTMLKEY")), "TW;CN");
    EXPECT_EQ(std::string(app_->GetUserInfoValue("Unknown")), "");
    EXPECT_EQ(std::string(app_->GetUserInfoValue("RMENUEXCHAUTH")), "") << "no symbol table";

    EXPECT_EQ(std::string(app_->GetCachedUserValue("UIFUNC")), "");
    app_->CacheUserValue("uifunc");
    EXPECT_EQ(std::string(app_->GetCachedUserValue("UIFUNC")), "Quote;News");
}

namespace {

struct FuncCase {
    const char* name;
    const char* item;
    bool allowed;
    const char* after;
};

const FuncCase kFuncs[] = {
    {"CachedFunction", "Quotes;FUNC:Quote", true, "Quotes"},
    {"Feature", "Order;FUNC:A1", true, "Order"},
    {"Unknown", "Order;FUNC:Zed", false, "Order"},
    {"CaseMatters", "Order;FUNC:quote", false, "Order"},
    {"EmptyName", "Order;FUNC:", false, "Order"},
    {"NoMark", "Plain", true, "Plain"},
    {"Empty", "", false, ""},
};

class FuncTest : public AppTest, public ::testing::WithParamInterface<FuncCase> {};

} // namespace

TEST_P(FuncTest, FilterAndMarkRemoved) {
    const FuncCase& c = GetParam();
    SetExtras("<Features>KS09;A1</Features><UIFunc>Quote;;News</UIFunc>");
    app_->CacheUserValue("UIFUNC");
    CString item = c.item;
    EXPECT_EQ(app_->IsFuncAllowed(item) != FALSE, c.allowed);
    EXPECT_EQ(std::string(item), c.after);
}

INSTANTIATE_TEST_SUITE_P(Functions, FuncTest, ::testing::ValuesIn(kFuncs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, ExchangeMarkedItems) {
    SetUserInfo(0, "1,2");
    CString yes = "TWSE;EXCHAUTH:9,2", no = "HK;EXCHAUTH:5", plain = "Plain";
    EXPECT_TRUE(app_->IsExchAuthAllowed(yes));
    EXPECT_FALSE(app_->IsExchAuthAllowed(no));
    EXPECT_TRUE(app_->IsExchAuthAllowed(plain));
}

TEST(FileDate, ZeroPaddedSoDatesCompareAsNumbers) {
    struct Case {
        WORD y, m, d;
        const char* text;
    };
    for (const Case& c : {Case{2024, 1, 15, "20240115"}, Case{2024, 11, 5, "20241105"}, Case{2026, 12, 17, "20261217"},
                          Case{999, 3, 4, "09990304"}}) {
        SYSTEMTIME st{};
        st.wYear = c.y;
        st.wMonth = c.m;
        st.wDay = c.d;
        EXPECT_EQ(std::string(FormatFileDate(st)), c.text);
    }
    SYSTEMTIME jan15{}, nov5{};
    jan15.wYear = nov5.wYear = 2024;
    jan15.wMonth = 1;
    jan15.wDay = 15;
    nov5.wMonth = 11;
    nov5.wDay = 5;
    EXPECT_LT(std::stoi(std::string(FormatFileDate(jan15))), std::stoi(std::string(FormatFileDate(nov5))));
}
