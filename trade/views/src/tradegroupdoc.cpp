// Reading a view group of the trade layout.
#include "trade/views/tradegroupdoc.h"

#include "common/menu/tradeconfigkeys.h"
#include "kit/xtppropexchange.h"

#include <cstdio>
#include <cstdlib>

// Turns one group section of the trade layout into a document. Load walks the group sections,
// takes the first whose ID matches, and reads its flags, its jump targets through ParseTarget and
// its views through the names built here. A null store or an unmatched ID gives null.
CString CTradeGroupDoc::ViewElementName(int index) {
    CString name;
    name.Format("%s%d", szTcViewPrefix.GetString(), index);
    return name;
}

// The trailing %c catches leftovers: "2, 1" converts two values and gives {2, 1}, while "2, 1x"
// converts three and "2" only one, so both give {-1, -1}, as does an empty text.
std::pair<int, int> CTradeGroupDoc::ParseTarget(const CString& text) {
    int group = 0, tab = 0;
    char tail = 0;
    if (std::sscanf(text.GetString(), " %d , %d %c", &group, &tab, &tail) != 2)
        return {-1, -1};
    return {group, tab};
}

std::unique_ptr<CTradeGroupDoc> CTradeGroupDoc::Load(CXTPPropExchange* pStore, DWORD id) {
    if (!pStore)
        return nullptr;
    pStore->SetLoading(TRUE);
    CXTPPropExchangeEnumeratorPtr groups(pStore->GetEnumerator(szTcGroupDoc));
    POSITION pos = groups->GetPosition(0, TRUE);
    while (pos) {
        CXTPPropExchangeSection group(groups->GetNext(pos));
        DWORD groupId = 0;
        PX_DWord(&group, szTcID, groupId, 0);
        // A group without an ID reads as 0, so asking for 0 also matches it.
        if (groupId != id)
            continue;
        auto doc = std::make_unique<CTradeGroupDoc>();
        doc->ID = groupId;
        int html = 0, pre = 0;
        PX_Int(&group, szTcHtmlMode, html, 0);
        PX_Int(&group, "PreCreate", pre, 0);
        doc->HtmlMode = html == 1;
        doc->PreCreate = pre == 1;
        PX_DWord(&group, szTcViewCount, doc->ViewCount, 0);
        PX_Int(&group, szTcInitView, doc->InitView, -1);
        // A name's position here is its index in targets, so the order must not change on its own.
        const CString* names[TargetCount] = {&szTcOrderView,   &szTcTrackView, &szTcQueryView,
                                             &szTcPreOrderView, &szTcMatchView, &szTcOrderBucket};
        for (int t = 0; t < TargetCount; ++t) {
            CString text;
            PX_String(&group, *names[t], text, "");
            doc->targets[t] = ParseTarget(text);
        }
        // A layout may name more views than it describes: each index keeps
        // its place, an absent element an empty text (no view).
        const DWORD count = doc->ViewCount > 256 ? 256 : doc->ViewCount;
        // Only the loop is capped: a layout naming 300 views leaves ViewCount at 300 but fills 256
        // captions and texts.
        for (DWORD i = 0; i < count; ++i) {
            CString name = ViewElementName(static_cast<int>(i));
            CString caption = "Unkown";
            CString xml;
            if (group->IsSectionExists(name)) {
                CXTPPropExchangeSection view(group->GetSection(name));
                PX_String(&view, szTcDescription, caption, "Unkown");
                if (auto* node = dynamic_cast<CXTPPropExchangeXMLNode*>(&view))
                    xml = node->GetXML();
            }
            doc->captions.Add(caption);
            doc->viewXml.Add(xml);
        }
        return doc;
    }
    return nullptr;
}
