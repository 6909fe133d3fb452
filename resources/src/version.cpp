// Version blocks of both editions and version files of other modules.
#include "resources/version.h"

#include "resources/strings.h"
#include "win32/files.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <string>

// Reads a module's version record and answers queries about it. Open chooses between two built-in
// blocks and a .ver file in the module's folder, Parse tells XML from Name=value lines, and the
// matching parser fills the members. Parse drops the previous record first, and m_open is set only
// on success; until then the queries return empty strings or FALSE.
extern "C" const unsigned char sorvik_version_zh_TW[];
extern "C" const std::size_t sorvik_version_zh_TW_size;
extern "C" const unsigned char sorvik_version_zh_CN[];
extern "C" const std::size_t sorvik_version_zh_CN_size;

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// The file name of a path, without its folder.
std::string FileName(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The base name of a module path, without folder and extension, lower case.
std::string BaseName(const std::string& path) {
    std::string name = FileName(path);
    // Cuts at the first dot, so "Foo.Bar.dll" becomes "foo", while VersionFileOf replaces only the
    // last extension.
    size_t dot = name.find('.');
    return Lower(dot == std::string::npos ? name : name.substr(0, dot));
}

// "<module>.ver": the module's last extension replaced (added when it has
// none); a path that already ends in ".ver" stays as it is.
std::string VersionFileOf(const std::string& path) {
    std::string name = FileName(path);
    // Searching the file name alone keeps a dot in a folder name from being taken for an
    // extension.
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && Lower(name.substr(dot)) == ".ver") return path;
    // For "mods/ab.cd.dll" the name has 9 characters with its last dot at 5, so 14 - (9 - 5) = 10
    // characters stay and the result is "mods/ab.cd.ver".
    std::string stem = dot == std::string::npos ? path : path.substr(0, path.size() - (name.size() - dot));
    return stem + ".ver";
}

// The names of "Name=value" records, in the order of the ten texts.
constexpr const char* kTextNames[10] = {"Company", "Comments", "Product", "Description", "ExeName",
                                        "AppName", "Copyright", "AppID",   "ConfigFile",  "TradeLogin"};

} // namespace

void CFileVersion::Clear() {
    m_open = false;
    m_file.Empty();
    m_product.Empty();
    m_build.Empty();
    m_langName.Empty();
    m_language = 0;
    m_info = CVerInfo{};
}

BOOL CFileVersion::Parse(std::string_view text) {
    Clear();
    std::string_view rest = text;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    size_t first = rest.find_first_not_of(" \t\r\n");
    bool xml = first != std::string_view::npos && rest[first] == '<';
    // The XML parser gets the text with its byte order mark, which pugixml handles itself.
    // ParseLines accepts whatever it is given, so an empty file opens with empty fields.
    if (!(xml ? ParseXml(text) : ParseLines(rest))) {
        Clear();
        return FALSE;
    }
    m_open = true;
    return TRUE;
}

BOOL CFileVersion::ParseXml(std::string_view xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return FALSE;
    pugi::xml_node v = doc.child("version");
    // Only the file attribute is required; pugixml reads the others as empty or 0 when they are
    // absent.
    if (!v || !*v.attribute("file").value()) return FALSE;
    m_file = v.attribute("file").value();
    m_product = v.attribute("product").value();
    m_build = v.attribute("build").value();
    m_langName = v.attribute("languageName").value();
    m_language = static_cast<WORD>(v.attribute("language").as_uint());
    for (pugi::xml_node t : v.children("text")) {
        int n = t.attribute("n").as_int();
        // The numbering starts at 1. A missing n reads as 0 and is skipped; for a repeated n the
        // last text stays.
        if (n >= 1 && n <= 10) m_info.text[n - 1] = t.child_value();
    }
    return TRUE;
}

BOOL CFileVersion::ParseLines(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t eq = line.find('=');
        // A line with '=' is not empty, so testing for it first makes line[0] valid.
        if (eq == std::string_view::npos || line[0] == '#' || line[0] == ';') continue;
        std::string_view name = line.substr(0, eq);
        // The value runs from the first '=' to the end of the line, later '=' signs and blanks
        // included.
        CString value(std::string(line.substr(eq + 1)));
        for (int i = 0; i < 10; ++i)
            if (name == kTextNames[i]) m_info.text[i] = value;
        // Names must match exactly, case included, and a later record replaces an earlier one.
        // This form leaves the product, build and numeric language cleared.
        if (name == "Version") m_file = value;
        if (name == "Language") m_langName = value;
    }
    return TRUE;
}

BOOL CFileVersion::Open(LPCSTR modulePath) {
    std::string path = modulePath ? modulePath : "";
    std::string base = BaseName(path);
    using sorvik::res::Edition;
    // These cases need no file: an empty path follows the current edition, while the two names fix
    // it, qvversion to Traditional and qvversiontwcn to Simplified.
    if (path.empty() || base == "qvversion" || base == "qvversiontwcn") {
        bool cn = path.empty() ? sorvik::res::CurrentEdition() == Edition::Simplified : base == "qvversiontwcn";
        const unsigned char* data = cn ? sorvik_version_zh_CN : sorvik_version_zh_TW;
        std::size_t size = cn ? sorvik_version_zh_CN_size : sorvik_version_zh_TW_size;
        return Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    std::string text;
    if (!win32::ReadWholeFile(win32::ResolvePath(VersionFileOf(path)), text)) {
        // Keeps an earlier module's record from being read as this one's.
        Clear();
        return FALSE;
    }
    return Parse(text);
}

CString CFileVersion::QvVerString(int flag) const {
    if (!m_open) return CString();
    std::string v = static_cast<const char*>(m_file);
    if (flag == 0) {
        size_t first = v.find('.');
        size_t second = first == std::string::npos ? first : v.find('.', first + 1);
        if (second != std::string::npos) v.erase(second);
    }
    return CString(v.c_str());
}

CString CFileVersion::QvLangString() const { return m_open ? m_langName : CString(); }

CString CFileVersion::QvFullVerString() const {
    if (!m_open) return CString();
    std::string s = static_cast<const char*>(m_file);
    // File version "1.2.3" with build "45" reads "1.2.3 (45)".
    if (!m_build.IsEmpty()) s += std::string(" (") + static_cast<const char*>(m_build) + ")";
    return CString(s.c_str());
}

BOOL CFileVersion::VersionInfo(CVerInfo& info) const {
    if (!m_open) return FALSE;
    info = m_info;
    return TRUE;
}

// Works on a temporary object, and `info` is blanked first, so a failure leaves it empty.
BOOL CFileVersion::VersionInfo(LPCSTR modulePath, CVerInfo& info) {
    CFileVersion v;
    info = CVerInfo{};
    return v.Open(modulePath) && v.VersionInfo(info);
}
