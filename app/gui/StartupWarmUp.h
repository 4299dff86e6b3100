#pragma once
// Work the window's first show and paint wait for that does not depend on the program, done on
// threads of its own while the main thread starts the toolkit and builds the window. What was
// done ahead is then found done; nothing else changes.
#include <thread>

namespace Zel::App {

// One piece of that work on a thread of its own, waited for at the latest when this ends.
class StartupWarmUp {
public:
    explicit StartupWarmUp(void (*work)());
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

    // Until the work is done.
    void Wait();

private:
    std::thread m_thread;
};

// Reads the system's font configuration, as the toolkit's first text would; before the
// application object exists as well.
void ReadFontConfiguration();
// Loads the toolkit's image format plug-ins, as its first picture read by its contents would;
// only while the application object exists.
void LoadImagePlugins();

}  // namespace Zel::App
