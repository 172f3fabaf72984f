// Linked into the programs of the sanitizer build only (GAME_SANITIZE), so that a windowed run
// ends with a clean leak check instead of reports about memory the system libraries own.
//
// LeakSanitizer checks at exit. By then SDL has closed the libraries it opened for the window
// (the X11 extensions, the GL driver, D-Bus), so whatever those libraries still reach from their
// own globals looks leaked, with no module left to name in the report. Keeping every library
// mapped until exit lets the checker see those references, as it would for a library the program
// linked. The OS unmaps everything at exit anyway; nothing in the game relies on unloading.
//
// What remains is D-Bus's own per-process state, which only dbus_shutdown() frees; SDL leaves
// that call to the program, and the game does not own D-Bus, so it is suppressed by name.

extern "C" {

int dlclose(void* handle) {
    (void)handle;
    return 0;
}

const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

} // extern "C"
