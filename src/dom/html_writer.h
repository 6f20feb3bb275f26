#pragma once

// Writes the tree back out, as markup or as plain text.

#include "dom/bookmark.h"

namespace dom::html_writer {

/// One unit, escaped. Line ends are markup in normal text and stay line ends in preformatted text.
void write_char(tool::text_sink& sink, wchar_t unit, bool preformatted);

/// `depth` is the number of tabs before a block-level tag; the two keep it up to date.
void write_open_tag(element& source, tool::text_sink& sink, int& depth);
void write_close_tag(element& source, tool::text_sink& sink, int& depth);

/// These write the walker's whole range.
void write_markup(tool::text_sink& sink, position_walker& walker);
void write_text(tool::text_sink& sink, position_walker& walker);
void write_pre_text(tool::text_sink& sink, position_walker& walker);

void write_range_text(tool::text_sink& sink, const bookmark& start, const bookmark& end);

/// The range between the clipboard's fragment comments, inside the tags of the elements that it starts and ends in.
void write_range_fragment(tool::text_sink& sink, const bookmark& start, const bookmark& end);

} // namespace dom::html_writer
