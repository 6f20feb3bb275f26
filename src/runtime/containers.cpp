// Strings, collections and byte buffers.

#include "runtime/exports.h"
#include "runtime/identifiers.h"
#include "runtime/out_of_memory.h"

#include "pelorid/helpers.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace runtime {
namespace {

using namespace pelorid;

class String final : public Counted<IString> {
public:
    explicit String(std::wstring text) : text_(std::move(text)) {}

    HRESULT QueryInterface(const GUID& id, void** out) override { return QueryChecked<IString>(this, id, out); }
    const wchar_t* GetText() override { return text_.c_str(); }
    UINT GetLength() override { return static_cast<UINT>(text_.size()); }

private:
    const std::wstring text_;
};

class Collection final : public Counted<ICollection> {
public:
    HRESULT QueryInterface(const GUID& id, void** out) override { return QueryChecked<ICollection>(this, id, out); }

    BOOL Append(IObject* item) override {
        return item && UnlessOutOfMemory([&] { return static_cast<bool>(items_.emplace_back(item)); });
    }

    UINT GetCount() override { return static_cast<UINT>(items_.size()); }

    HRESULT GetItem(UINT index, const GUID& id, void** out) override {
        if (out && (IsNullId(id) || index >= items_.size()))
            *out = nullptr;
        return index < items_.size() ? items_[index]->QueryInterface(id, out) : object_result::bad_argument;
    }

private:
    std::vector<Ref<IObject>> items_;
};

std::wstring DecodeUtf8(std::string_view bytes) {
    const int size = static_cast<int>(bytes.size());
    std::wstring text(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, text.data(), static_cast<int>(text.size()));
    return text;
}

} // namespace

IString* tmMakeString(const wchar_t* text) {
    return UnlessOutOfMemory([&] { return Ref<IString>(new String(text ? text : L"")).Detach(); });
}

IString* tmMakeStringFromUtf8(const char* text) {
    return UnlessOutOfMemory([&] { return Ref<IString>(new String(DecodeUtf8(text ? text : ""))).Detach(); });
}

ICollection* tmMakeCollection() {
    return UnlessOutOfMemory([] { return Ref<ICollection>(new Collection).Detach(); });
}

class ByteBuffer {
public:
    /// With room from the start, the data pointer is never null.
    ByteBuffer() { bytes.reserve(1); }

    std::vector<BYTE> bytes;
};

ByteBuffer* tmBufferCreate() {
    return UnlessOutOfMemory([] { return new ByteBuffer; });
}

void tmBufferDestroy(ByteBuffer* buffer) {
    delete buffer;
}

BYTE* tmBufferMakeRoom(ByteBuffer* buffer, UINT size) {
    return UnlessOutOfMemory([&] {
        buffer->bytes.resize(size);
        return buffer->bytes.data();
    });
}

UINT tmBufferSize(ByteBuffer* buffer) {
    return static_cast<UINT>(buffer->bytes.size());
}

BYTE* tmBufferData(ByteBuffer* buffer) {
    return buffer->bytes.data();
}

BOOL tmBufferAppend(ByteBuffer* buffer, const void* bytes, UINT size) {
    const UINT old_size = tmBufferSize(buffer);
    if (size == 0)
        return TRUE;
    if (!bytes || size > std::numeric_limits<UINT>::max() - old_size)
        return FALSE;

    // Growing may move the storage, and with it a source that lies inside.
    const auto offset = reinterpret_cast<UINT_PTR>(bytes) - reinterpret_cast<UINT_PTR>(tmBufferData(buffer));
    BYTE* const data = tmBufferMakeRoom(buffer, old_size + size);
    if (!data)
        return FALSE;
    std::memmove(data + old_size, offset < old_size ? data + offset : bytes, size);
    return TRUE;
}

} // namespace runtime
