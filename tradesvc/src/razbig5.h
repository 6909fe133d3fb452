#pragma once
// Big5 answers to UTF-8 by table. The platform's converter is called once per
// stretch of Chinese text, which on an answer with Chinese in every row costs
// more than everything else of its decoding; the table gives each character's
// UTF-8 in a look-up. Each lead byte's row of the table is filled from the
// platform's converter, the first time the lead byte is met, one character at
// a time: the text is exactly what the platform's converter gives, and a byte
// sequence it refuses is refused here.
#include <string>
#include <string_view>

// The Big5 bytes as UTF-8 in `out`; false (and `out` empty) when a byte or
// pair has no character.
bool RAZBig5ToUtf8(std::string_view bytes, std::string& out);
