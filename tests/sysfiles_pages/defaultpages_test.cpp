// The default pages and page templates of the packed system store, both
// editions: each reads as a system page without a refusal, lays out, names
// symbols and lists the simulated market has, and saves again.
#include "../common_stock/stock_fixture.h"

#include "chart/kchartmodedata.h"
#include "pages/modes/modedata.h"
#include "pages/records/pagelayout.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/records/panerecord.h"
#include "pages/modes/userpanemodedata.h"
#include "panes/option/optionmodedata.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "qvcommon/qvcommon.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"
#include "scoped_responder.h"

#include <cstddef>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern "C" bool sorvik_system_file_at(std::size_t i, unsigned* id, const char** name, const char** region, int* rw,
                                      int* title, const unsigned char** data, std::size_t* size);

namespace {

struct StorePage {
    std::string name;    // store name
    std::string region;  // "TW", "CN" or "" for both editions
    bool readWrite = false;
    std::string bytes;
    std::string Label() const { return name + (region.empty() ? "" : " (" + region + ")"); }
};

// The built-in layouts of the new-page dialog (".qao") are no pages.
bool IsLayoutName(const std::string& name)
{
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".qao") == 0;
}

std::vector<StorePage> StorePages()
{
    std::vector<StorePage> pages;
    unsigned id;
    const char *name, *region;
    int rw, title;
    const unsigned char* data;
    std::size_t size;
    for (std::size_t i = 0; sorvik_system_file_at(i, &id, &name, &region, &rw, &title, &data, &size); ++i)
        if (!title && !IsLayoutName(name))
            pages.push_back({name, region, rw != 0, std::string(reinterpret_cast<const char*>(data), size)});
    return pages;
}

// A symbol and the list ids a pane's settings name, read from its stored
// attributes whatever the mode.
struct PaneRefs {
    std::vector<std::string> symbols;
    std::vector<std::string> lists;
};

PaneRefs ReadRefs(const CString& modeXml)
{
    PaneRefs refs;
    CXmlDoc doc;
    if (!doc.LoadString(modeXml))
        return refs;
    IAttrSetPtr set(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    CString text;
    for (const char* key : {"SymbolID", "ActiveSymbolID"})
        if (set->GetAttribute(key, text) && !text.IsEmpty())
            refs.symbols.push_back(text.GetString());
    for (const char* key : {"ListID", "WatchListID"})
        if (set->GetAttribute(key, text) && !text.IsEmpty())
            refs.lists.push_back(text.GetString());
    return refs;
}

class DefaultPages : public stocktest::StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        qvResetErrCode();
        responder_.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            asked.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        responder_.Restore();
        StockFixture::TearDown();
    }

    // Reads a store page the way the page document reads one from the store.
    bool Read(const std::string& bytes, CPageSetRecord& set, CXmlDoc& doc)
    {
        if (!doc.LoadBytes(bytes))
            return false;
        IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
        return root && set.Load(root, TRUE, TRUE);
    }

    bool SymbolKnown(const std::string& symbol)
    {
        int kind = 0;
        return mgr->GetSymbolTableMgr()->LookUpSymbolGetInt(110, symbol.c_str(), "", &kind) != FALSE;
    }

    // A list of the market: a group the quote service has.
    bool ListKnown(const std::string& text)
    {
        CListID id;
        if (!id.FromString(text.c_str()) || id.GetType() != LISTTYPE_GROUP)
            return false;
        CString caption;
        return mgr->GetSymbolListMgr()->GetGroupName(1, id.GetID(), caption, 0) != FALSE;
    }

    std::vector<std::string> asked;

private:
    sorvik::test::ScopedResponder<QvMessageResponder> responder_;
};

} // namespace

TEST_F(DefaultPages, EveryPageOfBothEditionsReadsAsASystemPage)
{
    const std::vector<StorePage> pages = StorePages();
    // Nine pages per edition and three templates for both.
    ASSERT_EQ(pages.size(), 21u);
    for (const StorePage& p : pages) {
        SCOPED_TRACE(p.Label());
        CXmlDoc doc;
        CPageSetRecord set;
        ASSERT_TRUE(Read(p.bytes, set, doc)) << set.GetLoadErrorText().GetString();
        EXPECT_EQ(set.GetLoadError(), kPageErrNone);
        ASSERT_EQ(set.m_nTabCount, 1);
        const CPageRecord* page = set.GetPage(0);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->GetName().IsEmpty());
        EXPECT_GE(page->GetAreaCount(), 2);
        // Every area is there with its panes; none is left an empty slot.
        for (int a = 0; a < page->GetAreaCount(); ++a) {
            const CPaneAreaRecord* area = page->GetArea(a);
            ASSERT_NE(area, nullptr) << "area " << a;
            ASSERT_FALSE(area->m_panes.empty()) << "area " << a;
            EXPECT_NE(area->GetActivePane(), nullptr) << "area " << a;
        }
        // The areas' rectangles form a layout the split window takes as it is.
        CPageLayout layout;
        layout.FromPageRecord(*page);
        EXPECT_TRUE(layout.IsValid());
    }
    EXPECT_TRUE(asked.empty()) << asked.front();
}

TEST_F(DefaultPages, PanesNameSymbolsAndListsOfTheMarket)
{
    for (const StorePage& p : StorePages()) {
        SCOPED_TRACE(p.Label());
        CXmlDoc doc;
        CPageSetRecord set;
        ASSERT_TRUE(Read(p.bytes, set, doc));
        const CPageRecord* page = set.GetPage(0);
        std::map<int, std::set<int>> modesBySync;  // link group -> modes in it
        int symbols = 0;
        for (int a = 0; a < page->GetAreaCount(); ++a) {
            for (const CPaneRecord* pane : page->GetArea(a)->m_panes) {
                const int mode = pane->GetModeNo();
                // Tick panes, quote lists, K-line charts, the option page's
                // T-quote and the warrant page's user pane.
                EXPECT_TRUE(mode == 1 || mode == 4 || mode == 6 || mode == 10 || mode == 13) << "mode " << mode;
                if (mode == 1) {
                    ASSERT_NE(pane->GetModeData(1), nullptr);
                    CString symbol;
                    pane->GetModeData(1)->GetSymbol(symbol);
                    EXPECT_TRUE(SymbolKnown(symbol.GetString())) << symbol.GetString();
                    ++symbols;
                } else if (const auto* list = dynamic_cast<const CQuoteModeData*>(pane->GetModeData(4))) {
                    if (!list->GetActiveSymbolID().IsEmpty()) {
                        EXPECT_TRUE(SymbolKnown(list->GetActiveSymbolID().GetString()))
                            << list->GetActiveSymbolID().GetString();
                        ++symbols;
                    }
                    EXPECT_TRUE(ListKnown(list->GetStoredListID().ToString().GetString()))
                        << list->GetStoredListID().ToString().GetString();
                } else if (mode == 6) {
                    // The option page's T-quote names an option product of
                    // the quote service's product table.
                    auto* option = dynamic_cast<COptionModeData*>(pane->GetModeData(6));
                    ASSERT_NE(option, nullptr);
                    CString product, found;
                    option->GetSymbol(product);
                    EXPECT_TRUE(COptionModeData::IsOptionProduct(product, found)) << product.GetString();
                    ++symbols;
                } else if (mode == 13) {
                    // The warrant pages' user pane opens on its first link.
                    const auto* user = dynamic_cast<const CUserPaneModeData*>(pane->GetModeData(13));
                    ASSERT_NE(user, nullptr);
                    EXPECT_EQ(user->GetActiveItem(), 25220);
                    EXPECT_NE(page->GetContent().Find("Warrant"), -1);
                } else if (auto* chart = dynamic_cast<const CKChartModeData*>(pane->GetModeData(10))) {
                    // The symbol the page names (reading fills in one for a pane without).
                    CKChartModeData stored(*chart);
                    stored.DropUnsavedSymbol();
                    CString symbol;
                    if (stored.GetSymbol(symbol)) {
                        EXPECT_TRUE(SymbolKnown(symbol.GetString())) << symbol.GetString();
                        ++symbols;
                    }
                    // A pane without a list is given the user's own list when read.
                    const CListID& list = chart->GetWatchListID();
                    if (!list.IsEmpty() && list.GetType() != LISTTYPE_USER) {
                        EXPECT_TRUE(ListKnown(list.ToString().GetString())) << list.ToString().GetString();
                    }
                } else {
                    // A mode whose settings this program does not read yet
                    // keeps its element for the next save.
                    const CString xml = pane->GetModeXml();
                    ASSERT_FALSE(xml.IsEmpty()) << "mode " << mode;
                    const PaneRefs refs = ReadRefs(xml);
                    for (const std::string& s : refs.symbols) {
                        EXPECT_TRUE(SymbolKnown(s)) << s;
                        ++symbols;
                    }
                    for (const std::string& l : refs.lists)
                        EXPECT_TRUE(ListKnown(l)) << l;
                }
                if (pane->GetSyncID() >= 0)
                    modesBySync[pane->GetSyncID()].insert(mode);
            }
        }
        // Pages name their symbols; templates leave them to the user.
        EXPECT_EQ(symbols > 0, p.readWrite);
        // A link group holds a list (or the T-quote, whose contracts it
        // names) and what it drives; the symbol page's group is the one
        // symbol its address names.
        for (const auto& [group, modes] : modesBySync) {
            if (p.name != "Quote\\Symbol.qvp")
                EXPECT_TRUE(modes.count(4) || modes.count(6)) << "group " << group;
            EXPECT_GE(modes.size(), 2u) << "group " << group;
        }
    }
}

TEST_F(DefaultPages, EveryPageSavesAndReadsBackAsAUserPage)
{
    for (const StorePage& p : StorePages()) {
        SCOPED_TRACE(p.Label());
        CXmlDoc doc;
        CPageSetRecord set;
        ASSERT_TRUE(Read(p.bytes, set, doc));
        CXmlDoc out;
        ASSERT_TRUE(out.LoadString("<Page/>"));
        {
            IAttrSetPtr root(CXmlAttrSet::Create(out.GetRoot(), TRUE), false);
            ASSERT_TRUE(set.Save(root));
        }
        IAttrSetPtr again(CXmlAttrSet::Create(out.GetRoot(), FALSE), false);
        CPageSetRecord back;
        ASSERT_TRUE(back.Load(again, FALSE, TRUE)) << back.GetLoadErrorText().GetString();
        EXPECT_EQ(back.GetPaneCount(), set.GetPaneCount());
        const CPageRecord* a = set.GetPage(0);
        const CPageRecord* b = back.GetPage(0);
        ASSERT_EQ(b->GetAreaCount(), a->GetAreaCount());
        for (int i = 0; i < a->GetAreaCount(); ++i) {
            EXPECT_EQ(b->GetActivePaneRecord(i)->GetRect(), a->GetActivePaneRecord(i)->GetRect());
            EXPECT_EQ(b->GetActivePaneRecord(i)->GetModeNo(), a->GetActivePaneRecord(i)->GetModeNo());
        }
    }
}

TEST_F(DefaultPages, EachEditionNamesItsPagesInItsOwnScript)
{
    std::map<std::string, std::map<std::string, std::string>> names;  // store name -> region -> tab name
    for (const StorePage& p : StorePages()) {
        if (p.region.empty())
            continue;
        CXmlDoc doc;
        CPageSetRecord set;
        ASSERT_TRUE(Read(p.bytes, set, doc)) << p.Label();
        names[p.name][p.region] = set.GetPage(0)->GetName().GetString();
    }
    ASSERT_EQ(names.size(), 9u);
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"Quote\\TWStock.qvp", {"台股報價", "台股报价"}},     {"Quote\\TWFuture.qvp", {"期貨選擇權", "期货期权"}},
        {"Quote\\HKStock.qvp", {"港股報價", "港股报价"}},     {"Quote\\Forex.qvp", {"外匯報價", "外汇报价"}},
        {"Quote\\Overview.qvp", {"市場總覽", "市场总览"}},   {"Quote\\Symbol.qvp", {"個股走勢", "个股走势"}},
        {"Quote\\MultiSymbol.qvp", {"多股同列", "多股同列"}}, {"Quote\\Warrant.qvp", {"權證專區", "权证专区"}},
        {"Quote\\TWOption.qvp", {"選擇權T字報價", "期权T字报价"}},
    };
    for (const auto& [store, pair] : expected) {
        EXPECT_EQ(names[store]["TW"], pair.first) << store;
        EXPECT_EQ(names[store]["CN"], pair.second) << store;
    }
}

// The page a symbol address opens ("x tick 2330.TW", the symbol menu) hands
// the symbol to every area: each area's pane is in the one link group.
TEST_F(DefaultPages, TheSymbolPageLinksEveryArea)
{
    int seen = 0;
    for (const StorePage& p : StorePages()) {
        if (p.name != "Quote\\Symbol.qvp")
            continue;
        SCOPED_TRACE(p.Label());
        ++seen;
        CXmlDoc doc;
        CPageSetRecord set;
        ASSERT_TRUE(Read(p.bytes, set, doc));
        const CPageRecord* page = set.GetPage(0);
        ASSERT_NE(page, nullptr);
        for (int a = 0; a < page->GetAreaCount(); ++a) {
            const CPaneRecord* pane = page->GetActivePaneRecord(a);
            ASSERT_NE(pane, nullptr) << "area " << a;
            EXPECT_EQ(pane->GetSyncID(), 0) << "area " << a;
        }
    }
    EXPECT_EQ(seen, 2);
}

namespace {

// Every column of the store's column sets is a field the title library names
// (a field without a name shows as a blank column with no header).
TEST(SystemColumnSets, EveryFieldHasAName)
{
    RODIvuviRer titles;
    unsigned id;
    const char *name, *region;
    int rw, title;
    const unsigned char* data;
    std::size_t size;
    int sets = 0;
    for (std::size_t i = 0; sorvik_system_file_at(i, &id, &name, &region, &rw, &title, &data, &size); ++i) {
        if (!title) continue;
        ++sets;
        CXmlDoc doc;
        ASSERT_TRUE(doc.LoadString(CString(std::string(reinterpret_cast<const char*>(data), size).c_str()))) << name;
        IAttrSetPtr set(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
        CString value;
        ASSERT_TRUE(set->GetAttribute("Value", value)) << name;
        std::stringstream fields(value.GetString());
        std::vector<int> ids;
        for (std::string f; std::getline(fields, f, ',');) ids.push_back(std::stoi(f));
        ASSERT_GE(ids.size(), 2u) << name;
        EXPECT_EQ(ids[0], 1) << name << ": the code comes first";
        EXPECT_EQ(ids[1], 2) << name << ": the name comes second";
        char buffer[64];
        for (int fid : ids) EXPECT_TRUE(titles.GetFieldName(fid, buffer, sizeof buffer)) << name << " (" << (region ? region : "") << "): field " << fid;
    }
    EXPECT_GE(sets, 4);
}

} // namespace
