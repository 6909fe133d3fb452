#pragma once
// Windows for the split-window tests: a top-level host, area windows that
// remember their creation parameter and paint a solid colour, and a split
// window that records its layout actions.
#include "dizi/qvsplitwnd.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <vector>

class CTestAreaWnd : public CWnd {
    DECLARE_DYNCREATE(CTestAreaWnd)

public:
    void* m_info = nullptr;
    int m_paints = 0;

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        m_info = cs->lpCreateParams;
        return CWnd::OnCreate(cs);
    }
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(250, 250, 240));
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(4, 4, "0123456789", 10);
        ++m_paints;
    }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};

class CRecordingSplitWnd : public CQVSplitWnd {
public:
    std::vector<int> m_actions;

protected:
    void OnAction(ActionType action) override { m_actions.push_back(action); }
};

// A host window of the given client size with a split window filling it.
struct SplitHost {
    SplitHost(int cx, int cy) {
        win32ui::EnsureTestApplication();
        host.CreateEx(0, nullptr, "host", WS_POPUP | WS_CLIPCHILDREN, 0, 0, cx, cy, nullptr, nullptr);
        CRect client;
        host.GetClientRect(&client);
        split.Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, &host, 100);
        host.ShowWindow(SW_SHOW);
        host.MoveWindow(0, 0, cx, cy);
        win32ui::PumpPendingMessages();
    }
    ~SplitHost() {
        if (::IsWindow(host.m_hWnd)) host.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    void Resize(int cx, int cy) { split.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE); }
    CRect WindowRectOf(int area) {
        CRect r;
        split.GetAreaWnd(area)->GetWindowRect(&r);
        split.ScreenToClient(&r);
        return r;
    }
    CWnd host;
    CRecordingSplitWnd split;
};
