// The main of a fuzz target built without libFuzzer: feeds every file it is given, and every
// file in every folder it is given, to the target once, so that the seeds and the inputs that
// once broke it are checked by the normal test suite with any compiler. A broken property
// aborts, as under libFuzzer. Finding no input at all is a failure, not a pass.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

bool Replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) return false;
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", file.string().c_str(), bytes.size());
    // A copy of its own, as libFuzzer gives: a target that reads past the end is caught by the
    // sanitizer builds.
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(data.data(), data.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path path = argv[i];
        std::error_code error;
        std::vector<fs::path> files;
        if (fs::is_directory(path, error)) {
            for (const auto& entry : fs::directory_iterator(path, error))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(path);
        }
        if (error) {
            std::fprintf(stderr, "replay: cannot read %s: %s\n", path.string().c_str(), error.message().c_str());
            return 2;
        }
        for (const auto& file : files) {
            if (!Replay(file)) {
                std::fprintf(stderr, "replay: cannot read %s\n", file.string().c_str());
                return 2;
            }
            ++replayed;
        }
    }
    if (replayed == 0) {
        std::fprintf(stderr, "replay: no input found: nothing was checked\n");
        return 1;
    }
    std::fprintf(stderr, "replay: %zu inputs, all passed\n", replayed);
    return 0;
}
