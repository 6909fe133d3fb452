#pragma once
// Default files of a new user's Data folder (system parameters, page
// rotation, common pages, bookmarks, symbol and column-set lists, the order
// basket and the strategy store), in each edition.
#include "resources/strings.h"

#include <string>
#include <vector>

namespace sorvik::res {

std::vector<std::string> DefaultUserFileNames(Edition edition);

// The bytes of a default file as written to disk: the edition's XML
// declaration line (string 36075 with the name of the edition's encoding),
// then the content in the edition's code page (Big5 or GB2312). False for an
// unknown name.
bool DefaultUserFile(Edition edition, const std::string& name, std::string& bytes);

// Writes each default file that `folder` does not hold yet (the folder is
// created when needed; files already there are never touched), each by an
// atomic save. False with the reason at the first failure; `written` gets the
// names written.
bool WriteDefaultUserFiles(Edition edition, const std::string& folder, std::string* error = nullptr,
                           std::vector<std::string>* written = nullptr);

} // namespace sorvik::res
