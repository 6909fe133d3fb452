#pragma once
// The floor of reading an XML answer: plain pugixml's parse of the text into
// nothing, the best of a few runs, in seconds. Benchmarks report their own
// reading of the same text as a ratio to it.
#include <pugixml.hpp>

#include <chrono>
#include <string>

inline double FloorSeconds(const std::string& text) {
    double best = 0;
    for (int run = 0; run < 15; ++run) {
        auto start = std::chrono::steady_clock::now();
        pugi::xml_document doc;
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (run == 0 || took < best)
            best = took;
    }
    return best;
}
