#pragma once
// The dialogs that choose where something is saved, on the frame of the page
// file dialogs (folder list, folder buttons, remembered size):
//
// CSavePageDlg (template 203): a page file under the user's Page folder; the
//   folder saved into is remembered for the process. With the EditSystemPage
//   setting it also asks whether the page is saved as a system page.
// CSaveLayoutDlg (template 204): a layout file in the user's Layout folder,
//   listed with a thumbnail of each layout.
// CAddFavoriteDlg (template 205): a favourite under the user's Favorite
//   folder; it can also give the favourite a user page number (500-999).
//
// Each takes a name, checks it, builds the full path and asks before an
// existing file is replaced; the caller writes the file.
#include "pages/dialogs/pagefiledlg.h"

#include <memory>

class CQVSpinBox;

inline constexpr UINT kSavePageDialog = 203;
inline constexpr UINT kSaveLayoutDialog = 204;
inline constexpr UINT kAddFavoriteDialog = 205;
inline constexpr int kSaveNameBox = 1121;
inline constexpr int kSaveNameLabel = 1151;
inline constexpr int kSavePlaceButton = 1105;
inline constexpr int kSavePageStyleButton = 1106;
inline constexpr int kSavePageNote = 5953;
inline constexpr int kSaveSystemPageCheck = 1199;
inline constexpr int kFavoriteNumberCheck = 1198;
inline constexpr int kFavoriteNumberBox = 1122;
inline constexpr int kFavoriteNumberLabel = 1245;
inline constexpr int kMaxSaveName = 260;
// The add-to-favourites command of the page.
inline constexpr UINT kCmdAddFavorite = 6430;

// Checks of a typed name shared by the three dialogs: trimmed, accepted by
// the file system (its own message), then 1 to 259 characters without
// / \ < > : " | and "." (message 35071). FALSE with the focus on the box.
BOOL CheckSaveName(CWnd* dialog, CString& name);
// When `path` exists, asks (message 35072 with the name) whether to replace
// it; TRUE when it does not exist or the user says Yes.
BOOL ConfirmReplace(CWnd* dialog, const CString& path, const CString& name);

class CSavePageDlg : public CPageFileDlgBase {
public:
    CSavePageDlg(CWnd* parent, const CString& initialPath);
    ~CSavePageDlg() override;

    const CString& GetPath() const { return m_strPath; }
    // 1 when the system-page box was offered and checked.
    int GetSystemPageFlag() const { return m_nSystemPage; }
    static void ForgetFolder();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnPaint();
    CString GetRoot() const override;
    CString GetStartFolder() const override;
    CString GetExtension() const override;
    void OnInitFrame() override;
    LRESULT OnListNotify(UINT code, LPARAM param) override;
    void UpdateButtons() override;
    CSize& RememberedSize() const override;
    DECLARE_MESSAGE_MAP()

private:
    CString m_strInitial;
    CString m_strPath;
    int m_nSystemPage = 0;
    std::unique_ptr<CQVIconButton> m_place;   // the Page place button, hidden
};

class CSaveLayoutDlg : public CPageFileDlgBase {
public:
    explicit CSaveLayoutDlg(CWnd* parent);
    ~CSaveLayoutDlg() override;

    const CString& GetPath() const { return m_strPath; }

protected:
    // The layout list in file mode: the user's layouts with thumbnails.
    std::unique_ptr<CQVFolderListCtrl> CreateFolderList() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnPaint();
    CString GetRoot() const override;
    CString GetExtension() const override;
    void OnInitFrame() override;
    LRESULT OnListNotify(UINT code, LPARAM param) override;
    void UpdateButtons() override;
    CSize& RememberedSize() const override;
    DECLARE_MESSAGE_MAP()

private:
    CString m_strPath;
    std::unique_ptr<CQVIconButton> m_place;   // the Layout place button, shown checked
};

class CAddFavoriteDlg : public CPageFileDlgBase {
public:
    CAddFavoriteDlg(const CString& initialName, CWnd* parent);
    ~CAddFavoriteDlg() override;

    const CString& GetPath() const { return m_strPath; }
    int GetNumber() const { return m_nNumber; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    CString GetRoot() const override;
    CString GetExtension() const override;
    LRESULT OnListNotify(UINT code, LPARAM param) override;
    void UpdateButtons() override;
    CSize& RememberedSize() const override;

private:
    CString m_strInitial;
    CString m_strPath;
    int m_nNumber = 999;
    std::unique_ptr<CQVSpinBox> m_spin;
};
