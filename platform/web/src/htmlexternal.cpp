// The page host interface: default operations, the slot table and the call
// of one slot with the arguments a script sent.
#include "web/htmlexternal.h"
#include "slots.h"

#include <cstring>

namespace {
// Carries a script's call of a numbered host slot to the matching CHtmlExternal method and packs
// the outcome. FindSlot turns a name into an index, CallSlot makes the call with the decoded
// arguments, and kSlots tells it which argument brings a value back. The default bodies do no work
// beyond raising this flag through NotAvailable, which is how CallSlot learns that a slot was left
// at its default. The position in kSlots, the case number in CallSlot and the number given to
// NotAvailable agree for every slot, 0 to 58, and have to be changed together.
thread_local bool t_notAvailable = false;
}

// The slot number is ignored; it only shows the reader which slot a default body belongs to. The
// flag is per thread, so a call on one thread cannot mark the answer of a call on another.
void CHtmlExternal::NotAvailable(int) { t_notAvailable = true; }

// clang-format off
void CHtmlExternal::SetPageInfo(CString&, CString&) { NotAvailable(0); }
void CHtmlExternal::SetPageContext(CString&, CString&, CString&) { NotAvailable(1); }
void CHtmlExternal::QuerySymbol(CString&, CString&, CString&, CString&) { NotAvailable(2); }
void CHtmlExternal::OpenSymbol(CString&, CString&) { NotAvailable(3); }
void CHtmlExternal::OpenSymbolChart(CString&, CString&) { NotAvailable(4); }
void CHtmlExternal::AddSymbolsToGroup(CString&, CString&) { NotAvailable(5); }
void CHtmlExternal::ShowSymbolInput(CString&) { NotAvailable(6); }
void CHtmlExternal::SetSharedValues(CString&, CString&, CString&) { NotAvailable(7); }
void CHtmlExternal::GetSharedValue(int, CString&) { NotAvailable(8); }
void CHtmlExternal::SetNeighbourSymbols(CString&, CString&) { NotAvailable(9); }
void CHtmlExternal::GetBrowserSize(CString&) { NotAvailable(10); }
void CHtmlExternal::OnProgress(int, int) { NotAvailable(11); }
void CHtmlExternal::OnDocumentComplete(CString&) { NotAvailable(12); }
// The default leaves the BOOL untouched, so the answer carries back the number the script sent,
// together with notAvailable.
void CHtmlExternal::OnBeforeNavigate(CString&, int, CString&, CString&, CString&, BOOL*) { NotAvailable(13); }
void CHtmlExternal::IsActiveView(int*) { NotAvailable(14); }
void CHtmlExternal::ShowSymbolMenu(CString&) { NotAvailable(15); }
void CHtmlExternal::SetNamedValue(CString&, CString&) { NotAvailable(16); }
void CHtmlExternal::GetNamedValue(CString&, CString&) { NotAvailable(17); }
void CHtmlExternal::OnWriteLog(CString&) { NotAvailable(18); }
void CHtmlExternal::GetHtmlData(CString&, CString&, CString&, CString&) { NotAvailable(19); }
void CHtmlExternal::AddHtmlData(CString&, CString&, CString&) { NotAvailable(20); }
void CHtmlExternal::RemoveHtmlData(CString&, CString&, CString&) { NotAvailable(21); }
void CHtmlExternal::ClearHtmlData(CString&, CString&, CString&) { NotAvailable(22); }
void CHtmlExternal::GetEnvValue(CString&, CString&, CString&, CString&) { NotAvailable(23); }
// Slots with a result return 0 here, the same value CallSlot reports for slots without one;
// notAvailable is what tells a default from a real 0.
int CHtmlExternal::SetStyleMode(CString&, CString&) { NotAvailable(24); return 0; }
void CHtmlExternal::OpenUrl(CString&) { NotAvailable(25); }
void CHtmlExternal::OpenSymbolDefault(CString&) { NotAvailable(26); }
void CHtmlExternal::SetParamsFromPage(CString&, CString&, CString&) { NotAvailable(27); }
void CHtmlExternal::GetParamsForPage(CString&, CString&, CString&, CString&) { NotAvailable(28); }
void CHtmlExternal::RegistryValueExists(CString&, int*) { NotAvailable(29); }
void CHtmlExternal::DownloadToTemp(CString&, CString&, CString&, int*) { NotAvailable(30); }
void CHtmlExternal::RefreshLayout() { NotAvailable(31); }
int CHtmlExternal::SubscribeQuotes(CString&) { NotAvailable(32); return 0; }
int CHtmlExternal::AddTick(CString&, CString&) { NotAvailable(33); return 0; }
void CHtmlExternal::ReleaseQuotes() { NotAvailable(34); }
void CHtmlExternal::RemoveTick(CString&, CString&) { NotAvailable(35); }
int CHtmlExternal::ReadQuote(CString&, CString&, CString&) { NotAvailable(36); return 0; }
int CHtmlExternal::ReadTick(CString&, CString&, CString&, CString&) { NotAvailable(37); return 0; }
void CHtmlExternal::OpenTypedUrl(CString&) { NotAvailable(38); }
void CHtmlExternal::SetDetailParamsFromPage(CString&, CString&, CString&) { NotAvailable(39); }
void CHtmlExternal::GetDetailParamsForPage(CString&, CString&, CString&, CString&) { NotAvailable(40); }
void CHtmlExternal::GetSymbolGroups(CString&, CString&) { NotAvailable(41); }
void CHtmlExternal::GetAccountHoldings(CString&, CString&) { NotAvailable(42); }
void CHtmlExternal::ShowSymbolList(CString&) { NotAvailable(43); }
// The reserved slots hold their numbers: taking one out would shift the index of each later row in
// kSlots away from its case in CallSlot.
void CHtmlExternal::Reserved44(CString&) { NotAvailable(44); }
void CHtmlExternal::Reserved45(CString&, CString&) { NotAvailable(45); }
void CHtmlExternal::Reserved46(CString&, CString&) { NotAvailable(46); }
// Both texts come by value, unlike in the other slots, so a change made to them in the method does
// not reach the caller's strings.
void CHtmlExternal::SelectMenu(CString, CString) { NotAvailable(47); }
void CHtmlExternal::SetMenuContent(CString&) { NotAvailable(48); }
void CHtmlExternal::SetMenuSubstitutions(CString&) { NotAvailable(49); }
void CHtmlExternal::SetMenuSecondContent(CString&) { NotAvailable(50); }
void CHtmlExternal::GetSymbolDisplayName(CString&, CString&) { NotAvailable(51); }
void CHtmlExternal::SetPageKeyMap(CString&) { NotAvailable(52); }
int CHtmlExternal::ReadSymbolQuoteJSON(CString&) { NotAvailable(53); return 0; }
int CHtmlExternal::AddTickJSON(CString&) { NotAvailable(54); return 0; }
void CHtmlExternal::ReleaseSymbolQuoteJSON() { NotAvailable(55); }
void CHtmlExternal::Reserved56(CString&, CString&) { NotAvailable(56); }
int CHtmlExternal::ReadQuoteJSON(CString&, CString&) { NotAvailable(57); return 0; }
int CHtmlExternal::ReadTickJSON(CString&, CString&) { NotAvailable(58); return 0; }
// clang-format on

namespace web_detail {

// One row per slot: name, argument kinds, and whether the method returns a number. Each letter
// stands for one argument: 't' is a text in, 'i' a number in, 'o' a text out, 'n' a number that
// goes in and comes back. "titttn" of OnBeforeNavigate is thus a text, a number, three texts and a
// number to be changed. No row has more than one 'o' or 'n', because SlotAnswer has room for a
// single outgoing value. Too many rows do not compile, but too few do, leaving zeroed rows at the
// end.
const SlotInfo kSlots[CHtmlExternal::kSlotCount] = {
    {"SetPageInfo", "tt", false},
    {"SetPageContext", "ttt", false},
    {"QuerySymbol", "ttto", false},
    {"OpenSymbol", "tt", false},
    {"OpenSymbolChart", "tt", false},
    {"AddSymbolsToGroup", "tt", false},
    {"ShowSymbolInput", "t", false},
    {"SetSharedValues", "ttt", false},
    {"GetSharedValue", "io", false},
    {"SetNeighbourSymbols", "tt", false},
    {"GetBrowserSize", "o", false},
    {"OnProgress", "ii", false},
    {"OnDocumentComplete", "t", false},
    {"OnBeforeNavigate", "titttn", false},
    {"IsActiveView", "n", false},
    {"ShowSymbolMenu", "t", false},
    {"SetNamedValue", "tt", false},
    {"GetNamedValue", "to", false},
    {"OnWriteLog", "t", false},
    {"GetHtmlData", "ttto", false},
    {"AddHtmlData", "ttt", false},
    {"RemoveHtmlData", "ttt", false},
    {"ClearHtmlData", "ttt", false},
    {"GetEnvValue", "ttto", false},
    {"SetStyleMode", "tt", true},
    {"OpenUrl", "t", false},
    {"OpenSymbolDefault", "t", false},
    {"SetParamsFromPage", "ttt", false},
    {"GetParamsForPage", "ttto", false},
    {"RegistryValueExists", "tn", false},
    {"DownloadToTemp", "tttn", false},
    {"RefreshLayout", "", false},
    {"SubscribeQuotes", "t", true},
    {"AddTick", "tt", true},
    {"ReleaseQuotes", "", false},
    {"RemoveTick", "tt", false},
    {"ReadQuote", "tto", true},
    {"ReadTick", "ttto", true},
    {"OpenTypedUrl", "t", false},
    {"SetDetailParamsFromPage", "ttt", false},
    {"GetDetailParamsForPage", "ttto", false},
    {"GetSymbolGroups", "to", false},
    {"GetAccountHoldings", "to", false},
    {"ShowSymbolList", "t", false},
    {"Reserved44", "t", false},
    {"Reserved45", "tt", false},
    {"Reserved46", "tt", false},
    {"SelectMenu", "tt", false},
    {"SetMenuContent", "t", false},
    {"SetMenuSubstitutions", "t", false},
    {"SetMenuSecondContent", "t", false},
    {"GetSymbolDisplayName", "to", false},
    {"SetPageKeyMap", "t", false},
    {"ReadSymbolQuoteJSON", "t", true},
    {"AddTickJSON", "t", true},
    {"ReleaseSymbolQuoteJSON", "", false},
    {"Reserved56", "tt", false},
    {"ReadQuoteJSON", "to", true},
    {"ReadTickJSON", "to", true},
};

// Compares the exact name, case included. An unknown name gives -1, which must be caught before
// the index is used, since CallSlot reads kSlots[slot] without a range check.
int FindSlot(const std::string& name) {
    for (int i = 0; i < CHtmlExternal::kSlotCount; ++i)
        if (name == kSlots[i].name) return i;
    return -1;
}

// Needs a slot from 0 to kSlotCount - 1 and at least as many arguments as the slot's kinds string
// has letters; the cases index both vectors without checking. The arguments in `a` are only read:
// whatever the method changes comes back in the SlotAnswer.
SlotAnswer CallSlot(CHtmlExternal& h, int slot, std::vector<SlotArg>& a) {
    // Texts in, texts and numbers out: CStrings over the decoded arguments.
    std::vector<CString> s(a.size());
    // Numbers get a string too, so that one index fits both vectors: GetSharedValue ("io") takes
    // a[0].number and s[1]. The strings are copies, which the methods may change through their
    // CString references.
    for (size_t i = 0; i < a.size(); ++i) s[i] = a[i].text.c_str();
    // Shared by the slots with an 'n' argument; each of them loads it with the script's number
    // before the call.
    int n = 0;
    BOOL cancel = FALSE;
    int r = 0;
    // A default method called outside CallSlot may have left the flag up; without this reset the
    // next answer would wrongly say notAvailable.
    t_notAvailable = false;
    switch (slot) {
    case 0: h.SetPageInfo(s[0], s[1]); break;
    case 1: h.SetPageContext(s[0], s[1], s[2]); break;
    case 2: h.QuerySymbol(s[0], s[1], s[2], s[3]); break;
    case 3: h.OpenSymbol(s[0], s[1]); break;
    case 4: h.OpenSymbolChart(s[0], s[1]); break;
    case 5: h.AddSymbolsToGroup(s[0], s[1]); break;
    case 6: h.ShowSymbolInput(s[0]); break;
    case 7: h.SetSharedValues(s[0], s[1], s[2]); break;
    case 8: h.GetSharedValue(a[0].number, s[1]); break;
    case 9: h.SetNeighbourSymbols(s[0], s[1]); break;
    case 10: h.GetBrowserSize(s[0]); break;
    case 11: h.OnProgress(a[0].number, a[1].number); break;
    case 12: h.OnDocumentComplete(s[0]); break;
    // The method wants a BOOL, so the number goes through `cancel` and back into n. If the script
    // sends 0 and the method sets TRUE, the answer's outNumber is 1.
    case 13: cancel = a[5].number; h.OnBeforeNavigate(s[0], a[1].number, s[2], s[3], s[4], &cancel); n = cancel; break;
    // Starting from the script's number means that a method which writes nothing gives that number
    // back.
    case 14: n = a[0].number; h.IsActiveView(&n); break;
    case 15: h.ShowSymbolMenu(s[0]); break;
    case 16: h.SetNamedValue(s[0], s[1]); break;
    case 17: h.GetNamedValue(s[0], s[1]); break;
    case 18: h.OnWriteLog(s[0]); break;
    case 19: h.GetHtmlData(s[0], s[1], s[2], s[3]); break;
    case 20: h.AddHtmlData(s[0], s[1], s[2]); break;
    case 21: h.RemoveHtmlData(s[0], s[1], s[2]); break;
    case 22: h.ClearHtmlData(s[0], s[1], s[2]); break;
    case 23: h.GetEnvValue(s[0], s[1], s[2], s[3]); break;
    case 24: r = h.SetStyleMode(s[0], s[1]); break;
    case 25: h.OpenUrl(s[0]); break;
    case 26: h.OpenSymbolDefault(s[0]); break;
    case 27: h.SetParamsFromPage(s[0], s[1], s[2]); break;
    case 28: h.GetParamsForPage(s[0], s[1], s[2], s[3]); break;
    case 29: n = a[1].number; h.RegistryValueExists(s[0], &n); break;
    case 30: n = a[3].number; h.DownloadToTemp(s[0], s[1], s[2], &n); break;
    case 31: h.RefreshLayout(); break;
    case 32: r = h.SubscribeQuotes(s[0]); break;
    case 33: r = h.AddTick(s[0], s[1]); break;
    case 34: h.ReleaseQuotes(); break;
    case 35: h.RemoveTick(s[0], s[1]); break;
    case 36: r = h.ReadQuote(s[0], s[1], s[2]); break;
    case 37: r = h.ReadTick(s[0], s[1], s[2], s[3]); break;
    case 38: h.OpenTypedUrl(s[0]); break;
    case 39: h.SetDetailParamsFromPage(s[0], s[1], s[2]); break;
    case 40: h.GetDetailParamsForPage(s[0], s[1], s[2], s[3]); break;
    case 41: h.GetSymbolGroups(s[0], s[1]); break;
    case 42: h.GetAccountHoldings(s[0], s[1]); break;
    case 43: h.ShowSymbolList(s[0]); break;
    case 44: h.Reserved44(s[0]); break;
    case 45: h.Reserved45(s[0], s[1]); break;
    case 46: h.Reserved46(s[0], s[1]); break;
    case 47: h.SelectMenu(s[0], s[1]); break;
    case 48: h.SetMenuContent(s[0]); break;
    case 49: h.SetMenuSubstitutions(s[0]); break;
    case 50: h.SetMenuSecondContent(s[0]); break;
    case 51: h.GetSymbolDisplayName(s[0], s[1]); break;
    case 52: h.SetPageKeyMap(s[0]); break;
    case 53: r = h.ReadSymbolQuoteJSON(s[0]); break;
    case 54: r = h.AddTickJSON(s[0]); break;
    case 55: h.ReleaseSymbolQuoteJSON(); break;
    case 56: h.Reserved56(s[0], s[1]); break;
    case 57: r = h.ReadQuoteJSON(s[0], s[1]); break;
    case 58: r = h.ReadTickJSON(s[0], s[1]); break;
    default: break;
    }
    SlotAnswer ans;
    ans.result = r;
    ans.notAvailable = t_notAvailable;
    // Lowered again for the sake of nesting: when a method runs another CallSlot on this thread,
    // the inner call's flag must not show up in the outer answer.
    t_notAvailable = false;
    const char* shape = kSlots[slot].args;
    // Walks the kinds string, whose positions are the argument positions. An empty string, as for
    // RefreshLayout, ends the loop at once and leaves the answer without an outgoing value.
    for (size_t i = 0; shape[i]; ++i) {
        if (shape[i] == 'o') {
            ans.hasOut = true;
            ans.outIsText = true;
            // For "ttto" this is s[3], the string the method was given by reference and may have
            // filled.
            ans.outText = static_cast<LPCSTR>(s[i]);
        } else if (shape[i] == 'n') {
            ans.hasOut = true;
            ans.outNumber = n;
        }
    }
    return ans;
}

} // namespace web_detail
