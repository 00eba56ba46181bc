/*
 * Computes Reed–Solomon error correction code words by polynomial division in the field set by
 * Init. The data polynomial is shifted up by ecCount and divided by the generator of degree
 * ecCount, and the remainder fills the last ecCount entries. Generators come from a cache indexed
 * by degree that grows on demand. Init must run first, because it seeds that cache with the
 * degree-0 generator, the constant 1.
 */
#include "reference/rs_encoder.h"

#include <algorithm>

#include "pixmond/failure.h"

namespace pixmond {

const std::string& RsEncoder::ClassName() {
    static const std::string name = "RS编码器类";
    return name;
}

void RsEncoder::Init(FieldPtr field) {
    if (field->Identity() != QrField()->Identity()) Fail(ClassName(), "RS编码器", "GF标识不相同");
    field_ = std::move(field);
    generatorCache_.clear();
    generatorCache_.emplace_back(field_, std::vector<std::int32_t>{1});
}

Polynomial RsEncoder::BuildGenerator(std::int32_t degree) {
    const auto n = static_cast<std::int32_t>(generatorCache_.size());
    if (degree >= n) {
        Polynomial last = generatorCache_.back();
        for (std::int32_t d = n; d <= degree; ++d) {
            GFP ops;
            ops.SetOperand(last);
            // Each new degree multiplies the previous generator by (x + Exp(d − 1)), so growing
            // from the last cached entry keeps every lower degree available for reuse.
            Polynomial next = ops.Multiply(Polynomial(field_, {1, field_->Exp(d - 1)}));
            generatorCache_.push_back(next);
            last = std::move(next);
        }
    }
    return generatorCache_[static_cast<std::size_t>(degree)];
}

void RsEncoder::Encode(std::vector<std::int32_t>& codewords, std::int32_t ecCount) {
    if (ecCount == 0) Fail(ClassName(), "编码", "没有容错字节");
    const auto dataCount = static_cast<std::int32_t>(codewords.size()) - ecCount;
    if (dataCount <= 0) Fail(ClassName(), "编码", "未提供数据字节");
    const Polynomial generator = BuildGenerator(ecCount);
    GFP info;
    info.SetOperand(Polynomial(field_, std::vector<std::int32_t>(codewords.begin(), codewords.begin() + dataCount)));
    GFP shifted;
    shifted.SetOperand(info.MultiplyByMonomial(ecCount, 1));
    GFPP divider;
    divider.SetDivider(shifted);
    std::vector<Polynomial> results;
    divider.Divide(generator, results);
    const auto& r = results[1].GetCoefficients();
    const auto rn = static_cast<std::int32_t>(r.size());
    // The remainder carries no leading zero coefficients, so it can be shorter than ecCount. For
    // example, with ecCount 10 and a 9-coefficient remainder, one 0 is written before the nine.
    std::fill(codewords.begin() + dataCount, codewords.begin() + dataCount + ecCount - rn, 0);
    std::copy(r.begin(), r.end(), codewords.begin() + dataCount + ecCount - rn);
}

}  // namespace pixmond
