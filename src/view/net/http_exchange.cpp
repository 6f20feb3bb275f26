#include "view/net/http_exchange.h"

#include "platform/options.h"
#include "platform/os_version.h"
#include "platform/slim_lock.h"
#include "tool/narrow_url.h"
#include "tool/numbers.h"
#include "tool/url.h"

#include <wininet.h>

namespace net {
namespace {

using view::data_request;

constexpr DWORD posting_flags =
    INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_FORMS_SUBMIT;

constexpr std::string_view form_type = "Content-Type: application/x-www-form-urlencoded;charset=utf-8";
constexpr std::string_view json_type = "Content-Type: application/json;charset=utf-8";

const char* windows_name(int version) {
    using namespace api::os_version;
    constexpr int windows_ce = 0x110;
    constexpr std::pair<int, const char*> names[] = {
        {win32s, "Windows 3.11"},   {windows_95, "Windows 95"},       {windows_95_osr2, "Windows 95 OSR2"},
        {windows_98, "Windows 98"}, {windows_98_se, "Windows 98 SE"}, {windows_me, "Windows ME"},
        {windows_ce, "Windows CE"}, {windows_nt4, "Windows NT4"},     {windows_2000, "Windows 2000"},
        {windows_xp, "Windows XP"}, {windows_2003, "Windows 2003"},   {windows_vista, "Windows Vista"},
    };
    const auto found = std::ranges::find(names, version, &std::pair<int, const char*>::first);
    return found == std::end(names) ? "(Unknown)" : found->second;
}

/// The Internet handle of the process, which is never closed; null while it cannot be opened.
HINTERNET open_session() {
    static tool::slim_lock lock;
    static HINTERNET session = nullptr;
    const std::lock_guard locked(lock);
    if (!session) {
        const auto agent = tool::string::format("tessaform 3.2; %s; pelorid )", windows_name(api::os_version_code()));
        session = InternetOpenA(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        // A server that accepts and then falls silent is given no longer than one that never answers: a document
        // waits for its sheets without pumping messages.
        DWORD timeout = static_cast<DWORD>(platform::options.connect_timeout);
        for (const DWORD option :
             {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
            if (session)
                InternetSetOptionA(session, option, &timeout, sizeof timeout);
    }
    return session;
}

tool::string form_text(const data_request& request) {
    tool::string text;
    for (const auto& [name, value] : request.parameters) {
        if (!text.empty())
            text += '&';
        text += tool::url::escape(name.to_utf8(), true) + '=' + tool::url::escape(value.to_utf8(), true);
    }
    return text;
}

/// What the request line names: never the fragment, and nothing that could end the line or its word.
tool::string request_target(const tool::url& url, std::string_view further_query) {
    constexpr unsigned char delete_character = 0x7F;
    tool::string target = url.path.empty() ? "/" : "";
    for (const char c : tool::url_with_utf8_escapes(url.path_and_query())) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '#')
            break;
        if (byte <= ' ' || byte == delete_character)
            target += tool::string::format("%%%02X", byte);
        else
            target += c;
    }
    if (!further_query.empty() && !target.ends_with("?"))
        target += target.contains("?") ? '&' : '?';
    return target += further_query;
}

/// A certificate that the system does not trust is accepted only with the user's consent.
bool send_request(HINTERNET request, const tool::string& headers, tool::byte_range body) {
    const auto send = [&] {
        return HttpSendRequestA(request, headers.empty() ? nullptr : headers.c_str(),
                                static_cast<DWORD>(headers.size()), const_cast<std::uint8_t*>(body.data()),
                                static_cast<DWORD>(body.size())) != FALSE;
    };
    if (send())
        return true;
    if (GetLastError() != ERROR_INTERNET_INVALID_CA ||
        platform::options.certificate_policy != platform::engine_options::ask_about_certificates)
        return false;

    constexpr DWORD dialog_flags =
        FLAGS_ERROR_UI_FILTER_FOR_ERRORS | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS | FLAGS_ERROR_UI_FLAGS_GENERATE_DATA;
    if (InternetErrorDlg(GetDesktopWindow(), request, ERROR_INTERNET_INVALID_CA, dialog_flags, nullptr) !=
        ERROR_CANCELLED)
        return send();
    SetLastError(ERROR_INTERNET_INVALID_CA);
    return false;
}

std::optional<tool::string> response_field(HINTERNET response, DWORD field) {
    char text[1024];
    DWORD length = sizeof text - 1;
    if (!HttpQueryInfoA(response, field, text, &length, nullptr))
        return {};
    return tool::string(text, static_cast<int>(length));
}

std::uint32_t status_code(HINTERNET response) {
    const std::optional<tool::string> digits = response_field(response, HTTP_QUERY_STATUS_CODE);
    return digits ? static_cast<std::uint32_t>(tool::to_int(*digits)) : HTTP_STATUS_NOT_FOUND;
}

} // namespace

void http_exchange::run(data_request& request, mode how) {
    const tool::byte_array preset_body = std::exchange(request.data, {});
    const HINTERNET response = send(request, preset_body, how);
    if (!response)
        return;

    request.status = status_code(response);
    if (how == mode::background) {
        const std::optional<tool::string> type = response_field(response, HTTP_QUERY_CONTENT_TYPE);
        if (type && !request.accepts_content_type(*type))
            return;
        request.final_url = response_field(response, HTTP_QUERY_CONTENT_LOCATION).value_or("");
    }
    read_body(response, request);
}

void http_exchange::abort() {
    const std::lock_guard locked(lock_);
    aborted_ = true;
    for (HINTERNET* slot : {&request_, &connection_}) {
        if (const HINTERNET open = std::exchange(*slot, nullptr))
            InternetCloseHandle(open);
    }
}

/// False when nothing was opened or the exchange has been aborted.
bool http_exchange::hold(HINTERNET& slot, HINTERNET opened) {
    if (!opened)
        return false;
    const std::lock_guard locked(lock_);
    slot = opened;
    return !aborted_;
}

/// The handle to read the response from; null with the reason as the request's status.
HINTERNET http_exchange::send(data_request& request, tool::byte_range preset_body, mode how) {
    const tool::url url(request.url);
    const bool posts = request.method == view::request_method::post;
    const DWORD flags = (posts || how == mode::synchronous ? posting_flags : INTERNET_FLAG_KEEP_CONNECTION) |
                        (url.scheme == "https" ? INTERNET_FLAG_SECURE : 0);

    const tool::string form = form_text(request);
    const tool::string target = request_target(url, posts ? "" : form.view());
    tool::string headers = request.extra_headers;
    tool::byte_range body;
    if (posts) {
        body = preset_body.empty() ? tool::as_bytes(form) : preset_body;
        headers = tool::string(preset_body.empty() ? form_type : json_type) + (headers.empty() ? "" : "\r\n") + headers;
    }

    const auto text_or_null = [](const tool::string& text) { return text.empty() ? nullptr : text.c_str(); };
    const HINTERNET session = open_session();
    const HINTERNET connection =
        session ? InternetConnectA(session, url.host.c_str(), static_cast<INTERNET_PORT>(url.port),
                                   text_or_null(url.user), text_or_null(url.password), INTERNET_SERVICE_HTTP, flags, 0)
                : nullptr;
    const auto failure = [&] {
        request.status = aborted_ ? ERROR_INTERNET_OPERATION_CANCELLED : GetLastError();
        return nullptr;
    };
    if (!hold(connection_, connection))
        return failure();

    const char* accepted_types[] = {"*/*", nullptr};
    const HINTERNET opened =
        HttpOpenRequestA(connection, posts ? "POST" : "GET", target.c_str(), "HTTP/1.0", "", accepted_types, flags, 0);
    return hold(request_, opened) && send_request(opened, headers, body) ? opened : failure();
}

void http_exchange::read_body(HINTERNET response, data_request& request) {
    std::uint8_t piece[4096];
    while (!aborted_) {
        DWORD count = 0;
        if (!InternetReadFile(response, piece, sizeof piece, &count)) {
            request.status = GetLastError();
            return;
        }
        if (count == 0)
            return;
        if (request.data.size() >= max_body_size) {
            request.status = body_cut_status;
            return;
        }
        request.data.append(piece, static_cast<int>(count));
    }
    request.data.clear();
}

} // namespace net
