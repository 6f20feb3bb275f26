#pragma once

// On whose behalf the engine acts on this thread: code of an origin that runs for a document, or the user and the host,
// who act for themselves. Code that other code sets going acts for both: it has the least powers of every origin that
// led to it.

#include "tool/string.h"
#include "view/origin.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace dom {
class element;
}

namespace view {

class document;

/// What the last note of who changed an element found, while code acts that has fewer powers than local code
/// (`dom::element::note_changer`): the children of one parent are noted one after another, each as the one before
/// was, and find the answer here without a walk up to their view or a look at its records. It holds while no record
/// of any view and no list of children has changed since (`cause_records::generation`).
struct change_note_hint {
    std::uint64_t generation = 0;
    /// The parent that the children noted wait for.
    const dom::element* parent = nullptr;
    /// Its count of the children that wait for it.
    int* waiting = nullptr;
    /// Whether it hands down the record of the code that acts; else its style waits and it answers that code alone.
    bool hands_down = false;
    /// The document (`document::serial`) whose own code the code that acts was found to be (`actor::is_own_code_of`);
    /// 0 for none yet. The code that acts stays the same while it acts, and no other document has the number.
    std::uint64_t own_code_of = 0;
};

/// Who asks for what is done, and with what powers: code that runs for a document (a script, with the origin of its
/// text; a behaviour of the module, with that of what made its element), or nobody, which stands for the user's own
/// input and for the host. Code also answers for the runs of code that led to it (a script that called it, fired its
/// event, or changed what it runs for): it sees, uses, requests and reads only what each of them may as well.
///
/// It is a value that every record of the cause of later work keeps (what changed an element, who started a timer or
/// an animation, who posted an event, what changed the sizes that the next paint tells), and it keeps nothing alive:
/// the documents that code ran for are named by number and origin, never held.
class actor {
public:
    /// The user or the host.
    actor();
    /// Code of `asking` that runs for `running`. Without an origin it is code that sees no document at all. `source`
    /// is where the code's text came from, as `source_origin` takes it: empty for the document's own.
    actor(std::optional<origin> asking, const document* running, std::string_view source = {});
    actor(const actor&);
    actor& operator=(const actor&);
    ~actor();

    /// Whoever acts on this thread now.
    static actor now();
    /// Whether code acts on this thread now with fewer powers than local code has, which is when what it changes
    /// has to remember it (`least`).
    static bool is_narrowed_now();
    /// The same as `now`, shared: records that many elements keep of one run hold one copy. Null for nobody.
    static std::shared_ptr<const actor> shared_now();
    /// Where code acts now with fewer powers than local code has (`is_narrowed_now`), the record that `shared_now`
    /// answers, seen without a copy: it lasts while that code acts. Null otherwise. `hint`, when given, is set to
    /// what that code's last note of a changer found, which lasts as long.
    static const std::shared_ptr<const actor>* narrowed_record_now(change_note_hint** hint = nullptr);

    /// Who acts for both: nobody when neither is code, else the code of either, led to also by the other.
    static actor least(const actor& a, const actor& b);

    bool is_code() const { return runs_ != nullptr; }
    /// The origin of the code's own text; none for nobody, and for code that sees no document.
    const std::optional<origin>& asking() const;
    /// The origin by which what it may use is judged (`view::may_use`): the least of its own and those of every run
    /// that led to it (`origin::least`). None for nobody, and for code that sees no document or was led to by such
    /// code.
    std::optional<origin> least_origin() const;
    /// The URL of the code's text: of its resource, or of its document for the document's own; where a run of a
    /// server led to it, that run's, so that what it hands on is of that origin; `mixed_source` where runs of two
    /// servers, its own among them, did. Empty for nobody.
    tool::string code_url() const;

    /// Whether it may see `target`: the user and the host see everything, code what `view::may_see` lets it and
    /// every run that led to it.
    bool may_see(dom::element& target) const;
    /// Whether it may act for `target` where the user chose for it, as by moving the focus to it or away from it. The
    /// user and the host act for every element; code for the elements that it may see and whose markup its origin
    /// made, as every run that led to it (`maker_origin`). Local code of a local page acts for all that it sees.
    bool may_act_for(dom::element& target) const;
    /// Whether it may use `what`: the user and the host everything, code what every origin that led to it may.
    bool may_use(capability what) const;
    /// Whether it may ask for `url` (`view::may_request`): the user and the host anything, code what every origin
    /// that led to it may.
    bool may_request(std::string_view url) const;
    /// Whether it may have what was had from `url` as `requested_as` (`view::may_read`): the user and the host
    /// everything, code what every origin that led to it may.
    bool may_read(const origin& requested_as, std::string_view url) const;
    /// Whether it has fewer powers than local code that runs for a local document.
    bool is_narrowed() const;
    /// Whether it is the code of `page` itself: of the page's origin and named by its location, as every script of
    /// the page's own text is, running for the page and led to by no other run. Such code leads every script of a page
    /// that holds no text of another origin (`document::holds_foreign_text`) to nothing more than that script's own
    /// powers.
    bool is_own_code_of(const document& page) const;

    friend bool operator==(const actor&, const actor&);

private:
    /// Code of one origin for one document, whose powers a run keeps within.
    struct run_link {
        std::optional<origin> asking;
        run_place running;
        tool::string url; ///< Of the code's text: its resource's, or its document's for the document's own.
        bool holds_every_power() const;
        bool may_see(dom::element& target) const;
        bool may_act_for(dom::element& target) const;
        friend bool operator==(const run_link&, const run_link&) = default;
    };

    struct runs {
        run_link own;
        /// The runs that led to this one and would take some of its powers; each once.
        std::vector<run_link> led_by;
        /// Whether `link` would take some powers that these runs have.
        bool would_take(const run_link& link) const;
        /// Adds `link` where it takes some powers that these runs have; answers whether it did.
        bool add(const run_link& link);
    };

    /// Whether `judge` answers yes for its own run and every one that led to it.
    template <class Judge>
    bool all_runs(Judge judge) const;

    friend class actor_scope;

    /// Shared by every copy, so that a record costs a pointer; null for nobody.
    std::shared_ptr<const runs> runs_;
};

/// The origin of the markup that made `element` (`dom::element::maker_source`), whatever code wrote its attributes
/// since; none for an element in no document.
std::optional<origin> maker_origin(dom::element& element);

/// Where markup that is handed to an element in `receiving` now comes from, as `foreign_source` gives it: the URL of
/// the code that acts, or while nobody does `otherwise` (the URL of the markup that made the element, which the engine
/// or the host hands on). What such markup names is requested as that origin's, wherever it goes.
tool::string handed_source(const document& receiving, std::string_view otherwise);

/// Who issues the command of `item` (a tool bar button, a menu item, what a page's key binding presses) to the control
/// `receiver`: the markup that gave the item its command, and the code that pressed it, if code did. Where either is of
/// another origin than the local one, that origin stands for both. A menu item is out of its document by the time its
/// command arrives; its markup then counts as of the receiver's document, unless it came from elsewhere. None when
/// neither is in a document.
std::optional<origin> command_issuer(dom::element& item, dom::element& receiver);

/// Makes `acting` the one who acts on this thread while it lasts. Scopes nest, and the innermost one holds: the host's
/// calls, and the loops that take the user's input from the queue while code runs, open one of nobody's around
/// whatever code they start. Code that starts while other code acts is led to by it (`actor::least`), also code that a
/// window message starts which Windows sends for what the other code did.
class actor_scope {
public:
    explicit actor_scope(actor acting);
    /// Who acts in this scope.
    const actor& acting() const { return acting_; }
    actor_scope(const actor_scope&) = delete;
    actor_scope& operator=(const actor_scope&) = delete;
    ~actor_scope();

private:
    friend class actor;
    /// `acting`, led to by whoever acts now.
    static actor led_to(actor acting);
    /// The record of who acts, made when first asked for, which the scopes around it that act the same share. Code.
    const std::shared_ptr<const actor>& shared() const;
    /// The outermost of the scopes around this one, itself included, that act the same, which keeps what they share.
    const actor_scope& sharing() const;

    const actor acting_;
    const bool narrowed_ = acting_.is_narrowed();
    const actor_scope* const outer_;
    mutable const actor_scope* sharing_ = nullptr; ///< Found when first asked for.
    mutable std::shared_ptr<const actor> shared_;  ///< Made when first asked for.
    mutable change_note_hint hint_;
};

} // namespace view
