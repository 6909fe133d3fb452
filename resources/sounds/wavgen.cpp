// Renders a tone list ("<frequency Hz> <length ms>" a line, '#' comments,
// frequency 0 a rest) as a 16-bit mono PCM wave file at 22050 Hz. Each note
// rises over 4 ms and fades out so that notes join without clicks.
//   sorvik_wavgen input.tone output.wav
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Renders all notes into memory first and only then writes header and samples, under a temporary
// name that is renamed to the output. A bad line therefore ends the run before any output is
// opened. The exit code is 2 for a wrong argument count, 1 for other failures and 0 on success.
constexpr unsigned kRate = 22050;

// Low byte first, as RIFF wants, whatever the host's byte order: 0x1234 goes out as 34 12.
void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sorvik_wavgen input.tone output.wav\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    std::vector<std::int16_t> samples;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        double freq = -1, ms = -1;
        // Half the rate, 11025 Hz, is the highest tone the samples can carry. Text after the two
        // numbers is ignored.
        if (!(fields >> freq >> ms) || freq < 0 || freq > kRate / 2 || ms <= 0 || ms > 5000) {
            std::fprintf(stderr, "%s:%d: expected \"<frequency Hz> <length ms>\"\n", argv[1], lineNo);
            return 1;
        }
        const size_t n = static_cast<size_t>(ms * kRate / 1000);
        const double attack = 0.004 * kRate;
        for (size_t i = 0; i < n; ++i) {
            double v = 0;
            if (freq > 0) {
                // At 100 ms, n is 2205 and attack 88.2 samples. The level rises to 1, then decays
                // towards exp(-3), about 0.05, and `tail` takes the last 88 samples down to nearly
                // nothing.
                double env = i < attack ? i / attack : std::exp(-3.0 * (i - attack) / n);
                double tail = n - i < attack ? (n - i) / attack : 1.0;
                // The peak is about 14745, well inside 16 bits.
                v = 0.45 * 32767 * env * tail * std::sin(2 * M_PI * freq * static_cast<double>(i) / kRate);
            }
            samples.push_back(static_cast<std::int16_t>(std::lround(v)));
        }
    }
    if (samples.empty()) {
        std::fprintf(stderr, "%s: no notes\n", argv[1]);
        return 1;
    }
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // Counts everything after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header, then the samples.
    Put32(out, 36 + dataSize);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);          // PCM
    Put16(out, 1);          // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);  // bytes a second
    Put16(out, 2);          // bytes a frame
    Put16(out, 16);         // bits a sample
    out += "data";
    Put32(out, dataSize);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    const std::string tmp = std::string(argv[2]) + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!f) {
            std::fprintf(stderr, "%s: cannot be written\n", tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
