// The system's D-Bus library, which SDL's video layer connects through on X11, keeps a few
// allocations until a process-wide dbus_shutdown that SDL never calls; they are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
