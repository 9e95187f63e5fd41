#pragma once
// The program block: checks for a display, creates the three windows in order and runs.

namespace app {

int runStempelix(int argc, char** argv);

}  // namespace app
