#pragma once

// The codes that hosts see too, under the names of the flat interface.

#include "pelorid/codes.h"

namespace api {

namespace element_state = pelorid::element_state;
namespace location_area = pelorid::location_area;
namespace location_origin = pelorid::location_origin;
namespace update_flag = pelorid::update_flag;
namespace scroll_flag = pelorid::scroll_flag;
namespace popup_placement = pelorid::popup_placement;
namespace data_type = pelorid::data_type;
namespace editing_mode = pelorid::editing_mode;
namespace html_option = pelorid::html_option;
namespace event_flag = pelorid::event_flag;
namespace mouse_code = pelorid::mouse_code;
namespace mouse_button = pelorid::mouse_button;
namespace key_code = pelorid::key_code;
namespace key_state = pelorid::key_state;
namespace focus_code = pelorid::focus_code;
namespace scroll_code = pelorid::scroll_code;
namespace behavior_code = pelorid::behavior_code;
namespace draw_layer = pelorid::draw_layer;
namespace cursor_type = pelorid::cursor_type;
namespace method_id = pelorid::method_id;
namespace style_source = pelorid::style_source;

} // namespace api
