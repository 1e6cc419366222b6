#pragma once

// Registers every window of the system that exists so far, once per program: a window
// registered before or after (a test's stand-in) is kept.
void RegisterAllWindows();
