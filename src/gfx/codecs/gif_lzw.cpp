#include "gfx/codecs/gif_lzw.h"

#include "gfx/codecs/byte_reader.h"

namespace gfx {

namespace {

constexpr int largest_code_size = 12;
constexpr int table_size = 1 << largest_code_size;

/// Turns codes back into strings of indexes. A code below the clear code stands for itself; each later one for an
/// earlier code's string and one index more.
class lzw_decoder {
public:
    lzw_decoder(byte_view data, int minimum_code_size)
        : input_(data), minimum_code_size_(minimum_code_size), clear_code_(1 << minimum_code_size) {
        reset();
    }

    /// The next string, last index first; empty at the end of the data and on damage.
    std::span<const int> next_string() {
        string_.clear();
        std::optional<int> code = read_code();
        for (; code == clear_code_; code = read_code())
            reset();
        if (!code || *code == clear_code_ + 1 || !expand(*code))
            return {};
        if (previous_code_)
            add_entry();
        previous_code_ = code;
        previous_first_index_ = string_.back();
        return string_;
    }

private:
    struct entry {
        int prefix = 0;
        int suffix = 0;
    };

    void reset() {
        table_.resize(clear_code_ + 2);
        code_size_ = minimum_code_size_ + 1;
        previous_code_.reset();
    }

    std::optional<int> read_code() {
        for (; bit_count_ < code_size_; bit_count_ += 8) {
            if (input_.at_end())
                return {};
            bits_ |= input_.byte() << bit_count_;
        }
        const int code = bits_ & ((1 << code_size_) - 1);
        bits_ >>= code_size_;
        bit_count_ -= code_size_;
        return code;
    }

    bool expand(int code) {
        // A code that is not in the table yet is the entry being made: the previous string and its own first index.
        if (code >= std::ssize(table_)) {
            if (!previous_code_)
                return false;
            string_.push_back(previous_first_index_);
            code = *previous_code_;
        }
        for (; code >= clear_code_; code = table_[code].prefix) {
            if (code >= std::ssize(table_) || string_.size() > table_size) // Damaged entries can form a ring.
                return false;
            string_.push_back(table_[code].suffix);
        }
        string_.push_back(code);
        return true;
    }

    void add_entry() {
        if (table_.size() >= table_size)
            return;
        table_.push_back({*previous_code_, string_.back()});
        if (std::ssize(table_) >= 1 << code_size_ && code_size_ < largest_code_size)
            ++code_size_;
    }

    byte_reader input_;
    int bits_ = 0;
    int bit_count_ = 0;

    const int minimum_code_size_;
    const int clear_code_; ///< The end code follows it.
    int code_size_ = 0;
    std::vector<entry> table_;
    std::optional<int> previous_code_;
    int previous_first_index_ = 0;
    std::vector<int> string_;
};

} // namespace

std::optional<byte_buffer> expand_gif_indexes(byte_view data, int minimum_code_size, int color_count,
                                              std::size_t count) {
    if (minimum_code_size >= largest_code_size)
        return {};
    lzw_decoder decoder(data, minimum_code_size);
    byte_buffer indexes;
    while (indexes.size() < count) {
        const std::span<const int> string = decoder.next_string();
        if (string.empty())
            return {};
        for (auto index = string.rbegin(); index != string.rend() && indexes.size() < count; ++index) {
            if (*index >= color_count)
                return {};
            indexes.push_back(static_cast<std::uint8_t>(*index));
        }
    }
    return indexes;
}

} // namespace gfx
