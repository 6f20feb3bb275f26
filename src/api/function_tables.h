#pragma once

// The tables that a window hands out for `pelorid::function_table_message`.

#include "pelorid/printing.h"

namespace api {

using print_host = pelorid::IPrintHost;

const pelorid::PrintFunctions* print_functions();
const pelorid::ImageFunctions* image_functions();

} // namespace api
