#pragma once
// The application: start-up in order (log, prompt, document, main window,
// the template from the command line, the "Database" variable or a new
// default one), the event loop, and shutdown.
#include <memory>
#include <string>

#include "document/DocumentHost.h"

class CTamsoraDoc;

namespace Zel::Views {
class MainFrame;
class OpenProgress;
}  // namespace Zel::Views

namespace Zel::App {

// The print switches of the command line: "/p <template>" (or "--print
// <template>") prints to the default printer, "/pt <template> <printer>" (or
// "--print-to <template> <printer>") to the named printer, where a path ending
// in ".pdf" is a PDF file. The program prints and ends without its window.
struct PrintRequest {
    bool print = false;
    std::string database;
    std::string printer;  // empty: the default printer
    std::string error;    // a switch without its arguments
};
PrintRequest ParsePrintSwitches(int argc, char** argv);

// The project switch: "--project <settings file>" (or "--project=<file>") makes
// that project settings file the program's project in place of the suite's
// current project (the settings value "ProjectSettingsFile 9").
struct ProjectRequest {
    std::string file;   // empty: no switch
    std::string error;  // the switch without its file
};
ProjectRequest ParseProjectSwitch(int argc, char** argv);

// The switch "--startup-timing": once the main window has been painted the program prints
// (on the error stream and in the log) how long after the start of the process it was shown
// and painted.
bool HasStartupTimingSwitch(int argc, char** argv);

// The switches the program knows, one a line, for "--help" ("-h").
std::string UsageText();
bool WantsHelp(int argc, char** argv);
// What is wrong with the command line (the toolkit's own options taken out):
// an option the program does not know, or more file names than one template;
// empty when nothing is.
std::string CommandLineProblem(int argc, char** argv);

// Which template the program starts on: a file argument (not the file of
// the project switch), else the "Database" variable; empty for a new
// default template.
std::string StartupDatabase(int argc, char** argv, const char* databaseVariable);

class FirstPaintWatch;

class TamsoraApp {
public:
    TamsoraApp();
    ~TamsoraApp();
    // Brings the program up after the QApplication exists; false ends the program.
    // `host` supplies what the Qt program does not set itself (e.g. the driver catalogue's path).
    // `interactive` false (printing from the command line): no window, no follow-up editors.
    bool InitInstance(const std::string& database, Zel::Doc::DocumentHost host = {}, bool interactive = true);
    CTamsoraDoc& Document() { return *m_doc; }
    Zel::Views::MainFrame& Frame() { return *m_frame; }
    // A template is being opened (the start hooks wait for its end).
    bool Opening() const;
    // Before InitInstance: the program's start reads the EPSG dataset and raises the follow-up
    // editors (the geodetic wizard of a first start) once the main window has first been painted,
    // not before that paint.
    void StartWorkAfterFirstPaint() { m_afterFirstPaint = true; }

private:
    void StartWork();

    std::unique_ptr<CTamsoraDoc> m_doc;
    std::unique_ptr<Zel::Views::MainFrame> m_frame;
    std::shared_ptr<Zel::Views::OpenProgress> m_progress;  // null without a window
    bool m_afterFirstPaint = false;
    std::unique_ptr<FirstPaintWatch> m_firstPaint;  // starts the work after the first paint
};

// The whole program: returns the exit code.
int RunTamsora(int argc, char** argv);

}  // namespace Zel::App
