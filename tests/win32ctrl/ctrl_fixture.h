/*
 * Gives every test an offscreen application, registered dialog templates and empty responder
 * slots, so a modal window is answered by what the test itself installs. A test makes a
 * RecordingParent, hangs controls on it with MakeControl, drives them with Click or Key, and reads
 * back what the parent recorded or what TextOf returns. SetUp has to run before a window is made,
 * since it creates the application and registers the templates. The input helpers pump the message
 * queue before they return, so posted effects can be checked on the next line.
 */
#pragma once
// Shared set-up of the control and dialog tests: the offscreen Qt application,
// the test templates, responders cleared between tests, and a parent window
// that records what its controls tell it.
#include "win32/afxdlgs.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Reads in binary so the bytes arrive unchanged; a file that cannot be opened gives an empty
// string, not an error.
inline std::string ReadFixture(const char* name) {
    std::ifstream f(std::string(WIN32CTRL_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class CtrlTest : public ::testing::Test {
protected:
    // Pictures the tests render go into the test's own temporary folder.
    std::string Png(const char* name) const { return (home_.path() / name).string(); }
    sorvik::test::TempHome home_;

    void SetUp() override {
        win32ui::EnsureTestApplication();
        InitCommonControls();
        for (const char* f : {"settings.xml", "sample.xml", "page1.xml", "page2.xml"}) {
            std::string err;
            ASSERT_TRUE(AfxRegisterDialogTemplate(ReadFixture(f), &err)) << f << ": " << err;
        }
        win32ui::SetDialogResponder(nullptr);
        win32ui::SetMessageBoxResponder(nullptr);
        win32ui::SetFileDialogResponder(nullptr);
        // The log is taken and dropped, so a test that counts entries sees just its own.
        win32ui::TakeModalLog();
    }
    void TearDown() override {
        // Responders usually capture a test's locals by reference, so they go before the pump
        // below can deliver a late message to them.
        win32ui::SetDialogResponder(nullptr);
        win32ui::SetMessageBoxResponder(nullptr);
        win32ui::SetFileDialogResponder(nullptr);
        win32ui::PumpPendingMessages();
    }
};

// What a parent window heard from its children.
struct Heard {
    // For WM_DRAWITEM the code field holds the control type, and pos stays 0 for everything but
    // scrolling.
    UINT msg;   // WM_COMMAND, WM_NOTIFY, WM_HSCROLL, WM_VSCROLL, WM_DRAWITEM
    int id;     // control id
    UINT code;  // notification or scroll code
    int pos;    // scroll position
};

class RecordingParent : public CWnd {
public:
    std::vector<Heard> heard;
    // Answers to WM_NOTIFY codes (e.g. veto a change).
    std::vector<std::pair<UINT, LRESULT>> answers;
    // Asked before the answers list; a nonzero result is final, while 0 falls through to the list.
    std::function<LRESULT(NMHDR*)> onNotify;
    std::function<void(DRAWITEMSTRUCT*)> onDrawItem;

    BOOL CreateTop(int w = 480, int h = 360) {
        LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
        if (!CreateEx(0, cls, "parent", WS_POPUP | WS_VISIBLE, 40, 40, w, h, nullptr, nullptr)) return FALSE;
        win32ui::PumpPendingMessages();
        return TRUE;
    }

    bool Has(UINT msg, int id, UINT code) const {
        for (const Heard& e : heard)
            if (e.msg == msg && e.id == id && e.code == code) return true;
        return false;
    }
    int Count(UINT msg, UINT code) const {
        int n = 0;
        for (const Heard& e : heard)
            if (e.msg == msg && e.code == code) ++n;
        return n;
    }
    std::vector<UINT> Codes(UINT msg) const {
        std::vector<UINT> out;
        for (const Heard& e : heard)
            if (e.msg == msg) out.push_back(e.code);
        return out;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_COMMAND:
            // A command from a menu or accelerator has no window in lParam and is not recorded.
            if (lParam) heard.push_back({WM_COMMAND, LOWORD(wParam), HIWORD(wParam), 0});
            break;
        case WM_NOTIFY: {
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            heard.push_back({WM_NOTIFY, static_cast<int>(hdr->idFrom), hdr->code, 0});
            if (onNotify) {
                LRESULT r = onNotify(hdr);
                if (r) return r;
            }
            // With two answers for one code the first in the list wins.
            for (auto& [code, r] : answers)
                if (code == hdr->code) return r;
            return 0;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            // A window's own scroll bar sends no handle and is recorded as id 0. The position is a
            // signed 16-bit value, so 0xFFFF is recorded as -1.
            heard.push_back({message, lParam ? ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) : 0, LOWORD(wParam),
                             static_cast<short>(HIWORD(wParam))});
            return 0;
        case WM_DRAWITEM: {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            heard.push_back({WM_DRAWITEM, static_cast<int>(wParam), dis->CtlType, 0});
            if (onDrawItem) onDrawItem(dis);
            // TRUE tells the sender that the item was drawn, whether or not onDrawItem is set.
            return TRUE;
        }
        default: break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A control of `cls` in the parent at (x, y, w, h) with the id.
inline HWND MakeControl(RecordingParent& p, const char* cls, DWORD style, int id, int x = 10, int y = 10, int w = 200, int h = 24,
                        const char* text = "") {
    HWND c = ::CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, p.GetSafeHwnd(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    win32ui::PumpPendingMessages();
    return c;
}

inline void Click(HWND h, int x, int y) {
    win32ui::SimulateMouse(h, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    win32ui::SimulateMouse(h, WM_LBUTTONUP, x, y, 0);
    win32ui::PumpPendingMessages();
}

inline void Key(HWND h, UINT vk, const char* text = nullptr, UINT mods = 0) {
    win32ui::SimulateKey(h, vk, true, mods, text);
    win32ui::SimulateKey(h, vk, false, mods, text);
    win32ui::PumpPendingMessages();
}

inline std::string TextOf(HWND h) {
    // Text is cut to 511 bytes and the terminator.
    char buf[512] = "";
    ::GetWindowText(h, buf, sizeof(buf));
    return buf;
}
