// The bridge to the US-market companion: what it keeps of received texts, the
// actions it takes (and the ones it refuses), the commands it writes to the
// companion's pipe, and the readiness gate in front of them. Both pipe ends
// run in this process, on loopback.
#include "app/framemgr/companionbridge.h"
#include "app/mainframe/menuconfigservices.h"
#include "app/framemgr/framemgr.h"
#include "common/menu/menuconfig.h"
#include "app/managers/qvcmgr.h"
#include "info/usersettings.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "qvcommon/qvcommon.h"
#include "win32/pipe.h"
#include "win32/profile.h"
#include "win32/registry.h"
#include "win32/files.h"
#include "win32/wndtest.h"

#include "test_home.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kKey[] = "VDK-7781";

void SetCompanionValue(const char* name, const std::string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Sorvik\\SORVIKUS", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

// Writes one message to a pipe as the companion does.
bool WriteToPipe(const CString& name, const std::string& message) {
    HANDLE pipe = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 50 && pipe == INVALID_HANDLE_VALUE; ++attempt) {
        pipe = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PIPE_BUSY) WaitNamedPipe(name, 5000);
    }
    if (pipe == INVALID_HANDLE_VALUE) return false;
    DWORD mode = PIPE_READMODE_MESSAGE;
    SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr);
    DWORD written = 0;
    const bool ok = WriteFile(pipe, message.data(), static_cast<DWORD>(message.size()), &written, nullptr);
    CloseHandle(pipe);
    return ok && written == message.size();
}

std::string Action(const char* word, const std::string& token, const std::string& members) {
    return std::string(word) + ";TarvelUSPARAM{\"params\":{\"token\":\"" + token + "\"" + members + "}}";
}

// A window of the companion's frame-manager class, so that the bridge finds it running.
class CCompanionWnd : public CFrameWnd {
protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
        WNDCLASS wc{};
        if (!::GetClassInfo(AfxGetInstanceHandle(), cs.lpszClass, &wc)) return FALSE;
        wc.lpszClassName = "SORVIKFrameMgrSORVIKUS";
        if (!::GetClassInfo(AfxGetInstanceHandle(), wc.lpszClassName, &wc) && !AfxRegisterClass(&wc)) return FALSE;
        cs.lpszClass = "SORVIKFrameMgrSORVIKUS";
        return TRUE;
    }
};

class Companion : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProgramMenuServices();
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        appId_.Format("CTEST%d", static_cast<int>(::getpid()));
        GetQvcMgr();   // the program's registry, which owns the session settings
        GetUserSettingStore()->AppID(appId_);
        GetUserSettingStore()->Key(kKey);
        parent_ = new CFrameWnd;
        ASSERT_TRUE(parent_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
        bridge_ = std::make_unique<CTarvelUSNamedPipeMgr>();
        ASSERT_TRUE(bridge_->Init(parent_, 26077));
        bridge_->SetQuoteOrderHandler([this](const CString& symbol, char side, double price) {
            orders_.push_back({symbol.GetString(), side, price});
        });
        previous_ = qvSetMessageResponder([this](const QvMessageBox& box) {
            boxes_.push_back(box.text);
            return IDNO;
        });
    }
    void TearDown() override {
        qvSetMessageResponder(previous_);
        bridge_.reset();
        if (companion_ && companion_->m_hWnd) companion_->DestroyWindow();
        if (parent_ && parent_->m_hWnd) parent_->DestroyWindow();
    }
    // Sends the texts, then a login report as the last one, and runs the
    // window's messages until the report has been handled.
    void Receive(const std::vector<std::string>& texts, const char* lastState = "1") {
        for (const std::string& text : texts) ASSERT_TRUE(WriteToPipe(Server(), text));
        const int want = std::string(lastState) == "1" ? 6 : 4;
        ASSERT_TRUE(WriteToPipe(Server(), Action("loginstate", kKey, std::string(",\"state\":\"") + lastState + "\"")));
        ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return bridge_->GetStatus() == want; }));
    }
    CString Server() const { return CTarvelUSNamedPipeMgr::ServerPipeName(appId_); }

    struct Order {
        std::string symbol;
        char side;
        double price;
    };
    sorvik::test::TempHome home_;
    CString appId_;
    CFrameWnd* parent_ = nullptr;
    CCompanionWnd* companion_ = nullptr;
    std::unique_ptr<CTarvelUSNamedPipeMgr> bridge_;
    std::vector<Order> orders_;
    std::vector<std::string> boxes_;
    QvMessageResponder previous_;
};

TEST_F(Companion, StoreKeepsOnlyMarkedTextsAndNumbersThemUpTo1000) {
    EXPECT_EQ(bridge_->StoreReceived("loginstate;VexoPARAM{}"), 0);
    EXPECT_EQ(bridge_->StoreReceived("loginstate{}"), 0);
    for (int i = 1; i <= 1000; ++i) ASSERT_EQ(bridge_->StoreReceived("a;TarvelUSPARAM{}"), i);
    EXPECT_EQ(bridge_->StoreReceived("b;TarvelUSPARAM{}"), 1);  // the 1001st reuses number 1
    EXPECT_EQ(bridge_->TakeReceived(1), "b;TarvelUSPARAM{}");
    EXPECT_EQ(bridge_->TakeReceived(1), "");
    EXPECT_EQ(bridge_->TakeReceived(1000), "a;TarvelUSPARAM{}");
}

TEST_F(Companion, LoginReportsOverThePipeSetTheState) {
    Receive({}, "0");
    EXPECT_EQ(bridge_->GetStatus(), CTarvelUSNamedPipeMgr::kStateLoggedOut);
    Receive({}, "1");
    EXPECT_EQ(bridge_->GetStatus(), CTarvelUSNamedPipeMgr::kStateLoggedIn);
}

// Actions that must not reach their handler; the login report sent after
// each proves that the bridge has read past it.
TEST_F(Companion, ActionsWithoutTheSessionKeyOrMarkerAreIgnored) {
    const std::string order = ",\"symbolid\":\"AAPL.US\",\"bs\":\"66\",\"price\":\"10\"";
    const std::vector<std::string> refused = {
        Action("quote2trade", "OTHER-KEY", order),
        Action("quote2trade", "", order),
        "quote2trade;VexoPARAM{\"params\":{\"token\":\"" + std::string(kKey) + "\"" + order + "}}",
        "quote2trade;TarvelUSPARAM{not json",
        "quote2trade;TarvelUSPARAM{\"params\":{}}",
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        Receive({text}, "0");
        Receive({}, "1");
        EXPECT_TRUE(orders_.empty());
    }
    Receive({}, "0");
    Receive({Action("quote2trade", kKey, order)});
    ASSERT_EQ(orders_.size(), 1u);
}

TEST_F(Companion, QuoteToTradeTakesTheSideFromItsCharacterCode) {
    struct Case {
        const char* members;
        bool ordered;
        const char* symbol;
        char side;
        double price;
    } cases[] = {
        {"\"symbolid\":\"AAPL.US\",\"bs\":\"66\",\"price\":\"187.25\"", true, "AAPL.US", 'B', 187.25},
        {"\"symbolid\":\"MSFT.US\",\"bs\":\"83\",\"price\":\"410\"", true, "MSFT.US", 'S', 410},
        {"\"symbolid\":\"\",\"SymboID\":\"TSLA.US\",\"bs\":\"\",\"BS\":\"83\",\"price\":\"1.5\"", true, "TSLA.US", 'S',
         1.5},
        {"\"symbolid\":\"AAPL.US\",\"bs\":\"B\",\"price\":\"1\"", false, "", 0, 0},
        {"\"symbolid\":\"AAPL.US\",\"bs\":\"\",\"price\":\"1\"", false, "", 0, 0},
        {"\"symbolid\":\"\",\"bs\":\"66\",\"price\":\"1\"", false, "", 0, 0},
        {"\"symbolid\":{},\"bs\":\"66\",\"price\":\"1\"", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        orders_.clear();
        const std::string json = std::string("{\"params\":{\"token\":\"") + kKey + "\"," + c.members + "}}";
        EXPECT_TRUE(bridge_->HandleAction("quote2trade", json.c_str()));
        ASSERT_EQ(orders_.size(), c.ordered ? 1u : 0u);
        if (!c.ordered) continue;
        EXPECT_EQ(orders_[0].symbol, c.symbol);
        EXPECT_EQ(orders_[0].side, c.side);
        EXPECT_DOUBLE_EQ(orders_[0].price, c.price);
    }
    EXPECT_FALSE(bridge_->HandleAction("Quote2Trade", "{}"));
    EXPECT_TRUE(bridge_->HandleAction("getlist", "{\"params\":{\"token\":\"x\",\"listid\":\"ALLLIST\"}}"));
}

TEST_F(Companion, LogTextsLeaveTheKeysOut) {
    const CString text = CTarvelUSNamedPipeMgr::HideKeys(
        "{\"params\":{\"token\" : \"VDK-7781\",\"id\":\"AAPL.US\"},\"VDKey\":\"a\\\"b\",\"ID\":\"u1\"}");
    EXPECT_EQ(text.Find("VDK-7781"), -1);
    EXPECT_EQ(text.Find("a\\\"b"), -1);
    EXPECT_NE(text.Find("\"id\":\"AAPL.US\""), -1);
    EXPECT_NE(text.Find("\"ID\":\"u1\""), -1);
    // received texts that break off inside the key, or carry it as a number
    const struct {
        const char* text;
        const char* secret;
    } kBroken[] = {
        {"loginstate;TarvelUSPARAM{\"params\":{\"token\":\"VDK-7781", "VDK-7781"},
        {"loginstate;TarvelUSPARAM{\"params\":{\"token\":\"VDK-7781\\", "VDK-7781"},
        {"loginstate;TarvelUSPARAM{\"params\":{\"token\": 77812,\"state\":\"1\"}}", "77812"},
        {"{\"params\":{\"token\":true}}", "true"},
    };
    for (const auto& c : kBroken) {
        const CString hidden = CTarvelUSNamedPipeMgr::HideKeys(c.text);
        EXPECT_EQ(hidden.Find(c.secret), -1) << c.text << " -> " << hidden.GetString();
        EXPECT_NE(hidden.Find("\"token\""), -1) << hidden.GetString();
    }
    EXPECT_NE(CTarvelUSNamedPipeMgr::HideKeys("{\"params\":{\"token\": 77812,\"state\":\"1\"}}").Find("\"state\":\"1\""), -1);
}

TEST_F(Companion, CommandsGoToTheRunningCompanionsPipe) {
    // Without a companion window nothing is written.
    EXPECT_FALSE(bridge_->closetarvelus());
    companion_ = new CCompanionWnd;
    ASSERT_TRUE(companion_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
    HANDLE server = CreateNamedPipe(CTarvelUSNamedPipeMgr::ClientPipeName(), PIPE_ACCESS_DUPLEX,
                                    PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 16384, 16384, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    std::vector<std::string> received;
    std::thread reader([&] {
        for (int i = 0; i < 2; ++i) {
            if (!ConnectNamedPipe(server, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return;
            char buffer[16384];
            DWORD got = 0;
            if (ReadFile(server, buffer, sizeof buffer, &got, nullptr)) received.emplace_back(buffer, got);
            DisconnectNamedPipe(server);
        }
    });
    // Without a record of the US-market right the list is not sent; closing
    // has no precondition.
    EXPECT_TRUE(bridge_->CheckEOD(CTarvelUSNamedPipeMgr::kUSMarketFunction));
    EXPECT_FALSE(bridge_->SyncSymbolList(1, "L1", "US", "AAPL.US,MSFT.US"));
    bridge_->closetarvelus();
    bridge_->SendPageOpenRequest();
    reader.join();
    CloseHandle(server);
    ASSERT_EQ(received.size(), 2u);
    const std::string marker = "closetarvelus;VexoPARAM";
    ASSERT_EQ(received[0].compare(0, marker.size(), marker), 0) << received[0];
    EXPECT_NE(received[0].find("\"token\" : \"VDK-7781\""), std::string::npos) << received[0];
    EXPECT_EQ(received[1], "openpageno;VexoPARAM{\"params\":{\"token\": \"VDK-7781\", \"pageno\": \"00\"}}");
}

// Leaving the program tells a running companion to close as well.
TEST_F(Companion, TheExitSequenceClosesTheCompanion) {
    ASSERT_TRUE(GetMenuConfig()->Load());
    CFrameMgr* mgr = new CFrameMgr;
    ASSERT_TRUE(mgr->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
    const HWND mgrWnd = mgr->m_hWnd;
    mgr->CreateCompanionBridge();
    companion_ = new CCompanionWnd;
    ASSERT_TRUE(companion_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
    HANDLE server = CreateNamedPipe(CTarvelUSNamedPipeMgr::ClientPipeName(), PIPE_ACCESS_DUPLEX,
                                    PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 16384, 16384, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    // Everything written to the companion until the test's own last text.
    std::vector<std::string> received;
    std::thread reader([&] {
        while (received.empty() || received.back() != "end") {
            if (!ConnectNamedPipe(server, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return;
            char buffer[16384];
            DWORD got = 0;
            if (ReadFile(server, buffer, sizeof buffer, &got, nullptr)) received.emplace_back(buffer, got);
            DisconnectNamedPipe(server);
        }
    });
    mgr->CloseAllMainFrames();
    EXPECT_TRUE(WriteToPipe(CTarvelUSNamedPipeMgr::ClientPipeName(), "end"));
    reader.join();
    CloseHandle(server);
    // The frame manager's own close (posted) is not run here.
    if (::IsWindow(mgrWnd)) mgr->DestroyWindow();
    GetMenuConfig()->Clear();
    ASSERT_EQ(received.size(), 2u);
    const std::string marker = "closetarvelus;VexoPARAM";
    EXPECT_EQ(received[0].compare(0, marker.size(), marker), 0) << received[0];
}

// The gate in front of page, tick and chart commands.
TEST_F(Companion, CommandsWaitForALoginAndARunningSetUp) {
    // Not enabled: nothing happens at all.
    EXPECT_FALSE(bridge_->OpenPage("01"));
    EXPECT_TRUE(boxes_.empty());
    // A trading login enables them; without the US-market right nobody is
    // asked to install the companion.
    bridge_->OnTradeLogin(TRUE);
    EXPECT_TRUE(bridge_->IsEnabled());
    EXPECT_TRUE(boxes_.empty());
    // A set-up under way: the user is told, nothing is sent.
    ASSERT_TRUE(WritePrivateProfileString("TarvelUS_Setup", "Progress", "Setup", bridge_->GetStatusFilePath()));
    EXPECT_FALSE(bridge_->ExecTick("AAPL.US"));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(CString(boxes_[0].c_str()), CStrUtil::LoadResourceString(51320));
    // Not installed and no set-up, with the broker's download offered: the
    // user is asked; declining keeps "NoFile".
    bridge_->SetInstallableCheck([] { return true; });
    ASSERT_TRUE(WritePrivateProfileString("TarvelUS_Setup", "Progress", "End", bridge_->GetStatusFilePath()));
    EXPECT_FALSE(bridge_->Execk("AAPL.US"));
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(CString(boxes_[1].c_str()), CStrUtil::LoadResourceString(51322));
    EXPECT_EQ(bridge_->GetStatus(), CTarvelUSNamedPipeMgr::kStateMissing);
    char progress[64] = {};
    GetPrivateProfileString("TarvelUS_Setup", "Progress", "", progress, sizeof progress, bridge_->GetStatusFilePath());
    EXPECT_STREQ(progress, "NoFile");
    bridge_->OnTradeLogin(FALSE);
    EXPECT_FALSE(bridge_->Execk("AAPL.US"));
    EXPECT_EQ(boxes_.size(), 2u);
}

// Where the broker offers no download of the companion, nobody is asked to
// install it: the command that needs it says that it cannot be used, and
// nothing is set up.
TEST_F(Companion, WithoutADownloadTheCommandSaysItCannotBeUsed) {
    bridge_->OnTradeLogin(TRUE);
    EXPECT_TRUE(boxes_.empty());
    struct Case {
        const char* what;
        std::function<BOOL()> command;
    };
    const Case cases[] = {
        {"page", [this] { return bridge_->OpenPage("01"); }},
        {"tick", [this] { return bridge_->ExecTick("AAPL.US"); }},
        {"chart", [this] { return bridge_->Execk("AAPL.US"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.clear();
        ASSERT_TRUE(WritePrivateProfileString("TarvelUS_Setup", "Progress", "NoFile", bridge_->GetStatusFilePath()));
        EXPECT_FALSE(c.command());
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(CString(boxes_[0].c_str()), CStrUtil::LoadResourceString(51325));
        char progress[64] = {};
        GetPrivateProfileString("TarvelUS_Setup", "Progress", "", progress, sizeof progress,
                                bridge_->GetStatusFilePath());
        EXPECT_STREQ(progress, "NoFile");
    }
}

// An installed companion: started with the command when it is not running,
// else the command waits for the companion to run for this login.
TEST_F(Companion, AnInstalledCompanionIsStartedOrMustRunForThisLogin) {
    const std::string program = (home_.path() / "sorvikus").string();
    // The stand-in companion writes down its arguments: their count, then the first.
    const std::string args = program + ".args";
    {
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    SetCompanionValue("FullPath", "  " + program + " ");
    bridge_->SetEnabled(TRUE);
    EXPECT_FALSE(bridge_->OpenPage("01"));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return std::filesystem::exists(args); }, 20000));
    std::ifstream in(args);
    std::string count, param;
    std::getline(in, count);
    std::getline(in, param);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(param.rfind("{\"Ver\":\"1.0\",", 0), 0u) << param;
    EXPECT_NE(param.find("\"VDKey\":\"VDK-7781\""), std::string::npos) << param;
    EXPECT_NE(param.find("\"Action\":\"openpage?01\"}"), std::string::npos) << param;
    EXPECT_EQ(bridge_->GetStatus(), CTarvelUSNamedPipeMgr::kStateLaunched);
    EXPECT_TRUE(boxes_.empty());

    // The K-line command starts it the same way; a quote in the symbol stays
    // inside the action's value instead of adding members.
    std::filesystem::remove(args);
    EXPECT_FALSE(bridge_->Execk("A\",\"Ver\":\"9.US"));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return std::filesystem::exists(args); }, 20000));
    {
        std::ifstream again(args);
        std::getline(again, count);
        std::getline(again, param);
    }
    Json::Value launch;
    ASSERT_TRUE(Json::Reader().parse(param, launch)) << param;
    EXPECT_EQ(launch.size(), 8u) << param;
    EXPECT_EQ(launch["Ver"].asString(), "1.0");
    EXPECT_EQ(launch["Action"].asString(), "execk?A\",\"Ver\":\"9.US");

    companion_ = new CCompanionWnd;
    ASSERT_TRUE(companion_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
    struct Case {
        const char* companionKey;
        UINT message;
    } cases[] = {{"OTHER-KEY", 51323}, {"vdk-7781", 35093}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.companionKey);
        boxes_.clear();
        SetCompanionValue("VexoVDKey", c.companionKey);
        EXPECT_FALSE(bridge_->ExecTick("AAPL.US"));
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(CString(boxes_[0].c_str()), CStrUtil::LoadResourceString(c.message));
    }
}

} // namespace
