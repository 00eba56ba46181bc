// Not a test: counts how many codes of a seeded set of hard pictures each look of the reader
// adds to zbar's plain look, for choosing the reader's plan and reporting it.
//   reading_look_survey
#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "pictures.h"
#include "pixmond/reading/read_codes.h"

using namespace readingtest;
using pixmond::reading::Look;

namespace {

// Returns true when any code read back has exactly the expected bytes. An empty look list sends
// the picture to ReadCodes with the reader's own plan; any other list goes to ReadCodesWith with
// just those looks.
bool Finds(const QImage& picture, const std::string& bytes, std::span<const Look> looks) {
    const auto found = looks.empty() ? pixmond::reading::ReadCodes(View(picture))
                                     : pixmond::reading::ReadCodesWith(View(picture), looks, true);
    for (const auto& code : found)
        if (code.bytes == bytes) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Every plan but the last is Plain plus at most one other look, so comparing each column with
    // "plain" shows what that one look adds. The empty list of "reader" makes Finds call
    // ReadCodes.
    const std::vector<std::pair<std::string, std::vector<Look>>> plans = {
        {"plain", {Look::Plain}},
        {"+inverted", {Look::Plain, Look::Inverted}},
        {"+halved", {Look::Plain, Look::Halved}},
        {"+binarized", {Look::Plain, Look::Binarized}},
        {"+doubled", {Look::Plain, Look::Doubled}},
        {"reader", {}},  // ReadCodes itself
    };
    constexpr int kPerText = 6;
    std::printf("%-22s %6s", "pictures", "count");
    for (const auto& plan : plans) std::printf(" %10s", plan.first.c_str());
    std::printf("\n");
    std::vector<int> totals(plans.size());
    int count = 0;
    const std::vector<HardPicture> pictures = HardPictures(kPerText);
    // The index advances only in the inner loop, which runs while the kind stays the same. One row
    // is printed per run of pictures of one kind, so this needs HardPictures to keep each kind's
    // pictures together.
    for (std::size_t start = 0; start < pictures.size();) {
        const std::string& kind = pictures[start].kind;
        std::vector<int> found(plans.size());
        int n = 0;
        for (; start < pictures.size() && pictures[start].kind == kind; ++start, ++n)
            for (std::size_t p = 0; p < plans.size(); ++p)
                found[p] += Finds(pictures[start].picture, pictures[start].bytes, plans[p].second);
        std::printf("%-22s %6d", kind.c_str(), n);
        for (std::size_t p = 0; p < plans.size(); ++p) {
            std::printf(" %10d", found[p]);
            totals[p] += found[p];
        }
        std::printf("\n");
        count += n;
    }
    // The final row totals every kind's row, column by column.
    std::printf("%-22s %6d", "all", count);
    for (const int t : totals) std::printf(" %10d", t);
    std::printf("\n");
    return 0;
}
