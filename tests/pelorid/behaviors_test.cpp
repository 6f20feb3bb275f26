/*
 * Drives behaviours attached by name, both those a client registers with a manager and those
 * pushed into the module's own list. An Attachment plays the engine: it asks for a name and, if a
 * procedure comes back, sends it the attached notification and later one parameter record per
 * event. Probe and Recorder sit at the other end and check, answer or log what arrives. Nothing
 * detaches by itself, so a test has to call Detach on what it attached.
 */
#include "pelorid/events/attach_behavior.h"
#include "pelorid/events/behavior_manager.h"
#include "pelorid/layer.h"
#include "product_behaviors/custom_behavior_list.h"

#include "pelorid/codes.h"

namespace pelorid {
namespace {

using behaviors = test::layer;

/// The engine's side of one attached behaviour.
class Attachment {
public:
    explicit Attachment(const char* name) : request_{.name = name} {
        AttachBehaviorByName(request_);
        // A name that no behaviour answers leaves procedure null, and then there is nothing to
        // notify. Send calls the pointer without a check, so test the attachment with operator
        // bool where the name may be unknown.
        if (request_.procedure)
            Send(api::event_group::initialization, api::init_params{api::init_params::attached});
    }

    explicit operator bool() const { return request_.procedure != nullptr; }
    /// The module's own behaviours answer the scripts of every page; the client's, those of local pages alone.
    bool built_in() const { return request_.built_in != 0; }
    // The record goes by address, so a handler's answers land in the caller's variable; those
    // written into a temporary are lost.
    bool Send(std::uint32_t group, auto&& params) const {
        return request_.procedure(request_.tag, nullptr, group, &params);
    }
    void Detach() const { Send(api::event_group::initialization, api::init_params{api::init_params::detached}); }

private:
    api::attach_behavior_notification request_;
};

struct Probe final : Counted<IClientBehavior, IMouseEventSink> {
    HRESULT QueryInterface(const GUID& id, void** out) override { return QueryAmong<IMouseEventSink>(this, id, out); }
    HRESULT GetName(const char** out) override { return *out = "probe", S_OK; }
    HRESULT OnAttached(IElement*) override { return attach_result; }
    HRESULT OnDetached(IElement*) override { return S_OK; }
    HRESULT OnMouseEvent(IElement* element, IElement*, UINT, IMouseEventInfo* info) override {
        EXPECT_EQ(element->AddRef(), 2u);
        return on_mouse(*info);
    }

    HRESULT attach_result = S_OK;
    std::function<HRESULT(IMouseEventInfo&)> on_mouse = [](IMouseEventInfo&) { return S_OK; };
};

TEST_F(behaviors, of_a_client_serve_each_element_until_it_lets_go) {
    const Ref<IBehaviorManager> manager(new CBehaviorManagerImpl);
    const Ref<Probe> probe(new Probe);
    EXPECT_EQ(manager->RegisterBehavior(nullptr), E_INVALIDARG);
    EXPECT_EQ(manager->RegisterBehavior(probe.Get()), S_OK);
    // Names are matched with their case: the probe calls itself "probe", so "Probe" finds nothing.
    EXPECT_FALSE(Attachment("Probe"));
    const Attachment first("probe"), second("probe");
    EXPECT_FALSE(first.built_in());
    // The first two attachments have already succeeded, so the failure reaches the third alone. It
    // still gets a procedure, but its mouse event below comes back unhandled.
    probe->attach_result = E_FAIL;
    const Attachment refused("probe");

    first.Detach();
    // Unregistering stops new attachments by that name, while second, attached earlier, keeps its
    // probe and still handles mouse events.
    manager->UnregisterBehavior(probe.Get());
    EXPECT_FALSE(Attachment("probe"));
    EXPECT_FALSE(first.Send(api::event_group::mouse, api::mouse_params{}));
    EXPECT_TRUE(second.Send(api::event_group::mouse, api::mouse_params{}));
    // Probe offers a mouse sink and no key sink, so key events stay unhandled.
    EXPECT_FALSE(second.Send(api::event_group::key, api::key_params{}));
    EXPECT_FALSE(refused.Send(api::event_group::mouse, api::mouse_params{}));

    // A behaviour may be detached from inside its own handler.
    probe->on_mouse = [&](IMouseEventInfo& info) {
        // Detaching comes first so that the calls on info below run after it and must still reach
        // the record.
        second.Detach();
        EXPECT_TRUE(info.IsDoubleClick());
        EXPECT_EQ(info.IsSinking(), 0x8000u);
        EXPECT_TRUE(info.HasButton4() && !info.IsMiddleButton() && !info.IsShiftOnly());
        info.SetCursorType(cursor_type::move);
        return S_FALSE;
    };
    // 0x8005 is a double click with the sinking bit 0x8000. Buttons 5 is bits 1 and 4, so
    // HasButton4 holds but IsMiddleButton, which wants that button alone, does not; keys 3 has two
    // bits, so shift is not alone.
    api::mouse_params double_click{.command = 0x8005, .buttons = 5, .keys = 3};
    // The handler's S_FALSE leaves the event unhandled, yet the cursor it chose is still written
    // back.
    EXPECT_FALSE(second.Send(api::event_group::mouse, double_click));
    EXPECT_EQ(double_click.cursor, 9u);
    refused.Detach();
}

struct Recorder final : product::custom_behavior {
    Recorder() : custom_behavior(api::event_group::all) {}
    bool on_timer(api::element_handle) override { return log += "timer ", true; }
    bool on_timer_id(api::element_handle, UINT_PTR id) override { return log += std::to_string(id) + " ", true; }
    bool on_method_call(api::element_handle, std::uint32_t, api::method_params&) override {
        return log += "method ", true;
    }
    bool on_script_call(api::element_handle, const char* name, std::uint32_t, const tool::value*,
                        tool::value&) override {
        return log += name, true;
    }

    std::string log;
};

TEST_F(behaviors, newest_of_a_name_gets_the_unpacked_events) {
    auto& list = product::custom_behavior_list::instance();
    const auto older = std::make_shared<Recorder>(), newer = std::make_shared<Recorder>();
    list.push("recorder", older);
    list.push("recorder", newer);

    const Attachment attachment("recorder");
    EXPECT_TRUE(attachment.built_in());
    // Timer id 0 arrives at on_timer, and another id, here 7, at on_timer_id.
    attachment.Send(api::event_group::timer, api::timer_params{0});
    attachment.Send(api::event_group::timer, api::timer_params{7});
    attachment.Send(api::event_group::method_call, api::method_params{});
    // Method id 255 marks a script call, whose record carries a name and goes to on_script_call
    // instead of on_method_call.
    attachment.Send(api::event_group::method_call, api::script_method_params{{255}, "named"});
    // A group that no handler stands for is unhandled and adds nothing to the log.
    EXPECT_FALSE(attachment.Send(0x8000, api::method_params{}));
    attachment.Detach();
    EXPECT_EQ(newer->log, "timer 7 method named");

    // Taking out the newer one uncovers the older under the same name; removing that too leaves no
    // recorder in the list for later tests.
    list.remove(*newer);
    EXPECT_EQ(list.find("recorder"), older);
    list.remove(*older);
}

} // namespace
} // namespace pelorid
