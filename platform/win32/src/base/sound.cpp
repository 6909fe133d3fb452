// Sounds through ALSA's default device. ALSA's library is loaded when the
// first sound is played rather than when the program starts; without it,
// there is no device.
#include "win32/sound.h"
#include "win32/dlsymbol.h"
#include "win32/files.h"
#include "win32/rsrc.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace {

std::atomic<win32::WaveResourceLoader> g_loader{nullptr};
std::atomic<win32::SoundOutput> g_output{nullptr};

// Playing sounds: a new one (or a stop) raises the generation, and a sound
// still playing sees it and stops.
std::atomic<unsigned> g_generation{0};

std::uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void SilenceAlsa(const char*, int, const char*, int, const char*, ...) {}

struct AlsaApi {
    decltype(&::snd_lib_error_set_handler) lib_error_set_handler;
    decltype(&::snd_pcm_open) pcm_open;
    decltype(&::snd_pcm_close) pcm_close;
    decltype(&::snd_pcm_nonblock) pcm_nonblock;
    decltype(&::snd_pcm_set_params) pcm_set_params;
    decltype(&::snd_pcm_writei) pcm_writei;
    decltype(&::snd_pcm_recover) pcm_recover;
    decltype(&::snd_pcm_drain) pcm_drain;
    decltype(&::snd_pcm_drop) pcm_drop;
};

using win32::ResolveSymbol;

bool LoadAlsa(AlsaApi& api) {
    // The library stays loaded for the life of the process.
    void* lib = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    const bool ok = ResolveSymbol(lib, "snd_lib_error_set_handler", api.lib_error_set_handler) &&
                    ResolveSymbol(lib, "snd_pcm_open", api.pcm_open) && ResolveSymbol(lib, "snd_pcm_close", api.pcm_close) &&
                    ResolveSymbol(lib, "snd_pcm_nonblock", api.pcm_nonblock) &&
                    ResolveSymbol(lib, "snd_pcm_set_params", api.pcm_set_params) &&
                    ResolveSymbol(lib, "snd_pcm_writei", api.pcm_writei) &&
                    ResolveSymbol(lib, "snd_pcm_recover", api.pcm_recover) &&
                    ResolveSymbol(lib, "snd_pcm_drain", api.pcm_drain) && ResolveSymbol(lib, "snd_pcm_drop", api.pcm_drop);
    if (ok) api.lib_error_set_handler(SilenceAlsa);
    return ok;
}

// ALSA's functions, loaded (and its error messages silenced) on the first
// call; null when the library cannot be loaded.
const AlsaApi* Alsa() {
    static AlsaApi api{};
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] { loaded = LoadAlsa(api); });
    return loaded ? &api : nullptr;
}

// Plays on the default device; false when there is none (or it is busy and
// `noWait`).
bool PlayOnDevice(const win32::WaveData& wave, bool noWait, unsigned generation) {
    if (auto out = g_output.load())
        return out(wave);
    const AlsaApi* alsa = Alsa();
    if (!alsa)
        return false;
    snd_pcm_t* pcm = nullptr;
    if (alsa->pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, noWait ? SND_PCM_NONBLOCK : 0) < 0)
        return false;
    alsa->pcm_nonblock(pcm, 0);
    if (alsa->pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, wave.channels, wave.rate, 1,
                           200000) < 0) {
        alsa->pcm_close(pcm);
        return false;
    }
    const size_t frames = wave.samples.size() / wave.channels;
    size_t done = 0;
    while (done < frames && g_generation.load() == generation) {
        size_t chunk = std::min<size_t>(frames - done, wave.rate / 20 + 1);
        snd_pcm_sframes_t n = alsa->pcm_writei(pcm, wave.samples.data() + done * wave.channels, chunk);
        if (n < 0)
            n = alsa->pcm_recover(pcm, static_cast<int>(n), 1);
        if (n < 0)
            break;
        done += static_cast<size_t>(n);
    }
    if (g_generation.load() == generation)
        alsa->pcm_drain(pcm);
    else
        alsa->pcm_drop(pcm);
    alsa->pcm_close(pcm);
    return true;
}

BOOL Play(std::shared_ptr<win32::WaveData> wave, DWORD flags) {
    unsigned generation = ++g_generation;
    bool noWait = (flags & SND_NOWAIT) != 0;
    if (flags & SND_ASYNC) {
        // The device is tried first, so that "no device" is still reported.
        if (!g_output.load()) {
            const AlsaApi* alsa = Alsa();
            snd_pcm_t* probe = nullptr;
            if (!alsa || alsa->pcm_open(&probe, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
                SetLastError(ERROR_NOT_READY);
                return FALSE;
            }
            alsa->pcm_close(probe);
        }
        std::thread([wave, noWait, generation] { PlayOnDevice(*wave, noWait, generation); }).detach();
        return TRUE;
    }
    if (!PlayOnDevice(*wave, noWait, generation)) {
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    return TRUE;
}

std::shared_ptr<win32::WaveData> Tone(DWORD frequency, DWORD ms) {
    auto w = std::make_shared<win32::WaveData>();
    w->rate = 22050;
    w->channels = 1;
    size_t n = static_cast<size_t>(w->rate) * ms / 1000;
    w->samples.resize(n);
    const double step = 2.0 * M_PI * frequency / w->rate;
    for (size_t i = 0; i < n; ++i)
        w->samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(step * static_cast<double>(i)));
    return w;
}

} // namespace

namespace win32 {

bool DecodeWave(const std::string& bytes, WaveData& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return false;
    unsigned format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    while (at + 8 <= size) {
        std::uint32_t len = U32(p + at + 4);
        const unsigned char* body = p + at + 8;
        size_t avail = size - at - 8;
        if (std::memcmp(p + at, "fmt ", 4) == 0 && len >= 16 && avail >= 16) {
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            bits = U16(body + 14);
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            data = body;
            dataSize = len < avail ? len : avail;
        }
        if (len > avail)
            break;
        at += 8 + len + (len & 1);
    }
    if (format != 1 || (channels != 1 && channels != 2) || rate < 1000 || rate > 192000 || (bits != 8 && bits != 16) ||
        !data)
        return false;
    out.rate = rate;
    out.channels = channels;
    out.samples.clear();
    if (bits == 8) {
        out.samples.reserve(dataSize);
        for (size_t i = 0; i < dataSize; ++i)
            out.samples.push_back(static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) << 8));
    } else {
        out.samples.reserve(dataSize / 2);
        for (size_t i = 0; i + 1 < dataSize; i += 2)
            out.samples.push_back(static_cast<std::int16_t>(U16(data + i)));
    }
    out.samples.resize(out.samples.size() - out.samples.size() % channels);
    return true;
}

void SetWaveResourceLoader(WaveResourceLoader loader) { g_loader = loader; }
void SetSoundOutput(SoundOutput output) { g_output = output; }

} // namespace win32

BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags) {
    if (!sound || (flags & SND_PURGE)) {
        ++g_generation;   // stops what is playing
        return TRUE;
    }
    std::string bytes;
    bool found;
    if ((flags & SND_RESOURCE) == SND_RESOURCE) {
        // The module's "WAVE" resources, unless a loader stands in for them.
        if (auto loader = g_loader.load()) {
            found = loader(module, sound, bytes);
        } else {
            HRSRC res = FindResource(module, sound, "WAVE");
            const void* data = res ? LockResource(LoadResource(module, res)) : nullptr;
            found = data != nullptr;
            if (found) bytes.assign(static_cast<const char*>(data), SizeofResource(module, res));
        }
    } else if (flags & SND_MEMORY) {
        // The wave's length is in its RIFF header.
        const auto* p = reinterpret_cast<const unsigned char*>(sound);
        found = std::memcmp(p, "RIFF", 4) == 0;
        if (found)
            bytes.assign(sound, 8 + U32(p + 4));
    } else {
        found = win32::ReadWholeFile(win32::ResolvePath(sound), bytes);
    }
    if (!found) {
        if (!(flags & SND_NODEFAULT))
            Play(Tone(880, 120), SND_ASYNC);   // the default sound
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    auto wave = std::make_shared<win32::WaveData>();
    if (!win32::DecodeWave(bytes, *wave)) {
        SetLastError(ERROR_BAD_FORMAT);
        return FALSE;
    }
    return Play(std::move(wave), flags);
}

BOOL Beep(DWORD frequency, DWORD durationMs) {
    if (frequency < 37 || frequency > 32767) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Play(Tone(frequency, durationMs), SND_SYNC);
}
