#pragma once

#include "product_behaviors/custom_behavior.h"

#include <string>

namespace product {

/// Paints the shell's icon for the file that "filename" names, small unless "large" is present, centred.
class behavior_shell_icon final : public custom_behavior {
public:
    behavior_shell_icon() : custom_behavior(api::event_group::draw) {}

    bool on_draw(element_handle element, std::uint32_t layer, HDC dc, const RECT& area) override;
};

/// Copies once, when attached, the text of the element whose "linkto" equals this one's "fillfrom".
class behavior_link_kovd final : public custom_behavior {
public:
    behavior_link_kovd() : custom_behavior(0) {}

    void attached(element_handle element) override;
};

/// Paints the "title" in place of the content, its outer blanks (or all, with "fillAll") shown as a special character.
class behavior_mocktext final : public custom_behavior {
public:
    behavior_mocktext() : custom_behavior(api::event_group::draw) {}

    bool unpack_draw(element_handle element, api::draw_params& params) override;
};

/// Ctrl+C puts a plain-text summary of the element on the clipboard: the document's title between separator lines,
/// then the text of each shown child that has children of its own. Password fields are left out.
class behavior_serialize final : public custom_behavior {
public:
    behavior_serialize() : custom_behavior(api::event_group::key) {}

    bool on_key(element_handle element, element_handle target, std::uint32_t command, std::uint32_t key,
                std::uint32_t keys) override;

    /// The text that Ctrl+C places.
    static std::wstring summary_of(element_handle element);
};

} // namespace product
