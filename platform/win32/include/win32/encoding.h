#pragma once
// Text encodings. Text is UTF-8 in memory; files and wire texts are in the
// edition's code page: Big5 (950) in the traditional edition, GB2312 (936) in
// the simplified one.
#include "win32/types.h"

#include <string>
#include <string_view>

#ifndef CP_ACP
#define CP_ACP 0
#endif
#ifndef CP_UTF8
#define CP_UTF8 65001
#endif
#define CP_BIG5 950
#define CP_GB2312 936

namespace win32 {

// The edition's code page (CP_BIG5 unless set to CP_GB2312). CP_ACP in the
// calls below stands for it.
UINT GetACP();
void SetACP(UINT codePage);

// Bytes in `codePage` to UTF-8. Invalid sequences become U+FFFD and make the
// call return false; `out` always receives the converted text.
bool ToUtf8(std::string_view bytes, UINT codePage, std::string& out);
std::string ToUtf8(std::string_view bytes, UINT codePage = CP_ACP);

// UTF-8 to bytes in `codePage`. Characters the code page lacks become '?' and
// make the call return false.
bool FromUtf8(std::string_view utf8, UINT codePage, std::string& out);
std::string FromUtf8(std::string_view utf8, UINT codePage = CP_ACP);

// True when every character of the UTF-8 text exists in the code page.
bool IsEncodable(std::string_view utf8, UINT codePage = CP_ACP);

// Length of the longest prefix of `text` (UTF-8) whose encoding in `codePage`
// takes at most `maxBytes` bytes; never cuts a character.
size_t PrefixFittingBytes(std::string_view utf8, UINT codePage, size_t maxBytes);

// Copies `utf8` cut to fit `maxBytes` bytes in `codePage` at a character boundary.
std::string LimitBytes(std::string_view utf8, UINT codePage, size_t maxBytes);

// Length of the longest prefix of already encoded `bytes` not longer than
// `maxBytes` that ends on a character boundary of `codePage`.
size_t EncodedBoundary(std::string_view bytes, UINT codePage, size_t maxBytes);

// Length of the UTF-8 sequence starting at utf8[i]: 1 for an ASCII byte and
// for a byte that does not start a whole sequence.
size_t Utf8SeqLen(std::string_view utf8, size_t i);

// Length of the longest prefix of `utf8` of at most `maxBytes` bytes that does
// not end inside a character (steps back over continuation bytes).
size_t Utf8Boundary(std::string_view utf8, size_t maxBytes);

// Copies `utf8` into the fixed field `dst` of `size` bytes, cut at a character
// boundary to leave room for the terminating zero; the rest of the field is
// zeroed. Returns the bytes copied.
size_t CopyUtf8Field(char* dst, size_t size, std::string_view utf8);

// UTF-8 and UTF-16 (for the few surfaces that speak wide text).
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

} // namespace win32
