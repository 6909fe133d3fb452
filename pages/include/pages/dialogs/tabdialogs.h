#pragma once
// Dialogs of page tabs and pane tabs.
//
// CNameDlg (template 221) asks for a new name of a page tab (target: the page
// view) or of a pane tab (target: a pane frame). OK with the name unchanged
// closes at once; otherwise the trimmed name is checked by the page view
// (CPageViewWnd::IsNameRejected) and a refused name empties the edit and
// keeps the dialog open.
//
// CPasteModeDlg (template 216) asks how a copied area goes into the active
// area: 0 every copied pane as a new tab, 1 the copied active pane as a new
// tab after the active one, 2 in place of the whole area, 3 in place of the
// active pane.
//
// CArrangeTabsDlg (template 217) reorders and renames a list of tab names.
// The caller hands its names and their positions; after OK its lists hold the
// names in their new order and, for each, the position the tab had before.
#include "win32/dlg.h"

#include <memory>
#include <string>
#include <vector>

inline constexpr UINT kNameDialog = 221;
inline constexpr int kNameEdit = 1121;

inline constexpr UINT kArrangeTabsDialog = 217;
inline constexpr int kArrangeTabsList = 1225;
inline constexpr int kArrangeTabsUp = 1101;
inline constexpr int kArrangeTabsDown = 1102;
inline constexpr int kArrangeTabsRename = 1103;

inline constexpr UINT kSyncLinkDialog = 207;
inline constexpr UINT kPasteModeDialog = 216;
inline constexpr int kPasteModeFirst = 1178;  // radio buttons 1178-1181: modes 0-3

class CPageViewWnd;
class CPaneFrame;
class CPaneWnd;
class CQVIconButton;

// CSyncLinkDlg (template 207) links areas while it is up: the mouse is
// captured, and a click on the active pane of any area of the page gives that
// area the link group of the dialog's area (a free group 0-8 is taken for an
// area without one) and hands it the area's symbol and list. Enter, Esc, the
// OK button or the close box end it with IDOK; the caption drags it.
class CSyncLinkDlg : public CDialog {
public:
    CSyncLinkDlg(CPageViewWnd* pageView, CPaneFrame* frame);
    int GetGroup() const { return m_nGroup; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // TRUE when the message is taken; `screen` is the mouse point.
    BOOL Filter(UINT message, WPARAM wParam, CPoint screen);
    void UpdateCaptionRect();
    CPaneWnd* PaneAt(CPoint screen, CPaneFrame** frame) const;
    BOOL OnButtonOrClose(CPoint screen) const;
    void LinkPane(CPaneWnd* pane, CPaneFrame* frame);

    CPageViewWnd* m_pPageView;
    CPaneFrame* m_pFrame;
    int m_nGroup = -1;
    CPoint m_ptLast{-0x7fff, -0x7fff};
    CRect m_rcCaption;
};

class CNameDlg : public CDialog {
public:
    CNameDlg(const CString& name, CWnd* target, CWnd* parent);
    CString GetName() const { return m_strName; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_strName;
    CString m_strInitial;
    CWnd* m_pTarget;
};

class CArrangeTabsDlg : public CDialog {
public:
    // `names` and `positions` receive the result on OK; `owner` owns the
    // rename dialog (and decides, as its target, which names are taken).
    CArrangeTabsDlg(std::vector<CString>& names, std::vector<int>& positions, CWnd* owner);
    ~CArrangeTabsDlg() override;
    // The tab the list opens on (the page's current tab); none by default.
    void SetCurrentTab(int tab) { m_nCurrent = tab; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    int Selection() const;
    void Fill(int select);
    void UpdateButtons();
    void Move(int from, int to);
    void Rename();

    std::vector<CString>& m_callerNames;
    std::vector<int>& m_callerPositions;
    std::vector<CString> m_names;
    std::vector<int> m_positions;
    CWnd* m_pOwner;
    int m_nCurrent = -1;
    // Up and down show images 3 and 4 of the button strip 55.
    std::unique_ptr<CQVIconButton> m_up, m_down;
};

class CPasteModeDlg : public CDialog {
public:
    explicit CPasteModeDlg(CWnd* parent, int choice = 0);
    int GetChoice() const { return m_nChoice; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    int m_nChoice;
};
