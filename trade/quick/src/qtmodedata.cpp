// The quick-trade settings record and its file.
#include "trade/quick/qtmodedata.h"

#include "common/base/qvcpathmgr.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlogmgr.h"
#include "qvtrade/tradecolor.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "zirevu/regconfig.h"
#include "zirevu/textutil.h"
#include "zirevu/xmldoc.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include <sys/stat.h>

namespace {

// QTSettingsFilePath joins this name to the user data directory. The one file holds a record per
// Index under a Result root, so saving any record means writing the others along with it.
const char* kFileName = "QTBarSetting.xml";

// Settings files that did not read and could not be set aside: not saved
// over until they read again.
std::mutex g_heldMutex;
// Keyed by the resolved path. The load path adds and removes names, QTSaveSettingsFile asks before
// writing, and g_heldMutex guards each access. It lasts only as long as the process.
std::set<std::string> g_held;

// The key goes through ResolvePath exactly as it does on insert and erase; a raw path here could
// miss an entry stored in resolved form.
bool IsSettingsFileHeld(const CString& file) {
    std::lock_guard<std::mutex> lock(g_heldMutex);
    return g_held.count(win32::ResolvePath(file.GetString())) != 0;
}

// Erasing a path that was never held does nothing, so a successful load can call this without
// asking first. It takes g_heldMutex itself, so the caller must not already hold that lock.
void ReleaseSettingsFile(const CString& file) {
    std::lock_guard<std::mutex> lock(g_heldMutex);
    g_held.erase(win32::ResolvePath(file.GetString()));
}

// A settings file that is there but does not read is kept aside under a
// time-stamped name, and the user is told once.
void KeepDamagedSettings(const CString& file) {
    const std::string native = win32::ResolvePath(file.GetString());
    struct stat st;
    // lstat looks at the name itself and does not follow a link, so a link whose target is gone
    // still counts as a file to keep. A first run without any file leaves here, with no message
    // shown.
    if (::lstat(native.c_str(), &st) != 0) return;  // no file: nothing to keep
    const std::string kept = win32::KeepDamagedFile(native);
    // An empty name means the file could not be moved aside, so the original is still in place.
    // Holding its path makes QTSaveSettingsFile refuse to overwrite it.
    if (kept.empty()) {
        {
            // Locked for the insert alone, so that neither the log call nor the message box below
            // runs under the mutex.
            std::lock_guard<std::mutex> lock(g_heldMutex);
            g_held.insert(native);
        }
        CQvLogMgr::WriteLog("QTModeData", "Load",
                            CString(native.c_str()) + " cannot be set aside; it is not saved over");
    } else {
        ReleaseSettingsFile(file);
        CQvLogMgr::WriteLog("QTModeData", "Load", CString(native.c_str()) + " kept as " + kept.c_str());
    }
    // Asked after the hold is settled, so the file is already protected while the message box
    // waits for the user. Later failures on the same path still update the hold and the log.
    if (win32::FirstDamagedFileNotice(native)) {
        if (kept.empty())
            qvShowMessage(nullptr, 35097, MB_OK | MB_ICONWARNING, native.c_str());
        else
            qvShowMessage(nullptr, 35096, MB_OK | MB_ICONWARNING, native.c_str(), kept.c_str());
    }
}

// Default colours: item index and trade colour of its background.
constexpr int kDefaultColours[QTModeData::kMaxColourItems][2] = {
    {0, 55}, {1, 55}, {2, 57}, {3, 59}, {4, 59}, {5, 63}, {6, 64},
    {7, 65}, {8, 66}, {9, 50}, {10, 51}, {11, 51}, {12, 54}, {13, 51},
};

// A whole number of the 16-bit range; FALSE for anything else.
BOOL ReadShort(const CString& text, int& out) {
    // Trimmed at both ends because the check on *end below accepts no trailing character, not even
    // a blank. "12 " gives 12, while "12a" is refused.
    CString t = text;
    t.Trim();
    // strtol would stop at once on an empty text with *end at the terminator, which would
    // otherwise pass as a valid 0.
    if (t.IsEmpty()) return FALSE;
    // strtol sets errno on overflow but never clears it, so an old error would make a good number
    // fail.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(t.GetString(), &end, 10);
    // On failure out is not written, which lets callers keep their earlier value. 32767 passes and
    // 32768 does not.
    if (errno != 0 || !end || *end != '\0' || v < SHRT_MIN || v > SHRT_MAX) return FALSE;
    out = static_cast<int>(v);
    return TRUE;
}

// The leading integer of a text (digits up to the first other character, an
// optional sign first); 0 when there are none.
long long LeadingInteger(const CString& text) {
    const char* s = text.GetString();
    while (*s == ' ' || *s == '\t') ++s;
    bool neg = false;
    if (*s == '-' || *s == '+') neg = *s++ == '-';
    long long v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        v = v * 10 + (*s - '0');
        // Tested after each digit, so v stays far below the limit of long long however long the
        // text is. 4294967295 is kept; 4294967296 gives 0.
        if (v > 0xFFFFFFFFLL) return 0;
    }
    // A negative result becomes a large unsigned number when cast to UINT: -1 is stored as
    // 4294967295, and ToXml casts it back to -1.
    return neg ? -v : v;
}

BOOL Attr(const msxml::IXMLDOMNodePtr& node, LPCTSTR name, CString& out) { return CXmlUtil::GetAttr(node, name, out); }

// The member changes only if the attribute is there and ReadShort accepts it. A missing, malformed
// or too large value therefore keeps what the record held before, usually the default.
void ReadInt(const msxml::IXMLDOMNodePtr& node, LPCTSTR name, int& member) {
    CString text;
    int v = 0;
    if (Attr(node, name, text) && ReadShort(text, v)) member = v;
}

// A value of a documented range; anything else keeps the member.
void ReadRange(const msxml::IXMLDOMNodePtr& node, LPCTSTR name, int& member, int low, int high) {
    // Starting from the current value makes a missing or unreadable attribute end as an assignment
    // of the member to itself.
    int v = member;
    ReadInt(node, name, v);
    if (v >= low && v <= high) member = v;
}

// Parsed into a temporary first, so a text that FromString refuses cannot leave the member half
// filled.
void ReadList(const msxml::IXMLDOMNodePtr& node, LPCTSTR name, CUIntArray& member) {
    CString text;
    CUIntArray2 list;
    if (Attr(node, name, text) && list.FromString(text)) member.Copy(list);
}

CString ListText(const CUIntArray& list) {
    CUIntArray2 l;
    l.Copy(list);
    return l.ToString();
}

} // namespace

// Starts from usable defaults, which matters because the readers below keep a member when its
// value is absent. The colour text is a flat list of triples: background, text colour, item index.
// Item 2, for example, takes positions 6 to 8 as GetColor(57), 0, 2. All fourteen items give 42
// numbers.
QTModeData::QTModeData() {
    for (UINT v : {1u, 2u, 3u, 5u, 10u, 15u, 20u, 50u}) m_presets.Add(v);
    for (UINT v = 0; v <= 8; ++v) m_keyCheck.Add(v);
    CUIntArray2 colours;
    for (const auto& c : kDefaultColours) {
        colours.Add(static_cast<UINT>(GetColor(c[1])));
        colours.Add(0);
        colours.Add(static_cast<UINT>(c[0]));
    }
    m_strColour = colours.ToString();
}

// Takes the source's index as well, so the copy is written under the same Index unless it is
// changed afterwards. The legacy text stays that of the target.
void QTModeData::CopyFrom(const QTModeData& o) {
    CString legacy = m_strLegacy;
    m_nIndex = o.m_nIndex;
    m_presets.Copy(o.m_presets);
    m_nLockMatchPrice = o.m_nLockMatchPrice;
    m_nDblClk = o.m_nDblClk;
    m_nRBtnDel = o.m_nRBtnDel;
    m_nShowCom = o.m_nShowCom;
    m_nSpreadOrder = o.m_nSpreadOrder;
    m_nSpreadPt = o.m_nSpreadPt;
    m_nSpreadNum = o.m_nSpreadNum;
    m_nSideBar = o.m_nSideBar;
    m_nFiveCenter = o.m_nFiveCenter;
    m_nLastDeal = o.m_nLastDeal;
    m_strLastProdID = o.m_strLastProdID;
    m_nLastVol = o.m_nLastVol;
    m_nLastOffset = o.m_nLastOffset;
    m_nLastCond = o.m_nLastCond;
    m_nLastTT = o.m_nLastTT;
    m_nLastOT = o.m_nLastOT;
    m_nKeyEnable = o.m_nKeyEnable;
    m_keyCheck.Copy(o.m_keyCheck);
    m_nFontSize = o.m_nFontSize;
    m_strColour = o.m_strColour;
    m_recent.Copy(o.m_recent);
    m_nTopMost = o.m_nTopMost;
    m_nXPt = o.m_nXPt;
    m_nYPt = o.m_nYPt;
    m_nCX = o.m_nCX;
    m_nCY = o.m_nCY;
    m_nShow = o.m_nShow;
    m_strLegacy = legacy;
}

// Carries over only the settings that records have in common. Index, presets, colours, window
// placement and last inputs stay as this record has them.
void QTModeData::MergeShared(const QTModeData& o) {
    m_nDblClk = o.m_nDblClk;
    m_nRBtnDel = o.m_nRBtnDel;
    m_nShowCom = o.m_nShowCom;
    m_nSpreadOrder = o.GetSpreadOrder();
    m_nSpreadPt = o.m_nSpreadPt;
    m_nSpreadNum = o.m_nSpreadNum;
    m_nKeyEnable = o.m_nKeyEnable;
    m_keyCheck.Copy(o.m_keyCheck);
}

void QTModeData::SetPresets(const CUIntArray& presets) {
    // The list is emptied before the argument is read, so the argument must not be this record's
    // own m_presets. Zeros are dropped and an all-zero list leaves no presets; there is no upper
    // limit here.
    m_presets.RemoveAll();
    for (INT_PTR i = 0; i < presets.GetSize(); ++i)
        if (presets[i] != 0) m_presets.Add(presets[i]);
}

void QTModeData::GetLastInputs(int& vol, int& offset, int& cond, int& tt, int& ot) const {
    vol = m_nLastVol, offset = m_nLastOffset, cond = m_nLastCond, tt = m_nLastTT, ot = m_nLastOT;
}

void QTModeData::SetLastInputs(int vol, int offset, int cond, int tt, int ot) {
    m_nLastVol = vol, m_nLastOffset = offset, m_nLastCond = cond, m_nLastTT = tt, m_nLastOT = ot;
}

// Searches the triples by their third number, not by position, because a list read from the file
// may be in another order or lack items. A which of 0 means background, anything else text colour.
// Returns 1 when found. If the list ends first, value gets white for a background or black for
// text, with 0 returned.
int QTModeData::GetItemColour(COLORREF& value, int item, int which) const {
    CUIntArray2 list;
    list.FromString(m_strColour);
    for (int t = 0; t < kMaxColourItems; ++t) {
        INT_PTR at = static_cast<INT_PTR>(t) * 3;
        // A triple counts only if its third number exists, so a list of 7 numbers offers two items
        // and the seventh is ignored.
        if (at + 2 >= list.GetSize()) {
            value = which == 0 ? 0xFFFFFF : 0;
            return 0;
        }
        if (static_cast<int>(list[at + 2]) == item) {
            value = list[at + (which == 0 ? 0 : 1)];
            return 1;
        }
    }
    return 0;
}

// Changes an existing triple and writes the whole list back as text. An item that is not in the
// list is not added, so the call then has no effect.
void QTModeData::SetItemColour(COLORREF value, int item, int which) {
    CUIntArray2 list;
    list.FromString(m_strColour);
    for (int t = 0; t < kMaxColourItems; ++t) {
        INT_PTR at = static_cast<INT_PTR>(t) * 3;
        if (at + 2 >= list.GetSize()) return;
        if (static_cast<int>(list[at + 2]) == item) {
            list[at + (which == 0 ? 0 : 1)] = value;
            m_strColour = list.ToString();
            return;
        }
    }
}

// Writes one record as a fragment, without declaration or root; QTSaveSettingsFile supplies both.
// Element and attribute names must match those in ReadFrom, where an unknown name would silently
// leave the default in place.
void QTModeData::ToXml(CString& text) const {
    CString line;
    text.Empty();
    line.Format("<QTModeData Index='%d' >\n", m_nIndex);
    text += line;
    line.Format("\t<Normal DblClk='%d' ShowCom='%d' RBtnDel='%d' LockMatchPrice='%d' SpreadOrder='%d' SpreadPt='%d' "
                "SpreadNum='%d' SideBar='%d' TopMost='%d' Vol='%s' FiveCenter='%d' />\n",
                m_nDblClk, m_nShowCom, m_nRBtnDel, m_nLockMatchPrice, m_nSpreadOrder, m_nSpreadPt, m_nSpreadNum,
                m_nSideBar, m_nTopMost, ListText(m_presets).GetString(), m_nFiveCenter);
    text += line;
    line.Format("\t<LastStock LastDeal='%d' LastProdID='%s' LastVol='%d' LastOffset='%d' LastCond='%d' LastTT='%d' "
                "LastOT='%d' />\n",
                m_nLastDeal, CXmlWriter::Escape(m_strLastProdID).GetString(), m_nLastVol, m_nLastOffset, m_nLastCond,
                m_nLastTT, m_nLastOT);
    text += line;
    line.Format("\t<Key Enable='%d' Check='%s' />\n", m_nKeyEnable, ListText(m_keyCheck).GetString());
    text += line;
    line.Format("\t<DLG Show='%d' XPT='%d' YPT='%d' CX='%d' CY='%d' />\n", m_nShow, m_nXPt, m_nYPt, m_nCX, m_nCY);
    text += line;
    line.Format("\t<ColorSet FontSize='%d' >\n", m_nFontSize);
    text += line;
    CUIntArray2 colours;
    colours.FromString(m_strColour);
    // Ends after fourteen items or at the first incomplete triple, whichever comes first, so an
    // empty colour text gives an empty ColorSet. ReadFrom then keeps its present colours.
    for (int t = 0; t < kMaxColourItems && static_cast<INT_PTR>(t) * 3 + 2 < colours.GetSize(); ++t) {
        INT_PTR at = static_cast<INT_PTR>(t) * 3;
        // Signed, as the file has them: the rule colours -1, -2 and -3 stay
        // as they are.
        line.Format("\t\t<Item Index='%d' BKColor='%d' FnColor='%d' />\n", static_cast<int>(colours[at + 2]),
                    static_cast<int>(colours[at]), static_cast<int>(colours[at + 1]));
        text += line;
    }
    text += "\t</ColorSet>\n";
    CString recent;
    // Joined with commas first and escaped as one attribute value afterwards. ReadFrom splits on
    // the same comma.
    for (INT_PTR i = 0; i < m_recent.GetSize(); ++i) {
        if (i) recent += ",";
        recent += m_recent[i];
    }
    line.Format("\t<FiveProd ProdID='%s' />\n", CXmlWriter::Escape(recent).GetString());
    text += line;
    text += "</QTModeData>\n";
}

BOOL QTModeData::Load(int index) { return LoadFrom(nullptr, index); }

BOOL QTModeData::LoadFrom(LPCTSTR path, int index) {
    // Set before anything can fail, so a record whose file is missing or damaged still carries the
    // index it will be saved under.
    m_nIndex = index;
    CString file = path && *path ? CString(path) : QTSettingsFilePath();
    if (file.IsEmpty()) return FALSE;
    CXmlDoc doc;
    // Well-formed XML without a Result root counts as unread too, and so goes the same way as a
    // damaged file.
    const bool read = doc.LoadFile(file) && doc.SelectSingleNode("/Result") != nullptr;
    if (!read) {
        CString why = doc.GetLastError();
        if (why.IsEmpty()) why = "no Result element";
        CQvLogMgr::WriteLog("QTModeData", "Load", CString("settings not read: ") + why);
        KeepDamagedSettings(file);
        return FALSE;
    }
    // A good read ends any hold left by an earlier failure, and saving to this path works again.
    // TRUE means the file was read; it does not mean that a record with this index was in it.
    ReleaseSettingsFile(file);
    ReadFrom(doc, index);
    return TRUE;
}

void QTModeData::ReadFrom(const CXmlDoc& doc, int index) {
    for (const msxml::IXMLDOMNodePtr& rec : doc.SelectNodes("/Result/QTModeData")) {
        int idx = -1;
        ReadInt(rec, "Index", idx);
        // Tested separately because idx starts at -1: without it, a record that has no Index at
        // all would match a request for index -1.
        CString idxText;
        if (!Attr(rec, "Index", idxText) || idx != index) continue;
        // Each section is optional, and its members are kept when it is missing. The loop does not
        // stop at a match, so with two records of the same Index the later one wins value by
        // value.
        if (msxml::IXMLDOMNodePtr n = rec->selectSingleNode("Normal")) {
            ReadInt(n, "DblClk", m_nDblClk);
            ReadInt(n, "ShowCom", m_nShowCom);
            ReadInt(n, "RBtnDel", m_nRBtnDel);
            ReadInt(n, "LockMatchPrice", m_nLockMatchPrice);
            ReadInt(n, "SpreadOrder", m_nSpreadOrder);
            ReadRange(n, "SpreadPt", m_nSpreadPt, 1, 3);
            ReadRange(n, "SpreadNum", m_nSpreadNum, 1, 10);
            ReadInt(n, "SideBar", m_nSideBar);
            ReadInt(n, "TopMost", m_nTopMost);
            ReadInt(n, "FiveCenter", m_nFiveCenter);
            CUIntArray presets;
            ReadList(n, "Vol", presets);
            // Presets outside 1 to 100 are dropped one by one: "0,5,250" becomes just 5. If none
            // is left, the earlier presets stay, so a bad list never empties them.
            CUIntArray good;
            for (INT_PTR i = 0; i < presets.GetSize(); ++i)
                if (presets[i] >= 1 && presets[i] <= 100) good.Add(presets[i]);
            if (good.GetSize() > 0) m_presets.Copy(good);
        }
        if (msxml::IXMLDOMNodePtr n = rec->selectSingleNode("LastStock")) {
            ReadInt(n, "LastDeal", m_nLastDeal);
            Attr(n, "LastProdID", m_strLastProdID);
            ReadInt(n, "LastVol", m_nLastVol);
            ReadInt(n, "LastOffset", m_nLastOffset);
            ReadInt(n, "LastCond", m_nLastCond);
            ReadInt(n, "LastTT", m_nLastTT);
            ReadInt(n, "LastOT", m_nLastOT);
        }
        if (msxml::IXMLDOMNodePtr n = rec->selectSingleNode("Key")) {
            ReadInt(n, "Enable", m_nKeyEnable);
            ReadList(n, "Check", m_keyCheck);
        }
        if (msxml::IXMLDOMNodePtr n = rec->selectSingleNode("DLG")) {
            ReadInt(n, "Show", m_nShow);
            ReadInt(n, "XPT", m_nXPt);
            ReadInt(n, "YPT", m_nYPt);
            ReadInt(n, "CX", m_nCX);
            ReadInt(n, "CY", m_nCY);
        }
        if (msxml::IXMLDOMNodePtr n = rec->selectSingleNode("ColorSet")) {
            ReadRange(n, "FontSize", m_nFontSize, 0, 3);
            CUIntArray2 colours;
            for (msxml::IXMLDOMNodePtr item = n->firstChild(); item != nullptr; item = item->nextSibling()) {
                // Text and comment nodes between the items are siblings as well and are passed
                // over here.
                if (item->nodeName() != "Item") continue;
                CString bk, fn, ix;
                int itemIndex = 0;
                // An item without all three attributes is left out.
                if (!Attr(item, "BKColor", bk) || !Attr(item, "FnColor", fn) || !Attr(item, "Index", ix) ||
                    !ReadShort(ix, itemIndex) || itemIndex < 0)
                    continue;
                // Colours go through LeadingInteger rather than ReadShort, since an RGB value such
                // as 16777215 is far beyond the 16-bit range.
                colours.Add(static_cast<UINT>(LeadingInteger(bk)));
                colours.Add(static_cast<UINT>(LeadingInteger(fn)));
                colours.Add(static_cast<UINT>(itemIndex));
            }
            // Replaces the whole list and does not merge: a file with two good items leaves a
            // record of two items, and GetItemColour answers for the others with its fallback.
            if (colours.GetSize() > 0) m_strColour = colours.ToString();
        }
        if (msxml::IXMLDOMNodePtr n = rec->selectSingleNode("FiveProd")) {
            CString text;
            if (Attr(n, "ProdID", text)) {
                // An attribute that is present but empty clears the list, while a missing one
                // keeps it.
                m_recent.RemoveAll();
                int start = 0;
                // The test allows start to equal the length, which happens after a trailing comma.
                // The rest is then empty and is skipped, so "a,,b," gives a and b.
                while (start <= text.GetLength()) {
                    int comma = text.Find(',', start);
                    CString part = comma < 0 ? text.Mid(start) : text.Mid(start, comma - start);
                    if (!part.IsEmpty()) m_recent.Add(part);
                    if (comma < 0) break;
                    start = comma + 1;
                }
            }
        }
    }
}

// Reads the older text form: up to three sections split by semicolons, each a comma-separated
// number list, for general settings, keys, and font size with colours. The raw text is kept in
// m_strLegacy even when empty, but an empty text changes no setting.
void QTModeData::ApplyLegacyText(const CString& text) {
    m_strLegacy = text;
    if (text.IsEmpty()) return;
    std::vector<CString> parts;
    int start = 0;
    while (start <= text.GetLength() && parts.size() < 3) {
        int semi = text.Find(';', start);
        CString part = semi < 0 ? text.Mid(start) : text.Mid(start, semi - start);
        // Empty sections are not counted, so the next one with content takes the place.
        if (!part.IsEmpty()) parts.push_back(part);
        if (semi < 0) break;
        start = semi + 1;
    }
    auto numbers = [](const CString& s) {
        std::vector<long long> out;
        int at = 0;
        while (at <= s.GetLength()) {
            int comma = s.Find(',', at);
            CString piece = comma < 0 ? s.Mid(at) : s.Mid(at, comma - at);
            piece.Trim();
            if (!piece.IsEmpty()) out.push_back(LeadingInteger(piece));
            if (comma < 0) break;
            at = comma + 1;
        }
        return out;
    };
    if (!parts.empty()) {
        std::vector<long long> n = numbers(parts[0]);
        // Padded with zeros to at least 15 numbers, so the fixed positions up to n[14] exist even
        // for a short section. Longer lists are not cut; the extra numbers are unused.
        n.resize(std::max<size_t>(n.size(), 15), 0);
        m_presets.RemoveAll();
        for (int i = 0; i < 8; ++i) m_presets.Add(static_cast<UINT>(n[static_cast<size_t>(i)]));
        m_nDblClk = static_cast<int>(n[8]);
        m_nRBtnDel = static_cast<int>(n[9]);
        m_nShowCom = static_cast<int>(n[10]);
        m_nSpreadOrder = static_cast<int>(n[11]);
        m_nSpreadPt = static_cast<int>(n[12]);
        // A zero, whether written or padded in, becomes 1.
        m_nSpreadNum = n[13] == 0 ? 1 : static_cast<int>(n[13]);
        m_nSideBar = static_cast<int>(n[14]);
    }
    if (parts.size() > 1) {
        std::vector<long long> n = numbers(parts[1]);
        // A section without numbers leaves both key settings alone. Otherwise the first number is
        // the switch and the rest the list: "1,0,3" enables with 0 and 3.
        if (!n.empty()) {
            m_nKeyEnable = static_cast<int>(n[0]);
            m_keyCheck.RemoveAll();
            for (size_t i = 1; i < n.size(); ++i) m_keyCheck.Add(static_cast<UINT>(n[i]));
        }
    }
    CString colourText = m_strColour;
    bool pairs = false;
    if (parts.size() > 2) {
        std::vector<long long> n = numbers(parts[2]);
        if (!n.empty()) m_nFontSize = static_cast<int>(n[0]);
        CUIntArray2 rest;
        // Colours start at the third number; the second is passed over. A full section therefore
        // has at least 30 numbers: two in front and 28 colours.
        for (size_t i = 2; i < n.size(); ++i) rest.Add(static_cast<UINT>(n[i]));
        colourText = rest.ToString();
        pairs = true;
    }
    // The colour numbers as (background, text colour) pairs of items 0-13; a
    // list with fewer than 28 numbers leaves the colours as they were.
    CUIntArray2 list;
    if (pairs && list.FromString(colourText) && list.GetSize() >= 2 * kMaxColourItems) {
        CUIntArray2 triples;
        for (int i = 0; i < kMaxColourItems; ++i) {
            // Legacy pairs carry no item number, so the position supplies it: numbers 4 and 5
            // become the triple for item 2, the form that GetItemColour searches.
            triples.Add(list[2 * i]);
            triples.Add(list[2 * i + 1]);
            triples.Add(static_cast<UINT>(i));
        }
        m_strColour = triples.ToString();
    }
}

// The lock value is taken even when there is no legacy text, while TopMost is read only along with
// such a text. A value that cannot be read counts as 1 in both cases.
void QTModeData::LoadLegacyRegistry() {
    CQvcRegMgr reg(KEY_READ);
    CString text;
    if (!reg.GetProfileString("Settings", "TradeBarSettingNew", text)) text.Empty();
    DWORD lock = 1;
    if (!reg.GetProfileDword("Settings", "TradeBarLock", &lock)) lock = 1;
    m_nLockMatchPrice = static_cast<int>(lock);
    ApplyLegacyText(text);
    if (!text.IsEmpty()) {
        DWORD top = 1;
        if (!reg.GetProfileDword("Settings", "TopMost", &top)) top = 1;
        m_nTopMost = static_cast<int>(top);
    }
}

CString QTSettingsFilePath() {
    CString dir = GetQvcPathMgr().GetUserDataDir();
    // An empty result tells LoadFrom and QTSaveSettingsFile that there is no place for the file,
    // and both return FALSE on it.
    if (dir.IsEmpty()) return CString();
    CString path;
    path.Format("%s\\%s", dir.GetString(), kFileName);
    return path;
}

// Rewrites the whole file from the array, so a record that is not passed in is lost from it. A
// count of 0 writes an empty Result, which still loads as a valid file. Null records or an empty
// path return FALSE without setting error.
BOOL QTSaveSettingsFile(const QTModeData* records, int count, LPCTSTR path, CString* error) {
    CString file = path && *path ? CString(path) : QTSettingsFilePath();
    if (!records || file.IsEmpty()) return FALSE;
    // Checked before any text is built or written, because the file on disk may be the only copy
    // of settings that could not be read. The hold ends once a load of this path succeeds or the
    // file is set aside.
    if (IsSettingsFileHeld(file)) {
        if (error) *error = file + " could not be read; it is not saved over";
        return FALSE;
    }
    CString text = CXmlWriter::Declaration();
    text += "\n<Result>\n";
    for (int i = 0; i < count; ++i) {
        CString rec;
        records[i].ToXml(rec);
        text += rec;
    }
    text += "</Result>";
    return CXmlWriter::SaveText(file, text, CP_ACP, error);
}
