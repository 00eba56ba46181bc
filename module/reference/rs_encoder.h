#pragma once
// Reed–Solomon error correction the plain way (ISO/IEC 18004, 7.5.2): the data, shifted up by
// the number of EC code words, divided by the generator prod (x - 2^i), i = 0..n-1, on the
// polynomial classes; the remainder is the error correction. Reference only: the module computes
// the same code words with ComputeEcCodewords (arithmetic/reed_solomon.h).

#include <cstdint>
#include <string>
#include <vector>

#include "reference/polynomial.h"

namespace pixmond {

// The plain procedure, on the polynomial classes.
class RsEncoder {
public:
    // Fails (source "RS编码器类", method "RS编码器", message "GF标识不相同") unless field is
    // the same field as QrField(). Precondition (not checked): field is not null.
    void Init(FieldPtr field);
    // The generator of that degree, extending the cache. Precondition (not checked): degree >= 0.
    Polynomial BuildGenerator(std::int32_t degree);
    // codewords holds the data followed by ecCount entries; those are overwritten with the EC
    // code words. Fails (method "编码") with "没有容错字节" for ecCount 0, then with
    // "未提供数据字节" when there are no data entries. Precondition (not checked): ecCount >= 0.
    void Encode(std::vector<std::int32_t>& codewords, std::int32_t ecCount);

    static const std::string& ClassName();  // "RS编码器类"

private:
    FieldPtr field_;
    std::vector<Polynomial> generatorCache_;
};

}  // namespace pixmond
