/*
 * Checks how wave bytes are decoded and how PlaySound and Beep behave without a real audio device.
 * Le and Wave build WAVE files in memory, and each playback test installs an output callback
 * through OutputGuard and then a resource loader. With Capture, decoded waves collect in g_played,
 * so a test can compare rates and samples after a call; with NoDevice, the calls must fail with an
 * error code.
 */
#include "win32/sound.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Low byte first: Le(0x1234, 2) gives the bytes 34 12.
std::string Le(unsigned v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A RIFF/WAVE file with the given PCM payload.
std::string Wave(unsigned channels, unsigned rate, unsigned bits, const std::string& pcm) {
    // Derived fields follow from the arguments: 1 channel, 8000 Hz and 16 bits give 16000 bytes a
    // second and 2 bytes a frame.
    std::string fmt = Le(1, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * channels * bits / 8, 4) +
                      Le(channels * bits / 8, 2) + Le(bits, 2);
    std::string body = "WAVE" + std::string("fmt ") + Le(16, 4) + fmt + "data" + Le(pcm.size(), 4) + pcm;
    return "RIFF" + Le(body.size(), 4) + body;
}

std::vector<win32::WaveData> g_played;
bool Capture(const win32::WaveData& w) {
    g_played.push_back(w);
    return true;
}
bool NoDevice(const win32::WaveData&) { return false; }

// MAKEINTRESOURCE packs a number into the pointer, so the name is compared as a pointer and must
// not be read as text.
bool LoadResource(HMODULE, LPCSTR name, std::string& bytes) {
    if (name != MAKEINTRESOURCE(825))
        return false;
    bytes = Wave(1, 8000, 16, Le(1000, 2) + Le(static_cast<unsigned>(-1000) & 0xFFFF, 2));
    return true;
}

// Resets both hooks when the test ends, also when an ASSERT returns early, so no hook reaches the
// next test.
struct OutputGuard {
    explicit OutputGuard(win32::SoundOutput o) { win32::SetSoundOutput(o); }
    ~OutputGuard() {
        win32::SetSoundOutput(nullptr);
        win32::SetWaveResourceLoader(nullptr);
    }
};

} // namespace

TEST(Sound, WavesAreDecoded) {
    struct Case {
        std::string bytes;
        bool ok;
        std::vector<std::int16_t> samples;
    };
    // 8-bit samples are unsigned around 0x80: 0xFF becomes (255 - 128) << 8 and 0x00 becomes -128
    // << 8. The explicit length 4 keeps the zero byte in the string.
    const Case cases[] = {
        {Wave(1, 8000, 16, Le(0x1234, 2) + Le(0xFFFF, 2)), true, {0x1234, -1}},
        {Wave(2, 22050, 8, std::string("\x80\xFF\x00\x80", 4)), true, {0, 127 << 8, -128 << 8, 0}},
        {Wave(1, 8000, 24, "abc"), false, {}},
        {"RIFF....WAVE", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        win32::WaveData w;
        EXPECT_EQ(win32::DecodeWave(c.bytes, w), c.ok);
        if (c.ok) {
            EXPECT_EQ(w.samples, c.samples);
        }
    }
}

TEST(Sound, PlaySoundOfAResourceAFileAndMemory) {
    g_played.clear();
    OutputGuard guard(Capture);
    win32::SetWaveResourceLoader(LoadResource);
    EXPECT_TRUE(PlaySound(MAKEINTRESOURCE(825), nullptr, SND_RESOURCE | SND_NODEFAULT | SND_NOWAIT));
    ASSERT_EQ(g_played.size(), 1u);
    EXPECT_EQ(g_played[0].rate, 8000u);
    EXPECT_EQ(g_played[0].samples, (std::vector<std::int16_t>{1000, -1000}));

    sorvik::test::TempHome home;
    // The temporary stream closes at the end of this statement, so the file is complete before
    // PlaySound opens it under another case.
    std::ofstream(home.path() / "ding.wav", std::ios::binary) << Wave(1, 11025, 8, "\x90");
    EXPECT_TRUE(PlaySound((home.str() + "\\DING.wav").c_str(), nullptr, SND_FILENAME | SND_NODEFAULT));
    ASSERT_EQ(g_played.size(), 2u);
    EXPECT_EQ(g_played[1].rate, 11025u);
    // PlaySound gets a bare pointer, and the payload 07 00 holds a zero byte, so the length has to
    // come from the RIFF header.
    std::string inMemory = Wave(1, 8000, 16, Le(7, 2));
    EXPECT_TRUE(PlaySound(inMemory.c_str(), nullptr, SND_MEMORY | SND_NODEFAULT));
    ASSERT_EQ(g_played.size(), 3u);

    struct Failure {
        LPCSTR sound;
        DWORD flags;
        DWORD error;
    };
    std::ofstream(home.path() / "bad.wav", std::ios::binary) << "not a wave";
    const std::string bad = home.str() + "/bad.wav";
    const Failure failures[] = {
        {MAKEINTRESOURCE(826), SND_RESOURCE | SND_NODEFAULT, ERROR_FILE_NOT_FOUND},
        {"nowhere.wav", SND_FILENAME | SND_NODEFAULT, ERROR_FILE_NOT_FOUND},
        {bad.c_str(), SND_FILENAME | SND_NODEFAULT, ERROR_BAD_FORMAT},
    };
    for (const Failure& f : failures) {
        // Cleared so that a code left by an earlier call cannot satisfy the check.
        SetLastError(0);
        EXPECT_FALSE(PlaySound(f.sound, nullptr, f.flags));
        EXPECT_EQ(GetLastError(), f.error);
    }
    // None of the failed calls may have reached the output.
    EXPECT_EQ(g_played.size(), 3u);
    EXPECT_TRUE(PlaySound(nullptr, nullptr, 0));   // stops, always succeeds
}

TEST(Sound, NoDeviceIsAQuietFailure) {
    OutputGuard guard(NoDevice);
    win32::SetWaveResourceLoader(LoadResource);
    SetLastError(0);
    EXPECT_FALSE(PlaySound(MAKEINTRESOURCE(825), nullptr, SND_RESOURCE | SND_NODEFAULT));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
    EXPECT_FALSE(Beep(500, 10));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
    // 20 is refused as an argument, ahead of the missing device that stopped 500.
    EXPECT_FALSE(Beep(20, 10));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}
