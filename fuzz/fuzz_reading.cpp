// Any bytes as a picture file, the whole way a file is read: through the decoders and, when a
// picture comes out, every look and zbar. Pictures are held to a million pixels here, so that
// each input takes well under the fuzzer's time limit; larger headers take the same paths up
// to the size check.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "check.h"
#include "pixmond/reading/picture_file.h"
#include "pixmond/reading/read_codes.h"

namespace {

using namespace pixmond::reading;

constexpr std::int64_t kFuzzPixels = std::int64_t{1} << 20;
constexpr Look kEveryLook[] = {Look::Plain, Look::Inverted, Look::Halved, Look::Binarized, Look::Doubled};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GreyImage image;
    try {
        image = DecodePicture({data, size}, kFuzzPixels);
    } catch (const PictureTooLarge& e) {
        FUZZ_CHECK(e.width() > kMaxReadPictureSide || e.height() > kMaxReadPictureSide ||
                   e.width() * e.height() > kFuzzPixels);
        return 0;
    } catch (const UnreadablePicture& e) {
        FUZZ_CHECK(std::strlen(e.what()) > 0);
        return 0;
    }
    FUZZ_CHECK(image.width >= 1 && image.height >= 1);
    FUZZ_CHECK(std::int64_t{image.width} * image.height <= kFuzzPixels);
    FUZZ_CHECK(image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    (void)ReadCodesWith(image.Picture(), kEveryLook, true);
    return 0;
}
