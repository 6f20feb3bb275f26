#include "product_behaviors/row_request.h"

#include "platform/thread_slot.h"

#include <map>

namespace product {
namespace {

struct requests_in_flight {
    std::map<std::uint32_t, row_request*> requests;
    std::uint32_t last_token = 0;
};

tool::thread_object<requests_in_flight> in_flight;

} // namespace

row_request_scope::row_request_scope(row_request& request) {
    do {
        token_ = ++in_flight->last_token;
    } while (token_ == 0 || in_flight->requests.contains(token_));
    in_flight->requests.emplace(token_, &request);
}

row_request_scope::~row_request_scope() {
    in_flight->requests.erase(token_);
}

row_request* find_row_request(std::uint32_t token) {
    const auto& requests = in_flight->requests;
    const auto found = requests.find(token);
    return found != requests.end() ? found->second : nullptr;
}

} // namespace product
