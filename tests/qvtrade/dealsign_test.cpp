// Orders signed with the customer's certificate: the deal manager signs the
// orders of the kinds its signer covers, asking for the certificate password
// at each signature, and the simulated broker (requiring signed orders)
// checks the signature against the authority the test makes itself. A wrong
// password or an expired certificate stops the order before it leaves.
#include "qvtrade/dealmgr.h"

#include "qvcert/caplugin.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "sim/exchange.h"
#include "simbroker/broker.h"
#include "futures/futures_books.h"
#include "overseas/overseas_books.h"
#include "stock/stock_books.h"
#include "test_ca.h"
#include "test_home.h"
#include "win32/msgbox.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* kService = "tshld";
const char* kLogin = "C223456781";
const char* kPassword = "sign-Pw-31";
const char* kStockAccount = "9800031";
const char* kFutAccount = "F900031";
const char* kHKAccount = "H900031";
const char* kCertPassword = "Cert-pw-9";

// OwnerProc is a plain function with no object to reach, so broker answers land in these globals.
// Send empties g_results before sending, and the fixture resets g_loggedIn before a login.
std::vector<VTOrderResult> g_results;
bool g_loggedIn = false;

// Receives the deal manager's answers for the test windows. It runs while messages are being
// pumped, which is why Send and the login wait with PumpMessagesUntil instead of sleeping. The
// result is copied out of the message, so the tests can read it after this returns.
LRESULT CALLBACK OwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_VT_ORDER_RESULT) {
        g_results.push_back(*reinterpret_cast<const VTOrderResult*>(lp));
        return 0;
    }
    if (msg == WM_VT_LOGIN_RESULT) {
        // Code 0 is a successful login. With another code the flag stays false, and the wait in
        // the fixture runs to its 20-second limit and fails there.
        g_loggedIn = reinterpret_cast<const VTLoginResult*>(lp)->code == 0;
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// One authority and its customer certificates for the whole program: the
// current one and one past its end of validity.
class SignEnv : public ::testing::Environment {
public:
    // Runs once, before the first test. The broker starts and gets its user, accounts and
    // certificate rule first, then the certificates are issued and imported, and the client
    // libraries and the deal manager come up last.
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        home = std::make_unique<sorvik::test::TempHome>();
        sim::BrokerOptions options;
        options.clock = &clock;
        broker = std::make_unique<sim::SimBroker>(options);
        std::string error;
        ASSERT_TRUE(broker->Start(&error)) << error;
        sim::BrokerStore& s = broker->Store();
        ASSERT_TRUE(s.AddUser(kLogin, kPassword, "林簽章"));
        ASSERT_TRUE(s.AddAccount({kStockAccount, kLogin, "S", "林簽章"}));
        ASSERT_TRUE(s.AddAccount({kFutAccount, kLogin, "F", "林簽章"}));
        ASSERT_TRUE(s.AddAccount({kHKAccount, kLogin, "HK", "林簽章"}));
        ASSERT_TRUE(sim::overseas::OverseasBooks(s).SetBalance(kHKAccount, "HKD", 100000000));
        // The certificate rule is entered for market "S" alone. The test of GetCAInfo relies on
        // this: it finds an entry for stock and none for futures and options.
        sim::BrokerCertificate cert;
        cert.market = "S";
        cert.require = 1;
        cert.classId = kCGCAPIClassId;
        cert.signer = kLogin;
        s.SetCertificate(kLogin, cert);

        ca = std::make_unique<testca::TestCA>();
        // Validity is counted from the real time of the run, so the certificates do not go stale
        // as the test ages: the current one began a day ago and lasts 200 more days, the old one
        // ended 30 days ago.
        std::time_t now = std::time(nullptr);
        std::string folder = home->str() + "/certs";
        qvcert::CCertStore store(folder);
        // Serial 0x5A01 is what the tests later look for as the text "5a01", both in the password
        // prompt and in the ca1 field the broker received.
        testca::Issued current = ca->Issue(kLogin, 0x5A01, now - 86400, now + 200L * 86400);
        // Issued to a different signer than kLogin, so a test selects the expired certificate
        // simply by naming C223456782 in SetOrderSigner.
        testca::Issued old = ca->Issue("C223456782", 0x5A02, now - 400L * 86400, now - 30L * 86400);
        // Both keys are stored under kCertPassword. A wrong password is therefore produced by
        // changing what the prompt returns, not by the store.
        ASSERT_EQ(store.Import(current.certPem, current.keyPem, nullptr, kCertPassword), qvcert::CERT_OK);
        ASSERT_EQ(store.Import(old.certPem, old.keyPem, nullptr, kCertPassword), qvcert::CERT_OK);
        qvcert::SetCertStoreFolder(folder);
        // The authority is made afresh on each run, so the broker has to be given its certificate
        // before it can accept a signature made with the customer's one.
        broker->SetTrustedCA(ca->Pem());
        broker->SetRequireSignedOrders(true);

        QVS_TSINFO ts{};
        std::strcpy(ts.ID, kService);
        std::strcpy(ts.Name, "豪利達證券");
        ASSERT_TRUE(QVSAddTS(&ts));
        ASSERT_TRUE(VTInit(nullptr, "", TSHLD_LIBRARY_DIR, nullptr));
        ASSERT_TRUE(VTPInit(nullptr, "", 1));
        WNDCLASS wc{};
        // Registered once for the program; the fixture creates a new window of this class for
        // every test.
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "DealSignTestOwner";
        RegisterClass(&wc);
        ASSERT_NE(CDealMgr::Create(), nullptr);
    }
    // Takes things down from the client side inward: the manager, then the library, then the
    // broker. The temporary home goes last because the certificate folder lies inside it.
    void TearDown() override {
        CDealMgr::Destroy();
        VTPFini();
        qvcert::SetPasswordPrompt(nullptr);
        qvcert::SetCertStoreFolder("");
        broker->Stop();
        broker.reset();
        ca.reset();
        home.reset();
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    // The broker's market clock: a Monday morning in trading (Taiwan time).
    sim::ManualClock clock{sim::ExchangeMs(20260518, 10 * 3600)};
    // Declared after clock because the broker's options hold the clock's address. Members are
    // destroyed in reverse order, so the broker is gone before the clock is.
    std::unique_ptr<sim::SimBroker> broker;
    std::unique_ptr<testca::TestCA> ca;
};

// Registered during static initialisation, before the tests run. googletest takes ownership and
// deletes the object, so g_env must not be deleted here.
SignEnv* g_env = static_cast<SignEnv*>(::testing::AddGlobalTestEnvironment(new SignEnv));
// Valid only between the environment's SetUp and TearDown, while the broker pointer is set.
sim::SimBroker& Broker() { return *g_env->broker; }

// Each test gets its own window, plug-in reference and recorded prompts and boxes, while the
// broker, the manager and the login are shared. Tests therefore compare order counts before and
// after instead of expecting fixed totals.
class SignedOrders : public ::testing::Test {
protected:
    void SetUp() override {
        // Answers message boxes with OK and keeps their text, so a box cannot hold up the run and
        // a test can check what the user would have been told.
        boxes_.Install(win32ui::SetMessageBoxResponder, [this](const win32ui::MessageBoxEvent& e) {
            boxTexts_.push_back(e.text);
            return IDOK;
        });
        // Stands in for the user at the password prompt. It reads typed_ when it is called, so a
        // test may change the password between orders, and the recorded serials show how often and
        // for which certificate it was asked.
        qvcert::SetPasswordPrompt([this](const qvcert::CertInfo& cert, std::string* pw) {
            prompted_.push_back(cert.serial);
            *pw = typed_;
            return true;
        });
        // A message-only window: it receives the results but is never shown.
        owner = CreateWindowEx(0, "DealSignTestOwner", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(owner);
        mgr = DealMgr();
        ASSERT_NE(mgr, nullptr);
        // The login outlives a single test, so it is done only when the connection is not ready.
        // The service's setup data is loaded before Login, and g_loggedIn is cleared first so that
        // an old value cannot end the wait early.
        if (mgr->TradeConnState(kService) != VT_CONN_READY) {
            ITSConfig* config = mgr->GetConfigObject(kService);
            ASSERT_NE(config, nullptr);
            ASSERT_EQ(config->SetInitData(Broker().SetupXml(1, 10).c_str()), 1);
            config->SetProductMask(1 | 2 | 4 | 8 | 16);
            g_loggedIn = false;
            ASSERT_TRUE(mgr->Login(kService, kLogin, kPassword, owner));
            ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_loggedIn; }, 20000));
        }
        void* raw = nullptr;
        ASSERT_TRUE(VTPGetCAObject(kCGCAPIClassId, &raw));
        plugin_ = static_cast<ICAPlugin*>(raw);
        ASSERT_EQ(plugin_->Init(""), 1);
        g_results.clear();
    }
    void TearDown() override {
        // The signer is taken off the service before the plug-in is released, so the manager is
        // not left set to sign with a released object.
        mgr->SetOrderSigner(kService, nullptr, nullptr, 0);
        if (plugin_)
            plugin_->Release();
        if (IsWindow(owner))
            DestroyWindow(owner);
    }

    // A buy of 1000 at 588. The price is checked with EXPECT because ASSERT returns without a
    // value and cannot be used in a function that returns one.
    COrder StockOrder() {
        COrder o;
        o.TSID = kService;
        o.Account = kStockAccount;
        o.ID = "2330";
        o.BS = VT_BS_BUY;
        o.Vol = 1000;
        EXPECT_TRUE(VTPrice::FromText("588", &o.Price));
        return o;
    }
    COrder OptionOrder() {
        COrder o;
        o.TSID = kService;
        o.Account = kFutAccount;
        o.DealType = VT_DEAL_OPTION;
        o.TT = VT_TT_OPTION;
        o.ID = "TXO16000E6";
        o.BS = VT_BS_BUY;
        o.Vol = 2;
        EXPECT_TRUE(VTPrice::FromText("100", &o.Price));
        return o;
    }
    // Worth 100 x 378.2 = 37,820 HKD, which is why SignEnv gives this account a balance.
    COrder HKOrder() {
        COrder o;
        o.TSID = kService;
        o.Account = kHKAccount;
        o.DealType = VT_DEAL_OVERSEAS;
        o.Exchange = "HK";
        o.ID = "0700";
        o.BS = VT_BS_BUY;
        o.Vol = 100;
        EXPECT_TRUE(VTPrice::FromText("378.2", &o.Price));
        return o;
    }
    // Sends one order; the answer when one came.
    bool Send(COrder& o, int option, VTOrderResult* out) {
        // The list takes the address of the caller's order, not a copy, so o must live through the
        // call. The tests read o.CID from the same object afterwards.
        COrderArray list;
        list.Add(&o);
        g_results.clear();
        // Starts at -1 so that the 0 expected on a refusal has to be written by SendOrder itself.
        int sent = -1;
        // False here means the order was stopped on the client side. No answer will come, so there
        // is nothing to wait for. A refusal by the broker takes the other path: Send returns true
        // and the result carries a non-zero code.
        if (!mgr->SendOrder(list, option, &sent, owner, nullptr, FALSE)) {
            EXPECT_EQ(sent, 0);
            return false;
        }
        EXPECT_EQ(sent, 1);
        EXPECT_TRUE(win32ui::PumpMessagesUntil([] { return !g_results.empty(); }, 20000));
        if (g_results.empty())
            return false;
        *out = g_results.front();
        return true;
    }
    // The three counts are read straight from the broker's store, not through the manager, so they
    // show what was really booked.
    size_t FutBooked() { return sim::futures::FuturesBooks(Broker().Store()).Orders(kFutAccount, "", "").size(); }
    size_t HKBooked() { return sim::overseas::OverseasBooks(Broker().Store()).Orders(kHKAccount, "", "").size(); }
    size_t Booked() { return sim::stock::Orders(Broker().Store(), {kStockAccount}).size(); }

    HWND owner = nullptr;
    CDealMgr* mgr = nullptr;
    ICAPlugin* plugin_ = nullptr;
    std::string typed_ = kCertPassword;
    std::vector<std::string> prompted_;
    std::vector<std::string> boxTexts_;
    // Declared after boxTexts_, so it is destroyed first, while the vector its responder writes to
    // still exists.
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes_;
};

TEST_F(SignedOrders, ASignedOrderIsAcceptedAndEachActionAsksThePassword) {
    // The last argument is a mask with one bit per account kind. With just the stock bit set,
    // IsOrderSigned is true for stock and false for futures and options.
    ASSERT_TRUE(mgr->SetOrderSigner(kService, plugin_, kLogin, 1 << VTP_ACC_STOCK));
    EXPECT_TRUE(mgr->IsOrderSigned(kService, VTP_ACC_STOCK));
    EXPECT_FALSE(mgr->IsOrderSigned(kService, VTP_ACC_FUTOPT));
    size_t before = Booked();
    COrder o = StockOrder();
    VTOrderResult placed;
    ASSERT_TRUE(Send(o, AUTH_NEW, &placed));
    ASSERT_EQ(placed.code, 0) << placed.message.GetString();
    EXPECT_EQ(Booked(), before + 1);
    auto params = Broker().LastParams("eOrder.aspx");
    EXPECT_EQ(params["ca1"], "5a01");
    EXPECT_NE(params["ca0"].find(o.CID.str()), std::string::npos) << "the signed text names the order";
    EXPECT_EQ(prompted_, std::vector<std::string>{"5a01"});

    VTOrderResult cancelled;
    // The cancel is sent with the order that came back in the answer, not with the local o.
    ASSERT_TRUE(Send(placed.order, AUTH_CANCEL, &cancelled));
    EXPECT_EQ(cancelled.code, 0) << cancelled.message.GetString();
    EXPECT_EQ(prompted_.size(), 2u) << "the password is asked again for the next signature";
    EXPECT_TRUE(boxTexts_.empty());
}

TEST_F(SignedOrders, TheLoginsCertificatesAreKeptWithTheServiceObject) {
    ITSObject* obj = mgr->GetTSObject(kService);
    ASSERT_NE(obj, nullptr);
    VTP_CAINFO ca{};
    ASSERT_TRUE(obj->GetCAInfo(VTP_ACC_STOCK, &ca, kLogin));
    EXPECT_EQ(ca.require, 1);
    EXPECT_STREQ(ca.classId, kCGCAPIClassId);
    EXPECT_STREQ(ca.signer, kLogin);
    // The same login has no entry for this kind, because SignEnv set the rule for the stock market
    // alone.
    EXPECT_FALSE(obj->GetCAInfo(VTP_ACC_FUTOPT, &ca, kLogin));
}

TEST_F(SignedOrders, AnOrderThatCannotBeSignedNeverLeaves) {
    struct Case {
        const char* signer;
        const char* password;
        const char* words;   // in the message shown
        bool asks;           // whether the password is asked at all
    };
    // The first signer has a usable certificate, so the prompt appears and the password then
    // fails. The other two fail on the certificate itself, expired or not found, before a password
    // is asked.
    const Case cases[] = {
        {kLogin, "wrong-pw", "憑證密碼錯誤", true},
        {"C223456782", kCertPassword, "憑證已過期", false},
        {"C999999999", kCertPassword, "找不到憑證", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signer);
        ASSERT_TRUE(mgr->SetOrderSigner(kService, plugin_, c.signer, 1 << VTP_ACC_STOCK));
        typed_ = c.password;
        prompted_.clear();
        boxTexts_.clear();
        // The request count catches more than the booked count: an order that was sent and then
        // refused would leave Booked unchanged but raise this number.
        size_t requests = Broker().RequestCount();
        size_t before = Booked();
        COrder o = StockOrder();
        VTOrderResult r;
        EXPECT_FALSE(Send(o, AUTH_NEW, &r));
        EXPECT_EQ(Broker().RequestCount(), requests) << "nothing went to the broker";
        EXPECT_EQ(Booked(), before);
        ASSERT_EQ(boxTexts_.size(), 1u);
        EXPECT_NE(boxTexts_[0].find(c.words), std::string::npos) << boxTexts_[0];
        EXPECT_EQ(!prompted_.empty(), c.asks);
    }
}

TEST_F(SignedOrders, TheBrokerRefusesAnUnsignedOrderAndSignsOnlyTheKindsNamed) {
    // Only futures orders signed: the stock order goes unsigned and the
    // broker, which requires signed stock orders, refuses it.
    ASSERT_TRUE(mgr->SetOrderSigner(kService, plugin_, kLogin, 1 << VTP_ACC_FUTOPT));
    size_t before = Booked();
    COrder o = StockOrder();
    VTOrderResult r;
    // Send succeeds because the manager does not hold back an order of a kind its signer does not
    // cover. The refusal arrives as the broker's answer.
    ASSERT_TRUE(Send(o, AUTH_NEW, &r));
    EXPECT_NE(r.code, 0);
    EXPECT_NE(std::string(r.message.GetString()).find("憑證簽章"), std::string::npos) << r.message.GetString();
    EXPECT_EQ(Booked(), before);
    EXPECT_TRUE(prompted_.empty());
}

// Futures, options and overseas orders carry the signature in the same
// certificate fields as stock orders, and the broker checks them alike.
TEST_F(SignedOrders, FuturesAndOverseasOrdersCarryTheSignatureToTheBroker) {
    const int all = (1 << VTP_ACC_STOCK) | (1 << VTP_ACC_FUTOPT) | (1 << VTP_ACC_OVERSEAS);
    ASSERT_TRUE(mgr->SetOrderSigner(kService, plugin_, kLogin, all));
    struct Case {
        COrder order;
        const char* newPage;
        const char* cancelPage;
        bool overseas;
    };
    const Case cases[] = {
        {OptionOrder(), "efOrder.aspx", "efModifyOrder.aspx", false},
        {HKOrder(), "eHKOrder.aspx", "eHKModifyOrder.aspx", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newPage);
        prompted_.clear();
        // Picks the book that belongs to the case, so the same before-and-after check serves both
        // markets.
        auto booked = [&] { return c.overseas ? HKBooked() : FutBooked(); };
        size_t before = booked();
        // The case is const and Send takes a modifiable order, so a copy is sent. Its CID is then
        // looked up in the signed text.
        COrder o = c.order;
        VTOrderResult placed;
        ASSERT_TRUE(Send(o, AUTH_NEW, &placed));
        ASSERT_EQ(placed.code, 0) << placed.message.GetString();
        EXPECT_EQ(booked(), before + 1);
        auto params = Broker().LastParams(c.newPage);
        EXPECT_EQ(params["ca1"], "5a01");
        EXPECT_FALSE(params["ca2"].empty());
        EXPECT_FALSE(params["ca3"].empty());
        EXPECT_NE(params["ca0"].find(o.CID.str()), std::string::npos) << "the signed text names the order";
        VTOrderResult cancelled;
        ASSERT_TRUE(Send(placed.order, AUTH_CANCEL, &cancelled));
        EXPECT_EQ(cancelled.code, 0) << cancelled.message.GetString();
        EXPECT_EQ(Broker().LastParams(c.cancelPage)["ca1"], "5a01");
        // One prompt for the new order and one for its cancel. prompted_ is emptied at the top of
        // the loop, so the count covers this case alone.
        EXPECT_EQ(prompted_.size(), 2u);
    }
    EXPECT_TRUE(boxTexts_.empty());
}

TEST_F(SignedOrders, TheBrokerRefusesUnsignedFuturesAndOverseasOrders) {
    // Only stock orders signed: the others go unsigned and are refused.
    ASSERT_TRUE(mgr->SetOrderSigner(kService, plugin_, kLogin, 1 << VTP_ACC_STOCK));
    for (COrder o : {OptionOrder(), HKOrder()}) {
        SCOPED_TRACE(o.ID.GetString());
        size_t fut = FutBooked(), hk = HKBooked();
        VTOrderResult r;
        ASSERT_TRUE(Send(o, AUTH_NEW, &r));
        EXPECT_NE(r.code, 0);
        EXPECT_NE(std::string(r.message.GetString()).find("憑證簽章"), std::string::npos) << r.message.GetString();
        // Both books are checked for both orders, so an order booked in the wrong market would
        // show up too.
        EXPECT_EQ(FutBooked(), fut);
        EXPECT_EQ(HKBooked(), hk);
    }
    EXPECT_TRUE(prompted_.empty());
}

} // namespace
