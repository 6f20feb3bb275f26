#include "css/cascade/master_sheet.h"

#include <atomic>

#include "css/cascade/tag_defaults.h"
#include "css/parse/parser.h"
#include "platform/critical_section.h"
#include "platform/module.h"
#include "view/document.h"

namespace css {

namespace {

constexpr const char* master_url = "res:master.css";

/// The sheet belongs to a document that no view shows, which also holds the images that its rules name.
class master_document {
public:
    static master_document& instance() {
        static master_document master;
        return master;
    }

    style_sheet& sheet() {
        if (style_sheet* sheet = complete_sheet_)
            return *sheet;
        // Other threads wait here for the first parse. The parse itself comes back for the parents of its style sets.
        const tool::critical_section_guard guard(lock_);
        if (!document_) {
            document_ = tool::make_handle<view::document>(master_url);
            document_->holds_master_sheet = true;
            append(tool::as_text(api::load_master_css().value_or(tool::byte_range())));
            complete_sheet_ = &document_->style_sheet();
        }
        return document_->style_sheet();
    }

    void append(std::string_view utf8) {
        const tool::critical_section_guard guard(lock_);
        sheet();
        parse_utf8_sheet({*document_, master_url, "all", sheet_place::in_master_sheet(text_count_++)}, utf8);
    }

    void release() {
        const tool::critical_section_guard guard(lock_);
        complete_sheet_ = nullptr;
        document_ = nullptr;
    }

private:
    tool::critical_section lock_;
    tool::handle<view::document> document_;
    std::atomic<style_sheet*> complete_sheet_ = nullptr;
    unsigned text_count_ = 0;
};

} // namespace

style_sheet& master_style_sheet() {
    return master_document::instance().sheet();
}

void set_master_style_sheet_text(std::string_view utf8) {
    master_document::instance().append(utf8);
}

void shutdown() {
    master_document::instance().release();
    release_tag_default_styles();
}

} // namespace css
