// The program's raw data resources: FindResource and its companions, and
// wave sounds played by resource id.
#include "resources/datares.h"
#include "test_home.h"

#include "win32/sound.h"
#include "win32/winbase.h"
#include "win32/winerror.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Waves handed to Capture. The output is set as a plain function, which can't carry state of its
// own, so the list is global; it outlives a test and has to be cleared before use.
std::vector<win32::WaveData> g_played;
// Returning true reports the sound as played, which makes PlaySound succeed; NoDevice returns
// false for the opposite case.
bool Capture(const win32::WaveData& w) {
    g_played.push_back(w);
    return true;
}
bool NoDevice(const win32::WaveData&) { return false; }

// Installs the program's data resources before each test and takes them out afterwards, together
// with any sound output a test has set, so that Capture or NoDevice doesn't stay in place for the
// next one.
class DataResources : public ::testing::Test {
protected:
    void SetUp() override { sorvik::res::InstallDataResources(); }
    void TearDown() override {
        win32::SetSoundOutput(nullptr);
        win32::SetProgramResourceLoader(nullptr);
    }
    // Goes the usual Win32 way from a found resource to its bytes: load, lock, then ask for the
    // size. The size is passed on because the data need not end in a zero byte and may hold some
    // inside. A null pointer from LockResource gives an empty string.
    static std::string Bytes(HMODULE module, HRSRC res) {
        const void* p = LockResource(LoadResource(module, res));
        return p ? std::string(static_cast<const char*>(p), SizeofResource(module, res)) : std::string();
    }
};

} // namespace

TEST_F(DataResources, TheReportSoundIsAShortCleanWave) {
    HRSRC res = FindResource(nullptr, MAKEINTRESOURCE(825), "WAVE");
    ASSERT_NE(res, nullptr);
    std::string bytes = Bytes(nullptr, res);
    ASSERT_EQ(bytes.compare(0, 4, "RIFF"), 0);
    win32::WaveData wave;
    ASSERT_TRUE(win32::DecodeWave(bytes, wave));
    EXPECT_EQ(wave.channels, 1u);
    // The sample count divided by the rate is a time in seconds only for one channel, which is why
    // the channel count is checked first. The cast keeps the fraction: 6615 samples at a rate of
    // 22050 give 0.3, where whole-number division would give 0.
    const double seconds = static_cast<double>(wave.samples.size()) / wave.rate;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 0.5);   // a chime, not a tune
    auto [lo, hi] = std::minmax_element(wave.samples.begin(), wave.samples.end());
    // 32767 is the largest 16-bit sample and a fifth of it is 6553, so the peak has to lie between
    // 6554 and 32766.
    EXPECT_GT(*hi, 32767 / 5);   // audible
    EXPECT_LT(*hi, 32767);       // not clipped
    EXPECT_GT(*lo, -32767);
    // Starts and ends in silence, so that it does not click.
    EXPECT_LT(std::abs(wave.samples.front()), 500);
    // 500 is about 1.5 percent of full scale.
    EXPECT_LT(std::abs(wave.samples.back()), 500);
}

TEST_F(DataResources, NamesNumbersAndTypesAreFound) {
    // The handle found by number is the reference: the other spellings have to give the very same
    // handle, not just equal bytes.
    HRSRC byId = FindResource(nullptr, MAKEINTRESOURCE(825), "WAVE");
    ASSERT_NE(byId, nullptr);
    // "#N" is a number; names and types are compared without regard to case.
    EXPECT_EQ(FindResource(nullptr, "#825", "wave"), byId);
    EXPECT_EQ(FindResource(nullptr, "Report", "Wave"), byId);
    // FindResourceEx takes the type before the name, the reverse of FindResource. Both sides name
    // the program's module explicitly here.
    EXPECT_EQ(FindResourceEx(GetModuleHandle(nullptr), "WAVE", MAKEINTRESOURCE(825), 0),
              FindResource(GetModuleHandle(nullptr), MAKEINTRESOURCE(825), "WAVE"));
    HRSRC xml = FindResource(nullptr, MAKEINTRESOURCE(141), "XML");
    ASSERT_NE(xml, nullptr);
    std::string text = Bytes(nullptr, xml);
    EXPECT_NE(text.find("<"), std::string::npos);
    EXPECT_EQ(text.size(), SizeofResource(nullptr, xml));
    // The same resource found again gives the same bytes at the same place.
    EXPECT_EQ(LockResource(LoadResource(nullptr, FindResource(nullptr, "#141", "xml"))),
              LockResource(LoadResource(nullptr, xml)));
}

TEST_F(DataResources, MissingResourcesAndBadArgumentsFailWithTheirReason) {
    // A name, a type and the error the lookup has to leave. An unknown type is told apart from an
    // unknown name: "report" exists, but under WAVE, so asking for it as XML is a name error.
    // Malformed or out-of-range numbers such as "#12x" and "#70000" count as names not found,
    // while a null name or type is an invalid parameter.
    struct Case {
        LPCSTR name;
        LPCSTR type;
        DWORD error;
    };
    const Case cases[] = {
        {MAKEINTRESOURCE(826), "WAVE", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"nosuch", "WAVE", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"#0", "WAVE", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"#12x", "WAVE", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"#70000", "WAVE", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"", "WAVE", ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCE(825), "NOSUCHTYPE", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {MAKEINTRESOURCE(825), RT_RCDATA, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"report", "XML", ERROR_RESOURCE_NAME_NOT_FOUND},
        {nullptr, "WAVE", ERROR_INVALID_PARAMETER},
        {MAKEINTRESOURCE(825), nullptr, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the code left by the case before can't pass for this
        // one's.
        SetLastError(0);
        EXPECT_EQ(FindResource(nullptr, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    SetLastError(0);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // The size and lock calls take a null handle as well and answer with 0 and null.
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

TEST_F(DataResources, ALibraryWithItsOwnResourcesIsAskedAlone) {
    // Static, because the loader hands out a pointer to this text instead of a copy. The size it
    // reports leaves out the closing zero: 13 bytes of the array's 14.
    static const char kText[] = "<VexoConfig/>";
    auto loader = [](win32::ResourceKey type, win32::ResourceKey name, const void** data, std::size_t* size,
                     bool* typeKnown) {
        bool isText = type.name && std::string(type.name) == "TEXTFILE";
        // Set before the early return, so that the caller learns whether the type exists even when
        // the name doesn't. The pointer may be null.
        if (typeKnown) *typeKnown = isText;
        if (!isText || name.id != 3001) return false;
        *data = kText;
        *size = sizeof kText - 1;
        return true;
    };
    // A made-up handle that serves only as the key for the registration; the test reads nothing
    // through it.
    HMODULE lib = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x7f0000));
    win32::RegisterModuleResources(lib, loader);
    HRSRC res = FindResource(lib, MAKEINTRESOURCE(3001), "TEXTFILE");
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(Bytes(lib, res), kText);
    // The program's own resources are not the library's.
    EXPECT_EQ(FindResource(lib, MAKEINTRESOURCE(825), "WAVE"), nullptr);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(3001), "TEXTFILE"), nullptr);
    // A null loader ends the registration. The same handle then finds the program's own wave,
    // which shows that the library was asked alone only while registered.
    win32::RegisterModuleResources(lib, nullptr);
    EXPECT_NE(FindResource(lib, MAKEINTRESOURCE(825), "WAVE"), nullptr);
}

TEST_F(DataResources, PlaySoundPlaysTheWaveResource) {
    g_played.clear();
    win32::SetSoundOutput(&Capture);
    ASSERT_TRUE(PlaySound(MAKEINTRESOURCE(825), nullptr, SND_RESOURCE | SND_NODEFAULT));
    // The same sound by name instead of number; both calls have to reach the output, hence two
    // entries.
    ASSERT_TRUE(PlaySound("report", nullptr, SND_RESOURCE | SND_NODEFAULT | SND_NOWAIT));
    ASSERT_EQ(g_played.size(), 2u);
    win32::WaveData expected;
    ASSERT_TRUE(win32::DecodeWave(Bytes(nullptr, FindResource(nullptr, MAKEINTRESOURCE(825), "WAVE")), expected));
    // The output gets decoded samples, so they are compared with the resource decoded directly.
    EXPECT_EQ(g_played[0].samples, expected.samples);
    EXPECT_EQ(g_played[0].rate, expected.rate);
    // An id that is not there fails without playing anything.
    SetLastError(0);
    EXPECT_FALSE(PlaySound(MAKEINTRESOURCE(826), nullptr, SND_RESOURCE | SND_NODEFAULT));
    // PlaySound reports a missing sound with its own code, not with the resource error that
    // FindResource leaves.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(g_played.size(), 2u);
}

TEST_F(DataResources, WithoutASoundDeviceSoundsFailQuietly) {
    // ALSA with a configuration that names no device at all.
    sorvik::test::TempHome home;
    std::string config = home.str() + "/asound.conf";
    std::ofstream(config) << "# no devices\n";
    const char* old = std::getenv("ALSA_CONFIG_PATH");
    // Copied before setenv runs, since that call may invalidate the pointer from getenv.
    // Afterwards old only tells whether the variable was set.
    std::string saved = old ? old : "";
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    std::string file = home.str() + "/report.wav";
    // A valid wave on disk, so that the SND_FILENAME case can fail only for want of a device and
    // not for want of a file.
    std::ofstream(file, std::ios::binary) << Bytes(nullptr, FindResource(nullptr, MAKEINTRESOURCE(825), "WAVE"));
    for (DWORD flags : {SND_RESOURCE | SND_NODEFAULT, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT,
                        SND_FILENAME | SND_ASYNC | SND_NODEFAULT}) {
        LPCSTR sound = (flags & SND_FILENAME) ? file.c_str() : MAKEINTRESOURCE(825);
        SetLastError(0);
        // The asynchronous calls have to report the failure too, in their return value and not
        // later.
        EXPECT_FALSE(PlaySound(sound, nullptr, flags)) << flags;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY)) << flags;
    }
    // The stand-in output that reports no device gives the same answer.
    win32::SetSoundOutput(&NoDevice);
    EXPECT_FALSE(PlaySound(MAKEINTRESOURCE(825), nullptr, SND_RESOURCE | SND_NODEFAULT));
    // A variable that was not set is removed again instead of being left empty, as the two can
    // mean different things to ALSA.
    if (old)
        setenv("ALSA_CONFIG_PATH", saved.c_str(), 1);
    else
        unsetenv("ALSA_CONFIG_PATH");
}
