// Fuzzes the reader of page documents (".qvp", and the system pages and
// templates of the store): the input is the file's bytes, read as the page
// document reads them -- as a page from the store (no "CheckSum") and as a
// user's page (its "CheckSum" checked). A document read is written as the
// user's page and read back: the record read again is the same, and written
// again gives the same text.
//
// The target reads the structure of the document (tabs, areas, panes, their
// rectangles, modes, link groups and the check sum) with page-record services
// of its own that know no settings class of any mode: every mode's element is
// kept as read and written back unchanged.
#include "pages/records/pagerecord.h"
#include "pages/records/pagerecordservices.h"
#include "pages/records/pagesetrecord.h"
#include "pages/records/panerecord.h"

#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// No settings class of any mode and no list managers: the structure alone.
// Hidden are the modes the program hides from a user without account
// queries or trading, so that a kept mode is read and written back too.
class CStructureOnly : public IPageRecordServices {
public:
    BOOL HasModeClass(int) override { return FALSE; }
    CModeData* CreateModeData(int) override { return nullptr; }
    BOOL ReadModeData(CModeData&, IAttrSet*, BOOL, int) override { return FALSE; }
    BOOL WriteModeData(CModeData&, IAttrSet*, int) override { return FALSE; }
    BOOL IsModeHidden(int mode) override { return mode == 5 || mode == 14 || mode == 17; }
    void ReadEmbeddedLists(IAttrSet*) override {}
    BOOL WritePaneList(const CPaneRecord&, IAttrSet*, CMapStringToPtr*, BOOL) override { return FALSE; }
};

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "not the same after reading back: %s\n", what);
        std::abort();
    }
}

// The set written as the user's page into a new document; "" when it cannot
// be written.
std::string Write(const CPageSetRecord& set)
{
    CXmlDoc out;
    if (!out.LoadString("<Page/>"))
        std::abort();
    IAttrSetPtr root(CXmlAttrSet::Create(out.GetRoot(), TRUE), false);
    if (!root || !set.Save(root))
        return std::string();
    return root->GetXml().GetString();
}

void SamePane(const CPaneRecord& a, const CPaneRecord& b)
{
    const CRect x = a.GetRect(), y = b.GetRect();
    Check(x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom, "pane rectangle");
    Check(a.GetModeNo() == b.GetModeNo(), "pane mode");
    Check(a.GetKeptModeNo() == b.GetKeptModeNo(), "kept mode");
    Check(a.GetSyncID() == b.GetSyncID(), "link group");
    Check(a.GetToolDataCommand() == b.GetToolDataCommand(), "tool data");
    Check(a.GetPaneName() == b.GetPaneName(), "pane name");
    Check(a.GetModeXml() == b.GetModeXml(), "mode element");
}

void SamePage(const CPageRecord& a, const CPageRecord& b)
{
    Check(a.GetSize().cx == b.GetSize().cx && a.GetSize().cy == b.GetSize().cy, "page size");
    Check(a.GetAreaCount() == b.GetAreaCount(), "area count");
    Check(a.GetActiveArea() == b.GetActiveArea(), "active area");
    Check(a.GetZoom() == b.GetZoom() && a.GetInherit() == b.GetInherit(), "zoom, inherit");
    Check(a.GetName() == b.GetName(), "page name");
    Check(a.GetContent() == b.GetContent() && a.GetSplitData() == b.GetSplitData(), "page rule");
    Check(a.GetWLinkAddrs() == b.GetWLinkAddrs(), "link addresses");
    Check(a.GetShowCrossLine() == b.GetShowCrossLine(), "cross line");
    for (int i = 0; i < a.GetAreaCount(); ++i) {
        const CPaneAreaRecord* x = a.GetArea(i);
        const CPaneAreaRecord* y = b.GetArea(i);
        Check(x && y, "area");
        Check(x->m_nActive == y->m_nActive, "active pane");
        Check(x->m_bMultiSync == y->m_bMultiSync && x->m_bAssignTab == y->m_bAssignTab &&
                  x->m_bShowTab == y->m_bShowTab && x->m_bRotate == y->m_bRotate &&
                  x->m_nRotateTime == y->m_nRotateTime && x->m_bShowModeTB == y->m_bShowModeTB,
              "area flags");
        Check(x->m_panes.size() == y->m_panes.size(), "pane count");
        for (size_t k = 0; k < x->m_panes.size(); ++k)
            SamePane(*x->m_panes[k], *y->m_panes[k]);
    }
}

void SameSet(const CPageSetRecord& a, const CPageSetRecord& b)
{
    Check(a.GetTabCount() == b.GetTabCount() && a.GetPageCount() == b.GetPageCount(), "tab count");
    Check(a.m_nActive == b.m_nActive, "active tab");
    Check(a.m_nShowTab == b.m_nShowTab && a.m_nLock == b.m_nLock && a.m_nSystem == b.m_nSystem &&
              a.m_nSyncSymbol == b.m_nSyncSymbol && a.m_nRotate == b.m_nRotate &&
              a.m_nRotateTimer == b.m_nRotateTimer,
          "document flags");
    for (int i = 0; i < a.GetTabCount(); ++i)
        SamePage(*a.GetPage(i), *b.GetPage(i));
}

void ReadBack(const CPageSetRecord& set)
{
    const std::string written = Write(set);
    if (written.empty())
        return;
    CXmlDoc doc;
    if (!doc.LoadString(written.c_str())) {
        std::fprintf(stderr, "written: %s\nnot read: %s\n", written.c_str(), doc.GetLastError().GetString());
        std::abort();
    }
    IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    CPageSetRecord back;
    if (!root || !back.Load(root, FALSE, TRUE)) {
        std::fprintf(stderr, "written: %s\nnot read back: %d %s %s\n", written.c_str(), back.GetLoadError(),
                     back.GetLoadErrorArg().GetString(), back.GetLoadErrorArg2().GetString());
        std::abort();
    }
    SameSet(set, back);
    const std::string again = Write(back);
    if (again != written) {
        std::fprintf(stderr, "written: %s\nwritten again: %s\n", written.c_str(), again.c_str());
        std::abort();
    }
}

} // namespace

// This target has no program around the records: the services they ask are
// the fuzzer's.
IPageRecordServices& ProgramPageRecordServices()
{
    static CStructureOnly services;
    return services;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CXmlDoc doc;
    if (!doc.LoadBytes(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    if (!root)
        return 0;
    for (const BOOL fromStore : {TRUE, FALSE}) {
        CPageSetRecord set;
        if (set.Load(root, fromStore, TRUE))
            ReadBack(set);
    }
    return 0;
}
