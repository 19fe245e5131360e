// The windowed screen tests keep, besides the D-Bus allocations every windowed test leaves (see
// GlLeakSuppressions.cpp), two allocations of 56 bytes that system libraries hold past exit and
// whose stacks end in the sanitizer's own frames (those libraries keep no frame pointers), so no
// suppression can name their library. The leak check is left to the headless tests of the same
// screens, which run our code without a window.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libasan.so\n"; }
