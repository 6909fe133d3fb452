#pragma once
// The shared text splitter: cuts a text at every separator character.
#include "win32/afxcoll.h"
#include "win32/cstring.h"

// Empties `pieces`, then appends every piece of `text` between separators in
// order. With `dropEmpty` set, pieces of length 0 are left out; the piece after
// the last separator is appended only when it is not empty. Nothing is trimmed.
void SplitString(const CString& text, CStringArray& pieces, char separator, BOOL dropEmpty);
