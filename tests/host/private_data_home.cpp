/*
 * One temporary data folder per process, named in XDG_DATA_HOME.
 */
#include "tests/host/private_data_home.h"

#include <cstdlib>
#include <stdexcept>

namespace zvktest {

const std::string& usePrivateDataHome()
{
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zvk-test-XXXXXX";
        // mkdtemp fills in the XXXXXX in place; on failure the static stays uninitialized and the
        // next call retries.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary data folder");
        setenv("XDG_DATA_HOME", pattern.c_str(), 1);
        return pattern;
    }();
    return folder;
}

} // namespace zvktest
