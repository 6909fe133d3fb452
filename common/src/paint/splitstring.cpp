#include "common/paint/splitstring.h"

void SplitString(const CString& text, CStringArray& pieces, char separator, BOOL dropEmpty) {
    pieces.RemoveAll();
    const std::string& s = text.str();
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(separator, start);
        if (at == std::string::npos) {
            if (start < s.size()) pieces.Add(CString(s.substr(start)));
            return;
        }
        if (at > start || !dropEmpty) pieces.Add(CString(s.substr(start, at - start)));
        start = at + 1;
    }
}
