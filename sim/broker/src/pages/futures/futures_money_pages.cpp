// The futures and options money pages: equity and its history, margin calls,
// margins per contract, deposited securities, transactions, bank accounts and
// withdrawals.
#include "futures_pages.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace sim::futures {

namespace {

std::string Cell(const std::string& text) { return "<td>" + text + "</td>"; }

// An account that the store doesn't find gives an empty name, so the page still shows the
// account's line.
std::string AccountName(BrokerCall& call, const std::string& accountId) {
    std::optional<BrokerAccount> a = call.store->FindAccount(accountId);
    return a ? a->name : std::string();
}

// A whole-text answer: the text is the Result element's only content.
BrokerAnswer TextAnswer(const std::string& text, const std::string& rows = {}) {
    BrokerAnswer answer;
    // The text is escaped as a whole, so the page's tags arrive as character data inside the
    // Result element. The rows are appended unescaped because they are already elements; escaping
    // them would turn the Data part into text.
    answer.xml = BrokerResult(BrokerXmlEscape(text) + (rows.empty() ? std::string() : "<Data>" + rows + "</Data>"));
    return answer;
}

// Only an empty text is replaced; anything else goes on unchanged, without a check that it is a
// date.
std::string DateOr(const std::string& text, const std::string& fallback) { return text.empty() ? fallback : text; }

// Shared by the day's query and the history query, which differ only in the dates they pass. Rows
// are grouped by account, and within an account keep the order in which the books return them.
std::string WithdrawRows(BrokerCall& call, FuturesBooks& books, const std::vector<std::string>& accounts,
                         const std::string& from, const std::string& to) {
    (void)call;
    std::string rows;
    for (const std::string& account : accounts)
        for (const Withdrawal& w : books.Withdrawals(account, from, to)) {
            // Decides both the status text and CanModify. The status knows two cases: whatever
            // isn't pending is shown as cancelled, so a further state would need its own text
            // here, while State carries the raw value.
            bool pending = w.state == kWithdrawPending;
            Attrs a;
            a.Add("AID", account)
                .Add("TDate", w.tradeDate)
                .Add("OID", w.oid)
                .Add("WD", "W")
                .Add("Amount", MoneyText(w.amountCents))
                .Add("Currency", w.currency)
                .Add("BankNo", w.bankNo)
                .Add("BankAccount", w.bankAccount)
                .Add("Status", pending ? "已申請" : "已取消")
                .Add("Type", w.type)
                .Add("TTime", w.ttime)
                .Add("BankName", w.bankName)
                .Add("CID", w.cid)
                .Add("Source", w.source)
                .Add("Action", w.action)
                .Add("Code", "0")
                .Add("CodeMsg", "")
                .Add("CreateTime", w.createTime)
                .Add("CanModify", YesNo(pending))
                .Add("State", w.state);
            rows += "<Row" + a.Text() + " />";
        }
    return rows;
}

// One leg of a fill, or in PageFutMergeTrans the running sum of many legs. TransLines fills it by
// position, so the order of the members up to price must match its push_back lists; value comes
// last and stays 0 there.
struct TransLine {
    std::string date, commId, commName, side, offset, orderNo;
    std::int64_t qty = 0, fee = 0, tax = 0;
    std::int64_t price = 0;  // units
    std::int64_t value = 0;  // units times contracts (merged lines)
};

// Turns fills into lines for both transaction pages. A fill with one leg gives one line, a fill
// with two legs gives two that share date, offset and order number but have their own contract,
// side, quantity and price.
std::vector<TransLine> TransLines(FuturesBooks& books, const std::vector<std::string>& accounts,
                                  const std::string& from, const std::string& to) {
    std::vector<TransLine> out;
    for (const std::string& account : accounts)
        for (const Fill& f : books.Fills(account, from, to)) {
            const Order& o = f.order;
            // The second leg gets half of the fee and tax, rounded down, and the first leg the
            // rest, so no cent is lost. A fee of 2501 cents splits into 1251 and 1250. A
            // single-leg fill has 0 here and keeps the whole amount on its only line.
            std::int64_t fee2 = f.quantity2 ? f.feeCents / 2 : 0, tax2 = f.quantity2 ? f.taxCents / 2 : 0;
            out.push_back({f.tradeDate, o.commId, o.commName, o.side, o.offset, o.orderNo, f.quantity,
                           f.feeCents - fee2, f.taxCents - tax2, f.price});
            if (f.quantity2)
                out.push_back({f.tradeDate, o.commId2, o.commName2, o.side2, o.offset, o.orderNo, f.quantity2, fee2,
                               tax2, f.price2});
        }
    return out;
}

} // namespace

// "efEquity.aspx": the account's money as a text page.
BrokerAnswer PageFutEquity(BrokerCall& call) {
    // No value means the account is refused and ends in an error; an empty list is accepted and
    // gives a page with just the heading row.
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    std::string html = "<html><body><h1>權益數</h1><table>";
    // The eleven headings must stay in the same order as the cells added in the loop, as nothing
    // else ties a figure to its name.
    html += "<tr><td>帳號</td><td>戶名</td><td>幣別</td><td>現金餘額</td><td>期貨未平倉損益</td><td>選擇權市值</td>"
            "<td>權益數</td><td>原始保證金</td><td>維持保證金</td><td>出金申請中</td><td>可用餘額</td></tr>";
    for (const std::string& account : *accounts) {
        std::optional<Money> m = books.MoneyOf(account);
        // An account without a money record is left out of the table, and the others are still
        // shown.
        if (!m)
            continue;
        html += "<tr>" + Cell(account) + Cell(AccountName(call, account)) + Cell(m->currency) +
                Cell(MoneyText(m->cashCents)) + Cell(MoneyText(m->floatingCents)) +
                Cell(MoneyText(m->optionValueCents)) + Cell(MoneyText(m->equityCents)) +
                Cell(MoneyText(m->marginCents)) + Cell(MoneyText(m->keepCents)) + Cell(MoneyText(m->pendingCents)) +
                Cell(MoneyText(m->availableCents)) + "</tr>";
    }
    html += "</table></body></html>";
    return TextAnswer(html);
}

// "efPrivilegeHtm.aspx": the trading privileges of the caller's futures
// accounts in one settlement currency (p1, three capital letters; p0 the
// date of the statement): per account, whether the broker lists futures and
// options settled in it (and how many), and the account's money in it.
BrokerAnswer PageFutPrivilege(BrokerCall& call) {
    const std::string currency = call.Param("p1");
    // Checked before the accounts, so a bad currency is reported even to a caller without a valid
    // account. "TWD" passes; "twd", "TW" and an empty p1 fail.
    bool valid = currency.size() == 3;
    for (char c : currency)
        valid = valid && c >= 'A' && c <= 'Z';
    if (!valid)
        return ErrorAnswer(Outcome::Fail("E21", "幣別錯誤"));
    // The page has no account parameter, so the empty text asks for the caller's accounts without
    // naming one.
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, "");
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    // Counted once, outside the account loop, because the contract list doesn't depend on the
    // account. Each contract settled in the currency adds to exactly one of the two counters: the
    // conditional picks the variable itself, and the addition then changes it.
    int futures = 0, options = 0;
    for (const Contract& c : books.Contracts())
        if (c.currency == currency)
            (c.IsOption() ? options : futures) += 1;
    // Without p0 the heading shows today's date.
    const std::string date = DateOr(call.Param("p0"), BrokerToday());
    std::string html = "<html><body><h1>期貨交易權限</h1><p>幣別 " + currency + "　查詢日期 " + date + "</p>";
    for (const std::string& account : *accounts) {
        html += "<table><tr><td>帳號</td><td>" + account + "</td><td>戶名</td><td>" + AccountName(call, account) +
                "</td></tr>";
        // The wording follows from the count alone: 0 contracts reads as not open, 1 or more as
        // tradable. Every account on the page therefore shows the same privileges, and only the
        // money part differs.
        html += "<tr><td>期貨</td><td>" + std::string(futures ? "可交易" : "未開放") + "</td><td>商品數</td><td>" +
                std::to_string(futures) + "</td></tr>";
        html += "<tr><td>選擇權</td><td>" + std::string(options ? "可交易" : "未開放") + "</td><td>商品數</td><td>" +
                std::to_string(options) + "</td></tr>";
        // Amounts are never converted. An account kept in another currency, or one without a money
        // record, gets the line saying that it has no balance in this one.
        std::optional<Money> m = books.MoneyOf(account);
        if (m && m->currency == currency)
            html += "<tr><td>權益數</td><td>" + MoneyText(m->equityCents) + "</td><td>可用餘額</td><td>" +
                    MoneyText(m->availableCents) + "</td></tr><tr><td>原始保證金</td><td>" +
                    MoneyText(m->marginCents) + "</td><td>維持保證金</td><td>" + MoneyText(m->keepCents) +
                    "</td></tr>";
        else
            html += "<tr><td>權益數</td><td colspan=\"3\">此幣別無帳戶餘額</td></tr>";
        html += "</table>";
    }
    html += "</body></html>";
    return TextAnswer(html);
}

// "efHisEquity.aspx": one row per day of a date range (p1 to p2); F1 cash,
// F2 futures floating gain, F3 option value, F4 equity, F5 initial margin,
// F6 maintenance margin, F7 withdrawals pending, F8 available, F9 fees,
// F10 taxes, F11 realised gain of the day.
BrokerAnswer PageFutHisEquity(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    std::string rows;
    // The range goes to the books just as the caller sent it; unlike in PageFutTrans, an empty end
    // isn't replaced by today.
    for (const std::string& account : *accounts)
        for (const EquityDay& d : books.EquityHistory(account, call.Param("p1"), call.Param("p2"))) {
            const Money& m = d.money;
            Attrs a;
            // The rows carry a date and a currency but no account number, so with several accounts
            // a client can tell them apart only by their order.
            a.Add("Date", d.date)
                .Add("Currency", m.currency)
                .Add("F1", MoneyText(m.cashCents))
                .Add("F2", MoneyText(m.floatingCents))
                .Add("F3", MoneyText(m.optionValueCents))
                .Add("F4", MoneyText(m.equityCents))
                .Add("F5", MoneyText(m.marginCents))
                .Add("F6", MoneyText(m.keepCents))
                .Add("F7", MoneyText(m.pendingCents))
                .Add("F8", MoneyText(m.availableCents))
                .Add("F9", MoneyText(m.feeTodayCents))
                .Add("F10", MoneyText(m.taxTodayCents))
                .Add("F11", MoneyText(m.realizedTodayCents));
            rows += "<Row" + a.Text() + " />";
        }
    return RowsAnswer(rows);
}

// "efMarginpress.aspx": margin calls, one row per account whose equity is
// below its maintenance margin; F1 equity, F2 initial margin, F3 maintenance
// margin, F4 equity as a percentage of the maintenance margin, F5 cash,
// F6 floating gain, F7 option value; Amount what restores the initial margin.
BrokerAnswer PageFutMarginpress(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    std::string rows;
    for (const std::string& account : *accounts) {
        std::optional<Money> m = books.MoneyOf(account);
        // The zero test does two jobs: an account that needs no maintenance margin can't be
        // called, and the ratio below never divides by zero. Equity exactly at the maintenance
        // margin isn't a call yet.
        if (!m || m->keepCents == 0 || m->equityCents >= m->keepCents)
            continue;
        char ratio[32];
        // Both figures are in cents, so the unit cancels out. Equity of 40,000 against a
        // maintenance margin of 50,000 gives "80.00", and negative equity gives a negative
        // percentage. Floating point serves only this display; the amounts stay integers.
        std::snprintf(ratio, sizeof ratio, "%.2f",
                      100.0 * static_cast<double>(m->equityCents) / static_cast<double>(m->keepCents));
        Attrs a;
        // Amount is measured from the initial margin, not from the maintenance margin that
        // triggers the call. With equity 40,000, maintenance 50,000 and initial margin 65,000, the
        // call is for 25,000 and not 10,000.
        a.Add("AID", account)
            .Add("TDate", BrokerToday())
            .Add("F1", MoneyText(m->equityCents))
            .Add("F2", MoneyText(m->marginCents))
            .Add("F3", MoneyText(m->keepCents))
            .Add("F4", ratio)
            .Add("F5", MoneyText(m->cashCents))
            .Add("F6", MoneyText(m->floatingCents))
            .Add("F7", MoneyText(m->optionValueCents))
            .Add("Amount", MoneyText(m->marginCents - m->equityCents))
            .Add("Currency", m->currency);
        rows += "<Row" + a.Text() + " />";
    }
    return RowsAnswer(rows);
}

// "efCoverCall.aspx": calls sold against deposited stock. The simulated
// broker takes no stock as cover for sold calls, so the list is always empty.
BrokerAnswer PageFutCoverCall(BrokerCall& call) {
    // The account is still checked, so that a caller naming one that isn't theirs gets the account
    // error and not an empty list.
    if (!CallAccounts(call, call.Param("p0")))
        return AccountError();
    return RowsAnswer("");
}

// "efQueryMargin.aspx": the margins per contract (p0 one contract, or all).
BrokerAnswer PageFutQueryMargin(BrokerCall& call) {
    // The margins belong to the contracts, not to an account, so this page makes no account check.
    FuturesBooks books(*call.store);
    std::string only = call.Param("p0");
    std::string rows;
    for (const Contract& c : books.Contracts()) {
        // The id must match exactly. One that no contract has gives an answer without rows, not an
        // error.
        if (!only.empty() && c.commId != only)
            continue;
        Attrs a;
        a.Add("CommID", c.commId)
            .Add("CommName", c.name)
            .Add("Deposit", MoneyText(c.marginCents))
            .Add("KeepDeposit", MoneyText(c.keepCents));
        rows += "<Row" + a.Text() + " />";
    }
    return RowsAnswer(rows);
}

// "efDeposit.aspx": securities deposited as margin.
BrokerAnswer PageFutDeposit(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    std::string rows;
    for (const std::string& account : *accounts)
        for (const Deposit& d : books.Deposits(account)) {
            // Stays in price units until the end. DepositAMT2 takes its 70% in units and only then
            // converts to cents, and multiplies by 70 before dividing by 100, so that the division
            // rounds once: 1005 units give 70350 / 100, rounded to a whole unit. Dividing first
            // would lose the odd units.
            std::int64_t value = d.refPrice * d.quantity;  // units
            Attrs a;
            a.Add("ClearDate", d.clearDate)
                .Add("BrokerID", "8120")
                .Add("IB", "")
                .Add("ForeignNo", "")
                .Add("ForeignAgent", "")
                .Add("StockID", d.stockId)
                .Add("StockName", d.stockName)
                .Add("DepositAMT1", d.quantity)
                .Add("DepositAMT2",
                     MoneyText(UnitsToCents(RoundedQuotient(value * 70, 100))))  // 70% of the value counts
                .Add("MarketValue", MoneyText(UnitsToCents(value)))
                .Add("RefPrice", PriceText(d.refPrice));
            rows += "<Row" + a.Text() + " />";
        }
    return RowsAnswer(rows);
}

// "efTrans.aspx": the transactions of a date range (p1 to p2, default today),
// both as a text page and as rows: F1 commodity, F2 its name, F3 side letters,
// F4 quantity, F5 price, F6 fee, F7 tax, F8 offset.
BrokerAnswer PageFutTrans(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    std::string today = BrokerToday();
    // Each end falls back to today on its own: p1 alone means from that date until today, and with
    // neither the range is just today. Reading the date once keeps both ends on the same day when
    // the request runs across midnight.
    std::vector<TransLine> lines =
        TransLines(books, *accounts, DateOr(call.Param("p1"), today), DateOr(call.Param("p2"), today));
    std::string html = "<html><body><h1>交易明細</h1><table>";
    std::string rows;
    for (const TransLine& t : lines) {
        // The text table and the rows are built in the same pass, so both list the same lines in
        // the same order. The table has no heading row and leaves out offset and order number,
        // which only the rows carry.
        html += "<tr>" + Cell(t.date) + Cell(t.commId) + Cell(t.commName) + Cell(t.side) + Cell(Decimal(t.qty)) +
                Cell(PriceText(t.price)) + Cell(MoneyText(t.fee)) + Cell(MoneyText(t.tax)) + "</tr>";
        Attrs a;
        a.Add("TDate", t.date)
            .Add("F1", t.commId)
            .Add("F2", t.commName)
            .Add("F3", t.side)
            .Add("F4", t.qty)
            .Add("F5", PriceText(t.price))
            .Add("F6", MoneyText(t.fee))
            .Add("F7", MoneyText(t.tax))
            .Add("F8", t.offset)
            .Add("Currency", "TWD")
            .Add("BillPrice", PriceText(t.price))
            .Add("OrderNo", t.orderNo);
        rows += "<Row" + a.Text() + " />";
    }
    html += "</table></body></html>";
    // Passing the rows makes TextAnswer add the Data element after the text; for an empty range
    // there are no rows and the element is left out too.
    return TextAnswer(html, rows);
}

// "efmergeTrans.aspx": the transactions of a date range merged per contract
// and side, as a text page.
BrokerAnswer PageFutMergeTrans(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    std::string today = BrokerToday();
    // Being ordered by key, the map also fixes the order of the output: by commodity id, then by
    // side, whatever order the fills came in. Dates, offsets and accounts aren't part of the key,
    // so lines that differ only in these are added together.
    std::map<std::string, TransLine> merged;
    for (const TransLine& t :
         TransLines(books, *accounts, DateOr(call.Param("p1"), today), DateOr(call.Param("p2"), today))) {
        // The first line of a key creates an entry whose numbers are all zero, so it needs no case
        // of its own.
        TransLine& m = merged[t.commId + "|" + t.side];
        // The exact sum of price times quantity is kept, and the average is worked out afresh from
        // it each time. Averaging the already rounded price again would let the rounding errors
        // pile up.
        m.value += t.price * t.qty;
        // This line's quantity is added by hand because m.qty is raised only further down; moving
        // that step up would count it twice. Two contracts at 100 and then one at 103 give a value
        // of 303 over 2 + 1, so 101.
        m.price = RoundedQuotient(m.value, m.qty + t.qty);
        m.commId = t.commId;
        m.commName = t.commName;
        m.side = t.side;
        m.qty += t.qty;
        m.fee += t.fee;
        m.tax += t.tax;
    }
    std::string html = "<html><body><h1>合併交易明細</h1><table>";
    for (const auto& [key, t] : merged)
        html += "<tr>" + Cell(t.commId) + Cell(t.commName) + Cell(t.side) + Cell(Decimal(t.qty)) +
                Cell(PriceText(t.price)) + Cell(MoneyText(t.fee)) + Cell(MoneyText(t.tax)) + "</tr>";
    html += "</table></body></html>";
    return TextAnswer(html);
}

// "efPayBankAccount.aspx": the bank accounts money is paid into, with the cash.
BrokerAnswer PageFutPayBankAccount(BrokerCall& call) {
    // Differs from PageFutWithdrawBankAccount in the amount: this page shows the cash balance,
    // that one what is available for withdrawal.
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    std::string rows;
    for (const std::string& account : *accounts) {
        std::optional<Bank> b = books.BankOf(account);
        std::optional<Money> m = books.MoneyOf(account);
        // A row needs both the bank details and the balance, so an account lacking either one is
        // skipped without an error.
        if (!b || !m)
            continue;
        Attrs a;
        a.Add("BankNo", b->bankNo)
            .Add("BankAccount", b->bankAccount)
            .Add("Currency", b->currency)
            .Add("BankName", b->bankName)
            .Add("Amount", MoneyText(m->cashCents));
        rows += "<Row" + a.Text() + " />";
    }
    return RowsAnswer(rows);
}

// "efWithdrawAmount.aspx": what may be withdrawn.
BrokerAnswer PageFutWithdrawAmount(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    std::string rows;
    // An account without a money record gets no row, so a client shouldn't expect one row for each
    // account.
    for (const std::string& account : *accounts)
        if (std::optional<Money> m = books.MoneyOf(account)) {
            Attrs a;
            a.Add("AID", account).Add("Amount", MoneyText(m->availableCents)).Add("Currency", m->currency);
            rows += "<Row" + a.Text() + " />";
        }
    return RowsAnswer(rows);
}

// "efWithdrawBankAccount.aspx": the bank accounts a withdrawal goes to, with
// what may be withdrawn.
BrokerAnswer PageFutWithdrawBankAccount(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    std::string rows;
    for (const std::string& account : *accounts) {
        std::optional<Bank> b = books.BankOf(account);
        std::optional<Money> m = books.MoneyOf(account);
        if (!b || !m)
            continue;
        // AID is included here but not in PageFutPayBankAccount, so the client can name the
        // account when it applies for the withdrawal.
        Attrs a;
        a.Add("BankNo", b->bankNo)
            .Add("BankAccount", b->bankAccount)
            .Add("Currency", b->currency)
            .Add("BankName", b->bankName)
            .Add("AID", account)
            .Add("Amount", MoneyText(m->availableCents));
        rows += "<Row" + a.Text() + " />";
    }
    return RowsAnswer(rows);
}

// "efQueryWithdraw.aspx": the day's withdrawal applications.
BrokerAnswer PageFutQueryWithdraw(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    // Read once and used for both ends, so the range can't span two days if midnight passes
    // between two reads.
    std::string today = BrokerToday();
    return RowsAnswer(WithdrawRows(call, books, *accounts, today, today));
}

// "efQueryHisWithdraw.aspx": the withdrawal applications of a date range.
BrokerAnswer PageFutQueryHisWithdraw(BrokerCall& call) {
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    if (!accounts)
        return AccountError();
    FuturesBooks books(*call.store);
    // The dates go through unchanged, with no default to today.
    return RowsAnswer(WithdrawRows(call, books, *accounts, call.Param("p1"), call.Param("p2")));
}

// "efWithdrawApply.aspx": applies for a withdrawal (p1 amount, p2 currency);
// the row's Msg is the application's id.
BrokerAnswer PageFutWithdrawApply(BrokerCall& call) {
    // Failures don't use the error answer of the query pages: the account error and a refused
    // application both come back as a row with Code and Msg, so the client reads one format in
    // every case.
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    Attrs a;
    if (!accounts || accounts->empty()) {
        a.Add("Code", err::kAccount).Add("Msg", err::kAccountMsg);
    } else {
        FuturesBooks books(*call.store);
        Withdrawal w;
        // Only the first account is charged, even if the caller has several and p0 names none.
        // Amount and currency go on as text, and ApplyWithdrawal decides whether they are
        // acceptable.
        Outcome o = books.ApplyWithdrawal(accounts->front(), call.Param("p1"), call.Param("p2"), call.Param("p3"),
                                          "API", &w);
        if (o.ok())
            a.Add("Code", "0").Add("Msg", w.oid);
        else
            a.Add("Code", o.code).Add("Msg", o.message);
    }
    return RowsAnswer("<Row" + a.Text() + " />");
}

// "efWithdrawCancel.aspx": cancels a withdrawal application (p1 its id).
BrokerAnswer PageFutWithdrawCancel(BrokerCall& call) {
    // Uses the same Code and Msg row as PageFutWithdrawApply, for errors too.
    std::optional<std::vector<std::string>> accounts = CallAccounts(call, call.Param("p0"));
    Attrs a;
    if (!accounts || accounts->empty()) {
        a.Add("Code", err::kAccount).Add("Msg", err::kAccountMsg);
    } else {
        FuturesBooks books(*call.store);
        Outcome o = Outcome::Fail(err::kNoWithdraw, err::kNoWithdrawMsg);
        // The application may belong to any of the listed accounts, so they are tried in turn.
        // kNoWithdraw means not this account and the search goes on; success or another error is
        // final and stops it. If the first account answers kNoWithdraw and the second cancels, the
        // answer is the second's success; if none knows the id, kNoWithdraw remains.
        for (const std::string& account : *accounts) {
            o = books.CancelWithdrawal(account, call.Param("p1"), nullptr);
            if (o.code != err::kNoWithdraw)
                break;
        }
        if (o.ok())
            a.Add("Code", "0").Add("Msg", "已取消");
        else
            a.Add("Code", o.code).Add("Msg", o.message);
    }
    return RowsAnswer("<Row" + a.Text() + " />");
}

} // namespace sim::futures
