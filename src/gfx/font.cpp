/*
 * Turns a list of face names into a GDI font and shares the result across the process. A font
 * picks a family from its list, makes a handle through create_hfont and takes its line height from
 * the device_font around it. get_font looks for an equal request first, then for a device of the
 * same pixel size and quality, and only then makes a handle, which shared_realization may swap for
 * an older one that GDI realized alike.
 */
#include "gfx/font.h"

#include "gfx/device_font.h"
#include "gfx/graphics.h"
#include "platform/options.h"
#include "platform/slim_lock.h"
#include "tool/chars.h"

#include <cstddef>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

namespace gfx {

namespace {

struct generic_family_entry {
    std::string_view name;
    font_family family;
    BYTE pitch_and_family;
};

// A name in this table never reaches GDI as a face name: "courier" asks for a fixed-pitch modern
// face, and GDI picks one. The pitch of the last entry goes unused, since create_hfont answers it
// with the stock font.
constexpr generic_family_entry generic_families[] = {
    {"serif", font_family::serif, VARIABLE_PITCH | FF_ROMAN},
    {"sans-serif", font_family::sans_serif, VARIABLE_PITCH | FF_SWISS},
    {"monospace", font_family::monospace, FIXED_PITCH | FF_MODERN},
    {"courier", font_family::monospace, FIXED_PITCH | FF_MODERN},
    {"cursive", font_family::cursive, VARIABLE_PITCH | FF_SCRIPT},
    {"script", font_family::cursive, VARIABLE_PITCH | FF_SCRIPT},
    {"fantasy", font_family::fantasy, VARIABLE_PITCH | FF_DECORATIVE},
    {default_face_list, font_family::system, 0},
};

const generic_family_entry* find_generic_family(std::string_view name) {
    for (const generic_family_entry& entry : generic_families) {
        if (tool::equals_ignore_case(name, entry.name))
            return &entry;
    }
    return nullptr;
}

BYTE chosen_quality() {
    constexpr BYTE qualities[] = {DEFAULT_QUALITY, NONANTIALIASED_QUALITY, ANTIALIASED_QUALITY, CLEARTYPE_QUALITY};
    const auto option = static_cast<std::size_t>(platform::options.fonts.load());
    return option < std::size(qualities) ? qualities[option] : DEFAULT_QUALITY;
}

int to_pixels(int decipoints, int dpi) {
    // MulDiv rounds to the nearest: at 96 dpi, 100 decipoints are 13.33 pixels and give 13.
    return MulDiv(decipoints, dpi, decipoints_per_inch);
}

int to_decipoints(int screen_pixels) {
    // The 64-bit product cannot overflow. At 96 dpi, 13 pixels make 9360 / 96 + 1 = 98 decipoints,
    // which to_pixels turns back into 13.
    return static_cast<int>(std::int64_t{screen_pixels} * decipoints_per_inch / screen_dpi() + 1);
}

LOGFONTA describe_face(std::string_view face) {
    LOGFONTA description{};
    description.lfCharSet = DEFAULT_CHARSET;
    // At most 31 characters are copied into the zeroed record, so the name always ends in a null.
    face.copy(description.lfFaceName, LF_FACESIZE - 1);
    return description;
}

/// The first installed family of a list, or else its last one.
std::string_view choose_face(std::string_view list) {
    // The last item is returned untested, so a list without commas costs no enumeration here. The
    // result is a view into the caller's text and must not outlive it.
    for (std::size_t comma; (comma = list.find(',')) != list.npos; list.remove_prefix(comma + 1)) {
        if (family_exists(list.substr(0, comma)))
            return list.substr(0, comma);
    }
    return list;
}

int CALLBACK stop_at_truetype(const LOGFONTA*, const TEXTMETRICA*, DWORD type, LPARAM found) {
    if (!(type & TRUETYPE_FONTTYPE))
        return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

} // namespace

font_family generic_family(std::string_view name) {
    const generic_family_entry* entry = find_generic_family(name);
    return entry ? entry->family : font_family::named;
}

bool family_exists(std::string_view name) {
    if (find_generic_family(name))
        return true;
    LOGFONTA description = describe_face(name);
    bool found = false;
    EnumFontFamiliesExA(window_dc().get(), &description, stop_at_truetype, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

gdi_object<HFONT> create_hfont(const graphics* surface, std::string_view face, int size, bool bold, bool italic,
                               int escapement) {
    const generic_family_entry* generic = find_generic_family(face);
    if (face.empty() || (generic && generic->family == font_family::system)) // Deleting a stock object is harmless.
        return gdi_object<HFONT>(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));

    LOGFONTA description = describe_face(generic ? "" : face);
    // A negative height asks GDI for the height of the characters without internal leading; 120
    // decipoints at 96 dpi give -16, and 0 leaves the choice to GDI.
    description.lfHeight = -to_pixels(size, surface ? GetDeviceCaps(surface->dc(), LOGPIXELSY) : screen_dpi());
    description.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = italic;
    description.lfQuality = chosen_quality();
    if (generic)
        description.lfPitchAndFamily = generic->pitch_and_family;
    else
        description.lfEscapement = escapement;
    return gdi_object<HFONT>(CreateFontIndirectA(&description));
}

font::font(tool::string face_list, int size, bool bold, bool italic, int escapement)
    : face_list_(std::move(face_list)), size_(size), bold_(bold), italic_(italic), escapement_(escapement) {}

font::font(const font& other) : font(other.face_list_, other.size_, other.bold_, other.italic_, other.escapement_) {}

HFONT font::handle(const graphics* surface) {
    // `surface` counts only while there is no device: later calls return the same handle until
    // release_handle. After a failure the next call tries again.
    if (!device_) {
        gdi_object<HFONT> created = create_hfont(surface, choose_face(face_list_), size_, bold_, italic_, escapement_);
        if (!created)
            return nullptr;
        adopt(std::make_shared<device_font>(std::move(created)));
    }
    return device_->handle();
}

void font::adopt(std::shared_ptr<device_font> device) {
    device_ = std::move(device);
    const std::string_view faces = face_list_;
    // For these lists the size asked for gives way to that of the GDI font, while the cache still
    // finds the font under the size asked for.
    if (faces.empty() || faces.starts_with('.'))
        size_ = to_decipoints(std::abs(device_->description().lfHeight));
    line_height_ = to_decipoints(device_->screen_metrics().height);
}

font* font_cache::get_font(const tool::string& face_list, int size, bool bold, bool italic, int escapement) {
    // The face lists in the keys belong to the cached fonts. Sizes that round to the same pixels share a GDI font, so
    // that an animated font size cannot use up the process's handles.
    using font_key = std::tuple<int, bool, bool, int, std::string_view>;
    using device_key = std::pair<font_key, BYTE>;
    static tool::slim_lock lock;
    static std::map<font_key, tool::handle<font>> fonts;
    static std::map<device_key, std::shared_ptr<device_font>> devices;

    const std::lock_guard guard(lock);
    if (const auto found = fonts.find({size, bold, italic, escapement, face_list}); found != fonts.end()) {
        // Makes the handle again if release_handle dropped it since.
        found->second->handle();
        return found->second.get();
    }

    const tool::handle<font> made(new font(face_list, size, bold, italic, escapement));
    const std::string_view faces = made->face_list();
    // The key views the text of `made`, not the caller's, which may be gone later. Keys in
    // `devices` view such text too, so no font may be removed from the map.
    fonts.emplace(font_key{size, bold, italic, escapement, faces}, made);

    auto& device = devices[{{to_pixels(size, screen_dpi()), bold, italic, escapement, faces}, chosen_quality()}];
    if (device) {
        made->adopt(device);
    } else {
        // The realized face is known only once the handle exists, so a new one is made first; if
        // an equal one turns up, adopting that lets the new one go.
        made->handle();
        device = shared_realization(made->device_);
        if (device != made->device_)
            made->adopt(device);
    }
    return made.get();
}

std::shared_ptr<device_font> font_cache::shared_realization(const std::shared_ptr<device_font>& made) {
    // Face lists that GDI realizes as one font, the lists of missing faces above all, share its handle: otherwise a
    // document that names ever new families would use up the process's handles. Called under the cache's lock.
    using realized_key = std::tuple<std::string, LONG, LONG, BYTE, LONG, BYTE, BYTE>;
    static std::map<realized_key, std::shared_ptr<device_font>> realized;

    const LOGFONTA description = made->description();
    // The face name asked for is left out of the key, so two missing names that GDI replaces with
    // the same face can meet in one entry.
    auto& shared = realized[{made->realized_face(), description.lfHeight, description.lfWeight, description.lfItalic,
                             description.lfEscapement, description.lfQuality, description.lfPitchAndFamily}];
    if (!shared)
        shared = made;
    return shared;
}

tool::string font_face_name(const font& font) {
    if (!font.device_)
        return tool::string(default_face_list);
    // A handle may be shared with other face lists that GDI realizes alike, so the face is the one this font asks for.
    const std::string_view face = choose_face(font.face_list_);
    const generic_family_entry* generic = find_generic_family(face);
    if (face.empty() || (generic && generic->family == font_family::system))
        return tool::string(font.device_->description().lfFaceName);
    // Mirrors create_hfont: a generic family has no face name there, and a longer name is cut to
    // the same 31 characters.
    return tool::string(generic ? std::string_view() : face.substr(0, LF_FACESIZE - 1));
}

std::optional<system_font_description> system_font(std::string_view keyword) {
    constexpr std::pair<std::string_view, LOGFONTA NONCLIENTMETRICSA::*> system_fonts[] = {
        {"system", &NONCLIENTMETRICSA::lfMessageFont},
        {"system-caption", &NONCLIENTMETRICSA::lfCaptionFont},
        {"system-menu", &NONCLIENTMETRICSA::lfMenuFont},
        {"system-status", &NONCLIENTMETRICSA::lfStatusFont},
    };
    for (const auto& [name, field] : system_fonts) {
        if (name != keyword)
            continue;
        // Every version of Windows accepts the record that ends with the message font.
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = offsetof(NONCLIENTMETRICSA, lfMessageFont) + sizeof(LOGFONTA);
        SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
        const LOGFONTA& found = metrics.*field;
        // Any weight above 400 counts as bold, so a semibold 600 does too; the height loses the
        // sign that marks it as a character height.
        return system_font_description{tool::string(found.lfFaceName), std::abs(found.lfHeight),
                                       found.lfWeight > FW_NORMAL, found.lfItalic != 0};
    }
    return {};
}

} // namespace gfx
