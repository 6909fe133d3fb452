// The system parameters and SysParam.xml.
//
// SysParam.xml, in the edition's code page, is one element on one line after
// the declaration line:
//
//     <?xml version='1.0' encoding='big5' ?>
//     <SysParam InvalidIDType='1' Custom0='1' ... ShowSimQuote='1' />
//
// with all 34 attributes in the order BuildText writes them, values in single quotes
// with the five XML escapes, flags as 0 or 1, the exchange lists as decimal
// numbers joined with ",", HomePageType as three numbers joined with "," and
// HomePageUrl as three texts ("title@address") joined with "$".
//
// The first six attributes are required on reading; the others are read when
// present. Font sizes outside 10..32 are repaired to the screen's size. A
// file that does not parse or lacks a required attribute gives the defaults
// and is moved aside to "SysParam.xml.bad-<time>" (with a log line). The file is
// written by write-then-rename, so a failed save leaves the old file whole.
#include "common/base/sysparam.h"

#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "win32/winbase.h"
#include "win32/winuser.h"
#include "zirevu/regconfig.h"
#include "zirevu/xmldoc.h"

#include <cstdlib>
#include <vector>

namespace {

CSysParam g_sysParam;
CQVLog g_log("SysParam");

constexpr const char* kRegSection = "Settings";
constexpr int kMinFont = 10;
constexpr int kMaxFont = 32;

int ToInt(const CString& text) { return std::atoi(text.GetString()); }

CString JoinIds(const CUIntArray& ids)
{
    CString out;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (i)
            out += ',';
        out.AppendFormat("%u", ids[i]);
    }
    return out;
}

void SplitIds(const CString& text, CUIntArray& ids)
{
    ids.RemoveAll();
    int pos = 0;
    for (CString part = text.Tokenize(",", pos); pos >= 0; part = text.Tokenize(",", pos)) {
        part.Trim();
        if (!part.IsEmpty())
            ids.Add(static_cast<UINT>(std::strtoul(part.GetString(), nullptr, 10)));
    }
}

// The fields of `text` between `separator`s, empty fields included.
std::vector<CString> SplitFields(const CString& text, char separator)
{
    std::vector<CString> out;
    int start = 0;
    for (;;) {
        const int at = text.Find(separator, start);
        if (at < 0) {
            out.push_back(text.Mid(start));
            return out;
        }
        out.push_back(text.Mid(start, at - start));
        start = at + 1;
    }
}

int RepairFont(int size)
{
    return size < kMinFont || size > kMaxFont ? CSysParam::ScreenDefaultFontSize() : size;
}

DWORD ReadDword(LPCSTR name, DWORD defaultValue)
{
    CQvcRegMgr reg(KEY_READ);
    DWORD value = defaultValue;
    if (!reg.IsOpen() || !reg.GetProfileDword(kRegSection, name, &value))
        return defaultValue;
    return value;
}

BOOL WriteDword(LPCSTR name, DWORD value)
{
    CQvcRegMgr reg(KEY_WRITE);
    return reg.IsOpen() && reg.WriteProfileDword(kRegSection, name, value);
}

// Rewrites a text file line by line: each line trimmed, `from` replaced by
// `to`. Shows the message boxes of a missing or unwritable file.
void RewriteLines(const CString& path, const CString& from, const CString& to)
{
    std::string bytes;
    if (!win32::ReadWholeFile(win32::ResolvePath(path.str()), bytes)) {
        ::MessageBox(nullptr, path + " is not exist!", "File not exist!", MB_OK);
        return;
    }
    const std::string text = win32::ToUtf8(bytes);
    CString out;
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        const size_t end = lf == std::string::npos ? text.size() : lf;
        CString line(text.substr(start, end - start));
        line.Trim();
        line.Replace(from, to);
        out += line;
        out += '\n';
        start = end + 1;
    }
    if (!CXmlWriter::SaveText(path, out))
        ::MessageBox(nullptr, "Can not write to " + path, "Can not write file!", MB_OK);
}

} // namespace

CSysParam* const g_pSysParam = &g_sysParam;

CSysParam::CSysParam()
{
    // The screen and the string tables are not known before the program
    // starts: the font sizes keep 16 points and the faces stay empty (read as
    // the resource faces) until the first load puts the real defaults back.
}

int CSysParam::ScreenDefaultFontSize()
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    return width > 1024 ? 16 : width == 1024 ? 15 : 14;
}

void CSysParam::ResetDefaults()
{
    m_invalidIDType = 1;
    m_custom0 = 1;
    m_custom1 = 1;
    m_customPage0.Empty();
    m_customPage1.Empty();
    m_defaultFont = ScreenDefaultFontSize();
    m_textFont = CStrUtil::LoadResourceString(36021);
    m_digitFont = CStrUtil::LoadResourceString(36022);
    m_symbolColor.Empty();
    m_fieldColor.Empty();
    m_autoSavePage = 1;
    m_keyBoardType = 0;
    m_remRecentSymbol = 1;
    m_defExchMode = 0;
    m_homePageType = {0, 0, 0};
    m_homePageUrl = {};
    m_lastPage = 0;
    m_singleTab = 1;
    m_singleBigTab = 0;
    m_singleFrameDockingInspect = 0;
    m_lastTVMode = 1;
    m_useLastPage = 0;
    m_saveSettingByAcc = 0;
    m_gridLineType = 0;
    m_showDataUpdateBkClr = 0;
    m_autoRegulateTime = 1;
    m_newsFont = ScreenDefaultFontSize();
    m_fieldAutoSort = 0;
    m_fieldAutoSortSecs = 10;
    m_showTSEKData = 0;
    m_fixCursorCommodity = 0;
    m_useSymbolEditBar = 0;
}

BOOL CSysParam::LoadFrom(const CString& folder)
{
    m_folder = folder;
    // The alert history switch is never kept: every load clears it, also
    // one that finds no file.
    m_showAlertHist = 0;
    return LoadFile();
}

BOOL CSysParam::Reload()
{
    return LoadFile();
}

// A file that is there but cannot be used: the defaults stay, the file is
// logged and kept aside under a time-stamped name ("SysParam.xml.bad-<time>")
// so that the next save does not overwrite the only copy of what the user had;
// the user is told once. When it cannot be set aside it is not saved over.
BOOL CSysParam::RejectFile(const CString& path, LPCSTR reason, int savedByAcc)
{
    ResetDefaults();
    m_saveSettingByAcc = savedByAcc;
    const std::string native = win32::ResolvePath(path.str());
    const std::string kept = win32::KeepDamagedFile(native);
    m_damagedHeld = kept.empty();
    if (kept.empty())
        g_log.Write(QVLOG_WARN, "%s: %s; defaults used, the file could not be set aside and is not saved over",
                    path.GetString(), reason);
    else
        g_log.Write(QVLOG_WARN, "%s: %s; defaults used, file kept as %s", path.GetString(), reason, kept.c_str());
    if (win32::FirstDamagedFileNotice(native)) {
        if (kept.empty())
            qvShowMessage(nullptr, 35097, MB_OK | MB_ICONWARNING, native.c_str());
        else
            qvShowMessage(nullptr, 35096, MB_OK | MB_ICONWARNING, native.c_str(), kept.c_str());
    }
    return FALSE;
}

BOOL CSysParam::LoadFile()
{
    const int savedByAcc = m_saveSettingByAcc;
    ResetDefaults();
    m_damagedHeld = FALSE;
    const CString path = m_folder + "\\SysParam.xml";
    std::string bytes;
    if (!win32::ReadWholeFile(win32::ResolvePath(path.str()), bytes)) {
        m_saveSettingByAcc = savedByAcc;
        return FALSE;  // no file yet: the defaults, nothing to report
    }
    msxml::IXMLDOMDocumentPtr doc;
    if (!CXMLHelper::ParseXMLFile(path, doc))
        return RejectFile(path, "not XML", savedByAcc);
    const msxml::IXMLDOMNodePtr node = doc->selectSingleNode("/SysParam");
    if (!node)
        return RejectFile(path, "no SysParam element", savedByAcc);

    CString value;
    auto has = [&](LPCSTR name) { return CXmlUtil::GetAttr(node, name, value); };
    auto flag = [&](LPCSTR name, auto& field) {
        if (has(name))
            field = ToInt(value) > 0 ? 1 : 0;
    };
    auto number = [&](LPCSTR name, int& field) {
        if (has(name))
            field = ToInt(value);
    };

    // Required, in this order.
    static constexpr const char* kRequired[] = {"InvalidIDType", "Custom0", "Custom1",
                                                "CustomPage0", "CustomPage1", "DefaultFont"};
    for (const char* name : kRequired) {
        if (!CXmlUtil::GetAttr(node, name, value)) {
            CString reason;
            reason.Format("no %s", name);
            return RejectFile(path, reason, savedByAcc);
        }
    }
    has("InvalidIDType");
    m_invalidIDType = ToInt(value);
    has("Custom0");
    m_custom0 = ToInt(value) > 0;
    has("Custom1");
    m_custom1 = ToInt(value) > 0;
    has("CustomPage0");
    m_customPage0 = value;
    has("CustomPage1");
    m_customPage1 = value;
    has("DefaultFont");
    m_defaultFont = RepairFont(ToInt(value));

    if (has("TextFont"))
        m_textFont = value.IsEmpty() ? CStrUtil::LoadResourceString(36021) : value;
    if (has("DigitFont"))
        m_digitFont = value.IsEmpty() ? CStrUtil::LoadResourceString(36022) : value;
    if (has("SymbolColor"))
        m_symbolColor = value;
    if (has("FieldColor"))
        m_fieldColor = value;
    flag("AutoSavePage", m_autoSavePage);
    flag("KeyBoardType", m_keyBoardType);
    flag("RemRecentSymbol", m_remRecentSymbol);
    number("DefExchMode", m_defExchMode);
    if (has("UserDefExch"))
        SplitIds(value, m_userDefExch);
    if (has("UserDefExchOrder"))
        SplitIds(value, m_userDefExchOrder);
    if (has("HomePageType")) {
        const std::vector<CString> kinds = SplitFields(value, ',');
        for (size_t i = 0; i < kinds.size() && i < m_homePageType.size(); ++i)
            m_homePageType[i] = ToInt(kinds[i]);
    }
    if (has("HomePageUrl")) {
        const std::vector<CString> urls = SplitFields(value, '$');
        for (size_t i = 0; i < urls.size() && i < m_homePageUrl.size(); ++i)
            m_homePageUrl[i] = urls[i];
    }
    flag("LastPage", m_lastPage);
    flag("SingleTab", m_singleTab);
    m_singleBigTab = 0;  // read only to be dropped: new page records never start big
    flag("SingleFrameDockingInspect", m_singleFrameDockingInspect);
    flag("LastTVMode", m_lastTVMode);
    if (has("UseLastPage"))
        m_useLastPage = ToInt(value) > 0;
    else
        m_useLastPage = m_lastPage;
    flag("SaveSettingByAcc", m_saveSettingByAcc);
    number("GridLineType", m_gridLineType);
    flag("ShowDataUpdateBkClr", m_showDataUpdateBkClr);
    flag("AutoRegulateTime", m_autoRegulateTime);
    if (has("NewsFont"))
        m_newsFont = RepairFont(ToInt(value));
    flag("FieldAutoSort", m_fieldAutoSort);
    number("FieldAutoSortSecs", m_fieldAutoSortSecs);
    flag("ShowTSEKData", m_showTSEKData);
    flag("FixCursorCommodity", m_fixCursorCommodity);
    flag("ShowSimQuote", m_showSimQuote);
    flag("UseSymbolEditBar", m_useSymbolEditBar);
    return TRUE;
}

CString CSysParam::BuildText() const
{
    CXmlWriter w;
    CString declaration;
    declaration.Format(CStrUtil::LoadResourceString(36075).GetString(),
                       CStrUtil::LoadResourceString(w.GetCodePage() == 936 ? 36077 : 36076).GetString());
    w.Write(declaration.IsEmpty() ? CXmlWriter::Declaration() + "\n" : declaration);
    w.Write("<SysParam");
    CString text, digit;
    GetDefaultFontFaces(text, digit);
    w.WriteAttribute("InvalidIDType", m_invalidIDType);
    w.WriteAttribute("Custom0", m_custom0 ? 1 : 0);
    w.WriteAttribute("Custom1", m_custom1 ? 1 : 0);
    w.WriteAttribute("CustomPage0", m_customPage0);
    w.WriteAttribute("CustomPage1", m_customPage1);
    w.WriteAttribute("DefaultFont", m_defaultFont);
    w.WriteAttribute("TextFont", text);
    w.WriteAttribute("DigitFont", digit);
    w.WriteAttribute("SymbolColor", m_symbolColor);
    w.WriteAttribute("FieldColor", m_fieldColor);
    w.WriteAttribute("AutoSavePage", m_autoSavePage ? 1 : 0);
    w.WriteAttribute("KeyBoardType", m_keyBoardType ? 1 : 0);
    w.WriteAttribute("RemRecentSymbol", m_remRecentSymbol ? 1 : 0);
    w.WriteAttribute("UseSymbolEditBar", m_useSymbolEditBar ? 1 : 0);
    w.WriteAttribute("DefExchMode", m_defExchMode);
    w.WriteAttribute("UserDefExch", JoinIds(m_userDefExch));
    w.WriteAttribute("UserDefExchOrder", JoinIds(m_userDefExchOrder));
    CString kinds;
    kinds.Format("%d,%d,%d", m_homePageType[0], m_homePageType[1], m_homePageType[2]);
    w.WriteAttribute("HomePageType", kinds);
    w.WriteAttribute("HomePageUrl", m_homePageUrl[0] + "$" + m_homePageUrl[1] + "$" + m_homePageUrl[2]);
    w.WriteAttribute("LastPage", m_lastPage ? 1 : 0);
    w.WriteAttribute("SingleTab", m_singleTab ? 1 : 0);
    w.WriteAttribute("SingleBigTab", m_singleBigTab ? 1 : 0);
    w.WriteAttribute("SingleFrameDockingInspect", m_singleFrameDockingInspect ? 1 : 0);
    w.WriteAttribute("LastTVMode", m_lastTVMode ? 1 : 0);
    w.WriteAttribute("UseLastPage", m_useLastPage ? 1 : 0);
    w.WriteAttribute("SaveSettingByAcc", m_saveSettingByAcc ? 1 : 0);
    w.WriteAttribute("GridLineType", m_gridLineType);
    w.WriteAttribute("ShowDataUpdateBkClr", m_showDataUpdateBkClr ? 1 : 0);
    w.WriteAttribute("AutoRegulateTime", m_autoRegulateTime ? 1 : 0);
    w.WriteAttribute("NewsFont", m_newsFont);
    w.WriteAttribute("FieldAutoSort", m_fieldAutoSort ? 1 : 0);
    w.WriteAttribute("FieldAutoSortSecs", m_fieldAutoSortSecs);
    w.WriteAttribute("ShowTSEKData", m_showTSEKData ? 1 : 0);
    w.WriteAttribute("FixCursorCommodity", m_fixCursorCommodity ? 1 : 0);
    w.WriteAttribute("ShowSimQuote", m_showSimQuote ? 1 : 0);
    w.EndEmptyElement("\n");
    return w.GetText();
}

BOOL CSysParam::Save()
{
    if (m_folder.IsEmpty())
        return FALSE;  // no data folder yet: nothing is written to the current folder's root
    if (m_damagedHeld) {
        g_log.Write(QVLOG_WARN, "%s\\SysParam.xml could not be read or set aside: not saved over", m_folder.GetString());
        return FALSE;
    }
    if (!CXmlWriter::SaveText(m_folder + "\\SysParam.xml", BuildText()))
        return FALSE;
    QVSCall("", -1, 12, "");
    return TRUE;
}

void CSysParam::ReplaceInDataFile(const CString& from, const CString& to)
{
    if (from.IsEmpty() || to.IsEmpty())
        return;
    RewriteLines(to + "\\Data\\SysParam.xml", from, to);
}

void CSysParam::GetDefaultFontFaces(CString& text, CString& digit) const
{
    text = m_textFont.IsEmpty() ? CStrUtil::LoadResourceString(36021) : m_textFont;
    digit = m_digitFont.IsEmpty() ? CStrUtil::LoadResourceString(36022) : m_digitFont;
}

void CSysParam::SetDefaultFontFaces(const CString& text, const CString& digit)
{
    m_textFont = text;
    m_digitFont = digit;
}

void CSysParam::GetUserDefExch(CUIntArray& ids) const
{
    ids.Copy(m_userDefExch);
}

void CSysParam::SetUserDefExch(const CUIntArray& ids)
{
    m_userDefExch.Copy(ids);
}

void CSysParam::GetUserDefExchOrder(CUIntArray& ids) const
{
    ids.Copy(m_userDefExchOrder);
}

void CSysParam::SetUserDefExchOrder(const CUIntArray& ids)
{
    m_userDefExchOrder.Copy(ids);
}

int CSysParam::GetHomePageType(int slot) const
{
    return slot >= 0 && slot < 3 ? m_homePageType[slot] : 0;
}

void CSysParam::SetHomePageType(int slot, int kind)
{
    if (slot >= 0 && slot < 3)
        m_homePageType[slot] = kind;
}

CString CSysParam::GetHomePageUrl(int slot) const
{
    return slot >= 0 && slot < 3 ? m_homePageUrl[slot] : CString();
}

void CSysParam::SetHomePageUrl(int slot, const CString& url)
{
    if (slot >= 0 && slot < 3)
        m_homePageUrl[slot] = url;
}

DWORD CSysParam::GetUseMultiMarket() const { return ReadDword("UseMultiMarket", 0); }
BOOL CSysParam::SetUseMultiMarket(DWORD value) { return WriteDword("UseMultiMarket", value); }
DWORD CSysParam::GetSettleType() const { return ReadDword("SettleType", 1); }
BOOL CSysParam::SetSettleType(DWORD value) { return WriteDword("SettleType", value); }
DWORD CSysParam::GetSettleTypeLogin() const { return ReadDword("SettleTypeLogin", GetSettleType()); }
BOOL CSysParam::SetSettleTypeLogin(DWORD value) { return WriteDword("SettleTypeLogin", value); }
