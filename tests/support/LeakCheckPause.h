#pragma once
// For on-screen tests: the GL driver and its loader keep what they allocate when first loaded
// (libraries opened for the life of the process). A LeakCheckPause tells the leak checker to look
// away while a window is opened, the driver warms up and the window is closed again.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
struct LeakCheckPause {
  LeakCheckPause() { __lsan_disable(); }
  ~LeakCheckPause() { __lsan_enable(); }
};
#else
struct LeakCheckPause {
  LeakCheckPause() {}  // user-provided, so a scoped pause is not an unused variable
  ~LeakCheckPause() {}
};
#endif
