#pragma once
// The page wizard: a wizard sheet that sets up a pane for one of the modes
// 1 to 16. It holds one settings record per mode, copied from the default
// pane record ("def.xml") when it is given its pane; its first page lets the
// user choose the mode (the chosen type, mode - 1), and the mode's setting
// pages edit that mode's record. Apply copies the record of a mode into the
// pane record, creating the mode's settings there when the pane has none.
//
// The setting pages come in one of two ways: the caller adds those of one
// mode (AddModePages; the type is then fixed), or, when the caller adds
// none, the sheet puts in those of the type chosen on the first page each
// time the user goes on from it. Finish stores every opened setting page
// into its record; a page that refuses keeps the sheet open on that page.
#include "pages/modes/modesheet.h"
#include "win32/afxdlgs.h"

#include <array>
#include <memory>
#include <vector>

class CModeData;
class CPaneRecord;
class CPaneWnd;

inline constexpr int kWizardModeCount = 16;

// The setting pages of a mode as the wizard shows them, in order, each a
// page of that mode's settings sheet; none for a mode without pages.
std::vector<std::unique_ptr<CModePropertyPage>> CreateWizardSettingPages(int mode);

// What makes the setting pages of a mode. The family that owns the mode's
// settings sheet registers it with its pane modes.
using WizardPagesMaker = std::vector<std::unique_ptr<CModePropertyPage>> (*)();
// Makes `make` the maker of the pages of `mode`; FALSE, nothing changed, for
// a mode outside 0..17, a null maker or a mode that has its maker already.
BOOL RegisterWizardSettingPages(int mode, WizardPagesMaker make);

// A maker's pages: one of each of Pages, in order.
template <class... Pages>
std::vector<std::unique_ptr<CModePropertyPage>> MakeWizardPages()
{
    std::vector<std::unique_ptr<CModePropertyPage>> pages;
    (pages.push_back(std::make_unique<Pages>()), ...);
    return pages;
}

// A setting page that, while active, hides the wizard's Next and moves Back
// into its place: the wizard then gives Finish a place of its own, beside
// Cancel, so that Back never stands over it.
class CWizardButtonsMover {
public:
    virtual ~CWizardButtonsMover() = default;
};

class CWizardPropertySheet : public CPropertySheet {
public:
    CWizardPropertySheet(LPCSTR caption, CWnd* parent, UINT firstPage = 0);
    ~CWizardPropertySheet() override;

    // Keeps the pane and fills the records of modes 1 to 16 from the default
    // pane record (fonts back to the defaults).
    void SetPane(CPaneWnd* pane);
    CPaneWnd* GetPane() const { return m_pPane; }
    // The pane record the sheet applies to: the pane's, or one given
    // without a pane window.
    void SetPaneRecord(CPaneRecord* record) { m_pRecord = record; }
    CPaneRecord* GetPaneRecord() const;
    // The record of a mode (1..16); null outside or before SetPane.
    CModeData* GetModeData(int mode) const;
    // Binds a setting page to the record of the current type.
    BOOL BindPage(CModePropertyPage* page);
    // The chosen type: mode - 1 (0..15).
    int GetChosenType() const { return m_chosenType; }
    void SetChosenType(int type);
    // Makes `mode` the chosen type and adds its setting pages, each bound to
    // the mode's record; the type is fixed from then on. Call after SetPane.
    void AddModePages(int mode);
    BOOL IsTypeFixed() const { return m_fixed; }
    // The first page's choice: the chosen type becomes `type` and, unless
    // the type is fixed, the setting pages become those of its mode.
    void ChooseType(int type);
    // The setting pages the sheet holds now, in order.
    std::vector<CModePropertyPage*> GetSettingPages() const;
    // Stores every opened setting page into its record; FALSE (the refusing
    // page shown) when one refuses.
    BOOL ApplySettingPages();
    // Back, Next and Finish as the active page allows; `listedMode` is the
    // mode the first page's list shows (0: the chosen type).
    void UpdateWizardButtons(int listedMode = 0);

    // Copies the record of `mode` into the pane record's settings of that
    // mode (created and added when missing); FALSE for other modes or
    // without a pane record.
    BOOL Apply(int mode);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // A setting page whose changes Finish stored; the sheet keeps the
    // accepted pages in order (GetAcceptedPages).
    virtual void OnPageAccepted(CModePropertyPage* page);
    const std::vector<CModePropertyPage*>& GetAcceptedPages() const { return m_accepted; }

    // What a page posts when it becomes active: the buttons it needs
    // (wParam 0, lParam the PSWIZB_ flags).
    static constexpr UINT kMsgSetWizardButtons = WM_USER + 112;

protected:
    // The buttons a page asked for.
    LRESULT OnSetWizardButtonsMsg(WPARAM wParam, LPARAM lParam);
    // A click on an empty part of the sheet, or one a page passes on
    // (wParam 0, the page's point): handled as the sheet's own click.
    void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    // With pages chosen later, the sheet is made big enough for the pages
    // of every mode.
    BOOL LoadDialogTemplate(DlgTemplateEx& out) override;

private:
    BOOL LoadWizardTemplate(DlgTemplateEx& out, bool& moversShown);
    // Finish in Next's place, or, while the setting pages include one that
    // moves the buttons, in a place of its own right of Next.
    void PlaceFinishButton();
    CRect m_backPlace{0, 0, 0, 0};
    CRect m_nextPlace{0, 0, 0, 0};
    void RemoveSettingPages();

    CPaneWnd* m_pPane = nullptr;
    CPaneRecord* m_pRecord = nullptr;
    std::array<std::unique_ptr<CModeData>, kWizardModeCount> m_data;
    int m_chosenType = 0;
    BOOL m_fixed = FALSE;
    // The mode whose setting pages the sheet holds (0: none made yet).
    int m_pagesMode = 0;
    std::vector<std::unique_ptr<CModePropertyPage>> m_settingPages;
    std::vector<CModePropertyPage*> m_accepted;
};

// The common first page: the list of modes the user may choose (modes
// hidden by the menu configuration are left out). With the type fixed by the
// caller the list only shows it.
class CWizardPage : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 53800;
    static constexpr int kModeList = 1001;
    CWizardPage();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;
    // The modes the list offers, in list order.
    const std::vector<int>& GetOfferedModes() const { return m_modes; }
    // The mode selected in the list (0 when none).
    int GetListedMode() const;

protected:
    void OnModeSelChange();
    DECLARE_MESSAGE_MAP()

private:
    BOOL TakeChoice();
    std::vector<int> m_modes;
};
