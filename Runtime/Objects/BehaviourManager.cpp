// The update lists' links, the managers' walk and the four process-wide
// managers.
#include "Runtime/Objects/BehaviourManager.h"

#include "Runtime/Objects/Behaviour.h"

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (ListMap::value_type& entry : m_Lists)
    {
        ORVEL_DELETE(entry.second.main, kMemBaseObject);
        ORVEL_DELETE(entry.second.pending, kMemBaseObject);
    }
    m_Lists.clear();
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    ListMap::iterator found = m_Lists.find(executionOrder);
    if (found == m_Lists.end())
    {
        Lists lists = {ORVEL_NEW(BehaviourList, kMemBaseObject)(), ORVEL_NEW(BehaviourList, kMemBaseObject)()};
        found = m_Lists.insert(ListMap::value_type(executionOrder, lists)).first;
    }
    found->second.pending->PushBack(node);
}

int BaseBehaviourManager::CountBehaviours(int executionOrder) const
{
    ListMap::const_iterator found = m_Lists.find(executionOrder);
    if (found == m_Lists.end())
        return 0;
    return found->second.main->Count() + found->second.pending->Count();
}

void BaseBehaviourManager::CommonUpdate(PassOperation operation)
{
    for (ListMap::value_type& entry : m_Lists)
        entry.second.main->SpliceBack(*entry.second.pending);

    // Keys added by a call during the walk leave existing iterators valid; their
    // nodes wait in the pending lists for the next walk.
    for (ListMap::iterator key = m_Lists.begin(); key != m_Lists.end(); ++key)
    {
        BehaviourList& main = *key->second.main;
        BehaviourList toVisit;
        toVisit.SpliceBack(main);
        while (BehaviourListNode* node = toVisit.First())
        {
            main.PushBack(*node);
            (node->GetOwner()->*operation)();
        }
    }
}

void BehaviourManager::Update()
{
    CommonUpdate(&Behaviour::Update);
}

void FixedBehaviourManager::Update()
{
    CommonUpdate(&Behaviour::FixedUpdate);
}

void LateBehaviourManager::Update()
{
    CommonUpdate(&Behaviour::LateUpdate);
}

void UpdateManager::Update()
{
    CommonUpdate(&Behaviour::Update);
}

namespace {
BehaviourManager* s_BehaviourManager;
FixedBehaviourManager* s_FixedBehaviourManager;
LateBehaviourManager* s_LateBehaviourManager;
UpdateManager* s_UpdateManager;
}  // namespace

BehaviourManager& GetBehaviourManager()
{
    return *s_BehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    return *s_FixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    return *s_LateBehaviourManager;
}

UpdateManager& GetUpdateManager()
{
    return *s_UpdateManager;
}

bool BehaviourManagersExist()
{
    return s_BehaviourManager != nullptr;
}

void InitializeBehaviourManagers()
{
    if (BehaviourManagersExist())
        return;
    s_BehaviourManager = ORVEL_NEW(BehaviourManager, kMemBaseObject)();
    s_FixedBehaviourManager = ORVEL_NEW(FixedBehaviourManager, kMemBaseObject)();
    s_LateBehaviourManager = ORVEL_NEW(LateBehaviourManager, kMemBaseObject)();
    s_UpdateManager = ORVEL_NEW(UpdateManager, kMemBaseObject)();
}

void CleanupBehaviourManagers()
{
    ORVEL_DELETE(s_BehaviourManager, kMemBaseObject);
    ORVEL_DELETE(s_FixedBehaviourManager, kMemBaseObject);
    ORVEL_DELETE(s_LateBehaviourManager, kMemBaseObject);
    ORVEL_DELETE(s_UpdateManager, kMemBaseObject);
    s_BehaviourManager = nullptr;
    s_FixedBehaviourManager = nullptr;
    s_LateBehaviourManager = nullptr;
    s_UpdateManager = nullptr;
}
