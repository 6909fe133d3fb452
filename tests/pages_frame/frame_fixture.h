#pragma once
// A main frame made the way the program makes it, in a fresh home folder,
// showing a page file whose panes are test panes (modes 12 and 13) with test
// settings that hold a symbol and a list.
#include "logged_in_session.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "app/doc/pagedoctemplate.h"
#include "app/doc/qvdoc.h"
#include "app/startup/sorvikapp.h"
#include "pages/modes/modedata.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"
#include "qvcommon/qvcommon.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace panetest {

// Settings of a test mode: a symbol, a list, a symbol lock.
class CTestModeData : public CModeData {
public:
    explicit CTestModeData(int mode) : CModeData(mode) {}
    BOOL HasListID() const override { return TRUE; }
    CListID* GetListID(int) override { return &list; }
    BOOL GetSymbol(CString& out) const override
    {
        if (symbol.IsEmpty())
            return FALSE;
        out = symbol;
        return TRUE;
    }
    BOOL SetSymbol(const CString& text, BOOL, BOOL testOnly) override
    {
        if (text.IsEmpty())
            return FALSE;
        if (!testOnly)
            symbol = text;
        return TRUE;
    }
    BOOL IsSymbolLocked() const override { return locked; }

    CString symbol;
    CListID list;
    BOOL locked = FALSE;
};

// A pane that shows the symbol of its settings and notes every symbol sent to it.
class CSymbolPane : public CPaneWnd {
    DECLARE_DYNCREATE(CSymbolPane)
public:
    LRESULT OnSymbol(WPARAM wParam, LPARAM)
    {
        const char* text = reinterpret_cast<const char*>(wParam);
        received.emplace_back(text ? text : "");
        if (CModeData* data = GetCurrentModeData())
            data->SetSymbol(text ? text : "", TRUE, FALSE);
        return 0;
    }
    LRESULT OnList(WPARAM wParam, LPARAM)
    {
        lists.push_back(reinterpret_cast<CListID*>(wParam));
        return 0;
    }
    BOOL GetSymbolID(CString& id) override
    {
        CModeData* data = GetCurrentModeData();
        return data && data->GetSymbol(id);
    }
    // The background of the colour scheme and the symbol of the settings.
    void DrawBackground(CDC* pDC) override;
    // Notes the edited settings handed to the pane.
    void ApplyModeData(CModeData* data) override { applied.push_back(data); }
    std::vector<CModeData*> applied;
    std::vector<std::string> received;
    std::vector<CListID*> lists;

protected:
    DECLARE_MESSAGE_MAP()
};

class FrameTestApp : public CSorvikApp {
public:
    FrameTestApp()
    {
        SetRegistryKey("Velmora\\PaneFrameTest");
        m_pszProfileName = "SORVIKTEST";
    }
};

// One area of the test page: its tabs as (mode, SyncID) pairs.
struct AreaSpec {
    std::vector<std::pair<int, int>> tabs;
    int active = 0;
    bool multiSync = false;
};

class PageFrameTest : public ::testing::Test {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a page of one tab whose areas stand side by side and opens it
    // in the main frame; every pane's settings become test settings holding
    // the symbol "OLD<area><tab>".
    void OpenPage(const std::vector<AreaSpec>& areas, int activeArea = 0);

    CPaneFrame* Frame(int area) const { return view ? view->GetFrame(area) : nullptr; }
    CSymbolPane* Pane(int area, int tab) const
    {
        CPaneFrame* frame = Frame(area);
        return frame ? dynamic_cast<CSymbolPane*>(frame->GetPaneWnd(tab)) : nullptr;
    }
    CTestModeData* Data(int area, int tab) const
    {
        CPaneFrame* frame = Frame(area);
        CPaneRecord* record = frame ? frame->GetPaneRecordAt(tab) : nullptr;
        return record ? dynamic_cast<CTestModeData*>(record->GetCurrentModeData()) : nullptr;
    }
    std::string Path(const std::string& name) const;

    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<FrameTestApp> app;
    sorvik::test::ScopedResponder<QvMessageResponder> responder;
    std::vector<std::string> asked;
    CFrameMgr* mgr = nullptr;
    HWND mgrHwnd = nullptr;
    CMainFrame* frame = nullptr;
    CqvDoc* doc = nullptr;
    CPageViewWnd* view = nullptr;
};

} // namespace panetest
