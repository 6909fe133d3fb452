#pragma once
// A frame manager as the program's main window with the full user interface,
// for a test that needs what only the full interface shows (the settings
// sheets' restore-default and save-as-default buttons). Undone when it goes.
// A fixture that already has a frame manager hands it in; otherwise one is
// made and destroyed here, without taking the stock manager with it.
#include "app/framemgr/framemgr.h"
#include "common/stock/stockmgr.h"
#include "win32/app.h"

#include <memory>

namespace sorvik::test {

class FullInterface {
public:
    explicit FullInterface(CFrameMgr* existing = nullptr)
    {
        if (!AfxGetApp())
            m_ownApp = std::make_unique<CWinApp>();
        m_app = AfxGetApp();
        m_kept = m_app->m_pMainWnd;
        m_mgr = existing;
        if (!m_mgr) {
            m_mgr = new CFrameMgr;
            if (!m_mgr->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0)) {
                delete m_mgr;
                m_mgr = nullptr;
                return;
            }
            m_made = m_mgr->m_hWnd;
        }
        m_app->m_pMainWnd = m_mgr;
        m_simple = m_mgr->IsSimpleMode();
        m_mgr->SetSimpleMode(0);
    }
    ~FullInterface()
    {
        m_app->m_pMainWnd = m_kept;
        if (m_mgr && !m_made)
            m_mgr->SetSimpleMode(m_simple);
        if (m_made && ::IsWindow(m_made)) {
            // A frame manager ends the stock manager with its window.
            CStockMgr* stocks = g_pStockMgr;
            g_pStockMgr = nullptr;
            ::DestroyWindow(m_made);
            g_pStockMgr = stocks;
        }
    }
    FullInterface(const FullInterface&) = delete;
    FullInterface& operator=(const FullInterface&) = delete;

    bool ok() const { return m_mgr != nullptr; }

private:
    std::unique_ptr<CWinApp> m_ownApp;
    CWinApp* m_app = nullptr;
    CWnd* m_kept = nullptr;
    CFrameMgr* m_mgr = nullptr;
    HWND m_made = nullptr;
    int m_simple = 0;
};

} // namespace sorvik::test
