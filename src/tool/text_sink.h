#pragma once

#include "tool/array.h"
#include "tool/string.h"

namespace tool {

/// Where a text writer's output goes.
class text_sink {
public:
    virtual ~text_sink() = default;

    /// 16-bit text, which the sink encodes as it chooses.
    virtual void write_units(wrange units) = 0;
    /// 8-bit text, taken as it is.
    virtual void write_bytes(range bytes) = 0;
};

/// Collects 16-bit text. Each byte becomes the unit of the same value.
class ustring_sink final : public text_sink {
public:
    void write_units(wrange units) override { text_ += units; }
    void write_bytes(range bytes) override;

    const ustring& text() const noexcept { return text_; }

private:
    ustring text_;
};

/// Appends UTF-8 to the caller's array, which is complete after every write. A surrogate pair becomes one sequence,
/// also when its halves come in two writes.
class utf8_sink final : public text_sink {
public:
    explicit utf8_sink(byte_array& bytes) : bytes_(bytes) {}

    void write_units(wrange units) override;
    void write_bytes(range bytes) override { bytes_.append(as_bytes(bytes)); }

private:
    byte_array& bytes_;
    /// The last unit written, and the size of the array just after it.
    wchar_t last_unit_ = 0;
    int last_end_ = 0;
};

} // namespace tool
