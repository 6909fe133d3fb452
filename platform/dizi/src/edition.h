#pragma once
// Texts of the two editions: the simplified edition runs on the GB2312 code
// page, the traditional one on Big5.
#include "win32/afx.h"

namespace dizi {

inline bool SimplifiedEdition() { return win32::GetACP() == CP_GB2312; }

inline const char* EditionText(const char* traditional, const char* simplified) {
    return SimplifiedEdition() ? simplified : traditional;
}

}  // namespace dizi
