// Fixed pages: page keys, the pages of a key, their contents from the quotes
// of their member symbols, and the announcement of their changes.
#include "qvstock/stockkey.h"

#include "fixpage.h"
#include "qvstock/source.h"
#include "win32/encoding.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

struct CStockKey::FixPages {
    struct Page {
        bool added = false;
        bool announced = false;          // a notification is out since the last read
        uint64_t readStamp = 0;          // content stamp at the last read (0: never read)
        std::vector<std::shared_ptr<qv::SymbolData>> members;   // held while added
    };
    std::vector<Page> pages;
    std::string buffer;                  // the bytes of the last read
    std::vector<ExtendedAttr> records;   // the last ReadExtendAttr
};

// The announcement of page changes to the keys that added them.
struct FixPageAccess {
    static void Announce(std::string_view symbol);
};

namespace {

// Keys with added pages, for the announcements of their changes.
std::vector<CStockKey*>& Registry() {
    static std::vector<CStockKey*> keys;
    return keys;
}

void Register(CStockKey* key) {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), key) == r.end()) r.push_back(key);
}

void Unregister(CStockKey* key) {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), key), r.end());
}

const qv::FixPageDef* PageOf(int index) {
    qv::IQuoteSource* source = qv::GetQuoteSource();
    if (!source) return nullptr;
    const auto& all = source->FixPages();
    return index >= 0 && index < static_cast<int>(all.size()) ? &all[static_cast<size_t>(index)] : nullptr;
}

// The page of a symbol (case-insensitive); -1 for an unknown one.
int FindPage(std::string_view symbol) {
    qv::IQuoteSource* source = qv::GetQuoteSource();
    if (!source) return -1;
    const auto& all = source->FixPages();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].symbol.size() == symbol.size() &&
            strncasecmp(all[i].symbol.data(), symbol.data(), symbol.size()) == 0)
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> InfoPagesOf(const qv::SymbolData* d) {
    qv::IQuoteSource* source = qv::GetQuoteSource();
    if (!d || !source) return {};
    return source->InfoPages(d->Static());
}

} // namespace

// ---- set-up --------------------------------------------------------------------------------

BOOL CStockKey::SetupFixPage(const char* pageSymbol, const char* versionKey) {
    Reset();
    m_appId = versionKey ? versionKey : "";
    if (!pageSymbol || !*pageSymbol) {
        m_lastError = "no page symbol";
        return FALSE;
    }
    std::string_view sym(pageSymbol);
    while (!sym.empty() && sym.front() == ' ') sym.remove_prefix(1);
    while (!sym.empty() && sym.back() == ' ') sym.remove_suffix(1);
    int index = FindPage(sym);
    const qv::FixPageDef* page = PageOf(index);
    if (!page) {
        m_lastError.Format("unknown page \"%s\"", pageSymbol);
        return FALSE;
    }
    qv::SymbolStatic st;
    st.id = page->symbol;
    st.code = page->symbol.substr(0, page->symbol.find('.'));
    st.name = page->title;
    st.decimals = 0;
    m_data = std::make_shared<qv::SymbolData>(std::move(st));
    qv::NoteSetup();
    m_owned = true;
    m_subscribed = false;
    m_fixPage = index;
    m_lastError.Empty();
    return TRUE;
}

void CStockKey::DropFixPages() {
    if (m_fix) {
        for (auto& p : m_fix->pages) {
            if (!p.added) continue;
            if (qv::IQuoteSource* source = qv::GetQuoteSource())
                for (auto& m : p.members) source->Release(m.get());
            p.members.clear();
            p.added = false;
        }
    }
    Unregister(this);
    m_fix.reset();
    m_fixPage = -1;
}

// ---- records and attributes ------------------------------------------------------------------

BOOL CStockKey::ReadExtendAttr(const ExtendedAttr** records, int* count) {
    if (records) *records = nullptr;
    if (count) *count = 0;
    if (!m_data || !records || !count) return FALSE;
    if (!m_fix) m_fix = std::make_shared<FixPages>();
    auto& out = m_fix->records;
    out.clear();
    auto add = [&](int type, const std::string& text) {
        ExtendedAttr r{};
        r.type = static_cast<int16_t>(type);
        win32::CopyUtf8Field(r.text, sizeof r.text, text);
        out.push_back(r);
    };
    if (const qv::FixPageDef* page = PageOf(m_fixPage)) {
        char text[128];
        std::snprintf(text, sizeof text, "Type=\"%d\" V1=\"0\" V2=\"%d\" V3=\"%d\" V4=\"%d\"", page->text ? 1 : 0,
                      page->text ? -1 : page->infoType, page->text ? page->columns : 0, page->text ? page->rows : 0);
        add(201, text);
    } else {
        for (const auto& [group, text] : m_data->extAttrs) add(group, text);
    }
    *records = out.data();
    *count = static_cast<int>(out.size());
    return TRUE;
}

int CStockKey::GetFixPageAttrCount() const {
    if (!m_data) return 0;
    if (m_fixPage >= 0) return 1;
    return static_cast<int>(InfoPagesOf(m_data.get()).size());
}

BOOL CStockKey::GetFixPageAttr(int page, FixPageAttr* attr) const {
    if (!attr || page < 0 || page >= GetFixPageAttrCount()) return FALSE;
    if (const qv::FixPageDef* p = PageOf(m_fixPage)) {
        if (p->text) *attr = FixPageAttr{1, p->rows * p->columns, 1, p->columns};
        else *attr = FixPageAttr{0, p->rows, p->columns + 2, p->columns};
        return TRUE;
    }
    std::vector<std::string> pages = InfoPagesOf(m_data.get());
    int n = static_cast<int>(pages[static_cast<size_t>(page)].size());
    *attr = FixPageAttr{1, n, 1, n};
    return TRUE;
}

// ---- contents --------------------------------------------------------------------------------

namespace {

// The member stores of a page: the held ones while it is added, else fetched for the read.
struct Members {
    std::vector<std::shared_ptr<qv::SymbolData>> stores;
    bool borrowed = false;
    ~Members() {
        if (!borrowed) return;
        if (qv::IQuoteSource* source = qv::GetQuoteSource())
            for (auto& s : stores) source->Release(s.get());
    }
};

void Acquire(const qv::FixPageDef& page, std::vector<std::shared_ptr<qv::SymbolData>>& out) {
    qv::IQuoteSource* source = qv::GetQuoteSource();
    if (!source) return;
    for (const std::string& id : page.members)
        if (auto d = source->Acquire(id)) out.push_back(std::move(d));
}

uint64_t StampOf(const std::vector<std::shared_ptr<qv::SymbolData>>& stores) {
    uint64_t stamp = 1;
    for (const auto& s : stores) stamp += s->QuoteSeq();
    return stamp;
}

} // namespace

int CStockKey::ReadFixPageField(int page, int first, int count, const char** out) {
    if (out) *out = nullptr;
    FixPageAttr attr;
    if (!GetFixPageAttr(page, &attr) || first < 0 || first >= attr.count || count <= 0) return 0;
    if (!m_fix) m_fix = std::make_shared<FixPages>();
    if (m_fix->pages.size() <= static_cast<size_t>(page)) m_fix->pages.resize(static_cast<size_t>(page) + 1);
    FixPages::Page& state = m_fix->pages[static_cast<size_t>(page)];
    std::string whole;
    uint64_t stamp = 1;
    if (const qv::FixPageDef* p = PageOf(m_fixPage)) {
        Members members;
        if (state.added) {
            members.stores = state.members;
        } else {
            Acquire(*p, members.stores);
            members.borrowed = true;
        }
        std::vector<const qv::SymbolData*> stores;
        for (const auto& s : members.stores) stores.push_back(s.get());
        stamp = StampOf(members.stores);
        std::vector<qv::FixPageLine> lines;
        if (qv::IQuoteSource* source = qv::GetQuoteSource()) lines = source->RenderFixPage(m_fixPage, stores);
        whole.reserve(static_cast<size_t>(attr.count) * static_cast<size_t>(attr.size));
        for (const qv::FixPageLine& line : lines) {
            std::string unit = line.text.substr(0, static_cast<size_t>(attr.columns));
            if (attr.type == 1) {
                unit.resize(static_cast<size_t>(attr.columns), ' ');
            } else {
                unit.resize(static_cast<size_t>(attr.size) - 2, '\0');
                int16_t mark = static_cast<int16_t>(line.mark);
                unit.append(reinterpret_cast<const char*>(&mark), 2);
            }
            whole += unit;
        }
    } else {
        whole = InfoPagesOf(m_data.get())[static_cast<size_t>(page)];
    }
    whole.resize(static_cast<size_t>(attr.count) * static_cast<size_t>(attr.size), attr.type == 1 ? ' ' : '\0');
    int last = std::min(attr.count, first + count);
    m_fix->buffer.assign(whole, static_cast<size_t>(first) * static_cast<size_t>(attr.size),
                         static_cast<size_t>(last - first) * static_cast<size_t>(attr.size));
    state.readStamp = stamp;
    state.announced = false;
    if (out) *out = m_fix->buffer.data();
    return static_cast<int>(m_fix->buffer.size());
}

BOOL CStockKey::IsFixPageUpdated(int page) const {
    if (page < 0 || page >= GetFixPageAttrCount()) return FALSE;
    const FixPages::Page* state =
        m_fix && static_cast<size_t>(page) < m_fix->pages.size() ? &m_fix->pages[static_cast<size_t>(page)] : nullptr;
    if (!state || state->readStamp == 0) return TRUE;
    const qv::FixPageDef* p = PageOf(m_fixPage);
    if (!p) return FALSE;   // the information lines of a symbol do not change
    if (state->added) return StampOf(state->members) != state->readStamp;
    Members members;
    Acquire(*p, members.stores);
    members.borrowed = true;
    return StampOf(members.stores) != state->readStamp;
}

// ---- subscriptions and announcements ---------------------------------------------------------------

BOOL CStockKey::AddFixPage(int page, int flag) {
    (void)flag;
    if (page < 0 || page >= GetFixPageAttrCount()) return FALSE;
    if (!m_fix) m_fix = std::make_shared<FixPages>();
    if (m_fix->pages.size() <= static_cast<size_t>(page)) m_fix->pages.resize(static_cast<size_t>(page) + 1);
    FixPages::Page& state = m_fix->pages[static_cast<size_t>(page)];
    if (state.added) return TRUE;
    if (const qv::FixPageDef* p = PageOf(m_fixPage)) {
        if (!qv::GetQuoteSource()) return FALSE;
        Acquire(*p, state.members);
    }
    state.added = true;
    Register(this);
    return TRUE;
}

BOOL CStockKey::RemoveFixPage(int page) {
    if (!m_fix || page < 0 || static_cast<size_t>(page) >= m_fix->pages.size()) return FALSE;
    FixPages::Page& state = m_fix->pages[static_cast<size_t>(page)];
    if (!state.added) return FALSE;
    if (qv::IQuoteSource* source = qv::GetQuoteSource())
        for (auto& m : state.members) source->Release(m.get());
    state.members.clear();
    state.added = false;
    state.announced = false;
    if (std::none_of(m_fix->pages.begin(), m_fix->pages.end(), [](const FixPages::Page& p) { return p.added; }))
        Unregister(this);
    return TRUE;
}

void qv::detail::AnnounceFixPages(std::string_view symbol) { FixPageAccess::Announce(symbol); }

void FixPageAccess::Announce(std::string_view symbol) {
    qv::IQuoteSource* source = qv::GetQuoteSource();
    if (!source || symbol.empty()) return;
    for (CStockKey* key : Registry()) {
        CStockKey::FixPages* pages = key->m_fix.get();
        const qv::SymbolData* data = key->m_data.get();
        if (!pages || !data) continue;
        for (size_t i = 0; i < pages->pages.size(); ++i) {
            CStockKey::FixPages::Page& p = pages->pages[i];
            if (!p.added || p.announced) continue;
            bool member = std::any_of(p.members.begin(), p.members.end(), [&](const auto& m) {
                return m->Id().size() == symbol.size() && strncasecmp(m->Id().c_str(), symbol.data(), symbol.size()) == 0;
            });
            if (!member || StampOf(p.members) == p.readStamp) continue;
            p.announced = true;
            source->QueueSymbolNotify(VDS_FIX_PAGE, *data, static_cast<int>(i), 0);
        }
    }
}
