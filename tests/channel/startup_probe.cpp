// Loads the bundle in a process of its own and runs actions given on the command line:
//   init          create a controller through the factory and initialize it; prints
//                 "init <result>"
//   remove <path> removes a file or folder tree
// Controllers stay alive until the end, then are torn down in order. The data folder
// comes from the environment (XDG_DATA_HOME, HOME) that the caller sets.
#include "tests/host/hosted_plugin.h"
#include "tests/host/loaded_module.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    zvktest::LoadedModule module;
    if (!module.load(ZVK_BUNDLE_DIR)) {
        std::fprintf(stderr, "load failed: %s\n", module.error().c_str());
        return 2;
    }
    std::vector<std::unique_ptr<zvktest::HostedPlugin>> plugins;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "init") == 0) {
            auto plugin = std::make_unique<zvktest::HostedPlugin>(module);
            if (!plugin->create()) {
                std::fprintf(stderr, "create failed: %s\n", plugin->error().c_str());
                return 2;
            }
            std::printf("init %d\n", static_cast<int>(plugin->initializeController()));
            plugins.push_back(std::move(plugin));
        } else if (std::strcmp(argv[i], "remove") == 0 && i + 1 < argc) {
            std::error_code ignored;
            std::filesystem::remove_all(argv[++i], ignored);
        } else {
            std::fprintf(stderr, "unknown action %s\n", argv[i]);
            return 2;
        }
    }
    std::fflush(stdout);
    plugins.clear();
    module.unload();
    return 0;
}
