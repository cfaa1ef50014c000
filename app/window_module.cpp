/*
 * Looks in the environment for a display and runs the window from a shared library loaded at run
 * time. The library's one entry function gets the arguments and the state, and its result is
 * passed on.
 */
#include "app/window_module.h"

#include "app/gui_entry.h"
#include "platform/program_folder.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset.
        if (value && *value) return true;
    }
    return false;
}

int RunWindowModule(int argc, char** argv, const StartupState& state) {
    const std::string path = platform::ProgramFile(PLOVIX_GUI_MODULE_NAME);
    // Never unloaded: the toolkit keeps state that outlives the window.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "plovix: cannot load the window module: %s\n", ::dlerror());
        return 1;
    }
    // The cast is unchecked: the module's function must have exactly the type PlovixRunWindowFn.
    const auto run = reinterpret_cast<PlovixRunWindowFn>(::dlsym(module, PLOVIX_GUI_ENTRY_SYMBOL));
    if (!run) {
        std::fprintf(stderr, "plovix: %s: no %s: %s\n", path.c_str(), PLOVIX_GUI_ENTRY_SYMBOL, ::dlerror());
        return 1;
    }
    return run(argc, argv, state);
}
