// Version records read from a module's ".sorvik_version" ELF section.
#include "win32/version.h"
#include "win32/files.h"

#include <elf.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifndef ERROR_RESOURCE_TYPE_NOT_FOUND
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#endif

namespace {

constexpr char kMagic[8] = {'S', 'V', 'V', 'E', 'R', '0', '1', '\0'};
constexpr char kSection[] = ".sorvik_version";

// The section's bytes of a 64-bit little-endian ELF file; false when there is none.
bool ReadSection(const std::string& file, std::string& out) {
    if (file.size() < sizeof(Elf64_Ehdr) || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0 ||
        file[EI_CLASS] != ELFCLASS64 || file[EI_DATA] != ELFDATA2LSB)
        return false;
    Elf64_Ehdr eh;
    std::memcpy(&eh, file.data(), sizeof eh);
    auto header = [&](size_t i, Elf64_Shdr& sh) {
        size_t at = eh.e_shoff + i * eh.e_shentsize;
        if (eh.e_shentsize < sizeof sh || at + sizeof sh > file.size())
            return false;
        std::memcpy(&sh, file.data() + at, sizeof sh);
        return true;
    };
    Elf64_Shdr names;
    if (eh.e_shstrndx >= eh.e_shnum || !header(eh.e_shstrndx, names) || names.sh_offset + names.sh_size > file.size())
        return false;
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr sh;
        if (!header(i, sh) || sh.sh_name >= names.sh_size)
            continue;
        const char* name = file.data() + names.sh_offset + sh.sh_name;
        size_t room = names.sh_size - sh.sh_name;
        if (strnlen(name, room) == room || std::strcmp(name, kSection) != 0)
            continue;
        if (sh.sh_type == SHT_NOBITS || sh.sh_offset + sh.sh_size > file.size())
            return false;
        out.assign(file.data() + sh.sh_offset, sh.sh_size);
        return true;
    }
    return false;
}

// "6.2.0.15" -> MS 0x00060002, LS 0x0000000F
void ParseVersion(const std::string& text, DWORD& ms, DWORD& ls) {
    unsigned part[4] = {0, 0, 0, 0};
    int n = 0;
    for (size_t i = 0; i < text.size() && n < 4; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9')
            part[n] = part[n] * 10 + static_cast<unsigned>(c - '0');
        else if (c == '.' || c == ',')
            ++n;
        else if (c != ' ')
            break;
    }
    ms = (part[0] & 0xFFFF) << 16 | (part[1] & 0xFFFF);
    ls = (part[2] & 0xFFFF) << 16 | (part[3] & 0xFFFF);
}

// The record as handed to callers: magic, the fixed record, the translation
// (two WORDs), then "Name\0Value\0" pairs and an empty name.
bool BuildBlock(const std::string& path, std::string& block) {
    std::string file;
    if (!win32::ReadWholeFile(path, file)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    std::string text;
    if (!ReadSection(file, text)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return false;
    }
    text = text.substr(0, text.find('\0'));
    VS_FIXEDFILEINFO fixed{};
    fixed.dwSignature = 0xFEEF04BD;
    fixed.dwStrucVersion = 0x00010000;
    fixed.dwFileFlagsMask = 0x3F;
    fixed.dwFileOS = 0x00040004;   // VOS_NT_WINDOWS32
    fixed.dwFileType = path.ends_with(".so") ? 2 : 1;   // VFT_DLL / VFT_APP
    WORD translation[2] = {0x0404, 0x03B6};
    std::string pairs;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        std::string name = line.substr(0, eq), value = line.substr(eq + 1);
        if (name == "FileVersion")
            ParseVersion(value, fixed.dwFileVersionMS, fixed.dwFileVersionLS);
        if (name == "ProductVersion")
            ParseVersion(value, fixed.dwProductVersionMS, fixed.dwProductVersionLS);
        if (name == "Translation") {
            unsigned lang = 0, cp = 0;
            if (std::sscanf(value.c_str(), "%x %x", &lang, &cp) == 2) {
                translation[0] = static_cast<WORD>(lang);
                translation[1] = static_cast<WORD>(cp);
            }
            continue;
        }
        pairs += name;
        pairs += '\0';
        pairs += value;
        pairs += '\0';
    }
    pairs += '\0';
    block.assign(kMagic, sizeof kMagic);
    block.append(reinterpret_cast<const char*>(&fixed), sizeof fixed);
    block.append(reinterpret_cast<const char*>(translation), sizeof translation);
    block += pairs;
    return true;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

DWORD GetFileVersionInfoSize(LPCSTR file, LPDWORD handle) {
    if (handle)
        *handle = 0;
    std::string block;
    if (!file || !BuildBlock(win32::ResolvePath(file), block))
        return 0;
    return static_cast<DWORD>(block.size());
}

BOOL GetFileVersionInfo(LPCSTR file, DWORD, DWORD size, LPVOID data) {
    std::string block;
    if (!file || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!BuildBlock(win32::ResolvePath(file), block))
        return FALSE;
    if (size < block.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, block.data(), block.size());
    return TRUE;
}

BOOL VerQueryValue(LPCVOID blockIn, LPCSTR subBlock, LPVOID* buffer, UINT* length) {
    const char* block = static_cast<const char*>(blockIn);
    if (!block || !subBlock || !buffer || std::memcmp(block, kMagic, sizeof kMagic) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const char* fixed = block + sizeof kMagic;
    const char* translation = fixed + sizeof(VS_FIXEDFILEINFO);
    std::string path(subBlock);
    for (char& c : path)
        if (c == '/')
            c = '\\';
    if (path == "\\" || path.empty()) {
        *buffer = const_cast<char*>(fixed);
        if (length)
            *length = sizeof(VS_FIXEDFILEINFO);
        return TRUE;
    }
    if (EqualNoCase(path, "\\VarFileInfo\\Translation")) {
        *buffer = const_cast<char*>(translation);
        if (length)
            *length = 4;
        return TRUE;
    }
    const std::string prefix = "\\StringFileInfo\\";
    if (path.size() > prefix.size() && EqualNoCase(path.substr(0, prefix.size()), prefix)) {
        std::string rest = path.substr(prefix.size());
        size_t slash = rest.find('\\');
        if (slash != std::string::npos) {
            WORD t[2];
            std::memcpy(t, translation, sizeof t);
            char want[16];
            std::snprintf(want, sizeof want, "%04x%04x", t[0], t[1]);
            std::string name = rest.substr(slash + 1);
            if (EqualNoCase(rest.substr(0, slash), want)) {
                const char* p = translation + 4;
                while (*p) {
                    const char* value = p + std::strlen(p) + 1;
                    if (EqualNoCase(p, name)) {
                        *buffer = const_cast<char*>(value);
                        if (length)
                            *length = static_cast<UINT>(std::strlen(value) + 1);
                        return TRUE;
                    }
                    p = value + std::strlen(value) + 1;
                }
            }
        }
    }
    *buffer = nullptr;
    if (length)
        *length = 0;
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
}
