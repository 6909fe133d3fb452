// Dialog templates: the XML format, style expressions, and the registry of
// templates (registered ones, then the program's built-in loader).
#include "dlg/style_names.h"
#include "win32/dlg.h"

#include <QXmlStreamReader>

#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>

namespace {

// The table is filled once, on first use, and never freed, so it stays valid even while other
// static objects are being destroyed.
const std::unordered_map<std::string, DWORD>& StyleNames() {
    static const auto* m = [] {
        auto* t = new std::unordered_map<std::string, DWORD>;
// Each listed constant is entered under its own spelling, so the entry for WS_CHILD has the key
// "WS_CHILD" and that constant's value.
#define SORVIK_STYLE_ENTRY(n) (*t)[#n] = static_cast<DWORD>(n);
        SORVIK_DLG_STYLE_NAMES(SORVIK_STYLE_ENTRY)
#undef SORVIK_STYLE_ENTRY
        return t;
    }();
    return *m;
}

std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\n' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\n' || s[b - 1] == '\r')) --b;
    return std::string(s.substr(a, b - a));
}

// Base 0 accepts decimal, hex and octal: "0x10" is 16 and "010" is 8. The whole string must be
// used up, so "12px" fails. Empty text is refused first, because strtoll would leave end at the
// terminator and it would pass as 0.
bool ParseNumber(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 0);
    return end && *end == 0;
}

// Style expression with removals ("NOT WS_VISIBLE"): what to add, what to remove.
bool ParseStyleExpr(std::string_view text, DWORD& add, DWORD& remove) {
    add = remove = 0;
    size_t start = 0;
    // The last part moves start to size + 1, which ends the loop. For "A|B" start runs through 0,
    // 2 and 4. Empty parts are skipped, so an empty expression succeeds with no bits.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        std::string part = Trim(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        start = bar == std::string_view::npos ? text.size() + 1 : bar + 1;
        if (part.empty()) continue;
        bool neg = false;
        // "WS_CHILD|NOT WS_VISIBLE" puts WS_CHILD in add and WS_VISIBLE in remove. The prefix must
        // be in capitals and followed by a space.
        if (part.rfind("NOT ", 0) == 0) {
            neg = true;
            part = Trim(part.substr(4));
        }
        DWORD v = 0;
        long long n = 0;
        if (ParseNumber(part, n)) {
            v = static_cast<DWORD>(n);
        } else {
            auto it = StyleNames().find(part);
            // One unknown name fails the whole expression, so a misspelt style is reported and not
            // dropped.
            if (it == StyleNames().end()) return false;
            v = it->second;
        }
        (neg ? remove : add) |= v;
    }
    return true;
}

// Known names are tried before numbers; on failure out is left alone.
bool ParseId(const std::string& s, int& out) {
    static const std::map<std::string, int> names = {
        {"IDOK", IDOK},       {"IDCANCEL", IDCANCEL}, {"IDABORT", IDABORT}, {"IDRETRY", IDRETRY},
        {"IDIGNORE", IDIGNORE}, {"IDYES", IDYES},     {"IDNO", IDNO},       {"IDHELP", IDHELP},
        {"IDCLOSE", IDCLOSE}, {"IDC_STATIC", -1},
    };
    auto it = names.find(s);
    if (it != names.end()) {
        out = it->second;
        return true;
    }
    long long n = 0;
    if (!ParseNumber(s, n)) return false;
    out = static_cast<int>(n);
    return true;
}

// m guards both maps and the loader. The maps hold the XML text, not parsed templates, so a lookup
// parses it afresh.
struct Registry {
    std::mutex m;
    std::map<UINT, std::string> byId;
    std::map<std::string, std::string> byName;
    DialogTemplateLoader loader = nullptr;
};

// Made on first use and never deleted, so templates can be registered from static initializers in
// any order.
Registry& Reg() {
    static auto* r = new Registry;
    return *r;
}

} // namespace

bool AfxParseStyle(std::string_view text, DWORD& out) {
    DWORD add = 0, remove = 0;
    if (!ParseStyleExpr(text, add, remove)) return false;
    // Removal wins wherever it stands: "NOT WS_VISIBLE|WS_VISIBLE" ends without WS_VISIBLE.
    out = add & ~remove;
    return true;
}

bool AfxParseDialogTemplate(std::string_view xml, DlgTemplateEx& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // out is reset first and filled while reading, so after a failure it may hold part of a
    // template and must not be used.
    out = DlgTemplateEx{};
    QXmlStreamReader r(QByteArray(xml.data(), static_cast<qsizetype>(xml.size())));
    bool inDialog = false;
    auto attr = [&](const char* name) { return r.attributes().value(QLatin1String(name)).toString().toStdString(); };
    auto has = [&](const char* name) { return r.attributes().hasAttribute(QLatin1String(name)); };
    auto num = [&](const char* name, int& v) -> bool {
        // A missing attribute succeeds and leaves the default in v; only one that is present but
        // not a number fails.
        if (!has(name)) return true;
        long long n = 0;
        if (!ParseNumber(Trim(attr(name)), n)) return false;
        v = static_cast<int>(n);
        return true;
    };
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        std::string tag = r.name().toString().toStdString();
        if (tag == "dialog") {
            // inDialog is never cleared, so a text can hold just one dialog, even if a second one
            // is not nested.
            if (inDialog) return fail("nested <dialog>");
            inDialog = true;
            int id = 0;
            if (!num("id", id) || id < 0) return fail("bad dialog id");
            out.id = static_cast<UINT>(id);
            out.name = attr("name");
            // The registry looks templates up by id or name, so one with neither could not be
            // found.
            if (out.id == 0 && out.name.empty()) return fail("a dialog needs an id or a name");
            out.caption = attr("caption");
            out.font = attr("font");
            if (!num("size", out.pointSize) || out.pointSize <= 0) return fail("bad font size");
            if (!num("x", out.x) || !num("y", out.y) || !num("width", out.cx) || !num("height", out.cy))
                return fail("bad dialog position or size");
            if (out.cx <= 0 || out.cy <= 0) return fail("the dialog needs a width and a height");
            DWORD add = 0, remove = 0;
            // A given style replaces the default set entirely, so an empty attribute means no
            // style bits.
            std::string style = has("style") ? attr("style") : "WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME";
            if (!ParseStyleExpr(style, add, remove)) return fail("unknown style in \"" + style + "\"");
            out.style = add & ~remove;
            if (has("exstyle")) {
                if (!ParseStyleExpr(attr("exstyle"), add, remove)) return fail("unknown extended style");
                out.exStyle = add & ~remove;
            }
        } else if (tag == "control") {
            if (!inDialog) return fail("<control> outside <dialog>");
            DlgItemTemplateEx it;
            it.className = attr("class");
            if (it.className.empty()) return fail("a control needs a class");
            std::string id = Trim(attr("id"));
            // A control without an id gets that of IDC_STATIC, -1.
            if (id.empty()) id = "IDC_STATIC";
            if (!ParseId(id, it.id)) return fail("bad control id \"" + id + "\"");
            it.text = attr("text");
            if (!num("x", it.x) || !num("y", it.y) || !num("width", it.cx) || !num("height", it.cy))
                return fail("bad control position or size (id " + id + ")");
            DWORD add = 0, remove = 0;
            std::string style = attr("style");
            if (!ParseStyleExpr(style, add, remove)) return fail("unknown style in \"" + style + "\" (id " + id + ")");
            // Controls are visible children unless the expression removes those bits, so "NOT
            // WS_VISIBLE" makes a hidden control.
            it.style = ((add | WS_CHILD | WS_VISIBLE) & ~remove);
            if (has("exstyle")) {
                if (!ParseStyleExpr(attr("exstyle"), add, remove)) return fail("unknown extended style (id " + id + ")");
                it.exStyle = add & ~remove;
            }
            out.items.push_back(std::move(it));
        } else if (inDialog) {
            return fail("unknown element <" + tag + ">");
        }
    }
    // A syntax error also ends the loop, so it is checked here, after elements before it were
    // accepted.
    if (r.hasError()) return fail("XML: " + r.errorString().toStdString());
    if (!inDialog) return fail("no <dialog> element");
    return true;
}

bool AfxRegisterDialogTemplate(std::string_view xml, std::string* error) {
    DlgTemplateEx t;
    // Parsing comes first and outside the lock, so a text that does not parse never enters the
    // registry. A later template with the same id or name replaces the earlier one.
    if (!AfxParseDialogTemplate(xml, t, error)) return false;
    Registry& g = Reg();
    std::lock_guard lk(g.m);
    if (t.id) g.byId[t.id] = std::string(xml);
    if (!t.name.empty()) g.byName[t.name] = std::string(xml);
    return true;
}

void AfxSetDialogTemplateLoader(DialogTemplateLoader loader) {
    Registry& g = Reg();
    std::lock_guard lk(g.m);
    g.loader = loader;
}

namespace {

// Looks in the registry first and asks the loader only when nothing is registered, so a registered
// template overrides a built-in one.
bool Find(UINT id, const char* name, DlgTemplateEx& out) {
    std::string xml;
    DialogTemplateLoader loader;
    {
        Registry& g = Reg();
        std::lock_guard lk(g.m);
        if (name) {
            auto it = g.byName.find(name);
            if (it != g.byName.end()) xml = it->second;
        } else {
            auto it = g.byId.find(id);
            if (it != g.byId.end()) xml = it->second;
        }
        // The loader pointer is copied under the lock but called after its release, so a loader
        // that registers templates itself does not deadlock.
        loader = g.loader;
    }
    if (xml.empty() && loader) {
        const char* data = nullptr;
        size_t size = 0;
        // The loader's bytes are copied into xml, so they need to last no longer than this step.
        if (loader(id, name, &data, &size) && data) xml.assign(data, size);
    }
    if (xml.empty()) return false;
    std::string error;
    // A template that does not parse is logged and then counts as not found.
    if (!AfxParseDialogTemplate(xml, out, &error)) {
        std::fprintf(stderr, "dialog template %u%s%s: %s\n", id, name ? " " : "", name ? name : "", error.c_str());
        return false;
    }
    return true;
}

} // namespace

bool AfxFindDialogTemplate(UINT id, DlgTemplateEx& out) { return Find(id, nullptr, out); }

// A name made with MAKEINTRESOURCE is looked up by number, so MAKEINTRESOURCE(101) finds the same
// template as id 101; a real string searches byName.
bool AfxFindDialogTemplate(LPCSTR name, DlgTemplateEx& out) {
    if (!name) return false;
    if (IS_INTRESOURCE(name)) return Find(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)), nullptr, out);
    return Find(0, name, out);
}
