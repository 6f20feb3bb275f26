/*
 * Names character properties as bit masks, so that a unit's classes can be joined with | and
 * tested with & in one step. The single classes come first, and the groups below are built from
 * them.
 */
#pragma once

// The character properties that segmentation and the bidirectional analysis go by, under Unicode's short names.

#include "tool/char_properties.h"

namespace dom::char_class {

using mask = tool::char_property_mask;

// This one, `nd` and `pe` can be set beside a bidirectional class, so they are not part of
// `any_bidi`.
inline constexpr mask mn = mask_of(tool::char_property::nonspacing_mark);
inline constexpr mask nd = mask_of(tool::char_property::decimal_digit);
inline constexpr mask pe = mask_of(tool::char_property::close_punctuation);
inline constexpr mask l = mask_of(tool::char_property::bidi_l);
inline constexpr mask r = mask_of(tool::char_property::bidi_r);
inline constexpr mask al = mask_of(tool::char_property::bidi_al);
inline constexpr mask en = mask_of(tool::char_property::bidi_en);
inline constexpr mask es = mask_of(tool::char_property::bidi_es);
inline constexpr mask et = mask_of(tool::char_property::bidi_et);
inline constexpr mask an = mask_of(tool::char_property::bidi_an);
inline constexpr mask cs = mask_of(tool::char_property::bidi_cs);
inline constexpr mask on = mask_of(tool::char_property::bidi_on);

/// B, S, WS and ON.
inline constexpr mask neutral =
    mask_of(tool::char_property::bidi_b, tool::char_property::bidi_s, tool::char_property::bidi_ws) | on;
inline constexpr mask right_to_left = r | al;
// bidi_analysis adds `on` to a unit with none of these bits, so a class left out here would be
// treated as neutral.
inline constexpr mask any_bidi = l | right_to_left | en | es | et | an | cs | neutral;

} // namespace dom::char_class
