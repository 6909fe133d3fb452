#include "quotepane_fixture.h"

#include "qvtitle/qvtitle.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/timeutil.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>

namespace panetest {

namespace {

// Listed stocks of the simulated exchange, in group order, each once.
std::vector<std::string> ListedStocks(size_t wanted) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    void* groups = nullptr;
    int groupCount = 0;
    if (!VDFindSymbolGroup(1, "", nullptr, &groups, &groupCount)) return out;
    for (int g = 0; g < groupCount && out.size() < wanted; ++g) {
        const char* group = static_cast<const char*>(groups) + 72 * g;
        char id[18] = {};
        std::memcpy(id, group + 2, 17);
        void* recs = nullptr;
        int n = 0;
        if (!VDGetGroupSymbol(id, "", &recs, &n, 1)) continue;
        const auto* infos = static_cast<const SymbolInfo*>(recs);
        for (int i = 0; i < n && out.size() < wanted; ++i) {
            char sid[21] = {};
            std::memcpy(sid, infos[i].id, 20);
            std::string s(sid);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            if (!s.empty() && seen.insert(s).second) out.push_back(s);
        }
        VDFree(recs);
    }
    VDFree(groups);
    return out;
}

} // namespace

// The user's lists, written before the stock manager reads them.
void QuotePaneFixture::BeforeStockMgr() {
    ids = ListedStocks(kLongListSize);
    ASSERT_EQ(ids.size(), static_cast<size_t>(kLongListSize)) << "the simulated exchange lists enough stocks";
    std::string q300, q301;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i < 300) q300 += (i ? "," : "") + ids[i];
        q301 += (i ? "," : "") + ids[i];
    }
    ids.resize(kListSize);
    std::string all, sub = ":Chips,";
    for (size_t i = 0; i < ids.size(); ++i) all += (i ? "," : "") + ids[i];
    for (size_t i = 0; i < 30; ++i) sub += ids[i] + (i == 14 ? ",:Others," : i + 1 < 30 ? "," : "");
    std::ofstream(home.path() / "SymbolList.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SymbolList Version=\"1\" Default=\"1\">"
        << "<List Type=\"1\" ID=\"Q200\" Name=\"Two hundred\">" << all << "</List>"
        << "<List Type=\"1\" ID=\"QSUB\" Name=\"Headed\">" << sub << "</List>"
        << "<List Type=\"1\" ID=\"Q300\" Name=\"Three hundred\">" << q300 << "</List>"
        << "<List Type=\"1\" ID=\"Q301\" Name=\"Three hundred and one\">" << q301 << "</List>"
        << "</SymbolList>";
}

void QuotePaneFixture::SetUp() {
    ASSERT_NO_FATAL_FAILURE(PaneHostFixture::SetUp());
    RODIvuviRer* titles = mgr->GetTitleMgr();
    ASSERT_NE(titles, nullptr);
    ASSERT_TRUE(titles->AddNewTitle("UQ", "Quote list", 5, kFieldList));
}

void QuotePaneFixture::TearDownPane() {
    DropPaneFrame();
    pane = nullptr;
}

void QuotePaneFixture::TearDown() {
    PaneHostFixture::TearDown();
    pane = nullptr;
}

CQuotePaneWnd* QuotePaneFixture::MakePane(const char* listId, int rows, int columns, int rowsPerGrid,
                                          bool showSubTitle, int width) {
    auto* data = new CQuoteModeData;
    data->SetInit(1);
    // A page's user list carries its symbols (the settings register them).
    CListID list(LISTTYPE_USER, listId);
    list.SetNameAndList(mgr->GetSymbolListMgr());
    data->SetListID(list);
    data->SetTitleListID("UQ");
    data->SetRow(rows);
    data->SetColumn(columns);
    data->SetShowSubTitle(showSubTitle ? 1 : 0);
    data->SetFontSize(14);
    data->Normalize();
    CPaneWnd* made = MakePaneFrame(4, data, CRect(0, 0, width, 600));
    if (!frame) return nullptr;
    pane = dynamic_cast<CQuotePaneWnd*>(made);
    if (!pane) {
        ADD_FAILURE() << "no quote-list pane in the frame";
        return nullptr;
    }
    if (!pane->IsReady()) pane->InitialUpdate();
    pane->SetSubscribed(TRUE);
    // The height that gives each grid `rowsPerGrid` rows: the first of the
    // even heights from 100 up at which the pane shows that many. The heights
    // tried are laid out with the pane's subscription ended, so that each does
    // not ask for its rows' quotes and rebuild the rows (the pane is subscribed
    // again at the height found).
    int height = 600;
    if (rowsPerGrid > 0 && pane->GetGrid(0)) {
        pane->SetSubscribed(FALSE);
        // A taller pane shows no fewer rows, so the least height showing at
        // least that many is found by halving; the last few heights are then
        // stepped through upwards, as the pane is laid out when it grows.
        const auto shortOfRows = [&](int h) {
            pane->MoveWindow(0, 0, width, h, FALSE);
            return pane->GetRowsPerScreen() < rowsPerGrid * pane->GetGridCount();
        };
        int lo = 100, hi = 4000;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 4 * 2;
            if (shortOfRows(mid)) lo = mid + 2;
            else hi = mid;
        }
        for (height = std::max(100, lo - 4); height < 4000; height += 2) {
            pane->MoveWindow(0, 0, width, height, FALSE);
            if (pane->GetRowsPerScreen() == rowsPerGrid * pane->GetGridCount()) break;
        }
        pane->SetSubscribed(TRUE);
    }
    frame->MoveWindow(0, 0, width, height, FALSE);
    pane->MoveWindow(0, 0, width, height, TRUE);
    pane->ShowWindow(SW_SHOW);
    pane->SendMessage(WM_SIZE, 0, MAKELPARAM(width, height));
    return pane;
}

void QuotePaneFixture::SendSessionEvent(int subKind, const char* text) {
    std::vector<char> event(512, 0);
    const int32_t kind = subKind;
    std::memcpy(event.data() + 72, &kind, sizeof(kind));
    std::strncpy(event.data() + 76, text, 400);
    if (pane) pane->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(event.data()));
}

} // namespace panetest
