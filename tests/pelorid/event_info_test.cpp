/*
 * Checks the short-lived info objects through which client sinks see the engine's event records.
 * The mouse, key, focus and scroll objects are built over a record that the test owns and read it
 * when asked, so a later change to the record shows through the same object, and setters write
 * straight back into it. The behaviour object is built from two plain numbers instead. The classes
 * do not treat the sinking bit alike, and clients can see the difference.
 */
#include "pelorid/events/event_info.h"
#include "pelorid/layer.h"

namespace pelorid {
namespace {

using event_information = test::layer;

TEST_F(event_information, reads_the_sinking_bit_and_the_commands_as_each_class_gives_them) {
    api::mouse_params mouse{.command = mouse_code::double_click | event_flag::sinking};
    api::key_params key{.command = key_code::character | event_flag::sinking, .keys = key_state::shift};
    api::focus_params focus{.command = 2};
    api::scroll_params scroll{.command = scroll_code::to_end | event_flag::sinking};
    CTemporary<CMouseEventInfoImpl> mouse_info(mouse);
    CTemporary<CKeyEventInfoImpl> key_info(key);
    CTemporary<CFocusEventInfoImpl> focus_info(focus);
    CTemporary<CScrollEventInfoImpl> scroll_info(scroll);
    CTemporary<CBehaviorEventInfoImpl> behavior_info(7 | event_flag::sinking, 3);

    // The mouse, key, focus and scroll classes answer IsSinking with the raw bit, the behaviour
    // class with TRUE. GetCommand keeps the bit in the key class but strips it in the scroll and
    // behaviour classes, so 7 with the bit set comes back as 7.
    EXPECT_EQ(mouse_info.IsSinking(), event_flag::sinking);
    EXPECT_TRUE(mouse_info.IsDoubleClick());
    EXPECT_EQ(key_info.IsSinking(), event_flag::sinking);
    EXPECT_TRUE(key_info.IsChar());
    EXPECT_EQ(key_info.GetCommand(), key_code::character | event_flag::sinking);
    EXPECT_EQ(scroll_info.IsSinking(), event_flag::sinking);
    EXPECT_EQ(scroll_info.GetCommand(), scroll_code::to_end);
    EXPECT_EQ(behavior_info.IsSinking(), TRUE);
    EXPECT_EQ(behavior_info.GetCommand(), 7u);
    EXPECT_EQ(behavior_info.GetReason(), 3u);

    // A command that is neither gained nor lost is "not" each of them.
    EXPECT_TRUE(focus_info.IsNotCommand1());
    EXPECT_TRUE(focus_info.IsNotCommand0());
    // The bit is left out of the comparison: gained makes IsNotCommand1 false with or without it.
    // focus_info is not rebuilt, since it reads the changed record.
    for (const UINT gained : {focus_code::gained, focus_code::gained | event_flag::sinking}) {
        focus.command = gained;
        EXPECT_FALSE(focus_info.IsNotCommand1()) << gained;
        EXPECT_TRUE(focus_info.IsNotCommand0()) << gained;
    }
    focus.command = focus_code::lost | event_flag::sinking;
    EXPECT_FALSE(focus_info.IsNotCommand0());
    EXPECT_EQ(focus_info.IsSinking(), event_flag::sinking);
}

TEST_F(event_information, test_buttons_and_keys_apart) {
    // The Has calls test one bit, while the Is calls compare the whole value. Left and middle
    // together thus satisfy HasButton1 and HasButton4 but neither IsLeftButton nor IsMiddleButton,
    // and shift with control is not IsShiftOnly.
    const struct {
        std::uint32_t buttons, keys;
        BOOL button_4, button_1, left, middle, right, shift_only;
    } cases[] = {
        {mouse_button::middle, key_state::control, TRUE, FALSE, FALSE, TRUE, FALSE, FALSE},
        {mouse_button::left | mouse_button::middle, key_state::shift, TRUE, TRUE, FALSE, FALSE, FALSE, TRUE},
        {mouse_button::right, key_state::shift | key_state::control, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE},
        {mouse_button::left, key_state::alt, FALSE, TRUE, TRUE, FALSE, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        api::mouse_params record{.command = mouse_code::down, .buttons = c.buttons, .keys = c.keys};
        CTemporary<CMouseEventInfoImpl> info(record);
        // One array per row lets a single comparison cover all six answers; the buttons and keys
        // printed on failure tell which row it was.
        const std::array seen{info.HasButton4(),     info.HasButton1(),    info.IsLeftButton(),
                              info.IsMiddleButton(), info.IsRightButton(), info.IsShiftOnly()};
        EXPECT_EQ(seen, (std::array{c.button_4, c.button_1, c.left, c.middle, c.right, c.shift_only}))
            << c.buttons << " " << c.keys;
    }
}

TEST_F(event_information, write_the_client_s_answers_into_the_record) {
    api::mouse_params mouse{.cursor = cursor_type::arrow};
    api::focus_params focus{.command = focus_code::lost};
    CTemporary<CMouseEventInfoImpl> mouse_info(mouse);
    CTemporary<CFocusEventInfoImpl> focus_info(focus);
    mouse_info.SetCursorType(cursor_type::crosshair);
    focus_info.Cancel();
    // The checks read the records themselves, because that is where the engine looks for the
    // answers after the call.
    EXPECT_EQ(mouse.cursor, cursor_type::crosshair);
    EXPECT_EQ(focus.cancel, TRUE);
}

TEST_F(event_information, live_only_for_the_call_and_answer_their_own_interface) {
    api::mouse_params record{};
    CTemporary<CMouseEventInfoImpl> info(record);
    // The count does not move: AddRef and Release both answer 2 and neither frees the object,
    // which lives on the stack. A reference therefore does not keep it alive beyond its scope.
    EXPECT_EQ(info.AddRef(), 2u);
    EXPECT_EQ(info.Release(), 2u);
    // The object counts as live until it leaves scope, which happens before the fixture expects
    // zero.
    EXPECT_EQ(api::live_object::count(), 1);

    void* same = nullptr;
    EXPECT_EQ(info.QueryInterface(GUID{}, &same), object_result::ok);
    EXPECT_EQ(same, static_cast<IMouseEventInfo*>(&info));
    // Starting from a non-null value makes the null below prove that a failed query clears its
    // output.
    void* other = &other;
    EXPECT_EQ(info.QueryInterface(IKeyEventInfo::iid, &other), object_result::no_interface);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(info.QueryInterface(IMouseEventInfo::iid, nullptr), object_result::bad_argument);

    // Nothing is being dragged.
    IElement* dragged = nullptr;
    // The output has to be null on entry, as the occupied case below shows; S_FALSE then reports
    // success without an element.
    EXPECT_EQ(info.GetDragOverElement(&dragged), S_FALSE);
    EXPECT_EQ(dragged, nullptr);
    EXPECT_EQ(info.GetDragOverElement(nullptr), E_INVALIDARG);
    // An output that already holds a pointer is refused and left as it was, so a reference kept
    // there is not overwritten. The address is only compared, not read through.
    auto* const already = reinterpret_cast<IElement*>(0x10);
    dragged = already;
    EXPECT_EQ(info.GetDragOverElement(&dragged), E_POINTER);
    EXPECT_EQ(dragged, already);
}

} // namespace
} // namespace pelorid
