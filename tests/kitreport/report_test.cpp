// The report control: virtual mode (rows asked for, sort by the owner, scroll),
// record mode sorting, selection and focus notifications, hit testing,
// check boxes and hyperlinks, groups and tree rows.
#include "kit_fixture.h"
#include "win32/ctrl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

constexpr UINT kReportId = 500;

// What the virtual grid drew: row index -> the caption drawn in column 0.
struct DrawLog {
    std::map<int, std::string> drawn;
    std::vector<int> asked;
    void Clear() {
        drawn.clear();
        asked.clear();
    }
};

// A cell that records the caption it draws.
class CLoggedItem : public CXTPReportRecordItemText {
public:
    explicit CLoggedItem(DrawLog* log) : m_log(log) {}
    void OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* args, XTP_REPORTRECORDITEM_METRICS* m) override {
        if (GetIndex() == 0) m_log->drawn[args->pRow->GetIndex()] = m->strText.str();
        CXTPReportRecordItemText::OnDrawCaption(args, m);
    }

private:
    DrawLog* m_log;
};

// The template record of a virtual grid over the owner's data: display row i
// shows data row order[i], whose value is values[order[i]].
class CVirtualRecord : public CXTPReportRecord {
public:
    CVirtualRecord(DrawLog* log, const std::vector<int>* order, const std::vector<int>* values)
        : m_log(log), m_order(order), m_values(values) {
        AddItem(new CLoggedItem(log));
        AddItem(new CXTPReportRecordItemText());
    }
    void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* args, XTP_REPORTRECORDITEM_METRICS* m) override {
        int row = args->pRow->GetIndex();
        int data = (*m_order)[static_cast<size_t>(row)];
        if (args->pColumn->GetItemIndex() == 0) {
            m_log->asked.push_back(row);
            m->strText.Format("row %d", data);
        } else {
            m->strText.Format("%d", (*m_values)[static_cast<size_t>(data)]);
        }
    }

private:
    DrawLog* m_log;
    const std::vector<int>* m_order;
    const std::vector<int>* m_values;
};

CXTPReportRecord* TextRecord(std::initializer_list<const char*> texts) {
    auto* r = new CXTPReportRecord;
    for (const char* t : texts) r->AddItem(new CXTPReportRecordItemText(t));
    return r;
}

CPoint CenterOf(const CRect& rc) { return rc.CenterPoint(); }

void Click(CXTPReportControl& rc, CPoint pt, WPARAM flags = 0) {
    win32ui::SimulateMouse(rc.m_hWnd, WM_LBUTTONDOWN, pt.x, pt.y, flags | MK_LBUTTON);
    win32ui::SimulateMouse(rc.m_hWnd, WM_LBUTTONUP, pt.x, pt.y, flags);
    win32ui::PumpPendingMessages();
}

CPoint RowPoint(CXTPReportControl& rc, int screenRow, CXTPReportColumn* col) {
    CXTPReportRow* row = rc.GetScreenRow(screenRow);
    EXPECT_NE(row, nullptr);
    return CenterOf(rc.GetCellRect(row, col));
}

} // namespace

class Report : public KitTest {
protected:
    sorvik::test::TempHome home;
    COwnerWnd owner;
    CXTPReportControl report;

    void CreateGrid(int width = 420, int height = 300) {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 10, 10, width + 20, height + 20,
                                   nullptr, nullptr));
        ASSERT_TRUE(report.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, width, height), &owner, kReportId));
        win32ui::PumpPendingMessages();
    }
    std::string Png(const char* name) { return home.str() + "/" + name; }
};

TEST_F(Report, VirtualModeAsksOnlyForShownRowsAndFollowsTheOwnersSortAndScroll) {
    CreateGrid();
    const int n = 1000;
    std::vector<int> values(n), order(n);
    for (int i = 0; i < n; ++i) {
        values[static_cast<size_t>(i)] = (i * 7919) % 1000;  // a shuffled permutation of 0..999
        order[static_cast<size_t>(i)] = i;
    }
    DrawLog log;
    report.AddColumn(new CXTPReportColumn(0, "Row", 120));
    CXTPReportColumn* valueCol = report.AddColumn(new CXTPReportColumn(1, "Value", 120));
    report.SetVirtualMode(new CVirtualRecord(&log, &order, &values), n);
    report.Populate();
    EXPECT_EQ(report.GetRows()->GetCount(), n);
    EXPECT_EQ(report.GetRecords()->GetCount(), n);

    RenderPng(owner.m_hWnd, Png("virtual1.png"));
    int shown = report.GetScreenRowsCount();
    ASSERT_GT(shown, 5);
    ASSERT_LT(shown, 30);
    // Only the rows on screen were asked for, each once per cell drawn.
    ASSERT_FALSE(log.asked.empty());
    for (int r : log.asked) EXPECT_LT(r, shown);
    EXPECT_EQ(log.drawn[0], "row 0");
    EXPECT_EQ(log.drawn[3], "row 3");

    // The owner sorts its data when the header says so; the grid only redraws.
    owner.onNotify = [&](NMHDR* hdr, LRESULT*) {
        if (hdr->code != XTP_NM_REPORT_SORTORDERCHANGED) return;
        auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(hdr);
        bool up = nm->pColumn->IsSortedIncreasing();
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return up ? values[static_cast<size_t>(a)] < values[static_cast<size_t>(b)]
                      : values[static_cast<size_t>(a)] > values[static_cast<size_t>(b)];
        });
        report.Populate();
    };
    log.Clear();
    Click(report, CenterOf(valueCol->GetRect()));
    ASSERT_EQ(owner.Count(XTP_NM_REPORT_SORTORDERCHANGED), 1);
    EXPECT_EQ(owner.Last(XTP_NM_REPORT_SORTORDERCHANGED)->item.pColumn, valueCol);
    EXPECT_TRUE(valueCol->IsSorted());
    EXPECT_TRUE(valueCol->IsSortedIncreasing());
    RenderPng(owner.m_hWnd, Png("virtual2.png"));
    // Value 0 belongs to data row 0, value 1 to data row 679 (679*7919 % 1000 == 1).
    EXPECT_EQ(log.drawn[0], "row 0");
    EXPECT_EQ(log.drawn[1], "row 679");
    for (int r : log.asked) EXPECT_LT(r, shown);

    // A second click sorts down: value 999 first.
    log.Clear();
    Click(report, CenterOf(valueCol->GetRect()));
    EXPECT_TRUE(valueCol->IsSortedDecreasing());
    RenderPng(owner.m_hWnd, Png("virtual3.png"));
    int top999 = order[0];
    EXPECT_EQ(values[static_cast<size_t>(top999)], 999);
    EXPECT_EQ(log.drawn[0], "row " + std::to_string(top999));

    // Page down: the rows after the first page are asked for, no others.
    log.Clear();
    report.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    int top = report.GetTopRowIndex();
    EXPECT_GT(top, 0);
    RenderPng(owner.m_hWnd, Png("virtual4.png"));
    ASSERT_FALSE(log.asked.empty());
    for (int r : log.asked) {
        EXPECT_GE(r, top);
        EXPECT_LT(r, top + shown + 1);
    }
    EXPECT_EQ(log.drawn[top], "row " + std::to_string(order[static_cast<size_t>(top)]));

    // The end: the last row is the last one shown.
    log.Clear();
    report.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    RenderPng(owner.m_hWnd, Png("virtual5.png"));
    EXPECT_EQ(log.drawn.rbegin()->first, n - 1);
    EXPECT_EQ(log.drawn[n - 1], "row " + std::to_string(order[static_cast<size_t>(n - 1)]));

    // Leaving virtual mode empties the grid.
    report.SetVirtualMode(nullptr, 0);
    report.Populate();
    EXPECT_EQ(report.GetRows()->GetCount(), 0);
    owner.onNotify = nullptr;
}

// The control's order of a virtual grid's data rows by keys the owner read
// out: the order a stable sort of the data rows gives, in the direction of
// the sort column, upwards with no sort column; a NaN key or a bad count is
// refused and leaves the order as it was.
TEST_F(Report, SortVirtualRowsOrdersByTheOwnersKeysAsAStableSort) {
    CreateGrid();
    CXTPReportColumn* col = report.AddColumn(new CXTPReportColumn(0, "Price", 120));
    const int n = 5000;
    std::vector<double> keys(n);
    unsigned seed = 7;
    for (double& k : keys) {
        seed = seed * 1103515245u + 12345u;
        // Repeating prices, negatives, a zero of each sign and infinities.
        k = static_cast<double>(static_cast<int>((seed >> 8) % 401) - 200) * 0.05;
    }
    keys[10] = -0.0;
    keys[11] = 0.0;
    keys[12] = HUGE_VAL;
    keys[13] = -HUGE_VAL;
    auto expected = [&](bool up) {
        std::vector<int> order(n);
        for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const double ka = keys[static_cast<size_t>(a)], kb = keys[static_cast<size_t>(b)];
            return up ? ka < kb : kb < ka;
        });
        return order;
    };
    std::vector<int> order;
    ASSERT_TRUE(report.SortVirtualRows(keys.data(), n, order));  // no sort column: upwards
    EXPECT_EQ(order, expected(true));
    report.GetColumns()->GetSortOrder()->Add(col, FALSE);
    ASSERT_TRUE(report.SortVirtualRows(keys.data(), n, order));
    EXPECT_EQ(order, expected(false));
    report.GetColumns()->GetSortOrder()->Add(col, TRUE);
    ASSERT_TRUE(report.SortVirtualRows(keys.data(), n, order));
    EXPECT_EQ(order, expected(true));

    const std::vector<int> before = order;
    keys[42] = std::nan("");
    EXPECT_FALSE(report.SortVirtualRows(keys.data(), n, order));
    EXPECT_FALSE(report.SortVirtualRows(keys.data(), -1, order));
    EXPECT_FALSE(report.SortVirtualRows(nullptr, 3, order));
    EXPECT_EQ(order, before);
    ASSERT_TRUE(report.SortVirtualRows(nullptr, 0, order));
    EXPECT_TRUE(order.empty());
}

TEST_F(Report, RecordModeSortsByHeaderClicksAndShiftAddsColumns) {
    CreateGrid();
    CXTPReportColumn* name = report.AddColumn(new CXTPReportColumn(0, "Name", 100));
    CXTPReportColumn* qty = report.AddColumn(new CXTPReportColumn(1, "Qty", 80));
    struct Row {
        const char* name;
        double qty;
    } rows[] = {{"b", 2}, {"a", 2}, {"c", 1}, {"a", 1}};
    for (auto& r : rows) {
        auto* rec = new CXTPReportRecord;
        rec->AddItem(new CXTPReportRecordItemText(r.name));
        rec->AddItem(new CXTPReportRecordItemNumber(r.qty));
        report.AddRecord(rec);
    }
    report.Populate();
    auto names = [&] {
        std::string s;
        for (int i = 0; i < report.GetRows()->GetCount(); ++i) {
            CXTPReportRecord* rec = report.GetRows()->GetAt(i)->GetRecord();
            s += static_cast<CXTPReportRecordItemText*>(rec->GetItem(0))->GetValue().str();
            s += static_cast<CXTPReportRecordItemNumber*>(rec->GetItem(1))->GetCaption(nullptr).str();
        }
        return s;
    };
    EXPECT_EQ(names(), "b2a2c1a1");  // added order until sorted

    Click(report, CenterOf(qty->GetRect()));
    EXPECT_EQ(names(), "c1a1b2a2");  // numbers compare as numbers; equal keys keep their order
    Click(report, CenterOf(qty->GetRect()));
    EXPECT_EQ(names(), "b2a2c1a1");
    // Shift adds the name as a second key.
    Click(report, CenterOf(name->GetRect()), MK_SHIFT);
    EXPECT_EQ(report.GetColumns()->GetSortOrder()->GetCount(), 2);
    EXPECT_EQ(names(), "a2b2a1c1");
    EXPECT_EQ(owner.Count(XTP_NM_REPORT_SORTORDERCHANGED), 3);
    // The header click also reaches the owner as NM_CLICK with the column.
    ASSERT_NE(owner.Last(NM_CLICK), nullptr);
    EXPECT_EQ(owner.Last(NM_CLICK)->item.pColumn, name);
    EXPECT_EQ(owner.Last(NM_CLICK)->item.pRow, nullptr);

    // A column that is not sortable ignores the click.
    report.GetColumns()->GetSortOrder()->Clear();
    qty->SetSortable(FALSE);
    report.Populate();
    Click(report, CenterOf(qty->GetRect()));
    EXPECT_EQ(report.GetColumns()->GetSortOrder()->GetCount(), 0);
    EXPECT_EQ(names(), "b2a2c1a1");
}

// Items that compare as the plain ones do without being plain ones: the
// control sorts them through Compare, one comparison at a time.
class CTextByCompare : public CXTPReportRecordItemText {
public:
    using CXTPReportRecordItemText::CXTPReportRecordItemText;
};
class CNumberByCompare : public CXTPReportRecordItemNumber {
public:
    using CXTPReportRecordItemNumber::CXTPReportRecordItemNumber;
};

// Plain number and text items are sorted by their values read once; the
// order must be the one the items' Compare gives, ties in their old order,
// in either direction and over several columns.
TEST_F(Report, SortByItemValuesKeepsTheOrderOfTheItemsCompare) {
    CreateGrid();
    CXTPReportControl byCompare;
    ASSERT_TRUE(byCompare.Create(WS_CHILD, CRect(0, 0, 420, 300), &owner, kReportId + 1));
    const std::vector<std::string> texts = {
        "", "a", "A", "ab", "abcdefgh", "abcdefghi", "abcdefghijklmnop", "abcdefghijklmnopq", "abcdefghijklmnopr",
        "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyZ", "\xe5\x8f\xb0\xe7\xa9\x8d\xe9\x9b\xbb",
        "\xa5\x78\xbf\x6e", "z", "Z9", "2330.TW", "2330.TWO"};
    const std::vector<double> numbers = {0.0,  -0.0,    1.5,      -1.5, 1e300, -1e300, HUGE_VAL, -HUGE_VAL,
                                         2.0,  1e-310, -1e-310, 3.25, 1e-9,  99.95};
    unsigned seed = 7;
    auto pick = [&seed](size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<size_t>((seed >> 8) % n);
    };
    for (int i = 0; i < 600; ++i) {
        const std::string& a = texts[pick(texts.size())];
        const double x = numbers[pick(numbers.size())];
        const std::string& b = texts[pick(texts.size())];
        auto* plain = new CXTPReportRecord;
        plain->AddItem(new CXTPReportRecordItemText(a.c_str()))->SetItemData(static_cast<DWORD_PTR>(i));
        plain->AddItem(new CXTPReportRecordItemNumber(x));
        plain->AddItem(new CXTPReportRecordItemText(b.c_str()));
        report.AddRecord(plain);
        auto* other = new CXTPReportRecord;
        other->AddItem(new CTextByCompare(a.c_str()))->SetItemData(static_cast<DWORD_PTR>(i));
        other->AddItem(new CNumberByCompare(x));
        other->AddItem(new CTextByCompare(b.c_str()));
        byCompare.AddRecord(other);
    }
    for (CXTPReportControl* c : {&report, &byCompare})
        for (int col = 0; col < 3; ++col) c->AddColumn(new CXTPReportColumn(col, "C", 80));
    auto order = [](CXTPReportControl& c) {
        std::vector<DWORD_PTR> ids;
        for (int i = 0; i < c.GetRows()->GetCount(); ++i)
            ids.push_back(c.GetRows()->GetAt(i)->GetRecord()->GetItem(0)->GetItemData());
        return ids;
    };
    const std::vector<std::vector<std::pair<int, bool>>> sorts = {
        {{0, true}},  {{0, false}}, {{1, true}}, {{1, false}}, {{2, true}},
        {{1, true}, {0, false}},    {{0, false}, {1, true}, {2, true}}, {{2, false}, {1, false}},
    };
    for (const auto& sort : sorts) {
        for (CXTPReportControl* c : {&report, &byCompare}) {
            c->GetColumns()->GetSortOrder()->Clear();
            for (auto [col, up] : sort) c->GetColumns()->GetSortOrder()->Add(c->GetColumns()->Find(col), up);
            c->Populate();
        }
        std::string name;
        for (auto [col, up] : sort) name += std::to_string(col) + (up ? "+ " : "- ");
        ASSERT_EQ(report.GetRows()->GetCount(), 600) << name;
        EXPECT_EQ(order(report), order(byCompare)) << name;
    }

    // The next sort sees a record added and one hidden since the last, and
    // keeps the focus on its record.
    const int focusRow = report.GetRows()->GetAt(10)->GetRecord() == report.GetRecords()->GetAt(3) ? 11 : 10;
    report.SetFocusedRow(report.GetRows()->GetAt(focusRow));
    const CXTPReportRecord* focused = report.GetFocusedRow()->GetRecord();
    for (CXTPReportControl* c : {&report, &byCompare}) {
        auto* added = new CXTPReportRecord;
        const bool plain = c == &report;
        added->AddItem(plain ? new CXTPReportRecordItemText("0") : new CTextByCompare("0"))->SetItemData(600);
        added->AddItem(plain ? new CXTPReportRecordItemNumber(-1) : new CNumberByCompare(-1));
        added->AddItem(plain ? new CXTPReportRecordItemText("z") : new CTextByCompare("z"));
        c->AddRecord(added);
        c->GetRecords()->GetAt(3)->SetVisible(FALSE);
        c->GetColumns()->GetSortOrder()->Clear();
        c->GetColumns()->GetSortOrder()->Add(c->GetColumns()->Find(1), TRUE);
        c->Populate();
    }
    ASSERT_EQ(report.GetRows()->GetCount(), 600);
    EXPECT_EQ(order(report), order(byCompare));
    ASSERT_NE(report.GetFocusedRow(), nullptr);
    EXPECT_EQ(report.GetFocusedRow()->GetRecord(), focused);
    // The same records sorted the other way.
    for (CXTPReportControl* c : {&report, &byCompare}) {
        c->GetColumns()->GetSortOrder()->Clear();
        c->GetColumns()->GetSortOrder()->Add(c->GetColumns()->Find(2), FALSE);
        c->Populate();
    }
    EXPECT_EQ(order(report), order(byCompare));
    ASSERT_NE(report.GetFocusedRow(), nullptr);
    EXPECT_EQ(report.GetFocusedRow()->GetRecord(), focused);
}

// Header clicks on a report whose records did not change sort the rows it
// has: each order is the stable one by the records (ties in the records'
// order, in either direction), and the selected and focused records stay
// selected and focused wherever their rows go.
TEST_F(Report, HeaderClicksKeepSelectionAndFocusOnTheirRecords) {
    CreateGrid();
    CXTPReportColumn* name = report.AddColumn(new CXTPReportColumn(0, "Name", 100));
    CXTPReportColumn* price = report.AddColumn(new CXTPReportColumn(1, "Price", 80));
    const char* names[] = {"b", "a", "c", "a", "d", "b"};
    const double prices[] = {2.5, 1, 2.5, 3, 1};
    constexpr int kRows = 60;
    std::vector<CXTPReportRecord*> records;
    for (int i = 0; i < kRows; ++i) {
        auto* rec = new CXTPReportRecord;
        rec->AddItem(new CXTPReportRecordItemText(names[i % 6]))->SetItemData(static_cast<DWORD_PTR>(i));
        rec->AddItem(new CXTPReportRecordItemNumber(prices[(i * 7) % 5]));
        records.push_back(report.AddRecord(rec));
    }
    report.Populate();
    CXTPReportSelectedRows* sel = report.GetSelectedRows();
    sel->AddBlock(3, 6);
    sel->Add(report.GetRows()->GetAt(40));
    report.SetFocusedRow(report.GetRows()->GetAt(20), TRUE);  // the selection stays
    auto selectedIds = [&] {
        std::vector<DWORD_PTR> ids;
        for (int i = 0; i < sel->GetCount(); ++i) ids.push_back(sel->GetAt(i)->GetRecord()->GetItem(0)->GetItemData());
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    const std::vector<DWORD_PTR> wasSelected = selectedIds();
    ASSERT_EQ(wasSelected.size(), 5u);
    const CXTPReportRecord* focused = report.GetFocusedRow()->GetRecord();

    auto key = [](const CXTPReportRecord* r, int col) {
        return col == 0 ? static_cast<CXTPReportRecordItemText*>(r->GetItem(0))->GetValue().str()
                        : std::to_string(static_cast<CXTPReportRecordItemNumber*>(r->GetItem(1))->GetValue());
    };
    struct Step {
        CXTPReportColumn* column;
        WPARAM flags;
        std::vector<std::pair<int, bool>> expected;  // columns and directions after the click
    };
    const Step steps[] = {
        {price, 0, {{1, true}}},
        {price, 0, {{1, false}}},
        {name, MK_SHIFT, {{1, false}, {0, true}}},
        {name, 0, {{0, true}}},
        {name, 0, {{0, false}}},
    };
    for (const Step& step : steps) {
        Click(report, CenterOf(step.column->GetRect()), step.flags);
        std::vector<CXTPReportRecord*> expected = records;
        std::stable_sort(expected.begin(), expected.end(), [&](CXTPReportRecord* a, CXTPReportRecord* b) {
            for (auto [col, up] : step.expected) {
                const double ka = col == 1 ? static_cast<CXTPReportRecordItemNumber*>(a->GetItem(1))->GetValue() : 0;
                const double kb = col == 1 ? static_cast<CXTPReportRecordItemNumber*>(b->GetItem(1))->GetValue() : 0;
                const int r = col == 1 ? (ka < kb ? -1 : ka > kb ? 1 : 0) : key(a, 0).compare(key(b, 0));
                if (r != 0) return up ? r < 0 : r > 0;
            }
            return false;
        });
        std::string what = std::to_string(step.expected.size()) + " keys, first " +
                           std::to_string(step.expected[0].first) + (step.expected[0].second ? "+" : "-");
        ASSERT_EQ(report.GetRows()->GetCount(), kRows) << what;
        for (int i = 0; i < kRows; ++i) {
            CXTPReportRow* row = report.GetRows()->GetAt(i);
            ASSERT_EQ(row->GetRecord(), expected[static_cast<size_t>(i)]) << what << " row " << i;
            ASSERT_EQ(row->GetIndex(), i) << what;
        }
        EXPECT_EQ(selectedIds(), wasSelected) << what;
        ASSERT_NE(report.GetFocusedRow(), nullptr) << what;
        EXPECT_EQ(report.GetFocusedRow()->GetRecord(), focused) << what;
        EXPECT_TRUE(report.GetFocusedRow()->IsFocused()) << what;
        EXPECT_FALSE(report.GetFocusedRow()->IsSelected()) << what;
    }
    // No sort at all: the records' own order, the selection and focus kept.
    report.GetColumns()->GetSortOrder()->Clear();
    report.Populate();
    for (int i = 0; i < kRows; ++i) ASSERT_EQ(report.GetRows()->GetAt(i)->GetRecord(), records[static_cast<size_t>(i)]);
    EXPECT_EQ(selectedIds(), wasSelected);
    EXPECT_EQ(report.GetFocusedRow()->GetRecord(), focused);
    // The rows shown on screen draw and hit as before.
    CXTPReportRow* top = report.GetScreenRow(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top, report.GetRows()->GetAt(report.GetTopRowIndex()));
    EXPECT_FALSE(top->GetRect().IsRectEmpty());
}

// The control keeps its sort's working memory from one sort to the next:
// after the records' values change, records come and go, most of them go,
// or all are replaced, each sort gives the order a fresh control gives the
// same records.
TEST_F(Report, SortsAfterTheRecordsChangeMatchAFreshControl) {
    CreateGrid();
    struct Row {
        int id;
        std::string name;
        double price;
    };
    const std::vector<std::string> names = {"b", "a", "Name 0042", "abcdefghijklmnopq", "abcdefghijklmnopr",
                                            "abcdefghijklmnop", "abcdefghijklmnopqrstuvwxyz", "", "\xe5\x8f\xb0"};
    const std::vector<double> prices = {2.5, 1, -0.0, 99.95, -3, 1e300, HUGE_VAL, 0.0};
    unsigned seed = 11;
    auto pick = [&seed](size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<size_t>((seed >> 8) % n);
    };
    std::vector<Row> model;  // the report's records, in their order
    int nextId = 0;
    auto record = [&](const Row& r) {
        auto* rec = new CXTPReportRecord;
        rec->AddItem(new CXTPReportRecordItemText(r.name.c_str()))->SetItemData(static_cast<DWORD_PTR>(r.id));
        rec->AddItem(new CXTPReportRecordItemNumber(r.price));
        return rec;
    };
    auto add = [&](int rows) {
        for (int i = 0; i < rows; ++i) {
            model.push_back({nextId++, names[pick(names.size())], prices[pick(prices.size())]});
            report.AddRecord(record(model.back()));
        }
    };
    auto ids = [](CXTPReportControl& c) {
        std::vector<DWORD_PTR> out;
        for (int i = 0; i < c.GetRows()->GetCount(); ++i)
            out.push_back(c.GetRows()->GetAt(i)->GetRecord()->GetItem(0)->GetItemData());
        return out;
    };
    for (int col = 0; col < 2; ++col) report.AddColumn(new CXTPReportColumn(col, "C", 80));
    add(400);
    report.Populate();

    struct Step {
        const char* change;
        std::vector<std::pair<int, bool>> sort;  // columns and directions
    };
    const Step steps[] = {
        {"none", {{1, true}}},
        {"none", {{0, false}}},
        {"values", {{0, true}, {1, false}}},
        {"values", {{1, false}, {0, true}}},
        {"added", {{0, true}}},
        {"most removed", {{1, true}}},
        {"replaced", {{0, false}, {1, true}}},
        {"none", {{0, true}}},
    };
    for (const Step& step : steps) {
        const std::string change = step.change;
        if (change == "values") {
            // Every third record takes other values in its items.
            for (size_t i = 0; i < model.size(); i += 3) {
                model[i].name = names[pick(names.size())];
                model[i].price = prices[pick(prices.size())];
                CXTPReportRecord* rec = report.GetRecords()->GetAt(static_cast<int>(i));
                static_cast<CXTPReportRecordItemText*>(rec->GetItem(0))->SetValue(model[i].name.c_str());
                static_cast<CXTPReportRecordItemNumber*>(rec->GetItem(1))->SetValue(model[i].price);
            }
        } else if (change == "added") {
            add(100);
        } else if (change == "most removed") {
            // 400 of the 500 go: the sort runs on under a quarter of the rows.
            while (model.size() > 100) {
                report.RemoveRecordEx(report.GetRecords()->GetAt(0), FALSE);
                model.erase(model.begin());
            }
        } else if (change == "replaced") {
            report.ResetContent(FALSE);
            model.clear();
            add(300);
        }
        report.GetColumns()->GetSortOrder()->Clear();
        for (auto [col, up] : step.sort) report.GetColumns()->GetSortOrder()->Add(report.GetColumns()->Find(col), up);
        report.Populate();

        CXTPReportControl fresh;
        ASSERT_TRUE(fresh.Create(WS_CHILD, CRect(0, 0, 420, 300), &owner, kReportId + 1));
        for (int col = 0; col < 2; ++col) fresh.AddColumn(new CXTPReportColumn(col, "C", 80));
        for (const Row& r : model) fresh.AddRecord(record(r));
        for (auto [col, up] : step.sort) fresh.GetColumns()->GetSortOrder()->Add(fresh.GetColumns()->Find(col), up);
        fresh.Populate();
        const std::string what = change + ", first column " + std::to_string(step.sort[0].first);
        ASSERT_EQ(report.GetRows()->GetCount(), static_cast<int>(model.size())) << what;
        EXPECT_EQ(ids(report), ids(fresh)) << what;
        for (int i = 0; i < report.GetRows()->GetCount(); ++i) ASSERT_EQ(report.GetRows()->GetAt(i)->GetIndex(), i);
    }
}

// A record without an item in the sorted column goes before those with one
// upwards, after them downwards, whichever row it is in.
TEST_F(Report, RecordsWithoutTheSortedItemSortAsTheItemsCompareSays) {
    CreateGrid();
    CXTPReportColumn* price = report.AddColumn(new CXTPReportColumn(1, "Price", 80));
    report.AddColumn(new CXTPReportColumn(0, "Name", 100));
    const struct {
        const char* name;
        double price;  // NaN: no price item
    } rows[] = {{"none", NAN}, {"two", 2}, {"one", 1}, {"also none", NAN}, {"one again", 1}};
    for (auto& r : rows) {
        auto* rec = new CXTPReportRecord;
        rec->AddItem(new CXTPReportRecordItemText(r.name));
        if (!std::isnan(r.price)) rec->AddItem(new CXTPReportRecordItemNumber(r.price));
        report.AddRecord(rec);
    }
    report.Populate();
    auto names = [&] {
        std::string s;
        for (int i = 0; i < report.GetRows()->GetCount(); ++i)
            s += static_cast<CXTPReportRecordItemText*>(report.GetRows()->GetAt(i)->GetRecord()->GetItem(0))
                     ->GetValue()
                     .str() +
                 ";";
        return s;
    };
    Click(report, CenterOf(price->GetRect()));
    EXPECT_EQ(names(), "none;also none;one;one again;two;");
    Click(report, CenterOf(price->GetRect()));
    EXPECT_EQ(names(), "two;one;one again;none;also none;");
}

TEST_F(Report, SelectionAndFocusNotificationsFollowClicksAndKeys) {
    CreateGrid();
    CXTPReportColumn* c0 = report.AddColumn(new CXTPReportColumn(0, "A", 100));
    report.AddColumn(new CXTPReportColumn(1, "B", 100));
    for (int i = 0; i < 10; ++i) {
        std::string a = "a" + std::to_string(i);
        report.AddRecord(TextRecord({a.c_str(), "x"}));
    }
    report.Populate();
    win32ui::PumpPendingMessages();

    Click(report, RowPoint(report, 2, c0));
    std::vector<UINT> expected = {static_cast<UINT>(XTP_NM_REPORT_FOCUS_CHANGING), static_cast<UINT>(XTP_NM_REPORT_SELCHANGED),
                                  static_cast<UINT>(XTP_NM_REPORT_FOCUSCHANGED), static_cast<UINT>(NM_CLICK)};
    std::vector<UINT> got;
    for (UINT code : owner.Codes())
        if (code != static_cast<UINT>(NM_SETFOCUS)) got.push_back(code);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(owner.Last(NM_CLICK)->item.pRow->GetIndex(), 2);
    EXPECT_EQ(owner.Last(NM_CLICK)->item.pColumn, c0);
    EXPECT_EQ(owner.Last(NM_CLICK)->id, kReportId);
    ASSERT_NE(report.GetFocusedRow(), nullptr);
    EXPECT_EQ(report.GetFocusedRow()->GetIndex(), 2);
    EXPECT_EQ(report.GetSelectedRows()->GetCount(), 1);

    // Control adds a row, Shift takes the range from the anchor.
    owner.notes.clear();
    Click(report, RowPoint(report, 5, c0), MK_CONTROL);
    EXPECT_EQ(report.GetSelectedRows()->GetCount(), 2);
    EXPECT_TRUE(report.GetRows()->GetAt(2)->IsSelected());
    EXPECT_TRUE(report.GetRows()->GetAt(5)->IsSelected());
    EXPECT_EQ(owner.Count(XTP_NM_REPORT_SELCHANGED), 1);
    Click(report, RowPoint(report, 7, c0), MK_SHIFT);
    EXPECT_EQ(report.GetSelectedRows()->GetCount(), 3);  // 5..7 from the anchor 5
    EXPECT_EQ(report.GetSelectedRows()->GetAt(0)->GetIndex(), 5);
    // Clicking the focused, only selected row again changes nothing.
    Click(report, RowPoint(report, 7, c0));
    owner.notes.clear();
    Click(report, RowPoint(report, 7, c0));
    EXPECT_EQ(owner.Count(XTP_NM_REPORT_SELCHANGED), 0);
    EXPECT_EQ(owner.Count(XTP_NM_REPORT_FOCUSCHANGED), 0);
    EXPECT_EQ(owner.Count(NM_CLICK), 1);

    // Keys move the focus and the selection.
    owner.notes.clear();
    win32ui::SimulateKey(report.m_hWnd, VK_DOWN, true);
    win32ui::SimulateKey(report.m_hWnd, VK_DOWN, false);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(report.GetFocusedRow()->GetIndex(), 8);
    EXPECT_EQ(owner.Count(XTP_NM_REPORT_FOCUSCHANGED), 1);
    EXPECT_EQ(owner.Count(XTP_NM_REPORT_SELCHANGED), 1);
    win32ui::SimulateKey(report.m_hWnd, VK_HOME, true);
    win32ui::SimulateKey(report.m_hWnd, VK_HOME, false);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(report.GetFocusedRow()->GetIndex(), 0);

    // The owner sees each key first (NM_KEYDOWN); a non-zero answer keeps
    // the key from the grid.
    ASSERT_NE(owner.Last(NM_KEYDOWN), nullptr);
    EXPECT_EQ(owner.Last(NM_KEYDOWN)->id, kReportId);
    UINT seenKey = 0;
    owner.onNotify = [&seenKey](NMHDR* hdr, LRESULT* pResult) {
        if (hdr->code == static_cast<UINT>(NM_KEYDOWN)) {
            seenKey = reinterpret_cast<NMKEY*>(hdr)->nVKey;
            *pResult = 1;
        }
    };
    win32ui::SimulateKey(report.m_hWnd, VK_DOWN, true);
    win32ui::SimulateKey(report.m_hWnd, VK_DOWN, false);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(seenKey, static_cast<UINT>(VK_DOWN));
    EXPECT_EQ(report.GetFocusedRow()->GetIndex(), 0);
    owner.onNotify = nullptr;

    // The owner can refuse a focus change.
    owner.onNotify = [](NMHDR* hdr, LRESULT*) {
        if (hdr->code == static_cast<UINT>(XTP_NM_REPORT_FOCUS_CHANGING))
            reinterpret_cast<XTP_NM_REPORTFOCUSCHANGING*>(hdr)->bCancel = TRUE;
    };
    Click(report, RowPoint(report, 4, c0));
    EXPECT_EQ(report.GetFocusedRow()->GetIndex(), 0);
    owner.onNotify = nullptr;

    // The program's own calls do not notify.
    owner.notes.clear();
    report.SetFocusedRow(report.GetRows()->GetAt(3));
    EXPECT_EQ(report.GetFocusedRow()->GetIndex(), 3);
    EXPECT_EQ(report.GetSelectedRows()->GetCount(), 1);
    EXPECT_TRUE(owner.notes.empty());

    // A right click selects the row and reports the screen point.
    Click(report, RowPoint(report, 6, c0));
    owner.notes.clear();
    CPoint pt = RowPoint(report, 6, c0);
    win32ui::SimulateMouse(report.m_hWnd, WM_RBUTTONDOWN, pt.x, pt.y, MK_RBUTTON);
    win32ui::SimulateMouse(report.m_hWnd, WM_RBUTTONUP, pt.x, pt.y, 0);
    win32ui::PumpPendingMessages();
    ASSERT_NE(owner.Last(NM_RCLICK), nullptr);
    CPoint screen = pt;
    report.ClientToScreen(&screen);
    EXPECT_EQ(owner.Last(NM_RCLICK)->item.pt.x, screen.x);
    EXPECT_EQ(owner.Last(NM_RCLICK)->item.pRow->GetIndex(), 6);
}

TEST_F(Report, HitTestNamesHeaderRowsCellsAndEmptyArea) {
    CreateGrid(400, 300);
    report.GetReportHeader()->SetAutoColumnSizing(FALSE);
    CXTPReportColumn* c0 = report.AddColumn(new CXTPReportColumn(0, "A", 100));
    CXTPReportColumn* c1 = report.AddColumn(new CXTPReportColumn(1, "B", 150));
    for (int i = 0; i < 3; ++i) report.AddRecord(TextRecord({"x", "y"}));
    report.Populate();
    CRect hdr = report.GetHeaderRectangle();
    CRect area = report.GetReportRectangle();
    CXTPReportRow* row1 = report.GetRows()->GetAt(1);
    CRect r1 = row1->GetRect();
    struct Case {
        CPoint pt;
        XTPReportHitTestInfoCode code;
        CXTPReportColumn* col;
        int row;
    } cases[] = {
        {CPoint(50, hdr.top + 2), xtpReportHitTestHeader, c0, -1},
        {CPoint(150, hdr.top + 2), xtpReportHitTestHeader, c1, -1},
        {CPoint(300, hdr.top + 2), xtpReportHitTestHeaderEmpty, nullptr, -1},
        {CPoint(10, r1.top + 1), xtpReportHitTestBodyRows, c0, 1},
        {CPoint(249, r1.bottom - 1), xtpReportHitTestBodyRows, c1, 1},
        {CPoint(300, r1.top + 1), xtpReportHitTestBodyRows, nullptr, 1},  // right of the columns
        {CPoint(10, area.bottom - 2), xtpReportHitTestEmptyBody, nullptr, -1},
    };
    for (auto& c : cases) {
        CXTPReportHitTestInfo info;
        EXPECT_TRUE(report.HitTest(c.pt, &info)) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(info.htCode, c.code) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(info.pColumn, c.col) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(info.pRow ? info.pRow->GetIndex() : -1, c.row) << c.pt.x << "," << c.pt.y;
        if (info.pRow && info.pColumn) {
            EXPECT_EQ(info.pItem, info.pRow->GetRecord()->GetItem(info.pColumn));
            CRect rcItem;
            CXTPReportColumn* col = nullptr;
            EXPECT_EQ(info.pRow->HitTest(c.pt, &rcItem, &col), info.pItem);
            EXPECT_TRUE(rcItem.PtInRect(c.pt));
        }
    }
    EXPECT_EQ(report.HitTest(CPoint(10, r1.top + 1)), row1);

    // Narrower than its columns the grid scrolls sideways: the columns move, a
    // frozen first column stays.
    report.MoveWindow(0, 0, 200, 300);
    report.SetHScrollPos(40);
    EXPECT_EQ(report.GetHScrollPos(), 40);
    report.SetFreezeColumnsCount(1);
    CXTPReportHitTestInfo info;
    report.HitTest(CPoint(50, r1.top + 1), &info);
    EXPECT_EQ(info.pColumn, c0);
    report.HitTest(CPoint(110, r1.top + 1), &info);
    EXPECT_EQ(info.pColumn, c1);
    EXPECT_EQ(c1->GetRect().left, 60);
}

TEST_F(Report, CheckBoxesAndHyperlinksNotifyTheOwner) {
    CreateGrid();
    CXTPReportColumn* c0 = report.AddColumn(new CXTPReportColumn(0, "Check", 100));
    CXTPReportColumn* c1 = report.AddColumn(new CXTPReportColumn(1, "Link", 200));
    auto* rec = new CXTPReportRecord;
    CXTPReportRecordItem* check = rec->AddItem(new CXTPReportRecordItemText("on"));
    check->HasCheckbox(TRUE);
    CXTPReportRecordItem* link = rec->AddItem(new CXTPReportRecordItemText("2330.TW"));
    link->AddHyperlink(new CXTPReportHyperlink(0, 4));
    report.AddRecord(rec);
    report.Populate();
    RenderPng(owner.m_hWnd, Png("links.png"));  // hyperlink spots are placed when drawn

    CRect cell = report.GetCellRect(report.GetRows()->GetAt(0), c0);
    Click(report, CPoint(cell.left + 8, cell.CenterPoint().y));
    EXPECT_TRUE(check->IsChecked());
    ASSERT_EQ(owner.Count(XTP_NM_REPORT_CHECKED), 1);
    EXPECT_EQ(owner.Last(XTP_NM_REPORT_CHECKED)->item.pItem, check);
    // Not editable: the click leaves it alone.
    check->SetEditable(FALSE);
    Click(report, CPoint(cell.left + 8, cell.CenterPoint().y));
    EXPECT_TRUE(check->IsChecked());
    EXPECT_EQ(owner.Count(XTP_NM_REPORT_CHECKED), 1);
    // Space toggles the check box of the focused row.
    check->SetEditable(TRUE);
    win32ui::SimulateKey(report.m_hWnd, VK_SPACE, true);
    win32ui::SimulateKey(report.m_hWnd, VK_SPACE, false);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(check->IsChecked());

    CRect spot = link->GetHyperlinks()->GetAt(0)->m_rcHyperSpot;
    ASSERT_FALSE(spot.IsRectEmpty());
    Click(report, spot.CenterPoint());
    ASSERT_EQ(owner.Count(XTP_NM_REPORT_HYPERLINK), 1);
    EXPECT_EQ(owner.Last(XTP_NM_REPORT_HYPERLINK)->item.nHyperlink, 0);
    EXPECT_EQ(owner.Last(XTP_NM_REPORT_HYPERLINK)->item.pColumn, c1);
    // Beyond the link's text: no hyperlink notification.
    CRect c1rc = report.GetCellRect(report.GetRows()->GetAt(0), c1);
    Click(report, CPoint(c1rc.right - 5, c1rc.CenterPoint().y));
    EXPECT_EQ(owner.Count(XTP_NM_REPORT_HYPERLINK), 1);
}

TEST_F(Report, GroupsCollectRowsUnderCaptionsThatCollapse) {
    CreateGrid(420, 400);
    report.AddColumn(new CXTPReportColumn(0, "Symbol", 120));
    CXTPReportColumn* market = report.AddColumn(new CXTPReportColumn(1, "Market", 100));
    const char* data[][2] = {{"2330", "TW"}, {"0700", "HK"}, {"2317", "TW"}, {"9988", "HK"}, {"AAPL", "US"}};
    for (auto& d : data) report.AddRecord(TextRecord({d[0], d[1]}));
    report.GetColumns()->GetGroupsOrder()->Add(market);
    report.GetColumns()->GetSortOrder()->Add(report.GetColumns()->GetAt(0), TRUE);
    report.Populate();
    CXTPReportRows* rows = report.GetRows();
    ASSERT_EQ(rows->GetCount(), 8);  // 3 groups + 5 records
    auto text = [&](int i) -> std::string {
        CXTPReportRow* r = rows->GetAt(i);
        if (r->IsGroupRow()) return "[" + static_cast<CXTPReportGroupRow*>(r)->GetCaption().str() + "]";
        return static_cast<CXTPReportRecordItemText*>(r->GetRecord()->GetItem(0))->GetValue().str();
    };
    std::string all;
    for (int i = 0; i < rows->GetCount(); ++i) all += text(i) + " ";
    EXPECT_EQ(all, "[Market: HK] 0700 9988 [Market: TW] 2317 2330 [Market: US] AAPL ");
    auto* hk = static_cast<CXTPReportGroupRow*>(rows->GetAt(0));
    EXPECT_EQ(hk->GetRecordCount(), 2);
    EXPECT_EQ(rows->GetAt(1)->GetParentRow(), hk);

    // Collapsing the first group hides its rows; the focus stays on its row.
    report.SetFocusedRow(rows->GetAt(3));
    hk->SetExpanded(FALSE);
    EXPECT_EQ(rows->GetCount(), 6);
    EXPECT_EQ(text(1), "[Market: TW]");
    EXPECT_EQ(report.GetFocusedRow()->GetIndex(), 1);
    // A new Populate keeps the collapsed group collapsed.
    report.Populate();
    EXPECT_EQ(rows->GetCount(), 6);
    // A double click on a group caption opens it again and tells the owner.
    RenderPng(owner.m_hWnd, Png("groups.png"));
    CRect rc = rows->GetAt(0)->GetRect();
    win32ui::SimulateMouse(report.m_hWnd, WM_LBUTTONDOWN, rc.left + 60, rc.CenterPoint().y, MK_LBUTTON);
    win32ui::SimulateMouse(report.m_hWnd, WM_LBUTTONUP, rc.left + 60, rc.CenterPoint().y, 0);
    win32ui::SimulateMouse(report.m_hWnd, WM_LBUTTONDBLCLK, rc.left + 60, rc.CenterPoint().y, MK_LBUTTON);
    win32ui::SimulateMouse(report.m_hWnd, WM_LBUTTONUP, rc.left + 60, rc.CenterPoint().y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(rows->GetCount(), 8);
    EXPECT_EQ(owner.Count(XTP_NM_REPORT_ROWEXPANDED), 1);

    // Ungrouped, the rows are plain again.
    report.GetColumns()->GetGroupsOrder()->Clear();
    report.Populate();
    EXPECT_EQ(rows->GetCount(), 5);
    EXPECT_EQ(text(0), "0700");
}

TEST_F(Report, TreeRowsShowChildrenOfExpandedRecords) {
    CreateGrid();
    CXTPReportColumn* c0 = report.AddColumn(new CXTPReportColumn(0, "Name", 150));
    c0->SetTreeColumn(TRUE);
    CXTPReportRecord* parent = report.AddRecord(TextRecord({"parent"}));
    parent->GetChilds()->Add(TextRecord({"child 1"}));
    parent->GetChilds()->Add(TextRecord({"child 2"}));
    report.AddRecord(TextRecord({"other"}));
    report.Populate();
    EXPECT_EQ(report.GetRows()->GetCount(), 4);
    CXTPReportRow* p = report.GetRows()->GetAt(0);
    EXPECT_TRUE(p->HasChildren());
    EXPECT_EQ(report.GetRows()->GetAt(1)->GetTreeDepth(), 1);
    report.CollapseAll();
    EXPECT_EQ(report.GetRows()->GetCount(), 2);
    EXPECT_FALSE(parent->IsExpanded());
    // A click on the expand button opens the row.
    CXTPReportHitTestInfo info;
    CPoint btn = p->GetExpandButtonRect().CenterPoint();
    report.HitTest(btn, &info);
    EXPECT_TRUE(info.bExpandButton);
    Click(report, btn);
    EXPECT_EQ(report.GetRows()->GetCount(), 4);
}

TEST_F(Report, ItemsFormatTheirValues) {
    CXTPReportRecordItemNumber num(1234.75, "%.2f");
    EXPECT_EQ(num.GetCaption(nullptr), "1234.75");
    num.SetFormatString("%d%%");  // one integer conversion is accepted
    EXPECT_EQ(num.GetCaption(nullptr), "1235%");
    num.SetFormatString("%s %n");  // not a number format: the default one
    EXPECT_EQ(num.GetCaption(nullptr), "1235");
    num.SetCaption("--");
    EXPECT_EQ(num.GetCaption(nullptr), "--");

    CXTPReportRecordItemDateTime dt(COleDateTime(2024, 3, 5, 9, 8, 7));
    dt.SetFormatString("%Y/%m/%d %H:%M:%S");
    EXPECT_EQ(dt.GetCaption(nullptr), "2024/03/05 09:08:07");
    CXTPReportRecordItemDateTime later(COleDateTime(2024, 3, 6, 0, 0, 0));
    EXPECT_LT(dt.Compare(nullptr, &later), 0);

    CXTPReportRecordItemText text("abc");
    text.SetFormatString("[%s]");
    EXPECT_EQ(text.GetCaption(nullptr), "[abc]");
    CXTPReportRecordItemText other("abd");
    EXPECT_LT(text.Compare(nullptr, &other), 0);
}

// Header captions: placed by the column's header alignment unless the paint
// manager is told otherwise; a sorted column's caption gives way to the sort
// mark unless told to keep the whole width.
TEST_F(Report, HeaderCaptionsFollowAlignmentAndMakeRoomForTheSortMark) {
    CreateGrid();
    CXTPReportPaintManager* pm = report.GetPaintManager();
    pm->m_clrCaptionText.SetCustomValue(RGB(0, 0, 0));
    pm->m_clrHeaderSeparator.SetCustomValue(RGB(255, 255, 255));
    CXTPReportColumn* col = report.AddColumn(new CXTPReportColumn(0, "WWWWWWWWWWWWWWWWWWWW", 200, FALSE));
    CClientDC screen(&report);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 200, 24));
    CBitmap* old = dc.SelectObject(&bmp);
    // the leftmost and rightmost columns of black caption pixels
    auto inked = [&](int width) {
        dc.FillSolidRect(0, 0, 200, 24, RGB(255, 255, 255));
        pm->DrawColumn(&dc, col, report.GetReportHeader(), CRect(0, 0, width, 24));
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < 24; ++y)
                if (COLORREF c = dc.GetPixel(x, y); GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return std::make_pair(first, last);
    };
    col->SetCaption("WW");
    col->SetHeaderAlignment(DT_CENTER);
    const int centred = inked(200).first;
    EXPECT_GT(centred, 60);
    pm->m_bColumnCaptionAlign = FALSE;
    const int leftAligned = inked(200).first;
    EXPECT_GE(leftAligned, 0);
    EXPECT_LT(leftAligned, 20) << "left when the captions do not follow the alignment";
    pm->m_bColumnCaptionAlign = TRUE;

    col->SetHeaderAlignment(DT_LEFT);
    col->SetCaption("WWWWWWWWWWWWWWWWWWWW");
    report.GetColumns()->GetSortOrder()->Add(col, TRUE);
    ASSERT_TRUE(col->IsSorted());
    const int kept = inked(80).second;
    EXPECT_GT(kept, 0);
    pm->m_bSortTriangleKeepsRoom = FALSE;
    const int whole = inked(80).second;
    EXPECT_LT(kept, whole) << "the caption stops short of the sort mark";
    dc.SelectObject(old);
}

// A picture of a grid as a person sees it (groups, sort mark, selection, check
// boxes, a link, Chinese text). Kept in the test's home; with
// SORVIK_SCREENSHOT_DIR set it is also written there as kit-report.png.
TEST_F(Report, ScreenshotOfAGrid) {
    CreateGrid(560, 330);
    report.AddColumn(new CXTPReportColumn(0, "代碼", 70, FALSE));
    report.AddColumn(new CXTPReportColumn(1, "名稱", 90));
    CXTPReportColumn* price = report.AddColumn(new CXTPReportColumn(2, "成交價", 80));
    price->SetAlignment(DT_RIGHT);
    CXTPReportColumn* chg = report.AddColumn(new CXTPReportColumn(3, "漲跌", 70));
    chg->SetAlignment(DT_RIGHT);
    CXTPReportColumn* market = report.AddColumn(new CXTPReportColumn(4, "市場", 70));
    report.AddColumn(new CXTPReportColumn(5, "委託", 80));
    struct Q {
        const char* code;
        const char* name;
        double price;
        double change;
        const char* market;
        bool checked;
    } quotes[] = {{"2330", "台積電", 1045.0, 15.0, "上市", true},  {"2317", "鴻海", 178.5, -2.5, "上市", false},
                  {"2454", "聯發科", 1260.0, 0.0, "上市", false}, {"6488", "環球晶", 452.0, 8.5, "上櫃", true},
                  {"3105", "穩懋", 96.3, -1.2, "上櫃", false},    {"8069", "元太", 238.0, 4.0, "上櫃", false}};
    for (auto& q : quotes) {
        auto* rec = new CXTPReportRecord;
        rec->AddItem(new CXTPReportRecordItemText(q.code));
        rec->AddItem(new CXTPReportRecordItemText(q.name));
        rec->AddItem(new CXTPReportRecordItemNumber(q.price, "%.2f"));
        auto* c = rec->AddItem(new CXTPReportRecordItemNumber(q.change, "%+.2f"));
        c->SetTextColor(q.change > 0 ? RGB(200, 30, 30) : (q.change < 0 ? RGB(20, 140, 60) : RGB(90, 90, 90)));
        rec->AddItem(new CXTPReportRecordItemText(q.market));
        auto* order = rec->AddItem(new CXTPReportRecordItemText("下單"));
        order->HasCheckbox(TRUE);
        order->SetChecked(q.checked);
        order->AddHyperlink(new CXTPReportHyperlink(0, 6));
        report.AddRecord(rec);
    }
    report.GetPaintManager()->SetGridStyle(TRUE, xtpReportGridSolid);
    report.ShowGroupBy(TRUE);
    report.GetColumns()->GetGroupsOrder()->Add(market);
    report.GetColumns()->GetSortOrder()->Add(price, FALSE);
    report.Populate();
    report.SetFocus();
    report.SetFocusedRow(report.GetRows()->GetAt(2));
    std::string path = Png("kit-report.png");
    QImage img = RenderPng(owner.m_hWnd, path);
    ASSERT_FALSE(img.isNull());
    // The header strip is the theme's light surface, the selected row its tint.
    CRect hdr = report.GetHeaderRectangle();
    EXPECT_EQ(QColor(img.pixel(hdr.right - 5, hdr.top + 3)), QColor(0xF3, 0xF5, 0xF7));
    if (const char* dir = std::getenv("SORVIK_SCREENSHOT_DIR")) {
        std::string out = std::string(dir) + "/kit-report.png";
        img.save(QString::fromStdString(out));
    }
}

TEST_F(Report, CellsAreEditedInPlaceAndChangesReachTheOwner) {
    CreateGrid();
    CXTPReportColumn* name = report.AddColumn(new CXTPReportColumn(0, "Name", 120));
    CXTPReportColumn* qty = report.AddColumn(new CXTPReportColumn(1, "Qty", 80));
    CXTPReportColumn* side = report.AddColumn(new CXTPReportColumn(2, "Side", 80));
    auto* rec = new CXTPReportRecord;
    auto* nameItem = static_cast<CXTPReportRecordItemText*>(rec->AddItem(new CXTPReportRecordItemText("abc")));
    auto* qtyItem = static_cast<CXTPReportRecordItemNumber*>(rec->AddItem(new CXTPReportRecordItemNumber(5)));
    auto* sideItem = static_cast<CXTPReportRecordItemText*>(rec->AddItem(new CXTPReportRecordItemText("買")));
    CXTPReportRecordItemEditOptions* opts = sideItem->GetEditOptions(side);
    opts->AddConstraint("買", 'B');
    opts->AddConstraint("賣", 'S');
    opts->AddComboButton();
    report.AddRecord(rec);
    report.Populate();
    report.FocusSubItems(TRUE);

    // Without AllowEdit nothing edits.
    CXTPReportRow* row = report.GetRows()->GetAt(0);
    XTP_REPORTRECORDITEM_ARGS args;
    args.pRow = row;
    args.pColumn = name;
    EXPECT_FALSE(report.EditItem(&args));
    report.AllowEdit(TRUE);

    // A click focuses the cell, a second click edits it.
    CPoint pt = RowPoint(report, 0, name);
    Click(report, pt);
    EXPECT_FALSE(report.IsEditMode());
    Click(report, pt);
    ASSERT_TRUE(report.IsEditMode());
    CEdit* edit = report.GetInplaceEdit();
    ASSERT_NE(edit, nullptr);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, "abc");
    edit->SetWindowText("xyz");
    win32ui::SimulateKey(edit->m_hWnd, VK_RETURN, true);
    win32ui::SimulateKey(edit->m_hWnd, VK_RETURN, false);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(report.IsEditMode());
    EXPECT_EQ(nameItem->GetValue(), "xyz");
    ASSERT_EQ(owner.Count(XTP_NM_REPORT_VALUECHANGED), 1);
    EXPECT_EQ(owner.Last(XTP_NM_REPORT_VALUECHANGED)->item.pItem, nameItem);
    EXPECT_EQ(owner.Last(XTP_NM_REPORT_VALUECHANGED)->item.pColumn, name);

    // Escape drops the text; a number cell keeps its value for a non-number.
    args.pColumn = qty;
    ASSERT_TRUE(report.EditItem(&args));
    report.GetInplaceEdit()->SetWindowText("12");
    win32ui::SimulateKey(report.GetInplaceEdit()->m_hWnd, VK_ESCAPE, true);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(qtyItem->GetValue(), 5.0);
    ASSERT_TRUE(report.EditItem(&args));
    report.GetInplaceEdit()->SetWindowText("many");
    report.EndEditItem(TRUE);
    EXPECT_EQ(qtyItem->GetValue(), 5.0);
    ASSERT_TRUE(report.EditItem(&args));
    report.GetInplaceEdit()->SetWindowText("12");
    report.EndEditItem(TRUE);
    EXPECT_EQ(qtyItem->GetValue(), 12.0);
    EXPECT_EQ(owner.Count(XTP_NM_REPORT_VALUECHANGED), 2);

    // A cell with choices is edited with a drop list.
    args.pColumn = side;
    ASSERT_TRUE(report.EditItem(&args));
    CComboBox* list = report.GetInplaceList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetCurSel(), 0);
    list->SetCurSel(1);
    report.SendMessage(WM_COMMAND, MAKEWPARAM(list->GetDlgCtrlID(), CBN_SELENDOK), reinterpret_cast<LPARAM>(list->m_hWnd));
    EXPECT_FALSE(report.IsEditMode());
    EXPECT_EQ(sideItem->GetValue(), "賣");
    EXPECT_EQ(owner.Count(XTP_NM_REPORT_VALUECHANGED), 3);

    // Items that are not editable, and check boxes, are not edited.
    qtyItem->SetEditable(FALSE);
    args.pColumn = qty;
    EXPECT_FALSE(report.EditItem(&args));
    nameItem->HasCheckbox(TRUE);
    args.pColumn = name;
    EXPECT_FALSE(report.EditItem(&args));
}

// The end of an edit takes the focus back to the grid only from the editor:
// where the focus went to another control (a click there, or the owner's
// handler of the new value), it stays and that control does not lose it again.
TEST_F(Report, EndingAnEditLeavesTheFocusWhereItWasPut) {
    CreateGrid();
    CEdit box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, CRect(0, 280, 100, 300), &owner, 501));
    CXTPReportColumn* name = report.AddColumn(new CXTPReportColumn(0, "Name", 120));
    auto* rec = new CXTPReportRecord;
    auto* nameItem = static_cast<CXTPReportRecordItemText*>(rec->AddItem(new CXTPReportRecordItemText("abc")));
    report.AddRecord(rec);
    report.Populate();
    report.AllowEdit(TRUE);
    XTP_REPORTRECORDITEM_ARGS args;
    args.pRow = report.GetRows()->GetAt(0);
    args.pColumn = name;
    auto boxKillFocus = [&] {
        return std::count(owner.commands.begin(), owner.commands.end(), std::pair<UINT, UINT>(501, EN_KILLFOCUS));
    };
    enum class End { Enter, Escape, FocusToBox, EnterHandlerFocusesBox };
    struct Case {
        const char* what;
        End end;
        const char* value;
        bool focusOnBox;
    };
    const Case cases[] = {
        {"Enter", End::Enter, "e1", false},
        {"Escape", End::Escape, "e1", false},
        {"the focus put on another control", End::FocusToBox, "e3", true},
        {"the owner's handler focuses another control", End::EnterHandlerFocusesBox, "e4", true},
    };
    for (const Case& c : cases) {
        owner.onNotify = nullptr;
        if (c.end == End::EnterHandlerFocusesBox)
            owner.onNotify = [&](NMHDR* hdr, LRESULT*) {
                if (hdr->code == XTP_NM_REPORT_VALUECHANGED) box.SetFocus();
            };
        ASSERT_TRUE(report.EditItem(&args)) << c.what;
        CEdit* edit = report.GetInplaceEdit();
        ASSERT_NE(edit, nullptr) << c.what;
        ASSERT_EQ(::GetFocus(), edit->m_hWnd) << c.what;
        edit->SetWindowText(c.end == End::Escape ? "dropped" : c.value);
        const auto killsBefore = boxKillFocus();
        if (c.end == End::FocusToBox) {
            box.SetFocus();
        } else {
            const UINT key = c.end == End::Escape ? VK_ESCAPE : VK_RETURN;
            win32ui::SimulateKey(edit->m_hWnd, key, true);
            win32ui::SimulateKey(edit->m_hWnd, key, false);
        }
        win32ui::PumpPendingMessages();
        EXPECT_FALSE(report.IsEditMode()) << c.what;
        EXPECT_EQ(nameItem->GetValue(), c.value) << c.what;
        EXPECT_EQ(::GetFocus(), c.focusOnBox ? box.m_hWnd : report.m_hWnd) << c.what;
        EXPECT_EQ(boxKillFocus(), killsBefore) << c.what << ": the box kept the focus";
        report.SetFocus();
    }
    owner.onNotify = nullptr;
}

TEST_F(Report, HeaderDragsMoveResizeAndGroupColumns) {
    CreateGrid(420, 300);
    report.GetReportHeader()->SetAutoColumnSizing(FALSE);
    report.ShowGroupBy(TRUE);
    CXTPReportColumn* a = report.AddColumn(new CXTPReportColumn(0, "A", 100));
    CXTPReportColumn* b = report.AddColumn(new CXTPReportColumn(1, "B", 100));
    CXTPReportColumn* c = report.AddColumn(new CXTPReportColumn(2, "C", 100));
    report.AddRecord(TextRecord({"1", "x", "p"}));
    report.AddRecord(TextRecord({"2", "y", "p"}));
    report.Populate();
    auto drag = [&](CPoint from, CPoint to) {
        win32ui::SimulateMouse(report.m_hWnd, WM_LBUTTONDOWN, from.x, from.y, MK_LBUTTON);
        win32ui::SimulateMouse(report.m_hWnd, WM_MOUSEMOVE, (from.x + to.x) / 2, (from.y + to.y) / 2, MK_LBUTTON);
        win32ui::SimulateMouse(report.m_hWnd, WM_MOUSEMOVE, to.x, to.y, MK_LBUTTON);
        win32ui::SimulateMouse(report.m_hWnd, WM_LBUTTONUP, to.x, to.y, 0);
        win32ui::PumpPendingMessages();
    };
    int y = report.GetHeaderRectangle().CenterPoint().y;
    // Dragging the edge of A makes it wider.
    drag(CPoint(a->GetRect().right, y), CPoint(a->GetRect().right + 40, y));
    EXPECT_EQ(a->GetWidth(), 140);
    EXPECT_EQ(b->GetRect().left, 140);
    ASSERT_EQ(owner.Count(XTP_NM_REPORT_COLUMNWIDTHCHANGED), 1);
    EXPECT_EQ(owner.Count(XTP_NM_REPORT_SORTORDERCHANGED), 0);  // a resize is no click
    // Dragging C's caption before A moves it to the front.
    drag(c->GetRect().CenterPoint(), CPoint(a->GetRect().left + 5, y));
    EXPECT_EQ(report.GetColumns()->GetAt(0), c);
    EXPECT_EQ(report.GetColumns()->GetAt(1), a);
    ASSERT_EQ(owner.Count(XTP_NM_REPORT_COLUMNORDERCHANGED), 1);
    EXPECT_EQ(owner.notes.back().code, static_cast<UINT>(XTP_NM_REPORT_COLUMNORDERCHANGED));
    // Dropping B on the group-by area groups the rows by it.
    drag(b->GetRect().CenterPoint(), report.GetGroupByRectangle().CenterPoint());
    EXPECT_TRUE(b->IsGrouped());
    EXPECT_EQ(report.GetRows()->GetCount(), 4);  // groups x and y, one row each
    EXPECT_EQ(owner.Count(XTP_NM_REPORT_GROUPORDERCHANGED), 1);
    // Dragging its box out of the area ungroups them.
    CRect box = report.GetReportHeader()->GetGroupByBoxRect(0);
    drag(box.CenterPoint(), CPoint(box.CenterPoint().x, report.GetReportRectangle().top + 40));
    EXPECT_FALSE(b->IsGrouped());
    EXPECT_EQ(report.GetRows()->GetCount(), 2);
    // A right click on the header names the column.
    CPoint hc = a->GetRect().CenterPoint();
    win32ui::SimulateMouse(report.m_hWnd, WM_RBUTTONDOWN, hc.x, hc.y, MK_RBUTTON);
    win32ui::SimulateMouse(report.m_hWnd, WM_RBUTTONUP, hc.x, hc.y, 0);
    win32ui::PumpPendingMessages();
    ASSERT_NE(owner.Last(XTP_NM_REPORT_HEADER_RCLICK), nullptr);
    EXPECT_EQ(owner.Last(XTP_NM_REPORT_HEADER_RCLICK)->item.pColumn, a);

    // A double click on a row; with single selection Control does not add rows.
    report.SetMultipleSelection(FALSE);
    CPoint r0 = RowPoint(report, 0, a), r1 = RowPoint(report, 1, a);
    win32ui::SimulateMouse(report.m_hWnd, WM_LBUTTONDOWN, r0.x, r0.y, MK_LBUTTON);
    win32ui::SimulateMouse(report.m_hWnd, WM_LBUTTONUP, r0.x, r0.y, 0);
    win32ui::SimulateMouse(report.m_hWnd, WM_LBUTTONDBLCLK, r0.x, r0.y, MK_LBUTTON);
    win32ui::SimulateMouse(report.m_hWnd, WM_LBUTTONUP, r0.x, r0.y, 0);
    win32ui::PumpPendingMessages();
    ASSERT_NE(owner.Last(NM_DBLCLK), nullptr);
    EXPECT_EQ(owner.Last(NM_DBLCLK)->item.pRow->GetIndex(), 0);
    Click(report, r1, MK_CONTROL);
    EXPECT_EQ(report.GetSelectedRows()->GetCount(), 1);
    EXPECT_EQ(report.GetSelectedRows()->GetAt(0)->GetIndex(), 1);
}

// Paging through a million virtual rows keeps only the rows on screen and a
// bounded cache of others.
TEST_F(Report, VirtualRowsKeptStayBoundedWhilePagingAMillionRows) {
    CreateGrid();
    const int n = 1000000;
    auto* record = new CXTPReportRecord;
    record->AddItem(new CXTPReportRecordItemText("價格"));
    report.AddColumn(new CXTPReportColumn(0, "Row", 120));
    report.SetVirtualMode(record, n);
    report.Populate();
    const size_t bound = CXTPReportRows::kVirtualRowCache + 100;
    size_t most = 0;
    auto page = [&](int top) {
        report.SetTopRow(top);
        report.UpdateWindow();
        ASSERT_GT(report.GetScreenRowsCount(), 0);
        EXPECT_EQ(report.GetScreenRow(0)->GetIndex(), report.GetTopRowIndex());
        most = std::max(most, report.GetRows()->GetVirtualRowsKept());
    };
    for (int top = 0; top < 20000; top += 17) page(top);           // page by page through a stretch
    for (int top = 20000; top < n; top += 4999) page(top);        // and on to the end
    page(n - 1);
    EXPECT_LE(most, bound);
    // Rows made again after they were dropped are whole.
    page(0);
    EXPECT_EQ(report.GetRows()->GetAt(0)->GetIndex(), 0);
    EXPECT_EQ(report.GetRows()->GetAt(n - 1)->GetIndex(), n - 1);
}

namespace {

bool VisibleTip(HWND* out) {
    struct Find {
        HWND found = nullptr;
    } f;
    ::EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            char cls[64] = "";
            ::GetClassName(w, cls, sizeof(cls));
            if (std::string(cls) == TOOLTIPS_CLASS && ::IsWindowVisible(w)) reinterpret_cast<Find*>(lp)->found = w;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&f));
    if (out) *out = f.found;
    return f.found != nullptr;
}

} // namespace

TEST_F(Report, CellTipShowsTheItemsTooltip) {
    CreateGrid(400, 200);
    report.GetReportHeader()->SetAutoColumnSizing(FALSE);
    CXTPReportColumn* c0 = report.AddColumn(new CXTPReportColumn(0, "代號", 100));
    CXTPReportColumn* c1 = report.AddColumn(new CXTPReportColumn(1, "成交", 100));
    CXTPReportRecord* rec = TextRecord({"2330", "612"});
    rec->GetItem(1)->SetTooltip("成交價 612 元");
    report.AddRecord(rec);
    report.AddRecord(TextRecord({"2317", "105"}));
    report.Populate();
    // A cell without a tip shows none; the one with a tip shows it.
    CPoint plain = RowPoint(report, 0, c0);
    win32ui::SimulateMouse(report.m_hWnd, WM_MOUSEMOVE, plain.x, plain.y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(VisibleTip(nullptr));
    CPoint tipped = RowPoint(report, 0, c1);
    win32ui::SimulateMouse(report.m_hWnd, WM_MOUSEMOVE, tipped.x, tipped.y, 0);
    HWND tip = nullptr;
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return VisibleTip(&tip); }, 3000));
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    ASSERT_TRUE(::SendMessage(tip, TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
    char text[80] = "";
    ti.lpszText = text;
    ::SendMessage(tip, TTM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(text, "成交價 612 元");
    // Leaving the cell for one without a tip hides it.
    win32ui::SimulateMouse(report.m_hWnd, WM_MOUSEMOVE, plain.x, plain.y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(VisibleTip(nullptr));
}
