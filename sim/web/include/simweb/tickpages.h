#pragma once
// The information pages of a symbol that tick panes show in their
// sub-chart area, one per page kind:
//
//   /SORVIKWeb/tick/tickpage.aspx?kind=<k>&type=<t>&sub=<s>&symbol=<id>
//
//    3 company data      4 balance sheet     5 dividends        7 institutional
//    8 margin           10 main brokers     11 basic data      12 directors
//   13 ratios           14 income           18 warrants        19 indicators
//   20 broker branches  21 stock futures    39 announcements   40 stock options
//   41 revenue          45 industry         46 buy/sell branches
#include <string>

namespace simweb {

// What the company pages (kinds 3 and 11) show of a known company.
struct CompanyText {
    const char* name;
    const char* fullName;
    const char* industry;
    const char* chair;
    const char* founded;
    const char* capital;
    const char* listed;
    const char* address;
    const char* business;
    std::string epsTotal;   // the last four quarters' earnings per share, summed
};

// The page of a kind for a symbol ("2330.TW"); empty for a kind the site
// has no page of, or for kinds 3 and 11 without a company.
std::string TickPageBody(int kind, const std::string& symbol, const CompanyText* company);

} // namespace simweb
