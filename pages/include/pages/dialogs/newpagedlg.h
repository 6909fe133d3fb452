#pragma once
// New pages start from a layout (areas without panes' content).
//
// CLayoutFolderListCtrl: a folder list that either shows its folder's layout
//   files (mode 1) or the built-in layouts named by the string resources
//   47302-47329 (mode 2: each string a layout name with its extension, listed
//   under the part before the first dot; the packed system store holds the
//   layouts). In display style 3 it draws a thumbnail of each layout.
// CNewPageDlg (template 201): the built-in layouts with thumbnails; OK gives
//   the chosen layout's string text. The main frame's new-page command 6001
//   opens a new page from it.
#include "dizi/qvfolderlistctrl.h"
#include "kit/xtresize.h"

#include <memory>

inline constexpr UINT kNewPageDialog = 201;
inline constexpr int kNewPageNote = 5951;
inline constexpr int kNewPageNoDefault = 1109;   // hidden: the default button while nothing is chosen
inline constexpr UINT kStrNewPageNote = 47700;
inline constexpr UINT kStrBuiltInLayoutFirst = 47302;
inline constexpr UINT kStrBuiltInLayoutLast = 47329;
// The main frame's new-page command.
inline constexpr UINT kCmdNewPage = 6001;

class CLayoutFolderListCtrl : public CQVFolderListCtrl {
public:
    enum Mode { kFolderMode = 1, kBuiltInMode = 2 };

    CLayoutFolderListCtrl();
    ~CLayoutFolderListCtrl() override;

    void SetMode(int mode) { m_nMode = mode == kBuiltInMode ? kBuiltInMode : kFolderMode; }
    int GetMode() const { return m_nMode; }
    // Where the names of the built-in layouts come from.
    void SetResourceModule(HINSTANCE module) { m_hResource = module; }

    // Code 5 (preview) is answered here: the item's layout drawn from its
    // file (mode 1) or from the packed system store (mode 2).
    LRESULT SendNotify(UINT code, LPARAM param) override;
    // Mode 2 lists the built-in layouts again.
    BOOL Refresh(int focusIndex = -1) override;

    // The display name of a built-in layout text: up to the first dot.
    static CString DisplayNameOf(const CString& text);

private:
    BOOL RefreshBuiltIn(int focusIndex);

    int m_nMode = kFolderMode;
    HINSTANCE m_hResource;
};

class CNewPageDlg : public CXTResizeDialog {
public:
    explicit CNewPageDlg(CWnd* parent);
    ~CNewPageDlg() override;

    // The chosen layout's text after IDOK.
    const CString& GetLayout() const { return m_strLayout; }
    CLayoutFolderListCtrl* GetFolderList() const { return m_list.get(); }
    // Forgets the remembered layout and size (tests start afresh).
    static void ForgetRemembered();
    static const CString& RememberedLayout();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT ListNotify(UINT code, LPARAM param, CWnd* owner);
    LRESULT OnListNotify(UINT code, LPARAM param);
    void ShowLayouts();
    void UpdateButtons();
    BOOL SelectionIsLayout(CString* path) const;

    CString m_strNote;
    CString m_strLayout;
    std::unique_ptr<CLayoutFolderListCtrl> m_list;
};
