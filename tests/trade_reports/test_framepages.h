/*
 * Joins a frame window with fixed replies to the page interface. The class adds no fields and no
 * method calls another, so calls may come in any order and a setter never changes what a getter
 * returns. A test that needs linked answers must override each method involved.
 */
#pragma once
// A main frame of test for the report tests: a frame window that answers
// every page question of the program's main frame with "none"; a test
// overrides what it looks at.
#include "common/frame/framepages.h"
#include "win32/cstring.h"
#include "win32/frame.h"

class CTestFramePages : public CFrameWnd, public IFramePages {
public:
    BOOL ExecuteUrl(LPCSTR, int) override { return FALSE; }
    // Null here means that no document was opened, so code under test takes its path for a failed
    // open.
    CDocument* OpenAddressAsDocument(LPCSTR, int) override { return nullptr; }
    CDocument* OpenPageDocument(LPCSTR, int) override { return nullptr; }
    CDocument* GetActivePageDocument() const override { return nullptr; }
    CWnd* GetActiveViewWnd() const override { return nullptr; }
    void ShowLastError(UINT, LPCSTR, UINT) override {}
    void KillAutoPlayTimer() override {}
    void StopActivityAnimation() override {}
    void PlayBusyAnimation(BOOL) override {}
    int GetCurrentScreen() const override { return 0; }
    // Differs from the current screen's 0, so the two never compare equal.
    int GetPreviousScreen() const override { return -1; }
    int TabKind(int) const override { return 0; }
    int GetScreenMode() const override { return 0; }
    // Selecting screen 3, for example, still leaves GetCurrentScreen at 0.
    void SelectScreen(int, BOOL, BOOL) override {}
    BOOL ActivateScreen(int, BOOL, BOOL) override { return FALSE; }
    BOOL CreateScreen(int) override { return FALSE; }
    BOOL HasScreenFrame(int) const override { return FALSE; }
    BOOL ShowExtraScreenTab(BOOL, int) override { return FALSE; }
    BOOL IsQueryPaneAvailable(BOOL, int) override { return FALSE; }
    BOOL LoadScreenPage(int, LPCSTR, int) override { return FALSE; }
    // Both strings keep what the caller put in them; only FALSE tells that nothing was found.
    BOOL GetStartPageItem(int, CString&, CString&) const override { return FALSE; }
    BOOL IsActivePagePinned() const override { return FALSE; }
    void SetPageSlot(int, LPCSTR) override {}
    // With no result to test, a caller reusing a filled string sees its old text.
    void GetPageSlot(int, CString&) const override {}
    void SetPageValue(char, LPCSTR, LPCSTR) override {}
    void GetPageValue(char, LPCSTR, CString&) const override {}
    BOOL LookupMapText(int, CString&) const override { return FALSE; }
    int GetReportMapId() const override { return 0; }
};
