// The base of every mode's settings record and the list-id helpers.
#include "pages/modes/modedata.h"

#include "common/base/appwnd.h"
#include "common/frame/framepages.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "msxml/com.h"
#include "common/base/sysparam.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "zirevu/attrset.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The font manager's size table.
constexpr std::array<int, 15> kFontSizes = {10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 28, 30, 32};
constexpr int kMinFontSize = 10;
constexpr int kMaxFontSize = 32;

int SizeIndex(int size)
{
    const auto it = std::find(kFontSizes.begin(), kFontSizes.end(), size);
    return it == kFontSizes.end() ? -1 : static_cast<int>(it - kFontSizes.begin());
}

} // namespace

IMPLEMENT_DYNCREATE(CModeData, CObject)

CModeData::CModeData() = default;

CModeData::CModeData(int modeNo) : m_modeNo(modeNo) {}

CModeData::~CModeData() = default;

// ---- virtual operations: the base behaviour ----

void CModeData::Normalize()
{
    int size = m_fontSize;
    if (size == 0)
        size = g_pSysParam->m_defaultFont;
    if (size < kMinFontSize || size > kMaxFontSize)
        size = CSysParam::ScreenDefaultFontSize();
    m_fontSize = size;
    CString text, digit;
    g_pSysParam->GetDefaultFontFaces(text, digit);
    if (m_textFace.IsEmpty())
        m_textFace = text;
    if (m_digitFace.IsEmpty())
        m_digitFace = digit;
}

void CModeData::CopyFrom(const CModeData& /*other*/) {}

void CModeData::ResetFont()
{
    m_fontSize = g_pSysParam->m_defaultFont;
    g_pSysParam->GetDefaultFontFaces(m_textFace, m_digitFace);
}

void CModeData::ApplyCommandText(const CString& text, int /*flag*/)
{
    const CString list = CStrUtil::GetSubstringBefore(text, ';');
    if (!list.IsEmpty())
        ApplyListText(list);
    if (text.GetLength() > list.GetLength() + 1)
        ApplyParamText(text.Right(text.GetLength() - list.GetLength() - 1));
}

void CModeData::ApplyListText(const CString& /*text*/) {}
void CModeData::ApplyParamText(const CString& /*text*/) {}
BOOL CModeData::Save(IAttrSet* /*set*/, int /*version*/) { return TRUE; }
BOOL CModeData::Load(IAttrSet* /*set*/, int /*version*/) { return TRUE; }
CListID* CModeData::GetListID(int /*checkFlag*/) { return nullptr; }
void CModeData::SetListID(CListID& /*id*/) {}
BOOL CModeData::HasListID() const { return FALSE; }
BOOL CModeData::AcceptsListType(int type) const { return type != 3; }
BOOL CModeData::GetLinkSymbol(CString& out) const { return GetSymbol(out); }
BOOL CModeData::GetSymbol(CString& /*out*/) const { return FALSE; }
BOOL CModeData::SetSymbol(const CString& /*symbol*/, BOOL /*acceptUnknown*/, BOOL /*testOnly*/) { return TRUE; }
BOOL CModeData::IsSymbolKnown(int /*reserved*/) const { return FALSE; }
BOOL CModeData::IsGroupSymbol(const CString& /*symbol*/) const { return FALSE; }
void CModeData::ClearSymbol() {}
BOOL CModeData::GetTitleID(CString& /*out*/) const { return FALSE; }

void CModeData::StripUserSettings()
{
    if (!m_useUserFont) {
        m_fontSize = 0;
        m_textFace.Empty();
        m_digitFace.Empty();
    }
    if (!m_useUserSymbol)
        SetSymbol(CString(), TRUE, FALSE);
}

void CModeData::DropUnsavedSymbol() {}
int CModeData::GetFreqType() const { return 8; }
BOOL CModeData::IsSymbolLocked() const { return FALSE; }
BOOL CModeData::GetPaneSwitch(int, int&) const { return FALSE; }
BOOL CModeData::SetPaneSwitch(int, int) { return FALSE; }

// ---- base part ----

void CModeData::Swap(CModeData& other) noexcept
{
    std::swap(m_fontSize, other.m_fontSize);
    std::swap(m_textFace, other.m_textFace);
    std::swap(m_digitFace, other.m_digitFace);
    std::swap(m_init, other.m_init);
    std::swap(m_modeNo, other.m_modeNo);
    std::swap(m_useUserFont, other.m_useUserFont);
    std::swap(m_useUserList, other.m_useUserList);
    std::swap(m_useUserSymbol, other.m_useUserSymbol);
}

void CModeData::Assign(const CModeData& other)
{
    if (&other == this)
        return;
    CModeData copy;
    copy.m_fontSize = other.m_fontSize;
    copy.m_textFace = other.m_textFace;
    copy.m_digitFace = other.m_digitFace;
    copy.m_init = other.m_init;
    copy.m_modeNo = other.m_modeNo;
    copy.m_useUserFont = other.m_useUserFont;
    copy.m_useUserList = other.m_useUserList;
    copy.m_useUserSymbol = other.m_useUserSymbol;
    Swap(copy);
}

int CModeData::SetInit(int init)
{
    const int previous = m_init;
    m_init = init;
    return previous;
}

BOOL CModeData::SaveInit(IAttrSet* set, int /*version*/) const
{
    try {
        CAttrSetHelper(set).SetAttr("Init", m_init);
    } catch (const _com_error&) {
    }
    return TRUE;
}

BOOL CModeData::LoadInit(IAttrSet* set, int /*version*/)
{
    try {
        int init = 1;
        CAttrSetHelper(set).GetAttr("Init", init);
        m_init = init;
    } catch (const _com_error&) {
        m_init = 1;
    }
    return TRUE;
}

void CModeData::SaveFontAttrs(IAttrSet* set) const
{
    if (!m_init)
        return;
    CAttrSetHelper h(set);
    if (m_fontSize != 0)
        h.SetAttr("FontSize", m_fontSize);
    if (!m_textFace.IsEmpty())
        h.SetAttr("TextFontFace", m_textFace);
    if (!m_digitFace.IsEmpty())
        h.SetAttr("DigitFontFace", m_digitFace);
}

void CModeData::SaveUserSwitches(IAttrSet* set) const
{
    CAttrSetHelper h(set);
    if (m_useUserFont)
        h.SetAttr("UseUserFont", m_useUserFont);
    if (m_useUserList)
        h.SetAttr("UseUserList", m_useUserList);
    if (m_useUserSymbol)
        h.SetAttr("UseUserSymbol", m_useUserSymbol);
}

void CModeData::LoadFontAttrs(IAttrSet* set)
{
    CAttrSetHelper h(set);
    CString text, digit;
    g_pSysParam->GetDefaultFontFaces(text, digit);
    int size = 0;
    CString textFace, digitFace;
    h.GetOptionalAttr("FontSize", size, 0);
    h.GetOptionalAttr("TextFontFace", textFace, text);
    h.GetOptionalAttr("DigitFontFace", digitFace, digit);
    SetFontSize(size);
    SetTextFontFace(textFace);
    SetDigitFontFace(digitFace);
}

void CModeData::LoadUserSwitches(IAttrSet* set)
{
    CAttrSetHelper h(set);
    int font = 0, list = 0, symbol = 0;
    h.GetOptionalAttr("UseUserFont", font, 0);
    h.GetOptionalAttr("UseUserList", list, 0);
    h.GetOptionalAttr("UseUserSymbol", symbol, 0);
    m_useUserFont = font;
    m_useUserList = list;
    m_useUserSymbol = symbol;
}

void CModeData::OnUpdateFontSizeCmd(CCmdUI* cmd) const
{
    if (!cmd)
        return;
    const int at = SizeIndex(m_fontSize);
    if (cmd->m_nID == 6105)
        cmd->Enable(at >= 0 && at + 1 < static_cast<int>(kFontSizes.size()));
    else if (cmd->m_nID == 6106)
        cmd->Enable(at > 0);
}

BOOL CModeData::IncreaseFontSize()
{
    const int at = SizeIndex(m_fontSize);
    if (at < 0 || at + 1 >= static_cast<int>(kFontSizes.size()))
        return FALSE;
    m_fontSize = kFontSizes[at + 1];
    return TRUE;
}

BOOL CModeData::DecreaseFontSize()
{
    const int at = SizeIndex(m_fontSize);
    if (at <= 0)
        return FALSE;
    m_fontSize = kFontSizes[at - 1];
    return TRUE;
}

BOOL CModeData::ResetFontSize()
{
    const int size = g_pSysParam->m_defaultFont;
    if (size == m_fontSize)
        return FALSE;
    m_fontSize = size;
    return TRUE;
}

void CModeData::SetListType(int type)
{
    if (!HasListID())
        return;
    CListID* id = GetListID(0);
    if (id) {
        const CString text = id->ToString();
        const CString idText = id->GetID();
        if (text == idText)
            return;
        // The list keeps its id under the new type ("6,Mine" becomes
        // "2,Mine"): the id text, not the whole text form, is what the new
        // type is given, or the list would be named after its old type.
        if (!text.IsEmpty()) {
            id->SetData(type, idText, TRUE);
            id->SetNameAndList("", "");
        }
        ValidateListID(*id, 0);
        const int ownType = id->GetType();
        id->FromString(id->ToString());
        id->SetData(ownType, id->GetID(), TRUE);
        return;
    }
    CListID fresh;
    ValidateListID(fresh, 0);
    const int ownType = fresh.GetType();
    fresh.FromString(fresh.ToString());
    fresh.SetData(ownType, fresh.GetID(), TRUE);
    SetListID(fresh);
}

// ---- fonts ----

CFontSet& CModeData::Fonts()
{
    if (!m_fonts)
        m_fonts = std::make_unique<CFontSet>();
    if (m_fonts->GetSize() != m_fontSize || m_fonts->GetTextFace() != m_textFace ||
        m_fonts->GetDigitFace() != m_digitFace) {
        m_fonts->SetSize(m_fontSize);
        m_fonts->SetTextFace(m_textFace);
        m_fonts->SetDigitFace(m_digitFace);
        m_fonts->ClearCaches();
    }
    return *m_fonts;
}

CFontRef* CModeData::GetFont(int kind) { return Fonts().GetFont(kind); }
CFontRef* CModeData::GetFontUncached(int kind) { return Fonts().GetFontUncached(kind); }
CFontRef* CModeData::GetLargerFont(int kind) { return Fonts().GetLargerFont(1, kind); }
CFontRef* CModeData::GetLargerFontUncached(int kind) { return Fonts().GetLargerFontUncached(1, kind); }
CFontRef* CModeData::GetSmallerFont(int kind) { return Fonts().GetSmallerFont(1, kind); }

// ---- helpers ----

BOOL IsFullScreenBare(CWnd* wnd)
{
    auto* frame = dynamic_cast<IFramePages*>(GetMainFrameOfWnd(wnd));
    return frame && frame->GetScreenMode() == 2;
}

BOOL ValidateListID(CListID& id, int flag)
{
    if (g_pStockMgr)
        g_pStockMgr->GetValidListID(g_pStockMgr->GetSymbolListMgr(), &id, flag);
    return TRUE;
}

BOOL RegisterListID(CListID& id)
{
    if (id.GetType() != LISTTYPE_USER || id.GetID().IsEmpty() || !g_pStockMgr)
        return FALSE;
    // An id that carries no symbols never replaces the user's list of that id:
    // it would empty it.
    CQVSymbolListMgr* manager = g_pStockMgr->GetSymbolListMgr();
    CString existing;
    if (id.GetSymbolList().IsEmpty() && manager && manager->GetQVSymbolListName(id.GetID(), existing, LISTTYPE_USER))
        return FALSE;
    return g_pStockMgr->AddSymbolList(&id);
}

int RebindSymbolList(CListID& id)
{
    CQVSymbolListMgr* manager = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!id.GetName().IsEmpty())
        id.SetNameAndList(id.GetName(), manager);
    else
        id.SetNameAndList(manager);
    return 0;
}

void FillListIDByKind(CListID* id, const int& kind, const CString& name)
{
    if (!id)
        return;
    CString text;
    text.Format("%d,%s", kind, name.GetString());
    id->FromString(text);
    CString symbols = id->GetSymbolList();
    CQVSymbolListMgr* manager = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!manager)
        return;
    CString display;
    switch (kind) {
    case 1:
        manager->GetQVSymbolListName(name, display, 1);
        manager->GetSymoblIDList(name, symbols, 1);
        break;
    case 2: manager->GetGroupName(1, name, display, 1); break;
    case 3: manager->GetGroupName(3, name, display, 1); break;
    case 6: manager->GetQVSymbolListName(name, display, 6); break;
    case 7: manager->GetGroupName(101, name, display, 1); break;
    default: {
        int index = -1;
        if (manager->GetDefaultListIdx(&index) && index >= 0) {
            QVSymbolListInfo info{};
            if (manager->GetQVSymbolListInfo(index, &info, 1))
                manager->GetQVSymbolListName(info.id, display, 1);
        }
        break;
    }
    }
    id->SetNameAndList(display, symbols);
}
