// Reed–Solomon blocks and their interleaving (ISO/IEC 18004, 7.6).
#include <algorithm>

#include "codewords/encoder.h"
#include "arithmetic/reed_solomon.h"
#include "pixmond/failure.h"

namespace pixmond {

std::pair<std::int32_t, std::int32_t> Encoder::GetBlockByteCounts(std::int32_t total, std::int32_t data,
                                                                  std::int32_t blocks, std::int32_t id) {
    if (id >= blocks) Fail(ClassName(), "根据块ID取数据字节数和容错字节数", "无效值");
    const std::int32_t group2 = total % blocks;
    const std::int32_t group1 = blocks - group2;
    const std::int32_t total1 = total / blocks;
    const std::int32_t data1 = data / blocks;
    const std::int32_t ec1 = total1 - data1;
    const std::int32_t ec2 = (total1 + 1) - (data1 + 1);
    if (id < group1) return {data1, ec1};
    return {data1 + 1, ec2};
}

void Encoder::Interleave(const std::uint8_t* dataBytes, std::int32_t total, std::int32_t data, std::int32_t blocks,
                         EcFunction ecFn, std::vector<std::uint8_t>& out, std::vector<BlockSpan>& list,
                         std::vector<std::uint8_t>& ec) {
    list.clear();
    list.reserve(static_cast<std::size_t>(std::max(blocks, 0)));
    std::int32_t offset = 0, maxEc = 0, ecTotal = 0;
    for (std::int32_t i = 0; i < blocks; ++i) {
        const auto [d, e] = GetBlockByteCounts(total, data, blocks, i);
        list.push_back({offset, d, e});
        maxEc = std::max(maxEc, e);
        offset += d;
        ecTotal += e;
    }
    if (data != offset) Fail(ClassName(), "交错容错字节", "数据字节数写偏移量不匹配");
    // The blocks must fill the symbol exactly; checked before writing, so the writes below
    // stay inside out.
    if (data + ecTotal != total) Fail(ClassName(), "交错容错字节", "交错出错");

    ec.assign(static_cast<std::size_t>(blocks) * static_cast<std::size_t>(maxEc), 0);
    for (std::size_t i = 0; i < list.size(); ++i)
        ecFn(dataBytes + list[i].offset, list[i].dataCount, list[i].ecCount, ec.data() + i * static_cast<std::size_t>(maxEc));

    // Byte k of every block comes before byte k + 1 of any: byte k of block i goes to
    // k × blocks + i. The blocks are ordered short before long (one byte longer) and have one
    // count of EC bytes, so only the long blocks' last data byte falls out of that grid: after
    // the grid's rows, one per long block in block order. Written block by block, without a test
    // per byte.
    const std::int32_t shortData = list.empty() ? 0 : list.front().dataCount;
    out.resize(static_cast<std::size_t>(total));
    std::uint8_t* w = out.data();
    const auto stride = static_cast<std::size_t>(blocks);
    std::uint8_t* lastOfLong = w + static_cast<std::size_t>(shortData) * stride;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const BlockSpan& b = list[i];
        const std::uint8_t* src = dataBytes + b.offset;
        std::uint8_t* at = w + i;
        for (std::int32_t k = 0; k < shortData; ++k, at += stride) *at = src[k];
        if (b.dataCount > shortData) *lastOfLong++ = src[shortData];
        const std::uint8_t* e = ec.data() + i * static_cast<std::size_t>(maxEc);
        at = w + data + i;
        for (std::int32_t k = 0; k < maxEc; ++k, at += stride) *at = e[k];
    }
}

}  // namespace pixmond
