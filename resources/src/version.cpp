// Version blocks of both editions and version files.
#include "resources/version.h"

#include "resources/strings.h"
#include "win32/files.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <string>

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

// The base name of a module path, without folder and extension, lower case.
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find('.');
    return Lower(dot == std::string::npos ? name : name.substr(0, dot));
}

} // namespace

BOOL CFileVersion::Parse(std::string_view xml) {
    m_open = false;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return FALSE;
    pugi::xml_node v = doc.child("version");
    if (!v || !*v.attribute("file").value()) return FALSE;
    m_file = v.attribute("file").value();
    m_product = v.attribute("product").value();
    m_build = v.attribute("build").value();
    m_langName = v.attribute("languageName").value();
    m_language = static_cast<WORD>(v.attribute("language").as_uint());
    m_info = CVerInfo{};
    for (pugi::xml_node t : v.children("text")) {
        int n = t.attribute("n").as_int();
        if (n >= 1 && n <= 10) m_info.text[n - 1] = t.child_value();
    }
    m_open = true;
    return TRUE;
}

BOOL CFileVersion::Open(LPCSTR modulePath) {
    std::string path = modulePath ? modulePath : "";
    std::string base = BaseName(path);
    using sorvik::res::Edition;
    if (path.empty() || base == "qvversion" || base == "qvversiontwcn") {
        bool cn = path.empty() ? sorvik::res::CurrentEdition() == Edition::Simplified : base == "qvversiontwcn";
        const unsigned char* data = cn ? sorvik_version_zh_CN : sorvik_version_zh_TW;
        std::size_t size = cn ? sorvik_version_zh_CN_size : sorvik_version_zh_TW_size;
        return Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    std::string text;
    if (!win32::ReadWholeFile(win32::ResolvePath(path), text)) {
        m_open = false;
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
    if (!m_build.IsEmpty()) s += std::string(" (") + static_cast<const char*>(m_build) + ")";
    return CString(s.c_str());
}

BOOL CFileVersion::VersionInfo(CVerInfo& info) const {
    if (!m_open) return FALSE;
    info = m_info;
    return TRUE;
}

BOOL CFileVersion::VersionInfo(LPCSTR modulePath, CVerInfo& info) {
    CFileVersion v;
    return v.Open(modulePath) && v.VersionInfo(info);
}
