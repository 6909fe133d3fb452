// Hot keys: key values to X keys, and registration without an X server.
#include "qvhook/qvhook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// X key symbols and modifier masks (X11/keysymdef.h, X11/X.h).
constexpr unsigned long XK_F1 = 0xffbe, XK_F2 = 0xffbf, XK_F24 = 0xffd5, XK_m = 0x6d, XK_5 = 0x35,
                        XK_Delete = 0xffff, XK_KP_1 = 0xffb1;
// These are the X masks, whose bits do not line up with the modifier bits of a key value: there
// 0x100 is Shift, 0x200 Control and 0x400 Alt.
constexpr unsigned int ShiftMask = 1, ControlMask = 4, Mod1Mask = 8;

// The low byte of a key value is the key, the bits above it the modifiers. 0x500 | '5' thus gives
// Shift and Mod1 with key 5, and 0x200 | 'M' gives the lower-case symbol m. A key without a symbol
// yields 0.
TEST(HookKeysTest, KeyValuesMapToXKeys) {
    struct Case {
        int key;
        unsigned long sym;
        unsigned int mods;
    } cases[] = {
        {112, XK_F1, 0},
        {113, XK_F2, 0},
        {0x87, XK_F24, 0},
        {0x200 | 'M', XK_m, ControlMask},
        {0x500 | '5', XK_5, ShiftMask | Mod1Mask},
        {0x700 | 0x2E, XK_Delete, ShiftMask | ControlMask | Mod1Mask},
        {0x61, XK_KP_1, 0},
        {0xFF, 0, 0},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qvhook::KeysymOfVirtualKey(c.key & 0xff), c.sym) << c.key;
        EXPECT_EQ(qvhook::ModifiersOfKey(c.key), c.mods) << c.key;
    }
}

TEST(HookRegisterTest, WithoutAnXServerRegistrationFailsClearly) {
    const char* display = std::getenv("DISPLAY");
    // Copied because unsetenv may invalidate the pointer from getenv.
    const std::string saved = display ? display : "";
    ::unsetenv("DISPLAY");
    qvHookSetTarget(nullptr);
    EXPECT_FALSE(qvHookRegister(112, 1, 0));
    EXPECT_NE(std::string(qvHookLastError()).find("no X display"), std::string::npos) << qvHookLastError();
    EXPECT_FALSE(qvHookStart());
    EXPECT_NE(std::string(qvHookLastError()).find("no X display"), std::string::npos);
    EXPECT_FALSE(qvHookUnregister(112, 1, 0));
    qvHookStop();   // harmless when nothing runs
    if (!saved.empty()) ::setenv("DISPLAY", saved.c_str(), 1);
}

TEST(HookRegisterTest, KeysThatNameNoKeyAreRefused) {
    // 0x100 is a modifier without a key, and 0x1000000 has a zero low byte. The reason given must
    // be the key, whether or not a display exists.
    for (int key : {0, -5, 0xFF, 0x100, 0x1000000}) {
        EXPECT_FALSE(qvHookRegister(key, 1, 0)) << key;
        EXPECT_NE(std::string(qvHookLastError()).find("names no key"), std::string::npos) << key;
    }
}

} // namespace
