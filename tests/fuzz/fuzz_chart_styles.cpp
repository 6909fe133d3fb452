// Fuzzes the reading of chart styles ("ChartStyle.xml"): the input is the
// file's bytes. In every style (a "Modes" element under "Mode") each main
// chart and sub chart record ("Main", "Sub" and their per-frequency forms
// "Main<n>", "Sub<n>") is read as a style reads it, against the defaults, in
// the styles' form and in the oldest form the settings read. A record read,
// written against the same defaults and read again is the same record (but
// for "Y", which is never written).
#include "chart/kchartsettings.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// The version chart styles are read and written with
// (ChartStyleList::kStyleVersion, whose header brings the whole pane layer).
constexpr int kVersion = 109;
constexpr int kOldestVersion = 100;

// `record` written into a new element of that name (against `defaults`),
// and the element's text read back into `back`.
template <class Record>
void WriteAndRead(const CString& name, const Record& record, const Record& defaults, Record& back) {
    CXmlDoc out;
    Check(out.LoadString("<" + name + "/>"));
    IAttrSetPtr writing(CXmlAttrSet::Create(out.GetRoot(), TRUE), false);
    Check(writing && record.Save(writing, kVersion, defaults));
    CXmlDoc in;
    if (!in.LoadString(writing->GetXml())) {
        std::fprintf(stderr, "written: %s\nnot read: %s\n", writing->GetXml().GetString(), in.GetLastError().GetString());
        std::abort();
    }
    IAttrSetPtr reading(CXmlAttrSet::Create(in.GetRoot(), FALSE), false);
    Check(reading && back.Load(reading, kVersion, defaults));
}

template <class Record>
void ReadRecord(const msxml::IXMLDOMElementPtr& element, const CString& name, const Record& defaults) {
    for (int version : {kOldestVersion, kVersion}) {
        IAttrSetPtr set(CXmlAttrSet::Create(element, FALSE), false);
        Record record;
        if (!set || !record.Load(set, version, defaults) || version != kVersion)
            continue;
        // "Y" is read but never written: the saved record has the defaults' one.
        record.SetY(defaults.GetY());
        Record back;
        WriteAndRead(name, record, defaults, back);
        Check(back == record);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CXmlDoc doc;
    if (!doc.LoadBytes(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    msxml::IXMLDOMElementPtr root = doc.GetRoot();
    if (!root || root->nodeName().str() != "Mode")
        return 0;
    kchart::KChartMainSettings mainDefaults;
    kchart::SetDefaultMAPeriods(8, &mainDefaults);
    const kchart::KChartSubChart subDefaults;
    for (msxml::IXMLDOMNodePtr style = root->firstChild(); style; style = style->nextSibling()) {
        if (style->nodeType() != msxml::NODE_ELEMENT || style->nodeName().str() != "Modes")
            continue;
        IAttrSetPtr set(CXmlAttrSet::Create(msxml::IXMLDOMElementPtr(style), FALSE), false);
        if (set) {
            try {
                CAttrSetHelper h(set);
                CString name;
                int freq = 0, check = 0;
                h.GetOptionalAttr("StrKey", name, "");
                h.GetOptionalAttr("Freq", freq, 0);
                h.GetOptionalAttr("BCheck", check, 0);
                kchart::IsValidFreq(freq);
            } catch (const _com_error&) {
            }
        }
        for (msxml::IXMLDOMNodePtr child = style->firstChild(); child; child = child->nextSibling()) {
            if (child->nodeType() != msxml::NODE_ELEMENT)
                continue;
            const CString name = child->nodeName();
            if (name.Left(4) == "Main")
                ReadRecord(msxml::IXMLDOMElementPtr(child), name, mainDefaults);
            else if (name.Left(3) == "Sub")
                ReadRecord(msxml::IXMLDOMElementPtr(child), name, subDefaults);
        }
    }
    return 0;
}
