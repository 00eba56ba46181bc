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
                         EcFunction ecFn, std::vector<std::uint8_t>& out) {
    struct Block {
        std::int32_t offset, dataCount, ecCount;
    };
    // Scratch kept per thread: after the first symbol an interleaving allocates nothing.
    thread_local std::vector<Block> list;
    thread_local std::vector<std::uint8_t> ec;
    list.clear();
    list.reserve(static_cast<std::size_t>(std::max(blocks, 0)));
    std::int32_t offset = 0, maxData = 0, maxEc = 0, ecTotal = 0;
    for (std::int32_t i = 0; i < blocks; ++i) {
        const auto [d, e] = GetBlockByteCounts(total, data, blocks, i);
        list.push_back({offset, d, e});
        maxData = std::max(maxData, d);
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

    out.resize(static_cast<std::size_t>(total));
    std::uint8_t* w = out.data();
    for (std::int32_t k = 0; k < maxData; ++k)
        for (const Block& b : list)
            if (k < b.dataCount) *w++ = dataBytes[b.offset + k];
    for (std::int32_t k = 0; k < maxEc; ++k)
        for (std::size_t i = 0; i < list.size(); ++i)
            if (k < list[i].ecCount) *w++ = ec[i * static_cast<std::size_t>(maxEc) + static_cast<std::size_t>(k)];
}

}  // namespace pixmond
