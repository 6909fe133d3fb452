// Default files of a new user's Data folder.
#include "resources/userdata.h"

#include "win32/encoding.h"
#include "win32/files.h"

#include <cstdio>
#include <filesystem>

// Supplies the starting files of a user's Data folder from a built-in list, read by index until
// the accessor returns false. DefaultUserFile converts a file's UTF-8 text to the edition's code
// page and puts a line made from the string table in front. WriteDefaultUserFiles saves only files
// that do not exist yet, so a repeated call keeps the user's changes.
extern "C" bool sorvik_user_file_at(std::size_t i, int* edition, const char** name, const unsigned char** data, std::size_t* size);

namespace sorvik::res {

namespace {

int Index(Edition e) { return e == Edition::Simplified ? 1 : 0; }

bool Find(Edition edition, const std::string& name, std::string_view& text) {
    int ed = 0;
    const char* n = nullptr;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    for (std::size_t i = 0; sorvik_user_file_at(i, &ed, &n, &data, &size); ++i)
        if (ed == Index(edition) && name == n) {
            text = std::string_view(reinterpret_cast<const char*>(data), size);
            return true;
        }
    return false;
}

} // namespace

std::vector<std::string> DefaultUserFileNames(Edition edition) {
    std::vector<std::string> out;
    int ed = 0;
    const char* n = nullptr;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    for (std::size_t i = 0; sorvik_user_file_at(i, &ed, &n, &data, &size); ++i)
        if (ed == Index(edition)) out.emplace_back(n);
    return out;
}

bool DefaultUserFile(Edition edition, const std::string& name, std::string& bytes) {
    std::string_view text;
    if (!Find(edition, name, text)) return false;
    std::string format, encoding;
    // Text 36075 is the printf format below and receives one string argument, so its table entry
    // must not ask for more.
    if (!FindString(edition, 36075, format) || !FindString(edition, edition == Edition::Simplified ? 36077 : 36076, encoding)) return false;
    char line[128];
    std::snprintf(line, sizeof line, format.c_str(), encoding.c_str());
    std::string body;
    if (!win32::FromUtf8(text, edition == Edition::Simplified ? CP_GB2312 : CP_BIG5, body)) return false;
    // Assigned last, so a failed lookup or conversion leaves `bytes` alone.
    bytes = line + body;
    return true;
}

bool WriteDefaultUserFiles(Edition edition, const std::string& folder, std::string* error, std::vector<std::string>* written) {
    if (!win32::CreateFolders(folder, error)) return false;
    std::string base = win32::ResolvePath(folder);
    for (const std::string& name : DefaultUserFileNames(edition)) {
        std::string path = base + "/" + name;
        std::error_code ec;
        // With `ec` a failed check does not throw; it counts as missing and the save is tried.
        if (std::filesystem::exists(win32::ResolvePath(path), ec)) continue;
        std::string bytes;
        if (!DefaultUserFile(edition, name, bytes)) {
            if (error) *error = name + ": cannot be put in the edition's code page";
            return false;
        }
        // Files saved before a failure stay on disk and in `written`; the next call skips them.
        if (!win32::AtomicSave(path, bytes, error)) return false;
        if (written) written->push_back(name);
    }
    return true;
}

} // namespace sorvik::res
