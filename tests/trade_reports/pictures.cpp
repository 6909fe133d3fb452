// Renders the trade report window in its three layouts with orders and
// fills, and its overseas market, to PNG files for looking at. Usage: trade_reports_pictures <folder>
// (or $SORVIK_PICS). The rows come from records made here, as the service
// hands them out; nothing is queried.
#include "qvreport/qvreport.h"
#include "qvtradeview/qvtradeview.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "trade/reports/tradereportdlg.h"
#include "tsapi/tsfutrecords.h"
#include "tsapi/tsstockrecords.h"
#include "win32/wndtest.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fills the report windows with records made by hand and writes pictures of them to PNG files. The
// builder functions return a reference-counted list that starts with one reference for its creator
// and deletes itself, with its records, at zero; so a list has to be made with new. The main
// function hands a list to a controller's LoadList, releases its own reference, pumps the messages
// and renders. It goes through the stock layouts, the overseas and the futures market and the
// docked pane, and stops with 1 at the first window that cannot be created or rendered.
class RecordList final : public ITSResultList {
public:
    long AddRef() override { return ++refs; }
    long Release() override {
        // The count is kept in a local because the member may not be read once the object has
        // deleted itself.
        long n = --refs;
        if (n == 0)
            delete this;
        return n;
    }
    int GetCount() override { return static_cast<int>(records.size()); }
    // The index is not checked: it has to be from 0 to GetCount() - 1. The record stays the list's
    // own and is gone with it.
    const RAZRecord* GetRecord(int i) override { return records[static_cast<size_t>(i)].get(); }
    std::vector<std::unique_ptr<RAZRecord>> records;
    long refs = 1;
    virtual ~RecordList() = default;
};

// One table feeds both lists: orders take every row, fills only the rows with matched shares. The
// fields are text because the records carry text.
struct Row {
    const char* no;
    const char* symbol;
    const char* side;
    const char* tt;
    const char* price;
    const char* qty;
    const char* matched;
    const char* cancelled;
    const char* state;
    const char* msg;
    const char* clock;
};

// The rows show different stages. A0001, for example, ordered 3000 and got 1000, so 2000 are still
// working; A0003 is filled in full and A0004 was cancelled.
const Row kOrders[] = {
    {"A0001", "2330", "B", "0", "581.00", "3000", "1000", "0", "2", "部分成交", "090512"},
    {"A0002", "2317", "S", "0", "98.50", "2000", "0", "0", "1", "委託成功", "091003"},
    {"A0003", "0050", "B", "0", "152.35", "5000", "5000", "0", "3", "全部成交", "092344"},
    {"A0004", "2303", "S", "3", "44.20", "1000", "0", "1000", "4", "已刪單", "093015"},
    {"A0005", "2412", "B", "1", "120.50", "300", "0", "0", "1", "委託成功", "101522"},
    {"A0006", "1101", "B", "0", "35.05", "10000", "2000", "0", "2", "部分成交", "110301"},
};

RecordList* Orders() {
    auto* list = new RecordList;
    for (const auto& r : kOrders) {
        auto o = std::make_unique<TSOrderRecord>();
        using R = TSOrderRecord;
        o->Member(R::AID) = "9800051";
        o->Member(R::TDate) = "20261217";
        o->Member(R::TT) = r.tt;
        o->Member(R::StockID) = r.symbol;
        o->Member(R::BS) = r.side;
        o->Member(R::Price) = r.price;
        o->Member(R::Qoriginal) = r.qty;
        o->Member(R::Qmatched) = r.matched;
        o->Member(R::Qcancel) = r.cancelled;
        o->Member(R::OrderNo) = r.no;
        o->Member(R::State) = r.state;
        o->Member(R::StateMsg) = r.msg;
        o->Member(R::CreateDate) = "20261217";
        o->Member(R::CreateClock) = r.clock;
        // Rows in state 1 or 2 get "3"; the filled and the deleted one get "0", as orders that can
        // no longer be changed.
        o->Member(R::Permissions) = std::string(r.state) == "1" || std::string(r.state) == "2" ? "3" : "0";
        // The average price is set only where something was matched, and equals the order price
        // here.
        if (std::string(r.matched) != "0")
            o->Member(R::AvgPrice) = r.price;
        // The broker's answer: the odd-lot order was refused with a message.
        const bool refused = std::string(r.no) == "A0005";
        o->Member(R::Code) = refused ? "E12" : "0";
        o->Member(R::CodeMsg) = refused ? "價格超過漲跌停" : "";
        list->records.push_back(std::move(o));
    }
    return list;
}

RecordList* Fills() {
    auto* list = new RecordList;
    for (const auto& r : kOrders) {
        // Three of the six rows remain: A0001, A0003 and A0006.
        if (std::string(r.matched) == "0")
            continue;
        auto f = std::make_unique<TSMatchRecord>();
        // Fill records are written by member number. The numbers are not those of the overseas
        // fills below: the price is 11 here and 10 there.
        f->Member(1) = "9800051";
        f->Member(5) = "20261217";
        f->Member(6) = r.tt;
        f->Member(7) = r.symbol;
        f->Member(9) = r.side;
        f->Member(11) = r.price;
        f->Member(12) = r.matched;
        f->Member(14) = r.no;
        f->Member(15) = "20261217";
        f->Member(16) = r.clock;
        list->records.push_back(std::move(f));
    }
    return list;
}

// The overseas service's own records: plain records of their own size.
class OverseasRecord : public RAZRecord {
public:
    // The size is passed on to the base record. The member numbers used below have to fit it: the
    // orders use up to 34 of 38, the fills up to 28 of 34.
    explicit OverseasRecord(int members) : RAZRecord(members) {}
};

RecordList* OverseasOrders() {
    // Ordered, matched and open shares agree row by row: H000002 has 800 - 400 = 400 open, while
    // the deleted H000001 has none left.
    const struct {
        const char *no, *stock, *side, *price, *qty, *matched, *open, *perm, *time, *state, *msg;
    } rows[] = {
        {"H000005", "2318", "B", "48.10", "500", "0", "500", "8", "10:20:03", "5", "預約單"},
        {"H000004", "9988", "B", "81.35", "2000", "0", "2000", "3", "10:15:22", "2", "委託成功"},
        {"H000003", "0700", "S", "380.4", "300", "300", "0", "0", "09:48:10", "3", "全部成交"},
        {"H000002", "0005", "B", "64.75", "800", "400", "400", "3", "09:31:40", "2", "部分成交"},
        {"H000001", "1299", "B", "1025.50", "200", "0", "0", "0", "09:30:05", "4", "已刪單"},
    };
    auto* list = new RecordList;
    for (const auto& r : rows) {
        auto o = std::make_unique<OverseasRecord>(38);
        o->Member(1) = "H800051";
        o->Member(5) = "20261217";
        o->Member(6) = "HK";
        o->Member(7) = r.stock;
        o->Member(8) = r.side;
        o->Member(10) = "L";
        o->Member(11) = r.price;
        o->Member(12) = r.qty;
        o->Member(13) = r.no;
        o->Member(14) = r.matched;
        o->Member(15) = r.open;
        o->Member(16) = r.perm;
        o->Member(17) = "20261217";
        // Order times carry colons, unlike the plain six digits in the overseas fills.
        o->Member(18) = r.time;
        o->Member(19) = r.state;
        o->Member(21) = r.msg;
        o->Member(23) = "W";
        o->Member(27) = "HKD";
        list->records.push_back(std::move(o));
    }
    // An order is good till a date.
    list->records[1]->Member(34) = "20270115";
    return list;
}

// Futures and options orders: a single order, a calendar spread shown as its
// two lines, and an order that can no longer be changed.
RecordList* FutOptOrders() {
    const struct {
        const char *no, *type, *comm, *comm2, *price, *qty, *perm;
    } rows[] = {
        {"F0003", "0", "TXFF6", "", "17520", "2", "3"},
        {"F0002", "3", "TXFF6", "TXFG6", "35", "1", "3"},
        {"F0001", "0", "MXFF6", "", "17480", "4", "0"},
    };
    auto* list = new RecordList;
    for (const auto& r : rows) {
        auto o = std::make_unique<TSFutOrderRecord>();
        using R = TSFutOrderRecord;
        o->Member(R::AID) = "F001";
        o->Member(R::TDate) = "20261217";
        o->Member(R::ProductType) = r.type;
        o->Member(R::CommID) = r.comm;
        o->Member(R::CommID2) = r.comm2;
        o->Member(R::BS) = "B";
        // Set on single orders too; only the row with a second symbol has a second leg to show it.
        o->Member(R::BS2) = "S";
        o->Member(R::Price) = r.price;
        o->Member(R::Qoriginal) = r.qty;
        o->Member(R::OrderNo) = r.no;
        o->Member(R::Permissions) = r.perm;
        list->records.push_back(std::move(o));
    }
    return list;
}

RecordList* OverseasFills() {
    auto* list = new RecordList;
    const struct {
        const char *no, *stock, *side, *price, *qty, *time, *fee;
    } rows[] = {{"H000003", "0700", "S", "380.4", "300", "094810", "57.06"},
                {"H000002", "0005", "B", "64.75", "400", "093140", "25.90"}};
    for (const auto& r : rows) {
        auto f = std::make_unique<OverseasRecord>(34);
        f->Member(1) = "H800051";
        f->Member(5) = "20261217";
        f->Member(6) = "HK";
        f->Member(7) = r.stock;
        f->Member(8) = r.side;
        f->Member(10) = r.price;
        f->Member(11) = r.qty;
        f->Member(13) = r.no;
        f->Member(14) = "20261217";
        f->Member(15) = r.time;
        f->Member(17) = r.fee;
        f->Member(18) = "0.00";
        f->Member(26) = "0";
        f->Member(27) = "HKD";
        f->Member(28) = "W";
        list->records.push_back(std::move(f));
    }
    return list;
}

// The tool controls of a customer with stock and futures accounts: both
// market buttons and the indicator.
void ShowTwoMarkets(CTradeReportCore& core, CWnd& host) {
    for (int id : {int(IDC_REPORT_MARKET_STOCK), int(IDC_REPORT_MARKET_FUTOPT), int(IDC_REPORT_NOTIFY_ICON)}) {
        // This is a copy of the entry, so the changes count only once UpdateItem has written them
        // back.
        CCtrlLayoutItem item = core.GetCtrlLayout().FindItem(id);
        item.SetVisible(true);
        item.SetEnabled(true);
        core.GetCtrlLayout().UpdateItem(item);
        // A host without this control is simply passed over.
        if (CWnd* w = host.GetDlgItem(id)) {
            w->ShowWindow(SW_SHOW);
            w->EnableWindow(TRUE);
        }
    }
    core.GetLayoutStyle()->LoadPaneRatio();
    CRect rc;
    host.GetClientRect(&rc);
    core.GetLayoutStyle()->Arrange(rc);
}

} // namespace

int main(int argc, char** argv) {
    // The argument wins over the environment variable; with neither, the usage is printed and the
    // exit code is 2.
    const char* dir = argc > 1 ? argv[1] : std::getenv("SORVIK_PICS");
    if (!dir) {
        std::fprintf(stderr, "usage: trade_reports_pictures <folder>\n");
        return 2;
    }
    win32ui::EnsureTestApplication();
    // Resource loaders and edition come before the first window, whose texts are taken from them.
    sorvik::res::InstallResourceLoaders();
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    qvReportInit();
    for (int layout = 0; layout <= 2; ++layout) {
        // Settings and dialog are new in each pass, so no layout inherits from the one before. The
        // settings are declared first and outlive the dialog that gets their address.
        CTradeReportModeData mode;
        mode.SetLayout(layout);
        CTradeReportDlg dlg(&mode);
        // Layout 1 stacks the two grids and needs height; the others need width.
        const CRect rect = layout == 1 ? CRect(0, 0, 900, 560) : CRect(0, 0, 1280, 360);
        if (!dlg.Create(nullptr, rect))
            return 1;
        dlg.ShowWindow(SW_SHOW);
        CTradeReportCore& core = *dlg.GetCore();
        // The account is entered by hand, as nothing is queried; AddString alone would leave it
        // unselected.
        core.GetAccountBox().AddString("9800051 林回報");
        core.GetAccountBox().SetCurSel(0);
        RecordList* orders = Orders();
        core.GetOrdersController()->LoadList(orders);
        // Gives up the creator's reference; the pointer must not be used after this.
        orders->Release();
        core.GetOrdersController()->CheckRows(TRUE, FALSE);
        ShowTwoMarkets(core, dlg);
        RecordList* fills = Fills();
        core.GetFillsController()->LoadList(fills);
        fills->Release();
        // Drawing and layout work still in the queue has to be done before the window is rendered.
        win32ui::PumpPendingMessages();
        std::string path = std::string(dir) + "/trade-report-layout" + std::to_string(layout) + ".png";
        if (!win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), path.c_str()))
            return 1;
        std::printf("%s\n", path.c_str());
        if (layout == 0) {
            // The caption's pin let go.
            dlg.TogglePin();
            win32ui::PumpPendingMessages();
            path = std::string(dir) + "/trade-report-unpinned.png";
            if (!win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), path.c_str()))
                return 1;
            std::printf("%s\n", path.c_str());
            // The detail and the message windows of the first order.
            if (!core.GetOrdersController()->OpenOrderDetail(0) || !qvTradeViewLastWindow())
                return 1;
            win32ui::PumpPendingMessages();
            path = std::string(dir) + "/trade-report-detail.png";
            if (!win32ui::RenderWindowToPng(qvTradeViewLastWindow()->GetSafeHwnd(), path.c_str()))
                return 1;
            std::printf("%s\n", path.c_str());
            // The detail window is closed before the dialog it was opened from.
            qvTradeViewLastWindow()->DestroyWindow();
        }
        dlg.DestroyWindow();
    }
    // The overseas market side by side.
    CTradeReportModeData mode;
    mode.SetLayout(2);
    CTradeReportDlg dlg(&mode);
    if (!dlg.Create(nullptr, CRect(0, 0, 1280, 300)))
        return 1;
    dlg.ShowWindow(SW_SHOW);
    CTradeReportCore& core = *dlg.GetCore();
    // The market is switched before the lists are loaded: the controllers fetched below then
    // belong to the overseas grids and read the overseas member numbers.
    core.OnMarketButton(REPORT_MARKET_OVERSEAS);
    core.GetAccountBox().AddString("H800051 何海外");
    core.GetAccountBox().SetCurSel(0);
    RecordList* orders = OverseasOrders();
    core.GetOrdersController()->LoadList(orders);
    orders->Release();
    RecordList* fills = OverseasFills();
    core.GetFillsController()->LoadList(fills);
    fills->Release();
    win32ui::PumpPendingMessages();
    const std::string path = std::string(dir) + "/trade-report-overseas.png";
    if (!win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), path.c_str()))
        return 1;
    std::printf("%s\n", path.c_str());
    dlg.DestroyWindow();
    // The overseas orders alone, every column in view (the long-life ones too).
    {
        CTradeReportModeData wideMode;
        wideMode.SetLayout(0);
        CTradeReportDlg wide(&wideMode);
        if (!wide.Create(nullptr, CRect(0, 0, 1540, 240)))
            return 1;
        wide.ShowWindow(SW_SHOW);
        CTradeReportCore& wideCore = *wide.GetCore();
        wideCore.OnMarketButton(REPORT_MARKET_OVERSEAS);
        wideCore.GetAccountBox().AddString("H800051 何海外");
        wideCore.GetAccountBox().SetCurSel(0);
        RecordList* wideOrders = OverseasOrders();
        // Only orders are loaded, since this layout is used for the orders alone.
        wideCore.GetOrdersController()->LoadList(wideOrders);
        wideOrders->Release();
        wideCore.GetOrdersController()->CheckRows(TRUE, TRUE);
        win32ui::PumpPendingMessages();
        const std::string widePath = std::string(dir) + "/trade-report-overseas-orders.png";
        if (!win32ui::RenderWindowToPng(wide.GetSafeHwnd(), widePath.c_str()))
            return 1;
        std::printf("%s\n", widePath.c_str());
        wide.DestroyWindow();
    }
    // The futures and options market side by side, its headers in both
    // editions.
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        // Selected before the dialog is built, so its headers come from this edition; a new dialog
        // is made for the second one.
        sorvik::res::SelectEdition(edition);
        CTradeReportModeData futMode;
        futMode.SetLayout(2);
        CTradeReportDlg fut(&futMode);
        if (!fut.Create(nullptr, CRect(0, 0, 1280, 300)))
            return 1;
        fut.ShowWindow(SW_SHOW);
        fut.GetCore()->OnMarketButton(REPORT_MARKET_FUTOPT);
        fut.GetCore()->GetAccountBox().AddString("F001 林期貨");
        fut.GetCore()->GetAccountBox().SetCurSel(0);
        RecordList* futOrders = FutOptOrders();
        fut.GetCore()->GetOrdersController()->LoadList(futOrders);
        futOrders->Release();
        fut.GetCore()->GetOrdersController()->CheckRows(TRUE, TRUE);
        win32ui::PumpPendingMessages();
        // The "-cn" suffix keeps the second picture from overwriting the first.
        const std::string futPath = std::string(dir) + "/trade-report-futopt" +
                                    (edition == sorvik::res::Edition::Simplified ? "-cn" : "") + ".png";
        if (!win32ui::RenderWindowToPng(fut.GetSafeHwnd(), futPath.c_str()))
            return 1;
        std::printf("%s\n", futPath.c_str());
        fut.DestroyWindow();
    }
    // The loop ends in the simplified edition, and the next two pictures need the traditional one
    // again.
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    // The report pane, docked beside the pages (stacked) and below them (side
    // by side), with its close button; the stacked one also in the simplified
    // edition.
    for (int layout : {1, 2, 3}) {
        const bool simplified = layout == 3;
        if (simplified) {
            sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
            layout = 1;
        }
        CTradeReportModeData paneMode;
        paneMode.SetLayout(layout);
        // The pane is created inside this plain popup, which is declared earlier and therefore
        // outlives it.
        CWnd holder;
        const CRect size = layout == 1 ? CRect(0, 0, 420, 560) : CRect(0, 0, 1100, 220);
        if (!holder.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, size, nullptr, 0))
            return 1;
        CTradeReportPane pane(&paneMode);
        if (!pane.Create(&holder, size, 100))
            return 1;
        pane.ShowWindow(SW_SHOW);
        CTradeReportCore& pc = *pane.GetCore();
        pc.GetAccountBox().AddString("9800051 林回報");
        pc.GetAccountBox().SetCurSel(0);
        RecordList* o = Orders();
        pc.GetOrdersController()->LoadList(o);
        o->Release();
        // Called after the orders are loaded, with the pane as host: the buttons are looked up
        // among the pane's own controls.
        ShowTwoMarkets(pc, pane);
        RecordList* f = Fills();
        pc.GetFillsController()->LoadList(f);
        f->Release();
        win32ui::PumpPendingMessages();
        const std::string panePath =
            std::string(dir) + "/trade-report-pane" + std::to_string(layout) + (simplified ? "-cn" : "") + ".png";
        // The holder is rendered, not the pane itself, so the picture shows the pane in place
        // within its parent.
        if (!win32ui::RenderWindowToPng(holder.GetSafeHwnd(), panePath.c_str()))
            return 1;
        std::printf("%s\n", panePath.c_str());
        // The child window goes first, while its parent still exists.
        pane.DestroyWindow();
        holder.DestroyWindow();
        if (simplified)
            break;
    }
    return 0;
}
