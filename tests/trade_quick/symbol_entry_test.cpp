// The symbol a customer types into a view's symbol field, as every host of
// trade views resolves it (the trade page, the trade window's host, the trade
// book and the order basket) over the quote layer's listed symbols.
#include "trade/orderentry/datview.h"
#include "trade/orderentry/datviewwnd.h"
#include "trade/orderentry/tradebookwnd.h"
#include "trade/quick/datbucketwnd.h"

#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "qvsymbolui/qvsymbolui.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
#include "win32/files.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A host window and its host interface.
struct SymbolEntryHost {
    std::unique_ptr<CWnd> wnd;
    CDatViewInterface* face = nullptr;
};
template <class T> SymbolEntryHost MakeSymbolEntryHost() {
    auto* host = new T;
    return SymbolEntryHost{std::unique_ptr<CWnd>(host), host};
}

struct SymbolEntryHostCase {
    const char* name;
    SymbolEntryHost (*make)();
};

const SymbolEntryHostCase kSymbolEntryHosts[] = {
    {"TradePage", &MakeSymbolEntryHost<CDatView>},
    {"TradeWindowHost", &MakeSymbolEntryHost<CDatViewWnd>},
    {"TradeBook", &MakeSymbolEntryHost<CTradeBookWnd>},
    {"OrderBasket", &MakeSymbolEntryHost<CDatBucketWnd>},
};

class SymbolEntry : public ::testing::TestWithParam<SymbolEntryHostCase> {
protected:
    void SetUp() override {
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(GetQvcPathMgr().Init());
        const CString data = GetQvcPathMgr().GetUserDataDir();
        std::filesystem::create_directories(win32::NativePath(data.GetString()));
        ASSERT_TRUE(notify_.CreateEx(0, nullptr, "notify", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        stock_ = std::make_unique<CStockMgr>();
        ASSERT_TRUE(stock_->CreateNotifyWnd(&notify_));
        stock_->SetUserDataFolder(data.GetString());
        ASSERT_TRUE(stock_->Init());
        g_pStockMgr = stock_.get();
        ASSERT_TRUE(GetSymbolName(stock_.get(), "2330.TW", name_));
        ASSERT_TRUE(view_.CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, 0, 0, 300, 80, nullptr, nullptr));
        ASSERT_TRUE(field_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(4, 4, 200, 26), &view_, 1001));
        host_ = GetParam().make();
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        host_.wnd.reset();
        field_.DestroyWindow();
        view_.DestroyWindow();
        g_pStockMgr = nullptr;
        if (stock_)
            stock_->Fini();
        stock_.reset();
        notify_.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // Answers the symbol search dialog: notes its text, then picks the first
    // result or cancels.
    void AnswerSearch(bool pick) {
        win32ui::SetDialogResponder([this, pick](const win32ui::DialogEvent& e) {
            char buf[256] = {};
            ::GetDlgItemText(e.hDlg, qvsymbolui::kSearchEdit, buf, static_cast<int>(sizeof buf));
            searched_.push_back(buf);
            win32ui::ClickDlgItem(e.hDlg, pick ? IDOK : IDCANCEL);
        });
    }
    std::string Field() {
        CString text;
        field_.GetWindowText(text);
        return text.GetString();
    }

    CWnd notify_;
    std::unique_ptr<CStockMgr> stock_;
    CString name_;
    CWnd view_;
    CEdit field_;
    SymbolEntryHost host_;
    std::vector<std::string> searched_;
};

// A code typed into the field becomes the listed symbol, and the field shows
// its code and name; the field's own text is taken when none is given.
TEST_P(SymbolEntry, ACodeBecomesTheListedSymbolAndTheFieldShowsItsName) {
    AnswerSearch(false);
    const std::string shown = std::string("2330 ") + name_.GetString();
    for (const char* typed : {"2330", "2330.TW", ""}) {
        SCOPED_TRACE(typed);
        field_.SetWindowText(*typed ? "" : "2330");
        CString id, display;
        ASSERT_TRUE(host_.face->ResolveSymbolEntry(&field_, &view_, typed, id, display));
        EXPECT_EQ(std::string(id), "2330.TW");
        EXPECT_EQ(std::string(display), shown);
        EXPECT_EQ(Field(), shown);
    }
    // The code with its name, as the field shows it, is the same symbol.
    CString id, display;
    ASSERT_TRUE(host_.face->ResolveSymbolEntry(&field_, &view_, shown.c_str(), id, display));
    EXPECT_EQ(std::string(id), "2330.TW");
    EXPECT_TRUE(searched_.empty());
}

// A name opens the symbol search with it; the symbol picked there is the
// result. A cancelled search, or a field without a window, changes nothing.
TEST_P(SymbolEntry, ANameIsChosenInTheSymbolSearch) {
    AnswerSearch(true);
    field_.SetWindowText(name_);
    CString id, display;
    ASSERT_TRUE(host_.face->ResolveSymbolEntry(&field_, &view_, "", id, display));
    ASSERT_EQ(searched_.size(), 1u);
    EXPECT_EQ(searched_[0], name_.GetString());
    EXPECT_EQ(std::string(id), "2330.TW");
    EXPECT_EQ(Field(), std::string("2330 ") + name_.GetString());

    AnswerSearch(false);
    field_.SetWindowText("9999.TW");
    id = "unchanged";
    EXPECT_FALSE(host_.face->ResolveSymbolEntry(&field_, &view_, "", id, display));
    EXPECT_EQ(std::string(id), "unchanged");
    EXPECT_EQ(Field(), "9999.TW");
    CEdit noWindow;
    EXPECT_FALSE(host_.face->ResolveSymbolEntry(&noWindow, &view_, "2330", id, display));
    EXPECT_EQ(std::string(id), "unchanged");
}

INSTANTIATE_TEST_SUITE_P(Hosts, SymbolEntry, ::testing::ValuesIn(kSymbolEntryHosts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
