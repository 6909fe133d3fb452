/*
 * Cuts text into pieces, picks out a tagged value and tests words. The split functions empty their
 * output first, then pass ForEachPiece a callback that stores each piece in their own container.
 * No state is kept between calls.
 */
#include "common/paint/splitstring.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

// Calls `add` with every piece, as SplitString describes.
template <class Add>
void ForEachPiece(const CString& text, char separator, BOOL dropEmpty, Add add) {
    // For "a,,b," split at commas the pieces are "a", an empty one and "b", or just "a" and "b"
    // with dropEmpty. A separator at the end adds no empty last piece.
    const std::string& s = text.str();
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(separator, start);
        if (at == std::string::npos) {
            if (start < s.size()) add(s.substr(start));
            return;
        }
        if (at > start || !dropEmpty) add(s.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace

void SplitString(const CString& text, CStringArray& pieces, char separator, BOOL dropEmpty) {
    pieces.RemoveAll();
    ForEachPiece(text, separator, dropEmpty, [&](const std::string& piece) { pieces.Add(CString(piece)); });
}

void SplitToVector(const CString& text, std::vector<CString>& pieces, char separator, BOOL dropEmpty) {
    pieces.clear();
    ForEachPiece(text, separator, dropEmpty, [&](const std::string& piece) { pieces.emplace_back(piece); });
}

void SplitToUIntArray(const CString& text, CUIntArray& numbers, char separator, BOOL dropEmpty) {
    numbers.RemoveAll();
    ForEachPiece(text, separator, dropEmpty, [&](const std::string& piece) {
        // A piece without a leading number becomes 0, and so does an empty piece that was kept.
        numbers.Add(static_cast<UINT>(std::atoi(piece.c_str())));
    });
}

BOOL TextStartsWith(const CString& prefix, const CString& text) {
    CString upperText = text;
    CString upperPrefix = prefix;
    upperText.MakeUpper();
    upperPrefix.MakeUpper();
    return upperText.Find(upperPrefix) == 0 ? TRUE : FALSE;
}

BOOL ExtractTaggedField(const CString& text, const CString& tag, char terminator, CString& out) {
    if (text.IsEmpty() || tag.IsEmpty()) return FALSE;
    const int at = text.Find(tag);
    if (at < 0) return FALSE;
    const int end = text.Find(terminator, at + tag.GetLength());
    CString piece = end < 0 ? text.Mid(at) : text.Mid(at, end - at);
    // From "a=1;b=2;" with tag "b=" and terminator ';' the piece is "b=2", and removing the tag
    // leaves "2".
    piece.Replace(tag, "");
    out = piece;
    return TRUE;
}

BOOL IsPlainWord(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        // Where char is signed, a byte from 0x80 up would be negative without this cast.
        const auto c = static_cast<unsigned char>(text[i]);
        // Our texts are UTF-8: a byte from 0x80 up belongs to a character of
        // more than one byte, as a lead byte does in a double-byte code page.
        if (c >= 0x80 || std::ispunct(c) || std::isspace(c)) return FALSE;
    }
    return TRUE;
}
