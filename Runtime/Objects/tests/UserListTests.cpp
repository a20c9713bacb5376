// User lists: swap-removal keeps both sides' indices consistent, linking lists to lists, clearing,
// and the message walk while receivers remove links.
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/UserList.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"

namespace {
// Only kRecordingComponentA gets a handler for kOnDidModifyMotion here. Owners from NewOwner
// therefore log what they receive, while the kRecordingComponentC object in the sending test stays
// silent.
class UserListTest : public GameObjectTest {
protected:
    void RegisterHandlers() override
    {
        GetMessageRegistry()->RegisterHandler(kRecordingComponentA, kOnDidModifyMotion, RecordMessage, 0);
    }

    RecordingComponent* NewOwner()
    {
        return static_cast<RecordingComponent*>(Object::Produce(kRecordingComponentA, 0, kMemBaseObject, kCreateObjectDefault));
    }
};

/// The partners of a list's links, in link order.
std::vector<const void*> Partners(const UserList& list)
{
    std::vector<const void*> partners;
    for (int i = 0; i < list.GetLinkCount(); ++i)
    {
        const UserListLink& link = list.GetLink(i);
        // The sign of partnerIndex decides which member of partner may be read: negative means a
        // node, otherwise a list. Both become plain addresses, so one expected vector can mix
        // nodes and lists.
        partners.push_back(link.partnerIndex < 0 ? static_cast<const void*>(link.partner.node)
                                                 : static_cast<const void*>(link.partner.list));
    }
    return partners;
}

/// Checks the invariant from the list's side: every link is mirrored by its partner.
::testing::AssertionResult IsConsistent(const UserList& list)
{
    // This walk starts from the links, so it can't notice a node that still names this list after
    // its link has gone. The random test checks that direction separately.
    for (int i = 0; i < list.GetLinkCount(); ++i)
    {
        const UserListLink& link = list.GetLink(i);
        if (link.partnerIndex < 0)
        {
            // A node must name this list and also the link's current position, which changes when
            // a removal moves the link.
            if (link.partner.node->GetTarget() != &list || link.partner.node->GetIndex() != i)
                return ::testing::AssertionFailure() << "node link " << i << " is not mirrored";
            continue;
        }
        const UserList& partner = *link.partner.list;
        // Checked before GetLink, so a stale index gives a readable failure and not a read out of
        // range.
        if (link.partnerIndex >= partner.GetLinkCount())
            return ::testing::AssertionFailure() << "link " << i << " points past its partner's links";
        const UserListLink& back = partner.GetLink(link.partnerIndex);
        // A node link has a negative partnerIndex and i is at least 0, so the first comparison
        // already fails for it and partner.list is not read.
        if (back.partnerIndex != i || back.partner.list != &list)
            return ::testing::AssertionFailure() << "list link " << i << " is not mirrored";
    }
    return ::testing::AssertionSuccess();
}
}

TEST_F(UserListTest, ClearingANodeMovesTheLastLinkIntoItsPlace)
{
    UserList list(NewOwner(), kMemBaseObject);
    UserListNode n1(NewOwner()), n2(NewOwner()), n3(NewOwner());
    n1.SetTarget(&list);
    n2.SetTarget(&list);
    n3.SetTarget(&list);
    // Links are appended, so the three nodes hold indices 0, 1 and 2.
    EXPECT_EQ(n3.GetIndex(), 2);

    // Taking slot 0 out of [n1, n2, n3] moves n3 there and leaves [n3, n2]. Link order is not
    // kept, and n3's own index has to change from 2 to 0.
    n1.Clear();
    EXPECT_EQ(Partners(list), (std::vector<const void*>{&n3, &n2}));
    EXPECT_EQ(n3.GetIndex(), 0);
    EXPECT_EQ(n2.GetIndex(), 1);
    EXPECT_EQ(n1.GetTarget(), nullptr);
    EXPECT_EQ(n1.GetIndex(), -1);
    EXPECT_TRUE(IsConsistent(list));

    // Re-targeting leaves the old list first; the last link needs no move.
    UserList other(NewOwner(), kMemBaseObject);
    n2.SetTarget(&other);
    EXPECT_EQ(Partners(list), std::vector<const void*>{&n3});
    EXPECT_EQ(n2.GetTarget(), &other);
    EXPECT_EQ(n2.GetIndex(), 0);
    // A null target detaches the node, just as Clear does.
    n2.SetTarget(nullptr);
    EXPECT_EQ(other.GetLinkCount(), 0);
    // From here on nothing may change: n2 has no target any more, and 5 and -1 lie outside a list
    // with one link.
    n2.Clear();
    list.RemoveLink(5);
    list.RemoveLink(-1);
    EXPECT_EQ(list.GetLinkCount(), 1);
}

TEST_F(UserListTest, LinkingTwoListsAppendsEachAtTheOthersCount)
{
    UserList a(NewOwner(), kMemBaseObject), b(NewOwner(), kMemBaseObject);
    UserListNode nodes[7] = {UserListNode(NewOwner()), UserListNode(NewOwner()), UserListNode(NewOwner()),
                             UserListNode(NewOwner()), UserListNode(NewOwner()), UserListNode(NewOwner()),
                             UserListNode(NewOwner())};
    // With 2 links in a and 5 in b the counts differ, so swapping the two stored indices would
    // show up.
    for (int i = 0; i < 2; ++i)
        nodes[i].SetTarget(&a);
    for (int i = 2; i < 7; ++i)
        nodes[i].SetTarget(&b);

    // Each new link sits at its own list's old count and stores the other's: a's link 2 holds 5,
    // and b's link 5 holds 2.
    a.AddUser(b);
    ASSERT_EQ(a.GetLinkCount(), 3);
    ASSERT_EQ(b.GetLinkCount(), 6);
    EXPECT_EQ(a.GetLink(2).partner.list, &b);
    EXPECT_EQ(a.GetLink(2).partnerIndex, 5);
    EXPECT_EQ(b.GetLink(5).partner.list, &a);
    EXPECT_EQ(b.GetLink(5).partnerIndex, 2);
    EXPECT_EQ(a.GetPartnerOwner(2), b.GetOwner());

    // A list refuses to link to itself, so the count stays at 3.
    a.AddUser(a);
    EXPECT_EQ(a.GetLinkCount(), 3);

    // Removing a list link from one side moves the other side's index along.
    nodes[0].Clear();
    // Slot 0 of a became free and a's last link, the one to b, moved from 2 to 0. The index stored
    // in b must follow, or it would point past a's two remaining links.
    EXPECT_EQ(b.GetLink(5).partnerIndex, 0);
    EXPECT_TRUE(IsConsistent(a));
    EXPECT_TRUE(IsConsistent(b));
}

TEST_F(UserListTest, ClearingAListDetachesNodesAndDropsTheBackLinks)
{
    UserList list(NewOwner(), kMemBaseObject), m1(NewOwner(), kMemBaseObject), m2(NewOwner(), kMemBaseObject),
        m3(NewOwner(), kMemBaseObject);
    UserListNode n1(NewOwner()), n2(NewOwner());
    // The order of these calls gives m1 the links [m3, list] and m2 the links [list, m3]. Clearing
    // list then removes a last link from m1, but a first link from m2, which forces a move.
    m1.AddUser(m3);
    n1.SetTarget(&list);
    list.AddUser(m1);
    n2.SetTarget(&list);
    list.AddUser(m2);
    m2.AddUser(m3);

    list.Clear();
    EXPECT_EQ(list.GetLinkCount(), 0);
    EXPECT_EQ(n1.GetTarget(), nullptr);
    EXPECT_EQ(n1.GetIndex(), -1);
    EXPECT_EQ(n2.GetTarget(), nullptr);
    EXPECT_EQ(Partners(m1), std::vector<const void*>{&m3});
    EXPECT_EQ(Partners(m2), std::vector<const void*>{&m3});
    // m3 was never linked to list, yet it is affected: m2's link to it moves from 1 to 0, and m3
    // must store the new index.
    for (const UserList* side : {&m1, &m2, &m3})
        EXPECT_TRUE(IsConsistent(*side));

    // Destructors clear too: a node leaves its list, a list lets go of its nodes.
    {
        UserListNode temporary(NewOwner());
        temporary.SetTarget(&m1);
        EXPECT_EQ(m1.GetLinkCount(), 2);
    }
    EXPECT_EQ(m1.GetLinkCount(), 1);
    {
        // Here the list dies before the node that targets it, so its destructor must reset n1,
        // which would otherwise keep a dangling pointer.
        UserList temporary(NewOwner(), kMemBaseObject);
        n1.SetTarget(&temporary);
    }
    EXPECT_EQ(n1.GetTarget(), nullptr);
}

TEST_F(UserListTest, SendingReachesEveryReceiverWhenOneRemovesItselfOnTheWay)
{
    UserList list(NewOwner(), kMemBaseObject);
    RecordingComponent* owners[3] = {NewOwner(), NewOwner(), NewOwner()};
    UserListNode n1(owners[0]), n2(owners[1]), n3(owners[2]);
    n1.SetTarget(&list);
    n2.SetTarget(&list);
    n3.SetTarget(&list);
    // The walk goes from the last link down, so n2's owner is the second receiver.
    owners[1]->onMessage = [&](RecordingComponent&, int, MessageData&) { n2.Clear(); };

    // When n2 clears itself at index 1, n3 moves from 2 into that slot. n3 has already been served
    // and the walk goes on to 0, so nobody is missed or served twice. An upward walk would skip
    // n3.
    list.SendMessage(kOnDidModifyMotion);
    ASSERT_EQ(Deliveries().size(), 3u);
    EXPECT_EQ(Deliveries()[0].receiver, owners[2]);
    EXPECT_EQ(Deliveries()[1].receiver, owners[1]);
    EXPECT_EQ(Deliveries()[2].receiver, owners[0]);
    EXPECT_EQ(Partners(list), (std::vector<const void*>{&n1, &n3}));
    EXPECT_TRUE(IsConsistent(list));

    // Owners whose class does not handle the message are skipped.
    Deliveries().clear();
    UserListNode silent(Object::Produce(kRecordingComponentC, 0, kMemBaseObject, kCreateObjectDefault));
    silent.SetTarget(&list);
    list.SendMessage(kOnDidModifyMotion);
    // The list now holds n1, n3 and silent, and only the first two have owners with a handler.
    EXPECT_EQ(Deliveries().size(), 2u);
}

TEST_F(UserListTest, RandomChangesKeepEveryLinkMirrored)
{
    // The fixed seed repeats the same sequence on each run, so the step named in a failure can be
    // reached again.
    std::mt19937 random(7);
    // Links and nodes refer to lists by address, so each list is allocated on its own and stays
    // put when the vector grows.
    std::vector<std::unique_ptr<UserList>> lists;
    std::vector<std::unique_ptr<UserListNode>> nodes;
    for (int i = 0; i < 6; ++i)
        lists.emplace_back(new UserList(NewOwner(), kMemBaseObject));
    for (int i = 0; i < 12; ++i)
        nodes.emplace_back(new UserListNode(NewOwner()));
    // count must not be 0, because it is the divisor; case 4 therefore tests for an empty list
    // first.
    auto pick = [&](size_t count) { return size_t(random() % count); };

    for (int step = 0; step < 3000; ++step)
    {
        UserList& list = *lists[pick(lists.size())];
        switch (random() % 6)
        {
        case 0:
        case 1: nodes[pick(nodes.size())]->SetTarget(&list); break;
        // Both picks can be the same list, which relies on self-links being refused.
        case 2: list.AddUser(*lists[pick(lists.size())]); break;
        case 3: nodes[pick(nodes.size())]->Clear(); break;
        case 4:
            if (list.GetLinkCount() > 0)
            {
                // Only list-to-list links may be dropped from this side; a node keeps its own record.
                int index = int(pick(size_t(list.GetLinkCount())));
                if (list.GetLink(index).partnerIndex >= 0)
                {
                    const UserListLink link = list.GetLink(index);
                    // RemoveLink drops one side only, so the lists are out of step until the
                    // second call. The partner is a different list, so index still names the same
                    // link afterwards.
                    link.partner.list->RemoveLink(link.partnerIndex);
                    list.RemoveLink(index);
                }
            }
            break;
        default:
            // About one step in 48 clears a list, which lets links build up in between.
            if (random() % 8 == 0)
                list.Clear();
            break;
        }
        // All lists are checked, since a change to one also writes to its partners.
        for (const std::unique_ptr<UserList>& each : lists)
            ASSERT_TRUE(IsConsistent(*each)) << "after step " << step;
        for (const std::unique_ptr<UserListNode>& node : nodes)
            if (node->GetTarget() != nullptr)
            {
                // The reverse check: the slot a node claims must hold that very node.
                const UserListLink& link = node->GetTarget()->GetLink(node->GetIndex());
                ASSERT_EQ(link.partner.node, node.get()) << "after step " << step;
            }
    }
}
