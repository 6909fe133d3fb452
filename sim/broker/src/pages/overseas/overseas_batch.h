#pragma once
// The cross-market batch pages (eXMultiOrder.aspx, eXMultiCancelOrder.aspx).
// The request carries one field p0 holding
//   <Result><Data id='group' mk='S|F|HK'><Row aid='account' p0='..' p1='..' />
//   ... <CA0>..</CA0> ... </Data> ... </Result>
// and the answer one Data element per group (same id and mark) with one Row
// per order in the same order: ErrCode and ErrMsg for a refused order,
// otherwise the order's number, date, id and, for "S" and "F", its state.
// Taiwan stock and futures orders go into the broker's own books, overseas
// orders into the overseas books. A group of another mark is answered empty.
#include "overseas_page.h"
#include "overseas_xml.h"

namespace sim::overseas {

// Calls `onRow(kind, texts)` for every Row of every group and builds the
// answer; texts[0] is the account (aid), texts[1..] the values p0, p1, ....
// E90 when p0 is not a batch document.
template <class OnRow>
BrokerAnswer AnswerBatch(BrokerCall& call, OnRow onRow);

// "0", "30", "50", "80", "97", "98" or "95" for a state of the broker's books.
std::string BookState(const BrokerOrder& order);
// The state text of such a state.
std::string BookStateText(const std::string& state);

} // namespace sim::overseas

namespace sim::overseas {

template <class OnRow>
BrokerAnswer AnswerBatch(BrokerCall& call, OnRow onRow) {
    XmlElement root;
    if (!ParseXmlDocument(call.Param("p0"), root) || root.name != "Result")
        return ErrorAnswer(err::kBatch, err::kBatchMsg);
    std::string out;
    for (const XmlElement& data : root.children) {
        if (data.name != "Data")
            continue;
        std::string mark = data.Attr("mk");
        for (char& c : mark)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        int kind = mark == "S" ? 1 : mark == "F" ? 2 : mark == "HK" ? 3 : 0;
        std::string rows;
        if (kind)
            for (const XmlElement& row : data.children) {
                if (row.name != "Row")
                    continue;
                std::vector<std::string> texts{row.Attr("aid")};
                for (size_t i = 0; row.Has("p" + std::to_string(i)); ++i)
                    texts.push_back(row.Attr("p" + std::to_string(i)));
                rows += onRow(kind, texts);
            }
        std::string head = "<Data";
        AppendAttrs(head, {{"id", data.Attr("id")}, {"mk", data.Attr("mk")}});
        out += head + ">" + rows + "</Data>";
    }
    return Answer(out);
}

} // namespace sim::overseas
