#pragma once
// The shared text splitters and small text tests.
#include "win32/afxcoll.h"
#include "win32/cstring.h"

#include <vector>

// Empties `pieces`, then appends every piece of `text` between separators in
// order. With `dropEmpty` set, pieces of length 0 are left out; the piece after
// the last separator is appended only when it is not empty. Nothing is trimmed.
void SplitString(const CString& text, CStringArray& pieces, char separator, BOOL dropEmpty);
// The same into a vector (emptied first).
void SplitToVector(const CString& text, std::vector<CString>& pieces, char separator, BOOL dropEmpty);
// The same, each piece read as a decimal number (atoi: a piece that is not a
// number gives 0).
void SplitToUIntArray(const CString& text, CUIntArray& numbers, char separator, BOOL dropEmpty);

// Whether `text` begins with `prefix`, ignoring case.
BOOL TextStartsWith(const CString& prefix, const CString& text);
// The piece of `text` from the first occurrence of `tag` up to the next
// `terminator` after it (or the end), with every occurrence of the tag taken
// out. FALSE (and `out` untouched) for an empty text or tag, or a text
// without the tag.
BOOL ExtractTaggedField(const CString& text, const CString& tag, char terminator, CString& out);
// TRUE when no character is part of a multi-byte character, punctuation or
// white space (TRUE for the empty text).
BOOL IsPlainWord(const CString& text);
