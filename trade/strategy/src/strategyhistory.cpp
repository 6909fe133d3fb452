/*
 * Keeps strategy records in memory and exchanges them with an XML file. The history owns its
 * records and each record owns its units, so the pointers handed out by the lookups are borrowed.
 * Load replaces the whole list and fixes the path that a later Save uses by default; adding and
 * removing change memory only, so the caller has to save afterwards. A file that cannot be read is
 * moved aside, or, if that fails, remembered in m_held so that Save refuses to overwrite it.
 */
#include "trade/strategy/strategyhistory.h"

#include "msxml/msxml.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "win32/ole.h"
#include "win32/winbase.h"
#include "zirevu/xmldoc.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>

namespace {

CQVLog s_log("StrategyHistory");

// Numbers as the file has always been read: leading blanks, as many digits as
// there are, 0 when none (the C library's atoi/atof, independent of locale for
// the decimal point because the program runs in the C numeric locale).
int ReadInt(const CString& text) { return std::atoi(text.GetString()); }
double ReadDouble(const CString& text) { return std::atof(text.GetString()); }

// Values are rounded to three decimals on the way out, so 1.23456 is stored as 1.235 and comes
// back as that after the next load.
CString Number3(double value) {
    CString text;
    text.Format("%.3f", value);
    return text;
}

} // namespace

// ------------------------------------------------------------ CStrategyRecord

BOOL CStrategyRecord::AddUnit(const CString& productId, int volume, double price) {
    m_units.push_back(std::make_unique<CStrategyUnit>(productId, volume, price));
    return TRUE;
}

void CStrategyRecord::SetLimits(double profitTarget, double lossLimit) {
    m_profit = profitTarget;
    m_loss = lossLimit;
}

void CStrategyRecord::GetLimits(double& profitTarget, double& lossLimit) const {
    profitTarget = m_profit;
    lossLimit = m_loss;
}

// An index outside the list gives null. The record still owns the unit, and a successful Read
// replaces all units, which ends the life of earlier pointers.
CStrategyUnit* CStrategyRecord::GetUnit(int index) const {
    return index >= 0 && index < GetUnitCount() ? m_units[static_cast<size_t>(index)].get() : nullptr;
}

// Works as all or nothing: units are gathered in a local vector and the members are assigned only
// after every attribute has been found, so a FALSE return leaves the record as it was.
BOOL CStrategyRecord::Read(const msxml::IXMLDOMNodePtr& node) {
    CString key, date, profit, loss;
    if (!CXmlUtil::GetAttr(node, "Key", key) || !CXmlUtil::GetAttr(node, "CreateDate", date) ||
        !CXmlUtil::GetAttr(node, "Profit", profit) || !CXmlUtil::GetAttr(node, "Loss", loss))
        return FALSE;
    std::vector<std::unique_ptr<CStrategyUnit>> units;
    for (msxml::IXMLDOMNodePtr child = node->firstChild(); child; child = child->nextSibling()) {
        // Text and comments between the units are passed over. Any element counts as a unit
        // whatever its name, and one missing attribute fails the whole record.
        if (child->nodeType() != msxml::NODE_ELEMENT)
            continue;
        CString id, vol, price;
        if (!CXmlUtil::GetAttr(child, "ProdID", id) || !CXmlUtil::GetAttr(child, "Vol", vol) ||
            !CXmlUtil::GetAttr(child, "Price", price))
            return FALSE;
        // Only a missing attribute is an error. Text without leading digits reads as 0, so
        // Vol='abc' gives a unit with volume 0.
        units.push_back(std::make_unique<CStrategyUnit>(id, ReadInt(vol), ReadDouble(price)));
    }
    m_key = key;
    m_createDate = ReadInt(date);
    m_profit = ReadDouble(profit);
    m_loss = ReadDouble(loss);
    m_units = std::move(units);
    return TRUE;
}

// Appends to text instead of replacing it, which lets BuildText chain the records. The attribute
// names must stay the same as those Read asks for, or saved records would fail to load.
void CStrategyRecord::Write(CString& text) const {
    CString line;
    line.Format("<V3Strategy Key='%s' CreateDate='%d' Profit='%s' Loss='%s' >\r\n",
                CXmlWriter::Escape(m_key).GetString(), m_createDate, Number3(m_profit).GetString(),
                Number3(m_loss).GetString());
    text += line;
    for (const auto& unit : m_units) {
        line.Format("<Unit ProdID='%s' Vol='%d'  Price='%s' />\r\n", CXmlWriter::Escape(unit->m_productId).GetString(),
                    unit->m_volume, Number3(unit->m_price).GetString());
        text += line;
    }
    text += "</V3Strategy>\r\n";
}

// ----------------------------------------------------------- CStrategyHistory

BOOL CStrategyHistory::Load(const CString& folder) {
    // The store is emptied and the path set before anything can fail, so after a FALSE return it
    // is empty but Save still knows its target.
    m_records.clear();
    m_held.clear();
    m_path = folder + "\\" + kFileName;
    const std::string native = win32::ResolvePath(m_path.str());
    struct stat st;
    // lstat looks at the entry itself and does not follow a link, so a link whose target is gone
    // counts as present and goes on to the reading step.
    if (::lstat(native.c_str(), &st) != 0)
        return FALSE;  // no file yet: an empty store, the next save creates it

    msxml::IXMLDOMDocumentPtr doc;
    CString error;
    msxml::IXMLDOMNodePtr root;
    std::string bytes;
    // The bytes are not used further; this read separates a file that cannot be opened from one
    // that opens but does not parse, and gives each its own message.
    if (!win32::ReadWholeFile(native, bytes))
        error = "cannot be read";
    else if (CXMLHelper::ParseXMLFile(m_path, doc, &error))
        root = doc->selectSingleNode("/V3Strategys");
    if (!root) {
        // Kept aside: saving the empty store over it would lose every record.
        const std::string kept = win32::KeepDamagedFile(native);
        if (kept.empty())
            m_held = native;
        s_log.Write(QVLOG_WARN, "%s: %s; %s %s", native.c_str(),
                    error.IsEmpty() ? "no V3Strategys element" : error.GetString(),
                    kept.empty() ? "could not be set aside, it is not saved over" : "kept as", kept.c_str());
        // The log gets a line on each failed load, while the message box appears only when
        // FirstDamagedFileNotice agrees.
        if (win32::FirstDamagedFileNotice(native)) {
            if (kept.empty())
                qvShowMessage(nullptr, 35097, MB_OK | MB_ICONWARNING, native.c_str());
            else
                qvShowMessage(nullptr, 35096, MB_OK | MB_ICONWARNING, native.c_str(), kept.c_str());
        }
        return FALSE;
    }
    int dropped = 0;
    for (msxml::IXMLDOMNodePtr child = root->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() != msxml::NODE_ELEMENT)
            continue;
        auto record = std::make_unique<CStrategyRecord>();
        if (record->Read(child))
            m_records.push_back(std::move(record));
        else
            ++dropped;  // a damaged record drops only itself
    }
    if (dropped)
        s_log.Write(QVLOG_WARN, "%s: %d damaged strategy record(s) skipped", m_path.GetString(), dropped);
    return TRUE;
}

// Records are written in list order, so a later Load restores the same sequence.
CString CStrategyHistory::BuildText() const {
    CString text = CXmlWriter::Declaration() + "\n<V3Strategys>\n";
    for (const auto& record : m_records)
        record->Write(text);
    text += "</V3Strategys>";
    return text;
}

// An empty path means the file chosen by the last Load; with neither there is nowhere to write.
// Saving to another path leaves m_path unchanged.
BOOL CStrategyHistory::Save(const CString& path) {
    const CString target = path.IsEmpty() ? m_path : path;
    if (target.IsEmpty())
        return FALSE;
    // m_held is a resolved path, so the target is resolved before comparing. Only that one file is
    // blocked; the next Load lifts the block.
    if (!m_held.empty() && win32::ResolvePath(target.str()) == m_held) {
        s_log.Write(QVLOG_WARN, "%s: not saved over the file that could not be read", m_held.c_str());
        return FALSE;
    }
    CString error;
    if (!CXmlWriter::SaveText(target, BuildText(), CP_ACP, &error)) {
        s_log.Write(QVLOG_WARN, "%s: not saved: %s", target.GetString(), error.GetString());
        return FALSE;
    }
    return TRUE;
}

// Takes the record over in every case: if no key can be made, it is destroyed on return and the
// empty result tells the caller. A key the record already had is replaced.
CString CStrategyHistory::Add(std::unique_ptr<CStrategyRecord> record) {
    if (!record)
        return CString();
    const CString key = MakeGuidKey();
    if (key.IsEmpty())
        return CString();
    record->SetKey(key);
    m_records.push_back(std::move(record));
    return key;
}

// Later records move down by one, so indexes held by the caller shift: removing 1 of three turns
// the old 2 into 1.
BOOL CStrategyHistory::RemoveAt(int index) {
    if (index < 0 || index >= GetCount())
        return FALSE;
    m_records.erase(m_records.begin() + index);
    return TRUE;
}

// Stops at the first match. Comparison is case-sensitive, so the key must be passed exactly as Add
// returned it.
BOOL CStrategyHistory::RemoveByKey(const CString& key) {
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        if ((*it)->GetKey().Compare(key) == 0) {
            m_records.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

// The result stays owned by the history and dies when that record is removed or Load runs again.
CStrategyRecord* CStrategyHistory::FindByKey(const CString& key) const {
    if (key.IsEmpty())
        return nullptr;
    for (const auto& record : m_records)
        if (record->GetKey().Compare(key) == 0)
            return record.get();
    return nullptr;
}

CStrategyRecord* CStrategyHistory::GetAt(int index) const {
    return index >= 0 && index < GetCount() ? m_records[static_cast<size_t>(index)].get() : nullptr;
}

CString MakeGuidKey() {
    GUID guid{};
    if (FAILED(CoCreateGuid(&guid)))
        return CString();
    CString key;
    // Gives 36 characters without braces. The third group is in lower case and the rest in upper
    // case; since keys are compared with case, changing this format matters to anyone who rebuilds
    // a key.
    key.Format("%08lX-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X", static_cast<unsigned long>(guid.Data1),
               guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
               guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return key;
}
