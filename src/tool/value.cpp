#include "tool/value.h"

#include "platform/thread_slot.h"

namespace tool {

namespace {

class bytes_object final : public object {
public:
    explicit bytes_object(byte_range source) { bytes.append(source); }

    byte_array bytes;
};

/// `item_ref` grows an array by no more than this at once: the index comes from a script.
constexpr int max_array_growth = 1 << 20;

value& scratch_value() {
    static thread_object<value> scratch;
    value& own = scratch.get();
    own.clear();
    return own;
}

/// Destroys containers one after another instead of one inside another, so that no depth of nesting exhausts the stack.
class demolition {
public:
    void empty(array_object& container) {
        for (value& item : container.items)
            adopt(item);
    }

    void empty(map_object& container) {
        for (value_pair& pair : container.items.take_pairs()) {
            adopt(pair.key);
            adopt(pair.item);
        }
    }

    void finish() {
        while (!pending_.empty()) {
            const value next = pending_.pop();
            if (array_object* items = next.as_array(); items && items->ref_count() == 1)
                empty(*items);
            else if (map_object* pairs = next.as_map(); pairs && pairs->ref_count() == 1)
                empty(*pairs);
        }
    }

private:
    void adopt(value& item) {
        if (item.as_array() || item.as_map())
            pending_.push(std::move(item));
    }

    value_array pending_;
};

} // namespace

array_object::~array_object() {
    demolition nested;
    nested.empty(*this);
    nested.finish();
}

map_object::~map_object() {
    demolition nested;
    nested.empty(*this);
    nested.finish();
}

value value::holding(value_type type, std::uint32_t unit, object* target) noexcept {
    value holder(type, unit, 0);
    holder.object_ = target;
    if (target)
        target->add_ref();
    return holder;
}

value value::make_bytes(byte_range bytes, std::uint32_t unit) {
    return holding(value_type::bytes, unit, new bytes_object(bytes));
}

value value::make_array(int size) {
    return make_array(value_array(size));
}

value value::make_array(value_array items) {
    return holding(value_type::array, 0, new array_object(std::move(items)));
}

value value::make_map(map_object* map) {
    return holding(value_type::map, 0, map ? map : new map_object);
}

value value::make_named_map(map_object& map) {
    return holding(value_type::named_map, 0, &map);
}

value value::make_named_map(ustring name) {
    return make_named_map(*new map_object(std::move(name)));
}

value value::make_native_object(native_object& target) {
    return holding(value_type::native_object, 0, &target);
}

value value::make_script_object(object* target, std::uint32_t unit) {
    return holding(value_type::script_object, unit, target);
}

value::value(const value& other) noexcept : type_(other.type_), unit_(other.unit_) {
    if (is_string()) {
        std::construct_at(&text_, other.text_);
    } else if (holds_object()) {
        object_ = other.object_;
        if (object_)
            object_->add_ref();
    } else {
        bits_ = other.bits_;
    }
}

void value::take(value& source) noexcept {
    type_ = std::exchange(source.type_, value_type::undefined);
    unit_ = std::exchange(source.unit_, 0);
    if (is_string())
        std::construct_at(&text_, std::move(source.text_));
    else if (holds_object())
        object_ = source.object_;
    else
        bits_ = source.bits_;
    source.bits_ = 0;
}

void value::release_payload() noexcept {
    if (is_string())
        std::destroy_at(&text_);
    else if (object* target = std::exchange(object_, nullptr))
        target->release();
}

byte_range value::as_bytes() const noexcept {
    return is_bytes() ? byte_range(static_cast<bytes_object*>(object_)->bytes) : byte_range();
}

array_object* value::as_array() const noexcept {
    return is_array() ? static_cast<array_object*>(object_) : nullptr;
}

map_object* value::as_map() const noexcept {
    return is_map() || is_named_map() ? static_cast<map_object*>(object_) : nullptr;
}

native_object* value::as_native_object() const noexcept {
    return is_native_object() ? static_cast<native_object*>(object_) : nullptr;
}

bool value::equals(const value& other, int depth) const {
    if (type_ != other.type_)
        return false;
    if (is_string())
        return text_ == other.text_;
    if (holds_object() ? object_ == other.object_ : bits_ == other.bits_)
        return unit_ == other.unit_;
    if (depth >= max_value_depth)
        return false;

    const auto same = [&](const value& a, const value& b) { return a.equals(b, depth + 1); };
    const auto same_pair = [&](const value_pair& a, const value_pair& b) {
        return same(a.key, b.key) && same(a.item, b.item);
    };
    if (const array_object* items = as_array())
        return std::ranges::equal(items->items, other.as_array()->items, same);
    if (const map_object* map = as_map())
        return map->name == other.as_map()->name && std::ranges::equal(map->items, other.as_map()->items, same_pair);
    return is_native_object() && as_native_object()->equals(other);
}

std::uint32_t value::hash() const noexcept {
    switch (type_) {
    case value_type::undefined: return 0;
    case value_type::boolean: return static_cast<std::uint32_t>(bits_) + 2;
    case value_type::integer:
    case value_type::real: return static_cast<std::uint32_t>(bits_) + unit_ + 4;
    case value_type::string: return text_.hash();
    case value_type::length: return static_cast<std::uint32_t>(bits_) + unit_ + 9;
    default: return static_cast<std::uint32_t>(type_) + unit_;
    }
}

int value::item_count() const {
    if (const array_object* items = as_array())
        return items->items.size();
    if (const map_object* map = as_map())
        return map->items.size();
    return is_native_object() ? as_native_object()->item_count() : 0;
}

value value::item_at(int index) const {
    if (index < 0 || index >= item_count())
        return {};
    if (const array_object* items = as_array())
        return items->items[index];
    if (const map_object* map = as_map())
        return map->items.item(index);
    return as_native_object()->item_at(index);
}

value value::find_item(const value& key) const {
    const value* item = as_map() ? as_map()->items.find(key) : nullptr;
    return item ? *item : value();
}

bool value::visit(const value_visitor& visitor) const {
    // The visitor may change the container, or this value: it is given copies, and the size is read anew each time.
    const value container = *this;
    if (const native_object* native = container.as_native_object()) {
        native->visit(visitor);
        return true;
    }
    for (int index = 0; index < container.item_count(); ++index) {
        const value key = container.as_map() ? container.as_map()->items.key(index) : value();
        if (!visitor(key, container.item_at(index)))
            break;
    }
    return container.is_container();
}

void value::push(value item) {
    if (!is_array())
        *this = make_array();
    as_array()->items.push(std::move(item));
}

void value::set_item(value key, value item) {
    if (!as_map())
        *this = make_map();
    as_map()->items.set(key, std::move(item));
}

value& value::item_ref(int index) {
    if (index < 0)
        return scratch_value();
    if (array_object* container = as_array(); container && index - container->items.size() < max_array_growth) {
        if (index >= container->items.size())
            container->items.resize(index + 1);
        return container->items[index];
    }
    if (map_object* map = as_map()) {
        if (index < map->items.size())
            return map->items.item(index);
        if (is_map())
            return map->items.item(map->items.append({}));
    }
    return scratch_value();
}

std::uint32_t value_map::key_hash(const value& key) noexcept {
    // `value::hash` is the same for all dates, all amounts and most round floats.
    if (key.is_string() || key.holds_object())
        return key.hash();
    return static_cast<std::uint32_t>(key.bits_ ^ key.bits_ >> 32);
}

int value_map::index_of(const value& key) const {
    return index_.find(key_hash(key), [&](int index) { return pairs_[index].key.equals(key); });
}

int value_map::find_or_add(const value& key, bool add) {
    int index = index_of(key);
    if (index < 0 && add) {
        index = pairs_.push({key, value()});
        index_.add(key_hash(pairs_[index].key), index);
    }
    return index;
}

const value* value_map::find(const value& key) const {
    const int index = index_of(key);
    return index < 0 ? nullptr : &item(index);
}

void value_map::set(const value& key, value new_item) {
    item(find_or_add(key, true)) = std::move(new_item);
}

void value_map::clear() noexcept {
    take_pairs();
}

array<value_pair> value_map::take_pairs() noexcept {
    index_.clear();
    return std::exchange(pairs_, {});
}

} // namespace tool
