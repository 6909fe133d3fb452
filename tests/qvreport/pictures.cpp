// Renders the report grid to PNG files for looking at: an order report with
// sorted, checked and selected rows, the cells of a multi-order grid, and a
// two-level header. Usage: qvreport_pictures <folder> (or $SORVIK_PICS).
#include "order_rows.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace orderrows;

namespace {

// A row of the multi-order grid. Its ten cells are added in the order of the item numbers in
// kEntry, in main; moving one here means changing that table too.
class COrderEntryRow : public CStockTradeRec {
public:
    COrderEntryRow(const OrderFields& f, int priceType) : CStockTradeRec(TRUE, nullptr, nullptr, nullptr) {
        auto* acts = new CActionArgs;
        acts->Add(DAT_ACTION_DELETE, DAT_IMAGE_DELETE, TRUE, 0);
        acts->Add(DAT_ACTION_SEND, 7, TRUE, 0);
        // Odd lot counts start checked and even ones unchecked, so the picture can show both
        // states.
        AddItem(new CDatRecItemCheck(f.lots % 2, ""));
        AddItem(new CDatRecItemButton(acts));
        AddItem(new CXTPReportRecordItemText(f.account.c_str()));
        AddItem(new CDatRecItemRadio(f.side == 'B' ? 0 : 1));
        AddItem(new CReportRecordItemProdID(f.symbol.c_str(), f.name.c_str()));
        // lots % 3 - 1 is -1, 0 or 1, which puts the current price half a point below, at or above
        // the reference: 4 lots give the reference itself, 5 lots give 0.5 more.
        auto* cur = new CReportRecordItemNumber(f.refCents / 100.0 + (f.lots % 3 - 1) * 0.5, 2);
        cur->SetUpDownBase(f.refCents / 100.0);
        AddItem(cur);
        AddItem(new CDatRecItemComboSpin(f.lots, 0, 4));
        AddItem(new CDatRecItemComboSpinButton(f.priceCents / 100.0, priceType, TRUE, 2));
        // 'R' is the starting value and has to match the value of one of the choices added next,
        // here ROD.
        auto* cond = new CDatRecItemComboCond('R');
        cond->AddChoice("ROD", 'R');
        cond->AddChoice("IOC", 'I');
        cond->AddChoice("FOK", 'F');
        AddItem(cond);
        auto* texts = new CActionTextArgs;
        texts->Add(new CTextArgs(6909, "設定", 1));
        AddItem(new CDatRecItemButtonText(texts, 44));
    }
};

std::string Out(const std::string& dir, const char* name) { return dir + "/" + name; }

} // namespace

// Stacks three grids in one owner window and renders that window once, so a single picture holds
// them all. Returns 0 when the picture was written, 1 when rendering failed and 2 when no folder
// was given.
int main(int argc, char** argv) {
    const char* env = std::getenv("SORVIK_PICS");
    // The argument wins over the environment. The null check matters because a std::string must
    // not be built from a null pointer.
    std::string dir = argc > 1 ? argv[1] : (env ? env : "");
    if (dir.empty()) {
        std::fprintf(stderr, "usage: qvreport_pictures <folder>\n");
        return 2;
    }
    win32ui::EnsureTestApplication();
    // The tables below name their captions by ids from kCaptionBase, so the loader that answers
    // them is installed before a header is built.
    InstallStrings();
    qvReportInit();

    // Declared before the grids, so it is destroyed after them: locals go in reverse order, and
    // the child windows must not outlive their parent's object.
    CWnd owner;
    owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 880, 820, nullptr, nullptr);

    // 1. The order report: 10,000 orders sorted by price descending, a few
    //    checked, one selected.
    CDatReportCtrl grid;
    grid.Create(&owner, 6947, CRect(0, 0, 860, 300), 32, 16, 74, WS_CHILD | WS_VISIBLE);
    CCustomReportHeader::InitHeader(&grid, ColumnTable(), kColumns);
    for (const OrderFields& f : MakeOrders(10000)) grid.AddRecord(new COrderRow(f));
    // The sort is set before Populate, which builds the rows from the records. Row indexes used
    // after it are therefore positions in the sorted list, not the order of adding.
    grid.GetCustomHeader()->SetSort(kPrice, -1);
    grid.Populate();
    // Checks rows 1, 4 and 7. Row 4 also gets the focus below, so the picture has a row that is
    // both checked and selected next to rows that are just checked.
    for (int i = 1; i < 8; i += 3) grid.CheckItem(grid.GetRows()->GetAt(i)->GetRecord(), kCheck, TRUE);
    grid.SetFocusedRow(grid.GetRows()->GetAt(4));
    grid.SetFocus();

    // 2. Cells of a multi-order grid.
    CDatReportCtrl entry;
    entry.Create(&owner, 6948, CRect(0, 310, 860, 520), 32, 16, 74, WS_CHILD | WS_VISIBLE);
    // The second value is the index of the cell in COrderEntryRow. Captions are borrowed from the
    // order report, so the current price and the order price share one caption.
    static const SorvikFieldReport kEntry[] = {
        {RUNTIME_CLASS(CDatRepColCheck), 0, 0, 32, -1, 0, 5, 1, 1, 0},
        {RUNTIME_CLASS(CDatReportCol), 1, 0, 50, -1, 0, 5, 0, 1, 0},
        {RUNTIME_CLASS(CDatReportCol), 2, kCaptionBase + 2, 100, -1, 1, 5, 0, 1, 1},
        {RUNTIME_CLASS(CDatRepColBS), 3, kCaptionBase + 4, 100, -1, 1, 5, 1, 1, 0},
        {RUNTIME_CLASS(CDatReportCol), 4, kCaptionBase + 3, 110, -1, 1, 4, 0, 1, 1},
        {RUNTIME_CLASS(CDatReportCol), 5, kCaptionBase + 5, 64, -1, 1, 6, 0, 1, 1},
        {RUNTIME_CLASS(CDatRepColVol), 6, kCaptionBase + 6, 64, -1, 1, 6, 1, 1, 0},
        {RUNTIME_CLASS(CDatRepColPrice), 7, kCaptionBase + 5, 120, -1, 1, 6, 1, 1, 0},
        {RUNTIME_CLASS(CDatRepColOT), 8, kCaptionBase + 8, 70, -1, 1, 5, 1, 1, 0},
        {RUNTIME_CLASS(CDatReportCol), 9, 0, 60, -1, 0, 5, 0, 1, 0},
    };
    CCustomReportHeader::InitHeader(&entry, kEntry, 10);
    std::vector<OrderFields> few = MakeOrders(6);
    // The third row gets price type 4 and the other five get 0, so both forms of the price cell
    // are in the picture.
    for (size_t i = 0; i < few.size(); ++i) entry.AddRecord(new COrderEntryRow(few[i], i == 2 ? 4 : 0));
    entry.Populate();

    // 3. A two-level header over holdings.
    CDatReportCtrl tree;
    tree.Create(&owner, 6949, CRect(0, 530, 860, 800), 32, 16, 74, WS_CHILD | WS_VISIBLE);
    // Fills in what the columns and header nodes of this grid have in common; item, caption and
    // alignment are what differs.
    auto field = [](int item, UINT caption, int align) {
        return SorvikFieldReport{RUNTIME_CLASS(CDatReportCol), item, caption, 90, -1, 0, align, 0, 1, 1};
    };
    // Nodes name their parent by address within the array, and the root has none.
    TreeReportHeaderField t[7] = {};
    t[0] = {field(0, 0, 5), nullptr};
    t[1] = {field(1, kCaptionBase + 3, 5), &t[0]};
    t[2] = {field(2, kCaptionBase + 8, 5), &t[0]};
    t[3] = {field(3, kCaptionBase + 6, 6), &t[2]};
    t[4] = {field(4, kCaptionBase + 7, 6), &t[2]};
    t[5] = {field(5, kCaptionBase + 5, 6), &t[2]};
    t[6] = {field(6, kCaptionBase + 9, 5), &t[0]};
    SorvikFieldReport cols[4] = {field(0, kCaptionBase + 3, 4), field(1, kCaptionBase + 6, 6),
                                 field(2, kCaptionBase + 7, 6), field(3, kCaptionBase + 5, 6)};
    // Four leaves under the root: symbol, and lots, filled, price under "status".
    TreeReportHeaderField t4[6] = {t[0], t[1], t[2], t[3], t[4], t[5]};
    // Copying the nodes copied their pointers too, and those still lead into t. Each parent is set
    // again to a node of t4: 1 and 2 hang from the root, 3 to 5 from node 2. The loop starts at 1
    // to leave the root without a parent.
    for (int i = 1; i < 6; ++i) t4[i].pParent = i <= 2 ? &t4[0] : &t4[2];
    // Node 2 is a group without a column of its own, so the leaves are nodes 1, 3, 4 and 5, in the
    // same order as the four entries of cols.
    CTreeReportHeader::InitTreeReportHeader(&tree, t4, 6, cols, 4);
    for (const OrderFields& f : MakeOrders(8)) {
        // The cells follow the item numbers in cols: symbol, lots, filled, price.
        auto* r = new CStockTradeRec;
        r->AddItem(new CReportRecordItemProdID(f.symbol.c_str(), f.name.c_str()));
        r->AddItem(new CReportRecordItemNumber(f.lots * 1000, 0, "", "", TRUE));
        r->AddItem(new CReportRecordItemNumber(f.filled * 1000, 0, "", "", TRUE));
        auto* p = new CReportRecordItemNumber(f.priceCents / 100.0, 2);
        p->SetUpDownBase(f.refCents / 100.0);
        r->AddItem(p);
        tree.AddRecord(r);
    }
    tree.Populate();

    // Messages still queued from building the grids are handled first, so that the picture shows
    // their final state.
    win32ui::PumpPendingMessages();
    bool ok = win32ui::RenderWindowToPng(owner.m_hWnd, Out(dir, "qvreport-orders.png").c_str());
    std::printf("%s\n", ok ? "written" : "failed");
    return ok ? 0 : 1;
}
