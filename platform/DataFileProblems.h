#pragma once
// Data files the program reads (catalogues, datasets, model grids) that are missing or
// cannot be used: each is said once per process, naming the file, the reason and what
// the program does without it. The program installs a receiver that shows the text
// later on its own thread; without one the text goes through the prompt in use.
#include <functional>
#include <string>

namespace Zel {

// Says "<what>: <file>\n<reason>" (and `consequence` on a line of its own when given)
// unless this file was said before; false when it was.
bool SayDataFileProblem(const std::string& file, const std::string& what, const std::string& reason,
                        const std::string& consequence = {});

// The receiver of the texts; may be called from any thread.
extern std::function<void(const std::string& text)> g_dataFileProblem;

// Forgets which files were said (for tests).
void ForgetSaidDataFileProblems();

}  // namespace Zel
