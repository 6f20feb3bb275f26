#pragma once

#include "gfx/gdi.h"
#include "gfx/geometry.h"
#include "tool/object.h"
#include "tool/string.h"

#include <memory>
#include <optional>
#include <string_view>

namespace gfx {

class device_font;
class graphics;

/// Font sizes are in decipoints, tenths of a point.
inline constexpr int decipoints_per_inch = 720;

/// The face list that stands for the system's default GUI font.
inline constexpr char default_face_list[] = "system";

enum class font_family { named, serif, sans_serif, monospace, cursive, fantasy, system };

/// In device units.
struct font_metrics {
    int height = 0;
    int ascent = 0;

    int descent() const { return height - ascent; }
};

/// The description of a font, which makes its GDI font on first use. Most fonts come from the `font_cache`.
class font : public tool::object {
public:
    /// `face_list` holds face and generic family names between commas; blanks count. `size` is in decipoints, 0 letting
    /// GDI choose. `escapement` is in tenths of a degree: 900 writes upwards.
    font(tool::string face_list, int size, bool bold, bool italic, int escapement = 0);
    /// Copies the description alone.
    font(const font& other);
    font& operator=(const font&) = delete;

    const tool::string& face_list() const { return face_list_; }
    int size() const { return size_; }
    bool bold() const { return bold_; }
    bool italic() const { return italic_; }
    int escapement() const { return escapement_; }
    /// In decipoints; 0 until the handle is made.
    int line_height() const { return line_height_; }

    /// The GDI font of the first installed family in the list, made at the resolution of `surface` or of the screen.
    HFONT handle(const graphics* surface = nullptr);
    void release_handle() { device_.reset(); }

private:
    friend class font_cache;
    friend class graphics;
    friend tool::string font_face_name(const font&);

    void adopt(std::shared_ptr<device_font> device);

    tool::string face_list_;
    int size_;
    bool bold_;
    bool italic_;
    int escapement_;
    int line_height_ = 0;
    std::shared_ptr<device_font> device_;
};

/// The fonts that all documents of the process share. Safe on any thread.
class font_cache {
public:
    /// Never null; the font has its handle and lives until the process ends. Letter case counts in the face list.
    static font* get_font(const tool::string& face_list, int size, bool bold, bool italic, int escapement = 0);

private:
    /// The handle made before for what GDI realizes as `made`, else `made`.
    static std::shared_ptr<device_font> shared_realization(const std::shared_ptr<device_font>& made);
};

/// A new GDI font of one face or generic family, at the resolution of `surface` or of the screen.
gdi_object<HFONT> create_hfont(const graphics* surface, std::string_view face, int size, bool bold, bool italic,
                               int escapement = 0);

/// How many GDI fonts the `font` objects of the process hold.
int live_font_count();

/// The generic family that `name` stands for in any letter case, else `font_family::named`.
font_family generic_family(std::string_view name);

/// True for generic families and installed TrueType faces; raster and vector faces count as missing.
bool family_exists(std::string_view name);

/// The face name of the font's handle, or "system" when it has no handle.
tool::string font_face_name(const font& font);

struct system_font_description {
    tool::string face;
    int height = 0; ///< In pixels.
    bool bold = false;
    bool italic = false;
};

/// The font behind "system", "system-caption", "system-menu" or "system-status"; nothing for any other text.
std::optional<system_font_description> system_font(std::string_view keyword);

} // namespace gfx
