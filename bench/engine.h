#pragma once

#include <pelorid/pelorid.h>

#include <stdexcept>
#include <string>

/// What stops a measurement; its text goes to the error stream.
struct bench_failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// pelorid.dll, loaded from the program's folder, and the factory of its windows.
class engine {
public:
    engine();
    engine(const engine&) = delete;
    engine& operator=(const engine&) = delete;

    pelorid::Ref<pelorid::IWindow> make_window() const;

private:
    pelorid::Ref<pelorid::IClassFactory> windows_;
};

/// The host's side of one document, whose bytes it serves from memory, as a host that has them at hand would.
class served_document final : public pelorid::Counted<pelorid::WindowClientDefaults> {
public:
    served_document(std::wstring url, std::string bytes) : url_(std::move(url)), bytes_(std::move(bytes)) {}

    bool is_complete() const { return complete_; }

    HRESULT QueryInterface(const GUID& id, void** out) override {
        return pelorid::QueryAmong<pelorid::IWindowClient>(this, id, out);
    }
    HRESULT GetUrl(const wchar_t** out) override;
    HRESULT LoadData(const wchar_t* url, pelorid::IResource* resource) override;
    HRESULT OnDocumentParsed() override;
    HRESULT OnDocumentComplete() override;

private:
    const std::wstring url_;
    const std::string bytes_;
    bool served_ = false;
    bool parsed_ = false;
    bool complete_ = false;
};

/// A visible top-level window whose client area a Pelorid window fills. It never takes the focus by itself.
class bench_window {
public:
    bench_window(const engine& module, int width, int height);
    bench_window(const bench_window&) = delete;
    bench_window& operator=(const bench_window&) = delete;
    ~bench_window();

    /// Loads the document and returns once it is complete and painted.
    void load(const std::wstring& url, const std::string& bytes);
    /// Performs the pending layout and painting.
    void paint() const;
    /// Sizes the Pelorid window inside the frame, and paints.
    void resize(int width, int height) const;

    pelorid::IWindow& view() const { return *view_; }
    HWND handle() const { return handle_; }
    pelorid::Ref<pelorid::IElement> root() const;

private:
    pelorid::Ref<pelorid::IWindow> view_;
    HWND frame_ = nullptr;
    HWND handle_ = nullptr;
};

/// Dispatches the messages that are waiting, and answers how many there were.
int pump_messages();

/// While it lives, the paint messages sent to the windows of this thread are counted too; those dispatched are counted
/// by `pump_messages` at any time. Under Wine such a hook costs every message sent in the thread three requests to the
/// server, which is not the engine's own time: nothing is timed while one is in place.
class sent_paint_counting {
public:
    sent_paint_counting();
    sent_paint_counting(const sent_paint_counting&) = delete;
    sent_paint_counting& operator=(const sent_paint_counting&) = delete;
    ~sent_paint_counting();

private:
    HHOOK hook_;
};

/// The paint messages that windows of this thread have received so far: sent ones while a `sent_paint_counting` lived,
/// and dispatched ones.
int paint_count();

/// The paint messages of the Pelorid windows and those inside them so far, sent or dispatched.
int view_paint_count();

/// Dispatches messages as they come for a while.
void pump_messages_for(DWORD milliseconds);

/// The timer messages that `pump_messages` has dispatched so far.
int timer_count();

/// The bytes of a file.
std::string read_file(const std::wstring& path);

/// The file URL of a path.
std::wstring url_of(const std::wstring& path);
