#pragma once
// The floor of reading an XML answer: plain pugixml's parse of the text into
// nothing. Benchmarks report their own reading of the same text as a ratio to
// it, with the floor timed in the same loop, one parse beside each timed call,
// so that both see the same machine load and cache state.
#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <string>

class InterleavedFloor {
public:
    explicit InterleavedFloor(const std::string& text) : text_(text) {}

    // One plain parse of the text, timed; call once per benchmark iteration,
    // outside the subject's own timing.
    void Measure() {
        auto start = std::chrono::steady_clock::now();
        pugi::xml_document doc;
        doc.load_buffer(text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
        floor_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs_;
    }
    // Seconds of the subject's call made in the same iteration.
    void AddSubject(double seconds) { subject_ += seconds; }

    // The subject's time over the floor's, both summed over the same runs.
    double Ratio() const { return runs_ > 0 && floor_ > 0 ? subject_ / floor_ : 0; }
    // The ratio beside its target, for the benchmark's label:
    // "x2.41 the floor, target under x2: NOT met".
    std::string Verdict(double target) const {
        char text[96];
        std::snprintf(text, sizeof text, "x%.2f the floor, target under x%g: %s", Ratio(), target,
                      Ratio() < target ? "met" : "NOT met");
        return text;
    }

private:
    const std::string& text_;
    double floor_ = 0;
    double subject_ = 0;
    long runs_ = 0;
};
