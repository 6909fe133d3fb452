#pragma once
// Controls of command bars: buttons, pop-ups (menu entries and split
// buttons), combo boxes, edits, labels, galleries and custom controls holding
// a window, and CXTPControls, the ordered list of a bar's controls.
//
// A control is not a window: its bar lays it out, paints it through the paint
// manager and forwards the mouse and keys to it. Its state (enabled, checked)
// comes from the site's command-update handlers unless it has
// xtpFlagManualUpdate. Executing it routes the kit's execute notification and
// then WM_COMMAND to the site (see xtpcommandbarsdefs.h).
//
// Controls are created by run-time class, so derived controls (with
// DECLARE_DYNCREATE) are copied by Clone and made by CXTPControls::Add.
#include "kit/xtpcommandbarsdefs.h"
#include "win32/wndobject.h"

#include <memory>
#include <vector>

class CXTPControls;
class CXTPCommandBar;
class CXTPCommandBars;
class CXTPPopupBar;
class CXTPImageManagerIcon;
class CWnd;
class CEdit;

class CXTPControl : public CCmdTarget {
    DECLARE_DYNCREATE(CXTPControl)
public:
    CXTPControl();
    ~CXTPControl() override;
    // The control a command update is run for; null when the update is for
    // a menu item, a window or anything else than a command-bar control.
    static CXTPControl* FromUI(CCmdUI* pCmdUI);

    // ---- identity and texts
    int GetID() const { return m_nId; }
    void SetID(int nId);
    virtual XTPControlType GetType() const { return m_controlType; }
    CString GetCaption() const { return m_strCaption; }
    virtual void SetCaption(LPCSTR lpszCaption);
    CString GetShortcutText() const { return m_strShortcutText; }
    void SetShortcutText(LPCSTR lpszShortcutText) { m_strShortcutText = lpszShortcutText ? lpszShortcutText : ""; }
    CString GetTooltip() const { return m_strTooltip; }
    void SetTooltip(LPCSTR lpszTooltip) { m_strTooltip = lpszTooltip ? lpszTooltip : ""; }
    CString GetDescription() const { return m_strDescription; }
    void SetDescription(LPCSTR lpszDescription) { m_strDescription = lpszDescription ? lpszDescription : ""; }
    // The status-line text shown while the control is hot (the description
    // when not set).
    CString GetPrompt() const { return m_strPrompt.IsEmpty() ? m_strDescription : m_strPrompt; }
    void SetPrompt(LPCSTR lpszPrompt) { m_strPrompt = lpszPrompt ? lpszPrompt : ""; }
    CString GetParameter() const { return m_strParameter; }
    void SetParameter(LPCSTR lpszParameter) { m_strParameter = lpszParameter ? lpszParameter : ""; }
    DWORD_PTR GetTag() const { return m_nTag; }
    void SetTag(DWORD_PTR nTag) { m_nTag = nTag; }

    // ---- look
    // The image id (the command id unless set).
    int GetIconId() const { return m_nIconId != 0 ? m_nIconId : m_nId; }
    void SetIconId(int nId);
    XTPButtonStyle GetStyle() const { return m_buttonStyle; }
    void SetStyle(XTPButtonStyle buttonStyle);
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD dwFlags);
    BOOL GetBeginGroup() const { return m_bBeginGroup; }
    void SetBeginGroup(BOOL bBeginGroup);
    // Width of controls that have one (edit, combo box, custom, gallery); 0: natural.
    int GetWidth() const { return m_nWidth; }
    virtual void SetWidth(int nWidth);
    int GetHeight() const { return m_nHeight; }
    void SetHeight(int nHeight) { m_nHeight = nHeight; }
    BOOL IsItemDefault() const { return m_bDefaultItem; }
    void SetItemDefault(BOOL bDefault) { m_bDefaultItem = bDefault; }
    // The image of the control in its bar's image manager at the bar's icon size.
    CXTPImageManagerIcon* GetImage(int nWidth = 0) const;

    // ---- state
    BOOL GetEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(BOOL bEnabled);
    BOOL GetChecked() const { return m_bChecked; }
    virtual void SetChecked(BOOL bChecked);
    BOOL GetSelected() const { return m_bSelected; }
    // Pressed: 0 no, 1 by the mouse, 2 by the keyboard.
    int GetPressed() const { return m_nPressed; }
    void SetPressed(int nPressed);
    BOOL GetPopuped() const { return m_bPopuped; }
    DWORD GetHideFlags() const { return m_dwHideFlags; }
    void SetHideFlags(DWORD dwFlags);
    // Sets or clears one hide reason; returns whether visibility changed.
    BOOL SetHideFlag(XTPControlHideFlags flag, BOOL bSet);
    BOOL IsVisible(DWORD dwSkipFlags = 0) const { return (m_dwHideFlags & ~dwSkipFlags) == 0; }
    void SetVisible(BOOL bVisible) { SetHideFlag(xtpHideGeneric, !bVisible); }
    BOOL IsTemporary() const { return m_bTemporary; }
    void SetTemporary(BOOL bTemporary) { m_bTemporary = bTemporary; }
    // Shown only while the active document belongs to one of these templates
    // (the resource ids of the templates); none: always.
    void AssignDocTemplate(UINT nIDResource);
    void ExcludeDocTemplate(UINT nIDResource);
    BOOL IsDocTemplateAssigned(UINT nIDResource) const;
    const std::vector<UINT>& GetAssignedDocTemplates() const { return m_docTemplates; }

    // ---- place
    CXTPCommandBar* GetParent() const { return m_pParent; }
    CXTPControls* GetControls() const { return m_pControls; }
    CXTPCommandBars* GetCommandBars() const;
    int GetIndex() const;
    CRect GetRect() const { return m_rcControl; }
    virtual void SetRect(CRect rcControl);
    BOOL GetWrap() const { return m_bWrap; }
    void SetWrap(BOOL bWrap) { m_bWrap = bWrap; }

    // ---- drawing
    virtual CSize GetSize(CDC* pDC);
    virtual void Draw(CDC* pDC);
    // Repaints the control (bAnimate is accepted; changes show at once).
    void RedrawParent(BOOL bAnimate = TRUE);
    void Redraw() { RedrawParent(FALSE); }
    // Asks the bar to lay itself out again before its next paint.
    void DelayLayoutParent();
    void DelayRedrawParent();

    // ---- behaviour
    // Runs the control (see the top of this file). Disabled controls do nothing.
    virtual void OnExecute();
    void Execute() { OnExecute(); }
    // A click (mouse or Enter) on the control.
    virtual void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0));
    virtual void OnLButtonUp(CPoint point);
    virtual void OnMouseMove(CPoint point);
    // The mouse came to rest over the control.
    virtual void OnMouseHover();
    virtual void OnSetSelected(int bSelected);
    // Keys while the control has the keyboard: TRUE when used.
    virtual BOOL OnHookKeyDown(UINT nChar, LPARAM lParam);
    // Mnemonic and the text it answers to.
    virtual BOOL IsFocusable() const { return m_bEnabled && !(m_dwFlags & xtpFlagSkipFocus); }
    TCHAR GetMnemonic() const;

    // The control takes the state of pControl (caption, ids, flags ...);
    // with bRecursive a pop-up also copies its pop-up bar.
    virtual void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE);
    // A new control of the same run-time class with the same state.
    virtual CXTPControl* Clone(BOOL bRecursive = FALSE);

    // Command-update of the control against a target (the site).
    void UpdateCommandUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

    // Called by the bars.
    virtual void OnAdded() {}
    virtual void OnRemoved() {}
    virtual void OnCalcDynamicSize(DWORD dwMode) {}
    virtual void OnShowWindowsInBar(BOOL bShow) {}   // custom and edit controls show their windows

protected:
    int m_nId = 0;
    int m_nIconId = 0;
    CString m_strCaption;
    CString m_strShortcutText;
    CString m_strTooltip;
    CString m_strDescription;
    CString m_strPrompt;
    CString m_strParameter;
    XTPControlType m_controlType = xtpControlButton;
    XTPButtonStyle m_buttonStyle = xtpButtonAutomatic;
    DWORD m_dwFlags = 0;
    DWORD m_dwHideFlags = 0;
    BOOL m_bEnabled = TRUE;
    BOOL m_bChecked = FALSE;
    BOOL m_bSelected = FALSE;
    int m_nPressed = 0;
    BOOL m_bPopuped = FALSE;
    BOOL m_bBeginGroup = FALSE;
    BOOL m_bTemporary = FALSE;
    BOOL m_bDefaultItem = FALSE;
    BOOL m_bWrap = FALSE;
    DWORD_PTR m_nTag = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    CRect m_rcControl;
    std::vector<UINT> m_docTemplates;
    std::vector<UINT> m_excludedTemplates;
    CXTPCommandBar* m_pParent = nullptr;
    CXTPControls* m_pControls = nullptr;
    friend class CXTPControls;
    friend class CXTPCommandBar;
    friend class CXTPPopupBar;
    friend class CXTPCommandBars;
};

class CXTPControlButton : public CXTPControl {
    DECLARE_DYNCREATE(CXTPControlButton)
public:
    CXTPControlButton() { m_controlType = xtpControlButton; }
};

// A control that opens a pop-up bar: a menu entry (xtpControlPopup), a button
// with a drop-down (xtpControlButtonPopup) or a split button whose left part
// runs the command and whose arrow opens the pop-up (xtpControlSplitButtonPopup).
class CXTPControlPopup : public CXTPControl {
    DECLARE_DYNCREATE(CXTPControlPopup)
public:
    CXTPControlPopup();
    ~CXTPControlPopup() override;
    static CXTPControlPopup* CreateControlPopup(XTPControlType controlType);

    CXTPCommandBar* GetCommandBar() const { return m_pCommandBar; }
    // The pop-up bar (the control takes a reference and releases the old one).
    void SetCommandBar(CXTPCommandBar* pBar);
    // A new pop-up bar filled from the menu (its items become controls).
    void SetCommandBar(CMenu* pMenu);
    // Opens (TRUE) or closes the pop-up; returns whether it is open now. The
    // kit calls it; derived controls fill their bar here before calling the base.
    virtual BOOL OnSetPopup(BOOL bPopup);
    void SetControlType(XTPControlType type) { m_controlType = type; }
    BOOL IsSplit() const { return m_controlType == xtpControlSplitButtonPopup; }

    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void OnMouseHover() override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;

protected:
    CXTPCommandBar* m_pCommandBar = nullptr;
    friend class CXTPCommandBar;
    friend class CXTPControls;
};

class CXTPControlLabel : public CXTPControl {
    DECLARE_DYNCREATE(CXTPControlLabel)
public:
    CXTPControlLabel() {
        m_controlType = xtpControlLabel;
        m_dwFlags = xtpFlagSkipFocus;
    }
    void OnClick(BOOL, CPoint) override {}
    void OnExecute() override {}
};

class CXTPControlCheckBox : public CXTPControl {
    DECLARE_DYNCREATE(CXTPControlCheckBox)
public:
    CXTPControlCheckBox() { m_controlType = xtpControlCheckBox; }
};

class CXTPControlRadioButton : public CXTPControl {
    DECLARE_DYNCREATE(CXTPControlRadioButton)
public:
    CXTPControlRadioButton() { m_controlType = xtpControlRadioButton; }
};

// A control holding a window of the caller's (kept as a child of the bar and
// moved into the control's rectangle).
class CXTPControlCustom : public CXTPControl {
    DECLARE_DYNCREATE(CXTPControlCustom)
public:
    CXTPControlCustom();
    ~CXTPControlCustom() override;
    static CXTPControlCustom* CreateControlCustom(CWnd* pWndChild);

    void SetControl(CWnd* pWnd);
    CWnd* GetControl() const { return m_pWndChild; }
    // Space around the window inside the control.
    void SetBorders(int cxRight, int cyTop, int cxLeft, int cyBottom);
    // 0 top, 1 centred, 2 bottom (when the row is taller than the window).
    void SetVerticalPositionOption(int nOption) { m_nVerticalOption = nOption; }
    int GetVerticalPositionOption() const { return m_nVerticalOption; }
    void SetSize(CSize sz) { m_szControl = sz; }

    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void SetRect(CRect rcControl) override;
    void OnShowWindowsInBar(BOOL bShow) override;
    void OnRemoved() override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;

protected:
    CWnd* m_pWndChild = nullptr;
    CRect m_rcBorders;
    int m_nVerticalOption = 0;
    CSize m_szControl;
};

class CXTPControlEditCtrl;

// An edit field on a bar (a real edit window while the bar shows it).
class CXTPControlEdit : public CXTPControl {
    DECLARE_DYNCREATE(CXTPControlEdit)
public:
    CXTPControlEdit();
    ~CXTPControlEdit() override;

    CString GetEditText() const;
    void SetEditText(LPCSTR lpszText);
    // Text shown before the field (the caption) and its width (0: measured).
    void ShowLabel(BOOL bShow) { m_bLabel = bShow; }
    BOOL IsLabelVisible() const { return m_bLabel; }
    void SetReadOnly(BOOL bReadOnly);
    BOOL GetReadOnly() const { return m_bReadOnly; }
    CXTPControlEditCtrl* GetEditCtrl() const { return m_pEdit.get(); }
    // Rectangle of the edit window in bar coordinates.
    CRect GetEditRect() const;

    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void SetRect(CRect rcControl) override;
    void OnShowWindowsInBar(BOOL bShow) override;
    void OnRemoved() override;
    void SetEnabled(BOOL bEnabled) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    // The edit's text changed (by the user).
    virtual void OnEditChanged();
    // Draws the edit's text into rcText of a DC (in the edit window's font
    // and the DC's text colour); the paint manager calls it while painting
    // to a DC, where the edit window itself is not drawn.
    virtual void DrawEditText(CDC* pDC, CRect rcText);
    // The edit window the control makes (the control owns it); a derived
    // control makes its own kind.
    virtual CXTPControlEditCtrl* CreateEditControl();

protected:
    void EnsureEdit();
    std::unique_ptr<CXTPControlEditCtrl> m_pEdit;
    CString m_strEditText;
    BOOL m_bLabel = FALSE;
    BOOL m_bReadOnly = FALSE;
    friend class CXTPControlEditCtrl;
};

class CXTPControlComboBoxList;
class CXTPControlComboBoxEditCtrl;

// A combo box on a bar: a list of strings with item data, shown in a
// drop-down pop-up list; with the drop-down (editable) style it has an edit
// field too.
class CXTPControlComboBox : public CXTPControl {
    DECLARE_DYNCREATE(CXTPControlComboBox)
public:
    CXTPControlComboBox();
    ~CXTPControlComboBox() override;

    int AddString(LPCSTR lpszString);
    int InsertString(int nIndex, LPCSTR lpszString);
    int DeleteItem(int nIndex);
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetCurSel() const { return m_nCurSel; }
    // Selects an item (-1: none) and shows its text.
    int SetCurSel(int nIndex);
    CString GetListBoxText(int nIndex) const;
    void GetLBText(int nIndex, CString& str) const { str = GetListBoxText(nIndex); }
    int FindStringExact(int nStart, LPCSTR lpszFind) const;
    int FindString(int nStart, LPCSTR lpszFind) const;
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    // Drop-down list (no edit, TRUE) or drop-down (editable, FALSE).
    void SetDropDownListStyle(BOOL bDropDownList = TRUE);
    BOOL GetDropDownListStyle() const { return m_bDropDownList; }
    int GetDropDownWidth() const { return m_nDropDownWidth; }
    void SetDropDownWidth(int nWidth) { m_nDropDownWidth = nWidth; }
    int GetDropDownItemCount() const { return m_nDropDownItemCount; }
    void SetDropDownItemCount(int nCount) { m_nDropDownItemCount = nCount > 0 ? nCount : 1; }
    CString GetEditText() const;
    void SetEditText(LPCSTR lpszText);
    CXTPControlComboBoxEditCtrl* GetEditCtrl() const { return m_pEdit.get(); }
    // The pop-up list bar of the drop-down.
    CXTPControlComboBoxList* GetComboBoxList() const { return m_pList; }
    BOOL GetDroppedState() const { return m_bDropped; }
    // Opens or closes the drop-down list.
    void ShowDropDown(BOOL bShow = TRUE);
    // Widest item's text width (plus margins) in the control's font.
    int GetMaxItemWidth();
    CRect GetEditRect() const;
    CRect GetDropDownButtonRect() const;

    // The selection changed (by the user in the list, or by typing).
    virtual void OnSelChanged();
    virtual void OnEditChanged();
    // Draws the edit's text into rcText of a DC (as CXTPControlEdit does).
    virtual void DrawEditText(CDC* pDC, CRect rcText);
    // The edit window and the drop-down list the control makes (the caller
    // owns them); a derived control makes its own kinds.
    virtual CXTPControlComboBoxEditCtrl* CreateEditControl();
    virtual CXTPControlComboBoxList* CreateComboBoxList();

    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void SetRect(CRect rcControl) override;
    void OnShowWindowsInBar(BOOL bShow) override;
    void OnRemoved() override;
    void SetEnabled(BOOL bEnabled) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;

protected:
    void EnsureEdit();
    struct Item {
        CString text;
        DWORD_PTR data = 0;
    };
    std::vector<Item> m_items;
    int m_nCurSel = -1;
    BOOL m_bDropDownList = TRUE;
    BOOL m_bDropped = FALSE;
    int m_nDropDownWidth = 0;
    int m_nDropDownItemCount = 12;
    CString m_strEditText;
    std::unique_ptr<CXTPControlComboBoxEditCtrl> m_pEdit;
    CXTPControlComboBoxList* m_pList = nullptr;
    friend class CXTPControlComboBoxList;
    friend class CXTPControlComboBoxEditCtrl;
};

class CXTPControlGallery;

// One item of a gallery: an id, a caption and an image (by the id), or a label
// that starts a group.
class CXTPControlGalleryItem : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPControlGalleryItem)
public:
    CXTPControlGalleryItem() = default;
    ~CXTPControlGalleryItem() override = default;
    int GetID() const { return m_nId; }
    void SetID(int nId) { m_nId = nId; }
    CString GetCaption() const { return m_strCaption; }
    void SetCaption(LPCSTR lpszCaption) { m_strCaption = lpszCaption ? lpszCaption : ""; }
    CString GetToolTip() const { return m_strToolTip; }
    void SetToolTip(LPCSTR lpszToolTip) { m_strToolTip = lpszToolTip ? lpszToolTip : ""; }
    BOOL IsLabel() const { return m_bLabel; }
    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled; }
    DWORD_PTR GetData() const { return m_dwData; }
    void SetData(DWORD_PTR dwData) { m_dwData = dwData; }
    // Size of the item (0: the items' default size).
    CSize GetSize() const;
    void SetSize(CSize sz) { m_szItem = sz; }
    CXTPImageManagerIcon* GetImage() const;
    // Draws the item; derived items draw their own look.
    virtual void Draw(CDC* pDC, CXTPControlGallery* pGallery, CRect rcItem, BOOL bEnabled, BOOL bSelected,
                      BOOL bPressed, BOOL bChecked);

protected:
    int m_nId = 0;
    int m_nImage = -1;
    CString m_strCaption;
    CString m_strToolTip;
    BOOL m_bLabel = FALSE;
    BOOL m_bEnabled = TRUE;
    DWORD_PTR m_dwData = 0;
    CSize m_szItem;
    class CXTPControlGalleryItems* m_pItems = nullptr;
    friend class CXTPControlGalleryItems;
};

// The items of a gallery (shared by reference count between galleries).
class CXTPControlGalleryItems : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPControlGalleryItems)
public:
    static CXTPControlGalleryItems* CreateItems(CXTPCommandBars* pCommandBars, int nId);
    ~CXTPControlGalleryItems() override;
    void InternalAddRef() { ++m_nRefs; }
    void InternalRelease();

    CXTPControlGalleryItem* AddItem(int nId, int nImage = -1);
    CXTPControlGalleryItem* AddItem(LPCSTR lpszCaption, int nId = -1, int nImage = -1);
    CXTPControlGalleryItem* AddItem(CXTPControlGalleryItem* pItem, int nId = -1, int nImage = -1);
    CXTPControlGalleryItem* AddLabel(LPCSTR lpszCaption);
    void RemoveAll();
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CXTPControlGalleryItem* GetItem(int nIndex) const;
    CSize GetItemSize() const { return m_szItem; }
    void SetItemSize(CSize szItem) { m_szItem = szItem; }
    int GetId() const { return m_nId; }
    CXTPImageManager* GetImageManager() const;

protected:
    CXTPControlGalleryItems() = default;
    std::vector<std::unique_ptr<CXTPControlGalleryItem>> m_items;
    CSize m_szItem = CSize(20, 20);
    int m_nId = 0;
    long m_nRefs = 1;
    CXTPCommandBars* m_pCommandBars = nullptr;
};

// A grid of items on a pop-up bar (or a bar); clicking an item executes the
// gallery with that item selected (GetSelectedItem / the item's id).
class CXTPControlGallery : public CXTPControl {
    DECLARE_DYNCREATE(CXTPControlGallery)
public:
    CXTPControlGallery();
    ~CXTPControlGallery() override;

    void SetItems(CXTPControlGalleryItems* pItems);
    CXTPControlGalleryItems* GetItems() const { return m_pItems; }
    int GetItemCount() const;
    CXTPControlGalleryItem* GetItem(int nIndex) const;
    void SetControlSize(CSize sz) { m_szControl = sz; }
    CSize GetControlSize() const { return m_szControl; }
    void ShowLabels(BOOL bShow) { m_bShowLabels = bShow; }
    BOOL IsShowLabels() const { return m_bShowLabels; }
    int GetSelectedItem() const { return m_nSelected; }
    void SetSelectedItem(int nItem);
    int GetCheckedItem() const { return m_nChecked; }
    void SetCheckedItem(int nId) { m_nChecked = nId; }
    // Item under a point of the bar (-1 none).
    int HitTestItem(CPoint point, CRect* pRect = nullptr) const;
    CRect GetItemDrawRect(int nIndex) const;
    // Draws a label row (derived galleries may change it).
    virtual void DrawLabel(CDC* pDC, CXTPControlGalleryItem* pLabel, CRect rc);

    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void OnMouseMove(CPoint point) override;
    void OnLButtonUp(CPoint point) override;
    BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;

protected:
    void LayoutItems() const;
    CXTPControlGalleryItems* m_pItems = nullptr;
    CSize m_szControl = CSize(0, 0);
    BOOL m_bShowLabels = TRUE;
    int m_nSelected = -1;
    int m_nChecked = -1;
    mutable std::vector<CRect> m_rcItems;
};

// The ordered controls of one bar (or of a template list).
class CXTPControls : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPControls)
public:
    explicit CXTPControls(CXTPCommandBar* pParent = nullptr);
    ~CXTPControls() override;

    // A new control of the type (its class chosen by type) with the id;
    // inserted before nBefore (-1: at the end).
    CXTPControl* Add(XTPControlType controlType, int nId, LPCSTR lpszParameter = nullptr, int nBefore = -1,
                     BOOL bTemporary = FALSE);
    // Adds an existing control (the list owns it from now on).
    CXTPControl* Add(CXTPControl* pControl, int nId = 0, LPCSTR lpszParameter = nullptr, int nBefore = -1,
                     BOOL bTemporary = FALSE);
    // A new control of a run-time class.
    CXTPControl* Add(CRuntimeClass* pClass, int nId, LPCSTR lpszParameter = nullptr, int nBefore = -1,
                     BOOL bTemporary = FALSE);
    CXTPControl* InsertAt(CXTPControl* pControl, int nBefore);
    // A copy of pControl added to the list.
    CXTPControl* AddClone(CXTPControl* pControl, int nBefore = -1, BOOL bRecursive = FALSE);
    // Replaces a control with a new one of another type at the same place
    // (same id, caption and flags); the old one is deleted.
    CXTPControl* SetControlType(CXTPControl* pControl, XTPControlType type);
    // Removing deletes the control.
    void Remove(CXTPControl* pControl);
    void Remove(int nIndex);
    void RemoveAll();
    // Takes a control out without deleting it (the caller owns it).
    CXTPControl* Detach(CXTPControl* pControl);

    int GetCount() const { return static_cast<int>(m_controls.size()); }
    CXTPControl* GetAt(int nIndex) const;
    int IndexOf(const CXTPControl* pControl) const;
    // The first control with the id (and type unless xtpControlError), visible
    // only when bVisible, searching pop-up bars too when bRecursive.
    CXTPControl* FindControl(XTPControlType type, int nId, BOOL bVisible, BOOL bRecursive) const;
    CXTPControl* FindControl(int nId) const { return FindControl(xtpControlError, nId, FALSE, FALSE); }
    int GetVisibleCount() const;

    CXTPCommandBar* GetParent() const { return m_pParent; }
    CXTPCommandBars* GetCommandBars() const;
    void SetCommandBars(CXTPCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
    // Copies every control of pControls into this list.
    void Copy(CXTPControls* pControls, BOOL bRecursive = FALSE);

    // The class a type makes (derived command bars may choose others).
    static CRuntimeClass* GetControlClass(XTPControlType type);

private:
    std::vector<CXTPControl*> m_controls;
    CXTPCommandBar* m_pParent;
    CXTPCommandBars* m_pCommandBars = nullptr;
    void Attach(CXTPControl* pControl, int nBefore);
    friend class CXTPCommandBar;
};
