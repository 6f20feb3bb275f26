#pragma once

#include <compare>
#include <vector>

#include "css/values/color.h"
#include "tool/value.h"

namespace css {

enum class transformation_kind { color_schema = 0, contrast_brightness_gamma = 1, colorize = 2, opacity = 3 };

/// A recolouring of an image. Records are unique in the process and never change or go away, so a bitmap can remember
/// its transformed pixels by the record's address.
struct transformation {
    transformation_kind kind = transformation_kind::color_schema;
    /// Resolved RGB colours: one or five for `color_schema`, one for `colorize`.
    std::vector<color> colors;
    /// As written, unchecked: three for `contrast_brightness_gamma`, one for `opacity` (1 is opaque).
    std::vector<double> numbers;

    friend auto operator<=>(const transformation&, const transformation&) = default;
};

/// The index that an image layer without a transformation holds.
inline constexpr int no_transformation = -1;

/// The process-wide table of transformations, which style records name by index. Safe on any thread.
namespace transformation_cache {

/// The index of the record that equals `record`, which is added when it is new.
int find_or_add(const transformation& record);

/// The record at `index`; null for `no_transformation`.
const transformation* at(int index);

} // namespace transformation_cache

/// Reads a call of color-schema(), contrast-brightness-gamma(), colorize() or opacity() into the index of its record.
/// A bad call is reported and leaves `index` alone, as does, silently, a term that is no call.
void parse_image_transformation(int& index, const tool::value& term);

} // namespace css
