// Not a test: counts how many codes of a seeded set of hard pictures each look of the reader
// adds to zbar's plain look, for choosing the reader's plan and reporting it.
//   reading_look_survey
#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "pictures.h"
#include "pixmond/reading/read_codes.h"

using namespace readingtest;
using pixmond::reading::Look;

namespace {

struct Distortion {
    std::string name;
    std::function<QImage(const QImage&, std::mt19937&)> apply;
    int module = 4;  // pixels a module before the distortion
};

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
    const std::vector<std::pair<std::string, char>> texts = {
        {"https://example.com/pixmond?id=1234", 'H'},
        {"二维码是一种矩阵式条码，手机摄像头扫一扫就能读出其中的文字。", 'Q'},
        {"0123456789012345678901234567890123456789", 'L'},
        {"PIXMOND READS CODES BACK 2026", 'M'},
        {"我们为写中文的人做了这个小工具：输入文字，选择容错等级，便可得到一张清晰的图片，打印出来贴在门口或者发给朋友。"
         "二维码是一种矩阵式条码，它用黑白相间的小方块记录信息。",
         'M'},
    };
    const std::vector<Distortion> distortions = {
        {"turned", [](const QImage& p, std::mt19937& r) { return Turned(p, std::uniform_real_distribution<>(5, 85)(r)); }},
        {"small", [](const QImage& p, std::mt19937& r) { return Scaled(p, std::uniform_real_distribution<>(1.6, 2.6)(r) / 8); }, 8},
        {"small turned",
         [](const QImage& p, std::mt19937& r) {
             return Turned(Scaled(p, std::uniform_real_distribution<>(2.0, 3.0)(r) / 8), std::uniform_real_distribution<>(5, 40)(r));
         },
         8},
        {"blurred 3", [](const QImage& p, std::mt19937&) { return Blurred(p, 3); }, 6},
        {"blurred 4", [](const QImage& p, std::mt19937&) { return Blurred(p, 4); }, 6},
        {"blurred 5", [](const QImage& p, std::mt19937&) { return Blurred(p, 5); }, 6},
        {"jpeg", [](const QImage& p, std::mt19937& r) { return Jpeg(Scaled(p, 0.75), std::uniform_int_distribution<>(1, 15)(r)); }},
        {"noisy", [](const QImage& p, std::mt19937& r) { return Noisy(p, std::uniform_int_distribution<>(60, 140)(r), r()); }},
        {"inverted", [](const QImage& p, std::mt19937& r) { return Inverted(Turned(p, std::uniform_real_distribution<>(0, 30)(r))); }},
        {"faint", [](const QImage& p, std::mt19937& r) {
             const int dark = std::uniform_int_distribution<>(90, 140)(r);
             return Faint(p, dark, dark + std::uniform_int_distribution<>(12, 40)(r));
         }},
        {"large blurred noisy",
         [](const QImage& p, std::mt19937& r) {
             return Noisy(Blurred(Turned(p, std::uniform_real_distribution<>(0, 20)(r)), 8), 60, r());
         },
         16},
    };
    const std::vector<std::pair<std::string, std::vector<Look>>> plans = {
        {"plain", {Look::Plain}},
        {"+inverted", {Look::Plain, Look::Inverted}},
        {"+halved", {Look::Plain, Look::Halved}},
        {"+binarized", {Look::Plain, Look::Binarized}},
        {"+doubled", {Look::Plain, Look::Doubled}},
        {"reader", {}},  // ReadCodes itself
    };
    std::mt19937 rng(20261211);
    constexpr int kPerText = 6;
    std::printf("%-22s %6s", "pictures", "count");
    for (const auto& plan : plans) std::printf(" %10s", plan.first.c_str());
    std::printf("\n");
    std::vector<int> totals(plans.size());
    int count = 0;
    for (const Distortion& d : distortions) {
        std::vector<int> found(plans.size());
        int n = 0;
        for (const auto& [text, level] : texts) {
            const QImage clean = Draw(SymbolOf(text, level), d.module);
            for (int k = 0; k < kPerText; ++k, ++n) {
                const QImage picture = d.apply(clean, rng);
                for (std::size_t p = 0; p < plans.size(); ++p) found[p] += Finds(picture, text, plans[p].second);
            }
        }
        std::printf("%-22s %6d", d.name.c_str(), n);
        for (std::size_t p = 0; p < plans.size(); ++p) {
            std::printf(" %10d", found[p]);
            totals[p] += found[p];
        }
        std::printf("\n");
        count += n;
    }
    std::printf("%-22s %6d", "all", count);
    for (const int t : totals) std::printf(" %10d", t);
    std::printf("\n");
    return 0;
}
