/*
 * Serves the tests' pages from one loopback server that is started once per suite, while the
 * windows are made anew for each test. Page stores HTML by path, the server's fallback handler
 * records the request and answers from that table, and Load and Eval work on the control.
 */
#include "web_fixture.h"

sim::HttpServer* WebTest::server_ = nullptr;
std::mutex WebTest::lock_;
std::map<std::string, std::string> WebTest::pages_;
std::vector<sim::HttpRequest> WebTest::requests_;

void WebTest::SetUpTestSuite() {
    server_ = new sim::HttpServer;
    server_->SetFallback([](const sim::HttpRequest& req) {
        std::string body;
        {
            // Held only while the tables are used. The body is copied out, so a "@never" page
            // waits without blocking Page or other requests.
            std::lock_guard lk(lock_);
            requests_.push_back(req);
            auto it = pages_.find(req.path);
            if (it == pages_.end()) return sim::HttpResponse::Text(404, "not here");
            body = it->second;
        }
        if (body == "@never") {  // a page that never finishes
            server_->WaitForStop(std::chrono::seconds(30));
            return sim::HttpResponse::Text(200, "<html><body>late</body></html>", "text/html; charset=utf-8");
        }
        return sim::HttpResponse::Text(200, body, "text/html; charset=utf-8");
    });
    ASSERT_TRUE(server_->Start());
}

void WebTest::TearDownTestSuite() {
    server_->Stop();
    delete server_;
    server_ = nullptr;
}

void WebTest::SetUp() {
    win32ui::EnsureTestApplication();
    web::SetTrustedHosts({"127.0.0.1:" + std::to_string(server_->Port())});
    {
        // Only the requests are cleared; pages stay until a test writes the same path again.
        std::lock_guard lk(lock_);
        requests_.clear();
    }
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "web", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480),
                                 nullptr, 0));
    ASSERT_TRUE(ctrl_.Create(CRect(0, 0, 640, 480), &parent_, 9081));
    ctrl_.SetHtmlExternal(&host_);
    parent_.ShowWindow(SW_SHOW);
}

void WebTest::TearDown() {
    ctrl_.DestroyWindow();
    parent_.DestroyWindow();
    win32ui::PumpPendingMessages();
}

void WebTest::Page(const std::string& path, const std::string& html) {
    std::lock_guard lk(lock_);
    pages_[path] = html;
}

void WebTest::Load(const std::string& url) {
    // A failed ASSERT ends Load but not the test that called it.
    ASSERT_TRUE(ctrl_.Navigate(url.c_str()));
    ASSERT_EQ(0, ctrl_.WaitForDocComplete(15000)) << url;
}

std::string WebTest::Eval(const std::string& script) {
    CString out;
    // A failing script is recorded with its error, and the test goes on with whatever the result
    // holds.
    EXPECT_TRUE(ctrl_.ExecScript(script.c_str(), &out)) << script << ": " << static_cast<LPCSTR>(ctrl_.GetLastScriptError());
    return static_cast<LPCSTR>(out);
}
