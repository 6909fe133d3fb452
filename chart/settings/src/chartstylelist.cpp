// The user's saved chart styles and ChartStyle.xml.
#include "chart/chartstylelist.h"

#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "msxml/com.h"
#include "qvcommon/qvcommon.h"
#include "qvcommon/qvwindows.h"
#include "win32/cfile.h"
#include "qvlog/qvlog.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace {

CQVLog& StyleLog()
{
    // Built at its first use, so logging does not depend on the order in which static objects are
    // set up.
    static CQVLog log("ChartStyleList");
    return log;
}

constexpr const char* kFileName = "ChartStyle.xml";
// Left as the last error when there is no readable style file, whether it is damaged or the
// default could not be copied in.
constexpr int kUnreadableFile = 35052;

CString IndexText(int i)
{
    CString s;
    s.Format("%d", i);
    return s;
}

// The resolved form of a path. m_held is stored and compared in this form, and the folder is cut
// off at its last '/', so paths must pass through here before either.
std::string Native(const CString& path)
{
    return win32::ResolvePath(std::string(path.GetString()));
}

// A style's index: a whole number of digits; -1 (after every index) when it
// has none.
long long IndexOf(const msxml::IXMLDOMElementPtr& el)
{
    CString v;
    // Nine digits at most keep the number small. "007" gives 7, while "-1", "1.5" and a missing
    // attribute all give -1.
    if (el->getAttribute("Index", &v) != S_OK || v.IsEmpty() || v.GetLength() > 9)
        return -1;
    for (int i = 0; i < v.GetLength(); ++i)
        if (v[i] < '0' || v[i] > '9')
            return -1;
    return std::atoll(v.GetString());
}

} // namespace

// The map finds a record by name and m_names keeps the order. Both must hold the same names, as
// Save refuses a listed name that has no record.
void ChartStyleList::AddStyle(const CString& name, const CKChartModeData& record)
{
    m_styles.insert_or_assign(name, record);
    m_names.push_back(name);
}

void ChartStyleList::SetChecked(const CString& name, int flag)
{
    m_checks[name] = flag;
}

// A style without an entry counts as unchecked. Names are compared without case, hence the scan
// instead of a map lookup.
int ChartStyleList::IsChecked(const CString& name) const
{
    for (const auto& [key, flag] : m_checks)
        if (key.CompareNoCase(name) == 0)
            return flag;
    return 0;
}

// Scans all keys because the comparison ignores case: "trend" finds "Trend". The result points
// into the map and lasts only until that entry is removed, as by Load or ReplaceStyles.
const CKChartModeData* ChartStyleList::Find(const CString& name) const
{
    for (const auto& [key, record] : m_styles)
        if (key.CompareNoCase(name) == 0)
            return &record;
    return nullptr;
}

CKChartModeData* ChartStyleList::GetStyle(const CString& name)
{
    return const_cast<CKChartModeData*>(Find(name));
}

BOOL ChartStyleList::Contains(const CString& name) const
{
    return Find(name) != nullptr;
}

// An index out of range gives an empty name.
CString ChartStyleList::GetName(int i) const
{
    return i >= 0 && i < GetCount() ? m_names[static_cast<size_t>(i)] : CString();
}

int ChartStyleList::GetCheckedCount() const
{
    int count = 0;
    // Counts stored styles whose flag is exactly 1; another nonzero flag would not count.
    for (const auto& entry : m_styles)
        count += IsChecked(entry.first) == 1 ? 1 : 0;
    return count;
}

// Replaces the records only. The caller rebuilds the names and checks, as the style management
// does in its OnOK.
void ChartStyleList::ReplaceStyles(const std::map<CString, CKChartModeData>& styles)
{
    m_styles = styles;
}

CString ChartStyleList::GetUserFile()
{
    return GetQvcPathMgr().GetUserDataDir() + "\\" + kFileName;
}

CString ChartStyleList::GetSystemFile()
{
    return GetQvcPathMgr().GetSystemDir() + "\\" + kFileName;
}

BOOL ChartStyleList::Save() const
{
    return Save(GetUserFile());
}

BOOL ChartStyleList::Save(const CString& path) const
{
    // m_held names the file that Load found but could not read. Only that file is refused; a save
    // to another path goes ahead.
    if (!m_held.empty() && Native(path) == m_held) {
        StyleLog().Write(QVLOG_WARN, "ChartStyleList::Save: %s could not be read; it is not saved over",
                         m_held.c_str());
        return FALSE;
    }
    // Every listed name has its style before anything is written.
    for (const CString& name : m_names)
        if (!Find(name)) {
            StyleLog().Write(QVLOG_WARN, "ChartStyleList::Save: no style named '%s'", name.GetString());
            return FALSE;
        }
    // A failure of the XML library ends the save before the file is touched.
    CXmlDoc doc;
    IAttrSetPtr set;
    if (doc.LoadString("<Mode/>"))
        set.Attach(CXmlAttrSet::Create(doc.GetRoot(), TRUE));
    if (!set)
        return FALSE;
    try {
        CAttrSetHelper h(set);
        // The count is written for the file's sake; Load does not read it but takes the Modes
        // elements that are there.
        h.SetAttr("ModeNo", GetCount());
        for (int i = 0; i < GetCount(); ++i) {
            const CString& name = m_names[static_cast<size_t>(i)];
            // Each style gets its own Modes element, numbered from 0 in list order, and Load sorts
            // by that number. The false hands over the reference GetChild returned instead of
            // adding one.
            IAttrSetPtr child(set->GetChild("Modes", "Index", IndexText(i)), false);
            // Find cannot return null here, since the loop above has already ended the save for a
            // name without a record.
            if (!child || !Find(name)->SaveStyle(child, kStyleVersion, name, IsChecked(name)))
                return FALSE;
        }
    } catch (const _com_error& e) {
        StyleLog().Write(QVLOG_WARN, "ChartStyleList::Save: %s", e.ErrorMessage());
        return FALSE;
    }
    CString text = GetAppServices() ? GetAppServices()->GetRegionText() : CXmlWriter::Declaration();
    text += set->GetXml();
    const std::string folder = Native(path);
    // The target folder may not exist yet, so it is created before the file is written.
    win32::CreateFolders(folder.substr(0, folder.find_last_of('/')));
    CString error;
    if (!CXmlWriter::SaveText(path, text, CP_ACP, &error)) {
        StyleLog().Write(QVLOG_WARN, "ChartStyleList::Save: %s", error.GetString());
        return FALSE;
    }
    return TRUE;
}

BOOL ChartStyleList::Load(CKChartModeData* scratch)
{
    return Load(scratch, GetUserFile(), GetSystemFile());
}

// Clears the list first, so a failed load leaves it empty and not with the old styles. FALSE means
// that no file could be read. Clearing m_held lets a later save through again, unless this load
// sets it anew.
BOOL ChartStyleList::Load(CKChartModeData* scratch, const CString& path, const CString& defaultPath)
{
    m_styles.clear();
    m_names.clear();
    m_checks.clear();
    m_held.clear();
    {
        // Unreadable: the reason goes to the last error (nothing shown). A
        // missing file gets the default copy in its place; one that is there
        // but cannot be opened now (another holds it, no right to read it)
        // is neither copied over nor saved over until a load reads it.
        CFile probe;
        // The probe lives in an inner block and is closed at its end, before the file is read or
        // set aside.
        CFileException error;
        if (!probe.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
            _qvSetErrException(&error);
            const std::string file = Native(path);
            std::error_code ec;
            // If the check for existence itself fails, the file counts as present, so the default
            // is not copied over something that may be there.
            if (std::filesystem::exists(file, ec) || ec) {
                m_held = file;
                StyleLog().Write(QVLOG_WARN, "ChartStyleList::Load: %s cannot be opened; it is not written over",
                                 file.c_str());
                return FALSE;
            }
            // Only a default that cannot be opened ends the load here. A failed write shows up in
            // the check below, where the file is still missing.
            if (!CopyDefaultFile(defaultPath, path))
                return FALSE;
            if (!std::filesystem::exists(file, ec)) {
                // The default could not be copied in: nothing to read, and
                // nothing damaged to tell the user about.
                _qvSetErrCode(kUnreadableFile);
                return FALSE;
            }
        }
    }
    CXmlDoc doc;
    IAttrSetPtr set;
    if (doc.LoadFile(path))
        set.Attach(CXmlAttrSet::Create(doc.GetRoot(), FALSE));
    // A file that parses but has another root element is treated like one that does not parse.
    if (!set || set->GetName() != "Mode") {
        SetDamagedFileAside(path, set ? "has no Mode element" : "does not parse");
        return FALSE;
    }
    // Every style the file holds, in the order of its index (a gap or a
    // count that does not match loses nothing); one without a readable index
    // goes after them in the file's order.
    std::vector<std::pair<long long, msxml::IXMLDOMElementPtr>> found;
    for (msxml::IXMLDOMNodePtr c = set->GetElement()->firstChild(); c; c = c->nextSibling()) {
        if (c->nodeType() != msxml::NODE_ELEMENT || c->nodeName().str() != "Modes")
            continue;
        msxml::IXMLDOMElementPtr el(c);
        found.emplace_back(IndexOf(el), el);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // As an unsigned number -1 is the largest value, so styles without an index sort last: 2,
        // none, 0 becomes 0, 2, none. The stable sort keeps the file's order among equals.
        return static_cast<unsigned long long>(a.first) < static_cast<unsigned long long>(b.first);
    });
    // Without a scratch record the call only tells whether the file can be read; the list stays
    // empty.
    if (!scratch)
        return TRUE;
    CString name;
    BOOL check = FALSE;
    for (const auto& entry : found) {
        IAttrSetPtr child(CXmlAttrSet::Create(entry.second, FALSE), false);
        if (!child)
            continue;
        // One scratch record serves for all styles. AddStyle copies it into the map before the
        // next round overwrites it, and after the load it holds the last style.
        scratch->LoadStyle(child, kStyleVersion, name, check);
        AddStyle(name, *scratch);
        SetChecked(name, check ? 1 : 0);
    }
    return TRUE;
}

// Tries to move a damaged file out of the way. If that works, a later Save may write a new file;
// if not, the path is held and Save refuses it. The log gets a line each time, the user a message
// only when FirstDamagedFileNotice allows it.
void ChartStyleList::SetDamagedFileAside(const CString& path, const char* why)
{
    _qvSetErrCode(kUnreadableFile);
    const std::string file = Native(path);
    const std::string kept = win32::KeepDamagedFile(file);
    if (kept.empty()) {
        // Nothing the user had is written over while it stays unread.
        m_held = file;
        StyleLog().Write(QVLOG_ERROR, "ChartStyleList::Load: %s %s and cannot be set aside; it is not saved over",
                         file.c_str(), why);
    } else {
        StyleLog().Write(QVLOG_WARN, "ChartStyleList::Load: %s %s; kept as %s", file.c_str(), why, kept.c_str());
    }
    if (win32::FirstDamagedFileNotice(file)) {
        if (kept.empty())
            qvShowMessage(nullptr, 35097, MB_OK | MB_ICONWARNING, file.c_str());
        else
            qvShowMessage(nullptr, 35096, MB_OK | MB_ICONWARNING, file.c_str(), kept.c_str());
    }
}

// Returns false only when the source cannot be opened. A failed write is logged but still returns
// true, so the caller has to check that the target exists.
bool ChartStyleList::CopyDefaultFile(const CString& source, const CString& target)
{
    std::ifstream in(Native(source), std::ios::binary);
    if (!in)
        return false;
    // Read in binary mode, so the copy has the same bytes, line ends included.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string to = Native(target);
    win32::CreateFolders(to.substr(0, to.find_last_of('/')));
    std::string error;
    if (!win32::AtomicSave(to, bytes, &error))
        StyleLog().Write(QVLOG_WARN, "ChartStyleList::CopyDefaultFile: %s", error.c_str());
    return true;
}
