#pragma once

#include "tool/object.h"
#include "tool/string.h"
#include "view/document_budget.h"
#include "view/html/scanner.h"
#include "view/html/source_text.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace view {
class data_request;
class document;
class view;
} // namespace view

namespace html {

/// What the includes of one document have asked for: how many, and until when all of them may wait for their servers.
class include_requests {
public:
    /// A request for the include at `url`, holding its room in the view's budget of documents, or null beyond the
    /// includes that one document may ask for or the room that the view has left.
    tool::handle<view::data_request> make(view::view& view, const tool::string& url, const tool::string& referrer);

private:
    int made_ = 0;
    /// However many there are, the includes of one document wait for their servers as long as one exchange may.
    std::optional<std::chrono::steady_clock::time_point> deadline_;
};

/// The answers to the INCLUDE elements of one document, fetched before it is parsed, in the order in which its markup
/// names them. An include that finds no answer here shows its own content: the parse waits for no server.
class included_documents {
public:
    /// `bytes` are empty where the include could not be had; `room` holds the room in the view's budget otherwise.
    void add(tool::string url, tool::string bytes, view::document_claim room);

    struct answer {
        tool::string bytes;
        view::document_claim room;
    };
    /// The first answer to `url` not taken yet; null when the include has none, or the one it had failed.
    answer* take(const tool::string& url);

private:
    struct entry {
        tool::string url;
        answer given;
        bool is_taken = false;
    };
    std::vector<entry> entries_;
};

/// Reads the markup of a document ahead of its parse for the INCLUDE elements that it names, and asks the view for
/// each in turn, as the parse would: an include's own includes are read in its place, and its content is skipped once
/// it is had. An answer from a server is delivered as other loads are, so that the view's thread never waits for one;
/// the reading goes on where it stopped when the answer, or its failure, arrives.
class include_fetch final : public tool::object {
public:
    /// Called once, when every include has its answer, with the markup and the answers.
    using parse_callback = std::function<bool(view::view&, std::string_view, included_documents&)>;

    /// Answers what `parse` answered when nothing had to be waited for; otherwise `parse` is called later, from the
    /// delivery of the last answer, and the answer is empty. Nothing is called once the view drops the requests, or
    /// once `document` leaves its view, since its requests then end.
    static std::optional<bool> run(view::view& view, view::document& document, std::string_view bytes,
                                   parse_callback parse);

    include_fetch(const include_fetch&) = delete;
    include_fetch& operator=(const include_fetch&) = delete;

private:
    include_fetch(view::document& document, std::string_view bytes, parse_callback parse);

    /// Reads on; false while an answer is awaited.
    bool read_on(view::view& view);
    /// True when the include at the scanner waits for a server.
    bool ask_for_include(view::view& view);
    void take_answer(view::data_request& request, bool answered);
    /// Answers whether the document was parsed.
    bool arrived(view::view& view, view::data_request& request);
    tool::string server_origin() const;

    tool::handle<view::document> document_;
    tool::string bytes_;
    source_text source_;
    scanner scanner_;
    parse_callback parse_;
    included_documents found_;
    include_requests requests_;
    /// Between a PRE start tag and the next PRE end tag.
    bool is_in_pre_ = false;
};

} // namespace html
