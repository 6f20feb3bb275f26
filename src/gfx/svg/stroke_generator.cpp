/*
 * Generates the outline of a stroked line, one vertex per call. The caller configures it, adds the
 * line's vertices, calls rewind() and then vertex() until that gives the stop command. A corner,
 * which is a cap or a join, is computed only when its turn comes, and its points are handed out
 * from corner_. An open line gives one contour, out along one side and back along the other; a
 * closed one gives two.
 */
#include "gfx/svg/stroke_generator.h"

#include "gfx/svg/affine.h"

namespace gfx {
namespace {

/// The points of a round cap or join grow with width times approximation scale; this holds them to a few hundred.
constexpr double max_scaled_width = 8192;

} // namespace

void stroke_generator::configure(const stroke_style& style, double approximation_scale) {
    const double width = bounded(style.width);
    math_.width(width);
    math_.miter_limit(miter_limit);
    // A width of 16384, for example, limits the scale to 0.5.
    math_.approximation_scale(std::min(approximation_scale, max_scaled_width / width));
    math_.line_cap(style.cap <= line_cap::round ? static_cast<agg::line_cap_e>(style.cap) : agg::butt_cap);
    math_.line_join(style.join <= line_join::miter_round ? static_cast<agg::line_join_e>(style.join) : agg::bevel_join);
}

void stroke_generator::remove_all() {
    line_.remove_all();
    closed_ = false;
}

void stroke_generator::add_vertex(double x, double y, unsigned command) {
    if (agg::is_vertex(command))
        line_.add({x, y});
    else
        closed_ = agg::is_closed(command);
}

void stroke_generator::rewind(unsigned) {
    line_.close(closed_);
    // Counted after close(), which drops points that coincide.
    const unsigned count = line_.size();
    closed_ = closed_ && count > 2;
    // An open line of three points has 2 * 2 corners: a cap, a join, the cap at the far end, and a
    // join on the way back. A closed triangle has six joins, three to a side.
    corner_count_ = count < 2 ? 0 : 2 * (closed_ ? count : count - 1);
    corners_done_ = 0;
    corner_.remove_all();
    points_done_ = 0;
    contour_open_ = false;
}

unsigned stroke_generator::vertex(double* x, double* y) {
    while (points_done_ == corner_.size()) {
        if (contour_open_ && at_contour_end()) {
            contour_open_ = false;
            return unsigned{agg::path_cmd_end_poly} | agg::path_flags_close;
        }
        if (!next_corner())
            return agg::path_cmd_stop;
    }

    const agg::point_d& point = corner_[points_done_++];
    *x = point.x;
    *y = point.y;
    const bool continues = contour_open_;
    contour_open_ = true;
    return continues ? agg::path_cmd_line_to : agg::path_cmd_move_to;
}

bool stroke_generator::at_contour_end() const {
    // A closed line's first contour ends halfway, where one side is done.
    return corners_done_ == corner_count_ || (closed_ && corners_done_ == corner_count_ / 2);
}

bool stroke_generator::next_corner() {
    if (corners_done_ == corner_count_)
        return false;

    const unsigned per_side = corner_count_ / 2;
    const bool forward = corners_done_ < per_side;
    const unsigned step = corners_done_++ % per_side;
    const unsigned index = forward ? step : line_.size() - 1 - step;

    // A vertex holds the length of the segment that leaves it in the forward direction.
    const agg::vertex_dist& here = line_[index];
    const agg::vertex_dist& behind = forward ? line_.prev(index) : line_.next(index);
    const agg::vertex_dist& ahead = forward ? line_.next(index) : line_.prev(index);
    // On the way back from vertex 2 to vertex 0, vertex 1 has 2 behind it. The segment between
    // them leaves vertex 1 in the forward direction, so its length is found in `here`.
    const double length_behind = forward ? behind.dist : here.dist;
    const double length_ahead = forward ? here.dist : ahead.dist;

    if (step == 0 && !closed_)
        math_.calc_cap(corner_, here, ahead, length_ahead);
    else
        math_.calc_join(corner_, behind, here, ahead, length_behind, length_ahead);
    points_done_ = 0;
    return true;
}

} // namespace gfx
