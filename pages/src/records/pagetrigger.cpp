// Page rules of task pages (warrant pages): which areas follow a symbol, a
// list change or a new sort reported by a pane of the page.
#include "pages/records/pagetrigger.h"

#include "pages/view/msgwnd.h"
#include "pages/modes/modedata.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesortsettings.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr UINT kStrNoListYet = 35091;    // the area waits for its conditions
constexpr UINT kStrNoConditions = 62902; // the list text that stands for no conditions
constexpr UINT kStrNothingFound = 62903; // nothing meets the conditions
constexpr int kQuoteListMode = 4;

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

std::vector<CString> SplitNonEmpty(const CString& text, char separator)
{
    std::vector<CString> parts;
    int start = 0;
    while (start <= text.GetLength()) {
        int end = text.Find(separator, start);
        if (end < 0)
            end = text.GetLength();
        const CString part = text.Mid(start, end - start);
        if (!part.IsEmpty())
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

bool IsKnownKey(const CString& key) { return key == "Warrant" || key == "Warrant_HK"; }

// Takes the text before the next `separator` from `rest` as a number; the
// number stays -1 when the separator is missing.
int TakeNumber(CString& rest, char separator)
{
    const int at = rest.Find(separator);
    if (at < 0)
        return -1;
    const int value = std::atoi(rest.Left(at));
    rest = rest.Mid(at + 1);
    return value;
}

} // namespace

CPageTriggerHandler::CPageTriggerHandler() = default;
CPageTriggerHandler::~CPageTriggerHandler() = default;

BOOL CPageTriggerHandler::AddPageRules(CPageRecord* page)
{
    if (!page || page->GetContent().IsEmpty())
        return FALSE;
    for (const CString& rule : SplitNonEmpty(page->GetContent(), ';')) {
        const int colon = rule.Find(':');
        if (colon < 1)
            continue;
        AddRule(rule.Left(colon), rule.Mid(colon + 1));
    }
    return TRUE;
}

BOOL CPageTriggerHandler::AddRule(const CString& key, const CString& actions)
{
    if (key.IsEmpty() || actions.IsEmpty() || !IsKnownKey(key))
        return FALSE;
    auto rule = std::make_unique<CPageTriggerRule>();
    rule->key = key;
    rule->actions = actions;
    m_rules.push_back(std::move(rule));
    return TRUE;
}

int CPageTriggerHandler::AreaOfToken(const CString& token)
{
    const int dash = token.Find('-');
    return dash < 0 ? 0 : std::atoi(token.Mid(dash + 1));
}

CPageSortText CPageTriggerHandler::ParseSortText(const CString& event)
{
    CPageSortText out;
    CString rest = event;
    rest.Replace("sort:", "");
    const int comma = rest.Find(',');
    if (comma >= 0) {
        out.list = rest.Left(comma);
        rest = rest.Mid(comma + 1);
    }
    out.screenStart = TakeNumber(rest, ',');
    out.column = TakeNumber(rest, ',');
    out.ascending = TakeNumber(rest, ';');
    rest.Replace("Idxs:", "");
    out.indexes = rest;
    return out;
}

BOOL CPageTriggerHandler::HandleEvent(CListID* list, CPageViewWnd* view, const CString& event)
{
    if (m_rules.empty())
        return FALSE;
    for (const auto& rule : m_rules) {
        const std::vector<CString> tokens = SplitNonEmpty(rule->actions, ',');
        if (tokens.empty() || !IsKnownKey(rule->key))
            continue;
        if (list && list->GetType() != 5)
            continue;
        if (event.Find("SymbolListChange") >= 0) {
            const int colon = event.Find(':');
            ApplyListChange(view, colon >= 0 ? event.Mid(colon + 1) : CString(), AreaOfToken(tokens[0]));
        } else if (event.Find("sort") >= 0) {
            ApplySort(view, list, event, AreaOfToken(tokens[0]));
        } else if (tokens.size() >= 3) {
            CString linked;
            CStaticKey::GetExtAttrField(event, 101, "V1", linked);
            PassSymbol(view, tokens[1], event);
            PassSymbol(view, tokens[2], linked);
        } else if (tokens.size() == 2) {
            PassSymbol(view, tokens[1], event);
        }
    }
    return TRUE;
}

void CPageTriggerHandler::ApplyListChange(CPageViewWnd* view, const CString& listText, int area)
{
    CPaneFrame* frame = view ? view->GetFrame(area) : nullptr;
    if (!frame)
        return;
    auto* overlay = dynamic_cast<CMsgWnd*>(frame->GetMessageWnd());
    const CString none = LoadText(kStrNoConditions);
    const bool cover = listText.IsEmpty() || listText == none;
    if (cover) {
        if (overlay) {
            overlay->SetOwner(frame);
            overlay->SetText(LoadText(listText.IsEmpty() ? kStrNoListYet : kStrNothingFound));
            overlay->Show(TRUE);
            overlay->Invalidate();
        }
        frame->SetMessageShown(TRUE);
        frame->ShowPanes(TRUE);
        return;
    }
    if (overlay) {
        overlay->SetText(CString());
        overlay->Show(FALSE);
    }
    frame->SetMessageShown(FALSE);
    frame->ShowPanes(FALSE);
    CListID list;
    list.SetData(5, listText, 1);
    for (int k = 0; k < frame->GetPaneCount(); ++k) {
        CPaneWnd* pane = frame->GetPaneWnd(k);
        if (pane && pane->IsReady()) {
            pane->SendMessage(kMsgPageSymbolList, reinterpret_cast<WPARAM>(&list), 0);
            continue;
        }
        CPaneRecord* record = frame->GetPaneRecordAt(k);
        CModeData* data = record ? record->GetCurrentModeData() : nullptr;
        if (data && data->HasListID()) {
            CListID copy(5, listText);
            data->SetListID(copy);
        }
    }
}

void CPageTriggerHandler::ApplySort(CPageViewWnd* view, CListID* list, const CString& event, int area)
{
    CPaneFrame* frame = view ? view->GetFrame(area) : nullptr;
    if (!frame || event.Find("sort:") < 0)
        return;
    const CPageSortText sort = ParseSortText(event);
    CUIntArray indexes;
    for (const CString& part : SplitNonEmpty(sort.indexes, ','))
        indexes.Add(static_cast<UINT>(std::atoi(part)));
    for (int k = 0; k < frame->GetPaneCount(); ++k) {
        CPaneWnd* pane = frame->GetPaneWnd(k);
        if (pane && pane->IsReady()) {
            pane->SendMessage(kMsgPageSymbolList, reinterpret_cast<WPARAM>(list),
                              reinterpret_cast<LPARAM>(event.GetString()));
            continue;
        }
        CPaneRecord* record = frame->GetPaneRecordAt(k);
        auto* quotes = record ? dynamic_cast<IPageSortSettings*>(record->GetModeData(kQuoteListMode)) : nullptr;
        if (!quotes || indexes.IsEmpty())
            continue;
        quotes->ApplyPageSort(sort.list, indexes, sort.screenStart, sort.column, sort.ascending);
    }
}

void CPageTriggerHandler::PassSymbol(CPageViewWnd* view, const CString& token, const CString& symbol)
{
    if (token.IsEmpty())
        return;
    CPaneFrame* frame = view ? view->GetFrame(AreaOfToken(token)) : nullptr;
    if (frame)
        frame->PassSymbol(symbol, TRUE, nullptr, -1);
}
