/*
 * Posts events to two rooms and checks what dispatching does with them, then checks the event mask
 * of a handler. PostEvent takes a bucket from a fixed pool and puts it at the head of ReadyEvents;
 * DispatchEvents empties that list, delivers through the hooks and returns the buckets to the
 * pool. The log of the fakes shows who received what and in which order. The count of free buckets
 * shows that none is lost, whether events are delivered, discarded or cut short by an exception.
 */
#include <gtest/gtest.h>

#include "engine/events/eventhandler.h"
#include "engine/events/eventqueue.h"
#include "support/mapfakes.h"

using fakes::Log;

namespace {

// The base class is set up first and torn down last, so the map is gone before the fakes are
// reset. GameMode 1 is play; without it a dispatch would deliver nothing.
class EventQueueTest : public fakes::MapTest {
protected:
    void SetUp() override {
        fakes::MapTest::SetUp();
        map = std::make_unique<GameMap>();
        a = AddRoom(*map, 0);
        b = AddRoom(*map, 0);
        GameMode = 1;
    }
    void TearDown() override {
        map.reset();
        fakes::MapTest::TearDown();
    }
    std::unique_ptr<GameMap> map;
    GameObj* a = nullptr;
    GameObj* b = nullptr;
};

TEST_F(EventQueueTest, LastPostedIsDeliveredFirstAndEveryBucketComesBack) {
    PostEvent(a, CmdLight, -4, 0);
    PostEvent(b, CmdLight, 7, 0xFFFFFFFF);
    EXPECT_EQ(FreeEventBuckets(), EventPoolSize - 2);
    DispatchEvents(ReadyEvents);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].obj, b);
    EXPECT_EQ(Log()[0].p1, 7);
    // The second parameter is not sign-extended: it arrives as 4294967295 and not as -1.
    EXPECT_EQ(Log()[0].p2, intptr_t{0xFFFFFFFF});
    EXPECT_EQ(Log()[1].obj, a);
    EXPECT_EQ(Log()[1].message, CmdLight);
    EXPECT_EQ(Log()[1].p1, -4);
    EXPECT_EQ(ReadyEvents, nullptr);
    EXPECT_EQ(FreeEventBuckets(), EventPoolSize);
}

TEST_F(EventQueueTest, APostDuringDispatchWaitsForTheNextDispatch) {
    // The handler of a posts to b while a dispatch is under way. The log has one entry after the
    // first dispatch, so the new event was not added to the list being worked off.
    fakes::OnMessage() = [&](GameObj* obj, uint32_t) {
        if (obj == a) PostEvent(b, CmdLight, 1, 0);
    };
    PostEvent(a, CmdLight, 0, 0);
    DispatchEvents(ReadyEvents);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_NE(ReadyEvents, nullptr);
    DispatchEvents(ReadyEvents);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[1].obj, b);
    EXPECT_EQ(FreeEventBuckets(), EventPoolSize);
}

TEST_F(EventQueueTest, DispatchedMessagesPassThroughHooks) {
    // The low half of the hook word holds the triggering events, the high half the command to
    // send. The hook's target therefore gets CmdClose before a gets its Hit.
    AddHook(*map, a, 0, b, 0, Hit | CmdClose << 16);
    PostEvent(a, Hit, 10, 0);
    DispatchEvents(ReadyEvents);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].obj, b);
    EXPECT_EQ(Log()[0].message, HookBit | CmdClose);
}

TEST_F(EventQueueTest, InEditModeADispatchEmptiesTheListWithoutDelivering) {
    GameMode = 2;
    PostEvent(a, CmdLight, 1, 0);
    PostEvent(b, CmdLight, 1, 0);
    DispatchEvents(ReadyEvents);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(ReadyEvents, nullptr);
    EXPECT_EQ(FreeEventBuckets(), EventPoolSize);
}

TEST_F(EventQueueTest, ClearingReturnsEveryBucketUndelivered) {
    for (int i = 0; i < 100; ++i) PostEvent(a, CmdLight, i, 0);
    ClearReadyEvents();
    EXPECT_EQ(ReadyEvents, nullptr);
    EXPECT_EQ(FreeEventBuckets(), EventPoolSize);
    DispatchEvents(ReadyEvents);
    EXPECT_TRUE(Log().empty());
}

TEST_F(EventQueueTest, AFullPoolDropsAndCountsFurtherPosts) {
    // The number of each post travels as its parameter. Delivery runs backwards, so the log starts
    // with EventPoolSize - 1 and ends with 0.
    for (uint32_t i = 0; i < EventPoolSize; ++i) PostEvent(a, CmdLight, static_cast<int32_t>(i), 0);
    EXPECT_EQ(FreeEventBuckets(), 0u);
    PostEvent(b, CmdLight, -1, 0);
    PostEvent(b, CmdLight, -2, 0);
    EXPECT_EQ(DroppedEvents(), 2u);
    DispatchEvents(ReadyEvents);
    // Exactly one pool's worth arrives, so the two posts to b left no trace but the drop count.
    ASSERT_EQ(Log().size(), EventPoolSize);
    EXPECT_EQ(Log().front().p1, static_cast<int32_t>(EventPoolSize - 1));
    EXPECT_EQ(Log().back().p1, 0);
    EXPECT_EQ(FreeEventBuckets(), EventPoolSize);
    ResetEventQueue();
    EXPECT_EQ(DroppedEvents(), 0u);
}

TEST_F(EventQueueTest, AHandlerThatThrowsLosesNoBucket) {
    fakes::OnMessage() = [&](GameObj* obj, uint32_t) {
        if (obj == b) throw xmsg("handler failed");
    };
    PostEvent(a, CmdLight, 0, 0);
    PostEvent(b, CmdLight, 0, 0);
    // Posted last and so delivered first. Then b throws while the first event is still waiting,
    // and that event's bucket must come back as well.
    PostEvent(a, CmdLight, 0, 0);
    EXPECT_THROW(DispatchEvents(ReadyEvents), xmsg);
    EXPECT_EQ(ReadyEvents, nullptr);
    EXPECT_EQ(FreeEventBuckets(), EventPoolSize);
}

// ------------------------------------------------------------ event mask

TEST(EventHandlerTest, Accepts) {
    // The result is the part of the message that was accepted, without HookBit, and 0 means
    // refused. An event such as Open needs its mask bit and no HookBit. A command passes with
    // HookBit, or without it when the mask has 0x2000. Bits the handler does not know are
    // stripped: CmdClose | CmdLight gives CmdClose.
    struct Case {
        uint32_t mask, message, result;
    };
    const Case cases[] = {
        {0x0001, Open, 1},
        {0x0001, HookBit | CmdOpen, CmdOpen},
        {0x0001, HookBit | CmdLight, 0},
        {0x0001, CmdLight, 0},
        {0x0001, Enter, 0},
        {0x0000, HookBit | CmdToggle, CmdToggle},
        {0x0000, HookBit | CmdClose | CmdLight, CmdClose},
        {0xFFFF, HookBit | Open, 0},
        {0x2000, CmdOpen, CmdOpen},
    };
    for (const Case& c : cases) {
        EventHandler h;
        h.mask = c.mask;
        EXPECT_EQ(h.Accepts(c.message), c.result) << std::hex << c.mask << " " << c.message;
    }
}

TEST(EventHandlerTest, EmbeddedAndFramedForms) {
    EventHandler h;
    h.mask = 0x8001;
    obstream os;
    h.WriteVersioned(os);
    os << h;
    // The embedded form is a version byte and the 4-byte mask; the framed one puts a 2-byte id in
    // front of these.
    ASSERT_EQ(os.Bytes().size(), 5u + 7u);
    EXPECT_EQ(os.Bytes()[0], 0);
    ibstream is(os.Bytes(), "test");
    EventHandler a, b;
    a.ReadVersioned(is);
    is >> b;
    EXPECT_EQ(a.mask, 0x8001u);
    EXPECT_EQ(b.mask, 0x8001u);
    EXPECT_TRUE(is.AtEnd());

    // Three bytes end in the middle of the mask.
    ibstream shortOne(os.Bytes().data(), 3, "short");
    EXPECT_THROW(a.ReadVersioned(shortOne), XStrmObj);
    ibstream wrongId(os.Bytes().data(), 5, "wrong");  // the embedded form has no id
    try {
        wrongId >> b;
        ADD_FAILURE();
    } catch (const XStrmObj& e) {
        EXPECT_EQ(e.Reason(), XStrmObj::BadId);
    }
}

}  // namespace
