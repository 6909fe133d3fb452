#pragma once
// The settings record of one pane mode.
//
// Every pane keeps one record per mode it has shown (tick, bar, advance/
// decline, quote list ...). CModeData is their base: the font choice, the
// initialised flag, the mode number and the three switches that keep the
// user's own font, list and symbol when a page is stripped of user settings;
// and the virtual operations through which the pane framework, the settings
// dialogs and the page view handle any mode's settings without knowing its
// class. Records are made by the mode table (modeclasstable.h) from their
// run-time class, so every subclass declares DECLARE_DYNCREATE.
//
// Attribute conventions of Save/Load (the set is the record's "Mode" element;
// "Index" and "Init" are written by the pane record):
//   - "FontSize" (when not 0), "TextFontFace", "DigitFontFace" (when not
//     empty) are written only while the record is initialised;
//   - "UseUserFont", "UseUserList", "UseUserSymbol" come last, each only
//     when not 0;
//   - reading takes them all as optional: size 0, the system's default faces,
//     switches 0.
// Save and Load return FALSE when the attribute helper fails (a missing
// required attribute, an unreadable value).
#include "win32/afxwin.h"

#include <memory>

class IAttrSet;
class CListID;
class CCmdUI;
class CFontSet;
class CFontRef;

inline constexpr int kPaneSwitchSyncTradeBar = 0;    // "SyncTradeBar": tick and K-line chart
inline constexpr int kPaneSwitchUserSubMode = 1;     // "UserSubMode": tick
inline constexpr int kPaneSwitchUserDualSymbol = 2;  // "UserDualSymbol": K-line chart

class CModeData : public CObject {
    DECLARE_DYNCREATE(CModeData)
public:
    CModeData();
    ~CModeData() override;

    // ---- operations each mode may override ----
    // Brings the settings into range: a font size of 0 becomes the system
    // default size; a size below 10 or above 32 the screen's default size;
    // empty faces the system's default faces. Subclasses call the base first.
    virtual void Normalize();
    // Copies `other` (always of the same class). Subclasses call Assign first.
    virtual void CopyFrom(const CModeData& other);
    // Font size and faces := the system defaults (not clamped).
    virtual void ResetFont();
    // A page address's parameter text "list;params": the part before the
    // first ';' goes to ApplyListText (when not empty), the part after it to
    // ApplyParamText (when not empty). `flag` is for the subclasses.
    virtual void ApplyCommandText(const CString& text, int flag);
    virtual void ApplyListText(const CString& text);
    virtual void ApplyParamText(const CString& text);
    virtual BOOL Save(IAttrSet* set, int version);
    virtual BOOL Load(IAttrSet* set, int version);
    // The record's symbol-list id (checked with `checkFlag`), or null.
    virtual CListID* GetListID(int checkFlag);
    virtual void SetListID(CListID& id);
    virtual BOOL HasListID() const;
    // Whether a list of that type may be chosen (all but type 3 in the base).
    virtual BOOL AcceptsListType(int type) const;
    // The symbol handed on when the pane switches mode or links symbols.
    virtual BOOL GetLinkSymbol(CString& out) const;
    virtual BOOL GetSymbol(CString& out) const;
    // Modes with a symbol refuse an empty text, look it up, refuse by kind,
    // store it unless `testOnly`, and store an unknown one only when
    // `acceptUnknown`. TRUE in the base.
    virtual BOOL SetSymbol(const CString& symbol, BOOL acceptUnknown, BOOL testOnly);
    virtual BOOL IsSymbolKnown(int reserved) const;
    // Whether a symbol text is one of the symbols the mode's own group offers
    // (the bid/ask pane's statistics symbols); FALSE in the base.
    virtual BOOL IsGroupSymbol(const CString& symbol) const;
    virtual void ClearSymbol();
    virtual BOOL GetTitleID(CString& out) const;
    // Drops the font (unless UseUserFont) and the symbol (unless
    // UseUserSymbol), so that a shared page opens with its reader's settings.
    virtual void StripUserSettings();
    virtual void DropUnsavedSymbol();
    // Chart frequency the mode asks for (8 unless the mode has its own).
    virtual int GetFreqType() const;
    virtual BOOL IsSymbolLocked() const;
    // The pane preference switches some modes keep beside the base's three
    // (kPaneSwitchSyncTradeBar, kPaneSwitchUserSubMode,
    // kPaneSwitchUserDualSymbol). FALSE, and nothing changed, for a switch the
    // mode does not keep (the base keeps none of them).
    virtual BOOL GetPaneSwitch(int which, int& on) const;
    virtual BOOL SetPaneSwitch(int which, int on);

    // ---- base part ----
    // Copies the base part of `other` (font and every base field).
    void Assign(const CModeData& other);
    int IsInit() const { return m_init; }
    // Sets the initialised flag; returns the previous value.
    int SetInit(int init);
    // The same flag as the settings dialogs see it: whether the record is
    // stored with its font (the defaults file and a page hold only such
    // records, and only they write the font keys). Returns the previous value.
    int SetFontStored(BOOL stored) { return SetInit(stored ? 1 : 0); }
    int IsFontStored() const { return m_init; }
    int GetModeNo() const { return m_modeNo; }
    // Writes "Init"; always TRUE.
    BOOL SaveInit(IAttrSet* set, int version) const;
    // Reads "Init"; a missing or unreadable value counts as 1. Always TRUE.
    BOOL LoadInit(IAttrSet* set, int version);

    int GetFontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    const CString& GetTextFontFace() const { return m_textFace; }
    void SetTextFontFace(const CString& face) { m_textFace = face; }
    const CString& GetDigitFontFace() const { return m_digitFace; }
    void SetDigitFontFace(const CString& face) { m_digitFace = face; }
    // The font of a kind (0 text, 1 digits, 2 bold digits) at the record's
    // size and faces, from the record's own small cache (borrowed, see
    // common/paint/fontmgr.h); one table step larger or smaller; null when none
    // can be made.
    CFontRef* GetFont(int kind);
    CFontRef* GetFontUncached(int kind);
    CFontRef* GetLargerFont(int kind);
    CFontRef* GetLargerFontUncached(int kind);
    CFontRef* GetSmallerFont(int kind);
    // Enables 6105 (larger) while the size can grow, 6106 (smaller) while it
    // can shrink.
    void OnUpdateFontSizeCmd(CCmdUI* cmd) const;
    // One step in the size table (10..16, 18..32 by 2); FALSE and unchanged
    // at either end or for a size not in the table.
    BOOL IncreaseFontSize();
    BOOL DecreaseFontSize();
    // Size := the system default size; TRUE when it changed.
    BOOL ResetFontSize();
    // Changes the type of the record's list id (modes with a list only).
    void SetListType(int type);

    int GetUseUserFont() const { return m_useUserFont; }
    void SetUseUserFont(int on) { m_useUserFont = on ? 1 : 0; }
    int GetUseUserList() const { return m_useUserList; }
    void SetUseUserList(int on) { m_useUserList = on ? 1 : 0; }
    int GetUseUserSymbol() const { return m_useUserSymbol; }
    void SetUseUserSymbol(int on) { m_useUserSymbol = on ? 1 : 0; }

protected:
    // For subclasses: the constructor sets the mode number.
    explicit CModeData(int modeNo);
    // The font attributes (only while initialised) and the three switches,
    // for subclasses that write their own attributes between them. Both raise
    // the attribute helper's error.
    void SaveFontAttrs(IAttrSet* set) const;
    void SaveUserSwitches(IAttrSet* set) const;
    void LoadFontAttrs(IAttrSet* set);
    void LoadUserSwitches(IAttrSet* set);

private:
    int m_fontSize = 0;
    CString m_textFace;
    CString m_digitFace;
    int m_init = 0;
    int m_modeNo = 0;
    int m_useUserFont = 0;
    int m_useUserList = 0;
    int m_useUserSymbol = 0;
    std::unique_ptr<CFontSet> m_fonts;  // the caches; size and faces follow the fields above

    void Swap(CModeData& other) noexcept;
    CFontSet& Fonts();
};

// ---- helpers for the modes' symbol-list ids ----

// TRUE when the main frame that owns `wnd` is in screen mode 2 (full screen,
// every bar hidden); FALSE when there is none.
BOOL IsFullScreenBare(CWnd* wnd);
// Lets the quote service check `id` against the symbol-list manager; an
// invalid list becomes the default group list. Returns TRUE.
BOOL ValidateListID(CListID& id, int flag);
// Enters a list id of type 1 (carrying its own symbols) into the symbol-list
// manager; other types are left alone. The manager's answer.
BOOL RegisterListID(CListID& id);
// Re-attaches `id` to the current symbol-list manager. Returns 0.
int RebindSymbolList(CListID& id);
// Fills a list id from a list kind and a list name ("%d,%s"), with its
// display name (and, for kind 1, its symbols) from the symbol-list manager.
void FillListIDByKind(CListID* id, const int& kind, const CString& name);
