#pragma once
// Sounds: Beep and PlaySound of wave files, wave resources and
// waves in memory (PCM, 8 or 16 bits, mono or stereo), played through ALSA's
// default device.
//
// Without a sound device (or when the device is busy and SND_NOWAIT is given)
// the calls fail quietly: FALSE with ERROR_NOT_READY, nothing on the screen or
// stderr. A wave that cannot be read fails with ERROR_BAD_FORMAT, a missing
// file or resource with ERROR_FILE_NOT_FOUND (unless SND_NODEFAULT is not given
// and the default sound can be played instead, as Windows does).
#include "win32/types.h"
#include "win32/winerror.h"

#include <cstdint>
#include <string>
#include <vector>

#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#endif

#define SND_SYNC 0x0000u
#define SND_ASYNC 0x0001u
#define SND_NODEFAULT 0x0002u
#define SND_MEMORY 0x0004u
#define SND_LOOP 0x0008u
#define SND_NOSTOP 0x0010u
#define SND_NOWAIT 0x00002000u
#define SND_ALIAS 0x00010000u
#define SND_FILENAME 0x00020000u
#define SND_RESOURCE 0x00040004u
#define SND_PURGE 0x0040u

// `sound`: a file name (SND_FILENAME), a resource name or MAKEINTRESOURCE(id)
// of `module` (SND_RESOURCE; the "WAVE" resources), or the bytes of a wave
// (SND_MEMORY). A null `sound` stops what is playing. SND_ASYNC returns at
// once; a new sound (or SND_PURGE) stops the one playing. SND_LOOP is played
// once (a looping sound that no one stops is not wanted here).
BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags);
// A tone of `frequency` Hz (37..32767) for `durationMs`, synchronous.
BOOL Beep(DWORD frequency, DWORD durationMs);

namespace win32 {

// Decoded wave: interleaved 16-bit samples.
struct WaveData {
    unsigned rate = 0;
    unsigned channels = 0;
    std::vector<std::int16_t> samples;
};
// Reads a RIFF/WAVE file's bytes (PCM, 8 or 16 bits). False when it is not one.
bool DecodeWave(const std::string& bytes, WaveData& out);

// SND_RESOURCE plays the module's "WAVE" resources (FindResource, win32/rsrc.h);
// a loader set here stands in for them (tests; null restores FindResource).
using WaveResourceLoader = bool (*)(HMODULE module, LPCSTR name, std::string& bytes);
void SetWaveResourceLoader(WaveResourceLoader loader);

// Tests and tools: when set, sounds go to `output` instead of the device (it
// returns false for "no device").
using SoundOutput = bool (*)(const WaveData& wave);
void SetSoundOutput(SoundOutput output);

} // namespace win32
