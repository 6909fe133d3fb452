#pragma once
// Shared set-up of the HTML control tests: the offscreen application, a
// loopback server whose pages the tests write, a parent window that records
// the control's notifications, and a host that answers a few slots.
#include "httpd/http_server.h"
#include "web/qvhtmlctrl.h"
#include "web/websettings.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

// A top-level window that keeps the control's notifications.
class RecordingParent : public CWnd {
public:
    struct Note {
        UINT msg;
        std::string text;
    };
    std::vector<Note> notes;
    std::vector<WPARAM> menus;   // the kinds of the page menus told to the window

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_CONTEXTMENU) {
            menus.push_back(wp);
            return 0;
        }
        if (msg >= WM_QVHTML_CLICK && msg <= WM_QVHTML_LINK) {
            notes.push_back({msg, wp ? reinterpret_cast<const char*>(wp) : ""});
            return msg == WM_QVHTML_LINK ? 0 : 1;
        }
        return CWnd::WindowProc(msg, wp, lp);
    }
};

// Answers some slots as a real host would, and counts every call it gets.
class TestHost : public CHtmlExternal {
public:
    int calls = 0;
    std::vector<std::string> completed;
    CString pageAddress, pageTitle;
    std::map<int, CString> shared;

    void SetPageInfo(CString& address, CString& title) override {
        ++calls;
        pageAddress = address;
        pageTitle = title;
    }
    CString area, symbol, mode;
    void SetPageContext(CString& a, CString& s, CString& m) override {
        ++calls;
        area = a;
        symbol = s;
        mode = m;
    }
    void SetSharedValues(CString& a, CString& b, CString& c) override {
        ++calls;
        shared[0] = a;
        shared[1] = b;
        shared[2] = c;
    }
    void GetSharedValue(int index, CString& out) override {
        ++calls;
        auto it = shared.find(index);
        out = it == shared.end() ? CString() : it->second;
    }
    void IsActiveView(int* active) override {
        ++calls;
        if (active) *active = 1;
    }
    void GetEnvValue(CString& name, CString& parameter, CString&, CString& out) override {
        ++calls;
        if (name == "APPVERSION") out = "6.2.0.15";
        else if (name == "SYMBOLAUTH") out = parameter.Right(3) == ".TW" ? "1" : "0";
    }
    int SetStyleMode(CString& a, CString& b) override {
        ++calls;
        return a == "0" && b == "1" ? 1 : 0;
    }
    int ReadQuote(CString& symbols, CString& fields, CString& out) override {
        ++calls;
        out = symbols + "|" + fields + "|台積電";
        return 2;
    }
    void GetSymbolGroups(CString&, CString& out) override {
        ++calls;
        out += "自選一:2330.TW;";  // appends, as the host interface does
    }
    void OnDocumentComplete(CString& address) override { completed.push_back(static_cast<LPCSTR>(address)); }
    void OnProgress(int, int) override {}
    void OnBeforeNavigate(CString&, int, CString&, CString&, CString&, BOOL*) override {}
};

class WebTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Serves `html` at `path` on the loopback server.
    void Page(const std::string& path, const std::string& html);
    std::string Url(const std::string& path) const { return server_->BaseUrl() + path; }
    // The same page by a host name that is not trusted.
    std::string UntrustedUrl(const std::string& path) const {
        return "http://localhost:" + std::to_string(server_->Port()) + path;
    }
    // Navigates and waits for the document.
    void Load(const std::string& url);
    std::string Eval(const std::string& script);

    static sim::HttpServer* server_;
    static std::mutex lock_;
    static std::map<std::string, std::string> pages_;
    static std::vector<sim::HttpRequest> requests_;

    RecordingParent parent_;
    CQVHtmlCtrl ctrl_;
    TestHost host_;
};
