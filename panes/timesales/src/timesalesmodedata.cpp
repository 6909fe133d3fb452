// Settings of the time-and-sales pane.
#include "panes/timesales/timesalesmodedata.h"

#include "common/stock/stockmgr.h"
#include "msxml/com.h"
#include "panes/shared/marqueewnd.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "zirevu/attrset.h"

namespace {

// Holds the pane's settings and moves them to and from an attribute set. Save leaves out several
// values that equal their default and Load puts the same defaults back, so the two must be kept in
// step. The list ID is validated whenever GetListID hands it out, and list changes pass through
// SetListID, which rewrites the ID first. COM errors in Save and Load are logged and returned as
// FALSE.
CQVLog g_log("RAZModeData");

// The default given here must equal the one Load uses. Column 1 is not written and comes back as 1
// only because Load also assumes 1.
void SetUnlessDefault(CAttrSetHelper& h, LPCTSTR name, int value, int def)
{
    if (value != def)
        h.SetAttr(name, value);
}

} // namespace

IMPLEMENT_DYNCREATE(RAZModeData, CModeData)

RAZModeData::RAZModeData() : CModeData(5)
{
    for (UINT f = 2; f <= 11; ++f) {
        m_selectField.Add(f);
        m_checkField.Add(f);
    }
}

// Copies field by field, with the fonts going through their accessors. A new setting has to be
// added here as well as in Save and Load, or it is lost when a record is copied.
RAZModeData& RAZModeData::operator=(const RAZModeData& other)
{
    if (this == &other)
        return *this;
    m_showTitle = other.m_showTitle;
    m_lockSymbol = other.m_lockSymbol;
    m_listId = other.m_listId;
    m_column = other.m_column;
    m_note = other.m_note;
    m_type = other.m_type;
    m_marqueeSpeed = other.m_marqueeSpeed;
    SetFontSize(other.GetFontSize());
    SetTextFontFace(other.GetTextFontFace());
    SetDigitFontFace(other.GetDigitFontFace());
    m_stockList = other.m_stockList;
    m_titleList = other.m_titleList;
    for (int i = 0; i < kMsgCount; ++i)
        m_showMsg[i] = other.m_showMsg[i];
    for (int i = 0; i < kFieldCount; ++i)
        m_showField[i] = other.m_showField[i];
    m_showHeader = other.m_showHeader;
    m_showUpDownSymbol = other.m_showUpDownSymbol;
    m_showSymbolIdField = other.m_showSymbolIdField;
    m_showSymbolNameField = other.m_showSymbolNameField;
    m_selectField.Copy(other.m_selectField);
    m_checkField.Copy(other.m_checkField);
    m_nameField = other.m_nameField;
    return *this;
}

void RAZModeData::CopyFrom(const CModeData& other)
{
    const auto* src = dynamic_cast<const RAZModeData*>(&other);
    // An object of another class, or this one itself, changes nothing.
    if (!src || src == this)
        return;
    // Assign is handed the base-class view first, then the operator copies this class's settings.
    Assign(other);
    *this = *src;
}

CMarqueeData RAZModeData::GetMarqueeData() const
{
    CMarqueeData data;
    data.SetSpeed(m_marqueeSpeed);
    return data;
}

// Returns the previous level even when the new one is refused. A level outside 0 to
// kMaxMarqueeSpeed leaves the speed as it was.
int RAZModeData::SetMarqueeSpeed(int level)
{
    const int old = m_marqueeSpeed;
    if (level >= 0 && level <= kMaxMarqueeSpeed)
        m_marqueeSpeed = level;
    return old;
}

void RAZModeData::Normalize()
{
    CModeData::Normalize();
    RegisterListID();
    if (CListID* id = GetListID(0)) {
        ValidateListID(*id, 0);
    } else {
        CListID empty;
        ValidateListID(empty, 0);
        SetListID(empty);
    }
}

void RAZModeData::ResetFont()
{
    CModeData::ResetFont();
    // The list is reset along with the font, to the same value StripUserSettings uses.
    m_listId = CListID(1, "");
}

void RAZModeData::ApplyCommandText(const CString& text, int /*flag*/)
{
    // Takes the part before the semicolon and then what follows the bar: "a|b;c" gives "b". Text
    // that is empty or cannot be parsed leaves the current list in place.
    const CString list = CStrUtil::GetSubstringAfter(CStrUtil::GetSubstringBefore(text, ';'), '|');
    CListID id;
    if (!list.IsEmpty() && id.FromString(list.GetString()))
        SetListID(id);
}

// Validates the stored ID in place and returns its address, so changes made through the pointer
// change these settings, and the pointer is valid only as long as this object.
CListID* RAZModeData::GetListID(int checkFlag)
{
    ValidateListID(m_listId, checkFlag);
    return &m_listId;
}

void RAZModeData::SetListID(CListID& id)
{
    // The ID is rebuilt from its own text form and then flagged. This works on the caller's
    // object, which is therefore changed too.
    id.FromString(id.ToString());
    id.SetData(id.GetType(), id.GetID(), 1);
    m_listId = id;
}

void RAZModeData::RegisterListID()
{
    // Only user lists are registered. The global scope is needed in the call, as the bare name
    // would find this member, which takes no argument.
    if (m_listId.GetType() == LISTTYPE_USER)
        ::RegisterListID(m_listId);
}

void RAZModeData::ReloadListID() { RebindSymbolList(m_listId); }

BOOL RAZModeData::GetSymbol(CString& out) const
{
    // Without a symbol the output string is left untouched.
    if (m_symbolId.IsEmpty())
        return FALSE;
    out = m_symbolId;
    return TRUE;
}

BOOL RAZModeData::IsSymbolKnown(int /*reserved*/) const
{
    int value = 0;
    // The manager and the symbol are tested before the lookup. Only its success counts; the value
    // is thrown away.
    return g_pStockMgr && !m_symbolId.IsEmpty() &&
           g_pStockMgr->LookUpSymbolGetInt(110, m_symbolId, nullptr, &value);
}

void RAZModeData::StripUserSettings()
{
    // Font and list are judged separately, so a user's list can survive while the font is reset,
    // and the other way round.
    if (!GetUseUserFont()) {
        SetFontSize(0);
        SetTextFontFace(CString());
        SetDigitFontFace(CString());
    }
    if (!GetUseUserList())
        m_listId = CListID(1, "");
}

void RAZModeData::DropUnsavedSymbol()
{
    // Tests the loaded symbol, not the current one: if one was loaded, the current symbol stays
    // even if it differs.
    if (m_loadedSymbolId.IsEmpty())
        m_symbolId.Empty();
}

BOOL RAZModeData::Save(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        // Font and list are written only for an initialised record; the settings below are written
        // in either case.
        if (IsInit()) {
            SaveFontAttrs(set);
            CListIDUtil::SetAttr(h, "ListID", m_listId);
        }
        SetUnlessDefault(h, "ShowTitle", m_showTitle, 1);
        SetUnlessDefault(h, "LockSymbol", m_lockSymbol, 0);
        SetUnlessDefault(h, "Column", m_column, 1);
        SetUnlessDefault(h, "Type", m_type, 1);
        SetUnlessDefault(h, "StockList", m_stockList, 0);
        SetUnlessDefault(h, "TitleList", m_titleList, 0);
        // Written without a default test, because Load reads it with GetAttr and not as an
        // optional attribute.
        h.SetAttr("MarqueeData", m_marqueeSpeed);
        h.SetAttr("ShowMsg", m_showMsg, kMsgCount);
        h.SetAttr("ShowField", m_showField, kFieldCount);
        SetUnlessDefault(h, "ShowHeader", m_showHeader, 1);
        SetUnlessDefault(h, "ShowUpDownSymbol", m_showUpDownSymbol, 1);
        SetUnlessDefault(h, "ShowSymbolIDField", m_showSymbolIdField, 1);
        // The name must match the one in Load letter for letter, or the stored value is not found.
        SetUnlessDefault(h, "ShowSymbolnNameField", m_showSymbolNameField, 1);
        h.SetAttr("SelectField", m_selectField);
        h.SetAttr("CheckField", m_checkField);
        h.SetAttr("NameField", m_nameField);
        SaveUserSwitches(set);
        return TRUE;
    } catch (const _com_error& e) {
        g_log.Write(QVLOG_WARN, "RAZModeData::Save: %s", e.ErrorMessage());
        // Attributes set before the error are not taken back here.
        return FALSE;
    }
}

BOOL RAZModeData::Load(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        LoadFontAttrs(set);
        CListIDUtil::GetOptionalAttr(h, "ListID", m_listId, CListID());
        h.GetOptionalAttr("ShowTitle", m_showTitle, 1);
        h.GetOptionalAttr("LockSymbol", m_lockSymbol, 0);
        h.GetOptionalAttr("Column", m_column, 1);
        h.GetOptionalAttr("Type", m_type, 1);
        h.GetOptionalAttr("StockList", m_stockList, 0);
        h.GetOptionalAttr("TitleList", m_titleList, 0);
        // Read into a local so that SetMarqueeSpeed can check the range: a stored -3 leaves the
        // current speed unchanged.
        int speed = 4;
        h.GetAttr("MarqueeData", speed);
        static const int kMsgDefaults[kMsgCount] = {1, 1, 1};
        static const int kFieldDefaults[kFieldCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1};
        h.GetOptionalAttr("ShowMsg", m_showMsg, kMsgCount, kMsgDefaults);
        h.GetOptionalAttr("ShowField", m_showField, kFieldCount, kFieldDefaults);
        h.GetOptionalAttr("ShowHeader", m_showHeader, 1);
        h.GetOptionalAttr("ShowUpDownSymbol", m_showUpDownSymbol, 1);
        h.GetOptionalAttr("ShowSymbolIDField", m_showSymbolIdField, 1);
        h.GetOptionalAttr("ShowSymbolnNameField", m_showSymbolNameField, 1);
        CUIntArray select;
        for (UINT f : {2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 11u})
            select.Add(f);
        h.GetOptionalAttr("SelectField", m_selectField, select);
        // CheckField falls back to the fields just selected, so SelectField has to be read first.
        const CUIntArray selected = m_selectField;
        h.GetOptionalAttr("CheckField", m_checkField, selected);
        h.GetOptionalAttr("NameField", m_nameField, 0);
        LoadUserSwitches(set);
        SetMarqueeSpeed(speed);
        return TRUE;
    } catch (const _com_error& e) {
        // Names the attribute, so that a refused page can be traced to it.
        g_log.Write(QVLOG_WARN, "RAZModeData::Load: %s", e.ErrorMessage());
        // Settings read before the error keep their new values, so the record may be partly
        // loaded.
        return FALSE;
    }
}
