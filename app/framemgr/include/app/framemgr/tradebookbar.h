#pragma once
// CTradeBookBar: the frame manager's floating dialog bar of the trade book
// (CTradeBookWnd, child 9988). It floats in the program's own floating frame,
// hidden until shown, four fifths of the nearest monitor wide and two thirds
// high; the book fills its client area, is loaded when the bar is shown and
// not loaded, and follows the trade login state.
#include "common/controls/qvdockframe.h"

#include <memory>

class CFrameMgr;
class CTradeBookWnd;

class CTradeBookBar : public CFloatDialogBar {
public:
    static constexpr UINT kTemplateId = 9486;
    CTradeBookBar();
    ~CTradeBookBar() override;

    // Creates the bar under the frame manager with the caption of string
    // `captionId` and floats it, hidden. FALSE when the bar or the book
    // cannot be made.
    BOOL Create(CFrameMgr* mgr, UINT captionId, UINT barId);
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    BOOL OnFloatingClose() override { return TRUE; }
    // Loads the book when it exists and is not loaded.
    void EnsureLayout();
    // A changed login state (logged-in flag, the trading service) goes to
    // the book; the same state again does nothing.
    void SetLoginState(BOOL loggedIn, const CString& text);
    int GetLoginState() const { return m_nLoginState; }
    // Shows the floating frame with the book loaded, and brings it forward.
    BOOL ShowBook();
    BOOL IsBookShown() const;

    CTradeBookWnd* GetTradeBook() const { return m_pBook.get(); }
    CQvDockFrame* GetDockFrame() const { return m_pDock; }
    BOOL IsSetUp() const { return m_bSetUp; }

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CFrameMgr* m_pMgr = nullptr;
    BOOL m_bSetUp = FALSE;
    CQvDockFrame* m_pDock = nullptr;
    std::unique_ptr<CTradeBookWnd> m_pBook;
    int m_nLoginState = -1;
};
