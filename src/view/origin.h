#pragma once

// Where a document came from, and what code of that origin may reach.

#include "tool/string.h"

#include <cstdint>
#include <optional>

namespace dom {
class element;
}

namespace view {

class document;

/// Pages from a server (any URL that is asked of one, `net::is_server_url`) are told apart by scheme, host and port.
/// Every other document (a file, the module's own resources, what the host supplies) has the one local origin.
class origin {
public:
    /// The local origin.
    origin() = default;
    /// The origin of a document loaded from `url`; that of no URL for `mixed_source`.
    static origin of_url(std::string_view url);

    /// Of two origins that both take part in asking for something, the one with the powers of neither beyond the
    /// other's: either where they are the same or one is local, else (two servers) the origin of no URL, which is no
    /// document's, so that what it sees and reads is what both may.
    static origin least(const origin& a, const origin& b);

    bool is_local() const { return scheme_.empty(); }
    friend bool operator==(const origin&, const origin&) = default;

private:
    tool::string scheme_; ///< Empty for the local origin; "*", which no URL has, for the origin of no URL.
    tool::string host_;
    int port_ = 0;
};

/// The source of what is handed on by code that runs of two servers led to (`actor::code_url`): its origin is the one
/// of no URL, as `origin::least` gives it for two servers.
inline constexpr std::string_view mixed_source = "about:mixed-origins";

/// What reaches beyond a document.
enum class capability {
    files,        ///< Reading and writing the user's files.
    clipboard,    ///< Reading what the clipboard holds.
    host_methods, ///< Calling the functions that the host answers.
    window,       ///< Changing the window that shows the document: its shape and its transparency.
};

/// Whether code of `asking` may use `what`. A null origin is the host's own call, which may use everything.
bool may_use(const origin* asking, capability what);

/// The origin as which what `named_by` names for a document in `holder` is requested: that of the URL of the markup,
/// sheet or code that names it where that is a server's, else the document's own.
origin referrer_origin(const document& holder, std::string_view named_by);

/// Whether a resource at `url` may be requested as `asking`: another origin than the local one names no file, and no
/// module path outside the program's folder.
bool may_request(const origin& asking, std::string_view url);

/// Whether code of `reading` may have the bytes or the text of the resource at `url` that was requested, or handed
/// over, as `requested_as`. The local origin reads every resource; another one what was requested as its own, and
/// what its own server sent, but nothing that it may not request. A null `reading` is the host, which reads all.
bool may_read(const origin* reading, const origin& requested_as, std::string_view url);

/// The origin of code that `running` holds, whose text came from `source`: the URL of that text where it is not the
/// document's own (an include, a linked or imported sheet, an attribute that such code wrote), else empty.
origin source_origin(const document& running, std::string_view source);

/// The origin of what an element's markup says (its attributes, the code and paths that they give): that of the
/// resource that made or wrote it (`dom::element::markup_source`), else its document's. None for an element in no
/// document.
std::optional<origin> markup_origin(dom::element& element);

/// The origin with which a behaviour of `element` acts: that of the resource that named it in a style, where that is
/// of another origin than the document (`named_by`, as `behavior::event_handler::named_by` keeps it), else that of
/// what made the element (`markup_origin`). None for an element in no document.
std::optional<origin> behavior_origin(dom::element& element, std::string_view named_by);
/// The URL whose origin `behavior_origin` answers: `named_by` where it is given, else the element's `markup_source`.
/// What the behaviour hands on is of it.
std::string_view behavior_source(const dom::element& element, std::string_view named_by);

/// Of two sources that both took part in making or writing something, the one whose origin is the least of theirs
/// (`origin::least`): `a` where the origins are the same or `b` is local, `b` where `a` is local, else (two servers)
/// `mixed_source`. Empty stands for the document's own, which takes nothing from the other; so the answer does not
/// depend on which came first, but for which of two URLs of one origin it names.
tool::string least_source(std::string_view a, std::string_view b);

/// Where the text of code or markup came from, as `source_origin` takes it: `source` when its origin is not that of the
/// document that gets the text, else empty. Every source of another origin that a document keeps is named here, which
/// marks the document as holding such text (`document::holds_foreign_text`).
tool::string foreign_source(const document& receiving, std::string_view source);

/// The document that code runs for, as what remembers the code keeps it: by its number (`document::serial`), which
/// keeps the document in nothing, and by its origin. Code of no document (serial 0) is code of that origin in a
/// document of its own, as a null document is below.
struct run_place {
    std::uint64_t serial = 0; ///< Of the document; 0 for none.
    origin page;

    static run_place of(const document* running);
    friend bool operator==(const run_place&, const run_place&) = default;
};

/// Whether code of `asking` that runs for the document `running` may see `target`. It sees every element of its own
/// document; beyond it only documents of an origin that both the code and its document have, so that code from
/// elsewhere gains the sight of neither. An element in no document is seen by nobody. A null `running` stands for
/// code of that origin in a document of its own.
bool may_see(const origin& asking, const run_place& running, const document& holder);
bool may_see(const origin& asking, const document* running, dom::element& target);
/// The same for every element of `holder`.
bool may_see(const origin& asking, const document* running, const document& holder);
inline bool may_see(const origin& asking, dom::element& target) {
    return may_see(asking, nullptr, target);
}

/// Whether code of `asking` may load a document into `frame`: a frame of a document of that origin, or one that shows
/// a document of that origin already.
bool may_load_into(const origin& asking, dom::element& frame);

/// Where a document that `asker` (a link, a form, a frame, the page itself) wants shown in `wanted` goes: a frame, or
/// null for the window. It is judged by the origin of the asker's markup (`markup_origin`). That is `wanted` when
/// that origin may load into it (for the window: when it shows a page of that origin), or when `wanted` is the asker
/// itself, a frame that shows nothing yet and asks for its own source, made by markup of that origin: markup fills the
/// frame that it made, as a frame of an include is part of its page, but code that wrote the source of another's frame
/// does not. Else it is the frame that shows the asking page itself, or the window when that
/// page is the window's. Nowhere when the asking page is in no view any more, or when the asker's markup is of another
/// origin than that page (a served include in a local page).
std::optional<dom::element*> load_destination(dom::element& asker, dom::element* wanted);

} // namespace view
