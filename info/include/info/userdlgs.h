#pragma once
// The user dialogs: the user centre (template 375) with its rights page (376),
// version-notice page (378) and version-list page (377); the login-failure
// dialog (385); the companion program's set-up dialog (518).
//
// The version pages list the frame manager's installed-application table:
// an application takes part while its state is positive; its download record
// is the table record's CDownloadFileHeader.
#include "info/httpdownloader.h"
#include "kit/xtlistctrl.h"
#include "kit/xtmenulistbox.h"
#include "kit/xtresize.h"
#include "win32/afxwin.h"

#include <memory>
#include <vector>

class CXTButton;
class CXTPagerCtrl;
class CXTTabCtrl;
class CInstalledApp;
class CInstalledAppTable;

inline constexpr UINT kUserCenterTemplate = 375;
inline constexpr UINT kUserAuthTemplate = 376;
inline constexpr UINT kUserVerTemplate = 377;
inline constexpr UINT kUserUpTemplate = 378;
inline constexpr UINT kLoginFailTemplate = 385;
inline constexpr UINT kCompanionSetupTemplate = 518;
// Posted by the companion bridge when the companion's installer has ended
// (wParam 1 when the companion was installed, 0 when its package was refused).
inline constexpr UINT WM_COMPANION_SETUP_DONE = 0x62B;
// The login service's notice to the user centre (wParam 5: a version check
// answered, lParam 1 when an update was offered).
inline constexpr UINT WM_USER_LOGIN_NOTICE = 0x46E;

// A page of the user centre: Enter and Esc leave it open; Refresh re-reads
// its content when the page becomes the current one.
class CUserForm : public CXTResizeDialog {
    DECLARE_DYNCREATE(CUserForm)
public:
    CUserForm();
    CUserForm(UINT nIDTemplate, CWnd* pParent);
    BOOL CreatePage(CWnd* pParent) { return CDialog::Create(m_nTemplate, pParent); }
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    virtual void Refresh() {}
    // Enter and Esc typed in the page are the page's own (its buttons, its
    // OK and Cancel), never the hosting dialog's, though the page is a
    // nested control of that dialog for the Tab key.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange*) override {}
    UINT m_nTemplate = 357;
};

// The report list of the user pages: flat header, captions from string ids,
// optional check boxes, sorting by a click on a column header.
class CSizedListCtrl : public CXTListCtrl {
    DECLARE_DYNAMIC(CSizedListCtrl)
public:
    CSizedListCtrl() = default;
    void InitColumns(const UINT* captionIds, int count, BOOL checkBoxes);
    void AttachHeader(BOOL sizeColumns);
    int GetSortColumn() const { return m_nSortCol; }
    bool IsAscending() const { return m_bAscending; }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    int m_nSortCol = -1;
    bool m_bAscending = true;
};

// The rights of the user: exchanges or news providers, each ticked when the
// right is on, with its validity. The ticks cannot be changed.
class CUserAuthDlg : public CUserForm {
    DECLARE_DYNCREATE(CUserAuthDlg)
public:
    explicit CUserAuthDlg(CWnd* pParent = nullptr);
    ~CUserAuthDlg() override;
    BOOL OnInitDialog() override;
    void Refresh() override { ListCategory(); }
    // 0 exchanges, 1 news providers.
    void SelectCategory(int category);
    int GetCategory() const { return m_nCategory; }
    CSizedListCtrl& GetList() { return m_list; }
    // "%Y/%m/%d %H:%M" of a right's date text (eight digits, optionally four
    // more for hours and minutes); empty when it is no date.
    static CString FormatRightDate(const char* text);

protected:
    void ListCategory();
    LRESULT OnCategoryNotify(WPARAM wParam, LPARAM lParam);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

private:
    CSizedListCtrl m_list;
    std::unique_ptr<CXTPagerCtrl> m_pPager;
    CXTMenuListBox m_categories;
    CString m_strCaptionFormat;
    int m_nCategory = 0;
    bool m_bFilled = false;
};

// A display-only entry list: hovering and clicking change nothing.
class CAppMenuListBox : public CXTMenuListBox {
    DECLARE_DYNAMIC(CAppMenuListBox)
protected:
    void OnMouseMove(UINT, CPoint) {}
    void OnLButtonDown(UINT, CPoint) {}
    void OnLButtonUp(UINT, CPoint) {}
    void OnMouseLeave() {}
    DECLARE_MESSAGE_MAP()
};

// What changed in the installed applications: each with its icon, name,
// version and date; their history in the text box.
class CUserUpDlg : public CUserForm {
    DECLARE_DYNCREATE(CUserUpDlg)
public:
    explicit CUserUpDlg(CWnd* pParent = nullptr);
    ~CUserUpDlg() override;
    BOOL OnInitDialog() override;
    BOOL BuildModuleList();
    void FillNotes();
    int GetListedCount() const { return static_cast<int>(m_listed.size()); }
    // The pager's content height for `count` entries.
    static int ContentHeight(int count);
    // The notes text of the given applications.
    static CString NotesText(const std::vector<const CInstalledApp*>& apps);

protected:
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnVersionMessage();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT OnListNotify(WPARAM, LPARAM) { return 1; }
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CXTPagerCtrl> m_pPager;
    CAppMenuListBox m_list;
    std::vector<const CInstalledApp*> m_listed;
};

// The update downloads: the applications with a download, the details and
// progress of the selected one, download or install, stop, version check.
class CUserVerDlg : public CUserForm {
    DECLARE_DYNCREATE(CUserVerDlg)
public:
    explicit CUserVerDlg(CWnd* pParent = nullptr);
    ~CUserVerDlg() override;
    BOOL OnInitDialog() override;
    // The list is read again, except while a download runs: the row and the
    // buttons of that download stay as they are.
    void Refresh() override {
        if (!m_downloader.IsRunning())
            FillList();
    }
    void FillList();
    void EnableDetails(BOOL enable);
    void EnableListControls(BOOL enable);
    // Installs the record's downloaded file, first asking whether to when
    // `ask`; a missing or unverified file resets the record (0).
    int InstallRecord(CInstalledApp* app, BOOL ask);
    void OnVersionCheckResult(LPARAM flag);
    CSizedListCtrl& GetList() { return m_list; }
    CAsyncHttpDownloader& GetDownloader() { return m_downloader; }
    // "%.2f%%" of received × 100 / total (a total of 0 counts as 1).
    static CString PercentText(unsigned received, unsigned total);

protected:
    void OnDownload();
    void OnStop();
    void OnVersionCheck();
    void ShowRecord(const CInstalledApp* app);
    CInstalledApp* SelectedApp() const;
    LRESULT OnProgress(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

private:
    CSizedListCtrl m_list;
    CProgressCtrl m_progress;
    std::unique_ptr<CXTButton> m_pButtons[3];   // 6657, 6645, 6658
    CAsyncHttpDownloader m_downloader;
    CInstalledApp* m_pDownloading = nullptr;
    unsigned m_nTotal = 0;
    bool m_bAsking = false;
};

// The user centre: rights, version notice and version list in three tabs.
class CUserCenterDlg : public CDialog {
public:
    explicit CUserCenterDlg(CWnd* pParent = nullptr);
    ~CUserCenterDlg() override;
    BOOL Create(CWnd* pParent) { return CDialog::Create(kUserCenterTemplate, pParent); }
    BOOL OnInitDialog() override;
    BOOL SelectPage(int index);
    void OpenVersionPage(int kind);
    void RefreshCurrentPage();
    void UpdateUserLabel();
    int GetCurrentPage() const { return m_nCurPage; }
    int GetPendingCommand() const { return m_nPending; }
    CUserForm* GetPage(int index) const;
    CUserVerDlg* GetVersionPage() const;

protected:
    void SendPendingCommand();
    void OnOK() override { ShowWindow(SW_HIDE); }
    void OnCancel() override { ShowWindow(SW_HIDE); }
    void OnDestroy();
    void OnShowWindow(BOOL bShow, UINT nStatus);
    LRESULT OnLoginNotice(WPARAM wParam, LPARAM lParam);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

private:
    void DestroyPages();
    std::unique_ptr<CXTTabCtrl> m_pTabs;
    std::unique_ptr<CXTButton> m_pOk;
    std::vector<std::unique_ptr<CUserForm>> m_pages;
    CImageList m_images;
    int m_nCurPage = 0;
    int m_nPending = 0;
};

// The login failure: the error text in red, and a way to the version notes.
class CLoginFailDlg : public CDialog {
public:
    CLoginFailDlg(const CString& message, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    const CString& GetMessage() const { return m_strMessage; }

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    CString m_strMessage;
    CFont m_font;
};

// Downloads the US-market companion's installer from the address the active
// trading service names ("TarvelUSDownload") and hands it to the frame
// manager; the state is kept in "SetupStatus.ini" [TarvelUS_Setup] Progress.
class CCompanionSetupDlg : public CDialog {
public:
    explicit CCompanionSetupDlg(CWnd* pParent = nullptr);
    ~CCompanionSetupDlg() override;
    BOOL Create(CWnd* pParent) { return CDialog::Create(kCompanionSetupTemplate, pParent); }
    BOOL OnInitDialog() override;
    void LoadRecord();
    int InstallDownloaded(CDownloadFileHeader* record, BOOL ask);
    const CDownloadFileHeader& GetRecord() const { return m_record; }
    CAsyncHttpDownloader& GetDownloader() { return m_downloader; }
    // The set-up file and its progress value ("NoFile" when missing).
    static CString StatusFilePath();
    static CString ReadProgress();
    static void WriteProgress(LPCSTR value);
    // The address of the companion's installer for the active trading
    // service (empty when it names none); settable for tests.
    static void SetAddressSource(CString (*source)());

protected:
    void OnStart();
    void OnStop();
    LRESULT OnProgress(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetupDone(WPARAM wParam, LPARAM lParam);
    void OnOK() override {}
    // The frame manager keeps the object; a closed window is made again.
    void OnCancel() override { DestroyWindow(); }
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CProgressCtrl m_progress;
    std::unique_ptr<CXTButton> m_pStop;
    CAsyncHttpDownloader m_downloader;
    CDownloadFileHeader m_record;
    CString m_strHandedOver;   // the installer last handed to the bridge
    unsigned m_nTotal = 0;
};
