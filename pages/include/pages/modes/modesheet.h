#pragma once
// The settings dialogs of the pane modes: a modal property sheet whose pages
// edit one settings record of a pane.
//
// `CModePropertyPage` is the base of every page: it knows whether its dialog
// has been created (only opened pages take part in the sheet's apply and
// restore walks) and moves values between a settings record and its
// controls through six virtual operations.
//
// `CModePropertySheet` is the base of every mode's sheet: one open sheet of a
// kind at a time across all running instances (a new one ends the old one as
// if Cancel were pressed), the caption "<mode name>設定", OK and Cancel at the
// right, no Apply or Help, and the restore-default / save-as-default buttons
// at the right end of the tab strip. The pane's settings command copies its
// record into the derived sheet's record, runs the sheet and, on IDOK,
// applies the record back; the sheet itself never touches the pane.
#include "dizi/qviconbutton.h"
#include "dizi/qvtooltip.h"
#include "win32/afxdlgs.h"

#include <memory>
#include <span>

class CModeData;

class CModePropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(CModePropertyPage)
public:
    explicit CModePropertyPage(UINT templateId);

    // TRUE from the end of OnInitDialog until the page's window goes.
    BOOL IsInitialized() const { return m_initialized; }
    // The sheet (the page window's parent).
    CWnd* GetParentSheet() const;
    // A record given from outside the page's own sheet (the page wizard):
    // when set, the page edits it in place of its sheet's record.
    void BindModeData(CModeData* data) { m_bound = data; }
    CModeData* GetBoundModeData() const { return m_bound; }
    // The record the page edits: the bound one when it is a Data, else the
    // record of its Sheet (null outside one).
    template <class Data, class Sheet>
    Data* SheetRecord() const
    {
        if (auto* bound = dynamic_cast<Data*>(GetBoundModeData()))
            return bound;
        auto* sheet = dynamic_cast<Sheet*>(GetParentSheet());
        return sheet ? &sheet->GetRecord() : nullptr;
    }

    // Validates the controls and stores them; FALSE refuses (the page has
    // told the user why). Base: TRUE.
    virtual BOOL ApplyChanges();
    virtual void SaveSettings();
    virtual void LoadSettings();
    // Shows the record's values (at start and after a restore).
    virtual void InitControls();
    virtual void ReadModeData(CModeData* data);
    virtual void WriteModeData(CModeData* data);

    BOOL OnInitDialog() override;
    // Stores nothing: pages that edit settings override OnOK or OnApply.
    void OnOK() override;

protected:
    // Fills a combo box with the font faces the program knows, sorted, the
    // current face among them (added when unknown) and selected.
    static void FillFaceCombo(CComboBox& combo, const CString& current);
    // The font choice most pages share: the combo lists the installed faces
    // (sorted) and shows `face`, or the default face of string `defaultFace`
    // (36021 text, 36022 digits) when `face` is empty or not installed; no
    // selection when neither is. A face is found as the first entry that
    // begins with it, in any case.
    static void ShowFaceChoice(CComboBox& combo, const CString& face, UINT defaultFace);
    static constexpr UINT kDefaultTextFace = 36021;
    static constexpr UINT kDefaultDigitFace = 36022;
    // Draws an etched line through the middle of each separator placeholder
    // control, to the page's right margin.
    void DrawSeparators(CDC& dc, std::span<const int> ids);
    // The move-up and move-down buttons of a list page: cells 3 and 4 of the
    // icon bitmap and the tips of strings 43615 and 43616, in a tip control
    // the page keeps; null when the tip control cannot be made.
    std::unique_ptr<CQVToolTip> SetUpMoveButtons(CQVIconButton& up, CQVIconButton& down);
    void OnDestroy();
    void OnOkCommand();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_initialized = FALSE;
    CModeData* m_bound = nullptr;
};

class CModePropertySheet : public CPropertySheet {
public:
    static constexpr UINT kCmdSaveDefault = 5051;
    static constexpr UINT kCmdRestoreDefault = 5052;

    // instanceName: the kind's GUID text (empty: no single-instance rule);
    // mode: 1..17, names the caption.
    CModePropertySheet(const CString& instanceName, CWnd* parent, int mode);
    ~CModePropertySheet() override;

    // Must be called before the sheet runs.
    void EnableDefaultButtons(BOOL enable) { m_defaultButtons = enable; }
    BOOL GetDefaultButtonsEnabled() const { return m_defaultButtons; }
    // ApplyChanges of every opened page in order; FALSE at the first refusal.
    BOOL ApplyAllPages();
    // "確定要存為預設值嗎?" with Yes / No; FALSE only on No.
    BOOL AskApply();
    // Restore default: asks with Yes / No (`style` adds the icon) and gives
    // the default pane record's settings of `mode`; null on No or when the
    // default record has none.
    CModeData* AskRestoreDefaults(int mode, UINT style = MB_ICONEXCLAMATION);
    // Save as default: applies every opened page, asks, and gives the default
    // pane record's settings of `mode` to copy into; null on a refusal or No.
    CModeData* ApplyAndAskSaveDefaults(int mode);
    // InitControls of every opened page, after the record changed under them.
    void RefreshOpenedPages();
    // Writes the default pane record (the defaults of every mode).
    static BOOL SaveDefaultRecords();

    // Restore default for a sheet that edits its own `record` of type Data:
    // asks, copies the stored defaults of `mode` into it, normalises it and
    // refreshes the opened pages.
    template <class Data>
    void RestoreDefaultsInto(Data& record, int mode, UINT style = MB_ICONEXCLAMATION)
    {
        auto* defaults = dynamic_cast<Data*>(AskRestoreDefaults(mode, style));
        if (!defaults)
            return;
        record.Assign(*defaults);
        record = *defaults;
        record.Normalize();
        RefreshOpenedPages();
    }
    // Save as default from such a `record`: the stored defaults of `mode`
    // take it and the default pane record is written. The defaults are marked
    // as stored with their font (the initialised flag): only such a record is
    // written to the defaults file and read back, and only it carries its
    // font there. (The record's UseUserFont switch is the user's own pane
    // preference and is copied as it stands.)
    template <class Data>
    BOOL SaveAsDefaultsFrom(const Data& record, int mode)
    {
        auto* defaults = dynamic_cast<Data*>(ApplyAndAskSaveDefaults(mode));
        if (!defaults)
            return FALSE;
        defaults->Assign(record);
        *defaults = record;
        defaults->SetFontStored(TRUE);
        return SaveDefaultRecords();
    }

    virtual void OnRestoreDefault();
    virtual BOOL OnSaveAsDefault();
    // The record the pages edit. Base: one process-wide plain record.
    virtual CModeData* GetModeData();

    BOOL OnInitDialog() override;

    UINT GetInstanceMessage() const { return m_message; }
    BOOL HasMutex() const { return m_mutex != nullptr; }
    CQVIconButton& GetRestoreButton() { return m_restore; }
    CQVIconButton& GetSaveButton() { return m_save; }
    // The caption the sheet shows.
    const CString& GetCaptionText() const { return m_strCaption; }

protected:
    void OnSaveAsDefaultCmd();
    void OnRestoreDefaultCmd();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct MutexHolder;
    void SetInstanceName(const CString& name);
    void CloseOtherInstance();
    void ArrangeOkCancel();
    void CreateDefaultButtons();
    CSize GetDefaultButtonSize();

    std::unique_ptr<MutexHolder> m_mutex;
    UINT m_message = 0;
    CString m_instance;
    CQVIconButton m_restore;
    CQVIconButton m_save;
    CString m_restoreLabel;
    CString m_saveLabel;
    BOOL m_defaultButtons = TRUE;
};
