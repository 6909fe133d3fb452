#pragma once
// A small file of "name<TAB>token" lines in the user's data folder, for the
// tokens login servers hand out: owner-only (0600), written whole then
// renamed, one token per name. Safe to use from several threads of one
// process.
#include <mutex>
#include <string>

namespace win32 {

class TokenFile {
public:
    // `fileName`: the file's name in the home folder.
    explicit TokenFile(std::string fileName) : fileName_(std::move(fileName)) {}
    std::string Path() const;
    // The token kept for `name`; empty when there is none.
    std::string Get(const std::string& name) const;
    // Keeps `token` for `name` in place of an earlier one. False (with
    // `error`) for an empty name or token, a tab or line break in either, or
    // a file that could not be written.
    bool Put(const std::string& name, const std::string& token, std::string* error = nullptr);

private:
    std::string fileName_;
    mutable std::mutex mutex_;
};

} // namespace win32
