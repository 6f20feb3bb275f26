#pragma once

#include <agg_math_stroke.h>
#include <agg_vertex_sequence.h>

namespace gfx {

enum class line_cap { butt = 0, square = 1, round = 2 };
enum class line_join { miter = 0, miter_revert = 1, round = 2, bevel = 3, miter_round = 4 };

/// The shape of a stroke. A cap that has no name here is a butt, and such a join is a bevel.
struct stroke_style {
    double width = 1; ///< in user units
    line_cap cap = line_cap::round;
    line_join join = line_join::round;
};

/// Makes the outline of the stroke along one sub-path of line segments, to be filled by the non-zero rule. It is the
/// generator type of `agg::conv_adaptor_vcgen`, whose calling convention it follows.
class stroke_generator {
public:
    /// How far a miter may reach from its corner, in stroke widths.
    static constexpr double miter_limit = 4;

    void configure(const stroke_style& style, double approximation_scale);

    void remove_all();
    void add_vertex(double x, double y, unsigned command);

    void rewind(unsigned path_id);
    unsigned vertex(double* x, double* y);

private:
    using point_list = agg::pod_bvector<agg::point_d>;

    /// Computes the outline's points around the next vertex; false when both sides are done.
    bool next_corner();
    bool at_contour_end() const;

    agg::math_stroke<point_list> math_;
    agg::vertex_sequence<agg::vertex_dist> line_;
    bool closed_ = false;

    // The outline runs forward along one side of the line and back along the other: one contour through both caps
    // for an open line, and two contours for a closed one.
    unsigned corner_count_ = 0;
    unsigned corners_done_ = 0;
    point_list corner_;
    unsigned points_done_ = 0;
    bool contour_open_ = false;
};

} // namespace gfx
