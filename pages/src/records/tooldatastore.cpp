// CToolDataStore: drawn figures to text and back.
#include "pages/records/tooldatastore.h"

#include "zirevu/qvcutil.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Parts between separators, empty parts kept, an empty rest after the last
// separator dropped.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            if (start < text.size()) parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return parts;
}

std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A value too long for the short buffer (a price far out of range written
// with "%f") is written whole, never cut, so the fields after it stay apart.
std::string Fmt(const char* format, ...) {
    char buf[128];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    if (needed < 0) {
        va_end(again);
        return {};
    }
    if (static_cast<size_t>(needed) < sizeof buf) {
        va_end(again);
        return buf;
    }
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, again);
    va_end(again);
    out.resize(static_cast<size_t>(needed));
    return out;
}

// Where the key's section begins ("[" of "[key]") and where its records
// begin; npos when the text has no such section. The key is matched as a
// whole section name, so a key that is part of another key's name or of a
// record never takes that text for its own.
size_t FindSection(const std::string& whole, const std::string& key, size_t* records) {
    const std::string head = "[" + key + "]";
    const size_t at = whole.find(head);
    if (at != std::string::npos && records) *records = at + head.size();
    return at;
}

// A stored value truncated to an integer; one out of the integer range (a
// damaged or hand-edited text) stops at the range's end, not a number is 0.
int TruncatedInt(const std::string& text) {
    const double v = std::atof(text.c_str());
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

CString CToolDataStore::FormatToolRecord(const ToolDrawObject& obj) {
    std::string r = Fmt("%d:", obj.kind);
    r += obj.key.GetString();
    r += Fmt(":%d:%d:", obj.frequency, obj.allSymbols ? 1 : 0);
    for (size_t i = 0; i < obj.anchors.size(); ++i) {
        const ToolAnchor& a = obj.anchors[i];
        if (i) r += ';';
        r += Fmt("%d#%d#%f#%d", a.date, a.timeKey, a.value, a.barIndex);
    }
    r += Fmt(":%d:", obj.area);
    if (obj.kind == 19) {
        r += Fmt("%d?%d?%ld?", obj.text.styleFlags, obj.text.alignment, static_cast<long>(obj.text.colour));
        r += CQvcUtil::Base64Enc(obj.text.text).GetString();
        r += Fmt("?%d", obj.text.size);
    } else {
        r += Fmt("%d#%d#%d#%d", obj.pen.style, obj.pen.width, static_cast<int>(obj.pen.fill),
                 static_cast<int>(obj.pen.line));
    }
    return CString(r.c_str());
}

CString CToolDataStore::FormatTools(const ToolDrawObjectList& list) {
    CString out;
    for (const ToolDrawObject& obj : list) {
        CString rec = FormatToolRecord(obj);
        if (rec.IsEmpty()) continue;
        if (!out.IsEmpty()) out += "|";
        out += rec;
    }
    return out;
}

CString CToolDataStore::MergeToolSection(const char* key, const CString& whole, const CString& section) {
    const std::string k = key ? key : "";
    const std::string text = whole.GetString();
    std::string fresh;
    if (!section.IsEmpty()) fresh = "[" + k + "]" + section.GetString();
    if (text.empty()) return CString(fresh.c_str());
    size_t records = 0;
    const size_t at = FindSection(text, k, &records);
    if (at == std::string::npos) return CString((text + fresh).c_str());
    size_t end = text.find('[', records);
    if (end == std::string::npos) end = text.size();
    return CString((text.substr(0, at) + fresh + text.substr(end)).c_str());
}

BOOL CToolDataStore::ParseToolSection(const char* key, const CString& whole, ToolDrawObjectList* out) {
    const std::string text = whole.GetString();
    size_t records = 0;
    if (!out || FindSection(text, key ? key : "", &records) == std::string::npos) return FALSE;
    size_t end = text.find('[', records);
    if (end == std::string::npos) end = text.size();
    for (const std::string& part : Split(text.substr(records, end - records), '|')) {
        ToolDrawObject obj;
        ParseToolRecord(CString(part.c_str()), &obj);
        out->push_back(obj);
    }
    return TRUE;
}

void CToolDataStore::ParseToolRecord(const CString& record, ToolDrawObject* obj) {
    if (!obj) return;
    const std::vector<std::string> parts = Split(record.GetString(), ':');
    for (size_t i = 0; i < parts.size() && i < 7; ++i) {
        const std::string& p = parts[i];
        switch (i) {
        case 0: obj->kind = std::atoi(p.c_str()); break;
        case 1: obj->key = p.c_str(); break;
        case 2: obj->frequency = std::atoi(p.c_str()); break;
        case 3: obj->allSymbols = std::atoi(p.c_str()) != 0; break;
        case 4: {
            const std::vector<std::string> anchors = Split(p, ';');
            for (size_t a = 0; a < anchors.size() && a < 3; ++a) {
                const std::vector<std::string> v = Split(anchors[a], '#');
                if (v.size() != 3 && v.size() != 4) continue;
                if (obj->anchors.size() <= a) obj->anchors.resize(a + 1, ToolAnchor{0, 0, 0.0, 0});
                ToolAnchor& an = obj->anchors[a];
                an.date = static_cast<int>(std::atol(v[0].c_str()));
                an.timeKey = static_cast<int>(std::atol(v[1].c_str()));
                an.value = std::atof(v[2].c_str());
                if (v.size() == 4) an.barIndex = TruncatedInt(v[3]);
                else an.barIndex = an.value != 0.0 && an.date != 0 ? -1 : 0;
            }
            break;
        }
        case 5: obj->area = std::atoi(p.c_str()); break;
        case 6: {
            if (obj->kind == 19) {
                const std::vector<std::string> v = Split(p, '?');
                auto at = [&](size_t n) { return n < v.size() ? v[n] : std::string(); };
                obj->text.styleFlags = std::atoi(at(0).c_str());
                obj->text.alignment = std::atoi(at(1).c_str());
                obj->text.colour = static_cast<COLORREF>(std::atol(at(2).c_str()));
                CString decoded;
                CQvcUtil::Base64Dec(CString(at(3).c_str()), decoded);
                obj->text.text = decoded;
                obj->text.size = std::atoi(at(4).c_str());
            } else {
                const std::vector<std::string> v = Split(p, '#');
                auto at = [&](size_t n) { return n < v.size() ? v[n] : std::string(); };
                obj->pen.style = std::atoi(at(0).c_str());
                obj->pen.width = std::atoi(at(1).c_str());
                obj->pen.fill = static_cast<COLORREF>(std::atol(at(2).c_str()));
                obj->pen.line = static_cast<COLORREF>(std::atol(at(3).c_str()));
            }
            break;
        }
        default: break;
        }
    }
}
