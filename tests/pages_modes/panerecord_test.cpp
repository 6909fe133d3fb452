// Pane records in the page XML and "def.xml", the mode table and the rule of
// which modes are offered.
#include "modes_support.h"

#include "app/startup/sorvikapp.h"
#include "pages/modes/advmodedata.h"
#include "pages/modes/barmodedata.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/modes/modeclasstable.h"
#include "pages/modes/modedata.h"
#include "common/menu/modehidden.h"
#include "pages/modes/multichartmodedata.h"
#include "pages/records/pagelayout.h"
#include "pages/records/pagerecord.h"
#include "pages/records/panerecord.h"
#include "msxml/com.h"
#include "qvcommon/qvcommon.h"
#include "win32/afxcoll.h"
#include "scoped_responder.h"

#include <memory>
#include <string>
#include <vector>

using modes_test::ModesTest;

namespace {

// Reads the element into a fresh record with LoadCurrentMode.
std::unique_ptr<CPaneRecord> LoadPane(const std::string& xml)
{
    auto in = modes_test::Read(xml);
    EXPECT_TRUE(in) << xml;
    auto pane = std::make_unique<CPaneRecord>();
    pane->LoadCurrentMode(in->set, 116);
    return pane;
}

std::string SavePane(const CPaneRecord& pane, bool all = false)
{
    auto out = modes_test::NewForWriting("<Modes Index=\"0\"/>");
    if (all)
        pane.SaveAllModes(out->set, 100);
    else
        pane.SaveCurrentMode(out->set, 116);
    return out->set->GetXml().GetString();
}

// Answers every message box and keeps their texts.
class MessageLog {
public:
    MessageLog()
    {
        responder_.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &texts));
    }
    std::vector<std::string> texts;

private:
    sorvik::test::ScopedResponder<QvMessageResponder> responder_;
};

} // namespace

TEST_F(ModesTest, ClassTableKnowsTheBuiltModes)
{
    EXPECT_EQ(CModeClassTable::GetClass(-1), nullptr);
    EXPECT_EQ(CModeClassTable::GetClass(0), nullptr);
    EXPECT_EQ(CModeClassTable::GetClass(18), nullptr);
    EXPECT_EQ(CModeClassTable::GetClass(2), RUNTIME_CLASS(CBarModeData));
    EXPECT_EQ(CModeClassTable::GetClass(3), RUNTIME_CLASS(CAdvModeData));
    EXPECT_EQ(CModeClassTable::GetClass(12), RUNTIME_CLASS(CMultiChartModeData));
    for (int mode = 0; mode <= kMaxPaneMode; ++mode) {
        std::unique_ptr<CModeData> data(CModeClassTable::CreateModeData(mode));
        EXPECT_EQ(data != nullptr, CModeClassTable::GetClass(mode) != nullptr) << mode;
        if (data) {
            EXPECT_EQ(data->GetModeNo(), mode);
        }
    }
    EXPECT_EQ(GetPaneClass(-1), nullptr);
    EXPECT_EQ(GetPaneClass(17), nullptr);
    EXPECT_EQ(GetPaneClass(18), nullptr);
}

TEST_F(ModesTest, PanesOfAPageReadAndWriteBack)
{
    const std::string panes[] = {
        // advance/decline, with a caption and tool text that need escaping
        "<Modes Index=\"0\"><Param Rect=\"0,0,500,400\" Mode=\"3\" SyncID=\"2\" ToolDataCommand=\"[K1]a|b\" "
        "PaneName=\"A &amp; &lt;B> 'c' &quot;d&quot;\"/>"
        "<Mode Index=\"3\" Init=\"1\" ShowTitle=\"0\" FontSize=\"14\" TextFontFace=\"SysText\" "
        "DigitFontFace=\"SysDigit\" AdvID=\"12\" Type=\"1\"/></Modes>",
        // index bar
        "<Modes Index=\"0\"><Param Rect=\"0,0,500,30\" Mode=\"2\" SyncID=\"-1\"/>"
        "<Mode Index=\"2\" Init=\"1\" ShowTitle=\"1\" FontSize=\"12\" TextFontFace=\"SysText\" "
        "DigitFontFace=\"SysDigit\" BarID=\"3,4\" Select=\"4\"/></Modes>",
        // multi-chart
        "<Modes Index=\"0\"><Param Rect=\"0,0,800,600\" Mode=\"12\" SyncID=\"1\"/>"
        "<Mode Index=\"12\" Init=\"1\" FontSize=\"12\" TextFontFace=\"SysText\" DigitFontFace=\"SysDigit\" "
        "ListID=\"2,TSE||\" MarkID=\"TSE.TW\" SymbolID=\"2330.TW\" LockSymbol=\"0\" Col=\"4\" Row=\"2\" "
        "Mark=\"1\" VolChart=\"0\" CycleMode=\"0\" CycleTime=\"3\" ScreenStart=\"0\" LineWidth=\"2\" "
        "ShowSymbolID=\"0\"/></Modes>",
        // a user pane, read and written by its settings
        "<Modes Index=\"0\"><Param Rect=\"0,0,400,300\" Mode=\"13\" SyncID=\"0\"/>"
        "<Mode Index=\"13\" Init=\"1\" LinkAddr=\"http://host/p.aspx?a=1\" ShowScroll=\"0\" WFilterParam=\"\" "
        "ActiveItem=\"25221\" Collapse=\"0\" PreClient=\"0,0,0,0\"/></Modes>",
        // a bid/ask pane on the OTC market, one row a minute
        "<Modes Index=\"0\"><Param Rect=\"0,0,400,300\" Mode=\"7\" SyncID=\"0\"/>"
        "<Mode Index=\"7\" Init=\"1\" FontSize=\"12\" TextFontFace=\"SysText\" DigitFontFace=\"SysDigit\" "
        "ID=\"OTC.TW\" Freq=\"101\" CycleTime=\"5\" DataMode=\"1\" "
        "DataType=\"0\" UpDownLimit=\"1\" ChartID=\"0,1,2,3,4,5,6,7,8,9\" SelectChartID=\"0,1,2,3,4,5,6,7,8,9\" "
        "ShowCol=\"1,1,1,1,1,1,1,1,1,1,1,1,1\" BidAskSet=\"0,0,0,0\"/></Modes>",
        // quick report (fills of stock)
        "<Modes Index=\"0\"><Param Rect=\"0,0,400,300\" Mode=\"15\" SyncID=\"0\"/>"
        "<Mode Index=\"15\" Init=\"1\" TextFontFace=\"SysText\" DigitFontFace=\"SysDigit\" "
        "PaneRatio=\"0.250000,0.000000\" Layout=\"1\" MiniTradeDealType=\"0\" MiniSyncType=\"-1\"/></Modes>",
    };
    for (const std::string& xml : panes) {
        auto pane = LoadPane(xml);
        EXPECT_EQ(SavePane(*pane), xml);
    }
    auto adv = LoadPane(panes[0]);
    EXPECT_EQ(adv->GetModeNo(), 3);
    EXPECT_EQ(adv->GetSyncID(), 2);
    EXPECT_EQ(adv->GetRect(), CRect(0, 0, 500, 400));
    EXPECT_STREQ(adv->GetPaneName(), "A & <B> 'c' \"d\"");
    EXPECT_STREQ(adv->GetLoadedToolDataCommand(), "[K1]a|b");
    auto* data = dynamic_cast<CAdvModeData*>(adv->GetCurrentModeData());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetAdvID(), 12);
    EXPECT_EQ(data->IsInit(), 1);
    auto quote = LoadPane(panes[4]);
    EXPECT_EQ(quote->GetModeNo(), 7);
    if (!CModeClassTable::GetClass(7)) {
        EXPECT_NE(std::string(quote->GetModeXml()).find("Freq=\"8\""), std::string::npos);
    }
}

TEST_F(ModesTest, ModesThatCannotBeShownReadAsNone)
{
    struct Row {
        int stored;
        int shown;
        int kept;
    } rows[] = {
        {18, 0, -1}, {-1, 0, -1}, {16, 16, -1}, {17, 0, 17},  // the performance pane is shown
        {14, 0, 14},  // no account-query mode without an application
        {5, 0, 5},    // no active trading service
        {3, 3, -1},
    };
    for (const Row& r : rows) {
        const std::string mode = std::to_string(r.stored);
        const std::string xml = "<Modes Index=\"0\"><Param Rect=\"0,0,10,10\" Mode=\"" + mode +
                                "\" SyncID=\"-1\"/><Mode Index=\"" + mode +
                                "\" Init=\"1\" ShowTitle=\"1\" Secret=\"kept\"/></Modes>";
        auto pane = LoadPane(xml);
        EXPECT_EQ(pane->GetModeNo(), r.shown) << r.stored;
        EXPECT_EQ(pane->GetKeptModeNo(), r.kept) << r.stored;
        const std::string saved = SavePane(*pane);
        if (r.kept >= 0) {
            // The next save writes the mode and its settings as they were read.
            EXPECT_EQ(saved, xml);
            pane->SetModeNo(2);
            EXPECT_EQ(pane->GetKeptModeNo(), -1);
            EXPECT_EQ(SavePane(*pane).find("Secret"), std::string::npos);
        } else if (r.shown == 0) {
            EXPECT_NE(saved.find("Mode=\"0\""), std::string::npos) << saved;
        }
    }
}

TEST_F(ModesTest, BrokenPanesFailTheirRead)
{
    struct Row {
        const char* name;
        const char* xml;
        bool message;
    } rows[] = {
        {"no Param", "<Modes/>", false},
        {"no Rect", "<Modes><Param Mode=\"3\" SyncID=\"-1\"/></Modes>", false},
        {"no Mode", "<Modes><Param Rect=\"0,0,1,1\" SyncID=\"-1\"/></Modes>", false},
        {"no SyncID", "<Modes><Param Rect=\"0,0,1,1\" Mode=\"3\"/></Modes>", false},
        {"bad Rect", "<Modes><Param Rect=\"wide\" Mode=\"3\" SyncID=\"-1\"/></Modes>", false},
        {"settings refused",
         "<Modes><Param Rect=\"0,0,1,1\" Mode=\"2\" SyncID=\"-1\"/><Mode Index=\"2\" ShowTitle=\"1\"/></Modes>", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MessageLog messages;
        auto in = modes_test::Read(r.xml);
        ASSERT_TRUE(in);
        CPaneRecord pane;
        EXPECT_THROW(pane.LoadCurrentMode(in->set, 116), _com_error);
        CPaneRecord quiet;
        EXPECT_FALSE(quiet.Load(in->set, 116));
        if (r.message) {
            ASSERT_EQ(messages.texts.size(), 2u);
            EXPECT_EQ(messages.texts[0], std::string(CStrUtil::LoadResourceString(35090)));
            EXPECT_FALSE(messages.texts[0].empty());
        } else {
            EXPECT_TRUE(messages.texts.empty());
        }
    }
    // A pane whose mode has no "Mode" element loads without settings.
    auto bare = LoadPane("<Modes><Param Rect=\"0,0,1,1\" Mode=\"3\" SyncID=\"-1\"/></Modes>");
    EXPECT_EQ(bare->GetModeNo(), 3);
    EXPECT_EQ(bare->GetCurrentModeData(), nullptr);
}

TEST_F(ModesTest, CopiesOwnTheirSettings)
{
    auto pane = LoadPane("<Modes><Param Rect=\"0,0,1,1\" Mode=\"3\" SyncID=\"4\" ToolDataCommand=\"[K]x\"/>"
                         "<Mode Index=\"3\" Init=\"1\" ShowTitle=\"1\" AdvID=\"5\"/></Modes>");
    pane->SetCurrentToolId(7);
    CPaneRecord copy(*pane);
    CPaneRecord clone;
    clone.CloneFrom(*pane);
    dynamic_cast<CAdvModeData*>(pane->GetCurrentModeData())->SetAdvID(9);
    for (const CPaneRecord* p : {&copy, &clone}) {
        auto* data = dynamic_cast<CAdvModeData*>(p->GetCurrentModeData());
        ASSERT_TRUE(data);
        EXPECT_NE(data, pane->GetCurrentModeData());
        EXPECT_EQ(data->GetAdvID(), 5);
        EXPECT_EQ(p->GetSyncID(), 4);
        EXPECT_EQ(p->GetCurrentToolId(), 0);
    }
    EXPECT_STREQ(copy.GetToolDataCommand(), "[K]x");
    EXPECT_STREQ(clone.GetToolDataCommand(), "");

    // An area assigned from another takes copies of its panes (without their
    // drawn-tool texts) and its tab options; its own symbol text stays.
    CPaneAreaRecord source;
    source.m_panes.push_back(new CPaneRecord(*pane));
    source.m_nActive = 0;
    source.m_bMultiSync = 1;
    source.m_bRotate = 1;
    source.m_nRotateTime = 7;
    CPaneAreaRecord target;
    target.m_panes.push_back(new CPaneRecord);
    target.m_panes.push_back(new CPaneRecord);
    target.m_strSymbolText = "2330.TW";
    target.Assign(source);
    ASSERT_EQ(target.m_panes.size(), 1u);
    EXPECT_NE(target.m_panes[0], source.m_panes[0]);
    EXPECT_EQ(target.m_panes[0]->GetModeNo(), 3);
    EXPECT_NE(target.m_panes[0]->GetCurrentModeData(), source.m_panes[0]->GetCurrentModeData());
    EXPECT_STREQ(target.m_panes[0]->GetToolDataCommand(), "");
    EXPECT_EQ(target.m_bMultiSync, 1);
    EXPECT_EQ(target.m_bRotate, 1);
    EXPECT_EQ(target.m_nRotateTime, 7);
    EXPECT_STREQ(target.m_strSymbolText, "2330.TW");
    CPaneAreaRecord empty;
    target.Assign(empty);
    EXPECT_EQ(target.m_panes.size(), 1u) << "an area without panes assigns nothing";
}

// A record's settings by mode number are those it was given last, through
// adding, replacing, copying, assigning, cloning and resetting, for every
// mode a pane can be in and for a number past them.
TEST_F(ModesTest, ModeDataByNumberFollowsEveryChangeOfTheRecord)
{
    CPaneRecord record;
    for (int mode = 0; mode <= kMaxPaneMode + 1; ++mode)
        EXPECT_EQ(record.GetModeData(mode), nullptr) << mode;
    auto* first = new CModeData;
    auto* second = new CModeData;
    auto* past = new CModeData;
    record.AddModeData(first, 3);
    record.AddModeData(second, kMaxPaneMode);
    record.AddModeData(past, kMaxPaneMode + 1);
    EXPECT_EQ(record.GetModeData(3), first);
    EXPECT_EQ(record.GetModeData(kMaxPaneMode), second);
    EXPECT_EQ(record.GetModeData(kMaxPaneMode + 1), past);
    EXPECT_EQ(record.GetModeData(0), nullptr);
    EXPECT_EQ(record.GetModeData(-1), nullptr);
    auto* again = new CAdvModeData;   // a record of a built mode: copies take it
    ASSERT_EQ(again->GetModeNo(), 3);
    record.AddModeData(again, 3);   // the later record of a mode is the one read
    EXPECT_EQ(record.GetModeData(3), again);

    // Copies hold copies of the built modes' records, each under its mode.
    const CPaneRecord copy(record);
    CPaneRecord clone;
    clone.CloneFrom(record);
    CPaneRecord assigned;
    assigned.AddModeData(new CAdvModeData, 5);
    assigned = record;
    for (const CPaneRecord* r : {&copy, static_cast<const CPaneRecord*>(&clone), static_cast<const CPaneRecord*>(&assigned)}) {
        ASSERT_NE(r->GetModeData(3), nullptr);
        EXPECT_NE(r->GetModeData(3), again);
        EXPECT_TRUE(dynamic_cast<CAdvModeData*>(r->GetModeData(3)));
        for (int mode = -1; mode <= kMaxPaneMode + 1; ++mode)
            if (mode != 3)
                EXPECT_EQ(r->GetModeData(mode), nullptr) << mode;
    }
    record.Reset();
    for (int mode = 1; mode <= kMaxPaneMode; ++mode) {
        EXPECT_NE(record.GetModeData(mode), first) << mode;
        EXPECT_NE(record.GetModeData(mode), again) << mode;
    }
    EXPECT_EQ(record.GetModeData(kMaxPaneMode + 1), nullptr);
}

TEST_F(ModesTest, CommandTextAndSymbolReachTheCurrentMode)
{
    CPaneRecord pane;
    pane.SetModeNo(12);
    pane.CreateModeData(12);
    pane.ApplyCommandText("x|2,TSE;MC,2,5", 1);
    auto* chart = dynamic_cast<CMultiChartModeData*>(pane.GetCurrentModeData());
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->GetCols(), 2);
    EXPECT_EQ(chart->GetRows(), 5);
    EXPECT_TRUE(pane.AcceptsSymbol("ANY.XX") == FALSE);  // unknown symbols are not taken
    int value = 5;
    EXPECT_TRUE(pane.QueryCommandText("x", value));
    EXPECT_EQ(value, 0);

    CPaneRecord none;
    none.ApplyCommandText("x|2,TSE;MC,2,5", 1);  // no mode: nothing happens
    EXPECT_FALSE(none.AcceptsSymbol("2330.TW"));
}

TEST_F(ModesTest, ListReferenceIsWrittenOncePerPage)
{
    CPaneRecord first, second;
    for (CPaneRecord* p : {&first, &second}) {
        p->SetModeNo(12);
        CListID list;
        list.SetData(LISTTYPE_GROUP, "TSE");
        p->CreateModeData(12)->SetListID(list);
    }
    CMapStringToPtr written;
    auto a = modes_test::NewForWriting("<SymbolList Index=\"0\"/>");
    auto b = modes_test::NewForWriting("<SymbolList Index=\"1\"/>");
    EXPECT_FALSE(first.WriteListRef(a->set, nullptr));
    EXPECT_TRUE(first.WriteListRef(a->set, &written));
    EXPECT_FALSE(second.WriteListRef(b->set, &written));
    EXPECT_EQ(a->set->GetXml(), CString("<SymbolList Index=\"0\" ListID=\"2,TSE||\"/>"));
    EXPECT_EQ(b->set->GetXml(), CString("<SymbolList Index=\"1\"/>"));
    CPaneRecord bar;
    bar.SetModeNo(2);
    bar.CreateModeData(2);
    EXPECT_FALSE(bar.WriteListRef(b->set, &written));  // no list in the bar's settings
    EXPECT_FALSE(bar.WriteTitleRef(b->set, &written));
}

TEST_F(ModesTest, DefaultRecordHoldsEveryMode)
{
    // Built-in defaults: every mode with a settings class.
    ASSERT_TRUE(ReadDefaultPaneRecord(nullptr));
    CPaneRecord* defaults = GetDefaultPaneRecord();
    std::vector<int> built;
    for (int mode = 1; mode <= kMaxPaneMode; ++mode) {
        EXPECT_EQ(defaults->GetModeData(mode) != nullptr, CModeClassTable::GetClass(mode) != nullptr) << mode;
        if (defaults->GetModeData(mode)) {
            built.push_back(mode);
            defaults->GetModeData(mode)->SetInit(1);
        }
    }
    ASSERT_FALSE(built.empty());
    dynamic_cast<CAdvModeData*>(defaults->GetModeData(3))->SetAdvID(7);
    defaults->SetModeNo(3);

    // A "def.xml" with every mode: the built ones and one kept as read.
    CString xml;
    ASSERT_TRUE(WriteDefaultPaneRecord(xml));
    std::string text = xml.GetString();
    for (int mode : built)
        EXPECT_NE(text.find("<Mode Index=\"" + std::to_string(mode) + "\" Init=\"1\""), std::string::npos) << mode;
    // A mode whose settings class is not in the program keeps its element
    // (while every offered mode has its class, there is none to keep).
    int rawMode = 0;
    for (int mode = 1; mode <= kMaxPaneMode && !rawMode; ++mode)
        if (!CModeClassTable::GetClass(mode) && !IsModeHidden(mode))
            rawMode = mode;
    const std::string kept =
        rawMode ? "<Mode Index=\"" + std::to_string(rawMode) + "\" Init=\"1\" Title=\"T1\"/>" : std::string();
    if (rawMode) text.insert(text.find("<Mode "), kept);
    CString withTick(text.c_str());
    ASSERT_TRUE(ReadDefaultPaneRecord(&withTick));
    EXPECT_EQ(dynamic_cast<CAdvModeData*>(GetDefaultPaneRecord()->GetModeData(3))->GetAdvID(), 7);
    CString again;
    ASSERT_TRUE(WriteDefaultPaneRecord(again));
    if (rawMode) EXPECT_NE(std::string(again).find(kept), std::string::npos) << again.GetString();
    // Read settings are normalised (faces and sizes filled in); from then on
    // a read and a write give the same text.
    ASSERT_TRUE(ReadDefaultPaneRecord(&again));
    CString third;
    ASSERT_TRUE(WriteDefaultPaneRecord(third));
    EXPECT_EQ(third, again);

    // The current mode's element is required; the others are not.
    std::string noCurrent = text;
    const size_t at = noCurrent.find("<Mode Index=\"3\"");
    noCurrent.erase(at, noCurrent.find("/>", at) + 2 - at);
    CString broken(noCurrent.c_str());
    ASSERT_TRUE(ReadDefaultPaneRecord(&broken));
    EXPECT_EQ(dynamic_cast<CAdvModeData*>(GetDefaultPaneRecord()->GetModeData(3))->GetAdvID(), 1);  // built-in
    CString junk("<Page");
    ASSERT_TRUE(ReadDefaultPaneRecord(&junk));
    EXPECT_EQ(GetDefaultPaneRecord()->GetModeNo(), 0);
    ReadDefaultPaneRecord(nullptr);
}

TEST_F(ModesTest, ModesOffered)
{
    // Account-query mode of the application: none, 1, 2 and 4.
    for (int queryMode : {-1, 0, 1, 2, 4}) {
        std::unique_ptr<CSorvikApp> app;
        if (queryMode >= 0) {
            app = std::make_unique<CSorvikApp>();
            app->SetQueryLoginKind(queryMode);
        }
        for (int mode = 0; mode <= kMaxPaneMode; ++mode) {
            bool hidden = mode == 17 || mode == 5;
            if (mode == 14)
                hidden = queryMode != 1 && queryMode != 2;
            EXPECT_EQ(IsModeHidden(mode) != FALSE, hidden) << "mode " << mode << " query mode " << queryMode;
        }
    }
}

namespace {

TEST_F(ModesTest, AStoppedPaneWritesNoFontsAndAPageStopsItsActivePanes)
{
    // Two areas, the first with two panes of which the second is active.
    CPageRecord page;
    CPageLayout layout;
    layout.SetSize(1000, 1000);
    layout.SetPaneCount(2);
    layout.SetPaneRect(0, CRect(0, 0, 500, 1000));
    layout.SetPaneRect(1, CRect(500, 0, 1000, 1000));
    page.InitFromLayout(layout);
    auto* second = new CPaneRecord;
    page.GetArea(0)->m_panes.push_back(second);
    page.GetArea(0)->m_nActive = 1;
    for (CPaneRecord* pane : {page.GetArea(0)->m_panes[0], second, page.GetArea(1)->m_panes[0]})
        for (int mode : {2, 3}) {
            CModeData* data = pane->CreateModeData(mode);
            ASSERT_TRUE(data);
            data->SetInit(1);
            data->SetFontSize(20);
        }
    page.StopFontStorage();
    struct Row {
        CPaneRecord* pane;
        int init;
    } const rows[] = {{page.GetArea(0)->m_panes[0], 1}, {second, 0}, {page.GetArea(1)->m_panes[0], 0}};
    for (const Row& r : rows)
        for (int mode : {2, 3}) EXPECT_EQ(r.pane->GetModeData(mode)->IsInit(), r.init) << mode;
    second->SetModeNo(3);
    EXPECT_EQ(SavePane(*second).find("FontSize"), std::string::npos);
}

} // namespace
