#include "base/byte_matrix.h"

#include <algorithm>
#include <string>

#include "pixmond/failure.h"

namespace pixmond {

const std::string& ByteMatrix::ClassName() {
    static const std::string name = "字节矩阵类";
    return name;
}

Table2D<std::uint8_t> ByteMatrix::GetCells() const { return Table2D<std::uint8_t>{height_, width_, cells_}; }

void ByteMatrix::SetCells(const Table2D<std::uint8_t>& cells) {
    if (cells.rows <= 0 || cells.cols <= 0) Fail(ClassName(), "置字节矩阵()", "不是矩阵");
    // A table larger than the matrix, or one holding fewer cells than its rows and columns
    // say, would be copied past the end of one of the two.
    if (cells.rows > height_ || cells.cols > width_)
        Fail(ClassName(), "置字节矩阵()",
             "表格大于矩阵。表格：" + std::to_string(cells.rows) + "行" + std::to_string(cells.cols) + "列；矩阵：" +
                 std::to_string(height_) + "行" + std::to_string(width_) + "列");
    if (cells.cells.size() < static_cast<std::size_t>(cells.rows) * static_cast<std::size_t>(cells.cols))
        Fail(ClassName(), "置字节矩阵()", "表格的单元数少于行数乘列数");
    for (std::int32_t i = 0; i < cells.rows; ++i)
        std::copy_n(cells.cells.begin() + static_cast<std::ptrdiff_t>(i) * cells.cols, cells.cols, Row(i));
}

void ByteMatrix::Init(std::int32_t width, std::int32_t height) {
    // The cells first: a matrix whose cells cannot be had (no memory) keeps its old size with
    // its old cells, rather than a size with no cells behind it.
    cells_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    width_ = width;
    height_ = height;
}

void ByteMatrix::Clear(std::int32_t value) noexcept {
    std::fill(cells_.begin(), cells_.end(), static_cast<std::uint8_t>(value & 0xFF));
}

}  // namespace pixmond
