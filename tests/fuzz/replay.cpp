// Feeds every file of the folders (or the files) named on the command line to the fuzzing entry
// point, without libFuzzer, so that an ordinary build keeps every past finding fixed.
#include "FormLoaderFuzz.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// libFuzzer stops on an input that makes the loader claim gigabytes; without it such a claim
// would just be granted by overcommit and go unseen, so the replay sets a limit of its own.
// Under AddressSanitizer, which reserves terabytes of shadow memory, its allocator's own limit
// takes that place.
void limitAddressSpace() {
#if !defined(__SANITIZE_ADDRESS__)
    constexpr rlim_t Limit = rlim_t{4} << 30;
    const rlimit limit{Limit, Limit};
    setrlimit(RLIMIT_AS, &limit);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    limitAddressSpace();
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path path(argv[i]);
        if (fs::is_directory(path)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    inputs.push_back(entry.path());
                }
            }
        } else if (fs::is_regular_file(path)) {
            inputs.push_back(path);
        } else {
            std::fprintf(stderr, "replay: no such file or folder: %s\n", argv[i]);
            return 2;
        }
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                      std::istreambuf_iterator<char>()};
        std::printf("replay: %s (%zu bytes)\n", input.filename().c_str(), bytes.size());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: nothing to replay\n");
        return 2;
    }
    std::printf("replay: %zu inputs, all within the contract\n", inputs.size());
    return 0;
}
