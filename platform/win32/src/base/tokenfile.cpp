#include "win32/tokenfile.h"

#include "win32/files.h"

#include <sys/stat.h>

#include <utility>
#include <vector>

namespace win32 {

namespace {

std::vector<std::pair<std::string, std::string>> ReadLines(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> out;
    std::string text;
    if (!ReadWholeFile(path, text))
        return out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos && tab > 0 && tab + 1 < line.size())
            out.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return out;
}

} // namespace

std::string TokenFile::Path() const { return HomeFolder() + "/" + fileName_; }

std::string TokenFile::Get(const std::string& name) const {
    std::lock_guard lock(mutex_);
    for (const auto& [n, token] : ReadLines(Path()))
        if (n == name)
            return token;
    return {};
}

bool TokenFile::Put(const std::string& name, const std::string& token, std::string* error) {
    if (name.empty() || token.empty() || name.find_first_of("\t\r\n") != std::string::npos ||
        token.find_first_of("\t\r\n") != std::string::npos) {
        if (error)
            *error = "a name or token that cannot be kept";
        return false;
    }
    std::lock_guard lock(mutex_);
    const std::string path = Path();
    std::string text;
    for (const auto& [n, t] : ReadLines(path))
        if (n != name)
            text += n + '\t' + t + '\n';
    text += name + '\t' + token + '\n';
    // A new file is made 0600 by the save; one made otherwise is set so.
    if (!AtomicSave(path, text, error))
        return false;
    if (::chmod(path.c_str(), 0600) != 0) {
        if (error)
            *error = "cannot make " + path + " owner-only";
        return false;
    }
    return true;
}

} // namespace win32
