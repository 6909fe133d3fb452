#pragma once
// Shared set-up of the window-layer tests: the offscreen Qt application and a
// recorder of messages.
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { win32ui::EnsureTestApplication(); }
    void TearDown() override { win32ui::PumpPendingMessages(); }
};

// The Qt peer of a window (null when it has none).
inline QWidget* PeerOf(HWND h) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->property("win32_hwnd").toULongLong() == reinterpret_cast<quintptr>(h)) return w;
    return nullptr;
}

// Names of recorded events, in order.
struct Recorder {
    std::vector<std::string> events;
    void Add(const std::string& e) { events.push_back(e); }
    std::string Joined() const {
        std::string s;
        for (const auto& e : events) {
            if (!s.empty()) s += ",";
            s += e;
        }
        return s;
    }
};
