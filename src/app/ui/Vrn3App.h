// CVrn3App: the program. It reads the command line (a file named there is taken from the directory the
// program was started in), changes to the site (SiteDirectory, made when absent) wherever it was
// started from, makes the main frame there (setup files, schedule, login), then, by run mode:
//   normal      the splash window while the start-up database opens, the main window as it was placed;
//   scheduler   the main window (no tool bar, no splash), minimised with /R /I;
//   automation  the frame and document only, no window shown (the automation interface serves them).
// Closing the main window saves what its mode keeps; the document closes before the frame goes.
// With VARNEL_SMOKE set (not empty) a normal start ends as soon as its windows are up, as on an end
// request from outside, and gives 1 unless the main window and the PLU list window both showed: the
// check that a newcomer's first start works. With VARNEL_FIRST_FRAME set (not empty) it ends the same way
// at its first frame painted with the PLU list in it, having printed the monotonic clock's seconds then
// (FirstFrameReport): the start benchmark's measure.
#pragma once

#include "app/CommandLine.h"

#include <memory>
#include <string>
#include <vector>

namespace varnel {

class CProfile;

class CVrn3App {
public:
    // `words`: the command line without the program's name. `profile`: the program's profile.
    CVrn3App(std::vector<std::string> words, CProfile& profile);
    ~CVrn3App();
    CVrn3App(const CVrn3App&) = delete;
    CVrn3App& operator=(const CVrn3App&) = delete;

    // Runs the start-up and the event loop in the site, going back to the start directory after; the
    // process's exit code. A start that ends early (a site that cannot be made, a setup file that cannot
    // be read, a login cancelled) has said why and gives 1.
    int Run();

    const StartOptions& Options() const { return m_options; }

private:
    bool InitInstance();
    bool StartWindowsShown() const;

    struct Parts;
    StartOptions m_options;
    bool m_smoke;
    bool m_firstFrame;
    CProfile& m_profile;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace varnel
