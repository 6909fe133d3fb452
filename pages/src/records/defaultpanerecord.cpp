// The default pane record of "def.xml".
#include "pages/records/defaultpanerecord.h"

#include "common/menu/defaultpanestore.h"
#include "msxml/com.h"
#include "pages/records/panerecord.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

namespace {

constexpr int kDefaultRecordVersion = 100;

// What the folder layout reads def.xml into and writes it from.
class CDefaultPaneRecordStore : public IDefaultPaneRecordStore {
public:
    BOOL ReadRecord(const CString* pageXml) override { return ReadDefaultPaneRecord(pageXml); }
    BOOL WriteRecord(CString& pageXml) override { return WriteDefaultPaneRecord(pageXml); }
};

CPaneRecord& DefaultRecord()
{
    static CPaneRecord record = [] {
        RegisterDefaultPaneRecordStore();
        CPaneRecord fresh;
        fresh.Reset();
        return fresh;
    }();
    return record;
}

void ResetDefaults()
{
    CPaneRecord fresh;
    fresh.Reset();
    DefaultRecord() = fresh;
}

} // namespace

void RegisterDefaultPaneRecordStore()
{
    static CDefaultPaneRecordStore store;
    SetDefaultPaneRecordStore(&store);
}

CPaneRecord* GetDefaultPaneRecord()
{
    return &DefaultRecord();
}

BOOL ReadDefaultPaneRecord(const CString* pageXml)
{
    CXmlDoc doc;
    if (!pageXml || !doc.LoadString(*pageXml) || !doc.GetRoot()) {
        ResetDefaults();
        return TRUE;
    }
    IAttrSetPtr set(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    CPaneRecord read;
    try {
        read.LoadAllModes(set, kDefaultRecordVersion);
    } catch (const _com_error&) {
        ResetDefaults();
        return TRUE;
    }
    for (int mode = 1; mode <= kMaxPaneMode; ++mode)
        if (!read.GetModeData(mode))
            read.CreateModeData(mode);
    DefaultRecord() = read;
    return TRUE;
}

BOOL WriteDefaultPaneRecord(CString& pageXml)
{
    CXmlDoc doc;
    if (!doc.LoadString("<Page/>"))
        return FALSE;
    IAttrSetPtr set(CXmlAttrSet::Create(doc.GetRoot(), TRUE), false);
    try {
        DefaultRecord().SaveAllModes(set, kDefaultRecordVersion);
    } catch (const _com_error&) {
        return FALSE;
    }
    pageXml = set->GetXml();
    return TRUE;
}
