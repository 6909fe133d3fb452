#pragma once
// Hashing and a small random-number generator: every generated value comes from
// a generator seeded by a hash of the exchange seed and what is being made.
#include <cmath>
#include <cstdint>
#include <string_view>

namespace sim::detail {

inline uint64_t SplitMix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

inline uint64_t Mix(uint64_t a, uint64_t b) { return SplitMix(a ^ SplitMix(b + 0x632be59bd9b4e019ULL)); }
inline uint64_t Mix(uint64_t a, uint64_t b, uint64_t c) { return Mix(Mix(a, b), c); }
inline uint64_t Mix(uint64_t a, uint64_t b, uint64_t c, uint64_t d) { return Mix(Mix(a, b, c), d); }

inline uint64_t HashText(std::string_view s) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) { h ^= c; h *= 1099511628211ULL; }
    return SplitMix(h);
}

// Uniform in [0, 1) from a hash.
inline double Unit(uint64_t h) { return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0); }
// Uniform in [-1, 1] from a hash.
inline double Signed(uint64_t h) { return Unit(h) * 2.0 - 1.0; }

class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t Next() { s_ += 0x9e3779b97f4a7c15ULL; return SplitMix(s_); }
    double Uniform() { return Unit(Next()); }
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Uniform() * n); }
    // Approximately standard normal: the sum of four 16-bit uniforms, scaled
    // (tails end at +-3.46, which suits prices and volumes).
    double Gauss() {
        uint64_t v = Next();
        double s = static_cast<double>((v & 0xffff) + ((v >> 16) & 0xffff) + ((v >> 32) & 0xffff) + (v >> 48));
        return (s / 65535.0 - 2.0) * 1.7320508075688772;
    }
    // Standard normal (Box-Muller; the second value is kept for the next call).
    double Normal() {
        if (haveSpare_) { haveSpare_ = false; return spare_; }
        double u1 = Uniform();
        double u2 = Uniform();
        if (u1 < 1e-300) u1 = 1e-300;
        double r = std::sqrt(-2.0 * std::log(u1));
        double t = 6.283185307179586 * u2;
        spare_ = r * std::sin(t);
        haveSpare_ = true;
        return r * std::cos(t);
    }
private:
    uint64_t s_;
    double spare_ = 0;
    bool haveSpare_ = false;
};

} // namespace sim::detail
